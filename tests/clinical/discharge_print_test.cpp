// The printed discharge summary: the preview printed to PDF and read back against golden text
// (letterhead, particulars, headings in order, blank sections left out, the lab table with the
// ranges stored for that sex and age, a comment and a free-text result, the signatory, footer);
// the particulars' grid as placed; the fonts and the gap read from tmpheadings; a summary with
// nothing filled; a section longer than a page, continued above the footer; a heading kept with
// its text; a new database without a page set-up; the preview form at 65 per cent and Escape.

#include "../printing/pdf_text.h"
#include "discharge_fixture.h"
#include "support/golden.h"
#include "support/screenshot.h"

#include "clinical/discharge_print_form.h"
#include "clinical/discharge_summary.h"
#include "clinical/discharge_summary_print.h"
#include "data/record_writer.h"
#include "printing/report_printer.h"
#include "printing/report_viewer.h"

#include <QDir>
#include <QRegularExpression>
#include <QPrinter>
#include <QPushButton>

namespace vitalora::test {
namespace {

// Checks the printed summary at three depths: the sections and objects of the built report, the
// items placed on the formatted pages, and the text read back from a PDF. A test first saves its
// page set-up, summary and lab rows, then hands DischargeSummaryLayout a registration number, so
// whatever is to be printed has to be stored before build() runs. Lab rows are written straight
// into labzq, which keeps these tests independent of the import. Areas, sections and report
// objects are counted from 1, while hd and rep are counted from 0: rep[11] is the report's REP12.
void writeLabRow(const char* labno, const QDateTime& when, const char* head, double hdsno, const char* test, double sno,
                 const char* dcode, const char* value, const char* low, const char* high, const char* comment = "")
{
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("patno"), QStringLiteral("IP001"));
    addUpdateField(row, QStringLiteral("labno"), QString::fromLatin1(labno));
    addUpdateField(row, QStringLiteral("tdate"), when);
    addUpdateField(row, QStringLiteral("headname"), QString::fromLatin1(head));
    addUpdateField(row, QStringLiteral("hdsno"), hdsno);
    addUpdateField(row, QStringLiteral("codename"), QString::fromLatin1(test));
    addUpdateField(row, QStringLiteral("sno"), sno);
    addUpdateField(row, QStringLiteral("dcode"), QString::fromLatin1(dcode));
    addUpdateField(row, QStringLiteral("tval"), QString::fromLatin1(value));
    addUpdateField(row, QStringLiteral("lbound"), QString::fromLatin1(low));
    addUpdateField(row, QStringLiteral("hbound"), QString::fromLatin1(high));
    addUpdateField(row, QStringLiteral("comments"), QString::fromLatin1(comment));
    updatedatatable(QStringLiteral("labzq"), QStringLiteral("I"), row);
}

class DischargePrintTest : public DbTest {
protected:
    void SetUp() override
    {
        // The database has to stand before the patient, bill and room rows can be inserted.
        DbTest::SetUp();
        writeDischargeData();
    }

    // Saves a letterhead, a footer and a left margin under the code DS. The one flag switches the
    // ward and the unit together, so a test can have the particulars with or without both.
    static void writePageSetup(bool wardAndUnit)
    {
        DischargePageSetup s;
        s.head = rtfDocument(QStringLiteral("{\\b CITY HOSPITAL} Ring Road, Pune"));
        s.foot = rtfDocument(QStringLiteral("Please bring this summary on your next visit"));
        s.headerHT = 900;
        s.footerHT = 400;
        s.lmargin = 720;
        s.reqward = wardAndUnit;
        s.requnit = wardAndUnit;
        s.reqrange = true;
        saveDischargePageSetup(QStringLiteral("DS"), s);
    }

