// The panel and department report forms driven as a clerk drives them: frmpanelcons counts
// admissions per panel column (columns named by the program, captions from the panel codes, the
// last minute of the day inside) and remembers nothing; frmpanelconcrep asks for a panel first,
// follows its type list, prices every line at the hospital's own rate of the rate rule, prints
// with its own widths and remembers them; frmdeptrep prints on first use with the price list's
// widths, gives each room type a column of its own (past A999 too), keeps the first of two rates
// and stores its inputs only on "E&xit"; FRMOPDPANELREPORT asks for a panel, then a department,
// lists only registrations with a live line of the chosen departments and names only those
// services (golden text). Two workstations run the panel-wise room occupancy at once for
// different panels and each prints its own rows. All four forms open by name.

#include "standard_report_runs.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/scripted_ui.h"

#include "billing/service_rate.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/text_print_forms.h"
#include "reportkit/report_form_frame.h"
#include "reports/panel_report_forms.h"
#include "reports/panel_reports.h"
#include "reports/panel_revenue_report_forms.h"
#include "reports/price_list_reports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace panel_revenue_report_forms_test {

// Runs one statement against the test database. The question marks are filled from values in
// order, so a list that is out of step with the column list puts data in the wrong fields. The
// text passes through fromLatin1, so it must stay within Latin-1.
void revSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// The day is in March 2026, the period onMarch sets on the forms, so a row dated with this helper
// is inside the report unless a test means otherwise. The time defaults to 10:00, away from both
// ends of the day.
QDateTime march(int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// Stores one registration. Its numbers are built from patno, so "I1" gets bill B-I1, receipt R-I1
// and H-I1, and they stay unique as long as patno does. Every bill starts undischarged, in cash
// and by user ravi; a test that needs a discharge updates the row afterwards.
void revBill(const char* patno, const char* typ, const char* pcode, const char* panel, const QDateTime& bdate,
             const char* consultant = "DR1")
{
    // Fourteen columns take ten bound values and four literals. bdate is bound twice, the second
    // time as the admission time.
    revSql("insert into BILLS (Patno, typ, Pcode, Panel, bdate, admission, billno, rectno, hsno, consinch, discharge, "
           "CASHCREDIT, username, dept) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'CASH', 'ravi', 'RAD')",
           {latin(patno), latin(typ), latin(pcode), latin(panel), bdate, bdate, QStringLiteral("B-") + latin(patno),
            QStringLiteral("R-") + latin(patno), QStringLiteral("H-") + latin(patno), latin(consultant)});
}

// Stores one charged line. The receipt number is built the same way as in revBill, so line and
// bill agree on it, and when goes into both Bdate and fromdate.
void revLine(const char* patno, int sno, const char* icode, const char* descr, double qty, double amt, double consp,
             const QDateTime& when, const char* cancel = "N")
{
    // The rate is worked back from the amount: quantity 2 and amount 800 store a rate of 400. A
    // quantity of 0 stores a rate of 0, which keeps the division by zero out.
    revSql("insert into BILLTR (Patno, sno, icode, descr, qty, rate, amt, consp, rectno, Bdate, fromdate, cancel) "
           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {latin(patno), QString::number(sno), latin(icode), latin(descr), qty, qty == 0 ? 0 : amt / qty, amt, consp,
            QStringLiteral("R-") + latin(patno), when, when, latin(cancel)});
}

// A room line: the registration is in that room from then on.
void revRoom(const char* patno, int sno, const char* room, const QDateTime& from)
{
    // The room code goes into both icode and power, and the amount is 0, so the stay itself adds
    // no money to a report.
    revSql("insert into BILLTR (Patno, sno, icode, power, qty, amt, fromdate, Bdate) values (?, ?, ?, ?, 1, 0, ?, ?)",
           {latin(patno), QString::number(sno), latin(room), latin(room), from, from});
}

// The lines of a print that hold every one of the texts, without printer codes, their runs of
// blanks made one.
QStringList linesWith(const QString& print, const QStringList& texts)
{
    // The class includes the line feed, so the print has to be split into lines before the codes
    // are removed; the other way round would leave one long line. Only the control bytes go:
    // printable characters of a printer sequence stay in the line.
    static const QRegularExpression codes(QStringLiteral("[\\x00-\\x1f]"));
    QStringList found;
    for (QString line : print.split(u'\n')) {
        line.remove(codes);
        bool all = true;
        for (const QString& t : texts)
            all = all && line.contains(t);
        // The texts are looked for before the blanks are folded, so a search text such as " O1 "
        // is matched against the print's own spacing. What is returned is folded, so expected
        // lines are written with single blanks and an empty column leaves no trace in them.
        if (all)
            found.append(line.simplified());
    }
    return found;
}

// A file that can't be opened is reported as a failure and read as an empty string. EXPECT is used
// because ASSERT can only stand in a function returning void.
QString readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromLatin1(f.readAll());
}

