// The panel reports: their columns in columns-only mode (the OPD register's "Reg.No" caption); the
// OPD panel register (selections by date, registration range and cash or credit, the money of the
// billing computations, the service text, golden text-writer bytes, the form's message and focus
// when no panel is chosen); the IPD panel register (its three selections, an admission still in the
// hospital valued as on the run date); admissions counted by consultant and panel (codes by the
// program's case rule, "Other"); by consultant and room type (the latest room, a type with no
// column of the master, no room at all, column names past d99); the panel concession report (own
// rate times quantity against the charged amount, the in- and out-patient parts, departments, the
// summary by department as golden PDF text) and two workstations running it in the same second.

#include "../printing/pdf_text.h"
#include "standard_report_runs.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/hospital_rows.h"
#include "support/scripted_ui.h"
#include "support/test_database.h"

#include "billing/bill_amount.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "printing/page_painter.h"
#include "printing/viewer_pages.h"
#include "reports/panel_reports.h"
#include "reports/report_launchers.h"
#include "reports/report_parameters_form.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

namespace vitalora::test {
namespace panel_reports_test {

// The year is fixed at 2026, like the report period. The default hour of ten in the morning lets a
// test see whether a report drops the time: such dates come back as 00:00.
QDateTime on(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// Short form for Latin-1 literals. Text with other characters, such as the name with Unicode
// blanks further down, is given as a QStringLiteral instead.
QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Executes one statement with the values bound in the order of the question marks, so a test can
// store apostrophes, nulls and dates without quoting them.
void run(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// A setting as the program's cache holds it.
void tune(const char* code, const char* value)
{
    // The old entry is removed before the new one is added under the same key, which lets a test
    // change a setting several times in one run. The settings table itself is not touched.
    if (app().tuningCache.contains(s(code)))
        app().tuningCache.remove(s(code));
    app().tuningCache.add(syprop{s(code), QString(), s(value)}, s(code));
}

// The masters every panel report test reads.
void panelMasters()
{
    // The names are chosen so that sorting can be seen: Central Govt comes before Ex-servicemen,
    // and Anil Mehta before Bina Kapoor.
    run("insert into PANEL (code, Name) values ('CGHS', 'Central Govt'), ('ECHS', 'Ex-servicemen')");
    run("insert into PATIENT (code, Name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Shah')");
    // DR1 has a title and DR2 has none, so a report that joins title and name is also seen leaving
    // out the title and its blank when there is none.
    run("insert into CONSMAST (code, PRE, Name) values ('DR1', 'Dr.', 'Anil Mehta'), ('DR2', '', 'Bina Kapoor')");
    run("insert into DMAST (code, name, Main) values ('RAD', 'Radiology', 'Y'), ('PAT', 'Pathology', 'Y')");
    // These rates are the hospital's own. The concession report multiplies them by the quantity,
    // for example 2 x 500 for two X-rays, whatever the line was charged.
    run("insert into SERVICE (code, name, rate, grp) values ('XR', 'X-RAY', 500, 'RAD'), ('BL', 'Blood test', 100, 'PAT'), "
        "('EC', 'ECG', 200, 'RAD')");
}

// Adds a registration that is not discharged, is a cash bill and is under DR1; a test that needs
// otherwise updates the row afterwards. The one date serves as bill date and admission date, and
// the hospital number is the registration with H- before it.
void bill(const char* patno, const char* typ, const char* pcode, const char* panel, const QDateTime& bdate,
          const char* billno = "", const char* rectno = "")
{
    run("insert into BILLS (Patno, typ, Pcode, Panel, bdate, admission, billno, rectno, hsno, consinch, discharge, "
        "CASHCREDIT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'DR1', 'N', 'CASH')",
        {s(patno), s(typ), s(pcode), s(panel), bdate, bdate, s(billno), s(rectno), QStringLiteral("H-") + s(patno)});
}

// The rate is worked out from the amount, so 200 for a quantity of 2 stores a rate of 100. A
// quantity of 0 stores a rate of 0 instead of dividing by it. The concession is a percentage of
// the amount: 10 on 500 takes off 50.
void line(const char* patno, int sno, const char* icode, const char* descr, double qty, double amt, double consp,
          const QDateTime& when, const char* rectno = "")
{
    // The line number goes in as text, so a report that sorted it as stored would put 10 before 9.
    run("insert into BILLTR (Patno, sno, icode, descr, qty, rate, amt, consp, rectno, Bdate, fromdate) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {s(patno), QString::number(sno), s(icode), s(descr), qty, qty == 0 ? 0 : amt / qty, amt, consp, s(rectno),
         when, when});
}

// Every receipt is stored as a cash credit; only its type tells an advance or payment from a
// refund, credit note or debit note. The line number is always 1, so several receipts of one
// patient differ by their receipt number.
void payment(const char* rectno, const char* patno, double amt, const QDateTime& when, const char* ptype,
             const char* cancel = "N")
{
    run("insert into PAYMENT (Patno, sno, paymode, rectno, amt, drcr, ptype, Bdate, cancel) "
        "values (?, 1, 'C', ?, ?, 'C', ?, ?, ?)",
        {s(patno), s(rectno), amt, s(ptype), when, s(cancel)});
}

// The amount given is net of the concession. A discharge with 9000 and 1000 is therefore reported
// with a gross of 10000.
void discharge(const char* patno, const QDateTime& when, const char* billno, double amt, double consa)
{
    run("update BILLS set discharge = 'Y', disdate = ?, billno = ?, amt = ?, consa = ?, dptcons = 0 where patno = ?",
        {when, s(billno), amt, consa, s(patno)});
}

// Every test starts with the masters in place and only the panel reports registered. The helpers
// turn a report's rows, heading and columns into plain text, so a whole result is compared in one
// expectation.
class PanelReportsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        reportMethods().clear();
        registerPanelReports();
        panelMasters();
    }
    void TearDown() override
    {
        // The registry belongs to the program and not to the fixture, so it is emptied here or the
        // next test would find these reports.
        reportMethods().clear();
        StandardReportRunTest::TearDown();
    }

