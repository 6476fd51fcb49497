// The small shared dialogs and the wait windows: what each shows, its keys, and what its opener
// reads back.

#include "support/fixture.h"
#include "support/screenshot.h"

#include "ui/form_runner.h"
#include "ui/small_dialogs.h"
#include "ui/wait_texts.h"
#include "ui/wait_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace vitalora::test {
namespace {

// Opens the shared dialogs and wait windows, drives them by key and click, and checks both what
// they show and what their opener gets back. The fixture registers the dialogs first, because the
// tests open them by name through openForm. A modal test queues a handler with expectForm and only
// then calls openForm, which runs the handler on the open form and returns the form's members as a
// map. The handler therefore has to bring about the closing of the form. The wait windows need no
// handler: they live as long as the port object that made them.
class SmallDialogsTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        // The test framework calls only this override, so the base class's set-up has to be called
        // from here.
        VitaloraTest::SetUp();
        registerSmallDialogs();
    }
};

TEST_F(SmallDialogsTest, WaitWindowShowsItsCaptionTableLineAndFooter)
{
    struct Case {
        QString text;
        QString footer;
        QString caption;
        QString mainLine;
        bool footerShown;
    };
    const QString serverOnly = QStringLiteral("This Backup is at server location only.");
    // The first line of the text becomes the caption, and what follows the line break goes in
    // capitals into the Importing Table line. Without a second line that place stays empty. An
    // empty text gives the caption Working...., and a footer of blanks counts as no footer.
    const Case cases[] = {
        {QStringLiteral("Creating Index on SYSTUN With Name SYSTUN_code"), {},
         QStringLiteral("Creating Index on SYSTUN With Name SYSTUN_code"), QStringLiteral("Importing Table ..."), false},
        {QStringLiteral("Please wait while BAckup in progress..\nBackup path at Server is d:\\bak\\hms.bak"), serverOnly,
         QStringLiteral("Please wait while BAckup in progress.."),
         QStringLiteral("Importing Table BACKUP PATH AT SERVER IS D:\\BAK\\HMS.BAK..."), true},
        {QString(), QStringLiteral("   "), QStringLiteral("Working...."), QStringLiteral("Importing Table ..."), false},
    };
    for (const Case& c : cases) {
        // Goes out of scope at the end of each pass, so every case gets a window of its own with
        // nothing left over from the case before.
        WidgetWaitWindow wait(c.text, c.footer);
        msgform* form = wait.widget();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(form->Label1->text(), c.mainLine);
        EXPECT_EQ(form->lblftrcap->isVisible(), c.footerShown) << c.text.toStdString();
        EXPECT_EQ(form->Label2->text(), QString());
        EXPECT_EQ(form->Label3->text(), QString());
        if (c.footerShown)
            saveScreenshot(*form, QStringLiteral("msgform"));
    }

    // The opener sets its progress text again and again, and may change the footer.
    QPointer<msgform> form;
    {
        // The inner block ends the life of the port while the QPointer outside it keeps watching
        // the window. A QPointer turns null when its object is deleted, so the check after the
        // block never touches a dead window.
        WidgetWaitWindow wait(QStringLiteral("Sorting,Please Wait........."), {});
        form = wait.widget();
        // The runs of blanks must survive into the caption unchanged, and a text of one line
        // leaves Label1 without a table name.
        wait.setText(QStringLiteral("Checking   For   Bill No. B/0042"));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Checking   For   Bill No. B/0042"));
        EXPECT_EQ(form->Label1->text(), QStringLiteral("Importing Table ..."));
        wait.setFooter(QStringLiteral("Step 2"));
        EXPECT_TRUE(form->lblftrcap->isVisible());
        // A footer of blanks hides the label again, by the same rule as at construction.
        wait.setFooter(QStringLiteral(" "));
        EXPECT_FALSE(form->lblftrcap->isVisible());
    }
    EXPECT_TRUE(form.isNull());   // gone with its port object

    // A msgform of its own takes its members when it is first shown.
    msgform own;
    own.tname = QStringLiteral("opd bills");
    own.ftrcaption = QStringLiteral("Footer");
    own.show();
    // No caption was given, so the title falls back to the same default as an empty wait text,
    // while tname is shown in capitals.
    EXPECT_EQ(own.windowTitle(), QStringLiteral("Working...."));
    EXPECT_EQ(own.Label1->text(), QStringLiteral("Importing Table OPD BILLS..."));
    EXPECT_EQ(own.lblftrcap->text(), QStringLiteral("Footer"));
    EXPECT_TRUE(own.lblftrcap->isVisible());
}