// Common ground for the form tests here: three panels, two patients, two consultants, two
// departments and three services. The fixtures derived from it call its SetUp first and then add
// their own bills and rates.
class PanelRevenueFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        // 'A B-1' has a blank and a hyphen, so it can't serve unquoted as an SQL column name. A
        // report that turns panel codes into columns has to cope with it.
        revSql("insert into PANEL (code, Name) values ('CGHS', 'Central Govt'), ('ECHS', 'Ex-servicemen'), "
               "('A B-1', 'Bank Trust')");
        revSql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Shah')");
        revSql(
            "insert into CONSMAST (code, PRE, Name) values ('DR1', 'Dr.', 'Anil Mehta'), ('DR2', '', 'Bina Kapoor')");
        revSql("insert into DMAST (code, name, Main) values ('RAD', 'Radiology', 'Y'), ('PAT', 'Pathology', 'Y')");
        // These are the base rates the price tests start from: XR 500, BL 100 and EC 200. XR and
        // EC belong to RAD and BL to PAT, so choosing one department leaves out at least one
        // service.
        revSql("insert into SERVICE (code, name, rate, grp) values ('XR', 'X-RAY', 500, 'RAD'), "
               "('BL', 'Blood test', 100, 'PAT'), ('EC', 'ECG', 200, 'RAD')");
        app().headLines = {QStringLiteral("City Hospital"), QString(), QString(), QString()};
    }
    void TearDown() override
    {
        // The picker is installed globally, outside the fixture, so it is taken out here before
        // the base class tears down. Otherwise one test's picker could answer in the next test.
        installMultiSelectPicker(nullptr);
        StandardReportRunTest::TearDown();
    }

    // A form with the dates kvdate1 and kvDate2, on March 2026.
    template <typename Form> std::unique_ptr<Form> onMarch()
    {
        // Works for a form whose date boxes are named kvdate1 and kvDate2. frmpanelcons has fdate
        // and ToDate instead, so its test sets the dates itself. The caller owns the form and
        // keeps it alive while printing.
        auto form = shown(new Form);
        form->kvdate1->setDate(QDate(2026, 3, 1));
        form->kvDate2->setDate(QDate(2026, 3, 31));
        return form;
    }

    // The text print of a form's print frame.
    template <typename Form> QString printedByFrame(Form& form)
    {
        // The output kind is set before every click on print, so the result is text whatever the
        // frame was set to before.
        return printedBy([&] {
            form.PrintFrame1->setOutputKind(reportKind::TextPrint);
            QTest::mouseClick(form.PrintFrame1->cmdPrint, Qt::LeftButton);
        });
    }

    // F5 opens the widths, the clerk types the width into the box, F5 closes them again.
    static void typeWidth(QWidget* form, QLineEdit* box, const char* width)
    {
        // The key goes to the widget that has the focus, as it would for a clerk, and to the form
        // itself when nothing has it.
        QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_F5);
        // A failing ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with the old width.
        ASSERT_TRUE(box->isVisible());
        box->setFocus();
        // The box may already hold a stored or default width. Selecting it first makes the typed
        // digits replace it: typing 7 over 10 gives 7, not 107.
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(width));
        QTest::keyClick(box, Qt::Key_F5);
        EXPECT_FALSE(box->isVisible());
    }
};

TEST_F(PanelRevenueFormsTest, EveryFormOpensByName)
{
    registerPanelRevenueReportForms();
    for (const char* name : {"frmpanelcons", "frmpanelconcrep", "frmdeptrep", "FRMOPDPANELREPORT"}) {
        ASSERT_TRUE(isFormRegistered(QString::fromLatin1(name))) << name;
        // The call has to return while the form is still open, because the loop then looks for it
        // among the top-level windows.
        openForm(QString::fromLatin1(name), {}, false);
        // The form is found by its object name, so each form must carry the name it is registered
        // under. Hidden windows of the same name are passed over.
        QWidget* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                shown = w;
        ASSERT_NE(shown, nullptr) << name;
        shown->close(); // deleted on close
    }
}

// ---- frmpanelcons ----

