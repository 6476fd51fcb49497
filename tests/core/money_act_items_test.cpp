// The added menu items whose windows save money carry no menu guard of their own: the routine
// behind each save asks the table of acts for the logged-in user, and a USER whom the act's right
// refuses (or, for an act without a right, whose date lies outside the day window) saves nothing.

#include "menu_additions.h"
#include "billing/bill_checks.h"
#include "core/money_acts.h"
#include "support/hospital_rows.h"
#include "support/logged_in_role.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/error.h"
#include "data/queries.h"
#include "ipd/admission/advance_booking.h"
#include "ipd/bill/department_billing.h"
#include "ipd/money/new_payment.h"
#include "opd/opd_visit_type.h"
#include "opd/visit_cancel.h"
#include "panels/panel_adjustment.h"

#include <functional>

namespace vitalora::test {
namespace {

// Runs the save routine behind each added menu item as CLERK, a plain USER, with input that the
// act's right or the day window must refuse. Each helper makes one such attempt and returns the
// refusal text, whether the routine hands it back in its result or raises it as an Error. The
// single test goes through a table of these helpers, checks that the menu item has no guard of its
// own, compares the start of the text and makes sure that the number of money rows stays the same.
class MoneyActItemsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Sets the day window to one day, which the dates ten days back in the helpers overstep.
        cacheTuning(QStringLiteral("SYMODIDATE"), QStringLiteral("1"));
        cacheTuning(QStringLiteral("syopchnamt"), QStringLiteral("N"));
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('LNO', 'L00000001')")));
        registrationRow(QStringLiteral("IP01"), QStringLiteral("I"), stamp(2026, 3, 1)).write();
        // The master rate of 300 is what the typed rates of 1 below are measured against. Group D1
        // is the one editExistingLine asks for.
        executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, grp, rate) values (?, ?, ?, ?)"),
                                 {QStringLiteral("F2"), QStringLiteral("Eye first visit"), QStringLiteral("D1"), 300}));
        // The day's line that "Edit Existing entries" loads.
        billLineRow(QStringLiteral("IP01"), QStringLiteral("1"), QStringLiteral("F2"), 300,
                    serverDate().date().startOfDay())
            .set("rate", 300)
            .write();
        app().currentUser = QStringLiteral("CLERK");
        setLoggedInRole(QStringLiteral("USER"));
    }
    // Ten days before the server's: outside a window of one day whatever the day is.
    static QDateTime outsideTheWindow() { return serverDate().addDays(-10); }
    static int moneyRows()
    {
        // One sum over the four tables, so the test need not know which of them a given save would
        // write to.
        return int(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")) +
                   countRows(QStringLiteral("*"), QStringLiteral("BILLTR")) +
                   countRows(QStringLiteral("*"), QStringLiteral("PAYADJUST")) +
                   countRows(QStringLiteral("*"), QStringLiteral("BILLS")));
    }
};

// The description of the error the call raises (any kind); empty when it raises none.
QString raisedText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.description();
    }
    // An empty text fails the startsWith check in the test, so a save that goes through without an
    // error does not pass for a refusal.
    return {};
}

QString cancelVisit()
{
    // Hides the item from CLERK; the rights must be read again afterwards, or the cancellation
    // would still be judged by the old ones. The row stays in place for the cases that follow in
    // the loop.
    executeQuery(SqlFragment(QStringLiteral("insert into menuitem (code, name) values ('CLERK', 'mnucancopdrcpt')")));
    readMenuRightsAsStartUp();
    return cancelOpdVisit(QStringLiteral("IP01"), QStringLiteral("P1"), QStringLiteral("CONS"), 1).refusal;
}

QString payOnDischargedBill()
{
    PaymentEntry e;
    e.settlement = true;
    e.settlementBalance = Amount::rounded(1000);
    e.patno = QStringLiteral("IP01");
    e.amount = readPaidAmount(QStringLiteral("100"));
    e.rectno = QStringLiteral("R0001");
    // Both dates lie ten days back, so the one-day window refuses the payment.
    e.date = e.orgdate = serverDate().addDays(-10);
    return savePayment(e).refusal;
}

QString bookWithAdvance()
{
    AdvanceBooking b;
    b.tpatno = QStringLiteral("AP0001");
    b.trcptno = QStringLiteral("AR00001");
    b.tpcode = QStringLiteral("P9");
    b.tpatname = QStringLiteral("Asha Nair");
    b.tbdate = serverDate().addDays(-10).date();
    // Three days after a booking made ten days ago is still seven days before the server's date.
    b.tadmission = b.tbdate.addDays(3);
    b.tamt = QStringLiteral("500");
    return raisedText([&] { saveAdvanceBooking(b); });
}

