// The balance payment report: which registrations a selection lists (OPD by registration date, IPD
// by discharge, panels, patient types, the advanced choices), each row's amounts and balance
// (OPD amounts net of concession without cancelled lines; cancelled payments and payments after the
// "as on" day left out), settled rows dropped, Payable and Receivable, patient totals per run; the
// window's grid and its colours; the printed report grouped by panel and patient as golden text.

#include "ipd/ipd_bill_test_data.h"
#include "reports/standard_report_runs.h"
#include "support/golden.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "printing/expression_functions.h"
#include "printing/pdf_report_writer.h"
#include "printing/pdf_text.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/text_print_forms.h"
#include "reportkit/report_methods.h"
#include "reports/balance_report.h"
#include "reports/balance_report_form.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

namespace vitalora::test {
namespace {

// Ten in the morning is the default, so no stored moment falls on midnight: a discharge on the 9th
// is 2026-03-09 10:00 and is compared with that exact value later.
QDateTime marchOn(int day, int hour = 10)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

// Catches the file the PDF writer asks the desktop to open.
class OpenedPdf : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its method name, so "open" has to remain a slot taking one QUrl. The
    // registration covers the whole process, not just one test.
    OpenedPdf() { QDesktopServices::setUrlHandler("file", this, "open"); }
    // Taking the handler off again matters because Qt would otherwise keep a pointer to a
    // destroyed object and call it at the next file URL.
    ~OpenedPdf() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

// One small ledger shared by the tests, with dates placed around the range 1 to 10 March and the
// as-on day 15 March. Changing an amount or a date here moves the expected rows, orders and totals
// in several tests at once.
class BalancePaymentReportTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the inserts below need its database.
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        billSql("insert into PANEL (code, Name) values ('PN1', 'Star Health')");
        billSql("insert into PANEL (code, Name) values ('PN2', 'Care Plus')");
        for (const auto& [code, name] : {std::pair{"P1", "Asha Rao"}, {"P2", "Vijay Nair"}, {"P3", "Meena Iyer"}})
            billSql("insert into PATIENT (code, Name) values (?, ?)", {code, name});
        // Discharged admissions: IP1 owes, IP2 was overpaid; IP3 is still in, IP4 left after the
        // range, IP5 was cancelled.
        admission("IP1", "P1", "PN1", 10000, marchOn(1), marchOn(9), "Y", "CREDIT");
        // IP2 is billed 3000 and pays 3500 below, which gives the one negative balance, -500. It
        // was admitted after IP1 but discharged before it, so the two orders can be told apart.
        admission("IP2", "P3", "PN2", 3000, marchOn(4), marchOn(8), "Y", "CASH");
        // The invalid date is stored as a null discharge date, together with "N" for not
        // discharged.
        admission("IP3", "P2", "", 800, marchOn(2), QDateTime(), "N", "CASH");
        // Admitted on the 2nd, inside the range, so this row would appear if admissions were
        // picked by the day they came in.
        admission("IP4", "P2", "", 900, marchOn(2), marchOn(20), "Y", "CASH");
        // Its discharge on the 5th is inside the range and its 50 is unpaid, so the type 'C' is
        // what keeps it out of the lists.
        billSql("insert into BILLS (Patno, typ, Pcode, amt, bdate, discharge, disdate) values ('IP5', 'C', 'P2', 50, ?, "
                "'Y', ?)",
                {marchOn(3), marchOn(5)});
        // OPD: O1 is settled, O2 owes what it was billed.
        billSql("insert into BILLS (Patno, typ, Pcode, bdate, cashcredit) values ('O1', 'G', 'P2', ?, 'CASH')", {marchOn(2)});
        // The receipt number on the bill itself, R9, differs from the OR1 on its line, which lets
        // a test see which of the two a row shows.
        billSql("insert into BILLS (Patno, typ, Pcode, bdate, panel, cashcredit, rectno) values ('O2', 'O', 'P1', ?, "
                "'PN1', 'CASH', 'R9')",
                {marchOn(5)});
        // O1's lines come to 450 + 300 = 750, exactly its payment R4, so its balance is zero.
        // Changing one of them makes O1 appear in nearly every list.
        line("O1", 1, 500, 10, "");
        line("O1", 2, 300, -1, "");
        line("O1", 3, 1000, 0, "C");
        line("O2", 1, 200, 0, "");
        writePayment("IP1", "R1", "PA", 4000, marchOn(3));
        // The last argument marks the payment as cancelled. Had its 999 counted, IP1 would show
        // 4999 paid instead of 4000.
        writePayment("IP1", "R2", "PA", 999, marchOn(3), "C", "", "", "", "Y");
        writePayment("IP1", "C1", "CR", 500, marchOn(9));
        writePayment("IP1", "F1", "RF", 250, marchOn(9));
        // An AD movement counts as paid just as a PA one does: the grand total later expects 4000
        // + 3500 = 7500.
        writePayment("IP2", "R3", "AD", 3500, marchOn(4));
        writePayment("O1", "R4", "PA", 750, marchOn(2));
        writePayment("O2", "R5", "PA", 50, marchOn(20));   // after the "as on" day
    }
    // Writes one inpatient registration. The amount goes into both amt and totalamt, the admission
    // moment also serves as the bill date, and the bill number is the registration with "B-"
    // before it, as in B-IP1.
    static void admission(const char* patno, const char* pcode, const char* panel, double amt, const QDateTime& in,
                          const QDateTime& out, const char* discharged, const char* cashCredit)
    {
        // An invalid discharge moment is bound as a typed null, so the column holds SQL null and
        // not some substitute date.
        billSql("insert into BILLS (Patno, typ, Pcode, panel, amt, totalamt, bdate, admission, disdate, discharge, "
                "cashcredit, billno) values (?, 'I', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {patno, pcode, panel, amt, amt, in, in, out.isValid() ? QVariant(out) : QVariant(QMetaType(QMetaType::QDateTime)),
                 discharged, cashCredit, QStringLiteral("B-") + QString::fromLatin1(patno)});
    }
    // Writes one billing line with quantity 1, so rate and amount are equal. The concession is a
    // percentage; a negative one stands for "none entered".
    static void line(const char* patno, int sno, double amt, double consp, const char* status)
    {
        billSql("insert into BILLTR (patno, sno, icode, qty, rate, amt, consp, status, rectno) values (?, ?, 'X', 1, ?, "
                "?, ?, ?, ?)",
                {patno, sno, amt, amt, consp < 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(consp), status,
                 QStringLiteral("OR%1").arg(sno)});
    }
    // The base selection that the tests change one field at a time. The as-on day lies after the
    // end of the range, so payments made up to five days later still count, while O2's payment on
    // the 20th does not.
    static BalanceSelection march()
    {
        BalanceSelection s;
        s.from = QDate(2026, 3, 1);
        s.to = QDate(2026, 3, 10);
        s.asOn = QDate(2026, 3, 15);
        return s;
    }
    // Joins registration and patient code, as in "IP1:P1", and keeps the order of the rows, so
    // comparing the lists checks the sorting as well as the choice of rows.
    static QStringList patnos(const QList<BalanceRow>& rows)
    {
        QStringList list;
        for (const BalanceRow& r : rows)
            list.append(r.patno + u':' + r.pcode);
        return list;
    }
};

