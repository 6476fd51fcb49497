// The lab forms driven as a clerk drives them: the IPD lab entry (registration typed, tests typed
// into the grid, another department refused, F6 on a row, the save and the reset; edit mode by lab
// number) and the lab code mapping (department typed, codes typed into the grid, a code mapped
// elsewhere refused, F6 removing a mapping).

#include "lab_fixture.h"

#include "core/money_acts.h"
#include "lab/lab_ipd_form.h"
#include "lab/lab_map.h"
#include "lab/lab_map_form.h"
#include "ui/grid_cell_editor.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the IPD lab entry and the lab code mapping through real key presses and clicks, then
// checks both what the window shows and what reached the hospital and lab databases. A test queues
// the message it expects before the key that raises it, because the box is answered while that key
// is still being handled. Lab numbers are literal: the first save of a test draws LB-0000001.
class LabFormsTest : public LabTest {
protected:
    // Key events and focus need an active window, so a test calls this before it types. A failed
    // ASSERT here leaves only this helper; the test itself runs on.
    static void show(QWidget& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Types into a box and presses Enter, as the clerk leaves it.
    static void typeInto(QLineEdit* box, const QString& keys)
    {
        box->setFocus();
        QTest::keyClicks(box, keys);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Types the keys on the grid's cell and presses Enter in its editor.
    static void enter(QTableWidget* grid, int row, int column, const QString& keys)
    {
        grid->setFocus();
        grid->setCurrentCell(row, column);
        // The first character goes to the grid itself, which has to open the cell's editor; the
        // rest goes to that editor. For "CBC01" the grid receives "C" and the editor "BC01", and
        // Enter then ends the edit.
        QTest::keyClicks(grid, keys.left(1));
        QWidget* editor = GridCellEditor::of(grid)->editor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    static QString cell(QTableWidget* grid, int row, int column)
    {
        // A cell without an item reads as empty text, so a cleared cell and one never filled
        // compare alike.
        return grid->item(row, column) ? grid->item(row, column)->text() : QString();
    }
    static QStringList billCodes()
    {
        QStringList out;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select icode from BILLTR order by icode")));
             !rs.eof(); rs.moveNext())
            out.append(nullToText(rs.value(0)).trimmed());
        return out;
    }
};

TEST_F(LabFormsTest, ATechnicianTypesTheTestsAndSavesThemUnderANewLabNumber)
{
    frmlabipd form;
    // The mode is set before load(), which prepares the window for it: a new entry hides the lab
    // number box, an edit hides the registration.
    form.newentry = true;
    form.load();
    show(form);
    EXPECT_EQ(form.Label1->text(), u"Test Booking");
    EXPECT_FALSE(form.Text2->isVisible());
    EXPECT_FALSE(form.kvdate1->isEnabled()) << "only a manager changes the date";
    typeInto(form.tregno, QStringLiteral("IP001"));
    EXPECT_EQ(form.lpatname->text(), u"ASHA RAO");
    EXPECT_EQ(form.LReff->text(), u"DR MEHTA");

    enter(form.fg1, 0, 0, QStringLiteral("CBC01"));
    EXPECT_EQ(cell(form.fg1, 0, 1), u"BLOOD COUNT");
    EXPECT_EQ(cell(form.fg1, 0, 2), u"250.00");
    EXPECT_EQ(cell(form.fg1, 0, 3), u"CBC");
    EXPECT_EQ(form.LABCAP->text(), u"LABONE");
    EXPECT_EQ(form.fg1->currentRow(), 1) << "a rated test moves on to the next row";
    EXPECT_EQ(form.fg1->currentColumn(), 0);

    // CBC01 on row 0 has fixed the entry's department, so SUG01 is refused and its cell goes back
    // to blank. The same row can then take LIP01.
    ui().expectMessage(QStringLiteral("Sorry You Have Entered a Group thats Not the same as the Previous items Group"));
    enter(form.fg1, 1, 0, QStringLiteral("SUG01"));
    EXPECT_EQ(cell(form.fg1, 1, 0), u"");

    enter(form.fg1, 1, 0, QStringLiteral("LIP01"));
    // 250.00 for CBC01 plus 600.00 for LIP01; the refused SUG01 adds nothing.
    EXPECT_EQ(form.amtTot->text(), u"850.00");

    // Answering No must leave the row alone, as the save below still expects LIP01 among the bill
    // lines.
    ui().expectMessage(QStringLiteral("Are You Sure You want to delete This Entry"), MsgResult::No);
    form.fg1->setFocus();
    form.fg1->setCurrentCell(1, 0);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    EXPECT_EQ(cell(form.fg1, 1, 0), u"LIP01");

    ui().expectMessage(QStringLiteral("THE LAB NO. OF PATEIENT IS LB-0000001"));
    form.Command1->setFocus();
    QTest::keyClick(form.Command1, Qt::Key_Return);
    EXPECT_EQ(billCodes(), (QStringList{"CBC01", "LIP01"}));
    EXPECT_EQ(form.tregno->text(), u"") << "the form is ready for the next entry";
    EXPECT_EQ(cell(form.fg1, 0, 0), u"");
    EXPECT_EQ(form.amtTot->text(), u"0.00");
}

TEST_F(LabFormsTest, AnEditLoadsTheLabNumberAndF6DropsATest)
{
    {
        // The order to be edited is made with the entry functions, without a window, so only the
        // edit itself goes through the form.
        LabIpdEntry e;
        e.regno = QStringLiteral("IP001");
        e.date = QDateTime(QDate(2024, 3, 16), QTime(0, 0));
        loadLabRegistration(e);
        fillLabTestRow(e, 0, QStringLiteral("CBC01"));
        fillLabTestRow(e, 1, QStringLiteral("LIP01"));
        ASSERT_TRUE(saveLabIpdEntry(e).saved);
    }
    // The role is set before load(), which decides there whether Command1 is enabled; under the
    // fixture's own role an edit finds it disabled.
    setLoggedInRole(QStringLiteral("MANAGER"));
    frmlabipd form;
    form.newentry = false;
    form.load();
    show(form);
    EXPECT_EQ(form.Label1->text(), u"UPDATE TESTS");
    EXPECT_FALSE(form.tregno->isVisible());
    typeInto(form.Text2, QStringLiteral("LB-0000001"));
    // Once the number is loaded its box is locked, so the rows on the grid stay tied to that lab
    // number.
    EXPECT_FALSE(form.Text2->isEnabled());
    EXPECT_EQ(form.tregno->text(), u"IP001");
    EXPECT_EQ(form.amtTot->text(), u"850.00");

    ui().expectMessage(QStringLiteral("Are You Sure You want to delete This Entry"), MsgResult::Yes);
    form.fg1->setFocus();
    form.fg1->setCurrentCell(1, 0);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    // 850.00 less the 600.00 of LIP01, recounted at once and before any save.
    EXPECT_EQ(form.amtTot->text(), u"250.00");

    ui().expectMessage(QStringLiteral("THIS LAB NO. HAS BEEN UPDATED"));
    form.Command1->click();
    EXPECT_EQ(billCodes(), QStringList{"CBC01"});
    auto one = openLab(labOne);
    // The save replaces the laboratory's rows as well as the bill lines: the tests that LIP01
    // booked are gone and only CBC is left.
    EXPECT_EQ(column(*one, QStringLiteral("select TCODE from LABTEST")), QStringList{"CBC"});
}

TEST_F(LabFormsTest, AUserWhoMayNotEditEarlierEntriesFindsOkDisabled)
{
    // The window is never shown: load() alone has to disable the button.
    frmlabipd form;
    form.newentry = false;
    form.load();
    EXPECT_FALSE(form.Command1->isEnabled());
}

TEST_F(LabFormsTest, TheMappingFormStoresTypedCodesRefusesOnesInUseAndF6RemovesOne)
{
    frmLabMap form;
    show(form);
    typeInto(form.Text1, QStringLiteral("HAEM"));
    ASSERT_EQ(form.fg1->rowCount(), 4) << "three services and the empty row";
    EXPECT_EQ(cell(form.fg1, 0, 0), u"CBC01");
    EXPECT_EQ(cell(form.fg1, 0, 2), u"CBC");
    EXPECT_EQ(cell(form.fg1, 1, 0), u"ESR01");
    EXPECT_EQ(cell(form.fg1, 1, 2), u"");
    // Typing the department also connects to its laboratory, which the mapping needs before it
    // stores a code.
    EXPECT_EQ(labConnectionSource(), u"LABONE");

    // CBC already belongs to CBC01 on row 0, so ESR01 cannot take it too.
    ui().expectMessage(QStringLiteral(" THE CODE CBC IS ALREADY ASSOCIATED WITH SOME OTHER CODE"));
    enter(form.fg1, 1, 2, QStringLiteral("CBC"));
    EXPECT_EQ(cell(form.fg1, 1, 2), u"");

    enter(form.fg1, 1, 2, QStringLiteral("LIPX"));
    EXPECT_EQ(cell(form.fg1, 1, 2), u"LIPX");
    // Enter in the cell stores the mapping at once; the form is not asked to save.
    EXPECT_EQ(lookupField(QStringLiteral("ACODE"), QStringLiteral("ESR01"), QStringLiteral("MAPLAB"), QStringLiteral("LCODE")),
              u"LIPX");

    ui().expectMessage(QStringLiteral("Do you want to remove LIPX as mapping code of ESR"), MsgResult::Yes);
    form.fg1->setFocus();
    form.fg1->setCurrentCell(1, 2);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    EXPECT_EQ(cell(form.fg1, 1, 2), u"");
    EXPECT_EQ(countRows(QStringLiteral("1"), QStringLiteral("MAPLAB"), SqlFragment(QStringLiteral("LCODE = 'LIPX'"))), 0);

    // Without a link, a typed code is told and nothing stored.
    closeLabConnection();
    ui().expectMessage(QStringLiteral("THERE IS NO CONNECTION WITH ZOVODEDUD"));
    enter(form.fg1, 1, 2, QStringLiteral("HDL"));
    // Counting by service also proves the earlier F6 deleted the row: one left behind with a blank
    // code would count as 1.
    EXPECT_EQ(countRows(QStringLiteral("1"), QStringLiteral("MAPLAB"), SqlFragment(QStringLiteral("ACODE = 'ESR01'"))), 0);
}

TEST_F(LabFormsTest, AServiceKeepsOneMappingRowAndABlankServiceCodeMapsNothing)
{
    const auto rowsOf = [](const QString& service) {
        return countRows(QStringLiteral("1"), QStringLiteral("MAPLAB"),
                         SqlFragment(QStringLiteral("ACODE = ?"), {service}));
    };
    // Mapping the same service twice replaces the code: LIPX, then HDL, leaves one row that holds
    // HDL.
    EXPECT_EQ(mapLabCode(QStringLiteral("ESR01"), QStringLiteral("LIPX")), QString());
    EXPECT_EQ(mapLabCode(QStringLiteral("ESR01"), QStringLiteral("HDL")), QString());
    EXPECT_EQ(rowsOf(QStringLiteral("ESR01")), 1);
    EXPECT_EQ(lookupField(QStringLiteral("ACODE"), QStringLiteral("ESR01"), QStringLiteral("MAPLAB"),
                          QStringLiteral("LCODE")),
              u"HDL");

    // The fixture brings mappings of its own, such as CBC01's, so the check compares with this
    // count and not with zero.
    const qint64 before =
        countRows(QStringLiteral("1"), QStringLiteral("MAPLAB"), SqlFragment(QStringLiteral("1 = 1")));
    // A null string and one of spaces only are both refused, so the code is judged after trimming.
    for (const QString& blank : {QString(), QStringLiteral("   ")})
        EXPECT_EQ(mapLabCode(blank, QStringLiteral("LDL")), u"The service code cannot be blank");
    EXPECT_EQ(countRows(QStringLiteral("1"), QStringLiteral("MAPLAB"), SqlFragment(QStringLiteral("1 = 1"))), before);
    EXPECT_EQ(rowsOf(QString()), 0);
}

}  // namespace
}  // namespace vitalora::test
