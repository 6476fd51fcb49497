#pragma once
// Creating tables and adding missing columns. Only ever creates a missing table or adds missing
// columns: an existing column with another type or width stays as it is (widening is a step of
// the schema upgrade of its own).

#include "data/dialect.h"
#include "data/schema_registry.h"

#include <QString>

namespace vitalora {

class Connection;

// Makes sure the table exists with at least its listed columns: creates it when missing (a
// temporary table of the connection when it is a work table, registered with that connection) and
// adds the columns it lacks. Failures are shown ("Unable to change   ...") and written to the error
// log, never raised.
void ensureTable(const TableDef& table, Connection* connection = nullptr);
// The registered table of that name (a name not registered raises error 5).
void ensureTable(const QString& tableName, Connection* connection = nullptr);

// The text translations of a column definition for the original database kinds (kept as text:
// nothing here runs them). accessColumnType: " decimal" becomes " Number" and the first
// parenthesised group goes.
QString accessColumnType(const QString& definition);
QString translateColumnDefinition(const QString& definition, DbKind kind);

}  // namespace vitalora
