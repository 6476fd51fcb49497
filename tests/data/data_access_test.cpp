// The data-access core on the test's engine: statements, recordsets, transactions and the records
// of failed statements.

#include "core/refusing_trigger.h"
#include "support/child_process.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/driver_handle.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/settings_store.h"
#include "data/statement_records.h"
#include "data/table_creation.h"
#include "data/transaction.h"

#include <QFile>
#include <QSqlError>
#include <QThread>

namespace vitalora::test {
namespace {

// Fixture for the tests below. They count rows from nothing (SYSTUN must hold 0 rows after a
// rollback, ZEV_ERROR_REPORT exactly 1 after one failure), so a row left in these tables by the
// setup or by another test would break them.
class DataAccessTest : public DbTest {
protected:
    // Goes through executeQuery, so a refused insert shows a message and raises Error 1122. A test
    // that needs the DbError itself calls dbConnection().execute instead. Type 'C' and pos 1 are
    // the same for each row.
    void addSetting(const QString& code, const QString& descr, const QString& value = QStringLiteral("Y"))
    {
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr, value, type, pos) VALUES (?, ?, ?, 'C', 1)"),
                                 {code, descr, value}));
    }
    int count(const QString& table)
    {
        return static_cast<int>(countRows(QStringLiteral("*"), table));
    }
    // A log that cannot be opened reads as empty text, so a check that a line is present fails
    // with an ordinary test failure.
    QString errorLog()
    {
        QFile f(programFile(QStringLiteral("Error.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(DataAccessTest, TemplateHoldsTheCoreTables)
{
    for (const char* table : {"SYSTUN", "ZEV_ERROR_REPORT", "COMM_LONG_Query"})
        EXPECT_TRUE(probeTable(QString::fromLatin1(table))) << table << " on " << engineName().toStdString();
    // A missing table must give false; an exception raised by the probe would fail the test here.
    EXPECT_FALSE(probeTable(QStringLiteral("NO_SUCH_TABLE")));
}

TEST_F(DataAccessTest, ApostrophesAreStoredUnchangedAndTextComparesInAnyCase)
{
    addSetting(QStringLiteral("syAbc"), QStringLiteral("O'Brien's ward"));
    // The leading blanks and the lower-case "select" must still pass the check that only a Select
    // is opened, and SYABC must find the row stored as syAbc.
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral("  select descr from systun where code = ?"),
                                                   {QStringLiteral("SYABC")}));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(QStringLiteral("DESCR")).toString(), QStringLiteral("O'Brien's ward"));
    // The size is the column's declared width, not the length of the 14 characters stored.
    EXPECT_EQ(rs.field(0).definedSize, 50);
    // The value searched for differs in case from the stored one, but the code must come back in
    // the case in which it was stored.
    EXPECT_EQ(lookupField(QStringLiteral("descr"), QStringLiteral("o'brien's WARD"), QStringLiteral("SYSTUN"),
                          QStringLiteral("code")),
              QStringLiteral("syAbc"));
}

TEST_F(DataAccessTest, DayRangeOverStoredDateTimesMatchesOnBothEngines)
{
    const QDate day(2024, 1, 5);
    // The stamps lie on both sides of each bound: one second before the day, its first moment, 30
    // seconds before its end, and the next midnight. Only the middle two belong to 5 January.
    for (const QDateTime& at : {QDateTime(day.addDays(-1), QTime(23, 59, 59)), QDateTime(day, QTime(0, 0)),
                                QDateTime(day, QTime(23, 59, 30)), QDateTime(day.addDays(1), QTime(0, 0))})
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod) VALUES ('x', ?)"), {at}));
    // The bounds are plain dates compared with stored date-times, so each must count as midnight.
    // With <= as the upper test the stamp of 6 January 00:00 would match too and the count would
    // be 3.
    const Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("SELECT lastmod FROM COMM_LONG_Query WHERE lastmod >= ? AND lastmod < ? ORDER BY lastmod"),
        {day, day.addDays(1)}));
    ASSERT_EQ(rs.recordCount(), 2);
    // The first row in order is midnight itself, which shows that the lower bound is included.
    EXPECT_EQ(rs.value(QStringLiteral("lastmod")).toDateTime(), QDateTime(day, QTime(0, 0)));
}

