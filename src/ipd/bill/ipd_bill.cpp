#include "ipd/bill/ipd_bill.h"

#include "billing/payment_sums.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/text_utils.h"

#include <QLocale>

namespace vitalora {

namespace {

BillGrid laidOut(QStringList headings, int emptyRows)
{
    BillGrid grid;
    grid.headings = std::move(headings);
    grid.appendEmptyRows(emptyRows);
    return grid;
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
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return {};
    return rows[row][column];
}

void BillGrid::setCell(int row, int column, const QString& text)
{
    if (row >= rows.size())
        appendEmptyRows(int(row - rows.size() + 1));
    rows[row][column] = text;
}

void BillGrid::appendEmptyRows(int count)
{
    // One empty row shared by the new ones until a cell of one is written.
    const QStringList empty(columns());
    for (int i = 0; i < count; ++i)
        rows.append(empty);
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
                   2);
}

BillGrid roomGrid()
{
    return laidOut({QStringLiteral("Room No."), QStringLiteral("Date"), QStringLiteral("Vacant date"),
                    QStringLiteral("Days"), QStringLiteral("Rate"), QStringLiteral("Discount(%)"),
                    QStringLiteral("Charges"), QStringLiteral("Package"), QStringLiteral("Package Starting date"),
                    QStringLiteral("Package ending date"), QStringLiteral("Old entry"), QStringLiteral("USER"),
                    QStringLiteral("CONSULTANT")},
                   0);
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
                    QStringLiteral("Paymode"), QStringLiteral("Chqno"), QStringLiteral("Chqdt"),
                    QStringLiteral("Bank"), QStringLiteral("Cancelled")},
                   1);
}

namespace {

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

// The bill's sums over its lines, each line's texts read once.
struct LineSums {
    double otherServices = 0; // services not with the room
    double roomFacilities = 0; // services with the room
    double roomRent = 0;
    double departmentConcession = 0; // each service's and room's discount on its amount, unrounded
};

LineSums lineSums(const IpdBill& bill)
{
    LineSums sums;
    for (const QStringList& row : bill.services.rows) {
        // A service cell of blanks still counts in the totals (the concession's test trims, this one
        // does not).
        const QString& service = cellOf(row, service_col::Service);
        if (service.isEmpty())
            continue;
        const double amount = numberOfText(cellOf(row, service_col::Amount));
        if (blankCell(cellOf(row, service_col::InRoom)))
            sums.otherServices += amount;
        else
            sums.roomFacilities += amount;
        if (!blankCell(service))
            sums.departmentConcession += numberOfText(cellOf(row, service_col::Discount)) * amount / 100;
    }
    for (const QStringList& row : bill.rooms.rows) {
        const double charges = numberOfText(cellOf(row, room_col::Charges));
        sums.roomRent += charges;
        if (!blankCell(cellOf(row, room_col::Date)))
            sums.departmentConcession += numberOfText(cellOf(row, room_col::Discount)) * charges / 100;
    }
    return sums;
}

void setDepartmentConcession(IpdBill& bill, double concession)
{
    bill.tdptcons = formatAmount(roundHalfEven(concession, 2));
    updtnetpayable(bill);
    updtbalancecaption(bill);
}

} // namespace

void updtpaystat(IpdBill& bill)
{
    const LineSums sums = lineSums(bill);
    double paid = 0;
    for (const QStringList& row : bill.payments.rows) {
        const QString& amount = cellOf(row, payment_col::Amount);
        if (!amount.isEmpty() && cellOf(row, payment_col::Cancelled).trimmed().toUpper() != u"Y")
            paid += numberOfText(amount);
    }
    bill.troomrent = formatAmount(sums.roomRent);
    bill.TPAID = formatAmount(paid);
    bill.tothser = formatAmount(sums.otherServices);
    bill.troomfac = formatAmount(sums.roomFacilities);
    bill.ttotamt = formatAmount(sums.otherServices + (sums.roomFacilities + sums.roomRent));
    concessionFollowsBill(bill);
    setDepartmentConcession(bill, sums.departmentConcession);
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
    setDepartmentConcession(bill, lineSums(bill).departmentConcession);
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
