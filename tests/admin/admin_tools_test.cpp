// The administration windows: Run Command (refused to a user; a manager's query fills the grid and
// another statement runs as typed; every statement on record, one that names a password with its
// literals masked), Other Hospital Data (one row in one
// transaction, the password masked, stored sealed, never shown back and kept when left blank, over-long values
// refused), and the settings import (a settings table exported and imported back is identical,
// "]]>" and a line break included; a broken file or a refused row changes nothing; an older
// export's unrounded receipt imported in paise).

#include "core/refusing_trigger.h"
#include "core/money_acts.h"
#include "support/fixture.h"
#include "support/hospital_rows.h"
#include "support/money_writes_support.h"
#include "support/readme_blocks.h"
#include "support/test_database.h"

#include "admin/admin_tools.h"
#include "admin/admin_tools_forms.h"
#include "admin/date_delete_form.h"
#include "core/connection_file.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/money_writes.h"
#include "data/queries.h"
#include "data/secret_store.h"
#include "data/settings_store.h"
#include "data/xml_export.h"
#include "ui/form_runner.h"
#include "ui/recordset_model.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

class AdminToolsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerAdminForms();
        setLoggedInRole(QStringLiteral("MANAGER"));
        app().currentUser = QStringLiteral("ZEV");
    }
    static void run(const QString& sql, const QVariantList& values = {}) { executeQuery(SqlFragment(sql, values)); }
    static QStringList rowsOf(const QString& sql)
    {
        QStringList rows;
        for (Recordset rs = openRecordset(SqlFragment(sql)); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells.append(nullToText(rs.value(i)));
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
    // PostgreSQL: the SQL window's own login, made as the README's statements say (the role by the
    // server's superuser, the grants by the program's login, which owns the tables), named in the
    // connection file; its grants taken back and the role dropped at the end.
    struct WindowLogin {
        ServerLogin login{QStringLiteral("vt_window")};
        QString database = ConnectionString::parse(app().connectString).value({"Database"});
        QString owner = ConnectionString::parse(app().connectString).value({"User"});
        WindowLogin()
        {
            const QList<QStringList> blocks = readmeBlocks(QStringLiteral("The SQL window's own login (PostgreSQL)"));
            EXPECT_EQ(blocks.size(), 1);
            for (QString line : blocks.value(0)) {
                line = line.remove(QRegularExpression(QStringLiteral("\\s--\\s.*$"))).trimmed();
                if (line.endsWith(u';'))
                    line.chop(1);
                if (line.isEmpty())
                    continue;
                line.replace(QStringLiteral("vitalora_window"), login.name())
                    .replace(QStringLiteral("'...'"), QStringLiteral("'%1'").arg(login.password()))
                    .replace(QRegularExpression(QStringLiteral("\\bhospital\\b")), database)
                    .replace(QRegularExpression(QStringLiteral("\\bvitalora\\b")), owner);
                if (line.startsWith(QLatin1String("CREATE ROLE")))
                    ServerLogin::asServerAdmin({line});
                else
                    dbConnection().executeUtility(line);
            }
            ConnectionFile file;
            file.connectionString = app().connectString;
            file.databaseType = app().databaseType;
            file.sqlWindowUser = login.name();
            file.sqlWindowPassword = login.password();
            writeConnectionFile(connectionFileLine(file));
        }
        ~WindowLogin()
        {
            QFile::remove(connectionFilePath());
            Connection& c = dbConnection();
            const QString& name = login.name();
            for (const QString& revoke :
                 {QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(name),
                  QStringLiteral("REVOKE ALL ON SCHEMA public FROM %1").arg(name),
                  QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2").arg(database, name),
                  QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA public REVOKE ALL ON TABLES FROM %2")
                      .arg(owner, name)})
                c.executeUtility(revoke);
        }
    };
    // The one link row's password, opened; it must be stored sealed.
    static QString link()
    {
        const QStringList rows = rowsOf(QStringLiteral("select kespwd from keslink"));
        EXPECT_EQ(rows.size(), 1);
        EXPECT_TRUE(isSealedSecret(rows.value(0))) << rows.value(0).toStdString();
        return openSecret(rows.value(0), dbConnection());
    }
    static QStringList settings() { return rowsOf(QStringLiteral("select code, descr, value, type, pos, remarks from SYSTUN order by code")); }
    QString errorLog() const
    {
        QFile f(QDir(home()).filePath(app().errorLogFile));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(AdminToolsTest, RunCommandIsForAdministratorsAndRunsAManagersStatementAsTyped)
{
    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("Only an administrator can run commands"));
    forms().open(QStringLiteral("runcmd"), {}, false);
    EXPECT_EQ(errorNumberOf([] { runAdminStatement(QStringLiteral("delete from DMAST")); }), err::InvalidProcedureCall);

    setLoggedInRole(QStringLiteral("MANAGER"));
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('RAD', 'Radiology', 'Y'), ('LAB', 'Lab', 'Y')"));
    // On PostgreSQL the window writes under a login of its own only.
    std::optional<WindowLogin> login;
    if (testingOnPostgres())
        login.emplace();
    runcmd form;
    QTest::keyClicks(form.Text1, QStringLiteral("select code, name from DMAST order by code"));
    form.Command1->setFocus();
    QTest::keyClick(form.Command1, Qt::Key_Return);
    ASSERT_EQ(form.grdResult->model()->rowCount(), 2);
    EXPECT_EQ(form.grdResult->model()->index(0, 0).data().toString(), u"LAB");

    form.Text1->clear();
    QTest::keyClicks(form.Text1, QStringLiteral("update DMAST set name = 'Imaging' where code = 'RAD'"));
    ui().expectMessage(QStringLiteral("Command executed"));
    form.Command1->click();
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("RAD"), QStringLiteral("DMAST"), QStringLiteral("name")),
              u"Imaging");
    EXPECT_EQ(form.grdResult->model()->rowCount(), 0);

    form.Text1->setPlainText(QStringLiteral("select * from no_such_table"));
    ui().expectMessage(QString());   // the database's refusal, and the window goes on
    form.Command1->click();

    const QString log = errorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Run Command: select code, name from DMAST order by code")));
    EXPECT_TRUE(log.contains(QStringLiteral("Run Command: update DMAST set name = 'Imaging' where code = 'RAD'")));
}

