/*
 * Decides whether the logged-in user may make an act, by finding the act's row in one constant
 * table and testing it against the role and hidden menu items kept here, the stored settings and
 * the facts passed in. A question first goes through whoRefusal (setting, role, menu right), then,
 * unless the row's free test passes, through the row's checks of the facts in a fixed order. The
 * first refusal text ends the question, and an empty text means yes. moneyActFree walks the same
 * row before a value is typed, so a window and the routine under it follow one rule.
 * setLoggedInRole and setHiddenMenuItems must run before the first question, because the answers
 * read the state they fill.
 */
#include "core/money_acts.h"

#include "core/menu_rights.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/ui_ports.h"

#include <QLocale>

namespace vitalora {

namespace {

// The logged-in user's role as the start-up or the password form handed it over, and the menu items
// the start-up hid from the user.
struct LoggedIn {
    // Kept as handed over, with blanks and case untouched, because some rows compare it exactly.
    // Normalising it here would let a stored "Manager" pass the rows that ask for MANAGER with
    // Spelled::Exact.
    QString role;
    // Compared without regard to case in hiddenItem, so the names need not match the table's
    // spelling of an item letter for letter.
    QStringList hiddenItems;
};

// The one place where the login state lives. It is returned by reference, so the two setters write
// the same object that the tests read.
LoggedIn& loggedIn()
{
    // A static inside the function is built on the first call, so the state exists even when
    // another file's static initialiser asks first.
    static LoggedIn state;
    return state;
}

// Who passes a role test.
enum class Who : unsigned char {
    // The default of RoleTest, so a row that names no need, such as CloseDay, is decided by its
    // menu right or its checks alone.
    Anyone,
    // The default of ActRule::free: a row with checks then exempts no role from them unless it
    // names one.
    Nobody,
    Manager,        // MANAGER alone
    ManagerOrAdmin, // MANAGER or ADMIN
    AllButUser,     // every role but USER
};

// How the role is compared, as the act's own rule spells it.
enum class Spelled : unsigned char {
    Exact,        // as stored, no trimming, case as stored
    Upper,        // upper-cased, not trimmed
    TrimmedUpper, // trimmed and upper-cased
    Trimmed,      // trimmed, case as stored
};

using Setting = bool (*)();

// A role test: the role, compared as spelled, among who; or a setting that lets every role pass.
struct RoleTest {
    Who who = Who::Anyone;
    Spelled spelled = Spelled::Exact;
    // A plain function pointer, which keeps the table constexpr; the lambdas in the rows convert
    // to it because they capture nothing. It is called at the time of each test, not when the
    // table is built.
    Setting orSetting = nullptr;
};

// The checks of an act's facts, each leaving the row's free roles alone.
enum Check : unsigned {
    // The values are single bits, so one row can combine several checks: ChangeStoredPayment
    // carries StoredPaymentRights and DateAroundStored together. A new check needs an unused bit,
    // a case in checkRefusal and a place in kChecks, since the loops ask only what kChecks lists.
    StoredPaymentRights = 1u << 0, // the user's MODIRCT row of the bill kind
    DateAroundNow = 1u << 1,       // SYMODIDATE days either side of the server's day
    DateAroundStored = 1u << 2,    // SYMODIDATE days either side of the stored date
    RateRule = 1u << 3,            // a charge off the master's rate; a master rate of 0 is free
    BillRateRule = 1u << 4,        // a bill line's rate off its own; with SYCHZRATE Y a rate <= 0 is free
    KeepsAmount = 1u << 5,         // the stored amount kept
    StoredServiceRights = 1u << 6, // the user's MODIRCT row of OPD services (the correction applies it)
};

constexpr const char* kNeedManager = "You need Manager password to access this option";
// Also the default refusal of a row, so a row that gives no text of its own, such as
// CancelReceipt, answers with this one.
constexpr const char* kManagerOnly = "Sorry this option can only be run by Manager";

// One row of the table. The rows use designated initialisers, which must follow the order of the
// fields here, so moving a field means reordering the rows that name it. need and free do
// different work: need decides who may make the act at all, while free only exempts a role from
// the checks of the facts and has no effect on a row whose checks are 0.
struct ActRule {
    MoneyAct act;
    const char* name;            // how the refusals name the act
    RoleTest need{};             // who makes the act at all
    const char* refusal = kManagerOnly;
    MsgIcon icon = MsgIcon::None; // how askMoneyAct shows a refusal
    // Silences the message box only: moneyActRefusal still returns the row's text for a silent
    // row.
    bool silent = false;          // askMoneyAct shows nothing: the act's rule says nothing
    Setting required = nullptr;   // a setting without which nobody makes the act
    const char* requiredRefusal = "";
    // Decides which text a user sees when both the setting and the role refuse. With SYOPDELRECT
    // off, a USER hears "No deletion of receipt can be done" for DeleteReceipt, which sets this,
    // but the manager password text for DeleteOldRecords, which does not.
    bool requiredFirst = false;   // the setting is asked before the role
    const char* menu = "";        // the menu item whose right the act asks, and its caption
    const char* caption = "";
    // Empty means the item in menu serves every bill kind.
    const char* ipdMenu = "";     // the item for the bill kind "I", when it has one of its own
    const char* ipdCaption = "";
    unsigned checks = 0;          // the checks of the facts
    RoleTest free{Who::Nobody};   // whom the facts leave free
};

// Takes plain character literals so that the lambdas in the table stay short, and turns them into
// QString only when the setting is asked.
bool tuningYes(const char* code, const char* defaultValue)
{
    return isYes(getTuning(QString::fromLatin1(code), QString::fromLatin1(defaultValue)));
}

// The table of acts and the rights they need.
constexpr ActRule kActs[] = {
    {.act = MoneyAct::NewPayment, .name = "save a payment", .checks = DateAroundNow,
     .free = {Who::Manager, Spelled::Upper}},
    {.act = MoneyAct::ChangeStoredPayment, .name = "change a stored payment",
     .checks = StoredPaymentRights | DateAroundStored, .free = {Who::Manager, Spelled::Upper}},
    {.act = MoneyAct::TypeCharge, .name = "change a charge", .checks = RateRule,
     .free = {Who::Manager, Spelled::TrimmedUpper, [] { return upperY("syopchnamt", "N"); }}},
    {.act = MoneyAct::TypeConsultationCharge, .name = "change the consultation charge", .checks = RateRule,
     .free = {Who::ManagerOrAdmin, Spelled::TrimmedUpper, [] { return upperY("syopchnamt", "N"); }}},
    {.act = MoneyAct::CancelVisit, .name = "cancel a visit", .menu = "mnucancopdrcpt", .caption = "Refund OPD"},
    {.act = MoneyAct::MoveAdvance, .name = "transfer a payment to a booking advance",
     .need = {Who::Manager, Spelled::TrimmedUpper},
     .refusal = "Only a manager can transfer a payment to a booking advance.", .silent = true},
    {.act = MoneyAct::RemoveStoredMoney, .name = "remove stored money", .need = {Who::Manager, Spelled::TrimmedUpper},
     .refusal = "The wizard removes all stored data: only a manager can run it on a database that holds bills.",
     .icon = MsgIcon::Exclamation},
    {.act = MoneyAct::DeleteOldRecords, .name = "delete old records", .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper},
     .refusal = kNeedManager, .required = [] { return tuningYes("SYOPDELRECT", "N"); },
     .requiredRefusal = "Sorry no deletion is allowed"},
    {.act = MoneyAct::ImportMoneyTables, .name = "import the tables of money",
     .need = {Who::Manager, Spelled::TrimmedUpper}, .refusal = "You need Manager Access to run this option"},
    {.act = MoneyAct::RemovePanelAdjustment, .name = "delete a panel adjustment",
     .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper}, .refusal = "Only a Manager or an Admin can delete an adjustment"},
    {.act = MoneyAct::TypeBillRate, .name = "change a bill line's rate", .checks = BillRateRule,
     .free = {Who::Manager, Spelled::Exact, [] { return getTuning(QStringLiteral("SYCHIRATE")).toUpper() == u"Y"; }}},
    {.act = MoneyAct::CancelReceipt, .name = "cancel a receipt",
     .need = {Who::Manager, Spelled::Exact, [] { return tuningYes("SYUSRCANRCT", ""); }},
     .icon = MsgIcon::Exclamation},
    {.act = MoneyAct::CancelRefund, .name = "cancel a refund",
     .need = {Who::Manager, Spelled::Exact, [] { return tuningYes("SYUSRCANRCT", ""); }},
     .icon = MsgIcon::Exclamation},
    {.act = MoneyAct::RefundReceipt, .name = "refund a receipt", .menu = "mnucancopdrcpt", .caption = "Refund OPD"},
    {.act = MoneyAct::DeleteReceipt, .name = "delete a receipt", .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper},
     .refusal = kNeedManager, .required = [] { return tuningYes("SYOPDELRECT", "N"); },
     .requiredRefusal = "No deletion of receipt can be done", .requiredFirst = true, .menu = "mnudelrectno",
     .caption = "Delete Rect. No."},
    {.act = MoneyAct::DeleteStoredPayment, .name = "delete a payment", .need = {Who::AllButUser, Spelled::Upper},
     .refusal = "Need Manager password to delete the payments"},
    {.act = MoneyAct::DeleteIpdRegistration, .name = "delete a registration",
     .need = {Who::Manager, Spelled::TrimmedUpper},
     .refusal = "Sorry only Manager has the authority to Delete a Registration Number "},
    {.act = MoneyAct::ChangeStoredRefund, .name = "change a stored refund", .checks = KeepsAmount,
     .free = {Who::AllButUser, Spelled::Trimmed}},
    {.act = MoneyAct::ChangeStoredAdjustment, .name = "change a stored adjustment", .checks = KeepsAmount,
     .free = {Who::AllButUser, Spelled::Trimmed}},
    {.act = MoneyAct::SetModifyRights, .name = "change the modification restrictions",
     .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper}, .refusal = kNeedManager, .menu = "mnumodopdrct",
     .caption = "Modify OPD Receipts", .ipdMenu = "mnumodipdrct", .ipdCaption = "Modify IPD Receipts"},
    {.act = MoneyAct::MarkFinalizedBills, .name = "finalise bills", .need = {Who::Manager, Spelled::Upper},
     .refusal = "Only Manager Can Access This Option", .menu = "mnufinalize", .caption = "Bill Finalisation"},
    {.act = MoneyAct::UnmarkFinalizedBill, .name = "unmark a finalised bill", .need = {Who::Manager, Spelled::TrimmedUpper},
     .refusal = "Sorry you cannot UNMARK FINALIZED BILL"},
    {.act = MoneyAct::ServiceRestrictions, .name = "change a stored OPD service", .checks = StoredServiceRights,
     .free = {Who::Manager, Spelled::Upper}},
    {.act = MoneyAct::CloseDay, .name = "close a day", .icon = MsgIcon::Exclamation, .menu = "mnudayclose",
     .caption = "Day Close"},
    {.act = MoneyAct::OpenInbox, .name = "open the inbox", .icon = MsgIcon::Exclamation, .menu = "mnuinbox",
     .caption = "Message Inbox"},
    {.act = MoneyAct::DropUndecidedSave, .name = "drop an undecided save",
     .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper}, .refusal = kNeedManager},
    {.act = MoneyAct::SaveUsers, .name = "change the users", .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper},
     .refusal = kNeedManager, .menu = "mnuuser", .caption = "&Users"},
    {.act = MoneyAct::SaveMenuRights, .name = "change the menu rights",
     .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper}, .refusal = kNeedManager, .menu = "mnuuserrghts",
     .caption = "&User Menu Rights"},
    {.act = MoneyAct::RunStatements, .name = "run commands", .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper},
     .refusal = "Only an administrator can run commands", .menu = "runcmd1", .caption = "Run Command"},

    {.act = MoneyAct::ManagerOption, .name = "use a manager's option",
     .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper}, .refusal = kNeedManager},
    {.act = MoneyAct::TuningGrid, .name = "change the settings", .need = {Who::Manager, Spelled::Upper},
     .refusal = "Only Manager Can Access This Option", .icon = MsgIcon::Exclamation},
    {.act = MoneyAct::TuningGridItem, .name = "reach the settings grid", .need = {Who::AllButUser, Spelled::Trimmed},
     .silent = true},
    {.act = MoneyAct::TuningForm, .name = "open the settings form", .need = {Who::Manager, Spelled::Exact},
     .silent = true},
    {.act = MoneyAct::ConvertDosData, .name = "convert old data", .need = {Who::Manager, Spelled::Upper},
     .silent = true},
    {.act = MoneyAct::AdministrationOptions, .name = "reach the administration options",
     .need = {Who::Manager, Spelled::Upper}, .silent = true},
    {.act = MoneyAct::BackupOnClosing, .name = "back up on closing", .need = {Who::Manager, Spelled::Exact},
     .silent = true},
    {.act = MoneyAct::KeepManagerMenuItems, .name = "keep the security items", .need = {Who::Manager, Spelled::Exact},
     .silent = true},
    {.act = MoneyAct::RepairEntries, .name = "repair old entries", .need = {Who::Manager, Spelled::Exact},
     .refusal = "Only manager has the right to use", .icon = MsgIcon::Exclamation},
    {.act = MoneyAct::RepairBillRegister, .name = "fill the bill register", .need = {Who::Manager, Spelled::Upper},
     .refusal = "Only manager Can Access", .icon = MsgIcon::Exclamation},
    {.act = MoneyAct::DeleteEveryonesMessages, .name = "delete every user's messages",
     .need = {Who::Manager, Spelled::Exact}, .silent = true},
    {.act = MoneyAct::StoredManagerRole, .name = "be shown as a manager", .need = {Who::Manager, Spelled::TrimmedUpper},
     .silent = true},
    {.act = MoneyAct::SetUpManager, .name = "manage the new hospital", .need = {Who::Manager, Spelled::TrimmedUpper},
     .silent = true},

    {.act = MoneyAct::ExtraOptionsRun, .name = "run an extra option", .need = {Who::Manager, Spelled::TrimmedUpper},
     .refusal = "You need Manager Access to run this option"},
    {.act = MoneyAct::ExtraOptionsUse, .name = "use an extra option", .need = {Who::Manager, Spelled::TrimmedUpper},
     .refusal = "You need Manager Access to use this option"},
    {.act = MoneyAct::ExtraOptionsCounters, .name = "reset the counters", .need = {Who::Manager, Spelled::Upper},
     .refusal = "YOU CAN'T ACCESS THIS FORM"},

    {.act = MoneyAct::OpdConcession, .name = "give an OPD concession",
     .need = {Who::Manager, Spelled::TrimmedUpper, [] { return upperY("syopconsusr", "N"); }}, .silent = true},
    {.act = MoneyAct::RegistrationConcession, .name = "give a registration concession",
     .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper, [] { return tuningYes("syopconsusr", "N"); }},
     .silent = true},
    {.act = MoneyAct::OpdPanelEntry, .name = "enter an OPD panel",
     .need = {Who::Manager, Spelled::TrimmedUpper, [] { return upperY("syoppanel", "Y"); }}, .silent = true},
    {.act = MoneyAct::OpdBillDate, .name = "change the OPD bill's date",
     .need = {Who::Manager, Spelled::TrimmedUpper, [] { return tuningYes("syupdate", "N"); }}, .silent = true},
    {.act = MoneyAct::OpdVisitDates, .name = "change the visit's dates",
     .need = {Who::Manager, Spelled::Exact, [] { return tuningYes("SYUPDATE", ""); }}, .silent = true},
    {.act = MoneyAct::AddOpdRefund, .name = "refund for OPD",
     .need = {Who::Manager, Spelled::Upper, [] { return tuningYes("syhdrfuspa", "N"); }},
     .refusal = "Only Manager can Refund for OPD"},

    {.act = MoneyAct::IpdAdmissionTime, .name = "change the admission time",
     .need = {Who::Manager, Spelled::Exact, [] { return tuningYes("syipchnAdm", "Y"); }}, .silent = true},
    {.act = MoneyAct::IpdRoomRent, .name = "change the room rent",
     .need = {Who::Manager, Spelled::Exact, [] { return tuningYes("syipchnrmrt", "Y"); }},
     .refusal = "Sorry you are not authorized to change room rent"},
    {.act = MoneyAct::IpdRoomCharges, .name = "change the final room amount", .need = {Who::Manager, Spelled::Exact},
     .refusal = "Sorry you are not authorized to change Final Room Amount"},
    {.act = MoneyAct::IpdDeleteButton, .name = "reach the IPD entry's delete", .need = {Who::Manager, Spelled::Exact},
     .silent = true},
    {.act = MoneyAct::IpdEditRefNoLine, .name = "edit a line with a reference number",
     .need = {Who::Manager, Spelled::Exact, [] { return tuningYes("SYEDTREFNO", "Y"); }}, .silent = true},
    {.act = MoneyAct::EditDischargedBill, .name = "change a discharged bill",
     .need = {Who::Manager, Spelled::Exact, [] { return upperY("syipchndis", "Y"); }}, .silent = true},
    {.act = MoneyAct::TakeOverEditMark, .name = "take over a held bill", .need = {Who::Manager, Spelled::TrimmedUpper},
     .silent = true},
    {.act = MoneyAct::UnlockRecords, .name = "unlock old lines", .need = {Who::ManagerOrAdmin, Spelled::TrimmedUpper},
     .refusal = kNeedManager},
    // Asked with the role stored for the login: taken trimmed and upper-cased, as the start-up takes
    // it, then MANAGER exactly.
    {.act = MoneyAct::UnlockRecordsByLogin, .name = "unlock old lines by a manager's login",
     .need = {Who::Manager, Spelled::TrimmedUpper}, .silent = true},
    {.act = MoneyAct::DepartmentBillDate, .name = "date a department bill beyond the limit",
     .need = {Who::Manager, Spelled::Exact}, .silent = true},
    {.act = MoneyAct::IpdDeptConcession, .name = "give a department concession",
     .need = {Who::Manager, Spelled::Exact, [] { return tuningYes("syipconsusr", "Y"); }}, .silent = true},
    {.act = MoneyAct::AdmissionTimeButton, .name = "unlock the admission time", .need = {Who::Manager, Spelled::Exact},
     .silent = true},
    {.act = MoneyAct::SkipIpdNumber, .name = "skip an IPD number", .need = {Who::AllButUser, Spelled::TrimmedUpper},
     .silent = true},

    {.act = MoneyAct::LabEntryDate, .name = "date a lab entry", .need = {Who::Manager, Spelled::Upper},
     .silent = true},
    {.act = MoneyAct::LabStoredEntry, .name = "change a stored lab entry", .need = {Who::Manager, Spelled::Upper},
     .silent = true},
    {.act = MoneyAct::LabDischargedChange, .name = "change a discharged patient's lab entry",
     .need = {Who::Manager, Spelled::Upper, [] { return upperY("syipchndis", "N"); }},
     .refusal = "Patient is already discharged"},
    {.act = MoneyAct::LabConcession, .name = "give a lab concession",
     .need = {Who::Manager, Spelled::Upper, [] { return upperY("syipconsusr", "N"); }}, .silent = true},
};

