// The PDF writer: its width tables, paper sizes, text placed and aligned where the tables say,
// fonts embedded, any character the font holds, paths, pictures and form objects, pages turned and
// cropped as the writer is told; the files pass the PDF checkers.

#include "printing/pdf_writer.h"

#include "data/app_state.h"
#include "data/error.h"
#include "printing/pdf_text.h"
#include "support/fixture.h"

#include <QFile>

namespace vitalora::test {
namespace {

// Checks the PDF writer from two sides, the numbers it works from and the files it produces. The
// metrics tests call the width tables directly, without a writer. The other tests take
// clsPdfWriter through one order: settings such as scale and paper, InitPDFFile, fonts and
// pictures, BeginPage, drawing, ClosePDFFile. The closed file is then read back with pdftotext,
// pdffonts, pdfinfo and qpdf, which must be installed. Some results, such as the colour or pixels
// of an item, are taken from the page model the writer keeps.
TEST(PdfFontMetrics, TellingWidthsAndDescriptors)
{
    // One character code with its width in each style: regular, bold, italic, bold italic. Widths
    // are in thousandths of the font size, so 500 at 10 points is 5 points.
    struct Row {
        int code;
        int times[4];
        int arial[4];
    };
    // The codes tell the styles apart. Code 182 has a different Times width in each of the four,
    // and code 33 is 389 only in bold italic, so tables swapped between styles would fail.
    const Row rows[] = {
        {32, {250, 250, 250, 250}, {278, 278, 278, 278}},   {33, {333, 333, 333, 389}, {278, 333, 278, 333}},
        {65, {722, 722, 611, 667}, {667, 722, 667, 722}},   {77, {889, 944, 833, 889}, {833, 833, 833, 833}},
        {105, {278, 278, 278, 278}, {222, 278, 222, 278}},  {109, {778, 833, 722, 778}, {833, 889, 833, 889}},
        {128, {500, 500, 500, 500}, {556, 556, 556, 556}},  {141, {778, 778, 778, 778}, {750, 750, 750, 750}},
        {151, {1000, 1000, 889, 1000}, {1000, 1000, 1000, 1000}}, {175, {500, 500, 500, 500}, {552, 552, 552, 552}},
        {182, {453, 540, 523, 500}, {537, 556, 537, 556}},  {215, {564, 570, 675, 570}, {584, 584, 584, 584}},
        {255, {500, 500, 444, 444}, {500, 556, 500, 556}},
    };
    for (int style = 0; style < 4; ++style) {
        const FontMetrics times = GetTimesNewRomanMetrics(style);
        const FontMetrics arial = GetArialMetrics(style);
        for (const Row& r : rows) {
            EXPECT_EQ(times.width(r.code), r.times[style]) << "Times code " << r.code << " style " << style;
            EXPECT_EQ(arial.width(r.code), r.arial[style]) << "Arial code " << r.code << " style " << style;
        }
        // Courier New has a fixed pitch, so one code with the same 600 in every style is enough.
        EXPECT_EQ(GetCourierNewMetrics(style).width(141), 600);
    }
    const FontMetrics tbi = GetTimesNewRomanMetrics(3);
    EXPECT_EQ(tbi.BaseFont, "TimesNewRoman,BoldItalic");
    EXPECT_TRUE(tbi.DescriptorKeys.startsWith("/Flags 16482 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 "
                                              "/StemV 131 /StemH 131 /ItalicAngle -11 "));
    EXPECT_TRUE(tbi.DescriptorKeys.endsWith("/MaxWidth 1000 /AvgWidth 412"));
    EXPECT_EQ(GetCourierNewMetrics(0).DescriptorKeys,
              "/Flags 34 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 /ItalicAngle 0 "
              "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600");
    const FontMetrics ai = GetArialMetrics(2);
    EXPECT_EQ(ai.MissingWidth, 259);
    EXPECT_TRUE(ai.DescriptorKeys.contains("/FontBBox [-250 -212 1134 1000]"));
    EXPECT_EQ(ai.width(5), 259);   // below the table: the missing width
    // The lookup by name ignores case, and a name without a table gets the Arial metrics instead
    // of an error.
    EXPECT_EQ(metricsForBaseFont("courier new", 1).BaseFont, "CourierNew,Bold");
    EXPECT_EQ(metricsForBaseFont("Verdana", 0).BaseFont, "Arial");
    // The values just outside the range 0 to 3, one on each side.
    for (int bad : {4, -1})
        EXPECT_THROW(GetArialMetrics(bad), Error);
}

TEST(PdfFontMetrics, SymbolTakesItsWidthsFromTheStandardSymbolsMetricFile)
{
    // The Symbol widths are read from this file, so without it the checks below would mean nothing
    // and the test stops here.
    ASSERT_FALSE(symbolMetricsFile().isEmpty()) << "fonts-urw-base35 is not installed";
    struct Row {
        int code;
        int width;
    };
    // Widths of the metric file in the font's own encoding, and the codes that hold fixed values.
    const Row rows[] = {{32, 250}, {34, 713}, {97, 631}, {165, 713}, {183, 460}, {229, 713}, {30, 600}, {31, 600},
                        {127, 600}, {160, 600}, {240, 600}, {255, 600}, {29, 332}, {5, 332}};
    for (int style = 0; style < 4; ++style) {
        const FontMetrics symbol = GetSymbolMetrics(style);
        EXPECT_EQ(symbol.FirstChar, 30);
        // The table holds 0 below FirstChar, but width(29) must still answer 332, the missing
        // width. Reading Widths directly is therefore not the same as calling width().
        EXPECT_EQ(symbol.Widths[29], 0);
        for (const Row& r : rows)
            EXPECT_EQ(symbol.width(r.code), r.width) << "code " << r.code << " style " << style;
        // Counts the codes that have a width. Codes 30 to 255 are 226 in number, so the total
        // shows that no code in the range was left at zero.
        int set = 0;
        for (int c = 0; c < 256; ++c)
            set += symbol.Widths[size_t(c)] != 0 ? 1 : 0;
        EXPECT_EQ(set, 226) << style;
        // The widths are the same in each style, yet the average is 601 for the regular style and
        // 600 for the others.
        EXPECT_TRUE(symbol.DescriptorKeys.endsWith(style == 0 ? "/AvgWidth 601" : "/AvgWidth 600"));
    }
    EXPECT_EQ(GetSymbolMetrics(3).BaseFont, "Symbol,BoldItalic");
    EXPECT_TRUE(GetSymbolMetrics(1).DescriptorKeys.startsWith("/Flags 16390 /FontBBox [-250 -220 1246 1005] "
                                                              "/MissingWidth 332 /StemV 191 "));
    EXPECT_EQ(metricsForBaseFont("symbol", 0).BaseFont, "Symbol");
    EXPECT_THROW(GetSymbolMetrics(4), Error);
}

class PdfWriterTest : public VitaloraTest {
protected:
    // A writer in centimetres with the report fonts loaded and one page begun.
    void open(clsPdfWriter& w, QString& file)
    {
        w.setScaleMode(3);
        // The file name goes in by reference: when it is empty, InitPDFFile writes the name it
        // generated back into the caller's string.
        w.InitPDFFile(file);
        w.LoadFont("FontArial", "Arial", 0);
        w.LoadFont("FontArialBold", "Arial", 1);
        w.LoadFont("FontCourierBold", "Courier New", 1);
        w.LoadFont("FontCourier", "Courier New", 0);
        // A font loaded this way brings no width table, so text in it has length 0 and cannot be
        // aligned.
        w.LoadFontStandard("Fnt4", "Courier New", 3);
        w.BeginPage();
    }
    // A point is 1/72 inch and an inch is 2.54 cm, so 72 points give 2.54.
    static double cm(double points) { return points / 72 * 2.54; }
};

TEST_F(PdfWriterTest, TextInOrderAlignedByTheTablesWithFontsEmbedded)
{
    clsPdfWriter w;
    QString file = programFile("Report.pdf");
    open(w, file);
    // The line mixes Latin, Greek and Cyrillic letters that no single 8-bit code page holds, so it
    // comes back whole only if the writer goes beyond 256 codes. Heights are measured from the
    // foot of the page, so 27 is the top line and the texts are read back in the order drawn.
    w.DrawText(2, 27, "Patient Ψυχή Łódź Иван Ünal", "FontArialBold", 12);
    // The argument after the size aligns the text: left out it starts at x, 1 makes it end there
    // and 2 centres it there.
    w.DrawText(15, 25, "1234.50", "FontArial", 10, 1);      // ends at 15 cm
    w.DrawText(10, 24, "Centred", "FontCourier", 10, 2);     // centred on 10 cm
    w.DrawText(10, 23, "Standard", "Fnt4", 10, 2);           // not measured: starts at 10 cm
    w.MoveTo(2, 22);
    w.LineTo(18, 22, 1);
    w.EndPage();
    w.BeginPage();
    // Brackets and the backslash have a meaning of their own inside PDF strings, so they must be
    // escaped to come back unchanged.
    w.DrawText(2, 27, "Second (page) \\ text", "FontArial", 9);
    // The second page has had no EndPage. Closing the file must finish it, or the page count below
    // would not be 2.
    w.ClosePDFFile();

    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(inOrder(pages[0], {"Patient Ψυχή Łódź Иван Ünal", "1234.50", "Centred", "Standard"}));
    EXPECT_TRUE(pages[1].contains("Second (page) \\ text"));

    // Widths from the tables: "1234.50" in Arial 10 is 6 digits of 556 and a point of 278.
    EXPECT_NEAR(w.Length("1234.50", "FontArial", 10), cm((6 * 556 + 278) * 10 / 1000.0), 1e-9);
    // Centring moves the text left by half its length. With a length of 0 that is nothing, which
    // is why "Standard" starts at 10 cm.
    EXPECT_DOUBLE_EQ(w.Length("Standard", "Fnt4", 10), 0);
    // Words are matched by their text and others passed over. The ordered check above has already
    // made sure that these are on page 1.
    for (const PdfWord& word : pdfWords(file)) {
        if (word.text == "1234.50") {
            // The text is 3614 thousandths of 10 points, which is 36.14 points or about 1.275 cm,
            // so it starts near 13.725 cm and its right edge falls on 15.
            EXPECT_NEAR(cm(word.xMax), 15, 0.03);
        } else if (word.text == "Centred") {
            EXPECT_NEAR(cm((word.xMin + word.xMax) / 2), 10, 0.03);
        } else if (word.text == "Standard") {
            EXPECT_NEAR(cm(word.xMin), 10, 0.03);
        } else if (word.text == "Patient") {
            EXPECT_NEAR(cm(word.xMin), 2, 0.03);
        }
    }
    const QStringList fonts = pdfFonts(file);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(" yes ")) << font.toStdString();   // embedded
    // The document asks for Arial and Courier New, but the embedded faces carry the Liberation
    // name.
    EXPECT_TRUE(fonts.filter("Liberation").size() >= 2);
    QString out;
    EXPECT_TRUE(runTool("qpdf", {"--check", file}, out)) << out.toStdString();
    EXPECT_TRUE(runTool("pdfinfo", {file}, out));
    // The title is the file name without its folder and extension.
    EXPECT_TRUE(out.contains("Title:           Report")) << out.toStdString();
}

TEST_F(PdfWriterTest, SymbolTextIsMeasuredAndDrawnInTheSymbolFont)
{
    clsPdfWriter w;
    QString file = programFile("Symbol.pdf");
    open(w, file);
    // The page is already open here, so a font can be added after BeginPage. The length expected
    // below is 1591 thousandths of 10 points, or 15.91 points.
    w.LoadFont("FontSymbol", "Symbol", 0);
    // "abg" in the Symbol encoding: alpha 631, beta 549, gamma 411.
    EXPECT_NEAR(w.Length("abg", "FontSymbol", 10), cm((631 + 549 + 411) * 10 / 1000.0), 1e-9);
    w.DrawText(2, 27, "Before", "FontArial", 10);
    w.DrawText(15, 26, "abg", "FontSymbol", 10, 1);   // ends at 15 cm
    w.ClosePDFFile();
    const QStringList fonts = pdfFonts(file);
    EXPECT_FALSE(fonts.filter("Symbol").isEmpty()) << fonts.join("\n").toStdString();
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(" yes ")) << font.toStdString();   // embedded
}

