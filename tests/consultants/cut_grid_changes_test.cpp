// The cut grids saved while another desk (a second connection) changes rows: the department cut
// form driven by keys (a row another desk changed and the clerk did not keeps the other desk's
// value; a row changed on both is shown with both values and saved on the second try), and the
// service, room-type and referral cut saves the same way.

#include "cuts_fixture.h"

#include "consultants/consultant_cuts.h"
#include "consultants/department_cuts_form.h"
#include "consultants/referral_cuts.h"
#include "data/grid_changes.h"
#include "ui/zev_num.h"

#include <QPushButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Loads cuts, changes the same tables through a second connection, then saves the loaded copy and
// reads the tables back. A save compares the values as loaded, the values as the clerk left them
// and what is stored now. The order of load, otherDesk and save makes a clash possible, since a
// change made before the load would be part of the loaded values. A refused save is repeated
// without a reload, and the repeat has to go through.
class CutGridChangesTest : public CutsTest {
protected:
    void SetUp() override
    {
        CutsTest::SetUp();
        department(QStringLiteral("D1"), QStringLiteral("Radiology"));
        // The consultants fall into group D1 by the fixture's default, and their codes and names
        // sort alike, so rows 0, 1 and 2 of the consultant grids are C1, C2 and C3.
        for (const char* code : {"C1", "C2", "C3"})
            consultant(QString::fromLatin1(code), QStringLiteral("Dr ") + QString::fromLatin1(code));
        service(QStringLiteral("S1"), QStringLiteral("X-ray"), QStringLiteral("D1"), 250);
        service(QStringLiteral("S2"), QStringLiteral("Angio"), QStringLiteral("D1"), 900);
    }
    void otherDesk(const QString& sql) const { openSecondConnection()->execute(SqlFragment(sql)); }
};

TEST_F(CutGridChangesTest, TheDepartmentCutFormKeepsAnotherDesksRowsAndShowsARowChangedOnBoth)
{
    run(QStringLiteral("INSERT INTO DPTCONSCUT (Ccode, dcode, perc) VALUES ('C1', 'D1', 10)"));
    frmdefcut form;
    form.Scode = QStringLiteral("D1");
    form.loaddata();
    show(form);
    ASSERT_EQ(form.fg2->rowCount(), 3);
    // The first key goes to the grid and opens the editor that txt() returns; the rest go to that
    // editor. For 12 the grid gets 1 and the editor 2; for 5 the editor gets Return alone.
    const auto enter = [&form](int row, const QString& keys) {
        form.fg2->setFocus();
        form.fg2->setCurrentCell(row, 2);
        QTest::keyClicks(form.fg2, keys.left(1));
        ASSERT_NE(form.txt(), nullptr);
        QTest::keyClicks(form.txt(), keys.mid(1));
        QTest::keyClick(form.txt(), Qt::Key_Return);
    };
    // Both changes come after loaddata, so the form still has C1 as 10 and C2 as blank. The clerk
    // types on C3 alone, and a save that wrote the whole grid back would undo both.
    otherDesk(QStringLiteral("INSERT INTO DPTCONSCUT (Ccode, dcode, perc) VALUES ('C2', 'D1', 20)"));
    otherDesk(QStringLiteral("UPDATE DPTCONSCUT SET perc = 15 WHERE Ccode = 'C1'"));
    enter(2, QStringLiteral("5"));
    ui().expectMessage(QStringLiteral("Data saved successfully."));
    form.Command3->click();
    EXPECT_EQ(lines(QStringLiteral("select Ccode, perc from DPTCONSCUT order by Ccode")),
              (QStringList{"C1|15", "C2|20", "C3|5"}));

    // C1 was loaded as 10 and is now stored as 15, so typing 12 makes it a row changed on both
    // sides.
    enter(0, QStringLiteral("12"));
    ui().expectMessage(QStringLiteral("C1 Dr C1: saved there perc 15; on this screen perc 12"));
    form.Command3->click();
    ui().verifyDone();
    EXPECT_EQ(lines(QStringLiteral("select perc from DPTCONSCUT where Ccode = 'C1'")), QStringList{"15"});
    // Saving again with nothing retyped confirms the clerk's value: 12 now replaces 15.
    ui().expectMessage(QStringLiteral("Data saved successfully."));
    form.Command3->click();
    EXPECT_EQ(lines(QStringLiteral("select Ccode, perc from DPTCONSCUT order by Ccode")),
              (QStringList{"C1|12", "C2|20", "C3|5"}));
}

