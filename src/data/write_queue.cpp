#include "data/write_queue.h"

#include <QFile>
#include <QMap>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vitalora {

namespace {

#ifdef Q_OS_UNIX
// Byte 0 guards the ticket counter (bytes 8 to 15); each ticket's turn is one byte from kSlotBase
// on. There are far more slots than programs can wait at once: a program holds one ticket at a time
// and cannot leave the queue before those ahead of it, so no two waiting tickets share a slot.
constexpr off_t kGuard = 0;
constexpr off_t kCounter = 8;
constexpr off_t kSlotBase = 64;
constexpr qint64 kSlots = 4096;

// Record locks belong to the process and go when any descriptor of the file is closed: each queue
// file is opened once per process and kept open while anything uses it.
struct OpenFile {
    int fd = -1;
    int users = 0;
};

QMap<QString, OpenFile>& openFiles()
{
    static QMap<QString, OpenFile> files;
    return files;
}

bool lockByte(int fd, off_t at, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    for (;;) {
        if (fcntl(fd, wait ? F_SETLKW : F_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}
#endif

}  // namespace

WriteQueue::WriteQueue(const QString& databaseFile)
{
#ifdef Q_OS_UNIX
    if (databaseFile.isEmpty() || databaseFile == u":memory:" || databaseFile.startsWith(u"file::memory:"))
        return;
    const QString path = databaseFile + QStringLiteral("-queue");
    OpenFile& file = openFiles()[path];
    if (file.fd < 0) {
        // The lock file takes the database file's own mode, as SQLite gives its -wal and -shm:
        // the accounts that may write the database may queue for it, and no one else reads it.
        struct stat database {};
        const mode_t mode =
            ::stat(QFile::encodeName(databaseFile).constData(), &database) == 0 ? database.st_mode & 0777 : 0600;
        file.fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
        struct stat queue {};
        if (file.fd >= 0 && ::fstat(file.fd, &queue) == 0 && queue.st_uid == ::geteuid() && (queue.st_mode & 0777) != mode)
            ::fchmod(file.fd, mode);   // the umask's cut, or an earlier version's file
    }
    if (file.fd < 0) {
        openFiles().remove(path);
        return;
    }
    ++file.users;
    fd_ = file.fd;
#else
    Q_UNUSED(databaseFile);
#endif
}

WriteQueue::~WriteQueue()
{
#ifdef Q_OS_UNIX
    leave();
    for (auto it = openFiles().begin(); it != openFiles().end(); ++it) {
        if (it->fd == fd_ && fd_ >= 0 && --it->users == 0) {
            ::close(it->fd);
            openFiles().erase(it);
            break;
        }
    }
#endif
}

void WriteQueue::enter()
{
#ifdef Q_OS_UNIX
    if (fd_ < 0 || slot_ >= 0)
        return;
    // The ticket: read and advance the counter under the guard, and hold this ticket's slot
    // before the guard is let go, so that the next ticket finds it held.
    if (!lockByte(fd_, kGuard, F_WRLCK, true))
        return;
    qint64 ticket = 0;
    if (pread(fd_, &ticket, sizeof ticket, kCounter) != qint64(sizeof ticket))
        ticket = 0;
    const qint64 next = ticket + 1;
    const bool counted = pwrite(fd_, &next, sizeof next, kCounter) == qint64(sizeof next);
    const off_t mine = kSlotBase + off_t(ticket % kSlots);
    const bool held = counted && lockByte(fd_, mine, F_WRLCK, true);
    lockByte(fd_, kGuard, F_UNLCK, false);
    if (!held)
        return;   // no queue: SQLite's own waiting remains
    slot_ = mine;
    // The turn comes when the ticket before ends: its slot can then be taken (and is let go at
    // once). A slot held by this same process (a second connection) is never waited for.
    const off_t before = kSlotBase + off_t((ticket + kSlots - 1) % kSlots);
    if (before != mine && lockByte(fd_, before, F_WRLCK, true))
        lockByte(fd_, before, F_UNLCK, false);
#endif
}

void WriteQueue::leave()
{
#ifdef Q_OS_UNIX
    if (fd_ < 0 || slot_ < 0)
        return;
    lockByte(fd_, off_t(slot_), F_UNLCK, false);
    slot_ = -1;
#endif
}

}  // namespace vitalora
