// The admission and stay report forms, driven as a clerk drives them: the admitted patient form
// (the whole last day, the widths from its boxes, the room after the name when the room box is
// blank, the consultant layout only with both codes typed, a cancelled receipt in no paid amount,
// "E&xit" storing the inputs and Escape not, a consultant fixed by the opener, the empty range's
// message, the text report from "&Print"); the patient stay summary form (a room type added while
// the form is open gets its column, its diet line and its rate box; rates kept by room-type code
// across a reordering of the room types; a room type removed counts under "Other"); the stay
// summary with more than 99 room types, every diet line printed.

#include "reports/patient_stay_summary.h"
#include "reports/standard_report_runs.h"

#include "data/queries.h"
#include "data/settings_store.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reports/admission_report_forms.h"
#include "reports/deposit_reports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace admission_report_forms_test {

void admSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

QDateTime march(int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

void admission(const char* patno, const QDateTime& when, const char* pcode, const char* consinch)
{
    admSql("insert into BILLS (Patno, typ, Pcode, admission, consinch, Panel, discharge, totalamt, dptcons, consa, amt) "
           "values (?, 'I', ?, ?, ?, '', 'N', 0, 0, 0, 0)",
           {latin(patno), latin(pcode), when, latin(consinch)});
}

void roomStay(const char* patno, const char* sno, const char* room, const QDateTime& from, double days, bool open)
{
    admSql("insert into BILLTR (Patno, sno, icode, power, fromdate, bdate, qty, rate, amt, consp, adate) "
           "values (?, ?, ?, ?, ?, ?, ?, 1000, ?, 0, ?)",
           {latin(patno), latin(sno), latin(room), latin(room), from, from, days, days * 1000,
            open ? latin("N") : latin("Y")});
}

void dischargeAt(const char* patno, const char* billno, const QDateTime& when, double amount)
{
    admSql("update BILLS set discharge = 'Y', disdate = ?, billno = ?, totalamt = ?, amt = ? where patno = ?",
           {when, latin(billno), amount, amount, latin(patno)});
}

class AdmissionReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        // Room days counted by nights, checkout at noon.
        loadTuningCache();
        for (const auto& [code, value] : {std::pair{"sychkoutty", "97"}, {"sychkouttm", "12"}}) {
            if (hasTuningCode(latin(code)))
                setTuning(latin(code), latin(value));
            else
                app().tuningCache.add(syprop{latin(code), QString(), latin(value)}, latin(code));
        }
        admSql("insert into CONSMAST (code, Name) values ('DR1', 'Dr One'), ('DR2', 'Dr Two')");
        admSql("insert into RTYPE (code, name, orderno) values ('GEN', 'General ward', 1), ('PVT', 'Private', 2)");
        admSql("insert into ROOMMAST (code, name, rtype) values ('R101', 'Bed 101', 'GEN'), ('R201', 'Suite 1', 'PVT')");
        admSql("insert into PATIENT (code, Name, Sex) values ('P1', 'Asha Rao', 'F'), ('P2', 'Vikram Shah', 'M')");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmadmrep*>(w) || qobject_cast<frmdietreport*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

class AdmittedPatientFormTest : public AdmissionReportFormsTest {
protected:
    void SetUp() override
    {
        AdmissionReportFormsTest::SetUp();
        // In the ward since 2 March in R101, a deposit and a cancelled receipt.
        admission("I1", march(2), "P1", "DR1");
        roomStay("I1", "1", "R101", march(2), 0, true);
        admSql("insert into payment (patno, sno, rectno, paymode, amt, drcr, ptype, cancel, bdate, type) values"
               " ('I1', 1, 'R1', 'C', 3000, 'C', 'AD', null, ?, 'I'), ('I1', 2, 'R2', 'C', 500, 'C', 'AD', 'Y', ?, 'I')",
               {march(2, 11), march(3, 11)});
        // Admitted in the last half-minute of the range, no room; the next day is out.
        admission("I2", march(31, 23, 59, 30), "P2", "DR2");
        admission("I3", QDateTime(QDate(2026, 4, 1), QTime(0, 0)), "P2", "DR2");
    }

    std::unique_ptr<frmadmrep> openForm(const QString& consid = {})
    {
        auto form = shown(new frmadmrep(consid));
        form->fdate->setDate(QDate(2026, 3, 1));
        form->tdate->setDate(QDate(2026, 3, 31));
        form->provdate->setDate(QDate(2026, 3, 5));
        return form;
    }

    static QStringList rows(frmadmrep& form, const QStringList& fields)
    {
        return reportRowTexts(admittedPatientReport(AdmittedPatientLayout::AdmissionForm),
                              form.frame->request(reportKind::Viewer), fields);
    }
    static QString specs(frmadmrep& form)
    {
        return columnSpecs(
            admittedPatientReport(AdmittedPatientLayout::AdmissionForm).columns(form.frame->request(reportKind::Viewer)));
    }
};

TEST_F(AdmittedPatientFormTest, TheWidthBoxesSizeTheColumnsAndABlankRoomBoxPutsTheRoomAfterTheName)
{
    auto form = openForm();
    // By admission day: the whole last day is in, the cancelled receipt in no paid amount.
    const QStringList listed = rows(*form, {"vdate", "patno", "name", "cname", "paid"});
    EXPECT_EQ(listed, (QStringList{"2026-03-02 00:00|I1|Asha Rao(R101)|Dr One|3000",
                                   "2026-03-31 00:00|I2|Vikram Shah()|Dr Two|0"}));
    const QStringList money = rows(*form, {"pay", "paid", "balance"});
    ASSERT_EQ(money.size(), 2);
    const QStringList first = money[0].split(u'|');
    EXPECT_GT(first[0].toDouble(), 0) << "three room days up to the as-on day";
    EXPECT_DOUBLE_EQ(first[2].toDouble(), first[0].toDouble() - 3000) << "balance = payable - paid";
    EXPECT_EQ(specs(*form),
              u"Cons._Name:cname:10:fixed:vdate Reg_No:patno:10:fixed:vdate bill_No:billno:10:fixed:vdate "
              "Name:name:20:fixed:vdate Disch:discharge:5:fixed:vdate Total_Amt:namt:13:fixed:vdate:total "
              "Concession:consa:13:fixed:vdate:total Payable:pay:13:fixed:vdate:total Paid:paid:13:fixed:vdate:total "
              "Refund:refund:13:fixed:vdate:total C_Note:credit:13:fixed:vdate:total Balance:Balance:13:fixed:vdate:total")
        << "the room box blank: no room column";

    // The clerk opens the widths with F5 and gives the room 8 and the name 25.
    QTest::keyClick(form->fdate, Qt::Key_F5);
    ASSERT_TRUE(form->Frame1->isVisible());
    typeInto(form->troom, QStringLiteral("8"));
    typeInto(form->tpatname, QStringLiteral("25"));
    EXPECT_EQ(rows(*form, {"name", "roomno"}), (QStringList{"Asha Rao|R101", "Vikram Shah|"}));
    EXPECT_TRUE(specs(*form).contains(u"Name:name:25:fixed:vdate Room_No.:roomno:8:fixed:vdate"));

    // Only one consultant code: still by day. Both: by consultant, the room before the name.
    typeInto(form->confrom, QStringLiteral("DR1"));
    EXPECT_TRUE(specs(*form).startsWith(u"Cons._Name"));
    typeInto(form->conto, QStringLiteral("DR1"));
    EXPECT_EQ(rows(*form, {"cname", "patno"}), QStringList{"Dr One|I1"});
    EXPECT_TRUE(specs(*form).startsWith(u"Date:vdate:12:fixed:cname Reg_No:patno:10:fixed:cname "
                                        "bill_No:billno:10:fixed:cname Room_No.:roomno:8:fixed:cname Name:name:25"));

    // "&Print": the text writer, under the heading of the range and the as-on day.
    QString text;
    expectOneProgressWindow(ui(), [&] { text = printedBy([&] { form->prncomm->click(); }); });
    EXPECT_TRUE(text.contains(u"Admitted Patient Report From 01/Mar/2026  To 31/Mar/2026 as on 05/Mar/2026")) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"Asha Rao"));
    EXPECT_FALSE(text.contains(u"Vikram Shah"));

    // A range without admissions: the message and nothing printed.
    form->fdate->setDate(QDate(2026, 5, 1));
    form->tdate->setDate(QDate(2026, 5, 2));
    const qsizetype before = ui().messages().size();
    ui().expectMessage(QStringLiteral("Sorry!!!!  No Data Found"));
    form->prevcomm->click();
    EXPECT_EQ(ui().messages().size(), before + 1) << "the message alone, no viewer";
}

