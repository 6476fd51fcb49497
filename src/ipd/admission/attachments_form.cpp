/*
 * Shows a registration's attachments in a grid drawn from the list rows_, which is the real state:
 * each change is made to the list, and showRows then rebuilds the grid. Additions stay in memory
 * until Save, while removing a stored row changes the database at once. The registration is either
 * handed in by the caller and locked, or looked up when its field loses focus. The flag checking_
 * keeps that lookup from starting again while it runs or while the window closes.
 */
#include "ipd/admission/attachments_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDesktopServices>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

namespace vitalora {

namespace {

// The order must match the header labels in showRows, as these values are used as grid column
// numbers; ColumnCount stays last so that it equals the number of columns.
enum Column { SNo, Description, FilePath, View, Delete, IsNew, ColumnCount };

const QString kFileFilter = QStringLiteral(
    "All Graphic Files (*.gif *.jpg *.bmp *.wmf);;Word Files (*.doc *.docx);;PDF Files (*.pdf);;All Files (*)");

// Only looks like a link; the double-click handler of frmAttachment does the work, going by
// column. The table takes ownership of the cell once it is set.
QTableWidgetItem* linkCell(const char* text)
{
    auto* cell = new QTableWidgetItem(QString::fromLatin1(text));
    QFont font = cell->font();
    font.setUnderline(true);
    cell->setFont(font);
    cell->setForeground(QColor(0, 0, 255));
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

} // namespace

// Hands its result back through path, desc and quit, which addFile reads after the window has
// closed. Only OK fills path, so closing the window in another way leaves it empty and counts as
// no choice.
frmAddfile::frmAddfile(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAddfile"));
    setWindowTitle(QStringLiteral("Add File"));
    setFixedSize(420, 200);
    (new QLabel(QStringLiteral("Name"), this))->setGeometry(12, 12, 80, 22);
    TxtFname = named(new QLineEdit(this), "TxtFname");
    TxtFname->setGeometry(95, 12, 220, 22);
    cmdBrowse = button(QStringLiteral("&Browse"), "cmdBrowse", this);
    cmdBrowse->setGeometry(320, 10, 90, 26);
    (new QLabel(QStringLiteral("Description"), this))->setGeometry(12, 44, 80, 22);
    txtdesc = named(new QPlainTextEdit(this), "txtdesc");
    txtdesc->setGeometry(95, 44, 315, 100);
    cmdOK = button(QStringLiteral("&OK"), "cmdOK", this);
    cmdOK->setGeometry(220, 156, 90, 28);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(320, 156, 90, 28);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        const QString chosen = dialogs().openFile(QStringLiteral("Browse file"), QString(), kFileFilter);
        // An empty choice keeps the name already in the field.
        if (!chosen.isEmpty())
            TxtFname->setText(chosen);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        path = TxtFname->text();
        desc = txtdesc->toPlainText();
        quit = false;
        closeFormWindow(this);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        quit = true;
        closeFormWindow(this);
    });
}

frmAttachment::frmAttachment(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAttachment"));
    setWindowTitle(QStringLiteral("Attachments"));
    setFixedSize(640, 420);
    (new QLabel(QStringLiteral("Reg No"), this))->setGeometry(12, 12, 60, 22);
    txtregNo = named(new QLineEdit(this), "txtregNo");
    txtregNo->setGeometry(75, 12, 120, 22);
    (new QLabel(QStringLiteral("Name"), this))->setGeometry(210, 12, 50, 22);
    lblpname = named(new QLabel(this), "lblpname");
    lblpname->setGeometry(260, 12, 360, 22);
    fg1 = named(new QTableWidget(this), "fg1");
    fg1->setGeometry(12, 44, 616, 320);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int x = 12;
    // Goes through the addresses of the button members, so one loop creates, names and places
    // them, with left edges at 12, 162, 312 and 462.
    for (auto [target, text, name] : {std::tuple{&cmdAddfile, "Add &File", "cmdAddfile"},
                                      {&cmdshow, "Show &Thumbnails", "cmdshow"},
                                      {&cmdsave, "&Save", "cmdsave"},
                                      {&cmdCancel, "&Cancel", "cmdCancel"}}) {
        *target = button(QString::fromLatin1(text), name, this);
        (*target)->setGeometry(x, 376, 140, 30);
        x += 150;
    }
    connect(cmdAddfile, &QPushButton::clicked, this, [this] { addFile(); });
    connect(cmdshow, &QPushButton::clicked, this, [this] { switchView(); });
    connect(cmdsave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Set before closing, because the field may lose focus as the window goes and would
        // otherwise start a lookup.
        checking_ = true;
        closeFormWindow(this);
    });
    // RemoveRow takes the grid's current row, which the double-click has just set, so it can serve
    // F6 as well.
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == Delete)
            RemoveRow();
        else if (column == View)
            view(row);
    });
    txtregNo->installEventFilter(this);
    fg1->installEventFilter(this);
    installFormKeys(this);
}