// PRMSG: the caption carries the progress text, PB1 the value, held within its maximum.
TEST_F(SmallDialogsTest, ProgressWindowShowsItsBarAndGoesWithItsPort)
{
    QPointer<PRMSG> form;
    {
        ProgressWaitWindow wait(QStringLiteral("Performing Task"), 20);
        form = wait.widget();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->PB1->maximum(), 20);
        wait.setProgress(5);
        wait.setText(QStringLiteral("Calculating Total for Radiology"));
        // Read after the text was changed, to show that a new caption leaves the bar where it was.
        EXPECT_EQ(form->PB1->value(), 5);
        EXPECT_EQ(form->windowTitle(), u"Calculating Total for Radiology");
        saveScreenshot(*form, QStringLiteral("prmsg"));
        // A QProgressBar ignores a value above its maximum and would stay at 5. The 99 has to be
        // cut to 20 before it reaches the bar, so that the bar shows full.
        wait.setProgress(99);
        EXPECT_EQ(form->PB1->value(), 20);
    }
    EXPECT_TRUE(form.isNull());
}

TEST_F(SmallDialogsTest, SpinnerTurnsOnceASecondAndEscapeCloses)
{
    // A text that is not one of the spinner's four signs comes back unchanged, and so does an
    // empty one.
    EXPECT_EQ(nextSpinnerText(QStringLiteral("*")), QStringLiteral("*"));
    EXPECT_EQ(nextSpinnerText(QString()), QString());

    frmwaitcap wait;
    EXPECT_EQ(wait.windowTitle(), QString());
    EXPECT_EQ(wait.Label1->text(), QStringLiteral("Please Wait while Reporting in Progress......."));
    EXPECT_EQ(wait.Timer1->interval(), 1000);
    // The timer runs from construction on, before the window is shown.
    EXPECT_TRUE(wait.Timer1->isActive());

    // The four seconds of the spinner, one tick at a time.
    QStringList seen{wait.Label2->text()};
    for (int tick = 0; tick < 4; ++tick) {
        wait.Timer1_Timer();
        seen.append(wait.Label2->text());
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("/"), QStringLiteral("-"), QStringLiteral("\\"), QStringLiteral("_"),
                                 QStringLiteral("/")}));

    // The timer itself drives it (on a shortened interval).
    wait.show();
    // Changing the interval of a running QTimer restarts it with the new one. The spinner stands
    // at /, so the next tick brings -, and a - that the polling misses comes round again four
    // ticks later, well within the two seconds.
    wait.Timer1->setInterval(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return wait.Label2->text() == QStringLiteral("-"); }, 2000));
    wait.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wait));
    QTest::keyClick(&wait, Qt::Key_Escape);
    EXPECT_FALSE(wait.isVisible());
}

