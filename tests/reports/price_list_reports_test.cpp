// The price lists and the columns of the nine price-list and consultant methods: the columns-only
// mode of all nine (no statement run); the general price list (code and department boxes, text
// order of codes, order options, no match); the room category wise price list (generated room-type
// columns mapped to the codes, codes that strip alike kept apart, a rate of an unknown room type
// passed over, speciality headings, golden text-writer bytes after a room type was added, two
// workstations at once); the package break-up list.

#include "standard_report_runs.h"
#include "support/hospital_rows.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/scripted_ui.h"
#include "support/test_database.h"

#include "data/error_log.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/text_print_forms.h"
#include "reports/consultant_reports.h"
#include "reports/consultant_standard_reports.h"
#include "reports/price_list_reports.h"
#include "reports/report_launchers.h"
#include "reports/report_parameters_form.h"
#include "ui/code_validation.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <QTextStream>

namespace vitalora::test {
namespace price_list_reports_test {

// Each test writes a small tariff into the test database through priceSql, describes a run as a
// ReportRequest, and compares the rows, columns or printed text it gets with literal expectations.
// The order of setting up matters: room types must be stored before roomTypeColumnMap is read or a
// room wise report is built, since the rate columns are generated from them, and departments or
// packages travel in the request's collection. Two tests leave this path: one drives the
// parameters form with clicks and keys, the other starts child processes that build the same
// report at the same time.
void priceSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// A request of the method with inputs and the codes chosen in its picker.
ReportRequest priceRequest(const char* proc, QVariantMap inputs = {}, QStringList chosen = {})
{
    ReportRequest r;
    r.proc = latin(proc);
    r.inputs = std::move(inputs);
    // With no codes the key is left out altogether, which is how a run without a choice is
    // expressed: PrintRoomWiseList and PrintshowPackList then show their "Please select" message
    // and give no rows.
    if (!chosen.isEmpty())
        r.collections.insert(QStringLiteral("colldpt"), chosen);
    return r;
}

// The hospital's tariff: two departments, a department-less service, specialities, room types
// whose codes strip alike, and rates by room type.
void tariff()
{
    // GONE, the department of service O'1 below, is left out of this master on purpose of the
    // tests: the general price list must drop that service, while the room wise list must head it
    // with the bare code.
    priceSql("insert into DMAST (code, name, Main) values ('LAB', 'Pathology', 'N'), ('XRAY', 'Radiology', 'N')");
    priceSql("insert into SPLMAST (code, Name) values ('HAEM', 'Haematology')");
    // Service codes are text, so they sort 10, 100, 9, and the range and order cases depend on
    // that. ESR's speciality BIO has no row in SPLMAST, so its heading must fall back to the code.
    // The doubled quote stores the code O'1.
    priceSql("insert into SERVICE (code, name, rate, grp, SPL) values "
             "('9', 'Urine routine', 80, 'LAB', ''), ('10', 'Blood count', 150, 'LAB', 'HAEM'), "
             "('100', 'ESR', 0, 'LAB', 'BIO'), ('X1', 'Chest X-ray', 400, 'XRAY', ''), "
             "('O''1', 'Old test', 50, 'GONE', '')");
    // A-C and AC differ by the dash alone, so a lookup that drops punctuation would mix them up.
    // The orderno values fix the order of the generated columns: A001 for GEN, A002 for A-C, A003
    // for AC.
    priceSql("insert into RTYPE (code, name, orderno) values ('GEN', 'General', 1), ('A-C', 'AC dash', 2), "
             "('AC', 'AC plain', 3)");
    // Insertion order counts here. For service 10 the rate of 'ac' comes before that of 'AC', and
    // both mean room type AC, so 210 fills the column and 999 is passed over. VIP is no room type.
    // 'A-C ' with its trailing blank must still reach A-C, and the null rate of X1 must read as 0.
    priceSql("insert into SRTWISE (ICODE, RCODE, RATE) values ('10', 'GEN', 160), ('10', 'A-C', 200), "
             "('10', 'ac', 210), ('10', 'AC', 999), ('10', 'VIP', 500), ('X1', 'GEN', null), ('X1', 'A-C ', 450)");
}

// Fixture that registers the price-list and consultant methods by name for the length of one test.
class PriceListReportsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        // The table of methods is shared by the whole process. Emptying it first means that a
        // method found by name in a test was registered by the two calls below and not left over
        // from another fixture.
        reportMethods().clear();
        registerPriceListReports();
        registerConsultantStandardReports();
    }
    void TearDown() override
    {
        reportMethods().clear();
        StandardReportRunTest::TearDown();
    }
};

