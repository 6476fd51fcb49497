#pragma once
// The report runs of a column report: runReport picks the output by kind; printDosReport renders
// it as fixed-width text through the text writer (kind 1 prints, kind 3 previews);
// showReportViewer hands it to the report viewer form ("testform"), kind 4 goes to the HTML report
// (html_report.h), kind 100 to the grid viewer ("frmZevReportingGrid", report_form_runs.h). Forms
// not built yet are named in a message and nothing is printed.

#include "data/recordset.h"
#include "printing/report_column_definitions.h"

#include <QString>
#include <QVariant>
#include <array>
#include <memory>

namespace vitalora {

// Everything a launcher hands to runReport besides the kind, the columns and the rows.
struct ReportRunOptions {
    std::array<QString, 12> headings;    // heading lines 1 to 12
    std::array<QString, 12> footers;     // footer lines 1 to 12
    QString dropTable;                   // a work table to drop when the report is done
    bool printpageno = false;            // a page index at the end
    bool WRAPREPORT = false;
    bool CLOSERS = false;
    bool showgt = false;
    bool extralinespace = false;
    QString group;                       // the main group field
    int firstPage = 1;
    bool sumOnly = false;                // every column sum-only
    QString GRPCAP, SUBGRPCAP;
    bool dynamicPrint = false;
    bool extraspaceingrp = false;
    QString reportID;
    int orientation = -1;                // the viewer's printer orientation; -1 keeps the printer's
    bool PageBreakonMainGroupChange = false;
    QVariant continuerepform;            // the viewer page this report continues
    bool calculateonpreview = false;
    QVariant lastPage;                   // out: the viewer's last page
    std::shared_ptr<Collection<QString>> AdditionalHeader;
    std::shared_ptr<Collection<QString>> Additionalfooter;
    bool newPagePerGroup = false;        // every column starts a new page per group
    int paperSize = -1;
    bool hideRunDate = false;
    bool footersAsTyped = false;         // footer lines print as typed: their first letter is no print code
    double AdditionalTopMargin = 0;
    bool isHideStandardHeader = false;
    QString countnum;
};

// Output kinds of runReport.
namespace reportKind {
constexpr int ViewerPrintAll = 0;
constexpr int TextPrint = 1;
constexpr int Viewer = 2;
constexpr int TextPreview = 3;
constexpr int Html = 4;
constexpr int Grid = 100;
}  // namespace reportKind

// A new label-total list: one record per column whose subtotal or gtotal is "Y", under its varname.
std::shared_ptr<labelTotalList> labelTotalsFor(const reportColumnList& columns);

// Whether the current row of rs counts in the row counts of the totals: every row does, except one
// whose totalled columns all print an empty value blank (blanknull) and all hold none, a row that
// is listed but carries no amount (a cancelled receipt). Every writer counts by it.
bool rowCountsInTotals(const reportColumnList& columns, const Recordset& rs);

// Says that the form is not part of this version yet; true when it is.
bool reportFormMissing(const QString& formName, const QString& what);

// Drops the table when it is a work table this connection made (a report's DELTABNAME); any other
// name, and a blank one, is left alone.
void dropReportWorkTable(const QVariant& name);

void runReport(int kind, reportColumnList& columns, Recordset& rs, ReportRunOptions& options);
void printDosReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& options, bool preview);
void showReportViewer(const reportColumnList& columns, Recordset& rs, ReportRunOptions& options, bool printAllPages);

}  // namespace vitalora
