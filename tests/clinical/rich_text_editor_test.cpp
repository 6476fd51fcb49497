// The rich-text editor: the RTF it hands back through editRichText (bold, underline runs, bullets,
// centred lines, accented and \u characters, only blanks, Exit), typing and the formatting keys,
// find and replace, Save then OK, sentence case, F4 indenting, special characters, the colour
// chooser, copy and paste, the details panel, the lab module's test library captions and update, and the spell check
// against SPELLCHECK.

#include "support/screenshot.h"
#include "support/test_database.h"

#include "clinical/rich_text_documents.h"
#include "clinical/rich_text_editor_form.h"
#include "data/app_state.h"
#include "data/queries.h"
#include "masters/opened_forms.h"
#include "printing/rtf_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

namespace vitalora::test {
namespace {

// A document as a short text: each paragraph's alignment (L, C, R), "* " for a bulleted one,
// then its runs with *bold*, /italic/ and _underlined_ marks; paragraphs joined by " / ".
QString describe(const QTextDocument& document)
{
    // Marks are put on from the inside out: underline, then italic, then bold, so a bold
    // underlined x reads "*_x_*". An empty paragraph still gives its alignment, and a document
    // with one Return in it reads "L| / L|".
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment a = block.blockFormat().alignment();
        QString p = (a & Qt::AlignHCenter) ? QStringLiteral("C|") : (a & Qt::AlignRight) ? QStringLiteral("R|")
                                                                                          : QStringLiteral("L|");
        if (block.textList())
            p += QStringLiteral("* ");
        // A fragment is a stretch of text with one character format, so neighbouring runs that
        // look the same to this function can still be separate if their formats differ elsewhere,
        // for instance in colour.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString run = it.fragment().text();
            if (f.fontUnderline())
                run = u'_' + run + u'_';
            if (f.fontItalic())
                run = u'/' + run + u'/';
            if (f.fontWeight() >= QFont::Bold)
                run = u'*' + run + u'*';
            p += run;
        }
        paragraphs.append(p);
    }
    return paragraphs.join(QStringLiteral(" / "));
}

// Reads the markup into a fresh document first, so tests compare what a reader would see and not
// how the RTF happens to be written.
QString describeRtf(const QString& rtf)
{
    QTextDocument document;
    readRtf(rtf, document);
    return describe(document);
}

// Finds the button by its object name, "Toolbar1_" plus the tag. The assertion leaves just this
// helper when the button is missing; the calling test carries on.
void pressTool(frmRichtxt* form, const char* tag)
{
    auto* tool = form->Toolbar1->findChild<QToolButton*>(QStringLiteral("Toolbar1_") + QString::fromLatin1(tag));
    ASSERT_NE(tool, nullptr) << tag;
    QTest::mouseClick(tool, Qt::LeftButton);
}

// Sends the key to the widget itself, so the editor's own key handling is tested and not a tool
// bar button.
void ctrl(QWidget* w, Qt::Key key)
{
    QTest::keyClick(w, key, Qt::ControlModifier);
}

class RichTextEditorTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerRichTextEditor();
    }

    // Opens the editor through editRichText on the text; the script works it as a clerk would.
    QString edit(const QString& rtf, std::function<void(frmRichtxt*)> script, const RichTextDetails& details = {})
    {
        // The script is handed over before editRichText is called, because that call does not
        // return until the editor closes. The script runs while the form is open.
        modal().expectForm(QStringLiteral("frmRichtxt"), [script](QWidget* w) {
            auto* form = qobject_cast<frmRichtxt*>(w);
            ASSERT_NE(form, nullptr);
            script(form);
            // A script that left early, for example through a failed assertion, may leave the
            // editor open. Closing it here lets editRichText return, so the test ends instead of
            // waiting.
            if (form->isVisible())
                form->close();
        });
        return editRichText(rtf, QStringLiteral("Rich Text Box"), details);
    }

    // Fills the dictionary through the same function that takes a database connection and a word,
    // so the words are stored by the program's own rule.
    static void addWords(const QStringList& words)
    {
        for (const QString& w : words)
            addSpellWord(dbConnection(), w);
    }
};