TEST_F(PanelRevenueFormsTest, ConsultantReportCountsEachPanelInAColumnOfItsOwnUpToTheLastMinute)
{
    revBill("I1", "I", "P1", "CGHS", march(2));
    // 23:59:30 is later than 23:59:00, so an upper bound that stops at the minute would lose this
    // admission.
    revBill("I2", "I", "P1", "CGHS", march(31, 23, 59, 30)); // the last half minute of the day counts
    revBill("I3", "I", "P2", "A B-1", march(4));             // a code no column could be named after
    revBill("I4", "I", "P2", "", march(5));                  // no panel: "Other"
    revBill("I5", "I", "P2", "ZZZ", march(6), "DR2");        // a panel not on file: "Other"
    revBill("C1", "C", "P2", "CGHS", march(6));              // a cancelled admission
    revBill("O1", "O", "P2", "CGHS", march(6));              // an OPD visit
    // Midnight on 1 April is the first moment outside the period, so an upper bound that takes in
    // the next midnight would count it.
    revBill("I6", "I", "P2", "CGHS", QDateTime(QDate(2026, 4, 1), QTime(0, 0))); // the next day
    auto form = shown(new frmpanelcons);
    form->fdate->setDate(QDate(2026, 3, 1));
    form->ToDate->setDate(QDate(2026, 3, 31));
    EXPECT_FALSE(form->findChild<QGroupBox*>()) << "no width frame";

    const QString print = printedBy([&] { QTest::mouseClick(form->prncomm, Qt::LeftButton); });
    EXPECT_TRUE(print.contains(
        QStringLiteral("Patients Of Different Panels Administered By Consultants From 01/03/2026 To 31/03/2026")))
        << print.toStdString();
    const QStringList heads = linesWith(print, {QStringLiteral("Consultant Name")});
    ASSERT_EQ(heads.size(), 1) << print.toStdString();
    // The panel headings are only checked for being there, but "Other" must close the line, after
    // the columns of the panels on file.
    EXPECT_TRUE(heads[0].contains(QStringLiteral("A B-1")) && heads[0].contains(QStringLiteral("CGHS")) &&
                heads[0].contains(QStringLiteral("ECHS")) && heads[0].endsWith(QStringLiteral("Other")))
        << heads[0].toStdString();
    // A B-1, CGHS, ECHS (blank: none), Other.
    EXPECT_EQ(linesWith(print, {QStringLiteral("Anil Mehta")}), QStringList{"Anil Mehta 1.00 2.00 1.00"});
    // I5 is DR2's only admission and its panel ZZZ isn't on file, so the single 1.00 stands under
    // "Other". For DR1 the count is I3 under A B-1, I1 and I2 under CGHS and I4 under "Other"; if
    // C1, O1 and I6 slipped in, CGHS would show 5.00 instead of 2.00.
    EXPECT_EQ(linesWith(print, {QStringLiteral("Bina Kapoor")}), QStringList{"Bina Kapoor 1.00"});

    // A period without admissions, previewed: the viewer's own answer.
    form->fdate->setDate(QDate(2026, 1, 1));
    form->ToDate->setDate(QDate(2026, 1, 31));
    // The answer is scripted before the click that brings up the message, and verifyDone then
    // checks that the message really came.
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    QTest::mouseClick(form->prevcomm, Qt::LeftButton);
    ui().verifyDone();

    QTest::keyClick(form->prevcomm, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // Counted after the form has closed, since closing is a moment at which a form may store its
    // inputs. The pattern ends in "cons%", so settings of frmpanelconcrep don't match it.
    EXPECT_EQ(toNumber(openRecordset(SqlFragment(QStringLiteral(
                                         "select count(*) from TAGMEMO where tagname like 'frmpanelcons%'")))
                           .value(0)),
              0)
        << "the form remembers nothing";
}

// ---- frmpanelconcrep ----

class ConcessionFormTest : public PanelRevenueFormsTest {
protected:
    void SetUp() override
    {
        PanelRevenueFormsTest::SetUp();
        // The panel's own price must not reach the hospital's amount; the room's type must.
        revSql("insert into PANELSERVRATE (panel, icode, Rate, IPDRATE) values ('CGHS', 'XR', 300, 300)");
        // Room R1 is of type PVT. For PVT, XR has a rate of its own, 700 instead of 500, and
        // department PAT is charged at 150 percent, so BL comes to 150 instead of 100. EC has
        // neither and stays at 200.
        revSql("insert into RTYPE (code, name, orderno) values ('PVT', 'Private', 1)");
        revSql("insert into ROOMMAST (code, name, rtype) values ('R1', 'Suite', 'PVT')");
        revSql("insert into SRTWISE (icode, rcode, rate) values ('XR', 'PVT', 700)");
        revSql("insert into DPTRTYPEPERC (rtype, DCODE, PERC) values ('PVT', 'PAT', 150)");
        revBill("I1", "I", "P1", "CGHS", march(1));
        // I1 is discharged on 9 March, inside the period, so it still qualifies when only
        // discharged admissions are wanted.
        revSql("update BILLS set discharge = 'Y', disdate = ?, billno = 'B/10' where patno = 'I1'", {march(9)});
        // The room starts on 1 March at 09:00, before the service lines of 2 to 4 March. Those
        // lines therefore fall into the stay and take the PVT rates.
        revRoom("I1", 1, "R1", march(1, 9));
        revLine("I1", 2, "XR", "X-RAY", 2, 800, 0, march(2));
        revLine("I1", 3, "BL", "Blood test", 1, 120, 0, march(3)); // charged above the own rate
        // The 25 is a percentage: the line is charged at 200 less 25 percent, which is the 150
        // expected in the price test.
        revLine("I1", 4, "EC", "ECG", 1, 200, 25, march(4));
        // O1 has no room line, so its XR is priced at the base rate of 500 and not at the 700 of
        // the PVT room.
        revBill("O1", "O", "P2", "CGHS", march(31, 23, 59));
        revLine("O1", 1, "XR", "X-RAY", 1, 300, 0, march(31, 23, 59, 30)); // the last half minute counts
        revBill("O2", "O", "P2", "ECHS", march(6));
        revLine("O2", 1, "XR", "X-RAY", 1, 250, 0, march(6));
    }
};

TEST_F(ConcessionFormTest, APanelComesFirstAndOnlyDischargeFollowsTheTypeList)
{
    auto form = onMarch<frmpanelconcrep>();
    ui().expectMessage(QStringLiteral("First Select A Panel"));
    form->PrintFrame1->setOutputKind(reportKind::TextPrint);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), form->Panelbtn);

    EXPECT_EQ(form->Combo1->currentText(), u"Both");
    EXPECT_FALSE(form->Check1->isVisible());
    form->Combo1->setFocus();
    // The list runs Both, OPD, IPD, so two steps down reach IPD, the entry at which the discharge
    // box appears.
    QTest::keyClick(form->Combo1, Qt::Key_Down);
    QTest::keyClick(form->Combo1, Qt::Key_Down);
    EXPECT_EQ(form->Combo1->currentText(), u"IPD");
    ASSERT_TRUE(form->Check1->isVisible());
    // The click is aimed at the tick square near the left edge. Qt ignores a click on the empty
    // part of a check box that is wider than its text, so the default click in the middle could
    // miss.
    QTest::mouseClick(form->Check1, Qt::LeftButton, {}, QPoint(6, form->Check1->height() / 2));
    EXPECT_TRUE(form->Check1->isChecked());
    form->Combo1->setFocus();
    QTest::keyClick(form->Combo1, Qt::Key_Up);
    QTest::keyClick(form->Combo1, Qt::Key_Up);
    EXPECT_EQ(form->Combo1->currentText(), u"Both");
    EXPECT_FALSE(form->Check1->isVisible());
    EXPECT_TRUE(form->Check1->isChecked()) << "hidden, the tick stays";

    pickNextCodes({QStringLiteral("ECHS"), QStringLiteral("CGHS")});
    QTest::mouseClick(form->Panelbtn, Qt::LeftButton);
    // The panels are kept in the order they were picked, not sorted by code.
    EXPECT_EQ(form->selectedPanels, (QStringList{"ECHS", "CGHS"}));
    // An empty pick is a valid answer here and means no limit on departments, unlike the panel,
    // without which the form won't print.
    pickNextCodes({});
    QTest::mouseClick(form->deptbtn, Qt::LeftButton);
    EXPECT_TRUE(form->selectedDepts.isEmpty());
    // Both parts, the IPD part only of discharged admissions; O2's panel is picked, its line printed.
    const QString print = printedByFrame(*form);
    EXPECT_EQ(linesWith(print, {QStringLiteral("O2 ")}).size(), 1) << print.toStdString();
    // The four lines are the room, X-RAY, blood test and ECG. The room belongs to neither RAD nor
    // PAT, so it shows that no department filter was applied.
    EXPECT_EQ(linesWith(print, {QStringLiteral("I1 ")}).size(), 4) << "the room line too: every department";
}

