/*
 * Cancels admissions, receipts, payments and refunds, pays refunds out and deletes receipts.
 * Cancelling keeps the rows and marks them, in most cases with their amounts set to 0;
 * deleteReceipt removes them. The helpers at the top only read or add to the caller's MoneyChange,
 * and the public method applies it and finishes its Operation. refundReceipt is the exception with
 * two changes: it applies the reversed lines first, because the amount it may pay out is worked
 * out from what they leave. Methods that void a registration's receipt hand back the voucher links
 * of the refunds cancelled along with it.
 */
#include "billing/money_door.h"

#include "billing/money_apply.h"

#include "billing/bill_totals.h"
#include "billing/cancellations.h"
#include "billing/money_bounds.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"

#include <algorithm>

namespace vitalora {

namespace {

// The null test is needed: in SQL a null cancel compared with 'Y' is not true, so rows whose
// cancel was not filled in would drop out.
const QString kLiveRow = QStringLiteral("(cancel is null or cancel <> 'Y')");

// The registrations whose PAYMENT rows carry the receipt number.
QStringList receiptRegistrations(const QString& rectno, Connection& c)
{
    // Blank numbers are left out because deleteReceipt cancels refunds for each registration
    // returned, and a blank one would point at refunds that belong to none.
    QStringList patnos;
    for (Recordset rs =
             openRecordset(SqlFragment(QStringLiteral("select distinct patno from PAYMENT where rectno = ?"), {rectno}),
                           adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext())
        if (const QString patno = nullToText(rs.value(0)).trimmed(); !patno.isEmpty())
            patnos.append(patno);
    return patnos;
}

// Throws rather than returning a text, so a caller simply goes on when the receipt has no live
// refund.
void refuseWhileRefunded(const QString& rectno)
{
    if (const QString refund = liveRefundOfReceipt(rectno); !refund.isEmpty())
        throw SaveRefused(refundedReceiptRefusal(rectno, refund));
}

// The update reaches all rows of the table with that receipt number, not a single row. The number
// is trimmed here, so callers may pass it as read.
RowChange byReceipt(const char* table, const QString& rectno, RecordBuffer values)
{
    return RowChange::update(QString::fromLatin1(table), {QStringLiteral("RECTNO")}, {rectno.trimmed()},
                             std::move(values));
}

// A registration voided with its receipt settles nothing: its live refunds that name no receipt
// (those of its cancelled visits, paid out of the voided receipt's money) are cancelled with it,
// amount 0 and the reason. Gives their voucher links.
QStringList cancelRefundsOfVoidedRegistration(const QString& patno, const QString& reason, MoneyChange& change,
                                              Connection& c)
{
    // Null, empty and a single space in agnstrect all count as naming no receipt; a refund that
    // names one is not picked. The refunds are read at once, but their cancellation is just added
    // to the change, so the caller still has to apply it.
    QStringList links;
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select rectno, linkno from PAYMENT where patno = ? and (agnstrect is null or "
                                        "agnstrect = '' or agnstrect = ' ') and ") +
                             kLiveRow + QStringLiteral(" and ptype in "),
                         {patno.trimmed()}) +
                 sqlInList(paymentKindCodes(payment_kind::Refunds), false, false, QString(), true),
             adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext()) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("cancel"), QStringLiteral("Y"));
        addUpdateField(row, QStringLiteral("amt"), Amount());
        addUpdateField(row, QStringLiteral("cancreason"), reason);
        addUpdateField(row, QStringLiteral("lastmod"), QDateTime::currentDateTime());
        change.add(byReceipt("PAYMENT", nullToText(rs.value(0)), row));
        // One link per row found, in the order read; blank ones and repeats are not filtered out.
        links.append(nullToText(rs.value(1)));
    }
    return links;
}

// The registration's bill cancelled with the receipt that paid it: status C, its amounts 0.
void cancelRegistrationBill(const QString& patno, const QString* reason, MoneyChange& change)
{
    // The row stays in BILLS with its figures at 0. A null reason leaves rmks out of the update,
    // so the stored remark is kept; cancelRefund uses that, while cancelReceipt passes its reason.
    RecordBuffer bill;
    addUpdateField(bill, QStringLiteral("status"), QStringLiteral("C"));
    addUpdateField(bill, QStringLiteral("amt"), Amount());
    addUpdateField(bill, QStringLiteral("totalamt"), Amount());
    addUpdateField(bill, QStringLiteral("dptcons"), Amount());
    addUpdateField(bill, QStringLiteral("consa"), Amount());
    if (reason)
        addUpdateField(bill, QStringLiteral("rmks"), *reason);
    change.add(RowChange::update(QStringLiteral("BILLS"), {QStringLiteral("PATNO")}, {patno.trimmed()}, bill));
}

} // namespace

