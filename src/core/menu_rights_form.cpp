/*
 * Lists the main window's menu actions in a grid, lets a manager mark rows with Y, and carries the
 * marks to and from one user's stored rights. load builds the columns and then the rows; leaving
 * Text1 runs chooseUser through eventFilter, which adds the stored marks, and Command1 runs save,
 * which hands the whole grid over and builds it afresh. The grid itself is the only copy of
 * unsaved marks. The free functions at the end are the start-up side: they connect the stored
 * rights to the real window's actions and register the form.
 */
#include "core/menu_rights_form.h"

#include "core/handler_guard.h"
#include "core/main_window.h"
#include "core/menu_rights.h"
#include "core/startup.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace {

enum Column { CaptionColumn, NameColumn, HideColumn, IndexColumn };

// Twips to pixels.
constexpr int designPx(int twips)
{
    // Fifteen twips make a pixel, and the 7 added first rounds to the nearest: 315 gives 322 / 15
    // = 21, while 200 gives 207 / 15 = 13.
    return (twips + 7) / 15;
}

// The layout as designed; larger windows stretch the line and the grid.
constexpr int kRightsDesignWidth = designPx(12120);
constexpr int kRightsDesignHeight = designPx(8670);

// The main window whose menu the form lists: the running program's, else the one whose MDI area
// holds the modeless forms.
MDIForm1* menuWindow()
{
    if (MDIForm1* running = mainForm())
        return running;
    QMdiArea* area = mdiArea();
    // The cast gives null when the area sits in some other kind of window, and the grid then holds
    // just its empty row.
    return area ? qobject_cast<MDIForm1*>(area->window()) : nullptr;
}

// A new QTableWidgetItem is editable by default, so the flag has to be taken away for the
// read-only columns. The table owns the item once setItem has placed it.
QTableWidgetItem* cellItem(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

Frmright::Frmright(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmright"));
    setWindowTitle(QStringLiteral("User Menu Options"));
    resize(kRightsDesignWidth, kRightsDesignHeight);

    auto* label = named(new QLabel(QStringLiteral("User Name "), this), "Label1");
    label->setGeometry(designPx(240), designPx(240), designPx(1200), designPx(315));
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(designPx(1500), designPx(200), designPx(2400), designPx(360));
    label->setBuddy(Text1);

    Command1 = button(QStringLiteral("OK"), "Command1", this);
    Command1->setGeometry(designPx(4320), designPx(180), designPx(1215), designPx(400));
    Command2 = button(QStringLiteral("Cancel"), "Command2", this);
    Command2->setGeometry(designPx(5700), designPx(180), designPx(1215), designPx(400));

    Line1 = named(new QFrame(this), "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(0, designPx(780), kRightsDesignWidth, designPx(60));

    fg2 = named(new QTableWidget(this), "fg2");
    // The height leaves 67 pixels free below the grid: 578 - 64 - 67 = 447. resizeEvent keeps the
    // same margin when the window grows.
    fg2->setGeometry(designPx(240), designPx(960), designPx(11520), kRightsDesignHeight - designPx(960) - designPx(1000));
    fg2->verticalHeader()->hide();
    fg2->setSelectionMode(QAbstractItemView::SingleSelection);
    fg2->setSelectionBehavior(QAbstractItemView::SelectItems);
    editing_ = new GridCellEditor(fg2);
    // Hide is the one column given an editor. It takes any text; what counts as a mark is decided
    // when the rows are saved.
    GridColumnEditor hide;
    hide.kind = CellEditorKind::FreeText;
    hide.create = [](QWidget* parent) { return named(new QLineEdit(parent), "txtedit"); };
    editing_->setColumn(HideColumn, hide);

    setTabOrder(Text1, fg2);
    setTabOrder(fg2, Command1);
    setTabOrder(Command1, Command2);

    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeForm(); });
    // Without this filter Text1's loss of focus would not reach eventFilter, and a user's stored
    // marks would not be fetched.
    Text1->installEventFilter(this);
    installFormKeys(this);

    closeOnEscape(this, [this] { closeForm(); });
}

void Frmright::load()
{
    // The columns must exist before FILLFG2 fills them, because a QTableWidget has no cell beyond
    // its column count.
    mshflexgridload();
    FILLFG2();
}

void Frmright::mshflexgridload()
{
    // clear also removes the headings, which is why they are set again on each call. The rows go
    // with setRowCount(0), and any marks in them are lost.
    fg2->clear();
    fg2->setRowCount(0);
    fg2->setColumnCount(4);
    fg2->setHorizontalHeaderLabels(
        {QStringLiteral("Caption"), QStringLiteral("Name"), QStringLiteral("Hide"), QStringLiteral("Index")});
    fg2->setColumnWidth(CaptionColumn, designPx(5000));
    fg2->setColumnWidth(NameColumn, designPx(3000));
    fg2->setColumnWidth(HideColumn, designPx(2000));
    fg2->setColumnHidden(IndexColumn, true);
}

