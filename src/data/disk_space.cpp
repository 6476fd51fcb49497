/*
 * Measures the free space of the folders a SQLite save writes in and words the message shown for
 * it. sqliteFolders builds the list, taking each figure from freeBytesOf; namesFullDisk and
 * sqliteFullText then work on that list alone and read no disk again, so both judge the same
 * moment. The list's order decides which folder a message names. A replaceable reader, shared by
 * the whole program, takes precedence over the system's figure once it is set.
 */
#include "data/disk_space.h"

#include <QDir>

#include <algorithm>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

namespace vitalora {

namespace {

// Held inside the function so that it exists at first use; it stays empty, and so tests false,
// until setFreeSpaceReader fills it.
std::function<qint64(const QString&)>& reader()
{
    static std::function<qint64(const QString&)> own;
    return own;
}

bool writableFolder(const QString& path)
{
    // On a Unix directory the execute permission is the right to enter it, so write permission
    // alone would not let a file be made there.
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isWritable() && info.isExecutable();
}

QString whatItIs(FolderUse use)
{
    switch (use) {
    case FolderUse::Database: return QStringLiteral("the database's folder");
    case FolderUse::Temporary: return QStringLiteral("SQLite's temporary folder");
    case FolderUse::Backup: return QStringLiteral("the backup folder");
    }
    return {};
}

QString fullDiskText(const FolderSpace& full)
{
    const QString where = QStringLiteral("%1 (%2)").arg(full.folder, freeText(full.freeBytes));
    switch (full.use) {
    case FolderUse::Database:
        return QStringLiteral("The disk that holds the database is full: nothing was saved. Free some space and press "
                              "Ok again.\nThe database is in %1")
            .arg(where);
    case FolderUse::Temporary:
        return QStringLiteral("The disk that holds SQLite's temporary folder is full: nothing was saved. Free some "
                              "space there and press Ok again.\nThe temporary folder is %1; SQLITE_TMPDIR or TMPDIR "
                              "may name another.")
            .arg(where);
    case FolderUse::Backup:
        return QStringLiteral("The disk that holds the backup folder is full: the backup was not taken. Free some space "
                              "there and take it again.\nThe backup folder is %1")
            .arg(where);
    }
    return {};
}

}  // namespace

QString freeText(qint64 bytes)
{
    if (bytes < 0)
        return QStringLiteral("free space unknown");
    // Whole division drops the remainder: 1,262,485,504 bytes give "1,204 MB free" and 1,048,575
    // give "0 MB free". The fixed locale keeps the comma whatever the system's language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(bytes / (1024 * 1024)) +
           QStringLiteral(" MB free");
}

qint64 freeBytesOf(const QString& folder)
{
    if (reader())
        return reader()(folder);
    QStorageInfo storage(folder);
    if (!storage.isValid())
        return -1;
    return storage.bytesAvailable();
}

void setFreeSpaceReader(std::function<qint64(const QString& folder)> own)
{
    reader() = std::move(own);
}

QString sqliteTempFolder()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    for (const char* name : {"SQLITE_TMPDIR", "TMPDIR"}) {
        const QString named = qEnvironmentVariable(name);
        if (writableFolder(named))
            return named;
    }
    for (const char* folder : {"/var/tmp", "/usr/tmp", "/tmp"})
        if (writableFolder(QString::fromLatin1(folder)))
            return QString::fromLatin1(folder);
    return QDir::currentPath();
#endif
}

QList<FolderSpace> sqliteFolders(const QString& databaseFile, const QString& backupFolder)
{
    QList<FolderSpace> folders;
    const auto add = [&](FolderUse use, const QString& folder) {
        const QString path = QFileInfo(folder).absoluteFilePath();
        folders.append({use, QDir::toNativeSeparators(path), freeBytesOf(path)});
    };
    // The backup goes in first: when one full disk holds both it and the database, sqliteFullText
    // says that the backup was not taken.
    if (!backupFolder.isEmpty())
        add(FolderUse::Backup, backupFolder);
    add(FolderUse::Database, QFileInfo(databaseFile).absolutePath());
    add(FolderUse::Temporary, sqliteTempFolder());
    return folders;
}

bool namesFullDisk(const QList<FolderSpace>& folders)
{
    // Unknown space (-1) does not count as full, nor does exactly 16,777,216 bytes. sqliteFullText
    // repeats this condition, so the two must change together.
    return std::any_of(folders.cbegin(), folders.cend(),
                       [](const FolderSpace& f) { return f.freeBytes >= 0 && f.freeBytes < kFullBelowBytes; });
}

QString sqliteFullText(const QString& engineCode, const QString& engineWords, const QList<FolderSpace>& folders)
{
    for (const FolderSpace& f : folders)
        if (f.freeBytes >= 0 && f.freeBytes < kFullBelowBytes)
            return fullDiskText(f);
    const bool backup = std::any_of(folders.cbegin(), folders.cend(),
                                    [](const FolderSpace& f) { return f.use == FolderUse::Backup; });
    QStringList space;
    for (const FolderSpace& f : folders)
        space.append(QStringLiteral("%1 %2 (%3)").arg(whatItIs(f.use), f.folder, freeText(f.freeBytes)));
    // All five texts go in with one arg call, so a %1 inside the engine's words or a folder's name
    // stays as it is.
    return QStringLiteral("The database engine refused the %1 (SQLite code %2: %3), though no disk it writes on is "
                          "full: %4. %5 Tell the system administrator.")
        .arg(backup ? QStringLiteral("backup") : QStringLiteral("save"), engineCode, engineWords,
             space.join(QStringLiteral(", ")),
             backup ? QStringLiteral("The backup was not taken.") : QStringLiteral("Nothing was saved."));
}

}  // namespace vitalora
