#pragma once
// One dialect class per database engine: the DDL of the schema registry's tables and the few
// statements whose syntax differs between engines.

#include "data/schema_registry.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitalora {

enum class DbKind { Sqlite, Postgres, Access, SqlServer, Oracle, MySql, Other };

// The kind named by a database type text (trimmed, any case): SQLITE, POSTGRES, ACCESS,
// SQLSERVER, ORACLE, MYSQL.
DbKind dbKindOf(const QString& databaseType);
QString databaseTypeText(DbKind kind);

class Dialect {
public:
    virtual ~Dialect() = default;
    virtual DbKind kind() const = 0;

    // The column as it stands in CREATE TABLE, with its width check and case rule.
    virtual QString columnDdl(const ColumnDef& column) const = 0;
    // CREATE TABLE (CREATE TEMP TABLE for a work table) with the key declared in it.
    virtual QString createTableDdl(const TableDef& table, bool temporary) const;
    // ALTER TABLE ... ADD for one column; a NOT NULL column gets a default for existing rows.
    virtual QString addColumnDdl(const QString& table, const ColumnDef& column) const;
    // The statement that begins a write transaction.
    virtual QString beginTransaction() const = 0;
    // The statement that begins a transaction whose reads share one snapshot.
    virtual QString beginReadTransaction() const { return QStringLiteral("BEGIN"); }
    // Whether a savepoint whose work is done is released at once rather than left to the enclosing
    // transaction's end: where a RELEASE runs in the program itself and costs no round trip
    // (SQLite), and a savepoint left open would keep in its journal every page the rest of the
    // transaction changes (past the engine's 128 KiB in memory, a file written page by page).
    virtual bool releasesSavepointsAtOnce() const { return false; }
    // Whether a statement that fails inside a transaction aborts the whole transaction, every later
    // statement refused until its end (PostgreSQL), rather than failing alone (SQLite): a statement
    // whose failure a save goes on past then runs under a savepoint of its own.
    virtual bool failedStatementAbortsTransaction() const { return false; }
    // SQL for "does this table exist": one bound value, the table name; answers a row when it does.
    virtual QString tableExistsQuery() const = 0;
    // SQL listing a table's column names in the first column; one bound value, the table name.
    virtual QString columnNamesQuery() const = 0;
    // SQL listing the names of the tables this connection sees (its own temporary ones included),
    // one per row; no values.
    virtual QString tableListQuery() const = 0;
    // SQL describing a table's columns from the engine's catalogue, in column order; one bound
    // value, the table name. Columns: column_name, type_name (char, varchar, text, int, ... as the
    // engine declares it), Length (the characters of a text column, else Null), column_def (the
    // default's text or Null), is_NULLABLE ("YES" or "NO").
    virtual QString columnCatalogueQuery() const = 0;
    // A long list of values as one bound value, so that no statement passes the engine's limit on
    // parameters: a SELECT (without parentheses) of the list's values, texts compared by the
    // engine's case rule, or numbers; and the value to bind with it.
    virtual QString listSelect(bool numbers) const = 0;
    virtual QVariant listValue(const QVariantList& values, bool numbers) const = 0;
    // CREATE INDEX for a registered index.
    virtual QString createIndexDdl(const QString& table, const IndexDef& index) const;
    // SQL listing the database's indexes: the index name, then its table's name.
    virtual QString indexListQuery() const = 0;
    // SQL answering a row when the index exists; two bound values, the index and the table name.
    virtual QString indexExistsQuery() const = 0;
    // The statement that keeps registered joint statistics (TableDef::jointStatistics), and SQL
    // listing the names of those the database keeps; both empty where the engine plans from no
    // statistics (SQLite gathers none unless asked, and the program never asks).
    virtual QString createJointStatisticsDdl(const QString&, const IndexDef&) const { return {}; }
    virtual QString jointStatisticsListQuery() const { return {}; }
    // What follows a SELECT of one row to hold that row until the transaction ends; empty where a
    // write transaction holds the whole database already.
    virtual QString lockRowsClause() const = 0;
    // SQL that holds a lock named by a number (one bound value) until the transaction ends; empty
    // where a write transaction serialises writers already.
    virtual QString transactionLockQuery() const = 0;
    // The select of the server's current moment to the second (its one column MyDate); none where
    // the database's clock is this workstation's own (a SQLite file is opened by the program on
    // the machine that keeps it), which is then read without a statement.
    virtual QString serverDateQuery() const = 0;
    // The same moment as an expression a statement holds in place of a value (empty where
    // serverDateQuery is), so that a write that records it sends no statement for it.
    virtual QString serverMoment() const { return {}; }
    // A date-time expression moved on by whole calendar days, in the engine's date-time form.
    virtual QString plusDays(const QString& expression, int days) const = 0;
    // The statements that make the connection refuse every write until readOnlyEnd's have run;
    // nested: a transaction is open already (its own writes stay as they are).
    virtual QStringList readOnlyBegin(bool nested) const = 0;
    virtual QStringList readOnlyEnd(bool nested) const = 0;
    // The column as a condition names it when the condition must only filter the rows found
    // another way, never choose an index of its own (its comparisons unchanged).
    virtual QString filterOnly(const QString& column) const { return column; }
    // A statement that holds the table in share mode until the transaction ends: other holders go
    // on, a writer of the table waits for them, and they wait for a writer that came first. Empty
    // where a write transaction serialises writers already.
    virtual QString shareTableLock(const QString& table) const
    {
        Q_UNUSED(table);
        return {};
    }
    // SQL for "does this connection have a temporary table of this name": one bound value, the
    // table name; answers a row when it does. A shared table of the same name does not count.
    virtual QString temporaryTableExistsQuery() const = 0;
    // The day of the month, the month or the year of a date-time expression, as a whole number.
    enum class DatePart { Day, Month, Year };
    virtual QString datePart(DatePart part, const QString& expression) const = 0;
    // The date-time expression at 00:00 of its day, in the engine's date-time form (Null stays Null).
    virtual QString dayStart(const QString& expression) const = 0;
    // The same at the start of its minute (the seconds dropped, as the record writer writes dates).
    virtual QString minuteStart(const QString& expression) const = 0;
    // An integer column's value as a whole number: SQLite may hold a fraction in one (rounded half
    // away from zero); an engine that types its columns holds none (the column as it stands).
    virtual QString wholeNumberColumn(const QString& column) const
    {
        return QStringLiteral("cast(round(%1) as integer)").arg(column);
    }
    // A date-time expression as the stored text "yyyy-MM-dd HH:mm:ss" (Null stays Null): a select
    // of many rows reads its date column so, and the recordset makes each a date only where it is
    // read (the driver's own reading of a date-time takes longer than the rest of the row).
    virtual QString dateAsStoredText(const QString& expression) const { return expression; }
    // The condition that a one-letter flag column (a char(1), such as BILLS.discharge) holds the
    // letter as the billing rules read it, trimmed and in any case; holds false: that it does not
    // (Null included).
    virtual QString flagIs(const QString& column, QChar letter, bool holds = true) const
    {
        return QStringLiteral("coalesce(upper(trim(%1)), '') %2 '%3'")
            .arg(column, holds ? QStringLiteral("=") : QStringLiteral("<>"), QString(letter.toUpper()));
    }
    // The value an insert ... select gives the key of each row it writes into an emptied table whose
    // key is one whole-number column, so that the rows are numbered 1, 2, 3 ... in the order given
    // (the select ordered so as well).
    virtual QString rowNumberOnInsert(const QString& order) const
    {
        return QStringLiteral("row_number() over (order by %1)").arg(order);
    }

