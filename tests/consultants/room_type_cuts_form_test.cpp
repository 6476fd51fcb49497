// The room-type cut forms driven from the keyboard: the list opening the grid in the referred-by
// mode as the menu does; one column per room type; a cut typed, a room type chosen by its heading
// and filled, another blanked with F4; the save storing only the cells above zero; the fill
// without a value; a failed save said with the database's words and the stored rows kept.

#include "cuts_fixture.h"

#include "consultants/consultant_forms.h"
#include "consultants/room_type_cuts_form.h"
#include "ui/form_runner.h"
#include "ui/zev_num.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Tests the grid of cuts by consultant and room type, and the list that opens it, by typing and
// clicking and then reading the tables back. The refbycut flag given to the list decides the
// table: with it the grid saves to refBycutroomwise, while a grid built directly with only its
// department set works on dptcutroomwise. The helper stored returns department D1's rows of either
// table, so a test can also show that the other one was left alone. TearDown closes the windows
// opened by name before the base fixture goes.
class RoomTypeCutsFormTest : public CutsTest {
protected:
    void SetUp() override
    {
        CutsTest::SetUp();
        registerConsultantCutForms();
        department(QStringLiteral("D1"), QStringLiteral("Radiology"));
        // Inserted out of alphabetical order, so the sorted columns expected later cannot come
        // from the order of insertion.
        for (const char* code : {"GEN", "DLX", "ICU"})
            roomType(QString::fromLatin1(code));
        consultant(QStringLiteral("C1"), QStringLiteral("Dr Rao"));
        consultant(QStringLiteral("C2"), QStringLiteral("Dr Alva"));
        consultant(QStringLiteral("C3"), QStringLiteral("Dr Bose"));
        run(QStringLiteral("INSERT INTO refBycutroomwise (dcode, ccode, rtype, perc) VALUES "
                           "('D1', 'C2', 'GEN', 7.5), ('D1', 'C3', 'ICU', 4)"));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmdefineroomwisecut*>(w) || qobject_cast<frmdeptwisecutRoomTypewise*>(w))
                w->close();
        CutsTest::TearDown();
    }
    // The first key makes the grid put up its editing box, the remaining keys go to that box, and
    // Return commits. A one-digit value such as "3" is typed wholly by the first key.
    static void enter(frmdefineroomwisecut& form, int row, int column, const QString& keys)
    {
        form.fg1->setFocus();
        form.fg1->setCurrentCell(row, column);
        QTest::keyClicks(form.fg1, keys.left(1));
        ASSERT_NE(form.txt(), nullptr);
        QTest::keyClicks(form.txt(), keys.mid(1));
        QTest::keyClick(form.txt(), Qt::Key_Return);
    }
    static QStringList stored(const QString& table = QStringLiteral("refBycutroomwise"))
    {
        return lines(QStringLiteral("select ccode, rtype, perc from %1 where dcode = 'D1' order by ccode, rtype")
                         .arg(table));
    }
};

TEST_F(RoomTypeCutsFormTest, CutsAreTypedFilledByHeadingBlankedAndOnlyPositiveCellsSaved)
{
    openForm(QStringLiteral("frmdeptwisecutRoomTypewise"), {{QStringLiteral("refbycut"), true}}, false);
    frmdeptwisecutRoomTypewise* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<frmdeptwisecutRoomTypewise*>(w))
            list = l;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), u"Department and Room Type wise Cuts")
        << "not the title of the department-wise list";
    // D1 is the only department, so Return on the list opens the grid for it.
    list->MSHFlexGrid1->setFocus();
    QTest::keyClick(list->MSHFlexGrid1, Qt::Key_Return);
    list->close();
    frmdefineroomwisecut* form = nullptr;
    // A closed form can still be among the top-level widgets, so only a visible one counts.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmdefineroomwisecut*>(w); f && f->isVisible())
            form = f;
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->lblheading->text(), u"Consultant Referred by Share");
    EXPECT_EQ(form->lbldepname->text(), u"Radiology");
    // The room types start at column 2: DLX is 2, GEN is 3 and ICU is 4. The consultants are in
    // code order, so C2's 7.5 is in row 1.
    EXPECT_EQ(form->roomTypes(), (QStringList{"DLX", "GEN", "ICU"}));
    EXPECT_EQ(form->fg1->horizontalHeaderItem(3)->text(), u"GEN");
    EXPECT_EQ(form->fg1->item(1, 3)->text(), u"7.5");

    enter(*form, 0, 2, QStringLiteral("3"));
    enter(*form, 1, 2, QStringLiteral("0"));
    // The GEN heading chosen and filled with 5 where blank or zero; ICU blanked with F4.
    QTest::mouseClick(form->fg1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(form->fg1->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
    EXPECT_EQ(form->cboPerc->currentText(), u"GEN");
    // Selecting the whole text makes the typed 5 replace whatever the box holds.
    form->kvTextBox1->setFocus();
    form->kvTextBox1->selectAll();
    QTest::keyClicks(form->kvTextBox1, QStringLiteral("5"));
    form->cmdentervalue->click();
    form->cboPerc->setCurrentIndex(2);
    form->fg1->setFocus();
    // The current cell is C1's blank ICU cell, while the stored 4 is C3's, so F4 has to clear the
    // column and not just this cell.
    form->fg1->setCurrentCell(0, 4);
    QTest::keyClick(form->fg1, Qt::Key_F4);
    ui().expectMessage(QStringLiteral("Data saved successfully."));
    form->cmsSave->click();
    // C1 keeps the typed 3; C2's typed 0 in DLX is not stored. The fill gives C1 and C3 a 5 in GEN
    // but leaves C2's 7.5, and C3's ICU row is gone.
    EXPECT_EQ(stored(), (QStringList{"C1|DLX|3", "C1|GEN|5", "C2|GEN|7.5", "C3|GEN|5"}));
    EXPECT_TRUE(stored(QStringLiteral("dptcutroomwise")).isEmpty());
}

TEST_F(RoomTypeCutsFormTest, AFillWithoutAValueAndAFailedSaveChangeNothing)
{
    // The database will refuse rows of C3 in this table, which makes the later save fail.
    refuseRowsWhere(QStringLiteral("dptcutroomwise"), QStringLiteral("ccode"), QStringLiteral("C3"));
    run(QStringLiteral("INSERT INTO dptcutroomwise (dcode, ccode, rtype, perc) VALUES ('D1', 'C1', 'DLX', 2)"));
    frmdefineroomwisecut form;
    form.DEPCODE = QStringLiteral("D1");
    form.load();
    show(form);
    EXPECT_EQ(form.lblheading->text(), u"Consultant Share");
    ui().expectMessage(QStringLiteral(" PLEASE ENTER SOMETHING FIRST"));
    form.cmdentervalue->click();
    EXPECT_EQ(form.fg1->item(2, 2)->text(), u"");

    // Row 2 is C3, the consultant whose rows are refused.
    enter(form, 2, 2, QStringLiteral("6"));
    ui().expectMessage(QStringLiteral("Error inside saving Data "));
    form.cmsSave->click();
    // The two messages are the fill's request for a value and the save's error.
    EXPECT_EQ(ui().messages().size(), 2) << "no success said";
    // C1's row was stored before the form was loaded; finding it unchanged shows that a failed
    // save takes nothing away.
    EXPECT_EQ(stored(QStringLiteral("dptcutroomwise")), QStringList{"C1|DLX|2"});
    // The typed 6 stays in the grid, so the entry is not lost with the failed save.
    EXPECT_EQ(form.fg1->item(2, 2)->text(), u"6");
}

}  // namespace
}  // namespace vitalora::test
