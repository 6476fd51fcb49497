#pragma once
// Records of failed and slow statements in the database itself (ZEV_ERROR_REPORT and
// COMM_LONG_Query), so that every workstation's failures and slow spots can be read in one place.

#include "data/error.h"
#include "data/sql_fragment.h"

#include <QString>

namespace vitalora {

// Statements that take longer than this many seconds are recorded as slow.
constexpr double kSlowStatementSeconds = 4.0;
// The seconds recorded for a statement that failed.
constexpr double kFailedStatementSeconds = 333333.0;

// The error-log line for a failed statement, then its ZEV_ERROR_REPORT row, written on a connection
// of its own so that a rollback of the caller's transaction keeps it (on SQLite, whose second
// connection cannot write while the first holds the write lock, the row waits until the caller's
// transaction ends). withFailedMarker adds the COMM_LONG_Query row marking the failure, written
// the same way. While the main connection's server does not answer (its last reopen failed) nothing
// is written: the outage's own lines in the error log stand for each failure. A record that cannot
// be written adds one error-log line saying so and why; the caller's own error stands.
void logQueryError(const QString& sql, const QString& description, bool withFailedMarker = false);
// The failure is the main connection's server not answering, in an outage (see logQueryError).
bool failsForOutage(const Error& e);

// A COMM_LONG_Query row for a statement that took longer than the threshold, on dbConnection.
void logSlowQuery(const QString& sql, double seconds);
void logSlowQuery(const SqlFragment& sql, double seconds);

}  // namespace vitalora
