// The running bill's totals kept as its grids change: after every kind of change a clerk makes
// (services added, a line deleted, a rate, quantity, amount or line concession typed, a
// department's concession, a line's date, a sort, a room transfer and its undo, room days counted,
// a payment cancelled, a package), the totals shown are those a walk of the grids gives, and each
// grid's kept sums are those of the same rows counted from zero.

#include "ipd_test_data.h"
#include "support/test_database.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "ipd/bill/dept_concessions.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_packages.h"
#include "ipd/bill/ipd_bill_rooms.h"
#include "ipd/bill/ipd_bill_services.h"
#include "ipd/bill/room_charges.h"

#include <functional>

namespace vitalora::test {
namespace {

// The summary as the totals' own definition walks the grids: every used service line's amount in
// Other Services or Room Facilities, every room row's charges, every payment not cancelled, and
// each line's concession percentage of its amount.
struct Walked {
    // Kept as formatted text, because the bill's own totals are compared as the text they show.
    QString otherServices, roomFacilities, roomRent, total, paid, concession;
};

// Works out the summary from the cells alone and never reads the grids' kept sums, which is what
// makes it an independent check of them.
Walked walk(const IpdBill& bill)
{
    double other = 0, facilities = 0, rent = 0, paid = 0, concession = 0;
    for (const BillRow& row : bill.services.rows()) {
        // This test does not trim but the one for the concession does, so a service cell holding
        // only spaces counts in the amounts and not in the concession.
        if (row.text(service_col::Service).isEmpty())
            continue;
        // A blank InRoom cell puts the amount in Other Services; anything else puts it in Room
        // Facilities.
        const double amount = toNumber(row.text(service_col::Amount));
        (row.text(service_col::InRoom).trimmed().isEmpty() ? other : facilities) += amount;
        if (!row.text(service_col::Service).trimmed().isEmpty())
            concession += toNumber(row.text(service_col::Discount)) * amount / 100;
    }
    for (const BillRow& row : bill.rooms.rows()) {
        const double charges = toNumber(row.text(room_col::Charges));
        rent += charges;
        // A room row without a date still adds its charges to the rent, but gives no concession.
        if (!row.text(room_col::Date).trimmed().isEmpty())
            concession += toNumber(row.text(room_col::Discount)) * charges / 100;
    }
    for (const BillRow& row : bill.payments.rows())
        if (!row.text(payment_col::Amount).isEmpty() && row.text(payment_col::Cancelled).trimmed() != u"Y")
            paid += toNumber(row.text(payment_col::Amount));
    // The order is that of Walked's members. The total is before concession, and the concession is
    // rounded only once, after all lines are added: 12.5% of 526.05 is 65.75625, shown as 65.76.
    return {formatAmount(other), formatAmount(facilities),
            formatAmount(rent),  formatAmount(other + facilities + rent),
            formatAmount(paid),  formatAmount(roundHalfEven(concession, 2))};
}

// Each grid's kept sums against the same rows counted again from zero: the amounts to the paisa,
// the concession to the last bit.
void expectSumsOfItsRows(const BillGrid& grid, const char* name, const char* step)
{
    // Works on a copy, so the recount leaves the bill's own grid and its kept sums as the step
    // left them for the next one.
    BillGrid counted = grid;
    counted.setRows(grid.rows());
    EXPECT_EQ(grid.amounts(), counted.amounts()) << step << ": " << name;
    EXPECT_EQ(grid.roomAmounts(), counted.roomAmounts()) << step << ": " << name;
    EXPECT_EQ(grid.concession(), counted.concession()) << step << ": " << name;
}

class IpdBillTotalsTest : public IpdTest {
protected:
    void SetUp() override
    {
        // Has to come first, as the statements below need the base fixture's database and change
        // services it must already hold; an update that matches no row does nothing.
        IpdTest::SetUp();
        setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('BIL', 'B000001')")));
        // RM is the department whose concession the test changes later, so its services must be
        // put in that group before the bill is opened.
        executeQuery(SqlFragment(QStringLiteral(
            "insert into DMAST (code, name, main) values ('NS', 'Nursing', 'Y'), ('RM', 'Rooms', 'Y')")));
        executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = 'NS' where code in ('NUR', 'OXY')")));
        executeQuery(
            SqlFragment(QStringLiteral("update SERVICE set grp = 'RM' where code in ('R101', 'R102', 'ADM')")));
        // PK1 is entered both as a package and as a service under the same code; the package step
        // looks for a service line with that code.
        executeQuery(SqlFragment(QStringLiteral("insert into PACKMAST (code, name) values ('PK1', 'Delivery')")));
        executeQuery(
            SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate) values ('PK1', 'Delivery', 12000)")));
        IpdAdmission a = newAdmission();
        // A failed ASSERT in SetUp keeps the test body from running, so the steps never start on a
        // bill that was not opened.
        ASSERT_TRUE(saveipd(a).saved);
        bill.Text1 = a.tpatno.trimmed();
        ASSERT_EQ(openIpdBill(bill, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
    }

    // Gives the first row with the code, or -1 when there is none. Callers that use the result as
    // a row need the line to be there.
    int lineOf(const char* code) const
    {
        for (int r = 0; r < bill.services.rowCount(); ++r)
            if (bill.services.cell(r, service_col::Service).trimmed() == QLatin1String(code))
                return r;
        return -1;
    }

    IpdBill bill;
    // The later steps count from this day: the line's date moves to 4 March, the transfer is on 5
    // March and the package ends on 6 March.
    const QDateTime day2 = QDateTime(QDate(2026, 3, 3), QTime(10, 15));
};

// One bill goes through all the steps in the order listed, each starting from what the one before
// left. Moving or dropping a step changes the later ones: the undo needs the transfer, and the
// deletion needs the large amount typed before it.
TEST_F(IpdBillTotalsTest, EveryChangeOfTheGridsLeavesTheTotalsOfAWalkOfThem)
{
    struct Case {
        const char* step;
        std::function<void(IpdBill&)> change;
    };
    // Looked up again at each use, since entering, sorting and reinserting lines can move the row.
    const auto nursing = [this] { return lineOf("NUR"); };
    const Case cases[] = {
        {"services added",
         [&](IpdBill& b) {
             // Enters the lines below the first oxygen line, or at row 0 if there is none, since
             // lineOf then gives -1.
             enterServices(b, lineOf("OXY") + 1,
                           {pickedService("NUR", "Nursing"), pickedService("ADM", "Adm"), pickedService("OXY", "Oxy")},
                           day2);
         }},
        {"a rate typed",
         [&](IpdBill& b) { editServiceAmount(b, nursing(), service_col::Rate, cellAmount("175.35")); }},
        {"a quantity typed",
         [&](IpdBill& b) { editServiceNumber(b, nursing(), service_col::Qty, QStringLiteral("3")); }},
        {"an amount typed",
         [&](IpdBill& b) {
             // One crore and ten paise, far larger than the other amounts: sums kept by adding and
             // subtracting plain doubles could be left with a rounding residue once this line is
             // deleted.
             editServiceAmount(b, lineOf("ADM"), service_col::Amount, cellAmount("1,00,00,000.10"));
         }},
        {"a line's concession typed",
         [&](IpdBill& b) { editServiceNumber(b, nursing(), service_col::Discount, QStringLiteral("12.5")); }},
        {"a large line deleted",
         [&](IpdBill& b) {
             // The row is found before the loop, because lineOf no longer finds the line once its
             // service cell is blank. The row itself stays in the grid, empty.
             const int row = lineOf("ADM");
             for (int c = 0; c < b.services.columns(); ++c)
                 b.services.setCell(row, c, QString());
         }},
        {"a department's concession",
         [&](IpdBill& b) {
             // The percentage is set in this local list and reaches the bill only through
             // saveDeptConcessions.
             QList<DeptConcession> departments = loadDeptConcessions(b);
             for (DeptConcession& d : departments)
                 if (d.code == u"RM")
                     setConcessionPercent(d, 7.5);
             saveDeptConcessions(b, departments);
         }},
        {"a line's date changed",
         [&](IpdBill& b) {
             b.services.setCell(nursing(), service_col::Date, gridDateTime(day2.addDays(1)));
             repriceServiceLine(b, nursing());
         }},
        {"sorted by code", [&](IpdBill& b) { sortServiceLines(b, false); }},
        {"a room transfer", [&](IpdBill& b) { transferRoom(b, QStringLiteral("R102"), day2.addDays(2), false); }},
        {"room days counted", [&](IpdBill& b) { room_charges(b, false); }},
        {"the transfer undone", [&](IpdBill& b) { EXPECT_EQ(undoTransfer(b, true), QString()); }},
        {"a payment listed, then cancelled",
         [&](IpdBill& b) {
             // Paid goes from 2,500.00 to 2,900.00 with the second payment, then to 400.00 when
             // row 0 is cancelled.
             b.payments.setAmount(0, payment_col::Amount, cellAmount("2,500.00"));
             BillRow payment = b.payments.emptyRow();
             payment.setText(payment_col::ReceiptNo, QStringLiteral("R1"));
             payment.setAmount(payment_col::Amount, cellAmount("400.00"));
             b.payments.appendRow(payment);
             b.payments.setCell(0, payment_col::Cancelled, QStringLiteral("Y"));
         }},
        {"a package and its removal",
         [&](IpdBill& b) {
             b.packages.setRow(0, {QStringLiteral("PK1"), QStringLiteral("Delivery"), gridDay(day2),
                                   gridDay(day2.addDays(3)), QString(), QString()});
             loadpackagesinroom(b);
             // Without this check the step would also pass if no package line had been entered,
             // since the totals are compared only after the removal.
             EXPECT_NE(lineOf("PK1"), -1);
             EXPECT_TRUE(removeLastPackage(b));
         }},
        {"a row removed and one put back",
         [&](IpdBill& b) {
             // Copied before the removal, and put back at the top: the grid holds the same lines
             // again, but in another order.
             const BillRow line = b.services.rows()[nursing()];
             b.services.removeRow(nursing());
             b.services.insertRow(0, line);
         }},
    };
    for (const Case& c : cases) {
        c.change(bill);
        // Runs before the shown totals are read, and before the walk, so both describe the same
        // state of the grids.
        updtpaystat(bill);
        const Walked walked = walk(bill);
        // Compared as std::string so that a mismatch prints as readable text. These checks do not
        // stop the test, so one wrong step can make later ones fail too; start from the first step
        // reported.
        EXPECT_EQ(bill.tothser.text().toStdString(), walked.otherServices.toStdString()) << c.step;
        EXPECT_EQ(bill.troomfac.text().toStdString(), walked.roomFacilities.toStdString()) << c.step;
        EXPECT_EQ(bill.troomrent.text().toStdString(), walked.roomRent.toStdString()) << c.step;
        EXPECT_EQ(bill.ttotamt.text().toStdString(), walked.total.toStdString()) << c.step;
        EXPECT_EQ(bill.TPAID.text().toStdString(), walked.paid.toStdString()) << c.step;
        EXPECT_EQ(bill.tdptcons.text().toStdString(), walked.concession.toStdString()) << c.step;
        expectSumsOfItsRows(bill.services, "services", c.step);
        expectSumsOfItsRows(bill.rooms, "rooms", c.step);
        expectSumsOfItsRows(bill.payments, "payments", c.step);
    }
    // The changes reached the totals: a line concession and a department's, two stays, a payment.
    EXPECT_GT(bill.tdptcons, vitalora::Amount());
    // Only the second payment is left, as the 2,500.00 was cancelled.
    EXPECT_EQ(bill.TPAID.text(), u"400.00");
}

} // namespace
} // namespace vitalora::test