    // A code held in another table's column, trimmed, to be matched against a master's key: it
    // compares as the key compares (in any case), and the key's index can find it.
    virtual QString trimmedCode(const QString& expression) const
    {
        return QStringLiteral("trim(%1)").arg(expression);
    }
    // The same with only its trailing blanks cut, as a code bound for a key is cut.
    virtual QString rightTrimmedCode(const QString& expression) const
    {
        return QStringLiteral("rtrim(%1)").arg(expression);
    }

    // A text column as a grouping key that keeps apart values differing only in letter case (the
    // caller brings them together after): the engine groups by the text as stored where its own
    // rule costs per value (PostgreSQL compares and hashes a citext through lower()); elsewhere
    // the column as it stands.
    virtual QString caseExactKey(const QString& column) const { return column; }

    // A text column as an ORDER BY key that sorts its rows exactly as the column itself sorts them
    // (in any case, Null where Null goes), in the form the engine sorts fastest.
    virtual QString caseBlindSortKey(const QString& column) const { return column; }
    // A text column with Null taken as blank, as a grouping or ORDER BY key that compares in any
    // case as the column does (coalesce() gives up the column's case rule on SQLite, which would
    // then sort by the bytes), in the form the engine sorts fastest: the lowered text, sorted as
    // caseBlindSortKey sorts a column.
    virtual QString blankNullSortKey(const QString& column) const
    {
        return caseBlindSortKey(QStringLiteral("lower(coalesce(%1, ''))").arg(column));
    }
    // The GROUP BY list of a select grouped on masterKeys then lineKeys and sorted on both in that
    // order, where each master key is a column of the one master row that the line keys stand for
    // (the service and department of a line's code), so one value over each group: every key, as
    // the engine sorts on a grouped column only.
    virtual QString groupByKeys(const QStringList& masterKeys, const QStringList& lineKeys) const
    {
        return (masterKeys + lineKeys).join(QStringLiteral(", "));
    }

