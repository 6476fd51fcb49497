// User menu rights: the rights applied to the real main window at start-up (hidden items, the
// manager's security items, unknown names, hidden menus), their save, and the rights form driven
// headless as a manager drives it.

#include "support/test_database.h"

#include "core/main_window.h"
#include "core/menu_rights.h"
#include "core/menu_rights_form.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "ui/form_runner.h"
#include "ui/grid_cell_editor.h"
#include "ui/search_list_form.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

void addUser(const QString& name, const QString& role)
{
    executeQuery(SqlFragment(QStringLiteral("insert into userrole(username, role) values(?, ?)"), {name, role}));
}

// A row here hides the named menu for that user. The texts are stored as given, so a test can
// plant odd letter case, trailing blanks or a name no menu has.
void addRight(const QString& user, const QString& menu)
{
    executeQuery(SqlFragment(QStringLiteral("insert into menuitem(code, name) values(?, ?)"), {user, menu}));
}

// The database refuses to insert a row of that menu name, with the message "refused_menu_row".
void refuseRow(const QString& name)
{
    // The name is pasted into the statement text, so it must hold no quote. Postgres checks
    // existing rows when a constraint is added, so call this before a row of that name is stored.
    // In the other branch RAISE(ABORT) undoes only the failing insert, so bringing back rows
    // deleted earlier in the save is left to the save's own rollback.
    if (testingOnPostgres())
        dbConnection().executeUtility(
            QStringLiteral("ALTER TABLE menuitem ADD CONSTRAINT refused_menu_row CHECK (name <> '%1')").arg(name));
    else
        dbConnection().executeUtility(
            QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON menuitem WHEN "
                           "new.name = '%1' BEGIN SELECT RAISE(ABORT, 'refused_menu_row'); END")
                .arg(name));
}

// The user's rows as stored, sorted.
QStringList storedRights(const QString& user)
{
    // The query has no order, hence the sort. Names are trimmed but keep their letter case, and
    // duplicates stay in the list, so comparing with an expected list also catches a name stored
    // twice.
    QStringList names;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select name from menuitem where code=?"), {user}));
    for (; !rs.eof(); rs.moveNext())
        names.append(rs.value(0).toString().trimmed());
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString errorLog()
{
    // A log that cannot be opened reads as empty text, so a test for "no line written" passes
    // whether the file is absent or empty.
    QFile file(programFile(app().errorLogFile));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether a user can reach the item: it and every menu above it are visible.
bool reachable(const QAction* item)
{
    // Climbs from the item to the menu holding it, then to that menu's own action, until it meets
    // a menu bar. One hidden action on the way makes the answer false, which is why an item whose
    // own flag is still visible can be out of reach. An action held by neither a menu nor a menu
    // bar is not reachable.
    if (!item->isVisible())
        return false;
    for (QObject* holder : item->associatedObjects()) {
        if (qobject_cast<QMenuBar*>(holder))
            return true;
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return reachable(menu->menuAction());
    }
    return false;
}

// Tests start as ANITA with the role USER and with the rights installed. Those that need another
// role set it before they apply or save rights.
class MenuRightsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("ANITA");
        setLoggedInRole(QStringLiteral("USER"));
        installMenuRights();
    }

    // This overload looks the item up by its control name. It hides the free function of the same
    // name inside the fixture, so calls that pass an action must be qualified with vitalora::test.
    // An unknown control name is a test failure, not just "not reachable", so a misspelt name
    // cannot satisfy an EXPECT_FALSE unnoticed.
    bool reachable(const MDIForm1& window, const char* control) const
    {
        const QAction* item = window.menuItem(QString::fromLatin1(control));
        EXPECT_NE(item, nullptr) << control;
        return item && vitalora::test::reachable(item);
    }
};

// ---- applying the rights --------------------------------------------------------------------

