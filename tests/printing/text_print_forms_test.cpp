// The text writer's dialogs: the printer-ready dialog's routes (a typed port or file, "&Cancel"
// offering report.txt, the print queue, the close box), copies, page range and 12-inch pages as
// the writer takes them; a target that does not open asked for again; and the draft preview's
// screen text, pieces, saved copy and HTML page.

#include "printing/text_print_forms.h"

#include "data/app_state.h"
#include "data/common_settings.h"
#include "data/conversions.h"
#include "data/printer_codes.h"
#include "data/settings_store.h"
#include "printing/text_printer.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the printer dialog and the draft preview through scripted clicks and compares the bytes
// that reach the target file. A test queues its answers with modal() and ui() first, because the
// dialogs open inside the print run; it then starts a printclass, prints lines, ends with endrepo
// and reads the target back. The braces around many runs bound the life of the printclass, which
// can hold the one output channel. Settings go through the shared tuning cache, so what one run's
// dialog stores, such as the 12-inch box, shows in the next run's dialog.
class TextPrintFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        registerTextPrintForms();
        seedSettings(commonSettingsCatalogue());
        loadTuningCache();
        // A left margin would put spaces before the printed text and upset the byte comparisons,
        // which expect L1 in the first column.
        setTuning(QStringLiteral("syleft"), QStringLiteral("0"));
    }
    // Changes the cached value directly, without setTuning. An entry already under the code is
    // taken out first, so that add finds the code free.
    static void setting(const QString& code, const QString& value)
    {
        if (app().tuningCache.contains(code))
            app().tuningCache.remove(code);
        app().tuningCache.add(syprop{code, QString(), value}, code);
    }
    QString file(const QString& name) const { return QDir(home()).filePath(name); }
    // A file that does not open fails the test, and the caller goes on with empty bytes. EXPECT is
    // used since ASSERT cannot leave a function that returns a value.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    // The dialog answered by typing a target after "&Cancel" (its offer of report.txt when empty).
    void answerWith(const QString& target, std::function<void(fileName*)> more = {})
    {
        // Queued here and run later, when the dialog opens, which is why target and more are
        // captured by value. The call must therefore come before startreport.
        modal().expectForm(QStringLiteral("fileName"), [target, more](QWidget* form) {
            auto* d = static_cast<fileName*>(form);
            if (more)
                more(d);
            // This click keeps the dialog open and brings up the file row; cmdFileOk is what
            // accepts the name.
            d->cmdCancel->click();
            if (!target.isEmpty())
                d->Text1->setText(target);
            d->cmdFileOk->click();
        });
    }
    // The numbers show which page a line fell on. endrepo adds the closing form feed, so one line
    // gives L1, CR LF and a form feed.
    static void printPages(printclass& w, int lines)
    {
        for (int n = 1; n <= lines; ++n)
            w.printline(QStringLiteral("L%1").arg(n));
        w.endrepo();
    }
};

