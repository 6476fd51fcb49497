#pragma once
// The standard reports on registers and cancellations, each one definition run by the report
// frame (report_frame.h) and registered as the report method of its name:
//   PrintCancelledReceipts   cancelled receipts of a period (no launcher names it)
//   PrintCanceledReport      cancelled entries of the bill-number register, by date or bill range
//   printBillRegister        final bills of a period, optionally every bill number with the cancelled
//   PrintOPDCardListReport   OPD registrations of a period with their consultant in charge
//   PrintCancelOPDReport     cancelled OPD visits of a type, or lines cancelled with their receipt
//   PrintUserCollectionReport  payment rows of a period user by user (work table TMPACCT)
//   printServicesReport      bill lines service by service, by date or bill range
//   printConcesionReport     concessions of a period by who authorised them (work table tmpconc)
//   PrintOPDRegister         consultation lines of a period, day by day (work table TEMPOPDREG)

#include "reportkit/report_form_definition.h"

namespace vitalora {

ReportProcedure cancelledReceiptsReport();
ReportProcedure cancelledBillsReport();
// The bill register; the bill register form (frmBillReg) runs the same rows over its own dates
// (Text1, Text2) and kinds (Option1 regular bills, else every bill number with the cancelled), in
// its twelve columns (no days column), its widths from its width boxes.
enum class BillRegisterLayout { StandardReport, RegisterForm };
ReportProcedure billRegisterReport(BillRegisterLayout layout = BillRegisterLayout::StandardReport,
                                   ReportProgress progress = {});
ReportProcedure opdCardListReport();
ReportProcedure cancelledOpdReport();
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
ReportProcedure opdRegisterReport();

// Registers the nine as report methods.
void registerRegisterReports();

}  // namespace vitalora
