#include "masters/side_grid_changes.h"

#include "data/conversions.h"
#include "data/grid_changes.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "masters/entry_form.h"
#include "masters/entry_rules.h"
#include "masters/master_builders.h"

#include <QTableWidget>

namespace vitalora {

namespace {

GridRowValues sideGridValues(const QList<QStringList>& rows, const SideGridShape& shape)
{
    QMap<QString, QStringList> byKey;
    QHash<QString, QString> labelOf;
    for (const QStringList& row : rows) {
        const QString key = sideGridRowKey(row, shape);
        if (key.isEmpty())
            continue;
        QStringList cells;
        for (int c : shape.numbers)
            cells.append(numberText(toNumber(row.value(c).trimmed())));
        for (int c : shape.texts)
            cells.append(row.value(c).trimmed().toUpper());
        byKey[key].append(cells.isEmpty() ? QStringLiteral("listed") : cells.join(QStringLiteral(", ")));
        QStringList label;
        for (int c : shape.key)
            label.append(row.value(c).trimmed());
        labelOf.insert(key, label.join(QStringLiteral(" / ")));
    }
    GridRowValues values;
    for (auto it = byKey.begin(); it != byKey.end(); ++it) {
        it->sort();
        values.insert(it.key(), {labelOf.value(it.key()), it->join(QStringLiteral("; "))});
    }
    return values;
}

QList<QStringList> storedSideGridRows(const dbformgrid& form, const QString& code)
{
    QList<QStringList> rows;
    if (form.gridSql.isEmpty())
        return rows;
    for (Recordset rs = openRecordset(SqlFragment(form.gridSql, {code})); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells.append(sideGridCellText(rs.value(c), isDateType(rs.field(c).type)));
        rows.append(cells);
    }
    return rows;
}

} // namespace

QList<QStringList> sideGridRows(const dbformgrid& form)
{
    QList<QStringList> rows;
    const QTableWidget* grid = form.MSHFlexGrid1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells.append(gridCell(grid, r, c));
        rows.append(cells);
    }
    return rows;
}

QString sideGridRowKey(const QStringList& row, const SideGridShape& shape)
{
    QStringList cells;
    for (int c : shape.key) {
        const QString cell = row.value(c).trimmed().toUpper();
        if (cell.isEmpty())
            return {};
        cells.append(cell);
    }
    return cells.join(QChar(0x1f));
}

void lockSideGrid(const QString& itemTable, const QString& code)
{
    lockSeriesName(dbConnection(), QStringLiteral("ITEMS:") + itemTable + QLatin1Char(':') + rightTrimmed(code));
}

GridKeys changedSideGridKeys(dbformgrid& form, const QString& code, const SideGridShape& shape)
{
    const QList<QStringList> stored = storedSideGridRows(form, code);
    GridRowValues loaded = sideGridValues(form.gridAsLoaded, shape);
    const GridRowValues before = loaded;
    try {
        return gridRowsToWrite(loaded, sideGridValues(sideGridRows(form), shape), sideGridValues(stored, shape));
    } catch (const GridRowClash&) {
        // The clashing keys' loaded rows become the stored ones.
        QList<QStringList> rows;
        for (const QStringList& row : form.gridAsLoaded) {
            const QString key = sideGridRowKey(row, shape);
            if (key.isEmpty() || loaded.value(key).value == before.value(key).value)
                rows.append(row);
        }
        for (const QStringList& row : stored) {
            const QString key = sideGridRowKey(row, shape);
            if (!key.isEmpty() && loaded.value(key).value != before.value(key).value)
                rows.append(row);
        }
        form.gridAsLoaded = rows;
        throw;
    }
}

QString sideGridSaveFailure(const std::exception& e, const QString& notSaved)
{
    if (dynamic_cast<const GridRowClash*>(&e))
        return errorText(e);
    return errorText(e) + QStringLiteral("\n") + notSaved;
}

} // namespace vitalora
