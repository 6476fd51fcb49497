// The OPD registration's rules without the window: the save of a new patient and of a repeat
// visit (every table, the numbers of the series), the receipt that nothing paid may skip, the
// checks before a save (one row per check), a save that fails half-way, the correction of a
// stored registration, the amounts with tax and concession, the mandatory-field rules, the
// patient fields and prefixes, and processes registering at once.

#include "../core/refusing_trigger.h"
#include "core/money_acts.h"
#include "opd_test_data.h"
#include "support/child_process.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "opd/registration.h"

#include <QSet>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Two consultants (C1 charges 200 as a service, C2 has no service row), a taxed panel and a
// patient on file.
void prepareMasters()
{
    // Takes a literal statement and the values for its placeholders, binds them in an SqlFragment
    // and runs it. The values are moved in, so a call hands over its list for good.
    const auto run = [](const char* sql, QVariantList values) {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    };
    addOpdSeries();
    run("insert into CONSMAST (code, Name, spl) values (?, ?, ?)", {"C1", "Dr One", "GEN"});
    run("insert into CONSMAST (code, Name, spl) values (?, ?, ?)", {"C2", "Dr Two", "ENT"});
    run("insert into SERVICE (code, name, rate) values (?, ?, ?)", {"C1", "Dr One", 200});
    run("insert into Vela_taxcategory (code, taxp) values (?, ?)", {"ST", 12.36});
    run("insert into PANEL (code, Name, Reqservicetax, taxCategory, Applicable) values (?, ?, ?, ?, ?)",
        {"TAX", "Taxed panel", 1, "ST", 0});
    // TAX and EXEMPT differ only in Applicable. Both ask for service tax under category ST, but 0
    // leads to the 12.36 % being charged and 1 to no tax at all. The amounts test switches between
    // the two to show exactly that.
    run("insert into PANEL (code, Name, Reqservicetax, taxCategory, Applicable) values (?, ?, ?, ?, ?)",
        {"EXEMPT", "Exempt panel", 1, "ST", 1});
}

// A money box typed as the clerk types it, and as the window shows it: its plain number.
void typeCharge(OpdRegistration& r, const QString& text)
{
    // The box gets the text by way of readConsultationCharge and not as a ready number, because a
    // save must be able to refuse an input such as "12.3456" and quote it just as it was typed.
    r.txtConsCharge.typed(readConsultationCharge(text));
}
void typePaid(OpdRegistration& r, const QString& text)
{
    r.txtpaidamt.typed(readRegistrationPaid(text));
}
QString shown(const AmountBox& box)
{
    // Amounts are compared as plain number text, so expected values carry no padding: two hundred
    // is "200" and not "200.00", while a half stays visible as in "15.5".
    return numberText(box.value().toDouble());
}

// Builds a registration that passes ValidData as it stands, so a test changes only the one thing
// it is about. With consultant C1 it comes out with a charge of 200 and the whole 200 paid. It
// reads settings, mandatory fields and rates from the database, so a test has to change those
// before it calls this.
OpdRegistration newRegistration(const QString& name = QStringLiteral("Asha Rao"))
{
    OpdRegistration r;
    r.settings = loadOpdSettings();
    r.mandatory = loadMandatoryFields();
    // The date is fixed because the day-close tests depend on it: closing 1 March at 23:59 leaves
    // this visit open, closing 2 March at 23:59 shuts it in.
    r.tadmtime = QDateTime(QDate(2026, 3, 2), QTime(10, 15));
    r.pre = QStringLiteral("Mrs.");
    r.tpatname = name;
    r.Cbosex = QStringLiteral("F");
    r.tage = QStringLiteral("34");
    r.taddr1 = QStringLiteral("12 Lake Road");
    r.Txtrphone = QStringLiteral("98450");
    r.tconsin = QStringLiteral("C1");
    r.tdept = QStringLiteral("GEN");
    // The consultant has to be set by now, since consultationCharge looks the rate up for r: C1
    // gives 200, C2 gives 0.
    typeCharge(r, QString::number(consultationCharge(r)));
    // Runs last because it derives the net, paid and balance amounts from the charge. With true
    // the paid amount is worked out anew, so it follows the net; with false a paid amount typed
    // before is kept and only the balance moves.
    updtallamts(r, true);
    return r;
}

// Without a condition this counts the whole table. Tests that rely on that, such as those
// expecting one row in BILLS, hold only as long as they know of every registration saved before.
int rows(const char* table, const SqlFragment& where = {})
{
    return int(countRows(QStringLiteral("*"), QString::fromLatin1(table), where));
}

class RegistrationTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the inserts and the setting below need the database
        // it prepares.
        DbTest::SetUp();
        // This name reaches the rules on changing receipts: the refusal text says "locked for
        // DESK1", and the MODIRCT row that lifts the lock is stored under the same user.
        app().currentUser = QStringLiteral("DESK1");
        prepareMasters();
        // Switches on the daily tokens. Tests below expect a row in zq_pat_counter for a new
        // registration and would fail their counts without it.
        setting(QStringLiteral("sysopdcount"), QStringLiteral("Y"));
    }
};

