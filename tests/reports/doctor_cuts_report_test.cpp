// The doctor cuts report: one table of cut cases (OPD package, credit and cash; IPD with each
// referral kind of its source; a department's cut; a zero cut with and without "Show Zero Amount"),
// cancelled lines and payments, the totals with the bill amount once per patient, the printed
// report as text-writer bytes (Department Wise) and through pdftotext (Patient Wise for one
// consultant), braces in a name printed as they stand, a width box at 0, texts longer than their
// fields, the refusals, Cancel after Show, and an empty new choice.

#include "printed_output.h"
#include "standard_report_runs.h"
#include "support/golden.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "printing/expression_functions.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reports/doctor_cuts_report.h"
#include "reports/doctor_cuts_report_form.h"
#include "ui/code_validation.h"
#include "ui/frozen_columns.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs one statement with its values bound by position. The fixture's rates and the tests' bills
// and lines are written through it, while payments go through addPayment. A test then reads these
// rows back as a report, either by calling buildDoctorCuts with its own choices or by working the
// form.
void cutsSql(const QString& sql, const QVariantList& values = {})
{
    executeQuery(SqlFragment(sql, values));
}

// A time in the month that the reports are asked for; day must be 1 to 30, as a day outside April
// gives an invalid date.
QDateTime inApril(int day, int hour = 10, int minute = 0)
{
    return QDateTime(QDate(2026, 4, day), QTime(hour, minute));
}

