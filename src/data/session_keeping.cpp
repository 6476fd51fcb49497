// A connection's sessions: the options a PostgreSQL session opens with, its set-up, the reopen of
// a lost session, the end of the one it replaces, and the outcome of a save whose COMMIT answer was
// lost. And, on SQLite, the file the connection opened; on PostgreSQL, a new database and its citext.

#include "data/connection.h"

#include "data/app_state.h"
#include "data/db_error.h"
#include "data/disk_space.h"
#include "data/driver_handle.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/money_writes.h"
#include "data/statement_reading.h"
#include "data/transaction.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSysInfo>
#include <QTimeZone>

#include <chrono>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace vitalora {

namespace {

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The program's own keys of a PostgreSQL string: they go to the driver as its fields.
bool isOwnKey(const QString& key)
{
    static const char* const own[] = {"Host", "Server", "Port", "Database", "dbname", "uid",
                                      "User", "User Id", "Username", "pwd", "Password"};
    for (const char* k : own)
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A value as libpq reads one: in single quotes, a backslash and a quote each behind a backslash.
QString quotedOption(const QString& value)
{
    QString text = value;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QStringList listOf(const QString& text)
{
    QStringList items;
    for (const QString& item : text.split(QLatin1Char(',')))
        items.append(item.trimmed());
    return items;
}

const QString kLockHeld = QStringLiteral("Another workstation holds this number series or row");

bool endsOrMarksTransaction(const QString& head)
{
    for (const char* word : {"COMMIT", "ROLLBACK", "RELEASE", "SAVEPOINT", "END", "ABORT", "PREPARE TRANSACTION"})
        if (head.startsWith(QLatin1String(word)))
            return true;
    return false;
}

// Statements that change nothing when sent twice: opening a transaction, a select, a setting.
bool sendsAgainSafely(const QString& head)
{
    for (const char* word : {"BEGIN", "START TRANSACTION", "SELECT", "SET ", "SHOW "})
        if (head.startsWith(QLatin1String(word)))
            return true;
    return false;
}

// The server's own keepalives (idle, interval, count) and user timeout for a session, from the
// string's libpq keys where it names them, else the program's defaults: the server then ends the
// session of a workstation that died, and lets go of its locks, within seconds rather than hours.
// Whole numbers only, as literals: a bound value would make the first select a prepared one, a
// message more.
QString serverTimers(const ConnectionString& cs, const SessionSettings& settings)
{
    const auto set = [&](const char* setting, const char* key, int byDefault) {
        bool whole = false;
        const int named = cs.value({key}).trimmed().toInt(&whole);
        return QStringLiteral("set_config('%1', '%2', false)")
            .arg(QLatin1String(setting))
            .arg(whole && named >= 0 ? named : byDefault);
    };
    return QStringList{set("tcp_keepalives_idle", "keepalives_idle", settings.keepalivesIdleSeconds),
                       set("tcp_keepalives_interval", "keepalives_interval", settings.keepalivesIntervalSeconds),
                       set("tcp_keepalives_count", "keepalives_count", settings.keepalivesCount),
                       set("tcp_user_timeout", "tcp_user_timeout", settings.tcpUserTimeoutMs)}
        .join(QStringLiteral(", "));
}

QString setUpColumns()
{
    const QString columns = sessionSetUpColumns() ? sessionSetUpColumns()() : QString();
    return columns.isEmpty() ? QString() : QStringLiteral(", ") + columns;
}

void logLine(const QString& description, const QString& context)
{
    setCurrentError(dberr::Other, maskPasswords(description), QStringLiteral("Database"));
    writeLog(nullptr, 0, context, true);
}

}  // namespace

QString serverAwayLine(const Error& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        if (db->kind() == DbErrorKind::ConnectionLost || db->kind() == DbErrorKind::OutcomeUnknown)
            return db->description();
    // A failure the record writer raised again in its own words: the connection knows the cause.
    const Connection& main = dbConnection();
    if (main.kind() == DbKind::Postgres && main.sessionLost())
        return main.serverAwayError().description();
    return {};
}

QString lockWaitLine(const Error& e)
{
    // The record writer raises a failure again with the statement after it: the sentence alone.
    const qsizetype at = e.description().indexOf(kLockHeld);
    if (at < 0)
        return {};
    const QString end = QStringLiteral("Try again in a moment.");
    const qsizetype stop = e.description().indexOf(end, at);
    return stop < 0 ? e.description().mid(at) : e.description().mid(at, stop + end.size() - at);
}

std::function<QString()>& sessionSetUpColumns()
{
    static std::function<QString()> columns;
    return columns;
}

SessionSettings& sessionDefaults()
{
    static SessionSettings defaults;
    return defaults;
}

const QStringList& passedPostgresKeys()
{
    static const QStringList keys = {
        QStringLiteral("target_session_attrs"), QStringLiteral("keepalives"),   QStringLiteral("keepalives_idle"),
        QStringLiteral("keepalives_interval"),  QStringLiteral("keepalives_count"),
        QStringLiteral("tcp_user_timeout"),     QStringLiteral("connect_timeout"), QStringLiteral("sslmode"),
        QStringLiteral("sslrootcert"),          QStringLiteral("application_name"),
    };
    return keys;
}

PostgresOptions postgresOptions(const ConnectionString& cs, const SessionSettings& settings)
{
    PostgresOptions options;
    options.hosts = cs.value({"Host", "Server"});
    QStringList parts;
    QStringList named;
    for (const auto& [key, value] : cs.items()) {
        if (isOwnKey(key))
            continue;
        const QString lower = key.trimmed().toLower();
        if (!passedPostgresKeys().contains(lower)) {
            options.refusal = QStringLiteral("The connection string names \"%1\", which this program does not pass to the "
                                             "database server. It passes %2.")
                                  .arg(key.trimmed().left(40), passedPostgresKeys().join(QStringLiteral(", ")));
            return options;
        }
        // The driver reads ";" as a blank between options.
        if (value.contains(QLatin1Char(';'))) {
            options.refusal = QStringLiteral("The value of \"%1\" in the connection string holds a \";\", which the "
                                             "database driver cannot pass on.")
                                  .arg(lower);
            return options;
        }
        parts.append(lower + QLatin1Char('=') + quotedOption(value.trimmed()));
        named.append(lower);
    }
    const QString port = cs.value({"Port"}).trimmed();
    if (!port.isEmpty()) {
        const QStringList ports = listOf(port);
        const qsizetype hosts = listOf(options.hosts).size();
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        for (const QString& p : ports)
            if (!digits.match(p).hasMatch() || p.toInt() < 1 || p.toInt() > 65535) {
                options.refusal = QStringLiteral("The port \"%1\" of the connection string is not a number from 1 to "
                                                 "65535.")
                                      .arg(p.left(20));
                return options;
            }
        if (ports.size() == 1)
            options.port = ports.first().toInt();
        else if (ports.size() == hosts)
            parts.append(QStringLiteral("port=") + quotedOption(ports.join(QLatin1Char(','))));
        else {
            options.refusal = QStringLiteral("The connection string names %1 ports for %2 hosts: give one port, or "
                                             "one for each host.")
                                  .arg(ports.size())
                                  .arg(hosts);
            return options;
        }
    }
    const auto byDefault = [&](const char* key, const QString& value) {
        if (!named.contains(QLatin1String(key)))
            parts.append(QLatin1String(key) + QLatin1Char('=') + quotedOption(value));
    };
    byDefault("connect_timeout", QString::number(settings.connectTimeoutSeconds));
    byDefault("keepalives", QStringLiteral("1"));
    byDefault("keepalives_idle", QString::number(settings.keepalivesIdleSeconds));
    byDefault("keepalives_interval", QString::number(settings.keepalivesIntervalSeconds));
    byDefault("keepalives_count", QString::number(settings.keepalivesCount));
    byDefault("tcp_user_timeout", QString::number(settings.tcpUserTimeoutMs));
    QString workstation = QSysInfo::machineHostName();
    workstation.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.\\-]")));
    byDefault("application_name", (QStringLiteral("Vitalora ") + workstation).left(63));
    options.text = parts.join(QLatin1Char(';'));
    return options;
}

QString Connection::serverName() const
{
    if (!server_.isEmpty())
        return server_;
    const ConnectionString cs = ConnectionString::parse(connectString_);
    const QStringList hosts = listOf(cs.value({"Host", "Server"}));
    const QStringList ports = listOf(cs.value({"Port"}));
    QStringList servers;
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        const QString port = ports.size() == hosts.size() ? ports[i] : ports.value(0);
        servers.append(port.isEmpty() ? hosts[i] : hosts[i] + QLatin1Char(':') + port);
    }
    return servers.join(QStringLiteral(", "));
}