// Runs each document through a whole editing session and compares the text handed back. The cases
// differ in how they end: OK must return the edited document, Exit the text the opener gave.
TEST_F(RichTextEditorTest, TheEditorHandsBackEachDocumentAsTheReaderExpectsIt)
{
    struct Case {
        const char* name;
        const char* rtf;
        std::function<void(frmRichtxt*)> script;
        const char* expected;   // describe() of the text handed back; nullptr: the empty text
    };
    // F8 is OK on the keyboard. Cases ending with Escape take the way of Exit instead.
    auto ok = [](frmRichtxt* f) { QTest::keyClick(f->RTB1, Qt::Key_F8); };
    const Case cases[] = {
        {"bold typed with Ctrl+B", "",
         [&](frmRichtxt* f) {
             // Ctrl+B is pressed again before the comma, since the format stays on for typing
             // until it is switched off; otherwise the comma would be bold too.
             QTest::keyClicks(f->RTB1, QStringLiteral("Dear "));
             ctrl(f->RTB1, Qt::Key_B);
             QTest::keyClicks(f->RTB1, QStringLiteral("Sir"));
             ctrl(f->RTB1, Qt::Key_B);
             QTest::keyClicks(f->RTB1, QStringLiteral(","));
             ok(f);
         },
         "L|Dear *Sir*,"},
        {"underline runs kept, text unchanged", "{\\rtf1\\ansi a \\ul b\\ulnone  c \\ul d\\ul0 e}", ok,
         "L|a _b_ c _d_e"},
        {"ulnone and ulw after Exit", "{\\rtf1\\ansi \\ul a\\ulnone \\ulw b\\ul0 c}",
         [](frmRichtxt* f) { QTest::keyClick(f->RTB1, Qt::Key_Escape); }, "L|_ab_c"},
        {"double underline after Exit", "{\\rtf1\\ansi x \\uldb y\\ulnone  z}",
         [](frmRichtxt* f) { QTest::keyClick(f->RTB1, Qt::Key_Escape); }, "L|x _y_ z"},
        {"bullets", "",
         [&](frmRichtxt* f) {
             QTest::keyClicks(f->RTB1, QStringLiteral("Rest"));
             // The button makes the current paragraph a list item, and Return carries the list on,
             // so "Fluids" gets its bullet without a second press.
             pressTool(f, "BULLET");
             QTest::keyClick(f->RTB1, Qt::Key_Return);
             QTest::keyClicks(f->RTB1, QStringLiteral("Fluids"));
             ok(f);
         },
         "L|* Rest / L|* Fluids"},
        {"centred heading, left body", "",
         [&](frmRichtxt* f) {
             QTest::keyClicks(f->RTB1, QStringLiteral("ADVICE"));
             pressTool(f, "CENTER");
             QTest::keyClick(f->RTB1, Qt::Key_Return);
             // Return carries the centring to the next paragraph, so the body has to be set left
             // again by hand.
             ctrl(f->RTB1, Qt::Key_L);
             QTest::keyClicks(f->RTB1, QStringLiteral("Walk daily"));
             ok(f);
         },
         "C|ADVICE / L|Walk daily"},
        {"accented and \\u characters", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\u945? \\u8364?}", ok,
         "L|caf\xc3\xa9 \xce\xb1 \xe2\x82\xac"},
        {"only blanks", "",
         [&](frmRichtxt* f) {
             // Four blanks count as no text, and the opener gets an empty string instead of an RTF
             // document without words.
             QTest::keyClicks(f->RTB1, QStringLiteral("    "));
             ok(f);
         },
         nullptr},
        {"only line breaks", "",
         [&](frmRichtxt* f) {
             // Line breaks are kept, unlike blanks: one Return makes two empty paragraphs, and
             // they come back as a document.
             QTest::keyClick(f->RTB1, Qt::Key_Return);
             ok(f);
         },
         "L| / L|"},
        {"Exit gives the opener's text back", "{\\rtf1\\ansi {\\b kept}}",
         [](frmRichtxt* f) {
             // The typed word must not reach the opener, although the document has changed by the
             // time Exit is pressed.
             QTest::keyClicks(f->RTB1, QStringLiteral("lost"));
             QTest::mouseClick(f->cmdcancel, Qt::LeftButton);
         },
         "L|*kept*"},
    };
    for (const Case& c : cases) {
        const QString back = edit(QString::fromLatin1(c.rtf), c.script);
        // A null expectation stands for the empty string. It is checked apart because describeRtf
        // would show an empty document as "L|".
        if (!c.expected) {
            EXPECT_EQ(back, u"") << c.name;
            continue;
        }
        EXPECT_TRUE(back.startsWith(QStringLiteral("{\\rtf"))) << c.name;
        // The expected texts hold UTF-8 bytes for the accented and Greek letters and the euro
        // sign, so they are decoded as UTF-8, while the RTF sources are plain ASCII.
        EXPECT_EQ(describeRtf(back), QString::fromUtf8(c.expected)) << c.name;
    }
    modal().verifyDone();
}

