#include "opd/receipt_refund.h"

#include "billing/bill_checks.h"
#include "billing/bill_totals.h"
#include "billing/cancellations.h"
#include "billing/money_bounds.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "billing/payment_kinds.h"
#include "billing/payment_writer.h"
#include "billing/voucher_posting.h"
#include "core/menu_rights.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

#include <algorithm>

namespace vitalora {

namespace {

const QString kLiveRow = QStringLiteral("(cancel is null or cancel <> 'Y')");

SqlFragment refundableKinds()
{
    return sqlInList(paymentKindCodes(payment_kind::Payments, 0), false, false, QString(), true);
}

// The claim of one receipt: refunds and cancellations of it run one after the other on every
// workstation, so the second finds the receipt already cancelled.
void lockReceipt(const QString& rectno)
{
    lockSeriesName(dbConnection(), QStringLiteral("RECEIPT ") + rectno.trimmed().toUpper());
}

// A receipt a live refund names in AGNSTRECT has been refunded already.
const QString kNotRefunded =
    QStringLiteral(" and rectno not in (select agnstrect from PAYMENT where ptype = 'RF' and agnstrect is not null and "
                   "(cancel is null or cancel <> 'Y'))");

} // namespace

SqlFragment refundableReceiptsCondition()
{
    return SqlFragment(QStringLiteral(" ") + kLiveRow + QStringLiteral(" and ptype in ")) + refundableKinds() +
           kNotRefunded;
}

SqlFragment refundableReceiptsQuery()
{
    return SqlFragment(QStringLiteral("select RECTNO, BDATE, patno, PCODE, AMT from PAYMENT where")) +
           refundableReceiptsCondition();
}

bool refundReceipt(const QString& rectno, const QDateTime& refundDate, QString& rfdno)
{
    const QString receipt = rectno.trimmed();
    rfdno.clear();
    // The menu item's right, checked here for every caller.
    if (const QString refusal = menuRightRefusal(QStringLiteral("mnucancopdrcpt"), QStringLiteral("refund a receipt"),
                                                 QStringLiteral("Refund OPD"));
        !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    if (isDayClosed(refundDate, true))
        return false;
    Transaction transaction;
    lockReceipt(receipt);
    Recordset paid = openRecordset(
        SqlFragment(QStringLiteral("select patno, pcode, amt from PAYMENT where rectno = ? and"), {receipt}) +
        refundableReceiptsCondition());
    if (paid.eof()) {
        transaction.rollback();
        msgBox(QStringLiteral("Receipt not found"));
        return false;
    }
    const QString patno = nullToText(paid.value(QStringLiteral("patno"))).trimmed();
    const QString pcode = nullToText(paid.value(QStringLiteral("pcode"))).trimmed();
    // The receipt stays a live payment: the money was taken, and the refund gives it back. With
    // the bill lines reversed below, the registration owes what it owed before the receipt.
    QString previous;
    const QString number = nextCounter(QStringLiteral("RFD"), previous).trimmed();

    Recordset lines = openRecordset(SqlFragment(
        QStringLiteral("select * from BILLTR where rectno = ? and (STATUS is null or STATUS <> 'C') order by sno"),
        {receipt}));
    const auto text = [&lines](const char* column) { return nullToText(lines.value(QString::fromLatin1(column))); };
    const auto amountOf = [&lines](const char* column) { return toNumber(lines.value(QString::fromLatin1(column))); };
    for (; !lines.eof(); lines.moveNext()) {
        RecordBuffer line;
        const auto add = [&line](const char* column, const QVariant& value) {
            addUpdateField(line, QString::fromLatin1(column), value);
        };
        add("patno", text("patno"));
        add("sno", text("sno"));
        add("Icode", text("icode"));
        add("qty", -amountOf("qty"));
        add("fromdate", refundDate);
        add("todate", refundDate);
        add("bdate", refundDate);
        add("rate", amountOf("rate"));
        add("amt", -amountOf("amt"));
        add("power", text("power"));
        add("visitno", amountOf("visitno"));
        add("CONS", text("cons"));
        add("PATNAME", text("patname"));
        add("username", app().currentUser);
        add("lastmod", QDateTime::currentDateTime());
        add("consp", amountOf("consp"));
        add("CONSA", amountOf("consa"));
        add("descr", text("descr"));
        add("drcr", QStringLiteral("D"));
        add("rectno", receipt);
        add("BILLNO", number);
        add("status", QStringLiteral(" "));
        updatedatatable(QStringLiteral("billtr"), QStringLiteral("I"), line);
    }
    // The money goes back out of what was collected. A receipt that takes its charges with it gives
    // back what their reversal leaves overpaid, no more than it took: a visit of it cancelled and
    // refunded before is not paid out twice.
    const MoneyRoom room = moneyRoomOf(patno);
    const qint64 limit = receiptRegistration(receipt).isEmpty() ? room.collected : room.refundable();
    const qint64 paise = std::min(amountInPaise(toNumber(paid.value(QStringLiteral("amt")))), limit);
    if (paise <= 0) {
        transaction.rollback();
        msgBox(QStringLiteral("The visits of this receipt were cancelled and refunded: nothing is left to refund"));
        return false;
    }
    const double amount = double(paise) / 100;
    PaymentRow refund;
    refund.patno = patno;
    refund.date = refundDate;
    refund.billKind = QStringLiteral("O");
    refund.rectno = number;
    refund.amt = amount;
    refund.drcr = QStringLiteral("D");
    refund.ptype = QStringLiteral("RF");
    refund.pcode = pcode;
    refund.paymode = QStringLiteral("C");
    refund.againstReceipt = receipt;
    if (!MoneyDoor::writePayment(refund))
        throw Error(err::StatementFailed, QStringLiteral("The accounts refused the refund ") + number +
                                              QStringLiteral(": nothing was written."));
    // The bill's stored amount follows its reversed lines, as every stored figure reads it.
    updateBillTotals(patno);
    transaction.commit();
    rfdno = number;
    return true;
}

QString receiptRegistration(const QString& receipt)
{
    Recordset line = openRecordset(
        SqlFragment(QStringLiteral("select patno from BILLTR where rectno = ? order by sno"), {receipt.trimmed()}));
    return line.eof() ? QString() : nullToText(line.value(QStringLiteral("patno"))).trimmed();
}

RefundToCancel findRefundToCancel(const QString& rfno)
{
    RefundToCancel r;
    r.rectno = rfno.trimmed();
    const QString notOpd = QStringLiteral("Not OPD refund receipt ");
    Recordset row =
        openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = ? and ptype in "), {r.rectno}) +
                      sqlInList(paymentKindCodes(payment_kind::Refunds), false, false, QString(), true));
    if (r.rectno.isEmpty() || row.eof()) {
        r.refusal = notOpd;
        return r;
    }
    r.found = true;
    r.amount = toNumber(row.value(QStringLiteral("amt")));
    r.receipt = nullToText(row.value(QStringLiteral("AGNSTRECT"))).trimmed();
    r.patno = nullToText(row.value(QStringLiteral("patno"))).trimmed();
    r.date = toDateValue(row.value(QStringLiteral("bdate")));
    r.linkNo = nullToText(row.value(QStringLiteral("linkno"))).trimmed();
    const QString kind = lookupField(QStringLiteral("patno"), r.patno, QStringLiteral("BILLS"), QStringLiteral("typ"))
                             .trimmed()
                             .toUpper();
    if (r.receipt.isEmpty() || (kind != u"G" && kind != u"O")) {
        r.refusal = notOpd;
        return r;
    }
    if (nullToText(row.value(QStringLiteral("cancel"))).trimmed().toUpper() == u"Y") {
        r.refusal = QStringLiteral("This refund has already been cancelled");
        return r;
    }
    const QString linked = receiptRegistration(r.receipt);
    if (!linked.isEmpty() && linked.compare(r.patno, Qt::CaseInsensitive) != 0) {
        r.refusal = QStringLiteral("The receipt ") + r.receipt + QStringLiteral(" belongs to Registration No ") +
                    linked + QStringLiteral(", not to the refund's Registration No ") + r.patno;
        return r;
    }
    const QString pcode =
        lookupField(QStringLiteral("patno"), r.patno, QStringLiteral("BILLS"), QStringLiteral("pcode"));
    r.name = lookupByCode(pcode.trimmed(), QStringLiteral("PATIENT")).trimmed();
    Recordset receipt =
        openRecordset(SqlFragment(QStringLiteral("select amt, bdate from PAYMENT where rectno = ?"), {r.receipt}));
    if (!receipt.eof()) {
        r.receiptAmount = toNumber(receipt.value(QStringLiteral("amt")));
        r.receiptDate = toDateValue(receipt.value(QStringLiteral("bdate")));
    }
    return r;
}

QString cancelRefund(const QString& rfno, const QString& reason)
{
    // The menu command's guard, checked here for every caller.
    if (const QString refusal = receiptCancelRightRefusal(); !refusal.isEmpty())
        return refusal;
    Transaction transaction;
    const RefundToCancel first = findRefundToCancel(rfno);
    if (!first.found)
        return first.refusal;
    lockReceipt(first.receipt);
    // Read again under the lock: another workstation may have cancelled it meanwhile.
    const RefundToCancel r = findRefundToCancel(rfno);
    if (!r.refusal.isEmpty())
        return r.refusal;
    // Both days are checked again here, holding the close table: a close recorded meanwhile on
    // another workstation refuses the cancellation, one recorded now waits for it.
    for (const QDateTime& date : {r.date, r.receiptDate})
        if (const QString closed = closedDayRefusal(date, dbConnection()); date.isValid() && !closed.isEmpty())
            return closed;
    const QString linked = receiptRegistration(r.receipt);
    const auto cancelPayment = [&](const QString& number) {
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("cancel"), QStringLiteral("Y"));
        addUpdateField(row, QStringLiteral("username"), app().currentUser);
        addUpdateField(row, QStringLiteral("amt"), 0);
        addUpdateField(row, QStringLiteral("cancreason"), reason);
        addUpdateField(row, QStringLiteral("lastmod"), QDateTime::currentDateTime());
        updatedatatable(QStringLiteral("PAYMENT"), QStringLiteral("U"), row,
                        SqlFragment(QStringLiteral("rectno = ?"), {number}));
    };
    deleteLinkedVoucher(r.linkNo);
    cancelPayment(r.rectno);
    deleteLinkedVoucher(
        lookupField(QStringLiteral("rectno"), r.receipt, QStringLiteral("PAYMENT"), QStringLiteral("linkno")));
    executeQuery(SqlFragment(QStringLiteral("update BILLTR set cancel = 'Y', amt = 0 where rectno = ?"), {r.receipt}));
    cancelPayment(r.receipt);
    if (!linked.isEmpty()) {
        deleteLinkedVoucher(
            lookupField(QStringLiteral("patno"), linked, QStringLiteral("BILLS"), QStringLiteral("TARGLINKNO")));
        executeQuery(SqlFragment(QStringLiteral("update BILLS set status = 'C', amt = 0, totalamt = 0, dptcons = 0, "
                                                "consa = 0 where patno = ?"),
                                 {linked}));
        if (const QString closed = cancelRefundsOfVoidedRegistration(linked, reason); !closed.isEmpty()) {
            transaction.rollback();
            return closed;
        }
    }
    if (!r.patno.isEmpty())
        updateBillPaid(r.patno);
    transaction.commit();
    return {};
}

} // namespace vitalora
