// The surgery charge sheet without its window: a surgery saved with a surgeon, an anaesthetist,
// medicines, other charges and the theatre charge and gas (the SURGERY row, the lines by group,
// line numbers kept around a blank row, the bill totals) and loaded back the same; the refusals
// that write nothing; a charge off the line's own saved only for whom the rate row lets type it; a
// line refused by the database that leaves record, lines and totals as they
// were; a number saved meanwhile by another workstation; the delete; the registration state; the
// time boxes; the proposed number; the groups of the form; and a surgery saved while the IPD bill
// window opens the registration in another process, whose lines outlive the bill's own save; and
// two processes saving one new number for two patients.

#include "../core/refusing_trigger.h"
#include "support/child_process.h"
#include "support/test_database.h"
#include "surgery_test_data.h"

#include "billing/bill_totals.h"
#include "billing/money_bounds.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_save.h"
#include "ipd/bill/surgery.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

// An admission with the surgery masters; the sheet of a full surgery on it.
class SurgeryTest : public IpdTest {
protected:
    void SetUp() override
    {
        IpdTest::SetUp();
        prepareSurgeryMasters();
        patno = admit(QStringLiteral("Asha Rao"), QStringLiteral("R101"));
    }

    static QString admit(const QString& name, const QString& room)
    {
        IpdAdmission a = newAdmission(name, room);
        EXPECT_TRUE(saveipd(a).saved);
        return a.tpatno.trimmed();
    }

    SurgerySheet sheet(const QString& number = QStringLiteral("S0001")) const
    {
        SurgerySheet s;
        s.TEXT3 = number;
        s.Text1 = patno;
        s.kvdate1 = QDate(2026, 3, 4);
        s.Text2 = QStringLiteral("09:30 AM");
        s.Text4 = QStringLiteral("11:05 AM");
        s.Text8 = QStringLiteral("09:15 AM");
        s.Text9 = QString();
        s.Text10 = QStringLiteral("MAJ");
        s.fg1 = {{"APP", "Appendectomy", "S", "C1", "Dr One", "25,000.00"},
                 {"", "", "", "", "", ""},
                 {"C1", "Dr One", "", "C1", "Dr One", "2,000.00"},
                 {"", "", "", "", "", ""}};
        s.FG3 = {{"GA", "General anaesthesia", "", "C2", "Dr Two", "6,000.00"}, {}};
        s.fg2 = {{"SUT", "Sutures", "3", "120.00", "360.00"}, {"DRS", "Dressing kit", "2", "350.50", "701.00"}};
        s.FG4 = {{"C1", "Dr One", "1", "500.00", "500.00"}, {"NUR", "Nursing", "2", "150.00", "300.00"}};
        s.TOTCHARGE = QStringLiteral("OTF");
        s.Label8 = QStringLiteral("Theatre charge");
        s.totamt = QStringLiteral("2,700.00");
        s.TGASCHARGE = QStringLiteral("O2G");
        s.Label9 = QStringLiteral("Theatre gas");
        s.tgasamt = QStringLiteral("540");
        return s;
    }

    // The stored lines of a surgery as "tabval/sno/icode/cons/doctype/qty/amt".
    static QStringList lines(const QString& number = QStringLiteral("S0001"))
    {
        QStringList out;
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select tabval, sno, icode, cons, doctype, qty, amt, power from BILLTR where surgerycode = ? "
                           "order by tabval, sno"),
            {number}));
        for (; !rs.eof(); rs.moveNext())
            out << QStringList{nullToText(rs.value(0)),          nullToText(rs.value(1)).trimmed(),
                               nullToText(rs.value(2)).trimmed(), nullToText(rs.value(3)).trimmed(),
                               nullToText(rs.value(4)).trimmed(), nullToText(rs.value(5)),
                               nullToText(rs.value(6))}
                       .join(u'/');
        return out;
    }

    static int surgeries() { return int(countRows(QStringLiteral("*"), QStringLiteral("SURGERY"))); }
    QString totals() const
    {
        return billField(patno, "totalamt") + u'/' + billField(patno, "amt");
    }

    QString patno;
};