TEST_F(BalancePaymentReportTest, EachRowOwesItsAmountLessLivePaymentsUpToTheAsOnDay)
{
    const QList<BalanceRow> rows = balanceRows(march());
    // O1 is in the range but owes nothing, so it is missing. The order matches the admission or
    // registration days: 1, 4 and 5 March.
    ASSERT_EQ(patnos(rows), (QStringList{"IP1:P1", "IP2:P3", "O2:P1"}));
    const BalanceRow& ip1 = rows[0];
    EXPECT_EQ(ip1.type, u"IPD");
    EXPECT_FALSE(ip1.bdate.isValid()) << "an admission shows its discharge date only";
    EXPECT_EQ(ip1.disdate, marchOn(9));
    EXPECT_EQ(ip1.amount, 10000);
    EXPECT_EQ(ip1.paid, 4000);
    EXPECT_EQ(ip1.credit, 500);
    EXPECT_EQ(ip1.refund, 250);
    // 10000 - 4000 paid - 500 credit note + 250 refund = 5750. A refund raises the balance because
    // that money went back to the patient.
    EXPECT_EQ(ip1.balance, 5750);
    EXPECT_EQ(ip1.panel, u"Star Health");
    EXPECT_FALSE(ip1.highlighted);
    // 3000 - 3500 = -500; an overpaid bill stays in the list, as only a balance of zero drops a
    // row.
    EXPECT_EQ(rows[1].balance, -500);
    EXPECT_TRUE(rows[1].highlighted) << "money owed to the patient";
    const BalanceRow& o2 = rows[2];
    EXPECT_EQ(o2.type, u"OPD");
    EXPECT_FALSE(o2.disdate.isValid());
    EXPECT_EQ(o2.amount, 200);
    EXPECT_EQ(o2.paid, 0) << "paid after the as-on day";
    // The receipt comes from the billing line's OR1, not from the R9 stored on the bill.
    EXPECT_EQ(o2.opdReceipt, u"OR1");

    // O1 (500 less 10 % and 300 without a concession; the cancelled line left out) is settled by
    // its 750; moving "as on" before its payment shows it.
    BalanceSelection early = march();
    // The as-on day does not decide which registrations are in the range, only which payments
    // count. On 1 March none has been made yet, so O1 owes its full 750 and takes its place by
    // date, between IP1 and IP2.
    early.asOn = QDate(2026, 3, 1);
    const QList<BalanceRow> before = balanceRows(early);
    ASSERT_EQ(patnos(before), (QStringList{"IP1:P1", "O1:P2", "IP2:P3", "O2:P1"}));
    EXPECT_EQ(before[1].amount, 750);
    EXPECT_EQ(before[1].balance, 750);
}