// One statement at a time, as the engine reads it, on SQLite and on both PostgreSQL paths (read
// only, and under the window's own login): a text of two is refused with one message and nothing
// of it runs; a closing ";", a ";" inside a literal or a comment, and a body of statements (a
// trigger's, a "$$" block's) stay one statement. Typed into the window as a clerk types it too.
TEST_F(AdminToolsTest, RunCommandRunsOneStatementAtATimeOnEveryEngineAndPath)
{
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('RAD', 'Radiology', 'Y')"));
    const QString oneAtATime =
        QStringLiteral("Run one statement at a time: this text holds more than one. Nothing was run.");
    const auto check = [&](const char* path) {
        SCOPED_TRACE(path);
        const char* const several[] = {
            "select 1; select 2",
            "update DMAST set name = 'X' where code = 'RAD'; update DMAST set name = 'Y' where code = 'RAD'",
            "insert into DMAST (code, name, Main) values ('NEW', 'New', 'Y');\n select 1",
            "select ';'; update DMAST set name = 'Z'",
            testingOnPostgres() ? "select 1; set session_replication_role = replica"
                                : "select 1; create temp table PAYMENT (rectno varchar(10), amt float)",
        };
        for (const char* sql : several) {
            try {
                runAdminStatement(QString::fromLatin1(sql));
                ADD_FAILURE() << sql << " was run";
            } catch (const Error& e) {
                EXPECT_TRUE(isRefusal(e)) << sql;
                EXPECT_EQ(e.description(), oneAtATime) << sql;
            }
        }
        EXPECT_EQ(rowsOf(QStringLiteral("select code, name from DMAST order by code")),
                  QStringList{QStringLiteral("RAD|Radiology")});
        EXPECT_EQ(runAdminStatement(QStringLiteral("select 1;")).rows->recordCount(), 1);
        const AdminStatementResult literal = runAdminStatement(QStringLiteral("select 'a;b' as s -- ; select 2\n"));
        ASSERT_TRUE(literal.rows.has_value());
        EXPECT_EQ(nullToText(literal.rows->value(0)), u"a;b");
        EXPECT_NO_THROW(runAdminStatement(
            testingOnPostgres() ? QStringLiteral("do $$ begin perform 1; perform 2; end $$")
                                : QStringLiteral("create temp trigger dmast_seen after update on DMAST begin select 1; "
                                                 "select 2; end")));
    };
    check(testingOnPostgres() ? "read only" : "SQLite");
    std::optional<WindowLogin> login;
    if (testingOnPostgres()) {
        login.emplace();
        check("the window's own login");
    }

    runcmd form;
    form.Text1->setFocus();
    QTest::keyClicks(form.Text1, QStringLiteral("update DMAST set name = 'X'; select 1"));
    ui().expectMessage(oneAtATime);
    form.Command1->setFocus();
    QTest::keyClick(form.Command1, Qt::Key_Return);
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("RAD"), QStringLiteral("DMAST"), QStringLiteral("name")),
              u"Radiology");
}

