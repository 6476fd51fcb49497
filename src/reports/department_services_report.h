#pragma once
// The department-wise services report (deptreport of the form frmdeptt): the bill lines of the
// chosen departments dated in a range, grouped by department, with quantity and amount totals.
// Inputs by control name: kvdate1/kvDate2 (whole days) or, when timeMode is ticked, fdate/tdate
// (to the minute); tchoice ("IPD", "OPD", "BOTH"), tpanel ("Y": panel bills only), TXTUSER,
// regstext, tconsultant, Combo1 ("CASH"/"CREDIT", filtering only when request.syrqcashcred),
// HIDEBILL, tsumonly, the width boxes tsno, tpatname, trefby, tsname, tamt, trate, Tcons,
// tusername, lenpanel, tbill, tpatno, trctno, tqty, and the collection "selectedDepartments".

#include "reportkit/report_form_definition.h"

#include <QStringList>

namespace vitalora {

ReportProcedure departmentServicesReport();

// The department codes a user's department list ("{01}{05}") allows; empty: every department.
QStringList allowedBillingDepartments(const QString& userDeptBill);

}  // namespace vitalora
