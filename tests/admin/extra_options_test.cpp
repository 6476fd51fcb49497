// Extra Options: every command pressed with the mouse by a manager (its window opens or its work
// runs) and by a user (refused where it is for managers, opened where not); the window whole on a
// 1280x800 screen, its buttons in order, apart and wide enough for their captions; the counter
// reset and the lab code mapping (the reset closed again when its own question is declined, the
// mapping one window however often asked); the compaction behind a backup, with its steps in the
// wait window, and nothing compacted when the backup cannot be taken; the unlocking of the bills'
// edit marks, listed first and No the default; the settings export read back by the import; the
// data transfer behind the administrator challenge.

#include "admin/admin_tools.h"
#include "admin/admin_tools_forms.h"
#include "admin/date_delete_form.h"
#include "admin/extra_options_form.h"
#include "billing/bill_edit_mark.h"
#include "core/admin_challenge.h"
#include "core/admin_challenge_form.h"
#include "core/main_window.h"
#include "core/money_acts.h"
#include "core/tuning_forms.h"
#include "core/welcome_form.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "lab/lab_ipd_form.h"
#include "masters/entry_form.h"
#include "opd/page_set_editor_form.h"
#include "reports/page_settings_form.h"
#include "support/screenshot.h"
#include "support/test_database.h"
#include "ui/code_validation.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <functional>

namespace vitalora::test {
namespace {

// Tests here script the messages and modal windows they expect through ui() and modal(), press a
// button of a frmxtraoptions, then look at what is left: visible windows, backup rows, wait texts
// or files. The scripting has to come before the press, because a modal window holds the click
// until its handler closes it. The helpers below answer the questions shared by several tests.
class ExtraOptionsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the forms are registered, and the role comes last.
        // Tests that never set a role, such as the unlocking, export and compaction ones, run as
        // the MANAGER set here and would meet refusals without it.
        DbTest::SetUp();
        registerAdminForms();
        registerSettingsForms(); // the counters
        registerLabForms();
        registerEntryForms();
        registerPageSettingsForm();
        registerPageSetEditorForm();
        setLoggedInRole(QStringLiteral("MANAGER"));
        app().currentUser = QStringLiteral("ZEV");
    }
    // Looks among visible top-level windows and compares the whole title, so a window that is
    // closed but not yet deleted does not count as open.
    static bool windowTitled(const QString& title)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == title)
                return true;
        return false;
    }
    // Callers in the command table compare this count with the one taken just before the click,
    // since the compaction and the backup each add a row in the same test.
    static int backups() { return int(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info"))); }
    // A modal window expected by name, its caption and print code looked at, then closed.
    void expectModal(const char* name, const QString& caption, const QString& code)
    {
        // The handler runs later, during the click, when expectModal has already returned; caption
        // and code are therefore captured by copy. An empty caption means the title is not
        // checked, as for the IPD bill window.
        modal().expectForm(QString::fromLatin1(name), [caption, code](QWidget* w) {
            if (!caption.isEmpty())
                EXPECT_EQ(w->windowTitle(), caption);
            // The two page settings windows are separate classes, each with its own code member,
            // so the cast decides which one to read. A window of another class fails the test here
            // instead of being closed unnoticed.
            if (auto* page = qobject_cast<frmOPDCARDSET*>(w))
                EXPECT_EQ(page->code, code);
            else if (auto* bill = qobject_cast<frmIPDBillSttings*>(w))
                EXPECT_EQ(bill->code, code);
            else
                ADD_FAILURE() << "not a page settings window";
            w->close();
        });
    }
    // Goes through allWidgets() and not just the top-level ones, so a window placed inside another
    // widget is counted as well. Hidden widgets are left out, which lets a test expect 0 right
    // after a close, before the object is deleted.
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
        // find() gives a pointer into the cache, so an entry already there is changed in place;
        // otherwise one is added under the same key. No SQL is run here: the setting changes in
        // the cache alone.
        if (syprop* s = app().tuningCache.find(QStringLiteral("sybakdir")))
            s->varval = folder;
        else
            app().tuningCache.add(syprop{QStringLiteral("sybakdir"), QStringLiteral("sybakdir"), folder},
                                  QStringLiteral("sybakdir"));
    }
};