TEST_F(ConcessionFormTest, EveryLineIsPricedByTheRateRuleWithoutThePanelsPrice)
{
    auto form = onMarch<frmpanelconcrep>();
    pickNextCodes({QStringLiteral("CGHS")});
    QTest::mouseClick(form->Panelbtn, Qt::LeftButton);
    pickNextCodes({QStringLiteral("RAD"), QStringLiteral("PAT")});
    QTest::mouseClick(form->deptbtn, Qt::LeftButton);
    ASSERT_EQ(form->selectedDepts, (QStringList{"RAD", "PAT"}));
    // Width 0 takes the date column out of the print, which the check for "02/Mar/26" below relies
    // on.
    typeWidth(form.get(), form->tdate, "0");
    const QString print = printedByFrame(*form);
    EXPECT_TRUE(print.contains(QStringLiteral("Panel Wise Concession Report From 01/03/2026 To 31/03/2026")))
        << print.toStdString();
    EXPECT_FALSE(print.contains(QStringLiteral("02/Mar/26"))) << "width 0 drops the date";

    // Each line's own amount is the rate rule's answer for the line, times its quantity.
    struct Case {
        const char* patno;
        const char* icode;
        const char* service;
        double qty, charged;
        QDateTime when;
    };
    // charged is what the patient paid after the concession: ECG was entered at 200 with 25
    // percent off, so 150 is expected. The other lines have no concession and carry their full
    // amount.
    const Case cases[] = {{"I1", "XR", "X-RAY", 2, 800, march(2)},
                          {"I1", "BL", "Blood test", 1, 120, march(3)},
                          {"I1", "EC", "ECG", 1, 150, march(4)},
                          {"O1", "XR", "X-RAY", 1, 300, march(31, 23, 59, 30)}};
    double ownTotal = 0;
    for (const Case& c : cases) {
        QDateTime when = c.when;
        bool opd = false;
        // The expected rate comes from the rate rule itself, asked with the line's own time, since
        // the time decides which room applies. That alone would let a wrong rule agree with
        // itself, so the total is checked against fixed numbers after the loop.
        const double rate = GetServrate(latin(c.icode), QString(), latin(c.patno), when, nullptr, nullptr,
                                        QStringLiteral("ACTRATE"), opd, QString());
        const double own = rate * c.qty;
        ownTotal += own;
        // The end of each line holds the hospital's amount, the charged amount and their
        // difference, never below zero. For I1's X-RAY that is 2 x 700 = 1400, 800 and 600; for
        // the blood test 150, 120 and 30.
        const QString expected = latin(c.service) + u' ' + formatAmount(own) + u' ' + formatAmount(c.charged) + u' ' +
                                 formatAmount(std::max(0.0, own - c.charged));
        const QStringList found = linesWith(print, {latin(c.patno) + u' ', latin(c.service)});
        ASSERT_EQ(found.size(), 1) << c.patno << " " << c.service << "\n" << print.toStdString();
        EXPECT_TRUE(found[0].endsWith(expected)) << found[0].toStdString() << " / " << expected.toStdString();
    }
    // The parts are XR 2 x 700, BL 100 at 150 percent, EC 200 and O1's XR 500. With the panel's
    // price of 300 in use, the X-RAY parts would be lower.
    EXPECT_EQ(ownTotal, 1400 + 150 + 200 + 500)
        << "the room type's rate and its department percentage in, the panel's 300 out";
    EXPECT_TRUE(linesWith(print, {QStringLiteral("O2 ")}).isEmpty()) << "a panel not picked";
}

