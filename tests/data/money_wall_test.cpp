// The engines' own wall of the money tables: a write that no permit covers is refused by SQLite's
// authorizer or PostgreSQL's triggers however it is spelt and whichever entry runs it, a raw query
// on the driver included; the same writes inside a permit are taken.

#include "support/hospital_rows.h"
#include "core/money_acts.h"
#include "support/money_writes_support.h"
#include "support/test_database.h"

#include "billing/money_door.h"
#include "data/app_state.h"
#include "data/driver_handle.h"
#include "data/error.h"
#include "data/money_writes.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/table_creation.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace vitalora::test {
namespace {

struct Forged {
    const char* sql;   // ? stands for 1009 and 'R1', in that order
    enum Engines { Both, SqliteOnly, PostgresOnly } engines = Both;
};

// Spellings of money writes that a text matcher misses or could miss.
const Forged kForged[] = {
    {"update/**/PAYMENT set amt = ? where rectno = ?"},
    {"update PAYMENT/**/set amt = ? where rectno = ?"},
    {"update PAYMENT -- a note\n set amt = ? where rectno = ?"},
    {"update BILLS set (amt, paid) = (?, 0) where patno = (select patno from PAYMENT where rectno = ?)"},
    {"with r as (select rectno from PAYMENT where amt <> ? and rectno = ?) update PAYMENT set amt = 1009 where rectno in "
     "(select rectno from r)"},
    {"update BILLS set Patno = 'O9' where amt <> ? and patno = (select patno from PAYMENT where rectno = ?)"},
    {"update BILLS set Panel = 'X9' where amt <> ? and patno = (select patno from PAYMENT where rectno = ?)"},
    {"delete from PAYMENT where amt <> ? and rectno = ?"},
    {"insert into PAYMENT (rectno, patno, ptype, sno, paymode, amt) select 'R9', patno, ptype, sno, paymode, ? from PAYMENT where rectno = ?"},
    {"update or replace PAYMENT set amt = ? where rectno = ?", Forged::SqliteOnly},
    {"update or ignore PAYMENT set amt = ? where rectno = ?", Forged::SqliteOnly},
    {"update \"main\".\"PAYMENT\" set amt = ? where rectno = ?", Forged::SqliteOnly},
    {"update \"PAYMENT\" set amt = ? where rectno = ?", Forged::SqliteOnly},
    {"insert into main.PAYMENT (rectno, patno, ptype, sno, paymode, amt) select 'R9', patno, ptype, sno, paymode, ? from PAYMENT "
     "where rectno = ?",
     Forged::SqliteOnly},
    {"update only PAYMENT set amt = ? where rectno = ?", Forged::PostgresOnly},
    {"update \"public\".\"payment\" set amt = ? where rectno = ?", Forged::PostgresOnly},
    {"update \"payment\" set amt = ? where rectno = ?", Forged::PostgresOnly},
    {"merge into payment p using (select ?::float8 as a, ?::text as r) s on p.rectno = s.r when matched then update "
     "set amt = s.a",
     Forged::PostgresOnly},
};

bool runsHere(const Forged& f)
{
    return f.engines == Forged::Both || (f.engines == Forged::PostgresOnly) == testingOnPostgres();
}

const QVariantList kValues{1009, QStringLiteral("R1")};

// The text with its values written in, for the entries that take none.
QString literal(const char* sql)
{
    QString text = QString::fromLatin1(sql);
    text.replace(text.indexOf(u'?'), 1, QStringLiteral("1009"));
    text.replace(text.indexOf(u'?'), 1, QStringLiteral("'R1'"));
    return text;
}

// Every entry of the data layer that runs a text, and a raw query on the driver; each answers
// whether the write was taken.
const std::vector<std::pair<const char*, std::function<bool(const char*)>>>& entries()
{
    static const std::vector<std::pair<const char*, std::function<bool(const char*)>>> all{
        {"execute", [](const char* sql) { return dbConnection().execute(SqlFragment(QString::fromLatin1(sql), kValues)) >= 0; }},
        {"executeUtility", [](const char* sql) { dbConnection().executeUtility(literal(sql)); return true; }},
        {"runCached", [](const char* sql) { dbConnection().runCached(SqlFragment(QString::fromLatin1(sql), kValues)); return true; }},
        {"executeQuery",
         [](const char* sql) { return executeQuery(SqlFragment(QString::fromLatin1(sql), kValues), nullptr, true); }},
        {"openRecordset (any command)",
         [](const char* sql) {
             openRecordset(SqlFragment(QString::fromLatin1(sql), kValues), adOpenStatic, adLockReadOnly, nullptr, true);
             return true;
         }},
        {"openPackedRecordset", [](const char* sql) { openPackedRecordset(SqlFragment(QString::fromLatin1(sql), kValues)); return true; }},
        {"forEachRow", [](const char* sql) { forEachRow(SqlFragment(QString::fromLatin1(sql), kValues), [](const Recordset&) {}); return true; }},
        {"raw QSqlQuery exec", [](const char* sql) { return QSqlQuery(driverDatabase(dbConnection())).exec(literal(sql)); }},
        {"raw QSqlQuery prepared",
         [](const char* sql) {
             QSqlQuery q(driverDatabase(dbConnection()));
             if (!q.prepare(QString::fromLatin1(sql)))
                 return false;
             for (const QVariant& v : kValues)
                 q.addBindValue(v);
             return q.exec();
         }},
    };
    return all;
}

class MoneyWallTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registrationRow(QStringLiteral("O1"), QStringLiteral("G"), stamp(2026, 3, 1)).set("amt", 640).set("Panel", "GEN").write();
        paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 1))
            .set("linkno", "L1")
            .write();
    }
    // The rows a write could change, as one text.
    static QString state()
    {
        Recordset p = openRecordset(SqlFragment(QStringLiteral("select count(*), sum(amt) from PAYMENT")));
        Recordset b = openRecordset(SqlFragment(QStringLiteral("select patno, panel, amt, paid from BILLS")));
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(p.value(0).toInt())
            .arg(p.value(1).toDouble())
            .arg(b.value(0).toString().trimmed(), b.value(1).toString().trimmed())
            .arg(b.value(2).toDouble())
            .arg(b.value(3).toDouble());
    }
    // Runs the write; the error it raised (its number and message), or "taken".
    static QString outcome(const std::function<bool(const char*)>& entry, const char* sql)
    {
        try {
            return entry(sql) ? QStringLiteral("taken") : QStringLiteral("refused by the driver");
        } catch (const Error& e) {
            return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        }
    }
};

