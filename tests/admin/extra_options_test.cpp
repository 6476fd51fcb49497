// Extra Options: the counter reset and the lab code mapping for managers only (the reset closed
// again when its own question is declined, the mapping one window however often asked); the
// compaction behind a backup, with its steps in the wait window, and nothing compacted when the
// backup cannot be taken; the settings import window opened from it; the data transfer behind the
// administrator challenge, for managers only.

#include "admin/admin_tools_forms.h"
#include "admin/date_delete_form.h"
#include "admin/extra_options_form.h"
#include "core/admin_challenge.h"
#include "core/admin_challenge_form.h"
#include "core/main_window.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/queries.h"
#include "lab/lab_ipd_form.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

class ExtraOptionsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerAdminForms();
        registerLabForms();
        app().currentRole = QStringLiteral("MANAGER");
    }
    static int openWindows(const char* name)
    {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                ++n;
        return n;
    }
    static void setBackupFolder(const QString& folder)
    {
        if (syprop* s = app().tuningCache.find(QStringLiteral("sybakdir")))
            s->varval = folder;
        else
            app().tuningCache.add(syprop{QStringLiteral("sybakdir"), QStringLiteral("sybakdir"), folder},
                                  QStringLiteral("sybakdir"));
    }
};

TEST_F(ExtraOptionsTest, CountersAndLabMappingAreForManagersOnly)
{
    frmxtraoptions form;
    app().currentRole = QStringLiteral("USER");
    ui().expectMessage(QStringLiteral("YOU CAN'T ACCESS THIS FORM"))
        .expectMessage(QStringLiteral("You need Manager Access to run this option"));
    form.cmdResetCounters->click();
    form.cmdLabMap->click();
    EXPECT_EQ(openWindows("resetcounters") + openWindows("frmLabMap"), 0);

    app().currentRole = QStringLiteral("manager");
    ui().expectMessage(QStringLiteral("ARE YOU AUTHORIZED TO USE THIS SOFTWARE"), MsgResult::Yes)
        .expectMessage(QStringLiteral("ARE YOU SURE "), MsgResult::No);
    form.cmdResetCounters->click();
    EXPECT_EQ(openWindows("resetcounters"), 0) << "declined: closed again";

    form.cmdLabMap->click();
    form.cmdLabMap->click();
    EXPECT_EQ(openWindows("frmLabMap"), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
}

TEST_F(ExtraOptionsTest, TheDataTransferAsksTheAdministratorsCodeOfAManagerOnly)
{
    registerMainWindowForms();
    frmxtraoptions form;
    form.show();
    saveScreenshot(form, QStringLiteral("extra_options"));
    app().currentRole = QStringLiteral("USER");
    ui().expectMessage(QStringLiteral("You need Manager Access to run this option"));
    QTest::mouseClick(form.cmdTransfer, Qt::LeftButton);
    ui().verifyDone();

    // A wrong code is refused and Cancel runs nothing; the code of the day opens the transfer.
    app().currentRole = QStringLiteral("MANAGER");
    modal().expectForm(QStringLiteral("FRMCHKRUN"), [this](QWidget* w) {
        auto* challenge = static_cast<FRMCHKRUN*>(w);
        ui().expectMessage(challengeRefusal(false));
        QTest::keyClicks(challenge->Text1, QStringLiteral("1"));
        QTest::mouseClick(challenge->Command1, Qt::LeftButton);
        QTest::mouseClick(challenge->Command2, Qt::LeftButton);
    });
    QTest::mouseClick(form.cmdTransfer, Qt::LeftButton);
    EXPECT_EQ(openWindows("frmexport"), 0);
    modal().expectForm(QStringLiteral("FRMCHKRUN"), [this](QWidget* w) {
        auto* challenge = static_cast<FRMCHKRUN*>(w);
        const qint64 code = ChallengeRule::current().dateCode(QDate::currentDate());
        QTest::keyClicks(challenge->Text1, QString::number(code));
        QTest::mouseClick(challenge->Command1, Qt::LeftButton);
    });
    QTest::mouseClick(form.cmdTransfer, Qt::LeftButton);
    ASSERT_EQ(openWindows("frmexport"), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* transfer = qobject_cast<frmexport*>(w)) {
            EXPECT_EQ(transfer->lstTables->count(), 2);
            transfer->close();
        }
}

TEST_F(ExtraOptionsTest, CompactionTakesABackupFirstAndNothingWithoutOne)
{
    Connection& c = dbConnection();
    c.executeUtility(QStringLiteral("CREATE TABLE xtleftover (a int)"));
    frmxtraoptions form;

    // A backup folder that cannot be written: no compaction.
    setBackupFolder(home() + QStringLiteral("/no/such/folder"));
    ui().expectMessage(QStringLiteral("the program closes. Continue?"), MsgResult::Yes)
        .expectMessage(QStringLiteral("Backup File name is "))
        .expectMessage(QStringLiteral("CAN'T TAKE BACK UP THERE IS AN ERROR"));
    form.cmdCompact->click();
    EXPECT_FALSE(ui().waitTexts().contains(QStringLiteral("Compacting database")));
    EXPECT_FALSE(c.tableExists(QStringLiteral("xtleftover"))) << "the leftovers go first";

    setBackupFolder(home());
    c.executeUtility(QStringLiteral("CREATE TABLE xtleftover (a int)"));
    ui().expectMessage(QStringLiteral("the program closes. Continue?"), MsgResult::Yes)
        .expectMessage(QStringLiteral("Backup File name is "));
    form.cmdCompact->click();
    EXPECT_FALSE(c.tableExists(QStringLiteral("xtleftover")));
    const QStringList steps = ui().waitTexts();
    const qsizetype tmp = steps.lastIndexOf(QStringLiteral("Deleting temporary tables"));
    ASSERT_GE(tmp, 0);
    EXPECT_GT(steps.lastIndexOf(QStringLiteral("Taking backup")), tmp);
    EXPECT_GT(steps.lastIndexOf(QStringLiteral("Compacting database")), steps.lastIndexOf(QStringLiteral("Taking backup")));
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info")), 1) << "the backup is on record";
}

TEST_F(ExtraOptionsTest, TheSettingsImportOpensFromTheWindow)
{
    frmxtraoptions form;
    form.cmdImportSettings->click();
    EXPECT_EQ(openWindows("frmImportSettings"), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
}

}  // namespace
}  // namespace vitalora::test