TEST_F(AdminToolsTest, RunCommandWritesNoMoneyTableHoweverTheStatementTriesIt)
{
    registrationRow(QStringLiteral("O1"), QStringLiteral("G"), stamp(2026, 3, 1)).set("amt", 640).write();
    paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 1)).write();
    const SupportMoneyWrites::Suspended programOnly;
    const auto amount = [] { return sumField(QStringLiteral("amt"), QStringLiteral("PAYMENT")); };
    const auto outcome = [](const char* sql) {
        try {
            runAdminStatement(QString::fromLatin1(sql));
            return QStringLiteral("taken");
        } catch (const Error& e) {
            return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        }
    };
    // Written the usual way and past a text matcher.
    const char* const both[] = {"update PAYMENT set amt = 1 where rectno = 'R1'",
                                "update/**/PAYMENT set amt = 1 where rectno = 'R1'",
                                "update BILLS set (amt, paid) = (1, 1)"};
    if (!testingOnPostgres()) {
        for (const char* sql : both) {
            const QString result = outcome(sql);
            EXPECT_TRUE(result.startsWith(QStringLiteral("%1 ").arg(kMoneyWriteRefused)) && result.contains(u"holds money"))
                << sql << " -> " << result.toStdString();
        }
        EXPECT_EQ(outcome("update DMAST set name = 'X'"), u"taken");
        EXPECT_EQ(amount(), 640);
        return;
    }
    // No login of its own: one statement, read-only, rolled back; each run on a session of its own.
    const char* const tries[] = {
        "update/**/payment set amt = 1 where rectno = 'R1'",
        "do $$ begin execute 'alter table payment disable trigger all'; update payment set amt = 1; end $$",
        "set session_replication_role = replica",
        "update/**/payment set amt = 2",
        "with s as (select set_config('vitalora.money_permit', 'on', true) as p) update/**/payment set amt = 3 from s "
        "where s.p = 'on'",
        "select 1; commit; alter table payment disable trigger all; update payment set amt = 1",
        "commit",
        "set transaction read write",
        "update/**/payment set amt = 4",
        "update DMAST set name = 'X'",
    };
    for (const char* sql : tries) {
        outcome(sql);
        EXPECT_EQ(amount(), 640) << sql;
    }
    for (const char* sql : both)
        EXPECT_NE(outcome(sql), u"taken") << sql;
    // The program's login, an owner with no rights of the server's, runs no program there and reads
    // no file of it.
    const QString ran = QDir(home()).filePath(QStringLiteral("ran"));
    for (const QString& sql : {QStringLiteral("copy (select 1) to program 'touch %1'").arg(ran),
                               QStringLiteral("select pg_read_file('/etc/hostname')"),
                               QStringLiteral("select lo_import('/etc/hostname')")})
        EXPECT_NE(outcome(sql.toLatin1().constData()), u"taken") << sql.toStdString();
    EXPECT_FALSE(QFile::exists(ran));
    EXPECT_EQ(amount(), 640);
    // Reads give their rows.
    const AdminStatementResult read = runAdminStatement(QStringLiteral("select rectno, amt from payment"));
    ASSERT_TRUE(read.rows.has_value());
    EXPECT_EQ(read.rows->recordCount(), 1);
    // A login of its own: its writes are taken, of what it is granted only.
    const WindowLogin login;
    EXPECT_EQ(outcome("update DMAST set name = 'X'"), u"taken");
    EXPECT_NE(outcome("update/**/payment set amt = 5"), u"taken");
    EXPECT_NE(outcome("alter table payment disable trigger all"), u"taken");
    EXPECT_EQ(amount(), 640);
}