const QString kRunRefused = QStringLiteral("You need Manager Access to run this option");
const QString kUseRefused = QStringLiteral("You need Manager Access to use this option");

// A command of the window: its button and caption, the refusal a user gets (empty: open to every
// user), what its window or its work shows (scripted before the click) and what it leaves.
struct Command {
    // A pointer to member, so the table can be built before the form exists; the loop reads the
    // real button with form.*c.button.
    QPushButton* frmxtraoptions::*button;
    const char* caption;
    QString userRefusal;
    // Either function may be left empty. The loop tests them before the call, because calling an
    // empty std::function throws std::bad_function_call.
    std::function<void()> expect;
    std::function<bool()> done;
};

// Runs the whole table twice on one form, first as MANAGER, then as USER. The form is not rebuilt
// between the passes, so the refusals in the second show that the role is looked at when a button
// is pressed, not when the window is made.
TEST_F(ExtraOptionsTest, EveryCommandOpensOrRunsForAManagerAndRefusesAUserWhereItIsForManagers)
{
    registerMainWindowForms();
    setBackupFolder(home());
    // Shared by the compaction and backup rows: expect stores the count just before the click and
    // done compares with it. With 3 rows before, done wants 4.
    int before = 0;
    // Scripts the extra lock question on PostgreSQL alone; on the other engine an expectation left
    // unanswered would fail at verifyDone().
    const auto lockQuestion = [&](const char* command) {
        if (testingOnPostgres())
            ui().expectMessage(QString::fromLatin1(command) + QStringLiteral(" locks the tables it works on"),
                               MsgResult::Yes);
    };
    // The lambdas capture by reference and use before, lockQuestion and the fixture, so they are
    // valid only while this test runs. A new row needs a refusal text if users are kept out, or an
    // empty one if they are let in, as for the guardian prefix.
    const Command commands[] = {
        {&frmxtraoptions::cmdUnlockAll, "3).Unlock All Records", kRunRefused,
         [&] { ui().expectMessage(QStringLiteral("No bill is held by an edit mark.")); }, {}},
        {&frmxtraoptions::cmdResetCounters, "6). Reset Counters", QStringLiteral("YOU CAN'T ACCESS THIS FORM"),
         [&] {
             // Both questions need Yes for the counters window to stay open; the managers-only
             // test below answers No to the second and finds it closed.
             ui().expectMessage(QStringLiteral("ARE YOU AUTHORIZED TO USE THIS SOFTWARE"), MsgResult::Yes)
                 .expectMessage(QStringLiteral("ARE YOU SURE "), MsgResult::Yes);
         },
         [&] { return openWindows("resetcounters") == 1; }},
        {&frmxtraoptions::cmdLabMap, "7) Mapping Lab Codes", kRunRefused, {},
         [&] { return openWindows("frmLabMap") == 1; }},
        {&frmxtraoptions::cmdOpdReceiptSettings, "9) OPD Rct. Setting", kUseRefused,
         [&] { expectModal("frmOPDCARDSET", QStringLiteral("OPD Receipt Settings......"), QStringLiteral("OR")); },
         {}},
        {&frmxtraoptions::cmdOpdBillSettings, "10) OPD Bill Setting", kUseRefused,
         [&] { expectModal("frmOPDCARDSET", QStringLiteral("OPD Bill Settings......"), QStringLiteral("OB")); }, {}},
        {&frmxtraoptions::cmdOpdCardSettings, "16) OPD Card Settings", kUseRefused,
         [&] { expectModal("frmOPDCARDSET", QStringLiteral("OPD Card Settings......"), QStringLiteral("OPC")); },
         {}},
        {&frmxtraoptions::cmdIpdBillSettings, "17) IPD Window Bill settings", {},
         [&] { expectModal("frmIPDBillSttings", {}, QStringLiteral("IB")); }, {}},
        {&frmxtraoptions::cmdGuardianPrefix, "18) Gaurdian Prefix Name", {}, {},
         [&] { return windowTitled(QStringLiteral("Gaurdian Prefix Master")); }},
        {&frmxtraoptions::cmdDeleteTmp, "Delete Tmp. Tables", {},
         [&] {
             // The picker returns without choosing a table, so the command ends with its closing
             // message and drops nothing. It is installed on both passes, as users may run this
             // command too.
             installMultiSelectPicker([](MultiSelectRequest&) {});
             ui().expectMessage(QStringLiteral(" Done"));
         },
         {}},
        {&frmxtraoptions::cmdCompact, "Compact Database", kRunRefused,
         [&] {
             // The count is taken here and not when the table is built, because the rows before
             // this one have run by now. The questions are scripted in the order of the
             // compaction: lock warning, consent, then the backup's file name.
             before = backups();
             lockQuestion("Compact Database");
             ui().expectMessage(QStringLiteral("the program closes. Continue?"), MsgResult::Yes)
                 .expectMessage(QStringLiteral("Backup File name is "));
         },
         [&] { return backups() == before + 1 && ui().waitTexts().contains(QStringLiteral("Compacting database")); }},
        {&frmxtraoptions::cmdBackup, "Back Up", kRunRefused,
         [&] {
             before = backups();
             ui().expectMessage(QStringLiteral("Backup File name is "));
         },
         [&] { return backups() == before + 1; }},
        {&frmxtraoptions::cmdIndex, "Index", kRunRefused,
         [&] {
             lockQuestion("Index");
             ui().expectMessage(QStringLiteral("indexes built or rebuilt."));
         },
         [&] { return ui().waitTexts().join(u'|').contains(QStringLiteral("Creating Index on BILLS With Name ")); }},
        {&frmxtraoptions::cmdImportSettings, "Import Settings", kRunRefused, {},
         [&] { return openWindows("frmImportSettings") == 1; }},
        {&frmxtraoptions::cmdExportSettings, "Export Settings", kRunRefused,
         [&] {
             // An export left by an earlier run would satisfy the QFile::exists check in done, so
             // the file goes first and its presence afterwards proves that this click wrote it.
             QFile::remove(programFile(QStringLiteral("ExpSetting.xml")));
             ui().expectMessage(QStringLiteral("Data exported to "));
         },
         [&] { return QFile::exists(programFile(QStringLiteral("ExpSetting.xml"))); }},
        {&frmxtraoptions::cmdTransfer, "Data Transfer", kRunRefused,
         [&] {
             // The challenge is left by its Cancel button, so done expects no transfer window. The
             // way through with a right code has its own test further down.
             modal().expectForm(QStringLiteral("FRMCHKRUN"), [](QWidget* w) {
                 QTest::mouseClick(static_cast<FRMCHKRUN*>(w)->Command2, Qt::LeftButton);
             });
         },
         [&] { return openWindows("frmexport") == 0; }},
    };
    frmxtraoptions form;
    form.show();
    for (const char* role : {"MANAGER", "USER"}) {
        setLoggedInRole(QString::fromLatin1(role));
        const bool manager = qstrcmp(role, "MANAGER") == 0;
        for (const Command& c : commands) {
            SCOPED_TRACE(std::string(role) + ": " + c.caption);
            QPushButton* b = form.*c.button;
            EXPECT_EQ(b->text(), QString::fromLatin1(c.caption));
            // A user is refused only where the row holds a refusal text. For "17) IPD Window Bill
            // settings" the text is empty, so the USER pass takes the same path as the MANAGER
            // pass and expects the window to open.
            const bool refused = !manager && !c.userRefusal.isEmpty();
            if (refused)
                ui().expectMessage(c.userRefusal);
            else if (c.expect)
                c.expect();
            QTest::mouseClick(b, Qt::LeftButton);
            // Checked after each press, so a question that was scripted but never asked is
            // reported under the SCOPED_TRACE of its own command and cannot be used up by the next
            // one.
            ui().verifyDone();
            modal().verifyDone();
            if (!refused && c.done)
                EXPECT_TRUE(c.done());
            // Windows left open would mislead later rows: the guardian prefix window of the
            // MANAGER pass would still be found by its title in the USER pass, even if the second
            // click had opened nothing. The tested form itself has to stay.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &form && w->isVisible())
                    w->close();
            // No event loop runs between the rows, so deletions put off with deleteLater() would
            // stay pending. This carries them out before the next command is pressed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Opens the window by name inside an MDI area, as the program does, and measures its buttons in
// the coordinates of the area's viewport. A new button belongs in the order list at its place in
// the reading order.
TEST_F(ExtraOptionsTest, TheWindowOpensWholeOnA1280x800ScreenWithItsButtonsInOrderApartAndWideEnough)
{
    QMdiArea area;
    area.resize(1280, 760);   // a 1280x800 screen less the menu bar
    area.show();
    setMdiArea(&area);
    // The area is a local object, while the pointer given to setMdiArea() would outlive it. The
    // guard clears that pointer even when an ASSERT returns early, and being declared after the
    // area it runs before the area is destroyed.
    const auto noArea = qScopeGuard([] { setMdiArea(nullptr); });
    forms().open(QStringLiteral("frmxtraoptions"), {}, false);
    // Stops here on an empty list, because last() on one is undefined.
    ASSERT_FALSE(area.subWindowList().isEmpty());
    QMdiSubWindow* sub = area.subWindowList().last();
    auto* form = qobject_cast<frmxtraoptions*>(sub->widget());
    ASSERT_NE(form, nullptr);
    // A sub-window's geometry is relative to the viewport, so both rectangles share one origin and
    // contains() can compare them directly.
    const QRect screen = area.viewport()->rect();
    EXPECT_TRUE(screen.contains(sub->geometry())) << "the window whole";
    const QList<QPushButton*> order{form->cmdUnlockAll,       form->cmdResetCounters,   form->cmdLabMap,
                                    form->cmdOpdReceiptSettings, form->cmdOpdBillSettings, form->cmdOpdCardSettings,
                                    form->cmdIpdBillSettings, form->cmdGuardianPrefix,  form->cmdDeleteTmp,
                                    form->cmdCompact,         form->cmdBackup,          form->cmdIndex,
                                    form->cmdImportSettings,  form->cmdExportSettings,  form->cmdTransfer,
                                    form->cmdExit};
    QList<QRect> places;
    for (QPushButton* b : order) {
        // A button's own position is relative to its parent, which may be a frame inside the form.
        // Mapping to the viewport makes buttons of different parents comparable with each other
        // and with the screen.
        const QRect place(b->mapTo(area.viewport(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_TRUE(screen.contains(place)) << b->objectName().toStdString();
        QString caption = b->text();
        // The ampersand marks the shortcut letter and is not drawn, so it must not count towards
        // the width of the caption.
        caption.remove(u'&');
        // Leaves 12 pixels for the button's edges: a caption 100 pixels wide needs a button of at
        // least 112.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(caption) + 12, b->width()) << caption.toStdString();
        if (!places.isEmpty()) {
            // QRect::bottom() is top + height - 1, and right() is likewise one short. A button at
            // top 10 with height 30 has bottom 39, so the next may start at 40: touching is
            // allowed, overlapping is not.
            const QRect& last = places.last();
            // Next down the same column, or at the top of the next column to the right.
            EXPECT_TRUE((place.left() == last.left() && place.top() > last.bottom()) || place.left() > last.right())
                << b->objectName().toStdString() << " after the one before it";
        }
        // The order check looks at the neighbour alone; this one compares with all earlier
        // buttons, so a button that lands on one of a previous column is caught too.
        for (const QRect& other : places)
            EXPECT_FALSE(other.intersects(place)) << b->objectName().toStdString();
        places.append(place);
    }
    saveScreenshot(area, QStringLiteral("frmxtraoptions at 1280x800"));
    sub->close();
}

TEST_F(ExtraOptionsTest, UnlockingListsTheMarksAsksWithNoTheDefaultAndSaysHowManyItCleared)
{
    // The time is fixed before the marks are taken, because the question lists when each was set;
    // 9:05 appears there without a leading zero.
    fixServerDate(QDateTime(QDate(2026, 3, 4), QTime(9, 5)));
    // Three bills are made and the first and third are marked. The second must stay out of the
    // list, which shows that the question names marks and not bills.
    for (const char* patno : {"I0000001", "I0000002", "I0000003"})
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ) values (?, 'I')"),
                                 {QString::fromLatin1(patno)}));
    EXPECT_TRUE(takeEditMark(QStringLiteral("I0000001"), QStringLiteral("DESK1")).taken);
    EXPECT_TRUE(takeEditMark(QStringLiteral("I0000003"), QStringLiteral("DESK2")).taken);
    frmxtraoptions form;
    form.show();
    // expectEnter answers with the Enter key, so the default button decides. Both marks still
    // standing afterwards proves that this button is No.
    ui().expectEnter(QStringLiteral("I0000001   DESK1   since 04/Mar/2026 9:05\nI0000003   DESK2   since 04/Mar/2026 9:05\n"));
    QTest::mouseClick(form.cmdUnlockAll, Qt::LeftButton);
    EXPECT_EQ(standingEditMarks().size(), 2) << "Enter answers No";

    ui().expectMessage(QStringLiteral("Clear all of them?"), MsgResult::Yes)
        .expectMessage(QStringLiteral("2 edit marks cleared."));
    QTest::mouseClick(form.cmdUnlockAll, Qt::LeftButton);
    EXPECT_TRUE(standingEditMarks().isEmpty());
    EXPECT_TRUE(billField(QStringLiteral("I0000001"), "locked").isEmpty());
}

TEST_F(ExtraOptionsTest, TheSettingsExportCarriesTheSettingsTablesThatTheImportReadsBack)
{
    // One row each in two settings tables and one in the users' table. The first two tables must
    // appear in the file.
    executeQuery(SqlFragment(QStringLiteral("insert into PAGESET (code, lmargin) values ('OPC', 7)")));
    executeQuery(SqlFragment(QStringLiteral("insert into SYSTUN (code, value) values ('syleft', '2')")));
    executeQuery(SqlFragment(QStringLiteral("insert into USERROLE (username, role) values ('ASHA', 'USER')")));
    frmxtraoptions form;
    ui().expectMessage(QStringLiteral("Data exported to "));
    QTest::mouseClick(form.cmdExportSettings, Qt::LeftButton);
    // The file is read with the import's own reader, so the test fails if the export writes
    // something the import cannot parse. What is compared afterwards are the table names, not the
    // values in the rows.
    const QList<ImportedTable> tables = readTablesXml(programFile(QStringLiteral("ExpSetting.xml")));
    QStringList names;
    for (const ImportedTable& t : tables)
        names.append(t.name);
    EXPECT_TRUE(names.contains(QStringLiteral("SYSTUN"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("PAGESET"))) << names.join(u',').toStdString();
    // Works in the other direction from the two checks above: a table in the file that
    // settingsExportTables() does not list fails here, by name.
    for (const QString& name : names)
        EXPECT_TRUE(settingsExportTables().contains(name)) << name.toStdString() << ": users stay behind";
}

TEST_F(ExtraOptionsTest, CountersAndLabMappingAreForManagersOnly)
{
    frmxtraoptions form;
    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("YOU CAN'T ACCESS THIS FORM"))
        .expectMessage(QStringLiteral("You need Manager Access to run this option"));
    // click() calls the button directly and needs no mouse event, so the form need not be shown in
    // this test.
    form.cmdResetCounters->click();
    form.cmdLabMap->click();
    EXPECT_EQ(openWindows("resetcounters") + openWindows("frmLabMap"), 0);

    // Written in lower case on purpose of the check: the role has to be recognised whatever its
    // case, or the two questions scripted next would never be asked.
    setLoggedInRole(QStringLiteral("manager"));
    ui().expectMessage(QStringLiteral("ARE YOU AUTHORIZED TO USE THIS SOFTWARE"), MsgResult::Yes)
        .expectMessage(QStringLiteral("ARE YOU SURE "), MsgResult::No);
    form.cmdResetCounters->click();
    EXPECT_EQ(openWindows("resetcounters"), 0) << "declined: closed again";

    // The second press must bring back the window already open. A second instance would make the
    // count below 2.
    form.cmdLabMap->click();
    form.cmdLabMap->click();
    EXPECT_EQ(openWindows("frmLabMap"), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
}

TEST_F(ExtraOptionsTest, TheDataTransferAsksTheAdministratorsCodeOfAManagerOnly)
{
    // SetUp leaves these registrations out; the two tests that press Data Transfer as a manager
    // add them.
    registerMainWindowForms();
    frmxtraoptions form;
    form.show();
    saveScreenshot(form, QStringLiteral("extra_options"));
    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("You need Manager Access to run this option"));
    QTest::mouseClick(form.cmdTransfer, Qt::LeftButton);
    ui().verifyDone();

    // A wrong code is refused and Cancel runs nothing; the code of the day opens the transfer.
    setLoggedInRole(QStringLiteral("MANAGER"));
    // The refusal is scripted inside the handler, when the challenge is already open. A wrong code
    // does not close the window, so Command2 has to be pressed after Command1 or the click on Data
    // Transfer would not return.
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
        // The code is worked out when the challenge opens, from the rule in force and the
        // machine's current date, so the test holds no fixed code that would be wrong on another
        // day.
        const qint64 code = ChallengeRule::current().dateCode(QDate::currentDate());
        QTest::keyClicks(challenge->Text1, QString::number(code));
        QTest::mouseClick(challenge->Command1, Qt::LeftButton);
    });
    QTest::mouseClick(form.cmdTransfer, Qt::LeftButton);
    ASSERT_EQ(openWindows("frmexport"), 1);
    // The transfer window was opened by the form, so the test has no pointer to it and finds it by
    // its type among the top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* transfer = qobject_cast<frmexport*>(w)) {
            EXPECT_EQ(transfer->lstTables->count(), 2);
            transfer->close();
        }
}