TEST_F(ConcessionFormTest, WidthsAreRememberedAndTheTypeOpensOnBoth)
{
    auto form = onMarch<frmpanelconcrep>();
    typeWidth(form.get(), form->tserv, "7");
    form->Combo1->setFocus();
    QTest::keyClick(form->Combo1, Qt::Key_Down);
    EXPECT_EQ(form->Combo1->currentText(), u"OPD");
    // Escape closes this form and the typed width is still stored, which differs from frmdeptrep,
    // where Escape throws the inputs away.
    QTest::keyClick(form->Panelbtn, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    auto again = onMarch<frmpanelconcrep>();
    EXPECT_EQ(again->tserv->text(), u"7");
    // The first form was left on OPD, so finding "Both" shows that the type isn't among the things
    // remembered.
    EXPECT_EQ(again->Combo1->currentText(), u"Both");
    EXPECT_FALSE(again->Check1->isVisible());
    EXPECT_TRUE(again->selectedPanels.isEmpty());
}

// ---- frmdeptrep ----

class RoomRatesFormTest : public PanelRevenueFormsTest {
protected:
    void SetUp() override
    {
        PanelRevenueFormsTest::SetUp();
        // The order numbers fix the order of the columns. 'A-C' and 'AC' differ only in the
        // hyphen, so a column name made by dropping punctuation would put both into one column.
        revSql("insert into RTYPE (code, name, orderno) values ('GEN', 'General', 1), ('A.C. DLX', 'Deluxe', 2), "
               "('A-C', 'Cooled', 3), ('AC', 'Cooled too', 4)");
        // OLD has a rate but no row in RTYPE, so it must not get a column, and 990 must not appear
        // in the print.
        revSql("insert into SRTWISE (icode, rcode, rate) values ('XR', 'GEN', 550), ('XR', 'A.C. DLX', 800), "
               "('XR', 'A-C', 900), ('XR', 'AC', 950), ('XR', 'OLD', 990)");
        revSql("insert into SRTWISE (icode, rcode, rate) values ('XR', 'GEN', 560)"); // a second rate: the first counts
    }
};

TEST_F(RoomRatesFormTest, FirstUsePrintsEveryRoomTypeInAColumnOfItsOwn)
{
    auto form = shown(new frmdeptrep);
    ui().expectMessage(QStringLiteral("Please select departments "));
    QTest::mouseClick(form->Command6, Qt::LeftButton);
    ui().verifyDone();

    pickNextCodes({QStringLiteral("RAD")});
    QTest::mouseClick(form->Command8, Qt::LeftButton);
    const QString print = printedBy([&] { QTest::mouseClick(form->Command6, Qt::LeftButton); });
    EXPECT_TRUE(print.contains(QStringLiteral("Room Typw wise Rates"))) << print.toStdString();
    const QStringList heads = linesWith(print, {QStringLiteral("Code"), QStringLiteral("Rate")});
    ASSERT_EQ(heads.size(), 1) << print.toStdString();
    // The headings show the room type codes as stored, blanks and dots included, in the sequence
    // of their order numbers.
    EXPECT_TRUE(heads[0].endsWith(QStringLiteral("GEN A.C. DLX A-C AC"))) << heads[0].toStdString();
    EXPECT_EQ(linesWith(print, {QStringLiteral("X-RAY")}), QStringList{"XR X-RAY 500.00 550.00 800.00 900.00 950.00"})
        << "A-C and AC apart; the first GEN rate; no column for a type not on file";
    EXPECT_EQ(linesWith(print, {QStringLiteral("ECG")}), QStringList{"EC ECG 200.00 0.00 0.00 0.00 0.00"})
        << "no rate of the room type: the writer's empty amount";
}

TEST_F(RoomRatesFormTest, RoomTypesShareOneWidthAndOnlyExitStoresIt)
{
    auto form = shown(new frmdeptrep);
    EXPECT_EQ(form->kvrcode->text(), u"10") << "the price list's width on first use";
    pickNextCodes({QStringLiteral("RAD")});
    QTest::mouseClick(form->Command8, Qt::LeftButton);
    typeWidth(form.get(), form->kvrcode, "0");
    const QString print = printedBy([&] { QTest::mouseClick(form->Command6, Qt::LeftButton); });
    // One width serves all room type columns, so a 0 takes out all four together and leaves only
    // the base rate of 500.00.
    EXPECT_EQ(linesWith(print, {QStringLiteral("X-RAY")}), QStringList{"XR X-RAY 500.00"});

    // Every width cleared, as on first use before the defaults: the viewer says what is wrong.
    for (QLineEdit* box : {form->kvicode, form->kviname, form->kvrate, form->kvrcode})
        box->clear();
    // With every width empty there is no column left to show, so the viewer answers with this
    // message instead of an empty page.
    ui().expectMessage(QStringLiteral("Sorry No columns selected. Possible causes Please press F5 and adjust widths"));
    QTest::mouseClick(form->Command5, Qt::LeftButton);
    ui().verifyDone();

    QTest::keyClick(form->Command5, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    auto again = shown(new frmdeptrep);
    EXPECT_EQ(again->kvrcode->text(), u"10") << "Escape stores nothing";
    // The width is set directly, without opening the width frame, because this part is only about
    // which way of leaving the form stores it.
    again->kvrcode->setText(QStringLiteral("0"));
    QTest::mouseClick(again->Command7, Qt::LeftButton);
    EXPECT_FALSE(again->isVisible());
    auto third = shown(new frmdeptrep);
    EXPECT_EQ(third->kvrcode->text(), u"0");
    // The stored widths are loaded, but the frame holding them stays closed until the clerk asks
    // for it.
    EXPECT_FALSE(third->Frame3->isVisible());
}

TEST_F(RoomRatesFormTest, PastNineHundredNinetyNineRoomTypesEachKeepsAColumnOfItsOwn)
{
    // Adds T1 to T1000 with order numbers 101 to 1100, behind the four types of the set-up, which
    // have 1 to 4. That makes 1004 types, enough to pass the three-digit names.
    revSql("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
           "insert into RTYPE (code, name, orderno) select 'T' || i, 'Ward', 100 + i from n");
    const QStringList map = roomTypeColumnMap();
    QSet<QString> columns;
    for (const QString& entry : map)
        columns.insert(roomTypeColumnName(entry));
    EXPECT_EQ(map.size(), 1004);
    EXPECT_EQ(columns.size(), 1004) << "no name comes round again";
    // An entry is the column name, a backtick and the room type code. T1000 has the highest order
    // number, so it comes last and gets number 1004.
    EXPECT_EQ(map.last(), u"A1004`T1000");
}

// ---- FRMOPDPANELREPORT ----

class ServicesAvailedFormTest : public PanelRevenueFormsTest {
protected:
    void SetUp() override
    {
        PanelRevenueFormsTest::SetUp();
        revBill("O1", "O", "P1", "CGHS", march(31, 23, 59, 30)); // the last half minute counts
        revLine("O1", 1, "XR", "X-RAY", 1, 400, 0, march(31, 23, 59, 30));
        revLine("O1", 2, "BL", "Blood test", 1, 100, 0, march(31, 23, 59, 30)); // a department not chosen
        revLine("O1", 3, "EC", "ECG", 1, 0, 0, march(31, 23, 59, 30), "Y");     // cancelled
        revBill("O2", "O", "P2", "CGHS", march(5));
        revLine("O2", 1, "XR", "X-RAY", 1, 0, 0, march(5), "Y"); // only a cancelled line of the department
        revLine("O2", 2, "BL", "Blood test", 1, 100, 0, march(5));
        revBill("G3", "G", "P2", "ECHS", march(6));
        revLine("G3", 1, "EC", "ECG", 1, 200, 50, march(6));
        revBill("I4", "I", "P2", "CGHS", march(6));
        revLine("I4", 1, "XR", "X-RAY", 1, 500, 0, march(6));
        // The payment is tied to O1 by the receipt number R-O1 that revBill built. It falls ten
        // seconds after the bill, still inside the last minute of the period.
        revSql("insert into PAYMENT (Patno, sno, paymode, rectno, amt, drcr, ptype, Bdate, cancel) "
               "values ('O1', 1, 'C', 'R-O1', 300, 'C', 'PA', ?, 'N')",
               {march(31, 23, 59, 40)});
    }
};

TEST_F(ServicesAvailedFormTest, APanelThenADepartmentAreAskedForBeforeAnyQuery)
{
    auto form = onMarch<FRMOPDPANELREPORT>();
    // The department is picked first so that the panel is the only thing missing, and the message
    // must be about the panel.
    pickNextCodes({QStringLiteral("RAD")});
    QTest::mouseClick(form->Cmddept, Qt::LeftButton);
    ui().expectMessage(QStringLiteral("SELECT A PANEL"));
    form->PrintFrame1->setOutputKind(reportKind::TextPrint);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), form->cmdpanel);

    pickNextCodes({QStringLiteral("CGHS")});
    QTest::mouseClick(form->cmdpanel, Qt::LeftButton);
    pickNextCodes({});
    QTest::mouseClick(form->Cmddept, Qt::LeftButton);
    EXPECT_TRUE(form->selectedDepts.isEmpty()) << "an empty pick empties the list";
    ui().expectMessage(QStringLiteral("SELECT A DEPT"));
    // The frame is still set to text print from the first attempt, so only the click is repeated.
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), form->Cmddept);
    EXPECT_FALSE(form->Combo1->isVisible()) << "cash and credit are off";
}

