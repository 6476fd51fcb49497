/*
 * Replaces and folds the rows of tables that the schema registry marks as replaced by their saves.
 * All the replaceTableRows overloads end in the one taking a scope and a callback, which locks,
 * asks for the rows, checks and thins them, then deletes and inserts in one transaction.
 * foldReplacedTables goes over the same declarations and removes rows that repeat a key. Both
 * paths build the key from rowKeyOf and comparedAs, so a save and the fold agree on which rows
 * count as the same.
 */
#include "data/whole_tables.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/schema_registry.h"
#include "data/sql_dialect_helpers.h"
#include "data/text_utils.h"
#include "data/transaction.h"

#include <QSet>

namespace vitalora {

namespace {

// Refuses an unknown table and an undeclared one alike, so callers may read table.replaced without
// testing it.
const TableDef& replacedTable(const QString& name)
{
    const TableDef* table = schema().table(name);
    if (!table || !table->replaced)
        throw Error(err::InvalidProcedureCall, QStringLiteral("Table %1 is not one its saves replace").arg(name));
    return *table;
}

// A value of a column as the engines compare it: a text without regard to case or the blanks
// around it, a number whatever its type.
QString comparedAs(const TableDef& table, const QString& column, const QVariant& value)
{
    // A null gives an empty text: it equals a blank text but differs from a numeric 0, which gives
    // "0".
    if (!value.isValid() || value.isNull())
        return {};
    const ColumnDef* def = table.column(column);
    // Seventeen significant digits tell any two doubles apart, while an integer 7 and a double 7.0
    // both give "7". A column the registry does not know is compared as text.
    return def && def->isNumber() ? QString::number(toNumber(value), 'g', 17) : value.toString().trimmed().toUpper();
}

// The columns one row of the table is held for: its scope's, then its row key's.
QStringList rowKeyOf(const TableDef& table)
{
    // With neither scope nor row key declared the list is empty; every row then has the same empty
    // key and only one can stay.
    QStringList key = table.replaced->scope;
    for (const QString& c : table.replaced->oneRowPer)
        if (!key.contains(c, Qt::CaseInsensitive))
            key.append(c);
    return key;
}

// The separator after each value keeps ("AB", "C") apart from ("A", "BC"). A column the row does
// not carry counts as empty, like a null.
QString keyOfRow(const TableDef& table, const RecordBuffer& row, const QStringList& key)
{
    QString text;
    for (const QString& c : key) {
        const updateData* field = row.find(c);
        text += (field ? comparedAs(table, c, field->colval) : QString()) + QChar(0x1f);
    }
    return text;
}

}  // namespace

void replaceTableRows(const QString& name, const QVariantList& scope, const std::function<QList<RecordBuffer>()>& rows)
{
    const TableDef& table = replacedTable(name);
    const QStringList& over = table.replaced->scope;
    if (scope.size() != over.size())
        throw Error(err::InvalidProcedureCall, QStringLiteral("The rows of %1 are replaced by its %2 columns (%3)")
                                                   .arg(table.name)
                                                   .arg(over.size())
                                                   .arg(over.join(QStringLiteral(", "))));
    // The name uses compared values, so scopes typed "ann " and "ANN" queue on one lock, ending in
    // ":ANN".
    QString lock = table.name;
    SqlFragment scoped(QStringLiteral("delete from ") + table.name);
    for (qsizetype i = 0; i < over.size(); ++i) {
        lock += u':' + comparedAs(table, over[i], scope[i]);
        // Text is bound without its trailing blanks; other types are bound as given.
        const QVariant bound =
            scope[i].typeId() == QMetaType::QString ? QVariant(rightTrimmed(scope[i].toString())) : scope[i];
        scoped += SqlFragment(
            (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ")) + over[i] + QStringLiteral(" = ?"), {bound});
    }
    // The transaction is opened before the lock is taken, and rows() is called only after both, so
    // what it reads cannot be changed by another save holding the same lock.
    Transaction transaction;
    lockSeriesName(dbConnection(), lock);
    const QStringList key = rowKeyOf(table);
    QSet<QString> held;
    QList<RecordBuffer> replacing;
    // A row lacking a scope column is refused like one with another value. The throw comes before
    // the delete, so the stored rows are still there.
    for (RecordBuffer& row : rows()) {
        for (qsizetype i = 0; i < over.size(); ++i) {
            const updateData* field = row.find(over[i]);
            if (!field || comparedAs(table, over[i], field->colval) != comparedAs(table, over[i], scope[i]))
                throw Error(err::InvalidProcedureCall,
                            QStringLiteral("A row of %1 outside the rows its save replaces").arg(table.name));
        }
        // The first row of a key wins. The key is computed before the row is moved from.
        if (const QString k = keyOfRow(table, row, key); !held.contains(k)) {
            held.insert(k);
            replacing.append(std::move(row));
        }
    }
    // Without scope columns there is no where clause and the whole table is emptied. An empty list
    // of rows is allowed and leaves just the deletion.
    executeQuery(scoped);
    if (!replacing.isEmpty())
        insertRecords(table.name, replacing);
    transaction.commit();
}

void replaceTableRows(const QString& table, const QVariantList& scope, const QList<RecordBuffer>& rows)
{
    // The lambda may hold rows by reference because it is called before this function returns.
    replaceTableRows(table, scope, std::function<QList<RecordBuffer>()>([&] { return rows; }));
}

void replaceTableRows(const QString& table, const std::function<QList<RecordBuffer>()>& rows)
{
    // The empty scope passes the size check only for a table declared without scope columns; any
    // other raises the error.
    replaceTableRows(table, QVariantList(), rows);
}

void replaceTableRows(const QString& table, const QList<RecordBuffer>& rows)
{
    replaceTableRows(table, QVariantList(), rows);
}

// Works directly on the given connection, opening no transaction and taking no series lock itself.
void foldReplacedTables(Connection& c)
{
    for (const TableDef* table : schema().tables()) {
        if (!table->replaced || table->workTable || !c.tableExists(table->name))
            continue;
        const QStringList key = rowKeyOf(*table);
        const QString surrogate = QString::fromLatin1(kSurrogateKey);
        const bool numbered = c.columnNames(table->name).contains(surrogate, Qt::CaseInsensitive);
        // Read as the program reads it: no order but the engine's own, the first row of a key the one
        // it takes.
        Recordset rs = c.select(SqlFragment(QStringLiteral("select * from ") + table->name));
        QSet<QString> seen;
        // Without a surrogate key the entries are null and serve only for the count.
        QVariantList dropped;
        QList<qsizetype> kept;
        for (; !rs.eof(); rs.moveNext()) {
            QString k;
            for (const QString& column : key)
                k += comparedAs(*table, column, rs.value(column)) + QChar(0x1f);
            if (seen.contains(k)) {
                dropped.append(numbered ? rs.value(surrogate) : QVariant());
            } else {
                seen.insert(k);
                // Positions are remembered so that the rewrite can return to these rows in the
                // recordset.
                kept.append(rs.absolutePosition());
            }
        }
        // A table without repeated keys is left untouched, so running the step again changes
        // nothing.
        if (dropped.isEmpty())
            continue;
        if (numbered) {
            // Rows sharing a key are told apart by surrogate value, so the one that stays is not
            // deleted with its twins.
            const SqlFragment in = sqlInList(dropped, false, true, surrogate);
            c.execute(SqlFragment(QStringLiteral("delete from ") + table->name + QStringLiteral(" where ") + in.text,
                                  in.values));
        } else {
            // No column tells the rows apart: the table is written again with the rows that stay,
            // each value as it was read (Null kept).
            c.execute(SqlFragment(QStringLiteral("delete from ") + table->name));
            QStringList columns;
            for (int f = 0; f < rs.fieldCount(); ++f)
                columns.append(rs.field(f).name);
            const QString insert =
                QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(table->name, columns.join(QStringLiteral(", ")),
                         QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            // The table is already empty here: the rows come back from the recordset, in the order
            // they were first read.
            for (const qsizetype position : kept) {
                rs.setAbsolutePosition(position);
                QVariantList values;
                for (int f = 0; f < rs.fieldCount(); ++f)
                    values.append(rs.value(f));
                c.execute(SqlFragment(insert, values));
            }
        }
        // Reached only for a table that lost rows: three rows of which two share a key are
        // reported as 1 dropped.
        setCurrentError(0,
                        QStringLiteral("%1: %2 rows dropped, keeping %3")
                            .arg(table->name)
                            .arg(dropped.size())
                            .arg(key.isEmpty() ? QStringLiteral("the row the program reads")
                                               : QStringLiteral("one row per %1").arg(key.join(QStringLiteral(", ")))),
                        QStringLiteral("Database"));
        writeLog(nullptr, 0, QStringLiteral("schema upgrade"), true);
    }
}

}  // namespace vitalora
