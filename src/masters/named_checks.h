#pragma once
// How the entry engine calls a field's or column's check by its name. The arguments: element 0
// the calling form, element 1 the control at stake (Empty for grid columns), element 2 the
// parameter written after "{" in the stored name ("chkx{abc}" calls chkx with "abc}"), element 3
// Empty. A validation check answers True to accept; anything else (False, nothing) refuses and
// keeps the focus in the field; the check shows its own message.
//
// A name that no library holds, and an error raised inside a check, refuse the value with a
// message saying so; an entry or leave hook that fails says so too.

#include "ui/function_libraries.h"

#include <QObject>
#include <QString>

namespace vitalora {

// Which libraries a call site asks: GlobalFunc alone, or commfunc when GlobalFunc has no such
// function (TextField: also when the GlobalFunc function failed with error 5).
enum class CheckLibraries { GlobalOnly, Both, TextField };

// The stored name split into the function's name (trimmed) and its parameter.
struct CheckName {
    QString name;
    QVariant parameter;   // Empty without "{"
};
CheckName parseCheckName(const QString& stored);

// Runs a validation check; true accepts. A blank name accepts.
bool runValidationCheck(const QString& stored, QObject* form, QObject* control, CheckLibraries libraries);
// Runs an entry or leave hook (the answer is not read). A blank name does nothing.
void runFieldHook(const QString& name, QObject* form, QObject* control, CheckLibraries libraries);

}  // namespace vitalora
