/*
 * Starts the running executable again as a child process and, inside that child, looks up the
 * routine to run by name. The parent joins flag, name and arguments into a command line, which
 * runChildIfAsked takes apart in the child. Children racing one another line up through marker
 * files in a shared folder.
 */
#include "support/child_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QThread>

#include <cstring>

namespace vitalora::test {

namespace {
// Registrations run from static initialisers, whose order across files is not fixed; a local
// static is built on first use, so the map exists before any insert.
QHash<QString, ChildRoutine>& children()
{
    static QHash<QString, ChildRoutine> map;
    return map;
}
constexpr const char* kFlag = "--vitalora-child=";
}  // namespace

bool registerChild(const char* name, ChildRoutine routine)
{
    children().insert(QString::fromUtf8(name), std::move(routine));
    return true;
}

int runChildIfAsked(int argc, char** argv)
{
    if (argc < 2 || std::strncmp(argv[1], kFlag, std::strlen(kFlag)) != 0)
        return -1;
    // "--vitalora-child=draw 5" gives the name "draw" and the arguments {"5"}.
    const QString name = QString::fromUtf8(argv[1] + std::strlen(kFlag));
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args.append(QString::fromUtf8(argv[i]));
    auto it = children().constFind(name);
    if (it == children().cend()) {
        fprintf(stderr, "no child routine %s\n", qPrintable(name));
        return 99;
    }
    // The connections the routine leaves open are closed by the program state itself as the
    // process ends, as in the program.
    return (*it)(args);
}

Child::Child(const QString& name, const QStringList& args) : process_(std::make_unique<QProcess>())
{
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QCoreApplication::applicationFilePath(), QStringList{QString::fromUtf8(kFlag) + name} + args);
}

Child::~Child()
{
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

void Child::kill()
{
    process_->kill();
    process_->waitForFinished(5000);
}

ChildResult Child::wait(int timeoutMs)
{
    ChildResult result;
    // Also false when the child never started or its end was already seen, as after kill():
    // exitCode then stays -1.
    if (!process_->waitForFinished(timeoutMs)) {
        process_->kill();
        process_->waitForFinished(5000);
        result.output = process_->readAll();
        return result;
    }
    result.output = process_->readAll();
    // After a crash exitCode() means nothing, hence -1.
    result.exitCode = process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
    return result;
}

void meetOtherChildren(const QString& folder, const QString& stage, const QString& me, int count)
{
    const QString prefix = stage + u'-';
    QFile mark(QDir(folder).filePath(prefix + me));
    mark.open(QIODevice::WriteOnly);
    mark.close();
    QElapsedTimer waited;
    waited.start();
    // With stage "go" and count 3, waits for three files "go-*", its own included. Marks are not
    // removed, so a later meeting in the same folder needs another stage name. A timeout returns
    // without a sign.
    while (QDir(folder).entryList({prefix + u'*'}, QDir::Files).size() < count && waited.elapsed() < 60000)
        QThread::msleep(1);
}

}  // namespace vitalora::test
