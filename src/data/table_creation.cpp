/*
 * Brings a table in the database up to its definition and translates column definitions between
 * database kinds. ensureTable by name looks the definition up and hands it to ensureTable by
 * definition, which registers it, then either creates the table whole or compares column names and
 * adds the missing ones one at a time. The translations are pure text functions and touch no
 * connection.
 */
#include "data/table_creation.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/ui_ports.h"

#include <QRegularExpression>

namespace vitalora {

namespace {

// Replaces a word that has a blank on each side, without regard to case, everywhere.
QString replaceWord(const QString& text, const QString& word, const QString& replacement)
{
    QString out = text;
    // The blanks are only looked at, not consumed, so one blank can serve two neighbouring words.
    // A word at the very start or end of the text is left alone, as it lacks one of its blanks.
    out.replace(QRegularExpression(QStringLiteral("(?<= )") + QRegularExpression::escape(word) + QStringLiteral("(?= )"),
                                   QRegularExpression::CaseInsensitiveOption),
                replacement);
    return out;
}

}  // namespace

QString accessColumnType(const QString& definition)
{
    // Without " decimal" the definition keeps its parentheses. With it, "Price decimal(10,2) NOT
    // NULL" first becomes "Price Number(10,2) NOT NULL" and then "Price Number NOT NULL".
    if (!definition.contains(QStringLiteral(" decimal"), Qt::CaseInsensitive))
        return definition;
    QString out = definition;
    out.replace(QStringLiteral(" decimal"), QStringLiteral(" Number"), Qt::CaseInsensitive);
    const qsizetype open = out.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : out.indexOf(u')', open);
    // A group that is never closed stays as it is.
    if (open >= 0 && close > open)
        out.remove(open, close - open + 1);
    return out;
}

QString translateColumnDefinition(const QString& definition, DbKind kind)
{
    switch (kind) {
    case DbKind::Access:
        return accessColumnType(definition);
    case DbKind::SqlServer: {
        // Each step upper-cases the result of the one before, so only the last replacement can
        // keep its mixed case: "D DATE NULL" gives "D DateTime NULL", while "N MEMO NULL" ends as
        // "N TEXT NULL". DATETIME is not taken for DATE, since whole words are matched.
        QString d = replaceWord(definition.toUpper(), QStringLiteral("MEMO"), QStringLiteral("text"));
        d = replaceWord(d.toUpper(), QStringLiteral("BLOB"), QStringLiteral("image"));
        return replaceWord(d.toUpper(), QStringLiteral("DATE"), QStringLiteral("DateTime"));
    }
    case DbKind::Oracle: {
        QString d = replaceWord(definition.toUpper(), QStringLiteral("MEMO"), QStringLiteral("CLOB"));
        return replaceWord(d.toUpper(), QStringLiteral("DATETIME"), QStringLiteral("Date"));
    }
    case DbKind::MySql: {
        QString d = replaceWord(definition.toUpper(), QStringLiteral("MEMO"), QStringLiteral("TEXT"));
        d = replaceWord(d.toUpper(), QStringLiteral("DATE"), QStringLiteral("DateTime"));
        // Upper-cased once more at the end, so here the whole definition comes out in capitals.
        return replaceWord(d.toUpper(), QStringLiteral("IMAGE"), QStringLiteral("BLOB")).toUpper();
    }
    default:
        return definition;
    }
}

void ensureTable(const TableDef& table, Connection* connection)
{
    Connection& c = connection ? *connection : dbConnection();
    // Declared outside the try block so that the message and the log line below can show the
    // statement that failed; it is empty when the failure came before any was built.
    QString statement;
    try {
        if (table.workTable)
            c.registerWorkTable(table);
        else if (!schema().table(table.name))
            schema().add(table);
        // A work table is the connection's own temporary table: a shared table of that name (one an
        // older version created in the database) does not stand in for it, and the temporary table
        // hides it for this connection.
        const bool exists =
            table.workTable
                ? !c.select(SqlFragment(c.dialect().temporaryTableExistsQuery(), {table.name.trimmed()})).eof()
                : c.tableExists(table.name);
        if (!exists) {
            statement = c.dialect().createTableDdl(table, table.workTable);
            c.executeUtility(statement);
            // The table's shape has just changed, so statements cached before that are dropped;
            // the same follows each added column.
            c.clearStatementCache();
            return;
        }
        // Names are compared in upper case, so a column that differs only in case counts as
        // present.
        QStringList present;
        for (const QString& name : c.columnNames(table.name))
            present.append(name.toUpper());
        for (const ColumnDef& column : table.columns) {
            // A surrogate column comes only with the table's creation and is never added to an
            // existing table.
            if (present.contains(column.name.toUpper()) || column.surrogate)
                continue;
            statement = c.dialect().addColumnDdl(table.name, column);
            executeQuery(statement, &c);
            c.clearStatementCache();
        }
    } catch (const Error& e) {
        if (e.number() == dberr::MissingTable)
            return;
        // Without the server nothing can be changed or read after it: the caller says so (a window
        // being opened does not open).
        if (!serverAwayLine(e).isEmpty())
            throw;
        // The error has ended the loop: columns after the failing one are not tried in this call.
        setCurrentError(e);
        msgBox(QStringLiteral("Unable to change   ") + e.description() + QLatin1Char('\n') + statement, MsgButtons::Ok,
               MsgIcon::Critical);
        writeLog(nullptr, 1, QStringLiteral("INSIDE TAB CREATTION ") + statement, true);
    }
}

void ensureTable(const QString& tableName, Connection* connection)
{
    Connection& c = connection ? *connection : dbConnection();
    const TableDef* table = c.findTable(tableName);
    if (!table)
        throw Error(err::InvalidProcedureCall, QStringLiteral("The table %1 is not defined").arg(tableName));
    // Passes a copy, so the definition stays whole even if registering it replaces the entry the
    // pointer leads to.
    ensureTable(TableDef(*table), &c);
}

}  // namespace vitalora
