/*
 * Turns a registration's bill and payment rows into whole paise and tests refunds, credits and
 * receipt claims against what they may use up. One path serves a single document: the money is
 * read, reduced to a MoneyRoom, and a refusal text comes back, empty when the amount fits. The
 * other serves a whole change: boundBreachesOf measures registrations after it, then
 * refuseGrownBreaches measures them again once it is rolled back and throws for the first breach
 * that grew. Both paths share moneyRoomOf, so the credit bound is worked out alike. The two
 * readings of the second path must come from different states of the database, or no breach would
 * appear to have grown.
 */
#include "billing/money_bounds.h"

#include "billing/bill_amount.h"
#include "billing/payment_kinds.h"
#include "billing/payment_sums.h"
#include "billing/service_rules.h"
#include "data/amount.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"

#include <QSet>

#include <algorithm>

namespace vitalora {

// A caller that reads its own row needs this whole list, because the other overload takes the
// finalized mark from that row by name and hands the row on for the sums.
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
    // The number goes on as given, since the overload trims it again for its own condition.
    return registrationMoneyNow(patno, bill, finalized);
}

RegistrationMoney registrationMoneyNow(const QString& patno, Recordset& bill, bool* finalized)
{
    const QString number = patno.trimmed();
    // The flag is written even when no row was found, and is then false, so a caller need not set
    // it beforehand.
    if (finalized)
        *finalized = !bill.eof() && isFinalizedMark(bill.value(QStringLiteral("zfinalize")));
    const SelectionMoney money(bill, SqlFragment(QStringLiteral("patno = ?"), {number}), true);
    return money.moneyNow(number, QStringLiteral("PROV"));
}

// Chargeable turns negative when the live credits exceed the bill; the room is then 0, not a
// negative amount.
qint64 MoneyRoom::creditable() const
{
    return std::max<qint64>(0, chargeable);
}

// Both bounds must hold, so the smaller one decides: with 30000 paise collected and 12000
// overpaid, 12000 can be refunded. Collected may be negative, which also gives 0.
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
    // Each amount becomes whole paise before the subtraction, so no fraction of a double reaches
    // the comparisons: a net of 1000.00 less a credit of 250.00 gives 75000. The result keeps its
    // sign, which boundBreachesOf needs to see a breach.
    room.chargeable = amountInPaise(m.net) - amountInPaise(m.credit);
    room.collected = amountInPaise(m.paid) - amountInPaise(m.refund);
    // A negative balance means overpaid: -120.00 gives 12000, while a balance still owed gives 0.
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
    // Adding the replaced refund to room.overpaid would be wrong because that value was already
    // cut off at 0. With 200.00 owed and a stored refund of 500.00, this gives 50000 - 20000 =
    // 30000 paise, not 50000.
    room.overpaid = std::max<qint64>(0, amountInPaise(replaced) - amountInPaise(m.balance));
    // Tested before the amount, so that with no room at all the clerk reads that nothing is
    // refundable, whatever amount was entered.
    if (room.refundable() <= 0)
        return QStringLiteral("Sorry no amount to be refunded");
    if (amountInPaise(amount) > room.refundable())
        return QStringLiteral("Sorry amount refund cannot be greater than amount to be refunded");
    return {};
}

QString creditNoteBoundRefusal(const QString& patno, double amount, double replaced)
{
    MoneyRoom room = moneyRoomOf(patno);
    // The stored note already lowers chargeable, so it is given back first. The sum starts from
    // the signed value: -3000 paise with a replaced note of 50.00 leaves 2000 to credit, so 20.00
    // passes and 20.01 is refused.
    room.chargeable += amountInPaise(replaced);
    if (amountInPaise(amount) > room.creditable())
        return QStringLiteral("The credit note cannot be greater than what the bill still charges (") +
               QString::number(double(room.creditable()) / 100, 'f', 2) + QStringLiteral(")");
    return {};
}

