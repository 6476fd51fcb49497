// Users and roles: the rules of a user's row and the users form, adding and editing users, the
// password's stored form, the department choice, moving through the users and a refused save.

#include "support/test_database.h"

#include "core/money_acts.h"
#include "refusing_trigger.h"

#include "core/login.h"
#include "core/main_window.h"
#include "core/user_roles.h"
#include "core/user_roles_form.h"
#include "data/app_state.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/search_list_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// Two rows, ZEV as a manager and USER as a plain user, stand in userrole before each test, and a
// manager is logged in. The helpers read the table directly, so a test can set what the form shows
// against what was really stored, and they read the form's mode from its frames and fields.
class UserRolesTest : public DbTest {
protected:
    // The base class goes first because the inserts need its database. Exactly two rows are added,
    // and the tests rely on that count: users() must still give 2 after an addition that was
    // refused or cancelled.
    void SetUp() override
    {
        DbTest::SetUp();
        setLoggedInRole(QStringLiteral("MANAGER"));   // whom "&Users" lets in
        addUser(QStringLiteral("ZEV"), QStringLiteral("MANAGER"), QStringLiteral("Secret1"));
        addUser(QStringLiteral("USER"), QStringLiteral("USER"), QStringLiteral("Plain9"));   // held as typed
    }
    void TearDown() override
    {
        // The departments test installs a picker that holds references to its own local variables.
        // It is taken out here, before another test could call it after those variables are gone.
        installMultiSelectPicker(nullptr);
        DbTest::TearDown();
    }

    // Inserts straight into the table, going round the checks and the password handling of
    // saveUser. That is how a test gets a role the form doesn't know, or a password kept as plain
    // text.
    static void addUser(const QString& name, const QString& role, const QString& lpass)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into userrole (username, role, lpass) values (?, ?, ?)"),
                                 {name, role, lpass}));
    }
    static QString stored(const QString& user, const QString& column)
    {
        return lookupField(QStringLiteral("username"), user, QStringLiteral("userrole"), column);
    }
    static int users() { return int(countRows(QStringLiteral("*"), QStringLiteral("userrole"))); }

    // Keyboard focus can only be tested in an active window, so a test that asks for the focus
    // widget calls this first. A failed ASSERT leaves only this helper; the calling test goes on.
    static void activate(QWidget& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Uses isHidden and not isVisible, because most tests load the form without showing it. In a
    // window that isn't shown isVisible is false for all children, while isHidden still tells what
    // the form itself decided.
    static bool inEditMode(const frmuserroletrans& form)
    {
        return !form.frameOk->isHidden() && form.frameAdd->isHidden();
    }
    // The name box is left out because it follows a rule of its own: open for a new user until a
    // free name is left, closed for an existing one. True needs all seven fields enabled, so a
    // false result proves only that at least one is disabled.
    static bool fieldsEditable(const frmuserroletrans& form)
    {
        return form.txtDep->isEnabled() && form.txtpass->isEnabled() && form.txtretypepass->isEnabled() &&
               form.txtRecep->isEnabled() && form.chkhide->isEnabled() && form.txtRole->isEnabled() &&
               form.cmdSeldept->isEnabled();
    }
};

