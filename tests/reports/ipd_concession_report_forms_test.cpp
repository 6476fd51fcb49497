// The concession, discharge and consolidated bill report forms, driven as a clerk drives them: the
// concession report (a cancelled line gives no concession, a registration with both a discount
// entry and line concessions listed once for each, the last day's last minute in, the widths
// under F5 kept for the next opening, preview and print); the discharge report by day or by a
// consultant range (only both boxes choose it, a cancelled receipt changes no balance, the room
// after the name when its column is hidden, a consultant fixed by the opener); the consolidated
// bill of one day's discharges with its columns in the order picked, through the viewer to PDF,
// and two workstations running it at once.

#include "reports/standard_report_runs.h"

#include "data/queries.h"
#include "printing/pdf_text.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/report_viewer_form.h"
#include "reportkit/report_form_frame.h"
#include "reports/collection_reports.h"
#include "reports/deposit_reports.h"
#include "reports/ipd_concession_report_forms.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QUrl>

namespace vitalora::test {
namespace ipd_concession_report_forms_test {

// Each "?" in the text takes the next entry of values in order, so the list must hold as many
// entries as there are marks. The text is read as Latin-1. The rows of this file's tables go in
// through here.
void concSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// Gives a moment in March 2026: on(12, 23, 59, 30) is 12 March at 23:59:30. The tests put rows
// half a minute before midnight and exactly at midnight to pin both edges of a period.
QDateTime on(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// A bill line: registration, service, amount, concession percentage (null: none), status, receipt.
void billLine(const char* patno, const char* icode, double amt, QVariant consp, const char* status = "",
              const char* rectno = "", const QDateTime& bdate = on(10, 9, 0))
{
    // Each line gets sno '1' and quantity 1, so lines of one registration differ by service,
    // amount, concession and status. A null QVariant as consp is stored as null, which is a
    // different case from a concession of 0.
    concSql("insert into BILLTR (Patno, sno, icode, qty, amt, consp, status, rectno, Bdate) values (?, '1', ?, 1, ?, ?, ?, ?, ?)",
            {QString::fromLatin1(patno), QString::fromLatin1(icode), amt, consp, QString::fromLatin1(status),
             QString::fromLatin1(rectno), bdate});
}

// While an object of this class lives, a file URL that the program opens through QDesktopServices
// lands in paths instead of starting the desktop's PDF viewer. The test then reads the written
// file from there.
class OpenedPdfFiles : public QObject {
    Q_OBJECT
public:
    // The slot is called by its name as text, so open must stay a public slot under that name and
    // the class must keep Q_OBJECT. That macro in a .cpp file is also why the .moc file is
    // included at the end.
    OpenedPdfFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler holds for the whole process, so it is taken off before the object it points to
    // is gone.
    ~OpenedPdfFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

// Base of the tests below: three patients, and services in four departments. Two services share
// LAB, so that a department's sum can be told from a single line's amount. The derived fixtures
// add their own bills on top of these rows.
class IpdConcessionReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        registerReportViewerForm();
        registerIpdConcessionReportForms();
        concSql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Shah'), ('P3', 'Meera Iyer')");
        concSql("insert into SERVICE (code, name, grp) values ('L1', 'Blood', 'LAB'), ('L2', 'Urine', 'LAB'), "
                "('X1', 'X-ray', 'RAD'), ('R1', 'Room', 'ROOM'), ('M1', 'Sundry', 'MISC')");
    }
    void TearDown() override
    {
        // The picker set by pickInOrder captures the fixture by pointer, so it is removed before
        // the fixture is destroyed.
        installMultiSelectPicker(nullptr);
        // Catches windows that are not on a test's stack, such as a viewer left open or a form
        // made by openForm. topLevelWidgets() returns a list of its own, so deleting windows
        // inside the loop does not disturb the iteration.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w) || qobject_cast<frmconcession*>(w) || qobject_cast<frmdischarge*>(w) ||
                qobject_cast<frmconsolbreport*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }
};

// ---- Concession report ----

TEST_F(IpdConcessionReportFormsTest, TheConcessionFormListsLiveLineConcessionsAndDiscountEntriesApart)
{
    concSql("insert into BILLS (Patno, billno, typ, Pcode, discharge, disdate, consauth) values"
            " ('I1', 'B/1', 'I', 'P1', 'Y', ?, ' '), ('I2', 'B/2', 'I', 'P2', 'Y', ?, 'dr mehta'),"
            " ('I3', 'B/3', 'I', 'P3', 'Y', ?, 'dr mehta')",
            {on(10, 0, 0), on(12, 23, 59, 30), on(13, 0, 0)});
    // A registration of type G with no bill number and no discharge: it comes into the period by
    // its bdate. Its consauth differs from I2's only in case, and both must fall under the one
    // heading DR MEHTA.
    concSql("insert into BILLS (Patno, typ, Pcode, bdate, consauth) values ('O1', 'G', 'P2', ?, 'Dr Mehta')", {on(11, 9, 0)});
    // I1 earns 250 at 10% = 25 and 100 at 5% = 5, both in LAB, so its department text reads 30.00.
    // The cancelled X-ray would have added 500.
    billLine("I1", "L1", 250, 10);
    billLine("I1", "L2", 100, 5);
    billLine("I1", "X1", 1000, 50, "C");   // a cancelled line gives no concession
    // I2 gets 400 at 25% = 100 for RAD and 200 at 10% = 20 for LAB, together 120.
    billLine("I2", "X1", 400, 25);
    billLine("I2", "L1", 200, 10);
    billLine("I3", "L1", 200, 10);          // discharged the day after
    // Two receipts for one registration: the row shows the first, R7, where a discharged patient
    // shows the bill number. The concessions are 30 and 10, so 40.
    billLine("O1", "L1", 300, 10, "", "R7", on(11, 9, 0));
    billLine("O1", "X1", 100, 10, "", "R8", on(11, 9, 5));
    // The discount of I1 itemised: a concession of its own beside the department-wise one.
    concSql("insert into CONSDETL (patno, sno, descr, amt, username, lastmod) values"
            " ('I1', '1', 'staff discount', 40, 'MEERA', ?), ('I2', '1', 'late', 15, 'MEERA', ?)",
            {on(12, 23, 59, 30), on(9, 12, 0)});

    frmconcession form;
    showReportForm(form);
    EXPECT_EQ(form.windowTitle(), u"Concesion Report");
    EXPECT_FALSE(form.Frame1->isVisible());
    // The month and year are set first because the typing below replaces only the day section:
    // "10" turns 1 March into 10 March.
    form.Text1->setDate(QDate(2026, 3, 1));
    form.Text2->setDate(QDate(2026, 3, 31));
    typeIntoBox(form.Text1, QStringLiteral("10"));
    typeIntoBox(form.Text2, QStringLiteral("12"));
    // Stops here if the typing did not take, since the rows, headings and saved date further down
    // rest on this period.
    ASSERT_EQ(form.Text2->date(), QDate(2026, 3, 12));

    const ReportProcedure concessions = concessionReport(ConcessionLayout::ConcessionForm);
    // Discount entries are chosen by their own lastmod: I1's at 23:59:30 on the 12th is listed,
    // I2's of the 9th is not, although I2 itself was discharged in the period. I1 has a blank
    // consauth and so comes under MISC, while its entry is headed by its description.
    EXPECT_EQ(reportRowTexts(concessions, form.frame->request(reportKind::Viewer),
                             {"detl", "patno", "pname", "billno", "conc", "DPT"}),
              (QStringList{"DR MEHTA|I2|Vikram Shah|B/2|120|LAB (20.00 )\r\nRAD (100.00 )",
                           "DR MEHTA|O1|Vikram Shah|R7|40|RAD (10.00 )\r\nLAB (30.00 )",
                           "MISC|I1|Asha Rao|B/1|30|LAB (30.00 )", "STAFF DISCOUNT|I1|Asha Rao|B/1|40|-"}))
        << "23:59:30 of the last day is in; the cancelled line and the day after are out";
    // Read each column as caption:field:width:flags, with blanks in the caption written as
    // underscores. Only Conc_Amt carries a total.
    EXPECT_EQ(columnSpecs(concessions.columns(form.frame->request(reportKind::Viewer))),
              u"Regn_No.:patno:10:fixed:detl Name:pname:25:fixed:detl DPT:DPT:24:fixed:detl "
              "Bill_no.:billno:10:fixed:detl Bill_Date:bDate:12:fixed:detl Conc_Amt:conc:10:fixed:detl:total");

    // The clerk drops the department column and previews.
    QTest::keyClick(form.Text2, Qt::Key_F5);
    ASSERT_TRUE(form.Frame1->isVisible());
    form.tsno->setFocus();
    // The old width is selected so that the typed 0 replaces it. A width of 0 takes the column out
    // of the report; the second F5 puts the frame away.
    form.tsno->selectAll();
    QTest::keyClicks(form.tsno, QStringLiteral("0"));
    QTest::keyClick(form.tsno, Qt::Key_F5);
    EXPECT_FALSE(form.Frame1->isVisible());
    // The click is made inside the check, so that the progress window is watched while the report
    // runs.
    expectOneProgressWindow(ui(), [&] { form.Command1->click(); });
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer) << "the preview shows the viewer";
    EXPECT_EQ(viewer->definition.headings[0], u"Concession Report from 10/03/2026 To 12/03/2026");
    EXPECT_EQ(viewer->definition.COLL->count(), 5) << "the department column is out";
    viewer->close();