// Searches from the top and returns the first row for the act, so a second row for the same act
// would never be reached. The reference points into the constant table and stays valid for the
// whole run.
const ActRule& ruleOf(MoneyAct act)
{
    for (const ActRule& rule : kActs)
        if (rule.act == act)
            return rule;
    return kActs[0];
}

// Brings a role to the form in which a row compares it. A stored " Manager " becomes " Manager "
// for Exact, " MANAGER " for Upper, "MANAGER" for TrimmedUpper and "Manager" for Trimmed; of these
// only the third equals MANAGER.
QString spelled(const QString& role, Spelled s)
{
    switch (s) {
    case Spelled::Exact: return role;
    case Spelled::Upper: return role.toUpper();
    case Spelled::TrimmedUpper: return role.trimmed().toUpper();
    case Spelled::Trimmed: return role.trimmed();
    }
    // Reached only by a value outside the enumeration, as the switch returns for each named one.
    return role;
}

// Tests a role given as text and looks at neither the login state nor orSetting, which is why
// roleMayAct can use it for somebody else's role. The names compared with are upper case, so under
// Exact or Trimmed the stored case matters: "Manager" does not pass a row that asks for MANAGER
// exactly.
bool rolePasses(const RoleTest& test, const QString& role)
{
    const QString r = spelled(role, test.spelled);
    switch (test.who) {
    case Who::Anyone: return true;
    case Who::Nobody: return false;
    case Who::Manager: return r == u"MANAGER";
    case Who::ManagerOrAdmin: return r == u"MANAGER" || r == u"ADMIN";
    case Who::AllButUser: return r != u"USER";
    }
    return false;
}