TEST_F(RichTextEditorTest, AClerkTypesALetterSavesItAndOkHandsBackWhatTheFileHolds)
{
    const QString path = home() + QStringLiteral("/letter.rtf");
    ui().expectSaveFile(path);
    // Declared outside the script so that the file's content, read while the editor is open, can
    // be compared with the returned text after it has closed.
    QString fileText;
    const QString back = edit(QString(), [&](frmRichtxt* f) {
        EXPECT_EQ(QApplication::focusWidget() ? f->RTB1->hasFocus() || f->RTB1 == f->focusWidget() : true, true);
        QTest::keyClicks(f->RTB1, QStringLiteral("To the Medical Superintendent"));
        QTest::keyClick(f->RTB1, Qt::Key_Return);
        ctrl(f->RTB1, Qt::Key_U);
        QTest::keyClicks(f->RTB1, QStringLiteral("Sub: discharge"));
        // Underline is switched off before Return; left on, it would run into the last line, which
        // is expected plain.
        ctrl(f->RTB1, Qt::Key_U);
        QTest::keyClick(f->RTB1, Qt::Key_Return);
        QTest::keyClicks(f->RTB1, QStringLiteral("The patient is fit."));
        saveScreenshot(*f, QStringLiteral("vitalora-rich-text-editor"));
        pressTool(f, "SAVE");
        EXPECT_EQ(f->RTB1->toPlainText(), u"To the Medical Superintendent\nSub: discharge\nThe patient is fit.")
            << "Save keeps the document";
        // The file is read before OK is pressed, so it can hold only what Save wrote.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        fileText = QString::fromLatin1(file.readAll());
        QTest::mouseClick(f->cmdok, Qt::LeftButton);
    });
    // The two texts must be equal character by character, which is stricter than the check on
    // their look that follows.
    EXPECT_EQ(back, fileText);
    EXPECT_EQ(describeRtf(back), u"L|To the Medical Superintendent / L|_Sub: discharge_ / L|The patient is fit.");
    ui().verifyDone();
}

// The keys and the tool bar decide differently. Ctrl+B follows a switch of its own that starts
// off, whereas the button reads the selection and turns it round.
TEST_F(RichTextEditorTest, KeyboardTogglesKeepTheirOwnStateWhileTheToolbarInvertsTheSelection)
{
    edit(QStringLiteral("{\\rtf1\\ansi {\\b bold}}"), [](frmRichtxt* f) {
        f->RTB1->selectAll();
        // The text is bold already, yet the first press leaves it bold: the switch goes from off
        // to on and is then applied. The second press takes the bold away.
        ctrl(f->RTB1, Qt::Key_B);
        EXPECT_EQ(describe(*f->RTB1->document()), u"L|*bold*") << "the first Ctrl+B switches bold on";
        ctrl(f->RTB1, Qt::Key_B);
        EXPECT_EQ(describe(*f->RTB1->document()), u"L|bold");
        // The selection is plain at this point, so the button makes it bold with one press, and
        // the next press makes it plain again.
        pressTool(f, "BOLD");
        EXPECT_EQ(describe(*f->RTB1->document()), u"L|*bold*");
        pressTool(f, "BOLD");
        EXPECT_EQ(describe(*f->RTB1->document()), u"L|bold") << "the tool bar inverts at once";
        ctrl(f->RTB1, Qt::Key_I);
        ctrl(f->RTB1, Qt::Key_R);
        EXPECT_EQ(describe(*f->RTB1->document()), u"R|/bold/");
    });
}

TEST_F(RichTextEditorTest, FindNextWrapsOnlyFromTheEndAndReplaceNeedsAText)
{
    // The opener's text need not be RTF; this one is plain and appears in the editor as it stands.
    edit(QStringLiteral("Pain in chest. pain in back."), [this](frmRichtxt* f) {
        // Replace stays disabled while the search text is empty.
        EXPECT_FALSE(f->cmdreplace->isEnabled());
        QTest::keyClicks(f->txtfind, QStringLiteral("pain"));
        EXPECT_TRUE(f->cmdreplace->isEnabled());
        QTextCursor start(f->RTB1->document());
        f->RTB1->setTextCursor(start);
        QTest::mouseClick(f->cmdfind, Qt::LeftButton);
        EXPECT_EQ(f->RTB1->textCursor().selectionStart(), 0) << "not case-sensitive";
        // The first match remains selected, so the next search starts behind it. "Pain in chest. "
        // is 15 characters long, which puts the lower-case "pain" at position 15.
        QTest::mouseClick(f->Check1, Qt::LeftButton);   // Match Case
        QTest::mouseClick(f->cmdfind, Qt::LeftButton);
        EXPECT_EQ(f->RTB1->textCursor().selectionStart(), 15);
        // The selection ends at 19 of 28 characters. The search does not go back to the top from
        // there, since that happens only when the cursor stands at the very end.
        QTest::mouseClick(f->cmdfind, Qt::LeftButton);
        EXPECT_EQ(f->RTB1->textCursor().selectionStart(), 15) << "nothing further: the selection stays";

        ui().expectMessage(QStringLiteral("Please enter text to be replaced with."));
        QTest::mouseClick(f->cmdreplace, Qt::LeftButton);
        EXPECT_TRUE(f->txtreplace->hasFocus() || f->focusWidget() == f->txtreplace);
        QTest::keyClicks(f->txtreplace, QStringLiteral("ache"));
        // The match at 15 is still selected from the last search, and it is what gets replaced;
        // the refused attempt before it changed nothing.
        QTest::mouseClick(f->cmdreplace, Qt::LeftButton);
        EXPECT_EQ(f->RTB1->toPlainText(), u"Pain in chest. ache in back.");

        QTextCursor end(f->RTB1->document());
        end.movePosition(QTextCursor::End);
        f->RTB1->setTextCursor(end);
        // Match Case is still ticked, so the capital letter matters: the sole match is at 0, and
        // the search can reach it only by starting again from the top.
        f->txtfind->setText(QStringLiteral("Pain"));
        QTest::mouseClick(f->cmdfind, Qt::LeftButton);
        EXPECT_EQ(f->RTB1->textCursor().selectionStart(), 0) << "from the very end the search starts again";
        QTest::keyClick(f->RTB1, Qt::Key_Escape);
    });
    ui().verifyDone();
}

