// The shared money guards: entry dates within their bounds and outside closed days, and the rights
// of the guarded acts (the amounts' rule is the amount type's, tests/data/amount_test.cpp).

#include "support/test_database.h"

#include "billing/money_guards.h"
#include "core/menu_rights.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/transaction.h"

namespace vitalora::test {
namespace {

class MoneyGuardsTest : public DbTest {};

// 1 January 1900 00:00 is a placeholder's moment, never an entry's: the first entry is a minute later.
TEST(EntryDates, LieBetween1900And2099)
{
    struct Case {
        QDateTime date;
        const char* refusal;
    };
    const Case cases[] = {
        {QDateTime(QDate(1900, 1, 1), QTime(0, 1)), ""},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
         "The date (01/01/1900 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59"},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0, 59)),
         "The date (01/01/1900 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59"},
        {QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)), ""},
        {QDateTime(QDate(2024, 3, 10), QTime(10, 30)), ""},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
         "The date (30/12/1899 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59"},
        {QDateTime(QDate(1, 1, 1), QTime(0, 0)),
         "The date (01/01/0001 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59"},
        {QDateTime(QDate(2100, 1, 1), QTime(0, 0)),
         "The date (01/01/2100 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59"},
        {QDateTime(QDate(9999, 12, 31), QTime(12, 5, 40)),
         "The date (31/12/9999 12:05) must lie between 01/01/1900 00:01 and 31/12/2099 23:59"},
        {QDateTime(), "The date is not a date"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryDateRefusal(c.date), QString::fromLatin1(c.refusal)) << c.date.toString().toStdString();
}

// Inside a transaction the guard refuses a closed day (without seconds in its message) and a date
// out of bounds; a stored date is held only to the close.
TEST_F(MoneyGuardsTest, TheEntryDateGuardRefusesClosedDaysAndOutOfBoundsDates)
{
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59))}));
    const QDateTime closed(QDate(2024, 3, 10), QTime(9, 15, 30));
    const QDateTime open(QDate(2024, 3, 11), QTime(0, 0, 1));
    Transaction scope;
    EXPECT_EQ(refusalOf([&] { checkEntryDate(closed, dbConnection()); }), QString()) << "day close off";
    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    EXPECT_EQ(refusalOf([&] { checkEntryDate(closed, dbConnection()); }),
              QStringLiteral("The Date (10/03/2024 09:15) is Less Than or Equals to The Last Day Close Date "
                             "(10/03/2024 23:59)"));
    EXPECT_EQ(refusalOf([&] { checkStoredDate(closed, dbConnection()); }),
              refusalOf([&] { checkEntryDate(closed, dbConnection()); }));
    EXPECT_EQ(refusalOf([&] { checkEntryDate(open, dbConnection()); }), QString());
    EXPECT_EQ(refusalOf([&] { checkEntryDate(QDateTime(QDate(9999, 12, 31), QTime(0, 0)), dbConnection()); }),
              QStringLiteral("The date (31/12/9999 00:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59"))
        << "a row beyond 2099 would stay outside every close";
    EXPECT_EQ(refusalOf([&] { checkStoredDate(QDateTime(QDate(9999, 12, 31), QTime(0, 0)), dbConnection()); }),
              QString())
        << "a stored date is held to the close only";
}

TEST_F(MoneyGuardsTest, TheCancellationGuardAndMenuRights)
{
    app().currentUser = QStringLiteral("USER");
    setLoggedInRole(QStringLiteral("USER"));
    cacheTuning(QStringLiteral("SYUSRCANRCT"), QStringLiteral("N"));
    EXPECT_EQ(moneyActRefusal(MoneyAct::CancelReceipt), QStringLiteral("Sorry this option can only be run by Manager"));
    cacheTuning(QStringLiteral("SYUSRCANRCT"), QStringLiteral("Y"));
    EXPECT_EQ(moneyActRefusal(MoneyAct::CancelReceipt), QString());
    cacheTuning(QStringLiteral("SYUSRCANRCT"), QStringLiteral("N"));
    setLoggedInRole(QStringLiteral("MANAGER"));
    EXPECT_EQ(moneyActRefusal(MoneyAct::CancelReceipt), QString());

    EXPECT_EQ(moneyActRefusal(MoneyAct::RefundReceipt), QString());
    executeQuery(SqlFragment(QStringLiteral("insert into menuitem (code, name) values ('USER', 'MNUCANCOPDRCPT')")));
    EXPECT_EQ(moneyActRefusal(MoneyAct::RefundReceipt), QString()) << "the rights the start-up read, not the table's";
    applyUserMenuRights([](const QString&, bool) { return true; });
    EXPECT_EQ(moneyActRefusal(MoneyAct::RefundReceipt),
              QStringLiteral("You have no right to refund a receipt (Refund OPD is hidden from USER)"));
}

