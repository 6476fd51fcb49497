// The standard reports on IPD registers: the frame's family defaults (a column offered for width
// only where it says so) and the widths read from the form's boxes (halves to even, a width past
// 16 bits refused); the nine methods' columns in columns-only mode (no statement run); the
// admission register (cancelled admissions, latest rooms, golden text-writer bytes); the discharge
// register (last rooms, count footer, golden PDF text); the discharge summary register; the revenue
// of the discharged by department; the admission and discharge register; the panel admission
// register; the ICD register and the IPD revenue summary.

#include "../printing/pdf_text.h"
#include "standard_report_runs.h"
#include "support/golden.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "printing/pdf_report_writer.h"
#include "printing/print_frame.h"
#include "printing/text_print_forms.h"
#include "reports/ipd_reports.h"
#include "reports/report_launchers.h"
#include "reports/report_parameters_form.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace vitalora::test {
namespace ipd_reports_test {

// Takes the month before the day and falls back to 10:00:00, so on(3, 5) is 5 March 2026 at ten in
// the morning.
QDateTime on(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// Base of the register tests: masters for consultants, rooms, room types and one panel, and short
// helpers that write a registration step by step. Codes left out of the masters, such as DR9 or
// NOSUCH, are used on purpose by the tests to see what a register prints for them.
class IpdReportsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        // The method list is shared by the whole process, so each test starts from an empty one
        // holding just these registers.
        reportMethods().clear();
        registerIpdRegisterReports();
        run("insert into CONSMAST (code, Name) values ('DR1', 'Dr One'), ('DR2', 'Dr Two')");
        run("insert into RTYPE (code, name, orderno) values ('GEN', 'General ward', 1), ('PVT', 'Private', 2)");
        // R301 names a room type that RTYPE does not have, for the case of a room without a
        // category.
        run("insert into ROOMMAST (code, name, rtype) values ('R101', 'Bed 101', 'GEN'), ('R201', 'Suite 1', 'PVT'), "
            "('R301', 'Annexe', 'NOTYPE')");
        run("insert into PANEL (code, name) values ('CGHS', 'Central Govt')");
    }
    void TearDown() override
    {
        // One test adds a method that captures a local list by reference; clearing here drops it
        // before another test could call it.
        reportMethods().clear();
        StandardReportRunTest::TearDown();
    }

    // Static, so that the static helpers and the captureless lambda in RevenueTest can use it too.
    static void run(const char* sql, QVariantList values = {})
    {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    }
    static QString s(const char* text) { return QString::fromLatin1(text); }
    // Every patient made here is 40, female and under panel CGHS. That panel belongs to the
    // patient and is apart from the one given to registration(), and the registers differ in which
    // of the two they print.
    static void patient(const char* code, const char* name, const char* addr1 = "", const char* addr2 = "")
    {
        run("insert into PATIENT (code, Name, Addr1, addr2, age, Sex, Panel) values (?, ?, ?, ?, 40, 'F', 'CGHS')",
            {s(code), s(name), s(addr1), s(addr2)});
    }
    static void registration(const char* patno, const char* typ, const char* pcode, const QDateTime& admission,
                             const char* panel = "")
    {
        run("insert into BILLS (Patno, typ, Pcode, admission, cons, consinch, Panel, source, username) "
            "values (?, ?, ?, ?, 'DR1', 'DR2', ?, 'WALK IN', 'RAVI')",
            {s(patno), s(typ), s(pcode), admission, s(panel)});
    }
    // Updates a row that registration() must have written first; without it the update changes
    // nothing. Every discharge gets a total of 5000, which the admission and discharge register
    // prints as the bill amount.
    static void discharge(const char* patno, const char* billno, const QDateTime& when, const char* status = "CURED")
    {
        run("update BILLS set discharge = 'Y', disdate = ?, billno = ?, patstatus = ?, totalamt = 5000 where patno = ?",
            {when, s(billno), s(status), s(patno)});
    }
    // The room code goes into both icode and power. A service line without power, such as the
    // nursing line in AdmissionRegisterTest, is not a room.
    static void roomLine(const char* patno, const char* room, const QDateTime& from, int sno)
    {
        run("insert into BILLTR (Patno, sno, icode, power, fromdate, qty, amt) values (?, ?, ?, ?, ?, 1, 1000)",
            {s(patno), sno, s(room), s(room), from});
    }

    static ReportRequest request(const char* proc, QVariantMap inputs = {}, QDate from = QDate(2026, 3, 1),
                                 QDate to = QDate(2026, 3, 31))
    {
        return periodRequest(proc, std::move(inputs), from, to);
    }

    // The rows of a run as "field|field|..." texts (dates as yyyy-MM-dd hh:mm, a null as "-").
    static QStringList rowsOf(const ReportProcedure& procedure, const ReportRequest& r, const QStringList& fields)
    {
        return reportRowTexts(procedure, r, fields);
    }
    // Builds the whole report, statements included, because headings and footers such as the
    // patient count are known only after the run. A refused report gives plain default options.
    static ReportRunOptions optionsOf(const ReportProcedure& procedure, const ReportRequest& r)
    {
        std::optional<ReportDefinition> report = buildReport(procedure, r);
        return report ? report->options : ReportRunOptions{};
    }

};

