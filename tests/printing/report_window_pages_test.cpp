// The report window's page engine: page breaks with footer and continued note, keep-together slots,
// the pieces of a line with bold, wide and condensed codes, the report text for draft output, the
// page header, endrepo filling the last page, the logo and barcodes, and the writer factory.

#include "printing/report_window_pages.h"

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "printing/expression_functions.h"
#include "printing/text_printer.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace vitalora::test {
namespace {

// Prints lines through a report window object that is never shown, then reads back what landed on
// its pages. A test sets margins, header and footer first, calls startreport, and sends its lines
// with printline, which breaks pages as they fill. The object first created stays page 1 and keeps
// taking the lines, while currform points to the newest page. Results are checked in two places:
// the drawn items of a page, found by their row, and the text records in collline, where form
// feeds and printer codes remain.
const QString FF = QString(QChar(12));
const QString ESC = QString(QChar(27));

class ReportWindowPagesTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        // The heading lines are set after the base class has done its own set-up. Two of the four
        // are empty, yet they still take a row each in the page header.
        VitaloraTest::SetUp();
        initPrinterCodes();
        registerExpressionFunctions();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    }
    // A report without heading lines or top margin: body line n lands on row n.
    static void bare(repwin& r)
    {
        r.PRINHEADER = false;
        r.sytop = 0;
    }
    // Pictures and ruled lines are left out and the drawing order is kept, so an index into the
    // result counts text pieces, empty ones included.
    static QList<PageItem> texts(repwin& page)
    {
        QList<PageItem> found;
        for (const PageItem& item : page.page().items)
            if (item.kind == PageItem::Kind::Text)
                found << item;
        return found;
    }
    // The text drawn on a row of a page ("" when the row holds only empty pieces).
    static QString row(repwin& page, int n)
    {
        QString text;
        // A row is 240 twips high with an offset of 100, so row 1 is at 340 and row 10 at 2500.
        // Pieces of one row are joined in drawing order, so a line split by bold codes reads as
        // one text.
        for (const PageItem& item : texts(page))
            if (item.rect.top() == n * 240 + 100)
                text += item.text;
        return text;
    }
};

TEST_F(ReportWindowPagesTest, APageBreaksWhenItsBodyIsFullWithNoteAndFooter)
{
    struct Case {
        bool footer;
        bool note;
        int lastBodyRow;
    };
    // At 65 lines the last usable row is 63. The three footer lines then take rows 61 to 63 and
    // leave 60 for the body; the note takes row 60 and leaves 59.
    for (const Case& c : {Case{false, false, 63}, Case{true, true, 59}, Case{true, false, 60}}) {
        SCOPED_TRACE(c.lastBodyRow);
        repwin r;
        bare(r);
        r.pglen = 65;
        if (c.footer)
            r.setpagefooter(3, {QStringLiteral("F1"), QString(), QStringLiteral("F2"), QStringLiteral("F3")});
        if (c.note)
            r.RequireContinuedtoNextPage();
        r.startreport(&r);
        // One line more than the page holds, so that page 2 has a line to be checked.
        for (int n = 1; n <= c.lastBodyRow + 1; ++n)
            r.printline(QStringLiteral("L%1").arg(n));
        ASSERT_EQ(r.book().model.pages.size(), 2);
        EXPECT_EQ(row(r, c.lastBodyRow), QStringLiteral("L%1").arg(c.lastBodyRow));
        int next = c.lastBodyRow + 1;
        if (c.note) {
            EXPECT_EQ(row(r, next++).trimmed(), QStringLiteral("Continued to Next Page...."));
        }
        if (c.footer) {
            EXPECT_EQ(row(r, next), QStringLiteral("F1"));
            // F3 is two rows below F1 although four texts were given: the empty one takes no row,
            // which keeps the footer at its three lines.
            EXPECT_EQ(row(r, next + 2), QStringLiteral("F3"));
        }
        // The line after the full page is the first of page 2, linked both ways.
        repwin* two = r.currform;
        ASSERT_NE(two, &r);
        EXPECT_EQ(two->pageno, 2);
        EXPECT_EQ(row(*two, 1), QStringLiteral("L%1").arg(c.lastBodyRow + 1));
        EXPECT_TRUE(r.nextf && two->backf);
        EXPECT_EQ(two->backform, &r);
        EXPECT_EQ(r.valcoll->item(QStringLiteral("pageno")), QStringLiteral("2"));
        // One break leaves one form feed in the report text, so draft output changes page where
        // the window does.
        EXPECT_EQ(r.book().collline.count(FF), 1);
    }
}

