// The IPD admission's rules without the window: a new admission in every table (patient,
// admission, first lines, room, totals), an edit that keeps the discharge state, the checks before
// a save (one row per check), a save failing half-way, a skipped IPD number, a room taken
// meanwhile, the patient code that never rewrites another desk's patient, the photo, the
// mandatory-field marks, the cancellation of an admission, and desks admitting at once.

#include "../core/refusing_trigger.h"
#include "core/money_acts.h"
#include "ipd_test_data.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/test_database.h"

#include "billing/cancellations.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/recordset.h"

#include <QSet>
#include <QTextStream>

namespace vitalora::test {
namespace {

// The tests fill a plain IpdAdmission, usually a valid one from newAdmission() with a single thing
// changed, pass it to saveipd and read the tables back through rows() and field(). A save that
// succeeds writes the drawn numbers into the struct it was given. One that does not either returns
// a result with saved false, often with a message and a field, or throws; in both cases the tables
// must be as they were. The tests at the end start child processes on the parent's database, so
// that several desks really save at the same time.
int rows(const char* table, const SqlFragment& where = {})
{
    return int(countRows(QStringLiteral("*"), QString::fromLatin1(table), where));
}

// Puts the table first, then key column, key value and wanted column, and trims the result, so
// that blanks stored after a value do not matter in a comparison.
QString field(const char* table, const char* key, const QString& value, const char* column)
{
    return lookupField(QString::fromLatin1(key), value, QString::fromLatin1(table), QString::fromLatin1(column)).trimmed();
}

// The number is trimmed and bound as a value, so it can be passed on just as the save left it in
// the struct.
SqlFragment ofPatno(const QString& patno)
{
    return SqlFragment(QStringLiteral("patno = ?"), {patno.trimmed()});
}

class AdmissionTest : public IpdTest {
protected:
    // A stored admission made through the save, with the two default services set.
    IpdAdmission admit(const QString& name = QStringLiteral("Ravi Kumar"))
    {
        // The save writes its numbers into this copy, which is why the copy is returned: callers
        // find the admission by its tpatno.
        IpdAdmission a = newAdmission(name);
        const IpdSaveResult result = saveipd(a);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; after a failure the test runs on.
        EXPECT_TRUE(result.saved) << result.refusal.message.toStdString();
        return a;
    }
};

TEST_F(AdmissionTest, ANewAdmissionWritesPatientAdmissionFirstLinesRoomAndTotals)
{
    setting(QStringLiteral("syodefserv1"), QStringLiteral("ADM"));
    setting(QStringLiteral("syodefserv2"), QStringLiteral("NUR"));
    IpdAdmission a = newAdmission();
    const IpdSaveResult result = saveipd(a);
    ASSERT_TRUE(result.saved) << result.refusal.message.toStdString();
    // Tells the caller that the number was drawn by the save and still has to be shown to the
    // clerk.
    EXPECT_TRUE(result.numberAnnounced);
    EXPECT_EQ(a.tpatno.trimmed(), u"IP00001");
    EXPECT_EQ(a.tpcode.trimmed(), u"P00001");

    EXPECT_EQ(field("PATIENT", "code", a.tpcode, "name"), u"Ravi Kumar");
    EXPECT_EQ(field("BILLS", "patno", a.tpatno, "typ"), u"I");
    EXPECT_EQ(field("BILLS", "patno", a.tpatno, "DISCHARGE"), u"N");
    EXPECT_EQ(field("BILLS", "patno", a.tpatno, "pcode"), a.tpcode.trimmed());
    EXPECT_EQ(field("BILLS", "patno", a.tpatno, "CASHCREDIT"), u"CASH");
    EXPECT_EQ(field("BILLS", "patno", a.tpatno, "Wname"), u"Meena");
    EXPECT_EQ(field("ROOMMAST", "code", QStringLiteral("R101"), "status"), u"O");

    struct Expected {
        int sno;
        const char* icode;
        double qty, rate, amt;
        // Holds the room's code on lines that come with the room and is empty on the default
        // services. The cancellation relies on it: a line without it counts as a booked service.
        const char* power;
        const char* adate;
    };
    // The room and OXY lines start with quantity 0 and so amount 0, because no stay has been
    // counted yet; the default services are charged once at admission. The order is room, default
    // services, then the room's service.
    const Expected expected[] = {{1, "R101", 0, 1000, 0, "R101", "N"},
                                 {2, "ADM", 1, 300, 300, "", ""},
                                 {3, "NUR", 1, 150, 150, "", ""},
                                 {4, "OXY", 0, 80, 0, "R101", ""}};
    Recordset lines = openRecordset(
        SqlFragment(QStringLiteral("select * from BILLTR where patno = ? order by sno"), {a.tpatno.trimmed()}));
    for (const Expected& e : expected) {
        // Fatal, since the checks below would otherwise read past the last line.
        ASSERT_FALSE(lines.eof()) << e.icode;
        EXPECT_EQ(toNumber(lines.value(QStringLiteral("sno"))), e.sno) << e.icode;
        EXPECT_EQ(nullToText(lines.value(QStringLiteral("icode"))).trimmed(), QLatin1String(e.icode));
        EXPECT_EQ(toNumber(lines.value(QStringLiteral("qty"))), e.qty) << e.icode;
        EXPECT_EQ(toNumber(lines.value(QStringLiteral("rate"))), e.rate) << e.icode;
        EXPECT_EQ(toNumber(lines.value(QStringLiteral("amt"))), e.amt) << e.icode;
        EXPECT_EQ(nullToText(lines.value(QStringLiteral("power"))).trimmed(), QLatin1String(e.power)) << e.icode;
        EXPECT_EQ(nullToText(lines.value(QStringLiteral("ADATE"))).trimmed(), QLatin1String(e.adate)) << e.icode;
        // Every first line starts at the time of admission.
        EXPECT_EQ(toDateValue(lines.value(QStringLiteral("fromdate"))), a.tadmtime) << e.icode;
        lines.moveNext();
    }
    // A fifth line would be one charge too many.
    EXPECT_TRUE(lines.eof());
    // Just the two default services count: 0 + 300 + 150 + 0 = 450.
    EXPECT_EQ(toNumber(field("BILLS", "patno", a.tpatno, "totalamt")), 450);
}

TEST_F(AdmissionTest, AnEditRewritesPatientAndAdmissionButKeepsKindDischargeLinesAndRoom)
{
    const IpdAdmission stored = admit();
    executeQuery(SqlFragment(QStringLiteral("update BILLS set DISCHARGE = 'Y' where patno = ?"), {stored.tpatno}));

    IpdAdmission edit;
    // Set before loading and saving, since it is what makes the save rewrite the stored rows
    // instead of drawing new numbers.
    edit.newentry = false;
    ASSERT_TRUE(loadStoredAdmission(edit, stored.tpatno));
    EXPECT_EQ(edit.tpatname, u"Ravi Kumar");
    EXPECT_EQ(edit.troomno.trimmed(), u"R101");
    edit.tpatname = QStringLiteral("Ravi K. Kumar");
    // A changed room is ignored by an edit: R102 stays vacant below and the two lines stay as they
    // were.
    edit.troomno = QStringLiteral("R102");
    ASSERT_TRUE(saveipd(edit).saved);

    EXPECT_EQ(field("PATIENT", "code", stored.tpcode, "name"), u"Ravi K. Kumar");
    EXPECT_EQ(field("BILLS", "patno", stored.tpatno, "DISCHARGE"), u"Y");
    EXPECT_EQ(field("BILLS", "patno", stored.tpatno, "typ"), u"I");
    EXPECT_EQ(rows("BILLTR", ofPatno(stored.tpatno)), 2);
    EXPECT_EQ(field("ROOMMAST", "code", QStringLiteral("R102"), "status"), u"V");
    // The name was changed in the patient's own row; no second patient was added.
    EXPECT_EQ(rows("PATIENT"), 1);
}

TEST_F(AdmissionTest, TheChecksRefuseInTheirOrderAndNameTheField)
{
    struct Case {
        const char* what;
        // Puts a single fault, or a single harmless change, into an otherwise valid admission.
        std::function<void(IpdAdmission&)> change;
        const char* message;
        // The name of the field to return to; empty when the entry passes or when no field could
        // cure the refusal.
        const char* focus;
    };
    // Text of blanks alone counts as missing, but "0" counts as an age. A mark makes a field
    // required by being 1, so the religion, which may otherwise stay empty, is refused once
    // marked. With showNewNo set the number should have been drawn before the save, so an empty
    // one is refused.
    const Case cases[] = {
        {"blank name", [](IpdAdmission& a) { a.tpatname = QStringLiteral("   "); }, "Please enter patient Name",
         "tpatname"},
        {"no sex", [](IpdAdmission& a) { a.Cbosex.clear(); }, "Please enter Sex", "Cbosex"},
        {"no referrer", [](IpdAdmission& a) { a.trefby.clear(); }, "Please enter Refer By", "trefby"},
        {"no consultant", [](IpdAdmission& a) { a.tconsin.clear(); }, "Please enter Consultant Incharge", "tconsin"},
        {"no room", [](IpdAdmission& a) { a.troomno = QStringLiteral(" "); }, "Please enter Roomno", "troomno"},
        {"age marked, all blank",
         [](IpdAdmission& a) {
             a.mandatory.age = 1;
             a.tage.clear();
         },
         "Please enter Age", "tage"},
        {"phone 2 marked", [](IpdAdmission& a) { a.mandatory.phone2 = 1; }, "Please enter Phone No.2", "Txtophone"},
        {"religion marked", [](IpdAdmission& a) { a.mandatory.relegion = 1; }, "Please enter Religion", "cmbreligion"},
        {"nationality marked", [](IpdAdmission& a) { a.mandatory.natlity = 1; }, "Please enter Nationality",
         "cmbnation"},
        {"department marked", [](IpdAdmission& a) { a.mandatory.deptund = 1; }, "Please enter Department under",
         "tdept"},
        {"shown number empty", [](IpdAdmission& a) { a.settings.showNewNo = true; },
         "Registration No. is empty. Cannot save entry", ""},
        {"age 0 years passes",
         [](IpdAdmission& a) {
             a.mandatory.age = 1;
             a.tage = QStringLiteral("0");
         },
         "", ""},
        {"name mark alone asks nothing more", [](IpdAdmission& a) { a.mandatory.pname = 1; }, "", ""},
    };
    for (const Case& c : cases) {
        // Made afresh for each case, so the change of one cannot hide or cause the message of the
        // next.
        IpdAdmission a = newAdmission();
        c.change(a);
        const Refusal r = ValidData(a);
        EXPECT_EQ(r.message, QLatin1String(c.message)) << c.what;
        EXPECT_EQ(r.field, QLatin1String(c.focus)) << c.what;
    }
}

TEST_F(AdmissionTest, TheDayCloseGuardTestsAnEditsDischargeDateOnlyWhenItHasOne)
{
    const IpdAdmission stored = admit();
    setting(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    // The last closed day ends a minute before midnight, so any time earlier on that day is closed
    // too.
    executeQuery(SqlFragment(QStringLiteral("insert into DAYCLOSETAB (cdate) values (?)"),
                             {QDateTime(QDate(2026, 3, 5), QTime(23, 59))}));
    IpdAdmission edit;
    edit.newentry = false;
    ASSERT_TRUE(loadStoredAdmission(edit, stored.tpatno));
    // The edit has no discharge date yet, so there is nothing to hold against the closed day,
    // although its admission lies within it.
    EXPECT_FALSE(admissionInClosedDay(edit));

    // Noon on the day before the last close. The struct loaded earlier is used again, so the guard
    // must find this date in the table.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set Disdate = ? where patno = ?"),
                             {QDateTime(QDate(2026, 3, 4), QTime(12, 0)), stored.tpatno}));
    ui().expectMessage(QStringLiteral("Less Than or Equals to The Last Day Close Date"));
    EXPECT_TRUE(admissionInClosedDay(edit));

