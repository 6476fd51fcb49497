// The RTF reader and writer: fragments (bold, underline, italic, sizes, fonts, colours, centred and
// right-aligned paragraphs, \'hh bytes, \u escapes, line breaks and tabs) read, written and read
// again unchanged; what the reader passes over; plain text.

#include "printing/rtf_text.h"

#include "support/fixture.h"

#include <QTextBlock>
#include <QTextDocument>

namespace vitalora::test {
namespace {

// The document as text: one line per paragraph, its alignment, then each run with its format.
QString described(const QTextDocument& d)
{
    QStringList lines;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const Qt::Alignment a = b.blockFormat().alignment();
        QString line = a & Qt::AlignHCenter ? "C|" : a & Qt::AlignRight ? "R|" : a & Qt::AlignJustify ? "J|" : "L|";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString run = it.fragment().text();
            run.replace(QChar::LineSeparator, "<br>");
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
    };
    for (const Case& c : cases) {
        QTextDocument first;
        readRtf(head + c.rtf, first);
        EXPECT_EQ(described(first).toStdString(), c.expected) << c.rtf;
        const QString written = writeRtf(first);
        QTextDocument again;
        readRtf(written, again);
        EXPECT_EQ(described(again).toStdString(), described(first).toStdString()) << c.rtf << "\n" << written.toStdString();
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

TEST(RtfText, TextThatIsNotRtfIsReadAsPlainText)
{
    QTextDocument d;
    readRtf("Discharged in good health.\nReview after a week.", d);
    EXPECT_EQ(d.toPlainText(), "Discharged in good health.\nReview after a week.");
}

}  // namespace
}  // namespace vitalora::test
