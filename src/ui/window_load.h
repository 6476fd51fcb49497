#pragma once
// A window's load: what a window reads before the clerk sees it. Each form declares its load once,
// where it is registered (FormFactory::load, ui/form_runner.h), and the opener (openForm) runs it
// through runLoad after the form is made and before it is shown. A load that fails because the
// server is away leaves nothing on screen: the clerk is told that the window did not open whole.
//
// Inside a load the handler catches (runHandler, runLogged) do not swallow the server's absence:
// it goes on to runLoad, so a load that reaches one still opens whole or not at all. A handler run
// inside a load is noted (handlersRunInLoads), so that the test that opens every registered form
// finds a load that calls one.

#include "data/connection.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/load_pause.h"
#include "data/outcome_settlement.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"

#include <QStringList>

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

// Tells the user that the window did not open whole and closes it (see runLoad): after the load is
// over, so that a handler run while the message stands is a handler of its own.
inline void closeNotOpenedWhole(QWidget* form)
{
    msgBox(notOpenedWholeText(), MsgButtons::Ok, MsgIcon::Exclamation);
    closeUnopened(form);
}

// The contexts of the handlers (runHandler) run inside a window's load since the last clear.
void noteHandlerInLoad(const QString& context);
const QStringList& handlersRunInLoads();
void clearHandlersRunInLoads();

// Inside a load (on its own call stack, data/load_pause.h), the failure of a handler's step when the
// server is away is the load's: raised again (from inside the handler's catch) for runLoad to close
// the window. Anywhere else it stays the handler's.
inline void passServerAwayToLoad(const Error& e)
{
    if (windowLoadRunning() && !serverAwayLine(e).isEmpty())
        throw;
}

// Runs a window's load. It fails as a handler does, except when the server is away: a window that
// did not open whole is not left on screen, so the user is told to open it again, once the load is
// over, and the window is closed (nothing was typed yet). False when the window was closed so. Only
// the opener calls it.
template <typename Step> bool runLoad(QWidget* form, const QString& context, Step&& step)
{
    bool whole = true;
    {
        const WindowLoadScope loading;
        runGuarded(step, [&](const Error& e) {
            if (!serverAwayLine(e).isEmpty()) {
                whole = false;
                setCurrentError(e);
                writeLog(form, 1, context, false);
                return;
            }
            showHandlerFailure(form, context, e);
        });
    }
    if (!whole)
        closeNotOpenedWhole(form);
    tellSettledSaves();
    return whole;
}

} // namespace vitalora