// Gives the codes of the rooms whose open stay it ended, or an empty list when there was none.
// Bill, room stays and lines are written in one change.
QStringList MoneyDoor::cancelAdmission(const QString& patno, const QString& reason, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString key = patno.trimmed();
    // Read before the change sets amt to 0, so the figure survives in orgbillamt: a bill of 12500
    // ends with orgbillamt 12500 and amt 0.
    const Amount amount = Amount::of(
        lookupField(QStringLiteral("patno"), key, QStringLiteral("BILLS"), QStringLiteral("amt"), {}, {}, &c));
    MoneyChange change;
    RecordBuffer bill;
    addUpdateField(bill, QStringLiteral("cancreason"), reason);
    addUpdateField(bill, QStringLiteral("orgbillamt"), amount);
    addUpdateField(bill, QStringLiteral("amt"), Amount());
    addUpdateField(bill, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(bill, QStringLiteral("typ"), QStringLiteral("C"));
    change.add(RowChange::update(QStringLiteral("BILLS"), {QStringLiteral("PATNO")}, {key}, bill));

    // Its open room stays end now.
    QStringList rooms;
    const QString rowKey = QString::fromLatin1(kSurrogateKey);
    // An open stay is a line whose icode equals its power and whose adate is 'N'. Setting adate to
    // a space below takes the line out of this condition, so it is not found as open again.
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select icode, %1 from BILLTR where patno = ? and icode = power and adate = 'N'")
                             .arg(rowKey),
                         {key}),
             adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext()) {
        rooms.append(nullToText(rs.value(0)).trimmed());
        RecordBuffer closed;
        addUpdateField(closed, QStringLiteral("adate"), QStringLiteral(" "));
        addUpdateField(closed, QStringLiteral("todate"), serverDate());
        // By row key, so that this stay alone gets an end time; the update by PATNO further down
        // reaches it as well, but sets other columns, so neither undoes the other.
        change.add(RowChange::update(QStringLiteral("BILLTR"), {rowKey}, {rs.value(1)}, closed));
    }
    // One set of values for all lines of the registration: they stay stored, marked cancelled,
    // with quantity, rate and amounts at 0.
    RecordBuffer lines;
    addUpdateField(lines, QStringLiteral("amt"), Amount());
    addUpdateField(lines, QStringLiteral("qty"), 0);
    addUpdateField(lines, QStringLiteral("rate"), Amount());
    addUpdateField(lines, QStringLiteral("ramt"), 0);
    addUpdateField(lines, QStringLiteral("cancel"), QStringLiteral("Y"));
    change.add(RowChange::update(QStringLiteral("BILLTR"), {QStringLiteral("PATNO")}, {key}, lines));
    applyMoneyChange(change, c);
    op.finish();
    return rooms;
}