// The columns of the nine methods, as the width editor gets them. Asking for them runs no statement.
TEST_F(IpdReportsTest, ColumnsOnlyModeGivesEachReportsColumnsAndRunsNoStatement)
{
    // One row per call of a method in columns-only mode. The revenue report stands here twice,
    // because a typed registration number takes away its Regn_No. column: all lines are then of
    // one patient.
    struct Case {
        const char* proc;
        QVariantMap inputs;
        const char* columns;   // caption:field:width[:fixed][:group], one column after the other
    };
    const Case cases[] = {
        {"printAdmissionRegister", {}, "Sno.:sno:4:fixed Regn._No.:patno:10 Name:pnamewithoutaddr:15 "
                                       "Address:address:10 Phone_No:phoneno:6 Name_/_Address:pnamewithaddr:20 "
                                       "Nationality:Nation:6 Age:age:6 Sex:sex:6 Email_Id:mail:6 Consultant:consinch:6 "
                                       "Refer_By:cons:6 Panel_Code:PanelCode:6 Panel_Name:PanelName:6 Policy_No:policy:6 "
                                       "Source:source:6 Case_Type:casetype:6 MLC_No.:mlcno:6 Room_Name:Ward:6 "
                                       "Room_category:rcat:6"},
        {"PRNDISREG", {}, "S.No:(SNO):5 Regn._No.:pno:10 Bill_No.:billno:20 Patient_Name:pname:15 Dt_of_Adm.:admdate:11 "
                          "Dt._of_Dis.:disdate:11 Stay_Duration:disadm:6 Refer_By:cons:15 Consultant:consinch:15 "
                          "Age:age:6 Sex:sex:6 Panel:panel:10 Room_No.:Ward:10 Room_category:rcat:10 Status:patstatus:8"},
        {"PrintDisSummaryRegisterReport", {}, "Discharge:disdate:11:casetype Bill_No.:billno:10:casetype "
                                              "Weight:wtdis:5:casetype Op_Date:opdate:11:casetype "
                                              "Discussion:Discussion:10:casetype Summary:Summary:50:casetype "
                                              "Comments:commbill:10:casetype Status:patstatus:10:casetype"},
        {"PrintDischPatRevenueReport", {}, "Regn_No.:Patno:10:fixed:DeptName Date:bdate:12:fixed:DeptName "
                                           "Service:ServiceName:20:fixed:DeptName Total_Amt.:tAmt:12:fixed:DeptName:total "
                                           "Concession:conc:12:fixed:DeptName:total Net_Amt.:Amt:12:fixed:DeptName:total"},
        {"PrintDischPatRevenueReport", {{"txtregNo", "I1"}}, "Date:bdate:12:fixed:DeptName "
                                                             "Service:ServiceName:20:fixed:DeptName "
                                                             "Total_Amt.:tAmt:12:fixed:DeptName:total "
                                                             "Concession:conc:12:fixed:DeptName:total "
                                                             "Net_Amt.:Amt:12:fixed:DeptName:total"},
        {"printAdDis", {}, "Regn._No.:pno:10:fixed:STATUS Patient_Name:pname:20:STATUS Consultant:cons:15:STATUS "
                           "Admission_Date:admission:11:STATUS Discharge_Date:discharge:11:STATUS "
                           "Bill_Amount:amt:10:STATUS:total"},
        {"printRoomSummary", {}, "Room:ROOM:10:GRP1 Regd_No.:PNO:10:fixed:GRP1 Patient_Name:PNAME:20:GRP1:patient "
                                 "Consultant:CONS:20:GRP1:consmast Dt._of_Adm.:FDATE:11:fixed:GRP1"},
        {"PrintAdmnRegister", {}, "SNo.:(SNO):4 Date:admission:16:fixed Regn._No.:pno:10 Patient_Name:pname:20 "
                                  "Refer_By:cons:15 Consultant:consinch:15 Age:age:6 Sex:sex:6 Panel:panel:8 "
                                  "Room_No.:Ward:10 Room_category:rcat:10 Source:source:10"},
        {"printICDRegister", {}, "SNo.:(sno):4 Regn._No.:patno:10 Patient_Name:NPAT:20 Consultant:CON:10 ICD1_No.:I1:8 "
                                 "ICD1_Name:Iname1:8 ICD2_No.:I2:8 ICD2_Name:Iname2:8 ICD3_No.:I3:8 ICD3_Name:Iname3:8 "
                                 "Admn._Dt.:DOA:11 Disch_Dt.:DOD:11 Bed_Days:BD:8 Panel_Name:panel:12 Status:status:10"},
        {"printIPDRevenuSummary", {}, "S_no:(sno):4 Deptt.:dept:25 Amt:amt:10:total Conc:conc:10:total "
                                      "Net_Amt:namt:10:total"},
    };
    // The log of recent statements is compared as a whole before and after all the cases, so a
    // single statement from any of the methods makes the two lists differ.
    const QStringList before = recentQueryTexts();
    for (const Case& c : cases)
        EXPECT_EQ(columnsOnlySpecs(c.proc, c.inputs), s(c.columns)) << c.proc;
    EXPECT_EQ(recentQueryTexts(), before) << "columns-only mode reads nothing";
    EXPECT_TRUE(ui().waitTexts().isEmpty()) << "and shows no wait window";
}

