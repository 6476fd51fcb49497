// The OPD summary report forms driven as a clerk drives them: FRMhospsumm's ranges, number checks,
// credit-note row, width boxes, panels and cash or credit, over the standard revenue summary's rows;
// frmdptopdreport's department columns, widths, OPD bills only, cancelled lines and patient type,
// and its report through the viewer to PDF (golden text); frmcancopdlist's two lists and its type
// check; two workstations running the department summary for different days at once.

#include "reports/standard_report_runs.h"

#include "printing/pdf_text.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/scripted_ui.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "printing/expression_functions.h"
#include "printing/print_frame.h"
#include "printing/report_viewer_form.h"
#include "reportkit/report_form_frame.h"
#include "reports/opd_summary_report_forms.h"
#include "ui/code_validation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QUrl>

namespace vitalora::test {
namespace {

// The default of 10:00 puts a row well inside its day, so only tests that give an hour touch the
// edge of a date range.
QDateTime summaryDay(int day, int hour = 10, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Values are bound by position to the question marks. The bill, line and payment helpers below
// build on this call.
void summarySql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// The hospital of these tests: three departments (Q has none on file), patients, a consultant,
// a panel, and bills with lines in March.
void fillSummaryHospital()
{
    summarySql("insert into DMAST (code, Name, Main) values ('X', 'Radiology', 'Y'), ('Y', 'Pathology', 'Y'), "
               "('Z', 'Cardiology', 'Y')");
    // ND belongs to department Q, which has no DMAST row. Its amount can therefore appear in a
    // bill's service list but under no department's name.
    summarySql("insert into SERVICE (code, name, grp) values ('XR', 'X-ray', 'X'), ('BL', 'Blood', 'Y'), "
               "('EC', 'ECG', 'Z'), ('ND', 'No dept', 'Q')");
    summarySql("insert into PATIENT (code, pre, Name) values ('P1', 'Mr', 'Asha Rao'), ('P2', 'Ms', 'Meena Iyer')");
    summarySql("insert into consmast (code, name) values ('DR1', 'Dr Kumar')");
    summarySql("insert into PANEL (code, Name) values ('CG', 'CGHS')");
}

// Bills are dated 1 March whatever the dates of their lines and payments. The defaults make a CASH
// bill of patient P1 with an empty panel, so a test names these only where the choice of bills
// depends on them.
void summaryBill(const char* patno, const char* typ, const char* billno, double amt, const char* cashCredit = "CASH",
                 const char* panel = "", const char* pcode = "P1")
{
    summarySql("insert into BILLS (Patno, typ, Pcode, bdate, billno, amt, panel, hsno, cons, CASHCREDIT, discharge) "
               "values (?, ?, ?, ?, ?, ?, ?, 'H1', 'DR1', ?, 'N')",
               {QString::fromLatin1(patno), QString::fromLatin1(typ), QString::fromLatin1(pcode), summaryDay(1),
                QString::fromLatin1(billno), amt, QString::fromLatin1(panel), QString::fromLatin1(cashCredit)});
}

// Two marks cancel a line in different ways: status "C" is a cancelled visit, cancel "Y" a line of
// a cancelled receipt. The visit number repeats sno, so the visit numbers a test expects are the
// sno values it passed.
void summaryLine(const char* patno, int sno, const char* icode, double amt, double consp, const char* rectno,
                 const QDateTime& when, const QVariant& cancel = QStringLiteral("N"), const char* status = "")
{
    // An invalid cancel value is turned into a null of string type, so the column receives a typed
    // null and not the default "N".
    summarySql("insert into BILLTR (Patno, sno, icode, descr, qty, amt, consp, rectno, Bdate, fromdate, todate, cancel, "
               "status, visitno, username) values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'RAVI')",
               {QString::fromLatin1(patno), QString::number(sno), QString::fromLatin1(icode), QString::fromLatin1(icode),
                amt, consp, QString::fromLatin1(rectno), when, when, when,
                cancel.isValid() ? cancel : QVariant(QMetaType(QMetaType::QString)), QString::fromLatin1(status),
                sno});
}

// Every payment is written with drcr "C", refunds and credit notes too. The minus sign that the
// reports give them therefore comes from ptype, not from this column.
void summaryPayment(const char* rectno, const char* patno, double amt, const QDateTime& when, const char* ptype,
                    const char* mode = "C")
{
    summarySql("insert into PAYMENT (Patno, sno, paymode, rectno, amt, drcr, ptype, Bdate, cancel) "
               "values (?, 1, ?, ?, ?, 'C', ?, ?, 'N')",
               {QString::fromLatin1(patno), QString::fromLatin1(mode), QString::fromLatin1(rectno), amt,
                QString::fromLatin1(ptype), when});
}

// The summary's rows as "dcode=Net" joined by ",".
QString summaryRowFigures(const ReportProcedure& procedure, const ReportRequest& r)
{
    // The cells of a row come joined by a bar, which becomes the equals sign, so two departments
    // read as "Radiology=900,Pathology=300". The order of the rows is part of what is compared.
    return reportRowTexts(procedure, r, {"dcode", "Net"}).join(u',').replace(u'|', u'=');
}

// Caption, length and order go into one string, so a column that is missing, moved or resized
// changes it. Captions are trimmed first, so padding does not count.
QString columnCaptions(const reportColumnList& columns)
{
    QStringList got;
    for (const auto& entry : columns)
        got.append(QStringLiteral("%1:%2").arg(QString(entry.value->CAPTION).trimmed()).arg(entry.value->Length));
    return got.join(u' ');
}

// The base for the three forms' tests holds departments, services and patients but no bills. Each
// derived fixture adds its own, so the figures of one form's tests do not depend on another's
// rows.
class OpdSummaryFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        registerReportViewerForm();
        fillSummaryHospital();
    }
    void TearDown() override
    {
        // The picker is installed for the whole program, so it is taken out here and the next test
        // does not inherit a choice of panels.
        installMultiSelectPicker(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w) || qobject_cast<FRMhospsumm*>(w) || qobject_cast<frmdptopdreport*>(w) ||
                qobject_cast<frmcancopdlist*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    static void cashAndCredit()
    {
        // The property goes straight into the cache that the forms consult. The tests call this
        // before opening a form, because PatTyp is expected to be visible as soon as the form is
        // shown.
        app().tuningCache.add(syprop{QStringLiteral("syrqcashcred"), QString(), QStringLiteral("Y")},
                              QStringLiteral("syrqcashcred"));
    }

    // The dates are set after the form is shown, so they replace whatever it opened with. The
    // whole of March covers the fixtures' rows, and the caller owns the form.
    template <typename Form> static std::unique_ptr<Form> opened()
    {
        auto form = std::make_unique<Form>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->fdate->setDate(QDate(2026, 3, 1));
        form->tdate->setDate(QDate(2026, 3, 31));
        return form;
    }
};

// ---- FRMhospsumm ----

class DeptOpdSummaryFormTest : public OpdSummaryFormsTest {
protected:
    void SetUp() override
    {
        OpdSummaryFormsTest::SetUp();
        // R1 pays for what O1 has left to pay: X-ray 1000 less 10 percent is 900, and with blood
        // at 300 that makes 1200. The cancelled visit line of 500 is in neither figure.
        summaryBill("O1", "O", "B1", 1500);
        summaryLine("O1", 1, "XR", 1000, 10, "R1", summaryDay(5));
        summaryLine("O1", 2, "BL", 300, 0, "R1", summaryDay(5));
        summaryLine("O1", 3, "BL", 500, 0, "R1", summaryDay(5), QStringLiteral("N"), "C");   // cancelled visit line
        summaryPayment("R1", "O1", 1200, summaryDay(5), "PA", "C");
        // G2 is the one bill that is on credit and has a panel, so both choices can be tested by
        // whether Cardiology's 200 stays or goes.
        summaryBill("G2", "G", "B10", 200, "CREDIT", "CG", "P2");
        summaryLine("G2", 1, "EC", 200, 0, "R2", summaryDay(6));
        summaryPayment("R2", "G2", 200, summaryDay(6), "PA", "B");
        // The IPD bill has no service lines, so it reaches the summary through its payments alone:
        // an advance, a refund and a credit note, each in a row of its own.
        summaryBill("I1", "I", "B9", 0);
        summaryPayment("R3", "I1", 5000, summaryDay(10), "AD", "B");
        summaryPayment("R4", "I1", 300, summaryDay(12), "RF", "R");
        summaryPayment("R5", "I1", 700, summaryDay(12), "CR", "D");
    }
};

TEST_F(DeptOpdSummaryFormTest, DatesGiveTheDepartmentIpdRefundAndCreditNoteRowsUnderTheFormsHeading)
{
    auto form = opened<FRMhospsumm>();
    EXPECT_FALSE(form->PatTyp->isVisible()) << "no cash and credit options at this hospital";
    EXPECT_EQ(form->Check1->text(), u"&Show Credit Notes");
    const QStringList fields{"dcode", "totpat", "totamt", "cons", "Net"};
    // Radiology shows 1000, a concession of 100 and 900 net. Pathology shows 300, not 800, because
    // the cancelled visit is left out. The credit note of 700 has no row until Check1 is ticked.
    EXPECT_EQ(reportRowTexts(deptOpdCollectionFormReport(), form->request(reportKind::Viewer), fields),
              (QStringList{"Radiology|1|1000|100|900", "Pathology|1|300|0|300", "Cardiology|1|200|0|200",
                           "IPD DEPTT.|1|5000|0|5000", "REFUNDS|1|-300|0|-300"}));
    QTest::mouseClick(form->Check1, Qt::LeftButton);
    std::optional<ReportDefinition> report = buildReport(deptOpdCollectionFormReport(), form->request(reportKind::Viewer));
    ASSERT_TRUE(report);
    QStringList last;
    // The loop overwrites last at each record, so what remains is the final row, the place where
    // the credit notes belong.
    for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext())
        last = {nullToText(rs.value(QStringLiteral("dcode"))).trimmed(), nullToText(rs.value(QStringLiteral("Net")))};
    EXPECT_EQ(last, (QStringList{"CREDIT NOTES/BOOKING ADVANCE", "-700"})) << "Check1 adds the credit notes";
    EXPECT_EQ(report->options.headings[0], QStringLiteral("Hospital OPD. Collection from 01/03/2026 to 31/03/2026"));
    // Cash is R1's 1200, and cheques are R2's 200 with R3's 5000. The refund R4 and the credit
    // note R5 are in neither figure.
    EXPECT_EQ(report->options.footers[0], QStringLiteral("Total Payment Collected  :: Cash: 1,200.00  Cheque: 5,200.00"));
}

TEST_F(DeptOpdSummaryFormTest, NumberRangesCheckTheirBoxesAndPrintNoFooters)
{
    auto form = opened<FRMhospsumm>();
    QTest::mouseClick(form->Option2, Qt::LeftButton);
    EXPECT_TRUE(form->FNo->isVisible());
    EXPECT_FALSE(form->fdate->isVisible());
    EXPECT_EQ(form->Label1->text(), u"From Bill No.");
    typeReportText(form->FNo, QStringLiteral("B1"));
    EXPECT_EQ(form->FNo->text(), u"B1") << "a bill number on file stays";
    // The list opens while the box is being left, so the answer has to be queued before the
    // typing. An empty answer stands for Escape.
    modal().expectSearchList(QString());
    // The quotes have to be compared as part of the number. Read as part of a condition, 'x'='x'
    // would hold for every bill and the box would keep its text instead of opening the list.
    typeReportText(form->TNo, QStringLiteral("B1' or 'x'='x"));
    modal().verifyDone();
    EXPECT_TRUE(form->TNo->text().isEmpty()) << "an unknown number opens the list; Escape empties the box";
    typeReportText(form->TNo, QStringLiteral("B10"));
    // Bill numbers compare as text: B1 to B10 holds both OPD bills.
    std::optional<ReportDefinition> report = buildReport(deptOpdCollectionFormReport(), form->request(reportKind::Viewer));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->options.headings[0], QStringLiteral("Hospital OPD. Collection from B1 to B10"));
    for (const QString& footer : report->options.footers)
        EXPECT_TRUE(footer.isEmpty()) << footer.toStdString();
    // The IPD bill B9 would lie between 1 and 10 as a number, but as text "B9" sorts after "B10".
    // The range by number also shows no IPD or refund rows.
    EXPECT_EQ(summaryRowFigures(deptOpdCollectionFormReport(), form->request(reportKind::Viewer)),
              QStringLiteral("Radiology=900,Pathology=300,Cardiology=200"));