    // The select-list columns of each group's last row in a grouped select, each column given as
    // its expression and its name, the rows of a group ordered by orderKeys (ascending, each as
    // caseBlindSortKey gives it). SQLite takes a row's bare columns beside its group's one max():
    // there the select carries that max() and no other min() or max().
    virtual QString groupLastRowColumns(const QList<std::pair<QString, QString>>& columns,
                                        const QStringList& orderKeys) const;
    // In a grouped select, a text column that holds one value over each group (a column of the
    // one master row that a grouping key stands for): SQLite takes it bare, from any row (so it
    // may stand beside groupLastRowColumns' max()); elsewhere the least of its values.
    virtual QString groupTextValue(const QString& column) const { return QStringLiteral("min(%1)").arg(column); }
    // A select of the latest row of each group: columns (a select list, each item named) of the
    // rows of from (the tables, joins and conditions after FROM) that share groupKey, only the row
    // of each whose orderKey is the greatest (of two equal, either; a row whose orderKey is Null is
    // the caller's to leave out). Its values stand in from's order. Numbered by a window here;
    // SQLite groups the rows (see its own).
    virtual QString latestRowOfEach(const QString& columns, const QString& from, const QString& groupKey,
                                    const QString& orderKey) const;

    // The bytes of a text expression (Null stays Null).
    virtual QString byteLength(const QString& expression) const
    {
        return QStringLiteral("octet_length(%1)").arg(expression);
    }

    // Whether a count of all the rows of an ordered select, taken in the select itself
    // (count(*) over ()), costs little beside it: the engine counts the rows as it sorts them.
    // Where it does not (it first holds every row with all its columns apart), the rows are
    // counted faster by a statement of their own.
    virtual bool countsWhileSorting() const { return true; }

    // Whether a large read is narrowed faster by a condition that its rows' key be among another
    // select's keys (key in (select ...)), the rows found through the key's index, than read whole
    // and matched by the caller: so where the read has no other index to take (SQLite); not where
    // the engine reads the table whole in any case and matches a case-blind key dearer than it
    // hands on the rows the condition would drop (PostgreSQL hashes each citext through lower()).
    virtual bool narrowsByKeySelect() const { return true; }
    // Whether the driver hands on the many rows of a select faster when it takes the whole result
    // at once, held in memory while it is read, than row by row: PostgreSQL makes each row taken
    // alone a result of its own (its columns' descriptions copied again), which costs about as much
    // as converting a small row's values; SQLite steps through its rows alike either way and holds
    // a whole result only as a copy of every value.
    virtual bool readsFasterWhole() const { return false; }
    // Whether a few sums of one registration's rows, each over the rows whose code is in a list
    // of its own, come faster from the rows summed by code (each code then compared once, by the
    // caller) than from testing each row's code against every list in the statement: so where a
    // case-blind comparison costs much beside a sum (PostgreSQL lowers both citext values at each
    // one); not on SQLite, whose grouping sorts the rows at about the comparisons' cost.
    virtual bool sumsByCodeFaster() const { return false; }
    // Whether each selected registration's sums are joined to its row faster as a lateral select
    // of that registration's rows alone, found through their key's index, than grouped over the
    // whole selection first and matched by key: so where the planner, guessing the selection far
    // too small (a period's admissions and their kind taken as apart, twenty times too few), may
    // match each registration against every group, a case-blind comparison each, the work growing
    // as the square of the rows (PostgreSQL); not where the engine has no lateral join (SQLite).
    virtual bool sumsEachRowLaterally() const { return false; }

