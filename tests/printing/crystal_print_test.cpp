// The Crystal report form's column report: heading lines, rules and captions; the detail line with
// the serial number, dates without time and alignments; the group with its totals; footer lines;
// the page-width guard (captions and fields alike); the form showing the report and leaving no
// report file behind, and telling the user when no report could be made.

#include "printing/crystal_print.h"
#include "printing/crystal_print_form.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "printing/page_painter.h"
#include "printing/pdf_text.h"
#include "printing/report_viewer.h"
#include "support/fixture.h"
#include "ui/memory_recordset.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace vitalora::test {
namespace {

class CrystalPrintTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        VitaloraTest::SetUp();
        setting("syhead1", "City Hospital");
        setting("syhead2", "MG Road");
        setting("syhead3", "Pune 411001");
    }
    static void setting(const QString& code, const QString& value)
    {
        app().tuningCache.add(syprop{code, QString(), value}, code);
    }

    static void column(CrystalPrintVariables& v, const QString& caption, const QString& field, int length,
                       const QString& alignment = {}, bool total = false)
    {
        auto c = std::make_shared<prnclass>();
        c->CAPTION = caption;
        c->varname = field;
        c->Length = static_cast<qint16>(length);
        c->alignment = alignment;
        v.COLL.add(c, QString::number(v.COLL.count()));
        if (total)
            v.labelcoll.add(labelTot(), field);
    }

    // Collections by department: a serial number, the bill date, the patient, two totalled amounts.
    static void collections(CrystalPrintVariables& v)
    {
        v.rs = memoryRecordset(
            {{"dept"}, {"bdate", ColType::DateTime}, {"pname"}, {"amt", ColType::Double}, {"disc", ColType::Double}},
            {{"Surgery", QDateTime(QDate(2024, 3, 2), QTime(9, 30)), "Meera Nair", 1500.0, 100.0},
             {"Cardiology", QDateTime(QDate(2024, 3, 1), QTime(10, 0)), "Arun Rao", 1200.5, 0.0},
             {"Cardiology", QDateTime(QDate(2024, 3, 1), QTime(12, 15)), "Lata Iyer", 800.0, 50.0}});
        column(v, "S.No.", " (sno) ", 4);
        column(v, "Date", "bdate", 12);
        column(v, "Patient", "pname", 25);
        column(v, "Amount", "amt", 12, "2", true);
        column(v, "Discount", "disc", 12, {}, true);
    }

    static QList<ReportObject*> objects(const Section& s)
    {
        QList<ReportObject*> all;
        for (int n = 1; n <= s.objectCount(); ++n)
            all.append(&s.ReportObjects(n));
        return all;
    }
};

TEST_F(CrystalPrintTest, ColumnsAreLaidOutFromTheirLengthsWithTheDefaults)
{
    CrystalPrintVariables v;
    v.rs = memoryRecordset({{"a"}, {"b"}, {"c"}}, {});
    column(v, "Alpha", "a", 10);
    column(v, "Beta", "b", 5);
    column(v, "Gamma", "c", 8);
    const auto report = buildCrystalReport(v, {});
    const Area& ph = report->Areas("PH");
    ASSERT_EQ(ph.count(), 18);
    const QList<ReportObject*> captions = objects(ph.Sections(17));
    const QList<ReportObject*> fields = objects(report->Areas("D").Sections(1));
    ASSERT_EQ(captions.size(), 3);
    ASSERT_EQ(fields.size(), 3);
    const int lefts[] = {100, 1255, 1885}, widths[] = {1050, 525, 840};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(captions[i]->Left, lefts[i]);
        EXPECT_EQ(captions[i]->Width, widths[i]);
        EXPECT_EQ(captions[i]->Top, 100);
        EXPECT_TRUE(captions[i]->CanGrow);
        EXPECT_EQ(fields[i]->Left, lefts[i]);
        EXPECT_EQ(fields[i]->Width, widths[i]);
        EXPECT_TRUE(fields[i]->DateOnly);
    }
    // Fonts: heading line 1 two points larger, line 3 in the program's own font, captions and
    // fields at FONTSZ.
    const ReportObject& line1 = ph.Sections(1).ReportObjects(1);
    EXPECT_EQ(line1.Font.size, 14);
    EXPECT_EQ(line1.Height, 270);
    EXPECT_EQ(line1.Font.name, "ARIAL");
    EXPECT_EQ(ph.Sections(2).ReportObjects(1).Font.size, 12);
    EXPECT_EQ(ph.Sections(3).ReportObjects(1).Font.name, QGuiApplication::font().family());
    EXPECT_EQ(captions[0]->Font.size, 10);
    EXPECT_TRUE(captions[0]->Font.bold);
    EXPECT_EQ(fields[0]->Font.size, 10);
    EXPECT_FALSE(fields[0]->Font.bold);
    EXPECT_EQ(report->Areas("D").Sections(1).Height, 250);
    EXPECT_EQ(report->Areas("RF").count(), 13);
    EXPECT_FALSE(report->hasArea("GH"));
}

