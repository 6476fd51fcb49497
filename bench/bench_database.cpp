#include "bench_database.h"

#include "data/app_state.h"
#include "data/connection_string.h"

#include <QCoreApplication>

namespace vitalora::bench {

namespace {
QString pgWith(const QString& database)
{
    ConnectionString cs = ConnectionString::parse(qEnvironmentVariable("VITALORA_TEST_PG"));
    cs.set(QStringLiteral("Database"), database);
    return cs.toString();
}
}  // namespace

BenchDatabase::BenchDatabase() : postgres_(!qEnvironmentVariableIsEmpty("VITALORA_TEST_PG"))
{
    qputenv("VITALORA_HOME", dir_.path().toUtf8());
    resetApp();
    app().databaseType = postgres_ ? QStringLiteral("POSTGRES") : QStringLiteral("SQLITE");
    app().connectString = newDatabase();
    dbConnection().open(app().connectString, app().databaseType);
}

BenchDatabase::~BenchDatabase()
{
    resetApp();
    if (postgres_) {
        Connection server;
        server.open(pgWith(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
        for (const QString& name : pgDatabases_)
            server.executeUtility(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
}

QString BenchDatabase::newDatabase()
{
    const QString name = QStringLiteral("vt_bench%1_%2").arg(QCoreApplication::applicationPid()).arg(pgDatabases_.size());
    if (!postgres_) {
        pgDatabases_.append(name);
        return QStringLiteral("Database=%1/%2.db;").arg(dir_.path(), name);
    }
    createPostgresDatabase(qEnvironmentVariable("VITALORA_TEST_PG"), name);
    pgDatabases_.append(name);
    return pgWith(name);
}

}  // namespace vitalora::bench
