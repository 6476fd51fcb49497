// The wizard's window driven as a manager drives it: typed pages, the department check boxes
// clicked, a page's refusal, Back from the last page to the first and forward again with every
// entry kept, Cancel answered No, then Finish on a database with departments (asked first). On a
// working hospital's database the first page says what Finish removes, and Enter on Finish's
// question removes nothing; an ADMIN there is refused at the first page; a room typed as a sample
// service's code is refused on the rooms page, one typed as a consultant's or panel's code moves
// their codes on; Start Wizard is the manager roles' alone.

#include "admin/date_delete_form.h"
#include "admin/setup_wizard_form.h"
#include "core/money_acts.h"
#include "core/welcome_form.h"
#include "data/app_state.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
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
        setLoggedInRole(QStringLiteral("MANAGER"));
    }
    static void type(QLineEdit* box, const QString& text) { QTest::keyClicks(box, text); }
    static void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A click on the box itself (the middle of a wide check box is past its caption).
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
    // The fewest entries every page takes, typed in, up to the last page.
    static void typeEveryPage(frmVelaWizard& form)
    {
        type(form.txthospname, QStringLiteral("Lotus Hospital"));
        press(form.cmdnext[0]);
        press(form.cmdnext[1]);
        type(form.txtconsultant[0], QStringLiteral("Dr Sen"));
        press(form.cmdnext[2]);
        press(form.cmdnext[3]);
        type(form.txtusername[0], QStringLiteral("ASHA"));
        type(form.userpsw[0], QStringLiteral("lotus"));
        form.cmbuserrole[0]->setCurrentIndex(form.cmbuserrole[0]->findText(QStringLiteral("MANAGER")));
        press(form.cmdnext[4]);
        type(form.txtpanel[0], QStringLiteral("SELF"));
        press(form.cmdnext[5]);
    }
};

TEST_F(SetupWizardFormTest, AManagerTypesThePagesAndFinishes)
{
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('OLD', 'Old', 'Y')")));
    frmVelaWizard form;
    form.load();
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
    QStringList headings;
    for (QLabel* label : form.frames[3]->findChildren<QLabel*>())
        headings << label->text();
    for (const char* heading : {"Room Type", "Room 1", "Room 2", "Room 3"})
        EXPECT_TRUE(headings.contains(QString::fromLatin1(heading))) << heading << " heads the room boxes";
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
    // The last page says what Finish does, who logs in from then on and which masters keep no rate.
    const QString summary = form.lblsummary->text();
    for (const char* part : {"removes all stored data", "log in as NINA (MANAGER)", "ZEV and USER are removed",
                             "room types", "the rooms", "the consultants", "bed count"})
        EXPECT_TRUE(summary.contains(QString::fromLatin1(part))) << part << " in: " << summary.toStdString();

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
        .expectMessage(QStringLiteral("Backup File name is "))
        .expectEnter(QStringLiteral("The set-up of Sunrise Clinic is complete"));
    press(form.cmdfinish);
    const QString done = ui().messages().last();
    EXPECT_TRUE(done.contains(QStringLiteral("log in as NINA (MANAGER)"))) << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral("ZEV and USER no longer exist"))) << done.toStdString();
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

