// The row changes a money save hands to the apply step (billing/money_apply.h), and the rows a save
// lends to them without a copy.

#include "billing/money_apply.h"

namespace vitalora {

RowChange RowChange::insert(const QString& table, RecordBuffer values)
{
    return {table.trimmed().toUpper(), RowAction::Insert, {}, {}, std::move(values)};
}

// keyColumns and keyValues are matched by position, so both lists need the same length and order;
// only the columns held in values are changed.
RowChange RowChange::update(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues,
                            RecordBuffer values)
{
    return {table.trimmed().toUpper(), RowAction::Update, keyColumns, keyValues, std::move(values)};
}

RowChange RowChange::remove(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues)
{
    return {table.trimmed().toUpper(), RowAction::Delete, keyColumns, keyValues, {}};
}

namespace {

// Splits the pairs into two parallel lists, index i of one belonging to index i of the other.
// Column names are upper-cased but not trimmed.
std::pair<QStringList, QVariantList> splitKey(RowChange::Key key)
{
    std::pair<QStringList, QVariantList> out;
    for (const auto& [column, value] : key) {
        out.first.append(QString::fromLatin1(column).toUpper());
        out.second.append(value);
    }
    return out;
}

} // namespace

RowChange RowChange::update(const QString& table, Key key, RecordBuffer values)
{
    auto [columns, keyValues] = splitKey(key);
    return update(table, columns, keyValues, std::move(values));
}

RowChange RowChange::remove(const QString& table, Key key)
{
    auto [columns, values] = splitKey(key);
    return remove(table, columns, values);
}

// Moves each buffer into the change, so the caller's rows must not be read until this object is
// destroyed. first_ marks where they begin: with 2 changes already there and 3 rows lent, they sit
// at 2 to 4.
LentRows::LentRows(QList<RecordBuffer>& rows, MoneyChange& change, const QString& table)
    : rows_(rows), change_(change), first_(change.rows.size())
{
    const QString name = table.trimmed().toUpper();
    change_.rows.reserve(change_.rows.size() + rows_.size());
    for (RecordBuffer& row : rows_)
        change_.rows.append(RowChange{name, RowAction::Insert, {}, {}, std::move(row)});
}

LentRows::~LentRows()
{
    // Rows return by position, so nothing before or among the lent ones may be removed or
    // reordered meanwhile. The second test stops at the end of a change that was shortened.
    for (qsizetype i = 0; i < rows_.size() && first_ + i < change_.rows.size(); ++i)
        rows_[i] = std::move(change_.rows[first_ + i].values);
}

}  // namespace vitalora