    IpdAdmission fresh = newAdmission();
    ui().expectMessage(QStringLiteral("Less Than or Equals to The Last Day Close Date"));
    EXPECT_TRUE(admissionInClosedDay(fresh));

    // The save checks both inside its transaction, whatever the window checked (a new admission's
    // day at the door): nothing is written.
    const double admissions = countRows(QStringLiteral("*"), QStringLiteral("BILLS"));
    const QString typedNumber = fresh.tpatno;
    // For the new admission the refusal arrives as an error, while the edit two lines below gets
    // it in its result; a caller has to handle both.
    EXPECT_TRUE(refusalOf([&] { saveipd(fresh); }).contains(u"Less Than or Equals to The Last Day Close Date"));
    EXPECT_EQ(fresh.tpatno, typedNumber) << "a number drawn went back";
    EXPECT_TRUE(saveipd(edit).refusal.message.contains(u"(04/03/2026 12:00)")) << "its discharge day is closed";
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLS")), admissions);
}

TEST_F(AdmissionTest, ALineFailingHalfWayLeavesNothingAndGivesTheNumbersBack)
{
    // The line comes after patient, admission and room line, so nearly everything has been written
    // when it is refused.
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("icode"), QStringLiteral("OXY"));
    IpdAdmission a = newAdmission();
    EXPECT_THROW(saveipd(a), Error);

