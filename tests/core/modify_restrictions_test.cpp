// Modification restrictions: the fields and days kept per user and kind of receipt, for all users
// other than managers or for one of them, and the form's refusals.

#include "refusing_trigger.h"

#include "core/main_window.h"
#include "core/modify_restrictions.h"
#include "core/modify_restrictions_form.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/error.h"
#include "data/queries.h"
#include "support/logged_in_role.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the form frmmodify and the routine saveRestrictions behind it, then reads table MODIRCT
// back to see who got which row. SetUp seeds two managers and two plain users and logs ZEV in as a
// manager, so a save for everybody should reach CLERK and NURSE alone. Most form tests go through
// prepare(), which fills the form up to the point where Command2 saves. A message has to be
// announced to ui() before the click that brings it up. rows() returns the whole table in a fixed
// order, so comparing lists also catches rows too many or too few.
class ModifyRestrictionsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The role of BOSS is in small letters, so leaving managers out has to work whatever the
        // case of the stored role.
        const std::pair<const char*, const char*> users[] = {
            {"ZEV", "MANAGER"}, {"BOSS", "manager"}, {"NURSE", "USER"}, {"CLERK", "USER"}};
        for (const auto& [name, role] : users)
            executeQuery(SqlFragment(QStringLiteral("insert into userrole (username, role) values (?, ?)"),
                                     {QString::fromLatin1(name), QString::fromLatin1(role)}));
        app().currentUser = QStringLiteral("ZEV");
        setLoggedInRole(QStringLiteral("MANAGER"));
    }

    // The defaulted comparison goes member by member, so the braces in the expected lists read
    // user, fields, kind, days.
    struct Row {
        QString user, toHide, typ;
        int daysBack;
        bool operator==(const Row&) const = default;
    };
    static QList<Row> rows()
    {
        QList<Row> all;
        Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select Username, ToHide, DaysBack, Typ from MODIRCT order by Typ, Username")));
        for (; !rs.eof(); rs.moveNext())
            all.append({rs.value(0).toString(), rs.value(1).toString(), rs.value(3).toString(), rs.value(2).toInt()});
        return all;
    }

    // The form for the kind with Check1 ticked and the fields chosen.
    static void prepare(frmmodify& form, const QString& type, const QStringList& fields, const QString& days)
    {
        form.frmtype = type;
        form.show();
        form.Check1->setChecked(true);
        form.Command1->click();
        // first() needs a match: a name that is not in lstfld would give an empty list here. The
        // fields must therefore be listed by now, after show() and the click on Command1.
        for (const QString& field : fields)
            form.lstfld->findItems(field, Qt::MatchExactly).first()->setSelected(true);
        form.kvTextBox1->setText(days);
    }
};

TEST_F(ModifyRestrictionsTest, KindsFieldsDaysAndTheUsersListed)
{
    // Of the three kinds tried only "OPD" gives O; an empty kind counts as I.
    EXPECT_EQ(restrictionKind(QStringLiteral("OPD")), u"O");
    EXPECT_EQ(restrictionKind(QStringLiteral("IPD")), u"I");
    EXPECT_EQ(restrictionKind(QString()), u"I");
    EXPECT_EQ(hiddenFieldsText({QStringLiteral("Date"), QStringLiteral("Amount")}), u"Date,Amount");
    // The typed text is rounded, and what is no number or comes out below one day counts as 1:
    // "0.4" rounds to 0 and so gives 1, while "2.6" gives 3. Blanks around the number do no harm.
    const std::pair<const char*, int> days[] = {{"0", 1}, {"", 1}, {"abc", 1}, {"0.4", 1}, {"7", 7}, {" 3 ", 3},
                                                {"2.6", 3}};
    for (const auto& [typed, value] : days)
        EXPECT_EQ(daysBackValue(QString::fromLatin1(typed)), value) << typed;

    QStringList users = restrictableUsers();
    // Sorted here so that the test does not depend on the order in which the users come.
    users.sort();
    EXPECT_EQ(users, (QStringList{QStringLiteral("CLERK"), QStringLiteral("NURSE")})) << "managers in any case left out";
}

TEST_F(ModifyRestrictionsTest, ANameWithAnApostropheKeepsItsOneRow)
{
    // The second save has to find the first row by this name in order to update it. If the
    // apostrophe upset that lookup, there would be an error or a second row instead of Date with 2
    // days turning into Amount with 3.
    const QString name = QStringLiteral("O'NEIL");
    saveRestrictions({name}, QStringLiteral("O"), QStringLiteral("Date"), 2);
    saveRestrictions({name}, QStringLiteral("O"), QStringLiteral("Amount"), 3);
    EXPECT_EQ(rows(), (QList<Row>{{name, "Amount", "O", 3}}));
}

