#pragma once
// Tests against the real schema. Each test gets a database in the state of a template that the real
// schema upgrade brought up once per engine and schema: a file copy on SQLite; on PostgreSQL the
// database of its slot in the pool, brought back to the template (support/database_pool.h). The engine is PostgreSQL when VITALORA_TEST_PG holds a server's
// connection string (tools/pg-test-server sets it), else SQLite.

#include "support/fixture.h"

#include "data/connection.h"

#include <memory>

namespace vitalora::test {

bool testingOnPostgres();
QString engineName();   // "SQLite" or "PostgreSQL"

class DbTest : public VitaloraTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Another connection to this test's database (as a second workstation would open it).
    std::unique_ptr<Connection> openSecondConnection() const;
    // A new, empty database on the test's engine (dropped at the end of the test); returns its
    // connection string. Its database type is app().databaseType.
    QString createEmptyDatabase();

private:
    QStringList extraPgDatabases_;
    int emptyDatabases_ = 0;
};

// PostgreSQL: a login of a test's own on the test server, made and dropped by the server's own
// superuser (VITALORA_TEST_PG_ADMIN) on the maintenance database alone, each of its connections
// closed at once: the pool's databases never see it, and the program's login, which is no
// superuser, could not end its sessions there. Dropped when it goes, with the databases it owns;
// what it was granted in a pool database the test revokes there first, as the owner.
class ServerLogin {
public:
    explicit ServerLogin(const QString& stem);   // named stem_<pid>, not made yet
    ~ServerLogin();
    ServerLogin(const ServerLogin&) = delete;
    ServerLogin& operator=(const ServerLogin&) = delete;

    const QString& name() const { return name_; }
    const QString& password() const { return password_; }
    // CREATE ROLE name LOGIN PASSWORD '...' with these attributes after it.
    void make(const QString& attributes);
    // The test server's connection string for a database under this login.
    QString connectString(const QString& database) const;
    // Statements the server's superuser runs on the maintenance database.
    static void asServerAdmin(const QStringList& statements);

private:
    void drop() const;
    QString name_;
    QString password_;
};

// A column of a registration's BILLS row, trimmed.
QString billField(const QString& patno, const char* column);

// In a child process started by a DbTest: opens the parent test's database as dbConnection().
void openParentTestDatabase();

// Fills the schema registry and the named-function registries as start-up does; the template
// database is built from the result.
void registerForTests();

}  // namespace vitalora::test
