#pragma once
// The tables whose saves replace their rows, as the schema registry declares each (TableDef::replaced):
// the mail settings, the other hospital's link, the report style, the two mandatory-field rules and
// the discharge summary's headings (one row each), the consultants' OPD codes, the departments'
// target ledgers and the OPD receipt options (one row per key), and the users' menu rights (one
// user's rows at a time, one per menu name). One routine replaces their rows under the lock of the
// rows it replaces; the schema upgrade folds the rows that desks saving at once left before it.
// No other code deletes their rows (the build checks it: tools/check_whole_tables.cmake).

#include "data/record_writer.h"

#include <QList>
#include <QVariantList>
#include <functional>

namespace vitalora {

class Connection;

// Replaces the rows of table that the scope's values pick (one value for each column of the
// declared scope, in its order; none for a table replaced whole) by those that rows() gives, in one
// transaction on the main connection (the caller's, when it holds one). The lock of those rows (a
// series lock named by the table and the scope's values) is taken first, before any read, so rows()
// may read what is stored (a sealed password, say); then the rows are deleted and the new ones
// inserted, the first given of each value of the declared row key. Two desks saving at once queue
// on the lock: the rows hold one desk's, never both. A table not declared replaced, scope values
// that are not its scope's and a row outside the scope raise error 5, before anything is written.
void replaceTableRows(const QString& table, const QVariantList& scope, const std::function<QList<RecordBuffer>()>& rows);
// The same with rows made before the lock (nothing stored is read for them).
void replaceTableRows(const QString& table, const QVariantList& scope, const QList<RecordBuffer>& rows);
// The same for a table replaced whole.
void replaceTableRows(const QString& table, const std::function<QList<RecordBuffer>()>& rows);
void replaceTableRows(const QString& table, const QList<RecordBuffer>& rows);

// The schema upgrade's step for those tables: of each value of a table's row key (of a one-row
// table, of the whole table) only the row the program reads stays, the first its select gives.
// Each table's dropped rows are counted in the log. A table the database does not have is passed
// over; one without the surrogate key column (its key left off by the rows that break it) is
// written again with the rows that stay.
void foldReplacedTables(Connection& connection);

}  // namespace vitalora
