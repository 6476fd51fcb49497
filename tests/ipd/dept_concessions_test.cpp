// Department-wise concessions of the IPD bill: departments summed over service and room lines, a
// department of mixed percentages shown at 0 % and left alone unless changed, amounts turned into
// percentages, and the dialog's "&Add" and "&Ok".

#include "ipd_test_data.h"
#include "core/money_acts.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ipd/bill/dept_concessions_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Exercises department concessions on an in-memory bill, first through the load, change and save
// functions and then through the dialog built on them. Loading groups service and room lines into
// one row per department, changes are made on those rows, and the bill's lines take the new
// percentages only on saving. The fixture's amounts are chosen so that one department has mixed
// percentages and the other joins a service line with a room line.
class DeptConcessionsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        setLoggedInRole(QStringLiteral("MANAGER"));
        prepareIpdMasters();
        executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, main) values ('NS', 'Nursing', 'Y'), ('RM', 'Rooms', 'Y')")));
        executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = 'NS' where code in ('NUR', 'OXY')")));
        // The room number R101 is also a SERVICE code, and its grp is what places the room line in
        // department RM beside ADM.
        executeQuery(SqlFragment(QStringLiteral("update SERVICE set grp = 'RM' where code in ('R101', 'ADM')")));
        line(0, "NUR", "1000", "5");
        line(1, "OXY", "500", "10");
        line(2, "ADM", "300", "0");
        bill.rooms.setCell(0, room_col::RoomNo, QStringLiteral("R101"));
        bill.rooms.setCell(0, room_col::Date, QStringLiteral("02/Mar/2026 9:30"));
        bill.rooms.setAmount(0, room_col::Charges, cellAmount("2,000.00"));
        bill.rooms.setCell(0, room_col::Discount, QStringLiteral("0"));
    }

    // Fills one service line of the bill in memory; the percentage is stored as cell text, while
    // the amount goes in as money.
    void line(int row, const char* code, const char* amount, const char* percent)
    {
        bill.services.setCell(row, service_col::Service, QString::fromLatin1(code));
        bill.services.setAmount(row, service_col::Amount, cellAmount(amount));
        bill.services.setCell(row, service_col::Discount, QString::fromLatin1(percent));
    }

    // The test framework builds a new fixture for each test, so changes the dialogs make to this
    // bill do not reach the other test.
    IpdBill bill;
};

TEST_F(DeptConcessionsTest, DepartmentsSumTheirLinesAndOnlyAChangedDepartmentRewritesThem)
{
    QList<DeptConcession> rows = loadDeptConcessions(bill);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].code, u"NS");
    EXPECT_EQ(rows[0].percent, 0); // 5 % and 10 %
    EXPECT_EQ(rows[0].billed, cellAmount("1500"));
    // 5 % of 1000 and 10 % of 500 are 50 each. The sum comes from the lines, since the
    // department's shown 0 % would give nothing.
    EXPECT_EQ(rows[0].concession, cellAmount("100"));
    EXPECT_EQ(rows[1].code, u"RM");
    EXPECT_EQ(rows[1].billed, cellAmount("2300")); // a room line and a service line of one department
    EXPECT_EQ(netDiscount(rows), cellAmount("100"));

    saveDeptConcessions(bill, rows); // nothing changed: the mixed percentages stay
    EXPECT_EQ(bill.services.cell(0, service_col::Discount), u"5");
    EXPECT_EQ(bill.services.cell(1, service_col::Discount), u"10");

    // 230 of the 2300 billed is 10 %. Only the row changes here; the bill's lines follow with the
    // save below.
    setConcessionAmount(rows[1], cellAmount("230"));
    EXPECT_EQ(rows[1].percent, 10);
    EXPECT_EQ(rows[1].concession, cellAmount("230"));
    saveDeptConcessions(bill, rows);
    EXPECT_EQ(bill.services.cell(2, service_col::Discount), u"10");
    EXPECT_EQ(bill.rooms.cell(0, room_col::Discount), u"10");
    EXPECT_EQ(bill.services.cell(0, service_col::Discount), u"5");
    // The total covers the untouched department too: 100 for NS plus 230 for RM.
    EXPECT_EQ(bill.tdptcons, cellAmount("330"));

    // With nothing billed no percentage can be derived from an amount, so the typed 50 is dropped
    // and both figures stay zero.
    DeptConcession nothingBilled{QStringLiteral("X"), QStringLiteral("X")};
    setConcessionAmount(nothingBilled, cellAmount("50"));
    EXPECT_EQ(nothingBilled.percent, 0);
    EXPECT_TRUE(nothingBilled.concession.isZero());
}

TEST_F(DeptConcessionsTest, TheDialogGivesAllDepartmentsOnePercentageAndHandsTheAuthorityBack)
{
    frmdptcons dialog(bill);
    // Set on the dialog beforehand; the click on Command1 below passes it to the bill's consauth.
    dialog.syipcauth = QStringLiteral("CA1");
    dialog.load();
    EXPECT_EQ(dialog.MSHFlexGrid1->rowCount(), 2);
    dialog.MSHFlexGrid1->item(1, 4)->setText(QStringLiteral("1150"));
    // Typing an amount in column 4 recalculates the percentage in column 2: 1150 of 2300 is 50 %.
    EXPECT_EQ(dialog.MSHFlexGrid1->item(1, 2)->text(), u"50");
    // A typed concession the money rule refuses is told, and the department keeps its figures.
    ui().expectMessage(QStringLiteral("The concession of Rooms \"11.505\" has more than two decimals"));
    dialog.MSHFlexGrid1->item(1, 4)->setText(QStringLiteral("11.505"));
    EXPECT_EQ(dialog.MSHFlexGrid1->item(1, 2)->text(), u"50");
    EXPECT_EQ(dialog.MSHFlexGrid1->item(1, 4)->text(), u"1150.00");
    dialog.tconsdef->setText(QStringLiteral("20"));
    dialog.cmdGo_Click();
    // 20 % of 1500, replacing the mixed 5 % and 10 % of NS.
    EXPECT_EQ(dialog.MSHFlexGrid1->item(0, 4)->text(), u"300.00");
    dialog.Command1->click();
    EXPECT_FALSE(dialog.quit);
    // The department now differs from what was loaded, so the save overwrites the line's own 5 %.
    EXPECT_EQ(bill.services.cell(0, service_col::Discount), u"20");
    EXPECT_EQ(bill.rooms.cell(0, room_col::Discount), u"20");
    EXPECT_EQ(bill.consauth, u"CA1");

    setLoggedInRole(QStringLiteral("USER"));
    // Role and setting are in place before the second dialog is built and loaded, so it opens
    // without the right to change concessions.
    setting(QStringLiteral("syipconsusr"), QStringLiteral("N"));
    frmdptcons locked(bill);
    locked.load();
    locked.tconsdef->setText(QStringLiteral("50"));
    locked.cmdGo_Click();
    // 20 is what the first dialog saved, now uniform across NS and so shown as such; the 50 typed
    // for all departments had no effect.
    EXPECT_EQ(locked.departments()[0].percent, 20);
    EXPECT_FALSE(locked.MSHFlexGrid1->item(0, 2)->flags() & Qt::ItemIsEditable);
}

} // namespace
} // namespace vitalora::test
