#pragma once
// The master hooks: the entry form and the grid view ask, at each record action ("ADD", "EDIT",
// "DEL", "OK", "EXIT", "Print"), for the hook of the master named by the form's tag. A hook answers
// one letter: "C" go on (the form does its own work), "X" the hook did the work, "R" the hook
// refused the save after saying why, "E" failure (the form reports it). Tags and actions compare
// exactly, letter case included. A master without a hook for the action is served by the commfunc
// member named "chk" + action + tag ("chkOKCLIENT"), called with the form alone, whose answer is
// passed on; without one either it gets "C".

#include <QObject>
#include <QString>
#include <functional>

namespace vitalora {

using MasterHook = std::function<QString(QObject* form)>;

// Installs (or replaces) the hook of a tag and action.
void installMasterHook(const QString& tag, const QString& action, MasterHook hook);
void clearMasterHooks();

// The answer of the hook for the form's tag (its "tag" property) and the action; "C" when none.
// Errors of an installed hook reach the caller, which reports them and stops the action; an error
// inside a commfunc member is shown here and answers "E".
QString dispatchMasterHook(QObject* form, const QString& action);

// The side-grid loaders: for a master with a side grid, the loader of its tag reloads the form's
// rsGrid for the record shown. A tag without a loader leaves rsGrid as it is.
using SideGridLoader = std::function<void(QObject* form)>;
void installSideGridLoader(const QString& tag, SideGridLoader loader);
void loadMasterSubGrid(QObject* form);

}  // namespace vitalora
