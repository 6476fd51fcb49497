// The PostgreSQL tests' pool of databases: whatever a test leaves in its slot (rows, a template row
// deleted, a sequence drawn from, a session still open; a new table, a changed column, a trigger, a
// constraint, a function), the next set-up finds the template's catalogue, rows and sequences, the
// rows emptied in place and the catalogue's changes copied over anew; a child process of a test
// works on its parent's slot and resets nothing. The child routine poolTiming (run by hand under
// tools/pg-test-server: test_data --vitalora-child=poolTiming ROUNDS) prints how long the set-up
// of an unchanged slot takes against the copy of the template and the drop it replaces.

#include "support/child_process.h"
#include "support/database_pool.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vitalora::test {
namespace {

// What a typical test leaves behind: a registration and a patient.
void leaveRows(Connection& c)
{
    c.executeUtility(QStringLiteral("INSERT INTO BILLS (patno, typ) VALUES ('I0000001', 'I')"));
    c.executeUtility(QStringLiteral("INSERT INTO PATIENT (code, Name) VALUES ('P1', 'Asha')"));
}

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

}  // namespace

// Child: counts the parent's rows in BILLS on the parent's database.
VITALORA_CHILD(countParentBills)
{
    openParentTestDatabase();
    std::printf("bills=%lld\n", static_cast<long long>(countRows(QStringLiteral("*"), QStringLiteral("BILLS"))));
    return 0;
}

// Not a test: the set-up of an unchanged slot against the copy and drop it replaces, each with the
// test's connection opened on the result, in milliseconds (median of the rounds).
VITALORA_CHILD(poolTiming)
{
    registerForTests();
    const int rounds = std::max(1, args.value(0, QStringLiteral("20")).toInt());
    const PoolTemplate& tpl = poolTemplate();
    std::vector<double> reset, copy;
    Connection c;
    preparePoolSlot(c);
    Connection server;
    server.open(pgTestConnectString(QStringLiteral("postgres")), QStringLiteral("POSTGRES"));
    const QString name = QStringLiteral("vt_timing_copy");
    dropPgDatabase(server, name);
    for (int i = 0; i < rounds; ++i) {
        leaveRows(c);
        c.close();
        QElapsedTimer t;
        t.start();
        SlotReset how = SlotReset::Made;
        preparePoolSlot(c, &how);
        reset.push_back(t.nsecsElapsed() / 1e6);
        if (how != SlotReset::Emptied)
            return 1;

        t.restart();
        createPostgresDatabase(qEnvironmentVariable("VITALORA_TEST_PG"), name, tpl.name);
        Connection copied;
        copied.open(pgTestConnectString(name), QStringLiteral("POSTGRES"));
        double ms = t.nsecsElapsed() / 1e6;
        leaveRows(copied);
        t.restart();
        copied.close();
        dropPgDatabase(server, name);
        copy.push_back(ms + t.nsecsElapsed() / 1e6);
    }
    std::printf("rounds %d: reset of an unchanged slot %.1f ms, copy and drop %.1f ms (medians)\n",
                rounds, median(reset), median(copy));
    return 0;
}

namespace {

class DatabasePoolTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!testingOnPostgres())
            GTEST_SKIP() << "the pool holds the PostgreSQL tests' databases; on SQLite each test copies a file";
    }
    static void run(const char* sql) { dbConnection().executeUtility(QString::fromLatin1(sql)); }
    static qint64 rowsOf(const char* table)
    {
        return countRows(QStringLiteral("*"), QString::fromLatin1(table));
    }
    // The next test's set-up, as it finds the slot.
    static SlotReset nextSetUp()
    {
        SlotReset how = SlotReset::Made;
        preparePoolSlot(dbConnection(), &how);
        return how;
    }
    static int sessionsOnTheSlot()
    {
        return dbConnection()
            .runCached(SqlFragment(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                  "current_database()")))
            .toInt();
    }
};