// The columns of the nine methods, as the width editor gets them. Asking for them runs no statement.
TEST_F(PriceListReportsTest, ColumnsOnlyModeGivesTheNineMethodsTheirColumnsAndRunsNoStatement)
{
    struct Case {
        const char* proc;
        const char* columns;   // caption:field:width[:fixed][:group][:total][:master], one after the other
    };
    // Each text is what the loop below composes from the columns of one method. PrintRoomWiseList
    // lists just its three fixed columns, Code, Name and Rate, because the rate columns would need
    // the room types to be read.
    const Case cases[] = {
        {"printGeneralPriceList", "S.no:(SNO):4:dname Code:code:10:dname Name:name:45:dname Rate:rate:10:dname"},
        {"PrintRoomWiseList", "Code:Icode:10:Dname Name:Iname:25:Dname Rate:Rate:12:Dname"},
        {"PrintshowPackList", "Code:packscode:10:packdesc Description:packserv:40:packdesc Amt:packsamt:10:packdesc:total"},
        {"printDoctorAdm", "SNo.:(SNO):4:CONS DATE:bdate:11:fixed:CONS Regn_No.:patno:10:CONS "
                           "Patient_Name:pname:15:CONS Doctor_Name:cname:10:CONS Amount:AMT:12:fixed:CONS:total "
                           "Service:Descr:10:CONS Dept.:GRP:15:CONS"},
        {"PrintDoctorsList", "Code:code:10 Name:Name:15 Address:addr1:15 Address:addr2:15 City:City:15 State:State:15 "
                             "Phone1:phone1:15 Phone2:phone2:15 Mobile:Cell:15 Speciality:spl:15:splmast"},
        {"printConsultantVisitSummary", "Sno:(Sno):3:fixed Cons.Code:Code:8 Name:Name:50 Old.OPD:oldOPD:7:total "
                                        "New.OPD:newOPD:7:total Tot.OPD:totalOPD:7:total OPD_Amount:OPDAmt:12:total "
                                        "IPD:IPD:6:total IPD_Amt:IPDamt:12:total Tot_Visit:TotVisit:7:total "
                                        "Totamt:TotAmt:12:total"},
        {"PrintConsWiseShareReport", "Bill_No:billno:10:cons Regn_No:patno:10:cons Patient_Name:Pcode:20:cons:Patient "
                                     "Discharge:tdate:15:cons Share:Camt:12:cons:total Description:descr:35:cons"},
        {"printConsWiseReport", "REGN_NO.:Patno:10 Consultant:con:25 Admission_Date:adm:11:fixed "
                                "No._Of_Patient:nop:15:total Misc.:miscr:5:fixed:total"},
        {"PrintConsShareAnalysis", "Code:ccode:8:fixed Name:cname:20:fixed OPD_Cnt:opdtotcase:3:fixed:total "
                                   "OPD_amount:opdtotamt:10:fixed:total IP_Rfd.:IPNORFCASE:3:fixed:total "
                                   "IP_Rfd.Bill:IPRFCASEBAMT:10:fixed:total IP_Rfd_share:IPRFCASEWAMT:10:fixed:total "
                                   "IP_Rfd_Unit_Cons:IPRFCASEUAMT:10:fixed:total IPOTH_Count:IPOTHCASE:4:fixed:total "
                                   "IPOTHCASE_AMT:IPOTHCASEAMT:10:fixed:total"},
    };
    // A room type is on file so that the check means something: if columns-only mode did read
    // RTYPE, a column for GEN would follow Rate in the text of PrintRoomWiseList.
    priceSql("insert into RTYPE (code, name, orderno) values ('GEN', 'General', 1)");
    // Taken after the insert above, so that this insert stands in both lists and a difference can
    // come only from the nine calls.
    const QStringList before = recentQueryTexts();
    for (const Case& c : cases) {
        // The call hands its columns back in r.columns, so each method gets a request of its own.
        ReportRequest r;
        r.columnsOnly = true;
        ASSERT_TRUE(reportMethods().has(latin(c.proc))) << c.proc;
        reportMethods().call(latin(c.proc), r);
        QStringList got;
        for (const auto& entry : r.columns) {
            const prnclass& col = *entry.value;
            // Blanks inside a caption become underscores because the columns are joined by blanks;
            // without this a caption of two words would read like two columns. Outer blanks are
            // trimmed first, so they leave no underscore at either end.
            QString text = QString(col.CAPTION).trimmed().replace(u' ', u'_') + u':' + col.varname + u':' +
                           QString::number(col.Length);
            // Only a departure from the usual case is written: an adjustable column gets no mark,
            // one with a set width gets ":fixed".
            if (!col.IsAdustable)
                text += QStringLiteral(":fixed");
            if (!col.grpfl.isEmpty())
                text += u':' + col.grpfl;
            // A column counts as totalled when both its grand total and its subtotal flags are Y.
            // One with a single flag set would show here without the mark and fail the comparison.
            if (col.gtotal == u"Y" && col.subtotal == u"Y")
                text += QStringLiteral(":total");
            if (!col.masttabname.isEmpty())
                text += u':' + col.masttabname;
            got.append(text);
        }
        EXPECT_EQ(got.join(u' '), latin(c.columns)) << c.proc;
    }
    EXPECT_EQ(recentQueryTexts(), before) << "columns-only mode reads nothing, not even the room types";
    EXPECT_TRUE(ui().waitTexts().isEmpty()) << "and shows no wait window";
}