// Reads ipd, PNAME and frmtype, so these must be set beforehand. Type "D" fixes the registration
// and lists its files at once; any other value leaves the field open for chooseRegistration to
// fill the list.
void frmAttachment::load()
{
    lblpname->clear();
    gridlayout();
    if (frmtype == u"D") {
        txtregNo->setText(ipd);
        txtregNo->setEnabled(false);
        lblpname->setText(PNAME);
        fgLoad(ipd);
    } else {
        txtregNo->setEnabled(true);
    }
}

void frmAttachment::gridlayout()
{
    rows_.clear();
    showRows();
}

// Replaces the whole list, so additions not yet saved do not carry over to the newly loaded
// registration.
void frmAttachment::fgLoad(const QString& patno)
{
    rows_ = loadAttachments(patno);
    showRows();
}

// The grid from the rows: one blank row stands for an empty list.
void frmAttachment::showRows()
{
    // Clearing also removes the header texts, which is why they are set again on each call.
    fg1->clear();
    fg1->setColumnCount(ColumnCount);
    fg1->setHorizontalHeaderLabels({QStringLiteral("S.No"), QStringLiteral("Description"), QStringLiteral("File Path"),
                                    QStringLiteral("View"), QStringLiteral("Delete"), QStringLiteral("Is New")});
    for (auto [column, width] : {std::pair{SNo, 33}, {Description, 200}, {FilePath, 253}, {View, 53}, {Delete, 53}})
        fg1->setColumnWidth(column, width);
    fg1->setColumnHidden(IsNew, true);
    // The blank row has no entry in rows_, so handlers must check a grid row against rows_.size()
    // and not against the grid's row count.
    fg1->setRowCount(std::max<int>(1, int(rows_.size())));
    for (int i = 0; i < rows_.size(); ++i) {
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        number->setTextAlignment(Qt::AlignCenter);
        fg1->setItem(i, SNo, number);
        fg1->setItem(i, Description, new QTableWidgetItem(rows_[i].descr));
        fg1->setItem(i, FilePath, new QTableWidgetItem(rows_[i].filepath));
        QTableWidgetItem* viewCell = linkCell(thumbnails_ ? "" : "View");
        QPixmap picture;
        // A missing file or a program is never given to the picture loader, and a file that is no
        // readable picture leaves the cell empty. Scaling keeps the proportions within 80 by 64:
        // an 800 by 400 picture becomes 80 by 40, and the row height of 67 leaves room for the
        // tallest.
        if (thumbnails_ && openRefusal(rows_[i].filepath).isEmpty() && picture.load(rows_[i].filepath.trimmed()))
            viewCell->setData(Qt::DecorationRole, picture.scaled(80, 64, Qt::KeepAspectRatio));
        fg1->setItem(i, View, viewCell);
        fg1->setItem(i, Delete, linkCell("Delete"));
        fg1->setItem(i, IsNew, new QTableWidgetItem(rows_[i].isNew ? QStringLiteral("1") : QStringLiteral("0")));
        fg1->setRowHeight(i, thumbnails_ ? 67 : 20);
    }
    // Has to follow the width loop above, which sets this column back to 53 on every call.
    if (thumbnails_)
        fg1->setColumnWidth(View, 80);
}

// The dialog lives on the stack and its fields are read after runModal returns. The chosen path
// goes into the list as it is; the file is copied only by saveAttachments.
void frmAttachment::addFile()
{
    frmAddfile dialog;
    runModal(&dialog);
    if (dialog.quit || dialog.path.trimmed().isEmpty())
        return;
    rows_.append({dialog.path, dialog.desc, true});
    showRows();
}

