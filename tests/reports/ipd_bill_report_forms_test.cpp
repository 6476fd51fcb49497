// The IPD bill and revenue report forms, driven as a clerk drives them: the admission discharge
// register form (its range check, a one-day range, its widths, captions and heading over the
// standard register's rows, F5 and the form memory, its report through the print frame); the
// bills summary (a bill-number range typed by the clerk, a cancelled receipt and a movement of
// empty kind in no sum, the name width, its print button); the balance report form (a cancelled
// receipt changes no balance, a settled bill only with zero balances, the panel and as-on heading,
// its inputs never saved).

#include "reports/standard_report_runs.h"

#include "data/queries.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reports/deposit_reports.h"
#include "reports/ipd_bill_report_forms.h"
#include "reports/ipd_reports.h"
#include "ui/form_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vitalora::test {
namespace ipd_bill_report_forms_test {

// Binds values to the ? marks in list order, as the fixture and the tests need for their dates; a
// null written in the SQL takes no entry from the list.
void ipdSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// Fixes year and month, so at(10, 23, 59, 30) is 10 March 2026, half a minute before midnight. A
// day outside 1 to 31 gives an invalid date and time.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// Holds one patient and four admissions that the tests extend with bill numbers and payments by
// update and insert, so a change to these rows reaches each test below.
class IpdBillReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the first insert and torn down after the leftover
        // forms are deleted.
        StandardReportRunTest::SetUp();
        ipdSql("insert into CONSMAST (code, Name) values ('DR1', 'Dr One')");
        ipdSql("insert into PATIENT (code, Name, Addr1, addr2) values ('P1', 'Asha Rao', '12 MG Road', 'Pune')");
        // 10 March: one discharged at 0:00, one still in at 23:59:30; 11 March outside a one-day run.
        ipdSql("insert into BILLS (Patno, typ, Pcode, admission, disdate, discharge, totalamt, cons) values"
               " ('I9', 'I', 'P1', ?, ?, 'Y', 4000, 'DR1'), ('I10', 'I', 'P1', ?, null, 'N', 1500, 'DR1'),"
               " ('C1', 'C', 'P1', ?, null, 'N', 100, 'DR1'), ('I11', 'I', 'P1', ?, null, 'N', 700, 'DR1')",
               {at(10, 0, 0), at(12, 11, 0), at(10, 23, 59, 30), at(10, 12, 0), at(11, 0, 0)});
    }
    void TearDown() override
    {
        // Looks for the register form alone, because the other tests keep their forms as locals,
        // which are destroyed when the test body ends.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmadmdisreg*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    std::unique_ptr<frmadmdisreg> openRegister()
    {
        // The window must be active before the test goes on, as typing and focus changes in the
        // date boxes depend on it. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        auto form = std::make_unique<frmadmdisreg>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // The clerk's To date: typed into the date box, then Enter moves on.
    static void typeTo(frmadmdisreg& form, const char* day)
    {
        form.kvDate2->setFocus();
        // Selecting the day section makes the digits replace the day and leave month and year
        // alone: typing 10 over 20/03/2026 gives 10/03/2026. Two digits are passed so that the
        // section is complete.
        form.kvDate2->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(form.kvDate2, QString::fromLatin1(day));
        QTest::keyClick(form.kvDate2, Qt::Key_Return);
    }
};

// Tries the boundary from both sides with From at 10 March: a To of the 10th is accepted in
// silence, a To of the 5th is refused and put back.
TEST_F(IpdBillReportFormsTest, TheRegistersRangeCheckRefusesOnlyAToBeforeFrom)
{
    auto form = openRegister();
    form->kvdate1->setDate(QDate(2026, 3, 10));
    form->kvDate2->setDate(QDate(2026, 3, 20));
    typeTo(*form, "10");
    EXPECT_EQ(form->kvDate2->date(), QDate(2026, 3, 10));
    EXPECT_TRUE(ui().messages().isEmpty()) << "a one-day range runs without a warning";

    ui().expectMessage(QStringLiteral("Invalid Date"));
    typeTo(*form, "05");
    EXPECT_EQ(form->kvDate2->date(), QDate(2026, 3, 10)) << "To takes From";
    // One message in all shows that putting the date back does not raise the warning a second
    // time.
    EXPECT_EQ(ui().messages().size(), 1);
}

// Uses one form for the rows, the heading, the columns, the printed file and the remembered
// widths, so each part starts from the boxes as the part before left them.
TEST_F(IpdBillReportFormsTest, AOneDayRegisterListsTheWholeDayInTheFormsColumns)
{
    auto form = openRegister();
    form->kvdate1->setDate(QDate(2026, 3, 10));
    form->kvDate2->setDate(QDate(2026, 3, 10));
    // The trailing underscore is needed because register is a reserved word in C++.
    const ReportProcedure register_ = admissionDischargeRegisterReport(AdmissionDischargeLayout::RegisterForm);
    ReportRequest r = form->frame->request(reportKind::Viewer);
    // The range tests the admission date: I9 left on 12 March, outside the range, and is still
    // listed because it came in on the 10th. The amounts are the totalamt of the bills, 4000 and
    // 1500.
    EXPECT_EQ(reportRowTexts(register_, r, {"STATUS", "pno", "amt"}),
              (QStringList{"DISCHARGED|I9|4000", "NOT DISCHARGED|I10|1500"}))
        << "0:00 and 23:59:30 of the day are in; the cancelled admission and the next day are out";
    ReportRunOptions options = usualReportOptions();
    ASSERT_TRUE(register_.rows(r, options));
    EXPECT_EQ(options.headings[0], u"Admission Discharge Register From 10/03/2026 To 10/03/2026");
    // Each entry gives caption, field and width, with underscores for the spaces in a caption
    // since a space parts the entries. The STATUS at the end is the group the column belongs to,
    // and Amount_Paid alone is totalled.
    EXPECT_EQ(columnSpecs(register_.columns(r)),
              u"Regn._No.:pno:10:fixed:STATUS Patient_Name:pname:20:fixed:STATUS Consultanat:cons:15:fixed:STATUS "
              "Admission_Date:admission:14:fixed:STATUS Discharge_Date:discharge:14:fixed:STATUS "
              "Amount_Paid:amt:10:fixed:STATUS:total");

    // The clerk opens the widths with F5, types 0 for the name and 3 for the serial number.
    QTest::keyClick(form->kvdate1, Qt::Key_F5);
    ASSERT_TRUE(form->Frame1->isVisible());
    form->tname->setFocus();
    // Without selecting the old text the digit would be added to it, and the default 20 would
    // become 200 instead of 0.
    form->tname->selectAll();
    QTest::keyClicks(form->tname, QStringLiteral("0"));
    form->tsno->setFocus();
    form->tsno->selectAll();
    QTest::keyClicks(form->tsno, QStringLiteral("3"));
    QTest::keyClick(form->tsno, Qt::Key_F5);
    EXPECT_FALSE(form->Frame1->isVisible());
    // A request holds the box values of the moment it was made, so a new one is needed after the
    // widths change.
    r = form->frame->request(reportKind::Viewer);
    const QString specs = columnSpecs(register_.columns(r));
    EXPECT_FALSE(specs.contains(u"pname")) << qPrintable(specs);
    EXPECT_TRUE(specs.startsWith(u"Regn._No.:pno:10")) << "the serial box sizes nothing";

    // The text report through the print frame, to a file chosen in the dialog.
    initPrinterCodes();
    registerTextPrintForms();
    const QString out = QDir(home()).filePath(QStringLiteral("report.txt"));
    // The answers have to be in place before the print click, which runs the file name form and
    // the save box before it returns.
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* f) { static_cast<fileName*>(f)->cmdSave->click(); });
    ui().expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
    form->PrintFrame1->setOutputKind(reportKind::TextPrint);
    form->PrintFrame1->cmdPrint->click();
    modal().verifyDone();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Consultanat")));
    EXPECT_FALSE(text.contains(QStringLiteral("Asha Rao"))) << "the name column is out";
    // The discharged group is printed ahead of the other, so I9 precedes I10 although I10 sorts
    // first as text.
    EXPECT_LT(text.indexOf(QStringLiteral("I9 ")), text.indexOf(QStringLiteral("I10")));

    // Escape keeps the widths for the next opening.
    QTest::keyClick(form->kvdate1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // The first form is closed but still exists, so the second can have these widths from the
    // saved form memory alone. The untouched registration width comes back at its 10.
    auto again = openRegister();
    EXPECT_EQ(again->tname->text(), u"0");
    EXPECT_EQ(again->tsno->text(), u"3");
    EXPECT_EQ(again->tpno->text(), u"10");
}

