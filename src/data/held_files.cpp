/*
 * Gives reading, appending, locking and syncing on one open file, with a Windows and a Unix body
 * for each step. A HeldFile owns one system handle: open sets it, the other methods work on it,
 * and close, which the destructor, a move into the object and the next open also run, gives it up
 * together with its lock. A failure is read from the system's last error straight after the
 * failing call and kept in the object; the free functions at the end hand it to the caller
 * instead.
 */
#include "data/held_files.h"

#include <QDir>
#include <QFile>

#include <utility>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vitalora {

namespace {

// Must run before any other system call, which could overwrite the last error. On Unix a used-up
// quota (EDQUOT) counts as a full disk.
FileFailure systemFailure()
{
#ifdef Q_OS_WIN
    const DWORD code = GetLastError();
    const FileFailure::Kind kind = code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL ? FileFailure::DiskFull
                                   : code == ERROR_ACCESS_DENIED                             ? FileFailure::NoRight
                                                                                              : FileFailure::Other;
    return {qt_error_string(int(code)), kind};
#else
    const int code = errno;
    // EPERM is no right of the account's: a file or folder marked unchangeable refuses every one.
    const FileFailure::Kind kind = code == ENOSPC || code == EDQUOT ? FileFailure::DiskFull
                                   : code == EACCES                 ? FileFailure::NoRight
                                                                    : FileFailure::Other;
    return {qt_error_string(code), kind};
#endif
}

bool failWith(FileFailure* why)
{
    if (why)
        *why = systemFailure();
    return false;
}

#ifdef Q_OS_WIN
std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

FileId idOfHandle(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return {};
    // The two 32-bit halves make one number: high 1 and low 5 give 0x100000005.
    return {info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}
#else
QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// A call the system may cut short by a signal, made again until it answers.
template <typename Call> auto retried(Call&& call)
{
    for (;;) {
        const auto result = call();
        // errno is looked at only after a negative result, since a call that succeeds may leave an
        // older EINTR in it.
        if (result >= 0 || errno != EINTR)
            return result;
    }
}
#endif

}  // namespace

FileId fileIdOf(const QString& path)
{
#ifdef Q_OS_WIN
    // Access 0 asks for the file's details alone, and sharing everything keeps this short open out
    // of the way of others; the backup flag lets a folder be opened too.
    HANDLE h = CreateFileW(nativePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    const FileId id = idOfHandle(h);
    CloseHandle(h);
    return id;
#else
    struct stat st {};
    if (::stat(nativePath(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino), true};
#endif
}

HeldFile::~HeldFile()
{
    close();
}

HeldFile::HeldFile(HeldFile&& other) noexcept
{
    *this = std::move(other);
}

// The file held here is closed first and other is left not open, so one object closes each handle.
// Without the self check, moving an object into itself would close its own file.
HeldFile& HeldFile::operator=(HeldFile&& other) noexcept
{
    if (this != &other) {
        close();
#ifdef Q_OS_WIN
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
        missing_ = other.missing_;
        why_ = std::move(other.why_);
    }
    return *this;
}

bool HeldFile::failed()
{
    why_ = systemFailure();
    return false;
}

bool HeldFile::isOpen() const
{
#ifdef Q_OS_WIN
    return handle_ != nullptr;
#else
    return fd_ >= 0;
#endif
}

bool HeldFile::open(const QString& path, Open how)
{
    // A file still open is given up here, with its lock, even when the new open then fails.
    close();
    missing_ = false;
    why_ = {};
#ifdef Q_OS_WIN
    const DWORD disposition = how == Open::Create ? OPEN_ALWAYS : how == Open::Replace ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE h = CreateFileW(nativePath(path).c_str(), how == Open::ReadOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        missing_ = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
        return failed();
    }
    handle_ = h;
    return true;
#else
    // O_APPEND puts each write at the file's end wherever the position is. O_CLOEXEC keeps the
    // descriptor out of programs started from here, which would otherwise keep the lock alive
    // after this process closed the file.
    int flags = how == Open::ReadOnly ? O_RDONLY | O_CLOEXEC : O_RDWR | O_APPEND | O_CLOEXEC;
    if (how == Open::Create || how == Open::Replace)
        flags |= O_CREAT;
    if (how == Open::Replace)
        flags |= O_TRUNC;
    const QByteArray name = nativePath(path);
    const int fd = retried([&] { return ::open(name.constData(), flags, 0600); });
    if (fd < 0) {
        missing_ = errno == ENOENT;
        return failed();
    }
    fd_ = fd;
    // A file an earlier run or a person left open to others is brought to owner-only.
    struct stat st {};
    // Only a regular file is changed: mode 0644 has 044 in the bits of group and others and
    // becomes 0600, while 0700 has none there and stays.
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077))
        ::fchmod(fd_, 0600);
    return true;
#endif
}

// Needs an open file. The lock belongs to the open, not to the process, so a second HeldFile on
// the same file in this program is refused as well.
bool HeldFile::tryLock()
{
    why_ = {};
#ifdef Q_OS_WIN
    OVERLAPPED at{};
    if (LockFileEx(HANDLE(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at))
        return true;
    if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING)
        return false;
    return failed();
#else
    if (retried([&] { return ::flock(fd_, LOCK_EX | LOCK_NB); }) == 0)
        return true;
    // A lock held elsewhere is not a failure: why_ stays empty, which is how the caller tells the
    // two apart.
    if (errno == EWOULDBLOCK)
        return false;
    return failed();
#endif
}

void HeldFile::unlock()
{
    if (!isOpen())
        return;
#ifdef Q_OS_WIN
    OVERLAPPED at{};
    UnlockFileEx(HANDLE(handle_), 0, MAXDWORD, MAXDWORD, &at);
#else
    retried([&] { return ::flock(fd_, LOCK_UN); });
#endif
}

qint64 HeldFile::size()
{
#ifdef Q_OS_WIN
    LARGE_INTEGER size{};
    return GetFileSizeEx(HANDLE(handle_), &size) ? qint64(size.QuadPart) : -1;
#else
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : -1;
#endif
}

qint64 HeldFile::readAt(char* into, qint64 size, qint64 at)
{
#ifdef Q_OS_WIN
    OVERLAPPED from{};
    from.Offset = DWORD(at & 0xFFFFFFFF);
    from.OffsetHigh = DWORD(at >> 32);
    DWORD got = 0;
    // Reading at the file's end is an error on Windows; it becomes 0 here, as pread gives, so that
    // readAll can follow one rule.
    if (!ReadFile(HANDLE(handle_), into, DWORD(size), &got, &from))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
#else
    return retried([&] { return ::pread(fd_, into, size_t(size), off_t(at)); });
#endif
}

qint64 HeldFile::writeAtEnd(const char* from, qint64 size)
{
#ifdef Q_OS_WIN
    LARGE_INTEGER none{};
    DWORD put = 0;
    if (!SetFilePointerEx(HANDLE(handle_), none, nullptr, FILE_END) ||
        !WriteFile(HANDLE(handle_), from, DWORD(size), &put, nullptr))
        return -1;
    return put;
#else
    return retried([&] { return ::write(fd_, from, size_t(size)); });   // opened to append
#endif
}

// One read may return fewer bytes than asked, so it goes on until the size taken at the start is
// reached; what is appended meanwhile is left out.
bool HeldFile::readAll(QByteArray& bytes)
{
    bytes.clear();
    const qint64 length = size();
    if (length < 0)
        return failed();
    bytes.resize(qsizetype(length));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 got = readAt(bytes.data() + done, bytes.size() - done, done);
        if (got < 0)
            return failed();
        // The file shrank after its size was taken: with 100 bytes expected, 60 read and then 0,
        // the result is cut to 60.
        if (got == 0)
            break;
        done += qsizetype(got);
    }
    bytes.resize(done);
    return true;
}

