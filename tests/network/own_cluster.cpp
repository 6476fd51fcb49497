/*
 * Runs a private PostgreSQL server in a temporary folder, either as a new cluster or as a standby
 * copied from another one. The constructor only finds the server programs and makes the folder;
 * initAndStart or standbyOf then chooses a port, fills the data folder and starts the server.
 * Every server program goes through runAsServer, and those steps report failure as false with the
 * reason in failure_. The destructor stops a server that is still marked as started.
 */
#include "own_cluster.h"

#include "support/test_database.h"

#include "data/connection.h"
#include "data/connection_string.h"
#include "data/error.h"
#include "data/schema_upgrade.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include <unistd.h>

namespace vitalora::test {

namespace {

// The superuser that initdb creates. The admin connection and the standby's base backup log in
// under the same name.
const QString kAdmin = QStringLiteral("vitalora_admin");

// Gives the program folder of the highest installed version that has initdb, or an empty string.
// The numeric order matters: as plain text 9.6 would sort after 16, while here 9.6, 10, 16 is
// walked from 16 down.
QString serverPrograms()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        // A version folder holding only client programs has no initdb and is passed over.
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

}  // namespace

// Port 0 lets the system choose a free port. The probe closes as the function returns, which
// leaves the port for the server to bind.
int freeLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

OwnCluster::OwnCluster() : bin_(serverPrograms())
{
    if (bin_.isEmpty()) {
        failure_ = QStringLiteral("the PostgreSQL server programs are not installed");
        return;
    }
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vitalora-own-pg.XXXXXX"));
    if (!folder_->isValid()) {
        failure_ = QStringLiteral("no temporary folder");
        return;
    }
    // PostgreSQL refuses to run as root, so under root the programs run as postgres, which must
    // own the folder to write in it.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:"), folder_->path()});
    made_ = true;
}

OwnCluster::~OwnCluster()
{
    // An immediate stop skips the shutdown checkpoint, which is no loss for data about to be
    // deleted. The folder is a member and is removed only after this body, so the server is down
    // by then.
    if (started_)
        pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")});
}

QString OwnCluster::dataFolder() const
{
    // A subfolder, because initdb wants an empty directory and the log and socket lie beside it.
    return folder_ ? folder_->path() + QStringLiteral("/data") : QString();
}

QString OwnCluster::connectString(const QString& database) const
{
    return QStringLiteral("Host=127.0.0.1;Port=%1;Database=%2;User=vitalora;").arg(port_).arg(database);
}

QString OwnCluster::adminConnectString() const
{
    return QStringLiteral("Host=127.0.0.1;Port=%1;Database=postgres;User=%2;").arg(port_).arg(kAdmin);
}

bool OwnCluster::runAsServer(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The "--" ends runuser's own options, so that arguments such as -D reach the server program.
    if (::geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                                       bin_ + QLatin1Char('/') + program} +
                                               arguments);
    else
        p.start(bin_ + QLatin1Char('/') + program, arguments);
    // Covers a program that did not start, ran past the timeout, crashed or returned an error
    // code. The end of its merged output is kept as the reason, and one still running is killed.
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        failure_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()).right(2000);
        if (p.state() != QProcess::NotRunning)
            p.kill();
        return false;
    }
    return true;
}

QStringList OwnCluster::startOptions() const
{
    // pg_ctl takes the server's options as one string after -o, so a setting "name=value" is
    // appended as " -c name=value". Turning off fsync and full_page_writes trades crash safety for
    // speed, which suits throwaway data.
    QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories=%2 -c fsync=off "
                                     "-c full_page_writes=off")
                          .arg(port_)
                          .arg(folder_->path());
    for (const QString& s : settings_)
        options += QStringLiteral(" -c ") + s;
    return {QStringLiteral("-o"), options};
}

bool OwnCluster::pgCtl(const QStringList& arguments)
{
    QStringList full = {QStringLiteral("-D"), dataFolder(), QStringLiteral("-l"),
                        folder_->path() + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"),
                        QStringLiteral("60")};
    full += arguments;
    // The port is given on the command line and not written to the configuration file, so a start
    // without these options would fall back to the default port.
    if (arguments.value(0) == u"start" || arguments.value(0) == u"restart")
        full += startOptions();
    const bool ok = runAsServer(QStringLiteral("pg_ctl"), full);
    // The flag changes only when pg_ctl succeeds; the destructor relies on it.
    if (ok && (arguments.value(0) == u"start" || arguments.value(0) == u"restart"))
        started_ = true;
    if (ok && arguments.value(0) == u"stop")
        started_ = false;
    return ok;
}

bool OwnCluster::initAndStart(const QStringList& settings)
{
    if (!made_)
        return false;
    // The settings and the port must be set before pgCtl, which builds the start options from
    // them.
    settings_ = settings;
    port_ = freeLocalPort();
    if (!runAsServer(QStringLiteral("initdb"), {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"), kAdmin,
                                                 QStringLiteral("--auth=trust"), QStringLiteral("-E"),
                                                 QStringLiteral("UTF8"), QStringLiteral("--locale=C")}) ||
        !pgCtl({QStringLiteral("start")}))
        return false;
    try {
        Connection admin;
        admin.open(adminConnectString(), QStringLiteral("POSTGRES"));
        // The program's login is no superuser, but it may create databases, which
        // createSchemaDatabase needs.
        admin.executeUtility(QStringLiteral("CREATE ROLE vitalora LOGIN NOSUPERUSER CREATEDB NOCREATEROLE"));
    } catch (const Error& e) {
        failure_ = QStringLiteral("the program's login: ") + e.description();
        return false;
    }
    return true;
}

bool OwnCluster::standbyOf(const OwnCluster& primary)
{
    if (!made_)
        return false;
    // A hot standby will not run with limits such as max_connections below the primary's, so it
    // takes the same settings; only the port is its own.
    settings_ = primary.settings_;
    port_ = freeLocalPort();
    // The primary must be running. The copy brings its roles and databases along, so no login is
    // created here, and -R writes what makes the new server start as a standby of the primary.
    if (!runAsServer(QStringLiteral("pg_basebackup"),
                     {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(primary.port()),
                      QStringLiteral("-U"), kAdmin, QStringLiteral("-D"), dataFolder(),
                      QStringLiteral("-R"), QStringLiteral("-X"), QStringLiteral("stream"), QStringLiteral("-c"),
                      QStringLiteral("fast")}))
        return false;
    return pgCtl({QStringLiteral("start")});
}

// Needs a started server that accepts writes. Unlike the starting steps it does not turn an Error
// into false: one thrown here reaches the caller.
void OwnCluster::createSchemaDatabase(const QString& name)
{
    registerForTests();
    createPostgresDatabase(connectString(QStringLiteral("postgres")), name);
    Connection c;
    c.open(connectString(name), QStringLiteral("POSTGRES"));
    upgradeSchema(c);
}

}  // namespace vitalora::test