    EXPECT_EQ(rows("PATIENT"), 0);
    EXPECT_EQ(rows("BILLS"), 0);
    EXPECT_EQ(rows("BILLTR"), 0);
    EXPECT_EQ(field("ROOMMAST", "code", QStringLiteral("R101"), "status"), u"V");
    // The counter is back where it began, so the failed attempt leaves no gap in the numbers.
    EXPECT_EQ(field("COUNTER", "NAME", QStringLiteral("IPD"), "VALUE"), u"IP00000");
    // Both codes are cleared while the typed entry stays, so a second attempt draws new ones
    // instead of using numbers that went back.
    EXPECT_TRUE(a.tpatno.isEmpty());
    EXPECT_TRUE(a.tpcode.isEmpty());
    EXPECT_EQ(a.tpatname, u"Ravi Kumar");

    // The entry kept, the same save goes through once the fault is gone.
    executeQuery(SqlFragment(QStringLiteral("delete from ROOMTR")));
    ASSERT_TRUE(saveipd(a).saved);
    EXPECT_EQ(a.tpatno.trimmed(), u"IP00001");
}

// The admission and its first lines are written in one change: a line the money rules refuse (the
// room's service priced below nothing) refuses the admission with it.
TEST_F(AdmissionTest, AFirstLineTheRulesRefuseLeavesNoAdmission)
{
    // The amount would be 0 anyway at quantity 0, so it is the rate itself that must be refused.
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set rate = -80 where code = 'OXY'")));
    IpdAdmission a = newAdmission();
    EXPECT_EQ(refusalOf([&] { saveipd(a); }), u"The line's rate cannot be negative");
    // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty.
    EXPECT_EQ(rows("PATIENT") + rows("BILLS") + rows("BILLTR"), 0);
    EXPECT_EQ(field("ROOMMAST", "code", QStringLiteral("R101"), "status"), u"V");
    EXPECT_TRUE(a.tpatno.isEmpty());
}

