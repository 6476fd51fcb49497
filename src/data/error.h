#pragma once
// Errors raised to callers, the record of the current error, and ending the program.

#include <QString>
#include <exception>
#include <functional>
#include <source_location>

namespace vitalora {

// A run-time error with a number, raised to the caller. An event handler catches it, records it
// with setCurrentError and shows its message.
class Error : public std::exception {
public:
    Error(int number, QString description, QString source = {},
          std::source_location where = std::source_location::current());

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const QString& file() const { return file_; }
    int line() const { return line_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    int number_;
    QString description_;
    QString source_;
    QString file_;
    int line_;
    QByteArray what_;
};

// Well-known error numbers.
namespace err {
constexpr int InvalidProcedureCall = 5;   // also: missing key in a collection
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int PathFileAccess = 75;
constexpr int ObjectNotSet = 91;
constexpr int NumberStillReserved = 111;
constexpr int MethodMissing = 438;
constexpr int DuplicateKey = 457;
constexpr int CollectionLookup = 1025;
constexpr int StatementFailed = 1122;
constexpr int SaveRefused = -1; // a rule refused a save: see SaveRefused
}  // namespace err

// A rule's refusal raised inside a save, so that the save's transaction rolls back. Its
// description is the whole message for the clerk, shown as it stands and never with a number.
class SaveRefused : public Error {
public:
    explicit SaveRefused(QString message, std::source_location where = std::source_location::current())
        : Error(err::SaveRefused, std::move(message), {}, where)
    {
    }
};
inline bool isRefusal(const Error& e)
{
    return e.number() == err::SaveRefused;
}

// What writeLog reads (and clears): the error an event handler caught last.
struct CurrentError {
    int number = 0;
    QString source;
    QString description;
    int line = 0;
    bool isSet() const { return number != 0 || !description.isEmpty(); }
};

void setCurrentError(const Error& e);
void setCurrentError(int number, const QString& description, const QString& source = {});
const CurrentError& currentError();
CurrentError takeCurrentError();

// Thrown by endProgram; unwinds to main(). Not a std::exception, so that handlers catching those
// let it pass; a catch-all must rethrow it.
struct ProgramEnd {
    int code = 0;
};

// Ends the program with the exit code. Outside the program's event loop (start-up steps) it throws
// ProgramEnd, which unwinds to main(). While the event loop runs, an exception must never cross it:
// the installed in-loop end (installInLoopEnd) records the code, closes the open forms and leaves
// the loop, and endProgram returns; the handler that called it then returns too, and Main ends the
// program the same way once the loop is left.
void endProgram(int code = 0);
// The in-loop end: answers True when it took the end over (the loop is running), False otherwise.
void installInLoopEnd(std::function<bool(int code)> end);

// Runs an event handler's work: an Error, or any other std::exception (as error 0), goes to
// onError; ProgramEnd passes through to main().
template <typename Step, typename OnError>
void runGuarded(Step&& step, OnError&& onError)
{
    try {
        step();
    } catch (const Error& e) {
        onError(e);
    } catch (const std::exception& e) {
        onError(Error(0, QString::fromUtf8(e.what())));
    }
}

}  // namespace vitalora
