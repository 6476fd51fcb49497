#pragma once
// Database backups: a full copy of the database under a name carrying the date and time, each one
// recorded in Data_Backup_Info (the welcome screen shows the newest).
//
// SQLite: VACUUM INTO a temporary file beside the target, then renamed over it (a consistent copy
// of the live database). PostgreSQL: pg_dump in its custom format (read back with pg_restore), the
// login password handed to it through its environment only. Access: a copy of the database file.
// SQL Server: the server writes the backup on its own disk. Other kinds cannot be backed up here.
// The copy is written under a temporary name and then given its own name, never over a file that
// is already there (a backup of the same second takes the next free name); a backup that copied
// nothing is never recorded.

#include <QDateTime>
#include <QString>
#include <functional>

class QObject;

namespace vitalora {

// Takes the backup in the folder of setting sybakdir (blank: the program folder), with the
// messages and the wait window around it, and records it. Errors are shown, never raised: the
// answer says whether the backup was taken; taken (when given) receives its file.
bool backupDatabase(QString* taken = nullptr);

// The text after the last path separator ("\" or "/") of the trimmed path; the whole trimmed path
// when it holds none.
QString lastPathPart(const QString& path);

// Creates Data_Backup_Info when missing and inserts the row of one backup (date from the database
// server's clock, the current user, the file name), then runs the work of whenBackupRecorded.
// Raises what the database raises.
void recordBackup(const QString& backupFile);

// Work run after each backup this program records (the welcome screen shows the newest), as long as
// the owner lives.
void whenBackupRecorded(const QObject* owner, std::function<void()> work);

// The backup file for the database of the connection string: the folder, a separator ("/", or a
// backslash when the folder is written with backslashes), the database name,
// "_dd-MMM-yyyy(HH_mm_ss)" (English month names), then the SQLite file's own extension, ".dump" on
// PostgreSQL, ".mdb" on Access, ".bak" on SQL Server, nothing on other kinds.
QString backupFileName(const QString& folder, const QString& connectString, const QString& databaseType,
                       const QDateTime& at);

// The path itself when no file is there; else the first free one of "_2", "_3" ... put before its
// extension.
QString unusedFileName(const QString& path);

// SQL Server's full-backup statement for the database to the file on the server's disk, added to
// what the file may hold rather than written over it (the file name as a literal, its apostrophes
// doubled).
QString sqlServerBackupStatement(const QString& database, const QString& backupFile);

// A PostgreSQL client program (pg_dump, pg_restore): the newest of the installed server versions,
// else one on the PATH; empty when there is none.
QString postgresProgram(const QString& name);

}  // namespace vitalora