// Tests the logged-in role first and calls the setting only when the role fails. A setting can
// therefore widen a test but never take the act away from a role that passes; a setting that must
// hold for everybody belongs in ActRule::required.
bool passes(const RoleTest& test)
{
    return rolePasses(test, loggedIn().role) || (test.orSetting && test.orSetting());
}

// An item the menu rights hid from the logged-in user; a MANAGER keeps the security items.
bool hiddenItem(const QString& name)
{
    // An item that is not on the hidden list is open, so the role matters only for items that are.
    if (!loggedIn().hiddenItems.contains(name, Qt::CaseInsensitive))
        return false;
    // The exemption needs both conditions: the item is one of managerMenuItems, and the role
    // passes KeepManagerMenuItems, which compares MANAGER exactly. A manager still loses any other
    // item that is hidden.
    return !(managerMenuItems().contains(name, Qt::CaseInsensitive) &&
             rolePasses(ruleOf(MoneyAct::KeepManagerMenuItems).need, loggedIn().role));
}

// The days allowed either side of the date in question. The conversion to int drops a fraction, so
// 2.5 gives 2 days.
int dateWindowDays()
{
    return int(toNumber(getTuning(QStringLiteral("SYMODIDATE"), QString())));
}

// Refuses only real changes: a locked amount or date saved again as it was passes. The amount is
// looked at first, so when both are locked and changed the user reads about the amount.
QString storedPaymentRefusal(const MoneyActFacts& f)
{
    // Without a rights row the amount stays as stored and the date is free, as the window has it.
    const ModificationRights rights = modificationRights(app().currentUser, f.billKind, f.storedDate, serverDate());
    // Compared as whole paise instead of as doubles, so that a trace of floating-point arithmetic
    // is not taken for a change.
    if (rights.amountLocked && amountInPaise(f.amount) != amountInPaise(f.storedAmount))
        return QStringLiteral("You may not change the amount of receipt ") + f.rectno.trimmed() +
               QStringLiteral(": it is locked for ") + app().currentUser.trimmed();
    // Compared after toMinute on both sides, so a date that comes back from a window without its
    // seconds does not count as moved.
    if (rights.dateLocked && toMinute(f.date) != toMinute(f.storedDate))
        return QStringLiteral("You may not change the date of receipt ") + f.rectno.trimmed() +
               QStringLiteral(": it is locked for ") + app().currentUser.trimmed();
    return {};
}

