/*
 * Keeps failed and slow statements as rows in the database. A failure passes the outage test, then
 * goes to the error log and then to writeFailure, which opens a connection for that one record; a
 * slow statement is written on the main connection instead. Both paths call ensureTable before
 * inserting, so the tables need not exist beforehand.
 */
#include "data/statement_records.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/db_error.h"
#include "data/error_log.h"
#include "data/queries.h"
#include "data/table_creation.h"

namespace vitalora {

namespace {

// A text as the records store it: followed by one blank.
QString stored(const QString& text)
{
    return text + QLatin1Char(' ');
}

// Lets an Error out to its caller, so each call below stands in its own try block.
void writeFailure(const QString& connectString, const QString& databaseType, const QString& sql,
                  const QString& description, bool withFailedMarker)
{
    Connection own;
    own.open(connectString, databaseType);
    ensureTable(QStringLiteral("ZEV_ERROR_REPORT"), &own);
    const QDateTime now = serverDate(&own);
    // The date column gets midnight of the server's day: a failure at 14:35 is stored with the
    // time 00:00.
    own.execute(SqlFragment(QStringLiteral(" insert into ZEV_ERROR_REPORT  (QryDateTime,ErrDescription,qryText,qryUser,"
                                           " qryProgram,qryVersion,qrySessionId) values (?,?,?,?,?,?,?)"),
                            {localDateTime(now.date(), QTime(0, 0)), stored(description), stored(sql),
                             stored(app().currentUser), stored(app().editionCode), stored(app().appVersion),
                             stored(QString())}));
    if (withFailedMarker && isSqlServer(databaseType)) {
        ensureTable(QStringLiteral("COMM_LONG_Query"), &own);
        own.execute(SqlFragment(
            QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod, timetaken_sec, sessionid) VALUES (?, ?, ?, ?)"),
            {sql, serverDate(&own), kFailedStatementSeconds, QString()}));
    }
}

}  // namespace

bool failsForOutage(const Error& e)
{
    // Both halves are needed: a connection lost elsewhere, while the main connection is not in an
    // outage, gives false.
    const auto* db = dynamic_cast<const DbError*>(&e);
    return db && db->kind() == DbErrorKind::ConnectionLost && dbConnection().inOutage();
}

void logQueryError(const QString& sql, const QString& description, bool withFailedMarker)
{
    if (dbConnection().inOutage())
        return;
    writeLog(nullptr, 1, QStringLiteral("Error in Query ") + sql, true);
    // Without a connect string there is no database to record in, so the error-log line is all
    // that remains.
    if (app().connectString.trimmed().isEmpty())
        return;
    const QString connectString = app().connectString;
    const QString databaseType = app().databaseType;
    Connection& main = dbConnection();
    if (main.kind() == DbKind::Sqlite && main.transactionDepth() > 0) {
        // The lambda runs after this call has returned, so it captures copies of the strings. It
        // catches Error itself because the try block further down no longer surrounds it by then.
        main.afterTransaction([=] {
            try {
                writeFailure(connectString, databaseType, sql, description, withFailedMarker);
            } catch (const Error& e) {
                setCurrentError(e);
                writeLog(nullptr, 1, QStringLiteral("Error in Query record"), true);
            }
        });
        return;
    }
    try {
        writeFailure(connectString, databaseType, sql, description, withFailedMarker);
    } catch (const Error& e) {
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("Error in Query record: the failed statement's record could not be written"),
                 true);
    }
}

void logSlowQuery(const SqlFragment& sql, double seconds)
{
    // Tested here too, so that loggedStatement runs only for a statement over the threshold.
    if (seconds > kSlowStatementSeconds)
        logSlowQuery(loggedStatement(sql), seconds);
}

void logSlowQuery(const QString& sql, double seconds)
{
    // Exactly 4.0 seconds is not slow, and the negated comparison also turns away a NaN.
    if (!(seconds > kSlowStatementSeconds) || !isSqlServer())
        return;
    Connection& c = dbConnection();
    ensureTable(QStringLiteral("COMM_LONG_Query"), &c);
    c.execute(SqlFragment(
        QStringLiteral("INSERT INTO COMM_LONG_Query (qry, lastmod, timetaken_sec, sessionid) VALUES (?, ?, ?, ?)"),
        {sql, serverDate(&c), seconds, QString()}));
}

}  // namespace vitalora
