// The layout engine: areas and numbered sections, objects in twips, rows from a recordset with one
// group and its sums, format-time handlers, pagination with can-grow objects and page headers and
// footers, a section taller than the room left continued on the next page, objects past the
// content width, lines into a lower section, rich-text fields; every
// case rendered to PDF and read back, and the engine's refusals.

#include "printing/page_painter.h"
#include "printing/report_layout.h"
#include "printing/rtf_text.h"

#include "data/error.h"
#include "printing/pdf_text.h"
#include "support/fixture.h"
#include "support/screenshot.h"
#include "ui/memory_recordset.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <functional>

namespace vitalora::test {
namespace {

// Cases either render to PDF and compare the text read back, or inspect the PageModel from
// format() when exact positions matter. Positions and sizes are in twips, 1440 to the inch, so a
// layout default that changes shows up here as a shifted number.
class ReportLayoutTest : public VitaloraTest {
protected:
    // Ward collections: department, patient, amount, visit time and a note.
    static Recordset collections(int extraRows = 0)
    {
        // The rows are unsorted on purpose, so group order has to come from the engine. The sums
        // follow from them: Surgery 1500 + 0 = 1500, Cardiology 1200.5 + 800 = 2000.5, together
        // 3500.5. Each department also has a day of its own, which the daily grouping relies on.
        QList<QVariantList> rows = {
            {"Surgery", "Meera Nair", 1500.0, QDateTime(QDate(2024, 3, 2), QTime(9, 30)), "Dressing"},
            {"Cardiology", "Arun Rao", 1200.5, QDateTime(QDate(2024, 3, 1), QTime(10, 0)), "ECG"},
            {"Surgery", "John Dsouza", 0.0, QDateTime(QDate(2024, 3, 2), QTime(17, 5)), "Waived"},
            {"Cardiology", "Lata Iyer", 800.0, QDateTime(QDate(2024, 3, 1), QTime(12, 15)), "Echo"},
        };
        // Each extra row adds 10.0, so 150 of them raise the grand total from 3500.50 to 5000.50.
        // The number is padded to three digits, which lets a search tell a row such as "Patient
        // 001" from the caption "Patient".
        for (int i = 0; i < extraRows; ++i)
            rows.append({"Radiology", QStringLiteral("Patient %1").arg(i + 1, 3, 10, QLatin1Char('0')), 10.0,
                         QDateTime(QDate(2024, 3, 3), QTime(8, 0)), ""});
        // The column order matters to callers that count fields by position: visit is the fourth
        // column and is asked for as field 4.
        return memoryRecordset({{"dept"}, {"patient"}, {"amount", ColType::Double}, {"visit", ColType::DateTime},
                                {"notes", ColType::Memo}},
                               rows);
    }

    // The grouped report of the cases below: a title, column captions on every page, one line per
    // row, a group total and a grand total, and a page footer.
    static void groupedLayout(Report& r)
    {
        r.setDataSource(collections(), QStringLiteral("ado"));
        // Areas are reached by short codes, and sections and objects are numbered from 1. Section
        // 1 can be used without adding it; further ones need AddSection.
        r.Areas("RH").Sections(1).AddTextObject("Ward Collections", 0, 0).Width = 6000;
        Section& ph = r.Areas("PH").Sections(1);
        ph.AddTextObject("Patient", 0, 0).Width = 3000;
        ph.AddTextObject("Amount", 4000, 0).Width = 1500;
        // The group has to be added before the GH area is asked for, because a group header
        // without a group is refused with error 9.
        r.AddGroup(0, "dept", crystal::GroupEachValue, crystal::SortAscending);
        ReportObject& head = r.Areas("GH").Sections(1).AddFieldObject("{ado.dept}", 0, 100);
        head.Width = 4000;
        head.Font.bold = true;
        Section& d = r.Areas("D").Sections(1);
        d.AddFieldObject("{ado.patient}", 0, 0).Width = 3000;
        ReportObject& amount = d.AddFieldObject("{ado.amount}", 4000, 0);
        amount.Width = 1500;
        // The name is what lets a format handler or a later change find this object with
        // ReportObjects("amount") instead of by its position.
        amount.Name = "amount";
        Section& gf = r.Areas("GF").Sections(1);
        gf.AddTextObject("GROUP TOTAL", 500, 0).Width = 2000;
        // The same summary is placed here and in the report footer. The area it stands in decides
        // what it adds up: the rows of one group here, the rows of the whole report there.
        gf.AddSummaryFieldObject("{ado.amount}", crystal::SummarySum, 4000, 0).Width = 1500;
        Section& rf = r.Areas("RF").Sections(1);
        rf.AddTextObject("Grand total", 500, 0).Width = 2000;
        rf.AddSummaryFieldObject("{ado.amount}", crystal::SummarySum, 4000, 0).Width = 1500;
        r.Areas("PF").Sections(1).AddTextObject("End of page", 0, 0).Width = 2000;
    }