TEST_F(SurgeryTest, ASurgeryIsSavedWithItsLinesByGroupAndTotalsAndLoadsBackTheSame)
{
    const QString before = billField(patno, "totalamt");
    const SurgeryOutcome saved = saveSurgery(sheet());
    ASSERT_TRUE(saved.done) << saved.message.toStdString();

    EXPECT_EQ(lines(), (QStringList{"1/1/APP/C1/S/1/25000", "1/3/C1/C1//1/2000", "2/1/SUT///3/360",
                                    "2/2/DRS///2/701", "3/1/GA/C2//1/6000", "4/1/C1/C1//1/500",
                                    "4/2/NUR///2/300", "5/1/OTF///1/2700", "6/1/O2G///1/540"}));
    const double total = 25000 + 2000 + 360 + 701 + 6000 + 500 + 300 + 2700 + 540;
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("surgerycode"), QStringLiteral("S0001"), QStringLiteral("SURGERY"),
                                   QStringLiteral("total"))),
              total);
    EXPECT_EQ(toNumber(billField(patno, "totalamt")), toNumber(before) + total);
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select optime, aetime, bdate, patno, surgtyp from SURGERY where surgerycode = ?"),
                    {QStringLiteral("S0001")}));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(toDateValue(rs.value(0)), QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
    EXPECT_TRUE(isNull(rs.value(1))) << "an empty time box stores no time";
    EXPECT_EQ(nullToText(rs.value(3)).trimmed(), patno);
    // Lines count as live lines of the bill, with the surgery day and no room.
    EXPECT_EQ(nullToText(lookupField(QStringLiteral("surgerycode"), QStringLiteral("S0001"), QStringLiteral("BILLTR"),
                                     QStringLiteral("power")))
                  .trimmed(),
              u"");

    const std::optional<LoadedSurgery> loaded = loadSurgery(QStringLiteral("S0001"));
    ASSERT_TRUE(loaded);
    const SurgerySheet& s = loaded->sheet;
    EXPECT_TRUE(s.stored);
    EXPECT_EQ(s.Text1, patno);
    EXPECT_EQ(s.kvdate1, QDate(2026, 3, 4));
    EXPECT_EQ(s.Text2, u"9:30 ");
    EXPECT_EQ(s.Text9, u"");
    EXPECT_EQ(loaded->surgeryTypeName, u"Major");
    EXPECT_EQ(loaded->total, numberText(total));
    EXPECT_TRUE(loaded->patientBlock.startsWith(u"ASHA RAO\r\n4 Hill Street")) << loaded->patientBlock.toStdString();
    ASSERT_EQ(s.fg1.size(), 2) << "the blank row is not stored";
    EXPECT_EQ(s.fg1[0], (QStringList{"APP", "Appendectomy", "S", "C1", "Dr One", "25,000.00"}));
    EXPECT_EQ(s.FG3[0][doctor_col::DoctorName], u"Dr Two");
    EXPECT_EQ(s.fg2[1], (QStringList{"DRS", "Dressing kit", "2", "350.50", "701.00"}));
    EXPECT_EQ(s.FG4.size(), 2);
    EXPECT_EQ(s.TOTCHARGE + u'/' + s.Label8 + u'/' + s.totamt, u"OTF/Theatre charge/2,700.00");
    EXPECT_EQ(s.tgasamt, u"540.00");
    EXPECT_EQ(surgeryGrandTotal(s), Amount::rounded(total));

    // Saved again with the medicines emptied and no gas: those lines go, the rest stay.
    SurgerySheet again = s;
    again.fg2.clear();
    again.TGASCHARGE.clear();
    EXPECT_EQ(surgeryNotices(again), QStringList{"You haven't specified any OT gases"});
    ASSERT_TRUE(saveSurgery(again).done);
    EXPECT_EQ(lines().size(), 6);
    EXPECT_EQ(toNumber(billField(patno, "totalamt")), toNumber(before) + total - 360 - 701 - 540);
}