TEST_F(DataAccessTest, AColumnsTypeIsWhatTheEngineReturnedNotWhatItsNameSays)
{
    const QDateTime first(QDate(2026, 3, 2), QTime(9, 0)), second(QDate(2026, 3, 3), QTime(17, 30));
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod) VALUES ('100', ?)"), {first}));
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod) VALUES ('150.5', ?)"), {second}));
    // The firstValue member is what the first row must hold in its only column, given in the type
    // that the column should have.
    struct Case {
        const char* sql;
        ColType type;
        QVariant firstValue;
    };
    // The aliases mislead on purpose: "qry" is a count, "amount" is once a text and once a number,
    // and max() and UNION give columns computed from lastmod. The type must follow the values
    // returned. The check after the loop uses the CASE select by its index 5, so a case inserted
    // before it would move it.
    const Case cases[] = {
        {"SELECT c.lastmod AS date1 FROM COMM_LONG_Query c ORDER BY 1", ColType::DateTime, first},
        {"SELECT max(lastmod) AS lastday FROM COMM_LONG_Query", ColType::DateTime, second},
        {"SELECT lastmod AS d FROM COMM_LONG_Query UNION SELECT lastmod FROM COMM_LONG_Query ORDER BY 1",
         ColType::DateTime, first},
        {"SELECT count(*) AS qry FROM COMM_LONG_Query", ColType::BigInt, 2},
        {"SELECT qry AS amount FROM COMM_LONG_Query ORDER BY lastmod", ColType::VarChar, QStringLiteral("100")},
        {"SELECT CASE WHEN qry = '100' THEN 100 ELSE 150.5 END AS amount FROM COMM_LONG_Query ORDER BY lastmod",
         ColType::Double, 100.0},
    };
    for (const Case& c : cases) {
        const Recordset rs = openRecordset(SqlFragment(QString::fromLatin1(c.sql)));
        ASSERT_FALSE(rs.eof()) << c.sql;
        const ColType got = rs.field(0).colType;
        // The engines may report count(*) as either integer type, so both pass where BigInt is
        // expected. The other types must match exactly.
        const bool number = got == ColType::BigInt || got == ColType::Integer;
        EXPECT_TRUE(got == c.type || (c.type == ColType::BigInt && number)) << c.sql << " on " << engineName().toStdString();
        // QVariant compares numbers by value across integer types, so the int 2 in the table
        // equals a 64-bit 2 from the engine.
        EXPECT_EQ(rs.value(0), c.firstValue) << c.sql;
    }
    // The last row of a column that began with a whole number keeps its fraction.
    Recordset rs = openRecordset(SqlFragment(QString::fromLatin1(cases[5].sql)));
    // Ordered by lastmod, the CASE gives 100 and then 150.5. A column typed from its first row
    // alone would be taken as whole numbers and lose the .5.
    rs.moveLast();
    EXPECT_DOUBLE_EQ(rs.value(0).toDouble(), 150.5);
}

TEST_F(DataAccessTest, AComputedTextIsADateOnlyWhenItIsAStoredStampOfARealDay)
{
    struct Case {
        const char* text;
        bool stamp;
    };
    // Each refused text breaks one rule: a day its month lacks (2025 is no leap year, 2024 is),
    // hour 24, minute 60, month 13, year 0, a month of one digit, a T between date and time, or
    // slashes. The date alone and the date with a time are the two accepted forms.
    const Case cases[] = {
        {"2026-02-28", true},           {"2026-02-28 23:59:59", true}, {"2024-02-29 00:00:00", true},
        {"2026-02-30", false},          {"2025-02-29", false},         {"2026-01-01 24:00:00", false},
        {"2026-01-01 10:60:00", false}, {"2026-13-01", false},         {"0000-01-01", false},
        {"2026-1-01", false},           {"2026-01-01T10:00:00", false}, {"2026/01/01", false},
    };
    for (const Case& c : cases) {
        // The text goes into the statement as a literal, so the column is computed and has no
        // declared type to go by; only the text itself can make it a date.
        const Recordset rs = openRecordset(SqlFragment(QStringLiteral("SELECT '%1' AS d").arg(QLatin1String(c.text))));
        ASSERT_FALSE(rs.eof()) << c.text;
        EXPECT_EQ(rs.field(0).colType == ColType::DateTime, c.stamp) << c.text << " on " << engineName().toStdString();
    }
}

TEST_F(DataAccessTest, OpenRecordsetRefusesAnythingButSelect)
{
    // One message is expected for each of the two statements in the loop. The last call of the
    // test adds none.
    ui().expectMessage(QStringLiteral("Only Select commands are allowed in open recordset"))
        .expectMessage(QStringLiteral("Only Select commands are allowed in open recordset"));
    // The second text begins with the letters "select" but has a bracket where a blank would
    // follow, and it is refused like the update.
    for (const char* sql : {"UPDATE SYSTUN SET value = 'N'", "select(1) from SYSTUN"}) {
        try {
            openRecordset(SqlFragment(sql));
            ADD_FAILURE() << sql << " was run";
        } catch (const Error& e) {
            // The error's description is worded differently from the message shown to the user, so
            // the two are checked apart.
            EXPECT_EQ(e.number(), 1122);
            EXPECT_EQ(e.description(), QStringLiteral("Error in open Recordset. Only select commands are allowed"));
        }
    }
    Recordset rs;
    // With the last argument true the same refusal passes quietly: no third message is expected,
    // and an exception would fail the test.
    openRecordset(rs, SqlFragment("UPDATE SYSTUN SET value = 'N'"), adOpenStatic, adLockReadOnly, nullptr, true);
}