TEST_F(SmallDialogsTest, SearchPromptGivesTheTextOnOkAndNothingAfterEscape)
{
    modal().expectForm(QStringLiteral("frmsrchstr"), [](QWidget* form) {
        // The form arrives as a plain QWidget and static_cast checks nothing, so the name given to
        // expectForm and the class named here have to agree.
        auto* prompt = static_cast<frmsrchstr*>(form);
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Please enter value to search"));
        prompt->activateWindow();
        // An ASSERT inside a lambda leaves only the lambda, not the test, and it compiles only
        // because the lambda returns void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(prompt));
        prompt->Text1->setFocus();
        QTest::keyClicks(prompt->Text1, QStringLiteral("ram"));
        QTest::keyClick(prompt->Text1, Qt::Key_Return);   // on to "&Ok", as Tab does
        EXPECT_TRUE(prompt->Command1->hasFocus());
        EXPECT_TRUE(prompt->isVisible());
        // The first Return only moved the focus; this second one, on the button, accepts the text
        // and ends the prompt.
        QTest::keyClick(prompt->Command1, Qt::Key_Return);
    });
    EXPECT_EQ(openForm(QStringLiteral("frmsrchstr"), {}, true).value(QStringLiteral("Text1")).toString(),
              QStringLiteral("ram"));

    modal().expectForm(QStringLiteral("frmsrchstr"), [](QWidget* form) {
        auto* prompt = static_cast<frmsrchstr*>(form);
        prompt->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(prompt));
        prompt->Text1->setFocus();
        // Types the same text as before, so that an empty result proves Escape threw it away and
        // not that nothing was entered.
        QTest::keyClicks(prompt->Text1, QStringLiteral("ram"));
        QTest::keyClick(prompt->Text1, Qt::Key_Escape);
    });
    // A key missing from the map also reads as an empty text, so this check does not tell a
    // cleared Text1 from one that was not returned.
    EXPECT_EQ(openForm(QStringLiteral("frmsrchstr"), {}, true).value(QStringLiteral("Text1")).toString(), QString());
}

TEST_F(SmallDialogsTest, RemarksAreTakenOnlyByOk)
{
    struct Case {
        const char* how;
        // The way out that is being tried; it runs last, after all the typing.
        std::function<void(frmGetTextRemarks*)> leave;
        QString remarks;
    };
    const QString typed = QStringLiteral("Was given\nOld remark, seen again");
    // The same text is typed in every case. Only F2 and Ok hand it back; the other three give the
    // opener its own Old remark again, not an empty text.
    const Case cases[] = {
        {"F2 key", [](frmGetTextRemarks* f) { QTest::keyClick(f->txtMultiline, Qt::Key_F2); }, typed},
        {"Ok button", [](frmGetTextRemarks* f) { f->cmdOK->click(); }, typed},
        {"Escape", [](frmGetTextRemarks* f) { QTest::keyClick(f->txtMultiline, Qt::Key_Escape); },
         QStringLiteral("Old remark")},
        {"Cancel button", [](frmGetTextRemarks* f) { f->cmdCancel->click(); }, QStringLiteral("Old remark")},
        {"close box", [](frmGetTextRemarks* f) { f->close(); }, QStringLiteral("Old remark")},
    };
    for (const Case& c : cases) {
        // The handler borrows c by reference, which holds because openForm runs it further down in
        // the same pass of the loop.
        modal().expectForm(QStringLiteral("frmGetTextRemarks"), [&](QWidget* form) {
            auto* f = static_cast<frmGetTextRemarks*>(form);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Remarks"));
            EXPECT_EQ(f->lblcap->text(), QStringLiteral("Discharge remarks"));
            EXPECT_EQ(f->txtMultiline->toPlainText(), QStringLiteral("Old remark"));
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            f->txtMultiline->setFocus();
            // Text is added at both ends, so the result shows that the old remark is edited in
            // place and not replaced.
            f->txtMultiline->moveCursor(QTextCursor::Start);
            QTest::keyClicks(f->txtMultiline, QStringLiteral("Was given"));
            QTest::keyClick(f->txtMultiline, Qt::Key_Return);   // a new line, not the next control
            f->txtMultiline->moveCursor(QTextCursor::End);
            QTest::keyClicks(f->txtMultiline, QStringLiteral(", seen again"));
            c.leave(f);
        });
        // Members go in and come back under the same names: strRemarks is read again after
        // closing, while strHeaderCaption only fills the label lblcap.
        const QVariantMap back = openForm(QStringLiteral("frmGetTextRemarks"),
                                          {{QStringLiteral("strRemarks"), QStringLiteral("Old remark")},
                                           {QStringLiteral("strHeaderCaption"), QStringLiteral("Discharge remarks")}},
                                          true);
        EXPECT_EQ(back.value(QStringLiteral("strRemarks")).toString(), c.remarks) << c.how;
    }
}

