// The table of acts for every act and seven users (a USER whose items the menu rights hide, ADMIN,
// SUPERVISOR, MANAGER, " manager ", "Manager", a MANAGER whose items are hidden): each cell the
// answer, the refusal and what askMoneyAct shows (the row's message and icon, or nothing); the rows
// that a setting opens to anyone, and the settings every role needs; a role given as text; and the
// table's answers read from what the start-up read, never from MENUITEM inside a save.

#include "support/logged_in_role.h"
#include "support/test_database.h"

#include "core/menu_rights.h"
#include "core/modify_restrictions.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/ui_ports.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace vitalora::test {
namespace {

// The users of the table's columns, in order.
struct RightsUser {
    char column;      // how a case names it
    const char* name; // app().currentUser
    const char* role;
    bool itemsHidden; // the menu rights hide every item an act asks
};
constexpr RightsUser kRightsUsers[] = {
    {'U', "CLERK", "USER", true},         {'A', "RAVI", "ADMIN", false},  {'S', "SUJA", "SUPERVISOR", false},
    {'M', "ZEV", "MANAGER", false},       {'m', "ZEV", " manager ", false}, {'C', "ZEV", "Manager", false},
    {'H', "BOSS", "MANAGER", true},
};

// The items the rows ask, all hidden from the users marked so.
const char* const kRightsItems[] = {"mnucancopdrcpt", "mnudelrectno", "mnumodopdrct", "mnufinalize", "mnudayclose",
                              "mnuinbox",       "mnuuser",      "mnuuserrghts", "runcmd1"};

constexpr const char* kRightsNeedManager = "You need Manager password to access this option";
constexpr const char* kRightsManagerOnly = "Sorry this option can only be run by Manager";

enum class RightsShown { Plain, Exclamation, Nothing };

struct RightsCase {
    MoneyAct act;
    const char* passes;  // the columns of the users who may make the act
    const char* refusal; // the start of the refusal of the others (the role's, or the facts')
    RightsShown shows = RightsShown::Plain;
    const char* hiddenItem = nullptr; // the item's caption, for the users it is hidden from
    const char* named = nullptr;      // how that refusal names the act
};

// Settings off, so that only the role decides; SYOPDELRECT on, so that the deletions reach it.
const RightsCase kRightsCases[] = {
    {MoneyAct::NewPayment, "MCH", "YOU CAN'T CHANGE THE DATE BEYOND "},
    {MoneyAct::ChangeStoredPayment, "MCH", "You may not change the amount of receipt R1: it is locked for "},
    {MoneyAct::TypeCharge, "MmCH", "You may not change the rate 300.00 of the master: ask a manager"},
    {MoneyAct::TypeConsultationCharge, "AMmCH", "You may not change the rate 300.00 of the master: ask a manager"},
    {MoneyAct::CancelVisit, "ASMmC", "", RightsShown::Plain, "Refund OPD", "cancel a visit"},
    {MoneyAct::MoveAdvance, "MmCH", "Only a manager can transfer a payment to a booking advance.", RightsShown::Nothing},
    {MoneyAct::RemoveStoredMoney, "MmCH", "The wizard removes all stored data: only a manager can run it",
     RightsShown::Exclamation},
    {MoneyAct::DeleteOldRecords, "AMmCH", kRightsNeedManager},
    {MoneyAct::ImportMoneyTables, "MmCH", "You need Manager Access to run this option"},
    {MoneyAct::RemovePanelAdjustment, "AMmCH", "Only a Manager or an Admin can delete an adjustment"},
    {MoneyAct::TypeBillRate, "MH", "You may not change the rate 300.00 of the line: ask a manager"},
    {MoneyAct::CancelReceipt, "MH", kRightsManagerOnly, RightsShown::Exclamation},
    {MoneyAct::CancelRefund, "MH", kRightsManagerOnly, RightsShown::Exclamation},
    {MoneyAct::RefundReceipt, "ASMmC", "", RightsShown::Plain, "Refund OPD", "refund a receipt"},
    {MoneyAct::DeleteReceipt, "AMmC", kRightsNeedManager, RightsShown::Plain, "Delete Rect. No.", "delete a receipt"},
    {MoneyAct::DeleteStoredPayment, "ASMmCH", "Need Manager password to delete the payments"},
    {MoneyAct::DeleteIpdRegistration, "MmCH", "Sorry only Manager has the authority to Delete a Registration Number "},
    {MoneyAct::ChangeStoredRefund, "ASMmCH", "Only a manager can change the amount of a stored refund"},
    {MoneyAct::ChangeStoredAdjustment, "ASMmCH", "Only a manager can change the amount of a stored adjustment"},
    {MoneyAct::SetModifyRights, "AMmC", kRightsNeedManager, RightsShown::Plain, "Modify OPD Receipts",
     "change the modification restrictions"},
    {MoneyAct::MarkFinalizedBills, "MC", "Only Manager Can Access This Option", RightsShown::Plain, "Bill Finalisation",
     "finalise bills"},
    {MoneyAct::UnmarkFinalizedBill, "MmCH", "Sorry you cannot UNMARK FINALIZED BILL"},
    {MoneyAct::ServiceRestrictions, "MCH", "", RightsShown::Nothing},
    {MoneyAct::CloseDay, "ASMmC", "", RightsShown::Exclamation, "Day Close", "close a day"},
    {MoneyAct::OpenInbox, "ASMmC", "", RightsShown::Exclamation, "Message Inbox", "open the inbox"},
    {MoneyAct::DropUndecidedSave, "AMmCH", kRightsNeedManager},
    // A MANAGER keeps "&Users" and "&RightsUser Menu Rights" whatever his rows hide.
    {MoneyAct::SaveUsers, "AMmCH", kRightsNeedManager, RightsShown::Plain, "&Users", "change the users"},
    {MoneyAct::SaveMenuRights, "AMmCH", kRightsNeedManager, RightsShown::Plain, "&RightsUser Menu Rights", "change the menu rights"},
    {MoneyAct::RunStatements, "AMmC", "Only an administrator can run commands", RightsShown::Plain, "Run Command",
     "run commands"},
    {MoneyAct::ManagerOption, "AMmCH", kRightsNeedManager},
    {MoneyAct::TuningGrid, "MCH", "Only Manager Can Access This Option", RightsShown::Exclamation},
    {MoneyAct::TuningGridItem, "ASMmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::TuningForm, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::ConvertDosData, "MCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::AdministrationOptions, "MCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::BackupOnClosing, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::KeepManagerMenuItems, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::RepairEntries, "MH", "Only manager has the right to use", RightsShown::Exclamation},
    {MoneyAct::RepairBillRegister, "MCH", "Only manager Can Access", RightsShown::Exclamation},
    {MoneyAct::DeleteEveryonesMessages, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::StoredManagerRole, "MmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::SetUpManager, "MmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::ExtraOptionsRun, "MmCH", "You need Manager Access to run this option"},
    {MoneyAct::ExtraOptionsUse, "MmCH", "You need Manager Access to use this option"},
    {MoneyAct::ExtraOptionsCounters, "MCH", "YOU CAN'T ACCESS THIS FORM"},
    {MoneyAct::OpdConcession, "MmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::RegistrationConcession, "AMmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::OpdPanelEntry, "MmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::OpdBillDate, "MmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::OpdVisitDates, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::AddOpdRefund, "MCH", "Only Manager can Refund for OPD"},
    {MoneyAct::IpdAdmissionTime, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::IpdRoomRent, "MH", "Sorry you are not authorized to change room rent"},
    {MoneyAct::IpdRoomCharges, "MH", "Sorry you are not authorized to change Final Room Amount"},
    {MoneyAct::IpdDeleteButton, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::IpdEditRefNoLine, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::EditDischargedBill, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::TakeOverEditMark, "MmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::UnlockRecords, "AMmCH", kRightsNeedManager},
    {MoneyAct::UnlockRecordsByLogin, "MmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::DepartmentBillDate, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::IpdDeptConcession, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::AdmissionTimeButton, "MH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::SkipIpdNumber, "ASMmCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::LabEntryDate, "MCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::LabStoredEntry, "MCH", kRightsManagerOnly, RightsShown::Nothing},
    {MoneyAct::LabDischargedChange, "MCH", "Patient is already discharged"},
    {MoneyAct::LabConcession, "MCH", kRightsManagerOnly, RightsShown::Nothing},
};

class RightsTableTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const char* code : {"syopchnamt", "SYCHIRATE", "SYCHZRATE", "SYUSRCANRCT", "syopconsusr", "syoppanel",
                                 "syupdate", "syhdrfuspa", "syipchnAdm", "syipchnrmrt", "SYEDTREFNO", "syipchndis",
                                 "syipconsusr"})
            cacheTuning(QString::fromLatin1(code), QStringLiteral("N"));
        cacheTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("Y"));
        cacheTuning(QStringLiteral("SYMODIDATE"), QStringLiteral("1"));
        for (const char* user : {"CLERK", "BOSS"})
            for (const char* item : kRightsItems)
                executeQuery(SqlFragment(QStringLiteral("insert into menuitem (code, name) values (?, ?)"),
                                         {QString::fromLatin1(user), QString::fromLatin1(item)}));
    }
    static void logIn(const RightsUser& u)
    {
        app().currentUser = QString::fromLatin1(u.name);
        setLoggedInRole(QString::fromLatin1(u.role));
        readMenuRightsAsStartUp();
    }
    // Facts that refuse whom the act's facts bind.
    static MoneyActFacts refusedFacts()
    {
        MoneyActFacts f;
        f.billKind = QStringLiteral("O");
        f.rectno = QStringLiteral("R1");
        f.storedDate = serverDate();
        f.date = serverDate().addDays(-10);
        f.storedAmount = 500;
        f.amount = 400;
        f.masterRate = 300;
        f.typedRate = 1;
        return f;
    }
};

