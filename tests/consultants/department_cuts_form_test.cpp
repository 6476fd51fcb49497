// The department-wise cut forms driven from the keyboard: the list's type-ahead and Enter opening
// the grid; 40 consultants' cuts typed, filled, blanked, saved and reloaded with the hidden columns
// kept; the fill without a value; F6; a save refused half-way (no success said, the stored rows and
// the grid kept); the referred-by mode opened by name as the menu opens it.

#include "cuts_fixture.h"

#include "consultants/consultant_forms.h"
#include "consultants/department_cuts_form.h"
#include "ui/form_runner.h"
#include "ui/zev_num.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Drives the department list and the cut grid through key presses, mouse clicks and buttons, then
// checks the result on the forms and in the tables. openGrid goes from the list to one
// department's grid, enter types into a cell, Command3 saves, and stored reads D1's rows by SQL,
// so columns hidden on the grid are checked too. The rows seeded for C03 and C07 are the base on
// which the expected results build. An expected message is set before the click that brings it up.
class DepartmentCutsFormTest : public CutsTest {
protected:
    void SetUp() override
    {
        CutsTest::SetUp();
        registerConsultantCutForms();
        department(QStringLiteral("D1"), QStringLiteral("Radiology"));
        department(QStringLiteral("D2"), QStringLiteral("Pathology"));
        department(QStringLiteral("E1"), QStringLiteral("ENT"));
        // Codes are padded to two digits, C01 to C40, so that text order is number order and grid
        // row n holds consultant n + 1: row 2 is C03.
        for (int i = 1; i <= 40; ++i)
            consultant(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Dr %1").arg(i));
        // Cuts kept in hidden columns, and another department's row.
        run(QStringLiteral("INSERT INTO DPTCONSCUT (Ccode, dcode, perc, PackagePerc, docrefPerc) VALUES "
                           "('C03', 'D1', 10, 4, 3), ('C07', 'D1', 0, 2.5, 0), ('C03', 'D2', 1, 0, 0)"));
    }
    // Forms opened by name are not owned by the test body, so one left open by a failed assertion
    // would be found by shownForm in a later test. They are closed before the base tears down its
    // ground.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmdefcut*>(w) || qobject_cast<frmdeptwisecuts*>(w))
                w->close();
        CutsTest::TearDown();
    }
    // Opens the list as the menu does, types the keys on its grid and presses Enter: the grid opened.
    frmdefcut* openGrid(bool refbycut, const QString& keys)
    {
        openForm(QStringLiteral("frmdeptwisecuts"), {{QStringLiteral("refbycut"), refbycut}}, false);
        auto* list = shownForm<frmdeptwisecuts>();
        // A list that did not open gives nullptr, as does a grid not found below, so callers
        // assert on the result before using it.
        if (!list)
            return nullptr;
        list->activateWindow();
        list->MSHFlexGrid1->setFocus();
        QTest::keyClicks(list->MSHFlexGrid1, keys);
        QTest::keyClick(list->MSHFlexGrid1, Qt::Key_Return);
        list->close();
        auto* grid = shownForm<frmdefcut>();
        if (grid) {
            grid->activateWindow();
            // Keyboard focus needs an active window; without the wait, a later check of
            // QApplication::focusWidget() could fail by timing alone.
            EXPECT_TRUE(QTest::qWaitForWindowActive(grid));
            grid->fg2->setFocus();
        }
        return grid;
    }
    // Types the keys on the cell and presses Enter in its editor.
    static void enter(frmdefcut& form, int row, int column, const QString& keys)
    {
        form.fg2->setCurrentCell(row, column);
        QTest::keyClicks(form.fg2, keys.left(1));
        // A failed assertion leaves this helper but not the calling test, which goes on with its
        // next line.
        ASSERT_NE(form.txt(), nullptr);
        QTest::keyClicks(form.txt(), keys.mid(1));
        QTest::keyClick(form.txt(), Qt::Key_Return);
    }
    static QStringList stored(const QString& table = QStringLiteral("DPTCONSCUT"))
    {
        // coalesce makes a null cut and a zero cut read alike as 0, so the tests do not depend on
        // which of them a save writes. The seeded C03 reads C03|10|0|0|4|3.
        return lines(QStringLiteral("select Ccode, coalesce(perc, 0), coalesce(CashOPDPerc, 0), coalesce(IPDPerc, 0), "
                                    "coalesce(PackagePerc, 0), coalesce(docrefPerc, 0) from %1 "
                                    "where dcode = 'D1' order by Ccode")
                         .arg(table));
    }
};

