// The discharge summary form driven as a doctor drives it: the registration typed and checked when
// left (the pick list, Escape keeping the box usable), sections written in the editor, a changed
// heading, the signatory and the General tab; the save that inserts and then updates (texts and
// RTF read back on a second connection and in a fresh form), the question answered No, an empty
// number, a save refused by the database half-way, "Save && Preview" opening the preview only
// after a save; what a section stores; the heading settings (F5, "Set", fonts stored so that bold
// and underline read back); F2, F6 and Escape; the format buttons; the form opened by name and by
// the main window's procedure.

#include "../core/refusing_trigger.h"
#include "discharge_fixture.h"
#include "support/screenshot.h"

#include "clinical/discharge_print_form.h"
#include "clinical/discharge_settings_forms.h"
#include "clinical/discharge_summary.h"
#include "clinical/discharge_summary_form.h"
#include "clinical/discharge_summary_print.h"
#include "clinical/rich_text_documents.h"
#include "core/main_window.h"
#include "printing/rtf_text.h"
#include "ui/form_runner.h"
#include "ui/tab_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace vitalora::test {
namespace {

// Each test starts with the form open, active and empty over the data of writeDischargeData.
// Typing the number loads the registration and any stored summary, so a test that needs stored
// rows writes them before it calls enterNumber.
class DischargeSummaryFormTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerRichTextEditor();
        registerDischargeSummaryForms();
        app().currentUser = QStringLiteral("DRMEHTA");
        writeDischargeData();
        form = std::make_unique<frmDiscSummary>();
        form->Form_Load();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The form goes first, while the database set up by DbTest is still there. Previews are
    // top-level windows the form does not take with it; one left open would be found by a later
    // test that searches for PrintDiscSumm. topLevelWidgets returns a copy of the list, so
    // deleting inside the loop does not disturb it.
    void TearDown() override
    {
        form.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"PrintDiscSumm")
                delete w;
        DbTest::TearDown();
    }

    // Types the number and leaves the box with Tab, as the doctor does.
    void enterNumber(const QString& number)
    {
        // Leaving the box is what starts the check of the number, so the focus has to be in it
        // first. An accepted number locks the box; an unknown one opens the pick list, which the
        // caller must have expected beforehand.
        form->tpatno->setFocus();
        QTest::keyClicks(form->tpatno, number);
        QTest::keyClick(form->tpatno, Qt::Key_Tab);
    }

    // The question is arranged before the click because it comes up inside it. The default answer
    // is Yes; a test that passes No checks that nothing is stored.
    void save(MsgResult answer = MsgResult::Yes)
    {
        ui().expectMessage(QStringLiteral("Are You Sure You Want To Save"), answer);
        QTest::mouseClick(form->savebtn, Qt::LeftButton);
    }

    // Reduces a document to its bare text. The trim drops white space at the ends, such as a
    // closing line break, that a test does not care about.
    static QString plain(const QString& rtf) { return rtfToPlainText(rtf).trimmed(); }

    // Held by pointer so that TearDown can destroy the form before the base class clears up.
    std::unique_ptr<frmDiscSummary> form;
};

