// The base table of each column of a query's result: from "*", "t.*", "alias.col", a bare column
// of one table, or none for an expression; what cannot be read leaves every column without one.

#include "support/test_database.h"

#include "data/queries.h"

namespace vitalora::test {
namespace {

// Runs queries on the test database and compares the base table recorded on a result field with
// the one expected. One test goes through a table of statements with joins, aliases, stars,
// expressions, grouping and a derived table; the other opens an updatable recordset. Both look
// fields up through basesOf, which ignores case.
class SelectColumnsTest : public DbTest {
protected:
    // The base tables of the visible fields named name, in order.
    static QStringList basesOf(const Recordset& rs, const QString& name)
    {
        QStringList bases;
        // Goes by position because a join can return two fields of one name: "amt" from bills and
        // billtr gives BILLS, then BILLTR.
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.field(i).name.compare(name, Qt::CaseInsensitive) == 0)
                bases.append(rs.field(i).baseTable);
        return bases;
    }
};

TEST_F(SelectColumnsTest, EachColumnKnowsTheTableItIsReadFrom)
{
    struct Case {
        const char* sql;
        const char* column;
        QStringList bases;
    };
    // Expected in capitals although the statements write bills, Bills or billtr: the comparison is
    // case-sensitive, so the table's name must not come back as typed.
    const QString bills = QStringLiteral("BILLS");
    const QString lines = QStringLiteral("BILLTR");
    // An empty QString means the field exists without a base table; an empty list would mean no
    // such field. The comma inside 'a,b' must not split the select list.
    const Case cases[] = {
        {"select * from bills, billtr where billtr.patno = bills.patno", "amt", {bills, lines}},
        {"select * from bills, billtr where billtr.patno = bills.patno", "typ", {bills}},
        {"select billtr.*, bills.* from bills inner join billtr on billtr.patno = bills.patno", "amt", {lines, bills}},
        {"SELECT B.*, T.amt FROM Bills b LEFT OUTER JOIN billtr AS t ON (t.patno = b.patno) WHERE b.typ = 'O'", "amt",
         {bills, lines}},
        {"select b.amt, t.qty, typ from bills b, billtr t", "qty", {lines}},
        {"select b.amt, t.qty, typ from bills b, billtr t", "typ", {bills}},
        {"select bills.amt, 'a,b' as txt, coalesce(billtr.amt, 0) as lineamt from bills, billtr", "txt", {QString()}},
        {"select bills.amt, 'a,b' as txt, coalesce(billtr.amt, 0) as lineamt from bills, billtr", "lineamt", {QString()}},
        {"select bills.amt, 'a,b' as txt, coalesce(billtr.amt, 0) as lineamt from bills, billtr", "amt", {bills}},
        {"select amt, count(*) as n from billtr group by amt", "n", {lines}},
        {"select x.amt from (select amt from bills) x, billtr", "amt", {QString()}},
    };
    for (const Case& c : cases) {
        const Recordset rs = openRecordset(SqlFragment(QString::fromLatin1(c.sql)));
        EXPECT_EQ(basesOf(rs, QString::fromLatin1(c.column)), c.bases) << c.sql << " / " << c.column;
    }
}

TEST_F(SelectColumnsTest, AnUpdatableRecordsetKeepsItsTableWithTheHiddenKeyInFront)
{
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select amt, qty from billtr")), adOpenStatic,
                                 adLockOptimistic);
    // Stops here on a read-only recordset, as the checks below are about the updatable form.
    ASSERT_TRUE(rs.isUpdatable());
    EXPECT_EQ(basesOf(rs, QStringLiteral("amt")), QStringList{QStringLiteral("BILLTR")});
    EXPECT_EQ(basesOf(rs, QStringLiteral("qty")), QStringList{QStringLiteral("BILLTR")});
}

}  // namespace
}  // namespace vitalora::test