DbError Connection::serverAwayError() const
{
    return DbError(DbErrorKind::ConnectionLost,
                   QStringLiteral("The database server %1 does not answer; nothing was saved. Press Ok again when it "
                                  "is back.")
                       .arg(serverName()),
                   QStringLiteral("08006"));
}

bool Connection::prepareSession(const QString& sql)
{
    if (kind_ != DbKind::Postgres)
        return false;
    // The statement's first words tell what it is (the longest word tested has 19 letters): only
    // they are upper-cased, not the whole text of a long insert or report select.
    const QString head = QStringView(sql).trimmed().left(24).toString().toUpper();
    const int depth = carriedFrom_ >= 0 ? carriedFrom_ : depth_;
    const bool beginsWork = depth == 0 && !bound_ && !endsOrMarksTransaction(head);
    // The driver closes a connection it found broken on its own (freeing a statement, say).
    if (!lost_ && opened_ && !(QSqlDatabase::contains(name_) && driverDatabase(*this).isOpen())) {
        lost_ = true;
        oldPid_ = backendPid_;
        oldStart_ = backendStart_;
    }
    if (lost_) {
        if (!beginsWork)
            throw serverAwayError();
        reopenLost();
        return false;   // a new session that fails at once is not tried again
    }
    return beginsWork && sendsAgainSafely(head);
}