    // The statements that let the rest of a transaction sort or group a large selection in memory
    // (a year's OPD register, a million lines; a month's paid lines by receipt), run first in it;
    // none where the engine needs no telling.
    virtual QStringList largeSortInTransaction() const { return {}; }
    // The statements that let the rest of a transaction read a large table in parallel where the
    // engine can, though its planner prices handing the rows it reads from one process to another
    // above reading them alone (a month's bill lines summed by receipt and department, its count
    // of groups guessed as high as its lines); none elsewhere.
    virtual QStringList parallelReadInTransaction() const { return {}; }
    // The statement that empties one of the connection's work tables (its own temporary table).
    virtual QString emptyWorkTable(const QString& table) const { return QStringLiteral("DELETE FROM ") + table; }
    // Where the engine runs a large select in parallel only when the select makes a new table
    // (never under an insert), the statements that make one of the connection's work tables again
    // from a select of its rows: the select (rows, with its values written into its text) gives
    // every column of the table under the column's name, and the table comes out as its definition
    // makes it (each column's type, Null rule and check, the key). None where the engine fills a
    // work table as fast by emptying it and inserting the select's rows.
    virtual QStringList remakeWorkTableFrom(const TableDef& table, const QString& rows) const
    {
        Q_UNUSED(table);
        Q_UNUSED(rows);
        return {};
    }

    // Where many multi-row inserts cost the engine more than the rows they write (every bound value
    // sent as a literal it parses), the insert of rows into the table's columns (named as its
    // definition names them) that takes each column's values as one bound value the engine
    // unpacks, with unpackedValues giving that value; empty where the multi-row insert is as
    // fast, or a column is not one the unpacking takes (unknown to the definition, binary).
    virtual QString unpackedInsert(const TableDef& table, const QStringList& columns) const
    {
        Q_UNUSED(table);
        Q_UNUSED(columns);
        return {};
    }
    // One column's values, as bound for a statement (a Null of any type is a Null), as
    // unpackedInsert takes them; an invalid value where one of them cannot be passed so.
    virtual QVariant unpackedValues(const QVariantList& values) const
    {
        Q_UNUSED(values);
        return {};
    }
    // A multi-row insert into the table's columns in which the columns marked shared take one bound
    // value for every row and the others one a row: the shared values first, in the columns' order,
    // then each row's own; empty where the engine has no such form.
    virtual QString sharedValuesInsert(const QString& table, const QStringList& columns, const QList<bool>& shared,
                                       qsizetype rows) const
    {
        Q_UNUSED(table);
        Q_UNUSED(columns);
        Q_UNUSED(shared);
        Q_UNUSED(rows);
        return {};
    }

protected:
    // The default written for existing rows when a NOT NULL column is added.
    static QString notNullDefault(const ColumnDef& column);
};