TEST_F(MenuRightsTest, AUserWithoutRowsSeesTheTreeAsTheWindowLoadedIt)
{
    // Without this row the test would also pass if the rights were read without regard to the
    // user.
    addRight(QStringLiteral("RAVI"), QStringLiteral("mnuroom")); // another user's row
    MDIForm1 window;
    // Records the two flags of the items themselves, not their reachability, so a change below a
    // hidden menu shows up too.
    auto state = [&] {
        QList<std::pair<bool, bool>> s;
        for (const QAction* item : window.menuItems())
            s.append({item->isVisible(), item->isEnabled()});
        return s;
    };
    const auto loaded = state();
    // At least one item is hidden before the rights are applied, so a rights step that began by
    // showing everything would fail the comparison below.
    EXPECT_FALSE(window.menuItem(QStringLiteral("mnulefi"))->isVisible()); // the loading's own hiding
    applyMenuRights(window);
    EXPECT_EQ(state(), loaded);
}

TEST_F(MenuRightsTest, AManagerKeepsTheSecurityItemsAnAdminDoesNot)
{
    // Rows that hide Utilities and, inside it, the security items and another command.
    for (const char* menu : {"utils", "mnusecset", "mnuuser", "mnuuserrghts", "runcmd1", "Master"})
        addRight(QStringLiteral("ANITA"), QString::fromLatin1(menu));
    struct Case {
        const char* role;
        bool securityReachable;
    };
    // A fresh window is built per role, because items hidden for one role would otherwise still be
    // hidden for the next. The stored rows stay the same throughout, so the role alone makes the
    // difference.
    for (const Case c : {Case{"MANAGER", true}, Case{"ADMIN", false}, Case{"USER", false}}) {
        SCOPED_TRACE(c.role);
        setLoggedInRole(QString::fromLatin1(c.role));
        MDIForm1 window;
        window.refreshBuiltMarks();
        // Read after the built marks are set and before the rights are applied, so the check at
        // the end compares with the state the item had before it could be hidden.
        const bool rightsBuilt = window.menuItem(QStringLiteral("mnuuserrghts"))->isEnabled();
        applyMenuRights(window);
        for (const char* item : {"utils", "mnusecset", "mnuuser", "mnuuserrghts"})
            EXPECT_EQ(reachable(window, item), c.securityReachable) << item;
        // The manager's rows still hide everything else they name.
        EXPECT_FALSE(reachable(window, "runcmd1"));
        // No row names mnuroom. It is out of reach because a menu above it is hidden, and that
        // holds for the manager as well.
        EXPECT_FALSE(reachable(window, "mnuroom"));
        // No row names this item either, so its result follows the menus above it: back with them
        // for the manager, gone with them for the other roles.
        EXPECT_EQ(reachable(window, "mnuxtraoptions"), c.securityReachable);
        // Shown again, an item is as enabled as before it was hidden.
        if (c.securityReachable) {
            EXPECT_EQ(window.menuItem(QStringLiteral("mnuuserrghts"))->isEnabled(), rightsBuilt);
        }
    }
}

