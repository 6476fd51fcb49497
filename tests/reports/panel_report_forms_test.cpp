// The panel report forms driven as a clerk drives them: frmpanelrpt picks its panels in the
// order picked, prints the IPD panel register through the text writer with its own width boxes
// (a width of 0 drops the column, the register's panel id and consultant columns stay off the
// form's print), stops on "SELECT A PANEL" before any query, and switches its mode inputs;
// frmroompanel counts every panel when its panel box is blank and one panel typed into it.

#include "reports/standard_report_runs.h"
#include "support/hospital_rows.h"

#include "data/queries.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/text_print_forms.h"
#include "reportkit/report_form_frame.h"
#include "reports/panel_report_forms.h"
#include "reports/panel_reports.h"
#include "ui/code_validation.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vitalora::test {
namespace panel_report_forms_test {

// Runs one statement with its values bound in order to the question marks. The text is read as
// Latin-1, so anything outside that set has to come in as a bound value and not in the literal.
void formSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// Seeds three March admissions under one consultant, each with a different panel, so a print that
// shows a panel nobody picked can be told from a right one. Only I1 is discharged and billed; I2
// and I3 carry no money.
class PanelReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        // The method registry outlives a test, so it is emptied before the panel reports register
        // and again in TearDown. Otherwise entries of one test would still be there for the next.
        reportMethods().clear();
        registerPanelReports();
        // The doubled quotes store the code O'NEIL and the name O'Neil Trust. The code is there to
        // show that a picked panel with an apostrophe does not break the report's query.
        formSql("insert into PANEL (code, Name) values ('CGHS', 'Central Govt'), ('ECHS', 'Ex-servicemen'), "
                "('O''NEIL', 'O''Neil Trust')");
        formSql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Shah')");
        formSql("insert into CONSMAST (code, PRE, Name) values ('DR1', 'Dr.', 'Anil Mehta')");
        // Registration, patient, panel and day of March. The day goes in as both the bill date and
        // the admission date.
        const char* rows[][4] = {{"I1", "P1", "CGHS", "2"}, {"I2", "P2", "ECHS", "5"}, {"I3", "P2", "O'NEIL", "6"}};
        for (const auto& row : rows)
            formSql("insert into BILLS (Patno, typ, Pcode, Panel, bdate, admission, billno, hsno, consinch, discharge,"
                    " CASHCREDIT) values (?, 'I', ?, ?, ?, ?, '', 'H-1', 'DR1', 'N', 'CASH')",
                    {QString::fromLatin1(row[0]), QString::fromLatin1(row[1]), QString::fromLatin1(row[2]),
                     inMarch(atoi(row[3])), inMarch(atoi(row[3]))});
        // The stored amount is net of the concession: 9000 plus 1000 makes the gross of 10,000
        // that the width test looks for.
        formSql("update BILLS set discharge = 'Y', disdate = ?, billno = 'B/10', amt = 9000, consa = 1000, dptcons = 0 "
                "where patno = 'I1'",
                {inMarch(9)});
        // The second receipt is cancelled. If it were counted, I1 would show 5,700 paid and a
        // balance of 3,300 instead of 5,000 and 4,000.
        formSql("insert into PAYMENT (Patno, sno, paymode, rectno, amt, drcr, ptype, Bdate, cancel) "
                "values ('I1', 1, 'C', 'A1', 5000, 'C', 'AD', ?, 'N'), ('I1', 2, 'C', 'A2', 700, 'C', 'AD', ?, 'Y')",
                {inMarch(3), inMarch(4)});
    }
    void TearDown() override
    {
        // The picker is installed globally, so it is taken out here and none stays behind for the
        // next test.
        installMultiSelectPicker(nullptr);
        reportMethods().clear();
        StandardReportRunTest::TearDown();
    }

    std::unique_ptr<frmpanelrpt> open()
    {
        auto form = std::make_unique<frmpanelrpt>();
        form->show();
        form->activateWindow();
        // The tests send key presses and move the focus, which needs an active window, so the form
        // is handed over only after it has become active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // A fixed period around the seeded days keeps the result independent of the date on which
        // the test runs.
        form->kvdate1->setDate(QDate(2026, 3, 1));
        form->kvDate2->setDate(QDate(2026, 3, 31));
        return form;
    }

    // The form's print through the text writer, to a file.
    template <typename Form> QString printedBy(Form& form)
    {
        initPrinterCodes();
        app().headLines = {QStringLiteral("City Hospital"), QString(), QString(), QString()};
        registerTextPrintForms();
        const QString out = QDir(home()).filePath(QStringLiteral("panel.txt"));
        // A test may print more than once to this same path. Removing the old file makes sure that
        // the text read below comes from this print.
        QFile::remove(out);
        // The dialogs open while the click on Print is still being handled, so their answers have
        // to be queued before the click. Queued later, they would come too late for a form that
        // waits for them.
        modal().expectForm(QStringLiteral("fileName"),
                           [](QWidget* shown) { static_cast<fileName*>(shown)->cmdSave->click(); });
        ui().expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
        form.PrintFrame1->setOutputKind(reportKind::TextPrint);
        QTest::mouseClick(form.PrintFrame1->cmdPrint, Qt::LeftButton);
        modal().verifyDone();
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll());
    }
};

