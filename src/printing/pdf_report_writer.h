#pragma once
// The PDF column report (clsReportWriter): the columns laid out across the page in centimetres, the
// paper chosen from their total width, the hospital, report and caption headings, one row per record
// with groups, sub-groups and their total rows, the grand total, footer lines and the closing line,
// all handed to the PDF page writer (report_pdf.h). printPdfReport is the launcher.

#include "data/collection.h"
#include "data/recordset.h"
#include "printing/report_column_definitions.h"
#include "printing/report_pdf.h"

#include <QString>
#include <array>
#include <memory>

namespace vitalora {

struct ReportRunOptions;

class clsReportWriter {
public:
    QString reportID;
    QString GRPCAP;
    QString SUBGRPCAP;
    Recordset* rs = nullptr;           // on its first row
    std::array<QString, 12> headings;  // report heading lines 1 to 12 (repohd, REPOHD2, repohd3 ...)
    std::array<QString, 12> footers;   // report footer lines 1 to 12
    bool WRAPREPORT = false;
    bool extralinespace = false;
    qint32 PSNO = 0;
    QString dbfld;                     // the current group's value
    QString group;                     // the sub-group field; blank: none
    std::shared_ptr<labelTotalList> labelcoll;
    double wdthmul = 0;
    reportColumnList COLL;
    bool SETDYNAMICPRINtest = false;
    std::shared_ptr<Collection<QString>> AdditionalHeader;
    std::shared_ptr<Collection<QString>> Additionalfooter;
    std::shared_ptr<Collection<QString>> collRepFooterCollection;
    bool isforMail = false;
    QString file;   // where the PDF goes

    void generateReport();
    clsPDFcaptionDefinition createPdfCaption(double lft, const QString& txt, double wid, int noofchar, int algn,
                                             bool isbold, bool wrp) const;
    bool chkGrpCondition() const;
    void PrintGroupHeader();
    void printGrp();
    void printSubGrp();
    void PrintGroupFooter();
    void printReportFooter();
    static QString replacesplchar(QString& strcaption);

    // The page writer of the run, for callers that check the layout.
    const clsReportPdf* pageWriterOf() const { return pageWriter.get(); }

private:
    enum class TotalKind { SubGroup, Group, Grand };
    void printTotalRow(TotalKind kind);
    void printTextRow(const QString& text, int align);
    clsPDFcaptionDefinition dataCell(const prnclass& column);
    QString fieldText(const QString& field) const;
    int fieldType(const QString& field) const;

    std::unique_ptr<clsReportPdf> pageWriter;
    QString groupField;
    QString subGroupValue;
    bool hasGroup = false;
    clsPDFcaptionDefinition ruleLine;
    double ruleWidth = 0;
    double columnGap = 0.5;   // centimetres between two columns, as the sheet leaves room
};

// The launcher: "Sorry No data found" when the rows are at their end, else the report written to
// file (asked for in the reports folder when empty; nothing is written when the question is
// cancelled), the user told where it went, and opened; when forMail, written to "Report.pdf" in
// the program folder and handed to the mail form.
void printPdfReport(reportColumnList& columns, Recordset& rs, const ReportRunOptions& options, bool forMail = false,
                    QString file = {});

}  // namespace vitalora
