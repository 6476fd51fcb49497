#pragma once
// The two libraries of functions called by name: GlobalFunc (the field checks and add-new
// functions of the entry engine) and commfunc (the second library of checks and add-new
// functions). Each function takes one argument array and returns a value; the libraries are
// filled by the registerAll() of the subsystems that own the functions.
//
// The argument array: elements are QVariants; an element that stands for a form or a control holds
// a QObject* (objectArg), Nothing being a null QObject*, Empty an invalid QVariant. An add-new
// function gets (the list form it was started from, the calling form, the control that receives
// the new code, Empty); it lets the user create the master row, puts the new code into the
// control's text and closes the list form.

#include "data/name_registry.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>

namespace vitalora {

using NamedCallArgs = QVariantList;
using FunctionLibrary = NameRegistry<QVariant(NamedCallArgs&)>;

FunctionLibrary& globalFunc();   // GlobalFunc
FunctionLibrary& commFunc();     // commfunc

// Calls the function on GlobalFunc, or on commfunc when GlobalFunc has no function of that name;
// error 438 when neither has it. An error raised inside the function reaches the caller as it is
// (a 438 raised by a GlobalFunc function does not send the call on to commfunc).
QVariant callLibraryFunction(const QString& name, NamedCallArgs& args);

// An argument element holding the object (Nothing for nullptr).
QVariant objectArg(QObject* object);
// The object of an element; nullptr for Nothing, Empty or a missing element.
QObject* argObject(const NamedCallArgs& args, int index);
// The object of an element as a T; error 91 when it is Nothing or not a T.
template <typename T>
T* requireArg(const NamedCallArgs& args, int index)
{
    T* object = qobject_cast<T*>(argObject(args, index));
    if (!object)
        throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return object;
}

// The argument of an add-new function: (list form, calling form, control, Empty).
NamedCallArgs addFunctionArguments(QObject* listForm, QObject* callingForm, QObject* control);
// An add-new function that failed: the failure is logged with the function's name and said.
void tellAddFailure(const Error& e, const QString& functionName);

}  // namespace vitalora
