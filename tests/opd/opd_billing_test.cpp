// The rules of the OPD billing counter without its window: the amounts of the grid, the checks
// before a save, the save of a cash bill with quantities and a concession read back row by row, a
// correction, a failed save that leaves nothing and gives its numbers back, the numbers an abandoned
// bill gives back, the voucher lines, the other hospital's line written into a second database,
// the loading of a saved bill and the quick text receipt.

#include "../core/refusing_trigger.h"
#include "../lab/lab_fixture.h"
#include "core/money_acts.h"
#include "opd_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/schema_upgrade.h"
#include "data/secret_store.h"
#include "opd/opd_billing.h"
#include "printing/print_target.h"

#include <QFile>
#include <QTemporaryDir>

namespace vitalora::test {
namespace {

// Builds one grid row as if typed. The text goes into the cells unchanged, while the rate is
// parsed by Amount::read, which takes a grouped figure such as "1,200.00". Only the parsed value
// is kept, so pass a rate that can be read. No bill total changes here: call updtamt once the rows
// are in the bill.
OpdRow line(const char* code, const char* name, const char* rate, const char* qty = "1",
            const char* concession = "", const char* consultant = "")
{
    OpdRow row;
    row.cells[opd_col::Service] = QString::fromLatin1(code);
    row.cells[opd_col::Name] = QString::fromLatin1(name);
    row.rate = Amount::read(QString::fromLatin1(rate), QStringLiteral("The rate")).value;
    row.cells[opd_col::Qty] = QString::fromLatin1(qty);
    row.cells[opd_col::Concession] = QString::fromLatin1(concession);
    row.cells[opd_col::Consultant] = QString::fromLatin1(consultant);
    return row;
}

// The amount paid typed into its box.
void typePaid(AmountBox& box, const char* typed)
{
    // The text goes through readPaidBox first, the same way a caller must set Text5 anywhere in
    // these tests.
    box.typed(readPaidBox(QString::fromLatin1(typed)));
}

class OpdBillingTest : public DbTest {
protected:
    // The base SetUp comes first because every insert below needs the open database. The role USER
    // matters as well: it is the role the rate rule holds to the rates in SERVICE, so a test that
    // needs freer rates has to change the role or the setting.
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("CASH1");
        setLoggedInRole(QStringLiteral("USER"));
        addOpdSeries();
        // The counter holds the last number given out, so the first bill of a test gets G000001.
        run("insert into COUNTER (NAME, VALUE) values ('GEN', 'G000000')");
        // LAB and XRAY have different target codes, so CBC and XCH fall into different voucher
        // lines and count as different departments. PK1 belongs to LAB, like CBC.
        run("insert into DMAST (code, name, Main, TargetCode) values ('LAB', 'Laboratory', 'Y', 'SALELAB')");
        run("insert into DMAST (code, name, Main, TargetCode) values ('XRAY', 'X-Ray', 'Y', 'SALEXR')");
        run("insert into SERVICE (code, name, grp, rate, type) values ('CBC', 'Blood Count', 'LAB', 150, '1')");
        run("insert into SERVICE (code, name, grp, rate, type) values ('XCH', 'Chest X-Ray', 'XRAY', 400, '1')");
        run("insert into SERVICE (code, name, grp, rate, type) values ('PK1', 'Health Check', 'LAB', 1000, '1')");
        run("insert into PACKMAST (code, name) values ('PK1', 'Health Check')");
        // The package has two parts, 400 and 600 of its 1000. That is why one PK1 line on a bill
        // leaves two rows in packbilltr.
        run("insert into PACKTR (packcode, typ, dcode, perc, amount) values ('PK1', 'S', 'CBC', 40, 400)");
        run("insert into PACKTR (packcode, typ, dcode, perc, amount) values ('PK1', 'D', 'XRAY', 60, 600)");
    }
    static void run(const char* sql, QVariantList values = {})
    {
        // The values are bound to the question marks of the statement in order, so bill numbers
        // and dates need no quoting.
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    }
    // Reads the last number issued in a series, trimmed so that blanks padding the stored value
    // cannot upset a comparison.
    static QString counter(const char* series)
    {
        return lookupField(QStringLiteral("NAME"), QString::fromLatin1(series), QStringLiteral("COUNTER"),
                           QStringLiteral("VALUE"))
            .trimmed();
    }
    // With no condition the whole table is counted, which works because each test starts without
    // bills of its own.
    static double rows(const char* table, const SqlFragment& where = {})
    {
        return countRows(QStringLiteral("*"), QString::fromLatin1(table), where);
    }
    // A new cash bill of a general patient, as the counter leaves it before the save.
    static OpdBill cashBill()
    {
        OpdBill b;
        b.patientKind = QStringLiteral("G");
        b.tpcodeEnabled = false; // a walk-in: the code comes with the save
        b.tdate = QDateTime(QDate(2026, 12, 17), QTime(10, 30));
        b.cmbpre = QStringLiteral("Mr.");
        b.tname = QStringLiteral("Ravi Kumar");
        b.tpatname = b.tname;
        b.tage = QStringLiteral("40");
        b.taddr1 = QStringLiteral("12 Hill Road");
        b.tphone1 = QStringLiteral("98450");
        // CBC is 3 x 150 = 450 less 10% = 405, and XCH adds 400, so this bill nets 805.00. The
        // empty last row stands for the blank line at the foot of the grid and must never be
        // stored or counted.
        b.rows = {line("CBC", "Blood Count", "150.00", "3", "10"), line("XCH", "Chest X-Ray", "400.00"), OpdRow()};
        // The totals are held in the bill and are not worked out when read, so a test that changes
        // the rows afterwards has to call updtamt again before it checks or saves.
        updtamt(b);
        return b;
    }
};

// Runs each case through updtamt and compares the figures as text, so the two decimals and the
// thousands comma are part of the expectation.
TEST_F(OpdBillingTest, AmountsFollowTheLinesConcessionTaxAndBillMode)
{
    struct Case {
        const char* name;
        QList<OpdRow> lines;
        bool round;
        bool credit;
        double taxPercent;
        const char *total, *concession, *tax, *net, *paid, *balance;
    };
    // With rounding on, 10% of 105 is 10.50 and becomes 10, the even neighbour, leaving 95. Tax is
    // taken on that net and also comes out in whole rupees: 10% of 95 is 9.50 and gives 10, 5% of
    // 250 is 12.50 and gives 12. With rounding off, the concession keeps its paise, as 33.333% of
    // 100 gives 33.33. A line without a service code counts for nothing, whatever its rate.
    const Case cases[] = {
        {"two lines",
         {line("A", "a", "100", "1", "10"), line("B", "b", "50", "2")},
         true,
         false,
         0,
         "200.00",
         "10.00",
         "0",
         "190.00",
         "190.00",
         "0.00"},
        {"half to even: the net is what the rounded concession leaves",
         {line("A", "a", "105", "1", "10")},
         true,
         false,
         0,
         "105.00",
         "10.00",
         "0",
         "95.00",
         "95.00",
         "0.00"},
        {"paise: a third off",
         {line("A", "a", "100", "1", "33.333")},
         false,
         false,
         0,
         "100.00",
         "33.33",
         "0",
         "66.67",
         "66.67",
         "0.00"},
        {"tax on the net that the rounded concession leaves",
         {line("A", "a", "105", "1", "10")},
         true,
         false,
         10,
         "105.00",
         "10.00",
         "10",
         "105.00",
         "105.00",
         "0.00"},
        {"unrounded",
         {line("A", "a", "105", "1", "10")},
         false,
         false,
         0,
         "105.00",
         "10.50",
         "0",
         "94.50",
         "94.50",
         "0.00"},
        {"tax 5%", {line("A", "a", "250")}, true, false, 5, "250.00", "0.00", "12", "262.00", "262.00", "0.00"},
        {"credit",
         {line("A", "a", "1,200.00")},
         true,
         true,
         0,
         "1,200.00",
         "0.00",
         "0",
         "1,200.00",
         "0.00",
         "1,200.00"},
        {"blank code", {line("", "named", "500")}, true, false, 0, "0.00", "0.00", "0", "0.00", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        OpdBill b;
        b.rows = c.lines;
        b.settings.roundConcession = c.round;
        b.credit = c.credit;
        // The 999 is there to be overruled: on a new bill updtamt sets the paid figure to the net
        // for cash and to 0.00 for credit, and no case expects 999.
        typePaid(b.Text5, "999");
        // Panel, category and percentage are filled in together for the taxed cases only. The
        // others leave them alone and expect a tax of 0.
        if (c.taxPercent > 0) {
            b.tpanel = QStringLiteral("P1");
            b.taxCategory = QStringLiteral("ST");
            b.taxablePercent = c.taxPercent;
        }
        updtamt(b);
        EXPECT_EQ(b.ttotamt.value().text(), QString::fromLatin1(c.total)) << c.name;
        EXPECT_EQ(b.tconsa.value().text(), QString::fromLatin1(c.concession)) << c.name;
        EXPECT_EQ(taxLabelText(b), QString::fromLatin1(c.tax)) << c.name;
        EXPECT_EQ(b.tnetp.value().text(), QString::fromLatin1(c.net)) << c.name;
        EXPECT_EQ(b.PaidAmt.value().text(), QString::fromLatin1(c.paid)) << c.name;
        EXPECT_EQ(b.Balcap.value().text(), QString::fromLatin1(c.balance)) << c.name;
    }

    // A correction keeps the amount actually paid; a bill-wide concession reaches every line.
    OpdBill b;
    // Marks the bill as a correction, which is what lets the typed 100 survive below, unlike the
    // 999 above.
    b.oldentry = true;
    b.rows = {line("A", "a", "1234"), OpdRow()};
    typePaid(b.Text5, "100");
    b.tconsp = QStringLiteral("10");
    // 10% of 1234 is 123.40, rounded to 123. The line then gets the percentage that gives back
    // exactly that amount, 123 / 1234 x 100, about 9.9676, instead of the 10 that was typed. The
    // empty row stays blank.
    concessionFromBillPercent(b);
    EXPECT_EQ(b.tconsa.value().text(), u"123.00");
    EXPECT_DOUBLE_EQ(toNumber(b.rows[0].cells[opd_col::Concession]), 123.0 / 1234 * 100);
    EXPECT_EQ(b.rows[1].cells[opd_col::Concession], u"");
    EXPECT_EQ(b.PaidAmt.value().text(), u"100.00");
}

// Each case spoils one thing in a good bill and expects the message of that check. The order shows
// because the XCH line still lacks its consultant in the patient code, name, age and panel cases:
// those checks have to answer before the consultant check does.
TEST_F(OpdBillingTest, ChecksRefuseInTheirOrder)
{
    // Makes each X-ray service need a consultant. CBC, in LAB, does not.
    run("update DMAST set reqcons = 'Y' where code = 'XRAY'");
    OtherHospitalLink link;
    struct Case {
        const char* name;
        std::function<void(OpdBill&)> change;
        const char* refusal;
    };
    const Case cases[] = {
        {"passes", [](OpdBill& b) { b.rows[1].cells[opd_col::Consultant] = QStringLiteral("C1"); }, ""},
        {"patient code", [](OpdBill& b) { b.tpcode.clear(); }, "Patient code cannot be blank"},
        {"mandatory name",
         [](OpdBill& b) {
             b.mandatory.pname = true;
             b.tname.clear();
             b.tpatname.clear();   // the name typed at the top counts as well
         },
         "Please Enter The Patient Name By Pressing F5"},
        {"age",
         [](OpdBill& b) {
             b.mandatory.age = true;
             // An age of "0" counts as no age.
             b.tage = QStringLiteral("0");
         },
         "Please Enter The Patient Age By Pressing F5"},
        {"credit panel",
         [](OpdBill& b) {
             b.mandatory.panel = true;
             b.credit = true;
         },
         "Please Enter The Panel Code"},
        {"service needs consultant", [](OpdBill&) {},
         "The Service Chest X-Ray Requires a Consultant, First Enter Consultant Code"},
        {"no lines",
         [](OpdBill& b) {
             b.mandatory.service = true;
             b.rows.clear();
         },
         "You Have not Entered a single service so there is nothing to save"},
        {"every consultant",
         [](OpdBill& b) {
             // XCH gets its consultant so that its own department rule is met. What is left is the
             // CBC line, which is blank and fails only because mustConsultant asks for a
             // consultant on every line.
             b.rows[1].cells[opd_col::Consultant] = QStringLiteral("C1");
             b.settings.mustConsultant = QStringLiteral("Y");
         },
         "Cannot leave consultant code blank in  entrt"},
    };
    for (const Case& c : cases) {
        OpdBill b = cashBill();
        // cashBill leaves the code empty because savebill draws it. Here the check is called
        // directly, so without a code every case would stop at the patient code message.
        b.tpcode = QStringLiteral("P1");
        c.change(b);
        const auto refusal = hasEntryError(b, link);
        // No refusal is turned into an empty text, which is what the "passes" case expects.
        EXPECT_EQ(refusal ? refusal->message : QString(), QString::fromLatin1(c.refusal)) << c.name;
    }

    // With this setting on, one bill may not mix departments: CBC is in LAB and XCH in XRAY.
    // Swapping XCH for PK1, also in LAB, makes the bill acceptable, and the empty last row does
    // not count as a department.
    setting(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    OpdBill b = cashBill();
    b.tpcode = QStringLiteral("P1");
    // Without a consultant here the refusal could come from the XRAY rule set at the top of the
    // test and not from the department check.
    b.rows[1].cells[opd_col::Consultant] = QStringLiteral("C1");
    ASSERT_TRUE(hasEntryError(b, link));
    EXPECT_EQ(hasEntryError(b, link)->message, u"Cannot save the services from different Departments");
    b.rows[1] = line("PK1", "Health Check", "1000");
    EXPECT_FALSE(hasEntryError(b, link));
}

// Follows one bill through its whole life: saved, read back from every table it touches, loaded
// again by its receipt, and saved as a correction with one line fewer.
TEST_F(OpdBillingTest, ACashBillIsSavedWithEveryRowAndItsNumbers)
{
    OtherHospitalLink link;
    OpdBill b = cashBill();
    // Goes in at position 2 so that the empty row stays last.
    b.rows.insert(2, line("PK1", "Health Check", "1,000.00", "2"));
    b.Text6 = QStringLiteral("DR");
    b.tconsdescr = QStringLiteral("STAFF");
    updtamt(b);
    ASSERT_EQ(b.tnetp.value().text(), u"2,805.00"); // 450 - 45 + 400 + 2000

    const OpdSaveResult result = savebill(b, link);
    ASSERT_TRUE(result.saved) << result.refusal.message.toStdString();
    // savebill writes the numbers it drew back into the bill. Each is one above where its series
    // started: P00001, G000000, R000001 and OB0000.
    EXPECT_EQ(b.tpcode, u"P00002");
    EXPECT_EQ(b.billPatno, u"G000001");
    EXPECT_EQ(b.trcptno, u"R000002");
    EXPECT_EQ(b.tbillno, u"OB0001");
    EXPECT_EQ(b.RCTNO, u"RECEIPT NO. R000002 AND BILL NO. OB0001 SAVED ");
    EXPECT_EQ(b.PATNOCAPT, u"PATIENT CODE :: P00002 AND REGN NO. :: G000001");
    EXPECT_EQ(b.topdno, u"G000001");

    Recordset bill = openRecordset(SqlFragment(QStringLiteral("select * from BILLS where patno = 'G000001'")));
    ASSERT_FALSE(bill.eof());
    EXPECT_EQ(nullToText(bill.value(QStringLiteral("typ"))).trimmed(), u"G");
    EXPECT_EQ(nullToText(bill.value(QStringLiteral("pcode"))).trimmed(), u"P00002");
    // The gross is 450 + 400 + 2000 = 2850, the concession 45 is 10% of the CBC line alone, and
    // the stored amount is the difference, 2805.
    EXPECT_DOUBLE_EQ(toNumber(bill.value(QStringLiteral("totalamt"))), 2850);
    EXPECT_DOUBLE_EQ(toNumber(bill.value(QStringLiteral("dptcons"))), 45);
    EXPECT_DOUBLE_EQ(toNumber(bill.value(QStringLiteral("amt"))), 2805);
    EXPECT_EQ(nullToText(bill.value(QStringLiteral("CASHCREDIT"))), u"CASH");
    EXPECT_EQ(nullToText(bill.value(QStringLiteral("NewPat"))), u"Y");
    EXPECT_EQ(nullToText(bill.value(QStringLiteral("billno"))).trimmed(), u"OB0001");
    EXPECT_FALSE(nullToText(bill.value(QStringLiteral("TARGLINKNO"))).trimmed().isEmpty());
    EXPECT_EQ(toDateValue(bill.value(QStringLiteral("BDATE"))).date(), QDate(2026, 12, 17));

    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("P00002"), QStringLiteral("PATIENT"),
                          QStringLiteral("name")),
              u"Ravi Kumar");

    // Sorted by line number, because the loop below compares the rows one after another and a
    // select without an order promises none.
    Recordset lines =
        openRecordset(SqlFragment(QStringLiteral("select * from BILLTR where patno = 'G000001' order by PSNO")));
    struct Expected {
        const char* icode;
        double qty, rate, amt, consp, consa;
        int psno;
        const char* package;
    };
    // consp is the percentage and consa the money: 10% of 450 is 45. PK1 is marked "Y" because
    // PACKMAST lists it.
    const Expected expected[] = {
        {"CBC", 3, 150, 450, 10, 45, 1, "N"}, {"XCH", 1, 400, 400, 0, 0, 2, "N"}, {"PK1", 2, 1000, 2000, 0, 0, 3, "Y"}};
    for (const Expected& e : expected) {
        ASSERT_FALSE(lines.eof()) << e.icode;
        EXPECT_EQ(nullToText(lines.value(QStringLiteral("icode"))).trimmed(), QString::fromLatin1(e.icode));
        EXPECT_DOUBLE_EQ(toNumber(lines.value(QStringLiteral("qty"))), e.qty) << e.icode;
        EXPECT_DOUBLE_EQ(toNumber(lines.value(QStringLiteral("rate"))), e.rate) << e.icode;
        EXPECT_DOUBLE_EQ(toNumber(lines.value(QStringLiteral("amt"))), e.amt) << e.icode;
        EXPECT_DOUBLE_EQ(toNumber(lines.value(QStringLiteral("consp"))), e.consp) << e.icode;
        EXPECT_DOUBLE_EQ(toNumber(lines.value(QStringLiteral("consa"))), e.consa) << e.icode;
        EXPECT_EQ(int(toNumber(lines.value(QStringLiteral("PSNO")))), e.psno) << e.icode;
        EXPECT_EQ(nullToText(lines.value(QStringLiteral("ispackage"))), QString::fromLatin1(e.package)) << e.icode;
        EXPECT_EQ(nullToText(lines.value(QStringLiteral("rectno"))).trimmed(), u"R000002");
        // The text of Text6 is stored on every line, also on those without a concession.
        EXPECT_EQ(nullToText(lines.value(QStringLiteral("consBY"))).trimmed(), u"DR");
        EXPECT_EQ(nullToText(lines.value(QStringLiteral("desk"))), u"ACC");
        lines.moveNext();
    }
    // No fourth line may follow: the empty grid row was not stored.
    EXPECT_TRUE(lines.eof());
    // Both parts of the package carry the amount of the whole package line, 2 x 1000 = 2000, and
    // not their own share of it.
    EXPECT_EQ(rows("packbilltr", SqlFragment(QStringLiteral("patno = 'G000001' and packamt = 2000"))), 2);

    Recordset payment = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = 'R000002'")));
    ASSERT_FALSE(payment.eof());
    EXPECT_DOUBLE_EQ(toNumber(payment.value(QStringLiteral("amt"))), 2805);
    EXPECT_EQ(nullToText(payment.value(QStringLiteral("PTYPE"))).trimmed(), u"PA");
    EXPECT_EQ(nullToText(payment.value(QStringLiteral("patno"))).trimmed(), u"G000001");
    EXPECT_EQ(counter("RCP"), u"R000002");

    // The correction: loaded by its receipt, one line dropped, saved again in place.
    OpdBill c;
    // The flag and the receipt number have to be set before loadSavedBill, which finds the bill by
    // them.
    c.oldentry = true;
    c.rectno = QStringLiteral("R000002");
    ASSERT_TRUE(loadSavedBill(c));
    EXPECT_EQ(c.billPatno, u"G000001");
    EXPECT_EQ(c.tname, u"Ravi Kumar");
    EXPECT_EQ(c.rows.size(), 4); // three lines and an empty row after them
    EXPECT_EQ(c.rows[0].value(opd_col::Rate), u"150.00");
    EXPECT_EQ(c.rows[0].cells[opd_col::Qty], u"3");
    EXPECT_FALSE(receiptNumberIssued(c)); // its own receipt is not another's
    // Emptying a row is how a line is dropped, since a row without a service code is not saved.
    c.rows[1] = OpdRow();
    updtamt(c);
    ASSERT_TRUE(savebill(c, link).saved);
    // The correction replaces what was stored and does not add to it: three lines become two, the
    // package keeps two parts and not four, and there is still one bill and one receipt with no
    // new receipt number drawn.
    EXPECT_EQ(rows("BILLTR", SqlFragment(QStringLiteral("patno = 'G000001'"))), 2);
    EXPECT_EQ(rows("packbilltr", SqlFragment(QStringLiteral("patno = 'G000001'"))), 2);
    EXPECT_EQ(rows("PAYMENT"), 1);
    EXPECT_EQ(rows("BILLS"), 1);
    EXPECT_EQ(counter("RCP"), u"R000002");
}

// The save checks the rate rule itself: a USER who may not change amounts cannot store a line at
// a rate that is neither the rate rule's nor the line's stored one, unless the rule gives 0.
TEST_F(OpdBillingTest, AUserWhoMayNotChangeAmountsKeepsTheRatesTheRuleGives)
{
    OtherHospitalLink link;
    // A service whose rate is 0 leaves the rate to the counter. It is used in the correction
    // further down.
    run("insert into SERVICE (code, name, grp, rate, type) values ('FREE', 'Open Charge', 'LAB', 0, '1')");
    // A bill with both rates far below the 150 and 400 of SERVICE. It is made fresh for each
    // attempt, because a save writes numbers into the bill it is given.
    const auto cheap = [] {
        OpdBill b = cashBill();
        b.rows = {line("CBC", "Blood Count", "1.00"), line("XCH", "Chest X-Ray", "2.00"), OpdRow()};
        updtamt(b);
        return b;
    };
    const QString receiptsBefore = counter("RCP");
    OpdBill refused = cheap();
    const OpdSaveResult told = savebill(refused, link);
    EXPECT_FALSE(told.saved);
    // This refusal comes back in the result and is not thrown. It names the first offending line,
    // counted from 1, and the rate the rule would give.
    EXPECT_EQ(told.refusal.message, u"You may not change the rate of Blood Count (line 1): its rate is 150.00");
    EXPECT_EQ(rows("BILLS"), 0);
    EXPECT_EQ(rows("BILLTR"), 0);
    EXPECT_EQ(counter("RCP"), receiptsBefore) << "the numbers drawn went back";
    EXPECT_EQ(refused.rows[0].value(opd_col::Rate), u"1.00") << "what was typed stays";

    OpdBill forged = cheap();
    // Setting the flag in the bill must not help: savebill goes by the stored setting, which is
    // changed only two lines below.
    forged.settings.syopchnamt = true;
    EXPECT_FALSE(savebill(forged, link).saved) << "the right is the stored setting's, not the caller's";
    setting(QStringLiteral("syopchnamt"), QStringLiteral("Y"));
    OpdBill allowed = cheap();
    ASSERT_TRUE(savebill(allowed, link).saved) << "syopchnamt Y lets any user change amounts";
    // The setting goes back to "N" so that the next save can succeed only through the MANAGER
    // role.
    setting(QStringLiteral("syopchnamt"), QStringLiteral("N"));
    setLoggedInRole(QStringLiteral("MANAGER"));
    OpdBill byManager = cheap();
    ASSERT_TRUE(savebill(byManager, link).saved);

    // A USER's correction keeps the rates the lines were stored with; a free service takes any rate.
    setLoggedInRole(QStringLiteral("USER"));
    // The bill stored by the manager has rates of 1.00 and 2.00. A USER may save it again because
    // those are now the stored rates of its lines, and the added FREE line may cost 75.00.
    OpdBill c;
    c.oldentry = true;
    c.rectno = byManager.trcptno;
    ASSERT_TRUE(loadSavedBill(c));
    c.rows.insert(2, line("FREE", "Open Charge", "75.00"));
    updtamt(c);
    const OpdSaveResult corrected = savebill(c, link);
    EXPECT_TRUE(corrected.saved) << corrected.refusal.message.toStdString();
    // 3.00 is neither the stored 2.00 nor the 400.00 of the rule, so it is refused. The message
    // quotes the rule's rate, not the stored one.
    c.rows[1].rate = Amount::fromPaise(300);
    updtamt(c);
    EXPECT_EQ(savebill(c, link).refusal.message,
              u"You may not change the rate of Chest X-Ray (line 2): its rate is 400.00");
}

TEST_F(OpdBillingTest, NothingPaidMakesNoReceiptOfZeroAndAPaidBillCarriesItsReceiptInPaid)
{
    OtherHospitalLink link;
    // The pay mode and a paid amount of 0 typed in the payment frame, Save pressed before the
    // amount box was left: the paid figure still shows the net amount.
    OpdBill unpaid = cashBill();
    unpaid.Text1 = QStringLiteral("C");
    typePaid(unpaid.Text5, "0");
    // Makes sure the case is the intended one: the paid figure still shows the net, so the missing
    // receipt can only come from the 0 typed in Text5.
    ASSERT_FALSE(unpaid.PaidAmt.value().isZero());
    ASSERT_TRUE(savebill(unpaid, link).saved);
    EXPECT_EQ(unpaid.trcptno, u"");
    EXPECT_EQ(rows("PAYMENT"), 0) << "no receipt of 0.00";
    EXPECT_EQ(counter("RCP"), u"R000001") << "no receipt number drawn";

    OpdBill paid = cashBill();
    ASSERT_TRUE(savebill(paid, link).saved);
    EXPECT_EQ(toNumber(billField(paid.billPatno, "paid")), paid.tnetp.value().toDouble())
        << "the bill's paid figure is its live receipt, not NULL";
}

TEST_F(OpdBillingTest, ACreditBillWithoutPaymentGetsNoReceiptAndACorrectionKeepsItsKind)
{
    OtherHospitalLink link;
    OpdBill b = cashBill();
    b.credit = true;
    updtamt(b);
    ASSERT_TRUE(savebill(b, link).saved);
    EXPECT_EQ(b.trcptno, u"");
    EXPECT_EQ(rows("PAYMENT"), 0);
    EXPECT_EQ(lookupField(QStringLiteral("patno"), b.billPatno, QStringLiteral("BILLS"), QStringLiteral("CASHCREDIT")),
              u"CREDIT");
    EXPECT_EQ(counter("RCP"), u"R000001");

    // A registration of kind "O" corrected here stays one.
    run("update BILLS set typ = 'O' where patno = ?", {b.billPatno});
    OpdBill c;
    c.oldentry = true;
    // A bill without a receipt cannot be loaded by receipt number, so it is found by its
    // registration number.
    c.patno = b.billPatno;
    ASSERT_TRUE(loadSavedBill(c));
    EXPECT_TRUE(c.credit);
    ASSERT_TRUE(savebill(c, link).saved);
    EXPECT_EQ(lookupField(QStringLiteral("patno"), b.billPatno, QStringLiteral("BILLS"), QStringLiteral("typ")), u"O");
}

// A saved bill corrected again keeps the money rules its first save kept: a receipt a live refund
// names keeps its amount, the lines a whole-receipt refund gave back stay, a correction below what
// its credit notes credit is refused naming the credit note. Each refusal leaves the bill as it
// was stored.
TEST_F(OpdBillingTest, ACorrectionKeepsTheRefundLinkAndTheBounds)
{
    OtherHospitalLink link;
    setLoggedInRole(QStringLiteral("MANAGER"));
    // Each call saves a new bill of 805 with its own numbers, so the refund, the reversal line and
    // the credit note below do not affect each other.
    const auto saved = [&] {
        OpdBill b = cashBill();
        const OpdSaveResult r = savebill(b, link);
        EXPECT_TRUE(r.saved) << r.refusal.message.toStdString();
        return b;
    };
    const auto reloaded = [](const OpdBill& b) {
        OpdBill c;
        c.oldentry = true;
        c.rectno = b.trcptno;
        EXPECT_TRUE(loadSavedBill(c));
        return c;
    };
    const auto lines = [&](const OpdBill& b) {
        return rows("BILLTR", SqlFragment(QStringLiteral("patno = ?"), {b.billPatno}));
    };

    // A refund of part of the receipt: the receipt may be saved again only as it is.
    const OpdBill refunded = saved();
    // The last column names the receipt, and that link together with cancel = 'N' is what holds
    // the receipt to its amount.
    run("insert into PAYMENT (rectno, patno, sno, amt, ptype, drcr, bdate, paymode, cancel, agnstrect) "
        "values ('RFD1', ?, 9, 100, 'RF', 'D', ?, 'C', 'N', ?)",
        {refunded.billPatno, refunded.tdate, refunded.trcptno});
    OpdBill more = reloaded(refunded);
    typePaid(more.Text5, "900.00");
    // The lambda drops the result of savebill, so this message is not the refusal of an
    // OpdSaveResult, as it was for the rates.
    EXPECT_EQ(refusalOf([&] { savebill(more, link); }),
              QStringLiteral("Receipt No. %1 has been refunded by Refund No. RFD1: cancel that refund first")
                  .arg(refunded.trcptno));
    // The refused 900 must not have reached the table: the receipt still stands at 805.
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("rectno"), refunded.trcptno, QStringLiteral("PAYMENT"),
                                   QStringLiteral("amt"))),
              refunded.tnetp.value().toDouble());
    OpdBill same = reloaded(refunded);
    EXPECT_TRUE(savebill(same, link).saved) << "saved again as it is";

    // A whole-receipt refund's reversal line is never deleted by a re-save.
    const OpdBill reversed = saved();
    // The reversal is an ordinary BILLTR row with quantity -1 and amount -400. With the two lines
    // of the bill it makes the three that must still be there after the refusal.
    run("insert into BILLTR (patno, sno, icode, qty, rate, amt, rectno, bdate) values (?, '9', 'XCH', -1, 400, -400, "
        "?, ?)",
        {reversed.billPatno, reversed.trcptno, reversed.tdate});
    OpdBill again = reloaded(reversed);
    EXPECT_EQ(refusalOf([&] { savebill(again, link); }),
              u"These lines were given back by a refund: cancel that refund before they are saved again");
    EXPECT_EQ(lines(reversed), 3);

    // A credit note of 800 on a bill of 805: a correction to 405 would credit more than it charges.
    const OpdBill credited = saved();
    run("insert into PAYMENT (rectno, patno, sno, amt, ptype, drcr, bdate, paymode, cancel) "
        "values ('CN1', ?, 8, 800, 'CR', 'D', ?, 'C', 'N')",
        {credited.billPatno, credited.tdate});
    OpdBill lower = reloaded(credited);
    lower.rows.removeAt(1);
    updtamt(lower);
    ASSERT_EQ(lower.tnetp.value(), Amount::fromPaise(40500));
    // The paid amount is put back to the stored 805, so the receipt itself does not change and
    // only the charge falls below the credit note.
    lower.Text5.typed(readPaidBox(credited.tnetp.value().text()));
    EXPECT_TRUE(refusalOf([&] { savebill(lower, link); }).endsWith(u"cancel Credit Note No. CN1 first"));
    EXPECT_EQ(lines(credited), 2);
}

