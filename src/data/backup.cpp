#include "data/backup.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/money_writes.h"
#include "data/private_files.h"
#include "data/queries.h"
#include "data/table_creation.h"
#include "data/ui_ports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QVersionNumber>

#include <memory>

namespace vitalora {

namespace {

// A pg_dump of a large database on a slow server may take long; past this it is given up.
constexpr int kDumpTimeoutMs = 10000 * 1000;

const QString kWaitCaption = QStringLiteral("Please wait while BAckup in progress..");
const QString kServerOnlyFooter = QStringLiteral(
    "This Backup is at server location only. It is very important to copy this backup on separate machine and "
    "restore them on testing SQL server on regular basis.");

[[noreturn]] void fail(const QString& description)
{
    throw Error(err::StatementFailed, description, QStringLiteral("backupDatabase"));
}

// The connection string of the main database, as the start-up set it.
QString mainConnectString()
{
    return app().connectString.isEmpty() ? dbConnection().connectString() : app().connectString;
}

// The database the connection string names (for Access the file path, ".mdb" left off).
QString defaultDatabase(const ConnectionString& cs, DbKind kind)
{
    switch (kind) {
    case DbKind::Sqlite: return cs.value({"Database", "Data Source", "DBQ"}).trimmed();
    case DbKind::Postgres: return cs.value({"Database", "dbname"}).trimmed();
    case DbKind::Access: {
        QString path = cs.value({"DBQ", "Data Source", "Database"}).trimmed();
        if (path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            path.chop(4);
        return path;
    }
    default: return cs.value({"Database", "Initial Catalog", "DBQ"}).trimmed();
    }
}

void removeIfPresent(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("The file %1 cannot be replaced").arg(path));
}

// Gives the finished copy its name in one step; a file already there under that name is never
// replaced (the rename refuses it, even when another program made it a moment ago).
void moveInPlace(const QString& from, const QString& to)
{
    QFile finished(from);
    if (!finished.rename(to)) {
        const QString why = QFileInfo::exists(to) ? QStringLiteral("a file of that name is already there")
                                                  : finished.errorString();
        QFile::remove(from);
        fail(QStringLiteral("The backup could not be written to %1: %2").arg(to, why));
    }
}

// The file a copy is written into, made empty and owner-only before the writer fills it: the
// copy holds patients' data.
void makeEmptyPart(const QString& partial)
{
    removeIfPresent(partial);
    QFile part(partial);
    if (!openOwnerOnly(part, QIODevice::WriteOnly))
        fail(QStringLiteral("The backup could not be written to %1: %2").arg(partial, part.errorString()));
}

}  // namespace

// SQLite copies the database into the backup's file table by table, the money tables among them:
// the engine's wall lets that copy through (it writes no money of the database).
class BackupCopyWrites {
public:
    explicit BackupCopyWrites(Connection& connection) : permit_(connection) {}

private:
    MoneyWritePermit permit_;
};

namespace {

void backupSqlite(const QString& target)
{
    const QString partial = target + QStringLiteral(".part");
    makeEmptyPart(partial);
    // A connection of its own, so the copy never runs inside a transaction of the main one and
    // holds exactly what was committed.
    Connection own;
    own.open(mainConnectString(), QStringLiteral("SQLITE"));
    own.setBackupFolder(QFileInfo(target).absolutePath());
    const SqlFragment vacuum(QStringLiteral("VACUUM INTO ?"), {QDir::toNativeSeparators(partial)});
    try {
        const BackupCopyWrites copying(own);
        own.execute(vacuum);
    } catch (const Error& e) {
        QFile::remove(partial);
        fail(e.description());
    }
    logQuery(vacuum, QStringLiteral(" Backup"));
    own.close();
    moveInPlace(partial, target);
}

void backupPostgres(const QString& target)
{
    const QString program = postgresProgram(QStringLiteral("pg_dump"));
    if (program.isEmpty())
        fail(QStringLiteral("pg_dump was not found; install the PostgreSQL client programs"));
    const ConnectionString cs = ConnectionString::parse(mainConnectString());
    const QString partial = target + QStringLiteral(".part");
    makeEmptyPart(partial);

    // Everything about the login goes through the environment of this one process: nothing from
    // the connection string stands on the command line, where other users could read it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const auto setOrClear = [&env](const QString& name, const QString& value) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    };
    setOrClear(QStringLiteral("PGHOST"), cs.value({"Host", "Server"}).trimmed());
    setOrClear(QStringLiteral("PGPORT"), cs.value({"Port"}).trimmed());
    setOrClear(QStringLiteral("PGDATABASE"), defaultDatabase(cs, DbKind::Postgres));
    const QString user = cs.value({"uid", "User", "User Id", "Username"}).trimmed();
    env.insert(QStringLiteral("PGUSER"), user.isEmpty() ? QStringLiteral("vitalora") : user);
    setOrClear(QStringLiteral("PGPASSWORD"), cs.value({"pwd", "Password"}));
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));

