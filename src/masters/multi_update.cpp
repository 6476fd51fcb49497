/*
 * Builds the select behind the updater's grid, searches one column's texts and writes changed rows
 * back. The query takes its columns from multiUpdateColumns(), so the field definitions decide
 * which columns the grid gets and in what order.
 */
#include "masters/multi_update.h"

#include "data/record_writer.h"
#include "data/transaction.h"
#include "masters/entry_rules.h"

namespace vitalora {

QStringList multiUpdateColumns(const FieldList& fields)
{
    QStringList columns;
    for (qsizetype i = 0; i < fields.count(); ++i) {
        const FldProps& field = fields.item(QString::number(i));
        // Either sign is enough to drop a column: the flag in its definition or its name.
        if (!field.isPassword && !isPasswordColumn(field.fldname))
            columns.append(field.fldname);
    }
    return columns;
}

SqlFragment multiUpdateQuery(const FieldList& fields, const QString& table, const SqlFragment& where,
                             const QString& currorder)
{
    SqlFragment q(QStringLiteral("select ") + multiUpdateColumns(fields).join(QLatin1Char(',')) +
                  QStringLiteral(" from ") + table);
    if (!where.isBlank())
        q += SqlFragment(QStringLiteral(" where ")) + where;
    if (!currorder.trimmed().isEmpty())
        q += QStringLiteral(" order by ") + currorder;
    return q;
}

int findRowStartingWith(const QStringList& texts, const QString& sought, int from)
{
    const QString wanted = sought.trimmed().toUpper();
    for (int row = qMax(from, 0); row < texts.size(); ++row) {
        const QString cell = texts.at(row).trimmed().toUpper();
        // Sought "ab " finds "Abacus", while "abacus1" does not, being longer than the cell. An
        // empty sought text is matched by any filled cell.
        if (cell.size() >= wanted.size() && cell.startsWith(wanted))
            return row;
    }
    return -1;
}

void saveChangedRows(const QString& table, const QList<ChangedRow>& rows)
{
    Transaction transaction;
    for (const ChangedRow& row : rows) {
        // The update finds its row by code alone. The placeholder row that the form shows for an
        // empty table has no code and ends here.
        if (row.code.trimmed().isEmpty())
            continue;
        RecordBuffer buffer;
        for (const auto& [column, value] : row.values)
            addUpdateField(buffer, column.trimmed(), value);
        addUpdateField(buffer, QStringLiteral("code"), row.code);
        updatedatatable(table, QStringLiteral("U"), buffer, SqlFragment(QStringLiteral(" code = ?"), {row.code.trimmed()}));
    }
    transaction.commit();
}

}  // namespace vitalora
