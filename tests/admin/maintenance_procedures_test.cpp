// The main window's administration procedures that no menu item calls, and the work-table
// clean-up: old-record deletion (its refusals, the date typed into frmDateDelete, the whole last
// day, IPD registrations only, one transaction that a refusing trigger undoes), the spaces taken
// out of codes, the unmapped lab codes report, "tabdef" from the engine's catalogue, and the
// clean-up that offers leftover "xt" tables and never a schema table; the modification
// restrictions form's report of the users and their hidden fields.

#include "admin/data_checks.h"
#include "admin/date_delete_form.h"
#include "admin/old_records.h"
#include "core/admin_challenge.h"
#include "core/admin_challenge_form.h"
#include "core/main_window.h"
#include "core/modify_restrictions_form.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"
#include "data/table_creation.h"
#include "printing/report_column_definitions.h"
#include "support/screenshot.h"
#include "support/test_database.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "viewer_recorder.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

// Procedures are called by name through mainProcedures(), as no button leads to them. The reports
// they open go to a ViewerRecorder, which leaves their properties in shown_, and the dialogs are
// answered by handlers queued beforehand. A deletion test therefore reads in one order:
// registrations, permission, challenge, date, question, call, state.
class MaintenanceProceduresTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerMainWindowForms();
        registerAdminForms();
        // Takes the place of the usual form opener, so a report ends up as an entry in shown_ for
        // the test to read.
        installFormOpener(std::make_unique<ViewerRecorder>(shown_));
        setLoggedInRole(QStringLiteral("MANAGER"));
    }
    void TearDown() override
    {
        // The pickers installed by the clean-up test capture its local variables by reference.
        // Those are gone when the test body ends, so the picker is removed before anything else is
        // torn down.
        installMultiSelectPicker(nullptr);
        DbTest::TearDown();
    }
    static void run(const QString& sql, const QVariantList& values = {}) { executeQuery(SqlFragment(sql, values)); }
    // Setting SYOPDELRECT as the settings cache holds it.
    static void allowDeletion(const QString& value)
    {
        // Changes the cached entry in place or adds one under the same key. The deletions allow
        // "Y" and refuse "N", which tests switch between calls.
        if (syprop* existing = app().tuningCache.find(QStringLiteral("SYOPDELRECT")))
            existing->varval = value;
        else
            app().tuningCache.add(syprop{QStringLiteral("SYOPDELRECT"), QStringLiteral("SYOPDELRECT"), value},
                                  QStringLiteral("SYOPDELRECT"));
    }
    static void call(const char* procedure) { mainProcedures().call(QString::fromLatin1(procedure), {}); }
    // All test dates fall in 2024. The default hour of 10:00 puts a registration well inside its
    // day, while the edge cases pass 23:59 or 0:00 themselves.
    static QDateTime at(int month, int day, int hour = 10, int minute = 0)
    {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute));
    }
    static int count(const char* table, const char* patno)
    {
        return int(countRows(QStringLiteral("*"), QString::fromLatin1(table),
                             SqlFragment(QStringLiteral("patno = ?"), {QString::fromLatin1(patno)})));
    }
    // A registration with one line, one payment and one billsOPD row.
    static void registration(const char* patno, const char* typ, const char* discharge, const QDateTime& admission,
                             const QDateTime& bdate)
    {
        const QString p = QString::fromLatin1(patno);
        run(QStringLiteral("INSERT INTO BILLS (Patno, typ, discharge, admission, bdate) VALUES (?, ?, ?, ?, ?)"),
            {p, QString::fromLatin1(typ), QString::fromLatin1(discharge), admission, bdate});
        run(QStringLiteral("INSERT INTO BILLTR (Patno, sno, icode, qty) VALUES (?, '1', 'XRAY', 1)"), {p});
        // The receipt number is "R" followed by the registration number, I1 giving RI1, so
        // registrations made side by side do not share one.
        run(QStringLiteral("INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, pcode, amt) VALUES (?, ?, 1, 'C', 'P1', 50)"),
            {QStringLiteral("R") + p, p});
        run(QStringLiteral("INSERT INTO billsOPD (patno, typ) VALUES (?, ?)"), {p, QString::fromLatin1(typ)});
    }
    // Whole: the registration, its line, payment and billsOPD row; gone: none of them.
    static QString state(const char* patno)
    {
        const QList<int> counts{count("bills", patno), count("billtr", patno), count("payment", patno),
                                count("billsOPD", patno)};
        if (counts == QList<int>{1, 1, 1, 1})
            return QStringLiteral("whole");
        // Counts as gone with or without a billsOPD row left over. A test that needs that row
        // removed as well has to count it itself, as the one for discharged IPD registrations does
        // for I1.
        if (counts == QList<int>{0, 0, 0, 1} || counts == QList<int>{0, 0, 0, 0})
            return QStringLiteral("gone");
        // Any other mix, such as a bill without its payment, means that a deletion stopped between
        // tables; it matches neither word the tests expect.
        return QStringLiteral("partly");
    }
    // The challenge answered with today's code, or refused with a wrong one and left.
    void challenge(bool right)
    {
        modal().expectForm(QStringLiteral("FRMCHKRUN"), [right](QWidget* form) {
            auto* c = static_cast<FRMCHKRUN*>(form);
            if (right) {
                QTest::keyClicks(c->Text1,
                                 QString::number(ChallengeRule::defaults().dateCode(QDate::currentDate())));
                c->Command1->click();
            } else {
                QTest::keyClicks(c->Text1, QStringLiteral("1"));
                c->Command1->click();
                c->Command2->click();
            }
        });
        if (!right)
            ui().expectMessage(challengeRefusal(false));
    }
    // frmDateDelete with the day typed into its date box and OK pressed with Enter.
    void typeDate(const QString& expectedCaption, const QString& typed, QString* prompt = nullptr)
    {
        modal().expectForm(QStringLiteral("frmDateDelete"), [=](QWidget* form) {
            auto* d = static_cast<frmDateDelete*>(form);
            EXPECT_EQ(d->windowTitle(), expectedCaption);
            if (prompt)
                *prompt = d->Label1->text();
            // Typing starts at the day section, so "05/01/2024" is entered as 5 January whatever
            // section the box would have had selected.
            d->kvdate1->setFocus();
            d->kvdate1->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(d->kvdate1, typed);
            // Enter goes to the widget that has the focus, so the focus moves from the date box to
            // OK first.
            d->Command1->setFocus();
            QTest::keyClick(d->Command1, Qt::Key_Return);
        });
    }

    // One entry for each report opened, holding its properties by name: "repohd" the heading, "rs"
    // the rows, "COLL" the columns. Tests check its size before they index it.
    QList<QVariantMap> shown_;
};

