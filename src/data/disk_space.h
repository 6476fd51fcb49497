#pragma once
// What a SQLite save says when the engine answers SQLITE_FULL (code 13). The engine gives that
// code for a full disk and for other causes alike (a file held at its max_page_count, a write it
// could not make whole), so the free space of the folders it writes in is read at that moment:
// the database's folder, SQLite's temporary folder (its statement journals and work tables) and,
// for a backup, the backup's folder. A folder with less than kFullBelowBytes free is a full disk,
// said with the folder named; otherwise the engine refused the save, said with its code and words
// and each folder's free space.

#include <QList>
#include <QString>
#include <functional>

namespace vitalora {

inline constexpr qint64 kFullBelowBytes = 16 * 1024 * 1024;

// The bytes free for this program on the file system of the folder; -1 when it cannot be read.
qint64 freeBytesOf(const QString& folder);
// "1,204 MB free" ("free space unknown" for -1).
QString freeText(qint64 bytes);
// Puts another reading of the free space in place of the system's (a test's; none: the system's).
void setFreeSpaceReader(std::function<qint64(const QString& folder)> reader);

// The folder SQLite makes its temporary files in, as the engine picks it: SQLITE_TMPDIR, else
// TMPDIR, else the first of /var/tmp, /usr/tmp and /tmp, each only when it is a folder this
// program may write in (on Windows the system's temporary folder).
QString sqliteTempFolder();

enum class FolderUse { Database, Temporary, Backup };
struct FolderSpace {
    FolderUse use = FolderUse::Database;
    QString folder;          // as shown (native separators)
    qint64 freeBytes = -1;   // -1: not known
};

// The folders a save on the database file writes in (with the backup's folder when given), their
// free space read now.
QList<FolderSpace> sqliteFolders(const QString& databaseFile, const QString& backupFolder = {});

// The clerk's words for a SQLITE_FULL of the engine's code and words over the folders read:
// "The disk that holds ... is full" naming the first folder with less than kFullBelowBytes free;
// else the engine's refusal with its code, its words and every folder's free space.
QString sqliteFullText(const QString& engineCode, const QString& engineWords, const QList<FolderSpace>& folders);
// Whether the text is a full disk's (rather than the engine's refusal).
bool namesFullDisk(const QList<FolderSpace>& folders);

}  // namespace vitalora
