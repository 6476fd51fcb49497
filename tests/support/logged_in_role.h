#pragma once
// The logged-in user as the table of acts takes it, for tests: the role, which the table alone holds
// and never hands out as text, and the menu items the start-up hid.

#include "core/menu_rights.h"
#include "core/money_acts.h"

#include <cstring>

namespace vitalora::test {

// MANAGER: the rows that compare the role exactly pass. ADMIN: the manager roles' row passes, the
// rows of MANAGER alone do not. USER: the rows of every role but USER refuse it.
inline bool loggedInAs(const char* role)
{
    if (std::strcmp(role, "MANAGER") == 0)
        return moneyActFree(MoneyAct::BackupOnClosing);
    if (std::strcmp(role, "ADMIN") == 0)
        return moneyActFree(MoneyAct::ManagerOption) && !moneyActFree(MoneyAct::TuningGrid);
    if (std::strcmp(role, "USER") == 0)
        return !moneyActFree(MoneyAct::TuningGridItem) && !moneyActFree(MoneyAct::ManagerOption);
    return false;
}

// The start-up's reading of the logged-in user's menu rights (applyUserMenuRights), with no window to
// hide items in: the acts ask the names read from then on.
inline void readMenuRightsAsStartUp()
{
    applyUserMenuRights([](const QString&, bool) { return true; });
}

}  // namespace vitalora::test
