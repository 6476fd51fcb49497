// The two modal forms of the discharge summary. frmdiagformat: a kind without formats (only Add
// and Exit), codes compared as text by Next and Back with the first and last record messages, the
// code check on leaving the box (blank, taken in the kind, free in another kind), OK inserting then
// updating, Cancel keeping what was typed, Delete answered No and Yes (the deleted format leaves
// the screen), List left with Escape, Return and Exit's question. frmDissumset: what it shows of a
// stored row, the save question only after a change (the left margin counts), Save inserting then
// updating, Escape without a question.

#include "discharge_fixture.h"

#include "clinical/discharge_settings_forms.h"
#include "clinical/discharge_summary.h"
#include "clinical/rich_text_documents.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace vitalora::test {
namespace {

// Every test builds its own form on the stack, writes the rows it needs first and calls Form_Load
// before show, because Form_Load reads the tables. The tests of frmdiagformat never set its kind,
// so they run in kind D, and rows added under M stand for the other kind.
class DischargeSettingsFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base has to be called by hand. The editor
        // is registered afterwards for the tests that press the buttons opening it.
        DbTest::SetUp();
        registerRichTextEditor();
    }

    // Makes the form the active window, because hasFocus is true only in an active window and many
    // checks depend on it. ASSERT_TRUE returns from the enclosing function without a value, so a
    // helper that uses it has to return void.
    static void show(QWidget& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // The name is also the text of the document, so a test can tell which format was handed back:
    // A1 named Asthma has a document that reads "Asthma".
    static void addFormat(const char* kind, const char* code, const char* name)
    {
        saveDiagnosisFormat(QString::fromLatin1(kind), {QString::fromLatin1(code), QString::fromLatin1(name),
                                                        rtfDocument(QString::fromLatin1(name))});
    }

    // Reads the table itself and not the form, so the lists show what was really stored. The order
    // by code keeps the expected lists independent of the order in which the rows were inserted.
    static QStringList codes(const char* kind)
    {
        QStringList out;
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("select code from FORMATS where typ = ? order by code"), {QString::fromLatin1(kind)}));
             !rs.eof(); rs.moveNext())
            out << fieldText(rs, "code");
        return out;
    }
};

TEST_F(DischargeSettingsFormsTest, AKindWithoutFormatsOffersOnlyAddAndExit)
{
    // The row of kind M makes the table non-empty. The form has to filter by kind to come up
    // empty, so a query that ignored the kind would fail here.
    addFormat("M", "M1", "Antipyretics");
    frmdiagformat form;
    form.Form_Load();
    show(form);
    EXPECT_EQ(form.windowTitle(), u"Diagnosis Formats");
    EXPECT_TRUE(form.Addbtn->isEnabled());
    EXPECT_TRUE(form.xitbtn->isEnabled());
    // Every one of these buttons needs a format on the screen, Return included, since there is no
    // text to hand back. The object name in the failure output tells which button was wrong.
    for (QPushButton* b : {form.editbtn, form.backbtn, form.nextbtn, form.listbtn, form.delbtn, form.RetBtn})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(form.Fcode->text().isEmpty());
    EXPECT_FALSE(form.Frame2->isVisible());
}

TEST_F(DischargeSettingsFormsTest, NextAndBackFollowTheCodesAsText)
{
    // The codes are chosen so that the two orders differ: as text they run 10, 2, 9, as numbers
    // they would run 2, 9, 10. The first format shown is therefore "10".
    for (const char* code : {"10", "2", "9"})
        addFormat("D", code, code);
    // As text "5" falls between "2" and "9", so a walk that forgot the kind would stop on it.
    addFormat("M", "5", "other kind");
    frmdiagformat form;
    form.Form_Load();
    show(form);
    EXPECT_EQ(form.Fcode->text(), u"10");
    QStringList walked;
    for (int k = 0; k < 2; ++k) {
        QTest::mouseClick(form.nextbtn, Qt::LeftButton);
        walked << form.Fcode->text();
    }
    // The form already stands on "9", the last code, so this click gives the message and does not
    // move. That is why "9" appears twice in the walked list.
    ui().expectMessage(QStringLiteral("This Is Last Record"));
    QTest::mouseClick(form.nextbtn, Qt::LeftButton);
    walked << form.Fcode->text();
    for (int k = 0; k < 2; ++k) {
        QTest::mouseClick(form.backbtn, Qt::LeftButton);
        walked << form.Fcode->text();
    }
    // Two steps back from "9" led to "2" and "10", so this click meets the start. Its result is
    // not added to the list but checked on its own below.
    ui().expectMessage(QStringLiteral("This Is First Record"));
    QTest::mouseClick(form.backbtn, Qt::LeftButton);
    // Traced from "10": Next gives 2 and 9, the refused Next leaves 9, Back gives 2 and 10.
    EXPECT_EQ(walked, (QStringList{"2", "9", "9", "2", "10"}));
    EXPECT_EQ(form.Fcode->text(), u"10");
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Exclamation);
}

