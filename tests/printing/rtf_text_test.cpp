// The RTF reader and writer: fragments (bold, underline, italic, sizes, fonts, colours, centred and
// right-aligned paragraphs, \'hh bytes, \u escapes, line breaks and tabs) read, written and read
// again unchanged; what the reader passes over; plain text.

#include "printing/rtf_text.h"

#include "support/fixture.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vitalora::test {
namespace {

// The document as text: one line per paragraph, its alignment, then each run with its format.
QString described(const QTextDocument& d)
{
    // Makes two documents comparable as strings, and a failed comparison readable. An empty
    // paragraph has no fragments and gives just its alignment, such as "L|".
    QStringList lines;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const Qt::Alignment a = b.blockFormat().alignment();
        // Alignment is a set of flags, so each is tested by mask; whatever has none of the three
        // counts as left.
        QString line = a & Qt::AlignHCenter ? "C|" : a & Qt::AlignRight ? "R|" : a & Qt::AlignJustify ? "J|" : "L|";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString run = it.fragment().text();
            // A line break inside a paragraph is one U+2028 character in the fragment; shown as
            // <br> it can't be mistaken for the newline between paragraphs.
            run.replace(QChar::LineSeparator, "<br>");
            // The three flags are filled in together and stand right before the text, so bold
            // "Bold" gives "[bBold 12pt Arial]". The colour brings its own leading space and is
            // left out when none is set, since an unset brush would read as black.
            line += QStringLiteral("[%1%2%3%4 %5pt %6%7]")
                        .arg(f.fontWeight() >= QFont::Bold ? "b" : "", f.fontItalic() ? "i" : "",
                             f.fontUnderline() ? "u" : "")
                        .arg(run)
                        .arg(f.fontPointSize())
                        .arg(f.fontFamilies().toStringList().value(0))
                        .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? " " + f.foreground().color().name() : "");
        }
        lines.append(line);
    }
    return lines.join('\n');
}

TEST(RtfText, FragmentsAreReadWrittenAndReadAgainUnchanged)
{
    struct Case {
        const char* rtf;
        const char* expected;
    };
    // Leaves its outer group open; each case ends with the brace that closes it. Font 0, Arial, is
    // the default, and the empty first colour entry makes \cf1 red.
    const QString head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
                         "Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}";
    const Case cases[] = {
        {"\\pard Plain\\par}", "L|[Plain 12pt Arial]"},
        {"\\pard\\b Bold\\b0  not\\par}", "L|[bBold 12pt Arial][ not 12pt Arial]"},
        {"\\pard{\\ul Under}{\\i lined}\\ulnone\\par}", "L|[uUnder 12pt Arial][ilined 12pt Arial]"},
        {"\\pard\\fs32 Big \\fs16 small\\par}", "L|[Big  16pt Arial][small 8pt Arial]"},
        {"\\pard\\qc\\b\\fs28 City Hospital\\par\\pard\\qr\\b0\\fs20 Pune\\par}",
         "C|[bCity Hospital 14pt Arial]\nR|[Pune 10pt Arial]"},
        {"\\pard Caf\\'e9 \\'80 5\\par}", "L|[Café € 5 12pt Arial]"},
        {"\\pard\\uc1\\u2350?\\u-3? \\u8377?100\\par}",
         "L|[\u092E\U0000FFFD ₹100 12pt Arial]"},
        {"\\pard\\f1 Times\\f0  Arial {\\cf1 red}\\par}", "L|[Times 12pt Times New Roman][ Arial  12pt Arial][red 12pt Arial #ff0000]"},
        {"\\pard one\\line two\\tab three \\{braces\\} \\\\\\par}", "L|[one<br>two\tthree {braces} \\ 12pt Arial]"},
        {"{\\*\\generator Writer;}{\\info{\\title Hidden}}\\pard Shown{\\*\\unknown hidden}\\par}",
         "L|[Shown 12pt Arial]"},
        {"\\pard First\\par\\pard\\par\\pard Third\\par}", "L|[First 12pt Arial]\nL|\nL|[Third 12pt Arial]"},
        // Control characters are passed over as the writer drops them; tabs stay.
        {"\\pard a\\'01b\\u2?c\\'7fd\x01\\'09e\\par}", "L|[abcd\te 12pt Arial]"},
        // A size of 0 is the default size; one too large to draw, the largest kept.
        {"\\pard\\fs0 zero\\fs-8  less\\fs2000000 huge\\par}", "L|[zero less 12pt Arial][huge 1638pt Arial]"},
        // Runs of one format in many groups are one run.
        {"\\pard{a}{b}{\\b0 c}{\\plain d}\\par}", "L|[abcd 12pt Arial]"},
    };
    for (const Case& c : cases) {
        QTextDocument first;
        readRtf(head + c.rtf, first);
        EXPECT_EQ(described(first).toStdString(), c.expected) << c.rtf;
        const QString written = writeRtf(first);
        QTextDocument again;
        readRtf(written, again);
        EXPECT_EQ(described(again).toStdString(), described(first).toStdString()) << c.rtf << "\n" << written.toStdString();
        // Comparing the written text as well shows that writing settles after one pass, so saving
        // again and again does not change a text.
        EXPECT_EQ(writeRtf(again).toStdString(), written.toStdString()) << c.rtf;
    }
}

