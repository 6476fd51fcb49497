#pragma once
// The standard reports on IPD registers, each one definition run by the report frame
// (report_frame.h) in the IPD family (a column is offered in the width editor only where it says
// so), registered as the report method of its name:
//   printAdmissionRegister        admissions and cancelled admissions of a period with their rooms
//   PRNDISREG                     discharges of a period with their last rooms (work table tmpdis)
//   PrintDisSummaryRegisterReport discharge summaries of a period by case type
//   PrintDischPatRevenueReport    bill lines of discharged patients in chosen departments (TmpPatDisRev)
//   printAdDis                    admissions of a period, discharged apart from not (work table tmpad)
//   printRoomSummary              the room summary (src/reports/room_summary.h, work table tmprsummary)
//   PrintAdmnRegister             admissions of a period, of one panel or all (work table tmpadm)
//   printICDRegister              medical records of an ICD code range (work table tmpicdreg)
//   printIPDRevenuSummary         revenue of the discharged by department (work table tmpirevenue)
// The work tables are temporary tables of the run's connection, so two desks never mix their rows.

#include "reportkit/report_form_definition.h"

namespace vitalora {

ReportProcedure admissionRegisterReport();
ReportProcedure dischargeRegisterReport();
ReportProcedure dischargeSummaryRegisterReport();
ReportProcedure dischargedRevenueReport();
// The admission discharge register; its form (frmadmdisreg) runs the same rows over its own dates
// (kvdate1, kvDate2), with its captions and every width from its width boxes.
enum class AdmissionDischargeLayout { StandardReport, RegisterForm };
ReportProcedure admissionDischargeRegisterReport(
    AdmissionDischargeLayout layout = AdmissionDischargeLayout::StandardReport, ReportProgress progress = {});
ReportProcedure panelAdmissionRegisterReport();
// The ICD register; the ICD register form (frmicdreg) prints the same rows in its own layout: nine
// columns captioned in capitals (no serial number, ICD names, panel or status), every width set by
// the form's width boxes.
enum class IcdRegisterLayout { StandardReport, RegisterForm };
ReportProcedure icdRegisterReport(IcdRegisterLayout layout = IcdRegisterLayout::StandardReport);
// The IPD revenue summary; the revenue summary form (frmipdrev) runs the same rows over its own
// dates (Text1, Text2) and choice (Option1 by department, else by main department), its serial
// column the stored one, every width from its width boxes.
enum class IpdRevenueLayout { StandardReport, RevenueForm };
ReportProcedure ipdRevenueSummaryReport(IpdRevenueLayout layout = IpdRevenueLayout::StandardReport,
                                        ReportProgress progress = {});

// Registers the eight above and the room summary as report methods.
void registerIpdRegisterReports();

}  // namespace vitalora
