#pragma once
// The accounts voucher of an IPD bill (creaipdvoucher): a credit line per department account code
// for the services and room charges after their line concessions, a credit line "IPDCONS" for the
// bill's concession, a debit line for the net payable against the panel (or "PCA"), and a
// round-off line "RO" that makes debits equal credits. The lines go to the posting hook
// (postVouchers); no save of the window calls it.

#include "billing/voucher_posting.h"
#include "ipd/bill/ipd_bill.h"

namespace vitalora {

struct IpdVoucher {
    bool complete = true; // false: a charge's department has no account code (its grid stopped there)
    Collection<ZqVoucher> lines;
};

// Builds the lines from the bill as the window holds it and hands them to postVouchers under the
// bill's link number. Database errors reach the caller; nothing is handed on then.
IpdVoucher creaipdvoucher(const IpdBill& bill);

} // namespace vitalora