TEST_F(DischargeSummaryFormTest, ADoctorWritesTheSummaryAndAnotherWorkstationReadsTheSameTexts)
{
    // The labels below are filled from the registration as soon as the number is accepted.
    enterNumber(QStringLiteral("IP001"));
    EXPECT_FALSE(form->tpatno->isEnabled()) << "the registration is fixed for this summary";
    EXPECT_EQ(form->patname->text(), u"Asha Rao");
    EXPECT_EQ(form->lblAge->text(), u"45");
    EXPECT_EQ(form->lblsex->text(), u"F");
    EXPECT_EQ(form->lblWard->text(), u"GENERAL WARD");
    EXPECT_EQ(form->lblunit->text(), u"MEDICINE");
    EXPECT_EQ(form->lblgname->text(), u"S/o   Ravi Rao");
    EXPECT_EQ(form->lblcons->text(), u"DR MEHTA");
    EXPECT_FALSE(form->lbladd->text().isEmpty());

    QString caption;
    expectEditorTyping(modal(), QStringLiteral("Fever for three days"), &caption);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("upd1")), Qt::LeftButton);
    EXPECT_EQ(caption, u"PRESENTING SYMPTOMS & DURATION");
    // A double-click on a section box opens the editor as its button does.
    form->SSTab1->setCurrentIndex(5);
    // Section 6 lies on the tab with index 5, because sections count from 1 and tabs from 0. That
    // tab has to be in front for the box to receive the double-click.
    expectEditorTyping(modal(), QStringLiteral("Lumbar puncture"));
    // In a QTextEdit the mouse events go to the viewport, so the click is sent there and not to
    // the box.
    QTest::mouseDClick(form->sectionBox(6)->viewport(), Qt::LeftButton);
    // HD counts from 0, so HD[1] is the heading of section 2 and is stored in the column hd2.
    form->HD[1]->selectAll();
    QTest::keyClicks(form->HD[1], QStringLiteral("Provisional Diagnosis"));
    // The signatory is kept as section 12. It is read with sectionText(12) and stored in rep12
    // like the other sections.
    expectEditorTyping(modal(), QStringLiteral("Dr. R. Mehta, MD"), &caption);
    QTest::mouseClick(form->Command9, Qt::LeftButton);
    EXPECT_EQ(caption, u"SIGNATORY");
    QTest::keyClicks(form->txtdig, QStringLiteral("Viral fever"));
    QTest::keyClicks(form->txtcond, QStringLiteral("Stable"));

    // The RTF is taken before the save because a successful save empties the form. It is what the
    // stored columns are compared with, formatting included.
    const QString section1 = form->sectionText(1);
    const QString signatory = form->sectionText(12);
    EXPECT_EQ(plain(section1), u"Fever for three days");
    save();
    EXPECT_TRUE(form->tpatno->isEnabled()) << "the form starts afresh after the save";
    EXPECT_TRUE(form->tpatno->text().isEmpty());
    EXPECT_TRUE(form->sectionText(1).isEmpty());

    // Another workstation reads exactly what was written.
    auto other = openSecondConnection();
    // The read goes through a connection of its own, so it does not depend on anything the form or
    // its connection still holds.
    EXPECT_EQ(storedSummary(*other, QStringLiteral("IP001"), QStringLiteral("rep1")), section1);
    EXPECT_EQ(storedSummary(*other, QStringLiteral("IP001"), QStringLiteral("rep12")), signatory);
    EXPECT_EQ(plain(storedSummary(*other, QStringLiteral("IP001"), QStringLiteral("rep6"))), u"Lumbar puncture");
    EXPECT_EQ(storedSummary(*other, QStringLiteral("IP001"), QStringLiteral("rep2")), u" ") << "a blank section";
    EXPECT_EQ(storedSummary(*other, QStringLiteral("IP001"), QStringLiteral("hd2")), u"Provisional Diagnosis");
    // This heading was never touched: the save stores the headings shown on the form, changed or
    // not.
    EXPECT_EQ(storedSummary(*other, QStringLiteral("IP001"), QStringLiteral("hd5")), u"Tests and Examinations");
    EXPECT_EQ(storedSummary(*other, QStringLiteral("IP001"), QStringLiteral("dig")), u"Viral fever");

    // Opened again: the same texts and RTF; a second save updates the one row.
    enterNumber(QStringLiteral("IP001"));
    // Compared as RTF, so loading a section into its box must not rewrite the document.
    EXPECT_EQ(form->sectionText(1), section1);
    EXPECT_EQ(form->sectionText(12), signatory);
    EXPECT_EQ(form->HD[1]->text(), u"Provisional Diagnosis");
    EXPECT_EQ(form->sectionBox(1)->toPlainText().trimmed(), u"Fever for three days");
    EXPECT_EQ(form->txtcond->text(), u"Stable");
    form->txtnextapp->setText(QStringLiteral("After a week"));
    save();
    // One row after two saves shows that the second found the registration and updated it.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("DischargeSummary")), 1);
    EXPECT_EQ(storedSummary(dbConnection(), QStringLiteral("IP001"), QStringLiteral("nextapp")), u"After a week");
    // Section 1 has now been saved, loaded and saved again, and is still the same RTF to the
    // letter. A conversion on the way would build up with each save.
    EXPECT_EQ(storedSummary(dbConnection(), QStringLiteral("IP001"), QStringLiteral("rep1")), section1);
}

