#pragma once
// The reports that their forms show in a grid before printing (panel_grid_report_forms.h), each one
// definition: the grid shows its rows and every output hands the same rows to the runner.
// - Department-wise service summary: the bill lines of a period by department and service, with
//   quantity, gross and net after the lines' concessions. Inputs by control name: fromDate, ToDate,
//   Combotype ("OPD", "IPD", anything else both), optactualdt (lines by their own date; else IPD
//   admissions by their discharge date), the width boxes kvscodewidth, kvsnamewidth, kvqtywidth,
//   kvnetamtwidth, kvconsamtwidth, and the collections "selectedPanels" and "selectedDepts"
//   (empty: every code).
// - Panel-wise revenue: the net revenue of a period day by day, one column per panel (OPD lines by
//   their date, discharged admissions on their discharge day). Inputs: fromDate, ToDate,
//   Combocashcredit ("Cash", "Credit", anything else both), txtpanelWidth, txtRevenueWidth, the
//   collections "selectedPanels" and "selectedDepts". Work table tmpPanelRevenue.
// - Room-type-wise occupancy: for every day of a period, the in-patients whose room lines cover the
//   start of the day, one column per room type. Inputs: fromdte, todte, chkselall and cmbpanel,
//   Check1 and txtsource, roomlen, totallen, datelen. Work table ROOMTYP.
// Columns made per run are named by their place ("Panel1", "col2") and captioned from the data.
// The work tables are temporary tables of the run's connection.

#include "reportkit/report_form_definition.h"

#include <QDate>
#include <QString>

namespace vitalora {

ReportProcedure deptServiceReport();
// The grid's columns over the same rows: "Dept Code", "Dept Name", "Service Code", "Service Name",
// "Qty", "Amount", "Net Amount", grouped by department.
reportColumnList deptServiceGridColumns();

ReportProcedure panelRevenueReport();

ReportProcedure roomTypeOccupancyReport();
// The refusal of an occupancy period (empty: it may run): a To date after the server's date and
// time, or a From date after the To date.
QString occupancyPeriodRefusal(const QDate& from, const QDate& to);

}  // namespace vitalora
