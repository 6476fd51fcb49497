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

const QString kFontArial = QStringLiteral("FontArial");
const QString kFontArialBold = QStringLiteral("FontArialBold");

int wholeCentimetres(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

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
    reportFile = programFile(QStringLiteral("Report.pdf"));
    pdfWriter = std::make_unique<clsPdfWriter>();
    pdfWriter->setScaleMode(3);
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
    PrintGroupHeader();
    PrintSubGroupHeader();
    inPageHeader = false;
}

void clsReportPdf::Printpagefooter()
{
    pdfWriter->EndPage();
}

void clsReportPdf::printReportRow(PdfRow& COLL, bool)
{
    double lowestY = currentY;
    for (clsPDFcaptionDefinition& cell : COLL) {
        double rowY = currentY;
        const QString& font = cell.m_isbold ? kFontArialBold : kFontArial;
        cell.m_text = cell.m_text.trimmed();
        const auto placed = [&](const QString& measured) {
            if (cell.m_align == 1)
                return cell.m_left + cell.m_width - pdfTextWidthCm(measured, cell.m_fontName, cell.m_fontsize);
            if (cell.m_align == 2)
                return (cell.m_width - pdfTextWidthCm(measured, cell.m_fontName, cell.m_fontsize)) / 2 + cell.m_left;
            return cell.m_left;
        };
        if (!cell.m_wrap) {
            pdfWriter->DrawText(placed(cell.m_text) + leftmargin, rowY, cell.m_text, font,
                                cell.m_fontsize, 0, 0);
            continue;
        }
        const int lines = lineCount(cell.m_text);
        for (int i = 1; i <= lines; ++i) {
            const QString line = nthLine(cell.m_text, i);
            const int pieces = wrapLineCount(int(line.size()), cell.m_lengthinchar, QString(), false);
            for (int j = 1; j <= pieces; ++j) {
                const QString piece = wrapLine(line, j, cell.m_lengthinchar, false);
                const double x = placed(cell.m_align == 1 ? piece.trimmed() : piece);
                pdfWriter->DrawText(x + leftmargin, rowY, piece, font, cell.m_fontsize, 0, 0);
                rowY -= lineHeight;
                lowestY = std::min(lowestY, rowY);
            }
        }
    }
    if (lowestY == currentY)
        lowestY -= lineHeight;
    currentY = lowestY;
    if (!inPageHeader && currentY - 3 * lineHeight <= 0) {
        Printpagefooter();
        currentY = pageHeight - lineHeight - topmargin;
        printPageHeader();
    }
}

void clsReportPdf::DrawLine(const clsPDFcaptionDefinition& objline)
{
    pdfWriter->MoveTo(objline.m_lineleft + leftmargin, currentY);
    pdfWriter->LineTo(objline.m_lineWidth + leftmargin, currentY, 1);
    currentY -= 0.3;
}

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
    Printpagefooter();
    pdfWriter->ClosePDFFile();
    if (isforemail) {
        forms().open(QStringLiteral("Frmmail"), {{QStringLiteral("txtattachFile"), reportFile}}, true);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(reportFile));
}

}  // namespace vitalora
