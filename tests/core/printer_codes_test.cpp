// Text-printer control strings, line codes, template printer words and printer bytes.

#include "support/fixture.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/printer_codes.h"

#include <QStringEncoder>

namespace vitalora::test {
namespace {

// Checks the path of a report line to a text printer: initPrinterCodes fills the control strings,
// applyLineCode reads the letter at the head of a line and wraps, centres or cuts the rest,
// printerCodeForWord turns a template word into a control string, and printerBytes encodes the
// result in the printer's code page. SetUp builds the control strings first, since they are empty
// until then and the expected values are put together from them.
class PrinterCodesTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        VitaloraTest::SetUp();
        initPrinterCodes();
    }
    const PrinterCodes& c() const { return app().printerCodes; }
    static QByteArray bytes(const QString& s) { return s.toLatin1(); }
};

TEST_F(PrinterCodesTest, CodesAreEmptyUntilSetAndTheCombinedOnesAreBuiltFromTheSingleOnes)
{
    // Undoes the work of SetUp, so that the empty state can be seen before the codes are built
    // again.
    resetApp();
    EXPECT_TRUE(app().printerCodes.prnBoldOn.isEmpty());
    EXPECT_TRUE(app().printerCodes.prnEnlargeOn.isEmpty());
    initPrinterCodes();

    EXPECT_EQ(bytes(c().prnBoldOn), QByteArray("\x1bG"));
    EXPECT_EQ(bytes(c().prnBoldOff), QByteArray("\x1bH"));
    // The literal is split because E and F are hex digits: written in one piece they would be read
    // as part of the escape. G and H need no split.
    EXPECT_EQ(bytes(c().prnEmphOn), QByteArray("\x1b" "E"));
    EXPECT_EQ(bytes(c().prnEmphOff), QByteArray("\x1b" "F"));
    EXPECT_EQ(bytes(c().prnCondensedOn), QByteArray("\x0f"));
    EXPECT_EQ(bytes(c().prnCondensedOff), QByteArray("\x12"));
    EXPECT_EQ(bytes(c().prnWideOn), QByteArray("\x0e"));
    EXPECT_EQ(bytes(c().prnWideOff), QByteArray("\x14"));
    EXPECT_EQ(bytes(c().prnWideCancel), QByteArray("\x14"));
    EXPECT_EQ(bytes(c().prnEliteOn), QByteArray("\x1bM"));
    EXPECT_EQ(bytes(c().prnUnderlineOn), QByteArray("\x1b-1"));
    EXPECT_EQ(bytes(c().prnUnderlineOff), QByteArray("\x1b-0"));
    // Made up of bold on (1b47), emphasis on (1b45), the sequence 1b7701 and wide on (0e). The off
    // string undoes them in reverse order: 14, 1b46, 1b7700, 1b48.
    EXPECT_EQ(bytes(c().prnEnlargeOn), QByteArray::fromHex("1b471b451b77010e"));
    EXPECT_EQ(bytes(c().prnEnlargeOff), QByteArray::fromHex("141b461b77001b48"));
    // The bold variant puts emphasis on in front and emphasis off at the end, so the pairs nest.
    EXPECT_EQ(c().prnEnlargeBoldOn, c().prnEmphOn + c().prnEnlargeOn);
    EXPECT_EQ(c().prnEnlargeBoldOff, c().prnEnlargeOff + c().prnEmphOff);
}

