/*
 * Writes the SQL that depends on the engine, for SQLite and PostgreSQL: definitions of tables and
 * indexes, catalogue queries, list parameters, inserts of many rows and the last row of a group.
 * Dialect holds the common forms, built on the columnDdl of each engine, and the derived classes
 * replace what differs. Nothing is run here: the methods return texts or packed values, and the
 * caller binds the question marks in the order they stand. An empty result from the methods that
 * build inserts or remake a work table means that this form does not fit the case. Text columns
 * compare without regard to case on both engines, through NOCASE and citext.
 */
#include "data/dialect.h"

#include "data/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace vitalora {

// Case and outer blanks do not matter: " postgresql " gives Postgres. More kinds are recognised
// than dialectFor can open, so that its error can name them; an unknown text gives Other.
DbKind dbKindOf(const QString& databaseType)
{
    const QString t = databaseType.trimmed().toUpper();
    if (t == u"SQLITE")
        return DbKind::Sqlite;
    if (t == u"POSTGRES" || t == u"POSTGRESQL")
        return DbKind::Postgres;
    if (t == u"ACCESS")
        return DbKind::Access;
    if (t == u"SQLSERVER")
        return DbKind::SqlServer;
    if (t == u"ORACLE")
        return DbKind::Oracle;
    if (t == u"MYSQL")
        return DbKind::MySql;
    return DbKind::Other;
}

QString databaseTypeText(DbKind kind)
{
    switch (kind) {
    case DbKind::Sqlite: return QStringLiteral("SQLITE");
    case DbKind::Postgres: return QStringLiteral("POSTGRES");
    case DbKind::Access: return QStringLiteral("ACCESS");
    case DbKind::SqlServer: return QStringLiteral("SQLSERVER");
    case DbKind::Oracle: return QStringLiteral("ORACLE");
    case DbKind::MySql: return QStringLiteral("MYSQL");
    case DbKind::Other: break;
    }
    return {};
}

// The default as an SQL literal, quotes included, ready to be put after DEFAULT. Empty means that
// the type has none, which addColumnDdl tests for.
QString Dialect::notNullDefault(const ColumnDef& column)
{
    if (column.isText())
        return QStringLiteral("''");
    if (column.type == ColType::DateTime)
        return QStringLiteral("'1899-12-30 00:00:00'");
    if (column.type == ColType::Blob)
        return {};
    return QStringLiteral("0");
}

QString Dialect::createTableDdl(const TableDef& table, bool temporary) const
{
    QStringList parts;
    for (const ColumnDef& c : table.columns)
        parts.append(columnDdl(c));
    // A surrogate column already carries PRIMARY KEY in its own columnDdl, and a table can have
    // one primary key, so a table with such a column must leave its key list empty.
    if (!table.key.isEmpty())
        parts.append(QStringLiteral("PRIMARY KEY (%1)").arg(table.key.join(QStringLiteral(", "))));
    return QStringLiteral("CREATE %1TABLE %2 (%3)")
        .arg(temporary ? QStringLiteral("TEMP ") : QString(), table.name, parts.join(QStringLiteral(", ")));
}

QString Dialect::addColumnDdl(const QString& table, const ColumnDef& column) const
{
    QString ddl = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, columnDdl(column));
    // Rows already in the table need a value for a new NOT NULL column, so one is supplied: an
    // integer column qty gives "ADD COLUMN qty integer NOT NULL DEFAULT 0". A nullable column
    // needs none, as the old rows read Null.
    if (!column.nullable && !notNullDefault(column).isEmpty())
        ddl += QStringLiteral(" DEFAULT ") + notNullDefault(column);
    return ddl;
}

QString Dialect::createIndexDdl(const QString& table, const IndexDef& index) const
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(index.name, table, index.columns.join(QStringLiteral(", ")));
}

