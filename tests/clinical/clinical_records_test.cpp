// The clinical record and the doctor's advice: the time check as a table of cases; a nurse's vitals,
// intake, outtake and notes typed into the grids, saved and reloaded in time order (9:30 before
// 10:15); a save refused half-way keeps every stored line; values of a removed head kept; two
// workstations (processes) saving one patient: the second is told and nothing is lost; the advice
// lines saved only under their own registration; the forms opened by name.

#include "../core/refusing_trigger.h"
#include "medical_records_fixture.h"
#include "support/child_process.h"
#include "support/screenshot.h"

#include "clinical/advice_form.h"
#include "clinical/clinical_record_form.h"
#include "clinical/clinical_records.h"
#include "clinical/medical_record_form.h"
#include "data/error.h"
#include "reports/medical_record_report_forms.h"
#include "ui/form_runner.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

// Runs the clinical record and the advice through their load and save functions and through the
// real forms, driven by key presses and mouse clicks. SetUp writes the shared patients, heads and
// medicines, and most tests work on IP002. What a form or a save left behind is read back from the
// tables, either line by line or as a list compared before and after. Message boxes and search
// lists open in the middle of an action, so their answers are queued before the key press or click
// that brings them up. One test starts child processes, which signal through files in a common
// folder.
class ClinicalRecordsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        writeMedicalRecordData();
    }

    static QString value(const char* patno, const char* tcode, const char* time)
    {
        const Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select tval from CLINICTR where patno = ? and tcode = ? and ctime = ?"),
            {QString::fromLatin1(patno), QString::fromLatin1(tcode), QString::fromLatin1(time)}));
        return rs.eof() ? QStringLiteral("<none>") : rs.value(0).toString();
    }

    // Shows the form and types IP002 into the registration box, leaving it with Tab.
    static void chooseIP002(frmclinicalrecord& form)
    {
        form.Form_Load();
        form.show();
        form.activateWindow();
        // Focus and the Tab key need an active window. A failed assertion leaves this helper but
        // not the calling test, which goes on with its next line.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.Text1->setFocus();
        QTest::keyClicks(form.Text1, QStringLiteral("IP002"));
        QTest::keyClick(form.Text1, Qt::Key_Tab);
    }

    // A stored record of IP002: pulse at 10:15 and 9:30 on 18/03, intake at 10:15 and 9:30.
    static void storeVitals()
    {
        // The record is loaded before it is changed because a save is refused when the stored
        // lines differ from those the record was loaded with.
        ClinicalRecord r = loadClinicalRecord(QStringLiteral("IP002"));
        // The values follow the order of the heads, pulse and then temperature. The later time
        // comes first on purpose, so that a reload in time order is a real change of order.
        r.grids[ClinicalData].rows = {{"18/03/2024", "10:15", {"88", "99.1"}}, {"18/03/2024", "9:30", {"92", ""}}};
        r.grids[Intake].rows = {{"18/03/2024", "10:15", {"Tea 150 ml"}}, {"18/03/2024", "9:30", {"Water 200 ml"}}};
        saveClinicalRecord(r);
    }
};

