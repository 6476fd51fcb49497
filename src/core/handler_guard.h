#pragma once
// The catch of a form's event handler: a failure of its work is recorded as the current error,
// written to the error log with the handler's context and shown to the user; the form goes on.
// A rule's refusal (SaveRefused) is only shown. When the handler ends, what the settlement of the
// outcome journal found meanwhile is told (data/outcome_settlement.h). A window's load is no
// handler: the opener runs it (ui/window_load.h).

#include "core/money_acts.h"
#include "data/connection.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/outcome_settlement.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/window_load.h"

namespace vitalora {

// Whether the logged-in user may drop a save the journal holds undecided (data/outcome_settlement.h):
// the refusal to show, empty when the user may. The program installs it for the loads too
// (installUndecidedDropRight).
inline QString undecidedSaveDropRefusal()
{
    return moneyActRefusal(MoneyAct::DropUndecidedSave);
}

template <typename Step> void runHandler(const QObject* form, const QString& context, Step&& step)
{
    if (windowLoadRunning()) { // a load's step is no handler: see ui/window_load.h
        noteHandlerInLoad(context);
        runGuarded(step, [&](const Error& e) {
            passServerAwayToLoad(e);
            showHandlerFailure(form, context, e);
        });
        return;
    }
    runGuarded(step, [&](const Error& e) { showHandlerFailure(form, context, e); });
    tellSettledSaves(undecidedSaveDropRefusal);
}

// Work whose failure the form goes on past without a word to the user (a refresh, a step the
// next one does not need): the failure is logged with the context. True when the work got through.
// Inside a window's load the server's absence is the load's (it closes the window).
template <typename Step> bool runLogged(const QObject* form, const QString& context, Step&& step)
{
    bool failed = false;
    runGuarded(step, [&](const Error& e) {
        passServerAwayToLoad(e);
        failed = true;
        setCurrentError(e);
        writeLog(form, 1, context, false);
    });
    return !failed;
}

} // namespace vitalora
