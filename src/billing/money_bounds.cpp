#include "billing/money_bounds.h"

#include "billing/bill_amount.h"
#include "billing/service_rules.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"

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

} // namespace vitalora
