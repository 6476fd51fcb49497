// The revenue report forms driven as a clerk drives them: the ranges of all three (a one-day range
// is the whole day, a line of 23:59:30 in; a line without a concession percentage nets its whole
// amount); the department report (the department list on leaving its box, bill numbers compared
// as text, IPD by discharge and OPD, a backwards range refused in either mode, "No record found",
// "E&xit" storing the inputs and Escape not, dates always today, opened by name, its text report);
// the detail revenue form (the detail revenue report's rows, its widths under F5, the department
// list left with Escape giving every department, its text report); the discharged patients'
// revenue form (no department chosen, one registration, a department missing from the master,
// its text report, two desks printing at once).

#include "reports/standard_report_runs.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/scripted_ui.h"

#include "data/queries.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/report_viewer_form.h"
#include "printing/text_print_forms.h"
#include "reportkit/report_form_frame.h"
#include "reports/ipd_reports.h"
#include "reports/revenue_report_forms.h"
#include "reports/revenue_reports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/search_list_form.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextStream>
#include <QRegularExpression>
#include <QTest>

namespace vitalora::test {
namespace revenue_report_forms_test {

// Text goes through fromLatin1, so the literals stay within Latin-1. The values bind to the
// question marks in order, and a statement without any passes none.
void revSql(const char* text, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(text), std::move(values)));
}

