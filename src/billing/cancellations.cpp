/*
 * Cancels an IPD registration, and works out what a receipt can still give back and the messages
 * that refuse a change to it. A cancellation runs in one Transaction: the checks read first, the
 * bill lines are copied while they still hold their amounts, then MoneyDoor cancels the admission
 * and returns the rooms to free. The receipt functions read PAYMENT or build a message, and write
 * nothing. A payment row counts as live unless its cancel mark is Y, so a null mark is live. A
 * refusal is passed on as text, where empty means none.
 */
#include "billing/cancellations.h"

#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "billing/voucher_posting.h"
#include "data/amount.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <algorithm>
#include <cmath>

namespace vitalora {

namespace {

// In characters, measured after trimming, so surrounding blanks do not use up the limit.
constexpr int kReasonWidth = 250;

SqlFragment byPatno(const QString& patno)
{
    // The number travels as a bound value, so more conditions can be appended without quoting it.
    return SqlFragment(QStringLiteral("patno = ?"), {patno});
}

// The refusal of the checks before a cancellation; empty when it may go on.
QString cancellationRefusal(const QString& patno)
{
    // The first check that fails gives the message, so their order decides what the user is told.
    Recordset bill =
        openRecordset(SqlFragment(QStringLiteral("select locked, discharge, typ from BILLS where patno = ?"), {patno}));
    if (bill.eof())
        return QStringLiteral("No Details found for selected IPD No.");
    // The column's own text is put into the message; blanks alone count as not locked.
    const QString locked = nullToText(bill.value(QStringLiteral("locked")));
    if (!locked.trimmed().isEmpty())
        return QStringLiteral("This IPD is Currently edited by ") + locked;
    if (nullToText(bill.value(QStringLiteral("discharge"))).trimmed().toUpper() == u"Y")
        return QStringLiteral("This IPD is already discharged so cannot cancel");
    // A cancelled bill carries typ C, so a second cancellation of the same registration stops
    // here.
    if (nullToText(bill.value(QStringLiteral("typ"))).trimmed().toUpper() != u"I")
        return QStringLiteral("This IPD is not valid for Cancellation");

    // A service line has both labno and power blank. Room lines carry their room code in power, so
    // an open stay does not block the cancellation.
    const SqlFragment serviceLine = byPatno(patno) + QStringLiteral(" and ") +
                                    sqlTrimLength(SqlFragment(QStringLiteral("labno"))) + QStringLiteral(" = 0 and ") +
                                    sqlTrimLength(SqlFragment(QStringLiteral("power"))) + QStringLiteral(" = 0");
    if (countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), serviceLine) > 0)
        return QStringLiteral("There are services booked under this IPD. Please first remove all the services from "
                              "IPD before proceeding");

    // Money taken must have gone back: the live payments less the live refunds come to nothing
    // (in paise), and no live credit note or adjustment stands, whose amount was never returned.
    // Every live row counts, whatever its date.
    const QStringList paymentCodes = paymentKindCodes(payment_kind::Payments);
    const QStringList refundCodes = paymentKindCodes(payment_kind::Refunds);
    const QStringList creditCodes = paymentKindCodes(payment_kind::Credits);
    // Payments of 5000 and 1000 with a refund of 6000 give 0 and pass; a refund of 5999.99 leaves
    // 0.01 and is refused. One live credit refuses even when the net is 0.
    double net = 0;
    bool credited = false;
    Recordset payments = openRecordset(SqlFragment(
        QStringLiteral("select ptype, amt from PAYMENT where patno = ? and (cancel is null or cancel <> 'Y')"),
        {patno}));
    for (; !payments.eof(); payments.moveNext()) {
        const QString kind = nullToText(payments.value(QStringLiteral("ptype"))).trimmed().toUpper();
        const double amount = toNumber(payments.value(QStringLiteral("amt")));
        // A kind found in none of the three lists changes nothing.
        if (paymentCodes.contains(kind))
            net += amount;
        else if (refundCodes.contains(kind))
            net -= amount;
        else if (creditCodes.contains(kind))
            credited = true;
    }
    // Adding doubles leaves traces (0.1 + 0.2 - 0.3 is not exactly 0), so the sum is rounded to
    // paise before it is compared with 0.
    if (roundHalfEven(net, 2) != 0 || credited)
        return QStringLiteral("Some Payments/Credit notes/Refunds are booked against this IPD No. Please cancel those "
                              "before proceeding.");
    return {};
}