QString dateAroundNowRefusal(const MoneyActFacts& f)
{
    // Whole days about the server's day: the window opened a moment before it saves.
    const int days = dateWindowDays();
    // The server's clock is used, so a workstation with a wrong date does not shift the window.
    // With 2 days and a server date of 10 March, 8 to 12 March are accepted, both ends included
    // and at any hour.
    const QDate today = serverDate().date();
    const QDate first = today.addDays(-days);
    const QDate last = today.addDays(days);
    if (f.date.date() >= first && f.date.date() <= last)
        return {};
    // The C locale keeps the digits of the message the same whatever the workstation's language.
    return QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND ") + QLocale::c().toString(first, QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" OR ") + QLocale::c().toString(last, QStringLiteral("dd/MM/yyyy"));
}

// Looks at the rate the line holds, never at the one typed. Rates below zero count as zero does,
// so with the setting on, -5 is free and 10 is not.
bool zeroRateFree(double rate)
{
    return getTuning(QStringLiteral("SYCHZRATE")).toUpper() == u"Y" && rate <= 0;
}

// Whether one check lets any typed value through, given the facts known before the typing.
bool checkFreeWhateverTyped(Check check, const MoneyActFacts& known)
{
    // Only the two rate rules can be settled before typing, because each has a case that depends
    // on the known rate alone. The others compare the amount or date still to be entered, so the
    // answer for them has to be no.
    switch (check) {
    case RateRule: return amountInPaise(known.masterRate) == 0;
    case BillRateRule: return zeroRateFree(known.masterRate);
    default: return false;
    }
}

