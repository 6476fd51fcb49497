// The PDF report page writer: headings, page number and group headings on every page, rows one line
// high or as high as their tallest wrapped cell, the page broken after the row that reaches 1.2 cm,
// right-aligned cells ending where the font tables say; the finished file is opened or mailed.

#include "printing/report_pdf.h"
#include "printing/pdf_report_writer.h"

#include "data/app_state.h"
#include "printing/pdf_text.h"
#include "support/fixture.h"
#include "data/printer_codes.h"
#include "printing/expression_functions.h"
#include "printing/report_runs.h"
#include "ui/memory_recordset.h"

#include <QDesktopServices>
#include <QUrl>

namespace vitalora::test {
namespace {

// Catches the file the writer asks the desktop to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // The handler is called by the slot's name through Qt's meta-object system. This is why the
    // class needs Q_OBJECT, and why the file includes its own .moc at the end.
    OpenedFiles() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // The registration holds a pointer to this object, so it has to go before the object does.
    // Tests that loop create one per round and start with an empty list.
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

// Positions and widths are in centimetres. An align of 1 sets the text against the right edge, so
// a cell at 10 with width 3 ends at 13.
clsPDFcaptionDefinition cell(const QString& text, double left, double width = 3, int align = 0, bool bold = false)
{
    clsPDFcaptionDefinition c;
    c.m_text = text;
    c.m_left = left;
    c.m_width = width;
    c.m_align = align;
    c.m_isbold = bold;
    return c;
}

class ReportPdfTest : public VitaloraTest {
protected:
    void headings(clsReportPdf& r)
    {
        // The headings are lists of rows, and each row is a list of cells. They must be set before
        // startreport(), which already prints them on page 1.
        r.collcompanyHeader = {{cell("CITY HOSPITAL", 0, 20, 2, true)}};
        r.collPageHeader = {{cell("Collection Report", 0, 20, 2, true)}};
        r.collCaptionheader = {{cell("Name", 0), cell("Amount", 10, 3, 1, true)}};
        clsPDFcaptionDefinition rule;
        rule.m_lineleft = 0;
        rule.m_lineWidth = 13;
        r.standLine = rule;
    }
};

TEST_F(ReportPdfTest, LinePositionsPageBreaksAndRepeatedHeadings)
{
    OpenedFiles opened;
    clsReportPdf r;
    headings(r);
    // The margins are not zero, so the check at the end can tell text that is shifted by the left
    // margin from text that is not.
    r.topmargin = 2;
    r.leftmargin = 1;
    // The group heading is a single row, and it is repeated with the other headings when a page
    // begins.
    r.collGrpHeader = PdfRow{cell("Ward A", 0, 13, 3, true)};
    r.collPageFooter = {{cell("NEVERSHOWN", 0)}};
    r.startreport();
    // Page 1 starts at 27.6 cm: company row, 0.3, heading row, rule, captions, rule, group row, rule.
    EXPECT_NEAR(r.lineY(), 27.6 - 0.4 - 0.3 - 0.4 - 0.3 - 0.4 - 0.3 - 0.4 - 0.3, 1e-9);
    // lineY() counts up from the bottom of the page, so it gets smaller as rows are printed; the
    // differences below are taken as before minus after.
    const double before = r.lineY();
    // Rows are kept in variables because printReportRow writes into the cells it is given.
    PdfRow plain{cell("  Ravi  ", 0), cell("1,250.00", 10, 3, 1)};
    r.printReportRow(plain);
    EXPECT_NEAR(before - r.lineY(), 0.4, 1e-9);
    EXPECT_EQ(plain[0].m_text, "Ravi");   // stored back trimmed
    PdfRow wrapped{cell("Short", 0), cell("abcdefghijkl", 5)};
    wrapped[1].m_wrap = true;
    // Twelve characters in pieces of four make three lines, and 3 x 0.4 = 1.2 cm is the height of
    // the whole row, although its other cell has one line.
    wrapped[1].m_lengthinchar = 4;   // three pieces
    const double y = r.lineY();
    r.printReportRow(wrapped);
    EXPECT_NEAR(y - r.lineY(), 1.2, 1e-9);
    int rows = 0;
    // About 22 cm are left above the 1.2 cm limit, or some 55 rows of 0.4. The loop counts them
    // itself, so the checks below use rows and no fixed number.
    while (r.writer()->Pages() == 1) {
        PdfRow row{cell(QString("Patient %1").arg(++rows), 0), cell("10.00", 10, 3, 1)};
        r.printReportRow(row);
    }
    // The row that reached 1.2 cm ended page 1; the next row began page 2, which starts 2 cm lower
    // than page 1.
    EXPECT_NEAR(r.lineY(), 25.6 - 0.4 - 0.3 - 0.4 - 0.3 - 0.4 - 0.3 - 0.4 - 0.3 - 0.4, 1e-9);
    // Page 2 already holds its headings and one row at this point, so this row shows that printing
    // goes on normally after the break.
    PdfRow last{cell("LASTROW", 0)};
    r.printReportRow(last);
    r.endReport();

    // endReport() asks for the file to be opened exactly once.
    ASSERT_EQ(opened.paths, QStringList{programFile("Report.pdf")});
    const QStringList pages = pdfPages(r.fileName());
    ASSERT_EQ(pages.size(), 2);
    for (const QString& page : pages)
        EXPECT_TRUE(inOrder(page, {"CITY HOSPITAL", "Collection Report", "Name", "Amount", "Ward A"}));
    EXPECT_TRUE(pages[0].contains("Page No. 1"));
    // The row that made the loop stop is the first on page 2, so the one before it, rows - 1, must
    // be the last on page 1.
    EXPECT_TRUE(inOrder(pages[1], {"Page No. 2", QString("Patient %1").arg(rows), "LASTROW"}));
    EXPECT_TRUE(inOrder(pages[0], {"Ravi", "1,250.00", "abcd", "efgh", "ijkl", QString("Patient %1").arg(rows - 1)}));
    // The page footer cells set above are accepted but not printed.
    EXPECT_FALSE(pages.join("").contains("NEVERSHOWN"));
    // The amount ends at 13 cm plus the left margin; the page number stands at 17 cm without it.
    for (const PdfWord& w : pdfWords(r.fileName())) {
        // Word positions come in points from the PDF; dividing by 72 and multiplying by 2.54 gives
        // centimetres.
        if (w.text == "1,250.00") {
            EXPECT_NEAR(w.xMax / 72 * 2.54, 14, 0.03);
        }
        if (w.text == "No.") {
            // "No." is the second word of the page number line, so the width of "Page " in its
            // font is added to the line's start.
            EXPECT_NEAR(w.xMin / 72 * 2.54, 17 + pdfTextWidthCm("Page ", "Arial", 8), 0.05);
        }
    }
}

TEST_F(ReportPdfTest, ARowTallerThanThePageGoesOnBelowTheRepeatedHeadingsWithNothingCut)
{
    OpenedFiles opened;
    clsReportPdf r;
    headings(r);
    r.startreport();
    PdfRow first{cell("FIRSTROW", 0)};
    r.printReportRow(first);
    QStringList lines;
    // 200 lines of 0.4 cm are 80 cm, more than two A4 pages can hold. The padding keeps "W001"
    // from being found inside another label, which the count of one relies on.
    for (int i = 1; i <= 200; ++i)
        lines.append(QString("W%1").arg(i, 3, 10, QChar('0')));
    PdfRow tall{cell("Tall", 0), cell(lines.join("\r\n"), 5)};
    tall[1].m_wrap = true;
    // Eight characters are more than any label has, so the lines break only at the line ends in
    // the text.
    tall[1].m_lengthinchar = 8;
    r.printReportRow(tall);
    PdfRow after{cell("AFTERROW", 0)};
    r.printReportRow(after);
    r.endReport();

    const QStringList pages = pdfPages(r.fileName());
    ASSERT_GE(pages.size(), 3);
    QStringList expected{"FIRSTROW"};
    expected.append(lines);
    expected.append("AFTERROW");
    EXPECT_TRUE(inOrder(pages.join("\n"), expected));
    // Order alone would not notice a line printed at the foot of one page and again at the top of
    // the next, so each is also counted.
    for (const QString& line : lines)
        EXPECT_EQ(pages.join("\n").count(line), 1) << line.toStdString();
    for (const QString& page : pages)
        EXPECT_TRUE(inOrder(page, {"CITY HOSPITAL", "Collection Report", "Name", "Amount"}));
    // No line stands below the page foot.
    for (int page = 1; page <= pages.size(); ++page)
        for (const PdfWord& w : pdfWords(r.fileName(), page))
            EXPECT_LT(w.yMax, 842 - 1.2 / 2.54 * 72 + 12) << w.text.toStdString() << " page " << page;
}

TEST_F(ReportPdfTest, PaperChoicesAndAReportWithoutRows)
{
    struct Case {
        int choice;
        double width, height;   // custom only
        const char* size;
    };
    // Choice 1 is a sheet 27.5 cm wide: 27.5 / 2.54 x 72 is about 780 points. Choice 2 takes its
    // width from the caller, which has to be set before startreport().
    for (const Case c : {Case{0, 0, 0, "595 x 842"}, Case{1, 0, 0, "780 x 567"}, Case{2, 30.54, 27.5, "879 x 794"}}) {
        OpenedFiles opened;
        clsReportPdf r;
        headings(r);
        r.reportPageSize = c.choice;
        if (c.choice == 2) {
            r.setPagewidth(c.width);
            r.setStandardPageHeight();
        }
        // Ending at once, with no row printed, must still leave one page with the headings.
        r.startreport();
        r.endReport();
        QString out;
        ASSERT_TRUE(runTool("pdfinfo", {r.fileName()}, out));
        EXPECT_TRUE(out.contains(c.size)) << c.choice << out.toStdString();
        const QStringList pages = pdfPages(r.fileName());
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(inOrder(pages[0], {"CITY HOSPITAL", "Collection Report", "Name"}));
    }
}

TEST_F(ReportPdfTest, HeadingsTallerThanThePageStopAtOneRowAPage)
{
    OpenedFiles opened;
    clsReportPdf r;
    // 80 rows of 0.4 cm are 32 cm, more than the 29.7 cm of the sheet, so the headings alone pass
    // the page limit.
    for (int i = 0; i < 80; ++i)
        r.collPageHeader.append(PdfRow{cell(QString("Heading %1").arg(i), 0)});
    r.startreport();
    PdfRow a{cell("ROWA", 0)}, b{cell("ROWB", 0)};
    r.printReportRow(a);
    r.printReportRow(b);
    r.endReport();
    // Each page takes one row under its headings, ROWA on the first and ROWB on the second.
    // Breaking again before a row was printed would never come to an end.
    EXPECT_EQ(r.writer()->Pages(), 2) << "no third page of headings alone";
}

TEST_F(ReportPdfTest, GroupedReportWithTotalsAndExpandedCaptions)
{
    OpenedFiles opened;
    // The printer codes are used in the rows below and the expression functions in the group
    // caption, so both have to be set up first.
    initPrinterCodes();
    registerExpressionFunctions();
    // "a", "A " and "A" are one ward, and "Dr X" and "dr x" one doctor: groups are compared
    // without regard to case or trailing blanks. Ward A comes to 100 + 50.5 + 25 = 175.50, the
    // report to 1,175.50.
    Recordset rs = memoryRecordset({{"ward"}, {"doctor"}, {"pname"}, {"amt", ColType::Double}, {"code"}},
                                   {{"a", "Dr X", "Arun", 100.0, "Z1"},
                                    {"A ", "dr x", "Lata", 50.5, "Z2"},
                                    {"A", "Dr Y", "Meera", 25.0, "Z3"},
                                    {"B", "Dr X", "Asha" + app().printerCodes.prnBoldOn, 1000.0, "Z4"}});
    reportColumnList columns;
    addReportColumn(columns, "No.", "(sno)", 3);
    // The "(sno)" column prints a running number, which goes on through the groups from 1 to 4.
    addReportColumn(columns, "Patient", "pname", 20);
    ReportColumnOptions lookup;
    lookup.masttabname = "nosuch; drop table MailSend";   // not a table of the schema: never queried
    addReportColumn(columns, "Code", "code", 6, lookup);
    ReportColumnOptions totalled;
    // The ward group comes from this column option and the doctor group from options.group. Ward
    // is the outer one, so its heading comes first and its total after those of its doctors.
    totalled.grpfl = "ward";
    totalled.totalled = true;
    addReportColumn(columns, "Amount", "amt", 10, totalled);
    ReportRunOptions options;
    options.headings[0] = "Ward collection";
    options.footers[0] = "<DOSFONT>Checked by";
    options.group = "doctor";
    // The caption is worked out from the row: the first ward value "a" passes through r_ucase and
    // prints as "Ward: A".
    options.GRPCAP = "Ward: {[ward]|r_ucase}";
    options.reportID = "WC01";
    expectReportSaved(QStringLiteral("report.pdf"));
    printPdfReport(columns, rs, options);

    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    // The number in brackets is the count of rows totalled. Ward B has one doctor with one row, so
    // its two totals are the same.
    EXPECT_TRUE(inOrder(pages[0], {"Ward collection", "No.", "Patient", "Amount", "Ward: A", "Dr X", "1", "Arun",
                                   "100.00", "2", "Lata", "50.50", "Total (2)", "150.50", "Dr Y", "3", "Meera",
                                   "Total (1)", "25.00", "Total (3)", "175.50", "Ward: B", "Dr X", "4", "Asha",
                                   "1,000.00", "Total (1)", "1,000.00", "Total (1)", "1,000.00", "G. Total (4)",
                                   "1,175.50", "Checked by", "Report ID WC01"}));
    EXPECT_FALSE(pages[0].contains("Z1"));   // the refused lookup prints an empty cell
    // Columns are keyed from "0", so "3" is Amount. The three before it take 29 characters of 0.18
    // cm, and 29 x 0.18 + 1.5 = 6.72.
    EXPECT_EQ(columns.item("3")->leftofCaption, (3 + 20 + 6) * 0.18 + 1.5);
}

// However many rows a ward has, a page that shows the ward's heading shows rows of it: a report whose
// last row fills its page ends there, or goes on with its totals on a page without the heading.
TEST_F(ReportPdfTest, NoPageShowsAGroupHeadingOverNoRows)
{
    OpenedFiles opened;
    initPrinterCodes();
    registerExpressionFunctions();
    reportColumnList columns;
    addReportColumn(columns, "Patient", "pname", 20);
    ReportColumnOptions totalled;
    totalled.grpfl = "ward";
    totalled.totalled = true;
    addReportColumn(columns, "Amount", "amt", 10, totalled);
    ReportRunOptions options;
    options.headings[0] = "Ward collection";
    options.footers[0] = "Checked by";
    options.GRPCAP = "Ward: {[ward]}";
    // Counts the runs whose last page has no row, to prove at the end that the range of row counts
    // really met that case.
    int lastPagesWithoutRows = 0;
    // Fifteen neighbouring row counts move the end of the rows past the page limit one row at a
    // time, so no exact page capacity has to be known here.
    for (int n = 52; n <= 66; ++n) {
        SCOPED_TRACE(n);
        QList<QVariantList> rows;
        for (int i = 1; i <= n; ++i)
            rows.append({"WARDA", QString("Bed %1").arg(i), 10.0});
        Recordset rs = memoryRecordset({{"ward"}, {"pname"}, {"amt", ColType::Double}}, rows);
        const QString file = programFile(QString("wards%1.pdf").arg(n));
        // The message has to be announced before the run that shows it, once for each report.
        ui().expectMessage(QStringLiteral("The report was saved in "));
        printPdfReport(columns, rs, options, false, file);
        const QStringList pages = pdfPages(file);
        ASSERT_FALSE(pages.isEmpty());
        for (const QString& page : pages) {
            if (page.contains("Ward: WARDA")) {
                EXPECT_TRUE(inOrder(page, {"Ward: WARDA", "Bed "})) << page.toStdString();
            }
        }
        // The last row, a grand total that counts all n rows, and the footer must come in this
        // order even when a page break falls between them.
        EXPECT_TRUE(inOrder(pages.join(""), {QString("Bed %1").arg(n), QString("G. Total (%1)").arg(n), "Checked by"}));
        // The comparison adds 1 for a last page without rows and 0 otherwise.
        lastPagesWithoutRows += !pages.last().contains("Bed ");
    }
    EXPECT_GT(lastPagesWithoutRows, 0) << "some count of rows fills the page before the totals";
}

TEST_F(ReportPdfTest, PaperFollowsTheTotalWidthAndNoRowsIsSaid)
{
    struct Case {
        QList<int> lengths;
        const char* size;
    };
    // Two columns of 75 and 76 characters with the 0.1 cm gap the paper is chosen by need 27.28 cm:
    // the 27.5 cm landscape form holds them, and they close up to fit it (the next case).
    for (const Case& c : {Case{{111}, "595 x 842"}, Case{{112}, "780 x 567"}, Case{{153}, "879 x 794"},
                          Case{{75, 76}, "780 x 567"}, Case{{40, 40, 40}, "780 x 567"}}) {
        OpenedFiles opened;
        Recordset rs = memoryRecordset({{"pname"}, {"ward"}}, {{"Arun", "General"}});
        reportColumnList columns;
        // A character counts as 0.18 cm. 111 of them are 19.98 cm and still go on A4, 112 are
        // 20.16 cm and need the landscape form, and 153 are 27.54 cm, just too wide for its 27.5.
        addReportColumn(columns, "Patient", "pname", c.lengths[0]);
        if (c.lengths.size() > 1)
            addReportColumn(columns, "Ward", "ward", c.lengths[1]);
        if (c.lengths.size() > 2)
            addReportColumn(columns, "Ward", "ward", c.lengths[2]);
        ReportRunOptions options;
        expectReportSaved(QStringLiteral("report.pdf"));
        printPdfReport(columns, rs, options);
        ASSERT_EQ(opened.paths.size(), 1);
        // Every column ends on the sheet: the last one's right edge within the landscape form's 27.5 cm.
        const prnclass& last = *columns.item(QString::number(columns.count() - 1));
        if (QString::fromLatin1(c.size) == u"780 x 567") {
            // One character's width, 0.18 cm, must stay free at the right, so the last column may
            // end at 27.32 cm at most.
            EXPECT_LE(last.leftofCaption + last.widthofCaption, 27.5 - 0.18) << c.lengths.size();
        }
        QString out;
        ASSERT_TRUE(runTool("pdfinfo", {opened.paths[0]}, out));
        EXPECT_TRUE(out.contains(c.size)) << c.lengths.first() << out.toStdString();
    }
    Recordset empty = memoryRecordset({{"pname"}}, {});
    reportColumnList columns;
    addReportColumn(columns, "Patient", "pname", 10);
    // With no rows the run shows this message instead of a report, so no saved file is expected
    // here.
    ui().expectMessage("Sorry No data found");
    printPdfReport(columns, empty, ReportRunOptions());
}

}  // namespace
}  // namespace vitalora::test

#include "report_pdf_test.moc"