TEST_F(PdfWriterTest, PaperSizesAndCustomPaper)
{
    struct Case {
        int code;
        const char* size;
    };
    // Sizes are in points as pdfinfo prints them, width first. Each code gets a new writer and its
    // own file, so no size carries over.
    for (const Case c : {Case{0, "595 x 842"}, Case{1, "842 x 119"}, Case{2, "612 x 792"}, Case{3, "612 x 864"}}) {
        clsPdfWriter w;
        QString file = programFile(QString("paper%1.pdf").arg(c.code));
        w.setPaperSize(c.code);
        w.InitPDFFile(file);
        w.BeginPage();
        w.ClosePDFFile();
        QString out;
        ASSERT_TRUE(runTool("pdfinfo", {file}, out));
        EXPECT_TRUE(out.contains(c.size)) << c.code << ": " << out.toStdString();
    }
    clsPdfWriter w;
    w.setScaleMode(3);
    // The scale mode is already centimetres, so 27.5 is 27.5 / 2.54 * 72 = 779.5 points and 20 is
    // 566.9, which pdfinfo prints as 780 x 567.
    w.setPaperWidth(27.5);
    w.setPaperHeight(20);
    w.setPaperSize(7);   // not a paper code: the custom size stays
    QString file = programFile("custom.pdf");
    w.InitPDFFile(file);
    w.BeginPage();
    w.ClosePDFFile();
    QString out;
    ASSERT_TRUE(runTool("pdfinfo", {file}, out));
    EXPECT_TRUE(out.contains("780 x 567")) << out.toStdString();
}