TEST_F(RichTextEditorTest, IndentingSpecialCharactersAndSentenceCase)
{
    edit(QString(), [](frmRichtxt* f) {
        QTest::keyClick(f->RTB1, Qt::Key_F5);
        EXPECT_TRUE(f->Frame6->isVisible());
        // The number typed in the space settings is what F4 uses, so F4 puts three blanks before
        // each selected line, not just before the first.
        f->kvspaces->setText(QStringLiteral("3"));
        QTest::keyClicks(f->RTB1, QStringLiteral("a"));
        QTest::keyClick(f->RTB1, Qt::Key_Return);
        QTest::keyClicks(f->RTB1, QStringLiteral("b"));
        f->RTB1->selectAll();
        QTest::keyClick(f->RTB1, Qt::Key_F4);
        EXPECT_EQ(f->RTB1->toPlainText(), u"   a\n   b");

        f->RTB1->clear();
        // A font other than that of the special characters is chosen first, so the check below can
        // tell the two apart.
        f->fontcombo->setEditText(QStringLiteral("Times New Roman"));
        QTest::keyClick(f->RTB1, Qt::Key_F9);
        EXPECT_TRUE(f->frmadvance->isVisible());
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("cmdspecialchar_20")), Qt::LeftButton);
        QTest::keyClicks(f->RTB1, QStringLiteral("C"));
        EXPECT_EQ(f->RTB1->toPlainText(), u"\u00b0C");
        // The degree sign must come in Arial and the C typed after it in the chosen font. Runs of
        // the same format merge into one fragment, so two entries in the list prove that inserting
        // the sign did not change the font for the typing that follows.
        const QTextBlock block = f->RTB1->document()->firstBlock();
        QStringList fonts;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            fonts.append(it.fragment().charFormat().fontFamilies().toStringList().value(0));
        EXPECT_EQ(fonts, QStringList({QStringLiteral("Arial"), QStringLiteral("Times New Roman")}));

        f->RTB1->setPlainText(QStringLiteral("this is it. and so. on"));
        QTest::mouseClick(f->cmdsentence, Qt::LeftButton);
        EXPECT_EQ(f->RTB1->toPlainText(), u"This is it. And so. On");
        QTest::keyClick(f->RTB1, Qt::Key_Escape);
    });
}

TEST_F(RichTextEditorTest, ACancelledColourLeavesTheColourAndCopyGivesRichAndPlainText)
{
    // The colour table opens with an empty entry, number 0, so \cf1 means the blue defined right
    // after it.
    edit(QStringLiteral("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}\\cf1 blue}"), [this](frmRichtxt* f) {
        f->RTB1->selectAll();
        // No colour stands for a cancelled chooser. The text must then stay blue and not turn to
        // some default.
        ui().expectColour(std::nullopt);
        pressTool(f, "PAINT");
        EXPECT_EQ(f->RTB1->textCursor().charFormat().foreground().color(), QColor(0, 0, 255));
        ui().expectColour(QColor(Qt::red));
        pressTool(f, "PAINT");
        EXPECT_EQ(f->RTB1->textCursor().charFormat().foreground().color(), QColor(Qt::red));

        pressTool(f, "COPY");
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // The clipboard carries two forms of the text: other programs that take just plain text
        // get the word, and those that know RTF get the formatting as well.
        EXPECT_EQ(data->text(), u"blue") << "plain text, not the markup";
        EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
        // Moving to the end drops the selection. Pasting over it would replace the text and leave
        // "blue" instead of "blueblue".
        QTextCursor end = f->RTB1->textCursor();
        end.movePosition(QTextCursor::End);
        f->RTB1->setTextCursor(end);
        pressTool(f, "PASTE");
        EXPECT_EQ(f->RTB1->toPlainText(), u"blueblue");
        EXPECT_EQ(f->RTB1->document()->lastBlock().begin().fragment().charFormat().foreground().color(),
                  QColor(Qt::red));
        QTest::keyClick(f->RTB1, Qt::Key_Escape);
    });
    ui().verifyDone();
}

