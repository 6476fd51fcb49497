#include "data/error_log.h"

#include "data/app_state.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/private_files.h"
#include "data/ui_ports.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMutex>
#include <QNetworkInterface>
#include <QObject>
#include <QSysInfo>
#include <QVersionNumber>
#include <map>
#include <memory>

namespace vitalora {

namespace {

constexpr int kRecentQueries = 51;

bool loggingOn()
{
    return !app().tuningCache.isEmpty() && isYes(getTuning(QStringLiteral("syenablelog"), QStringLiteral("Y")));
}

// The log files stay open between lines (opening a file and closing it again for every line
// cost more than most statements it records). A file removed or moved away since the last line
// is opened again under its name; every line is flushed at once.
class OpenLogs {
public:
    bool append(const QString& fileName, const QByteArray& bytes, QString* failure)
    {
        const QMutexLocker lock(&mutex_);
        // The folder is checked (and made again when missing) only when the file is opened: a
        // line written to the open file needs no look at it.
        const QString path = programFilePath(fileName);
        std::unique_ptr<QFile>& file = files_[fileName];
        if (file && (file->fileName() != path || !QFileInfo::exists(path)))
            file.reset();
        if (!file) {
            file = std::make_unique<QFile>(programFile(fileName));
            if (!openOwnerOnly(*file, QIODevice::Append | QIODevice::Text)) {
                *failure = file->errorString();
                file.reset();
                return false;
            }
        }
        if (file->write(bytes) != bytes.size() || !file->flush()) {
            *failure = file->errorString();
            file.reset();
            return false;
        }
        return true;
    }

private:
    QMutex mutex_;
    std::map<QString, std::unique_ptr<QFile>> files_;
};

// The local moment a log line opens with, to the second: formatted again only when the second
// has moved on (a window's statements are logged within a few milliseconds of each other).
QString lineStamp()
{
    thread_local qint64 second = -1;
    thread_local QString stamp;
    if (const qint64 now = QDateTime::currentSecsSinceEpoch(); now != second) {
        stamp = QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        second = now;
    }
    return stamp;
}

// Appends one line to a log in the program folder; the text is cleared of passwords first.
bool appendLine(const QString& fileName, const QString& line, QString* failure)
{
    static OpenLogs logs;
    return logs.append(fileName, (maskPasswords(line) + QLatin1Char('\n')).toUtf8(), failure);
}

}  // namespace

void writeLog(const QObject*, int position, const QString& context, bool force)
{
    const CurrentError e = currentError();
    if (!force && !loggingOn())
        return;
    const QString line = lineStamp() +
                         QStringLiteral(" : ") + app().currentUser + QLatin1Char(' ') + QString::number(position) +
                         QLatin1Char(':') + e.source + QStringLiteral(" | ") + QString::number(e.number) +
                         QStringLiteral(" | ") + e.description + QStringLiteral(" |test ") + QString::number(e.line) +
                         QStringLiteral(" | ") + context;
    QString failure;
    if (appendLine(app().errorLogFile, line, &failure)) {
        takeCurrentError();
        return;
    }
    try {
        msgBox(maskPasswords(QStringLiteral("Error while writing to logfile [%1] %2:%3 | %4 | %5 | %6")
                                 .arg(QStringLiteral("75"), failure, e.source, QString::number(e.number),
                                      e.description, context)),
               MsgButtons::Ok, MsgIcon::Critical);
    } catch (const std::exception&) {
        // No dialog service: nothing more can be said.
    }
}

QString logQuery(const QString& sql, const QString& remark)
{
    if (loggingOn()) {
        QString failure;
        appendLine(app().queryLogFile,
                   lineStamp() + QStringLiteral(" : ") +
                       app().currentUser + QStringLiteral(" : ") + sql + remark,
                   &failure);
    }
    return sql;
}

void logQuery(const SqlFragment& sql, const QString& remark)
{
    if (loggingOn())
        logQuery(loggedStatement(sql), remark);
}

void rememberQuery(const SqlFragment& sql)
{
    QList<SqlFragment>& recent = app().recentQueries;
    if (recent.size() >= kRecentQueries)
        recent.removeFirst();
    recent.append(sql);
}

QString shownStatement(const SqlFragment& sql)
{
    const QString text = maskPasswords(recordedStatement(sql.text));
    switch (sql.values.size()) {
    case 0: return text;
    case 1: return text + QStringLiteral(" {1 value}");
    default: return text + QStringLiteral(" {%1 values}").arg(sql.values.size());
    }
}

QString loggedStatement(const SqlFragment& sql)
{
    if (sql.values.isEmpty() || !isYes(getTuning(QStringLiteral("sylogvalues"), QStringLiteral("N"))))
        return shownStatement(sql);
    const StatementReading reading(sql.text, recordsEngine(), sql.values);
    return reading.namesPassword() ? maskPasswords(reading.recorded()) + QStringLiteral(" {***}")
                                   : maskPasswords(sql.display());
}

TypedStatementRecord::TypedStatementRecord(const QString& context, const QString& statement) : TypedStatement(statement)
{
    writeLog(nullptr, 0, context + reading().recorded(), true);
}

QStringList recentQueryTexts()
{
    QStringList texts;
    for (const SqlFragment& sql : app().recentQueries)
        texts.append(loggedStatement(sql));
    return texts;
}

void showErrorDetail(const QString& message, const QString&, const QObject* form)
{
    QVariantMap members{{QStringLiteral("errmsg"), message}};
    if (form) {
        members.insert(QStringLiteral("formname"), form->objectName());
        members.insert(QStringLiteral("errform"), QVariant::fromValue(const_cast<QObject*>(form)));
    }
    forms().open(QStringLiteral("frmDetailError"), members, true);
}

namespace {

// The first address of the list that is not the loopback one, IPv4 before IPv6.
QString firstUsable(const QList<QHostAddress>& addresses)
{
    for (const auto protocol : {QAbstractSocket::IPv4Protocol, QAbstractSocket::IPv6Protocol})
        for (const QHostAddress& a : addresses)
            if (a.protocol() == protocol && !a.isLoopback())
                return a.toString();
    return {};
}

}  // namespace

QString localIpAddress()
{
    try {
        return hostAddress();
    } catch (const std::exception& e) {
        setCurrentError(0, QString::fromUtf8(e.what()));
        writeLog(nullptr, 1, QString());
        return {};
    }
}

QString hostAddress()
{
    if (!socketsStartup())
        return {};
    QString address;
    const QString host = QHostInfo::localHostName().trimmed();
    if (host.isEmpty()) {
        msgBox(QStringLiteral("Windows Sockets error 0 has occurred. Unable to successfully get Host Name."));
    } else {
        // The network interfaces answer at once; the host name's lookup (which on many systems gives
        // only the loopback address) is asked only when they have none.
        address = firstUsable(QNetworkInterface::allAddresses());
        if (address.isEmpty())
            address = firstUsable(QHostInfo::fromName(host).addresses());
        if (address.isEmpty())
            msgBox(QStringLiteral("Windows Sockets are not responding. Unable to successfully get Host Name."));
    }
    socketsCleanup();
    return address;
}

bool socketsStartup()
{
    return true;
}

void socketsCleanup() {}

QString windowsVersionName()
{
    if (QSysInfo::productType() == u"windows") {
        const QVersionNumber v = QVersionNumber::fromString(QSysInfo::kernelVersion());
        if (v.majorVersion() == 4)
            return v.minorVersion() == 0 ? QStringLiteral("Windows NT 4.0") : QString();
        if (v.majorVersion() == 5)
            return v.minorVersion() == 0 ? QStringLiteral("Windows 2000") : QStringLiteral("Windows XP");
    }
    return QSysInfo::prettyProductName();
}

}  // namespace vitalora