QString adjustPanel()
{
    PanelAdjustment a;
    a.bno = QStringLiteral("000001");
    a.pmode = QStringLiteral("C");
    a.bdate = serverDate().addDays(-10);
    PanelBillRow row;
    row.patno = QStringLiteral("IP01");
    // A marked row with a share of 100 gives the adjustment something to save, which leaves its
    // date as the ground for refusal.
    row.marked = true;
    row.share = Amount::rounded(100);
    a.rows = {row};
    return raisedText([&] { savePanelAdjustment(a); });
}

QString deletePanelAdjustment()
{
    // The qualifier is needed: this helper has the same name and would hide the routine it is
    // meant to call. No adjustment 000001 is set up, so the refusal has to come from the user's
    // role before any lookup can fail.
    return raisedText([] { vitalora::deletePanelAdjustment(QStringLiteral("000001")); });
}

QString visitAtAnotherRate()
{
    OpdVisitEntry e;
    e.newVisit = true;
    e.patno = QStringLiteral("OP01");
    e.pcode = QStringLiteral("P1");
    e.name = QStringLiteral("Ravi");
    // Today's date keeps the day window out of it; what is refused is the amount of 1 against the
    // master's 300.
    e.visitDate = serverDate();
    e.chargeCode = QStringLiteral("F2");
    e.amount = 1;
    return raisedText([&] { saveOpdTypeVisit(e); });
}

// A line of service F2 (rate 300) for IP01 typed at 1.
DeptBillLine lineAtOne()
{
    DeptBillLine line;
    line.patno = QStringLiteral("IP01");
    line.icode = QStringLiteral("F2");
    // Rate 1 times quantity 1 agrees with the amount of 1, so the line is consistent in itself and
    // only its rate departs from the 300 of F2.
    line.rate = line.qty = QStringLiteral("1");
    line.amt = Amount::rounded(1);
    return line;
}

QString billDepartmentLine()
{
    return raisedText([] { saveDepartmentLines({lineAtOne()}, serverDate(), QStringLiteral("CLERK")); });
}

QString editExistingLine()
{
    // Midnight of the server's day, the same moment at which SetUp dates the line.
    const QDateTime today = serverDate().date().startOfDay();
    const QList<DeptBillLine> loaded = loadDayLines(today.date(), {QStringLiteral("D1")});
    // Returns the count as text, so that a wrong number of lines shows in the failure message and
    // first() is not called on an empty list.
    if (loaded.size() != 1)
        return QStringLiteral("%1 lines loaded").arg(loaded.size());
    DeptBillLine line = loaded.first();
    // Rate and amount are lowered together, from the loaded 300 to 1.
    line.rate = QStringLiteral("1");
    line.amt = Amount::rounded(1);
    return raisedText([&] { rewriteDayLines({line}, today.date(), {QStringLiteral("D1")}, QStringLiteral("CLERK")); });
}

// Only the start of the message; what follows is not compared.
const char* const kOutsideWindow = "YOU CAN'T CHANGE THE DATE BEYOND ";

TEST_F(MoneyActItemsTest, EachMoneySavingItemsRoutineRefusesAUserTheActsRightRefuses)
{
    // A control may appear more than once, as mnupaneladj does, when its window can perform more
    // than one act.
    const struct {
        const char* control;
        const char* act; // the act of the table the save makes
        QString (*save)();
        const char* refusal; // its start
    } cases[] = {
        {"mnucancopd", "a visit cancellation", cancelVisit,
         "You have no right to cancel a visit (Refund OPD is hidden from CLERK)"},
        {"mnupaydisch", "a new payment", payOnDischargedBill, kOutsideWindow},
        {"mnuadvbook", "a new payment", bookWithAdvance, kOutsideWindow},
        {"mnupaneladj", "a new payment", adjustPanel, kOutsideWindow},
        {"mnupaneladj", "a panel adjustment removed", deletePanelAdjustment,
         "Only a Manager or an Admin can delete an adjustment"},
        {"mnuopdvisit1", "a typed charge", visitAtAnotherRate,
         "You may not change the rate 300.00 of the master: ask a manager"},
        {"mnudptbill", "a bill line's typed rate", billDepartmentLine,
         "IP01, F2: You may not change the rate 300.00 of the line: ask a manager"},
        {"mnueditexist", "a bill line's typed rate", editExistingLine,
         "IP01, F2: You may not change the rate 300.00 of the line: ask a manager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + ": " + c.act);
        const auto added = std::find_if(std::begin(kAdded), std::end(kAdded),
                                        [&](const AddedItem& item) { return qstrcmp(item.control, c.control) == 0; });
        // Stops the test if the control is not in kAdded; the next line dereferences the iterator.
        ASSERT_NE(added, std::end(kAdded));
        // With no guard on the menu item, the refusal below can come only from the routine itself.
        EXPECT_EQ(added->guard, Guard::None);
        // Counted afresh for each case, so one case does not disturb the next.
        const int before = moneyRows();
        const QString refusal = c.save();
        EXPECT_TRUE(refusal.startsWith(QString::fromLatin1(c.refusal))) << refusal.toStdString();
        EXPECT_EQ(moneyRows(), before);
    }
}

} // namespace
} // namespace vitalora::test
