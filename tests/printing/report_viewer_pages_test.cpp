// The paged report viewer: a bill register grouped by department printed to PDF through the
// report's printer against a golden text (headings on every page, the footer's spill page too);
// a table of layout cases (wrapped text, a sub-group change alone, newpage, summary only, date
// widths); totals that no longer fit go to the next page; serial numbers across a group page
// break; the report style row; the window's page buttons, search and closing; the paper the
// printer properties form set; and the runner's refusals.

#include "printing/report_viewer_form.h"
#include "printing/viewer_pages.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/table_creation.h"
#include "printing/report_runs.h"
#include "printing/report_style.h"
#include "printing/page_painter.h"
#include "printing/pdf_text.h"
#include "support/golden.h"
#include "support/screenshot.h"
#include "support/test_database.h"
#include "ui/memory_recordset.h"
#include "ui/small_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPdfWriter>
#include <QPageSize>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace vitalora::test {
namespace {

// The report viewer with each print document written to a PDF file of its own (register-1.pdf, ...),
// and page documents that fail when told.
class DocumentsToFiles : public testform {
public:
    // QPrinter switches to PDF output when its file name ends in .pdf, so the form's printer needs
    // no installed device. That name only sets the format here; the pages go to the numbered files
    // that printDocument writes.
    explicit DocumentsToFiles(QString stem) : stem_(std::move(stem)) { printer().setOutputFileName(stem_ + ".pdf"); }
    QList<int> printed;    // the first page of each document written
    QList<int> failing;    // pages whose document fails, once for each entry
    QStringList files;
    // Every page of every document written, in order.
    QStringList pageTexts() const
    {
        // A document of several pages adds several entries, so comparing this list's length with
        // printed shows whether each document held a single page.
        QStringList all;
        for (const QString& f : files)
            all += pdfPages(f);
        return all;
    }

protected:
    // Stands in for the form's real printing, so a test can see which pages were sent and in what
    // order. A page told to fail throws before anything is written or recorded, so a failed
    // attempt leaves no file and no entry in printed.
    void printDocument(int from, int to) override
    {
        // removeOne takes out one matching entry and says whether it found one, so {3, 3} makes
        // page 3 fail twice and a third attempt would succeed.
        if (failing.removeOne(from))
            throw Error(482, QStringLiteral("Paper jam"));
        // Numbered by the files already written, not by page: when page 3 is abandoned, page 4
        // goes to the file ending in -3 and the numbering has no gap.
        const QString file = stem_ + QString("-%1.pdf").arg(files.size() + 1);
        QPdfWriter writer(file);
        paintPages(writer, pages()->pages(), from, to);
        printed.append(from);
        files.append(file);
    }

private:
    QString stem_;
};

class ReportViewerPagesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        // The first two lines are looked for on the printed pages; the last two stay empty.
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road, Pune"), QString(), QString()};
        app().pageTop = 2;    // reptop 500
        // The width cases below start their sums from these 550 twips, and the page counts and the
        // golden text depend on both margins, so changing either means working those expectations
        // out again.
        app().pageLeft = 5;   // repleft 550
    }

    // A bill register for March: bill number, date, patient, department and amount, by department.
    static Recordset billRegister(int billsPerDepartment)
    {
        // The rows come out already sorted by department, so each department is one unbroken run
        // and makes one group. Dates and amounts are computed from the bill number, which keeps
        // the output the same on every run.
        QList<QVariantList> rows;
        const QStringList departments = {QStringLiteral("Cardiology"), QStringLiteral("Orthopaedics"),
                                         QStringLiteral("Radiology")};
        // Declared outside both loops so that numbers run on across departments: with 20 bills
        // each, Orthopaedics starts at B/0021 and Radiology at B/0041, and patient numbers follow
        // the same count.
        int bill = 1;
        for (const QString& dept : departments)
            for (int i = 0; i < billsPerDepartment; ++i, ++bill)
                rows.append({QStringLiteral("B/%1").arg(bill, 4, 10, QChar(u'0')),
                             QDateTime(QDate(2024, 3, 1 + (bill * 7) % 31), QTime(10, 30)),
                             QStringLiteral("Patient %1").arg(bill), dept, 250.0 * (bill % 9 + 1)});
        // The day formula 1 + (bill * 7) % 31 stays within 1 to 31, so every date is valid in
        // March: bill 1 falls on the 8th. Amounts run from 250 to 2500: bill 1 gives 500, bill 9
        // gives 250.
        return memoryRecordset({{"billno"}, {"billdate", ColType::DateTime}, {"pname"}, {"dept"}, {"amount", ColType::Double}},
                               rows);
    }

    // The department is never a column of its own; it reaches the report only as the grouping
    // field set on the Amount column.
    static std::shared_ptr<reportColumnList> registerColumns()
    {
        auto columns = std::make_shared<reportColumnList>();
        ReportColumnOptions totalled;
        totalled.totalled = true;
        // (SNO) is not a field of the recordset: the layout counts the rows itself to fill this
        // column.
        addReportColumn(*columns, QStringLiteral("S.No"), QStringLiteral("(SNO)"), 5);
        addReportColumn(*columns, QStringLiteral("Bill No"), QStringLiteral("billno"), 8);
        addReportColumn(*columns, QStringLiteral("Date"), QStringLiteral("billdate"), 11);
        addReportColumn(*columns, QStringLiteral("Patient"), QStringLiteral("pname"), 20);
        // Copied from totalled, so the Amount column is both summed and the one that carries the
        // group.
        ReportColumnOptions grouped = totalled;
        grouped.grpfl = QStringLiteral("dept");
        addReportColumn(*columns, QStringLiteral("Amount"), QStringLiteral("amount"), 12, grouped);
        return columns;
    }

    // Builds the definition most tests share: one heading line, a grand total, and the given rows
    // and columns.
    static ViewerReport report(Recordset rs, std::shared_ptr<reportColumnList> columns)
    {
        ViewerReport r;
        r.COLL = std::move(columns);
        // Must come after the move above, since it reads the columns through r.COLL; the parameter
        // is null by then.
        r.labelcoll = labelTotalsFor(*r.COLL);
        r.rs = std::make_shared<Recordset>(rs);
        r.headings[0] = QStringLiteral("Bill Register from 01/Mar/2024 to 31/Mar/2024");
        r.showgt = true;
        return r;
    }

    // Leaves out the boxes and any other items that are not text, so tests can compare wording
    // whatever the report style draws.
    static QStringList texts(const PrintedPage& page)
    {
        QStringList t;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text)
                t.append(item.text);
        return t;
    }
    // Sees only the pages laid out so far, so callers run layoutAll first when they need the whole
    // report.
    static QStringList allTexts(const ViewerPages& pages)
    {
        QStringList t;
        for (const PrintedPage& page : pages.pages().pages)
            t += texts(page);
        return t;
    }
    // Matches the whole label, padding spaces included, and returns the first hit or nullptr. The
    // pointer leads into the page's own item list, so it sees later colour changes but must not
    // outlive that page.
    static const PageItem* find(const PrintedPage& page, const QString& text)
    {
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && item.text == text)
                return &item;
        return nullptr;
    }
    // In twips, 1440 to the inch: 8 by 11 inches.
    static constexpr QSize kLetter{11520, 15840};
};