// Rows come from two sources, first the numbered texts and then the caption pairs. Those without a
// text are left out, and one empty row ends the list.
TEST_F(RichTextEditorTest, TheDetailsPanelListsTheOfferedTextsAndCopiesOneIntoTheDocument)
{
    RichTextDetails details;
    details.showDetails = true;
    // Positions count from 0 and captions from 1, so det[2] without a caption is listed as "3".
    // The caption of det[1] is all blanks and counts as missing, so it is listed as "2".
    details.det[2] = QStringLiteral("Third text");
    details.det[1] = QStringLiteral("Second");
    details.detcap[1] = QStringLiteral("   ");
    // The first of each pair is the text and the second its caption. The caption is listed
    // trimmed, and the pair called "Nothing" is dropped because its text is blank. That makes two
    // numbered rows, one pair and the empty row: four.
    details.colldetcap = {{QStringLiteral("{\\rtf1\\ansi {\\b <<Name>>}}"), QStringLiteral(" Patient name ")},
                          {QStringLiteral("  "), QStringLiteral("Nothing")}};
    edit(QStringLiteral("Dear "), [](frmRichtxt* f) {
        EXPECT_TRUE(f->detcapvisible);
        EXPECT_TRUE(f->Frame4->isVisible());
        ASSERT_EQ(f->fg1->rowCount(), 4);
        EXPECT_EQ(f->fg1->item(0, 0)->text(), u"2");
        EXPECT_EQ(f->fg1->item(1, 0)->text(), u"3");
        EXPECT_EQ(f->fg1->item(2, 0)->text(), u"Patient name");
        // The copied text goes in at the cursor, so the cursor is put behind "Dear " first.
        QTextCursor end(f->RTB1->document());
        end.movePosition(QTextCursor::End);
        f->RTB1->setTextCursor(end);
        QTest::mouseClick(f->fg1->viewport(), Qt::LeftButton, {}, f->fg1->visualItemRect(f->fg1->item(2, 0)).center());
        EXPECT_EQ(f->Detailtxt->toPlainText(), u"<<Name>>");
        QTest::mouseClick(f->Cmdcopydetail, Qt::LeftButton);
        // The text brings its own bold along, and the words already there stay plain.
        EXPECT_EQ(describe(*f->RTB1->document()), u"L|Dear *<<Name>>*");
        f->fg1->setCurrentCell(3, 0);
        EXPECT_EQ(f->Detailtxt->toPlainText(), u"");
        QTest::mouseClick(f->Cmdcopydetail, Qt::LeftButton);
        EXPECT_EQ(f->RTB1->toPlainText(), u"Dear <<Name>>") << "the empty last row copies nothing";
        QTest::keyClick(f->RTB1, Qt::Key_Escape);
    }, details);

    // Asking for the panel is not enough: with no text to offer it stays hidden.
    edit(QString(), [](frmRichtxt* f) {
        EXPECT_FALSE(f->detcapvisible);
        EXPECT_FALSE(f->Frame4->isVisible());
        QTest::keyClick(f->RTB1, Qt::Key_Escape);
    }, RichTextDetails{true, {}, {}, {}, {}});
}

