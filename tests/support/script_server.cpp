/*
 * Runs a script as a child process and reads back what it recorded. The constructor hands the
 * script a folder and waits for its READY line with the port. received and record then look at the
 * JSON files in that folder, and the destructor closes the script's input before it resorts to
 * killing it.
 */
#include "support/script_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>

namespace vitalora::test {

ScriptServer::ScriptServer(const QString& python, const QString& script, const QStringList& options)
{
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(python, QStringList{script, folder_.path()} + options);
    QByteArray said;
    // The line may come in pieces, so reading goes on to a line feed; each wait lasts at most 30
    // seconds.
    while (!said.contains('\n') && process_.waitForReadyRead(30000))
        said += process_.readAllStandardOutput();
    if (!said.startsWith("READY ")) {
        ADD_FAILURE() << "Test server " << script.toStdString() << " did not start: " << said.toStdString()
                      << process_.readAllStandardError().toStdString();
        return;
    }
    // READY 8080 gives 8080: the six characters skipped are the word and its space.
    port_ = said.mid(6).trimmed().toInt();
}

ScriptServer::~ScriptServer()
{
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

int ScriptServer::received() const
{
    return static_cast<int>(QDir(folder_.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

QJsonObject ScriptServer::record(int n) const
{
    // Padded to three digits, so 7 is 007.json.
    QFile f(folder_.filePath(QStringLiteral("%1.json").arg(n, 3, 10, QLatin1Char('0'))));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QString recordHeader(const QJsonObject& record, const QString& name)
{
    for (const QJsonValue& h : record.value(QStringLiteral("headers")).toArray())
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    return {};
}

int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Port 0 above let the system choose one; it is read before close(), after which serverPort()
    // gives 0.
    const int port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace vitalora::test
