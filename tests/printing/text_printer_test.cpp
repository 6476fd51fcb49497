// The line-printer text writer: pages of fixed length with heading and footer, the page range, the
// printer page-length command, empty and "@#" lines, the left margin before line codes, a heading
// longer than the page, the one output channel, printer ports mapped to device paths, and the raw
// print queue through a stand-in lp.

#include "printing/text_printer.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/printer_codes.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vitalora::test {
namespace {

// Runs the text writer without its dialogs and compares what it writes byte by byte or record by
// record. A test sets the page fields on a printclass, opens a target with openTarget, sends lines
// through printline and ends with endrepo, then reads the file back. Fields that shape the first
// page are set before openTarget. The output channel is shared by the printclass objects, so runs
// are kept in braces that end one before the next. The queue tests build on the same fixture and
// put a small script in place of lp, which records its arguments and the file it is given.
class TextPrinterTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        VitaloraTest::SetUp();
        initPrinterCodes();
        // Two of the four heading lines are empty; the range test below expects just the hospital
        // and road lines at the top of a page.
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    }
    // Takes out an entry already under the code before adding the new one, so a test can set the
    // same code several times, as the code page loop does.
    static void setting(const QString& code, const QString& value)
    {
        if (app().tuningCache.contains(code))
            app().tuningCache.remove(code);
        app().tuningCache.add(syprop{code, QString(), value}, code);
    }
    QString outFile() const { return QDir(home()).filePath(QStringLiteral("out.txt")); }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    // The records of the output: split at CR LF; the closing form feed stays the last item.
    QStringList records() const { return QString::fromLatin1(bytesOf(outFile())).split(QStringLiteral("\r\n")); }
    // Both ends are included: numbered(9, 16) gives eight lines.
    static QStringList numbered(int from, int to)
    {
        QStringList lines;
        for (int n = from; n <= to; ++n)
            lines << QStringLiteral("L%1").arg(n);
        return lines;
    }
};

const QString formFeed = QString(QChar(12));