TEST_F(PrinterCodesTest, LineCodesWithTheDefaultWidth)
{
    const QString text = QStringLiteral("  Final Bill  ");
    const QString longText = QString(100, u'a');
    struct Case {
        QString line;
        QString expected;
    };
    // At the default width of 75 the capitals B, E, X, L and C, and the $, trim the text and
    // centre it, in 75 columns or in 38 where the print is enlarged (37.5 rounded to even). Small
    // b, l and x keep the blanks and only cut: 100 letters become 75, 38 and 37. Small e drops the
    // blanks at the end. A line starting with c or an unknown letter passes unchanged, its first
    // letter included.
    const Case cases[] = {
        {u'B' + text, c().prnBoldOn + padCentre(QStringLiteral("Final Bill"), 75) + c().prnBoldOff},
        {u'E' + text,
         c().prnWideOn + c().prnBoldOn + padCentre(QStringLiteral("Final Bill"), 38) + c().prnBoldOff + c().prnWideOff},
        {u'X' + text, c().prnEnlargeOn + padCentre(QStringLiteral("Final Bill"), 38) + c().prnEnlargeOff},
        {u'L' + text, c().prnEnlargeBoldOn + padCentre(QStringLiteral("Final Bill"), 38) + c().prnEnlargeBoldOff},
        {u'l' + text, c().prnEnlargeBoldOn + text + c().prnEnlargeBoldOff},
        {u'b' + text, c().prnBoldOn + text + c().prnBoldOff},
        {u'e' + text, c().prnWideOn + QStringLiteral("  Final Bill") + c().prnWideOff},
        {u'x' + longText, c().prnEnlargeOn + QString(37, u'a') + c().prnEnlargeOff},
        {u'b' + longText, c().prnBoldOn + QString(75, u'a') + c().prnBoldOff},
        {u'l' + longText, c().prnEnlargeBoldOn + QString(38, u'a') + c().prnEnlargeBoldOff},
        {u'C' + text, padCentre(QStringLiteral("Final Bill"), 75)},
        {u'$' + text, padCentre(QStringLiteral("Final Bill"), 75)},
        {u'c' + text, u'c' + text},
        {QStringLiteral("Qanything"), QStringLiteral("Qanything")},
        {QString(), QString()},
    };
    for (const Case& k : cases)
        EXPECT_EQ(applyLineCode(k.line), k.expected) << k.line.left(3).toStdString();
    // Centred in 75: the odd blank after the text.
    EXPECT_EQ(applyLineCode(QStringLiteral("CFinal Bill")).indexOf(u'F'), 32);
    // A null value is treated like an empty line.
    EXPECT_EQ(applyLineCode(QVariant()), QString());
}

TEST_F(PrinterCodesTest, LineCodesReadTheWidthSettingOnEveryLine)
{
    app().tuningCache.add(syprop{QStringLiteral("syrepwdlndo"), QStringLiteral("Report width"), QStringLiteral("40")},
                          QStringLiteral("syrepwdlndo"));
    EXPECT_EQ(applyLineCode(QStringLiteral("CX")), padCentre(QStringLiteral("X"), 40));
    // Half of 40 leaves 20 columns, so 50 letters are cut to 20.
    EXPECT_EQ(applyLineCode(QStringLiteral("E") + QString(50, u'a')),
              c().prnWideOn + c().prnBoldOn + QString(20, u'a') + c().prnBoldOff + c().prnWideOff);
    // Changed between two calls with nothing initialised again; the next line must already be
    // centred in 30.
    app().tuningCache.item(QStringLiteral("syrepwdlndo")).varval = QStringLiteral("30");
    EXPECT_EQ(applyLineCode(QStringLiteral("CX")), padCentre(QStringLiteral("X"), 30));
}

TEST_F(PrinterCodesTest, AWidthSettingThatIsNoWidthCountsAsNotSet)
{
    app().tuningCache.add(syprop{QStringLiteral("syrepwdlndo"), QStringLiteral("Report width"), QString()},
                          QStringLiteral("syrepwdlndo"));
    struct Case {
        const char* setting;
        int width;
        int enlarged;   // characters an x line keeps: (W - 1) / 2, halves to even
    };
    // Settings that do not round to a width from 1 to 32767 fall back to 75, among them numbers
    // too large for an int. "40.4" rounds to 40, whose x line keeps 39 / 2 = 19.5, to even 20
    // letters; 75 gives 37.
    const Case cases[] = {
        {"1e308", 75, 37}, {"-1e308", 75, 37}, {"-2147483648", 75, 37}, {"2147483648", 75, 37},
        {"32768", 75, 37}, {"0", 75, 37},      {"-40", 75, 37},         {"abc", 75, 37},
        {"", 75, 37},      {"40", 40, 20},     {"40.4", 40, 20},        {"32767", 32767, 16383},
    };
    for (const Case& k : cases) {
        app().tuningCache.item(QStringLiteral("syrepwdlndo")).varval = QString::fromLatin1(k.setting);
        EXPECT_EQ(applyLineCode(QStringLiteral("CX")), padCentre(QStringLiteral("X"), k.width)) << k.setting;
        // The line is as long as the width, so there is always something to cut. Counting the
        // letter a leaves out the control strings, which contain none.
        EXPECT_EQ(applyLineCode(QStringLiteral("x") + QString(k.width, u'a')).count(u'a'), k.enlarged) << k.setting;
    }
}

TEST_F(PrinterCodesTest, PrinterWordsIgnoreLetterCase)
{
    // The word must match as a whole: " SB" with its leading blank and the unknown "BOLD" both
    // give an empty string and no error.
    const std::pair<const char*, QString> cases[] = {
        {"SB", c().prnBoldOn},          {"sb", c().prnBoldOn},         {"EB", c().prnBoldOff},
        {"ExSb", c().prnEmphOn},        {"EXEB", c().prnEmphOff},      {"COMPRESS", c().prnCondensedOn},
        {"normal", c().prnCondensedOff}, {"ENLARGE", c().prnWideOn},   {"CancelEnlarge", c().prnWideOff},
        {"S_UL", c().prnUnderlineOn},   {"e_ul", c().prnUnderlineOff}, {"CPI96", c().prnEliteOn},
        {"BOLD", QString()},            {"", QString()},               {" SB", QString()},
    };
    for (const auto& [word, expected] : cases)
        EXPECT_EQ(printerCodeForWord(QString::fromLatin1(word)), expected) << word;
    EXPECT_EQ(printerCodeForWord(QVariant()), QString());
}

