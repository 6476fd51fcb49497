#include "core/money_acts.h"

#include "billing/bill_checks.h"
#include "core/menu_rights.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/formatting.h"

#include <QLocale>

namespace vitalora {

namespace {

bool isManager()
{
    return app().currentRole.trimmed().toUpper() == u"MANAGER";
}

// The checks an act's row may name. The role tests keep the menu guards' forms exactly: some trim
// and ignore case, one counts ADMIN, one asks the stored role as it stands.
enum Check : unsigned {
    ManagerOnly = 1u << 0,        // no one but a MANAGER (trimmed, any case)
    StoredPaymentRights = 1u << 1, // the user's MODIRCT row of the bill kind (MANAGER free)
    DateAroundNow = 1u << 2,      // SYMODIDATE days either side of the server's day (MANAGER free)
    DateAroundStored = 1u << 3,   // SYMODIDATE days either side of the stored date (MANAGER free)
    RateRule = 1u << 4,           // a charge off the master's rate: MANAGER or syopchnamt Y; a 0 rate is free
    MenuRight = 1u << 5,          // the menu item's right (menu, caption; ipdMenu, ipdCaption for the kind "I")
    ManagerOrAdmin = 1u << 6,     // no one but a MANAGER or an ADMIN (trimmed, any case)
    BillRateRule = 1u << 7,       // a bill line's rate off its own: MANAGER, SYCHIRATE Y, or SYCHZRATE Y on a rate <= 0
    ManagerOrCancelSetting = 1u << 8, // the role MANAGER exactly (no trimming, no other case), or SYUSRCANRCT Y
    ManagerAnyCase = 1u << 9,     // the role MANAGER in any case, not trimmed
    UserKeepsAmount = 1u << 10,   // the role USER (trimmed) keeps the stored amount; every other role may change it
};

struct ActRule {
    MoneyAct act;
    const char* name;      // how the refusals name the act
    unsigned checks;
    const char* menu = ""; // MenuRight: the menu control and its caption
    const char* caption = "";
    const char* refusal = "Sorry this option can only be run by Manager"; // the role tests' refusal
    const char* ipdMenu = ""; // MenuRight for the bill kind "I", when it has an item of its own
    const char* ipdCaption = "";
};

constexpr const char* kNeedManager = "You need Manager password to access this option";

// The table of acts and the rights they need.
constexpr ActRule kActs[] = {
    {MoneyAct::NewPayment, "save a payment", DateAroundNow},
    {MoneyAct::ChangeStoredPayment, "change a stored payment", StoredPaymentRights | DateAroundStored},
    {MoneyAct::TypeCharge, "change a charge", RateRule},
    {MoneyAct::CancelVisit, "cancel a visit", MenuRight, "mnucancopdrcpt", "Refund OPD"},
    {MoneyAct::MoveAdvance, "transfer a payment to a booking advance", ManagerOnly, "", "",
     "Only a manager can transfer a payment to a booking advance."},
    {MoneyAct::RemoveStoredMoney, "remove stored money", ManagerOnly},
    {MoneyAct::RemovePanelAdjustment, "delete a panel adjustment", ManagerOrAdmin, "", "",
     "Only a Manager or an Admin can delete an adjustment"},
    {MoneyAct::TypeBillRate, "change a bill line's rate", BillRateRule},
    {MoneyAct::CancelReceipt, "cancel a receipt", ManagerOrCancelSetting},
    {MoneyAct::CancelRefund, "cancel a refund", ManagerOrCancelSetting},
    {MoneyAct::RefundReceipt, "refund a receipt", MenuRight, "mnucancopdrcpt", "Refund OPD"},
    {MoneyAct::DeleteStoredPayment, "delete a payment", ManagerOrAdmin, "", "",
     "Need Manager password to delete the payments"},
    {MoneyAct::DeleteIpdRegistration, "delete a registration", ManagerOnly, "", "",
     "Sorry only Manager has the authority to Delete a Registration Number "},
    {MoneyAct::ChangeStoredRefund, "change a stored refund", UserKeepsAmount},
    {MoneyAct::SetModifyRights, "change the modification restrictions", ManagerOrAdmin | MenuRight, "mnumodopdrct",
     "Modify OPD Receipts", kNeedManager, "mnumodipdrct", "Modify IPD Receipts"},
    {MoneyAct::MarkFinalizedBills, "finalise bills", ManagerAnyCase | MenuRight, "mnufinalize", "Bill Finalisation",
     "Only Manager Can Access This Option"},
    {MoneyAct::UnmarkFinalizedBill, "unmark a finalised bill", ManagerOnly, "", "",
     "Sorry you cannot UNMARK FINALIZED BILL"},
};

const ActRule& ruleOf(MoneyAct act)
{
    for (const ActRule& rule : kActs)
        if (rule.act == act)
            return rule;
    return kActs[0];
}

int dateWindowDays()
{
    return int(toNumber(getTuning(QStringLiteral("SYMODIDATE"), QString())));
}

QString shown(const QDateTime& d)
{
    return QLocale::c().toString(d, QStringLiteral("dd/MM/yyyy H:mm"));
}

QString storedPaymentRefusal(const MoneyActFacts& f)
{
    // Without a rights row the amount stays as stored and the date is free, as the window has it.
    const ModificationRights rights = modificationRights(app().currentUser, f.billKind, f.storedDate, serverDate());
    if (rights.amountLocked && amountInPaise(f.amount) != amountInPaise(f.storedAmount))
        return QStringLiteral("You may not change the amount of receipt ") + f.rectno.trimmed() +
               QStringLiteral(": it is locked for ") + app().currentUser.trimmed();
    if (rights.dateLocked && toMinute(f.date) != toMinute(f.storedDate))
        return QStringLiteral("You may not change the date of receipt ") + f.rectno.trimmed() +
               QStringLiteral(": it is locked for ") + app().currentUser.trimmed();
    return {};
}

QString dateAroundNowRefusal(const MoneyActFacts& f)
{
    // Whole days about the server's day: the window opened a moment before it saves.
    const int days = dateWindowDays();
    const QDate today = serverDate().date();
    const QDate first = today.addDays(-days);
    const QDate last = today.addDays(days);
    if (f.date.date() >= first && f.date.date() <= last)
        return {};
    return QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND ") + QLocale::c().toString(first, QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" OR ") + QLocale::c().toString(last, QStringLiteral("dd/MM/yyyy"));
}

QString rateRefusal(const MoneyActFacts& f)
{
    if (amountInPaise(f.masterRate) == 0 || amountInPaise(f.typedRate) == amountInPaise(f.masterRate))
        return {};
    if (isYes(getTuning(QStringLiteral("syopchnamt"), QStringLiteral("N"))))
        return {};
    return QStringLiteral("You may not change the rate ") + formatAmount(f.masterRate) +
           QStringLiteral(" of the master: ask a manager");
}

// The rule of the IPD grids' rate cells, at the save.
QString billRateRefusal(const MoneyActFacts& f)
{
    if (amountInPaise(f.typedRate) == amountInPaise(f.masterRate) || canChangeRate(f.masterRate))
        return {};
    return QStringLiteral("You may not change the rate ") + formatAmount(f.masterRate) +
           QStringLiteral(" of the line: ask a manager");
}

QString storedRefundRefusal(const MoneyActFacts& f)
{
    if (app().currentRole.trimmed() != u"USER" || amountInPaise(f.amount) == amountInPaise(f.storedAmount))
        return {};
    return QStringLiteral("Only a manager can change the amount of a stored ") +
           (f.document.isEmpty() ? QStringLiteral("refund") : f.document);
}

// The refusal of the row's role tests and menu right, which no fact changes.
QString whoRefusal(const ActRule& rule, const MoneyActFacts& facts)
{
    const QString role = app().currentRole;
    const bool refused = (rule.checks & ManagerOnly && !isManager()) ||
                         (rule.checks & ManagerOrAdmin && !isManager() && role.trimmed().toUpper() != u"ADMIN") ||
                         (rule.checks & ManagerOrCancelSetting && role != u"MANAGER" &&
                          !isYes(getTuning(QStringLiteral("SYUSRCANRCT")))) ||
                         (rule.checks & ManagerAnyCase && role.toUpper() != u"MANAGER");
    if (refused)
        return QString::fromLatin1(rule.refusal);
    if (rule.checks & MenuRight) {
        const bool ipd = *rule.ipdMenu && facts.billKind.trimmed().toUpper() == u"I";
        return menuRightRefusal(QString::fromLatin1(ipd ? rule.ipdMenu : rule.menu), QString::fromLatin1(rule.name),
                                QString::fromLatin1(ipd ? rule.ipdCaption : rule.caption));
    }
    return {};
}

}  // namespace

void setLoggedInRole(const QString& role)
{
    app().currentRole = role;
}

bool moneyActFree(MoneyAct act)
{
    const ActRule& rule = ruleOf(act);
    if (!whoRefusal(rule, {}).isEmpty())
        return false;
    if (isManager())
        return true;
    if (rule.checks & (StoredPaymentRights | DateAroundStored | DateAroundNow))
        return false;
    if (rule.checks & RateRule && !isYes(getTuning(QStringLiteral("syopchnamt"), QStringLiteral("N"))))
        return false;
    if (rule.checks & BillRateRule && !canChangeAnyRate())
        return false;
    if (rule.checks & UserKeepsAmount && app().currentRole.trimmed() == u"USER")
        return false;
    return true;
}

QString moneyActRefusal(MoneyAct act, const MoneyActFacts& facts)
{
    const ActRule& rule = ruleOf(act);
    if (QString refusal = whoRefusal(rule, facts); !refusal.isEmpty())
        return refusal;
    if (isManager())
        return {};
    if (rule.checks & UserKeepsAmount)
        if (QString refusal = storedRefundRefusal(facts); !refusal.isEmpty())
            return refusal;
    if (rule.checks & StoredPaymentRights)
        if (QString refusal = storedPaymentRefusal(facts); !refusal.isEmpty())
            return refusal;
    if (rule.checks & DateAroundStored) {
        if (const auto refusal = dateWindowRefusal(facts.date, facts.storedDate, dateWindowDays(), false))
            return *refusal;
    }
    if (rule.checks & DateAroundNow)
        if (QString refusal = dateAroundNowRefusal(facts); !refusal.isEmpty())
            return refusal;
    if (rule.checks & RateRule)
        if (QString refusal = rateRefusal(facts); !refusal.isEmpty())
            return refusal;
    if (rule.checks & BillRateRule)
        if (QString refusal = billRateRefusal(facts); !refusal.isEmpty())
            return refusal;
    return {};
}

ModificationRights modificationRights(const QString& user, const QString& billKind, const QDateTime& entryDate,
                                      const QDateTime& today)
{
    ModificationRights r;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select * from MODIRCT where TYP = ? and USERNAME = ?"), {billKind, user}));
    if (rs.eof())
        return r;
    r.hasRow = true;
    r.daysBack = int(toNumber(rs.value(QStringLiteral("DAYSBACK"))));
    r.amountLocked = false;
    const QStringList words = nullToText(rs.value(QStringLiteral("TOHIDE"))).split(u',');
    for (const QString& word : words) {
        const QString w = word.trimmed().toUpper();
        if (w.isEmpty())
            break;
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

std::optional<QString> dateWindowRefusal(const QDateTime& date, const QDateTime& openDate, int days, bool manager)
{
    if (manager)
        return std::nullopt;
    const QDateTime earliest = openDate.addDays(-days);
    const QDateTime latest = openDate.addDays(days);
    if (date >= earliest && date <= latest)
        return std::nullopt;
    const QString format = QStringLiteral("dd/MM/yyyy H:mm");
    return QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND ") + earliest.toString(format) + QStringLiteral(" OR ") +
           latest.toString(format);
}

}  // namespace vitalora
