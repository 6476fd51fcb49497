#pragma once
// The registers, each one definition run by the report frame (report_frame.h) and registered as
// the report method of its name:
//   printBillRegister        final bills of a period, optionally every bill number with the cancelled
//   PrintOPDCardListReport   OPD registrations of a period with their consultant in charge
//   PrintOPDRegister         consultation lines of a period, day by day (work table TEMPOPDREG)

#include "reportkit/report_form_definition.h"

namespace vitalora {

// The bill register; the bill register form (frmBillReg) runs the same rows over its own dates
// (Text1, Text2) and kinds (Option1 regular bills, else every bill number with the cancelled), in
// its twelve columns (no days column), its widths from its width boxes.
enum class BillRegisterLayout { StandardReport, RegisterForm };
ReportProcedure billRegisterReport(BillRegisterLayout layout = BillRegisterLayout::StandardReport,
                                   ReportProgress progress = {});
ReportProcedure opdCardListReport();
ReportProcedure opdRegisterReport();

}  // namespace vitalora
