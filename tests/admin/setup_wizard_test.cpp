// The set-up wizard's rules: a new hospital's manager finishes it (the ticked departments with
// their catalogue's services, consultants, rooms, users who log in with the passwords typed,
// panels, the headings carrying the hospital's name at once); an ADMIN or a USER on a database
// with bills is refused before any backup; Finish failing half-way leaves every table as it was
// and says why in the program's words with the backup it took; the pages' checks, a room typed as
// a sample service's code among them; the consultants' and panels' codes numbered past the rooms'.

#include "core/refusing_trigger.h"

#include "admin/setup_wizard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/settings_store.h"

#include <QFile>

namespace vitalora::test {
namespace {

class SetupWizardTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setLoggedInRole(QStringLiteral("MANAGER"));
    }
    static void run(const QString& sql, const QVariantList& values = {}) { executeQuery(SqlFragment(sql, values)); }
    static int count(const char* table, const QString& where = QString(), const QVariantList& values = {})
    {
        return int(countRows(QStringLiteral("*"), QString::fromLatin1(table), SqlFragment(where, values)));
    }
    static WizardEntries newHospital()
    {
        WizardEntries e;
        e.hospitalName = QStringLiteral("St. Mary's Hospital");
        e.address1 = QStringLiteral("12 MG Road");
        e.bedCount = QStringLiteral("120");
        e.consultants = {QStringLiteral("Dr Mehta"), QString(), QStringLiteral("Dr Rao")};
        e.rooms[0] = {QStringLiteral("101"), QStringLiteral("102")};
        e.rooms[3] = {QStringLiteral("D1")};
        e.users[0] = {QStringLiteral("ASHA"), QStringLiteral("Sun-Rise 1"), QStringLiteral("MANAGER")};
        e.users[2] = {QStringLiteral("RAVI"), QStringLiteral("moon"), QStringLiteral("USER")};
        e.panels = {QStringLiteral("STAR HEALTH")};
        return e;
    }
    // What finishWizard raises, with the error log switched on; empty when it raises nothing.
    QString finishSays(const WizardEntries& e)
    {
        logErrors();
        try {
            finishWizard(e);
        } catch (const Error& failure) {
            EXPECT_TRUE(isRefusal(failure)) << "shown as it stands, never with a number";
            return failure.description();
        }
        return {};
    }
    // Every row of the tables Finish touches, so that "as before" means the same rows.
    static QStringList everything()
    {
        QStringList all;
        for (const char* table : {"DMAST", "GSMAST", "SERVICE", "CONSMAST", "ROOMMAST", "RTYPE", "PANEL", "USERROLE",
                                  "BILLS", "COUNTER", "SYSTUN"}) {
            Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from %1").arg(QString::fromLatin1(table))));
            QStringList rows;
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    cells.append(nullToText(rs.value(i)));
                rows.append(cells.join(u'|'));
            }
            rows.sort();
            all.append(QString::fromLatin1(table) + QStringLiteral(": ") + rows.join(u';'));
        }
        return all;
    }
};

