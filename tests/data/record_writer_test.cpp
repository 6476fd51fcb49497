// The generic record writer on the test's engine: values brought to their columns, text cut to
// width, never Null, updates by condition, failures logged and raised as 1122, and the writer's
// prepared statements reused across transactions and failures.

#include "support/test_database.h"

#include "data/ado_types.h"
#include "data/amount.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/table_creation.h"
#include "data/transaction.h"

#include <QFile>

namespace vitalora::test {
namespace {

// Month and day count from 1, and a time left out means midnight. Tests pass seconds on purpose to
// see them dropped by the writer, so an expected value is built with the same date, hour and
// minute but no seconds.
QDateTime moment(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

// Tests build buffers, hand them to updatedatatable or insertRecords, and read the result back
// with a query of their own, so what is checked is the stored row and not what the writer reports.
// The helpers hold no state; the table and the application settings are what a test changes.
class RecordWriterTest : public DbTest {
protected:
    // The base set-up runs first because ensureTable needs the database it prepares. The columns
    // cover the kinds the writer must tell apart: fixed and varying text with a width, memo
    // without one, number, date, bit and binary.
    void SetUp() override
    {
        DbTest::SetUp();
        // A work table of this connection, so that the test shapes its own columns.
        ensureTable(TableDef::make(QStringLiteral("tmpwriter"),
                                   {QStringLiteral("name,name char(8) null"), QStringLiteral("descr,descr varchar(10) null"),
                                    QStringLiteral("amt,amt float null"), QStringLiteral("qty,qty integer null"),
                                    QStringLiteral("dt,dt datetime null"), QStringLiteral("flag,flag bit null"),
                                    QStringLiteral("notes,notes memo null"), QStringLiteral("pic,pic image null")},
                                   {}, true));
    }

    // Fields go in through addUpdateField in the order of the list, and that order becomes the
    // column list of the statement, so tests that compare statement text depend on it. Naming a
    // column twice raises an error here, before anything is written.
    static RecordBuffer buffer(std::initializer_list<std::pair<const char*, QVariant>> fields)
    {
        RecordBuffer b;
        for (const auto& [name, value] : fields)
            addUpdateField(b, QString::fromLatin1(name), value);
        return b;
    }

    // The order is joined into the SQL as it stands, so pass a column name from the code and no
    // outside text. With the default, rows come back in a known sequence when a test gives them
    // distinct qty values.
    Recordset rows(const QString& orderBy = QStringLiteral("qty"))
    {
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpwriter order by ") + orderBy));
    }

    // A log that cannot be opened reads as empty text, so a test looking for an entry fails on its
    // expectation instead of on the file.
    static QString errorLog()
    {
        QFile f(programFile(QStringLiteral("Error.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The setting goes straight into the tuning cache and adds no row to systun. Tests that count
    // the rows of that table rely on this.
    static void switchLoggingOn()
    {
        app().tuningCache.add(syprop{QStringLiteral("syenablelog"), QString(), QStringLiteral("Y")},
                              QStringLiteral("syenablelog"));
    }
};

TEST_F(RecordWriterTest, InsertBindsEachValueAsItsColumnTakesIt)
{
    // qty is given as text but must be bound as a number, and notes is left out, so it must not
    // appear in the statement.
    RecordBuffer b = buffer({{"name", QStringLiteral("x")},
                             {"descr", QStringLiteral("O'Brien")},
                             {"amt", 12.5},
                             {"qty", QStringLiteral("7")},
                             {"dt", moment(2024, 1, 5, 9, 30, 45)},
                             {"flag", true},
                             {"pic", QByteArray("\x00\x01\xff", 3)}});
    // The writer also fills in the type code and width of the buffer's items, which is why it is
    // handed a named buffer and why the items can be checked afterwards.
    EXPECT_TRUE(updatedatatable(QStringLiteral("tmpwriter"), QStringLiteral("I"), b));

    // The values bound, as the recent statements show them when the log is asked for in full.
    app().tuningCache.add(syprop{QStringLiteral("sylogvalues"), QString(), QStringLiteral("Y")},
                          QStringLiteral("sylogvalues"));
    // The setting is added after the insert, yet the values appear: they are kept with the
    // statement and the setting is consulted when the texts are asked for. 7 stands without
    // quotes, so the text "7" became a number before binding. The apostrophe in O'Brien is not
    // doubled because this is a display of bound values, not SQL. The comparison stops before the
    // date, leaving its form open.
    EXPECT_TRUE(recentQueryTexts().last().startsWith(
        QStringLiteral("insert into tmpwriter (NAME,DESCR,AMT,QTY,DT,FLAG,PIC) values ( ?,?,?,?,?,?,? ) {'x', 'O'Brien', 12.5, 7, ")))
        << recentQueryTexts().last().toStdString();
    // Type codes and widths come from the table's definition.
    EXPECT_EQ(b.item(QStringLiteral("name")).datatype, ado::adChar);
    EXPECT_EQ(b.item(QStringLiteral("name")).Maxlength, 8);
    EXPECT_EQ(b.item(QStringLiteral("descr")).Maxlength, 10);
    EXPECT_EQ(b.item(QStringLiteral("amt")).datatype, ado::adDouble);
    // A width of 0 means the column has none, so nothing is cut.
    EXPECT_EQ(b.item(QStringLiteral("amt")).Maxlength, 0);

    const Recordset rs = rows();
    ASSERT_EQ(rs.recordCount(), 1);
    // The column is char(8), yet the value reads back as one character, without padding.
    EXPECT_EQ(rs.value(QStringLiteral("name")).toString(), QStringLiteral("x"));
    EXPECT_EQ(rs.value(QStringLiteral("descr")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs.value(QStringLiteral("amt")).toDouble(), 12.5);
    EXPECT_EQ(rs.value(QStringLiteral("qty")).toInt(), 7);
    EXPECT_EQ(rs.value(QStringLiteral("dt")).toDateTime(), moment(2024, 1, 5, 9, 30));   // written to the minute
    EXPECT_EQ(rs.value(QStringLiteral("flag")).toInt(), 1);
    // The length 3 is passed because the first byte is zero; without it the array would be built
    // as a C string and come out empty on both sides of the comparison.
    EXPECT_EQ(rs.value(QStringLiteral("pic")).toByteArray(), QByteArray("\x00\x01\xff", 3));
}

// An amount is written, and bound in a statement of its own, as the double the shared rounding
// stores for it; in a text column it writes its number.
TEST_F(RecordWriterTest, AnAmountIsWrittenAndBoundAsItsDouble)
{
    // 1234.565 lies halfway between two paise and has no exact double, so the expectation below
    // takes its result from paise() and not from a literal. The text column receives -250 paise as
    // "-2.5", with no trailing zero.
    RecordBuffer b = buffer({{"name", QStringLiteral("a")},
                             {"amt", Amount::rounded(1234.565)},
                             {"qty", 1},
                             {"descr", Amount::fromPaise(-250)}});
    updatedatatable(QStringLiteral("tmpwriter"), QStringLiteral("I"), b);
    // As plain doubles 0.1 + 0.2 gives 0.30000000000000004. Added as amounts the sum must be bound
    // as the double 0.3, which the exact comparison at the end would tell apart.
    executeQuery(SqlFragment(QStringLiteral("insert into tmpwriter (name, amt, qty) values ('b', ?, 2)"),
                             {Amount::rounded(0.1) + Amount::rounded(0.2)}));
    Recordset rs = rows();
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(toNumber(rs.value(QStringLiteral("amt"))), paise(1234.565));
    EXPECT_EQ(rs.value(QStringLiteral("descr")).toString(), QStringLiteral("-2.5"));
    rs.moveNext();
    EXPECT_EQ(toNumber(rs.value(QStringLiteral("amt"))), 0.3);
}

TEST_F(RecordWriterTest, NullAndEmptyValuesAreWrittenAsZeroEmptyTextAndTheZeroDate)
{
    // Two forms of "no value" are tried, a typed null string and an invalid variant, because both
    // reach the writer and both must lead to the same stored row.
    for (const QVariant& none : {QVariant(QMetaType::fromType<QString>()), QVariant()}) {
        RecordBuffer b = buffer({{"name", none}, {"descr", none}, {"amt", none}, {"qty", none}, {"dt", none},
                                 {"flag", none}, {"notes", none}, {"pic", none}});
        updatedatatable(QStringLiteral("tmpwriter"), QStringLiteral("I"), b);
    }
    // This count runs before the third insert on purpose. That row names just two columns, and a
    // column a row does not name may well be Null, which would upset the zero expected here.
    const Recordset nulls = openRecordset(SqlFragment(QStringLiteral(
        "select count(*) from tmpwriter where name is null or descr is null or amt is null or qty is null "
        "or dt is null or flag is null or notes is null or pic is null")));
    EXPECT_EQ(nulls.value(0).toInt(), 0);
    // Text that cannot be read as a number or a date is not refused: it is stored as 0 and as the
    // zero date.
    RecordBuffer b = buffer({{"amt", QStringLiteral("not a number")}, {"dt", QStringLiteral("no date")}});
    updatedatatable(QStringLiteral("tmpwriter"), QStringLiteral("I"), b);

    // qty cannot order these rows, since the first two hold 0 and the third names none, so the row
    // id is used.
    Recordset rs = rows(QStringLiteral("zrowid"));
    ASSERT_EQ(rs.recordCount(), 3);
    for (; !rs.eof(); rs.moveNext()) {
        EXPECT_EQ(rs.value(QStringLiteral("amt")).toDouble(), 0.0);
        EXPECT_EQ(rs.value(QStringLiteral("dt")).toDateTime(), zeroDate());
    }
    // The loop has run past the last row, so the cursor must go back before more is read. descr
    // and qty are checked on the first row, which named them.
    rs.moveFirst();
    EXPECT_EQ(rs.value(QStringLiteral("descr")).toString(), QString());
    EXPECT_EQ(rs.value(QStringLiteral("qty")).toInt(), 0);
}

TEST_F(RecordWriterTest, TextIsCutToItsColumnNotRefused)
{
    // Leading blanks give way only when the text is too long as given. "   abcdefghij" has 13
    // characters but 10 of content, so it is stored without the blanks, where a plain cut would
    // leave "   abcdefg". "abc      xyz" has 12 characters, and the first 10 are abc, six blanks
    // and x. "abcdefghi    " keeps one blank, because nine letters leave room for one.
    struct Case {
        const char* column;
        QString given;
        QString stored;
    } cases[] = {
        {"descr", QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij")},     // exactly the width: whole
        {"descr", QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghij")},    // one more: cut
        {"descr", QStringLiteral(" 72"), QStringLiteral(" 72")},                   // leading blank kept
        {"descr", QStringLiteral("abc      xyz"), QStringLiteral("abc      x")},   // cut counts the blanks inside
        {"descr", QStringLiteral("abcdefghi    "), QStringLiteral("abcdefghi ")},  // content fits: blanks beyond go
        {"descr", QStringLiteral("   abcdefghij"), QStringLiteral("abcdefghij")},  // content fits: written whole
        {"name", QStringLiteral("ab   "), QStringLiteral("ab")},                   // char(n): right-trimmed
        {"name", QStringLiteral("abcdefghijk"), QStringLiteral("abcdefgh")},
        {"notes", QString(300, u'n'), QString(300, u'n')},                         // memo: no width
    };
    // The counter numbers the rows so that they read back in the order of the cases, and ends as
    // the count of rows expected.
    int qty = 0;
    for (const Case& c : cases) {
        RecordBuffer b = buffer({{"qty", ++qty}, {c.column, c.given}});
        updatedatatable(QStringLiteral("tmpwriter"), QStringLiteral("I"), b);
    }
    Recordset rs = rows();
    ASSERT_EQ(rs.recordCount(), qty);
    // This walks cases and rows side by side, so the moveNext at the end of the body must run for
    // each case; a failed expectation does not stop it.
    for (const Case& c : cases) {
        EXPECT_EQ(rs.value(QString::fromLatin1(c.column)).toString(), c.stored) << c.column << " [" << c.given.toStdString() << "]";
        rs.moveNext();
    }
}

TEST_F(RecordWriterTest, UpdateWritesTheRowsOfItsConditionOrEveryRowWithoutOne)
{
    for (int q : {1, 2, 3}) {
        RecordBuffer b = buffer({{"qty", q}, {"descr", QStringLiteral("new")}});
        updatedatatable(QStringLiteral("tmpwriter"), QStringLiteral("I"), b);
    }
    RecordBuffer some = buffer({{"descr", QStringLiteral("it's two")}, {"amt", 2.25}});
    // The condition brings its own parameters beside the values being set. "NEW" finds the stored
    // "new", so the comparison ignores case. Row 1 differs in qty and must stay as it was.
    updatedatatable(QStringLiteral("tmpwriter"), QStringLiteral("U"), some,
                    SqlFragment(QStringLiteral("qty = ? and descr = ?"), {2, QStringLiteral("NEW")}));
    Recordset rs = rows();
    EXPECT_EQ(rs.value(QStringLiteral("descr")).toString(), QStringLiteral("new"));
    rs.moveNext();
    EXPECT_EQ(rs.value(QStringLiteral("descr")).toString(), QStringLiteral("it's two"));
    EXPECT_EQ(rs.value(QStringLiteral("amt")).toDouble(), 2.25);

    RecordBuffer all = buffer({{"amt", 9}});
    // A condition of nothing but blanks counts as no condition, so all three rows get 9 and the
    // sum is 27. A caller whose condition comes out blank therefore updates the whole table.
    updatedatatable(QStringLiteral("tmpwriter"), QStringLiteral("U"), all, SqlFragment(QStringLiteral("   ")));
    const Recordset sum = openRecordset(SqlFragment("select sum(amt) from tmpwriter"));
    EXPECT_EQ(sum.value(0).toDouble(), 27.0);
}

TEST_F(RecordWriterTest, AFailedWriteIsLoggedRecordedAndRaisedAs1122EndingWithTheStatement)
{
    switchLoggingOn();
    RecordBuffer first = buffer({{"code", QStringLiteral("syDup")}, {"descr", QStringLiteral("first")}});
    updatedatatable(QStringLiteral("systun"), QStringLiteral("I"), first);
    // The code differs from the first in case alone and must still collide, so the key of systun
    // is compared without regard to case.
    RecordBuffer again = buffer({{"code", QStringLiteral("SYDUP")}, {"descr", QStringLiteral("second")}});
    try {
        updatedatatable(QStringLiteral("systun"), QStringLiteral("I"), again);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below sees just the writer's own error.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 1122);
        // The message carries the number of values and not the values, as this test does not
        // switch on sylogvalues.
        EXPECT_TRUE(e.description().endsWith(
            QStringLiteral(" insert into SYSTUN (CODE,DESCR) values ( ?,? ) {2 values}")))
            << e.description().toStdString();
    }
    // The log entry also holds the query used to learn the columns; its condition 1=2 matches no
    // row, so it yields the column definitions without data.
    EXPECT_TRUE(errorLog().contains(QStringLiteral(
        "Error inside updatedatatable select CODE,DESCR from systun where 1=2  ::updtquery insert into SYSTUN")));
    // The failed statement is also recorded in a table, and that record must survive the failure
    // it describes. The last count shows that the first row stands and the second left nothing.
    const Recordset recorded = openRecordset(SqlFragment("SELECT qryText FROM ZEV_ERROR_REPORT"));
    ASSERT_EQ(recorded.recordCount(), 1);
    EXPECT_TRUE(recorded.value(0).toString().startsWith(QStringLiteral("insert into SYSTUN (CODE,DESCR)")));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SYSTUN")), 1.0);
}

// Many rows in a few statements: each value brought to its column as a single insert brings it,
// rows of other columns in their own statement, the order kept; a refused row raises 1122 and the
// caller's transaction takes every row back.
TEST_F(RecordWriterTest, ManyRowsAreInsertedInAFewStatementsAsSingleInsertsWouldWriteThem)
{
    QList<RecordBuffer> many;
    // Row 300 names fewer columns than its neighbours, which splits the list into the runs 1 to
    // 299, 300 alone, and 301 to 450. At least three statements are therefore needed.
    for (int i = 1; i <= 450; ++i)
        many.append(i == 300 ? buffer({{"qty", i}, {"name", QStringLiteral("short")}})
                             : buffer({{"qty", i}, {"name", QStringLiteral("  nine-chars ")}, {"amt", QVariant()},
                                       {"dt", moment(2024, 1, 5, 9, 30, 45)}}));
    qsizetype statements = 0;
    // The watcher holds a reference to the local counter, so it is removed again right after the
    // insert. It counts inserts into this table alone; other queries the writer may run do not add
    // to the figure.
    dbConnection().setStatementWatcher([&](const SqlFragment& sql) {
        statements += sql.text.startsWith(QStringLiteral("insert into tmpwriter")) ? 1 : 0;
    });
    insertRecords(QStringLiteral("tmpwriter"), many);
    dbConnection().setStatementWatcher({});
    EXPECT_LE(statements, 6);

    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("tmpwriter")), 450.0);
    Recordset r = rows();
    // The content is ten characters and does not fit in eight even without its blanks, so the text
    // is cut from the left as given: two blanks and "nine-c".
    EXPECT_EQ(r.value(QStringLiteral("name")).toString(), u"  nine-c");
    EXPECT_EQ(r.value(QStringLiteral("amt")).toDouble(), 0.0);
    EXPECT_EQ(toDateValue(r.value(QStringLiteral("dt"))), moment(2024, 1, 5, 9, 30));
    const Recordset odd = openRecordset(SqlFragment(QStringLiteral("select name, amt from tmpwriter where qty = 300")));
    EXPECT_EQ(odd.value(0).toString(), u"short");
    // Compare amt in row 1: there the row names it with no value and it becomes 0, while here it
    // is not named and stays Null.
    EXPECT_TRUE(odd.value(1).isNull()) << "a column the row does not name keeps its default";

    // The first of these rows is good and the second names an unknown column, so the test shows
    // that the good one does not remain.
    QList<RecordBuffer> refused{buffer({{"qty", 1000}}), buffer({{"qty", 1001}, {"nosuch", 1}})};
    {
        // The transaction is not committed and rolls back when it leaves this block. It encloses
        // the handler, so the error is caught first and the rows are taken back afterwards.
        Transaction t;
        try {
            insertRecords(QStringLiteral("tmpwriter"), refused);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 1122);
        }
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("tmpwriter")), 450.0);
}

// Many rows go by a few statements however the engine takes their values (PostgreSQL unpacks one
// array a column): each cell reads back as the single insert of its row wrote it.
TEST_F(RecordWriterTest, RowsWrittenTogetherReadBackAsEachWrittenAloneWouldWhateverTheirValues)
{
    // The texts hold characters that have a meaning inside an array literal: quotes, backslash,
    // braces, comma and the bare word NULL, which must stay text. A null and an empty string stand
    // side by side, and some amounts need up to 17 digits to survive.
    const std::vector<std::pair<QVariant, QVariant>> cells{
        {QStringLiteral("a\"b\\c"), 0.1 + 0.2},       {QStringLiteral("{x,y}"), -1234567.891011},
        {QStringLiteral("NULL"), 1e15 + 0.5},        {QString(), QVariant()},
        {QStringLiteral(""), 0.0},                   {QStringLiteral("  pad  "), 76263.0},
        {QStringLiteral("d\u00e9j\u00e0 'vu'"), 3.7},    {QStringLiteral("toolongforit"), 1.0 / 3.0}};
    QList<RecordBuffer> together;
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto& [text, amount] = cells[i];
        // Both writes of a cell go through this one function and differ in qty alone, so a
        // difference found later comes from the way of writing.
        const auto row = [&](int qty) {
            return buffer({{"qty", qty}, {"name", text}, {"descr", text}, {"notes", text}, {"amt", amount},
                           {"dt", moment(2024, 1, 5, 9, int(i), 45)}, {"flag", i % 2 == 0}});
        };
        // Rows written alone take qty from 1000 up and rows written together take it from 0, which
        // keeps the two groups apart as long as there are fewer than 1000 cells.
        RecordBuffer alone = row(1000 + int(i));
        updatedatatable(QStringLiteral("tmpwriter"), QStringLiteral("I"), alone);
        together.append(row(int(i)));
    }
    insertRecords(QStringLiteral("tmpwriter"), together);
    const QStringList fields{"name", "descr", "notes", "amt", "dt", "flag"};
    // Cells are flattened to text in a way that hides no difference: Null gets a marker of its
    // own, distinct from empty text, and 17 significant digits tell any two unequal doubles apart.
    const auto cellsOf = [&](const char* range) {
        QStringList out;
        for (Recordset r = openRecordset(SqlFragment(QStringLiteral("select * from tmpwriter where ") +
                                                     QString::fromLatin1(range) + QStringLiteral(" order by qty")));
             !r.eof(); r.moveNext())
            for (const QString& f : fields) {
                const QVariant v = r.value(f);
                out.append(v.isNull() ? QStringLiteral("<null>") : v.typeId() == QMetaType::Double
                                                                      ? QString::number(v.toDouble(), 'g', 17)
                                                                      : v.toString());
            }
        return out;
    };
    const QStringList alone = cellsOf("qty >= 1000");
    // Eight cells of six fields make 48 entries. Without this check two empty lists would compare
    // equal and the test would pass on nothing.
    EXPECT_EQ(alone.size(), int(cells.size() * fields.size()));
    EXPECT_EQ(cellsOf("qty < 1000"), alone);
}

// A value every row of a run repeats is sent once for the statement: each row still reads back
// its own values and the repeated ones, over more rows than one statement takes.
TEST_F(RecordWriterTest, ValuesTheRowsRepeatReachEveryRowBesideTheirOwn)
{
    // name, amt, dt and flag are the same in all rows, while qty, descr and notes vary. descr
    // comes round every seven rows, so it repeats without being constant and must still be sent
    // row by row.
    QList<RecordBuffer> lines;
    for (int i = 0; i < 420; ++i)
        lines.append(buffer({{"name", QStringLiteral("same ")}, {"qty", i}, {"amt", 2.5},
                             {"descr", QStringLiteral("d%1").arg(i % 7)}, {"dt", moment(2024, 3, 1, 8, 15, 20)},
                             {"flag", true}, {"notes", QString::number(i * 3)}}));
    insertRecords(QStringLiteral("tmpwriter"), lines);
    int read = 0;
    // The counter is both the row's position and the qty expected there, so the order of the rows
    // matters. The final check on 420 catches a result that ends early.
    for (Recordset r = rows(); !r.eof(); r.moveNext(), ++read) {
        SCOPED_TRACE(read);
        EXPECT_EQ(r.value(QStringLiteral("qty")).toInt(), read);
        EXPECT_EQ(r.value(QStringLiteral("name")).toString(), u"same");
        EXPECT_EQ(r.value(QStringLiteral("amt")).toDouble(), 2.5);
        EXPECT_EQ(r.value(QStringLiteral("descr")).toString(), QStringLiteral("d%1").arg(read % 7));
        EXPECT_EQ(toDateValue(r.value(QStringLiteral("dt"))), moment(2024, 3, 1, 8, 15));
        EXPECT_EQ(toNumber(r.value(QStringLiteral("flag"))), 1.0);
        EXPECT_EQ(r.value(QStringLiteral("notes")).toString(), QString::number(read * 3));
    }
    EXPECT_EQ(read, 420);
}

TEST_F(RecordWriterTest, WritesThatCannotBeBuiltAreRefusedAs1122)
{
    RecordBuffer unknownColumn = buffer({{"nosuch", 1}});
    RecordBuffer known = buffer({{"qty", 1}});
    RecordBuffer empty;
    // The cases point to the buffers because the writer takes a record it can change, and the
    // column list of the empty one must really be empty.
    struct Case {
        const char* table;
        RecordBuffer* record;
        const char* says;
    } cases[] = {
        {"tmpwriter", &unknownColumn, "NOSUCH is not a column of tmpwriter"},
        {"tmpnothere", &known, "no such table"},
        {"tmpwriter", &empty, "holds no columns"},
    };
    for (const Case& c : cases) {
        try {
            updatedatatable(QString::fromLatin1(c.table), QStringLiteral("I"), *c.record);
            // ADD_FAILURE lets the loop go on, so one case that is wrongly accepted does not hide
            // the result of the others.
            ADD_FAILURE() << c.says << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 1122);
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.says))) << e.description().toStdString();
        }
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("tmpwriter")), 0.0);
}

