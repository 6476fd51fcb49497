// The schema upgrade on both engines: new databases, older ones, repeated and concurrent runs.

#include "support/child_process.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/index_keys.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/schema_upgrade.h"

#include <QFile>

namespace vitalora::test {
namespace {

// Puts a database into a known older or empty state, runs upgradeSchema on it and checks the
// result from three sides: the report of what was changed, the rows and constraints as later
// statements find them, and schemaDifferences or a second run that must find nothing left to do.
// Older states are made by dropping a current table and creating it again in its former shape, so
// the order is always old shape, old rows, upgrade, checks. The last test runs the upgrade in two
// child processes against one database.
class SchemaUpgradeTest : public DbTest {
protected:
    // A log that can't be opened reads as a null string, so a search in it finds nothing and the
    // calling check fails.
    QString errorLog()
    {
        QFile f(programFile(QStringLiteral("Error.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void exec(const QString& sql) { dbConnection().executeUtility(sql); }
    // Fills only these two columns and lets a DbError through to the caller, which the width and
    // key checks rely on.
    void insertSetting(const QString& code, const QString& descr)
    {
        dbConnection().execute(
            SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr) VALUES (?, ?)"), {code, descr}));
    }
};

TEST_F(SchemaUpgradeTest, NewDatabaseEndsMatchingTheRegistryAndASecondRunChangesNothing)
{
    // A connection of its own to an empty database; the fixture's database plays no part in this
    // test.
    Connection fresh;
    fresh.open(createEmptyDatabase(), app().databaseType);
    const UpgradeReport first = upgradeSchema(fresh);
    int expected = 0;
    for (const TableDef* t : schema().tables())
        expected += t->workTable ? 0 : 1;
    // Work tables are not created by the upgrade, so they are left out of the expected number.
    EXPECT_EQ(first.created.size(), expected);
    // The differences are taken before the second run; after it, they could no longer show what
    // the first run had left undone.
    EXPECT_TRUE(schemaDifferences(fresh).changedNothing());
    EXPECT_TRUE(upgradeSchema(fresh).changedNothing());
    // Every registered column and index is there.
    for (const TableDef* t : schema().tables()) {
        if (t->workTable)
            continue;
        const QStringList present = fresh.columnNames(t->name);
        for (const ColumnDef& c : t->columns)
            EXPECT_TRUE(present.contains(c.name, Qt::CaseInsensitive))
                << t->name.toStdString() << "." << c.name.toStdString();
        // The connection is passed along because the index has to be looked for in the new
        // database, not in the fixture's.
        for (const IndexDef& i : t->indexes)
            EXPECT_TRUE(indexExists(t->name, i.name, &fresh)) << i.name.toStdString();
    }
    // An index is reported as added even when its table was created in the same run.
    EXPECT_TRUE(first.indexesAdded.contains(QStringLiteral("BILLS_bdate_typ_Patno")));
}

TEST_F(SchemaUpgradeTest, OlderNumberListIsWidenedAndEveryIndexAddedWithItsRowsKept)
{
    // The list of numbers handed out as it stood before: a 15-character key, no day key, and the
    // document tables without their indexes.
    exec(QStringLiteral("DROP TABLE COUNTERDETAIL"));
    exec(QStringLiteral("CREATE TABLE COUNTERDETAIL (TID char(15) NOT NULL PRIMARY KEY, CCODE char(3), "
                        "CURRVAL varchar(15), SESSIONID char(10), LASTMOD %1)")
             .arg(testingOnPostgres() ? QStringLiteral("timestamp") : QStringLiteral("datetime")));
    // The key is the series code followed by the number: RCP and R000002 give RCPR000002, ten
    // characters, which fits the old width.
    exec(QStringLiteral("INSERT INTO COUNTERDETAIL (TID, CCODE, CURRVAL) VALUES ('RCPR000002', 'RCP', 'R000002')"));
    for (const char* index : {"BILLS_bdate_typ_Patno", "accounts_tc_vcode", "BILLTR_Patno_icode"})
        exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));

    const UpgradeReport report = upgradeSchema(dbConnection());
    EXPECT_TRUE(report.widened.contains(QStringLiteral("COUNTERDETAIL.TID")));
    EXPECT_TRUE(report.added.contains(QStringLiteral("COUNTERDETAIL.DAYKEY")));
    for (const char* index : {"BILLS_bdate_typ_Patno", "accounts_tc_vcode", "BILLTR_Patno_icode"})
        EXPECT_TRUE(report.indexesAdded.contains(QLatin1String(index))) << index;
    // The list's own indexes are there after its table was rebuilt (SQLite) or altered.
    for (const IndexDef& i : schema().table(QStringLiteral("COUNTERDETAIL"))->indexes)
        EXPECT_TRUE(indexExists(QStringLiteral("COUNTERDETAIL"), i.name)) << i.name.toStdString();
    // The row written before the upgrade is still found by its code and number.
    EXPECT_TRUE(isNumberReserved(dbConnection(), QStringLiteral("RCP"), QStringLiteral("R000002")));
    // With its code each of these makes 18 characters. Cut to the old 15, both would read
    // GEN202400030007 and the second would clash with the first, so the pair needs the widened
    // key.
    reserveNumber(dbConnection(), QStringLiteral("GEN"), QStringLiteral("202400030007001"));
    reserveNumber(dbConnection(), QStringLiteral("GEN"), QStringLiteral("202400030007002"));
    EXPECT_TRUE(upgradeSchema(dbConnection()).changedNothing());
}

TEST_F(SchemaUpgradeTest, OlderSixteenBitTokenColumnIsWidenedWithItsRowsKept)
{
    // The day's tokens as they stood before: a 16-bit token number.
    exec(QStringLiteral("DROP TABLE zq_pat_counter"));
    exec(QStringLiteral("CREATE TABLE zq_pat_counter (patno varchar(10), bdate %1, conscode varchar(8), "
                        "countertype varchar(20), counterno smallint)")
             .arg(testingOnPostgres() ? QStringLiteral("timestamp") : QStringLiteral("datetime")));
    // 32767 is the largest value a signed 16-bit column holds, so the kept row sits right at the
    // old limit.
    exec(QStringLiteral("INSERT INTO zq_pat_counter (patno, counterno) VALUES ('O1', 32767)"));

    const UpgradeReport report = upgradeSchema(dbConnection());
    // The two must agree: PostgreSQL enforces the 16 bits and needs the change, while SQLite
    // stores larger integers in a column declared smallint, so no widening is reported there.
    EXPECT_EQ(report.widened.contains(QStringLiteral("zq_pat_counter.counterno")), testingOnPostgres());
    // 40000 is past the 16-bit limit and has to be accepted on both engines, widened or not.
    EXPECT_NO_THROW(dbConnection().execute(
        SqlFragment(QStringLiteral("INSERT INTO zq_pat_counter (patno, counterno) VALUES ('O2', ?)"), {40000})));
    const Recordset rows = openRecordset(SqlFragment("SELECT counterno FROM zq_pat_counter ORDER BY patno"));
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.value(0).toInt(), 32767);
    EXPECT_TRUE(upgradeSchema(dbConnection()).changedNothing());
}

TEST_F(SchemaUpgradeTest, OlderTableEndsCurrentWithEveryRowKept)
{
    exec(QStringLiteral("DROP TABLE SYSTUN"));
    // Older in several ways at once: no key, narrower code and descr, the value column absent, and
    // a column the registry doesn't know.
    exec(QStringLiteral("CREATE TABLE SYSTUN (code varchar(8), descr varchar(10), extra varchar(5))"));
    for (int i = 0; i < 3; ++i)
        dbConnection().execute(
            SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr, extra) VALUES (?, ?, 'old')"),
                        {QStringLiteral("sy%1").arg(i), QStringLiteral("ten chars%1").arg(i)}));
    // Dropped as well, so that one run has to create a table and alter another; the report must
    // then name this table alone as created.
    exec(QStringLiteral("DROP TABLE COMM_LONG_Query"));

