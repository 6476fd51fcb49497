#include "data/connection.h"

#include "data/app_state.h"
#include "data/connection_string.h"
#include "data/db_error.h"
#include "data/db_values.h"
#include "data/driver_handle.h"
#include "data/money_writes.h"
#include "data/private_files.h"
#include "data/select_columns.h"
#include "data/sqlite_handle.h"

#include <QAtomicInteger>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QThread>
#include <QVarLengthArray>
#include <QTimeZone>

#include <bit>
#include <optional>

namespace vitalora {

namespace {

// How long an SQLite statement waits for another program's write lock; SQLite's busy and locked
// result codes.
constexpr int kSqliteBusyTimeoutMs = 30000;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;

// Whether a statement kept between runs already holds this value at a place: of one type, both
// null or neither, and equal (a double to the bit, so that 0 and -0 stay apart).
bool sameBoundValue(const QVariant& bound, const QVariant& next)
{
    if (!bound.isValid() || bound.metaType() != next.metaType() || bound.isNull() != next.isNull())
        return false;
    if (next.isNull())
        return true;
    switch (next.typeId()) {
    case QMetaType::QString: {
        const QString& a = *static_cast<const QString*>(bound.constData());
        const QString& b = *static_cast<const QString*>(next.constData());
        return a.isNull() == b.isNull() && a == b;
    }
    case QMetaType::QByteArray: {
        const QByteArray& a = *static_cast<const QByteArray*>(bound.constData());
        const QByteArray& b = *static_cast<const QByteArray*>(next.constData());
        return a.isNull() == b.isNull() && a == b;
    }
    case QMetaType::Double:
        return std::bit_cast<quint64>(bound.toDouble()) == std::bit_cast<quint64>(next.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return bound == next;
    default:
        return false;
    }
}

// Binds the values of a run of a kept statement. A value the statement still holds from its last run
// is left in place: the driver's binding looks each place up by a name it formats, and the long
// multi-row inserts repeat most of their values (blank columns, the registration) from run to run.
void bindKeptValues(QSqlQuery& query, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        QVariant value = toDbValue(values[i]);
        if (!sameBoundValue(query.boundValue(int(i)), value))
            query.bindValue(int(i), value);
    }
}

QString newConnectionName()
{
    static QAtomicInteger<int> counter = 0;
    return QStringLiteral("vitalora-%1").arg(++counter);
}

// Tables named after FROM and JOIN (and in a FROM list), for finding the columns' definitions.
QStringList tablesOf(const QString& sql)
{
    static const QRegularExpression fromList(
        QStringLiteral(R"(\b(?:from|join)\s+([A-Za-z_][A-Za-z0-9_]*)((?:\s+(?:as\s+)?[A-Za-z_][A-Za-z0-9_]*)?(?:\s*,\s*[A-Za-z_][A-Za-z0-9_]*(?:\s+(?:as\s+)?[A-Za-z_][A-Za-z0-9_]*)?)*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression listItem(QStringLiteral(R"(,\s*([A-Za-z_][A-Za-z0-9_]*))"));
    QStringList tables;
    auto it = fromList.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        tables.append(m.captured(1));
        auto items = listItem.globalMatch(m.captured(2));
        while (items.hasNext())
            tables.append(items.next().captured(1));
    }
    return tables;
}

// The single table of "SELECT ... FROM t [WHERE ...]" (no join, no list, no grouping), or empty.
QString singleTableOf(const QString& sql)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*select\s+(?!.*\b(?:join|group\s+by|union|distinct)\b).*?\bfrom\s+([A-Za-z_][A-Za-z0-9_]*)\s*(?:$|where\b|order\b))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = pattern.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A text the database stores for a date: "yyyy-MM-dd HH:mm:ss" or the day alone (SQLite's date()).
bool isStoredStamp(const QString& text)
{
    if (text.size() != 10 && text.size() != 19)
        return false;
    // Each value of a date column read as text comes here: the parts are read as they are checked,
    // and only their ranges are asked (no date-time is made).
    int parts[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0, part = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (i == 4 || i == 7 || i == 10 || i == 13 || i == 16) {
            if (c != (i == 10 ? u' ' : i < 10 ? u'-' : u':'))
                return false;
            ++part;
        } else if (c < u'0' || c > u'9') {
            return false;
        } else {
            parts[part] = parts[part] * 10 + (c - u'0');
        }
    }
    return QDate::isValid(parts[0], parts[1], parts[2]) && QTime::isValid(parts[3], parts[4], parts[5]);
}

bool isNumberType(ColType t)
{
    return t == ColType::SmallInt || t == ColType::Integer || t == ColType::BigInt || t == ColType::Double ||
           t == ColType::Decimal;
}

}  // namespace

// What the values of one result column are, seen one at a time: a date when every value is a
// stored stamp, a number when every value came back as one; nothing when the column is empty or
// mixed.
class ValuesSeen {
public:
    void see(const QVariant& v)
    {
        if (seen_ & Other || v.isNull())
            return;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: seen_ |= Whole; break;
        case QMetaType::Double: seen_ |= Real; break;
        case QMetaType::QDate:
        case QMetaType::QDateTime: seen_ |= Stamp; break;
        default: {
            const QString text = v.toString();
            seen_ |= isStoredStamp(text) ? Stamp : text.trimmed().isEmpty() ? 0u : unsigned(Other);
        }
        }
    }
    std::optional<ColType> type() const
    {
        if (seen_ == Stamp)
            return ColType::DateTime;
        if (seen_ == Whole)
            return ColType::BigInt;
        if (seen_ == Real || seen_ == (Whole | Real))
            return ColType::Double;
        return std::nullopt;
    }

private:
    enum Seen : unsigned { Stamp = 1, Whole = 2, Real = 4, Other = 8 };
    unsigned seen_ = 0;
};

namespace {

ColType colTypeOfDriverField(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Char: return ColType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return ColType::BigInt;
    case QMetaType::Double:
    case QMetaType::Float: return ColType::Double;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return ColType::DateTime;
    case QMetaType::QByteArray: return ColType::Blob;
    case QMetaType::Bool: return ColType::Boolean;
    default: return ColType::VarChar;
    }
}

}  // namespace