// The family default: a column that says nothing is offered for width in the registers' family,
// not in the IPD family.
TEST_F(IpdReportsTest, AnUnsetAdjustableFlagFollowsTheReportFamily)
{
    EXPECT_TRUE(familyColumn(kRegisterReportFamily).IsAdustable);
    EXPECT_FALSE(familyColumn(kIpdReportFamily).IsAdustable);
    reportColumnList columns;
    // The first column leaves the flag to the IPD family and the second sets it. The contrast lets
    // the next call show which of them follows a typed width.
    addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("admission"), 16, familyColumn(kIpdReportFamily));
    addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pname"), 20, adjustable(familyColumn(kIpdReportFamily)));
    // Widths are keyed by the field name in capitals. The 0 for ADMISSION would take that column
    // out if it were adjustable; instead it keeps 16, while PNAME goes from 20 to 30.
    ReAdjustWidth(columns, {{QStringLiteral("ADMISSION"), 0}, {QStringLiteral("PNAME"), 30}});
    EXPECT_EQ(columns.item(1)->Length, 16) << "not adjustable: keeps its width whatever the boxes say";
    EXPECT_EQ(columns.item(2)->Length, 30);
}

class DischargeRegisterFormTest : public IpdReportsTest {
protected:
    // Builds the parameter form from the launcher's own heading, method and settings, which must
    // be in place before load(). The checks thus cover the settings the launcher really carries.
    std::unique_ptr<reppara> openDischargeRegister()
    {
        const ReportLauncher* launcher = findReportLauncher(QStringLiteral("launchDischargeRegister"));
        // An EXPECT and not an ASSERT, since GoogleTest's fatal assertions work only in functions
        // that return void.
        EXPECT_NE(launcher, nullptr);
        auto form = std::make_unique<reppara>();
        // The unique_ptr owns the form. Were it also deleted on close, it would be freed twice.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->heading = launcher->heading;
        form->proc = launcher->proc;
        form->xrepsettings = std::make_shared<repSettings>(launcher->settings());
        form->load();
        form->show();
        return form;
    }
    // The boxes are named kvdeflens_1, kvdeflens_2 and so on in column order, so box 2 of the
    // discharge register is PNO, box 3 BILLNO and box 4 PNAME. Selecting the old text first makes
    // the typed width replace it.
    static void typeWidth(reppara& form, int box, const QString& text)
    {
        auto* width = form.frmadjustwidths->findChild<QLineEdit*>(QStringLiteral("kvdeflens_%1").arg(box));
        ASSERT_NE(width, nullptr) << box;
        width->setFocus();
        width->selectAll();
        QTest::keyClicks(width, text);
    }
};

// The widths typed on the form reach the report rounded half to even; letters give 0; a width past
// 16 bits is refused with the overflow error and nothing runs.
TEST_F(DischargeRegisterFormTest, TypedWidthsAreRoundedHalfToEvenAndAWidthPast16BitsIsRefused)
{
    auto form = openDischargeRegister();
    QList<QHash<QString, int>> runs;
    // Takes the place of the real register under its name and only notes the widths it is given.
    // No report is printed, and the size of runs tells how often the method was called.
    reportMethods().add(QStringLiteral("PRNDISREG"), [&runs](ReportRequest& r) { runs.append(r.widths); });
    typeWidth(*form, 2, QStringLiteral("7.5"));
    typeWidth(*form, 3, QStringLiteral("6.5"));
    typeWidth(*form, 4, QStringLiteral("abc"));
    form->PrintFrame1->setOutputKind(reportKind::TextPreview);
    form->PrintFrame1->cmdPrint->click();
    ASSERT_EQ(runs.size(), 1);
    // 7.5 goes to 8 and 6.5 to 6, each to the even neighbour. Rounding halves up would give 8 and
    // 7, cutting off 7 and 6, so the two values together rule out both.
    EXPECT_EQ(runs[0].value(QStringLiteral("PNO")), 8);
    EXPECT_EQ(runs[0].value(QStringLiteral("BILLNO")), 6);
    // The default of -1 tells a width of 0 that was sent from a key that is missing altogether.
    EXPECT_EQ(runs[0].value(QStringLiteral("PNAME"), -1), 0);
    EXPECT_EQ(runs[0].value(QStringLiteral("ADMDATE")), 11) << "an untouched box keeps the column's width";

    // 40000 lies above 32767, the largest signed 16-bit number. The message has to be announced
    // before the click that raises it.
    typeWidth(*form, 2, QStringLiteral("40000"));
    ui().expectMessage(QStringLiteral("Error Overflow"));
    form->PrintFrame1->cmdPrint->click();
    EXPECT_EQ(runs.size(), 1) << "the report is not run with a wrapped width";
    ui().verifyDone();
}