TEST_F(SetupWizardTest, ANewHospitalsManagerFinishesTheWizard)
{
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('OLD', 'Old department', 'Y')"));
    ui().expectMessage(QStringLiteral("Backup File name is "));
    const SupportMoneyWrites::Suspended programOnly;   // the stored money goes through the money door
    ASSERT_TRUE(finishWizard(newHospital()));

    EXPECT_EQ(count("DMAST"), 11) << "nine departments, consultants and rooms";
    EXPECT_EQ(count("DMAST", QStringLiteral("code = 'OLD'")), 0);
    for (const WizardDepartment& d : wizardDepartments()) {
        int general = 0, items = 0;
        for (const WizardService& s : wizardServices())
            if (s.department == d.code) {
                general += s.general ? 1 : 0;
                items += s.item ? 1 : 0;
            }
        EXPECT_EQ(count("GSMAST", QStringLiteral("grp = ?"), {d.code}), general) << d.code.toStdString();
        EXPECT_EQ(count("SERVICE", QStringLiteral("grp = ?"), {d.code}), items) << d.code.toStdString();
    }
    EXPECT_EQ(count("GSMAST"), 677);
    EXPECT_EQ(count("SERVICE", QStringLiteral("type = '1'")), 678) << "1569B has its twin; OT1 stands alone";
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("1345 H"), QStringLiteral("SERVICE"),
                          QStringLiteral("rate")),
              u"90");
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("1009H"), QStringLiteral("GSMAST"),
                          QStringLiteral("rate")),
              u"160");
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("DR002"), QStringLiteral("CONSMAST"), QStringLiteral("Name")),
              u"Dr Rao");
    EXPECT_EQ(count("SERVICE", QStringLiteral("grp = 'CONS' and type = '3'")), 2);
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("D1"), QStringLiteral("ROOMMAST"), QStringLiteral("rtype")),
              u"DLX");
    EXPECT_EQ(count("RTYPE"), 4);
    EXPECT_EQ(count("PANEL"), 1);

    EXPECT_EQ(count("USERROLE"), 2) << "no default user with a password nobody chose";
    for (const auto& [user, password] : {std::pair{"ASHA", "Sun-Rise 1"}, std::pair{"RAVI", "moon"}}) {
        const QString stored = lookupField(QStringLiteral("username"), QString::fromLatin1(user),
                                           QStringLiteral("USERROLE"), QStringLiteral("lpass"));
        EXPECT_TRUE(isPasswordHash(stored)) << user;
        EXPECT_TRUE(verifyPassword(QString::fromLatin1(password), stored)) << user;
        EXPECT_FALSE(verifyPassword(QStringLiteral("wrong"), stored)) << user;
    }

    EXPECT_EQ(getTuning(QStringLiteral("syhead1")), u"St. Mary's Hospital");
    EXPECT_EQ(getTuning(QStringLiteral("sybillh1")),
              QStringLiteral("`sb`") + padCentre(QStringLiteral("St. Mary's Hospital"), 70) + QStringLiteral("`eb`"));
    EXPECT_EQ(getTuning(QStringLiteral("syrefundh3")), QStringLiteral("B") + padCentre(QString(), 70));
    EXPECT_EQ(getTuning(QStringLiteral("sycrnoteh5")), u"@#");
    EXPECT_EQ(app().headLines.value(0), u"St. Mary's Hospital") << "the headings at once";
    EXPECT_EQ(count("Data_Backup_Info"), 1) << "a backup first";
    EXPECT_GT(count("COUNTER"), 0) << "the number series are back";
}