TEST_F(PdfWriterTest, TheOrientationTurnsThePagesAndTheMarginCropsThem)
{
    struct Case {
        int orientation;
        double marginInches;
        double crop;   // points off each edge of the 595 x 842 paper
        int rotation;
    };
    // The margin is given in inches and cropped at 72 points to the inch, so 0.5 takes 36 points
    // off each edge. Only orientation 1 turns the page; 0 and 2 both leave it at 0 degrees.
    const Case cases[] = {{0, 0, 0, 0}, {1, 0.5, 36, 90}, {2, 1, 72, 0}};
    for (const Case& c : cases) {
        clsPdfWriter w;
        w.setScaleMode(1);
        w.setPaperSize(0);
        w.setOrientation(c.orientation);
        w.setMargin(c.marginInches);
        QString file = programFile(QString("turned%1.pdf").arg(c.orientation));
        w.InitPDFFile(file);
        w.BeginPage();
        // No font was loaded in this test, so the text depends on the writer falling back to Arial
        // for a name it does not know.
        w.DrawText(1, 10, "FIRSTPAGE", "FontArial", 10);
        // Beginning a page while another is open must close the first one, as no EndPage comes
        // between.
        w.BeginPage();
        w.DrawText(1, 10, "SECONDPAGE", "FontArial", 10);
        w.ClosePDFFile();
        QString info, check;
        ASSERT_TRUE(runTool("pdfinfo", {"-box", "-f", "1", "-l", "2", file}, info)) << info.toStdString();
        for (int page : {1, 2}) {
            // pdfinfo pads its columns with spaces, hence the " +" in the pattern. The four
            // numbers are the left, bottom, right and top edges, so a crop of 36 gives 36, 36, 559
            // and 806.
            const QRegularExpression box(QString("Page +%1 CropBox: +([\\d.]+) +([\\d.]+) +([\\d.]+) +([\\d.]+)").arg(page));
            const auto crop = box.match(info);
            ASSERT_TRUE(crop.hasMatch()) << info.toStdString();
            EXPECT_NEAR(crop.captured(1).toDouble(), c.crop, 0.01) << c.orientation;
            EXPECT_NEAR(crop.captured(2).toDouble(), c.crop, 0.01);
            EXPECT_NEAR(crop.captured(3).toDouble(), 595 - c.crop, 0.01);
            EXPECT_NEAR(crop.captured(4).toDouble(), 842 - c.crop, 0.01);
            const auto rot = QRegularExpression(QString("Page +%1 rot: +(\\d+)").arg(page)).match(info);
            EXPECT_EQ(rot.captured(1).toInt(), c.rotation) << c.orientation << " page " << page;
            const QRegularExpression media(QString("Page +%1 MediaBox: +0.00 +0.00 +595.00 +842.00").arg(page));
            EXPECT_TRUE(media.match(info).hasMatch()) << "the paper keeps its width and height";
        }
        EXPECT_TRUE(runTool("qpdf", {"--check", file}, check)) << check.toStdString();
        // The pages are joined into one text, so the search also proves that the first page comes
        // before the second.
        EXPECT_TRUE(inOrder(pdfPages(file).join('\f'), {"FIRSTPAGE", "SECONDPAGE"}));
    }
}

