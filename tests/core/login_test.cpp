// Login, the lock screen and the older password dialog: their rules and their forms.

#include "support/test_database.h"

#include "core/login.h"
#include "core/login_form.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/default_data.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "support/logged_in_role.h"
#include "ui/form_runner.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

// Tests the password rules twice: through checkLogin, lockScreenAccepts and roleForPassword
// themselves, and through the forms, driven by filling boxes and clicking buttons. The set-up adds
// the default users to the test database, and the login tests rely on their common password. The
// rules differ on purpose: the login and the older dialog ignore letter case, while the lock
// screen compares user and password exactly. Expected messages and the steps inside a form are
// queued before runModal, and the outcome is read afterwards from the form's flags and visibility.
class LoginTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Runs after the base set-up, which has to provide the database first. ZEV and USER both
        // get this password.
        insertDefaultData(QStringLiteral("Secret1"));
    }

    // Stores the value just as given, without hashing it, which is how a test gets a plain or a
    // null password into the table. Both values are bound as parameters, so a null QVariant
    // arrives as a database null.
    void setStoredPassword(const QString& user, const QVariant& lpass)
    {
        executeQuery(SqlFragment(QStringLiteral("update userrole set lpass=? where username=?"), {lpass, user}));
    }

    // Finds the button by its object name, so renaming a widget breaks the tests at run time and
    // not when compiling. A failed ASSERT leaves only this helper; the calling handler goes on
    // with its next step.
    static void click(QWidget* form, const char* button)
    {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Replaces the whole content of the box and sends no key presses, so a second call never
    // appends to the first text.
    static void type(QWidget* form, const char* box, const QString& text)
    {
        auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(edit, nullptr) << box;
        edit->setText(text);
    }
};

TEST_F(LoginTest, PasswordsAreTestedWithoutRegardToLetterCase)
{
    // Makes sure that the cases below really run against a hash. Plain stored passwords have a
    // test of their own.
    ASSERT_TRUE(isPasswordHash(lookupField(QStringLiteral("username"), QStringLiteral("ZEV"), QStringLiteral("userrole"),
                                           QStringLiteral("lpass"))));
    // Blanks after the name are ignored but a blank before it is not: "ZEV   " is accepted while "
    // ZEV" is an unknown user. An empty password for an existing user is a wrong password, not a
    // missing user. The name with quotes must be looked up as plain text; as part of the statement
    // its condition would be true for every row and the answer would no longer be NoUser.
    const std::tuple<const char*, const char*, LoginCheck> cases[] = {
        {"ZEV", "Secret1", LoginCheck::Accepted},
        {"zev", "SECRET1", LoginCheck::Accepted},   // the name as the database compares text
        {"ZEV   ", "Secret1", LoginCheck::Accepted},   // a name padded to its box's width
        {" ZEV", "Secret1", LoginCheck::NoUser},
        {"USER", "secret1", LoginCheck::Accepted},
        {"ZEV", "Secret2", LoginCheck::WrongPassword},
        {"ZEV", "", LoginCheck::WrongPassword},
        {"NOBODY", "Secret1", LoginCheck::NoUser},
        {"ZEV' OR '1'='1", "x", LoginCheck::NoUser},
    };
    for (const auto& [user, password, expected] : cases)
        EXPECT_EQ(checkLogin(QString::fromLatin1(user), QString::fromLatin1(password)), expected) << user << "/" << password;
}

TEST_F(LoginTest, AStoredPlainPasswordStaysValid)
{
    // Letter case is ignored for a plain stored password too, but the whole text must match: the
    // first five letters of "Plain9" are refused.
    setStoredPassword(QStringLiteral("USER"), QStringLiteral("Plain9"));
    EXPECT_EQ(checkLogin(QStringLiteral("USER"), QStringLiteral("pLAIN9")), LoginCheck::Accepted);
    EXPECT_EQ(checkLogin(QStringLiteral("USER"), QStringLiteral("Plain")), LoginCheck::WrongPassword);
    setStoredPassword(QStringLiteral("USER"), QVariant(QMetaType::fromType<QString>()));   // null: an empty password
    EXPECT_EQ(checkLogin(QStringLiteral("USER"), QString()), LoginCheck::Accepted);
}

