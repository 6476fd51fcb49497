#pragma once
// The SQLite engine under a connection, for what Qt's driver does not reach: the money wall's
// authorizer and the program's own SQL functions.

struct sqlite3;

namespace vitalora {

class Connection;

// The connection's SQLite handle; null for another engine or a connection not open.
sqlite3* sqliteHandle(const Connection& connection);

// The engine's settings for the whole process, made before its first SQLite connection opens (the
// engine takes them only then; a process that opened one otherwise keeps the engine's own):
// a save's savepoints and statements keep the pages they may have to restore in memory up to
// kSavepointPagesInMemory bytes, then in a temporary file. The engine keeps that journal in memory
// in pieces of this size and copies each piece to the file in one write, and its Unix file layer
// writes at most 128 KiB - 1 bytes a call: a larger piece would go out as a write of nothing,
// which the engine reports as a full disk (SQLITE_FULL) on any large savepoint, statement or
// work table. So the setting stays at that limit, twice the engine's own 64 KiB (a 50-line OPD
// bill's save fits it once its number draws' savepoints are released at once), and is never -1
// (never to the file), which would hold a year report's whole work table journal in memory.
inline constexpr int kSavepointPagesInMemory = 128 * 1024 - 1;
void configureSqlite();

// The program's SQL functions on a SQLite connection that has opened:
//   half_even_whole(x)  x brought to a whole number by roundHalfEven's rule (Null for Null or a
//                       value that is not a number), the rule paiseHalfEvenSql writes on SQLite.
void addSqliteFunctions(Connection& connection);

}  // namespace vitalora