    const QString text = printedBy([&] { form.Command2->click(); });
    EXPECT_TRUE(text.contains(QStringLiteral("Concession Report from 10/03/2026 To 12/03/2026"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("STAFF DISCOUNT")));
    EXPECT_TRUE(text.contains(QStringLiteral("230.00"))) << "120 + 40 + 30 + 40 in all:\n" << qPrintable(text);
    // "RAD (" can only come from the department column, so its absence shows that the width of 0
    // reached the printer and not just the preview.
    EXPECT_FALSE(text.contains(QStringLiteral("RAD (")));

    // The first form is only hidden by Escape and still exists when the second is built, so what
    // the second shows was stored at closing and not when the object was destroyed.
    QTest::keyClick(form.Text1, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    frmconcession again;
    EXPECT_EQ(again.tsno->text(), u"0") << "the widths come back";
    EXPECT_EQ(again.tpname->text(), u"25");
    EXPECT_EQ(again.Text2->date(), QDate(2026, 3, 12));
}

// ---- Discharged patients by consultant ----

class DischargeFormTest : public IpdConcessionReportFormsTest {
protected:
    // Adds four discharges with one consultant that has no master row. For I1 the expected figures
    // are 4000 + 100 concession = 4100 in all, 4000 to pay, less the receipt of 1000, balance
    // 3000. Counting the cancelled receipt would give 2500.
    void SetUp() override
    {
        IpdConcessionReportFormsTest::SetUp();
        concSql("insert into CONSMAST (code, Name) values ('DR1', 'Dr One'), ('DR2', 'Dr Two')");
        // 10 March: I1 at 0:00 and I2 at 23:59:30; I4's consultant is not on file; I3 the next day.
        concSql("insert into BILLS (Patno, billno, typ, Pcode, consinch, admission, disdate, discharge, amt, consa, dptcons)"
                " values ('I1', 'B1', 'I', 'P1', 'DR1', ?, ?, 'Y', 4000, 0, 100),"
                " ('I2', 'B2', 'I', 'P2', 'DR2', ?, ?, 'Y', 2000, 0, 0),"
                " ('I3', 'B3', 'I', 'P1', 'DR1', ?, ?, 'Y', 500, 0, 0),"
                " ('I4', 'B0', 'I', 'P3', 'DRX', ?, ?, 'Y', 700, 0, 0)",
                {on(1, 10, 0), on(10, 0, 0), on(2, 10, 0), on(10, 23, 59, 30), on(3, 10, 0), on(11, 10, 0),
                 on(4, 10, 0), on(10, 15, 0)});
        // Gives I1 the room R101, the only room line of this fixture; it shows up behind the name
        // once the room column is hidden.
        concSql("insert into BILLTR (Patno, sno, icode, power, qty, amt, fromdate) values ('I1', '1', 'R101', 'R101', 1, 0, ?)",
                {on(1, 10, 0)});
        // A receipt, a cancelled one, and a payment after the discharge.
        concSql("insert into payment (patno, sno, rectno, paymode, amt, drcr, ptype, cancel, bdate, type) values"
                " ('I1', 1, 'R1', 'C', 1000, 'C', 'AD', null, ?, 'I'), ('I1', 2, 'R2', 'C', 500, 'C', 'PA', 'Y', ?, 'I'),"
                " ('I2', 1, 'R3', 'C', 200, 'C', 'PA', 'N', ?, 'I')",
                {on(5, 9, 0), on(9, 9, 0), on(20, 9, 0)});
    }
};

TEST_F(DischargeFormTest, OnlyBothConsultantBoxesGroupByConsultantAndACancelledReceiptChangesNoBalance)
{
    frmdischarge form;
    showReportForm(form);
    form.fdate->setDate(QDate(2026, 3, 10));
    form.tdate->setDate(QDate(2026, 3, 10));
    const ReportProcedure discharges = dischargePatientReport(DischargePatientLayout::ConsultantForm);
    // Builds a fresh request from the form at each call, so the same lambda shows the effect of
    // whatever was typed since the last one.
    auto rows = [&] {
        return reportRowTexts(discharges, form.frame->request(reportKind::Viewer),
                              {"patno", "cname", "name", "namt", "consa", "pay", "paid", "balance"});
    };
    // I4's consultant DRX is not in the master, so its code stands where the name would be, and
    // the row is still listed. I2 pays 2000 less 200 received, which leaves 1800.
    EXPECT_EQ(rows(), (QStringList{"I4|DRX|Meera Iyer|700|0|700|0|700", "I1|Dr One|Asha Rao|4100|100|4000|1000|3000",
                                   "I2|Dr Two|Vikram Shah|2000|0|2000|200|1800"}))
        << "by day, then bill number; 0:00 and 23:59:30 in; the cancelled receipt counts nowhere; the payment "
           "after the discharge counts";

    // One box alone: still by day, every consultant.
    typeIntoBox(form.confrom, QStringLiteral("dr1"));
    EXPECT_EQ(form.confrom->text(), u"DR1") << "the consultant as the master holds it";
    // Had the single box been used as a filter, only DR1's discharge of the day would be left.
    EXPECT_EQ(rows().size(), 3);
    // The consultant is an ordinary column in the layout by day. In the layout by consultant it
    // becomes the group of the leading columns, as the specs further down show.
    EXPECT_TRUE(columnSpecs(discharges.columns(form.frame->request(reportKind::Viewer))).startsWith(u"Cons._Name:cname:40"));

    typeIntoBox(form.conto, QStringLiteral("DR1"));
    EXPECT_EQ(rows(), QStringList{"I1|Dr One|Asha Rao|4100|100|4000|1000|3000"});
    const QString specs = columnSpecs(discharges.columns(form.frame->request(reportKind::Viewer)));
    EXPECT_TRUE(specs.startsWith(u"Disch_Date:disdate:11:fixed:cname Bill_No.:billno:10:fixed:cname "
                                 "Room_No.:roomno:10:fixed:cname Name:name:40:fixed:cname Total_Amt:namt:11"))
        << qPrintable(specs);
    EXPECT_LT(specs.indexOf(u"C_Note"), specs.indexOf(u"Refund")) << "the credit note first in this layout";

    // Two consultants whose bills interleave by number print as two unbroken groups.
    form.tdate->setDate(QDate(2026, 3, 11));
    typeIntoBox(form.conto, QStringLiteral("DR2"));
    // By number alone the bills would run B1, B2, B3, that is Dr One, Dr Two, Dr One. The
    // consultant must sort first for the groups to hold together. I4 stays out because DRX sorts
    // after DR2.
    EXPECT_EQ(reportRowTexts(discharges, form.frame->request(reportKind::Viewer), {"cname", "billno"}),
              (QStringList{"Dr One|B1", "Dr One|B3", "Dr Two|B2"}));
    // Back to one day and one consultant, so the printed text below holds I1 alone.
    form.tdate->setDate(QDate(2026, 3, 10));
    typeIntoBox(form.conto, QStringLiteral("DR1"));

    // No room column: the room follows the name.
    QTest::keyClick(form.conto, Qt::Key_F5);
    ASSERT_TRUE(form.Frame1->isVisible());
    typeIntoBox(form.troom, QStringLiteral("0"));
    // Taken after the typing, since the request carries the widths as they are at this moment. The
    // same request then serves the rows, the columns and the heading.
    ReportRequest r = form.frame->request(reportKind::Viewer);
    EXPECT_EQ(reportRowTexts(discharges, r, {"name"}), QStringList{"Asha Rao(R101)"});
    EXPECT_FALSE(columnSpecs(discharges.columns(r)).contains(u"roomno"));
    ReportRunOptions options = usualReportOptions();
    // The run fills in the headings of the options passed to it, so they can be read only after
    // this call has succeeded.
    ASSERT_TRUE(discharges.rows(r, options));
    EXPECT_EQ(options.headings[0], u"Discharge Patient Report From 10/Mar/2026   To 10/Mar/2026 ");

    QString text;
    expectOneProgressWindow(ui(), [&] {
        // The text is declared outside because the print happens two lambdas deep: the outer one
        // watches for the progress window, the inner one collects what was printed.
        text = printedBy([&] {
            form.PrintFrame1->setOutputKind(reportKind::TextPrint);
            form.PrintFrame1->cmdPrint->click();
        });
    });
    EXPECT_TRUE(text.contains(QStringLiteral("Asha Rao(R101)"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Total Amt")));   // the amount before concession
    EXPECT_FALSE(text.contains(QStringLiteral("Vikram Shah")));

    QTest::keyClick(form.fdate, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    frmdischarge again;
    EXPECT_EQ(again.troom->text(), u"0");
    EXPECT_EQ(again.conto->text(), u"DR1");
}

// Passing CONSID when opening the form sets the consultant box to that code and hides the choice
// from the clerk. The dates span all of March, so the discharges of the other consultants would
// show if the fixed code did not limit the rows.
TEST_F(DischargeFormTest, AConsultantFixedByTheOpenerHidesTheBoxesAndListsOnlyHim)
{
    openForm(QStringLiteral("frmdischarge"), {{QStringLiteral("CONSID"), QStringLiteral("DR2")}}, false);
    frmdischarge* form = nullptr;
    // openForm is not asked for the window here, so the form is looked up among the top-level
    // widgets. It is deleted in TearDown.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmdischarge*>(w))
            form = f;
    ASSERT_TRUE(form);
    showReportForm(*form);
    EXPECT_FALSE(form->confrom->isVisible());
    EXPECT_FALSE(form->Label5->isVisible());
    EXPECT_EQ(form->conto->text(), u"DR2");
    form->fdate->setDate(QDate(2026, 3, 1));
    form->tdate->setDate(QDate(2026, 3, 31));
    const ReportProcedure discharges = dischargePatientReport(DischargePatientLayout::ConsultantForm);
    EXPECT_EQ(reportRowTexts(discharges, form->frame->request(reportKind::Viewer), {"patno", "cname"}),
              QStringList{"I2|Dr Two"});
    // A name width of 0: no name column.
    form->tpatname->setText(QStringLiteral("0"));
    const QString specs = columnSpecs(discharges.columns(form->frame->request(reportKind::Viewer)));
    EXPECT_TRUE(specs.startsWith(u"Disch_Date:disdate:11")) << qPrintable(specs);
    EXPECT_FALSE(specs.contains(u":name:")) << qPrintable(specs);
}

// ---- Consolidated bill report ----

class ConsolidatedBillTest : public IpdConcessionReportFormsTest {
protected:
    void SetUp() override
    {
        IpdConcessionReportFormsTest::SetUp();
        concSql("insert into DTYPE (code, name) values ('1', 'General'), ('4', 'Room')");
        // MISC's type is not on file: a row with its amounts but no name or order number.
        concSql("insert into DMAST (code, name, Main, type, ordno) values ('LAB', 'Laboratory', 'Y', '1', 2),"
                " ('RAD', 'Radiology', 'Y', '1', 1), ('ROOM', 'Room Rent', 'Y', '4', 3), ('MISC', 'Sundries', 'Y', '9', 5)");
        // A2 has no bill number, so its column caption is the bare registration, against
        // "A1(B/11)". A3 leaves half a minute before midnight and A4 the next morning, which fixes
        // the edge of the day.
        concSql("insert into BILLS (Patno, billno, typ, Pcode, admission, disdate, discharge) values"
                " ('A1', 'B/11', 'I', 'P1', ?, ?, 'Y'), ('A2', null, 'I', 'P2', ?, ?, 'Y'),"
                " ('A3', 'B/13', 'I', 'P3', ?, ?, 'Y'), ('A4', 'B/14', 'I', 'P1', ?, ?, 'Y')",
                {on(5, 9, 0), on(10, 9, 0), on(6, 9, 0), on(10, 18, 0), on(7, 9, 0), on(10, 23, 59, 30), on(8, 9, 0),
                 on(11, 9, 0)});
        // Net amounts by registration: A1 has LAB 900 and RAD 500; A2 has ROOM 3000 and LAB 400
        // less 25% = 300; A3 has MISC 100 and RAD 250 less 20% = 200; A4 has LAB 800.
        billLine("A1", "L1", 1000, 10);
        billLine("A1", "X1", 500, QVariant());   // no concession percentage: the whole amount
        billLine("A1", "L1", 200, 0, "C");       // cancelled: on no bill
        billLine("A2", "R1", 3000, 0);
        billLine("A2", "L1", 400, 25);
        billLine("A3", "M1", 100, 0);
        billLine("A3", "X1", 250, 20);
        billLine("A4", "L1", 800, 0);
    }

    // The multiple-select picker as the clerk marks its rows: these codes, in this order; the rows
    // it offered are kept.
    QStringList offered;
    // Only installs the picker; it runs later, when the form's button asks for a choice. The codes
    // are copied into the lambda, so the caller's list may be a temporary. An empty list marks
    // nothing.
    void pickInOrder(const QStringList& codes)
    {
        installMultiSelectPicker([this, codes](MultiSelectRequest& request) {
            offered.clear();
            // Walks the form's own recordset through a reference and leaves it at its end.
            for (Recordset& rs = *request.rs2; !rs.eof(); rs.moveNext())
                offered.append(nullToText(rs.value(QStringLiteral("patno"))).trimmed());
            for (const QString& code : codes)
                request.retcoll->add(code, code);
        });
    }
};

TEST_F(ConsolidatedBillTest, ThreeDischargesOfTheTenthInTheOrderPickedThroughTheViewerToPdf)
{
    frmconsolbreport form;
    showReportForm(form);
    EXPECT_EQ(form.windowTitle(), u"Consolidated Bill Report");
    QTest::keyClick(form.kvdate1, Qt::Key_F5);   // no widths here: F5 does nothing

    // Before any choice: the message alone.
    ui().expectMessage(QStringLiteral("Please select the registration numbers "));
    form.PrintFrame1->setOutputKind(reportKind::Viewer);
    form.PrintFrame1->cmdPrint->click();
    EXPECT_FALSE(shownReportViewer());

    form.kvdate1->setDate(QDate(2026, 3, 1));
    typeIntoBox(form.kvdate1, QStringLiteral("10"));
    pickInOrder({QStringLiteral("A3"), QStringLiteral("A1"), QStringLiteral("A2")});
    // Space on the focused button presses it, as a clerk would without the mouse, and this brings
    // up the picker.
    form.Command1->setFocus();
    QTest::keyClick(form.Command1, Qt::Key_Space);
    EXPECT_EQ(offered, (QStringList{"A1", "A2", "A3"})) << "the whole day, 23:59:30 included; the 11th out";
    EXPECT_EQ(form.selection, (QStringList{"A3", "A1", "A2"})) << "in the order picked";

    const ReportProcedure consolidated = consolidatedBillReport();
    ReportRequest r = form.frame->request(reportKind::Viewer);
    // The order of this list decides the columns: its first registration becomes P1, the second P2
    // and so on. Here P1 is A3.
    r.collections.insert(QStringLiteral("selection"), form.selection);
    // The Radiology row reads 200 for A3, 500 for A1, 0 for A2 and 700 in total. A department that
    // a registration did not use shows 0 and not an empty cell.
    EXPECT_EQ(reportRowTexts(consolidated, r, {"dname", "P1", "P2", "P3", "Total", "dtype"}),
              (QStringList{"|100|0|0|100|", "Radiology|200|500|0|700|General", "Laboratory|0|900|300|1200|General",
                           "Room Rent|0|0|3000|3000|Room"}))
        << "by order number, the department without a type first; the cancelled line is out";
    EXPECT_EQ(columnSpecs(consolidated.columns(r)),
              u"Department:dname:20:fixed A3(B/13):P1:15:fixed:total A1(B/11):P2:15:fixed:total "
              "A2:P3:15:fixed:total Total:Total:15:fixed:total");

    // Through the viewer to PDF.
    OpenedPdfFiles opened;
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    form.PrintFrame1->setOutputKind(reportKind::Viewer);
    form.PrintFrame1->cmdPrint->click();
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], u"Consolidated Discharge report of Paymode  as on 10/Mar/2026");
    viewer->definition.hideRunDate = true;   // the golden file holds no clock
    expectReportSaved(QStringLiteral("report.pdf"));
    viewer->Command9->click();
    // Asserted before paths[0] is read; the page count below guards pages[0] in the same way.
    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(matchesGoldenText(pages[0], QStringLiteral("consolidated_bill_10_march.txt")));

    // The cross table was the run's own and is gone; the next run makes it anew with its columns.
    EXPECT_TRUE(dbConnection()
                    .select(SqlFragment(dbConnection().dialect().temporaryTableExistsQuery(),
                                        {QStringLiteral("tmpconsdailsumm")}))
                    .eof());
    r.collections.insert(QStringLiteral("selection"), QStringList{QStringLiteral("A2")});
    // With one registration P1 and Total agree: 400 less 25% = 300 for the laboratory. Only
    // departments that this registration used get a row.
    EXPECT_EQ(reportRowTexts(consolidated, r, {"dname", "P1", "Total"}),
              (QStringList{"Laboratory|300|300", "Room Rent|3000|3000"}));

    // Nothing marked: no registration, the message again.
    pickInOrder({});
    QTest::keyClick(form.Command1, Qt::Key_Space);
    EXPECT_TRUE(form.selection.isEmpty());
    ui().expectMessage(QStringLiteral("Please select the registration numbers "));
    form.PrintFrame1->setOutputKind(reportKind::TextPrint);
    form.PrintFrame1->cmdPrint->click();
    QTest::keyClick(form.kvdate1, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// The body of a separate process, which the test below starts by this name. The first argument is
// the day in ISO form, the others are registrations in column order. Each run prints one line:
// heading, captions, sum.
VITALORA_CHILD(consolidatedBill)
{
    // The child works on the parent test's database, where the fixture's bills already are.
    openParentTestDatabase();
    QTextStream out(stdout);
    ReportRequest r;
    r.inputs.insert(QStringLiteral("kvdate1"), QDate::fromString(args.value(0), Qt::ISODate).startOfDay());
    r.collections.insert(QStringLiteral("selection"), args.mid(1));
    // Many runs in a row make it likely that both processes are inside a run at the same moment,
    // which a single run could easily miss.
    for (int i = 0; i < 15; ++i) {
        std::optional<ReportDefinition> report = buildReport(consolidatedBillReport(), r);
        if (!report)
            return 1;
        QStringList captions;
        // Skips the first column, the department, and the last, the total. With two registrations
        // the count is 4, so c takes 1 and 2.
        for (qsizetype c = 1; c < report->columns.count() - 1; ++c)
            captions.append(report->columns.item(QString::number(c))->CAPTION);
        double total = 0;
        for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext())
            total += toNumber(rs.value(QStringLiteral("Total")));
        out << report->options.headings[0] << '|' << captions.join(u',') << '|' << total << '\n';
    }
    // Pushes the lines out before the process ends, since the parent counts them in the output.
    out.flush();
    return 0;
}

TEST_F(ConsolidatedBillTest, TwoWorkstationsRunningItAtOnceForDifferentDaysEachPrintTheirOwn)
{
    // Both children are created before either is waited for; waiting in between would make the
    // runs follow each other and test nothing shared.
    Child tenth(QStringLiteral("consolidatedBill"), {QStringLiteral("2026-03-10"), QStringLiteral("A1"), QStringLiteral("A2")});
    Child eleventh(QStringLiteral("consolidatedBill"), {QStringLiteral("2026-03-11"), QStringLiteral("A4")});
    const ChildResult one = tenth.wait(120000);
    const ChildResult two = eleventh.wait(120000);
    ASSERT_EQ(one.exitCode, 0) << one.output.constData();
    ASSERT_EQ(two.exitCode, 0) << two.output.constData();
    // A1's 900 + 500 and A2's 3000 + 300 make 4700. All fifteen lines must match, so one run with
    // the other day's columns or amounts fails the test.
    EXPECT_EQ(one.output.count("as on 10/Mar/2026|A1(B/11),A2|4700\n"), 15) << one.output.constData();
    EXPECT_EQ(two.output.count("as on 11/Mar/2026|A4(B/14)|800\n"), 15) << two.output.constData();
}

}  // namespace ipd_concession_report_forms_test
}  // namespace vitalora::test

#include "ipd_concession_report_forms_test.moc"