Connection::Connection() : name_(newConnectionName()) {}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString& connectString, const QString& databaseType, const QString& user,
                      const QString& password)
{
    close();
    kind_ = dbKindOf(databaseType);
    connectString_ = connectString;
    databaseType_ = databaseType;
    user_ = user;
    password_ = password;
    settings_ = sessionDefaults();
    openSession();
    opened_ = true;
    if (app().dbConnection.get() == this)
        settleJournal(true);
}

void Connection::openSession()
{
    const ConnectionString cs = ConnectionString::parse(connectString_);
    QSqlDatabase db;
    switch (kind_) {
    case DbKind::Sqlite: {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        QString path = cs.value({"Database", "Data Source", "DBQ"});
        // A database made here is owner-only from its first byte; SQLite gives its -wal and -shm
        // files the mode of the database. One that exists keeps its mode (accounts may share it).
        if (path != u":memory:" && !path.startsWith(u"file:"))
            createOwnerOnlyFile(path);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyTimeoutMs));
        break;
    }
    case DbKind::Postgres: {
        // Refused before the driver sees it: a key the driver does not know makes it refuse the
        // open in its own words.
        const PostgresOptions options = postgresOptions(cs, settings_);
        if (!options.refusal.isEmpty()) {
            kind_ = DbKind::Other;
            throw DbError(DbErrorKind::Other, options.refusal);
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(options.hosts);
        if (options.port > 0)
            db.setPort(options.port);
        db.setDatabaseName(cs.value({"Database", "dbname"}));
        const QString named = cs.value({"uid", "User", "User Id", "Username"});
        db.setUserName(!user_.isEmpty() ? user_ : named.isEmpty() ? QStringLiteral("vitalora") : named);
        db.setPassword(!user_.isEmpty() ? password_ : cs.value({"pwd", "Password"}));
        db.setConnectOptions(options.text);
        break;
    }
    default:
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
        db.setDatabaseName(connectString_);
        if (!user_.isEmpty()) {
            db.setUserName(user_);
            db.setPassword(password_);
        }
        break;
    }
    if (kind_ == DbKind::Sqlite)
        configureSqlite();
    if (!db.open()) {
        const DbError error = makeDbError(db.lastError(), kind_);
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        if (!opened_)   // a reopen keeps the kind: the next attempt opens the same string
            kind_ = DbKind::Other;
        throw error;
    }
    ++session_;
    systemIdentifier_.clear();
    if (kind_ == DbKind::Sqlite) {
        if (const QString path = db.databaseName(); !path.isEmpty() && path != u":memory:") {
            writeQueue_ = std::make_unique<WriteQueue>(QFileInfo(path).absoluteFilePath());
            noteSqliteFile(path);
        }
        // A program that opens a file while another is switching its journal is refused at once,
        // not made to wait as for a write: it waits here as long as for a write, then tries again.
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            QSqlQuery journal(db);
            if (journal.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
                break;
            const int code = journal.lastError().nativeErrorCode().toInt() & 0xff;
            if ((code != kSqliteBusy && code != kSqliteLocked) || waited.elapsed() > kSqliteBusyTimeoutMs)
                throw makeDbError(journal.lastError(), kind_);
            QThread::msleep(20);
        }
        executeUtility(QStringLiteral("PRAGMA synchronous=NORMAL"));
        addSqliteFunctions(*this);
        raiseMoneyWall(*this);
    } else if (kind_ == DbKind::Postgres) {
        setUpPostgresSession();
    }
}

