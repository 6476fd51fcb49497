// The code-change form: the old code's lookup with its name, the new code's check, Change in service
// and in department mode, the refusals, a failed rename that keeps the boxes and every table, and
// the form opened from the menu items by name.

#include "master_editors_fixture.h"

#include "core/main_window.h"
#include "masters/code_change.h"
#include "masters/code_change_form.h"
#include "masters/master_editor_forms.h"
#include "ui/form_runner.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace vitalora::test {
namespace {

// Tests frmchnscode, which renames a service or department code in the tables that hold it.
// Leaving Text1 looks up the old code and puts its name in Label1_2, leaving Text2 checks the new
// code and sets newCodeAccepted, and btnchn does the rename. The boxes must therefore be left and
// not just filled, which is why the tests use typeAndLeave. Expected messages and list choices are
// queued before the step that brings them up. Three tests build the form directly; the last
// reaches it through the main window.
class CodeChangeTest : public MasterEditorsTest {
protected:
    void SetUp() override
    {
        MasterEditorsTest::SetUp();
        department(QStringLiteral("RAD"), QStringLiteral("Radiology"), QStringLiteral("1"));
        department(QStringLiteral("LAB"), QStringLiteral("Laboratory"), QStringLiteral("1"));
        // Both services belong to RAD, so a department rename has two SERVICE rows to move. USG
        // also serves as a code that is already taken.
        for (const char* code : {"XRAY", "USG"}) {
            run(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES (?, ?, 'RAD', '1')"),
                {QString::fromLatin1(code), QStringLiteral("Item ") + QString::fromLatin1(code)});
            run(QStringLiteral("INSERT INTO GSMAST (code, name, grp) VALUES (?, 'Item', 'RAD')"),
                {QString::fromLatin1(code)});
        }
        // XRAY stands in both icode and power, so a rename that follows only one of the two
        // columns is caught.
        run(QStringLiteral(
            "INSERT INTO BILLTR (Patno, sno, icode, power, qty) VALUES ('I0001', '1', 'XRAY', 'XRAY', 1)"));
    }
    // The form shown, with the old code typed and left (a code the table holds opens no list).
    static void enterCodes(frmchnscode& form, const QString& oldCode, const QString& newCode)
    {
        typeAndLeave(form.Text1, oldCode);
        typeAndLeave(form.Text2, newCode);
    }
};

TEST_F(CodeChangeTest, AServiceCodeIsChangedEverywhereAndTheBoxesEmpty)
{
    frmchnscode form;
    show(form);
    EXPECT_EQ(QApplication::focusWidget(), form.Text1);
    EXPECT_EQ(form.Label1_0->text(), u"Original Service Code");
    EXPECT_EQ(form.Label1_1->text(), u"New Service Code");

    typeAndLeave(form.Text1, QStringLiteral("xray"));
    EXPECT_EQ(form.Text1->text(), u"XRAY") << "the code as stored";
    EXPECT_EQ(form.Label1_2->text(), u"Item XRAY");

    // A taken code (the old code itself too) is refused, and Change says so.
    for (const char* taken : {"USG", "XRAY"}) {
        // Emptied before each try so that the box holds only the code being tested.
        form.Text2->clear();
        ui().expectMessage(QStringLiteral("Sorry this code already exists"));
        typeAndLeave(form.Text2, QString::fromLatin1(taken));
        EXPECT_FALSE(form.newCodeAccepted) << taken;
    }
    // Text1 holds a valid XRAY here, so it is the unaccepted new code alone that stops the change.
    ui().expectMessage(QStringLiteral("To change, please type appropriate code in New Service Code"));
    form.btnchn->click();

    form.Text2->clear();
    typeAndLeave(form.Text2, QStringLiteral("XR01"));
    EXPECT_TRUE(form.newCodeAccepted);
    ui().expectMessage(QStringLiteral("Updated Successfully"));
    form.btnchn->click();
    EXPECT_EQ(form.Text1->text(), u"");
    EXPECT_EQ(form.Text2->text(), u"");
    // Success withdraws the acceptance as well as emptying the boxes, so the next change has to
    // pass both checks again.
    EXPECT_FALSE(form.newCodeAccepted);
    EXPECT_EQ(rows(QStringLiteral("SERVICE"), QStringLiteral("code='XR01'")), 1);
    EXPECT_EQ(rows(QStringLiteral("GSMAST"), QStringLiteral("code='XR01'")), 1);
    // The row counts only if both columns were renamed.
    EXPECT_EQ(rows(QStringLiteral("BILLTR"), QStringLiteral("icode='XR01' and power='XR01'")), 1);

    // A second click straight after a success meets the refusal and does not run the rename again.
    ui().expectMessage(QStringLiteral("To change, please type appropriate code in New Service Code"));
    form.btnchn->click();
}

TEST_F(CodeChangeTest, ABlankNewCodeOrAnOldCodeLeftInTheListIsRefusedAtChange)
{
    frmchnscode form;
    show(form);
    typeAndLeave(form.Text1, QStringLiteral("XRAY"));
    // Blanks count as no code: leaving the box is silent, and the refusal comes only at Change.
    typeAndLeave(form.Text2, QStringLiteral("   "));   // no message
    ui().expectMessage(QStringLiteral("To change, please type appropriate code in New Service Code"));
    form.btnchn->click();

    // The old code picked from the list, then the list left without a choice: Change refuses.
    QString caption;
    QStringList codes;
    // Set up before the list opens. "item u" fits "Item USG" but not "Item XRAY", so USG is
    // chosen, while codes still receives both rows.
    pickInList(QStringLiteral("item u"), &caption, &codes);
    form.Text1->clear();
    // No service has the code "..x", so leaving the box opens the list.
    typeAndLeave(form.Text1, QStringLiteral("..x"));
    EXPECT_EQ(caption, u"Choose service to Change");
    EXPECT_EQ(codes, (QStringList{QStringLiteral("USG"), QStringLiteral("XRAY")})) << "by name";
    EXPECT_EQ(form.Text1->text(), u"USG");
    form.Text2->clear();
    typeAndLeave(form.Text2, QStringLiteral("US01"));
    EXPECT_TRUE(form.newCodeAccepted);

    // The next list is left without a choice, which empties Text1 but does not touch the new code.
    leaveList();
    form.Text1->clear();
    typeAndLeave(form.Text1, QStringLiteral("..x"));
    EXPECT_EQ(form.Text1->text(), u"");
    EXPECT_TRUE(form.newCodeAccepted) << "the new code stays accepted";
    // US01 is still accepted, so this refusal comes from the empty Text1: Change needs both an old
    // code and an accepted new one.
    ui().expectMessage(QStringLiteral("To change, please type appropriate code in New Service Code"));
    form.btnchn->click();
    EXPECT_EQ(rows(QStringLiteral("SERVICE"), QStringLiteral("code='US01'")), 0);
}

TEST_F(CodeChangeTest, AFailedRenameKeepsTheBoxesAndEveryRow)
{
    // BILLTR will refuse a row whose icode is XR01, so the rename fails in one of its tables. The
    // XRAY counts below show that SERVICE and GSMAST kept their rows.
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("icode"), QStringLiteral("XR01"));
    frmchnscode form;
    show(form);
    enterCodes(form, QStringLiteral("XRAY"), QStringLiteral("XR01"));
    ui().expectMessage(QStringLiteral("row refused"));
    form.btnchn->click();
    EXPECT_EQ(form.Text1->text(), u"XRAY");
    EXPECT_EQ(form.Text2->text(), u"XR01");
    // The acceptance outlives the failure along with both codes, so Change can be tried again
    // without retyping.
    EXPECT_TRUE(form.newCodeAccepted);
    EXPECT_EQ(rows(QStringLiteral("SERVICE"), QStringLiteral("code='XRAY'")), 1);
    EXPECT_EQ(rows(QStringLiteral("GSMAST"), QStringLiteral("code='XRAY'")), 1);

