#pragma once
// The standard reports on deposits and IPD balances, each one definition run by the report frame
// (report_frame.h) and registered as the report method of its name:
//   printExhaustList         admitted patients' bills so far against their deposits (work table tmpdeposit)
//   PrintPatDisReport        discharges of a period, by day or by consultant (work table tmptable)
//   PrintAdmPatReport        admissions of a period valued as on a day, by day or by consultant (tmptable)
//   printAdmUnderDeptReport  discharged admissions of chosen departments, by department
//   printTurnOverReport      payments, refunds and credit notes day by day (work table TmpTurnOver)
//   printBalanceReport       balances of a period's discharged or admitted patients (tmptable)
//   PrintPatDietSummary      room days by room type of the discharged, with diet charges
//   PrintBillPaymentSummary  admissions of a period or a bill range with their payments (tmppayments)
//   printPatWiseReport       every registration of the chosen patients with its balance (tmptable)
// Every bill amount and balance comes from the billing computations (the money of the run's
// selection read at once, as billAmount and patientBalance give it): one list of payment kinds and
// cancelled receipts counted nowhere, so that the IPD bill window and these reports give one balance. The work tables are temporary tables of the
// run's connection, so two desks printing at once never mix their rows.

#include "reportkit/report_form_definition.h"

#include <QStringList>
#include <functional>

namespace vitalora {

ReportProcedure depositExhaustReport();
// The discharge patient report; the discharge form (frmdischarge) runs the same rows over its own
// consultant boxes (confrom, conto), its names as wide as tpatname and its room as troom (a room
// width of 0 puts the room after the name).
enum class DischargePatientLayout { StandardReport, ConsultantForm };
ReportProcedure dischargePatientReport(DischargePatientLayout layout = DischargePatientLayout::StandardReport,
                                       ReportProgress progress = {});
// The admitted patient report; the admitted patient form (frmadmrep) runs the same rows over its
// own inputs (fdate, tdate, provdate, confrom, conto), its widths from its boxes (tpatname the name,
// tconsname the consultant's name, tamt the amounts, troom the room: blank or 0 leaves the room out
// and puts it after the name in brackets), the wait window's text moving every fifth row.
enum class AdmittedPatientLayout { StandardReport, AdmissionForm };
ReportProcedure admittedPatientReport(AdmittedPatientLayout layout = AdmittedPatientLayout::StandardReport,
                                      ReportProgress progress = {});
// The admissions under department; its form (frmrepdept) runs the same rows over its own dates
// (kvdate1, kvDate2) and department choice (selectedDepartments: none chosen lists every
// department), one list in bill-number order under a grand total, its widths fixed.
enum class AdmissionsUnderDepartmentLayout { StandardReport, DepartmentForm };
ReportProcedure admissionsUnderDepartmentReport(
    AdmissionsUnderDepartmentLayout layout = AdmissionsUnderDepartmentLayout::StandardReport);
ReportProcedure collectionSummaryReport();
// The balance report; the balance report form (Balance) runs the same rows over its own inputs
// (fdate, tdate, Combo1, provdate, txtpanel, zerobal).
enum class BalanceLayout { StandardReport, BalanceForm };
ReportProcedure balanceReport(BalanceLayout layout = BalanceLayout::StandardReport, ReportProgress progress = {});
// dietRate: the daily diet rate of a room type (its code as RTYPE holds it); none gives every room
// type the patient stay summary's default rate of 50 a day. One column per room type (d01, d02, ...
// d99, d100, ...); the days in rooms of no room type on file in a column "Other" (d00), shown only
// when there are any. The diet lines go two to a footer line, more to a line past 24 room types.
ReportProcedure patientStaySummaryReport(std::function<double(const QString& roomType)> dietRate = {});
// The room types of the stay summary in the order of its columns, as RTYPE holds their codes.
QStringList stayRoomTypes();
// The bills payment register; the bills summary form (frmbillsummary) runs the same rows over its
// own inputs (Option1 by dates kvdate1 to kvDate2, else bill numbers Text1 to Text2), the name
// width from txtpname.
enum class BillsPaymentLayout { StandardReport, SummaryForm };
ReportProcedure billsPaymentRegisterReport(BillsPaymentLayout layout = BillsPaymentLayout::StandardReport,
                                           ReportProgress progress = {});
ReportProcedure patientWiseBalanceReport();

// The patient stay summary's daily diet rate of a room type when none is given.
inline constexpr double kDefaultDietRate = 50;

// Registers the nine as report methods.
void registerDepositReports();

}  // namespace vitalora
