// The cancellation window: an admission typed in, shown and cancelled with a reason ("Done", room
// back to vacant); a blank reason asked for after the question; a refusal of the routine keeps the
// window open.

#include "ipd_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "ipd/admission/cancel_admission_form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

class CancelAdmissionFormTest : public IpdTest {
protected:
    void SetUp() override
    {
        IpdTest::SetUp();
        // The tests rely on this admission being numbered IP00001 and placed in room R101.
        IpdAdmission a = newAdmission();
        // A fatal failure here keeps the test body from running against an admission that was
        // never saved.
        ASSERT_TRUE(saveipd(a).saved);
    }

    // Drives the window as a user would, by typing the number and pressing the button. The caller
    // owns the form and must keep it alive while using its widgets.
    std::unique_ptr<frmCancelIPDRegistration> openOn(const QString& number)
    {
        auto form = std::make_unique<frmCancelIPDRegistration>();
        form->show();
        form->activateWindow();
        // Keyboard focus needs an active window, so this wait comes before setFocus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->txtipdno->setFocus();
        form->txtipdno->setText(number);
        form->Command3->click();
        return form;
    }

    // Queries BILLS on each call, so a check after a click sees what was stored and not what the
    // form shows.
    static QString bill(const char* column)
    {
        return lookupField(QStringLiteral("patno"), QStringLiteral("IP00001"), QStringLiteral("BILLS"),
                           QString::fromLatin1(column))
            .trimmed();
    }
};

TEST_F(CancelAdmissionFormTest, AnAdmissionShownAndCancelledWithAReasonFreesItsRoom)
{
    auto form = openOn(QStringLiteral("IP00001"));
    ASSERT_TRUE(form->Frame1->isVisible());
    EXPECT_EQ(form->lblName->text(), u"Ravi Kumar");
    EXPECT_EQ(form->lblagesex->text(), u"52yrs / M");
    EXPECT_EQ(form->lblWard->text().trimmed(), u"R101");
    // The number is locked once the admission is shown, so it cannot drift from the details on
    // screen.
    EXPECT_FALSE(form->txtipdno->isEnabled());

    // Replies are lined up before the click because the messages appear while click() is still
    // running.
    ui().expectMessage(QStringLiteral("Are you sure you want to cancel IPD registartion number IP00001 "), MsgResult::Yes)
        .expectMessage(QStringLiteral("Please specify the reason for cancellation"));
    // Spaces rather than an empty text show that a reason is trimmed before it is judged blank.
    form->txreason->setPlainText(QStringLiteral("   "));
    form->Command1->click();
    EXPECT_EQ(bill("typ"), u"I");

    // The same window is used again, which shows that a blank reason leaves it ready for another
    // try.
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes).expectMessage(QStringLiteral("Done"));
    form->txreason->setPlainText(QStringLiteral("Admitted twice"));
    form->Command1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(bill("typ"), u"C");
    EXPECT_EQ(bill("cancreason"), u"Admitted twice");
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("R101"), QStringLiteral("ROOMMAST"),
                          QStringLiteral("status"))
                  .trimmed(),
              u"V");
}

TEST_F(CancelAdmissionFormTest, ARefusalKeepsTheWindowOpenAndTheAdmission)
{
    auto form = openOn(QStringLiteral("IP00001"));
    // The lock is set after the admission was loaded, so the refusal has to come from the
    // cancellation itself. There is no condition, so every bill is locked.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = 'WARD2'")));
    // The name in the refusal is the value just written to locked.
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes)
        .expectMessage(QStringLiteral("This IPD is Currently edited by WARD2"));
    form->txreason->setPlainText(QStringLiteral("Admitted twice"));
    form->Command1->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(bill("typ"), u"I");
}

} // namespace
} // namespace vitalora::test
