/*
 * Shows an error with the statements that led up to it, and turns what the window holds into the
 * report that is uploaded. The opener sets errmsg, formname and errform after construction, so
 * load() waits for the first showEvent to fill the text, the grid and controls_. errorReport()
 * later joins the members, the grid rows and controls_, and upload() hands the result to
 * uploadErrorReport before closing the window. One event filter on the window and its children
 * handles the keys, and also brings the focus back from the statement viewer.
 */
#include "core/error_details_form.h"

#include "core/error_report.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace vitalora {

namespace {

constexpr int kQueryColumnTwips = 10000;

// The window's standard text boxes, in the order it holds them: plain line edits, not the edit
// part of a combo or spin box, nor the program's own input controls. A box that hides what is
// typed in it (a password) is left out: the report never carries one.
QList<ReportedTextBox> textBoxesOf(const QObject* window)
{
    QList<ReportedTextBox> boxes;
    if (!window)
        return boxes;
    for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // Comparing meta-objects demands QLineEdit itself: a subclass that declares Q_OBJECT is
        // skipped, though findChildren returns it. Any echo mode but Normal is refused, so NoEcho
        // and PasswordEchoOnEdit boxes stay out along with Password ones.
        if (box->metaObject() != &QLineEdit::staticMetaObject || box->echoMode() != QLineEdit::Normal)
            continue;
        // The inner edit of a combo or spin box is a plain QLineEdit too, so only its parent gives
        // it away.
        const QObject* holder = box->parent();
        if (qobject_cast<const QComboBox*>(holder) || qobject_cast<const QAbstractSpinBox*>(holder))
            continue;
        boxes.append({box->objectName(), box->text()});
    }
    return boxes;
}

}  // namespace

frmDetailError::frmDetailError(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetailError"));
    setWindowTitle(QStringLiteral("Error Details"));
    setFixedSize(712, 480);

    Label1 = named(new QLabel(QStringLiteral("Software has encountered the following problem"), this), "Label1");
    Label1->setGeometry(12, 10, 688, 20);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    txtErrorText = named(new QPlainTextEdit(this), "txtErrorText");
    txtErrorText->setGeometry(12, 34, 688, 80);
    txtErrorText->setReadOnly(true);

    SSTab1 = named(new QTabWidget(this), "SSTab1");
    SSTab1->setGeometry(12, 124, 688, 300);
    auto* page = new QWidget;
    fg1 = named(new QTableWidget(page), "fg1");
    fg1->setGeometry(4, 4, 676, 262);
    fg1->setColumnCount(1);
    fg1->setHorizontalHeaderLabels({QString()});
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    fg1->setWordWrap(false);
    SSTab1->addTab(page, QStringLiteral("Last 50 Queries"));

    // A double-click shows the whole statement in a box over the cell, to be read and copied;
    // nothing typed there is written back.
    auto* viewer = new GridCellEditor(fg1);
    viewer->setColumn(0, {CellEditorKind::Plain,
                          [this](QWidget* parent) -> QWidget* {
                              auto* box = named(new QLineEdit(parent), "txtedit");
                              box->setReadOnly(true);
                              return box;
                          },
                          {},
                          [](const QModelIndex& index, QVariant& value) {
                              value = index.data(Qt::DisplayRole);
                              return true;
                          }});
    // The viewer's keys too reach the window first: its filter goes in front of the grid's.
    connect(fg1, &QAbstractItemView::doubleClicked, this, [this] {
        // The viewer does not exist when the constructor puts the filter on the children, so it
        // gets the filter here. Qt runs the filter installed last first, and installing it again
        // on the same box moves it to the front without doubling it. With no viewer open,
        // txtedit() is null and nothing happens.
        if (QWidget* box = txtedit())
            box->installEventFilter(this);
    });

    Command2 = button(QStringLiteral("F5: Upload this error"), "Command2", this);
    Command2->setGeometry(400, 436, 160, 32);
    Command1 = button(QStringLiteral("Esc: Close"), "Command1", this);
    Command1->setGeometry(572, 436, 128, 32);
    connect(Command2, &QPushButton::clicked, this, &frmDetailError::upload);
    connect(Command1, &QPushButton::clicked, this, &frmDetailError::closeWindow);

    // The window sees Esc and F5 first, whichever control has the focus.
    installEventFilter(this);
    // findChildren returns only the widgets that exist now, so this loop has to follow the
    // creation of all the controls. A key press goes to the focused child first, which is why a
    // filter on the window alone would not be enough.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    installFormKeys(this);
}

