// The number input control driven from the keyboard: digits and decimal places, the point and the
// minus sign, the fall-back to 0, the whole number selected on entry, and its events.

#include "form_fixture.h"

#include "ui/zev_num.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace vitalora::test {
namespace {

class ZevNumTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        other = add<QLineEdit>(QStringLiteral("txtOther"));
        num = add<ZevNum>(QStringLiteral("txtAmount"));
        showForm();
        focusOn(other);
    }
    // Puts the caret at a position without selecting anything.
    void caretAt(int position)
    {
        num->deselect();
        num->setCursorPosition(position);
    }

    QLineEdit* other = nullptr;
    ZevNum* num = nullptr;
};

TEST_F(ZevNumTest, DecimalPlacesAreLimitedWhileTyping)
{
    num->setDecimals(2);
    focusOn(num);
    QTest::keyClicks(num, QStringLiteral("12.555"));
    EXPECT_EQ(num->text(), QStringLiteral("12.55"));   // the third decimal is refused
    caretAt(1);                                         // before the point digits still go in
    QTest::keyClick(num, '3');
    EXPECT_EQ(num->text(), QStringLiteral("132.55"));
    QTest::keyClick(num, '.');                          // a second point: nothing
    EXPECT_EQ(num->text(), QStringLiteral("132.55"));
    QTest::keyClick(num, 'a');                          // letters: nothing
    EXPECT_EQ(num->text(), QStringLiteral("132.55"));

    num->setText(12);
    focusOn(other);
    focusOn(num);                                       // all selected: the point starts afresh
    QTest::keyClick(num, '.');
    EXPECT_EQ(num->text(), QStringLiteral("0."));
    QTest::keyClick(num, '5');
    EXPECT_EQ(num->text(), QStringLiteral("0.5"));
}

TEST_F(ZevNumTest, WholeNumbersRefuseThePoint)
{
    num->setText(7);
    focusOn(num);
    caretAt(1);
    QTest::keyClick(num, '.');
    EXPECT_EQ(num->text(), QStringLiteral("7"));
}

TEST_F(ZevNumTest, SettingTheValueRoundsToTheDecimals)
{
    struct Case {
        int decimals;
        QVariant value;
        const char* shown;
    };
    const Case cases[] = {
        {0, 2.5, "2"},      // a half goes to the even neighbour
        {0, 3.5, "4"},
        {0, QStringLiteral("17.2"), "17"},
        {2, 12.345, "12.35"},   // half away from zero
        {2, -1.005, "-1.01"},
        {2, -0.001, "0.00"},    // rounded to nothing: no minus sign
        {2, -0.005, "-0.01"},
        {2, 12.5, "12.50"},
        {2, 12, "12"},          // no decimal point: a whole number
        {2, QStringLiteral("0.999"), "1.00"},
        {-1, QStringLiteral("3.14159"), "3.14159"},
        {0, QStringLiteral("word"), "0"},
        {2, QVariant(), "0"},
        {2, QStringLiteral("1e5"), "0"},
    };
    for (const Case& c : cases) {
        num->setDecimals(c.decimals);
        num->setText(c.value);
        EXPECT_EQ(num->text(), QString::fromLatin1(c.shown)) << c.value.toString().toStdString() << " with "
                                                             << c.decimals << " decimals";
    }
}

TEST_F(ZevNumTest, MinusOnlyMakesAPositiveNumberNegative)
{
    num->setAllowNegative(true);
    num->setText(15);
    focusOn(num);
    caretAt(2);
    QTest::keyClick(num, '-');
    EXPECT_EQ(num->text(), QStringLiteral("-15"));
    EXPECT_EQ(num->cursorPosition(), 3);
    QTest::keyClick(num, '-');
    EXPECT_EQ(num->text(), QStringLiteral("-15"));
    num->setText(0);
    QTest::keyClick(num, '-');
    EXPECT_EQ(num->text(), QStringLiteral("0"));

    num->setAllowNegative(false);
    num->setText(15);
    QTest::keyClick(num, '-');
    EXPECT_EQ(num->text(), QStringLiteral("15"));
}