TEST_F(RegistrationTest, ANewPatientIsStoredInEveryTableUnderTheNumbersOfItsSeries)
{
    OpdRegistration r = newRegistration();
    // Stops here if the rate of C1 was not found, since the amounts of 200 checked in BILLS,
    // BILLTR and PAYMENT all come from this charge.
    ASSERT_EQ(shown(r.txtConsCharge), u"200");
    const Refusal refusal = saveopd(r);
    ASSERT_FALSE(refusal.refused()) << refusal.message.toStdString();
    // saveopd writes the numbers it drew back into r. The queries below use them as keys, so a
    // number that differed between r and a table would show up as a missing row.
    EXPECT_EQ(r.tpatno, u"OP00002");
    EXPECT_EQ(r.tpcode, u"P00002");
    EXPECT_EQ(r.trectno, u"R000002");
    EXPECT_EQ(r.tbillno, u"OB0001");
    EXPECT_FALSE(r.consultationLineId.isEmpty());

    Recordset bill = openRecordset(SqlFragment(QStringLiteral("select * from BILLS where patno = ?"), {r.tpatno}));
    ASSERT_FALSE(bill.eof());
    EXPECT_EQ(nullToText(bill.value(QStringLiteral("typ"))), u"O");
    EXPECT_EQ(nullToText(bill.value(QStringLiteral("pcode"))), r.tpcode);
    EXPECT_EQ(nullToText(bill.value(QStringLiteral("cardno"))), r.tpatno);
    EXPECT_EQ(nullToText(bill.value(QStringLiteral("consinch"))), u"C1");
    EXPECT_EQ(toNumber(bill.value(QStringLiteral("amt"))), 200);
    EXPECT_EQ(toDateValue(bill.value(QStringLiteral("bdate"))), r.tadmtime);
    EXPECT_TRUE(isNull(bill.value(QStringLiteral("CASHCREDIT"))) ||
                nullToText(bill.value(QStringLiteral("CASHCREDIT"))).isEmpty())
        << "without the Cash/Credit options the column is left out";

    // The patient is looked up by tpcode, while the bill and its line are looked up by tpatno: the
    // first names the person and stays the same over visits, the second names one registration.
    Recordset patient = openRecordset(SqlFragment(QStringLiteral("select * from PATIENT where code = ?"), {r.tpcode}));
    ASSERT_FALSE(patient.eof());
    EXPECT_EQ(nullToText(patient.value(QStringLiteral("name"))), u"Asha Rao");
    EXPECT_EQ(nullToText(patient.value(QStringLiteral("pre"))), u"Mrs.");

    Recordset line = openRecordset(SqlFragment(QStringLiteral("select * from BILLTR where patno = ?"), {r.tpatno}));
    ASSERT_FALSE(line.eof());
    EXPECT_EQ(nullToText(line.value(QStringLiteral("descr"))), u"Dr One");
    EXPECT_EQ(nullToText(line.value(QStringLiteral("rectno"))), r.trectno);
    EXPECT_EQ(nullToText(line.value(QStringLiteral("TRID"))), r.consultationLineId);
    EXPECT_EQ(toNumber(line.value(QStringLiteral("amt"))), 200);

    // The receipt number ties the tables together: the same trectno must stand on the line in
    // BILLTR and find the row in PAYMENT, each with the full 200.
    Recordset payment =
        openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = ?"), {r.trectno}));
    ASSERT_FALSE(payment.eof());
    EXPECT_EQ(toNumber(payment.value(QStringLiteral("amt"))), 200);
    EXPECT_EQ(nullToText(payment.value(QStringLiteral("Type"))), u"O");
    EXPECT_EQ(nullToText(payment.value(QStringLiteral("PTYPE"))), u"PA");
    EXPECT_EQ(rows("zq_pat_counter", SqlFragment(QStringLiteral("patno = ? and counterno = 1"), {r.tpatno})), 1);
}

TEST_F(RegistrationTest, ARepeatVisitUpdatesThePatientAndGetsARegistrationOfItsOwn)
{
    OpdRegistration first = newRegistration();
    ASSERT_FALSE(saveopd(first).refused());

    OpdRegistration again = newRegistration(QStringLiteral("ignored"));
    // Loading a known patient replaces the name "ignored" with the stored one and sets tpcode.
    // That code is what makes the later save update the PATIENT row instead of adding a second
    // one.
    ASSERT_TRUE(fillPatientFields(again, first.tpcode));
    EXPECT_EQ(again.tpatname, u"Asha Rao");
    // The phone is changed after the load, so finding 11111 in PATIENT proves that the save writes
    // edited fields back and does not merely reuse the row.
    again.Txtrphone = QStringLiteral("11111");
    again.tconsin = QStringLiteral("C2");
    // The charge still holds the 200 of C1 after the consultant is changed, so it has to be read
    // again for C2 and the totals computed again after it.
    typeCharge(again, QString::number(consultationCharge(again)));
    EXPECT_EQ(shown(again.txtConsCharge), u"0") << "a consultant without a service has no rate";
    updtallamts(again, true);
    ASSERT_FALSE(saveopd(again).refused());

    EXPECT_EQ(again.tpcode, first.tpcode);
    EXPECT_NE(again.tpatno, first.tpatno);
    EXPECT_EQ(rows("PATIENT"), 1);
    EXPECT_EQ(lookupByCode(first.tpcode, QStringLiteral("PATIENT"), nullptr, nullptr, QStringLiteral("phone1")),
              u"11111");
    EXPECT_EQ(rows("BILLS", SqlFragment(QStringLiteral("pcode = ? and typ = 'O'"), {first.tpcode})), 2);
    // C2 has no SERVICE row, so the description "Dr Two" can only have come from the consultant
    // master.
    EXPECT_EQ(lookupField(QStringLiteral("patno"), again.tpatno, QStringLiteral("BILLTR"), QStringLiteral("descr")),
              u"Dr Two");
    // One token was already drawn for C1, yet this visit gets number 1 again: the count runs
    // separately for each consultant.
    EXPECT_EQ(rows("zq_pat_counter", SqlFragment(QStringLiteral("patno = ? and counterno = 1"), {again.tpatno})), 1)
        << "the second consultant's first token of the day";
}