TEST_F(UserRolesTest, RolesChecksAndDepartmentsText)
{
    // Only MANAGER gives 1, with outer spaces and letter case ignored. Other texts, ADMIN and the
    // empty one among them, fall to 0.
    const std::pair<const char*, int> roles[] = {
        {"MANAGER", 1}, {" manager ", 1}, {"USER", 0}, {"ADMIN", 0}, {"SUPERVISOR", 0}, {"", 0}};
    for (const auto& [role, index] : roles)
        EXPECT_EQ(roleIndexOf(QString::fromLatin1(role)), index) << role;
    // The way back is not a full inverse: ADMIN becomes 0, and 0 becomes USER. Saving a user with
    // an unknown role therefore rewrites the role, as the editing test shows.
    EXPECT_EQ(roleForIndex(1), u"MANAGER");
    EXPECT_EQ(roleForIndex(0), u"USER");

    // The checks in their order: the first failing one is said.
    struct Case {
        const char* name;
        const char* password;
        const char* retyped;
        bool isNew;
        const char* refusal;
    };
    // The first case breaks two rules at once, so its message proves which check runs first; it
    // also shows that the two passwords are compared with regard to letter case. The third and
    // fourth use the same name, found although the row says USER, and differ in isNew: only an
    // addition is refused for a taken name.
    const Case cases[] = {
        {"", "abc", "ABC", true, "Password doenot matches"},   // before the empty name
        {"  ", "", "", false, "Please enter the username"},
        {"user", "x", "x", true, "User already exists. Please try using different Name"},
        {"user", "", "", false, ""},    // an existing user being edited
        {"NURSE", "", "", true, ""},    // an empty password is valid for a new user
    };
    for (const Case& c : cases) {
        UserEntry entry;
        entry.username = QString::fromLatin1(c.name);
        entry.password = QString::fromLatin1(c.password);
        entry.retypedPassword = QString::fromLatin1(c.retyped);
        EXPECT_EQ(userRefusal(entry, c.isNew), QString::fromLatin1(c.refusal)) << c.name << "/" << c.password;
    }

    // Each code stands in its own braces. The others are written in the order they were added and
    // the first argument is put after them, so 07 with 01 and 03 gives {01}{03}{07}.
    Collection<QString> others;
    EXPECT_EQ(departmentsText(QString(), others), u"");
    EXPECT_EQ(departmentsText(QStringLiteral("07"), others), u"{07}");
    others.add(QStringLiteral("01"));
    others.add(QStringLiteral("03"));
    EXPECT_EQ(departmentsText(QStringLiteral("07"), others), u"{01}{03}{07}") << "the returned code comes last";
}

TEST_F(UserRolesTest, ANewUserIsCheckedAtTheNameBoxAndAtOkThenStoredHashed)
{
    frmuserroletrans form;
    form.load();
    activate(form);
    EXPECT_EQ(form.windowTitle(), u"Define Users and Roles");
    EXPECT_EQ(form.txtCode->maxLength(), 10);
    EXPECT_EQ(form.txtpass->maxLength(), kPasswordMaxLength);
    EXPECT_EQ(form.txtpass->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(inEditMode(form));
    EXPECT_EQ(form.txtRole->currentText(), u"User");

    // The focus must land in the name box, since the keys typed next go there; hence the ASSERT
    // and not an EXPECT.
    form.cmdNew->click();
    EXPECT_TRUE(inEditMode(form));
    EXPECT_TRUE(fieldsEditable(form));
    ASSERT_EQ(QApplication::focusWidget(), form.txtCode);

    // A taken name (in another letter case) is refused when the box is left...
    QTest::keyClicks(form.txtCode, QStringLiteral("user"));
    // An expected message is announced before the action that raises it, because the message comes
    // while the call that moves the focus is still running.
    ui().expectMessage(QStringLiteral("User already exists. Please try using different Name"));
    // The form answers the refused name by taking the focus back, so the name box is still the
    // focus widget after the move. It must also stay enabled, or the name could not be corrected.
    form.txtDep->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), form.txtCode);
    EXPECT_TRUE(form.txtCode->isEnabled());
    // ... and again at OK.
    ui().expectMessage(QStringLiteral("User already exists. Please try using different Name"));
    // A refused save speaks twice: first the reason, then this general line. Both are announced in
    // that order before the click.
    ui().expectMessage(QStringLiteral("Data not saved"));
    form.cmdOK->click();
    EXPECT_TRUE(inEditMode(form));
    EXPECT_EQ(users(), 2);

    // A free name is fixed once the box is left.
    form.txtCode->setText(QStringLiteral("Nurse1"));
    // Moving on with a free name disables the box, so from here on the name of the new user
    // stands.
    form.txtpass->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(form.txtCode->isEnabled());

    // Index 1 is the manager's entry. It is set only once, before the refused save, so finding
    // MANAGER in the row later also proves that a refusal leaves the entries alone.
    form.txtRole->setCurrentIndex(1);
    form.txtRecep->setText(QStringLiteral("M"));
    form.chkhide->setChecked(true);
    form.txtpass->setText(QStringLiteral("Ward5"));
    form.txtretypepass->setText(QStringLiteral("WARD5"));   // differs only in letter case
    ui().expectMessage(QStringLiteral("Password doenot matches"));
    ui().expectMessage(QStringLiteral("Data not saved"));
    form.cmdOK->click();
    EXPECT_TRUE(inEditMode(form));
    EXPECT_EQ(users(), 2);

    // Only the retyped password is put right. Role, recpno and the hide mark come from the attempt
    // before and must reach the row with this one.
    form.txtretypepass->setText(QStringLiteral("Ward5"));
    form.cmdOK->click();
    EXPECT_FALSE(inEditMode(form));
    EXPECT_FALSE(fieldsEditable(form));
    // After a good save the form shows the stored user in view mode, no longer as a new record,
    // with the password box emptied.
    EXPECT_FALSE(form.isNewRecord());
    EXPECT_EQ(form.txtCode->text(), u"Nurse1");
    EXPECT_EQ(form.txtpass->text(), u"") << "the stored password is never shown";
    EXPECT_EQ(stored(QStringLiteral("NURSE1"), QStringLiteral("role")), u"MANAGER");
    EXPECT_EQ(stored(QStringLiteral("NURSE1"), QStringLiteral("recpno")), u"M");
    EXPECT_EQ(stored(QStringLiteral("NURSE1"), QStringLiteral("hideAdmission")), u"1");
    // What was typed is held as a hash, yet the login below accepts WARD5 for Ward5. The login
    // ignores letter case, while the form's comparison of the two boxes does not.
    EXPECT_TRUE(isPasswordHash(stored(QStringLiteral("NURSE1"), QStringLiteral("lpass"))));
    EXPECT_EQ(checkLogin(QStringLiteral("nurse1"), QStringLiteral("WARD5")), LoginCheck::Accepted);
    EXPECT_EQ(checkLogin(QStringLiteral("Nurse1"), QStringLiteral("Ward6")), LoginCheck::WrongPassword);
}