// Each act keeps its menu guard's own role test: the cancellations the stored role MANAGER exactly
// (ADMIN only through the setting), a payment's deletion and the restrictions MANAGER or ADMIN, the
// finalise marks MANAGER in any case but not padded, a stored refund's amount kept by USER only.
TEST_F(MoneyGuardsTest, EachActKeepsItsGuardsRoleTest)
{
    app().currentUser = QStringLiteral("CLERK");
    struct Case {
        MoneyAct act;
        const char* taken;   // the roles that pass, among those below
        const char* setting; // SYUSRCANRCT
    };
    const QStringList roles{QStringLiteral("MANAGER"), QStringLiteral("manager"), QStringLiteral(" MANAGER "),
                            QStringLiteral("ADMIN"), QStringLiteral("USER")};
    const Case cases[] = {
        {MoneyAct::CancelReceipt, "MANAGER", "N"},
        {MoneyAct::CancelRefund, "MANAGER", "N"},
        {MoneyAct::CancelRefund, "MANAGER|manager| MANAGER |ADMIN|USER", "Y"},
        {MoneyAct::DeleteStoredPayment, "MANAGER|manager| MANAGER |ADMIN", "N"}, // every role but USER
        {MoneyAct::SetModifyRights, "MANAGER|manager| MANAGER |ADMIN", "N"},
        {MoneyAct::DeleteIpdRegistration, "MANAGER|manager| MANAGER ", "N"},
        {MoneyAct::UnmarkFinalizedBill, "MANAGER|manager| MANAGER ", "N"},
        {MoneyAct::MarkFinalizedBills, "MANAGER|manager", "N"},
        {MoneyAct::ChangeStoredRefund, "MANAGER|manager| MANAGER |ADMIN", "N"},
        {MoneyAct::RefundReceipt, "MANAGER|manager| MANAGER |ADMIN|USER", "N"},
    };
    MoneyActFacts changedAmount;
    changedAmount.storedAmount = 500;
    changedAmount.amount = 400;
    for (const Case& c : cases) {
        cacheTuning(QStringLiteral("SYUSRCANRCT"), QString::fromLatin1(c.setting));
        const QStringList taken = QString::fromLatin1(c.taken).split(u'|');
        for (const QString& role : roles) {
            setLoggedInRole(role);
            EXPECT_EQ(moneyActRefusal(c.act, changedAmount).isEmpty(), taken.contains(role))
                << int(c.act) << " as '" << role.toStdString() << "', SYUSRCANRCT " << c.setting;
        }
    }
    setLoggedInRole(QStringLiteral("USER"));
    EXPECT_EQ(moneyActRefusal(MoneyAct::ChangeStoredRefund, changedAmount),
              QStringLiteral("Only a manager can change the amount of a stored refund"));
    changedAmount.amount = 500;
    EXPECT_EQ(moneyActRefusal(MoneyAct::ChangeStoredRefund, changedAmount), QString()) << "the amount kept";

    // The restrictions ask the item of their kind.
    setLoggedInRole(QStringLiteral("ADMIN"));
    app().currentUser = QStringLiteral("BOSS");
    executeQuery(SqlFragment(QStringLiteral("insert into menuitem (code, name) values ('BOSS', 'mnumodipdrct')")));
    applyUserMenuRights([](const QString&, bool) { return true; });
    MoneyActFacts ipd;
    ipd.billKind = QStringLiteral("I");
    EXPECT_EQ(moneyActRefusal(MoneyAct::SetModifyRights, ipd),
              QStringLiteral("You have no right to change the modification restrictions (Modify IPD Receipts is "
                             "hidden from BOSS)"));
    ipd.billKind = QStringLiteral("O");
    EXPECT_EQ(moneyActRefusal(MoneyAct::SetModifyRights, ipd), QString());
}

// Whom an act lets through whatever its facts: a manager, and for the rate rules whom the setting
// lets change any rate; never a user whose date or stored rights decide.
TEST_F(MoneyGuardsTest, AnActIsFreeOnlyWhereNoFactCanRefuseIt)
{
    cacheTuning(QStringLiteral("SYCHIRATE"), QStringLiteral("N"));
    cacheTuning(QStringLiteral("syopchnamt"), QStringLiteral("N"));
    app().currentUser = QStringLiteral("CLERK");
    setLoggedInRole(QStringLiteral("USER"));
    for (const MoneyAct act : {MoneyAct::TypeBillRate, MoneyAct::TypeCharge, MoneyAct::NewPayment,
                               MoneyAct::ChangeStoredRefund, MoneyAct::CancelReceipt})
        EXPECT_FALSE(moneyActFree(act)) << int(act);
    cacheTuning(QStringLiteral("SYCHIRATE"), QStringLiteral("Y"));
    EXPECT_TRUE(moneyActFree(MoneyAct::TypeBillRate));
    EXPECT_FALSE(moneyActFree(MoneyAct::TypeCharge)) << "the OPD rate has its own setting";
    cacheTuning(QStringLiteral("syopchnamt"), QStringLiteral("Y"));
    EXPECT_TRUE(moneyActFree(MoneyAct::TypeCharge));
    setLoggedInRole(QStringLiteral("MANAGER"));
    EXPECT_TRUE(moneyActFree(MoneyAct::NewPayment));
}

} // namespace
} // namespace vitalora::test