class AdmissionRegisterTest : public IpdReportsTest {
protected:
    void SetUp() override
    {
        IpdReportsTest::SetUp();
        // P1 has an empty first phone, a blank second one and a mobile, so only the mobile may
        // print, with no stray slash; P2 prints "2233 / 4455". The ages cover years with months
        // (41 and 2) and days alone (12). The blanks around P1's nationality must be trimmed.
        run("insert into PATIENT (code, Name, Addr1, addr2, City, phone1, phone2, mobile, gname, fpre, age, mons, days, "
            "Sex, nation, mail) values "
            "('P1', 'Asha Rao', '12 MG Road', '', 'Pune', '', ' ', '98450 12345', 'Ravi Rao', 'W/O', 41, 2, 0, 'F', "
            "' Indian ', 'asha@example.in'), "
            "('P2', 'Vikram Shah', '', 'Block B', '', '2233', '', '4455', '', '', 0, 0, 12, 'M', 'Indian', '')");
        run("insert into SURGERYTYP (code, name) values ('MED', 'Medical')");
        registration("I1", "I", "P1", on(3, 5), "CGHS");
        run("update BILLS set casetype = 'MED', mlcno = 'MLC/7', policyno = 'POL9', status = 'N' where patno = 'I1'");
        roomLine("I1", "R101", on(3, 5), 1);
        roomLine("I1", "R201", on(3, 7), 2);   // transferred: the latest room is the one shown
        // A nursing line dated after the last room line. It has no power, so it must not be taken
        // for the latest room; I1 still shows Suite 1.
        run("insert into BILLTR (Patno, sno, icode, qty, amt, fromdate) values ('I1', 3, 'NUR', 1, 150, ?)", {on(3, 9)});
        registration("C1", "C", "P2", on(3, 6, 8, 15));
        // The reason is printed under the bold cancellation mark and above the patient's name.
        run("update BILLS set cancreason = 'Entered twice' where patno = 'C1'");
        roomLine("C1", "R101", on(3, 6, 8, 15), 1);   // a cancelled admission shows no room
        registration("I2", "I", "NOSUCH", on(3, 31, 23, 59, 30));   // the whole last day counts
        registration("I3", "I", "P2", on(4, 1, 0, 0));              // the next day does not
        registration("O1", "O", "P2", on(3, 10));                   // OPD: never
    }
};

TEST_F(AdmissionRegisterTest, AdmissionsAndCancelledAdmissionsInAdmissionOrderWithTheirLatestRooms)
{
    const ReportRequest r = request("printAdmissionRegister");
    // The mark sits inside the cell, between the printer's codes for bold on and off, and is
    // expected in both name columns.
    const QString bold = boldOn() + QStringLiteral("Cancelled Admission ") + boldOff() + QStringLiteral("\r\n");
    // Rows are numbered by admission: 5 March, 6 March, 31 March. I2's patient is not on file, so
    // the patient cells stay empty while the doctors, who come from the registration, still print.
    EXPECT_EQ(rowsOf(admissionRegisterReport(), r,
                     {"sno", "patno", "pnamewithoutaddr", "pnamewithaddr", "address", "phoneno", "age", "nation",
                      "consinch", "cons", "PanelName", "casetype", "mlcno", "Ward", "rcat"}),
              (QStringList{"1|I1|Asha Rao|Asha Rao\r\nW/O Ravi Rao|12 MG Road\r\nPune|98450 12345|41 yrs 2 mon|Indian|"
                           "Dr Two|Dr One|Central Govt|Medical|MLC/7|Suite 1|Private",
                           "2|C1|" + bold + "Entered twice\r\nVikram Shah|" + bold + "Entered twice\r\nVikram Shah|"
                               "Block B|2233 / 4455|12 Days|Indian|Dr Two|Dr One|||||",
                           "3|I2|||||||Dr Two|Dr One|||||"}));
    const ReportRunOptions options = optionsOf(admissionRegisterReport(), r);
    EXPECT_EQ(options.headings[0], QStringLiteral("Admission register from 01/03/2026 to 31/03/2026"));
    // The wait window names the patient being worked on, so its text depends on the data.
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral("Checking   For   Patient Asha Rao")));
}

TEST_F(AdmissionRegisterTest, PrintsAsGoldenTextWriterBytes)
{
    ReportRequest r = request("printAdmissionRegister");
    // A width of 0 drops a column. Twelve of the twenty go, which leaves number, registration, the
    // two name columns, age, sex, room and room category for the stored bytes.
    for (const char* field : {"PHONENO", "MAIL", "CONSINCH", "CONS", "PANELCODE", "PANELNAME", "POLICY", "SOURCE",
                              "CASETYPE", "MLCNO", "NATION", "ADDRESS"})
        r.widths.insert(s(field), 0);
    EXPECT_TRUE(matchesGoldenBytes(printed(r), QStringLiteral("admission_register_with_cancelled.txt")));
}

// Every column on screen: wider than the paper, so the page is widened once; the page number and
// every column stay on the page, and the window fits a 1280 x 800 screen, scrolling inside.
TEST_F(AdmissionRegisterTest, OnScreenEveryColumnAndThePageNumberStayOnThePageInsideA1280By800Window)
{
    registerReportViewerForm();
    ReportRequest r = request("printAdmissionRegister");
    r.kind = reportKind::Viewer;
    // Announced before the call, because the message comes up during the run, when the columns
    // turn out to be wider than the paper.
    ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
    reportMethods().call(r.proc, r);
    // A QPointer turns null if the viewer is deleted elsewhere, so the delete at the end cannot
    // hit a window that is already gone.
    QPointer<testform> viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    const PageModel& pages = viewer->pages()->pages();
    ASSERT_FALSE(pages.pages.isEmpty());
    // Finds the right edge of the text item that reaches furthest on the first page, which is then
    // held against the paper's width.
    int right = 0;
    for (const PageItem& item : pages.pages.first().items)
        if (item.kind == PageItem::Kind::Text)
            right = std::max(right, item.rect.right());
    EXPECT_LE(right, pages.paper.width()) << "nothing printed past the page's edge";
    // Measured before the resize below, so this is the size the window chose for itself.
    EXPECT_LE(viewer->frameGeometry().width(), 1280) << "the window opens inside the screen";
    EXPECT_LE(viewer->frameGeometry().height(), 800);
    viewer->resize(1280, 800);
    saveScreenshot(*viewer, QStringLiteral("admission_register_viewer_1280x800"));
    // The viewer was made by the run and has no owner in the test, so it is deleted here.
    delete viewer.data();
}

