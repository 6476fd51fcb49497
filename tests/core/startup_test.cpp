// The start-up sequence on the test's engine: a first start from an empty program folder, later
// starts, the version check, and the start-up error handler; the journal's saves told once after
// the login, when two programs start at once too.

#include "support/child_process.h"
#include "support/database_pool.h"
#include "support/payment_registration.h"
#include "support/test_database.h"

#include "core/connection_file.h"
#include "core/goodbye_form.h"
#include "core/main_window.h"
#include "core/money_acts.h"
#include "core/startup.h"
#include "core/startup_rules.h"
#include "core/welcome_form.h"
#include "data/app_state.h"
#include "data/error_log.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/default_data.h"
#include "data/outcome_journal.h"
#include "data/outcome_journal_format.h"
#include "data/outcome_settlement.h"
#include "data/queries.h"
#include "support/logged_in_role.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace vitalora::test {
namespace {

// Waits (at most a minute) for the file of that name in the program folder.
bool awaitFile(const QString& name)
{
    // The minute guards against a process that never makes its file. The existence test comes
    // first in the loop, so a file that already stands costs no wait at all.
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(programFilePath(name)) && !deadline.hasExpired())
        QThread::msleep(10);
    // The disk is asked once more instead of returning the deadline's state, so a file that
    // appears just as the time runs out still counts as found.
    return QFile::exists(programFilePath(name));
}

// Opening for writing is enough to create the file, and the QFile closes it on leaving. The file
// stays empty, because the two programs signal each other by its existence and not by its content.
void touchFile(const QString& name)
{
    QFile file(programFilePath(name));
    file.open(QIODevice::WriteOnly);
}

// A program that starts beside another: held by the journal's step hook between its question to
// the server and its next step of the journal (the file "held" made) until the file "go" stands;
// then it says how many saves it holds to tell after its login.
VITALORA_CHILD(settleHeldBeforeItsDrop)
{
    // Counts how often the journal is about to take its lock. The hook lets the first time pass
    // and stops at the second.
    int taken = 0;
    setJournalStepHook([&](int, const QString& what) {
        // The text is compared first, so other steps leave the count alone. With the steps other,
        // lock, other, lock, the count is 1 at the second step and 2 at the fourth, where the hook
        // goes on to hold the program.
        if (what != u"take the journal's lock" || ++taken != 2)
            return;
        // Made before the wait starts, since the parent test holds back its own start until this
        // file stands.
        touchFile(QStringLiteral("held"));
        // The result is not looked at: after a minute without "go" the child carries on, so it
        // cannot hang for good if the parent test has failed.
        awaitFile(QStringLiteral("go"));
    });
    // The hook must be in place before this call, because the journal is settled while the
    // connection opens.
    openParentTestDatabase();
    // Qt::endl flushes the line, so it has reached the parent's pipe before the child returns. The
    // parent looks for the text "to tell: 0".
    QTextStream(stdout) << "to tell: " << settledSaves().size() << Qt::endl;
    return 0;
}

// A stand-in for the welcome screen: records, as it goes, whether its admissions grid and button
// were enabled.
struct WelcomeRecord {
    // The starting values are the opposite of what the desk test hopes to find: not shown, yet
    // enabled. A false in the two enabled fields can therefore only have come from a FakeWelcome
    // that was destroyed.
    bool shown = false;
    bool gridEnabled = true;
    bool buttonEnabled = true;
};
// Kept outside the widget because Main destroys its windows before it returns, and the tests read
// the record afterwards. SetUp resets it for each test.
WelcomeRecord g_welcome;

// Carries the object names "welcome", "fg1" and "Command1", so code that looks the parts up by
// name finds them here without the real screen and its patient list. Tests put it in place with
// registerForm.
class FakeWelcome : public QWidget {
public:
    FakeWelcome()
    {
        setObjectName(QStringLiteral("welcome"));
        grid = new QWidget(this);
        grid->setObjectName(QStringLiteral("fg1"));
        button = new QWidget(this);
        button->setObjectName(QStringLiteral("Command1"));
        // Set on construction, so it tells that the form was made, not that it was visible on the
        // screen.
        g_welcome.shown = true;
    }
    // The state is read here, at the last moment the children exist: QWidget's own destructor,
    // which runs after this one, deletes them. isEnabled is also false when a parent widget was
    // disabled.
    ~FakeWelcome() override
    {
        g_welcome.gridEnabled = grid->isEnabled();
        g_welcome.buttonEnabled = button->isEnabled();
    }
    // Both children belong to this widget through Qt's parent link, so nothing deletes them by
    // hand.
    QWidget* grid;
    QWidget* button;
};

