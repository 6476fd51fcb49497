#include "billing/money_door.h"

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
#include "data/sql_dialect_helpers.h"

#include <algorithm>

namespace vitalora {

namespace {

const QString kLiveRow = QStringLiteral("(cancel is null or cancel <> 'Y')");

// The earliest real entry date of the rows the union picks (each part selecting one bdate column)
// must lie in an open day: one read whatever the number of rows, the close table held until the
// caller commits.
void checkEarliestDay(const SqlFragment& dates, Connection& c)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select min(bdate) from (")) + dates +
                                     SqlFragment(QStringLiteral(") stored where bdate > ?"), {lastPlaceholderDate()}),
                                 adOpenStatic, adLockReadOnly, &c);
    if (rs.eof())
        return;
    if (const QDateTime earliest = toDateValue(rs.value(0), QDateTime()); earliest.isValid())
        checkStoredDate(earliest, c);
}

// The payment rows of a receipt and its bill lines: both are cancelled or removed with it.
SqlFragment receiptDates(const QString& rectno)
{
    return SqlFragment(QStringLiteral("select bdate from PAYMENT where rectno = ? union all "
                                      "select bdate from BILLTR where rectno = ?"),
                       {rectno, rectno});
}

// The registrations whose PAYMENT rows carry the receipt number.
QStringList receiptRegistrations(const QString& rectno, Connection& c)
{
    QStringList patnos;
    for (Recordset rs =
             openRecordset(SqlFragment(QStringLiteral("select distinct patno from PAYMENT where rectno = ?"), {rectno}),
                           adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext())
        if (const QString patno = nullToText(rs.value(0)).trimmed(); !patno.isEmpty())
            patnos.append(patno);
    return patnos;
}

void refuseWhileRefunded(const QString& rectno)
{
    if (const QString refund = liveRefundOfReceipt(rectno); !refund.isEmpty())
        throw SaveRefused(refundedReceiptRefusal(rectno, refund));
}

// A registration voided with its receipt settles nothing: its live refunds that name no receipt
// (those of its cancelled visits, paid out of the voided receipt's money) are cancelled with it,
// amount 0 and the reason, each one's day open. Gives their voucher links.
QStringList cancelRefundsOfVoidedRegistration(const QString& patno, const QString& reason, Connection& c)
{
    const SqlFragment refunds =
        SqlFragment(QStringLiteral("patno = ? and (agnstrect is null or agnstrect = '' or agnstrect = ' ') and ") +
                        kLiveRow + QStringLiteral(" and ptype in "),
                    {patno.trimmed()}) +
        sqlInList(paymentKindCodes(payment_kind::Refunds), false, false, QString(), true);
    QStringList links;
    QDateTime earliest;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select bdate, linkno from PAYMENT where ")) + refunds,
                                      adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext()) {
        const QDateTime date = toDateValue(rs.value(0), QDateTime());
        if (!isPlaceholderDate(date) && (!earliest.isValid() || date < earliest))
            earliest = date;
        links.append(nullToText(rs.value(1)));
    }
    if (links.isEmpty())
        return {};
    if (earliest.isValid())
        checkStoredDate(earliest, c);
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(row, QStringLiteral("amt"), 0);
    addUpdateField(row, QStringLiteral("cancreason"), reason);
    addUpdateField(row, QStringLiteral("lastmod"), QDateTime::currentDateTime());
    updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), row, refunds, &c);
    return links;
}

// The registration's bill cancelled with the receipt that paid it: status C, its amounts 0.
void cancelRegistrationBill(const QString& patno, const QString* reason, Connection& c)
{
    RecordBuffer bill;
    addUpdateField(bill, QStringLiteral("status"), QStringLiteral("C"));
    for (const char* column : {"amt", "totalamt", "dptcons", "consa"})
        addUpdateField(bill, QString::fromLatin1(column), 0);
    if (reason)
        addUpdateField(bill, QStringLiteral("rmks"), *reason);
    updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), bill,
                    SqlFragment(QStringLiteral("patno = ?"), {patno}), &c);
}

} // namespace

