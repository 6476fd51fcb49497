// The standard reports on deposits and IPD balances: the nine methods' columns in columns-only mode
// (no statement, no table touched); one admitted patient with deposits, a cancelled receipt and a
// credit note giving one balance in the IPD bill window, the deposit exhaust list, the balance
// report and the patient-wise balance; the deposit exhaust list (who is listed, room rent to the
// next day, golden text-writer bytes); the discharged and admitted patients (day bounds, consultant
// ranges compared as text, both layouts' order, the empty message); two workstations printing the
// discharge and the admitted patient reports at once, each with its own rows, an older shared
// tmptable left alone; the admissions under departments (by department first); the collection
// summary (cancelled rows, kinds outside the groups, golden PDF text of a day of credit notes
// only); the balance report (zero balances, panels); the patient stay summary (room days by type,
// an unknown room type, settlement groups, diet lines); the bills payment register (bill ranges as
// text, the still admitted valued on the run date); the patient-wise balance.

#include "../printing/pdf_text.h"
#include "reports/patient_stay_summary.h"
#include "standard_report_runs.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/hospital_rows.h"
#include "support/scripted_ui.h"
#include "support/test_database.h"

#include "billing/bill_amount.h"
#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "ipd/bill/ipd_bill.h"
#include "ipd/bill/ipd_bill_load.h"
#include "printing/pdf_report_writer.h"
#include "printing/print_frame.h"
#include "reports/deposit_report_parts.h"
#include "reports/deposit_reports.h"
#include "reports/report_launchers.h"
#include "reports/report_parameters_form.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QTest>
#include <QTextStream>
#include <QUrl>