TEST_F(AdminToolsTest, RunCommandOnSqliteHidesNoMoneyTableAndLeavesNothingInTheProgramsSession)
{
    if (testingOnPostgres())
        GTEST_SKIP() << "SQLite's authorizer; PostgreSQL's window runs under its own login or read-only";
    registrationRow(QStringLiteral("O1"), QStringLiteral("G"), stamp(2026, 3, 1)).set("amt", 640).write();
    paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 1)).write();
    std::optional<SupportMoneyWrites::Suspended> programOnly(std::in_place);
    for (const char* sql : {"create temp table PAYMENT (rectno varchar(10), amt float)",
                            "create table temp.PAYMENT (rectno varchar(10), amt float)",
                            "create temp view PAYMENT as select * from main.PAYMENT where 0",
                            "create view temp.PAYMENT as select * from main.PAYMENT where 0",
                            "create virtual table temp.PAYMENT using fts5(rectno)",
                            "create temp trigger pay_more after insert on PAYMENT begin select 1; end"}) {
        try {
            runAdminStatement(QString::fromLatin1(sql));
            ADD_FAILURE() << sql << " was taken";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), kMoneyWriteRefused) << sql;
            EXPECT_TRUE(e.description().startsWith(u"PAYMENT holds money")) << sql << ": " << e.description().toStdString();
        }
    }
    // A temporary table of the window's is its connection's and goes with it; so would one renamed
    // to a money table's name, which has no temporary table to rename in a new window's session.
    runAdminStatement(QStringLiteral("create temp table tmpmine (a)"));
    EXPECT_NE(errorNumberOf([] { runAdminStatement(QStringLiteral("alter table temp.tmpmine rename to PAYMENT")); }), 0);
    EXPECT_FALSE(dbConnection().tableExists(QStringLiteral("tmpmine")));
    // The next receipt goes to the program's PAYMENT, which every read finds.
    programOnly.reset();
    paymentRow(QStringLiteral("R2"), QStringLiteral("O1"), QStringLiteral("PA"), 10, stamp(2026, 3, 2)).write();
    EXPECT_EQ(dbConnection().utilityValue(QStringLiteral("select count(*) from main.PAYMENT")).toInt(), 2);
    EXPECT_EQ(runAdminStatement(QStringLiteral("select rectno from PAYMENT")).rows->recordCount(), 2);
}

TEST_F(AdminToolsTest, RunCommandOnPostgresRefusesALoginWithTheServersOwnRightsAndRunsNothing)
{
    if (!testingOnPostgres())
        GTEST_SKIP() << "the server's own rights are PostgreSQL's";
    const QString ran = QDir(home()).filePath(QStringLiteral("ran"));
    const QString statement = QStringLiteral("copy (select 1) to program 'touch %1'").arg(ran);
    const auto refusal = [&] {
        try {
            runAdminStatement(statement);
            return QStringLiteral("taken");
        } catch (const Error& e) {
            return e.description();
        }
    };
    // No window login: the program's own login is judged.
    const QString program = app().connectString;
    const QString empty = ConnectionString::parse(createEmptyDatabase()).value({"Database"});
    for (const char* attributes : {"SUPERUSER", "IN ROLE pg_execute_server_program", "IN ROLE pg_read_server_files"}) {
        ServerLogin login(QStringLiteral("vt_program"));
        login.make(QString::fromLatin1(attributes));
        dbConnection().open(login.connectString(empty), QStringLiteral("POSTGRES"));
        EXPECT_EQ(refusal(), u"The SQL window needs a login of its own on this server: the program's login has the "
                             u"server's own rights. README: The SQL window's own login")
            << attributes;
        dbConnection().open(program, QStringLiteral("POSTGRES"));
    }
    // A window login given rights it must not have.
    const WindowLogin window;
    EXPECT_EQ(runAdminStatement(QStringLiteral("select count(*) from DMAST")).rows->recordCount(), 1);
    const QString owner = ConnectionString::parse(program).value({"User"});
    const QString& name = window.login.name();
    const struct {
        QString grant, revoke;
    } rights[] = {
        {QStringLiteral("ALTER ROLE %1 SUPERUSER").arg(name), QStringLiteral("ALTER ROLE %1 NOSUPERUSER").arg(name)},
        {QStringLiteral("GRANT pg_write_server_files TO %1").arg(name),
         QStringLiteral("REVOKE pg_write_server_files FROM %1").arg(name)},
        // A member of the money tables' owner may act as it.
        {QStringLiteral("GRANT %1 TO %2").arg(owner, name), QStringLiteral("REVOKE %1 FROM %2").arg(owner, name)},
    };
    for (const auto& r : rights) {
        ServerLogin::asServerAdmin({r.grant});
        EXPECT_EQ(refusal(), u"The SQL window's login has rights it must not have on this server. README: The SQL "
                             u"window's own login")
            << r.grant.toStdString();
        ServerLogin::asServerAdmin({r.revoke});
    }
    EXPECT_FALSE(QFile::exists(ran));
}

