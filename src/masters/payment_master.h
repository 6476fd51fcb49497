#pragma once
// The payments master: the receipts table (PAYMENT) in the entry form, tag "PAYMENT". Add draws the
// next receipt number (series RCP); OK writes the payment as an ordinary payment received (PTYPE
// "PA", drcr "C", its serial number among the registration's payments, the user and the time) and
// offers to print its receipt; Delete, for a manager or an administrator only, deletes the payment.
// Saving, editing and deleting recompute the bill's paid total (BILLS.paid) from its payments in
// the same transaction. A negative amount is refused before the save; a payment dated (or, for an
// edit or a deletion, stored) on a closed day is refused inside it, under the close table's lock,
// and rolled back. The serial number is drawn under the registration's serial lock.

#include <QString>

namespace vitalora {

class dbformgrid;

void openPaymentMaster();

// "X" saved, "R" refused or failed (the form stays editing).
QString savePaymentMaster(dbformgrid& form);
// "E" refused (the role, a closed day) or failed, "X" deleted or declined by the user.
QString deletePaymentMaster(dbformgrid& form);

void installPaymentMasterHooks();
// Registers the opener as a menu procedure, and the hooks.
void registerPaymentMaster();

}  // namespace vitalora