TEST_F(SurgeryTest, RefusalsWriteNothingAndNameTheirBox)
{
    executeQuery(SqlFragment(QStringLiteral("insert into SURGERY (surgerycode, patno) values ('S0100', 'IP99')")));
    const QString totalsBefore = totals();
    struct Case {
        const char* what;
        std::function<void(SurgerySheet&)> change;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"a surgery line needing a consultant without one", [](SurgerySheet& s) { s.fg1[0][3].clear(); },
         "The Service Appendectomy Requires a Consultant, First Enter Consultant Code", "fg1"},
        {"an anaesthesia line without its anaesthetist", [](SurgerySheet& s) { s.FG3[0][3] = QStringLiteral(" "); },
         "The Service General anaesthesia Requires a Consultant", "FG3"},
        {"an empty number", [](SurgerySheet& s) { s.TEXT3.clear(); }, "Plese Enter the SURGERY No.", "TEXT3"},
        {"a number of blanks", [](SurgerySheet& s) { s.TEXT3 = QStringLiteral("   "); }, "Plese Enter the SURGERY No.",
         "TEXT3"},
        {"an empty registration", [](SurgerySheet& s) { s.Text1.clear(); }, "Plese Enter the Ref. No.", "Text1"},
        {"a time that is no time", [](SurgerySheet& s) { s.Text4 = QStringLiteral("abc"); }, "\"abc\" is not a time",
         "Text4"},
        {"another registration's surgery number", [](SurgerySheet& s) { s.TEXT3 = QStringLiteral("S0100"); },
         "The Surgery No. S0100 belongs to Ref. No. IP99", "TEXT3"},
    };
    for (const Case& c : cases) {
        SurgerySheet s = sheet();
        c.change(s);
        const SurgeryOutcome o = saveSurgery(s);
        EXPECT_FALSE(o.done) << c.what;
        EXPECT_TRUE(o.message.startsWith(QString::fromLatin1(c.message))) << c.what << ": " << o.message.toStdString();
        EXPECT_EQ(o.focus, QString::fromLatin1(c.focus)) << c.what;
    }
    // A consultant department's service on the medicines grid needs no consultant.
    SurgerySheet medicine = sheet();
    medicine.fg2 = {{"APP", "Appendectomy", "1", "10", "10"}};
    EXPECT_TRUE(surgerySaveRefusal(medicine).message.isEmpty());

    // A discharged patient, and a bill open in another user's IPD bill window: the fixed refusal,
    // then which of the two it is.
    const QString refused = QStringLiteral(" THE RECORD AS PATIENT IS ALREADY DISCHARGED OR THE IPD FORM IS OPEN\n\n");
    executeQuery(SqlFragment(QStringLiteral("update BILLS set discharge = 'y' where patno = ?"), {patno}));
    EXPECT_EQ(saveSurgery(sheet()).message,
              QStringLiteral("SORRY YOU CAN'T SAVE") + refused + QStringLiteral("The patient is discharged."));
    executeQuery(SqlFragment(QStringLiteral("update BILLS set discharge = 'N' where patno = ?"), {patno}));
    IpdBill bill;
    bill.Text1 = patno;
    ASSERT_EQ(openIpdBill(bill, QStringLiteral("DESK2")).outcome, OpenOutcome::Opened);
    const QString held = QStringLiteral("The IPD form of this patient is open: This bill is currently edited by DESK2 since ");
    const QString saveRefusal = saveSurgery(sheet()).message;
    EXPECT_TRUE(saveRefusal.startsWith(QStringLiteral("SORRY YOU CAN'T SAVE") + refused + held)) << saveRefusal.toStdString();
    EXPECT_FALSE(saveRefusal.contains(QStringLiteral("your own"))) << "another user's window";
    EXPECT_TRUE(surgeryDeleteRefusal(QStringLiteral("S0100"), patno)
                    .message.startsWith(QStringLiteral("SORRY YOU CAN'T DELETE") + refused + held));
    releaseEditMark(patno, bill.markToken);

    EXPECT_EQ(surgeries(), 1);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(totals(), totalsBefore);
}

TEST_F(SurgeryTest, TheRegistrationStateAnswersYNOrNothing)
{
    EXPECT_EQ(getDISCHARGEVAL(patno), u"N");
    EXPECT_EQ(getDISCHARGEVAL(QStringLiteral("IP404")), u"");
    executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = 'X' where patno = ?"), {patno}));
    EXPECT_EQ(getDISCHARGEVAL(patno), u"Y");
    executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = '  ', discharge = 'Y' where patno = ?"), {patno}));
    EXPECT_EQ(getDISCHARGEVAL(patno), u"Y");
}