TEST_F(TextPrinterTest, APageHoldsItsBodyLinesThenAFormFeedAndTheNextHeading)
{
    // An expected first page for a given footer. Without a footer 70 body lines fit; the footer of
    // four entries takes three places, because its empty entry is dropped, and leaves 67.
    struct Case {
        QStringList footer;
        QStringList expectedPageOne;   // after the body lines
    };
    const QList<Case> cases{
        {{}, numbered(1, 70)},
        {{QStringLiteral("F1"), QString(), QStringLiteral("F2"), QStringLiteral("F3")},
         numbered(1, 67) + QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")}},
    };
    for (const Case& c : cases) {
        {
            printclass w;
            w.PRINHEADER = false;
            w.setrepheader({QStringLiteral("Heading")});
            if (!c.footer.isEmpty())
                w.setpagefooter(0, c.footer);
            // The false keeps the heading off the first page, which therefore opens with L1. The
            // tests that pass true expect the heading there.
            w.openTarget(outFile(), false);
            for (const QString& line : numbered(1, 75))
                w.printline(line);
            w.endrepo();
        }
        const QStringList out = records();
        EXPECT_EQ(out.mid(0, c.expectedPageOne.size()), c.expectedPageOne);
        // The new page opens with an empty line ahead of the report heading, and the body goes on
        // with the first line that did not fit: L71, or L68 with the footer.
        EXPECT_EQ(out.mid(c.expectedPageOne.size(), 4),
                  (QStringList{formFeed, QString(), QStringLiteral("Heading"),
                               c.footer.isEmpty() ? QStringLiteral("L71") : QStringLiteral("L68")}));
        EXPECT_EQ(out.last(), formFeed) << "the closing form feed has no line end";
    }
}

TEST_F(TextPrinterTest, APageRangeWritesOnlyItsPagesWithTheFullReportsPageNumbers)
{
    {
        printclass w;
        w.pglen = 10;
        // With no bottom margin, the ten lines of a page are two heading lines and eight body
        // lines. Page 2 thus holds L9 to L16 and page 3 holds L17 to L24.
        w.bottommargin = 0;
        w.printall = false;
        w.stpgno = 2;
        w.enpageno = 3;
        w.openTarget(outFile(), true);
        for (const QString& line : numbered(1, 40))
            w.printline(line);
        w.endrepo();
    }
    const QString head1 = QChar(14) + padCentre(QStringLiteral("City Hospital"), 39) + QChar(14);
    auto head2 = [](int page) { return padCentre(QStringLiteral("MG Road"), 75) + u' ' + QString::number(page); };
    // Page 1 leaves no trace, not even its form feed, yet it is counted, so the first heading
    // written carries a 2. The two form feeds at the end are the one after the full page 3 and the
    // closing one; L25 to L40 add nothing.
    const QStringList expected = QStringList{head1, head2(2)} + numbered(9, 16) + QStringList{formFeed, head1, head2(3)} +
                                 numbered(17, 24) + QStringList{formFeed, formFeed};
    EXPECT_EQ(records(), expected);
}

TEST_F(TextPrinterTest, LineRulesPageLengthCommandEmptyLinesAndTheMarginBeforeALineCode)
{
    {
        printclass w;
        w.PRINHEADER = false;
        // With skippage off, the report ends with skipline empty lines in place of a form feed.
        w.skippage = false;
        w.skipline = 2;
        w.setpagelen(66);
        w.openTarget(outFile(), false);
        w.printline(QStringLiteral("first"));
        w.printline(QStringLiteral("second"));
        // A line with "@#" in it goes out as an empty line and still counts.
        w.printline(QStringLiteral("keep @# this out"));
        w.printline(QStringLiteral("   "), false);
        EXPECT_EQ(w.getcurrline(), 4) << "a blank line left out is not counted";
        w.printline(QStringLiteral("  "));
        w.syleft = 3;
        // The margin is added before the line code is looked for, so the line starts with a space
        // and its B is printed as text. Without a margin, the B of "Bxy" is taken off and "xy" is
        // printed bold and centred in 75 columns.
        w.printline(QStringLiteral("Bold?"), true, false, false, true);
        w.syleft = 0;
        w.printline(QStringLiteral("Bxy"), true, false, false, true);
        w.endrepo(true);
    }
    const QStringList out = records();
    const PrinterCodes& pc = app().printerCodes;
    // The page-length command shares a record with the first line, having no line end of its own.
    // Of the three empty records at the end, two are the skipline lines and the last is what
    // split() leaves after the final CR LF.
    EXPECT_EQ(out, (QStringList{QStringLiteral("\x1b" "C") + QChar(66) + QStringLiteral("first"), QStringLiteral("second"),
                                QString(), QStringLiteral("  "), QStringLiteral("   Bold?"),
                                pc.prnBoldOn + padCentre(QStringLiteral("xy"), 75) + pc.prnBoldOff, QString(), QString(),
                                QString()}));
}

TEST_F(TextPrinterTest, APageLengthOf140LinesGoesOutAsOneByteInEveryCodePage)
{
    struct Case {
        const char* codePage;
        QByteArray pound;
    };
    // Byte 140 means a letter in both code pages, and the pound sign has a different byte in each.
    // The command must go out unconverted while the text beside it is converted.
    for (const Case& c : {Case{"windows-1252", "\xa3"}, Case{"IBM437", "\x9c"}}) {
        setting(QStringLiteral("syprncodepg"), QString::fromLatin1(c.codePage));
        {
            printclass w;
            w.PRINHEADER = false;
            w.skippage = false;
            // Zero lines to skip and no form feed, so the output stops after the CR LF of "next".
            w.skipline = 0;
            w.setpagelen(140);
            w.openTarget(outFile(), false);
            w.printline(QStringLiteral("Fee \u00a3 5"));
            w.printline(QStringLiteral("next"));
            w.endrepo(true);
        }
        // The literal is split after \x8c because the F of "Fee" is a hex digit and would be read
        // into the escape.
        const QByteArray golden = QByteArray("\x1b" "C" "\x8c" "Fee ") + c.pound + " 5\r\nnext\r\n";
        EXPECT_EQ(bytesOf(outFile()), golden) << c.codePage;
        // The report window's draft keeps the command inside its text line; it goes out the same.
        EXPECT_EQ(printerLineBytes(QStringLiteral("\x1b" "C") + QChar(140) + QStringLiteral("Fee \u00a3 5"), c.codePage),
                  QByteArray("\x1b" "C" "\x8c" "Fee ") + c.pound + " 5\r\n")
            << c.codePage;
    }
}

TEST_F(TextPrinterTest, AReportFooterFillsTheLastPageDownToItsPlace)
{
    // Two lines leave a gap of four above the footer; six lines reach it exactly, so no empty line
    // is added.
    for (const int lines : {2, 6}) {
        {
            printclass w;
            w.PRINHEADER = false;
            w.pglen = 10;
            w.bottommargin = 0;
            w.PrintPgFTOnLastPage = true;
            w.setpagefooter(0, {QStringLiteral("F1"), QStringLiteral("F2")}, true, 3);
            w.openTarget(outFile(), false);
            for (const QString& line : numbered(1, lines))
                w.printline(line);
            w.endrepo();
        }
        // The footer keeps 3 lines: it starts on line 7, after empty lines when the page is short.
        const QStringList expected = numbered(1, lines) + QStringList(6 - lines, QString()) +
                                     QStringList{QStringLiteral("F1"), QStringLiteral("F2"), formFeed};
        EXPECT_EQ(records(), expected);
    }
}

TEST_F(TextPrinterTest, AHeadingLongerThanThePageGoesOnOverTheNextPageWithoutStartingAgain)
{
    {
        printclass w;
        w.PRINHEADER = false;
        w.pglen = 4;
        w.bottommargin = 0;
        // The empty line and H1 to H3 fill the four-line page. H4 and H5 carry on after the form
        // feed, and the body follows on the same page. A heading begun again on each page would
        // never fit and the body would never be reached.
        w.setrepheader({QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"), QStringLiteral("H4"),
                        QStringLiteral("H5")});
        w.openTarget(outFile(), true);
        w.printline(QStringLiteral("body"));
        w.endrepo();
    }
    const QStringList out = records();
    EXPECT_EQ(out, (QStringList{QString(), QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3"), formFeed,
                                QStringLiteral("H4"), QStringLiteral("H5"), QStringLiteral("body"), formFeed}));
}

TEST_F(TextPrinterTest, OneRunHoldsTheOutputAndAFailedRunReleasesIt)
{
    // Held by pointer so that the test can end this run at a chosen moment.
    auto first = std::make_unique<printclass>();
    first->openTarget(outFile(), false);
    printclass second;
    try {
        second.openTarget(QDir(home()).filePath(QStringLiteral("second.txt")), false);
        FAIL() << "a second run opened the held output";
    } catch (const Error& e) {
        // 55 is the error for a file that is already open, although the two names differ: the
        // channel is what is taken, not the file.
        EXPECT_EQ(e.number(), 55);
    }
    first.reset();   // the run ends without endrepo
    // The same object can try again after its failed openTarget.
    EXPECT_NO_THROW(second.openTarget(QDir(home()).filePath(QStringLiteral("second.txt")), false));
}

TEST_F(TextPrinterTest, PrinterPortsAreDevicePathsFromTheSetting)
{
    const QString device = QDir(home()).filePath(QStringLiteral("parallel2"));
    // Entries are parted by semicolons, and the space after one does no harm. Port names match in
    // either case, as "LPT2" finds lpt2.
    setting(QStringLiteral("syprnports"), QStringLiteral("lpt1=/dev/lp0; lpt2=") + device);
    EXPECT_EQ(portDevicePath(QStringLiteral("LPT2")), device);
    // A name that is not a port gives an empty path, while a port name without an entry throws, so
    // it cannot pass for a file name.
    EXPECT_EQ(portDevicePath(QStringLiteral("report.txt")), QString());
    EXPECT_THROW(portDevicePath(QStringLiteral("lpt3")), Error);
    QFile(device).open(QIODevice::WriteOnly);
    {
        printclass w;
        w.PRINHEADER = false;
        w.openTarget(QStringLiteral("LPT2"), false);
        w.printline(QStringLiteral("to the port"));
        w.endrepo();
    }
    EXPECT_EQ(bytesOf(device), QByteArray("to the port\r\n\f"));
    // If the port name were used as a path, a file of that name would appear in the working
    // folder; both spellings are checked.
    EXPECT_FALSE(QFile::exists(QStringLiteral("LPT2")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("lpt2")));
}

// Puts a script named lp at the front of PATH, so a test can see what would have been sent to the
// queue.
class RawQueueTest : public TextPrinterTest {
protected:
    void SetUp() override
    {
        TextPrinterTest::SetUp();
        ASSERT_TRUE(bin_.isValid());
        QFile lp(bin_.filePath(QStringLiteral("lp")));
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
        // With LP_FAIL set, the script prints that text and fails before recording anything.
        // Otherwise it writes its arguments one a line to job.args, and the empty loop leaves the
        // last argument, the report's path, in $last for the copy to job.bytes.
        lp.write("#!/bin/sh\n"
                 "[ -n \"$LP_FAIL\" ] && { echo \"lp: $LP_FAIL\"; exit 1; }\n"
                 "printf '%s\\n' \"$@\" > \"$LP_RECORD.args\"\n"
                 "for last; do :; done\n"
                 "cp \"$last\" \"$LP_RECORD.bytes\"\n");
        lp.close();
        lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath_ = qgetenv("PATH");
        // The old PATH stays behind the new folder because the script itself needs cp.
        qputenv("PATH", bin_.path().toUtf8() + ':' + oldPath_);
        qputenv("LP_RECORD", bin_.filePath(QStringLiteral("job")).toUtf8());
        app().editionCode = QStringLiteral("HMS");
    }
    // Environment variables outlive the fixture, so PATH is restored and a set LP_FAIL is removed
    // before the next test.
    void TearDown() override
    {
        qputenv("PATH", oldPath_);
        qunsetenv("LP_RECORD");
        qunsetenv("LP_FAIL");
        TextPrinterTest::TearDown();
    }
    // Prints one line to the report file, with alternatefile set so that the file then goes to the
    // print queue. The pound sign shows whether the bytes are changed on the way.
    void printToQueue(int copies)
    {
        printclass w;
        w.PRINHEADER = false;
        w.alternatefile = true;
        w.noOfCopies = copies;
        w.openTarget(programFile(QStringLiteral("report.txt")), false);
        w.printline(QStringLiteral("Fee \u00a3 12"));
        w.endrepo();
    }
    QTemporaryDir bin_;
    QByteArray oldPath_;
};

TEST_F(RawQueueTest, TheReportFileGoesRawToTheQueueOnceWithItsCopies)
{
    setting(QStringLiteral("syprnqueue"), QStringLiteral("ward-printer"));
    printToQueue(3);
    const QString report = programFile(QStringLiteral("report.txt"));
    // The three copies are left to lp through -n 3, so the file holds the report once. The title
    // joins the edition code set in SetUp with "..Report".
    EXPECT_EQ(QString::fromUtf8(bytesOf(bin_.filePath(QStringLiteral("job.args")))).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"-d", "ward-printer", "-o", "raw", "-n", "3", "-t", "HMS..Report", report}));
    EXPECT_EQ(bytesOf(bin_.filePath(QStringLiteral("job.bytes"))), QByteArray("Fee \xa3 12\r\n\f"))
        << "windows-1252 bytes, unchanged";
}