    QTest::mouseClick(form->Option3, Qt::LeftButton);
    EXPECT_EQ(form->Label1->text(), u"From Regn No.");
    // The same registration in both boxes is a range of one and includes it.
    typeReportText(form->FNo, QStringLiteral("G2"));
    typeReportText(form->TNo, QStringLiteral("G2"));
    EXPECT_EQ(summaryRowFigures(deptOpdCollectionFormReport(), form->request(reportKind::Viewer)),
              QStringLiteral("Cardiology=200"));

    // The range chosen comes back with the form.
    QTest::keyClick(form->FNo, Qt::Key_Escape);
    auto again = opened<FRMhospsumm>();
    // Restoring the option has to do what a click on it does: swap the dates for the number boxes
    // and change the label, as checked below.
    EXPECT_TRUE(again->Option3->isChecked());
    EXPECT_TRUE(again->FNo->isVisible());
    EXPECT_FALSE(again->fdate->isVisible());
    EXPECT_EQ(again->Label1->text(), u"From Regn No.");
}

TEST_F(DeptOpdSummaryFormTest, WidthBoxesSizeTheirColumnsAndAreRemembered)
{
    auto form = opened<FRMhospsumm>();
    const auto captions = [&] {
        return columnCaptions(deptOpdCollectionFormReport().columns(form->request(reportKind::Viewer)));
    };
    // These are the widths of a form nobody has changed. They are the base for the next
    // comparison, where only Sno and Total differ.
    EXPECT_EQ(captions(), QStringLiteral("Sno:3 Department:25 No.:6 Total:14 Conc.:14 Net.:14"));
    typeReportText(form->tsno, QStringLiteral("0"));
    typeReportText(form->tamt, QStringLiteral("18"));
    typeReportText(form->tconc, QString());
    // On this form a blank box and a 0 mean different things: blank falls back to the column's own
    // length, so Conc. stays at 14, while 0 removes the column.
    EXPECT_EQ(captions(), QStringLiteral("Department:25 No.:6 Total:18 Conc.:14 Net.:14"))
        << "0 leaves Sno out; a blank box keeps the column's width";
    QTest::keyClick(form->tamt, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    auto again = opened<FRMhospsumm>();
    EXPECT_EQ(again->tsno->text(), u"0");
    EXPECT_EQ(again->tamt->text(), u"18");
    EXPECT_TRUE(again->selectedPanels.isEmpty()) << "the panels are not remembered";
}

TEST_F(DeptOpdSummaryFormTest, PanelsAndCashOrCreditChooseTheBills)
{
    // The switch has to be on before the form is opened, otherwise PatTyp stays hidden as in the
    // first test.
    cashAndCredit();
    auto form = opened<FRMhospsumm>();
    ASSERT_TRUE(form->PatTyp->isVisible());
    form->PatTyp->setFocus();
    QTest::keyClick(form->PatTyp, Qt::Key_Down);   // CASH
    ASSERT_EQ(form->PatTyp->currentText(), u"CASH");
    // Only Cardiology goes, because G2 is the one CREDIT bill. The IPD and refund rows stay, since
    // I1 was entered with the default CASH.
    EXPECT_EQ(summaryRowFigures(deptOpdCollectionFormReport(), form->request(reportKind::Viewer)),
              QStringLiteral("Radiology=900,Pathology=300,IPD DEPTT.=5000,REFUNDS=-300"));
    QTest::keyClick(form->PatTyp, Qt::Key_Up);   // BOTH
    // PatTyp is back on BOTH, so the panel alone decides. CG leaves G2's 200, and the IPD and
    // refund rows go too because I1 has no panel.
    pickCodes(form->Command1, {QStringLiteral("CG")});
    EXPECT_EQ(form->selectedPanels, QStringList{QStringLiteral("CG")});
    EXPECT_EQ(summaryRowFigures(deptOpdCollectionFormReport(), form->request(reportKind::Viewer)),
              QStringLiteral("Cardiology=200"));
    // An empty pick must not be taken as "keep the last choice", or a clerk could not return to a
    // summary of every panel.
    pickCodes(form->Command1, {});
    EXPECT_TRUE(form->selectedPanels.isEmpty()) << "nothing picked clears the panels";
}

TEST_F(DeptOpdSummaryFormTest, ThePrintFramePrintsTheSummaryThroughTheTextWriter)
{
    auto form = opened<FRMhospsumm>();
    initPrinterCodes();
    app().headLines = {QStringLiteral("City Hospital"), QString(), QString(), QString()};
    registerTextPrintForms();
    const QString out = QDir(home()).filePath(QStringLiteral("summary.txt"));
    // One click leads through a chain: the fileName form, the save dialog, then the closing
    // message. Each answer is queued before the click because the whole chain runs inside it.
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* f) { static_cast<fileName*>(f)->cmdSave->click(); });
    ui().expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
    form->PrintFrame1->setOutputKind(reportKind::TextPrint);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    modal().verifyDone();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Hospital OPD. Collection from 01/03/2026 to 31/03/2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Radiology"))) << text.toStdString();
    // The net column adds up to 900 + 300 + 200 + 5000 - 300 = 6,100. The credit note is absent
    // because Check1 is not ticked.
    EXPECT_TRUE(text.contains(QStringLiteral("6,100.00"))) << "the Net. grand total:\n" << text.toStdString();
}

