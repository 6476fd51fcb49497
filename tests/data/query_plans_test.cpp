// The plans of the statements on the busy paths, read from the database on a generated hospital:
// every statement that a draw of each kind of number runs (a running series, the daily OPD
// number, voucher codes in both forms), and the day windows of bills and payments, must find its
// rows in a document table through an index, never by reading the whole table. On PostgreSQL
// sequential scans are priced out for the reading (SET enable_seqscan = off), so that a small
// generated table cannot hide a missing index: a scan that is still chosen has no index to use.

#include "support/test_database.h"

#include "hospital_data.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/text_utils.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/voucher_codes.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>

namespace vitalora::test {
namespace {

const QStringList kDocumentTables{QStringLiteral("BILLS"),   QStringLiteral("BILLTR"),        QStringLiteral("PAYMENT"),
                                  QStringLiteral("accounts"), QStringLiteral("COUNTERDETAIL"), QStringLiteral("PATIENT"),
                                  QStringLiteral("ZQ_Patient_Payment")};

class QueryPlansTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().connectString = createEmptyDatabase();
        dbConnection().open(app().connectString, app().databaseType);
        figures_ = bench::generateHospital(dbConnection(), 0.02);
        loadTuningCache();
    }

    void setTuningValue(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, {}, value}, code);
    }

    // The statements that fn runs on the shared connection.
    QList<SqlFragment> statementsOf(const std::function<void()>& fn)
    {
        QList<SqlFragment> seen;
        dbConnection().setStatementWatcher([&](const SqlFragment& sql) { seen.append(sql); });
        fn();
        dbConnection().setStatementWatcher({});
        return seen;
    }

    // The statement with its values written in as literals (PostgreSQL cannot explain a statement
    // with parameters that it has not prepared).
    QString withLiterals(const SqlFragment& sql)
    {
        QString text;
        qsizetype next = 0;
        for (const QChar ch : sql.text) {
            if (ch != u'?') {
                text += ch;
                continue;
            }
            const QVariant value = sql.values.value(next++);
            QSqlField field(QStringLiteral("v"), value.metaType());
            field.setValue(value.typeId() == QMetaType::QDateTime ? QVariant(value.toDateTime().toString(Qt::ISODate))
                                                                  : value);
            text += dbConnection().database().driver()->formatValue(field);
        }
        return text;
    }

    // The plan's lines that read a whole document table.
    QStringList fullScans(const SqlFragment& sql)
    {
        QStringList found;
        const bool postgres = testingOnPostgres();
        if (postgres)
            dbConnection().executeUtility(QStringLiteral("SET enable_seqscan = off"));
        const Recordset plan = postgres ? dbConnection().select(SqlFragment(QStringLiteral("EXPLAIN ") + withLiterals(sql)))
                                        : dbConnection().select(SqlFragment(QStringLiteral("EXPLAIN QUERY PLAN ") + sql.text,
                                                                            sql.values));
        if (postgres)
            dbConnection().executeUtility(QStringLiteral("SET enable_seqscan = on"));
        // SQLite: SCAN reads the whole table; SEARCH through an index without a condition on it
        // reads the whole index.
        static const QRegularExpression sqliteScan(QStringLiteral(R"(^(?:SCAN (\w+)|SEARCH (\w+) USING [\w ]*INDEX \w+$))"));
        static const QRegularExpression postgresScan(QStringLiteral(R"(Seq Scan on (\w+))"));
        for (Recordset r = plan; !r.eof(); r.moveNext()) {
            const QString line = r.value(postgres ? 0 : 3).toString();
            const auto m = (postgres ? postgresScan : sqliteScan).match(line);
            const QString table = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            if (m.hasMatch() && kDocumentTables.contains(table, Qt::CaseInsensitive))
                found.append(line);
        }
        return found;
    }

    void expectNoFullScan(const QString& what, const QList<SqlFragment>& statements)
    {
        ASSERT_FALSE(statements.isEmpty()) << what.toStdString();
        for (const SqlFragment& sql : statements) {
            if (!sql.text.trimmed().startsWith(QStringLiteral("select"), Qt::CaseInsensitive) &&
                !sql.text.trimmed().startsWith(QStringLiteral("update"), Qt::CaseInsensitive) &&
                !sql.text.trimmed().startsWith(QStringLiteral("delete"), Qt::CaseInsensitive))
                continue;
            EXPECT_EQ(fullScans(sql), QStringList()) << what.toStdString() << ": " << sql.text.toStdString();
        }
    }

    QDateTime lastDay() const { return QDateTime(figures_.lastDay, QTime(11, 0)); }

    bench::HospitalFigures figures_;
};