QString SqliteDialect::columnDdl(const ColumnDef& c) const
{
    // Written exactly as "integer PRIMARY KEY", the column becomes SQLite's own row number, and
    // the engine fills it when an insert leaves it out.
    if (c.surrogate)
        return c.name + QStringLiteral(" integer PRIMARY KEY");
    QString type;
    QString check;
    switch (c.type) {
    case ColType::Char:
    case ColType::VarChar:
        type = QStringLiteral("varchar(%1) COLLATE NOCASE").arg(c.width);
        // SQLite does not enforce the width in varchar(20), so the check does: a text of 21
        // characters is refused, while a Null passes.
        check = QStringLiteral(" CHECK (length(%1) <= %2)").arg(c.name).arg(c.width);
        break;
    case ColType::Memo: type = QStringLiteral("text COLLATE NOCASE"); break;
    case ColType::SmallInt:
    case ColType::Integer:
    case ColType::BigInt:
    case ColType::Boolean: type = QStringLiteral("integer"); break;
    case ColType::Double: type = QStringLiteral("double"); break;
    // The width and scale are a declaration here: SQLite neither rounds to them nor refuses a
    // longer number.
    case ColType::Decimal: type = QStringLiteral("decimal(%1,%2)").arg(c.width).arg(c.scale); break;
    // SQLite has no date type of its own; a text such as "2024-03-05 09:30:00" does not look like
    // a number and is kept as text under this declaration.
    case ColType::DateTime: type = QStringLiteral("datetime"); break;
    case ColType::Blob: type = QStringLiteral("blob"); break;
    }
    return c.name + QLatin1Char(' ') + type + (c.nullable ? QString() : QStringLiteral(" NOT NULL")) + check;
}

// Temporary tables have a catalogue of their own, so both are asked, and the name must be bound
// twice.
QString SqliteDialect::tableExistsQuery() const
{
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE "
                          "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
}

QString SqliteDialect::columnNamesQuery() const
{
    return QStringLiteral("SELECT name FROM pragma_table_info(?)");
}

// An underscore is a wildcard in LIKE, so it is escaped: the engine's own tables (sqlite_sequence)
// are left out, but one named sqlitedata is still listed.
QString SqliteDialect::tableListQuery() const
{
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                          "UNION ALL SELECT name FROM sqlite_temp_master WHERE type = 'table'");
}

// "varchar(20)" is split at its parenthesis into varchar and "20)", which the cast reads as 20,
// since it stops at the first character that is no digit; decimal(10,2) likewise gives 10. The
// result columns bear the same names as in the PostgreSQL query, so one reader serves both.
QString SqliteDialect::columnCatalogueQuery() const
{
    // The declared type reads "varchar(20)": its word and its width apart.
    return QStringLiteral(
        "SELECT name AS column_name, "
        "CASE WHEN instr(type, '(') > 0 THEN trim(substr(type, 1, instr(type, '(') - 1)) ELSE type END AS type_name, "
        "CASE WHEN instr(type, '(') > 0 THEN CAST(substr(type, instr(type, '(') + 1) AS INTEGER) END AS Length, "
        "dflt_value AS column_def, CASE WHEN \"notnull\" = 0 AND pk = 0 THEN 'YES' ELSE 'NO' END AS is_NULLABLE "
        "FROM pragma_table_info(?) ORDER BY cid");
}

// For the keys d and n the order is "d desc, n desc"; a column c.name becomes "((array_agg(c order
// by d desc, n desc))[1]).name". At least one key is needed, or the order clause would hold the
// word desc alone.
QString Dialect::groupLastRowColumns(const QList<std::pair<QString, QString>>& columns,
                                     const QStringList& orderKeys) const
{
    // The first of the values taken in the reverse order (a descending key puts Null first, as an
    // ascending one puts it last). A column of a table is picked from that table's whole row, so
    // that the columns of one table share one ordered aggregate (written alike, the engine keeps
    // one for them all) and the rows of a group are sorted once, not once a column; a left-joined
    // table without a row gives a Null row, and so Null columns.
    const QString order = orderKeys.join(QStringLiteral(" desc, ")) + QStringLiteral(" desc");
    QStringList items;
    for (const auto& [expression, name] : columns) {
        const qsizetype dot = expression.indexOf(u'.');
        // An expression with a parenthesis is aggregated whole: split at its dot, coalesce(c.x, 0)
        // would fall into "coalesce(c" and "x, 0)".
        const bool tableColumn = dot > 0 && expression.indexOf(u'(') < 0;
        if (tableColumn)
            items << QStringLiteral("((array_agg(%1 order by %2))[1]).%3 as %4")
                         .arg(expression.left(dot), order, expression.mid(dot + 1), name);
        else
            items << QStringLiteral("(array_agg(%1 order by %2))[1] as %3").arg(expression, order, name);
    }
    return items.join(QStringLiteral(", "));
}