TEST_F(ModifyRestrictionsTest, AllUsersGetOneRowPerKindAndASecondSaveUpdatesIt)
{
    {
        frmmodify form;
        // Both frames start hidden and are shown once prepare() has ticked Check1 and clicked
        // Command1.
        EXPECT_TRUE(form.Frame1->isHidden());
        EXPECT_TRUE(form.Frame2->isHidden());
        // Amount is selected before Date on purpose: the text must follow the list and not the
        // order of selection.
        prepare(form, QStringLiteral("IPD"), {QStringLiteral("Amount"), QStringLiteral("Date")}, QStringLiteral("0"));
        EXPECT_FALSE(form.Frame1->isHidden());
        EXPECT_FALSE(form.Frame2->isHidden());
        EXPECT_EQ(form.lstfld->count(), 2);
        EXPECT_EQ(form.txtfld->text(), u"Date,Amount") << "in list order";
        ui().expectMessage(QStringLiteral("DONE"));
        form.Command2->click();
        EXPECT_FALSE(form.isVisible());
    }
    // The typed "0" is stored as 1 day, and "IPD" as I.
    const QList<Row> first{{"CLERK", "Date,Amount", "I", 1}, {"NURSE", "Date,Amount", "I", 1}};
    EXPECT_EQ(rows(), first);

    {
        frmmodify form;
        // Same kind again, so the two rows are changed in place: "Date,Amount" with 1 day becomes
        // "Amount" with 5, and no third row appears.
        prepare(form, QStringLiteral("IPD"), {QStringLiteral("Amount")}, QStringLiteral("5"));
        ui().expectMessage(QStringLiteral("DONE"));
        form.Command2->click();
    }
    {
        frmmodify form;
        prepare(form, QStringLiteral("OPD"), {QStringLiteral("Date")}, QString());
        ui().expectMessage(QStringLiteral("DONE"));
        form.Command2->click();
    }
    const QList<Row> second{{"CLERK", "Amount", "I", 5},
                            {"NURSE", "Amount", "I", 5},
                            {"CLERK", "Date", "O", 1},
                            {"NURSE", "Date", "O", 1}};
    EXPECT_EQ(rows(), second);
}

TEST_F(ModifyRestrictionsTest, OneUserChosenFromTheListAndTheRefusals)
{
    frmmodify form;
    // No field is selected, so the first save below has a user but nothing to hide.
    prepare(form, QStringLiteral("OPD"), {}, QStringLiteral("2"));
    form.Check2->click();   // cleared: the users to choose from
    EXPECT_FALSE(form.Frame1->isHidden());
    EXPECT_TRUE(form.Frame2->isHidden());
    ASSERT_EQ(form.lstuser->count(), 2);
    // Picking a name in the list copies it to TXTUSER.
    form.lstuser->setCurrentItem(form.lstuser->findItems(QStringLiteral("NURSE"), Qt::MatchExactly).first());
    EXPECT_EQ(form.TXTUSER->text(), u"NURSE");

    ui().expectMessage(QStringLiteral("You Have't Select Controls To Hide"));
    form.Command2->click();
    EXPECT_TRUE(form.isVisible());

    form.lstfld->item(0)->setSelected(true);
    // Blanks count as no user. The test leaves the choice in lstuser as it was, so the refusal
    // shows that the save goes by the text box.
    form.TXTUSER->setText(QStringLiteral("  "));
    ui().expectMessage(QStringLiteral("You Have't Select user "));
    form.Command2->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(rows().isEmpty());

    form.TXTUSER->setText(QStringLiteral("NURSE"));
    ui().expectMessage(QStringLiteral("DONE"));
    form.Command2->click();
    // One row for NURSE and none for CLERK: with Check2 cleared the save no longer goes to all
    // users. Date is the first item of lstfld, selected above.
    EXPECT_EQ(rows(), (QList<Row>{{"NURSE", "Date", "O", 2}}));
}

