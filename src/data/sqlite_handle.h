#pragma once
// The SQLite engine under a connection, for what Qt's driver does not reach: the money wall's
// authorizer and the program's own SQL functions.

struct sqlite3;

namespace vitalora {

class Connection;

// The connection's SQLite handle; null for another engine or a connection not open.
sqlite3* sqliteHandle(const Connection& connection);

// The program's SQL functions on a SQLite connection that has opened:
//   half_even_whole(x)  x brought to a whole number by roundHalfEven's rule (Null for Null or a
//                       value that is not a number), the rule paiseHalfEvenSql writes on SQLite.
void addSqliteFunctions(Connection& connection);

}  // namespace vitalora