TEST_F(AdmittedPatientFormTest, ExitStoresTheInputsEscapeDoesNotAndAnOpenersConsultantHidesTheBoxes)
{
    {
        auto form = openForm();
        typeInto(form->tpatname, QStringLiteral("30"));
        typeInto(form->confrom, QStringLiteral("DR2"));
        QTest::keyClick(form->confrom, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
    }
    {
        auto form = openForm();
        EXPECT_EQ(form->tpatname->text(), u"20") << "Escape stored nothing";
        EXPECT_TRUE(form->confrom->text().isEmpty());
        typeInto(form->tpatname, QStringLiteral("30"));
        typeInto(form->troom, QStringLiteral("6"));
        form->exitcomm->click();
        EXPECT_FALSE(form->isVisible());
    }
    auto again = openForm();
    EXPECT_EQ(again->tpatname->text(), u"30");
    EXPECT_EQ(again->troom->text(), u"6");
    again->close();

    // Opened by name with the consultant fixed, as an opener does.
    registerAdmissionReportForms();
    vitalora::openForm(QStringLiteral("frmadmrep"), {{QStringLiteral("CONSID"), QStringLiteral("DR2")}}, false);
    frmadmrep* byName = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmadmrep*>(w); f && f->CONSID == u"DR2")
            byName = f;
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->conto->text(), u"DR2");
    auto fixed = openForm(QStringLiteral("DR2"));
    EXPECT_FALSE(fixed->confrom->isVisible());
    EXPECT_FALSE(fixed->lblconto->isVisible());
    EXPECT_EQ(rows(*fixed, {"cname", "patno"}), QStringList{"Dr Two|I2"});
    EXPECT_TRUE(specs(*fixed).startsWith(u"Date:vdate:12:fixed:cname"));
}

