#include "data/money_writes.h"

#include "data/connection.h"
#include "data/error.h"
#include "data/sqlite_handle.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>

#include <sqlite3.h>

namespace vitalora {

namespace {

int g_everywhere = 0;   // permits open for every connection (the tests' fixtures)

// The transaction's permit on PostgreSQL, read by the money tables' triggers.
const QString kPermitOn = QStringLiteral("SELECT set_config('vitalora.money_permit', 'on', true)");
const QString kPermitOff = QStringLiteral("SELECT set_config('vitalora.money_permit', 'off', true)");

bool permitOpen(const Connection& connection)
{
    return connection.moneyWritesOpen() || g_everywhere > 0;
}

// The SQLite connections whose authorizer is set.
QSet<Connection*>& walled()
{
    static QSet<Connection*> connections;
    return connections;
}

bool sameName(const char* name, const char* other)
{
    return name && sqlite3_stricmp(name, other) == 0;
}

// Of BILLS, every column that its declaration does not name a label is money.
bool isBillsMoney(const QString& column)
{
    static const MoneyDeclaration* const bills = moneyDeclaration(QStringLiteral("BILLS"));
    return bills->isMoney(column);
}

bool isMoneyName(const char* name)
{
    if (!name)
        return false;
    static const QList<QByteArray> tables = [] {
        QList<QByteArray> names;
        for (const QString& table : moneyTables())
            names.append(table.toLatin1());
        return names;
    }();
    for (const QByteArray& table : tables)
        if (sqlite3_stricmp(name, table.constData()) == 0)
            return true;
    return false;
}

// A table, view or virtual table made outside main under a money table's name would hide the
// money table from every statement that names it bare (SQLite looks in temp first), permit or not:
// the schema makes them in main only. VACUUM INTO makes the copy's tables in a database of its own
// (vacuum_db), which the backup's permit lets through.
bool shadowsMoney(const Connection& connection, int action, const char* name, const char* database)
{
    switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_VTABLE:
        return isMoneyName(name) && !sameName(database, "main") &&
               !(sameName(database, "vacuum_db") && permitOpen(connection));
    default:
        return false;
    }
}

// SQLite asks this at each statement's prepare, for each act the statement makes.
int moneyAuthorizer(void* data, int action, const char* first, const char* second, const char* database,
                    const char* inner)
{
    if (shadowsMoney(*static_cast<Connection*>(data), action, first, database)) {
        static_cast<Connection*>(data)->noteMoneyRefusal(QString::fromUtf8(first).toUpper());
        return SQLITE_DENY;
    }
    // An ALTER outside main: a rename's new name never reaches here, and a temp table renamed to a
    // money table's name would hide it. The connection's own work tables (temporary, registered by
    // the program) take their added columns.
    if (action == SQLITE_ALTER_TABLE && !sameName(first, "main")) {
        auto* connection = static_cast<Connection*>(data);
        const TableDef* own = second && sameName(first, "temp") ? connection->findTable(QString::fromUtf8(second)) : nullptr;
        if (!own || !own->workTable) {
            connection->noteMoneyRefusal(QString());   // the name it would take is not told
            return SQLITE_DENY;
        }
    }
    const char* table = nullptr;
    bool write = false;
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_DELETE:
        table = first;
        write = true;
        break;
    case SQLITE_UPDATE:
        if (isMoneyName(first) && (!sameName(first, "BILLS") || (second && isBillsMoney(QString::fromUtf8(second)))))
            table = first;
        write = true;
        break;
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
        table = first;
        break;
    case SQLITE_ALTER_TABLE:          // first: the database, second: the table
    case SQLITE_CREATE_TRIGGER:       // first: the trigger, second: the table
    case SQLITE_CREATE_TEMP_TRIGGER:
        table = second;
        break;
    case SQLITE_PRAGMA:
        if (sameName(first, "writable_schema")) {
            auto* connection = static_cast<Connection*>(data);
            if (permitOpen(*connection))
                return SQLITE_OK;
            connection->noteMoneyRefusal(QStringLiteral("the schema"));
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    default:
        return SQLITE_OK;
    }
    if (!isMoneyName(table))
        return SQLITE_OK;
    auto* connection = static_cast<Connection*>(data);
    // A trigger or a view that writes money was typed by someone: the program makes none.
    if (permitOpen(*connection) && !(write && inner)) {
        connection->noteMoneyWritePrepared(QString::fromUtf8(table).toUpper());
        return SQLITE_OK;
    }
    connection->noteMoneyRefusal(QString::fromUtf8(table).toUpper());
    return SQLITE_DENY;
}

// Sets the authorizer again: SQLite then prepares every statement of the connection again before
// its next run, under the permit as it now stands.
void setAuthorizer(Connection& connection)
{
    if (sqlite3* db = sqliteHandle(connection))
        sqlite3_set_authorizer(db, moneyAuthorizer, &connection);
}

// A table's name as a statement writes it: a schema before it and quotes around it are passed.
constexpr auto kTableName = R"((?:\w+\.)?["`\[]?(\w+)["`\]]?)";

