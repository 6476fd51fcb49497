#pragma once
// The driver's side of a connection: the query a Connection runs its statements on, the driver's
// error and how it is classified, and the driver's handle of a connection. For the data layer's
// own files, and for what must speak to the driver itself beside the program (the benchmarks' raw
// sides, the data layer's own tests). The program's other folders reach the database through
// Connection and Recordset alone: the build refuses the driver's names and this header anywhere
// in src/ outside src/data (tools/check_driver_types.cmake).

#include "data/connection.h"
#include "data/db_error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace vitalora {

struct Connection::Query : QSqlQuery {
    Query() = default;
    explicit Query(const QSqlDatabase& database) : QSqlQuery(database) {}
    Query(QSqlQuery&& query) noexcept : QSqlQuery(std::move(query)) {}
};

struct Connection::DriverError : QSqlError {
    DriverError(const QSqlError& error) : QSqlError(error) {}
};

// The driver's handle of the connection (an invalid one when it is not open).
inline QSqlDatabase driverDatabase(const Connection& connection)
{
    return QSqlDatabase::database(connection.driverConnectionName(), false);
}

DbErrorKind classifyDbError(const QSqlError& error, DbKind engine);
// A failure of the link rather than of the statement: SQLSTATE class 08, 57P01 to 57P03, or the
// driver's own words for a connection it no longer has.
bool isLinkFailure(const QSqlError& error);
// The error as the rules raise it: the engine's cause in words (said here from the SQLSTATE where
// the server hands over its code alone), without the server's details that repeat values.
DbError makeDbError(const QSqlError& error, DbKind engine);

}  // namespace vitalora