namespace vitalora::test {
namespace deposit_reports_test {

// The default of ten in the morning matters for room stays, which are counted by nights with
// checkout at noon. Tests of a day's edge pass midnight or 23:59:30 themselves.
QDateTime on(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// A setting: stored when the settings table has it, else only in the settings cache.
void setting(const QString& code, const QString& value)
{
    // A code with a row in the settings table is changed there; one without a row is added to the
    // cache alone, so that the code under test finds a value in either case.
    if (hasTuningCode(code))
        setTuning(code, value);
    else
        app().tuningCache.add(syprop{code, QString(), value}, code);
}

// Values are bound in the order of the question marks. Text written into the statement itself
// needs its apostrophes doubled, as in the bill number B'7 further down.
void run(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// The hospital every test starts from: consultants, room types and rooms (one room of a type that
// is not on file), a panel and two patients.
void writeMasters()
{
    // The codes C1, C10 and C2 are chosen for the range tests: as text C10 lies between the other
    // two, as a number it would lie beyond them.
    run("insert into CONSMAST (code, Name) values ('DR1', 'Dr One'), ('DR2', 'Dr Two'), ('C1', 'Dr C1'), "
        "('C10', 'Dr C10'), ('C2', 'Dr C2')");
    run("insert into RTYPE (code, name, orderno) values ('GEN', 'General ward', 1), ('PVT', 'Private', 2)");
    // R301 has the type NOTYPE, which RTYPE does not hold. The stay summary must still count days
    // spent there, in its column for other rooms.
    run("insert into ROOMMAST (code, name, rtype) values ('R101', 'Bed 101', 'GEN'), ('R102', 'Bed 102', 'GEN'), "
        "('R201', 'Suite 1', 'PVT'), ('R301', 'Annexe', 'NOTYPE')");
    run("insert into PANEL (code, name) values ('CGHS', 'Central Govt')");
    run("insert into PATIENT (code, Name, Sex) values ('P1', 'Asha Rao', 'F'), ('P2', 'Vikram Shah', 'M')");
}

// A registration of kind typ; not discharged.
void registration(const char* patno, const QDateTime& admission, const char* pcode = "P1", const char* consinch = "DR1",
                  const char* panel = "", const char* typ = "I")
{
    // The amounts start at zero and the discharge flag at N, not at null. Tests of null amounts or
    // of a missing flag set them afterwards with an update of their own.
    run("insert into BILLS (Patno, typ, Pcode, admission, consinch, Panel, discharge, totalamt, dptcons, consa, amt) "
        "values (?, ?, ?, ?, ?, ?, 'N', 0, 0, 0, 0)",
        {s(patno), s(typ), s(pcode), admission, s(consinch), s(panel)});
}

// The bill as a save stores it: totals of the lines, the line concessions and the bill's own.
void storeTotals(const char* patno, double gross, double lineConcession, double billConcession)
{
    // The net amount is worked out here and is not read back from the lines: 2500 gross with 50 of
    // line concession and nothing on the bill stores 2450. Nothing checks it against the lines, so
    // a test can give a bill totals without writing any.
    run("update BILLS set totalamt = ?, dptcons = ?, consa = ?, amt = ? where patno = ?",
        {gross, lineConcession, billConcession, gross - lineConcession - billConcession, s(patno)});
}

void discharge(const char* patno, const char* billno, const QDateTime& when)
{
    // Flag, date and bill number are set together on an existing row, so the registration has to
    // be written first. A test that wants them out of step changes one of them afterwards.
    run("update BILLS set discharge = 'Y', disdate = ?, billno = ? where patno = ?", {when, s(billno), s(patno)});
}

// A room stay (a line whose power is its room), open ("N") or closed.
void roomLine(const char* patno, const char* sno, const char* room, const QDateTime& from, double days, double rate,
              bool open = false)
{
    // The room code goes into both icode and power, and power is what marks the line as a stay.
    // The amount is days times rate, so 2 days at 1000 store 2000. An open stay has N in adate and
    // is charged on by the reports that value a patient as on a day.
    run("insert into BILLTR (Patno, sno, icode, power, fromdate, bdate, qty, rate, amt, consp, adate) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)",
        {s(patno), s(sno), s(room), s(room), from, from, days, rate, days * rate, open ? s("N") : s("Y")});
}

void serviceLine(const char* patno, const char* sno, const char* icode, double amt, double consp,
                 const QDateTime& when)
{
    // The blank power keeps this line from being taken for a room stay. The amount is stored gross
    // with the concession as a percentage beside it: 500 at 10 is worth 450 on the bill.
    run("insert into BILLTR (Patno, sno, icode, power, fromdate, bdate, qty, rate, amt, consp, adate) "
        "values (?, ?, ?, '', ?, ?, 1, ?, ?, ?, 'Y')",
        {s(patno), s(sno), s(icode), when, when, amt, amt, consp});
}

// The default cancel mark is a null of string type, not N, so most receipts here also check that a
// missing mark means a live receipt. The ptype decides which column the amount falls in and
// whether it lowers or raises the balance.
void pay(const char* rectno, const char* patno, const char* ptype, double amt, const QDateTime& when,
         QVariant cancel = QVariant(QMetaType(QMetaType::QString)))
{
    // The counter runs on through all the tests of the process, so serial numbers differ even
    // between receipts of different registrations.
    static int sno = 0;
    run("insert into PAYMENT (Patno, sno, paymode, rectno, ptype, amt, Bdate, cancel) values (?, ?, 'C', ?, ?, ?, ?, ?)",
        {s(patno), ++sno, s(rectno), s(ptype), amt, when, cancel});
}

// Gives every deposit report test the same masters, room-day rules and freshly registered report
// methods. The helpers build a report through its procedure and request, without going through the
// parameter form.
class DepositReportsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        // The cache is loaded before the two settings are written, because setting() may put a
        // value in the cache alone and the load must not come after it.
        loadTuningCache();
        // Room days counted by nights, checkout at noon.
        setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        // With checkout at noon and stays counted by nights, a patient in since ten in the morning
        // of the 20th has two nights by the 22nd. The expected amounts of the open stays rest on
        // this.
        setting(QStringLiteral("sychkouttm"), QStringLiteral("12"));
        // Clearing first leaves just the deposit reports to be found by name. TearDown clears
        // again, so the next fixture starts with none of them.
        reportMethods().clear();
        registerDepositReports();
        writeMasters();
    }
    void TearDown() override
    {
        reportMethods().clear();
        StandardReportRunTest::TearDown();
    }

    static QStringList rowsOf(const ReportProcedure& procedure, const ReportRequest& r, const QStringList& fields)
    {
        return reportRowTexts(procedure, r, fields);
    }
    // Builds the report once more to read its options, so messages and wait texts of the run
    // appear a second time when a test has already asked for the rows.
    static ReportRunOptions optionsOf(const ReportProcedure& procedure, const ReportRequest& r)
    {
        std::optional<ReportDefinition> report = buildReport(procedure, r);
        return report ? report->options : ReportRunOptions{};
    }
    // This report takes a single end date and not a period. The date is passed as the start of
    // that day, and the report itself extends it to cover the whole day.
    static ReportRequest exhaustRequest(const QDate& end, bool nextDay = false)
    {
        ReportRequest r;
        r.proc = QStringLiteral("printExhaustList");
        r.inputs.insert(QStringLiteral("tdate"), end.startOfDay());
        r.inputs.insert(QStringLiteral("chkDepositExhaustList"), nextDay);
        return r;
    }
};

// The columns of the nine methods, as the width editor gets them. Asking for them runs no statement.
TEST_F(DepositReportsTest, ColumnsOnlyModeGivesEachReportsColumnsAndRunsNoStatement)
{
    struct Case {
        const char* proc;
        QVariantMap inputs;
        const char* columns;   // as columnSpecs gives them
    };
    // Both code boxes filled choose the consultant layout, grouped by cname. One box, or none,
    // gives the layout grouped by vdate, with the consultant as its first column. This is why two
    // of the methods appear twice below.
    const QVariantMap range{{"txtconcodeFrom", "C1"}, {"txtconcodeTo", "C2"}};
    // Each column reads as caption, field and width, followed where they apply by the fixed mark,
    // the field it is grouped by and the total mark.
    const Case cases[] = {
        {"printExhaustList", {}, "Regn_No.:patno:10 Patient_Name:pname:25 Room_No.:roomno:10 Cons.:consinch:10 "
                                 "D_O_A:doa:15 Bill_Amt.:amt:12:total Deposit_Amt.:damt:12:total REFUND:Ramt:12:total "
                                 "CREDIT_NOTE:Camt:12:total Balance:oamt:14:total Panel:Panel:8"},
        {"PrintPatDisReport", range, "Disch_Date:disdate:11:fixed:cname Bill_No.:billno:10:fixed:cname "
                                     "Room_No.:roomno:10:cname Name:name:20:cname Total_Amt:namt:11:cname:total "
                                     "Concession:consa:11:cname:total Payable:pay:11:cname:total Paid:paid:11:cname:total "
                                     "C_Note:credit:11:cname:total Refund:refund:11:cname:total "
                                     "Balance:Balance:11:cname:total"},
        {"PrintPatDisReport", {{"txtconcodeFrom", "C1"}}, "Cons._Name:cname:20:vdate Regn_No:patno:10:fixed:vdate "
                                                          "Room_No:roomno:10:vdate Name:name:20:vdate "
                                                          "Total_Amt:namt:11:vdate:total Concession:consa:11:vdate:total "
                                                          "Payable:pay:11:vdate:total Paid:paid:11:vdate:total "
                                                          "Refund:refund:11:vdate:total C_Note:credit:11:vdate:total "
                                                          "Balance:Balance:11:vdate:total"},
        {"PrintAdmPatReport", range, "Date:vdate:12:cname Reg_No:patno:10:cname bill_No:billno:10:cname "
                                     "Room_No.:roomno:11:cname Name:name:15:cname Disch:discharge:5:cname "
                                     "Total_Amt:namt:11:cname:total Concession:consa:11:cname:total "
                                     "Payable:pay:11:cname:total Paid:paid:11:cname:total C_Note:credit:11:cname:total "
                                     "Refund:refund:11:cname:total Balance:Balance:11:cname:total"},
        {"PrintAdmPatReport", {}, "Cons._Name:cname:12:vdate Reg_No:patno:10:vdate bill_No:billno:10:vdate "
                                  "Name:name:15:vdate Room_No.:roomno:11:vdate Disch:discharge:5:vdate "
                                  "Total_Amt:namt:11:vdate:total Concession:consa:11:vdate:total "
                                  "Payable:pay:11:vdate:total Paid:paid:11:vdate:total Refund:refund:11:vdate:total "
                                  "C_Note:credit:11:vdate:total Balance:Balance:11:vdate:total"},
        {"printAdmUnderDeptReport", {}, "BILL_NO:BILLNO:10:dept NAME:NAME:12:dept ADMISSION:ADMISSION:12:dept "
                                        "DISCHARGE:DISDATE:12:dept AMOUNT:AMT:12:dept:total"},
        {"printTurnOverReport", {}, "Date:bdate:12:fixed Payments:pamt:12:total Refunds:ramt:12:total "
                                    "Credit_Notes:cnamt:12:total Net_Coll:namt:12:total"},
        {"printBalanceReport", {}, "Bill_No:billno:10:fixed:vdate Regn_No.:patno:10:fixed:vdate "
                                   "Patient_Name:name:16:fixed:vdate Panel:panel:10:fixed:vdate "
                                   "Total_Amt:totalamt:10:fixed:vdate Cons_Amt:consa:10:fixed:vdate "
                                   "Credit_Amt:credit:10:fixed:vdate Net_Amt:namt:10:fixed:vdate "
                                   "Paid:paid:10:fixed:vdate Refund_Amt:refund:10:fixed:vdate "
                                   "Balance:balance:10:fixed:vdate:total"},
        {"PrintPatDietSummary", {}, "Bill_No.:patno:10:fixed:typofbill Name:pname:20:fixed:typofbill "
                                    "Admission:adate:12:fixed:typofbill Discharge:ddate:12:fixed:typofbill "
                                    "Total:tstay:6:fixed:typofbill:total"},
        {"PrintBillPaymentSummary", {}, "Regn_No.:Regnno:10 Patient_name:pname:20 Admission:adate:6 Discharge:ddate:6 "
                                        "Bill_No:billno:10 Amount:Amt:11:total Concession:conc:11:total "
                                        "payable_Amount:pay:11:total Paid:paid:11:total Credit_Note:credit:11:total "
                                        "Refund:Refund:11:total Balance:balance:11:total"},
        {"printPatWiseReport", {}, "Regn_No:patno:10:fixed:billno Name:name:20:billno Admitted:admdate:12:billno "
                                   "Discharge:disdate:12:billno Total_Amt:namt:11:billno:total "
                                   "Concession:consa:11:billno:total Payable:pay:11:billno:total "
                                   "Paid:paid:11:billno:total Refund:refund:11:billno:total "
                                   "C_Note:credit:11:billno:total Balance:Balance:11:billno:total"},
    };
    // The list of recent statements is copied before the loop; finding it unchanged afterwards
    // shows that none of the methods queried anything to give its columns.
    const QStringList before = recentQueryTexts();
    for (const Case& c : cases)
        EXPECT_EQ(columnsOnlySpecs(c.proc, c.inputs), s(c.columns)) << c.proc;
    EXPECT_EQ(recentQueryTexts(), before) << "columns-only mode reads nothing";
    EXPECT_TRUE(ui().waitTexts().isEmpty()) << "and shows no wait window";
    EXPECT_FALSE(dbConnection().findTable(QStringLiteral("tmptable")) &&
                 dbConnection().tableExists(QStringLiteral("tmptable")))
        << "nor makes a work table";
}

// One admitted patient, the clock on the 2nd: a stay of two days (stored, and counted up to the
// 2nd as the window counts a running stay), a laboratory test at 10 %, deposits of 1,000 and 500, a receipt of 999 cancelled, a credit note of
// 200 and a refund of 100. 2,000 + 450 - 1,500 - 200 + 100 = 850 wherever it is shown.
TEST_F(DepositReportsTest, TheWindowTheExhaustListTheBalanceReportAndThePatientWiseBalanceGiveOneBalance)
{
    app().currentUser = QStringLiteral("DESK1");
    registration("I1", on(3, 1, 10), "P1", "DR1");
    // The stay is open, so it is charged up to the day of valuing. The two days stored here are
    // also what counting up to the clock gives, so stored and running figures agree.
    roomLine("I1", "1", "R101", on(3, 1, 10), 2, 1000, true);
    serviceLine("I1", "2", "CBC", 500, 10, on(3, 1, 12));
    // 2000 for the room and 500 for the test make 2500, less 50 of line concession: the bill
    // stands at 2450.
    storeTotals("I1", 2500, 50, 0);
    pay("R1", "I1", "AD", 1000, on(3, 1, 11));
    pay("R2", "I1", "PA", 500, on(3, 2, 9));
    // Were this cancelled receipt counted, the balance would come to -149 instead of 850, so each
    // of the figures compared below would show it.
    pay("R3", "I1", "PA", 999, on(3, 2, 9, 30), QStringLiteral("Y"));
    pay("R4", "I1", "CR", 200, on(3, 2, 10));
    pay("R5", "I1", "RF", 100, on(3, 2, 11));
    // The window values an open stay up to the server's date, so the clock must stand on 2 March
    // before the window is opened. A later date would charge further nights and move its balance
    // away from 850.
    fixServerDate(on(3, 2, 12));

    // The window's balance is read after three steps in this order: opening loads the bill, then
    // the payments are worked out, then the refunds and credit notes.
    IpdBill window;
    window.Text1 = QStringLiteral("I1");
    ASSERT_EQ(openIpdBill(window, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
    updtpaystat(window);
    updaterfnd_credit(window);

    const QStringList exhaust = rowsOf(depositExhaustReport(), exhaustRequest(QDate(2026, 3, 2)),
                                       {"amt", "damt", "camt", "ramt", "oamt"});
    // The as-on date is passed as midnight of the 2nd and the whole of that day still counts, as
    // the receipts of that morning are in the expected figures.
    ReportRequest balance = periodRequest("printBalanceReport",
                                          {{"comPatStatus", "ADMITTED"}, {"asonDate", on(3, 2, 0)}});
    const QStringList balances = rowsOf(balanceReport(), balance, {"namt", "paid", "credit", "refund", "balance"});
    // An admitted patient is valued up to the end of the report's last day, here the 2nd.
    ReportRequest patientWise = periodRequest("printPatWiseReport", {}, QDate(2026, 3, 1), QDate(2026, 3, 2));
    patientWise.collections.insert(QStringLiteral("colldpt"), {QStringLiteral("P1")});
    const QStringList patientRows = rowsOf(patientWiseBalanceReport(), patientWise, {"pay", "paid", "credit", "refund", "balance"});

    // Four separate paths are compared with one figure. The rows give bill, deposits, credit and
    // refund in that order, so a sum that is right by accident would still show in its parts.
    EXPECT_EQ(toNumber(window.tbal), 850) << "the IPD bill window";
    EXPECT_EQ(exhaust, QStringList{"2450|1500|200|100|850"}) << "the deposit exhaust list";
    EXPECT_EQ(balances, QStringList{"2450|1500|200|100|850"}) << "the balance report";
    EXPECT_EQ(patientRows, QStringList{"2450|1500|200|100|850"}) << "the patient-wise balance";
    // The function behind a balance is called directly as well, with the last minute of the 2nd as
    // its day of valuing and no upper bound for the payments.
    QDateTime asOf = on(3, 2, 23, 59);
    QString kind = QStringLiteral("PROV");
    EXPECT_EQ(patientBalance(QStringLiteral("I1"), asOf, kind, kComputeBillAmount, openUpperBound()), 850);
}

// Three admissions belong on the list of 2 March: I1, I2 and I5. The others are each left out for
// a different reason: I3 came a day later, I4 has been discharged and C1 is a cancelled admission.
class DepositExhaustTest : public DepositReportsTest {
protected:
    void SetUp() override
    {
        DepositReportsTest::SetUp();
        registration("I1", on(3, 1, 8), "P1", "DR1", "CGHS");
        roomLine("I1", "1", "R201", on(3, 1, 8), 1, 1500, true);
        storeTotals("I1", 1500, 0, 0);
        pay("R1", "I1", "AD", 3000, on(3, 1, 9));
        pay("R2", "I1", "PA", 400, on(3, 25));   // after the end date: counts all the same
        // Cancelled, so it stays out of the deposits: I1 shows 3000 + 400 = 3400 against a bill of
        // 1500, a balance of -1900.
        pay("R3", "I1", "PA", 700, on(3, 3), QStringLiteral("Y"));
        registration("I2", on(3, 2, 23, 59, 30), "NOSUCH", "DR9");   // the whole end day counts; no room line
        registration("I3", on(3, 3, 0, 0));                          // the next day: out
        registration("I4", on(2, 27));
        discharge("I4", "B/1", on(3, 5));                            // discharged since: out
        registration("I5", on(2, 28));
        run("update BILLS set discharge = null where patno = 'I5'");  // no flag yet: still admitted
        // This stay is closed, yet its room is still shown for the patient, and no further night
        // is charged when the rent is taken to the next day.
        roomLine("I5", "1", "R101", on(2, 28), 1, 1000);
        storeTotals("I5", 1000, 0, 0);
        registration("C1", on(3, 1), "P1", "DR1", "", "C");          // a cancelled admission: out
        // A credit note above the bill of 1000 leaves I5 at -200. The row must be listed although
        // nothing is owed.
        pay("R4", "I5", "CR", 1200, on(3, 1));
    }
};

TEST_F(DepositExhaustTest, EveryAdmittedPatientUpToTheEndDayByRoomWithTheirPaymentsWhateverTheirDate)
{
    // The rows are ordered by room, and I2, having no room line, sorts first with an empty room.
    // Its admission at 23:59:30 is read to the minute as 23:59.
    const ReportRequest r = exhaustRequest(QDate(2026, 3, 2));
    EXPECT_EQ(rowsOf(depositExhaustReport(), r, {"roomno", "patno", "pname", "consinch", "doa", "Panel", "amt", "damt",
                                                 "camt", "ramt", "oamt"}),
              (QStringList{"|I2|NOSUCH|DR9|2026-03-02 23:59||0|0|0|0|0",
                           "R101|I5|Asha Rao|Dr One|2026-02-28 10:00||1000|0|1200|0|-200",
                           "R201|I1|Asha Rao|Dr One|2026-03-01 08:00|CGHS|1500|3400|0|0|-1900"}))
        << "no room first; a missing patient or consultant shows its code; a zero or credit balance is listed";
    EXPECT_EQ(optionsOf(depositExhaustReport(), r).headings[0], QStringLiteral("Deposit Exhaust Report as on 02/03/2026"));
    // The wait window names the registration being worked on, so the clerk sees how far a long
    // list has got.
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral("SEARCHING DATA OF I1")));
}

// Only a discharge flag of Y, in either case, takes an admission off the list: any other letter, a
// blank or an empty flag keeps it there, below Y or above it alike.
TEST_F(DepositExhaustTest, OnlyTheDischargeFlagYInEitherCaseTakesAnAdmissionOffTheList)
{
    struct Case {
        const char* patno;
        const char* flag;
        bool listed;
    };
    // A and Z stand on either side of Y on purpose: a test for "less than Y" or "not equal to N"
    // in the query would get one of these rows wrong.
    const Case cases[] = {{"F1", "y", false}, {"F2", "Y", false}, {"F3", "A", true},
                          {"F4", "Z", true},  {"F5", " ", true},  {"F6", "", true}};
    for (const Case& c : cases) {
        registration(c.patno, on(3, 1));
        run("update BILLS set discharge = ? where patno = ?", {s(c.flag), s(c.patno)});
    }
    // One run covers all six flags, so the rows are also seen to be selected side by side.
    const QStringList rows = rowsOf(depositExhaustReport(), exhaustRequest(QDate(2026, 3, 2)), {"patno"});
    for (const Case& c : cases)
        EXPECT_EQ(rows.contains(QString::fromLatin1(c.patno)), c.listed) << c.patno << " flag '" << c.flag << "'";
    EXPECT_TRUE(rows.contains(QStringLiteral("I5"))) << "no flag at all";
}

TEST_F(DepositExhaustTest, RoomRentUptoTheNextDayRaisesTheBillAndSaysSoInTheHeading)
{
    const ReportRequest r = exhaustRequest(QDate(2026, 3, 2), true);
    const QStringList rows = rowsOf(depositExhaustReport(), r, {"patno", "amt", "oamt"});
    // Room order puts I2 first, I5 second and I1 third, so I1 is at index 2. The size is asserted
    // before the index is used.
    ASSERT_EQ(rows.size(), 3);
    // Two nights at 1500 make 3000, and 3000 less the deposits of 3400 leaves -400. Without the
    // option the same patient stood at -1900.
    EXPECT_EQ(rows[2], QStringLiteral("I1|3000|-400")) << "the open stay charged for a second night, to 3 March";
    EXPECT_EQ(optionsOf(depositExhaustReport(), r).headings[0],
              QStringLiteral("Deposit Exhaust Report as on 02/03/2026  (With Room Rent upto 03/Mar/2026)"));
}

TEST_F(DepositExhaustTest, PrintsAsGoldenTextWriterBytesWithRoomRentUptoTheNextDay)
{
    ReportRequest r = exhaustRequest(QDate(2026, 3, 2), true);
    // Typed widths are keyed by the field name in capitals. Zero for the panel and 12 in place of
    // the name's usual 25 bring both kinds of change into the compared bytes.
    r.widths = {{QStringLiteral("PANEL"), 0}, {QStringLiteral("PNAME"), 12}};
    EXPECT_TRUE(matchesGoldenBytes(printed(r), QStringLiteral("deposit_exhaust_next_day.txt")));
}

// The launcher opens the parameter form; the clerk ticks the box with the space bar and prints.
TEST_F(DepositExhaustTest, TheLaunchersBoxTickedWithTheSpaceBarReachesTheReport)
{
    // The report is reached by its launcher's name, as from a menu, so heading, proc and settings
    // come from the launcher and not from the test.
    const ReportLauncher* launcher = findReportLauncher(QStringLiteral("launchDepositExhaustList"));
    ASSERT_NE(launcher, nullptr);
    reppara form;
    // The form lives on the stack here, so it must not delete itself when it is closed.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.heading = launcher->heading;
    form.proc = launcher->proc;
    // The settings decide which inputs the form has, so they are set before load(), and the check
    // box is looked up after it.
    form.xrepsettings = std::make_shared<repSettings>(launcher->settings());
    form.load();
    form.show();
    auto* box = form.input<QCheckBox>(QStringLiteral("chkDepositExhaustList"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    // A real key press goes through the box's own handling; setting the box by call would not show
    // that the keyboard works.
    QTest::keyClick(box, Qt::Key_Space);
    const ReportRequest r = form.request(reportKind::TextPreview, false);
    EXPECT_TRUE(r.isChecked(QStringLiteral("chkDepositExhaustList")));
    // The heading changes only when the report has seen the tick, so this follows the value from
    // the widget through the request into the report.
    EXPECT_TRUE(optionsOf(depositExhaustReport(), r).headings[0].contains(QStringLiteral("(With Room Rent upto ")));
}

// Four discharges fall in March: I1, I2, I3 and I5. All five registrations were admitted in March,
// so a register by admission date finds I4 as well, which was discharged on 1 April.
class RegisterReportsTest : public DepositReportsTest {
protected:
    void SetUp() override
    {
        DepositReportsTest::SetUp();
        // Each bill is a closed stay of two days at half the gross, with 100 of concession on the
        // bill itself, so the net amount is the gross less 100.
        const auto discharged = [](const char* patno, const char* cons, const QDateTime& admitted, const char* billno,
                                   const QDateTime& out, double gross) {
            registration(patno, admitted, "P1", cons);
            roomLine(patno, "1", "R101", admitted, 2, gross / 2);
            storeTotals(patno, gross, 0, 100);
            discharge(patno, billno, out);
        };
        discharged("I1", "C2", on(3, 1), "B/3", on(3, 1, 0, 0), 3000);        // the first minute counts
        discharged("I2", "C10", on(3, 2), "B/1", on(3, 31, 23, 59, 30), 2000);  // the whole last day counts
        discharged("I3", "C1", on(3, 2), "B/2", on(3, 31, 12), 1000);
        discharged("I4", "C3", on(3, 2), "B/4", on(4, 1, 0, 0), 1000);         // the next day: out
        discharged("I5", "DR1", on(3, 2), "B/5", on(3, 10), 500);
        // The consultant is replaced by a code that is not on file, so the reports have to show
        // the code where they show a name for the others.
        run("update BILLS set consinch = 'NOCODE' where patno = 'I5'");
        pay("R1", "I1", "AD", 1000, on(3, 1, 1));
        pay("R2", "I1", "PA", 900, on(4, 20));                          // after discharge: counts
        pay("R3", "I1", "PA", 50, on(3, 1, 2), QStringLiteral("Y"));     // cancelled: nowhere
        pay("R4", "I1", "CR", 300, on(3, 1, 3));
        pay("R5", "I1", "RF", 100, on(3, 1, 4));
        // I1's balance takes it in: 2900 - 1900 - 300 + 100 + 70 = 870. The printed columns alone
        // would add up to 800.
        pay("R6", "I1", "DB", 70, on(3, 1, 5));                         // a debit note: in no column, in the balance
    }
};

TEST_F(RegisterReportsTest, DischargesOfThePeriodByDayOrByConsultantWithTheirBalances)
{
    ReportRequest r = periodRequest("PrintPatDisReport", {{"txtconcodeFrom", "C1"}});   // one box: no range
    // I2 and I3 share the last day. I2 left later than I3 but has the lower bill number, B/1, and
    // so comes first: the time of day plays no part in the order.
    EXPECT_EQ(rowsOf(dischargePatientReport(), r, {"vdate", "patno", "cname", "roomno", "namt", "consa", "pay", "paid",
                                                   "credit", "refund", "balance"}),
              (QStringList{"2026-03-01 00:00|I1|Dr C2|R101|3000|100|2900|1900|300|100|870",
                           "2026-03-10 00:00|I5|NOCODE|R101|500|100|400|0|0|0|400",
                           "2026-03-31 00:00|I2|Dr C10|R101|2000|100|1900|0|0|0|1900",
                           "2026-03-31 00:00|I3|Dr C1|R101|1000|100|900|0|0|0|900"}))
        << "by day, then by bill number";
    EXPECT_EQ(optionsOf(dischargePatientReport(), r).headings[0],
              QStringLiteral("Discharge Patient Report From 01/03/2026  To 31/03/2026"));

    // Filling the second box turns the code range on and changes the layout. I5 drops out, as
    // NOCODE is above C2, and the rows now follow the consultant's name instead of the day.
    r.inputs.insert(QStringLiteral("txtconcodeTo"), QStringLiteral("C2"));
    EXPECT_EQ(rowsOf(dischargePatientReport(), r, {"cname", "billno", "disdate"}),
              (QStringList{"Dr C1|B/2|2026-03-31 12:00", "Dr C10|B/1|2026-03-31 23:59", "Dr C2|B/3|2026-03-01 00:00"}))
        << "codes compared as text: C10 lies between C1 and C2; grouped and ordered by the consultant's name";
}

TEST_F(RegisterReportsTest, AdmissionsOfThePeriodValuedAsOnTheDayOrNoDataFound)
{
    // The stored bill holds one night of 1500. The stay is open, so the register has to work the
    // amount out anew: from the 20th to the 22nd is two nights, 3000.
    registration("I6", on(3, 20, 9), "P2", "DR2");
    roomLine("I6", "1", "R201", on(3, 20, 9), 1, 1500, true);
    storeTotals("I6", 1500, 0, 0);
    // The period starts on 2 March, which leaves out I1, admitted the day before. I2 to I5 and I6
    // make the five rows, I4 among them, since here the discharge date does not matter.
    ReportRequest r = periodRequest("PrintAdmPatReport", {{"asonDate", on(3, 22, 0)}}, QDate(2026, 3, 2),
                                    QDate(2026, 3, 31));
    const QStringList rows =
        rowsOf(admittedPatientReport(), r, {"vdate", "patno", "discharge", "roomno", "namt", "pay", "balance"});
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.last(), QStringLiteral("2026-03-20 00:00|I6|N|R201|3000|3000|3000"))
        << "a patient still admitted is charged for the nights up to the as-on day";
    EXPECT_EQ(rows.first(), QStringLiteral("2026-03-02 00:00|I2|Y|R101|2000|1900|1900"))
        << "a discharged bill at its stored amounts";
    EXPECT_EQ(optionsOf(admittedPatientReport(), r).headings[0],
              QStringLiteral("Admitted Patient Report From 02/Mar/2026  To 31/Mar/2026 as on 22/Mar/2026"));

    // Nobody was admitted in May. The register then shows its message and builds no report, rather
    // than printing an empty page.
    r = periodRequest("PrintAdmPatReport", {{"asonDate", on(3, 22, 0)}}, QDate(2026, 5, 1), QDate(2026, 5, 2));
    ui().expectMessage(QStringLiteral("Sorry!!!!  No Data Found"));
    EXPECT_EQ(rowsOf(admittedPatientReport(), r, {"patno"}), QStringList{"(none)"});
    ui().verifyDone();
}

// PRMSG, "Performing Task", over every registration each register selects: the discharges' bar at
// every row read, the admitted patients' and the balances' at every fifth valued in the program;
// rows written on the server move it after each of the fill's steps (one a given number of the rows
// selected, one statement for a selection under it), up to its end; the patient-wise balance's at
// each patient reached.
TEST_F(RegisterReportsTest, TheRegistersMoveTheirProgressBarsOverTheRowsTheySelect)
{
    // Six registrations without any line join the five of the fixture. That gives 11 admissions,
    // of which five are valued at stored amounts and six in the program.
    for (const char* patno : {"J1", "J2", "J3", "J4", "J5", "J6"})
        registration(patno, on(3, 3), "P2");   // admitted, valued row by row
    // The way of filling and the rows a step are shared by all the registers and outlast the test.
    // A destructor puts them back, since a failed ASSERT returns from the middle of the loop.
    struct RowByRowAfter {
        ~RowByRowAfter()
        {
            deposit_reports::setRegisterFill(deposit_reports::RegisterFill::OnServer);
            deposit_reports::setServerFillStepRows(500);
        }
    } restore;
    ReportRequest patients = periodRequest("printPatWiseReport");
    patients.collections.insert(QStringLiteral("colldpt"), {QStringLiteral("P1"), QStringLiteral("P2")});
    struct Case {
        const char* what;
        ReportProcedure procedure;
        ReportRequest request;
        deposit_reports::RegisterFill fill;
        qsizetype maximum;
        QList<qsizetype> valuedHere;   // the bar's values over the rows valued in the program
        int steps;                      // the steps of the rows written on the server after them
        int stepRows = 500;             // the rows selected a step
    };
    // The steps follow from the rows selected: 4 rows at two a step take 2 steps, at three a step
    // also 2, and 11 rows at one a step take 11. With six patients valued in the program, a bar
    // moved at every fifth shows the single value 5; with all 11 it shows 5 and 10.
    const Case cases[] = {
        {"discharges read", dischargePatientReport(), periodRequest("PrintPatDisReport"),
         deposit_reports::RegisterFill::RowByRow, 4, {1, 2, 3, 4}, 0},
        {"discharges written on the server", dischargePatientReport(), periodRequest("PrintPatDisReport"),
         deposit_reports::RegisterFill::OnServer, 4, {}, 1},
        {"discharges written on the server, two rows a step", dischargePatientReport(),
         periodRequest("PrintPatDisReport"), deposit_reports::RegisterFill::OnServer, 4, {}, 2, 2},
        {"discharges written on the server, three rows a step", dischargePatientReport(),
         periodRequest("PrintPatDisReport"), deposit_reports::RegisterFill::OnServer, 4, {}, 2, 3},
        {"admitted patients, the discharged among them written on the server", admittedPatientReport(),
         periodRequest("PrintAdmPatReport", {{"asonDate", on(3, 22, 0)}}), deposit_reports::RegisterFill::OnServer,
         11, {5}, 1},
        {"admitted patients, a step a row selected", admittedPatientReport(),
         periodRequest("PrintAdmPatReport", {{"asonDate", on(3, 22, 0)}}), deposit_reports::RegisterFill::OnServer,
         11, {5}, 11, 1},
        {"balances of admitted patients", balanceReport(),
         periodRequest("printBalanceReport", {{"comPatStatus", "ADMITTED"}, {"asonDate", on(3, 31, 0)}}),
         deposit_reports::RegisterFill::RowByRow, 11, {5, 10}, 0},
        {"balances of discharged patients written on the server", balanceReport(),
         periodRequest("printBalanceReport", {{"comPatStatus", "DISCHARGED"}, {"asonDate", on(3, 31, 0)}}),
         deposit_reports::RegisterFill::OnServer, 4, {}, 1},
        {"patient-wise balance", patientWiseBalanceReport(), patients, deposit_reports::RegisterFill::OnServer,
         11, {1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deposit_reports::setRegisterFill(c.fill);
        deposit_reports::setServerFillStepRows(c.stepRows);
        // The scripted screen keeps the bars of all runs so far, so the counts are noted first and
        // only what this case adds is compared.
        const qsizetype maxima = ui().progressMaxima().size(), values = ui().progressValues().size();
        ASSERT_TRUE(buildReport(c.procedure, c.request));
        EXPECT_EQ(ui().progressMaxima().mid(maxima), QList<qsizetype>{c.maximum});
        const QList<qsizetype> shown = ui().progressValues().mid(values);
        // The values come in two parts, first those of the rows valued in the program and then
        // those of the server's steps. They are split by the expected length of the first part.
        EXPECT_EQ(shown.mid(0, c.valuedHere.size()), c.valuedHere);
        const QList<qsizetype> stepped = shown.mid(c.valuedHere.size());
        ASSERT_EQ(stepped.size(), c.steps);
        // The value of a single step depends on how the rows are divided, so the steps are held to
        // not going backwards and, below, to ending at the maximum.
        for (qsizetype i = 1; i < stepped.size(); ++i)
            EXPECT_LE(stepped[i - 1], stepped[i]) << "step " << i;
        if (c.steps > 0) {
            EXPECT_EQ(stepped.last(), c.maximum) << "the bar at its end when the last step is written";
        }
    }
    EXPECT_EQ(ui().waitTexts().count(QStringLiteral("Performing Task")), qsizetype(std::size(cases)))
        << "one progress window a run, no other";
}

TEST_F(RegisterReportsTest, BillsPaymentRegisterByBillNumbersAsTextOrByAdmissionDates)
{
    registration("I6", on(3, 20, 9), "P2", "DR2");
    roomLine("I6", "1", "R201", on(3, 20, 9), 1, 1500, true);
    // The doubled quote stores the bill number B'7, which the range below looks up as typed.
    run("update BILLS set billno = 'B''7' where patno = 'I6'");
    // Both bill numbers are included in the range, and the period's dates do not limit it. The
    // bounds are compared as text.
    ReportRequest r = periodRequest("PrintBillPaymentSummary",
                                    {{"optDateWise", false}, {"txtfromBill", "B/1"}, {"txtToBill", "B/2"}});
    EXPECT_EQ(rowsOf(billsPaymentRegisterReport(), r, {"billno", "regnno", "pname", "amt", "conc", "pay"}),
              (QStringList{"B/1|I2|Asha Rao|2000|100|1900", "B/2|I3|Asha Rao|1000|100|900"}));
    EXPECT_EQ(optionsOf(billsPaymentRegisterReport(), r).headings[0],
              QStringLiteral("Bills Payment Register For Bill No. B/1 TO B/2"));
    r.inputs.insert(QStringLiteral("txtfromBill"), QStringLiteral("B'7"));
    r.inputs.insert(QStringLiteral("txtToBill"), QStringLiteral("B'7"));
    EXPECT_EQ(rowsOf(billsPaymentRegisterReport(), r, {"billno"}), QStringList{"B'7"}) << "an apostrophe matched as typed";

    // With the choice set to dates, the one-day period finds I6 by its admission on 20 March.
    r = periodRequest("PrintBillPaymentSummary", {{"optDateWise", true}}, QDate(2026, 3, 20), QDate(2026, 3, 20));
    // What an open stay is worth depends on the server's date, so the expected amount is worked
    // out with billAmount for the same date instead of being written as a number.
    QDateTime today = serverDate();
    QString kind = QStringLiteral("PROV");
    double gross = 0, concession = 0;
    const double provisional = billAmount(QStringLiteral("I6"), today, kind, gross, concession);
    // Without payments the balance equals the payable amount, hence the same figure twice. The
    // missing discharge date is held as the zero date of 30 December 1899. The amount is rounded
    // to two places, half to even, as in the row.
    EXPECT_EQ(rowsOf(billsPaymentRegisterReport(), r, {"regnno", "ddate", "pay", "balance"}),
              QStringList{QStringLiteral("I6|1899-12-30 00:00|%1|%1").arg(numberText(roundHalfEven(provisional, 2)))})
        << "a patient still admitted is valued as on the day of the run, not the zero date";
    // More than the stored 1500 means that the running nights were really charged and the stored
    // total was not just read.
    EXPECT_GT(provisional, 1500);
    EXPECT_EQ(optionsOf(billsPaymentRegisterReport(), r).headings[0],
              QStringLiteral("Bills Payment Register From 20/03/2026 TO 20/03/2026"));
}

// A register run with its rows written row by row, then by the server fill.
struct FillCase {
    const char* what;
    ReportProcedure procedure;
    ReportRequest request;
    const char* read; // the select of the work table's cells compared
};

// The cells each case's select reads after the row-by-row fill, checked against those it reads
// after the server fill; the server fill stays chosen after.
QList<QStringList> cellsAlikeEitherFill(const QList<FillCase>& cases)
{
    // The choice of fill is shared by all the registers, so it is put back on leaving the
    // function, whichever way that happens.
    struct OnServerAfter {
        ~OnServerAfter() { deposit_reports::setRegisterFill(deposit_reports::RegisterFill::OnServer); }
    } restore;
    QList<QStringList> cells;
    for (const FillCase& c : cases) {
        deposit_reports::setRegisterFill(deposit_reports::RegisterFill::RowByRow);
        EXPECT_TRUE(buildReport(c.procedure, c.request)) << c.what;
        // The cells must be read before the second run, because that run fills the same work table
        // again.
        const QStringList expected = cellsOf(QString::fromLatin1(c.read));
        deposit_reports::setRegisterFill(deposit_reports::RegisterFill::OnServer);
        EXPECT_TRUE(buildReport(c.procedure, c.request)) << c.what;
        // Two empty tables would compare as equal, so a case that selects nothing has to fail
        // here.
        EXPECT_FALSE(expected.isEmpty()) << c.what;
        EXPECT_EQ(cellsOf(QString::fromLatin1(c.read)), expected) << c.what;
        // The cells come back in the order of the cases, which lets a caller check their figures
        // as well as their being alike.
        cells.append(expected);
    }
    return cells;
}

// The registers write the registrations valued at their stored amounts on the server; the
// cells must be what the row-by-row fill wrote through the record writer, on a fixture with the
// awkward cases: an open stay charged provisionally, a credit note, a refund, a debit note, a
// cancelled receipt, Null and zero amounts, half a paisa, a patient and a consultant not on file
// (their codes, blank-padded, in place of the names), a lower-case discharge flag, a cancelled
// admission, no discharge date.
TEST_F(RegisterReportsTest, TheServerFillWritesTheCellsTheRowByRowFillWrote)
{
    registration("I6", on(3, 20, 9), "P2", "DR2");
    roomLine("I6", "1", "R201", on(3, 20, 9), 1, 1500, true);
    pay("R7", "I6", "AD", 250.5, on(3, 21));
    // Patient and consultant are both missing from the masters, and the admission has odd seconds,
    // so any difference in how the two fills write codes or times would show.
    registration("I7", on(3, 3, 8, 15, 42), "NOPAT", "NOCON", "CGHS");
    run("update BILLS set amt = null, consa = null, dptcons = null, discharge = 'y', disdate = null, billno = 'B/7' "
        "where patno = 'I7'");
    pay("R8", "I7", "CR", 10.005, on(3, 4));
    registration("I8", on(3, 4, 23, 59, 59), "P2", "C1");
    // The net is 100.125 - 0.0625 - 0.0025 = 100.06, which R9 pays in full. The refund R10 then
    // leaves 0.0025, less than half a paisa, so the row tries both the rounding and the test for a
    // zero balance.
    storeTotals("I8", 100.125, 0.0625, 0.0025);
    discharge("I8", "B/8", on(3, 30, 18, 30, 45));
    pay("R9", "I8", "PA", 100.06, on(3, 30));
    pay("R10", "I8", "RF", 0.0025, on(3, 30));
    registration("I9", on(3, 5), "P1", "C2");
    discharge("I9", "B/9", on(3, 6));
    // The discharge date of 6 March stays on the row while the flag is removed and the cancel mark
    // set, so a fill that looked at one of these columns alone would treat it differently.
    run("update BILLS set cancel = 'Y', discharge = null where patno = 'I9'");
    registration("I10", on(3, 6), "P1", "C2");   // every amount zero
    discharge("I10", "B/10", on(3, 7));

    // Every column is read, so a column added to the work table is compared too. The order by
    // registration keeps the comparison free of the order in which a fill wrote its rows.
    const char* const registerRows = "select * from tmptable order by patno";
    const char* const paymentRows = "select * from tmppayments order by regnno";
    const QVariantMap asOn{{"asonDate", on(3, 22, 0)}};
    // The cases cover both layouts of the register reports, a consultant range, a panel and zero
    // balances, since each changes what the server's statement has to select or write.
    const QList<FillCase> cases{
        {"discharged", dischargePatientReport(), periodRequest("PrintPatDisReport"), registerRows},
        {"discharged, the room in the name", dischargePatientReport(DischargePatientLayout::ConsultantForm),
         periodRequest("PrintPatDisReport", {{"troom", 0}}), registerRows},
        {"admitted", admittedPatientReport(), periodRequest("PrintAdmPatReport", asOn), registerRows},
        {"admitted, the room after the name", admittedPatientReport(AdmittedPatientLayout::AdmissionForm),
         periodRequest("PrintAdmPatReport", {{"provdate", on(3, 22, 0)}, {"troom", 0}}), registerRows},
        {"admitted, a consultant range", admittedPatientReport(),
         periodRequest("PrintAdmPatReport", {{"asonDate", on(3, 22, 0)}, {"txtconcodeFrom", "C1"}, {"txtconcodeTo", "NOCON"}}),
         registerRows},
        {"balance of the discharged", balanceReport(),
         periodRequest("printBalanceReport", {{"comPatStatus", "DISCHARGED"}, {"asonDate", on(3, 31, 0)}}), registerRows},
        {"balance of the admitted, zero balances too", balanceReport(),
         periodRequest("printBalanceReport",
                       {{"comPatStatus", "ADMITTED"}, {"asonDate", on(3, 31, 0)}, {"chkshowBalance", true}}),
         registerRows},
        {"balance of a panel", balanceReport(),
         periodRequest("printBalanceReport", {{"comPatStatus", "ADMITTED"}, {"chkpanel", true}, {"txtpanel", "CGHS"},
                                              {"chkshowBalance", true}}),
         registerRows},
        {"payments by dates", billsPaymentRegisterReport(), periodRequest("PrintBillPaymentSummary", {{"optDateWise", true}}),
         paymentRows},
        {"payments by bill numbers", billsPaymentRegisterReport(),
         periodRequest("PrintBillPaymentSummary", {{"optDateWise", false}, {"txtfromBill", "B/1"}, {"txtToBill", "B/9"}}),
         paymentRows},
    };
    // The comparison is made inside the helper; the cells it returns are not needed here.
    cellsAlikeEitherFill(cases);
}

// What other registrations' claims took of a receipt counts in its registration's refunds alike
// whichever way a register's rows are written: the server fill sums each registration's payments
// as the engine joins them best, the row-by-row fill as SelectionMoney reads them.
TEST_F(RegisterReportsTest, ClaimsOnAReceiptCountAlikeInTheServerFillAndRowByRow)
{
    // I1's receipt R1: I2's adjustment takes 150 of it and I3's refund 40; I3's cancelled refund
    // and I1's own refund naming it take nothing more.
    pay("R21", "I2", "BK", 150, on(3, 31));
    // I1's refund column becomes 100 of its own refund R5 plus 150 and 40 claimed by the other
    // two, 290 in all. The cancelled R23 adds nothing.
    pay("R22", "I3", "RF", 40, on(3, 31));
    pay("R23", "I3", "RF", 5, on(3, 31), QStringLiteral("Y"));
    // R5 is I1's own refund and also names R1. It must count once, as a refund, and not a second
    // time as a claim on the receipt.
    run("update PAYMENT set agnstrect = 'R1' where rectno in ('R5', 'R21', 'R22', 'R23')");
    const char* const registerRows = "select patno, refund, credit, balance from tmptable order by patno";
    const QList<FillCase> cases{
        {"discharged", dischargePatientReport(), periodRequest("PrintPatDisReport"), registerRows},
        {"admitted", admittedPatientReport(), periodRequest("PrintAdmPatReport", {{"asonDate", on(3, 31, 0)}}),
         registerRows},
        {"balance", balanceReport(), periodRequest("printBalanceReport", {{"chkshowBalance", true}}), registerRows},
        {"payments", billsPaymentRegisterReport(), periodRequest("PrintBillPaymentSummary", {{"optDateWise", true}}),
         "select regnno, refund, credit, balance from tmppayments order by regnno"},
    };
    const QList<QStringList> cells = cellsAlikeEitherFill(cases);
    // I1 sorts first, so it is row 0 of every case. Cutting the first field removes the
    // registration's name, which is patno in one table and regnno in the other. The balance is
    // 2900 - 1900 - 300 + 290 + 70 = 1060.
    for (qsizetype i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].value(0).section(u' ', 1), QStringLiteral("refund=290 credit=300 balance=1060"))
            << cases[i].what << '\n'
            << asLines(cells[i]);
}

// Runs in a process of its own with its own connection, like a second desk. The argument chooses
// which of the two registers it prints.
VITALORA_CHILD(registerRuns)
{
    // The child opens the database the parent has prepared, so it sees the fixture's rows and the
    // shared tmptable, and it loads the settings anew for itself.
    openParentTestDatabase();
    loadTuningCache();
    // Without scripted dialogs a wait window or message in the child would have no one to answer
    // it.
    installDialogs(std::make_unique<ScriptedDialogs>());
    QTextStream out(stdout);
    const bool discharges = args.value(0) == u"discharges";
    // A run is short, so it is repeated 15 times to make the two children overlap.
    for (int i = 0; i < 15; ++i) {
        // The discharges are taken from March and the admissions from April. The two sets have no
        // registration in common, so a row that strayed from one desk to the other would be seen
        // at once.
        ReportRequest r = periodRequest(discharges ? "PrintPatDisReport" : "PrintAdmPatReport",
                                        {{"asonDate", on(3, 31, 0)}}, discharges ? QDate(2026, 3, 1) : QDate(2026, 4, 1),
                                        discharges ? QDate(2026, 3, 31) : QDate(2026, 4, 30));
        QStringList patnos;
        for (const QString& row : reportRowTexts(discharges ? dischargePatientReport() : admittedPatientReport(), r,
                                                 {"patno"}))
            patnos.append(row);
        // One line is written for each run, with the registrations in the order of the report; the
        // parent counts these lines.
        out << "rows:" << patnos.join(u',') << '\n';
    }
    return 0;
}

// One tmptable in the old design; here each desk's run has its own. A shared tmptable that an
// older version left in the database gets none of the rows.
TEST_F(RegisterReportsTest, TwoDesksPrintingTheDischargeAndTheAdmittedPatientReportsAtOnceEachGetTheirOwnRows)
{
    // The table has just two columns, unlike the one the registers fill. A run that wrote into it
    // would fail or leave rows behind.
    run("create table tmptable (patno varchar(15), name varchar(100))");
    run("insert into tmptable (patno, name) values ('OLD', 'left by an older version')");
    registration("A1", on(4, 2), "P2", "DR2");
    registration("A2", on(4, 3), "P2", "DR2");
    // Both children are started before either is waited for; waiting for the first straight away
    // would run them one after the other. Each is given two minutes.
    Child discharges(QStringLiteral("registerRuns"), {QStringLiteral("discharges")});
    Child admissions(QStringLiteral("registerRuns"), {QStringLiteral("admissions")});
    const ChildResult first = discharges.wait(120000);
    const ChildResult second = admissions.wait(120000);
    ASSERT_EQ(first.exitCode, 0) << first.output.constData();
    ASSERT_EQ(second.exitCode, 0) << second.output.constData();
    // All 15 runs must give exactly these rows in this order, so a single mixed or missing row in
    // any run lowers the count.
    EXPECT_EQ(first.output.count("rows:I1,I5,I2,I3\n"), 15) << first.output.constData();
    EXPECT_EQ(second.output.count("rows:A1,A2\n"), 15) << second.output.constData();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("tmptable")), 1) << "the shared table is left as it was";
}

TEST_F(DepositReportsTest, AdmissionsUnderDepartmentsComeDepartmentByDepartmentSoTheirSubTotalsDoNotSplit)
{
    // The registration's number serves as its bill number too, so the billno column tells which
    // one was listed.
    const auto admitted = [](const char* patno, const char* pcode, const char* dept, const QDateTime& out, double amt) {
        registration(patno, on(3, 1), pcode);
        storeTotals(patno, amt, 0, 0);
        discharge(patno, patno, out);
        run("update BILLS set dept = ? where patno = ?", {s(dept), s(patno)});
    };
    admitted("I1", "P1", "SURG", on(3, 5), 1000);
    admitted("I2", "NOSUCH", "MED", on(3, 6), 700);
    admitted("I3", "P2", "SURG", on(3, 7), 300);
    admitted("I4", "P2", "ORTHO", on(3, 8), 50);
    admitted("I5", "P2", "SURG", on(4, 1, 0, 0), 10);   // the day after: out
    registration("I6", on(3, 2));
    run("update BILLS set dept = 'SURG' where patno = 'I6'");   // not discharged: out

    // No department has been chosen yet. The report must then ask for one and must not list all of
    // them.
    ReportRequest r = periodRequest("printAdmUnderDeptReport");
    ui().expectMessage(QStringLiteral("Please select atleast one department"));
    EXPECT_EQ(rowsOf(admissionsUnderDepartmentReport(), r, {"billno"}), QStringList{"(none)"});
    ui().verifyDone();

    r.collections.insert(QStringLiteral("colldpt"), {QStringLiteral("SURG"), QStringLiteral("MED")});
    // SURG was chosen first, but MED is printed first: the order is by department and not by
    // choice. ORTHO was not chosen, and the patient not on file appears by code.
    EXPECT_EQ(rowsOf(admissionsUnderDepartmentReport(), r, {"dept", "billno", "name", "amt"}),
              (QStringList{"MED|I2|NOSUCH|700", "SURG|I1|Asha Rao|1000", "SURG|I3|Vikram Shah|300"}));
    EXPECT_EQ(optionsOf(admissionsUnderDepartmentReport(), r).headings[0],
              QStringLiteral("DEPARTMENT WISE ADMISSIONS FROM 01/03/2026 TO 31/03/2026"));
}

// Holds the paths of the files a report asks the desktop to open. The handler is process-wide and
// calls the slot by name, so the object has to outlive the printing and unset the handler when it
// goes.
class OpenedDepositReportFiles : public QObject {
    Q_OBJECT
public:
    OpenedDepositReportFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedDepositReportFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

class CollectionSummaryTest : public DepositReportsTest {
protected:
    void SetUp() override
    {
        DepositReportsTest::SetUp();
        registration("I1", on(3, 1));
        // The collection takes in OPD registrations as well as admissions: this patient's 250.50
        // is part of 2 March's payments.
        registration("O1", on(3, 1), "P2", "DR1", "", "G");
        pay("R1", "I1", "AD", 1000, on(3, 2, 0, 0));
        pay("R2", "O1", "PA", 250.5, on(3, 2, 23, 59, 30));                     // the whole day counts
        pay("R3", "I1", "RF", 100, on(3, 2, 12));
        pay("R4", "I1", "PA", 999, on(3, 2, 13), QStringLiteral("Y"));           // cancelled
        pay("R5", "I1", "PA", 40, on(3, 2, 14), QVariant(QMetaType(QMetaType::QString)));   // no mark: live
        pay("R6", "I1", "CR", 300, on(3, 4, 9));                                 // a day of credit notes only
        pay("R7", "I1", "BK", 75, on(3, 4, 10));
        pay("R8", "I1", "DB", 500, on(3, 5, 9));                                 // debit note: no group
        pay("R9", "I1", "AO", 500, on(3, 6, 9));                                 // outside the groups
        pay("R10", "I1", "RF", 200, on(3, 7, 9));                                // refunds only: negative net
        pay("R11", "I1", "PA", 5, on(3, 8, 9));
        pay("R12", "I1", "RF", 5, on(3, 8, 10));                                 // a net of nothing still shows
    }
};

TEST_F(CollectionSummaryTest, DayByDayLivePaymentsRefundsAndCreditNotesOfTheirGroupsOnly)
{
    const ReportRequest r = periodRequest("printTurnOverReport", {}, QDate(2026, 3, 1), QDate(2026, 3, 10));
    // On 2 March the payments are 1000 + 250.50 + 40 = 1290.50, and the refund of 100 leaves
    // 1190.50. On 4 March CR and BK add up to 375 of credit notes, which do not touch the net. The
    // 5th and 6th hold nothing but kinds outside the groups and give no row.
    EXPECT_EQ(rowsOf(collectionSummaryReport(), r, {"bdate", "pamt", "ramt", "cnamt", "namt"}),
              (QStringList{"2026-03-02 00:00|1290.5|100|0|1190.5", "2026-03-04 00:00|0|0|375|0",
                           "2026-03-07 00:00|0|200|0|-200", "2026-03-08 00:00|5|5|0|0"}));
    EXPECT_EQ(optionsOf(collectionSummaryReport(), r).headings[0],
              QStringLiteral("Collection Summary Report From 01/03/2026 To 10/03/2026"));

    // A period whose end lies before its start is refused with a message, not treated as an empty
    // one.
    const ReportRequest backwards = periodRequest("printTurnOverReport", {}, QDate(2026, 3, 10), QDate(2026, 3, 1));
    ui().expectMessage(QStringLiteral("To date is smaller than From date"));
    EXPECT_EQ(rowsOf(collectionSummaryReport(), backwards, {"bdate"}), QStringList{"(none)"});
    ui().verifyDone();
}

TEST_F(CollectionSummaryTest, ADayOfCreditNotesOnlyPrintsAsGoldenPdfText)
{
    // Nothing was taken on the 3rd, so the page holds the single row of the 4th, with payments and
    // net at zero.
    ReportRequest r = periodRequest("printTurnOverReport", {}, QDate(2026, 3, 3), QDate(2026, 3, 4));
    std::optional<ReportDefinition> report = buildReport(collectionSummaryReport(), r);
    ASSERT_TRUE(report);
    // Created before printing so that the saved file's link is caught here.
    OpenedDepositReportFiles opened;
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    // The golden text has to be the same on any day, so the run date is left out of the page.
    report->options.hideRunDate = true;
    expectReportSaved(QStringLiteral("report.pdf"));
    printPdfReport(report->columns, report->rows, report->options);
    // The path is used in the next line, so the test stops unless one file was opened.
    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(matchesGoldenText(pages[0], QStringLiteral("collection_summary_credit_notes_only.txt")));
}

class BalanceReportTest : public DepositReportsTest {
protected:
    void SetUp() override
    {
        DepositReportsTest::SetUp();
        // No lines are written: these bills are discharged and so valued at their stored totals.
        const auto bill = [](const char* patno, const char* panel, const QDateTime& out, double amt) {
            registration(patno, on(3, 1), "P1", "DR1", panel);
            storeTotals(patno, amt, 0, 0);
            discharge(patno, patno, out);
        };
        bill("I1", "", on(3, 5), 1000);       // settled to the paisa
        // The rest is 0.004, below half a paisa, so I1 counts as settled and appears only when
        // zero balances are asked for.
        pay("R1", "I1", "PA", 999.996, on(3, 5));
        bill("I2", "CGHS", on(3, 5), 500);    // owes 500
        bill("I3", "", on(3, 6), 300);        // paid more than billed
        pay("R2", "I3", "PA", 400, on(3, 6));
        // 300 billed less 400 paid plus the debit note of 50 gives -50. A negative balance is not
        // a zero one, so the row is listed without asking.
        pay("R3", "I3", "DB", 50, on(3, 6));    // a debit note raises the balance
        bill("I4", "CGHS", on(3, 7), 200);
        // Blanks in place of an empty panel: the patient must still count as a regular one, and
        // the panel column must read as empty.
        run("update BILLS set panel = '   ' where patno = 'I3'");
    }
};

TEST_F(BalanceReportTest, ZeroBalancesOnlyOnAskingAndPanelsChosenOrRegular)
{
    ReportRequest r = periodRequest("printBalanceReport", {{"comPatStatus", "DISCHARGED"}, {"asonDate", on(3, 31, 0)}});
    EXPECT_EQ(rowsOf(balanceReport(), r, {"vdate", "billno", "panel", "namt", "paid", "balance"}),
              (QStringList{"2026-03-05 00:00|I2|CGHS|500|0|500", "2026-03-06 00:00|I3||300|400|-50",
                           "2026-03-07 00:00|I4|CGHS|200|0|200"}))
        << "a balance of less than half a paisa is none";
    EXPECT_EQ(optionsOf(balanceReport(), r).headings[0],
              QStringLiteral(" Balance Report Of Discharge Patients  From  01/03/2026  To  31/03/2026"));

    r.inputs.insert(QStringLiteral("chkshowBalance"), true);
    EXPECT_EQ(rowsOf(balanceReport(), r, {"billno"}), (QStringList{"I1", "I2", "I3", "I4"}));

    // With the panel box ticked, the word regular, typed in any case as here in small letters,
    // stands for patients without a panel and is not looked up as a panel code.
    r.inputs.insert(QStringLiteral("chkpanel"), true);
    r.inputs.insert(QStringLiteral("txtpanel"), QStringLiteral("regular"));
    EXPECT_EQ(rowsOf(balanceReport(), r, {"billno"}), (QStringList{"I1", "I3"})) << "blank or no panel";
    r.inputs.insert(QStringLiteral("txtpanel"), QStringLiteral("CGHS"));
    EXPECT_EQ(rowsOf(balanceReport(), r, {"billno"}), (QStringList{"I2", "I4"}));
    EXPECT_TRUE(optionsOf(balanceReport(), r).headings[0].endsWith(QStringLiteral("31/03/2026 for CGHS")));

    // The heading for admitted patients adds the as-on day, because their amounts depend on it;
    // that for discharged patients, at stored amounts, does not.
    r.inputs.insert(QStringLiteral("comPatStatus"), QStringLiteral("ADMITTED"));
    EXPECT_EQ(optionsOf(balanceReport(), r).headings[0],
              QStringLiteral(" Balance Report Of Admitted Patients  From  01/03/2026  To  31/03/2026 as On 31/03/2026 "
                             "for CGHS"));
}

class PatientStayTest : public DepositReportsTest {
protected:
    void SetUp() override
    {
        DepositReportsTest::SetUp();
        // Two rooms of one type add up; a room of a type not on file counts in the total alone.
        registration("I1", on(3, 1), "P1", "DR1", "CGHS");
        // I1's days come to 2 + 1 = 3 for GEN, 3 for PVT and 1 for the type not on file, 7 in
        // total. The last is missing from both type columns, and the total is more than their sum.
        roomLine("I1", "1", "R101", on(3, 1), 2, 1000);
        roomLine("I1", "2", "R102", on(3, 3), 1, 1000);
        roomLine("I1", "3", "R201", on(3, 4), 3, 1500);
        roomLine("I1", "4", "R301", on(3, 7), 1, 800);
        storeTotals("I1", 9300, 0, 0);
        discharge("I1", "B/2", on(3, 8));
        // Owes exactly 1: paid.
        registration("I2", on(3, 1), "NOSUCH");
        roomLine("I2", "1", "R201", on(3, 1), 2, 1500);
        storeTotals("I2", 3000, 0, 0);
        discharge("I2", "B/3", on(3, 3));
        pay("R1", "I2", "AD", 2999, on(3, 1));
        // Owes more, no panel: cash.
        registration("I3", on(3, 2), "P2");
        roomLine("I3", "1", "R101", on(3, 2), 1, 1000);
        storeTotals("I3", 1000, 0, 0);
        discharge("I3", "B/1", on(3, 3));
        // No room line, or not discharged: out.
        registration("I4", on(3, 2));
        storeTotals("I4", 100, 0, 0);
        discharge("I4", "B/4", on(3, 3));
        registration("I5", on(3, 2));
        // The stay is open and the registration not discharged, so this checks that a room line
        // alone does not bring a patient into the summary.
        roomLine("I5", "1", "R101", on(3, 2), 1, 1000, true);
    }
};

TEST_F(PatientStayTest, RoomDaysByRoomTypeGroupedBySettlementWithTheDietLines)
{
    const ReportRequest r = periodRequest("PrintPatDietSummary");
    // The rate for a day's diet is asked for by room type. The type is trimmed before it is
    // compared, as a code may come padded with blanks.
    std::optional<ReportDefinition> report = buildReport(patientStaySummaryReport([](const QString& type) {
        return type.trimmed() == u"GEN" ? 100.0 : 150.0;
    }), r);
    ASSERT_TRUE(report);
    QStringList rows;
    // The loop walks the report's own rows through a reference, so they stand at their end
    // afterwards. The headings, columns and footers read below do not depend on that position.
    for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext())
        rows.append(QStringList{fieldText(rs, "typofbill"), fieldText(rs, "patno"), fieldText(rs, "pname"),
                                nullToText(rs.value(QStringLiteral("d01"))), nullToText(rs.value(QStringLiteral("d02"))),
                                numberText(fieldNumber(rs, "tstay")), numberText(fieldNumber(rs, "balance"))}
                        .join(u'|'));
    // The blank in front of PAID BILLS sorts that group before the other two. A room type without
    // days is null and reads as empty, while the settlement balance of exactly 1 still counts as
    // paid.
    EXPECT_EQ(rows, (QStringList{" PAID BILLS|B/3|NOSUCH||2|2|1", "CASH UNSETTLED BILLS|B/1|Vikram Shah|1||1|1000",
                                 "CREDIT BILLS|B/2|Asha Rao(CGHS)|3|3|7|9300"}));
    QStringList captions;
    for (const auto& entry : report->columns)
        captions.append(entry.value->CAPTION.trimmed() + u':' + entry.value->varname);
    EXPECT_EQ(captions, (QStringList{"Bill No.:patno", "Name:pname", "Admission:adate", "Discharge:ddate", "GEN:d01",
                                     "PVT:d02", "Other:d00", "Total:tstay"}))
        << "the room of a type not on file counts under Other";
    const QString condensed = app().printerCodes.prnCondensedOn;
    // The diet lines cover all the patients listed: GEN has 3 + 1 = 4 days at 100, making 400, and
    // PVT 3 + 2 = 5 days at 150, making 750. The room outside the known types is not charged.
    EXPECT_EQ(report->options.footers[0], condensed + QStringLiteral("Total Diet Charges of GEN      is 400.00  ") +
                                              condensed + QStringLiteral("Total Diet Charges of PVT      is 750.00"));
    EXPECT_EQ(report->options.headings[0], QStringLiteral("Diet Report in Hospital From 01/Mar/2026 To 31/Mar/2026"));