    QStringList renderPages(Report& r, const QString& name)
    {
        // The file name is fixed by the caller, so cases that pass the same name overwrite one
        // PDF; it must be read back before the next case runs.
        const QString path = home() + u'/' + name + QStringLiteral(".pdf");
        writePdf(r.format(), path);
        return pdfPages(path);
    }

    // The top of the first text item holding the text on the page.
    static int topOf(const PrintedPage& page, const QString& text)
    {
        // The comparison is for the whole text, not a part of it, and the first match wins. For a
        // text repeated on the page this gives the position of the item that comes first in the
        // list.
        for (const PageItem& i : page.items)
            if (i.text == text)
                return i.rect.top();
        // An ASSERT macro can't be used in a function that returns a value, so the failure is
        // recorded and the test goes on with -1.
        ADD_FAILURE() << "no item " << text.toStdString();
        return -1;
    }
};

TEST_F(ReportLayoutTest, AGroupedLayoutPrintsItsTextInOrderWithGroupAndReportSums)
{
    // The texts of inOrder must appear on the page in that sequence, with anything between them;
    // those of absent may not appear anywhere on it. An empty change leaves the grouped layout as
    // it is.
    struct Case {
        const char* what;
        std::function<void(Report&)> change;
        QStringList inOrder;
        QStringList absent;
    };
    // In the first case Cardiology comes before Surgery although a Surgery row is first in the
    // data, while Arun Rao stays ahead of Lata Iyer as in the recordset. "1500.00" is listed
    // twice, once for the row and once for the group total.
    const Case cases[] = {
        {"groups ascending, rows kept in order within a group, sums per group and over the report", {},
         {"Ward Collections", "Patient", "Amount", "Cardiology", "Arun Rao", "1200.50", "Lata Iyer", "800.00",
          "GROUP TOTAL", "2000.50", "Surgery", "Meera Nair", "1500.00", "John Dsouza", "0.00", "GROUP TOTAL",
          "1500.00", "Grand total", "3500.50", "End of page"},
         {}},
        {"a handler reads the amount by name and suppresses the instance; the sums still count every row",
         [](Report& r) {
             // The handler assigns Suppress from a comparison, so it writes true or false each
             // time it runs. Setting it only to true would leave later rows depending on whether
             // the engine resets it.
             r.Areas("D").Sections(1).onFormat = [](Section& s) {
                 s.Suppress = s.ReportObjects("amount").value().toDouble() == 0;
             };
         },
         {"Meera Nair", "GROUP TOTAL", "Grand total", "3500.50"},
         {"John Dsouza"}},
        {"a handler reads by position; the next instance prints again",
         [](Report& r) {
             // Position 1 is the patient field because it was the first object added to the
             // section. Arun Rao is the first row printed, so Lata Iyer right after him shows that
             // the suppression does not stick.
             r.Areas("D").Sections(1).onFormat = [](Section& s) {
                 s.Suppress = s.ReportObjects(1).value().toString() == u"Arun Rao";
             };
         },
         {"Lata Iyer", "Meera Nair", "John Dsouza"},
         {"Arun Rao"}},
        {"a section suppressed by design and an empty section suppressed when blank take no room",
         [](Report& r) {
             // This becomes section 2 of the report header, after the title's section, and is then
             // suppressed through its number.
             r.Areas("RH").AddSection().AddTextObject("Hidden heading", 0, 0);
             r.Areas("RH").Sections(2).Suppress = true;
             // The section has a height of its own but only an empty text, so it is the lack of
             // content, not of size, that makes it drop out.
             Section& blank = r.Areas("RF").AddSection();
             blank.AddTextObject("", 0, 0);
             blank.SuppressBlank = true;
             blank.Height = 2000;
         },
         {"Ward Collections", "Grand total"},
         {"Hidden heading"}},
        {"a suppressed object leaves its section printing the rest",
         [](Report& r) { r.Areas("PH").Sections(1).ReportObjects(2).Suppress = true; },
         {"Patient", "Cardiology"},
         {"Amount"}},
        {"decimal places and a date without its time",
         [](Report& r) {
             // With no decimals 1200.5 is rounded to 1201, not cut to 1200.
             r.Areas("D").Sections(1).ReportObjects("amount").DecimalPlaces = 0;
             // The reference is written in another case than the source and column names, and
             // still has to resolve to ado and visit.
             ReportObject& visit = r.Areas("D").Sections(1).AddFieldObject("{ADO.Visit}", 6000, 0);
             visit.Width = 2500;
             visit.DateOnly = true;
         },
         {"Arun Rao", "1201", "01/Mar/2024", "Lata Iyer", "800", "01/Mar/2024"},
         {"10:00"}},
    };
    // Each case starts from a new Report, so a handler or suppression set by one cannot reach the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Report r;
        groupedLayout(r);
        // An empty std::function throws when it is called, and the first case has none.
        if (c.change)
            c.change(r);
        const QStringList pages = renderPages(r, QStringLiteral("grouped"));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(inOrder(pages[0], c.inOrder));
        for (const QString& gone : c.absent)
            EXPECT_FALSE(pages[0].contains(gone)) << gone.toStdString();
    }
}

TEST_F(ReportLayoutTest, ADailyGroupJoinsTheRowsOfOneDay)
{
    Report r;
    r.setDataSource(collections());
    // Rows at 10:00 and 12:15 on 1 March differ as values but belong to one day, so they must
    // share a header and a total of 1200.5 + 800 = 2000.50.
    r.AddGroup(0, "visit", crystal::GroupDaily, crystal::SortAscending);
    ReportObject& day = r.Areas("GH").Sections(1).AddFieldObject("{ado.visit}", 0, 0);
    day.Width = 3000;
    day.DateOnly = true;
    r.Areas("D").Sections(1).AddFieldObject("{ado.patient}", 500, 0).Width = 3000;
    // The record number runs through the whole report and does not start again with a group: the
    // second day's rows are 3 and 4.
    r.Areas("D").Sections(1).AddRecordNumberObject(4000, 0).Width = 500;
    r.Areas("GF").Sections(1).AddSummaryFieldObject("{ado.amount}", crystal::SummarySum, 4000, 0).Width = 1500;
    const QStringList pages = renderPages(r, QStringLiteral("daily"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(inOrder(pages[0], {"01/Mar/2024", "Arun Rao", "1", "Lata Iyer", "2", "2000.50", "02/Mar/2024",
                                   "Meera Nair", "3", "John Dsouza", "4", "1500.00"}));
    // Two dates mean one header for each day. Grouping by the full time would give four, since the
    // four visits differ in time.
    EXPECT_EQ(pages[0].count(QStringLiteral("/Mar/2024")), 2);
    // Fields are counted from 1 here, so 4 is visit.
    EXPECT_EQ(r.fieldValueType(4), crystal::DateTimeType);
}

TEST_F(ReportLayoutTest, SectionsGrowToTheirLowestObjectAndCanGrowTextPushesWhatFollowsDown)
{
    Report r;
    // A round top margin keeps the expected positions below easy to add up.
    r.TopMargin = 1000;
    r.setDataSource(memoryRecordset({{"notes", ColType::Memo}},
                                    {{"Admitted for observation after a fall at home; pain in the left knee, "
                                      "swelling, no fracture on the first picture; review in two days."}}));
    // A section made with height 0 and a text at top 50, 300 high, is 350 tall.
    Section& first = r.Areas("RH").Sections(1);
    first.AddTextObject("Heading", 0, 50).Height = 300;
    Section& second = r.Areas("RH").AddSection();
    second.AddTextObject("Under heading", 0, 0).Height = 250;
    Section& d = r.Areas("D").Sections(1);
    ReportObject& notes = d.AddFieldObject("{ado.notes}", 0, 0);
    // The narrow width forces the sentence to wrap, and CanGrow lets the object become taller than
    // the 250 it was given.
    notes.Width = 2000;
    notes.Height = 250;
    notes.CanGrow = true;
    // This text starts at 300, under the note's designed bottom of 250, so the growth of the note
    // has to move it down.
    d.AddTextObject("Below the note", 0, 300).Height = 250;
    // This one starts at the note's own top and to the right of its 2000 width, so the growth must
    // leave it alone.
    d.AddTextObject("Beside the note", 3000, 0).Height = 250;
    r.Areas("RF").Sections(1).AddTextObject("Next section", 0, 0).Height = 250;

    const PageModel model = r.format();
    ASSERT_EQ(model.pages.size(), 1);
    const PrintedPage& page = model.pages[0];
    // Margin 1000 plus the object's top of 50. The next section starts at 1000 + 350 = 1350, and
    // the detail section at 1350 + 250 = 1600.
    EXPECT_EQ(topOf(page, "Heading"), 1050);
    EXPECT_EQ(topOf(page, "Under heading"), 1350);
    const int dTop = topOf(page, "Beside the note");
    EXPECT_EQ(dTop, 1600);   // an object beside the grown one keeps its place
    // Starting from 0 makes the height check below fail if no item begins with the note's first
    // word.
    int noteBottom = 0;
    for (const PageItem& i : page.items)
        if (i.text.startsWith("Admitted"))
            noteBottom = i.rect.bottom();
    EXPECT_GT(noteBottom - dTop, 4 * 250);   // it wrapped onto several lines
    EXPECT_GT(topOf(page, "Below the note"), noteBottom);
    // The whole section grows with its pushed-down text, so the report footer has to start below
    // that too.
    EXPECT_GT(topOf(page, "Next section"), topOf(page, "Below the note"));

    const QString path = home() + "/grow.pdf";
    writePdf(model, path);
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    // "days." is the last word of the note; finding it in the PDF shows that the wrapped text is
    // drawn to its end and not cut at the designed height.
    EXPECT_TRUE(inOrder(pages[0], {"Heading", "Under heading", "Admitted", "days.", "Below the note",
                                   "Next section"}));
}

TEST_F(ReportLayoutTest, RowsBreakIntoPagesWithThePageHeaderAndFooterOnEveryPage)
{
    Report r;
    groupedLayout(r);
    // This replaces the four rows given by groupedLayout with 154, and the group and fields
    // already placed must work on the new rows.
    r.setDataSource(collections(150));
    // One model serves both the PDF and the position checks at the end, so both speak of the same
    // page breaks.
    const PageModel model = r.format();
    const QString path = home() + "/long.pdf";
    writePdf(model, path);
    const QStringList pages = pdfPages(path);
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pages.size(), model.pages.size());
    QStringList patients;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_TRUE(inOrder(pages[n], {"Patient", "Amount"}));
        EXPECT_TRUE(pages[n].trimmed().endsWith("End of page"));
        // The title is in the report header and so belongs to the first page alone, unlike the
        // captions in the page header.
        EXPECT_EQ(pages[n].contains("Ward Collections"), n == 0);
        // Only lines with three digits after "Patient" count, which leaves out the caption.
        // Cutting the line at the first double space drops the amount and keeps "Patient 001".
        for (const QString& line : pages[n].split(u'\n'))
            if (line.contains(QRegularExpression("Patient \\d{3}")))
                patients.append(line.trimmed().section(QStringLiteral("  "), 0, 0));
    }
    // Every row once, in order, none lost at a page break.
    ASSERT_EQ(patients.size(), 150);
    EXPECT_EQ(patients.first(), "Patient 001");
    EXPECT_EQ(patients.last(), "Patient 150");
    // Radiology sorts between the other two departments, so its total of 150 x 10 = 1500.00 comes
    // before the Surgery group, and the report ends with 3500.50 + 1500 = 5000.50.
    EXPECT_TRUE(inOrder(pages.last(), {"Patient 150", "GROUP TOTAL", "1500.00", "Surgery", "Meera Nair", "John Dsouza",
                                      "GROUP TOTAL", "Grand total", "5000.50"}));
    // Nothing runs into the page footer.
    for (const PrintedPage& page : model.pages) {
        const int footerTop = topOf(page, "End of page");
        for (const PageItem& i : page.items)
            if (i.text != "End of page") {
                EXPECT_LE(i.rect.bottom(), footerTop);
            }
    }
}

TEST_F(ReportLayoutTest, ASectionTallerThanTheRoomLeftGoesOnAtTheTopOfTheNextPageBetweenTwoLines)
{
    // 360 numbered words in a column of 2000 twips need more height than one page has.
    QString note;
    for (int n = 1; n <= 360; ++n)
        note += QStringLiteral("word%1 ").arg(n);
    Report r;
    // The short note comes first, so the long one has to start partway down the first page rather
    // than at its top.
    r.setDataSource(memoryRecordset({{"notes", ColType::Memo}}, {{"Short first note"}, {note.trimmed()}}));
    r.Areas("PH").Sections(1).AddTextObject("Case notes", 0, 0).Width = 3000;
    r.Areas("PF").Sections(1).AddTextObject("End of page", 0, 0).Width = 2000;
    Section& d = r.Areas("D").Sections(1);
    ReportObject& text = d.AddFieldObject("{ado.notes}", 0, 0);
    text.Width = 2000;
    text.Height = 250;
    text.CanGrow = true;
    // A box is drawn for each of the two rows, as high as one designed line, and does not grow
    // with the note.
    d.AddBoxObject(2100, 0, 2400, 250);

    const PageModel model = r.format();
    ASSERT_GE(model.pages.size(), 3) << "the note is taller than a page";
    int shown = 0;
    int needed = 0;
    for (qsizetype n = 0; n < model.pages.size(); ++n) {
        SCOPED_TRACE(n + 1);
        const PrintedPage& page = model.pages[n];
        // The page header holds a single text of one line in the default font, so the body starts
        // one line height below its top.
        const int bodyTop = topOf(page, "Case notes") + lineHeight({});
        const int footerTop = topOf(page, "End of page");
        for (const PageItem& i : page.items) {
            // A continued note appears on each of its pages as an item with the whole text, so its
            // beginning identifies it on later pages too.
            if (!i.text.startsWith("word1 "))
                continue;
            // The rectangle keeps the height of the whole note on each page; only the clip says
            // which part of it shows there. That is why this value may be overwritten page after
            // page.
            needed = i.rect.height();
            // An item that is not cut has no valid clip and counts with its full rectangle. The
            // lower edge is taken as y plus height below because QRect::bottom() is one less than
            // that.
            const QRect visible = i.clip.isValid() ? i.rect.intersected(i.clip) : i.rect;
            EXPECT_GE(visible.top(), bodyTop);
            EXPECT_LE(visible.y() + visible.height(), footerTop) << "nothing runs past the foot";
            // A page ends after a whole line of the note: the cut goes through no line of text.
            const int above = visible.y() + visible.height() - i.rect.top();
            // The last page is left out because the note ends there by itself. On the others the
            // distance from the top of the whole note to the cut must be the end of a line.
            if (n + 1 < model.pages.size()) {
                EXPECT_EQ(lineEndWithin(i, above), above);
            }
            shown += visible.height();
        }
    }
    // The visible heights add up to the full height only if no strip is lost or shown again at a
    // page break.
    EXPECT_EQ(shown, needed) << "every line of the note is shown once";
    const auto onFirstPage = [&](const QString& start) {
        return std::any_of(model.pages[0].items.begin(), model.pages[0].items.end(),
                           [&](const PageItem& i) { return i.text.startsWith(start); });
    };
    EXPECT_TRUE(onFirstPage("Short first note"));
    EXPECT_TRUE(onFirstPage("word1 ")) << "the note starts where the room is, not moved whole";

    // The box beside the note's first line stays with that line.
    const auto boxes = std::count_if(model.pages[1].items.begin(), model.pages[1].items.end(),
                                     [](const PageItem& i) { return i.kind == PageItem::Kind::Box; });
    EXPECT_EQ(boxes, 0);

    // Two A4 sheets of 595 by 842 points side by side, one pixel to the point.
    QImage sheets(2 * 595, 842, QImage::Format_RGB32);
    sheets.fill(Qt::white);
    QPainter painter(&sheets);
    for (int n = 0; n < 2; ++n) {
        // Saving and restoring keeps the shift and scale of the first sheet from adding to those
        // of the second.
        painter.save();
        painter.translate(n * 595, 0);
        // The scale turns twips into pixels of this picture: the paper's width becomes 595.
        paintPage(painter, model.pages[n], 595.0 / model.paper.width());
        painter.restore();
    }
    // Painting has to end before the image is read for the screenshot.
    painter.end();
    saveScreenshot(sheets, QStringLiteral("layout_section_continued"));

    // A rule drawn taller than a whole page goes on over the pages it needs, never past a foot.
    Report tall;
    tall.setDataSource(memoryRecordset({{"notes", ColType::Memo}}, {{"one"}}));
    tall.Areas("D").Sections(1).AddLineObject(100, 0, 100, 40000);
    const PageModel ruled = tall.format();
    int drawn = 0;
    for (const PrintedPage& page : ruled.pages)
        for (const PageItem& i : page.items)
            if (i.kind == PageItem::Kind::Line) {
                // A line may run up or down, so the larger of its two ends is held against the
                // foot, and its length is taken without sign.
                EXPECT_LE(std::max(i.line.y1(), i.line.y2()), ruled.paper.height() - tall.BottomMargin);
                drawn += std::abs(i.line.y2() - i.line.y1());
            }
    // Two A4 sheets are 2 x 16838 = 33676 twips high even without margins, so 40000 cannot fit on
    // fewer than three.
    EXPECT_GE(ruled.pages.size(), 3);
    // The pieces add up to the line as drawn, with no gap or overlap in length between the pages.
    EXPECT_EQ(drawn, 40000);
}

TEST_F(ReportLayoutTest, AnObjectPastTheContentWidthPrintsWhileItIsOnThePaper)
{
    // The receipt's fourth header slot spans 7800 to 10800 twips, past its 10200-twip content width.
    Report r;
    r.LeftMargin = 0;
    r.RightMargin = 1706;   // content width 10200 on A4
    Section& ph = r.Areas("PH").Sections(1);
    ph.AddTextObject("Reg. No.", 6500, 50).Width = 1200;
    // The right edge, 7800 + 3000 = 10800, is still inside the A4 width of 11906, so neither
    // dropping nor wrapping the value would be right.
    ReportObject& value = ph.AddTextObject("IPD/2024/000123", 7800, 50);
    value.Width = 3000;
    value.Height = 300;
    value.Font.bold = true;
    // No rows were given to this report; it must still print one page with its page header.
    const QStringList pages = renderPages(r, QStringLiteral("wide"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(inOrder(pages[0], {"Reg. No.", "IPD/2024/000123"}));
}

TEST_F(ReportLayoutTest, ALineEndingInALowerSectionRunsDownToIt)
{
    Report r;
    r.setDataSource(collections());
    Section& ph = r.Areas("PH").Sections(1);
    ph.Height = 350;
    r.Areas("D").Sections(1).AddFieldObject("{ado.patient}", 200, 0).Width = 3000;
    // This is the second report-footer section. The first stays empty and takes no height, so this
    // one starts directly under the last row.
    Section& rf = r.Areas("RF").AddSection();
    rf.Height = 50;
    // With a section passed as the last argument, the end point is measured from the top of that
    // section. An end of 0 therefore means its upper edge, wherever the rows push it.
    ph.AddLineObject(50, 0, 50, 0, &rf);
    ph.AddBoxObject(0, 0, 100, 10, &rf);
    const PageModel model = r.format();
    ASSERT_EQ(model.pages.size(), 1);
    QList<PageItem> runs;
    for (const PageItem& i : model.pages[0].items)
        if (i.kind == PageItem::Kind::Line || i.kind == PageItem::Kind::Box)
            runs.append(i);
    // One line and one box, in the order they were added, although both cross several sections.
    // The count also guards the indexing below.
    ASSERT_EQ(runs.size(), 2);
    // There is no group here, so the rows print in recordset order and Lata Iyer is the last.
    const int lastRowTop = topOf(model.pages[0], "Lata Iyer");
    // From the top of the page header to the top of report-footer section 2 (plus the box's 10).
    EXPECT_EQ(runs[0].line, QLine(r.LeftMargin + 50, r.TopMargin, r.LeftMargin + 50, lastRowTop + lineHeight({}) ))
        << runs[0].line.y2();
    EXPECT_EQ(runs[1].rect.top(), r.TopMargin);
    EXPECT_EQ(runs[1].rect.bottom(), runs[0].line.y2() + 10);
}

TEST_F(ReportLayoutTest, ARichTextFieldShowsItsFormattedTextNotItsControlWords)
{
    Report r;
    r.setDataSource(memoryRecordset({{"Head", ColType::Memo}},
                                    {{"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\b\\fs32 City Hospital\\b0"
                                      "\\par\\fs20 Caf\\'e9 Road, Pune\\par}"}}),
                    QStringLiteral("crystRect_ttx"));
    // The reference uses the source name given above, not "ado"; the two have to match.
    ReportObject& head = r.Areas("RH").Sections(1).AddFieldObject("{crystRect_ttx.Head}", 0, 0);
    head.Width = 10000;
    // Without this format the field would print its raw content. CanGrow gives the two paragraphs
    // room beyond a one-line height.
    head.TextFormat = crystal::TextFormatRich;
    head.CanGrow = true;
    r.Areas("RH").AddSection().AddTextObject("After the heading", 0, 0);
    const QStringList pages = renderPages(r, QStringLiteral("rich"));
    ASSERT_EQ(pages.size(), 1);
    // The escape \'e9 has to come out as the letter é.
    EXPECT_TRUE(inOrder(pages[0], {"City Hospital", "Café Road, Pune", "After the heading"}));
    EXPECT_FALSE(pages[0].contains("rtf"));
    EXPECT_FALSE(pages[0].contains("\\"));
    // In the fonts the RTF names (Arial as Liberation Sans), bold where it says so.
    const QStringList fonts = pdfFonts(home() + "/rich.pdf");
    // Exactly two fonts also means that the plain text after the heading shares one of the fonts
    // the RTF uses.
    EXPECT_EQ(fonts.size(), 2) << fonts.join('\n').toStdString();
    EXPECT_EQ(fonts.filter(QRegularExpression("^LiberationSans-Bold ")).size(), 1) << fonts.join('\n').toStdString();
    // The space after the name keeps this pattern from matching the bold font as well.
    EXPECT_EQ(fonts.filter(QRegularExpression("^LiberationSans ")).size(), 1) << fonts.join('\n').toStdString();
}

TEST_F(ReportLayoutTest, TheEngineRefusesWhatItDoesNotHold)
{
    Report r;
    r.setDataSource(collections());
    struct Case {
        const char* what;
        std::function<void()> call;
        int number;
    };
    // The cases share one report, so a refused call must leave it usable. Field problems give
    // 3265, lookups of areas, sections or objects 9, and the picture 481. The page header must
    // stay empty for the ReportObjects(1) case.
    const Case cases[] = {
        {"a field the rows do not have", [&] { r.Areas("D").Sections(1).AddFieldObject("{ado.nothing}", 0, 0); },
         3265},
        {"another table's field", [&] { r.Areas("D").Sections(1).AddFieldObject("{other.dept}", 0, 0); }, 3265},
        {"a reference without braces", [&] { r.Areas("D").Sections(1).AddFieldObject("ado.dept", 0, 0); }, 3265},
        {"a group header before a group", [&] { r.Areas("GH"); }, 9},
        {"an area that does not exist", [&] { r.Areas("XX"); }, 9},
        {"a section that was not added", [&] { r.Areas("PH").Sections(2); }, 9},
        {"an object that was not added", [&] { r.Areas("PH").Sections(1).ReportObjects(1); }, 9},
        {"an unreadable picture", [&] { r.Areas("PH").Sections(1).AddPictureObject(home() + "/logo.bmp", 0, 0); },
         481},
        {"a group on a field the rows do not have", [&] { r.AddGroup(0, "ward", crystal::GroupEachValue, 0); },
         3265},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only if the call did not throw. An exception that is not an Error passes
            // this catch and fails the test.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
        }
    }
    // A field named before the rows were given is checked when the report is formatted.
    Report later;
    // Without rows there is nothing to check the name against, so adding the field must succeed
    // here, unlike in the first case above.
    later.Areas("D").Sections(1).AddFieldObject("{ado.ward}", 0, 0);
    later.setDataSource(collections());
    EXPECT_THROW(later.format(), Error);
}

TEST_F(ReportLayoutTest, APictureIsDrawnAtItsOwnSize)
{
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(home() + "/logo.bmp"));
    Report r;
    ReportObject& picture = r.Areas("RH").Sections(1).AddPictureObject(home() + "/logo.bmp", 100, 100);
    // The size is known as soon as the picture is added, before format().
    EXPECT_EQ(picture.Width, 1440);   // 96 pixels at 96 dots per inch
    EXPECT_EQ(picture.Height, 720);
    r.Areas("RH").AddSection().AddTextObject("Below the logo", 0, 0);
    const PageModel model = r.format();
    // The section reaches down to the picture's lower edge, 100 + 720 = 820, and the next one
    // starts there.
    EXPECT_EQ(topOf(model.pages[0], "Below the logo"), r.TopMargin + 820);
}

TEST_F(ReportLayoutTest, ThePdfHasThePapersSizeAndOrientationAndEmbedsItsFonts)
{
    struct Case {
        int paper;
        int orientation;
        const char* size;   // as pdfinfo gives it
    };
    // Sizes are in points: A4 is 11906 twips wide, which at 20 twips to the point is 595.
    // Landscape swaps the two sides.
    const Case cases[] = {{crystal::PaperA4, crystal::PortraitOrientation, "595 x 842 pts (A4)"},
                          {crystal::PaperA4, crystal::LandscapeOrientation, "842 x 595 pts (A4)"},
                          {crystal::PaperLetter, crystal::PortraitOrientation, "612 x 792 pts (letter)"}};
    for (const Case& c : cases) {
        Report r;
        r.setPaperSize(c.paper);
        r.setPaperOrientation(c.orientation);
        // The two families are replaced by their Liberation counterparts, Sans for Arial and Serif
        // for Times New Roman, and each must be listed once.
        r.Areas("RH").Sections(1).AddTextObject("Arial text", 0, 0).Font.name = "Arial";
        r.Areas("RH").Sections(1).AddTextObject("Times text", 3000, 0).Font.name = "Times New Roman";
        const QString path = home() + "/paper.pdf";
        writePdf(r.format(), path);
        QProcess info;
        info.start("pdfinfo", {path});
        // This also fails when pdfinfo cannot be started, so the size check is not run on empty
        // output.
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString shown = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(shown.contains(c.size)) << c.size << "\n" << shown.toStdString();
        const QStringList fonts = pdfFonts(path);
        EXPECT_EQ(fonts.filter("LiberationSans").size(), 1) << fonts.join('\n').toStdString();
        EXPECT_EQ(fonts.filter("LiberationSerif").size(), 1) << fonts.join('\n').toStdString();
        for (const QString& line : fonts)
            EXPECT_TRUE(line.contains(" yes ")) << "not embedded: " << line.toStdString();
    }
}

}  // namespace
}  // namespace vitalora::test