void frmAttachment::save()
{
    runHandler(this, QStringLiteral("frmAttachment cmdsave"), [this] {
        const QString refusal = saveAttachments(txtregNo->text(), rows_);
        // A refusal keeps the window open with the list unchanged, so the user can remove the
        // offending row and save again.
        if (!refusal.isEmpty()) {
            msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        msgBox(QStringLiteral("Data Save Successfully"));
        checking_ = true;
        closeFormWindow(this);
    });
}

// Takes effect without Save: a stored row is deleted from the table straight away, whereas a new
// one exists only in the list and is just dropped.
void frmAttachment::RemoveRow()
{
    const int row = fg1->currentRow();
    if (row < 0 || row >= rows_.size())
        return;
    if (!askYesNo(QStringLiteral("Do you want to delete this row?"), {}, 2))
        return;
    runHandler(this, QStringLiteral("frmAttachment delRow"), [this, row] {
        // The database comes first; if the delete throws, the row stays in the list and the grid
        // still agrees with the table.
        if (!rows_[row].isNew)
            deleteAttachment(txtregNo->text(), rows_[row]);
        rows_.removeAt(row);
        showRows();
    });
}

void frmAttachment::view(int row)
{
    if (row < 0 || row >= rows_.size() || rows_[row].filepath.trimmed().isEmpty())
        return;
    // Asked at the moment of opening, since the file may have disappeared after the list was
    // drawn.
    const QString refusal = openRefusal(rows_[row].filepath);
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(rows_[row].filepath.trimmed()));
}

void frmAttachment::switchView()
{
    // Flipped before the redraw, which reads it. The button caption names the view the next click
    // will bring, not the present one.
    thumbnails_ = !thumbnails_;
    showRows();
    cmdshow->setText(thumbnails_ ? QStringLiteral("Show &Normal") : QStringLiteral("Show &Thumbnails"));
}

// Runs when the number field is left. validateCode gets the typed text together with the list to
// choose from, and its answer replaces the text; a blank answer ends the lookup before any query
// for the name.
void frmAttachment::chooseRegistration()
{
    CodeLookup lookup;
    lookup.code = txtregNo->text();
    lookup.keyField = QStringLiteral("Patno");
    lookup.table = QStringLiteral("bills");
    lookup.condition = SqlFragment(QStringLiteral("typ = 'I'"));
    lookup.listQuery = SqlFragment(QStringLiteral(
        "select bills.patno, patient.name from bills, patient where bills.pcode = patient.code and bills.typ = 'I'"));
    lookup.orderField = QStringLiteral("patno");
    lookup.orderChoices = QStringLiteral("patno`name");
    lookup.listCaption = QStringLiteral("Please Choose IPD Bill no. ");
    lookup.callingForm = this;
    const QString number = validateCode(lookup);
    txtregNo->setText(number);
    if (number.trimmed().isEmpty())
        return;
    // Joins the bill to its patient for the name; without a match, neither the label nor the grid
    // is changed.
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select patient.name from bills, patient where bills.pcode = patient.code and bills.patno = ?"),
        {number.trimmed()}));
    if (rs.eof())
        return;
    lblpname->setText(nullToText(rs.value(0)).trimmed());
    fgLoad(number);
}

bool frmAttachment::eventFilter(QObject* watched, QEvent* event)
{
    // F6 acts on the current row in whichever column the cursor stands, and is consumed here so
    // that the grid does not handle it too.
    if (watched == fg1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        RemoveRow();
        return true;
    }
    // A locked or hidden field is not looked up. The lookup can open windows that move the focus
    // again, so checking_ is held during the call to stop a second one from nesting inside it.
    if (watched == txtregNo && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        txtregNo->isEnabled() && isCheckedLeave(static_cast<QFocusEvent*>(event), cmdCancel)) {
        checking_ = true;
        runHandler(this, QStringLiteral("frmAttachment txtregNo"), [this] { chooseRegistration(); });
        checking_ = false;
    }
    // The focus event is passed on even after a lookup, as the line edit needs it for its own
    // state.
    return QWidget::eventFilter(watched, event);
}

void registerAttachmentForms()
{
    // The caller's values are copied in by name before load uses them. A missing one becomes an
    // empty string, so without frmtype the window opens with the registration field free.
    registerForm(QStringLiteral("frmAttachment"), {[](const QVariantMap& members) -> QWidget* {
                                                       auto* form = new frmAttachment;
                                                       form->ipd = members.value(QStringLiteral("ipd")).toString();
                                                       form->PNAME = members.value(QStringLiteral("PNAME")).toString();
                                                       form->frmtype =
                                                           members.value(QStringLiteral("frmtype")).toString();
                                                       return form;
                                                   },
                                                   {},
                                                   loadOf(&frmAttachment::load)});
}

} // namespace vitalora