// The refusal of one check of the facts, for a user whom the row does not free.
QString checkRefusal(Check check, const MoneyActFacts& f)
{
    // Each case returns an empty text when the facts pass. The callers have already tested the
    // row's free roles, so no case looks at the role again.
    switch (check) {
    case StoredPaymentRights: return storedPaymentRefusal(f);
    // false is passed for free because exempt users never get this far. The function answers with
    // no value when the date may stand, and value_or turns that into the empty text used here.
    case DateAroundStored: return dateWindowRefusal(f.date, f.storedDate, dateWindowDays(), false).value_or(QString());
    case DateAroundNow: return dateAroundNowRefusal(f);
    case RateRule:
        // A master rate of 0 means the charge has no fixed price, so any rate may be typed.
        // Otherwise the typed rate must equal the master's in paise: with 250 in the master, 250
        // passes, while 200 and 300 are both refused.
        if (amountInPaise(f.masterRate) == 0 || amountInPaise(f.typedRate) == amountInPaise(f.masterRate))
            return {};
        return QStringLiteral("You may not change the rate ") + formatAmount(f.masterRate) +
               QStringLiteral(" of the master: ask a manager");
    case BillRateRule:
        // masterRate here is the rate the bill line already had. Unlike the rule above, a rate of
        // 0 does not free the line by itself: SYCHZRATE must be Y as well.
        if (amountInPaise(f.typedRate) == amountInPaise(f.masterRate) || zeroRateFree(f.masterRate))
            return {};
        return QStringLiteral("You may not change the rate ") + formatAmount(f.masterRate) +
               QStringLiteral(" of the line: ask a manager");
    case KeepsAmount:
        if (amountInPaise(f.amount) == amountInPaise(f.storedAmount))
            return {};
        // The caller names the document so that one check serves refunds, credit notes and
        // adjustments; without a name the text says "refund".
        return QStringLiteral("Only a manager can change the amount of a stored ") +
               (f.document.isEmpty() ? QStringLiteral("refund") : f.document);
    // Nothing is refused here, and kChecks does not list this check. For ServiceRestrictions
    // moneyActRefusal is therefore empty for every role, and it is moneyActFree without facts that
    // tells whether the user is exempt from the MODIRCT row.
    case StoredServiceRights:
        return {};
    }
    return {};
}