TEST_F(SurgeryTest, ALineRefusedByTheDatabaseLeavesRecordLinesAndTotalsAsTheyWere)
{
    ASSERT_TRUE(saveSurgery(sheet()).done);
    const QStringList stored = lines();
    const QString totalsBefore = totals();
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("icode"), QStringLiteral("O2X"));
    std::optional<LoadedSurgery> loaded = loadSurgery(QStringLiteral("S0001"));
    SurgerySheet s = loaded->sheet;
    s.fg1[0][doctor_col::Charges] = QStringLiteral("30,000.00");
    s.TGASCHARGE = QStringLiteral("O2X");   // the last line written
    EXPECT_THROW(saveSurgery(s), Error);
    EXPECT_EQ(lines(), stored);
    EXPECT_EQ(totals(), totalsBefore);
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("surgerycode"), QStringLiteral("S0001"), QStringLiteral("SURGERY"),
                                   QStringLiteral("total"))),
              surgeryGrandTotal(loaded->sheet).toDouble());
}

TEST_F(SurgeryTest, ANewSheetWhoseNumberWasSavedMeanwhileIsToldAndOfferedTheNext)
{
    ASSERT_TRUE(saveSurgery(sheet()).done);
    SurgerySheet second = sheet();   // proposed S0001 on another workstation too
    second.fg1.resize(1);
    const SurgeryOutcome o = saveSurgery(second);
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.nextNumber, u"S0002");
    EXPECT_EQ(o.message, u"The Surgery No. S0001 has just been saved on another workstation. Nothing of this surgery "
                         u"is lost: it takes No. S0002; press Save again.");
    EXPECT_EQ(lines().size(), 9) << "the first surgery is kept whole";
    second.TEXT3 = o.nextNumber;
    EXPECT_TRUE(saveSurgery(second).done);
    EXPECT_EQ(surgeries(), 2);
}

TEST_F(SurgeryTest, TheDeleteRemovesEveryLineAndRecomputesTheTotals)
{
    const QString totalsBefore = totals();
    EXPECT_EQ(surgeryDeleteRefusal(QStringLiteral("S0001"), QString()).message, u"Plese Enter the Ref. No.");
    // Lines under a number with no SURGERY row: not yet saved.
    executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, qty, surgerycode, tabval) values "
                                            "(?, '1', 'APP', 1, 'S0009', 1)"),
                             {patno}));
    EXPECT_EQ(surgeryDeleteRefusal(QStringLiteral("S0009"), patno).message, u"THIS RECORD IS NOT YET SAVED");
    EXPECT_FALSE(deleteSurgery(QStringLiteral("S0009"), patno).done);
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where surgerycode = 'S0009'")));

    ASSERT_TRUE(saveSurgery(sheet()).done);
    EXPECT_NE(totals(), totalsBefore);
    ASSERT_TRUE(deleteSurgery(QStringLiteral("S0001"), patno).done);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(surgeries(), 0);
    EXPECT_EQ(totals(), totalsBefore);
}

// A save replaces the lines of the surgery's six groups only: lines that carry its number
// outside them (no group, another group: older data) stay, and the bill counts them still.
TEST_F(SurgeryTest, ASaveAgainReplacesTheSurgerysGroupsAndLeavesItsNumbersOtherLines)
{
    ASSERT_TRUE(saveSurgery(sheet()).done);
    const QDateTime day(QDate(2026, 3, 4), QTime(0, 0));
    executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, qty, rate, amt, bdate, surgerycode, "
                                            "tabval) values (?, '1', 'NUR', 1, 150, 150, ?, 'S0001', null), "
                                            "(?, '2', 'NUR', 1, 150, 150, ?, 'S0001', 7)"),
                             {patno, day, patno, day}));
    const double before = toNumber(billField(patno, "totalamt"));
    SurgerySheet again = sheet();
    again.stored = true;
    again.fg2.clear();
    ASSERT_TRUE(saveSurgery(again).done);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                        SqlFragment(QStringLiteral("surgerycode = 'S0001' and (tabval is null or tabval = 7)"))),
              2);
    EXPECT_EQ(lines().size(), 9) << "seven lines of its groups and the two others";
    EXPECT_EQ(toNumber(billField(patno, "totalamt")), before + 300 - 360 - 701) << "counted again from every live line";
}

