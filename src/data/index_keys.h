#pragma once
// Indexes and primary keys beyond those the schema declares: the administration's index command
// and the start-up key setter. On SQLite and PostgreSQL indexes follow the SQL Server behaviour
// (an existing index is rebuilt, not replaced); the Access, SQL Server and Oracle statements are
// kept as text.

#include "data/dialect.h"

#include <QString>
#include <QStringList>

namespace vitalora {

class Connection;

// table_name (or table_firstColumn), then _column for each further non-blank column; on Oracle a
// non-blank oracleName replaces it.
QString indexName(const QString& table, const QString& column1, const QString& column2, const QString& column3,
                  const QString& column4, const QString& name, const QString& oracleName = {});

// The statements createIndex runs on a kind, given whether the index exists already.
QStringList createIndexStatements(DbKind kind, const QString& table, const QStringList& columns,
                                  const QString& name, bool exists);
// "alter table T add constraint pk_T_c1  primary key (c1,c2,c3)".
QString addPrimaryKeyStatement(const QString& table, const QString& column1, const QString& column2 = {},
                               const QString& column3 = {});

void createIndex(const QString& table, const QString& column1, const QString& column2 = {},
                 const QString& column3 = {}, const QString& column4 = {}, const QString& name = {},
                 Connection* connection = nullptr, const QString& oracleName = {}, bool silent = false);
bool indexExists(const QString& table, const QString& name, Connection* connection = nullptr);

// True when the key was added or the table has one already; False after a reported failure.
bool addPrimaryKey(const QString& table, const QString& column1, const QString& column2 = {},
                   const QString& column3 = {});
// The keys of the main masters (on code), the bills (patno) and the payments (RectNo).
void setPrimaryKeys();

}  // namespace vitalora