    // A summary with text in some sections, blank text in one and nothing at all in others. Tests
    // change single fields of the returned copy before saving it.
    static DischargeSummaryEntry sampleSummary()
    {
        DischargeSummaryEntry e;
        e.patno = QStringLiteral("IP001");
        // The first ten sections get their default headings whether or not they have text, so a
        // heading that is missing from the print was left out for want of text.
        for (int n = 1; n <= 10; ++n)
            e.hd[n - 1] = defaultSectionHeading(n);
        e.rep[0] = rtfDocument(QStringLiteral("High fever for three days with chills"));
        // The stored field is not empty, because the RTF wrapper is there; the section counts as
        // blank only when its visible text is looked at.
        e.rep[1] = rtfDocument(QStringLiteral("   "));   // blank: left out with its heading
        e.rep[2] = rtfDocument(QStringLiteral("{\\b Enteric fever}"));
        e.rep[7] = rtfDocument(QStringLiteral("Tab. Paracetamol 500 mg thrice a day"));
        // Set after the loop so that it replaces the default heading; the print must show the
        // stored heading.
        e.hd[7] = QStringLiteral("Medicines");
        e.rep[11] = rtfDocument(QStringLiteral("Dr. R. Mehta, MD (Medicine)"));
        e.dig = QStringLiteral("Enteric fever");
        e.cond = QStringLiteral("Stable, afebrile");
        e.nextapp = QStringLiteral("27/03/2024");
        return e;
    }

    // The second row's code " lab " differs from LAB in case and blanks, and its range is still to
    // be printed. Head numbers start again at 1 under L0002, so the lab number has to lead the
    // order: sorted by head number first, BIOCHEMISTRY (1) would come before SEROLOGY (2).
    static void writeSampleLab()
    {
        const QDateTime day1(QDate(2024, 3, 16), QTime(8, 0));
        const QDateTime day2(QDate(2024, 3, 18), QTime(8, 0));
        writeLabRow("L0001", day1, "HAEMOGRAM", 1, "HAEMOGLOBIN", 1, "LAB", "10.2", "12.0", "15.5");
        writeLabRow("L0001", day1, "HAEMOGRAM", 1, "WBC COUNT", 2, " lab ", "11800", "4000", "11000",
                    "Raised: repeat after a week");
        writeLabRow("L0001", day1, "SEROLOGY", 2, "WIDAL", 1, "SER", "Positive 1:160", "", "");
        writeLabRow("L0002", day2, "BIOCHEMISTRY", 1, "GLUCOSE", 1, "LAB", "96", "70", "110");
    }