TEST_F(MenuRightsTest, RowsNamingNoMenuAreLoggedAndSkippedTheOthersApply)
{
    // The switch is stored before loadTuningCache runs, so that the loaded cache contains it.
    // Without logging turned on, the unknown name would leave no line to check.
    executeQuery(SqlFragment(QStringLiteral("insert into systun(code, descr, value) values(?, ?, ?)"),
                             {QStringLiteral("syenablelog"), QStringLiteral("Enable log"), QStringLiteral("Y")}));
    loadTuningCache();
    addRight(QStringLiteral("ANITA"), QStringLiteral("mnuroom"));
    addRight(QStringLiteral("ANITA"), QStringLiteral("mnuGone"));
    // The user name differs in case from the current user ANITA, so this row applies only if the
    // user is matched without regard to case, like the menu name.
    addRight(QStringLiteral("anita"), QStringLiteral("MNUPANEL  ")); // other letter case, trailing blanks
    MDIForm1 window;
    applyMenuRights(window);
    EXPECT_FALSE(reachable(window, "mnuroom"));
    EXPECT_FALSE(reachable(window, "mnupanel"));
    EXPECT_TRUE(reachable(window, "mnudepartment"));
    // The name is logged in its stored spelling, and the unknown row must not stop the two valid
    // ones from applying. The user is shown no message about it.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("| Menu item mnuGone not found "))) << errorLog().toStdString();
    EXPECT_TRUE(ui().messages().isEmpty());

    // With logging off the row is skipped without a line.
    QFile::remove(programFile(app().errorLogFile));
    // The log was removed first because the line from the first window would otherwise still be in
    // it. A second window is needed since the first already has its items hidden.
    setTuning(QStringLiteral("syenablelog"), QStringLiteral("N"));
    MDIForm1 second;
    applyMenuRights(second);
    EXPECT_FALSE(reachable(second, "mnuroom"));
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(MenuRightsTest, RowsThatCannotBeReadHideNothing)
{
    addRight(QStringLiteral("ANITA"), QStringLiteral("mnuroom"));
    // The row above would hide mnuroom if it could be read. With the table gone the read fails,
    // and the expected outcome is a full menu and no message, so a failing database does not keep
    // the user from the window.
    dbConnection().executeUtility(QStringLiteral("DROP TABLE menuitem"));
    MDIForm1 window;
    applyMenuRights(window);
    EXPECT_TRUE(reachable(window, "mnuroom"));
    EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(MenuRightsTest, AHiddenMenuHidesItsItemsAndEnablingStepsShowNothingAgain)
{
    addRight(QStringLiteral("ANITA"), QStringLiteral("Reports"));
    addRight(QStringLiteral("ANITA"), QStringLiteral("mnuexit"));
    addRight(QStringLiteral("ANITA"), QStringLiteral("mnuAdditonamaster"));
    MDIForm1 window;
    // Lists the visible top-level menus by object name, in menu bar order. Comparing the whole
    // list shows that hiding one menu leaves the others in place.
    auto menuBar = [&] {
        QStringList shown;
        for (const QAction* menu : window.menuBar()->actions())
            if (menu->isVisible())
                shown.append(menu->objectName());
        return shown;
    };
    QStringList expectedBar = menuBar();
    // Pins the starting count, so the comparison after Reports is removed cannot pass on an empty
    // or partly loaded menu bar.
    ASSERT_EQ(expectedBar.size(), 6);
    expectedBar.removeAll(QStringLiteral("Reports"));
    applyMenuRights(window);

    // Reports is gone from the menu bar, and with it everything below it.
    EXPECT_EQ(menuBar(), expectedBar);
    QMenu* reports = window.menuItem(QStringLiteral("Reports"))->menu();
    int below = 0;
    // findChildren searches nested submenus as well. Unnamed actions are skipped because rights
    // rows go by name, and the menu's own action is skipped because it stands for Reports itself
    // and not for something below it.
    for (QAction* item : reports->findChildren<QAction*>()) {
        if (item->objectName().isEmpty() || item == reports->menuAction())
            continue;
        ++below;
        EXPECT_FALSE(vitalora::test::reachable(item)) << item->objectName().toStdString();
    }
    // Guards against a loop that found nothing to check, which would pass without proving
    // anything.
    EXPECT_GT(below, 20);
    // A hidden submenu takes its own submenus with it.
    EXPECT_FALSE(reachable(window, "mnuconscutdepwise"));
    EXPECT_TRUE(reachable(window, "mnuroomtype"));

    // The role and not-built steps only enable and disable: nothing hidden shows again.
    for (const char* item : {"Reports", "mnuexit", "mnuAdditonamaster"})
        window.setItemEnabled(QString::fromLatin1(item), true);
    // Runs after the items were explicitly enabled above, so both ways of changing the enabled
    // state have been tried on hidden items before reachability is checked again.
    window.refreshBuiltMarks();
    EXPECT_FALSE(reachable(window, "Reports"));
    EXPECT_FALSE(reachable(window, "mnuexit"));
    EXPECT_FALSE(reachable(window, "mnuAdditonamaster"));
}

TEST_F(MenuRightsTest, ShortcutsOfHiddenItemsAndOfItemsUnderAHiddenMenuDoNothing)
{
    // The registered procedures hold a reference to this local list, so they must be cleared from
    // the shared registry before the test returns. A later call would otherwise write to a
    // destroyed list.
    QStringList called;
    for (const char* name : {"openPatientMaster", "openRoomTypeMaster"})
        mainProcedures().add(QString::fromLatin1(name),
                             [&called, name](const QVariantList&) { called.append(QString::fromLatin1(name)); });
    MDIForm1 window;
    window.refreshBuiltMarks();
    window.show();
    window.activateWindow();
    // Shortcuts fire only in an active window. Without this wait the key press could be lost and
    // the final "nothing called" check would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Shows that the shortcut works while the item is visible, so the silence after Master is
    // hidden can be put down to the rights.
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(called, QStringList{QStringLiteral("openPatientMaster")});

    addRight(QStringLiteral("ANITA"), QStringLiteral("Master"));
    applyMenuRights(window);
    called.clear();
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(called.isEmpty());
    mainProcedures().clear();
}

// ---- saving -------------------------------------------------------------------------------

TEST_F(MenuRightsTest, SavingReplacesTheUsersRowsWithTheItemsMarkedY)
{
    setLoggedInRole(QStringLiteral("MANAGER"));   // whom "&User Menu Rights" lets in
    addRight(QStringLiteral("ANITA"), QStringLiteral("mnuold"));
    addRight(QStringLiteral("RAVI"), QStringLiteral("mnuroom"));
    // Traced through the save: the first three rows give mnuroom and mnupanel, since names are
    // trimmed and MNUROOM repeats the first name in another case. " y " counts as a mark once
    // trimmed, while "yes", "N" and empty text do not. The last row has a mark but no name and is
    // dropped. Three names remain.
    const QList<MenuRightsRow> rows{
        {QStringLiteral("mnuroom"), QStringLiteral("Y")},
        {QStringLiteral(" mnupanel "), QStringLiteral("y")},
        {QStringLiteral("MNUROOM"), QStringLiteral("Y")}, // one row per menu name
        {QStringLiteral("mnuexit"), QStringLiteral(" y ")},
        {QStringLiteral("mnudoc"), QStringLiteral("yes")},
        {QStringLiteral("mnusource"), QStringLiteral("N")},
        {QStringLiteral("mnunation"), QString()},
        {QString(), QStringLiteral("Y")}, // the empty row at the bottom
    };
    // The user name is passed with blanks around it and must be stored without them, or the lookup
    // by ANITA below would find none of the new rows.
    saveMenuRights(QStringLiteral(" ANITA "), rows);
    // mnuold is gone because a save replaces the user's whole set and does not add to it. The name
    // given in two cases keeps the spelling of its first row.
    EXPECT_EQ(storedRights(QStringLiteral("ANITA")),
              (QStringList{QStringLiteral("mnuexit"), QStringLiteral("mnupanel"), QStringLiteral("mnuroom")}));
    // The replacement must be limited to the saved user, so RAVI's row survives although it names
    // a menu that was also saved for ANITA.
    EXPECT_EQ(storedRights(QStringLiteral("RAVI")), QStringList{QStringLiteral("mnuroom")});
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("menuitem"),
                        SqlFragment(QStringLiteral("code=?"), {QStringLiteral("ANITA")})),
              3);
}