TEST_F(OpdBillingTest, WithTheLabLinkOnTheLabLinesAreBookedAndARefusingLabLeavesNoBill)
{
    // One lab database, named LABONE in the connection file, serving the LAB department.
    const QString labText = createEmptyDatabase();
    // A connection of the test's own, used to prepare the lab database and to look into it
    // independently of what the save reports.
    Connection lab;
    lab.open(labText, app().databaseType);
    setUpLabDatabase(lab, labText);
    lab.execute(SqlFragment(QStringLiteral("INSERT INTO TESTLIB (code, Name, ISMAIN) VALUES ('HB', 'HAEMOGRAM', 'Y')")));
    lab.execute(SqlFragment(QStringLiteral("INSERT INTO testlibtr (mcode, scode) VALUES ('HB', 'HB')")));
    // The name LABONE ties things together: the LabDept row below points the LAB department at it,
    // and this entry says which database it opens.
    nameLabLinks({{QStringLiteral("LABONE"), labText}});
    run("insert into LabDept (code, DSNNAME, LABDCODE) values ('LAB', 'LABONE', 'HM')");
    app().labLinkOn = true;

    const auto labRows = [&] {
        const Recordset rs = lab.select(SqlFragment(QStringLiteral("select count(*) from LABTEST")));
        return toNumber(rs.value(0));
    };
    OtherHospitalLink link;
    OpdBill b = cashBill();
    // Only the CBC line gets a lab test. XCH stays without one, so it must end up without a lab
    // number.
    b.rows[0].cells[opd_col::LabCode] = QStringLiteral("HB");
    // A lab refusing the test: neither the bill nor the lab order is written.
    lab.executeUtility(testingOnPostgres()
                           ? QStringLiteral("CREATE RULE refuse_all AS ON INSERT TO labtest DO INSTEAD NOTHING")
                           : QStringLiteral("CREATE TRIGGER refuse_hb BEFORE INSERT ON LABTEST BEGIN SELECT "
                                            "RAISE(ABORT, 'row refused'); END"));
    if (testingOnPostgres())
        ui().expectMessage(QStringLiteral("Sorry No Tests are booked for LB-0000001"));
    EXPECT_THROW(savebill(b, link), Error);
    EXPECT_EQ(rows("BILLS"), 0);
    EXPECT_EQ(labRows(), 0);
    // The lab number must not stay in the grid after the failure, or the line would look booked.
    EXPECT_EQ(b.rows[0].cells[opd_col::LabNo], u"");

    lab.executeUtility(testingOnPostgres() ? QStringLiteral("DROP RULE refuse_all ON labtest")
                                           : QStringLiteral("DROP TRIGGER refuse_hb"));
    ASSERT_TRUE(savebill(b, link).saved);
    // The order gets LB-0000001, the first number, although an attempt was refused before it.
    EXPECT_EQ(b.LABCAP, u"LABNO LB-0000001 IS BOOKED");
    EXPECT_EQ(lookupField(QStringLiteral("icode"), QStringLiteral("CBC"), QStringLiteral("BILLTR"), QStringLiteral("labno")),
              u"LB-0000001");
    EXPECT_EQ(lookupField(QStringLiteral("icode"), QStringLiteral("XCH"), QStringLiteral("BILLTR"), QStringLiteral("labno")),
              u"");
    EXPECT_EQ(labRows(), 1);
    closeLabConnection();
}

