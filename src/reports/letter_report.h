#pragma once
// The letters report: the standard letters of LETMAS, one detail band each (code, description,
// text) on the layout engine, with no header or footer. frmletter (medical_record_report_forms.h)
// shows it in the report viewer, from which it is printed.

#include "data/recordset.h"
#include "printing/report_layout.h"

#include <memory>

namespace vitalora {

// The letters whose code lies from the first code to the last (text order, both inclusive); a
// blank bound leaves that end open. In code order.
Recordset letterRows(const QString& firstCode, const QString& lastCode);
// The report "letter" over the rows: width 9075 twips, Arial 8.25 pt, one band of 7350 twips per
// letter holding the code (1584, 144; 2880 x 432), the description (1584, 864; 5616 x 720) and the
// text (1584, 1872; 5610 x 5475).
std::unique_ptr<Report> letterReport(const Recordset& rows);

}  // namespace vitalora