TEST_F(TextPrintFormsTest, TheDialogsChoiceOfTargetCopiesRangeAndTwelveInchPages)
{
    answerWith(file(QStringLiteral("out.txt")), [](fileName* d) {
        EXPECT_FALSE(d->chkenablepagelen->isChecked());
        d->chkprinall->setChecked(false);
        d->tpagefrom->setText(QStringLiteral("2"));
        d->tpageto->setText(QStringLiteral("2"));
        d->Combo1->setEditText(QStringLiteral("0"));
        d->chkenablepagelen->setChecked(true);
    });
    {
        printclass w;
        w.PRINHEADER = false;
        // A 12-line page takes ten body lines here, so of the 20 lines printed L1 to L10 fall on
        // page 1 and L11 to L20 on page 2.
        w.pglen = 12;
        w.startreport(false, false);
        EXPECT_EQ(w.noOfCopies, 1) << "copies 0 leaves one copy";
        printPages(w, 20);
    }
    // The H is the page length: 12 inches at 6 lines an inch make 72 lines, and character 72 is H.
    // The literal is split after \x1b because C is a hex digit and would be read into the escape.
    // L20 fills page 2, which brings a form feed with a line end; the closing form feed follows
    // without one.
    EXPECT_EQ(bytesOf(file(QStringLiteral("out.txt"))), QByteArray("\x1b" "CHL11\r\nL12\r\nL13\r\nL14\r\nL15\r\nL16\r\nL17\r\n"
                                                                   "L18\r\nL19\r\nL20\r\n\f\r\n\f"))
        << "only page 2, its first line behind the 12-inch page-length command";
    EXPECT_EQ(getTuning(QStringLiteral("sypg12inch")), QStringLiteral("Y"));

    // "&Cancel" offers report.txt, saved in the program folder's reports (never the working folder)
    // and told where; the box ticked from the setting, then cleared.
    const QString cwd = QDir::currentPath();
    // With home() as the working folder, a report saved under its bare name would land there,
    // where the check for report.txt below would find it.
    QDir::setCurrent(home());
    ui().expectMessage(QStringLiteral("The report was saved in ") +
                       QDir::toNativeSeparators(programFile(QStringLiteral("reports/report.txt"))));
    // An empty target leaves the offered name in Text1. The box comes up ticked because the run
    // before stored Y in sypg12inch.
    answerWith(QString(), [](fileName* d) {
        EXPECT_TRUE(d->chkenablepagelen->isChecked());
        d->chkenablepagelen->setChecked(false);
    });
    {
        printclass w;
        w.PRINHEADER = false;
        w.startreport(false, false);
        printPages(w, 1);
    }
    // The working folder belongs to the whole process, so it is put back before the results are
    // checked.
    QDir::setCurrent(cwd);
    EXPECT_EQ(bytesOf(programFile(QStringLiteral("reports/report.txt"))), QByteArray("L1\r\n\f"));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("report.txt"))));
    EXPECT_EQ(getTuning(QStringLiteral("sypg12inch")), QStringLiteral("N"));
}