// row_number gives rank 1 to a single row even when several share the highest key, so each group
// yields one row; which of the tied rows it is stays open. The result carries latestrank as an
// extra column. The four texts are put in by one arg call, so a percent sign and digit inside one
// of them is not replaced in turn.
QString Dialect::latestRowOfEach(const QString& columns, const QString& from, const QString& groupKey,
                                 const QString& orderKey) const
{
    return QStringLiteral(
               "select * from (select %1, row_number() over (partition by %3 order by %4 desc) as latestrank "
               "from %2) latest where latestrank = 1")
        .arg(columns, from, groupKey, orderKey);
}

// SQLite takes the plain columns of a grouped select from the row that holds the maximum, as long
// as the select has a single max or min. The columns passed in must therefore hold no such
// aggregate. The extra column is latestkey here, not latestrank, so callers should read neither.
QString SqliteDialect::latestRowOfEach(const QString& columns, const QString& from, const QString& groupKey,
                                       const QString& orderKey) const
{
    return QStringLiteral("select %1, max(%4) as latestkey from %2 group by %3").arg(columns, from, groupKey, orderKey);
}

QString SqliteDialect::groupLastRowColumns(const QList<std::pair<QString, QString>>& columns,
                                           const QStringList& orderKeys) const
{
    // The keys as one text that sorts as they do: Null as blank, apart by a character below any
    // that a key holds, the whole compared without regard to case (as a text column sorts) rather
    // than each key lowered, which copies every value once more.
    QStringList keys;
    // The character between the keys keeps their borders: without it the pairs (A, Z) and (AB, A)
    // would join to AZ and ABA, and AZ would win although AB sorts after A. The keys compare as
    // text, so a number must have a fixed width: 9 sorts after 10.
    for (const QString& key : orderKeys)
        keys << QStringLiteral("coalesce(%1, '')").arg(key);
    // This max is what makes SQLite take the plain columns below from the group's last row, so no
    // other max or min may stand among them.
    QStringList items{QStringLiteral("max((") + keys.join(QStringLiteral(" || char(1) || ")) +
                      QStringLiteral(") collate nocase) as lastrowkey")};
    for (const auto& [expression, name] : columns)
        items << expression + QStringLiteral(" as ") + name;
    return items.join(QStringLiteral(", "));
}

// The whole list travels in one parameter, so the statement's text does not change with its
// length. The flag is not needed, since the JSON from listValue carries the type of its elements.
QString SqliteDialect::listSelect(bool) const
{
    // Compared with a column, the column's own NOCASE rule applies.
    return QStringLiteral("select value from json_each(?)");
}

QVariant SqliteDialect::listValue(const QVariantList& values, bool numbers) const
{
    // Gives texts such as [1,2.5] or ["A","B"]. Numbers pass through a double, which is exact for
    // whole numbers up to 2 to the power 53. An empty list gives [], which selects no row.
    QJsonArray array;
    for (const QVariant& v : values)
        array.append(numbers ? QJsonValue(v.toDouble()) : QJsonValue(v.toString()));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString SqliteDialect::sharedValuesInsert(const QString& table, const QStringList& columns, const QList<bool>& shared,
                                          qsizetype rows) const
{
    // own counts the columns whose value differs from row to row. With a shared and b and c not,
    // two rows give "insert into T (a,b,c) select ?,column1,column2 from (values (?,?),(?,?))":
    // the shared values are bound first, then the rows' own values row by row.
    const qsizetype own = columns.size() - shared.count(true);
    if (own == 0 || own == columns.size() || rows < 2)
        return {};
    QString sql;
    sql.reserve(40 + columns.size() * 20 + rows * own * 2);
    sql += QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(u',') +
           QStringLiteral(") select ");
    // The list's columns are column1, column2, ... by place.
    qsizetype listed = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            sql += u',';
        // The list may be shorter than the columns: a missing entry reads as false, so that column
        // is taken from the rows.
        if (shared.value(i)) {
            sql += u'?';
        } else {
            sql += QLatin1String("column");
            sql += QString::number(++listed);
        }
    }
    sql += QLatin1String(" from (values ");
    for (qsizetype r = 0; r < rows; ++r) {
        sql += r > 0 ? QLatin1String(",(") : QLatin1String("(");
        for (qsizetype i = 0; i < own; ++i)
            sql += i > 0 ? QLatin1String(",?") : QLatin1String("?");
        sql += u')';
    }
    sql += u')';
    return sql;
}