void Frmright::FILLFG2()
{
    QList<QAction*> items;
    if (MDIForm1* window = menuWindow())
        items = window->menuItems();
    // The rows of the menu items, then one empty row.
    fg2->setRowCount(int(items.size()) + 1);
    // The loop runs one step past the last action: with 3 actions it fills rows 0 to 3, and row 3
    // gets empty texts. Each cell receives an item, even a blank one, since chooseUser and save
    // use fg2->item(...) without testing for null.
    for (int row = 0; row <= items.size(); ++row) {
        QString caption, name;
        if (row < items.size()) {
            const QAction* item = items[row];
            caption = item->isSeparator() ? QStringLiteral("-") : item->text();
            name = item->objectName();
        }
        fg2->setItem(row, CaptionColumn, cellItem(caption, false));
        fg2->setItem(row, NameColumn, cellItem(name, false));
        fg2->setItem(row, HideColumn, cellItem(QString(), true));
        fg2->setItem(row, IndexColumn, cellItem(QString(), false));
    }
}

void Frmright::GRIDFOCUS()
{
    // Text still in an open editor is not yet in the cell, so it is committed before anything
    // reads the grid.
    editing_->commit();
    fg2->setFocus(Qt::OtherFocusReason);
}

void Frmright::chooseUser()
{
    CodeLookup lookup;
    lookup.kind = QStringLiteral("S");
    lookup.code = Text1->text();
    lookup.keyField = QStringLiteral("USERNAME");
    lookup.table = QStringLiteral("USERROLE");
    lookup.listQuery = SqlFragment(QStringLiteral("select USERNAME,role from userrole"));
    lookup.orderField = QStringLiteral("username");
    lookup.orderChoices = QStringLiteral("username");
    lookup.listCaption = QStringLiteral("Search form");
    const QString user = validateCode(lookup);
    // The validated name replaces what was typed. An empty answer therefore clears the box and
    // leaves the grid as it was.
    Text1->setText(user);
    if (user.trimmed().isEmpty())
        return;

    // One entry per grid row, in grid order, so that the indexes rowsNamedIn returns can be used
    // directly as row numbers.
    QList<MenuRightsRow> rows;
    for (int row = 0; row < fg2->rowCount(); ++row)
        rows.append({fg2->item(row, NameColumn)->text(), QString()});
    // Marks already in the grid stay: they are saved for this user too.
    for (int row : rowsNamedIn(rows, hiddenMenuNames(user)))
        fg2->item(row, HideColumn)->setText(QStringLiteral("Y"));
}

void Frmright::save()
{
    GRIDFOCUS();
    const QString user = Text1->text().trimmed();
    if (user.isEmpty()) {
        msgBox(QStringLiteral("Enter User Code"));
        return;
    }
    QList<MenuRightsRow> rows;
    for (int row = 0; row < fg2->rowCount(); ++row)
        rows.append({fg2->item(row, NameColumn)->text(), fg2->item(row, HideColumn)->text()});
    // Stays false when saveMenuRights raises an error, so the marks and the user name remain on
    // screen for another try.
    bool saved = false;
    runHandler(this, QStringLiteral("Frmright save"), [&] {
        saveMenuRights(user, rows);
        saved = true;
    });
    if (!saved)
        return;
    // Rebuilding the grid drops the marks just saved; otherwise they would be carried over to the
    // next user.
    mshflexgridload();
    FILLFG2();
    Text1->clear();
}

void Frmright::closeForm()
{
    closeFormWindow(this);
}

bool Frmright::eventFilter(QObject* watched, QEvent* event)
{
    // choosing_ keeps a second loss of focus, while chooseUser is still running, from starting the
    // validation again.
    if (watched == Text1 && event->type() == QEvent::FocusOut && !choosing_) {
        // Leaving for another window, a popup or "Cancel" does not validate the name.
        if (isCheckedLeave(static_cast<QFocusEvent*>(event), Command2) && isVisible()) {
            choosing_ = true;
            runHandler(this, QStringLiteral("Frmright Text1"), [this] { chooseUser(); });
            choosing_ = false;
        }
    }
    // The event goes on to Text1 as usual; the filter watches it and does not consume it.
    return QWidget::eventFilter(watched, event);
}

QSize Frmright::sizeHint() const
{
    return {kRightsDesignWidth, kRightsDesignHeight};
}

void Frmright::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both sides must exceed the design, or the line and grid keep the size they last had. At 1000
    // by 700 the grid becomes 1000 - 33 = 967 wide and 700 - 64 - 67 = 569 high.
    if (width() > kRightsDesignWidth && height() > kRightsDesignHeight) {
        Line1->setGeometry(Line1->x(), Line1->y(), width(), Line1->height());
        fg2->resize(width() - designPx(500), height() - fg2->y() - designPx(1000));
    }
}

void applyMenuRights(MDIForm1& window)
{
    applyUserMenuRights([&window](const QString& name, bool visible) {
        QAction* item = window.menuItem(name);
        // False is how the caller learns that a stored name matches no action.
        if (!item)
            return false;
        item->setVisible(visible);
        return true;
    });
}

void applyMenuRights()
{
    if (MDIForm1* window = mainForm())
        applyMenuRights(*window);
}

void installMenuRights()
{
    // The opener gets a function that makes a new Frmright and, separately, its load, so the
    // constructor leaves the grid without columns or rows.
    registerForm(QStringLiteral("Frmright"),
                 {[](const QVariantMap&) -> QWidget* { return new Frmright; }, {}, loadOf(&Frmright::load)});
    startupHooks().applyMenuRights = [] { applyMenuRights(); };
}

}  // namespace vitalora
