#pragma once
// Every statement of the program passes through openRecordset or executeQuery: timed, written to
// the query log while logging is on, remembered among the recent statements, and recorded when it
// fails or runs slow. Around them stand the lookups the forms use all the time. Conditions are
// fragments: their values are bound, never spliced into the text.

#include "data/connection.h"
#include "data/recordset.h"
#include "data/sql_fragment.h"

#include <QDateTime>

namespace vitalora {

// Cursor and lock types as callers pass them; a lock type other than adLockReadOnly opens an
// updatable recordset.
constexpr int adOpenKeyset = 1;
constexpr int adOpenStatic = 3;
constexpr int adLockReadOnly = 1;
constexpr int adLockOptimistic = 3;

// Opens rs on a SELECT (anything else is refused with error 1122 unless allowAnyCommand). A
// database failure is logged (error log, failed-statement row) and raised with its own number.
void openRecordset(Recordset& rs, const SqlFragment& sql, int cursorType = adOpenStatic,
                   int lockType = adLockReadOnly, Connection* connection = nullptr, bool allowAnyCommand = false,
                   bool trackQuery = true);
// The same, returning the recordset.
Recordset openRecordset(const SqlFragment& sql, int cursorType = adOpenStatic, int lockType = adLockReadOnly,
                        Connection* connection = nullptr, bool allowAnyCommand = false, bool trackQuery = true);
// The logged forms of Connection::selectPacked and Connection::selectEach (a select's rows held
// packed; read row by row, the rows answered), timed and logged as openRecordset logs.
Recordset openPackedRecordset(const SqlFragment& sql, Connection* connection = nullptr);
qsizetype forEachRow(const SqlFragment& sql, const std::function<void(const Recordset&)>& each,
                     const QHash<QString, ColType>& types = {}, Connection* connection = nullptr,
                     bool heldWhole = false);

// Runs an action statement; True, or error 1122 after showing the database's message (unless
// silent).
bool executeQuery(const SqlFragment& sql, Connection* connection = nullptr, bool silent = false);
// The same, answering the rows the statement changed (what the engine says of it).
qsizetype executeCounted(const SqlFragment& sql, Connection* connection = nullptr, bool silent = false);
// executeCounted through the connection's kept statement of the text: for a write that a busy save
// runs each time (on PostgreSQL one round trip, not a prepare, a run and a release).
qsizetype executeKept(const SqlFragment& sql, Connection* connection = nullptr, bool silent = false);

// kind "S" (any case): a text key; else a number key. value: apostrophes become back-quotes, in
// the caller's variable too.
bool noRecordFound(const QString& kind, QString& value, const QString& field, const QString& table,
                   const SqlFragment& condition = {}, Connection* connection = nullptr);
QString storedKeyValue(const QString& kind, const QString& value, const QString& field, const QString& table,
                       const SqlFragment& condition = {}, Connection* connection = nullptr);
// The columns of the table's rows whose key is the value, the key compared as noRecordFound and
// storedKeyValue compare it (value as they are given it: a text key's apostrophes already back-quotes).
Recordset selectByKey(const QString& kind, const QString& value, const QString& field, const QString& table,
                      const QString& columns, const SqlFragment& condition = {}, Connection* connection = nullptr);
QString lookupField(const QString& keyField1, const QString& keyValue1, const QString& table,
                    const QString& resultField, const QString& keyField2 = {}, const QString& keyValue2 = {},
                    Connection* connection = nullptr, const QString& keyField3 = {}, const QString& keyValue3 = {},
                    const SqlFragment& condition = {});
QString lookupByCode(const QString& code, const QString& table, Connection* connection = nullptr,
                     Recordset* rs = nullptr, const QString& field = QStringLiteral("name"));
// The text lookupByCode gives for the code codeExpression holds, as a column named alias of a
// select: the master's first name, or the trimmed code itself when the master has no such row.
QString lookupByCodeColumn(const QString& table, const QString& codeExpression, const QString& alias);
double sumField(const QString& field, const QString& table, const SqlFragment& condition = {},
                Connection* connection = nullptr);
double countRows(const QString& expression, const QString& table, const SqlFragment& condition = {},
                 Connection* connection = nullptr);
bool probeTable(const QString& table);
// The server's present moment in whole seconds. While a fixed moment is set (tests only, so that
// a running room day does not depend on the day the suite runs), that moment is given instead.
QDateTime serverDate(Connection* connection = nullptr);
void fixServerDate(const QDateTime& moment);   // an invalid moment asks the server again
// The same moment at the start of its minute (as the record writer writes a date), as a statement's
// value: the fixed moment or this workstation's clock where one of them stands for the server's,
// else the server's own expression, so that no statement is sent to read it.
SqlFragment serverMinuteValue(Connection& connection);
int fieldPosition(const Recordset& rs, const QString& name);
QString prefixedFieldList(const QString& table);
QString quoteIdentifier(const QString& name);

}  // namespace vitalora