    const UpgradeReport report = upgradeSchema(dbConnection());
    EXPECT_EQ(report.created, QStringList{QStringLiteral("COMM_LONG_Query")});
    EXPECT_TRUE(report.added.contains(QStringLiteral("SYSTUN.value")));
    EXPECT_TRUE(report.widened.contains(QStringLiteral("SYSTUN.descr")));
    if (!testingOnPostgres()) {
        EXPECT_TRUE(report.widened.contains(QStringLiteral("SYSTUN.code"))); // declared narrow; unchecked there
        EXPECT_EQ(report.keysAdded, QStringList{QStringLiteral("SYSTUN")});
    }
    // The extra column is still there and does not count as a difference.
    EXPECT_TRUE(schemaDifferences(dbConnection()).changedNothing());

    // Rows and the unknown column kept; the new widths and the key hold.
    const Recordset rows = openRecordset(SqlFragment("SELECT code, descr, extra FROM SYSTUN ORDER BY code"));
    ASSERT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.value(QStringLiteral("descr")).toString(), QStringLiteral("ten chars0"));
    EXPECT_EQ(rows.value(QStringLiteral("extra")).toString(), QStringLiteral("old"));
    // Both values are exactly as long as the new widths allow: 12 characters and 50.
    EXPECT_NO_THROW(insertSetting(QStringLiteral("twelve-chars"), QString(50, u'x')));
    // This code is 12 characters long too, so the refusal comes from the 51 characters of descr.
    EXPECT_THROW(insertSetting(QStringLiteral("thirteen-chr"), QString(51, u'x')), DbError);
    try {
        // Differs from the stored sy0 only in case, and its descr is well under 50 characters, so
        // the key alone can refuse it.
        insertSetting(QStringLiteral("SY0"), QStringLiteral("duplicate in another case"));
        ADD_FAILURE() << "the key is missing";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::DuplicateKey);
    }
    EXPECT_TRUE(upgradeSchema(dbConnection()).changedNothing());
}