TEST_F(DatabasePoolTest, RowsATemplateRowDeletedADrawnSequenceAndASessionLeftAreUndoneInPlace)
{
    const PoolTemplate& tpl = poolTemplate();
    ASSERT_TRUE(tpl.rowTables.contains(QStringLiteral("public.upgradesteps"), Qt::CaseInsensitive))
        << tpl.rowTables.join(u',').toStdString();
    const qint64 steps = rowsOf("UPGRADESTEPS");
    ASSERT_GT(steps, 0);
    EXPECT_EQ(tablesWithRows(dbConnection()), tpl.rowTables) << "the set-up left only the template's rows";

    run("INSERT INTO BILLS (patno, typ) VALUES ('I0000001', 'I')");
    run("INSERT INTO SERVICE (code, name) VALUES ('OXY', 'Oxygen')");
    run("DELETE FROM UPGRADESTEPS WHERE step = (SELECT min(step) FROM UPGRADESTEPS)");
    run("UPDATE UPGRADESTEPS SET done = NULL");
    dbConnection().runCached(SqlFragment(QStringLiteral(
        "SELECT count(nextval(quote_ident(schemaname) || '.' || quote_ident(sequencename))) FROM "
        "(SELECT schemaname, sequencename FROM pg_sequences ORDER BY 1, 2 LIMIT 3) drawn")));
    ASSERT_NE(sequenceState(dbConnection()), tpl.sequences);
    auto second = openSecondConnection();   // a session a test leaves behind

    EXPECT_EQ(nextSetUp(), SlotReset::Emptied);
    EXPECT_EQ(catalogueDigest(dbConnection()), tpl.digest);
    EXPECT_EQ(tablesWithRows(dbConnection()), tpl.rowTables);
    EXPECT_EQ(rowsOf("BILLS") + rowsOf("SERVICE"), 0);
    EXPECT_EQ(rowsOf("UPGRADESTEPS"), steps);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("UPGRADESTEPS"), SqlFragment(QStringLiteral("done is null"))),
              0)
        << "the template's own rows as they were";
    EXPECT_EQ(sequenceState(dbConnection()), tpl.sequences);
    const QDeadlineTimer ended(5000);
    while (sessionsOnTheSlot() > 1 && !ended.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(sessionsOnTheSlot(), 1) << "the session left behind is ended";
}

TEST_F(DatabasePoolTest, EveryChangeOfTheCatalogueIsCopiedOverFromTheTemplate)
{
    const struct Case {
        const char* change;
        const char* sql;
    } cases[] = {
        {"a new table", "CREATE TABLE pool_extra (a int)"},
        {"a column's type", "ALTER TABLE SERVICE ALTER COLUMN name TYPE varchar(200)"},
        {"a column's nullability", "ALTER TABLE BILLS ALTER COLUMN typ SET NOT NULL"},
        {"a column's default", "ALTER TABLE BILLS ALTER COLUMN typ SET DEFAULT 'I'"},
        {"a column added", "ALTER TABLE BILLS ADD COLUMN pool_extra int"},
        {"a constraint", "ALTER TABLE SERVICE ADD CONSTRAINT pool_rate CHECK (rate >= 0)"},
        {"an index", "CREATE INDEX pool_index ON SERVICE (name)"},
        {"a function", "CREATE FUNCTION pool_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$"},
        {"a trigger", "CREATE FUNCTION pool_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$; "
                      "CREATE TRIGGER pool_trigger BEFORE INSERT ON BILLS FOR EACH ROW EXECUTE FUNCTION pool_fn()"},
        {"a table dropped", "DROP TABLE PAGESET"},
        {"everything at once",
         "INSERT INTO SERVICE (code, name) VALUES ('OXY', 'Oxygen'); "
         "DELETE FROM UPGRADESTEPS WHERE step = (SELECT min(step) FROM UPGRADESTEPS); "
         "SELECT nextval(quote_ident(schemaname) || '.' || quote_ident(sequencename)) FROM pg_sequences; "
         "CREATE TABLE pool_extra (a int); ALTER TABLE SERVICE ALTER COLUMN name TYPE varchar(200); "
         "ALTER TABLE SERVICE ADD CONSTRAINT pool_rate CHECK (rate >= 0); "
         "CREATE FUNCTION pool_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$; "
         "CREATE TRIGGER pool_trigger BEFORE INSERT ON BILLS FOR EACH ROW EXECUTE FUNCTION pool_fn()"},
    };
    const PoolTemplate& tpl = poolTemplate();
    const qint64 steps = rowsOf("UPGRADESTEPS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        run("INSERT INTO BILLS (patno, typ) VALUES ('I0000001', 'I')");
        run(c.sql);
        ASSERT_NE(catalogueDigest(dbConnection()), tpl.digest) << "the digest sees it";
        EXPECT_EQ(nextSetUp(), SlotReset::Copied);
        EXPECT_EQ(catalogueDigest(dbConnection()), tpl.digest);
        EXPECT_EQ(tablesWithRows(dbConnection()), tpl.rowTables);
        EXPECT_EQ(sequenceState(dbConnection()), tpl.sequences);
        EXPECT_EQ(rowsOf("UPGRADESTEPS"), steps);
        EXPECT_EQ(rowsOf("BILLS") + rowsOf("SERVICE"), 0);
    }
    EXPECT_EQ(nextSetUp(), SlotReset::Emptied) << "a slot as the template left is emptied, not copied";
}

TEST_F(DatabasePoolTest, AChildProcessWorksOnItsParentsSlotAndResetsNothing)
{
    run("INSERT INTO BILLS (patno, typ) VALUES ('I0000001', 'I')");
    Child child(QStringLiteral("countParentBills"));
    const ChildResult done = child.wait();
    ASSERT_EQ(done.exitCode, 0) << done.output.constData();
    EXPECT_TRUE(done.output.contains("bills=1")) << done.output.constData();
    EXPECT_EQ(rowsOf("BILLS"), 1) << "the parent's row is still there";
}

}  // namespace
}  // namespace vitalora::test
