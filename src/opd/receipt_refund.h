#pragma once
// The refund of a whole OPD receipt (frmcancrcpt, "Refund Opd Receipt") and the cancellation of
// such a refund (frmopdref, "Cancel Refund OPD"), without widgets. The windows are in
// opd/receipt_refund_form.h.
//
// A refund writes a refund row (kind RF, numbered from RFD, naming the receipt in AGNSTRECT) and
// the receipt's bill lines once more with negative quantity and amount under the refund number,
// all in one transaction. The receipt itself stays a live payment (the money was taken and is given
// back), so the registration owes what it owed before the receipt and the day's collection nets
// the two; a receipt with a live refund against it cannot be refunded again. Its cancellation zeroes and marks the
// refund row, the receipt, the receipt's bill lines and the registration they belong to, in one
// transaction too.

#include "data/sql_fragment.h"

#include <QDateTime>
#include <QString>

namespace vitalora {

// The receipts that may be refunded: live payments of the kinds PA FI AD FS BD PV that no live
// refund names.
SqlFragment refundableReceiptsCondition();
SqlFragment refundableReceiptsQuery();

// Refunds the receipt at the refund date, for a user with the right of the menu item "Refund OPD"
// (else told, False) (the day close is checked first, with its message, and again as the refund
// is written). The
// receipt is claimed under a lock, so a receipt refunded by another workstation a moment earlier
// is refused like a cancelled one: "Receipt not found", nothing written, False. The refund is the
// receipt's amount, no more than the money collected and, for a receipt with bill lines, than
// what their reversal leaves overpaid (a visit of it cancelled and refunded before is not paid
// out twice); nothing left is told and writes nothing. rfdno receives the refund number. A
// failure rolls back and raises.
bool refundReceipt(const QString& rectno, const QDateTime& refundDate, QString& rfdno);

// A refund as the cancellation window shows it; accepted when it is an RF row against a receipt of
// an OPD registration or bill that was not cancelled before.
struct RefundToCancel {
    bool found = false;
    QString refusal; // empty when it may be cancelled
    QString rectno;
    QString patno;
    QString name;
    double amount = 0;
    QDateTime date;
    QString receipt; // AGNSTRECT
    double receiptAmount = 0;
    QDateTime receiptDate;
    QString linkNo;
};
RefundToCancel findRefundToCancel(const QString& rfno);

// The registration named by the receipt's first bill line; empty when the receipt has none.
QString receiptRegistration(const QString& receipt);

// Cancels the refund (for a user who passes the command's guard, receiptCancelRightRefusal), its
// receipt, the receipt's lines and (when linked) the registration with its refunds that name no
// receipt (its cancelled visits'), with the user and the reason, in one transaction; the refund is
// read again inside it, so a refund cancelled meanwhile is refused ("This refund has already been
// cancelled"), and so is a refund or receipt dated in a closed day, checked inside the transaction
// holding the close table. The registration's paid figure follows. A failure rolls back and raises.
// Returns the refusal, empty when done.
QString cancelRefund(const QString& rfno, const QString& reason);

} // namespace vitalora
