#include "ipd/bill/ipd_bill.h"

#include "billing/payment_sums.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/text_utils.h"

#include <QLocale>

namespace vitalora {

namespace {

BillGrid laidOut(QStringList headings, int emptyRows, BillGrid grid = {})
{
    grid.headings = std::move(headings);
    grid.appendEmptyRows(emptyRows);
    return grid;
}

const QString noCell;

inline const QString& cellOf(const QStringList& row, int column)
{
    return column < row.size() ? row[column] : noCell;
}

bool blankCell(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

constexpr quint64 columnBits(std::initializer_list<int> columns)
{
    quint64 bits = 0;
    for (const int c : columns)
        bits |= quint64(1) << c;
    return bits;
}

// A service line's share of the totals: its amount in Other Services or Room Facilities (a Service
// cell of blanks still counts: that test does not trim), and the concession its discount gives
// (there the Service cell is trimmed), unrounded.
std::array<double, grid_sum::Count> serviceLineShares(const QStringList& row)
{
    std::array<double, grid_sum::Count> shares{};
    const QString& service = cellOf(row, service_col::Service);
    if (service.isEmpty())
        return shares;
    const double amount = numberOfText(cellOf(row, service_col::Amount));
    shares[blankCell(cellOf(row, service_col::InRoom)) ? grid_sum::Amounts : grid_sum::RoomAmounts] = amount;
    if (!blankCell(service))
        shares[grid_sum::Concession] = numberOfText(cellOf(row, service_col::Discount)) * amount / 100;
    return shares;
}

// A room row's charges count whatever the row holds; its concession only with a Date.
std::array<double, grid_sum::Count> roomRowShares(const QStringList& row)
{
    std::array<double, grid_sum::Count> shares{};
    const double charges = numberOfText(cellOf(row, room_col::Charges));
    shares[grid_sum::Amounts] = charges;
    if (!blankCell(cellOf(row, room_col::Date)))
        shares[grid_sum::Concession] = numberOfText(cellOf(row, room_col::Discount)) * charges / 100;
    return shares;
}

// A listed payment counts unless it is cancelled.
std::array<double, grid_sum::Count> paymentRowShares(const QStringList& row)
{
    std::array<double, grid_sum::Count> shares{};
    const QString& amount = cellOf(row, payment_col::Amount);
    if (!amount.isEmpty() && cellOf(row, payment_col::Cancelled).trimmed().toUpper() != u"Y")
        shares[grid_sum::Amounts] = numberOfText(amount);
    return shares;
}

} // namespace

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

QString gridDay(const QDateTime& value)
{
    return QLocale::c().toString(value.date(), QStringLiteral("dd/MMM/yyyy")) + QStringLiteral(" 00:00");
}

QString BillGrid::cell(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size())
        return {};
    return rows_[row][column];
}

void BillGrid::count(const QStringList& row, bool add)
{
    const auto shares = shares_(row);
    for (int i = 0; i < grid_sum::Count; ++i)
        add ? sums_[i].add(shares[i]) : sums_[i].subtract(shares[i]);
}

void BillGrid::setCell(int row, int column, const QString& text)
{
    if (row >= rows_.size())
        appendEmptyRows(int(row - rows_.size() + 1));
    const bool summed = shares_ && column < 64 && (summedColumns_ >> column & 1) != 0;
    if (summed)
        count(rows_[row], false);
    rows_[row][column] = text;
    if (summed)
        count(rows_[row], true);
}

void BillGrid::setRow(int row, const QStringList& cells)
{
    if (row >= rows_.size())
        appendEmptyRows(int(row - rows_.size() + 1));
    if (shares_)
        count(rows_[row], false);
    rows_[row] = cells;
    if (shares_)
        count(cells, true);
}

void BillGrid::appendRow(const QStringList& cells)
{
    rows_.append(cells);
    if (shares_)
        count(cells, true);
}

void BillGrid::insertRow(int row, const QStringList& cells)
{
    rows_.insert(row, cells);
    if (shares_)
        count(cells, true);
}

void BillGrid::removeRow(int row)
{
    if (shares_)
        count(rows_[row], false);
    rows_.removeAt(row);
}

void BillGrid::setRows(const QList<QStringList>& rows)
{
    rows_ = rows;
    sums_ = {};
    if (shares_)
        for (const QStringList& row : rows_)
            count(row, true);
}

void BillGrid::appendEmptyRows(int count)
{
    // One empty row shared by the new ones until a cell of one is written; an empty row's share is
    // nothing.
    const QStringList empty(columns());
    for (int i = 0; i < count; ++i)
        rows_.append(empty);
}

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
                   BillGrid(serviceLineShares, columnBits({service_col::Service, service_col::Amount,
                                                           service_col::Discount, service_col::InRoom})));
}

