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

void updtpaystat(IpdBill& bill)
{
    double othser = 0;
    double roomfac = 0;
    for (int r = 0; r < bill.services.rows.size(); ++r) {
        // A service cell of blanks still counts here (the concession's test trims, this one does not).
        if (bill.services.cell(r, service_col::Service).isEmpty())
            continue;
        const double amount = toNumber(bill.services.cell(r, service_col::Amount));
        if (blank(bill.services.cell(r, service_col::InRoom)))
            othser += amount;
        else
            roomfac += amount;
    }
    double roomrent = 0;
    for (int r = 0; r < bill.rooms.rows.size(); ++r)
        roomrent += toNumber(bill.rooms.cell(r, room_col::Charges));
    double paid = 0;
    for (int r = 0; r < bill.payments.rows.size(); ++r) {
        const QString amount = bill.payments.cell(r, payment_col::Amount);
        if (!amount.isEmpty() && bill.payments.cell(r, payment_col::Cancelled).trimmed().toUpper() != u"Y")
            paid += toNumber(amount);
    }
    bill.troomrent = formatAmount(roomrent);
    bill.TPAID = formatAmount(paid);
    bill.tothser = formatAmount(othser);
    bill.troomfac = formatAmount(roomfac);
    bill.ttotamt = formatAmount(othser + (roomfac + roomrent));
    concessionFollowsBill(bill);
    updtdpwisecons(bill);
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
    double total = 0;
    for (int r = 0; r < bill.services.rows.size(); ++r) {
        if (!blank(bill.services.cell(r, service_col::Service)))
            total += toNumber(bill.services.cell(r, service_col::Discount)) *
                     toNumber(bill.services.cell(r, service_col::Amount)) / 100;
    }
    for (int r = 0; r < bill.rooms.rows.size(); ++r) {
        if (!blank(bill.rooms.cell(r, room_col::Date)))
            total += toNumber(bill.rooms.cell(r, room_col::Discount)) *
                     toNumber(bill.rooms.cell(r, room_col::Charges)) / 100;
    }
    bill.tdptcons = formatAmount(roundHalfEven(total, 2));
    updtnetpayable(bill);
    updtbalancecaption(bill);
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