TEST_F(RightsTableTest, EveryActAnswersEachUserWithItsRowsRoleSpellingMessageAndIcon)
{
    // Every act has its case: a new row of the table is a new line here.
    for (int a = int(MoneyAct::NewPayment); a <= int(MoneyAct::LabConcession); ++a)
        EXPECT_TRUE(std::any_of(std::begin(kRightsCases), std::end(kRightsCases), [&](const RightsCase& c) { return int(c.act) == a; }))
            << "no case for act " << a;
    ui().noteUnexpectedMessages(true);
    for (const RightsUser& u : kRightsUsers) {
        logIn(u);
        for (const RightsCase& c : kRightsCases) {
            SCOPED_TRACE(std::string("act ") + std::to_string(int(c.act)) + " as " + u.role +
                         (u.itemsHidden ? " with the items hidden" : ""));
            MoneyActFacts facts = refusedFacts();
            if (c.act == MoneyAct::ChangeStoredAdjustment)
                facts.document = QStringLiteral("adjustment");
            const bool passes = std::strchr(c.passes, u.column) != nullptr;
            const QString refusal = moneyActRefusal(c.act, facts);
            QString expected = QString::fromLatin1(c.refusal);
            // The item's right is asked after the role: the USER's refusal is the role's where the
            // row has a role test, the MANAGER's the item's.
            if (!passes && c.hiddenItem && u.itemsHidden && (expected.isEmpty() || u.column == 'H'))
                expected = QStringLiteral("You have no right to %1 (%2 is hidden from %3)")
                               .arg(QString::fromLatin1(c.named), QString::fromLatin1(c.hiddenItem),
                                    QString::fromLatin1(u.name));
            if (c.act == MoneyAct::ServiceRestrictions) {
                // Its facts are the correction's to apply: the table says whom they leave free.
                EXPECT_EQ(moneyActFree(c.act), passes);
                EXPECT_TRUE(refusal.isEmpty());
                continue;
            }
            if (passes) {
                EXPECT_EQ(refusal, QString());
            } else {
                EXPECT_TRUE(!refusal.isEmpty() && refusal.startsWith(expected))
                    << "refused with \"" << refusal.toStdString() << "\", not \"" << expected.toStdString() << '"';
            }
            const qsizetype shown = ui().messages().size();
            EXPECT_EQ(askMoneyAct(c.act, facts), passes);
            const bool told = !passes && c.shows != RightsShown::Nothing;
            ASSERT_EQ(ui().messages().size(), shown + (told ? 1 : 0));
            if (told) {
                EXPECT_EQ(ui().messages().last(), refusal);
                EXPECT_EQ(ui().messageIcons().last(),
                          c.shows == RightsShown::Exclamation ? MsgIcon::Exclamation : MsgIcon::None);
            }
        }
    }
}

