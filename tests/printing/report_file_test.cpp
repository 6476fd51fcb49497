// Designed layouts as report files in the program folder: saved, loaded back and filled by name
// (SetText, Suppress) they print the same text as the layout they were saved from; the file holds
// no rows and no login; a broken or missing file is refused.

#include "printing/report_file.h"
#include "printing/report_layout.h"

#include "data/app_state.h"
#include "data/error.h"
#include "data/queries.h"
#include "printing/page_painter.h"
#include "printing/pdf_text.h"
#include "support/test_database.h"

#include <QFile>

namespace vitalora::test {
namespace {

// Passes report layouts through saveReportFile and loadReportFile and checks that what comes back
// prints like the original or is refused with the right error. One layout is designed in code,
// saved, loaded and compared as printed text and page item by page item; the others are JSON texts
// written straight into the program folder. A file carries only the layout, so rows are attached
// with setDataSource and texts filled in by object name after loading.
class ReportFileTest : public DbTest {
protected:
    // A receipt layout: a logo and named text objects in the report header, the payments of the
    // rows grouped by mode with sums, a box from the header down to the footer.
    void receiptLayout(Report& r)
    {
        QImage logo(48, 48, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        // The picture has to exist in the program folder before the object below refers to it. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(logo.save(programFile("logo.bmp")));
        r.LeftMargin = 720;
        r.setPaperOrientation(crystal::LandscapeOrientation);
        // Sections are counted from 1, here as well as in the layout files.
        Section& rh = r.Areas("RH").Sections(1);
        rh.AddPictureObject(programFile("logo.bmp"), 0, 0);
        for (const char* name : {"rcptNo", "rcptDate", "rcptMode", "rcptCheque", "rcptNarrationLabel"}) {
            // The placeholder, such as "<rcptNo>", is what prints if an object is never filled.
            // The picture is already in the section, so objectCount() starts at 1 and the five
            // texts sit at 300, 600 and so on to 1500.
            ReportObject& o = rh.AddTextObject(QString("<%1>").arg(name), 1000, 300 * rh.objectCount());
            o.Name = name;
            o.Width = 5000;
            // Only one of the names is bold, so a font flag lost or spread to all objects in the
            // file shows up in the comparison.
            o.Font.bold = QString(name) == "rcptNo";
        }
        // The group must be added before the GH and GF areas are used; without a group those areas
        // do not exist.
        r.AddGroup(0, "typ", crystal::GroupEachValue, crystal::SortAscending);
        r.Areas("GH").Sections(1).AddFieldObject("{ado.typ}", 0, 0).Font.underline = true;
        Section& d = r.Areas("D").Sections(1);
        // The number counts through the whole report and does not restart in a group: the only row
        // of the second group prints 2.
        d.AddRecordNumberObject(0, 0).Width = 400;
        d.AddFieldObject("{ado.patno}", 500, 0).Width = 2000;
        ReportObject& when = d.AddFieldObject("{ado.bdate}", 2600, 0);
        when.Width = 2000;
        // The rows carry a time of day, which this leaves out: 6 May 2024 11:00 prints as
        // 06/May/2024.
        when.DateOnly = true;
        ReportObject& amt = d.AddFieldObject("{ado.amt}", 5000, 0);
        amt.Width = 1500;
        amt.DecimalPlaces = 2;
        amt.HorAlignment = crystal::RightAlign;
        // Each group holds a single row, so the sum in its footer repeats the amount of the line
        // above.
        r.Areas("GF").Sections(1).AddSummaryFieldObject("{ado.amt}", crystal::SummarySum, 5000, 0).Width = 1500;
        Section& rf = r.Areas("RF").AddSection();
        rf.SuppressBlank = true;
        rf.AddTextObject("Thank you", 0, 100).Font.size = 12;
        // Added last because the box ends in rf, which exists only after AddSection. The file must
        // therefore record the section where a box ends, not just its coordinates.
        r.Areas("RH").Sections(1).AddBoxObject(0, 0, 7000, 50, &rf);
    }

    void SetUp() override
    {
        // The base class goes first, since the inserts need the database it sets up.
        DbTest::SetUp();
        const QString insert("insert into BILLS (patno, typ, pcode, amt, bdate) values (?, ?, ?, ?, ?)");
        executeQuery({insert, {"IP/0001", "I", "P0001", 1250.75, QDateTime(QDate(2024, 5, 6), QTime(11, 0))}});
        executeQuery({insert, {"OP/0007", "O", "P0002", 1250.75, QDateTime(QDate(2024, 5, 7), QTime(9, 0))}});
    }

    // Opens a new recordset on each call, so two reports printed side by side do not share a row
    // position. The sort order fixes the record numbers: IP/0001 is 1 and OP/0007 is 2.
    static Recordset payments()
    {
        return openRecordset(SqlFragment("select patno, typ, bdate, amt from BILLS "
                                         "where patno in (?, ?) order by patno",
                                         {"IP/0001", "OP/0007"}));
    }

    // Works on a designed and on a loaded report alike, because it reaches the objects only by
    // name; a name lost in the file would show up here.
    static void fill(Report& r)
    {
        r.textObject("rcptNo").SetText("R/24/000123");
        r.textObject("rcptDate").SetText("06/May/2024");
        r.textObject("rcptMode").SetText("Cash");
        r.textObject("rcptCheque").Suppress = true;
        // The name is in capitals on purpose of the check: it was created as rcptNarrationLabel,
        // and the lookup must ignore case.
        r.textObject("RCPTNARRATIONLABEL").Suppress = true;
    }

    // Returns the text of the written PDF with a form feed between pages, so a page break in
    // another place also makes two results differ. The name must differ between reports whose
    // files are both to be kept.
    QString printed(Report& r, const QString& name)
    {
        const QString path = home() + u'/' + name;
        writePdf(r.format(), path);
        return pdfPages(path).join(u'\f');
    }
};

TEST_F(ReportFileTest, ASavedLayoutLoadedAndFilledByNamePrintsTheSameText)
{
    Report designed;
    receiptLayout(designed);
    // The rows are attached before saving; otherwise the later check that the file holds none of
    // them would prove nothing.
    designed.setDataSource(payments());
    saveReportFile(designed, "crystalreceipt.rpt");
    ASSERT_TRUE(QFile::exists(programFile("crystalreceipt.rpt")));

    std::unique_ptr<Report> loaded = loadReportFile("crystalreceipt.rpt");
    loaded->setDataSource(payments());
    // Both reports are filled only after the save, so the receipt texts reach the loaded one
    // through its own object names and not through the file.
    fill(designed);
    fill(*loaded);
    const QString expected = printed(designed, "designed.pdf");
    // The first 1250.75 is the payment line and the second the sum in the group footer. Record
    // number 2 follows the heading of group O.
    EXPECT_TRUE(inOrder(expected, {"R/24/000123", "06/May/2024", "Cash", "I", "1", "IP/0001", "06/May/2024",
                                   "1250.75", "1250.75", "O", "2", "OP/0007", "07/May/2024", "Thank you"}));
    // If the object were not suppressed, its placeholder "<rcptCheque>" would be in the text.
    EXPECT_FALSE(expected.contains("rcptCheque"));
    EXPECT_EQ(printed(*loaded, "loaded.pdf").toStdString(), expected.toStdString());

    // The same layout, page item by page item: positions, fonts, the picture and the box.
    const PageModel a = designed.format(), b = loaded->format();
    ASSERT_EQ(a.pages.size(), b.pages.size());
    EXPECT_EQ(a.paper, b.paper);
    // An ASSERT, because the loop uses one index for both lists and would read past the end of a
    // shorter second one.
    ASSERT_EQ(a.pages[0].items.size(), b.pages[0].items.size());
    for (qsizetype i = 0; i < a.pages[0].items.size(); ++i) {
        const PageItem &x = a.pages[0].items[i], &y = b.pages[0].items[i];
        EXPECT_EQ(x.rect, y.rect) << i;
        EXPECT_EQ(x.line, y.line) << i;
        EXPECT_EQ(int(x.kind), int(y.kind)) << i;
        EXPECT_EQ(x.font.bold, y.font.bold) << i;
        EXPECT_EQ(x.font.underline, y.font.underline) << i;
        // Pictures are compared by size, not by pixel.
        EXPECT_EQ(x.picture.size(), y.picture.size()) << i;
    }

    // Layout only: no rows, no connection, no login.
    QFile file(programFile("crystalreceipt.rpt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains("IP/0001"));
    EXPECT_FALSE(text.contains("1250.75"));
    // Searched without regard to case, so "PWD=" or "Uid=" would be found as well.
    for (const char* secret : {"pwd", "password", "uid=", "Database="})
        EXPECT_FALSE(text.contains(secret, Qt::CaseInsensitive)) << secret;
    // Any text contains the empty string, so without this condition the check would fail whenever
    // no connect string is set.
    if (!app().connectString.isEmpty()) {
        EXPECT_FALSE(text.contains(app().connectString));
    }
    EXPECT_TRUE(text.contains("\"logo.bmp\""));   // named within the program folder
}

TEST_F(ReportFileTest, AMissingOrForeignFileIsRefused)
{
    struct Case {
        const char* content;   // nullptr: no file
        int number;
    };
    // The case without a file must stay first: the later ones write broken.rpt and leave it in
    // place. A missing file gives error 53; a file that is not JSON, has another format name or
    // holds an unknown area gives 5.
    const Case cases[] = {{nullptr, 53}, {"not json", 5}, {"{\"format\": \"something else\"}", 5},
                          {"{\"format\": \"Vitalora report layout\", \"version\": 1, \"areas\": [{\"code\": \"ZZ\"}]}", 5}};
    for (const Case& c : cases) {
        // The QFile lives only in this block, so its destructor has flushed and closed the file
        // before it is loaded.
        if (c.content) {
            QFile f(programFile("broken.rpt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.content);
        }
        try {
            loadReportFile("broken.rpt");
            // Reached only if loading did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << (c.content ? c.content : "no file") << ": loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number) << (c.content ? c.content : "no file");
        }
    }
    Report r;
    // A bare .rpt name is accepted in the first test, so it is the third argument that is refused
    // here. In the next call it is the folder, which does not exist and is not created.
    EXPECT_THROW(saveReportFile(r, "layout.rpt", 1), Error);
    EXPECT_THROW(saveReportFile(r, home() + "/no/such/folder/layout.rpt"), Error);
}

// A small layout written by hand: a box in the report header that runs down to the report footer,
// a text object in the details. Each hostile case changes one piece of it.
const char* const kHandLayout = R"({"format": "Vitalora report layout", "version": 1,
  "paperSize": 9, "orientation": 1,
  "margins": {"left": 360, "right": 360, "top": 360, "bottom": 360},
  "areas": [
    {"code": "RH", "sections": [{"height": 600, "objects": [
      {"kind": "box", "name": "boxFrame", "left": 10, "top": 20, "right": 5000, "bottom": 200,
       "lineWidth": 15, "lineColor": "#000000", "endSection": {"area": "RF", "number": 1}}]}]},
    {"code": "D", "sections": [{"height": 300, "objects": [
      {"kind": "text", "name": "txtTitle", "left": 100, "top": 200, "width": 3000, "text": "Receipt",
       "font": {"name": "Arial", "size": 10}, "alignment": 0, "decimalPlaces": -1, "textFormat": 0}]}]}]})";

TEST_F(ReportFileTest, HostileLayoutFilesAreRefusedWithErrorFiveNamingThePlace)
{
    struct Case {
        const char* from;   // replaced in kHandLayout
        const char* to;
        const char* place;  // part of the message
    };
    // Each search text ends with its comma or brace, so that "top": 20, does not also match "top":
    // 200, elsewhere in the layout. Some values fit an int and are merely out of range, such as
    // -2147483648. Others do not fit: 4294967296 would wrap to 0 in 32 bits and pass as a harmless
    // coordinate if it were converted before the check.
    const Case cases[] = {
        // Coordinates and sizes at and past the limits of their types.
        {R"("top": 20,)", R"("top": -2147483648,)", R"(RH section 1, object 1 "boxFrame": top -2147483648)"},
        {R"("top": 200,)", R"("top": 2147483647,)", R"(D section 1, object 1 "txtTitle": top 2147483647)"},
        {R"("left": 100,)", R"("left": 1e300,)", R"("txtTitle": left)"},
        {R"("left": 100,)", R"("left": 2.5,)", R"("txtTitle": left 2.5)"},
        {R"("left": 100,)", R"("left": "100",)", R"("txtTitle": left "100")"},
        {R"("width": 3000,)", R"("width": -1,)", R"("txtTitle": width -1)"},
        {R"("right": 5000,)", R"("right": 4294967296,)", R"("boxFrame": right)"},
        {R"("bottom": 200,)", R"("bottom": -1e308,)", R"("boxFrame": bottom)"},
        {R"("lineWidth": 15,)", R"("lineWidth": -15,)", R"("boxFrame": lineWidth)"},
        {R"("size": 10})", R"("size": 1e300})", R"("txtTitle": font size)"},
        {R"("size": 10})", R"("size": -12})", R"("txtTitle": font size)"},
        {R"("alignment": 0,)", R"("alignment": 2147483647,)", R"("txtTitle": alignment)"},
        {R"("decimalPlaces": -1,)", R"("decimalPlaces": 1000000000,)", R"("txtTitle": decimalPlaces)"},
        {R"("textFormat": 0})", R"("textFormat": -2147483648})", R"("txtTitle": textFormat)"},
        {R"("height": 300,)", R"("height": -300,)", "D section 1: height -300"},
        {R"("left": 360,)", R"("left": 99999999999,)", "margins: left"},
        {R"("paperSize": 9,)", R"("paperSize": 4,)", "Paper size 4"},
        {R"("orientation": 1,)", R"("orientation": -1,)", "orientation -1"},
        // Unknown codes and missing sections.
        {R"("code": "D")", R"("code": "XX")", R"(area 2: unknown area "XX")"},
        {R"("code": "D")", R"("code": "GF")", "area 2: area GF without a group"},
        {R"("kind": "text")", R"("kind": "chart")", R"(D section 1, object 1 "txtTitle": unknown object chart)"},
        {R"({"area": "RF", "number": 1})", R"({"area": "GH", "number": 1})", R"("boxFrame", end section: area GH without a group)"},
        {R"({"area": "RF", "number": 1})", R"({"area": "RF", "number": 2})", R"("boxFrame", end section: number 2 is not a whole number from 1 to 1)"},
        {R"({"area": "RF", "number": 1})", R"({"area": "RF", "number": -2147483648})", R"("boxFrame", end section: number)"},
        {R"({"area": "RF", "number": 1})", R"({"area": "RF"})", R"("boxFrame", end section: no section number)"},
    };
    const QString layout = QString::fromUtf8(kHandLayout);
    for (const Case& c : cases) {
        // If the layout is edited and a search text no longer occurs, the replacement changes
        // nothing and the intact layout would load; this names the stale case instead.
        ASSERT_TRUE(layout.contains(QString::fromUtf8(c.from))) << c.from;
        QFile f(programFile("hostile.rpt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // replace() changes the string it is called on, so it works on a copy and each case
        // differs from kHandLayout in one place only.
        f.write(QString(layout).replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to)).toUtf8());
        // Closed by hand because the file is still in scope when it is loaded, and buffered text
        // would not yet be on disk.
        f.close();
        try {
            loadReportFile("hostile.rpt");
            ADD_FAILURE() << c.to << ": loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 5) << c.to;
            // The message must lead to the faulty object: area, section, object number and name,
            // then the property and often its value. The next check wants the full path of the
            // file in it too.
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.place))) << c.to << "\n" << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(programFile("hostile.rpt"))) << c.to;
        }
    }
}

TEST_F(ReportFileTest, ALayoutAtTheEdgesOfItsRangesLoadsAndPrints)
{
    QString layout = QString::fromUtf8(kHandLayout);
    // These values must still be accepted, unlike those in the cases above. The 20000 wide letters
    // in a growing text object at font size 1638 also make the layout run far beyond a page.
    layout.replace(R"("top": 20,)", R"("top": -144000,)")
        .replace(R"("bottom": 200,)", R"("bottom": 144000,)")
        .replace(R"("lineWidth": 15,)", R"("lineWidth": 1440,)")
        .replace(R"("size": 10})", R"("size": 1638})")
        .replace(R"("decimalPlaces": -1,)", R"("decimalPlaces": 15,)")
        .replace(R"("width": 3000,)", R"("width": 144000, "canGrow": true,)")
        .replace(R"("text": "Receipt",)", QStringLiteral(R"("text": "%1",)").arg(QString(20000, u'W')));
    QFile f(programFile("edges.rpt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(layout.toUtf8());
    f.close();
    std::unique_ptr<Report> r = loadReportFile("edges.rpt");
    // The extreme values must arrive as written; a loader that quietly cut them down to a smaller
    // limit would fail here.
    EXPECT_EQ(r->Areas("D").Sections(1).ReportObjects("txtTitle").Font.size, 1638);
    EXPECT_EQ(r->Areas("RH").Sections(1).ReportObjects(1).Top, -144000);
    // No data source is attached, so this also shows that a layout can be formatted without rows.
    // The call has to come to an end and give at least one page.
    const PageModel model = r->format();
    EXPECT_FALSE(model.pages.isEmpty());
}

}  // namespace
}  // namespace vitalora::test
