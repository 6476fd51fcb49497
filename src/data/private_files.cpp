#include "data/private_files.h"

#include <QDir>
#include <QFileInfo>

namespace vitalora {

namespace {

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

bool openOwnerOnly(QFile& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode, kOwnerOnlyFile))
        return false;
    // A file left by an earlier run may have had the umask's mode (a device stays as it is).
    if (QFileInfo(file.fileName()).isFile() && (file.permissions() & kOthers))
        file.setPermissions(kOwnerOnlyFile);
    return true;
}

bool openOwnerOnly(QSaveFile& file, QIODevice::OpenMode mode)
{
    // The save file writes a new file beside the target and renames it over the target at commit:
    // the new file gets the mode before anything is written into it.
    if (!file.open(mode))
        return false;
    file.setPermissions(kOwnerOnlyFile);
    return true;
}

void makeOwnerOnly(const QString& path)
{
    QFile::setPermissions(path, kOwnerOnlyFile);
}

bool createOwnerOnlyFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || file.exists())
        return false;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile))
        return false;
    file.close();
    return true;
}

bool keepOwnerOnly(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !(info.permissions() & kOthers))
        return true;
    return QFile::setPermissions(path, kOwnerOnlyFile) && !(QFileInfo(path).permissions() & kOthers);
}

bool ensureOwnerOnlyFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir() && !QDir().mkpath(path))
        return false;
    if (QFileInfo(path).permissions() & kOthers)
        QFile::setPermissions(path, kOwnerOnlyFolder);
    return true;
}

} // namespace vitalora
