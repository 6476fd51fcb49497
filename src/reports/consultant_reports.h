#pragma once
// The consultant reports, each one definition (query with bound values, columns, groups, totals)
// run through runReport:
// - the consultant share report: the saved shares (consshare) of chosen consultants over a range of
//   dates, grouped by consultant with share totals. Its own form (FRMREPCONSSHARE) and the standard
//   report PrintConsWiseShareReport run the one definition; the standard report adds the patient's
//   name, orders each consultant's lines by registration, offers its widths and shows the end bound
//   with its time (ShareReportVariant).
// - the consultant performance break-up: OPD and IPD cases and amounts of chosen consultants and
//   units, referred cases apart, gathered into the work table CONSPERBRK (a temporary table of the
//   run's connection). Its form (frmconsperform) and the standard report PrintConsShareAnalysis run
//   the one definition.
// - the consultant visit report (the form "consultant"): the consultant visit lines of a period or
//   bill-number range, OPD, IPD or both, grouped by consultant name.
// Every period covers whole days: from the first day at 00:00 up to the day after the last.

#include "data/recordset.h"
#include "printing/report_column_definitions.h"
#include "printing/report_runs.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace vitalora {

// --- Consultant share report ---

enum class ShareReportVariant {
    ShareForm,        // FRMREPCONSSHARE: bill, registration, discharge, share, description
    StandardReport,   // PrintConsWiseShareReport: the patient's name too, widths adjustable
};

struct ConsultantShareSelection {
    QStringList consultants;
    QDate from;
    QDate to;
    ShareReportVariant variant = ShareReportVariant::ShareForm;
    QHash<QString, int> widths{};   // the standard report's adjusted widths, by field (upper case)
};

struct ConsultantReport {
    reportColumnList columns;
    Recordset rows;
    ReportRunOptions options;
};

inline constexpr char kNoConsultantChosen[] = "NO Consultant Seleted";

reportColumnList consultantShareColumns(ShareReportVariant variant);
ConsultantReport consultantShareReport(const ConsultantShareSelection& selection);
// Says kNoConsultantChosen when none is chosen; otherwise runs the report in the output kind.
void printConsultantShareReport(int kind, const ConsultantShareSelection& selection);

// --- Consultant performance break-up ---

struct BreakupSelection {
    QStringList consultants;
    QDate from;
    QDate to;
};

inline constexpr char kNoConsultantsForBreakup[] = "Please Select some consultants";

// Empties and refills CONSPERBRK: one row per chosen consultant with a line in either pass.
void fillConsultantBreakup(const BreakupSelection& selection);
reportColumnList consultantBreakupColumns();
QString consultantBreakupHeading(const BreakupSelection& selection);
// Says kNoConsultantsForBreakup when none is chosen (CONSPERBRK left as it was); otherwise fills
// CONSPERBRK and runs the report in the output kind.
void printConsultantBreakup(int kind, const BreakupSelection& selection);

// --- Consultant visit report ---

struct VisitSelection {
    enum class Kind { Opd, Ipd, Both };
    Kind kind = Kind::Both;
    bool byBill = false;                  // "&Bill": IPD by bill-number range
    QDate from;
    QDate to;
    QString fromBill;
    QString toBill;
    bool serviceDateAsDischarge = false;  // "&Show Service Dt as Discharge Dt."
    QString discharge = QStringLiteral("Y");   // IPD: the bills' discharge flag, "Y" or "N"
    QStringList consultants;
    // The widths of the four columns (0 leaves a column out).
    double widthDate = 14;
    double widthRegn = 10;
    double widthName = 20;
    double widthAmount = 10;
};

inline constexpr char kVisitEnterYN[] = "Enter Y/N";
inline constexpr char kVisitBadRange[] = "The value in the From field cannot be greater than the value in the To field";
inline constexpr char kVisitNoConsultant[] = "Select Consultant";

// The refusal of the choices (one of the three texts above), or empty when the report may run.
QString visitRefusal(const VisitSelection& selection);
ConsultantReport consultantVisitReport(const VisitSelection& selection);


}  // namespace vitalora