TEST_F(ReportWindowPagesTest, AFormFeedBreaksWithoutFooterAndStartnxtrepFalseSkipsTheHeader)
{
    repwin r;
    // Only the top margin is removed. The heading lines stay on, so an empty second page proves
    // that the header was skipped and not merely switched off.
    r.sytop = 0;
    r.setpagefooter(1, {QStringLiteral("Footer")});
    r.startreport(&r);
    r.printline(QStringLiteral("Body"));
    r.printline(FF, false, 10, false, true, false);
    for (const PageItem& item : texts(r))
        EXPECT_NE(item.text, QStringLiteral("Footer"));
    repwin* two = r.currform;
    EXPECT_TRUE(texts(*two).isEmpty());
    r.printline(QStringLiteral("Next document"));
    EXPECT_EQ(row(*two, 1), QStringLiteral("Next document"));
    // prinifempty false with blanks: nothing at all.
    r.printline(QStringLiteral("   "), false, 10, false, false);
    // The counter names the next free row: "Next document" took row 1, and the blank line did not
    // move it on from 2.
    EXPECT_EQ(two->currline, 2);
}

TEST_F(ReportWindowPagesTest, ExpressionsInTheHeaderSeeTheNewPagesNumber)
{
    repwin r;
    bare(r);
    // Header rows 1 and 2 and body rows 3 and 4 fill a page of 6 lines. The break comes with the
    // second body line, so page 2 and its header exist before a third line is printed.
    r.pglen = 6;
    r.setheaderLine(1, QStringLiteral("Page {'pageno'|r_getval}"));
    r.startreport(&r);
    EXPECT_EQ(row(r, 2), QStringLiteral("Page 1"));
    for (int n = 1; n <= 2; ++n)
        r.printline(QStringLiteral("{'pageno'|r_getval} as typed"));
    EXPECT_EQ(row(r, 3), QStringLiteral("{'pageno'|r_getval} as typed"));   // body lines only with setdynamic
    EXPECT_EQ(row(*r.currform, 2), QStringLiteral("Page 2"));
    // From here on body lines are evaluated too, and the page number they see is that of the
    // newest page.
    r.setdynamic(true);
    r.printline(QStringLiteral("on {'pageno'|r_getval}"));
    EXPECT_EQ(row(*r.currform, 3), QStringLiteral("on 2"));
}

TEST_F(ReportWindowPagesTest, KeepTogetherPutsShortDocumentsInSlotsOfOnePage)
{
    repwin r;
    bare(r);
    r.pglen = 30;
    // Room for two slots of 30 lines on one page, which is twice the page length.
    r.maxNoLinesinPageforNotBreak = 60;
    r.setdontissuePagebreakinbetweenPAges(true);
    r.startreport(&r);
    for (int n = 1; n <= 20; ++n)
        r.printline(QStringLiteral("A%1").arg(n));
    r.printline(FF);
    EXPECT_EQ(r.book().model.pages.size(), 1);
    // The form feed moves to the start of the next slot instead of opening a page: 20 lines were
    // printed, but the counter jumps from 21 to 31, which is 30 + 1.
    EXPECT_EQ(r.currline, 31);
    EXPECT_EQ(r.pageNoindontbreakpage, 2);
    for (int n = 1; n <= 20; ++n)
        r.printline(QStringLiteral("B%1").arg(n));
    EXPECT_EQ(row(r, 31), QStringLiteral("B1"));
    r.printline(FF);   // a third slot would need 90 lines
    EXPECT_EQ(r.book().model.pages.size(), 2);
}