TEST_F(ReportViewerPagesTest, BillRegisterPrintsEveryPageWithHeadingsTotalsAndTheFooterSpillPage)
{
    ViewerReport r = report(billRegister(20), registerColumns());
    r.footers[0] = QStringLiteral("Checked by: Accounts");
    r.Additionalfooter = std::make_shared<Collection<QString>>();
    // Thirty notes after 60 rows are more than the last page of rows can hold, which forces the
    // footer onto a page of its own.
    for (int i = 1; i <= 30; ++i)
        r.Additionalfooter->add(QStringLiteral("Note %1: bills of March are final once posted").arg(i));
    r.countnum = QStringLiteral("60");
    r.reportID = QStringLiteral("BR01");

    DocumentsToFiles form(QDir(home()).filePath(QStringLiteral("register")));
    form.definition = r;
    form.start();
    ASSERT_EQ(form.pages()->pages().pages.size(), 1) << "one page until the next is asked for";
    // Has to lay out the remaining pages as well as print them, since start built just the first.
    form.PrintAllPages();

    const QStringList pages = form.pageTexts();
    EXPECT_EQ(pages.size(), form.printed.size()) << "each page is a document of its own";
    ASSERT_GE(pages.size(), 3);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("City Hospital")));
        EXPECT_TRUE(page.contains(QStringLiteral("Bill Register from 01/Mar/2024 to 31/Mar/2024")));
    }
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total No. Of Patient 60"))) << "the footer's spill page is printed";
    // The trailing space matters: it matches the padded patient cell of row 60 but not the closing
    // line "Total No. Of Patient 60", which the check above has just found on this page.
    EXPECT_FALSE(pages.last().contains(QStringLiteral("Patient 60 "))) << "the last page holds footer lines only";
    // The separator makes page breaks part of the golden text, so a row that moves to another page
    // shows up as a difference.
    EXPECT_TRUE(matchesGoldenText(pages.join(QStringLiteral("\n----\n")), QStringLiteral("bill_register_viewer.txt")));
}