TEST_F(BalancePaymentReportTest, SelectionsPickTheirRegistrations)
{
    // Each case changes one thing in a fresh March selection and names the rows that must remain,
    // in order. The name is printed on failure, since every case shares the same check.
    struct Case {
        const char* name;
        std::function<void(BalanceSelection&)> change;
        QStringList expected;
    };
    // IPD alone lists IP2 before IP1, following the discharges on the 8th and 9th, while mixed
    // lists put IP1 first. "Regular" is empty because the registrations without a panel are
    // settled, still in, out of the range or cancelled. "OPD billing only" drops O2, whose type is
    // 'O', and leaves the admissions alone.
    const Case cases[] = {
        {"OPD only", [](BalanceSelection& s) { s.ptype = QStringLiteral("OPD"); }, {"O2:P1"}},
        {"IPD only", [](BalanceSelection& s) { s.ptype = QStringLiteral("IPD"); }, {"IP2:P3", "IP1:P1"}},
        {"cash", [](BalanceSelection& s) { s.patType = QStringLiteral("CASH"); }, {"IP2:P3", "O2:P1"}},
        {"credit", [](BalanceSelection& s) { s.patType = QStringLiteral("CREDIT"); }, {"IP1:P1"}},
        {"regular", [](BalanceSelection& s) { s.panels = BalancePanels::Regular; }, {}},
        {"all panels", [](BalanceSelection& s) { s.panels = BalancePanels::AllPanels; }, {"IP1:P1", "IP2:P3", "O2:P1"}},
        {"one panel",
         [](BalanceSelection& s) {
             // Both fields are needed: the mode without a code is the refused choice tested below.
             // Only IP2 belongs to PN2.
             s.panels = BalancePanels::SelectedPanels;
             s.panelCodes = {QStringLiteral("PN2")};
         },
         {"IP2:P3"}},
        {"payable", [](BalanceSelection& s) { s.show = BalanceShow::Payable; }, {"IP2:P3"}},
        {"receivable", [](BalanceSelection& s) { s.show = BalanceShow::Receivable; }, {"IP1:P1", "O2:P1"}},
        {"OPD billing only", [](BalanceSelection& s) { s.opdKind = BalanceOpdKind::OpdBilling; }, {"IP1:P1", "IP2:P3"}},
        {"a code with an apostrophe",
         [](BalanceSelection& s) {
             // If this code became part of the SQL text, its quote would end the literal and the
             // "or" would be true for every row. Compared as one value it matches no consultant,
             // so the list is empty.
             s.consultantsSelected = true;
             s.consultants = {QStringLiteral("C1') or ('1'='1")};
         },
         {}},
    };
    for (const Case& c : cases) {
        BalanceSelection s = march();
        // The change is applied to a new copy each time, so no case inherits the choice of the one
        // before.
        c.change(s);
        EXPECT_EQ(patnos(balanceRows(s)), c.expected) << c.name;
    }
}

