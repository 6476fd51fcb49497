// The maintenance commands of the main window, called by their menu procedures: each one's guard
// and question, its main path over a small set of bills, lines and masters, and a failure half-way
// that leaves every row as it was. "Blank cons" without a chosen department changes nothing.

#include "refusing_trigger.h"

#include "core/admin_challenge.h"
#include "core/admin_challenge_form.h"
#include "core/main_window.h"
#include "core/menu_rules.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ui/form_runner.h"
#include "ui/search_list_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

using Row = QList<std::pair<const char*, QVariant>>;

// Fixture for the tests below. Its helpers write rows with plain inserts, start a command by the
// name of its menu procedure, and read one column back as text, so a test compares the stored rows
// before and after a command and never calls the command's inner functions.
class MaintenanceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerMainWindowForms();
        // The manager passes the role guards of these commands, so a test sets another role only
        // where the guard itself, or the lack of one, is what it checks.
        setLoggedInRole(QStringLiteral("MANAGER"));
    }

    // Builds one insert from column and value pairs: {"patno", "I1"} and {"typ", "I"} for bills
    // become "insert into bills (patno,typ) values (?,?)". Table and column names go into the SQL
    // text as they are, so pass literals only; the values are bound. The row needs at least one
    // pair, and no column twice.
    static void insert(const char* table, const Row& row)
    {
        QStringList columns, marks;
        QVariantList values;
        // One pass fills all three lists, which keeps columns, marks and values in the same order
        // and of the same length.
        for (const auto& [column, value] : row) {
            columns.append(QString::fromLatin1(column));
            marks.append(QStringLiteral("?"));
            values.append(value);
        }
        executeQuery(SqlFragment(QStringLiteral("insert into %1 (%2) values (%3)")
                                     .arg(QString::fromLatin1(table), columns.join(u','), marks.join(u',')),
                                 values));
    }
    // Adds a bill of kind typ, by default still admitted (discharge "N"). The pairs in more are
    // appended to the three fixed ones, so they must not name patno, typ or discharge again.
    static void bill(const char* patno, const char* typ, const char* discharge = "N", const Row& more = {})
    {
        Row row{{"patno", QString::fromLatin1(patno)},
                {"typ", QString::fromLatin1(typ)},
                {"discharge", QString::fromLatin1(discharge)}};
        insert("bills", row + more);
    }
    // Adds one line to a bill. The quantity is fixed at 1, and columns such as cons, amt or descr
    // stay unset unless more gives them. No bill or service row is created or checked here, which
    // lets tests write lines with an unknown patient or item.
    static void line(const char* patno, const char* sno, const char* icode, const Row& more = {})
    {
        insert("billtr", Row{{"patno", QString::fromLatin1(patno)},
                             {"sno", QString::fromLatin1(sno)},
                             {"icode", QString::fromLatin1(icode)},
                             {"qty", 1}} +
                             more);
    }
    // The rate is fixed at 10, so a test can tell a rate taken from a master, such as 500, from
    // the one the row began with.
    static void service(const char* code, const char* name, const char* grp, const char* type = "1")
    {
        insert("service", {{"code", QString::fromLatin1(code)},
                           {"name", QString::fromLatin1(name)},
                           {"grp", QString::fromLatin1(grp)},
                           {"type", QString::fromLatin1(type)},
                           {"rate", 10}});
    }
    // Reads one column of the row found by a single key. The result is text, so callers wrap it in
    // toNumber or toDateValue before they compare amounts or dates.
    static QString value(const char* table, const char* keyColumn, const char* key, const char* column)
    {
        return lookupField(QString::fromLatin1(keyColumn), QString::fromLatin1(key), QString::fromLatin1(table),
                           QString::fromLatin1(column));
    }
    static QString lineValue(const char* patno, const char* sno, const char* column)
    {
        const Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select %1 from billtr where patno = ? and sno = ?").arg(QString::fromLatin1(column)),
            {QString::fromLatin1(patno), QString::fromLatin1(sno)}));
        return rs.eof() ? QStringLiteral("<none>") : nullToText(rs.value(0));
    }
    // Runs the procedure with no arguments. An Error it throws comes through to the caller, which
    // the tests of a failure half-way depend on.
    static void call(const char* procedure) { mainProcedures().call(QString::fromLatin1(procedure), {}); }
};

