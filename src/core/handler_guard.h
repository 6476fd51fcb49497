#pragma once
// The catch of a form's event handler: a failure of its work is recorded as the current error,
// written to the error log with the handler's context and shown to the user; the form goes on.
// A rule's refusal (SaveRefused) is only shown.

#include "data/error.h"
#include "data/error_log.h"
#include "data/ui_ports.h"

namespace vitalora {

template <typename Step> void runHandler(const QObject* form, const QString& context, Step&& step)
{
    runGuarded(step, [&](const Error& e) {
        if (isRefusal(e)) { // a rule's refusal: its message alone, nothing to log
            msgBox(e.description(), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        setCurrentError(e);
        writeLog(form, 1, context, false);
        msgBox(e.description(), MsgButtons::Ok, MsgIcon::Critical);
    });
}

}  // namespace vitalora
