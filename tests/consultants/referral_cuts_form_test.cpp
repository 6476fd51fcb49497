// The referring consultants' own cuts driven from the keyboard: the consultant list opened by name,
// yellow where cuts are stored, type-ahead and a double-click opening the editor of its mode; the
// service editor (department checked on leaving the box, Show, a cut over 100 kept at 100, F2
// marking a service "NA", Replace Amount by a percentage of the rate, Save leaving other
// departments' rows); the department editor (F5, "Not Applicable all Departments", Replace
// Percenage with an empty box); the consultant directory opened by name.

#include "cuts_fixture.h"

#include "consultants/consultant_forms.h"
#include "consultants/referral_cuts_form.h"
#include "ui/form_runner.h"
#include "ui/zev_num.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Drives the consultant-cut forms with simulated keys and clicks on seeded tables, then checks
// both the grid cells and the rows a save leaves. A test opens a form by its name and finds it
// among the shown windows, or builds it on the stack and loads it itself. Cell entries go through
// enter, which uses the grid's own editing box instead of setting the cell. Windows opened by name
// can still be up when a test ends, so TearDown closes them before the base fixture is taken down.
class ReferralCutsFormTest : public CutsTest {
protected:
    void SetUp() override
    {
        CutsTest::SetUp();
        registerConsultantCutForms();
        department(QStringLiteral("D1"), QStringLiteral("Radiology"));
        department(QStringLiteral("D2"), QStringLiteral("Pathology"));
        service(QStringLiteral("S1"), QStringLiteral("X-ray"), QStringLiteral("D1"), 250);
        service(QStringLiteral("S2"), QStringLiteral("Angio"), QStringLiteral("D1"), 900);
        service(QStringLiteral("S3"), QStringLiteral("Blood count"), QStringLiteral("D2"), 80);
        consultant(QStringLiteral("C1"), QStringLiteral("Dr Rao"));
        consultant(QStringLiteral("C2"), QStringLiteral("Dr Alva"));
        consultant(QStringLiteral("K3"), QStringLiteral("Dr Kamat"));
        // The only stored cut at the start. It belongs to C2 and to a service of D2, so a save
        // made for C1 in D1 must leave it as it is.
        run(QStringLiteral("INSERT INTO REFBYCUT (ccode, icode, perc, amount) VALUES ('C2', 'S3', 5, 2)"));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmconslist*>(w) || qobject_cast<ReferralCutEditor*>(w) || qobject_cast<FRMCONSDIR*>(w))
                w->close();
        CutsTest::TearDown();
    }
    // The first character goes to the grid, which puts up txtflex; the rest goes to that box and
    // Return commits it. For "150" the grid gets "1" and the box "50". A failed ASSERT_NE leaves
    // only this helper, and the calling test goes on.
    static void enter(ReferralCutEditor& form, int row, int column, const QString& keys)
    {
        form.fg1->setFocus();
        form.fg1->setCurrentCell(row, column);
        QTest::keyClicks(form.fg1, keys.left(1));
        ASSERT_NE(form.txtflex(), nullptr);
        QTest::keyClicks(form.txtflex(), keys.mid(1));
        QTest::keyClick(form.txtflex(), Qt::Key_Return);
    }
    static bool yellow(const QTableWidget* grid, int row, int column)
    {
        return grid->item(row, column)->background().color() == QColor(Qt::yellow);
    }
};