    static ReportRequest request(const char* proc, const QStringList& panels, QVariantMap inputs = {})
    {
        ReportRequest r = periodRequest(proc, std::move(inputs));
        r.collections.insert(QStringLiteral("collpanel"), panels);
        // The department list is present but empty, which the reports take as all departments.
        // Leaving the key out is a different case: the concession report then refuses to run.
        r.collections.insert(QStringLiteral("colldpt"), {});
        return r;
    }
    // Runs the report and gives one text for each row, its fields joined with a bar. A report that
    // stopped before building anything gives the single text "(none)", which differs from an empty
    // list, meaning a report without rows.
    static QStringList rowsOf(const ReportProcedure& procedure, const ReportRequest& r, const QStringList& fields)
    {
        return reportRowTexts(procedure, r, fields);
    }
    // This builds the whole report to read its heading, so any message the run raises is raised
    // here too and a test has to expect it once more.
    static QString headingOf(const ReportProcedure& procedure, const ReportRequest& r)
    {
        std::optional<ReportDefinition> report = buildReport(procedure, r);
        return report ? report->options.headings[0] : QStringLiteral("(none)");
    }
    // The columns of a definition as "caption:field:width[:fixed][:group][:total][:blankzero][:sumonly]".
    static QString columnsOf(const reportColumnList& columns)
    {
        QStringList texts;
        for (const auto& entry : columns) {
            const prnclass& c = *entry.value;
            // Blanks in a caption become underscores because the columns themselves are joined by
            // a blank; otherwise "Bill No" would read as two columns.
            QString t = QString(c.CAPTION).replace(u' ', u'_') + u':' + c.varname + u':' + QString::number(c.Length);
            if (!c.IsAdustable)
                t += QStringLiteral(":fixed");
            // The name of the group field is added as it stands, so PANEL and panel count as
            // different, and a report that changed its grouping field shows up here.
            if (!c.grpfl.isEmpty())
                t += u':' + c.grpfl;
            if (c.gtotal == u"Y")
                t += QStringLiteral(":total");
            if (!c.showzero)
                t += QStringLiteral(":blankzero");
            if (c.sumonly)
                t += QStringLiteral(":sumonly");
            texts.append(t);
        }
        return texts.join(u' ');
    }
};

// Calls each report as the parameter form does to learn its columns, and compares every caption,
// field, width and flag in one text. A change to one column makes just that report's case fail.
TEST_F(PanelReportsTest, ColumnsOnlyModeGivesEachReportsColumnsAndRelabelsTheRangeOption)
{
    struct Case {
        const char* proc;
        QVariantMap inputs;
        const char* columns;
    };
    // The concession report stands here twice because the summary choice changes its columns: the
    // group moves from PANEL to DCODE and every column is marked for the summary only.
    const Case cases[] = {
        {"PrintPanelRegisterOPD", {},
         "Regn_No.:Regnno:10:panel ID:Panelid:8:panel Patient_name:pname:20:panel Date:adate:14:panel "
         "Rectno:Rectno:14:panel Bill_No:billno:15:panel Service:service:10:panel Amount:Amt:12:panel:total "
         "Concession:conc:12:panel:total Payable_Amount:pay:11:panel:total Paid:paid:12:panel:total "
         "Balance:balance:10:panel:total"},
        {"PrintPanelReportIPD", {},
         "Regn_No.:Regnno:10:fixed:panel Patient_name:pname:20:panel Admission:adate:14:panel "
         "Discharge:ddate:14:panel Bill_No:billno:15:panel Panel_Id:panelidno:10:panel Consultant:consname:15:panel "
         "Amount:Amt:12:panel:total Concession:conc:12:panel:total Credit_Note:Credit:12:panel:total "
         "Refund:Refund:8:panel:total payable_Amount:pay:11:panel:total Paid:paid:11:panel:total "
         "Balance:balance:11:panel:total"},
        {"PrintPanelConsReport", {}, "Consultant_Name:cons:15:fixed Other:Other:5:fixed:blankzero"},
        {"PrintPanelWiseRoomOcp", {}, "Consultant:cons:30:fixed Total:total:5:fixed:total"},
        {"PrintPenalwiseConcessionReport", {},
         "Regn_No.:patno:10:PANEL Patient_Name:pname:20:PANEL Bill_No.:billno:11:PANEL Service:service:20:PANEL "
         "Date:sdate:11:fixed:PANEL Amt.:actamt:12:PANEL:total Panel_Amt.:givamt:12:PANEL:total "
         "Concession:conamt:12:PANEL:total"},
        {"PrintPenalwiseConcessionReport", {{"chkSummaryOnly", true}},
         "Regn_No.:patno:10:DCODE:sumonly Patient_Name:pname:20:DCODE:sumonly Bill_No.:billno:11:DCODE:sumonly "
         "Service:service:20:DCODE:sumonly Date:sdate:11:fixed:DCODE:sumonly Amt.:actamt:12:DCODE:total:sumonly "
         "Panel_Amt.:givamt:12:DCODE:total:sumonly Concession:conamt:12:DCODE:total:sumonly"},
    };
    for (const Case& c : cases) {
        ReportRequest r;
        r.proc = s(c.proc);
        r.columnsOnly = true;
        r.inputs = c.inputs;
        // The call goes through the registry by name, so this also proves that
        // registerPanelReports has registered each procedure. The columns and captions come back
        // in the request that was passed in.
        reportMethods().call(r.proc, r);
        EXPECT_EQ(columnsOf(r.columns), s(c.columns)) << c.proc;
        // Only the OPD register sets a caption for this option. For the others the lookup finds no
        // entry and gives an empty text, which is what is expected.
        EXPECT_EQ(r.captions.value(QStringLiteral("optBillWise")),
                  QString::fromLatin1(QByteArray(c.proc) == "PrintPanelRegisterOPD" ? "Reg.No" : ""))
            << c.proc;
    }
}

TEST_F(PanelReportsTest, ColumnMapsFindCodesTrimmedWithoutRegardToCaseAndNeverWrap)
{
    // Each entry is a column name, a backquote and the code shown in that column. The third entry
    // has no code, so an empty code finds P003 and does not fall to Other.
    const QStringList map{QStringLiteral("P001`CGHS"), QStringLiteral("P002`ECHS"), QStringLiteral("P003`")};
    EXPECT_EQ(getMappedColumnOrOther(QStringLiteral("ECHS"), map), u"P002");
    EXPECT_EQ(getMappedColumnOrOther(QStringLiteral("cghs  "), map), u"P001");
    EXPECT_EQ(getMappedColumnOrOther(QStringLiteral(""), map), u"P003") << "an empty code has its column";
    EXPECT_EQ(getMappedColumnOrOther(QStringLiteral("GONE"), map), u"Other");
    // The plain lookup gives an empty name for an unknown code; only the other function turns that
    // into the Other column.
    EXPECT_EQ(getMappedColumn(QStringLiteral("GONE"), map), QString());
    struct Case {
        const char* name;
        const char* next;
    };
    // The number keeps its leading zeros and grows a digit when it has to: P009 gives P010, P999
    // gives P1000 and d99 gives d100. Going back to the start would give two codes the same
    // column.
    for (const Case& c : {Case{"P000", "P001"}, {"P009", "P010"}, {"P999", "P1000"}, {"d00", "d01"}, {"d98", "d99"},
                          {"d99", "d100"}, {"d100", "d101"}})
        EXPECT_EQ(nextMapColumn(s(c.name)), s(c.next)) << c.name;
}

// Registrations that lie just inside and just outside each condition of the OPD register: the last
// minute of the period and the first of the next day, another panel, an admission, and codes that
// are not on file.
class OpdPanelRegisterTest : public PanelReportsTest {
protected:
    void SetUp() override
    {
        PanelReportsTest::SetUp();
        // O1's lines come to 500 + 100 + 200 = 800, and 10 percent off the X-ray makes a
        // concession of 50, leaving 750 to pay. With 300 paid and 50 refunded the balance is 750 -
        // 300 + 50 = 500; the cancelled 100 would have made it 400.
        bill("O1", "O", "P1", "CGHS", on(3, 5), "B1", "R1");
        line("O1", 1, "XR", "X-RAY", 1, 500, 10, on(3, 5));
        line("O1", 2, "BL", "", 1, 100, 0, on(3, 5));
        line("O1", 3, "EC", "ECG", 1, 200, 0, on(3, 5));
        payment("R1", "O1", 300, on(3, 5), "PA");
        payment("R2", "O1", 100, on(3, 6), "PA", "Y");   // cancelled: counts nowhere
        payment("R3", "O1", 50, on(3, 7), "RF");
        // Type G is listed beside type O. The time lies thirty seconds before midnight, so a
        // period ending at 00:00 of its last day, or at 23:59, would lose this registration.
        bill("O2", "G", "P2", "CGHS", on(3, 31, 23, 59, 30), "B2", "R4");   // the end date's last minute: in
        line("O2", 1, "BL", "", 2, 200, 0, on(3, 31));
        line("O2", 2, "EC", "ECG", 1, 200, 0, on(3, 31));
        payment("R4", "O2", 400, on(3, 31), "PA");
        bill("O3", "O", "P1", "ECHS", on(3, 10), "B3", "R5");
        bill("O4", "O", "P1", "CGHS", on(4, 1, 0, 0), "B4");   // the day after: out
        bill("I1", "I", "P1", "CGHS", on(3, 8));                // an admission: out
        bill("O5", "O", "NOSUCH", "NOPANEL", on(3, 9), "B5");   // a panel and patient not on file
        run("update BILLS set CASHCREDIT = 'CREDIT' where patno = 'O2'");
    }
};

TEST_F(OpdPanelRegisterTest, ListsTheChosenPanelsRegistrationsWithTheBillingComputationsMoney)
{
    // NOPANEL is chosen although the master lacks it. Its registration must still be listed, with
    // the code printed in place of the name.
    const ReportRequest r = request("PrintPanelRegisterOPD", {QStringLiteral("CGHS"), QStringLiteral("NOPANEL")});
    // O1's services read X-RAY,,ECG because the blank description after the first text keeps its
    // place, while O2's blank one comes first and leaves no comma. The dates have lost their time,
    // though the rows were stored with one.
    EXPECT_EQ(rowsOf(opdPanelRegisterReport(), r,
                     {"Regnno", "Panelid", "Pname", "adate", "Billno", "rectno", "service", "amt", "conc", "pay",
                      "paid", "balance", "panel"}),
              (QStringList{"O1|H-O1|Asha Rao|2026-03-05 00:00|B1|R1|X-RAY,,ECG|800|50|750|300|500|Central Govt",
                           "O2|H-O2|Vikram Shah|2026-03-31 00:00|B2|R4|ECG|400|0|400|400|0|Central Govt",
                           "O5|H-O5|NOSUCH|2026-03-09 00:00|B5|||0|0|0|0|0|NOPANEL"}))
        << "by panel name, then registration; the money of the billing computations, cancelled receipts out";
    EXPECT_EQ(headingOf(opdPanelRegisterReport(), r),
              QStringLiteral("Panel wise Report of Admissions From 01/03/2026 TO 31/03/2026"));
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral("Working....")));
}