class StaySummaryFormTest : public AdmissionReportFormsTest {
protected:
    void SetUp() override
    {
        AdmissionReportFormsTest::SetUp();
        admission("I1", march(1), "P1", "DR1");
        roomStay("I1", "1", "R101", march(1), 2, false);
        roomStay("I1", "2", "R201", march(3), 1, false);
        dischargeAt("I1", "B/1", march(4), 3000);
    }

    std::unique_ptr<frmdietreport> openForm()
    {
        auto form = shown(new frmdietreport);
        form->Date1->setDate(QDate(2026, 3, 1));
        form->Date2->setDate(QDate(2026, 3, 31));
        return form;
    }

    QString printed(frmdietreport& form)
    {
        return printedBy([&] {
            form.PrintFrame1->setOutputKind(reportKind::TextPrint);
            form.PrintFrame1->cmdPrint->click();
        });
    }

    static QLineEdit* rateBox(frmdietreport& form, const char* code)
    {
        return form.findChild<QLineEdit*>(QStringLiteral("TXT1_") + QLatin1String(code));
    }
};

TEST_F(StaySummaryFormTest, AStaySummaryRunAfterARoomTypeWasAddedChargesItAndKeepsEveryRateByItsCode)
{
    auto form = openForm();
    EXPECT_EQ(form->rateCodes, (QStringList{"GEN", "PVT"}));
    QTest::keyClick(form->Date1, Qt::Key_F5);
    ASSERT_TRUE(form->Frame1->isVisible());
    typeInto(rateBox(*form, "GEN"), QStringLiteral("100"));

    // While the form is open the ward adds an ICU and a patient stays two days in it.
    admSql("insert into RTYPE (code, name, orderno) values ('ICU', 'Intensive care', 3)");
    admSql("insert into ROOMMAST (code, name, rtype) values ('R401', 'ICU bed', 'ICU')");
    admission("I2", march(5), "P2", "DR2");
    roomStay("I2", "1", "R401", march(5), 2, false);
    dischargeAt("I2", "B/2", march(7), 2000);

    QString text = printed(*form);
    EXPECT_TRUE(text.contains(u"Total Diet Charges of GEN      is 200.00")) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"Total Diet Charges of PVT      is  50.00"));
    EXPECT_TRUE(text.contains(u"Total Diet Charges of ICU      is 100.00")) << "the new type at fifty a day";
    EXPECT_TRUE(text.contains(u"ICU"));
    ASSERT_TRUE(rateBox(*form, "ICU")) << "the new room type has its box";
    EXPECT_EQ(rateBox(*form, "ICU")->text(), u"50");

    typeInto(rateBox(*form, "ICU"), QStringLiteral("80"));
    text = printed(*form);
    EXPECT_TRUE(text.contains(u"Total Diet Charges of ICU      is 160.00")) << qPrintable(text);

    // Closed and reopened after a room type that sorts first: each rate stays with its type.
    QTest::keyClick(form->Date1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    admSql("insert into RTYPE (code, name, orderno) values ('DAY', 'Day care', 0)");
    auto again = openForm();
    EXPECT_EQ(again->rateCodes, (QStringList{"DAY", "GEN", "PVT", "ICU"}));
    EXPECT_EQ(rateBox(*again, "DAY")->text(), u"50");
    EXPECT_EQ(rateBox(*again, "GEN")->text(), u"100");
    EXPECT_EQ(rateBox(*again, "ICU")->text(), u"80");
    EXPECT_DOUBLE_EQ(again->GETTAGVALUEOF(QStringLiteral("icu")), 80);

    // A room type removed while the form is open: its days are counted under "Other", not lost.
    admSql("delete from RTYPE where code = 'PVT'");
    text = printed(*again);
    EXPECT_TRUE(text.contains(u"Other")) << qPrintable(text);
    EXPECT_FALSE(text.contains(u"Total Diet Charges of PVT"));
    EXPECT_TRUE(text.contains(u"Total Diet Charges of ICU      is 160.00"));
}