BillGrid roomGrid()
{
    return laidOut({QStringLiteral("Room No."), QStringLiteral("Date"), QStringLiteral("Vacant date"),
                    QStringLiteral("Days"), QStringLiteral("Rate"), QStringLiteral("Discount(%)"),
                    QStringLiteral("Charges"), QStringLiteral("Package"), QStringLiteral("Package Starting date"),
                    QStringLiteral("Package ending date"), QStringLiteral("Old entry"), QStringLiteral("USER"),
                    QStringLiteral("CONSULTANT")},
                   0, BillGrid(roomRowShares, columnBits({room_col::Date, room_col::Discount, room_col::Charges})));
}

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
                   1, BillGrid(paymentRowShares, columnBits({payment_col::Amount, payment_col::Cancelled})));
}

namespace {

void setDepartmentConcession(IpdBill& bill)
{
    const double concession = bill.services.sum(grid_sum::Concession) + bill.rooms.sum(grid_sum::Concession);
    bill.tdptcons = formatAmount(roundHalfEven(concession, 2));
    updtnetpayable(bill);
    updtbalancecaption(bill);
}

} // namespace

void updtpaystat(IpdBill& bill)
{
    const double otherServices = bill.services.sum(grid_sum::Amounts);
    const double roomFacilities = bill.services.sum(grid_sum::RoomAmounts);
    const double roomRent = bill.rooms.sum(grid_sum::Amounts);
    bill.troomrent = formatAmount(roomRent);
    bill.TPAID = formatAmount(bill.payments.sum(grid_sum::Amounts));
    bill.tothser = formatAmount(otherServices);
    bill.troomfac = formatAmount(roomFacilities);
    bill.ttotamt = formatAmount(otherServices + (roomFacilities + roomRent));
    concessionFollowsBill(bill);
    setDepartmentConcession(bill);
    concessionAmountLeft(bill);
}

void concessionFollowsBill(IpdBill& bill)
{
    const double percent = toNumber(bill.tconsp);
    if (percent <= 0 || bill.finalBill)
        return;
    bill.tconsa = formatAmount(roundHalfEven(percent * toNumber(bill.ttotamt) / 100, 2));
}

void updtdpwisecons(IpdBill& bill)
{
    setDepartmentConcession(bill);
}

void updtnetpayable(IpdBill& bill)
{
    const double tax = roundHalfEven(bill.billTaxableAmount * bill.billTaxablePercent / 100);
    bill.lblservicetaxamount = formatAmount(tax);
    const double net = toNumber(bill.ttotamt) - toNumber(bill.tconsa) - toNumber(bill.tdptcons) + tax;
    const bool wholeUnits = getTuning(QStringLiteral("syrndoff"), QStringLiteral("N")).trimmed().toUpper() == u"Y";
    bill.tnetp = formatAmount(roundHalfEven(net, wholeUnits ? 0 : 2));
}

void updtbalancecaption(IpdBill& bill)
{
    bill.tbal =
        formatAmount(balanceAfter(toNumber(bill.tnetp), toNumber(bill.TPAID), toNumber(bill.tcrnote),
                                  toNumber(bill.trefamt), bill.debitTotal));
}

void concessionAmountLeft(IpdBill& bill)
{
    if (bill.tconsa.isEmpty())
        bill.tconsa = QStringLiteral("0");
    updtnetpayable(bill);
    updtbalancecaption(bill);
}

bool isOldEntry(const BillGrid& grid, int row, int oldEntryColumn)
{
    return grid.cell(row, oldEntryColumn).trimmed().toUpper() == u"Y";
}

} // namespace vitalora