// Every test starts with the same consultants, departments, services and cut rates but without
// bills. A test adds those itself, with month() or with bill(), line() and pay(), before it builds
// a report.
class DoctorCutsReportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        prepareReportGround();
        // The first pair is spelled out so that the list's element type can be deduced; the other
        // entries take that type. R2's name carries braces and quotes for the text printer test,
        // and R3 gets no cut row at all.
        for (const auto& [code, name] : {std::pair{"R1", "Dr Ravi"}, {"R2", "Dr {'X'} Sen"}, {"R3", "Dr Nil"}})
            cutsSql(QStringLiteral("insert into CONSMAST (code, Name) values (?, ?)"),
                    {QString::fromLatin1(code), QString::fromLatin1(name)});
        for (const auto& [code, name] : {std::pair{"RAD", "Radiology"}, {"LAB", "Laboratory"}})
            cutsSql(QStringLiteral("insert into DMAST (code, name, Main) values (?, ?, 'Y')"),
                    {QString::fromLatin1(code), QString::fromLatin1(name)});
        for (const auto& [code, name, grp] : {std::tuple{"S1", "X-Ray Chest", "RAD"}, {"S2", "Blood Count", "LAB"}})
            cutsSql(QStringLiteral("insert into SERVICE (code, name, grp, rate, type) values (?, ?, ?, 100, '1')"),
                    {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(grp)});
        // R1's rates for S1 differ in every column, so a cut taken from the wrong column shows as
        // a wrong amount: on 1000, CashOPDPerc gives 100 and PackagePerc 200. perc would give 50,
        // which no case expects.
        cutsSql(QStringLiteral("insert into refbyCONSSERV (ccode, scode, perc, CashOPDPerc, CreditOPDPerc, "
                               "PackagePerc, IPDPerc, hosprefPerc, docrefPerc, selfrefPerc) values "
                               "('R1', 'S1', 5, 10, 12.5, 20, 8, 15, 25, 30)"));
        // S2 has no service row of its own for R1, so its lines fall to the cut of its department:
        // 3 % of 500 is 15.
        cutsSql(QStringLiteral("insert into refbyDPTCONSCUT (Ccode, dcode, perc) values ('R1', 'LAB', 3)"));
        cutsSql(QStringLiteral("insert into refbyDPTCONSCUT (Ccode, dcode, perc) values ('R2', 'LAB', 2)"));
    }
    void TearDown() override
    {
        // The picker is installed apart from the form, so it has to be taken out here or it would
        // go on answering in the next test.
        installMultiSelectPicker(nullptr);
        DbTest::TearDown();
    }

    // The month's bills and the form shown on April, the picker answering with R1.
    std::unique_ptr<frmconscutsreport> aprilForm()
    {
        month();
        installMultiSelectPicker(
            [](MultiSelectRequest& request) { request.retcoll->add(QStringLiteral("R1"), QStringLiteral("R1")); });
        auto form = std::make_unique<frmconscutsreport>();
        form->show();
        form->datefrom->setDate(QDate(2026, 4, 1));
        form->dateupto->setDate(QDate(2026, 4, 30));
        return form;
    }

    // Writes the bill's head alone. amt is stored as given and not summed from the lines, so a
    // caller that checks totals must keep the two in step. Type "I" gets a discharge date of 12
    // April and the discharge mark; other types get neither. Both bill dates lie in April.
    static void bill(const char* patno, const char* typ, const char* cons, const char* pcode, double amt,
                     const char* source = "", const char* cashcredit = "", const char* billno = "")
    {
        const bool ipd = QByteArray(typ) == "I";
        cutsSql(QStringLiteral("insert into BILLS (patno, typ, cons, pcode, amt, source, cashcredit, billno, bdate, "
                               "disdate, discharge) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(patno), QString::fromLatin1(typ), QString::fromLatin1(cons),
                 QString::fromLatin1(pcode), amt, QString::fromLatin1(source), QString::fromLatin1(cashcredit),
                 QString::fromLatin1(billno), ipd ? inApril(1) : inApril(10), ipd ? QVariant(inApril(12)) : QVariant(),
                 QString::fromLatin1(ipd ? "Y" : "")});
    }
    // Writes a line of quantity 1, so that rate and amount are the same. consp is the concession
    // in percent: 10 on 1000 gives a discount of 100. It is a QVariant so that a test can also
    // store null. Status "C" cancels the line.
    static void line(const char* patno, int sno, const char* icode, double amt, const QVariant& consp = 0,
                     const char* packcode = "", const char* status = "")
    {
        cutsSql(QStringLiteral("insert into BILLTR (patno, sno, icode, qty, rate, amt, consp, packcode, status, bdate) "
                               "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(patno), QString::number(sno), QString::fromLatin1(icode), amt, amt, consp,
                 QString::fromLatin1(packcode), QString::fromLatin1(status), inApril(10)});
    }
    // Adds a payment dated 2 April; cancel "Y" marks it as cancelled, and then it does not lower
    // the balance.
    static void pay(const char* patno, int sno, const char* ptype, double amt, const char* cancel = "")
    {
        addPayment(patno, sno, ptype, amt, cancel, inApril(2));
    }

    // Starting choices for a direct call of buildDoctorCuts, a new copy each time, so a test can
    // change its own freely. showZero is on so that a row without a cut is not dropped unnoticed.
    static DoctorCutChoices april(CutLayout layout, CutPatients patients = CutPatients::Both)
    {
        DoctorCutChoices c;
        c.from = QDate(2026, 4, 1);
        c.to = QDate(2026, 4, 30);
        c.layout = layout;
        c.patients = patients;
        c.showZero = true;
        c.widths.grosslen = QStringLiteral("9");
        c.widths.discountlen = QStringLiteral("8");
        c.widths.kvdiff = QStringLiteral("9");
        return c;
    }

    // R1's month: a cash OPD bill with a line of each department and a cancelled one; an IPD bill
    // part paid; and R2's one bill.
    static void month()
    {
        bill("O1", "G", "R1", "P1", 1500, "", "", "B10");
        // The 10 % concession makes 900 of the 1000, and the cut is taken from what is left: 10 %
        // of 900 is 90.
        line("O1", 1, "S1", 1000, 10);
        line("O1", 2, "S2", 500);
        line("O1", 3, "S2", 900, 0, "", "C");   // cancelled: nowhere
        // Pays the full 1500, which brings the balance to 0 although the discount leaves 1400: the
        // balance is the bill amount less the live payments, and the discount has no part in it.
        pay("O1", 1, "PA", 1500);
        bill("I1", "I", "R1", "P2", 4000, "HOSPREF", "", "B11");
        // The two S1 lines make one Radiology row in the department layout: 3000 at the hospital
        // referral's 15 % is 450.
        line("I1", 1, "S1", 2000);
        line("I1", 2, "S1", 1000);
        line("I1", 3, "S2", 1000, QVariant());   // no concession: the full amount
        // Leaves 4000 - 1000 = 3000 open. If the cancelled 500 counted as well, the balance would
        // read 2500.
        pay("I1", 1, "AD", 1000);
        pay("I1", 2, "AD", 500, "Y");   // cancelled: no payment
        bill("O2", "O", "R2", "P3", 800, "", "", "B12");
        line("O2", 1, "S2", 800);
    }

    // April's cuts of both consultants, picked in the list, in detail for OPD and IPD, as the clerk
    // asks for them with the mouse.
    static void showMonthInDetail(frmconscutsreport& form)
    {
        // Replaces whatever picker was installed, and must do so before cmdselcons is clicked,
        // because that click asks the picker for the consultants.
        installMultiSelectPicker([](MultiSelectRequest& request) {
            request.retcoll->add(QStringLiteral("R1"), QStringLiteral("R1"));
            request.retcoll->add(QStringLiteral("R2"), QStringLiteral("R2"));
        });
        form.datefrom->setDate(QDate(2026, 4, 1));
        form.dateupto->setDate(QDate(2026, 4, 30));
        // The clicks land 6 pixels from the left edge, on the button's indicator. The middle of a
        // wide radio button or check box can lie beyond its text, where a click does nothing.
        QTest::mouseClick(form.optBoth, Qt::LeftButton, {}, QPoint(6, form.optBoth->height() / 2));
        QTest::mouseClick(form.optdetail, Qt::LeftButton, {}, QPoint(6, form.optdetail->height() / 2));
        // This click toggles the box, so the helper expects a form on which chkall has not been
        // clicked yet. Once it is switched, Show works from the picked consultants and refuses to
        // run without one.
        QTest::mouseClick(form.chkall, Qt::LeftButton, {}, QPoint(6, form.chkall->height() / 2));
        QTest::mouseClick(form.cmdselcons, Qt::LeftButton);
        QTest::mouseClick(form.cmdshow, Qt::LeftButton);
    }

    QString outFile(const char* name) const { return QDir(home()).filePath(QString::fromLatin1(name)); }

    // Puts a row into one comparable text: code, patient, service, then gross/discount/amount/cut,
    // then the bill amount and balance. Total rows carry "Total" in the patient's place, and the
    // grand total carries it in the code's place.
    static QStringList rowTexts(const QList<CutGridRow>& rows)
    {
        QStringList texts;
        for (const CutGridRow& r : rows)
            texts.append(QStringLiteral("%1|%2|%3|%4/%5/%6/%7|bill %8 bal %9")
                             .arg(r.code.trimmed(), r.patno, r.serv)
                             .arg(r.gross)
                             .arg(r.discount)
                             .arg(r.amount)
                             .arg(r.cut)
                             .arg(r.billAmount)
                             .arg(r.balance));
        return texts;
    }
};

