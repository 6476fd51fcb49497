/*
 * Turns a driver's QSqlError into a DbError that carries a kind, a number, the engine's own code
 * and a text for people to read. makeDbError does the whole job: classifyDbError picks the kind,
 * asking isLinkFailure first for PostgreSQL, the text is then built, and the constructor derives
 * the number through dbErrorNumber. Callers can therefore branch on the kind without knowing the
 * codes of either engine.
 */
#include "data/db_error.h"

#include "data/driver_handle.h"
#include "data/money_writes.h"
#include "data/statement_reading.h"

#include <QRegularExpression>
#include <QSqlError>

namespace vitalora {

// The number is worked out from the kind and is no parameter of its own, so the two cannot
// disagree.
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
    case DbErrorKind::MoneyWriteRefused: return kMoneyWriteRefused;
    // The kinds without a case, such as ConnectionLost, DiskFull and ValueRefused, share this
    // number; only kind() tells them apart.
    default: return dberr::Other;
    }
}

DbErrorKind classifyDbError(const QSqlError& error, DbKind engine)
{
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    if (engine == DbKind::Postgres) {
        // Tested before the state codes, because a broken link can arrive without a state and
        // would then end as Other.
        if (isLinkFailure(error))
            return DbErrorKind::ConnectionLost;
        if (code == QLatin1String(kMoneyWallState))
            return DbErrorKind::MoneyWriteRefused;
        if (code == u"42P01")
            return DbErrorKind::MissingTable;
        if (code == u"23505")
            return DbErrorKind::DuplicateKey;
        // Deadlock, lock not available and serialization failure: each comes from a clash with
        // another transaction, so they count as one kind.
        if (code == u"40P01" || code == u"55P03" || code == u"40001")
            return DbErrorKind::Lock;
        // PostgreSQL answers with this state to statements sent after a failure in the same
        // transaction, until it is rolled back; the real cause is the earlier error.
        if (code == u"25P02")
            return DbErrorKind::AbortedTransaction;
        if (code == u"53100")
            return DbErrorKind::DiskFull;
        if (code == u"23514" || code == u"23502" || code == u"22001")
            return DbErrorKind::ValueRefused;
        return DbErrorKind::Other;
    }
    // SQLite: the primary result code, with the message for the constraint kinds.
    const int primary = code.toInt() & 0xff;
    if (primary == 23)   // SQLITE_AUTH: the authorizer of the money tables
        return DbErrorKind::MoneyWriteRefused;
    if (text.startsWith(QStringLiteral("no such table"), Qt::CaseInsensitive))
        return DbErrorKind::MissingTable;
    // Must stand before the general "constraint failed" test below: the UNIQUE message contains
    // those words too, and a duplicate key would come out as ValueRefused.
    if (text.contains(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive) ||
        text.contains(QStringLiteral("PRIMARY KEY"), Qt::CaseInsensitive))
        return DbErrorKind::DuplicateKey;
    // Busy is 5 and locked is 6. The mask above brings extended codes here as well: 517 & 0xff is
    // 5.
    if (primary == 5 || primary == 6 || text.contains(QStringLiteral("database is locked"), Qt::CaseInsensitive))
        return DbErrorKind::Lock;
    if (primary == 13 || text.contains(QStringLiteral("database or disk is full"), Qt::CaseInsensitive))
        return DbErrorKind::DiskFull;
    if (text.contains(QStringLiteral("constraint failed"), Qt::CaseInsensitive))
        return DbErrorKind::ValueRefused;
    return DbErrorKind::Other;
}

