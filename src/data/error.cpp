/*
 * Builds the exception raised to callers, keeps one current-error record in the application state,
 * and ends the program. Setting the record overwrites the last one, and taking it leaves it empty.
 * endProgram asks the installed in-loop end first and throws only when there is none or it
 * declines.
 */
#include "data/error.h"

#include "data/app_state.h"

#include <QFileInfo>

namespace vitalora {

// what_ reads the members because the description parameter is already moved from; number_ and
// description_ must stay declared before it.
Error::Error(int number, QString description, QString source, std::source_location where)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      file_(QFileInfo(QString::fromUtf8(where.file_name())).fileName()),
      line_(static_cast<int>(where.line())),
      what_(QStringLiteral("%1: %2").arg(number_).arg(description_).toUtf8())
{
}

void setCurrentError(const Error& e)
{
    app().currentError = CurrentError{e.number(), e.source(), e.description(), e.line()};
}

void setCurrentError(int number, const QString& description, const QString& source)
{
    app().currentError = CurrentError{number, source, description, 0};
}

const CurrentError& currentError()
{
    return app().currentError;
}

CurrentError takeCurrentError()
{
    return std::exchange(app().currentError, CurrentError{});
}

namespace {

std::function<bool(int)>& inLoopEnd()
{
    static std::function<bool(int)> end;
    return end;
}

}  // namespace

void installInLoopEnd(std::function<bool(int code)> end)
{
    inLoopEnd() = std::move(end);
}

void endProgram(int code)
{
    if (inLoopEnd() && inLoopEnd()(code))
        return;
    throw ProgramEnd{code};
}

}  // namespace vitalora