TEST_F(LoginTest, TheLoginFormRefusesThenAcceptsAndHidesItself)
{
    // The title has blanks on both sides and the label must read "Welcome To Vitalora", so it is
    // trimmed before use. It is set first because the label is already filled after construction.
    app().productTitle = QStringLiteral("  Vitalora ");
    LoginFrm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Security Check"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("Welcome To Vitalora"));
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Label4"))->text().startsWith(QStringLiteral("Target Database: (") +
                                                                                    app().databaseType + QLatin1Char(')')));
    EXPECT_EQ(form.Text2->echoMode(), QLineEdit::Password);

    // Queued in the order of the two failed attempts below: first the unknown name, then the wrong
    // password.
    ui().expectMessage(QStringLiteral("Sorry No User exist in userrole table"));
    ui().expectMessage(QStringLiteral("Sorry Password doesnot match"));
    modal().expectForm(QStringLiteral("LoginFrm"), [](QWidget* f) {
        type(f, "Text1", QStringLiteral("NOBODY"));
        type(f, "Text2", QStringLiteral("Secret1"));
        click(f, "Command1");
        EXPECT_TRUE(f->isVisible());
        type(f, "Text1", QStringLiteral("zev"));
        type(f, "Text2", QStringLiteral("wrong"));
        click(f, "Command1");
        EXPECT_TRUE(f->isVisible());
        // Only the password is entered again: the refused attempt left the name in its box.
        type(f, "Text2", QStringLiteral("sEcReT1"));
        click(f, "Command1");
    });
    runModal(&form);
    // The form hides itself both after a login and after quitting, so quit is what tells a caller
    // the two apart.
    EXPECT_FALSE(form.quit);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LoginTest, QuitEscapeAndTheWindowFrameAllEndTheLoginAsQuit)
{
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* f) { click(f, "Command2"); },
        [](QWidget* f) { QTest::keyClick(f, Qt::Key_Escape); },
        [](QWidget* f) {
            // Typed but never confirmed: closing the window must not count as a login.
            type(f, "Text1", QStringLiteral("ZEV"));
            type(f, "Text2", QStringLiteral("Secret1"));
            f->close();
        },
    };
    // A new form for each way, so that quit cannot still be true from the way before.
    for (const auto& way : ways) {
        LoginFrm form;
        modal().expectForm(QStringLiteral("LoginFrm"), way);
        runModal(&form);
        EXPECT_TRUE(form.quit);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(LoginTest, ADatabaseFailureDuringLoginIsSaidAndTheFormStays)
{
    // With the table gone, looking up the user fails as a database error and not as an unknown
    // name. The form must turn that into a message and stay open for another try.
    dbConnection().executeUtility(QStringLiteral("DROP TABLE userrole"));
    LoginFrm form;
    ui().expectMessage(QStringLiteral("Sorry No connection,Either User Name or PAssword is incorrect, Please try again "));
    modal().expectForm(QStringLiteral("LoginFrm"), [](QWidget* f) {
        type(f, "Text1", QStringLiteral("ZEV"));
        click(f, "Command1");
        EXPECT_TRUE(f->isVisible());
        // The failure leaves the form open, so the handler has to quit it or runModal would not
        // return.
        click(f, "Command2");
    });
    runModal(&form);
    EXPECT_TRUE(form.quit);
}

TEST_F(LoginTest, TheLockScreenComparesExactly)
{
    app().currentUser = QStringLiteral("zev");
    // The lock screen compares with what is remembered here, not with the userrole table, so this
    // has to come before any check.
    rememberLoginPassword(QStringLiteral("secret1"));
    EXPECT_NE(app().loginPassword, QStringLiteral("secret1"));   // never the password itself
    EXPECT_TRUE(lockScreenAccepts(QStringLiteral("zev"), QStringLiteral("secret1")));
    EXPECT_FALSE(lockScreenAccepts(QStringLiteral("zev"), QStringLiteral("SECRET1")));
    // User and password must each match exactly: "ZEV" fails for "zev", and one blank after the
    // password is enough to refuse it. The login form would accept the other letter case.
    EXPECT_FALSE(lockScreenAccepts(QStringLiteral("ZEV"), QStringLiteral("secret1")));
    EXPECT_FALSE(lockScreenAccepts(QString(), QStringLiteral("secret1")));
    EXPECT_FALSE(lockScreenAccepts(QStringLiteral("zev"), QStringLiteral("secret1 ")));
}

TEST_F(LoginTest, TheLockScreenEndsOnlyWithTheRightPassword)
{
    app().currentUser = QStringLiteral("ZEV");
    rememberLoginPassword(QStringLiteral("Secret1"));
    logscreen lock;
    EXPECT_EQ(lock.windowTitle(), QStringLiteral("Orvanta"));
    // The box is filled from app().currentUser, which therefore has to be set before the form is
    // constructed.
    EXPECT_EQ(lock.Text1->text(), QStringLiteral("ZEV"));

    // One message for each of the two refused attempts: the password in capitals and the emptied
    // user box.
    ui().expectMessage(QStringLiteral("Sorry , PAssword is incorrect, Please try again "));
    ui().expectMessage(QStringLiteral("Sorry , PAssword is incorrect, Please try again "));
    modal().expectForm(QStringLiteral("logscreen"), [](QWidget* f) {
        type(f, "Text2", QStringLiteral("SECRET1"));
        click(f, "Command1");
        EXPECT_TRUE(f->isVisible());
        click(f, "Command2");   // Cancel empties the box and stays locked
        EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QString());
        EXPECT_TRUE(f->isVisible());
        // Escape and the window frame end the login form, but here they must do nothing, or the
        // screen could be unlocked without a password.
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        f->close();
        EXPECT_TRUE(f->isVisible());
        type(f, "Text1", QString());   // an emptied user box fails every password
        type(f, "Text2", QStringLiteral("Secret1"));
        click(f, "Command1");
        EXPECT_TRUE(f->isVisible());
        // The password is not typed again. The refusal before left it in its box, so putting the
        // user back is enough to unlock.
        type(f, "Text1", QStringLiteral("ZEV"));
        click(f, "Command1");
    });
    runModal(&lock);
    EXPECT_FALSE(lock.isVisible());
}

