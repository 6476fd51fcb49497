/*
 * Works out the money side of an IPD bill from grids that keep their own running sums. A change to
 * a cell that counts takes the row's old share off the sums and adds the new one, so updtpaystat
 * only reads finished sums. From there control runs one way: totals, concession by percentage,
 * department-wise concession, net payable, balance, each step using what earlier ones wrote into
 * the shared IpdBill. The leave handlers of the concession boxes enter that chain part-way and end
 * in the same net payable and balance steps.
 */
#include "ipd/bill/ipd_bill.h"

#include "billing/payment_sums.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/formatting.h"
#include "data/text_utils.h"

#include <QLocale>

namespace vitalora {

namespace {

// The headings go in before the rows, because an empty row takes its width from the number of
// headings; the other way round the rows would have no cells.
BillGrid laidOut(QStringList headings, int emptyRows, BillGrid grid = {})
{
    grid.headings = std::move(headings);
    grid.appendEmptyRows(emptyRows);
    return grid;
}

// An empty text is blank too: the loop then finds nothing that speaks against it.
bool blankCell(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// Bit n stands for column n, so Rate (2) and Amount (4) give 4 + 16 = 20. Column numbers must stay
// below 64, the width of the mask.
constexpr quint64 columnBits(std::initializer_list<int> columns)
{
    quint64 bits = 0;
    for (const int c : columns)
        bits |= quint64(1) << c;
    return bits;
}

// The pointer goes into the cell's own storage, so it is good only until the cell is written or
// its row goes away. The type is compared first because constData() is untyped.
const GridAmount* amountIn(const QVariant& cell)
{
    return cell.metaType() == QMetaType::fromType<GridAmount>() ? static_cast<const GridAmount*>(cell.constData())
                                                                 : nullptr;
}

// A service line's share of the totals: its amount in Other Services or Room Facilities (a Service
// cell of blanks still counts: that test does not trim), and the concession its discount gives
// (there the Service cell is trimmed), unrounded.
RowShare serviceLineShares(const BillRow& row)
{
    RowShare share;
    const QString service = row.text(service_col::Service);
    if (service.isEmpty())
        return share;
    // The amount goes to exactly one of the two sums: roomAmount when In Room holds anything but
    // blanks, else amount. A line of 1,500.00 at 10 percent then gives a concession of 10 * 1500 /
    // 100 = 150.
    const Amount amount = row.amount(service_col::Amount);
    (blankCell(row.text(service_col::InRoom)) ? share.amount : share.roomAmount) = amount;
    if (!blankCell(service))
        share.concession = numberOfText(row.text(service_col::Discount)) * amount.toDouble() / 100;
    return share;
}

// A room row's charges count whatever the row holds; its concession only with a Date.
RowShare roomRowShares(const BillRow& row)
{
    RowShare share;
    share.amount = row.amount(room_col::Charges);
    // With a Date, charges of 3,000.00 at 5 percent give a concession of 150; without one it stays
    // 0.
    if (!blankCell(row.text(room_col::Date)))
        share.concession = numberOfText(row.text(room_col::Discount)) * share.amount.toDouble() / 100;
    return share;
}

// A listed payment counts unless it is cancelled.
RowShare paymentRowShares(const BillRow& row)
{
    RowShare share;
    // The mark is trimmed and upper-cased, so "y " cancels as well.
    if (row.holdsAmount(payment_col::Amount) && row.text(payment_col::Cancelled).trimmed().toUpper() != u"Y")
        share.amount = row.amount(payment_col::Amount);
    return share;
}

} // namespace

BillRow::BillRow(const QStringList& texts)
{
    cells_.reserve(texts.size());
    for (const QString& text : texts)
        cells_.append(text.isEmpty() ? QVariant() : QVariant(text));
}

QString BillRow::text(int column) const
{
    if (column < 0 || column >= cells_.size())
        return {};
    const QVariant& cell = cells_[column];
    if (const GridAmount* amount = amountIn(cell))
        return amount->shown == AmountShown::AsAmount ? amount->value.text() : numberText(amount->value.toDouble());
    return cell.isValid() ? cell.toString() : QString();
}

Amount BillRow::amount(int column) const
{
    if (column < 0 || column >= cells_.size())
        return {};
    const GridAmount* amount = amountIn(cells_[column]);
    return amount ? amount->value : Amount();
}

bool BillRow::holdsAmount(int column) const
{
    return column >= 0 && column < cells_.size() && amountIn(cells_[column]);
}

bool BillRow::isEmpty(int column) const
{
    return text(column).isEmpty();
}

// Widens a short row up to the column, which must not be negative. An empty text is stored as a
// null cell, so a cleared cell compares equal to one never written.
void BillRow::setText(int column, const QString& text)
{
    if (column >= cells_.size())
        cells_.resize(column + 1);
    cells_[column] = text.isEmpty() ? QVariant() : QVariant(text);
}

void BillRow::setAmount(int column, Amount value, AmountShown shown)
{
    if (column >= cells_.size())
        cells_.resize(column + 1);
    cells_[column] = QVariant::fromValue(GridAmount{value, shown});
}

QStringList BillRow::texts() const
{
    QStringList texts;
    texts.reserve(cells_.size());
    for (int c = 0; c < cells_.size(); ++c)
        texts.append(text(c));
    return texts;
}

QString gridDateTime(const QDateTime& value)
{
    return dayMonthYearText(value, true);
}

QString gridDateTime(const QDate& day, const QTime& time)
{
    return dayMonthYearText(day, time, true);
}

QString gridDateTimeShort(const QDateTime& value)
{
    return QLocale::c().toString(value, QStringLiteral("dd/MMM/yyyy H:mm"));
}

// The midnight is fixed text, not a time worked out, so a day whose local midnight is skipped by a
// clock change still reads 00:00.
QString gridDay(const QDateTime& value)
{
    return QLocale::c().toString(value.date(), QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" 00:00");
}

QString BillGrid::cell(int row, int column) const
{
    if (row < 0 || row >= rows_.size())
        return {};
    return rows_[row].text(column);
}

Amount BillGrid::amount(int row, int column) const
{
    if (row < 0 || row >= rows_.size())
        return {};
    return rows_[row].amount(column);
}

// Needs shares_ to be set, which the callers test. Around a change it is called twice: off with
// the row still as it was counted, then on with its new content. Taking off a row already changed
// would leave the sums wrong until setRows counts anew.
void BillGrid::count(const BillRow& row, bool add)
{
    const RowShare share = shares_(row);
    if (add) {
        amounts_ += share.amount;
        roomAmounts_ += share.roomAmount;
        concession_.add(share.concession);
    } else {
        amounts_ -= share.amount;
        roomAmounts_ -= share.roomAmount;
        concession_.subtract(share.concession);
    }
}

// Blank cells and empty texts pass. The callers run this before they touch rows_, so a refused row
// leaves rows and sums as they were.
void BillGrid::checkCells(const BillRow& row) const
{
    for (int c = 0; c < row.size(); ++c)
        if (isAmountColumn(c) && !row.cells_[c].isNull() && !row.holdsAmount(c) && !row.isEmpty(c))
            throw Error(err::InvalidProcedureCall, QStringLiteral("The grid's column ") + headings.value(c) +
                                                       QStringLiteral(" holds amounts, not the text ") + row.text(c));
}

void BillGrid::setCell(int row, int column, const QString& text)
{
    if (isAmountColumn(column) && !text.isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The grid's column ") + headings.value(column) +
                                                   QStringLiteral(" holds amounts, not the text ") + text);
    // Writing row 5 of a grid with 2 rows appends 5 - 2 + 1 = 4, which makes rows 0 to 5. This
    // comes before the share is taken off, which reads rows_[row].
    if (row >= rows_.size())
        appendEmptyRows(int(row - rows_.size() + 1));
    // A column the shares do not read skips the recount. The test against 64 keeps the shift
    // within the mask's width.
    const bool summed = shares_ && column < 64 && (summedColumns_ >> column & 1) != 0;
    if (summed)
        count(rows_[row], false);
    rows_[row].setText(column, text);
    if (summed)
        count(rows_[row], true);
}

void BillGrid::setAmount(int row, int column, Amount value, AmountShown shown)
{
    if (!isAmountColumn(column))
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("The grid's column ") + headings.value(column) + QStringLiteral(" holds no amounts"));
    if (row >= rows_.size())
        appendEmptyRows(int(row - rows_.size() + 1));
    // isAmountColumn has already held the column to 0 to 63, so the shift needs no test of its own
    // here.
    const bool summed = shares_ && (summedColumns_ >> column & 1) != 0;
    if (summed)
        count(rows_[row], false);
    rows_[row].setAmount(column, value, shown);
    if (summed)
        count(rows_[row], true);
}

void BillGrid::setRow(int row, const BillRow& cells)
{
    checkCells(cells);
    if (row >= rows_.size())
        appendEmptyRows(int(row - rows_.size() + 1));
    // The row is recounted whichever cells differ; a row just appended to reach this place takes
    // off a share of nothing.
    if (shares_)
        count(rows_[row], false);
    rows_[row] = cells;
    if (shares_)
        count(cells, true);
}

void BillGrid::appendRow(const BillRow& cells)
{
    checkCells(cells);
    rows_.append(cells);
    if (shares_)
        count(cells, true);
}

// Unlike setRow, this adds no rows to reach the place: row must lie from 0 to rowCount().
void BillGrid::insertRow(int row, const BillRow& cells)
{
    checkCells(cells);
    rows_.insert(row, cells);
    if (shares_)
        count(cells, true);
}

// The row must exist. Its share is taken off while its cells are still there to be read.
void BillGrid::removeRow(int row)
{
    if (shares_)
        count(rows_[row], false);
    rows_.removeAt(row);
}

// The incoming rows are all checked before the old ones go, so one bad row leaves the grid as it
// was. The sums start again from zero instead of being adjusted, so an empty list leaves them at
// zero.
void BillGrid::setRows(const QList<BillRow>& rows)
{
    for (const BillRow& row : rows)
        checkCells(row);
    rows_ = rows;
    amounts_ = {};
    roomAmounts_ = {};
    concession_ = {};
    if (shares_)
        for (const BillRow& row : rows_)
            count(row, true);
}

void BillGrid::appendEmptyRows(int count)
{
    // One empty row shared by the new ones until a cell of one is written; an empty row's share is
    // nothing.
    const BillRow empty = emptyRow();
    for (int i = 0; i < count; ++i)
        rows_.append(empty);
}

// The headings stand in the order of service_col, whose numbers find the cells. The last mask must
// name each column serviceLineShares reads: with one left out, setCell or setAmount could change
// it without the sums following. Rate holds amounts but is not in that mask, as no share reads it.
BillGrid serviceGrid()
{
    return laidOut({QStringLiteral("Date"),        QStringLiteral("Service"),   QStringLiteral("Rate"),
                    QStringLiteral("Qty"),         QStringLiteral("Amount"),    QStringLiteral("Service Name"),
                    QStringLiteral("Discount(%)"), QStringLiteral("In Room"),   QStringLiteral("fromdate"),
                    QStringLiteral("todate"),      QStringLiteral("Cons.code"), QStringLiteral("Cons.Name"),
                    QStringLiteral("PACKAGE"),     QStringLiteral("RefNO"),     QStringLiteral("DailySNO"),
                    QStringLiteral("Oldentry"),    QStringLiteral("USERNAME"),  QStringLiteral("TABVAL"),
                    QStringLiteral("SURGERYCODE"), QStringLiteral("DOCTYPE"),   QStringLiteral("LABNO"),
                    QStringLiteral("TRANS. ID")},
                   2,
                   BillGrid(columnBits({service_col::Rate, service_col::Amount}), serviceLineShares,
                            columnBits({service_col::Service, service_col::Amount, service_col::Discount,
                                        service_col::InRoom})));
}

// Date is in the summed mask though it is no amount: writing or clearing it brings in or removes
// the row's concession.
BillGrid roomGrid()
{
    return laidOut({QStringLiteral("Room No."), QStringLiteral("Date"), QStringLiteral("Vacant date"),
                    QStringLiteral("Days"), QStringLiteral("Rate"), QStringLiteral("Discount(%)"),
                    QStringLiteral("Charges"), QStringLiteral("Package"), QStringLiteral("Package Starting date"),
                    QStringLiteral("Package ending date"), QStringLiteral("Old entry"), QStringLiteral("USER"),
                    QStringLiteral("CONSULTANT")},
                   0,
                   BillGrid(columnBits({room_col::Rate, room_col::Charges}), roomRowShares,
                            columnBits({room_col::Date, room_col::Discount, room_col::Charges})));
}

// With no masks and no share function, its columns take any text and its sums stay 0.
BillGrid packageGrid()
{
    return laidOut({QStringLiteral("Package"), QStringLiteral("Name"), QStringLiteral("Date From"),
                    QStringLiteral("Date To"), QStringLiteral("Oldentry"), QStringLiteral("Consultant")},
                   1);
}

BillGrid paymentGrid()
{
    return laidOut({QStringLiteral("Date"), QStringLiteral("ReceiptNo"), QStringLiteral("Amount"),
                    QStringLiteral("Paymode"), QStringLiteral("Chqno"), QStringLiteral("Chqdt"), QStringLiteral("Bank"),
                    QStringLiteral("Cancelled")},
                   1,
                   BillGrid(columnBits({payment_col::Amount}), paymentRowShares,
                            columnBits({payment_col::Amount, payment_col::Cancelled})));
}

namespace {

// The two sums are added before the single rounding: 10.004 and 5.004 give 15.008 and so 15.01,
// where rounding each first would give 15.00. The net payable comes before the balance, which
// reads it.
void setDepartmentConcession(IpdBill& bill)
{
    bill.tdptcons = Amount::rounded(bill.services.concession() + bill.rooms.concession());
    updtnetpayable(bill);
    updtbalancecaption(bill);
}

} // namespace

void updtpaystat(IpdBill& bill)
{
    const Amount otherServices = bill.services.amounts();
    const Amount roomFacilities = bill.services.roomAmounts();
    const Amount roomRent = bill.rooms.amounts();
    bill.troomrent = roomRent;
    bill.TPAID = bill.payments.amounts();
    bill.tothser = otherServices;
    bill.troomfac = roomFacilities;
    // Other services of 1,000, room facilities of 200 and rent of 3,000 make 4,200; a concession
    // of 10 percent then becomes 420. The total must be set before the calls below, which all work
    // from it.
    bill.ttotamt = otherServices + (roomFacilities + roomRent);
    concessionFollowsBill(bill);
    setDepartmentConcession(bill);
    concessionAmountLeft(bill);
}

void concessionFollowsBill(IpdBill& bill)
{
    // Returning here also leaves concessionShown alone, so a typed amount keeps its typed look.
    if (bill.tconsp <= 0 || bill.finalBill)
        return;
    bill.tconsa = bill.ttotamt.percent(bill.tconsp);
    bill.concessionShown = ConcessionShown::WorkedOut;
}

void updtdpwisecons(IpdBill& bill)
{
    setDepartmentConcession(bill);
}

// A total of 4,200 less 420 and 80, plus 5 percent tax on a taxable 1,000 (50), gives 3,750. Both
// concessions must be up to date before the call. Without the syrndoff setting the default N keeps
// the paise.
void updtnetpayable(IpdBill& bill)
{
    bill.lblservicetaxamount = bill.billTaxableAmount.percent(bill.billTaxablePercent, Amount::Places::WholeRupees);
    const Amount net = bill.ttotamt - bill.tconsa - bill.tdptcons + bill.lblservicetaxamount;
    const bool wholeUnits = getTuning(QStringLiteral("syrndoff"), QStringLiteral("N")).trimmed().toUpper() == u"Y";
    bill.tnetp = wholeUnits ? Amount::rounded(net.toDouble(), Amount::Places::WholeRupees) : net;
}

// A net payable of 3,750 with 1,000 paid, 200 credit notes, 100 refunds and 50 debit notes leaves
// 2,700. It reads tnetp, so updtnetpayable has to run first.
void updtbalancecaption(IpdBill& bill)
{
    bill.tbal = Amount::rounded(balanceAfter(bill.tnetp.toDouble(), bill.TPAID.toDouble(), bill.tcrnote.toDouble(),
                                             bill.trefamt.toDouble(), bill.debitTotal.toDouble()));
}

// Changes only how the amount is shown, not the amount, so updtpaystat can end with it without
// upsetting the totals just made.
void concessionAmountLeft(IpdBill& bill)
{
    // A box left blank reads 0; an amount written in its place since is shown as written.
    if (bill.concessionShown == ConcessionShown::Blank)
        bill.concessionShown = bill.tconsa.isZero() ? ConcessionShown::MadeZero : ConcessionShown::WorkedOut;
    updtnetpayable(bill);
    updtbalancecaption(bill);
}

bool concessionPercentLeft(IpdBill& bill)
{
    // Only an amount other than 0 can be kept. With a total of 4,200 and 10 percent, an amount of
    // 0 becomes 420; an amount of 300 is replaced by 420 too, but stays with a percentage of 0 or
    // on a final bill.
    if (!bill.tconsa.isZero() && (bill.tconsp <= 0 || bill.finalBill))
        return false;
    bill.tconsa = bill.ttotamt.percent(bill.tconsp);
    bill.concessionShown = ConcessionShown::WorkedOut;
    concessionAmountLeft(bill);
    return true;
}

QString typedAmountCaption(const BillGrid& grid, int row, int column, int codeColumn)
{
    const QString code = grid.cell(row, codeColumn).trimmed();
    return QStringLiteral("The ") + grid.headings.value(column).toLower() +
           (code.isEmpty() ? QString() : QStringLiteral(" of ") + code);
}

// A row or column outside the grid reads as empty and so is no old entry.
bool isOldEntry(const BillGrid& grid, int row, int oldEntryColumn)
{
    return grid.cell(row, oldEntryColumn).trimmed().toUpper() == u"Y";
}

} // namespace vitalora