class SqliteDialect : public Dialect {
public:
    DbKind kind() const override { return DbKind::Sqlite; }
    QString columnDdl(const ColumnDef& column) const override;
    QString beginTransaction() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    bool releasesSavepointsAtOnce() const override { return true; }
    // The unary plus keeps the column's collation and takes the term out of index choice.
    QString filterOnly(const QString& column) const override { return u'+' + column; }
    QString tableExistsQuery() const override;
    QString columnNamesQuery() const override;
    QString tableListQuery() const override;
    QString columnCatalogueQuery() const override;
    QString listSelect(bool numbers) const override;
    QString groupLastRowColumns(const QList<std::pair<QString, QString>>& columns,
                                const QStringList& orderKeys) const override;
    QString groupTextValue(const QString& column) const override { return column; }
    // Grouped by the key, the columns taken bare beside the one max() of the order key: the rows
    // read in the key's order (an index's) need no sort, where a window sorts them all.
    QString latestRowOfEach(const QString& columns, const QString& from, const QString& groupKey,
                            const QString& orderKey) const override;
    // The column's own rule given back to the blanked text, without a lowered copy of each value.
    QString blankNullSortKey(const QString& column) const override
    {
        return QStringLiteral("coalesce(%1, '') collate nocase").arg(column);
    }
    // The line keys alone: the rows' sort for the grouping compares fewer keys, the master's
    // columns are taken bare from a row of each group, and the few groups are sorted after.
    QString groupByKeys(const QStringList& masterKeys, const QStringList& lineKeys) const override
    {
        Q_UNUSED(masterKeys);
        return lineKeys.join(QStringLiteral(", "));
    }
    QVariant listValue(const QVariantList& values, bool numbers) const override;
    // The rows' own values as a list of rows selected from, each shared value bound once: the
    // engine converts and binds a value the rows repeat (the registration, the dates, blank
    // columns) once a statement.
    QString sharedValuesInsert(const QString& table, const QStringList& columns, const QList<bool>& shared,
                               qsizetype rows) const override;
    QString indexListQuery() const override;
    QString indexExistsQuery() const override;
    QString transactionLockQuery() const override { return {}; }
    QString serverDateQuery() const override { return {}; }
    QString lockRowsClause() const override { return {}; }
    QStringList readOnlyBegin(bool) const override { return {QStringLiteral("PRAGMA query_only = 1")}; }
    QStringList readOnlyEnd(bool) const override { return {QStringLiteral("PRAGMA query_only = 0")}; }
    QString plusDays(const QString& expression, int days) const override
    {
        return QStringLiteral("datetime(%1, '%2 days')").arg(expression).arg(days);
    }
    QString temporaryTableExistsQuery() const override
    {
        return QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    }
    QString datePart(DatePart part, const QString& expression) const override
    {
        const char* format = part == DatePart::Day ? "%d" : part == DatePart::Month ? "%m" : "%Y";
        return QStringLiteral("cast(strftime('%1', %2) as integer)").arg(QLatin1String(format), expression);
    }
    // Dates are stored as text "yyyy-MM-dd HH:mm:ss".
    QString dayStart(const QString& expression) const override
    {
        return QStringLiteral("(date(%1) || ' 00:00:00')").arg(expression);
    }
    QString minuteStart(const QString& expression) const override
    {
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:00', %1)").arg(expression);
    }
    QString byteLength(const QString& expression) const override
    {
        return QStringLiteral("length(cast(%1 as blob))").arg(expression);
    }
    bool countsWhileSorting() const override { return false; }
    // Such a key is the rowid: a Null takes the number after the highest, 1 in an empty table.
    QString rowNumberOnInsert(const QString&) const override { return QStringLiteral("null"); }
};

