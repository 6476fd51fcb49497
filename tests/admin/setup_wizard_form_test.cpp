// The wizard's window driven as a manager drives it: typed pages, the department check boxes
// clicked, a page's refusal, Back from the last page to the first and forward again with every
// entry kept, Cancel answered No, then Finish on a database with departments (asked first).

#include "admin/date_delete_form.h"
#include "admin/setup_wizard_form.h"
#include "data/app_state.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "support/test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

class SetupWizardFormTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerAdminForms();
        app().currentRole = QStringLiteral("MANAGER");
    }
    static void type(QLineEdit* box, const QString& text) { QTest::keyClicks(box, text); }
    static void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A click on the box itself (the middle of a wide check box is past its caption).
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
};

TEST_F(SetupWizardFormTest, AManagerTypesThePagesAndFinishes)
{
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('OLD', 'Old', 'Y')")));
    frmVelaWizard form;
    form.show();
    EXPECT_EQ(form.currentPage(), 1);
    ui().expectMessage(QStringLiteral("Please enter the Hospital Name."));
    press(form.cmdnext[0]);
    EXPECT_EQ(form.currentPage(), 1);
    type(form.txthospname, QStringLiteral("Sunrise Clinic"));
    type(form.txtadd1, QStringLiteral("Lake Road"));
    press(form.cmdnext[0]);
    ASSERT_EQ(form.currentPage(), 2);

    for (QCheckBox* box : form.departments)
        tick(box);   // all nine start ticked
    ui().expectMessage(QStringLiteral("Please select atleast one Department."));
    press(form.cmdnext[1]);
    EXPECT_EQ(form.currentPage(), 2);
    tick(form.findChild<QCheckBox*>(QStringLiteral("chkradio")));
    press(form.cmdnext[1]);

    type(form.txtconsultant[0], QStringLiteral("Dr Kapoor"));
    press(form.cmdnext[2]);
    type(form.findChild<QLineEdit*>(QStringLiteral("txtprivate1")), QStringLiteral("P1"));
    press(form.cmdnext[3]);
    type(form.txtusername[0], QStringLiteral("NINA"));
    type(form.userpsw[0], QStringLiteral("river 9"));
    form.cmbuserrole[0]->setFocus();
    QTest::keyClick(form.cmbuserrole[0], Qt::Key_M);
    EXPECT_EQ(form.cmbuserrole[0]->currentText(), u"MANAGER");
    press(form.cmdnext[4]);
    type(form.txtpanel[0], QStringLiteral("CASH PLUS"));
    press(form.cmdnext[5]);
    ASSERT_EQ(form.currentPage(), 7);

    for (int page = 6; page >= 1; --page)
        press(form.cmdback[page - 1]);
    EXPECT_EQ(form.currentPage(), 1);
    EXPECT_EQ(form.txthospname->text(), u"Sunrise Clinic");
    for (int page = 1; page <= 6; ++page)
        press(form.cmdnext[page - 1]);
    EXPECT_EQ(form.currentPage(), 7) << "every entry kept: every page passes again";
    EXPECT_TRUE(form.findChild<QCheckBox*>(QStringLiteral("chkradio"))->isChecked());

    ui().expectMessage(QStringLiteral("Do you want to Exit Wizard ?"), MsgResult::No);
    press(form.cmdCancel);
    EXPECT_TRUE(form.isVisible());

    ui().expectMessage(QStringLiteral("Wizard Will remove your all Stored Data and refresh the Database."), MsgResult::Yes)
        .expectMessage(QStringLiteral("Backup File name is "));
    press(form.cmdfinish);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("DMAST")), 3) << "Radiology, consultants, rooms";
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("GSMAST")), 54);
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("P1"), QStringLiteral("ROOMMAST"), QStringLiteral("rtype")),
              u"PVT");
    EXPECT_TRUE(verifyPassword(QStringLiteral("river 9"),
                               lookupField(QStringLiteral("username"), QStringLiteral("NINA"), QStringLiteral("USERROLE"),
                                           QStringLiteral("lpass"))));
    EXPECT_EQ(app().headLines.value(0), u"Sunrise Clinic");
}

}  // namespace
}  // namespace vitalora::test