    // Takes the layout by reference so that the caller can read its caption once the report is
    // built.
    QString printed(DischargeSummaryLayout& layout, const QString& name) const
    {
        const std::unique_ptr<Report> report = layout.build();
        const QString path = QDir(home()).filePath(name + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printPageModel(printer, report->format());
        // The form feed between pages lets a caller split the text into pages again.
        return pdfPages(path).join(u'\f');
    }
};

TEST_F(DischargePrintTest, ThePrintedSummaryReadsAsTheGoldenText)
{
    writePageSetup(true);
    saveDischargeSummary(sampleSummary());
    writeSampleLab();
    DischargeSummaryLayout layout(QStringLiteral("IP001"));
    const QString text = printed(layout, QStringLiteral("summary"));
    // The golden file holds the whole text; the shorter list below names the parts whose order
    // matters, so a failure there is easier to read.
    EXPECT_TRUE(matchesGoldenText(text, QStringLiteral("discharge_summary.txt")));
    EXPECT_EQ(layout.caption, u"Discharge Summary of ASHA RAO(IP001)");
    EXPECT_TRUE(inOrder(text, {"CITY HOSPITAL", "Name", "ASHA RAO", "Presenting Symptoms & Duration", "Final Diagnosis",
                               "Tests and Examinations", "Tests", "Low Range", "L0001", "16/Mar/2024", "HAEMOGRAM",
                               "HAEMOGLOBIN", "10.2", "12.0", "15.5", "Raised: repeat after a week", "SEROLOGY",
                               "WIDAL", "Positive 1:160", "L0002", "GLUCOSE", "Medicines", "Tab. Paracetamol",
                               "Dr. R. Mehta", "Please bring this summary"}));
    EXPECT_FALSE(text.contains(QStringLiteral("Prov. Diagnosis"))) << "a blank section drops its heading";
    // This section was given a heading but no text at all, unlike the one above, whose text is
    // only blanks.
    EXPECT_FALSE(text.contains(QStringLiteral("Procedures Done")));
    // 1899 is the year of the zero date, which would show if a missing date were printed as a
    // value.
    EXPECT_FALSE(text.contains(QStringLiteral("1899")));
}

TEST_F(DischargePrintTest, TheParticularsStandInTheirCells)
{
    writePageSetup(true);
    saveDischargeSummary(sampleSummary());
    DischargeSummaryLayout layout(QStringLiteral("IP001"));
    const std::unique_ptr<Report> report = layout.build();
    // Section 1 of the report header is for the letterhead and section 2 holds the grid of
    // particulars.
    ASSERT_EQ(report->Areas(QStringLiteral("RH")).count(), 2);
    const Section& grid = report->Areas(QStringLiteral("RH")).Sections(2);
    QStringList placed;
    for (int n = 1; n <= grid.objectCount(); ++n) {
        const ReportObject& o = grid.ReportObjects(n);
        // Each object becomes text@left,top,width with the text cut to 12 characters, so a date
        // and time keeps its date and loses the time.
        placed << QStringLiteral("%1@%2,%3,%4").arg(o.text().left(12)).arg(o.Left).arg(o.Top).arg(o.Width);
    }
    // Labels stand at 100 and 6000, and most values at 1700 and 7200. Rows are 350 apart from 50
    // to 1450, then 1850 and 2200. The objects are compared in the order they were added, so
    // adding one in the middle shifts the list even if nothing moves on paper.
    const QStringList expected{
        "Name@100,50,1200",          "ASHA RAO@1700,50,4000",      "Regn No.@6000,50,1200",
        "IP001@7200,50,4000",        "S/o   Ravi R@100,400,5500",  "Age/Sex@6000,400,2400",
        "45/F@7200,400,8000",        "Admitted On@100,750,1200",   "15/Mar/2024 @1700,750,4000",
        "Discharge@6000,750,1200",   "20/Mar/2024 @7200,750,4000", "Consultant@100,1100,1200",
        "DR MEHTA@1700,1100,8000",   "Ward@6000,1100,1200",        "GENERAL WARD@7200,1100,8000",
        "Diagnosis@100,1450,1200",   "Enteric feve@1700,1450,8000", "Condition at@100,1850,7000",
        "Stable, afeb@3100,1850,6500", "Unit@100,2200,1200",        "MEDICINE@1700,2200,8000",
        "Next App.@6000,2200,1200",  "27/03/2024@7200,2200,8000"};
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(report->LeftMargin, 720);
    EXPECT_EQ(report->paperSize(), crystal::PaperA4);
    EXPECT_EQ(report->Areas(QStringLiteral("PH")).count(), 1) << "printed once, at the start";

    // " y " asks for the particulars on every page: the header moves to the page header.
    executeQuery(SqlFragment(QStringLiteral("update dpageset set reqgeninfo = ' y ' where code = 'DS'")));
    // A new layout is made, as the first one was built before the setting changed.
    DischargeSummaryLayout everyPage(QStringLiteral("IP001"));
    const std::unique_ptr<Report> repeated = everyPage.build();
    EXPECT_EQ(repeated->Areas(QStringLiteral("PH")).count(), 2);
    // The letterhead section is emptied, so the first page does not carry the header twice.
    EXPECT_EQ(repeated->Areas(QStringLiteral("RH")).Sections(1).objectCount(), 0);
    EXPECT_EQ(repeated->Areas(QStringLiteral("PF")).Sections(1).ReportObjects(1).source(), u"{ado.Foot}");
}

TEST_F(DischargePrintTest, FontsAndTheGapComeFromTheSettingsRow)
{
    // One settings row and the values expected from it; write stays empty for the case in which
    // the table has no row.
    struct Case {
        const char* name;
        std::function<void()> write;   // nullptr: no settings row
        double headingSize;
        bool headingBold;
        double resultSize;
        double captionSize;
        int gap;
    };
    // Returns a function that stores one settings row when called. An empty string is stored as
    // null and "0" as zero, so the two can be told apart. The inner lambda copies the pointers,
    // which stay valid because they point to string literals.
    const auto row = [](const char* hdsize, const char* labrssize, const char* fontsize, const char* gap) {
        return [=] {
            executeQuery(SqlFragment(QStringLiteral("delete from tmpheadings")));
            executeQuery(SqlFragment(
                QStringLiteral("insert into tmpheadings (hdfontname, hdfontsize, hdfontbold, labrsfontsize, fontsize, "
                               "gaplines) values (' Georgia ', ?, 'Y', ?, ?, ?)"),
                {QString::fromLatin1(hdsize).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(hdsize).toInt()),
                 QString::fromLatin1(labrssize).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(labrssize).toInt()),
                 QString::fromLatin1(fontsize).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(fontsize).toInt()),
                 QString::fromLatin1(gap).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(gap).toDouble())}));
        };
    };
    // Sizes of 0, blank and 31 are refused while 30 is accepted. The fallback for lab results is
    // 10 without a row but 12 when the row holds an unusable size. A gap of 0.25 gives 360, 0 and
    // -1 both give 72, and no row gives 144.
    const Case cases[] = {
        {"no row", nullptr, 12, true, 10, 10, 144},
        {"sizes 0, blank, 0; gap 0.25", row("0", "", "0", "0.25"), 12, true, 12, 10, 360},
        {"30 stays, 31 falls back", row("30", "31", "31", "0"), 30, true, 12, 10, 72},
        {"caption 30, negative gap", row("14", "9", "30", "-1"), 14, true, 9, 30, 72},
    };
    for (const Case& c : cases) {
        // Clears the row of the case before; without this, a case that writes nothing would read
        // the settings of an earlier one.
        executeQuery(SqlFragment(QStringLiteral("delete from tmpheadings")));
        if (c.write)
            c.write();
        const SummaryBodyFonts f = readSummaryBodyFonts();
        EXPECT_DOUBLE_EQ(f.heading.size, c.headingSize) << c.name;
        EXPECT_EQ(f.heading.bold, c.headingBold) << c.name;
        EXPECT_DOUBLE_EQ(f.labResult.size, c.resultSize) << c.name;
        EXPECT_DOUBLE_EQ(readSummaryCaptionFont().size, c.captionSize) << c.name;
        EXPECT_EQ(f.gap, c.gap) << c.name;
        EXPECT_EQ(f.heading.name, c.write ? QStringLiteral(" Georgia ") : QStringLiteral("ARIAL"))
            << c.name << ": a stored name is used untrimmed";
        // The stored font name reaches the section headings only; lab results keep ARIAL in every
        // case.
        EXPECT_EQ(f.labResult.name, u"ARIAL") << c.name;
    }
}