// The inputs are keyed by the names of the form's controls, and a missing key stands for a control
// left alone. The two code boxes bound the service code as text, both ends included: with 100 as
// the last code, 10 and 100 are listed and 9 is not, since "9" sorts after "100".
TEST_F(PriceListReportsTest, TheGeneralPriceListTakesTheBoxesAsTypedAndCodesInTextOrder)
{
    tariff();
    struct Case {
        const char* what;
        QVariantMap inputs;
        QStringList rows;   // dname|code|name|rate
    };
    // In the last case the upper bound is "10" and a blank. "10" sorts before it and is listed,
    // while "100" sorts after it, a zero being higher than a blank, so a single row is left. A box
    // holding blanks alone sets no bound at all.
    const Case cases[] = {
        {"all boxes blank: every service with a department, departments by code, codes as text",
         {},
         {"Pathology|10|Blood count|150", "Pathology|100|ESR|0", "Pathology|9|Urine routine|80",
          "Radiology|X1|Chest X-ray|400"}},
        {"the first code only: that code and every higher one",
         {{"txtGPLServiceSt", "100"}},
         {"Pathology|100|ESR|0", "Pathology|9|Urine routine|80", "Radiology|X1|Chest X-ray|400"}},
        {"the last code only: up to and including it ('10' before '9')",
         {{"txtGPLServiceEnd", "100"}},
         {"Pathology|10|Blood count|150", "Pathology|100|ESR|0"}},
        {"a department; blanks alone add nothing",
         {{"txtGPLDept", "XRAY"}, {"txtGPLServiceSt", "   "}},
         {"Radiology|X1|Chest X-ray|400"}},
        {"by name within each department",
         {{"optGPLCode", false}, {"optGPLName", true}},
         {"Pathology|10|Blood count|150", "Pathology|100|ESR|0", "Pathology|9|Urine routine|80",
          "Radiology|X1|Chest X-ray|400"}},
        {"a code typed with a trailing blank is compared with it",
         {{"txtGPLServiceEnd", "10 "}},
         {"Pathology|10|Blood count|150"}},
    };
    for (const Case& c : cases) {
        const ReportRequest r = priceRequest("printGeneralPriceList", c.inputs);
        EXPECT_EQ(reportRowTexts(generalPriceListReport(), r, {"dname", "code", "name", "rate"}), c.rows) << c.what;
    }
    // The service of a missing department is never listed, and an apostrophe is only a character.
    ui().expectMessage(QStringLiteral("No record found"));
    // From and To narrow the range to Old test alone. Its department GONE has no row in DMAST, so
    // nothing is left to list: the report shows its message and reportRowTexts gives the one text
    // "(none)".
    EXPECT_EQ(reportRowTexts(generalPriceListReport(), priceRequest("printGeneralPriceList", {{"txtGPLServiceSt", "O'1"},
                                                                                             {"txtGPLServiceEnd", "O'1"}}),
                             {"code"}),
              QStringList{"(none)"});
    ui().verifyDone();
}