TEST_F(MenuRightsTest, ASaveThatFailsHalfWayLeavesTheUsersRowsAsTheyWere)
{
    addRight(QStringLiteral("ANITA"), QStringLiteral("mnuroom"));
    addRight(QStringLiteral("ANITA"), QStringLiteral("mnupanel"));
    // The order of the rows matters: mnudoc is accepted and mnuexit refused, so the failure comes
    // when the save has already changed the table. Neither the removal of the old rows nor the new
    // mnudoc row may remain afterwards.
    refuseRow(QStringLiteral("mnuexit")); // the second insert
    const QList<MenuRightsRow> rows{{QStringLiteral("mnudoc"), QStringLiteral("Y")},
                                    {QStringLiteral("mnuexit"), QStringLiteral("Y")}};
    EXPECT_THROW(saveMenuRights(QStringLiteral("ANITA"), rows), Error);
    EXPECT_EQ(storedRights(QStringLiteral("ANITA")),
              (QStringList{QStringLiteral("mnupanel"), QStringLiteral("mnuroom")}));
}

// ---- the rights form ---------------------------------------------------------------------------

class RightsFormTest : public MenuRightsTest {
protected:
    void SetUp() override
    {
        MenuRightsTest::SetUp();
        setLoggedInRole(QStringLiteral("MANAGER"));   // whom "&User Menu Rights" lets in
        addUser(QStringLiteral("ANITA"), QStringLiteral("USER"));
        addUser(QStringLiteral("RAVI"), QStringLiteral("ADMIN"));
        // The form is given no window, yet it lists this one's menu items, so the window is built
        // before the form and destroyed after it.
        window = std::make_unique<MDIForm1>();
        form = std::make_unique<Frmright>();
        form->load();
        form->show();
        form->activateWindow();
        // The tests drive the form with real focus and key events, which need an active window. A
        // failed assertion in SetUp also keeps the test body from running on a form that is not
        // ready.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        // The form goes first, while the main window it was opened beside still exists.
        form.reset();
        window.reset();
        MenuRightsTest::TearDown();
    }