TEST_F(LoginTest, TheOlderPasswordDialogGivesARole)
{
    // The entry is trimmed and compared without regard to case, so " usr " matches "Usr". The
    // second argument leads to USER, the third to MANAGER, and no match gives nullopt instead of a
    // default role.
    EXPECT_EQ(roleForPassword(QStringLiteral(" usr "), QStringLiteral("Usr"), QStringLiteral("Boss")), QStringLiteral("USER"));
    EXPECT_EQ(roleForPassword(QStringLiteral("boss"), QStringLiteral("Usr"), QStringLiteral("Boss")), QStringLiteral("MANAGER"));
    EXPECT_EQ(roleForPassword(QStringLiteral("other"), QStringLiteral("Usr"), QStringLiteral("Boss")), std::nullopt);

    // Starts from the lower role, so that MANAGER at the end can only come from the dialog.
    setLoggedInRole(QStringLiteral("USER"));
    passwdfrm form;
    // The dialog compares with the two passwords its caller puts in these fields; they have to be
    // set before it runs.
    form.passwd = QStringLiteral("Usr");
    form.manpass = QStringLiteral("Boss");
    ui().expectMessage(QStringLiteral("Wrong Password please try again"));
    modal().expectForm(QStringLiteral("passwdfrm"), [](QWidget* f) {
        type(f, "Text1", QStringLiteral("nope"));
        click(f, "okbt");
        // Unlike the lock screen, this dialog empties its box after a wrong entry.
        EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QString());
        type(f, "Text1", QStringLiteral("BOSS"));
        click(f, "okbt");
    });
    runModal(&form);
    EXPECT_FALSE(form.quitform);
    EXPECT_TRUE(loggedInAs("MANAGER"));

    passwdfrm cancelled;
    modal().expectForm(QStringLiteral("passwdfrm"), [](QWidget* f) { f->close(); });
    runModal(&cancelled);
    EXPECT_TRUE(cancelled.quitform);
}

}  // namespace
}  // namespace vitalora::test
