#pragma once
// The panel reports, each one definition run by the report frame (report_frame.h) and registered
// as the report method of its name:
//   PrintPanelRegisterOPD           OPD registrations and bills of the chosen panels (work table tmppanelopd)
//   PrintPanelReportIPD             admissions of the chosen panels with their money (work table tmppanel)
//   PrintPanelConsReport            admissions of a period counted by consultant and panel (tmpconspanel)
//   PrintPanelWiseRoomOcp           admissions of a period counted by consultant and room type (tmproompanel)
//   PrintPenalwiseConcessionReport  bill lines of the chosen panels against the hospital's own rate
//                                   (a work table of its own per run, xttmptab and the time)
// Bill amounts, payments and balances come from the billing computations. The work tables are
// temporary tables of the run's connection, so two workstations never mix their rows.

#include "reportkit/report_frame.h"

#include <QString>
#include <QStringList>

namespace vitalora {

// The OPD panel register as the report method prints it, or as the services-availed form prints
// it: only the registrations with a live line of the chosen departments (colldpt), the services
// of those lines alone, and the user who entered the bill.
enum class OpdPanelLayout { Register, ServicesAvailedForm };
ReportProcedure opdPanelRegisterReport(OpdPanelLayout layout = OpdPanelLayout::Register);
ReportProcedure ipdPanelRegisterReport();
ReportProcedure panelConsultantReport();
ReportProcedure panelRoomOccupancyReport();
ReportProcedure panelConcessionReport();

// Column maps: each entry is a column name, a back-quote and a code ("P001`CGHS"). A code is found
// by the program's rule for codes: trimmed, without regard to case.
// The column of the code; "Other" when no entry has it.
QString getMappedColumnOrOther(const QString& code, const QStringList& map);
// The column of the code; empty when no entry has it.
QString getMappedColumn(const QString& code, const QStringList& map);
// The column name after name: its trailing number plus one, widened rather than wrapped (d99 gives
// d100, P999 gives P1000).
QString nextMapColumn(const QString& name);

// Registers the five as report methods.
void registerPanelReports();

namespace panel_reports {
// How the OPD panel register fills its work table (OnServer: the registrations the server can
// value exactly by one insert ... select, the others row by row).
void setRegisterFill(WorkTableFill fill);
}  // namespace panel_reports

}  // namespace vitalora