TEST_F(OpdPanelRegisterTest, APanelsNameIsListedWhole)
{
    run("insert into PANEL (code, Name) values ('STAR', 'Star Health and Allied Insurance Co Ltd')");
    bill("O6", "O", "P1", "STAR", on(3, 12), "B6");
    const ReportRequest r = request("PrintPanelRegisterOPD", {QStringLiteral("STAR")});
    // The name has 39 characters and must come back uncut, since it is the heading of the panel's
    // group.
    EXPECT_EQ(rowsOf(opdPanelRegisterReport(), r, {"Regnno", "panel"}),
              QStringList{"O6|Star Health and Allied Insurance Co Ltd"});
}

// The services in line-number order (10 after 9), each trimmed of blanks, a blank one before the
// first description left out; a registration without lines has none.
TEST_F(OpdPanelRegisterTest, TheServicesFollowTheLineNumbersTrimmed)
{
    run("insert into PANEL (code, Name) values ('STAR', 'Star Health')");
    bill("O6", "O", "P1", "STAR", on(3, 12), "B6");
    // The lines are stored out of order, and their numbers are text. Sorting by insertion or as
    // text would put ECG before X-RAY.
    line("O6", 10, "EC", "ECG ", 1, 200, 0, on(3, 12));
    line("O6", 9, "XR", " X-RAY\t", 1, 500, 0, on(3, 12));
    line("O6", 2, "BL", "  ", 1, 100, 0, on(3, 12));
    bill("O7", "O", "P2", "STAR", on(3, 13), "B7");
    const ReportRequest r = request("PrintPanelRegisterOPD", {QStringLiteral("STAR")});
    // The blank line adds nothing to the services but its 100 still counts: 200 + 500 + 100 = 800.
    // O7 has no lines and is listed with no service and an amount of 0.
    EXPECT_EQ(rowsOf(opdPanelRegisterReport(), r, {"Regnno", "service", "amt"}),
              (QStringList{"O6|X-RAY,ECG|800", "O7||0"}));
}

// Each case changes only the inputs or the cash and credit setting and reads the registration
// numbers back, so a failure points at one selection rule.
TEST_F(OpdPanelRegisterTest, SelectionsByDateRangeAndPatientType)
{
    struct Case {
        QVariantMap inputs;
        bool cashCredit;   // setting syrqcashcred
        const char* rows;
    };
    const QVariantMap byNumber{{"optDateWise", false}, {"optBillWise", true}};
    // Adds both ends of a number range to the inputs that switch from dates to numbers. It works
    // on a copy, so the cases do not affect one another.
    const auto numbers = [&](const char* from, const char* to) {
        QVariantMap m = byNumber;
        m.insert(QStringLiteral("txtfromBill"), s(from));
        m.insert(QStringLiteral("txtToBill"), s(to));
        return m;
    };
    // O4 is dated 1 April, outside the period, and is still found by number, so a number range
    // leaves the dates unread. O3 lies in the range too but belongs to ECHS. The start O2' sorts
    // after O2, which leaves O4 alone.
    const Case cases[] = {
        {{}, false, "O1,O2"},
        {numbers("O1", "O4"), false, "O1,O2,O4"},
        {numbers("O1", ""), false, ""},      // an empty last number selects nothing
        {numbers("O4", "O1"), false, ""},    // a range backwards
        {numbers("O2'", "O9"), false, "O4"},   // an apostrophe compared as typed
        {{{"comPatType", "CASH"}}, true, "O1"},
        {{{"comPatType", "CREDIT"}}, true, "O2"},
        {{{"comPatType", "BOTH"}}, true, "O1,O2"},
        {{{"comPatType", "CASH"}}, false, "O1,O2"},   // the setting off: the type is not read
    };
    for (const Case& c : cases) {
        // The setting is written for every case, because the value of the case before would
        // otherwise still be in the cache.
        tune("SYRQCASHCRED", c.cashCredit ? "Y" : "N");
        const QStringList rows = rowsOf(opdPanelRegisterReport(), request("PrintPanelRegisterOPD", {"CGHS"}, c.inputs),
                                        {"Regnno"});
        EXPECT_EQ(rows.join(u','), s(c.rows)) << c.inputs.keys().join(u',').toStdString() << " " << c.cashCredit;
    }
    EXPECT_EQ(headingOf(opdPanelRegisterReport(), request("PrintPanelRegisterOPD", {"CGHS"}, numbers("O1", "O4"))),
              QStringLiteral("Panel wise Report of Bills From O1 TO O4"));
}

TEST_F(OpdPanelRegisterTest, NoPanelChosenSaysSoAndPutsTheFocusOnThePanelPicker)
{
    ui().expectMessage(QStringLiteral("SELECT A PANEL"));
    const ReportRequest r = request("PrintPanelRegisterOPD", {});
    EXPECT_EQ(rowsOf(opdPanelRegisterReport(), r, {"Regnno"}), QStringList{QStringLiteral("(none)")});
    // The report names the control for the focus in the same request it was given, which is how
    // the form learns where to send the clerk.
    EXPECT_EQ(r.focusControl, QStringLiteral("cmdMultiPanel"));
    ui().verifyDone();
}

// Takes the way the program takes: the launcher supplies heading, procedure and settings, and the
// form asks the report for its columns when it loads. That is when the option gets its new
// caption.
TEST_F(OpdPanelRegisterTest, TheFormShowsRegNoAndFocusesThePanelPickerWhenNoPanelIsChosen)
{
    const ReportLauncher* launcher = findReportLauncher(QStringLiteral("launchPanelRegisterOpd"));
    ASSERT_NE(launcher, nullptr);
    auto* form = new reppara;
    // The test deletes the form itself at the end. If closing the form also deleted it, that would
    // be a second deletion.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->heading = launcher->heading;
    form->proc = launcher->proc;
    form->xrepsettings = std::make_shared<repSettings>(launcher->settings());
    // Heading, procedure and settings have to be set before the load, which uses them to ask for
    // the columns.
    form->load();
    form->show();
    form->activateWindow();
    EXPECT_EQ(form->input<QRadioButton>(QStringLiteral("optBillWise"))->text(), u"Reg.No")
        << "relabelled when the form asked for the columns";
    ui().expectMessage(QStringLiteral("SELECT A PANEL"));
    form->printreport({2});
    ui().verifyDone();
    // The focus is read from the form and not from the application, so the check is on the form's
    // own record of its focused control.
    EXPECT_EQ(form->focusWidget(), form->input<QWidget>(QStringLiteral("cmdMultiPanel")));
    delete form;
}