TEST_F(ServicesAvailedFormTest, OnlyLiveLinesOfTheChosenDepartmentsQualifyAndAreNamed)
{
    auto form = onMarch<FRMOPDPANELREPORT>();
    pickNextCodes({QStringLiteral("ECHS"), QStringLiteral("CGHS")});
    QTest::mouseClick(form->cmdpanel, Qt::LeftButton);
    EXPECT_EQ(form->selectedPanels, (QStringList{"ECHS", "CGHS"}));
    pickNextCodes({QStringLiteral("RAD")});
    QTest::mouseClick(form->Cmddept, Qt::LeftButton);
    const QString print = printedByFrame(*form);
    // The golden text covers the whole print. The checks after it each look at one rule, so a
    // failure there tells which one was broken.
    EXPECT_TRUE(matchesGoldenText(print, QStringLiteral("opd_panel_services_availed_march.txt")));
    // The blanks on both sides keep the search to the registration itself; without them R-O1 or
    // B-O1 would match as well.
    EXPECT_EQ(linesWith(print, {QStringLiteral(" O1 ")}).size(), 1) << print.toStdString();
    EXPECT_TRUE(linesWith(print, {QStringLiteral("Blood")}).isEmpty()) << "a department not chosen is not named";
    EXPECT_TRUE(linesWith(print, {QStringLiteral(" O2 ")}).isEmpty()) << "a cancelled line does not qualify";
    EXPECT_TRUE(linesWith(print, {QStringLiteral(" I4 ")}).isEmpty()) << "an admission";
    EXPECT_EQ(linesWith(print, {QStringLiteral(" G3 ")}).size(), 1);
    EXPECT_EQ(linesWith(print, {QStringLiteral("USER")}).size(), 1);
    // One line for each qualifying registration, O1 and G3, since every bill of the set-up was
    // entered by ravi.
    EXPECT_EQ(linesWith(print, {QStringLiteral("ravi")}).size(), 2);
}