TEST_F(ReportWindowPagesTest, ALineSplitsIntoPiecesAtItsBoldAndWideCodes)
{
    struct Piece {
        QString text;
        bool bold;
        double size;
    };
    struct Case {
        QString line;
        QList<Piece> pieces;
    };
    // ESC G and ESC H switch bold on and off, 14 and 20 wide print, and 15 starts condensed. A
    // wide code also affects its neighbours: text before it is already size 18, and text after its
    // end is 16. A line that ends in a code leaves an empty last piece, which counts as an item.
    const QList<Case> cases = {
        {QStringLiteral("Name ") + ESC + QStringLiteral("GRavi") + ESC + QStringLiteral("H age"),
         {{QStringLiteral("Name "), false, 10}, {QStringLiteral("Ravi"), true, 10}, {QStringLiteral(" age"), false, 10}}},
        {QChar(14) + QStringLiteral("RECEIPT") + QChar(20), {{QStringLiteral("RECEIPT"), true, 18}, {QString(), true, 16}}},
        {QStringLiteral("No") + QChar(14) + QStringLiteral("42") + QChar(20) + QStringLiteral("end"),
         {{QStringLiteral("No"), false, 18}, {QStringLiteral("42"), true, 18}, {QStringLiteral("end"), false, 16}}},
        {QChar(15) + QStringLiteral("small") + ESC + QStringLiteral("Gx") + ESC + QStringLiteral("H"),
         {{QStringLiteral("small"), false, 7}, {QStringLiteral("x"), true, 7}, {QString(), true, 10}}},
        // Only a condensed code: one piece, the code removed.
        {QChar(15) + QStringLiteral("plain"), {{QStringLiteral("plain"), false, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A new report for each case keeps the pieces of earlier lines out of the count.
        repwin r;
        bare(r);
        r.startreport(&r);
        r.printline(c.line);
        const QList<PageItem> items = texts(r);
        ASSERT_EQ(items.size(), c.pieces.size());
        // With no left margin set, the first piece starts at 600 twips.
        int left = 600;
        for (int n = 0; n < items.size(); ++n) {
            EXPECT_EQ(items[n].text, c.pieces[n].text) << n;
            EXPECT_EQ(items[n].font.bold, c.pieces[n].bold) << n;
            EXPECT_EQ(items[n].font.size, c.pieces[n].size) << n;
            EXPECT_EQ(items[n].rect.left(), left) << n;   // side by side
            // Left plus width gives the next start; QRect::right() would be one less.
            left = items[n].rect.left() + items[n].rect.width();
        }
    }
}

TEST_F(ReportWindowPagesTest, TheReportTextKeepsEveryLineForDraftOutput)
{
    repwin r;
    bare(r);
    r.syleft = 2;
    r.startreport(&r);
    r.printline(QStringLiteral("Tom & Jerry"));
    r.setpagelen(40);
    r.printline(QStringLiteral("ward @# hidden"));
    r.printline(QStringLiteral("plain"));
    r.endrepo();
    // The page length code is held back and put in front of the next record. That record's text
    // contains @#, so only its two margin spaces are left after the code. The final form feed
    // comes from endrepo.
    EXPECT_EQ(r.book().collline,
              QStringList({QStringLiteral("  Tom & Jerry"), ESC + QStringLiteral("C") + QChar(40) + QStringLiteral("  "),
                           QStringLiteral("  plain"), FF}));
    EXPECT_EQ(texts(r).first().text, QStringLiteral("  Tom & Jerry"));
    EXPECT_EQ(r.pglen, 40);

    repwin two;
    bare(two);
    // With skippage off, endrepo adds no form feed, and the text holds two empty records.
    two.skippage = false;
    two.startreport(&two);
    two.endrepo();
    EXPECT_EQ(two.book().collline, QStringList({QString(), QString()}));
}

TEST_F(ReportWindowPagesTest, ThePageHeaderHasMarginHeadingCustomAndReportLines)
{
    repwin r;
    r.sytop = 1;
    r.setcustheader({QStringLiteral("CBill of supply")});
    r.setheaderLine(2, QStringLiteral("Patient: Ravi"));
    r.startreport(&r);
    EXPECT_EQ(row(r, 1), QString());
    EXPECT_EQ(row(r, 2).trimmed(), QStringLiteral("City Hospital"));
    EXPECT_EQ(texts(r)[1].font.size, 12);
    EXPECT_TRUE(texts(r)[1].font.bold);
    EXPECT_EQ(row(r, 3).trimmed(), QStringLiteral("MG Road"));
    EXPECT_EQ(row(r, 6).trimmed(), QStringLiteral("Bill of supply"));   // the line code centres it
    EXPECT_EQ(row(r, 7), QString());                                     // before the report lines
    EXPECT_EQ(row(r, 8), QStringLiteral("Patient: Ravi"));
    EXPECT_EQ(r.currline, 9);
    EXPECT_EQ(r.caption, QStringLiteral("Report..........  Pageno (1)"));

    r.centreForHeaderCharacters = 600;   // 600 x 60 does not fit the counter
    EXPECT_THROW(r.Printhead(&r), Error);
}

TEST_F(ReportWindowPagesTest, EndrepoFillsTheLastPageUpToItsFooterAndAlwaysEnds)
{
    repwin r;
    bare(r);
    r.pglen = 60;
    r.PrintPgFTOnLastPage = true;
    r.setpagefooter(3, {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")});
    r.startreport(&r);
    for (int n = 1; n < 20; ++n)
        r.printline(QStringLiteral("L%1").arg(n));
    r.endrepo();
    // The last page is padded from row 20 to row 54, and the footer takes 55 to 57. That is one
    // row higher than at an ordinary break, where the footer ends two rows short of the page
    // length.
    EXPECT_EQ(row(r, 55), QStringLiteral("F1"));
    EXPECT_EQ(row(r, 57), QStringLiteral("F3"));
    EXPECT_EQ(r.book().model.pages.size(), 1);

    // With the continued note the counter never meets the footer line on a new page: endrepo stops.
    repwin c;
    bare(c);
    c.pglen = 60;
    c.PrintPgFTOnLastPage = true;
    c.RequireContinuedtoNextPage();
    c.setpagefooter(3, {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")});
    c.startreport(&c);
    c.printline(QStringLiteral("L1"));
    c.endrepo();
    // The point is that endrepo returns at all; the limit of two pages shows that it did not go on
    // adding them.
    EXPECT_LE(c.book().model.pages.size(), 2);
}

TEST_F(ReportWindowPagesTest, LogoAndBarcodesArePicturesInTheirBoxes)
{
    const QString logo = QDir(home()).filePath(QStringLiteral("logo.png"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo));

    repwin r;
    bare(r);
    r.pglen = 20;
    // Set before startreport. The arguments are inches, in the order left, top, height, width, as
    // the box of 720, 360, 2880 by 1440 twips below shows.
    r.SetLogoDetails(0.5, 0.25, 1, 2, logo, true);
    r.startreport(&r);
    for (int n = 1; n < 10; ++n)
        r.printline(QStringLiteral("L%1").arg(n));
    r.printBarcode(QStringLiteral("R24000123"), 1);
    r.printBarcode(QStringLiteral("R24000124"), 4);
    QList<QRect> boxes;
    for (const PageItem& item : r.page().items)
        if (item.kind == PageItem::Kind::Picture) {
            EXPECT_FALSE(item.picture.isNull());
            boxes << item.rect;
        }
    // The second argument of printBarcode is the distance from the left in inches: 1 gives 1440
    // and 4 gives 5760. Nine lines were printed, so both lie on row 10, at 2500; the first barcode
    // did not advance the row.
    EXPECT_EQ(boxes, QList<QRect>({QRect(720, 360, 2880, 1440), QRect(1440, 2500, 2200, 240), QRect(5760, 2500, 2200, 240)}));
    // L10 to L18 fill the page up to row 18, two short of its 20 lines, and L19 opens page 2.
    for (int n = 10; n < 20; ++n)
        r.printline(QStringLiteral("L%1").arg(n));
    ASSERT_EQ(r.book().model.pages.size(), 2);
    EXPECT_EQ(r.currform->page().items.first().kind, PageItem::Kind::Picture);   // the logo on page 2 too
    r.endrepo();
    EXPECT_TRUE(QFile::exists(logo));   // the print routine's own file stays

    repwin missing;
    missing.SetLogoDetails(0, 0, 1, 1, QDir(home()).filePath(QStringLiteral("none.png")), false);
    // The picture box is added by SetLogoDetails itself, even without startreport and when the
    // file does not exist.
    ASSERT_EQ(missing.page().items.size(), 1);
    EXPECT_TRUE(missing.page().items.first().picture.isNull());   // an empty box, no message
}

TEST_F(ReportWindowPagesTest, SettersAndPageQuestionsWorkOnTheNewestPage)
{
    repwin r;
    // Asking for the current line before startreport is an error, not a zero.
    EXPECT_THROW(r.getcurrline(), Error);
    r.setReportFontSize(5);
    r.setReportFontSize(21);
    // Sizes 5 and 21 are ignored without an error and the old value stays, while 20 is accepted.
    EXPECT_EQ(r.definedfontsize, 0);
    r.setReportFontSize(20);
    EXPECT_EQ(r.definedfontsize, 20);
    r.REPORTKEY = QStringLiteral("   ");
    // A key of blanks only lets the report go ahead.
    EXPECT_TRUE(r.CallBeforePrintDocument());
    r.changecollitem(QStringLiteral("PAGENO"), QStringLiteral("7"));
    // Names in the value collection ignore case: the change under "PAGENO" is read back as
    // "pageno".
    EXPECT_EQ(r.valcoll->item(QStringLiteral("pageno")), QStringLiteral("7"));
    r.printGLine(0, 700, 1000, 700, 3000);
    EXPECT_EQ(r.page().items.last().line, QLine(700, 1000, 700, 3000));
    // A single line leaves the count at 2, so it must not be read as the number of lines drawn.
    EXPECT_EQ(r.glinecount, 2);
}

TEST_F(ReportWindowPagesTest, TheFactoryGivesTheWindowForPrintModeTwoOrAPreview)
{
    EXPECT_NE(dynamic_cast<printclass*>(newPrintWriter().get()), nullptr);
    EXPECT_NE(dynamic_cast<repwin*>(newPrintWriter(true).get()), nullptr);
    // Set last, because the first check relies on the print mode the fixture starts with.
    app().printMode = 2;
    EXPECT_NE(dynamic_cast<repwin*>(newPrintWriter().get()), nullptr);
}

}  // namespace
}  // namespace vitalora::test
