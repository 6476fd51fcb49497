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

// What a row stores as one text: its numbers as numbers, then its other columns in capitals.
QString sideGridRowText(const QStringList& row, const SideGridShape& shape)
{
    if (shape.numbers.isEmpty() && shape.texts.isEmpty())
        return QStringLiteral("listed");
    QString text;
    bool first = true;
    const auto add = [&](const QString& cell) {
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        text += cell;
    };
    for (int c : shape.numbers)
        add(numberText(toNumber(row.value(c).trimmed())));
    for (int c : shape.texts)
        add(row.value(c).trimmed().toUpper());
    return text;
}

// A row with a key has every key cell filled.
QString sideGridRowLabel(const QStringList& row, const SideGridShape& shape)
{
    QString label;
    for (int c : shape.key) {
        if (!label.isEmpty())
            label += QStringLiteral(" / ");
        label += row.value(c).trimmed();
    }
    return label;
}

// A key met on more than one row stores its rows' texts in order, and is known by its last row.
GridRowValues sideGridValues(const QList<QStringList>& rows, const SideGridShape& shape)
{
    GridRowValues values;
    QMap<QString, QStringList> repeated;
    for (const QStringList& row : rows) {
        const QString key = sideGridRowKey(row, shape);
        if (key.isEmpty())
            continue;
        const QString text = sideGridRowText(row, shape);
        const auto found = values.find(key);
        if (found == values.end()) {
            values.insert(key, {sideGridRowLabel(row, shape), text});
            continue;
        }
        found->label = sideGridRowLabel(row, shape);
        QStringList& texts = repeated[key];
        if (texts.isEmpty())
            texts.append(found->value);
        texts.append(text);
    }
    for (auto it = repeated.begin(); it != repeated.end(); ++it) {
        it->sort();
        values[it.key()].value = it->join(QStringLiteral("; "));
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
    if (shape.key.size() == 1)
        return row.value(shape.key.first()).trimmed().toUpper();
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