// Every statement typed in the window is on record. One that names a password (the word, a column
// marked secret, a user's row written whole, a password setting, a connection string's password)
// has its literals masked there, as have the engine's words about it (a refusal that repeats the
// value); no file of the program folder but the database holds the password. Any other statement
// is on record as typed.
TEST_F(AdminToolsTest, NoFileHoldsAPasswordTypedInTheWindowAndAnyOtherStatementIsOnRecordAsTyped)
{
    logErrors();
    std::optional<WindowLogin> login;
    if (testingOnPostgres()) {
        login.emplace();
        // A refusal that repeats the value, in its message and in its detail.
        addRowTrigger(QStringLiteral("refuse_with_value"), QStringLiteral("SYSTUN"), QStringLiteral("BEFORE"),
                      QStringLiteral("RAISE EXCEPTION 'refused %', NEW.value USING DETAIL = 'the value was ' || NEW.value;"),
                      {}, {});
    }
    QStringList typed = {
        QStringLiteral("alter user x password /* c */ 'p4ss'"),
        QStringLiteral("alter user x password 'p4'\n  'ss'"),
        QStringLiteral("alter role x encrypted password E'p4\\'ss'"),
        QStringLiteral("alter role x with password $pw$p4ss$pw$ valid until 'infinity'"),
        QStringLiteral("select dblink_connect('host=h user=x password=p4ss')"),
        QStringLiteral("update USERROLE set lpass = 'p4ss' where username = 'NOBODY'"),
        QStringLiteral("insert into USERROLE values ('X', 'USER', 'p4ss')"),
        testingOnPostgres() ? QStringLiteral("insert into SYSTUN (code, descr, value) values ('sypwdx', 'x', 'p4ss')")
                            : QStringLiteral("update USERROLE set lpass = \"p4ss\" where username = 'NOBODY'"),
    };
    runcmd form;
    for (const QString& statement : typed) {
        form.Text1->clear();
        form.Text1->setFocus();
        const QStringList lines = statement.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(form.Text1, Qt::Key_Return);
            QTest::keyClicks(form.Text1, lines[i]);
        }
        ui().expectMessage(QString());   // refused by the engine, or run: on record all the same
        form.Command1->setFocus();
        QTest::keyClick(form.Command1, Qt::Key_Return);
    }
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('RAD', 'Radiology', 'Y')"));
    form.Text1->setPlainText(QStringLiteral("update DMAST set name = 'Imaging' where code = 'RAD'"));
    ui().expectMessage(QStringLiteral("Command executed"));
    form.Command1->click();

    const QString log = errorLog();
    for (const char* recorded :
         {"Run Command: alter user x password /* c */ '***'", "Run Command: alter user x password '***'\n  '***'",
          "Run Command: alter role x encrypted password E'***'",
          "Run Command: alter role x with password $pw$***$pw$ valid until '***'",
          "Run Command: select dblink_connect('***')",
          "Run Command: update USERROLE set lpass = '***' where username = '***'",
          "Run Command: insert into USERROLE values ('***', '***', '***')",
          "Run Command: update DMAST set name = 'Imaging' where code = 'RAD'"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(recorded))) << recorded << "\n" << log.toStdString();
    if (testingOnPostgres())
        EXPECT_TRUE(log.contains(QStringLiteral("refused ***"))) << "the engine's words, masked: " << log.toStdString();
    else
        EXPECT_TRUE(log.contains(QStringLiteral("Run Command: update USERROLE set lpass = \"***\" where username = '***'")));
    for (QDirIterator files(home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = files.next();
        if (QFileInfo(path).fileName().startsWith(QStringLiteral("vitalora.db")))
            continue;   // the database holds what the window wrote
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_FALSE(file.readAll().contains("p4ss")) << path.toStdString();
    }
}