TEST_F(CutGridChangesTest, TheServiceRoomTypeAndReferralCutsWriteOnlyTheClerksRows)
{
    // Service cuts: C2's cut given elsewhere stays; C1 changed on both is refused, then saved.
    {
        QList<CutRow> rows = loadServiceCuts(QStringLiteral("S1"), false);
        GridRowValues loaded = cutRowValues(serviceCutColumns(), rows);
        // Neither row existed at loading, so a row inserted elsewhere counts as a change too: C1
        // has 8 stored against the clerk's 9, while C2's 7 meets a cell left alone.
        otherDesk(QStringLiteral("INSERT INTO CONSSERV (ccode, scode, perc) VALUES ('C2', 'S1', 7), ('C1', 'S1', 8)"));
        rows[2].cells[0] = QStringLiteral("3"); // C3 (by name)
        rows[0].cells[0] = QStringLiteral("9"); // C1
        // C3's 3 clashes with nothing but is held back together with C1's 9, as one refused row
        // stops the whole save.
        EXPECT_EQ(errorNumberOf([&] { saveServiceCuts(QStringLiteral("S1"), false, loaded, rows); }), 1122);
        EXPECT_EQ(count(QStringLiteral("CONSSERV"), QStringLiteral("ccode = 'C3'")), 0) << "nothing saved";
        saveServiceCuts(QStringLiteral("S1"), false, loaded, rows);
        EXPECT_EQ(lines(QStringLiteral("select ccode, perc from CONSSERV order by ccode")),
                  (QStringList{"C1|9", "C2|7", "C3|3"}));
    }
    // Room-type cuts, cell by cell.
    {
        roomType(QStringLiteral("GEN"));
        roomType(QStringLiteral("ICU"));
        const QStringList types = roomTypeCodes();
        QList<CutRow> rows = loadRoomTypeCuts(QStringLiteral("D1"), false, types);
        GridRowValues loaded = roomTypeCutValues(types, rows);
        otherDesk(
            QStringLiteral("INSERT INTO dptcutroomwise (dcode, ccode, rtype, perc) VALUES ('D1', 'C1', 'GEN', 4)"));
        // The other desk's 4 is in the same grid row but in the GEN cell, so this save passes at
        // the first try.
        rows[0].cells[1] = QStringLiteral("6"); // C1 in ICU
        saveRoomTypeCuts(QStringLiteral("D1"), false, types, loaded, rows);
        EXPECT_EQ(lines(QStringLiteral("select ccode, rtype, perc from dptcutroomwise order by rtype")),
                  (QStringList{"C1|GEN|4", "C1|ICU|6"}));
    }
    // A referring consultant's service and department cuts.
    {
        QList<ServiceReferralCut> rows =
            loadServiceReferralCuts(QStringLiteral("C1"), QString(), ReferralCutOrder::Code);
        GridRowValues loaded = serviceReferralCutValues(rows);
        otherDesk(QStringLiteral("INSERT INTO REFBYCUT (ccode, icode, perc, amount) VALUES ('C1', 'S2', 2, 0)"));
        rows[0].perc = QStringLiteral("5"); // S1
        saveServiceReferralCuts(QStringLiteral("C1"), loaded, rows);
        EXPECT_EQ(lines(QStringLiteral("select icode, perc from REFBYCUT order by icode")),
                  (QStringList{"S1|5", "S2|2"}));

        QList<DepartmentReferralCut> departments =
            loadDepartmentReferralCuts(QStringLiteral("C1"), ReferralCutOrder::Code);
        GridRowValues departmentsLoaded = departmentReferralCutValues(departments);
        // D1 is the sole department, so this insert meets the clerk's 4 on the same row; the
        // repeated save must turn 3 into 4 and not add a second row.
        otherDesk(QStringLiteral("INSERT INTO REFBYCUTGROUP (ccode, grp, perc) VALUES ('C1', 'D1', 3)"));
        departments[0].perc = QStringLiteral("4");
        EXPECT_EQ(
            errorNumberOf([&] { saveDepartmentReferralCuts(QStringLiteral("C1"), departmentsLoaded, departments); }),
            1122);
        saveDepartmentReferralCuts(QStringLiteral("C1"), departmentsLoaded, departments);
        EXPECT_EQ(lines(QStringLiteral("select grp, perc from REFBYCUTGROUP")), QStringList{"D1|4"});
    }
}

} // namespace
} // namespace vitalora::test