TEST_F(StaySummaryFormTest, OverNinetyNineRoomTypesEachHasItsColumnItsBoxAndItsDietLine)
{
    QVariantList types;
    QString values;
    for (int i = 1; i <= 120; ++i) {
        values += values.isEmpty() ? QStringLiteral("(?, ?, ?)") : QStringLiteral(", (?, ?, ?)");
        types << QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0')) << QStringLiteral("Type %1").arg(i) << 10 + i;
    }
    executeQuery(SqlFragment(QStringLiteral("insert into RTYPE (code, name, orderno) values ") + values, types));
    admSql("insert into ROOMMAST (code, name, rtype) values ('R999', 'Bed 999', 'T105')");
    admission("I2", march(5), "P2", "DR2");
    roomStay("I2", "1", "R999", march(5), 2, false);
    dischargeAt("I2", "B/2", march(7), 2000);

    std::optional<ReportDefinition> report = buildReport(patientStaySummaryReport(), periodRequest("PrintPatDietSummary"));
    ASSERT_TRUE(report);
    EXPECT_TRUE(columnSpecs(report->columns).contains(u"T105:d107:5:fixed:typofbill:total"))
        << "GEN and PVT come first, so T105 is the 107th column";
    EXPECT_EQ(reportRowTexts(patientStaySummaryReport(), periodRequest("PrintPatDietSummary"), {"patno", "d107", "tstay"}),
              (QStringList{"B/1|-|3", "B/2|2|2"}));
    const QString footers = QStringList(report->options.footers.begin(), report->options.footers.end()).join(u'\n');
    EXPECT_EQ(footers.count(u"Total Diet Charges of "), 122) << "every room type's line is printed";
    EXPECT_TRUE(footers.contains(u"Total Diet Charges of T105     is 100.00"));

    auto form = openForm();
    EXPECT_EQ(form->TXT1.size(), 122);
    EXPECT_EQ(rateBox(*form, "T120")->text(), u"50");
}

}  // namespace admission_report_forms_test
}  // namespace vitalora::test