TEST_F(ReferralCutsFormTest, TheListOpensTheServiceEditorWhoseSaveLeavesOtherDepartments)
{
    openForm(
        QStringLiteral("frmconslist"),
        {{QStringLiteral("ctype"), QStringLiteral("SERVICE")}, {QStringLiteral("heading"), QStringLiteral("Cuts")}},
        false);
    auto* list = shownForm<frmconslist>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->txthead->text(), u"Cuts");
    ASSERT_EQ(list->fg1->rowCount(), 3);
    EXPECT_TRUE(yellow(list->fg1, 1, 0)) << "C2 has a cut";
    EXPECT_FALSE(yellow(list->fg1, 0, 0));
    list->fg1->setFocus();
    // The names all begin with "Dr", so "k" can reach row 2 only by the code K3, and without
    // regard to case.
    QTest::keyClicks(list->fg1, QStringLiteral("k"));
    EXPECT_EQ(list->fg1->currentRow(), 2);
    QTest::keyClicks(list->fg1, QStringLiteral("z"));
    EXPECT_EQ(list->fg1->currentRow(), 2) << "nothing begins with z";
    // The type-ahead left row 2 current; the editor has to open for Dr Rao in row 0.
    list->fg1->setCurrentCell(0, 0);
    const QPoint rao = list->fg1->visualItemRect(list->fg1->item(0, 0)).center();
    // An item view takes a double-click only on the item that was pressed last, so a plain click
    // goes first. Both go to the viewport, whose coordinates visualItemRect gives.
    QTest::mouseClick(list->fg1->viewport(), Qt::LeftButton, {}, rao);
    QTest::mouseDClick(list->fg1->viewport(), Qt::LeftButton, {}, rao);
    auto* form = shownForm<frmconslistservice>();
    ASSERT_NE(form, nullptr);
    // Focus changes reach the boxes only in the active window, and the department check runs on
    // leaving its box.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->lblhead->text(), u"Service Cut Of Dr. Dr Rao");
    // The grid takes no input until a department has been shown.
    EXPECT_FALSE(form->fg1->isEnabled());

    form->txtdept->clear();
    typeAndLeave(form->txtdept, QStringLiteral("d1"));
    EXPECT_EQ(form->lbldeptname->text(), u"(Radiology)");
    // Show also locks the department box, so the rows in the grid and the department they belong
    // to cannot drift apart.
    form->cmdshow->click();
    EXPECT_FALSE(form->txtdept->isEnabled());
    // S1 and S2 belong to D1; S3 belongs to D2 and stays out.
    ASSERT_EQ(form->fg1->rowCount(), 2);
    EXPECT_EQ(form->fg1->item(1, 3)->text(), u"900");
    // Column 4 is the percentage and stops at 100; column 5 is the amount, where the same 150 is
    // kept.
    enter(*form, 0, 4, QStringLiteral("150"));
    EXPECT_EQ(form->fg1->item(0, 4)->text(), u"100");
    enter(*form, 0, 5, QStringLiteral("150"));
    EXPECT_EQ(form->fg1->item(0, 5)->text(), u"150");
    // F2 works on the whole row: the current cell is in column 0, yet "NA" replaces the rate of S2
    // in column 3.
    form->fg1->setCurrentCell(1, 0);
    QTest::keyClick(form->fg1, Qt::Key_F2);
    EXPECT_EQ(form->fg1->item(1, 3)->text(), u"NA");
    form->cmdsave->click();
    // S1 is stored with the capped percentage, S2 gets no row because it is "NA", and C2's seeded
    // row is still there.
    EXPECT_EQ(lines(QStringLiteral("select ccode, icode, perc, amount from REFBYCUT order by ccode, icode")),
              (QStringList{"C1|S1|100|150", "C2|S3|5|2"}));

    // The replace panel: amounts at a tenth of the rate.
    QTest::keyClick(form->fg1, Qt::Key_F5);
    ASSERT_TRUE(form->framereplace->isVisible());
    // With this option the number typed is a percentage of each service's rate: for S1, 10 % of
    // 250 gives 25, which replaces the 150 typed before.
    form->optper->click();
    form->txtserper->setFocus();
    QTest::keyClicks(form->txtserper, QStringLiteral("10"));
    form->cmdrepamount->click();
    EXPECT_EQ(form->fg1->item(0, 5)->text(), u"25");
    list->cmdreload->click();
    EXPECT_TRUE(yellow(list->fg1, 0, 0)) << "Dr Rao has a cut now";
}