TEST_F(UserRolesTest, EditingKeepsOrReplacesThePasswordAndWritesKnownRolesOnly)
{
    // Both the role, unknown to the form, and the plain password can only come from a direct
    // insert. The test follows what the first save makes of them.
    addUser(QStringLiteral("ADMINX"), QStringLiteral("ADMIN"), QStringLiteral("Plain9"));
    frmuserroletrans form;
    form.load();
    // The name is found in another letter case, and the box then shows it as the row spells it.
    form.loddata(QStringLiteral("adminx"));
    EXPECT_EQ(form.txtCode->text(), u"ADMINX");
    // ADMIN has index 0 and so shows as User. Loading changes nothing in the row; the role becomes
    // USER only with the save below.
    EXPECT_EQ(form.txtRole->currentText(), u"User");
    EXPECT_FALSE(fieldsEditable(form));
    // The plain password is accepted in another letter case too, so turning it into a hash must
    // not make the login stricter.
    EXPECT_EQ(checkLogin(QStringLiteral("ADMINX"), QStringLiteral("pLAIN9")), LoginCheck::Accepted);

    // Both boxes empty: the password stays, now in its stored form.
    form.cmdEdit->click();
    EXPECT_TRUE(inEditMode(form));
    EXPECT_TRUE(fieldsEditable(form));
    EXPECT_FALSE(form.txtCode->isEnabled());
    form.cmdOK->click();
    EXPECT_FALSE(inEditMode(form));
    EXPECT_EQ(stored(QStringLiteral("ADMINX"), QStringLiteral("role")), u"USER");
    const QString hashed = stored(QStringLiteral("ADMINX"), QStringLiteral("lpass"));
    EXPECT_TRUE(isPasswordHash(hashed));
    // The three spellings were good before the save and must stay good after it, although a hash
    // can no longer be compared letter by letter.
    for (const char* typed : {"Plain9", "PLAIN9", "plain9"})
        EXPECT_EQ(checkLogin(QStringLiteral("adminx"), QString::fromLatin1(typed)), LoginCheck::Accepted) << typed;

    // A second save with empty boxes must leave the hash untouched. Hashing again with a new salt
    // would give a different text, so plain equality is enough to show it.
    form.cmdEdit->click();
    form.cmdOK->click();
    EXPECT_EQ(stored(QStringLiteral("ADMINX"), QStringLiteral("lpass")), hashed) << "kept as it was";

    // With both boxes filled the password is replaced: the new one is accepted in any letter case
    // and the old one stops working.
    form.cmdEdit->click();
    form.txtpass->setText(QStringLiteral("New1"));
    form.txtretypepass->setText(QStringLiteral("New1"));
    form.cmdOK->click();
    EXPECT_EQ(checkLogin(QStringLiteral("ADMINX"), QStringLiteral("NEW1")), LoginCheck::Accepted);
    EXPECT_EQ(checkLogin(QStringLiteral("ADMINX"), QStringLiteral("Plain9")), LoginCheck::WrongPassword);

    // A name without a row loads nothing and the fields keep what they show.
    form.loddata(QStringLiteral("NOBODY"));
    EXPECT_EQ(form.txtCode->text(), u"ADMINX");
}

