#pragma once
// What the Cancel Receipt form (frmCancelReceipt, src/opd/receipt_cancel_form.h) shows of a receipt
// before it is cancelled: whether a payment row carries the number, its date and the one line about
// it. The cancellation itself is cancelReceipt.

#include "data/sql_fragment.h"

#include <QDateTime>
#include <QString>

namespace vitalora {

struct ReceiptToCancel {
    bool found = false;
    QDateTime date;  // PAYMENT.bdate
    QString caption; // "Regn No. <patno> Name: <name> Amt: <amount>"; blank without a registration
};

// The receipt of the number (any payment kind, cancelled or not).
ReceiptToCancel findReceiptToCancel(const QString& rectno);

// The pick list of receipts that may be cancelled: uncancelled payments (rectno, amt, bdate, patno).
SqlFragment cancellableReceiptsQuery();

// Cancels the receipt (for a user who passes the command's guard, the table of acts' CancelReceipt,
// else told and nothing changes): its bill lines and payment row are zeroed and marked cancelled with the
// reason, and when the receipt belongs to a registration (the patno of its first bill line), the
// user is asked first ("This receipt is associated with Registration No ...", No by default) and
// the registration's bill row is cancelled too (status C, amounts 0). Ends with "Recipt No. has
// been Canceled". A receipt number that no payment row or bill line carries is told and changes
// nothing; so does a receipt that a live refund names, a receipt or line dated in a closed day (checked inside the
// cancellation's transaction, holding the close table) and a cancellation that would leave a registration with less
// than nothing collected or credited above its charge (MoneyDoor::cancelReceipt names what to undo first). The paid
// amount of each registration the receipt paid is worked out again. True when cancelled; a failure is raised after
// everything was rolled back.
bool cancelReceipt(const QString& rectno, const QString& reason);

} // namespace vitalora
