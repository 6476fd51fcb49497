#include "billing/bill_totals.h"

#include "billing/bill_amount.h"
#include "billing/payment_sums.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"

namespace vitalora {

namespace {

// The live lines of a registration (a cancelled line, status "C", counts nowhere).
const QString kLiveLines = QStringLiteral("(status is null or status <> 'C')");

// The totals of a registration's lines, line by line in the order they are read.
struct LineTotals {
    double gross = 0;
    double concession = 0;
    double net = 0;

    void add(double amount, double concessionPercent)
    {
        const double lineConcession = amount * concessionPercent / 100;
        gross += amount;
        concession += lineConcession;
        net += amount - lineConcession;
    }
};

bool roundsToWholeUnits()
{
    return getTuning(QStringLiteral("syrndoff")).trimmed().toUpper() == u"Y";
}

// The lines' concession as money: an OPD bill's as its save rounds it (syrndcons), so that the
// stored total is the amount the bill was made out for; an IPD bill's in paise, as its window
// holds it.
LineTotals billLineTotals(LineTotals lines, const QString& typ)
{
    lines.concession = typ.trimmed().toUpper() == u"I" ? roundHalfEven(lines.concession, 2)
                                                       : roundedOpdConcession(lines.concession);
    lines.net = lines.gross - lines.concession;
    return lines;
}

// BILLS.amt: the net of the lines less the bill's own concession, rounded.
double netBillAmount(const LineTotals& lines, double consa, bool wholeUnits)
{
    return roundHalfEven(lines.net - consa, wholeUnits ? 0 : 2);
}

}  // namespace

void updateBillTotals(const QString& patno, Connection* connection)
{
    const QString key = patno.trimmed();
    LineTotals totals;
    Recordset lines = openRecordset(
        SqlFragment(QStringLiteral("select amt, consp from BILLTR where patno = ? and ") + kLiveLines, {key}),
        adOpenStatic, adLockReadOnly, connection);
    for (; !lines.eof(); lines.moveNext())
        totals.add(toNumber(lines.value(QStringLiteral("amt"))), toNumber(lines.value(QStringLiteral("consp"))));
    Recordset stored = openRecordset(
        SqlFragment(QStringLiteral("select typ, consa from BILLS where patno = ?"), {key}), adOpenStatic,
        adLockReadOnly, connection);
    const double consa = stored.eof() ? 0 : toNumber(stored.value(1));
    totals = billLineTotals(totals, stored.eof() ? QString() : nullToText(stored.value(0)));

    RecordBuffer bill;
    addUpdateField(bill, QStringLiteral("totalamt"), totals.gross);
    addUpdateField(bill, QStringLiteral("dptcons"), totals.concession);
    addUpdateField(bill, QStringLiteral("amt"), netBillAmount(totals, consa, roundsToWholeUnits()));
    updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), bill, SqlFragment(QStringLiteral("patno = ?"), {key}),
                    connection);
    updateBillPaid(patno, connection);
}

void updateBillTotalsOf(const SqlFragment& registrations, Connection* connection)
{
    // Three reads for all of them, then one write per hundred registrations.
    const SqlFragment chosen =
        SqlFragment(QStringLiteral("patno in (select patno from BILLS where ")) + registrations + QStringLiteral(")");
    QHash<QString, LineTotals> totals;
    for (Recordset lines = openRecordset(SqlFragment(QStringLiteral("select patno, amt, consp from BILLTR where ") +
                                                     kLiveLines + QStringLiteral(" and ")) +
                                             chosen,
                                         adOpenStatic, adLockReadOnly, connection);
         !lines.eof(); lines.moveNext())
        totals[nullToText(lines.value(0)).trimmed().toUpper()].add(toNumber(lines.value(1)), toNumber(lines.value(2)));
    const QHash<QString, double> paid =
        sumPaymentsOfEach(registrations, QStringLiteral("PAYMENT"), openUpperBound(), connection);
    const bool wholeUnits = roundsToWholeUnits();
    QVariantList rows;   // patno, totalamt, dptcons, amt, paid of each registration
    for (Recordset bills =
             openRecordset(SqlFragment(QStringLiteral("select patno, consa, typ from BILLS where ")) + registrations,
                           adOpenStatic, adLockReadOnly, connection);
         !bills.eof(); bills.moveNext()) {
        const QString patno = nullToText(bills.value(0)).trimmed();
        const LineTotals lines = billLineTotals(totals.value(patno.toUpper()), nullToText(bills.value(2)));
        rows << patno << lines.gross << lines.concession << netBillAmount(lines, toNumber(bills.value(1)), wholeUnits)
             << paid.value(patno.toUpper());
    }
    // One statement per batch of registrations: the values joined by registration number.
    constexpr int kColumns = 5;
    constexpr int kBatch = 100;
    for (qsizetype first = 0; first < rows.size(); first += kColumns * kBatch) {
        const QVariantList batch = rows.mid(first, kColumns * kBatch);
        QStringList tuples;
        for (qsizetype i = 0; i < batch.size(); i += kColumns)
            tuples.append(QStringLiteral("(?, ?, ?, ?, ?)"));
        executeQuery(SqlFragment(QStringLiteral("update BILLS set totalamt = cast(v.column2 as float), "
                                                "dptcons = cast(v.column3 as float), amt = cast(v.column4 as float), "
                                                "paid = cast(v.column5 as float) from (values %1) as v "
                                                "where BILLS.patno = v.column1")
                                     .arg(tuples.join(QStringLiteral(", "))),
                                 batch),
                     connection, true);
    }
}

void updateBillPaid(const QString& patno, Connection* connection)
{
    // The bill row is held before the payments are summed: a payment another workstation is saving
    // on the registration is then either counted here or sums after this save, never lost between.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set paid = paid where patno = ?"), {patno.trimmed()}),
                 connection);
    const double paid = sumPaymentsBefore(patno.trimmed(), QStringLiteral("PAYMENT"), openUpperBound(), connection);
    executeQuery(SqlFragment(QStringLiteral("update BILLS set paid = ? where patno = ?"), {paid, patno.trimmed()}),
                 connection);
}

QString getAdmissionRoom(const QString& patno, Connection* connection)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select icode from BILLTR where patno = ? and icode = power order by fromdate"),
                    {patno.trimmed()}),
        adOpenStatic, adLockReadOnly, connection);
    return rs.eof() ? QString() : nullToText(rs.value(QStringLiteral("icode")));
}

}  // namespace vitalora
