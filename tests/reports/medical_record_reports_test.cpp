// The medical records' report forms: the ICD register form printed to a file (golden text; its
// upper date bound the end of that day; a width box at 0 leaves its column out; a reversed ICD
// range refused with the upper bound emptied), the consultant performance form through the print
// frame's text preview (golden text; a duplicate room-type line added up and an unknown one under
// "Misc. ", never breaking its group), and the letters of a code range as PDF text.

#include "../printing/pdf_text.h"
#include "clinical/medical_records_fixture.h"
#include "support/golden.h"

#include "printing/page_painter.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/text_print_forms.h"
#include "reports/letter_report.h"
#include "reports/medical_record_report_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace vitalora::test {
namespace {

// Holds the data and helpers the three tests share. The admissions sit on either side of midnight
// after 18 March 2024, so a form whose range ends on that day shows whether its upper bound takes
// in the whole day.
class MedicalRecordReportsTest : public DbTest {
protected:
    // DbTest::SetUp() comes first because the inserts that follow need its database. The text
    // print forms are registered here because two tests meet them, as fileName and as frmDosEDit.
    void SetUp() override
    {
        DbTest::SetUp();
        writeMedicalRecordData();
        registerTextPrintForms();
        recordSql("insert into PATIENT (code, Name) values ('P3', 'Ravi Kumar')");
        recordSql("insert into BILLS (Patno, typ, Pcode, discharge, admission, disdate) values ('IP003', 'I', 'P3', "
                  "'Y', ?, ?)",
                  {QDateTime(QDate(2024, 3, 18), QTime(8, 0)), QDateTime(QDate(2024, 3, 25), QTime(10, 0))});
        // Writes one medical record; the result is the same for every row, so rows differ only in
        // patient, admission time, codes and nod. An empty code is stored as an empty string, not
        // as null.
        const auto mrdm = [](const char* patno, const QDateTime& doa, const char* i1, const char* i2, const char* i3,
                             int nod) {
            recordSql("insert into MRDM (patno, doa, icd1, icd2, icd3, nod, result) values (?, ?, ?, ?, ?, ?, 'Improved')",
                      {QString::fromLatin1(patno), doa, QString::fromLatin1(i1), QString::fromLatin1(i2),
                       QString::fromLatin1(i3), nod});
        };
        mrdm("IP001", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "A01", "J18", "", 5);
        mrdm("IP003", QDateTime(QDate(2024, 3, 18), QTime(23, 30)), "Z10", "B02", "", 7);   // late on the last day
        mrdm("IP002", QDateTime(QDate(2024, 3, 19), QTime(0, 0)), "A01", "", "", 1);        // the day after
    }

    // Replaces a date followed by a time with a fixed mark, so golden texts don't change from run
    // to run. "18/Mar/2024 9:05 AM" becomes "<now>", while a plain "01/Mar/2024" stays because the
    // pattern needs the time as well.
    static QString withoutRunDate(QString text)
    {
        static const QRegularExpression runDate(QStringLiteral("\\d\\d/\\w\\w\\w/\\d\\d\\d\\d \\d+:\\d\\d( [AP]M)?"));
        return text.replace(runDate, QStringLiteral("<now>"));
    }
};

// Prints the form to a file, compares the text, then tries a reversed range on the same form.
TEST_F(MedicalRecordReportsTest, TheIcdRegisterFormPrintsTheDaysOfItsRangeInItsOwnLayout)
{
    frmicdreg form;
    form.Text1->setText(QStringLiteral("A00"));
    form.Text2->setText(QStringLiteral("B99"));
    form.kvdate1->setDate(QDate(2024, 3, 1));
    form.kvDate2->setDate(QDate(2024, 3, 18));
    // ti3 is the width box of the ICD3 column; 0 must remove the heading as well, which the check
    // on "ICD3 NO." proves.
    form.ti3->setText(QStringLiteral("0"));
    const QString path = QDir(home()).filePath(QStringLiteral("icd.txt"));
    // The dialog, file name and message are queued before the click, because the click runs
    // through all of them before it returns.
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* f) { static_cast<fileName*>(f)->cmdSave->click(); });
    ui().expectSaveFile(path).expectMessage(QStringLiteral("The report was saved in "));
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    modal().verifyDone();
    ui().verifyDone();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = withoutRunDate(QString::fromLatin1(file.readAll()));
    EXPECT_TRUE(text.contains(QStringLiteral("IP003"))) << "admitted at 23:30 on the last day";
    EXPECT_FALSE(text.contains(QStringLiteral("IP002"))) << "admitted the day after";
    EXPECT_FALSE(text.contains(QStringLiteral("ICD3 NO."))) << "its width box is 0";
    EXPECT_TRUE(matchesGoldenText(text, QStringLiteral("icd_register_form.txt")));

    // "B" sorts after "A", so the range is reversed. The refusal must come as a message and leave
    // the upper box empty.
    form.Text1->setText(QStringLiteral("B"));
    form.Text2->setText(QStringLiteral("A"));
    ui().expectMessage(QStringLiteral("Invalid ICD NO."));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(form.Text2->text(), QString());
}

