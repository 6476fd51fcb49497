// The OPD and collection report forms: the cashier's daily collection for 1 March as text-writer
// bytes; its sums (cancelled receipts marked and left out,
// the last seconds of the day in, a registration's balance once); the service-wise report's
// summary; the report form frame's cases driven on frmdcr as a clerk does (widths, F5, Escape and
// the memory, kind 7); a form closed while rows are read and a failing query; the patient-wise
// grid with its run totals and the report printed from its lines.

#include "printing/pdf_text.h"
#include "reports/report_outputs.h"
#include "reports/standard_report_runs.h"
#include "support/golden.h"
#include "support/screenshot.h"

#include "data/queries.h"
#include "printing/export_form.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/report_viewer_form.h"
#include "reportkit/report_form_frame.h"
#include "reports/daily_collection_report.h"
#include "reports/opd_report_forms.h"
#include "reports/service_wise_report.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// The values are bound to the question marks by position, so their order must follow the
// statement's. The statement text is read as Latin-1.
void opdSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// Times fall in March 2026. The seconds default to 0, so march(1, 0, 0) is the first instant of
// the day and march(2, 0, 0) the first one after it.
QDateTime march(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// A cheque number brings a bank and a cheque date of 28 February with it, and without one all
// three are null. In the same way a valid cancel mark brings the reason "Wrong patient". Every row
// gets sno 1 and the user ZEV, so rows differ by what the caller passes.
void payment(const char* rectno, const char* patno, const char* ptype, const char* mode, double amt, const char* drcr,
             const char* type, const QDateTime& when, const QVariant& cancel = QVariant(), const char* chqno = nullptr)
{
    // Thirteen values fill thirteen marks. The registration goes first here although the function
    // takes the receipt number first, so a new column needs its value at the same place in the
    // list below.
    opdSql("insert into payment (patno, sno, paymode, chqno, chqdt, bankname, pcode, type, rectno, username, cancel,"
           " cancreason, amt, drcr, ptype, bdate) values (?, 1, ?, ?, ?, ?, null, ?, ?, 'ZEV', ?, ?, ?, ?, ?, ?)",
           {QString::fromLatin1(patno), QString::fromLatin1(mode), chqno ? QVariant(QString::fromLatin1(chqno)) : QVariant(),
            chqno ? QVariant(march(1, 0, 0).addDays(-1)) : QVariant(), chqno ? QVariant(QStringLiteral("SBI")) : QVariant(),
            QString::fromLatin1(type), QString::fromLatin1(rectno), cancel,
            cancel.isValid() ? QVariant(QStringLiteral("Wrong patient")) : QVariant(), amt, QString::fromLatin1(drcr),
            QString::fromLatin1(ptype), when});
}

// The cashier's first of March: three registrations, receipts, a refund, a credit note, a cancelled
// receipt and one at 23:59:30; a receipt of the next day outside.
void cashiersDay()
{
    opdSql("insert into patient (code, name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Das'), ('P3', 'Meena Iyer')");
    // The type of D2 shows in the report's service column: S1, under D2, appears by its own name
    // "Consultation", while S2 and S3, under D1, appear as their department "OPD Clinic".
    opdSql("insert into dmast (code, name, main, type) values ('D1', 'OPD Clinic', 'Y', '1'), ('D2', 'Doctors', 'Y', '3')");
    opdSql("insert into service (code, name, grp) values ('S1', 'Consultation', 'D2'), ('S2', 'ECG', 'D1'),"
           " ('S3', 'ECG Stress', 'D1')");
    // R1's total of 1000 is the sum of its lines below, 500 + 300 + 200, and its amt of 900 is
    // that total less the 100 of dptcons. R2 is the IPD registration and has no service lines.
    opdSql("insert into bills (patno, typ, pcode, billno, amt, totalamt, dptcons, discharge, bdate) values"
           " ('R1', 'O', 'P1', 'B1', 900, 1000, 100, 'N', ?), ('R2', 'I', 'P2', 'B2', 5000, 5000, 0, 'N', ?),"
           " ('R3', 'O', 'P3', 'B3', 700, 700, 0, 'N', ?)",
           {march(1, 9, 0), march(1, 9, 0), march(1, 9, 0)});
    // On R1 the line for "ECG Stress" stands before the one for "ECG". The expected service names
    // rest on that order, so swapping the two lines changes what the sums test sees.
    opdSql("insert into billtr (patno, sno, icode, qty, rate, amt, rectno, bdate) values"
           " ('R1', '1', 'S1', 1, 500, 500, '0001', ?), ('R1', '2', 'S3', 1, 300, 300, '0001', ?),"
           " ('R1', '3', 'S2', 1, 200, 200, '0001', ?), ('R3', '1', 'S2', 1, 700, 700, '0006', ?)",
           {march(1, 9, 0), march(1, 9, 0), march(1, 9, 0), march(1, 9, 0)});
    // Each receipt stands for one case of the sums: R1 pays and is refunded in cash, R2 pays by
    // cheque and gets a credit note, R3 has a cancelled cash receipt and a live card one. The
    // tests name receipts by number, and several totals are worked from these amounts.
    payment("0001", "R1", "PA", "C", 900, "C", "O", march(1, 9, 15));
    payment("0002", "R1", "RF", "C", 100, "D", "O", march(1, 11, 0));
    payment("0003", "R2", "AD", "B", 2000, "C", "I", march(1, 12, 0), QVariant(), "123456");
    payment("0004", "R2", "CR", "C", 300, "D", "I", march(1, 13, 0));
    payment("0005", "R3", "PA", "C", 250, "C", "O", march(1, 15, 0), QStringLiteral("Y"));
    payment("0006", "R3", "PA", "R", 400, "C", "O", march(1, 23, 59, 30));
    // Midnight of 2 March is the first instant outside a report for 1 March, so this row and the
    // one at 23:59:30 hold the upper limit from both sides.
    payment("0007", "R3", "PA", "C", 50, "C", "O", march(2, 0, 0));
}

// frmdcr's inputs for one day, with every width at its default.
ReportRequest collectionRequest(QVariantMap more = {})
{
    // The keys are the names of the form's boxes, so a report procedure can be run without opening
    // the form. Both dates are midnight of 1 March, which leaves it to the report to stretch the
    // last day to its end.
    ReportRequest r;
    r.proc = QStringLiteral("dcrreport");
    const QVariantMap defaults{{"Option1", true},    {"Option2", false},   {"fdate", march(1, 0, 0)},
                               {"tdate", march(1, 0, 0)}, {"reqtime", "False"}, {"Combo1", "BOTH"},
                               {"trcp", true},       {"trfd", true},       {"tcrn", true},
                               {"tsno", "0"},        {"trcptno", "6"},    {"tpatno", "10"},
                               {"tbillno", "4"},     {"tpcode", "0"},      {"tpatname", "16"},
                               {"tpay", "3"},        {"tchqno", "6"},      {"tchqdt", "0"},
                               {"tbank", "0"},       {"tamt", "13"},       {"tserv", "12"},
                               {"tservnew", "0"},    {"txtbcon", "0"},     {"tconc", ""},
                               {"txtnetamt", "0"},   {"tusername", ""},    {"showbal", true}};
    r.inputs = defaults;
    // QVariantMap::insert replaces the value of a key already there, so an entry in more overrides
    // its default. A test that passes {"tcrn", false} changes that tick and keeps the others.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        r.inputs.insert(it.key(), it.value());
    return r;
}

// Today's date as reports print it, and any time after it, made "<today>".
QString withoutRunDate(QString text)
{
    // Golden text must compare equal on whatever day the test runs. Only today's date is replaced,
    // so other report dates such as 01/Mar/2026 stay in the text and are still compared.
    const QDate today = QDate::currentDate();
    for (const QString& format : {QStringLiteral("dd/MMM/yyyy"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd-MM-yyyy")}) {
        // The English locale fixes the month names, so "Mar" does not turn into another language's
        // short name on a machine set up differently.
        const QString day = QLocale(QLocale::English).toString(today, format);
        // The optional tail takes a time with or without seconds and AM or PM, so a date followed
        // by " 10:15:20 AM" becomes one "<today>" and no part of the time is left to differ
        // between runs.
        text.replace(QRegularExpression(QRegularExpression::escape(day) + QStringLiteral("( \\d+:\\d\\d(:\\d\\d)?( [AP]M)?)?")),
                     QStringLiteral("<today>"));
    }
    return text;
}

// Hidden windows are passed over, so a form that was closed but not yet deleted does not count as
// open. Null means no visible window of that type, which several tests use to show that nothing
// was output.
template <typename Form> Form* findTopLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// Each test starts from the same cashier's day, so rows a test adds or changes are on top of that.
// The base class's set-up runs before the forms are registered and the rows inserted.
class OpdReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        registerOpdReportForms();
        registerReportViewerForm();
        cashiersDay();
    }
    void TearDown() override
    {
        // Viewers and forms that a test left open would be found by the next test's search. Forms
        // held by a test body are already gone here, because its locals are destroyed before
        // TearDown runs. topLevelWidgets returns a list by value, so deleting inside the loop does
        // not disturb it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w) || qobject_cast<frmdcr*>(w) || qobject_cast<frmpatservRep*>(w) ||
                qobject_cast<servicewiserep*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    std::unique_ptr<frmdcr> openDcr()
    {
        // load comes before show, and the wait makes the window active before a test sends keys or
        // moves the focus. The caller owns the form; opening a second one is how the tests look at
        // what the first one stored.
        auto form = std::make_unique<frmdcr>();
        form->load();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

TEST_F(OpdReportFormsTest, TheCashiersDayMatchesItsGoldenText)
{
    const QByteArray text = printed(collectionRequest());
    // Latin-1 maps each byte to one character and back, so replacing the run date is the only
    // change between the printed bytes and those compared with the golden file.
    const QString shown = withoutRunDate(QString::fromLatin1(text));
    EXPECT_TRUE(matchesGoldenBytes(shown.toLatin1(), QStringLiteral("daily_collection_1_march.txt")));
    EXPECT_TRUE(shown.contains(QStringLiteral("CANCELED"))) << "the cancelled receipt is listed, marked";
    EXPECT_TRUE(shown.contains(QStringLiteral("0006"))) << "a receipt at 23:59:30 of the last day is in";
    EXPECT_FALSE(shown.contains(QStringLiteral("0007")));

}

TEST_F(OpdReportFormsTest, SumsLeaveCancelledReceiptsOutAndBalancesCountOncePerRegistration)
{
    // The report fills sums while its rows are produced, so the rows have to be read before the
    // sums are looked at.
    DailyCollectionSums sums;
    ReportRequest r = collectionRequest();
    const QStringList rows = reportRowTexts(dailyCollectionReport({}, &sums), r,
                                            {"rectno", "ptype", "amt", "balance", "service", "serviceNames"});
    // Refunds and credit notes carry a minus sign, and the cancelled receipt has no amount at all.
    // The balance of 200 on 0001 equals the 1000 billed less 900 received plus 100 refunded. The
    // 250 on 0006 equals 700 less 400 less the 50 paid on 2 March, a receipt outside the report's
    // dates.
    EXPECT_EQ(rows, (QStringList{"0001|RECEIPT|900|200|Consultation,OPD Clinic|Consultation,ECG Stress",
                                 "0002|REFUND|-100|-||",
                                 "0003|RECEIPT|2000|-2300|ADVANCE|",
                                 "0004|CNOTE|-300|-|CREDIT NOTE|",
                                 "0005|RECEIPT|-|-||",
                                 "0006|RECEIPT|400|250|OPD Clinic|ECG"}))
        << "\"ECG\" is inside \"ECG Stress\" listed before it; the balance on a registration's first live row only";
    struct Case {
        const char* name;
        double got, want;
    };
    // Money collected is live payments less live refunds: the credit note (0004, 300 on the IPD
    // registration) is listed but counts in no sum.
    const Case cases[] = {{"cash", sums.cash, 900 - 100}, {"cheque", sums.cheque, 2000},
                          {"card", sums.card, 400},             {"opd receipts", sums.opdReceipts, 1300},
                          {"opd refunds", sums.opdRefunds, 100}, {"opd net", sums.opdNet, 1200},
                          {"ipd receipts", sums.ipdReceipts, 2000}, {"ipd net", sums.ipdNet, 2000}};
    // OPD receipts are 900 + 400 = 1300, and less the refund of 100 the net is 1200. Counting the
    // cancelled 250 would make cash 1050 instead of 800, and counting the credit note would bring
    // the IPD net down to 1700.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.want) << c.name;

    // These codes are not in the fixture's payments. The lower-case "ca" shows that case does not
    // matter, and an empty code falls to REFUND instead of adding to the receipts.
    EXPECT_EQ(dailyCollectionKind(QString()), u"REFUND") << "an empty kind is no receipt";
    EXPECT_EQ(dailyCollectionKind(QStringLiteral("ca")), u"CNOTE");
    EXPECT_EQ(dailyCollectionKind(QStringLiteral("DB")), u"REFUND");

    // The fixture has no FS or FI payment, so of the live rows only the refund is left: PA and AD
    // receipts fall out through Option4 and the credit note through tcrn.
    ReportRequest settlements = collectionRequest({{"Check1", true}, {"tcrn", false}, {"Option4", true}});
    EXPECT_EQ(reportRowTexts(dailyCollectionReport(), settlements, {"rectno"}), (QStringList{"0002"}))
        << "bill settlements (FS FI) and refunds";
    // 0003 is a cheque and 0006 a card, so the mode C removes them. 0005 is cash too and is
    // removed by Check3 alone. The credit note 0004 stays because tcrn keeps its default tick.
    ReportRequest hidden = collectionRequest({{"Check1", true}, {"Check3", true}, {"tpaymode", "C"}});
    EXPECT_EQ(reportRowTexts(dailyCollectionReport(), hidden, {"rectno"}), (QStringList{"0001", "0002", "0004"}))
        << "cash only, the cancelled receipt hidden";
}

TEST_F(OpdReportFormsTest, ServiceWiseSummaryMatchesItsGoldenAndTheAmountBoxSizesItsColumn)
{
    ReportRequest r;
    r.proc = QStringLiteral("deptreport");
    r.inputs = QVariantMap{{"fdate", march(1, 0, 0)}, {"tdate", march(1, 0, 0)}, {"tchoice", "BOTH"},
                           {"Combo1", "CASH"},        {"chkservice", true},      {"tsumonly", "Y"},
                           {"tbill", "10"},           {"tstatus", "10"},         {"tpanel", "0"},
                           {"tpatname", "20"},        {"tsname", "20"},          {"tamt", "14"},
                           {"Tcons", "8"},            {"trate", "10"},           {"tqty", "5"},
                           {"costlen", ""}};
    // The update comes before the printing, so the golden summary includes a consp of 10 on R1's
    // Consultation line of 500.
    opdSql("update billtr set consp = 10 where patno = 'R1' and sno = '1'");
    const QString text = withoutRunDate(QString::fromLatin1(printed(r)));
    EXPECT_TRUE(matchesGoldenBytes(text.toLatin1(), QStringLiteral("service_wise_summary.txt")));
    EXPECT_FALSE(text.contains(QStringLiteral("OF CASH BILLS"))) << "the cash/credit option is off";

    // The columns come from the request alone, with no rows read: the "14" in tamt has to arrive
    // as the length of the amt column.
    reportColumnList columns = serviceWiseReport().columns(r);
    for (const auto& entry : columns)
        if (entry.value->varname == u"amt") {
            EXPECT_EQ(entry.value->Length, 14);
        }
    // Combo1 has held CASH from the start, yet the printed text above has no such heading. It
    // appears once syrqcashcred is on, and R1 is marked CASH so that the run has a bill to find.
    r.syrqcashcred = true;
    opdSql("update bills set cashcredit = 'CASH' where patno = 'R1'");
    ReportRunOptions options = usualReportOptions();
    // The rows step writes the heading into the options it is given, so the heading can be checked
    // only after this call.
    ASSERT_TRUE(serviceWiseReport().rows(r, options));
    EXPECT_TRUE(options.headings[0].endsWith(QStringLiteral(" OF CASH BILLS")));
}

TEST_F(OpdReportFormsTest, TheFrameGivesWidthsKeysMemoryAndKindsAsTheClerkUsesThem)
{
    auto form = openDcr();
    ZevPrintFrame* frame = form->PrintFrame1;
    form->fdate->setDate(QDate(2026, 3, 1));
    form->tdate->setDate(QDate(2026, 3, 1));
    // The request is read from the boxes at each call, so the captions follow what a case has just
    // typed.
    auto captions = [&] {
        ReportRequest r = form->frame->request(reportKind::Viewer);
        QStringList got;
        for (const auto& entry : dailyCollectionReport().columns(r))
            got.append(entry.value->CAPTION);
        return got;
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> check;
    };
    // The cases share one form and run in this order, each starting from the state the one before
    // left. The last sets the width boxes to 0, which is why tsno is typed again before Escape.
    const Case cases[] = {
        {"a width of 0 drops its column",
         [&] {
             // With the whole text selected the typed 0 replaces it. Without that the digit would
             // join the width already there, and a 4 could become 40.
             form->tbillno->setFocus();
             form->tbillno->selectAll();
             QTest::keyClicks(form->tbillno, QStringLiteral("0"));
         },
         [&] { EXPECT_FALSE(captions().contains(QStringLiteral("Billno"))); }},
        {"F5 twice shows, then hides the widths",
         [&] {
             // The key goes to Combo1, not to the form, so this also shows that F5 works while a
             // child has the focus. The form grows from px(9000) to px(10800) to make room for the
             // frame.
             QTest::keyClick(form->Combo1, Qt::Key_F5);
             EXPECT_TRUE(form->Frame1->isVisible());
             EXPECT_EQ(form->width(), px(10800));
             QTest::keyClick(form->Combo1, Qt::Key_F5);
         },
         [&] {
             EXPECT_FALSE(form->Frame1->isVisible());
             EXPECT_EQ(form->width(), px(9000));
         }},
        {"kind 7 outputs nothing",
         [&] { form->dcrreport(7); },
         [&] { EXPECT_FALSE(findTopLevel<testform>()); }},
        {"every width 0 gives the viewer's message",
         [&] {
             for (QLineEdit* box : form->Frame1->findChildren<QLineEdit*>())
                 box->setText(QStringLiteral("0"));
             // The click runs the report before it returns, so the message and its answer have to
             // be set up beforehand.
             ui().expectMessage(QStringLiteral("Sorry No columns selected. Possible causes Please press F5"));
             frame->setOutputKind(reportKind::Viewer);
             frame->cmdPrint->click();
         },
         [&] { EXPECT_FALSE(findTopLevel<testform>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        c.check();
    }

    // Escape stores the inputs; an untick is not restored over a default tick, a tick is.
    form->tsno->setText(QStringLiteral("4"));
    // One option of each sort is changed before the form is left, so that the second form can show
    // which of them come back.
    form->trcp->setChecked(false);
    form->tcrn->setChecked(true);
    form->Option2->setChecked(true);
    QTest::keyClick(form->Combo1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // This is a new object, so whatever it shows from the first form must have gone through the
    // stored memory. The first form is still alive but hidden.
    auto again = openDcr();
    EXPECT_EQ(again->tsno->text(), u"4");
    EXPECT_TRUE(again->trcp->isChecked()) << "an untick is not restored";
    EXPECT_TRUE(again->tcrn->isChecked());
    EXPECT_TRUE(again->Option2->isChecked());
    EXPECT_TRUE(again->Text1->isVisibleTo(again.get())) << "the restored option's click ran";
    // Option2 puts Text1 in place of the dates. Restoring only the button's state would leave the
    // date boxes showing.
    EXPECT_FALSE(again->fdate->isVisibleTo(again.get()));
    EXPECT_EQ(again->Combo1->currentText(), u"BOTH");
    // The first form was set to 1 March, so a remembered date would differ from the server's.
    EXPECT_EQ(again->fdate->date(), serverDate().date()) << "dates are never remembered";
}

TEST_F(OpdReportFormsTest, AFormClosedWhileRowsAreReadOutputsNothingAndAFailingQueryLeavesItOpen)
{
    auto form = openDcr();
    form->fdate->setDate(QDate(2026, 3, 1));
    form->tdate->setDate(QDate(2026, 3, 1));
    QPointer<frmdcr> watched(form.get());
    // The queued call waits until events are processed, which happens inside the print run. Sent
    // directly, Escape would close the form before the click and no run would be under way.
    QMetaObject::invokeMethod(form.get(), [&] { QTest::keyClick(form->Combo1, Qt::Key_Escape); }, Qt::QueuedConnection);
    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    form->PrintFrame1->cmdPrint->click();
    // The form must outlive its own run: closing it may hide it but not delete it while the print
    // code is still using it.
    EXPECT_TRUE(watched);
    EXPECT_TRUE(form->closing());
    EXPECT_FALSE(findTopLevel<testform>()) << "no output once the form began to close";
    // The wait text proves that the run did begin, so the missing viewer is due to the closing and
    // not to a click that did nothing.
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral(" Loading The Collection ")));

    auto other = openDcr();
    other->fdate->setDate(QDate(2026, 3, 1));
    other->tdate->setDate(QDate(2026, 3, 1));
    other->tserv->setText(QStringLiteral("12"));
    // The table goes after the form is open, so the failure falls into the print run. The error
    // text is expected to name the table.
    opdSql("drop table dmast");
    ui().expectMessage(QStringLiteral("dmast"), MsgResult::Ok);
    other->PrintFrame1->setOutputKind(reportKind::Viewer);
    other->PrintFrame1->cmdPrint->click();
    // After a failed query the clerk can correct and print again: the form is open, its run has
    // ended, and the typed width is still there.
    EXPECT_TRUE(other->isVisible());
    EXPECT_FALSE(other->frame->running());
    EXPECT_EQ(other->tserv->text(), u"12");
    EXPECT_FALSE(findTopLevel<testform>());
}

// The clerk's day on screen, with the form's own widths: the day heading is a date, the receipt
// number in "Sno" is whole, and Exit on the viewer leaves the form open for the next run.
TEST_F(OpdReportFormsTest, OnScreenTheDayHeadsAsADateTheReceiptNumberIsWholeAndExitLeavesTheForm)
{
    auto form = openDcr();
    form->fdate->setDate(QDate(2026, 3, 1));
    form->tdate->setDate(QDate(2026, 3, 1));
    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    // The form's widths come to more than a portrait letter page holds: really cut, so said once.
    ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    // The QPointer turns null when the window is deleted, which is how the closing is checked
    // further down.
    QPointer<testform> viewer = findTopLevel<testform>();
    ASSERT_TRUE(viewer);
    const QStringList shown = viewerTexts(*viewer);
    EXPECT_TRUE(shown.contains(QStringLiteral("01/Mar/2026"))) << shown.join(u'|').toStdString();
    // QStringList::count compares whole entries, so a number cut to fit its column would not be
    // counted.
    EXPECT_EQ(shown.count(QStringLiteral("0001")), 2) << "Sno and Receipt No both hold the number whole";
    // Neither a date in its raw year-month-day form nor a receipt number cut to "R00" may reach
    // the screen.
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(QStringLiteral("2026-03-01")) || text == u"R00") << text.toStdString();
    viewer->resize(1280, 800);
    saveScreenshot(*viewer, QStringLiteral("daily_collection_viewer_1280x800"));
    QTest::mouseClick(viewer->Command3, Qt::LeftButton);
    // A window closed with deleteLater stays alive until deferred deletions are handled. No event
    // loop runs here to do it, so they are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer) << "Exit closes the report window";
    EXPECT_TRUE(form->isVisible()) << "and only it";
}

// The cashier's day from the form on the screen, the text printer, the report window's PDF and a
// workbook: the cancelled receipt 0005 is listed with its reason, its Amount cell is blank, and
// neither its amount nor its count is in any sub-total or total; every output totals alike.
TEST_F(OpdReportFormsTest, ACancelledReceiptIsListedWithItsReasonAndLeftOutOfEveryTotalOnEveryOutput)
{
    auto form = openDcr();
    typeReportDate(form->fdate, QDate(2026, 3, 1));
    typeReportDate(form->tdate, QDate(2026, 3, 1));
    // Every output goes through the same frame and button, with only the kind changed, so the four
    // results come from one set of inputs.
    const auto printTo = [&](int kind) {
        form->PrintFrame1->setOutputKind(kind);
        QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    };
    ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
    printTo(reportKind::Viewer);
    QPointer<testform> viewer = findTopLevel<testform>();
    ASSERT_TRUE(viewer);
    const QStringList shown = viewerTexts(*viewer);
    const QString pdf = viewerPdfText(*viewer, ui());
    // The screen text and the PDF are both taken from this window, so it is deleted only after
    // both are read, and before the next output runs.
    delete viewer.data();
    const QString text = printedBy([&] { printTo(reportKind::TextPrint); });
    registerReportOutputForms();
    const QString workbook = QDir(home()).filePath(QStringLiteral("collection.xlsx"));
    // The export's dialogs open during the print call, so their answers are queued first. In this
    // test the Html kind is the one that leads to the workbook.
    expectWorkbookExport(modal(), ui(), workbook);
    printTo(reportKind::Html);
    modal().verifyDone();
    const QStringList cells = workbookCells(workbook);

    // The form leaves credit notes out: 0001, 0002, 0003 and 0006 count, 0005 is listed only.
    struct Output {
        const char* name;
        QString all;
        QString blankAmount;   // the cancelled receipt's cells from its reason to the next receipt
        QStringList totals;    // the receipts' sub-total, the day's total and the grand total
    };
    // What follows the first 0005 up to the line's end is the rest of the cancelled receipt's row,
    // where an amount would show if one were printed.
    const QString textRow = text.section(QStringLiteral(" 0005 "), 1).section(u'\n', 0, 0);
    const QString pdfRow = pdf.section(QStringLiteral("0005 "), 1).section(u'\n', 0, 0);
    // The day's total is 900 - 100 + 2000 + 400 = 3200 over four receipts. The sub-total covers
    // the receipts after the refund, 0003 and 0006, so 2400 over two. Counting 0005 would give
    // 2650 over three and 3450 over five.
    const Output outputs[] = {
        {"screen", shown.join(u'|'), QStringLiteral("Wrong patient|C|||||0006"),
         {"Sub Total (2)", "2,400.00", "Total (4)", "3,200.00", "Grand Total (4)", "3,200.00"}},
        {"text", text, textRow,
         {"SubTotal(  2)RECEIPT", "2,400.00", "Total: (   4)", "3,200.00", "G.Total:(   4)", "3,200.00"}},
        {"pdf", pdf, pdfRow, {"Total (2)", "2,400.00", "Total (4)", "3,200.00", "G. Total (4)", "3,200.00"}},
        {"workbook", cells.join(u'|'), QStringLiteral("Wrong patient|C|0006"),
         {"Sub total (2)", "2400", "Total (4)", "3200", "Grand total (4)", "3200"}},
    };
    // A digit, a point and two digits match money as the reports print it, while receipt numbers
    // do not fit the pattern.
    static const QRegularExpression amount(QStringLiteral("\\d\\.\\d\\d"));
    for (const Output& o : outputs) {
        SCOPED_TRACE(o.name);
        EXPECT_TRUE(inOrder(o.all, {"0003", "0005", "CANCELED RECEIPT", "Wrong patient", "0006"}));
        EXPECT_TRUE(inOrder(o.all, o.totals));
        EXPECT_TRUE(o.all.contains(o.blankAmount)) << o.blankAmount.toStdString();
        EXPECT_FALSE(o.blankAmount.contains(amount)) << "the Amount cell stays blank: " << o.blankAmount.toStdString();
        EXPECT_FALSE(o.all.contains(QStringLiteral("(5)")) || o.all.contains(QStringLiteral("(   5)")));
    }
}

TEST_F(OpdReportFormsTest, ThePatientGridTotalsEachRunAndPrintsItsOwnLines)
{
    // R4 belongs to the same patient as R1, and its line at 9:30 falls between R1's lines of 9:00
    // and 10:00. That splits R1 into two runs, each of which needs a total of its own.
    opdSql("insert into bills (patno, typ, pcode, billno, bdate) values ('R4', 'O', 'P1', 'B4', ?)", {march(1, 10, 0)});
    opdSql("insert into billtr (patno, sno, icode, qty, rate, amt, bdate) values ('R4', '1', 'S2', 2, 150, 300, ?),"
           " ('R1', '4', 'S2', 1, 50, 50, ?)",
           {march(1, 9, 30), march(1, 10, 0)});
    frmpatservRep form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.datefrom->setDate(QDate(2026, 3, 1));
    form.dateupto->setDate(QDate(2026, 3, 1));
    form.txtpatno->setFocus();
    QTest::keyClicks(form.txtpatno, QStringLiteral("P1"));
    // Return makes the form look the code up, and the name label shows that the patient was found
    // before the grid is filled.
    QTest::keyClick(form.txtpatno, Qt::Key_Return);
    EXPECT_EQ(form.lblpatname->text(), u"Asha Rao");
    form.cmdOK->click();
    QStringList grid;
    for (int row = 0; row < form.totals->rowCount(); ++row) {
        QStringList cells;
        for (int c : {0, 1, 4, 5, 7})
            cells.append(form.totals->index(row, c).data().toString());
        grid.append(cells.join(u'|'));
    }
    // The first run adds 500 + 300 + 200 to 1,000.00 over three lines. R4's single line has
    // quantity 2, so the fourth column sums quantities, not lines. The numbering in the first
    // column skips the total lines.
    EXPECT_EQ(grid, (QStringList{"1|R1|Consultation|1|500", "2|R1|ECG Stress|1|300", "3|R1|ECG|1|200",
                                 "THISTOTAL|R1|Total |3|1,000.00", "4|R4|ECG|2|300", "THISTOTAL|R4|Total |2|300.00",
                                 "5|R1|ECG|1|50", "THISTOTAL|R1|Total |1|50.00"}))
        << "one total line per run of one registration";
    EXPECT_EQ(form.totals->index(3, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    // A yellow total line is drawn as the lines are, not greyed as if disabled.
    for (int c : {0, 4, 7})
        EXPECT_TRUE(form.totals->flags(form.totals->index(3, c)) & Qt::ItemIsEnabled) << c;
    // The registration's cells merge, its total line with them; the next run of R1 is a cell of its own.
    EXPECT_EQ(form.fg1->rowSpan(0, 1), 4);
    // R4's cell spans its one line and its total, and so does the cell of R1's second run. Merging
    // by registration alone would not keep the two runs of R1 apart.
    EXPECT_EQ(form.fg1->rowSpan(4, 1), 2);
    EXPECT_EQ(form.fg1->rowSpan(6, 1), 2);
    EXPECT_EQ(form.fg1->rowSpan(0, 4), 1);
    // At its design size and enlarged, the totals and the print frame keep to the foot and the grid
    // takes the room between.
    const auto* bottom = form.findChild<QWidget*>(QStringLiteral("Picture3"));
    ASSERT_NE(bottom, nullptr);
    EXPECT_LE(form.fg1->geometry().bottom(), bottom->y());
    EXPECT_LE(bottom->geometry().bottom(), form.height());
    saveScreenshot(form, QStringLiteral("patient_service_design_size"));
    form.resize(1280, 860);
    // The layout may follow the resize only in later events, so the width is waited for. It is the
    // window's width less the same margin on both sides.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.fg1->width() == 1280 - 2 * form.fg1->x(); }));
    EXPECT_EQ(form.fg1->width(), 1280 - 2 * form.fg1->x());
    EXPECT_GT(bottom->y(), 700);
    EXPECT_LE(form.fg1->geometry().bottom(), bottom->y());
    // The print frame's right edge is mapped into the form's coordinates, since its own are
    // relative to its parent, and has to end 13 pixels inside the right edge of the foot.
    EXPECT_EQ(form.PrintFrame1->mapTo(&form, QPoint(form.PrintFrame1->width(), 0)).x(),
              bottom->x() + bottom->width() - 13);
    saveScreenshot(form, QStringLiteral("patient_service_enlarged"));
    // The quantities are 3 + 2 + 1 and the amounts 1000 + 300 + 50. Adding the total lines as well
    // would double both.
    EXPECT_EQ(form.lbltotqty->text(), u"6");
    EXPECT_EQ(form.lbltotamt->text(), u"1350");
    EXPECT_FALSE(form.cmdOK->isEnabled());

    // An empty patient width leaves the patient out of the columns, so the captions below start
    // with the registration.
    form.lenpcode->setText(QString());
    ReportDefinition d = patientServiceDefinition(form.frame->request(1), form.lines->lines());
    QStringList captions;
    for (const auto& entry : d.columns)
        captions.append(entry.value->CAPTION);
    EXPECT_EQ(captions, (QStringList{"Reg. NO", "Date", "Service", "Qty.", "Rate", "Amount"}));
    // The grid has eight rows but the report gets five records, because its total lines are no
    // part of the lines handed to it.
    EXPECT_EQ(d.rows.recordCount(), 5);
    EXPECT_EQ(d.options.headings[1], u"For Patient ");

    form.cmdCancel->click();
    EXPECT_EQ(form.totals->rowCount(), 0);
    // With the grid emptied by cmdCancel there is nothing to print, and the two messages are
    // expected in this order.
    ui().expectMessage(QStringLiteral("No Data Found ?")).expectMessage(QStringLiteral("Sorry No data found"));
    form.PrintThisRep(reportKind::Viewer);
}

}  // namespace
}  // namespace vitalora::test
