#pragma once
// Read-only snapshots cut from a recordset's rows, with its fields and the rows in its order: the
// rows that a test accepts, and the rows grouped by the text of a column. A set-based read split
// this way serves callers that would each have read their own rows.

#include "data/recordset.h"

#include <QHash>
#include <functional>

namespace vitalora {

// The rows that keep accepts (called with rs on each row in turn; rs is left at EOF).
Recordset rowsWhere(Recordset& rs, const std::function<bool(const Recordset&)>& keep);
// All the rows, at the first, with a position of their own (the rows themselves are shared until
// either side changes them).
Recordset rowsCopy(const Recordset& rs);
// The rows grouped by the text of the column, trimmed and in capitals. The rows move into the
// groups: rs (and every copy of it) is left with its fields and no rows.
QHash<QString, Recordset> rowsByColumn(Recordset& rs, const QString& column);

}  // namespace vitalora