// Goes on after a short write: of 10 bytes, 6 and then 4. When a later write fails, the part
// already written stays in the file.
bool HeldFile::append(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 put = writeAtEnd(bytes.constData() + done, bytes.size() - done);
        if (put < 0)
            return failed();
        done += qsizetype(put);
    }
    return true;
}

bool HeldFile::syncData()
{
#ifdef Q_OS_WIN
    return FlushFileBuffers(HANDLE(handle_)) || failed();
#elif defined(Q_OS_LINUX)
    // fdatasync leaves out details such as times but writes a changed size, without which appended
    // bytes could not be read back.
    return retried([&] { return ::fdatasync(fd_); }) == 0 || failed();
#else
    return retried([&] { return ::fsync(fd_); }) == 0 || failed();
#endif
}

bool HeldFile::truncate(qint64 size)
{
#ifdef Q_OS_WIN
    LARGE_INTEGER at{};
    at.QuadPart = size;
    return (SetFilePointerEx(HANDLE(handle_), at, nullptr, FILE_BEGIN) && SetEndOfFile(HANDLE(handle_))) || failed();
#else
    return retried([&] { return ::ftruncate(fd_, off_t(size)); }) == 0 || failed();
#endif
}

// Asks the open file, not a path, so comparing it with fileIdOf(path) shows whether the path still
// names this file after a rename or a replacement.
FileId HeldFile::id() const
{
    if (!isOpen())
        return {};
#ifdef Q_OS_WIN
    return idOfHandle(HANDLE(handle_));
#else
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino), true};
#endif
}

void HeldFile::close()
{
    if (!isOpen())
        return;
#ifdef Q_OS_WIN
    CloseHandle(HANDLE(handle_));
    handle_ = nullptr;
#else
    ::close(fd_);   // a lock held goes with the last descriptor of the open
    fd_ = -1;
#endif
}

bool renameFile(const QString& from, const QString& to, FileFailure* why)
{
#ifdef Q_OS_WIN
    // The write-through flag waits until the move is on the disk, which on Unix takes a syncFolder
    // afterwards.
    return MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           failWith(why);
#else
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0 || failWith(why);
#endif
}

bool removeFile(const QString& path, FileFailure* why)
{
#ifdef Q_OS_WIN
    return DeleteFileW(nativePath(path).c_str()) || failWith(why);
#else
    return ::unlink(nativePath(path).constData()) == 0 || failWith(why);
#endif
}

bool syncFolder(const QString& folder, FileFailure* why)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    Q_UNUSED(why);
    return true;
#else
    const int fd = retried([&] { return ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return failWith(why);
    // The reason is taken before the close, which could change errno.
    const bool synced = retried([&] { return ::fsync(fd); }) == 0 || failWith(why);
    ::close(fd);
    return synced;
#endif
}

}  // namespace vitalora