TEST_F(OpdBillingTest, AFailedSaveLeavesNothingAndGivesItsNumbersBack)
{
    // Only the XCH row is refused while the CBC row is acceptable, so an empty BILLTR afterwards
    // shows that the save is undone as a whole.
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("icode"), QStringLiteral("XCH"));
    OtherHospitalLink link;
    OpdBill b = cashBill();
    EXPECT_THROW(savebill(b, link), Error);
    for (const char* table : {"BILLS", "BILLTR", "PATIENT", "PAYMENT", "packbilltr"})
        EXPECT_EQ(rows(table), 0) << table;
    EXPECT_EQ(counter("PAT"), u"P00001");
    EXPECT_EQ(counter("RCP"), u"R000001");
    EXPECT_EQ(counter("OBL"), u"OB0000");
    EXPECT_EQ(counter("GEN"), u"G000000");
    // The bill in memory is cleared of its numbers too. If it kept them, the next attempt would
    // carry numbers that the counters are free to give to someone else.
    EXPECT_EQ(b.tpcode, u"");
    EXPECT_EQ(b.billPatno, u"");
    EXPECT_EQ(b.trcptno, u"");

    // Mended, the next press saves the bill once with the same numbers.
    b.rows[1] = line("CBC", "Blood Count", "150.00");
    updtamt(b);
    ASSERT_TRUE(savebill(b, link).saved);
    EXPECT_EQ(b.billPatno, u"G000001");
    EXPECT_EQ(b.tpcode, u"P00002");
    EXPECT_EQ(rows("BILLS"), 1);
}