// The admission's lines as "code rate amount", in their order.
std::string storedLines(const QString& patno)
{
    QStringList lines;
    // Sorted by sno, because without an order the database may return the lines in any sequence.
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select icode, rate, amt from BILLTR where patno = ? order by sno"), {patno.trimmed()}));
         !rs.eof(); rs.moveNext())
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(nullToText(rs.value(0)).trimmed())
                         .arg(toNumber(rs.value(1)))
                         .arg(toNumber(rs.value(2))));
    return lines.join(u" | ").toStdString();
}

// The first lines are priced before the admission is stored, under the panel the admission names:
// the panel's IPD rate, its discount on the services it has no rate for, and the totals from them.
TEST_F(AdmissionTest, TheFirstLinesArePricedUnderTheAdmissionsPanel)
{
    executeQuery(SqlFragment(QStringLiteral("insert into PANEL (code, name) values ('P1', 'Insurer')")));
    executeQuery(SqlFragment(
        QStringLiteral("insert into PANELSERVRATE (panel, icode, rtype, rate) values ('P1', 'ADM', 'IPDRATE', 250)")));
    executeQuery(SqlFragment(QStringLiteral("insert into PANELTR (pcode, icode, perc) values ('P1', 'NUR', 10)")));
    setting(QStringLiteral("syodefserv1"), QStringLiteral("ADM"));
    setting(QStringLiteral("syodefserv2"), QStringLiteral("NUR"));
    IpdAdmission a = newAdmission();
    // Has to be set before the save: the lines are priced as they are written and are not priced
    // again afterwards by this test.
    a.tpanel = QStringLiteral("P1");
    ASSERT_TRUE(saveipd(a).saved);
    // ADM takes the panel's own rate of 250 instead of 300. NUR has none, so 10 percent comes off
    // 150, giving 135. OXY has neither and keeps 80.
    EXPECT_EQ(storedLines(a.tpatno), "R101 1000 0 | ADM 250 250 | NUR 135 135 | OXY 80 0");
    // 250 + 135 = 385, as the room and OXY lines still have amount 0.
    EXPECT_EQ(toNumber(field("BILLS", "patno", a.tpatno, "totalamt")), 385);
}