    // Compares the Name column exactly, letter case included, and returns the first match. Names
    // must therefore be given as the menu spells them, even when the stored right is spelled
    // differently.
    int rowOf(const QString& name) const
    {
        for (int row = 0; row < form->fg2->rowCount(); ++row)
            if (form->fg2->item(row, 1)->text() == name)
                return row;
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }
    QString hide(const char* name) const { return form->fg2->item(rowOf(QString::fromLatin1(name)), 2)->text(); }
    // Any text in the Hide cell counts here, even "N", although only a Y is saved. The names come
    // in grid order, whereas storedRights sorts them, so the same set can be expected in two
    // different orders.
    QStringList marked() const
    {
        QStringList names;
        for (int row = 0; row < form->fg2->rowCount(); ++row)
            if (!form->fg2->item(row, 2)->text().isEmpty())
                names.append(form->fg2->item(row, 1)->text());
        return names;
    }

    // Types the name into Text1 and leaves it with Enter, as a user does.
    void typeUser(const QString& name)
    {
        // Text1 is cleared directly, then filled by key events, and Enter triggers the lookup.
        // Marks already in the grid are not touched here, so choosing a second user builds on
        // whatever is marked.
        form->Text1->setFocus(Qt::TabFocusReason);
        form->Text1->clear();
        QTest::keyClicks(form->Text1, name);
        QTest::keyClick(form->Text1, Qt::Key_Return);
    }
    // Opens the Hide cell's editor with F2, types the keys and ends the edit with Enter.
    QLineEdit* typeHide(const char* name, const QString& keys)
    {
        form->fg2->setFocus(Qt::TabFocusReason);
        form->fg2->setCurrentCell(rowOf(QString::fromLatin1(name)), 2);
        QTest::keyClick(form->fg2, Qt::Key_F2);
        // ASSERT macros cannot be used in a function that returns a value, so a missing editor is
        // recorded as a failure and returned as null for the caller to stop on.
        auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(form->fg2)->editor());
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return nullptr;
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        return editor;
    }
    void clickOk() { QTest::mouseClick(form->Command1, Qt::LeftButton); }

    // Members are destroyed in reverse order of declaration, so the form is also destroyed before
    // the window when TearDown has not reset them.
    std::unique_ptr<MDIForm1> window;
    std::unique_ptr<Frmright> form;
};

TEST_F(RightsFormTest, ListsEveryMenuItemInTreeOrderWithOneEmptyRowBelow)
{
    QTableWidget* grid = form->fg2;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("User Menu Options"));
    const QList<QAction*>& items = window->menuItems();
    // The extra row is the empty one at the bottom. Its name is empty, so a mark in it would not
    // be saved.
    ASSERT_EQ(grid->rowCount(), items.size() + 1);
    ASSERT_EQ(grid->columnCount(), 4);
    QStringList headings;
    for (int c = 0; c < 4; ++c)
        headings.append(grid->horizontalHeaderItem(c)->text());
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Caption"), QStringLiteral("Name"), QStringLiteral("Hide"),
                                     QStringLiteral("Index")}));
    EXPECT_EQ(grid->columnWidth(0), 333);
    EXPECT_EQ(grid->columnWidth(1), 200);
    EXPECT_EQ(grid->columnWidth(2), 133);
    EXPECT_TRUE(grid->isColumnHidden(3));
    // Checks the order as well as the content: row n must be item n of the window's list. It stops
    // at the first mismatch, because one shifted row would make the following ones fail too.
    for (int row = 0; row < items.size(); ++row)
        ASSERT_EQ(grid->item(row, 1)->text(), items[row]->objectName()) << row;

    struct Row {
        const char* name;
        const char* caption;
    };
    // Captions keep their ampersands, and separators such as tabe are listed with "-" as their
    // caption, so they take up rows like the commands do.
    for (const Row r :
         {Row{"Master", "&Master"}, Row{"mnuroomtype", "&Room Type"}, Row{"tabe", "-"}, Row{"mnuexit", "E&xit"},
          Row{"mnuuserrghts", "&User Menu Rights"}, Row{"utils", "Uti&lities"}}) {
        const int row = rowOf(QString::fromLatin1(r.name));
        EXPECT_EQ(grid->item(row, 0)->text(), QString::fromLatin1(r.caption)) << r.name;
    }
    EXPECT_EQ(rowOf(QStringLiteral("Master")), 0);
    EXPECT_LT(rowOf(QStringLiteral("mnuexit")), rowOf(QStringLiteral("ipd")));
    const int last = grid->rowCount() - 1;
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(grid->item(last, c)->text(), QString()) << c;
        // Only the Hide column is edited.
        EXPECT_EQ(bool(grid->item(0, c)->flags() & Qt::ItemIsEditable), c == 2) << c;
    }
    EXPECT_TRUE(marked().isEmpty());
}