void Connection::close()
{
    dropMoneyWall(*this);
    keptMoneyWrites_.clear();
    carried_.clear();
    carriedFrom_ = -1;
    writeQueue_.reset();
    statements_.clear();
    selects_.clear();
    baseTablesSeen_.clear();
    workTables_.clear();
    onCommit_.clear();
    onEnd_.clear();
    depth_ = 0;
    opened_ = false;
    lost_ = false;
    outage_ = false;
    bound_ = false;
    lastAttemptMs_ = -1;
    backendPid_ = oldPid_ = 0;
    backendStart_.clear();
    oldStart_.clear();
    server_.clear();
    pending_.clear();
    sqlitePath_.clear();
    if (QSqlDatabase::contains(name_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
}

bool Connection::isOpen() const
{
    // A lost session still counts as open: the next statement that begins work reopens it.
    return lost_ || (QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen());
}

QString Connection::driverDatabaseName() const
{
    return driverDatabase(*this).databaseName();
}

void Connection::refuseWhileReadingRows() const
{
    if (rowsBeingRead_ > 0)
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("The database is still reading the rows of a report: try again when it has done"));
}

Connection::Query Connection::run(const SqlFragment& sql, bool forwardOnly)
{
    sendCarried();
    const bool again = prepareSession(sql.text);
    try {
        return runOnce(sql, forwardOnly);
    } catch (const DbError& e) {
        if (!again || e.kind() != DbErrorKind::ConnectionLost)
            throw;
    }
    reopenLost();
    return runOnce(sql, forwardOnly);
}

Connection::Query Connection::runOnce(const SqlFragment& sql, bool forwardOnly)
{
    if (!isOpen())
        throw DbError(DbErrorKind::Other, QStringLiteral("The database connection is not open"));
    refuseWhileReadingRows();
    refuseMoneyWriteWithoutPermit(*this, sql.text);
    if (watcher_)
        watcher_(sql);
    Query query(driverDatabase(*this));
    query.setForwardOnly(forwardOnly);
    bool ok;
    if (sql.values.isEmpty()) {
        ok = query.exec(sql.text);
    } else {
        ok = query.prepare(sql.text);
        if (ok) {
            for (const QVariant& v : sql.values)
                query.addBindValue(toDbValue(v));
            ok = query.exec();
        }
    }
    if (!ok)
        raise(query.lastError());
    return query;
}

Connection::Query Connection::runKeptSelect(const SqlFragment& sql)
{
    sendCarried();
    const bool again = prepareSession(sql.text);
    try {
        return runKeptSelectOnce(sql);
    } catch (const DbError& e) {
        if (!again || e.kind() != DbErrorKind::ConnectionLost)
            throw;
    }
    reopenLost();
    return runKeptSelectOnce(sql);
}

Connection::Query Connection::runKeptSelectOnce(const SqlFragment& sql)
{
    constexpr qsizetype kKeptSelects = 32;
    if (!isOpen())
        throw DbError(DbErrorKind::Other, QStringLiteral("The database connection is not open"));
    refuseWhileReadingRows();
    if (watcher_)
        watcher_(sql);
    std::shared_ptr<Query> kept;
    for (qsizetype i = 0; i < selects_.size(); ++i) {
        if (selects_[i].first == sql.text) {
            kept = selects_[i].second;
            selects_.removeAt(i);
            break;
        }
    }
    if (!kept) {
        kept = std::make_shared<Query>(driverDatabase(*this));
        kept->setForwardOnly(true);
        if (!prepareKept(*kept, sql.text))
            raise(kept->lastError());
        if (selects_.size() >= kKeptSelects)
            selects_.removeFirst();
    } else {
        refuseKeptMoneyWrite(sql.text);
    }
    selects_.append({sql.text, kept});
    bindKeptValues(*kept, sql.values);
    if (!kept->exec()) {
        const QSqlError error = kept->lastError();
        kept->finish();
        raise(error);
    }
    // A copy shares the kept statement's result, which is the point here: Qt marks copying as
    // deprecated only to steer callers to moves.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return Query(QSqlQuery(*kept));
    QT_WARNING_POP
}

// A select under way: its query, its fields (visible first, hidden key fields after them) and
// what the fields' types are still waiting for.
struct Connection::OpenSelect {
    Query query;
    QSqlRecord record;
    const TableDef* single = nullptr;
    QStringList hiddenKeys;
    QVector<int> order;         // the query's column of each field
    QVector<bool> inRegistry;   // by the query's column
    QVector<bool> typedByValues;   // by field: the values read decide the type
    std::vector<ValuesSeen> seen;  // by field
};

Connection::OpenSelect Connection::openSelect(const SqlFragment& sql, bool updatable, Recordset::Data& data,
                                              const QHash<QString, ColType>& types, bool forwardOnly)
{
    OpenSelect open;
    SqlFragment statement = sql;
    if (updatable) {
        // Only a query over one known table can write back; any other stays read-only.
        const QString table = singleTableOf(sql.text);
        open.single = table.isEmpty() ? nullptr : findTable(table);
    }

    // Key columns the query lacks are fetched as hidden fields (added after the select list).
    // A kept statement's result is released by finish(), not by dropping the copy. A result taken
    // whole is no kept statement's (those take their rows one at a time).
    const auto runSelect = [this, forwardOnly](const SqlFragment& f) {
        return f.values.isEmpty() || !forwardOnly ? run(f, forwardOnly) : runKeptSelect(f);
    };
    open.query = runSelect(statement);
    open.record = open.query.record();
    if (open.single) {
        for (const QString& k : open.single->keyColumns())
            if (open.record.indexOf(k) < 0)
                open.hiddenKeys.append(k);
        if (!open.hiddenKeys.isEmpty()) {
            static const QRegularExpression selectWord(QStringLiteral(R"(^\s*select\s)"),
                                                       QRegularExpression::CaseInsensitiveOption);
            statement.text.replace(selectWord,
                                   QStringLiteral("SELECT %1, ").arg(open.hiddenKeys.join(QStringLiteral(", "))));
            releaseSelect(open.query);   // the first result goes before the second statement runs
            open.query = runSelect(statement);
            open.record = open.query.record();
        }
    }

    // The registry's tables the statement names, found once for all its columns.
    QVarLengthArray<const TableDef*, 8> tables;
    for (const QString& t : tablesOf(sql.text))
        if (const TableDef* td = findTable(t))
            tables.append(td);
    const int columns = open.record.count();
    data.fields.resize(columns);
    open.inRegistry = QVector<bool>(columns, false);
    for (int c = 0; c < columns; ++c) {
        Field& f = data.fields[c];
        f.name = open.record.fieldName(c);
        const ColumnDef* def = nullptr;
        for (const TableDef* td : tables)
            if ((def = td->column(f.name)))
                break;
        if (def) {
            open.inRegistry[c] = true;
            f.name = def->name;
            f.colType = def->type;
            f.definedSize = def->isText() && def->type != ColType::Memo ? def->width : 0;
            f.hidden = def->surrogate && !sql.text.contains(def->name, Qt::CaseInsensitive);
        } else if (const auto given = types.constFind(f.name.toLower()); given != types.cend()) {
            open.inRegistry[c] = true;   // the caller's type stands as the registry's would
            f.colType = *given;
        } else {
            f.colType = colTypeOfDriverField(open.record.field(c).metaType());
        }
        f.type = adoTypeOf(f.colType);
        if (c < open.hiddenKeys.size())
            f.hidden = true;
    }
    // Hidden fields go after the visible ones.
    for (int c = 0; c < columns; ++c)
        if (!data.fields[c].hidden)
            open.order.append(c);
    data.visibleCount = open.order.size();
    for (int c = 0; c < columns; ++c)
        if (data.fields[c].hidden)
            open.order.append(c);
    QVector<Field> ordered;
    ordered.reserve(columns);
    for (int i = 0; i < columns; ++i)
        ordered.append(data.fields[open.order[i]]);
    data.fields = ordered;

    // A column's type is what the engine returned, not what its name suggests. The registry's type
    // stands for a column read as stored (a text column stays text, though it holds digits), but a
    // number computed under a text or date column's name is a number; a column the registry does
    // not know (an alias, a computed value, a union) takes the driver's type, and where the driver
    // only says text (SQLite: dates are stored as text, a computed column has no declared type) the
    // values decide.
    open.typedByValues = QVector<bool>(columns, false);
    open.seen.resize(std::size_t(columns));
    for (int i = 0; i < columns; ++i) {
        const Field& f = data.fields[i];
        const ColType driver = colTypeOfDriverField(open.record.field(open.order[i]).metaType());
        if (f.colType == ColType::Blob || f.colType == ColType::Boolean)
            continue;
        const bool known = open.inRegistry[open.order[i]];
        if (known && (isNumberType(f.colType) || !isNumberType(driver)) &&
            !(f.colType == ColType::DateTime && driver == ColType::VarChar))
            continue;
        if (!known && driver != ColType::VarChar && !isNumberType(driver))
            continue;
        open.typedByValues[i] = true;
    }
    return open;
}

void Connection::releaseSelect(Query& query)
{
    query.finish();
    query = Query();
}

void Connection::finishSelect(const SqlFragment& sql, OpenSelect& open, Recordset::Data& data, bool valuesSeen)
{
    const int columns = open.record.count();
    for (int i = 0; i < columns; ++i) {
        if (!open.typedByValues[i])
            continue;
        Field& f = data.fields[i];
        const ColType driver = colTypeOfDriverField(open.record.field(open.order[i]).metaType());
        const bool known = open.inRegistry[open.order[i]];
        const std::optional<ColType> values = valuesSeen ? open.seen[std::size_t(i)].type() : std::nullopt;
        ColType resolved = f.colType;
        if (known && f.colType == ColType::DateTime)   // a date column's name over a text: text unless stamps
            resolved = !values || *values == ColType::DateTime ? ColType::DateTime : ColType::VarChar;
        else if (known)   // a number under a text or date column's name
            resolved = driver;
        else if (values && (driver == ColType::VarChar || (*values == ColType::Double && isNumberType(driver))))
            resolved = *values;   // SQLite types a computed column by its first row: 100, then 150.5
        if (resolved != f.colType) {
            f.colType = resolved;
            f.type = adoTypeOf(resolved);
            if (resolved != ColType::VarChar)
                f.definedSize = 0;
        }
    }
    // The base tables of the statement's own columns (hidden key columns stand in front of them),
    // asked of the catalogue only once the rows are read: the driver reads one result at a time.
    QStringList resultNames;
    for (int c = int(open.hiddenKeys.size()); c < columns; ++c)
        resultNames.append(open.record.fieldName(c));
    releaseSelect(open.query);
    const QString seenKey = sql.text + QChar(0x1f) + resultNames.join(QChar(0x1f));
    auto seen = baseTablesSeen_.constFind(seenKey);
    if (seen == baseTablesSeen_.cend()) {
        if (baseTablesSeen_.size() >= 4096)
            baseTablesSeen_.clear();
        seen = baseTablesSeen_.insert(seenKey, columnBaseTables(sql.text, resultNames, *this));
    }
    const QStringList baseTables =
        QStringList(open.hiddenKeys.size(), open.single ? open.single->name : QString()) + *seen;
    for (int i = 0; i < columns; ++i)
        data.fields[i].baseTable = baseTables[open.order[i]];
    data.position = 0;
    if (open.single) {
        data.connection = this;
        data.table = open.single->name;
        data.keyColumns = open.single->keyColumns();
        data.updatable = true;
    }
}

Recordset Connection::select(const SqlFragment& sql, bool updatable)
{
    auto data = std::make_shared<Recordset::Data>();
    OpenSelect open = openSelect(sql, updatable, *data);
    const int columns = open.record.count();
    // Values are kept as the driver gives them and converted to the column's type when read.
    while (open.query.next()) {
        for (int i = 0; i < columns; ++i) {
            data->cells.append(open.query.value(open.order[i]));
            if (open.typedByValues[i])
                open.seen[std::size_t(i)].see(data->cells.constLast());
        }
        ++data->rows;
    }
    finishSelect(sql, open, *data, true);
    return Recordset(std::move(data));
}

Recordset Connection::selectPacked(const SqlFragment& sql)
{
    auto data = std::make_shared<Recordset::Data>();
    OpenSelect open = openSelect(sql, false, *data);
    const int columns = open.record.count();
    PackedRows rows(columns);
    while (open.query.next()) {
        rows.beginRow();
        for (int i = 0; i < columns; ++i) {
            const QVariant value = open.query.value(open.order[i]);
            rows.add(value);
            if (open.typedByValues[i])
                open.seen[std::size_t(i)].see(value);
        }
    }
    finishSelect(sql, open, *data, true);
    rows.squeeze();
    data->rows = rows.rowCount();
    data->packed = std::make_shared<const PackedRows>(std::move(rows));
    return Recordset(std::move(data));
}

qsizetype Connection::selectEach(const SqlFragment& sql, const std::function<void(const Recordset&)>& each,
                                 const QHash<QString, ColType>& types, bool heldWhole)
{
    auto data = std::make_shared<Recordset::Data>();
    QHash<QString, ColType> given;
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        given.insert(it.key().toLower(), it.value());
    OpenSelect open = openSelect(sql, false, *data, given, !(heldWhole && dialect().readsFasterWhole()));
    const int columns = open.record.count();
    // No values are seen before a row is handed on: a computed column keeps the driver's type or
    // the caller's, and the fields name no base table.
    const Recordset row(data);
    data->cells.resize(columns);
    data->rows = 1;
    qsizetype rows = 0;
    ++rowsBeingRead_;
    try {
        while (open.query.next()) {
            for (int i = 0; i < columns; ++i)
                data->cells[i] = open.query.value(open.order[i]);
            data->position = 0;
            ++rows;
            each(row);
        }
    } catch (...) {
        --rowsBeingRead_;
        releaseSelect(open.query);
        throw;
    }
    --rowsBeingRead_;
    const QSqlError error = open.query.lastError();
    releaseSelect(open.query);
    if (error.type() != QSqlError::NoError)
        raise(error);
    return rows;
}

int Connection::execute(const SqlFragment& sql)
{
    Query query = run(sql, true);
    return query.numRowsAffected();
}

void Connection::executeUtility(const QString& sql)
{
    utilityValue(sql);
}

QVariant Connection::utilityValue(const QString& sql)
{
    QString carried = std::exchange(carried_, {});
    struct Sent {
        int& from;
        ~Sent() { from = -1; }
    } sent{carriedFrom_};
    const QString head = sql.trimmed().left(8).toUpper();
    if (head.startsWith(u"COMMIT") || head.startsWith(u"ROLLBACK"))
        carried.clear();   // the transaction's end ends the permit too
    const QString text = carried.isEmpty() ? sql : sql.isEmpty() ? carried : carried + QStringLiteral("; ") + sql;
    const bool again = prepareSession(text);
    try {
        return utilityValueOnce(sql, carried);
    } catch (const DbError& e) {
        if (!again || e.kind() != DbErrorKind::ConnectionLost)
            throw;
    }
    reopenLost();
    return utilityValueOnce(sql, carried);
}

QVariant Connection::utilityValueOnce(const QString& sql, const QString& carried)
{
    if (!isOpen())
        throw DbError(DbErrorKind::Other, QStringLiteral("The database connection is not open"));
    refuseWhileReadingRows();
    refuseMoneyWriteWithoutPermit(*this, sql);
    // A table made again under the same name may have other columns than a kept select expects.
    // Opening, committing and marking a transaction change no table: the kept selects stay (on
    // PostgreSQL each one made again costs a prepare and a release on the network). A rollback
    // may undo a table made inside the transaction, so it clears them like any other statement.
    // The carried statements (an opening, the permit's setting) change none either.
    const QString head = sql.trimmed().toUpper();
    const bool keepsSchema = head.isEmpty() || head.startsWith(u"BEGIN") || head.startsWith(u"START TRANSACTION") ||
                             head.startsWith(u"SAVEPOINT") || head.startsWith(u"RELEASE") || head == u"COMMIT" ||
                             head == u"SELECT 1" || head.startsWith(u"SELECT PG_CURRENT_XACT_ID_IF_ASSIGNED()");
    if (!keepsSchema) {
        selects_.clear();
        baseTablesSeen_.clear();
    }
    // SQLite: a savepoint opened and released runs through a kept statement, as a save opens
    // several (each would be parsed again, a good part of a small save's work).
    if (kind_ == DbKind::Sqlite && carried.isEmpty() && (head.startsWith(u"SAVEPOINT ") || head.startsWith(u"RELEASE "))) {
        Query& kept = cachedStatement(sql);
        if (!kept.exec())
            raise(kept.lastError());
        return {};
    }
    Query query(driverDatabase(*this));
    if (carried.isEmpty()) {
        if (!query.exec(sql))
            raise(query.lastError());
        return query.isSelect() && query.next() ? query.value(0) : QVariant();
    }
    // The driver reports a text's first result only: every result is read, the first error raised,
    // and the value is the statement's own (the last).
    if (!query.exec(sql.isEmpty() ? carried : carried + QStringLiteral("; ") + sql))
        raise(query.lastError());
    QVariant value;
    do {
        value = query.isSelect() && query.next() ? query.value(0) : QVariant();
    } while (query.nextResult());
    if (query.lastError().isValid())
        raise(query.lastError());
    return value;
}

void Connection::carry(const QString& statement)
{
    if (carried_.isEmpty())
        carriedFrom_ = depth_;
    carried_ = carried_.isEmpty() ? statement : carried_ + QStringLiteral("; ") + statement;
}

void Connection::sendCarried()
{
    if (!carried_.isEmpty())
        utilityValue(QString());
}

Connection::Query& Connection::cachedStatement(const QString& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        auto query = std::make_shared<Query>(driverDatabase(*this));
        if (!prepareKept(*query, sql))
            raise(query->lastError());
        it = statements_.insert(sql, query);
    } else {
        refuseKeptMoneyWrite(sql);
    }
    return **it;
}