QStringList MoneyDoor::cancelAdmission(const QString& patno, const QString& reason, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString key = patno.trimmed();
    const SqlFragment byPatno(QStringLiteral("patno = ?"), {key});
    checkEarliestDay(SqlFragment(QStringLiteral("select bdate from BILLS where patno = ? union all "
                                                "select bdate from BILLTR where patno = ?"),
                                 {key, key}),
                     c);

    const double amount =
        toNumber(lookupField(QStringLiteral("patno"), key, QStringLiteral("BILLS"), QStringLiteral("amt"), {}, {}, &c));
    RecordBuffer bill;
    addUpdateField(bill, QStringLiteral("cancreason"), reason);
    addUpdateField(bill, QStringLiteral("orgbillamt"),
                   checkedAmount(amount, QStringLiteral("The bill's amount"), true));
    addUpdateField(bill, QStringLiteral("amt"), 0);
    addUpdateField(bill, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(bill, QStringLiteral("typ"), QStringLiteral("C"));
    updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), bill, byPatno, &c);

    // Its open room stays end now.
    const SqlFragment openStays = byPatno + QStringLiteral(" and icode = power and adate = 'N'");
    QStringList rooms;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select icode from BILLTR where ")) + openStays,
                                      adOpenStatic, adLockReadOnly, &c);
         !rs.eof(); rs.moveNext())
        rooms.append(nullToText(rs.value(0)).trimmed());
    if (!rooms.isEmpty()) {
        RecordBuffer closed;
        addUpdateField(closed, QStringLiteral("adate"), QStringLiteral(" "));
        addUpdateField(closed, QStringLiteral("todate"), serverDate());
        updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), closed, openStays, &c);
    }
    RecordBuffer lines;
    for (const char* column : {"amt", "qty", "rate", "ramt"})
        addUpdateField(lines, QString::fromLatin1(column), 0);
    addUpdateField(lines, QStringLiteral("cancel"), QStringLiteral("Y"));
    updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), lines, byPatno, &c);
    op.touch(key);
    op.finish();
    return rooms;
}

QStringList MoneyDoor::cancelReceipt(const QString& rectno, const QString& reason, const QString& registration,
                                     Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString receipt = rectno.trimmed();
    const QString patno = registration.trimmed();
    const SqlFragment byReceipt(QStringLiteral("rectno = ?"), {receipt});
    refuseWhileRefunded(receipt);
    // The receipt's day and its lines': a close recorded on another workstation meanwhile refuses
    // the cancellation, one recorded now waits for it.
    checkEarliestDay(receiptDates(receipt), c);

    RecordBuffer lines;
    addUpdateField(lines, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(lines, QStringLiteral("amt"), 0);
    addUpdateField(lines, QStringLiteral("rmks"), reason);
    updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), lines, byReceipt, &c);

    for (const QString& paidBy : receiptRegistrations(receipt, c))
        op.touch(paidBy);
    RecordBuffer payment;
    addUpdateField(payment, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(payment, QStringLiteral("amt"), 0);
    addUpdateField(payment, QStringLiteral("descr"), reason);
    addUpdateField(payment, QStringLiteral("cancreason"), reason);
    updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), payment, byReceipt, &c);

    QStringList links;
    if (!patno.isEmpty()) {
        cancelRegistrationBill(patno, &reason, c);
        links = cancelRefundsOfVoidedRegistration(patno, reason, c);
        op.touch(patno);
    }
    for (const QString& paidBy : op.touched())
        updateBillPaid(paidBy, &c);
    op.finish();
    return links;
}

