// Printing a report without a printer dialog: the pages drawn through QPrinter by the same painter
// as the PDF writer, copies, the default or a named printer, and the printer asked for first.

#include "printing/report_layout.h"
#include "printing/report_printer.h"

#include "data/error.h"
#include "printing/pdf_text.h"
#include "support/fixture.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace vitalora::test {
namespace {

class ReportPrinterTest : public VitaloraTest {
protected:
    static void receipt(Report& r)
    {
        r.Areas("RH").Sections(1).AddTextObject("OPD Receipt", 0, 0).Width = 4000;
        r.Areas("RF").Sections(1).AddTextObject("Received with thanks", 0, 0).Width = 4000;
    }
};

TEST_F(ReportPrinterTest, APrinterGetsThePagesOnceForEveryCopy)
{
    Report r;
    receipt(r);
    for (int copies : {1, 2}) {
        QPrinter printer(QPrinter::HighResolution);
        const QString path = home() + QStringLiteral("/copies%1.pdf").arg(copies);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printPageModel(printer, r.format(), copies);
        const QStringList pages = pdfPages(path);
        ASSERT_EQ(pages.size(), copies);
        for (const QString& page : pages)
            EXPECT_TRUE(inOrder(page, {"OPD Receipt", "Received with thanks"}));
    }
}

TEST_F(ReportPrinterTest, AMissingPrinterIsSaidAndACancelledChoicePrintsNothing)
{
    Report r;
    receipt(r);
    r.SelectPrinter("winspool", "Ward 3 LaserJet", "Ne01:");
    try {
        PrintOut(r);
        ADD_FAILURE() << "printed on a printer that is not there";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 484);
        EXPECT_TRUE(e.description().contains("Ward 3 LaserJet"));
    }
    if (QPrinterInfo::defaultPrinter().isNull()) {
        EXPECT_THROW(printPageModel(r.format(), QString()), Error);
    }
    ui().expectPrinter(QString());
    EXPECT_FALSE(PrintOut(r, true));
}

}  // namespace
}  // namespace vitalora::test