TEST_F(DataAccessTest, FailingSelectRaisesTheDatabaseErrorWithItsLogLineAndFailedStatementRow)
{
    try {
        openRecordset(SqlFragment(QStringLiteral("SELECT * FROM NO_SUCH_TABLE WHERE code = ?"), {QStringLiteral("X")}));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), dberr::MissingTable);
        EXPECT_EQ(e.kind(), DbErrorKind::MissingTable);
    }
    // The log keeps the placeholder and the number of values, so the bound X does not appear in
    // the expected line.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Query SELECT * FROM NO_SUCH_TABLE WHERE code = ? {1 value}")));
    const Recordset rows = openRecordset(SqlFragment("SELECT qryText, ErrDescription FROM ZEV_ERROR_REPORT"));
    // One failure must leave one row. The selects that read the records succeed and so add none.
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_TRUE(rows.value(QStringLiteral("qryText")).toString().startsWith(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
    // The same failure also leaves a row in COMM_LONG_Query, with this fixed figure in
    // timetaken_sec where a slow statement has its seconds.
    const Recordset marker = openRecordset(SqlFragment("SELECT timetaken_sec FROM COMM_LONG_Query"));
    ASSERT_EQ(marker.recordCount(), 1);
    EXPECT_EQ(marker.value(0).toDouble(), 333333.0);
}

TEST_F(DataAccessTest, AFailedStatementWhoseRecordCannotBeWrittenRaisesItsOwnErrorAndSaysWhyTheRecordFailed)
{
    // The failure records go through a connection of their own, here to a database that is not there.
    app().connectString = app().connectString.replace(QStringLiteral("Database="), QStringLiteral("Database=nowhere_"));
    // The test's own connection was opened before the string changed, so the select still reaches
    // the real database and fails for the missing table. Only the connection opened later for the
    // record goes to the wrong name.
    try {
        openRecordset(SqlFragment(QStringLiteral("SELECT * FROM NO_SUCH_TABLE WHERE code = ?"), {QStringLiteral("X")}));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::MissingTable) << "the first error, not the record's";
    }
    // Error.txt does not depend on the database, so the reason can still be kept there when the
    // record's row cannot be written.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Error in Query record: the failed statement's record could not be written")));
}

TEST_F(DataAccessTest, TheQueryLogKeepsEveryStatementAndComesBackWhenItsFileIsRemoved)
{
    addSetting(QStringLiteral("syenablelog"), QStringLiteral("Log"));
    // Loaded after the insert, so that the cache holds the new switch before the first statement
    // that should be logged.
    loadTuningCache();
    // The file is opened and closed again on each call, so this reader holds no handle on it when
    // the test removes it.
    const auto queryLog = [] {
        QFile f(programFile(QStringLiteral("Query.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    for (int i = 0; i < 3; ++i)
        openRecordset(SqlFragment(QStringLiteral("select code from SYSTUN where pos = %1").arg(i)));
    const QString written = queryLog();
    // All three statements are looked for, not just the last, so a log that overwrote its earlier
    // lines would fail. The text " Time Taken" straight after the number shows that the whole
    // statement was written.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(written.contains(QStringLiteral("select code from SYSTUN where pos = %1 Time Taken").arg(i)))
            << written.toStdString();

    // The log must be created again by the next statement. The final check, that "pos = 0" is
    // absent, shows that the new file starts afresh and does not repeat earlier lines.
    ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("Query.txt"))));
    openRecordset(SqlFragment(QStringLiteral("select code from SYSTUN where pos = 7")));
    const QString again = queryLog();
    EXPECT_TRUE(again.contains(QStringLiteral("where pos = 7"))) << again.toStdString();
    EXPECT_FALSE(again.contains(QStringLiteral("where pos = 0")));
}

TEST_F(DataAccessTest, FailedStatementRowSurvivesTheCallersRollback)
{
    {
        // There is no commit, so leaving the block rolls the setting back. The failing select runs
        // inside the same transaction, which is what puts its record at risk.
        Transaction t;
        addSetting(QStringLiteral("syOne"), QStringLiteral("kept?"));
        EXPECT_THROW(openRecordset(SqlFragment("SELECT nothing FROM NO_SUCH_TABLE")), Error);
    }   // rolled back
    EXPECT_EQ(count(QStringLiteral("SYSTUN")), 0);
    // The row stays because failure records are written through a connection of their own, outside
    // the transaction that was rolled back.
    EXPECT_EQ(count(QStringLiteral("ZEV_ERROR_REPORT")), 1);
}

TEST_F(DataAccessTest, FailingActionQueryShowsTheMessageAndRaises1122)
{
    addSetting(QStringLiteral("syDup"), QStringLiteral("first"));
    ui().expectMessage(QString());   // the database's own text
    try {
        addSetting(QStringLiteral("SYDUP"), QStringLiteral("second"));   // same key in another case
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 1122);
        // The caller gets this fixed text, compared to the letter with its trailing blank, while
        // the database's cause goes into the message.
        EXPECT_EQ(e.description(), QStringLiteral("Error has ocurred in execution query "));
    }
    // Here the last argument silences the message only. The error is still raised, unlike the
    // quiet refusal of openRecordset above.
    EXPECT_THROW(executeQuery(SqlFragment("DELETE FROM NO_SUCH_TABLE"), nullptr, true), Error);   // silent
}