TEST(ClinicalTimeCheck, TimesAreWrittenHMmAndWhatIsNoTimeIsRefused)
{
    // The current time is passed in, so the cases that fall back to it give 14:07 whenever the
    // test runs.
    const QTime now(14, 7);
    struct Case {
        const char* typed;
        // No value means the text is refused, as with 25:00 or abc. Blank text gives the current
        // time, and 10:30 AM is expected to do the same. A plain number counts as days: 0.5 is
        // half a day, 12:00, while 930 has no fraction and gives 0:00.
        std::optional<QString> expected;
    } cases[] = {
        {"", QStringLiteral("14:07")},       {"   ", QStringLiteral("14:07")},     {"9:5", QStringLiteral("9:05")},
        {"09:30", QStringLiteral("9:30")},   {"10:30 AM", QStringLiteral("14:07")}, {"25:00", std::nullopt},
        {"abc", std::nullopt},               {"0.5", QStringLiteral("12:00")},     {"930", QStringLiteral("0:00")},
        {"23:59", QStringLiteral("23:59")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chktime(QString::fromLatin1(c.typed), now), c.expected) << c.typed;
    // Compared as text, 10:15 would come before 9:30, because 1 sorts before 9. These two lines
    // hold the comparison to the clock.
    EXPECT_TRUE(timeBefore(QStringLiteral("9:30"), QStringLiteral("10:15")));
    EXPECT_FALSE(timeBefore(QStringLiteral("10:15"), QStringLiteral("9:30")));
}

TEST_F(ClinicalRecordsTest, ANurseTypesEachTabAndTheRecordComesBackInTimeOrder)
{
    frmclinicalrecord form;
    chooseIP002(form);
    EXPECT_FALSE(form.Text1->isEnabled()) << "the patient cannot change any more";
    EXPECT_TRUE(form.patinfo->text().startsWith(QStringLiteral("MOHAN DAS")));
    // DATE and TIME come first, then one column for each head, here pulse and temperature.
    ASSERT_EQ(form.fg1->columnCount(), 4);
    EXPECT_EQ(form.fg1->horizontalHeaderItem(2)->text(), u"PULSE");

    // Vitals at 10:15, then 9:5 (checked to 9:05); intake with its DATE and TIME.
    typeDateCell(form.fg1, 0, 0, QDate(2024, 3, 18));
    typeCell(form.fg1, 0, 1, QStringLiteral("10:15"));
    typeCell(form.fg1, 0, 2, QStringLiteral("88"));
    typeCell(form.fg1, 0, 3, QStringLiteral("99.1"));
    EXPECT_EQ(form.fg1->rowCount(), 2) << "one spare row below the row typed into";
    typeDateCell(form.fg1, 1, 0, QDate(2024, 3, 18));
    typeCell(form.fg1, 1, 1, QStringLiteral("9:5"));
    EXPECT_EQ(cellOf(form.fg1, 1, 1), u"9:05");
    typeCell(form.fg1, 1, 2, QStringLiteral("92"));

    // F2 in the grid moves on to the next tab, the intake.
    QTest::keyClick(form.fg1, Qt::Key_F2);
    EXPECT_EQ(form.SSTab1->currentIndex(), 1);
    typeDateCell(form.fg2, 0, 0, QDate(2024, 3, 18));
    EXPECT_EQ(form.fg2->currentColumn(), 1) << "after DATE the TIME of the same row";
    // The refused time brings up the message while the cell is being left, so the message must be
    // expected before the typing starts. The cell is then emptied and accepts a second entry.
    ui().expectMessage(QString::fromLatin1(kTimeFormatIncorrect));
    typeCell(form.fg2, 0, 1, QStringLiteral("25:00"));
    EXPECT_EQ(cellOf(form.fg2, 0, 1), QString());
    typeCell(form.fg2, 0, 1, QStringLiteral("11:00"));
    typeCell(form.fg2, 0, 2, QStringLiteral("Water 200 ml"));
    EXPECT_EQ(form.fg2->currentRow(), 1) << "after the value, DATE of the next row";

    ui().expectMessage(QString::fromLatin1(kRecordSaved));
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_TRUE(form.Text1->isEnabled()) << "the form starts afresh";
    EXPECT_EQ(value("IP002", "PUL", "9:05"), u"92");
    EXPECT_EQ(value("IP002", "TMP", "10:15"), u"99.1");
    EXPECT_EQ(value("IP002", "IN", "11:00"), u"Water 200 ml");
    // Nothing was typed on the notes tab, so its blank row must not turn into a stored line.
    EXPECT_EQ(value("IP002", "NOTE", ""), u"<none>") << "a note without a date and time is not stored";

    const ClinicalRecord back = loadClinicalRecord(QStringLiteral("IP002"));
    ASSERT_EQ(back.grids[ClinicalData].rows.size(), 2);
    // The row typed second comes back first, which shows that the order is made from the times and
    // not from the order of entry.
    EXPECT_EQ(back.grids[ClinicalData].rows[0].time, u"9:05") << "9:05 before 10:15";
    EXPECT_EQ(back.grids[ClinicalData].rows[1].values, (QStringList{"88", "99.1"}));
    EXPECT_EQ(back.grids[ClinicalData].rows[0].date, u"18/03/2024");
}

TEST_F(ClinicalRecordsTest, ASaveFailingHalfWayKeepsEveryStoredLineAndTheGrids)
{
    storeVitals();
    const QStringList before = storedRows("select ctime, tcode, tval from CLINICTR order by zrowid");
    // The refused word is given in capitals while the rows below carry it in small letters, so the
    // test relies on a match that ignores case.
    refuseRowsWhere(QStringLiteral("CLINICTR"), QStringLiteral("tval"), QStringLiteral("BAD"));
    ClinicalRecord r = loadClinicalRecord(QStringLiteral("IP002"));
    // The bad row follows two good intake rows and the vitals, so the save has work to undo when
    // the refusal comes.
    r.grids[Intake].rows.append({"18/03/2024", "12:00", {"bad"}});
    EXPECT_NE(errorNumberOf([&] { saveClinicalRecord(r); }), 0);
    // The lines are compared in row order, so a line lost, doubled or moved by the failed save
    // would show up here.
    EXPECT_EQ(storedRows("select ctime, tcode, tval from CLINICTR order by zrowid"), before);

    // In the form: the message, the grid still holding what was typed.
    frmclinicalrecord form;
    form.Form_Load();
    form.Text1->setText(QStringLiteral("IP002"));
    form.loaddata();
    // Two stored intake rows and the spare one; the bad row goes into the spare row at index 2.
    ASSERT_EQ(form.fg2->rowCount(), 3);
    // The items are set directly, without an editor, so no cell check runs before the save. The
    // grid takes ownership of them.
    form.fg2->setItem(2, 0, new QTableWidgetItem(QStringLiteral("18/03/2024")));
    form.fg2->setItem(2, 1, new QTableWidgetItem(QStringLiteral("12:00")));
    form.fg2->setItem(2, 2, new QTableWidgetItem(QStringLiteral("bad")));
    ui().expectMessage(QStringLiteral("row refused"));
    EXPECT_FALSE(form.Command2_Click());
    EXPECT_EQ(cellOf(form.fg2, 2, 2), u"bad");
    EXPECT_EQ(storedRows("select ctime, tcode, tval from CLINICTR order by zrowid"), before);
}

TEST_F(ClinicalRecordsTest, ValuesOfARemovedHeadAndBlankDatesAreNeverLostOrZeroDated)
{
    storeVitals();
    // Without its head the temperature has no column any more, so a save that wrote back the grids
    // alone would drop 99.1.
    recordSql("delete from CLINICM where code = 'TMP'");
    ClinicalRecord r = loadClinicalRecord(QStringLiteral("IP002"));
    ASSERT_EQ(r.grids[ClinicalData].heads.size(), 1);
    // One value is kept, the 99.1 of 10:15; the empty temperature of 9:30 leaves nothing to keep.
    ASSERT_EQ(r.kept.size(), 1);
    // A row without a date is not stored; a date that is no date refuses the save.
    r.grids[Outtake].rows.append({"", "8:00", {"300 ml"}});
    saveClinicalRecord(r);
    EXPECT_EQ(value("IP002", "TMP", "10:15"), u"99.1") << "kept through the save";
    // A blank date turned into a zero date would land at or before 1 January 1900. The limit is
    // one day later, so such a line would be counted.
    EXPECT_EQ(storedRows("select count(*) from CLINICTR where cdate < ?", {QDateTime(QDate(1900, 1, 2), QTime())}),
              QStringList{"0"});
    r = loadClinicalRecord(QStringLiteral("IP002"));
    // February has no 31st day. The notes grid was empty, so this is its first row, and the
    // message counts rows from 1.
    r.grids[Notes].rows.append({"31/02/2024", "8:00", {"x"}});
    EXPECT_EQ(clinicalRecordRefusal(r).left(30), QStringLiteral("The date \"31/02/2024\" in row 1"));
}

TEST_F(ClinicalRecordsTest, F6BlanksARowAfterTheQuestionAndEscapeClosesWithoutSaving)
{
    storeVitals();
    frmclinicalrecord form;
    form.Form_Load();
    form.Text1->setText(QStringLiteral("IP002"));
    form.loaddata();
    form.show();
    form.fg1->setFocus();
    // Loading has sorted the rows, so row 0 is the 9:30 line although it was stored second. Column
    // 2 is the pulse, 92.
    form.fg1->setCurrentCell(0, 2);
    ui().expectMessage(QStringLiteral("Are You Sure you want to delete the row"), MsgResult::No);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    EXPECT_EQ(cellOf(form.fg1, 0, 2), u"92");
    ui().expectMessage(QStringLiteral("Are You Sure you want to delete the row"), MsgResult::Yes);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    EXPECT_EQ(cellOf(form.fg1, 0, 0), QString());
    ui().expectMessage(QString::fromLatin1(kRecordSaved));
    // The blanked row has no date any more, so the save leaves it out and its stored line goes,
    // while the row of 10:15 stays.
    EXPECT_TRUE(form.Command2_Click());
    EXPECT_EQ(value("IP002", "PUL", "9:30"), u"<none>");
    EXPECT_EQ(value("IP002", "PUL", "10:15"), u"88");
}

// The first click on the first tab after loading leaves the focus where it is; later ones give it
// to the grid. A note takes several lines (Enter a new line); Escape in an open cell closes the
// form at once, unsaved.
TEST_F(ClinicalRecordsTest, NotesTakeSeveralLinesTheFirstTabClickKeepsTheFocusAndEscapeClosesAtOnce)
{
    frmclinicalrecord form;
    chooseIP002(form);
    QTabBar* tabs = form.SSTab1->tabBar();
    const auto clickTab = [&](int tab) { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center()); };
    clickTab(4);
    EXPECT_EQ(QApplication::focusWidget(), form.fg5);
    // The focus is moved away from the grids first; otherwise the check after the next click could
    // not tell whether the click had moved it.
    form.Command3->setFocus();
    clickTab(0);
    EXPECT_EQ(form.SSTab1->currentIndex(), 0);
    EXPECT_NE(QApplication::focusWidget(), form.fg1) << "the first click on the first tab moves no focus";
    clickTab(4);
    clickTab(0);
    EXPECT_EQ(QApplication::focusWidget(), form.fg1);

    clickTab(4);
    typeDateCell(form.fg5, 0, 0, QDate(2024, 3, 18));
    typeCell(form.fg5, 0, 1, QStringLiteral("12:00"));
    form.fg5->setFocus();
    form.fg5->setCurrentCell(0, 2);
    // The first letter opens the editor and is also its first character, so the rest is typed into
    // the editor that now has the focus.
    QTest::keyClicks(form.fg5, QStringLiteral("S"));
    auto* note = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
    ASSERT_NE(note, nullptr) << "the note editor takes several lines";
    QTest::keyClicks(note, QStringLiteral("leeps well"));
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, QStringLiteral("Eats little"));
    EXPECT_TRUE(note->isVisible()) << "Enter started a new line";
    saveScreenshot(form, QStringLiteral("clinical_record_note"));
    // Taking the focus back to the grid closes the editor and writes its text, line break
    // included, into the cell.
    form.fg5->setFocus();
    EXPECT_EQ(cellOf(form.fg5, 0, 2), u"Sleeps well\nEats little");

    form.fg5->setCurrentCell(0, 2);
    QTest::keyClick(form.fg5, Qt::Key_Return);
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()), nullptr);
    // The key goes to the open editor and not to the form, so the editor has to pass it on for the
    // form to close.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible()) << "one Escape closes the form";
    EXPECT_EQ(value("IP002", "NOTE", "12:00"), u"<none>") << "nothing was saved";
}

