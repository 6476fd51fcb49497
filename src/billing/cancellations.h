#pragma once
// Cancelling an IPD registration (a receipt's cancellation is opd/receipt_cancel.h's). Each
// cancellation is one transaction: it completes, or it leaves every row as it was. Nothing is
// deleted: cancelled rows keep their place with zero amounts and a cancel mark.

#include <QString>

namespace vitalora {

// Cancels the IPD admission patno after its checks, each refusal told in a message: no such
// registration; its bill open on a workstation (locked); discharged; not an IPD admission (typ
// I); a service line still booked (lines that are neither room nor laboratory lines); live
// payments that live refunds do not bring back to 0 (in paise), or any live credit note or payment
// adjustment (kinds CR BK CA), whose money was never returned. Then every line is copied into
// cancelbilltr, the lines and the bill are zeroed and marked cancelled (typ C) with the reason
// (trimmed, at most 250 characters; the caller's variable receives it) and the former amount
// (orgbillamt), and the registration's open room stays are closed and their rooms marked vacant,
// through the money door (MoneyDoor::cancelAdmission): a bill or line dated in a closed day is
// refused and told. A failure is told and rolls everything back. True when cancelled.
bool cancelIpdRegistration(const QString& patno, QString& reason);

// The number of a live refund or previous adjustment (BK) that names the receipt (AGNSTRECT);
// empty when none. Such a receipt keeps its amount, date, registration and kind and is neither
// cancelled, deleted nor moved until that refund or adjustment is cancelled.
QString liveRefundOfReceipt(const QString& rectno);
// The refusal told for such a receipt (naming the refund, or the adjustment).
QString refundedReceiptRefusal(const QString& rectno, const QString& refund);
// The same when the claim's kind (its ptype) is known.
QString claimedReceiptRefusal(const QString& rectno, const QString& claim, const QString& kind);
// What the receipt can still give back, in paise: the lesser of its live amount less its live
// refunds and previous adjustments, and its registration's money collected (live payments less
// live refunds) less what other registrations' live refunds and adjustments took of its receipts;
// the claim except (being saved again) does not count. 0 when the receipt is no live payment.
qint64 receiptRemainder(const QString& rectno, const QString& except = {});
// The refusal of claims on a receipt that come to more than its amount.
QString overspentRefusal(const QString& rectno, qint64 amount, qint64 claimed);
// The refusal of a previous adjustment (BK) that names a receipt of the registration it is made
// on: that receipt is counted as paid there already.
QString ownReceiptAdjustmentRefusal(const QString& rectno);

// Marks the payment row of the receipt cancelled (cancel Y, lastmod now), keeping its amount:
// sums and balances leave cancelled rows out; the paid amount of its registrations is worked out
// again in the same transaction. A payment dated on a closed day, one that a live refund names and
// one whose cancellation would leave less than nothing collected are refused with SaveRefused,
// nothing written (MoneyDoor::cancelPayment). Errors reach the caller.
void cancelPaymentRow(const QString& rectno);

} // namespace vitalora