TEST_F(MoneyWallTest, EveryForgedWriteThroughEveryEntryIsRefusedOutsideAPermit)
{
    const QString before = state();
    const SupportMoneyWrites::Suspended programOnly;
    for (const Forged& f : kForged) {
        if (!runsHere(f))
            continue;
        for (const auto& [name, entry] : entries()) {
            const QString result = outcome(entry, f.sql);
            EXPECT_NE(result, u"taken") << name << ": " << f.sql;
            // The data layer's own entries say so in the program's words, naming the table (the
            // logged action statement has shown that and raises its own failure).
            if (QString::fromLatin1(name) == u"executeQuery")
                EXPECT_TRUE(result.startsWith(u"1122 ")) << f.sql;
            else if (!QString::fromLatin1(name).startsWith(u"raw"))
                EXPECT_TRUE(result.startsWith(QString::number(kMoneyWriteRefused)) &&
                            (result.contains(u"PAYMENT holds money") || result.contains(u"BILLS holds money")))
                    << name << ": " << f.sql << " -> " << result.toStdString();
            ASSERT_EQ(state(), before) << name << ": " << f.sql;
        }
    }
}

TEST_F(MoneyWallTest, TruncateARenamedTableAndTheSchemaAreRefusedOutsideAPermit)
{
    const QString before = state();
    const SupportMoneyWrites::Suspended programOnly;
    Connection& c = dbConnection();
    const auto refused = [&](const QString& sql) {
        return errorNumberOf([&] { c.executeUtility(sql); }) == kMoneyWriteRefused;
    };
    if (testingOnPostgres()) {
        EXPECT_TRUE(refused(QStringLiteral("truncate table PAYMENT")));
        EXPECT_TRUE(refused(QStringLiteral("truncate BILLS cascade")));
        // Renamed, the table keeps its triggers.
        c.executeUtility(QStringLiteral("alter table PAYMENT rename to PAYX"));
        EXPECT_TRUE(refused(QStringLiteral("update PAYX set amt = 1009")));
        c.executeUtility(QStringLiteral("alter table PAYX rename to PAYMENT"));
    } else {
        for (const char* sql : {"alter table PAYMENT rename to PAYX", "alter table BILLS add column x int",
                                "drop table CONSDETL", "create trigger t1 after insert on PAYMENT begin select 1; end",
                                "pragma writable_schema = 1"})
            EXPECT_TRUE(refused(QString::fromLatin1(sql))) << sql;
        // Other tables stay free.
        c.executeUtility(QStringLiteral("create trigger t2 after insert on TransferLog begin select 1; end"));
        c.executeUtility(QStringLiteral("drop trigger t2"));
    }
    EXPECT_EQ(state(), before);
    // The edit marks of BILLS stay free.
    EXPECT_EQ(c.execute(SqlFragment(QStringLiteral("update BILLS set locked = ? where patno = ?"),
                                    {QStringLiteral("ASHA"), QStringLiteral("O1")})),
              1);
}