TEST_F(ReferralCutsFormTest, TheDepartmentEditorMarksEveryDepartmentNotApplicableOrBlank)
{
    // C1's row is the one the editor shows and removes; C2's row must outlast the saves made for
    // C1.
    run(QStringLiteral("INSERT INTO REFBYCUTGROUP (ccode, grp, perc) VALUES ('C1', 'D2', 4), ('C2', 'D1', 1)"));
    frmconslistgroup form;
    // The consultant has to be set before load, which fills the heading and the grid from it.
    form.ConsCode = QStringLiteral("C1");
    form.Consname = QStringLiteral("Dr Rao");
    form.load();
    show(form);
    EXPECT_EQ(form.lblhead->text(), u"Service Cut Of Dr. Dr Rao For All Departments");
    ASSERT_EQ(form.fg1->rowCount(), 2);
    // Rows come in code order, so D2 is row 1 and shows its stored 4.
    EXPECT_EQ(form.fg1->item(1, 2)->text(), u"4");
    form.fg1->setFocus();
    QTest::keyClick(form.fg1, Qt::Key_F5);
    ASSERT_TRUE(form.framereplace->isVisible());
    EXPECT_FALSE(form.cmdreplace->isVisible());
    // Ticking the box brings up the button that marks the departments and disables the percentage
    // button, so only one kind of replacement can be chosen at a time.
    form.chkNA->click();
    EXPECT_TRUE(form.cmdreplace->isVisible());
    EXPECT_FALSE(form.cmdreppercent->isEnabled());
    form.cmdreplace->click();
    EXPECT_EQ(form.fg1->item(0, 2)->text(), u"NA");
    form.cmdsave->click();
    // "NA" is stored as the absence of a row: C1's D2 row is gone, and the other consultant's row
    // stays.
    EXPECT_EQ(lines(QStringLiteral("select ccode, grp from REFBYCUTGROUP")), QStringList{"C2|D1"});

    // An NA department given 5 is applicable again; one left blank stays without a cut, as it was.
    form.chkNA->click();
    form.txtper->clear();
    form.cmdreppercent->click();
    enter(form, 1, 2, QStringLiteral("5"));
    form.cmdsave->click();
    // D1 has no row and D2 has the 5 typed over its "NA". The query is limited to C1, so C2's row
    // does not appear here.
    EXPECT_EQ(lines(QStringLiteral("select grp, perc from REFBYCUTGROUP where ccode = 'C1' order by grp")),
              (QStringList{"D2|5"}));
    form.optname->click();
    EXPECT_EQ(form.fg1->item(0, 0)->text().trimmed(), u"D2") << "Pathology first by name";
}

TEST_F(ReferralCutsFormTest, TheDirectoryListsEveryConsultantReadOnly)
{
    run(QStringLiteral("UPDATE CONSMAST SET phone1 = '2345', addr1 = 'MG Road', addr2 = 'Fort', city = 'Pune' "
                       "WHERE code = 'C1'"));
    openForm(QStringLiteral("FRMCONSDIR"), {}, false);
    auto* form = shownForm<FRMCONSDIR>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->MSHFlexGrid1->rowCount(), 3);
    EXPECT_EQ(form->MSHFlexGrid1->horizontalHeaderItem(4)->text(), u"Address");
    EXPECT_EQ(form->MSHFlexGrid1->horizontalHeaderItem(5)->text(), u"Address");
    // The row is looked up by the code in column 7, so the test does not depend on the directory's
    // order. If C1 is not listed, rao stays -1 and the assertion stops the test before a missing
    // item is used.
    int rao = -1;
    for (int r = 0; r < 3; ++r)
        if (form->MSHFlexGrid1->item(r, 7)->text().trimmed() == u"C1")
            rao = r;
    ASSERT_GE(rao, 0);
    EXPECT_EQ(form->MSHFlexGrid1->item(rao, 1)->text(), u"2345");
    EXPECT_EQ(form->MSHFlexGrid1->item(rao, 6)->text(), u"Pune");
    EXPECT_EQ(form->MSHFlexGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QTest::keyClick(form->MSHFlexGrid1, Qt::Key_Escape);
    EXPECT_EQ(shownForm<FRMCONSDIR>(), nullptr);
}

} // namespace
} // namespace vitalora::test
