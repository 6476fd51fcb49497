// Department room-type percentages: one row per room type, the chosen department's stored
// percentages, the cell editor on the Perc column only, Save (a blank cell stores no percentage), Clear Rate,
// no department chosen, a failed save that leaves the stored rows, and the form opened by name.

#include "master_editors_fixture.h"

#include "masters/department_room_type_rates.h"
#include "masters/department_room_type_rates_form.h"
#include "masters/master_editor_forms.h"
#include "ui/form_runner.h"
#include "ui/grid_cell_editor.h"
#include "ui/zev_num.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Runs the department percentage form against a small database: three room types, two departments
// and one stored percentage for each department. The enumerators double as grid column numbers, so
// their order must follow the grid's. A test loads and shows the form, picks a department from a
// modal list, types into cells and then compares both the grid and the stored rows. Clicks that
// open a list or a message need their answer queued beforehand.
enum Column { RoomType, Desc, Perc };

class DepartmentRoomTypeRatesTest : public MasterEditorsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the inserts below need its database.
        MasterEditorsTest::SetUp();
        department(QStringLiteral("RAD"), QStringLiteral("Radiology"), QStringLiteral("1"));
        department(QStringLiteral("LAB"), QStringLiteral("Laboratory"), QStringLiteral("1"));
        run(QStringLiteral(
            "INSERT INTO RTYPE (code, name) VALUES ('GEN', 'General'), ('DLX', 'Deluxe'), ('ICU', 'ICU')"));
        // RAD and LAB hold different room types, so a row shown or saved under the wrong
        // department stands out.
        run(QStringLiteral(
            "INSERT INTO DPTRTYPEPERC (dcode, rtype, perc) VALUES ('RAD', 'DLX', 200), ('LAB', 'ICU', 150)"));
    }
    static QString cell(const frmdptrtyp& form, int row, int column)
    {
        return form.MSHFlexGrid1->item(row, column)->text();
    }
    static QStringList stored(const QString& department)
    {
        // Each row comes back as "rtype|perc", sorted by room type so that lists can be compared
        // directly.
        return lines(QStringLiteral("select rtype, perc from DPTRTYPEPERC where dcode=? order by rtype"), {department});
    }
    void choose(frmdptrtyp& form, const QString& keys)
    {
        // Must precede the click, which opens the list and waits for it to close.
        pickInList(keys);
        form.cmdSelDept->click();
    }
    // Types the keys on the cell, then presses Enter in its editor.
    static void enter(frmdptrtyp& form, int row, const QString& keys)
    {
        form.MSHFlexGrid1->setFocus();
        form.MSHFlexGrid1->setCurrentCell(row, Perc);
        // The first key goes to the grid and opens the editor, the rest go to the editor: "125.5"
        // is sent as "1" and then "25.5". The text must not be empty.
        QTest::keyClicks(form.MSHFlexGrid1, keys.left(1));
        ZevNum* editor = form.kvTextBox1();
        // A failure returns from this helper alone; the calling test carries on.
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(DepartmentRoomTypeRatesTest, TheGridShowsTheChosenDepartmentsPercentagesAndSaveStoresEveryRoomType)
{
    frmdptrtyp form;
    form.load();
    show(form);
    QStringList headings;
    for (int c = RoomType; c <= Perc; ++c)
        headings.append(form.MSHFlexGrid1->horizontalHeaderItem(c)->text());
    EXPECT_EQ(headings, (QStringList{QStringLiteral("RoomType"), QStringLiteral("Desc"), QStringLiteral("Perc")}));
    // Integer division, so the expected width is 233.
    EXPECT_EQ(form.MSHFlexGrid1->columnWidth(Desc), 3500 / 15);
    ASSERT_EQ(form.MSHFlexGrid1->rowCount(), 3);
    // The rows come as DLX, GEN, ICU although GEN was inserted first. Later row numbers rely on
    // this order.
    EXPECT_EQ(cell(form, 0, RoomType), u"DLX");
    EXPECT_EQ(cell(form, 0, Desc), u"Deluxe");
    EXPECT_EQ(cell(form, 0, Perc), u"");

    QString caption;
    pickInList(QStringLiteral("ra"), &caption);
    form.cmdSelDept->click();
    EXPECT_EQ(caption, u"Select departments");
    EXPECT_EQ(form.selectedDepartments, QStringList{QStringLiteral("RAD")});
    EXPECT_EQ(form.lbldptname->text(), u"Radiology");
    EXPECT_EQ(cell(form, 0, Perc), u"200");
    // ICU has a percentage for LAB, which must not show under RAD.
    EXPECT_EQ(cell(form, 2, Perc), u"");

    enter(form, 1, QStringLiteral("125.5"));
    EXPECT_EQ(cell(form, 1, Perc), u"125.5");
    EXPECT_EQ(form.kvTextBox1(), nullptr) << "the editor is gone";
    ui().expectMessage(QStringLiteral("Data Saved"));
    form.cmdSave->click();
    EXPECT_EQ(stored(QStringLiteral("RAD")), (QStringList{QStringLiteral("DLX|200"), QStringLiteral("GEN|125.5")}))
        << "a blank cell stores no percentage: its rates stand";
    EXPECT_EQ(stored(QStringLiteral("LAB")), QStringList{QStringLiteral("ICU|150")}) << "other departments untouched";

    // Another department: its own percentages replace the grid's.
    choose(form, QStringLiteral("la"));
    EXPECT_EQ(cell(form, 0, Perc), u"");
    EXPECT_EQ(cell(form, 2, Perc), u"150");
}

TEST_F(DepartmentRoomTypeRatesTest, OnlyThePercColumnOpensTheEditor)
{
    frmdptrtyp form;
    form.load();
    show(form);
    for (int column : {RoomType, Desc}) {
        form.MSHFlexGrid1->setFocus();
        form.MSHFlexGrid1->setCurrentCell(0, column);
        QTest::keyClicks(form.MSHFlexGrid1, QStringLiteral("5"));
        // Typing on the other two columns opens no editor and leaves the cell as it was; the entry
        // after the loop shows the same grid still accepts Perc.
        EXPECT_EQ(GridCellEditor::of(form.MSHFlexGrid1)->editor(), nullptr) << column;
        EXPECT_EQ(cell(form, 0, column), column == RoomType ? u"DLX" : u"Deluxe");
    }
    enter(form, 0, QStringLiteral("75"));
    EXPECT_EQ(cell(form, 0, Perc), u"75");
}

TEST_F(DepartmentRoomTypeRatesTest, ClearRateDeletesAndNoDepartmentMeansNothingIsSaved)
{
    frmdptrtyp form;
    form.load();
    show(form);
    // No department chosen: Save and Clear Rate do nothing and say nothing.
    enter(form, 0, QStringLiteral("90"));
    form.cmdSave->click();
    form.cmdClear->click();
    EXPECT_EQ(rows(QStringLiteral("DPTRTYPEPERC")), 2);

    choose(form, QStringLiteral("ra"));
    form.cmdClear->click();
    EXPECT_EQ(stored(QStringLiteral("RAD")), QStringList());
    EXPECT_EQ(cell(form, 0, Perc), u"200") << "the grid keeps its values";

    // Leaving the list chooses no department.
    leaveList();
    form.cmdSelDept->click();
    EXPECT_TRUE(form.selectedDepartments.isEmpty());
    EXPECT_EQ(form.lbldptname->text(), u"");
    EXPECT_EQ(cell(form, 0, Perc), u"");
    // With the choice withdrawn, Save has no department to write to, so the cleared rows do not
    // come back.
    form.cmdSave->click();
    EXPECT_EQ(stored(QStringLiteral("RAD")), QStringList());

    form.cmdBack->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DepartmentRoomTypeRatesTest, ASaveKeepsAnotherDesksPercentageAndShowsOneChangedOnBoth)
{
    frmdptrtyp form;
    form.load();
    show(form);
    choose(form, QStringLiteral("ra"));
    // Added through another connection after the form has read RAD, so the screen still shows GEN
    // as blank.
    openSecondConnection()->execute(
        SqlFragment(QStringLiteral("INSERT INTO DPTRTYPEPERC (dcode, rtype, perc) VALUES ('RAD', 'GEN', 90)")));
    enter(form, 2, QStringLiteral("120"));
    ui().expectMessage(QStringLiteral("Data Saved"));
    form.cmdSave->click();
    // GEN was blank when read and is still blank, so this screen did not change it and the other
    // desk's 90 survives beside the new ICU value.
    EXPECT_EQ(stored(QStringLiteral("RAD")), (QStringList{"DLX|200", "GEN|90", "ICU|120"}));

    enter(form, 1, QStringLiteral("95"));
    // Now both sides have changed GEN: blank became 90 there and 95 here. The save stops with both
    // figures and stores nothing.
    ui().expectMessage(QStringLiteral("GEN: saved there 90; on this screen 95"));
    form.cmdSave->click();
    ui().verifyDone();
    EXPECT_EQ(stored(QStringLiteral("RAD")), (QStringList{"DLX|200", "GEN|90", "ICU|120"}));
    ui().expectMessage(QStringLiteral("Data Saved"));
    // The same 95 goes through the second time, once the user has been shown the 90.
    form.cmdSave->click();
    EXPECT_EQ(stored(QStringLiteral("RAD")), (QStringList{"DLX|200", "GEN|95", "ICU|120"}));
}

TEST_F(DepartmentRoomTypeRatesTest, AFailedSaveLeavesTheStoredPercentages)
{
    // Makes the database refuse ICU rows, so the save fails on one row while the GEN value is
    // acceptable.
    refuseRowsWhere(QStringLiteral("DPTRTYPEPERC"), QStringLiteral("rtype"), QStringLiteral("ICU"));
    frmdptrtyp form;
    form.load();
    show(form);
    choose(form, QStringLiteral("ra"));
    enter(form, 1, QStringLiteral("110"));
    enter(form, 2, QStringLiteral("120"));
    ui().expectMessage(QStringLiteral("row refused"));
    ui().expectMessage(QStringLiteral("Error"));
    form.cmdSave->click();
    // GEN's 110 is not stored either: the save takes effect as a whole or not at all.
    EXPECT_EQ(stored(QStringLiteral("RAD")), QStringList{QStringLiteral("DLX|200")});

    registerMasterEditorForms();
    // Queued before openForm(), which shows the form modally and returns once Escape has closed
    // it.
    modal().expectForm(QStringLiteral("frmdptrtyp"), [](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    openForm(QStringLiteral("frmdptrtyp"), {}, true);
}

} // namespace
} // namespace vitalora::test