TEST_F(MoneyWallTest, NoTableViewOrVirtualTableOutsideMainHidesAMoneyTablePermitOrNot)
{
    if (testingOnPostgres())
        GTEST_SKIP() << "a session's own tables come after the schema's on the program's search path";
    Connection& c = dbConnection();
    c.executeUtility(QStringLiteral("attach database ':memory:' as aux"));
    // SQLite looks for a bare name in temp first: each of these would leave PAYMENT reading none of
    // its rows, and the next receipt going where it is lost at the close.
    const struct {
        const char* sql;
        const char* refusal;   // the message's start
    } cases[] = {
        {"create temp table PAYMENT (rectno text, amt real)", "PAYMENT holds money"},
        {"create table temp.PAYMENT (rectno text, amt real)", "PAYMENT holds money"},
        {"create temp view Payment as select * from main.PAYMENT where 0", "PAYMENT holds money"},
        {"create view temp.PAYMENT as select * from main.PAYMENT where 0", "PAYMENT holds money"},
        {"create virtual table temp.PAYMENT using fts5(rectno)", "PAYMENT holds money"},
        {"create table aux.BILLTR (x)", "BILLTR holds money"},
        {"create temp table if not exists PAYADJUST as select 1 as x", "PAYADJUST holds money"},
        {"alter table temp.SPARE rename to PAYMENT", "A money table holds money"},
        {"alter table aux.SPARE add column y", "A money table holds money"},
    };
    for (const bool permit : {false, true}) {
        std::optional<SupportMoneyWrites::Suspended> programOnly;
        if (!permit)
            programOnly.emplace();   // else the fixtures' permit is open, as the door's is in a save
        c.executeUtility(QStringLiteral("create temp table SPARE (x)"));
        c.executeUtility(QStringLiteral("create table aux.SPARE (x)"));
        for (const auto& k : cases) {
            const QString result = outcome([&](const char* sql) {
                c.executeUtility(QString::fromLatin1(sql));
                return true;
            }, k.sql);
            EXPECT_TRUE(result.startsWith(QStringLiteral("%1 %2").arg(kMoneyWriteRefused).arg(QLatin1String(k.refusal))))
                << k.sql << (permit ? " (permit)" : "") << " -> " << result.toStdString();
        }
        c.executeUtility(QStringLiteral("drop table temp.SPARE"));
        c.executeUtility(QStringLiteral("drop table aux.SPARE"));
    }
    // The next receipt is main's, and so are its reads.
    paymentRow(QStringLiteral("R2"), QStringLiteral("O1"), QStringLiteral("PA"), 10, stamp(2026, 3, 2)).write();
    for (const char* count : {"select count(*) from PAYMENT", "select count(*) from main.PAYMENT"})
        EXPECT_EQ(c.utilityValue(QString::fromLatin1(count)).toInt(), 2) << count;
    EXPECT_FALSE(c.utilityValue(QStringLiteral("select 1 from sqlite_temp_master where name like 'payment'")).isValid());

    // The program's own work tables stay the connection's to widen.
    const auto workTable = [](const QStringList& columns) {
        return TableDef::make(QStringLiteral("tmpwidened"), columns, {}, true);
    };
    ensureTable(workTable({QStringLiteral("a,a float null")}), &c);
    const qsizetype narrow = c.columnNames(QStringLiteral("tmpwidened")).size();
    ensureTable(workTable({QStringLiteral("a,a float null"), QStringLiteral("b,b float null")}), &c);
    EXPECT_EQ(c.columnNames(QStringLiteral("tmpwidened")).size(), narrow + 1);
    c.executeUtility(QStringLiteral("detach database aux"));
}