TEST_F(MaintenanceTest, TheSettingsAndMaintenanceItemsAreBuilt)
{
    for (const char* control :
         {"Tuning", "MNUNEWTUN", "mnuTunn2", "mnuRegionalSettings", "mnuupdtroomstat", "mnublnkconsfordpt",
          "mnublnkopd", "manhkjdh2", "mnuupdconsipd", "mnuupdcons", "manhkjdh1", "manhkjdh", "mnuupdbillreg",
          "mnucardno", "mnuupdtbilldate", "mnuupdtservname", "mnusyncser", "mnurevisitdate"}) {
        const MenuEntry* entry = findMenuEntry(QString::fromLatin1(control));
        // This has to be an ASSERT: the next check reads entry->command, so the test must stop if
        // the control isn't in the menu.
        ASSERT_NE(entry, nullptr) << control;
        EXPECT_TRUE(isCommandBuilt(entry->command)) << control;
    }
    for (const char* form : {"frmopdtun", "resetcounters", "frmsettingadmission", "frmadmissiontuning"})
        EXPECT_TRUE(isFormRegistered(QString::fromLatin1(form))) << form;
}

TEST_F(MaintenanceTest, GuardedCommandsRefuseOtherRolesBeforeTouchingAnything)
{
    // The bill is discharged, numbered, and has a discharge date later than its bill date. Without
    // the guards, the register command would add B1 and the bill date command would move the date
    // to 1 February, so the checks at the end would notice either.
    bill("I1", "I", "Y",
         {{"billno", QStringLiteral("B1")}, {"billdate", QDate(2024, 1, 1)}, {"disdate", QDate(2024, 2, 1)}});
    // The expected texts differ between commands. The revisit date command is tried as USER
    // because ADMIN passes its role check and goes on to the challenge form.
    const struct {
        const char* procedure;
        const char* role;
        const char* message;
    } cases[] = {
        {"mnublnkconsfordpt_Click", "ADMIN", "Only manager has the right to use"},
        {"mnublnkopd_Click", "ADMIN", "Only manager has the right to use"},
        {"manhkjdh2_Click", "ADMIN", "Only manager has the right to use"},
        {"manhkjdh1_Click", "USER", "Only manager has the right to use"},
        {"mnuupdconsipd_Click", "ADMIN", "Only manager has the right to use"},
        {"mnuupdcons_Click", "ADMIN", "Only manager has the right to use"},
        {"mnuupdtbilldate_Click", "ADMIN", "Only manager has the right to use"},
        {"mnuupdbillreg_Click", "ADMIN", "Only manager Can Access"},
        {"mnurevisitdate_Click", "USER", "You need Manager password to access this option"},
    };
    for (const auto& c : cases) {
        setLoggedInRole(QString::fromLatin1(c.role));
        ui().expectMessage(QString::fromLatin1(c.message));
        call(c.procedure);   // no list, question or challenge follows
        // Checked in every round, so an unshown message is reported against the command that
        // should have shown it and not against a later one.
        ui().verifyDone();
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BillRegister")), 0);
    EXPECT_EQ(toDateValue(value("bills", "patno", "I1", "billdate")).date(), QDate(2024, 1, 1));
}

TEST_F(MaintenanceTest, BlankConsultantTakesOneDepartmentsLinesOfOneKindAndNoDepartmentChangesNothing)
{
    service("S1", "X-ray", "D1");
    service("S2", "Ward", "D2");
    service("S3", "No group", "");
    bill("I1", "I");
    bill("O1", "O");
    // Both bills get the same three lines with the same consultant, so only the bill's kind and
    // the item's department can explain a difference afterwards.
    for (const char* patno : {"I1", "O1"}) {
        line(patno, "1", "S1", {{"cons", QStringLiteral("C1")}});
        line(patno, "2", "S2", {{"cons", QStringLiteral("C1")}});
        line(patno, "3", "S3", {{"cons", QStringLiteral("C1")}});
    }

    // The commands rewrite the lines through the money door, with the program's own permit.
    const SupportMoneyWrites::Suspended programOnly;
    // No department chosen (none to choose): no question, and the lines of items without a
    // department keep their consultant.
    call("mnublnkconsfordpt_Click");
    EXPECT_EQ(lineValue("I1", "3", "cons"), u"C1");

    // Added only now, because the first call needed a department list with nothing to choose from.
    insert("dmast",
           {{"code", QStringLiteral("D1")}, {"name", QStringLiteral("Radiology")}, {"Main", QStringLiteral("Y")}});
    // The handler is set up before the call, since the list is modal and the command doesn't
    // return until it is closed. Return on the grid takes the current row, here D1.
    modal().expectForm(QStringLiteral("lISTfORM"), [](QWidget* form) {
        QTest::keyClick(static_cast<lISTfORM*>(form)->grid(), Qt::Key_Return);   // the only department
    });
    // The D1 in the question shows that the code of the chosen row reached the command.
    ui().expectMessage(QStringLiteral("Blank the consultant code for dept D1 in billtr"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("done"));
    call("mnublnkconsfordpt_Click");
    EXPECT_EQ(lineValue("I1", "1", "cons"), u"");
    // Item S2 belongs to D2, so its line keeps C1 although it is on the same bill as the blanked
    // one.
    EXPECT_EQ(lineValue("I1", "2", "cons"), u"C1");
    EXPECT_EQ(lineValue("O1", "1", "cons"), u"C1") << "an OPD line is not an IPD line";

    modal().expectForm(QStringLiteral("lISTfORM"),
                       [](QWidget* form) { QTest::keyClick(static_cast<lISTfORM*>(form)->grid(), Qt::Key_Return); });
    // The answer is No, so the OPD line of D1 keeps its consultant even though a department was
    // chosen.
    ui().expectMessage(QStringLiteral("Blank the consultant code"), MsgResult::No);
    call("mnublnkopd_Click");
    EXPECT_EQ(lineValue("O1", "1", "cons"), u"C1");
}

TEST_F(MaintenanceTest, ConsultantLinesTakeTheirItemAsConsultantOnTheirKindOnly)
{
    // Type "3" marks K1 as a consultant item, while S1 with type "1" is an ordinary service. On
    // the in-patient bill the K1 line therefore goes from OLD to K1, its own item code, and the S1
    // line keeps OLD.
    service("K1", "Dr Rao", "D9", "3");
    service("S1", "X-ray", "D1", "1");
    bill("I1", "I");
    bill("G1", "G");
    line("I1", "1", "K1", {{"cons", QStringLiteral("OLD")}});
    line("I1", "2", "S1", {{"cons", QStringLiteral("OLD")}});
    line("I1", "3", "ZZ", {{"cons", QStringLiteral("OLD")}});   // no SERVICE row
    line("G1", "1", "K1", {{"cons", QStringLiteral("OLD")}});
    // Lasts to the end of the test, so both commands run under it. The lines are inserted before
    // it, as in the other tests that use it.
    const SupportMoneyWrites::Suspended programOnly;
    ui().expectMessage(QStringLiteral(" Done"));
    call("mnuupdconsipd_Click");
    EXPECT_EQ(lineValue("I1", "1", "cons"), u"K1");
    EXPECT_EQ(lineValue("I1", "2", "cons"), u"OLD");
    EXPECT_EQ(lineValue("I1", "3", "cons"), u"OLD");
    // The first command handles bills of kind "I" only. The same item on the "G" bill waits for
    // the second command below.
    EXPECT_EQ(lineValue("G1", "1", "cons"), u"OLD");
    ui().expectMessage(QStringLiteral(" Done"));
    call("mnuupdcons_Click");
    EXPECT_EQ(lineValue("G1", "1", "cons"), u"K1");
}

TEST_F(MaintenanceTest, BillTotalsAreRecomputedAndAFailureHalfWayKeepsEveryRegistration)
{
    // Two discharged bills with stored totals of 0 and lines that carry amounts, so a recomputed
    // total would differ from 0 and be seen.
    for (const char* patno : {"I1", "I2"}) {
        bill(patno, "I", "Y", {{"totalamt", 0}, {"amt", 0}});
        line(patno, "1", "S1", {{"amt", 100}, {"consp", 10}});
        line(patno, "2", "S1", {{"amt", 50}});
    }
    bill("I3", "I", "N", {{"totalamt", 0}});
    line("I3", "1", "S1", {{"amt", 70}});

    // Makes the write to I2 fail while I1 stays writable. If each bill were saved by itself, I1
    // could keep a new total after the error; both must still read 0.
    refuseRowsWhere(QStringLiteral("bills"), QStringLiteral("patno"), QStringLiteral("I2"));
    const SupportMoneyWrites::Suspended programOnly;
    EXPECT_THROW(call("manhkjdh2_Click"), Error);
    for (const char* patno : {"I1", "I2"})
        EXPECT_EQ(toNumber(value("bills", "patno", patno, "totalamt")), 0) << patno;

    call("manhkjdh1_Click");   // the admitted one only
    // I3 has a single line of 70, so its total becomes 70. The refusal on I2 is still in place but
    // doesn't matter, as this command leaves discharged bills alone.
    EXPECT_EQ(toNumber(value("bills", "patno", "I3", "totalamt")), 70);
    EXPECT_EQ(toNumber(value("bills", "patno", "I1", "totalamt")), 0);
    EXPECT_FALSE(ui().waitTexts().isEmpty());
}

TEST_F(MaintenanceTest, BillRegisterAddsNewNumbersRewritesKnownOnesAndSkipsBlankOnes)
{
    // Four cases: B1 is new to the register, B2 is already there, I3 has only a space as its
    // number, and I4 has a number but isn't discharged.
    bill("I1", "I", "Y", {{"billno", QStringLiteral("B1")}, {"amt", 100}, {"billdate", QDate(2024, 3, 1)}});
    bill("I2", "I", "Y", {{"billno", QStringLiteral("B2")}, {"amt", 200}, {"billdate", QDate(2024, 3, 2)}});
    bill("I3", "I", "Y", {{"billno", QStringLiteral(" ")}, {"amt", 300}});
    bill("I4", "I", "N", {{"billno", QStringLiteral("B4")}, {"amt", 400}});
    // Each value besides the number differs from what bill I2 would give, so the checks can tell a
    // rewritten row from an untouched one.
    insert("BillRegister", {{"billno", QStringLiteral("B2")},
                            {"cancel", QStringLiteral("Y")},
                            {"amt", 1},
                            {"patno", QStringLiteral("OLD")}});
    setLoggedInRole(QStringLiteral("manager"));   // any letter case passes here
    call("mnuupdbillreg_Click");
    // B1 is added and B2 rewritten in place, which makes two rows. A second row for B2, or one for
    // I3 or I4, would raise the count.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BillRegister")), 2);
    EXPECT_EQ(toNumber(value("BillRegister", "billno", "B1", "amt")), 100);
    EXPECT_EQ(value("BillRegister", "billno", "B1", "cancel"), u"N");
    // Rewriting a known number also resets its cancel mark from Y to N.
    EXPECT_EQ(value("BillRegister", "billno", "B2", "cancel"), u"N");
    EXPECT_EQ(value("BillRegister", "billno", "B2", "patno"), u"I2");
    EXPECT_EQ(toNumber(value("BillRegister", "billno", "B2", "amt")), 200);
    EXPECT_EQ(toDateValue(value("BillRegister", "billno", "B2", "billdate")).date(), QDate(2024, 3, 2));
}

TEST_F(MaintenanceTest, CardNumbersBillDatesAndDescriptionsAreSetOnTheirRowsOnly)
{
    bill("O1", "O");
    bill("G1", "G");
    bill("I1", "I", "Y", {{"billdate", QDate(2024, 1, 1)}, {"disdate", QDate(2024, 1, 9)}});
    bill("I2", "I", "N", {{"billdate", QDate(2024, 1, 1)}, {"disdate", QDate(2024, 1, 9)}});
    ui().expectMessage(QStringLiteral("Done"));
    setLoggedInRole(QStringLiteral("USER"));   // no guard
    call("mnucardno_Click");
    // An OPD bill gets its own patient number as card number; the "G" bill beside it stays blank.
    EXPECT_EQ(value("bills", "patno", "O1", "cardno"), u"O1");
    EXPECT_EQ(value("bills", "patno", "G1", "cardno"), u"");

    setLoggedInRole(QStringLiteral("MANAGER"));
    ui().expectMessage(QStringLiteral("Are you sure to change bill date"), MsgResult::No);
    call("mnuupdtbilldate_Click");
    EXPECT_EQ(toDateValue(value("bills", "patno", "I1", "billdate")).date(), QDate(2024, 1, 1));
    ui().expectMessage(QStringLiteral("Are you sure to change bill date"), MsgResult::Yes);
    call("mnuupdtbilldate_Click");
    // With Yes, the discharged bill takes its discharge date, so 1 January becomes 9 January. I2
    // has the same two dates but is still admitted, and keeps its bill date.
    EXPECT_EQ(toDateValue(value("bills", "patno", "I1", "billdate")).date(), QDate(2024, 1, 9));
    EXPECT_EQ(toDateValue(value("bills", "patno", "I2", "billdate")).date(), QDate(2024, 1, 1));

    service("S1", "X-ray", "D1");
    // Four cases for the description: never set, only spaces, own text, and an item with no
    // service row. The first two take the name "X-ray", the third is kept, and the last has no
    // name to take and stays blank.
    line("I1", "1", "S1");
    line("I1", "2", "S1", {{"descr", QStringLiteral("  ")}});
    line("I1", "3", "S1", {{"descr", QStringLiteral("Own text")}});
    line("I1", "4", "ZZ");
    const SupportMoneyWrites::Suspended programOnly;
    call("mnuupdtservname_Click");
    EXPECT_EQ(lineValue("I1", "1", "descr"), u"X-ray");
    EXPECT_EQ(lineValue("I1", "2", "descr"), u"X-ray");
    EXPECT_EQ(lineValue("I1", "3", "descr"), u"Own text");
    EXPECT_EQ(lineValue("I1", "4", "descr"), u"");
}

TEST_F(MaintenanceTest, ServicesTakeNameAndRateFromTheirMastersAllOrNothing)
{
    service("R1", "old room", "D1");
    service("G1", "old service", "D1");
    service("G2", "old too", "D1");
    service("P1", "package", "D1");
    service("X1", "no master", "D1");
    insert("roommast", {{"code", QStringLiteral("R1")},
                        {"name", QStringLiteral("Room one")},
                        {"rate", 500},
                        {"rtype", QStringLiteral("GEN")}});
    insert("gsmast", {{"code", QStringLiteral("G1")}, {"name", QStringLiteral("Doctor's visit")}});   // no rate
    insert("gsmast", {{"code", QStringLiteral("G2")}, {"name", QStringLiteral("Dressing")}, {"rate", 40}});
    insert("gsmast", {{"code", QStringLiteral("G9")}, {"name", QStringLiteral("Not in service")}, {"rate", 1}});
    // G2 is in two masters. Medicines come after general services, so on a full run this name
    // would be the last one written.
    insert("medimast", {{"code", QStringLiteral("G2")}, {"name", QStringLiteral("Dressing kit")}, {"rate", 45}});
    insert("packmast", {{"code", QStringLiteral("P1")}, {"name", QStringLiteral("New package")}, {"rate", 9}});

    // The name to be written is "Dressing", so the test relies on the refusal ignoring letter
    // case. It compares the whole name: "Dressing kit" from the medicines is let through later.
    refuseRowsWhere(QStringLiteral("service"), QStringLiteral("name"), QStringLiteral("DRESSING"));
    EXPECT_THROW(call("mnusyncser_Click"), Error);
    EXPECT_EQ(value("service", "code", "R1", "name"), u"old room") << "the rooms before it are kept too";

    // Removes the one master row that meets the refusal, so the second run can finish with the
    // trigger still in place.
    executeQuery(SqlFragment(QStringLiteral("delete from gsmast where code = 'G2'")));
    // The list of wait texts also holds those of the failed run, so only the ones added after this
    // point are compared.
    const qsizetype shownBefore = ui().waitTexts().size();
    call("mnusyncser_Click");
    // The wait window names each master as its turn comes.
    EXPECT_EQ(ui().waitTexts().mid(shownBefore),
              (QStringList{QStringLiteral("updating "), QStringLiteral("updating Rooms"),
                           QStringLiteral("updating General Services"), QStringLiteral("updating Medicines"),
                           QStringLiteral("updating Consultants")}));
    EXPECT_EQ(value("service", "code", "R1", "name"), u"Room one");
    EXPECT_EQ(toNumber(value("service", "code", "R1", "rate")), 500);
    // The apostrophe of the master's name is stored as a backquote.
    EXPECT_EQ(value("service", "code", "G1", "name"), u"Doctor`s visit");
    // A master without a rate writes 0 over the old 10; it doesn't leave the rate as it was.
    EXPECT_EQ(toNumber(value("service", "code", "G1", "rate")), 0);
    EXPECT_EQ(value("service", "code", "G2", "name"), u"Dressing kit");
    // The package master isn't among those read, so P1 keeps its name although packmast has a new
    // one.
    EXPECT_EQ(value("service", "code", "P1", "name"), u"package");
    EXPECT_EQ(value("service", "code", "X1", "name"), u"no master");
    // The command only updates services that exist; a master code without a service row adds none.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("service"), SqlFragment(QStringLiteral("code = 'G9'"))), 0);
}

TEST_F(MaintenanceTest, RoomStatusMarksExactlyTheNewestRoomsOfAdmittedPatients)
{
    // All four rooms start as "O", so each one that has to become "V" shows a real change.
    for (const char* room : {"R1", "R2", "R3", "R4"})
        insert(
            "roommast",
            {{"code", QString::fromLatin1(room)}, {"rtype", QStringLiteral("GEN")}, {"status", QStringLiteral("O")}});
    bill("I1", "I", "N");
    // I1 moved from R1 on 1 January to R2 on 3 January, so only R2 counts as occupied. R3 belongs
    // to a discharged patient and R4 to nobody, so both become free.
    line("I1", "1", "R1", {{"power", QStringLiteral("R1")}, {"fromdate", QDateTime(QDate(2024, 1, 1), QTime(9, 0))}});
    line("I1", "2", "R2", {{"power", QStringLiteral("R2")}, {"fromdate", QDateTime(QDate(2024, 1, 3), QTime(9, 0))}});
    bill("I2", "I", "Y");
    line("I2", "1", "R3", {{"power", QStringLiteral("R3")}, {"fromdate", QDateTime(QDate(2024, 1, 3), QTime(9, 0))}});
    bill("I3", "I", "N");   // admitted, no room line

    ui().expectMessage(QStringLiteral("Update Status of All Rooms"), MsgResult::No);
    call("mnuupdtroomstat_Click");
    EXPECT_EQ(value("roommast", "code", "R1", "status"), u"O");

    ui().expectMessage(QStringLiteral("Update Status of All Rooms"), MsgResult::Yes);
    call("mnuupdtroomstat_Click");
    const std::pair<const char*, const char*> expected[] = {{"R1", "V"}, {"R2", "O"}, {"R3", "V"}, {"R4", "V"}};
    for (const auto& [room, status] : expected)
        EXPECT_EQ(value("roommast", "code", room, "status"), QString::fromLatin1(status)) << room;

    refuseRowsWhere(QStringLiteral("roommast"), QStringLiteral("code"), QStringLiteral("R2"));
    ui().expectMessage(QStringLiteral("Update Status of All Rooms"), MsgResult::Yes);
    EXPECT_THROW(call("mnuupdtroomstat_Click"), Error);
    // R2 holds "O" from the run before. A failed run that had already freed it and kept that
    // change would show up here.
    EXPECT_EQ(value("roommast", "code", "R2", "status"), u"O");
}

TEST_F(MaintenanceTest, RevisitDatesFollowTheChallengeAndTheLatestReRegistrationCharge)
{
    insert("opdtype", {{"code", QStringLiteral("1")}, {"REFCODE", QStringLiteral("RR")}});
    insert("opdtype", {{"code", QStringLiteral("2")}, {"REFCODE", QStringLiteral(" ")}});
    bill("O1", "O", "N", {{"cardexp", QDate(2020, 1, 1)}});
    bill("O2", "O", "N", {{"cardexp", QDate(2020, 1, 1)}});
    // The later charge has the lower line number, so taking the last line instead of the latest
    // date would give a wrong expiry.
    line("O1", "1", "RR", {{"bdate", QDateTime(QDate(2024, 3, 1), QTime(10, 0))}});
    line("O1", "2", "RR", {{"bdate", QDateTime(QDate(2024, 2, 1), QTime(10, 0))}});
    // XX is not the REFCODE of any opdtype row, so this bill must keep its old expiry. The line
    // after it has the right code but no bill to update.
    line("O2", "1", "XX", {{"bdate", QDateTime(QDate(2024, 3, 1), QTime(10, 0))}});
    line("NOBILL", "1", "RR", {{"bdate", QDateTime(QDate(2024, 3, 1), QTime(10, 0))}});

    const QString today = QString::number(ChallengeRule::defaults().dateCode(QDate::currentDate()));
    // The cancelled challenge comes first, while the expiry is still the old one; after a
    // successful run, a refusal that changed the date could go unnoticed.
    for (const bool right : {false, true}) {
        setLoggedInRole(QStringLiteral("ADMIN"));
        // Capturing by reference works because the handler runs inside the call below, while right
        // and today still exist.
        modal().expectForm(QStringLiteral("FRMCHKRUN"), [&](QWidget* form) {
            auto* challenge = static_cast<FRMCHKRUN*>(form);
            if (right) {
                challenge->Text1->setText(today);
                challenge->Command1->click();
            } else {
                challenge->Command2->click();
            }
        });
        call("mnurevisitdate_Click");
        const QDateTime expiry = toDateValue(value("bills", "patno", "O1", "cardexp"));
        // The latest RR charge is of 1 March 2024, and the expected expiry of 31 March lies thirty
        // days after it. When the challenge is cancelled, the date of 2020 stays.
        EXPECT_EQ(expiry.date(), right ? QDate(2024, 3, 31) : QDate(2020, 1, 1)) << right;
    }
    EXPECT_EQ(toDateValue(value("bills", "patno", "O2", "cardexp")).date(), QDate(2020, 1, 1));
}

}  // namespace
}  // namespace vitalora::test