// A refused patient and a slow statement: the logs, the failure and slow-statement rows and the
// message keep the statement's text and the count of its values, never the patient's name;
// sylogvalues Y puts the values back into the logs, but never into the message.
TEST_F(DataAccessTest, ARefusedPatientAndASlowStatementLeaveNoPatientDataInAnyRecord)
{
    addSetting(QStringLiteral("syenablelog"), QStringLiteral("Log"));
    loadTuningCache();
    // The refusal comes from the database while the insert runs, so the failure takes the same
    // path as a real engine error and carries the engine's cause.
    refuseRowsWhere(QStringLiteral("PATIENT"), QStringLiteral("Name"), QStringLiteral("Asha Menon"));
    // Gives the description of the error that the refused insert raised. If the row was written
    // after all, the test is marked as failed and the text is empty.
    const auto savePatient = [] {
        RecordBuffer patient;
        addUpdateField(patient, QStringLiteral("code"), QStringLiteral("R0042"));
        addUpdateField(patient, QStringLiteral("Name"), QStringLiteral("Asha Menon"));
        try {
            updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("I"), patient);
            ADD_FAILURE() << "the refused patient was written";
        } catch (const Error& e) {
            return e.description();
        }
        return QString();
    };
    // Joins both log files and each field of both record tables into one text, so that a single
    // search covers all the places where a value could be kept.
    const auto records = [this] {
        QString all = errorLog();
        QFile query(programFile(QStringLiteral("Query.txt")));
        if (query.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(query.readAll());
        for (const char* table : {"ZEV_ERROR_REPORT", "COMM_LONG_Query"})
            for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from ") + QLatin1String(table)));
                 !rs.eof(); rs.moveNext())
                for (int i = 0; i < rs.fieldCount(); ++i)
                    all += rs.value(i).toString() + QLatin1Char('\n');
        return all;
    };

    const QString message = savePatient();
    // The statement is not run here; it is only reported with a time one second above the limit,
    // so the test need not wait for a slow one.
    logSlowQuery(SqlFragment(QStringLiteral("select code from PATIENT where Name = ?"), {QStringLiteral("Asha Menon")}),
                 kSlowStatementSeconds + 1);
    EXPECT_TRUE(message.contains(QStringLiteral("row refused"))) << "the engine's cause: " << message.toStdString();
    // Two fields were added to the buffer, code and Name, so the insert shows two placeholders and
    // "{2 values}".
    EXPECT_TRUE(message.contains(QStringLiteral("values ( ?,? ) {2 values}"))) << message.toStdString();
    const QString kept = records();
    // These two checks come first because they prove that both statements were recorded. Without
    // them the search for the name would also pass on empty logs.
    EXPECT_TRUE(kept.contains(QStringLiteral("insert into PATIENT"))) << kept.toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("where Name = ? {1 value}"))) << kept.toStdString();
    for (const QString& text : {message, kept})
        EXPECT_FALSE(text.contains(QStringLiteral("Asha Menon"))) << text.toStdString();

    // The switch is put straight into the cache, with no SYSTUN row and no reload, and must work
    // from the next statement on.
    app().tuningCache.add(syprop{QStringLiteral("sylogvalues"), QString(), QStringLiteral("Y")},
                          QStringLiteral("sylogvalues"));
    // This second save must come before the next check: it is the one that writes the values into
    // the logs, while its message must still leave them out.
    EXPECT_FALSE(savePatient().contains(QStringLiteral("Asha Menon")));
    EXPECT_TRUE(records().contains(QStringLiteral("Asha Menon")));
}

