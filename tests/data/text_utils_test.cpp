/*
 * Pins the results of the text helpers with tables and single calls: picking the n-th piece of a
 * delimited text, reading lines, wrapping to a width, counting a code up, upper-casing and
 * stripping. The plain tests hand everything in as arguments. The count of bold codes also reads
 * the control text held in app(), so it runs on a fixture. Many expected values are edge cases:
 * positions out of range, empty text, zero widths and digits that overflow.
 */
#include "data/text_utils.h"

#include "data/app_state.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace vitalora {
namespace {

TEST(TextUtils, FieldPickers)
{
    // The three pickers differ at the edges. For piece 3, 5, 0 or -1 of "a,b,c", nthToken and
    // splitPart fall back to the last piece "c", while nthDelimitedPart gives empty text, as it
    // needs a delimiter behind the piece. With "||", nthToken returns the whole text and the other
    // two split on it.
    struct Case {
        int n;
        const char* text;
        const char* delimiter;
        const char* token;      // nthToken
        const char* split;      // splitPart
        const char* delimited;  // nthDelimitedPart
    } cases[] = {
        {2, "a,b,c", ",", "b", "b", "b"},
        {3, "a,b,c", ",", "c", "c", ""},
        {5, "a,b,c", ",", "c", "c", ""},
        {0, "a,b,c", ",", "c", "c", ""},
        {-1, "a,b,c", ",", "c", "c", ""},
        {2, "abc", ".", "abc", "abc", ""},
        {2, "a,,c", ",", "", "", ""},
        {1, "", ",", "", "", ""},
        {2, "x||y||z", "||", "x||y||z", "y", "y"},
        {3, "x||y||z", "||", "x||y||z", "z", ""},
        {2, "x|||y", "||", "x|||y", "|y", ""},   // the scan resumes behind the whole delimiter
        {1, "a`b", "", "a`b", "", ""},
        {2, "AbA", "a", "AbA", "AbA", ""},      // exact case
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const QString delimiter = QString::fromLatin1(c.delimiter);
        EXPECT_EQ(nthToken(c.n, text, delimiter), QString::fromLatin1(c.token)) << c.text << " " << c.n;
        EXPECT_EQ(splitPart(c.n, text, delimiter), QString::fromLatin1(c.split)) << c.text << " " << c.n;
        EXPECT_EQ(nthDelimitedPart(c.n, text, delimiter), QString::fromLatin1(c.delimited)) << c.text << " " << c.n;
    }
    // A catalogue record with five fields: field 6 is the last one.
    const QString record = QStringLiteral("sycurrcomm`Comma Style in Lakhs`Y`C`10");
    EXPECT_EQ(nthToken(3, record, QStringLiteral("`")), QStringLiteral("Y"));
    EXPECT_EQ(nthToken(6, record, QStringLiteral("`")), QStringLiteral("10"));
}

TEST(TextUtils, LinesOfAMultiLineValue)
{
    const QVariant value = QStringLiteral("first\r\nsecond\r\nthird");
    EXPECT_EQ(nthLine(value, 1), QStringLiteral("first"));
    EXPECT_EQ(nthLine(value, 2), QStringLiteral("second"));
    EXPECT_EQ(nthLine(value, 3), QStringLiteral("third"));
    // Lines count from 1, so 4 and 0 both lie outside this value and give empty text. A null
    // QString compares equal to an empty one, so these checks do not tell the two apart.
    EXPECT_EQ(nthLine(value, 4), QString());
    EXPECT_EQ(nthLine(value, 0), QString());
    EXPECT_EQ(lineCount(value), 3);
    EXPECT_EQ(lineCount(QString()), 1);
    EXPECT_EQ(lineCount(QVariant(QMetaType::fromType<QString>())), 1);
    EXPECT_EQ(nthLine(QVariant(QMetaType::fromType<QString>()), 1), QString());

    EXPECT_EQ(trimmedLength(QStringLiteral("  ab c  ")), 4);
    EXPECT_EQ(trimmedLength(QVariant()), 0);
    // Only the pair of carriage return and line feed is removed; the lone "\r" behind b and the
    // lone "\n" behind c stay.
    EXPECT_EQ(stripCrLf(QStringLiteral("a\r\nb\rc\nd\r\n")), QStringLiteral("ab\rc\nd"));
}

TEST(TextUtils, WrappingCutsBehindBreakCharacters)
{
    const QString text = QStringLiteral("alpha beta gamma");
    EXPECT_EQ(wrapLineCount(16, 8, text, true), 3);
    EXPECT_EQ(wrapLine(text, 1, 8, true), QStringLiteral("alpha   "));
    EXPECT_EQ(wrapLine(text, 2, 8, true), QStringLiteral("beta    "));
    EXPECT_EQ(wrapLine(text, 3, 8, true), QStringLiteral("gamma   "));
    EXPECT_EQ(wrapLine(text, 4, 8, true), QStringLiteral("        "));
    EXPECT_EQ(wrapLineCount(16, 8, text, false), 2);
    EXPECT_EQ(wrapLine(text, 2, 8, false), QStringLiteral("ta gamma"));
    EXPECT_EQ(wrapLine(text, 3, 8, false), QStringLiteral("        "));

    // A word longer than the width is cut at the width; a comma or semicolon stays on its line.
    const QString longWord = QStringLiteral("abcdefghijkl mn");
    EXPECT_EQ(wrapLineCount(15, 5, longWord, true), 3);
    EXPECT_EQ(wrapLine(longWord, 1, 5, true), QStringLiteral("abcde"));
    EXPECT_EQ(wrapLine(longWord, 3, 5, true), QStringLiteral("kl mn"));
    EXPECT_EQ(wrapLine(QStringLiteral("ab,cd;efgh"), 1, 4, true), QStringLiteral("ab, "));
    EXPECT_EQ(wrapLine(QStringLiteral("ab,cd;efgh"), 2, 4, true), QStringLiteral("cd; "));

    // A piece of blanks ends the text, also when more follows.
    EXPECT_EQ(wrapLineCount(14, 4, QStringLiteral("abc       more"), true), 1);
    EXPECT_EQ(wrapLineCount(0, 4, QString(), true), 0);

    EXPECT_EQ(wrapLineCount(0, 8, QString(), false), 0);
    // A width of zero must not divide or loop: the plain count gives 1, the word-breaking count 0,
    // and the line itself is empty.
    EXPECT_EQ(wrapLineCount(5, 0, QStringLiteral("abcde"), false), 1);
    EXPECT_EQ(wrapLineCount(5, 0, QStringLiteral("abcde"), true), 0);
    EXPECT_EQ(wrapLine(QStringLiteral("abcde"), 1, 0, true), QString());
}

TEST(TextUtils, IncrementCodeKeepsPrefixAndWidth)
{
    // Only the digits at the very end count up, and their number stays the same, so P9999 wraps to
    // P0000. A code ending in a letter comes back unchanged. The 20-digit case is larger than a
    // 64-bit integer can hold.
    struct Case {
        const char* code;
        const char* next;
    } cases[] = {
        {"OP00001", "OP00002"}, {"R000009", "R000010"}, {"AB-12", "AB-13"}, {"0099", "0100"},
        {"P9999", "P0000"},     {"X-9", "X-0"},         {"OB0000", "OB0001"}, {"ABC", "ABC"},
        {"", ""},               {"A1B", "A1B"},         {"2024/99999999999999999999", "2024/00000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(incrementCode(QString::fromLatin1(c.code)), QString::fromLatin1(c.next)) << c.code;
}

TEST(TextUtils, UpperTextIsToUpperAcrossItsPieces)
{
    // Deseret letters are surrogate pairs with an upper case of their own; placed so that one
    // straddles every 64-character piece.
    const QString deseret = QString::fromUcs4(U"\U00010428");
    // Each ß becomes SS, so 5000 of them yield 10000 characters. In the second text the first pair
    // takes indexes 63 and 64, the 62 letters fill 65 to 126, and the next pair takes 127 and 128,
    // across the second boundary.
    const QString texts[] = {
        QString(5000, QChar(0xDF)),
        QString(63, u'a') + deseret + QString(62, u'b') + deseret + deseret + QStringLiteral("straße"),
        QStringLiteral("ǆ ŉ ΐ ﬀ abc ß").repeated(40),
        QString(65, u'x') + QChar(0xD801),   // a lone surrogate at the end
        QStringLiteral("access"),
        QString(),
    };
    for (const QString& text : texts)
        EXPECT_EQ(upperText(text), text.toUpper()) << text.left(20).toStdString();
}

TEST(TextUtils, Cleaners)
{
    EXPECT_EQ(repeatText(QStringLiteral("*"), 0), QString());
    EXPECT_EQ(repeatText(QStringLiteral("*"), -2), QString());
    EXPECT_EQ(repeatText(QStringLiteral("-="), 3), QStringLiteral("-=-=-="));
    // Blanks inside the text go too, not just those at its ends.
    EXPECT_EQ(stripPunctuation(QStringLiteral(" Room No. 1-A ")), QStringLiteral("RoomNo1A"));
    EXPECT_EQ(stripPunctuation(QStringLiteral("O'Brien \"B\\C\"/D")), QStringLiteral("OBrienBCD"));
}

class TextUtilsState : public test::VitaloraTest {};

TEST_F(TextUtilsState, CountBoldCodes)
{
    EXPECT_EQ(countBoldCodes(QStringLiteral("\x1bGTOTAL\x1bH x \x1bG")), 2);
    EXPECT_EQ(countBoldCodes(QStringLiteral("G\x1b")), 0);
    // An empty search text would match at every position, so without a bold code the count has to
    // be 0. This step comes last because it changes the state that the checks above rely on.
    app().billBoldOn.clear();
    EXPECT_EQ(countBoldCodes(QStringLiteral("\x1bG")), 0);
}

}  // namespace
}  // namespace vitalora