// The year is fixed at 2026, so the data and the expected rows do not move with the calendar. With
// the defaults, on(3, 5) is 5 March at 10:00:00.
QDateTime on(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

QString latin1(const char* text)
{
    return QString::fromLatin1(text);
}

// The one moment goes into both bdate and admission. The registration starts undischarged with its
// money columns at zero, so the amounts the tests expect come from the BILLTR lines added by
// line().
void registration(const char* patno, const char* typ, const char* billno, const char* pcode, const QDateTime& when)
{
    revSql("insert into BILLS (Patno, typ, billno, Pcode, bdate, admission, discharge, totalamt, dptcons, consa, amt) "
           "values (?, ?, ?, ?, ?, ?, 'N', 0, 0, 0, 0)",
           {latin1(patno), latin1(typ), latin1(billno), latin1(pcode), when, when});
}

// Call it after registration(): an update for a Patno that is not there changes no row and raises
// no error.
void dischargedAt(const char* patno, const QDateTime& when)
{
    revSql("update BILLS set discharge = 'Y', disdate = ? where Patno = ?", {when, latin1(patno)});
}

// A line of the service; a null percentage when consp is negative.
void line(const char* patno, const char* sno, const char* icode, const char* descr, double amt, double consp,
          const QDateTime& when)
{
    // Quantity is always 1, so rate and amt take the same figure, and fromdate and bdate the same
    // moment. A consp of 0 is stored as a real zero; only a negative one becomes a null, typed as
    // a double so that it still binds as a number.
    revSql("insert into BILLTR (Patno, sno, icode, power, descr, fromdate, bdate, qty, rate, amt, consp, adate) "
           "values (?, ?, ?, '', ?, ?, ?, 1, ?, ?, ?, 'Y')",
           {latin1(patno), latin1(sno), latin1(icode), latin1(descr), when, when, amt, amt,
            consp < 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(consp)});
}

// March on two departments and a service whose department the master lacks: OPD visits and bills
// (a line at 23:59:30 of the 10th without a concession percentage), IPD admissions discharged on
// the 8th, at 23:59:30 of the 10th and on the 11th, and one not discharged.
void revenueMarch()
{
    revSql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Shah')");
    revSql("insert into DMAST (code, name, main, type) values ('D1', 'Laboratory', 'Y', '1'), "
           "('D2', 'Radiology', 'Y', '1')");
    // S9 belongs to DX, which DMAST does not hold. The detail revenue rows leave its line out,
    // while the discharged revenue rows show it under the bare code DX.
    revSql("insert into SERVICE (code, name, grp) values ('S1', 'CBC', 'D1'), ('S2', 'X-Ray', 'D2'), "
           "('S9', 'Diet', 'DX')");
    // O1's three lines lie on the 5th, 10th and 11th, so a one-day range must pick by line date
    // and not take the bill whole.
    registration("O1", "O", "B1", "P1", on(3, 5, 9));
    line("O1", "1", "S1", "CBC", 500, 10, on(3, 5));
    line("O1", "2", "S2", "X-Ray", 300, -1, on(3, 10, 23, 59, 30));
    line("O1", "3", "S1", "CBC", 200, 0, on(3, 11, 9));
    // G1 sits exactly on the first instant of the 10th, which tests the lower edge of a day. Its
    // number B10 sorts as text between B1 and B2, which the bill number range relies on.
    registration("G1", "G", "B10", "P2", on(3, 10, 0, 0));
    line("G1", "1", "S1", "CBC", 250, 0, on(3, 10, 0, 0));
    // I1 has lines from 2 February to 2 March but is discharged on 8 March. A report that goes by
    // discharge date takes it whole on the 8th; one that goes by line date does not.
    registration("I1", "I", "B2", "P1", on(2, 1));
    line("I1", "1", "S1", "CBC", 1000, 20, on(2, 2));
    line("I1", "2", "S2", "X-Ray", 400, -1, on(3, 1));
    line("I1", "3", "S9", "Diet", 500, 10, on(3, 2));
    dischargedAt("I1", on(3, 8, 12));
    registration("I2", "I", "B3", "P2", on(3, 9));
    line("I2", "1", "S1", "CBC", 600, 0, on(3, 9));
    // The last half minute of the 10th: an end date compared as midnight, or cut to 23:59:00,
    // would lose this admission.
    dischargedAt("I2", on(3, 10, 23, 59, 30));
    registration("I3", "I", "B4", "P2", on(3, 4));
    line("I3", "1", "S1", "CBC", 700, 0, on(3, 5));
    registration("I4", "I", "B5", "P1", on(3, 9));
    line("I4", "1", "S2", "X-Ray", 800, 0, on(3, 10));
    // Midnight of the 11th is the first instant outside a range ending on the 10th, so I4 must be
    // missing from discharge-date rows for that day although its line is dated the 10th.
    dischargedAt("I4", on(3, 11, 0, 0));
}

// The run date the writers print, whatever today is.
QString withoutRunDay(QString text)
{
    const QDate today = QDate::currentDate();
    // The three formats cannot match each other's text, since they differ in separator or in the
    // month's letters, so the order of the replacements does not matter. The English locale keeps
    // the month name the same on every machine.
    for (const QString& format : {latin1("dd/MMM/yyyy"), latin1("dd/MM/yyyy"), latin1("dd-MM-yyyy")}) {
        const QString day = QLocale(QLocale::English).toString(today, format);
        // The time after the date is optional, with or without seconds and AM or PM, and goes with
        // it: "05/03/2026 10:15:20 AM" becomes the marker alone. Left in, the time would change
        // the golden bytes on each run.
        text.replace(QRegularExpression(QRegularExpression::escape(day) + latin1("( \\d+:\\d\\d(:\\d\\d)?( [AP]M)?)?")),
                     latin1("<today>"));
    }
    return text;
}

class RevenueReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        // The base set-up comes before anything of this fixture, and the March rows go in last,
        // through the connection that executeQuery uses.
        StandardReportRunTest::SetUp();
        registerRevenueReportForms();
        registerReportViewerForm();
        // A fixed hospital heading, so that printed reports compared byte for byte do not depend
        // on settings.
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
        revenueMarch();
    }
    void TearDown() override
    {
        // Clears the multi-select picker, so that the choice scripted by one test cannot answer in
        // the next.
        installMultiSelectPicker(nullptr);
        // Closed forms and viewers can still exist as widgets, and a form opened by name has no
        // owner in the test, so they are deleted here, before the base class tears down.
        // topLevelWidgets returns a list by value, so deleting while looping does not disturb the
        // iteration.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w) || qobject_cast<deptrep*>(w) || qobject_cast<frmdetrev*>(w) ||
                qobject_cast<FRMDISPATREV*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    // Types a date into a date box as the clerk does, day first.
    static void typeDate(QDateEdit* box, const QDate& day)
    {
        box->setFocus();
        // Typing starts in the day section and the box moves on by itself as each section fills:
        // 10 March 2026 is typed as 10032026. The check below catches a box that shows its
        // sections in another order.
        box->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(box, day.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(box->date(), day) << box->objectName().toStdString();
    }

    // Types into a box and leaves it with Enter, which moves on as Tab does.
    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        // The old text is deleted explicitly because an empty new text types no key and would
        // otherwise leave it in place. Enter then runs the box's own check, which may open a modal
        // list, so any answer to that list must be queued before this call.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The search list: the keys typed on its grid and Enter, or Escape when keys is null.
    void answerList(const char* keys, QString* caption = nullptr)
    {
        // Only queues the answer; the handler runs later, when the list opens. The string that
        // caption points to must therefore live until then, and the test should call
        // modal().verifyDone() to prove that the list did open.
        modal().expectForm(QStringLiteral("lISTfORM"), [keys, caption](QWidget* form) {
            auto* list = static_cast<lISTfORM*>(form);
            if (caption)
                *caption = list->windowTitle();
            if (!keys) {
                QTest::keyClick(list->grid(), Qt::Key_Escape);
                return;
            }
            // The typed letters search the grid: "Rad" lands on Radiology, and Enter returns its
            // code D2.
            QTest::keyClicks(list->grid(), QString::fromLatin1(keys));
            QTest::keyClick(list->grid(), Qt::Key_Return);
        });
    }

    // The text report without the run date.
    QString printedText(const std::function<void()>& press) { return withoutRunDay(printedBy(press)); }

    // One "caption:width" per column in print order, so a single comparison covers the order, the
    // captions, the widths and any column left out.
    static QString captionsOf(const reportColumnList& columns)
    {
        QStringList got;
        for (const auto& entry : columns)
            got.append(QString(entry.value->CAPTION).trimmed() + u':' + QString::number(entry.value->Length));
        return got.join(u' ');
    }
};

// ---- The ranges of the three forms ----

TEST_F(RevenueReportFormsTest, OneDayIsTheWholeDayAndANullConcessionNetsTheWholeAmountOnEveryForm)
{
    struct Case {
        const char* name;
        // A plain function pointer, so each case builds a fresh procedure when it runs.
        ReportProcedure (*report)();
        QVariantMap inputs;
        QStringList departments;   // FRMDISPATREV's choice
        QStringList fields;
        QStringList rows;
    };
    // Both ends of every range below are midnight of the same day. A row later that day appears
    // only because the report stretches the end date to the whole day.
    const QDateTime day10 = on(3, 10, 0, 0);
    const QDateTime day8 = on(3, 8, 0, 0);
    const QStringList depRev{"patno", "bdate", "amt"};
    const QStringList detRev{"dname", "patno", "gamt", "billconsamt", "billamt"};
    const QStringList disRev{"DeptName", "Patno", "ServiceName", "Tamt", "conc", "Amt"};
    // Option1 selects by date range; Option3 true means IPD and false OPD. Row texts join the
    // fields with a bar and show times to the minute, so 23:59:30 reads 23:59. In the department
    // report IPD goes by line date, which is why I4 appears on the 10th; in the other two it goes
    // by discharge date, so I4 is absent there. For I1, 20 % of 1000 gives a concession of 200 and
    // a net of 800.
    const Case cases[] = {
        {"department report, OPD, 10 March: the line of 00:00 and not the 11th's",
         departmentFormReport,
         {{"dcode", "D1"}, {"fdate", day10}, {"ToDate", day10}, {"Option1", true}, {"Option3", false}},
         {},
         depRev,
         {"G1|2026-03-10 00:00|250"}},
        {"department report, OPD, 10 March: the line of 23:59:30",
         departmentFormReport,
         {{"dcode", "D2"}, {"fdate", day10}, {"ToDate", day10}, {"Option1", true}, {"Option3", false}},
         {},
         depRev,
         {"O1|2026-03-10 23:59|300"}},
        {"department report, IPD, 10 March: the line of the admission discharged on the 11th",
         departmentFormReport,
         {{"dcode", "D2"}, {"fdate", day10}, {"ToDate", day10}, {"Option1", true}, {"Option3", true}},
         {},
         depRev,
         {"I4|2026-03-10 10:00|800"}},
        {"detail revenue, 10 March: OPD by line date (23:59:30 in, no percentage: net = gross), IPD discharged at "
         "23:59:30 whole",
         detailRevenueFormReport,
         {{"kvdate1", day10}, {"kvDate2", day10}},
         {},
         detRev,
         {"Laboratory|I2|600|0|600", "Laboratory|G1|250|0|250", "Radiology|O1|300|0|300"}},
        {"detail revenue, 8 March: the IPD bill discharged that day whole, its line of February too",
         detailRevenueFormReport,
         {{"kvdate1", day8}, {"kvDate2", day8}},
         {},
         detRev,
         {"Laboratory|I1|1000|200|800", "Radiology|I1|400|0|400"}},
        {"discharged revenue, 10 March: discharged at 23:59:30",
         dischargeRevenueFormReport,
         {{"kvdate1", day10}, {"kvDate2", day10}},
         {"D1", "D2"},
         disRev,
         {"Laboratory|I2|CBC|600|0|600"}},
        {"discharged revenue, 8 March: no percentage nets the whole amount",
         dischargeRevenueFormReport,
         {{"kvdate1", day8}, {"kvDate2", day8}},
         {"D1", "D2"},
         disRev,
         {"Laboratory|I1|CBC|1000|200|800", "Radiology|I1|X-Ray|400|0|400"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRequest r;
        r.inputs = c.inputs;
        // The collection is set for every case, empty for the two reports whose cases choose no
        // department list.
        r.collections.insert(QStringLiteral("deptList"), c.departments);
        EXPECT_EQ(reportRowTexts(c.report(), r, c.fields), c.rows);
    }
}

// ---- deptrep ----

class DepartmentReportFormTest : public RevenueReportFormsTest {
protected:
    // The caller owns the form, so it closes and is destroyed at the end of the caller's scope.
    std::unique_ptr<deptrep> openDeptrep()
    {
        auto form = shown(new deptrep);
        return form;
    }
    // Reads the rows from the form's present inputs without pressing a button, so the checks
    // behind preview and dosprint, such as the date range, are not run here.
    static QStringList rows(deptrep& form, const QStringList& fields = {"patno", "sname", "amt"})
    {
        return reportRowTexts(departmentFormReport(), form.frame->request(reportKind::Viewer), fields);
    }
};

// One form goes through all the steps, and each step builds on the inputs left by the one before:
// D1 stays chosen throughout, and the March dates stay until the backwards range is set.
TEST_F(DepartmentReportFormTest, TheClerkPicksTheDepartmentRangeAndKindAndTheRowsFollow)
{
    auto form = openDeptrep();
    EXPECT_EQ(form->fdate->date(), QDate::currentDate());
    EXPECT_TRUE(form->Option1->isChecked());
    EXPECT_TRUE(form->Option3->isChecked());
    EXPECT_TRUE(form->TEXT3->isEnabled());
    EXPECT_FALSE(form->Text1->isVisibleTo(form.get()));

    // An unknown code: the department list opens and the choice takes its place.
    QString caption;
    // Queued before the code is typed, because leaving the box with Enter opens the list at once.
    answerList("Rad", &caption);
    typeInto(form->dcode, QStringLiteral("ZZ"));
    modal().verifyDone();
    EXPECT_EQ(caption, u"Choose the  Department");
    EXPECT_EQ(form->dcode->text(), u"D2");
    typeInto(form->dcode, QStringLiteral("d1"));
    EXPECT_EQ(form->dcode->text(), u"D1") << "a known code as the master holds it";

    typeDate(form->fdate, QDate(2026, 3, 1));
    typeDate(form->ToDate, QDate(2026, 3, 31));
    // I1's Laboratory line is dated 2 February and falls out, although I1 is discharged in March:
    // here the line date decides.
    EXPECT_EQ(rows(*form), (QStringList{"I3|CBC|700", "I2|CBC|600"})) << "IPD lines of Laboratory dated in March";
    // Spaces and small letters around the mark are accepted: " y " filters as Y does.
    typeInto(form->TEXT3, QStringLiteral(" y "));
    EXPECT_EQ(rows(*form), QStringList{"I2|CBC|600"}) << "discharged only";
    typeInto(form->TEXT3, QStringLiteral("n"));
    EXPECT_EQ(rows(*form), QStringList{"I3|CBC|700"}) << "not yet discharged";
    // A null mark must count as not discharged; a plain comparison with 'N' in SQL would drop the
    // row.
    revSql("update BILLS set discharge = null where Patno = 'I3'");
    EXPECT_EQ(rows(*form), QStringList{"I3|CBC|700"}) << "no discharge mark: not discharged";

    QTest::mouseClick(form->Option4, Qt::LeftButton);
    EXPECT_FALSE(form->TEXT3->isEnabled());
    EXPECT_FALSE(form->lblDischarge->isEnabled());
    EXPECT_EQ(rows(*form), (QStringList{"O1|CBC|500", "G1|CBC|250", "O1|CBC|200"}))
        << "OPD visits and bills; the discharge box ignored";

    // By bill number, compared as text: B10 lies between B10 and B2, B1 does not.
    QTest::mouseClick(form->Option2, Qt::LeftButton);
    EXPECT_TRUE(form->Text1->isVisible());
    EXPECT_FALSE(form->fdate->isVisible());
    // As text B1 < B10 < B2, so the range B10 to B2 holds G1 but not O1. I1 carries B2 itself but
    // is an IPD admission, so it stays out while OPD is chosen.
    typeInto(form->Text1, QStringLiteral("B10"));
    typeInto(form->Text2, QStringLiteral("B2"));
    EXPECT_EQ(rows(*form), QStringList{"G1|CBC|250"});
    typeInto(form->Text1, QStringLiteral("B1"));
    EXPECT_EQ(rows(*form), (QStringList{"O1|CBC|500", "G1|CBC|250", "O1|CBC|200"})) << "any line date of the bills";

    // The dates are checked in either mode.
    form->fdate->setDate(QDate(2026, 3, 31));
    form->ToDate->setDate(QDate(2026, 3, 1));
    // The message is queued before the click that raises it, and verifyDone afterwards proves that
    // it was shown.
    ui().expectMessage(QStringLiteral("The value in the From Field cannot be bigger than the value in the To field"));
    QTest::mouseClick(form->preview, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_FALSE(shownReportViewer());

    // Back to the date range, now over May, where no line exists: the range is valid and the
    // report is merely empty, so the other message comes.
    QTest::mouseClick(form->Option1, Qt::LeftButton);
    form->fdate->setDate(QDate(2026, 5, 1));
    form->ToDate->setDate(QDate(2026, 5, 2));
    ui().expectMessage(QStringLiteral("No record found"));
    QTest::mouseClick(form->preview, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_FALSE(shownReportViewer());

    // "Pre&view": the viewer, grouped by service, under the department's name.
    form->fdate->setDate(QDate(2026, 3, 1));
    form->ToDate->setDate(QDate(2026, 3, 31));
    QTest::mouseClick(form->preview, Qt::LeftButton);
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], u" Department Report For (Laboratory)");
    EXPECT_EQ(captionsOf(*viewer->definition.COLL),
              u"DATE:14 Resistration:15 Patient Name:20 Service Name:20 Amount:13 Status:6");
}

TEST_F(DepartmentReportFormTest, ABlankDepartmentOpensTheListAndTheButtonsDoNothingWithoutOne)
{
    auto form = openDeptrep();
    form->dcode->setFocus();
    answerList(nullptr);
    QTest::keyClick(form->dcode, Qt::Key_Return);
    modal().verifyDone();
    EXPECT_EQ(form->dcode->text(), u"") << "Escape in the list leaves the box blank";
    // Counting messages before and after shows that the two buttons stay silent without a
    // department, not merely that no viewer opens.
    const qsizetype before = ui().messages().size();
    QTest::mouseClick(form->preview, Qt::LeftButton);
    QTest::mouseClick(form->dosprint, Qt::LeftButton);
    EXPECT_EQ(ui().messages().size(), before);
    EXPECT_FALSE(shownReportViewer());
}

TEST_F(DepartmentReportFormTest, ExitStoresTheInputsEscapeDoesNotAndTheDatesOpenOnToday)
{
    {
        // The inner scope destroys this form, so the next one can get its values only from what
        // was stored.
        auto form = openDeptrep();
        typeInto(form->dcode, QStringLiteral("D2"));
        typeInto(form->TEXT3, QStringLiteral("Y"));
        form->fdate->setDate(QDate(2026, 3, 1));
        QTest::keyClick(form->TEXT3, Qt::Key_F5);
        ASSERT_TRUE(form->Frame1->isVisible());
        typeInto(form->tsname, QStringLiteral("30"));
        // Exit is the step that stores the inputs: D2, Y and the width of 30 are expected back
        // below, the From date is not.
        QTest::mouseClick(form->Exit, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    }
    {
        auto form = openDeptrep();
        EXPECT_EQ(form->dcode->text(), u"D2");
        EXPECT_EQ(form->TEXT3->text(), u"Y");
        EXPECT_EQ(form->tsname->text(), u"30");
        EXPECT_EQ(form->fdate->date(), QDate::currentDate()) << "the dates are not taken from memory";
        EXPECT_TRUE(form->Frame1->isHidden());
        // The change to D1 is left with Escape, so the third form must still open with D2.
        typeInto(form->dcode, QStringLiteral("D1"));
        QTest::keyClick(form->dcode, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
    }
    auto form = openDeptrep();
    EXPECT_EQ(form->dcode->text(), u"D2") << "Escape stored nothing";

    // The main window's department report opens the form by name.
    openForm(QStringLiteral("deptrep"), {}, false);
    // openForm hands back nothing here, so the new form is found among the top-level widgets,
    // skipping the one this test already holds. TearDown deletes it.
    QPointer<deptrep> opened;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<deptrep*>(w); d && d != form.get())
            opened = d;
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->windowTitle(), u"Department Report");
}

TEST_F(DepartmentReportFormTest, DosPrintWritesTheTextReportOfMarchAsItsGoldenBytes)
{
    auto form = openDeptrep();
    typeInto(form->dcode, QStringLiteral("D1"));
    QTest::mouseClick(form->Option4, Qt::LeftButton);
    form->fdate->setDate(QDate(2026, 3, 1));
    form->ToDate->setDate(QDate(2026, 3, 31));
    const QString text = printedText([&] { QTest::mouseClick(form->dosprint, Qt::LeftButton); });
    // The run date is already replaced by a marker, so the bytes depend only on the March data,
    // the heading lines and the layout.
    EXPECT_TRUE(matchesGoldenBytes(text.toLatin1(), QStringLiteral("department_report_march.txt")));
    EXPECT_TRUE(text.contains(u"Department Report For (Laboratory)"));
    // The name comes from G1, an OPD bill, so it also shows that bills print along with visits.
    EXPECT_TRUE(text.contains(u"Vikram Shah"));
}

// ---- frmdetrev ----

class DetailRevenueFormTest : public RevenueReportFormsTest {};

TEST_F(DetailRevenueFormTest, TheFormGivesTheDetailRevenueReportsRowsUnderItsWidthsAndHeading)
{
    auto form = shown(new frmdetrev);
    typeDate(form->kvdate1, QDate(2026, 3, 1));
    typeDate(form->kvDate2, QDate(2026, 3, 10));
    const QStringList fields{"dname", "billno", "patno", "bdate", "pname", "descr", "gamt", "billconsamt", "billamt"};
    // The same period is asked of the standard report and of the form, and the rows must agree
    // field by field.
    const QStringList fromMenu =
        reportRowTexts(detailRevenueReport(), periodRequest("printDetailRevenuSummary", {}, QDate(2026, 3, 1),
                                                            QDate(2026, 3, 10)),
                       fields);
    EXPECT_EQ(reportRowTexts(detailRevenueFormReport(), form->frame->request(reportKind::Viewer), fields), fromMenu);
    // The six lines are I1's CBC and X-Ray, I2's CBC, O1's of the 5th and the 10th, and G1's. I1's
    // Diet line drops out for want of its department, O1's third line is dated the 11th, and I4 is
    // discharged on the 11th.
    EXPECT_EQ(fromMenu.size(), 6) << fromMenu.join(u'\n').toStdString();

    // One department; an unknown code opens the list, Escape empties the box: every department.
    typeInto(form->tdept, QStringLiteral("d2"));
    EXPECT_EQ(form->tdept->text(), u"D2");
    EXPECT_EQ(reportRowTexts(detailRevenueFormReport(), form->frame->request(reportKind::Viewer), {"dname", "patno"}),
              (QStringList{"Radiology|I1", "Radiology|O1"}));
    QString caption;
    // Escape leaves the box empty, which on this form means every department; in deptrep an empty
    // box stops the buttons instead.
    answerList(nullptr, &caption);
    typeInto(form->tdept, QStringLiteral("XX"));
    modal().verifyDone();
    EXPECT_EQ(caption, u"Select Departments");
    EXPECT_EQ(form->tdept->text(), u"");

    // The widths under F5: 0 or blank drops a column, Net Amt always prints.
    QTest::keyClick(form->kvdate1, Qt::Key_F5);
    ASSERT_TRUE(form->Frame1->isVisible());
    EXPECT_EQ(captionsOf(detailRevenueFormReport().columns(form->frame->request(reportKind::Viewer))),
              u"Billno:10 Regn No.:10 Date:12 Name:20 Service:25 Gross Amt:11 Concesison:9 Net Amt:11");
    // Three kinds of change at once: 0 drops the registration column, a blank drops the
    // concession, and 24 widens the name.
    typeInto(form->txtpatno, QStringLiteral("0"));
    typeInto(form->kvcons, QString());
    typeInto(form->txtname, QStringLiteral("24"));
    EXPECT_EQ(captionsOf(detailRevenueFormReport().columns(form->frame->request(reportKind::Viewer))),
              u"Billno:10 Date:12 Name:24 Service:25 Gross Amt:11 Net Amt:11");
    // With every width that can be dropped at 0, the net amount is left as the only column.
    for (QLineEdit* box : {form->txtbillno, form->txtdate, form->txtserv, form->kvgross})
        typeInto(box, QStringLiteral("0"));
    typeInto(form->txtname, QStringLiteral("0"));
    EXPECT_EQ(captionsOf(detailRevenueFormReport().columns(form->frame->request(reportKind::Viewer))), u"Net Amt:11");

    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    form->PrintFrame1->cmdPrint->click();
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], u"Detail Reveune Report from 01/03/2026 To 10/03/2026");
    delete viewer;
    QTest::keyClick(form->kvdate1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());

    // The first form was left with Escape, yet its widths and dates return, unlike those of
    // deptrep. A stored 0 comes back as 0, while the blank concession width returns to its 9.
    auto again = shown(new frmdetrev);
    EXPECT_EQ(again->txtname->text(), u"0") << "the widths come back";
    EXPECT_EQ(again->kvcons->text(), u"9") << "a blank box is not remembered";
    EXPECT_EQ(again->kvdate1->date(), QDate(2026, 3, 1));
}

TEST_F(DetailRevenueFormTest, TheTextReportOfTheFirstTenDaysOfMarchReadsAsItsGoldenBytes)
{
    auto form = shown(new frmdetrev);
    typeDate(form->kvdate1, QDate(2026, 3, 1));
    typeDate(form->kvDate2, QDate(2026, 3, 10));
    const QString text = printedText([&] {
        form->PrintFrame1->setOutputKind(reportKind::TextPrint);
        form->PrintFrame1->cmdPrint->click();
    });
    EXPECT_TRUE(matchesGoldenBytes(text.toLatin1(), QStringLiteral("detail_revenue_form_march.txt")));
    EXPECT_TRUE(text.contains(u"Detail Reveune Report from 01/03/2026 To 10/03/2026"));
}

// ---- FRMDISPATREV ----

class DischargeRevenueFormTest : public RevenueReportFormsTest {
protected:
    // The chosen departments are a member of the form and not one of its input boxes, so they are
    // added to the request by hand under the key the report reads.
    static QStringList rows(FRMDISPATREV& form, const QStringList& fields = {"DeptName", "Patno", "Tamt", "conc", "Amt"})
    {
        ReportRequest r = form.frame->request(reportKind::Viewer);
        r.collections.insert(QStringLiteral("deptList"), form.deptList);
        return reportRowTexts(dischargeRevenueFormReport(), r, fields);
    }
};

TEST_F(DischargeRevenueFormTest, DepartmentsMustBeChosenAndOneRegistrationDropsTheRegistrationColumn)
{
    auto form = shown(new FRMDISPATREV);
    typeDate(form->kvdate1, QDate(2026, 3, 1));
    typeDate(form->kvDate2, QDate(2026, 3, 31));
    // Printing without a department is refused with a message that has no icon, and the focus
    // moves to the button that opens the choice.
    ui().expectMessage(QStringLiteral("Please Select Departments"));
    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    form->PrintFrame1->cmdPrint->click();
    ui().verifyDone();
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::None);
    EXPECT_FALSE(shownReportViewer());
    EXPECT_EQ(QApplication::focusWidget(), form->deptbtn);

    // Scripts what the picker will return; Enter on the button then opens it.
    pickNextCodes({QStringLiteral("D1"), QStringLiteral("DX")});
    QTest::keyClick(form->deptbtn, Qt::Key_Return);
    EXPECT_EQ(form->deptList, (QStringList{"D1", "DX"}));
    // I4 is discharged in March too, but its only line is Radiology, which was not chosen. I3 is
    // never discharged. The rows sort by the name shown, so the bare code DX comes before
    // Laboratory.
    EXPECT_EQ(rows(*form), (QStringList{"DX|I1|500|50|450", "Laboratory|I1|1000|200|800", "Laboratory|I2|600|0|600"}))
        << "discharged in March only, the department missing from the master under its code, 500 at 10 % nets 450";

    form->PrintFrame1->cmdPrint->click();
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], u"Discharge Patient Revenue  From 01/03/2026 To 31/03/2026");
    EXPECT_EQ(captionsOf(*viewer->definition.COLL),
              u"Regn No.:10 Date:12 Service:20 Total Amt.:12 Concession:12 Net Amt.:12");
    // Deleted so that the next shownReportViewer call can find only the viewer of the next print.
    delete viewer;

    // One registration: a registration not discharged opens the list of the discharged.
    QString caption;
    answerList("I2", &caption);
    // I3 exists but is not discharged, so its number is not accepted and the list opens; the
    // choice of I2 replaces it.
    typeInto(form->tpatno, QStringLiteral("I3"));
    modal().verifyDone();
    EXPECT_EQ(caption, u"Search form");
    EXPECT_EQ(form->tpatno->text(), u"I2");
    EXPECT_EQ(rows(*form), QStringList{"Laboratory|I2|600|0|600"});
    form->PrintFrame1->cmdPrint->click();
    viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], u"Discharge Patient Revenue  For RegNo. I2");
    // With a single registration its number stands in the heading, and the column that would
    // repeat it on each line is left out.
    EXPECT_EQ(captionsOf(*viewer->definition.COLL), u"Date:12 Service:20 Total Amt.:12 Concession:12 Net Amt.:12");
    delete viewer;

    // The picker closed without a choice clears the earlier one.
    pickNextCodes({});
    QTest::mouseClick(form->deptbtn, Qt::LeftButton);
    EXPECT_TRUE(form->deptList.isEmpty());
    ui().expectMessage(QStringLiteral("Please Select Departments"));
    form->PrintFrame1->cmdPrint->click();
    ui().verifyDone();
}