bool Connection::prepareKept(Query& query, const QString& sql)
{
    moneyPrepared_.clear();
    const bool ok = query.prepare(sql);
    if (ok && !moneyPrepared_.isEmpty())
        keptMoneyWrites_.insert(sql, moneyPrepared_);
    moneyPrepared_.clear();
    return ok;
}

void Connection::refuseKeptMoneyWrite(const QString& sql) const
{
    if (keptMoneyWrites_.isEmpty() || moneyPermitOpen(*this))
        return;
    if (const auto table = keptMoneyWrites_.constFind(sql); table != keptMoneyWrites_.cend())
        throw DbError(DbErrorKind::MoneyWriteRefused, moneyWriteRefusal(*table), QStringLiteral("23"));
}

Connection::Query& Connection::runKeptQuery(const SqlFragment& sql)
{
    sendCarried();
    prepareSession(sql.text);
    refuseWhileReadingRows();
    refuseMoneyWriteWithoutPermit(*this, sql.text);
    if (watcher_)
        watcher_(sql);
    Query& query = cachedStatement(sql.text);
    bindKeptValues(query, sql.values);
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        raise(error);
    }
    return query;
}

KeptRows Connection::runKept(const SqlFragment& sql)
{
    return KeptRows(runKeptQuery(sql));
}

