#pragma once
// The definitions of the user-wise collection, service and payment collection report forms
// (user_service_payment_report_forms.h), without widgets, read from the form's ReportRequest:
// - userCollectionFormReport: usercollrep, the payment rows of tdatefrom..tdateto user by user
//   (tuser: one user), totals only unless tdet is "Y"; the rows and heading are the standard
//   user-wise collection's (userCollectionRows, work table TMPACCT); widths from tdat, trno, tamt
//   and ttyp, a width of 0 leaving its column out.
// - serviceReportRows / serviceReportColumns: Service, the bill lines by service code in a date
//   or bill-number range (Option1 dates kvdate1..kvDate2, else Text4..Text5), within the codes
//   Text1..Text2; the rows are the standard services report's (servicesReport); the preview
//   sizes its columns from tdate, trno, tqty and tamt, the text print uses fixed widths.

#include "reportkit/report_form_definition.h"

namespace vitalora {

ReportProcedure userCollectionFormReport();

// The range checks (their message said, nullopt), then the lines, or "No record found" and
// nullopt; the heading for the viewer (textPrint: the text writer's heading and rule).
std::optional<Recordset> serviceReportRows(const ReportRequest& r, bool textPrint, ReportRunOptions& options);
reportColumnList serviceReportColumns(const ReportRequest& r, bool textPrint);

// payment: the payment rows between kvdate1 at MaskEdBox1 and kvDate2 at MaskEdBox2 (HH:MM),
// of one user when TEXT3 is filled, grouped by their stamp; an incomplete time or no row says so
// and gives nullopt.
std::optional<Recordset> paymentCollectionRows(const ReportRequest& r, bool textPrint, ReportRunOptions& options);
reportColumnList paymentCollectionColumns(bool textPrint);

// Registers the definitions as report methods under the forms' report routines' names.
void registerOpdReportDefinitions2();

}  // namespace vitalora