// "&Save to file" asks where, starting in the program folder's reports, and the run says where it
// went; a typed name of a file that is there already is replaced only when the user says so; "&Set
// Printer" offers the queues lpstat lists and stores the one chosen or typed.
TEST_F(TextPrintFormsTest, SaveToFileAsksWhereAndSetPrinterStoresARawQueue)
{
    const QString chosen = file(QStringLiteral("ward list.txt"));
    // No cmdFileOk click follows: the name comes from the save dialog, answered below with a path
    // that has a space in it.
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* form) { static_cast<fileName*>(form)->cmdSave->click(); });
    ui().expectSaveFile(chosen).expectMessage(QStringLiteral("The report was saved in ") +
                                              QDir::toNativeSeparators(chosen));
    {
        printclass w;
        w.PRINHEADER = false;
        w.startreport(false, false);
        printPages(w, 1);
    }
    EXPECT_EQ(ui().suggestedSaves(), QStringList{programFile(QStringLiteral("reports/report.txt"))});
    EXPECT_EQ(bytesOf(chosen), QByteArray("L1\r\n\f"));

    // A typed name that is there already: "No" keeps the dialog open on the name, "Yes" replaces it.
    QDir().mkpath(programFile(QStringLiteral("reports")));
    // Placed in the reports folder because the bare name typed below is resolved there.
    QFile old(programFile(QStringLiteral("reports/old.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* form) {
        auto* d = static_cast<fileName*>(form);
        d->cmdCancel->click();
        d->Text1->setText(QStringLiteral("old.txt"));
        // The two clicks use the queued answers in order: the first meets No and leaves the dialog
        // open, the second meets Yes with the same name still in the box.
        d->cmdFileOk->click();
        EXPECT_TRUE(d->isVisible()) << "not replaced unasked";
        d->cmdFileOk->click();
    });
    ui().expectMessage(QStringLiteral("old.txt already exists. Do you want to replace it?"), MsgResult::No)
        .expectMessage(QStringLiteral("old.txt already exists. Do you want to replace it?"), MsgResult::Yes)
        .expectMessage(QStringLiteral("The report was saved in "));
    {
        printclass w;
        w.PRINHEADER = false;
        w.startreport(false, false);
        printPages(w, 2);
    }
    // The old content is gone: the file is replaced, not added to.
    EXPECT_EQ(bytesOf(programFile(QStringLiteral("reports/old.txt"))), QByteArray("L1\r\nL2\r\n\f"));

    // A stand-in lpstat lists two raw queues.
    setting(QStringLiteral("syprnqueue"), QString());
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile lpstat(QDir(bin.path()).filePath(QStringLiteral("lpstat")));
    ASSERT_TRUE(lpstat.open(QIODevice::WriteOnly));
    // Prints one queue name a line for -e and exits with 1 for another option, so the list fills
    // only if the dialog asks with -e.
    lpstat.write("#!/bin/sh\n[ \"$1\" = \"-e\" ] || exit 1\necho WARD_DOTMATRIX\necho BILLING_RAW\n");
    lpstat.close();
    lpstat.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin.path() + u':').toUtf8() + path);
    fileName dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.cmdSetPrinter->click();
    // PATH can go back at once, because the queues have been read by the time click() returns.
    qputenv("PATH", path);
    ASSERT_TRUE(dialog.cboQueue->isVisible());
    EXPECT_EQ(dialog.cboQueue->count(), 2);
    // lpstat names BILLING_RAW second, yet it stands first here: the list does not keep lpstat's
    // order.
    EXPECT_EQ(dialog.cboQueue->itemText(0), u"BILLING_RAW");
    dialog.cboQueue->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test emits
    // it itself.
    Q_EMIT dialog.cboQueue->activated(1);
    EXPECT_EQ(getTuning(QStringLiteral("syprnqueue")), u"WARD_DOTMATRIX");
    EXPECT_EQ(dialog.Label8->text(), u"Current Printer :WARD_DOTMATRIX");
    dialog.cboQueue->lineEdit()->setFocus();
    // Selecting the old name lets the typed one replace it; otherwise the letters would be added
    // to WARD_DOTMATRIX.
    dialog.cboQueue->lineEdit()->selectAll();
    QTest::keyClicks(dialog.cboQueue->lineEdit(), QStringLiteral("LAB_LABELS"));
    QTest::keyClick(dialog.cboQueue->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(getTuning(QStringLiteral("syprnqueue")), u"LAB_LABELS") << "a queue typed in";
}

// After "&Cancel" the file's label, its box and its button stand apart from one another and from
// "&Set Printer", the label whole, inside the window, whatever the size of the window's letters.
TEST_F(TextPrintFormsTest, AfterCancelTheFileRowStandsApartFromSetPrinterAtEveryLetterSize)
{
    for (const int points : {7, 9, 12, 16, 20}) {
        SCOPED_TRACE(points);
        fileName d;
        QFont font = d.font();
        // The font is set before show(), so the window is already in these letters when the click
        // brings up the file row.
        font.setPointSize(points);
        d.setFont(font);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        const QList<QWidget*> row{d.lblFile, d.Text1, d.cmdFileOk, d.cmdSetPrinter};
        for (QWidget* w : row) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            EXPECT_TRUE(d.rect().contains(w->geometry())) << w->objectName().toStdString();
        }
        // Starting j at i + 1 compares each pair once: four widgets give six pairs.
        for (qsizetype i = 0; i < row.size(); ++i)
            for (qsizetype j = i + 1; j < row.size(); ++j)
                EXPECT_FALSE(row[i]->geometry().intersects(row[j]->geometry()))
                    << row[i]->objectName().toStdString() << " over " << row[j]->objectName().toStdString();
        // A label narrower than its text would be cut off, which the overlap check above cannot
        // notice.
        EXPECT_GE(d.lblFile->width(), d.lblFile->fontMetrics().horizontalAdvance(d.lblFile->text()));
        EXPECT_TRUE(d.Text1->hasFocus());
        if (points == 9 || points == 12)
            saveScreenshot(d, QStringLiteral("print-dialog-after-cancel-%1pt").arg(points));
    }
}

