// The bill register and IPD revenue report forms, driven as a clerk drives them: the bill register
// of March in both kinds (the discharged bills; every bill number with a cancelled one) printed by
// the text writer as golden bytes, with the same figures as the standard bill register; a
// cancelled receipt and a movement of no kind change no balance; a bill number with an apostrophe;
// the last day's last minute in; the widths under F5 kept for the next opening while the kind
// opens on its default. The revenue summary by department and by main department (a department
// without a main one, a main department that is no department, a cancelled line), previewed.

#include "reports/standard_report_runs.h"

#include "data/queries.h"
#include "printing/report_runs.h"
#include "printing/report_viewer_form.h"
#include "reportkit/report_form_frame.h"
#include "reports/ipd_reports.h"
#include "reports/ipd_revenue_report_forms.h"
#include "reports/register_reports.h"
#include "support/golden.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vitalora::test {
namespace ipd_revenue_report_forms_test {

void revSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

QDateTime at(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

class IpdRevenueReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        registerReportViewerForm();
        registerIpdRevenueReportForms();
        revSql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Shah')");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w) || qobject_cast<frmBillReg*>(w) || qobject_cast<frmipdrev*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    // The text writer's bytes of a form's "&Print", pressed with the space bar, under the two head
    // lines of a test hospital.
    QByteArray printedByButton(QPushButton* print)
    {
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
        return printedBytes([&] {
            print->setFocus();
            QTest::keyClick(print, Qt::Key_Space);
        });
    }
};

// ---- Bill register ----

class BillRegisterFormTest : public IpdRevenueReportFormsTest {
protected:
    static void bill(const char* patno, const char* billno, const char* pcode, const QDateTime& disdate, double amt,
                     double consa, const char* discharge = "Y")
    {
        revSql("insert into BILLS (Patno, billno, typ, Pcode, amt, consa, dptcons, discharge, disdate, panel, nodays) "
               "values (?, ?, 'I', ?, ?, ?, 5, ?, ?, 'GEN', 3)",
               {QString::fromLatin1(patno), QString::fromLatin1(billno), QString::fromLatin1(pcode), amt, consa,
                QString::fromLatin1(discharge), disdate});
    }
    static void payment(const char* rectno, const char* patno, double amt, const QDateTime& when, const char* ptype,
                        const QVariant& cancel = QStringLiteral("N"))
    {
        revSql("insert into payment (patno, sno, rectno, paymode, amt, drcr, ptype, cancel, bdate, type) "
               "values (?, 1, ?, 'C', ?, 'C', ?, ?, ?, 'I')",
               {QString::fromLatin1(patno), QString::fromLatin1(rectno), amt, QString::fromLatin1(ptype),
                cancel, when});
    }
    static void issued(const char* billno, const char* patno, const QDateTime& when, const char* cancel, double amt = 0)
    {
        revSql("insert into BillRegister (billno, patno, amt, billdate, cancel, username) values (?, ?, ?, ?, ?, 'MEERA')",
               {QString::fromLatin1(billno), QString::fromLatin1(patno), amt, when, QString::fromLatin1(cancel)});
    }
    void SetUp() override
    {
        IpdRevenueReportFormsTest::SetUp();
        bill("I1", "B/10", "P1", at(3, 10), 1000, 50);
        bill("I2", "B/9", "NOSUCH", at(3, 31, 23, 59, 30), 2000, 0);   // the last day's last minute
        bill("I3", "B'11", "P2", at(3, 20), 500, 0);                    // an apostrophe in the number
        bill("I4", "", "P2", at(3, 12), 1500, 0, "N");                  // its bill number was cancelled
        bill("I5", "B/12A", "P1", at(4, 1, 0, 0), 700, 0);              // discharged after March
        payment("R1", "I1", 600, at(3, 9), "AD");
        payment("R2", "I1", 300, at(4, 2), "FS");        // after the period: still paid
        payment("R3", "I1", 100, at(3, 20), "RF");
        payment("R4", "I1", 50, at(3, 20), "CR");
        payment("R5", "I1", 999, at(3, 9), "PA", QStringLiteral("Y"));   // a cancelled receipt
        payment("R6", "I1", 400, at(3, 9), "");          // a movement of no kind: no receipt
        payment("R7", "I3", 500, at(3, 20), "PA", QVariant(QMetaType(QMetaType::QString)));   // live
        issued("B/10", "I1", at(3, 10, 11), "N");
        issued("B/12", "I4", at(3, 12, 9, 30), "Y", 1500);
        issued("B'11", "I3", at(3, 20), "N");
        issued("B/9", "I2", at(3, 31, 23, 59, 30), "N");
        issued("B/13", "I9", at(3, 14), "N");            // no bill carries the number: left out
    }
};

TEST_F(BillRegisterFormTest, MarchInBothKindsPrintsTheStandardRegistersFiguresAsGoldenBytes)
{
    frmBillReg form;
    showReportForm(form);
    EXPECT_EQ(form.windowTitle(), u"Bill Register");
    EXPECT_TRUE(form.Option2->isChecked()) << "the form opens with the cancelled bill numbers";
    EXPECT_EQ(form.registerKind, u"B");
    EXPECT_FALSE(form.Frame1->isVisible());
    form.Text1->setDate(QDate(2026, 3, 9));
    form.Text2->setDate(QDate(2026, 3, 9));
    typeIntoBox(form.Text1, QStringLiteral("01"));
    typeIntoBox(form.Text2, QStringLiteral("31"));
    ASSERT_EQ(form.Text2->date(), QDate(2026, 3, 31));

    const QStringList fields{"billno", "patno", "pname", "amt", "conc", "namt", "pamt", "Ramt", "camt", "bal", "PANEL"};
    const ReportProcedure formRegister = billRegisterReport(BillRegisterLayout::RegisterForm);
    const QStringList withCancelled = reportRowTexts(formRegister, form.frame->request(reportKind::Viewer), fields);
    EXPECT_EQ(withCancelled,
              (QStringList{"B'11|I3|Vikram Shah|505|5|500|500|0|0|0|GEN",
                           "B/10|I1|Asha Rao|1055|55|1000|900|100|50|150|GEN",
                           "B/12|I4|Canceled By MEERA\r\nVikram Shah*1500|-|-|-|-|-|-|-|GEN",
                           "B/9|I2|NOSUCH|2005|5|2000|0|0|0|2000|GEN"}))
        << "I1 paid 600 before and 300 after March; its cancelled receipt of 999 and its movement of no kind "
           "of 400 are no payment, so it owes 1000 - 900 - 50 + 100 = 150";
    EXPECT_EQ(withCancelled, reportRowTexts(billRegisterReport(),
                                            periodRequest("printBillRegister", {{"optbillReg", false}}), fields))
        << "the form and the standard register are one definition";
    EXPECT_TRUE(matchesGoldenBytes(printedByButton(form.Command2), QStringLiteral("bill_register_form_cancelled_march.txt")));

    QTest::mouseClick(form.Option1, Qt::LeftButton);
    EXPECT_EQ(form.registerKind, u"A");
    const QStringList regular = reportRowTexts(formRegister, form.frame->request(reportKind::Viewer), fields);
    EXPECT_EQ(regular, (QStringList{"B'11|I3|Vikram Shah|505|5|500|500|0|0|0|GEN",
                                    "B/10|I1|Asha Rao|1055|55|1000|900|100|50|150|GEN",
                                    "B/9|I2|NOSUCH|2005|5|2000|0|0|0|2000|GEN"}))
        << "the discharges of March, 23:59:30 of the 31st in, 1 April out, in bill-number text order";
    EXPECT_EQ(regular, reportRowTexts(billRegisterReport(), periodRequest("printBillRegister", {{"optbillReg", true}}),
                                      fields));
    EXPECT_TRUE(matchesGoldenBytes(printedByButton(form.Command2), QStringLiteral("bill_register_form_regular_march.txt")));

    // Both refund and credit note take the credit note's width: 0 drops the two.
    QTest::keyClick(form.Text2, Qt::Key_F5);
    ASSERT_TRUE(form.Frame1->isVisible());
    typeIntoBox(form.tcamt, QStringLiteral("0"));
    typeIntoBox(form.tpname, QStringLiteral("20"));
    EXPECT_EQ(columnSpecs(formRegister.columns(form.frame->request(reportKind::Viewer))),
              u"Date:bdate:10:fixed Bill_No.:billno:10:fixed Regn._No.:patno:10:fixed Name:pname:20:fixed "
              "Amount:amt:11:fixed:total Conc.:conc:8:fixed:total Net_Amt:namt:11:fixed:total "
              "Amt_Paid:pamt:11:fixed:total Balance:bal:11:fixed:total Panel:panel:6:fixed");
    // Twelve columns do not fit the portrait sheet: the viewer says so and shows what fits.
    ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed in this paper size. "));
    form.Command1->click();
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer) << "the preview shows the viewer";
    EXPECT_EQ(viewer->definition.headings[0], u"Bill register from 01/03/2026 to 31/03/2026");
    viewer->close();

