// The administrator challenge: its rule, the setting that replaces the rule's constants, and the
// dialog accepting its right answer only.

#include "support/fixture.h"

#include "core/admin_challenge.h"
#include "core/admin_challenge_form.h"
#include "core/main_window.h"
#include "data/app_state.h"
#include "ui/form_runner.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora::test {
namespace {

class AdminChallengeTest : public VitaloraTest {
protected:
    static void setRule(const QString& value)
    {
        app().tuningCache.add(syprop{QStringLiteral("SYCHKRUNRULE"), QStringLiteral("SYCHKRUNRULE"), value},
                              QStringLiteral("SYCHKRUNRULE"));
    }
};

TEST_F(AdminChallengeTest, CodesFollowTheRuleOfTheShownNumberOrOfTheDay)
{
    const ChallengeRule rule = ChallengeRule::defaults();
    // 12345678: the groups 78, 5678 and 345678 with their weights.
    EXPECT_EQ(rule.numberCode(12345678), 78 * 37 + 5678 * 11 + 345678 * 3);
    EXPECT_EQ(rule.dateCode(QDate(2024, 2, 29)), 29 * 1231 + 2 * 3571 + 2024 * 7);

    const QDate day(2024, 2, 29);
    const QString dateCode = QString::number(rule.dateCode(day));
    struct Case {
        const char* typed;
        QString number;
        bool accepted;
    };
    const Case cases[] = {
        {"", {}, false},                                               // empty counts as 0
        {"abc", {}, false},                                            // so does text that is no number
        {"1", {}, false},
        {nullptr, {}, true},                                           // today's code
        {nullptr, QStringLiteral("12345678"), false},                  // the day's code is not the number's
        {"3039", QStringLiteral("12"), false},
    };
    for (const Case& c : cases) {
        const QString typed = c.typed ? QString::fromLatin1(c.typed) : dateCode;
        EXPECT_EQ(challengeAccepts(typed, c.number, day, rule), c.accepted) << typed.toStdString();
    }
    // A code worked out for another number is refused unless both numbers agree.
    const QString forFirst = QString::number(rule.numberCode(48211970));
    EXPECT_TRUE(challengeAccepts(forFirst, QStringLiteral("48211970"), day, rule));
    EXPECT_FALSE(challengeAccepts(forFirst, QStringLiteral("48211971"), day, rule));
    // The code is compared as a number.
    EXPECT_TRUE(challengeAccepts(QStringLiteral(" ") + dateCode, QString(), day, rule));
}

TEST_F(AdminChallengeTest, TheRuleComesFromItsSettingWhenItReads)
{
    EXPECT_EQ(ChallengeRule::current().numberCode(12345678), ChallengeRule::defaults().numberCode(12345678));
    setRule(QStringLiteral(" 3:5, 1:2 ; 1,10,100 "));
    const ChallengeRule rule = ChallengeRule::current();
    EXPECT_EQ(rule.numberCode(98765), 765 * 5 + 5 * 2);
    EXPECT_EQ(rule.dateCode(QDate(2024, 3, 7)), 7 + 30 + 202400);
    EXPECT_TRUE(challengeAccepts(QStringLiteral("202437"), QString(), QDate(2024, 3, 7)));

    // Values that do not read as a rule leave the defaults in force.
    const ChallengeRule defaults = ChallengeRule::defaults();
    for (const char* bad : {"2:37,4:11", "2:37;1,2", "x:1;1,2,3", "2:0;1,2,3", "2:37;1,2,-3", "20:1;1,2,3"}) {
        const ChallengeRule r = ChallengeRule::fromText(QString::fromLatin1(bad));
        EXPECT_EQ(r.numberCode(12345678), defaults.numberCode(12345678)) << bad;
        EXPECT_EQ(r.dateCode(QDate(2024, 1, 1)), defaults.dateCode(QDate(2024, 1, 1))) << bad;
    }
}

TEST_F(AdminChallengeTest, ShownNumberIsDrawnFromBothClocks)
{
    const QDateTime local(QDate(2024, 5, 17), QTime(14, 3, 9));
    const QDateTime server(QDate(2024, 5, 17), QTime(14, 3, 11));
    const qint64 n = challengeNumber(local, server);
    EXPECT_EQ(n, challengeNumber(local, server));   // one moment, one number
    EXPECT_GT(n, 0);
    EXPECT_NE(challengeNumber(local.addSecs(1), server), n);
    EXPECT_NE(challengeNumber(local, server.addSecs(1)), n);
}

TEST_F(AdminChallengeTest, DialogAcceptsItsRightAnswerOnly)
{
    const ChallengeRule rule = ChallengeRule::defaults();
    const QString today = QString::number(rule.dateCode(QDate::currentDate()));

    // Date mode: no number, no hint. A wrong code is said and leaves the dialog open with the text;
    // the right code then passes.
    FRMCHKRUN dateMode;
    modal().expectForm(QStringLiteral("FRMCHKRUN"), [&](QWidget*) {
        EXPECT_EQ(dateMode.windowTitle(), QStringLiteral("Authenticating running command"));
        EXPECT_TRUE(dateMode.Label1->isHidden());
        EXPECT_TRUE(dateMode.Label3->isHidden());
        EXPECT_EQ(dateMode.Text1->echoMode(), QLineEdit::Password);
        dateMode.Text1->setText(QStringLiteral("12"));
        ui().expectMessage(QStringLiteral("Please type the correct password"));
        dateMode.Command1->click();
        EXPECT_TRUE(dateMode.isVisible());
        EXPECT_EQ(dateMode.Text1->text(), QStringLiteral("12"));
        EXPECT_FALSE(dateMode.allowrun);
        dateMode.Text1->setText(today);
        dateMode.Command1->click();
    });
    runModal(&dateMode);
    EXPECT_TRUE(dateMode.allowrun);
    EXPECT_FALSE(dateMode.isVisible());
    EXPECT_EQ(ui().messages().last(), QStringLiteral("Please type the correct password"));

    // Number mode: the number and the hint show; the code of that number passes.
    FRMCHKRUN numberMode;
    numberMode.reqRandunnikNumber = true;
    modal().expectForm(QStringLiteral("FRMCHKRUN"), [&](QWidget*) {
        EXPECT_FALSE(numberMode.Label1->isHidden());
        EXPECT_FALSE(numberMode.Label3->isHidden());
        const qint64 shown = numberMode.Label1->text().toLongLong();
        ASSERT_GT(shown, 0);
        numberMode.Text1->setText(today);
        ui().expectMessage(QStringLiteral("Please specify the number displayed above to your administrator"));
        numberMode.Command1->click();
        numberMode.Text1->setText(QString::number(rule.numberCode(shown)));
        numberMode.Command1->click();
    });
    runModal(&numberMode);
    EXPECT_TRUE(numberMode.allowrun);
}

TEST_F(AdminChallengeTest, CancelAndTheCloseBoxNeverAllow)
{
    const QString today = QString::number(ChallengeRule::defaults().dateCode(QDate::currentDate()));
    for (bool closeBox : {false, true}) {
        FRMCHKRUN dialog;
        modal().expectForm(QStringLiteral("FRMCHKRUN"), [&](QWidget*) {
            dialog.Text1->setText(today);   // right, but never confirmed
            if (closeBox)
                dialog.close();
            else
                dialog.Command2->click();
        });
        runModal(&dialog);
        EXPECT_FALSE(dialog.allowrun) << closeBox;
        EXPECT_FALSE(dialog.isVisible());
    }

    // Through the form registry, as other parts ask it.
    registerMainWindowForms();
    modal().expectForm(QStringLiteral("FRMCHKRUN"), [&](QWidget* form) {
        auto* dialog = static_cast<FRMCHKRUN*>(form);
        EXPECT_FALSE(dialog->Label1->isHidden());
        dialog->Text1->setText(QString::number(ChallengeRule::defaults().numberCode(dialog->Label1->text().toLongLong())));
        dialog->Command1->click();
    });
    const QVariantMap answer =
        openForm(QStringLiteral("FRMCHKRUN"), {{QStringLiteral("reqRandunnikNumber"), true}}, true);
    EXPECT_EQ(answer.value(QStringLiteral("allowrun")), QVariant(true));
}

}  // namespace
}  // namespace vitalora::test