// Walks through the guards in the order in which they apply: role, SYOPDELRECT, challenge, date,
// final question. Each call stops one guard later than the one before, and a dialog that opened
// beyond that point would not have been scripted.
TEST_F(MaintenanceProceduresTest, OldRecordDeletionIsRefusedBeforeAnythingIsAsked)
{
    registration("I1", "I", "Y", at(1, 5), at(1, 5));
    allowDeletion(QStringLiteral("Y"));
    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
    call("deleteOldDischargedPatients");

    // ADMIN passes the role check, so the refusal that follows can come from the setting alone.
    setLoggedInRole(QStringLiteral("ADMIN"));
    allowDeletion(QStringLiteral("N"));
    ui().expectMessage(QStringLiteral("Sorry no deletion is allowed"));
    call("deleteOldOpdRecords");   // no challenge follows

    allowDeletion(QStringLiteral("Y"));
    challenge(false);   // no date dialog follows
    call("deleteOldDischargedPatients");

    // The date dialog left with Cancel, then the question answered No.
    challenge(true);
    modal().expectForm(QStringLiteral("frmDateDelete"),
                       [](QWidget* form) { static_cast<frmDateDelete*>(form)->Command2->click(); });
    call("deleteOldDischargedPatients");
    challenge(true);
    typeDate(QStringLiteral("Delete all discharged patients "), QStringLiteral("31/03/2024"));
    // The day typed, 31/03/2024, comes back as 31/Mar/2024 23:59: the question names the end of
    // the day, as the whole day is included.
    ui().expectMessage(QStringLiteral("Are you sure you want to delete all discharge patients before 31/Mar/2024 23:59"),
                       MsgResult::No);
    call("deleteOldDischargedPatients");
    // Checked once after all five calls. I1 is discharged and lies before the date typed, so it
    // would have gone if one of the guards had let a call through.
    EXPECT_EQ(state("I1"), u"whole");
}