// The save and the delete check the day close and the typed charges themselves.
TEST_F(SurgeryTest, AClosedDayOrAChargeTheMoneyRuleRefusesWritesNothing)
{
    const QString totalsBefore = totals();
    SurgerySheet wrong = sheet();
    wrong.fg1[0][5] = QStringLiteral("25,00");
    EXPECT_EQ(refusalOf([&] { saveSurgery(wrong); }),
              u"The charge \"25,00\" has a comma that is not a whole thousands grouping");
    wrong = sheet();
    wrong.fg2[0][3] = QStringLiteral("120.005");
    EXPECT_EQ(refusalOf([&] { saveSurgery(wrong); }), u"The charge \"120.005\" has more than two decimals");

    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59))}));
    EXPECT_TRUE(refusalOf([&] { saveSurgery(sheet()); }).contains(u"Last Day Close Date")) << "dated 4 March";
    EXPECT_EQ(surgeries(), 0);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(totals(), totalsBefore);

    executeQuery(SqlFragment(QStringLiteral("delete from DayCloseTab")));
    ASSERT_TRUE(saveSurgery(sheet()).done);
    const QStringList saved = lines();
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59))}));
    SurgerySheet moved = sheet();
    moved.stored = true;
    moved.kvdate1 = QDate(2026, 3, 12);
    EXPECT_TRUE(refusalOf([&] { saveSurgery(moved); }).contains(u"(04/03/2026)")) << "its stored day is closed";
    EXPECT_TRUE(refusalOf([&] { deleteSurgery(QStringLiteral("S0001"), patno); }).contains(u"Last Day Close Date"));
    EXPECT_EQ(surgeries(), 1);
    EXPECT_EQ(lines(), saved);
}

// The rate right inside the save, whoever calls it: a charge off the one the line had (a stored
// line's stored rate, a new line's master rate) is saved only for whom the TypeBillRate row lets
// type it (MANAGER exactly, SYCHIRATE Y, SYCHZRATE Y on a rate of 0) and refused with the row's
// message, nothing written, for anyone else; a stored line kept at its rate, or at the rate its
// master now gives it, is anyone's; the theatre amounts are no rate cell's.
TEST_F(SurgeryTest, AChargeOffTheLinesOwnIsSavedOnlyForWhomTheRateRowLetsTypeIt)
{
    executeQuery(SqlFragment(
        QStringLiteral("insert into SERVICE (code, name, grp, rate, type) values ('ZRO', 'Free kit', 'MED', 0, '2')")));
    SurgerySheet stored = sheet();
    stored.fg2.append({"ZRO", "Free kit", "1", "0.00", "0.00"});
    ASSERT_TRUE(saveSurgery(stored).done);
    stored.stored = true;
    // The master's rate has risen since the line was stored.
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set rate = 130 where code = 'SUT'")));
    const QStringList before = lines();
    const QString totalsBefore = totals();
    const SupportMoneyWrites::Suspended programOnly;   // the surgery opens the money door itself
    const auto rateOf = [](const char* code) {
        return toNumber(lookupField(QStringLiteral("surgerycode"), QStringLiteral("S0001"), QStringLiteral("BILLTR"),
                                    QStringLiteral("rate"), QStringLiteral("icode"), QString::fromLatin1(code)));
    };
    const QString refused = QStringLiteral("%1: You may not change the rate %2 of the line: ask a manager");

    enum Line { StoredSutures, StoredSurgery, StoredFree, NewGloves, Theatre };
    const TypedRateCase<Line> cases[] = {
        {{"USER", "N", "N"}, StoredSutures, 1, refused.arg(u"SUT", u"120.00")},
        {{"USER", "N", "N"}, StoredSutures, 120, {}},   // its stored rate, though the master's is now 130
        {{"USER", "N", "N"}, StoredSutures, 130, {}},   // the master's, as the code entered again gives it
        {{"USER", "N", "N"}, StoredSurgery, 20000, refused.arg(u"APP", u"25,000.00")},
        {{"USER", "N", "N"}, NewGloves, 40, refused.arg(u"GLV", u"50.00")},
        {{"USER", "N", "N"}, NewGloves, 50, {}},
        {{"USER", "N", "N"}, StoredFree, 40, refused.arg(u"ZRO", u"0.00")},
        {{"USER", "N", "N"}, Theatre, 1234, {}},
        {{"MANAGER", "N", "N"}, StoredSurgery, 20000, {}},
        {{"MANAGER", "N", "N"}, NewGloves, 40, {}},
        {{" manager ", "N", "N"}, StoredSutures, 1, refused.arg(u"SUT", u"120.00")},
        {{"Manager", "N", "N"}, StoredSurgery, 20000, refused.arg(u"APP", u"25,000.00")},
        {{"USER", "Y", "N"}, StoredSurgery, 20000, {}},
        {{"USER", "N", "Y"}, StoredFree, 40, {}},
        {{"USER", "N", "Y"}, StoredSutures, 1, refused.arg(u"SUT", u"120.00")},
    };
    for (const TypedRateCase<Line>& c : cases) {
        SCOPED_TRACE(c.clerk.logIn() + " line " + std::to_string(c.line) + " rate " + std::to_string(c.rate));
        SurgerySheet typed = stored;
        const QString rate = formatAmount(c.rate);
        const char* code = "";
        switch (c.line) {
        case StoredSutures: typed.fg2[0][item_col::Rate] = rate; code = "SUT"; break;
        case StoredFree: typed.fg2[2][item_col::Rate] = rate; code = "ZRO"; break;
        case StoredSurgery: typed.fg1[0][doctor_col::Charges] = rate; code = "APP"; break;
        case NewGloves: typed.fg2.append({"GLV", "Gloves", "1", rate, rate}); code = "GLV"; break;
        case Theatre: typed.totamt = rate; code = "OTF"; break;
        }
        bool saved = false;
        EXPECT_EQ(refusalOf([&] { saved = saveSurgery(typed).done; }), c.refusal);
        EXPECT_EQ(saved, c.refusal.isEmpty());
        if (!saved) {
            EXPECT_EQ(lines(), before);
            EXPECT_EQ(totals(), totalsBefore);
            continue;
        }
        EXPECT_EQ(rateOf(code), c.rate);
        setLoggedInRole(QStringLiteral("MANAGER"));
        ASSERT_TRUE(saveSurgery(stored).done);
        ASSERT_EQ(lines(), before);
    }
}