TEST_F(OpdPanelRegisterTest, OnePanelForMarchPrintsAsGoldenTextWriterBytes)
{
    ReportRequest r = request("PrintPanelRegisterOPD", {QStringLiteral("CGHS")});
    // The file is compared byte for byte, so printer codes, blanks and line ends count as well as
    // the text.
    EXPECT_TRUE(matchesGoldenBytes(printed(r), QStringLiteral("opd_panel_register_march.txt")));
}

// The register's rows are written on the server where it can value them exactly; every cell must
// be what the row-by-row fill wrote through the record writer, for each choice of the report and
// each rounding setting, on a fixture with the awkward cases: Null and zero amounts, half paise at
// each rounding, a credit note, a refund, a debit note, cancelled lines and receipts (the flags in
// small letters too), a registration with neither lines nor payments, a patient, panel and
// department not on file, a name ending in Unicode blanks, a bill number padded with blanks, an
// open room stay (valued by the client's rules) and services too long for their column.
TEST_F(OpdPanelRegisterTest, TheServerFillWritesTheCellsTheRowByRowFillWrote)
{
    tune("sychkoutty", "97");   // the open stay charged per night
    run("insert into PATIENT (code, Name) values ('P3', ?)", {QStringLiteral("Ravi Kumar\u00a0\t")});
    // O6 gathers the difficult amounts: 100.125, 50.005, 10.125 and 0.005 each end in half a
    // paisa, and 10 percent of 0.25 is 0.025. Two ways of rounding would part on such values.
    bill("O6", "O", "P3", "CGHS", on(3, 12, 9, 41, 37), "B6  ");
    run("update BILLS set consa = 2.5, dept = 'RAD', username = 'anita' where patno = 'O6'");
    line("O6", 1, "XR", "X-RAY", 1, 100.125, 10, on(3, 12));
    line("O6", 2, "BL", "Blood", 1, 0, 5, on(3, 12));
    // A null amount has to be valued the same way by both fills. In SQL a null makes the whole sum
    // of an expression null, while the client's conversion can turn it into 0, so this is where
    // they could differ.
    run("update BILLTR set amt = null, consp = null where patno = 'O6' and sno = '2'");
    line("O6", 3, "EC", "ECG", 1, 0.25, 10, on(3, 12));
    line("O6", 4, "EC", "ECG again", 1, 999, 0, on(3, 12));
    line("O6", 5, "BL", "Blood again", 1, 7.5, 50, on(3, 12));
    // The cancelled flag is stored once as a capital and once as a small letter. Both lines must
    // stay out; the 999 of the first would be easy to see in the total.
    run("update BILLTR set status = 'C' where patno = 'O6' and sno = '4'");
    run("update BILLTR set status = 'c' where patno = 'O6' and sno = '5'");
    payment("R61", "O6", 50.005, on(3, 12), "PA");
    payment("R62", "O6", 10.125, on(3, 13), "CR");
    payment("R63", "O6", 0.005, on(3, 13), "RF");
    payment("R64", "O6", 1.5, on(3, 14), "DB");
    payment("R65", "O6", 40, on(3, 14), "PA", "y");
    bill("O7", "G", "P2", "ECHS", on(3, 13));   // no lines, no payments, no names to find
    // Nulls take the place of the empty texts that the helper stores, and the department is one
    // that no master knows.
    run("update BILLS set consa = null, hsno = null, rectno = null, username = null, dept = 'NODEPT' "
        "where patno = 'O7'");
    bill("O8", "O", "P1", "CGHS", on(3, 14), "B8");   // an open room stay, valued to its discharge
    // The discharge flag is in small letters too. The open stay then has an end, 16 March, so its
    // value does not depend on the day of the run.
    run("update BILLS set discharge = 'y', disdate = ? where patno = 'O8'", {on(3, 16, 11)});
    run("insert into BILLTR (Patno, sno, icode, power, descr, qty, rate, amt, consp, adate, fromdate, Bdate) "
        "values ('O8', '1', 'R101', 'R101', 'Room', 1, 333.33, 333.33, 15, 'n', ?, ?)",
        {on(3, 14), on(3, 14)});
    payment("R81", "O8", 100, on(3, 14), "PA");
    bill("O9", "O", "P1", "CGHS", on(3, 15), "B9");   // services beyond the column's 250 characters
    // Fourteen times 19 characters and 13 commas make 279, which is past the 250 the column holds,
    // so both fills have to cut the text at the same place.
    for (int sno = 1; sno <= 14; ++sno)
        line("O9", sno, "BL", "Blood sugar fasting", 1, 10.005, 5, on(3, 15));
    bill("O10", "O", "P2", "CGHS", on(3, 16), "B10");   // line concessions of half a rupee and one and a half
    // Ten percent of 5 is 0.5, and for O11 ten percent of 15 is 1.5. Rounding halves to the even
    // number gives 0 and 2, rounding them up gives 1 and 2, so the first of the pair tells the two
    // rules apart.
    line("O10", 1, "XR", "X-RAY", 1, 5, 10, on(3, 16));
    bill("O11", "O", "P2", "CGHS", on(3, 16), "B11");
    line("O11", 1, "XR", "X-RAY", 1, 15, 10, on(3, 16));
    payment("R11", "O11", 13.5, on(3, 16), "PA");

    struct Case {
        const char* what;
        OpdPanelLayout layout;
        QVariantMap inputs;
        const char* roundOff;       // syrndoff
        const char* concessions;    // syrndcons
    };
    const QVariantMap byNumber{{"optDateWise", false}, {"txtfromBill", "O1"}, {"txtToBill", "O9"}};
    // The cases cross the two rounding settings, then change the selection and the layout, so that
    // every form of the server's statement is compared with the row-by-row fill.
    const Case cases[] = {
        {"by dates", OpdPanelLayout::Register, {}, "N", "Y"},
        {"concessions to the paisa", OpdPanelLayout::Register, {}, "N", "N"},
        {"amounts rounded off", OpdPanelLayout::Register, {}, "Y", "Y"},
        {"rounded off, concessions to the paisa", OpdPanelLayout::Register, {}, "Y", "N"},
        {"by registration numbers", OpdPanelLayout::Register, byNumber, "N", "Y"},
        {"services availed of one department", OpdPanelLayout::ServicesAvailedForm, {}, "N", "Y"},
    };
    // The fill and the settings are shared by the whole process. A destructor puts them back even
    // when an ASSERT leaves the test early, so the next test does not run with the slower fill or
    // a changed rounding.
    struct OnServerAfter {
        ~OnServerAfter()
        {
            panel_reports::setRegisterFill(WorkTableFill::OnServer);
            tune("syrndoff", "N");
            tune("syrndcons", "Y");
        }
    } restore;
    // Ordered by registration, because the two fills may put their rows into the table in a
    // different order and only the cells are to be compared.
    const QString read = QStringLiteral("select * from tmppanelopd order by regnno");
    for (const Case& c : cases) {
        tune("syrndoff", c.roundOff);
        tune("syrndcons", c.concessions);
        ReportRequest r = request("PrintPanelRegisterOPD", {QStringLiteral("CGHS"), QStringLiteral("ECHS"),
                                                            QStringLiteral("NOPANEL")},
                                  c.inputs);
        // Only this layout is given a department. The others keep the empty list, which takes all
        // departments.
        if (c.layout == OpdPanelLayout::ServicesAvailedForm)
            r.collections.insert(QStringLiteral("colldpt"), {QStringLiteral("RAD")});
        panel_reports::setRegisterFill(WorkTableFill::RowByRow);
        ASSERT_TRUE(buildReport(opdPanelRegisterReport(c.layout), r)) << c.what;
        // Both fills write to the same work table, so the cells of the first have to be read
        // before the second run replaces them.
        const QStringList expected = cellsOf(read);
        panel_reports::setRegisterFill(WorkTableFill::OnServer);
        ASSERT_TRUE(buildReport(opdPanelRegisterReport(c.layout), r)) << c.what;
        // Two empty tables would also be equal. At least three cells are asked for, so the
        // comparison cannot pass with nothing in it.
        EXPECT_GE(expected.size(), 3) << c.what;
        EXPECT_EQ(cellsOf(read), expected) << c.what;
    }
    // O8 has the open room stay. Its waiting text shows that this registration went through the
    // client's valuation even when the fill was on the server.
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral("CALCULATING FROM O8")))
        << "the registrations valued by the client are told as they are valued";
}