// The menu procedure and the routine under it ask one act: an ADMIN deletes through both (the
// manager roles, SYOPDELRECT Y); a USER calling the routine directly deletes nothing, and neither
// does anyone while SYOPDELRECT is N.
TEST_F(MaintenanceProceduresTest, AnAdminDeletesOldRecordsByTheMenuAndDirectlyAndAUserByNeither)
{
    registration("I1", "I", "Y", at(1, 5), at(1, 5));
    registration("I2", "I", "Y", at(1, 6), at(1, 6));
    allowDeletion(QStringLiteral("Y"));
    setLoggedInRole(QStringLiteral("ADMIN"));
    challenge(true);
    // With 5 January typed the limit is 23:59 of that day: I1, admitted on the 5th at 10:00, goes,
    // and I2, admitted on the 6th, stays for the direct calls below.
    typeDate(QStringLiteral("Delete all discharged patients "), QStringLiteral("05/01/2024"));
    ui().expectMessage(QStringLiteral("Are you sure you want to delete all discharge patients before 05/Jan/2024 23:59"),
                       MsgResult::Yes);
    ui().expectMessage(QStringLiteral("1 registrations removed"));
    call("deleteOldDischargedPatients");
    EXPECT_EQ(state("I1"), u"gone");
    EXPECT_EQ(state("I2"), u"whole");

    setLoggedInRole(QStringLiteral("USER"));
    // Calls the routine without the menu procedure, so no challenge or date dialog is scripted. A
    // refusal arrives as an Error, whose text is returned; an empty string means that the deletion
    // went through.
    const auto refusal = [] {
        try {
            deleteOldRecords(OldRecords::DischargedIpd, QDate(2024, 1, 31));
        } catch (const Error& e) {
            return e.description();
        }
        return QString();
    };
    EXPECT_EQ(refusal(), u"You need Manager password to access this option");
    EXPECT_EQ(state("I2"), u"whole");
    setLoggedInRole(QStringLiteral("ADMIN"));
    allowDeletion(QStringLiteral("N"));
    EXPECT_EQ(refusal(), u"Sorry no deletion is allowed");
    EXPECT_EQ(state("I2"), u"whole");
    // The same call that was refused twice now succeeds, which shows that I2 was kept by the role
    // and the setting and not by its date.
    allowDeletion(QStringLiteral("Y"));
    EXPECT_EQ(refusal(), QString());
    EXPECT_EQ(state("I2"), u"gone");
}

