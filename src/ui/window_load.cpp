#include "ui/window_load.h"

namespace vitalora {

namespace {

QStringList& handlersInLoads()
{
    static QStringList contexts;
    return contexts;
}

} // namespace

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