// Selects by bill number instead of date, then checks the sums, the heading, the column widths and
// the printed file.
TEST_F(IpdBillReportFormsTest, TheBillsSummaryCountsNoCancelledReceiptAndNoMovementOfEmptyKind)
{
    ipdSql("update BILLS set billno = 'B9', amt = 4000 where patno = 'I9'");
    // B10 gives the range something to leave out: from B9 to B9 must list one bill.
    ipdSql("update BILLS set billno = 'B10' where patno = 'I10'");
    // Only R1 may count, so paid is 1000 and the balance 4000 - 1000 = 3000. Counting the
    // cancelled 500 and the 300 of empty kind as well would give 1800 and 2200.
    ipdSql("insert into payment (patno, sno, rectno, paymode, amt, drcr, ptype, cancel, bdate, type) values"
           " ('I9', 1, 'R1', 'C', 1000, 'C', 'AD', null, ?, 'I'), ('I9', 2, 'R2', 'C', 500, 'C', 'PA', 'Y', ?, 'I'),"
           " ('I9', 3, 'R3', 'C', 300, 'C', '', null, ?, 'I')",
           {at(10, 9, 0), at(11, 9, 0), at(11, 10, 0)});
    frmbillsummary form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_FALSE(form.Text1->isVisible());
    form.Option2->setFocus();
    // The space bar picks the option as a clerk would, and the form answers by swapping the date
    // boxes for the two bill number boxes.
    QTest::keyClick(form.Option2, Qt::Key_Space);
    ASSERT_TRUE(form.Text1->isVisible());
    EXPECT_FALSE(form.kvdate1->isVisible());
    form.Text1->setFocus();
    QTest::keyClicks(form.Text1, QStringLiteral("B9"));
    // Return finishes each box as the clerk does, and the request is built after both numbers are
    // in.
    QTest::keyClick(form.Text1, Qt::Key_Return);
    QTest::keyClicks(form.Text2, QStringLiteral("B9"));
    QTest::keyClick(form.Text2, Qt::Key_Return);
    EXPECT_EQ(form.Text2->text(), u"B9");

    const ReportProcedure summary = billsPaymentRegisterReport(BillsPaymentLayout::SummaryForm);
    ReportRequest r = form.frame->request(reportKind::Viewer);
    EXPECT_EQ(reportRowTexts(summary, r, {"billno", "regnno", "pname", "amt", "paid", "balance"}),
              QStringList{"B9|I9|Asha Rao|4000|1000|3000"})
        << "the cancelled receipt and the movement of empty kind are no payment";
    ReportRunOptions options = usualReportOptions();
    ASSERT_TRUE(summary.rows(r, options));
    EXPECT_EQ(options.headings[0], u"Bills Payment Register For Bill No. B9 TO B9") << "no dates for a bill range";

    form.txtpname->setText(QStringLiteral("0"));
    form.txtamt->setText(QStringLiteral("0"));
    // The request is built again so that it carries the two zeros: the name width of 0 removes its
    // column, while the amount column stays at 11.
    const QString specs = columnSpecs(summary.columns(form.frame->request(reportKind::Viewer)));
    EXPECT_FALSE(specs.contains(u"pname")) << qPrintable(specs);
    EXPECT_TRUE(specs.contains(u"Amount:Amt:11")) << "the other boxes size nothing";

    initPrinterCodes();
    registerTextPrintForms();
    const QString out = QDir(home()).filePath(QStringLiteral("report.txt"));
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* f) { static_cast<fileName*>(f)->cmdSave->click(); });
    ui().expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
    // This form prints from its own button, with no output kind to choose first, and then goes
    // through the same file dialogs.
    form.Command2->click();
    modal().verifyDone();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Bills Payment Register For Bill No. B9 TO B9")));
    EXPECT_FALSE(text.contains(QStringLiteral("Asha Rao")));

    // The form is a local variable, so it can still be asked about its visibility after the button
    // has closed it.
    form.Command3->click();
    EXPECT_FALSE(form.isVisible());
}