VITALORA_CHILD(saveClinicalRecordWhenTold)
{
    openParentTestDatabase();
    const QDir folder(args.value(0));
    const QString mark = args.value(1);
    ClinicalRecord r = loadClinicalRecord(QStringLiteral("IP002"));
    QFile(folder.filePath(mark + QStringLiteral(".loaded"))).open(QIODevice::WriteOnly);
    // Waits at most 600 times 50 ms, 30 seconds, and then saves even without the signal, so a
    // failed parent does not leave the child hanging.
    for (int i = 0; i < 600 && !QFile::exists(folder.filePath(mark + QStringLiteral(".go"))); ++i)
        QThread::msleep(50);
    r.grids[Notes].rows = {{"18/03/2024", "12:00", {mark}}};
    QTextStream out(stdout);
    try {
        saveClinicalRecord(r);
        out << "saved\n";
    } catch (const Error& e) {
        // A refusal is a normal outcome here, so it is printed and the exit code stays 0. The
        // parent tells the two outcomes apart by the text.
        out << "refused:" << e.description() << '\n';
    }
    return 0;
}

TEST_F(ClinicalRecordsTest, TwoWorkstationsSavingOnePatientTellTheSecondAndLoseNothing)
{
    storeVitals();
    const QString folder = home();
    Child a(QStringLiteral("saveClinicalRecordWhenTold"), {folder, QStringLiteral("A")});
    Child b(QStringLiteral("saveClinicalRecordWhenTold"), {folder, QStringLiteral("B")});
    // Both children must hold the same loaded state before either saves. If B loaded after the
    // save of A, it would see the new lines and there would be no conflict to report.
    for (int i = 0; i < 600 && !(QFile::exists(folder + QStringLiteral("/A.loaded")) &&
                                  QFile::exists(folder + QStringLiteral("/B.loaded")));
         ++i)
        QThread::msleep(50);
    QFile(folder + QStringLiteral("/A.go")).open(QIODevice::WriteOnly);
    // A has to finish before B gets its signal, which fixes who comes second. The 60 seconds leave
    // room for the child's own wait of up to 30.
    const ChildResult first = a.wait(60000);
    QFile(folder + QStringLiteral("/B.go")).open(QIODevice::WriteOnly);
    const ChildResult second = b.wait(60000);
    ASSERT_EQ(first.exitCode, 0) << first.output.constData();
    ASSERT_EQ(second.exitCode, 0) << second.output.constData();
    EXPECT_TRUE(first.output.contains("saved")) << first.output.constData();
    EXPECT_TRUE(second.output.contains("refused:The records of IP002 were changed on another workstation"))
        << second.output.constData();
    // Both children write a note for the same date and time, so the stored text shows whose save
    // counted.
    EXPECT_EQ(value("IP002", "NOTE", "12:00"), u"A");
    EXPECT_EQ(value("IP002", "PUL", "9:30"), u"92") << "the first save kept the vitals it loaded";
}

