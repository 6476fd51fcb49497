/*
 * Builds index and primary key statements as text for each kind of database and runs them.
 * createIndex forms the index name, asks indexExists whether it is there and runs what
 * createIndexStatements returns for that answer. addPrimaryKey first looks for a key, then
 * rebuilds the table on SQLite or alters it in a transaction on PostgreSQL, and setPrimaryKeys
 * calls it for a fixed list of tables. Both createIndex and addPrimaryKey catch an Error from this
 * work and report it themselves.
 */
#include "data/index_keys.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "data/ui_ports.h"

namespace vitalora {

namespace {

// Stops at the first blank, so columns after a gap are left out: CODE, NAME, blank, X gives CODE
// and NAME. c1 is taken unchecked.
QStringList columnsUpToFirstBlank(const QString& c1, const QString& c2, const QString& c3, const QString& c4)
{
    QStringList columns{c1};
    for (const QString& c : {c2, c3, c4}) {
        if (c.trimmed().isEmpty())
            break;
        columns.append(c);
    }
    return columns;
}

// Access gives ([A], [B]), Oracle ("A", "B") and the others the names as passed, (a, b). Oracle
// keeps unquoted names in capitals and compares quoted ones exactly, hence the capitals inside the
// quotes.
QString columnReferences(DbKind kind, const QStringList& columns)
{
    QStringList refs;
    for (const QString& c : columns) {
        if (kind == DbKind::Access)
            refs.append(c.trimmed().toUpper());
        else if (kind == DbKind::Oracle)
            refs.append(QLatin1Char('"') + c.trimmed().toUpper() + QLatin1Char('"'));
        else
            refs.append(c);
    }
    if (kind == DbKind::Access)
        return QStringLiteral("([") + refs.join(QStringLiteral("], [")) + QStringLiteral("])");
    return QLatin1Char('(') + refs.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool hasPrimaryKey(Connection& c, const QString& table)
{
    // pk is the column's place in the key, counted from 1, and 0 for a column outside it.
    if (c.kind() == DbKind::Sqlite)
        return c.select(SqlFragment(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE pk > 0"), {table}))
                   .recordCount() > 0;
    // PostgreSQL folds unquoted names to small letters, hence lower(); the visibility test leaves
    // out a table of the same name in a schema off the search path.
    return c.select(SqlFragment(QStringLiteral("SELECT 1 FROM pg_catalog.pg_constraint con JOIN pg_catalog.pg_class t "
                                               "ON t.oid = con.conrelid WHERE con.contype = 'p' AND t.relname = lower(?) "
                                               "AND pg_catalog.pg_table_is_visible(t.oid)"),
                                {table}))
               .recordCount() > 0;
}

}  // namespace

QString indexName(const QString& table, const QString& column1, const QString& column2, const QString& column3,
                  const QString& column4, const QString& name, const QString& oracleName)
{
    if (isOracle() && !oracleName.trimmed().isEmpty())
        return oracleName;
    // Table BILLS with column1 patno and column2 date gives BILLS_patno_date; a name of x takes
    // the place of column1 alone and gives BILLS_x_date.
    QString built = table.trimmed() + QLatin1Char('_') + (name.trimmed().isEmpty() ? column1 : name);
    for (const QString& c : {column2, column3, column4})
        if (!c.trimmed().isEmpty())
            built += QLatin1Char('_') + c;
    return built;
}

QStringList createIndexStatements(DbKind kind, const QString& table, const QStringList& columns, const QString& name,
                                  bool exists)
{
    const QString create = QStringLiteral("CREATE INDEX ") + name + QStringLiteral(" on ") + table +
                           columnReferences(kind, columns);
    switch (kind) {
    case DbKind::Access:
        // Access gets a drop and a new create, in this order, because the old index still holds
        // the name.
        return exists ? QStringList{QStringLiteral("DROP INDEX  ") + name + QStringLiteral(" on ") + table, create}
                      : QStringList{create};
    case DbKind::SqlServer:
        return {exists ? QStringLiteral("Alter INDEX  ") + name + QStringLiteral(" on ") + table + QStringLiteral(" REBUILD ")
                       : create};
    case DbKind::Oracle:
        return {exists ? QStringLiteral(" ALTER INDEX ") + name + QStringLiteral(" REBUILD ") : create};
    case DbKind::Sqlite:
        return {exists ? QStringLiteral("REINDEX ") + name : create};
    case DbKind::Postgres:
        return {exists ? QStringLiteral("REINDEX INDEX ") + name : create};
    default:
        // A kind without a case gets no statements, so createIndex runs nothing for it.
        return {};
    }
}

QString addPrimaryKeyStatement(const QString& table, const QString& column1, const QString& column2,
                               const QString& column3)
{
    // The constraint is named after the table and the first column, even when the key has more:
    // table T with a and b gives pk_T_a.
    QString sql = QStringLiteral("alter table ") + table + QStringLiteral(" add constraint pk_") + table +
                  QLatin1Char('_') + column1 + QStringLiteral("  primary key (") + column1;
    if (!column2.trimmed().isEmpty())
        sql += QLatin1Char(',') + column2;
    if (!column3.trimmed().isEmpty())
        sql += QLatin1Char(',') + column3;
    return sql + QLatin1Char(')');
}

bool indexExists(const QString& table, const QString& name, Connection* connection)
{
    Connection& c = connection ? *connection : dbConnection();
    if (c.kind() != DbKind::Sqlite && c.kind() != DbKind::Postgres) {
        msgBox(QStringLiteral("Not Defined to check indexes on ") + app().databaseType);
        return false;
    }
    // The values are bound as name, then table, the order each dialect's query has to keep.
    return c.select(SqlFragment(c.dialect().indexExistsQuery(), {name, table})).recordCount() > 0;
}

void createIndex(const QString& table, const QString& column1, const QString& column2, const QString& column3,
                 const QString& column4, const QString& name, Connection* connection, const QString& oracleName,
                 bool silent)
{
    Connection& c = connection ? *connection : dbConnection();
    const QString built = indexName(table, column1, column2, column3, column4, name, oracleName);
    auto wait = dialogs().showWait(QStringLiteral("Creating Index on ") + table + QStringLiteral(" With Name ") + built, {});
    try {
        const bool exists = indexExists(table, built, &c);
        for (const QString& sql : createIndexStatements(c.kind(), table,
                                                        columnsUpToFirstBlank(column1, column2, column3, column4),
                                                        built, exists))
            executeQuery(sql, &c, silent);
    } catch (const Error& e) {
        // silent holds back this message alone; the failure is recorded and logged either way, and
        // the caller gets no result.
        if (!silent)
            msgBox(e.description());
        setCurrentError(e);
        writeLog(nullptr, 1, QString());
    }
}

bool addPrimaryKey(const QString& table, const QString& column1, const QString& column2, const QString& column3)
{
    Connection& c = dbConnection();
    QStringList key = columnsUpToFirstBlank(column1, column2, column3, {});
    try {
        // The other kinds get false without a message.
        if (c.kind() != DbKind::Sqlite && c.kind() != DbKind::Postgres)
            return false;
        // A table can have one primary key, so an existing one, on whatever columns, counts as
        // done.
        if (hasPrimaryKey(c, table))
            return true;
        if (c.kind() == DbKind::Sqlite) {
            // SQLite adds a key only by building the table anew.
            addKeyByRebuild(c, table, key);
            return true;
        }
        Transaction attempt(c);
        // Rows with a null or repeated key make the statement fail; the commit is then skipped and
        // false is returned.
        c.executeUtility(addPrimaryKeyStatement(table, column1, column2, column3));
        attempt.commit();
        return true;
    } catch (const Error& e) {
        msgBox(QStringLiteral("Error in setting Primary Key for ") + table + QLatin1Char('\n') + e.description());
        return false;
    }
}

void setPrimaryKeys()
{
    static const QList<QPair<const char*, const char*>> keys = {
        {"SERVICE", "CODE"}, {"MEDIMAST", "CODE"}, {"CONSMAST", "CODE"}, {"DMAST", "CODE"}, {"GSMAST", "CODE"},
        {"ROOMMAST", "CODE"}, {"BILLS", "patno"}, {"PAYMENT", "RectNo"}};
    if (isAccess())
        return;
    // Tables the database lacks are passed over. One that has a key already is left as it is, so
    // running this again changes nothing there, and a failure reported for one table does not stop
    // the next.
    for (const auto& [table, column] : keys)
        if (dbConnection().tableExists(QString::fromLatin1(table)))
            addPrimaryKey(QString::fromLatin1(table), QString::fromLatin1(column));
}

}  // namespace vitalora
