#pragma once
// What a master's side grid saves: the item rows the clerk added, changed or removed since the
// record was shown, never the whole list it showed (data/grid_changes.h). A row is known by its key
// cells (the item's code, or a package line's kind and code); rows of one key are compared and
// written together, so a code typed twice stays two rows. The stored rows are read again inside the
// save's transaction, after lockSideGrid: with the grid's own query for the record's code, or by
// the save itself from the table it writes.

#include "data/grid_changes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>

namespace vitalora {

class dbformgrid;

struct SideGridShape {
    QList<int> key;     // the grid columns that make a row's key; a row with one of them blank is no row
    QList<int> numbers; // the columns stored as numbers
    QList<int> texts;   // the other columns stored
};

// The rows of the side grid as they stand, one list of cell texts per row.
QList<QStringList> sideGridRows(const dbformgrid& form);

// The key of a row (its key cells, trimmed, in capitals).
QString sideGridRowKey(const QStringList& row, const SideGridShape& shape);

// Makes two desks' saves of the record's items queue until the first one is committed.
void lockSideGrid(const QString& itemTable, const QString& code);

// The keys the save writes for the record code: the rows changed since the grid was shown. A key
// changed here and, differently, elsewhere refuses the save (GridRowClash, shown by the caller);
// the form's loaded rows then take the stored ones of that key, so that saving again writes the
// clerk's. typedRows, when given, takes the grid's rows as the check read them (sideGridRows).
GridKeys changedSideGridKeys(dbformgrid& form, const QString& code, const SideGridShape& shape,
                            QList<QStringList>* typedRows = nullptr);
// The same against the stored rows the save read itself (in the grid's columns, as the grid
// shows them): a save that reads its table's rows of the code directly, without the grid's joins.
GridKeys changedSideGridKeys(dbformgrid& form, const QList<QStringList>& stored, const SideGridShape& shape,
                             QList<QStringList>* typedRows = nullptr);
// The rows a select of the code gives, each value as the grid shows it (sideGridCellText).
QList<QStringList> storedSideGridRows(const QString& sql, const QString& code);

// What a failed save of a master with a side grid says: a clash as it stands, any other failure
// with notSaved under it.
QString sideGridSaveFailure(const std::exception& e, const QString& notSaved);

} // namespace vitalora
