#pragma once
// Whether a window's load is under way, and what pauses it. A load counts as running only on its
// own call stack: the opener marks it (WindowLoadScope, run by runLoad in ui/window_load.h), and
// whatever lets other events in while it runs pauses it: every message, question and input box
// (installDialogs sets the pause around the installed service, data/ui_ports.h), a modal form
// (runModal), and the one routine through which work serves events (serveEvents). An event loop
// begun inside the load (a box's own) leaves it behind as well. So a timer or handler that runs
// meanwhile is a handler of its own: it logs or shows its failure and never hands it to the load,
// and no exception reaches Qt's event loop.

#include <QEventLoop>

namespace vitalora {

// True on the call stack of a window's load, outside any box, modal form or event serving it shows.
bool windowLoadRunning();

// Marks the load under way for its lifetime (runLoad's own).
class WindowLoadScope {
public:
    WindowLoadScope();
    ~WindowLoadScope();
    WindowLoadScope(const WindowLoadScope&) = delete;
    WindowLoadScope& operator=(const WindowLoadScope&) = delete;

private:
    int outerLoads_;
    int outerLevel_;
};

// For its lifetime no load counts as running: a box, a modal form or events served while a load
// runs belong to the clerk and to the other windows, not to the load.
class WindowLoadPause {
public:
    WindowLoadPause();
    ~WindowLoadPause();
    WindowLoadPause(const WindowLoadPause&) = delete;
    WindowLoadPause& operator=(const WindowLoadPause&) = delete;

private:
    int loads_;
    int level_;
};

// Serves the events waiting while work goes on (a wait window's repaint, the clicks and ticks of a
// long fill or report), the running load paused meanwhile.
void serveEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

}  // namespace vitalora