    QTest::keyClick(form.Text1, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    frmBillReg again;
    EXPECT_EQ(again.tcamt->text(), u"0") << "the widths come back";
    EXPECT_EQ(again.tpname->text(), u"20");
    EXPECT_EQ(again.Text2->date(), QDate(2026, 3, 31));
    EXPECT_TRUE(again.Option2->isChecked()) << "the kind does not";
    EXPECT_EQ(again.registerKind, u"B");
}

TEST_F(BillRegisterFormTest, AnEmptyRangeGivesTheWritersWarningAndTheFormStaysOpen)
{
    frmBillReg form;
    showReportForm(form);
    form.Text1->setDate(QDate(2026, 5, 1));
    form.Text2->setDate(QDate(2026, 4, 1));   // From after To: nothing
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    form.Command1->click();
    EXPECT_FALSE(shownReportViewer());
    EXPECT_TRUE(form.isVisible());
    openForm(QStringLiteral("frmBillReg"), {}, false);
    bool opened = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        opened = opened || (qobject_cast<frmBillReg*>(w) != &form && qobject_cast<frmBillReg*>(w));
    EXPECT_TRUE(opened) << "the form opens by its name";
}

// ---- IPD revenue summary ----

class RevenueFormTest : public IpdRevenueReportFormsTest {
protected:
    void SetUp() override
    {
        IpdRevenueReportFormsTest::SetUp();
        // LAB and BIO under PATH (a department itself); XRY under IMG (no department); MISC and
        // SUND without a main department (one empty, one null).
        revSql("insert into DMAST (code, name, Main, dcode) values ('PATH', 'Pathology', 'Y', 'PATH'),"
               " ('LAB', 'Laboratory', 'N', 'PATH'), ('BIO', 'Biochemistry', 'N', 'PATH'), ('XRY', 'X-Ray', 'N', 'IMG'),"
               " ('MISC', 'Sundries', 'N', ''), ('SUND', 'Other', 'N', null)");
        revSql("insert into SERVICE (code, name, grp) values ('L1', 'Blood', 'LAB'), ('B1', 'Sugar', 'BIO'),"
               " ('X1', 'Chest', 'XRY'), ('M1', 'Gown', 'MISC'), ('S1', 'Towel', 'SUND'), ('N1', 'Lost', 'NODEPT')");
        revSql("insert into BILLS (Patno, typ, Pcode, discharge, disdate) values ('I1', 'I', 'P1', 'Y', ?),"
               " ('I2', 'I', 'P2', 'Y', ?), ('I3', 'I', 'P1', 'N', null), ('I4', 'I', 'P2', 'Y', ?),"
               " ('O1', 'G', 'P1', 'Y', ?)",
               {at(3, 10), at(3, 31, 23, 59, 30), at(4, 1, 0, 0), at(3, 10)});
        const auto line = [](const char* patno, const char* icode, double amt, QVariant consp, const char* status = "") {
            revSql("insert into BILLTR (Patno, sno, icode, qty, amt, consp, status, Bdate) values (?, '1', ?, 1, ?, ?, ?, ?)",
                   {QString::fromLatin1(patno), QString::fromLatin1(icode), amt, consp, QString::fromLatin1(status),
                    at(2, 20)});   // lines dated before the range count with their discharge
        };
        line("I1", "L1", 500, 10);
        line("I1", "B1", 200, QVariant());
        line("I1", "X1", 1000, 0, "C");   // cancelled: on no bill
        line("I1", "N1", 900, 0);         // its service's department is not on file
        line("I2", "X1", 300, 20);
        line("I2", "M1", 40, 0);
        line("I2", "S1", 60, 50);
        line("I3", "L1", 5000, 0);        // not discharged
        line("I4", "L1", 7000, 0);        // discharged after March
        line("O1", "L1", 8000, 0);        // an OPD bill
    }
};

TEST_F(RevenueFormTest, GroupByDefaultThenByDepartmentPreviewedWithTheFormsWidths)
{
    frmipdrev form;
    showReportForm(form);
    EXPECT_EQ(form.windowTitle(), u"I.P.D. Revenue Summary");
    EXPECT_TRUE(form.Option2->isChecked());
    form.Text1->setDate(QDate(2026, 3, 5));
    form.Text2->setDate(QDate(2026, 3, 5));
    typeIntoBox(form.Text1, QStringLiteral("01"));
    typeIntoBox(form.Text2, QStringLiteral("31"));

    const ReportProcedure revenue = ipdRevenueSummaryReport(IpdRevenueLayout::RevenueForm);
    const QStringList fields{"sno", "Dept", "amt", "conc", "namt"};
    EXPECT_EQ(reportRowTexts(revenue, form.frame->request(reportKind::Viewer), fields),
              (QStringList{"1||100|30|70", "2|IMG|300|60|240", "3|Pathology|700|50|650"}))
        << "no main department: one row without a name; IMG is no department: its code; LAB and BIO under "
           "PATH; 500 at 10 % gives 50; the cancelled line, the unknown department, the undischarged, April and "
           "OPD are out; 23:59:30 of the 31st is in";

    QTest::mouseClick(form.Option1, Qt::LeftButton);
    const QStringList byDepartment = reportRowTexts(revenue, form.frame->request(reportKind::Viewer), fields);
    EXPECT_EQ(byDepartment, (QStringList{"1|Biochemistry|200|0|200", "2|Laboratory|500|50|450", "3|Sundries|40|0|40",
                                         "4|Other|60|30|30", "5|X-Ray|300|60|240"}))
        << "in department code order";
    EXPECT_EQ(byDepartment,
              reportRowTexts(ipdRevenueSummaryReport(), periodRequest("printIPDRevenuSummary", {{"optIPDIndv", true}}),
                             fields))
        << "the form and the standard summary are one definition";

    QTest::keyClick(form.Text2, Qt::Key_F5);
    ASSERT_TRUE(form.Frame1->isVisible());
    typeIntoBox(form.tconc, QStringLiteral("0"));
    EXPECT_EQ(columnSpecs(revenue.columns(form.frame->request(reportKind::Viewer))),
              u"S_no:sno:4:fixed Deptt.:dept:25:fixed Amt:amt:10:fixed:total Net_Amt:namt:10:fixed:total");
    QTest::keyClick(form.tconc, Qt::Key_F5);
    EXPECT_FALSE(form.Frame1->isVisible());
    form.Command1->setFocus();
    QTest::keyClick(form.Command1, Qt::Key_Space);
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], u"IPD Revenue from 01/03/2026 To 31/03/2026");
    EXPECT_EQ(viewer->definition.COLL->count(), 4);
    viewer->close();

    form.Command3->click();
    EXPECT_FALSE(form.isVisible());
    frmipdrev again;
    EXPECT_EQ(again.tconc->text(), u"0");
    EXPECT_TRUE(again.Option2->isChecked()) << "always opens on \"&Group\"";
}

}  // namespace ipd_revenue_report_forms_test
}  // namespace vitalora::test