TEST_F(DischargePrintTest, AMissingDateIsBlankNotTheZeroDate)
{
    // The clock has twelve hours: 23:05 prints as 11:05 PM, and seven minutes past midnight as
    // 12:07 AM, not 00:07.
    EXPECT_EQ(summaryDateTime(QDateTime(QDate(2024, 3, 20), QTime(23, 5))), u"20/Mar/2024 11:05 PM");
    EXPECT_EQ(summaryDateTime(QDateTime(QDate(2024, 3, 20), QTime(0, 7))), u"20/Mar/2024 12:07 AM");
    // The forms a missing date can take: an untyped null, a null typed as a date, an empty string,
    // the zero date, and text that is no date.
    for (const QVariant& missing : {QVariant(), QVariant(QMetaType(QMetaType::QDateTime)), QVariant(QString()),
                                    QVariant(zeroDate()), QVariant(QStringLiteral("not a date"))})
        EXPECT_TRUE(summaryDateTime(missing).isEmpty()) << missing.toString().toStdString();

    // IP002 is still in the ward: its Discharge line stands without a date.
    writePageSetup(false);
    DischargeSummaryEntry e = sampleSummary();
    e.patno = QStringLiteral("IP002");
    saveDischargeSummary(e);
    DischargeSummaryLayout layout(QStringLiteral("IP002"));
    const QString text = printed(layout, QStringLiteral("in_ward"));
    // The label must stay although it has no value, followed by the next label of the grid.
    EXPECT_TRUE(inOrder(text, {"Discharge", "Consultant"}));
    EXPECT_FALSE(text.contains(QStringLiteral("1899")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ward "))) << "reqward off";
}

TEST_F(DischargePrintTest, ASummaryWithNothingFilledIsTheTopSpacingAlone)
{
    DischargeSummaryEntry e;
    e.patno = QStringLiteral("IP001");
    e.hd[2] = QStringLiteral("Final Diagnosis");
    // Plain blanks this time, without RTF around them; they must count as no text too, so the
    // heading set above is not printed.
    e.rep[2] = QStringLiteral("   ");
    saveDischargeSummary(e);
    DischargeSummaryLayout layout(QStringLiteral("IP001"));
    std::unique_ptr<Report> report = layout.build();
    // The one detail section left is the spacing at the top.
    EXPECT_EQ(report->Areas(QStringLiteral("D")).count(), 1);
    EXPECT_EQ(report->Areas(QStringLiteral("RH")).Sections(1).objectCount(), 0) << "no page set-up, no header";
    EXPECT_EQ(layout.caption, u"Discharge Summary");

    // Only the signatory: the top spacing, one gap band and the signatory without a heading.
    e.rep[11] = rtfDocument(QStringLiteral("Dr. R. Mehta"));
    saveDischargeSummary(e);
    DischargeSummaryLayout again(QStringLiteral("IP001"));
    report = again.build();
    ASSERT_EQ(report->Areas(QStringLiteral("D")).count(), 3);
    const Section& signatory = report->Areas(QStringLiteral("D")).Sections(3);
    ASSERT_EQ(signatory.objectCount(), 1);
    EXPECT_EQ(signatory.ReportObjects(1).source(), u"{ado.REP12}");
    // The band between holds an object as high as the gap, here 144 because tmpheadings has no
    // row.
    EXPECT_EQ(report->Areas(QStringLiteral("D")).Sections(2).ReportObjects(1).Height, 144);
}

// Lines of a section's rich text, "<label> 1" to "<label> <count>", one paragraph each.
QString numberedLines(const QString& label, int count)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << label + u' ' + QString::number(n);
    // The paragraph mark goes between the lines and rtfDocument adds the last one, so the count of
    // paragraphs is exact. The blank after the mark ends the control word and is not printed.
    return rtfDocument(lines.join(QStringLiteral("\\par ")));
}

TEST_F(DischargePrintTest, ASectionLongerThanAPageGoesOnOverThePagesAndNeverOverTheFooter)
{
    writePageSetup(false);
    DischargeSummaryEntry e = sampleSummary();
    // Ninety paragraphs do not fit on one page, which the page count below confirms before
    // anything else is checked.
    e.rep[3] = numberedLines(QStringLiteral("Treatment line"), 90);
    saveDischargeSummary(e);
    DischargeSummaryLayout layout(QStringLiteral("IP001"));
    const QStringList pages = printed(layout, QStringLiteral("long")).split(u'\f');
    ASSERT_GE(pages.size(), 2);
    const QString text = pages.join(u'\n');
    for (int n = 1; n <= 90; ++n) {
        const QRegularExpression line(QStringLiteral("Treatment line %1\\b").arg(n));
        // Exactly one match shows that no line is lost or printed twice where the text passes from
        // one page to the next.
        EXPECT_EQ(text.count(line), 1) << "line " << n;
    }
    for (const QString& page : pages)
        EXPECT_EQ(page.count(QStringLiteral("Please bring this summary")), 1);
    EXPECT_TRUE(inOrder(text, {"Treatment line 1", "Treatment line 90", "Medicines", "Dr. R. Mehta"}));

    // On every page the body ends above the footer.
    const std::unique_ptr<Report> report = layout.build();
    // The page model is used here because the text of a PDF does not tell where an item stands.
    const PageModel model = report->format();
    for (const PrintedPage& page : model.pages) {
        // Starts at the foot of the paper, so a page on which no footer is found is still checked
        // against the paper's edge. The footer is looked up in a pass of its own, since it may
        // come after the body in the list.
        int footerTop = model.paper.height();
        for (const PageItem& item : page.items)
            if (item.text.contains(QStringLiteral("Please bring this summary")))
                footerTop = item.rect.top();
        for (const PageItem& item : page.items)
            if (!item.text.contains(QStringLiteral("Please bring this summary"))) {
                // What is drawn of it: a text that goes on over the page ends where its part does.
                const int bottom = item.clip.isValid() ? std::min(item.rect.bottom(), item.clip.bottom()) : item.rect.bottom();
                EXPECT_LE(bottom, footerTop) << item.text.left(80).toStdString();
            }
    }
}

TEST_F(DischargePrintTest, AHeadingStaysWithTheStartOfItsText)
{
    writePageSetup(false);
    // However far the first section pushes it down, the heading of the next one stands on the page
    // where its text starts.
    for (int lines = 45; lines <= 75; lines += 2) {
        // Each turn saves over the same registration, with the first section two lines longer, so
        // that the page break falls at different places around the heading.
        DischargeSummaryEntry e = sampleSummary();
        e.rep[0] = numberedLines(QStringLiteral("Symptom"), lines);
        e.rep[3] = numberedLines(QStringLiteral("Treatment line"), 10);
        saveDischargeSummary(e);
        DischargeSummaryLayout layout(QStringLiteral("IP001"));
        // The report is a temporary that ends with this statement; only the page model is kept.
        const PageModel model = layout.build()->format();
        int headingPage = -1, textPage = -1;
        for (int p = 0; p < model.pages.size(); ++p)
            for (const PageItem& item : model.pages[p].items) {
                // The last page with the heading is kept, but the first with the text, so a
                // heading repeated on a later page would fail as well.
                if (item.text == u"Summary of Treatment Given")
                    headingPage = p;
                // The text's first part: whole, or cut below its top.
                if (item.kind == PageItem::Kind::RichText && item.text.contains(u"Treatment line")
                    && (!item.clip.isValid() || item.clip.top() <= item.rect.top()) && textPage < 0)
                    textPage = p;
            }
        // Both numbers start at -1, so without this check a heading and a text that were both
        // missing would pass as equal.
        EXPECT_GE(headingPage, 0) << lines;
        EXPECT_EQ(headingPage, textPage) << lines;
    }
}

TEST_F(DischargePrintTest, WithoutAnyPageSetUpANewDatabasePrintsTheSummary)
{
    saveDischargeSummary(sampleSummary());
    DischargeSummaryLayout layout(QStringLiteral("IP001"));
    const QString text = printed(layout, QStringLiteral("no_setup"));
    EXPECT_TRUE(inOrder(text, {"Presenting Symptoms & Duration", "High fever for three days", "Final Diagnosis",
                               "Enteric fever", "Medicines", "Tab. Paracetamol", "Dr. R. Mehta"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("CITY HOSPITAL"))) << "no header without a page set-up";

    PrintDiscSumm form;
    // The registration has to be set before Form_Load, which prepares the report for it.
    form.patno = QStringLiteral("IP001");
    form.Form_Load();
    form.show();
    EXPECT_GE(form.CRViewer1->pageCount(), 1);
    // The missing page set-up must not be reported to the user either.
    EXPECT_TRUE(ui().messages().isEmpty()) << ui().messages().join(u'|').toStdString();
    saveScreenshot(form, QStringLiteral("PrintDiscSumm_without_page_setup"));
}

TEST_F(DischargePrintTest, ThePreviewShowsAt65PerCentAndEscapeClosesIt)
{
    writePageSetup(false);
    saveDischargeSummary(sampleSummary());
    PrintDiscSumm form;
    form.patno = QStringLiteral("IP001");
    form.Form_Load();
    form.show();
    // Stops the test here if no report was made, as the checks on the viewer would mean nothing
    // without one.
    ASSERT_NE(form.report(), nullptr);
    EXPECT_EQ(form.windowTitle(), u"Discharge Summary of ASHA RAO(IP001)");
    EXPECT_EQ(form.CRViewer1->zoom(), 65);
    EXPECT_GE(form.CRViewer1->pageCount(), 1);
    saveScreenshot(form, QStringLiteral("PrintDiscSumm"));
    // The key goes to the form itself, not to the viewer inside it.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace vitalora::test