// ---- two workstations ----

// One workstation printing the summary of one day of March twenty times.
VITALORA_CHILD(printDeptOpdSummaryOfADay)
{
    // This runs in a process of its own, so it has to open the parent's test database and install
    // its own dialogs. Nothing set up in the parent's memory is available here.
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    const QDate day(2026, 3, args.value(0).toInt());
    ReportRequest r;
    // Both dates are the start of the same day, so the run covers that one day. The figures still
    // hold rows from 10:00, because the report takes in the last day whole.
    r.inputs = {{"Option1", true}, {"fdate", day.startOfDay()}, {"tdate", day.startOfDay()}};
    QTextStream out(stdout);
    // Twenty runs in each process make it likely that the two overlap, and each run prints a line
    // that the parent can count.
    for (int i = 0; i < 20; ++i)
        out << "rows:" << summaryRowFigures(deptOpdCollectionFormReport(), r) << '\n';
    out.flush();
    return 0;
}

TEST_F(DeptOpdSummaryFormTest, TwoWorkstationsSummarisingDifferentDaysAtOnceEachPrintTheirOwnDay)
{
    // Both children are started before either is waited for. Waiting for the first before starting
    // the second would run them one after the other and test nothing shared.
    Child fifth(QStringLiteral("printDeptOpdSummaryOfADay"), {QStringLiteral("5")});
    Child sixth(QStringLiteral("printDeptOpdSummaryOfADay"), {QStringLiteral("6")});
    const ChildResult one = fifth.wait(120000);
    const ChildResult two = sixth.wait(120000);
    ASSERT_EQ(one.exitCode, 0) << one.output.constData();
    ASSERT_EQ(two.exitCode, 0) << two.output.constData();
    // The text ends with the line break, so a row of the other day added behind it would spoil the
    // match. A count of 20 means that each run gave exactly its own day's figures.
    EXPECT_EQ(one.output.count("rows:Radiology=900,Pathology=300\n"), 20) << one.output.constData();
    EXPECT_EQ(two.output.count("rows:Cardiology=200\n"), 20) << two.output.constData();
}