// The default and room services are priced for an in-patient in the admission's room (type GW):
// the room type's rates, the department's percentage for the type and the panel's rate for the
// type. The room line itself is priced before its stay begins, at the room's own rate.
TEST_F(AdmissionTest, TheServicesArePricedInTheAdmissionsRoomType)
{
    // Each price has a rival, so the result shows which one wins: ADM has a service rate, a room
    // type rate and two panel rates, and the room has a type rate of 1200 that must not be used.
    for (const char* sql :
         {"insert into SRTWISE (icode, rcode, rate) values ('R101', 'GW', 1200)",
          "insert into SRTWISE (icode, rcode, rate) values ('ADM', 'GW', 400)",
          "insert into SRTWISE (icode, rcode, rate) values ('OXY', 'GW', 95)",
          "update SERVICE set grp = 'NURS' where code = 'NUR'",
          "insert into DPTRTYPEPERC (dcode, rtype, perc) values ('NURS', 'GW', 120)",
          "insert into PANEL (code, name) values ('P1', 'Insurer')",
          "insert into PANELSERVRATE (panel, icode, rtype, rate) values ('P1', 'ADM', 'IPDRATE', 250)",
          "insert into PANELSERVRATE (panel, icode, rtype, rate) values ('P1', 'ADM', 'GW', 260)",
          "insert into PANELTR (pcode, icode, perc) values ('P1', 'OXY', 10)"})
        executeQuery(SqlFragment(QString::fromLatin1(sql)));
    setting(QStringLiteral("syodefserv1"), QStringLiteral("ADM"));
    setting(QStringLiteral("syodefserv2"), QStringLiteral("NUR"));
    struct Case {
        const char* panel;
        const char* lines;
        double total;
    };
    // Without a panel ADM costs 400, the rate for GW, and NUR 120 percent of 150, which is 180:
    // together 580. Under P1 the panel's GW rate of 260 beats its IPDRATE of 250, and OXY falls by
    // 10 percent from 95 to 85.5; 260 + 180 = 440.
    const Case cases[] = {
        {"", "R101 1000 0 | ADM 400 400 | NUR 180 180 | OXY 95 0", 580},
        {"P1", "R101 1000 0 | ADM 260 260 | NUR 180 180 | OXY 85.5 0", 440},
    };
    // Both cases admit into R101; the second is accepted although the room is taken, because the
    // setting for vacant rooms alone is not on.
    for (const Case& c : cases) {
        IpdAdmission a = newAdmission();
        a.tpanel = QString::fromLatin1(c.panel);
        ASSERT_TRUE(saveipd(a).saved) << c.panel;
        EXPECT_EQ(storedLines(a.tpatno), c.lines) << c.panel;
        EXPECT_EQ(toNumber(field("BILLS", "patno", a.tpatno, "totalamt")), c.total) << c.panel;
    }
}

