#include "masters/master_hooks.h"

#include "data/error.h"
#include "data/ui_ports.h"
#include "ui/function_libraries.h"

#include <QHash>
#include <QVariant>

namespace vitalora {

namespace {

QHash<QString, MasterHook>& hooks()
{
    static QHash<QString, MasterHook> table;
    return table;
}

QString hookKey(const QString& tag, const QString& action)
{
    return tag + QChar(0x1f) + action;
}

QHash<QString, SideGridLoader>& loaders()
{
    static QHash<QString, SideGridLoader> table;
    return table;
}

}  // namespace

void installMasterHook(const QString& tag, const QString& action, MasterHook hook)
{
    hooks().insert(hookKey(tag, action), std::move(hook));
}

void clearMasterHooks()
{
    hooks().clear();
    loaders().clear();
}

QString dispatchMasterHook(QObject* form, const QString& action)
{
    const QString tag = form ? form->property("tag").toString() : QString();
    const auto it = hooks().constFind(hookKey(tag, action));
    if (it != hooks().cend())
        return (*it)(form);
    // A master without a hook of its own may have one in commfunc, named after the action and tag.
    const QString member = QStringLiteral("chk") + action.trimmed() + tag.trimmed();
    if (!commFunc().has(member))
        return QStringLiteral("C");
    NamedCallArgs args{objectArg(form)};
    // A failure inside the member is said, and answers "E": the form must not go on as if nothing
    // happened.
    try {
        return commFunc().call(member, args).toString();
    } catch (const Error& e) {
        msgBox(e.description());
    } catch (const std::exception& e) {
        msgBox(QString::fromLocal8Bit(e.what()));
    }
    return QStringLiteral("E");
}

void installSideGridLoader(const QString& tag, SideGridLoader loader)
{
    loaders().insert(tag, std::move(loader));
}

void loadMasterSubGrid(QObject* form)
{
    const auto it = loaders().constFind(form ? form->property("tag").toString() : QString());
    if (it != loaders().cend())
        (*it)(form);
}

}  // namespace vitalora