TEST_F(MaintenanceProceduresTest, DischargedIpdRegistrationsGoUpToTheEndOfTheDayWithEverythingTheyHold)
{
    allowDeletion(QStringLiteral("Y"));
    // Its bill date, 2 April, is after the limit, yet it must go: for IPD registrations the
    // admission decides. I2, one minute later, is the first that stays.
    registration("I1", "I", "Y", at(3, 31, 23, 59), at(4, 2));   // the last minute of the day
    registration("I2", "I", "Y", at(4, 1, 0, 0), at(4, 2));      // the next day
    registration("I3", "I", "N", at(3, 1), at(3, 1));            // not discharged
    // The discharge mark alone must not bring a visit into the IPD run, which takes type I. X1
    // goes in the OPD run instead.
    registration("X1", "O", "Y", at(3, 1), at(3, 1));            // an OPD visit marked discharged
    // O1 and O2 have the same admission and differ by one minute in bdate, 31 March 23:59 against
    // 1 April 0:00. O1 goes and O2 stays, so the OPD run decides by bdate.
    registration("O1", "O", "N", at(1, 1), at(3, 31, 23, 59));
    registration("G1", "G", "N", at(1, 1), at(3, 15));
    registration("O2", "O", "N", at(1, 1), at(4, 1, 0, 0));

    QString prompt;
    // Created after the registrations have been inserted and in force to the end of the test, so
    // both deletions run wholly under it.
    const SupportMoneyWrites::Suspended programOnly;   // the deletion opens the money door itself
    challenge(true);
    typeDate(QStringLiteral("Delete all discharged patients "), QStringLiteral("31/03/2024"), &prompt);
    ui().expectMessage(QStringLiteral("Are you sure you want to delete all discharge patients before 31/Mar/2024 23:59"),
                       MsgResult::Yes);
    ui().expectMessage(QStringLiteral("1 registrations removed"));
    call("deleteOldDischargedPatients");
    EXPECT_EQ(prompt, u"Delete All discharged patient where admissions before ");
    const char* kept[] = {"I2", "I3", "X1", "O1", "G1", "O2"};
    EXPECT_EQ(state("I1"), u"gone");
    // state() accepts a billsOPD row left behind, so its removal is checked here on its own.
    EXPECT_EQ(count("billsOPD", "I1"), 0);
    for (const char* patno : kept)
        EXPECT_EQ(state(patno), u"whole") << patno;

    challenge(true);
    typeDate(QStringLiteral("Delete OPD patients "), QStringLiteral("31/03/2024"));
    ui().expectMessage(QStringLiteral("Are you sure you want to delete all OPD records before 31/Mar/2024 23:59"),
                       MsgResult::Yes);
    // The three are O1, G1 and X1: type G is taken along with type O, and a discharge mark does
    // not keep a visit back.
    ui().expectMessage(QStringLiteral("3 registrations removed"));
    call("deleteOldOpdRecords");
    for (const char* patno : {"O1", "G1", "X1"})
        EXPECT_EQ(state(patno), u"gone") << patno;
    for (const char* patno : {"I2", "I3", "O2"})
        EXPECT_EQ(state(patno), u"whole") << patno;
}

// A registration of before the cut-off with a receipt taken after it stays whole, and the clerk is
// told how many were kept: the later day's collection, closed or not, stays as it was.
TEST_F(MaintenanceProceduresTest, AnOldRegistrationWithMoneyAfterTheCutOffIsKeptAndCounted)
{
    allowDeletion(QStringLiteral("Y"));
    registration("O1", "G", "N", at(3, 1), at(3, 1));
    registration("O2", "G", "N", at(3, 1), at(3, 1));
    registration("O3", "G", "N", at(4, 10), at(4, 10));
    // Moves O2's payment to 10 April while its bill stays on 1 March. That makes O2 old by its
    // bill and recent by its money, the case under test; O3 is recent in both.
    run(QStringLiteral("update PAYMENT set bdate = ?, amt = 700 where patno = 'O2'"), {at(4, 10)});
    run(QStringLiteral("update PAYMENT set bdate = ?, amt = 300 where patno = 'O3'"), {at(4, 10)});
    run(QStringLiteral("insert into DayCloseTab (cdate) values (?)"), {at(4, 10, 23, 59)});
    // Sums the payments from 10 April on: 700 of O2 and 300 of O3 make 1000. Taken before and
    // after the deletion, the sum has to be the same.
    const auto collected = [] {
        return toNumber(openRecordset(SqlFragment(QStringLiteral("select sum(amt) from PAYMENT where bdate >= ?"),
                                                  {at(4, 10, 0, 0)}))
                            .value(0));
    };
    const double before = collected();
    const SupportMoneyWrites::Suspended programOnly;
    challenge(true);
    typeDate(QStringLiteral("Delete OPD patients "), QStringLiteral("31/03/2024"));
    ui().expectMessage(QStringLiteral("Are you sure you want to delete all OPD records before 31/Mar/2024 23:59"),
                       MsgResult::Yes);
    // O1 is the one removed and O2 the one kept. O3 is in neither number, as its bill date puts it
    // outside the deletion from the start.
    ui().expectMessage(QStringLiteral("1 registrations removed, 1 kept because they hold money after 31/Mar/2024"));
    call("deleteOldOpdRecords");
    EXPECT_EQ(state("O1"), u"gone");
    EXPECT_EQ(state("O2"), u"whole");
    EXPECT_EQ(state("O3"), u"whole");
    EXPECT_EQ(collected(), before);
}