TEST_F(RegistrationTest, NothingPaidGivesAReceiptOnlyWhenZeroReceiptsAreAllowed)
{
    struct Case {
        const char* zeroReceipts;
        bool receipt;
    };
    for (const Case c : {Case{"N", false}, Case{"Y", true}}) {
        // The setting is changed before newRegistration, which loads the settings into the
        // registration.
        setting(QStringLiteral("SYZEROVALRCT"), QString::fromLatin1(c.zeroReceipts));
        OpdRegistration r = newRegistration();
        typePaid(r, QStringLiteral("0"));
        ASSERT_FALSE(saveopd(r).refused()) << c.zeroReceipts;
        EXPECT_EQ(!r.trectno.isEmpty(), c.receipt) << c.zeroReceipts;
        // Payments are counted by registration number because in the "N" case there is no receipt
        // number to search by.
        EXPECT_EQ(rows("PAYMENT", SqlFragment(QStringLiteral("patno = ?"), {r.tpatno})), c.receipt ? 1 : 0)
            << c.zeroReceipts;
        // Holds in both cases: the bill carries the receipt number when there is one and an empty
        // text when there is none, so it never points to a receipt that was not written.
        EXPECT_EQ(lookupField(QStringLiteral("patno"), r.tpatno, QStringLiteral("BILLS"), QStringLiteral("rectno")),
                  r.trectno)
            << c.zeroReceipts;
    }
}

TEST_F(RegistrationTest, TheChecksRefuseInTheirOrderAndNameTheFieldConcerned)
{
    struct Case {
        const char* message;
        const char* field;
        std::function<void(OpdRegistration&)> change;
    };
    // Each row spoils a valid registration in one respect, then names a part of the expected
    // message and the field the refusal points to. An empty field name stands for refusals that
    // concern a rule and not a single input. The name of two blanks shows that blank text counts
    // as missing.
    const std::vector<Case> cases{
        {"Please enter Patient Name", "tpatname", [](OpdRegistration& r) { r.tpatname = QStringLiteral("  "); }},
        {"Please enter Patient Sex", "Cbosex", [](OpdRegistration& r) { r.Cbosex.clear(); }},
        {"Please enter Consultant Incharge", "tconsin", [](OpdRegistration& r) { r.tconsin.clear(); }},
        {"Please enter Age", "tage",
         [](OpdRegistration& r) {
             r.mandatory.age = 1;
             r.tage.clear();
         }},
        {"Please enter Phone No", "Txtrphone",
         [](OpdRegistration& r) {
             r.mandatory.phone1 = 1;
             r.Txtrphone.clear();
         }},
        {"Please enter Panel", "tpanel", [](OpdRegistration& r) { r.mandatory.panel = 1; }},
        {"Please enter Panel ID", "tpanelidno",
         [](OpdRegistration& r) {
             r.mandatory.panelid = 1;
             // A panel is filled in so that the ID is the one thing missing.
             r.tpanel = QStringLiteral("TAX");
         }},
        {"Please enter Guardian Name", "TxtFname", [](OpdRegistration& r) { r.mandatory.guardian = 1; }},
        {"Please enter Patient Address", "taddr1",
         [](OpdRegistration& r) {
             r.mandatory.address = 1;
             r.taddr1.clear();
         }},
        {"Please enter Department under", "tdept",
         [](OpdRegistration& r) {
             r.mandatory.deptund = 1;
             r.tdept.clear();
         }},
        {"cannot be saved since no ledger account is defined against this service in its department D1", "",
         [](OpdRegistration& r) {
             setting(QStringLiteral("sylinktarget"), QStringLiteral("Y"));
             executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = 'D1' where code = 'C1'")));
             // Without this flag the linked target would also meet the refusal of the next row,
             // which is about that very combination. Setting it leaves the missing ledger account
             // as the only reason.
             r.settings.newOpdNumberEveryVisit = true;
         }},
        {"New OPD number required on every visit is checked to false and Link with Target", "",
         [](OpdRegistration&) { setting(QStringLiteral("sylinktarget"), QStringLiteral("Y")); }},
        {"OPD Card cannot be edited if generate New OPD Number on every visit is not selected", "",
         [](OpdRegistration& r) { r.newentry = false; }},
        {"Concession cannot be more than the Charges", "tconsa",
         [](OpdRegistration& r) { r.tconsa.typed(250); }},
        {"Please provide Panel Name in Credit OPD ", "",
         [](OpdRegistration& r) {
             // Both are needed for this refusal: the registration is on credit, and the settings
             // ask for a panel then. newRegistration leaves tpanel empty.
             r.credit = true;
             r.settings.panelRequiredForCredit = true;
         }},
    };
    for (const Case& c : cases) {
        // Some rows change the stored setting and the service's group, and those outlive the
        // registration object. Without the reset, the rows after the ledger account case would be
        // refused for the link and not for their own reason.
        setting(QStringLiteral("sylinktarget"), QStringLiteral("N"));
        executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = null")));
        OpdRegistration r = newRegistration();
        c.change(r);
        // ValidData is called directly, so nothing is stored on the way; the count of BILLS after
        // the loop confirms that it only checks.
        const Refusal refusal = ValidData(r);
        EXPECT_TRUE(refusal.message.contains(QString::fromLatin1(c.message))) << refusal.message.toStdString();
        EXPECT_EQ(refusal.field, QString::fromLatin1(c.field)) << c.message;
    }
    EXPECT_EQ(rows("BILLS"), 0);

    OpdRegistration grey = newRegistration();
    // Only the value 1 makes a field mandatory, so with 2 the empty age is accepted.
    grey.mandatory.age = 2; // a box in its undetermined state
    grey.tage.clear();
    EXPECT_FALSE(ValidData(grey).refused());
    OpdRegistration ageZero = newRegistration();
    ageZero.mandatory.age = 1;
    ageZero.tage.clear();
    ageZero.tday = QStringLiteral("0");
    EXPECT_FALSE(ValidData(ageZero).refused()) << "\"0\" days counts as an age";
}