TEST_F(AdmissionTest, ASkippedNumberStopsAUserAndAsksAnyOtherRole)
{
    admit();
    // The file ends at IP00001 but the counter now stands at IP00005, so the next draw gives
    // IP00006 where IP00002 would follow.
    executeQuery(SqlFragment(QStringLiteral("update COUNTER set VALUE = 'IP00005' where NAME = 'IPD'")));

    setLoggedInRole(QStringLiteral("USER"));
    IpdAdmission byUser = newAdmission(QStringLiteral("Second"));
    IpdSaveResult result = saveipd(byUser);
    // A USER is not asked: no answer is queued here, and the save comes back refused with both
    // numbers in its message.
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.refusal.message.contains(u"New counter = IP00006 New No in file should be IP00002"))
        << result.refusal.message.toStdString();

    setLoggedInRole(QStringLiteral("MANAGER"));
    IpdAdmission declined = newAdmission(QStringLiteral("Second"));
    ui().expectMessage(QStringLiteral("Do you want to continue with this Number"), MsgResult::No);
    result = saveipd(declined);
    EXPECT_FALSE(result.saved);
    // Answering No is the clerk's own choice and not a refusal, so saved is false with no message
    // to show. Callers must not take an empty refusal for success.
    EXPECT_FALSE(result.refusal.refused());
    EXPECT_EQ(rows("BILLS"), 1);

    IpdAdmission accepted = newAdmission(QStringLiteral("Second"));
    ui().expectMessage(QStringLiteral("Do you want to continue with this Number"), MsgResult::Yes);
    ASSERT_TRUE(saveipd(accepted).saved);
    // Still IP00006 after two attempts that came to nothing, so each of them gave its number back.
    EXPECT_EQ(accepted.tpatno.trimmed(), u"IP00006");
    // Going on with a skipped number leaves one entry in the log under the new number.
    EXPECT_EQ(rows("TransferLog", SqlFragment(QStringLiteral("Typ = 'OT' and patno = 'IP00006'"))), 1);
}

TEST_F(AdmissionTest, WithOnlyVacantRoomsARoomTakenMeanwhileIsRefusedAndNothingSaved)
{
    setting(QStringLiteral("syonlyvac"), QStringLiteral("Y"));
    // Takes R101, the room that newAdmission also names for the late desk.
    admit();
    IpdAdmission late = newAdmission(QStringLiteral("Late"));
    const IpdSaveResult result = saveipd(late);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.refusal.field, u"troomno");
    EXPECT_EQ(rows("BILLS"), 1);
    // The late patient was not stored either: the refusal undoes the whole save, not just the
    // admission.
    EXPECT_EQ(rows("PATIENT"), 1);

    // The refused struct can be used again; changing the room is enough to get it through.
    late.troomno = QStringLiteral("R102");
    EXPECT_TRUE(saveipd(late).saved);
}

TEST_F(AdmissionTest, ADrawnPatientCodeNeverRewritesAStoredPatientButATypedOneDoes)
{
    // The first code that would be drawn is already on file, as if another desk had stored it
    // meanwhile.
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name) values ('P00001', 'Other desk')")));
    const IpdAdmission a = admit();
    // The save passes over the taken code and draws another instead of writing over its patient.
    EXPECT_NE(a.tpcode.trimmed(), u"P00001");
    EXPECT_EQ(field("PATIENT", "code", QStringLiteral("P00001"), "name"), u"Other desk");

    IpdAdmission typed = newAdmission(QStringLiteral("Other desk, corrected"), QStringLiteral("R102"));
    // This flag makes the difference: with it the code means a known patient whose record is to be
    // updated, without it a code still to be drawn.
    typed.existingPatient = true;
    typed.tpcode = QStringLiteral("P00001");
    ASSERT_TRUE(saveipd(typed).saved);
    EXPECT_EQ(field("PATIENT", "code", QStringLiteral("P00001"), "name"), u"Other desk, corrected");
}

TEST_F(AdmissionTest, ThePhotoIsStoredWithTheSaveAndReplacedByTheNext)
{
    // A small y switches the photo on as well. It is set before newAdmission, whose settings are
    // checked just below.
    setting(QStringLiteral("syipreqphoto"), QStringLiteral("y"));
    IpdAdmission a = newAdmission();
    ASSERT_TRUE(a.settings.photoOn);
    a.photo = QByteArray(8193, '\x7f');
    // Set together with the bytes, to tell the save that there is a new picture to store.
    a.photoTaken = true;
    ASSERT_TRUE(saveipd(a).saved);
    EXPECT_EQ(storedPhoto(a.tpatno), QByteArray(8193, '\x7f'));

    IpdAdmission edit;
    edit.newentry = false;
    // This struct was made by hand and not by newAdmission, so it gets the settings, with the
    // photo switched on, from the first one.
    edit.settings = a.settings;
    ASSERT_TRUE(loadStoredAdmission(edit, a.tpatno));
    edit.photo = QByteArray("second");
    edit.photoTaken = true;
    ASSERT_TRUE(saveipd(edit).saved);
    EXPECT_EQ(storedPhoto(a.tpatno), QByteArray("second"));
    // The second picture took the place of the first instead of being added beside it.
    EXPECT_EQ(rows("patphoto"), 1);
}