namespace {

// In SQL a null cancel makes the <> test unknown, so without the null test such rows would drop
// out as if cancelled. The column has no table prefix, so this fits only queries on one table; the
// join in holdersOf writes the test out for each alias.
const QString kLiveBound = QStringLiteral("(cancel is null or cancel <> 'Y')");

QString boundText(const QVariant& value)
{
    // Trimming lets stored numbers and kinds match the keys and codes they are compared with, even
    // when the column pads them.
    return nullToText(value).trimmed();
}

QString amountText(qint64 paise)
{
    // For example, 12345 gives "123.45"; a negative amount keeps its minus sign.
    return QString::number(double(paise) / 100, 'f', 2);
}

// The kinds as a test of a column, the codes compared one by one (a list after IN would be made
// into a table at every run).
QString kindTest(const QString& column, const QStringList& codes)
{
    // Column ptype with codes A and B gives (ptype = 'A' or ptype = 'B'). The brackets keep the or
    // apart from conditions joined around it. An empty list would give (), which is no condition,
    // so at least one code is needed.
    QStringList tests;
    for (const QString& code : codes)
        tests.append(QStringLiteral("%1 = '%2'").arg(column, code));
    return QStringLiteral("(") + tests.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

// Money collected and the credits of each registration with live payment rows, in paise: its live
// payments less its live refunds and less what other registrations' refunds and adjustments took of
// its receipts; keyed by the registration in capitals, with its number as stored.
struct Collected {
    QString patno;
    qint64 collected = 0;
    qint64 credits = 0;
};

// The registrations fragment is put straight after an "and", so it must be one complete condition,
// bracketed if it contains an or. Registrations without live payment rows have no entry in the
// result.
QHash<QString, Collected> collectedOf(const SqlFragment& registrations, Connection& c)
{
    const auto sumOf = [](int kind) {
        return QStringLiteral("sum(case when %1 then amt else 0 end)")
            .arg(kindTest(QStringLiteral("ptype"), paymentKindCodes(kind)));
    };
    // Built once, at the first call; only the registrations condition changes between calls. The
    // sums come back as columns 1 payments, 2 refunds, 3 credits and 4 claims by others, the order
    // the loop below relies on.
    static const QString kSums = QStringLiteral("select patno, %1, %2, %3, sum(%4) from PAYMENT where %5 and ")
                                     .arg(sumOf(payment_kind::Payments), sumOf(payment_kind::Refunds),
                                          sumOf(payment_kind::Credits), claimedElsewhereSql(QStringLiteral("PAYMENT"), true),
                                          kLiveBound);
    QHash<QString, Collected> sums;
    // A few plain columns: read through the kept statement as the driver gives them.
    KeptRows rs = c.runKept(SqlFragment(kSums) + registrations + SqlFragment(QStringLiteral(" group by patno")));
    while (rs.next()) {
        Collected& s = sums[boundText(rs.value(0)).toUpper()];
        s.patno = boundText(rs.value(0));
        // Payments of 1000.00, refunds of 200.00 and 300.00 claimed elsewhere give 50000 paise. A
        // negative result is kept, as it is the breach itself.
        s.collected = (Amount::of(rs.value(1)) - Amount::of(rs.value(2)) - Amount::of(rs.value(4))).paise();
        s.credits = Amount::of(rs.value(3)).paise();
    }
    rs.finish();
    return sums;
}

// A live document that holds a registration's money: its number, kind and amount in paise.
struct Holder {
    QString rectno;
    QString kind;
    qint64 amount = 0;
};

// The documents that hold the registration's money collected (its live refunds, and other
// registrations' live refunds and adjustments naming its live receipts) or its credits (its live
// credit notes and adjustments), the latest first.
QList<Holder> holdersOf(const QString& patno, bool credits, Connection& c)
{
    // The second half of the union takes only claims from other registrations (k.patno <>
    // r.patno), so a registration's own refund is not listed twice. Ordering goes by column
    // position, which works for the union too: date first, then number to settle equal dates.
    // boundBreachRefusal depends on this latest-first order.
    const SqlFragment sql =
        credits
            ? SqlFragment(QStringLiteral("select rectno, ptype, amt, bdate from PAYMENT where patno = ? and ") +
                              kLiveBound + QStringLiteral(" and ") +
                              kindTest(QStringLiteral("ptype"), paymentKindCodes(payment_kind::Credits)) +
                              QStringLiteral(" order by 4 desc, 1 desc"),
                          {patno})
            : SqlFragment(QStringLiteral("select rectno, ptype, amt, bdate from PAYMENT where patno = ? and ") +
                              kLiveBound + QStringLiteral(" and ") +
                              kindTest(QStringLiteral("ptype"), paymentKindCodes(payment_kind::Refunds)) +
                              QStringLiteral(" union all select k.rectno, k.ptype, k.amt, k.bdate from PAYMENT k, "
                                             "PAYMENT r where r.rectno = k.agnstrect and r.patno = ? and "
                                             "(r.cancel is null or r.cancel <> 'Y') and ") +
                              kindTest(QStringLiteral("r.ptype"), paymentKindCodes(payment_kind::Payments)) +
                              QStringLiteral(" and k.patno <> r.patno and (k.cancel is null or k.cancel <> 'Y') and ") +
                              kindTest(QStringLiteral("k.ptype"), receiptClaimKinds()) +
                              QStringLiteral(" order by 4 desc, 1 desc"),
                          {patno, patno});
    QList<Holder> holders;
    for (Recordset rs = openRecordset(sql, adOpenStatic, adLockReadOnly, &c); !rs.eof(); rs.moveNext())
        holders.append({boundText(rs.value(0)), boundText(rs.value(1)).toUpper(), Amount::of(rs.value(2)).paise()});
    return holders;
}

// How a refusal names a document of the kind.
QString documentCalled(const QString& kind)
{
    // The kind must already be in capitals, as holdersOf delivers it. Whatever is neither a refund
    // nor BK is called a credit note.
    if (paymentKindCodes(payment_kind::Refunds).contains(kind))
        return QStringLiteral("Refund");
    if (kind == u"BK")
        return QStringLiteral("Payment Adjustment");
    return QStringLiteral("Credit Note");
}

}  // namespace

QHash<QString, BoundBreach> boundBreachesOf(const QStringList& patnos, const QStringList& claimedReceipts,
                                            Connection& c)
{
    QHash<QString, BoundBreach> breaches;
    // With both lists empty the condition below would be an empty pair of brackets, so nothing is
    // queried.
    if (patnos.isEmpty() && claimedReceipts.isEmpty())
        return breaches;
    // The registrations, and those whose receipts the change's claims name.
    SqlFragment which(QStringLiteral("("));
    if (!patnos.isEmpty())
        which += sqlInList(patnos, false, true, QStringLiteral("patno"));
    if (!claimedReceipts.isEmpty())
        which += SqlFragment(patnos.isEmpty() ? QStringLiteral(" patno in (select r.patno from PAYMENT r where")
                                              : QStringLiteral(" or patno in (select r.patno from PAYMENT r where")) +
                 sqlInList(claimedReceipts, false, true, QStringLiteral("r.rectno")) + QStringLiteral(")");
    // The closing bracket keeps the or between the two lists inside one condition; otherwise it
    // would escape the live test that collectedOf puts before it.
    which += QStringLiteral(")");
    QStringList credited;
    for (const Collected& s : collectedOf(which, c)) {
        if (s.collected < 0) {
            BoundBreach& b = breaches[s.patno.toUpper()];
            b.patno = s.patno;
            b.collectedShort = -s.collected;
        }
        // Without a live credit there is nothing that could be over-credited, so the bill is read
        // only for these.
        if (s.credits > 0)
            credited.append(s.patno);
    }
    if (credited.isEmpty())
        return breaches;
    const SelectionMoney money(sqlInList(credited, false, true, QStringLiteral("patno")), true, balancePaymentBound(),
                               &c);
    for (const QString& patno : std::as_const(credited)) {
        const MoneyRoom room = moneyRoomOf(money.moneyNow(patno, QStringLiteral("PROV")));
        if (room.chargeable < 0) {
            // The entry may already exist from the loop above, so one registration can carry both
            // breaches at once.
            BoundBreach& b = breaches[patno.toUpper()];
            b.patno = patno;
            b.creditedOver = -room.chargeable;
        }
    }
    return breaches;
}

QString boundBreachRefusal(const BoundBreach& after, const QStringList& refused, Connection& c)
{
    // When both bounds are broken, the shortage of collected money is the one reported.
    const bool credits = after.collectedShort <= 0;
    const qint64 breach = credits ? after.creditedOver : after.collectedShort;
    QSet<QString> refusedNumbers;
    for (const QString& number : refused)
        refusedNumbers.insert(number.trimmed().toUpper());
    // The holder whose cancellation lets the save pass: the latest that covers the breach, else the
    // largest. What the refused documents hold as they stood is room they may use.
    const Holder* named = nullptr;
    qint64 refusedHold = 0;
    // The list has to outlive the loop, because named points into it.
    const QList<Holder> holders = holdersOf(after.patno, credits, c);
    for (const Holder& h : holders) {
        // A refused document still stands in the state read here, but cancelling it would not help
        // the clerk; its amount is kept for the closing messages instead.
        if (refusedNumbers.contains(h.rectno.toUpper())) {
            refusedHold += h.amount;
            continue;
        }
        // With a breach of 500 and holders of 300, 800 and 600, the 300 is taken first, then the
        // 800 replaces it because it covers the breach, and the 600 changes nothing. With only 300
        // and 400, the 400 is named.
        if (h.amount >= breach) {
            if (!named || named->amount < breach)
                named = &h;
        } else if (!named || (named->amount < breach && h.amount > named->amount)) {
            named = &h;
        }
    }
    if (named)
        return credits ? QStringLiteral("Registration No. %1 would be credited more than its bill charges (%2 over): "
                                        "cancel %3 No. %4 first")
                             .arg(after.patno, amountText(breach), documentCalled(named->kind), named->rectno)
                       : QStringLiteral("Registration No. %1 would be left with less than nothing collected (%2): "
                                        "cancel %3 No. %4 first")
                             .arg(after.patno, amountText(-breach), documentCalled(named->kind), named->rectno);
    if (credits) {
        const MoneyRoom room = moneyRoomOf(
            SelectionMoney(SqlFragment(QStringLiteral("patno = ?"), {after.patno}), true, balancePaymentBound(), &c)
                .moneyNow(after.patno, QStringLiteral("PROV")));
        // With 200.00 still chargeable and a refused note that held 50.00, the text offers 250.00.
        const QString can = amountText(std::max<qint64>(0, room.chargeable + refusedHold));
        return QStringLiteral("Registration No. %1 still charges %2: at most %2 can be credited").arg(after.patno, can);
    }
    // A registration without live payment rows is missing from the hash, and value() then gives a
    // default entry with 0 collected.
    const qint64 collected =
        collectedOf(SqlFragment(QStringLiteral("patno = ?"), {after.patno}), c).value(after.patno.toUpper()).collected;
    const QString can = amountText(std::max<qint64>(0, collected + refusedHold));
    return QStringLiteral("Registration No. %1 has %2 collected: at most %2 can be given back").arg(after.patno, can);
}

void refuseGrownBreaches(const QHash<QString, BoundBreach>& after, const QStringList& touched,
                         const QStringList& refused, Connection& c)
{
    // Touched numbers may repeat or differ in case; each breached registration is taken once, at
    // its first place.
    QStringList breached;
    for (const QString& patno : touched)
        if (const auto it = after.constFind(patno.trimmed().toUpper());
            it != after.constEnd() && !breached.contains(it->patno, Qt::CaseInsensitive))
            breached.append(it->patno);
    QStringList others;
    for (const BoundBreach& b : after)
        if (!breached.contains(b.patno, Qt::CaseInsensitive))
            others.append(b.patno);
    // A QHash has no fixed order, so sorting makes the same change name the same registration each
    // time.
    std::sort(others.begin(), others.end());
    breached += others;
    // The receipts list stays empty because the registrations behind the claims are already among
    // the breached ones.
    const QHash<QString, BoundBreach> before = boundBreachesOf(breached, {}, c);
    for (const QString& patno : std::as_const(breached)) {
        const BoundBreach& is = *after.constFind(patno.toUpper());
        // A registration that kept its bounds before has no entry, so it counts as 0 on both and
        // any breach now is growth.
        const BoundBreach was = before.value(patno.toUpper());
        // A part that grew keeps its full size, not the difference: 100 before and 300 after gives
        // 300. One that shrank or stayed equal becomes 0, so an old breach does not block a change
        // that leaves it no worse.
        const BoundBreach grown{is.patno, is.collectedShort > was.collectedShort ? is.collectedShort : 0,
                                is.creditedOver > was.creditedOver ? is.creditedOver : 0};
        if (grown.collectedShort > 0 || grown.creditedOver > 0)
            throw SaveRefused(boundBreachRefusal(grown, refused, c));
    }
}

} // namespace vitalora
