#pragma once
// Type-ahead search over a recordset sorted on one column: the pick lists, the department list and
// the entry engine's multi-row updater move to the row whose value begins with what the user typed.

#include <QString>

namespace vitalora {

class Recordset;

// Moves rs to the first row of the run of rows whose searchField text begins with searchText
// (letter case ignored; Null reads as an empty text): the first row of the run when searchOrder is
// "ASC", the last row of the run for any other order (the rows sorted descending). rs must be
// sorted on the field in that order.
//
// recordPosition: in, the number of rows to search (callers pass the record count); out, the
// 1-based position of the row found (unchanged when none is found). True when a row was found;
// otherwise rs is left on its first row.
//
// On Access and Oracle (unless forceBisection) the rows are scanned from the first for the first
// row that begins with the text, and a date field is not searched at all: the first row counts as
// found. Everywhere else the rows are bisected.
bool seekRecord(const QString& searchField, const QString& searchText, double& recordPosition, Recordset& rs,
                const QString& searchOrder, bool forceBisection);
// The body of seekRecord.
bool prefixSeek(const QString& searchField, const QString& searchText, double& recordPosition, Recordset& rs,
                const QString& searchOrder, bool forceBisection);

}  // namespace vitalora
