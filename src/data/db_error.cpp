#include "data/db_error.h"

#include <QRegularExpression>
#include <QSqlError>

namespace vitalora {

DbError::DbError(DbErrorKind kind, const QString& description, QString nativeCode, std::source_location where)
    : Error(dbErrorNumber(kind), description, QStringLiteral("Database"), where), kind_(kind),
      nativeCode_(std::move(nativeCode))
{
}

int dbErrorNumber(DbErrorKind kind)
{
    switch (kind) {
    case DbErrorKind::MissingTable: return dberr::MissingTable;
    case DbErrorKind::DuplicateKey: return dberr::DuplicateKey;
    case DbErrorKind::Lock: return dberr::Lock;
    default: return dberr::Other;
    }
}

DbErrorKind classifyDbError(const QSqlError& error, DbKind engine)
{
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    if (engine == DbKind::Postgres) {
        if (code == u"42P01")
            return DbErrorKind::MissingTable;
        if (code == u"23505")
            return DbErrorKind::DuplicateKey;
        if (code == u"40P01" || code == u"55P03" || code == u"40001")
            return DbErrorKind::Lock;
        if (code == u"25P02")
            return DbErrorKind::AbortedTransaction;
        if (code == u"23514" || code == u"23502" || code == u"22001")
            return DbErrorKind::ValueRefused;
        return DbErrorKind::Other;
    }
    // SQLite: the primary result code, with the message for the constraint kinds.
    const int primary = code.toInt() & 0xff;
    if (text.startsWith(QStringLiteral("no such table"), Qt::CaseInsensitive))
        return DbErrorKind::MissingTable;
    if (text.contains(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive) ||
        text.contains(QStringLiteral("PRIMARY KEY"), Qt::CaseInsensitive))
        return DbErrorKind::DuplicateKey;
    if (primary == 5 || primary == 6 || text.contains(QStringLiteral("database is locked"), Qt::CaseInsensitive))
        return DbErrorKind::Lock;
    if (text.contains(QStringLiteral("constraint failed"), Qt::CaseInsensitive))
        return DbErrorKind::ValueRefused;
    return DbErrorKind::Other;
}

DbError makeDbError(const QSqlError& error, DbKind engine)
{
    QString description = error.databaseText().trimmed();
    if (description.isEmpty())
        description = error.text().trimmed();
    // A refused row's whole content (a password hash, a patient's name) never goes on to the
    // messages and logs: the server's detail that repeats it is dropped.
    static const QRegularExpression failingRow(QStringLiteral("\\s*DETAIL:\\s*Failing row contains[^\\n]*"));
    description.remove(failingRow);
    return DbError(classifyDbError(error, engine), description, error.nativeErrorCode());
}

}  // namespace vitalora
