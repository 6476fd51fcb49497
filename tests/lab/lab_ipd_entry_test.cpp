// The IPD lab entry's rules and the OPD lab link: a technician books a blood count and a lipid
// profile for an admitted patient (lab rows, bill lines and totals), an edit drops one test; the
// checks before a save; the concession; a lab refusing the insert leaves earlier tests and bill
// lines unchanged; a lab commit that fails after the bill lines is told with its number and the
// next save books it; an OPD bill's unmapped lab service lands in unmappedcodes.

#include "lab_fixture.h"

#include "core/money_acts.h"
#include "data/error.h"
#include "data/transaction.h"
#include "ipd/bill/ipd_bill_load.h"
#include "lab/lab_booking.h"
#include "lab/lab_ipd_entry.h"
#include "lab/pending_lab_booking.h"
#include "opd/opd_billing.h"
#include "opd/opd_lab_link.h"

namespace vitalora::test {
namespace {

// Makes the lab database refuse a LABTEST row of the test code (both engines).
void refuseLabTest(Connection& c, const QString& code)
{
    // PostgreSQL needs the trigger function to exist before the trigger that names it. The other
    // engine takes the condition and the refusal inside the trigger itself.
    if (testingOnPostgres()) {
        // Only the new row's code is put in upper case, so the caller has to pass the code in
        // capitals. RETURN NEW lets rows of other codes through.
        c.executeUtility(QStringLiteral("CREATE FUNCTION refuse_labtest() RETURNS trigger AS $$ BEGIN "
                                        "IF upper(NEW.tcode) = '%1' THEN RAISE EXCEPTION 'row refused'; END IF; "
                                        "RETURN NEW; END $$ LANGUAGE plpgsql")
                             .arg(code));
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_labtest BEFORE INSERT ON labtest FOR EACH ROW "
                                        "EXECUTE FUNCTION refuse_labtest()"));
        return;
    }
    // RAISE(ABORT) fails the INSERT with an error; undoing the rows written before it is left to
    // the transaction around the save, which is what the test wants to see.
    c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_labtest BEFORE INSERT ON LABTEST WHEN upper(new.tcode) = "
                                    "'%1' BEGIN SELECT RAISE(ABORT, 'row refused'); END")
                         .arg(code));
}

// Runs the entry rules without a window: entry() builds a filled entry for IP001, a test saves or
// edits it, and billLines() and labTests() read back the hospital's and the laboratory's side of
// the same lab number. A rule holds only when both sides agree, so most tests check the two
// together.
class LabIpdEntryTest : public LabTest {
protected:
    // Loads the registration first, then fills one row per code in list order. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value, so a failed load still
    // hands back an entry.
    LabIpdEntry entry(const QStringList& codes)
    {
        LabIpdEntry e;
        e.regno = QStringLiteral("IP001");
        e.date = QDateTime(QDate(2024, 3, 16), QTime(0, 0));
        EXPECT_TRUE(loadLabRegistration(e));
        for (int i = 0; i < codes.size(); ++i)
            EXPECT_EQ(fillLabTestRow(e, i, codes[i]), QString());
        return e;
    }
    // Gives each line as code/rate/concession, so "CBC01/250/25" is a rate of 250 with 25
    // conceded. Only IP001's lines count, sorted by code to make the comparison stable.
    static QStringList billLines(const QString& labNo)
    {
        QStringList out;
        for (Recordset rs = openRecordset(SqlFragment(
                 QStringLiteral("select icode, rate, consa from BILLTR where labno = ? and patno = 'IP001' order by icode"),
                 {labNo}));
             !rs.eof(); rs.moveNext())
            out.append(nullToText(rs.value(0)).trimmed() + QLatin1Char('/') + numberText(toNumber(rs.value(1))) +
                       QLatin1Char('/') + numberText(toNumber(rs.value(2))));
        return out;
    }
    // Reads the laboratory's own table over a connection from openLab, so it shows what was booked
    // there whatever the hospital's bill says.
    QStringList labTests(const QString& labNo)
    {
        auto one = openLab(labOne);
        return column(*one, QStringLiteral("select TCODE from LABTEST where LABNO = ? order by TCODE"), {labNo});
    }
};

