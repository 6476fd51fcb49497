#pragma once
// The collection and revenue lists, each one definition run by the report frame (report_frame.h)
// and registered as the report method of its name:
//   PrintUserCollectionReport  payment rows of a period user by user (work table TMPACCT)
//   printServicesReport      bill lines service by service, by date or bill range
//   printConcesionReport     concessions of a period by who authorised them (work table tmpconc)
// registerRegisterReports registers these and the registers and cancellation lists (nine).

#include "reportkit/report_form_definition.h"

namespace vitalora {

ReportProcedure userCollectionReport();
// The rows of the user-wise collection (work table TMPACCT refilled), its heading and its
// totals-only switch (details other than "Y"); the standard report and the form's share them.
Recordset userCollectionRows(const ReportPeriod& period, const QString& user, const QString& details,
                             ReportRunOptions& options);
ReportProcedure servicesReport();
// The concession report; the concession report form (frmconcession) runs the same rows over its
// own dates (Text1, Text2) in its six columns, every width from its width boxes.
enum class ConcessionLayout { StandardReport, ConcessionForm };
ReportProcedure concessionReport(ConcessionLayout layout = ConcessionLayout::StandardReport,
                                 ReportProgress progress = {});
// Registers the nine as report methods.
void registerRegisterReports();

}  // namespace vitalora