// Catches the path of the PDF that the writer asks the desktop to open. Its slot is looked up by
// name when a file URL arrives, so it must stay a public slot called open.
class OpenedIpdReportFiles : public QObject {
    Q_OBJECT
public:
    OpenedIpdReportFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedIpdReportFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

// Discharges at both edges of March, each made to leave out something different: a room category,
// a patient, a consultant or a room. The register goes by the discharge and not by the admission,
// so I2, admitted on 27 February, belongs to it.
class DischargeRegisterTest : public IpdReportsTest {
protected:
    void SetUp() override
    {
        IpdReportsTest::SetUp();
        patient("P1", "Asha Rao", "12 MG Road", "Pune");
        registration("I1", "I", "P1", on(3, 3));
        discharge("I1", "B/10", on(3, 9));
        roomLine("I1", "R201", on(3, 3), 1);
        roomLine("I1", "R301", on(3, 6), 2);   // its room type is missing: the room without category
        registration("I2", "I", "NOSUCH", on(2, 27));
        // The first instant of the period, which still counts.
        discharge("I2", "B/9", on(3, 1, 0, 0));
        // DR9 is not in the master, so the register prints the code itself in place of a name.
        run("update BILLS set cons = 'DR9' where patno = 'I2'");
        registration("I3", "I", "P1", on(3, 20));
        discharge("I3", "B/11", on(3, 31, 23, 59, 30), "LAMA");
        registration("I4", "I", "P1", on(3, 25));
        discharge("I4", "B/12", on(4, 1, 0, 0));   // the day after: out
        registration("C1", "C", "P1", on(3, 2));
        discharge("C1", "B/13", on(3, 4));         // a cancelled registration: out
        registration("I5", "I", "P1", on(3, 2));   // still admitted: out
    }
};

TEST_F(DischargeRegisterTest, DischargesOfThePeriodByBillNumberWithLastRoomsAndTheCount)
{
    const ReportRequest r = request("PRNDISREG");
    // Bill numbers compare as text, so B/10 and B/11 come before B/9. The running number is given
    // earlier, by discharge date: I2 on the 1st is 1, I1 on the 9th is 2, I3 on the 31st is 3.
    // This is why the column reads 2, 3, 1. I3 has no room line and shows no room.
    EXPECT_EQ(rowsOf(dischargeRegisterReport(), r,
                     {"sno", "pno", "billno", "pname", "cons", "consinch", "age", "panel", "ward", "rcat", "disadm",
                      "patstatus"}),
              (QStringList{"2|I1|B/10|Asha Rao\r\n12 MG Road\r\nPune|Dr One|Dr Two|40|CGHS|Annexe||03/Mar/26 To 09/Mar/26|CURED",
                           "3|I3|B/11|Asha Rao\r\n12 MG Road\r\nPune|Dr One|Dr Two|40|CGHS|||20/Mar/26 To 31/Mar/26|LAMA",
                           "1|I2|B/9||DR9|Dr Two|||||27/Feb/26 To 01/Mar/26|CURED"}))
        << "numbered in discharge order, printed by bill number as text; a missing patient leaves its cells empty";
    const ReportRunOptions options = optionsOf(dischargeRegisterReport(), r);
    EXPECT_EQ(options.headings[0], QStringLiteral("Discharge Register From 01/Mar/2026 To 31/Mar/2026"));
    // The count covers the three rows printed and leaves out the cancelled registration, the
    // patient still admitted and the one of 1 April.
    EXPECT_EQ(options.footers[0], QStringLiteral("Total No of Patients Discharged 3"));
}

TEST_F(DischargeRegisterTest, PrintsAsGoldenPdfText)
{
    ReportRequest r = request("PRNDISREG");
    r.widths = {{QStringLiteral("DISADM"), 0}, {QStringLiteral("AGE"), 0}, {QStringLiteral("SEX"), 0},
                {QStringLiteral("CONS"), 0}};
    // Built and printed in two steps, so that the options can be changed in between: the run date
    // has to go, or the text would differ from the stored one each day.
    std::optional<ReportDefinition> report = buildReport(dischargeRegisterReport(), r);
    ASSERT_TRUE(report);
    OpenedIpdReportFiles opened;
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    report->options.hideRunDate = true;
    expectReportSaved(QStringLiteral("report.pdf"));
    printPdfReport(report->columns, report->rows, report->options);
    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(matchesGoldenText(pages[0], QStringLiteral("discharge_register.txt")));
}

// Registrations whose bill number is empty or null are both left out, and so are told apart in the
// data: I2 has an empty text, I4 a null. The rows come out by case type.
TEST_F(IpdReportsTest, DischargeSummariesByCaseTypeLeaveOutBillsWithoutANumber)
{
    registration("I1", "I", "P1", on(3, 1));
    registration("I2", "I", "P1", on(3, 1));
    registration("I3", "I", "P1", on(3, 1));
    registration("I4", "I", "P1", on(3, 1));
    discharge("I1", "B/2", on(3, 5));
    discharge("I2", "", on(3, 6));             // an empty bill number: out
    discharge("I3", "B/1", on(3, 31, 23, 59));
    discharge("I4", "B/3", on(3, 7));
    run("update BILLS set billno = null where patno = 'I4'");   // no bill number: out
    run("update BILLS set casetype = 'SURG', summary = 'Healed' where patno in ('I1', 'I3')");
    // The quote inside the case type checks that the typed filter and the heading carry such a
    // value unharmed.
    run("update BILLS set casetype = 'O''BS' where patno = 'I1'");

    ReportRequest r = request("PrintDisSummaryRegisterReport");
    EXPECT_EQ(rowsOf(dischargeSummaryRegisterReport(), r, {"casetype", "billno", "summary"}),
              (QStringList{"O'BS|B/2|Healed", "SURG|B/1|Healed"}));
    // The heading writes the period with its times, from 0:00 of the first day to 23:59 of the
    // last.
    EXPECT_EQ(optionsOf(dischargeSummaryRegisterReport(), r).headings[0],
              QStringLiteral("Discharge Summary Register from '01/Mar/2026 0:00' To '31/Mar/2026 23:59'"));

    r.inputs.insert(QStringLiteral("txtcasetype"), QStringLiteral("O'BS"));
    EXPECT_EQ(rowsOf(dischargeSummaryRegisterReport(), r, {"casetype", "billno"}), QStringList{"O'BS|B/2"});
    EXPECT_TRUE(optionsOf(dischargeSummaryRegisterReport(), r).headings[0].endsWith(QStringLiteral(" For O'BS")));
}

// Two discharged patients, one still admitted and one cancelled registration that is marked
// discharged, with lines in four departments. The two revenue reports run over the same data and
// treat the cancelled cases differently, which the tests below spell out.
class RevenueTest : public IpdReportsTest {
protected:
    void SetUp() override
    {
        IpdReportsTest::SetUp();
        // LAB and RAD point to the main department DIAG through dcode; NUR has an empty dcode and
        // so belongs to no main department.
        run("insert into DMAST (code, name, dcode, Main) values ('LAB', 'Laboratory', 'DIAG', 'N'), "
            "('RAD', 'Radiology', 'DIAG', 'N'), ('NUR', 'Nursing', '', 'N'), ('DIAG', 'Diagnostics', '', 'Y')");
        run("insert into SERVICE (code, name, grp) values ('L1', 'Blood', 'LAB'), ('X1', 'X-ray', 'RAD'), "
            "('N1', 'Care', 'NUR'), ('Z1', 'Orphan', 'ZZZ')");
        registration("I1", "I", "P1", on(3, 1));
        discharge("I1", "B/1", on(3, 31, 23, 59, 30));
        registration("I2", "I", "P1", on(3, 1));
        discharge("I2", "B/2", on(3, 10));
        registration("I3", "I", "P1", on(3, 1));   // still admitted
        registration("C1", "C", "P1", on(3, 1));
        discharge("C1", "B/3", on(3, 10));         // cancelled but marked discharged
        // Each line is dated 2 April, outside the period, to show that the lines are chosen by the
        // patient's discharge and not by their own date. The description joins service and number,
        // as in "L1/3", so every expected row names the line it came from.
        const auto line = [](const char* patno, int sno, const char* icode, double amt, QVariant consp,
                             const char* status = "") {
            run("insert into BILLTR (Patno, sno, icode, descr, qty, rate, amt, consp, status, bdate) "
                "values (?, ?, ?, ?, 2, 1, ?, ?, ?, ?)",
                {s(patno), sno, s(icode), s(icode) + u'/' + QString::number(sno), amt, consp, s(status), on(4, 2)});
        };
        line("I1", 1, "L1", 1000, 10);
        line("I1", 2, "X1", 500, QVariant());
        line("I1", 3, "L1", 300, 0, "C");   // a cancelled line
        line("I2", 1, "N1", 200, 50);
        line("I2", 2, "Z1", 70, 0);          // its department is not on file
        line("I3", 1, "L1", 400, 0);
        line("C1", 1, "L1", 900, 0);
    }
};

TEST_F(RevenueTest, DischargedPatientsLinesOfTheChosenDepartmentsWithTheirConcessions)
{
    ReportRequest r = request("PrintDischPatRevenueReport");
    ui().expectMessage(QStringLiteral("Please Select Departments"));
    // "(none)" stands for a report that was refused, which is not the same as a run that found
    // nothing and gives an empty list.
    EXPECT_EQ(rowsOf(dischargedRevenueReport(), r, {"Patno"}), QStringList{"(none)"});

    // RAD is left out, so I1's X-ray of 500 must be missing from the rows. ZZZ has no master row
    // and prints its code as the department.
    r.collections.insert(QStringLiteral("colldpt"), {QStringLiteral("LAB"), QStringLiteral("ZZZ"), QStringLiteral("NUR")});
    // Here the cancelled line L1/3 is listed with its 300, and C1 is listed too, because it is
    // marked discharged. I1's first line reads 1000, concession 10% = 100, net 900.
    EXPECT_EQ(rowsOf(dischargedRevenueReport(), r, {"DeptName", "Patno", "ServiceName", "tamt", "conc", "amt"}),
              (QStringList{"Laboratory|C1|L1/1|900|0|900", "Laboratory|I1|L1/1|1000|100|900",
                           "Laboratory|I1|L1/3|300|0|300", "Nursing|I2|N1/1|200|100|100", "ZZZ|I2|Z1/2|70|0|70"}))
        << "every line of a registration discharged in the period, its date whatever it is";
    EXPECT_EQ(optionsOf(dischargedRevenueReport(), r).headings[0],
              QStringLiteral("Discharge Patient Revenue  From '01/Mar/2026 0:00' To '31/Mar/2026 23:59'"));

    // The departments chosen above stay in the request; only the registration is added. I3 is
    // still admitted, and its one laboratory line of 400 is found.
    r.inputs.insert(QStringLiteral("txtregNo"), QStringLiteral("I3"));
    EXPECT_EQ(rowsOf(dischargedRevenueReport(), r, {"Patno", "tamt"}), QStringList{"I3|400"})
        << "a typed registration is reported whatever its discharge";
    EXPECT_EQ(optionsOf(dischargedRevenueReport(), r).headings[0], QStringLiteral("Discharge Patient Revenue  For RegNo. I3"));
    ui().verifyDone();
}

TEST_F(RevenueTest, IpdRevenueByDepartmentOrMainDepartmentCountsNoCancelledLine)
{
    // optIPDIndv true gives a row for each department, false one for each main department.
    ReportRequest r = request("printIPDRevenuSummary", {{"optIPDIndv", true}});
    // Laboratory is I1's 1000 alone: the cancelled 300 and C1's 900, both listed by the revenue
    // report of the discharged, are left out here, and so is I3's 400.
    EXPECT_EQ(rowsOf(ipdRevenueSummaryReport(), r, {"sno", "dept", "amt", "conc", "namt"}),
              (QStringList{"1|Laboratory|1000|100|900", "2|Nursing|200|100|100", "3|Radiology|500|0|500"}))
        << "discharged in-patients only; the cancelled line and the service without a department are out";
    r.inputs.insert(QStringLiteral("optIPDIndv"), false);
    // Laboratory 1000 and Radiology 500 join as Diagnostics with 1500 and a concession of 100.
    // Nursing has no main department, so its 200 falls in a row with an empty name, which sorts
    // first.
    EXPECT_EQ(rowsOf(ipdRevenueSummaryReport(), r, {"sno", "dept", "amt", "conc", "namt"}),
              (QStringList{"1||200|100|100", "2|Diagnostics|1500|100|1400"}));
    // The heading ends the period at 23:59, yet I1's discharge at 23:59:30 is in the sums above:
    // the whole last minute belongs to the period.
    EXPECT_EQ(optionsOf(ipdRevenueSummaryReport(), r).headings[0],
              QStringLiteral("IPD Revenue from ") + generalDateText(on(3, 1, 0, 0)) + QStringLiteral(" To ") +
                  generalDateText(on(3, 31, 23, 59)));
}

// The status follows the discharge flag and not the date: I2 is flagged with no date and counts as
// discharged with an empty date cell. A null total prints as 0, and the cancelled C1 is not
// listed.
TEST_F(IpdReportsTest, AdmissionDischargeRegisterPutsTheDischargedFirstWithTheirBillTotals)
{
    patient("P1", "Asha Rao", "12 MG Road", "Pune");
    registration("I2", "I", "P1", on(3, 1, 0, 0));
    discharge("I2", "B/2", on(3, 4));
    run("update BILLS set disdate = null, cons = 'DR9' where patno = 'I2'");   // discharged, no date
    // Admitted in the last half minute of the period, under a patient who is not on file: the row
    // stays, with an empty name.
    registration("I10", "I", "NOSUCH", on(3, 31, 23, 59, 30));
    registration("I1", "I", "P1", on(3, 2, 9, 30));
    run("update BILLS set discharge = 'N', totalamt = null where patno = 'I1'");
    registration("C1", "C", "P1", on(3, 5));
    const ReportRequest r = request("printAdDis");
    EXPECT_EQ(rowsOf(admissionDischargeRegisterReport(), r, {"STATUS", "pno", "pname", "cons", "admission", "discharge", "amt"}),
              (QStringList{"DISCHARGED|I2|Asha Rao\r\n12 MG Road\r\nPune|DR9|" + generalDateText(on(3, 1, 0, 0)) + "||5000",
                           "NOT DISCHARGED|I1|Asha Rao\r\n12 MG Road\r\nPune|Dr One|" + generalDateText(on(3, 2, 9, 30)) + "||0",
                           "NOT DISCHARGED|I10||Dr One|" + generalDateText(on(3, 31, 23, 59, 30)) + "||0"}));
}

// Covers three room cases: a room without a category prints its code, a room missing from the
// master prints nothing, and I3 has no room line at all. The room column shows the code here,
// where the admission register shows the name.
TEST_F(IpdReportsTest, PanelAdmissionRegisterOfOnePanelWithRoomCodesAndTheCount)
{
    patient("P1", "Asha Rao", "12 MG Road", "Pune");
    registration("I1", "I", "P1", on(3, 3), "CGHS");
    roomLine("I1", "R101", on(3, 3), 1);
    roomLine("I1", "R301", on(3, 4), 2);   // room type missing: its code, no category
    registration("I2", "I", "P1", on(3, 4), "O'NEIL");
    roomLine("I2", "GONE", on(3, 4), 1);   // not in the room master: no room
    registration("I3", "I", "NOSUCH", on(3, 5));
    run("update BILLS set consinch = '' where patno = 'I3'");
    registration("C1", "C", "P1", on(3, 5), "CGHS");

    // A panel of blanks counts as no choice, so registrations of all panels come out.
    ReportRequest r = request("PrintAdmnRegister", {{"txtpanel", "  "}});
    // I2 shows O'NEIL although its patient is under CGHS, so the panel printed is the
    // registration's own.
    EXPECT_EQ(rowsOf(panelAdmissionRegisterReport(), r, {"pno", "pname", "cons", "consinch", "age", "panel", "ward", "rcat"}),
              (QStringList{"I1|Asha Rao\r\n12 MG Road\r\nPune|Dr One|Dr Two|40|CGHS|R301|", "I2|Asha Rao\r\n12 MG Road\r\nPune|Dr One|Dr Two|40|O'NEIL||",
                           "I3||Dr One|||||"}));
    EXPECT_EQ(optionsOf(panelAdmissionRegisterReport(), r).footers[0], QStringLiteral("Total No. of New Admissions is 3"));

    r.inputs.insert(QStringLiteral("txtpanel"), QStringLiteral("O'NEIL"));
    EXPECT_EQ(rowsOf(panelAdmissionRegisterReport(), r, {"pno"}), QStringList{"I2"});
    const ReportRunOptions options = optionsOf(panelAdmissionRegisterReport(), r);
    // The count follows the filter: one row for O'NEIL, against three without a panel.
    EXPECT_EQ(options.footers[0], QStringLiteral("Total No. of New Admissions is 1"));
    EXPECT_EQ(options.headings[0], QStringLiteral("Admission Register From ") + generalDateText(on(3, 1, 0, 0)) +
                                       QStringLiteral(" To ") + generalDateText(on(3, 31, 23, 59)));
}

// I1 has all three codes between A00 and B99 and must still print once. I2 is in only by its third
// code, A99, and I3 only by its second, B20. I4's code would fit, but its admission is at midnight
// of 1 April.
TEST_F(IpdReportsTest, IcdRegisterSelectsARecordWithAnyCodeInTheRangeOnce)
{
    patient("P1", "Asha Rao");
    run("insert into ICDMAST (code, Name) values ('A01', 'Typhoid'), ('B20', 'HIV')");
    registration("I1", "I", "P1", on(3, 2));
    registration("I2", "I", "P1", on(3, 3));
    registration("I3", "I", "NOSUCH", on(3, 4));
    // DR9 has no master row, and this register leaves the consultant's cell empty where the
    // discharge register prints the code.
    run("update BILLS set cons = 'DR9' where patno = 'I3'");
    registration("I4", "I", "P1", on(3, 4), "CGHS");
    run("insert into MRDM (patno, doa, icd1, icd2, icd3, nod, result) values "
        "('I1', ?, 'A01', 'B20', 'A05', 4, 'Cured'), ('I2', ?, 'C10', 'C11', 'A99', 2, 'LAMA'), "
        "('I3', ?, 'Z99', 'B20', '', 1, ''), ('I4', ?, 'A02', '', '', 3, 'Died')",
        {on(3, 2), on(3, 31, 23, 59, 30), on(3, 4), on(4, 1, 0, 0)});

    ReportRequest r = request("printICDRegister", {{"txticdFrom", "A00"}, {"txticdTo", "B99"}});
    EXPECT_EQ(rowsOf(icdRegisterReport(), r, {"patno", "npat", "con", "i1", "iname1", "i2", "iname2", "i3", "iname3", "bd", "panel", "status"}),
              (QStringList{"I1|Asha Rao|Dr One|A01|Typhoid|B20|HIV|A05|A05|4|Central Govt|Cured",
                           "I2|Asha Rao|Dr One|C10|C10|C11|C11|A99|A99|2|Central Govt|LAMA",
                           "I3|||Z99|Z99|B20|HIV|||1||"}))
        << "a code missing from the master prints as its name; a missing patient or consultant prints empty";
    EXPECT_EQ(optionsOf(icdRegisterReport(), r).headings[0], QStringLiteral("ICD REPORT"));

    // The filter looks at the registration's panel, which is empty for I1, I2 and I3. Their
    // patient's CGHS, printed above as Central Govt, does not satisfy it, and the one registration
    // that has the panel lies outside the period.
    r.inputs.insert(QStringLiteral("txtpanel"), QStringLiteral("CGHS"));
    r.inputs.insert(QStringLiteral("txtconcodeTo"), QStringLiteral("DR5"));
    EXPECT_EQ(rowsOf(icdRegisterReport(), r, {"patno"}), QStringList{}) << "none of the period has the panel CGHS";

    // A range with an empty upper end is refused with a message before any row is read into a
    // report, hence "(none)" and not an empty list.
    r = request("printICDRegister", {{"txticdFrom", "B"}, {"txticdTo", ""}});
    ui().expectMessage(QStringLiteral("Invalid ICD NO."));
    EXPECT_EQ(rowsOf(icdRegisterReport(), r, {"patno"}), QStringList{"(none)"});
    ui().verifyDone();
}

}  // namespace ipd_reports_test
}  // namespace vitalora::test

#include "ipd_reports_test.moc"
