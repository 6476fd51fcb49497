// The report launchers and the report parameter form: the inputs each launcher shows and their tab
// order, running a report method with the form's inputs, the refusals before a run, the code boxes,
// the column widths kept per report and the remembered values of the form.

#include "support/test_database.h"

#include "data/app_state.h"
#include "data/error.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "data/sql_fragment.h"
#include "printing/export_form.h"
#include "printing/print_frame.h"
#include "printing/report_column_definitions.h"
#include "printing/report_runs.h"
#include "reportkit/report_methods.h"
#include "reports/report_launchers.h"
#include "reports/report_parameters_form.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/memory_recordset.h"
#include "ui/tag_memo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

namespace vitalora::test {
namespace {

// The registry of report methods outlives a single test, so it is emptied on both sides of each
// one. Tests register lambdas under a report's method name and look at the requests that the form
// passes to them.
class ReportParametersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        reportMethods().clear();
    }
    void TearDown() override
    {
        // Many registered lambdas hold references to locals of the test body, which are gone by
        // now. They are dropped before the forms are deleted, and the forms go before the database
        // fixture is taken down.
        reportMethods().clear();
        qDeleteAll(forms_);
        DbTest::TearDown();
    }

    // A parameter form as the launcher opens it, shown (but not run as a window of the main window).
    reppara* open(const QString& launcherName)
    {
        const ReportLauncher* launcher = findReportLauncher(launcherName);
        EXPECT_NE(launcher, nullptr) << launcherName.toStdString();
        return openWith(launcher->heading, launcher->proc, launcher->settings(), launcher->description);
    }
    reppara* openWith(const QString& heading, const QString& proc, const repSettings& settings,
                      const QString& description = {})
    {
        auto* form = new reppara;
        // Several tests close a form and then ask whether it is visible. The form therefore has to
        // survive its close, and forms_ owns it until TearDown; deleting on close as well would
        // free it twice.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        forms_.append(form);
        // All of this is set before load(), because load() already calls the method named in proc
        // to ask for its columns. The settings are copied into a new shared object, so the form
        // does not depend on the caller's local variable.
        form->heading = heading;
        form->proc = proc;
        form->WhatIsThis = description;
        form->xrepsettings = std::make_shared<repSettings>(settings);
        form->load();
        form->show();
        return form;
    }

    // The shown, focusable controls in tab order, from the named first input to the print frame.
    static QStringList tabOrder(reppara* form, const QString& first)
    {
        // The focus chain is a ring. The walk starts at the named input and ends at the print
        // frame, which is entered once under its own name whatever it contains, or on coming round
        // to the form, or after 500 steps. An unknown first name gives an empty list, which fails
        // the comparison in the caller.
        QWidget* w = form->findChild<QWidget*>(first);
        if (!w)
            return {};
        QStringList names{first};
        for (int guard = 0; guard < 500; ++guard) {
            w = w->nextInFocusChain();
            if (w == form->PrintFrame1 || form->PrintFrame1->isAncestorOf(w)) {
                names << QStringLiteral("PrintFrame1");
                break;
            }
            if (w == form)
                break;
            // Compound widgets put helpers of their own in the chain, such as the
            // "qt_spinbox_lineedit" inside a date edit. The name tests leave those out, and
            // comparing with findChild() drops a widget whose name belongs to another one found
            // earlier. Visibility counts too, so the form must have been shown.
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
                !w->objectName().startsWith(QLatin1String("qt_")) && form->findChild<QWidget*>(w->objectName()) == w && !form->PrintFrame1->isAncestorOf(w))
                names << w->objectName();
        }
        return names;
    }

    static void leave(QLineEdit* box)
    {
        // The event is sent straight to the box, so its leave handling runs whether or not the
        // window really has the keyboard focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }

    QList<reppara*> forms_;
};

