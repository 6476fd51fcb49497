#pragma once
// Files and folders for their owner alone. The program folder, the logs, error reports, exports,
// backups and the key of the stored secrets can hold patients' data or a secret: they are made
// readable and writable by the account that runs the program and by no other, whatever the umask.

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace vitalora {

// Read and write for the owner; for a folder, also the right to enter it.
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

// Opens the file as QFile::open does; a file it creates is owner-only from the start, and an
// existing one is brought to owner-only. False, with the file's errorString, when it cannot open.
bool openOwnerOnly(QFile& file, QIODevice::OpenMode mode);
bool openOwnerOnly(QSaveFile& file, QIODevice::OpenMode mode);

// Makes an existing file (one another program or library wrote) owner-only.
void makeOwnerOnly(const QString& path);

// Creates the file empty and owner-only when there is none (a database about to be made, so that
// the engine's files beside it take its mode); an existing file is left as it is. True when made.
bool createOwnerOnlyFile(const QString& path);

// Brings a file that others may read or write to owner-only; false when it stays open to others
// (a file system without modes or a file of another owner). A missing file is true.
bool keepOwnerOnly(const QString& path);

// Creates the folder when it is missing, then makes it owner-only. False when it cannot be made.
bool ensureOwnerOnlyFolder(const QString& path);

} // namespace vitalora
