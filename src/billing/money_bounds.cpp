#include "billing/money_bounds.h"

#include "billing/bill_amount.h"
#include "billing/payment_kinds.h"
#include "billing/service_rules.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"

#include <algorithm>

namespace vitalora {

QString registrationMoneyColumns()
{
    return QStringLiteral("patno, ") + QString::fromLatin1(kFinalizedMark) + QStringLiteral(", ") +
           QString::fromLatin1(kStoredBillColumns);
}

RegistrationMoney registrationMoneyNow(const QString& patno, bool* finalized)
{
    Recordset bill = openRecordset(SqlFragment(QStringLiteral("select ") + registrationMoneyColumns() +
                                                   QStringLiteral(" from BILLS where patno = ?"),
                                               {patno.trimmed()}));
    return registrationMoneyNow(patno, bill, finalized);
}

RegistrationMoney registrationMoneyNow(const QString& patno, Recordset& bill, bool* finalized)
{
    const QString number = patno.trimmed();
    if (finalized)
        *finalized = !bill.eof() && isFinalizedMark(bill.value(QStringLiteral("zfinalize")));
    const SelectionMoney money(bill, SqlFragment(QStringLiteral("patno = ?"), {number}), true);
    return money.moneyNow(number, QStringLiteral("PROV"));
}

qint64 MoneyRoom::creditable() const
{
    return std::max<qint64>(0, chargeable);
}

qint64 MoneyRoom::refundable() const
{
    return std::max<qint64>(0, std::min(collected, overpaid));
}

MoneyRoom moneyRoomOf(const QString& patno)
{
    return moneyRoomOf(registrationMoneyNow(patno));
}

MoneyRoom moneyRoomOf(const RegistrationMoney& m)
{
    MoneyRoom room;
    room.chargeable = amountInPaise(m.net) - amountInPaise(m.credit);
    room.collected = amountInPaise(m.paid) - amountInPaise(m.refund);
    room.overpaid = std::max<qint64>(0, -amountInPaise(m.balance));
    return room;
}

QString refundBoundRefusal(const QString& patno, double amount, double replaced)
{
    const RegistrationMoney m = registrationMoneyNow(patno);
    MoneyRoom room = moneyRoomOf(m);
    // Without the refund saved again, the money collected is larger by it and the balance lower by
    // it (from the balance itself: a balance that owes less than the refund leaves the difference
    // overpaid, not the whole refund).
    room.collected += amountInPaise(replaced);
    room.overpaid = std::max<qint64>(0, amountInPaise(replaced) - amountInPaise(m.balance));
    if (room.refundable() <= 0)
        return QStringLiteral("Sorry no amount to be refunded");
    if (amountInPaise(amount) > room.refundable())
        return QStringLiteral("Sorry amount refund cannot be greater than amount to be refunded");
    return {};
}

QString creditNoteBoundRefusal(const QString& patno, double amount, double replaced)
{
    MoneyRoom room = moneyRoomOf(patno);
    room.chargeable += amountInPaise(replaced);
    if (amountInPaise(amount) > room.creditable())
        return QStringLiteral("The credit note cannot be greater than what the bill still charges (") +
               QString::number(double(room.creditable()) / 100, 'f', 2) + QStringLiteral(")");
    return {};
}

namespace {

const QString kLiveBound = QStringLiteral("(cancel is null or cancel <> 'Y')");

QString boundText(const QVariant& value)
{
    return nullToText(value).trimmed();
}

QString lastLiveOf(const QString& patno, int kind, Connection& c)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select rectno from PAYMENT where patno = ? and ") + kLiveBound +
                        QStringLiteral(" and ptype in "),
                    {patno}) +
            sqlInList(paymentKindCodes(kind), false, false, QString(), true) +
            SqlFragment(QStringLiteral(" order by bdate desc, sno desc")),
        adOpenStatic, adLockReadOnly, &c);
    return rs.eof() ? QString() : boundText(rs.value(0));
}

}  // namespace

QHash<QString, BoundBreach> boundBreachesOf(const QStringList& patnos, Connection& c)
{
    QHash<QString, BoundBreach> breaches;
    if (patnos.isEmpty())
        return breaches;
    // Each kind compared in turn: a list after IN would be made into a table at every run.
    const auto sumOf = [](int kind) {
        QStringList kinds;
        for (const QString& code : paymentKindCodes(kind))
            kinds.append(QStringLiteral("ptype = '%1'").arg(code));
        return QStringLiteral("sum(case when %1 then amt else 0 end)").arg(kinds.join(QStringLiteral(" or ")));
    };
    // What was collected is spent too by the previous adjustments of other registrations that
    // name its receipts.
    static const QString kSums =
        QStringLiteral("select patno, %1, %2, %3, (select sum(k.amt) from PAYMENT k where "
                       "k.ptype = 'BK' and (k.cancel is null or k.cancel <> 'Y') and k.patno <> "
                       "PAYMENT.patno and k.agnstrect in (select r.rectno from PAYMENT r where "
                       "r.patno = PAYMENT.patno and (r.cancel is null or r.cancel <> 'Y'))) "
                       "from PAYMENT where %4 and ")
            .arg(sumOf(payment_kind::Payments), sumOf(payment_kind::Refunds), sumOf(payment_kind::Credits), kLiveBound);
    QStringList credited;
    // A few plain columns: read through the kept statement as the driver gives them.
    KeptRows rs = c.runKept(SqlFragment(kSums) + sqlInList(patnos, false, true, QStringLiteral("patno")) +
                            SqlFragment(QStringLiteral(" group by patno")));
    while (rs.next()) {
        const QString patno = boundText(rs.value(0)).toUpper();
        const qint64 collected = amountInPaise(toNumber(rs.value(1))) - amountInPaise(toNumber(rs.value(2))) -
                                 amountInPaise(toNumber(rs.value(4)));
        if (collected < 0)
            breaches[patno].collectedShort = -collected;
        if (amountInPaise(toNumber(rs.value(3))) > 0)
            credited.append(boundText(rs.value(0)));
    }
    rs.finish();
    if (credited.isEmpty())
        return breaches;
    const SelectionMoney money(sqlInList(credited, false, true, QStringLiteral("patno")), true, balancePaymentBound(),
                               &c);
    for (const QString& patno : std::as_const(credited)) {
        const MoneyRoom room = moneyRoomOf(money.moneyNow(patno, QStringLiteral("PROV")));
        if (room.chargeable < 0)
            breaches[patno.toUpper()].creditedOver = -room.chargeable;
    }
    return breaches;
}

QString boundBreachRefusal(const QString& patno, const BoundBreach& breach, Connection& c)
{
    if (breach.collectedShort > 0)
        return QStringLiteral("Registration No. %1 would be left with less than nothing collected (%2): cancel "
                              "Refund No. %3 first")
            .arg(patno, QString::number(double(-breach.collectedShort) / 100, 'f', 2),
                 lastLiveOf(patno, payment_kind::Refunds, c));
    return QStringLiteral("Registration No. %1 would be credited more than its bill charges (%2 over): cancel "
                          "Credit Note No. %3 first")
        .arg(patno, QString::number(double(breach.creditedOver) / 100, 'f', 2),
             lastLiveOf(patno, payment_kind::Credits, c));
}

} // namespace vitalora