TEST_F(RegistrationTest, ASaveThatFailsHalfWayLeavesNoRowAndTheRetryWritesOnce)
{
    // Text7 is stored as the line's rmks, so the remark set below makes the insert into BILLTR
    // fail in the middle of the save. The empty tables afterwards show that all five are written
    // in one transaction.
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("rmks"), QStringLiteral("REFUSED"));
    OpdRegistration r = newRegistration();
    r.Text7 = QStringLiteral("refused");
    const Refusal refusal = saveopd(r);
    EXPECT_TRUE(refusal.message.startsWith(u"error in saving card ")) << refusal.message.toStdString();
    for (const char* table : {"PATIENT", "BILLS", "BILLTR", "PAYMENT", "zq_pat_counter"})
        EXPECT_EQ(rows(table), 0) << table;
    // The fields must be empty again because the same object is saved a second time below. Numbers
    // left over from the failed attempt could by then belong to another registration.
    EXPECT_TRUE(r.tpatno.isEmpty() && r.tpcode.isEmpty() && r.trectno.isEmpty() && r.tbillno.isEmpty())
        << "numbers given back with the rollback leave the fields";

    r.Text7 = QStringLiteral("second try");
    ASSERT_FALSE(saveopd(r).refused());
    // OP00002 is also what the very first save gets in the new-patient test, so the failed attempt
    // used up no number.
    EXPECT_EQ(r.tpatno, u"OP00002") << "the series gave the number back";
    for (const char* table : {"PATIENT", "BILLS", "BILLTR", "PAYMENT", "zq_pat_counter"})
        EXPECT_EQ(rows(table), 1) << table;
}