TEST_F(OpdBillingTest, NumbersOfAnAbandonedBillGoBackAndAHandTypedReceiptMovesTheSeries)
{
    OpdBill b = cashBill();
    // The reservation is recorded in the bill, code and previous counter value together, because
    // releaseReservedNumbers is given nothing else to work from.
    b.reservedPatientCode = nextCounter(QStringLiteral("PAT"), b.patCounterPrev);
    ASSERT_TRUE(GenerateRct(b).message.isEmpty());
    Genratebill(b);
    EXPECT_EQ(b.trcptno, u"R000002");
    EXPECT_EQ(counter("OBL"), u"OB0001");

    b.keepNumbers = true; // the window's close box kept them once; now nothing is kept
    releaseReservedNumbers(b, true);
    EXPECT_EQ(counter("RCP"), u"R000002");
    // With keepNumbers off the same call takes all three series back to where they started. With
    // it on, the call above changed nothing.
    b.keepNumbers = false;
    releaseReservedNumbers(b, true);
    EXPECT_EQ(counter("PAT"), u"P00001");
    EXPECT_EQ(counter("RCP"), u"R000001");
    EXPECT_EQ(counter("OBL"), u"OB0000");

    // A receipt number typed above the reserved one: the series goes on from it.
    OtherHospitalLink link;
    OpdBill typed = cashBill();
    ASSERT_TRUE(GenerateRct(typed).message.isEmpty());
    // The reserved number was R000002. Saving under R000050 moves the counter to 50, so the next
    // receipt cannot run into the typed one.
    typed.trcptno = QStringLiteral("R000050");
    ASSERT_TRUE(savebill(typed, link).saved);
    EXPECT_EQ(counter("RCP"), u"R000050");
    // Seen as a new entry, the saved number counts as taken. For a correction of the same bill it
    // would not.
    typed.oldentry = false;
    EXPECT_TRUE(receiptNumberIssued(typed));
}

