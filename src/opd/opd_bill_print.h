#pragma once
// The OPD bill of one registration as a text document (every BILLTR line of the PATNO), on the
// text writer or in the report window: 22 heading lines repeated on every page, the lines by
// department (or one total per department, summarised), the totals with tax and concession, the
// narration and remark, the payments received, and the signature lines; footers syopblft1..5 with
// "[USERNAME]" replaced. Setting syopbtyp "C" (any case) hands the bill to the Windows bill form
// PrintopdBill instead.

#include "printing/print_target.h"

#include <QString>
#include <memory>

namespace vitalora {

// Prints the bill. billNo comes back as the first line's bill number (text layout). preview (or
// print mode 2) uses the report window; windowsPrint then prints all its pages at once.
// withoutAmounts leaves out the amounts, the totals and the payments (department totals of a
// summarised bill keep theirs). returnReport hands the report window opened here to *reportOut.
// With callerReport the bill is printed into that open report, which is neither set up, started
// nor ended here. Messages: "This is not an OPD receipt" (no lines) and "This Bill is not defined
// properly for OPD No ..." (no bill row); nothing is printed after either.
void printOpdBillText(const QString& patno, QString& billNo, bool preview, bool windowsPrint, bool summarised,
                      bool withoutAmounts, bool returnReport = false,
                      std::shared_ptr<printTarget>* reportOut = nullptr, printTarget* callerReport = nullptr);

}  // namespace vitalora