TEST_F(ReportViewerPagesTest, PrintAllTriesAFailedPageAgainOrAbandonsThatPageAlone)
{
    DocumentsToFiles form(QDir(home()).filePath(QStringLiteral("all")));
    form.definition = report(billRegister(80), registerColumns());
    form.start();
    form.failing = {3, 3};   // page 3 fails, and fails again when tried again
    // Yes uses up the second entry for page 3 by trying it again; that attempt fails too, and No
    // gives up that page while the run carries on with page 4.
    ui().expectMessage(QStringLiteral("Paper jam"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Error in communicating with Printer. Do you want to retry"), MsgResult::No);
    form.PrintAllPages();
    ui().verifyDone();
    const int count = static_cast<int>(form.pages()->pages().pages.size());
    // With at least five pages there are some after page 3, so the comparison below really shows
    // that printing went on.
    ASSERT_GE(count, 5);
    QList<int> expected;
    for (int page = 1; page <= count; ++page)
        if (page != 3)
            expected.append(page);
    EXPECT_EQ(form.printed, expected) << "every other page once, in order";
    EXPECT_EQ(form.files.size(), qsizetype(count - 1));
}

TEST_F(ReportViewerPagesTest, LayoutCases)
{
    // Each case fills in the columns and rows through prepare and inspects the finished pages
    // through check; the loop at the end supplies what they have in common.
    struct Case {
        const char* name;
        std::function<void(ViewerReport&)> prepare;
        std::function<void(const ViewerPages&)> check;
    };
    auto textColumn = [](int length) {
        auto columns = std::make_shared<reportColumnList>();
        addReportColumn(*columns, QStringLiteral("Remarks"), QStringLiteral("remarks"), length);
        return columns;
    };
    // 26 capitals, 10 digits and 9 small letters: at 20 characters a line this breaks into 20, 20
    // and 5.
    const QString long45 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghi");
    const Case cases[] = {
        {"45 characters in a column of 20 make three stacked labels",
         [&](ViewerReport& r) {
             r.COLL = textColumn(20);
             r.rs = std::make_shared<Recordset>(memoryRecordset({{"remarks"}}, {{long45}}));
         },
         [](const ViewerPages& p) {
             const PrintedPage& page = p.pages().pages.at(0);
             const PageItem* a = find(page, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
             const PageItem* b = find(page, QStringLiteral("UVWXYZ0123456789abcd"));
             // The last piece is padded with 15 spaces to the column's 20 characters, and find
             // compares the whole text, so the spaces are needed here.
             const PageItem* c = find(page, QStringLiteral("efghi               "));
             // Guards the dereferences below. A fatal assertion returns from this lambda only, so
             // the remaining cases still run.
             ASSERT_TRUE(a && b && c);
             // One text line is 230 twips high, so stacked labels follow one another without a
             // gap.
             EXPECT_EQ(b->rect.top() - a->rect.top(), 230);
             EXPECT_EQ(c->rect.top() - b->rect.top(), 230);
             EXPECT_EQ(a->rect.left(), c->rect.left());
         }},
        {"a sub-group change alone closes the sub-group only",
         [](ViewerReport& r) {
             auto columns = std::make_shared<reportColumnList>();
             ReportColumnOptions o;
             o.totalled = true;
             addReportColumn(*columns, QStringLiteral("Name"), QStringLiteral("pname"), 12);
             o.grpfl = QStringLiteral("dept");
             addReportColumn(*columns, QStringLiteral("Amount"), QStringLiteral("amount"), 10, o);
             r.COLL = columns;
             // ward is the sub-group inside the main group dept. The second row's "medicine "
             // differs from "Medicine" only in case and a trailing space, which must not count as
             // a change of department.
             r.group = QStringLiteral("ward");
             r.rs = std::make_shared<Recordset>(
                 memoryRecordset({{"pname"}, {"dept"}, {"ward"}, {"amount", ColType::Double}},
                                 {{"Arun", "Medicine", "W1", 100.0}, {"Bina", "medicine ", "W2", 50.0}}));
         },
         [](const ViewerPages& p) {
             const QStringList t = allTexts(p);
             // filter matches parts of a label, so both sub-totals of one row are counted whatever
             // surrounds them.
             EXPECT_EQ(t.filter(QStringLiteral("Sub Total (1)")).size(), 2) << t.join(u'|').toStdString();
             // count compares whole labels, so "Grand Total (2): ->" is not mistaken for the
             // group's total.
             EXPECT_EQ(t.count(QStringLiteral("Total (2)")), 1) << "the main group stays one";
             EXPECT_EQ(t.count(QStringLiteral("Medicine")), 1) << "no second main header";
             EXPECT_TRUE(t.contains(QStringLiteral("W2")));
         }},
        {"newpage starts the second group on a page of its own, serials running on",
         [](ViewerReport& r) {
             auto columns = std::make_shared<reportColumnList>();
             ReportColumnOptions o;
             addReportColumn(*columns, QStringLiteral("No"), QStringLiteral("(SNO)"), 4);
             o.grpfl = QStringLiteral("dept");
             // Set together with grpfl on the same column: the break comes when dept changes, so
             // Arun and Bina share page one and Chetan opens page two.
             o.newpage = true;
             addReportColumn(*columns, QStringLiteral("Name"), QStringLiteral("pname"), 12, o);
             r.COLL = columns;
             r.rs = std::make_shared<Recordset>(memoryRecordset(
                 {{"pname"}, {"dept"}}, {{"Arun", "Medicine"}, {"Bina", "Medicine"}, {"Chetan", "Surgery"}}));
         },
         [](const ViewerPages& p) {
             ASSERT_GE(p.pages().pages.size(), 2);
             const QStringList second = texts(p.pages().pages.at(1));
             EXPECT_TRUE(second.contains(QStringLiteral("Surgery")));
             // The serial is right-aligned in the column's 4 characters, hence three spaces before
             // the 3.
             EXPECT_TRUE(second.contains(QStringLiteral("   3"))) << "no serial number is skipped";
             EXPECT_FALSE(texts(p.pages().pages.at(0)).contains(QStringLiteral("Chetan")));
             EXPECT_TRUE(texts(p.pages().pages.at(0)).contains(QStringLiteral("Bina"))) << "the group's second row stays";
         }},
        {"summary only shows totals and no rows",
         [](ViewerReport& r) {
             auto columns = std::make_shared<reportColumnList>();
             ReportColumnOptions o;
             o.totalled = true;
             // The rows still count and add up although they are not printed: Medicine gives 100 +
             // 20 = 120, and the grand total gives 125 over 3 rows.
             o.sumonly = true;
             o.grpfl = QStringLiteral("dept");
             addReportColumn(*columns, QStringLiteral("Amount"), QStringLiteral("amount"), 10, o);
             r.COLL = columns;
             r.rs = std::make_shared<Recordset>(memoryRecordset(
                 {{"dept"}, {"amount", ColType::Double}}, {{"Medicine", 100.0}, {"Medicine", 20.0}, {"Surgery", 5.0}}));
         },
         [](const ViewerPages& p) {
             const QStringList t = allTexts(p);
             // Amounts are compared with their padding: 10 characters for a row or group total, 11
             // for the grand total below.
             EXPECT_FALSE(t.contains(QStringLiteral("    100.00"))) << "no detail row";
             EXPECT_TRUE(t.contains(QStringLiteral("    120.00")));
             EXPECT_TRUE(t.contains(QStringLiteral("Grand Total (3): ->")));
             EXPECT_TRUE(t.contains(QStringLiteral("     125.00")));
         }},
        {"dates in columns of 8 and 11 characters",
         [](ViewerReport& r) {
             auto columns = std::make_shared<reportColumnList>();
             addReportColumn(*columns, QStringLiteral("Short"), QStringLiteral("d1"), 8);
             addReportColumn(*columns, QStringLiteral("Long"), QStringLiteral("d2"), 11);
             r.COLL = columns;
             // The time of 9:15 is there to show that neither width prints it: the column of 8
             // shortens the year to two digits, and the column of 11 has just room for
             // 05/Mar/2024.
             const QDateTime d(QDate(2024, 3, 5), QTime(9, 15));
             r.rs = std::make_shared<Recordset>(
                 memoryRecordset({{"d1", ColType::DateTime}, {"d2", ColType::DateTime}}, {{d, d}}));
         },
         [](const ViewerPages& p) {
             const QStringList t = allTexts(p);
             EXPECT_TRUE(t.contains(QStringLiteral("05/Mar/24")));
             EXPECT_TRUE(t.contains(QStringLiteral("05/Mar/2024")));
         }},
        {"a value holding braces is printed as it stands in the first heading",
         [](ViewerReport& r) {
             auto columns = std::make_shared<reportColumnList>();
             ReportColumnOptions o;
             // addhead names a field whose value is appended to the first heading, so "Register: "
             // becomes "Register: {'x'|r_nosuch}". With SETDYNAMICPRINtest on as well, braces that
             // arrive with the data must still come out as plain text.
             o.addhead = QStringLiteral("pname");
             addReportColumn(*columns, QStringLiteral("Name"), QStringLiteral("pname"), 20, o);
             r.COLL = columns;
             r.SETDYNAMICPRINtest = true;
             r.rs = std::make_shared<Recordset>(memoryRecordset({{"pname"}}, {{"{'x'|r_nosuch}"}}));
         },
         [](const ViewerPages& p) {
             EXPECT_TRUE(allTexts(p).contains(QStringLiteral("Register: {'x'|r_nosuch}")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerReport r;
        r.headings[0] = QStringLiteral("Register: ");
        r.showgt = true;
        // Has to run before labelTotalsFor, because COLL is empty until the case has set it.
        c.prepare(r);
        r.labelcoll = labelTotalsFor(*r.COLL);
        ViewerPages pages(r, kLetter);
        pages.layoutAll();
        c.check(pages);
    }
}

// A day read under an alias is stored as text on SQLite: the data layer still gives it as a date,
// and its group heading prints as a date cell does, never the stored stamp.
TEST_F(ReportViewerPagesTest, ADateGroupHeadingReadUnderAnAliasPrintsAsADateCell)
{
    // One stamp at midnight and one at 9:00 cover both forms of a date cell: midnight prints the
    // date alone, any other time is added after it.
    for (const auto& [name, at] : {std::pair{"Ravi", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                                   std::pair{"Asha", QDateTime(QDate(2026, 3, 2), QTime(9, 0))}})
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod) VALUES (?, ?)"),
                                 {QString::fromLatin1(name), at}));
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("SELECT c.lastmod AS day1, c.qry AS pname FROM COMM_LONG_Query c ORDER BY c.lastmod")));
    auto columns = std::make_shared<reportColumnList>();
    ReportColumnOptions byDay;
    // day1 is only the grouping field and not a column, so any date found on the page comes from a
    // group heading.
    byDay.grpfl = QStringLiteral("day1");
    addReportColumn(*columns, QStringLiteral("Patient"), QStringLiteral("pname"), 20, byDay);
    ViewerPages pages(report(rs, columns), kLetter);
    pages.layoutAll();
    const QStringList shown = allTexts(pages);
    EXPECT_TRUE(shown.contains(QStringLiteral("01/Mar/2026"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("02/Mar/2026 9:00"))) << shown.join(u'|').toStdString();
    // This prefix is common to both days as stored, 2026-03-01 and 2026-03-02, so either raw stamp
    // would be caught.
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(QStringLiteral("2026-03-0"))) << text.toStdString();
}

TEST_F(ReportViewerPagesTest, TotalsThatNoLongerFitGoToTheNextPage)
{
    // The last row, at the foot of the page, runs to eight lines: its totals would fall off the page.
    auto columns = std::make_shared<reportColumnList>();
    ReportColumnOptions o;
    o.totalled = true;
    addReportColumn(*columns, QStringLiteral("Remarks"), QStringLiteral("remarks"), 20);
    addReportColumn(*columns, QStringLiteral("Amount"), QStringLiteral("amount"), 10, o);
    // Sweeps the tall last row across the foot of the page, so the check does not hang on one
    // exact number of rows per page.
    for (int rows = 42; rows <= 46; ++rows) {
        QList<QVariantList> data;
        for (int i = 1; i < rows; ++i)
            data.append({QStringLiteral("P%1").arg(i), 10.0});
        // Eight lines of 230 twips make this row 1840 twips high, against 230 for the others.
        data.append({QStringList(8, QStringLiteral("line")).join(QStringLiteral("\r\n")), 10.0});
        // columns is copied into each report rather than moved, so one list serves every round.
        ViewerPages pages(report(memoryRecordset({{"remarks"}, {"amount", ColType::Double}}, data), columns), kLetter);
        pages.layoutAll();
        bool found = false;
        for (const PrintedPage& page : pages.pages().pages)
            for (const PageItem& item : page.items) {
                // The label carries the row count, for example "Grand Total (42): ->", so it
                // identifies this round's grand total exactly.
                if (item.text != QStringLiteral("Grand Total (%1): ->").arg(rows))
                    continue;
                found = true;
                // The total must end at least 700 twips above the paper's edge: 15840 - 700 =
                // 15140.
                EXPECT_LE(item.rect.bottom(), kLetter.height() - 700) << rows << " rows";
            }
        // Without this check a total missing from every page would pass, since the loop above
        // would have nothing to compare.
        EXPECT_TRUE(found) << rows << " rows";
    }
}

TEST_F(ReportViewerPagesTest, APageTopThatLeavesNoRoomForARowStillEndsWithEveryRowPrinted)
{
    // Replaces the 2 from SetUp before the pages are built, pushing the first row beyond the
    // usable height.
    app().pageTop = 2000;
    auto columns = std::make_shared<reportColumnList>();
    addReportColumn(*columns, QStringLiteral("Remarks"), QStringLiteral("remarks"), 20);
    const QList<QVariantList> data{{QStringLiteral("P1")}, {QStringLiteral("P2")}, {QStringLiteral("P3")}};
    ViewerPages pages(report(memoryRecordset({{"remarks"}}, data), columns), kLetter);
    int laidOut = 0;
    // layoutNext returns false once nothing is left. The limit of 10 turns a layout that keeps
    // opening new pages without placing a row into a failure instead of a hang.
    while (pages.layoutNext())
        ASSERT_LT(++laidOut, 10) << "the layout does not end";
    QStringList printed;
    // Two characters starting with P pick out the row texts P1 to P3 and leave headings and page
    // numbers aside. Comparing the list in order also catches a row printed twice.
    for (const PrintedPage& page : pages.pages().pages)
        for (const PageItem& item : page.items)
            if (item.text.startsWith(u'P') && item.text.size() == 2)
                printed.append(item.text);
    EXPECT_EQ(printed, (QStringList{"P1", "P2", "P3"}));
}

TEST_F(ReportViewerPagesTest, WidthWarningOnlyWhenAColumnWouldBeCutWidensThePageOnce)
{
    // The letter page is 11520 twips wide; the columns start at the left margin (550 twips).
    struct Case {
        QList<int> lengths;
        int paper;   // 0: no question, the letter page kept
        const char* inches;
    };
    // A character takes 110 twips and the gap between columns 200. In the second case a gap after
    // the last column too would give 11620, past the 11520 available, and would ask for no reason.
    // Inches are twips over 1440: 13750 / 1440 = 9.55.
    const Case cases[] = {
        {{120}, 13750, "9.55"},       // 550 + 120 x 110
        {{50, 47}, 0, ""},            // 550 + 97 x 110 + 200 = 11420: fits, the gap after the last not counted
        {{100}, 11550, "8.02"},       // 30 twips past the edge: really cut
    };
    for (const Case& c : cases) {
        auto columns = std::make_shared<reportColumnList>();
        for (int length : c.lengths)
            addReportColumn(*columns, QStringLiteral("Name"), QStringLiteral("pname"), length);
        ViewerReport r = report(memoryRecordset({{"pname"}}, {{"Arun"}}), columns);
        // A paper of 0 means that no question is expected, so nothing is queued for that case.
        if (c.paper)
            ui().expectMessage(QStringLiteral("or set the new page with the following width %1 inches.").arg(c.inches));
        ViewerPages pages(r, kLetter);
        pages.layoutAll();
        // Where the question came, the page grows to exactly the width the columns need; otherwise
        // it keeps its own.
        EXPECT_EQ(pages.pages().paper.width(), c.paper ? c.paper : 11520) << c.lengths.first();
        ui().verifyDone();
    }
}

TEST_F(ReportViewerPagesTest, ReportStyleIsOneRowAndOnlyUpperCaseYCounts)
{
    createtable();
    // With no row saved yet, stored is false and the defaults apply, ARIAL among them.
    EXPECT_FALSE(loadrepsetVars().stored);
    EXPECT_EQ(loadrepsetVars().repsetfont, QStringLiteral("ARIAL"));
    ReportStyle style;
    style.repstyl = QStringLiteral("Boxed");
    style.repsethighlight = true;
    style.repsetdifference = true;
    style.repsetfont = QStringLiteral("Tahoma");
    saveReportStyle(style);
    style.repsetVerticalline = true;
    // The second save must replace the first row rather than add another, which the record count
    // below confirms.
    saveReportStyle(style);
    EXPECT_EQ(openRecordset(SqlFragment(QStringLiteral("select * from testfrm"))).recordCount(), 1);
    ReportStyle loaded = loadrepsetVars();
    EXPECT_TRUE(loaded.repsethighlight && loaded.repsetVerticalline && loaded.repsetdifference);
    EXPECT_FALSE(loaded.repsettopline);
    // Written past saveReportStyle on purpose: a lower-case y in the table has to read back as
    // off.
    executeQuery(SqlFragment(QStringLiteral("update testfrm set hghlight = ?"), {QStringLiteral("y")}));
    EXPECT_FALSE(loadrepsetVars().repsethighlight);

    // The style's bands and rules reach the page.
    ViewerReport r = report(billRegister(2), registerColumns());
    // Nothing here hands the style over; the report built above sets none, so the layout works
    // from what is stored.
    ViewerPages pages(r, kLetter);
    pages.layoutAll();
    int boxes = 0;
    // The comparison yields 0 or 1, so the sum is the number of boxes on the page.
    for (const PageItem& item : pages.pages().pages.at(0).items)
        boxes += item.kind == PageItem::Kind::Box;
    EXPECT_GE(boxes, 2) << "shaded alternate rows";
}

TEST_F(ReportViewerPagesTest, WindowPagesOnDemandSearchesAndClosesItsRows)
{
    // Needed before runReport, which is to open the viewer window by itself.
    registerReportViewerForm();
    ReportRunOptions o;
    o.headings[0] = QStringLiteral("Bill Register");
    o.CLOSERS = true;
    o.dropTable = QStringLiteral("SYSTUN");   // a schema table, never a work table: left alone
    Recordset rs = billRegister(40);
    reportColumnList columns = *registerColumns();
    runReport(reportKind::Viewer, columns, rs, o);
    // QPointer turns null when the window is destroyed, which is what the check after closing
    // relies on.
    QPointer<testform> form;
    // runReport hands back no window, so the viewer is looked up among the application's top-level
    // widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<testform*>(w))
            form = f;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->pages()->pages().pages.size(), 1);

    // A click marks a label blue.
    QWidget* view = form->findChild<QScrollArea*>(QStringLiteral("scrPage"))->widget();
    const PageItem* title = find(form->pages()->pages().pages.at(0), QStringLiteral("Bill Register"));
    ASSERT_TRUE(title);
    // Item positions are in twips and mouse positions in pixels; at 96 dots an inch a pixel is
    // 1440 / 96 = 15 twips.
    QTest::mouseClick(view, Qt::LeftButton, {}, title->rect.center() / 15);
    // title points into the page model, so this shows that the click recolours the item itself and
    // not just the drawing.
    EXPECT_EQ(title->colour, QColor(0, 0, 255));

    // On page one Command4 has nowhere to go back to and says so; Command2 then builds and shows
    // page two.
    ui().expectMessage(QStringLiteral("This is the first page"));
    form->Command4->click();
    form->Command2->click();
    EXPECT_EQ(form->currentPage(), 2);
    EXPECT_EQ(form->Lab->text(), QStringLiteral("2"));
    form->Command4->click();
    form->Command2->click();
    EXPECT_EQ(form->pages()->pages().pages.size(), 2) << "a page once built is shown again";

    // Queued before the click, because the search prompt is modal and the click does not return
    // until it has been answered.
    modal().expectForm(QStringLiteral("frmsrchstr"), [](QWidget* w) {
        auto* prompt = static_cast<frmsrchstr*>(w);
        prompt->Text1->setText(QStringLiteral("patient 12"));
        prompt->Command1->click();
    });
    form->SRCH->click();
    int red = 0;
    for (const PrintedPage& page : form->pages()->pages().pages)
        for (const PageItem& item : page.items)
            red += item.colour == QColor(255, 0, 0);
    // The search ignores case and matches parts of a label, so "patient 12" also finds Patient
    // 120, the last of 3 x 40 bills. Reaching it means building the pages not yet shown, hence
    // three pages below.
    EXPECT_EQ(red, 2) << "Patient 12, and Patient 120 on the last page, built for the search";
    EXPECT_EQ(form->pages()->pages().pages.size(), 3);
    ui().expectMessage(QStringLiteral("This is the last page"));
    // Walks to the last page whatever page the search stopped on; the click after the loop is the
    // one that brings the message.
    while (form->currentPage() < form->pages()->pages().pages.size())
        form->Command2->click();
    form->Command2->click();

    saveScreenshot(*form, QStringLiteral("paged_report_viewer"));
    const QPoint before = form->pos();
    QTest::keyClick(form, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(form, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(form->pos(), before + QPoint(6, -6)) << "Alt and the arrows move the window";
    form->Command3->click();
    // Closing only schedules the deletion, and deferred deletes are not handled until they are
    // sent explicitly like this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    EXPECT_TRUE(dbConnection().tableExists(QStringLiteral("SYSTUN")));
}

TEST_F(ReportViewerPagesTest, CalculateOnPreviewBuildsEveryPageOfRowsAndPrintPagePrintsOne)
{
    ViewerReport r = report(billRegister(40), registerColumns());
    r.Additionalfooter = std::make_shared<Collection<QString>>();
    // Sixty notes overflow the last page of rows, so the report has a footer page that start must
    // not build yet.
    for (int i = 1; i <= 60; ++i)
        r.Additionalfooter->add(QStringLiteral("Note %1").arg(i));
    testform form;
    form.definition = r;
    // Set before start, which then builds all pages of rows at once instead of the first alone.
    form.calculateonpreview = true;
    const QString pdf = QDir(home()).filePath(QStringLiteral("page.pdf"));
    form.printer().setOutputFormat(QPrinter::PdfFormat);
    form.printer().setOutputFileName(pdf);
    form.start();
    const qsizetype built = form.pages()->pages().pages.size();
    EXPECT_EQ(built, 3) << "the pages of rows, not the footer's continuation";
    EXPECT_FALSE(form.pages()->isReportCompleted());
    // Two steps forward bring page 3 into view; Command1_Click then prints the page shown and no
    // other, so the file holds a single page.
    form.Command2_Click();
    form.Command2_Click();
    form.Command1_Click();
    const QStringList printed = pdfPages(pdf);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.first().contains(QStringLiteral("Page:   3")));
    // Page 3 was the last one built, so this step has to lay out the footer's continuation.
    form.Command2_Click();
    EXPECT_GT(form.pages()->pages().pages.size(), built) << "Next builds the footer's page";
}

TEST_F(ReportViewerPagesTest, ThePagesAreLaidOutOnThePaperThePrinterPropertiesFormSet)
{
    // Must be in place before the form is created and started, since the paper is taken from these
    // settings.
    app().printerProperties = {2, 11, 1};   // landscape A5, as the form leaves them
    // A5 is 420 by 595 points, which at 20 twips a point makes 8400 by 11900; landscape swaps the
    // two.
    const QSize a5 = QPageSize(QPageSize::A5).sizePoints() * kTwipsPerPoint;
    const struct Case {
        int orientation;   // the report's own; -1 keeps the printer's
        QSize paper;
    } cases[] = {{-1, a5.transposed()}, {1, a5}};
    for (const Case& c : cases) {
        testform form;
        form.definition = report(billRegister(5), registerColumns());
        form.chagePrinterOrientation = c.orientation;
        form.printer().setOutputFormat(QPrinter::PdfFormat);
        form.printer().setOutputFileName(QDir(home()).filePath(QStringLiteral("a5.pdf")));
        form.start();
        const QSize paper = form.pages()->pages().paper;
        // One point of tolerance, because the printer may round the paper size differently from
        // QPageSize.
        EXPECT_NEAR(paper.width(), c.paper.width(), kTwipsPerPoint) << c.orientation;
        EXPECT_NEAR(paper.height(), c.paper.height(), kTwipsPerPoint) << c.orientation;
    }
}

TEST_F(ReportViewerPagesTest, MasterNamesAreLookedUpOncePerCode)
{
    ensureTable(TableDef::make(QStringLiteral("xdept"), {QStringLiteral("code,code varchar(10) null"),
                                                         QStringLiteral("name,name varchar(40) null")}));
    executeQuery(SqlFragment(QStringLiteral("insert into xdept (code, name) values (?, ?)"), {"D1", "Cardiology"}));
    executeQuery(SqlFragment(QStringLiteral("insert into xdept (code, name) values (?, ?)"), {"D2", "Radiology"}));
    auto columns = std::make_shared<reportColumnList>();
    ReportColumnOptions o;
    // Names the table that turns the dcode value of each row into the name printed, so D1 shows as
    // Cardiology.
    o.masttabname = QStringLiteral("xdept");
    addReportColumn(*columns, QStringLiteral("Department"), QStringLiteral("dcode"), 15, o);
    QList<QVariantList> rows;
    // The two codes alternate, so remembering just the last one looked up would still query for
    // every row; only a lookup kept per code gets by with two queries.
    for (int i = 0; i < 20; ++i)
        rows.append({i % 2 ? QStringLiteral("D2") : QStringLiteral("D1")});
    ViewerPages pages(report(memoryRecordset({{"dcode"}}, rows), columns), kLetter);
    pages.layoutAll();
    const QStringList t = allTexts(pages);
    EXPECT_EQ(t.count(QStringLiteral("Cardiology")), 10);
    EXPECT_EQ(t.count(QStringLiteral("Radiology")), 10);
    // The inserts above read "insert into xdept" and do not match, so just the lookups are
    // counted.
    EXPECT_EQ(recentQueryTexts().filter(QStringLiteral("from xdept"), Qt::CaseInsensitive).size(), 2);
}

// Catches the file the PDF writer asks the desktop to open.
class OpenedPdf : public QObject {
    Q_OBJECT
public:
    // The handler is found by the slot's name at run time, which is why this class needs Q_OBJECT
    // and the moc include at the end.
    OpenedPdf() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // The handler is registered for the whole application, so leaving it in place would point file
    // links at a destroyed object.
    ~OpenedPdf() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

TEST_F(ReportViewerPagesTest, PdfHandOverWritesTheWholeReportFromItsFirstRowWhereAskedAndLeavesTheViewerOpen)
{
    OpenedPdf opened;
    QPointer<testform> form = new testform;
    form->definition = report(billRegister(40), registerColumns());
    form->start();
    // Moves on to page two first, so that a PDF started from the page on view would lack Patient
    // 1.
    form->Command2_Click();
    form->show();
    const QString asked = expectReportSaved(QStringLiteral("bills.pdf"));
    form->Command9->click();
    // If the viewer had closed itself, this would carry out the deletion and leave form null for
    // the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(form) << "the report stays open for the next print";
    EXPECT_TRUE(ui().suggestedSaves().value(0).endsWith(QStringLiteral("/reports/Report.pdf")));
    ASSERT_EQ(opened.paths, QStringList{asked});
    // The viewer stays open by design here, so the test has to delete it.
    delete form;
    const QString text = pdfPages(opened.paths.first()).join(u'\n');
    // The space after "Patient 1 " keeps Patient 10 to 19 and 100 to 120 from matching in its
    // place.
    EXPECT_TRUE(inOrder(text, {QStringLiteral("Patient 1 "), QStringLiteral("Patient 120")}));
}

TEST_F(ReportViewerPagesTest, NoRowsAndNoColumnsAreRefused)
{
    registerReportViewerForm();
    ReportRunOptions o;
    // The field exists but holds no rows, so the refusal is about the data alone.
    Recordset empty = memoryRecordset({{"pname"}}, {});
    reportColumnList columns = *registerColumns();
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    runReport(reportKind::Viewer, columns, empty, o);
    // Three rows this time, one for each department, so what is refused must be the columns.
    Recordset rs = billRegister(1);
    reportColumnList zero;
    // A column of width 0 counts as hidden, so a list holding nothing else has no column to print.
    addReportColumn(zero, QStringLiteral("Hidden"), QStringLiteral("pname"), 0, {});
    ui().expectMessage(QStringLiteral("Sorry No columns selected. Possible causes Please press F5 and adjust widths"));
    runReport(reportKind::Viewer, zero, rs, o);
    // A refused report must not leave an empty viewer window behind.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<testform*>(w), nullptr);
}

TEST_F(ReportViewerPagesTest, PrintAllOnOpeningPrintsWithoutAPrinterMessageOrClosesAfterPrinting)
{
    registerReportViewerForm();
    ReportRunOptions o;
    Recordset rs = billRegister(1);
    reportColumnList columns = *registerColumns();
    // The outcome depends on the machine: without a printer the message comes and the viewer stays
    // open; with one the report is printed and the viewer closes.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        ui().expectMessage(QStringLiteral("No printer is added."));
    runReport(reportKind::ViewerPrintAll, columns, rs, o);
    // Lets work queued while opening run first, so that a close it brings about has already
    // scheduled its deletion when the next line carries it out.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<testform*>(w)) {
            ++open;
            // Closes a viewer left open, so that tests which search the top-level widgets do not
            // come across it.
            f->close();
        }
    EXPECT_EQ(open, QPrinterInfo::availablePrinterNames().isEmpty() ? 1 : 0);
}

}  // namespace
}  // namespace vitalora::test

#include "report_viewer_pages_test.moc"
