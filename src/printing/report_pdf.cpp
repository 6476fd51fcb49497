// The PDF column report's page writer.

#include "printing/report_pdf.h"

#include "data/app_state.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"

#include <QDesktopServices>
#include <QUrl>
#include <cmath>

namespace vitalora {

namespace {

// Writes a report as a PDF by moving a line position, currentY, from the top of the paper down
// towards 0. startreport creates the writer, sizes the paper and prints the first headings; the
// caller then passes rows to printReportRow and finishes with endReport. Headings go through
// printReportRow too, and inPageHeader marks them so that only body rows break pages. A page that
// fills up is noted in breakDue, and the next body row acts on it.
const QString kFontArial = QStringLiteral("FontArial");
const QString kFontArialBold = QStringLiteral("FontArialBold");

// Halves go to the even neighbour in the default rounding mode: 27.5 becomes 28, but 20.5 becomes
// 20.
int wholeCentimetres(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

// The summed widths are in thousandths of the font size, so the result passes through points and
// inches to centimetres. Widths adding up to 1000 at size 9 make 9 points, or 0.3175 cm.
double pdfTextWidthCm(const QString& text, const QString& fontName, double size)
{
    const FontMetrics metrics = metricsForBaseFont(fontName, 0);
    double sum = 0;
    for (const QChar c : text)
        sum += metrics.width(windows1252Code(c));
    return sum * size / 1000 / 72 * 2.54;
}

void clsReportPdf::setPapersize()
{
    if (reportPageSize == 0) {
        pdfWriter->setPaperSize(0);
        pdfWriter->setOrientation(0);
        pageHeight = 28;
        pageWidth = 20;
    } else if (reportPageSize == 1) {
        pdfWriter->setPaperSize(255);
        pdfWriter->setOrientation(0);
        pdfWriter->setPaperHeight(20);
        pdfWriter->setPaperWidth(27.5);
        pageHeight = 20;
        pageWidth = 28;
    } else {
        // A custom size has to be set before startreport, as both fields begin at 0.
        pdfWriter->setPaperSize(255);
        pdfWriter->setPaperHeight(pageHeight);
        pdfWriter->setPaperWidth(pageWidth);
    }
}

void clsReportPdf::setPageHeight(double pgh)
{
    pageHeight = wholeCentimetres(pgh);
}

void clsReportPdf::setStandardPageHeight(double)
{
    pageHeight = wholeCentimetres(27.5);
}

void clsReportPdf::setPagewidth(double pgw)
{
    pageWidth = wholeCentimetres(pgw);
}

void clsReportPdf::startreport()
{
    if (reportFile.trimmed().isEmpty())
        reportFile = programFile(QStringLiteral("Report.pdf"));
    pdfWriter = std::make_unique<clsPdfWriter>();
    pdfWriter->setScaleMode(3);
    // Needs the writer created above and sets the pageHeight read next: 28 - 0.4 puts the first
    // line at 27.6 cm.
    setPapersize();
    currentY = pageHeight - lineHeight;
    pdfWriter->setMargin(0);
    pdfWriter->setEncodeASCII85(true);
    pdfWriter->InitPDFFile(reportFile);
    pdfWriter->LoadFont(kFontArial, QStringLiteral("Arial"), 0);
    pdfWriter->LoadFont(kFontArialBold, QStringLiteral("Arial"), 1);
    pdfWriter->LoadFont(QStringLiteral("FontCourierBold"), QStringLiteral("Courier New"), 1);
    pdfWriter->LoadFont(QStringLiteral("FontCourier"), QStringLiteral("Courier New"), 0);
    pdfWriter->LoadFontStandard(QStringLiteral("Fnt4"), QStringLiteral("Courier New"), 3);
    printPageHeader();
}

void clsReportPdf::printPageHeader()
{
    pdfWriter->BeginPage();
    ++pageNumber;
    // currentY is not moved here, so the first heading row shares its line with the page number.
    pdfWriter->DrawText(pageWidth - 3, currentY, QStringLiteral("Page No. ") + QString::number(pageNumber), kFontArial,
                        8, 0, 0);
    // The heading block never breaks a page itself: headings taller than the page would otherwise
    // begin a new page for ever.
    inPageHeader = true;
    for (PdfRow& row : collcompanyHeader)
        printReportRow(row);
    currentY -= 0.3;
    for (PdfRow& row : collPageHeader)
        printReportRow(row);
    if (standLine)
        DrawLine(*standLine);
    for (PdfRow& row : collCaptionheader)
        printReportRow(row);
    if (standLine)
        DrawLine(*standLine);
    if (repeatGroupHeadings) {
        PrintGroupHeader();
        PrintSubGroupHeader();
    }
    inPageHeader = false;
}

void clsReportPdf::Printpagefooter()
{
    pdfWriter->EndPage();
}

bool clsReportPdf::atPageFoot() const
{
    return currentY - 3 * lineHeight <= 0;
}

void clsReportPdf::breakPage()
{
    Printpagefooter();
    // Has to precede the headings, which print from currentY downwards.
    currentY = pageHeight - lineHeight - topmargin;
    printPageHeader();
}

void clsReportPdf::printReportRow(PdfRow& COLL, bool)
{
    // Every cell is cut into the lines it prints first; the row is then printed line by line, so that a
    // row whose wrapped cells run past the page foot goes on at the top of the next page, below the
    // repeated headings, instead of being drawn beyond the paper.
    struct PlacedLine {
        double x = 0;
        QString text;
        QString font;
        int size = 0;
    };
    // Heading rows skip this, as the page break itself prints them. Clearing the flag keeps the
    // following row from breaking again.
    if (breakDue && !inPageHeader) {
        breakDue = false;
        breakPage();
    }
    QList<QList<PlacedLine>> cellLines;
    int rowLines = 1;
    for (clsPDFcaptionDefinition& cell : COLL) {
        const QString& font = cell.m_isbold ? kFontArialBold : kFontArial;
        cell.m_text = cell.m_text.trimmed();
        // For a cell at left 10 with width 4 and a text 1.5 wide, right alignment starts at 12.5
        // and centring at 11.25. A text wider than the cell starts to the left of it.
        const auto placed = [&](const QString& measured) {
            if (cell.m_align == 1)
                return cell.m_left + cell.m_width - pdfTextWidthCm(measured, cell.m_fontName, cell.m_fontsize);
            if (cell.m_align == 2)
                return (cell.m_width - pdfTextWidthCm(measured, cell.m_fontName, cell.m_fontsize)) / 2 + cell.m_left;
            return cell.m_left;
        };
        QList<PlacedLine> lines;
        if (!cell.m_wrap) {
            lines.append({placed(cell.m_text) + leftmargin, cell.m_text, font, cell.m_fontsize});
        } else {
            const int count = lineCount(cell.m_text);
            for (int i = 1; i <= count; ++i) {
                const QString line = nthLine(cell.m_text, i);
                // Line breaks in the text are kept, and each line is then wrapped by
                // m_lengthinchar; m_width serves alignment only.
                const int pieces = wrapLineCount(int(line.size()), cell.m_lengthinchar, QString(), false);
                for (int j = 1; j <= pieces; ++j) {
                    const QString piece = wrapLine(line, j, cell.m_lengthinchar, false);
                    // A right-aligned piece is measured trimmed, so that a trailing blank does not
                    // push the text away from the right edge.
                    lines.append({placed(cell.m_align == 1 ? piece.trimmed() : piece) + leftmargin, piece, font,
                                  cell.m_fontsize});
                }
            }
        }
        rowLines = std::max(rowLines, int(lines.size()));
        cellLines.append(lines);
    }
    for (int line = 0; line < rowLines; ++line) {
        // The first line is exempt, so each page takes at least one line of the row and the loop
        // ends even when the headings fill the page.
        if (line > 0 && !inPageHeader && atPageFoot())
            breakPage();
        for (const QList<PlacedLine>& lines : cellLines)
            if (line < lines.size())
                pdfWriter->DrawText(lines[line].x, currentY, lines[line].text, lines[line].font, lines[line].size, 0,
                                    0);
        currentY -= lineHeight;
    }
    // The break is only noted, so a rule drawn straight after this row still lands on the same
    // page.
    if (!inPageHeader && atPageFoot())
        breakDue = true;
}

void clsReportPdf::DrawLine(const clsPDFcaptionDefinition& objline)
{
    pdfWriter->MoveTo(objline.m_lineleft + leftmargin, currentY);
    pdfWriter->LineTo(objline.m_lineWidth + leftmargin, currentY, 1);
    currentY -= 0.3;
}

// An unset row prints nothing, while a row that is set but has no cells still gets the standing
// line.
void clsReportPdf::printHeadingRow(std::optional<PdfRow>& row)
{
    if (!row)
        return;
    if (!row->isEmpty())
        printReportRow(*row);
    if (standLine)
        DrawLine(*standLine);
}

void clsReportPdf::PrintGroupHeader()
{
    printHeadingRow(collGrpHeader);
}

void clsReportPdf::PrintSubGroupHeader()
{
    printHeadingRow(collSubGrpHeader);
}

void clsReportPdf::endReport()
{
    // Ends the page that the last printPageHeader began. The file is closed before its path goes
    // to the mail form or the viewer.
    Printpagefooter();
    pdfWriter->ClosePDFFile();
    if (isforemail) {
        forms().open(QStringLiteral("Frmmail"), {{QStringLiteral("txtattachFile"), reportFile}}, true);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(reportFile));
}

}  // namespace vitalora
