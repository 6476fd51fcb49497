// "Reprint OPD" and "Opd Slip" driven from the keyboard: a card reprinted by type, number and visit
// (golden bytes); a re-registration, a cancelled visit and a card of another type not accepted; the
// print refusals; the slip printed (golden bytes), and a blank number refused with a message and
// nothing printed.

#include "opd_print_fixture.h"

#include "ipd/print/ipd_print_forms.h"
#include "opd/opd_reprint_form.h"
#include "support/golden.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

// Adds to the OPD data the rows that the form must turn down, and gives the tests a way to type
// into it as a user would, since its checks run as the user moves through the fields.
class OpdReprintTest : public OpdPrintTest {
protected:
    void SetUp() override
    {
        OpdPrintTest::SetUp();
        // A cancelled revisit of OP00003, and a card of another type.
        line("OP00003", "003", "C002", "Revisit Fee", 150, 3,
             {{"VISITNO", 4}, {"cons", "DR01"}, {"status", "C"}, {"Bdate", at(8, 9, 0)}});
        // OP00009 belongs to type 2, so it exists but must not be accepted while type 1 is chosen.
        insertRow("OPDTYPE", {{"code", "2"}, {"name", "EYE"}, {"FCHCODE", "C001"}, {"RECHCODE", "C002"}});
        insertRow("BILLS", {{"Patno", "OP00009"}, {"typ", "O"}, {"Pcode", "P00002"}, {"TYPEOPD", "2"}});
    }
    std::unique_ptr<FRMRPOPD> open()
    {
        auto form = std::make_unique<FRMRPOPD>();
        form->show();
        form->activateWindow();
        // Focus and key events depend on an active window, so the tests do not start typing before
        // the window has become active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        // Selecting the old text makes the typed text replace it. With an empty text no key but
        // Return is sent, and the field keeps what it had.
        if (auto* box = qobject_cast<QLineEdit*>(field))
            box->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(OpdReprintTest, AVisitIsNamedByTypeNumberAndVisitAndItsCardPrintedAgain)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), u"Reprint OPD");
    EXPECT_EQ(form->lblheading->text(), u"Receipt OPD");
    type(form->topdtype, QStringLiteral("1"));
    type(form->topdno, QStringLiteral("OP00003"));
    QStringList offered;
    // The list is expected before the key presses that open it. The empty first argument means
    // that nothing is chosen, and the offered visit numbers are collected for the check below.
    modal().expectSearchList(QString(), nullptr, &offered, QStringLiteral("visitno"));
    type(form->tvisitno, QString());   // empty: the card's visits are offered
    EXPECT_EQ(offered, QStringList{QStringLiteral("2")}) << "no re-registration (3), no cancelled visit (4)";
    EXPECT_TRUE(form->tvisitno->text().isEmpty());
    // A visit that is not among those offered opens the list again. Leaving it without a choice
    // clears the field, so the 3 cannot reach the print.
    modal().expectSearchList(QString());
    type(form->tvisitno, QStringLiteral("3"));   // the re-registration typed: not accepted
    EXPECT_TRUE(form->tvisitno->text().isEmpty());
    ui().expectMessage(QStringLiteral("PLease enter opdno and visitno"));
    form->okbt->click();
    EXPECT_EQ(jobs_, 0);
    type(form->tvisitno, QStringLiteral("2"));
    EXPECT_EQ(form->tvisitno->text(), u"2");
    form->okbt->click();
    EXPECT_TRUE(matchesGoldenBytes(printed(), QStringLiteral("opd_reprint_visit2.txt")));
    // A successful print closes the form, while a refusal leaves it open for another try.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(OpdReprintTest, ANumberOfAnotherTypeIsNotAcceptedAndMissingValuesAreAskedFor)
{
    auto form = open();
    modal().expectSearchList(QString());   // the blank type left: its list, escaped
    // The focus leaves the blank type as soon as the number field is entered, so the list and this
    // message both come before the number is typed.
    ui().expectMessage(QStringLiteral("PLEASE ENTER OPDTYPE "));
    type(form->topdno, QStringLiteral("OP00009"));
    type(form->topdtype, QStringLiteral("1"));
    QStringList offered;
    modal().expectSearchList(QString(), nullptr, &offered, QStringLiteral("PATNO"));
    // With type 1 chosen the number of the other type is not found. The list that opens holds
    // OP00001 but not OP00009, and the field ends up empty.
    type(form->topdno, QStringLiteral("OP00009"));
    EXPECT_TRUE(form->topdno->text().isEmpty());
    EXPECT_FALSE(offered.contains(QStringLiteral("OP00009")));
    EXPECT_TRUE(offered.contains(QStringLiteral("OP00001")));
    ui().expectMessage(QStringLiteral("PLEASE ENTER OPDNO "));
    type(form->tvisitno, QStringLiteral("1"));
    type(form->topdno, QStringLiteral("OP00001"));
    // The 0 is set from code and not typed, so it is the OK button that has to turn it down. Its
    // message differs from the one for an empty visit number.
    form->tvisitno->setText(QStringLiteral("0"));
    ui().expectMessage(QStringLiteral("PLease enter  visitno"));
    form->okbt->click();
    EXPECT_EQ(jobs_, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(OpdReprintTest, TheOpdSlipPrintsARegistrationAndRefusesABlankNumber)
{
    registerIpdPrintForms();
    openForm(QStringLiteral("oslip"), {}, false);
    QWidget* form = nullptr;
    // The form was opened by its name, so it is looked up among the visible top-level windows by
    // its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"oslip" && w->isVisible())
            form = w;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Opd Slip");
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblheading"))->text(), u"OPD Slip");
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Label1"))->text(), u"Registration No.");
    auto* back = form->findChild<QPushButton*>(QStringLiteral("Cancel"));
    EXPECT_EQ(back->text(), u"&Back");
    auto* print = form->findChild<QPushButton*>(QStringLiteral("dprint"));

    ui().expectMessage(QStringLiteral("Unable to print the report"));
    print->click();
    EXPECT_EQ(jobs_, 0) << "a blank number prints nothing";

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    auto* regno = form->findChild<QLineEdit*>(QStringLiteral("regno"));
    regno->setFocus();
    QTest::keyClicks(regno, QStringLiteral("OP00001"));
    // Moving the focus to the button makes the number field finish its input before the print. A
    // valid number must still be there afterwards.
    print->setFocus();
    EXPECT_EQ(regno->text(), u"OP00001");
    print->click();
    EXPECT_TRUE(matchesGoldenBytes(printed(), QStringLiteral("opd_slip.txt")));
    back->click();
}

}  // namespace
}  // namespace vitalora::test