const QRegularExpression& insertPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\b(?:insert(?:\s+or\s+\w+)?|replace)\s+into\s+)") + QLatin1StringView(kTableName),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& deletePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\bdelete\s+(?:\*\s+)?from\s+)") +
                                           QLatin1StringView(kTableName),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& updatePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\bupdate\s+)") + QLatin1StringView(kTableName) +
                                           QStringLiteral(R"((?:\s+(?:as\s+)?(?!set\b)\w+)?\s+set\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The columns an UPDATE's set list (the text after SET) assigns, in lower case: the first name
// of each item at the top level, up to WHERE, FROM, RETURNING or the statement's end.
QStringList assignedColumns(QStringView setList)
{
    static const QRegularExpression leading(QStringLiteral(R"(^\s*(?:\w+\.)?["`\[]?(\w+))"));
    static const QRegularExpression stopWord(QStringLiteral(R"(^(where|from|returning)\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    int depth = 0;
    QChar quote;
    qsizetype itemStart = 0;
    auto takeItem = [&](qsizetype end) {
        const auto m = leading.match(setList.mid(itemStart, end - itemStart));
        if (m.hasMatch())
            columns.append(m.captured(1).toLower());
    };
    for (qsizetype i = 0; i < setList.size(); ++i) {
        const QChar c = setList[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c == u',') {
            takeItem(i);
            itemStart = i + 1;
        } else if (depth == 0 && c == u';') {
            takeItem(i);
            return columns;
        } else if (depth == 0 && c.isLetter() && (i == 0 || !(setList[i - 1].isLetterOrNumber() || setList[i - 1] == u'_')) &&
                   stopWord.match(setList.mid(i)).hasMatch()) {
            takeItem(i);
            return columns;
        }
    }
    takeItem(setList.size());
    return columns;
}

QString matchStatement(const QString& sql)
{
    QString found;
    auto consider = [&](const QRegularExpression& re, bool isUpdate) {
        auto it = re.globalMatch(sql);
        while (found.isEmpty() && it.hasNext()) {
            const auto m = it.next();
            const QString table = m.captured(1).toUpper();
            if (!isMoneyTable(table))
                continue;
            if (isUpdate && table == u"BILLS") {
                const QStringList columns = assignedColumns(QStringView(sql).mid(m.capturedEnd()));
                bool money = false;
                for (const QString& column : columns)
                    money = money || isBillsMoney(column);
                if (!money)
                    continue;
            }
            found = table;
        }
    };
    consider(insertPattern(), false);
    if (found.isEmpty())
        consider(deletePattern(), false);
    if (found.isEmpty())
        consider(updatePattern(), true);
    return found;
}

bool mayWrite(QStringView sql)
{
    return sql.contains(u"insert", Qt::CaseInsensitive) || sql.contains(u"delete", Qt::CaseInsensitive) ||
           sql.contains(u"update", Qt::CaseInsensitive) || sql.contains(u"replace", Qt::CaseInsensitive);
}

}  // namespace

QString moneyTableWritten(const QString& sql)
{
    if (!mayWrite(sql))
        return {};
    // Statements repeat: each text is matched once a thread.
    thread_local QHash<QString, QString> seen;
    const auto it = seen.constFind(sql);
    if (it != seen.constEnd())
        return *it;
    if (seen.size() > 4096)
        seen.clear();
    const QString table = matchStatement(sql);
    seen.insert(sql, table);
    return table;
}

void refuseMoneyWriteWithoutPermit(const Connection& connection, const QString& sql, const QString& recordWriterTable)
{
    if (connection.moneyWritesOpen() || g_everywhere > 0)
        return;
    QString table = isMoneyTable(recordWriterTable) ? recordWriterTable.trimmed().toUpper() : QString();
    if (table.isEmpty())
        table = moneyTableWritten(sql);
    if (table.isEmpty())
        return;
    throw Error(kMoneyWriteRefused,
                QStringLiteral("%1 holds money and is written only through the money door of billing; this "
                               "write was refused: %2")
                    .arg(table, sql.simplified().left(200)));
}

bool moneyPermitOpen(const Connection& connection)
{
    return permitOpen(connection);
}

QString moneyWriteRefusal(const QString& table)
{
    return QStringLiteral("%1 holds money and is written only through the money door of billing; this write was "
                          "refused")
        .arg(table.isEmpty() ? QStringLiteral("A money table") : table);
}

void raiseMoneyWall(Connection& connection)
{
    if (connection.kind() != DbKind::Sqlite)
        return;
    walled().insert(&connection);
    setAuthorizer(connection);
}

void dropMoneyWall(Connection& connection)
{
    if (walled().remove(&connection))
        if (sqlite3* db = sqliteHandle(connection))
            sqlite3_set_authorizer(db, nullptr, nullptr);
}

// The permit's state changed on the connection.
void MoneyWritePermit::changed(Connection& connection, bool opened)
{
    // SQLite: nothing prepared changes. The authorizer answers each prepare by the permit as it
    // stands; a statement the connection keeps that it let write money inside a permit is refused
    // by the connection at every later run outside one (its record writer's statements and kept
    // selects).
    if (connection.kind() != DbKind::Postgres || connection.transactionDepth() == 0)
        return;
    if (opened)
        connection.carry(kPermitOn);
    else if (connection.transactionDepth() > 1 && g_everywhere == 0)
        connection.carry(kPermitOff);   // COMMIT and ROLLBACK end it by themselves
}

MoneyWritePermit::MoneyWritePermit(Connection& connection) : connection_(connection)
{
    if (++connection_.moneyPermits_ == 1)
        changed(connection_, true);
}

MoneyWritePermit::~MoneyWritePermit()
{
    if (--connection_.moneyPermits_ == 0)
        changed(connection_, false);
}

void MoneyWritePermit::openEverywhere(int change)
{
    const bool before = g_everywhere > 0;
    g_everywhere += change;
    if (before != (g_everywhere > 0))
        for (Connection* connection : std::as_const(walled()))
            setAuthorizer(*connection);
}

}  // namespace vitalora
