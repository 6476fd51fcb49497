#include "billing/money_door.h"
#include "billing/money_door_checks.h"

#include "billing/money_bounds.h"
#include "billing/payment_kinds.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_values.h"
#include "data/error.h"
#include "data/money_writes.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"

namespace vitalora {

namespace money_door_checks {

QString lastLiveRow(const QString& patno, int kind)
{
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select rectno from PAYMENT where patno = ? and (cancel is null or cancel <> 'Y') "
                                   "and ptype in "),
                    {patno.trimmed()}) +
        sqlInList(paymentKindCodes(kind), false, false, QString(), true) +
        SqlFragment(QStringLiteral(" order by bdate desc, sno desc")));
    return rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
}

} // namespace money_door_checks

using money_door_checks::lastLiveRow;

// The operation's savepoint (or transaction), the write permit, and the step's own savepoint
// inside it, opened in one text on PostgreSQL: going back to the step's savepoint keeps the permit.
struct MoneyDoor::Operation::Held {
    explicit Held(Connection& c)
        : savepoint(c, Transaction::Opening::WithNext), permit(MoneyDoor::permitFor(c)), step(c)
    {
    }
    Transaction savepoint;
    std::unique_ptr<MoneyWritePermit> permit;
    Transaction step;
};

std::unique_ptr<MoneyWritePermit> MoneyDoor::permitFor(Connection& connection)
{
    return std::unique_ptr<MoneyWritePermit>(new MoneyWritePermit(connection));
}

MoneyDoor::Operation::Operation(Connection& connection)
    : connection_(connection), held_(std::make_unique<Held>(connection))
{
}

MoneyDoor::Operation::~Operation() = default;

void MoneyDoor::Operation::touch(const QString& patno)
{
    const QString p = patno.trimmed();
    if (!p.isEmpty() && !touched_.contains(p))
        touched_.append(p);
}

void MoneyDoor::Operation::finish()
{
    for (const QString& patno : std::as_const(touched_))
        if (const QString refusal = boundsRefusal(patno); !refusal.isEmpty())
            throw SaveRefused(refusal);
    // The permit closes with the savepoint's release (PostgreSQL: in its text), the step's savepoint
    // released with it.
    held_->step.leaveToOuter();
    held_->permit.reset();
    held_->savepoint.commit();
}

QString MoneyDoor::boundsRefusal(const QString& patno)
{
    // One statement for what was collected and credited; the bill's charge is worked out only
    // when a live credit note asks for it.
    const auto sumOf = [](int kind) {
        return QStringLiteral("sum(case when ptype in (%1) then amt else 0 end)").arg(paymentTypeList(kind).trimmed());
    };
    Recordset sums = openRecordset(
        SqlFragment(QStringLiteral("select %1, %2, %3 from PAYMENT where patno = ? and "
                                   "(cancel is null or cancel <> 'Y')")
                        .arg(sumOf(payment_kind::Payments), sumOf(payment_kind::Refunds), sumOf(payment_kind::Credits)),
                    {patno.trimmed()}));
    const qint64 collected = amountInPaise(toNumber(sums.value(0))) - amountInPaise(toNumber(sums.value(1)));
    if (collected < 0) {
        const QString refund = lastLiveRow(patno, payment_kind::Refunds);
        return QStringLiteral("Registration No. %1 would be left with less than nothing collected (%2): cancel "
                              "Refund No. %3 first")
            .arg(patno.trimmed(), QString::number(double(collected) / 100, 'f', 2), refund);
    }
    if (amountInPaise(toNumber(sums.value(2))) <= 0)
        return {};
    const MoneyRoom room = moneyRoomOf(patno);
    if (room.chargeable < 0) {
        const QString credit = lastLiveRow(patno, payment_kind::Credits);
        return QStringLiteral("Registration No. %1 would be credited more than its bill charges (%2 over): cancel "
                              "Credit Note No. %3 first")
            .arg(patno.trimmed(), QString::number(double(-room.chargeable) / 100, 'f', 2), credit);
    }
    return {};
}

} // namespace vitalora
