// The registered schema as the schema upgrade leaves it in a new database, on the test's engine.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/schema/accounts_schema.h"
#include "data/schema_registry.h"

namespace vitalora::test {
namespace {

// Two tests walk the registry's table definitions: one holds them against the tables and columns
// the connection reports, the other checks the definitions themselves for keys and patient
// numbers. The other two change the database, by inserting a clashing key and by putting a
// cut-down table in place of a current one before running the accounts upgrade. Names are compared
// in lower case or without regard to case throughout.
class SchemaTablesTest : public DbTest {};

TEST_F(SchemaTablesTest, EveryRegisteredTableExistsWithEveryColumn)
{
    for (const TableDef* table : schema().tables()) {
        // Work tables are not expected to stand in the database, so nothing is asked of them.
        if (table->workTable)
            continue;
        // A missing table ends the test here, while a missing column below is only recorded, so
        // one run lists all the gaps of a table.
        ASSERT_TRUE(dbConnection().tableExists(table->name)) << table->name.toStdString() << " on "
                                                             << engineName().toStdString();
        // Both sides are lowered, so BILLNO and billno count as one name. The check runs one way:
        // a column the registry doesn't know goes unnoticed.
        QStringList present;
        for (const QString& c : dbConnection().columnNames(table->name))
            present.append(c.toLower());
        for (const ColumnDef& c : table->columns)
            EXPECT_TRUE(present.contains(c.name.toLower())) << table->name.toStdString() << "." << c.name.toStdString();
    }
}

TEST_F(SchemaTablesTest, EveryTableHasANonNullKeyAndRegistrationNumbersHaveOneWidth)
{
    // Nothing is read from the database here, and work tables are held to the same rules.
    for (const TableDef* table : schema().tables()) {
        const QStringList key = table->keyColumns();
        ASSERT_FALSE(key.isEmpty()) << table->name.toStdString();
        for (const QString& k : key) {
            const ColumnDef* c = table->column(k);
            // The pointer is used on the next line, so a key naming an unregistered column has to
            // stop the test.
            ASSERT_NE(c, nullptr) << table->name.toStdString() << "." << k.toStdString();
            EXPECT_FALSE(c->nullable) << table->name.toStdString() << "." << k.toStdString();
        }
        for (const ColumnDef& c : table->columns) {
            if (c.name.compare(QStringLiteral("patno"), Qt::CaseInsensitive) == 0) {
                EXPECT_EQ(c.type, ColType::Char) << table->name.toStdString();
                EXPECT_EQ(c.width, app().patnoWidth) << table->name.toStdString();
            }
        }
    }
}

TEST_F(SchemaTablesTest, NaturalKeysRefuseASecondRowWithTheSameKey)
{
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO COUNTER (NAME, VALUE) VALUES (?, ?)"),
                             {QStringLiteral("ZZZ"), QStringLiteral("Z0001")}));
    // Keys compare without regard to case, as all text does.
    EXPECT_ANY_THROW(dbConnection().execute(SqlFragment(QStringLiteral("INSERT INTO COUNTER (NAME, VALUE) VALUES (?, ?)"),
                                                        {QStringLiteral("zzz"), QStringLiteral("Z0002")})));
}

TEST_F(SchemaTablesTest, AccountsUpgradeAddsMissingColumnsAndKeepsRows)
{
    executeQuery(SqlFragment(QStringLiteral("DROP TABLE accounts")));
    executeQuery(SqlFragment(QStringLiteral("DROP TABLE pgroup")));
    // Only two of the registered columns, with one row, so the upgrade has both something to add
    // and something to lose.
    executeQuery(SqlFragment(QStringLiteral("CREATE TABLE accounts (billno varchar(10), amt float)")));
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO accounts (billno, amt) VALUES (?, ?)"),
                             {QStringLiteral("B1"), 12.5}));

    upgradeAccountsSchema();

    // This table was dropped whole, so the accounts upgrade has to create it as well as extend the
    // other.
    EXPECT_TRUE(dbConnection().tableExists(QStringLiteral("pgroup")));
    QStringList present;
    for (const QString& c : dbConnection().columnNames(QStringLiteral("accounts")))
        present.append(c.toLower());
    for (const ColumnDef& c : schema().table(QStringLiteral("accounts"))->columns) {
        // Surrogate columns are left out of the comparison; the test demands nothing about them.
        if (!c.surrogate) {
            EXPECT_TRUE(present.contains(c.name.toLower())) << c.name.toStdString();
        }
    }
    // The hand-made table had no vcode, so this select would itself fail if the column had not
    // been added.
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("SELECT billno, amt, vcode FROM accounts")));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("billno")).toString(), QStringLiteral("B1"));
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("amt")).toDouble(), 12.5);
}

}  // namespace
}  // namespace vitalora::test