TEST_F(UserRolesTest, DepartmentsComeFromThePickerAndNoChoiceEmptiesThem)
{
    for (const char* code : {"01", "07"})
        executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values (?, ?, 'Y')"),
                                 {QString::fromLatin1(code), QStringLiteral("Dept ") + QString::fromLatin1(code)}));
    // Starting from {01} shows that a choice replaces the field. Had the chosen codes been
    // appended, the text would read {01}{01}{07}.
    executeQuery(SqlFragment(QStringLiteral("update userrole set dptbill='{01}' where username='USER'")));
    MultiSelectRequest seen;
    // The picker answers through retcoll of the request it is handed. The copy in seen keeps the
    // caption, query and sort settings for the checks after the click.
    installMultiSelectPicker([&](MultiSelectRequest& request) {
        seen = request;
        // 07 is added before 01 on purpose. The form writes {01}{07}, the same order
        // departmentsText gives when 07 is its first argument.
        request.retcoll->add(QStringLiteral("07"), QStringLiteral("07"));
        request.retcoll->add(QStringLiteral("01"), QStringLiteral("01"));
    });
    frmuserroletrans form;
    form.load();
    form.loddata(QStringLiteral("USER"));
    EXPECT_EQ(form.txtDep->text(), u"{01}");
    form.cmdEdit->click();
    form.cmdSeldept->click();
    EXPECT_EQ(form.txtDep->text(), u"{01}{07}") << "the first chosen code is written last";
    EXPECT_EQ(seen.caption, u"Select Departments for User");
    EXPECT_EQ(seen.QUERY.text, u"Select code,Name from Dmast");
    EXPECT_EQ(seen.ordstr, u"Code`Name");
    EXPECT_EQ(seen.currord, u"Name");

    // This picker adds nothing. The form takes that as a choice of no departments and not as a
    // cancel, so {01}{07} is cleared, and OK stores the empty text.
    installMultiSelectPicker([](MultiSelectRequest&) {});   // left without a choice
    form.cmdSeldept->click();
    EXPECT_EQ(form.txtDep->text(), u"");
    form.cmdOK->click();
    EXPECT_EQ(stored(QStringLiteral("USER"), QStringLiteral("dptbill")), u"") << "no department restriction";
}

TEST_F(UserRolesTest, NextAndBackStopAtTheEndsAndEditNeedsAName)
{
    // The lower-case name shows that the order ignores letter case: by character codes "abc" would
    // come after "ZEV", but it is expected first.
    addUser(QStringLiteral("abc"), QStringLiteral("USER"), QString());
    frmuserroletrans form;
    form.load();
    form.cmdEdit->click();   // no user yet: nothing happens
    EXPECT_FALSE(inEditMode(form));
    EXPECT_FALSE(fieldsEditable(form));

    // No user is loaded yet, so the first Next goes to the first user and three clicks pass
    // through all three rows.
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        form.cmdNext->click();
        seen.append(form.txtCode->text());
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("abc"), QStringLiteral("USER"), QStringLiteral("ZEV")}));
    EXPECT_EQ(form.txtRole->currentText(), u"Manager");
    // At the last user Next only gives a message and the form keeps its user; there is no turning
    // round to the first. Back does the same at the other end.
    ui().expectMessage(QStringLiteral("This is last record"));
    form.cmdNext->click();
    EXPECT_EQ(form.txtCode->text(), u"ZEV");

    form.cmdBack->click();
    form.cmdBack->click();
    EXPECT_EQ(form.txtCode->text(), u"abc");
    ui().expectMessage(QStringLiteral("This is First record"));
    form.cmdBack->click();
    EXPECT_EQ(form.txtCode->text(), u"abc");
}