TEST_F(ReportParametersTest, TheTableHoldsEveryLauncherAndTheReportMenuIsBuilt)
{
    ASSERT_EQ(reportLaunchers().size(), 43);
    QSet<QString> names;
    for (const ReportLauncher& launcher : reportLaunchers())
        names.insert(launcher.name);
    // The set drops repeated names, so this catches a launcher entered twice: 43 rows with one
    // name repeated would leave 42.
    EXPECT_EQ(names.size(), 43);

    registerReportForms();
    for (const ReportLauncher& launcher : reportLaunchers())
        EXPECT_TRUE(mainProcedures().has(launcher.name)) << launcher.name.toStdString();

    const ReportLauncher* discharge = findReportLauncher(QStringLiteral("launchDischargeRegister"));
    // Two codes with a backtick between them switch on exactly two settings, and setFlags() names
    // those that are on.
    EXPECT_EQ(discharge->paras, u"SD`ED");
    EXPECT_EQ(discharge->settings().setFlags(), (QStringList{QStringLiteral("reqStDate"), QStringLiteral("reqEndDate")}));
    // The window carries the menu item's name, as the report it prints does.
    EXPECT_TRUE(findReportLauncher(QStringLiteral("launchCancelledBills"))->heading == u" Cancelled Receipt Report ");
    EXPECT_EQ(reportFlagNames().size(), 81);
}

TEST_F(ReportParametersTest, EachLauncherShowsItsInputsInTheirRowOrder)
{
    struct Case {
        const char* launcher;
        QStringList tabs;
    };
    // The first name in each list is also where the walk begins. Radio buttons are listed one by
    // one because the walk follows the focus chain; the Tab key itself would normally stop once in
    // a group of them.
    const Case cases[] = {
        {"launchBillRegister", {"optbillReg", "optbillCancel", "fdate", "tdate", "PrintFrame1"}},
        {"launchDepositExhaustList", {"tdate", "chkDepositExhaustList", "PrintFrame1"}},
        {"launchPackageBreakupDetails", {"cmdPackList", "chkShowPackList", "PrintFrame1"}},
        {"launchDeptWiseOpdRevenueSummary",
         {"optAdmission", "optbill", "optdischarge", "fdate", "tdate", "comPatType", "cmdMultiPanel",
          "chkHideCancelReceipts", "chkshowBalance", "PrintFrame1"}},
        {"launchReferByDoctorAdmittedPatientReport",
         {"fdate", "tdate", "txtconcodeFrom", "txtconcodeTo", "cmddepartmet", "comPatType", "chkHideCancelReceipts",
          "PrintFrame1"}},
        {"launchPanelConcessionReport",
         {"fdate", "tdate", "cmddepartmet", "cmdMultiPanel", "comIPDOPD", "chkSummaryOnly", "PrintFrame1"}},
        {"launchServiceWiseRate", {"txtGPLDept", "txtGPLServiceSt", "txtGPLServiceEnd", "optGPLCode", "optGPLName", "PrintFrame1"}},
        {"launchTotalRevenueReport", {"fdatenew_0", "fdatenew_1", "PrintFrame1"}},
    };
    for (const Case& c : cases) {
        reppara* form = open(QString::fromLatin1(c.launcher));
        EXPECT_EQ(tabOrder(form, c.tabs.first()), c.tabs) << c.launcher;
    }

    reppara* bills = open(QStringLiteral("launchBillRegister"));
    EXPECT_EQ(bills->windowTitle(), u" Bill Register ");
    EXPECT_EQ(bills->lblheading->text(), u" Bill Register ");
    EXPECT_EQ(bills->input<QLabel>(QStringLiteral("lblEnddate"))->text(), u"To");
    EXPECT_TRUE(bills->input<QRadioButton>(QStringLiteral("optbillReg"))->isChecked());
    EXPECT_TRUE(bills->lblWhatIsThis->isHidden()) << "no description";

    reppara* deposit = open(QStringLiteral("launchDepositExhaustList"));
    EXPECT_EQ(deposit->input<QLabel>(QStringLiteral("lblEnddate"))->text(), u" UpTo ");
    // An input the launcher does not ask for comes back as null from input(), not as a hidden
    // widget. This report has an end date only, and its label reads " UpTo " where the bill
    // register has "To".
    EXPECT_EQ(deposit->input<QDateEdit>(QStringLiteral("fdate")), nullptr);
    EXPECT_TRUE(deposit->lblWhatIsThis->text().startsWith(QStringLiteral("What is This ? This report gives you")));

    reppara* revenue = open(QStringLiteral("launchDeptWiseOpdRevenueSummary"));
    // The same controls serve many reports and take their captions from the launcher: optAdmission
    // is "&Date" here and optdischarge is "&Regn.No".
    EXPECT_EQ(revenue->input<QRadioButton>(QStringLiteral("optAdmission"))->text(), u"&Date");
    EXPECT_EQ(revenue->input<QRadioButton>(QStringLiteral("optdischarge"))->text(), u"&Regn.No");
    EXPECT_EQ(revenue->input<QCheckBox>(QStringLiteral("chkshowBalance"))->text(), u"&show Credit Notes");
    EXPECT_EQ(revenue->input<QComboBox>(QStringLiteral("comPatType"))->currentText(), u"BOTH");
}