void Connection::raise(const DriverError& error)
{
    DbError e = makeDbError(error, kind_);
    if (e.kind() == DbErrorKind::MoneyWriteRefused && kind_ == DbKind::Sqlite)
        throw DbError(DbErrorKind::MoneyWriteRefused, moneyWriteRefusal(std::exchange(moneyRefused_, {})),
                      e.nativeCode());
    if (kind_ == DbKind::Postgres) {
        if (e.kind() == DbErrorKind::ConnectionLost) {
            if (!lost_) {
                lost_ = true;
                oldPid_ = backendPid_;
                oldStart_ = backendStart_;
            }
            throw serverAwayError();
        }
        if (e.nativeCode() == u"55P03")
            throw DbError(DbErrorKind::Lock,
                          QStringLiteral("%1 and has not let go of it for %2 seconds; nothing was saved. Try again in a "
                                         "moment.")
                              .arg(kLockHeld)
                              .arg(settings_.lockTimeoutMs / 1000),
                          e.nativeCode());
    }
    if (e.kind() == DbErrorKind::DiskFull && kind_ == DbKind::Sqlite && !sqlitePath_.isEmpty()) {
        // The engine's code 13 is a full disk only when one of the folders it writes in is short
        // of space now; the engine's own code and words go to the error log either way.
        const QList<FolderSpace> folders = sqliteFolders(sqlitePath_, backupFolder_);
        const QString code = error.nativeErrorCode();
        const QString words = typedStatementWords(error.databaseText().trimmed());
        const CurrentError kept = takeCurrentError();
        setCurrentError(dberr::Other, QStringLiteral("SQLite code %1: %2").arg(code, words), QStringLiteral("SQLite"));
        QStringList space;
        for (const FolderSpace& f : folders)
            space.append(f.folder + QStringLiteral(" ") + QString::number(f.freeBytes) + QStringLiteral(" bytes free"));
        writeLog(nullptr, 0, QStringLiteral("SQLITE_FULL; ") + space.join(QStringLiteral(", ")), true);
        app().currentError = kept;
        throw DbError(DbErrorKind::DiskFull, sqliteFullText(code, words, folders), e.nativeCode());
    }
    throw e;
}

