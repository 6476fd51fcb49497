// The good-bye screen: what it shows per role, its answer to the main window, and "&Bye", which
// ends the program without the backup.

#include "support/screenshot.h"
#include "core/money_acts.h"
#include "support/test_database.h"

#include "core/goodbye_form.h"
#include "core/main_window.h"
#include "core/welcome_form.h"
#include "data/app_state.h"
#include "data/queries.h"
#include "ui/form_runner.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the good-bye form directly through runModal and through the main window's MDIForm_Unload.
// The set-up makes the user a manager, and a test changes the role or the folder setting before it
// makes the form that should see the change. What happens inside a form is queued with
// modal().expectForm beforehand, because the call that opens the form does not return until the
// form is done. The end of the program arrives as a ProgramEnd exception, and the rows of
// Data_Backup_Info tell whether a backup ran.
class GoodByeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("ZEV");
        setLoggedInRole(QStringLiteral("MANAGER"));
    }
    // Adds the setting to the cache with its code as the key, so a later step can fetch the same
    // entry with item() and change it.
    static void setSetting(const QString& code, const QString& value)
    {
        app().tuningCache.add(syprop{code, code, value}, code);
    }
};

TEST_F(GoodByeTest, WhatTheScreenShowsForAManagerAndForAUser)
{
    // The blanks around the folder are deliberate: the label must show both of them, so trimming
    // the value for display would fail the test.
    setSetting(QStringLiteral("sybakdir"), QStringLiteral(" /srv/backups "));
    frmGoodBye form;
    EXPECT_EQ(form.windowTitle(), u"Good Bye...");
    form.showbackupbutton = true;
    // Set before the form runs, yet the handler must already find it false. A wish left over from
    // earlier therefore cannot start a backup when the user just closes the window.
    form.dobackup = true;   // reset on loading
    modal().expectForm(QStringLiteral("frmGoodBye"), [](QWidget* f) {
        auto* bye = static_cast<frmGoodBye*>(f);
        EXPECT_FALSE(bye->dobackup);
        EXPECT_EQ(bye->Label1->text(), u"Hope you Enjoyed Working with Vitalora");
        EXPECT_TRUE(bye->Label2->text().startsWith(QStringLiteral("It's highly recommendable")));
        EXPECT_EQ(bye->lblbackpath->text(), u" /srv/backups ") << "shown as read";
        EXPECT_TRUE(bye->cmdBAckpath->isEnabled());
        EXPECT_TRUE(bye->cmdBackUp->isVisible());
        saveScreenshot(*bye, QStringLiteral("vitalora-good-bye"));
        bye->close();   // the close box
    });
    runModal(&form);
    EXPECT_FALSE(form.dobackup);

    // Any other role: ".." is disabled; without the caller's wish no backup button; a blank
    // folder setting shows the program's folder.
    setLoggedInRole(QStringLiteral("USER"));
    // item() gives access to the cached entry itself, so this changes the value set above and adds
    // no second entry under the same code.
    app().tuningCache.item(QStringLiteral("sybakdir")).varval = QStringLiteral("  ");
    frmGoodBye user;
    user.showcaption = QStringLiteral("See you");
    modal().expectForm(QStringLiteral("frmGoodBye"), [](QWidget* f) {
        auto* bye = static_cast<frmGoodBye*>(f);
        EXPECT_EQ(bye->Label1->text(), u"See you");
        EXPECT_FALSE(bye->cmdBAckpath->isEnabled());
        EXPECT_FALSE(bye->cmdBackUp->isVisible());
        EXPECT_EQ(bye->lblbackpath->text(), programFolder());
        bye->Command1->setFocus();
        bye->close();
    });
    runModal(&user);
}

TEST_F(GoodByeTest, BackUpAnswersTheMainWindowWhichRunsTheBackup)
{
    registerWelcomeForms();
    // An empty setting is treated like the blank one in the test before: the label falls back to
    // the program's folder.
    setSetting(QStringLiteral("sybakdir"), QString());
    MDIForm1 window;
    window.show();
    // The empty name is the file dialog's answer, used when cmdBAckpath is clicked.
    ui().expectOpenFile(QString());
    ui().expectMessage(QStringLiteral("Backup File name is "));
    modal().expectForm(QStringLiteral("frmGoodBye"), [](QWidget* f) {
        auto* bye = static_cast<frmGoodBye*>(f);
        EXPECT_TRUE(bye->cmdBackUp->isVisible()) << "the main window asks for it for a manager";
        bye->cmdBAckpath->click();   // the folder's files can be looked at; nothing changes
        EXPECT_EQ(bye->lblbackpath->text(), programFolder());
        bye->cmdBackUp->click();
        EXPECT_TRUE(bye->isHidden());
    });
    // After the backup the program ends (here, with no program loop running, by ProgramEnd).
    try {
        window.MDIForm_Unload();
        ADD_FAILURE() << "the program went on after the backup";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.code, 0);
    }
    // Exactly one row: the backup was recorded, and recorded once.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info")), 1.0);
}

TEST_F(GoodByeTest, ByeEndsTheProgramAtOnceWithoutTheBackup)
{
    registerWelcomeForms();
    MDIForm1 window;
    window.show();
    modal().expectForm(QStringLiteral("frmGoodBye"), [](QWidget* f) {
        static_cast<frmGoodBye*>(f)->Command1->click();
        // Reached only if click() returns normally. The end of the program has to break off the
        // handler here and MDIForm_Unload below.
        ADD_FAILURE() << "the program went on after Bye";
    });
    try {
        window.MDIForm_Unload();
        ADD_FAILURE() << "the closing step went on after Bye";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.code, 0);
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info")), 0.0);
}

}  // namespace
}  // namespace vitalora::test