TEST(RtfText, TheWriterEscapesWhatRtfCannotCarryAsIs)
{
    QTextDocument d;
    d.setPlainText(QString::fromUtf8("Caf\u00e9 {x} \\ \u092E"));
    const QString rtf = writeRtf(d);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("Caf\\'e9 \\{x\\} \\\\ \\u2350?")) << rtf.toStdString();
}

TEST(RtfText, FontNamesControlCharactersAndZeroSizesComeBackAsWritten)
{
    QTextDocument d;
    QTextCursor cursor(&d);
    QTextCharFormat semicolon;
    // A semicolon ends an entry in the RTF font table, so a name containing one must be protected
    // by the writer to come back whole.
    semicolon.setFontFamilies(QStringList{"Hospital;Sans"});
    cursor.insertText("one ", semicolon);
    QTextCharFormat braces;
    braces.setFontFamilies(QStringList{"Odd {Face}\\"});
    // Comes back as the default 12pt, as does the first run, which sets no size.
    braces.setFontPointSize(0);
    cursor.insertText(QString::fromUtf8("t\x01w\x7fo\x1b "), braces);
    QTextCharFormat plain;
    plain.setFontFamilies(QStringList{"Arial"});
    plain.setFontPointSize(9);
    cursor.insertText("three", plain);

    const QString written = writeRtf(d);
    QTextDocument again;
    readRtf(written, again);
    // Compared with a literal and not with described(d), because d still holds the control
    // characters and the zero size that do not survive writing.
    EXPECT_EQ(described(again).toStdString(),
              "L|[one  12pt Hospital;Sans][two  12pt Odd {Face}\\][three 9pt Arial]")
        << written.toStdString();
    EXPECT_EQ(writeRtf(again).toStdString(), written.toStdString());

    EXPECT_EQ(rtfEscaped(QString::fromUtf8("a\x7f\x01" "b\tc\n{d}\u00e9")).toStdString(), "ab\\tab c\\line \\{d\\}\\u233?");
}

TEST(RtfText, TextThatIsNotRtfIsReadAsPlainText)
{
    QTextDocument d;
    readRtf("Discharged in good health.\nReview after a week.", d);
    // toPlainText gives a newline for both a paragraph end and a line break, so this does not fix
    // which of the two the reader makes.
    EXPECT_EQ(d.toPlainText(), "Discharged in good health.\nReview after a week.");
}

}  // namespace
}  // namespace vitalora::test