TEST_F(PdfWriterTest, ReusedWriterStartsAnEmptyDocumentAndAGeneratedName)
{
    clsPdfWriter w;
    QString first = programFile("first.pdf");
    open(w, first);
    w.DrawText(2, 20, "FIRSTDOC", "FontArial", 10);
    // Gives the first document a second page. If pages were carried over, the reused writer would
    // end with more than one.
    w.BeginPage();
    w.ClosePDFFile();
    QString second;   // empty: a generated name in the program folder
    open(w, second);
    w.DrawText(2, 20, "SECONDDOC", "FontArial", 10);
    w.ClosePDFFile();
    EXPECT_TRUE(QFileInfo(second).fileName().startsWith('~'));
    // absolutePath() drops the last part of a path, so the made-up name "x" leaves the program
    // folder itself, in the same form as the other side.
    EXPECT_EQ(QFileInfo(second).absolutePath(), QFileInfo(programFolder() + "/x").absolutePath());
    const QStringList pages = pdfPages(second);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("SECONDDOC"));
    EXPECT_FALSE(pages[0].contains("FIRSTDOC"));
    EXPECT_EQ(w.Pages(), 1);
}

TEST_F(PdfWriterTest, RefusalsLeaveNoLoopOrHalfState)
{
    clsPdfWriter w;
    QString file = programFile("r.pdf");
    open(w, file);
    EXPECT_THROW(w.Arc(5, 5, 2, 0, 90, 1, false, 0, 0, 1), Error);   // a zero step never ends
    EXPECT_THROW(w.SetColorFill(-256), Error);
    EXPECT_THROW(w.LoadFont("Bad", "Arial", 4), Error);
    EXPECT_DOUBLE_EQ(w.Length("abc", "Bad", 10), 0);   // the refused font was not declared
    // A picture must be loaded under its name before it can be drawn; an unknown name raises an
    // error, unlike an unknown font name.
    EXPECT_THROW(w.DrawImg("nothing", 1, 1, 1, 1), Error);
    w.EndPage();
    EXPECT_THROW(w.LineTo(1, 1, 1), Error);   // no page open
    // The folder does not exist, and the error must come at InitPDFFile, before anything is drawn.
    QString bad = home() + "/no/such/folder/x.pdf";
    clsPdfWriter other;
    EXPECT_THROW(other.InitPDFFile(bad), Error);
}

