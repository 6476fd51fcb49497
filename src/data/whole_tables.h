#pragma once
// The settings tables that a save replaces whole: the mail settings, the other hospital's link,
// the report style and the two mandatory-field rules (one row each), the consultants' OPD codes
// and the departments' target ledgers (one row per key). One routine replaces their rows under the
// table's lock; the schema upgrade folds the rows that desks saving at once left before it.

#include "data/record_writer.h"

#include <QList>
#include <functional>

namespace vitalora {

class Connection;

// Replaces every row of table by those that rows() gives, in one transaction on the main
// connection (the caller's, when it holds one). The table's lock (a series lock named by the
// table) is taken first, before any read, so rows() may read what is stored (a sealed password,
// say); then the old rows are deleted and the new ones inserted. Two desks saving at once queue
// on the lock: the table holds one desk's rows, never both.
void replaceTableRows(const QString& table, const std::function<QList<RecordBuffer>()>& rows);
// The same with rows made before the lock (nothing stored is read for them).
void replaceTableRows(const QString& table, const QList<RecordBuffer>& rows);

// The schema upgrade's step for those tables: of a one-row table only the row the program reads
// stays (the first its select gives), of a list table the first row of each key. Each table's
// dropped rows are counted in the log. A table the database does not have is passed over.
void foldReplacedTables(Connection& connection);

}  // namespace vitalora
