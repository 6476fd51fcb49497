#pragma once
// The HTML column report. htmlprint writes one HTML document line by line (paragraphs, text lines,
// one table of rows and cells) after asking, through the export dialog "frmhtmlfile", for the
// export kind and the file; printhtml renders a column report (headings, a caption row, record
// rows with group and sub-group captions, sub-total, total and grand-total rows, footers and the
// closing line) through it and shows the document in the "View Report" window. Excel goes to a
// real workbook (xlsx_report.h) driven the same way; PDF and mail go to printPdfReport.
//
// Every text the writers get is plain text: they escape it (&, <, >, quotes; characters outside
// ASCII as character references) and add the markup themselves, so a name holding < or & shows
// as typed. Printer control codes in a text make it bold.

#include "data/recordset.h"
#include "printing/report_column_definitions.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

class QFile;

namespace vitalora {

struct ReportRunOptions;

// Export kinds answered by the export dialog.
namespace exportKind {
constexpr int Html = 0;
constexpr int Word = 1;
constexpr int Excel = 2;
constexpr int Pdf = 3;
constexpr int Mail = 4;
constexpr int Exit = 5;
} // namespace exportKind

// Asks for the export kind and the file through the export dialog, with defaultName shown. The
// name comes back unchanged for Exit (also the dialog's close box). writesEveryKind: the caller
// writes its file whatever kind is chosen (the dialog then asks before replacing a file for every
// kind, not only HTML, Word and Excel).
struct ExportChoice {
    int kind = exportKind::Exit;
    QString fileName;
};
ExportChoice askExport(const QString& defaultName, bool writesEveryKind = false);

// The program's one output file of HTML and RTF documents: one document at a time. Lines end in
// carriage return and line feed; the text must be ASCII (the writers escape everything else).
class ReportDocumentFile {
public:
    ReportDocumentFile();
    ~ReportDocumentFile();
    // Raises an error when another document is open or the file cannot be created.
    void open(const QString& path);
    void writeLine(const QString& line);
    // Raises an error when the file could not be written completely.
    void close();
    bool isOpen() const;

private:
    std::unique_ptr<QFile> file_;
};

// The value behind a table cell, for writers that keep types (the workbook): a number, a date or
// nothing (the text is the value).
struct TableCellValue {
    enum class Kind { Text, Number, Date } kind = Kind::Text;
    double number = 0;
    int decimals = 0;
    bool drCr = false;    // " Dr" after a positive amount, " Cr" after a negative one
    bool grouping = true; // thousands separators
    QDateTime date;
    QString datePattern; // the text's pattern (QDateTime::toString)
};

// The primitives a table renderer drives; htmlprint writes HTML, xlsxprint a workbook.
class ReportTableDocument {
public:
    virtual ~ReportTableDocument() = default;
    virtual void parastart(int Align) = 0;
    virtual void endpara() = 0;
    virtual void Tablestart() = 0;
    virtual void Tableend() = 0;
    // One text line; lineBreak ends it with a line break.
    virtual void printline(const QString& line, int fontsize, bool lineBreak = false) = 0;
    virtual void Tablerowstart() = 0;
    virtual void Tablerowend() = 0;
    // One cell. perc -1: no width; colspan -1: no span; MarkinStringFormat: the cell stays text in
    // a spreadsheet.
    virtual void Tablecolprint(const QString& line, double perc, int Align, const QString& backcol, bool colinperc,
                               const QString& repfontname, int REPFONTSIZE, int colspan, bool MarkinStringFormat,
                               const TableCellValue& value = {}) = 0;
    virtual void endhtml() = 0;
};

// Removes every printer control code from the text; true when it held bold on, bold off or wide
// on (the text is then shown bold).
bool takePrinterCodes(QString& text);

// The text as HTML text: &, <, >, " and ' as entities, characters outside ASCII as &#N;, carriage
// return and line feed pairs (and lone line feeds) as <BR>, other control characters dropped.
QString htmlText(const QString& text);

class htmlprint : public ReportTableDocument {
public:
    QString filen; // the file chosen in the export dialog

    void parastart(int Align) override;
    void endpara() override;
    void Tablestart() override;
    void Tableend() override;
    void printline(const QString& line, int fontsize, bool lineBreak = false) override;
    void Tablerowstart() override;
    void Tablerowend() override;
    void Tablecolprint(const QString& line, double perc, int Align, const QString& backcol, bool colinperc,
                       const QString& repfontname, int REPFONTSIZE, int colspan, bool MarkinStringFormat,
                       const TableCellValue& value = {}) override;
    // Asks for the kind and the file ("Report.html" in the program folder by default); for HTML
    // and Word opens the file and writes the document head. Answers the kind.
    int starthtml();
    // Opens the file and writes the head without asking (what starthtml does after the dialog).
    void openDocument(const QString& path);
    void endhtml() override;

private:
    ReportDocumentFile out_;
};

class printhtml {
public:
    printhtml();
    ~printhtml();

    QString reportID;
    bool extralinespace = false;
    Recordset rs;                     // standing on its first record
    std::array<QString, 12> headings; // repohd, REPOHD2, repohd3 .. repohd12; repohd is also the window's caption
    bool CLOSERSAFTERUSE = false;
    QString GRPCAP;
    QString SUBGRPCAP;
    std::shared_ptr<labelTotalList> labelcoll; // made from COLL when unset
    QString numstr;
    int currpglen = 72;
    reportColumnList COLL;
    bool WRAPREPORT = false;
    QVariant DELTABNAME;
    bool setpglen = false;
    QString group; // the sub-group field
    bool printpageno = false;
    std::array<QString, 12> footers; // repfoot1 .. repfoot12
    bool isDynamicPrint = false;
    std::shared_ptr<Collection<QString>> AdditionalHeader;
    std::shared_ptr<Collection<QString>> Additionalfooter;
    std::shared_ptr<Collection<QString>> collRepFooterCollection;

    // Renders the report: asks for the export kind, writes the document and shows it (HTML and
    // Word in the View Report window, a workbook with the desktop's program), or hands PDF and
    // mail to printPdfReport. prc: the writer, made here when null.
    void ShowReport(htmlprint* prc = nullptr);
    // Renders into a started document (the rows, totals and footers; no dialog and no window).
    void render(ReportTableDocument& doc, bool hideCommas);
    void setpagelen(int cpglen)
    {
        setpglen = true;
        currpglen = cpglen;
    }
    qint32 getCntSubtot1(const reportColumnList& collupper) const;
    qint32 getCntSubtot(const reportColumnList& collupper) const;
    qint32 getCntGTOT(const reportColumnList& collupper) const;

private:
    enum class TotalRow { Sub, Group, Grand };
    struct Column;
    void buildColumns();
    void captionRow(const QString& text);
    void recordRow();
    void totalRow(TotalRow kind, bool clear);
    void addTotals();
    const labelTot* firstSubtotal(const reportColumnList& collupper) const;

    ReportTableDocument* doc_ = nullptr;
    QList<Column> columns_;
    bool hideCommas_ = false;
    bool sumOnlyMode_ = false;
    qint32 rowSerial_ = 0;
    int columnCount_ = 0;
};

// The launcher: "Sorry No data found" (information) for rows at their end; else a printhtml filled
// from the options and run.
void printHtmlReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& options);

} // namespace vitalora