// Every column of a bill line that cancelbilltr keeps, read as its type reads a null: a text as
// empty, a number as 0, a date as the zero date.
void copyLinesToCancelled(const QString& patno)
{
    // The target table's definition drives the copy, so a column added to both tables is carried
    // over without a change here.
    const TableDef* cancelled = dbConnection().findTable(QStringLiteral("cancelbilltr"));
    if (!cancelled)
        throw Error(err::InvalidProcedureCall, QStringLiteral("No table cancelbilltr"));
    Recordset lines = openRecordset(SqlFragment(QStringLiteral("select * from BILLTR where patno = ?"), {patno}));
    for (; !lines.eof(); lines.moveNext()) {
        RecordBuffer copy;
        for (const ColumnDef& column : cancelled->columns) {
            // A surrogate column is left out of the insert, as is a column that BILLTR does not
            // have.
            if (column.surrogate || lines.fieldIndex(column.name) < 0)
                continue;
            const QVariant value = lines.value(column.name);
            addUpdateField(copy, column.name,
                           column.type == ColType::DateTime ? QVariant(toDateValue(value))
                           : column.isNumber()              ? QVariant(toNumber(value))
                                                            : QVariant(nullToText(value)));
        }
        updatedatatable(QStringLiteral("cancelbilltr"), QStringLiteral("I"), copy);
    }
}

// The rooms whose stays ended become vacant unless someone else stays in them.
void vacateRooms(const QStringList& rooms, const QString& patno)
{
    // Without a room there is nothing to free, and the in-list would have no values.
    if (rooms.isEmpty())
        return;
    // An open stay is a line whose icode and power both hold the room code and whose adate is N.
    // If IP1 and IP2 both stay in room 101, cancelling IP1 leaves its status alone. The cancelled
    // registration's own lines are left out of the test.
    executeQuery(
        SqlFragment(QStringLiteral("update ROOMMAST set status = 'V' where code in ")) +
        sqlInList(rooms, false, false, QString(), true) +
        SqlFragment(QStringLiteral(" and not exists (select 1 from BILLTR where BILLTR.icode = ROOMMAST.code "
                                   "and BILLTR.power = BILLTR.icode and BILLTR.adate = 'N' and BILLTR.patno <> ?)"),
                    {patno}));
}

} // namespace

// Each way to false has already shown its message, so the caller need not tell the user again. The
// reason comes back trimmed and limited even when nothing was cancelled.
bool cancelIpdRegistration(const QString& patno, QString& reason)
{
    const QString key = patno.trimmed();
    reason = reason.trimmed();
    if (reason.size() > kReasonWidth)
        reason = padLeft(reason, kReasonWidth);
    // The checks run inside the transaction of the writes, so that a bill opened or a payment
    // booked in between cannot slip past them.
    QString refusal;
    try {
        Transaction cancellation;
        refusal = cancellationRefusal(key);
        if (refusal.isEmpty()) {
            // The copy has to come before cancelAdmission, which zeroes the lines; afterwards
            // cancelbilltr would receive the zeros.
            copyLinesToCancelled(key);
            // The argument is evaluated first, so the stays are closed before the rooms are
            // updated.
            vacateRooms(MoneyDoor::cancelAdmission(key, reason), key);
            cancellation.commit();
        }
    } catch (const Error& e) {
        // A refusal or a full disk is told in its own words; another error gets its number in
        // front. The Transaction has ended by now, so it is not held open while the message waits.
        msgBox(isRefusal(e) || !diskFullLine(e).isEmpty() ? e.description()
                                                          : QString::number(e.number()) + QLatin1Char(' ') + e.description());
        return false;
    }
    // The refusal is shown outside the try block for the same reason: the uncommitted Transaction
    // has already gone out of scope.
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        return false;
    }
    return true;
}

// When several live claims name the receipt, the ordering makes the lowest rectno the one
// reported.
QString liveRefundOfReceipt(const QString& rectno)
{
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select rectno from PAYMENT where agnstrect = ? and ptype in "),
                                  {rectno.trimmed()}) +
                      sqlInList(receiptClaimKinds(), false, false, QString(), true) +
                      SqlFragment(QStringLiteral(" and (cancel is null or cancel <> 'Y') order by rectno")));
    return rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
}

// Only BK is worded as an adjustment; any other kind, an empty one included, is worded as a
// refund.
QString claimedReceiptRefusal(const QString& rectno, const QString& claim, const QString& kind)
{
    if (kind.trimmed().toUpper() == u"BK")
        return QStringLiteral("Receipt No. ") + rectno.trimmed() +
               QStringLiteral(" has been adjusted by Voucher No. ") + claim.trimmed() +
               QStringLiteral(": cancel that adjustment first");
    return QStringLiteral("Receipt No. ") + rectno.trimmed() + QStringLiteral(" has been refunded by Refund No. ") +
           claim.trimmed() + QStringLiteral(": cancel that refund first");
}