// The checks in the order they are asked.
constexpr Check kChecks[] = {KeepsAmount, StoredPaymentRights, DateAroundStored, DateAroundNow, RateRule, BillRateRule};

// The refusal of the row's setting, role test and menu right, which no fact changes.
QString whoRefusal(const ActRule& rule, const MoneyActFacts& facts)
{
    // Read once, before the role, because the answer is used on either side of the role test
    // depending on requiredFirst.
    const bool settingOff = rule.required && !rule.required();
    if (settingOff && rule.requiredFirst)
        return QString::fromLatin1(rule.requiredRefusal);
    // The role comes before the menu right, so a user who fails both is told about the role and
    // not about a hidden item.
    if (!passes(rule.need))
        return QString::fromLatin1(rule.refusal);
    if (settingOff)
        return QString::fromLatin1(rule.requiredRefusal);
    // menu is an empty string when the row names no item, so its first character is the
    // terminating zero and the right is not asked.
    if (*rule.menu) {
        // Only the kind "I" selects the second item, after trimming and upper-casing, so " i "
        // does too. An empty or other kind falls back to menu: for SetModifyRights that is the
        // item for OPD receipts.
        const bool ipd = *rule.ipdMenu && facts.billKind.trimmed().toUpper() == u"I";
        const QString item = QString::fromLatin1(ipd ? rule.ipdMenu : rule.menu);
        if (hiddenItem(item))
            return QStringLiteral("You have no right to ") + QString::fromLatin1(rule.name) + QStringLiteral(" (") +
                   QString::fromLatin1(ipd ? rule.ipdCaption : rule.caption) + QStringLiteral(" is hidden from ") +
                   app().currentUser.trimmed() + QLatin1Char(')');
    }
    return {};
}

}  // namespace

