/*
 * Puts the user's side around the functions of maintenance_commands.h: permission, choice or
 * confirmation, wait window, work and closing message, in that order where a command has them. A
 * step that is refused or cancelled returns before any data is changed. Exceptions are not caught
 * here, so when the work throws, the closing message is skipped and the error goes to the caller
 * of the menu procedure.
 */
#include "core/maintenance_menu.h"

#include "core/maintenance_commands.h"
#include "core/money_acts.h"
#include "data/main_procedures.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"

namespace vitalora {

namespace {

constexpr const char* kNoDepartmentYet = "dfsfdgsdf";   // matches no department: the list opens at once

// The wait window stands while the work runs; it lets no user input through, so no other command
// can start while the transaction is open.
template <typename Work> void withWait(const QString& caption, Work&& work)
{
    // The handle lives until this function is left, by return or by exception, so a caller's
    // closing message comes after the wait and not during it.
    const auto wait = dialogs().showWait(caption, {});
    work(*wait);
}

void billTotals(bool discharged)
{
    if (!askMoneyAct(MoneyAct::RepairEntries))
        return;
    withWait(QStringLiteral("Updateing Regn No. "), [discharged](WaitWindow&) { updateIpdBillTotals(discharged); });
}

void blankConsultant(bool ipd)
{
    if (!askMoneyAct(MoneyAct::RepairEntries))
        return;
    CodeLookup lookup;
    lookup.kind = QStringLiteral("S");
    lookup.code = QString::fromLatin1(kNoDepartmentYet);
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("dmast");
    lookup.listQuery = SqlFragment(QStringLiteral("select * from dmast"));
    lookup.orderField = QStringLiteral("code");
    lookup.orderChoices = QStringLiteral("code`name");
    lookup.listCaption = QStringLiteral("Search form");
    const QString department = validateCode(lookup);
    // A list left with Escape chooses nothing: no department, no change.
    if (department.trimmed().isEmpty())
        return;
    // Any answer but Yes leaves the lines as they were. The question names the department, so a
    // wrong pick in the list can still be noticed.
    if (msgBox(QStringLiteral("Are you sure you want to Blank the consultant code for dept ") + department +
                   QStringLiteral(" in billtr "),
               MsgButtons::YesNo, MsgIcon::None, {}, 2) != MsgResult::Yes)
        return;
    withWait(QStringLiteral("checking for dept ") + department,
             [&](WaitWindow&) { blankDepartmentConsultant(department, ipd); });
    msgBox(QStringLiteral("done"), MsgButtons::Ok, MsgIcon::Exclamation);
}

void consultantFromItem(bool ipd)
{
    if (!askMoneyAct(MoneyAct::RepairEntries))
        return;
    withWait(QStringLiteral("Checking For the Regn No."), [ipd](WaitWindow&) { setConsultantFromItem(ipd); });
    msgBox(QStringLiteral(" Done"), MsgButtons::Ok, MsgIcon::Exclamation);
}

void billRegister()
{
    if (!askMoneyAct(MoneyAct::RepairBillRegister))
        return;
    withWait(QStringLiteral("Checking for Billno "), [](WaitWindow&) { updateBillRegister(); });
}

void cardNumbers()
{
    copyCardNumbers();
    msgBox(QStringLiteral("Done"), MsgButtons::Ok, MsgIcon::Information);
}

void billDates()
{
    if (!askMoneyAct(MoneyAct::RepairEntries))
        return;
    // The old bill dates are overwritten and not kept, so the question has to come before the
    // update.
    if (msgBox(QStringLiteral("Are you sure to change bill date to discharge date"), MsgButtons::YesNo, MsgIcon::None,
               {}, 2) != MsgResult::Yes)
        return;
    setBillDateToDischarge();
}

void lineDescriptions()
{
    withWait(QStringLiteral("Refreshing "), [](WaitWindow&) { fillLineDescriptions(); });
}

void services()
{
    // This command passes its window on because synchronizeServices() rewrites the text for each
    // master. The pointer is valid only during the call.
    withWait(QStringLiteral("updating "), [](WaitWindow& wait) { synchronizeServices(&wait); });
}

void roomStatus()
{
    // The update leaves every room at V or O, so a room with some other status loses it.
    if (msgBox(QStringLiteral("Are You Sure You Want To Update Status of All Rooms"), MsgButtons::YesNo, MsgIcon::None,
               {}, 2) != MsgResult::Yes)
        return;
    updateRoomStatus();
}

void revisitDates()
{
    if (!isManager(true))
        return;
    // If the answer has no allowrun, value() gives an invalid QVariant and toBool() is false: a
    // missing answer counts as a refusal.
    const QVariantMap answer = forms().open(QStringLiteral("FRMCHKRUN"), {}, true);
    if (!answer.value(QStringLiteral("allowrun")).toBool())
        return;
    updateRevisitDates();
}

}  // namespace

void registerMaintenanceCommands()
{
    // The names are the keys under which the procedures are called, so a name changed here must
    // change for its callers too. The flag means IPD for the consultant commands, but discharged
    // for billTotals().
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"mnublnkconsfordpt_Click", [] { blankConsultant(true); }},
        {"mnublnkopd_Click", [] { blankConsultant(false); }},
        {"manhkjdh2_Click", [] { billTotals(true); }},
        {"manhkjdh1_Click", [] { billTotals(false); }},
        {"mnuupdconsipd_Click", [] { consultantFromItem(true); }},
        {"mnuupdcons_Click", [] { consultantFromItem(false); }},
        {"mnuupdbillreg_Click", billRegister},
        {"mnucardno_Click", cardNumbers},
        {"mnuupdtbilldate_Click", billDates},
        {"mnuupdtservname_Click", lineDescriptions},
        {"mnusyncser_Click", services},
        {"mnuupdtroomstat_Click", roomStatus},
        {"mnurevisitdate_Click", revisitDates},
    };
    // The command is captured by copy, since the array is gone once this function returns and the
    // procedures are called later. Arguments that come with a call are ignored.
    for (const auto& [name, command] : commands)
        mainProcedures().add(QString::fromLatin1(name), [command](const QVariantList&) { command(); });
}

}  // namespace vitalora
