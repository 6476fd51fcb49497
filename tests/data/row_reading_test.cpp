// A select's rows held packed and read row by row, on the test's engine: the values and the
// fields' types are a select's own, an error is raised and logged as a select's, an empty result
// gives no row, the text, number and day reads give what the conversions of value() give, and
// every statement reaches the watcher.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/packed_rows.h"
#include "data/queries.h"

#include <QFile>
#include <QTimeZone>

#include <cmath>

namespace vitalora::test {
namespace {

TEST(PackedRowsTest, EveryValueComesBackAsItWent)
{
    const QDate day(2026, 3, 2);
    const QList<QVariant> values{
        QVariant(42),
        QVariant(qint64(1) << 40),
        QVariant(-0.0),
        QVariant(150.5),
        QVariant(true),
        QVariant(),                                  // a null value
        QVariant(QMetaType::fromType<double>()),     // a typed null: a null too
        QVariant(QString()),                         // a null text is not an empty one
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("O'Brien, ward 5")),
        QVariant(QStringLiteral("Ωmega \u20b9 500")),  // past one byte a character
        QVariant(QString(300, u'x')),                // a length over one byte
        QVariant(QByteArray("\x00\x01\xff", 3)),
        QVariant(day),
        QVariant(QTime(23, 59, 30, 250)),
        QVariant(QDateTime(day, QTime(9, 5))),
        QVariant(QDateTime(day, QTime(9, 5), QTimeZone::utc())),
        QVariant(QDateTime(day, QTime(9, 5), QTimeZone(19800))),
        QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}),
        QVariant(QStringLiteral("Rs 500 or \u20b9 500")),   // one byte a character, then past it
    };
    PackedRows rows(int(values.size()));
    for (int r = 0; r < 3; ++r)
        rows.appendRow(values);
    ASSERT_EQ(rows.rowCount(), 3);
    for (int c = 0; c < values.size(); ++c) {
        const QVariant got = rows.value(1, c);
        const QVariant& want = values[c];
        if (want.isNull()) {
            EXPECT_TRUE(got.isNull()) << c;
            continue;
        }
        EXPECT_EQ(got.metaType(), want.metaType()) << c;
        EXPECT_EQ(got, want) << c;
    }
    EXPECT_TRUE(std::signbit(rows.value(2, 2).toDouble()));
    EXPECT_TRUE(rows.value(0, 7).toString().isNull());
    EXPECT_FALSE(rows.value(0, 8).toString().isNull());
    EXPECT_EQ(rows.value(0, 17).toDateTime().offsetFromUtc(), 19800);
}

class RowReadingTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const QDateTime first(QDate(2026, 3, 2), QTime(9, 0)), second(QDate(2026, 3, 3), QTime(17, 30));
        for (const auto& [qry, at, taken] : {std::tuple{QStringLiteral("100"), first, QVariant(1.5)},
                                             std::tuple{QStringLiteral("Ωmega's"), second, QVariant()}})
            executeQuery(SqlFragment(
                QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod, timetaken_sec) VALUES (?, ?, ?)"),
                {qry, at, taken}));
    }
    QString errorLog()
    {
        QFile f(programFile(QStringLiteral("Error.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// The rows a select reads, every value of every row, beside the fields' types.
struct Read {
    QList<ColType> types;
    QList<QVariantList> rows;
};

Read readAll(Recordset& rs)
{
    Read read;
    for (int i = 0; i < rs.fieldCount(); ++i)
        read.types.append(rs.field(i).colType);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.append(rs.value(i));
        read.rows.append(row);
    }
    return read;
}

TEST_F(RowReadingTest, PackedAndRowByRowGiveTheValuesAndTypesOfASelect)
{
    // Stored columns (a text of digits stays text, a date is a date, a null stays null), a count,
    // and a computed number whose first row is whole: packed, the values decide as a select's do;
    // row by row the caller names its type.
    const SqlFragment sql(QStringLiteral(
        "SELECT qry, lastmod, timetaken_sec, (SELECT count(*) FROM COMM_LONG_Query) AS n,"
        " CASE WHEN qry = '100' THEN 100 ELSE 150.5 END AS amount FROM COMM_LONG_Query ORDER BY lastmod"));
    Recordset plain = openRecordset(sql);
    const Read expected = readAll(plain);
    ASSERT_EQ(expected.rows.size(), 2);
    EXPECT_EQ(expected.types[0], ColType::Memo);
    EXPECT_EQ(expected.types[1], ColType::DateTime);
    EXPECT_EQ(expected.types[4], ColType::Double);

    Recordset packed = openPackedRecordset(sql);
    EXPECT_EQ(packed.recordCount(), 2);
    const Read packedRead = readAll(packed);
    EXPECT_EQ(packedRead.types, expected.types);
    EXPECT_EQ(packedRead.rows, expected.rows);
    packed.moveLast();   // and the rows can be read again, from either end
    EXPECT_EQ(packed.value(QStringLiteral("qry")).toString(), QStringLiteral("Ωmega's"));
    EXPECT_TRUE(packed.find(QStringLiteral("qry"), QStringLiteral("100"), true));
    EXPECT_EQ(packed.absolutePosition(), 1);

    Read each;
    const qsizetype count = forEachRow(
        sql,
        [&](const Recordset& row) {
            if (each.types.isEmpty())
                for (int i = 0; i < row.fieldCount(); ++i)
                    each.types.append(row.field(i).colType);
            QVariantList values;
            for (int i = 0; i < row.fieldCount(); ++i)
                values.append(row.value(i));
            each.rows.append(values);
        },
        {{QStringLiteral("AMOUNT"), ColType::Double}, {QStringLiteral("n"), ColType::BigInt}});
    EXPECT_EQ(count, 2);
    EXPECT_EQ(each.rows, expected.rows);
    ASSERT_EQ(each.types.size(), expected.types.size());
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(each.types[i], expected.types[i]) << i;

    // Taken whole where the driver hands the rows on faster so, the same rows; the driver's own
    // values by place read as the fields' values.
    QList<QVariantList> whole;
    forEachRow(
        sql,
        [&](const Recordset& row) {
            QVariantList values;
            for (int i = 0; i < row.fieldCount(); ++i)
                values.append(row.value(i));
            whole.append(values);
            EXPECT_EQ(nullToText(row.driverValue(0)), row.value(0).toString());
            EXPECT_EQ(toNumber(row.driverValue(4)), row.value(4).toDouble());
        },
        {{QStringLiteral("AMOUNT"), ColType::Double}, {QStringLiteral("n"), ColType::BigInt}}, nullptr, true);
    EXPECT_EQ(whole, expected.rows);
}

TEST_F(RowReadingTest, TheTextNumberAndDayReadsGiveWhatTheConversionsOfTheValueGive)
{
    // Stored texts, dates and numbers, nulls of each, a count, a computed whole number, a computed
    // column of whole and real numbers, and texts that are a date, no date and no number: each read
    // the way a grid reads it and the way a caller converts value(), held plain and packed.
    const SqlFragment sql(QStringLiteral(
        "SELECT qry, lastmod, timetaken_sec, (SELECT count(*) FROM COMM_LONG_Query) AS n, 42 AS whole,"
        " CASE WHEN timetaken_sec IS NULL THEN 7 ELSE timetaken_sec END AS mixed,"
        " (SELECT max(lastmod) FROM COMM_LONG_Query WHERE qry = 'none') AS nodate, '2026-02-30 10:00:00' AS notaday,"
        " '2026-03-04 08:15:00' AS datetext FROM COMM_LONG_Query ORDER BY lastmod"));
    int rows = 0;
    const auto check = [&](const Recordset& rs) {
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant value = rs.value(i);
            EXPECT_EQ(rs.text(i), nullToText(value)) << rows << " " << i;
            EXPECT_EQ(rs.text(i).isNull(), nullToText(value).isNull()) << rows << " " << i;
            EXPECT_EQ(rs.number(i), toNumber(value)) << rows << " " << i;
            QDate day;
            QTime time;
            rs.dayAndTime(i, day, time);
            const QDateTime want = toDateValue(value);
            EXPECT_EQ(day, want.date()) << rows << " " << i;
            EXPECT_EQ(time, want.time()) << rows << " " << i;
        }
        ++rows;
    };
    for (Recordset rs : {openRecordset(sql), openPackedRecordset(sql)}) {
        for (rows = 0; !rs.eof(); rs.moveNext())
            check(rs);
        EXPECT_EQ(rows, 2);
    }
    rows = 0;
    EXPECT_EQ(forEachRow(sql, check, {{QStringLiteral("whole"), ColType::BigInt}}), 2);

    // Row by row a date column is not looked at first: a text in another form that a select
    // would have typed the column text for is read as a text date all the same.
    if (dbConnection().kind() != DbKind::Sqlite)
        return;
    executeQuery(SqlFragment(QStringLiteral("UPDATE COMM_LONG_Query SET lastmod = '04/Mar/2026 08:15' WHERE qry = '100'")));
    forEachRow(SqlFragment(QStringLiteral("SELECT lastmod FROM COMM_LONG_Query WHERE qry = '100'")),
               [](const Recordset& row) {
                   ASSERT_EQ(row.field(0).colType, ColType::DateTime);
                   QDate day;
                   QTime time;
                   row.dayAndTime(0, day, time);
                   EXPECT_EQ(QDateTime(day, time), QDateTime(QDate(2026, 3, 4), QTime(8, 15)));
               });
}

TEST_F(RowReadingTest, AnEmptyResultGivesItsFieldsAndNoRow)
{
    const SqlFragment sql(QStringLiteral("SELECT qry, lastmod FROM COMM_LONG_Query WHERE qry = ?"), {QStringLiteral("none")});
    const Recordset packed = openPackedRecordset(sql);
    EXPECT_TRUE(packed.eof());
    EXPECT_EQ(packed.recordCount(), 0);
    EXPECT_EQ(packed.fieldCount(), 2);
    EXPECT_EQ(packed.field(1).colType, ColType::DateTime);
    int calls = 0;
    EXPECT_EQ(forEachRow(sql, [&](const Recordset&) { ++calls; }), 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(RowReadingTest, AFailingSelectRaisesTheDatabaseErrorAndIsLogged)
{
    const SqlFragment sql(QStringLiteral("SELECT * FROM NO_SUCH_TABLE WHERE code = ?"), {QStringLiteral("X")});
    const QString logged = QStringLiteral("Query SELECT * FROM NO_SUCH_TABLE WHERE code = ? {1 value}");
    for (int form = 0; form < 2; ++form) {
        const qsizetype before = errorLog().count(logged);
        try {
            if (form == 0)
                openPackedRecordset(sql);
            else
                forEachRow(sql, [](const Recordset&) { ADD_FAILURE() << "a row"; });
            ADD_FAILURE() << "no error, form " << form;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbErrorKind::MissingTable) << form;
        }
        EXPECT_GT(errorLog().count(logged), before) << form;
    }
    // The connection goes on: a row read after the failure.
    EXPECT_EQ(forEachRow(SqlFragment(QStringLiteral("SELECT qry FROM COMM_LONG_Query WHERE qry = '100'")),
                         [](const Recordset&) {}),
              1);
}

TEST_F(RowReadingTest, EveryReadReachesTheStatementWatcher)
{
    QStringList seen;
    dbConnection().setStatementWatcher([&](const SqlFragment& f) { seen.append(f.text); });
    const SqlFragment sql(QStringLiteral("SELECT qry FROM COMM_LONG_Query WHERE lastmod >= ?"),
                          {QDateTime(QDate(2026, 1, 1), QTime())});
    openPackedRecordset(sql);
    forEachRow(sql, [](const Recordset&) {});
    forEachRow(sql, [](const Recordset&) {});   // a kept statement run again
    dbConnection().setStatementWatcher({});
    EXPECT_EQ(seen.count(sql.text), 3);
}

// A statement asked for while a select's rows are read (a timer's, or a click's that the wait
// window let in) would cut the rows off on PostgreSQL: it is refused and runs nothing, and the read
// gives every row; after the read statements run again.
TEST_F(RowReadingTest, AStatementAskedForDuringARowByRowReadIsRefusedAndTheReadGoesOn)
{
    for (int i = 0; i < 300; ++i)
        executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, name) values (?, ?)"),
                                 {QStringLiteral("C%1").arg(i), QStringLiteral("Doctor %1").arg(i)}));
    const int onFile = int(countRows(QStringLiteral("*"), QStringLiteral("CONSMAST")));
    const std::function<void()> asked[] = {
        [] { openRecordset(SqlFragment(QStringLiteral("SELECT count(*) FROM CONSMAST"))); },
        [] { executeQuery(SqlFragment(QStringLiteral("delete from CONSMAST")), nullptr, true); },
        [] { forEachRow(SqlFragment(QStringLiteral("SELECT code FROM CONSMAST")), [](const Recordset&) {}); },
    };
    for (const auto& statement : asked) {
        int rows = 0, refused = 0;
        forEachRow(SqlFragment(QStringLiteral("SELECT code FROM CONSMAST")), [&](const Recordset&) {
            if (++rows % 100 != 5)
                return;
            EXPECT_TRUE(dbConnection().readingRows());
            try {
                statement();
            } catch (const Error&) {
                ++refused;
            }
        });
        EXPECT_EQ(rows, onFile);
        EXPECT_EQ(refused, (onFile + 95) / 100);
        EXPECT_FALSE(dbConnection().readingRows());
    }
    EXPECT_EQ(int(countRows(QStringLiteral("*"), QStringLiteral("CONSMAST"))), onFile);

    // The server's date is such a statement where the engine's clock is not this workstation's;
    // where it is, the date is the clock's, during a read too.
    int dates = 0, refusedDates = 0;
    forEachRow(SqlFragment(QStringLiteral("SELECT code FROM CONSMAST")), [&](const Recordset&) {
        if (dates++ > 0)
            return;
        try {
            EXPECT_TRUE(serverDate().isValid());
        } catch (const Error&) {
            ++refusedDates;
        }
    });
    EXPECT_EQ(refusedDates, dbConnection().dialect().serverDateQuery().isEmpty() ? 0 : 1);
}

}  // namespace
}  // namespace vitalora::test
