#pragma once
// The build's source checks (the CMake scripts of tools/) run over a small tree that a test writes:
// what the check's tests share.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vitalora::test {

struct CheckScriptRun {
    int exitCode = -1;
    QString output;
};

// cmake -DSOURCE_DIR=sourceDir [definitions...] -P script: its exit code and everything it printed.
inline CheckScriptRun runCheckScript(const QString& script, const QString& sourceDir, const QStringList& definitions = {})
{
    QStringList args{QStringLiteral("-DSOURCE_DIR=") + sourceDir};
    args += definitions;
    args += {QStringLiteral("-P"), script};
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(VITALORA_CMAKE_COMMAND), args);
    cmake.waitForFinished(60000);
    return {cmake.exitCode(), QString::fromUtf8(cmake.readAll())};
}

// Writes a file of the tree, its folders made.
inline void writeCheckedSource(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace vitalora::test