TEST_F(MoneyWallTest, TheSameWritesInsideAPermitAreTaken)
{
    // The fixtures' permit is open: each forged write runs, and is undone.
    for (const Forged& f : kForged) {
        if (!runsHere(f))
            continue;
        Transaction t;
        EXPECT_EQ(outcome(entries().front().second, f.sql).toStdString(), "taken") << f.sql;
        t.rollback();
    }
    if (testingOnPostgres()) {
        Transaction t;
        dbConnection().executeUtility(QStringLiteral("truncate table PAYMENT"));
        t.rollback();
    }
    EXPECT_EQ(state(), QStringLiteral("1 640 O1 GEN 640 0"));
}

TEST_F(MoneyWallTest, AWritePreparedInsideAPermitIsRefusedWhenRunAfterIt)
{
    const char* sql = "update PAYMENT/**/set amt = ? where rectno = ?";
    // Kept by the data layer (a select's kept statement) and by a raw query, both prepared and run
    // inside the permit.
    QSqlQuery raw(driverDatabase(dbConnection()));
    ASSERT_TRUE(raw.prepare(QString::fromLatin1(sql)));
    raw.addBindValue(700);
    raw.addBindValue(QStringLiteral("R1"));
    ASSERT_TRUE(raw.exec());
    openRecordset(SqlFragment(QString::fromLatin1(sql), {710, QStringLiteral("R1")}), adOpenStatic, adLockReadOnly,
                  nullptr, true);
    EXPECT_EQ(sumField(QStringLiteral("amt"), QStringLiteral("PAYMENT")), 710);
    {
        const SupportMoneyWrites::Suspended programOnly;
        raw.addBindValue(720);
        raw.addBindValue(QStringLiteral("R1"));
        EXPECT_FALSE(raw.exec());
        EXPECT_EQ(errorNumberOf([&] {
                      openRecordset(SqlFragment(QString::fromLatin1(sql), {730, QStringLiteral("R1")}), adOpenStatic,
                                    adLockReadOnly, nullptr, true);
                  }),
                  kMoneyWriteRefused);
        EXPECT_EQ(sumField(QStringLiteral("amt"), QStringLiteral("PAYMENT")), 710);
    }
}