TEST_F(SmallDialogsTest, CashCreditShortCutAndBarSale)
{
    // A null name stands for the close box. Its answer is empty, so an opener can tell it from the
    // X of the Exit button.
    const std::pair<const char*, const char*> choices[] = {
        {"Command1", "C"}, {"Command2", "R"}, {"Command3", "X"}, {nullptr, ""}};
    for (const auto& [name, answer] : choices) {
        // The copy under the same name is needed because not every C++ standard lets a lambda
        // capture a structured binding directly.
        modal().expectForm(QStringLiteral("frmcashcredit"), [name = name](QWidget* form) {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Cash/Credit"));
            if (name)
                form->findChild<QPushButton*>(QString::fromLatin1(name))->click();
            else
                form->close();
        });
        EXPECT_EQ(openForm(QStringLiteral("frmcashcredit"), {}, true).value(QStringLiteral("retval")).toString(),
                  QString::fromLatin1(answer))
            << (name ? name : "close box");
    }
    frmcashcredit captions;
    EXPECT_EQ(captions.Command1->text(), QStringLiteral("&Cash"));
    EXPECT_EQ(captions.Command2->text(), QStringLiteral("C&redit"));
    EXPECT_EQ(captions.Command3->text(), QStringLiteral("E&xit"));

    modal().expectForm(QStringLiteral("frmshortcut"), [](QWidget* form) {
        auto* card = static_cast<frmshortcut*>(form);
        EXPECT_EQ(card->windowTitle(), QStringLiteral("Short Cut Keys"));
        QStringList texts;
        // The labels are found by object name, Label1_0 to Label1_7, so all eight have to keep
        // those names and their order.
        for (int i = 0; i < 8; ++i)
            texts.append(card->findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i))->text());
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Short Cut Keys"), QStringLiteral("Ctrl+F1: Current Day"),
                                      QStringLiteral("Ctrl+F2: Current Day/Time"), QStringLiteral("Ctrl+F3 for next day"),
                                      QStringLiteral("Ctrl+F5 for Previous day"),
                                      QStringLiteral("Ctrl+F6: First Day of the month"),
                                      QStringLiteral("Ctrl+F7: Last Day of month"),
                                      QStringLiteral("shift+F2: Calculator")}));
        EXPECT_FALSE(card->Command1->icon().isNull());
        // Ends the modal card; without it openForm below would go on waiting.
        card->Command1->click();
    });
    openForm(QStringLiteral("frmshortcut"), {}, true);

    modal().expectForm(QStringLiteral("frmbarsale"), [](QWidget* form) {
        auto* sale = static_cast<frmbarsale*>(form);
        EXPECT_EQ(sale->windowTitle(), QStringLiteral("frmbarsale"));
        // The bill number passed in does not reach this box, which still shows Text1 although
        // billno holds B/17.
        EXPECT_EQ(sale->bno->text(), QStringLiteral("Text1"));
        EXPECT_EQ(sale->billno.toString(), QStringLiteral("B/17"));
        EXPECT_EQ(sale->LASTBILLREMARKS.toString(), QStringLiteral("paid"));
        EXPECT_FALSE(sale->tc.isValid());
        // Running this again must leave the bill number that the opener set as it was.
        sale->billinit();
        EXPECT_EQ(sale->billno.toString(), QStringLiteral("B/17"));
        sale->close();
    });
    // The members in this map are set before the handler sees the form, so it can check them
    // straight away.
    openForm(QStringLiteral("frmbarsale"),
             {{QStringLiteral("billno"), QStringLiteral("B/17")}, {QStringLiteral("LASTBILLREMARKS"), QStringLiteral("paid")}},
             true);
}

}  // namespace
}  // namespace vitalora::test
