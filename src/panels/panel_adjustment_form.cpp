/*
 * Builds the window for crediting a panel's bills and carries data between its widgets and the
 * functions of panel_adjustment.h. It is either browsing or entering: WorkOnFrame swaps the button
 * rows and ResetCont opens or locks the header fields. The grid is the working copy: ShowReport
 * fills it from panelBills, getData from a saved adjustment; the clerk marks rows and types
 * shares, and gathered reads it back for Savedata. An amount cell holds the exact Amount beside
 * its text, and sums use that Amount. The last grid row stays empty, and markPat, EditGrid and
 * gathered pass over it by its blank patient number.
 */
#include "panels/panel_adjustment_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "panels/panel_forms.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace vitalora {

namespace {

// A code no adjustment has: the list of adjustments always opens.
const QString kNoAdjustmentNumber = QStringLiteral("~~~~~~~~~~");
// Where a cell keeps its amount (the amount cells), and the Balance cell its bill's debit notes.
constexpr int kAmountRole = Qt::UserRole + 1;
// The Balance cell holds two amounts, its own under kAmountRole and the debit notes here, so the
// two roles must differ. The Date cell uses the same Qt::UserRole for the bill's date, which does
// not clash because it is another column.
constexpr int kDebitRole = Qt::UserRole;

// An amount as the grid and the total box show it: a plain number ("4300.5", "0").
QString shownAmount(Amount amount)
{
    // For display only: the text goes through a double, while the exact Amount stays in the cell's
    // role and is what gets summed and saved.
    return numberText(amount.toDouble());
}

// The amount the cell keeps in the role; none (a blank cell) is 0.
Amount heldAmount(const QTableWidgetItem* item, int role)
{
    const Amount* held = item ? Amount::in(item->data(role)) : nullptr;
    return held ? *held : Amount();
}

}  // namespace