TEST_F(PriceListReportsTest, RoomRatesGoToTheColumnOfTheirRoomTypeAndCodesThatStripAlikeKeepTheirOwn)
{
    tariff();
    const ReportRequest r = priceRequest("PrintRoomWiseList", {}, {"LAB", "XRAY", "GONE"});
    // Each entry pairs a generated column name with a room-type code, parted by a backquote. The
    // names are numbered in orderno order and not made from the code, which is what keeps A-C and
    // AC in separate columns.
    EXPECT_EQ(roomTypeColumnMap(), (QStringList{"A001`GEN", "A002`A-C", "A003`AC"}));
    // A dash marks a cell without a value: ESR has no rates at all, so its three columns stay
    // empty, while X1's rate for GEN was entered as null and shows 0. The rows come by heading,
    // then by code as text.
    EXPECT_EQ(reportRowTexts(roomWisePriceListReport(), r, {"dname", "icode", "iname", "rate", "A001", "A002", "A003"}),
              (QStringList{"GONE|O'1|Old test|50|-|-|-",
                           "Pathology|10|Blood count|150|160|200|210",
                           "Pathology|100|ESR|0|-|-|-",
                           "Pathology|9|Urine routine|80|-|-|-",
                           "Radiology|X1|Chest X-ray|400|0|450|-"}))
        << "A-C and AC apart; 'ac' is AC's (the later 999 passed over); VIP has no column and ends nothing; "
           "a null rate is 0; a department missing from the master heads with its code";

    // Built once more as a definition, because reportRowTexts gives only row texts. The generated
    // columns follow the three fixed ones, with the room-type code as caption and the generated
    // name as field.
    std::optional<ReportDefinition> report = buildReport(roomWisePriceListReport(), r);
    ASSERT_TRUE(report);
    QStringList captions;
    for (const auto& entry : report->columns)
        captions.append(entry.value->CAPTION + u':' + entry.value->varname);
    EXPECT_EQ(captions, (QStringList{"Code:Icode", "Name:Iname", "Rate:Rate", "GEN:A001", "A-C:A002", "AC:A003"}));
    EXPECT_EQ(report->options.headings[0], u"Room Typw wise Rates");
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral("Checking for service Blood count")));

    // A copy, so that r keeps the request without speciality headings.
    ReportRequest bySpeciality = r;
    bySpeciality.inputs.insert(QStringLiteral("chksplwise"), true);
    // The speciality becomes part of the heading the rows are sorted by, so the order within
    // Pathology changes: code 9 has no speciality and comes first, then 100 under BIO, then 10
    // under Haematology.
    EXPECT_EQ(reportRowTexts(roomWisePriceListReport(), bySpeciality, {"dname", "icode"}),
              (QStringList{"GONE|O'1", "Pathology|9", "Pathology (BIO)|100", "Pathology (Haematology)|10",
                           "Radiology|X1"}))
        << "a speciality missing from its master shows its code";

    ui().expectMessage(QStringLiteral("Please select departments "));
    EXPECT_EQ(reportRowTexts(roomWisePriceListReport(), priceRequest("PrintRoomWiseList"), {"icode"}),
              QStringList{"(none)"});
    ui().verifyDone();
}

