#pragma once
// The numbers an OPD bill's lab order carries: its patient code, registration and receipt. The
// lab commits its order before the hospital commits the bill (billing/second_database_step.h), so
// these are drawn before the bill's save begins, in a transaction of the hospital's database of
// their own that names no document: a save cut short between the two COMMITs then leaves them
// handed out, never to be drawn for the next patient. A COMMIT of that transaction whose answer is
// lost counts as not made: they are drawn again, the lost ones left as holes that every later draw
// passes over. A save that is refused or fails before the lab's COMMIT goes out gives them back to
// their series; from that COMMIT on they stay the bill's (OpdBill::numbersHeldByLab).

#include "opd/opd_billing.h"

namespace vitalora {

// The draws of drawBillNumbers in a transaction of their own, committed before the caller's save
// begins (at most three times when a COMMIT's answer is lost). A refusal hands out nothing; drawn
// says which numbers the bill now holds from this call.
Refusal drawLabOrderNumbers(OpdBill& b, const BillDraws& draws, BillDraws& drawn);

// The numbers drawn gives back to their series, each while its series still stands at it (a daily
// registration number: its hand-out row deleted). Never raises: a number that cannot go back (the
// server away) stays a hole. The caller lets go of them on the bill.
void giveBackLabOrderNumbers(const OpdBill& b, const BillDraws& drawn);

}  // namespace vitalora