TEST_F(DischargeSettingsFormsTest, ANewCodeIsCheckedWhenLeftAndOkInsertsThenUpdates)
{
    addFormat("D", "FEV", "Fever");
    addFormat("M", "TYP", "Typhoid medicines");
    frmdiagformat form;
    form.Form_Load();
    show(form);

    // Add empties the boxes, shows Frame2 and puts the focus in the code box. The checks on
    // leaving that box can only start from there.
    QTest::mouseClick(form.Addbtn, Qt::LeftButton);
    ASSERT_TRUE(form.Fcode->hasFocus());
    EXPECT_TRUE(form.Frame2->isVisible());
    EXPECT_TRUE(form.RTB->toPlainText().isEmpty());
    // The message is expected before the keys are sent, because the box comes up while the key
    // press is still being handled. Two spaces count as blank.
    ui().expectMessage(QStringLiteral("Code Can't be Blank"));
    QTest::keyClicks(form.Fcode, QStringLiteral("  "));
    QTest::keyClick(form.Fcode, Qt::Key_Tab);
    EXPECT_TRUE(form.Fcode->hasFocus()) << "the focus stays in the code box";
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Critical);

    // A refused code stays in the box with the focus, so it is cleared before the next one is
    // typed; otherwise the keys would be added to the old text.
    form.Fcode->clear();
    ui().expectMessage(QStringLiteral("This Code Already Exists"));
    // The stored code is FEV and the typed one is fev, so the check for a taken code has to ignore
    // the letter case. Return leaves the box just as Tab does.
    QTest::keyClicks(form.Fcode, QStringLiteral("fev"));
    QTest::keyClick(form.Fcode, Qt::Key_Return);
    EXPECT_TRUE(form.Fcode->hasFocus());

    // A code another kind has is free in this one.
    form.Fcode->clear();
    QTest::keyClicks(form.Fcode, QStringLiteral("TYP"));
    QTest::keyClick(form.Fcode, Qt::Key_Return);
    EXPECT_TRUE(form.fname->hasFocus());
    QTest::keyClicks(form.fname, QStringLiteral("Typhoid"));
    // The editor opened by updbtn is modal and holds up the click until it closes, so its typing
    // is arranged beforehand.
    expectEditorTyping(modal(), QStringLiteral("Enteric fever, Widal positive"));
    QTest::mouseClick(form.updbtn, Qt::LeftButton);
    QTest::mouseClick(form.okbtn, Qt::LeftButton);
    // After the insert the form is back in browse state: the code box is locked, and Return is
    // enabled because there is now a text to return.
    EXPECT_EQ(codes("D"), (QStringList{"FEV", "TYP"}));
    EXPECT_FALSE(form.Fcode->isEnabled());
    EXPECT_TRUE(form.RetBtn->isEnabled());

    QTest::mouseClick(form.editbtn, Qt::LeftButton);
    EXPECT_TRUE(form.fname->hasFocus());
    // Edit puts the caret behind the existing name, so the keys are added to it: "Typhoid" becomes
    // "Typhoid fever".
    QTest::keyClicks(form.fname, QStringLiteral(" fever"));
    QTest::mouseClick(form.okbtn, Qt::LeftButton);
    EXPECT_EQ(codes("D"), (QStringList{"FEV", "TYP"})) << "an edit updates the row";
    EXPECT_EQ(findDiagnosisFormat(QStringLiteral("D"), QStringLiteral("TYP"))->name, u"Typhoid fever");
    // Both kinds now have a TYP row. An update that matched on the code alone would have renamed
    // this one as well.
    EXPECT_EQ(findDiagnosisFormat(QStringLiteral("M"), QStringLiteral("TYP"))->name, u"Typhoid medicines");
    // Only the name was edited, yet OK writes the whole format, so the text typed before the
    // insert must come through the update unharmed.
    EXPECT_TRUE(rtfToPlainText(findDiagnosisFormat(QStringLiteral("D"), QStringLiteral("TYP"))->val)
                    .contains(QStringLiteral("Widal positive")));

    // Cancel after Add keeps what was typed, in browse state, and stores nothing.
    QTest::mouseClick(form.Addbtn, Qt::LeftButton);
    QTest::keyClicks(form.Fcode, QStringLiteral("NEW"));
    // setText fills the name without moving the focus out of the code box.
    form.fname->setText(QStringLiteral("Not kept"));
    QTest::mouseClick(form.cancelbtn, Qt::LeftButton);
    EXPECT_EQ(form.Fcode->text(), u"NEW");
    EXPECT_EQ(form.fname->text(), u"Not kept");
    EXPECT_FALSE(form.Frame2->isVisible());
    // Still FEV and TYP only: the code NEW is on the screen but has no row.
    EXPECT_EQ(codes("D").size(), 2);
}