// The list printed once, then again after a room type was added: the new type has its column.
TEST_F(PriceListReportsTest, ARoomTypeAddedSinceTheLastRunPrintsInItsOwnColumn)
{
    tariff();
    ReportRequest r = priceRequest("PrintRoomWiseList", {}, {"LAB", "XRAY"});
    // The first run is needed for its after-effects: it fills the work table with the rate columns
    // of three room types. The second run must then lay out the table for four and not reuse what
    // the first one left.
    const QByteArray before = printed(r);
    EXPECT_FALSE(before.contains("DLX"));
    // The new code holds a dot and a blank and its rate has a fraction, so the golden file also
    // fixes how such a code and such an amount are printed.
    priceSql("insert into RTYPE (code, name, orderno) values ('D.L X', 'Deluxe', 4)");
    priceSql("insert into SRTWISE (ICODE, RCODE, RATE) values ('X1', 'D.L X', 700.5)");
    const QByteArray after = printed(r);
    EXPECT_TRUE(matchesGoldenBytes(after, QStringLiteral("room_wise_price_list_new_room_type.txt")));
}

TEST_F(PriceListReportsTest, PackagesListTheirLinesUnderTheirHeadingWithTheirOwnTotals)
{
    priceSql("insert into DMAST (code, name, Main) values ('LAB', 'Pathology', 'N')");
    priceSql("insert into SERVICE (code, name, rate, grp) values ('S1', 'Blood count', 150, 'LAB')");
    // The blanks around "Normal delivery" must be trimmed before the name goes between the
    // brackets of the heading. P03 gets no lines below, so it must not appear even when chosen.
    priceSql("insert into PACKMAST (code, name, rate) values ('P01', ' Normal delivery ', 15000), "
             "('P02', 'Cataract', 8000.5), ('P03', 'Empty', 100)");
    // The small 'd' must work like 'D', with the code looked up among the departments, while 'S'
    // looks it up among the services. NOSUCH is in neither master and is described by its code.
    // Null amounts count as 0.
    priceSql("insert into PACKTR (packcode, typ, dcode, amount) values ('P01', 'd', 'LAB', 2000), "
             "('P01', 'S', 'S1', 150), ('P01', 'S', 'NOSUCH', null), ('P02', 'D', 'LAB', null)");
    // The choice is out of order and names P01 twice. The rows must still come P01 before P02,
    // with no line repeated.
    ReportRequest r = priceRequest("PrintshowPackList", {}, {"P02", "P01", "P01", "P03"});
    EXPECT_EQ(reportRowTexts(packageListReport(), r, {"packdesc", "packscode", "packserv", "packsamt", "packamt"}),
              (QStringList{"P01(Normal delivery)|LAB|Pathology|2000|15000", "P01(Normal delivery)|S1|Blood count|150|15000",
                           "P01(Normal delivery)|NOSUCH|NOSUCH|0|15000", "P02(Cataract)|LAB|Pathology|0|8000.5"}))
        << "a package chosen twice once; one without lines not at all";
    // With this box ticked the package's own price is added to the heading, so P01 reads
    // "P01(Normal delivery)(15000)". The request still holds the same choice of packages.
    r.inputs.insert(QStringLiteral("chkShowPackList"), true);
    std::optional<ReportDefinition> report = buildReport(packageListReport(), r);
    ASSERT_TRUE(report);
    EXPECT_EQ(fieldText(report->rows, "packdesc"), u"P01(Normal delivery)(15000)");
    EXPECT_FALSE(report->options.showgt) << "each package has its total, the report none";
    EXPECT_TRUE(report->options.headings[0].isEmpty());

    ui().expectMessage(QStringLiteral("Please Select the Packages to Print "));
    EXPECT_EQ(reportRowTexts(packageListReport(), priceRequest("PrintshowPackList"), {"packdesc"}),
              QStringList{"(none)"});
    ui().verifyDone();
}