void Connection::setUpPostgresSession()
{
    // The workstation's zone comes from the system, never from a user; it stands as a literal
    // because SET takes no parameters.
    QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    zone.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_/+\\-]")));
    if (!zone.isEmpty())
        utilityValueOnce(QStringLiteral("SET TIME ZONE '%1'").arg(zone));
    utilityValueOnce(QStringLiteral("SET client_encoding TO 'UTF8'"));
    // A select kept prepared between runs is planned for each run's own values. From a kept
    // statement's sixth run the server would settle on one plan for any values, made for a
    // guess of a few rows: a report's month of lines then sorted on keys it compares slowly.
    utilityValueOnce(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    // A lock held by a workstation whose link died is waited for this long, not for hours.
    utilityValueOnce(QStringLiteral("SET lock_timeout = %1").arg(settings_.lockTimeoutMs));
    // The session's own pid and start: a later session ends this one by both, because every
    // workstation logs in as the same user and a pid alone may be another's by then. The same
    // select sets the server's own keepalives and user timeout (serverTimers), and turns the
    // server's compiler off: every run is planned afresh (above), so a statement estimated dear
    // would be compiled again at each run, which costs a desk more than the compiled code gains.
    {
        QSqlQuery self = runOnce(
            SqlFragment(QStringLiteral(
                            "SELECT pg_backend_pid(), (extract(epoch FROM backend_start) * 1000000)::bigint, "
                            "coalesce(host(inet_server_addr()), ''), coalesce(inet_server_port(), 0), %1, "
                            "set_config('jit', 'off', false)%2 FROM pg_stat_activity WHERE pid = pg_backend_pid()")
                            .arg(serverTimers(ConnectionString::parse(connectString_), settings_), setUpColumns())),
            true);
        if (self.next()) {
            backendPid_ = self.value(0).toLongLong();
            backendStart_ = self.value(1).toString();
            const QStringList hosts = listOf(ConnectionString::parse(connectString_).value({"Host", "Server"}));
            // One host: the name the string gives it, as the clerk knows it; a list: the one answering.
            server_ = hosts.size() > 1 && !self.value(2).toString().isEmpty()
                          ? self.value(2).toString() + QLatin1Char(':') + self.value(3).toString()
                          : QString();
        }
    }
}

void Connection::reopenLost()
{
    if (!lost_)
        return;
    if (lastAttemptMs_ >= 0 && steadyMs() - lastAttemptMs_ < settings_.reopenIntervalMs)
        throw serverAwayError();
    const auto dropSession = [this] {
        statements_.clear();
        selects_.clear();
        baseTablesSeen_.clear();
        workTables_.clear();   // a session's temporary tables went with it
        if (QSqlDatabase::contains(name_)) {
            {
                QSqlDatabase db = QSqlDatabase::database(name_, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name_);
        }
        static QAtomicInteger<int> sessions = 0;
        name_ = name_.section(QLatin1Char('#'), 0, 0) + QLatin1Char('#') + QString::number(++sessions);
    };
    dropSession();
    try {
        openSession();
    } catch (const Error& e) {
        dropSession();
        lastAttemptMs_ = steadyMs();
        if (!outage_) {
            outage_ = true;
            outageSinceMs_ = lastAttemptMs_;
            const QString away = QStringLiteral("The database server %1 does not answer (since %2): nothing can be "
                                                "saved until it is back.")
                                     .arg(serverName(), QTime::currentTime().toString(QStringLiteral("HH:mm")));
            if (app().dbConnection.get() == this)
                logLine(e.description(), QStringLiteral("The database server %1 does not answer: an outage begins")
                                             .arg(serverName()));
            if (outageWatcher_)
                outageWatcher_(away);
        }
        throw serverAwayError();
    }
    lost_ = false;
    lastAttemptMs_ = -1;
    if (outage_) {
        outage_ = false;
        if (app().dbConnection.get() == this)
            logLine(QStringLiteral("The database server %1 answers again").arg(serverName()),
                    QStringLiteral("The outage ends after %1 seconds").arg((steadyMs() - outageSinceMs_) / 1000));
        if (outageWatcher_)
            outageWatcher_(QString());
    }
    endOldSession();
    if (app().dbConnection.get() == this)
        settleJournal(false);
}

void Connection::endOldSession()
{
    if (oldPid_ == 0)
        return;
    const qint64 pid = std::exchange(oldPid_, 0);
    const QString start = std::exchange(oldStart_, QString());
    // No row: nothing to end (another server answers now, or the session is gone already).
    try {
        QSqlQuery ended = runOnce(
            SqlFragment(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE pid = ? AND "
                                       "(extract(epoch FROM backend_start) * 1000000)::bigint = ?"),
                        {pid, start.toLongLong()}),
            true);
        if (ended.next() && !ended.value(0).toBool())
            logLine(QStringLiteral("The lost session %1 did not end within 5 seconds").arg(pid),
                    QStringLiteral("Ending the lost session"));
    } catch (const Error& e) {
        logLine(e.description(), QStringLiteral("Ending the lost session %1").arg(pid));
    }
}