// Replaces the role for all later questions. Until the first call the role is empty, which is
// neither MANAGER nor ADMIN.
void setLoggedInRole(const QString& role)
{
    loggedIn().role = role;
}

// Replaces the whole list instead of adding to it, so a second login does not inherit the items
// hidden from the first user.
void setHiddenMenuItems(const QStringList& names)
{
    loggedIn().hiddenItems = names;
}

// Empty facts stand in for the unknown ones, so the bill kind is empty as well, and a row with an
// item of its own for IPD is tested by its OPD item. A caller that knows the kind needs the
// overload that takes facts.
bool moneyActFree(MoneyAct act)
{
    const ActRule& rule = ruleOf(act);
    // A row with checks is free only for its free roles. For TypeCharge a USER gets false here
    // even though some charges may be open to that user.
    return whoRefusal(rule, {}).isEmpty() && (rule.checks == 0 || passes(rule.free));
}

// Goes further than the overload without facts: a user who is not exempt still gets true when the
// known facts alone settle every check the loop finds on the row. For TypeCharge, a USER with
// syopchnamt off gets true for a master rate of 0 and false for 250.
bool moneyActFree(MoneyAct act, const MoneyActFacts& known)
{
    const ActRule& rule = ruleOf(act);
    if (!whoRefusal(rule, known).isEmpty())
        return false;
    if (rule.checks == 0 || passes(rule.free))
        return true;
    // One check that still depends on the typed value is enough for a no. A yes promises that
    // moneyActRefusal will not refuse the value later, as long as the known facts stay the same.
    for (const Check check : kChecks)
        if (rule.checks & check && !checkFreeWhateverTyped(check, known))
            return false;
    return true;
}

// The full answer, with the typed values. Being in the row's free test skips the checks of the
// facts only; the setting, the role and the menu right have already been asked and bind the exempt
// roles too.
QString moneyActRefusal(MoneyAct act, const MoneyActFacts& facts)
{
    const ActRule& rule = ruleOf(act);
    if (QString refusal = whoRefusal(rule, facts); !refusal.isEmpty())
        return refusal;
    if (rule.checks == 0 || passes(rule.free))
        return {};
    // The order of kChecks decides which refusal is shown when several apply. For
    // ChangeStoredPayment the user's own rights come before the date window, and both must pass: a
    // date that MODIRCT leaves unlocked must still lie within SYMODIDATE days of the stored one.
    for (const Check check : kChecks)
        if (rule.checks & check)
            if (QString refusal = checkRefusal(check, facts); !refusal.isEmpty())
                return refusal;
    return {};
}

