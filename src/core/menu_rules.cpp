#include "core/menu_rules.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"

namespace vitalora {

bool isCommandBuilt(const MenuCommand& command)
{
    if (command.kind == CommandKind::Procedure && !mainProcedures().has(command.target))
        return false;
    if (command.kind == CommandKind::Form && !forms().isBuilt(command.target))
        return false;
    if (!command.thenProcedure.isEmpty() && !mainProcedures().has(command.thenProcedure))
        return false;
    for (const QString& form : command.needs)
        if (!forms().isBuilt(form))
            return false;
    return true;
}

bool passGuard(Guard guard)
{
    // The role as stored by the start-up (trimmed, upper case); each guard compares it in the form
    // it always has, so a role that reached app() some other way is judged the same way.
    const QString role = app().currentRole;
    switch (guard) {
    case Guard::None:
        return true;
    case Guard::G1:
        return isManager(true);
    case Guard::G2:
    case Guard::G6:
        if (role.toUpper() == u"MANAGER")
            return true;
        if (guard == Guard::G2)
            msgBox(QStringLiteral("Only Manager Can Access This Option"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    case Guard::G3:
        return role == u"MANAGER";
    case Guard::G4:
        return role.trimmed().toUpper() == u"MANAGER";
    case Guard::G5:
        if (const QString refusal = moneyActRefusal(MoneyAct::CancelReceipt); !refusal.isEmpty()) {
            msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        return true;
    }
    return false;
}

bool tuningGridEnabled(const QString& role)
{
    return role.trimmed() != u"USER";
}

bool adminOptionsEnabled(const QString& role)
{
    return role.toUpper() == u"MANAGER";
}

bool labEntriesVisible(bool labLinkOn)
{
    return labLinkOn;
}

bool receiptDeletionAllowed()
{
    if (isYes(getTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("N"))))
        return true;
    msgBox(QStringLiteral("No deletion of receipt can be done"));
    return false;
}

QVariantMap goodByeMembers(const QString& role)
{
    QVariantMap members{{QStringLiteral("showwarn"), true},
                        {QStringLiteral("warnmsg"),
                         QStringLiteral("It's highly recommendable to take the backup of your database at regular "
                                        "intervals to avoid any loss of Data")}};
    if (role == u"MANAGER")
        members.insert(QStringLiteral("showbackupbutton"), true);
    return members;
}

QStringList calculatorPrograms()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("calc")};
#else
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
            QStringLiteral("galculator"), QStringLiteral("qalculate-qt"), QStringLiteral("qalculate-gtk"),
            QStringLiteral("xcalc")};
#endif
}

}  // namespace vitalora
