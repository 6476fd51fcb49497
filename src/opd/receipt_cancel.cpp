#include "opd/receipt_cancel.h"

#include "billing/payment_kinds.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"

namespace vitalora {

ReceiptToCancel findReceiptToCancel(const QString& rectno)
{
    ReceiptToCancel receipt;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select patno, amt, bdate from PAYMENT where rectno = ?"), {rectno.trimmed()}));
    if (rs.eof())
        return receipt;
    receipt.found = true;
    receipt.date = rs.value(QStringLiteral("bdate")).toDateTime();
    const QString patno = nullToText(rs.value(QStringLiteral("patno"))).trimmed();
    if (patno.isEmpty())
        return receipt;
    const QString pcode = lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("pcode"));
    const QString name = lookupField(QStringLiteral("code"), pcode.trimmed(), QStringLiteral("PATIENT"),
                                     QStringLiteral("Name"));
    receipt.caption = QStringLiteral("Regn No. ") + patno + QStringLiteral(" Name: ") + name.trimmed() +
                      QStringLiteral(" Amt: ") + QString::number(toNumber(rs.value(QStringLiteral("amt"))), 'g', 15);
    return receipt;
}

SqlFragment cancellableReceiptsQuery()
{
    SqlFragment sql(QStringLiteral("select rectno, amt, bdate, patno from payment where ptype in "));
    sql += sqlInList(paymentKindCodes(payment_kind::Payments, 0), false, false, QString(), true);
    sql += QStringLiteral(" and (CANCEL is null or CANCEL <> 'Y')");
    return sql;
}

} // namespace vitalora