    // An item whose department is gone: the cascade says so and the form adds nothing.
    run(QStringLiteral("INSERT INTO SERVICE (code, name, grp) VALUES ('LOST', 'Lost', 'NODEPT')"));
    // The failed change left its codes in the boxes, so they are emptied before the next pair is
    // typed.
    form.Text1->clear();
    form.Text2->clear();
    enterCodes(form, QStringLiteral("LOST"), QStringLiteral("FOUND"));
    // LOST is in SERVICE, so Text1 accepts it; that NODEPT has no department row comes out only
    // when Change runs.
    ui().expectMessage(QStringLiteral("sorry no details exist for this service LOST"));
    form.btnchn->click();
    EXPECT_EQ(form.Text1->text(), u"LOST");
    EXPECT_TRUE(form.newCodeAccepted);
}

TEST_F(CodeChangeTest, DepartmentModeRenamesADepartmentFromItsMenuItem)
{
    // Needed in this test alone, because the others build the form themselves and do not go
    // through a menu item.
    registerMasterEditorForms();
    MDIForm1 window;
    ASSERT_TRUE(window.isItemBuilt(QStringLiteral("mnuchndptcode")));
    ASSERT_TRUE(window.isItemBuilt(QStringLiteral("mnuchncode")));
    window.menuItem(QStringLiteral("mnuchndptcode"))->trigger();   // modeless
    // The form stays open after trigger returns, so it is looked up in the window's area and needs
    // no modal handler.
    auto* form = window.area()->findChild<frmchnscode*>();
    ASSERT_NE(form, nullptr);
    window.show();
    // Focus moves between boxes only in an active window, and the checks run when a box is left,
    // so typing has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(form->windowTitle(), u"Change Service Code");
    // Department mode changes the labels but not the title. The match is exact, down to the two
    // blanks in the second label.
    EXPECT_EQ(form->Label1_0->text(), u"Old Department Name");
    EXPECT_EQ(form->Label1_1->text(), u"New  Department Name");

    // Queued before enterCodes because LAB, an existing department, is refused as soon as Text2 is
    // left. The old code "rad" is still found despite its case.
    ui().expectMessage(QStringLiteral("Sorry this code already exists"));
    enterCodes(*form, QStringLiteral("rad"), QStringLiteral("LAB"));
    EXPECT_EQ(form->Label1_2->text(), u"Radiology");
    form->Text2->clear();
    typeAndLeave(form->Text2, QStringLiteral("IMG"));
    ui().expectMessage(QStringLiteral("Updated Successfully"));
    form->btnchn->click();
    EXPECT_EQ(rows(QStringLiteral("DMAST"), QStringLiteral("code='IMG'")), 1);
    // XRAY and USG, both set up under RAD, now belong to IMG.
    EXPECT_EQ(rows(QStringLiteral("SERVICE"), QStringLiteral("grp='IMG'")), 2);
    EXPECT_EQ(rows(QStringLiteral("DMAST"), QStringLiteral("code='RAD'")), 0);

    form->Command1->click();
    EXPECT_EQ(window.area()->subWindowList().size(), 0) << "Exit closes its window";

    // Service mode from the other item, modal.
    modal().expectForm(QStringLiteral("frmchnscode"), [](QWidget* shown) {
        auto* f = static_cast<frmchnscode*>(shown);
        EXPECT_EQ(f->Label1_0->text(), u"Original Service Code");
        // Escape closes the modal form, which lets the trigger below return.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    window.menuItem(QStringLiteral("mnuchncode"))->trigger();
}

}  // namespace
}  // namespace vitalora::test
