#include "data/app_state.h"

#include "data/connection.h"

#include <QDir>
#include <QStandardPaths>

namespace vitalora {

namespace {
std::unique_ptr<AppState>& statePtr()
{
    static std::unique_ptr<AppState> state = std::make_unique<AppState>();
    return state;
}
}  // namespace

AppState& app()
{
    return *statePtr();
}

void resetApp()
{
    statePtr() = std::make_unique<AppState>();
}

QString programFolder()
{
    QString folder = qEnvironmentVariable("VITALORA_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString programFile(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

}  // namespace vitalora
