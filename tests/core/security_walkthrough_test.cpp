// The whole path a manager and a new user walk: the program starts, the manager logs in and sees
// the admitted patients on the welcome screen, adds a user with departments picked in the picker
// and a password, hides menu items from that user, and closes the program through the good-bye
// screen with a backup. The new user then logs in and misses the hidden items, while the manager
// keeps the security items that his own rights would hide and saves a user and a user's rights
// through them. Pictures of the screens go to the
// review folder (support/screenshot.h).

#include "support/screenshot.h"
#include "support/logged_in_role.h"
#include "support/test_database.h"

#include "core/connection_file.h"
#include "core/main_window.h"
#include "core/menu_rights_form.h"
#include "app/program_forms.h"
#include "core/startup.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/default_data.h"
#include "data/queries.h"
#include "ui/form_runner.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace vitalora::test {
namespace {

class SecurityWalkthroughTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerProgramForms();
        ConnectionFile file;
        file.connectionString = app().connectString;
        file.databaseType = app().databaseType;
        file.firstPassword = QStringLiteral("Secret1");
        writeConnectionFile(connectionFileLine(file));
        insertDefaultData(QStringLiteral("Secret1"));

        for (const auto& [code, name] : {std::pair{"01", "General"}, {"07", "Pathology"}, {"09", "Radiology"}})
            executeQuery(SqlFragment(QStringLiteral("insert into DMAST (CODE, NAME, Main) values (?, ?, 'Y')"),
                                     {QString::fromLatin1(code), QString::fromLatin1(name)}));
        executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, Name) values ('P1', 'Asha Menon'), "
                                                "('P2', 'Ravi Kumar'), ('P3', 'Old Patient')")));
        admit(QStringLiteral("I0001"), QStringLiteral("P1"), QStringLiteral("N"));
        admit(QStringLiteral("I0002"), QStringLiteral("P2"), QStringLiteral("N"));
        admit(QStringLiteral("I0003"), QStringLiteral("P3"), QStringLiteral("Y"));
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (Patno, sno, icode, power, qty, fromdate, adate) "
                                                "values ('I0002', '1', 'R101', 'R101', 1, ?, 'N')"),
                                 {QDateTime(QDate(2024, 5, 1), QTime(10, 0))}));
        setTuning(QStringLiteral("sybakdir"), backupFolder());
    }

    static void admit(const QString& patno, const QString& pcode, const QString& discharge)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, Pcode, consinch, discharge, admission) "
                                                "values (?, 'I', ?, 'C1', ?, ?)"),
                                 {patno, pcode, discharge, QDateTime(QDate(2024, 5, 1), QTime(9, 15))}));
    }

    static void setTuning(const QString& code, const QString& value)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into systun (code, descr, value) values (?, ?, ?)"),
                                 {code, code, value}));
    }

    QString backupFolder() const
    {
        const QString folder = QDir(home()).filePath(QStringLiteral("backups"));
        QDir().mkpath(folder);
        return folder;
    }

    void expectLogin(const QString& user, const QString& password)
    {
        modal().expectForm(QStringLiteral("LoginFrm"), [=](QWidget* f) {
            f->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(user);
            f->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(password);
            f->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
    }

    // Runs the program once; the steps run inside it once the main window is up, then it closes.
    // The code of the program's end, or -1 when Main returned.
    static int runProgramWith(const std::function<void(MDIForm1&)>& steps)
    {
        // Once the program's event loop runs: the start-up itself serves pending events while the
        // welcome screen fills its list.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, steps] {
            if (QThread::currentThread()->loopLevel() == 0)
                return;
            poll->stop();
            poll->deleteLater();
            if (MDIForm1* w = mainForm()) {
                steps(*w);
                if (mainForm())
                    w->close();
            }
        });
        poll->start(10);
        try {
            Main();
            return -1;
        } catch (const ProgramEnd& end) {
            return end.code;
        }
    }

    static QStringList visibleItems(MDIForm1& w, const QStringList& names)
    {
        QStringList shown;
        for (const QString& name : names)
            if (QAction* a = w.menuItem(name); a && a->isVisible())
                shown.append(name);
        return shown;
    }

    template <typename T>
    static T* child(QWidget* form, const char* name)
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static QWidget* openMdiChild(const QString& name)
    {
        if (QMdiArea* area = mdiArea())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->widget() && sub->widget()->objectName() == name)
                    return sub->widget();
        return nullptr;
    }

    // Marks the items hidden from the user in the rights form, as a manager types them.
    static void hideItems(QWidget* rights, const QString& user, const QStringList& items)
    {
        auto* fg2 = child<QTableWidget>(rights, "fg2");
        auto* rightsForm = qobject_cast<Frmright*>(rights);
        ASSERT_NE(rightsForm, nullptr);
        auto* text1 = child<QLineEdit>(rights, "Text1");
        text1->setFocus();
        text1->setText(user);
        fg2->setFocus();   // leaving the name box validates the user
        for (int row = 1; row < fg2->rowCount(); ++row) {
            const QTableWidgetItem* name = fg2->item(row, 1);
            if (name && items.contains(name->text().trimmed())) {
                fg2->setCurrentCell(row, 2);
                QTest::keyClick(fg2, Qt::Key_Y);   // opens the cell's editor with "Y"
                rightsForm->GRIDFOCUS();           // back to the grid: the editor's text is written
            }
        }
    }

    // Clicks the picker's row as a user would.
    static void clickRow(QTableView* grid, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

const QStringList kSecurityItems = {QStringLiteral("utils"), QStringLiteral("mnusecset"), QStringLiteral("mnuuser"),
                                    QStringLiteral("mnuuserrghts")};

TEST_F(SecurityWalkthroughTest, AManagerAddsAUserAndHidesMenusFromHim)
{
    // The manager logs in and works.
    expectLogin(QStringLiteral("ZEV"), QStringLiteral("Secret1"));
    QStringList admitted;
    QString room;
    const int firstEnd = runProgramWith([&](MDIForm1& w) {
        // The welcome screen lists the admitted patients, newest registration first.
        QWidget* welcome = openMdiChild(QStringLiteral("welcome"));
        ASSERT_NE(welcome, nullptr);
        auto* fg1 = child<QTableWidget>(welcome, "fg1");
        for (int row = 1; row < fg1->rowCount(); ++row)
            admitted.append(fg1->item(row, 0)->text() + u' ' + fg1->item(row, 1)->text());
        room = fg1->item(1, 4) ? fg1->item(1, 4)->text() : QString();
        saveScreenshot(*welcome->window(), QStringLiteral("vitalora-welcome"));

        // A new user, with two departments picked in the picker and a password.
        modal().expectForm(QStringLiteral("frmuserroletrans"), [&](QWidget* f) {
            child<QPushButton>(f, "cmdNew")->click();
            child<QLineEdit>(f, "txtCode")->setText(QStringLiteral("NURSE1"));
            modal().expectForm(QStringLiteral("MULSEL"), [&](QWidget* picker) {
                EXPECT_EQ(picker->windowTitle(), QStringLiteral("Select Departments for User"));
                auto* grid = child<QTableView>(picker, "MSHFlexGrid1");
                clickRow(grid, 1);   // Pathology (07): the rows are in name order
                clickRow(grid, 0);   // General (01)
                saveScreenshot(*picker, QStringLiteral("vitalora-picker-departments"));
                child<QPushButton>(picker, "Command1")->click();
            });
            child<QPushButton>(f, "cmdSeldept")->click();
            EXPECT_EQ(child<QLineEdit>(f, "txtDep")->text(), QStringLiteral("{01}{07}"));
            child<QLineEdit>(f, "txtRecep")->setText(QStringLiteral("2"));
            child<QLineEdit>(f, "txtpass")->setText(QStringLiteral("Ward#7"));
            child<QLineEdit>(f, "txtretypepass")->setText(QStringLiteral("Ward#7"));
            saveScreenshot(*f, QStringLiteral("vitalora-users"));
            child<QPushButton>(f, "cmdOK")->click();
            EXPECT_TRUE(child<QFrame>(f, "frameAdd")->isVisible());   // saved: back to browsing
            child<QPushButton>(f, "cmdExit")->click();
        });
        w.menuItem(QStringLiteral("mnuuser"))->trigger();

        // The rights form: the reports and the utilities hidden from the new user, and the
        // utilities from the manager himself.
        w.menuItem(QStringLiteral("mnuuserrghts"))->trigger();
        QWidget* rights = openMdiChild(QStringLiteral("Frmright"));
        ASSERT_NE(rights, nullptr);
        hideItems(rights, QStringLiteral("NURSE1"), {QStringLiteral("Reports"), QStringLiteral("utils")});
        saveScreenshot(*rights->window(), QStringLiteral("vitalora-rights"));
        child<QPushButton>(rights, "Command1")->click();
        hideItems(rights, QStringLiteral("ZEV"), kSecurityItems);
        child<QPushButton>(rights, "Command1")->click();

        // Closing: the good-bye screen, with the backup chosen.
        modal().expectForm(QStringLiteral("frmGoodBye"), [&](QWidget* f) {
            EXPECT_TRUE(child<QPushButton>(f, "cmdBackUp")->isVisible());
            EXPECT_EQ(child<QLabel>(f, "lblbackpath")->text(), backupFolder());
            saveScreenshot(*f, QStringLiteral("vitalora-goodbye"));
            ui().expectMessage(QStringLiteral("Backup File name is"), MsgResult::Ok);
            child<QPushButton>(f, "cmdBackUp")->click();
        });
    });
    EXPECT_NE(firstEnd, 1);
    EXPECT_EQ(admitted, (QStringList{QStringLiteral("I0002 Ravi Kumar"), QStringLiteral("I0001 Asha Menon")}));
    EXPECT_EQ(room, QStringLiteral("R101"));
    EXPECT_EQ(lookupField(QStringLiteral("username"), QStringLiteral("NURSE1"), QStringLiteral("userrole"),
                          QStringLiteral("dptbill")),
              QStringLiteral("{01}{07}"));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("menuitem"),
                        SqlFragment(QStringLiteral("code=?"), {QStringLiteral("NURSE1")})),
              2);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info")), 1);
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files).size(), 1);

    // The new user logs in with his password in another letter case and misses the hidden items.
    expectLogin(QStringLiteral("nurse1"), QStringLiteral("WARD#7"));
    QStringList nurseSees;
    runProgramWith([&](MDIForm1& w) {
        nurseSees = visibleItems(w, {QStringLiteral("Master"), QStringLiteral("Reports"), QStringLiteral("utils")});
        modal().expectForm(QStringLiteral("frmGoodBye"), [](QWidget* f) { f->close(); });
    });
    EXPECT_TRUE(loggedInAs("USER"));
    EXPECT_EQ(app().userDeptBill, QStringLiteral("{01}{07}"));
    EXPECT_EQ(nurseSees, QStringList{QStringLiteral("Master")});

    // The manager's own rows hide the utilities, "&Users" and "&User Menu Rights", but he keeps the
    // four security items, and the saves under both take his changes.
    expectLogin(QStringLiteral("ZEV"), QStringLiteral("Secret1"));
    QStringList managerSees;
    runProgramWith([&](MDIForm1& w) {
        managerSees = visibleItems(w, kSecurityItems);
        modal().expectForm(QStringLiteral("frmuserroletrans"), [&](QWidget* f) {
            child<QPushButton>(f, "cmdNew")->click();
            child<QLineEdit>(f, "txtCode")->setText(QStringLiteral("NURSE2"));
            child<QLineEdit>(f, "txtpass")->setText(QStringLiteral("Ward#8"));
            child<QLineEdit>(f, "txtretypepass")->setText(QStringLiteral("Ward#8"));
            child<QPushButton>(f, "cmdOK")->click();
            EXPECT_TRUE(child<QFrame>(f, "frameAdd")->isVisible()) << "saved: back to browsing";
            child<QPushButton>(f, "cmdExit")->click();
        });
        w.menuItem(QStringLiteral("mnuuser"))->trigger();
        w.menuItem(QStringLiteral("mnuuserrghts"))->trigger();
        QWidget* rights = openMdiChild(QStringLiteral("Frmright"));
        ASSERT_NE(rights, nullptr);
        hideItems(rights, QStringLiteral("NURSE2"), {QStringLiteral("Reports")});
        child<QPushButton>(rights, "Command1")->click();
        modal().expectForm(QStringLiteral("frmGoodBye"), [](QWidget* f) { f->close(); });
    });
    EXPECT_EQ(managerSees, kSecurityItems);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("userrole"),
                        SqlFragment(QStringLiteral("username=?"), {QStringLiteral("NURSE2")})),
              1);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("menuitem"),
                        SqlFragment(QStringLiteral("code=?"), {QStringLiteral("NURSE2")})),
              1);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("menuitem"),
                        SqlFragment(QStringLiteral("code=?"), {QStringLiteral("ZEV")})),
              4);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info")), 1);   // no backup asked
}

}  // namespace
}  // namespace vitalora::test