// In the lab module the captions come from the test's row in testlib and the current document can
// be written back to that row, in the column belonging to the chosen view.
TEST_F(RichTextEditorTest, TheLabModuleCaptionsTheTextsFromTheTestLibraryAndUpdatesTheChosenView)
{
    executeQuery(SqlFragment(QStringLiteral("create table testlib (code varchar(10), Name varchar(40), NAME1 varchar(30), "
                                            "name2 varchar(30), NAME3 varchar(30), INT1 text, INT2 text, INT3 text, "
                                            "isUploaded integer)")));
    // name2 is a blank and isUploaded is 1 on purpose: the first shows the fall-back to the
    // number, the second lets the update be seen resetting the mark to 0.
    executeQuery(SqlFragment(QStringLiteral("insert into testlib (code, Name, NAME1, name2, NAME3, isUploaded) "
                                            "values ('CBC', 'Blood count', 'Normal', ' ', 'Anaemia', 1)")));
    app().productId = QStringLiteral("RAZU");
    RichTextDetails details;
    details.showDetails = true;
    details.TESTCODE = QStringLiteral("CBC");
    details.det[0] = QStringLiteral("Within limits");
    details.det[1] = QStringLiteral("Second view");
    details.det[2] = QStringLiteral("Low haemoglobin");
    // The library names three views, so the text at position 10 has no caption there and is listed
    // by its number, 11.
    details.det[10] = QStringLiteral("Eleventh");
    details.detcap[0] = QStringLiteral("Ignored in the lab module");
    details.colldetcap = {{QStringLiteral("Not listed"), QStringLiteral("Placeholder")}};
    edit(QStringLiteral("Report"), [this](frmRichtxt* f) {
        EXPECT_TRUE(f->Frame8->isVisible());
        // Four numbered texts and the empty row make five. The caption pair is not listed in the
        // lab module, and neither is the opener's own caption for the first text.
        ASSERT_EQ(f->fg1->rowCount(), 5);
        const QStringList captions{f->fg1->item(0, 0)->text(), f->fg1->item(1, 0)->text(), f->fg1->item(2, 0)->text(),
                                   f->fg1->item(3, 0)->text()};
        EXPECT_EQ(captions, (QStringList{"Normal", "2", "Anaemia", "11"}));
        saveScreenshot(*f, QStringLiteral("rich_text_editor_lab_module"));

        // The view is the numbered text chosen in the grid; No writes nothing.
        QTest::mouseClick(f->fg1->viewport(), Qt::LeftButton, {}, f->fg1->visualItemRect(f->fg1->item(2, 0)).center());
        ui().expectMessage(QStringLiteral("Are you sure You want to update Test Library for Blood count and view 3"),
                           MsgResult::No);
        QTest::mouseClick(f->cmdUpdate, Qt::LeftButton);
        // Read from the database while the editor is still open: after No, the third view must
        // still be empty.
        EXPECT_TRUE(lookupField(QStringLiteral("code"), QStringLiteral("CBC"), QStringLiteral("testlib"), QStringLiteral("INT3")).isEmpty());
        // Part of the message is enough to match it. The row clicked is captioned "Anaemia", but
        // it comes from det[2] and so counts as view 3.
        ui().expectMessage(QStringLiteral("and view 3"), MsgResult::Yes);
        QTest::mouseClick(f->cmdUpdate, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible()) << "the editor stays open";
        f->fg1->setCurrentCell(4, 0);
        QTest::mouseClick(f->cmdUpdate, Qt::LeftButton);   // the empty last row names no view: no question
        QTest::keyClick(f->RTB1, Qt::Key_Escape);
    }, details);
    // The update stored the document when Yes was answered, so leaving with Escape afterwards does
    // not take it back. The view is stored as RTF, hence the conversion before comparing.
    EXPECT_EQ(rtfToPlainText(lookupField(QStringLiteral("code"), QStringLiteral("CBC"), QStringLiteral("testlib"), QStringLiteral("INT3"))).trimmed(), u"Report");
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("CBC"), QStringLiteral("testlib"), QStringLiteral("isUploaded")), u"0");

    // Outside the lab module the opener's captions stand, and a test code still offers the update.
    app().productId = QStringLiteral("VELA");
    // With the same details, the four numbered texts fill rows 0 to 3 and the caption pair now
    // follows in row 4.
    edit(QString(), [](frmRichtxt* f) {
        EXPECT_EQ(f->fg1->item(0, 0)->text(), u"Ignored in the lab module");
        EXPECT_EQ(f->fg1->item(4, 0)->text(), u"Placeholder");
        EXPECT_TRUE(f->Frame8->isVisible());
        QTest::keyClick(f->RTB1, Qt::Key_Escape);
    }, details);
}

