#pragma once
// The standard reports on consultants, each one definition run by the report frame
// (report_frame.h) and registered as the report method of its name:
//   printDoctorAdm               bill lines of the registrations of each refer-by doctor in a period
//   PrintDoctorsList             the consultant master as an address list, by speciality
//   printConsultantVisitSummary  consultation lines of a period per consultant, OPD old and new apart
//                                from IPD (work table tmpconsvisit)
//   PrintConsWiseShareReport     the saved consultant shares of a period (the share report's
//                                definition, reports/consultant_reports.h)
//   printConsWiseReport          days under each consultant by room type, from the medical records
//                                (work table tmpconperf; its room-type columns as the price lists')
//   PrintConsShareAnalysis       the consultant performance break-up (the break-up's definition,
//                                reports/consultant_reports.h; work table CONSPERBRK)
// The work tables are temporary tables of the run's connection, so two desks never mix their rows.

#include "reportkit/report_frame.h"

namespace vitalora {

// The refer-by doctor report; the admitted-by-doctor form (docrpt) prints the same lines with its
// own columns (pro_report_forms.h) and needs the doctor, the patient and the service on file: its
// lines are ordered by the doctor's name and headed "ReferBy Doctor Report from ".
enum class ReferByDoctorLayout { StandardReport, DoctorForm };
ReportProcedure referByDoctorReport(ReferByDoctorLayout layout = ReferByDoctorLayout::StandardReport);
ReportProcedure doctorsListReport();
ReportProcedure consultantVisitSummaryReport();
ReportProcedure consultantShareStandardReport();
// The consultant wise performance report; the consultant performance form (frmconperf) prints the
// same rows with its own widths (its width boxes set the four fixed columns) and a heading of the
// two dates alone.
enum class ConsultantPerformanceLayout { StandardReport, PerformanceForm };
ReportProcedure consultantWisePerformanceReport(
    ConsultantPerformanceLayout layout = ConsultantPerformanceLayout::StandardReport);
ReportProcedure consultantBreakupStandardReport();

// Registers the six as report methods. The share report and the break-up replace the registrations
// of the consultant forms' file under the same names: one definition each, run on the frame.
void registerConsultantStandardReports();

}  // namespace vitalora