TEST_F(RawQueueTest, AMissingQueueOrAFailingLpIsReportedAndTheFileKept)
{
    // Nothing was typed: the box says that no printer is chosen, and where to choose one.
    ui().expectMessage(QStringLiteral("No printer is chosen for text printing, so nothing was printed"), MsgResult::Ok,
                       [] {
                           EXPECT_FALSE(noPrintQueueText().contains(QStringLiteral("typed"))) << "nothing was typed";
                           EXPECT_TRUE(noPrintQueueText().contains(QStringLiteral("\"Set Printer\"")));
                           EXPECT_TRUE(noPrintQueueText().contains(QStringLiteral("syprnqueue")));
                       });
    printToQueue(1);
    // Confirms that the message has appeared before the test goes on to print with a queue.
    ui().verifyDone();
    // The script writes job.args when it runs without LP_FAIL, so its absence shows that lp was
    // not called.
    EXPECT_FALSE(QFile::exists(bin_.filePath(QStringLiteral("job.args"))));
    // Once a queue is set the same document prints.
    setting(QStringLiteral("syprnqueue"), QStringLiteral("ward-printer"));
    printToQueue(1);
    EXPECT_EQ(bytesOf(bin_.filePath(QStringLiteral("job.bytes"))), QByteArray("Fee \xa3 12\r\n\f"));
    setting(QStringLiteral("syprnqueue"), QStringLiteral("ward-printer"));
    qputenv("LP_FAIL", "unknown destination");
    // The message carries lp's own output, here the text that the script builds from LP_FAIL.
    ui().expectMessage(QStringLiteral("Error Description lp: unknown destination"));
    printToQueue(1);
    // The report is still in its file after lp has failed, so the text is not lost.
    EXPECT_EQ(bytesOf(programFile(QStringLiteral("report.txt"))), QByteArray("Fee \xa3 12\r\n\f"));
}

}  // namespace
}  // namespace vitalora::test
