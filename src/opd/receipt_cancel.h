#pragma once
// What the Cancel Receipt form (frmCancelReceipt, src/opd/receipt_cancel_form.h) shows of a receipt
// before it is cancelled: whether a payment row carries the number, its date and the one line about
// it. The cancellation itself is cancelReceipt (billing/cancellations.h).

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

} // namespace vitalora
