#include "data/load_pause.h"

#include <QCoreApplication>
#include <QThread>
#include <utility>

namespace vitalora {

namespace {

int g_loads = 0;   // loads running on this call stack, outside any pause
int g_level = 0;   // the event loop level the innermost of them runs at

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

}  // namespace

bool windowLoadRunning()
{
    return g_loads > 0 && g_level == loopLevel();
}

WindowLoadScope::WindowLoadScope() : outerLoads_(g_loads), outerLevel_(g_level)
{
    ++g_loads;
    g_level = loopLevel();
}

WindowLoadScope::~WindowLoadScope()
{
    g_loads = outerLoads_;
    g_level = outerLevel_;
}

WindowLoadPause::WindowLoadPause() : loads_(std::exchange(g_loads, 0)), level_(g_level)
{
}

WindowLoadPause::~WindowLoadPause()
{
    g_loads = loads_;
    g_level = level_;
}

void serveEvents(QEventLoop::ProcessEventsFlags flags)
{
    const WindowLoadPause others;
    QCoreApplication::processEvents(flags);
}

}  // namespace vitalora