TEST_F(DischargeSummaryFormTest, ASaveTheDatabaseRefusesLeavesTheStoredSummaryAndTheTypedTexts)
{
    // The stored summary is written directly and not through the form. rep counts from 0, so
    // rep[0] is section 1 and the column rep1.
    DischargeSummaryEntry stored;
    stored.patno = QStringLiteral("IP001");
    stored.rep[0] = rtfDocument(QStringLiteral("First version"));
    stored.dig = QStringLiteral("Typhoid");
    saveDischargeSummary(stored);
    // The database now refuses a row by the value of cond. The test types it in small letters and
    // is refused all the same.
    refuseRowsWhere(QStringLiteral("DischargeSummary"), QStringLiteral("cond"), QStringLiteral("REFUSED"));

    enterNumber(QStringLiteral("IP001"));
    // The editor opens with the stored text, and the typing is added behind it: "First version"
    // becomes "First version and more".
    expectEditorTyping(modal(), QStringLiteral(" and more"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("upd1")), Qt::LeftButton);
    form->txtdig->setText(QStringLiteral("Changed"));
    form->txtcond->setText(QStringLiteral("refused"));
    // Yes lets the save begin, and the second message is the database's own refusal shown to the
    // user.
    ui().expectMessage(QStringLiteral("Are You Sure You Want To Save"), MsgResult::Yes)
        .expectMessage(QStringLiteral("row refused"));
    QTest::mouseClick(form->prvbtn, Qt::LeftButton);

    // Both a section and a plain field are checked, because a save that wrote in steps and stopped
    // half-way could have changed one of them.
    EXPECT_EQ(storedSummary(dbConnection(), QStringLiteral("IP001"), QStringLiteral("rep1")), stored.rep[0]);
    EXPECT_EQ(storedSummary(dbConnection(), QStringLiteral("IP001"), QStringLiteral("dig")), u"Typhoid");
    EXPECT_EQ(form->tpatno->text(), u"IP001") << "what was typed stays on the form";
    EXPECT_EQ(plain(form->sectionText(1)), u"First version and more");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), u"PrintDiscSumm") << "no preview of a save that failed";
}

TEST_F(DischargeSummaryFormTest, SaveAsksFirstAndNeedsANumberAndThePreviewFollowsOnlyASave)
{
    // Leaving the empty box opens the list at once; Escape there leaves the number empty.
    modal().expectSearchList(QString());
    // The click on the preview button takes the focus from the empty box, which opens the list
    // first. The save then finds no number and gives this message.
    ui().expectMessage(QStringLiteral("Please Enter The Patient's Regn. No."));
    // The box must have the focus before the click, or there would be no leaving and no list.
    form->tpatno->setFocus();
    QTest::mouseClick(form->prvbtn, Qt::LeftButton);
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Critical);
    // After the message the focus is back in the number box, so the user can type at once.
    EXPECT_TRUE(form->tpatno->hasFocus());

    enterNumber(QStringLiteral("IP001"));
    form->txtdig->setText(QStringLiteral("Viral fever"));
    // The answer No must leave the table empty and the form filled; a successful save would have
    // cleared both boxes checked here.
    save(MsgResult::No);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("DischargeSummary")), 0);
    EXPECT_EQ(form->txtdig->text(), u"Viral fever") << "No keeps the form as it was";
    EXPECT_EQ(form->tpatno->text(), u"IP001");

    ui().expectMessage(QStringLiteral("Are You Sure You Want To Save"), MsgResult::Yes);
    QTest::mouseClick(form->prvbtn, Qt::LeftButton);
    // The preview is a top-level window the form opens by itself, so it is looked for among the
    // windows of the application.
    PrintDiscSumm* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PrintDiscSumm*>(w))
            preview = p;
    ASSERT_NE(preview, nullptr);
    // The save empties the form, so the preview needs the number handed over to know which summary
    // to show.
    EXPECT_EQ(preview->patno, u"IP001");
    EXPECT_EQ(preview->windowTitle(), u"Discharge Summary") << "no page set-up: the letterhead and particulars are off";
    // The save answered No stored nothing and the one answered Yes stored one row.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("DischargeSummary")), 1);
}