SaveOutcome Connection::askOutcome(const PendingOutcome& pending)
{
    // The document's row decides: a failover may give a transaction id out again, so a row with
    // the document's number (and its registration and amount) is the save whatever the status of
    // the id says, and no such row is no save unless the id is still in progress.
    const SavedDocument& d = pending.document;
    if (d.isNamed()) {
        SqlFragment row(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(d.table, d.column), {d.number});
        if (!d.registrationColumn.isEmpty())
            row += SqlFragment(QStringLiteral(" AND %1 = ?").arg(d.registrationColumn), {d.registration});
        if (d.amount && !d.amountColumn.isEmpty())
            row += SqlFragment(QStringLiteral(" AND abs(%1 - ?) < 0.005").arg(d.amountColumn), {*d.amount});
        try {
            QSqlQuery found = runOnce(row, true);
            if (found.next())
                return SaveOutcome::Saved;
        } catch (const Error& e) {
            logLine(e.description(), QStringLiteral("Asking after %1").arg(d.text()));
            return SaveOutcome::Unknown;
        }
    }
    QString status;
    try {
        QSqlQuery asked =
            runOnce(SqlFragment(QStringLiteral("SELECT pg_xact_status(CAST(? AS xid8))"), {pending.xid}), true);
        if (asked.next())
            status = asked.value(0).toString();
    } catch (const DbError& e) {
        if (e.kind() == DbErrorKind::ConnectionLost)
            return SaveOutcome::Unknown;
        // An id this server never gave out: the save was taken on another server and is not here.
        if (e.description().contains(QStringLiteral("in the future")))
            return SaveOutcome::NotSaved;
        logLine(e.description(), QStringLiteral("Asking the outcome of transaction %1").arg(pending.xid));
        return d.isNamed() ? SaveOutcome::NotSaved : SaveOutcome::Unknown;
    }
    if (status == u"in progress")
        return SaveOutcome::Unknown;
    if (d.isNamed())
        return SaveOutcome::NotSaved;
    if (status == u"committed")
        return SaveOutcome::Saved;
    if (status == u"aborted")
        return SaveOutcome::NotSaved;
    return SaveOutcome::Unknown;   // too old for the server to say
}

SaveOutcome Connection::inquire(const PendingOutcome& pending)
{
    try {
        reopenLost();
    } catch (const Error&) {
        return SaveOutcome::Unknown;
    }
    return askOutcome(pending);
}