TEST_F(RightsFormTest, ChoosingUsersMarksTheirItemsAndOkSavesTheUnionForTheLastOne)
{
    addRight(QStringLiteral("ANITA"), QStringLiteral("mnuroom"));
    addRight(QStringLiteral("ANITA"), QStringLiteral("MNUPANEL "));
    addRight(QStringLiteral("RAVI"), QStringLiteral("mnuexit"));

    // Typed in lower case, the name is replaced by the spelling stored in userrole. The marks then
    // match the menu's own names, although one right was stored as "MNUPANEL " with a trailing
    // blank.
    typeUser(QStringLiteral("anita"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("ANITA"));
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("mnuroom"), QStringLiteral("mnupanel")}));
    EXPECT_EQ(hide("mnupanel"), QStringLiteral("Y"));

    // The second user's rights are added to the marks already there: two from ANITA plus mnuexit
    // from RAVI make three. OK then saves all three, but only for the name now in Text1.
    typeUser(QStringLiteral("Ravi"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("RAVI"));
    EXPECT_EQ(marked(),
              (QStringList{QStringLiteral("mnuroom"), QStringLiteral("mnupanel"), QStringLiteral("mnuexit")}));

    clickOk();
    EXPECT_EQ(storedRights(QStringLiteral("RAVI")),
              (QStringList{QStringLiteral("mnuexit"), QStringLiteral("mnupanel"), QStringLiteral("mnuroom")}));
    // The first user's rows keep their original capitals, which shows they were not rewritten by
    // the save for RAVI.
    EXPECT_EQ(storedRights(QStringLiteral("ANITA")),
              (QStringList{QStringLiteral("MNUPANEL"), QStringLiteral("mnuroom")}));
    // The form stays open, blank, for the next user.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Text1->text(), QString());
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_EQ(form->fg2->rowCount(), window->menuItems().size() + 1);
    EXPECT_TRUE(ui().messages().isEmpty());
}

// Items added to the menus are hidden as every other item is: marked in the rights window, gone
// from that user's menu at the next login, and kept by everyone else.
TEST_F(RightsFormTest, AnAddedItemHiddenForAUserIsAbsentFromTheirMenuAfterLogin)
{
    typeUser(QStringLiteral("ANITA"));
    typeHide("mnudiscsumm", QStringLiteral("y"));
    typeHide("mnuinbox", QStringLiteral("Y"));
    clickOk();
    EXPECT_EQ(storedRights(QStringLiteral("ANITA")), (QStringList{QStringLiteral("mnudiscsumm"), QStringLiteral("mnuinbox")}));

    // Rights are applied to a new window, as at a login. The fixture's window is not affected by
    // the save.
    MDIForm1 anitas;
    applyMenuRights(anitas);
    EXPECT_FALSE(reachable(anitas, "mnudiscsumm"));
    EXPECT_FALSE(reachable(anitas, "mnuinbox"));
    EXPECT_TRUE(reachable(anitas, "mnuclinrec")) << "the items beside them stay";
    EXPECT_TRUE(reachable(anitas, "mnusendmsg"));

    // Both the user and the role change. ADMIN has no exemption from hiding, so the items are
    // reachable because RAVI has no rows and not because of the role.
    app().currentUser = QStringLiteral("RAVI");
    setLoggedInRole(QStringLiteral("ADMIN"));
    MDIForm1 ravis;
    applyMenuRights(ravis);
    EXPECT_TRUE(reachable(ravis, "mnudiscsumm"));
    EXPECT_TRUE(reachable(ravis, "mnuinbox"));
}