// A delete or a re-save that takes away what a credit note credits is refused naming the credit
// note: the surgery's lines stay as they were.
TEST_F(SurgeryTest, TakingAwayWhatACreditNoteCreditsIsRefusedNamingIt)
{
    cacheTuning(QStringLiteral("sychkoutty"), QStringLiteral("97"));   // the bill's stay counted by nights
    ASSERT_TRUE(saveSurgery(sheet()).done);
    // The credit note takes all the bill still charges.
    executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, rectno, ptype, drcr, amt, bdate, paymode) "
                                            "values (?, 1, 'CN1', 'CR', 'D', ?, ?, 'C')"),
                             {patno, double(moneyRoomOf(patno).chargeable) / 100, QDateTime(QDate(2026, 3, 4), QTime(12, 0))}));
    const QStringList saved = lines();
    const SupportMoneyWrites::Suspended programOnly;   // the surgery opens the money door itself
    SurgerySheet less = sheet();
    less.stored = true;
    less.FG4.clear();
    for (const QString& refusal : {refusalOf([&] { deleteSurgery(QStringLiteral("S0001"), patno); }),
                                   refusalOf([&] { saveSurgery(less); })}) {
        EXPECT_TRUE(refusal.contains(u"would be credited more than its bill charges")) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(u"cancel Credit Note No. CN1 first")) << refusal.toStdString();
    }
    EXPECT_EQ(lines(), saved);
    EXPECT_EQ(surgeries(), 1);
}

TEST_F(SurgeryTest, TimeBoxesReadTimesAndDatesAndKeepWhatIsNoTime)
{
    const std::pair<const char*, const char*> cases[] = {
        {"21:30", "09:30 PM"}, {"9:05 am", "09:05 AM"}, {"12/05/2024", "12:00 AM"}, {"14:05 ", "02:05 PM"},
        {"", ""},              {"  ", ""},              {"abc", "abc"},
    };
    for (const auto& [typed, shown] : cases) {
        EXPECT_EQ(surgeryTimeText(QString::fromLatin1(typed)), QString::fromLatin1(shown)) << typed;
        EXPECT_EQ(isSurgeryTime(QString::fromLatin1(typed)), std::string_view(typed) != "abc") << typed;
    }
    EXPECT_EQ(surgeryMoment(QDate(2026, 3, 4), QStringLiteral("09:30 PM")).toDateTime(),
              QDateTime(QDate(2026, 3, 4), QTime(21, 30)));
    EXPECT_TRUE(isNull(surgeryMoment(QDate(2026, 3, 4), QString())));
}

