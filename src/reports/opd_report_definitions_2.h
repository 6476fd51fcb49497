#pragma once
// The definitions of the second set of OPD and collection report forms (opd_report_forms_2.h),
// without widgets, read from the form's ReportRequest:
// - userCollectionFormReport: usercollrep, the payment rows of tdatefrom..tdateto user by user
//   (tuser: one user), totals only unless tdet is "Y"; the rows and heading are the standard
//   user-wise collection's (userCollectionRows, work table TMPACCT); widths from tdat, trno, tamt
//   and ttyp, a width of 0 leaving its column out.

#include "reports/report_form_definition.h"

namespace vitalora {

ReportProcedure userCollectionFormReport();

// Registers the definitions as report methods under the forms' report routines' names.
void registerOpdReportDefinitions2();

}  // namespace vitalora