// The server's cause as the user reads it: in words where PostgreSQL gives its state code alone,
// and never with the values that its details or a refused value's quotes repeat.
TEST_F(DataAccessTest, AServersFailureIsSaidInWordsWithoutTheValues)
{
    const QString full = QStringLiteral(
        "The disk that holds the database is full: nothing was saved. Free some space and press Ok again.");
    struct Case {
        DbKind engine;
        const char* text;
        const char* state;
        const char* shown;   // null: the full disk's words
        DbErrorKind kind;
    };
    // A bare state code is replaced by words, with the code kept in brackets unless the disk is
    // full. The DETAIL line is dropped whole. A quoted value becomes "..." for 22P02, but the
    // quoted constraint name stays for 23505, as it names no patient data. The SQLite I/O error
    // passes unchanged.
    const Case cases[] = {
        {DbKind::Postgres, "(53100)", "53100", nullptr, DbErrorKind::DiskFull},
        {DbKind::Postgres, "ERROR:  could not extend file \"base/16384/16385\": No space left on device\n(53100)",
         "53100", nullptr, DbErrorKind::DiskFull},
        // The rest of the resources class is no full disk.
        {DbKind::Postgres, "(53200)", "53200", "The database server is out of memory (53200)", DbErrorKind::Other},
        {DbKind::Postgres, "", "53999", "The database server has run out of a resource (53999)", DbErrorKind::Other},
        {DbKind::Postgres,
         "ERROR:  duplicate key value violates unique constraint \"patient_pkey\"\nDETAIL:  Key (code)=(Asha Menon) "
         "already exists.\n(23505)",
         "23505", "ERROR:  duplicate key value violates unique constraint \"patient_pkey\"\n(23505)",
         DbErrorKind::DuplicateKey},
        {DbKind::Postgres, "ERROR:  invalid input syntax for type double precision: \"Asha Menon\"\n(22P02)", "22P02",
         "ERROR:  invalid input syntax for type double precision: \"...\"\n(22P02)", DbErrorKind::Other},
        {DbKind::Sqlite, "database or disk is full", "13", nullptr, DbErrorKind::DiskFull},
        {DbKind::Sqlite, "disk I/O error", "10", "disk I/O error", DbErrorKind::Other},
    };
    for (const Case& c : cases) {
        // The arguments are the driver's text, the database's text, the error type and the native
        // code. The driver's text is in none of the expected descriptions.
        const DbError e = makeDbError(QSqlError(QStringLiteral("Unable to execute statement"), QString::fromUtf8(c.text),
                                                QSqlError::StatementError, QString::fromLatin1(c.state)),
                                      c.engine);
        EXPECT_EQ(e.description(), c.shown ? QString::fromUtf8(c.shown) : full) << c.state;
        EXPECT_EQ(e.kind(), c.kind) << c.state;
        // The disk-full line must be there exactly for the cases whose shown text is null, and
        // empty for the others.
        EXPECT_EQ(diskFullLine(e).isEmpty(), c.shown != nullptr) << c.state;
    }
}

TEST_F(DataAccessTest, AStatementRunAgainWritesEachRunsOwnValues)
{
    // A statement kept between runs leaves a value it already holds in place; each run must still
    // write its own: text and Null, empty text and Null, a number and Null, one value after another.
    ensureTable(TableDef::make(QStringLiteral("tmpbinds"),
                               {QStringLiteral("id,id integer null"), QStringLiteral("txt,txt varchar(10) null"),
                                QStringLiteral("amt,amt float null")},
                               {}, true));
    // These nulls carry a type, text or number, so a Null is bound for the column in the same type
    // as its values.
    const QVariant nullText{QMetaType(QMetaType::QString)};
    const QVariant nullNumber{QMetaType(QMetaType::Double)};
    // The order matters, as each run is judged against the one before. Run 1 repeats run 0; run 2
    // changes only the text to Null; run 4 goes from Null to empty text and 0.0; run 5 changes
    // only the number, run 6 only the text; run 7 sets both to Null.
    const QList<std::pair<QVariant, QVariant>> runs = {
        {QStringLiteral("A"), 1.5},   {QStringLiteral("A"), 1.5}, {nullText, 1.5},          {QString(), nullNumber},
        {QStringLiteral(""), 0.0},    {QStringLiteral(""), 2.0},  {QStringLiteral("B"), 2.0}, {nullText, nullNumber},
    };
    // The text is the same each time, so the kept statement is used again. The run's number is
    // stored as id to put the rows back in order when read.
    for (int i = 0; i < runs.size(); ++i)
        dbConnection().runCached(SqlFragment(QStringLiteral("insert into tmpbinds (id, txt, amt) values (?, ?, ?)"),
                                             {i, runs[i].first, runs[i].second}));
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select id, txt, amt from tmpbinds order by id")));
    for (int i = 0; i < runs.size(); ++i, rs.moveNext()) {
        ASSERT_FALSE(rs.eof()) << i;
        const QVariant txt = rs.value(QStringLiteral("txt"));
        const QVariant amt = rs.value(QStringLiteral("amt"));
        // In Qt 6 a QVariant that holds a null QString is not itself null, so run 3's QString() is
        // found only by asking the string as well.
        const bool textNull = runs[i].first.isNull() || runs[i].first.toString().isNull();
        EXPECT_EQ(isNull(txt), textNull) << "run " << i;
        // Empty text must come back as empty and not as Null, so runs 4 and 5 are compared here
        // like any other text.
        if (!textNull) {
            EXPECT_EQ(txt.toString(), runs[i].first.toString()) << "run " << i;
        }
        EXPECT_EQ(isNull(amt), runs[i].second.isNull()) << "run " << i;
        if (!runs[i].second.isNull()) {
            EXPECT_DOUBLE_EQ(amt.toDouble(), runs[i].second.toDouble()) << "run " << i;
        }
    }
    // One row for each run and no more.
    EXPECT_TRUE(rs.eof());
}