TEST_F(RegistrationTest, AStoredRegistrationLoadsAndItsCorrectionReplacesOnlyItsReceiptsLine)
{
    OpdRegistration saved = newRegistration();
    saved.TXT1 = QStringLiteral("Q");
    saved.Text2 = QStringLiteral("CHQ77");
    saved.TEXT3 = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    saved.Text4 = QStringLiteral("City Bank");
    saved.Text7 = QStringLiteral("first visit");
    ASSERT_FALSE(saveopd(saved).refused());
    // A second line on the same registration but under another receipt. The correction must leave
    // it alone, which the count of two lines checks further down.
    executeQuery(SqlFragment(
        QStringLiteral("insert into BILLTR (patno, icode, rectno, amt, sno, qty) values (?, 'X', 'OTHER', 5, '2', 1)"),
        {saved.tpatno}));
    // Puts a wrong total into the stored bill, so that a load which merely copied it would show
    // 999 and not the recomputed 200.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set amt = 999 where patno = ?"), {saved.tpatno}));

    OpdRegistration r;
    // Marks the object as a correction: saveopd then keeps the existing numbers and replaces rows
    // instead of drawing new ones.
    r.newentry = false;
    r.settings = loadOpdSettings();
    ASSERT_TRUE(loadStoredRegistration(r, saved.tpatno));
    EXPECT_EQ(r.tpatname, u"Asha Rao");
    EXPECT_EQ(shown(r.txtnet), u"200") << "the net is recomputed, not the stored 999";
    EXPECT_EQ(r.Text2, u"CHQ77");
    EXPECT_EQ(r.Text4, u"City Bank");
    EXPECT_EQ(r.consultationLineId, saved.consultationLineId);
    EXPECT_EQ(r.Text7, u"first visit");

    r.Text7 = QStringLiteral("corrected");
    // The first try is refused because corrections need the setting for a new OPD number on every
    // visit. The same object goes through once that is switched on.
    EXPECT_TRUE(saveopd(r).message.startsWith(u"OPD Card cannot be edited"));
    r.settings.newOpdNumberEveryVisit = true;
    ASSERT_FALSE(saveopd(r).refused());
    EXPECT_EQ(r.tpatno, saved.tpatno);
    EXPECT_EQ(rows("BILLS"), 1);
    EXPECT_EQ(rows("PAYMENT"), 1);
    EXPECT_EQ(rows("zq_pat_counter"), 1) << "a correction draws no token";
    // Two is the line of receipt OTHER plus the replaced consultation line. Three would mean the
    // correction added a line, one that it had also removed the other receipt's.
    EXPECT_EQ(rows("BILLTR", SqlFragment(QStringLiteral("patno = ?"), {saved.tpatno})), 2);
    EXPECT_EQ(lookupField(QStringLiteral("rectno"), saved.trectno, QStringLiteral("BILLTR"), QStringLiteral("rmks")),
              u"corrected");

    OpdRegistration unpaid = newRegistration(QStringLiteral("Nothing Paid"));
    typePaid(unpaid, QStringLiteral("0"));
    ASSERT_FALSE(saveopd(unpaid).refused());
    ASSERT_TRUE(unpaid.trectno.isEmpty());
    // The object just saved is turned into a correction without loading it again, so it relies on
    // the numbers and line data that saveopd left in it.
    unpaid.newentry = false;
    unpaid.settings.newOpdNumberEveryVisit = true;
    // Saved twice, because a line that was added instead of replaced would pile up with each
    // correction. There is no receipt number here by which the old line could be found.
    for (int attempt = 0; attempt < 2; ++attempt)
        ASSERT_FALSE(saveopd(unpaid).refused());
    EXPECT_EQ(rows("BILLTR", SqlFragment(QStringLiteral("patno = ?"), {unpaid.tpatno})), 1)
        << "a correction without a receipt replaces its line by the line number";

    OpdRegistration missing;
    EXPECT_FALSE(loadStoredRegistration(missing, QStringLiteral("NOSUCH")));
    EXPECT_EQ(missing.tpatname, u"");
}

TEST_F(RegistrationTest, AmountsFollowThePanelsTaxTheConcessionAndTheCashCreditChoice)
{
    OpdRegistration r = newRegistration();
    typeCharge(r, QStringLiteral("150"));
    r.tpanel = QStringLiteral("TAX");
    // Has to follow the choice of panel and come before updtallamts, which computes the tax from
    // what this puts into r.
    applyPanelTax(r);
    updtallamts(r, true);
    // The tax is rounded to whole units: 150 * 12.36 / 100 = 18.54 becomes 19, and the net is 150
    // + 19 = 169. The taxable amount stays the untaxed charge, 15000 paise.
    EXPECT_EQ(shown(r.lblservicetaxamount), u"19") << "12.36 % of 150 is 18.54";
    EXPECT_EQ(shown(r.txtnet), u"169");
    EXPECT_EQ(r.taxableAmount, Amount::fromPaise(15000));

    r.tpanel = QStringLiteral("EXEMPT");
    applyPanelTax(r);
    updtallamts(r, true);
    EXPECT_EQ(shown(r.lblservicetaxamount), u"0");
    EXPECT_EQ(shown(r.txtnet), u"150");

    typePaid(r, QStringLiteral("100"));
    // False keeps the 100 just typed, which leaves 150 - 100 = 50 open. True would have worked the
    // paid amount out again.
    updtallamts(r, false);
    EXPECT_EQ(shown(r.txtBalAmt), u"50");

    r.settings.cashCreditOptions = true;
    r.credit = true;
    // On credit the recomputation sets the paid amount to 0 in place of the 100 typed before, so
    // the whole 150 becomes the balance.
    updtallamts(r, true);
    EXPECT_EQ(shown(r.txtpaidamt), u"0");
    EXPECT_EQ(shown(r.txtBalAmt), u"150");

    struct Case {
        const char* charge;
        const char* amount; // typed as an amount (else the percentage is typed)
        const char* percent;
        bool round;
        const char* wantAmount;
        const char* wantPercent;
        bool refused;
    };
    // Halves round to the even number: 10 % of 155 is 15.5 and becomes 16, 10 % of 125 is 12.5 and
    // becomes 12. A typed percentage stays 10 even though the amount was rounded, whereas a typed
    // amount of 12.5 is first rounded to 12 and its percentage then derived as 12 / 125 = 9.6.
    // Refused input, above the charge or on a charge of 0, sets both fields to 0.
    const Case cases[] = {
        {"200", "50", nullptr, true, "50", "25", false},    {"155", nullptr, "10", false, "15.5", "10", false},
        {"155", nullptr, "10", true, "16", "10", false},    {"125", nullptr, "10", true, "12", "10", false},
        {"125", "12.5", nullptr, true, "12", "9.6", false}, {"100", "150", nullptr, true, "0", "0", true},
        {"0", "20", nullptr, true, "0", "0", true},         {"0", nullptr, "10", true, "0", "0", true},
    };
    for (const Case& c : cases) {
        OpdRegistration o = newRegistration();
        o.settings.roundConcession = c.round;
        typeCharge(o, QString::fromLatin1(c.charge));
        Refusal refusal;
        // Exactly one of amount and percent is given in a row, and the null one picks the
        // direction: the amount yields the percentage or the other way round.
        if (c.amount) {
            o.tconsa.typed(toNumber(QString::fromLatin1(c.amount)));
            refusal = concessionFromAmount(o);
        } else {
            o.tconsp = QString::fromLatin1(c.percent);
            refusal = concessionFromPercent(o);
        }
        const std::string name = std::string(c.charge) + " " + (c.amount ? c.amount : c.percent);
        EXPECT_EQ(refusal.refused(), c.refused) << name;
        EXPECT_EQ(numberText(o.tconsa.value), QString::fromLatin1(c.wantAmount)) << name;
        EXPECT_EQ(o.tconsp, QString::fromLatin1(c.wantPercent)) << name;
        // Holds for the refused rows too: a concession of 150 on 100 must not leave a negative net
        // behind.
        EXPECT_GE(o.txtnet.value(), Amount()) << name;
    }
}