TEST_F(DischargeSettingsFormsTest, ADeletedFormatLeavesTheScreenAndIsNotStoredAgain)
{
    addFormat("D", "A1", "Asthma");
    addFormat("D", "B1", "Bronchitis");
    frmdiagformat form;
    form.Form_Load();
    show(form);
    // The deletion starts from the last format, so there is no next one to show and the form has
    // to go back to the first.
    QTest::mouseClick(form.nextbtn, Qt::LeftButton);
    ASSERT_EQ(form.Fcode->text(), u"B1");
    ui().expectMessage(QStringLiteral("Are You Sure You Want to Delete This Format"), MsgResult::No);
    QTest::mouseClick(form.delbtn, Qt::LeftButton);
    EXPECT_EQ(codes("D"), (QStringList{"A1", "B1"}));

    ui().expectMessage(QStringLiteral("Are You Sure You Want to Delete This Format"), MsgResult::Yes);
    QTest::mouseClick(form.delbtn, Qt::LeftButton);
    EXPECT_EQ(codes("D"), QStringList{"A1"});
    EXPECT_EQ(form.Fcode->text(), u"A1") << "the first format of the kind takes its place";
    // Edit and OK straight after the deletion show which format the form believes it holds. If it
    // still held B1, OK would write that row back and the list would have two codes.
    QTest::mouseClick(form.editbtn, Qt::LeftButton);
    QTest::mouseClick(form.okbtn, Qt::LeftButton);
    EXPECT_EQ(codes("D"), QStringList{"A1"});

    // A1 is the only format left, so this deletion has to bring the form to the same state as a
    // kind that never had formats.
    ui().expectMessage(QStringLiteral("Are You Sure You Want to Delete This Format"), MsgResult::Yes);
    QTest::mouseClick(form.delbtn, Qt::LeftButton);
    EXPECT_TRUE(form.Fcode->text().isEmpty()) << "nothing left: the empty start";
    EXPECT_FALSE(form.editbtn->isEnabled());
    EXPECT_TRUE(codes("D").isEmpty());
}

TEST_F(DischargeSettingsFormsTest, ListReturnAndExitHandTheTextBack)
{
    addFormat("D", "A1", "Asthma");
    addFormat("D", "B1", "Bronchitis");
    frmdiagformat form;
    form.Form_Load();
    show(form);
    QString caption;
    QStringList offered;
    // The caption and the offered codes are filled in while the list is open, so they can be read
    // only after the click that opens it.
    modal().expectSearchList(QString(), &caption, &offered);
    QTest::mouseClick(form.listbtn, Qt::LeftButton);
    EXPECT_EQ(caption, u"Select Formats");
    EXPECT_EQ(offered, (QStringList{"A1", "B1"}));
    EXPECT_EQ(form.Fcode->text(), u"A1") << "Escape in the list shows the first format";

    // Escape on the form asks the same question as the Exit button. The answer No leaves retval
    // empty, which is how a caller learns that no text was chosen.
    ui().expectMessage(QStringLiteral("Do You Want To Return With The Text Shown"), MsgResult::No);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.retval.isEmpty());

    // Each way of leaving gets a new form, so a retval set by one cannot satisfy the check of
    // another.
    frmdiagformat again;
    again.Form_Load();
    show(again);
    ui().expectMessage(QStringLiteral("Do You Want To Return With The Text Shown"), MsgResult::Yes);
    QTest::mouseClick(again.xitbtn, Qt::LeftButton);
    EXPECT_EQ(rtfToPlainText(again.retval).trimmed(), u"Asthma");

    frmdiagformat third;
    third.Form_Load();
    show(third);
    // No message is expected here: Return hands the text over without a question.
    QTest::mouseClick(third.RetBtn, Qt::LeftButton);
    // The RTF itself is compared and not its plain text, so the document has to come back exactly
    // as it was stored.
    EXPECT_EQ(third.retval, findDiagnosisFormat(QStringLiteral("D"), QStringLiteral("A1"))->val);
}

