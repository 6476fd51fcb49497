// The SQL window's statement, one at a time as the engine reads it: on PostgreSQL through the
// extended protocol (read only and rolled back when no login of the window's own is named); on
// SQLite prepared first, its tail read.

#include "data/connection.h"

#include "data/db_error.h"
#include "data/driver_handle.h"
#include "data/sqlite_handle.h"

#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>

namespace vitalora {

namespace {

const QString kSeveralStatements = QStringLiteral("The text holds more than one statement");

// The server's refusal of a text of several statements in its extended protocol: a syntax error
// that points at no place in the text (a syntax error of one statement does).
bool severalStatements(const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state && qstrcmp(state, "42601") == 0 && !PQresultErrorField(result, PG_DIAG_STATEMENT_POSITION);
}

}  // namespace

QString Connection::oneTypedStatement(const QString& statement)
{
    sqlite3* db = kind_ == DbKind::Sqlite ? sqliteHandle(*this) : nullptr;
    if (!db)
        return statement;
    const QByteArray text = statement.toUtf8();
    const char* const end = text.constData() + text.size();
    const char* first = nullptr;
    const char* firstEnd = nullptr;
    for (const char* rest = text.constData(); rest < end;) {
        sqlite3_stmt* prepared = nullptr;
        const char* after = nullptr;
        const int rc = sqlite3_prepare_v2(db, rest, int(end - rest), &prepared, &after);
        const bool found = prepared != nullptr;
        sqlite3_finalize(prepared);
        if (rc != SQLITE_OK) {
            if (!first)
                return statement;   // the run says why
            throw DbError(DbErrorKind::SeveralStatements, kSeveralStatements);
        }
        if (found) {
            if (first)
                throw DbError(DbErrorKind::SeveralStatements, kSeveralStatements);
            first = rest;
            firstEnd = after;
        }
        if (!after || after <= rest)
            break;
        rest = after;
    }
    return first ? QString::fromUtf8(first, firstEnd - first) : statement;
}

std::optional<Recordset> Connection::runTyped(const QString& statement, bool readOnly)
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
    executeUtility(readOnly ? QStringLiteral("BEGIN READ ONLY") : QStringLiteral("BEGIN"));
    struct RolledBack {
        Connection& c;
        bool committed = false;
        ~RolledBack()
        {
            if (committed)
                return;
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
    const auto done = [&] {
        if (!readOnly) {
            executeUtility(QStringLiteral("COMMIT"));
            rolledBack.committed = true;
        }
    };
    if (status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) {
        done();
        return std::nullopt;
    }
    if (severalStatements(result.get()))
        throw DbError(DbErrorKind::SeveralStatements, kSeveralStatements);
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
    done();
    return Recordset(std::move(data));
}

}  // namespace vitalora