TEST_F(RegistrationTest, TheMandatoryFieldRulesAreKeptInOneRow)
{
    EXPECT_EQ(loadMandatoryFields().age, 0) << "no row: every field optional";
    saveMandatoryFields({1, 0, 1, 0, 0, 1, 0});
    // Saved a second time with other values, so the single row and the values read back show that
    // a save replaces the earlier rules instead of adding a row.
    saveMandatoryFields({1, 1, 0, 0, 0, 0, 1});
    EXPECT_EQ(rows("MANDATORYOPDFLDS"), 1);
    const MandatoryFields m = loadMandatoryFields();
    EXPECT_EQ(m.age, 1);
    EXPECT_EQ(m.phone1, 1);
    EXPECT_EQ(m.panel, 0);
    EXPECT_EQ(m.deptund, 1);
    saveMandatoryFields({});
    EXPECT_EQ(rows("MANDATORYOPDFLDS"), 1) << "all unchecked still writes its row";
}

TEST_F(RegistrationTest, PatientFieldsPrefixesAndAgeLimits)
{
    executeQuery(
        SqlFragment(QStringLiteral("insert into PATIENT (code, name, sex, pre) values ('P1', 'Ravi', 'm', 'Mr')")));
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name, sex) values ('P2', 'Uma', 'U')")));
    OpdRegistration r;
    r.Cbosex = QStringLiteral("F");
    ASSERT_TRUE(fillPatientFields(r, QStringLiteral("P1")));
    // The stored "m" arrives as "M", so lower-case data from the table still fits the field.
    EXPECT_EQ(r.Cbosex, u"M");
    EXPECT_EQ(r.pre, u"Mr");
    ASSERT_TRUE(fillPatientFields(r, QStringLiteral("P2")));
    EXPECT_EQ(r.Cbosex, u"M") << "a sex that is neither M nor F leaves the field";
    EXPECT_FALSE(fillPatientFields(r, QStringLiteral("P9")));
    // An unknown code returns false and leaves the object as it was, so the patient loaded before,
    // P2, is still in it.
    EXPECT_EQ(r.tpcode, u"P2");

    struct Prefix {
        const char* typed;
        const char* sex;
    };
    // Case and surrounding blanks do not matter, but the dot does: "ms." means F while "Ms" says
    // nothing. value_or turns "no sex known" into an empty text so that both outcomes fit one
    // column.
    for (const Prefix p :
         {Prefix{"Ms", ""}, Prefix{"ms.", "F"}, Prefix{"Master", "M"}, Prefix{" mrs ", "F"}, Prefix{"Dr.", ""}})
        EXPECT_EQ(sexFromPrefix(QString::fromLatin1(p.typed)).value_or(QString()), QString::fromLatin1(p.sex))
            << p.typed;

    learnPrefix(QStringLiteral("prefixmas"), QStringLiteral("Dr."));
    learnPrefix(QStringLiteral("prefixmas"), QStringLiteral("Dr."));
    EXPECT_EQ(rows("prefixmas", SqlFragment(QStringLiteral("code = 'Dr.'"))), 1);

    struct Limit {
        const char* typed;
        const char* days;
        const char* months;
    };
    // One typed text goes through both limits, which treat excess differently. Days up to 30 stay
    // and more than that falls to "0"; months up to 11 stay and more than that is cut to "11". So
    // "31" gives "0" and "11", and an empty text stays empty in both.
    for (const Limit l : {Limit{"30", "30", "11"}, Limit{"31", "0", "11"}, Limit{"11", "11", "11"},
                          Limit{"12", "12", "11"}, Limit{"", "", ""}})
        EXPECT_TRUE(limitedDays(QString::fromLatin1(l.typed)) == QString::fromLatin1(l.days) &&
                    limitedMonths(QString::fromLatin1(l.typed)) == QString::fromLatin1(l.months))
            << l.typed;
}