// The clerk opens the list from its menu launcher, chooses the departments in the picker, ticks the
// sub-headings with the space bar and previews the report.
TEST_F(PriceListReportsTest, TheClerkChoosesDepartmentsTicksSubHeadingsAndPreviews)
{
    tariff();
    const ReportLauncher* launcher = findReportLauncher(QStringLiteral("launchRoomCategoryWisePriceList"));
    ASSERT_NE(launcher, nullptr);
    reppara form;
    // The form is a local variable, so closing it must not make Qt delete it; its memory belongs
    // to this function.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    // The launcher carries only data: a heading, the name of the method to call and a function
    // that makes the settings. The form receives all three before load(), after which its inputs
    // can be found by their names.
    form.heading = launcher->heading;
    form.proc = launcher->proc;
    form.xrepsettings = std::make_shared<repSettings>(launcher->settings());
    form.load();
    form.show();

    registerTextPrintForms();
    QString preview;
    // Queues the answer to the preview. This has to happen before Print is pressed, because the
    // modal preview holds up the click until it is closed, and the text is copied before Command1
    // is pressed, while the form is still open.
    const auto expectPreview = [this, &preview] {
        modal().expectForm(QStringLiteral("frmDosEDit"), [&preview](QWidget* w) {
            auto* shown = static_cast<frmDosEDit*>(w);
            preview = shown->Text1->toPlainText();
            shown->Command1->click();
        });
    };
    form.PrintFrame1->setOutputKind(reportKind::TextPreview);
    // The first press comes before any department is chosen. No preview is queued for it, since
    // the report must stop at the message.
    ui().expectMessage(QStringLiteral("Please select departments "));
    QTest::mouseClick(form.PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();

    // Stands in for the picker dialog: whoever opens it gets LAB back in the request's collection,
    // as if the clerk had ticked that one line.
    installMultiSelectPicker([](MultiSelectRequest& request) { request.retcoll->add(QStringLiteral("LAB"), QStringLiteral("LAB")); });
    QTest::mouseClick(form.input<QPushButton>(QStringLiteral("cmddepartmet")), Qt::LeftButton);
    auto* subHeadings = form.input<QCheckBox>(QStringLiteral("chksplwise"));
    ASSERT_NE(subHeadings, nullptr);
    // The key press must go to the check box that has the focus, as it would for a clerk working
    // without the mouse.
    subHeadings->setFocus();
    QTest::keyClick(subHeadings, Qt::Key_Space);
    EXPECT_TRUE(subHeadings->isChecked());
    expectPreview();
    QTest::mouseClick(form.PrintFrame1->cmdPrint, Qt::LeftButton);
    modal().verifyDone();
    EXPECT_TRUE(preview.contains(QStringLiteral("Pathology (Haematology)"))) << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("A-C"))) << "the room types' columns";
    EXPECT_FALSE(preview.contains(QStringLiteral("Chest X-ray"))) << "another department";
    // The picker is set for the whole process. Left in place, it would hand LAB to the next test
    // that opens one.
    installMultiSelectPicker(nullptr);
}

// Runs in a process of its own, started by name through Child, with the department codes as its
// arguments. It prints one line for each run to its output, which the parent then counts.
VITALORA_CHILD(roomWiseRuns)
{
    // The child has none of the parent's connections or dialogs in memory, so it opens the
    // parent's test database and sets up scripted dialogs before it builds a report.
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    QTextStream out(stdout);
    const ReportRequest r = priceRequest("PrintRoomWiseList", {}, args);
    // Fifteen runs in a row give the two processes many chances to overlap; a single run could be
    // over before the other process has started.
    for (int i = 0; i < 15; ++i) {
        std::optional<ReportDefinition> report = buildReport(roomWisePriceListReport(), r);
        QStringList columns;
        for (const auto& entry : report->columns)
            columns.append(entry.value->CAPTION);
        QStringList rows;
        for (; !report->rows.eof(); report->rows.moveNext()) {
            QStringList cells;
            // A null becomes an empty text, so a service without room rates ends in bare bars, as
            // in "100|ESR|0|||".
            for (const auto& entry : report->columns)
                cells.append(nullToText(report->rows.value(entry.value->varname)).trimmed());
            rows.append(cells.join(u'|'));
        }
        out << columns.join(u',') << " / " << rows.join(u';') << '\n';
    }
    out.flush();
    return 0;
}