// No typed character is dropped without a word, and "-50" typed into a box that takes negatives
// reads -50, not 50.
TEST_F(ZevNumTest, ARefusedCharacterIsToldAndATypedMinusWaitsForItsNumber)
{
    QSignalSpy refused(num, &ZevNum::Refused);
    focusOn(num);
    struct Case {
        const char* typed;
        bool allowNegative;
        int decimals;
        const char* shown;
        const char* refusal;   // the last word said, empty: none
    };
    const Case cases[] = {
        {"-50", false, 0, "50", "A negative number cannot be typed here"},
        {"5a", false, 0, "5", "Only a number can be typed here"},
        {"1.5", false, 0, "15", "Only a whole number can be typed here"},
        {"1.234", false, 2, "1.23", "Only 2 decimal place(s) can be typed here"},
        {"-50", true, 0, "-50", ""},
        {"-0.5", true, 2, "-0.5", ""},
        {"-007", true, 0, "-7", ""},
    };
    for (const Case& c : cases) {
        num->setAllowNegative(c.allowNegative);
        num->setDecimals(c.decimals);
        num->setText(0);
        focusOn(other);
        focusOn(num);   // the whole number selected: the first key replaces it
        QTest::keyClicks(num, QString::fromLatin1(c.typed));
        EXPECT_EQ(num->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(num->lastRefusal(), QString::fromLatin1(c.refusal)) << c.typed;
    }
    EXPECT_EQ(refused.count(), 4);
}

TEST_F(ZevNumTest, DigitsGoInAtTheCaretAndAnEmptiedBoxShowsZero)
{
    num->setText(23);
    focusOn(num);
    caretAt(0);
    QTest::keyClick(num, '1');
    EXPECT_EQ(num->text(), QStringLiteral("123"));

    num->setText(5);
    caretAt(1);
    QTest::keyClick(num, Qt::Key_Backspace);
    EXPECT_EQ(num->text(), QStringLiteral("0"));
    QTest::keyClick(num, '7');
    EXPECT_EQ(num->text(), QStringLiteral("07"));
    EXPECT_DOUBLE_EQ(num->value(), 7);

    num->setText(QStringLiteral("-5"));
    caretAt(2);
    QTest::keyClick(num, Qt::Key_Backspace);   // "-" is no number
    EXPECT_EQ(num->text(), QStringLiteral("0"));

    num->selectAll();
    QTest::keyClick(num, Qt::Key_Delete);      // emptied by an ordinary key
    EXPECT_EQ(num->text(), QStringLiteral("0"));
}

TEST_F(ZevNumTest, GettingTheFocusSelectsTheNumberAndShowsTheFocusColour)
{
    num->setBackcolor(QColor(230, 230, 230));
    num->setText(125);
    focusOn(num);
    EXPECT_EQ(num->selectedText(), QStringLiteral("125"));
    EXPECT_EQ(num->palette().color(QPalette::Base), QColor(210, 240, 251));
    QTest::keyClick(num, '7');
    EXPECT_EQ(num->text(), QStringLiteral("7"));
    focusOn(other);
    EXPECT_EQ(num->palette().color(QPalette::Base), QColor(230, 230, 230));
}

TEST_F(ZevNumTest, ReadOnlyRaisesOnlyKeyDown)
{
    QSignalSpy keyDowns(num, &ZevNum::KeyDown);
    QSignalSpy keyPresses(num, &ZevNum::KeyPress);
    QSignalSpy changes(num, &ZevNum::Change);
    focusOn(num);
    QTest::keyClick(num, '4');
    EXPECT_EQ(keyDowns.count(), 1);
    ASSERT_EQ(keyPresses.count(), 1);
    EXPECT_EQ(keyPresses.first().at(0).toInt(), 0);
    EXPECT_EQ(changes.count(), 1);

    num->setReadOnly(true);
    keyDowns.clear();
    keyPresses.clear();
    changes.clear();
    QTest::keyClicks(num, QStringLiteral("56"));
    EXPECT_EQ(num->text(), QStringLiteral("4"));
    EXPECT_EQ(keyDowns.count(), 2);
    EXPECT_EQ(keyPresses.count() + changes.count(), 0);
}

}  // namespace
}  // namespace vitalora::test