QString SqliteDialect::indexListQuery() const
{
    return QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index'");
}

// The index name is bound first and then its table, the same order as on PostgreSQL.
QString SqliteDialect::indexExistsQuery() const
{
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE "
                          "AND tbl_name = ? COLLATE NOCASE");
}

namespace {

// A column's type on PostgreSQL, and the check of its width that goes with it (empty for none).
QString postgresType(const ColumnDef& c)
{
    switch (c.type) {
    case ColType::Char:
    case ColType::VarChar:
    // citext has no width of its own, so for Char and VarChar postgresCheck adds one; the citext
    // extension must be present in the database.
    case ColType::Memo: return QStringLiteral("citext");
    case ColType::SmallInt:
    // Booleans are bound as 0 or 1, which PostgreSQL's boolean type would not take from an integer
    // parameter.
    case ColType::Boolean: return QStringLiteral("smallint");
    case ColType::Integer: return QStringLiteral("integer");
    case ColType::BigInt: return QStringLiteral("bigint");
    case ColType::Double: return QStringLiteral("double precision");
    case ColType::Decimal: return QStringLiteral("numeric(%1,%2)").arg(c.width).arg(c.scale);
    // Whole seconds, as in the text form of dates.
    case ColType::DateTime: return QStringLiteral("timestamp(0)");
    case ColType::Blob: return QStringLiteral("bytea");
    }
    return {};
}

QString postgresCheck(const ColumnDef& c)
{
    if (c.type != ColType::Char && c.type != ColType::VarChar)
        return {};
    // columnCatalogueQuery reads the width back from the number after the <= sign, so a change to
    // the form of this check must be made there as well.
    return QStringLiteral("CHECK (char_length(%1) <= %2)").arg(c.name).arg(c.width);
}

}  // namespace

QString PostgresDialect::columnDdl(const ColumnDef& c) const
{
    // BY DEFAULT lets an insert give its own number; such a number does not move the sequence on,
    // so the engine may later come to the same one.
    if (c.surrogate)
        return c.name + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    const QString check = postgresCheck(c);
    return c.name + QLatin1Char(' ') + postgresType(c) + (c.nullable ? QString() : QStringLiteral(" NOT NULL")) +
           (check.isEmpty() ? QString() : u' ' + check);
}

namespace {

// A text as an element of an array literal: quoted, its backslashes and quotes escaped.
QString quotedArrayElement(QString text)
{
    // Backslashes go first: done second, the replacement would double those just put before the
    // quotes. The text a"b becomes "a\"b", outer quotes included.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

QString PostgresDialect::unpackedInsert(const TableDef& table, const QStringList& columns) const
{
    // Each column is one parameter that holds its values for all the rows, and unnest joins the
    // elements of equal place into a row. The arrays must be of equal length, as a shorter one is
    // filled up with Nulls.
    QStringList arrays;
    for (const QString& name : columns) {
        const ColumnDef* c = table.column(name);
        // An unknown column has no type to cast to, and unpackedValues writes no bytes, so one
        // such column gives up this form for the whole insert.
        if (!c || c->surrogate || c->type == ColType::Blob)
            return {};
        arrays.append(QStringLiteral("cast(? as %1[])").arg(postgresType(*c)));
    }
    return QStringLiteral("insert into %1 (%2) select * from unnest(%3)")
        .arg(table.name, columns.join(QLatin1Char(',')), arrays.join(QStringLiteral(", ")));
}

QVariant PostgresDialect::unpackedValues(const QVariantList& values) const
{
    // An array literal: a Null unquoted, every other element quoted; a number written so that it
    // reads back the same.
    QString literal = QStringLiteral("{");
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        if (i > 0)
            literal += QLatin1Char(',');
        if (v.isNull()) {
            literal += QStringLiteral("NULL");
            continue;
        }
        QString text;
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            // Infinity and NaN are not written as numbers here; the invalid result tells the
            // caller to insert in another way.
            if (!std::isfinite(d))
                return {};
            // Seventeen significant digits are enough for any double to read back as the same
            // value.
            text = QString::number(d, 'g', 17);
            break;
        }
        case QMetaType::QString:
            text = v.toString();
            // In Qt 6 a variant that holds a null QString is not itself null, so the test above
            // lets it through.
            if (text.isNull()) {   // bound as a Null
                literal += QStringLiteral("NULL");
                continue;
            }
            break;
        case QMetaType::Int:   // the record writer's flags
        case QMetaType::LongLong: text = v.toString(); break;
        // Dates are not taken either; they must have become text through toDbValue first.
        default: return {};
        }
        literal += quotedArrayElement(text);
    }
    return literal + QLatin1Char('}');
}

