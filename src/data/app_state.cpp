#include "data/app_state.h"

#include "data/connection.h"
#include "data/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStandardPaths>

namespace vitalora {

namespace {

void closeStateBeforeQtEnds();

std::unique_ptr<AppState>& statePtr()
{
    static std::unique_ptr<AppState>& state = [] () -> std::unique_ptr<AppState>& {
        // The state's connections must close while Qt's connection registry and drivers are still
        // there, whatever way the program ends: the registry is made first, so that it is torn down
        // after the state; and the state is let go when the application object ends, before that.
        QSqlDatabase::connectionNames();
        static std::unique_ptr<AppState> made = std::make_unique<AppState>();
        qAddPostRoutine(closeStateBeforeQtEnds);
        return made;
    }();
    return state;
}

void closeStateBeforeQtEnds()
{
    statePtr().reset();
}

}  // namespace

AppState& app()
{
    std::unique_ptr<AppState>& state = statePtr();
    if (!state)
        state = std::make_unique<AppState>();
    return *state;
}

void resetApp()
{
    statePtr() = std::make_unique<AppState>();
}

namespace {

QString programFolderNamed()
{
    const QString folder = qEnvironmentVariable("VITALORA_HOME");
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
}

}  // namespace

QString programFolder()
{
    const QString folder = programFolderNamed();
    ensureOwnerOnlyFolder(folder);
    return QDir(folder).absolutePath();
}

QString programFile(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

QString programFilePath(const QString& name)
{
    return QDir(QDir(programFolderNamed()).absolutePath()).filePath(name);
}

}  // namespace vitalora