// Four admissions that part the three selections: one discharged with all kinds of receipts, one
// still open, one of another panel, and one admitted before the period but discharged in its last
// minute.
class IpdPanelRegisterTest : public PanelReportsTest {
protected:
    void SetUp() override
    {
        PanelReportsTest::SetUp();
        tune("sychkoutty", "97");   // a night charged per night
        bill("I1", "I", "P1", "CGHS", on(3, 2));
        discharge("I1", on(3, 9), "B/10", 9000, 1000);
        payment("A1", "I1", 5000, on(3, 2), "AD");
        payment("C1", "I1", 500, on(3, 9), "CR");
        payment("F1", "I1", 200, on(3, 9), "RF");
        // I2 has no discharge and no payment. Its room line is marked as not yet closed, so its
        // amount grows with the day of the run, and the tests cannot hold a fixed figure for it.
        bill("I2", "I", "P2", "CGHS", on(3, 20));   // still in the hospital: an open room stay
        run("update BILLS set consinch = 'DR2' where patno = 'I2'");
        run("insert into BILLTR (Patno, sno, icode, power, descr, qty, rate, amt, consp, adate, fromdate) "
            "values ('I2', '1', 'R101', 'R101', 'Room', 1, 1000, 1000, 0, 'N', ?)",
            {on(3, 20)});
        bill("I3", "I", "P1", "ECHS", on(3, 3));
        discharge("I3", on(3, 5), "B/11", 100, 0);
        // Admitted on 20 February, so the selection by admission must leave I4 out while the
        // selection by discharge finds it, thirty seconds before the period ends.
        bill("I4", "I", "P1", "CGHS", on(2, 20));
        discharge("I4", on(3, 31, 23, 59, 30), "B/12", 300, 0);
    }
};

TEST_F(IpdPanelRegisterTest, AdmissionsBillsAndDischargesOfTheChosenPanels)
{
    const QStringList fields{"Regnno", "pname", "adate", "ddate", "billno", "panelidno", "consname", "amt", "conc",
                             "credit", "refund", "paid", "balance", "panel"};
    const ReportRequest byAdmission = request("PrintPanelReportIPD", {QStringLiteral("CGHS")});
    const QStringList admitted = rowsOf(ipdPanelRegisterReport(), byAdmission, fields);
    ASSERT_EQ(admitted.size(), 2);
    // Gross 10000 less the concession of 1000 is 9000 to pay. Less the credit note of 500 and the
    // 5000 paid, plus the 200 refunded, that leaves 3700.
    EXPECT_EQ(admitted[0], u"I1|Asha Rao|2026-03-02 00:00|2026-03-09 00:00|B/10|H-I1|Dr. Anil Mehta|10000|1000|500|200|"
                           "5000|3700|Central Govt");
    // Only the start of the row is compared, because the amounts of an open stay change from day
    // to day. The discharge date and the bill number are empty.
    EXPECT_TRUE(admitted[1].startsWith(u"I2|Vikram Shah|2026-03-20 00:00|||H-I2|Bina Kapoor|")) << admitted[1].toStdString();

    // Both panels are chosen, so I4 with bill B/12 stays out through the number range alone. I2
    // has no bill number and is left out as well.
    ReportRequest byBill = request("PrintPanelReportIPD", {QStringLiteral("CGHS"), QStringLiteral("ECHS")},
                                   {{"optAdmission", false}, {"optbill", true}, {"optdischarge", false},
                                    {"txtfromBill", "B/10"}, {"txtToBill", "B/11"}});
    EXPECT_EQ(rowsOf(ipdPanelRegisterReport(), byBill, {"Regnno", "panel"}),
              (QStringList{"I1|Central Govt", "I3|Ex-servicemen"}));
    EXPECT_EQ(headingOf(ipdPanelRegisterReport(), byBill), QStringLiteral("Panel wise Report of Bills From B/10 TO B/11"));
    // B/0 sorts before B/10, so the range runs backwards. It gives a report without rows, not a
    // refusal, which is why the list is empty and not "(none)".
    byBill.inputs.insert(QStringLiteral("txtToBill"), QStringLiteral("B/0"));
    EXPECT_TRUE(rowsOf(ipdPanelRegisterReport(), byBill, {"Regnno"}).isEmpty()) << "a range backwards";

    const ReportRequest byDischarge = request("PrintPanelReportIPD", {QStringLiteral("CGHS")},
                                              {{"optAdmission", false}, {"optbill", false}, {"optdischarge", true}});
    // I2 has no discharge and I3 belongs to ECHS, so two are left. I1 was discharged on the 9th
    // and I4 on the evening of the last day.
    EXPECT_EQ(rowsOf(ipdPanelRegisterReport(), byDischarge, {"Regnno"}), (QStringList{"I1", "I4"}));
    EXPECT_EQ(headingOf(ipdPanelRegisterReport(), byDischarge),
              QStringLiteral("Panel wise Report of Discharges From 01/03/2026 TO 31/03/2026"));
}

// An admission still in the hospital is valued as on the day of the run: its open stay is charged
// up to today, as the billing computations charge it.
TEST_F(IpdPanelRegisterTest, AnAdmissionStillInTheHospitalIsValuedAsOnTheRunDate)
{
    QDateTime today = serverDate();
    // The function takes these as variables it can write to, so the gross and the concession come
    // back through them although only the returned amount is used here.
    QString kind = QStringLiteral("PROV");
    double gross = 0, concession = 0;
    const double expected = billAmount(QStringLiteral("I2"), today, kind, gross, concession);
    // The stay began on 20 March 2026 at 1000 a night. Had it been valued at a single night, the
    // comparison below could pass without showing that it is charged up to the run date.
    ASSERT_GT(expected, 1000) << "an open stay of more than one day";
    const QStringList rows =
        rowsOf(ipdPanelRegisterReport(), request("PrintPanelReportIPD", {QStringLiteral("CGHS")}), {"Regnno", "pay", "balance"});
    ASSERT_EQ(rows.size(), 2);
    // I2 has paid nothing, so the payable amount and the balance are the same figure.
    EXPECT_EQ(rows[1].toStdString(), QStringLiteral("I2|%1|%1").arg(numberText(expected)).toStdString());
}

// The consultant in charge is found by his code as the bill holds it, in any case and between
// blanks; a code not on file is printed as stored.
TEST_F(IpdPanelRegisterTest, TheConsultantInChargeIsFoundInAnyCaseBetweenBlanksOrPrintedAsStored)
{
    run("update BILLS set consinch = ' dr2 ' where patno = 'I1'");
    run("update BILLS set consinch = 'NOSUCH' where patno = 'I2'");
    // The title goes with the name only where the master has one, so DR2 is printed as Bina Kapoor
    // with no blank in front.
    EXPECT_EQ(rowsOf(ipdPanelRegisterReport(), request("PrintPanelReportIPD", {QStringLiteral("CGHS")}),
                     {"Regnno", "consname"}),
              (QStringList{"I1|Bina Kapoor", "I2|NOSUCH"}));
}