    QProcess dump;
    dump.setProgram(program);
    dump.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                       QStringLiteral("--file=") + partial});
    dump.setProcessEnvironment(env);
    dump.setStandardInputFile(QProcess::nullDevice());
    dump.start();
    if (!dump.waitForStarted()) {
        fail(QStringLiteral("pg_dump could not be started: ") + dump.errorString());
    }
    if (!dump.waitForFinished(kDumpTimeoutMs)) {
        dump.kill();
        dump.waitForFinished();
        QFile::remove(partial);
        fail(QStringLiteral("pg_dump did not finish in time"));
    }
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        QFile::remove(partial);
        const QString said = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
        fail(QStringLiteral("pg_dump failed: ") + maskPasswords(said.isEmpty() ? dump.errorString() : said));
    }
    logQuery(QStringLiteral("pg_dump --format=custom --file=") + partial, QStringLiteral(" Backup"));
    moveInPlace(partial, target);
}

void backupAccess(const QString& target)
{
    const QString source = defaultDatabase(ConnectionString::parse(mainConnectString()), DbKind::Access) +
                           QStringLiteral(".mdb");
    const QString partial = target + QStringLiteral(".part");
    removeIfPresent(partial);
    QFile file(source);
    if (!file.copy(partial)) {
        QFile::remove(partial);
        fail(QStringLiteral("The database file %1 could not be copied: %2").arg(source, file.errorString()));
    }
    makeOwnerOnly(partial);
    moveInPlace(partial, target);
}

void backupSqlServer(const QString& target)
{
    const QString database = defaultDatabase(ConnectionString::parse(mainConnectString()), DbKind::SqlServer);
    const QString statement = sqlServerBackupStatement(database, target);
    rememberQuery(statement);
    dbConnection().execute(SqlFragment(statement));
    logQuery(statement, QStringLiteral(" Backup"));
}

}  // namespace

QString lastPathPart(const QString& path)
{
    const QString trimmed = path.trimmed();
    const qsizetype cut = std::max(trimmed.lastIndexOf(u'\\'), trimmed.lastIndexOf(u'/'));
    return cut < 0 ? trimmed : trimmed.mid(cut + 1);
}

QString backupFileName(const QString& folder, const QString& connectString, const QString& databaseType,
                       const QDateTime& at)
{
    const DbKind kind = dbKindOf(databaseType);
    QString name = lastPathPart(defaultDatabase(ConnectionString::parse(connectString), kind));
    QString extension;
    switch (kind) {
    case DbKind::Sqlite: {
        // The copy keeps the database file's own extension after the date.
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot > 0) {
            extension = name.mid(dot);
            name.truncate(dot);
        }
        break;
    }
    case DbKind::Postgres: extension = QStringLiteral(".dump"); break;
    case DbKind::Access: extension = QStringLiteral(".mdb"); break;
    case DbKind::SqlServer: extension = QStringLiteral(".bak"); break;
    default: break;
    }
    // A folder written with backslashes (a Windows path, as a database server's may be) keeps them.
    QString prefix = folder;
    if (!prefix.endsWith(u'/') && !prefix.endsWith(u'\\'))
        prefix += prefix.contains(u'\\') && !prefix.contains(u'/') ? u'\\' : u'/';
    return prefix + name + QLocale::c().toString(at, QStringLiteral("_dd-MMM-yyyy(HH_mm_ss)")) + extension;
}

