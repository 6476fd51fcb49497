#include "billing/bill_totals.h"

#include "billing/payment_sums.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"

namespace vitalora {

void updateBillTotals(const QString& patno, Connection* connection)
{
    const QString key = patno.trimmed();
    double gross = 0, concession = 0, net = 0;
    Recordset lines = openRecordset(
        SqlFragment(QStringLiteral("select amt, consp from BILLTR where patno = ? and (status is null or status <> 'C')"),
                    {key}),
        adOpenStatic, adLockReadOnly, connection);
    for (; !lines.eof(); lines.moveNext()) {
        const double amount = toNumber(lines.value(QStringLiteral("amt")));
        const double lineConcession = amount * toNumber(lines.value(QStringLiteral("consp"))) / 100;
        gross += amount;
        concession += lineConcession;
        net += amount - lineConcession;
    }
    const double consa = toNumber(
        lookupField(QStringLiteral("patno"), key, QStringLiteral("BILLS"), QStringLiteral("consa"), {}, {}, connection));
    const bool wholeUnits = getTuning(QStringLiteral("syrndoff")).trimmed().toUpper() == u"Y";

    RecordBuffer bill;
    addUpdateField(bill, QStringLiteral("totalamt"), gross);
    addUpdateField(bill, QStringLiteral("dptcons"), concession);
    addUpdateField(bill, QStringLiteral("amt"), roundHalfEven(net - consa, wholeUnits ? 0 : 2));
    updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), bill, SqlFragment(QStringLiteral("patno = ?"), {key}),
                    connection);
    updateBillPaid(patno, connection);
}

void updateBillPaid(const QString& patno, Connection* connection)
{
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
