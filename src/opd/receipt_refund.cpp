#include "opd/receipt_refund.h"

#include "billing/bill_checks.h"
#include "billing/money_door.h"
#include "billing/money_guards.h"
#include "core/money_acts.h"
#include "billing/payment_kinds.h"
#include "billing/voucher_posting.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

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

// A receipt a live refund names in AGNSTRECT has been refunded already. The named receipts are
// read as a range of the AGNSTRECT index, which also leaves out the rows that name none.
const QString kNotRefunded =
    QStringLiteral(" and rectno not in (select agnstrect from PAYMENT where ptype = 'RF' and agnstrect > '' and "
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
    Transaction transaction;
    // The menu item's right, checked here for every caller. The refund's date (its bound and day
    // close) is the door's to check.
    if (const QString refusal = moneyActRefusal(MoneyAct::RefundReceipt); !refusal.isEmpty()) {
        transaction.rollback();
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    lockReceipt(receipt);
    Recordset paid = openRecordset(
        SqlFragment(QStringLiteral("select patno, pcode, amt from PAYMENT where rectno = ? and"), {receipt}) +
        refundableReceiptsCondition());
    if (paid.eof()) {
        transaction.rollback();
        msgBox(QStringLiteral("Receipt not found"));
        return false;
    }
    // The receipt stays a live payment: the money was taken, and the refund gives it back. With
    // the bill lines reversed, the registration owes what it owed before the receipt.
    QString previous;
    const QString number = nextCounter(QStringLiteral("RFD"), previous).trimmed();
    try {
        MoneyDoor::refundReceipt(receipt, refundDate, number);
    } catch (const SaveRefused& refused) {
        transaction.rollback();
        msgBox(refused.description());
        return false;
    }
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
    if (const QString refusal = moneyActRefusal(MoneyAct::CancelRefund); !refusal.isEmpty())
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
    // The door checks the days of the refund, the receipt and its lines again, holding the close
    // table: a close recorded meanwhile on another workstation refuses the cancellation, one
    // recorded now waits for it.
    const QString linked = receiptRegistration(r.receipt);
    QStringList links{r.linkNo, lookupField(QStringLiteral("rectno"), r.receipt, QStringLiteral("PAYMENT"),
                                            QStringLiteral("linkno"))};
    if (!linked.isEmpty())
        links.append(
            lookupField(QStringLiteral("patno"), linked, QStringLiteral("BILLS"), QStringLiteral("TARGLINKNO")));
    try {
        links += MoneyDoor::cancelRefund(r.rectno, r.receipt, linked, reason);
    } catch (const SaveRefused& refused) {
        transaction.rollback();
        return refused.description();
    }
    for (const QString& link : std::as_const(links))
        deleteLinkedVoucher(link);
    transaction.commit();
    return {};
}

} // namespace vitalora