TEST_F(TextPrintFormsTest, TheCloseBoxLeavesTheFirstPortAndAFreshDialogsAnswer)
{
    const QString device = file(QStringLiteral("parallel1"));
    // A plain file stands in for the port's device and is created before the run.
    QFile(device).open(QIODevice::WriteOnly);
    setting(QStringLiteral("syprnports"), QStringLiteral("lpt1=") + device);
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* form) {
        auto* d = static_cast<fileName*>(form);
        d->chkprinall->setChecked(false);
        d->Combo1->setEditText(QStringLiteral("4"));
        // Closing drops the changes just made: printall stays true and the copies stay 1, not 4.
        // The report still goes out, to the device set for lpt1.
        d->close();
    });
    printclass w;
    w.PRINHEADER = false;
    w.startreport(false, false);
    EXPECT_TRUE(w.printall);
    EXPECT_EQ(w.noOfCopies, 1);
    printPages(w, 1);
    EXPECT_EQ(bytesOf(device), QByteArray("L1\r\n\f"));
}

TEST_F(TextPrintFormsTest, ATargetThatDoesNotOpenIsReportedAndAskedForAgain)
{
    auto held = std::make_unique<printclass>();
    // Takes the output channel, so the first attempt of the run below fails with "File already
    // open". The second attempt is expected to fail on its folder instead, although the test
    // itself does not release held in between.
    held->openTarget(file(QStringLiteral("first.txt")), false);
    ui().expectMessage(QStringLiteral("NO FILE NAME File already open"));
    answerWith(file(QStringLiteral("no-such-folder/x.txt")));
    ui().expectMessage(QStringLiteral("NO FILE NAME Path/File access error"));
    answerWith(file(QStringLiteral("second.txt")));
    {
        printclass w;
        w.PRINHEADER = false;
        w.startreport(true, true);   // the preview first: the channel is still held
        printPages(w, 1);            // no preview window follows: the run went to a file
    }
    EXPECT_EQ(bytesOf(file(QStringLiteral("second.txt"))), QByteArray("L1\r\n\f"));
}

