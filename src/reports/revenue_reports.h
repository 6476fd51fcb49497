#pragma once
// The department revenue and collection summaries, each one definition run by the report frame
// (report_frame.h) and registered as the report method of its name:
//   PrintDeptWiseOPdCollsReport     OPD revenue of a period by department, then IPD collections,
//                                   late OPD payments, refunds and credit notes (work table
//                                   tmphospsumm), with collections by mode under the table
//   printOPDRevenuSummaryNew        the period's receipts spread over the departments of the lines
//                                   they paid (work table tmphospsumm)
//   PrintDepWiseIndvOPDCollsReport  one row per registration with a column per department (work
//                                   table TMPDPTOPD)
//   printDetailRevenuSummary        every bill line of a period by department
//   PrintTotalCollectionReport      IPD and OPD revenue by department (work table TMPTOTALREV)

#include "reportkit/report_frame.h"

#include <QList>
#include <QString>

namespace vitalora {

ReportProcedure deptRevenueSummaryReport();
ReportProcedure deptCollectionSummaryReport();
ReportProcedure deptIndividualCollectionReport();
ReportProcedure detailRevenueReport();
ReportProcedure totalRevenueReport();

// A department's share of the collection: its quantity, gross, net and the concession between.
struct DeptTotal {
    QString dcode;
    double qty = 0;
    double Billamt = 0;
    double netamt = 0;
    double discamt = 0;
};
// Department totals keyed by code, compared without regard to case, in the order first added.
using DeptTotals = QList<DeptTotal>;
// Adds one contribution under the code: quantity, gross and net, and gross less net as concession.
void updtdptvalue(DeptTotals& totals, const QString& code, double qty, double gross, double net);

// Registers the five as report methods.
void registerRevenueReports();

}  // namespace vitalora