// Sets one bill that is still owed against one that is fully paid, then changes the choice, the
// dates and the panel and checks that rows and heading follow.
TEST_F(IpdBillReportFormsTest, TheBalanceFormChangesNoBalanceForACancelledReceipt)
{
    ipdSql("insert into PANEL (code, name) values ('CGHS', 'Central Govt')");
    ipdSql("update BILLS set billno = 'B9', amt = 4000, panel = 'CGHS' where patno = 'I9'");
    // Turns I10 into a settled bill: discharged on 12 March at 15:00 for 1500, which the R3
    // receipt below pays in full and so leaves a balance of 0.
    ipdSql("update BILLS set discharge = 'Y', disdate = ?, billno = 'B10', amt = 1500, totalamt = 1500 where patno = 'I10'",
           {at(12, 15, 0)});
    ipdSql("insert into payment (patno, sno, rectno, paymode, amt, drcr, ptype, cancel, bdate, type) values"
           " ('I9', 1, 'R1', 'C', 1000, 'C', 'AD', null, ?, 'I'), ('I9', 2, 'R2', 'C', 500, 'C', 'PA', 'Y', ?, 'I'),"
           " ('I10', 1, 'R3', 'C', 1500, 'C', 'FS', null, ?, 'I')",
           {at(10, 9, 0), at(11, 9, 0), at(12, 15, 0)});
    auto form = std::make_unique<Balance>();
    // load fills the form's starting values, such as DISCHARGED and the server's date, and is
    // called before the form is shown.
    form->load();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(form->Combo1->currentText(), u"DISCHARGED");
    // The expected date is the server's, which may differ from the clock of the machine running
    // the test.
    EXPECT_EQ(form->fdate->date(), serverDate().date());
    form->fdate->setDate(QDate(2026, 3, 12));
    form->tdate->setDate(QDate(2026, 3, 12));
    form->provdate->setDate(QDate(2026, 3, 31));

    const ReportProcedure balance = balanceReport(BalanceLayout::BalanceForm);
    // Builds a fresh request on each call, so the same line shows the effect of a box ticked
    // between two calls.
    auto rows = [&] { return reportRowTexts(balance, form->frame->request(reportKind::Viewer), {"patno", "paid", "balance"}); };
    EXPECT_EQ(rows(), QStringList{"I9|1000|3000"}) << "the cancelled receipt counts nowhere; the settled bill is out";
    form->zerobal->setFocus();
    QTest::keyClick(form->zerobal, Qt::Key_Space);
    // I10 stands first, as it does in text order; by discharge time I9 would lead, with 11:00
    // against 15:00.
    EXPECT_EQ(rows(), (QStringList{"I10|1500|0", "I9|1000|3000"})) << "zero balances when ticked";

    form->txtpanel->setFocus();
    QTest::keyClicks(form->txtpanel, QStringLiteral("CGHS"));
    QTest::keyClick(form->txtpanel, Qt::Key_Return);
    // ADMITTED changes the date that the range tests, not who qualifies: I9 has been discharged
    // but was admitted on 10 March, so it is listed with that date. I10 came in the same day and
    // is left out because it has no CGHS panel.
    form->Combo1->setCurrentText(QStringLiteral("ADMITTED"));
    form->fdate->setDate(QDate(2026, 3, 10));
    form->tdate->setDate(QDate(2026, 3, 10));
    ReportRunOptions options = usualReportOptions();
    const ReportRequest r = form->frame->request(reportKind::Viewer);
    EXPECT_EQ(reportRowTexts(balance, r, {"patno", "vdate"}), QStringList{"I9|2026-03-10 00:00"});
    // The same request serves the rows and the heading, so the two checks describe one run. The
    // as-on date comes from provdate, set to 31 March earlier.
    ASSERT_TRUE(balance.rows(r, options));
    EXPECT_EQ(options.headings[0],
              u" Balance Report Of Admitted Patients  From  10/03/2026  To  10/03/2026 as On 31/03/2026 for CGHS");

    // Print from the form: the progress window alone.
    QString text;
    expectOneProgressWindow(ui(), [&] {
        // text is declared outside both lambdas because the printed output is checked after the
        // progress window check has ended.
        text = printedBy([&] {
            form->PrintFrame1->setOutputKind(reportKind::TextPrint);
            form->PrintFrame1->cmdPrint->click();
        });
    });
    EXPECT_TRUE(text.contains(QStringLiteral("I9"))) << qPrintable(text);

    QTest::keyClick(form->txtpanel, Qt::Key_F5);
    QTest::keyClick(form->txtpanel, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // The first form was left at ADMITTED with CGHS typed in, so finding DISCHARGED and an empty
    // panel here shows that Escape stored neither.
    Balance again;
    again.load();
    EXPECT_EQ(again.Combo1->currentText(), u"DISCHARGED") << "nothing saved";
    EXPECT_TRUE(again.txtpanel->text().isEmpty());
}

}  // namespace ipd_bill_report_forms_test
}  // namespace vitalora::test
