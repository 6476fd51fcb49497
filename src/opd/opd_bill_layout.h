#pragma once
// The drawn OPD bill of one registration on the layout engine: the "OB" page set's rich-text
// heading, the patient details on the label/value grid, the lines by department (or one total per
// department, summarised), total, concession and net amount (the concession pair left out when no
// line has a concession), the stored bill amount in words, the narration and remarks, every payment
// of the registration newest first with their total, and the acknowledgement with "Auth. Sign.".

#include "printing/report_layout.h"

#include <QString>
#include <memory>

namespace vitalora {

struct OpdBillLayout {
    std::unique_ptr<Report> report;
    QString caption;   // "OPD Bill of " and the patient's name
};

// The layout file the bill is written to each time it is built, in the program folder.
inline constexpr const char* kOpdBillLayoutFile = "Report.rpt";

// Builds the bill (A4 portrait) and writes its layout file.
OpdBillLayout buildOpdBillLayout(const QString& patno, bool summarised);

}  // namespace vitalora