TEST_F(PanelReportFormsTest, PanelsKeepTheOrderPickedAndAMissingPickStopsBeforeAnyQuery)
{
    auto form = open();
    // The message is expected before the click that raises it, and verified straight after, so
    // that a message raised by the later picks could not satisfy it.
    ui().expectMessage(QStringLiteral("SELECT A PANEL"));
    form->PrintFrame1->setOutputKind(reportKind::TextPrint);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();

    // This order is neither alphabetical nor the order of insertion, so a form that sorted its
    // picks would fail.
    pickCodes(form->cmdpanel, {QStringLiteral("ECHS"), QStringLiteral("CGHS"), QStringLiteral("O'NEIL")});
    EXPECT_EQ(form->selectedPanels, (QStringList{"ECHS", "CGHS", "O'NEIL"}));
    pickCodes(form->cmdpanel, {QStringLiteral("CGHS")});
    EXPECT_EQ(form->selectedPanels, QStringList{"CGHS"}) << "a second pick replaces the first";
    pickCodes(form->cmdpanel, {});
    EXPECT_TRUE(form->selectedPanels.isEmpty());
}

TEST_F(PanelReportFormsTest, PrintsThePickedPanelsWithTheFormsWidths)
{
    auto form = open();
    pickCodes(form->cmdpanel, {QStringLiteral("CGHS"), QStringLiteral("O'NEIL")});
    // The clerk opens the widths with F5 and sets the amount column to 0.
    QTest::keyClick(form->cmdpanel, Qt::Key_F5);
    ASSERT_TRUE(form->frame1->isVisible());
    // Selecting the old width first makes the typed 0 replace it; without that the digit would be
    // added to the number already there.
    form->txtamt->setFocus();
    form->txtamt->selectAll();
    QTest::keyClicks(form->txtamt, QStringLiteral("0"));
    QTest::keyClick(form->txtamt, Qt::Key_F5);
    EXPECT_FALSE(form->frame1->isVisible());

    const QString text = printedBy(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("Panel wise Report of Admissions From 01/03/2026 TO 31/03/2026")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Asha Rao")));
    EXPECT_TRUE(text.contains(QStringLiteral("O'Neil Trust"))) << "a code with an apostrophe";
    EXPECT_FALSE(text.contains(QStringLiteral("Ex-servicemen"))) << "a panel not picked";
    EXPECT_TRUE(text.contains(QStringLiteral("Concession")));
    // I1's gross, 9000 plus 1000, appears nowhere else in the print, so its absence shows that the
    // column is gone.
    EXPECT_FALSE(text.contains(QStringLiteral("10,000.00"))) << "width 0 drops the gross amount";
    // The figures are matched with the blanks between them, so this also holds the widths of the
    // columns. Payable 9,000 less 5,000 paid leaves 4,000.
    EXPECT_TRUE(text.contains(QStringLiteral("1,000.00         0.00     0.00    9,000.00    5,000.00    4,000.00")))
        << "concession, credit, refund, payable, paid (the cancelled receipt out) and balance";
    EXPECT_FALSE(text.contains(QStringLiteral("Consultant"))) << "not a column of this form";
    EXPECT_FALSE(text.contains(QStringLiteral("Panel Id")));
}

TEST_F(PanelReportFormsTest, TheModeSwitchesTheInputsAndTheWidthsAreRemembered)
{
    auto form = open();
    QTest::mouseClick(form->Option2, Qt::LeftButton);
    EXPECT_TRUE(form->Text1->isVisible());
    EXPECT_FALSE(form->kvdate1->isVisible());
    QTest::mouseClick(form->Option3, Qt::LeftButton);
    EXPECT_FALSE(form->Text1->isVisible());
    EXPECT_EQ(form->Label2->text(), u"Discharge From");
    // Only I1 of the CGHS panel has a discharge date, 9 March, and its bill number B/10 in the
    // print shows that the discharge selection found it.
    pickCodes(form->cmdpanel, {QStringLiteral("CGHS")});
    const QString text = printedBy(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("Panel wise Report of Discharges From"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("B/10")));

    // The width is changed just before Escape closes the form. The second form reads 9 back, while
    // its mode and its picked panels start afresh.
    form->tconc->setText(QStringLiteral("9"));
    QTest::keyClick(form->cmdpanel, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    auto again = open();
    EXPECT_EQ(again->tconc->text(), u"9");
    EXPECT_TRUE(again->Option1->isChecked()) << "the mode is not restored";
    EXPECT_TRUE(again->selectedPanels.isEmpty());
}

// The line of the print from text on, its runs of spaces made one.
QString printedLine(const QString& print, const QString& text)
{
    // Takes the first line that holds the text and drops what stands before it, so a test compares
    // the cells without depending on the widths of the columns.
    for (const QString& line : print.split(u'\n'))
        if (const qsizetype at = line.indexOf(text); at >= 0)
            return line.mid(at).simplified();
    // With no such line the result is empty, and the comparison in the test fails with the printed
    // text missing.
    return QString();
}

TEST_F(PanelReportFormsTest, RoomOccupancyCountsOnePanelTypedOrEveryPanelWhenBlank)
{
    formSql("insert into RTYPE (code, name, orderno) values ('GEN', 'General', 1), ('PVT', 'Private', 2)");
    formSql("insert into ROOMMAST (code, name, rtype) values ('R1', 'Bed 1', 'GEN'), ('R2', 'Suite', 'PVT')");
    // Registration, room, line number and day of March. I1 has two rooms, R1 from the 2nd and R2
    // from the 4th, and must be counted once.
    const char* rooms[][4] = {{"I1", "R1", "1", "2"}, {"I1", "R2", "2", "4"}, {"I2", "R1", "1", "5"}, {"I3", "R1", "1", "6"}};
    for (const auto& room : rooms)
        formSql("insert into BILLTR (Patno, sno, icode, power, qty, amt, fromdate) values (?, ?, ?, ?, 1, 0, ?)",
                {QString::fromLatin1(room[0]), QString::fromLatin1(room[2]), QString::fromLatin1(room[1]),
                 QString::fromLatin1(room[1]), inMarch(atoi(room[3]))});
    frmroompanel form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.fdate->setDate(QDate(2026, 3, 1));
    form.ToDate->setDate(QDate(2026, 3, 31));

    QString print = printedBy(form);
    // I2 and I3 are in the general ward and I1 in the private suite, which gives 2, 1 and a total
    // of 3. Counting I1 under both rooms would give 3, 1 and 4.
    EXPECT_EQ(printedLine(print, QStringLiteral("Anil Mehta")), QStringLiteral("Anil Mehta 2.00 1.00 3.00"))
        << "I1 moved to the suite: counted under its latest room";

    form.Text1->setFocus();
    QTest::keyClicks(form.Text1, QStringLiteral("ECHS"));
    // Tab takes the focus out of the box, as a clerk would, so the typed code goes through the
    // form's own handling before the print.
    QTest::keyClick(form.Text1, Qt::Key_Tab);
    EXPECT_EQ(form.Text1->text(), u"ECHS");
    print = printedBy(form);
    EXPECT_TRUE(print.contains(QStringLiteral("Total Stay in Hospital of Ex-servicemen From 01/Mar/2026 To 31/Mar/2026")))
        << print.toStdString();
    // Only I2 belongs to ECHS. Its one general stay and the total remain; the private cell prints
    // no figure, so just two numbers follow the name.
    EXPECT_EQ(printedLine(print, QStringLiteral("Anil Mehta")), QStringLiteral("Anil Mehta 1.00 1.00"));
    QTest::keyClick(form.Text1, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace panel_report_forms_test
}  // namespace vitalora::test