// ---- frmdptopdreport ----

class DeptIndividualFormTest : public OpdSummaryFormsTest {
protected:
    void SetUp() override
    {
        OpdSummaryFormsTest::SetUp();
        // The lines put the inclusion rules side by side: a concession of 30 percent, a null
        // cancel mark, a service without a department, a cancelled receipt's line and an IPD line.
        // The bill amounts are entered separately and are not worked from the lines.
        summaryBill("O1", "O", "B1", 1000);
        summaryLine("O1", 1, "BL", 200, 30, "R1", summaryDay(5));
        summaryLine("O1", 2, "XR", 500, 0, "R1", summaryDay(5), QVariant());   // no cancel mark: counted
        summaryLine("O1", 3, "ND", 100, 0, "R1", summaryDay(5));               // no department on file
        summaryPayment("R1", "O1", 600, summaryDay(5), "PA");
        summaryBill("G2", "G", "B2", 450, "CREDIT", "CG", "P2");
        summaryLine("G2", 1, "EC", 400, 0, "R2", summaryDay(7));
        summaryLine("G2", 2, "BL", 50, 0, "R2", summaryDay(7), QStringLiteral("Y"));   // line of a cancelled receipt
        summaryPayment("R2", "G2", 400, summaryDay(7), "PA");
        summaryBill("I1", "I", "B3", 900);
        summaryLine("I1", 1, "XR", 900, 0, "", summaryDay(8));                  // IPD: never on this form
    }