class PostgresDialect : public Dialect {
public:
    DbKind kind() const override { return DbKind::Postgres; }
    QString columnDdl(const ColumnDef& column) const override;
    QString beginTransaction() const override { return QStringLiteral("BEGIN"); }
    QString beginReadTransaction() const override { return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"); }
    bool failedStatementAbortsTransaction() const override { return true; }
    QString tableExistsQuery() const override;
    QString columnNamesQuery() const override;
    QString tableListQuery() const override;
    QString columnCatalogueQuery() const override;
    QString listSelect(bool numbers) const override;
    QVariant listValue(const QVariantList& values, bool numbers) const override;
    QString indexListQuery() const override;
    QString indexExistsQuery() const override;
    QString createJointStatisticsDdl(const QString& table, const IndexDef& statistics) const override;
    QString jointStatisticsListQuery() const override;
    QString transactionLockQuery() const override { return QStringLiteral("select pg_advisory_xact_lock(?)"); }
    QString serverDateQuery() const override { return QStringLiteral("SELECT LOCALTIMESTAMP(0) AS MyDate"); }
    QString serverMoment() const override { return QStringLiteral("LOCALTIMESTAMP(0)"); }
    QString lockRowsClause() const override { return QStringLiteral(" FOR UPDATE"); }
    QStringList readOnlyBegin(bool nested) const override
    {
        if (nested)
            return {QStringLiteral("SAVEPOINT vt_readonly"), QStringLiteral("SET TRANSACTION READ ONLY")};
        return {QStringLiteral("BEGIN READ ONLY")};
    }
    QStringList readOnlyEnd(bool nested) const override
    {
        if (nested)
            return {QStringLiteral("ROLLBACK TO SAVEPOINT vt_readonly"), QStringLiteral("RELEASE SAVEPOINT vt_readonly")};
        return {QStringLiteral("ROLLBACK")};
    }
    QString plusDays(const QString& expression, int days) const override
    {
        return QStringLiteral("(%1 + interval '%2 days')").arg(expression).arg(days);
    }
    QString shareTableLock(const QString& table) const override
    {
        return QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(table);
    }
    QString temporaryTableExistsQuery() const override
    {
        return QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'p') "
                              "AND c.relname = lower(?) AND c.relnamespace = pg_catalog.pg_my_temp_schema()");
    }
    QString datePart(DatePart part, const QString& expression) const override
    {
        const char* field = part == DatePart::Day ? "day" : part == DatePart::Month ? "month" : "year";
        return QStringLiteral("cast(extract(%1 from %2) as integer)").arg(QLatin1String(field), expression);
    }
    QString dayStart(const QString& expression) const override
    {
        return QStringLiteral("date_trunc('day', %1)").arg(expression);
    }
    QString minuteStart(const QString& expression) const override
    {
        return QStringLiteral("date_trunc('minute', %1)").arg(expression);
    }
    QString wholeNumberColumn(const QString& column) const override { return column; }
    // The server's own text of the date-time, which the ISO date style that the driver sets on
    // every session writes in the stored form; to_char's pattern costs the server several times as
    // much a value (about 0.35 µs against 0.05 µs).
    QString dateAsStoredText(const QString& expression) const override
    {
        return QStringLiteral("cast(%1 as text)").arg(expression);
    }
    // A truncate gives the table fresh storage: a delete leaves every row dead in the table and in
    // its key until a vacuum (none comes to a temporary table), and the next fill steps over them,
    // a year's OPD register a million of them.
    QString emptyWorkTable(const QString& table) const override { return QStringLiteral("TRUNCATE TABLE ") + table; }
    // An insert never runs in parallel; a CREATE TABLE ... AS may (a year's OPD register's select in
    // a third of the time).
    QStringList remakeWorkTableFrom(const TableDef& table, const QString& rows) const override;
    // Each column's values as an array, unnested together: the engine parses one array a column
    // instead of a literal a value.
    QString unpackedInsert(const TableDef& table, const QStringList& columns) const override;
    QVariant unpackedValues(const QVariantList& values) const override;
    // The server's default sort memory (4 MB) sorts a million lines on disk, in runs merged after;
    // the setting ends with the transaction.
    QStringList largeSortInTransaction() const override { return {QStringLiteral("SET LOCAL work_mem = '256MB'")}; }
    bool narrowsByKeySelect() const override { return false; }
    bool readsFasterWhole() const override { return true; }
    bool sumsByCodeFaster() const override { return true; }
    bool sumsEachRowLaterally() const override { return true; }
    // The server's costs for starting workers (1000) and handing on a row (0.1) keep it serial
    // over a month's bill lines; the number of workers stays the server's own setting.
    QStringList parallelReadInTransaction() const override
    {
        return {QStringLiteral("SET LOCAL parallel_setup_cost = 100"),
                QStringLiteral("SET LOCAL parallel_tuple_cost = 0.01")};
    }
    // trim() of a citext gives plain text, which would compare with the key case by case and pass
    // its index by.
    QString trimmedCode(const QString& expression) const override
    {
        return QStringLiteral("trim(%1)::citext").arg(expression);
    }
    QString rightTrimmedCode(const QString& expression) const override
    {
        return QStringLiteral("rtrim(%1)::citext").arg(expression);
    }
    QString caseExactKey(const QString& column) const override { return column + QStringLiteral("::text"); }
    // A citext column sorts by its lowered text (each comparison lowers both sides again): the
    // lowered text itself, worked out once a row, sorts the same.
    QString caseBlindSortKey(const QString& column) const override
    {
        return QStringLiteral("lower(%1::text)").arg(column);
    }
    // Compared as plain text: a citext compares through lower() on both sides.
    QString groupTextValue(const QString& column) const override { return QStringLiteral("min(%1::text)").arg(column); }
    // A char column is citext checked to its width: a one-letter value has no blank beside it and
    // compares in any case, so the plain comparison (which the planner can estimate) is the same.
    QString flagIs(const QString& column, QChar letter, bool holds = true) const override
    {
        const QString value = QString(letter.toUpper());
        return holds ? QStringLiteral("%1 = '%2'").arg(column, value)
                     : QStringLiteral("(%1 is null or %1 <> '%2')").arg(column, value);
    }
};

// The dialect of a kind that can be opened here (SQLite or PostgreSQL); error 5 for the others.
const Dialect& dialectFor(DbKind kind);

}  // namespace vitalora
