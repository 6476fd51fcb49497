// Indexes and primary keys: the kept statement texts, and the real thing on the test's engine.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/db_error.h"
#include "data/index_keys.h"
#include "data/queries.h"

namespace vitalora::test {
namespace {

TEST(IndexStatements, NamesAndStatementsPerKind)
{
    // The table name is trimmed and joined to the columns with underscores. A name given as the
    // last argument takes the place of the first column, while the second column is still
    // appended.
    EXPECT_EQ(indexName(QStringLiteral(" bills "), QStringLiteral("patno"), {}, {}, {}, {}), QStringLiteral("bills_patno"));
    EXPECT_EQ(indexName(QStringLiteral("bills"), QStringLiteral("patno"), QStringLiteral("sno"), {}, {}, QStringLiteral("byno")),
              QStringLiteral("bills_byno_sno"));
    const QStringList cols{QStringLiteral("patno"), QStringLiteral("sno")};
    // Access gets an existing index dropped and created again, so the order of its two statements
    // matters; the other two kinds rebuild it in one. Oracle takes quoted names literally and
    // stores unquoted ones in capitals, so the quoted columns must be in capitals to match.
    struct Case {
        DbKind kind;
        bool exists;
        QStringList expected;
    } cases[] = {
        {DbKind::Access, true, {"DROP INDEX  bills_patno on bills", "CREATE INDEX bills_patno on bills([PATNO], [SNO])"}},
        {DbKind::Access, false, {"CREATE INDEX bills_patno on bills([PATNO], [SNO])"}},
        {DbKind::SqlServer, true, {"Alter INDEX  bills_patno on bills REBUILD "}},
        {DbKind::SqlServer, false, {"CREATE INDEX bills_patno on bills(patno, sno)"}},
        {DbKind::Oracle, true, {" ALTER INDEX bills_patno REBUILD "}},
        {DbKind::Oracle, false, {"CREATE INDEX bills_patno on bills(\"PATNO\", \"SNO\")"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(createIndexStatements(c.kind, QStringLiteral("bills"), cols, QStringLiteral("bills_patno"), c.exists),
                  c.expected)
            << databaseTypeText(c.kind).toStdString() << (c.exists ? " existing" : " new");
    EXPECT_EQ(addPrimaryKeyStatement(QStringLiteral("bills"), QStringLiteral("patno"), QStringLiteral("sno")),
              QStringLiteral("alter table bills add constraint pk_bills_patno  primary key (patno,sno)"));
}

class IndexKeysTest : public DbTest {};

TEST_F(IndexKeysTest, CreatesThenRebuildsAnIndex)
{
    createIndex(QStringLiteral("SYSTUN"), QStringLiteral("descr"), QStringLiteral("pos"));
    EXPECT_TRUE(indexExists(QStringLiteral("SYSTUN"), QStringLiteral("SYSTUN_descr_pos")));
    createIndex(QStringLiteral("SYSTUN"), QStringLiteral("descr"), QStringLiteral("pos"));   // rebuilt, no error
    EXPECT_EQ(ui().waitTexts().first(), QStringLiteral("Creating Index on SYSTUN With Name SYSTUN_descr_pos"));
    // The expected messages are registered before the call that raises them. The failure reaches
    // the user as these two messages, and createIndex itself returns normally.
    ui().expectMessage(QString())   // the database's own complaint about the missing table
        .expectMessage(QStringLiteral("Error has ocurred in execution query "));
    createIndex(QStringLiteral("NO_SUCH_TABLE"), QStringLiteral("code"));
}

TEST_F(IndexKeysTest, PrimaryKeyAddedOnceAndRefusedOverDuplicates)
{
    EXPECT_TRUE(addPrimaryKey(QStringLiteral("SYSTUN"), QStringLiteral("code")));   // has one already
    // The table is made again without a key, since the existing one would refuse the second b that
    // the next step inserts.
    dbConnection().executeUtility(QStringLiteral("DROP TABLE SYSTUN"));
    dbConnection().executeUtility(QStringLiteral("CREATE TABLE SYSTUN (code varchar(12), descr varchar(50))"));
    for (const char* code : {"a", "b", "b"})
        dbConnection().execute(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code) VALUES (?)"), {QString::fromLatin1(code)}));
    ui().expectMessage(QStringLiteral("Error in setting Primary Key for SYSTUN"));
    EXPECT_FALSE(addPrimaryKey(QStringLiteral("SYSTUN"), QStringLiteral("code")));
    // A refused key must leave the rows as they were, duplicates included.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SYSTUN")), 3.0);

    // This removes both b rows, so one row is left and the key can be added.
    executeQuery(SqlFragment("DELETE FROM SYSTUN WHERE code = 'b'"));
    EXPECT_TRUE(addPrimaryKey(QStringLiteral("SYSTUN"), QStringLiteral("code")));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SYSTUN")), 1.0);
    // A second a is refused by the database, which shows that the key really exists and that true
    // was not merely returned.
    EXPECT_THROW(dbConnection().execute(SqlFragment("INSERT INTO SYSTUN (code) VALUES ('a')")), DbError);
}

}  // namespace
}  // namespace vitalora::test
