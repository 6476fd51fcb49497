/*
 * Gives each test a database of its own and the settings that go with it. On SQLite, SetUp copies
 * a template file that the first process to need it builds under a lock; on PostgreSQL it takes a
 * slot of the pool. The type and connection string then go into app() for further connections and
 * into an environment variable for child processes. TearDown closes the connection and drops the
 * extra PostgreSQL databases. ServerLogin stands apart and works through short administrator
 * connections.
 */
#include "support/test_database.h"

#include "support/database_pool.h"

#include "data/app_state.h"
#include "data/connection_string.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema/data_steps.h"
#include "data/schema_upgrade.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLockFile>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

namespace vitalora::test {

namespace {

QString templateFolder()
{
    QDir().mkpath(QStringLiteral(VITALORA_TEST_TEMPLATE_DIR));
    return QStringLiteral(VITALORA_TEST_TEMPLATE_DIR);
}

// Built once per schema and list of data steps (a step added runs in a template of its own): the
// lock file keeps parallel test processes from building it twice.
QString sqliteTemplate()
{
    // The first 8 hex digits of the hash go into the file name, so another list of data steps
    // leads to another file and an old template is not taken for the new one.
    const QString steps = QString::fromLatin1(
        QCryptographicHash::hash(dataStepNames().join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const QString path = templateFolder() + QStringLiteral("/sqlite-%1-%2.db").arg(schema().fingerprint(), steps);
    if (QFile::exists(path))
        return path;
    QLockFile lock(path + QStringLiteral(".lock"));
    // Zero turns off expiry by age, so a slow build does not lose its lock to a waiting process.
    lock.setStaleLockTime(0);
    lock.lock();
    // Asked again under the lock: another process may have finished the template while this one
    // waited.
    if (!QFile::exists(path)) {
        // Built under another name and renamed when complete, because the check above takes any
        // file at path for a finished template. Remains of a build that died are removed first.
        const QString building = path + QStringLiteral(".building");
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-wal"));
        QFile::remove(building + QStringLiteral("-shm"));
        {
            Connection c;
            c.open(QStringLiteral("Database=%1;").arg(building), QStringLiteral("SQLITE"));
            upgradeSchema(c);
            // Brings the write-ahead log into the main file and then leaves that mode, so that
            // copying the one file copies the whole database.
            c.executeUtility(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            c.executeUtility(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        QFile::rename(building, path);
    }
    return path;
}

}  // namespace

bool testingOnPostgres()
{
    // An empty variable counts the same as an unset one: SQLite.
    return !qEnvironmentVariable("VITALORA_TEST_PG").isEmpty();
}

QString engineName()
{
    return testingOnPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

void registerForTests()
{
    static bool done = false;
    if (!done) {
        registerAll();
        done = true;
    }
}

// The registries are filled before the database is prepared, since the template's name and content
// come from them.
void DbTest::SetUp()
{
    VitaloraTest::SetUp();
    registerForTests();
    keepRegistries();
    QString connectString;
    QString type;
    if (testingOnPostgres()) {
        connectString = preparePoolSlot(dbConnection());   // opened on the slot
        type = QStringLiteral("POSTGRES");
    } else {
        const QString path = home() + QStringLiteral("/vitalora.db");
        ASSERT_TRUE(QFile::copy(sqliteTemplate(), path));
        // The copy takes over the template's permissions; the test has to be able to write to it.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        connectString = QStringLiteral("Database=%1;").arg(path);
        type = QStringLiteral("SQLITE");
        dbConnection().open(connectString, type);
    }
    app().databaseType = type;
    app().connectString = connectString;
    // The page margins the start-up reads from a new hospital's settings (syleft 1, sytop 0), not
    // the in-memory defaults before it: printed output in a test is what a hospital prints.
    app().pageLeft = 1;
    app().pageTop = 0;
    // Written as type, bar, connection string, for example "SQLITE|Database=/tmp/x/vitalora.db;",
    // and taken apart by openParentTestDatabase().
    qputenv("VITALORA_TEST_DB", (type + QStringLiteral("|") + connectString).toUtf8());
}

void DbTest::TearDown()
{
    fixServerDate({});
    dbConnection().close();
    // The slot stays for the next test of this process's place in the run; the empty databases go.
    if (!extraPgDatabases_.isEmpty()) {
        // Connected to the maintenance database, as PostgreSQL does not drop a database from a
        // session that is connected to it.
        Connection server;
        server.open(pgTestConnectString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
        for (const QString& name : extraPgDatabases_)
            dropPgDatabase(server, name);
    }
    VitaloraTest::TearDown();
}

std::unique_ptr<Connection> DbTest::openSecondConnection() const
{
    auto c = std::make_unique<Connection>();
    c->open(app().connectString, app().databaseType);
    return c;
}

QString DbTest::createEmptyDatabase()
{
    // The second call in process 4711 gives empty2.db in the test's home on SQLite, or vt_e4711_2
    // on PostgreSQL. The SQLite branch returns a connection string without creating the file; the
    // PostgreSQL database is made at once and remembered for TearDown.
    const int n = ++emptyDatabases_;
    if (!testingOnPostgres())
        return QStringLiteral("Database=%1/empty%2.db;").arg(home()).arg(n);
    const QString name = QStringLiteral("vt_e%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
    createPostgresDatabase(qEnvironmentVariable("VITALORA_TEST_PG"), name);
    countDatabaseMade(name);
    extraPgDatabases_.append(name);
    return pgTestConnectString(name);
}

void openParentTestDatabase()
{
    // A second workstation's fixtures write as the parent's do.
    static SupportMoneyWrites childWrites;
    registerForTests();
    const QString spec = qEnvironmentVariable("VITALORA_TEST_DB");
    // Cut at the first bar, so a bar inside the connection string would survive. SetUp of the
    // parent test must have set the variable.
    const qsizetype bar = spec.indexOf(u'|');
    app().databaseType = spec.left(bar);
    app().connectString = spec.mid(bar + 1);
    dbConnection().open(app().connectString, app().databaseType);
}

// The name goes into SQL without quotes, where PostgreSQL folds it to lower case, while drop()
// compares it exactly; stem must therefore be a plain lower-case identifier. The password consists
// of hex digits, so it needs no escaping inside its quotes.
ServerLogin::ServerLogin(const QString& stem)
    : name_(QStringLiteral("%1_%2").arg(stem).arg(QCoreApplication::applicationPid())),
      password_(QUuid::createUuid().toString(QUuid::Id128).left(20))
{
    drop();   // one a test that died left behind
}

ServerLogin::~ServerLogin()
{
    // An exception leaving a destructor would end the whole test process; an Error becomes a
    // failure of this test instead.
    try {
        drop();
    } catch (const Error& e) {
        ADD_FAILURE() << "the login " << name_.toStdString() << " stays: " << e.description().toStdString();
    }
}

void ServerLogin::make(const QString& attributes)
{
    asServerAdmin({QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' %3").arg(name_, password_, attributes)});
}

QString ServerLogin::connectString(const QString& database) const
{
    // Starts from the test server's string, so that host and other settings stay and the login
    // alone changes.
    ConnectionString cs = ConnectionString::parse(pgTestConnectString(database));
    cs.set(QStringLiteral("User"), name_);
    cs.set(QStringLiteral("Password"), password_);
    return cs.toString();
}

// Runs the statements in order on one connection and throws an Error when no administrator string
// is set.
void ServerLogin::asServerAdmin(const QStringList& statements)
{
    const QString admin = qEnvironmentVariable("VITALORA_TEST_PG_ADMIN");
    if (admin.isEmpty())
        throw Error(err::InvalidProcedureCall, QStringLiteral("VITALORA_TEST_PG_ADMIN is not set (tools/pg-test-server sets it)"));
    Connection c;
    c.open(admin, QStringLiteral("POSTGRES"));
    for (const QString& statement : statements)
        c.executeUtility(statement);
}

void ServerLogin::drop() const
{
    QStringList statements;
    {
        Connection c;
        c.open(qEnvironmentVariable("VITALORA_TEST_PG_ADMIN"), QStringLiteral("POSTGRES"));
        // Its sessions, closed by the test, are gone from the server before the test ends: the next
        // test's reset of the slot, under the program's login, could not end them.
        const SqlFragment sessions(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = ?"), {name_});
        // Asks every 20 ms, for at most 10 seconds, whether the login's sessions are gone, and
        // goes on after that either way.
        for (QDeadlineTimer deadline(10000); c.select(sessions).value(0).toInt() > 0 && !deadline.hasExpired();)
            QThread::msleep(20);
        for (Recordset rs = c.select(SqlFragment(
                 QStringLiteral("SELECT d.datname FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba WHERE r.rolname = ?"),
                 {name_}));
             !rs.eof(); rs.moveNext())
            statements.append(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(rs.value(0).toString()));
    }
    // Comes after the databases, because PostgreSQL refuses to drop a role that still owns one. IF
    // EXISTS lets the constructor call this for a login that was not made yet.
    statements.append(QStringLiteral("DROP ROLE IF EXISTS %1").arg(name_));
    asServerAdmin(statements);
}

QString billField(const QString& patno, const char* column)
{
    // The number is trimmed too, so a padded patno from a form or record can be passed as it is.
    return lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"), QString::fromLatin1(column))
        .trimmed();
}

}  // namespace vitalora::test