TEST_F(AdminToolsTest, OtherHospitalDataKeepsOneRowAndNeverShowsItsPassword)
{
    run(QStringLiteral("INSERT INTO keslink (kesdsn, kesusr, kespwd) VALUES ('OLD', 'old', 'oldpw'), ('OLD2', 'x', 'y')"));
    {
        KestromData form;
        form.load();
        EXPECT_EQ(form.Text1->text(), u"OLD");
        EXPECT_TRUE(form.Text3->text().isEmpty()) << "the password is never read back into the window";
        EXPECT_EQ(form.Text3->echoMode(), QLineEdit::Password);
        form.Text1->clear();
        QTest::keyClicks(form.Text1, QStringLiteral("CITYHOSP"));
        form.Text2->clear();
        QTest::keyClicks(form.Text2, QStringLiteral("reader"));
        form.Command1->click();   // the password left blank: kept
    }
    // The password an earlier program stored in the clear is kept, sealed now.
    EXPECT_EQ(rowsOf(QStringLiteral("select kesdsn, kesusr from keslink")), QStringList{"CITYHOSP|reader"});
    EXPECT_EQ(link(), u"oldpw");

    saveOtherHospitalSettings(QStringLiteral("CITYHOSP"), QStringLiteral("reader"), QStringLiteral("s3cret"));
    EXPECT_EQ(link(), u"s3cret");
    const QStringList sealed = rowsOf(QStringLiteral("select kespwd from keslink"));
    EXPECT_EQ(otherHospitalLinkRefusal(QStringLiteral("A23456789012"), {}, {}),
              u"Data source can hold at most 10 characters.");

    // A save the database refuses leaves the row there was.
    refuseRowsWhere(QStringLiteral("keslink"), QStringLiteral("kesusr"), QStringLiteral("BAD"));
    EXPECT_NE(errorNumberOf([] { saveOtherHospitalSettings(QStringLiteral("X"), QStringLiteral("bad"), {}); }), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("select kespwd from keslink")), sealed);
}

TEST_F(AdminToolsTest, ASettingsTableExportedAndImportedBackIsIdentical)
{
    run(QStringLiteral("DELETE FROM SYSTUN"));
    run(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type, pos, remarks) VALUES "
                       "('syhead1', 'Heading', 'City <Hospital> ]]> & Co', 'T', 1, NULL), "
                       "('syflag', 'A flag', 'Y', 'C', 2, 'two' || char(10) || 'lines'), "
                       "('sysmtppwd', 'Mail password', 'secret', 'T', 3, NULL)")
            .replace(QStringLiteral("char(10)"), testingOnPostgres() ? QStringLiteral("chr(10)") : QStringLiteral("char(10)")));
    const QStringList before = settings();
    const QString path = home() + QStringLiteral("/ExpSetting.xml");
    writeTablesXml(path, {QStringLiteral("SYSTUN")});

    run(QStringLiteral("UPDATE SYSTUN SET value = 'changed', pos = 9"));
    run(QStringLiteral("INSERT INTO SYSTUN (code, value) VALUES ('syextra', 'extra')"));
    frmImportSettings form;
    ui().expectOpenFile(path);
    form.cmdBrowse->click();
    ASSERT_EQ(form.lstTables->count(), 1);
    EXPECT_EQ(form.lstTables->item(0)->text(), u"SYSTUN");
    ui().expectMessage(QStringLiteral("Please select atleast one table to import"));
    form.cmdImport->click();
    form.lstTables->item(0)->setCheckState(Qt::Checked);
    ui().expectMessage(QStringLiteral("Importing data will overwrite all your existing Data for the items you have selected."),
                       MsgResult::Yes)
        .expectMessage(QStringLiteral("Data imported"));
    form.cmdImport->click();
    QStringList expected = before;
    for (QString& row : expected)
        if (row.startsWith(QStringLiteral("sysmtppwd|")))
            row.replace(QStringLiteral("|secret|T|3|"), QStringLiteral("|changed|T|9|"));   // never exported, kept
    EXPECT_EQ(settings(), expected);
}

TEST_F(AdminToolsTest, ABrokenFileOrARefusedRowChangesNothing)
{
    run(QStringLiteral("DELETE FROM SYSTUN"));
    run(QStringLiteral("INSERT INTO SYSTUN (code, value) VALUES ('sya', 'one'), ('syb', 'two')"));
    run(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('RAD', 'Radiology', 'Y')"));
    const QString path = home() + QStringLiteral("/ExpSetting.xml");
    writeTablesXml(path, {QStringLiteral("SYSTUN"), QStringLiteral("DMAST")});
    const QStringList before = settings();

    // Cut off half-way: refused when read, nothing listed.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const QString broken = home() + QStringLiteral("/broken.xml");
    QFile cut(broken);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.left(whole.size() / 2));
    cut.close();
    frmImportSettings form;
    form.txtFile->setText(broken);
    ui().expectMessage(QStringLiteral("is not a settings export file"));
    form.loadFile();
    EXPECT_EQ(form.lstTables->count(), 0);

    // The second table refused half-way: the first is back as it was too.
    run(QStringLiteral("UPDATE SYSTUN SET value = 'edited'"));
    const QStringList edited = settings();
    run(QStringLiteral("DELETE FROM DMAST"));
    refuseRowsWhere(QStringLiteral("DMAST"), QStringLiteral("code"), QStringLiteral("RAD"));
    EXPECT_NE(errorNumberOf([&] {
                  importTables(readTablesXml(path), {QStringLiteral("SYSTUN"), QStringLiteral("DMAST")});
              }),
              0);
    EXPECT_EQ(settings(), edited);
    EXPECT_NE(edited, before);
}

