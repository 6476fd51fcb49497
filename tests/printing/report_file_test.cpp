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

class ReportFileTest : public DbTest {
protected:
    // A receipt layout: a logo and named text objects in the report header, the payments of the
    // rows grouped by mode with sums, a box from the header down to the footer.
    void receiptLayout(Report& r)
    {
        QImage logo(48, 48, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        ASSERT_TRUE(logo.save(programFile("logo.bmp")));
        r.LeftMargin = 720;
        r.setPaperOrientation(crystal::LandscapeOrientation);
        Section& rh = r.Areas("RH").Sections(1);
        rh.AddPictureObject(programFile("logo.bmp"), 0, 0);
        for (const char* name : {"rcptNo", "rcptDate", "rcptMode", "rcptCheque", "rcptNarrationLabel"}) {
            ReportObject& o = rh.AddTextObject(QString("<%1>").arg(name), 1000, 300 * rh.objectCount());
            o.Name = name;
            o.Width = 5000;
            o.Font.bold = QString(name) == "rcptNo";
        }
        r.AddGroup(0, "typ", crystal::GroupEachValue, crystal::SortAscending);
        r.Areas("GH").Sections(1).AddFieldObject("{ado.typ}", 0, 0).Font.underline = true;
        Section& d = r.Areas("D").Sections(1);
        d.AddRecordNumberObject(0, 0).Width = 400;
        d.AddFieldObject("{ado.patno}", 500, 0).Width = 2000;
        ReportObject& when = d.AddFieldObject("{ado.bdate}", 2600, 0);
        when.Width = 2000;
        when.DateOnly = true;
        ReportObject& amt = d.AddFieldObject("{ado.amt}", 5000, 0);
        amt.Width = 1500;
        amt.DecimalPlaces = 2;
        amt.HorAlignment = crystal::RightAlign;
        r.Areas("GF").Sections(1).AddSummaryFieldObject("{ado.amt}", crystal::SummarySum, 5000, 0).Width = 1500;
        Section& rf = r.Areas("RF").AddSection();
        rf.SuppressBlank = true;
        rf.AddTextObject("Thank you", 0, 100).Font.size = 12;
        r.Areas("RH").Sections(1).AddBoxObject(0, 0, 7000, 50, &rf);
    }

    void SetUp() override
    {
        DbTest::SetUp();
        const QString insert("insert into BILLS (patno, typ, pcode, amt, bdate) values (?, ?, ?, ?, ?)");
        executeQuery({insert, {"IP/0001", "I", "P0001", 1250.75, QDateTime(QDate(2024, 5, 6), QTime(11, 0))}});
        executeQuery({insert, {"OP/0007", "O", "P0002", 1250.75, QDateTime(QDate(2024, 5, 7), QTime(9, 0))}});
    }

    static Recordset payments()
    {
        return openRecordset(SqlFragment("select patno, typ, bdate, amt from BILLS "
                                         "where patno in (?, ?) order by patno",
                                         {"IP/0001", "OP/0007"}));
    }

    static void fill(Report& r)
    {
        r.textObject("rcptNo").SetText("R/24/000123");
        r.textObject("rcptDate").SetText("06/May/2024");
        r.textObject("rcptMode").SetText("Cash");
        r.textObject("rcptCheque").Suppress = true;
        r.textObject("RCPTNARRATIONLABEL").Suppress = true;
    }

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
    designed.setDataSource(payments());
    saveReportFile(designed, "crystalreceipt.rpt");
    ASSERT_TRUE(QFile::exists(programFile("crystalreceipt.rpt")));

    std::unique_ptr<Report> loaded = loadReportFile("crystalreceipt.rpt");
    loaded->setDataSource(payments());
    fill(designed);
    fill(*loaded);
    const QString expected = printed(designed, "designed.pdf");
    EXPECT_TRUE(inOrder(expected, {"R/24/000123", "06/May/2024", "Cash", "I", "1", "IP/0001", "06/May/2024",
                                   "1250.75", "1250.75", "O", "2", "OP/0007", "07/May/2024", "Thank you"}));
    EXPECT_FALSE(expected.contains("rcptCheque"));
    EXPECT_EQ(printed(*loaded, "loaded.pdf").toStdString(), expected.toStdString());

    // The same layout, page item by page item: positions, fonts, the picture and the box.
    const PageModel a = designed.format(), b = loaded->format();
    ASSERT_EQ(a.pages.size(), b.pages.size());
    EXPECT_EQ(a.paper, b.paper);
    ASSERT_EQ(a.pages[0].items.size(), b.pages[0].items.size());
    for (qsizetype i = 0; i < a.pages[0].items.size(); ++i) {
        const PageItem &x = a.pages[0].items[i], &y = b.pages[0].items[i];
        EXPECT_EQ(x.rect, y.rect) << i;
        EXPECT_EQ(x.line, y.line) << i;
        EXPECT_EQ(int(x.kind), int(y.kind)) << i;
        EXPECT_EQ(x.font.bold, y.font.bold) << i;
        EXPECT_EQ(x.font.underline, y.font.underline) << i;
        EXPECT_EQ(x.picture.size(), y.picture.size()) << i;
    }

    // Layout only: no rows, no connection, no login.
    QFile file(programFile("crystalreceipt.rpt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains("IP/0001"));
    EXPECT_FALSE(text.contains("1250.75"));
    for (const char* secret : {"pwd", "password", "uid=", "Database="})
        EXPECT_FALSE(text.contains(secret, Qt::CaseInsensitive)) << secret;
    if (!app().connectString.isEmpty())
        EXPECT_FALSE(text.contains(app().connectString));
    EXPECT_TRUE(text.contains("\"logo.bmp\""));   // named within the program folder
}

TEST_F(ReportFileTest, AMissingOrForeignFileIsRefused)
{
    struct Case {
        const char* content;   // nullptr: no file
        int number;
    };
    const Case cases[] = {{nullptr, 53}, {"not json", 5}, {"{\"format\": \"something else\"}", 5},
                          {"{\"format\": \"Vitalora report layout\", \"version\": 1, \"areas\": [{\"code\": \"ZZ\"}]}", 9}};
    for (const Case& c : cases) {
        if (c.content) {
            QFile f(programFile("broken.rpt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.content);
        }
        try {
            loadReportFile("broken.rpt");
            ADD_FAILURE() << (c.content ? c.content : "no file") << ": loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number) << (c.content ? c.content : "no file");
        }
    }
    Report r;
    EXPECT_THROW(saveReportFile(r, "layout.rpt", 1), Error);
    EXPECT_THROW(saveReportFile(r, home() + "/no/such/folder/layout.rpt"), Error);
}

}  // namespace
}  // namespace vitalora::test