TEST_F(PrinterCodesTest, PrinterBytesUseThePrintersCodePage)
{
    const QString line = c().prnBoldOn + QStringLiteral("Café ½ ─") + c().prnBoldOff;
    // Without a page named, é, ½ and the line character become 82, ab and c4, their places in code
    // page 437. Windows-1252 has no such line character and gives "?" for it.
    EXPECT_EQ(printerBytes(line), QByteArray("\x1bG" "Caf\x82 \xab \xc4" "\x1bH"));
    EXPECT_EQ(printerBytes(line, "windows-1252"), QByteArray("\x1bG" "Caf\xe9 \xbd ?" "\x1bH"));
    // Characters the code page lacks become "?", each on its own, surrogate pairs included.
    EXPECT_EQ(printerBytes(QStringLiteral("a€b😀c")), QByteArray("a?b?c"));
    // An unknown page name raises an error; it does not fall back to the default page.
    EXPECT_THROW(printerBytes(QStringLiteral("x"), "no-such-code-page"), Error);
}

// A line of plain ASCII goes out as the code page writes it: its own bytes where the page keeps
// ASCII as it is, the page's bytes where it does not (EBCDIC, two-byte pages).
TEST_F(PrinterCodesTest, APlainLineIsWhatTheCodePageMakesOfIt)
{
    QString printable;
    for (char16_t code = 32; code < 127; ++code)
        printable += QChar(code);
    const QString line = printable + QStringLiteral("\r\n") + printable;
    for (const char* page : {"IBM437", "windows-1252", "UTF-8", "IBM037", "UTF-16LE"}) {
        QStringEncoder encoder(page);
        // Which code pages are available depends on how Qt was built, so those it does not know
        // are skipped.
        if (!encoder.isValid())
            continue;
        const QByteArray text = encoder.encode(printable);
        // The text is in the page's own bytes, but CR and LF stay single bytes even in UTF-16LE,
        // where an encoder would write two for each.
        EXPECT_EQ(printerBytes(line, page), text + QByteArray("\r\n") + text) << page;
        if (QByteArray(page) == "IBM037") {
            EXPECT_NE(text, printable.toLatin1());   // a page that does not keep ASCII as it is
        }
    }
}

TEST_F(PrinterCodesTest, ControlCodesAreTheirOwnByteInEveryCodePage)
{
    QString controls;
    QByteArray controlBytes;
    // Built one character at a time because the first is NUL, which would end a C string literal.
    for (int c = 0; c < 0x20; ++c) {
        controls += QChar(c);
        controlBytes += char(c);
    }
    controls += QChar(0x7F);
    controlBytes += char(0x7F);
    for (const char* page : {"IBM437", "cp437", "IBM850", "windows-1252", "ISO-8859-1"}) {
        // Covers NUL to 1f and 7f, whatever the page itself has at those places.
        EXPECT_EQ(printerBytes(controls, page), controlBytes) << page;
        // ESC 3 26: line spacing of 26/216 inch, among text the code page lacks.
        EXPECT_EQ(printerBytes(QStringLiteral("😀\x1b" "3\x1a😀"), page), QByteArray("?\x1b" "3\x1a?")) << page;
    }
}

TEST_F(PrinterCodesTest, ASurrogateWithoutItsPartnerIsOneReplacementCharacter)
{
    // Together these two units form a single character; the cases take them apart.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // A half without its partner must not swallow its neighbour: after a lone high one the b is
    // still there. In the fourth case the first high one stands alone and the second pairs with
    // the low one, hence two "?". In the last the escape code after the lone low one stays intact.
    const Case cases[] = {
        {QStringLiteral("a") + high + QStringLiteral("bc"), "a?bc"},
        {QStringLiteral("a") + low + QStringLiteral("bc"), "a?bc"},
        {QStringLiteral("ab") + high, "ab?"},
        {QString(high) + high + low + QStringLiteral("b"), "??b"},   // the second one has its partner
        {QString(low) + QChar(0x1b) + QStringLiteral("G"), "?\x1bG"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(printerBytes(k.text), k.bytes) << k.bytes.toStdString();
}

}  // namespace
}  // namespace vitalora::test
