#include "ui/window_load.h"

namespace vitalora {

namespace {

int g_loads = 0; // loads running now, outside any modal form they show

QStringList& handlersInLoads()
{
    static QStringList contexts;
    return contexts;
}

} // namespace

bool windowLoadRunning()
{
    return g_loads > 0;
}

WindowLoadScope::WindowLoadScope()
{
    ++g_loads;
}

WindowLoadScope::~WindowLoadScope()
{
    --g_loads;
}

WindowLoadPause::WindowLoadPause() : paused_(std::exchange(g_loads, 0))
{
}

WindowLoadPause::~WindowLoadPause()
{
    g_loads = paused_;
}

void noteHandlerInLoad(const QString& context)
{
    handlersInLoads().append(context);
}

const QStringList& handlersRunInLoads()
{
    return handlersInLoads();
}

void clearHandlersRunInLoads()
{
    handlersInLoads().clear();
}

} // namespace vitalora