TEST_F(DoctorCutsReportTest, EachLineTakesTheCutOfItsKind)
{
    // One bill with a single line, and the cut expected for it. The text in what labels a failure
    // and also picks the consultant in the loop below.
    struct Case {
        const char* what;
        const char* typ;
        const char* source;
        const char* cashcredit;
        const char* icode;
        double amt;
        const char* packcode;
        double cut;
    };
    // Each cut is amt times the rate of its kind, rounded to two decimals: 12.5 % of 333.33 is
    // 41.66625, so 41.67. The sources are written with a leading blank and in mixed case on
    // purpose, as they have to match all the same. A package goes before credit: 20 % and not 12.5
    // %.
    const Case cases[] = {
        {"OPD cash", "G", "", "", "S1", 1000, "", 100},
        {"OPD credit: 12.5 % of 333.33", "O", "", "credit", "S1", 333.33, "", 41.67},
        {"OPD credit package", "G", "", "CREDIT", "S1", 1000, "PK1", 200},
        {"IPD, hospital referral", "I", " hospref", "", "S1", 1000, "", 150},
        {"IPD, consultant referral", "I", "REFERRED", "", "S1", 1000, "", 250},
        {"IPD, self reference", "I", "SelfRef", "", "S1", 1000, "", 300},
        {"IPD, another source: IPD column", "I", "WALKIN", "", "S1", 1000, "", 80},
        {"OPD, the department's cut", "G", "", "", "S2", 1000, "", 30},
        {"a consultant without cuts", "G", "", "", "S1", 1000, "", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QByteArray patno = "C" + QByteArray::number(++n);
        // The consultant hangs on the label's first words. If the last case were renamed, its bill
        // would go to R1 and give a cut of 100 instead of 0.
        const bool noCuts = QByteArray(c.what).startsWith("a consultant");
        bill(patno.constData(), c.typ, noCuts ? "R3" : "R1", "P1", c.amt, c.source, c.cashcredit,
             ("B" + QByteArray::number(n)).constData());
        line(patno.constData(), 1, c.icode, c.amt, 0, c.packcode);
    }
    // The same bills are built twice. With showZero off, R3's bill has to be missing while the
    // other eight keep their cuts.
    for (const bool showZero : {true, false}) {
        DoctorCutChoices choices = april(CutLayout::Detailed);
        choices.showZero = showZero;
        clsRefBuCuts cuts;
        const DoctorCutRun run = buildDoctorCuts(choices, cuts);
        // Keyed by patient, which is enough here because each bill has one line and so one detail
        // row. Total rows are left out, since they repeat the cut under another name.
        QHash<QString, double> found;
        for (const CutGridRow& r : run.rows)
            if (!r.isTotal())
                found.insert(r.patno, r.cut);
        // Counting starts again so that C1, C2 and so on meet the same cases as when the bills
        // were written; both loops must run through the array in the same order.
        n = 0;
        for (const Case& c : cases) {
            const QString patno = QStringLiteral("C%1").arg(++n);
            if (c.cut == 0 && !showZero) {
                EXPECT_FALSE(found.contains(patno)) << c.what << ": a zero cut shows only when asked";
                continue;
            }
            // Stops the test when the row is missing. QHash::value would otherwise return 0 for
            // it, and the case that expects a zero cut would pass without a row.
            ASSERT_TRUE(found.contains(patno)) << c.what;
            EXPECT_DOUBLE_EQ(found.value(patno), c.cut) << c.what;
        }
    }
}

TEST_F(DoctorCutsReportTest, LiveLinesAndPaymentsMakeTheRowsAndTheBillCountsOncePerPatient)
{
    month();
    clsRefBuCuts cuts;
    DoctorCutRun run = buildDoctorCuts(april(CutLayout::DepartmentWise), cuts);
    // Departments come by name within a patient, Laboratory before Radiology, though the X-ray is
    // the first line. The bill amount repeats on a patient's rows but enters the totals once: 1500
    // + 4000 = 5500 for R1, and 6300 with R2's 800. Balances are not totalled, so total rows show
    // 0.
    EXPECT_EQ(rowTexts(run.rows),
              (QStringList{"R1|O1|Laboratory|500/0/500/15|bill 1500 bal 0",
                           "R1|O1|Radiology|1000/100/900/90|bill 1500 bal 0",
                           "R1|Total||1500/100/1400/105|bill 1500 bal 0",
                           "R1|I1|Laboratory|1000/0/1000/30|bill 4000 bal 3000",
                           "R1|I1|Radiology|3000/0/3000/450|bill 4000 bal 3000",
                           "R1|Total||4000/0/4000/480|bill 4000 bal 0",
                           "R1|Total||5500/100/5400/585|bill 5500 bal 0",
                           "R2|O2|Laboratory|800/0/800/16|bill 800 bal 800",
                           "R2|Total||800/0/800/16|bill 800 bal 0",
                           "R2|Total||800/0/800/16|bill 800 bal 0",
                           "Total|||6300/100/6200/601|bill 6300 bal 0"}));
    // One entry for each bill, not for each row. Billamt of the first holds the bill's cut, 90 +
    // 15 = 105, and not its amount of 1500.
    EXPECT_EQ(run.collSummCut.size(), 3);
    EXPECT_DOUBLE_EQ(run.collSummCut[0].Billamt, 105);

    // The chosen referral type is printed and restricts no row; the chosen sources do.
    DoctorCutChoices chosen = april(CutLayout::DepartmentWise);
    chosen.selectedReferralType = true;
    chosen.referralType = QStringLiteral(" refer to hospital");
    clsRefBuCuts referral;
    const DoctorCutRun typed = buildDoctorCuts(chosen, referral);
    EXPECT_EQ(typed.referralTypeCaption, u" for referral Type Refer to Hospital");
    EXPECT_EQ(rowTexts(typed.rows), rowTexts(run.rows));
    chosen.allSources = false;
    // HOSPREF matches I1, and no bill of the month has WALKIN. O1 and O2 have an empty source and
    // drop out.
    chosen.sources = QStringList{QStringLiteral("HOSPREF"), QStringLiteral("WALKIN")};
    const DoctorCutRun sourced = buildDoctorCuts(chosen, referral);
    EXPECT_EQ(sourced.sourceCaption, u"For Source (HOSPREF,WALKIN)");
    // Two department rows, then one total each for the patient, the consultant and the whole
    // report.
    EXPECT_EQ(sourced.rows.size(), 5) << "I1's two departments and the totals";

    // Patient Wise: one row a bill, no patient totals; the consultant adds each bill once.
    clsRefBuCuts again;
    run = buildDoctorCuts(april(CutLayout::PatientWise), again);
    EXPECT_EQ(rowTexts(run.rows),
              (QStringList{"R1|O1||1500/100/1400/105|bill 1500 bal 0", "R1|I1||4000/0/4000/480|bill 4000 bal 3000",
                           "R1|Total||5500/100/5400/585|bill 5500 bal 0", "R2|O2||800/0/800/16|bill 800 bal 800",
                           "R2|Total||800/0/800/16|bill 800 bal 0", "Total|||6300/100/6200/601|bill 6300 bal 0"}));

    // The printed records: the bill amount and balance on a patient's first record only.
    ConsultantReport report = doctorCutsReport(buildDoctorCuts(april(CutLayout::Detailed), again).rows,
                                               april(CutLayout::Detailed), {}, {});
    double billTotal = 0;
    for (report.rows.moveFirst(); !report.rows.eof(); report.rows.moveNext())
        billTotal += fieldNumber(report.rows, "bamt");
    // The detailed layout has two rows for O1, three for I1 and one for O2. With the amount on
    // each of them the sum would be 3000 + 12000 + 800 = 15800. The total rows are handed over too
    // and must add nothing.
    EXPECT_DOUBLE_EQ(billTotal, 6300);
}

TEST_F(DoctorCutsReportTest, TheProgressCountsTheRowsTheLinesGive)
{
    // A bill without a live line gives one row; a cancelled line none; chosen departments keep the
    // lines of their services only; a bill without a consultant (none, empty or blanks) none.
    month();
    // Has no line, so it gives one row in the full report; with departments chosen it drops out,
    // as it has no service of theirs.
    bill("O3", "G", "R2", "P4", 300, "", "", "B13");
    for (const auto& [patno, cons] : {std::pair{"O4", "  "}, {"O5", ""}, {"O6", ""}}) {
        bill(patno, "G", cons, "P4", 200);
        line(patno, 1, "S2", 200);
    }
    // bill() cannot store a null consultant, because fromLatin1 makes an empty string of "" and
    // not a null one. The null is therefore set afterwards.
    cutsSql(QStringLiteral("update BILLS set cons = null where patno = 'O6'"));
    DoctorCutChoices all = april(CutLayout::DepartmentWise);
    DoctorCutChoices lab = all;
    lab.selectedDepartments = true;
    lab.departments = QStringList{QStringLiteral("LAB")};
    // All: two lines of O1, three of I1, one of O2 and the bare O3 make 7 lines in 4 bills. LAB
    // alone: one S2 line in each of O1, I1 and O2.
    for (const auto& [choices, lines, bills] : {std::tuple{all, 7, 4}, {lab, 3, 3}}) {
        QStringList told;
        clsRefBuCuts cuts;
        const DoctorCutRun run = buildDoctorCuts(choices, cuts, [&told](const QString& text) { told.append(text); });
        EXPECT_EQ(run.lines, lines);
        EXPECT_EQ(run.collSummCut.size(), bills);
        // The list must hold this one text and no more, so the count is told once, before the
        // work, with the number of lines already known.
        EXPECT_EQ(told, QStringList{QStringLiteral("Working 0/%1").arg(lines)});
    }
}

TEST_F(DoctorCutsReportTest, ThePrintButtonStandsClearOfTheGridAtTheFormsSizeAndOnA1280By800Screen)
{
    auto form = aprilForm();
    form->optBoth->setChecked(true);
    form->cmdselcons->click();
    form->cmdshow->click();
    ASSERT_TRUE(form->PrintFrame1->isVisible());
    // While the window counts as maximized, the size given below would not be a fair test of the
    // layout.
    form->setWindowState(Qt::WindowNoState);   // it opens maximized; here it is given each size
    for (const QSize size : {QSize(980, 700), QSize(1280, 800)}) {
        form->resize(size);
        // The resize reaches the layout through events, so the geometries are right to read after
        // these have run.
        QCoreApplication::processEvents();
        const QRect frame = form->PrintFrame1->geometry();
        EXPECT_LE(form->fg1->geometry().bottom(), frame.top()) << size.width();
        EXPECT_LE(frame.bottom(), form->height()) << size.width();
        // The button's geometry is relative to the frame, so the frame's corner is added to get a
        // point in the form. childAt returns the topmost widget there, which would be the grid if
        // it lay over the button.
        const QPoint print = form->PrintFrame1->cmdPrint->geometry().center() + frame.topLeft();
        EXPECT_EQ(form->childAt(print), form->PrintFrame1->cmdPrint) << "Print can be clicked at " << size.width();
    }
    saveScreenshot(*form, QStringLiteral("doctor_cuts_form_1280x800"));
}

TEST_F(DoctorCutsReportTest, TheFormBuildsPrintsAndCancels)
{
    auto form = aprilForm();
    EXPECT_TRUE(form->optipd->isChecked());
    EXPECT_TRUE(form->optdept->isChecked());
    form->optBoth->setChecked(true);
    form->chkall->click();
    EXPECT_TRUE(form->fgcons->isEnabled());
    // Has to come before the click, since the message box is answered while the click is still
    // running. The same order holds for the refusals in the tests below.
    ui().expectMessage(QString::fromLatin1(kCutsPickConsultant));
    form->cmdshow->click();
    form->cmdselcons->click();
    // One row, as the picker of aprilForm() answers with R1 alone.
    ASSERT_EQ(form->fgcons->rowCount(), 1);
    EXPECT_EQ(form->fgcons->item(0, 1)->text(), u"Dr Ravi");
    form->optpat->setChecked(true);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(form->Frame2->isVisible());
    form->grosslen->setText(QStringLiteral("9"));
    form->kvdiff->setText(QStringLiteral("9"));
    // Emptied first because typed keys are added to the text in the box. Typing the 0 takes it
    // through the field's own key handling, which setText would pass by.
    form->srclen->clear();
    QTest::keyClicks(form->srclen, QStringLiteral("0"));   // no Source column
    form->Command1->click();
    EXPECT_FALSE(form->Frame2->isVisible());
    form->cmdshow->click();
    EXPECT_TRUE(form->PrintFrame1->isVisible());
    EXPECT_FALSE(form->datefrom->isEnabled());
    // R1's two bills, the consultant's total and the grand total.
    EXPECT_EQ(form->gridModel()->rowCount(), 4);
    EXPECT_TRUE(form->fg1->isColumnHidden(cut_grid::Serv)) << "Patient Wise hides the service";

    // Patient Wise for one consultant through the PDF writer.
    ConsultantReport patientWise = doctorCutsReport(form->gridModel()->rows(), form->choices(),
                                                    form->referralTypeCaption, form->sourceCaption);
    QStringList captions;
    for (const auto& column : patientWise.columns)
        captions.append(column.value->CAPTION);
    EXPECT_FALSE(captions.contains(QStringLiteral("Source")));
    EXPECT_FALSE(captions.contains(QStringLiteral("Service")));
    EXPECT_TRUE(matchesGoldenText(pdfReportText(patientWise), QStringLiteral("doctor_cuts_patient_wise_pdf.txt")));

    // Cancel: the grid blanks, the choices stay.
    form->cmdCancel->click();
    EXPECT_EQ(form->gridModel()->rowCount(), 0);
    EXPECT_FALSE(form->PrintFrame1->isVisible());
    EXPECT_TRUE(form->datefrom->isEnabled());
    // Cancel leaves the picked consultant in place, so the clerk can change a date and press Show
    // again.
    EXPECT_EQ(form->collCons, (QStringList{"R1"}));
    EXPECT_EQ(form->fgcons->rowCount(), 1);

    // An empty new choice empties the list too.
    installMultiSelectPicker([](MultiSelectRequest&) {});
    // The picker returns with nothing added, and that answer replaces the old choice instead of
    // leaving it as it was.
    form->cmdselcons->click();
    EXPECT_TRUE(form->collCons.isEmpty());
    EXPECT_EQ(form->fgcons->rowCount(), 0);
}

// The window opens maximized; equal neighbouring cells merge within the cells to their left; the
// row marks of the consultant list and the result grid.
TEST_F(DoctorCutsReportTest, TheFormOpensMaximizedMergesEqualCellsAndMarksRows)
{
    month();
    frmconscutsreport form;
    // Read before show(), so the state comes from the form itself.
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    form.show();
    showMonthInDetail(form);
    const DoctorCutsModel& model = *form.gridModel();
    ASSERT_GT(model.rowCount(), 3);
    int merged = 0;
    // Walks each column from one merged cell to the next. Every row under a cell must have the
    // text of its first row, so a merge can hide no differing value. The lower limit of 1 on the
    // span keeps the loop moving.
    for (int column : {cut_grid::Cons, cut_grid::Patno, cut_grid::BillAmt}) {
        for (int row = 0; row < model.rowCount();) {
            const int span = std::max(1, form.fg1->rowSpan(row, column));
            for (int r = row + 1; r < row + span; ++r) {
                EXPECT_EQ(model.text(r, column), model.text(row, column)) << row << ',' << column;
                // Restricted to columns: never across another consultant.
                EXPECT_EQ(model.text(r, cut_grid::Code), model.text(row, cut_grid::Code)) << row << ',' << column;
            }
            merged += span > 1;
            row += span;
        }
    }
    // Without at least one merged cell the comparisons above would have had nothing to compare.
    EXPECT_GT(merged, 0);
    saveScreenshot(form, QStringLiteral("doctor_cuts_merged"));

    // highlightrowCOLOR: the current row in the colour given.
    QTest::mouseClick(form.fg1->viewport(), Qt::LeftButton, {},
                      form.fg1->visualRect(model.index(0, cut_grid::Serv)).center());
    form.highlightrowCOLOR(QColor(200, 220, 255));
    EXPECT_EQ(model.index(0, cut_grid::Amt).data(Qt::BackgroundRole).value<QColor>(), QColor(200, 220, 255));
    // highlightrow: a mark on the consultant list's current row, and off again.
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    ASSERT_GT(form.fgcons->rowCount(), 0);
    ASSERT_TRUE(form.fgcons->isEnabled());
    QTest::mouseClick(form.fgcons->viewport(), Qt::LeftButton, {},
                      form.fgcons->visualItemRect(form.fgcons->item(0, 0)).center());
    const QString name = form.fgcons->item(0, 1)->text();
    form.highlightrow();
    EXPECT_EQ(form.fgcons->item(0, 1)->text(), name) << "the mark leaves the name as it is";
    EXPECT_EQ(form.fgcons->item(0, 0)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(form.markedRows, 1);
    // A second call on the same row takes the mark off again: the background goes back to white
    // and markedRows to 0.
    form.highlightrow();
    EXPECT_EQ(form.fgcons->item(0, 0)->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(form.markedRows, 0);
}

// The code and the consultant stay at the grid's left edge, merged as in the grid, while the clerk
// scrolls sideways with the keys; a click on them makes their cell current in the grid.
TEST_F(DoctorCutsReportTest, TheConsultantStaysInPlaceWhenTheGridScrollsSideways)
{
    month();
    frmconscutsreport form;
    showReportForm(form);
    showMonthInDetail(form);
    const DoctorCutsModel& model = *form.gridModel();
    ASSERT_GT(model.rowCount(), 3);
    QTableView* grid = form.fg1;
    const FrozenColumns* frozen = FrozenColumns::of(grid);
    ASSERT_NE(frozen, nullptr);
    // A second view that shows the grid's left columns over it. Its rows, spans and hidden columns
    // have to agree with the grid's, which the checks below compare.
    QTableView* fixed = frozen->view();
    EXPECT_EQ(frozen->frozenWidth(), grid->columnWidth(cut_grid::Cons)) << "the code column is hidden";
    EXPECT_TRUE(fixed->isColumnHidden(cut_grid::Code));
    EXPECT_FALSE(fixed->isColumnHidden(cut_grid::Cons));
    EXPECT_TRUE(fixed->isColumnHidden(cut_grid::Date));
    int merged = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(fixed->rowSpan(row, cut_grid::Cons), grid->rowSpan(row, cut_grid::Cons)) << row;
        merged += grid->rowSpan(row, cut_grid::Cons) > 1;
    }
    EXPECT_GT(merged, 0) << "a consultant's rows are merged in both";

    // To the last column with the keys: the grid scrolls, the consultant stays where it was.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model.index(0, cut_grid::Date)).center());
    ASSERT_TRUE(grid->hasFocus());
    const QRect before = fixed->visualRect(model.index(0, cut_grid::Cons));
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(grid->currentIndex().column(), cut_grid::AfterCut);
    // Makes sure the grid really scrolled; otherwise the unchanged place of the consultant would
    // prove nothing.
    EXPECT_GT(grid->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(fixed->visualRect(model.index(0, cut_grid::Cons)), before);
    EXPECT_TRUE(fixed->isVisible());
    saveScreenshot(form, QStringLiteral("doctor_cuts_scrolled"));

    // Back to the first scrolling column: it comes out from under the consultant whole.
    for (int press = 0; press < cut_grid::Count && grid->currentIndex().column() > cut_grid::Date; ++press)
        QTest::keyClick(grid, Qt::Key_Left);
    ASSERT_EQ(grid->currentIndex().column(), cut_grid::Date);
    // A column left of the frozen width would be partly covered by the consultant.
    EXPECT_GE(grid->visualRect(grid->currentIndex()).left(), frozen->frozenWidth());

    // A click on the consultant makes its cell current; the grid keeps the focus.
    const int last = model.rowCount() - 1;
    // The last row is the grand total, so the click lands far from the current cell in row 0.
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, fixed->visualRect(model.index(last, cut_grid::Cons)).center());
    EXPECT_EQ(grid->currentIndex().column(), cut_grid::Cons);
    EXPECT_TRUE(grid->hasFocus());

    // Cancel empties the grid and the merged cells of both.
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    // Spans are kept by the view and not by the model, so emptying the rows does not by itself
    // take them away.
    EXPECT_EQ(fixed->rowSpan(0, cut_grid::Cons), 1);
}

// chkall is left alone here, so Show runs without picked consultants and R2, with braces in the
// name, gets into the report.
TEST_F(DoctorCutsReportTest, DepartmentWiseOnTheTextPrinterKeepsBracesInNamesAsText)
{
    month();
    frmconscutsreport form;
    form.datefrom->setDate(QDate(2026, 4, 1));
    form.dateupto->setDate(QDate(2026, 4, 30));
    form.optBoth->setChecked(true);
    form.grosslen->setText(QStringLiteral("9"));
    form.optSelectedDepartment->setChecked(true);
    ui().expectMessage(QString::fromLatin1(kCutsPickDepartment));
    form.cmdshow->click();
    // Takes back the choice of departments that was just refused, so that the next Show goes
    // through.
    form.optAllDepartment->setChecked(true);
    form.cmdshow->click();
    // The report is printed inside the call, which hands back the bytes of the file for comparison
    // with the stored ones.
    const QByteArray text = printedToFile(modal(), ui(), outFile("cuts.txt"),
                                          [&form] { form.printreport({qint16(reportKind::TextPrint)}); });
    EXPECT_TRUE(matchesGoldenBytes(text, QStringLiteral("doctor_cuts_department_wise.txt")));
    EXPECT_TRUE(text.contains("Dr {'X'} Sen (R2)")) << "a name is printed as it stands";
}

TEST_F(DoctorCutsReportTest, AnEmptyGridPrintsNothingAndLongTextsAreCutToTheirFields)
{
    frmconscutsreport form;
    form.cmdshow->click();
    ASSERT_EQ(form.gridModel()->rowCount(), 1) << "the grand total alone";
    // The grand total stands in the grid even without bills, so the refusal to print cannot go by
    // an empty grid; a total alone counts as no data.
    ui().expectMessage(QString::fromLatin1(kCutsNoData));
    form.printreport({qint16(reportKind::TextPrint)});

    // Selected departments head the report, at most three lines of names, "**" when more follow.
    QStringList departments;
    // Eight names of 32 characters are more than the three heading lines hold, which brings out
    // the "**" at the end of the third.
    for (int d = 0; d < 8; ++d) {
        departments.append(QStringLiteral("D%1").arg(d));
        cutsSql(QStringLiteral("insert into DMAST (code, name, Main) values (?, ?, 'Y')"),
                {departments.last(), QStringLiteral("Department of Long Name Number %1").arg(d)});
    }
    DoctorCutChoices selected = april(CutLayout::PatientWise);
    selected.selectedDepartments = true;
    selected.departments = departments;
    // Built without rows: the headings come from the choices and the department names stored
    // above.
    const ConsultantReport headed = doctorCutsReport({}, selected, {}, {});
    EXPECT_EQ(headed.options.headings[4], u"For Selected Departments ");
    EXPECT_TRUE(headed.options.headings[5].startsWith(QStringLiteral("Department of Long Name Number 0,")));
    EXPECT_TRUE(headed.options.headings[7].endsWith(QStringLiteral("**")));
    EXPECT_TRUE(headed.options.group.isEmpty()) << "Patient Wise has no sub-groups";

    // Each text is longer than its field: 300 characters against 100 and 150, and a bill number of
    // 20 against 15. The record must take the first part of each.
    CutGridRow r;
    r.code = QStringLiteral("R1");
    r.consultant = QString(300, u'c');
    r.name = QString(300, u'n');
    r.billno = QStringLiteral("B0123456789012345678");
    ConsultantReport report = doctorCutsReport({r}, april(CutLayout::Detailed), {}, {});
    ASSERT_EQ(report.rows.recordCount(), 1);
    EXPECT_EQ(fieldText(report.rows, "consname").size(), 100);
    EXPECT_EQ(fieldText(report.rows, "name").size(), 150);
    EXPECT_EQ(fieldText(report.rows, "billno"), u"B01234567890123");
}

}  // namespace
}  // namespace vitalora::test