// The rows of "MANAGER or a setting" let a USER through with the setting on; the deletions need
// SYOPDELRECT whoever asks, Delete old records after the role and the receipt's before it; a zero
// rate is anyone's with SYCHZRATE, a rate of 0.01 is not.
TEST_F(RightsTableTest, SettingsOpenTheirRowsToAUserAndTheDeletionsToNobody)
{
    const RightsUser& clerk = kRightsUsers[0];
    logIn(clerk);
    const struct {
        MoneyAct act;
        const char* setting;
    } opened[] = {
        {MoneyAct::TypeCharge, "syopchnamt"},        {MoneyAct::TypeConsultationCharge, "syopchnamt"},
        {MoneyAct::TypeBillRate, "SYCHIRATE"},       {MoneyAct::CancelReceipt, "SYUSRCANRCT"},
        {MoneyAct::CancelRefund, "SYUSRCANRCT"},     {MoneyAct::OpdConcession, "syopconsusr"},
        {MoneyAct::RegistrationConcession, "syopconsusr"}, {MoneyAct::OpdPanelEntry, "syoppanel"},
        {MoneyAct::OpdBillDate, "syupdate"},         {MoneyAct::OpdVisitDates, "SYUPDATE"},
        {MoneyAct::AddOpdRefund, "syhdrfuspa"},      {MoneyAct::IpdAdmissionTime, "syipchnAdm"},
        {MoneyAct::IpdRoomRent, "syipchnrmrt"},      {MoneyAct::IpdEditRefNoLine, "SYEDTREFNO"},
        {MoneyAct::EditDischargedBill, "syipchndis"}, {MoneyAct::IpdDeptConcession, "syipconsusr"},
        {MoneyAct::LabDischargedChange, "syipchndis"}, {MoneyAct::LabConcession, "syipconsusr"},
    };
    for (const auto& o : opened) {
        SCOPED_TRACE(o.setting);
        const QString code = QString::fromLatin1(o.setting);
        EXPECT_FALSE(moneyActFree(o.act));
        cacheTuning(code, QStringLiteral(" y"));
        const bool trimmedYes = moneyActFree(o.act);
        cacheTuning(code, QStringLiteral("Y"));
        EXPECT_TRUE(moneyActFree(o.act));
        EXPECT_EQ(moneyActRefusal(o.act, refusedFacts()), QString());
        cacheTuning(code, QStringLiteral("N"));
        // SYCHIRATE is read upper-cased and not trimmed; the others trimmed.
        EXPECT_EQ(trimmedYes, o.act != MoneyAct::TypeBillRate);
    }

    cacheTuning(QStringLiteral("SYCHZRATE"), QStringLiteral("Y"));
    MoneyActFacts rate;
    rate.masterRate = 0;
    EXPECT_TRUE(moneyActFree(MoneyAct::TypeBillRate, rate));
    EXPECT_TRUE(canChangeRate(-5));
    rate.masterRate = 0.01;
    EXPECT_FALSE(moneyActFree(MoneyAct::TypeBillRate, rate));
    rate.typedRate = 7;
    EXPECT_EQ(moneyActRefusal(MoneyAct::TypeBillRate, rate),
              QStringLiteral("You may not change the rate 0.01 of the line: ask a manager"));
    rate.masterRate = 0;
    EXPECT_TRUE(moneyActFree(MoneyAct::TypeCharge, rate)) << "a master rate of 0 is anyone's to type";

    cacheTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("N"));
    EXPECT_EQ(moneyActRefusal(MoneyAct::DeleteOldRecords), QString::fromLatin1(kRightsNeedManager)) << "the role first";
    EXPECT_EQ(moneyActRefusal(MoneyAct::DeleteReceipt), u"No deletion of receipt can be done") << "the setting first";
    logIn(kRightsUsers[3]);
    EXPECT_EQ(moneyActRefusal(MoneyAct::DeleteOldRecords), u"Sorry no deletion is allowed");
    EXPECT_EQ(moneyActRefusal(MoneyAct::DeleteReceipt), u"No deletion of receipt can be done");
}