TEST_F(AdmissionTest, TheMarksAreStoredAsOneRow)
{
    IpdMandatoryFields m;
    m.phone2 = 1;
    m.natlity = 1;
    saveIpdMandatoryFields(m);
    // Saved twice on purpose: the second save must replace the row, or the count below would be 2.
    saveIpdMandatoryFields(m);
    EXPECT_EQ(rows("mandatoryIPDflds"), 1);
    const IpdMandatoryFields back = loadIpdMandatoryFields();
    EXPECT_EQ(back.phone2, 1);
    EXPECT_EQ(back.natlity, 1);
    // A field left unmarked comes back as 0, not as whatever stood there before.
    EXPECT_EQ(back.age, 0);
}

TEST_F(AdmissionTest, AnAdmissionWithOnlyRoomLinesIsCancelledAndItsRoomFreed)
{
    const IpdAdmission a = admit();
    // The blanks around the reason are there to show that it is stored trimmed.
    QString reason = QStringLiteral("  Wrong patient  ");
    ASSERT_TRUE(cancelIpdRegistration(a.tpatno, reason));
    // The admission stays in BILLS and is marked C, so its number remains on file.
    EXPECT_EQ(field("BILLS", "patno", a.tpatno, "typ"), u"C");
    EXPECT_EQ(field("BILLS", "patno", a.tpatno, "cancreason"), u"Wrong patient");
    // Room R101, occupied by the admission, is vacant again.
    EXPECT_EQ(field("ROOMMAST", "code", QStringLiteral("R101"), "status"), u"V");
    // The room line and the OXY line, both carrying the room's code, are kept in the table for
    // cancelled lines.
    EXPECT_EQ(rows("cancelbilltr", ofPatno(a.tpatno)), 2);
}

TEST_F(AdmissionTest, ACancellationIsRefusedWithAServiceLineUnbalancedMoneyOrTheBillOpen)
{
    struct Case {
        const char* what;
        // Runs after the admission is stored, with its number as the single bound value.
        const char* sql;
        const char* message;
    };
    // Emptying power turns the OXY line into a booked service. The payment of 500 has nothing to
    // balance it. A name in locked means that the bill is open at that desk, and the message
    // repeats the name.
    const Case cases[] = {
        {"service line", "update BILLTR set power = '' where icode = 'OXY' and patno = ?", "There are services booked"},
        {"payment", "insert into PAYMENT (patno, sno, paymode, rectno, amt, ptype, cancel) "
                    "values (?, 1, 'C', 'R1', 500, 'PA', 'N')",
         "Some Payments/Credit notes/Refunds"},
        {"bill open elsewhere", "update BILLS set locked = 'DESK9' where patno = ?",
         "This IPD is Currently edited by DESK9"},
    };
    // Each case admits a patient of its own, so the obstacles of earlier cases stay with their own
    // admissions.
    for (const Case& c : cases) {
        const IpdAdmission a = admit(QString::fromLatin1(c.what));
        executeQuery(SqlFragment(QString::fromLatin1(c.sql), {a.tpatno.trimmed()}));
        ui().expectMessage(QString::fromLatin1(c.message));
        QString reason = QStringLiteral("Duplicate");
        EXPECT_FALSE(cancelIpdRegistration(a.tpatno, reason)) << c.what;
        EXPECT_EQ(field("BILLS", "patno", a.tpatno, "typ"), u"I") << c.what;
        // No line was moved before the refusal, so the checks come ahead of any writing.
        EXPECT_EQ(rows("cancelbilltr"), 0) << c.what;
        // A refused cancellation leaves the room occupied, so it is set vacant by hand for the
        // next case.
        executeQuery(SqlFragment(QStringLiteral("update ROOMMAST set status = 'V'")));
    }
}