TEST_F(SchemaUpgradeTest, RowsThatBreakTheKeyAreKeptAndTheKeyIsLeftOff)
{
    exec(QStringLiteral("DROP TABLE SYSTUN"));
    // The code already has its full width and descr is too narrow. The two rows share one code, so
    // a key on it cannot be made.
    exec(QStringLiteral("CREATE TABLE SYSTUN (code varchar(12), descr varchar(20))"));
    for (const char* descr : {"first", "second"})
        dbConnection().execute(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr) VALUES ('syDup', ?)"),
                                           {QString::fromLatin1(descr)}));
    const UpgradeReport report = upgradeSchema(dbConnection());
    EXPECT_EQ(report.keysLeftOff, QStringList{QStringLiteral("SYSTUN")});
    EXPECT_TRUE(report.keysAdded.isEmpty());
    // The key that can't be added must not hold back the other changes to the same table; on
    // SQLite the widening has to be reported.
    EXPECT_TRUE(report.widened.contains(QStringLiteral("SYSTUN.descr")) || testingOnPostgres());
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SYSTUN")), 2.0);
    EXPECT_TRUE(errorLog().contains(keyLeftOffText(QStringLiteral("SYSTUN"))));
    // The duplicates are still there, so each later run meets them and reports the key as left off
    // again.
    EXPECT_TRUE(upgradeSchema(dbConnection()).keysLeftOff.contains(QStringLiteral("SYSTUN")));
}

TEST_F(SchemaUpgradeTest, MissingSurrogateKeyIsAddedToAnOlderTable)
{
    exec(QStringLiteral("DROP TABLE ZEV_ERROR_REPORT"));
    // Neither column can identify a row, and the table has no key.
    exec(QStringLiteral("CREATE TABLE ZEV_ERROR_REPORT (qryText varchar(200), qryUser varchar(50))"));
    exec(QStringLiteral("INSERT INTO ZEV_ERROR_REPORT (qryText, qryUser) VALUES ('select 1', 'ZEV')"));
    const UpgradeReport report = upgradeSchema(dbConnection());
    EXPECT_EQ(report.keysAdded, QStringList{QStringLiteral("ZEV_ERROR_REPORT")});
    // Opened for editing, with only qryUser selected: the update has to find its row without the
    // caller having asked for the key.
    Recordset rs = openRecordset(SqlFragment("SELECT qryUser FROM ZEV_ERROR_REPORT"), adOpenKeyset, adLockOptimistic);
    ASSERT_EQ(rs.recordCount(), 1);
    rs.setValue(QStringLiteral("qryUser"), QStringLiteral("USER"));
    rs.update(); // writes back through the added key
    // Read back with a query of its own, so the value comes from the table and not from the
    // recordset just edited.
    EXPECT_EQ(lookupField(QStringLiteral("qryText"), QStringLiteral("select 1"), QStringLiteral("ZEV_ERROR_REPORT"),
                          QStringLiteral("qryUser")),
              QStringLiteral("USER"));
}

// The work of one child process: it upgrades the database it is given and exits with 0 when
// nothing differs afterwards, or 3 when something still does. The parent passes the database type
// first and the target second, the reverse of the order open() takes.
VITALORA_CHILD(upgradeDatabase)
{
    // A new process starts with nothing registered, so this has to come before the upgrade reads
    // the schema.
    registerForTests();
    Connection c;
    c.open(args.value(1), args.value(0));
    upgradeSchema(c);
    return schemaDifferences(c).changedNothing() ? 0 : 3;
}