constexpr int kWorkstations = 4;
// Four processes with eight registrations each make 32, the total that the rows and tokens are
// checked against.
constexpr int kRegistrationsEach = 8;

// Registers args[0] new patients with consultant C1 and prints their numbers and tokens.
VITALORA_CHILD(registerPatients)
{
    // The child is a process of its own and works on the parent's database, where the series and
    // masters are already set up. The current user lives in memory, so it has to be set here
    // again.
    openParentTestDatabase();
    app().currentUser = QStringLiteral("DESK");
    setting(QStringLiteral("sysopdcount"), QStringLiteral("Y"));
    QTextStream out(stdout);
    for (int i = 0; i < args.value(0).toInt(); ++i) {
        OpdRegistration r = newRegistration(QStringLiteral("Child %1").arg(i));
        const Refusal refusal = saveopd(r);
        // The message is printed before leaving with code 1, and the parent shows this output when
        // its check of the exit code fails.
        if (refusal.refused()) {
            out << "refused:" << refusal.message << '\n';
            return 1;
        }
        out << "numbers:" << r.tpatno << ' ' << r.tpcode << ' ' << r.trectno << ' ' << r.tbillno << '\n';
    }
    out.flush();
    return 0;
}

TEST_F(RegistrationTest, WorkstationsRegisteringAtOnceGetDifferentNumbersAndTokens)
{
    std::vector<std::unique_ptr<Child>> children;
    // All children are created before the first wait, so they register side by side; waiting
    // inside this loop would run them one after another and test nothing.
    for (int i = 0; i < kWorkstations; ++i)
        children.push_back(std::make_unique<Child>(QStringLiteral("registerPatients"),
                                                   QStringList{QString::number(kRegistrationsEach)}));
    QStringList numbers;
    for (auto& child : children) {
        const ChildResult result = child->wait(240000);
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        // Only lines with the prefix count, other output is skipped. Cutting the eight characters
        // of "numbers:" leaves four numbers separated by blanks.
        for (const QByteArray& line : result.output.split('\n'))
            if (line.startsWith("numbers:"))
                numbers.append(QString::fromUtf8(line.mid(8)).split(u' '));
    }
    constexpr int kTotal = kWorkstations * kRegistrationsEach;
    // Four numbers for each of 32 registrations make 128. The check comes before the comparison
    // with the set, which would also succeed on an empty list.
    ASSERT_EQ(numbers.size(), 4 * kTotal);
    EXPECT_EQ(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), numbers.size()) << "a number was given twice";
    EXPECT_EQ(rows("BILLS"), kTotal);
    EXPECT_EQ(rows("PAYMENT"), kTotal);
    // All children register with C1 on the same day, so they share one token count. 32 different
    // tokens with 32 as the highest, counted from 1, mean that none was repeated and none left
    // out.
    Recordset tokens = openRecordset(SqlFragment(
        QStringLiteral("select count(distinct counterno) as n, max(counterno) as top from zq_pat_counter")));
    EXPECT_EQ(toNumber(tokens.value(QStringLiteral("n"))), kTotal);
    EXPECT_EQ(toNumber(tokens.value(QStringLiteral("top"))), kTotal);
}

// A stored registration whose receipt was given back, or whose visit was cancelled, is not saved
// again: the save would write the receipt anew and charge the visit again.
TEST_F(RegistrationTest, ARefundedOrCancelledRegistrationIsNotSavedAgain)
{
    OpdRegistration saved = newRegistration();
    ASSERT_FALSE(saveopd(saved).refused());
    ASSERT_FALSE(saved.trectno.trimmed().isEmpty());
    // A refund of the whole 200, ten minutes after the visit. agnstrect holds the number of the
    // refunded receipt and so links the two.
    executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (rectno, patno, sno, amt, ptype, drcr, bdate, "
                                            "paymode, cancel, agnstrect) values ('RF1', ?, 2, 200, 'RF', 'D', ?, 'C', "
                                            "'N', ?)"),
                             {saved.tpatno, saved.tadmtime.addSecs(600), saved.trectno.trimmed()}));
    // A manager, whom no modification rights hold back: the refusals are the refund's and the visit's.
    setLoggedInRole(QStringLiteral("MANAGER"));
    // Loads the registration afresh each time and types 2000 in place of the stored 200. If a
    // refused save had still written the payment, the amount checked at the end would show it.
    const auto resave = [&] {
        OpdRegistration r;
        r.newentry = false;
        r.settings = loadOpdSettings();
        r.settings.newOpdNumberEveryVisit = true;
        EXPECT_TRUE(loadStoredRegistration(r, saved.tpatno));
        typePaid(r, QStringLiteral("2000"));
        return saveopd(r).message;
    };
    EXPECT_EQ(resave(), QStringLiteral("Receipt No. %1 has been refunded by Refund No. RF1: cancel that refund first")
                            .arg(saved.trectno.trimmed()));
    // The refund is cancelled first, since otherwise its refusal would come up again and hide the
    // one for the cancelled visit.
    executeQuery(SqlFragment(QStringLiteral("update PAYMENT set cancel = 'Y' where rectno = 'RF1'")));
    executeQuery(SqlFragment(QStringLiteral("update BILLTR set status = 'C' where patno = ?"), {saved.tpatno}));
    EXPECT_EQ(resave(), QStringLiteral("A visit of these lines was cancelled: they cannot be saved again"));
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("rectno"), saved.trectno, QStringLiteral("PAYMENT"),
                                   QStringLiteral("amt"))),
              200);
}