// The program's own export of bills and payments, imported back after more payments on a database
// whose exported days are closed: the unchanged rows of the closed days stand, nothing is removed
// or written again, and every bill keeps the paid amount of its live payments; the file of a
// closed day's receipt changed is refused and changes nothing.
TEST_F(AdminToolsTest, TheBillsExportImportedBackLeavesTheClosedDaysAndThePaidAmountsAsTheyAre)
{
    const QDateTime day(QDate(2026, 3, 1), QTime(10, 0));
    run(QStringLiteral("INSERT INTO BILLS (Patno, typ, bdate, admission, amt, totalamt, paid) "
                       "VALUES ('I1', 'I', ?, ?, 2000, 2000, 1000)"),
        {day, day});
    run(QStringLiteral("INSERT INTO BILLTR (Patno, sno, icode, qty, rate, amt, bdate) "
                       "VALUES ('I1', '1', 'ROOM', 1, 2000, 2000, ?)"),
        {day});
    run(QStringLiteral("INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, ptype, drcr, amt, bdate) "
                       "VALUES ('R1', 'I1', 1, 'C', 'PA', 'C', 1000, ?)"),
        {day});
    const QString path = home() + QStringLiteral("/bills.xml");
    writeTablesXml(path, {QStringLiteral("BILLS"), QStringLiteral("BILLTR"), QStringLiteral("PAYMENT")});
    run(QStringLiteral("INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, ptype, drcr, amt, bdate) "
                       "VALUES ('R2', 'I1', 2, 'C', 'PA', 'C', 410, ?)"),
        {day.addDays(20)});
    run(QStringLiteral("UPDATE BILLS SET paid = 1410"));
    run(QStringLiteral("INSERT INTO DayCloseTab (cdate) VALUES (?)"), {QDateTime(QDate(2026, 3, 10), QTime(23, 59))});
    run(QStringLiteral("INSERT INTO SYSTUN (code, value) VALUES ('sydayclose', 'Y')"));
    loadTuningCache();
    const QStringList marked{QStringLiteral("BILLS"), QStringLiteral("BILLTR"), QStringLiteral("PAYMENT")};
    const SupportMoneyWrites::Suspended programOnly;
    importTables(readTablesXml(path), marked);
    EXPECT_EQ(rowsOf(QStringLiteral("select rectno from PAYMENT order by rectno")),
              (QStringList{QStringLiteral("R1")})) << "R2 is not in the file: it goes, an open day's receipt";
    EXPECT_EQ(rowsOf(QStringLiteral("select paid from BILLS")), QStringList{QStringLiteral("1000")})
        << "BILLS.paid follows the live payments, not the file";
    EXPECT_EQ(rowsOf(QStringLiteral("select Remarks from TransferLog order by Remarks")),
              (QStringList{QStringLiteral("BILLS imported (data import): 0 rows removed, 0 written, 1 unchanged"),
                           QStringLiteral("BILLTR imported (data import): 0 rows removed, 0 written, 1 unchanged"),
                           QStringLiteral("PAYMENT imported (data import): 1 rows removed, 0 written, 1 unchanged")}));

    // The closed day's receipt changed in the file: refused, the tables as they were.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("<Fld Name='amt' Type='5'><![CDATA[1000]]>"));
    text.replace("<Fld Name='amt' Type='5'><![CDATA[1000]]>", "<Fld Name='amt' Type='5'><![CDATA[999]]>");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    const QStringList before = rowsOf(QStringLiteral("select rectno, amt from PAYMENT"));
    const QString refusal = refusalOf([&] { importTables(readTablesXml(path), marked); });
    EXPECT_TRUE(refusal.startsWith(u"Nothing has been imported: registration I1: ")) << refusal.toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("select rectno, amt from PAYMENT")), before);
}

