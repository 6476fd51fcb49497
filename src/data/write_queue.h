#pragma once
// The queue in which the programs that write one SQLite database take their turns. SQLite lets a
// writer that finds the database locked sleep and try again; under steady load the program that
// has just committed starts its next transaction before any sleeper wakes, so one program could
// wait seconds while the others go on. Here each write transaction first takes a ticket and
// waits, blocked in the kernel, until the program holding the ticket before it has finished:
// programs write in the order they asked. The tickets live in a small file beside the database
// ("<database>-queue") as byte-range locks, which the system releases when a program ends, however
// it ends. Programs that do not queue (older versions) still meet SQLite's own waiting.
//
// Where byte-range locks are not available the queue does nothing.

#include <QString>

namespace vitalora {

class WriteQueue {
public:
    // The queue of the database file (no queue for an in-memory database or an empty path).
    explicit WriteQueue(const QString& databaseFile);
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Waits for this program's turn; leave() ends it. Nested calls are not counted: call once per
    // outermost transaction.
    void enter();
    void leave();
    bool isHeld() const { return slot_ >= 0; }

private:
    int fd_ = -1;
    qint64 slot_ = -1;   // the byte locked while this program's turn lasts, -1 when none
};

}  // namespace vitalora