void MoneyDoor::cancelPayment(const QString& rectno, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString receipt = rectno.trimmed();
    const QStringList paidBy = receiptRegistrations(receipt, c);
    if (paidBy.isEmpty() && countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                                      SqlFragment(QStringLiteral("rectno = ?"), {receipt}), &c) == 0) {
        op.finish();
        return;
    }
    refuseWhileRefunded(receipt);
    checkEarliestDay(SqlFragment(QStringLiteral("select bdate from PAYMENT where rectno = ?"), {receipt}), c);
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(row, QStringLiteral("lastmod"), QDateTime::currentDateTime());
    updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), row,
                    SqlFragment(QStringLiteral("rectno = ?"), {receipt}), &c);
    for (const QString& patno : paidBy) {
        updateBillPaid(patno, &c);
        op.touch(patno);
    }
    op.finish();
}

double MoneyDoor::refundReceipt(const QString& rectno, const QDateTime& date, const QString& number,
                                Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString receipt = rectno.trimmed();
    checkEntryDate(date, c, QStringLiteral("The refund date"));
    Recordset paid =
        openRecordset(SqlFragment(QStringLiteral("select patno, pcode, amt from PAYMENT where rectno = ? and ") +
                                      kLiveRow + QStringLiteral(" and ptype in "),
                                  {receipt}) +
                          sqlInList(paymentKindCodes(payment_kind::Payments, 0), false, false, QString(), true),
                      adOpenStatic, adLockReadOnly, &c);
    if (paid.eof())
        throw SaveRefused(QStringLiteral("Receipt not found"));
    refuseWhileRefunded(receipt);
    const QString patno = nullToText(paid.value(0)).trimmed();

    // The receipt's live lines once more, signed the other way, under the refund's number.
    // A cancelled visit's line is not reversed, but it still makes the receipt one with lines.
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select * from BILLTR where rectno = ? order by sno"), {receipt}),
                      adOpenStatic, adLockReadOnly, &c);
    const bool withLines = !rs.eof();
    const auto text = [&rs](const char* column) { return nullToText(rs.value(QString::fromLatin1(column))); };
    const auto amountOf = [&rs](const char* column) { return toNumber(rs.value(QString::fromLatin1(column))); };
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
        add("qty", -amountOf("qty"));
        add("fromdate", date);
        add("todate", date);
        add("bdate", date);
        add("rate", checkedAmount(amountOf("rate"), QStringLiteral("The rate of a line"), true));
        add("amt", checkedAmount(-amountOf("amt"), QStringLiteral("The amount of a line"), true));
        add("power", text("power"));
        add("visitno", amountOf("visitno"));
        add("CONS", text("cons"));
        add("PATNAME", text("patname"));
        add("username", app().currentUser);
        add("lastmod", now);
        add("consp", amountOf("consp"));
        add("CONSA", amountOf("consa"));
        add("descr", text("descr"));
        add("drcr", QStringLiteral("D"));
        add("rectno", receipt);
        add("BILLNO", number);
        add("status", QStringLiteral(" "));
        reversal.append(line);
    }
    if (!reversal.isEmpty())
        insertRecords(QStringLiteral("BILLTR"), reversal, &c);

    // The money goes back out of what was collected. A receipt that takes its charges with it gives
    // back what their reversal leaves overpaid, no more than it took: a visit of it cancelled and
    // refunded before is not paid out twice.
    const MoneyRoom room = moneyRoomOf(patno);
    const qint64 limit = withLines ? room.refundable() : room.collected;
    const qint64 paise = std::min(amountInPaise(toNumber(paid.value(2))), limit);
    if (paise <= 0)
        throw SaveRefused(QStringLiteral("The visits of this receipt were cancelled and refunded: nothing is left to "
                                         "refund"));
    PaymentRow refund;
    refund.patno = patno;
    refund.date = date;
    refund.billKind = QStringLiteral("O");
    refund.rectno = number.trimmed();
    refund.amt = double(paise) / 100;
    refund.drcr = QStringLiteral("D");
    refund.ptype = QStringLiteral("RF");
    refund.pcode = nullToText(paid.value(1)).trimmed();
    refund.paymode = QStringLiteral("C");
    refund.againstReceipt = receipt;
    if (!addPayment(refund, true, &c))
        throw Error(err::StatementFailed, QStringLiteral("The accounts refused the refund ") + refund.rectno +
                                              QStringLiteral(": nothing was written."));
    // The bill's stored amount follows its reversed lines, as every stored figure reads it.
    updateBillTotals(patno, &c);
    op.touch(patno);
    op.finish();
    return refund.amt;
}