// The table filled row by row on the client, as the list filled it before it was one statement.
void fillRoomRatesRowByRow(const QStringList& departments, const QStringList& map, bool specialityHeadings)
{
    // Marks and values grow together, one placeholder for each department, so the codes are bound
    // and never written into the statement.
    QStringList marks;
    QVariantList values;
    for (const QString& code : departments) {
        marks.append(QStringLiteral("?"));
        values.append(code);
    }
    // The left joins keep a service whose department, speciality or rates are not on file. The
    // case expressions tell a missing master row, shown by its code, from a row with a null name,
    // shown as empty. The loop below needs the order: s.code keeps the lines of one service
    // together and zrowid puts its rates in the order they were entered.
    const SqlFragment sql(
        QStringLiteral("select s.code, s.name, s.rate, s.grp, s.SPL, case when d.code is null then s.grp else "
                       "coalesce(d.name, '') end as deptname, case when sp.code is null then s.SPL else "
                       "coalesce(sp.name, '') end as splname, w.RCODE as rtype, w.RATE as rtrate from SERVICE s "
                       "left join DMAST d on d.code = s.grp left join SPLMAST sp on sp.code = s.SPL "
                       "left join SRTWISE w on w.ICODE = s.code where s.grp in (") +
            marks.join(u',') + QStringLiteral(") order by s.code, w.zrowid"),
        values);
    QList<RecordBuffer> rows;
    QString service;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QString code = fieldText(rs, "code");
        // A service comes back once for each of its rates, so a new row is begun only when the
        // code changes. The test for an empty list makes sure that the first line begins a row,
        // whatever its code, before rows.last() is used.
        if (rows.isEmpty() || code != service) {
            service = code;
            QString heading = fieldText(rs, "deptname").trimmed();
            if (specialityHeadings && !fieldText(rs, "SPL").trimmed().isEmpty())
                heading += QStringLiteral(" (") + fieldText(rs, "splname").trimmed() + QStringLiteral(")");
            RecordBuffer row;
            addUpdateField(row, QStringLiteral("ICODE"), code);
            addUpdateField(row, QStringLiteral("INAME"), fieldText(rs, "name"));
            addUpdateField(row, QStringLiteral("RATE"), toNumber(rs.value(QStringLiteral("rate"))));
            addUpdateField(row, QStringLiteral("DCODE"), fieldText(rs, "grp"));
            addUpdateField(row, QStringLiteral("Dname"), heading);
            rows.append(std::move(row));
        }
        // The left join gives a null room type for a service without rates. Its row stays, just
        // without rate columns.
        if (isNull(rs.value(QStringLiteral("rtype"))))
            continue;
        const QString column = getrtypecode(fieldText(rs, "rtype"), map);
        RecordBuffer& row = rows.last();
        // A rate of an unknown room type is passed over, and so is a second rate for a filled
        // column. Service 12 has 1234.565 for GEN and then 1 for 'gen': the first stays.
        if (column == QLatin1String(kMiscRoomTypeColumn) || keyExists(row, column.toUpper()))
            continue;
        // Halves go to the even digit: 100.125 is kept as 100.12, not 100.13.
        addUpdateField(row, column, roundHalfEven(toNumber(rs.value(QStringLiteral("rtrate"))), 2));
    }
    refillRunWorkTable(price_list_reports::roomRateTable(map), rows);
}

// The work table's rows, every cell told apart (cellsOf).
const char* const kRoomRateRows = "select * from TMPSRTRATE order by icode";