TEST_F(SurgeryTest, TheProposedNumberFollowsTheHighestAndStepsOverUsedOnes)
{
    EXPECT_EQ(proposeSurgeryNumber(), u"");
    for (const char* number : {"S0009", "S0010", "S0002"})
        executeQuery(SqlFragment(QStringLiteral("insert into SURGERY (surgerycode, patno) values (?, ?)"),
                                 {QString::fromLatin1(number), patno}));
    EXPECT_EQ(proposeSurgeryNumber(), u"S0011");
    // "S9" is the highest in text order; its successor "S0" is in use, so "S1" is proposed.
    for (const char* number : {"S9", "S0"})
        executeQuery(SqlFragment(QStringLiteral("insert into SURGERY (surgerycode, patno) values (?, ?)"),
                                 {QString::fromLatin1(number), patno}));
    EXPECT_EQ(proposeSurgeryNumber(), u"S1");
}

TEST_F(SurgeryTest, GroupsAreReplacedWholeAndOtherFormsRowsStay)
{
    executeQuery(SqlFragment(
        QStringLiteral("insert into STOREGROUPS (formname, code, codeval) values ('frmother', 'Surgery', 'X1')")));
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("Surgery"),
                      {QStringLiteral("SUR"), QStringLiteral("ANS"), QStringLiteral("MED")});
    EXPECT_EQ(surgeryGroupCodes(QStringLiteral("Surgery")), (QStringList{"SUR", "ANS", "MED"}));
    EXPECT_EQ(quotedCodeList(*surgeryGroupCodes(QStringLiteral("Surgery"))), u"'SUR','ANS','MED'");
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("Surgery"), {});
    EXPECT_FALSE(surgeryGroupCodes(QStringLiteral("Surgery")));
    EXPECT_EQ(storeGroupCodes(QStringLiteral("frmother"), QStringLiteral("Surgery")), QStringList{"X1"});

    const std::optional<GroupService> charge = groupService(QStringLiteral("OT Charges"));
    ASSERT_TRUE(charge);
    EXPECT_EQ(charge->code + u'/' + charge->name, u"OTF/Theatre charge");
    EXPECT_EQ(otAmountOf(charge->perc, cellAmount("25000")), cellAmount("2500"));
    EXPECT_EQ(otAmountOf(2, cellAmount("333.33")), cellAmount("6.67"));
    replaceStoreGroup(kSurgeryFormName, QStringLiteral("GAS"), {QString()});
    EXPECT_FALSE(groupService(QStringLiteral("GAS"))) << "an empty code finds no service";
}

// Opens the registration as the IPD bill window does (waiting while a surgery save holds the bill
// row), lists the surgery lines it loaded, adds a service, saves and closes. args: patno, a file
// written once the database is open.
VITALORA_CHILD(openBillDuringSurgery)
{
    openParentTestDatabase();
    QFile ready(args.value(1));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    IpdBill bill;
    bill.Text1 = args.value(0);
    QTextStream out(stdout);
    if (openIpdBill(bill, QStringLiteral("DESK2")).outcome != OpenOutcome::Opened) {
        out << "not opened\n";
        return 1;
    }
    int surgeryLines = 0;
    int row = 0;
    for (; row < bill.services.rowCount(); ++row) {
        if (!bill.services.cell(row, service_col::SurgeryCode).trimmed().isEmpty())
            ++surgeryLines;
        if (bill.services.cell(row, service_col::Service).trimmed().isEmpty())
            break;
    }
    out << "surgery lines " << surgeryLines << '\n';
    using namespace service_col;
    bill.services.setCell(row, Date, QStringLiteral("05/Mar/2026 10:00"));
    bill.services.setCell(row, Service, QStringLiteral("NUR"));
    bill.services.setCell(row, Name, QStringLiteral("Nursing"));
    bill.services.setAmount(row, Rate, cellAmount("150.00"));
    bill.services.setCell(row, Qty, QStringLiteral("1"));
    bill.services.setAmount(row, service_col::Amount, cellAmount("150.00"));
    const IpdBillSave saved = billsave(bill, QStringLiteral("DESK2"));
    out << (saved.saved ? QStringLiteral("saved") : saved.refusal.message) << '\n';
    releaseEditMark(bill.Text1, bill.markToken);
    return saved.saved ? 0 : 1;
}

