// The text input control driven from the keyboard: where typed characters go, the text formats,
// the refused quote, the YES/NO mode, the case cycle and the events it raises.

#include "form_fixture.h"

#include "ui/input_rules.h"
#include "ui/zev_text.h"

#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>

namespace vitalora::test {
namespace {

// Drives a ZevText on a shown form with simulated keys and checks its text, its events and its
// colour. The fixture places a plain line edit beside it, because the rules for losing the focus
// run only when the focus has somewhere else to go. Where a test compares both text() and Text(),
// the two must agree after formatting. A message the box will raise has to be announced with
// expectMessage before the key or assignment that causes it. The title-case function is tested at
// the end without any widget.
class ZevTextTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        box = add<ZevText>(QStringLiteral("txtName"));
        other = add<QLineEdit>(QStringLiteral("txtOther"));
        // Comes after both boxes are added, so that they are on the form when it appears and can
        // take the focus.
        showForm();
    }
    void leave() { focusOn(other); }

    ZevText* box = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(ZevTextTest, TypedCharactersGoInAtTheCaret)
{
    box->setText(QStringLiteral("bd"));
    focusOn(box);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, 'a');   // at the very start: before the first character
    EXPECT_EQ(box->text(), QStringLiteral("abd"));
    EXPECT_EQ(box->cursorPosition(), 1);
    // The caret stands at 1, just after the new a. Right carries it past b, so c lands between b
    // and d.
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, 'c');
    EXPECT_EQ(box->text(), QStringLiteral("abcd"));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Backspace);   // nothing before the caret
    EXPECT_EQ(box->text(), QStringLiteral("abcd"));
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
    EXPECT_EQ(box->Text(), QStringLiteral("abc"));
}

TEST_F(ZevTextTest, ATypedCharacterReplacesTheWholeContentWhenTextIsSelected)
{
    box->setText(QStringLiteral("hello"));
    focusOn(box);
    // Selects the ll of hello. An ordinary QLineEdit would turn this into hexo, but here a typed
    // character replaces everything, selected or not.
    box->setSelection(2, 2);
    QTest::keyClick(box, 'x');
    EXPECT_EQ(box->text(), QStringLiteral("x"));

    box->setText(QStringLiteral("hello"));
    // Selects ell, so only h and o are left after Backspace.
    box->setSelection(1, 3);
    QTest::keyClick(box, Qt::Key_Backspace);   // Backspace takes the selection only
    EXPECT_EQ(box->text(), QStringLiteral("ho"));
}

TEST_F(ZevTextTest, TextFormatsApplyToWhatIsTyped)
{
    struct Case {
        int format;
        const char* typed;
        const char* shown;
    };
    // Format 3 has to come out right letter by letter and must keep the double blank. Format 4
    // makes capitals and drops the blanks and signs typed here but keeps digits, so ab-c 1 becomes
    // ABC1.
    const Case cases[] = {
        {0, "MiXed", "MiXed"},
        {1, "MiXed Up", "mixed up"},
        {2, "MiXed", "MIXED"},
        {3, "hELLO  wORLD", "Hello  World"},
        {4, "ab-c 1", "ABC1"},
        {4, " a/b\\c.d_e,f", "ABCDEF"},
    };
    focusOn(box);
    for (const Case& c : cases) {
        box->setTextFormat(c.format);
        // Empties the box between cases, or the next keys would be added to text left by the
        // previous format.
        box->setText(QString());
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << "format " << c.format;
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.shown)) << "format " << c.format;
    }
}

TEST_F(ZevTextTest, PastedTextFollowsTheFormatToo)
{
    box->setTextFormat(UpperCase);
    box->setText(QStringLiteral("ab"));
    focusOn(box);
    // End also drops any selection, so the paste is added after ab instead of replacing it.
    QTest::keyClick(box, Qt::Key_End);
    QApplication::clipboard()->setText(QStringLiteral("cd"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("ABCD"));
}

TEST_F(ZevTextTest, RefusedQuoteIsRemovedAfterTheMessageWhetherTypedOrSet)
{
    const QString message = QStringLiteral("The Software Does Not Support ' (Single Quote), You Can Use ` (Reverse Quote Instead)");
    box->setAllowQuotes(false);
    // One message is for the typed quote and one for the quote in the text set from code.
    ui().expectMessage(message).expectMessage(message);

    focusOn(box);
    // The message comes up in the middle of the typing. The letters after the quote must still
    // arrive behind the O, so the box has to keep its focus and its caret.
    QTest::keyClicks(box, QStringLiteral("O'Neil"));
    EXPECT_EQ(box->text(), QStringLiteral("ONeil"));
    EXPECT_EQ(QApplication::focusWidget(), box);

    box->setText(QStringLiteral("D'Souza"));
    EXPECT_EQ(box->text(), QStringLiteral("DSouza"));
    EXPECT_EQ(box->Text(), QStringLiteral("DSouza"));

    box->setAllowQuotes(true);
    box->setText(QStringLiteral("D'Souza"));   // allowed again: no message
    EXPECT_EQ(box->text(), QStringLiteral("D'Souza"));
}

TEST_F(ZevTextTest, YesNoModeTakesOnlyYAndN)
{
    // Switching the mode on fills the empty box with YES at once, without waiting for a key.
    box->setFormat(1);
    EXPECT_EQ(box->text(), QStringLiteral("YES"));
    box->setText(QStringLiteral("no"));
    EXPECT_EQ(box->text(), QStringLiteral("NO"));
    EXPECT_EQ(box->Text(), QStringLiteral("NO"));
    // A text set from code that is neither word turns into YES silently; no message is announced
    // for it.
    box->setText(QStringLiteral("maybe"));
    EXPECT_EQ(box->text(), QStringLiteral("YES"));

    focusOn(box);
    QTest::keyClick(box, 'n');
    EXPECT_EQ(box->text(), QStringLiteral("NO"));
    QTest::keyClick(box, 'Y');
    EXPECT_EQ(box->text(), QStringLiteral("YES"));

    // One message for the x and one for Backspace, which is refused here like a wrong letter.
    // Neither key changes the YES.
    ui().expectMessage(QStringLiteral("PLEASE ENTER YES OR NO")).expectMessage(QStringLiteral("PLEASE ENTER YES OR NO"));
    QTest::keyClick(box, 'x');
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("YES"));
    EXPECT_EQ(QApplication::focusWidget(), box);

    // Emptied with Delete, then left: YES comes back.
    box->setText(QStringLiteral("no"));
    // Delete is not refused as Backspace is, so the box can stand empty until the focus leaves it.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QString());
    leave();
    EXPECT_EQ(box->text(), QStringLiteral("YES"));

    box->setFormat(0);   // back to the stored text
    EXPECT_EQ(box->text(), QStringLiteral("YES"));
}