// The welcome screen's last-backup line shows each backup Back Up takes, at once, to the second.
TEST_F(ExtraOptionsTest, BackUpRefreshesTheWelcomeScreensLastBackupToTheSecond)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    // Has to stay above the next declaration: from there on the name home means the welcome window
    // and hides the fixture's home() folder.
    setBackupFolder(home());
    welcome home;
    home.Form_Load();
    home.show();
    frmxtraoptions form;
    form.show();
    // Both times lie in the same minute, 14:30:17 and 14:30:48. A line that showed minutes only,
    // or was not refreshed by the second backup, would fail on the second round.
    for (const QDateTime& at : {QDateTime(QDate(2026, 3, 5), QTime(14, 30, 17)), QDateTime(QDate(2026, 3, 5), QTime(14, 30, 48))}) {
        SCOPED_TRACE(at.toString().toStdString());
        fixServerDate(at);
        ui().expectMessage(QStringLiteral("Backup File name is "));
        QTest::mouseClick(form.cmdBackup, Qt::LeftButton);
        ui().verifyDone();
        // The label may hold zero-width spaces, which are invisible but would break a plain text
        // comparison, so they are removed first.
        const QString line = home.lblLastBackup->text().remove(QChar(0x200B));
        EXPECT_TRUE(line.startsWith(QStringLiteral("Last Backup taken on ") + generalDateText(at))) << line.toStdString();
        EXPECT_TRUE(line.contains(at.toString(QStringLiteral(":mm:ss")))) << line.toStdString();
    }
    fixServerDate({});
}

