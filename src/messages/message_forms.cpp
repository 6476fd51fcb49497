/*
 * Holds the four message windows: writing a message, the inbox, the list of all users' messages
 * for deletion, and the editor for message templates. registerMessageForms ties each to a name,
 * with functions that create it, load it or collect its results. The message lists are copied into
 * grids, and later clicks work from the cells, hidden columns included, not from the ZqMessage
 * values. Column numbers are therefore shared between loading and click handling and must change
 * together. Database work started by a click or key runs inside runHandler.
 */
#include "messages/message_forms.h"

#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "messages/internal_messages.h"
#include "ui/form_runner.h"
#include "ui/key_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vitalora {

namespace message_forms {

// Takes 0xRRGGBB and gives an opaque colour, as fromRgb ignores the alpha part. frmdelmsg compares
// colours to find marked rows, so painting and comparing must both go through here.
QColor gridColour(unsigned rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Cells can't be edited and only one row can be selected, which is why frmdelmsg marks several
// rows by colour instead of by selection.
QTableWidget* messageGrid(QWidget* parent, const QStringList& columns)
{
    auto* grid = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    grid->setHorizontalHeaderLabels(columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// The grid takes ownership of the item and deletes the one it replaces. The row must already
// exist, so callers set the row count first.
void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    grid->setItem(row, column, new QTableWidgetItem(text));
}

// A cell that was never filled has no item; it reads as the empty text.
QString cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// lastColumn is included. Cells without an item are skipped, so a row must be filled before it is
// painted.
void paintRow(QTableWidget* grid, int row, int lastColumn, const QColor& colour)
{
    for (int c = 0; c <= lastColumn; ++c)
        if (QTableWidgetItem* item = grid->item(row, c))
            item->setBackground(colour);
}

QString timeText(const QDateTime& t)
{
    return t.isValid() ? QLocale::c().toString(t, QStringLiteral("dd/MMM/yyyy HH:mm:ss")) : QString();
}

// A width of 0 hides the column but keeps its items readable through cell. Other widths are
// divided by 15 in whole numbers: 1500 gives 100 pixels and 2000 gives 133.
void setTwipsWidth(QTableWidget* grid, int column, int twips)
{
    if (twips == 0)
        grid->setColumnHidden(column, true);
    else
        grid->setColumnWidth(column, twips / 15);
}

// findChildren also reaches nested widgets, but only those that exist now, so this must be called
// after the form has built its contents.
void filterChildKeys(QWidget* form)
{
    for (QWidget* child : form->findChildren<QWidget*>())
        child->installEventFilter(form);
}

}  // namespace message_forms

using message_forms::cell;
using message_forms::gridColour;
using message_forms::messageGrid;
using message_forms::paintRow;
using message_forms::setCell;
using message_forms::setTwipsWidth;
using message_forms::timeText;

// ---------------------------------------------------------------------------------------------
// frmzqmsg

frmzqmsg::frmzqmsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmzqmsg"));
    setWindowTitle(QStringLiteral("Zq Messaging Service"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("User"), this), 0, 0);
    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    layout->addWidget(Combo1, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Message"), this), 1, 0);
    txtmsg = new QTextEdit(this);
    txtmsg->setAcceptRichText(false);
    layout->addWidget(txtmsg, 1, 1);
    Command1 = new QPushButton(QStringLiteral("Send Message"), this);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(Command1, 2, 0);
    layout->addWidget(Command2, 2, 1);
    connect(Command1, &QPushButton::clicked, this, &frmzqmsg::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    installFormKeys(this);
    // Escape takes the same way out as the Cancel button; reject and accept both emit finished, so
    // the handler below runs for them all.
    closeOnEscape(this, [this] { reject(); });
    // Its close, however it closes, tells what became of a send whose outcome was unknown.
    connect(this, &QDialog::finished, this,
            [this] { runHandler(this, QStringLiteral("frmzqmsg close"), [this] { undecided_.closeAndTell({}); }); });
}

// Meant to run once per window, as a second call would list the names twice.
void frmzqmsg::load()
{
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select username from userrole"))); !rs.eof();
         rs.moveNext())
        Combo1->addItem(nullToText(rs.value(QStringLiteral("username"))));
    // The first name added to an empty combo box becomes the current one. Clearing it keeps a
    // message from going to that user by oversight.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void frmzqmsg::Command1_Click()
{
    // sendZqMessage returns quietly for a blank recipient, so without this test the window would
    // report a message as sent and close.
    if (Combo1->currentText().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("frmzqmsg send"), [this] {
        // A send whose answer was lost is asked after first: found made, it is not sent again.
        if (undecided_.pending() && undecided_.askFirst()) {
            accept();
            return;
        }
        // If the send throws, the two lines after it are skipped: no success is reported and
        // accept does not close the window. undecided_ is passed so that the next click can ask
        // about a send with an unknown outcome.
        sendZqMessage(Combo1->currentText(), txtmsg->toPlainText(), &undecided_);
        msgBox(QStringLiteral("Message Sent"));
        accept();
    });
}

// ---------------------------------------------------------------------------------------------
// frminbox

frminbox::frminbox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frminbox"));
    setWindowTitle(QStringLiteral("Zq Message Inbox"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    layout->addWidget(Label1);
    fg1 = messageGrid(this, {QStringLiteral("fuser"), QStringLiteral("message"), QStringLiteral("sendtime"),
                             QStringLiteral("readtime"), QStringLiteral("isread"), QStringLiteral("code")});
    layout->addWidget(fg1);
    layout->addWidget(new QLabel(QStringLiteral("Message"), this));
    txtmsg = new QTextEdit(this);
    txtmsg->setReadOnly(true);
    layout->addWidget(txtmsg);
    layout->addWidget(new QLabel(QStringLiteral("F5 :  REFRESH"), this));
    Command1 = new QPushButton(QStringLiteral("Send New Message "), this);
    Command2 = new QPushButton(QStringLiteral("Exit Message Inbox"), this);
    layout->addWidget(Command1);
    layout->addWidget(Command2);
    // The handlers need only the row, so the lambdas drop the column.
    connect(fg1, &QTableWidget::cellClicked, this, [this](int row, int) { fg1_Click(row); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { fg1_DblClick(row); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frminbox send"), [] { openForm(QStringLiteral("frmzqmsg"), {}, true); });
    });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    Label1->setText(QStringLiteral("Message Inbox of User -  ") + app().currentUser);
    // Has to follow the creation of the widgets above. The form then filters itself as well, for
    // keys that arrive while no child has the focus.
    message_forms::filterChildKeys(this);
    installEventFilter(this);
}

void frminbox::loadMessages()
{
    // The query runs before the grid is emptied, so if it throws the old list stays on the screen.
    const QList<ZqMessage> rows = inboxMessages(app().currentUser);
    // Going through 0 rows discards the old items with their colours; otherwise rows would be
    // reused.
    fg1->setRowCount(0);
    fg1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ZqMessage& m = rows[r];
        setCell(fg1, r, 0, m.fuser);
        setCell(fg1, r, 1, m.message);
        setCell(fg1, r, 2, timeText(m.sendtime));
        setCell(fg1, r, 3, timeText(m.readtime));
        setCell(fg1, r, 4, m.isread);
        setCell(fg1, r, 5, m.code);
        // Columns 0 to 2 are the visible ones, so the unread colour covers the whole row as the
        // user sees it.
        if (m.unread())
            paintRow(fg1, r, 2, gridColour(kMessageGreen));
    }
    setTwipsWidth(fg1, 0, 1500);
    setTwipsWidth(fg1, 1, 7500);
    setTwipsWidth(fg1, 2, 2000);
    // The last three columns are hidden but still needed: fg1_Click takes the message's number
    // from column 5 and updates column 4.
    setTwipsWidth(fg1, 3, 0);
    setTwipsWidth(fg1, 4, 0);
    setTwipsWidth(fg1, 5, 0);
}

void frminbox::fg1_Click(int row)
{
    if (row < 0 || row >= fg1->rowCount())
        return;
    // Rebuilt from the cells with just the two fields zqMessageDisplay reads; the send time is
    // passed on as the text already shown.
    ZqMessage m;
    m.fuser = cell(fg1, row, 0);
    m.message = cell(fg1, row, 1);
    txtmsg->setPlainText(zqMessageDisplay(m, app().currentUser, cell(fg1, row, 2)));
    runHandler(this, QStringLiteral("frminbox read"), [&] {
        // The update comes first, so if it throws the row keeps its unread colour. The message
        // text is already on display by then.
        markZqMessageRead(cell(fg1, row, 5));
        fg1->item(row, 4)->setText(QStringLiteral("Y"));
        paintRow(fg1, row, 2, gridColour(0xFFFFFF));
    });
}

// The first click of a double click has already gone through fg1_Click, so the message is opened
// and marked read before the reply window appears.
void frminbox::fg1_DblClick(int row)
{
    if (row < 0 || row >= fg1->rowCount())
        return;
    const QString to = cell(fg1, row, 0);
    runHandler(this, QStringLiteral("frminbox reply"), [&] {
        // The member Combo1 carries the sender; the load function registered for frmzqmsg puts it
        // into the recipient box and locks it.
        openForm(QStringLiteral("frmzqmsg"), {{QStringLiteral("Combo1"), to}}, true);
    });
}

bool frminbox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // F5 also empties the message box, since after the reload no row has been opened.
        // Returning true keeps the key from the focused widget.
        if (key == Qt::Key_F5) {
            runHandler(this, QStringLiteral("frminbox refresh"), [this] { loadMessages(); });
            txtmsg->clear();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// frmdelmsg

frmdelmsg::frmdelmsg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdelmsg"));
    setWindowTitle(QStringLiteral("Form2"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Messages Send in Zq"), this));
    fg1 = messageGrid(this, {QStringLiteral("fuser"), QStringLiteral("touser"), QStringLiteral("message"),
                             QStringLiteral("sendtime"), QStringLiteral("readtime"), QStringLiteral("isread"),
                             QStringLiteral("code")});
    layout->addWidget(fg1);
    // The button names don't follow the screen order: Command3 deletes the marked rows, Command1
    // deletes everything and Command2 closes the window.
    Command3 = new QPushButton(QStringLiteral("Delete"), this);
    Command1 = new QPushButton(QStringLiteral("Delete All"), this);
    Command2 = new QPushButton(QStringLiteral("Exit"), this);
    layout->addWidget(Command3);
    layout->addWidget(Command1);
    layout->addWidget(Command2);
    connect(fg1, &QTableWidget::cellClicked, this, [this](int row, int) { fg1_Click(row); });
    connect(fg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { fg1_DblClick(row); });
    connect(Command3, &QPushButton::clicked, this, &frmdelmsg::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &frmdelmsg::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void frmdelmsg::loadMessages()
{
    const QList<ZqMessage> rows = allZqMessages();
    fg1->setRowCount(0);
    fg1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ZqMessage& m = rows[r];
        setCell(fg1, r, 0, m.fuser);
        setCell(fg1, r, 1, m.touser);
        setCell(fg1, r, 2, m.message);
        setCell(fg1, r, 3, timeText(m.sendtime));
        setCell(fg1, r, 4, timeText(m.readtime));
        setCell(fg1, r, 5, m.isread);
        setCell(fg1, r, 6, m.code);
        // Unlike the inbox, this list paints through column 6, the last one, because the number is
        // visible here.
        if (m.unread())
            paintRow(fg1, r, 6, gridColour(kMessageGreen));
    }
    // One width per column, in the order of the headings. Only isread, column 5, is hidden;
    // fg1_Click needs it to restore a row's colour.
    const int widths[] = {1500, 1500, 7500, 2000, 2000, 0, 2000};
    for (int c = 0; c < 7; ++c)
        setTwipsWidth(fg1, c, widths[c]);
}

// The background of column 0 is the only record of a mark, so reloading the grid clears all marks.
// A row that was never painted has no brush colour of its own and doesn't match the yellow.
bool frmdelmsg::isMarked(int row) const
{
    const QTableWidgetItem* item = fg1->item(row, 0);
    return item && item->background().color() == gridColour(kMessageYellow);
}

void frmdelmsg::fg1_Click(int row)
{
    if (row < 0 || row >= fg1->rowCount())
        return;
    // Toggles the mark. Unmarking can't recall the earlier colour, so it works it out from the
    // isread cell: green for "N", white for anything else.
    if (!isMarked(row))
        paintRow(fg1, row, 6, gridColour(kMessageYellow));
    else
        paintRow(fg1, row, 6,
                 cell(fg1, row, 5).trimmed().toUpper() == u"N" ? gridColour(kMessageGreen) : gridColour(0xFFFFFF));
}

void frmdelmsg::fg1_DblClick(int row)
{
    if (row < 0 || row >= fg1->rowCount())
        return;
    if (msgBox(QStringLiteral("Do You Really Want to Delete This Message"), MsgButtons::YesNo, MsgIcon::Question,
               QString(), 2) != MsgResult::Yes)
        return;
    runHandler(this, QStringLiteral("frmdelmsg delete"), [&] {
        // Removes the row from the grid only after the delete has returned, so a delete that
        // throws leaves the message listed.
        deleteZqMessages({cell(fg1, row, 6)});
        fg1->removeRow(row);
    });
}

void frmdelmsg::Command3_Click()
{
    QStringList codes;
    QList<int> rows;
    for (int r = 0; r < fg1->rowCount(); ++r)
        if (isMarked(r)) {
            codes.append(cell(fg1, r, 6));
            // Prepending gives the row numbers from the bottom up. With rows 1 and 3 marked, 3 is
            // removed first and then 1; the other way round, removing 1 would shift the old row 3
            // to 2 and the next removal would hit the wrong row.
            rows.prepend(r);
        }
    if (codes.isEmpty())
        return;
    if (msgBox(QStringLiteral("Do You Really Want to Delete the Marked Messages"), MsgButtons::YesNo,
               MsgIcon::Question, QString(), 2) != MsgResult::Yes)
        return;
    runHandler(this, QStringLiteral("frmdelmsg delete marked"), [&] {
        // The numbers go in one call, hence one transaction, and the grid is touched only once
        // that has succeeded.
        deleteZqMessages(codes);
        for (int r : rows)
            fg1->removeRow(r);
    });
}

void frmdelmsg::Command1_Click()
{
    if (msgBox(QStringLiteral("Do You Really Want to Delete All Messages"), MsgButtons::YesNo, MsgIcon::Question,
               QString(), 2) != MsgResult::Yes)
        return;
    // Deletes all stored messages, including any that arrived after this list was loaded, not just
    // the rows shown.
    runHandler(this, QStringLiteral("frmdelmsg delete all"), [this] {
        deleteAllZqMessages();
        fg1->setRowCount(0);
        msgBox(QStringLiteral("Messages Deleted"));
    });
}

// ---------------------------------------------------------------------------------------------
// FrmCreateMessage

namespace message_forms {

// The predefined tags: caption, then the tag text inserted.
const char* const kPredefinedTags[][2] = {
    {"Submitted Amount", "<<AdmissionAmount>>"}, {"Admission Date", "<<AdmissionDate>>"},
    {"Bill Amount", "<<Amount>>"}, {"Balance Amount", "<<BalanceAmount>>"},
    {"Cancel Refund No", "<<CancelRedundNo>>"}, {"Concession Amount", "<<Concession Amount>>"},
    {"Consultant Incharge Name", "<<Consultant Incharge Name>>"},
    {"Consultant Incharge Code", "<<Consultant Incharge>>"}, {"Credit Note No.", "<<Credit Note No>>"},
    {"Discharge Date", "<<DischargeDate>>"}, {"Discharge Order Date", "<<DischargeOrderIssueDate>>"},
    {"Discharge Timr", "<<DischargeTime>>"}, {"Extension No", "<<ExtensionString>>"},
    {"Floor String", "<<FloorString>>"}, {"IPD No", "<<IPDNo>>"}, {"New Pstient Class", "<<NewClass>>"},
    {"New Patient Name", "<<NewName>>"}, {"New Room No", "<<NewRoomNo>>"}, {"Old Patient Name", "<<OldName>>"},
    {"OPD No", "<<OPDNo>>"}, {"Paid Amount", "<<PaidAmount>>"}, {"Panel String", "<<PanelString>>"},
    {"Patient Code", "<<PatientCode>>"}, {"Patient Mobile No.", "<<PatientMobileNoString>>"},
    {"Patient Name", "<<PatientName>>"}, {"OPD/IPD No", "<<Patno>>"},
    {"Previous Patient Class", "<<PreviosClass>>"}, {"Previous Room No", "<<PreviousRoomNo>>"},
    {"Receipt Amount", "<<Receipt Amount>>"}, {"Receipt No.", "<<Receipt No>>"},
    {"Receipt Date", "<<ReceiptDate>>"}, {"Refund Amount", "<<Refund Amount>>"}, {"Refund No", "<<Refund No>>"},
    {"RefundDate", "<<RefundDate>>"}, {"Registation No", "<<Registation No>>"}, {"Remark", "<<Remark>>"},
    {"Room No", "<<RoomNo>>"}, {"Transfer Time", "<<RoomtrasferTime>>"}, {"User", "<<User>>"},
    {"Extension Nmber Only", "<<ExtensionNmberOnly>>"}, {"Concession Authority", "<<Concession Authority>>"},
    {"Modify By", "<<ModifyBy>>"}, {"PRO Number", "<<PRONo>>"}, {"Room Type", "<<RoomType>>"},
    {"Patient Age", "<<PatientAge>>"}, {"Payment Mode", "<<PayMode>>"}};

// Starts with one empty row that is current, so the copy button inserts nothing while it stays
// selected. Column 1 is hidden and holds the tag text; column 0 shows the caption, 2600 / 15 = 173
// pixels wide.
QTableWidget* tagGrid(QWidget* parent)
{
    auto* grid = new QTableWidget(1, 2, parent);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setColumnWidth(0, 2600 / 15);
    grid->setColumnHidden(1, true);
    grid->setCurrentCell(0, 0);
    return grid;
}

void appendTag(QTableWidget* grid, const QString& caption, const QString& tagText)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto* captionItem = new QTableWidgetItem(caption);
    captionItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setItem(row, 0, captionItem);
    grid->setItem(row, 1, new QTableWidgetItem(tagText));
    // The newest row becomes the current one, so after filling the grid the last tag added is the
    // one copied if no row is clicked.
    grid->setCurrentCell(row, 0);
}

// An item with a blank Det is dropped, as it would insert nothing. One with a blank caption is
// still listed, under the text "12". The caption is trimmed, but Det is inserted with its spaces.
void appendExtraTags(QTableWidget* grid, const QList<clsRTFcaption>& items)
{
    for (const clsRTFcaption& item : items)
        if (!item.Det.trimmed().isEmpty())
            appendTag(grid, item.Detcap.trimmed().isEmpty() ? QStringLiteral("12") : item.Detcap.trimmed(), item.Det);
}

// Inserts at the cursor and replaces any selected text. It reads the grid's current row, not the
// line edit beside it, so text typed into that field is not what gets copied. Without a current
// row the inserted text is empty.
void insertCurrentTag(QTableWidget* grid, QTextEdit* box)
{
    const int row = grid->currentRow();
    box->textCursor().insertText(row < 0 ? QString() : cell(grid, row, 1));
}

}  // namespace message_forms

// The caller's texts and extra tags are kept in members. Edits stay in the two text boxes until OK
// copies them back, so MessageString and SubjectString hold the starting texts until then.
FrmCreateMessage::FrmCreateMessage(const QString& messageString, const QString& subjectString,
                                   const QList<clsRTFcaption>& colldetcap_, const QList<clsRTFcaption>& subcolldetcap_,
                                   QWidget* parent)
    : QDialog(parent), MessageString(messageString), colldetcap(colldetcap_), SubjectString(subjectString),
      subcolldetcap(subcolldetcap_)
{
    setObjectName(QStringLiteral("FrmCreateMessage"));
    setWindowTitle(QStringLiteral("Create Message"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mail Heading /  Subject (Applicable for Email only)"), this), 0, 0);
    cmdOK = new QPushButton(QStringLiteral("F2:Ok"), this);
    cmdCancel = new QPushButton(QStringLiteral("F8:Cancel"), this);
    layout->addWidget(cmdOK, 0, 1);
    layout->addWidget(cmdCancel, 0, 2);
    txtmainsub = new QTextEdit(this);
    txtmainsub->setAcceptRichText(false);
    layout->addWidget(txtmainsub, 1, 0, 1, 3);
    auto* frame2 = new QGroupBox(QStringLiteral("Pre Defined Tags that can be used in Mail Heading / Subject"), this);
    auto* frame2Layout = new QGridLayout(frame2);
    fg2 = message_forms::tagGrid(frame2);
    txtsubject = new QLineEdit(frame2);
    cmdcopySubject = new QPushButton(QStringLiteral("Copy To Heading"), frame2);
    frame2Layout->addWidget(fg2, 0, 0, 2, 1);
    frame2Layout->addWidget(txtsubject, 0, 1);
    frame2Layout->addWidget(cmdcopySubject, 1, 1);
    layout->addWidget(frame2, 2, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Mail Body / SMS Text"), this), 3, 0);
    txtMainMesssage = new QTextEdit(this);
    txtMainMesssage->setAcceptRichText(false);
    layout->addWidget(txtMainMesssage, 4, 0, 1, 3);
    auto* frame1 = new QGroupBox(QStringLiteral("Pre defined Tags that can be used in Body "), this);
    auto* frame1Layout = new QGridLayout(frame1);
    fg1 = message_forms::tagGrid(frame1);
    TxtSubMeassage = new QLineEdit(frame1);
    cmdcopy = new QPushButton(QStringLiteral("Copy To Body"), frame1);
    frame1Layout->addWidget(fg1, 0, 0, 2, 1);
    frame1Layout->addWidget(TxtSubMeassage, 0, 1);
    frame1Layout->addWidget(cmdcopy, 1, 1);
    layout->addWidget(frame1, 5, 0, 1, 3);

    // The table holds the caption first and the tag second, while addGrid1_capDet takes them the
    // other way round, hence the swapped indexes.
    for (const auto& tag : message_forms::kPredefinedTags)
        addGrid1_capDet(QString::fromLatin1(tag[1]), QString::fromLatin1(tag[0]));
    txtMainMesssage->setPlainText(MessageString);
    txtmainsub->setPlainText(SubjectString);
    // The caller's own tags are added after the predefined ones, each list to one grid only:
    // subject tags to fg2, body tags to fg1.
    message_forms::appendExtraTags(fg2, subcolldetcap);
    message_forms::appendExtraTags(fg1, colldetcap);

    connect(fg1, &QTableWidget::cellClicked, this, [this](int row, int) { TxtSubMeassage->setText(cell(fg1, row, 1)); });
    connect(fg2, &QTableWidget::cellClicked, this, [this](int row, int) { txtsubject->setText(cell(fg2, row, 1)); });
    connect(cmdcopy, &QPushButton::clicked, this, [this] { message_forms::insertCurrentTag(fg1, txtMainMesssage); });
    connect(cmdcopySubject, &QPushButton::clicked, this,
            [this] { message_forms::insertCurrentTag(fg2, txtmainsub); });
    // Hides the window without destroying it, so the fields set here can still be read by the
    // result function in registerMessageForms. quite tells the caller that OK was chosen.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        MessageString = txtMainMesssage->toPlainText();
        SubjectString = txtmainsub->toPlainText();
        quite = true;
        hide();
    });
    // The edited texts are not copied back, and quite set to false tells the caller to disregard
    // the edit.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        quite = false;
        hide();
    });
    message_forms::filterChildKeys(this);
    installEventFilter(this);
}

// Puts the tag into both grids, so the predefined tags can be used in the heading as well as in
// the body. An empty caption is shown as "1".
void FrmCreateMessage::addGrid1_capDet(const QString& tagText, const QString& caption)
{
    const QString shown = caption.isEmpty() ? QStringLiteral("1") : caption;
    message_forms::appendTag(fg1, shown, tagText);
    message_forms::appendTag(fg2, shown, tagText);
}

bool FrmCreateMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is swallowed only when enterAsTab reports that it dealt with it; otherwise it goes
        // on to the focused widget, such as a text box that needs a new line.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterAsTab(this, key))
            return true;
        if (key == Qt::Key_F2) {
            // Goes through the button, so the key and the mouse share the one handler above.
            cmdOK->click();
            return true;
        }
        if (key == Qt::Key_F8) {
            cmdCancel->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

namespace message_forms {

// Expects a list of maps with the keys Det and Detcap. A value that is no list gives an empty
// result, and a missing key gives an empty text, which for Det means appendExtraTags leaves the
// item out.
QList<clsRTFcaption> captionList(const QVariant& value)
{
    QList<clsRTFcaption> items;
    for (const QVariant& item : value.toList()) {
        const QVariantMap pair = item.toMap();
        items.append({pair.value(QStringLiteral("Det")).toString(), pair.value(QStringLiteral("Detcap")).toString()});
    }
    return items;
}

}  // namespace message_forms

// A registration holds, in this order, the function that creates the form from the passed members,
// the one that collects its results and the one that loads it. An empty pair of braces stands for
// no results, and a load left out means the constructor has done all the filling.
void registerMessageForms()
{
    registerForm(QStringLiteral("frminbox"),
                 {[](const QVariantMap&) -> QWidget* { return new frminbox; }, {}, loadOf(&frminbox::loadMessages)});
    registerForm(QStringLiteral("frmzqmsg"),
                 {[](const QVariantMap& members) -> QWidget* { return new frmzqmsg; },
                  {},
                  [](QWidget* w, const QVariantMap& members) {
                      // The cast relies on the create function of the same registration, which
                      // makes a frmzqmsg.
                      auto* form = static_cast<frmzqmsg*>(w);
                      // Must come before the recipient is set, because load clears the edit text
                      // at its end.
                      form->load();
                      // A reply goes to the sender, fixed.
                      if (members.contains(QStringLiteral("Combo1"))) {
                          form->Combo1->setEditText(members.value(QStringLiteral("Combo1")).toString());
                          form->Combo1->setEnabled(false);
                      }
                  }});
    // Every user's messages: managers only, however the form is opened.
    registerForm(QStringLiteral("frmdelmsg"), {[](const QVariantMap&) -> QWidget* {
                                                   // Asked before the window is built, so a refusal
                                                   // creates no form and reads no messages.
                                                   if (!askMoneyAct(MoneyAct::DeleteEveryonesMessages))
                                                       return nullptr;
                                                   return new frmdelmsg;
                                               },
                                               {},
                                               loadOf(&frmdelmsg::loadMessages)});
    registerForm(QStringLiteral("FrmCreateMessage"),
                 {[](const QVariantMap& members) -> QWidget* {
                      // A member that was not passed reads as an empty text or an empty tag list,
                      // so the editor then opens with blank boxes and the predefined tags alone.
                      return new FrmCreateMessage(members.value(QStringLiteral("MessageString")).toString(),
                                                  members.value(QStringLiteral("SubjectString")).toString(),
                                                  message_forms::captionList(members.value(QStringLiteral("colldetcap"))),
                                                  message_forms::captionList(
                                                      members.value(QStringLiteral("subcolldetcap"))));
                  },
                  [](QWidget* form) {
                      auto* f = static_cast<FrmCreateMessage*>(form);
                      // The keys are what the caller looks up afterwards. The texts are returned
                      // after a cancel too, so the caller has to look at quite before using them.
                      return QVariantMap{{QStringLiteral("quite"), f->quite},
                                         {QStringLiteral("MessageString"), f->MessageString},
                                         {QStringLiteral("SubjectString"), f->SubjectString}};
                  }});
}

}  // namespace vitalora