TEST_F(LabIpdEntryTest, ATechnicianBooksTwoTestsAndAnEditDropsOne)
{
    LabIpdEntry e = entry({"CBC01", "LIP01"});
    EXPECT_EQ(e.patname, QStringLiteral("ASHA RAO"));
    EXPECT_EQ(e.refname, QStringLiteral("DR MEHTA"));
    EXPECT_EQ(e.dataSource, QStringLiteral("LABONE"));
    // One bill line can stand for several lab tests: LIP01 maps to LIPID, and the save below books
    // CHOL, HDL, LIPX and TG for it.
    EXPECT_EQ(e.rows[1].labcode, QStringLiteral("LIPID"));
    EXPECT_EQ(labEntryTotal(e), 850);
    // The concession is a percentage shared out over the lines: 10% gives 25 on 250 and 60 on 600.
    e.concp = 10;
    const LabIpdSaveResult saved = saveLabIpdEntry(e);
    ASSERT_TRUE(saved.saved) << saved.message.toStdString();
    EXPECT_EQ(saved.message, QStringLiteral("THE LAB NO. OF PATEIENT IS LB-0000001"));
    EXPECT_EQ(billLines(QStringLiteral("LB-0000001")), (QStringList{"CBC01/250/25", "LIP01/600/60"}));
    EXPECT_EQ(labTests(QStringLiteral("LB-0000001")), (QStringList{"CBC", "CHOL", "HDL", "LIPX", "TG"}));
    // The bill total stays gross at 850; the concession stands on the lines.
    EXPECT_EQ(billField(QStringLiteral("IP001"), "totalamt").toDouble(), 850);
    EXPECT_EQ(billField(QStringLiteral("IP001"), "locked"), QString());   // the edit mark is given back
    auto one = openLab(labOne);
    // The laboratory gets the net amount, 850 less 85 = 765. The cast drops the decimals so the
    // joined text compares exactly.
    EXPECT_EQ(column(*one, QStringLiteral("select PATNO || '/' || dcode || '/' || cast(amt as int) from RAZU")),
              QStringList{"IP001/HM/765"});

    LabIpdEntry edit;
    edit.newentry = false;
    ASSERT_TRUE(loadLabNumber(edit, QStringLiteral("LB-0000001")));
    EXPECT_EQ(edit.regno, QStringLiteral("IP001"));
    EXPECT_EQ(edit.rows.size(), 2);
    EXPECT_EQ(edit.concp, 10);
    // The row is blanked and stays in the list, as the save skips empty rows; the order then
    // shrinks to CBC01 alone.
    edit.rows[1] = LabIpdRow();   // F6 on the lipid profile
    const LabIpdSaveResult updated = saveLabIpdEntry(edit);
    ASSERT_TRUE(updated.saved);
    EXPECT_EQ(updated.message, QStringLiteral("THIS LAB NO. HAS BEEN UPDATED"));
    EXPECT_EQ(billLines(QStringLiteral("LB-0000001")), QStringList{"CBC01/250/25"});
    EXPECT_EQ(labTests(QStringLiteral("LB-0000001")), QStringList{"CBC"});
    // The total falls by the dropped line's 600, from 850 to 250, so an edit replaces the old
    // amounts and does not add to them.
    EXPECT_EQ(billField(QStringLiteral("IP001"), "totalamt").toDouble(), 250);
}