TEST_F(DataAccessTest, AKeptStatementsRowsAreReadInPlaceAndItsCursorLetsTheStatementGoAtItsEnd)
{
    // A kept statement's rows come through the data layer's cursor, each value by its place. A
    // cursor left with a row unread still lets its statement go at its end: on SQLite a statement
    // not finished holds its read of the file, and the connection would go on reading the rows as
    // they stood, blind to another workstation's save.
    for (const char* word : {"ALPHA", "BETA"})
        executeQuery(SqlFragment(QStringLiteral("insert into SPELLCHECK (code) values (?)"), {QString::fromLatin1(word)}));
    // "A" sorts before all the words used here, so the condition lets each of them through while
    // still giving the statement a value to bind.
    const SqlFragment words(QStringLiteral("select code from SPELLCHECK where code > ? order by code"),
                            {QStringLiteral("A")});
    const auto readAll = [&] {
        QStringList read;
        KeptRows rows = dbConnection().runKept(words);
        while (rows.next())
            read << rows.value(0).toString();
        rows.finish();
        return read;
    };
    EXPECT_EQ(readAll(), (QStringList{QStringLiteral("ALPHA"), QStringLiteral("BETA")}));
    {
        // Only the first of two rows is read and finish() is not called, so the cursor's end at
        // the closing brace must release the statement by itself.
        KeptRows rows = dbConnection().runKept(words);
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.value(0).toString(), u"ALPHA");
    }
    openSecondConnection()->execute(SqlFragment(QStringLiteral("insert into SPELLCHECK (code) values ('GAMMA')")));
    // ALPHA, BETA and the other connection's GAMMA make 3. A count of 2 would mean that this
    // connection still reads the rows as they stood before.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SPELLCHECK")), 3);
    // The same kept statement must also run again after its unfinished cursor and give the new
    // row.
    EXPECT_EQ(readAll(), (QStringList{QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("GAMMA")}));
}

TEST_F(DataAccessTest, AKeptSelectGivesEachRunsOwnRowsPlannedForItsOwnValues)
{
    // A select with values is kept prepared between runs. Each run must give the rows of its own
    // values, and on PostgreSQL be planned for them: from a kept statement's sixth run the server
    // would otherwise plan once for any values (a report's period planned as a guess of a few rows).
    ensureTable(TableDef::make(QStringLiteral("tmpkept"), {QStringLiteral("id,id integer null")}, {}, true));
    for (int i = 1; i <= 10; ++i)
        executeQuery(SqlFragment(QStringLiteral("insert into tmpkept (id) values (?)"), {i}));
    // The text must stay the same for all ten runs, with only the value changing, or each run
    // would prepare a statement of its own.
    const QString text = QStringLiteral("select id from tmpkept where id <= ? order by id");
    for (int limit = 1; limit <= 10; ++limit) {
        Recordset rs = openRecordset(SqlFragment(text, {limit}));
        int rows = 0;
        // The row counter is also the expected id: with limit 3 the rows must be 1, 2 and 3, so a
        // missing, repeated or misplaced row shows at once.
        for (; !rs.eof(); rs.moveNext())
            EXPECT_EQ(toNumber(rs.value(0)), ++rows) << "run " << limit;
        EXPECT_EQ(rows, limit);
    }
    // The check below reads a PostgreSQL system view. The rows themselves have been checked on
    // both engines by now.
    if (dbConnection().kind() != DbKind::Postgres)
        return;
    // The view lists the statements prepared in the current session only, so it must be read over
    // the connection that ran the selects. The pattern matches the select and not the insert,
    // whose text has no "where id".
    Recordset plans = openRecordset(SqlFragment(QStringLiteral(
        "select generic_plans, custom_plans from pg_prepared_statements where statement like '%tmpkept where id%'")));
    ASSERT_FALSE(plans.eof());
    EXPECT_EQ(toNumber(plans.value(0)), 0);
    // At least one plan for each of the ten runs.
    EXPECT_GE(toNumber(plans.value(1)), 10);
}