TEST_F(DepartmentCutsFormTest, FortyConsultantsCutsAreTypedFilledBlankedSavedAndReloadedWithTheHiddenColumnsKept)
{
    // Typed in small letters on purpose: the list must still find D1.
    frmdefcut* form = openGrid(false, QStringLiteral("d1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblCode->text(), u"D1");
    EXPECT_EQ(form->lblName->text(), u"Radiology");
    EXPECT_EQ(form->Label1->text(), u"Dept. Wise Cuts Of Consultants");
    ASSERT_EQ(form->fg2->rowCount(), 40);
    EXPECT_EQ(form->fg2->item(2, 2)->text(), u"10.00");
    EXPECT_TRUE(form->fg2->isColumnHidden(5)) << "Package(%)";
    EXPECT_FALSE(form->fg2->isColumnHidden(6)) << "IPD(%)";

    enter(*form, 0, 2, QStringLiteral("12.5"));
    enter(*form, 1, 6, QStringLiteral("9"));
    EXPECT_EQ(form->fg2->item(0, 2)->text(), u"12.5");
    // The IPD column filled with 5 where it is blank or zero.
    form->cboPerc->setCurrentIndex(2);
    form->kvTextBox1->setFocus();
    // Selecting the text first makes the typed 5 replace what the box holds instead of joining it.
    form->kvTextBox1->selectAll();
    QTest::keyClicks(form->kvTextBox1, QStringLiteral("5"));
    // C02 keeps the 9 typed above, and the other 39 rows get 5.
    form->Command1->click();
    ui().expectMessage(QStringLiteral("Data saved successfully."));
    form->Command3->click();
    EXPECT_EQ(ui().messageIcons().value(0), MsgIcon::Information);
    QStringList expected;
    // The fill gives each consultant a cut, so 40 rows are stored. Row 1 becomes C01|12.5|0|5|0|0,
    // row 2 C02|0|0|9|0|0, and row 3 C03|10|0|5|4|3 with its hidden cuts kept.
    for (int i = 1; i <= 40; ++i) {
        const QString code = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString general = i == 1 ? QStringLiteral("12.5") : i == 3 ? QStringLiteral("10") : QStringLiteral("0");
        const QString ipd = i == 2 ? QStringLiteral("9") : QStringLiteral("5");
        const QString package = i == 3 ? QStringLiteral("4") : i == 7 ? QStringLiteral("2.5") : QStringLiteral("0");
        expected.append(QStringList{code, general, QStringLiteral("0"), ipd, package, i == 3 ? "3" : "0"}.join(u'|'));
    }
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(lines(QStringLiteral("select perc from DPTCONSCUT where dcode = 'D2'")), QStringList{"1"});

    // Reloaded, the IPD column blanked: only the rows with another cut stay, hidden cuts as they were.
    form->Command4->click();
    // The typed 9 comes back as 9.00, which shows that the cell was read again from the table.
    EXPECT_EQ(form->fg2->item(1, 6)->text(), u"9.00");
    form->fg2->setCurrentCell(5, 6);
    // F4 blanks the whole column, not just the current cell: it is pressed on row 5 and checked on
    // row 1.
    QTest::keyClick(form->fg2, Qt::Key_F4);
    EXPECT_EQ(form->fg2->item(1, 6)->text(), u"");
    ui().expectMessage(QStringLiteral("Data saved successfully."));
    form->Command3->click();
    // Rows left without a cut are deleted. C07 stays for its hidden 2.5 alone, so a save that
    // judged by the visible columns would lose it.
    EXPECT_EQ(stored(), (QStringList{"C01|12.5|0|0|0|0", "C03|10|0|0|4|3", "C07|0|0|0|2.5|0"}));
}

TEST_F(DepartmentCutsFormTest, AFillWithoutAValueIsRefusedAndF6BlanksTheCurrentCell)
{
    frmdefcut* form = openGrid(false, QStringLiteral("D1"));
    ASSERT_NE(form, nullptr);
    ui().expectMessage(QStringLiteral(" PLEASE ENTER SOMETHING FIRST"));
    form->Command1->click();
    EXPECT_EQ(form->fg2->item(0, 2)->text(), u"");
    EXPECT_EQ(QApplication::focusWidget(), form->kvTextBox1);

    form->fg2->setFocus();
    form->fg2->setCurrentCell(2, 2);
    QTest::keyClick(form->fg2, Qt::Key_F6);
    EXPECT_EQ(form->fg2->item(2, 2)->text(), u"");
    form->fg2->setCurrentCell(2, 1);
    QTest::keyClick(form->fg2, Qt::Key_F6);
    EXPECT_EQ(form->fg2->item(2, 1)->text(), u"Dr 3") << "names are not blanked";
    // Escape closes the grid although the blanked cell has not been saved.
    QTest::keyClick(form->fg2, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(DepartmentCutsFormTest, ASaveRefusedHalfWaySaysSoKeepsTheStoredCutsAndTheGrid)
{
    refuseRowsWhere(QStringLiteral("DPTCONSCUT"), QStringLiteral("Ccode"), QStringLiteral("C20"));
    frmdefcut* form = openGrid(false, QStringLiteral("d"));
    ASSERT_NE(form, nullptr);
    // These rows are C01, C20 and C31: one on each side of the refused row, so a save that kept
    // part of its work would show up in the stored rows.
    for (int row : {0, 19, 30})
        enter(*form, row, 3, QStringLiteral("8"));
    ui().expectMessage(QStringLiteral("Error in saving Data"));
    form->Command3->click();
    EXPECT_EQ(ui().messages(), QStringList{"Error in saving Data"}) << "no success said";
    EXPECT_EQ(ui().messageIcons().value(0), MsgIcon::Critical);
    EXPECT_EQ(stored(), (QStringList{"C03|10|0|0|4|3", "C07|0|0|0|2.5|0"}));
    EXPECT_EQ(form->fg2->item(30, 3)->text(), u"8") << "the grid keeps what was typed";
    EXPECT_TRUE(form->isVisible());
}

TEST_F(DepartmentCutsFormTest, TheReferredByModeWorksOnItsOwnTable)
{
    frmdefcut* form = openGrid(true, QStringLiteral("D1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Label1->text(), u"Define Department wise Referred by Cuts");
    EXPECT_EQ(form->fg2->item(2, 2)->text(), u"") << "the consultants' own cuts are not shown";
    enter(*form, 2, 2, QStringLiteral("6"));
    ui().expectMessage(QStringLiteral("Data saved successfully."));
    form->Command3->click();
    EXPECT_EQ(stored(QStringLiteral("refbyDPTCONSCUT")), QStringList{"C03|6|0|0|0|0"});
    // The three seeded rows are still there, so the save did not go to the consultants' own table.
    EXPECT_EQ(count(QStringLiteral("DPTCONSCUT")), 3);
}

TEST_F(DepartmentCutsFormTest, TheListSearchesAsTypedAndBackspaceShortensTheSearch)
{
    openForm(QStringLiteral("frmdeptwisecuts"), {}, false);
    auto* list = shownForm<frmdeptwisecuts>();
    ASSERT_NE(list, nullptr);
    list->MSHFlexGrid1->setFocus();
    ASSERT_EQ(list->MSHFlexGrid1->rowCount(), 3);
    QTest::keyClicks(list->MSHFlexGrid1, QStringLiteral("ex"));
    // The x is dropped rather than added, so the search stays at e and the selection stays on E1,
    // row 2 in code order.
    EXPECT_EQ(list->searchText(), u"e") << "nothing begins with ex";
    EXPECT_EQ(list->MSHFlexGrid1->currentRow(), 2);
    EXPECT_EQ(list->MSHFlexGrid1->currentColumn(), 1);
    QTest::keyClick(list->MSHFlexGrid1, Qt::Key_Backspace);
    EXPECT_EQ(list->Label1->text(), u"");
    list->Option2->click();   // by name: ENT, Pathology, Radiology
    QTest::keyClicks(list->MSHFlexGrid1, QStringLiteral("P"));
    EXPECT_EQ(list->MSHFlexGrid1->item(list->MSHFlexGrid1->currentRow(), 0)->text().trimmed(), u"D2");
}

TEST_F(DepartmentCutsFormTest, AClickOnADepartmentAndOkOpenItsGridOkAloneOnlyCloses)
{
    openForm(QStringLiteral("frmdeptwisecuts"), {}, false);
    auto* list = shownForm<frmdeptwisecuts>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), u"Department wise Cuts");
    QTableWidget* grid = list->MSHFlexGrid1;
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the table itself. Row 1 is D2.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
    QTest::mouseClick(list->okbt, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible()) << "Ok closes the list";
    auto* cuts = shownForm<frmdefcut>();
    ASSERT_NE(cuts, nullptr) << "the department clicked opens";
    EXPECT_EQ(cuts->lblCode->text(), u"D2");
    // Closed here because the last check looks for a shown grid and would otherwise find this one.
    cuts->close();

    openForm(QStringLiteral("frmdeptwisecuts"), {}, false);
    list = shownForm<frmdeptwisecuts>();
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->okbt, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(shownForm<frmdefcut>(), nullptr) << "nothing chosen: nothing opens";
}

}  // namespace
}  // namespace vitalora::test