TEST_F(OpdBillingTest, VoucherLinesGroupTheNetsOfWholeLinesByTargetCode)
{
    // PATH is a second department with the target code of LAB, so the two should share one voucher
    // line.
    run("insert into DMAST (code, name, Main, TargetCode) values ('PATH', 'Pathology', 'Y', 'SALELAB')");
    run("insert into SERVICE (code, name, grp, rate, type) values ('LFT', 'Liver', 'PATH', 99.99, '1')");
    OpdBill b;
    b.tbillno = QStringLiteral("OB0009");
    b.billPatno = QStringLiteral("G000009");
    b.trcptno = QStringLiteral("R000009");
    b.rows = {line("CBC", "x", "150", "2"), line("XCH", "x", "400"), line("LFT", "x", "99.99", "1", "33")};
    bool outcome = false;
    // No updtamt is called here: the amounts come from rate, quantity and concession of the rows.
    // Items are counted from 1.
    const Collection<ZqVoucher> v = opdBillVouchers(b, QStringLiteral("L1"), outcome);
    EXPECT_TRUE(outcome);
    ASSERT_EQ(v.count(), 3);
    EXPECT_EQ(v.item(1).acode, u"SALELAB");
    // CBC gives 2 x 150 = 300. For LFT, 33% of 99.99 is 32.9967, taken as 33.00, which leaves
    // 66.99. LFT is the third row but is added to the first voucher.
    EXPECT_DOUBLE_EQ(v.item(1).amt, 300 + 66.99);
    EXPECT_EQ(v.item(2).acode, u"SALEXR");
    EXPECT_EQ(v.item(3).acode, u"PCA");
    EXPECT_EQ(v.item(3).drcr, u"D");
    // The closing debit equals the sum of the sales lines: 366.99 + 400 = 766.99.
    EXPECT_DOUBLE_EQ(v.item(3).amt, 766.99);
    EXPECT_EQ(v.item(3).rectno, u"R000009");
    EXPECT_EQ(v.item(3).VCODE, u"L1");

    b.tpanel = QStringLiteral("CGHS");
    // ZZZ has no SERVICE row and so no department. The run stops there: only the CBC voucher and
    // the closing line remain, XCH and LFT after it are left out, and outcome turns false to tell
    // the caller. With a panel set, the closing line goes to the panel's code instead of PCA.
    b.rows.insert(1, line("ZZZ", "no department", "10"));
    const Collection<ZqVoucher> cut = opdBillVouchers(b, QStringLiteral("L1"), outcome);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(cut.count(), 2);
    EXPECT_EQ(cut.item(2).acode, u"CGHS");
}