// A role given as text is compared as the row compares the logged-in one; the logged-in role is
// not asked.
TEST_F(RightsTableTest, ARoleGivenAsTextIsJudgedByTheRowsOwnSpelling)
{
    setLoggedInRole(QStringLiteral("USER"));
    EXPECT_TRUE(roleMayAct(MoneyAct::UnlockRecordsByLogin, QStringLiteral(" manager ")));
    EXPECT_TRUE(roleMayAct(MoneyAct::StoredManagerRole, QStringLiteral(" manager ")));
    EXPECT_FALSE(roleMayAct(MoneyAct::UnlockRecordsByLogin, QStringLiteral("ADMIN")));
    EXPECT_FALSE(roleMayAct(MoneyAct::KeepManagerMenuItems, QStringLiteral("Manager")));
    EXPECT_TRUE(roleMayAct(MoneyAct::KeepManagerMenuItems, QStringLiteral("MANAGER")));
    setLoggedInRole(QStringLiteral("MANAGER"));
    EXPECT_FALSE(roleMayAct(MoneyAct::StoredManagerRole, QStringLiteral("USER")));
}

// The acts that ask a menu item's right read the names the start-up read: rows written later take
// effect at the next start, and no save reads MENUITEM.
TEST_F(RightsTableTest, MenuRightsAreThoseTheStartUpReadAndNoSaveReadsMenuItem)
{
    app().currentUser = QStringLiteral("ASHA");
    setLoggedInRole(QStringLiteral("ADMIN"));
    readMenuRightsAsStartUp();
    executeQuery(SqlFragment(QStringLiteral("insert into menuitem (code, name) values ('ASHA', 'MNUMODOPDRCT')")));
    int menuReads = 0;
    int statements = 0;
    dbConnection().setStatementWatcher([&](const SqlFragment& q) {
        ++statements;
        if (q.text.contains(QLatin1String("menuitem"), Qt::CaseInsensitive))
            ++menuReads;
    });
    const auto unwatch = qScopeGuard([] { dbConnection().setStatementWatcher({}); });
    saveRestrictions({QStringLiteral("NURSE")}, QStringLiteral("O"), QStringLiteral("Date"), 3);
    for (const MoneyAct act : {MoneyAct::CancelVisit, MoneyAct::RefundReceipt, MoneyAct::CloseDay,
                               MoneyAct::OpenInbox, MoneyAct::SaveUsers, MoneyAct::RunStatements})
        EXPECT_EQ(moneyActRefusal(act), QString());
    EXPECT_GT(statements, 0);
    EXPECT_EQ(menuReads, 0);
    dbConnection().setStatementWatcher({});

    readMenuRightsAsStartUp();   // the next start
    EXPECT_EQ(errorNumberOf([] {
                  saveRestrictions({QStringLiteral("NURSE")}, QStringLiteral("O"), QStringLiteral("Date"), 5);
              }),
              err::SaveRefused);
}

}  // namespace
}  // namespace vitalora::test