TEST_F(RecordWriterTest, ARepeatedColumnIsShownOnceAndRefusedOnTheSecondAdd)
{
    // The message has to be announced before the second add, which is where it is shown.
    ui().expectMessage(QStringLiteral("Error: Following code is duplicatd in updation qty "));
    RecordBuffer b;
    addUpdateField(b, QStringLiteral("QTY"), 1);
    try {
        // "qty " matches "QTY" although case and trailing blank differ, so names are compared
        // without either.
        addUpdateField(b, QStringLiteral("qty "), 2);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The refusal happens while the buffer is being filled, before any statement exists, and
        // so carries the duplicate key number and not 1122.
        EXPECT_EQ(e.number(), err::DuplicateKey);
    }
    // The first value stays in the buffer after the refusal. Positions count from 1, and the name
    // is kept as it was first given.
    ASSERT_EQ(b.count(), 1);
    EXPECT_EQ(b.item(1).colname, QStringLiteral("QTY"));
}

TEST_F(RecordWriterTest, TheWriterJoinsTheCallersTransactionAndItsStatementsOutliveRollbacksAndFailures)
{
    switchLoggingOn();
    {
        // Leaving the block without a commit undoes the insert, which shows that the writer did
        // not commit by itself.
        Transaction t;
        RecordBuffer b = buffer({{"code", QStringLiteral("syA")}, {"value", QStringLiteral("1")}});
        updatedatatable(QStringLiteral("systun"), QStringLiteral("I"), b);
    }   // rolled back
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SYSTUN")), 0.0);

    RecordBuffer b = buffer({{"code", QStringLiteral("syA")}, {"value", QStringLiteral("2")}});
    updatedatatable(QStringLiteral("systun"), QStringLiteral("I"), b);   // the same statement, prepared before
    // This fails on the key, since "sya" equals "syA" there, and it does so with the statement
    // text used just before. The insert of syB then has to work with that same text after the
    // failure.
    RecordBuffer dup = buffer({{"code", QStringLiteral("sya")}, {"value", QStringLiteral("3")}});
    EXPECT_THROW(updatedatatable(QStringLiteral("systun"), QStringLiteral("I"), dup), Error);
    RecordBuffer next = buffer({{"code", QStringLiteral("syB")}, {"value", QStringLiteral("4")}});
    {
        Transaction t;
        updatedatatable(QStringLiteral("systun"), QStringLiteral("I"), next);
        t.commit();
    }
    // Two rows mean that syB was committed and the duplicate was not stored. The first holds 2,
    // the value written after the rollback, and not the 1 rolled back or the 3 refused.
    const Recordset rs = openRecordset(SqlFragment("select code, value from systun order by code"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("value")).toString(), QStringLiteral("2"));
}

}  // namespace
}  // namespace vitalora::test