bool isLinkFailure(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    // Class 08 holds the connection exceptions; the three 57P states report a server that is
    // shutting down, has crashed or is not yet accepting connections.
    if (code.startsWith(u"08") || code == u"57P01" || code == u"57P02" || code == u"57P03")
        return true;
    if (error.type() == QSqlError::ConnectionError)
        return true;
    // The last resort, for a lost link that neither the state nor the error type gives away.
    static const char* const words[] = {
        "server closed the connection", "no connection to the server", "could not receive data from server",
        "could not send data to server", "connection not open", "terminating connection",
        "SSL connection has been closed", "SSL SYSCALL error", "lost synchronization with server",
        "connection to server", "Connection timed out", "Connection reset", "Broken pipe",
    };
    // Either text may carry the wording, so both are searched, whatever their case.
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    for (const char* w : words)
        if (text.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

QString diskFullText()
{
    return QStringLiteral(
        "The disk that holds the database is full: nothing was saved. Free some space and press Ok again.");
}

QString diskFullLine(const Error& e)
{
    // The cast gives null for an Error that is no DbError, so an empty result means the failure
    // was not a full disk.
    const auto* db = dynamic_cast<const DbError*>(&e);
    return db && db->kind() == DbErrorKind::DiskFull ? db->description() : QString();
}

QString sqlStateInWords(const QString& state)
{
    struct Words {
        const char* state;
        const char* words;
    };
    // The states a hospital's server meets, then the classes for the rest.
    static const Words known[] = {
        {"53100", "The database server's disk is full"},
        {"53200", "The database server is out of memory"},
        {"53300", "The database server has too many connections"},
        {"57014", "The statement was cancelled"},
        {"57P01", "The database server is shutting down"},
        {"57P03", "The database server cannot take connections now"},
        {"58030", "The database server could not read or write its files"},
        {"40001", "The transaction met another workstation's change; try again"},
        {"40P01", "The transaction was stopped by a deadlock with another workstation; try again"},
        {"55P03", "A row or table is locked by another workstation"},
        {"25P02", "The transaction was stopped by an earlier error"},
        {"23505", "A row with this key exists already"},
        {"23503", "The row refers to a row that does not exist"},
        {"23502", "A required value is missing"},
        {"23514", "A value is outside what the column allows"},
        {"22001", "A text is longer than its column allows"},
        {"22003", "A number is out of the column's range"},
        {"22P02", "A value is not in the form its column needs"},
        {"42P01", "A table does not exist"},
        {"42703", "A column does not exist"},
        {"42601", "The statement is not valid SQL"},
    };
    static const Words classes[] = {
        {"08", "The connection to the database server failed"},
        {"22", "A value was refused"},
        {"23", "A row was refused by a rule of the database"},
        {"40", "The transaction was rolled back"},
        {"42", "The statement is not valid for this database"},
        {"53", "The database server has run out of a resource"},
        {"54", "The statement passes a limit of the database server"},
        {"57", "The database server stopped the statement"},
        {"58", "The database server met a system error"},
        {"XX", "The database server met an internal error"},
    };
    // Whole states are tried before the two-character classes, so the more exact sentence wins:
    // 53200 gives the memory sentence, while 53400 is not listed and falls to class 53.
    for (const Words& w : known)
        if (state == QLatin1String(w.state))
            return QString::fromLatin1(w.words);
    for (const Words& w : classes)
        if (state.startsWith(QLatin1String(w.state)))
            return QString::fromLatin1(w.words);
    return state.isEmpty() ? QString() : QStringLiteral("The database refused the statement");
}

DbError makeDbError(const QSqlError& error, DbKind engine)
{
    // A refused money write leaves early: the driver's message serves only to find the table's
    // name and is not passed on.
    if (const DbErrorKind kind = classifyDbError(error, engine); kind == DbErrorKind::MoneyWriteRefused) {
        // In the program's words: the triggers name the table, SQLite's authorizer notes it.
        static const QRegularExpression named(QStringLiteral("money table (\\w+)"));
        // "money table bills" gives BILLS; without a match the refusal is worded from an empty
        // name.
        const auto m = named.match(error.databaseText());
        return DbError(kind, moneyWriteRefusal(m.hasMatch() ? m.captured(1).toUpper() : QString()),
                       error.nativeErrorCode());
    }
    QString description = error.databaseText().trimmed();
    if (description.isEmpty())
        description = error.text().trimmed();
    // The server's details repeat values (a refused row's whole content, a duplicate key) and a
    // refused value is quoted in the message itself: neither goes on to the messages and logs.
    static const QRegularExpression detail(QStringLiteral("\\s*DETAIL:[^\\n]*"));
    // The pattern stops at the line's end, so only the DETAIL line and the blanks or line break
    // before it go; lines after it stay.
    description.remove(detail);
    const QString state = error.nativeErrorCode();
    if (engine == DbKind::Postgres && state.startsWith(QLatin1String("22"))) {
        // Limited to class 22, where the quotes hold data: a message ending in integer: "12a" ends
        // in integer: "..." instead. In other classes the quotes often hold table or constraint
        // names, which are worth keeping.
        static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
        description.replace(quoted, QStringLiteral("\"...\""));
    }
    // The server may hand over its state code alone ("(53100)"): the cause is then said in words.
    if (engine == DbKind::Postgres && !state.isEmpty()) {
        // Three letters in a row count as a real message. "(53200)" leaves nothing once the code
        // is removed, so the text becomes "The database server is out of memory (53200)".
        QString rest = error.databaseText();
        rest.remove(QStringLiteral("(%1)").arg(state));
        if (!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
            description = sqlStateInWords(state) + QStringLiteral(" (") + state + QLatin1Char(')');
    }
    const DbErrorKind kind = classifyDbError(error, engine);
    // For both engines this replaces whatever text was built above.
    if (kind == DbErrorKind::DiskFull)
        description = diskFullText();
    // A statement typed by a person may be repeated in the refusal: as its records hold it.
    return DbError(kind, typedStatementWords(description.trimmed()), state);
}

}  // namespace vitalora