TEST_F(BalancePaymentReportTest, EmptyChoicesAreRefusedOneAtATime)
{
    // Each case turns on a "selected" choice and leaves its list empty. The last one changes
    // nothing and expects no refusal.
    struct Case {
        std::function<void(BalanceSelection&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](BalanceSelection& s) { s.specialitiesSelected = true; }, "Please specify some speciality in advanced OPD Selection"},
        {[](BalanceSelection& s) { s.usersSelected = true; }, "Please specify some users in advanced OPD Selection"},
        {[](BalanceSelection& s) { s.caseTypesSelected = true; }, "Please specify some case type in Advanced Selection"},
        {[](BalanceSelection& s) { s.departmentsSelected = true; }, "Please specify some department in Advanced Selection"},
        {[](BalanceSelection& s) { s.consultantsSelected = true; }, "Please Specify some consultant in Advanced Selection"},
        {[](BalanceSelection& s) { s.panels = BalancePanels::SelectedPanels; }, "Please select the Panel."},
        {[](BalanceSelection&) {}, ""},
    };
    for (const Case& c : cases) {
        BalanceSelection s = march();
        c.change(s);
        // An empty text means the selection may run; Qt treats a null and an empty QString as
        // equal, so either passes. The wording is compared exactly, capitals included.
        EXPECT_EQ(balanceSelectionRefusal(s), QString::fromLatin1(c.message));
    }
}

TEST_F(BalancePaymentReportTest, PatientTotalsFollowEachRunAndTheGrandTotalEnds)
{
    // A run is a stretch of neighbouring rows with the same patient code. P1 is interrupted by P3,
    // so P1 gets two totals, 5750 and 200, not one of 5950.
    const QList<BalanceRow> rows = withPatientTotals(balanceRows(march()));
    QStringList shape;
    QList<double> balances;
    for (const BalanceRow& r : rows) {
        shape.append(r.patno + u':' + r.pcode);
        balances.append(r.balance);
    }
    // A patient total carries "Total" in place of the registration and keeps the patient code; the
    // grand total has no registration and puts its label where the code goes. The grid test finds
    // the two labels in different columns for this reason.
    EXPECT_EQ(shape, (QStringList{"IP1:P1", "Total:P1", "IP2:P3", "Total:P3", "O2:P1", "Total:P1", ":Grand Total"}));
    // The grand total adds the bill rows alone: 5750 - 500 + 200 = 5450. Adding the patient totals
    // too would double it.
    EXPECT_EQ(balances, (QList<double>{5750, 5750, -500, -500, 200, 200, 5450}));
    EXPECT_EQ(rows.last().paid, 7500);
    EXPECT_TRUE(rows.last().grandTotal);
}