// 8 desks with 50 admissions each make 400 saves, the total expected of numbers, codes and rows
// alike.
constexpr int kDesks = 8;
constexpr int kAdmissionsEach = 50;

// Runs in a process of its own and takes three arguments: how many admissions to make, the room,
// and Y or N for admitting to vacant rooms only. It reports one line per attempt on its standard
// output, which the parent reads.
VITALORA_CHILD(admitPatients)
{
    openParentTestDatabase();
    app().currentUser = QStringLiteral("DESK");
    // As a USER the desk has a skipped number refused outright; another role would be asked a
    // question that nobody here can answer.
    setLoggedInRole(QStringLiteral("USER"));
    setting(QStringLiteral("syonlyvac"), args.value(2));
    QTextStream out(stdout);
    for (int i = 0; i < args.value(0).toInt(); ++i) {
        IpdAdmission a = newAdmission(QStringLiteral("Child %1").arg(i), args.value(1));
        const IpdSaveResult result = saveipd(a);
        if (!result.saved) {
            out << "refused:" << result.refusal.message << '\n';
            // A refusal is reported and the loop goes on, so the exit code stays 0 and the parent
            // has to look for the refusals in the output.
            continue;
        }
        // The parent cuts this line at the colon and the blank, as in "numbers:IP00001 P00001", so
        // both sides must keep the same form.
        out << "numbers:" << a.tpatno.trimmed() << ' ' << a.tpcode.trimmed() << '\n';
    }
    out.flush();
    return 0;
}

TEST_F(AdmissionTest, DesksAdmittingAtOnceGetDifferentNumbersAndPatients)
{
    std::vector<std::unique_ptr<Child>> children;
    // All children are started before the first is waited for; waiting inside this loop would let
    // them run one after another.
    for (int i = 0; i < kDesks; ++i)
        children.push_back(std::make_unique<Child>(QStringLiteral("admitPatients"),
                                                   QStringList{QString::number(kAdmissionsEach), "R101", "N"}));
    QSet<QString> ipdNumbers, patientCodes;
    for (auto& child : children) {
        const ChildResult result = child->wait(240000);
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        for (const QByteArray& line : result.output.split('\n')) {
            ASSERT_FALSE(line.startsWith("refused:")) << line.constData();
            if (!line.startsWith("numbers:"))
                continue;
            // The first 8 characters are "numbers:"; what follows splits at the blank into IPD
            // number and patient code.
            const QStringList numbers = QString::fromUtf8(line.mid(8)).split(u' ');
            ipdNumbers.insert(numbers.value(0));
            patientCodes.insert(numbers.value(1));
        }
    }
    // A set keeps equal values once, so two desks with the same number would bring the size below
    // 400.
    EXPECT_EQ(ipdNumbers.size(), kDesks * kAdmissionsEach);
    EXPECT_EQ(patientCodes.size(), kDesks * kAdmissionsEach);
    // The tables must agree with the reports: a patient rewritten by another desk would leave
    // fewer rows than codes handed out.
    EXPECT_EQ(rows("PATIENT"), kDesks * kAdmissionsEach);
    EXPECT_EQ(rows("BILLS"), kDesks * kAdmissionsEach);
}

TEST_F(AdmissionTest, TwoDesksTakingTheLastVacantRoomAdmitOneAndTellTheOther)
{
    // Both processes are started before either is waited for, so that they can compete for R102.
    Child first(QStringLiteral("admitPatients"), {"1", "R102", "Y"});
    Child second(QStringLiteral("admitPatients"), {"1", "R102", "Y"});
    // Which desk wins is open, so the outputs are joined and counted without regard to their
    // order.
    const QByteArray output = first.wait().output + second.wait().output;
    EXPECT_EQ(output.count("numbers:"), 1) << output.constData();
    EXPECT_EQ(output.count("refused:Room R102 has just been taken"), 1) << output.constData();
    EXPECT_EQ(rows("BILLS"), 1);
    // The desk that lost the room leaves no patient behind.
    EXPECT_EQ(rows("PATIENT"), 1);
}

} // namespace
} // namespace vitalora::test
