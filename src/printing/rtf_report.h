#pragma once
// The RTF column report. rtfprint writes one RTF document, one primitive a line (paragraphs, text
// lines, table rows and cells), after asking for the file through the export dialog; printrtf
// renders a column report through it: the hospital and report headings, a table with a caption row,
// one row per record, group heading and subtotal rows and a grand-total row, then the footers.
//
// Texts are plain text, escaped by the writer (\, {, }; characters outside ASCII as \uN). A table
// row is buffered and written whole: \trowd, the cumulative right boundaries of its cells (\cellx),
// \intbl, each cell's text ended by \cell, and \row; every row defines its own cells.

#include "data/recordset.h"
#include "printing/html_report.h"
#include "printing/report_column_definitions.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

namespace vitalora {

struct ReportRunOptions;

class rtfprint {
public:
    // "\\pard" with \ql, \qr or \qc for 0, 1 and 2; no alignment word for any other value.
    void parastart(int Align);
    void endpara();
    void Tablestart();
    void Tableend();
    // The text escaped; lineBreak ends it with \line.
    void printline(const QString& line, int fontsize = 0, bool lineBreak = false);
    void Tablerowstart();
    // Writes the buffered row.
    void Tablerowend();
    // A cell of the row; perc is its right boundary in twips from the row's left edge, -1 for one
    // 1440 twips to the right of the previous boundary.
    void Tablecolprint(const QString& line, double perc, int Align = 0, const QString& backcol = {},
                       bool colinperc = false);
    // Asks for the file ("Report.rtf" in the program folder's reports by default), opens it and
    // writes the header. False when the user left by Exit: no file is touched.
    bool startrtf();
    // Opens the file and writes the header without asking.
    void openDocument(const QString& path);
    void endrtf();
    const QString& fileName() const { return path_; }

private:
    struct Cell {
        QString text;
        int right = 0;
    };
    ReportDocumentFile out_;
    QString path_;
    QList<Cell> row_;
};

class printrtf {
public:
    Recordset rs;                              // standing on its first record
    std::array<QString, 8> headings;           // repohd, REPOHD2, repohd3 .. repohd8
    std::array<QString, 8> footers;            // repfoot1 .. repfoot8
    std::shared_ptr<labelTotalList> labelcoll; // made from COLL when unset
    QString numstr;
    int currpglen = 72;
    reportColumnList COLL;
    bool WRAPREPORT = false; // not read
    QVariant DELTABNAME;
    bool setpglen = false;
    bool printpageno = false; // not read

    // Renders the report; prc: the writer, made here when null. Nothing is written when the user
    // leaves the export dialog by Exit.
    void ShowReport(rtfprint* prc = nullptr);
    void setpagelen(int cpglen)
    {
        setpglen = true;
        currpglen = cpglen;
    }

private:
    void cellsRow(const std::function<QString(const prnclass&, qsizetype)>& text);
    void subtotalRow(bool clear);

    rtfprint* prc_ = nullptr;
    QList<int> boundaries_;
    bool sumOnlySeen_ = false;
};

// The launcher: "Sorry No data found" (information) for rows at their end; else a printrtf filled
// from the options (headings and footers 1 to 8) and run.
void printRtfReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& options);

} // namespace vitalora
