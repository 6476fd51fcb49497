#pragma once
// The claim form of a TPA entry (frmTPAPrint, tpa_claim_form_window.h) without widgets: the panel's
// form file (PANEL.formfile, a layout saved as a report file) opened from the folder "reports" of
// the program folder, and the text objects of its details section that begin with "{" filled by
// expandTemplate from the entry's TPAMAST row joined with its patient and from three variables per
// line of the entry (its code; the code + "y": the Y/N answer; the code + "since": the description
// or amount). Only the designed texts are expanded: values from the rows are printed as they are.
//
// A form file name may name a file in a folder below "reports"; a name that is absolute or climbs
// out of it ("..") is refused, and so is a path that leads out of it through a link.

#include "data/recordset.h"
#include "printing/expression_functions.h"

#include <QString>
#include <memory>

namespace vitalora {

class Report;

// The messages of the window.
namespace tpa_claim_text {
inline const QString NoFileName = QStringLiteral("File name not specified");
inline const QString NoFile = QStringLiteral("File does not exist");
inline const QString OutsideReports = QStringLiteral("The form file must lie in the reports folder");
}  // namespace tpa_claim_text

struct TpaClaimForm {
    std::unique_ptr<Report> report;   // null when there is nothing to show
    QString message;                  // why there is nothing (empty: no panel, nothing said)
    Recordset header;                 // the entry joined with its patient; no row for an unknown number
    std::shared_ptr<DYNFUNC> library; // the line variables
};

// The path of a form file below the reports folder; message receives the refusal (and the path is
// empty) for an empty, absolute or climbing name or a missing file.
QString tpaClaimFormPath(const QString& formfile, QString& message);

// The entry's line variables added to the library.
void addTpaLineVariables(const QString& tpano, DYNFUNC& library);

// The panel's form opened and filled for the entry: its details section's format handler expands
// the placeholders each time it is formatted. No panel: no report and no message.
TpaClaimForm openTpaClaimForm(const QString& panelid, const QString& tpano);

}  // namespace vitalora