TEST_F(QueryPlansTest, NumberDrawsFindTheirRowsThroughIndexes)
{
    setTuningValue(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    QString previous;
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"running series", [&] { nextCounter(QStringLiteral("RCP"), previous); }},
        {"bill-line ids", [&] { nextCounter(QStringLiteral("TRI"), previous); }},
        {"link numbers", [&] { nextCounter(QStringLiteral("LNO"), previous); }},
        {"bill numbers", [&] { nextCounter(QStringLiteral("OBL"), previous); }},
        {"daily OPD number",
         [&] { nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, lastDay(), figures_.departments.first()); }},
        {"running voucher code",
         [&] {
             QDateTime when = lastDay();
             nextVoucherCode(QStringLiteral("CR"), when);
         }},
        {"daily voucher code",
         [&] {
             setTuningValue(QStringLiteral("syvpreset"), QStringLiteral("Y"));
             QDateTime when = lastDay();
             nextVoucherCode(QStringLiteral("BR"), when);
             setTuningValue(QStringLiteral("syvpreset"), QStringLiteral("N"));
         }},
        {"giving a number back",
         [&] {
             const QString number = nextCounter(QStringLiteral("RCP"), previous);
             releaseCounter(QStringLiteral("RCP"), previous, number);
         }},
    };
    for (const Case& c : cases)
        expectNoFullScan(QString::fromLatin1(c.what), statementsOf(c.draw));
}

TEST_F(QueryPlansTest, DayWindowsOfBillsAndPaymentsAndTheLinesOfABillUseIndexes)
{
    const QDateTime from = lastDay().date().startOfDay();
    const QDateTime to = from.addDays(1);
    expectNoFullScan(QStringLiteral("day windows"),
                     {SqlFragment(QStringLiteral("select Patno, amt from BILLS where bdate >= ? and bdate < ?"), {from, to}),
                      SqlFragment(QStringLiteral("select rectno, amt from PAYMENT where Bdate >= ? and Bdate < ?"),
                                  {from, to}),
                      SqlFragment(QStringLiteral("select sno, icode, amt from BILLTR where Patno = ?"),
                                  {lookupField(QStringLiteral("typ"), QStringLiteral("I"), QStringLiteral("BILLS"),
                                               QStringLiteral("Patno"))}),
                      SqlFragment(QStringLiteral("select vcode, amt from accounts where tc = ? and vdate >= ? and vdate < ?"),
                                  {QStringLiteral("CR"), from, to}),
                      // the highest IPD number, read by every admission
                      SqlFragment(QStringLiteral("select patno from BILLS where typ = ? order by patno desc limit 1"),
                                  {QStringLiteral("I")})});
}

TEST_F(QueryPlansTest, ATableWithoutItsIndexIsCaughtReadingTheWholeTable)
{
    dbConnection().executeUtility(QStringLiteral("DROP INDEX BILLS_bdate_typ_Patno"));
    EXPECT_FALSE(fullScans(SqlFragment(QStringLiteral("select Patno from BILLS where bdate >= ? and bdate < ?"),
                                       {lastDay(), lastDay().addDays(1)}))
                     .isEmpty());
}

// The daily numbers of a generated hospital: each department's next number of a day follows its
// highest saved number of that day, and the next draw follows the one handed out.
TEST_F(QueryPlansTest, DailyNumbersGoOnFromEachDepartmentsDay)
{
    setTuningValue(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    for (int i = 0; i < 40; ++i) {
        const QString department = figures_.departments[(i / 4) % figures_.departments.size()];
        const QDateTime day = lastDay().addDays(-(i % 4));
        const QString highest = nullToText(
            openRecordset(SqlFragment(QStringLiteral("select max(BILLS.Patno) from BILLS where typ = 'G' and dept = ? "
                                                     "and bdate >= ? and bdate < ?"),
                                      {department, day.date().startOfDay(), day.date().addDays(1).startOfDay()}))
                .value(0));
        QString previous;
        const QString first = nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, day, department);
        const QString second = nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, day, department);
        ASSERT_EQ(first.size(), 9) << first.toStdString();
        EXPECT_EQ(first.mid(2, 2), highest.isEmpty() ? QStringLiteral("01") : incrementCode(highest.mid(2, 2)))
            << department.toStdString() << " " << highest.toStdString();
        EXPECT_EQ(second.mid(2, 2), incrementCode(first.mid(2, 2)));
    }
}

}  // namespace
}  // namespace vitalora::test