TEST_F(ModifyRestrictionsTest, NothingIsWrittenWithoutCheck1OrWithoutUsersToRestrict)
{
    {
        frmmodify form;
        prepare(form, QStringLiteral("OPD"), {QStringLiteral("Date")}, QStringLiteral("3"));
        // Field and days are filled in, so nothing but the cleared Check1 can hold the save back.
        form.Check1->setChecked(false);
        form.Command2->click();   // closes without a word
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(rows().isEmpty());

    // Takes CLERK and NURSE away and leaves the two managers. A save with nobody to restrict is no
    // refusal: it still reports DONE and closes the form.
    executeQuery(SqlFragment(QStringLiteral("delete from userrole where role=?"), {QStringLiteral("USER")}));
    frmmodify form;
    prepare(form, QStringLiteral("OPD"), {QStringLiteral("Date")}, QStringLiteral("3"));
    ui().expectMessage(QStringLiteral("DONE"));
    form.Command2->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ModifyRestrictionsTest, ARefusedRowLeavesTheOtherUsersUnwritten)
{
    // CLERK's row would be accepted by itself. The empty table at the end shows that the save is
    // all or nothing, and the form stays open after the error.
    refuseRowsOfUser(QStringLiteral("MODIRCT"), QStringLiteral("NURSE"));
    frmmodify form;
    prepare(form, QStringLiteral("IPD"), {QStringLiteral("Date")}, QStringLiteral("4"));
    ui().expectMessage(QStringLiteral("row refused"));
    form.Command2->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(rows().isEmpty());
}

// The save asks the menu item's guard and right itself: a USER who reaches it (the form or a direct
// call) sets no restrictions, his own least of all; an ADMIN passes the guard, not a hidden item.
TEST_F(ModifyRestrictionsTest, OnlyWhomTheMenuItemLetsInSetsRestrictions)
{
    app().currentUser = QStringLiteral("NURSE");
    setLoggedInRole(QStringLiteral("USER"));
    {
        frmmodify form;
        prepare(form, QStringLiteral("OPD"), {QStringLiteral("Amount")}, QStringLiteral("9"));
        form.Check2->click();
        form.TXTUSER->setText(QStringLiteral("NURSE"));
        ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
        form.Command2->click();
        EXPECT_TRUE(form.isVisible());
    }
    // Calls the routine without the form, so the refusal cannot come from the window. The catch
    // also checks that the error is a refusal and not some other failure.
    try {
        saveRestrictions({QStringLiteral("NURSE")}, QStringLiteral("I"), QStringLiteral("Date"), 30);
        ADD_FAILURE() << "a USER set restrictions";
    } catch (const Error& e) {
        EXPECT_TRUE(isRefusal(e)) << e.description().toStdString();
    }
    EXPECT_TRUE(rows().isEmpty());

    app().currentUser = QStringLiteral("BOSS");
    setLoggedInRole(QStringLiteral("ADMIN"));
    // A row in menuitem hides that item from the user named in code. The rights have to be read
    // again after the insert for it to count.
    executeQuery(SqlFragment(QStringLiteral("insert into menuitem (code, name) values ('BOSS', 'mnumodipdrct')")));
    readMenuRightsAsStartUp();
    EXPECT_THROW(saveRestrictions({QStringLiteral("NURSE")}, QStringLiteral("I"), QStringLiteral("Date"), 3), Error)
        << "the IPD item is hidden from him";
    // The same call with kind O goes through, so the kind decides which menu item's right is
    // asked.
    saveRestrictions({QStringLiteral("NURSE")}, QStringLiteral("O"), QStringLiteral("Date"), 3);
    EXPECT_EQ(rows(), (QList<Row>{{"NURSE", "Date", "O", 3}}));
}

TEST_F(ModifyRestrictionsTest, DaysBackBecomesOneWhenLeftAtNothingAndEscapeCloses)
{
    frmmodify form;
    form.show();
    form.activateWindow();
    // Focus moves between widgets only in an active window, and the correction under test happens
    // when the box loses focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const char* typed : {"", "0", "x"}) {
        form.kvTextBox1->setFocus(Qt::TabFocusReason);
        form.kvTextBox1->setText(QString::fromLatin1(typed));
        // Check2 serves only as a place for the focus to go; leaving the box is what replaces the
        // text with 1.
        form.Check2->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(form.kvTextBox1->text(), u"1") << typed;
    }
    form.kvTextBox1->setFocus(Qt::TabFocusReason);
    form.kvTextBox1->setText(QStringLiteral("6"));
    form.Check2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.kvTextBox1->text(), u"6");

    // The key goes to the focused Check2 and not to the form, and must close the form all the
    // same.
    QTest::keyClick(form.Check2, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ModifyRestrictionsTest, TheFormOpensByNameWithItsKind)
{
    registerMainWindowForms();
    // The handler has to be in place before openForm, because it looks at the form while that is
    // open and then closes it with Command3. The cast is unchecked and relies on the form name
    // being the expected one.
    modal().expectForm(QStringLiteral("frmmodify"), [](QWidget* widget) {
        auto* form = static_cast<frmmodify*>(widget);
        EXPECT_EQ(form->frmtype, u"OPD");
        form->Command3->click();
    });
    openForm(QStringLiteral("frmmodify"), {{QStringLiteral("frmtype"), QStringLiteral("OPD")}}, true);
}

}  // namespace
}  // namespace vitalora::test