TEST_F(UserRolesTest, ListChoosesAUserAndCancelGivesAnAdditionUp)
{
    frmuserroletrans form;
    form.load();
    QString caption;
    // The handler is set before the click, because the click on cmdList returns only when the list
    // has been closed. Typing ZE in the grid finds ZEV, and Return chooses it and ends the list.
    modal().expectForm(QStringLiteral("lISTfORM"), [&](QWidget* list) {
        caption = list->windowTitle();
        auto* grid = static_cast<lISTfORM*>(list)->grid();
        QTest::keyClicks(grid, QStringLiteral("ZE"));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    form.cmdList->click();
    EXPECT_EQ(caption, u"Choose User");
    EXPECT_EQ(form.txtCode->text(), u"ZEV");
    EXPECT_EQ(form.txtRole->currentText(), u"Manager");

    // New empties the name box. Cancelling afterwards does not return to ZEV, the user shown
    // before, but loads USER, and the count of 2 proves that HALF was never inserted.
    form.cmdNew->click();
    EXPECT_EQ(form.txtCode->text(), u"");
    form.txtCode->setText(QStringLiteral("HALF"));
    form.cmdCancel->click();
    EXPECT_FALSE(inEditMode(form));
    EXPECT_FALSE(form.isNewRecord());
    EXPECT_EQ(form.txtCode->text(), u"USER") << "the first user in name order";
    EXPECT_EQ(users(), 2);

    // Cancelling an edit reloads the user as stored.
    form.cmdEdit->click();
    form.txtRecep->setText(QStringLiteral("Desk 9"));
    form.cmdCancel->click();
    EXPECT_EQ(form.txtRecep->text(), u"");
}

TEST_F(UserRolesTest, ARefusedWriteKeepsTheEntriesAndTheRow)
{
    executeQuery(SqlFragment(QStringLiteral("update userrole set dptbill='{01}', recpno='A' where username='USER'")));
    frmuserroletrans form;
    form.load();
    form.loddata(QStringLiteral("USER"));
    form.cmdEdit->click();
    // The limit is met exactly: thirteen codes of 4 characters make 52, and two more make 60. One
    // further code, 64 characters in all, is what the second save is refused for.
    QString tooLong;
    for (int i = 10; i < 23; ++i)
        tooLong += QStringLiteral("{%1}").arg(i);   // 13 codes: 52 characters
    tooLong += QStringLiteral("{AB}{CD}");          // 60 fit
    form.txtDep->setText(tooLong);
    form.txtRecep->setText(QStringLiteral("B"));
    form.txtpass->setText(QStringLiteral("x"));
    form.txtretypepass->setText(QStringLiteral("x"));
    // This save succeeds and sets the state the refused one must leave behind: 60 characters,
    // recpno B and password x.
    form.cmdOK->click();
    EXPECT_EQ(stored(QStringLiteral("USER"), QStringLiteral("dptbill")), tooLong);

    // Every value entered now differs from the stored one, so a partial write would show in
    // whichever column it reached.
    form.cmdEdit->click();
    form.txtDep->setText(tooLong + QStringLiteral("{EF}"));
    form.txtRecep->setText(QStringLiteral("C"));
    form.txtpass->setText(QStringLiteral("y"));
    form.txtretypepass->setText(QStringLiteral("y"));
    ui().expectMessage(QStringLiteral("at most 60 characters"));
    form.cmdOK->click();
    // After the refusal the form stays in edit mode with the long text and the typed password
    // still in place, so the user can shorten the text and press OK again.
    EXPECT_TRUE(inEditMode(form));
    EXPECT_TRUE(fieldsEditable(form));
    EXPECT_EQ(form.txtDep->text(), tooLong + QStringLiteral("{EF}"));
    EXPECT_EQ(form.txtpass->text(), u"y");
    // The row is unchanged as a whole: the departments, recpno B and the password x, not y,
    // although only the departments text was too long.
    EXPECT_EQ(stored(QStringLiteral("USER"), QStringLiteral("dptbill")), tooLong);
    EXPECT_EQ(stored(QStringLiteral("USER"), QStringLiteral("recpno")), u"B");
    EXPECT_EQ(checkLogin(QStringLiteral("USER"), QStringLiteral("x")), LoginCheck::Accepted);
}

TEST_F(UserRolesTest, NoLogOrFailureRecordHoldsAPasswordHashOrAPatientsData)
{
    // Switches the query log on through the cached setting, so that there is a Query.txt to
    // search.
    app().tuningCache.add(syprop{QStringLiteral("syenablelog"), QString(), QStringLiteral("Y")},
                          QStringLiteral("syenablelog"));
    // Rows for NURSE are refused by the table itself, so saveUser passes its own checks and fails
    // in the insert. That gives a failed statement about userrole to look for in the log and in
    // the error records.
    refuseRowsOfUser(QStringLiteral("userrole"), QStringLiteral("NURSE"));
    UserEntry nurse;
    nurse.username = QStringLiteral("NURSE");
    nurse.password = nurse.retypedPassword = QStringLiteral("Ward-Seven-2026");
    EXPECT_THROW(saveUser(nurse, true), Error);
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, Name) values (?, ?)"),
                             {QStringLiteral("P1"), QStringLiteral("Asha Menon")}));

    // A file that can't be opened reads as empty text, which would pass any check that something
    // is absent. The checks that the expected entries are present therefore come first.
    auto read = [](const QString& name) {
        QFile f(programFile(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString errors = read(QStringLiteral("Error.txt"));
    const QString queries = read(QStringLiteral("Query.txt"));
    QString failures;
    // The recorded failures are joined into one text, so a hash in any of the rows would be found.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select qryText from ZEV_ERROR_REPORT"))); !rs.eof();
         rs.moveNext())
        failures += rs.value(0).toString();
    EXPECT_TRUE(errors.contains(QStringLiteral("userrole"), Qt::CaseInsensitive)) << "the failure is logged";
    EXPECT_TRUE(failures.contains(QStringLiteral("userrole"), Qt::CaseInsensitive)) << "and recorded";
    EXPECT_TRUE(queries.contains(QStringLiteral("insert into PATIENT")));
    for (const QString& text : {errors, queries, failures}) {
        EXPECT_FALSE(text.contains(QStringLiteral("$argon2"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Asha Menon"))) << text.toStdString();
    }

    // Asked for in full, the query log writes the values, passwords still masked.
    app().tuningCache.add(syprop{QStringLiteral("sylogvalues"), QString(), QStringLiteral("Y")},
                          QStringLiteral("sylogvalues"));
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, Name) values (?, ?)"),
                             {QStringLiteral("P2"), QStringLiteral("Ravi Kumar")}));
    // The refused save is repeated under the new setting, so that a password statement is also
    // handled while values are being written in full.
    EXPECT_THROW(saveUser(nurse, true), Error);
    EXPECT_TRUE(read(QStringLiteral("Query.txt")).contains(QStringLiteral("Ravi Kumar")));
    EXPECT_FALSE(read(QStringLiteral("Query.txt")).contains(QStringLiteral("$argon2")));
    EXPECT_FALSE(read(QStringLiteral("Error.txt")).contains(QStringLiteral("$argon2")));
}

TEST_F(UserRolesTest, TheFormOpensByNameModallyAndClosesWithExit)
{
    // The form is opened by its name below, so the names must be registered first.
    registerMainWindowForms();
    const QString picture = QDir::temp().filePath(QStringLiteral("vitalora-frmuserroletrans.png"));
    // The handler works on the form while openForm is still waiting for it. It has to end by
    // closing the form, here with cmdExit, or openForm would not return.
    modal().expectForm(QStringLiteral("frmuserroletrans"), [&](QWidget* widget) {
        auto* form = static_cast<frmuserroletrans*>(widget);
        form->loddata(QStringLiteral("ZEV"));
        form->cmdEdit->click();
        form->txtDep->setText(QStringLiteral("{01}{07}"));
        form->txtRecep->setText(QStringLiteral("M"));
        form->txtpass->setText(QStringLiteral("secret"));
        form->txtretypepass->setText(QStringLiteral("secret"));
        // The picture is taken in edit mode with the fields filled, and Cancel follows, so none of
        // the entries reach ZEV's row.
        EXPECT_TRUE(form->grab().save(picture));
        form->cmdCancel->click();
        form->cmdExit->click();
    });
    openForm(QStringLiteral("frmuserroletrans"), {}, true);

    // The second way in, showUserRoles, must open the same form, and closing the window directly
    // must end it just as Exit does.
    modal().expectForm(QStringLiteral("frmuserroletrans"), [](QWidget* form) { form->close(); });
    showUserRoles();
}

}  // namespace
}  // namespace vitalora::test
