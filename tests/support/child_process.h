#pragma once
// Child processes for concurrency tests. The test executable itself is the child: it is started
// with --vitalora-child=NAME and runs the child routine registered under that name, with the
// parent's environment (program folder, database). Child routines are defined in test files:
//
//   VITALORA_CHILD(drawNumbers) { ...; return 0; }   // args: QStringList of extra arguments

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;

namespace vitalora::test {

using ChildRoutine = std::function<int(const QStringList& args)>;

bool registerChild(const char* name, ChildRoutine routine);
// Runs the registered routine when the process was started as a child; returns its exit code, or
// -1 when this is not a child run.
int runChildIfAsked(int argc, char** argv);

struct ChildResult {
    int exitCode = -1;
    QByteArray output;   // standard output and error together
};

class Child {
public:
    Child(const QString& name, const QStringList& args = {});
    ~Child();
    // Waits (at most timeoutMs) and returns the exit code and output; a child that does not end
    // in time is killed and reported with exit code -1.
    ChildResult wait(int timeoutMs = 60000);
    // Ends the child at once, as a power cut would (SIGKILL on Unix), and waits for its end.
    void kill();

private:
    std::unique_ptr<QProcess> process_;
};

// A meeting point of child processes racing one another: each leaves its mark for the stage in
// the folder and waits (at most a minute) until `count` children left theirs.
void meetOtherChildren(const QString& folder, const QString& stage, const QString& me, int count);

}  // namespace vitalora::test

#define VITALORA_CHILD(name)                                                                             \
    static int vitaloraChild_##name(const QStringList& args);                                            \
    static const bool vitaloraChildRegistered_##name =                                                   \
        ::vitalora::test::registerChild(#name, vitaloraChild_##name);                                    \
    static int vitaloraChild_##name([[maybe_unused]] const QStringList& args)