TEST_F(IpdPanelRegisterTest, OnlyBlankPanelCodesSayToSelectAPanel)
{
    ui().expectMessage(QStringLiteral("SELECT A PANEL"));
    // One code of blanks and one null text: a list that has entries but no usable code counts as
    // no choice at all.
    const ReportRequest r = request("PrintPanelReportIPD", {QStringLiteral("  "), QString()});
    EXPECT_EQ(rowsOf(ipdPanelRegisterReport(), r, {"Regnno"}), QStringList{QStringLiteral("(none)")});
    // The OPD register names its picker in the same situation and this one names nothing, so the
    // two reports differ here on purpose of the test.
    EXPECT_TRUE(r.focusControl.isEmpty()) << "the focus stays where it was";
    ui().verifyDone();
}

// Admissions counted in a table whose columns depend on the data. The helpers set the consultant
// of each admission and read the columns as caption=field, which shows which code got which field.
class PanelCountsTest : public PanelReportsTest {
protected:
    static void admission(const char* patno, const char* consultant, const char* panel, const QDateTime& when)
    {
        bill(patno, "I", "P1", panel, when);
        // The common helper always stores DR1, so the consultant is put in afterwards; an empty
        // text stands for an admission without one.
        run("update BILLS set consinch = ? where patno = ?", {s(consultant), s(patno)});
    }
    static QStringList columnFields(const ReportProcedure& procedure, const ReportRequest& r)
    {
        std::optional<ReportDefinition> report = buildReport(procedure, r);
        QStringList fields;
        if (report)
            for (const auto& c : report->columns)
                fields.append(c.value->CAPTION + u'=' + c.value->varname);
        return fields;
    }
};

TEST_F(PanelCountsTest, AdmissionsByConsultantAndPanelWithTheRestUnderOther)
{
    // Midnight at the start of the first day is in the period, and midnight at the start of 1
    // April, used for I8, is out. Together with I3 at 23:59:30 that holds both ends.
    admission("I1", "DR1", "CGHS", on(3, 1, 0, 0));
    admission("I2", "DR1", "CGHS", on(3, 4));
    admission("I3", "DR1", "cghs ", on(3, 31, 23, 59, 30));   // another case and a blank: the same panel
    admission("I4", "DR1", "", on(3, 6));                      // no panel: Other
    admission("I5", "DR2", "GONE", on(3, 7));                  // a panel no longer on file: Other
    admission("I6", "DR2", "ECHS", on(3, 8));
    admission("I7", "", "ECHS", on(3, 9));                      // no consultant: a line without a name
    admission("I8", "DR1", "CGHS", on(4, 1, 0, 0));            // the day after: out
    bill("O1", "O", "P1", "CGHS", on(3, 5));                    // OPD: out
    const ReportRequest r = request("PrintPanelConsReport", {});
    // Each panel of the master gets a numbered column with its code as caption, and Other always
    // closes the row.
    EXPECT_EQ(columnFields(panelConsultantReport(), r),
              (QStringList{"Consultant Name=cons", "CGHS=P001", "ECHS=P002", "Other=Other"}));
    // Anil Mehta has I1, I2 and I3 under CGHS and I4 under Other. A dash stands for a cell without
    // a count, and the line without a consultant sorts first.
    EXPECT_EQ(rowsOf(panelConsultantReport(), r, {"cons", "P001", "P002", "Other"}),
              (QStringList{"|-|1|-", "Anil Mehta|3|-|1", "Bina Kapoor|-|1|1"}));
    EXPECT_EQ(headingOf(panelConsultantReport(), r),
              QStringLiteral("Patients Of Different Panels Administered By Consultants From 01/03/2026 To 31/03/2026"));
}

TEST_F(PanelCountsTest, AdmissionsByConsultantAndTheRoomTypeOfTheirLatestRoom)
{
    run("insert into RTYPE (code, name, orderno) values ('GEN', 'General', 1), ('PVT', 'Private', 2)");
    // Room R3 has the type ANX, which the type master does not know. The report has to make a
    // column for it and not lose the stay.
    run("insert into ROOMMAST (code, name, rtype) values ('R1', 'Bed 1', 'GEN'), ('R2', 'Suite', 'PVT'), "
        "('R3', 'Annexe', 'ANX')");
    // Adds one stay in a room from a given time. The amount is 0 because this report counts stays
    // and reads no money.
    const auto room = [](const char* patno, const char* code, const QDateTime& from, int sno) {
        run("insert into BILLTR (Patno, sno, icode, power, qty, amt, fromdate) values (?, ?, ?, ?, 1, 0, ?)",
            {s(patno), QString::number(sno), s(code), s(code), from});
    };
    admission("I1", "DR1", "CGHS", on(3, 2));
    room("I1", "R1", on(3, 2), 1);
    room("I1", "R2", on(3, 4), 2);    // moved: counted under the latest room's type
    admission("I2", "DR1", "CGHS", on(3, 3));
    room("I2", "R1", on(3, 3), 1);
    admission("I3", "DR1", "ECHS", on(3, 5));
    room("I3", "R3", on(3, 5), 1);    // a room type the master lacks: a column of its own
    admission("I4", "DR2", "CGHS", on(3, 6));   // no room at all
    admission("I5", "", "CGHS", on(3, 7));
    room("I5", "R1", on(3, 7), 1);

    // The messages come in this order on every full run. They are kept in a function because a
    // test that builds the report twice has to queue them twice.
    const auto expectWarnings = [this] {
        ui().expectMessage(QStringLiteral("Consultant Incharge Not Filled Of Patno I5"));
        ui().expectMessage(QStringLiteral("Room Not Filled Of Patno I3"));   // ANX is not in the master
        ui().expectMessage(QStringLiteral("Room Not Filled Of Patno I4"));
    };
    expectWarnings();
    ReportRequest all = request("PrintPanelWiseRoomOcp", {});
    std::optional<ReportDefinition> report = buildReport(panelRoomOccupancyReport(), all);
    ASSERT_TRUE(report);
    QStringList fields;
    for (const auto& c : report->columns)
        fields.append(c.value->CAPTION + u'=' + c.value->varname);
    // The types of the master come first in their order, then ANX, then the column for patients
    // without a room, and the total closes the row.
    EXPECT_EQ(fields, (QStringList{"Consultant=cons", "GEN=d01", "PVT=d02", "ANX=d03", "No Room=d04", "Total=total"}));
    // The two blanks after "of" are right: no panel is chosen, so the name between them is empty.
    EXPECT_EQ(report->options.headings[0], QStringLiteral("Total Stay in Hospital of  From 01/Mar/2026 To 31/Mar/2026"));
    ui().verifyDone();
    expectWarnings();
    // Anil Mehta has I2 in GEN, I1 in PVT after the move and I3 in ANX, three in all. I4 has no
    // room and is counted in d04, so no admission drops out of the totals.
    EXPECT_EQ(rowsOf(panelRoomOccupancyReport(), all, {"cons", "d01", "d02", "d03", "d04", "total"}),
              (QStringList{"|1|-|-|-|1", "Anil Mehta|1|1|1|-|3", "Bina Kapoor|-|-|-|1|1"}));
    ui().verifyDone();
    // Queued twice because the heading and the rows below each build the report. I4 and I5 belong
    // to CGHS and raise no message in this selection.
    ui().expectMessage(QStringLiteral("Room Not Filled Of Patno I3"));   // the ECHS patient, once a run
    ui().expectMessage(QStringLiteral("Room Not Filled Of Patno I3"));
    EXPECT_EQ(headingOf(panelRoomOccupancyReport(), request("PrintPanelWiseRoomOcp", {}, {{"chkpanel", true}, {"txtpanel", "ECHS"}})),
              QStringLiteral("Total Stay in Hospital of Ex-servicemen From 01/Mar/2026 To 31/Mar/2026"));
    // ANX keeps the field d03 though only one panel is counted, since the columns of the type
    // master come before it whether they are used or not.
    EXPECT_EQ(rowsOf(panelRoomOccupancyReport(),
                     request("PrintPanelWiseRoomOcp", {}, {{"chkpanel", true}, {"txtpanel", "ECHS"}}),
                     {"cons", "d03", "total"}),
              (QStringList{"Anil Mehta|1|1"}));
}