// Gives statements to be run in this order: drop the old work table, create it already filled from
// the query, then add its rules, which CREATE TABLE AS cannot state. The query must name its
// columns as the table does, because they are picked as q.name.
QStringList PostgresDialect::remakeWorkTableFrom(const TableDef& table, const QString& rows) const
{
    QStringList columns;
    QStringList constraints;
    for (const ColumnDef& c : table.columns) {
        // A column made from a query's result has no identity, so a table that numbers its own
        // rows cannot be remade this way.
        if (c.surrogate)
            return {};
        // Without the cast a column would take the type the query happens to give, such as bigint
        // for a count where the table says integer.
        columns.append(QStringLiteral("cast(q.%1 as %2) as %1").arg(c.name, postgresType(c)));
        if (!c.nullable)
            constraints.append(QStringLiteral("ALTER COLUMN %1 SET NOT NULL").arg(c.name));
        if (const QString check = postgresCheck(c); !check.isEmpty())
            constraints.append(QStringLiteral("ADD ") + check);
    }
    if (!table.key.isEmpty())
        constraints.append(QStringLiteral("ADD PRIMARY KEY (%1)").arg(table.key.join(QStringLiteral(", "))));
    // pg_temp names this connection's own temporary schema: a shared table of the name stays.
    QStringList statements{QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + table.name,
                           QStringLiteral("CREATE TEMP TABLE %1 AS SELECT %2 FROM (%3) q")
                               .arg(table.name, columns.join(QStringLiteral(", ")), rows)};
    // One ALTER TABLE carries all the rules, separated by commas; rows that break one of them make
    // this statement fail, not the CREATE before it.
    if (!constraints.isEmpty())
        statements.append(QStringLiteral("ALTER TABLE %1 %2").arg(table.name, constraints.join(QStringLiteral(", "))));
    return statements;
}

QString PostgresDialect::tableExistsQuery() const
{
    // Visible tables only, so that a temporary table of this session counts and another's does not.
    return QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'p') "
                          "AND c.relname = lower(?) AND pg_catalog.pg_table_is_visible(c.oid)");
}

QString PostgresDialect::listSelect(bool numbers) const
{
    // citext elements, so that text columns compare without regard to case as everywhere.
    return numbers ? QStringLiteral("select unnest(cast(? as double precision[]))")
                   : QStringLiteral("select unnest(cast(? as citext[]))");
}

QVariant PostgresDialect::listValue(const QVariantList& values, bool numbers) const
{
    // An array literal: every text element quoted, its backslashes and quotes escaped.
    QStringList items;
    // The elements must suit listSelect called with the same flag, since that decides the array
    // type the literal is cast to. An empty list gives {}, which yields no row.
    for (const QVariant& v : values) {
        if (numbers) {
            items.append(QString::number(v.toDouble(), 'g', 17));
            continue;
        }
        items.append(quotedArrayElement(v.toString()));
    }
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Numbers below 1 are the system columns, and a dropped column keeps its catalogue row, so both
// are filtered out. The name is lowered because PostgreSQL stores unquoted names in lower case.
QString PostgresDialect::columnNamesQuery() const
{
    return QStringLiteral("SELECT a.attname FROM pg_catalog.pg_attribute a "
                          "WHERE a.attrelid = (SELECT c.oid FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'p') "
                          "AND c.relname = lower(?) AND pg_catalog.pg_table_is_visible(c.oid) LIMIT 1) "
                          "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
}

// Lists the tables of the current schema and of this session's temporary one; other sessions'
// temporary tables stay out.
QString PostgresDialect::tableListQuery() const
{
    return QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'p') "
                          "AND (c.relnamespace = current_schema()::regnamespace OR c.relnamespace = pg_my_temp_schema())");
}