bool KeptRows::next()
{
    return query_->next();
}

QVariant KeptRows::value(int index) const
{
    return query_->value(index);
}

void KeptRows::finish()
{
    if (query_)
        std::exchange(query_, nullptr)->finish();
}

QVariant Connection::runCached(const SqlFragment& sql)
{
    Query& query = runKeptQuery(sql);
    QVariant first;
    if (query.isSelect() && query.next())
        first = query.value(0);
    query.finish();
    return first;
}

int Connection::runCachedWrite(const SqlFragment& sql)
{
    Query& query = runKeptQuery(sql);
    const int changed = query.numRowsAffected();
    query.finish();
    return changed;
}

void Connection::clearStatementCache()
{
    statements_.clear();
    keptMoneyWrites_.clear();
    selects_.clear();
    baseTablesSeen_.clear();
}

bool Connection::tableExists(const QString& table)
{
    const QString sql = dialect().tableExistsQuery();
    QVariantList values;
    for (qsizetype i = 0; i < sql.count(u'?'); ++i)
        values.append(table.trimmed());
    Query q = run(SqlFragment(sql, values), true);
    return q.next();
}

QStringList Connection::columnNames(const QString& table)
{
    Query q = run(SqlFragment(dialect().columnNamesQuery(), {table.trimmed()}), true);
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

const TableDef* Connection::findTable(const QString& name) const
{
    if (const TableDef* t = workTables_.table(name))
        return t;
    return schema().table(name);
}

void Connection::registerWorkTable(const TableDef& table)
{
    workTables_.add(table);
    baseTablesSeen_.clear();
}

void Connection::afterCommit(std::function<void()> fn)
{
    if (depth_ == 0)
        fn();
    else
        onCommit_.push_back(std::move(fn));
}

void Connection::afterTransaction(std::function<void()> fn)
{
    if (depth_ == 0)
        fn();
    else
        onEnd_.push_back(std::move(fn));
}

void Connection::endOutermost(bool committed)
{
    leaveWriteQueue();
    documentNumbers_.clear();
    document_ = {};
    auto commits = std::exchange(onCommit_, {});
    auto ends = std::exchange(onEnd_, {});
    for (auto& fn : ends)
        fn();
    if (committed)
        for (auto& fn : commits)
            fn();
}

Connection& dbConnection()
{
    AppState& state = app();
    if (!state.dbConnection)
        state.dbConnection = std::make_shared<Connection>();
    return *state.dbConnection;
}

}  // namespace vitalora
