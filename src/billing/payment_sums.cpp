#include "billing/payment_sums.h"

#include "billing/bill_amount.h"
#include "billing/payment_kinds.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"

namespace vitalora {

QDateTime openUpperBound()
{
    return QDateTime(QDate(2099, 12, 21), QTime(0, 0));
}

double sumPaymentsBefore(const QString& patno, const QString& kind, const QDateTime& before, Connection* connection)
{
    const QString group = kind.trimmed().toUpper();
    int paymentKind;
    if (group == u"PAYMENT")
        paymentKind = payment_kind::Payments;
    else if (group == u"CREDIT")
        paymentKind = payment_kind::Credits;
    else if (group == u"REFUND")
        paymentKind = payment_kind::Refunds;
    else
        throw Error(err::InvalidProcedureCall, QStringLiteral("There is no payment group named ") + kind,
                    QStringLiteral("sumPaymentsBefore"));
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select sum(amt) as mamt from payment where patno = ? and bdate < "), {patno}) +
        sqlDate(before) + QStringLiteral(" and ptype in ") +
        sqlInList(paymentKindCodes(paymentKind), false, false, QString(), true) +
        QStringLiteral(" and (cancel is null or cancel <> 'Y')");
    Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, connection);
    return rs.eof() ? 0 : toNumber(rs.value(QStringLiteral("mamt")));
}

double patientBalance(const QString& patno, QDateTime& roomAsOf, QString& billKind, double billAmt,
                      const QDateTime& paidBefore)
{
    const double paid = sumPaymentsBefore(patno, QStringLiteral("PAYMENT"), paidBefore);
    const double credited = sumPaymentsBefore(patno, QStringLiteral("CREDIT"), openUpperBound());
    const double refunded = sumPaymentsBefore(patno, QStringLiteral("REFUND"), openUpperBound());
    double amount = billAmt;
    if (billAmt == kComputeBillAmount) {
        double gross = 0;
        double concession = 0;
        amount = billAmount(patno, roomAsOf, billKind, gross, concession);
    }
    return amount - (paid + credited - refunded);
}

}  // namespace vitalora
