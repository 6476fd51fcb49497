// Pre-admission: a ward clerk records a pre-admission with estimates for a new patient through the
// window, finds it again by number and deletes it; numbers are reserved from their series; a save
// again under one number rewrites the record; a save whose lines fail leaves nothing behind.

#include "../core/refusing_trigger.h"
#include "ipd_test_data.h"

#include "data/queries.h"
#include "data/settings_store.h"
#include "ipd/admission/pre_admission_form.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"
#include "printing/report_viewer.h"
#include "reports/pre_admission_report_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Tests pre-admissions at three levels: the window worked by keys and clicks, the save, load and
// number functions called with a ready record, and the report that puts a record's values into a
// layout. A save writes a prebills row, a prebilltr line for each estimate and, for a patient code
// not yet on file, a PATIENT row; the tests read these tables back to see what was kept. Numbers
// come from the PAD series, which SetUp starts at PD00000. Messages and search lists are scripted
// before the step that raises them, since the answer must be waiting.
class PreAdmissionTest : public IpdTest {
protected:
    void SetUp() override
    {
        IpdTest::SetUp();
        // The series holds the last number given, not the next: from PD00000 the first draw is
        // PD00001.
        run("insert into COUNTER (NAME, VALUE) values ('PAD', 'PD00000')");
        // The departments become the rows of the estimate grid, so these two and the empty row
        // make the 3 rows checked later.
        run("insert into DMAST (code, name, Main) values ('LAB', 'Laboratory', 'Y')");
        run("insert into DMAST (code, name, Main) values ('OT', 'Theatre', 'Y')");
    }

    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }

    static std::unique_ptr<PreAdmission> open()
    {
        auto form = std::make_unique<PreAdmission>();
        form->load();
        form->show();
        form->activateWindow();
        // Focus reaches a field only in an active window, and the number and patient code are
        // drawn on focus, so no test may go on before this. EXPECT is used since ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    static void leave(QWidget* field)
    {
        // Return pressed in the focused field ends the entry as a clerk does; setting the text
        // alone would not run what the window does on leaving it.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    }

    static QString stored(const char* table, const char* key, const QString& value, const char* column)
    {
        // Trimmed so that a value padded by its column compares equal to the plain text.
        return lookupField(QString::fromLatin1(key), value, QString::fromLatin1(table), QString::fromLatin1(column))
            .trimmed();
    }

    // Counts the whole table, so a check on it holds only while the test knows every row in it.
    static int rows(const char* table) { return int(countRows(QStringLiteral("*"), QString::fromLatin1(table))); }

    static int rowOf(QTableWidget* grid, const char* code)
    {
        // Finds the row by the code in column 2, so no test depends on the order of departments;
        // the amount to fill in is in column 1. Callers pass the codes SetUp inserted.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 2)->text() == QString::fromLatin1(code))
                return r;
        return -1;
    }

    // A record on file without the window: a maternity claim with one estimate line.
    static PreAdmissionRecord record(const QString& code = QStringLiteral("PD00050"))
    {
        PreAdmissionRecord r;
        r.code = code;
        r.bdate = QDateTime(QDate(2026, 3, 2), QTime(10, 15));
        // No such patient is on file, so the first save of this record also creates the patient.
        r.texts[QStringLiteral("pcode")] = QStringLiteral("P00700");
        r.texts[QStringLiteral("name")] = QStringLiteral("Lata Das");
        r.texts[QStringLiteral("LMP")] = QStringLiteral("01/01/2026");
        r.sex = QStringLiteral("FEMALE");
        r.claimType = QStringLiteral("MATERNITY");
        r.childno = QStringLiteral("1");
        r.lines = {{QStringLiteral("LAB"), QStringLiteral("2500")}};
        return r;
    }
};

// The patient code drawn as the clerk clicks the box stands selected: the code typed replaces it,
// and an existing patient's code brings the patient without the new-code question.
TEST_F(PreAdmissionTest, ACodeTypedIntoTheClickedPatientCodeReplacesTheDrawnOne)
{
    run("insert into PATIENT (code, name, sex) values ('P0000002', 'Ravi Menon', 'M')");
    auto form = open();
    form->SSTab1->setCurrentIndex(0);
    // The click falls 4 pixels from the right edge, past the text, where a plain click would set
    // the caret at the end and drop the selection.
    QTest::mouseClick(form->txtpcode, Qt::LeftButton, {}, QPoint(form->txtpcode->width() - 4, 6));
    ASSERT_TRUE(form->txtpcode->hasFocus());
    EXPECT_EQ(form->txtpcode->text(), u"P00001");
    EXPECT_EQ(form->txtpcode->selectedText(), u"P00001");
    // Keys go in at the caret, so without the selection the box would read P00001P0000002.
    QTest::keyClicks(form->txtpcode, QStringLiteral("P0000002"));
    EXPECT_EQ(form->txtpcode->text(), u"P0000002");
    QTest::keyClick(form->txtpcode, Qt::Key_Return);
    EXPECT_EQ(form->fieldText(QStringLiteral("txtpname")), u"Ravi Menon");
    ui().verifyDone();
}

TEST_F(PreAdmissionTest, AClerkRecordsAPreAdmissionReloadsAndDeletesIt)
{
    auto form = open();
    // Focus on the empty box draws the number; nothing has been typed or saved yet.
    form->Txtpadno->setFocus();
    EXPECT_EQ(form->Txtpadno->text(), u"PD00001");
    EXPECT_EQ(form->fg1->rowCount(), 3) << "one row per department and one empty row";
    EXPECT_TRUE(form->fg1->horizontalHeaderItem(1)->text().startsWith(u"Amount (in "));

    form->SSTab1->setCurrentIndex(0);
    form->txtpcode->setFocus();
    EXPECT_EQ(form->txtpcode->text(), u"P00001");
    ui().expectMessage(QStringLiteral("You have entered a new patient code!!"), MsgResult::Yes);
    leave(form->txtpcode);
    form->setFieldText(QStringLiteral("txtpname"), QStringLiteral("Asha Nair"));
    form->Cbosex->setCurrentText(QStringLiteral("FEMALE"));

    // The page is brought to the front first, because a field on a hidden page cannot take the
    // focus that leave gives it.
    form->SSTab1->setCurrentIndex(1);
    form->setFieldText(QStringLiteral("Txtcompany"), QStringLiteral("Star Health"));
    form->setFieldText(QStringLiteral("txtamt"), QStringLiteral("150000"));
    form->Txtcname->setText(QStringLiteral("Dr One"));
    // The list's answer, C1, is the code that the save stores in ccode, while the box goes on
    // showing the name.
    modal().expectSearchList(QStringLiteral("C1"));
    leave(form->Txtcname);
    EXPECT_EQ(form->Txtcname->text(), u"Dr One") << "the list opens even for a known name";
    // Leaving the claim type switches the fields that go with it: maternity closes the txtmlcno
    // box and opens TxtLMP.
    form->Cboclaim->setCurrentText(QStringLiteral("MATERNITY"));
    leave(form->Cboclaim);
    EXPECT_FALSE(form->txtmlcno->isEnabled());
    EXPECT_TRUE(form->TxtLMP->isEnabled());
    form->TxtLMP->setText(QStringLiteral("12/01/2026"));
    form->kvTxtchildno->setText(QStringLiteral("2"));
    form->SSTab1->setCurrentIndex(3);
    form->Cbopreocc->setCurrentText(QStringLiteral("NO"));
    leave(form->Cbopreocc);
    EXPECT_FALSE(form->Txtoccdet->isEnabled());
    // The text is cut on entry, 5000 characters to 4000, and the stored column is checked below to
    // hold all 4000.
    form->setFieldText(QStringLiteral("Txtpcomp"), QString(5000, u'x'));
    EXPECT_EQ(form->fieldText(QStringLiteral("Txtpcomp")).size(), 4000);
    form->Opttaxyes->setChecked(true);
    form->fg1->item(rowOf(form->fg1, "LAB"), 1)->setText(QStringLiteral("2500"));
    form->fg1->item(rowOf(form->fg1, "OT"), 1)->setText(QStringLiteral("40000"));

    ui().expectMessage(QStringLiteral("Data saved "));
    form->Command2->click();
    // The sex is stored as one letter: FEMALE goes in as F and is shown as Female when the record
    // is loaded.
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00001"), "sex"), u"F");
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00001"), "name"), u"Asha Nair");
    EXPECT_EQ(stored("prebills", "code", QStringLiteral("PD00001"), "ccode"), u"C1");
    EXPECT_EQ(stored("prebills", "code", QStringLiteral("PD00001"), "claimtype"), u"M");
    EXPECT_EQ(stored("prebills", "code", QStringLiteral("PD00001"), "taxapp"), u"Y");
    EXPECT_EQ(stored("prebills", "code", QStringLiteral("PD00001"), "prevocc"), u"N");
    EXPECT_EQ(stored("prebills", "code", QStringLiteral("PD00001"), "pcompl").size(), 4000);
    // One line for each department with an amount: 2500 + 40000 = 42500.
    EXPECT_EQ(sumField(QStringLiteral("amt"), QStringLiteral("prebilltr"),
                       SqlFragment(QStringLiteral("precode = ?"), {QStringLiteral("PD00001")})),
              42500);

    // A second window, so that what it shows can come only from the stored record and not from
    // fields left filled.
    auto again = open();
    again->Txtpadno->setFocus();
    // Focus has just drawn a number into the empty box; the text set here replaces it with the
    // stored one.
    again->Txtpadno->setText(QStringLiteral("PD00001"));
    leave(again->Txtpadno);
    EXPECT_EQ(again->fieldText(QStringLiteral("txtpname")), u"Asha Nair");
    EXPECT_EQ(again->Cbosex->currentText(), u"Female");
    EXPECT_EQ(again->Txtcname->text(), u"Dr One");
    EXPECT_EQ(again->TxtLMP->text(), u"12/01/2026");
    EXPECT_EQ(again->kvTxtchildno->text(), u"2");
    EXPECT_TRUE(again->Opttaxyes->isChecked());
    EXPECT_TRUE(again->optreg->isChecked());
    EXPECT_EQ(again->fg1->item(rowOf(again->fg1, "OT"), 1)->text(), u"40000");

    // The same button is pressed twice: No must leave the record, Yes must take it with its
    // estimate lines.
    ui().expectMessage(QStringLiteral(" Are you sure you want to delete this record? "), MsgResult::No);
    again->Command5->click();
    EXPECT_EQ(rows("prebills"), 1);
    ui().expectMessage(QStringLiteral(" Are you sure you want to delete this record? "), MsgResult::Yes);
    again->Command5->click();
    EXPECT_EQ(rows("prebills"), 0);
    EXPECT_EQ(rows("prebilltr"), 0);
    EXPECT_EQ(rows("PATIENT"), 1) << "the patient stays";
    EXPECT_TRUE(again->Txtpadno->text().isEmpty());
    EXPECT_EQ(again->kvTxtchildno->text(), u"2") << "clearing keeps the children count";
}

TEST_F(PreAdmissionTest, NumbersAreReservedAndSkipStoredOnes)
{
    PreAdmissionRecord typed = record(QStringLiteral("PD00001"));
    savePreAdmission(typed);
    // The series stands at PD00000 and PD00001 is taken by the record just saved, so the draw
    // steps on to PD00002. That one is never saved, yet the second draw gives PD00003.
    const QString first = drawPreAdmissionNumber();
    const QString second = drawPreAdmissionNumber();
    EXPECT_EQ(first, u"PD00002") << "a number typed and stored is skipped";
    EXPECT_EQ(second, u"PD00003") << "a drawn number is not offered to the next desk";

    PreAdmissionRecord blank = record(QString());
    savePreAdmission(blank);
    // The save puts the number it drew into the caller's record.
    EXPECT_EQ(blank.code, u"PD00004") << "a save without a number draws one";

    run("delete from COUNTER where NAME = 'PAD'");
    EXPECT_TRUE(drawPreAdmissionNumber().isEmpty()) << "without the series the user types the number";
}

TEST_F(PreAdmissionTest, ASaveUnderAStoredNumberRewritesTheRecord)
{
    PreAdmissionRecord r = record();
    savePreAdmission(r);
    struct Case {
        const char* claimType;
        const char* stored;
    };
    // The claim type is matched in capitals: lower-case maternity is not recognised and is stored
    // as G, like GENERAL.
    for (const Case c : {Case{"GENERAL", "G"}, Case{"maternity", "G"}, Case{"ACCIDENT", "A"}}) {
        r.claimType = QString::fromLatin1(c.claimType);
        // The first save left a LAB line; saving with no lines must remove it, not merely add
        // none.
        r.lines.clear();
        r.texts[QStringLiteral("name")] = QStringLiteral("Changed");
        savePreAdmission(r);
        EXPECT_EQ(stored("prebills", "code", r.code, "claimtype"), QString::fromLatin1(c.stored)) << c.claimType;
    }
    EXPECT_EQ(rows("prebills"), 1);
    EXPECT_EQ(rows("prebilltr"), 0) << "a save without amounts leaves no lines";
    EXPECT_EQ(rows("PATIENT"), 1);
    EXPECT_EQ(stored("PATIENT", "code", QStringLiteral("P00700"), "name"), u"Lata Das") << "never changed";
    EXPECT_EQ(stored("prebills", "code", r.code, "LMP"), u"01/01/2026") << "other claim columns are kept";

    const auto loaded = loadPreAdmission(r.code);
    ASSERT_TRUE(loaded);
    // The stored letter A is turned back into the full word on loading.
    EXPECT_EQ(loaded->claimType, u"ACCIDENT");
    EXPECT_EQ(loaded->consultantName, u"") << "no consultant of that name";
    EXPECT_FALSE(loadPreAdmission(QStringLiteral("PD09999")));

    PreAdmissionRecord noPatient = record(QStringLiteral("PD00060"));
    // Blanks alone count as no patient code.
    noPatient.texts[QStringLiteral("pcode")] = QStringLiteral("  ");
    EXPECT_TRUE(preAdmissionRefusal(noPatient));
}

TEST_F(PreAdmissionTest, ASaveWhoseLinesFailLeavesNothing)
{
    // The record's one estimate line is for LAB, so the save fails at that line and whatever it
    // wrote before must be undone.
    refuseRowsWhere(QStringLiteral("prebilltr"), QStringLiteral("dcode"), QStringLiteral("LAB"));
    PreAdmissionRecord r = record(QString());
    EXPECT_ANY_THROW(savePreAdmission(r));
    // The caller's record must not keep the number of the failed save, or a second try would go in
    // under it instead of drawing afresh.
    EXPECT_TRUE(r.code.isEmpty());
    EXPECT_EQ(rows("prebills"), 0);
    EXPECT_EQ(rows("PATIENT"), 0);
    EXPECT_EQ(drawPreAdmissionNumber(), u"PD00001") << "the number drawn by the failed save is given back";
}

TEST_F(PreAdmissionTest, TheReportWordsTakeTheRecordsValues)
{
    app().tuningCache.add(syprop{QStringLiteral("syhospname"), QStringLiteral("syhospname"), QStringLiteral("City Care")},
                          QStringLiteral("syhospname"));
    PreAdmissionRecord r = record();
    r.consultantName = QStringLiteral("Dr One");
    r.firstConsultation = true;
    r.previousOccurrence = QStringLiteral("NO");
    // Symptoms 1 and 3 stay empty. Each filled one after the first is trimmed and put behind a
    // comma and a blank, while the empty third adds nothing, which gives ", fever, pain".
    r.texts[QStringLiteral("symptom2")] = QStringLiteral(" fever ");
    r.texts[QStringLiteral("symptom4")] = QStringLiteral("pain");
    // The printed expenses are the sum of the lines, 2500 + 1000.5 = 3500.5, with no decimals
    // filled up.
    r.lines.append({QStringLiteral("OT"), QStringLiteral("1000.5")});
    savePreAdmission(r);
    QMap<QString, QString> v = preAdmissionReportValues(r.code);
    EXPECT_EQ(v[QStringLiteral("ZEVBENEFNAME")], u"Lata Das");
    EXPECT_EQ(v[QStringLiteral("ZEVDOCNAME")], u"Dr One");
    EXPECT_EQ(v[QStringLiteral("ZEVDOCTOR")], u"Dr One");
    EXPECT_EQ(v[QStringLiteral("ZEVSYMPTOMS")], u", fever, pain") << "an empty first symptom leads with the separator";
    EXPECT_EQ(v[QStringLiteral("ZEVPOSTAIL")], u"NO");
    EXPECT_EQ(v[QStringLiteral("ZEVFIRSTCONS")], u"Yes");
    // The opposite of the first consultation: a patient on a first visit is not a registered one,
    // so Yes above gives No here, and the second save turns both round.
    EXPECT_EQ(v[QStringLiteral("ZEVREGPAT")], u"No");
    EXPECT_EQ(v[QStringLiteral("ZEVEXPENSES")], currencySymbol() + QStringLiteral("3500.5"));
    EXPECT_EQ(v[QStringLiteral("ZEVHOSPNAME1")], u"City Care") << "the hospital's name is a setting";
    EXPECT_EQ(v[QStringLiteral("ZEVREGNO")], r.code);

    r.lines.clear();
    r.firstConsultation = false;
    // With YES the report prints the details typed in occdet; with NO it prints the word NO
    // itself.
    r.previousOccurrence = QStringLiteral("YES");
    r.texts[QStringLiteral("occdet")] = QStringLiteral("Twice last year");
    savePreAdmission(r);
    v = preAdmissionReportValues(r.code);
    EXPECT_EQ(v[QStringLiteral("ZEVEXPENSES")], currencySymbol()) << "no lines: the symbol alone";
    EXPECT_EQ(v[QStringLiteral("ZEVPOSTAIL")], u"Twice last year");
    EXPECT_EQ(v[QStringLiteral("ZEVFIRSTCONS")], u"No");
    EXPECT_EQ(v[QStringLiteral("ZEVREGPAT")], u"Yes");
}

TEST_F(PreAdmissionTest, TheReportWindowFillsThePageHeaderWordsOnEveryShow)
{
    {
        // The layout lives in a block of its own, so it is gone before the window opens the file
        // saved from it.
        Report layout;
        Section& header = layout.Areas(QStringLiteral("PH")).Sections(1);
        int top = 0;
        // The last three words test the match: one in small letters, one with a blank at its end,
        // and one exact. Each stands 300 below the one before, which keeps them in this order on
        // the page.
        for (const char* text : {"Name:", "ZEVBENEFNAME", "ZEVDOCTOR", "zevbenefname", "ZEVREGNO ", "ZEVREGNO"})
            header.AddTextObject(QString::fromLatin1(text), 100, top += 300);
        saveReportFile(layout, QStringLiteral("Pre-admission.rpt"));
    }
    PreAdmissionRecord r = record();
    r.consultantName = QStringLiteral("Dr One");
    savePreAdmission(r);

    Report_preAdd form;
    // Reads the viewer's pages afresh at each call, so it gives the latest run. Trimming hides the
    // blank after the unfilled ZEVREGNO.
    const auto printed = [&form] {
        QStringList texts;
        for (const PrintedPage& page : form.CRViewer1->pages().pages)
            for (const PageItem& item : page.items)
                texts << item.text.trimmed();
        return texts;
    };
    form.Txtrefno->setText(r.code);
    form.Command1->click();
    EXPECT_EQ(printed(), (QStringList{"Name:", "Lata Das", "Dr One", "zevbenefname", "ZEVREGNO", "PD00050"}))
        << "only a whole word in its own letters is filled";

    // No record has this number, so the words are filled with nothing. Had the layout of the first
    // run been used again, its words would be gone and Lata Das would still be printed.
    form.Txtrefno->setText(QStringLiteral("PD09999"));
    form.Command1->click();
    EXPECT_EQ(printed(), (QStringList{"Name:", "", "", "zevbenefname", "ZEVREGNO", ""}))
        << "the file is opened anew and filled for the number then in the box";
}

} // namespace
} // namespace vitalora::test