TEST_F(TextPrintFormsTest, ThePreviewShowsTheReportWithoutPrinterCodesInPieces)
{
    const PrinterCodes& pc = app().printerCodes;
    modal().expectForm(QStringLiteral("frmDosEDit"), [&pc](QWidget* form) {
        auto* d = static_cast<frmDosEDit*>(form);
        // The preview drops the bold and condensed codes and shows the form feed as the page-break
        // line. The text is complete here, so the window opens after the lines are printed, not at
        // startreport.
        EXPECT_EQ(d->Text1->toPlainText(), QStringLiteral("Total\nnext\n<---- PAGE BREAK ---->"));
        EXPECT_FALSE(d->cmdNext->isEnabled());
        d->Command2->click();
        d->Command1->click();
    });
    // The copy goes where the user chooses, the dialog opening on the program folder's reports.
    ui().expectSaveFile(programFile(QStringLiteral("copyReport.txt"))).expectMessage(QStringLiteral("File saved Path Is : "));
    {
        printclass w;
        w.PRINHEADER = false;
        w.startreport(false, true);
        w.printline(pc.prnBoldOn + QStringLiteral("Total") + pc.prnBoldOff);
        w.printline(pc.prnCondensedOn + QStringLiteral("next"));
        w.endrepo();
    }
    EXPECT_EQ(bytesOf(programFile(QStringLiteral("copyReport.txt"))),
              (pc.prnBoldOn + QStringLiteral("Total") + pc.prnBoldOff + QStringLiteral("\r\n") + pc.prnCondensedOn +
               QStringLiteral("next\r\n\f"))
                  .toLatin1())
        << "the saved copy keeps the printer codes";

    // One click and its result. Positions count from 1, hence the - 1 where the text is cut with
    // mid().
    struct Step {
        const char* button;
        qsizetype position;
        qsizetype shownFrom;
    };
    struct Case {
        qsizetype length;
        QList<Step> steps;
        bool paged;
    };
    // Paging starts at 32000 characters; 31999 still fit in one piece. Next moves on by 31000, so
    // pieces overlap by 1000 characters, and Back goes 32000 back: 62001 gives 30001. From 61001,
    // Next would reach 92001, past the end of 70000, so the position stops at 70000 and the text
    // stays as it was; Back then shows from 38000.
    const QList<Case> cases{
        {31999, {}, false},
        {32000, {{"Next", 31001, 31001}}, true},
        {70000,
         {{"Next", 31001, 31001}, {"Next", 62001, 62001}, {"Back", 30001, 30001}, {"Next", 61001, 61001},
          {"Next", 70000, 61001}, {"Back", 38000, 38000}},
         true},
    };
    for (const Case& c : cases) {
        QString text;
        // The alphabet repeats every 26 characters and 31000 is not a multiple of 26, so a piece
        // cut one place off differs: position 31001 holds an i.
        for (qsizetype n = 0; n < c.length; ++n)
            text += QChar(static_cast<char16_t>(u'a' + n % 26));
        QFile f(file(QStringLiteral("long.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toLatin1());
        f.close();
        frmDosEDit preview;
        // Set before show(), since the text and the buttons are checked as soon as the window is
        // shown.
        preview.flname = file(QStringLiteral("long.txt"));
        preview.show();
        EXPECT_EQ(preview.cmdNext->isEnabled(), c.paged);
        // Back is enabled along with Next even on the first piece; the length of the text decides,
        // not the position.
        EXPECT_EQ(preview.cmdBack->isEnabled(), c.paged);
        EXPECT_EQ(preview.Text1->toPlainText(), text.left(32000));
        for (const Step& s : c.steps) {
            (QLatin1String(s.button) == u"Next" ? preview.cmdNext : preview.cmdBack)->click();
            EXPECT_EQ(preview.position(), s.position) << c.length;
            EXPECT_EQ(preview.Text1->toPlainText(), text.mid(s.shownFrom - 1, 32000)) << c.length << " " << s.position;
        }
    }

    // A large window: buttons 500 twips above the bottom, the text box as wide as the window allows.
    frmDosEDit big;
    // Still holds the 70000 characters of the last case.
    big.flname = file(QStringLiteral("long.txt"));
    big.show();
    big.resize(900, 700);
    // At 15 twips a pixel, 500 twips come to 33 whole pixels.
    EXPECT_EQ(big.cmdNext->y(), 700 - big.cmdNext->height() - 33);
    EXPECT_EQ(big.Text1->width(), 900 - 2 * big.Text1->x());
    // QRect's bottom() is the last row inside the box, so + 1 gives its edge, and 13 pixels lie
    // between it and the buttons.
    EXPECT_EQ(big.Text1->geometry().bottom() + 1, big.cmdNext->y() - 13);
}

TEST_F(TextPrintFormsTest, TheHtmlPageOfTheDraft)
{
    const PrinterCodes& pc = app().printerCodes;
    // Both spaces of the run become &nbsp;, since HTML would fold them into one. Bold codes turn
    // into STRONG tags, the condensed code disappears, and CR LF with the form feed comes out as
    // CR LF and a single <br>.
    EXPECT_EQ(draftHtml(QStringLiteral("a  b") + pc.prnBoldOn + QStringLiteral("T") + pc.prnBoldOff + QStringLiteral("\r\n\f") +
                        pc.prnCondensedOn + QStringLiteral("x")),
              QStringLiteral("<HTML><BODY><FONT face='Courier New'>a&nbsp;&nbsp;b<STRONG>T</STRONG>\r\n<br>x"
                             "</Font></BODY></HTML>"));
}

}  // namespace
}  // namespace vitalora::test