TEST_F(ExtraOptionsTest, CompactionTakesABackupFirstAndNothingWithoutOne)
{
    Connection& c = dbConnection();
    // A leftover work table serves as the marker: whether it still exists tells if the compaction
    // got as far as its clean-up step.
    c.executeUtility(QStringLiteral("CREATE TABLE xtleftover (a int)"));
    frmxtraoptions form;

    // On PostgreSQL the other workstations are warned of first, No the default.
    const auto warned = [this](bool enter) {
        if (!testingOnPostgres())
            return;
        if (enter)
            ui().expectEnter(QStringLiteral("saves of the other workstations wait for it"));
        else
            ui().expectMessage(QStringLiteral("saves of the other workstations wait for it"), MsgResult::Yes);
    };
    if (testingOnPostgres()) {
        warned(true);
        form.cmdCompact->click();
        EXPECT_TRUE(c.tableExists(QStringLiteral("xtleftover"))) << "Enter answers No";
    }

    // A backup folder that cannot be written: no compaction.
    setBackupFolder(home() + QStringLiteral("/no/such/folder"));
    warned(false);
    ui().expectMessage(QStringLiteral("the program closes. Continue?"), MsgResult::Yes)
        .expectMessage(QStringLiteral("Backup File name is "))
        .expectMessage(QStringLiteral("CAN'T TAKE BACK UP THERE IS AN ERROR"));
    form.cmdCompact->click();
    EXPECT_FALSE(ui().waitTexts().contains(QStringLiteral("Compacting database")));
    EXPECT_FALSE(c.tableExists(QStringLiteral("xtleftover"))) << "the leftovers go first";

    setBackupFolder(home());
    // The failed attempt has already dropped this table, as clean-up comes before the backup, so
    // the marker is made again for the attempt that succeeds.
    c.executeUtility(QStringLiteral("CREATE TABLE xtleftover (a int)"));
    warned(false);
    ui().expectMessage(QStringLiteral("the program closes. Continue?"), MsgResult::Yes)
        .expectMessage(QStringLiteral("Backup File name is "));
    form.cmdCompact->click();
    EXPECT_FALSE(c.tableExists(QStringLiteral("xtleftover")));
    // lastIndexOf passes over steps left in the list by the failed attempt and reads those of the
    // latest run. The order wanted is clean-up, backup, compaction.
    const QStringList steps = ui().waitTexts();
    const qsizetype tmp = steps.lastIndexOf(QStringLiteral("Deleting temporary tables"));
    // A missing step gives -1. Without this check a backup at position 0 would count as later than
    // a clean-up that never ran.
    ASSERT_GE(tmp, 0);
    EXPECT_GT(steps.lastIndexOf(QStringLiteral("Taking backup")), tmp);
    EXPECT_GT(steps.lastIndexOf(QStringLiteral("Compacting database")), steps.lastIndexOf(QStringLiteral("Taking backup")));
    // Exactly one row after two attempts: the failed backup must leave no record.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info")), 1) << "the backup is on record";
}

TEST_F(ExtraOptionsTest, OnPostgresIndexWarnsOfTheOtherWorkstationsFirstAndEnterAnswersNo)
{
    if (!testingOnPostgres())
        GTEST_SKIP() << "the warning is for PostgreSQL, whose index builds hold up the other workstations";
    frmxtraoptions form;
    form.show();
    ui().expectEnter(QStringLiteral("Index locks the tables it works on: while it runs, the saves of the other "
                                    "workstations wait for it, and those that wait too long are refused."));
    QTest::mouseClick(form.cmdIndex, Qt::LeftButton);
    ui().verifyDone();
    // The wait texts are joined because contains() on a list matches whole entries, while here the
    // start of a longer text is looked for.
    EXPECT_FALSE(ui().waitTexts().join(u'|').contains(QStringLiteral("Creating Index on "))) << "nothing is built";
}

// Covers the opening alone. The form is never shown, so click() is used in place of a mouse event.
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
