// SQLite's large writes: a savepoint that rewrites more than 32 MB and a work table's delete of
// more than 16 MB inside a transaction go through.

#include "support/test_database.h"

#include "data/queries.h"
#include "data/transaction.h"

namespace vitalora::test {
namespace {

class SqliteSpaceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (testingOnPostgres())
            GTEST_SKIP() << "SQLite's own journals";
    }
    // Rows of about 1 kB each until the table holds the megabytes, in one statement.
    static void fill(const QString& table, int megabytes)
    {
        dbConnection().execute(SqlFragment(QStringLiteral("insert into %1 (id, payload) with recursive n(i) as (select 1 union "
                                                "all select i + 1 from n where i < ?) select i, printf('%.1000c', 'a') "
                                                "from n")
                                     .arg(table),
                                           {megabytes * 1024}));
    }
};

TEST_F(SqliteSpaceTest, ASavepointRewritingOver32MbAndAWorkTablesDeleteOver16MbAreSavedWhole)
{
    Connection& c = dbConnection();
    c.executeUtility(QStringLiteral("create table bigrows (id integer primary key, payload text)"));
    fill(QStringLiteral("bigrows"), 40);
    {
        Transaction save;
        {
            Transaction step;   // a savepoint: every page it rewrites is kept to go back to
            executeQuery(SqlFragment(QStringLiteral("update bigrows set payload = printf('%.1000c', 'b')")));
            step.commit();
        }
        save.commit();
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("bigrows"),
                        SqlFragment(QStringLiteral("payload = printf('%.1000c', 'b')"))),
              40 * 1024);

    c.executeUtility(QStringLiteral("create temp table worklines (id integer primary key, payload text)"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Transaction report;
        executeQuery(SqlFragment(QStringLiteral("delete from worklines")));
        fill(QStringLiteral("worklines"), 20);
        report.commit();
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("worklines")), 20 * 1024);
}

}  // namespace
}  // namespace vitalora::test
