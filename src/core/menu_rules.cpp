/*
 * Answers the main window's questions about its commands by asking the registries of forms and
 * procedures and the table of acts. It keeps no state, so each answer reflects the registries and
 * the logged-in user at the moment of the call.
 */
#include "core/menu_rules.h"

#include "core/money_acts.h"
#include "data/ui_ports.h"

namespace vitalora {

bool isCommandBuilt(const MenuCommand& command)
{
    // The target is looked up according to the command's kind; the window's own steps name their
    // forms in needs instead. A form with a thenProcedure, such as serviceReport, must pass both
    // look-ups.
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
    // Each guard is a row of the table of acts, with its own message or none.
    switch (guard) {
    case Guard::None: return true;
    case Guard::G1: return askMoneyAct(MoneyAct::ManagerOption);
    case Guard::G2: return askMoneyAct(MoneyAct::TuningGrid);
    case Guard::G3: return askMoneyAct(MoneyAct::TuningForm);
    case Guard::G4: return askMoneyAct(MoneyAct::MoveAdvance);
    case Guard::G5: return askMoneyAct(MoneyAct::CancelReceipt);
    case Guard::G6: return askMoneyAct(MoneyAct::ConvertDosData);
    }
    // A value that matches no case is refused, not let through.
    return false;
}

bool tuningGridEnabled()
{
    return moneyActFree(MoneyAct::TuningGridItem);
}

bool adminOptionsEnabled()
{
    return moneyActFree(MoneyAct::AdministrationOptions);
}

bool labEntriesVisible(bool labLinkOn)
{
    return labLinkOn;
}

QVariantMap goodByeMembers()
{
    QVariantMap members{{QStringLiteral("showwarn"), true},
                        {QStringLiteral("warnmsg"),
                         QStringLiteral("It's highly recommendable to take the backup of your database at regular "
                                        "intervals to avoid any loss of Data")}};
    // The key is added only when the act is free; otherwise the map has no showbackupbutton at
    // all, not one set to false.
    if (moneyActFree(MoneyAct::BackupOnClosing))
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