TEST_F(ReportParametersTest, TheMethodGetsTheDatesAndChoicesOfEveryOutputKind)
{
    QList<ReportRequest> runs;
    // The method is registered before the form is opened, so the first request recorded is the one
    // that load() makes for the columns. The real runs start at index 1.
    reportMethods().add(QStringLiteral("printBillRegister"), [&](ReportRequest& r) { runs.append(r); });
    reppara* form = open(QStringLiteral("launchBillRegister"));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].columnsOnly) << "the load asks only for the column list";

    form->input<QDateEdit>(QStringLiteral("fdate"))->setDate(QDate(2026, 3, 1));
    form->input<QDateEdit>(QStringLiteral("tdate"))->setDate(QDate(2026, 3, 31));
    form->input<QRadioButton>(QStringLiteral("optbillCancel"))->setChecked(true);
    // Three ways to start a run follow. The print button takes the kind chosen in the frame (2),
    // printreport() is given its kind directly (3), and the grid button sends 100. The inputs
    // handed on must be the same for all of them.
    form->PrintFrame1->setOutputKind(2);
    form->PrintFrame1->cmdPrint->click();
    form->printreport({3});
    form->cmdgridview->click();

    ASSERT_EQ(runs.size(), 4);
    for (int i = 1; i < 4; ++i) {
        const ReportRequest& r = runs[i];
        EXPECT_FALSE(r.columnsOnly);
        EXPECT_EQ(r.date(QStringLiteral("fdate")).date(), QDate(2026, 3, 1));
        EXPECT_EQ(r.date(QStringLiteral("tdate")).date(), QDate(2026, 3, 31));
        EXPECT_TRUE(r.isChecked(QStringLiteral("optbillCancel")));
        EXPECT_FALSE(r.isChecked(QStringLiteral("optbillReg")));
        EXPECT_FALSE(r.has(QStringLiteral("txtpanel"))) << "inputs the report does not show are not handed on";
    }
    EXPECT_EQ(runs[1].kind, 2);
    EXPECT_EQ(runs[2].kind, 3);
    EXPECT_EQ(runs[3].kind, 100);
}