TEST_F(MaintenanceProceduresTest, ADeletionRefusedHalfWayLeavesEveryRegistrationWhole)
{
    registration("I1", "I", "Y", at(1, 5), at(1, 5));
    registration("I2", "I", "Y", at(1, 6), at(1, 6));
    // The registration rows go last: refusing one undoes the lines and payments gone before.
    Connection& c = dbConnection();
    // PostgreSQL needs a function for its trigger, where SQLite takes the body inline. RETURN OLD
    // lets the deletion of other rows go on; a null returned there would skip them without an
    // error.
    if (testingOnPostgres()) {
        c.executeUtility(QStringLiteral("CREATE FUNCTION refuse_old_bill() RETURNS trigger AS $$ BEGIN "
                                        "IF upper(OLD.patno) = 'I2' THEN RAISE EXCEPTION 'row refused'; END IF; "
                                        "RETURN OLD; END $$ LANGUAGE plpgsql"));
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_old_bill BEFORE DELETE ON bills "
                                        "FOR EACH ROW EXECUTE FUNCTION refuse_old_bill()"));
    } else {
        // In SQLite, ABORT takes back the failing statement alone and leaves the transaction open.
        // The lines and payments deleted by earlier statements come back only if the deletion
        // rolls back as a whole.
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_old_bill BEFORE DELETE ON bills "
                                        "WHEN upper(old.patno) = 'I2' BEGIN SELECT RAISE(ABORT, 'row refused'); END"));
    }
    allowDeletion(QStringLiteral("Y"));
    ui().expectMessage(QStringLiteral("row refused"));
    // Calls the routine directly as the MANAGER of SetUp. The failure is both shown as a message
    // and passed on to the caller, so both are expected.
    EXPECT_NE(errorNumberOf([] { deleteOldRecords(OldRecords::DischargedIpd, QDate(2024, 3, 31)); }), 0);
    EXPECT_EQ(state("I1"), u"whole");
    EXPECT_EQ(state("I2"), u"whole");
}

TEST_F(MaintenanceProceduresTest, SpacesGoFromCodesUnlessTheCodeWithoutThemIsTaken)
{
    // "R AD" can become RAD, as that code is free. "L AB" would become LAB, which exists, so it
    // has to keep its space or two departments would share a code.
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES ('R AD', 'Radiology', 'Y', '1'), "
                       "('L AB', 'Lab', 'Y', '1'), ('LAB', 'Lab too', 'Y', '1')"));
    run(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES ('X RAY', 'X-ray', 'R AD', '1'), "
                       "('E C G', 'ECG', 'L AB', '1'), ('ECG', 'ECG too', 'LAB', '1')"));
    run(QStringLiteral("INSERT INTO GSMAST (code, name, grp) VALUES ('X RAY', 'X-ray', 'R AD')"));
    call("removeSpacesInDeptCodes");
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("RAD"), QStringLiteral("DMAST"), QStringLiteral("name")),
              u"Radiology");
    // The service is still found under "X RAY", because this first run changes department codes
    // alone, but its group has followed the department to RAD.
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("X RAY"), QStringLiteral("SERVICE"), QStringLiteral("grp")),
              u"RAD");
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("L AB"), QStringLiteral("DMAST"), QStringLiteral("name")),
              u"Lab") << "LAB exists already: L AB stays";
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral("Checking R AD")));

    // The second run changes the service codes: "X RAY" becomes XRAY in GSMAST and no longer
    // exists in SERVICE, while "E C G" stays because ECG is taken.
    call("removeSpacesInServiceCodes");
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("XRAY"), QStringLiteral("GSMAST"), QStringLiteral("name")),
              u"X-ray");
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SERVICE"), SqlFragment(QStringLiteral("code = 'X RAY'"))), 0);
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("E C G"), QStringLiteral("SERVICE"), QStringLiteral("name")),
              u"ECG");
}