    // Each call reads the form's boxes and runs the report again with a new procedure, so a test
    // can change a box and compare at once.
    static QStringList rowsOf(const frmdptopdreport& form, const QStringList& fields)
    {
        return reportRowTexts(deptIndividualFormReport(), form.request(reportKind::Viewer), fields);
    }
};

TEST_F(DeptIndividualFormTest, OneRowPerOpdBillWithAColumnPerDepartmentItTouched)
{
    auto form = opened<frmdptopdreport>();
    // Blood on O1 is 200 less 30 percent, so 140. G2's total stays at the bill's 450 although the
    // cancelled line of 50 is missing from its columns. ND is listed among O1's services but has
    // no department column.
    EXPECT_EQ(rowsOf(*form, {"sno", "patno", "Billno", "name", "total", "paid", "balance", "servcode", "D_Y", "D_X", "D_Z"}),
              (QStringList{"1|G2|B2|Ms Meena Iyer|450|400|50|EC|-|-|400", "2|O1|B1|Mr Asha Rao|1000|600|400|BL,XR,ND|140|500|-"}))
        << "the null cancel mark counts; the cancelled receipt's line and the IPD bill do not";
    // The columns of that run: no Bill No. until a width is typed; departments in the order first met.
    const ReportProcedure report = deptIndividualFormReport();
    // The department columns depend on the rows found, so the report is run before its columns are
    // asked for, and on the same report object. G2's ECG is met first, then O1's blood and X-ray,
    // which gives Z, Y, X.
    ASSERT_TRUE(buildReport(report, form->request(reportKind::Viewer)));
    EXPECT_EQ(columnCaptions(report.columns(form->request(reportKind::Viewer))),
              QStringLiteral("Sno:3 Regno:10 Rect No.:10 Date:10 Name:15 Refby:10 Services:10 ID:10 Total:10 Paid:10 "
                             "Bal:10 Z:9 Y:9 X:9"));

    QTest::keyClick(form->fdate, Qt::Key_F5);
    ASSERT_TRUE(form->Frame1->isVisible()) << "F5 shows the lengths";
    typeReportText(form->tbill, QStringLiteral("8"));
    typeReportText(form->kvldept, QStringLiteral("12"));
    typeReportText(form->tserv, QStringLiteral("0"));
    // A blank width removes the column on this form, whereas on FRMhospsumm it keeps the default.
    // A change to shared width handling has to keep both rules.
    typeReportText(form->TPAID, QString());
    ASSERT_TRUE(buildReport(report, form->request(reportKind::Viewer)));
    EXPECT_EQ(columnCaptions(report.columns(form->request(reportKind::Viewer))),
              QStringLiteral("Sno:3 Regno:10 Bill No.:8 Rect No.:10 Date:10 Name:15 Refby:10 ID:10 Total:10 Bal:10 "
                             "Z:12 Y:12 X:12"))
        << "an empty or 0 width leaves its column out";
    QTest::keyClick(form->kvldept, Qt::Key_F5);
    EXPECT_FALSE(form->Frame1->isVisible());

    // G2 gains the cancelled line's 50 under Y and BL in its service list. O1 has no such line and
    // stays as it was.
    QTest::mouseClick(form->Check1, Qt::LeftButton);
    EXPECT_EQ(rowsOf(*form, {"patno", "D_Y", "servcode"}), (QStringList{"G2|50|EC,BL", "O1|140|BL,XR,ND"}))
        << "Show Cancel Bills counts the cancelled receipt's line";
}