// Cancels the receipt's lines and its payment rows together. With a registration given, its bill
// and its live refunds that name no receipt are cancelled too; with a blank one they are left
// alone and the returned list is empty.
QStringList MoneyDoor::cancelReceipt(const QString& rectno, const QString& reason, const QString& registration,
                                     Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString receipt = rectno.trimmed();
    const QString patno = registration.trimmed();
    MoneyChange change;
    RecordBuffer lines;
    addUpdateField(lines, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(lines, QStringLiteral("amt"), Amount());
    addUpdateField(lines, QStringLiteral("rmks"), reason);
    // Matched by receipt number, so lines of the same registration under other receipts keep their
    // amounts.
    change.add(byReceipt("BILLTR", receipt, lines));
    RecordBuffer payment;
    addUpdateField(payment, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(payment, QStringLiteral("amt"), Amount());
    addUpdateField(payment, QStringLiteral("descr"), reason);
    addUpdateField(payment, QStringLiteral("cancreason"), reason);
    change.add(byReceipt("PAYMENT", receipt, payment));
    QStringList links;
    if (!patno.isEmpty()) {
        cancelRegistrationBill(patno, &reason, change);
        links = cancelRefundsOfVoidedRegistration(patno, reason, change, c);
    }
    applyMoneyChange(change, c);
    op.finish();
    return links;
}

// Marks the payment cancelled and stamps lastmod. Unlike cancelReceipt it leaves amt as stored and
// does not touch the BILLTR lines.
void MoneyDoor::cancelPayment(const QString& rectno, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(row, QStringLiteral("lastmod"), QDateTime::currentDateTime());
    MoneyChange change;
    change.add(byReceipt("PAYMENT", rectno, row));
    applyMoneyChange(change, op.connection());
    op.finish();
}

// Gives the amount paid out, which can be less than the receipt's. The order matters: date,
// receipt and earlier refund are checked before anything is written, then the lines are reversed,
// then the limit is read, then the refund is written. Both changes run inside one Operation,
// finished at the very end.
Amount MoneyDoor::refundReceipt(const QString& rectno, const QDateTime& date, const QString& number,
                                Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString receipt = rectno.trimmed();
    if (const QString refusal = entryDateRefusal(date, QStringLiteral("The refund date")); !refusal.isEmpty())
        throw SaveRefused(refusal);
    // Cancelled receipts and kinds other than payments are not found here. The recordset stays in
    // use to the end: the refund takes its patno, pcode and upper limit from this first row.
    Recordset paid =
        openRecordset(SqlFragment(QStringLiteral("select patno, pcode, amt from PAYMENT where rectno = ? and ") +
                                      kLiveRow + QStringLiteral(" and ptype in "),
                                  {receipt}) +
                          sqlInList(paymentKindCodes(payment_kind::Payments, 0), false, false, QString(), true),
                      adOpenStatic, adLockReadOnly, &c);
    if (paid.eof())
        throw SaveRefused(QStringLiteral("Receipt not found"));
    // Comes after the eof test, so an unknown number is reported as not found rather than checked
    // for refunds.
    refuseWhileRefunded(receipt);
    const QString patno = nullToText(paid.value(0)).trimmed();

    // The receipt's live lines once more, signed the other way, under the refund's number.
    // A cancelled visit's line is not reversed, but it still makes the receipt one with lines.
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select * from BILLTR where rectno = ? order by sno"), {receipt}),
                      adOpenStatic, adLockReadOnly, &c);
    // Taken before the loop, which runs rs to its end and would make the same test say there were
    // no lines.
    const bool withLines = !rs.eof();
    // These three read whatever row rs stands on when called, so they follow moveNext through the
    // loop.
    const auto text = [&rs](const char* column) { return nullToText(rs.value(QString::fromLatin1(column))); };
    const auto numberOf = [&rs](const char* column) { return toNumber(rs.value(QString::fromLatin1(column))); };
    const auto amountOf = [&rs](const char* column) { return Amount::of(rs.value(QString::fromLatin1(column))); };
    QList<RecordBuffer> reversal;
    const QDateTime now = QDateTime::currentDateTime();
    for (; !rs.eof(); rs.moveNext()) {
        if (text("status").trimmed() == u"C")
            continue;
        RecordBuffer line;
        const auto add = [&line](const char* column, const QVariant& value) {
            addUpdateField(line, QString::fromLatin1(column), value);
        };
        add("patno", text("patno"));
        add("sno", text("sno"));
        add("Icode", text("icode"));
        // Quantity and amount change sign and the rate does not: a line of 2 at 150, amount 300,
        // becomes -2 at 150, amount -300, and the pair adds up to 0.
        add("qty", -numberOf("qty"));
        add("fromdate", date);
        add("todate", date);
        add("bdate", date);
        add("rate", amountOf("rate"));
        add("amt", -amountOf("amt"));
        add("power", text("power"));
        add("visitno", numberOf("visitno"));
        add("CONS", text("cons"));
        add("PATNAME", text("patname"));
        add("username", app().currentUser);
        add("lastmod", now);
        add("consp", numberOf("consp"));
        add("CONSA", numberOf("consa"));
        add("descr", text("descr"));
        add("drcr", QStringLiteral("D"));
        // The reversal keeps the receipt's own number here and carries the refund's in BILLNO. An
        // update or removal by receipt number, as in cancelRefund or deleteReceipt, therefore
        // reaches both the original lines and their reversal.
        add("rectno", receipt);
        add("BILLNO", number);
        add("status", QStringLiteral(" "));
        reversal.append(line);
    }
    // Empty when the receipt has no lines or just lines of status C; then there is nothing to
    // apply. Otherwise this must be applied before moneyRoomOf is asked, or the charges would
    // still count against the money to give back.
    if (!reversal.isEmpty()) {
        MoneyChange lines;
        for (RecordBuffer& line : reversal)
            lines.add(RowChange::insert(QStringLiteral("BILLTR"), line));
        applyMoneyChange(lines, c);
    }

    // The money goes back out of what was collected. A receipt that takes its charges with it gives
    // back what their reversal leaves overpaid, no more than it took: a visit of it cancelled and
    // refunded before is not paid out twice.
    const MoneyRoom room = moneyRoomOf(patno);
    // A receipt without lines is limited by what was collected. With lines, take a receipt of 500
    // with a visit of 200 already refunded: refundable() is 30000 paise, so the smaller of 500 and
    // 300 is paid, 300.
    const qint64 limit = withLines ? room.refundable() : room.collected;
    const Amount refunded = std::min(Amount::of(paid.value(2)), Amount::fromPaise(limit));
    // The reversed lines have already been applied by now; the throw leaves before op.finish().
    if (refunded <= Amount())
        throw SaveRefused(QStringLiteral("The visits of this receipt were cancelled and refunded: nothing is left to "
                                         "refund"));
    PaymentRow refund;
    refund.patno = patno;
    refund.date = date;
    refund.billKind = QStringLiteral("O");
    refund.rectno = number.trimmed();
    refund.amt = refunded;
    refund.drcr = QStringLiteral("D");
    refund.ptype = QStringLiteral("RF");
    refund.pcode = nullToText(paid.value(1)).trimmed();
    refund.paymode = QStringLiteral("C");
    refund.againstReceipt = receipt;
    // The bill's stored amount follows its reversed lines, as every stored figure reads it.
    MoneyChange paidOut;
    paidOut.recountTotals = true;
    paidOut.registrations.append(patno);
    // The method returns an amount and has no value for a refusal, so a false from paymentChange
    // becomes an error, which also leaves before op.finish().
    if (!paymentChange(refund, true, c, paidOut))
        throw Error(err::StatementFailed, QStringLiteral("The accounts refused the refund ") + refund.rectno +
                                              QStringLiteral(": nothing was written."));
    applyMoneyChange(paidOut, c);
    op.finish();
    return refund.amt;
}

// Cancels the refund together with the receipt it was paid against and that receipt's lines. A
// registration, when given, has its bill and its remaining live refunds without a receipt
// cancelled too; when blank, the returned list is empty.
QStringList MoneyDoor::cancelRefund(const QString& refund, const QString& receipt, const QString& registration,
                                    const QString& reason, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString number = refund.trimmed();
    const QString paidBy = receipt.trimmed();
    const QString patno = registration.trimmed();
    MoneyChange change;
    // Adds the same cancellation for whichever number it is given; it serves both the refund and
    // the receipt, and writes nothing until the change is applied.
    const auto cancelPaymentRows = [&](const QString& rectno) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("cancel"), QStringLiteral("Y"));
        addUpdateField(row, QStringLiteral("username"), app().currentUser);
        addUpdateField(row, QStringLiteral("amt"), Amount());
        addUpdateField(row, QStringLiteral("cancreason"), reason);
        addUpdateField(row, QStringLiteral("lastmod"), QDateTime::currentDateTime());
        change.add(byReceipt("PAYMENT", rectno, row));
    };
    // The refund goes with the receipt it names; another live refund of the receipt keeps it.
    cancelPaymentRows(number);
    // Original and reversed lines share the receipt's number, so this one update sets both sides
    // to 0 and their sum stays 0.
    RecordBuffer lines;
    addUpdateField(lines, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(lines, QStringLiteral("amt"), Amount());
    change.add(byReceipt("BILLTR", paidBy, lines));
    cancelPaymentRows(paidBy);
    QStringList links;
    if (!patno.isEmpty()) {
        // No reason is passed, so the bill keeps its stored remark; the reason goes to the payment
        // rows.
        cancelRegistrationBill(patno, nullptr, change);
        links = cancelRefundsOfVoidedRegistration(patno, reason, change, c);
    }
    applyMoneyChange(change, c);
    op.finish();
    return links;
}

