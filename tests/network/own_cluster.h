#pragma once
// A PostgreSQL cluster of one test's own, for the tests that restart a server, end its sessions or
// make a standby of it (never the shared test server). initdb in a temporary folder, run as the
// postgres user when the test runs as root, listening on 127.0.0.1 and a free port only, with
// trust for the local login (nothing else can reach it). The program's login (vitalora) is made as a
// hospital's administrator makes it, no superuser and CREATEDB; the cluster's own superuser, which
// made it, does what only it may (a standby's base backup, ALTER SYSTEM).

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace vitalora::test {

class OwnCluster {
public:
    // An empty cluster, not started; false from made() when the server's programs are missing.
    OwnCluster();
    ~OwnCluster();
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    bool made() const { return made_; }
    const QString& failure() const { return failure_; }
    int port() const { return port_; }
    QString dataFolder() const;
    // The program's connection string for database on this cluster.
    QString connectString(const QString& database) const;
    // The cluster's own superuser on its maintenance database.
    QString adminConnectString() const;

    // A new cluster, started, with the settings given (-c name=value each).
    bool initAndStart(const QStringList& settings = {});
    // A streaming standby of primary made with pg_basebackup, started on a port of its own.
    bool standbyOf(const OwnCluster& primary);
    // pg_ctl with these arguments on the data folder (waiting for it to finish): start, stop,
    // restart, promote.
    bool pgCtl(const QStringList& arguments);
    // A database holding the program's schema, as a new hospital's.
    void createSchemaDatabase(const QString& name);

private:
    bool runAsServer(const QString& program, const QStringList& arguments, int timeoutMs = 60000);
    QStringList startOptions() const;

    std::unique_ptr<QTemporaryDir> folder_;
    QString bin_;
    int port_ = 0;
    bool made_ = false;
    bool started_ = false;
    QString failure_;
    QStringList settings_;
};

// A free TCP port on 127.0.0.1.
int freeLocalPort();

}  // namespace vitalora::test