// For callers that know only the claim's number: its kind is read from PAYMENT to choose the
// wording.
QString refundedReceiptRefusal(const QString& rectno, const QString& refund)
{
    return claimedReceiptRefusal(rectno, refund,
                                 lookupField(QStringLiteral("rectno"), refund.trimmed(), QStringLiteral("PAYMENT"),
                                             QStringLiteral("ptype")));
}

qint64 receiptRemainder(const QString& rectno, const QString& except)
{
    const QString number = rectno.trimmed();
    // Leaves the excepted claim out of one subquery, named by its alias; without an exception it
    // adds no condition.
    const auto other = [&](const char* table) {
        return except.trimmed().isEmpty()
                   ? SqlFragment()
                   : SqlFragment(QString::fromLatin1(table) + QStringLiteral(".rectno <> ? and "), {except.trimmed()});
    };
    const auto live = [](const char* table) {
        const QString t = QString::fromLatin1(table);
        return QStringLiteral("(") + t + QStringLiteral(".cancel is null or ") + t + QStringLiteral(".cancel <> 'Y')");
    };
    const auto kinds = [](const QStringList& codes) { return sqlInList(codes, false, false, QString(), true); };
    const QStringList payments = paymentKindCodes(payment_kind::Payments);
    // The receipt's amount and its live claims; its registration's money collected (live payments
    // less live refunds) and what other registrations' live claims took of its live receipts.
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select r.amt, (select sum(l.amt) from PAYMENT l where l.agnstrect = r.rectno and ")) +
        other("l") + live("l") + QStringLiteral(" and l.ptype in ") + kinds(receiptClaimKinds()) +
        QStringLiteral("), (select sum(case when p.ptype in ") + kinds(payments) +
        QStringLiteral(" then p.amt when p.ptype in ") + kinds(paymentKindCodes(payment_kind::Refunds)) +
        QStringLiteral(" then -p.amt else 0 end) from PAYMENT p where p.patno = r.patno and ") + other("p") +
        live("p") + QStringLiteral("), (select sum(k.amt) from PAYMENT k, PAYMENT q where q.patno = r.patno and ") +
        live("q") + QStringLiteral(" and q.ptype in ") + kinds(payments) +
        QStringLiteral(" and k.agnstrect = q.rectno and k.patno <> q.patno and ") + other("k") + live("k") +
        QStringLiteral(" and k.ptype in ") + kinds(receiptClaimKinds()) +
        SqlFragment(QStringLiteral(") from PAYMENT r where r.rectno = ? and ") + live("r") + QStringLiteral(" and r.ptype in "),
                    {number}) +
        kinds(payments));
    // No row means that the number is unknown, cancelled or not a payment kind.
    if (rs.eof() || rs.value(0).isNull())
        return 0;
    // Receipt 1000 with a claim of 300 leaves 70000 paise. Its registration collected 900 net and
    // other registrations' claims took 400, which leaves 50000. The result is the lesser, 50000.
    const qint64 ownRoom = (Amount::of(rs.value(0)) - Amount::of(rs.value(1))).paise();
    const qint64 collected = (Amount::of(rs.value(2)) - Amount::of(rs.value(3))).paise();
    // Claims above the money available give 0, never a negative remainder.
    return std::max<qint64>(0, std::min(ownRoom, collected));
}

// Both figures come in paise and are shown with two decimals: 100000 and 120050 read 1000.00 and
// 1200.50.
QString overspentRefusal(const QString& rectno, qint64 amount, qint64 claimed)
{
    return QStringLiteral("Receipt No. %1 can give back at most %2: its refunds and adjustments would come to %3")
        .arg(rectno.trimmed(), QString::number(double(amount) / 100, 'f', 2),
             QString::number(double(claimed) / 100, 'f', 2));
}

// Builds the text only; the caller raises it, as the claim check in money_apply does after its
// writes.
QString ownReceiptAdjustmentRefusal(const QString& rectno)
{
    return QStringLiteral("Receipt No. %1 is a payment of this registration already: an adjustment takes the money "
                          "of another registration's receipt. Nothing was saved.")
        .arg(rectno.trimmed());
}

// When cancelPayment throws, the commit is not reached and the error passes on to the caller.
void cancelPaymentRow(const QString& rectno)
{
    Transaction cancellation;
    MoneyDoor::cancelPayment(rectno);
    cancellation.commit();
}

} // namespace vitalora