// The printer properties that cannot be opened: the clerk is told what failed and the error log
// holds it; the form goes on.
TEST_F(ReportParametersTest, APrinterPropertiesWindowThatFailsIsSaidAndLogged)
{
    // Logging is switched on before the click, so that loggedText() has the entry to show
    // afterwards.
    logErrors();
    // The factory throws while the properties window is being built, so the error comes up inside
    // the handler of the button. That handler has to deal with it there, since Qt does not support
    // exceptions passing through its event delivery.
    registerForm(QStringLiteral("frmprintprops"), {[](const QVariantMap&) -> QWidget* {
                                                       throw Error(err::InvalidProcedureCall,
                                                                   QStringLiteral("No printer is installed"));
                                                   },
                                                   {}});
    reportMethods().add(QStringLiteral("printBillRegister"), [](ReportRequest&) {});
    reppara* form = open(QStringLiteral("launchBillRegister"));
    // The message is shown during the click, so the answer to it must be queued first. The other
    // expectations in these tests are set ahead of their trigger for the same reason.
    ui().expectMessage(QStringLiteral("No printer is installed"));
    QTest::mouseClick(form->Command3, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_TRUE(form->isVisible());
    const QByteArray logged = loggedText();
    EXPECT_TRUE(logged.contains("reppara printer properties")) << logged.constData();
    EXPECT_TRUE(logged.contains("No printer is installed")) << logged.constData();
}

TEST_F(ReportParametersTest, ABillRangeTakesThePlaceOfThePeriod)
{
    QList<ReportRequest> runs;
    reportMethods().add(QStringLiteral("PrintCanceledReport"), [&](ReportRequest& r) { runs.append(r); });
    reppara* form = open(QStringLiteral("launchCancelledBills"));
    form->input<QRadioButton>(QStringLiteral("optBillWise"))->setChecked(true);
    EXPECT_EQ(form->input<QLabel>(QStringLiteral("lblstdate"))->text(), u"From &Bill");
    EXPECT_EQ(form->input<QLabel>(QStringLiteral("lblEnddate"))->text(), u" To ");
    EXPECT_FALSE(form->input<QWidget>(QStringLiteral("fdate"))->isVisible());
    form->input<QLineEdit>(QStringLiteral("txtfromBill"))->setText(QStringLiteral("B1"));
    form->input<QLineEdit>(QStringLiteral("txtToBill"))->setText(QStringLiteral("B9"));
    form->printreport({2});
    // One request comes from the load and one from the run. The second has the bill numbers B1 and
    // B9 but no fdate: the date box still exists on the form, yet it is hidden and so is left out.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].text(QStringLiteral("txtfromBill")), u"B1");
    EXPECT_EQ(runs[1].text(QStringLiteral("txtToBill")), u"B9");
    EXPECT_FALSE(runs[1].has(QStringLiteral("fdate")));

    // Going back to dates has to undo the whole swap: the date box returns, the bill box goes, and
    // the label changes from "From &Bill" to "From Date ".
    form->input<QRadioButton>(QStringLiteral("optDateWise"))->setChecked(true);
    EXPECT_TRUE(form->input<QWidget>(QStringLiteral("fdate"))->isVisible());
    EXPECT_FALSE(form->input<QWidget>(QStringLiteral("txtfromBill"))->isVisible());
    EXPECT_EQ(form->input<QLabel>(QStringLiteral("lblstdate"))->text(), u"From Date ");
}

TEST_F(ReportParametersTest, RefusedRunsSayWhyAndCallNothing)
{
    int calls = 0;
    // The request for columns made by each load adds nothing, so the count holds real runs alone.
    reportMethods().add(QStringLiteral("printBillRegister"), [&](ReportRequest& r) { calls += r.columnsOnly ? 0 : 1; });
    reppara* form = open(QStringLiteral("launchBillRegister"));
    form->input<QDateEdit>(QStringLiteral("fdate"))->setDate(QDate(2026, 3, 31));
    form->input<QDateEdit>(QStringLiteral("tdate"))->setDate(QDate(2026, 3, 1));
    ui().expectMessage(QStringLiteral("Ending Date should not be less than starting Date"));
    form->printreport({2});
    // From 31 March to 1 March was refused with a message. Moving the end to 31 March makes a
    // period of one day, which runs and brings the count to 1.
    form->input<QDateEdit>(QStringLiteral("tdate"))->setDate(QDate(2026, 3, 31));
    form->printreport({2});
    EXPECT_EQ(calls, 1) << "equal dates pass";

    // These settings are built by hand to show the option for selected panels. It is ticked with
    // no panel chosen, so the run stops at the message and the count stays at 1, although the
    // method is registered.
    repSettings panels;
    panels.reqbillregisAllPanelReg = true;
    reppara* selected = openWith(QStringLiteral("Bills"), QStringLiteral("printBillRegister"), panels);
    selected->input<QRadioButton>(QStringLiteral("optbillregSelectedpanel"))->setChecked(true);
    ui().expectMessage(QStringLiteral("You have selected option for selected panels and no panels is selected"));
    selected->printreport({2});
    EXPECT_EQ(calls, 1);

    // No method is registered under this launcher's name. Opening the form raises no message; the
    // run does, and it quotes the method's name.
    reppara* later = open(QStringLiteral("launchAdmissionUnderDeptWiseRevenue"));
    ui().expectMessage(QStringLiteral("\"printshowadmUnderDeptRev\" is not part of this version"));
    later->printreport({2});
    EXPECT_TRUE(later->isVisible()) << "the form stays open";
    ui().verifyDone();
}

TEST_F(ReportParametersTest, CodeBoxesShowNamesAndLeaveRegularAndPatternsAsTyped)
{
    executeQuery(SqlFragment(QStringLiteral("insert into PANEL (code, Name) values ('CGHS', 'Central Health')")));
    QList<ReportRequest> runs;
    reportMethods().add(QStringLiteral("printICDRegister"), [&](ReportRequest& r) { runs.append(r); });
    reppara* form = open(QStringLiteral("launchIcdRegister"));
    form->input<QCheckBox>(QStringLiteral("chkpanel"))->setChecked(true);
    auto* panel = form->input<QLineEdit>(QStringLiteral("txtpanel"));
    ASSERT_TRUE(panel->isVisible());
    // The lookup ignores case and puts the stored spelling in the box: "cghs" becomes "CGHS", and
    // the label shows the panel's name.
    panel->setText(QStringLiteral("cghs"));
    leave(panel);
    EXPECT_EQ(panel->text(), u"CGHS");
    EXPECT_EQ(form->input<QLabel>(QStringLiteral("lblpanelname"))->text(), u"Central Health");

    // "regular" is accepted without a row in PANEL, even with blanks around it and in lower case.
    // The box is not trimmed, and the label goes on showing the name from the lookup before.
    panel->setText(QStringLiteral(" regular "));
    leave(panel);
    EXPECT_EQ(panel->text(), u" regular ") << "no lookup, no list";
    EXPECT_EQ(form->input<QLabel>(QStringLiteral("lblpanelname"))->text(), u"Central Health");

    auto* icd = form->input<QLineEdit>(QStringLiteral("txticdFrom"));
    // A code with a star is a pattern and matches no single row, so it is neither looked up nor
    // changed. The method receives "A0*" exactly as typed.
    icd->setText(QStringLiteral("A0*"));
    leave(icd);
    form->printreport({2});
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].text(QStringLiteral("txticdFrom")), u"A0*");
    EXPECT_EQ(runs[1].text(QStringLiteral("txtpanel")), u" regular ");

    form->input<QCheckBox>(QStringLiteral("chkpanel"))->setChecked(false);
    EXPECT_TRUE(panel->text().isEmpty()) << "clearing the box's tick empties the code";
}