TEST_F(SetupWizardFormTest, OnAWorkingDatabaseTheFirstPageWarnsAndEnterOnFinishRemovesNothing)
{
    for (const char* sql : {"INSERT INTO DMAST (code, name, Main) VALUES ('OLD', 'Old', 'Y')",
                            "INSERT INTO PATIENT (code, Name) VALUES ('P1', 'Asha'), ('P2', 'Ravi'), ('P3', 'Bina')",
                            "INSERT INTO BILLS (Patno, typ, Pcode) VALUES ('O1', 'O', 'P1'), ('I1', 'I', 'P2')",
                            "INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, pcode, amt) VALUES ('R1', 'O1', 1, 'C', "
                            "'P1', 50)"})
        executeQuery(SqlFragment(QString::fromLatin1(sql)));
    frmVelaWizard form;
    form.load();
    form.show();
    ASSERT_EQ(form.currentPage(), 1);
    EXPECT_TRUE(form.lblwarning->isVisible());
    EXPECT_TRUE(form.lblwarning->text().contains(QStringLiteral("3 patients, 2 bills and 1 payments")))
        << form.lblwarning->text().toStdString();
    EXPECT_TRUE(form.lblwarning->text().contains(QStringLiteral("Finish removes them all")));
    typeEveryPage(form);
    ASSERT_EQ(form.currentPage(), 7);

    ui().expectEnter(QStringLiteral("Wizard Will remove your all Stored Data and refresh the Database."));
    form.cmdfinish->setFocus();
    QTest::keyClick(form.cmdfinish, Qt::Key_Space);
    ui().verifyDone();
    EXPECT_FALSE(form.isVisible()) << "No leaves the wizard, as it always did";
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLS")), 2);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), 1);
    EXPECT_EQ(
        lookupField(QStringLiteral("code"), QStringLiteral("OLD"), QStringLiteral("DMAST"), QStringLiteral("name")),
        u"Old");
}

// An ADMIN on a database with bills is refused by the first page's Next: the pages are not typed
// for a Finish that would refuse him after its backup.
TEST_F(SetupWizardFormTest, AnAdminOnAWorkingDatabaseIsRefusedAtTheFirstPage)
{
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO BILLS (Patno, typ, Pcode) VALUES ('O1', 'O', 'P1')")));
    setLoggedInRole(QStringLiteral("ADMIN"));
    frmVelaWizard form;
    form.show();
    type(form.txthospname, QStringLiteral("Lotus Hospital"));
    ui().expectMessage(QStringLiteral("only a manager can run it on a database that holds bills"));
    press(form.cmdnext[0]);
    ui().verifyDone();
    EXPECT_EQ(form.currentPage(), 1);
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Exclamation);
}

// A room typed as a sample service's code is refused by the rooms page's Next, in any case and with
// blanks around it, before Finish is reached: no backup is taken, nothing is written.
TEST_F(SetupWizardFormTest, ARoomTypedAsASampleServicesCodeIsRefusedOnTheRoomsPage)
{
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('OLD', 'Old', 'Y')")));
    frmVelaWizard form;
    form.show();
    type(form.txthospname, QStringLiteral("Lotus Hospital"));
    press(form.cmdnext[0]);
    press(form.cmdnext[1]);
    type(form.txtconsultant[0], QStringLiteral("Dr Sen"));
    press(form.cmdnext[2]);
    ASSERT_EQ(form.currentPage(), 4);
    const struct {
        const char* typed;
        const char* refusal;
    } rooms[] = {
        {" 1500 ", "1500 is already the code of the service SMALL TISSUE BIOPSY (page 2): give this room another code."},
        {" 1009h ", "1009H is already the code of the service LACTATE DEHYDROGENASE(LDH) (page 2): give this room "
                    "another code."},
    };
    for (const auto& r : rooms) {
        form.rooms[0][0]->clear();
        type(form.rooms[0][0], QString::fromLatin1(r.typed));
        ui().expectMessage(QString::fromLatin1(r.refusal));
        press(form.cmdnext[3]);
        ui().verifyDone();
        EXPECT_EQ(form.currentPage(), 4) << r.typed;
    }
    form.rooms[0][0]->clear();
    type(form.rooms[0][0], QStringLiteral("101"));
    press(form.cmdnext[3]);
    EXPECT_EQ(form.currentPage(), 5);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("DMAST")), 1) << "nothing written";
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("ROOMMAST")), 0);
    EXPECT_EQ(ui().messages().size(), 2) << "the two refusals, and no backup's message";
}