// Three runs over one text. The first adds one unknown word and declines another, the second asks
// just for the declined one, and the third has nothing left to ask.
TEST_F(RichTextEditorTest, SpellCheckMarksUnknownWordsAddsOneAndTheSecondRunIsClean)
{
    // The words are stored in small letters, yet "The" in the text raises no question, so the
    // lookup does not depend on case.
    addWords({QStringLiteral("the"), QStringLiteral("patient"), QStringLiteral("has"), QStringLiteral("and")});
    // A run of 45 letters is in no dictionary, but no question is expected for it: the check
    // passes over it.
    const QString longWord(45, u'x');
    const QString text = QStringLiteral("The patient has Dyspnoea, dyspnoea and oedema ") + longWord;
    edit(text, [&](frmRichtxt* f) {
        // The word occurs twice and is asked about once. After Yes it is in the dictionary, and
        // the later "dyspnoea" is found there despite its small letter. The message shows it in
        // capitals, while the selection keeps the spelling of the text.
        ui().expectMessage(QStringLiteral("Word DYSPNOEA is not in the dictionary, do you want to add it now."),
                           MsgResult::Yes, [f] {
                               EXPECT_EQ(f->RTB1->textCursor().selectedText(), u"Dyspnoea");
                               // The red mark is an extra selection, which lies over the view and
                               // is not part of the document. It therefore cannot end up in the
                               // RTF handed back.
                               const auto marks = f->RTB1->extraSelections();
                               ASSERT_EQ(marks.size(), 1);
                               EXPECT_EQ(marks[0].format.foreground().color(), QColor(Qt::red));
                               EXPECT_EQ(marks[0].cursor.selectedText(), u"Dyspnoea");
                           });
        // No leaves the word unknown, so the next run asks about it again.
        ui().expectMessage(QStringLiteral("Word OEDEMA "), MsgResult::No);
        ui().expectMessage(QStringLiteral("SPELL CHECK COMPLETE    "));
        QTest::keyClick(f->RTB1, Qt::Key_F7);
        EXPECT_TRUE(f->RTB1->extraSelections().isEmpty());
        EXPECT_EQ(f->RTB1->toPlainText(), text) << "the check changes no text";

        ui().expectMessage(QStringLiteral("Word OEDEMA "), MsgResult::Yes);
        ui().expectMessage(QStringLiteral("SPELL CHECK COMPLETE"));
        pressTool(f, "SPELL");
        ui().expectMessage(QStringLiteral("SPELL CHECK COMPLETE"));
        QTest::keyClick(f->RTB1, Qt::Key_F7);
        QTest::keyClick(f->RTB1, Qt::Key_Escape);
    });
    ui().verifyDone();
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("dyspnoea"), QStringLiteral("SPELLCHECK"),
                          QStringLiteral("code")),
              u"Dyspnoea")
        << "stored as typed";
    // Four words from the start, then Dyspnoea and oedema. The long word was never added.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SPELLCHECK")), 6);
}

TEST_F(RichTextEditorTest, NewOpenPrintAndTheHelpKey)
{
    const QString path = home() + QStringLiteral("/format.rtf");
    {
        // The inner block closes the file, so its content is fully written before the editor opens
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi\\ansicpg1252 {\\b Diagnosis:} caf\\'e9}");
    }
    edit(QString(), [&](frmRichtxt* f) {
        ui().expectMessage(QStringLiteral("Press F4 to insert Blank spaces in the selected Text \nPress F5 for Space Settings"));
        QTest::keyClick(f->RTB1, Qt::Key_F1);
        QTest::keyClicks(f->RTB1, QStringLiteral("draft"));
        ui().expectMessage(QStringLiteral("Do You Want To Save The Existing Data"), MsgResult::Yes);
        // An empty path stands for a cancelled file choice. The clerk asked to save and nothing
        // was saved, so New must not clear the draft.
        ui().expectSaveFile(QString());
        ui().expectMessage(QStringLiteral("Invalid File Name; Can't save"));
        pressTool(f, "NEW");
        EXPECT_EQ(f->RTB1->toPlainText(), u"draft");
        // Here the clerk gives the draft up, and this time New empties the editor.
        ui().expectMessage(QStringLiteral("Do You Want To Save The Existing Data"), MsgResult::No);
        pressTool(f, "NEW");
        EXPECT_EQ(f->RTB1->toPlainText(), u"");

        ui().expectOpenFile(path);
        pressTool(f, "OPEN");
        EXPECT_EQ(describe(*f->RTB1->document()), u"L|*Diagnosis:* caf\u00e9");
        EXPECT_EQ(f->windowTitle(), QFileInfo(path).absoluteFilePath());
        // The document opened before must still be there after the cancelled choice.
        ui().expectOpenFile(QString());
        pressTool(f, "OPEN");
        EXPECT_EQ(f->RTB1->toPlainText(), u"Diagnosis: caf\u00e9") << "a cancelled open changes nothing";

        ui().expectPrinter(QString());
        pressTool(f, "PRINT");
        QTest::keyClick(f->RTB1, Qt::Key_Escape);
    });
    ui().verifyDone();
}