// The wizard's new start empties the money tables whole, whatever days are closed: no row of them
// is judged as an import's or a save's would be.
TEST_F(SetupWizardTest, AManagerFinishesTheWizardOnADatabaseWithAClosedDay)
{
    const QDateTime closed(QDate(2026, 3, 1), QTime(10, 0));
    run(QStringLiteral("INSERT INTO BILLS (Patno, typ, bdate, amt) VALUES ('O1', 'G', ?, 640)"), {closed});
    run(QStringLiteral("INSERT INTO BILLTR (Patno, sno, icode, qty, amt, bdate) VALUES ('O1', '1', 'CONS', 1, 640, ?)"),
        {closed});
    run(QStringLiteral("INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, ptype, amt, bdate) "
                       "VALUES ('R1', 'O1', 1, 'C', 'PA', 640, ?)"),
        {closed});
    run(QStringLiteral("INSERT INTO DayCloseTab (cdate) VALUES (?)"), {QDateTime(QDate(2026, 3, 10), QTime(23, 59))});
    run(QStringLiteral("INSERT INTO SYSTUN (code, value) VALUES ('sydayclose', 'Y')"));
    loadTuningCache();
    ui().expectMessage(QStringLiteral("Backup File name is "));
    const SupportMoneyWrites::Suspended programOnly;
    ASSERT_TRUE(finishWizard(newHospital()));
    for (const char* table : {"BILLS", "BILLTR", "PAYMENT"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(count("DayCloseTab"), 1) << "the closes stay";
}

// On a database that holds bills only a manager runs the wizard: an ADMIN, whom the wizard is
// offered to, is refused as a USER is, at the first page and at Finish, before any backup.
TEST_F(SetupWizardTest, AnAdminOrAUserOnADatabaseWithBillsIsRefusedBeforeAnyBackup)
{
    const QString refusal =
        QStringLiteral("The wizard removes all stored data: only a manager can run it on a database that holds bills.");
    for (const char* role : {"USER", "ADMIN"}) {
        SCOPED_TRACE(role);
        setLoggedInRole(QString::fromLatin1(role));
        EXPECT_TRUE(wizardFinishRefusal().isEmpty()) << "a database without bills: anyone";
        run(QStringLiteral("INSERT INTO BILLS (Patno, typ) VALUES ('O1', 'O')"));
        EXPECT_EQ(wizardPageRefusal(newHospital(), 1), refusal);
        const QStringList before = everything();
        EXPECT_EQ(errorNumberOf([] { finishWizard(newHospital()); }), err::InvalidProcedureCall);
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(ui().messages().isEmpty()) << "refused before the backup";
        run(QStringLiteral("DELETE FROM BILLS"));
    }
}

TEST_F(SetupWizardTest, FinishRefusedHalfWayLeavesEveryTableAsItWas)
{
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('OLD', 'Old department', 'Y')"));
    run(QStringLiteral("INSERT INTO SERVICE (code, name, grp) VALUES ('X1', 'Old item', 'OLD')"));
    run(QStringLiteral("INSERT INTO BILLS (Patno, typ) VALUES ('O1', 'O')"));
    run(QStringLiteral("INSERT INTO SYSTUN (code, value) VALUES ('syhead1', 'Old Hospital')"));
    loadTuningCache();
    const QStringList before = everything();
    refuseRowsWhere(QStringLiteral("SERVICE"), QStringLiteral("code"), QStringLiteral("DR002"));
    ui().expectMessage(QStringLiteral("Backup File name is "));
    const QString said = finishSays(newHospital());
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(getTuning(QStringLiteral("syhead1")), u"Old Hospital") << "the settings as the database holds them";
    // The clerk is told the failure's kind and the backup; the engine's words go to the log alone.
    EXPECT_TRUE(said.startsWith(QStringLiteral("Finish did not complete: the database refused a row the wizard "
                                               "writes. Nothing was changed; the backup ")))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral(" was taken.")));
    EXPECT_FALSE(said.contains(QStringLiteral("row refused")));
    EXPECT_TRUE(loggedText().contains("row refused"));
}

// Finish called with entries its pages would refuse (a room typed as a sample service's code):
// the engine refuses the second row of the code, and Finish says so in the program's words,
// naming the backup it took; nothing is changed and the engine's words go to the log alone.
TEST_F(SetupWizardTest, ACodeFinishWritesTwiceIsToldInTheProgramsWordsWithTheBackup)
{
    run(QStringLiteral("INSERT INTO BILLS (Patno, typ) VALUES ('O1', 'O')"));
    WizardEntries e = newHospital();
    e.rooms[1][0] = QStringLiteral("1500");
    ASSERT_FALSE(wizardPageRefusal(e, 4).isEmpty());
    const QStringList before = everything();
    ui().expectMessage(QStringLiteral("Backup File name is "));
    const QString said = finishSays(e);
    EXPECT_EQ(everything(), before);
    Recordset backups = openRecordset(SqlFragment(QStringLiteral("select Backup_Path from Data_Backup_Info")));
    ASSERT_FALSE(backups.eof());
    const QString backup = backups.value(0).toString();
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_EQ(said, QStringLiteral("Finish did not complete: code 1500 is used twice. Nothing was changed; the backup ") +
                        backup + QStringLiteral(" was taken."));
    EXPECT_TRUE(QString::fromUtf8(loggedText()).contains(QStringLiteral("insert into SERVICE"), Qt::CaseInsensitive))
        << "the statement, in the log alone";
}

