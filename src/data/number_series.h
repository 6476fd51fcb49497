#pragma once
// Named number series: every document number of the system (OPD and IPD registrations, receipts,
// refunds, credit notes, bills, patient codes, bill-line ids, link numbers, ...) comes from a row
// of COUNTER through nextCounter, which advances the series, skips numbers already used in the
// series' document table or already handed out, and records the hand-out in COUNTERDETAIL.
//
// Concurrency: each draw runs in a transaction of its own (a savepoint inside the caller's), and
// the series row stays locked until the caller's outermost transaction ends, so two programs
// drawing from one series never get one number: across workstations on PostgreSQL, across
// processes of one machine on SQLite. A caller that rolls back gives its numbers back with it.
//
// Also here: the simpler series of ccounter (barcodes), the next code after the highest one of a
// column for registers that keep no series, and the names of per-run work tables.

#include "data/sql_fragment.h"

#include <QDateTime>
#include <QString>

namespace vitalora {

class Connection;

// The series messages that a test or a caller may want to recognise.
namespace series_text {
inline const QString NoCounterDefinition = QStringLiteral("No counter definition for (");
inline const QString CannotResetToBlank = QStringLiteral("Cannot reset counter to blank for Counter= ");
}  // namespace series_text

// The next number of the series (its code compared trimmed and in capitals; the COUNTER row and
// CCODE use it as passed). previousValue receives the series value before the number's increment
// (untouched on the daily OPD path). connection: null for the shared one. documentDate and
// departmentCode serve the daily OPD path alone (series GEN while sydailrsop is Y). retryCount:
// retries already made. tablePrefix: text put in front of the series' table names (an
// identifier; every caller passes the empty text). optionFlag has no effect.
//
// Errors (vitalora::Error, number 1122 unless said): "No counter definition for (<series>)."; a
// blank number; a series that cannot move past its used numbers (the series' own message after
// eleven skips, or at once when its increment changes nothing; error 111 "Unable to gerenrate
// unique counter ..." when the numbers it met were handed out but not used yet). After such a
// refusal the series stays advanced past the numbers it skipped.
QString nextCounter(const QString& series, QString& previousValue, double optionFlag = 0,
                    Connection* connection = nullptr, const QDateTime& documentDate = {},
                    const QString& departmentCode = {}, int retryCount = 0, const QString& tablePrefix = {});

// Gives an abandoned number back: while the series still stands at reservedValue (or when force),
// the series is set back to previousValue and the number's COUNTERDETAIL row is deleted; otherwise
// nothing changes (a later number was taken and the abandoned one stays a gap). A blank
// previousValue is refused with a message. Shared connection. True when the number was given back.
bool releaseCounter(const QString& series, const QString& previousValue, const QString& reservedValue,
                    bool force = false);

// Gives back a number the daily OPD path handed out (series GEN while sydailrsop is Y), which
// keeps no series value: its hand-out row is deleted, so that the next draw of its day and
// department may hand it out again unless a later one of the day was handed out since. Shared
// connection. True when the number was given back.
bool releaseDailyNumber(const QString& series, const QString& number);

// Why a reserved number is kept rather than given back to its series.
enum class NumberKept {
    DrawnSince,     // not used; another workstation drew after it, so it stays a gap
    ServerAway,     // not used; the server did not answer the giving back
    OutcomeUnknown  // a save that used it went out and the server has not said whether it was made
};
// What a clerk is told of a reserved number that is kept. what: "Receipt", "Bill", ...
QString numberKeptText(const QString& what, const QString& number, NumberKept why);

// The next value of a ccounter series (no uniqueness test, no reservation); currentValue receives
// the stored value before the increment (kept as passed when the code has no row, and the row is
// then not created). Shared connection.
QString nextCCounter(const QString& code, QString& currentValue, const QString& tablePrefix = {});
// The ccounter twin of releaseCounter: restores restoreValue while cvalue still equals
// expectedValue (or when force).
void releaseCCounter(const QString& code, const QString& restoreValue, const QString& expectedValue,
                     bool force = false);

// The code after the highest of the column (incrementCode: trailing number plus one, prefix and
// width kept), or firstCode when there is none. Draws of one column are serialised until the
// caller's outermost transaction ends: draw inside the transaction that saves the row, and no two
// programs get one code.
QString nextMaxCode(const QString& field, const QString& table, const QString& firstCode,
                    const SqlFragment& condition = {}, Connection* connection = nullptr);

// "xt" + baseName + the time as hhmmss + the digits of extraText: the name of a work table
// (unique to the second).
QString tempTableName(const QString& baseName, const QString& extraText);

// Creates the text previewer's page-index work table (descr, pgno) on the shared connection and
// returns its name.
QString createPageNoTable();

// Holds a lock named by the text until the connection's outermost transaction ends; call it
// inside a Transaction. PostgreSQL: a transaction advisory lock; SQLite: the write lock that every
// transaction takes at its start already serialises writers, so nothing more is needed (the
// dialect says which).
void lockSeriesName(Connection& connection, const QString& name);

// Whether COUNTERDETAIL (prefixed) holds the hand-out of the number in the series; and records
// one (TID: series code trimmed and in capitals followed by the number in capitals).
bool isNumberReserved(Connection& connection, const QString& series, const QString& number,
                      const QString& tablePrefix = {});
// handedOutAt: the moment recorded (the server's time now when invalid). dayKey: for a number
// that restarts each day, the series code and the number with its serial blanked (the numbers of
// one day share it); empty for the others.
void reserveNumber(Connection& connection, const QString& series, const QString& number,
                   const QString& tablePrefix = {}, const QDateTime& handedOutAt = {}, const QString& dayKey = {});

// The highest number handed out in the series (CCODE as recorded) that starts with startingWith,
// among those without a day key; empty when there is none. One indexed read, whatever the number
// of hand-outs.
QString highestHandedOut(Connection& connection, const QString& series, const QString& startingWith,
                         const QString& tablePrefix = {});
// The highest number handed out under a day key; empty when there is none.
QString highestHandedOutOfDay(Connection& connection, const QString& dayKey, const QString& tablePrefix = {});

}  // namespace vitalora
