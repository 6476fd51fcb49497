#pragma once
// The rules of the multi-row updater (masters/multi_update_form.h) without its widgets: the query
// of its rows, the field search over the grid's texts, and the save of the changed rows.

#include "data/sql_fragment.h"
#include "masters/field_definitions.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

namespace vitalora {

// "select " + the fields' columns joined by "," (password columns left out) + " from " + table,
// " where " + the filter when it is not blank, " order by " + currorder when it is not blank.
SqlFragment multiUpdateQuery(const FieldList& fields, const QString& table, const SqlFragment& where,
                             const QString& currorder);
// The columns the updater shows, in field order.
QStringList multiUpdateColumns(const FieldList& fields);

// The first row, from `from` on, whose text begins with the sought text (both trimmed, letter case
// ignored); -1 when none does or the text is longer than the cell.
int findRowStartingWith(const QStringList& texts, const QString& sought, int from);

// One changed grid row: its code and its columns' values (the code column excluded).
struct ChangedRow {
    QString code;
    QList<QPair<QString, QVariant>> values;
};
// Writes every row with a code (blank codes skipped) as an UPDATE of the row with that code, all
// in one transaction: a refused row leaves every row unwritten.
void saveChangedRows(const QString& table, const QList<ChangedRow>& rows);

}  // namespace vitalora
