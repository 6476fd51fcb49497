#include "billing/cancellations.h"

#include "billing/bill_checks.h"
#include "billing/bill_totals.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "billing/voucher_posting.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <cmath>

namespace vitalora {

namespace {

constexpr int kReasonWidth = 250;

// The columns of a bill line copied into cancelbilltr, by how a null is read.
const QStringList kNumberColumns{"visitno", "qty",      "rate",   "amt",  "consp",
                                 "consa",   "dailysno", "tabval", "ramt", "psno"};
const QStringList kDateColumns{"fromdate", "todate", "bdate", "lastmod", "packendate", "packstdate"};
const QStringList kTextColumns{"patno",       "sno",      "icode",  "descr",    "power",   "cons",
                               "username",    "patname",  "billno", "status",   "desk",    "drcr",
                               "cancel",      "rectno",   "adate",  "packcode", "chemsno", "doctype",
                               "surgerycode", "consdetl", "consby", "labno",    "rmks",    "trid"};

SqlFragment byPatno(const QString& patno)
{
    return SqlFragment(QStringLiteral("patno = ?"), {patno});
}

SqlFragment byReceipt(const QString& rectno)
{
    return SqlFragment(QStringLiteral("rectno = ?"), {rectno});
}

// The registrations whose PAYMENT rows carry the receipt number.
QStringList receiptRegistrations(const QString& rectno)
{
    QStringList patnos;
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select distinct patno from PAYMENT where rectno = ?"), {rectno}));
         !rs.eof(); rs.moveNext())
        patnos.append(nullToText(rs.value(0)).trimmed());
    return patnos;
}

// The refusal of the checks before a cancellation; empty when it may go on.
QString cancellationRefusal(const QString& patno)
{
    Recordset bill =
        openRecordset(SqlFragment(QStringLiteral("select locked, discharge, typ from BILLS where patno = ?"), {patno}));
    if (bill.eof())
        return QStringLiteral("No Details found for selected IPD No.");
    const QString locked = nullToText(bill.value(QStringLiteral("locked")));
    if (!locked.trimmed().isEmpty())
        return QStringLiteral("This IPD is Currently edited by ") + locked;
    if (nullToText(bill.value(QStringLiteral("discharge"))).trimmed().toUpper() == u"Y")
        return QStringLiteral("This IPD is already discharged so cannot cancel");
    if (nullToText(bill.value(QStringLiteral("typ"))).trimmed().toUpper() != u"I")
        return QStringLiteral("This IPD is not valid for Cancellation");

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
    double net = 0;
    bool credited = false;
    Recordset payments = openRecordset(SqlFragment(
        QStringLiteral("select ptype, amt from PAYMENT where patno = ? and (cancel is null or cancel <> 'Y')"),
        {patno}));
    for (; !payments.eof(); payments.moveNext()) {
        const QString kind = nullToText(payments.value(QStringLiteral("ptype"))).trimmed().toUpper();
        const double amount = toNumber(payments.value(QStringLiteral("amt")));
        if (paymentCodes.contains(kind))
            net += amount;
        else if (refundCodes.contains(kind))
            net -= amount;
        else if (creditCodes.contains(kind))
            credited = true;
    }
    if (roundHalfEven(net, 2) != 0 || credited)
        return QStringLiteral("Some Payments/Credit notes/Refunds are booked against this IPD No. Please cancel those "
                              "before proceeding.");
    return {};
}

void copyLinesToCancelled(const QString& patno)
{
    Recordset lines = openRecordset(SqlFragment(QStringLiteral("select * from BILLTR where patno = ?"), {patno}));
    for (; !lines.eof(); lines.moveNext()) {
        RecordBuffer copy;
        for (const QString& column : kTextColumns)
            addUpdateField(copy, column, nullToText(lines.value(column)));
        for (const QString& column : kNumberColumns)
            addUpdateField(copy, column, toNumber(lines.value(column)));
        for (const QString& column : kDateColumns)
            addUpdateField(copy, column, toDateValue(lines.value(column)));
        updatedatatable(QStringLiteral("cancelbilltr"), QStringLiteral("I"), copy);
    }
}

// The registration's open room stays end now, and their rooms become vacant unless someone else
// stays in them.
void freeRooms(const QString& patno)
{
    const SqlFragment openStays = byPatno(patno) + QStringLiteral(" and icode = power and adate = 'N'");
    QStringList rooms;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select icode from BILLTR where ")) + openStays);
    for (; !rs.eof(); rs.moveNext())
        rooms.append(nullToText(rs.value(QStringLiteral("icode"))).trimmed());
    if (rooms.isEmpty())
        return;
    RecordBuffer closed;
    addUpdateField(closed, QStringLiteral("adate"), QStringLiteral(" "));
    addUpdateField(closed, QStringLiteral("todate"), serverDate());
    updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), closed, openStays);
    // A room another patient still stays in remains occupied.
    executeQuery(
        SqlFragment(QStringLiteral("update ROOMMAST set status = 'V' where code in ")) +
        sqlInList(rooms, false, false, QString(), true) +
        SqlFragment(QStringLiteral(" and not exists (select 1 from BILLTR where BILLTR.icode = ROOMMAST.code "
                                   "and BILLTR.power = BILLTR.icode and BILLTR.adate = 'N' and BILLTR.patno <> ?)"),
                    {patno}));
}

} // namespace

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
            copyLinesToCancelled(key);

            const double amount =
                toNumber(lookupField(QStringLiteral("patno"), key, QStringLiteral("BILLS"), QStringLiteral("amt")));
            RecordBuffer bill;
            addUpdateField(bill, QStringLiteral("cancreason"), reason);
            addUpdateField(bill, QStringLiteral("orgbillamt"), amount);
            addUpdateField(bill, QStringLiteral("amt"), 0);
            addUpdateField(bill, QStringLiteral("cancel"), QStringLiteral("Y"));
            addUpdateField(bill, QStringLiteral("typ"), QStringLiteral("C"));
            updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), bill, byPatno(key));

            freeRooms(key);
            RecordBuffer lines;
            for (const char* column : {"amt", "qty", "rate", "ramt"})
                addUpdateField(lines, QString::fromLatin1(column), 0);
            addUpdateField(lines, QStringLiteral("cancel"), QStringLiteral("Y"));
            updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), lines, byPatno(key));
            cancellation.commit();
        }
    } catch (const Error& e) {
        msgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description());
        return false;
    }
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        return false;
    }
    return true;
}