TEST_F(DischargeSummaryFormTest, AnUnknownNumberOffersTheDischargedOnesAndEscapeLeavesTheBoxUsable)
{
    QString listCaption;
    QStringList offered;
    // The last argument names the column whose values are collected in offered.
    modal().expectSearchList(QString(), &listCaption, &offered, QStringLiteral("patno"));
    enterNumber(QStringLiteral("NOSUCH"));
    EXPECT_EQ(listCaption, u"Select Patient Regn. No.");
    EXPECT_EQ(offered, QStringList{QStringLiteral("IP001")}) << "only discharged registrations";
    // The unknown number is not left in the box, so nothing can be saved under it.
    EXPECT_TRUE(form->tpatno->text().isEmpty());
    EXPECT_TRUE(form->tpatno->isEnabled()) << "after Escape another number can be typed";

    // A registration still in the ward is accepted when typed.
    enterNumber(QStringLiteral("IP002"));
    // IP002 was not in the pick list above, yet it is accepted when typed: the list is narrower
    // than the check of the number.
    EXPECT_FALSE(form->tpatno->isEnabled());
    EXPECT_EQ(form->lblName->text(), u"Mohan Das");
    EXPECT_TRUE(form->lblWard->text().isEmpty()) << "no room line, no ward";
    EXPECT_TRUE(form->lbldischarge->text().isEmpty()) << "not discharged: no date, not 30/12/1899";

    // Cancel starts afresh.
    QTest::mouseClick(form->cancelbtn, Qt::LeftButton);
    EXPECT_TRUE(form->tpatno->isEnabled());
    EXPECT_TRUE(form->lblName->text().isEmpty());
}