TEST_F(ReportParametersTest, WidthsComeBackForTheReportUnderItsFullName)
{
    // The stem has 29 characters, and the added X makes 30. The widths saved by the first form
    // must be found again by a second one opened under that same long name.
    const QString proc = QStringLiteral("printAReportWithAThirtyCharNm");
    ASSERT_EQ(proc.size(), 29);
    const QString longName = proc + QLatin1Char('X');
    QList<ReportRequest> runs;
    // On the load request the method fills in the columns, and the form makes a width box for each
    // adjustable one, numbered from 1: kvdeflens_1 for BILLNO and kvdeflens_2 for NAME.
    reportMethods().add(longName, [&](ReportRequest& r) {
        if (r.columnsOnly) {
            for (const char* name : {"BILLNO", "NAME"}) {
                auto column = std::make_shared<prnclass>();
                column->varname = QString::fromLatin1(name);
                column->CAPTION = column->varname;
                column->Length = 10;
                column->IsAdustable = true;
                r.columns.add(column);
            }
        }
        runs.append(r);
    });
    repSettings none;
    reppara* form = openWith(QStringLiteral("Widths"), longName, none);
    auto* first = form->frmadjustwidths->findChild<QLineEdit*>(QStringLiteral("kvdeflens_1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), u"10");
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // F5 works as a toggle. The event goes directly to the form, so this part does not depend on
    // which control has the focus.
    QApplication::sendEvent(form, &f5);
    EXPECT_TRUE(form->frmadjustwidths->isVisible());
    first->setText(QStringLiteral("17"));
    form->chkextsp->setChecked(true);
    QApplication::sendEvent(form, &f5);   // F5 again saves and closes the widths
    EXPECT_FALSE(form->frmadjustwidths->isVisible());

    // A second form has to read the widths from storage, since it shares nothing with the first.
    // It shows 17 for the changed column, 10 for the untouched one, and the tick in chkextsp.
    reppara* again = openWith(QStringLiteral("Widths"), longName, none);
    EXPECT_EQ(again->frmadjustwidths->findChild<QLineEdit*>(QStringLiteral("kvdeflens_1"))->text(), u"17");
    EXPECT_EQ(again->frmadjustwidths->findChild<QLineEdit*>(QStringLiteral("kvdeflens_2"))->text(), u"10");
    EXPECT_TRUE(again->chkextsp->isChecked());
    again->printreport({2});
    // The request carries the widths under the columns' variable names, so BILLNO leads to 17
    // whatever its caption says.
    EXPECT_EQ(runs.last().widths.value(QStringLiteral("BILLNO")), 17);

    reportColumnList columns = runs.first().columns;
    // This is how a report method applies them: the saved widths are matched to its own column
    // list, so the first column goes from 10 to 17 and the second stays at 10.
    ReAdjustWidth(columns, runs.last().widths);
    EXPECT_EQ(columns.item(1)->Length, 17);
    EXPECT_EQ(columns.item(2)->Length, 10);
}

TEST_F(ReportParametersTest, ThePrintFrameOffersPrintAllAndExportAndOneReportExportsAsHtmlAndExcel)
{
    registerReportOutputForms();
    reportMethods().add(QStringLiteral("printBillRegister"), [](ReportRequest& r) {
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Bill"), QStringLiteral("billno"), 10);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pname"), 20);
        // The same column list answers both requests. For the load it is handed back and the
        // method returns before it touches any data; for a run it goes on to runReport() with the
        // rows.
        if (r.columnsOnly) {
            r.columns = columns;
            return;
        }
        // The row is chosen for what an export could spoil: "00042" loses its zeros if it is
        // treated as a number, and the "&" has to be escaped in HTML and in the workbook's XML.
        Recordset rs = memoryRecordset({{"billno"}, {"pname"}}, {{"00042", "Ravi & Sons"}});
        ReportRunOptions options;
        options.headings[0] = QStringLiteral("Bill Register");
        runReport(r.kind, columns, rs, options);
    });
    reppara* form = open(QStringLiteral("launchBillRegister"));
    QComboBox* output = form->PrintFrame1->cmbOutput;
    QList<int> kinds;
    for (int i = 0; i < output->count(); ++i)
        kinds.append(output->itemData(i).toInt());
    EXPECT_TRUE(kinds.contains(0) && kinds.contains(2) && kinds.contains(4)) << kinds.size();

    struct Case {
        QRadioButton* frmhtmlfile::*option;
        const char* name;
    };
    for (const Case& c : {Case{&frmhtmlfile::opthtml, "bills.html"}, Case{&frmhtmlfile::optexcel, "bills.xlsx"}}) {
        const QString path = QDir(home()).filePath(QString::fromLatin1(c.name));
        // The lambda holds c and path by reference. That works because the dialog is answered
        // during the click on Print below, while both are still alive.
        modal().expectForm(QStringLiteral("frmhtmlfile"), [&](QWidget* w) {
            auto* dialog = static_cast<frmhtmlfile*>(w);
            (dialog->*c.option)->click();
            dialog->Text1->setText(path);
            dialog->Command1->click();
        });
        // The clerk picks "Export" in the list with the keyboard and presses Print.
        output->setFocus();
        output->setCurrentIndex(0);
        // The loop also ends at the last entry, so a list without kind 4 fails the assertion after
        // it instead of pressing Down for ever.
        while (output->currentData().toInt() != 4 && output->currentIndex() < output->count() - 1)
            QTest::keyClick(output, Qt::Key_Down);
        ASSERT_EQ(output->currentData().toInt(), 4);
        ui().expectMessage(QStringLiteral("The report was saved in ") + QDir::toNativeSeparators(path));
        form->PrintFrame1->cmdPrint->click();
        modal().verifyDone();
        ASSERT_TRUE(QFile::exists(path)) << c.name;
    }
    QFile html(QDir(home()).filePath("bills.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QByteArray page = html.readAll();
    EXPECT_TRUE(page.contains("Ravi &amp; Sons") && page.contains("00042"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), QDir(home()).filePath("bills.xlsx"),
                                          QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QByteArray strings = unzip.readAllStandardOutput();
    EXPECT_TRUE(strings.contains("Ravi &amp; Sons") && strings.contains("00042"));
    // A viewer window left by the HTML export is not in forms_, so the fixture would not delete
    // it. topLevelWidgets() returns its list by value, so deleting while looping does not disturb
    // the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmViewHTML")
            delete w;
}

TEST_F(ReportParametersTest, EscClosesTheFormAndKeepsTheWidthsTyped)
{
    reportMethods().add(QStringLiteral("printBillRegister"), [](ReportRequest& r) {
        if (!r.columnsOnly)
            return;
        auto column = std::make_shared<prnclass>();
        column->varname = QStringLiteral("BILLNO");
        column->CAPTION = QStringLiteral("Bill");
        column->Length = 10;
        column->IsAdustable = true;
        r.columns.add(column);
    });
    repSettings none;
    reppara* form = openWith(QStringLiteral("Widths"), QStringLiteral("printBillRegister"), none);
    // hasFocus() is true only inside the active window, so the form is made active before F5 is
    // pressed.
    QApplication::setActiveWindow(form);
    QTest::keyClick(form, Qt::Key_F5);
    auto* width = form->frmadjustwidths->findChild<QLineEdit*>(QStringLiteral("kvdeflens_1"));
    ASSERT_NE(width, nullptr);
    EXPECT_TRUE(width->hasFocus()) << "F5 puts the cursor in the first width";
    // The box already holds "10". Selecting it first lets the typed "23" replace the old width
    // instead of being added to it.
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("23"));
    // F5 is not pressed a second time here, so closing with Esc must save the widths itself. The
    // new form below shows 23.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    reppara* again = openWith(QStringLiteral("Widths"), QStringLiteral("printBillRegister"), none);
    EXPECT_EQ(again->frmadjustwidths->findChild<QLineEdit*>(QStringLiteral("kvdeflens_1"))->text(), u"23");
}

TEST_F(ReportParametersTest, PaperMemoryComesBackPerReport)
{
    repSettings none;
    reppara* form = openWith(QStringLiteral("Paper"), QStringLiteral("printBillRegister"), none);
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    // F7 opens the frame with the paper settings. Nothing is remembered until the save button in
    // it is clicked.
    QApplication::sendEvent(form, &f7);
    EXPECT_TRUE(form->framePrinterSettings->isVisible());
    form->chkPapSize->setChecked(true);
    form->cmbPaperSize->setCurrentText(QStringLiteral("A4, 210 x 297 mm"));
    form->cmbOrient->setCurrentText(QStringLiteral("LandScape"));
    form->cmdSaveSettings->click();

    reppara* again = openWith(QStringLiteral("Paper"), QStringLiteral("printBillRegister"), none);
    EXPECT_TRUE(again->chkPapSize->isChecked());
    EXPECT_EQ(again->cmbOrient->currentText(), u"LandScape");
    QList<ReportRequest> runs;
    // Both forms were loaded before this method was registered, so their requests for columns are
    // not recorded and the print is the first entry. Tests that register before opening count one
    // more.
    reportMethods().add(QStringLiteral("printBillRegister"), [&](ReportRequest& r) { runs.append(r); });
    again->printreport({2});
    ASSERT_EQ(runs.size(), 1);
    // The paper chosen by its text "A4, 210 x 297 mm" arrives as 9 and "LandScape" as 2, and
    // applyPaper() copies both into the options of the run.
    EXPECT_EQ(runs[0].finalPaperSize, 9);
    EXPECT_EQ(runs[0].finalPaperOrient, 2);
    ReportRunOptions options;
    runs[0].applyPaper(options);
    EXPECT_EQ(options.paperSize, 9);
    EXPECT_EQ(options.orientation, 2);
    // The heading is the same but the method is another one, and the tick is gone: the paper
    // memory goes by the method's name, not by the window's title.
    reppara* other = openWith(QStringLiteral("Paper"), QStringLiteral("printAdDis"), none);
    EXPECT_FALSE(other->chkPapSize->isChecked());
}

TEST_F(ReportParametersTest, RememberedValuesAreSharedByEveryReportAndLoadOverridesSome)
{
    reppara* first = open(QStringLiteral("launchCancelOpdList"));
    first->input<QLineEdit>(QStringLiteral("txtOPDType"))->setText(QStringLiteral("GEN"));
    first->input<QDateEdit>(QStringLiteral("fdate"))->setDate(QDate(2026, 2, 1));
    // Closing the form writes its values. They are kept for the form and not for the report, so
    // the OPD register opens with the type and start date that were typed for another report.
    first->close();
    reppara* second = open(QStringLiteral("launchOpdRegister"));
    EXPECT_EQ(second->input<QLineEdit>(QStringLiteral("txtOPDType"))->text(), u"GEN");
    EXPECT_EQ(second->input<QDateEdit>(QStringLiteral("fdate"))->date(), QDate(2026, 2, 1));

    reppara* users = open(QStringLiteral("launchCancelledBills"));
    users->input<QLineEdit>(QStringLiteral("txtusername"))->setText(QStringLiteral("ANITA"));
    users->close();
    // The stored key is the form's name, an underscore and the control's name. The user name is
    // therefore saved like the rest, and the empty box that follows comes from the opening of the
    // form, not from a failed save.
    EXPECT_EQ(readTagValue(QStringLiteral("reppara_txtusername")), QStringLiteral("ANITA"));
    EXPECT_TRUE(open(QStringLiteral("launchCancelledBills"))->input<QLineEdit>(QStringLiteral("txtusername"))->text().isEmpty())
        << "the layout empties the user name after the restore";
}

// The OPD register checks its OPD type itself when it runs: a remembered code that no type has
// opens the type list, and the report reads the code chosen there.
TEST_F(ReportParametersTest, TheOpdRegisterOpensTheOpdTypeListItself)
{
    executeQuery(SqlFragment(QStringLiteral("insert into opdtype (code, NAME) values ('G', 'General')")));
    reppara* first = open(QStringLiteral("launchCancelOpdList"));
    // "Q" gets into the memory through another report, because no row in opdtype has that code.
    // The register then opens with "Q" in its box, as it would after a type had been removed.
    first->input<QLineEdit>(QStringLiteral("txtOPDType"))->setText(QStringLiteral("Q"));
    first->close();
    reppara* form = open(QStringLiteral("launchOpdRegister"));
    ASSERT_EQ(form->input<QLineEdit>(QStringLiteral("txtOPDType"))->text(), u"Q");
    QList<ReportRequest> runs;
    reportMethods().add(QStringLiteral("PrintOPDRegister"), [&](ReportRequest& r) { runs.append(r); });
    // The focus is put in the start date, so the click on Print does not leave the type box. The
    // list that opens then comes from the run itself.
    form->input<QDateEdit>(QStringLiteral("fdate"))->setFocus();
    QStringList offered;
    // The list is answered with G, and the codes it offered are collected. The only type in the
    // table is G, so exactly that one must be offered, and the request must carry it in place of
    // "Q".
    modal().expectSearchList(QStringLiteral("G"), nullptr, &offered);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(offered, QStringList{QStringLiteral("G")});
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].text(QStringLiteral("txtOPDType")), u"G");
    EXPECT_EQ(form->input<QLineEdit>(QStringLiteral("txtOPDType"))->text(), u"G");
}