// Runs the real Main against the test's database. Main blocks until the program ends, so a test
// queues its answers to forms and messages and its closing timer first, then calls Main, and
// checks what is left behind.
class StartupTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerStartupForms();
        g_welcome = WelcomeRecord{};
        // Copied while app() still describes the test's own database. Tests later close the
        // connection or start the program on another database, and still need these two values to
        // write a connection file or to reopen.
        testConnectString_ = app().connectString;
        testType_ = app().databaseType;
        // Takes the place of the menu-rights step and notes that it was reached. Whether the main
        // window is visible has to be sampled inside the hook, as the window is gone once Main
        // returns.
        startupHooks().applyMenuRights = [this] {
            menuRightsApplied_ = true;
            mainShown_ = mainForm() && mainForm()->isVisible();
        };
    }
    void TearDown() override
    {
        // The hook captured this fixture, so it must be taken out before the fixture is destroyed,
        // or a later start would call into a dead object.
        startupHooks() = StartupHooks{};
        // Holds names only when a test on PostgreSQL put them there; on SQLite the loop does
        // nothing.
        for (const QString& name : createdDatabases_)
            dropPostgresDatabase(name);
        DbTest::TearDown();
    }

    // The connection file for this test's database.
    void writeConnectionFileForTest(const QString& firstPassword = QStringLiteral("Secret1"))
    {
        // Written from the saved values and not from app(), so it names the test's database
        // whatever the program has opened since. An empty first password stands for a file from
        // which the password has already gone.
        ConnectionFile file;
        file.connectionString = testConnectString_;
        file.databaseType = testType_;
        file.firstPassword = firstPassword;
        writeConnectionFile(connectionFileLine(file));
    }

    // Logs in through the login form with the name and password.
    void expectLogin(const QString& user, const QString& password, std::function<void()> after = {})
    {
        // Everything is captured by value because the handler runs later, inside Main, when the
        // arguments of this call no longer exist.
        modal().expectForm(QStringLiteral("LoginFrm"), [=](QWidget* f) {
            f->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(user);
            f->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(password);
            f->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            // Runs once the click has been handled but before Main goes on from the login. Tests
            // use this gap to change the database between an accepted login and the reading of the
            // user's row. An empty function is skipped.
            if (after)
                after();
        });
    }

    // Closes the main window once the program is running.
    static void closeMainWindowWhenRunning()
    {
        // Has to be queued before Main, which does not return while the program runs. The zero
        // timer fires when events are next handled, and does nothing if there is no main window at
        // that moment.
        QTimer::singleShot(0, [] {
            if (MDIForm1* w = mainForm())
                w->close();
        });
    }

    // Runs Main; the code of the program's end, or -1 when Main returned.
    int runMainExpectingEnd()
    {
        closeMainWindowWhenRunning();   // should the program run after all
        try {
            Main();
            // A value no program end in these tests uses: they expect 0 for a cancelled or regular
            // end and 1 for a refused start. A plain return of Main therefore fails either check.
            return -1;
        } catch (const ProgramEnd& end) {
            return end.code;
        }
    }

    // The code also serves as the description. Rows added before Main stand for settings an
    // existing database brings along.
    void setting(const QString& code, const QString& value)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into systun(code, descr, value) values(?, ?, ?)"),
                                 {code, code, value}));
    }

    // Zero settings shows that a start ended before the default settings were seeded.
    int settingsCount() { return static_cast<int>(countRows(QStringLiteral("*"), QStringLiteral("systun"))); }

    void dropPostgresDatabase(const QString& name)
    {
        // A connection of its own, with the login from the environment. PostgreSQL refuses to drop
        // a database while a session is in it, so the drop cannot go through a connection to that
        // same database.
        Connection server;
        ConnectionString cs = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
        server.open(cs.toString(), QStringLiteral("POSTGRES"));
        dropPgDatabase(server, name);
    }

    // PostgreSQL: whether the database holds the citext extension, asked as the test's login.
    bool holdsCitext(const QString& database) const
    {
        // Only the database name is changed; host, port and login stay those of the test. The
        // database must exist, since the connection is opened to it.
        ConnectionString cs = ConnectionString::parse(testConnectString_);
        cs.set(QStringLiteral("Database"), database);
        Connection c;
        c.open(cs.toString(), QStringLiteral("POSTGRES"));
        // No row gives an invalid value, which means the extension is absent. The selected 1
        // carries no meaning beyond being there.
        return c.utilityValue(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'")).isValid();
    }

    // The entry a program that died (its lock let go) left for the message of that number.
    static JournalEntry deadProgramsMessage(const QString& number, const QString& xid)
    {
        // Reads the database's identity from the open connection, so it must be called before the
        // test closes dbConnection(). Only the number and the transaction id differ between
        // entries made here.
        JournalEntry e;
        e.program = QStringLiteral("gone-1");
        e.outcome = journal_outcome::Kept;
        e.database = dbConnection().journalDatabase();
        e.databaseName = dbConnection().databaseName();
        e.server = dbConnection().serverName();
        e.xid = xid;
        // Table, column and number are enough to look the row up on the server. The registration
        // and amount parts stay empty, as a message has no amount and the callers check the text
        // without a registration.
        e.document = {.table = QStringLiteral("zqmsg"),
                      .column = QStringLiteral("code"),
                      .number = number,
                      .what = QStringLiteral("message"),
                      .registration = {},
                      .registrationColumn = {},
                      .amount = {},
                      .amountColumn = {},
                      .printedFrom = QStringLiteral("the messages window")};
        return e;
    }

    bool recentQueryContains(const QString& part) const
    {
        // Letter case is ignored because the queries' spelling of keywords and table names varies.
        for (const QString& q : recentQueryTexts())
            if (q.contains(part, Qt::CaseInsensitive))
                return true;
        return false;
    }

    QString testConnectString_;
    QString testType_;
    QStringList createdDatabases_;
    // Stays true once set, so a test that starts the program twice must clear it between the
    // starts.
    bool menuRightsApplied_ = false;
    bool mainShown_ = false;
};

// Fills the connection form for a server database named by the connection string.
void chooseServer(QWidget* form, const QString& connectString, const QString& database)
{
    // The database is passed separately, because tests point the form at one that differs from the
    // connection string's or does not exist yet. The remaining boxes are filled from the string's
    // own parts.
    const ConnectionString cs = ConnectionString::parse(connectString);
    form->findChild<QRadioButton*>(QStringLiteral("optKind_1"))->setChecked(true);
    form->findChild<QLineEdit*>(QStringLiteral("txtHost"))->setText(cs.value({"Host"}));
    form->findChild<QLineEdit*>(QStringLiteral("txtPort"))->setText(cs.value({"Port"}));
    form->findChild<QLineEdit*>(QStringLiteral("txtDatabase"))->setText(database);
    form->findChild<QLineEdit*>(QStringLiteral("txtUser"))->setText(cs.value({"User"}));
    form->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(cs.value({"Password"}));
}

// Both boxes get the same text, so the check for differing passwords passes and Ok can close the
// form.
void giveFirstPassword(QWidget* form, const QString& password)
{
    form->findChild<QLineEdit*>(QStringLiteral("txtFirstPassword"))->setText(password);
    form->findChild<QLineEdit*>(QStringLiteral("txtConfirmPassword"))->setText(password);
    form->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
}

// The click is handled before this returns, with every question and password form it opens. The
// line after a call can therefore already check whether the form stayed and what was created.
void clickSave(QWidget* form)
{
    form->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
}

