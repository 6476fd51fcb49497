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

namespace register_reports {

// The OPD type chosen for the OPD register (txtOPDType): its code as typed (trimmed), its name and
// the three service codes it charges; all blank when no type is chosen.
struct OpdTypeChoice {
    QString code;
    QString name;
    QVariantList services;   // revisit, first visit, referral
};
OpdTypeChoice opdTypeChoice(const ReportRequest& r);

// The consultation lines the OPD register's choices select (the type, the period, the panel): the
// from and where of a select over billtr, bills, patient and consmast.
SqlFragment opdRegisterLines(const ReportRequest& r, const OpdTypeChoice& type);
// The register's order of those lines: by day and registration, then as they were written.
extern const QString kOpdRegisterOrder;

// Empties TEMPOPDREG of this connection and fills it with the lines in one statement, numbered
// from 1 in the register's order.
void fillOpdRegister(const SqlFragment& lines);

}  // namespace register_reports

}  // namespace vitalora