TEST_F(RightsFormTest, AnUnknownNameOpensTheListOfUsers)
{
    addRight(QStringLiteral("RAVI"), QStringLiteral("mnuroom"));
    QString caption;
    // The handler is set up before the name is typed, because the list opens while the Enter key
    // in Text1 is still being processed. It picks the user by typing "RA" and pressing Enter,
    // which closes the list and lets typeUser return.
    modal().expectForm(QStringLiteral("lISTfORM"), [&](QWidget* shown) {
        auto* list = static_cast<lISTfORM*>(shown);
        caption = list->windowTitle();
        QTest::keyClicks(list->grid(), QStringLiteral("RA"));
        QTest::keyClick(list->grid(), Qt::Key_Return);
    });
    typeUser(QStringLiteral("nobody"));
    EXPECT_EQ(caption, QStringLiteral("Search form"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("RAVI"));
    // A user picked from the list gets the stored rights marked just as a typed name does.
    EXPECT_EQ(marked(), QStringList{QStringLiteral("mnuroom")});
}

TEST_F(RightsFormTest, TheHideCellTakesAnyTextAndOnlyYHides)
{
    struct Case {
        const char* item;
        const char* typed;
        bool hides;
    };
    const Case cases[] = {
        {"mnuroom", "Y", true},   {"mnupanel", "y", true},   {"mnuexit", " y ", true},
        {"mnudoc", "yes", false}, {"mnusource", "N", false}, {"mnunation", "", false},
    };
    typeUser(QStringLiteral("ANITA"));
    for (const Case& c : cases) {
        QLineEdit* editor = typeHide(c.item, QString::fromLatin1(c.typed));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName(), QStringLiteral("txtedit"));
        // The cell keeps exactly what was typed, including the blanks of " y ". Trimming and the
        // test for Y happen only when the form is saved.
        EXPECT_EQ(hide(c.item), QString::fromLatin1(c.typed)) << c.item;
    }
    // Typing on the cell itself opens the editor on the trimmed cell with the key after it.
    form->fg2->setFocus(Qt::TabFocusReason);
    form->fg2->setCurrentCell(rowOf(QStringLiteral("mnuexit")), 2);
    // The cell holds " y ", which is trimmed to "y" before the typed x is added, giving "yx". The
    // Backspace below leaves "y", so mnuexit still belongs to the saved items.
    QTest::keyClick(form->fg2, Qt::Key_X);
    auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(form->fg2)->editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("yx"));
    EXPECT_EQ(editor->property("tag").toString(), QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    // Other columns are never edited.
    form->fg2->setCurrentCell(rowOf(QStringLiteral("mnuexit")), 1);
    QTest::keyClick(form->fg2, Qt::Key_Y);
    EXPECT_EQ(GridCellEditor::of(form->fg2)->editor(), nullptr);

    clickOk();
    QStringList expected;
    for (const Case& c : cases)
        if (c.hides)
            expected.append(QString::fromLatin1(c.item));
    // Sorted the same way as storedRights, since the cases are listed in an order of their own.
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(storedRights(QStringLiteral("ANITA")), expected);
}

