#pragma once
// Sections of an IPD bill that the bill printers print into the session they hold: the footer (the
// five footer lines, or the 'BIL' template expanded over the bill row for head type "4"), the
// credit notes of the registration (CR, their total handed back) and the concessions (the
// department-wise concession and the discount with its CONSDETL lines), and how a claim elsewhere
// on the registration's receipts is named among the refunds. None of them starts, pages or ends
// the session; cancelled payment rows are left out.

#include "data/recordset.h"
#include "data/sql_fragment.h"
#include "printing/print_target.h"

#include <QString>
#include <array>

namespace vitalora {

void printBillFooter(printTarget& target, const QString& headType, const SqlFragment& billQuery,
                     const std::array<QString, 5>& footer);

// Adds the amount of every credit note of the registration to creditTotal (which it does not
// reset) and prints the section when there is one. notes: the registration's live payment rows of
// kind CR, by bdate and rectno.
void printBillCreditNotes(printTarget& target, Recordset notes, double dptcons, const QString& billType,
                          double& creditTotal);

void printBillConcessions(printTarget& target, const QString& regNo, const QString& billType, double dptcons,
                          double discount);

// How a print names, under its refunds, a claim another registration made on one of the
// registration's receipts (a row of claimsElsewhereOf, billing/payment_sums.h): the registration
// the money went to.
QString claimElsewhereText(const Recordset& claim);

// Leaves out the payment rows marked cancelled (as every payment sum does).
extern const char* const kLivePayment;

}  // namespace vitalora
