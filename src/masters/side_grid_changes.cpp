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

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// The rows of one grid that have a key, in key order (rows of one key in their own order).
struct KeyedRow {
    QString key;
    qsizetype row;
};
using KeyedRows = std::vector<KeyedRow>;

KeyedRows keyedRows(const QList<QStringList>& rows, const SideGridShape& shape)
{
    KeyedRows keyed;
    keyed.reserve(std::size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r)
        if (QString key = sideGridRowKey(rows[r], shape); !key.isEmpty())
            keyed.push_back({std::move(key), r});
    // The stored rows and those loaded from them mostly come in key order already.
    const auto byKey = [](const KeyedRow& a, const KeyedRow& b) { return a.key < b.key; };
    if (!std::is_sorted(keyed.cbegin(), keyed.cend(), byKey))
        std::stable_sort(keyed.begin(), keyed.end(), byKey);
    return keyed;
}

// The rows of one key in one grid: a range of its keyed rows (empty: the grid has no row of it).
struct KeyRows {
    const QList<QStringList>* rows;
    KeyedRows::const_iterator begin;
    KeyedRows::const_iterator end;
    qsizetype size() const { return end - begin; }
};

// What the rows of a key store, as sideGridValues gives it.
QString keyRowsText(const KeyRows& k, const SideGridShape& shape)
{
    QStringList texts;
    for (auto it = k.begin; it != k.end; ++it)
        texts.append(sideGridRowText((*k.rows)[it->row], shape));
    if (texts.size() == 1)
        return texts.first();
    texts.sort();
    return texts.join(QStringLiteral("; "));
}

// Two numbers whose texts (numberText, 15 significant digits) are the same lie within a unit of
// their fifteenth digit of each other: numbers further apart differ without their texts.
bool sameNumberText(double x, double y)
{
    if (x == y)
        return true;
    if (std::fabs(x - y) > 1e-12 * std::max(std::fabs(x), std::fabs(y)))
        return false;
    return numberText(x) == numberText(y);
}

// Two single rows store the same, as their texts would say: each number column's number, then the
// other columns as one text. A shape with a number column.
bool sameRow(const QStringList& a, const QStringList& b, const SideGridShape& shape)
{
    for (int c : shape.numbers)
        if (!sameNumberText(toNumber(a.value(c).trimmed()), toNumber(b.value(c).trimmed())))
            return false;
    if (shape.texts.isEmpty())
        return true;
    QStringList x;
    QStringList y;
    for (int c : shape.texts) {
        x.append(a.value(c).trimmed().toUpper());
        y.append(b.value(c).trimmed().toUpper());
    }
    return x.join(QStringLiteral(", ")) == y.join(QStringLiteral(", "));
}

// The rows of a key store the same in two grids: sideGridValues' texts equal (a row with a number
// column never stores an empty text, so that a key one grid lacks differs from any row of it).
bool sameRows(const KeyRows& a, const KeyRows& b, const SideGridShape& shape)
{
    if (a.size() == 0 || b.size() == 0)
        return a.size() == b.size();
    if (a.size() == 1 && b.size() == 1)
        return sameRow((*a.rows)[a.begin->row], (*b.rows)[b.begin->row], shape);
    return keyRowsText(a, shape) == keyRowsText(b, shape);
}

// gridRowsToWrite's answer in one walk of the three grids' rows in key order, with no text built
// for a key of one row a grid; nullopt at the first clash, which the texts' walk then tells.
std::optional<GridKeys> keysToWrite(const QList<QStringList>& loadedRows, const QList<QStringList>& typedRows,
                                    const QList<QStringList>& storedRows, const SideGridShape& shape)
{
    const KeyedRows loaded = keyedRows(loadedRows, shape);
    const KeyedRows typed = keyedRows(typedRows, shape);
    const KeyedRows stored = keyedRows(storedRows, shape);
    const auto rowsOf = [](const QList<QStringList>& rows, const KeyedRows& keyed, KeyedRows::const_iterator& at,
                           const QString& key) {
        while (at != keyed.cend() && at->key < key)
            ++at;
        const auto begin = at;
        while (at != keyed.cend() && at->key == key)
            ++at;
        return KeyRows{&rows, begin, at};
    };
    GridKeys write;
    auto l = loaded.cbegin();
    auto t = typed.cbegin();
    auto s = stored.cbegin();
    while (l != loaded.cend() || t != typed.cend()) {
        const QString key = t == typed.cend() || (l != loaded.cend() && l->key < t->key) ? l->key : t->key;
        const KeyRows before = rowsOf(loadedRows, loaded, l, key);
        const KeyRows now = rowsOf(typedRows, typed, t, key);
        if (sameRows(now, before, shape))
            continue;
        const KeyRows there = rowsOf(storedRows, stored, s, key);
        if (sameRows(now, there, shape))
            continue;
        if (!sameRows(there, before, shape))
            return std::nullopt;
        write.insert(key);
    }
    return write;
}

} // namespace

QList<QStringList> storedSideGridRows(const QString& sql, const QString& code)
{
    QList<QStringList> rows;
    if (sql.isEmpty())
        return rows;
    forEachRow(SqlFragment(sql, {code}), [&](const Recordset& rs) {
        QStringList cells;
        cells.reserve(rs.fieldCount());
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells.append(sideGridCellText(rs.value(c), isDateType(rs.field(c).type)));
        rows.append(std::move(cells));
    });
    return rows;
}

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

GridKeys changedSideGridKeys(dbformgrid& form, const QString& code, const SideGridShape& shape,
                            QList<QStringList>* typedRows)
{
    return changedSideGridKeys(form, storedSideGridRows(form.gridSql, code), shape, typedRows);
}

GridKeys changedSideGridKeys(dbformgrid& form, const QList<QStringList>& stored, const SideGridShape& shape,
                             QList<QStringList>* typedRows)
{
    QList<QStringList> typed = sideGridRows(form);
    if (!shape.numbers.isEmpty()) {
        if (std::optional<GridKeys> keys = keysToWrite(form.gridAsLoaded, typed, stored, shape)) {
            if (typedRows)
                *typedRows = std::move(typed);
            return *std::move(keys);
        }
    }
    GridRowValues loaded = sideGridValues(form.gridAsLoaded, shape);
    const GridRowValues before = loaded;
    try {
        GridKeys keys = gridRowsToWrite(loaded, sideGridValues(typed, shape), sideGridValues(stored, shape));
        if (typedRows)
            *typedRows = std::move(typed);
        return keys;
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
