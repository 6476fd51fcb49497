#include "support/test_database.h"

#include "data/app_state.h"
#include "data/connection_string.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QLockFile>
#include <QThread>

#include <gtest/gtest.h>

namespace vitalora::test {

namespace {

QString templateFolder()
{
    QDir().mkpath(QStringLiteral(VITALORA_TEST_TEMPLATE_DIR));
    return QStringLiteral(VITALORA_TEST_TEMPLATE_DIR);
}

QString pgServer()
{
    return qEnvironmentVariable("VITALORA_TEST_PG");
}

QString pgConnectString(const QString& database)
{
    ConnectionString cs = ConnectionString::parse(pgServer());
    cs.set(QStringLiteral("Database"), database);
    return cs.toString();
}

// Built once per schema: the lock file keeps parallel test processes from building it twice.
QString sqliteTemplate()
{
    const QString path = templateFolder() + QStringLiteral("/sqlite-%1.db").arg(schema().fingerprint());
    if (QFile::exists(path))
        return path;
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    lock.lock();
    if (!QFile::exists(path)) {
        const QString building = path + QStringLiteral(".building");
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-wal"));
        QFile::remove(building + QStringLiteral("-shm"));
        {
            Connection c;
            c.open(QStringLiteral("Database=%1;").arg(building), QStringLiteral("SQLITE"));
            upgradeSchema(c);
            c.executeUtility(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            c.executeUtility(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        QFile::rename(building, path);
    }
    return path;
}

QString postgresTemplate()
{
    const QString name = QStringLiteral("vt_tpl_%1").arg(schema().fingerprint());
    QLockFile lock(templateFolder() + QStringLiteral("/pg-%1-%2.lock")
                                          .arg(ConnectionString::parse(pgServer()).value({"Port"}), name));
    lock.setStaleLockTime(0);
    lock.lock();
    Connection server;
    server.open(pgConnectString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
    Recordset found = server.select(SqlFragment(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}));
    if (found.recordCount() == 0) {
        const QString building = name + QStringLiteral("_b");
        server.executeUtility(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
        createPostgresDatabase(pgServer(), building);
        {
            Connection c;
            c.open(pgConnectString(building), QStringLiteral("POSTGRES"));
            upgradeSchema(c);
        }
        server.executeUtility(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    }
    return name;
}

}  // namespace

bool testingOnPostgres()
{
    return !pgServer().isEmpty();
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

void DbTest::SetUp()
{
    VitaloraTest::SetUp();
    registerForTests();
    keepRegistries();
    QString connectString;
    QString type;
    if (testingOnPostgres()) {
        const QString tpl = postgresTemplate();
        pgDatabase_ = QStringLiteral("vt_t%1_%2").arg(QCoreApplication::applicationPid()).arg(qHash(home()) & 0xffffff);
        // CREATE DATABASE ... TEMPLATE refuses while another session copies the same template.
        for (int attempt = 0;; ++attempt) {
            try {
                createPostgresDatabase(pgServer(), pgDatabase_, tpl);
                break;
            } catch (const Error&) {
                if (attempt >= 50)
                    throw;
                QThread::msleep(100);
            }
        }
        connectString = pgConnectString(pgDatabase_);
        type = QStringLiteral("POSTGRES");
    } else {
        const QString path = home() + QStringLiteral("/vitalora.db");
        ASSERT_TRUE(QFile::copy(sqliteTemplate(), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        connectString = QStringLiteral("Database=%1;").arg(path);
        type = QStringLiteral("SQLITE");
    }
    dbConnection().open(connectString, type);
    app().databaseType = type;
    app().connectString = connectString;
    // The page margins the start-up reads from a new hospital's settings (syleft 1, sytop 0), not
    // the in-memory defaults before it: printed output in a test is what a hospital prints.
    app().pageLeft = 1;
    app().pageTop = 0;
    qputenv("VITALORA_TEST_DB", (type + QStringLiteral("|") + connectString).toUtf8());
}

void DbTest::TearDown()
{
    fixServerDate({});
    dbConnection().close();
    if (!pgDatabase_.isEmpty()) {
        Connection server;
        server.open(pgConnectString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
        for (const QString& name : extraPgDatabases_ + QStringList{pgDatabase_})
            server.executeUtility(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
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
    const int n = ++emptyDatabases_;
    if (!testingOnPostgres())
        return QStringLiteral("Database=%1/empty%2.db;").arg(home()).arg(n);
    const QString name = pgDatabase_ + QStringLiteral("_e%1").arg(n);
    createPostgresDatabase(pgServer(), name);
    extraPgDatabases_.append(name);
    return pgConnectString(name);
}

void openParentTestDatabase()
{
    // A second workstation's fixtures write as the parent's do.
    static SupportMoneyWrites childWrites;
    registerForTests();
    const QString spec = qEnvironmentVariable("VITALORA_TEST_DB");
    const qsizetype bar = spec.indexOf(u'|');
    app().databaseType = spec.left(bar);
    app().connectString = spec.mid(bar + 1);
    dbConnection().open(app().connectString, app().databaseType);
}

QString billField(const QString& patno, const char* column)
{
    return lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"), QString::fromLatin1(column))
        .trimmed();
}

}  // namespace vitalora::test