QStringList MoneyDoor::cancelRefund(const QString& refund, const QString& receipt, const QString& registration,
                                    const QString& reason, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString number = refund.trimmed();
    const QString paidBy = receipt.trimmed();
    const QString patno = registration.trimmed();
    // The refund's day, the receipt's and its lines': all of them are cancelled.
    checkEarliestDay(SqlFragment(QStringLiteral("select bdate from PAYMENT where rectno = ? union all "), {number}) +
                         receiptDates(paidBy),
                     c);
    const auto cancelPaymentRows = [&](const QString& rectno) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("cancel"), QStringLiteral("Y"));
        addUpdateField(row, QStringLiteral("username"), app().currentUser);
        addUpdateField(row, QStringLiteral("amt"), 0);
        addUpdateField(row, QStringLiteral("cancreason"), reason);
        addUpdateField(row, QStringLiteral("lastmod"), QDateTime::currentDateTime());
        updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), row,
                        SqlFragment(QStringLiteral("rectno = ?"), {rectno}), &c);
    };
    for (const QString& p : receiptRegistrations(number, c))
        op.touch(p);
    cancelPaymentRows(number);
    // Another live refund of the receipt keeps it.
    refuseWhileRefunded(paidBy);
    RecordBuffer lines;
    addUpdateField(lines, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(lines, QStringLiteral("amt"), 0);
    updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), lines,
                    SqlFragment(QStringLiteral("rectno = ?"), {paidBy}), &c);
    for (const QString& p : receiptRegistrations(paidBy, c))
        op.touch(p);
    cancelPaymentRows(paidBy);
    QStringList links;
    if (!patno.isEmpty()) {
        cancelRegistrationBill(patno, nullptr, c);
        links = cancelRefundsOfVoidedRegistration(patno, reason, c);
        op.touch(patno);
    }
    for (const QString& p : op.touched())
        updateBillPaid(p, &c);
    op.finish();
    return links;
}

QStringList MoneyDoor::deleteReceipt(const QString& rectno, const QString& reason, Connection* connection)
{
    Operation op(connection ? *connection : dbConnection());
    Connection& c = op.connection();
    const QString receipt = rectno.trimmed();
    const SqlFragment byReceipt(QStringLiteral("rectno = ?"), {receipt});
    // A receipt a live refund names stays until that refund is cancelled.
    refuseWhileRefunded(receipt);
    // The receipt's day and its lines': a close recorded on another workstation waits for this
    // deletion, or refuses it.
    checkEarliestDay(receiptDates(receipt), c);
    const QStringList paidBy = receiptRegistrations(receipt, c);
    Recordset line =
        openRecordset(SqlFragment(QStringLiteral("select patno from BILLTR where rectno = ? order by sno"), {receipt}),
                      adOpenStatic, adLockReadOnly, &c);
    const bool withLines = !line.eof();
    const QString charged = withLines ? nullToText(line.value(0)).trimmed() : QString();
    QStringList links;
    // A receipt that takes its registration's charges with it takes the refunds of its cancelled
    // visits too: they were paid out of it.
    for (const QString& patno : paidBy)
        if (withLines)
            links += cancelRefundsOfVoidedRegistration(patno, reason, c);
    executeQuery(SqlFragment(QStringLiteral("delete from PAYMENT where rectno = ?"), {receipt}), &c);
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where rectno = ?"), {receipt}), &c);
    for (const QString& patno : paidBy)
        op.touch(patno);
    op.touch(charged);
    // The bill's stored amount follows the lines that went with the receipt.
    for (const QString& patno : op.touched())
        withLines ? updateBillTotals(patno, &c) : updateBillPaid(patno, &c);
    op.finish();
    return links;
}

} // namespace vitalora