TEST_F(DischargeRevenueFormTest, TheFormsRowsAreTheStandardReportsAndItsTextReportReadsAsItsGoldenBytes)
{
    auto form = shown(new FRMDISPATREV);
    typeDate(form->kvdate1, QDate(2026, 3, 1));
    typeDate(form->kvDate2, QDate(2026, 3, 31));
    pickNextCodes({QStringLiteral("D1"), QStringLiteral("D2")});
    form->deptbtn->click();
    // The standard report takes its departments under colldpt where the form's report reads
    // deptList. The rows can agree only while periodRequest's default period takes in the same
    // discharges as the form's March.
    ReportRequest standard = periodRequest("PrintDischPatRevenueReport");
    standard.collections.insert(QStringLiteral("colldpt"), {QStringLiteral("D1"), QStringLiteral("D2")});
    const QStringList fields{"DeptName", "Patno", "bdate", "ServiceName", "Tamt", "conc", "Amt"};
    EXPECT_EQ(rows(*form, fields), reportRowTexts(dischargedRevenueReport(), standard, fields));

    const QString text = printedText([&] {
        form->PrintFrame1->setOutputKind(reportKind::TextPrint);
        form->PrintFrame1->cmdPrint->click();
    });
    EXPECT_TRUE(matchesGoldenBytes(text.toLatin1(), QStringLiteral("discharge_revenue_form_march.txt")));
    EXPECT_TRUE(text.contains(u"Discharge Patient Revenue  From 01/03/2026 To 31/03/2026"));
}

