#pragma once
// The OPD receipt as a text document: one PAYMENT row with the bill lines saved under its number,
// printed on the text writer or in the report window. Setting syoprctyp picks the layout: "C"
// (trimmed, any case) the Windows receipt form PrintopdRct; "2" exactly the stored template "ORC";
// "4" exactly the standard layout without service lines (the registration's other payments listed
// instead); anything else the standard layout: 25 heading lines, the lines by department with
// package contents, totals, the amounts in words, the payment mode, lab-report login lines and the
// footers syorecf1..5.

#include "printing/print_target.h"

#include <QString>
#include <memory>

namespace vitalora {

// Prints the receipt. rectNo comes back as stored (the standard layout). preview (or print mode 2)
// uses the report window; windowsPrint then prints all its pages at once instead of showing it.
// returnReport hands the report window opened here to *reportOut. With callerReport the receipt is
// printed into that open report, which is neither set up, started nor ended here. Messages: "No
// Record found for Receipt no ..." and "No OPD found for Receipt no ..." (standard layout), "OPD
// entry still not saved once. ..." and "please set the OPD receipt" (template); nothing is printed
// after any of them.
void printOpdReceipt(QString& rectNo, bool preview, bool windowsPrint, bool returnReport = false,
                     std::shared_ptr<printTarget>* reportOut = nullptr, printTarget* callerReport = nullptr);

}  // namespace vitalora