// A failed statement ends the occupancy run: it is written to the error log under the report's
// name and reaches the form, which shows it, rather than ending the run without a word.
TEST_F(PanelCountsTest, AFailureOfTheOccupancyRunIsLoggedAndReachesTheForm)
{
    // The log is written only while this setting is on, so it is turned on before the failure.
    tune("syenablelog", "Y");
    admission("I1", "DR1", "CGHS", on(3, 2));
    // Without the room master the report's query must fail in the database, after the run has
    // already begun.
    dbConnection().executeUtility(QStringLiteral("drop table ROOMMAST"));
    EXPECT_THROW(buildReport(panelRoomOccupancyReport(), request("PrintPanelWiseRoomOcp", {})), Error);
    QByteArray logged;
    QDir logs(home());
    // All files of the test's home folder are read together, so the test does not depend on the
    // name of the log file.
    for (const QString& name : logs.entryList(QDir::Files)) {
        QFile f(logs.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            logged += f.readAll();
    }
    EXPECT_TRUE(logged.contains("inside hospital stay")) << logged.constData();
}

TEST_F(PanelCountsTest, MoreThanNinetyNineRoomTypesGoOnPastD99)
{
    // The codes run from T000 to T100, padded to three digits so that their order as text is also
    // their order as numbers.
    for (int i = 0; i < 101; ++i)
        run("insert into RTYPE (code, name) values (?, ?)", {QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Type")});
    run("insert into ROOMMAST (code, name, rtype) values ('R1', 'Bed 1', 'T100')");
    admission("I1", "DR1", "CGHS", on(3, 2));
    run("insert into BILLTR (Patno, sno, icode, power, qty, amt, fromdate) values ('I1', '1', 'R1', 'R1', 1, 0, ?)",
        {on(3, 2)});
    const ReportRequest r = request("PrintPanelWiseRoomOcp", {});
    const QStringList fields = columnFields(panelRoomOccupancyReport(), r);
    // The consultant, 101 room types and the total make 103. The one admission has a room of a
    // known type, so no further column is added.
    ASSERT_EQ(fields.size(), 103);
    // The consultant is at index 0 and T000 at index 1 with the field d01, so T099 is at index 100
    // with d100.
    EXPECT_EQ(fields[100], u"T099=d100");
    EXPECT_EQ(fields[101], u"T100=d101");
    EXPECT_EQ(rowsOf(panelRoomOccupancyReport(), r, {"cons", "d101", "total"}), (QStringList{"Anil Mehta|1|1"}));
}

// Each line stands for one rule of the concession report: the own rate against the charge, a
// charge above the rate, a percentage off, no quantity, a date outside the period, and an
// admission with a discharge date but no discharge.
class PanelConcessionTest : public PanelReportsTest {
protected:
    void SetUp() override
    {
        PanelReportsTest::SetUp();
        // The panel has a rate of its own for the X-ray, 300 against the hospital's 500. The
        // report must not use it: with 300 the two X-rays of I1 would come to 600 and not 1000.
        run("insert into PANELSERVRATE (panel, icode, Rate, IPDRATE) values ('CGHS', 'XR', 300, 300)");
        // I1 was admitted in February and discharged on 9 March. Its February lines are listed in
        // the March report, so the discharge date decides for an in-patient and not the date of
        // the line.
        bill("I1", "I", "P1", "CGHS", on(2, 20), "", "");
        discharge("I1", on(3, 9), "B/10", 0, 0);
        line("I1", 1, "XR", "X-RAY", 2, 800, 0, on(2, 21));    // own 2 x 500 against 800 charged
        line("I1", 2, "BL", "Blood", 1, 120, 0, on(2, 22));    // charged more than the own rate: 0
        line("I1", 3, "EC", "ECG", 1, 200, 25, on(3, 1));      // 25 % off the charged amount
        line("I1", 4, "BL", "Blood", 0, 0, 0, on(3, 1));       // no quantity: nothing either way
        bill("O1", "O", "P2", "CGHS", on(3, 5), "", "R1");
        line("O1", 1, "XR", "X-RAY", 1, 300, 0, on(3, 5), "R1");
        // The registration is in the period but this line is dated midnight of 1 April, so for an
        // out-patient the line's own date decides and it is left out.
        line("O1", 2, "BL", "Blood", 1, 80, 0, on(4, 1, 0, 0), "R1");   // the line's own date is out
        bill("O2", "O", "P2", "ECHS", on(3, 6), "", "R2");
        line("O2", 1, "XR", "X-RAY", 1, 250, 0, on(3, 6), "R2");
        bill("I2", "I", "P2", "CGHS", on(3, 1), "", "");
        // I2 keeps discharge N, which the date alone does not change. It is listed in general, and
        // left out when only discharged patients are asked for.
        run("update BILLS set disdate = ? where patno = 'I2'", {on(3, 30)});   // a date, not discharged
        line("I2", 1, "EC", "ECG", 1, 150, 0, on(3, 2));
    }
};

TEST_F(PanelConcessionTest, OwnRateTimesQuantityAgainstTheChargedAmount)
{
    const QStringList fields{"patno", "panel", "billno", "pname", "service", "sdate", "actamt", "givamt", "conamt", "DCODE"};
    // The concession is the own amount less the given amount, but never below 0: 1000 - 800 = 200,
    // and 100 against 120 gives 0. The ECG with 25 percent off 200 gives 150 and 50. O1 has no
    // bill number and shows its receipt number R1.
    EXPECT_EQ(rowsOf(panelConcessionReport(), request("PrintPenalwiseConcessionReport", {QStringLiteral("CGHS")}), fields),
              (QStringList{"I1|CGHS|B/10|Asha Rao|Blood test|2026-02-22 00:00|100|120|0|PAT",
                           "I1|CGHS|B/10|Asha Rao|Blood test|2026-03-01 00:00|0|0|0|PAT",
                           "I1|CGHS|B/10|Asha Rao|X-RAY|2026-02-21 00:00|1000|800|200|RAD",
                           "I1|CGHS|B/10|Asha Rao|ECG|2026-03-01 00:00|200|150|50|RAD",
                           "I2|CGHS||Vikram Shah|ECG|2026-03-02 00:00|200|150|50|RAD",
                           "O1|CGHS|R1|Vikram Shah|X-RAY|2026-03-05 00:00|500|300|200|RAD"}))
        << "by panel and department; the hospital's own rate, not the panel's";

    struct Case {
        QVariantMap inputs;
        QStringList departments;
        const char* patnos;
    };
    // Restricting to discharged patients drops I2 and keeps O1, so the choice touches in-patients
    // only. A department that is not on file selects nothing and does no harm beside RAD.
    const Case cases[] = {
        {{{"comIPDOPD", "OPD"}}, {}, "O1"},
        {{{"comIPDOPD", "IPD"}}, {}, "I1,I1,I1,I1,I2"},
        {{{"comIPDOPD", "Both"}, {"chkDischargeOnly", true}}, {}, "I1,I1,I1,I1,O1"},
        {{}, {QStringLiteral("PAT")}, "I1,I1"},
        {{}, {QStringLiteral("RAD"), QStringLiteral("NONE")}, "I1,I1,I2,O1"},
    };
    for (const Case& c : cases) {
        ReportRequest r = request("PrintPenalwiseConcessionReport", {QStringLiteral("CGHS")}, c.inputs);
        // This replaces the empty list that the helper put in, so the cases without departments
        // still run for all of them.
        r.collections.insert(QStringLiteral("colldpt"), c.departments);
        EXPECT_EQ(rowsOf(panelConcessionReport(), r, {"patno"}).join(u','), s(c.patnos))
            << c.inputs.keys().join(u',').toStdString() << " " << c.departments.join(u',').toStdString();
    }
    EXPECT_EQ(headingOf(panelConcessionReport(), request("PrintPenalwiseConcessionReport", {QStringLiteral("CGHS")})),
              QStringLiteral("Panel Wise Concession Report From 01/03/2026 To 31/03/2026"));
}

// Each refusal has its own message and its own control for the focus. The full run afterwards
// shows that neither refusal left the report in a state that stops the next one.
TEST_F(PanelConcessionTest, MissingChoicesSayWhichAndLeaveNoTable)
{
    ReportRequest noPanel = request("PrintPenalwiseConcessionReport", {});
    ui().expectMessage(QStringLiteral("First Select A Panel"));
    EXPECT_EQ(rowsOf(panelConcessionReport(), noPanel, {"patno"}), QStringList{QStringLiteral("(none)")});
    EXPECT_EQ(noPanel.focusControl, QStringLiteral("cmdMultiPanel"));
    ReportRequest noDepartments = request("PrintPenalwiseConcessionReport", {QStringLiteral("CGHS")});
    // The key itself is removed. An empty list would mean all departments, so only a missing one
    // counts as no choice.
    noDepartments.collections.remove(QStringLiteral("colldpt"));
    ui().expectMessage(QStringLiteral("No Department is Selected"));
    EXPECT_EQ(rowsOf(panelConcessionReport(), noDepartments, {"patno"}), QStringList{QStringLiteral("(none)")});
    EXPECT_EQ(noDepartments.focusControl, QStringLiteral("cmddepartmet"));
    ui().verifyDone();
    EXPECT_EQ(rowsOf(panelConcessionReport(), request("PrintPenalwiseConcessionReport", {QStringLiteral("CGHS")}), {"patno"})
                  .size(),
              6);
    // The run's table is a temporary one, and each database lists those in its own catalog, so the
    // question is asked in two forms.
    const QString leftover = testingOnPostgres()
                                 ? QStringLiteral("select count(*) from pg_tables where tablename like 'xttmptab%'")
                                 : QStringLiteral("select count(*) from sqlite_temp_master where name like 'xttmptab%'");
    EXPECT_EQ(toNumber(openRecordset(SqlFragment(leftover)).value(0)), 0) << "the run's table went with the run";
}

// The summary as the report viewer lays it out (the totals of each department alone), its pages
// painted to a PDF file.
TEST_F(PanelConcessionTest, TheSummaryByDepartmentPrintsAsGoldenPdfText)
{
    std::optional<ReportDefinition> report = buildReport(
        panelConcessionReport(),
        request("PrintPenalwiseConcessionReport", {QStringLiteral("CGHS")}, {{"chkSummaryOnly", true}}));
    ASSERT_TRUE(report);
    initPrinterCodes();
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    // Margins other than the start-up's, so that the page shows the viewer placing its text by them.
    app().pageTop = 2;    // lines from the top
    app().pageLeft = 5;
    ViewerReport v;
    // The viewer is given its own shared copies of the columns and the rows. The total labels are
    // worked out from those columns, so they have to be set first.
    v.COLL = std::make_shared<reportColumnList>(report->columns);
    v.labelcoll = labelTotalsFor(*v.COLL);
    v.rs = std::make_shared<Recordset>(report->rows);
    v.headings = report->options.headings;
    v.showgt = true;
    // The date of the run would change the page every day and the golden text would never match
    // again.
    v.hideRunDate = true;
    ViewerPages pages(v, QSize(15840, 11520));   // letter, landscape
    pages.layoutAll();
    const QString pdf = QDir(home()).filePath(QStringLiteral("concessions.pdf"));
    {
        // The writer lives in its own block because the PDF is completed when it is destroyed;
        // read before that, the file would be unfinished.
        QPdfWriter writer(pdf);
        paintPages(writer, pages.pages());
    }
    const QStringList texts = pdfPages(pdf);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(matchesGoldenText(texts[0], QStringLiteral("panel_concession_summary.txt")));
}

// A workstation printing the concession report of one panel twenty times within a few seconds:
// its rows each time, then how many of the run tables are left in the database.
VITALORA_CHILD(printPanelConcessions)
{
    // This runs in a process of its own, so it has to connect to the database of the parent test
    // and install its own dialogs before the report can ask for anything.
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    QTextStream out(stdout);
    ReportRequest r = periodRequest("PrintPenalwiseConcessionReport");
    // The panel comes from the arguments, so that two children can print different panels and a
    // row of the wrong one shows at once.
    r.collections.insert(QStringLiteral("collpanel"), {args.value(0)});
    r.collections.insert(QStringLiteral("colldpt"), {});
    for (int i = 0; i < 20; ++i)
        out << "rows:" << reportRowTexts(panelConcessionReport(), r, {"patno", "conamt"}).join(u',') << '\n';
    // This workstation's own tables: the other one may be in the middle of a run.
    const QString leftover =
        testingOnPostgres() ? QStringLiteral("select count(*) from pg_tables where tablename like 'xttmptab%' and "
                                             "schemaname = (select nspname from pg_namespace where oid = pg_my_temp_schema())")
                            : QStringLiteral("select count(*) from sqlite_temp_master where name like 'xttmptab%'");
    // Counted after the last run. A single table left by one of the twenty would make this more
    // than 0.
    out << "left:" << toNumber(openRecordset(SqlFragment(leftover)).value(0)) << '\n';
    out.flush();
    return 0;
}

TEST_F(PanelConcessionTest, TwoWorkstationsInTheSameSecondEachGetTheirOwnRowsAndLeaveNoTable)
{
    // Both children are created before either is waited for, so their runs overlap. Waiting for
    // the first before starting the second would test nothing about two workstations.
    Child first(QStringLiteral("printPanelConcessions"), {QStringLiteral("CGHS")});
    Child second(QStringLiteral("printPanelConcessions"), {QStringLiteral("ECHS")});
    const ChildResult one = first.wait(120000);
    const ChildResult two = second.wait(120000);
    ASSERT_EQ(one.exitCode, 0) << one.output.constData();
    ASSERT_EQ(two.exitCode, 0) << two.output.constData();
    // The whole line has to appear exactly twenty times, so a run with a row too few, too many or
    // from the other panel lowers the count. The figures are those of the fixture, in the order of
    // panel and department.
    EXPECT_EQ(one.output.count("rows:I1|0,I1|0,I1|200,I1|50,I2|50,O1|200\n"), 20) << one.output.constData();
    // One X-ray at the own rate of 500, charged at 250, leaves 250.
    EXPECT_EQ(two.output.count("rows:O2|250\n"), 20) << two.output.constData();
    EXPECT_TRUE(one.output.contains("left:0\n")) << one.output.constData();
    EXPECT_TRUE(two.output.contains("left:0\n")) << two.output.constData();
    // On PostgreSQL the catalog shows the temporary tables of all sessions, so the parent can look
    // once more for both children. A temporary table in SQLite is visible only to the connection
    // that made it, and each child has already counted its own.
    if (testingOnPostgres()) {
        EXPECT_EQ(toNumber(openRecordset(SqlFragment(QStringLiteral(
                                             "select count(*) from pg_tables where tablename like 'xttmptab%'")))
                               .value(0)),
                  0)
            << "no workstation's table is left on the server";
    }
}

}  // namespace panel_reports_test
}  // namespace vitalora::test