TEST_F(MaintenanceProceduresTest, UnmappedLabCodesShowOnlyCodesWithAnItem)
{
    run(QStringLiteral("INSERT INTO SERVICE (code, name, grp) VALUES ('CBC', 'Blood count', 'LAB')"));
    // CBC has an item in SERVICE and GONE has none, so the report must hold one row out of the two
    // codes.
    run(QStringLiteral("INSERT INTO unmappedcodes (code) VALUES ('CBC'), ('GONE')"));
    call("showUnmappedLabCodes");
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_EQ(shown_[0].value(QStringLiteral("repohd")).toString(), u"Unmapped Zq Codes To That of Lab");
    // The recorder hands over shared pointers inside a QVariant. value() gives a null pointer if
    // the property is absent or of another type, so both are checked before use.
    auto rows = shown_[0].value(QStringLiteral("rs")).value<std::shared_ptr<Recordset>>();
    auto columns = shown_[0].value(QStringLiteral("COLL")).value<std::shared_ptr<reportColumnList>>();
    ASSERT_TRUE(rows && columns);
    ASSERT_EQ(rows->recordCount(), 1);
    rows->moveFirst();
    EXPECT_EQ(nullToText(rows->value(QStringLiteral("name"))), u"Blood count");
    EXPECT_EQ(columns->item(QStringLiteral("0"))->Length, 12);
    EXPECT_EQ(columns->item(QStringLiteral("1"))->CAPTION, u"Name");
}

TEST_F(MaintenanceProceduresTest, TheRestrictionsFormsReportListsTheUsersOfItsKindAndClosesTheForm)
{
    run(QStringLiteral("INSERT INTO MODIRCT (Username, ToHide, DaysBack, Typ) VALUES "
                       "('NURSE', 'Date,Amount', 3, 'I'), ('CLERK', 'Amount', 1, 'O'), ('ANNA', 'Date', 2, 'I')"));
    const struct Case {
        const char* frmtype;
        // The expected users in sorted order. The last case leaves frmtype empty and expects the
        // same list as OPD.
        QStringList users;
    } cases[] = {{"IPD", {"ANNA", "NURSE"}}, {"OPD", {"CLERK"}}, {"", {"CLERK"}}};
    for (const Case& c : cases) {
        // Emptied for each case, so that one recorded report means this press opened one and index
        // 0 is the report of the current case.
        shown_.clear();
        frmmodify form;
        // Set before show(), so that the form knows its kind when it appears.
        form.frmtype = QString::fromLatin1(c.frmtype);
        form.show();
        if (c.frmtype == QLatin1String("IPD"))
            saveScreenshot(form, QStringLiteral("modify_restrictions"));
        QTest::mouseClick(form.Command4, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible()) << c.frmtype;
        ASSERT_EQ(shown_.size(), 1) << c.frmtype;
        EXPECT_EQ(shown_[0].value(QStringLiteral("repohd")).toString(), u" User wise Hidden controls while modification");
        auto rows = shown_[0].value(QStringLiteral("rs")).value<std::shared_ptr<Recordset>>();
        auto columns = shown_[0].value(QStringLiteral("COLL")).value<std::shared_ptr<reportColumnList>>();
        ASSERT_TRUE(rows && columns);
        QStringList users;
        for (rows->moveFirst(); !rows->eof(); rows->moveNext())
            users.append(nullToText(rows->value(QStringLiteral("username"))).trimmed());
        users.sort();
        EXPECT_EQ(users, c.users) << c.frmtype;
        ASSERT_EQ(columns->count(), 2);
        EXPECT_EQ(columns->item(QStringLiteral("0"))->CAPTION, u"User");
        EXPECT_EQ(columns->item(QStringLiteral("1"))->CAPTION, u"Hidden Contols");
        EXPECT_EQ(columns->item(QStringLiteral("1"))->Length, 25);
    }
}