TEST_F(MedicalRecordReportsTest, TheConsultantPerformanceFormCountsEveryLineOfAGroup)
{
    // Adds one room-type line for a patient and consultant; days and nop are the figures the form
    // totals.
    const auto line = [](const char* patno, const char* ccode, const char* rtype, double days, double nop) {
        recordSql("insert into MRDTR (patno, ccode, rtype, days, nop) values (?, ?, ?, ?, ?)",
                  {QString::fromLatin1(patno), QString::fromLatin1(ccode), QString::fromLatin1(rtype), days, nop});
    };
    // For IP001 under C1 the two GW lines differ in case and a trailing space, yet count as one
    // room type: 2 + 1 = 3 days. ICU falls between known types, so a group broken by an unknown
    // type would show in the golden text.
    line("IP001", "C1", "GW", 2, 1);
    line("IP001", "C1", "gw ", 1, 1);    // the same room type again: added
    line("IP001", "C1", "ICU", 4, 1);    // a room type RTYPE no longer has: under Misc.
    line("IP001", "C1", "SEMI", 3, 1);
    line("IP001", "C2", "PVT", 5, 1);
    line("IP003", "C2", "GW", 6, 2);
    line("IP002", "C1", "GW", 9, 1);     // admitted after the range

    frmconperf form;
    form.Text1->setText(QStringLiteral("C1"));
    form.Text2->setText(QStringLiteral("C2"));
    form.kvdate1->setDate(QDate(2024, 3, 1));
    form.kvDate2->setDate(QDate(2024, 3, 18));
    QString preview;
    // The text is copied into preview before Command1 is clicked, so the checks after the dialog
    // don't depend on the form still being there.
    modal().expectForm(QStringLiteral("frmDosEDit"), [&preview](QWidget* w) {
        auto* shown = static_cast<frmDosEDit*>(w);
        preview = shown->Text1->toPlainText();
        shown->Command1->click();
    });
    // The output kind must be set before cmdPrint is clicked, since it decides that the print ends
    // in the text preview and not in a file.
    form.PrintFrame1->setOutputKind(reportKind::TextPreview);
    QTest::mouseClick(form.PrintFrame1->cmdPrint, Qt::LeftButton);
    modal().verifyDone();
    preview = withoutRunDate(preview);
    EXPECT_FALSE(preview.contains(QStringLiteral("IP002")));
    EXPECT_TRUE(matchesGoldenText(preview, QStringLiteral("consultant_performance_form.txt")));
}

// Checks the report through its PDF text first, then the form's reuse of its preview and its
// answer to an empty range.
TEST_F(MedicalRecordReportsTest, TheLettersOfTheCodeRangeArePrintedOneBandEach)
{
    recordSql("insert into LETMAS (code, descr, detail) values ('L1', 'Fitness certificate', 'This is to certify "
              "that the patient is fit to resume work.'), ('L2', 'Leave letter', 'Please grant leave for one week.'), "
              "('L3', 'Referral', 'Kindly see this patient.')");
    const std::unique_ptr<Report> report = letterReport(letterRows(QStringLiteral("L1"), QStringLiteral("L2")));
    const QString path = QDir(home()).filePath(QStringLiteral("letters.pdf"));
    writePdf(report->format(), path);
    // Pages are joined with a form feed so that one search covers the whole document, whichever
    // page a letter falls on.
    const QString text = pdfPages(path).join(u'\f');
    EXPECT_TRUE(text.contains(QStringLiteral("Fitness certificate")));
    EXPECT_TRUE(text.contains(QStringLiteral("Please grant leave for one week.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Referral"))) << "outside the code range";
    EXPECT_LT(text.indexOf(QStringLiteral("L1")), text.indexOf(QStringLiteral("L2")));

    frmletter form;
    form.Text1->setText(QStringLiteral("L2"));
    form.Text2->setText(QStringLiteral("L3"));
    form.Command1_Click();
    QWidget* first = form.preview();
    ASSERT_NE(first, nullptr);
    // A second run must give back the same widget, so repeated clicks don't pile up preview
    // windows.
    form.Command1_Click();
    EXPECT_EQ(form.preview(), first) << "one preview, bound anew";
    // No letter has a code between X1 and X2, so this run ends in the message.
    form.Text1->setText(QStringLiteral("X1"));
    form.Text2->setText(QStringLiteral("X2"));
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    form.Command1_Click();
    // The test deletes the preview itself, after the last run that could use it.
    delete first;
}

}  // namespace
}  // namespace vitalora::test