// Calls storedSectionText directly, without the form. A document without visible text becomes one
// space; any other is returned unchanged.
TEST_F(DischargeSummaryFormTest, WhatASectionStores)
{
    // The name appears only in the failure output, to tell which case went wrong.
    struct Case {
        const char* name;
        QString document;
        QString stored;
    };
    const QString filled = rtfDocument(QStringLiteral("Cough"));
    const QString spaces = rtfDocument(QStringLiteral("   "));
    // \par is the RTF word for a paragraph end. Such a document has no letters, but it is kept as
    // it is, while one of three spaces is reduced to a single space.
    const QString lineBreak = rtfDocument(QStringLiteral("\\par "));
    const Case cases[] = {
        {"empty", QString(), QStringLiteral(" ")},
        {"a stored single space", QStringLiteral(" "), QStringLiteral(" ")},
        {"only spaces", spaces, QStringLiteral(" ")},
        {"a line break counts as text", lineBreak, lineBreak},
        {"text", filled, filled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedSectionText(c.document), c.stored) << c.name;
}

TEST_F(DischargeSummaryFormTest, TheSettingsFrameSetsHeadingsTabsAndFontsThatReadBackAsChosen)
{
    enterNumber(QStringLiteral("IP001"));
    // The number is entered before F5, so the test can also see what the settings do to the
    // headings of a summary that is already open.
    QTest::keyClick(form.get(), Qt::Key_F5);
    ASSERT_TRUE(form->Frame1->isVisible());
    EXPECT_TRUE(form->Text[0]->hasFocus());
    EXPECT_EQ(form->Text[1]->text(), u"Prov. Diagnosis") << "no settings row yet: the design headings";
    form->Text[0]->selectAll();
    QTest::keyClicks(form->Text[0], QStringLiteral("Complaints"));
    form->Text[2]->setText(QStringLiteral("Final Diagnosis"));
    // The numbers are section numbers and Check counts from 0, hence n - 1. Each click clears a
    // tick, so the tabs 1, 3, 5, 6, 8 and 9 disappear.
    for (int n : {2, 4, 6, 7, 9, 10})
        QTest::mouseClick(form->Check[n - 1], Qt::LeftButton);
    // Typed in small letters; it is read back below as NAME.
    form->Combo1->setCurrentText(QStringLiteral("name"));
    // The print reads this gap as 0.25 × 1440 = 360, which is checked below.
    form->tgap->setText(QStringLiteral("0.25"));
    // Bold and underline are both set, so that each has to be stored and read back on its own.
    QFont chosen(QStringLiteral("Times New Roman"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    ui().expectFont(chosen);
    QTest::mouseClick(form->Command7, Qt::LeftButton);
    ui().expectFont(std::nullopt);   // the dialog left without a choice keeps the font
    QTest::mouseClick(form->Command11, Qt::LeftButton);
    QTest::mouseClick(form->cmdOK, Qt::LeftButton);

    EXPECT_FALSE(form->Frame1->isVisible());
    // OK applies the new headings at once and does not wait for the next summary.
    EXPECT_EQ(form->HD[0]->text(), u"Complaints") << "the defaults replace the open summary's headings";
    EXPECT_FALSE(form->SSTab1->isTabVisible(1));
    EXPECT_TRUE(form->SSTab1->isTabVisible(2));
    EXPECT_TRUE(form->SSTab1->isTabVisible(11));
    // The visible tabs stand in one row, each caption whole on its button; a click chooses the tab.
    int visible = 0;
    for (int t = 0; t < form->SSTab1->count(); ++t) {
        // A hidden tab has no button, so a null pointer is the right answer for it and the loop
        // goes on with the next tab.
        QPushButton* b = form->SSTab1Rows->tabButton(t);
        EXPECT_EQ(b != nullptr, form->SSTab1->isTabVisible(t)) << t;
        if (!b)
            continue;
        ++visible;
        EXPECT_EQ(b->y(), 0) << t;
        // A caption may be broken over several lines on its button. With the breaks turned into
        // spaces it must equal the caption of the tab.
        EXPECT_EQ(b->text().replace(u'\n', u' '), form->SSTab1->tabText(t)) << t;
        // Each line is measured by itself against the width of the button. The ampersands are
        // removed first, because they would make the measured line wider.
        for (const QString& line : b->text().split(u'\n'))
            EXPECT_LE(b->fontMetrics().horizontalAdvance(QString(line).remove(u'&')), b->width()) << t;
    }
    // As many tabs per row as there are visible tabs means that everything fits in one row, in
    // line with the y of 0 above.
    EXPECT_EQ(form->SSTab1Rows->tabsPerRow(), visible);
    QTest::mouseClick(form->SSTab1Rows->tabButton(11), Qt::LeftButton);
    EXPECT_EQ(form->SSTab1->currentIndex(), 11);
    EXPECT_TRUE(form->SSTab1Rows->tabButton(11)->isChecked());
    EXPECT_FALSE(form->SSTab1Rows->tabButton(0)->isChecked());
    saveScreenshot(*form, QStringLiteral("frmDiscSummary_tab_rows"));
    // Read from the table, not from the form. hd[1] was left alone and is stored with its design
    // text; ishd holds 0 for a hidden section and 1 for a shown one.
    const SummaryHeadings h = loadSummaryHeadings();
    EXPECT_EQ(h.hd[0], u"Complaints");
    EXPECT_EQ(h.hd[1], u"Prov. Diagnosis");
    EXPECT_EQ(h.ishd[1], 0);
    EXPECT_EQ(h.ishd[2], 1);
    EXPECT_EQ(h.lab, u"NAME");
    EXPECT_DOUBLE_EQ(h.gaplines, 0.25);
    EXPECT_EQ(h.fonts[0].name, u"Times New Roman");
    EXPECT_TRUE(h.fonts[0].bold);
    EXPECT_TRUE(h.fonts[0].underline);
    EXPECT_EQ(h.fonts[3].name, u"ARIAL");
    EXPECT_FALSE(h.fonts[3].bold);
    const Recordset row = openRecordset(SqlFragment(QStringLiteral("select hdfontbold, labrsfontuline from tmpheadings")));
    EXPECT_EQ(fieldText(row, "hdfontbold"), u"Y") << "stored so that the Y/N test reads it as ticked";
    EXPECT_EQ(fieldText(row, "labrsfontuline"), u"N");
    // The print has a reader of its own for the same row, so the form and the print have to agree
    // on how the ticks are stored.
    const SummaryBodyFonts printed = readSummaryBodyFonts();
    EXPECT_TRUE(printed.heading.bold && printed.heading.underline) << "the print reads the ticks as they were set";
    EXPECT_EQ(printed.gap, 360);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("tmpheadings")), 1);

    // F2 walks the visible tabs 0 .. 7 and comes back to the first.
    form->SSTab1->setCurrentIndex(0);
    QStringList walked;
    for (int k = 0; k < 5; ++k) {
        // From tab 0 the steps are 2, 4 and 7, because 1, 3, 5 and 6 are hidden. Tab 11 is visible
        // too, but F2 does not go beyond 7, so the fourth press returns to 0 and the fifth gives 2
        // again.
        QTest::keyClick(form.get(), Qt::Key_F2);
        walked << QString::number(form->SSTab1->currentIndex());
    }
    EXPECT_EQ(walked, (QStringList{"2", "4", "7", "0", "2"}));

    // A new form reads the row; Cancel in the frame stores nothing.
    frmDiscSummary fresh;
    fresh.Form_Load();
    EXPECT_EQ(fresh.HD[0]->text(), u"Complaints");
    EXPECT_EQ(fresh.fonts[0].name, u"Times New Roman");
    EXPECT_FALSE(fresh.SSTab1->isTabVisible(3));
    fresh.Text[0]->setText(QStringLiteral("Not stored"));
    // The handler is called directly because this form is never shown. The changed text stays in
    // the box's memory only, and the stored heading remains "Complaints".
    fresh.cmdcan_Click();
    EXPECT_EQ(loadSummaryHeadings().hd[0], u"Complaints");
}

TEST_F(DischargeSummaryFormTest, FormatButtonsReplaceASectionOrInsertTheDiagnosisAtTheCursor)
{
    saveDiagnosisFormat(QStringLiteral("D"), {QStringLiteral("D1"), QStringLiteral("Fever"),
                                              rtfDocument(QStringLiteral("Enteric fever"))});
    saveDiagnosisFormat(QStringLiteral("M"), {QStringLiteral("M1"), QStringLiteral("Antipyretics"),
                                              rtfDocument(QStringLiteral("Tab. Paracetamol 500 mg"))});
    enterNumber(QStringLiteral("IP001"));
    form->setSectionText(3, rtfDocument(QStringLiteral("Before after")));
    form->setSectionText(8, rtfDocument(QStringLiteral("Old advice")));

    form->SSTab1->setCurrentIndex(2);
    // "Before " has seven characters, so position 7 lies just in front of "after". The format goes
    // in there and brings no space of its own, which gives "Before Enteric feverafter".
    QTextCursor cursor = form->sectionBox(3)->textCursor();
    cursor.setPosition(7);
    form->sectionBox(3)->setTextCursor(cursor);
    // The formats form is modal, so the function given here runs while the click on Command3 is
    // still waiting. It checks the kind the form was opened with and leaves with the Return
    // button.
    modal().expectForm(QStringLiteral("frmdiagformat"), [](QWidget* w) {
        auto* f = static_cast<frmdiagformat*>(w);
        EXPECT_EQ(f->code, u"D");
        QTest::mouseClick(f->RetBtn, Qt::LeftButton);
    });
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    EXPECT_EQ(plain(form->sectionText(3)), u"Before Enteric feverafter");
    // The text of the format is also on the clipboard after the insertion.
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Enteric fever")));

    modal().expectForm(QStringLiteral("frmdiagformat"), [](QWidget* w) {
        auto* f = static_cast<frmdiagformat*>(w);
        // Command2 asks for kind M, and its text takes the place of the whole of section 8:
        // nothing of "Old advice" may remain.
        EXPECT_EQ(f->code, u"M");
        QTest::mouseClick(f->RetBtn, Qt::LeftButton);
    });
    QTest::mouseClick(form->Command2, Qt::LeftButton);
    EXPECT_EQ(plain(form->sectionText(8)), u"Tab. Paracetamol 500 mg");

    // Leaving the formats without a text keeps the section.
    modal().expectForm(QStringLiteral("frmdiagformat"), [this](QWidget* w) {
        // The question belongs to the inner form, so its answer is arranged just before the Escape
        // that causes it. The form then returns an empty text, which must not be taken as a
        // replacement.
        ui().expectMessage(QStringLiteral("Do You Want To Return With The Text Shown"), MsgResult::No);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(form->Command2, Qt::LeftButton);
    EXPECT_EQ(plain(form->sectionText(8)), u"Tab. Paracetamol 500 mg");
}

TEST_F(DischargeSummaryFormTest, F6OpensThePageSetUpAndEscapeClosesTheForm)
{
    // The first Escape is sent inside the page set-up and closes only that. The second goes to the
    // summary form, which is active again, and closes it.
    modal().expectForm(QStringLiteral("frmDissumset"), [](QWidget* w) {
        auto* f = static_cast<frmDissumset*>(w);
        EXPECT_EQ(f->code, u"DS");
        EXPECT_EQ(f->windowTitle(), u"Discharge Summary Settings......");
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QTest::keyClick(form.get(), Qt::Key_F6);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(DischargeSummaryFormTest, TheMainWindowsProcedureOpensOneSummaryWindow)
{
    // The form of the fixture is a window of its own and not a child of this main window, so it
    // does not count in the list below.
    MDIForm1 window;
    window.show();
    EXPECT_TRUE(window.runProcedure(QStringLiteral("dischargeSummary")));
    // The second call must find the window that is already open; a second form would put the name
    // in the list twice.
    EXPECT_TRUE(window.runProcedure(QStringLiteral("dischargeSummary")));
    QStringList children;
    for (QMdiSubWindow* sub : window.area()->subWindowList())
        children << sub->widget()->objectName();
    EXPECT_EQ(children, QStringList{QStringLiteral("frmDiscSummary")});
}

TEST_F(DischargeSummaryFormTest, TheFormOpensByItsNameAndLooksAsDesigned)
{
    // The call returns while the form stays open, so the test can look for it among the top-level
    // windows.
    openForm(QStringLiteral("frmDiscSummary"), {}, false);
    frmDiscSummary* opened = nullptr;
    // The fixture's own form has the same class, so it is passed over by comparing the pointers.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmDiscSummary*>(w); f && f != form.get())
            opened = f;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), u"Discharge Summary");
    EXPECT_EQ(opened->SSTab1->count(), 12);
    EXPECT_EQ(opened->SSTab1->tabText(11), u"General");
    opened->close();

    enterNumber(QStringLiteral("IP001"));
    // The braces limit \b to one word, so the picture shows bold and plain text side by side in
    // the section box.
    form->setSectionText(1, rtfDocument(QStringLiteral("{\\b Fever} for three days with chills")));
    saveScreenshot(*form, QStringLiteral("frmDiscSummary"));
    QTest::keyClick(form.get(), Qt::Key_F5);
    saveScreenshot(*form, QStringLiteral("frmDiscSummary_settings"));
}

}  // namespace
}  // namespace vitalora::test