// Once an earlier day is closed a new registration is still saved: its receipt replaces no stored
// line, so no stored date stands in the way.
TEST_F(RegistrationTest, ANewRegistrationIsSavedAfterAnEarlierDayIsClosed)
{
    setting(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    // Closes the day before the visit, which is dated 2 March at 10:15.
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2026, 3, 1), QTime(23, 59))}));
    OpdRegistration r = newRegistration();
    const QString refusal = saveopd(r).message;
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
    EXPECT_EQ(rows("PAYMENT", SqlFragment(QStringLiteral("patno = ?"), {r.tpatno})), 1);
}

// The consultation's charge is the master's unless the rate rule lets the user type another (a
// master's 0 is typeable by anyone), as typed with two decimals at most, and never in a closed day.
// A stored registration's receipt saved again is a change of a stored payment: a clerk changes its
// amount only where her MODIRCT row leaves it open, as in the payment window.
TEST_F(RegistrationTest, AStoredReceiptSavedAgainKeepsTheClerksModificationRights)
{
    OpdRegistration saved = newRegistration();
    ASSERT_FALSE(saveopd(saved).refused());
    // The role changes only after the first save, so the restriction is tested on the correction
    // alone.
    setLoggedInRole(QStringLiteral("USER"));
    OpdRegistration r;
    r.newentry = false;
    r.settings = loadOpdSettings();
    r.settings.newOpdNumberEveryVisit = true;
    ASSERT_TRUE(loadStoredRegistration(r, saved.tpatno));
    typePaid(r, QStringLiteral("150"));
    EXPECT_EQ(saveopd(r).message, QStringLiteral("You may not change the amount of receipt ") + saved.trectno.trimmed() +
                                      QStringLiteral(": it is locked for DESK1"));
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("rectno"), saved.trectno, QStringLiteral("PAYMENT"),
                                   QStringLiteral("amt"))),
              200);

    // The row applies to this receipt because its TYP matches the type "O" that a registration's
    // payment is stored with, and its USERNAME the current user.
    executeQuery(SqlFragment(
        QStringLiteral("insert into MODIRCT (TYP, USERNAME, DAYSBACK, TOHIDE) values ('O', 'DESK1', 100000, '')")));
    // The streamed message is evaluated only when the expectation fails, so a passing run saves
    // once.
    EXPECT_FALSE(saveopd(r).refused()) << saveopd(r).message.toStdString();
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("rectno"), saved.trectno, QStringLiteral("PAYMENT"),
                                   QStringLiteral("amt"))),
              150);
}

TEST_F(RegistrationTest, TheChargeKeepsTheRateRuleTheAmountRuleAndTheDayClose)
{
    setLoggedInRole(QStringLiteral("USER"));
    setting(QStringLiteral("syopchnamt"), QStringLiteral("N"));
    // The master's rate is 200 for C1 and 0 for C2. A clerk may not turn 200 into 1 but may type
    // 150 where the master has 0, and a manager may change either. "12.3456" also differs from
    // 200, yet it is refused for its decimals, so that check comes before the rate rule.
    const struct {
        const char* role;
        const char* consultant;
        const char* charge;
        const char* refusal;
    } cases[] = {
        {"USER", "C1", "1", "You may not change the rate 200.00 of the master: ask a manager"},
        {"USER", "C1", "12.3456", "The consultation charge \"12.3456\" has more than two decimals"},
        {"USER", "C2", "150", ""},
        {"MANAGER", "C1", "1", ""},
    };
    for (const auto& c : cases) {
        setLoggedInRole(QString::fromLatin1(c.role));
        OpdRegistration r = newRegistration();
        // newRegistration has already filled in C1 and 200, so consultant and charge are replaced
        // here and the totals computed again.
        r.tconsin = QString::fromLatin1(c.consultant);
        typeCharge(r, QString::fromLatin1(c.charge));
        updtallamts(r, true);
        const int before = rows("BILLS");
        EXPECT_EQ(saveopd(r).message, QString::fromLatin1(c.refusal)) << c.charge;
        // An empty refusal text means the save must succeed and add one row; with a text the count
        // must not move. It is compared with the count before because the rows of earlier cases
        // remain.
        EXPECT_EQ(rows("BILLS"), before + (*c.refusal ? 0 : 1)) << c.charge;
    }

    setLoggedInRole(QStringLiteral("USER"));
    setting(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2026, 3, 2), QTime(23, 59))}));
    OpdRegistration credit = newRegistration();
    credit.credit = true;
    updtallamts(credit, true);
    EXPECT_TRUE(saveopd(credit).refused());
    EXPECT_EQ(rows("BILLS", SqlFragment(QStringLiteral("pcode = ?"), {credit.tpcode})), 0);
}

} // namespace
} // namespace vitalora::test
