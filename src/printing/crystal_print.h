#pragma once
// The column report of the Crystal report form (CrystalPrint, crystal_print_form.h) built on the
// layout engine: the page heading with up to fifteen centred heading lines, two rules and the column
// captions (Header); the detail line, one group on the group column with its group totals (central);
// up to twelve centred footer lines (Footer). The form's public variables are CrystalPrintVariables;
// the rows come from its recordset, never through a connection string.

#include "data/recordset.h"
#include "printing/report_column_definitions.h"
#include "printing/report_layout.h"

#include <QVariant>
#include <memory>

namespace vitalora {

// The public variables of CrystalPrint, in declaration order, with their defaults. Those marked
// "not read" are set by launchers for every report writer alike and not used by this one.
struct CrystalPrintVariables {
    Recordset rs;                              // the report's rows
    qint32 DETAILHT = 250;                     // detail section and group-total line height
    QString ntmptable;                         // not read
    QVariant repohd;                           // heading line 4
    QString REPOHD2;                           // heading line 5
    QString repohl;                            // not read
    QString prininfo;                          // not read
    qint32 leftmargin = 100;                   // left edge of the first column and of the rules
    qint32 MULTIPLYFACT = 105;                 // twips per character of a column; also the gap after it
    QString FONTNM = QStringLiteral("ARIAL");
    qint16 FONTSZ1 = 12;                       // heading and footer lines (line 1: + 2)
    qint32 FONTSZ1HT = 270;                    // height of heading lines 1, 4 and 5
    qint16 FONTSZ = 10;                        // captions, details, group heading and totals
    labelTotalList labelcoll;                  // the totalled columns, by varname
    QString numstr;                            // not read
    bool FLAG = false;                         // not read
    qint16 currpglen = 0;                      // not read
    reportColumnList COLL;                     // the printed columns, in print order
    bool WRAPREPORT = false;                   // not read
    QVariant DELTABNAME;                       // not read
    bool setpglen = false;                     // not read
    QString grpfld;                            // the group column; blank: no group
    bool printpageno = false;                  // not read
    QVariant pagefoot1;                        // not read
    QVariant repfoot1, repfoot2, repfoot3, repfoot4, repfoot5, repfoot6, repfoot7, repfoot8, repfoot9, repfoot10,
        repfoot11;
    QString repfoot12;
    QVariant repohd3, repohd4, repohd5, repohd6, repohd7, repohd8, repohd9, repohd10, repohd11;
    QString repohd12;
};

// The printer's paper when the form loads: its width in twips, orientation and paper size codes.
struct CrystalPaper {
    double pageWidth = 11906;
    int orientation = crystal::PortraitOrientation;
    int paperSize = crystal::PaperA4;
};

// The engine's horizontal alignment, as text, for a column's alignment code: 1 (right) gives "3",
// 2 (centred) gives "2", anything else "1".
QString crystalAlignment(qint16 code);
// Whether an engine value type is a date column's: 16 (the engine's date-time), else isDateType.
bool iscRYSTALDatetype(qint16 typenum);

class CrystalPrintLayout {
public:
    CrystalPrintLayout(const CrystalPrintVariables& vars, Report& report, double pageWidth);

    // The page header: heading lines 1 to 15 (settings syhead1 to syhead3, then repohd, REPOHD2,
    // repohd3 to repohd12), a rule, the captions of the columns that fit the page, a second rule.
    void Header();
    // The group and its heading, the detail line and the group totals. Says "SORRY REPORT EXCEEDS
    // PAGE WIDTH" when a column does not fit; the columns before it are kept.
    void central();
    // Footer lines repfoot1 to repfoot12 in the report footer.
    void Footer();

    // How many columns of COLL, from the first, fit the page: the first column (other than the
    // serial number) whose right edge passes the page width ends the row.
    int fittingColumns() const;

private:
    qint32 columnWidth(const prnclass& column) const;
    bool isTotal(const prnclass& column) const;
    int alignmentOf(const prnclass& column) const;
    ReportObject& rule(Section& section);

    const CrystalPrintVariables& v_;
    Report& report_;
    double pageWidth_;
};

// Form_Load's building: a new report on the rows of rs with the paper of the printer, then Header,
// central and Footer. Errors of the engine (a group column the rows lack, a width overflow) are
// raised to the caller.
std::unique_ptr<Report> buildCrystalReport(const CrystalPrintVariables& vars, const CrystalPaper& paper);

}  // namespace vitalora