TEST_F(CrystalPrintTest, AColumnPastThePageWidthEndsTheRowForCaptionsAndFieldsAlike)
{
    struct Case {
        int fourth;          // length of the fourth column
        int placed;          // columns placed
    };
    for (const Case c : {Case{20, 3}, Case{19, 4}}) {
        CrystalPrintVariables v;
        v.rs = memoryRecordset({{"a"}, {"b"}, {"c"}, {"d"}}, {});
        column(v, "A", "a", 30);
        column(v, "B", "b", 30);
        column(v, "C", "c", 30);
        column(v, "D", "d", c.fourth);
        if (c.placed == 3)
            ui().expectMessage("SORRY REPORT EXCEEDS PAGE WIDTH");
        const auto report = buildCrystalReport(v, {11906, crystal::PortraitOrientation, crystal::PaperA4});
        const QList<ReportObject*> fields = objects(report->Areas("D").Sections(1));
        const QList<ReportObject*> captions = objects(report->Areas("PH").Sections(17));
        ASSERT_EQ(fields.size(), c.placed) << c.fourth;
        EXPECT_EQ(captions.size(), c.placed) << c.fourth;
        EXPECT_EQ(fields[1]->Left, 3355);
        EXPECT_EQ(fields[2]->Left, 6610);
        EXPECT_EQ(fields[2]->Width, 3150);
        // The report is still completed: footer lines follow.
        EXPECT_EQ(report->Areas("RF").count(), 13);
    }
}

TEST_F(CrystalPrintTest, AlignmentCodesAndDateTypes)
{
    const std::pair<qint16, const char*> alignments[] = {{1, "3"}, {2, "2"}, {0, "1"}, {3, "1"}, {-1, "1"}};
    for (const auto& [code, engine] : alignments)
        EXPECT_EQ(crystalAlignment(code), engine) << code;
    EXPECT_TRUE(iscRYSTALDatetype(16));
    EXPECT_FALSE(isDateType(16));
    EXPECT_TRUE(iscRYSTALDatetype(135));
    EXPECT_TRUE(iscRYSTALDatetype(7));
    EXPECT_FALSE(iscRYSTALDatetype(5));

    // Captions and fields follow the column's alignment text; a totalled column is right-aligned.
    CrystalPrintVariables v;
    v.rs = memoryRecordset({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}, {});
    column(v, "A", "a", 5, "1");
    column(v, "B", "b", 5, "2");
    column(v, "C", "c", 5, "");
    column(v, "D", "d", 5, "abc");
    column(v, "E", "e", 5, "2", true);
    const auto report = buildCrystalReport(v, {});
    const QList<ReportObject*> captions = objects(report->Areas("PH").Sections(17));
    const QList<ReportObject*> fields = objects(report->Areas("D").Sections(1));
    const int expected[] = {3, 2, 1, 1, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(captions[i]->HorAlignment, expected[i]) << i;
        EXPECT_EQ(fields[i]->HorAlignment, expected[i]) << i;
    }
}

