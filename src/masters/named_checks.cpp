/*
 * Turns a check or hook name stored with a field into a call of a library function. Both entry
 * points first make sure that a library open to the call site holds the name, then call it through
 * callChecked(), and turn a raised Error into a log entry and a message. For a validation check
 * each of these failures also refuses the value.
 */
#include "masters/named_checks.h"

#include "data/error_log.h"
#include "data/ui_ports.h"

namespace vitalora {

namespace {

QString unknownCheckMessage(const QString& name)
{
    return QStringLiteral("The check \"%1\" is not available, so this value cannot be accepted.").arg(name);
}

// Calls the function in the libraries the site asks; raises 438 when none holds it.
QVariant callChecked(const QString& name, NamedCallArgs& args, CheckLibraries libraries)
{
    const FunctionLibrary::Function* first = globalFunc().find(name);
    const FunctionLibrary::Function* second =
        libraries == CheckLibraries::GlobalOnly ? nullptr : commFunc().find(name);
    if (first) {
        // The error 5 fallback needs both a TextField call and a second function to fall back on.
        // In all other cases the GlobalFunc result or error is final.
        if (libraries != CheckLibraries::TextField || !second)
            return (*first)(args);
        try {
            return (*first)(args);
        } catch (const Error& e) {
            // Only error 5 moves on to commfunc; any other error means that the check itself
            // failed, and goes to the caller.
            if (e.number() != err::InvalidProcedureCall)
                throw;
        }
        return (*second)(args);
    }
    if (second)
        return (*second)(args);
    return (libraries == CheckLibraries::GlobalOnly ? globalFunc() : commFunc()).call(name, args);
}

bool isKnown(const QString& name, CheckLibraries libraries)
{
    return globalFunc().has(name) || (libraries != CheckLibraries::GlobalOnly && commFunc().has(name));
}

void reportFailure(const QObject* form, const QString& name, const Error& e)
{
    // writeLog() is not given the error, so it is made the current one first.
    setCurrentError(e);
    writeLog(form, 1, QStringLiteral("While running the check ") + name, false);
    msgBox(QStringLiteral("The check \"%1\" failed: %2").arg(name, e.description()), MsgButtons::Ok,
           MsgIcon::Exclamation);
}

}  // namespace

CheckName parseCheckName(const QString& stored)
{
    const QString trimmed = stored.trimmed();
    const qsizetype brace = trimmed.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return {trimmed, QVariant()};
    const QString rest = trimmed.mid(brace + 1);
    // The parameter ends at a second brace: "chkx{abc{def" gives the name chkx and the parameter
    // "abc". "chkx{" gives an empty string, unlike plain "chkx", which gives an Empty parameter.
    return {trimmed.left(brace).trimmed(), rest.section(QLatin1Char('{'), 0, 0)};
}

bool runValidationCheck(const QString& stored, QObject* form, QObject* control, CheckLibraries libraries)
{
    const CheckName check = parseCheckName(stored);
    if (check.name.isEmpty())
        return true;
    if (!isKnown(check.name, libraries)) {
        msgBox(unknownCheckMessage(check.name), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    NamedCallArgs args{objectArg(form), control ? objectArg(control) : QVariant(), check.parameter, QVariant()};
    try {
        const QVariant answer = callChecked(check.name, args, libraries);
        // A function that returns nothing gives an invalid answer, which counts as a refusal.
        return answer.isValid() && answer.toBool();
    } catch (const Error& e) {
        reportFailure(form, check.name, e);
        return false;
    }
}

void runFieldHook(const QString& name, QObject* form, QObject* control, CheckLibraries libraries)
{
    // The name is only trimmed here, not split at "{", and the function receives two arguments,
    // without the parameter elements of a validation check.
    if (name.trimmed().isEmpty())
        return;
    if (!isKnown(name.trimmed(), libraries)) {
        msgBox(unknownCheckMessage(name.trimmed()), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    NamedCallArgs args{objectArg(form), control ? objectArg(control) : QVariant()};
    try {
        callChecked(name.trimmed(), args, libraries);
    } catch (const Error& e) {
        reportFailure(form, name.trimmed(), e);
    }
}

}  // namespace vitalora