// Removes the rows instead of marking them. The reason is written to the refunds cancelled along
// the way, since the receipt itself leaves no row to hold it. Without lines no refund is looked
// for and the list comes back empty.
QStringList MoneyDoor::deleteReceipt(const QString& rectno, const QString& reason, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString receipt = rectno.trimmed();
    // Counted before the removal, while the lines are still stored.
    const bool withLines = countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                                     SqlFragment(QStringLiteral("rectno = ?"), {receipt}), &c) > 0;
    MoneyChange change;
    // The bill's stored amount follows the lines that go with the receipt.
    change.recountTotals = withLines;
    QStringList links;
    // A receipt that takes its registration's charges with it takes the refunds of its cancelled
    // visits too: they were paid out of it.
    if (withLines)
        for (const QString& patno : receiptRegistrations(receipt, c))
            links += cancelRefundsOfVoidedRegistration(patno, reason, change, c);
    // The registrations above are read from these same PAYMENT rows, so they have to be collected
    // before this removal is applied.
    change.add(RowChange::remove(QStringLiteral("PAYMENT"), {QStringLiteral("RECTNO")}, {receipt}));
    change.add(RowChange::remove(QStringLiteral("BILLTR"), {QStringLiteral("RECTNO")}, {receipt}));
    applyMoneyChange(change, c);
    op.finish();
    return links;
}

} // namespace vitalora
