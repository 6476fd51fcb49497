// The hospital report forms driven as a ward clerk drives them: the department-wise services report
// (its filters, columns, heading and printed bytes) and the daily summary dialog.

#include "reports/standard_report_runs.h"
#include "support/golden.h"
#include "support/hospital_rows.h"

#include "data/queries.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/text_print_forms.h"
#include "reportkit/report_form_frame.h"
#include "reports/department_services_report.h"
#include "reports/hospital_report_forms.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace vitalora::test {
namespace {

// Fills the ? marks of one statement from values in list order, so a list must follow the marks
// from the first row to the last. Statements without marks leave the list empty.
void wardSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// March on three departments: an IPD and an OPD registration and a panel bill; a line at 23:59:30
// of 31 March, a line of 1 April, a cancelled line and a line whose status is "C".
void wardMarch()
{
    wardSql("insert into patient (code, name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Das'), ('P3', 'Meena Iyer')");
    wardSql("insert into consmast (code, name) values ('C1', 'Dr Kapoor'), ('C2', 'Dr Sen')");
    // These codes are what the picker offers and what selectedDepartments carries. Changing D1, D2
    // or D3 here breaks the pickers, the user's department list and the requests further down.
    wardSql("insert into dmast (code, name, main, type) values ('D1', 'Laboratory', 'Y', '1'),"
            " ('D2', 'Radiology', 'Y', '1'), ('D3', 'Pharmacy', 'Y', '1')");
    // A bill line stores a service code and no department, so grp is what places it: S1 lines
    // belong to Laboratory, S2 lines to Radiology and S3 lines to Pharmacy.
    wardSql("insert into service (code, name, grp) values ('S1', 'CBC', 'D1'), ('S2', 'X-Ray Chest', 'D2'),"
            " ('S3', 'Tablets', 'D3')");
    // R1 is of typ I, R2 of O and R3 of G, and the tests expect G to come out under OPD. R3 alone
    // has a panel. R1 belongs to consultant C1 although its second line names C2, which lets a
    // test tell a line's consultant from the bill's.
    wardSql("insert into bills (patno, typ, pcode, billno, cons, panel, bdate) values"
            " ('R1', 'I', 'P1', 'B1', 'C1', null, ?), ('R2', 'O', 'P2', 'B2', 'C2', null, ?),"
            " ('R3', 'G', 'P3', 'B3', 'C1', 'CGHS', ?)",
            {inMarch(1, 9, 0), inMarch(2, 9, 0), inMarch(3, 9, 0)});
    // The eight times at the end go to the eight rows in order. Each row serves a filter: R001 has
    // a 10 percent line and a plain one an hour apart, R002 is cancelled, R005 has status C, R006
    // is Pharmacy, and R004 and R007 sit 30 seconds apart on either side of midnight after 31
    // March.
    wardSql("insert into billtr (patno, sno, icode, descr, qty, rate, amt, consp, cons, username, rectno, cancel,"
            " status, bdate) values"
            " ('R1', '1', 'S1', 'CBC', 1, 1000, 1000, 10, 'C1', 'ZEV', 'R001', null, null, ?),"
            " ('R1', '2', 'S2', 'X-Ray Chest', 2, 300, 600, null, 'C2', 'ANU', 'R001', null, null, ?),"
            " ('R2', '1', 'S1', 'CBC', 1, 400, 400, null, 'C2', 'ZEV', 'R002', 'Y', null, ?),"
            " ('R2', '2', 'S2', 'X-Ray Chest', 1, 300, 300, null, 'C2', 'ANU', 'R003', null, null, ?),"
            " ('R3', '1', 'S1', 'CBC', 1, 250, 250, null, 'C1', 'ZEV', 'R004', null, null, ?),"
            " ('R3', '2', 'S1', 'CBC', 1, 999, 999, null, 'C1', 'ZEV', 'R005', null, 'C', ?),"
            " ('R3', '3', 'S3', 'Tablets', 5, 10, 50, null, 'C1', 'ZEV', 'R006', null, null, ?),"
            " ('R3', '4', 'S1', 'CBC', 1, 700, 700, null, 'C1', 'ZEV', 'R007', null, null, ?)",
            {inMarch(5, 10, 0), inMarch(5, 11, 0), inMarch(6, 9, 0), inMarch(6, 10, 0), inMarch(31, 23, 59, 30),
             inMarch(10, 9, 0), inMarch(10, 9, 0), QDateTime(QDate(2026, 4, 1), QTime(0, 0))});
}

// frmdeptt's inputs for March, every width at its default, Laboratory and Radiology chosen.
ReportRequest marchRequest(QVariantMap more = {})
{
    ReportRequest r;
    r.proc = QStringLiteral("deptreport");
    // kvDate2 is 31 March at 0:00, yet the line of 23:59:30 that day is expected in the rows, so
    // the report has to stretch the last date to the end of its day.
    r.inputs = QVariantMap{{"kvdate1", inMarch(1, 0, 0)}, {"kvDate2", inMarch(31, 0, 0)}, {"tchoice", "BOTH"},
                           {"Combo1", "BOTH"},           {"tsno", "3"},                   {"tpatname", "20"},
                           {"trefby", "10"},             {"tsname", "45"},                {"tamt", "15"},
                           {"trate", "12"},              {"Tcons", "8"},                  {"tusername", "10"},
                           {"lenpanel", "8"},            {"tbill", "10"},                 {"tpatno", "10"},
                           {"trctno", "0"},              {"tqty", ""}};
    // insert replaces the value of a key that is already there and adds one that is not: tchoice
    // IPD takes the place of BOTH, while HIDEBILL joins the map. Keys are case-sensitive, so
    // kvdate2 would be added beside kvDate2 and change nothing.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        r.inputs.insert(it.key(), it.value());
    // The departments travel as a collection apart from the inputs, so a case cannot change them
    // through more; the test without a selection clears the collection instead.
    r.collections.insert(QStringLiteral("selectedDepartments"), {QStringLiteral("D1"), QStringLiteral("D2")});
    return r;
}

// Keeps the order of the columns, so a comparison checks both which columns are on and where they
// stand. Trimming takes off padding around a caption, which is not under test here.
QStringList captionsOf(const ReportRequest& r)
{
    QStringList got;
    for (const auto& entry : departmentServicesReport().columns(r))
        got.append(QString(entry.value->CAPTION).trimmed());
    return got;
}

// Makes printed text comparable with a stored golden file by putting a fixed mark where today's
// date stands. Other dates in the text are left as they are and still have to match.
QString withoutToday(QString text)
{
    const QDate today = QDate::currentDate();
    for (const QString& format : {QStringLiteral("dd/MMM/yyyy"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd-MM-yyyy")}) {
        // The English locale pins the month name whatever the machine's language. On 5 June 2026
        // the three formats give 05/Jun/2026, 05/06/2026 and 05-06-2026.
        const QString day = QLocale(QLocale::English).toString(today, format);
        // The optional group also swallows a clock time after the date, with or without seconds
        // and AM or PM, so "05/06/2026 9:07 AM" becomes the mark alone. Without it the golden
        // bytes would differ from minute to minute.
        text.replace(QRegularExpression(QRegularExpression::escape(day) + QStringLiteral("( \\d+:\\d\\d(:\\d\\d)?( [AP]M)?)?")),
                     QStringLiteral("<today>"));
    }
    return text;
}

// Each test starts with the hospital forms registered and the March rows inserted, and ends with
// the picker, the user's departments and leftover windows cleared, so no test sees the state of
// another.
class HospitalReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first and the base tear-down last, so the inserts and the deletion
        // of forms both happen while the base fixture is in place.
        StandardReportRunTest::SetUp();
        registerHospitalReportForms();
        wardMarch();
    }
    void TearDown() override
    {
        // The installed picker may hold a pointer to a list local to the test that has just ended,
        // so it must be dropped before another form can call it.
        installMultiSelectPicker(nullptr);
        app().userDeptBill.clear();
        // Forms held by a unique_ptr in a test body are gone by now; this catches those opened by
        // name. topLevelWidgets returns its own list, so deleting a form does not disturb the
        // loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmdeptt*>(w) || qobject_cast<dsummary*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    std::unique_ptr<frmdeptt> openDeptt()
    {
        // The caller owns the form. Waiting for an active window matters because Qt delivers focus
        // changes to the active window, and several tests rely on what a box does when focus
        // leaves it.
        auto form = std::make_unique<frmdeptt>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Picks the codes in the department picker and records the codes it offered.
    void pickDepartments(QStringList picks, QStringList* offered = nullptr)
    {
        // Runs later, when the form asks for a choice, so picks is copied while offered must
        // outlive the click. The picks are added without being compared with the offered rows, in
        // the order given.
        installMultiSelectPicker([picks, offered](MultiSelectRequest& request) {
            if (offered)
                for (request.rs2->moveFirst(); !request.rs2->eof(); request.rs2->moveNext())
                    offered->append(nullToText(request.rs2->value(0)).trimmed());
            for (const QString& code : picks)
                request.retcoll->add(code, code);
        });
    }
};

// Takes the whole path of a clerk: dates, picker, print button, file dialog, then the saved bytes.
// The picks are given as D2 before D1 so that any sorting by the form would show.
TEST_F(HospitalReportFormsTest, DepartmentServicesForMarchPrintAsTheirGoldenBytesFromTheForm)
{
    auto form = openDeptt();
    form->kvdate1->setDate(QDate(2026, 3, 1));
    form->kvDate2->setDate(QDate(2026, 3, 31));
    form->tchoice->setCurrentText(QStringLiteral("BOTH"));
    pickDepartments({QStringLiteral("D2"), QStringLiteral("D1")});
    form->seldeptt->click();
    EXPECT_EQ(form->selectedDepartments, (QStringList{"D2", "D1"})) << "in the order the picker hands them back";

    initPrinterCodes();
    // The heading lines are set here because they are part of the golden bytes.
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    registerTextPrintForms();
    const QString out = QDir(home()).filePath(QStringLiteral("report.txt"));
    // The answers are queued before the click, since the print button opens the dialogs and does
    // not return until they are dealt with. The file name form is saved, the save box gets the
    // path in out, and the closing message is expected last.
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* f) { static_cast<fileName*>(f)->cmdSave->click(); });
    ui().expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
    form->PrintFrame1->setOutputKind(reportKind::TextPrint);
    form->PrintFrame1->cmdPrint->click();
    modal().verifyDone();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character and back, so apart from the date marks the
    // comparison is of the file's exact bytes.
    const QString text = withoutToday(QString::fromLatin1(f.readAll()));
    EXPECT_TRUE(matchesGoldenBytes(text.toLatin1(), QStringLiteral("department_services_march.txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("900"))) << "1000 less 10 percent";
    EXPECT_TRUE(text.contains(QStringLiteral("Asha Rao"))) << "the name looked up from the patient code";
    EXPECT_TRUE(text.contains(QStringLiteral("Dr Kapoor"))) << "the referrer looked up from the consultant";
    EXPECT_FALSE(text.contains(QStringLiteral("Tablets"))) << "Pharmacy was not chosen";
    EXPECT_FALSE(text.contains(QStringLiteral("999"))) << "a line of status C is out";
}

// Calls the report procedure directly, without a form, so each input can be tried alone against
// the same rows.
TEST_F(HospitalReportFormsTest, FiltersRangeColumnsAndHeadingFollowTheInputs)
{
    struct Case {
        const char* name;
        QVariantMap inputs;
        QStringList rows;   // rectno|amt
    };
    // Row order is compared too: the Laboratory lines come first and the Radiology lines after
    // them, by time within each. R001 shows 900 because 1000 loses its 10 percent. The consultant
    // case leaves out R001|600, whose line names C2 though its bill names C1.
    const Case cases[] = {
        {"both kinds, the last day's 23:59:30 line in, April out", {},
         {"R001|900", "R002|400", "R004|250", "R001|600", "R003|300"}},
        {"IPD only", {{"tchoice", "IPD"}}, {"R001|900", "R001|600"}},
        {"OPD takes O and G", {{"tchoice", "OPD"}}, {"R002|400", "R004|250", "R003|300"}},
        {"cancelled lines hidden, a null mark kept", {{"HIDEBILL", true}},
         {"R001|900", "R004|250", "R001|600", "R003|300"}},
        {"one user", {{"TXTUSER", "ANU"}}, {"R001|600", "R003|300"}},
        {"one consultant", {{"tconsultant", "C1"}}, {"R001|900", "R004|250"}},
        {"panel bills only", {{"tpanel", "y"}}, {"R004|250"}},
        {"one registration", {{"regstext", "R2"}}, {"R002|400", "R003|300"}},
        {"minutes picked: 5 March 10:00 to 11:00, the whole last minute in",
         {{"timeMode", true}, {"fdate", inMarch(5, 10, 0)}, {"tdate", inMarch(5, 11, 0, 0)}}, {"R001|900", "R001|600"}},
        {"minutes picked end before 11:00", {{"timeMode", true}, {"fdate", inMarch(5, 10, 0)}, {"tdate", inMarch(5, 10, 59)}},
         {"R001|900"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportRowTexts(departmentServicesReport(), marchRequest(c.inputs), {"rectno", "amt"}), c.rows);
    }

    EXPECT_EQ(captionsOf(marchRequest()),
              (QStringList{"SNo", "Date", "Bill No", "Reg No", "Name", "Service", "Ref. By.", "Panel", "Rate/Unit",
                           "Cons(%)", "Amount", "User"}))
        << "Qty (blank) and Receipt (0) are off by default";
    // With one registration and one user chosen, the columns that would repeat the same value on
    // each row go: Bill No, Reg No, Name and User. A width of 4 brings Qty in between Rate/Unit
    // and Cons(%).
    EXPECT_EQ(captionsOf(marchRequest({{"regstext", "R1"}, {"TXTUSER", "ZEV"}, {"tqty", "4"}})),
              (QStringList{"SNo", "Date", "Service", "Ref. By.", "Panel", "Rate/Unit", "Qty", "Cons(%)", "Amount"}));

    ReportRunOptions options = usualReportOptions();
    // rows writes the heading into options as it runs, so it must succeed before the heading is
    // read. R1 leads to Asha Rao and C1 to Dr Kapoor.
    ASSERT_TRUE(departmentServicesReport().rows(
        marchRequest({{"regstext", "R1"}, {"tconsultant", "C1"}, {"Combo1", "CREDIT"}}), options));
    EXPECT_TRUE(options.headings[0].startsWith(QStringLiteral("Department Wise Report of Asha Rao  From ")))
        << options.headings[0].toStdString();
    EXPECT_TRUE(options.headings[0].endsWith(QStringLiteral(" Performed by Dr Kapoor OF CREDIT BILLS")))
        << "the hidden cash/credit choice still names the bills";

    ReportRequest none = marchRequest();
    none.collections.clear();
    ui().expectMessage(QStringLiteral("Select Department"));
    EXPECT_EQ(reportRowTexts(departmentServicesReport(), none, {"rectno"}), (QStringList{"(none)"}));
}

// Follows one form from the picker through its keys to Escape, then opens a second one to see
// which settings were kept.
TEST_F(HospitalReportFormsTest, TheFormOffersTheUsersDepartmentsAndAnswersTheClerksKeys)
{
    // Each code stands in its own braces. It is set before the form opens, and D2 is left out so
    // that its absence from the offer can be checked.
    app().userDeptBill = QStringLiteral("{D1}{D3}");
    auto form = openDeptt();
    QStringList offered;
    pickDepartments({}, &offered);
    form->seldeptt->click();
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"D1", "D3"}));
    EXPECT_TRUE(form->selectedDepartments.isEmpty()) << "choosing nothing leaves no selection";
    ui().expectMessage(QStringLiteral("Select Department"));
    form->deptreport(reportKind::Viewer);

    QTest::keyClick(form->tchoice, Qt::Key_F5);
    EXPECT_TRUE(form->Frame1->isVisible());
    EXPECT_EQ(form->width(), px(11200));
    // Focus is put on the box first because the pickers change when focus leaves it; setting the
    // text alone would not show them.
    form->reqtime->setFocus();
    form->reqtime->setCurrentText(QStringLiteral("True"));
    form->tpanel->setFocus();
    EXPECT_TRUE(form->fdate->isVisible()) << "leaving Req. Time shows the time pickers";
    EXPECT_FALSE(form->kvdate1->isVisible());
    QTest::keyClick(form->tpanel, Qt::Key_F5);
    EXPECT_EQ(form->width(), px(9300));

    form->tpanel->setFocus();
    form->regstext->setFocus();
    EXPECT_EQ(form->tpanel->text(), u"N") << "a blank panel box becomes N";
    form->tsname->setText(QString());
    // The x is typed between two digits to show that it is dropped while the digits around it
    // stay.
    QTest::keyClicks(form->tsname, QStringLiteral("3x0"));
    EXPECT_EQ(form->tsname->text(), u"30") << "width boxes take digits only";
    form->HIDEBILL->setChecked(true);
    QTest::keyClick(form->regstext, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());

    auto again = openDeptt();
    EXPECT_EQ(again->tsname->text(), u"30");
    EXPECT_EQ(again->reqtime->currentText(), u"True");
    // isVisibleTo asks about the picker's own state relative to the form, so the answer does not
    // depend on the form being on screen.
    EXPECT_FALSE(again->fdate->isVisibleTo(again.get())) << "the date pickers show until Req. Time is left";
    EXPECT_FALSE(again->HIDEBILL->isChecked()) << "ticks are not remembered";
}

TEST_F(HospitalReportFormsTest, TheDailySummaryDialogSaysItHasNoReportAndCancelCloses)
{
    openForm(QStringLiteral("dsummary"), {}, false);
    // A QPointer turns null when its widget is deleted, so the last check holds whether Cancel
    // hides the dialog or destroys it.
    QPointer<dsummary> dialog;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<dsummary*>(w))
            dialog = d;
    ASSERT_TRUE(dialog) << "opened by name, as the daily summary item opens it";
    EXPECT_EQ(dialog->fdate->date(), QDate::currentDate());
    EXPECT_EQ(dialog->tdate->date(), QDate::currentDate());
    ui().expectMessage(QStringLiteral("There is no daily summary report"));
    QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    // The message is expected anew for each button, as both Command2 and Command1 must give it.
    ui().expectMessage(QStringLiteral("There is no daily summary report"));
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    EXPECT_TRUE(!dialog || !dialog->isVisible());
}

}  // namespace
}  // namespace vitalora::test
