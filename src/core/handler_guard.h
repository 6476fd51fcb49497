#pragma once
// The catch of a form's event handler: a failure of its work is recorded as the current error,
// written to the error log with the handler's context and shown to the user; the form goes on.
// A rule's refusal (SaveRefused) is only shown. When the handler ends, what the settlement of the
// outcome journal found meanwhile is told (data/outcome_settlement.h).

#include "core/money_acts.h"
#include "data/connection.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/outcome_settlement.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"

namespace vitalora {

// What a handler does with its work's failure: a rule's refusal shows its message alone, nothing
// to log; any other failure is recorded, logged with the context and shown.
inline void showHandlerFailure(const QObject* form, const QString& context, const Error& e)
{
    if (isRefusal(e)) {
        msgBox(e.description(), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    setCurrentError(e);
    writeLog(form, 1, context, false);
    msgBox(e.description(), MsgButtons::Ok, MsgIcon::Critical);
}

// Whether the logged-in user may drop a save the journal holds undecided (data/outcome_settlement.h):
// the refusal to show, empty when the user may.
inline QString undecidedSaveDropRefusal()
{
    return moneyActRefusal(MoneyAct::DropUndecidedSave);
}

template <typename Step> void runHandler(const QObject* form, const QString& context, Step&& step)
{
    runGuarded(step, [&](const Error& e) { showHandlerFailure(form, context, e); });
    tellSettledSaves(undecidedSaveDropRefusal);
}

// Tells the user that the window did not open whole and closes it (see runLoad).
inline void closeNotOpenedWhole(QWidget* form, const QString& context, const Error& e)
{
    setCurrentError(e);
    writeLog(form, 1, context, false);
    msgBox(notOpenedWholeText(), MsgButtons::Ok, MsgIcon::Exclamation);
    closeUnopened(form);
}

// A window's load. It fails as a handler does, except when the server is away: a window that did
// not open whole is not left on screen, so the user is told to open it again and the window is
// closed (nothing was typed yet). False when the window was closed so.
template <typename Step> bool runLoad(QWidget* form, const QString& context, Step&& step)
{
    bool whole = true;
    runGuarded(step, [&](const Error& e) {
        if (!serverAwayLine(e).isEmpty()) {
            whole = false;
            closeNotOpenedWhole(form, context, e);
            return;
        }
        showHandlerFailure(form, context, e);
    });
    tellSettledSaves(undecidedSaveDropRefusal);
    return whole;
}

// Work whose failure the form goes on past without a word to the user (a refresh, a step the
// next one does not need): the failure is logged with the context. True when the work got through.
template <typename Step> bool runLogged(const QObject* form, const QString& context, Step&& step)
{
    bool failed = false;
    runGuarded(step, [&](const Error& e) {
        failed = true;
        setCurrentError(e);
        writeLog(form, 1, context, false);
    });
    return !failed;
}

} // namespace vitalora