TEST_F(LabIpdEntryTest, TheChecksBeforeASaveRefuseAndWriteNothing)
{
    // prepare spoils either the entry in memory or the patient's bill in the database, after the
    // entry was loaded without trouble.
    struct Case {
        const char* name;
        std::function<void(LabIpdEntry&)> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"blank registration", [](LabIpdEntry& e) { e.regno = QStringLiteral(" "); },
         "PLEASE ENTER THE Registration ID Or Press Esc To Exit"},
        {"open on the IPD window",
         [](LabIpdEntry&) { executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = 'WARD1'"))); },
         "This Patient is currently edited by WARD1 ,So you can't Save"},
        {"discharged", [](LabIpdEntry&) { executeQuery(SqlFragment(QStringLiteral("update BILLS set discharge = 'Y'"))); },
         "This Patient is Already Discharge"},
        {"twice", [](LabIpdEntry& e) { e.rows.append(e.rows.first()); }, "BLOOD COUNT has Occured Twice, So Can't Save"},
        {"no data source", [](LabIpdEntry& e) { e.dataSource.clear(); }, "DSN NAME WAS NOT FOUND"},
    };
    for (const Case& c : cases) {
        // Two cases write to BILLS, and their lock or discharge would carry over and refuse the
        // next case for the wrong reason.
        executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = null, discharge = 'N'")));
        LabIpdEntry e = entry({"CBC01"});
        // The lock and the discharge are set after the registration was loaded, so the save has to
        // read the bill again and cannot rely on what the entry saw.
        c.prepare(e);
        EXPECT_EQ(saveLabIpdEntry(e).message, QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(countRows(QStringLiteral("1"), QStringLiteral("BILLTR")), 0) << c.name;
    }
    auto one = openLab(labOne);
    // Checked once after the loop: a lab order booked by any of the cases would still be there.
    EXPECT_EQ(column(*one, QStringLiteral("select count(*) from RAZU")), QStringList{"0"});
}

TEST_F(LabIpdEntryTest, ATestOfAnotherDepartmentIsRefusedAndTheRowKeptAsItWas)
{
    LabIpdEntry e = entry({"CBC01"});
    EXPECT_EQ(fillLabTestRow(e, 1, QStringLiteral("SUG01")),
              QStringLiteral("Sorry You Have Entered a Group thats Not the same as the Previous items Group"));
    // The refused code was meant for row 1, one past the end; the list must not keep a half-filled
    // row for it.
    EXPECT_EQ(e.rows.size(), 1);
    EXPECT_EQ(e.department, QStringLiteral("HAEM"));
}

TEST_F(LabIpdEntryTest, TheConcessionFollowsItsPercentAndIsRefusedOnAZeroTotal)
{
    LabIpdEntry e;
    // An amount cannot be turned into a percentage of a zero total, so 50 is refused with a
    // message and concp stays 0.
    EXPECT_FALSE(setConcessionAmount(e, 50).isEmpty());
    EXPECT_EQ(e.concp, 0);
    // The rate is held as text with a thousands separator and must count as 1000: 10% gives 100,
    // and an amount of 150 gives 15%.
    e.rows = {{QStringLiteral("A"), {}, QStringLiteral("1,000.00"), {}}};
    e.concp = 10;
    EXPECT_EQ(labConcessionAmount(e), 100);
    EXPECT_EQ(setConcessionAmount(e, 150), QString());
    EXPECT_EQ(e.concp, 15);
    e.rows.append({QStringLiteral("B"), {}, QStringLiteral("500.00"), {}});
    // The percentage is what the entry keeps: with 500 more, 15% of 1500 makes 225 and not the 150
    // typed.
    EXPECT_EQ(labConcessionAmount(e), 225);
}

TEST_F(LabIpdEntryTest, ALabRefusingTheInsertLeavesTheEarlierTestsAndBillLines)
{
    LabIpdEntry e = entry({"CBC01"});
    ASSERT_TRUE(saveLabIpdEntry(e).saved);
    auto one = openLab(labOne);
    // CHOL is one of the tests LIP01 books, so the edit below fails in the laboratory while CBC is
    // already on record there.
    refuseLabTest(*one, QStringLiteral("CHOL"));
    LabIpdEntry edit;
    edit.newentry = false;
    ASSERT_TRUE(loadLabNumber(edit, QStringLiteral("LB-0000001")));
    ASSERT_EQ(fillLabTestRow(edit, 1, QStringLiteral("LIP01")), QString());
    // A refusal by the database arrives as a thrown error, not as a message in the save result.
    EXPECT_NE(errorNumberOf([&] { saveLabIpdEntry(edit); }), 0);
    EXPECT_EQ(billLines(QStringLiteral("LB-0000001")), QStringList{"CBC01/250/0"});
    EXPECT_EQ(labTests(QStringLiteral("LB-0000001")), QStringList{"CBC"});
    // The edit mark has to be given back on the failing path too, or the patient would stay
    // locked.
    EXPECT_EQ(billField(QStringLiteral("IP001"), "locked"), QString());
}

TEST_F(LabIpdEntryTest, TheIpdWindowsEditMarkKeepsTheEntryFromSaving)
{
    // The mark is taken the way the IPD window takes it, not written into BILLS by hand. The entry
    // still loads while it is held; only the save is refused.
    const EditMark mark = takeEditMark(QStringLiteral("IP001"), QStringLiteral("WARD1"));
    ASSERT_TRUE(mark.taken);
    LabIpdEntry e = entry({"CBC01"});
    EXPECT_EQ(saveLabIpdEntry(e).message, QStringLiteral("This Patient is currently edited by WARD1 ,So you can't Save"));
    EXPECT_EQ(countRows(QStringLiteral("1"), QStringLiteral("BILLTR")), 0);
}

TEST_F(LabIpdEntryTest, AnOpdBillsUnmappedLabServiceIsRecordedAndNotBooked)
{
    OpdBill b;
    b.tdate = QDateTime(QDate(2024, 3, 15), QTime(11, 0));
    b.billPatno = QStringLiteral("OP1");
    b.tpcode = QStringLiteral("P1");
    // 35000 paise is 350.00, the two services' 250.00 and 100.00 together.
    b.tnetp.set(Amount::fromPaise(35000));
    // ESR01 has an empty lab code, which makes it the unmapped service.
    for (const auto& [code, name, labcode, rate] :
         std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>>{
             {"CBC01", "BLOOD COUNT", "CBC", "250.00"}, {"ESR01", "ESR", "", "100.00"}}) {
        OpdRow row;
        row.cells[opd_col::Service] = QString::fromLatin1(code);
        row.cells[opd_col::Name] = QString::fromLatin1(name);
        row.cells[opd_col::LabCode] = QString::fromLatin1(labcode);
        row.rate = Amount::read(QString::fromLatin1(rate), QStringLiteral("The rate")).value;
        b.rows.append(row);
    }
    // Two runs on the same bill show that the link can be repeated: the number kept in the first
    // row's LabNo cell is used again, and ESR01 is recorded once although its message comes up
    // both times.
    for (int round = 0; round < 2; ++round) {
        ui().expectMessage(QStringLiteral("Mapping code for ESR not found in LAB"));
        PendingLabBooking pending;
        QString caption;
        Transaction hospital;
        LINKWITHZOVODEDUD(b, pending, caption);
        hospital.commit();
        pending.commit();
        EXPECT_EQ(caption, QStringLiteral("LABNO LB-0000001 IS BOOKED")) << round;   // the second run books the same number
        EXPECT_EQ(b.rows[0].cells[opd_col::LabNo], QStringLiteral("LB-0000001"));
        EXPECT_EQ(b.rows[1].cells[opd_col::LabNo], QString());
    }
    EXPECT_EQ(countRows(QStringLiteral("1"), QStringLiteral("unmappedcodes"),
                        SqlFragment(QStringLiteral("code = 'ESR01'"))), 1);
    EXPECT_EQ(labTests(QStringLiteral("LB-0000001")), QStringList{"CBC"});
    auto one = openLab(labOne);
    // The paid amount is the bill's whole net of 350, although only the blood count was booked.
    EXPECT_EQ(column(*one, QStringLiteral("select PD || cast(paid as int) from RAZU")), QStringList{"P350"});
}

TEST_F(LabIpdEntryTest, ALabCommitFailingAfterTheBillLinesIsToldAndTheNextSaveBooksThatNumber)
{
    LabIpdEntry e = entry({"CBC01"});
    {
        // The hospital side commits; the lab order is then rolled back, as a lab that failed to commit.
        QString source = e.dataSource;
        // A copy of the data source is passed, so the entry's own value stays as it was loaded.
        ASSERT_TRUE(openLabConnection(source));
        PendingLabBooking pending;
        pending.begin();
        LabOrder order;
        order.tdate = e.date;
        QString labNo;
        // Each test goes in as its lab code and amount joined by a backtick. labNo starts empty,
        // so a number is drawn and handed back through it.
        bookLabTests(labNo, labConnection(), {"CBC`250"}, order);
        EXPECT_EQ(labNo, QStringLiteral("LB-0000001"));
        // After this the laboratory holds no such order, while the entry still carries its number.
        pending.rollback();
        e.labNo = labNo;   // what saveLabIpdEntry keeps when its lab commit fails
    }
    // The save must book under the number the entry already has and not draw a new one, and it
    // must manage without an existing order to replace.
    const LabIpdSaveResult saved = saveLabIpdEntry(e);
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(e.labNo, QStringLiteral("LB-0000001"));
    EXPECT_EQ(labTests(QStringLiteral("LB-0000001")), QStringList{"CBC"});
    EXPECT_EQ(billLines(QStringLiteral("LB-0000001")), QStringList{"CBC01/250/0"});
}


// The entry's bill lines keep the money rules: a clerk's rate off the line's (the rate cell's own
// rule, SYCHIRATE N), a rate with four
// decimals and a date in a closed day are refused, and nothing is booked with the laboratory.
TEST_F(LabIpdEntryTest, TheLinesKeepTheRateRuleTheAmountRuleAndTheDayClose)
{
    // The rate rule depends on the role: its message sends a plain user to a manager.
    setLoggedInRole(QStringLiteral("USER"));
    // refusal holds only the start of each message, as the rest varies with the rate or date. The
    // four-decimals rate also differs from the line's 250.00, so its expected text shows that the
    // amount is checked before the rate rule.
    const struct {
        const char* name;
        const char* rate;
        bool closeTheDay;
        const char* refusal;
    } cases[] = {
        {"another rate", "1", false, "You may not change the rate 250.00 of the line: ask a manager"},
        {"four decimals", "12.3456", false, "The rate of"},
        {"closed day", "250", true, "The Date ("},
    };
    for (const auto& c : cases) {
        // The closed day comes last because nothing in the loop opens it again. Its rate of 250
        // equals the line's own, so only the date can refuse it; the close at 23:59 on 16 March
        // covers an entry dated 00:00 that day.
        if (c.closeTheDay) {
            cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
            executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                                     {QDateTime(QDate(2024, 3, 16), QTime(23, 59))}));
        }
        LabIpdEntry e = entry({"CBC01"});
        // The rate is changed after the fill, which had set the service's own rate.
        e.rows[0].rate = QString::fromLatin1(c.rate);
        const LabIpdSaveResult r = saveLabIpdEntry(e);
        EXPECT_FALSE(r.saved) << c.name;
        EXPECT_TRUE(r.message.startsWith(QString::fromLatin1(c.refusal))) << c.name << ": " << r.message.toStdString();
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("labno <> ''"))), 0);
    auto one = openLab(labOne);
    EXPECT_EQ(column(*one, QStringLiteral("select TCODE from LABTEST")), QStringList());
}

}  // namespace
}  // namespace vitalora::test
