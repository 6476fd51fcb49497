/*
 * Builds and runs the register's query and answers the small questions its form asks.
 * paymentRegisterRows runs paymentRegisterQuery and reads each record by column position, so the
 * select list and the indexes 0 to 5 must change together. The private helpers turn the chosen
 * type and order into payment kinds and order by text.
 */
#include "ipd/money/payment_register.h"

#include "billing/payment_kinds.h"
#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"

namespace vitalora {

namespace {

int registerKindOf(RegisterType type)
{
    switch (type) {
    case RegisterType::CreditNotes:
        return payment_kind::Credits;
    case RegisterType::Refunds:
        return payment_kind::Refunds;
    case RegisterType::Receipts:
        break;
    }
    return payment_kind::Payments;
}

// The result is fixed text, because column names in an order by list cannot be bound as values.
// The registration and name orders take BDATE as second key, so entries that share a number or a
// name run by date.
QString registerOrderText(RegisterOrder order)
{
    switch (order) {
    case RegisterOrder::Registration:
        return QStringLiteral("PAYMENT.PATNO,PAYMENT.BDATE");
    case RegisterOrder::Name:
        return QStringLiteral("PATIENT.NAME,PAYMENT.BDATE");
    case RegisterOrder::ReceiptNo:
        return QStringLiteral("PAYMENT.RECTNO");
    case RegisterOrder::Date:
        break;
    }
    return QStringLiteral("PAYMENT.BDATE,PAYMENT.PATNO");
}

}  // namespace

SqlFragment paymentRegisterQuery(const QDate& from, const QDate& to, RegisterType type, RegisterScope scope,
                                 RegisterOrder order)
{
    // The tables are joined by equality, so a payment without a matching bill or patient is not
    // listed.
    SqlFragment sql(QStringLiteral(
        "SELECT PAYMENT.BDATE,PAYMENT.PATNO,PATIENT.NAME,PAYMENT.AMT as Amount,PAYMENT.RECTNO,PAYMENT.CANCEL "
        "FROM PAYMENT,PATIENT,BILLS WHERE PAYMENT.PATNO=BILLS.PATNO AND PATIENT.CODE=BILLS.PCODE AND "
        "PAYMENT.BDATE >= "));
    sql += sqlDate(localDateTime(from, QTime(0, 0)));
    sql += QStringLiteral(" AND PAYMENT.BDATE < ");
    // The upper bound is excluded: with a last day of the 31st, an entry at 23:59 that day is in
    // and one at 0:00 the next day is out. Comparing with the last day's own midnight would lose
    // nearly all of that day.
    sql += sqlDate(localDateTime(to.addDays(1), QTime(0, 0)));
    sql += QStringLiteral(" and PAYMENT.PTYPE in ");
    sql += sqlInList(paymentKindCodes(registerKindOf(type)), false, false, QString(), true);
    // Both adds no condition, so bills of types other than I, O and G are listed as well.
    if (scope == RegisterScope::Ipd)
        sql += QStringLiteral(" and BILLS.TYP = 'I' ");
    else if (scope == RegisterScope::Opd)
        sql += QStringLiteral(" and BILLS.TYP in ('O','G') ");
    sql += QStringLiteral(" order by ") + registerOrderText(order);
    return sql;
}

QList<RegisterRow> paymentRegisterRows(const QDate& from, const QDate& to, RegisterType type, RegisterScope scope,
                                       RegisterOrder order)
{
    QList<RegisterRow> rows;
    for (Recordset rs = openRecordset(paymentRegisterQuery(from, to, type, scope, order)); !rs.eof(); rs.moveNext()) {
        RegisterRow r;
        r.date = toDateValue(rs.value(0));
        r.patno = nullToText(rs.value(1)).trimmed();
        r.name = nullToText(rs.value(2)).trimmed();
        r.amount = Amount::of(rs.value(3));
        r.rectno = nullToText(rs.value(4)).trimmed();
        r.cancelled = nullToText(rs.value(5)).trimmed().toUpper() == u"Y";
        rows.append(r);
    }
    return rows;
}

QString receiptBillKinds(RegisterScope scope)
{
    switch (scope) {
    case RegisterScope::Ipd:
        return QStringLiteral(" 'I' ");
    case RegisterScope::Opd:
        return QStringLiteral(" 'O','G' ");
    case RegisterScope::Both:
        break;
    }
    return QStringLiteral(" 'I','O','G','A' ");
}

QString refundScope(RegisterScope scope)
{
    switch (scope) {
    case RegisterScope::Ipd:
        return QString();
    case RegisterScope::Opd:
        return QStringLiteral("O");
    case RegisterScope::Both:
        break;
    }
    return QStringLiteral("B");
}

// The test stops at an IPD scope, so the permission is asked only for Opd and Both.
bool mayAddRefund(RegisterScope scope)
{
    return scope == RegisterScope::Ipd || moneyActFree(MoneyAct::AddOpdRefund);
}

}  // namespace vitalora