TEST_F(ZevTextTest, ShiftF3CyclesTheSelectionThroughUpperLowerAndTitleCase)
{
    box->setText(QStringLiteral("say hELLO world"));
    focusOn(box);
    // Covers hELLO world, 11 characters from position 4, so the word say has to stay as it is
    // through every step.
    box->setSelection(4, 11);
    QSignalSpy keyDowns(box, &ZevText::KeyDown);
    // A click with a modifier also presses the Shift key itself, which can raise a KeyDown of its
    // own, so only the F3 events are counted.
    const auto f3Downs = [&] {
        return std::count_if(keyDowns.cbegin(), keyDowns.cend(),
                             [](const QList<QVariant>& args) { return args.at(0).toInt() == Qt::Key_F3; });
    };
    // The cycle has three steps, and the fourth press is back at capitals. The mixed hELLO it
    // starts from counts as none of them and goes to capitals first.
    const char* expected[] = {"say HELLO WORLD", "say hello world", "say Hello World", "say HELLO WORLD"};
    for (const char* text : expected) {
        QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(box->text(), QString::fromLatin1(text));
        // The selection has to survive each press, since the next one works on it again.
        EXPECT_EQ(box->selectionStart(), 4);
        EXPECT_EQ(box->selectedText().size(), 11);
    }
    EXPECT_EQ(f3Downs(), 4);

    // Under any other text format the key only raises KeyDown.
    box->setTextFormat(LowerCase);
    box->setSelection(0, 3);
    QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
    // Setting the format did not rewrite the text already in the box, so the capitals from the
    // last press are still there.
    EXPECT_EQ(box->text(), QStringLiteral("say HELLO WORLD"));
    EXPECT_EQ(f3Downs(), 5);
}

TEST_F(ZevTextTest, EventsAreRaisedForTypingButNotWhileReadOnly)
{
    QSignalSpy keyDowns(box, &ZevText::KeyDown);
    QSignalSpy keyPresses(box, &ZevText::KeyPress);
    QSignalSpy changes(box, &ZevText::Change);
    focusOn(box);
    box->setText(QString());
    // Setting the text can raise Change as well, so the count starts again just before the key.
    changes.clear();
    QTest::keyClick(box, 'a');
    EXPECT_EQ(keyDowns.count(), 1);
    ASSERT_EQ(keyPresses.count(), 1);
    // KeyPress arrives with 0 here and not with the code of the letter a.
    EXPECT_EQ(keyPresses.first().at(0).toInt(), 0);
    EXPECT_GE(changes.count(), 1);

    box->setReadOnly(true);
    keyDowns.clear();
    keyPresses.clear();
    changes.clear();
    QTest::keyClicks(box, QStringLiteral("bc"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("a"));
    // Counts cannot be negative, so a sum of 0 proves that each of the three events stayed silent,
    // KeyDown included.
    EXPECT_EQ(keyDowns.count() + keyPresses.count() + changes.count(), 0);
}

TEST_F(ZevTextTest, FocusColourWhileTheBoxHasTheFocus)
{
    // The focus has to be elsewhere first, or the box would show its focus colour instead of the
    // one being set.
    leave();
    box->setBackcolor(QColor(255, 255, 200));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 200));
    focusOn(box);
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(210, 240, 251));
    leave();
    // The colour set earlier must be remembered while the focus colour covers it, and come back
    // afterwards.
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 200));
}

TEST(ZevTextTitleCase, CapitalisesEachWordAndKeepsRunsOfBlanks)
{
    // Only a blank starts a new word. The apostrophe and the dash do not, so o'neil-SMITH becomes
    // O'neil-smith, and blanks at either end are kept.
    EXPECT_EQ(ZevText::GetFormattedText(QStringLiteral("hELLO  wORLD")), QStringLiteral("Hello  World"));
    EXPECT_EQ(ZevText::GetFormattedText(QStringLiteral("  o'neil-SMITH ")), QStringLiteral("  O'neil-smith "));
    EXPECT_EQ(ZevText::GetFormattedText(QString()), QString());
}

}  // namespace
}  // namespace vitalora::test