// The one-statement fill against the row-by-row one on rates at and near a half paisa, a room type
// whose code strips like an earlier one's, rates of one column entered twice, a null rate, rates of
// an unknown room type, a service without rates and departments and specialities missing from
// their masters, with and without speciality headings.
TEST_F(PriceListReportsTest, TheRoomRateTableIsTheOneTheRowByRowFillWrote)
{
    tariff();
    // ' gen' strips to the same text as GEN, so it adds a fourth column to the map while its
    // spelling leads to a code that is already there.
    priceSql("insert into RTYPE (code, name, orderno) values (' gen', 'General again', 4)");
    priceSql("insert into SERVICE (code, name, rate, grp, SPL) values ('11', 'Lipids', null, 'LAB', ' '), "
             "('12', 'Sugar', 12.5, 'LAB', 'HAEM'), ('13', 'Only VIP', 30, 'XRAY', 'GONE')");
    priceSql("insert into SRTWISE (ICODE, RCODE, RATE) values ('9', 'GEN', 100.125), ('9', 'A-C', 2.675), "
             "('9', 'AC', 0.005), ('100', 'gen', -1.005), ('100', 'A-C', 100.135), ('100', ' ac', null), "
             "('11', 'GEN', 0.0000000001), ('11', 'A-C', 10.0049999999), ('11', 'AC', 10.005000000001), "
             "('12', 'GEN', 1234.565), ('12', 'gen', 1), ('12', 'Ac', -2.5), ('12', 'AC ', 7), "
             "('13', 'VIP', 5), ('X1', 'gen', 77), ('O''1', 'A-C', 0.015)");
    // Read after the fourth room type was added, since the row-by-row fill must use the same
    // columns as the report.
    const QStringList map = roomTypeColumnMap();
    ASSERT_EQ(map.size(), 4);
    for (const QStringList& departments : {QStringList{"LAB", "XRAY", "GONE"}, QStringList{"XRAY"}})
        for (const bool specialities : {false, true}) {
            ReportRequest r = priceRequest("PrintRoomWiseList", {}, departments);
            r.inputs.insert(QStringLiteral("chksplwise"), specialities);
            ASSERT_TRUE(buildReport(roomWisePriceListReport(), r));
            // Both fills write the same work table, so the report's rows are read into memory
            // before the second fill replaces them.
            const QStringList filled = cellsOf(QString::fromLatin1(kRoomRateRows));
            fillRoomRatesRowByRow(departments, map, specialities);
            EXPECT_EQ(filled, cellsOf(QString::fromLatin1(kRoomRateRows)))
                << departments.join(u',').toStdString() << " " << specialities;
            // XRAY alone has the services X1 and 13. All three departments have eight: five of
            // LAB, two of XRAY and O'1 of GONE. The count also keeps two empty tables from passing
            // as equal.
            EXPECT_EQ(filled.size(), departments.size() == 1 ? 2 : 8);
        }
}

// Two workstations print at once, while the room types stay as they are: each run prints every
// room-type column of its own departments' services, never the other's rows.
TEST_F(PriceListReportsTest, TwoWorkstationsPrintingAtOnceEachGetWholeColumns)
{
    tariff();
    // Both processes are started before the first wait; waiting for one before starting the other
    // would run them in turn, and they would never meet.
    Child lab(QStringLiteral("roomWiseRuns"), {QStringLiteral("LAB")});
    Child xray(QStringLiteral("roomWiseRuns"), {QStringLiteral("XRAY")});
    const ChildResult first = lab.wait(120000);
    const ChildResult second = xray.wait(120000);
    ASSERT_EQ(first.exitCode, 0) << first.output.constData();
    ASSERT_EQ(second.exitCode, 0) << second.output.constData();
    // Whole lines are counted, headings and rows together, so a run that lost a rate column or
    // picked up a service of the other department lowers the count below fifteen.
    EXPECT_EQ(first.output.count("Code,Name,Rate,GEN,A-C,AC / 10|Blood count|150|160|200|210;100|ESR|0|||;"
                                 "9|Urine routine|80|||\n"),
              15)
        << first.output.constData();
    EXPECT_EQ(second.output.count("Code,Name,Rate,GEN,A-C,AC / X1|Chest X-ray|400|0|450|\n"), 15)
        << second.output.constData();
}

}  // namespace price_list_reports_test
}  // namespace vitalora::test