TEST_F(DataAccessTest, OverLongTextIsRefused)
{
    // The refusal does not repeat the row's values (the server's "Failing row contains" detail).
    try {
        // The code has 13 characters and the column takes 12. Calling the connection directly
        // gives the DbError itself, with no message to expect.
        dbConnection().execute(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr) VALUES (?, ?)"),
                                           {QStringLiteral("thirteen-char"), QStringLiteral("Asha Menon")}));
        ADD_FAILURE() << "an over-long code was written";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.description().contains(QStringLiteral("Asha Menon"))) << e.description().toStdString();
        // Leaving the values out must not leave the error without any text.
        EXPECT_FALSE(e.description().isEmpty());
    }
    // Exactly 12 characters still fit, so the limit is tested on both sides.
    EXPECT_NO_THROW(dbConnection().execute(
        SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code) VALUES (?)"), {QStringLiteral("twelve-chars")})));
}

TEST_F(DataAccessTest, AFailedSaveLeavesNoRowAndNotificationsWaitForTheCommit)
{
    int notified = 0;
    try {
        // The transaction is declared inside the try block, so it has already rolled back when the
        // catch block runs. The notification is registered before the failing insert and must be
        // dropped with it.
        Transaction t;
        addSetting(QStringLiteral("syA"), QStringLiteral("a"));
        dbConnection().afterCommit([&] { ++notified; });
        dbConnection().execute(SqlFragment("INSERT INTO SYSTUN (code) VALUES ('syA')"));   // duplicate key
        t.commit();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::DuplicateKey);
    }
    EXPECT_EQ(count(QStringLiteral("SYSTUN")), 0);
    EXPECT_EQ(notified, 0);

    Transaction outer;
    addSetting(QStringLiteral("syB"), QStringLiteral("b"));
    {
        Transaction inner;
        addSetting(QStringLiteral("syC"), QStringLiteral("c"));
        // Adding 10 instead of 1 makes a wrong notification visible: the final count would be 11,
        // not 1.
        dbConnection().afterCommit([&] { notified += 10; });
    }   // the savepoint is rolled back, with its notification
    dbConnection().afterCommit([&] { ++notified; });
    // The notification belongs to the outer transaction and must wait for its commit.
    EXPECT_EQ(notified, 0);
    outer.commit();
    EXPECT_EQ(notified, 1);
    // Only syB is left, as syC went with the savepoint.
    EXPECT_EQ(count(QStringLiteral("SYSTUN")), 1);
}

TEST_F(DataAccessTest, UpdatableRecordsetWritesBackByKey)
{
    addSetting(QStringLiteral("syX"), QStringLiteral("x"));
    addSetting(QStringLiteral("syY"), QStringLiteral("y"));
    Recordset rs;
    // The select does not name the key column. The recordset must fetch it for itself to know
    // which row to write back.
    openRecordset(rs, SqlFragment("SELECT descr, value FROM SYSTUN ORDER BY code"), adOpenKeyset, adLockOptimistic);
    ASSERT_TRUE(rs.isUpdatable());
    EXPECT_EQ(rs.fieldCount(), 2);   // the key is fetched, not shown
    // Finds the stored "y" in spite of the case, which puts the recordset on the row of syY.
    ASSERT_TRUE(rs.find(QStringLiteral("descr"), QStringLiteral("Y")));
    rs.setValue(QStringLiteral("value"), QStringLiteral("N"));
    rs.update();
    rs.addNew();
    rs.setValue(QStringLiteral("descr"), QStringLiteral("added"));
    EXPECT_THROW(rs.update(), Error);   // the key column is not null
    // Drops the refused new row, so that the moves and the delete below work on stored rows again.
    rs.cancelUpdate();
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("syY"), QStringLiteral("SYSTUN"),
                          QStringLiteral("value")),
              QStringLiteral("N"));
    // The other row keeps its value, so the update went to the row of its own key alone.
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("syX"), QStringLiteral("SYSTUN"),
                          QStringLiteral("value")),
              QStringLiteral("Y"));
    // In order of code the first row is syX. It is deleted, and one row remains.
    rs.moveFirst();
    rs.deleteCurrent();
    EXPECT_EQ(count(QStringLiteral("SYSTUN")), 1);
    // A grouped row stands for no single row of the table, so it cannot be written back even when
    // an updatable recordset is asked for.
    Recordset grouped = openRecordset(SqlFragment("SELECT type, count(*) AS n FROM SYSTUN GROUP BY type"),
                                      adOpenKeyset, adLockOptimistic);
    EXPECT_FALSE(grouped.isUpdatable());
    EXPECT_THROW(grouped.setValue(QStringLiteral("type"), QStringLiteral("N")), Error);
}