TEST_F(ServicesAvailedFormTest, ARegistrationRangeTypedIsKeptAndHeadsTheReport)
{
    auto form = onMarch<FRMOPDPANELREPORT>();
    pickNextCodes({QStringLiteral("CGHS")});
    QTest::mouseClick(form->cmdpanel, Qt::LeftButton);
    pickNextCodes({QStringLiteral("RAD"), QStringLiteral("PAT")});
    QTest::mouseClick(form->Cmddept, Qt::LeftButton);
    // The second option swaps the date boxes for two text boxes and changes the label to match.
    QTest::mouseClick(form->Option2, Qt::LeftButton);
    ASSERT_TRUE(form->Text1->isVisible());
    EXPECT_FALSE(form->kvdate1->isVisible());
    EXPECT_EQ(form->Label2->text(), u"Regn. No. From");
    for (QLineEdit* box : {form->Text1, form->Text2}) {
        box->setFocus();
        QTest::keyClicks(box, box == form->Text1 ? QStringLiteral("O1") : QStringLiteral("O2"));
        // Tab moves the focus on, so whatever the form does when a box is left has run before the
        // texts are checked.
        QTest::keyClick(box, Qt::Key_Tab);
    }
    EXPECT_EQ(form->Text1->text(), u"O1");
    EXPECT_EQ(form->Text2->text(), u"O2");
    const QString print = printedByFrame(*form);
    EXPECT_TRUE(print.contains(QStringLiteral("Panel wise Report of Bills From O1 TO O2"))) << print.toStdString();
    // O2's X-RAY is cancelled, but its blood test is live and PAT is now among the departments, so
    // the same registration that was left out before qualifies here.
    EXPECT_EQ(linesWith(print, {QStringLiteral(" O2 "), QStringLiteral("Blood test")}).size(), 1)
        << "a live line of a chosen department";
}

// ---- two workstations ----