TEST_F(MaintenanceProceduresTest, TableDefinitionsComeFromTheEnginesCatalogue)
{
    call("writeTableDefinitions");
    QFile file(home() + QStringLiteral("/tabdef"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file uses CR LF line ends. Splitting on both characters leaves no stray CR that would
    // break the exact comparisons below.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"'''''' FOR bills", "set colltab= new collection", " create table bills ( "}));
    const qsizetype dmast = lines.indexOf(QStringLiteral(" create table DMAST ( "));
    // indexOf gives -1 for a missing line, and the next check would then read the first line of
    // the file as if it were DMAST's first column.
    ASSERT_GT(dmast, 0);
    EXPECT_EQ(lines[dmast + 1], u"[code] varchar(8) NOT null ,");
    EXPECT_TRUE(lines.contains(QStringLiteral("[name] varchar(50) null ,")));
    EXPECT_TRUE(lines.contains(QStringLiteral("changetableAccess (colltab,\"CONSSERV\")")));
    EXPECT_EQ(lines.count(QStringLiteral("'''''' FOR DTYPE")), 2);
}

TEST_F(MaintenanceProceduresTest, CleanUpOffersLeftoverWorkTablesOnlyAndSaysWhatBecameOfEach)
{
    Connection& c = dbConnection();
    // Two names that start with "xt", one of them in capitals, and one that merely contains it.
    // The first two must be offered and myxtable must not.
    for (const char* table : {"xtleft1", "XTUPPER", "myxtable"})
        c.executeUtility(QStringLiteral("CREATE TABLE %1 (a int)").arg(QString::fromLatin1(table)));
    // The name starts with "xt", but the table is part of the schema, which is what has to keep it
    // out of the list.
    schema().add(TableDef::make(QStringLiteral("xtkept"), {QStringLiteral("a,a int null")}));
    ensureTable(QStringLiteral("xtkept"));

    QStringList offered;
    // The picker reads the offered names from rs2 and puts its choices into retcoll, as a user
    // would by marking rows.
    installMultiSelectPicker([&](MultiSelectRequest& request) {
        for (request.rs2->moveFirst(); !request.rs2->eof(); request.rs2->moveNext())
            offered.append(nullToText(request.rs2->value(0)));
        request.retcoll->add(QStringLiteral("xtleft1"), QStringLiteral("xtleft1"));
        request.retcoll->add(QStringLiteral("xtkept"), QStringLiteral("xtkept"));   // not offered: refused
    });
    ui().expectMessage(QStringLiteral(" Done\n"));
    call("dropTempTables");
    // The order and the case of the names depend on the engine, so both are evened out before the
    // comparison.
    offered.sort(Qt::CaseInsensitive);
    EXPECT_EQ(offered.join(u',').toLower(), u"xtleft1,xtupper") << "PostgreSQL keeps the names in lower case";
    EXPECT_FALSE(c.tableExists(QStringLiteral("xtleft1")));
    EXPECT_TRUE(c.tableExists(QStringLiteral("xtkept")));
    const QString said = ui().messages().constLast();
    EXPECT_TRUE(said.contains(QStringLiteral("xtleft1: dropped"))) << said.toStdString();
    // The chosen name is checked again when the tables are dropped: a schema table stays even if a
    // picker returns it, and the closing message says so for each name.
    EXPECT_TRUE(said.contains(QStringLiteral("xtkept: not dropped"))) << said.toStdString();
    EXPECT_EQ(ui().messageIcons().constLast(), MsgIcon::Information);

    installMultiSelectPicker([](MultiSelectRequest&) {});   // left without a choice
    ui().expectMessage(QStringLiteral(" Done"));
    call("dropTempTables");
    // Compared whole this time: with nothing chosen there are no result lines after the word, and
    // XTUPPER, offered again, is still there.
    EXPECT_EQ(ui().messages().constLast(), u" Done");
    EXPECT_TRUE(c.tableExists(QStringLiteral("XTUPPER")));
}

}  // namespace
}  // namespace vitalora::test
