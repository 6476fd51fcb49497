// The fixed-width table report, byte for byte against golden files (groups with totals and a page
// index over several pages, a condensed table with footers, wrapped and multi-line cells, sub-groups
// with their labels), and around it: the column list (addReportColumn), the report runs and the
// runner's kinds, the closing line, and which tables the report drops.

#include "printing/fixed_width_report.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/printer_codes.h"
#include "data/ui_ports.h"
#include "data/table_creation.h"
#include "printing/report_runs.h"
#include "printing/text_print_forms.h"
#include "printing/text_printer.h"
#include "support/golden.h"
#include "support/test_database.h"
#include "ui/form_runner.h"
#include "ui/memory_recordset.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

namespace vitalora::test {
namespace {

class FixedWidthReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    }
    static void setting(const QString& code, const QString& value)
    {
        if (app().tuningCache.contains(code))
            app().tuningCache.remove(code);
        app().tuningCache.add(syprop{code, QString(), value}, code);
    }
    QString outFile() const { return QDir(home()).filePath(QStringLiteral("report-out.txt")); }
    QByteArray render(printdos& report, int pglen)
    {
        {
            printclass writer;
            writer.pglen = pglen;
            writer.openTarget(outFile(), true);
            report.ShowReport(writer);
            writer.endrepo();
        }
        QFile f(outFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

using Options = ReportColumnOptions;

Options grouping(const QString& field, bool totalled, bool newpage = false)
{
    Options o;
    o.grpfl = field;
    o.totalled = totalled;
    o.newpage = newpage;
    return o;
}

// Collections by department, a new page per department, with a page index: a serial number, a
// date, a narrow name column and an amount that one row overflows; one name holds "@#" and one
// department an apostrophe; a footer line too wide for the page.
void grouped(printdos& r)
{
    r.rs = memoryRecordset({{"dept"}, {"bdate", ColType::DateTime}, {"pname"}, {"amt", ColType::Double}},
                           {{"Cardiology", QDateTime(QDate(2024, 3, 1), QTime(10, 0)), "Arun Rao", 1200.5},
                            {"Cardiology", QDateTime(QDate(2024, 3, 1), QTime(12, 15)), "Lata Iyer", 800.0},
                            {"cardiology ", QDate(1900, 1, 1), "Skip @# me", 99.0},
                            {"Women's", QDateTime(QDate(2024, 3, 2), QTime(9, 30)), "Meera Nair", 12345678901.0},
                            {"Women's", QVariant(), "Asha", 10.0}});
    addReportColumn(r.COLL, QStringLiteral("No."), QStringLiteral("(SNO)"), 3);
    addReportColumn(r.COLL, QStringLiteral("Date"), QStringLiteral("bdate"), 9);
    addReportColumn(r.COLL, QStringLiteral("Patient"), QStringLiteral("pname"), 10);
    addReportColumn(r.COLL, QStringLiteral("Amount"), QStringLiteral("amt"), 10,
                    grouping(QStringLiteral("dept"), true, true));
    r.labelcoll = labelTotalsFor(r.COLL);
    r.repohd = QStringLiteral("Collection Report");
    r.REPOHD2 = QStringLiteral("01/03/2024 to 02/03/2024");
    r.showgt = true;
    r.printpageno = true;
    r.reportID = QStringLiteral("R20");
    r.repfoot1 = QStringLiteral("Verified by");
    r.repfoot2 = QStringLiteral("Note:") + QString(87, u'.');   // with the margin, at the widest of elite print
}

// One table wider than 95 characters: condensed, footers behind the same code, a heading field.
void wide(printdos& r)
{
    r.rs = memoryRecordset({{"pname"}, {"addr"}, {"ward"}, {"amt", ColType::Double}},
                           {{"Arun Rao", "12 Hill Road, Pune", "W1", 100.0}, {"Lata Iyer", "4 Lake View", "W1", -25.0}});
    Options heading;
    heading.addhead = QStringLiteral("ward");
    addReportColumn(r.COLL, QStringLiteral("Patient Name"), QStringLiteral("pname"), 40, heading);
    addReportColumn(r.COLL, QStringLiteral("Address"), QStringLiteral("addr"), 42);
    Options drCr = grouping(QString(), true);
    drCr.showdrcr = true;
    addReportColumn(r.COLL, QStringLiteral("Balance Amount"), QStringLiteral("amt"), 10, drCr);
    r.labelcoll = labelTotalsFor(r.COLL);
    r.repohd = QStringLiteral("Balances of ward ");
    r.showgt = true;
    r.repfoot1 = QStringLiteral("<DOSFONT>BSigned");
    r.repfoot3 = QStringLiteral("Accounts   ");
}

// Wrapped text, a multi-line remark wider than its column, a bold value, a blank line after each
// row and the printer's page length sent first.
void wrapped(printdos& r)
{
    const QString bold = app().printerCodes.prnBoldOn;
    r.rs = memoryRecordset({{"pname"}, {"remark"}, {"amt", ColType::Double}},
                           {{"Arun Kumar, Rao; Senior", "first line\r\nsecond line is rather longer than ten", 5.0},
                            {bold + "Lata Iyer", "ok", 0.0}});
    addReportColumn(r.COLL, QStringLiteral("Patient"), QStringLiteral("pname"), 10);
    Options wide;
    wide.extendbeyondlimit = 40;
    addReportColumn(r.COLL, QStringLiteral("Remark"), QStringLiteral("remark"), 10, wide);
    Options noZero;
    noZero.showzero = false;
    addReportColumn(r.COLL, QStringLiteral("Amount"), QStringLiteral("amt"), 8, noZero);
    r.labelcoll = labelTotalsFor(r.COLL);
    r.WRAPREPORT = true;
    r.extralinespace = true;
    r.setpagelen(66);
}

// Departments with doctors as sub-groups; the first amount starts before the label's 13
// characters, so the labels stand on lines of their own.
void subgroups(printdos& r)
{
    r.rs = memoryRecordset({{"dept"}, {"doctor"}, {"pname"}, {"amt", ColType::Double}},
                           {{"Cardiology", "dr shah", "Arun", 1500.0},
                            {"Cardiology", "Dr Shah ", "Lata", 500.0},
                            {"Cardiology", "Dr Rao", "Meera", 250.0},
                            {"Surgery", "Dr Rao", "Asha", 1000.0}});
    addReportColumn(r.COLL, QStringLiteral("Patient"), QStringLiteral("pname"), 8);
    addReportColumn(r.COLL, QStringLiteral("Amount"), QStringLiteral("amt"), 10, grouping(QStringLiteral("dept"), true));
    r.labelcoll = labelTotalsFor(r.COLL);
    r.group = QStringLiteral("doctor");
    r.SUBGRPCAP = QStringLiteral("Doctor: {[doctor]}");
    r.repohd = QStringLiteral("By doctor");
    r.showgt = true;
}

struct GoldenCase {
    const char* name;
    void (*fill)(printdos&);
    int pglen;
};

void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

class FixedWidthGoldenTest : public FixedWidthReportTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(FixedWidthGoldenTest, MatchesItsGoldenFile)
{
    printdos report;
    GetParam().fill(report);
    EXPECT_TRUE(matchesGoldenBytes(render(report, GetParam().pglen), QString::fromLatin1(GetParam().name) + QStringLiteral(".txt")));
}

INSTANTIATE_TEST_SUITE_P(Reports, FixedWidthGoldenTest,
                         ::testing::Values(GoldenCase{"grouped", grouped, 20}, GoldenCase{"wide", wide, 72},
                                           GoldenCase{"wrapped", wrapped, 72}, GoldenCase{"subgroups", subgroups, 72}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same rows held packed, as a report's large selection is held: the report reads them cell by
// cell from the packed bytes.
Recordset heldPacked(const Recordset& rs)
{
    const Recordset::Data& from = *rs.data();
    auto data = std::make_shared<Recordset::Data>(from);
    data->cells.clear();
    PackedRows rows(int(from.fields.size()));
    for (qsizetype r = 0; r < from.rows; ++r) {
        rows.beginRow();
        for (int c = 0; c < int(from.fields.size()); ++c)
            rows.add(from.stored(r, c));
    }
    data->packed = std::make_shared<const PackedRows>(std::move(rows));
    return Recordset(std::move(data));
}

TEST_P(FixedWidthGoldenTest, PrintsTheSameFromRowsHeldPacked)
{
    printdos report;
    GetParam().fill(report);
    report.rs = heldPacked(report.rs);
    EXPECT_TRUE(matchesGoldenBytes(render(report, GetParam().pglen), QString::fromLatin1(GetParam().name) + QStringLiteral(".txt")));
}

TEST_F(FixedWidthReportTest, CellsPrintTheSameFromRowsHeldPackedAsFromValues)
{
    const QString bold = app().printerCodes.prnBoldOn;
    const QList<QVariantList> rows{
        {"Asha", "fits", 2, 10.5, 7LL},
        {"A name longer than its column", "   ", 3, 4, QVariant()},        // wrapped; blanks only; an int in a double column
        {QVariant(QMetaType(QMetaType::QString)), "\t", QVariant(), std::nan(""), 1LL << 40},   // Nulls, a tab, not a number
        {QString::fromUtf8("\u0141ukasz"), "x\r\ny", -1, -0.0, -5LL},   // past Latin-1, a line break
        {QString::fromUtf8("Zo\u00eb Rao"), bold + "b", 2.6, 1e300, 2.5},   // Latin-1, a printer code, fractions in whole columns
        {"ten chars!", QString::fromUtf8("\u00a0"), 2, 10.5, 7LL},   // exactly the width, a no-break space alone
        {"Wide qty", "n", 5LL, 1.0, 1LL},          // a whole number in 64 bits in a 32-bit column, as read back
        {"Huge qty", "n", 1LL << 40, 1.0, 1LL},    // and one past 32 bits
    };
    const auto fill = [&](printdos& r) {
        r.rs = memoryRecordset({{"name"}, {"note"}, {"qty", ColType::Integer}, {"amt", ColType::Double}, {"big", ColType::BigInt}},
                               rows);
        Options wide;
        wide.extendbeyondlimit = 20;
        addReportColumn(r.COLL, QStringLiteral("No."), QStringLiteral("(SNO)"), 3);
        addReportColumn(r.COLL, QStringLiteral("Name"), QStringLiteral("name"), 10);
        addReportColumn(r.COLL, QStringLiteral("Note"), QStringLiteral("note"), 6, wide);
        addReportColumn(r.COLL, QStringLiteral("Qty"), QStringLiteral("qty"), 5);
        Options blank;
        blank.blanknull = true;
        addReportColumn(r.COLL, QStringLiteral("Amount"), QStringLiteral("amt"), 12, blank);
        addReportColumn(r.COLL, QStringLiteral("Big"), QStringLiteral("big"), 16, grouping(QString(), true));
        r.labelcoll = labelTotalsFor(r.COLL);
        r.WRAPREPORT = true;
        r.showgt = true;
    };
    printdos values;
    fill(values);
    const QByteArray expected = render(values, 72);
    printdos packed;
    fill(packed);
    packed.rs = heldPacked(packed.rs);
    const QByteArray actual = render(packed, 72);
    EXPECT_EQ(QString::fromLatin1(actual), QString::fromLatin1(expected));
    EXPECT_TRUE(expected.contains("Asha")) << "the rows were printed";
}

// However many rows a ward has, a page that repeats the ward's heading at its top shows rows of the
// ward under it: totals and footers that run onto a page of their own go there without it.
TEST_F(FixedWidthReportTest, NoPageRepeatsAGroupHeadingOverNoRows)
{
    int pagesOfTotalsAlone = 0;
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        printdos report;
        QList<QVariantList> rows;
        for (int i = 1; i <= n; ++i)
            rows.append({"WARDA", QStringLiteral("Bed %1").arg(i), 10.0});
        report.rs = memoryRecordset({{"ward"}, {"pname"}, {"amt", ColType::Double}}, rows);
        addReportColumn(report.COLL, QStringLiteral("Patient"), QStringLiteral("pname"), 10);
        addReportColumn(report.COLL, QStringLiteral("Amount"), QStringLiteral("amt"), 10,
                        grouping(QStringLiteral("ward"), true));
        report.labelcoll = labelTotalsFor(report.COLL);
        report.repohd = QStringLiteral("Ward collection");
        report.showgt = true;
        report.repfoot1 = QStringLiteral("Checked by");
        const QStringList pages = QString::fromLatin1(render(report, 20)).split(QChar(12));
        for (qsizetype p = 1; p < pages.size(); ++p) {
            if (pages[p].contains(QStringLiteral("WARDA"))) {
                EXPECT_TRUE(pages[p].contains(QStringLiteral("Bed "))) << pages[p].toStdString();
            }
            pagesOfTotalsAlone +=
                !pages[p].contains(QStringLiteral("Bed ")) && pages[p].contains(QStringLiteral("Total"));
        }
    }
    EXPECT_GT(pagesOfTotalsAlone, 0) << "some count of rows sends the totals onto a page of their own";
}

TEST_F(FixedWidthReportTest, ARowWhoseFirstLineIsBlankPrintsItsLaterLinesOnly)
{
    for (const bool packed : {false, true}) {
        printdos report;
        report.rs = textRecordset({QStringLiteral("Asha Rao"), QStringLiteral("\r\nsecond line")});
        if (packed)
            report.rs = heldPacked(report.rs);
        Options wide;
        wide.extendbeyondlimit = 20;
        addReportColumn(report.COLL, QStringLiteral("Name"), QStringLiteral("name"), 10, wide);
        report.labelcoll = labelTotalsFor(report.COLL);
        report.WRAPREPORT = true;
        const QString out = QString::fromLatin1(render(report, 72));
        EXPECT_EQ(out.count(QStringLiteral("Asha Rao")), 1) << "the row before is not printed again; packed " << packed;
        EXPECT_TRUE(out.contains(QStringLiteral("second line")));
    }
}

TEST_F(FixedWidthReportTest, ThePageIndexListsEveryGroupAndItsTableIsDropped)
{
    printdos report;
    grouped(report);
    for (auto& c : report.COLL)
        c.value->newpage = false;
    const QString out = QString::fromLatin1(render(report, 72));
    EXPECT_TRUE(out.contains(padLeft(QStringLiteral("Cardiology"), 60) + QStringLiteral("      1")));
    EXPECT_TRUE(out.contains(padLeft(QStringLiteral("Women`s"), 60) + QStringLiteral("      1")))
        << "a later group on the same page is indexed too";
    EXPECT_FALSE(dbConnection().tableExists(report.ntmptable));
}

TEST_F(FixedWidthReportTest, APageLengthPastOneHundredAndTwentySevenLinesIsSentAsItsByte)
{
    printdos report;
    wrapped(report);
    report.setpagelen(140);
    const QByteArray out = render(report, 72);
    EXPECT_TRUE(out.contains(QByteArray("\x1b" "C" "\x8c")));
    EXPECT_FALSE(out.contains(QByteArray("\x1b" "C?")));
}

TEST_F(FixedWidthReportTest, OnlyAWorkTableOfThisConnectionIsDropped)
{
    Connection& c = dbConnection();
    ensureTable(TableDef::make(QStringLiteral("xtrun1"), {QStringLiteral("code,code varchar(10) null")}, {}, true), &c);
    for (const QString& name : {QStringLiteral("xtrun1"), QStringLiteral("systun")}) {
        printdos report;
        wrapped(report);
        report.DELTABNAME = name;
        render(report, 72);
    }
    EXPECT_FALSE(c.tableExists(QStringLiteral("xtrun1")));
    EXPECT_TRUE(c.tableExists(QStringLiteral("systun")));
}

TEST_F(FixedWidthReportTest, TheClosingLineCarriesTheReportIdAndTheRunDateUnlessHidden)
{
    setting(QStringLiteral("syreprundat"), QStringLiteral("Y"));
    for (const bool hide : {false, true}) {
        printdos report;
        wrapped(report);
        report.reportID = QStringLiteral("OPD-7");
        report.hideRunDate = hide;
        const QStringList lines = QString::fromLatin1(render(report, 72)).split(QStringLiteral("\r\n"));
        const QString closing = lines.at(lines.size() - 2);
        if (hide)
            EXPECT_EQ(closing, QStringLiteral("Report ID OPD-7    "));
        else
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^Report ID OPD-7    Run Date : \\d\\d/[A-Z][a-z]{2}/\\d{4} \\d{1,2}:\\d\\d$"))
                            .match(closing)
                            .hasMatch())
                << closing.toStdString();
    }
}

TEST_F(FixedWidthReportTest, AddReportColumnKeysColumnsAndRoundsWidths)
{
    reportColumnList list;
    struct Case {
        QVariant width;
        bool keep;
        std::optional<int> expectedLength;   // none: no column added
    };
    const QList<Case> cases{{0, false, {}},  {QString(), false, {}}, {QStringLiteral("abc"), false, {}},
                            {0, true, 0},    {-3, false, -3},        {7.5, false, 8},
                            {6.5, false, 6}, {QStringLiteral("12"), false, 12}};
    for (const Case& c : cases) {
        const qsizetype before = list.count();
        Options keep;
        keep.keepZeroWidth = c.keep;
        addReportColumn(list, QStringLiteral("Cap"), QStringLiteral("f"), c.width, keep);
        if (!c.expectedLength) {
            EXPECT_EQ(list.count(), before) << c.width.toString().toStdString();
            continue;
        }
        ASSERT_EQ(list.count(), before + 1);
        const prnclass& col = *list.item(QString::number(before));
        EXPECT_EQ(col.Length, *c.expectedLength);
        EXPECT_EQ(col.extendbeyondlimit, *c.expectedLength) << "a wrap width of 0 is the width";
        EXPECT_EQ(col.subtotal, QStringLiteral("N"));
        EXPECT_EQ(col.mastfldname, QStringLiteral("code"));
    }
    try {
        addReportColumn(list, QStringLiteral("Cap"), QStringLiteral("f"), 40000);
        FAIL() << "a width beyond the integer range was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    for (const QString& name : {QStringLiteral("(SNO)"), QStringLiteral(" (sno) ")})
        EXPECT_TRUE(isSnoColumn(name));
    EXPECT_FALSE(isSnoColumn(QStringLiteral("SNO")));
}

class ReportRunTest : public FixedWidthReportTest {
protected:
    reportColumnList columns_;
    Recordset rs_;
    ReportRunOptions options_;
    void SetUp() override
    {
        FixedWidthReportTest::SetUp();
        rs_ = memoryRecordset({{"pname"}, {"amt", ColType::Double}}, {{"Arun", 10.0}, {"Lata", 20.0}});
        addReportColumn(columns_, QStringLiteral("Hidden"), QStringLiteral("pname"), -1);
        addReportColumn(columns_, QStringLiteral("Patient"), QStringLiteral("pname"), 10);
        addReportColumn(columns_, QStringLiteral("Amount"), QStringLiteral("amt"), 8, grouping(QString(), true));
        options_.headings[0] = QStringLiteral("Patients");
        options_.headings[1] = QStringLiteral("   ");
        options_.showgt = true;
    }
};

TEST_F(ReportRunTest, KindOnePrintsThePositiveWidthColumnsWhereTheDialogSays)
{
    registerTextPrintForms();
    modal().expectForm(QStringLiteral("fileName"), [this](QWidget* form) {
        static_cast<fileName*>(form)->cmdSave->click();
    });
    ui().expectSaveFile(outFile()).expectMessage(QStringLiteral("The report was saved in "));
    options_.sumOnly = true;
    runReport(reportKind::TextPrint, columns_, rs_, options_);
    EXPECT_TRUE(columns_.item(QStringLiteral("0"))->sumonly) << "the switch stays on the caller's columns";
    QFile f(outFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("Hidden")));
    EXPECT_FALSE(text.contains(QStringLiteral("Arun"))) << "sum-only prints no detail line";
    EXPECT_TRUE(text.contains(QStringLiteral("G.Total:(   2)")));
}

TEST_F(ReportRunTest, KindThreeShowsThePreviewOfTheReport)
{
    registerTextPrintForms();
    modal().expectForm(QStringLiteral("frmDosEDit"), [](QWidget* form) {
        auto* preview = static_cast<frmDosEDit*>(form);
        EXPECT_TRUE(preview->Text1->toPlainText().contains(QStringLiteral(" Arun          10.00")));
        preview->Command1->click();
    });
    runReport(reportKind::TextPreview, columns_, rs_, options_);
}

// Stands in for the report viewer, which is not built yet: records what it was opened with.
class ViewerStandIn : public FormOpener {
public:
    explicit ViewerStandIn(QVariantMap& given) : given_(given) {}
    bool isBuilt(const QString& formName) const override { return formName == u"testform"; }
    QVariantMap open(const QString&, const QVariantMap& members, bool modal) override
    {
        EXPECT_FALSE(modal);
        given_ = members;
        return {};
    }

private:
    QVariantMap& given_;
};

TEST_F(ReportRunTest, TheViewerGetsTheReportAndTheFirstOfTwoGroupFields)
{
    QVariantMap given;
    installFormOpener(std::make_unique<ViewerStandIn>(given));
    columns_.item(QStringLiteral("2"))->grpfl = QStringLiteral("dept`ward");
    options_.dropTable = QStringLiteral("xtview");
    runReport(reportKind::ViewerPrintAll, columns_, rs_, options_);
    EXPECT_EQ(columns_.item(QStringLiteral("2"))->grpfl, QStringLiteral("dept")) << "cut on the caller's column";
    EXPECT_TRUE(given.value(QStringLiteral("PrintAllPages")).toBool());
    EXPECT_EQ(given.value(QStringLiteral("repohd")).toString(), QStringLiteral("Patients"));
    EXPECT_FALSE(given.contains(QStringLiteral("REPOHD2"))) << "a blank heading line is not handed over";
    EXPECT_EQ(given.value(QStringLiteral("DELTABNAME")).toString(), QStringLiteral("xtview"));
    const auto columns = given.value(QStringLiteral("COLL")).value<std::shared_ptr<reportColumnList>>();
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->count(), 2) << "the zero-width column is left out";
    const auto totals = given.value(QStringLiteral("labelcoll")).value<std::shared_ptr<labelTotalList>>();
    ASSERT_TRUE(totals);
    EXPECT_TRUE(totals->contains(QStringLiteral("amt")));
}

TEST_F(ReportRunTest, EmptyRowsUnbuiltFormsAndUnknownKinds)
{
    // The viewer and the grid are missing here, also after a test in this process registered them.
    unregisterForm(QStringLiteral("testform"));
    unregisterForm(QStringLiteral("frmZevReportingGrid"));
    Recordset empty = memoryRecordset({{"pname"}, {"amt", ColType::Double}}, {});
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    runReport(reportKind::TextPreview, columns_, empty, options_);
    ui().expectMessage(QStringLiteral("(testform) is not available"));
    runReport(reportKind::Viewer, columns_, rs_, options_);
    ui().expectMessage(QStringLiteral("(frmZevReportingGrid) is not available"));
    runReport(reportKind::Grid, columns_, rs_, options_);
    runReport(5, columns_, rs_, options_);
}

}  // namespace
}  // namespace vitalora::test