void frmDetailError::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        // Set before load(), so that hiding and showing the window again does not read the
        // statements and text boxes a second time.
        loaded_ = true;
        load();
    }
    QDialog::showEvent(event);
}

void frmDetailError::load()
{
    txtErrorText->setPlainText(errmsg);

    const QStringList rows = queryListRows(recentQueryTexts());
    fg1->clearContents();
    fg1->setRowCount(int(rows.size()));
    // 10000 / 15 gives 666 pixels, just within the grid's width of 676.
    fg1->setColumnWidth(0, kQueryColumnTwips / 15);
    for (int row = 0; row < rows.size(); ++row)
        fg1->setItem(row, 0, new QTableWidgetItem(rows.at(row)));

    // The text boxes are read once, at this point, so the report keeps their text even if that
    // window changes or is destroyed before the upload. errform is a QPointer and turns null when
    // its window is destroyed; a null one gives an empty fragment.
    controls_ = controlFragment(textBoxesOf(errform));
}

QString frmDetailError::getHTMLDataforString(const QString& text) const
{
    // The qualified name is needed: inside the class the plain name finds this method, which would
    // then call itself without end. The same holds for Image2Hex below.
    return vitalora::getHTMLDataforString(text);
}

QString frmDetailError::Image2Hex(const QString& sFileName) const
{
    return vitalora::Image2Hex(sFileName);
}

QString frmDetailError::errorReport() const
{
    QStringList rows;
    for (int row = 0; row < fg1->rowCount(); ++row) {
        const QTableWidgetItem* cell = fg1->item(row, 0);
        // A row without an item still gives an empty text, so the report has one CHILDQUERY for
        // each grid row. Three statements make four rows, the last of them empty.
        rows.append(cell ? nullToText(cell->data(Qt::DisplayRole)) : QString());
    }
    return errorReportText(errmsg, formname, rows, controls_);
}

QWidget* frmDetailError::txtedit() const
{
    const GridCellEditor* viewer = GridCellEditor::of(fg1);
    return viewer ? viewer->editor() : nullptr;
}

void frmDetailError::upload()
{
    // The report is built inside the guarded call, so an Error raised while gathering it is shown
    // just like one from the transfer.
    runGuarded([this] { uploadErrorReport(errorReport()); }, [](const Error& e) { msgBox(e.description()); });
    closeWindow();
}

void frmDetailError::closeWindow()
{
    close();
}

bool frmDetailError::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true consumes the key. Otherwise a press that the child ignores would travel
        // on to its parent and meet this filter again, and one F5 could upload twice.
        if (key->key() == Qt::Key_Escape) {
            closeWindow();
            return true;
        }
        if (key->key() == Qt::Key_F5) {
            upload();
            return true;
        }
        // Only a double-click opens the statement viewer; keys on the grid do not.
        if (watched == fg1 && (typedCharacter(key) >= 0 || key->key() == Qt::Key_F2))
            return true;
    }
    // txtedit() is null while no viewer is open, and watched never is, so the test then fails. The
    // call is queued so that the focus moves to the grid after the current focus change has
    // finished; with this as its context, it is dropped if the window is destroyed first.
    if (event->type() == QEvent::FocusOut && watched == txtedit()) {
        // Leaving the viewer goes back to the grid (a context menu for copying leaves it open).
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(
                this, [this] { setFocusIfVisible(fg1); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void registerErrorDetailForm()
{
    // A member missing from the map gives an empty text or a null pointer, which the window takes
    // as no form. The members have to be set before the window is shown, since load() reads them
    // then.
    registerForm(QStringLiteral("frmDetailError"), {[](const QVariantMap& members) -> QWidget* {
                                                         auto* form = new frmDetailError;
                                                         form->errmsg = members.value(QStringLiteral("errmsg")).toString();
                                                         form->formname =
                                                             members.value(QStringLiteral("formname")).toString();
                                                         form->errform =
                                                             members.value(QStringLiteral("errform")).value<QObject*>();
                                                         return form;
                                                     },
                                                     {}});
}

}  // namespace vitalora
