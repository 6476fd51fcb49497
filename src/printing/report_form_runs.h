#pragma once
// The report runs that hand a column report to a form opened by name: the Crystal report form
// ("CrystalPrint") and the grid report viewer ("frmZevReportingGrid"). Each refuses rows at their
// end with "Sorry No data found", makes the label totals and opens the form modeless with the
// report's members (COLL, labelcoll, rs, the non-blank heading and footer lines ...). A form not
// built yet is named in a message.

#include "data/recordset.h"
#include "printing/report_column_definitions.h"

#include <QVariantMap>

namespace vitalora {

struct CrystalPrintVariables;
struct ReportRunOptions;

// The group column of the Crystal report: the grpfl, untrimmed, of the last untotalled column whose
// grpfl is not blank; empty when none.
QString crystalGroupField(const reportColumnList& columns);

// The members a report form reads: COLL, labelcoll, rs and WRAPREPORT, repohd .. repohd12 and
// repfoot1 .. repfoot12 when not blank, AdditionalHeader and Additionalfooter when set.
QVariantMap reportFormMembers(const reportColumnList& columns, const Recordset& rs, const ReportRunOptions& options);

// Sets the Crystal report form's variables from the members printCrystalReport hands over.
void setCrystalPrintMembers(CrystalPrintVariables& form, const QVariantMap& members);

// The Crystal run: the recordset moved to its first row, grpfld and printpageno set.
void printCrystalReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& options);
// The grid run: the recordset in its current position; also CLOSERSAFTERUSE, group, GRPCAP,
// SUBGRPCAP, extralinespace and printpageno.
void showGridReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& options);

} // namespace vitalora