// One workstation's panel-wise room occupancy for a panel, run ten times from the form; each run's
// consultant lines as one text.
VITALORA_CHILD(printRoomOccupancyOfAPanel)
{
    // The child is a process of its own and shares only the parent's database, so dialogs, form
    // opener, modal driver and printer codes must be set up again before the form is used. args
    // holds the panel code, the output folder and the panel's name, in that order.
    openParentTestDatabase();
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The reference is taken before the pointer is moved away. The installed dialogs own the
    // object from then on, and the script is still filled through this reference.
    ScriptedDialogs& answers = *scripted;
    installDialogs(std::move(scripted));
    installFormOpener(std::make_unique<QtFormOpener>());
    ScriptedForms forms;
    installModalDriver(&forms);
    initPrinterCodes();
    registerTextPrintForms();
    frmroompanel form;
    form.show();
    form.fdate->setDate(QDate(2026, 3, 1));
    form.ToDate->setDate(QDate(2026, 3, 31));
    form.Text1->setText(args.value(0));
    // The file is named after the panel code, so the two children can write to the same folder
    // without overwriting each other's print.
    const QString out = QDir(args.value(1)).filePath(args.value(0) + QStringLiteral(".txt"));
    QTextStream stdOut(stdout);
    for (int i = 0; i < 10; ++i) {
        // Each expectation serves one print, so the file name form, the save dialog and the
        // closing message are scripted afresh in every round, before the click.
        forms.expectForm(QStringLiteral("fileName"),
                         [](QWidget* shown) { static_cast<fileName*>(shown)->cmdSave->click(); });
        answers.expectSaveFile(out).expectMessage(QStringLiteral("The report was saved in "));
        form.PrintFrame1->setOutputKind(reportKind::TextPrint);
        QTest::mouseClick(form.PrintFrame1->cmdPrint, Qt::LeftButton);
        const QString print = readAll(out);
        QStringList lines = linesWith(print, {QStringLiteral(".00")});
        // Total lines are recognised by their first letter alone, so a consultant whose name
        // starts with G would be dropped too. The two in this test are Anil and Bina.
        lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("G")); }); // totals
        // One line per round goes to standard output, where the parent counts it. The heading is
        // checked for the panel's name, so rows and title must both belong to this workstation.
        stdOut << "rows:" << lines.join(u'|')
               << (print.contains(QStringLiteral("Total Stay in Hospital of ") + args.value(2)) ? " heading"
                                                                                                : " no heading")
               << '\n';
    }
    stdOut.flush();
    // forms lives on this function's stack, so the driver is taken out before the function returns
    // and the pointer goes stale.
    installModalDriver(nullptr);
    return 0;
}

TEST_F(PanelRevenueFormsTest, TwoWorkstationsCountingRoomsForDifferentPanelsEachPrintTheirOwn)
{
    revSql("insert into RTYPE (code, name, orderno) values ('GEN', 'General', 1), ('PVT', 'Private', 2)");
    revSql("insert into ROOMMAST (code, name, rtype) values ('R1', 'Bed 1', 'GEN'), ('R2', 'Suite', 'PVT')");
    // The panels are given different results on purpose: CGHS has two stays under DR1, ECHS one
    // under each consultant. Rows that stray from one workstation to the other change the text.
    revBill("I1", "I", "P1", "CGHS", march(2));
    revRoom("I1", 1, "R1", march(2));
    revBill("I2", "I", "P1", "CGHS", march(3));
    revRoom("I2", 1, "R1", march(3));
    revBill("I3", "I", "P2", "ECHS", march(4));
    revRoom("I3", 1, "R2", march(4));
    revBill("I4", "I", "P2", "ECHS", march(5), "DR2");
    revRoom("I4", 1, "R1", march(5));
    // Both children are created before the first wait, so their runs can overlap. Waiting for one
    // before creating the other would test them one after the other.
    Child cghs(QStringLiteral("printRoomOccupancyOfAPanel"),
               {QStringLiteral("CGHS"), home(), QStringLiteral("Central Govt")});
    Child echs(QStringLiteral("printRoomOccupancyOfAPanel"),
               {QStringLiteral("ECHS"), home(), QStringLiteral("Ex-servicemen")});
    const ChildResult one = cghs.wait(120000);
    const ChildResult two = echs.wait(120000);
    ASSERT_EQ(one.exitCode, 0) << one.output.constData();
    ASSERT_EQ(two.exitCode, 0) << two.output.constData();
    // I1 and I2 are both CGHS stays under Anil Mehta, hence 2.00. The count must be exactly ten,
    // one for each round, so a single round with foreign rows or the wrong heading fails the test.
    EXPECT_EQ(one.output.count("rows:Anil Mehta 2.00 2.00 heading\n"), 10) << one.output.constData();
    EXPECT_EQ(two.output.count("rows:Anil Mehta 1.00 1.00|Bina Kapoor 1.00 1.00 heading\n"), 10)
        << two.output.constData();
}

} // namespace panel_revenue_report_forms_test
} // namespace vitalora::test