// Gives the text for the role only. The text for a missing setting and the one for a hidden menu
// item are not included, as those depend on the moment of asking.
QString moneyActMessage(MoneyAct act)
{
    return QString::fromLatin1(ruleOf(act).refusal);
}

bool askMoneyAct(MoneyAct act, const MoneyActFacts& facts)
{
    const QString refusal = moneyActRefusal(act, facts);
    if (refusal.isEmpty())
        return true;
    // The row is looked up again only on a refusal, for its silence and its icon; the text may
    // come from any step of the question.
    if (const ActRule& rule = ruleOf(act); !rule.silent)
        msgBox(refusal, MsgButtons::Ok, rule.icon);
    return false;
}

// Only the rate the cell holds is filled in, since nothing has been typed yet. For a user with
// neither the role nor SYCHIRATE, a cell at 0 opens when SYCHZRATE is Y, and a cell at 500 stays
// closed.
bool canChangeRate(double currentRate)
{
    MoneyActFacts known;
    known.masterRate = currentRate;
    return moneyActFree(MoneyAct::TypeBillRate, known);
}

// Calls rolePasses directly instead of passes, which would read the logged-in user's role in place
// of the one given.
bool roleMayAct(MoneyAct act, const QString& role)
{
    return rolePasses(ruleOf(act).need, role);
}

// Both branches give the same answer, because the ManagerOption row has no checks; they differ
// only in whether a refusal is shown.
bool isManager(bool showMessage)
{
    return showMessage ? askMoneyAct(MoneyAct::ManagerOption) : moneyActFree(MoneyAct::ManagerOption);
}

// Reads the rights in three steps: the defaults for a user without a row, then the words of
// TOHIDE, then the age of the entry, which can only add locks. It knows nothing of roles, so
// callers must exempt managers themselves, as the free test of ChangeStoredPayment does.
ModificationRights modificationRights(const QString& user, const QString& billKind, const QDateTime& entryDate,
                                      const QDateTime& today)
{
    ModificationRights r;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select * from MODIRCT where TYP = ? and USERNAME = ?"), {billKind, user}));
    // Leaves the defaults of the struct: the amount locked and the date open.
    if (rs.eof())
        return r;
    r.hasRow = true;
    // With 3 days and today 10 March, an entry of 7 March may still be changed and one of 6 March
    // is locked. With 0 days only entries dated today or later stay open.
    r.daysBack = int(toNumber(rs.value(QStringLiteral("DAYSBACK"))));
    // Having a row reverses the default: the amount is open unless TOHIDE names it or the entry is
    // too old.
    r.amountLocked = false;
    const QStringList words = nullToText(rs.value(QStringLiteral("TOHIDE"))).split(u',');
    for (const QString& word : words) {
        const QString w = word.trimmed().toUpper();
        // An empty word ends the list, so words after a doubled comma are not read: "DATE,,AMOUNT"
        // locks the date only. An empty TOHIDE splits into one empty word and locks nothing.
        if (w.isEmpty())
            break;
        // Other words are passed over without effect, as this struct has locks for the date and
        // the amount only.
        if (w == u"DATE")
            r.dateLocked = true;
        else if (w == u"AMOUNT")
            r.amountLocked = true;
    }
    // An entry older than the user's days back is no longer the user's to change.
    if (entryDate.isValid() && entryDate.date() < today.date().addDays(-r.daysBack))
        r.dateLocked = r.amountLocked = true;
    return r;
}

// An empty optional means the date may stand. The date is always taken as moved from openDate, so
// the caller chooses the centre of the window: checkRefusal passes the stored date.
std::optional<QString> dateWindowRefusal(const QDateTime& date, const QDateTime& openDate, int days, bool free)
{
    if (free)
        return std::nullopt;
    // The time of day counts here, unlike in dateAroundNowRefusal. With 2 days and an opening date
    // of 10 March 14:00, the window runs from 8 March 14:00 to 12 March 14:00, so 12 March 15:00
    // is refused.
    const QDateTime earliest = openDate.addDays(-days);
    const QDateTime latest = openDate.addDays(days);
    if (date >= earliest && date <= latest)
        return std::nullopt;
    // Shows the time as well, because the limits fall at the opening date's hour and a bare date
    // would not explain a refusal on the last day.
    const QString format = QStringLiteral("dd/MM/yyyy H:mm");
    return QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND ") + earliest.toString(format) + QStringLiteral(" OR ") +
           latest.toString(format);
}

}  // namespace vitalora