TEST_F(CrystalPrintTest, AGroupedReportPrintsHeadingsGroupsTotalsAndFooters)
{
    struct Case {
        const char* what;
        QString group;
        QStringList inOrder;
        QStringList absent;
    };
    const Case cases[] = {
        // The serial column is narrower than its caption: the caption breaks onto a second line.
        {"grouped by department: ascending groups, totals under their columns, no grand total", "dept",
         {"City Hospital", "MG Road", "Pune 411001", "Collection Register", "S.N", "Date", "Patient", "Amount",
          "Discount", "o.", "Cardiology", "1", "01/Mar/2024", "Arun Rao", "1200.50", "0.00", "2", "01/Mar/2024",
          "Lata Iyer", "800.00", "50.00", "GROUP TOTAL", "2000.50", "50.00", "Surgery", "3", "02/Mar/2024",
          "Meera Nair", "1500.00", "100.00", "GROUP TOTAL", "1500.00", "100.00", "Prepared by", "Checked by"},
         {"10:00", "3500.50"}},
        {"grouped by a date column: one group a day", "BDATE",
         {"01/Mar/2024", "Arun Rao", "Lata Iyer", "GROUP TOTAL", "2000.50", "02/Mar/2024", "Meera Nair",
          "GROUP TOTAL", "1500.00"},
         {}},
        {"no group: rows as given, no totals at all", "  ",
         {"1", "Meera Nair", "2", "Arun Rao", "3", "Lata Iyer", "Prepared by"},
         {"GROUP TOTAL", "3500.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrystalPrintVariables v;
        collections(v);
        v.grpfld = c.group;
        v.repohd = "Collection Register";
        v.repfoot1 = "Prepared by";
        v.repfoot12 = "Checked by";
        const auto report = buildCrystalReport(v, {});
        const QString path = home() + "/crystal.pdf";
        writePdf(report->format(), path);
        const QStringList pages = pdfPages(path);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(inOrder(pages[0], c.inOrder));
        for (const QString& gone : c.absent)
            EXPECT_FALSE(pages[0].contains(gone)) << gone.toStdString();
        // Empty heading and footer lines leave no gap: nothing but blanks between the lines.
        const QStringList lines = pages[0].split('\n');
        EXPECT_EQ(lines.indexOf(QRegularExpression(".*Collection Register.*")),
                  lines.indexOf(QRegularExpression(".*Pune 411001.*")) + 1);
        EXPECT_EQ(lines.indexOf(QRegularExpression(".*Checked by.*")),
                  lines.indexOf(QRegularExpression(".*Prepared by.*")) + 1);
    }
}

TEST_F(CrystalPrintTest, TheFormShowsTheReportAndLeavesNoReportFileBehind)
{
    auto* form = new CrystalPrint;
    form->setAttribute(Qt::WA_DeleteOnClose);
    collections(*form);
    form->grpfld = "dept";
    form->show();
    ASSERT_NE(form->report(), nullptr);
    EXPECT_EQ(form->windowTitle(), "Report");
    EXPECT_EQ(form->viewer()->pageCount(), 1);
    EXPECT_EQ(form->viewer()->zoom(), 100);
    EXPECT_TRUE(QDir(programFolder()).entryList({"*.rpt"}, QDir::Files).isEmpty());
    form->close();
}

TEST_F(CrystalPrintTest, AGroupColumnTheRowsLackMakesNoReportAndSaysSo)
{
    QPointer<CrystalPrint> form = new CrystalPrint;
    form->setAttribute(Qt::WA_DeleteOnClose);
    collections(*form);
    form->grpfld = "ward";
    ui().expectMessage("No report was made");
    form->show();
    EXPECT_EQ(form->report(), nullptr);
    QTRY_VERIFY(form.isNull());
}

}  // namespace
}  // namespace vitalora::test
