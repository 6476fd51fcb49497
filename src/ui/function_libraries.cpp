#include "ui/function_libraries.h"

#include "data/error_log.h"
#include "data/ui_ports.h"

namespace vitalora {

FunctionLibrary& globalFunc()
{
    static FunctionLibrary library(QStringLiteral("GlobalFunc"));
    return library;
}

FunctionLibrary& commFunc()
{
    static FunctionLibrary library(QStringLiteral("commfunc"));
    return library;
}

QVariant callLibraryFunction(const QString& name, NamedCallArgs& args)
{
    // The library is chosen by whether it has the name, so that a 438 raised inside a function is
    // never taken for a missing function.
    if (globalFunc().has(name))
        return globalFunc().call(name, args);
    return commFunc().call(name, args);
}

QVariant objectArg(QObject* object)
{
    return QVariant::fromValue(object);
}

QObject* argObject(const NamedCallArgs& args, int index)
{
    if (index < 0 || index >= args.size() || !args.at(index).canConvert<QObject*>())
        return nullptr;
    return args.at(index).value<QObject*>();
}

NamedCallArgs addFunctionArguments(QObject* listForm, QObject* callingForm, QObject* control)
{
    return {objectArg(listForm), objectArg(callingForm), objectArg(control), QVariant()};
}

void tellAddFailure(const Error& e, const QString& functionName)
{
    setCurrentError(e);
    writeLog(nullptr, 1, QStringLiteral("add new ") + functionName, false);
    msgBox(e.description(), MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace vitalora
