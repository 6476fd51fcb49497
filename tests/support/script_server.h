#pragma once
// Test servers written in Python, run on 127.0.0.1 for one test (the SMTP server of the mail tests,
// the HTTP server of the error-report upload). The script is started with a folder of its own and
// the given options; it writes what it receives there as 001.json, 002.json, ... (before it
// answers), prints "READY <port>" once it listens and serves until its standard input closes.

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace vitalora::test {

class ScriptServer {
public:
    // Starts the script with python; a server that does not say READY fails the test (port 0).
    ScriptServer(const QString& python, const QString& script, const QStringList& options);
    ~ScriptServer();

    int port() const { return port_; }
    // The server's folder, for files the test leaves there or the server writes besides its records.
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    // How many records the server wrote, and the n-th (from 1); empty when there is none.
    int received() const;
    QJsonObject record(int n) const;

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
};

// A record's header value: records hold "headers" as [name, value] pairs; the name is compared
// without regard to case. Empty when there is no such header.
QString recordHeader(const QJsonObject& record, const QString& name);

// A port on which nothing listens.
int closedPort();

}  // namespace vitalora::test