// The check reads back much like "CHECK ((char_length((name)::text) <= 20))", from which the
// pattern takes 20. Only a check on that single column counts, LIMIT 1 keeps a column from
// appearing twice, and the left join keeps the columns that have no check.
QString PostgresDialect::columnCatalogueQuery() const
{
    // Text columns are citext with a length check: the check gives the width, and such a column
    // reads as varchar (a citext without one as text).
    return QStringLiteral(
        "SELECT a.attname AS column_name, "
        "CASE WHEN t.typname = 'citext' AND w.width IS NOT NULL THEN 'varchar' WHEN t.typname = 'citext' THEN 'text' "
        "ELSE pg_catalog.format_type(a.atttypid, a.atttypmod) END AS type_name, "
        "w.width AS Length, pg_catalog.pg_get_expr(d.adbin, d.adrelid) AS column_def, "
        "CASE WHEN a.attnotnull THEN 'NO' ELSE 'YES' END AS is_NULLABLE "
        "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
        "LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "LEFT JOIN LATERAL (SELECT CAST(substring(pg_catalog.pg_get_constraintdef(k.oid) FROM '<= *\\(?([0-9]+)') AS integer) "
        "AS width FROM pg_catalog.pg_constraint k WHERE k.conrelid = a.attrelid AND k.contype = 'c' "
        "AND k.conkey = ARRAY[a.attnum] LIMIT 1) w ON true "
        "WHERE a.attrelid = (SELECT c.oid FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'p') "
        "AND c.relname = lower(?) AND pg_catalog.pg_table_is_visible(c.oid) LIMIT 1) "
        "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
}

// The values the columns take together (mcv) and how far one decides another (dependencies).
QString PostgresDialect::createJointStatisticsDdl(const QString& table, const IndexDef& statistics) const
{
    // PostgreSQL wants at least two columns here, and the statistics stay empty until the table is
    // next analysed.
    return QStringLiteral("CREATE STATISTICS %1 (dependencies, mcv) ON %2 FROM %3")
        .arg(statistics.name, statistics.columns.join(QStringLiteral(", ")), table);
}

QString PostgresDialect::jointStatisticsListQuery() const
{
    return QStringLiteral("SELECT stxname FROM pg_catalog.pg_statistic_ext "
                          "WHERE stxnamespace = current_schema()::regnamespace");
}

// Indexes that PostgreSQL made itself for primary keys are listed too.
QString PostgresDialect::indexListQuery() const
{
    return QStringLiteral("SELECT i.relname, t.relname FROM pg_catalog.pg_index x "
                          "JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid "
                          "JOIN pg_catalog.pg_class t ON t.oid = x.indrelid "
                          "WHERE t.relnamespace = current_schema()::regnamespace");
}

QString PostgresDialect::indexExistsQuery() const
{
    return QStringLiteral("SELECT 1 FROM pg_catalog.pg_index x JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid "
                          "JOIN pg_catalog.pg_class t ON t.oid = x.indrelid WHERE i.relname = lower(?) "
                          "AND t.relname = lower(?) AND pg_catalog.pg_table_is_visible(i.oid)");
}

const Dialect& dialectFor(DbKind kind)
{
    // Made at the first call and kept until the program ends, so the returned reference can be
    // held. The dialects have no state that a caller could change through it.
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    switch (kind) {
    case DbKind::Sqlite: return sqlite;
    case DbKind::Postgres: return postgres;
    default:
        // Reached for kinds that dbKindOf knows by name but that have no dialect, and for Other,
        // whose name in the message is empty.
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("The database kind %1 cannot be opened here").arg(databaseTypeText(kind)));
    }
}

}  // namespace vitalora