TEST_F(RightsFormTest, OkWithoutAUserSaysSoAndAFailedSaveKeepsTheFormAndTheRows)
{
    typeUser(QStringLiteral("ANITA"));
    typeHide("mnuroom", QStringLiteral("Y"));
    clickOk();
    ASSERT_EQ(storedRights(QStringLiteral("ANITA")), QStringList{QStringLiteral("mnuroom")});

    // The next marks without a user.
    typeHide("mnupanel", QStringLiteral("Y"));
    // The successful save blanked the form, so Text1 is empty while mnupanel is marked. The
    // message must be announced before the click that raises it.
    ui().expectMessage(QStringLiteral("Enter User Code"));
    clickOk();
    // Counts the whole table: only ANITA's mnuroom row is there, so nothing was stored under an
    // empty user. The mark stays, and the manager can enter a name without marking again.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("menuitem")), 1);
    EXPECT_EQ(marked(), QStringList{QStringLiteral("mnupanel")});

    // The database refuses one of the rows: said, and the user keeps the rights stored before.
    refuseRow(QStringLiteral("mnupanel"));
    // Choosing ANITA adds the stored mnuroom to the mnupanel mark still in the grid, so the save
    // has one acceptable row and one the database refuses.
    typeUser(QStringLiteral("ANITA"));
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("mnuroom"), QStringLiteral("mnupanel")}));
    ui().expectMessage(QStringLiteral("refused_menu_row"));
    clickOk();
    EXPECT_EQ(storedRights(QStringLiteral("ANITA")), QStringList{QStringLiteral("mnuroom")});
    // Unlike a successful save, a failed one does not blank the form, so the entries are there to
    // be tried again.
    EXPECT_EQ(form->Text1->text(), QStringLiteral("ANITA"));
    EXPECT_EQ(marked(), (QStringList{QStringLiteral("mnuroom"), QStringLiteral("mnupanel")}));
}

TEST_F(RightsFormTest, LargerWindowsStretchTheGridAndEscapeCloses)
{
    const QRect grid = form->fg2->geometry();
    const QRect line = form->Line1->geometry();
    EXPECT_EQ(form->size(), QSize(808, 578));
    typeUser(QStringLiteral("anita"));
    typeHide("mnudepartment", QStringLiteral("Y"));
    ASSERT_TRUE(form->grab().save(QDir::temp().filePath(QStringLiteral("vitalora-frmright.png"))));
    // The height grows from 578 to 900 here, yet the grid keeps its geometry because the width is
    // below the designed 808.
    form->resize(700, 900); // narrower than designed: nothing moves
    EXPECT_EQ(form->fg2->geometry(), grid);
    form->resize(1000, 800);
    EXPECT_EQ(form->Line1->geometry(), QRect(line.x(), line.y(), 1000, line.height()));
    // At 1000 by 800 the grid is 967 wide and its height is 733 less its top position. The top
    // left corner stays put, and the line above takes the full width.
    EXPECT_EQ(form->fg2->geometry(), QRect(grid.x(), grid.y(), 1000 - 33, 800 - grid.y() - 67));

    // Escape closes the form, even from an unknown name in Text1, without the list of users.
    form->Text1->setFocus(Qt::TabFocusReason);
    // No list form is expected in this test. Escape has to close the form without the lookup that
    // leaving Text1 with an unknown name would otherwise start.
    QTest::keyClicks(form->Text1, QStringLiteral("nobody"));
    QTest::keyClick(form->Text1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(RightsFormTest, TheMenuOpensOneSharedRightsWindow)
{
    // The fixture's own form is removed so that the rights window examined here is the one the
    // menu command creates.
    form.reset();
    setLoggedInRole(QStringLiteral("MANAGER"));
    MDIForm1 main;
    main.refreshBuiltMarks();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QAction* rights = main.menuItem(QStringLiteral("mnuuserrghts"));
    ASSERT_TRUE(rights->isEnabled());
    // The second trigger must reuse the window opened by the first, so the area ends up with one
    // subwindow and not two.
    rights->trigger();
    rights->trigger();
    const QList<QMdiSubWindow*> windows = main.area()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_NE(qobject_cast<Frmright*>(windows[0]->widget()), nullptr);
    // It opens at its designed size (as far as the screen allows), its grid whole.
    QWidget* shown = windows[0]->widget();
    EXPECT_EQ(shown->sizeHint(), QSize(808, 578));
    auto* grid = shown->findChild<QTableWidget*>(QStringLiteral("fg2"));
    // The grid's bottom edge must lie inside the opened window, or its last rows would be cut off.
    EXPECT_GT(shown->height(), grid->geometry().bottom());
    EXPECT_EQ(grid->rowCount(), main.menuItems().size() + 1);
}

}  // namespace
}  // namespace vitalora::test