QString unusedFileName(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    // The extension is what follows the last dot of the file's own name.
    const qsizetype nameStart = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype cut = dot > nameStart ? dot : path.size();
    for (int n = 2;; ++n) {
        const QString candidate = path.left(cut) + QStringLiteral("_%1").arg(n) + path.mid(cut);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString sqlServerBackupStatement(const QString& database, const QString& backupFile)
{
    QString name = database;
    name.replace(QStringLiteral("]"), QStringLiteral("]]"));
    return QStringLiteral("BACKUP DATABASE [") + name + QStringLiteral("] TO DISK = N'") + escapeQuotes(backupFile) +
           QStringLiteral("' WITH NOINIT");
}

QString postgresProgram(const QString& name)
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& entry : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString candidate = versions.filePath(entry + QStringLiteral("/bin/") + name);
        const QVersionNumber version = QVersionNumber::fromString(entry);
        if (QFileInfo(candidate).isExecutable() && (best.isEmpty() || version > bestVersion)) {
            best = candidate;
            bestVersion = version;
        }
    }
    return best.isEmpty() ? QStandardPaths::findExecutable(name) : best;
}

namespace {

struct BackupListener {
    QPointer<const QObject> owner;
    std::function<void()> work;
};

QList<BackupListener>& backupListeners()
{
    static QList<BackupListener> listeners;
    return listeners;
}

}  // namespace

void whenBackupRecorded(const QObject* owner, std::function<void()> work)
{
    backupListeners().append({owner, std::move(work)});
}

void recordBackup(const QString& backupFile)
{
    ensureTable(QStringLiteral("Data_Backup_Info"));
    // To the second (the record writer keeps dates to the minute): the newest of two backups of one
    // minute is the one the welcome screen shows, and it shows when to the second.
    dbConnection().execute(SqlFragment(QStringLiteral("insert into Data_Backup_Info (backup_date, Backup_User, "
                                                      "Backup_Path) values (?, ?, ?)"),
                                       {serverDate(), app().currentUser.left(50), backupFile.left(255)}));
    QList<BackupListener>& listeners = backupListeners();
    listeners.removeIf([](const BackupListener& l) { return l.owner.isNull(); });
    for (const BackupListener& l : QList<BackupListener>(listeners))
        if (l.owner)
            l.work();
}

bool backupDatabase(QString* taken)
{
    std::unique_ptr<WaitWindow> wait;
    try {
        const DbKind kind = dbKindOf(app().databaseType);
        if (kind != DbKind::Sqlite && kind != DbKind::Postgres && kind != DbKind::Access && kind != DbKind::SqlServer)
            fail(QStringLiteral("A backup of a %1 database cannot be taken by this program")
                     .arg(app().databaseType.trimmed()));

        QString folder = getTuning(QStringLiteral("sybakdir")).trimmed();
        if (folder.isEmpty())
            folder = programFolder();
        // Only SQL Server writes the file on the server's own disk; the other kinds write it here,
        // under a name no file holds yet.
        const bool onServer = kind == DbKind::SqlServer;
        QString file = backupFileName(folder, mainConnectString(), app().databaseType, serverDate());
        if (!onServer)
            file = unusedFileName(file);
        wait = dialogs().showWait(onServer ? kWaitCaption + u'\n' + QStringLiteral("Backup path at Server is ") + file
                                           : kWaitCaption,
                                  onServer ? kServerOnlyFooter : QString());
        msgBox(QStringLiteral("Backup File name is ") + file +
                   QStringLiteral(" If you want to change the directory goto system tunning and set the backup "
                                  "directory, ") +
                   (onServer ? QStringLiteral("Please note the backup is going to the server directory only, ")
                             : QString()) +
                   QStringLiteral("It is highly recommendable to take the backup in some other locations. "),
               MsgButtons::Ok, MsgIcon::Information);

        switch (kind) {
        case DbKind::Sqlite: backupSqlite(file); break;
        case DbKind::Postgres: backupPostgres(file); break;
        case DbKind::Access: backupAccess(file); break;
        default: backupSqlServer(file); break;
        }
        recordBackup(file);
        wait.reset();
        if (taken)
            *taken = file;
        return true;
    } catch (const Error& e) {
        wait.reset();
        msgBox(QStringLiteral("CAN'T TAKE BACK UP THERE IS AN ERROR, ") + e.description(), MsgButtons::Ok,
               MsgIcon::Critical);
        return false;
    }
}

}  // namespace vitalora