    // The same days without a rate function give 4 × 50 = 200 and 5 × 50 = 250.
    std::optional<ReportDefinition> byDefault = buildReport(patientStaySummaryReport(), r);
    ASSERT_TRUE(byDefault);
    EXPECT_EQ(byDefault->options.footers[0], condensed + QStringLiteral("Total Diet Charges of GEN      is 200.00  ") +
                                                 condensed + QStringLiteral("Total Diet Charges of PVT      is 250.00"))
        << "fifty a day when no rate is given";
}

TEST_F(DepositReportsTest, PatientWiseBalanceNumbersEachPatientAndListsEveryRegistration)
{
    registration("I1", on(3, 1), "P1");
    storeTotals("I1", 1000, 0, 100);
    discharge("I1", "B/1", on(3, 4));
    pay("R1", "I1", "AD", 1000, on(3, 1));   // more than the bill
    // An OPD bill is taken at its stored 300 although its discharge flag is N; the provisional
    // valuing applies to admissions alone.
    registration("O1", on(3, 5), "P1", "DR1", "", "G");
    storeTotals("O1", 300, 0, 0);
    registration("I2", on(3, 6), "P1");
    registration("I3", on(2, 1), "P2");
    storeTotals("I3", 50, 0, 0);   // still admitted: valued from its lines (none), as every balance values it
    registration("I4", on(2, 2), "P2");
    registration("X1", on(2, 3), "NOSUCH");
    // P3 is not among the patients chosen below, so this registration must not appear.
    registration("Y1", on(2, 3), "P3");

    // Without a choice of patients the report stops at its message and gives no rows.
    ReportRequest r = periodRequest("printPatWiseReport");
    ui().expectMessage(QStringLiteral("Please select atleast one patient"));
    EXPECT_EQ(rowsOf(patientWiseBalanceReport(), r, {"patno"}), QStringList{"(none)"});
    ui().verifyDone();

    // The choice is neither in order nor complete: rows follow the patient's code, so NOSUCH is
    // number 1, P1 number 2 and P2 number 3, while P9 has no registration. The admissions of
    // February are listed too, so the period in the heading does not limit them.
    r.collections.insert(QStringLiteral("colldpt"),
                         {QStringLiteral("P2"), QStringLiteral("P1"), QStringLiteral("NOSUCH"), QStringLiteral("P9")});
    // The number belongs to the patient and repeats on each of the registrations, which come in
    // order of admission. I1's deposit of 1000 against a payable 900 leaves -100, and the row is
    // listed all the same.
    EXPECT_EQ(rowsOf(patientWiseBalanceReport(), r, {"sno", "billno", "name", "patno", "namt", "consa", "pay", "paid",
                                                     "balance"}),
              (QStringList{"1|NOSUCH|NOSUCH|X1|0|0|0|0|0", "2|P1|Asha Rao|I1|1000|100|900|1000|-100",
                           "2|P1|Asha Rao|O1|300|0|300|0|300", "2|P1|Asha Rao|I2|0|0|0|0|0",
                           "3|P2|Vikram Shah|I3|0|0|0|0|0", "3|P2|Vikram Shah|I4|0|0|0|0|0"}))
        << "a patient without a registration takes no number; an OPD bill is listed like an admission";
    EXPECT_EQ(optionsOf(patientWiseBalanceReport(), r).headings[0],
              QStringLiteral("Patient Wise Report From 01/03/2026  To 31/03/2026"));
}

}  // namespace deposit_reports_test
}  // namespace vitalora::test

#include "deposit_reports_test.moc"