TEST_F(DeptIndividualFormTest, PanelsGroupTheRowsAndCashOrCreditChoosesTheBills)
{
    cashAndCredit();
    auto form = opened<frmdptopdreport>();
    ASSERT_TRUE(form->PatTyp->isVisible());
    // Index 2 is CREDIT, and index 0 below takes the restriction off again, so the panel is tested
    // without it.
    form->PatTyp->setCurrentIndex(2);   // CREDIT
    EXPECT_EQ(rowsOf(*form, {"patno"}), QStringList{QStringLiteral("G2")});
    form->PatTyp->setCurrentIndex(0);
    pickCodes(form->Command1, {QStringLiteral("CG")});
    const ReportProcedure report = deptIndividualFormReport();
    std::optional<ReportDefinition> run = buildReport(report, form->request(reportKind::Viewer));
    ASSERT_TRUE(run);
    // With panels chosen the registration moves to the front, where Sno stands otherwise, and it
    // carries the PANEL group by which the rows are gathered.
    EXPECT_EQ(run->columns.item(1)->varname, u"patno") << "no Sno column with panels";
    EXPECT_EQ(run->columns.item(1)->grpfl, u"PANEL");
    EXPECT_EQ(rowsOf(*form, {"patno", "panel"}), QStringList{QStringLiteral("G2|CGHS")});
}