QString liveRefundOfReceipt(const QString& rectno)
{
    Recordset rs =
        openRecordset(SqlFragment(QStringLiteral("select rectno from PAYMENT where agnstrect = ? and ptype in "),
                                  {rectno.trimmed()}) +
                      sqlInList(paymentKindCodes(payment_kind::Refunds), false, false, QString(), true) +
                      SqlFragment(QStringLiteral(" and (cancel is null or cancel <> 'Y') order by rectno")));
    return rs.eof() ? QString() : nullToText(rs.value(0)).trimmed();
}

QString refundedReceiptRefusal(const QString& rectno, const QString& refund)
{
    return QStringLiteral("Receipt No. ") + rectno.trimmed() + QStringLiteral(" has been refunded by Refund No. ") +
           refund + QStringLiteral(": cancel that refund first");
}

QString cancelRefundsOfVoidedRegistration(const QString& patno, const QString& reason)
{
    const SqlFragment refunds =
        SqlFragment(QStringLiteral("patno = ? and (agnstrect is null or agnstrect = '' or agnstrect = ' ') and "
                                   "(cancel is null or cancel <> 'Y') and ptype in "),
                    {patno.trimmed()}) +
        sqlInList(paymentKindCodes(payment_kind::Refunds), false, false, QString(), true);
    QStringList numbers;
    for (Recordset rs =
             openRecordset(SqlFragment(QStringLiteral("select rectno, bdate, linkno from PAYMENT where ")) + refunds);
         !rs.eof(); rs.moveNext()) {
        if (const QString closed = closedDayRefusal(toDateValue(rs.value(1)), dbConnection()); !closed.isEmpty())
            return closed;
        numbers.append(nullToText(rs.value(0)).trimmed());
        deleteLinkedVoucher(nullToText(rs.value(2)));
    }
    if (numbers.isEmpty())
        return {};
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(row, QStringLiteral("amt"), 0);
    addUpdateField(row, QStringLiteral("cancreason"), reason);
    addUpdateField(row, QStringLiteral("lastmod"), QDateTime::currentDateTime());
    updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), row, refunds);
    return {};
}