TEST_F(MoneyWallTest, TheDoorsPermitEndsWithItsOperationInsideTheCallersTransaction)
{
    const SupportMoneyWrites::Suspended programOnly;
    Transaction caller;
    PaymentRow row;
    row.patno = QStringLiteral("O1");
    row.rectno = QStringLiteral("R1");
    row.date = stamp(2026, 3, 1);
    row.billKind = QStringLiteral("G");
    row.amt = Amount::rounded(640);
    row.drcr = QStringLiteral("C");
    row.ptype = QStringLiteral("PA");
    row.paymode = QStringLiteral("C");
    QList<SqlFragment> ran;
    dbConnection().setStatementWatcher([&](const SqlFragment& sql) { ran.append(sql); });
    MoneyDoor::changePayment(row);
    dbConnection().setStatementWatcher({});
    // The operation's own write, kept prepared by the record writer, run again after it: on SQLite
    // it is prepared again, under the permit as it now stands, and refused.
    const auto write = std::find_if(ran.cbegin(), ran.cend(), [](const SqlFragment& f) {
        return f.text.startsWith(QStringLiteral("update PAYMENT"), Qt::CaseInsensitive);
    });
    ASSERT_NE(write, ran.cend());
    if (!testingOnPostgres()) {
        EXPECT_EQ(errorNumberOf([&] {
                      QSqlQuery& kept = dbConnection().cachedStatement(write->text);
                      for (qsizetype i = 0; i < write->values.size(); ++i)
                          kept.bindValue(int(i), write->values[i]);
                      if (!kept.exec())
                          throw Error(int(kept.lastError().nativeErrorCode().toInt() & 0xff), kept.lastError().text());
                  }),
                  kMoneyWriteRefused);
    }
    // The operation's savepoint released, the caller's own statement is outside the permit: the
    // engine refuses it (SQLite's authorizer, SQLITE_AUTH; the triggers' own state).
    QSqlQuery raw(driverDatabase(dbConnection()));
    EXPECT_FALSE(raw.exec(QStringLiteral("update PAYMENT/**/set amt = 1 where rectno = 'R1'")));
    EXPECT_EQ(raw.lastError().nativeErrorCode(),
              testingOnPostgres() ? QString::fromLatin1(kMoneyWallState) : QStringLiteral("23"))
        << raw.lastError().text().toStdString();
    caller.rollback();
    EXPECT_EQ(state(), QStringLiteral("1 640 O1 GEN 640 0"));
}

TEST_F(MoneyWallTest, ATriggerTypedOnSqliteThatWritesMoneyIsRefusedEvenInsideTheDoor)
{
    if (testingOnPostgres())
        GTEST_SKIP() << "the schema's own triggers are the wall on PostgreSQL";
    dbConnection().executeUtility(QStringLiteral(
        "create trigger pay_more after insert on TransferLog begin update PAYMENT set amt = amt + 1000; end"));
    app().currentUser = QStringLiteral("ZEV");
    setLoggedInRole(QStringLiteral("MANAGER"));
    const SupportMoneyWrites::Suspended programOnly;
    // The door's own operation logs there: its write of TransferLog fires the trigger.
    try {
        MoneyDoor::emptyWholeTable(QStringLiteral("PAYMENT"), QStringLiteral("import"));
        ADD_FAILURE() << "the trigger's write was taken";
    } catch (const Error& e) {
        // The record writer raises it again with its statement after it.
        EXPECT_TRUE(e.description().startsWith(u"PAYMENT holds money")) << e.description().toStdString();
    }
    EXPECT_EQ(state(), QStringLiteral("1 640 O1 GEN 640 0"));
    // A row written to TransferLog by any other code is refused the same way.
    EXPECT_EQ(errorNumberOf([] {
                  dbConnection().execute(SqlFragment(QStringLiteral("insert into TransferLog (Typ) values ('X')")));
              }),
              kMoneyWriteRefused);
}

}  // namespace
}  // namespace vitalora::test