VITALORA_CHILD(dischargeRevenueDesk)
{
    // The body runs in a process of its own on the parent test's database, which gives two real
    // connections to the same data. Scripted dialogs replace the real ones, so no message box
    // waits for a person.
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    QTextStream out(stdout);
    const QDateTime day = QDate::fromString(args.value(0), Qt::ISODate).startOfDay();
    // Repeated so that the runs of the two processes overlap many times; a single report each
    // could finish before the other began.
    for (int i = 0; i < 15; ++i) {
        ReportRequest r;
        r.inputs = {{"kvdate1", day}, {"kvDate2", day}, {"tpatno", ""}};
        r.collections.insert(QStringLiteral("deptList"), {QStringLiteral("D1"), QStringLiteral("D2")});
        // One line per run, ended by a newline, so that the parent can match whole lines and count
        // them.
        out << "rows:" << reportRowTexts(dischargeRevenueFormReport(), r, {"Patno", "Tamt"}).join(u',') << '\n';
    }
    return 0;
}

// Two workstations print the discharged patients' revenue at once, one for 8 March, one for 10
// March: each prints the lines of its own run, never the other's.
TEST_F(DischargeRevenueFormTest, TwoDesksPrintingAtOnceForDifferentDaysEachPrintTheirOwnLines)
{
    // Both children are created before either is waited for; waiting in between would run the
    // desks one after the other and test nothing shared.
    Child early(QStringLiteral("dischargeRevenueDesk"), {QStringLiteral("2026-03-08")});
    Child late(QStringLiteral("dischargeRevenueDesk"), {QStringLiteral("2026-03-10")});
    const ChildResult first = early.wait(120000);
    const ChildResult second = late.wait(120000);
    // The child's output goes into the failure message, since its own errors are otherwise not
    // seen here.
    ASSERT_EQ(first.exitCode, 0) << first.output.constData();
    ASSERT_EQ(second.exitCode, 0) << second.output.constData();
    // The match covers the whole line up to its newline, so a run that lost a row or took in one
    // of the other desk's brings the count below 15. I1's Diet line is absent because DX is not
    // among the departments asked for.
    EXPECT_EQ(first.output.count("rows:I1|1000,I1|400\n"), 15) << first.output.constData();
    EXPECT_EQ(second.output.count("rows:I2|600\n"), 15) << second.output.constData();
}

}  // namespace revenue_report_forms_test
}  // namespace vitalora::test