TEST_F(OpdBillingTest, TheOtherHospitalReceivesItsLineAfterTheSaveAndItsLockIsReadThere)
{
    // The other hospital: a database of the same schema in the program folder.
    const QString file = programFile(QStringLiteral("KESDB.db"));
    {
        // The inner block closes this connection before the program opens the same file through
        // its link.
        Connection there;
        there.open(QStringLiteral("Database=") + file + QStringLiteral(";"), QStringLiteral("SQLITE"));
        upgradeSchema(there);
        executeQuery(
            SqlFragment(QStringLiteral("insert into PATIENT (code, name, age, sex) values ('K1', 'Anil', 52, 'M')")),
            &there);
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, pcode, typ, discharge, locked) "
                                                "values ('KI0007', 'K1', 'I', 'N', 'NURSE2')")),
                     &there);
    }
    run("insert into keslink (kesdsn, kesusr, kespwd) values ('KESDB', 'kes', 'secret')");
    // This setting gives the service code that the line in the other hospital's bill is expected
    // to carry.
    setting(QStringLiteral("SYDFZQOPDCD"), QStringLiteral("ZQOPD"));

    OtherHospitalLink link;
    OpdBill b = cashBill();
    b.tpanel = QStringLiteral("hosp ");
    b.txtpanel = QStringLiteral("HOSP");
    b.tpanelid = QStringLiteral("KI0007");
    // Connected before the check because the lock is read over this link, from the BILLS table of
    // the other database.
    ASSERT_TRUE(link.connect());
    const auto locked = hasEntryError(b, link, true);
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->message, u"This bill is currently edited by NURSE2 IN ZQ");

    // Without the last argument the statement would run on our own database and the lock would
    // stay.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = null")), link.connection.get());
    ASSERT_TRUE(fillFromOtherHospital(b, link, b.tpanelid));
    EXPECT_EQ(b.tname, u"Anil");
    const OpdSaveResult result = savebill(b, link);
    ASSERT_TRUE(result.saved);
    // An empty message means the entry in the other database went in as well. A failure there does
    // not show in the saved flag.
    EXPECT_EQ(result.afterCommitMessage, u"");
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from BILLTR where PATNO = 'KI0007'")),
                                 adOpenStatic, adLockReadOnly, link.connection.get());
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("ICODE"))).trimmed(), u"ZQOPD");
    EXPECT_DOUBLE_EQ(toNumber(rs.value(QStringLiteral("AMT"))), b.tnetp.value().toDouble());
    // Their line holds our registration number, which is how it can be traced back to this bill.
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("CHEMSNO"))).trimmed(), b.billPatno);
    // The total of their bill had no value when it was set up and must now be the 805 of this one
    // line.
    EXPECT_DOUBLE_EQ(toNumber(lookupField(QStringLiteral("patno"), QStringLiteral("KI0007"), QStringLiteral("BILLS"),
                                          QStringLiteral("totalamt"), {}, {}, link.connection.get())),
                     b.tnetp.value().toDouble());

    // A line the other database refuses is told after our own bill is in.
    link.connection->close();
    // The connection is closed first because Windows does not delete a file that is still open.
    QFile::remove(file);
    // SQLite opens an empty file as an empty database, so connecting succeeds and the failure
    // comes only when the line is written, after our own bill is stored.
    QFile(file).open(QIODevice::WriteOnly); // an empty file: no tables
    // A new link, because the first one still holds the connection that was just closed.
    OtherHospitalLink broken;
    OpdBill second = cashBill();
    second.tpanel = QStringLiteral("HOSP");
    second.tpanelid = QStringLiteral("KI0007");
    ASSERT_TRUE(broken.connect());
    const OpdSaveResult told = savebill(second, broken);
    EXPECT_TRUE(told.saved);
    EXPECT_TRUE(told.afterCommitMessage.startsWith(u"The bill is saved, but its entry could not be written"));
    EXPECT_EQ(rows("BILLS"), 2);
}