// Leaves the form browsing, with an empty grid, locked header fields and no adjustment loaded;
// loaddata brings in the last one separately. LoadFg, WorkOnFrame and ResetCont come last because
// they work on widgets made above them.
frmPanelAdjust::frmPanelAdjust(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPanelAdjust"));
    setWindowTitle(QStringLiteral("Panel Adjustment"));
    resize(1000, 560);

    caption("Serial No.", this, 10, 10);
    txtSNo = edit(this, "txtSNo", 100, 10, 90);
    txtSNo->setReadOnly(true);
    caption("Date Of Issue Credit Note", this, 210, 10, 160);
    Creditdate = panelDateBox(this, "Creditdate", 370, 10);
    caption("Panel", this, 10, 40);
    txtpanel = edit(this, "txtpanel", 100, 40, 90);
    lblpanelname = place(new QLabel(this), "lblpanelname", 200, 40, 250);
    caption("From Date", this, 10, 70);
    fromDate = panelDateBox(this, "fromDate", 100, 70);
    caption("To Date", this, 220, 70, 60);
    ToDate = panelDateBox(this, "ToDate", 280, 70);
    cmdshow = place(button(QStringLiteral("&Show"), "cmdshow", this), "cmdshow", 400, 70, 80, 24);
    caption("Mode of Payment", this, 10, 100, 110);
    txtPMode = place(new QComboBox(this), "txtPMode", 120, 100, 60);
    txtPMode->setEditable(true);
    txtPMode->addItems({QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("R"), QStringLiteral("D")});
    lblPmode = place(new QLabel(this), "lblPmode", 190, 100, 120);
    Frame1 = place(new QGroupBox(this), "Frame1", 500, 5, 380, 110);
    caption("Cheque No.", Frame1, 10, 20);
    txtChqNo = edit(Frame1, "txtChqNo", 110, 20, 150);
    caption("Cheque Date", Frame1, 10, 50);
    chqDate = panelDateBox(Frame1, "chqDate", 110, 50);
    caption("Bank Name", Frame1, 10, 80);
    txtBankName = edit(Frame1, "txtBankName", 110, 80, 260);
    caption("Narration", this, 10, 130);
    TxtNarration = edit(this, "TxtNarration", 100, 130, 500);

    fg1 = place(new QTableWidget(this), "fg1", 10, 165, 980, 300);
    fg1->setColumnCount(Columns);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Pat No"), QStringLiteral("Bill No"),
                                    QStringLiteral("Name"), QStringLiteral("Amt"), QStringLiteral("Paid"),
                                    QStringLiteral("Cr Note"), QStringLiteral(" Refund "), QStringLiteral("Balance"),
                                    QStringLiteral("Mark Paid"), QStringLiteral("Curr. Adjustment"),
                                    QStringLiteral("Type"), QStringLiteral("Pcode")});
    fg1->verticalHeader()->hide();
    // Every column in sight at the window's size (a 1280 x 800 screen): the name takes what is left.
    for (const auto& [column, width] : {std::pair{Date, 80}, {PatNo, 80}, {BillNo, 80}, {Amt, 72}, {Paid, 72},
                                        {CrNote, 72}, {Refund, 72}, {Balance, 80}, {Mark, 66}, {Share, 104}})
        fg1->setColumnWidth(column, width);
    fg1->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    // The clerk doesn't see Type and Pcode, but the cells still carry each bill's values from
    // addGridRow to gathered, so the columns can't be dropped.
    fg1->setColumnHidden(Type, true);
    fg1->setColumnHidden(Pcode, true);
    auto* cells = new GridCellEditor(fg1);
    GridColumnEditor share;
    share.kind = CellEditorKind::Plain;
    share.create = [](QWidget* parent) {
        auto* box = new ZevNum(parent);
        box->setObjectName(QStringLiteral("txteditInt"));
        box->setDecimals(2);
        return box;
    };
    // A share can be typed only in a marked row. EditGrid sets the mark first and moves to this
    // column, so the next key can open the editor.
    share.mayOpen = [this](const QModelIndex& index) { return cell(index.row(), Mark).trimmed() == u"*"; };
    // readShare stores the typed amount in the cell's role, and shareEdited, run on cellEdited,
    // judges that stored amount through calPatBal. The check therefore has to come before the
    // signal, or the old share would be compared with the balance.
    share.check = [this](const QModelIndex& index, QVariant& value) { return readShare(index, value); };
    cells->setColumn(Share, share);
    connect(cells, &GridCellEditor::cellEdited, this,
            [this](const QModelIndex& index) { shareEdited(index.row(), index.column()); });

    caption("F5 = Mark Paid For One", this, 10, 470, 160);
    caption("F7 = Mark paid For All", this, 180, 470, 160);
    caption("Total Balance ", this, 600, 470);
    txtTotalBal = edit(this, "txtTotalBal", 700, 470, 120);
    txtTotalBal->setReadOnly(true);

    Frame3 = place(new QWidget(this), "Frame3", 10, 505, 700, 40);
    cmdNew = place(button(QStringLiteral("&Add"), "cmdNew", Frame3), "cmdNew", 0, 5, 90, 28);
    cmdBack = place(button(QStringLiteral("&Back"), "cmdBack", Frame3), "cmdBack", 100, 5, 90, 28);
    cmdNext = place(button(QStringLiteral("&Next"), "cmdNext", Frame3), "cmdNext", 200, 5, 90, 28);
    cmdList = place(button(QStringLiteral("&List"), "cmdList", Frame3), "cmdList", 300, 5, 90, 28);
    cmdExit = place(button(QStringLiteral("E&xit"), "cmdExit", Frame3), "cmdExit", 400, 5, 90, 28);
    cmdDelete = place(button(QStringLiteral("&Delete"), "cmdDelete", Frame3), "cmdDelete", 500, 5, 90, 28);
    // Frame4 lies exactly over Frame3, so just one of them may be visible at a time; WorkOnFrame
    // sees to that.
    Frame4 = place(new QWidget(this), "Frame4", 10, 505, 700, 40);
    cmdOK = place(button(QStringLiteral("&OK"), "cmdOK", Frame4), "cmdOK", 0, 5, 90, 28);
    cmdCancel = place(button(QStringLiteral("&Cancel"), "cmdCancel", Frame4), "cmdCancel", 100, 5, 90, 28);

    const QDate today = QDate::currentDate();
    for (QDateEdit* d : {Creditdate, fromDate, ToDate, chqDate})
        d->setDate(today);
    txtPMode->setCurrentText(QStringLiteral("C"));
    lblPmode->setText(panelPaymentModeName(QStringLiteral("C")));

    connect(cmdNew, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmPanelAdjust cmdNew"), [this] {
            WorkOnFrame(false);
            // This number is a proposal and reserves nothing. The save may return another one if a
            // second workstation has used it meanwhile, and Savedata then shows the number really
            // saved.
            txtSNo->setText(nextPanelAdjustmentNumber());
            cmdshow->setEnabled(true);
            LoadFg();
            txtTotalBal->setText(QStringLiteral("0"));
            ResetCont(true);
            txtpanel->setFocus();
        });
    });
    connect(cmdshow, &QPushButton::clicked, this, [this] {
        // A blank code must stop here, because panelBills takes it to mean the bills of the whole
        // date range, whatever their panel.
        if (txtpanel->text().trimmed().isEmpty()) {
            msgBox(QStringLiteral("SELECT Panel First"));
            txtpanel->setFocus();
            return;
        }
        runHandler(this, QStringLiteral("frmPanelAdjust cmdshow"), [this] { ShowReport(txtpanel->text()); });
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The form goes back to browsing only after a successful save. After a refusal or an error
        // the entry stays open with all that was typed, so the clerk can correct it and press OK
        // again.
        if (Savedata()) {
            WorkOnFrame(true);
            cmdshow->setEnabled(false);
            ResetCont(false);
            // The adjustment as saved, with its bills' figures after it.
            runHandler(this, QStringLiteral("frmPanelAdjust cmdOK"), [this] { getData(txtSNo->text()); });
        }
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        WorkOnFrame(true);
        cmdshow->setEnabled(false);
        ResetCont(false);
        // The serial box still holds the unsaved number, so stepping back from it lands on the
        // adjustment before it: cancelling a new 000010 shows 000009 again. With nothing saved
        // yet, the first-record message appears instead.
        MoveRecords(false);
    });
    connect(cmdBack, &QPushButton::clicked, this, [this] { MoveRecords(false); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { MoveRecords(true); });
    connect(cmdList, &QPushButton::clicked, this, [this] { listAdjustments(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { deleteShown(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    // The table and its viewport are both watched because Qt sends key presses to the table but
    // mouse events to the viewport.
    for (QWidget* w : std::initializer_list<QWidget*>{txtpanel, txtPMode, fg1, fg1->viewport()})
        w->installEventFilter(this);
    installFormKeys(this);
    LoadFg();
    WorkOnFrame(true);
    cmdshow->setEnabled(false);
    ResetCont(false);
    closeOnEscape(this);
}

QString frmPanelAdjust::cell(int row, int column) const
{
    const QTableWidgetItem* item = fg1->item(row, column);
    return item ? item->text() : QString();
}

void frmPanelAdjust::setCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = fg1->item(row, column);
    // QTableWidget has no item in a cell until one is set, so it is made on first use. An existing
    // item is kept and only its text changes, which leaves any amount or date in its roles
    // untouched.
    if (!item) {
        item = new QTableWidgetItem;
        fg1->setItem(row, column, item);
    }
    item->setText(text);
    if (column == Mark)
        item->setTextAlignment(Qt::AlignCenter);
}

Amount frmPanelAdjust::amountAt(int row, int column) const
{
    return heldAmount(fg1->item(row, column), kAmountRole);
}

// The text is given apart from the amount so that a cleared share can show either a blank or "0"
// while the amount held is zero in both cases. setCell runs first because it makes the item that
// setData needs.
void frmPanelAdjust::setAmountCell(int row, int column, Amount amount, const QString& text)
{
    setCell(row, column, text);
    fg1->item(row, column)->setData(kAmountRole, QVariant(amount));
}

void frmPanelAdjust::setAmountCell(int row, int column, Amount amount)
{
    setAmountCell(row, column, amount, shownAmount(amount));
}

Amount frmPanelAdjust::shareTotal() const
{
    // Adds every row without looking at the mark. That works because unmarking sets the share to
    // zero and a blank cell counts as zero: shares of 1500, none and 250.5 give 1750.5.
    Amount total;
    for (int r = 0; r < fg1->rowCount(); ++r)
        total += amountAt(r, Share);
    return total;
}

bool frmPanelAdjust::readShare(const QModelIndex& index, const QVariant& typed)
{
    const TypedAmount share =
        Amount::read(typed.toString(), QStringLiteral("The adjusted amount of ") + cell(index.row(), PatNo).trimmed());
    // On a refusal the role keeps its earlier amount, since the new one is stored only after this
    // test. The message names the patient number, so the clerk knows which row is meant.
    if (!share.refusal.isEmpty()) {
        msgBox(share.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // The clerk's text stays in the cell; the amount beside it.
    fg1->item(index.row(), Share)->setData(kAmountRole, QVariant(share.value));
    return true;
}

void frmPanelAdjust::LoadFg()
{
    // Going to 0 rows first throws away the old items with their marks and hidden amounts; going
    // straight to 1 would keep the first bill's row. The one row left is the empty trailing row
    // that addGridRow inserts before, and its cells are filled so that each has an item.
    fg1->setRowCount(0);
    fg1->setRowCount(1);
    for (int c = 0; c < Columns; ++c)
        setCell(0, c, QString());
    fg1->setCurrentCell(0, Date);
    // An accepted excess belongs to the bills that were listed when the question was answered, so
    // it must not carry over to a new list.
    overBalanceAccepted_.clear();
}

void frmPanelAdjust::addGridRow(const PanelBillRow& r)
{
    const int row = fg1->rowCount() - 1;   // before the trailing empty row
    fg1->insertRow(row);
    // One text per column, in the order of the header labels, with blanks where an amount cell is
    // filled below. A new column needs its place here too, or the later values shift and texts.at
    // runs out of range.
    const QStringList texts{r.billDate.toString(QStringLiteral("dd/MM/yyyy")),
                            r.patno.trimmed(),
                            r.billno.trimmed(),
                            r.name.trimmed(),
                            {},
                            {},
                            {},
                            {},
                            {},
                            r.marked ? QStringLiteral("*") : QString(),
                            {},
                            r.typ.trimmed(),
                            r.pcode.trimmed()};
    for (int c = 0; c < Columns; ++c)
        setCell(row, c, texts.at(c));
    for (const auto& [column, amount] : {std::pair{Amt, r.amt}, {Paid, r.paid}, {CrNote, r.credit}, {Refund, r.refund},
                                         {Balance, r.balance}})
        setAmountCell(row, column, amount);
    // An unmarked bill gets no share, so its cell stays blank and counts as zero.
    if (r.marked)
        setAmountCell(row, Share, r.share);
    // The text shows only the day, so the full date and time is kept here, and gathered reads it
    // back from this role rather than from the text.
    fg1->item(row, Date)->setData(Qt::UserRole, r.billDate);
    fg1->item(row, Balance)->setData(kDebitRole, QVariant(r.debit));
}

void frmPanelAdjust::ShowReport(const QString& panel)
{
    LoadFg();
    txtTotalBal->setText(QStringLiteral("0"));
    QList<PanelBillRow> bills;
    {
        // A year of a large panel's bills takes a second or two.
        const std::unique_ptr<WaitWindow> wait = dialogs().showWait(QStringLiteral("Please wait..."), QString());
        bills = panelBills(panel, fromDate->date(), ToDate->date());
    }
    // The bills are read completely before the first row is added, and the wait window has closed
    // by then. If the query raises an error, the grid is left empty with a total of 0, not half
    // filled.
    for (const PanelBillRow& r : bills)
        addGridRow(r);
    // The current cell sat on the empty row and was pushed down with it by each insert, so it is
    // put back on the first bill.
    fg1->setCurrentCell(0, Date);
}

void frmPanelAdjust::markPat(int row)
{
    // A negative row stands for the whole grid: the method calls itself once for each row. The
    // caller refreshes the total afterwards, once, not row by row.
    if (row < 0) {
        for (int r = 0; r < fg1->rowCount(); ++r)
            markPat(r);
        return;
    }
    if (cell(row, PatNo).trimmed().isEmpty())
        return;
    if (cell(row, Mark).trimmed() != u"*") {
        setCell(row, Mark, QStringLiteral("*"));
        // Marking with F5 or F7 proposes the full balance as the share, unlike EditGrid, which
        // marks the row and leaves the share to be typed.
        setAmountCell(row, Share, amountAt(row, Balance));
    } else {
        setCell(row, Mark, QString());
        setAmountCell(row, Share, Amount(), QStringLiteral("0"));
    }
}

void frmPanelAdjust::EditGrid(int key)
{
    const int row = fg1->currentRow();
    if (row < 0 || cell(row, PatNo).trimmed().isEmpty())
        return;
    const bool marked = cell(row, Mark).trimmed() == u"*";
    // Only here does the key go on to the cell editor. On an unmarked row the key just sets the
    // mark, and in any other column of a marked row it brings up the question about unmarking.
    if (fg1->currentColumn() == Share && marked) {
        editGridCell(fg1, key);
        return;
    }
    if (!marked) {
        setCell(row, Mark, QStringLiteral("*"));
        fg1->setCurrentCell(row, Share);
    } else if (askYesNo(QStringLiteral("Do You Want To Unmark This Row"), {}, 2)) {
        setCell(row, Mark, QString());
        // The share has to be cleared together with the mark, because shareTotal does not look at
        // marks and would go on counting it.
        setAmountCell(row, Share, Amount(), QString());
    }
    calTotalBalance();
}

void frmPanelAdjust::calPatBal(int row)
{
    // The balance is worked out from the amounts held in the row, debit notes included: 1000 less
    // 400 paid and 100 credited plus 50 refunded gives 550. A share of 550 passes without a
    // question, while 600 makes the form ask.
    const Amount balance = panelBillBalance(amountAt(row, Amt), amountAt(row, Paid), amountAt(row, CrNote),
                                            amountAt(row, Refund), heldAmount(fg1->item(row, Balance), kDebitRole));
    const QString patno = cell(row, PatNo).trimmed();
    // An earlier yes covered the earlier share only. It is withdrawn before the new share is
    // judged, so each typed excess needs its own answer, and the number can't stand in the list
    // twice.
    overBalanceAccepted_.removeAll(patno);
    if (amountAt(row, Share) <= balance)
        return;
    if (askYesNo(QStringLiteral("Adjusted amt can't be greater then Balance"), {}, 2))
        overBalanceAccepted_.append(patno);
    else
        setAmountCell(row, Share, Amount(), QStringLiteral("0"));
}

void frmPanelAdjust::calTotalBalance()
{
    txtTotalBal->setText(shownAmount(shareTotal()));
}

void frmPanelAdjust::shareEdited(int row, int column)
{
    // This comes before the total, since answering no changes the share to 0 and the total must
    // show the share that was kept.
    if (column == Share)
        calPatBal(row);
    // After the last bill the cursor moves to the empty trailing row; on that row itself it stays
    // where it is.
    if (row + 1 < fg1->rowCount())
        fg1->setCurrentCell(row + 1, Date);
    calTotalBalance();
    fg1->setFocus();
}

PanelAdjustment frmPanelAdjust::gathered() const
{
    PanelAdjustment a;
    a.bno = txtSNo->text().trimmed();
    a.bdate = localDateTime(Creditdate->date(), QTime(0, 0));
    // The total is added up from the shares held in the grid, not read from the text of the total
    // box.
    a.totamt = shareTotal();
    a.descr = TxtNarration->text();
    a.bankName = txtBankName->text();
    a.chqdate = localDateTime(chqDate->date(), QTime(0, 0));
    a.chqno = txtChqNo->text();
    a.pmode = txtPMode->currentText();
    a.fdate = localDateTime(fromDate->date(), QTime(0, 0));
    a.tdate = localDateTime(ToDate->date(), QTime(0, 0));
    a.panel = txtpanel->text().trimmed();
    for (int r = 0; r < fg1->rowCount(); ++r) {
        // Leaves out the empty trailing row. Unmarked bills are still passed on, with marked
        // false, so the receiver has to look at the mark.
        if (cell(r, PatNo).trimmed().isEmpty())
            continue;
        PanelBillRow b;
        b.billDate = fg1->item(r, Date)->data(Qt::UserRole).toDateTime();
        b.patno = cell(r, PatNo).trimmed();
        b.billno = cell(r, BillNo);
        b.name = cell(r, Name);
        b.amt = amountAt(r, Amt);
        b.paid = amountAt(r, Paid);
        b.credit = amountAt(r, CrNote);
        b.refund = amountAt(r, Refund);
        b.debit = heldAmount(fg1->item(r, Balance), kDebitRole);
        b.balance = amountAt(r, Balance);
        b.marked = cell(r, Mark).trimmed() == u"*";
        b.share = amountAt(r, Share);
        b.typ = cell(r, Type);
        b.pcode = cell(r, Pcode);
        a.rows.append(b);
    }
    a.overBalanceAccepted = overBalanceAccepted_;
    return a;
}

bool frmPanelAdjust::Savedata()
{
    PanelAdjustment a = gathered();
    // These checks run before the save is tried, so a refusal leaves the database alone. Shares
    // are checked once more inside the save's transaction, because a balance may have changed
    // since the bills were listed.
    if (const QString refusal = panelAdjustmentRefusal(a); !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    bool saved = false;
    runHandler(this, QStringLiteral("frmPanelAdjust Savedata"), [&] {
        // The number returned replaces the one shown, as it may differ, and cmdOK reloads the
        // adjustment by it. The flag is set only after this call has returned, so an error leaves
        // it false.
        txtSNo->setText(savePanelAdjustment(a));
        saved = true;
    });
    return saved;
}

void frmPanelAdjust::showHeader(const PanelAdjustment& a)
{
    txtSNo->setText(a.bno);
    Creditdate->setDate(a.bdate.date());
    txtTotalBal->setText(shownAmount(a.totamt));
    TxtNarration->setText(a.descr);
    txtBankName->setText(a.bankName);
    chqDate->setDate(a.chqdate.date());
    txtChqNo->setText(a.chqno);
    txtPMode->setCurrentText(a.pmode);
    fromDate->setDate(a.fdate.date());
    ToDate->setDate(a.tdate.date());
    txtpanel->setText(a.panel);
    lblpanelname->setText(a.panelName);
}

void frmPanelAdjust::getData(const QString& bno)
{
    const PanelAdjustment a = loadPanelAdjustment(bno);
    // When the number isn't found, the header and grid keep what they show and only the total is
    // worked out again.
    if (a.bno.isEmpty()) {
        calTotalBalance();
        return;
    }
    showHeader(a);
    LoadFg();
    for (const PanelBillRow& r : a.rows)
        addGridRow(r);
    // Replaces the stored total written by showHeader with the sum of the loaded shares, so the
    // box agrees with the rows below it.
    calTotalBalance();
}

void frmPanelAdjust::loaddata()
{
    // With no adjustment saved yet, the form simply stays empty, without a message.
    if (const QString last = lastPanelAdjustmentNumber(); !last.isEmpty())
        getData(last);
}

void frmPanelAdjust::MoveRecords(bool forward)
{
    runHandler(this, QStringLiteral("frmPanelAdjust MoveRecords"), [&] {
        // The step starts from the number in the serial box, which need not be a saved one. At
        // either end the record shown stays in place and only a message appears.
        const QString next = neighbourPanelAdjustment(txtSNo->text(), forward);
        if (next.isEmpty())
            msgBox(forward ? QStringLiteral("This  is Last Record") : QStringLiteral("This  is First Record"));
        else
            getData(next);
    });
}

void frmPanelAdjust::ResetCont(bool enabled)
{
    // Covers the header fields only. The Show button is switched separately by the handlers that
    // start or end an entry.
    for (QWidget* w : std::initializer_list<QWidget*>{fromDate, ToDate, txtpanel, txtPMode, Creditdate, txtBankName,
                                                      txtChqNo, chqDate, TxtNarration})
        w->setEnabled(enabled);
}

void frmPanelAdjust::WorkOnFrame(bool browse)
{
    Frame3->setVisible(browse);
    Frame4->setVisible(!browse);
}

void frmPanelAdjust::checkPanel()
{
    if (txtpanel->text().trimmed().isEmpty())
        return;
    const QString code = validateMasterCode(this, txtpanel->text().trimmed(), QStringLiteral("code"),
                                            QStringLiteral("Panel"), QStringLiteral("select code, name from Panel"),
                                            QStringLiteral("code"), QStringLiteral("code`name"));
    // The returned code replaces what was typed. If it is empty, the box and the panel name are
    // both cleared, so no name is left beside a missing code.
    txtpanel->setText(code);
    lblpanelname->setText(code.isEmpty() ? QString()
                                         : lookupField(QStringLiteral("code"), code, QStringLiteral("PANEL"),
                                                       QStringLiteral("name")));
}

bool frmPanelAdjust::checkMode()
{
    // The tidied code is written back before it is tested, so " c" becomes "C" and is accepted. On
    // an unknown code the method returns false and eventFilter puts the focus back in the box.
    const QString mode = txtPMode->currentText().trimmed().toUpper();
    txtPMode->setCurrentText(mode);
    const QString name = panelPaymentModeName(mode);
    if (name.isEmpty()) {
        msgBox(QStringLiteral("Payment Mode Can be 'C','B','R','D'"));
        return false;
    }
    lblPmode->setText(name);
    return true;
}

void frmPanelAdjust::listAdjustments()
{
    runHandler(this, QStringLiteral("frmPanelAdjust cmdList"), [this] {
        const QString chosen = validateMasterCode(this, kNoAdjustmentNumber, QStringLiteral("bno"),
                                                  QStringLiteral("PAYADJUST"),
                                                  QStringLiteral("select bno, bdate, Panel, Totamt from PAYADJUST"),
                                                  QStringLiteral("bno"), QStringLiteral("bno"));
        // Leaving the list without a choice keeps the adjustment that is on the screen.
        if (!chosen.trimmed().isEmpty())
            getData(chosen);
    });
}

void frmPanelAdjust::deleteShown()
{
    if (txtSNo->text().trimmed().isEmpty() ||
        !askYesNo(QStringLiteral("Are you sure that you wants to delete this records"), {}, 2))
        return;
    // No role is checked here: deletePanelAdjustment itself refuses a user who is neither MANAGER
    // nor ADMIN.
    runHandler(this, QStringLiteral("frmPanelAdjust cmdDelete"), [this] { deletePanelAdjustment(txtSNo->text()); });
}

bool frmPanelAdjust::eventFilter(QObject* watched, QEvent* event)
{
    // While a cell editor is open the grid's keys and clicks are left alone; otherwise a digit
    // typed into a share would land in EditGrid again.
    if ((watched == fg1 || watched == fg1->viewport()) && !GridCellEditor::of(fg1)->editor()) {
        if (event->type() == QEvent::MouseButtonDblClick && watched == fg1->viewport()) {
            // The event was sent to the viewport, so its position is already in the coordinates
            // that indexAt expects. A double click below the rows gives no valid index and leaves
            // the current cell as it was.
            const QModelIndex at = fg1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (at.isValid())
                fg1->setCurrentCell(at.row(), at.column());
            // 13 is the Enter key's character, so a double click acts just like Enter on that
            // cell.
            EditGrid(13);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F5 || key->key() == Qt::Key_F7) {
                markPat(key->key() == Qt::Key_F5 ? fg1->currentRow() : -1);
                calTotalBalance();
                return true;
            }
            // Enter and printable characters above the space are taken; the space and the other
            // control characters go on to the table. Returning true keeps the table from handling
            // a taken key a second time.
            if (const int typed = typedCharacter(key); typed == 13 || typed > 32) {
                EditGrid(typed);
                return true;
            }
        }
    }
    // A check can open a list or a message, which takes the focus and raises another FocusOut.
    // checking_ keeps that from starting the check again, and it stays set while the focus is put
    // back into txtPMode.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdCancel)) {
        // A field that ResetCont has locked is not checked, so losing the focus through being
        // disabled raises no question while browsing.
        if (watched == txtpanel && txtpanel->isEnabled()) {
            checking_ = true;
            runHandler(this, QStringLiteral("frmPanelAdjust txtpanel"), [this] { checkPanel(); });
            checking_ = false;
        } else if (watched == txtPMode && txtPMode->isEnabled()) {
            checking_ = true;
            if (!checkMode())
                txtPMode->setFocus();
            checking_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerPanelAdjustmentForm()
{
    // loaddata is registered beside the factory, so creating the form and loading the last
    // adjustment remain two separate steps.
    registerForm(
        QStringLiteral("frmPanelAdjust"),
        {[](const QVariantMap&) -> QWidget* { return new frmPanelAdjust; }, {}, loadOf(&frmPanelAdjust::loaddata)});
}

}  // namespace vitalora