const PendingOutcome* Connection::pendingOutcome(const QString& table, const QString& value) const
{
    for (const PendingOutcome& p : pending_)
        if (p.document.table.compare(table, Qt::CaseInsensitive) == 0 &&
            p.document.number.compare(value.trimmed(), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

SaveOutcome Connection::settlePending(const QString& table, const QString& value, bool* toldElsewhere)
{
    if (toldElsewhere)
        *toldElsewhere = false;
    const PendingOutcome* found = pendingOutcome(table, value);
    if (!found)
        return SaveOutcome::NotSaved;
    const PendingOutcome pending = *found;
    reopenLost();   // raises the server's absence while it does not answer
    const SaveOutcome outcome = askOutcome(pending);
    if (outcome != SaveOutcome::Unknown) {
        pending_.removeIf([&](const PendingOutcome& p) { return p.xid == pending.xid; });
        if (!pending.journalId.isEmpty()) {
            // Dropped here whoever holds it now: another program that took it over and has not
            // told it yet finds it gone and says nothing.
            bool stood = false;
            changeJournal([&](QList<JournalEntry>& entries) {
                stood = entries.removeIf([&](const JournalEntry& e) { return e.id == pending.journalId; }) > 0;
            });
            if (toldElsewhere)
                *toldElsewhere = !stood;
        }
    }
    return outcome;
}

void Connection::keepPending(const QString& table, const QString& value)
{
    const PendingOutcome* found = pendingOutcome(table, value);
    if (!found)
        return;
    const QString id = found->journalId;
    const QString xid = found->xid;
    pending_.removeIf([&](const PendingOutcome& p) { return p.xid == xid; });
    changeJournal([&](QList<JournalEntry>& entries) {
        for (JournalEntry& entry : entries)
            if (entry.id == id && !journal_outcome::isSettled(entry.outcome))   // settled by another meanwhile
                entry.outcome = journal_outcome::Kept;
    });
}

void Connection::noteDocumentNumber(const QString& series, const QString& number)
{
    if (depth_ > 0 && !number.trimmed().isEmpty())
        documentNumbers_.append(series.trimmed().toUpper() + QLatin1Char(' ') + number.trimmed());
}

QString Connection::databaseName() const
{
    return kind_ == DbKind::Postgres ? ConnectionString::parse(connectString_).value({"Database", "dbname"}).trimmed()
                                     : QString();
}

QString Connection::journalDatabase()
{
    if (kind_ == DbKind::Sqlite)
        return QFileInfo(sqlitePath_).canonicalFilePath();
    if (kind_ != DbKind::Postgres)
        return {};
    if (systemIdentifier_.isEmpty())
        systemIdentifier_ = utilityValue(QStringLiteral("SELECT system_identifier FROM pg_control_system()")).toString();
    return systemIdentifier_;
}

void Connection::noteSqliteFile(const QString& path)
{
    sqlitePath_ = QFileInfo(path).absoluteFilePath();
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(sqlitePath_).constData(), &st) == 0) {
        sqliteDevice_ = quint64(st.st_dev);
        sqliteInode_ = quint64(st.st_ino);
    }
#endif
}

void Connection::refuseMovedFile() const
{
    if (kind_ != DbKind::Sqlite || sqlitePath_.isEmpty())
        return;
    bool same = QFileInfo::exists(sqlitePath_);
#ifdef Q_OS_UNIX
    struct stat st {};
    same = ::stat(QFile::encodeName(sqlitePath_).constData(), &st) == 0 && quint64(st.st_dev) == sqliteDevice_ &&
           quint64(st.st_ino) == sqliteInode_;
#endif
    if (!same)
        throw DbError(DbErrorKind::ConnectionLost,
                    QStringLiteral("The database file %1 is no longer the file this program opened: it was moved, "
                                   "renamed or deleted while the program ran. Nothing was saved; what was typed "
                                   "stays in the form. Put the file back, or close the program and start it again.")
                        .arg(QDir::toNativeSeparators(sqlitePath_)),
                    QStringLiteral("SQLITE_MOVED"));
}

void createCaseBlindText(Connection& connection)
{
    static const QString probe = QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'");
    if (connection.kind() != DbKind::Postgres || connection.utilityValue(probe).isValid())
        return;
    // Held to the end of the transaction (the upgrade's, when it runs inside one), so that a failure
    // leaves no lock behind.
    Transaction made(connection);
    connection.executeUtility(QStringLiteral("SELECT pg_advisory_xact_lock(74657301)"));
    connection.executeUtility(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    made.commit();
}

void createPostgresDatabase(const QString& serverConnectString, const QString& name, const QString& templateName)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!identifier.match(name).hasMatch() || (!templateName.isEmpty() && !identifier.match(templateName).hasMatch()))
        throw Error(err::InvalidProcedureCall, QStringLiteral("Not a database name: %1").arg(name));
    ConnectionString cs = ConnectionString::parse(serverConnectString);
    cs.set(QStringLiteral("Database"), QStringLiteral("postgres"));
    {
        // On the maintenance database nothing runs but the creation.
        Connection server;
        server.open(cs.toString(), QStringLiteral("POSTGRES"));
        try {
            server.executeUtility(templateName.isEmpty()
                                      ? QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                                       "LC_COLLATE 'C' LC_CTYPE 'C'")
                                            .arg(name)
                                      // A copy of the template's files: for a small template much cheaper
                                      // than writing every page to the log (the default since PostgreSQL 15).
                                      : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                                            .arg(name, templateName));
        } catch (const DbError& e) {
            if (e.nativeCode() != u"42501" || !templateName.isEmpty())
                throw;
            // A login that may not create databases: the statement that makes this one, for its
            // owner, as the program would.
            QString login = cs.value({"User", "uid", "User Id", "Username"}).trimmed();
            if (!QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_]*$")).match(login).hasMatch())
                login = QLatin1Char('"') + login.replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
            throw DbError(DbErrorKind::Other,
                          QStringLiteral("Ask the server's administrator to run: CREATE DATABASE %1 OWNER %2 TEMPLATE "
                                         "template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C';")
                              .arg(name, login),
                          e.nativeCode());
        }
    }
    if (!templateName.isEmpty())
        return;   // the copy holds what its template holds, citext among it
    cs.set(QStringLiteral("Database"), name);
    Connection created;
    created.open(cs.toString(), QStringLiteral("POSTGRES"));
    createCaseBlindText(created);
}

}  // namespace vitalora