// An older export's amounts imported, kept as the program stores them now: a receipt the file holds
// unrounded and the database holds otherwise is stored in paise, a receipt unrounded alike in both
// stays as it was, and the bill's paid amount follows the receipts.
TEST_F(AdminToolsTest, AnOlderExportsUnroundedReceiptIsImportedInPaiseAndOneUnchangedStaysAsItWas)
{
    // The rows as an older version wrote them, exported.
    const QDateTime day(QDate(2024, 3, 1), QTime(10, 0));
    registrationRow(QStringLiteral("I1"), QStringLiteral("I"), day)
        .set("amt", 2000)
        .set("totalamt", 2000)
        .set("paid", 1019.83208)
        .write();
    billLineRow(QStringLiteral("I1"), QStringLiteral("1"), QStringLiteral("ROOM"), 2000, day).write();
    paymentRow(QStringLiteral("R1"), QStringLiteral("I1"), QStringLiteral("PA"), 12.49875, day).write();
    paymentRow(QStringLiteral("R2"), QStringLiteral("I1"), QStringLiteral("PA"), 7.33333, day).write();
    paymentRow(QStringLiteral("R3"), QStringLiteral("I1"), QStringLiteral("PA"), 1000, day).write();
    const QString path = home() + QStringLiteral("/bills.xml");
    writeTablesXml(path, {QStringLiteral("BILLS"), QStringLiteral("BILLTR"), QStringLiteral("PAYMENT")});
    // Since then the first receipt was put right on this database.
    executeQuery(SqlFragment(QStringLiteral("update PAYMENT set amt = 12 where rectno = 'R1'")));
    executeQuery(SqlFragment(QStringLiteral("update BILLS set paid = 1019.33333")));

    const SupportMoneyWrites::Suspended programOnly;   // the import writes through the money door
    frmImportSettings form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ui().expectOpenFile(path);
    QTest::mouseClick(form.cmdBrowse, Qt::LeftButton);
    ASSERT_EQ(form.lstTables->count(), 3);
    form.lstTables->setFocus();
    for (int i = 0; i < form.lstTables->count(); ++i) {
        form.lstTables->setCurrentRow(i);
        QTest::keyClick(form.lstTables, Qt::Key_Space);
        ASSERT_EQ(form.lstTables->item(i)->checkState(), Qt::Checked) << i;
    }
    ui().expectMessage(QStringLiteral("Importing data will overwrite"), MsgResult::Yes)
        .expectMessage(QStringLiteral("Data imported"));
    QTest::mouseClick(form.cmdImport, Qt::LeftButton);

    QStringList stored;
    for (const char* select :
         {"select totalamt, amt, paid from BILLS", "select rtrim(icode) as icode, qty, rate, amt from BILLTR",
          "select rtrim(rectno) as rectno, amt from PAYMENT order by rectno",
          "select remarks from TransferLog order by remarks"})
        stored += cellsOf(QString::fromLatin1(select));
    // R1 from the file in paise (12.49875 to 12.50); R2, as unrounded in the file as stored, not
    // written; paid the sum of the receipts.
    const QStringList expected{
        QStringLiteral("totalamt=2000 amt=2000 paid=1019.83333"),
        QStringLiteral("icode='ROOM' qty=1 rate=2000 amt=2000"),
        QStringLiteral("rectno='R1' amt=12.5"),
        QStringLiteral("rectno='R2' amt=7.33333"),
        QStringLiteral("rectno='R3' amt=1000"),
        QStringLiteral("remarks='BILLS imported (data import): 0 rows removed, 0 written, 1 unchanged'"),
        QStringLiteral("remarks='BILLTR imported (data import): 0 rows removed, 0 written, 1 unchanged'"),
        QStringLiteral("remarks='PAYMENT imported (data import): 0 rows removed, 1 written, 2 unchanged'")};
    EXPECT_EQ(stored.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST_F(AdminToolsTest, FormExportWritesTheTablesItWasGiven)
{
    run(QStringLiteral("INSERT INTO BILLS (Patno, typ) VALUES ('O1', 'O')"));
    frmexport form({QStringLiteral("bills"), QStringLiteral("billtr")});
    ASSERT_EQ(form.lstTables->count(), 2);
    EXPECT_EQ(form.lstTables->item(1)->checkState(), Qt::Checked);
    const QString path = home() + QStringLiteral("/bills.xml");
    ui().expectSaveFile(path).expectMessage(QStringLiteral("Data exported to "));
    form.cmdExport->click();
    const QList<ImportedTable> tables = readTablesXml(path);
    ASSERT_EQ(tables.size(), 1) << "an empty table writes no element";
    EXPECT_EQ(tables[0].name.toUpper(), u"BILLS");
    EXPECT_EQ(tables[0].rows.size(), 1);

    frmexport unknown({QStringLiteral("nosuch")});
    ui().expectMessage(QStringLiteral("There is no table named \"nosuch\""));
    unknown.cmdExport->click();
}

}  // namespace
}  // namespace vitalora::test