// A file that cannot be opened reads as an empty text, so a check that something is absent from
// the text also passes for a missing file.
QString readTextFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Starts the program three times: the first run ends with Restart after writing the connection
// file, the second builds the database and logs in, and the third finds everything in place.
TEST_F(StartupTest, FirstStartFromAnEmptyProgramFolderThenASecondStart)
{
    // An empty program folder: no connection file, no database.
    dbConnection().close();
    // Done after the connection is closed, since the SQLite database lies among these files and
    // must not be held open while it is removed.
    for (const QString& name : QDir(home()).entryList(QDir::Files))
        QFile::remove(QDir(home()).filePath(name));
    const QString databasePath = QDir(home()).filePath(QStringLiteral("vitalora.db"));
    QString serverDatabase;
    // On the server the empty database is made beforehand, so the question about creating one does
    // not come up. That is why the Enter answer below is queued for SQLite alone.
    if (testingOnPostgres())
        serverDatabase = ConnectionString::parse(createEmptyDatabase()).value({"Database"});

    modal().expectForm(QStringLiteral("frmVELConnectionStr"), [&](QWidget* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Connection to Vitalora Database"));
        EXPECT_TRUE(f->findChild<QRadioButton*>(QStringLiteral("optKind_0"))->isChecked());
        EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("txtAccessPath"))->text(), QDir::toNativeSeparators(databasePath));
        if (testingOnPostgres())
            chooseServer(f, testConnectString_, serverDatabase);
        clickSave(f);
    });
    // The new file is agreed to with Enter, and the first password typed in, each box left with Enter:
    // Enter in the second one presses Ok.
    if (!testingOnPostgres())
        ui().expectEnter(QStringLiteral("does not exist. Create a new database there?"));
    // A password longer than the old ten-character boxes: every box takes it whole.
    const QString firstPassword = QStringLiteral("Hospital#2026-Ward-7");
    // Real key presses are sent here instead of setText, to prove the way through the form by
    // keyboard. Focus and keys need an active window, hence the wait.
    modal().expectForm(QStringLiteral("frmFirstPassword"), [&](QWidget* f) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        auto* first = f->findChild<QLineEdit*>(QStringLiteral("txtFirstPassword"));
        first->setFocus();
        QTest::keyClicks(first, firstPassword);
        QTest::keyClick(first, Qt::Key_Return);
        // Asked of the application after Enter, and not looked up by name, so the next check
        // proves that Enter itself moved the focus to the second box.
        QWidget* second = QApplication::focusWidget();
        ASSERT_EQ(second, f->findChild<QLineEdit*>(QStringLiteral("txtConfirmPassword")));
        QTest::keyClicks(second, firstPassword);
        QTest::keyClick(second, Qt::Key_Return);
        EXPECT_FALSE(f->isVisible()) << "Enter in the second box pressed Ok";
    });

    // An assertion that stops the test, because the later starts depend on the connection file
    // this one writes.
    ASSERT_EQ(Main(), MainOutcome::Restart);
    // The count before the next start; comparing it after the login shows that bringing up the
    // database raised no message.
    const qsizetype messagesBefore = ui().messages().size();
    ui().verifyDone();
    modal().verifyDone();
    const ConnectionFile written = readConnectionFile();
    EXPECT_EQ(written.databaseType, testingOnPostgres() ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE"));
    // The password waits in the file because this run makes no users yet. The next start uses it
    // and then removes it.
    EXPECT_EQ(written.firstPassword, firstPassword);
    if (!testingOnPostgres()) {
        EXPECT_EQ(written.connectionString, QStringLiteral("Database=%1;").arg(databasePath));
        EXPECT_TRUE(QFile::exists(databasePath));
    }

    // Started again: the database is brought up, its default users get the first password, which
    // then leaves the file.
    expectLogin(QStringLiteral("zev"), firstPassword.toUpper());
    closeMainWindowWhenRunning();
    EXPECT_EQ(Main(), MainOutcome::Quit);
    EXPECT_TRUE(menuRightsApplied_);
    EXPECT_TRUE(mainShown_);
    EXPECT_EQ(mainForm(), nullptr);
    EXPECT_EQ(app().currentUser, QStringLiteral("zev"));
    EXPECT_TRUE(loggedInAs("MANAGER"));
    EXPECT_FALSE(app().thousandsGrouping);   // a new database: the default Y applies
    EXPECT_EQ(app().appVersion, QStringLiteral("22.2"));
    EXPECT_EQ(app().printerCodes.prnBoldOn, QStringLiteral("\x1bG"));
    EXPECT_EQ(getTuning(QStringLiteral("SYCHKVERSION")), QStringLiteral("N"));
    EXPECT_EQ(app().headLines.value(1), QStringLiteral("."));
    EXPECT_TRUE(dbConnection().tableExists(QStringLiteral("VERTAB")));
    EXPECT_EQ(ui().messages().size(), messagesBefore) << ui().messages().join(u'|').toStdString();
    // The parsed field and the raw text are both checked, so the password cannot linger in a part
    // of the file that the reader ignores.
    EXPECT_EQ(readConnectionFile().firstPassword, QString());
    EXPECT_FALSE(readTextFile(connectionFilePath()).contains(firstPassword));

    // The second start against the same database.
    menuRightsApplied_ = false;
    // The second default user has the same first password, again in another letter case than it
    // was chosen in.
    expectLogin(QStringLiteral("USER"), firstPassword.toLower());
    closeMainWindowWhenRunning();
    EXPECT_EQ(Main(), MainOutcome::Quit);
    EXPECT_TRUE(menuRightsApplied_);
    EXPECT_TRUE(loggedInAs("USER"));
    // Still two users after another start: the defaults are not seeded a second time.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("userrole")), 2);
}