TEST_F(ReportParametersTest, RestoringFromMemoryBringsBackAnUntickedBoxButNotABlankText)
{
    QWidget form;
    form.setObjectName(QStringLiteral("memo"));
    auto* box = new QCheckBox(&form);
    box->setObjectName(QStringLiteral("chkA"));
    box->setChecked(true);
    auto* text = new QLineEdit(&form);
    text->setObjectName(QStringLiteral("txtA"));
    text->setText(QStringLiteral("kept"));
    auto* option = new QRadioButton(&form);
    option->setObjectName(QStringLiteral("optA"));
    // The keys follow the pattern of the form's name and the control's name, here "memo_chkA". The
    // values are plain text: "0" for a box without a tick, blanks for an empty text and "True" for
    // a chosen option.
    insertTagRow(QStringLiteral("memo_chkA"), QStringLiteral("T"), QStringLiteral("0"));
    insertTagRow(QStringLiteral("memo_txtA"), QStringLiteral("T"), QStringLiteral("  "));
    insertTagRow(QStringLiteral("memo_optA"), QStringLiteral("T"), QStringLiteral("True"));

    loadTagMemo(&form, {}, true);
    EXPECT_TRUE(box->isChecked()) << "the older routine only restores ticks";
    // This routine takes the stored "0" as an answer and removes the tick that loadTagMemo() left
    // standing. The blank stored for txtA does not wipe out "kept".
    loadControlsFromTagMemo(&form, QStringLiteral("CHK"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(text->text(), u"kept");
    // The option is cleared first, since the earlier calls may already have set it. Its tick can
    // then come only from the stored "True", read by the call without a filter.
    option->setChecked(false);
    loadControlsFromTagMemo(&form);
    EXPECT_TRUE(option->isChecked());
}

}  // namespace
}  // namespace vitalora::test
