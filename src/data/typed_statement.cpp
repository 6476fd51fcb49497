// The SQL window's statement on PostgreSQL when no login of its own is named: one statement, read
// only, rolled back.

#include "data/connection.h"

#include "data/db_error.h"
#include "data/driver_handle.h"

#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>

#include <memory>

namespace vitalora {

std::optional<Recordset> Connection::runTypedReadOnly(const QString& statement)
{
    if (kind_ != DbKind::Postgres || depth_ > 0)
        throw DbError(DbErrorKind::Other, QStringLiteral("A typed statement runs on a server connection of its own"));
    const QSqlDatabase database = driverDatabase(*this);
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    // The driver names libpq's connection by its struct's own name.
    PGconn* pg = handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0)
                     ? *static_cast<PGconn* const*>(handle.constData())
                     : nullptr;
    if (!pg)
        throw DbError(DbErrorKind::Other, QStringLiteral("The database connection is not open"));
    executeUtility(QStringLiteral("BEGIN READ ONLY"));
    struct RolledBack {
        Connection& c;
        ~RolledBack()
        {
            try {
                c.executeUtility(QStringLiteral("ROLLBACK"));
            } catch (...) {
                // A statement that ended the transaction itself leaves nothing to roll back.
            }
        }
    } rolledBack{*this};
    const QByteArray text = statement.toUtf8();
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexecParams(pg, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0), PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY)
        return std::nullopt;
    if (status != PGRES_TUPLES_OK) {
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        const char* primary = result ? PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const QString words = QString::fromUtf8(primary ? primary : PQerrorMessage(pg)).trimmed();
        raise(QSqlError(words, words, QSqlError::StatementError, QString::fromLatin1(state ? state : "")));
    }
    auto data = std::make_shared<Recordset::Data>();
    const int columns = PQnfields(result.get());
    const int rows = PQntuples(result.get());
    for (int c = 0; c < columns; ++c) {
        Field f;
        f.name = QString::fromUtf8(PQfname(result.get(), c));
        f.type = adoTypeOf(f.colType);
        data->fields.append(f);
    }
    data->visibleCount = columns;
    data->cells.reserve(qsizetype(rows) * columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            data->cells.append(PQgetisnull(result.get(), r, c)
                                   ? QVariant()
                                   : QVariant(QString::fromUtf8(PQgetvalue(result.get(), r, c))));
    data->rows = rows;
    return Recordset(std::move(data));
}

}  // namespace vitalora
