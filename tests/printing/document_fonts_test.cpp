// The program's own font table: the families documents name, each drawn in the font file the
// program loaded (whatever the font configuration knows: the test also runs with one that knows
// only the DejaVu fonts), an unknown family in the default one, and the drawn fonts the same in
// every style, on the screen and in a PDF, where they are embedded; a missing file told once.

#include "data/app_state.h"
#include "printing/document_fonts.h"
#include "printing/page_model.h"
#include "printing/page_painter.h"
#include "printing/pdf_text.h"
#include "printing/report_printer.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QRawFont>
#include <QTextDocument>

namespace vitalora::test {
namespace {

TEST(DocumentFontsTest, EveryNamedFamilyIsDrawnInALoadedFileAndAnUnknownOneInTheDefault)
{
    EXPECT_TRUE(loadDocumentFonts().isEmpty()) << loadDocumentFonts().join(u',').toStdString();
    struct Case {
        const char* named;
        const char* drawn;
    };
    const Case cases[] = {
        {"arial", "Liberation Sans"},           {"ARIAL", "Liberation Sans"},
        {" Arial ", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},     {"courier", "Liberation Mono"},
        {"Symbol", "Standard Symbols PS"},      {"Tahoma", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},   {"Arimo", "Liberation Sans"},
        {"Wingdings", "Liberation Sans"},       {"", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawnFamily(QString::fromLatin1(c.named)), QString::fromLatin1(c.drawn)) << c.named;
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                PageFont font;
                font.name = QString::fromLatin1(c.named);
                font.bold = bold;
                font.italic = italic;
                const QFont drawn = drawingFont(font);
                // The family the font database resolves (without the foundry it may name when two
                // copies are installed): the loaded one, not a substitute.
                const auto family = [](const QString& name) { return name.section(QStringLiteral(" ["), 0, 0); };
                EXPECT_EQ(family(QFontInfo(drawn).family()), QString::fromLatin1(c.drawn)) << c.named << bold << italic;
                EXPECT_EQ(family(QRawFont::fromFont(drawn).familyName()), QString::fromLatin1(c.drawn)) << c.named;
            }
    }
    // Metric-compatible widths: the Liberation fonts' own advance of a known text.
    PageFont arial;
    arial.size = 10;
    EXPECT_EQ(textWidth(QStringLiteral("Patient Code"), arial), textWidth(QStringLiteral("Patient Code"), [] {
                  PageFont f;
                  f.name = QStringLiteral("Liberation Sans");
                  return f;
              }()));
}

class DocumentFontsPdfTest : public VitaloraTest {};

TEST_F(DocumentFontsPdfTest, APdfOfEveryFamilyEmbedsOnlyTheTableFonts)
{
    const QString path = QDir(home()).filePath(QStringLiteral("fonts.pdf"));
    PageModel model;
    model.pages.append(PrintedPage());
    int top = 1000;
    for (const char* family : {"Arial", "Times New Roman", "Courier New", "Tahoma"}) {
        PageItem item;
        item.text = QString::fromLatin1(family) + QStringLiteral(" text");
        item.font.name = QString::fromLatin1(family);
        item.rect = QRect(1000, top, 8000, 400);
        model.pages.last().items.append(item);
        top += 500;
    }
    writePdf(model, path);
    const QStringList fonts = pdfFonts(path);
    ASSERT_EQ(fonts.size(), 3) << fonts.join(u'\n').toStdString();
    for (const QString& font : fonts) {
        EXPECT_TRUE(font.contains(QStringLiteral(" yes "))) << font.toStdString();
        EXPECT_TRUE(font.contains(QStringLiteral("Liberation"))) << font.toStdString();
    }
}

// The rich-text editor's Print: a document naming families the table maps (and one with an unknown
// default) prints in the table's fonts, whatever the font configuration would substitute, and the
// document on the screen keeps the families it names.
TEST_F(DocumentFontsPdfTest, APrintedRichTextDocumentTakesTheTableFontsAndKeepsItsOwn)
{
    const QString path = QDir(home()).filePath(QStringLiteral("rich.pdf"));
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Wingdings"), 11));
    document.setHtml(QStringLiteral("<p>Discharge advice</p><p><span style=\"font-family:'Tahoma'\">Rest</span> "
                                    "<span style=\"font-family:'Times New Roman'\">a week</span></p>"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printRichText(printer, document);
    const QStringList fonts = pdfFonts(path);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(QStringLiteral("Liberation"))) << font.toStdString();
    EXPECT_EQ(document.defaultFont().family(), u"Wingdings");
    EXPECT_TRUE(document.toHtml().contains(QStringLiteral("Tahoma")));
}

TEST_F(DocumentFontsPdfTest, AMissingFontFileIsToldOnceInTheLogAndAMessage)
{
    tellMissingDocumentFonts({});   // nothing missing: nothing said
    const QStringList missing{QStringLiteral("LiberationSans-Bold.ttf (fonts-liberation2)")};
    ui().expectMessage(QStringLiteral("LiberationSans-Bold.ttf (fonts-liberation2)"));
    tellMissingDocumentFonts(missing);
    tellMissingDocumentFonts(missing);   // told once
    ui().verifyDone();
    QFile log(programFile(app().errorLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("LiberationSans-Bold.ttf")) << "the error log has it too";
}

}  // namespace
}  // namespace vitalora::test