// A room typed as the code the first consultant would take, then Back to the consultants and Next:
// the consultants' page refuses nothing it cannot change, nor does the panels' page for a room typed
// as a panel's code; Finish gives the consultant and the panel the next codes.
TEST_F(SetupWizardFormTest, ARoomTypedAsAConsultantsOrPanelsCodeMovesTheirCodesOn)
{
    frmVelaWizard form;
    form.show();
    typeEveryPage(form);
    ASSERT_EQ(form.currentPage(), 7);
    for (int page = 6; page >= 4; --page)
        press(form.cmdback[page - 1]);
    ASSERT_EQ(form.currentPage(), 4);
    type(form.rooms[0][0], QStringLiteral("dr001"));
    type(form.rooms[1][0], QStringLiteral("pnl001"));
    press(form.cmdnext[3]);
    ASSERT_EQ(form.currentPage(), 5);
    press(form.cmdback[3]);
    press(form.cmdback[2]);
    ASSERT_EQ(form.currentPage(), 3);
    for (int page = 3; page <= 6; ++page) {
        press(form.cmdnext[page - 1]);
        EXPECT_EQ(form.currentPage(), page + 1) << "page " << page << " refuses nothing";
    }
    ASSERT_EQ(form.currentPage(), 7);
    ui().expectMessage(QStringLiteral("Backup File name is "))
        .expectEnter(QStringLiteral("The set-up of Lotus Hospital is complete"));
    press(form.cmdfinish);
    ui().verifyDone();
    const auto stored = [](const char* table, const char* code, const char* column) {
        return lookupField(QStringLiteral("code"), QString::fromLatin1(code), QString::fromLatin1(table),
                           QString::fromLatin1(column));
    };
    EXPECT_EQ(stored("CONSMAST", "DR002", "Name"), u"Dr Sen");
    EXPECT_EQ(stored("PANEL", "PNL002", "Name"), u"SELF");
    EXPECT_EQ(stored("ROOMMAST", "DR001", "rtype"), u"GEN");
    EXPECT_EQ(stored("ROOMMAST", "PNL001", "rtype"), u"PVT");
}

TEST_F(SetupWizardFormTest, ANewDatabasesFirstPageWarnsOfNothing)
{
    frmVelaWizard form;
    form.load();
    form.show();
    EXPECT_FALSE(form.lblwarning->isVisible());
}

TEST_F(SetupWizardFormTest, StartWizardIsOfferedToTheManagerRolesOnly)
{
    registerWelcomeForms();
    for (const auto& [role, offered] : {std::pair{"MANAGER", true}, {"ADMIN", true}, {"USER", false}, {"RECEPTION", false}}) {
        setLoggedInRole(QString::fromLatin1(role));
        welcome screen;
        screen.Form_Load();
        screen.show();
        EXPECT_EQ(screen.cmdwizard->isVisible(), offered) << role;
    }
}

TEST_F(SetupWizardFormTest, TheWelcomeScreenShowsTheWizardsBackupAndHospitalOnceItIsDone)
{
    registerWelcomeForms();
    welcome screen;
    screen.Form_Load();
    screen.show();
    EXPECT_EQ(screen.lblLastBackup->text(), u"No Backup taken");
    QTest::mouseClick(screen.cmdwizard, Qt::LeftButton);
    frmVelaWizard* wizard = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<frmVelaWizard*>(w); found && found->isVisible())
            wizard = found;
    ASSERT_NE(wizard, nullptr);
    typeEveryPage(*wizard);
    ASSERT_EQ(wizard->currentPage(), 7);
    ui().expectMessage(QStringLiteral("Backup File name is ")).expectEnter(QStringLiteral("is complete"));
    press(wizard->cmdfinish);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.lblLastBackup->text().startsWith(QStringLiteral("Last Backup taken on ")))
        << screen.lblLastBackup->text().toStdString();
    EXPECT_EQ(screen.Label6->text(), u"Lotus Hospital");
}

}  // namespace
}  // namespace vitalora::test
