#pragma once
// The PDF column report's page writer: rows of cells placed in centimetres from the paper's bottom
// edge, wrapped cells, the company rows, report headings, column captions and the current group
// headings repeated at the top of every page with the page number, pages broken when the line
// position reaches 1.2 cm. The finished "Report.pdf" in the program folder is opened in the desktop's
// viewer, or handed to the "E-Mail" form (Frmmail) as its attachment.

#include "printing/pdf_writer.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace vitalora {

// One cell of a PDF report row (centimetres).
struct clsPDFcaptionDefinition {
    QString m_fontName = QStringLiteral("Arial");   // measures right and centred text; drawn in Arial
    int m_fontsize = 9;
    bool m_isbold = false;
    int m_align = 0;            // 1 right, 2 centred, any other value left
    QString m_text;
    double m_width = 0;
    bool m_wrap = false;
    int m_lengthinchar = 0;     // a wrapped line's width in characters
    double m_left = 0;
    double m_lineleft = 0;      // a rule: where it starts
    double m_lineWidth = 0;     // a rule: where it ends
    double m_linethickness = 0;
    double m_linecolor = 0;
};

using PdfRow = QList<clsPDFcaptionDefinition>;

class clsReportPdf {
public:
    QList<PdfRow> collPageHeader;
    QList<PdfRow> collcompanyHeader;
    QList<PdfRow> collCaptionheader;
    QList<PdfRow> collPageFooter;   // accepted, never printed
    std::optional<PdfRow> collGrpHeader;
    QList<PdfRow> collGrpFooter;    // accepted, never printed
    std::optional<PdfRow> collSubGrpHeader;
    double topmargin = 0;
    double leftmargin = 0;
    int reportPageSize = 0;         // 0 A4 portrait, 1 the 27.5 x 20 cm landscape form, other: custom
    std::optional<clsPDFcaptionDefinition> standLine;
    bool isforemail = false;
    // Whether a new page repeats the group headings; the report writer turns it off once a group's
    // last row is printed, so that no page opens with a heading over the totals or over nothing.
    bool repeatGroupHeadings = true;
    QString reportFile;   // where the file is written: the program folder's Report.pdf unless set

    void startreport();
    void setPapersize();
    void printPageHeader();
    void Printpagefooter();
    // Prints the cells on one line (wrapped cells go on downwards); once the line position reaches
    // 1.2 cm the page breaks before the next row printed (a report that ends there opens no page of
    // its own), and inside a row whose wrapped lines would pass it (the rest of the row goes on below
    // the next page's headings). Each cell's text is stored back trimmed.
    void printReportRow(PdfRow& COLL, bool isfromHead = false);
    void DrawLine(const clsPDFcaptionDefinition& objline);
    void setPageHeight(double pgh);
    void setStandardPageHeight(double pgh = 0);
    void setPagewidth(double pgw);
    void PrintGroupHeader();
    void PrintSubGroupHeader();
    void PrintGroupFooter() {}
    // Ends the last page, writes the file and opens it or hands it to the e-mail form.
    void endReport();

    // Where the file is written and where the next row goes, for callers that check the layout.
    const QString& fileName() const { return reportFile; }
    double lineY() const { return currentY; }
    const clsPdfWriter* writer() const { return pdfWriter.get(); }

private:
    void printHeadingRow(std::optional<PdfRow>& row);
    bool atPageFoot() const;
    void breakPage();

    std::unique_ptr<clsPdfWriter> pdfWriter;
    int pageHeight = 0;
    int pageWidth = 0;
    double lineHeight = 0.4;
    double currentY = 0;
    int pageNumber = 0;
    bool inPageHeader = false;
    bool breakDue = false;   // the page is full: the next row begins a new one
};

// The width in centimetres of a text in the font and size, from the font width tables.
double pdfTextWidthCm(const QString& text, const QString& fontName, double size);

}  // namespace vitalora