TEST_F(StartupTest, ANewDatabaseIsCreatedOnlyAfterTheUserAgrees)
{
    const QString path = QDir(home()).filePath(QStringLiteral("new/hospital.db"));
    // The process id keeps test runs at the same time on one server from using each other's
    // database.
    const QString name = QStringLiteral("vt_new_%1").arg(QCoreApplication::applicationPid());
    if (testingOnPostgres()) {
        // Clears a database that an earlier run with the same process id may have left; the test
        // needs it absent at the beginning.
        dropPostgresDatabase(name);
        createdDatabases_.append(name);
    }
    auto chooseTarget = [&](QWidget* f) {
        if (testingOnPostgres())
            chooseServer(f, testConnectString_, name.toUpper());   // created under the server's lower-case name
        else
            f->findChild<QLineEdit*>(QStringLiteral("txtAccessPath"))->setText(path);
    };
    auto exists = [&] {
        if (!testingOnPostgres())
            return QFile::exists(path);
        return countRows(QStringLiteral("*"), QStringLiteral("pg_database"),
                         SqlFragment(QStringLiteral("datname=?"), {name})) > 0;
    };

    const QString question = QStringLiteral("does not exist");
    // The two answers are used in this order: No for the first save, Yes for the second.
    ui().expectMessage(question, MsgResult::No);
    ui().expectMessage(question, MsgResult::Yes);
    modal().expectForm(QStringLiteral("frmVELConnectionStr"), [&](QWidget* f) {
        chooseTarget(f);
        clickSave(f);   // No: nothing is created and the form stays
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(exists());
        clickSave(f);   // Yes, then the first password is cancelled: still nothing
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(exists());
        f->close();
    });
    // Queued after the connection form because it opens from inside it, during the second save.
    modal().expectForm(QStringLiteral("frmFirstPassword"), [](QWidget* f) {
        f->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    EXPECT_EQ(Main(), MainOutcome::Quit);
    // Cancelling leaves no half-made choice behind: a connection file here would send the next
    // start to a database that does not exist.
    EXPECT_FALSE(connectionFileExists());

    ui().expectMessage(question, MsgResult::Yes);
    // Comes up while the first-password form is still open, for "abc" against "abd". The form
    // stays, and the same handler then gives a matching pair.
    ui().expectMessage(QStringLiteral("The two passwords differ"));
    modal().expectForm(QStringLiteral("frmVELConnectionStr"), [&](QWidget* f) {
        chooseTarget(f);
        clickSave(f);
    });
    modal().expectForm(QStringLiteral("frmFirstPassword"), [](QWidget* f) {
        f->findChild<QLineEdit*>(QStringLiteral("txtFirstPassword"))->setText(QStringLiteral("abc"));
        f->findChild<QLineEdit*>(QStringLiteral("txtConfirmPassword"))->setText(QStringLiteral("abd"));
        f->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        EXPECT_TRUE(f->isVisible());
        giveFirstPassword(f, QStringLiteral("abc"));
    });
    EXPECT_EQ(Main(), MainOutcome::Restart);
    EXPECT_TRUE(exists());
    const ConnectionFile written = readConnectionFile();
    EXPECT_EQ(written.firstPassword, QStringLiteral("abc"));
    if (testingOnPostgres()) {
        // The form was given the name in capitals, so this shows that the file holds the name the
        // server really uses.
        EXPECT_EQ(ConnectionString::parse(written.connectionString).value({"Database"}), name);
        // The database password is kept in a field of its own, and the connection string in the
        // file must not repeat it.
        EXPECT_EQ(written.dbPassword, ConnectionString::parse(testConnectString_).value({"Password"}));
        EXPECT_FALSE(written.connectionString.contains(written.dbPassword));
        // Made by a login that may create databases and is no superuser, with citext in it from its
        // creation; the server's maintenance database was only asked and never given any.
        EXPECT_TRUE(holdsCitext(name));
        EXPECT_FALSE(holdsCitext(QStringLiteral("postgres")));
    }
}

TEST_F(StartupTest, ALoginThatMayNotCreateDatabasesIsToldTheStatementAndOpensTheDatabaseItMakes)
{
    if (!testingOnPostgres())
        GTEST_SKIP() << "a database server's logins";
    // The program's connection belongs to the test's usual login; closing it lets the start below
    // work with the restricted one alone.
    dbConnection().close();
    ServerLogin login(QStringLiteral("vt_nocreate"));
    login.make(QStringLiteral("NOCREATEDB"));
    const QString name = QStringLiteral("vt_asked_%1").arg(QCoreApplication::applicationPid());
    // The exact statement the user is to pass on. It names the restricted login as owner, so that
    // login can build the schema once the administrator has made the database.
    const QString statement = QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 ENCODING 'UTF8' "
                                             "LC_COLLATE 'C' LC_CTYPE 'C';")
                                  .arg(name, login.name());
    ui().expectMessage(QStringLiteral("does not exist"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Ask the server's administrator to run: ") + statement);
    modal().expectForm(QStringLiteral("frmVELConnectionStr"), [&](QWidget* f) {
        chooseServer(f, login.connectString(QStringLiteral("postgres")), name);
        clickSave(f);
        EXPECT_TRUE(f->isVisible()) << "the form stays while the administrator runs the statement";
        // The server's administrator plays his part while the form is still open. The last
        // character, the semicolon, is cut off because the statement is run singly.
        ServerLogin::asServerAdmin({statement.chopped(1)});
        clickSave(f);   // the database is there now, and empty
    });
    // One form for each save: the first follows the Yes and comes before the refused creation, the
    // second comes when the database is found empty.
    for (int i = 0; i < 2; ++i)
        modal().expectForm(QStringLiteral("frmFirstPassword"), [](QWidget* f) { giveFirstPassword(f, QStringLiteral("abc")); });
    ASSERT_EQ(Main(), MainOutcome::Restart);
    ui().verifyDone();
    modal().verifyDone();
    EXPECT_EQ(ConnectionString::parse(readConnectionFile().connectionString).value({"User"}), login.name());

    // The next start brings the schema up as the database's owner, citext first.
    expectLogin(QStringLiteral("ZEV"), QStringLiteral("ABC"));
    closeMainWindowWhenRunning();
    EXPECT_EQ(Main(), MainOutcome::Quit);
    EXPECT_TRUE(dbConnection().tableExists(QStringLiteral("USERROLE")));
    EXPECT_TRUE(dbConnection().utilityValue(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'")).isValid());
    // Counts tables in the public schema that belong to another login. Zero would also be the
    // answer for an empty schema, so it means something only together with the check above that
    // USERROLE exists.
    EXPECT_EQ(dbConnection()
                  .select(SqlFragment(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public' AND "
                                                     "tableowner <> ?"),
                                      {login.name()}))
                  .value(0)
                  .toInt(),
              0);
    EXPECT_FALSE(holdsCitext(QStringLiteral("postgres")));
    // This connection uses the login made for this test, so it is let go before the login object
    // leaves its scope.
    dbConnection().close();
}

TEST_F(StartupTest, AGarbageConnectionFileLeadsToTheConnectionFormAndStaysUntilANewChoiceIsSaved)
{
    // Begins with control characters, so the text has no form of a connection string. It holds no
    // blanks at its ends, which lets the later comparison trim the line end of the file.
    const QString garbage = QStringLiteral("\x7f\x03 not a connection at all");
    writeConnectionFile(garbage);
    // The message comes at each start while the bad file stands, so it is expected once for either
    // run below.
    const QString cannot = QStringLiteral("Vitalora cannot open the database of the connection file ");

    // Left without saving: the program quits and the old file is still there.
    ui().expectMessage(cannot);
    modal().expectForm(QStringLiteral("frmVELConnectionStr"), [](QWidget* f) { f->close(); });
    EXPECT_EQ(Main(), MainOutcome::Quit);
    EXPECT_EQ(readTextFile(connectionFilePath()).trimmed(), garbage);

    // Saved: the form's choice replaces it and the program starts again on it.
    ui().expectMessage(cannot);
    modal().expectForm(QStringLiteral("frmVELConnectionStr"), [&](QWidget* f) {
        if (testingOnPostgres())
            chooseServer(f, testConnectString_, ConnectionString::parse(testConnectString_).value({"Database"}));
        else
            f->findChild<QLineEdit*>(QStringLiteral("txtAccessPath"))
                ->setText(ConnectionString::parse(testConnectString_).value({"Database"}));
        clickSave(f);
    });
    EXPECT_EQ(Main(), MainOutcome::Restart);
    EXPECT_EQ(readConnectionFile().databaseType, testType_);
}

TEST_F(StartupTest, ByeInTheRunningProgramClosesEveryFormAndEndsItOutsideTheEventLoop)
{
    writeConnectionFileForTest();
    registerWelcomeForms();   // the good-bye screen
    registerForm(QStringLiteral("welcome"), {[](const QVariantMap&) -> QWidget* { return new FakeWelcome; }, {}});
    registerForm(QStringLiteral("frmOther"), {[](const QVariantMap&) -> QWidget* { return new QWidget; }, {}});
    // A QPointer turns null when its widget is destroyed. That lets the test tell deleted windows
    // from hidden ones after the program has ended.
    QPointer<QWidget> inside;
    QPointer<QWidget> outside;
    QTimer::singleShot(0, [&] {
        openForm(QStringLiteral("frmOther"), {}, false);   // a window of the main window
        // The list is in order of creation, so the last sub-window is the one just opened.
        inside = mainForm()->area()->subWindowList().last()->widget();
        outside = new QWidget;                              // a window of its own
        // Without this attribute closing would merely hide the window, and the pointer would never
        // turn null.
        outside->setAttribute(Qt::WA_DeleteOnClose);
        outside->show();
        // Opens the good-bye form from within the close, so the handler queued below must be in
        // place before Main runs; it is, as this timer waits for events.
        mainForm()->close();
    });
    expectLogin(QStringLiteral("ZEV"), QStringLiteral("Secret1"));
    modal().expectForm(QStringLiteral("frmGoodBye"),
                       [](QWidget* f) { static_cast<frmGoodBye*>(f)->Command1->click(); });

    // The loop is left and Main ends the program with Bye's code, as endProgram does elsewhere.
    EXPECT_EQ(runMainExpectingEnd(), 0);
    EXPECT_TRUE(inside.isNull());
    EXPECT_TRUE(outside.isNull());
    EXPECT_EQ(mainForm(), nullptr);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info")), 0.0) << "no backup after Bye";
    modal().verifyDone();
}

TEST_F(StartupTest, AnEmptiedUsersTableAsksForANewFirstPasswordThroughTheSameForm)
{
    writeConnectionFileForTest(QString());   // the first password left the file long ago

    // Cancel: no user is made and the program ends.
    modal().expectForm(QStringLiteral("frmFirstPassword"), [](QWidget* f) {
        f->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    // With no users in the table and no password in the file, the program has to ask. A cancelled
    // form ends it with code 0, unlike the code 1 of a refused user.
    EXPECT_EQ(runMainExpectingEnd(), 0);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("userrole")), 0);

    modal().expectForm(QStringLiteral("frmFirstPassword"),
                       [](QWidget* f) { giveFirstPassword(f, QStringLiteral("Night-Shift-2027")); });
    expectLogin(QStringLiteral("ZEV"), QStringLiteral("night-shift-2027"));
    closeMainWindowWhenRunning();
    EXPECT_EQ(Main(), MainOutcome::Quit);
    EXPECT_TRUE(loggedInAs("MANAGER"));
    // A password asked for at the start goes straight to the new users and is not left in the
    // file.
    EXPECT_EQ(readConnectionFile().firstPassword, QString());
}

TEST_F(StartupTest, AStartOnAnExistingDatabaseTakesItsSettingsAndUsersRow)
{
    writeConnectionFileForTest();
    insertDefaultData(QStringLiteral("Secret1"));
    // The desk value has blanks around it and a small letter. It must still count as M for the
    // welcome screen, while app().userRecpNo keeps it exactly as stored.
    executeQuery(SqlFragment(QStringLiteral("update userrole set recpno=?, dptbill=? where username=?"),
                             {QStringLiteral(" m "), QStringLiteral("D1,D2"), QStringLiteral("USER")}));
    // N turns the grouping of thousands on, the opposite of what a new database gets through its
    // default Y.
    setting(QStringLiteral("sycurrcomm"), QStringLiteral("N"));
    setting(QStringLiteral("SYLINKLAB"), QStringLiteral("Y"));
    // syhead1 becomes the head line at index 0, with the blanks at both ends removed.
    setting(QStringLiteral("syhead1"), QStringLiteral("  City Hospital  "));
    registerForm(QStringLiteral("welcome"), {[](const QVariantMap&) -> QWidget* { return new FakeWelcome; }, {}});

    expectLogin(QStringLiteral("USER"), QStringLiteral("secret1"));
    closeMainWindowWhenRunning();
    EXPECT_EQ(Main(), MainOutcome::Quit);
    EXPECT_TRUE(app().thousandsGrouping);
    EXPECT_TRUE(app().labLinkOn);
    EXPECT_TRUE(loggedInAs("USER"));
    EXPECT_EQ(app().userRecpNo, QStringLiteral(" m "));
    EXPECT_EQ(app().userDeptBill, QStringLiteral("D1,D2"));
    EXPECT_EQ(app().headLines.value(0), QStringLiteral("City Hospital"));
    // The desk value M disables the welcome screen's admissions grid and its button.
    EXPECT_TRUE(g_welcome.shown);
    // These two values were recorded when the welcome screen was destroyed, so they can be read
    // only after Main has returned.
    EXPECT_FALSE(g_welcome.gridEnabled);
    EXPECT_FALSE(g_welcome.buttonEnabled);
    EXPECT_TRUE(menuRightsApplied_);
    EXPECT_TRUE(ui().messages().isEmpty());
}

// A save left undecided by a program that died is settled when the next start connects and told
// once, in one window after the login that lists each document; a later start tells nothing.
TEST_F(StartupTest, SavesADeadProgramLeftUndecidedAreSettledAtTheConnectAndToldOnceAfterTheLogin)
{
    if (!testingOnPostgres())
        GTEST_SKIP() << "saves stand in the journal on PostgreSQL";
    writeConnectionFileForTest();
    insertDefaultData(QStringLiteral("Secret1"));
    registerForm(QStringLiteral("welcome"), {[](const QVariantMap&) -> QWidget* { return new FakeWelcome; }, {}});
    executeQuery(SqlFragment(QStringLiteral("insert into zqmsg (code, touser, fuser, message, sendtime, isread) values "
                                            "('M-0000001', 'DESK2', 'DESK1', 'Ward 3 needs linen', ?, 'N')"),
                             {QDateTime(QDate(2026, 3, 5), QTime(10, 0))}));
    // A transaction id the server has really given out. Both entries below carry it, so what sets
    // them apart is that the row M-0000001 exists and M-0000002 does not.
    const QString xid = dbConnection().utilityValue(QStringLiteral("SELECT pg_current_xact_id()")).toString();
    const auto entry = [&](const char* number) {
        const JournalEntry e = deadProgramsMessage(QString::fromLatin1(number), xid);
        addJournalEntry(e);
        return e.document;
    };
    const SavedDocument saved = entry("M-0000001");
    const SavedDocument lost = entry("M-0000002");   // no such row: not saved
    // The entries are settled when a connection opens, so the present one is closed and the list
    // emptied. What the list holds later was then settled by the start itself.
    dbConnection().close();
    settledSaves().clear();

    // Begins as true, so the check after Main also fails if the login handler never ran.
    bool toldBeforeTheLogin = true;
    expectLogin(QStringLiteral("USER"), QStringLiteral("Secret1"), [&] {
        toldBeforeTheLogin = !ui().messages().isEmpty();
        EXPECT_EQ(settledSaves().size(), 2) << "settled when the start connected";
    });
    // Names the saved document alone. The other one must stand in the same window, which the count
    // of one message and the text check below prove.
    ui().expectMessage(savedOutcomeText(saved));
    closeMainWindowWhenRunning();
    EXPECT_EQ(Main(), MainOutcome::Quit);
    EXPECT_FALSE(toldBeforeTheLogin);
    ASSERT_EQ(ui().messages().size(), 1) << "one window";
    EXPECT_TRUE(ui().messages().first().contains(notSavedOutcomeText(lost)));
    EXPECT_TRUE(journalIsEmpty());

    expectLogin(QStringLiteral("USER"), QStringLiteral("Secret1"));
    closeMainWindowWhenRunning();
    EXPECT_EQ(Main(), MainOutcome::Quit);
    EXPECT_EQ(ui().messages().size(), 1) << "told once";
}

// Two programs start at once on a save a dead program left: the first asks the server and is held
// before it takes the save; the second asks, takes and tells it after its login; the first then
// finds it another's and holds nothing to tell.
TEST_F(StartupTest, ASaveTwoProgramsStartingAtOnceSettleIsToldOnce)
{
    if (!testingOnPostgres())
        GTEST_SKIP() << "saves stand in the journal on PostgreSQL";
    writeConnectionFileForTest();
    insertDefaultData(QStringLiteral("Secret1"));
    executeQuery(SqlFragment(QStringLiteral("insert into zqmsg (code, touser, fuser, message, sendtime, isread) values "
                                            "('M-0000001', 'DESK2', 'DESK1', 'Ward 3 needs linen', ?, 'N')"),
                             {QDateTime(QDate(2026, 3, 5), QTime(10, 0))}));
    const JournalEntry e = deadProgramsMessage(
        QStringLiteral("M-0000001"), dbConnection().utilityValue(QStringLiteral("SELECT pg_current_xact_id()")).toString());
    addJournalEntry(e);
    // Closed before the child starts, so the two starting programs are the ones that settle the
    // entry.
    dbConnection().close();
    settledSaves().clear();

    Child first(QStringLiteral("settleHeldBeforeItsDrop"));
    // From here the child has put its question to the server and stands still before its second
    // taking of the lock. If it never got that far, its output explains why.
    ASSERT_TRUE(awaitFile(QStringLiteral("held"))) << first.wait(1).output.constData();
    expectLogin(QStringLiteral("USER"), QStringLiteral("Secret1"));
    ui().expectMessage(savedOutcomeText(e.document));
    closeMainWindowWhenRunning();
    // The whole start, login and telling run here while the child is held, which fixes the order
    // of the two programs.
    EXPECT_EQ(Main(), MainOutcome::Quit);
    // Released only after this program has told the save; the child then finds nothing left to
    // take.
    touchFile(QStringLiteral("go"));
    const ChildResult held = first.wait();
    EXPECT_EQ(held.exitCode, 0);
    EXPECT_TRUE(held.output.contains("to tell: 0")) << held.output.constData();
    EXPECT_EQ(ui().messages().size(), 1) << "told once";
    EXPECT_TRUE(journalIsEmpty());
}

// A record of saves left by a program that died, damaged on the disk, stops nothing: the start sets
// it aside beside itself, keeps what could be read, tells after the login (once) what that was,
// and the next payment saves.
TEST_F(StartupTest, AJournalThatCannotBeReadWholeIsSetAsideToldOnceAfterTheLoginAndTheNextPaymentSaves)
{
    writeConnectionFileForTest();
    insertDefaultData(QStringLiteral("Secret1"));
    registerForm(QStringLiteral("welcome"), {[](const QVariantMap&) -> QWidget* { return new FakeWelcome; }, {}});
    writePaymentRegistration();
    // Only M-0000003 has a row on the server. The other two numbers are for messages that never
    // arrived.
    executeQuery(SqlFragment(QStringLiteral("insert into zqmsg (code, touser, fuser, message, sendtime, isread) values "
                                            "('M-0000003', 'DESK2', 'DESK1', 'Ward 3 needs linen', ?, 'N')"),
                             {QDateTime(QDate(2026, 3, 5), QTime(10, 0))}));
    // Three messages a program that died left undecided; the first was saved on the server.
    QList<QByteArray> lines;
    // The entries are built by hand and turned into the file's own lines, because the test needs
    // the raw bytes to damage. Each id joins the program's name and the number, so the three
    // differ.
    for (const char* number : {"M-0000003", "M-0000004", "M-0000005"}) {
        JournalEntry e;
        e.id = QStringLiteral("gone-1-") + QString::fromLatin1(number);
        e.program = QStringLiteral("gone-1");
        e.outcome = journal_outcome::Kept;
        e.database = dbConnection().journalDatabase();
        e.databaseName = dbConnection().databaseName();
        e.server = dbConnection().serverName();
        e.document = {.table = QStringLiteral("zqmsg"),
                      .column = QStringLiteral("code"),
                      .number = QString::fromLatin1(number),
                      .what = QStringLiteral("message"),
                      .registration = QStringLiteral("DESK2"),
                      .registrationColumn = QStringLiteral("touser"),
                      .amount = {},
                      .amountColumn = {},
                      .printedFrom = QStringLiteral("the messages window")};
        lines.append(journal_file::entryLine(e));
    }
    const QByteArray whole = journal_file::headerLine() + lines.join();
    // One kind of damage, with the documents that must still be named. An empty list means that
    // nothing could be read.
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList read;   // the documents the window names
    };
    // The cut keeps the header, the first line and half of the second, so of M-0000004 just the
    // number is expected. The spoiled entry swaps in a number of equal length, in a copy, and that
    // wrong number is told as it stands in the file.
    const Case cases[] = {
        {"cut in half", whole.left(journal_file::headerLine().size() + lines[0].size() + lines[1].size() / 2),
         {QStringLiteral("message M-0000003 (registration DESK2)"), QStringLiteral("M-0000004")}},
        {"emptied", {}, {}},
        {"filled with garbage", QByteArray(2000, '\x9c'), {}},
        {"one entry spoiled among three", QByteArray(whole).replace("M-0000004", "M-0000044"),
         {QStringLiteral("message M-0000003 (registration DESK2)"), QStringLiteral("message M-0000005 (registration DESK2)"),
          QStringLiteral("message M-0000044 (registration DESK2)")}},
    };
    const QString folder = QFileInfo(journalPath()).absolutePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before set aside, told or not. Otherwise the count of one file
        // below would fail from the second case on.
        for (const QString& name : QDir(folder).entryList({QStringLiteral("OutcomeJournal.damaged-*")}, QDir::Files))
            QFile::remove(folder + QLatin1Char('/') + name);
        QFile journal(journalPath());
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
        journal.write(c.bytes);
        // Closing writes the bytes out, so the start reads the damaged file in full.
        journal.close();
        dbConnection().close();
        settledSaves().clear();

        // The window names a file whose name is not known beforehand, so the messages are
        // collected here and checked afterwards instead of being queued.
        ui().noteUnexpectedMessages(true);
        const qsizetype before = ui().messages().size();
        expectLogin(QStringLiteral("USER"), QStringLiteral("Secret1"));
        closeMainWindowWhenRunning();
        EXPECT_EQ(Main(), MainOutcome::Quit);
        // The ending .told shows that the user has been told of this file; the last start of the
        // test relies on that to stay silent.
        const QStringList aside = QDir(folder).entryList({QStringLiteral("OutcomeJournal.damaged-*.told")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << "kept beside, and told";
        QFile kept(folder + QLatin1Char('/') + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The damaged bytes must survive unchanged, even for the emptied file, as they are all
        // that is left for a look by hand.
        EXPECT_EQ(kept.readAll(), c.bytes) << "kept as it was";
        const QStringList shown = ui().messages().mid(before);
        ASSERT_FALSE(shown.isEmpty());
        const QString told = shown.first();
        EXPECT_TRUE(told.startsWith(QStringLiteral("The record of saves whose outcome was not known could not be read "
                                                   "whole; it is kept as %1. Look up these saves by hand: ")
                                        .arg(QDir::toNativeSeparators(folder + QLatin1Char('/') + aside.first()))))
            << told.toStdString();
        if (c.read.isEmpty())
            EXPECT_TRUE(told.endsWith(QStringLiteral("Look up these saves by hand: nothing could be read."))) << told.toStdString();
        for (const QString& document : c.read)
            EXPECT_TRUE(told.contains(document)) << document.toStdString() << " in " << told.toStdString();
        // Saves are settled through the journal on PostgreSQL, so there a second window gives the
        // outcome of what was read. On SQLite, or when nothing was read, the first window is the
        // whole story.
        if (testingOnPostgres() && !c.read.isEmpty()) {   // what was read is settled as the journal's own
            ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
            EXPECT_TRUE(shown[1].contains(QStringLiteral("The save of message M-0000003 (registration DESK2) reached "
                                                         "the server: it is saved.")));
        } else {
            EXPECT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        }

        // The program has ended, so the test opens its database again itself to save the payment
        // outside Main.
        dbConnection().open(testConnectString_, testType_);
        // The start logged in USER; the payment below is made as a manager.
        setLoggedInRole(QStringLiteral("MANAGER"));
        PaymentEntry payment = newPaymentOnIP1(QStringLiteral("100"));
        const PaymentSaveResult paid = savePayment(payment);
        // Shows that the damaged record no longer stands in the way of a save once it has been set
        // aside.
        EXPECT_TRUE(paid.saved) << paid.refusal.toStdString();
    }
    // One more start after all the cases; counting from here leaves out the windows the cases
    // themselves showed.
    const qsizetype before = ui().messages().size();
    expectLogin(QStringLiteral("USER"), QStringLiteral("Secret1"));
    closeMainWindowWhenRunning();
    EXPECT_EQ(Main(), MainOutcome::Quit);
    for (const QString& shown : ui().messages().mid(before))
        EXPECT_FALSE(shown.contains(QStringLiteral("could not be read whole"))) << "told once";
}

TEST_F(StartupTest, TheLoggedInUsersMenuRightsApplyToTheMainWindow)
{
    writeConnectionFileForTest();
    insertDefaultData(QStringLiteral("Secret1"));
    // A row in menuitem hides the named item from that user; items without a row stay visible.
    for (const char* menu : {"Reports", "mnuuser"})
        executeQuery(SqlFragment(QStringLiteral("insert into menuitem(code, name) values(?, ?)"),
                                 {QStringLiteral("USER"), QString::fromLatin1(menu)}));
    registerMainWindowForms();   // the program's own menu-rights step in place of the stand-in

    QStringList shown;
    // Takes the place of closeMainWindowWhenRunning, because the menu has to be read before the
    // window is closed.
    QTimer::singleShot(0, [&] {
        if (MDIForm1* w = mainForm()) {
            for (const char* item : {"Master", "Reports", "utils", "mnuuser", "mnuuserrghts"})
                if (w->menuItem(QString::fromLatin1(item))->isVisible())
                    shown.append(QString::fromLatin1(item));
            w->close();
        }
    });
    expectLogin(QStringLiteral("USER"), QStringLiteral("Secret1"));
    EXPECT_EQ(Main(), MainOutcome::Quit);
    // mnuuserrghts remains although its neighbour mnuuser is hidden: a row works on the item it
    // names and no other.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Master"), QStringLiteral("utils"), QStringLiteral("mnuuserrghts")}));
}

TEST_F(StartupTest, QuittingTheLoginEndsTheProgramBeforeAnythingIsSeeded)
{
    writeConnectionFileForTest();
    modal().expectForm(QStringLiteral("LoginFrm"), [](QWidget* f) {
        f->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    });
    EXPECT_EQ(runMainExpectingEnd(), 0);
    EXPECT_EQ(settingsCount(), 0);
    EXPECT_EQ(mainForm(), nullptr);
    EXPECT_FALSE(menuRightsApplied_);
    // The login was left before the program asked for the user's row, so no such query may have
    // been sent.
    EXPECT_FALSE(recentQueryContains(QStringLiteral("from userrole where")));
}

TEST_F(StartupTest, AFailureReadingTheUsersRowEndsTheProgramBeforeAnyWindow)
{
    writeConnectionFileForTest();
    // The table is dropped after the login has accepted the user, so the failure strikes the next
    // step, the reading of his row.
    expectLogin(QStringLiteral("ZEV"), QStringLiteral("Secret1"),
                [] { dbConnection().executeUtility(QStringLiteral("DROP TABLE userrole")); });
    ui().expectMessage(QStringLiteral("User is not authorized to use Zq "));
    EXPECT_EQ(runMainExpectingEnd(), 1);
    EXPECT_EQ(settingsCount(), 0);
    EXPECT_FALSE(menuRightsApplied_);
}

TEST_F(StartupTest, AUserWithoutARowIsToldAndTheProgramEndsBeforeAnyWindow)
{
    writeConnectionFileForTest();
    // Here the table stays and just the row goes, again between the accepted login and the
    // reading. The program must tell a missing row from a failed query, with a message of its own.
    expectLogin(QStringLiteral("ZEV"), QStringLiteral("Secret1"), [] {
        executeQuery(SqlFragment(QStringLiteral("delete from userrole where username=?"), {QStringLiteral("ZEV")}));
    });
    ui().expectMessage(QStringLiteral("No role defined for user in userrole table"));
    EXPECT_EQ(runMainExpectingEnd(), 1);
    EXPECT_EQ(settingsCount(), 0);
    EXPECT_FALSE(menuRightsApplied_);
    // The message about the missing role stands alone; the one for a failing step does not follow
    // it.
    EXPECT_EQ(ui().messages().size(), 1);
}

TEST_F(StartupTest, AFailingStepIsReportedAndTheNextStepsRunThenTheProgramEnds)
{
    writeConnectionFileForTest();
    insertDefaultData(QStringLiteral("Secret1"));
    // With the desk value M the welcome step disables the grid. The test uses that as a trace that
    // the step after the failing one ran to its end.
    executeQuery(SqlFragment(QStringLiteral("update userrole set recpno=? where username=?"),
                             {QStringLiteral("M"), QStringLiteral("ZEV")}));
    setting(QStringLiteral("SYCHKVERSION"), QStringLiteral("Y"));
    // The version check's first row is refused.
    if (testingOnPostgres())
        dbConnection().executeUtility(QStringLiteral("ALTER TABLE vertab ADD CONSTRAINT refuse_ver CHECK (ver IS NULL)"));
    else
        dbConnection().executeUtility(QStringLiteral(
            "CREATE TRIGGER refuse_ver BEFORE INSERT ON vertab BEGIN SELECT RAISE(ABORT, 'refuse_ver'); END"));
    registerForm(QStringLiteral("welcome"), {[](const QVariantMap&) -> QWidget* { return new FakeWelcome; }, {}});

    expectLogin(QStringLiteral("ZEV"), QStringLiteral("Secret1"));
    // Both engines refuse the first version row and put this name in their error: PostgreSQL names
    // the violated constraint, and the SQLite trigger raises the text itself.
    ui().expectMessage(QStringLiteral("refuse_ver"));   // the database's own message
    ui().expectMessage(QStringLiteral("User is not authorized to use Zq "));
    EXPECT_EQ(runMainExpectingEnd(), 1);
    // The step after the failing one still ran, then the main window was closed before the menu
    // rights.
    EXPECT_TRUE(g_welcome.shown);
    EXPECT_FALSE(g_welcome.gridEnabled);
    EXPECT_FALSE(menuRightsApplied_);
    EXPECT_EQ(mainForm(), nullptr);
    // The default settings were seeded before the version check failed, and the failure did not
    // take them back.
    EXPECT_GT(settingsCount(), 0);
}

TEST_F(StartupTest, AnOlderProgramThanTheDatabaseKnowsIsStopped)
{
    writeConnectionFileForTest();
    setting(QStringLiteral("SYCHKVERSION"), QStringLiteral("Y"));
    // Later than the program's own "Version 22.2" when compared as text, so the start must stop
    // with the stored version in its message.
    executeQuery(SqlFragment(QStringLiteral("insert into vertab(ver) values(?)"), {QStringLiteral("Version 23.0")}));
    expectLogin(QStringLiteral("ZEV"), QStringLiteral("Secret1"));
    ui().expectMessage(QStringLiteral("YOU ARE USING AN OLD EXE KINDLY COPY A NEW EXE WITH VERSION Version 23.0"));
    EXPECT_EQ(runMainExpectingEnd(), 1);
    EXPECT_FALSE(menuRightsApplied_);
}

TEST_F(StartupTest, TheVersionCheckComparesTexts)
{
    // Gives the program its version without running Main, so the check can be called on its own.
    setProgramValues();
    auto stored = [] {
        QStringList out;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ver from vertab"))); !rs.eof(); rs.moveNext())
            out.append(rs.value(0).toString());
        return out;
    };
    // Fills the cache of settings directly, so each step can switch the check without a row in
    // systun. A null value leaves the cache empty, as if the setting did not exist.
    auto cacheSetting = [](const QString& value) {
        app().tuningCache.clear();
        if (!value.isNull())
            app().tuningCache.add(syprop{QStringLiteral("SYCHKVERSION"), QString(), value}, QStringLiteral("sychkversion"));
    };

    for (const QString& off : {QString(), QStringLiteral("N")}) {
        cacheSetting(off);
        EXPECT_EQ(checkVersion(), VersionCheck::Skipped);
    }
    // A skipped check does not even ask the table, for a missing setting as well as for N.
    EXPECT_FALSE(recentQueryContains(QStringLiteral("VERTAB")));

    cacheSetting(QStringLiteral("Y"));
    // The first check on an empty table stores the program's version. The second finds it equal
    // and adds no row.
    EXPECT_EQ(checkVersion(), VersionCheck::Recorded);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("Version 22.2")});
    EXPECT_EQ(checkVersion(), VersionCheck::Current);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("Version 22.2")});

    // The first character that differs decides against "Version 22.2": in 22.10 the 1 sorts before
    // the 2, so the program counts as current, while in 22.3 the 3 sorts after it and makes the
    // program old. An empty text sorts before everything.
    const std::pair<const char*, VersionCheck> cases[] = {
        {"Version 22.10", VersionCheck::Current},   // as texts, 22.10 sorts before 22.2
        {"Version 22.2", VersionCheck::Current},
        {"Version 22.3", VersionCheck::Old},
        {"version 1", VersionCheck::Old},           // lower-case letters sort after capitals
        {"", VersionCheck::Current},
    };
    for (const auto& [ver, expected] : cases) {
        // Needs no condition, since the table holds the single row recorded above.
        executeQuery(SqlFragment(QStringLiteral("update vertab set ver=?"), {QString::fromLatin1(ver)}));
        QString seen;
        // The argument brings back the stored version as it was read, whether the program is
        // current or old.
        EXPECT_EQ(checkVersion(&seen), expected) << ver;
        EXPECT_EQ(seen, QString::fromLatin1(ver));
    }
    // None of the checks added a row: a version is recorded when the table is empty, not when it
    // differs.
    EXPECT_EQ(stored().size(), 1);
}

}  // namespace
}  // namespace vitalora::test