TEST_F(PdfWriterTest, ShapesColoursAndPicturesArePainted)
{
    clsPdfWriter w;
    QString file = programFile("shapes.pdf");
    w.setScaleMode(3);
    w.InitPDFFile(file);
    // 2 x 2 pixels, 24 bits, lowest row first: red, green / blue, white.
    const QByteArray rgb("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12);
    w.LoadImgFromArray("Pic24", rgb, {}, 2, 2, 24);
    // 10 pixels at 1 bit, two rows: palette black and white; lower row all white.
    const QByteArray bits("\xff\xc0\x80\x00", 4);
    w.LoadImgFromArray("Pic1", bits, QByteArray("\x00\x00\x00\xff\xff\xff", 6), 10, 2, 1);
    EXPECT_THROW(w.LoadImgFromArray("Bad", rgb, {}, 2, 2, 16), Error);
    // The object is recorded before any page exists and placed by the writer on the pages its code
    // selects, which is why page 3 below has an item that was never drawn there.
    w.StartObject("Watermark", 12);   // odd pages except page 1
    w.Rectangle(1, 1, 4, 10, 1, 5);   // corners of radius 2
    w.EndObject();
    w.BeginPage();
    // A colour is one number with red in the lowest byte: 255 is pure red, and 65280, which is 255
    // * 256, is pure green.
    w.SetColorFill(255);
    w.Rectangle(2, 2, 3, 3, 4);
    w.SetColorStroke(65280);
    w.SetDash(0.2, 0.1);
    w.DrawCircle(10, 10, 2, 1);
    // The steps are 0, 30, 60 and 90; the next would be 120, past the end at 100, so the arc stops
    // short and no smaller step is added.
    w.Arc(10, 20, 3, 0, 100, 0.5, false, 0, 30, 1);
    w.DrawImg("Pic24", 1, 27, 2, 2);
    w.DrawImg("Pic1", 5, 27, 2, 1);
    w.DrawText(5, 15, "Turned", "FontArial", 10, 0, 90);   // the writer draws Arial for an unknown name
    w.EndPage();
    w.BeginPage();
    w.EndPage();
    w.BeginPage();
    w.ClosePDFFile();

    const PageModel& m = w.model();
    ASSERT_EQ(m.pages.size(), 3);
    EXPECT_EQ(m.pages[1].items.size(), 0);   // page 2: no watermark
    ASSERT_EQ(m.pages[2].items.size(), 1);   // page 3: the watermark
    const QList<PageItem>& items = m.pages[0].items;
    // The rectangle, circle, arc, two pictures and text. Setting a colour or a dash adds no item
    // but shows in the items drawn after it.
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0].fill, QColor(255, 0, 0));
    EXPECT_EQ(items[0].penWidth, -1);   // filled, not stroked
    EXPECT_EQ(items[1].colour, QColor(0, 255, 0));
    EXPECT_FALSE(items[1].dashes.isEmpty());
    // The arc from 0 to 100 by 30 stops at 90 degrees: its last point is straight above the centre.
    const QPointF last = items[2].path.currentPosition();
    // The model keeps its positions in twips, 20 to the point. The centre at 10 cm is about 5669,
    // and at 90 degrees the end of the arc has the same x.
    EXPECT_NEAR(last.x(), 10 / 2.54 * 72 * 20, 0.5);
    const QImage& picture = items[3].picture;
    EXPECT_EQ(picture.pixel(0, 1), qRgb(255, 0, 0));   // the first samples are the lowest row
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 255));
    const QImage& mono = items[4].picture;
    EXPECT_EQ(mono.pixel(9, 1), qRgb(255, 255, 255));
    EXPECT_EQ(mono.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mono.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(items[5].rotation, 90);
    QString out;
    EXPECT_TRUE(runTool("qpdf", {"--check", file}, out)) << out.toStdString();
    EXPECT_TRUE(pdfPages(file).value(0).contains("T"));
}