TEST_F(SurgeryTest, TheIpdBillOpenedWhileASurgeryIsSavedLoadsItsLinesAndItsOwnSaveKeepsThem)
{
    const QString ready = QDir(qEnvironmentVariable("VITALORA_HOME")).filePath(QStringLiteral("bill-ready"));
    ChildResult done;
    {
        Transaction surgeryTransaction;   // the save's transaction, held open a moment
        ASSERT_TRUE(saveSurgery(sheet()).done);
        Child window(QStringLiteral("openBillDuringSurgery"), {patno, ready});
        for (QDeadlineTimer deadline(20000); !QFile::exists(ready) && !deadline.hasExpired();)
            QThread::msleep(20);
        QThread::msleep(300);   // the window's mark now waits on the bill row
        surgeryTransaction.commit();
        done = window.wait();
    }
    ASSERT_EQ(done.exitCode, 0) << done.output.constData();
    EXPECT_TRUE(done.output.contains("surgery lines 9")) << done.output.constData();
    QStringList kept;
    for (const QString& line : lines())
        kept << line.section(u'/', 0, 0) + u'/' + line.section(u'/', 2, 2);
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"1/APP", "1/C1", "2/DRS", "2/SUT", "3/GA", "4/C1", "4/NUR", "5/OTF", "6/O2G"}));
    const double total = 25000 + 2000 + 360 + 701 + 6000 + 500 + 300 + 2700 + 540;
    EXPECT_EQ(sumField(QStringLiteral("amt"), QStringLiteral("BILLTR"),
                       SqlFragment(QStringLiteral("surgerycode = ?"), {QStringLiteral("S0001")})),
              total);
    EXPECT_TRUE(billField(patno, "locked").isEmpty());
}

// Saves a new surgery of one medicine line under a number (args: patno, number, a file to wait
// for before saving) and says what came of it.
VITALORA_CHILD(saveNewSurgery)
{
    openParentTestDatabase();
    for (QDeadlineTimer deadline(20000); !QFile::exists(args.value(2)) && !deadline.hasExpired();)
        QThread::msleep(5);
    SurgerySheet s;
    s.TEXT3 = args.value(1);
    s.Text1 = args.value(0);
    s.kvdate1 = QDate(2026, 3, 4);
    s.fg2 = {{"SUT", "Sutures", "1", "120.00", "120.00"}};
    const SurgeryOutcome o = saveSurgery(s);
    QTextStream(stdout) << (o.done ? QStringLiteral("written") : QStringLiteral("refused: ") + o.message) << '\n';
    return 0;
}

TEST_F(SurgeryTest, TwoWorkstationsSavingOneNewNumberForTwoPatientsSaveItOnceAndTellTheOther)
{
    const QString other = admit(QStringLiteral("Ravi Kumar"), QStringLiteral("R102"));
    const QString go = QDir(qEnvironmentVariable("VITALORA_HOME")).filePath(QStringLiteral("go"));
    Child first(QStringLiteral("saveNewSurgery"), {patno, QStringLiteral("S0001"), go});
    Child second(QStringLiteral("saveNewSurgery"), {other, QStringLiteral("S0001"), go});
    QThread::msleep(300);
    QFile(go).open(QIODevice::WriteOnly);
    const QByteArray output = first.wait().output + second.wait().output;
    EXPECT_EQ(output.count("written"), 1) << output.constData();
    EXPECT_EQ(output.count("refused: The Surgery No. S0001"), 1) << output.constData();
    EXPECT_EQ(surgeries(), 1);
    const QString owner =
        lookupField(QStringLiteral("surgerycode"), QStringLiteral("S0001"), QStringLiteral("SURGERY"),
                    QStringLiteral("patno"))
            .trimmed();
    EXPECT_EQ(int(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                            SqlFragment(QStringLiteral("surgerycode = 'S0001' and patno = ?"), {owner}))),
              1);
    EXPECT_EQ(lines().size(), 1) << "the other's line was not written";
}

}  // namespace
}  // namespace vitalora::test