TEST_F(ClinicalRecordsTest, AdviceLinesAreSavedUnderTheirRegistrationAndComeBackInTimeOrder)
{
    frmadvice form;
    form.Form_Load();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Saving before a registration is chosen brings up this message and returns false.
    ui().expectMessage(QString::fromLatin1(kAdviceRegnNo));
    EXPECT_FALSE(form.Command2_Click());
    form.Text1->setFocus();
    QTest::keyClicks(form.Text1, QStringLiteral("IP002"));
    QTest::keyClick(form.Text1, Qt::Key_Tab);
    EXPECT_EQ(form.patname->text(), u"Mohan Das");
    EXPECT_FALSE(form.Text1->isEnabled()) << "the lines typed belong to IP002 alone";

    typeDateCell(form.fg1, 0, 0, QDate(2024, 3, 18));
    typeCell(form.fg1, 0, 1, QStringLiteral("10:15"));
    // The code typed in column 2 fills the name beside it, and the cursor skips that filled
    // column. The medicine code in column 4 works the same way.
    typeCell(form.fg1, 0, 2, QStringLiteral("C1"));
    EXPECT_EQ(cellOf(form.fg1, 0, 3), u"DR MEHTA");
    EXPECT_EQ(form.fg1->currentColumn(), 4) << "past the name column";
    typeCell(form.fg1, 0, 4, QStringLiteral("M1"));
    EXPECT_EQ(cellOf(form.fg1, 0, 5), u"PARACETAMOL");
    typeCell(form.fg1, 0, 6, QStringLiteral("500 mg"));
    typeDateCell(form.fg1, 1, 0, QDate(2024, 3, 18));
    typeCell(form.fg1, 1, 1, QStringLiteral("9:30"));
    // A typed blank takes the dose from the row above, 500 mg. The consultant and medicine of this
    // line were not typed and stay empty, which gives the two empty fields in the stored row
    // below.
    typeCell(form.fg1, 1, 6, QStringLiteral(" "));
    EXPECT_EQ(cellOf(form.fg1, 1, 6), u"500 mg") << "a blank dose repeats the line above";

    ui().expectMessage(QString::fromLatin1(kAdviceSaved));
    EXPECT_TRUE(form.Command2_Click());
    ui().verifyDone();
    // The table keeps the order of typing, 10:15 before 9:30; the sorting by time happens on
    // loading, as the next check shows.
    EXPECT_EQ(storedRows("select patno, ctime, ccode, mcode, dose from PRESCRIPTION order by zrowid"),
              (QStringList{"IP002|10:15|C1|M1|500 mg", "IP002|9:30|||500 mg"}));
    const AdviceRecord back = loadAdvice(QStringLiteral("IP002"));
    ASSERT_EQ(back.lines.size(), 2);
    EXPECT_EQ(back.lines[0].time, u"9:30");
    EXPECT_TRUE(loadAdvice(QStringLiteral("IP001")).lines.isEmpty());
}