TEST_F(OpdBillingTest, AnUnreachableOtherHospitalRefusesTheSaveWithoutShowingItsPassword)
{
    run("insert into keslink (kesdsn, kesusr, kespwd) values ('NOSUCHDSN', 'kes', 'Secret77')");
    QString type;
    // The connection text does carry the password, which is why the text of a connection error has
    // to be checked below. No database file exists under this name, and the type comes back as
    // ODBC.
    EXPECT_EQ(otherHospitalConnectString(QStringLiteral("NOSUCHDSN"), QStringLiteral("kes"), QStringLiteral("Secret77"),
                                         type),
              u"DSN=NOSUCHDSN;UID=kes;PWD=Secret77;");
    EXPECT_EQ(type, u"ODBC");

    OtherHospitalLink link;
    OpdBill b = cashBill();
    b.txtpanel = QStringLiteral("HOSP");
    b.tpanelid = QStringLiteral("KI0007");
    // Caught by hand and not with EXPECT_THROW, because the wording of the error is what matters
    // here.
    try {
        savebill(b, link);
        ADD_FAILURE() << "the save went on without the other hospital";
    } catch (const Error& e) {
        EXPECT_FALSE(e.description().contains(u"Secret77")) << e.description().toStdString();
    }
    // The link is needed before anything is stored, so unlike a line refused after the save, an
    // unreachable hospital leaves no bill.
    EXPECT_EQ(rows("BILLS"), 0);
    EXPECT_THROW(link.connect(), Error) << "a failed link is not tried again";
}

