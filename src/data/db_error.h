#pragma once
// Database errors, classified once from the engine's own codes (SQLite result texts, PostgreSQL
// SQLSTATEs) into the kinds and numbers that the rules test.

#include "data/dialect.h"
#include "data/error.h"

namespace vitalora {

// ConnectionLost: the link to the server failed (the session is gone); OutcomeUnknown: a COMMIT
// went out, its answer was lost and no server could tell yet whether it was made; DiskFull: the
// engine answered that it is full (SQLite's SQLITE_FULL, the server's 53100), its description
// the program's words for it (diskFullText; on SQLite a full folder named, or the engine's refusal
// when every folder it writes in has space: data/disk_space.h). MoneyWriteRefused: the engine's own wall
// refused a write of a money table (data/money_writes.h). SeveralStatements: a text typed to run as
// one statement holds more than one, as the engine reads it (Connection::oneTypedStatement, runTyped).
enum class DbErrorKind { MissingTable, DuplicateKey, Lock, AbortedTransaction, ValueRefused, ConnectionLost, OutcomeUnknown, DiskFull, MoneyWriteRefused, SeveralStatements, Other };

namespace dberr {
constexpr int MissingTable = -2147217865;     // no such table
constexpr int DuplicateKey = -2147217873;     // a key or unique index refused the row
constexpr int Lock = -2147467259;             // locked, busy, deadlock
constexpr int Other = -2147217900;            // any other failure of a statement
}  // namespace dberr

class DbError : public Error {
public:
    DbError(DbErrorKind kind, const QString& description, QString nativeCode = {},
            std::source_location where = std::source_location::current());
    DbErrorKind kind() const { return kind_; }
    const QString& nativeCode() const { return nativeCode_; }

private:
    DbErrorKind kind_;
    QString nativeCode_;
};

int dbErrorNumber(DbErrorKind kind);
// The driver's errors are classified by data/driver_handle.h (classifyDbError, makeDbError).
// What every save shows when the disk that holds the database is full (the server's, or
// SQLite's before its connection reads its folders' free space: data/disk_space.h).
QString diskFullText();
// The error's words when it is a full disk (as a save shows them in place of its own), else empty.
QString diskFullLine(const Error& e);
// A PostgreSQL SQLSTATE in words ("53100": the server's disk is full), by its class when the
// state itself is not one the program names.
QString sqlStateInWords(const QString& state);

}  // namespace vitalora