TEST_F(ClinicalRecordsTest, TheMedicinePickOffersOnlyThisPatientsPrescription)
{
    // Each patient gets a different medicine, so a list that ignored the registration would offer
    // M2 as well.
    recordSql("insert into PRESCRIPTION (patno, cdate, ctime, ccode, mcode) values ('IP002', ?, '9:00', 'C2', 'M1'), "
              "('IP001', ?, '9:00', 'C1', 'M2')",
              {QDateTime(QDate(2024, 3, 18), QTime()), QDateTime(QDate(2024, 3, 2), QTime())});
    frmclinicalrecord form;
    chooseIP002(form);
    form.SSTab1->setCurrentIndex(Medicines);
    typeCell(form.FG4, 0, 2, QStringLiteral("M1"));
    EXPECT_EQ(cellOf(form.FG4, 0, 2), u"M1");
    EXPECT_EQ(cellOf(form.FG4, 0, 3), u"PARACETAMOL") << "the drug's name at once";

    // Another patient's medicine is no choice here: the list opens with this patient's alone.
    QStringList offered;
    // The list is expected before the typing because the unknown code opens it at once. It is left
    // without a choice, and the codes it showed are collected for the check below.
    modal().expectSearchList(QString(), nullptr, &offered, QStringLiteral("MCODE"));
    typeCell(form.FG4, 1, 2, QStringLiteral("M2"));
    modal().verifyDone();
    EXPECT_EQ(offered, QStringList{"M1"});
    EXPECT_EQ(cellOf(form.FG4, 1, 2), QString()) << "left with Escape";
}

TEST_F(ClinicalRecordsTest, TheSixFormsOpenByName)
{
    // The four calls enter the form names that the loop looks up, so they must come first. The
    // loop asks whether each name is registered and shows no form.
    registerMedicalRecordForms();
    registerClinicalRecordForms();
    registerAdviceForms();
    registerMedicalRecordReportForms();
    for (const char* name : {"frmicd", "frmclinicalrecord", "frmadvice", "frmicdreg", "frmconperf", "frmletter"})
        EXPECT_TRUE(isFormRegistered(QString::fromLatin1(name))) << name;
}

}  // namespace
}  // namespace vitalora::test