TEST_F(BalancePaymentReportTest, TheWindowShowsColoursAndTotalsAndRefusesAnEmptyChoice)
{
    frmrepbalance form;
    form.load();
    form.show();
    form.fdate1->setDate(QDate(2026, 3, 1));
    form.tdate1->setDate(QDate(2026, 3, 10));
    form.kvdate1->setDate(QDate(2026, 3, 15));
    form.optpanel->setChecked(true);
    EXPECT_TRUE(form.cmdpanel->isEnabled());
    // The message is announced before the click because the form raises it during the click.
    ui().expectMessage(QStringLiteral("Please select the Panel."));
    QTest::mouseClick(form.cmdshow, Qt::LeftButton);
    EXPECT_FALSE(form.cmdAdvance->isEnabled()) << "the advanced choices stay locked until Cancel";
    QTest::mouseClick(form.cmdcancel, Qt::LeftButton);
    EXPECT_TRUE(form.cmdAdvance->isEnabled());

    form.optall->setChecked(true);
    form.chkshowpcode->setChecked(true);
    QTest::mouseClick(form.cmdshow, Qt::LeftButton);
    // Three bill rows, a total after each because no two neighbours share a patient, and the grand
    // total: seven rows. The row numbers below rely on this: 0, 2 and 4 are bills, 1, 3 and 5
    // totals, 6 the grand total.
    ASSERT_EQ(form.flexgrid->rowCount(), 7);
    EXPECT_FALSE(form.cmdshow->isEnabled());
    EXPECT_EQ(form.flexgrid->item(0, 12)->text(), u"5,750.00");
    EXPECT_EQ(form.flexgrid->item(2, 12)->text(), u"-500.00");
    // Yellow marks a row with money owed to the patient; patient totals are grey and the grand
    // total green.
    EXPECT_EQ(form.flexgrid->item(2, 0)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(form.flexgrid->item(1, 1)->text(), u"Total");
    // Column 15 holds "Y" on a patient total, a mark apart from the visible word "Total".
    EXPECT_EQ(form.flexgrid->item(1, 15)->text(), u"Y");
    EXPECT_EQ(form.flexgrid->item(1, 3)->background().color(), QColor(224, 224, 224));
    EXPECT_EQ(form.flexgrid->item(6, 0)->text(), u"Grand Total");
    EXPECT_EQ(form.flexgrid->item(6, 0)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(form.flexgrid->item(0, 9)->text(), u"500.00");
    EXPECT_EQ(form.flexgrid->item(4, 8)->text(), QString()) << "a zero shows empty";
    // Columns 4 and 5 are the OPD and the discharge date; an admission fills only the second.
    EXPECT_EQ(form.flexgrid->item(0, 4)->text(), QString());
    EXPECT_EQ(form.flexgrid->item(0, 5)->text(), u"09/Mar/2026");

    // The print takes the bill rows alone: its totals are the runner's own.
    BalanceReport report = balanceReportDefinition(form.shownRows(), form.selection(), BalanceWidths());
    EXPECT_EQ(report.rows.recordCount(), 3);

    // Show was disabled by the successful run, so without Cancel the next click on it would do
    // nothing.
    QTest::mouseClick(form.cmdcancel, Qt::LeftButton);
    form.tdate1->setDate(QDate(2026, 3, 1));
    // The range 1 February to 1 March is empty even though IP1 came in on its last day, because an
    // admission counts by its discharge on the 9th.
    form.fdate1->setDate(QDate(2026, 2, 1));
    ui().expectMessage(QStringLiteral("No Record Found."));
    QTest::mouseClick(form.cmdshow, Qt::LeftButton);
    // Showing and printing have different texts for an empty result; this one comes from the
    // print, which is handed an empty row list.
    ui().expectMessage(QStringLiteral("No Data Found"));
    printBalanceReport(2, {}, march(), BalanceWidths());
}

// A click on an option's circle.
void clickOption(QRadioButton* option)
{
    // QTest clicks the centre of a widget by default. A radio button reacts only on its circle and
    // caption, so in a wide one the centre can miss; six pixels from the left edge is on the
    // circle.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// At its design size the check box sits in the advanced panel clear of the legend and the columns
// up to Balance fit the grid; enlarged, the grid follows the window and the print frame its foot.
TEST_F(BalancePaymentReportTest, TheLayoutShowsTheBalanceColumnAndFollowsAnEnlargedWindow)
{
    frmrepbalance form;
    form.load();
    form.show();
    // Sizes and positions are settled only once the window is on screen, and the checks below
    // measure them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.fdate1->setDate(QDate(2026, 3, 1));
    form.tdate1->setDate(QDate(2026, 3, 10));
    form.kvdate1->setDate(QDate(2026, 3, 15));
    // Leaving "Select Panel" while it is chosen goes on to its button.
    clickOption(form.optpanel);
    // Shift+Tab would normally step back, so finding the focus on the button shows that the form
    // steers it and not the tab order.
    QTest::keyClick(form.optpanel, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.cmdpanel);
    clickOption(form.optall);
    QTest::mouseClick(form.cmdAdvance, Qt::LeftButton);
    ASSERT_TRUE(form.chkshowpcode->isVisible());
    QTest::mouseClick(form.chkshowpcode, Qt::LeftButton, {}, QPoint(6, form.chkshowpcode->height() / 2));
    EXPECT_TRUE(form.chkshowpcode->isChecked());
    const auto* legend = form.findChild<QLabel*>(QStringLiteral("Label10"));
    ASSERT_NE(legend, nullptr);
    // The box lies inside a panel, so its position is mapped to the form first. The legend's
    // geometry is relative to its own parent, so the comparison needs the legend to sit directly
    // on the form.
    const QRect box(form.chkshowpcode->mapTo(&form, QPoint(0, 0)), form.chkshowpcode->size());
    EXPECT_FALSE(box.intersects(legend->geometry()));
    // The IPD selection's row: each caption as wide as its text needs, none running into the next.
    const QList<QWidget*> ipdRow{form.optIPDDepAll,  form.optIPDDepSel,  form.cmdSelDep,
                                 form.optIPDCaseAll, form.optIPDCaseSel, form.cmdCaseSel};
    for (int i = 0; i < ipdRow.size(); ++i) {
        SCOPED_TRACE(ipdRow[i]->objectName().toStdString());
        EXPECT_GE(ipdRow[i]->width(), ipdRow[i]->sizeHint().width());
        // right() is the last pixel inside the left neighbour, so widgets that touch still pass
        // and only an overlap fails. Comparing x this way needs the widgets to share a parent.
        if (i > 0) {
            EXPECT_GT(ipdRow[i]->x(), ipdRow[i - 1]->geometry().right());
        }
    }
    saveScreenshot(form, QStringLiteral("balance_report_advanced"));
    QTest::mouseClick(form.cmdshow, Qt::LeftButton);
    ASSERT_EQ(form.flexgrid->rowCount(), 7);
    // The right edge of column 12, Balance, in viewport coordinates; these shift with scrolling,
    // so the check belongs before any scroll.
    const int balanceRight = form.flexgrid->columnViewportPosition(12) + form.flexgrid->columnWidth(12);
    EXPECT_LE(balanceRight, form.flexgrid->viewport()->width()) << "Balance is on screen without scrolling";
    const auto* bottom = form.findChild<QWidget*>(QStringLiteral("framebottoom"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_LE(form.flexgrid->geometry().bottom(), bottom->y());
    saveScreenshot(form, QStringLiteral("balance_report_design_size"));

    form.resize(1280, 800);
    // The grid may be resized only after further events, hence the wait. The width leaves the same
    // margin on the right as on the left, and the repeated check below prints the actual number if
    // it fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.flexgrid->width() == 1280 - 2 * form.flexgrid->x(); }));
    EXPECT_EQ(form.flexgrid->width(), 1280 - 2 * form.flexgrid->x());
    EXPECT_GT(bottom->y(), 700);
    EXPECT_LE(form.flexgrid->geometry().bottom(), bottom->y());
    EXPECT_GT(form.flexgrid->height(), 500);
    saveScreenshot(form, QStringLiteral("balance_report_enlarged"));
}

TEST_F(BalancePaymentReportTest, ThePrintGroupedByPanelAndPatientMatchesItsGoldenText)
{
    initPrinterCodes();
    registerExpressionFunctions();
    // Has to exist before the report is written: it takes the place of the desktop's viewer and
    // records the path that is read back below.
    OpenedPdf opened;
    BalanceSelection s = march();
    s.panels = BalancePanels::AllPanels;
    s.patientWise = true;
    // Widths that fit the portrait page; the Panel column is left out all the same.
    BalanceWidths widths;
    widths.len = {8, 20, 11, 4, 9, 9, 9, 8, 9, 7, 10, 10, 15};
    BalanceReport report = balanceReportDefinition(balanceRows(s), s, widths);
    // Columns are looked up by their position written as text, "0", "1" and so on. Panel and
    // patient are the groups of this print, so neither may return as a column.
    for (qsizetype i = 0; i < report.columns.count(); ++i) {
        EXPECT_NE(report.columns.item(QString::number(i))->CAPTION, u"Panel");
        EXPECT_NE(report.columns.item(QString::number(i))->CAPTION, u"Name");
    }
    report.rows.moveFirst();
    expectReportSaved(QStringLiteral("report.pdf"));
    printPdfReport(report.columns, report.rows, report.options);
    ASSERT_EQ(opened.paths.size(), 1);
    // The form feed between pages makes the page breaks part of the comparison.
    QString text = pdfPages(opened.paths[0]).join(QStringLiteral("\f"));
    // Matches a date with a month name only when a time follows, so the run's own stamp is
    // replaced while bill dates such as 09/Mar/2026 stay in the compared text.
    static const QRegularExpression runDate(QStringLiteral("\\d\\d/\\w\\w\\w/\\d\\d\\d\\d \\d+:\\d\\d( [AP]M)?"));
    text.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<today>"));
    text.replace(runDate, QStringLiteral("<now>"));
    EXPECT_TRUE(matchesGoldenText(text, QStringLiteral("balance_report_by_panel.txt")));
}

TEST_F(BalancePaymentReportTest, TheReportParameterFormRunsTheSameDefinitionByName)
{
    registerBalanceReportMethod();
    ReportRequest r;
    r.proc = QStringLiteral("BALREPORT");
    // Asks for the column layout without the report itself; the call leaves the columns in the
    // same request, where the loop below reads them.
    r.columnsOnly = true;
    // The keys are the names of the window's controls, so one definition serves both ways in. A
    // QDateTime given a valid date and an invalid time starts at midnight.
    r.inputs = {{QStringLiteral("fdate1"), QDateTime(QDate(2026, 3, 1), QTime())},
                {QStringLiteral("tdate1"), QDateTime(QDate(2026, 3, 10), QTime())},
                {QStringLiteral("kvdate1"), QDateTime(QDate(2026, 3, 15), QTime())},
                {QStringLiteral("chkshowpcode"), true}};
    reportMethods().call(r.proc, r);
    QStringList captions;
    for (qsizetype i = 0; i < r.columns.count(); ++i)
        captions.append(r.columns.item(QString::number(i))->CAPTION);
    EXPECT_EQ(captions, (QStringList{"Regd. No.", "Bill No.", "OPD Date", "Discharge Date", "Type", "Amount", "Paid",
                                     "Credit Note", "Refund", "Balance"}));
    EXPECT_EQ(balanceSelectionOf(r).asOn, QDate(2026, 3, 15));

    r.columnsOnly = false;
    // The panel option is set without a code, so the full run has to end in the same refusal as
    // the window's.
    r.inputs.insert(QStringLiteral("optpanel"), true);
    ui().expectMessage(QStringLiteral("Please select the Panel."));
    reportMethods().call(r.proc, r);
}

// The patient balance report is the same form in its own layout, opened by its name.
TEST_F(BalancePaymentReportTest, PatientBalanceLayoutCountsTheDebitNoteButNoMovementOfNoKindAndPrintsByBillDate)
{
    registerBalanceReportForm();
    // A debit note, a movement of no kind and a cancelled refund on IP1; a name of the full 25.
    writePayment("IP1", "D1", "DB", 300, marchOn(5));
    // Without a kind, its 700 must count neither as paid nor as owed.
    writePayment("IP1", "E1", "", 700, marchOn(5));
    writePayment("IP1", "F2", "RF", 2000, marchOn(6), "C", "", "", "", "Y");
    billSql("update PATIENT set Name = 'Meenakshi Sundara Iyengar' where code = 'P3'");

    openForm(QStringLiteral("balreport"), {}, false);
    frmrepbalance* form = nullptr;
    // The form shares its class with the balance payment report, so it is found by the name it was
    // opened under.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"balreport")
            form = qobject_cast<frmrepbalance*>(w);
    ASSERT_TRUE(form);
    form->show();
    form->activateWindow();
    // Key presses and focus checks below need an active window, not merely a visible one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_TRUE(form->windowTitle().isEmpty());
    // The print frame and the order choices stay hidden until Show has produced rows; the checks
    // after the successful run find them visible.
    EXPECT_FALSE(form->PrintFrame1->isVisible());
    EXPECT_FALSE(form->orderFrame->isVisible());
    EXPECT_FALSE(form->cmdAdvance->isVisible()) << "no advanced selection here";
    EXPECT_EQ(form->PTYPE->itemText(1), u"IPD");
    form->fdate1->setDate(QDate(2026, 3, 1));
    form->tdate1->setDate(QDate(2026, 3, 10));
    form->kvdate1->setDate(QDate(2026, 3, 15));

    // "Panel" with no code is refused; a typed code is taken as the master holds it. Leaving
    // "Panel", whichever way, goes on to its box.
    clickOption(form->optpanel);
    ASSERT_TRUE(form->txtpanel->isEnabled());
    QTest::keyClick(form->optpanel, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->txtpanel);
    ui().expectMessage(QStringLiteral("Please select the Panel."));
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    QTest::mouseClick(form->cmdcancel, Qt::LeftButton);
    form->txtpanel->setFocus();
    QTest::keyClicks(form->txtpanel, QStringLiteral("pn1"));
    QTest::keyClick(form->txtpanel, Qt::Key_Return);
    EXPECT_EQ(form->txtpanel->text(), u"PN1");
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    // PN1 covers IP1 and O2, and this layout adds no total rows, so there are exactly two.
    ASSERT_EQ(form->flexgrid->rowCount(), 2);
    EXPECT_EQ(form->selection().panelCodes, QStringList{"PN1"});

    QTest::mouseClick(form->cmdcancel, Qt::LeftButton);
    clickOption(form->optall);
    EXPECT_TRUE(form->txtpanel->text().isEmpty());
    EXPECT_FALSE(form->txtpanel->isEnabled());
    QTest::mouseClick(form->cmdshow, Qt::LeftButton);
    ASSERT_EQ(form->flexgrid->columnCount(), 10);
    EXPECT_EQ(form->flexgrid->horizontalHeaderItem(2)->text(), u"Bill No. ");
    QStringList lines;
    for (int r = 0; r < form->flexgrid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 10; ++c)
            cells.append(form->flexgrid->item(r, c)->text());
        lines.append(cells.join(u'|'));
    }
    // Unlike the other layout, a zero is written as 0.00, and a single date column serves both
    // kinds: the discharge date for IPD, the registration date for OPD.
    EXPECT_EQ(lines, (QStringList{
                         "IP1|Asha Rao|B-IP1|09/Mar/2026|IPD|10,000.00|4,000.00|500.00|250.00|6,050.00",
                         "IP2|Meenakshi Sundara Iyengar|B-IP2|08/Mar/2026|IPD|3,000.00|3,500.00|0.00|0.00|-500.00",
                         "O2|Asha Rao||05/Mar/2026|OPD|200.00|0.00|0.00|0.00|200.00"}))
        << "IP1 owes 10000 - 4000 - 500 + 250 + its debit note of 300 (no column of its own here): its movement "
           "of no kind and its cancelled refund change nothing; the name is whole";
    EXPECT_EQ(form->flexgrid->item(1, 9)->background().color(), QColor(255, 255, 0)) << "owed to the patient";
    EXPECT_TRUE(form->PrintFrame1->isVisible());
    EXPECT_TRUE(form->orderFrame->isVisible());
    EXPECT_FALSE(form->cmdshow->isEnabled());

    // The balance payment report counts the debit note as the patient balance report does.
    BalanceSelection payment = form->selection();
    // Only the layout differs between the two selections, so the 5750 of the first test plus the
    // debit note of 300 must give 6050 here too.
    payment.layout = BalanceReportLayout::BalancePayment;
    EXPECT_EQ(balanceRows(payment).first().balance, 6050);

    // The print, ordered by bill date, its widths under F5.
    clickOption(form->bdate);
    QTest::keyClick(form->flexgrid, Qt::Key_F5);
    ASSERT_TRUE(form->widthPanel->isVisible());
    EXPECT_EQ(form->widthPanel->objectName(), u"Frame2");
    form->len[1]->selectAll();
    form->len[1]->setFocus();
    QTest::keyClicks(form->len[1], QStringLiteral("40"));
    // Latin-1 turns each byte into one character, so printer control bytes in the output cannot
    // upset the text searches below.
    const QString text = QString::fromLatin1(textWriterBytes(ui(), modal(), home(), [&] {
        form->PrintFrame1->setOutputKind(reportKind::TextPrint);
        form->PrintFrame1->cmdPrint->click();
    }));
    EXPECT_TRUE(text.contains(QStringLiteral(" Outstanding Payment Report For Bills From: 01/03/2026 To: 10/03/2026")));
    EXPECT_TRUE(text.contains(QStringLiteral(" For all Patients. ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Meenakshi Sundara Iyengar"))) << qPrintable(text);
    // The trailing space keeps a number from matching the start of a longer one. indexOf gives -1
    // when nothing is found, so the chain starting at o2 >= 0 also proves that all three rows are
    // there.
    const qsizetype o2 = text.indexOf(QStringLiteral("O2 ")), ip2 = text.indexOf(QStringLiteral("IP2 ")),
                    ip1 = text.indexOf(QStringLiteral("IP1 "));
    // For an admission the discharge date counts as the bill date; by the bdate stored with the
    // bills the order would be IP1, IP2, O2 instead.
    EXPECT_TRUE(o2 >= 0 && o2 < ip2 && ip2 < ip1) << "by bill date: 5, 8, 9 March\n" << qPrintable(text);
    // 6050 - 500 + 200 = 5750. IP1 itself prints 6,050.00 in this test, so this figure can only be
    // the total.
    EXPECT_TRUE(text.contains(QStringLiteral("5,750.00"))) << "the balances' total\n" << qPrintable(text);

    QTest::keyClick(form->flexgrid, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace vitalora::test

#include "balance_report_test.moc"