TEST_F(OpdBillingTest, TheOtherHospitalLinkOpensWithItsSealedPasswordOnlyWhereTheKeyIs)
{
    // An empty file is enough, since only the opening of the link is tested.
    QFile(programFile(QStringLiteral("KESDB.db"))).open(QIODevice::WriteOnly);
    // The password is stored sealed, so connect has to unseal it before it can open the link.
    run("insert into keslink (kesdsn, kesusr, kespwd) values ('KESDB', 'kes', ?)",
        {sealSecret(QStringLiteral("secret"), dbConnection())});
    OtherHospitalLink link;
    EXPECT_TRUE(link.connect());

    // A workstation without the key does not try the link and says how to bring the key.
    QTemporaryDir bare;
    // Points the configuration folder at an empty directory, so the key that sealed the password
    // is not found there.
    qputenv("VITALORA_CONFIG", bare.path().toUtf8());
    OtherHospitalLink second;
    QString said;
    try {
        second.connect();
    } catch (const Error& e) {
        said = e.description();
    }
    EXPECT_EQ(said, missingKeyMessage());
    // The missing key does not count as an attempt. A link that was tried and failed is not tried
    // again, but this one stays open for a try once the key is there.
    EXPECT_FALSE(second.attempted);
}

// Takes the place of a printer and keeps the printed lines in memory, together with the fact that
// the report was started and ended. Headers and page length are ignored.
class RecordingWriter : public printTarget {
public:
    QStringList lines;
    bool started = false, ended = false;
    void startreport(QObject*) override { started = true; }
    void printline(const QString& text) override { lines << text; }
    void printheaderpart(const QVariant&) override {}
    void endrepo(bool) override { ended = true; }
    void setcustheader(const QStringList&) override {}
    void setpagelen(int) override {}
};

TEST_F(OpdBillingTest, TheQuickReceiptPrintsTheLinesWithServiceCodes)
{
    OpdBill b = cashBill();
    b.trcptno = QStringLiteral("R000005");
    // Has a name and a rate but no service code, and stands behind the empty row. It must not be
    // printed.
    b.rows.append(line("", "stray name", "99"));
    RecordingWriter w;
    printRcpt(w, b);
    EXPECT_TRUE(w.started && w.ended);
    EXPECT_TRUE(w.repline[1].contains(u"ReceiptNo :R000005   "));
    EXPECT_TRUE(w.repline[1].endsWith(u"Date: 17/Dec/2026"));
    const QString text = w.lines.join(u'\n');
    EXPECT_FALSE(text.contains(u"OPD Nunmber")); // a general bill
    EXPECT_FALSE(text.contains(u"stray name"));
    // The name fills 40 characters and the figure 15. The figure is the rate of 150.00, not the
    // 450.00 that three of them cost.
    EXPECT_TRUE(text.contains(padLeft(QStringLiteral("Blood Count"), 40) + padRight(QStringLiteral("150.00 /-"), 15)));
    // The concession of 45 taken from the gross of 850 leaves 805.
    EXPECT_TRUE(text.contains(u"Concession : Rs. 45.00 /-  &  Net Payable : Rs. 805.00 /- "));
    EXPECT_TRUE(w.lines.last().endsWith(u"user CASH1"));
}

} // namespace
} // namespace vitalora::test