TEST_F(DataAccessTest, LookupsOnMissingRows)
{
    // When no row has the code, the lookup gives back the code it was asked for.
    EXPECT_EQ(lookupByCode(QStringLiteral("NOPE"), QStringLiteral("SYSTUN"), nullptr, nullptr, QStringLiteral("descr")),
              QStringLiteral("NOPE"));
    // SQL's sum over no rows is Null; the caller must get 0 instead.
    EXPECT_EQ(sumField(QStringLiteral("pos"), QStringLiteral("SYSTUN")), 0.0);
    QString value = QStringLiteral("O'Neil");
    // The value is passed as a variable because the call changes it: its apostrophe becomes a
    // backquote. The condition made of blanks only must not spoil the statement.
    EXPECT_TRUE(noRecordFound(QStringLiteral("s"), value, QStringLiteral("descr"), QStringLiteral("SYSTUN"),
                              SqlFragment("   ")));
    EXPECT_EQ(value, QStringLiteral("O`Neil"));
    addSetting(QStringLiteral("syN"), QStringLiteral("O`Neil"));
    // The changed value now matches the row stored with a backquote. The type letter is accepted
    // in either case, "s" above and "S" here.
    EXPECT_FALSE(noRecordFound(QStringLiteral("S"), value, QStringLiteral("descr"), QStringLiteral("SYSTUN")));
    EXPECT_EQ(storedKeyValue(QStringLiteral("S"), QStringLiteral("SYN"), QStringLiteral("code"),
                             QStringLiteral("SYSTUN")),
              QStringLiteral("syN"));
}

TEST_F(DataAccessTest, AKeyPaddedToItsWidthFindsItsRowInEveryLookup)
{
    // The registration number is written padded to the column's width, as the forms print it.
    RecordBuffer patient;
    // Fills the five characters up to eight with blanks after the text. Blanks in front would make
    // a different key, as the last check of this test shows.
    addUpdateField(patient, QStringLiteral("code"), padLeft(QStringLiteral("R0042"), 8));
    addUpdateField(patient, QStringLiteral("Name"), QStringLiteral("Asha Menon"));
    updatedatatable(QStringLiteral("PATIENT"), QStringLiteral("I"), patient);

    QString padded = padLeft(QStringLiteral("r0042"), 8);
    EXPECT_FALSE(noRecordFound(QStringLiteral("S"), padded, QStringLiteral("code"), QStringLiteral("PATIENT")));
    // The key comes back without the padding and in its stored case, although it was saved padded
    // and is asked for padded and in lower case.
    EXPECT_EQ(storedKeyValue(QStringLiteral("S"), padded, QStringLiteral("code"), QStringLiteral("PATIENT")), u"R0042");
    // The last two arguments add a second condition, and its value with two trailing blanks must
    // match as well.
    EXPECT_EQ(lookupField(QStringLiteral("code"), padded, QStringLiteral("PATIENT"), QStringLiteral("Name"),
                          QStringLiteral("Name"), QStringLiteral("Asha Menon  ")),
              u"Asha Menon");
    EXPECT_EQ(lookupByCode(padded, QStringLiteral("PATIENT")), u"Asha Menon");
    // Leading blanks are part of a key.
    QString shifted = QStringLiteral(" R0042");
    EXPECT_TRUE(noRecordFound(QStringLiteral("S"), shifted, QStringLiteral("code"), QStringLiteral("PATIENT")));
}

VITALORA_CHILD(openAndReturn)
{
    openParentTestDatabase();
    // The select makes sure that the connection is open and has been used when the body returns.
    dbConnection().select(SqlFragment(QStringLiteral("select count(*) from SYSTUN")));
    // The value becomes the exit code of the child process. One other than 0 shows that the body
    // itself reached its end.
    return 7;
}

TEST_F(DataAccessTest, AProgramThatEndsWithTheConnectionOpenEndsCleanly)
{
    // No reset of the program state before main() returns: the state closes its own connection.
    const ChildResult result = Child(QStringLiteral("openAndReturn")).wait();
    // A crash while the state closes its connection after the return would replace the 7 with
    // another code.
    EXPECT_EQ(result.exitCode, 7) << result.output.toStdString();
}

VITALORA_CHILD(writeInTransaction)
{
    openParentTestDatabase();
    Transaction t;
    // The code comes from the parent's arguments. Each child gets a different one, so the two
    // inserts cannot clash on the key.
    dbConnection().execute(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr) VALUES (?, 'child')"),
                                       {args.value(0)}));
    QThread::msleep(300);   // hold the write lock while the other writer waits
    t.commit();
    return 0;
}

TEST_F(DataAccessTest, TwoWritersInTwoProcessesBothSucceedInTurn)
{
    // Both children are started before either is waited for, so that their transactions can
    // overlap. The one that finds the database locked must wait its turn and not fail.
    Child first(QStringLiteral("writeInTransaction"), {QStringLiteral("syP1")});
    Child second(QStringLiteral("writeInTransaction"), {QStringLiteral("syP2")});
    const ChildResult a = first.wait();
    const ChildResult b = second.wait();
    EXPECT_EQ(a.exitCode, 0) << a.output.constData();
    EXPECT_EQ(b.exitCode, 0) << b.output.constData();
    // Both rows must be there, so neither child ended well without its save.
    EXPECT_EQ(count(QStringLiteral("SYSTUN")), 2);
}

}  // namespace
}  // namespace vitalora::test