TEST_F(SchemaUpgradeTest, AnOlderDatabasesPanelMasterRatesBecomeThePanelsGeneralRatesOnce)
{
    // An older database: the panel master kept its rates in PANELTR only, and its step is not run.
    exec(QStringLiteral("DELETE FROM UPGRADESTEPS"));
    // With the record of finished steps emptied, the upgrade takes every data step as still to be
    // run, which is why the report below lists three.
    const auto insert = [](const QString& sql) { dbConnection().execute(SqlFragment(sql)); };
    insert(QStringLiteral("INSERT INTO PANELTR (pcode, icode, Rate, perc) VALUES ('STAR', 'PHYS', 350, NULL), "
                          "('STAR', 'USGA', 750, NULL), ('STAR', 'ECG', 0, NULL), ('STAR', 'XRAY', 200, 10), "
                          "('STAR', 'XRAY', 210, NULL), ('STAR', 'CT', 900, NULL), ('STAR', 'MRI', 800, NULL), "
                          "('CARE', 'PHYS', 300, NULL)"));
    // A rate of its own stays; a general row with no rate of its own (-1) takes the master's; a
    // room-type row is no general rate.
    insert(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, Rate, RTYPE) VALUES "
                          "('STAR', 'CT', 'S-CT', 1000, ''), ('STAR', 'MRI', 'S-MRI', -1, NULL), "
                          "('STAR', 'USGA', 'S-US', 600, 'DLX')"));

    const UpgradeReport report = upgradeSchema(dbConnection());
    EXPECT_EQ(report.dataSteps, (QStringList{QStringLiteral("PANELTR rates to PANELSERVRATE"),
                                             QStringLiteral("Panel discounts live again"),
                                             QStringLiteral("Tables saved whole to one row per declared key")}));
    QStringList general;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
             "SELECT panel, icode, Rate, pcode FROM PANELSERVRATE WHERE RTYPE IS NULL OR trim(RTYPE) = '' "
             "ORDER BY panel, icode")));
         !rs.eof(); rs.moveNext())
        general << QStringLiteral("%1|%2|%3|%4")
                       .arg(rs.value(0).toString().trimmed(), rs.value(1).toString().trimmed(),
                            QString::number(rs.value(2).toDouble()), rs.value(3).toString().trimmed());
    // CT keeps its own 1000 against the master's 900; MRI stood at -1 and takes 800, keeping its
    // code. USGA had only a room-type row, so a general one is added with the master's 750 and
    // that row's code S-US. XRAY takes 210 over 200, and ECG with 0 gets no row.
    EXPECT_EQ(general, (QStringList{"CARE|PHYS|300|", "STAR|CT|1000|S-CT", "STAR|MRI|800|S-MRI", "STAR|PHYS|350|",
                                    "STAR|USGA|750|S-US", "STAR|XRAY|210|"}))
        << "a rate of 0 is carried nowhere; of two rows the higher";
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PANELTR")), 8) << "PANELTR keeps its rows";

    // Once: a rate changed since is not brought back by the next start.
    insert(QStringLiteral("UPDATE PANELSERVRATE SET Rate = -1 WHERE panel = 'STAR' AND icode = 'PHYS'"));
    EXPECT_TRUE(upgradeSchema(dbConnection()).changedNothing());
    EXPECT_DOUBLE_EQ(
        toNumber(lookupField(QStringLiteral("panel"), QStringLiteral("STAR"), QStringLiteral("PANELSERVRATE"),
                             QStringLiteral("Rate"), QStringLiteral("icode"), QStringLiteral("PHYS"))),
        -1);
}

TEST_F(SchemaUpgradeTest, TwoProgramsUpgradingOneNewDatabaseAtOnceBothFinish)
{
    const QString target = createEmptyDatabase();
    // Both children are started before either is waited for, so that their upgrades can overlap;
    // waiting in between would run them one after the other.
    Child first(QStringLiteral("upgradeDatabase"), {app().databaseType, target});
    Child second(QStringLiteral("upgradeDatabase"), {app().databaseType, target});
    const ChildResult a = first.wait();
    const ChildResult b = second.wait();
    // A child's output is shown with a wrong exit code, since its own messages are the only trace
    // of what failed there.
    EXPECT_EQ(a.exitCode, 0) << a.output.constData();
    EXPECT_EQ(b.exitCode, 0) << b.output.constData();
    // The parent looks for itself, through a new connection, once both children have ended.
    Connection c;
    c.open(target, app().databaseType);
    EXPECT_TRUE(schemaDifferences(c).changedNothing());
}

} // namespace
} // namespace vitalora::test