// Each word is given as position and text. Digits, apostrophes and accented letters end a word, so
// "don't" is checked as "don" and "t". Positions count characters, not bytes: the é takes two
// bytes in UTF-8, yet the s behind it is at 4.
TEST(RichTextRules, SpellWordsAreRunsOfAsciiLetters)
{
    struct Case {
        const char* text;
        const char* words;
    };
    const Case cases[] = {
        {"Hello, world", "0:Hello 7:world"},
        {"don't", "0:don 4:t"},
        {"abc123def", "0:abc 6:def"},
        {"caf\xc3\xa9s", "0:caf 4:s"},
        {"  end", "2:end"},
        {"123 ...", ""},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const SpellWord& w : spellWords(QString::fromUtf8(c.text)))
            got.append(QStringLiteral("%1:%2").arg(w.position).arg(w.word));
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(c.words)) << c.text;
    }
}

TEST(RichTextRules, SentenceCaseBlanksAndWidths)
{
    // The first letter and a letter after a full stop become capitals, also with two blanks
    // between or none. A line break after the full stop, a blank at the start of the text and a
    // doubled full stop leave the letter as it is, and a text of blanks becomes empty.
    const std::pair<const char*, const char*> sentences[] = {
        {"this is it. and so. on", "This is it. And so. On"},
        {"a.b", "A.B"},
        {"one.  two", "One.  Two"},
        {"one.\ntwo", "One.\ntwo"},
        {" lower", " lower"},
        {"end.. next", "End.. next"},
        {"   ", ""},
    };
    for (const auto& [in, out] : sentences)
        EXPECT_EQ(sentenceCase(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;

    // The digits 3 and 9 are taken as typed. Zero, two digits, letters and an empty box fall back
    // to 5.
    const std::pair<const char*, int> blanks[] = {{"3", 3}, {"0", 5}, {"12", 5}, {"abc", 5}, {"9", 9}, {"", 5}};
    for (const auto& [typed, n] : blanks)
        EXPECT_EQ(indentBlanks(QString::fromLatin1(typed)), n) << typed;
    // Qt separates the paragraphs of a selected text with U+2029 and not with a newline, so the
    // indent has to follow that character as well.
    EXPECT_EQ(indentedLines(QStringLiteral("a\u2029b"), 3), u"   a\u2029   b");

    // Widths above 10200 are cut to 10200, zero and negative ones become 2000, and 2001 passes
    // unchanged.
    const std::pair<double, double> widths[] = {{10920, 10200}, {10201, 10200}, {0, 2000}, {-5, 2000}, {2000, 2000},
                                                {2001, 2001}};
    for (const auto& [given, width] : widths)
        EXPECT_EQ(editorWidth(given), width) << given;
}

TEST(RichTextRules, FindNextBeyondSixteenBitPositions)
{
    QTextDocument document;
    // The first "mark" stands behind 40000 letters and a blank, at 40001. It ends at 40005, and
    // one blank, ten letters and another blank put the second at 40017. Both lie above 32767, the
    // largest signed 16-bit number.
    document.setPlainText(QString(40000, u'a') + QStringLiteral(" mark ") + QString(10, u'b') + QStringLiteral(" mark"));
    const QTextCursor first = findNextMatch(document, QStringLiteral("mark"), 0, 0, true, false);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.selectionStart(), 40001);
    // The search goes on behind the given selection, at 40001 + 4, so it does not find the same
    // word again. With case ignored, "MARK" matches the small letters.
    const QTextCursor second = findNextMatch(document, QStringLiteral("MARK"), first.selectionStart(), 4, false, false);
    EXPECT_EQ(second.selectionStart(), 40017);
    // With nothing behind the last match the result is a null cursor, so callers have to test for
    // that before they use it.
    EXPECT_TRUE(findNextMatch(document, QStringLiteral("MARK"), 40017, 4, false, true).isNull());
    EXPECT_TRUE(findNextMatch(document, QStringLiteral("mar"), 0, 0, true, false).isNull()) << "whole words only";
}

TEST(RichTextRules, BulletsAndUnderlineKindsSurviveTheRtfRoundTrip)
{
    // The \pntext groups hold a bullet for readers that know no lists, so it must not turn up as
    // text in the paragraph. \pard ends the list before the third paragraph, which is why "three"
    // is centred without a bullet.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi {\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}one\\par "
                                       "{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}two\\par\\pard\\qc \\ulw three\\ulnone\\par}");
    QTextDocument document;
    readRtf(rtf, document);
    EXPECT_EQ(describe(document), u"L|* one / L|* two / C|_three_");
    // Compares the document with its own copy after writing and reading it again, so the writer
    // may choose other control words as long as the result reads the same.
    EXPECT_EQ(describeRtf(writeRtf(document)), describe(document));
    // A numbered item also becomes a list item, which describe marks with "* ", and its "1." is
    // not left behind in the text.
    EXPECT_EQ(describeRtf(QStringLiteral("{\\rtf1 {\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}first\\par}")),
              u"L|* first");
}

}  // namespace
}  // namespace vitalora::test
