/*
 * Looks up a receipt for the Cancel Receipt window, builds its pick list and cancels it.
 * findReceiptToCancel and cancellableReceiptsQuery only read, while cancelReceipt checks the
 * right, finds the registration, asks the user and then works inside one transaction. There
 * MoneyDoor::cancelReceipt changes the money rows and hands back voucher links, and the linked
 * vouchers are deleted before the commit, so bills and vouchers change together.
 */
#include "opd/receipt_cancel.h"

#include "billing/money_door.h"
#include "billing/payment_kinds.h"
#include "billing/voucher_posting.h"
#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

namespace vitalora {

ReceiptToCancel findReceiptToCancel(const QString& rectno)
{
    ReceiptToCancel receipt;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select patno, amt, bdate from PAYMENT where rectno = ?"), {rectno.trimmed()}));
    if (rs.eof())
        return receipt;
    // Set before the registration is looked at: a payment without a patno still counts as found,
    // with its date but a blank caption.
    receipt.found = true;
    receipt.date = rs.value(QStringLiteral("bdate")).toDateTime();
    const QString patno = nullToText(rs.value(QStringLiteral("patno"))).trimmed();
    if (patno.isEmpty())
        return receipt;
    const QString pcode = lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("pcode"));
    const QString name = lookupField(QStringLiteral("code"), pcode.trimmed(), QStringLiteral("PATIENT"),
                                     QStringLiteral("Name"));
    // Format 'g' with 15 digits drops trailing zeros: 1500.50 shows as 1500.5 and 250.00 as 250.
    receipt.caption = QStringLiteral("Regn No. ") + patno + QStringLiteral(" Name: ") + name.trimmed() +
                      QStringLiteral(" Amt: ") + QString::number(toNumber(rs.value(QStringLiteral("amt"))), 'g', 15);
    return receipt;
}

SqlFragment cancellableReceiptsQuery()
{
    SqlFragment sql(QStringLiteral("select rectno, amt, bdate, patno from payment where ptype in "));
    sql += sqlInList(paymentKindCodes(payment_kind::Payments, 0), false, false, QString(), true);
    // The null test is needed because in SQL a null CANCEL <> 'Y' is not true, which would drop
    // receipts never marked.
    sql += QStringLiteral(" and (CANCEL is null or CANCEL <> 'Y')");
    return sql;
}

bool cancelReceipt(const QString& rectno, const QString& reason)
{
    // The menu command's guard, checked here for every caller.
    if (const QString refusal = moneyActRefusal(MoneyAct::CancelReceipt); !refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    const QString receipt = rectno.trimmed();
    Recordset line =
        openRecordset(SqlFragment(QStringLiteral("select patno from BILLTR where rectno = ? order by sno"), {receipt}));
    const QString patno = line.eof() ? QString() : nullToText(line.value(QStringLiteral("patno"))).trimmed();
    // PAYMENT is counted only when no bill line gave a patno, so a receipt with just a payment row
    // can still be cancelled.
    if (patno.isEmpty() && countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"), SqlFragment(QStringLiteral("rectno = ?"), {receipt})) == 0) {
        msgBox(QStringLiteral("Receipt No. ") + receipt + QStringLiteral(" does not exist"));
        return false;
    }
    if (!patno.isEmpty() &&
        !askYesNo(QStringLiteral("This receipt is associated with Registration No ") + patno +
                      QStringLiteral(" Cancellinf this receipt will cancel thi registration number too. Are you sure "),
                  {}, 2))
        return false;

    // Opened after the question, so no lock is held while the user thinks.
    Transaction cancellation;
    // Under the receipt's claim, which its refund takes too: a refund of it recorded meanwhile
    // refuses the cancellation.
    lockSeriesName(dbConnection(), QStringLiteral("RECEIPT ") + receipt.toUpper());
    QStringList links;
    try {
        links = MoneyDoor::cancelReceipt(receipt, reason, patno);
    } catch (const SaveRefused& refused) {
        // Rolled back before the message, which would otherwise keep the claim held until it is
        // answered.
        cancellation.rollback();
        msgBox(refused.description(), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // Cancelling marks the payment row rather than removing it, so its linkno can be read after
    // the door's work; deleteReceipt has to read it before.
    links.prepend(lookupField(QStringLiteral("rectno"), receipt, QStringLiteral("PAYMENT"), QStringLiteral("linkno")));
    if (!patno.isEmpty())
        links.append(
            lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("TARGLINKNO")));
    for (const QString& link : std::as_const(links))
        deleteLinkedVoucher(link);
    cancellation.commit();
    msgBox(QStringLiteral("Recipt No. has been Canceled"));
    return true;
}

} // namespace vitalora