TEST_F(DeptIndividualFormTest, ABillsServiceListLongerThan255CharactersIsKeptWhole)
{
    summaryBill("O3", "O", "B3", 0);
    QStringList services;
    // Odd numbers are X-ray and even ones blood, so each department gets 45 lines of 10, which is
    // 450. Ninety codes of two letters with 89 commas make 269 characters, just past the 255 the
    // test is about.
    for (int n = 1; n <= 90; ++n) {
        summaryLine("O3", n, n % 2 ? "XR" : "BL", 10, 0, "R3", summaryDay(9));
        services.append(n % 2 ? QStringLiteral("XR") : QStringLiteral("BL"));
    }
    auto form = opened<frmdptopdreport>();
    // Narrowing the range to 9 March leaves out the fixture's other bills, whose lines are dated
    // the 5th to the 8th.
    form->fdate->setDate(QDate(2026, 3, 9));
    form->tdate->setDate(QDate(2026, 3, 9));
    const QString list = services.join(u',');
    ASSERT_GT(list.size(), 255);
    EXPECT_EQ(rowsOf(*form, {"patno", "servcode", "D_X", "D_Y"}),
              QStringList{QStringLiteral("O3|") + list + QStringLiteral("|450|450")});
}

// While an object of this class lives, Qt hands it each file address that would be opened, so no
// PDF program starts and the test learns where the file was saved.
class OpenedSummaryPdf : public QObject {
    Q_OBJECT
public:
    // The handler is called by its name "open" through the meta-object system. That is why the
    // class needs Q_OBJECT, a public slot taking a QUrl, and the moc file included at the end.
    OpenedSummaryPdf() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedSummaryPdf() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

TEST_F(DeptIndividualFormTest, TheViewersPdfOfTheDepartmentColumnsMatchesItsGoldenText)
{
    // This test drives the viewer itself, so it sets up the printer codes, the expression
    // functions and the head lines first. The head lines are fixed here because they would
    // otherwise vary the printed page.
    initPrinterCodes();
    registerExpressionFunctions();
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    auto form = opened<frmdptopdreport>();
    // Widths that fit the page: the receipt, consultant, services and panel ID columns left out.
    for (QLineEdit* box : {form->txtrectno, form->treff, form->tserv, form->TxtpanelId})
        typeReportText(box, QStringLiteral("0"));
    // These widths are typed as a clerk would type them and decide the layout, so changing one
    // means a new golden text.
    const std::pair<QLineEdit*, const char*> widths[] = {{form->kvlpatno, "6"}, {form->txtdate, "8"}, {form->kvlname, "14"},
                                                         {form->TPAID, "9"},    {form->tbalance, "9"}, {form->kvldept, "8"}};
    for (const auto& [box, width] : widths)
        typeReportText(box, QString::fromLatin1(width));
    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    testform* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<testform*>(w); f && f->isVisible())
            viewer = f;
    ASSERT_TRUE(viewer) << "the screen output shows the viewer";
    // The name hides the fixture's opened function from here on, so the form has to be opened
    // above this line. The object must also exist before the click that opens the PDF.
    OpenedSummaryPdf opened;
    expectReportSaved(QStringLiteral("report.pdf"));
    QTest::mouseClick(viewer->Command9, Qt::LeftButton);
    ASSERT_EQ(opened.paths.size(), 1);
    // A form feed joins the pages, so a line that moves to another page changes the compared text.
    QString text = pdfPages(opened.paths[0]).join(QStringLiteral("\f"));
    // The pattern asks for a time after the date, so only the run's own stamp is replaced. Bill
    // dates without a time stay in the comparison.
    static const QRegularExpression runDate(QStringLiteral("\\d\\d/\\w\\w\\w/\\d\\d\\d\\d \\d+:\\d\\d( [AP]M)?"));
    text.replace(runDate, QStringLiteral("<now>"));
    EXPECT_TRUE(matchesGoldenText(text, QStringLiteral("dept_individual_opd_march.txt")));
}

// ---- frmcancopdlist ----