TEST_F(PdfWriterTest, PictureFilesOfEveryDepth)
{
    // A width of 7 makes BMP row padding matter: rows are filled up to 4 bytes, so 21 bytes at 24
    // bits become 24, and the single byte at 1 bit becomes 4. A reader that ignored this would
    // shift the later rows.
    QImage source(7, 3, QImage::Format_RGB32);
    source.fill(Qt::white);
    source.setPixel(0, 0, qRgb(0, 0, 255));
    struct Case {
        const char* name;
        QImage image;
    };
    // The same content at 1, 8 and 24 bits, then as PNG and JPEG, which the loader must accept as
    // well in spite of its name.
    const Case cases[] = {
        {"mono.bmp", source.convertToFormat(QImage::Format_Mono)},
        {"pal.bmp", source.convertToFormat(QImage::Format_Indexed8)},
        {"rgb.bmp", source.convertToFormat(QImage::Format_RGB888)},
        {"rgb.png", source},
        {"rgb.jpg", source},
    };
    clsPdfWriter w;
    QString file = programFile("pics.pdf");
    w.InitPDFFile(file);
    for (const Case& c : cases) {
        ASSERT_TRUE(c.image.save(programFile(c.name))) << c.name;
        EXPECT_TRUE(w.LoadImgFromBMPFile(c.name, programFile(c.name), 0)) << c.name;
    }
    // The last argument 1 turns the picture to grey while loading; the 0 used above keeps its
    // colours.
    EXPECT_TRUE(w.LoadImgFromBMPFile("grey", programFile("rgb.bmp"), 1));
    QFile text(programFile("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // A file that is missing or is no picture gives false and not an error, so a caller has to
    // look at the result.
    EXPECT_FALSE(w.LoadImgFromBMPFile("text", programFile("notes.txt"), 0));
    EXPECT_FALSE(w.LoadImgFromBMPFile("missing", programFile("none.bmp"), 0));
    w.BeginPage();
    w.DrawImg("grey", 0, 800, 70, 30);
    const QImage grey = w.model().pages[0].items[0].picture;
    // The blue pixel has no red or green, so its grey is 0.11 * 255 = 28.05, stored as 28.
    EXPECT_EQ(qGray(grey.pixel(0, 0)), 28);     // pure blue at 0.11
    EXPECT_EQ(qGray(grey.pixel(1, 0)), 255);    // white caps at 255
    w.ClosePDFFile();
}

}  // namespace
}  // namespace vitalora::test
