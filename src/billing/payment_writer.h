#pragma once
// The writer of PAYMENT rows (receipts, advances, refunds, credits, debits): the serial number
// within the registration, the user and time of the change and the accounts link number are
// filled in; the row is inserted, or the row of an existing receipt number updated. It runs in the
// caller's transaction and raises its failures, so that the caller's save rolls back whole.

#include "data/amount.h"

#include <QDateTime>
#include <QString>

namespace vitalora {

class Connection;

// One payment row as the caller gathered it.
struct PaymentRow {
    QString patno;            // registration number
    QDateTime date;           // payment date and time (BDate)
    QString billKind;         // Type: the registration's bill kind, such as "G"
    QString rectno;           // receipt number
    Amount amt;
    QString drcr;             // receipts pass "C"
    QString ptype;            // payment kind (PA, AD, RF, CR, ...)
    QString pcode;            // patient code
    int sno = 0;              // serial number within the registration; 0: the next one
    bool cancelled = false;   // inserts only: Cancel "Y"
    QString paymode;          // "C" cash or another PAYTYPE code
    QString chqno;
    QDateTime chqdt;          // comes back as 1 January 1900 for a cash payment
    QString bankname;
    QString againstReceipt;   // AGNSTRECT
    QString dcode;            // department
    QString narration;        // descr
    QString splitCode;        // spltrid: the split receipt the row belongs to
    QString panelAdjustment;  // PANELPSNO: the panel adjustment of a credit row (written when given)
    bool numberUnused = false;  // the receipt number was drawn by this save: no row holds it yet
    // The accounts link number: the row's stored one, else the next of series LNO (every row the
    // payment writer writes); false: none is drawn, a new row is written without one and a stored
    // row keeps its own (the payment entry with its link to the accounts off).
    bool drawsLinkNumber = true;
};

// The next serial (sno) of the registration's PAYMENT rows, drawn under the registration's serial
// lock, which is held until the caller's transaction ends: every kind of row (receipts, refunds,
// credit notes, advances) draws under the same lock, so two workstations never share a serial.
// Call it inside a Transaction on the connection.
int nextPaymentSerial(const QString& patno, Connection& connection);

// Writes the row through the money door: insert (MoneyDoor::writePayment, with Cancel and sno) or
// update of the rows of its receipt number (MoneyDoor::changePayment: their Cancel and sno kept; so
// are their against-receipt, department and split-receipt columns when the row leaves them empty,
// as a window that does not show them does). A negative or too large amount, an entry date
// outside 1900-2099, a closed day of the row's date or (on an update) of the stored receipt's
// date, and an update that changes the amount, date, registration or kind of a receipt a live
// refund names, are refused with SaveRefused (its message
// alone for the clerk), nothing written; so is a save that leaves a registration outside the money
// bounds. The link number is the receipt's own, or the next of series LNO when it has none (a row
// that draws none keeps a stored one and is written without one when new). The
// paid amount of BILLS (updateBillPaid) is worked out again for the row's registration and, on an
// update that moves the receipt, for the one it leaves. True when written; False when the accounts
// hook refuses the payment (nothing written). Errors (the series, the writer) are raised.
// connection: null for the shared one.
bool addPayment(PaymentRow& row, bool insert, Connection* connection = nullptr);

}  // namespace vitalora
