#pragma once
// Files held by their system handle, for the outcome journal (data/outcome_journal.h): a lock of
// the whole file that the system lets go when the process ends, however it ends (flock on Unix,
// LockFileEx on Windows: never a lock file's contents or age), appends made durable by one sync
// of their data, the identity of the file a path names, and the sync of a folder after a name is
// made in it. A failure keeps the system's words for it and what kind of failure it is (failure()).

#include <QByteArray>
#include <QString>

namespace vitalora {

// The identity of a file (its device and its number there): a path and an open file name one
// file when their ids are equal. Invalid for a path that names no file.
struct FileId {
    quint64 device = 0;
    quint64 index = 0;
    bool valid = false;
    bool operator==(const FileId&) const = default;
};
FileId fileIdOf(const QString& path);

// A failure as the system gave it: its own words, and whether it is a full disk, a right the
// account lacks, or anything else (a read-only file system, a file that may not be changed, a file
// over its size limit).
struct FileFailure {
    enum Kind { Other, DiskFull, NoRight };
    QString words;
    Kind kind = Other;
};

class HeldFile {
public:
    enum class Open {
        Existing,   // only a file that is there
        Create,     // made when missing
        Replace,    // made anew, empty
        ReadOnly,   // only a file that is there, for reading and locking alone
    };
    HeldFile() = default;
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Opens the file for reading and appending; a file it makes, and one others may read, is
    // owner-only. False when it cannot (missing() when the path names no file).
    bool open(const QString& path, Open how);
    bool isOpen() const;
    bool missing() const { return missing_; }
    // The whole file, exclusively, without waiting: false while another open of it holds the
    // lock (why() empty) or when the system refuses (why() says so).
    bool tryLock();
    void unlock();
    bool readAll(QByteArray& bytes);
    // The bytes at the file's end, all of them.
    bool append(const QByteArray& bytes);
    // The file's data (and its size) on the disk.
    bool syncData();
    bool truncate(qint64 size);
    FileId id() const;
    void close();
    const QString& why() const { return why_.words; }
    const FileFailure& failure() const { return why_; }

private:
    bool failed();
    qint64 size();
    // The system's one read or write: the bytes it took, -1 when it failed.
    qint64 readAt(char* into, qint64 size, qint64 at);
    qint64 writeAtEnd(const char* from, qint64 size);
#ifdef Q_OS_WIN
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool missing_ = false;
    FileFailure why_;
};

// Renames from to to, in one step of the system, replacing a file that to names.
bool renameFile(const QString& from, const QString& to, FileFailure* why = nullptr);
bool removeFile(const QString& path, FileFailure* why = nullptr);
// The folder's names on the disk, after a file was made or renamed in it (Windows keeps them so).
bool syncFolder(const QString& folder, FileFailure* why = nullptr);

}  // namespace vitalora
