#pragma once
// The service-wise report (deptreport of the form servicewiserep): the bill lines dated in a range
// of days, service by service, with quantity and amount totals per service. Inputs by control
// name: fdate/tdate, tchoice ("BOTH", "IPD", "OPD"), Combo1 ("BOTH", "CASH", "CREDIT"; read only
// when request.syrqcashcred), tconsultant, chkservice (every service) or the collection
// "selectedServices", regstext (one registration), tsumonly ("Y": totals only) and the width boxes
// tbill, tstatus, tpanel, tpatname, tsname, tamt, Tcons, trate, tqty, costlen.

#include "reportkit/report_form_definition.h"

namespace vitalora {

ReportProcedure serviceWiseReport();

// Registers deptreport as a report method.
void registerServiceWiseReport();

}  // namespace vitalora