TEST_F(DischargeSettingsFormsTest, ThePageSetUpAsksToSaveOnlyAfterAChange)
{
    // Each value tests one reading rule. The footer height -5 is shown as 0; ' y ' is ticked, so
    // spaces and letter case do not matter; 'Yes' and null are not ticked.
    executeQuery(SqlFragment(QStringLiteral("insert into dpageset (code, HeaderHt, FooterHt, lmargin, reqward, requnit, "
                                            "reqgeninfo, reqrange, reqcomnt) values ('DS', 1440, -5, 0, ' y ', 'N', "
                                            "'Yes', 'Y', null)")));
    frmDissumset form;
    // The code chooses the row in dpageset, so it has to be set before Form_Load reads it.
    form.code = QStringLiteral("DS");
    form.Form_Load();
    show(form);
    EXPECT_EQ(form.kvTextBox1->text(), u"1440");
    EXPECT_EQ(form.kvTextBox2->text(), u"0");
    EXPECT_EQ(form.kvTextBox3->text(), u"0");
    EXPECT_TRUE(form.chkward->isChecked());
    EXPECT_FALSE(form.chkunit->isChecked());
    EXPECT_FALSE(form.chkgeninfo->isChecked()) << "only the letter Y";
    EXPECT_TRUE(form.chkrange->isChecked());
    EXPECT_FALSE(form.chkcomnt->isChecked());

    // Nothing changed: Exit asks nothing.
    QTest::mouseClick(form.xitbtn, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());

    // A changed left margin is a change to save.
    form.Form_Load();
    show(form);
    // The box shows 0. Selecting it first makes the typed 720 replace that value instead of
    // joining it.
    form.kvTextBox3->selectAll();
    QTest::keyClicks(form.kvTextBox3, QStringLiteral("720"));
    // The two messages come in this order: first the question, then, after Yes, the confirmation
    // of the save.
    ui().expectMessage(QStringLiteral("DO you wish to save data?"), MsgResult::Yes)
        .expectMessage(QStringLiteral("Data saved"));
    QTest::mouseClick(form.xitbtn, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(loadDischargePageSetup(QStringLiteral("DS"))->lmargin, 720);
    // The row held ' y ' before. The save writes every tick anew, so a flag the user never touched
    // is now stored as Y.
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("DS"), QStringLiteral("dpageset"),
                          QStringLiteral("reqward")),
              u"Y");

    // Esc leaves without the question whatever changed.
    form.Form_Load();
    show(form);
    // The key changes the header height on the screen, but the stored height must still be 1440
    // after Escape. A question would show up as an unexpected message.
    QTest::keyClicks(form.kvTextBox1, QStringLiteral("9"));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(loadDischargePageSetup(QStringLiteral("DS"))->headerHT, 1440);
}

TEST_F(DischargeSettingsFormsTest, SaveInsertsTheRowThenUpdatesIt)
{
    // The table has no DS row yet, so Form_Load has nothing to read and the first save has to
    // insert.
    frmDissumset form;
    form.code = QStringLiteral("DS");
    form.Form_Load();
    show(form);
    // Command1 opens the editor for the letterhead, which is read back below as the field head.
    expectEditorTyping(modal(), QStringLiteral("CITY HOSPITAL"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    form.kvTextBox1->setText(QStringLiteral("900"));
    QTest::mouseClick(form.chkcomnt, Qt::LeftButton);
    ui().expectMessage(QStringLiteral("Data saved"));
    QTest::mouseClick(form.savebtn, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    // The values are read back with the loading function and not from the form, which is closed by
    // now. The untouched reqward shows that an unticked box is stored as off.
    auto stored = loadDischargePageSetup(QStringLiteral("DS"));
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->headerHT, 900);
    EXPECT_TRUE(stored->reqcomnt);
    EXPECT_FALSE(stored->reqward);
    EXPECT_EQ(rtfToPlainText(stored->head).trimmed(), u"CITY HOSPITAL");

    // The same form object is loaded again and now finds its row, so the next save must update. A
    // second insert would make the row count 2.
    form.Form_Load();
    show(form);
    form.kvTextBox2->setText(QStringLiteral("300"));
    ui().expectMessage(QStringLiteral("Data saved"));
    QTest::mouseClick(form.savebtn, Qt::LeftButton);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("dpageset")), 1);
    EXPECT_DOUBLE_EQ(loadDischargePageSetup(QStringLiteral("DS"))->footerHT, 300);
    // Only the footer height was changed, so the letterhead has to survive an update in which its
    // editor was never opened.
    EXPECT_EQ(rtfToPlainText(loadDischargePageSetup(QStringLiteral("DS"))->head).trimmed(), u"CITY HOSPITAL");
}

}  // namespace
}  // namespace vitalora::test
