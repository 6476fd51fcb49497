#pragma once
// Which table each column of a SELECT's result is read from, worked out from the statement's
// select list and FROM clause, so that a print template's [TABLE.FIELD] finds its own table's
// column in a join that holds two of one name (BILLS.amt and BILLTR.amt).

#include <QString>
#include <QStringList>

namespace vitalora {

class Connection;

// One name per result column, in order: the table as the schema spells it (as written when the
// schema does not know it), or an empty text for an expression. A query over one table gives that
// table for every column. Over several, "*" and "t.*" stand for the tables' columns as the
// catalogue lists them; "t.col" and "alias.col" for that table; a bare column for the one table of
// the FROM clause that has it. A statement this cannot read (a subquery in FROM, a column count
// that does not match the result) gives empty names throughout.
QStringList columnBaseTables(const QString& sql, const QStringList& resultNames, Connection& connection);

}  // namespace vitalora
