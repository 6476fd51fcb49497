#pragma once
// The report style of the paged report viewer: one row of the table testfrm, shared by every user
// (border lines, row and column rules, the grey band under headings and totals, shaded alternate
// rows, margins and a font name as typed on the style form). The viewer reads it before it lays
// out each page; the style form (frmcustrep) saves it.

#include <QString>

namespace vitalora {

struct ReportStyle {
    QString repstyl;               // the ready-made style's name the row was saved from
    double repsettopmargin = 0;
    double repsetbottommargin = 0;
    double repsetleftmargin = 0;
    double repsetrightmargin = 0;
    bool repsetVerticalline = false;
    bool repsethorizontalline = false;
    bool repsethighlight = false;
    bool repsetdifference = false;
    bool repsetleftline = false;
    bool repsetrightline = false;
    bool repsettopline = false;
    bool repsetbottomline = false;
    QString repsetfont = QStringLiteral("ARIAL");
    bool stored = false;           // the table had a row
};

// Creates testfrm when missing and adds the columns an older table lacks.
void createtable();
// The stored style; the defaults above when the table has no row. Flags count only as "Y".
ReportStyle loadrepsetVars();
// Replaces the stored row with this style, in one transaction: the old row stays when the insert fails.
void saveReportStyle(const ReportStyle& style);

}  // namespace vitalora