bool cancelReceipt(const QString& rectno, const QString& reason)
{
    // The menu command's guard, checked here for every caller.
    if (const QString refusal = receiptCancelRightRefusal(); !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    const QString receipt = rectno.trimmed();
    Recordset line =
        openRecordset(SqlFragment(QStringLiteral("select patno from BILLTR where rectno = ? order by sno"), {receipt}));
    const QString patno = line.eof() ? QString() : nullToText(line.value(QStringLiteral("patno"))).trimmed();
    if (patno.isEmpty() && countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"), byReceipt(receipt)) == 0) {
        msgBox(QStringLiteral("Receipt No. ") + receipt + QStringLiteral(" does not exist"));
        return false;
    }
    if (!patno.isEmpty() &&
        !askYesNo(QStringLiteral("This receipt is associated with Registration No ") + patno +
                      QStringLiteral(" Cancellinf this receipt will cancel thi registration number too. Are you sure "),
                  {}, 2))
        return false;

    Transaction cancellation;
    const auto refuse = [&cancellation](const QString& refusal) {
        cancellation.rollback();
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    };
    // Under the receipt's claim, which its refund takes too: a refund of it recorded meanwhile
    // refuses the cancellation.
    lockSeriesName(dbConnection(), QStringLiteral("RECEIPT ") + receipt.toUpper());
    if (const QString refund = liveRefundOfReceipt(receipt); !refund.isEmpty())
        return refuse(refundedReceiptRefusal(receipt, refund));
    // The receipt's day is checked again inside the cancellation, holding the close table: a close
    // recorded on another workstation meanwhile refuses it, one recorded now waits for it.
    Recordset paid =
        openRecordset(SqlFragment(QStringLiteral("select bdate, patno from PAYMENT where rectno = ?"), {receipt}));
    if (!paid.eof()) {
        if (const QString closed = closedDayRefusal(toDateValue(paid.value(QStringLiteral("bdate"))), dbConnection());
            !closed.isEmpty())
            return refuse(closed);
    }
    const QString payer = paid.eof() ? QString() : nullToText(paid.value(QStringLiteral("patno"))).trimmed();
    deleteLinkedVoucher(
        lookupField(QStringLiteral("rectno"), receipt, QStringLiteral("PAYMENT"), QStringLiteral("linkno")));

    RecordBuffer lines;
    addUpdateField(lines, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(lines, QStringLiteral("amt"), 0);
    addUpdateField(lines, QStringLiteral("rmks"), reason);
    updatedatatable(QStringLiteral("BILLTR"), QStringLiteral("U"), lines, byReceipt(receipt));

    QStringList paidBy = receiptRegistrations(receipt);
    if (!payer.isEmpty() && !paidBy.contains(payer))
        paidBy.append(payer);
    RecordBuffer payment;
    addUpdateField(payment, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(payment, QStringLiteral("amt"), 0);
    addUpdateField(payment, QStringLiteral("descr"), reason);
    addUpdateField(payment, QStringLiteral("cancreason"), reason);
    updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), payment, byReceipt(receipt));

    if (!patno.isEmpty()) {
        deleteLinkedVoucher(
            lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("TARGLINKNO")));
        RecordBuffer bill;
        addUpdateField(bill, QStringLiteral("status"), QStringLiteral("C"));
        for (const char* column : {"amt", "totalamt", "dptcons", "consa"})
            addUpdateField(bill, QString::fromLatin1(column), 0);
        addUpdateField(bill, QStringLiteral("rmks"), reason);
        updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), bill, byPatno(patno));
        if (const QString closed = cancelRefundsOfVoidedRegistration(patno, reason); !closed.isEmpty())
            return refuse(closed);
    }
    for (const QString& registration : paidBy)
        updateBillPaid(registration);
    // The registrations stay within their bounds: a voided bill's credit note is cancelled first.
    for (const QString& registration : paidBy + QStringList{patno})
        if (const QString refusal = registration.isEmpty() ? QString() : MoneyDoor::boundsRefusal(registration);
            !refusal.isEmpty())
            return refuse(refusal);
    cancellation.commit();
    msgBox(QStringLiteral("Recipt No. has been Canceled"));
    return true;
}

void cancelPaymentRow(const QString& rectno)
{
    Connection& c = dbConnection();
    Transaction cancellation(c);
    const Recordset paid = openRecordset(
        SqlFragment(QStringLiteral("select bdate, patno from PAYMENT where rectno = ?"), {rectno.trimmed()}));
    if (paid.eof())
        return;
    // A close recorded on another workstation waits for this cancellation, or refuses it.
    if (const QString closed = closedDayRefusal(toDateValue(paid.value(QStringLiteral("bdate"))), c); !closed.isEmpty())
        throw Error(1122, closed + QStringLiteral("; the payment is not cancelled."));
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("cancel"), QStringLiteral("Y"));
    addUpdateField(row, QStringLiteral("lastmod"), QDateTime::currentDateTime());
    const QStringList paidBy = receiptRegistrations(rectno.trimmed());
    updatedatatable(QStringLiteral("payment"), QStringLiteral("U"), row, byReceipt(rectno.trimmed()));
    QStringList registrations = paidBy;
    if (const QString patno = nullToText(paid.value(QStringLiteral("patno"))).trimmed();
        !patno.isEmpty() && !registrations.contains(patno))
        registrations.append(patno);
    for (const QString& registration : registrations)
        updateBillPaid(registration);
    cancellation.commit();
}

} // namespace vitalora