class CancelledOpdFormTest : public OpdSummaryFormsTest {
protected:
    void SetUp() override
    {
        OpdSummaryFormsTest::SetUp();
        // Type N names two services, S1 and S2, and leaves REFCODE null, so a null code has to
        // match no line and cause no error.
        summarySql("insert into OPDTYPE (CODE, NAME, FCHCODE, RECHCODE, REFCODE) values ('N', 'New', 'S1', 'S2', null)");
        summaryBill("O1", "O", "B1", 0);
        // Three lines are cancelled visits, one of them for S3, a service outside the type. The
        // two R4 lines are a cancelled receipt, and one of these is for S1, so service alone does
        // not decide which list a line belongs to.
        summaryLine("O1", 1, "S1", 100, 0, "R1", summaryDay(5, 9), QStringLiteral("N"), "C");   // cancelled visit
        summaryLine("O1", 2, "S2", 150, 0, "R1", summaryDay(31, 23, 59), QStringLiteral("N"), "C");
        summaryLine("O1", 3, "S3", 999, 0, "R1", summaryDay(6), QStringLiteral("N"), "C");      // another service
        summaryLine("O1", 4, "S1", 80, 0, "R4", summaryDay(7), QStringLiteral("Y"));            // receipt cancelled
        summaryLine("O1", 5, "XR", 70, 0, "R4", summaryDay(7), QStringLiteral("Y"));
    }
};

TEST_F(CancelledOpdFormTest, ATypeListsItsCancelledVisitsWithoutOneTheCancelledReceipts)
{
    auto form = opened<frmcancopdlist>();
    const ReportProcedure report = cancelledOpdFormReport();
    // With the type box empty the list goes by the receipt's cancel mark, so the three cancelled
    // visits of R1 do not appear.
    EXPECT_EQ(reportRowTexts(report, form->frame->request(reportKind::Viewer), {"patno", "rectno", "username"}),
              QStringList{QStringLiteral("O1|R4|RAVI")})
        << "the two lines of R4 make one row";
    EXPECT_EQ(columnCaptions(report.columns(form->frame->request(reportKind::Viewer))),
              QStringLiteral("Date:10 PatNO:10 Name:30 Rect. No.:15 UserName:30"));

    // The leading space is dropped before the type is looked up, and the box then shows the code
    // as it is on file.
    typeReportText(form->topdtype, QStringLiteral(" N"));
    EXPECT_EQ(form->topdtype->text(), u"N") << "a type on file stays";
    // S3's 999 is left out because the service is not one of the type's. The 80 for S1 is left out
    // because its receipt was cancelled, not the visit.
    EXPECT_EQ(reportRowTexts(report, form->frame->request(reportKind::Viewer), {"visitno", "amt"}),
              (QStringList{"1|100", "2|150"}))
        << "the type's charges cancelled as visits, 23:59 on the last day included";
    // A type changes the columns as well as the rows: the receipt number gives way to the visit
    // number and the amount.
    EXPECT_EQ(columnCaptions(report.columns(form->frame->request(reportKind::Viewer))),
              QStringLiteral("Date:10 PatNO:10 Name:30 VisitNo:10 Amount:15 UserName:30"));

    std::optional<ReportDefinition> run = buildReport(report, form->frame->request(reportKind::Viewer));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->options.headings[0], QStringLiteral("Cancel OPD List From 01/03/2026 To 31/03/2026"));
}

TEST_F(CancelledOpdFormTest, ATypeNotOnFileOpensTheListAndEscapeThereGivesTheReceiptList)
{
    auto form = opened<frmcancopdlist>();
    modal().expectSearchList(QString());
    // The quotes must stay part of the code looked up. If they ended it, the condition '1'='1'
    // would match a type on file and no list would open.
    typeReportText(form->topdtype, QStringLiteral("Q' or '1'='1"));
    modal().verifyDone();
    EXPECT_TRUE(form->topdtype->text().isEmpty());

    // Typed but never left: the print checks it first.
    form->topdtype->setText(QStringLiteral("W"));
    // The print run makes the check itself and opens the list. Escape there empties the box but
    // does not stop the print, which goes on without a type.
    modal().expectSearchList(QString());
    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    modal().verifyDone();
    EXPECT_TRUE(form->topdtype->text().isEmpty());
    testform* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<testform*>(w); f && f->isVisible())
            viewer = f;
    ASSERT_TRUE(viewer);
    // The receipt list has five columns and the list by type six, so the count tells which of the
    // two was printed.
    EXPECT_EQ(viewer->definition.COLL->count(), 5) << "the receipt-wise list";
}

}  // namespace
}  // namespace vitalora::test

#include "opd_summary_report_forms_test.moc"
