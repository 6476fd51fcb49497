#pragma once
// How a package divides into its contents (frmPackPrint), without widgets: for a registration,
// every package charged on its bill split by the shares of its contents (percentages of what was
// billed for it, less the line's concession, or fixed amounts); for one package of the master,
// the same over a rate the user may change. The split lines go into the run's work table
// TMPPACKPRIN (a temporary table of this connection, so that two workstations never share it)
// and are printed by the report runner with a two-column list.
//
// The custom patient letter settings (Form1) are kept here too: one ZqCustReportSet row per
// letter code.

#include "printing/report_column_definitions.h"
#include "printing/report_runs.h"

#include <QList>
#include <QString>
#include <optional>

namespace vitalora {

struct PackageBreakupRun {
    ReportRunOptions options;   // the headings, the group and the usual report options
    bool grouped = false;       // registration use: grouped by package name
};

// Fills TMPPACKPRIN for the registration ("Package Breakup details for " R, the patient's name).
PackageBreakupRun fillRegistrationBreakup(const QString& patno);
// Fills TMPPACKPRIN for the package over base ("Breakup details of " and its name); nullopt when
// the package has no contents (nothing is printed then).
std::optional<PackageBreakupRun> fillPackageBreakup(const QString& packcode, double base);
// The work table's rows, ordered by package name when grouped.
Recordset packageBreakupRows(bool grouped);
// "Description" (Name2, 50) and "Rate" (Rate, 15, totalled), grouped by packdescr when grouped.
reportColumnList packageBreakupColumns(bool grouped);
// The report of the run with the four footer lines: the report viewer (preview) or the text
// writer.
void printPackageBreakup(PackageBreakupRun& run, const QStringList& footers, bool preview);

// ---- Custom patient letter settings ----

struct LetterSettings {
    QString header;   // RTF
    QString detail;   // RTF
    QString footer;   // RTF
    double left = 0, top = 0, bottom = 0;   // inches
};

// The letter's stored settings; empty ones when the code has none.
LetterSettings loadLetterSettings(const QString& code);
// Replaces the code's row in one transaction.
void saveLetterSettings(const QString& code, const LetterSettings& settings);
// The placeholders the detail part may hold, in order: {placeholder, caption}.
QList<std::pair<QString, QString>> letterPlaceholders();

}  // namespace vitalora