// The consultants' and panels' codes are the program's own: a room typed as one of them is no
// page's refusal, and Finish numbers the consultants and panels past every room.
TEST_F(SetupWizardTest, ConsultantsAndPanelsAreNumberedPastTheRoomsCodes)
{
    WizardEntries e = newHospital();
    e.rooms[0][2] = QStringLiteral("dr001");
    e.rooms[3][1] = QStringLiteral(" Dr003 ");
    e.rooms[2][0] = QStringLiteral("pnl001");
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(wizardPageRefusal(e, page), QString()) << page;
    ui().expectMessage(QStringLiteral("Backup File name is "));
    const SupportMoneyWrites::Suspended programOnly;
    ASSERT_TRUE(finishWizard(e));
    const auto name = [](const char* table, const char* code) {
        return lookupField(QStringLiteral("code"), QString::fromLatin1(code), QString::fromLatin1(table),
                           QStringLiteral("Name"));
    };
    EXPECT_EQ(name("CONSMAST", "DR002"), u"Dr Mehta");
    EXPECT_EQ(name("CONSMAST", "DR004"), u"Dr Rao") << "DR003 is a room's";
    EXPECT_EQ(name("PANEL", "PNL002"), u"STAR HEALTH");
    EXPECT_EQ(count("CONSMAST"), 2);
    EXPECT_EQ(count("PANEL"), 1);
    for (const char* room : {"DR001", "DR003", "PNL001"})
        EXPECT_EQ(lookupField(QStringLiteral("code"), QString::fromLatin1(room), QStringLiteral("SERVICE"),
                              QStringLiteral("type")),
                  u"4")
            << room;
    EXPECT_EQ(count("SERVICE", QStringLiteral("type = '3'")), 2);
}

TEST_F(SetupWizardTest, EachPageChecksItsEntries)
{
    struct Case {
        int page;
        std::function<void(WizardEntries&)> change;
        const char* refusal;
    };
    const Case cases[] = {
        {1, [](WizardEntries& e) { e.hospitalName = QStringLiteral("  "); }, "Please enter the Hospital Name."},
        {1, [](WizardEntries& e) { e.bedCount = QStringLiteral("many"); }, "Please enter the number of beds in figures."},
        {2, [](WizardEntries& e) { e.departments.fill(false); }, "Please select atleast one Department."},
        {3, [](WizardEntries& e) { e.consultants = {}; }, "Please enter atleast one Consultant."},
        {3, [](WizardEntries& e) { e.consultants[4] = QStringLiteral("dr mehta"); }, "Duplicate entry: dr mehta"},
        {4, [](WizardEntries& e) { e.rooms[1][0] = QStringLiteral("101"); }, "Duplicate entry: 101"},
        {5, [](WizardEntries& e) { e.users[1] = {QStringLiteral("NEW"), QString(), QStringLiteral("USER")}; },
         "Please enter the password of user NEW"},
        {5, [](WizardEntries& e) { e.users[1] = {QStringLiteral("NEW"), QStringLiteral("x"), QString()}; },
         "Please select the role of user NEW"},
        {5, [](WizardEntries& e) { e.users[0].role = QStringLiteral("USER"); },
         "Please enter atleast one user with the role MANAGER."},
        {6, [](WizardEntries& e) { e.panels = {}; }, "Please enter atleast one Panel."},
        // A room typed as a ticked department's sample service's code, compared trimmed and in
        // any case (a room's code is its upper-cased name).
        {4, [](WizardEntries& e) { e.rooms[1][0] = QStringLiteral("1500"); },
         "1500 is already the code of the service SMALL TISSUE BIOPSY (page 2): give this room another code."},
        {4, [](WizardEntries& e) { e.rooms[2][1] = QStringLiteral(" 1009h "); },
         "1009H is already the code of the service LACTATE DEHYDROGENASE(LDH) (page 2): give this room another code."},
        {4, [](WizardEntries& e) {
             e.rooms[1][0] = QStringLiteral("1500");
             e.departments[0] = false;
         },
         ""},
    };
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(wizardPageRefusal(newHospital(), page), QString()) << page;
    for (const Case& c : cases) {
        WizardEntries e = newHospital();
        c.change(e);
        EXPECT_EQ(wizardPageRefusal(e, c.page), QString::fromLatin1(c.refusal)) << c.refusal;
    }
}

}  // namespace
}  // namespace vitalora::test
