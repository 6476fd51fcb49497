// The standard reports on registers and cancellations: the nine methods' columns in columns-only
// mode (no statement run); the cancelled receipts and cancelled bills lists (whole-day periods,
// bill numbers as text, the user column); the bill register (stored amounts, every payment
// whenever made, cancelled bill numbers, golden text-writer bytes); the OPD card list; the
// cancelled OPD list in its two forms; the user-wise collection (signs, captions, a cancelled
// receipt kept out of the totals, totals only); the service report; the concession report (three
// passes, departments, golden PDF text); the OPD register (type, panel, amounts with paise, two
// workstations at once).

#include "printing/pdf_text.h"
#include "standard_report_runs.h"
#include "support/hospital_rows.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/table_creation.h"
#include "printing/export_form.h"
#include "printing/pdf_report_writer.h"
#include "printing/print_frame.h"
#include "printing/report_viewer_form.h"
#include "printing/text_print_forms.h"
#include "reports/cancellation_reports.h"
#include "reports/collection_reports.h"
#include "reports/register_reports.h"
#include "reports/report_launchers.h"
#include "reports/report_parameters_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// Both PrintTo overloads stand outside the test namespace, next to the global QString and QList
// they print, because GoogleTest finds them by argument-dependent lookup. In Qt 6 a QStringList is
// a QList of QString, so this one overload serves both. One text per line makes a differing report
// row easy to spot in a failed comparison.
inline void PrintTo(const QList<QString>& texts, std::ostream* os)
{
    *os << '{';
    for (const QString& t : texts)
        *os << "\n  \"" << t.toStdString() << '"';
    *os << " }";
}

namespace vitalora::test {
namespace {

// Moments for the test rows, all in 2026 and at 10:00 unless a time is given. The reports are
// mostly asked for 1 to 31 March, so at(3, 31, 23, 59, 30) is a row of the last half minute inside
// and at(4, 1, 0, 0) the first moment outside.
QDateTime at(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// Base of the tests here: it sets up the method registry and offers short insert helpers and
// wrappers that build a report and reduce it to texts. Tests reach a report in two ways, through
// the registry by name as the program's forms do, or by handing its ReportProcedure to
// buildReport.
class StandardReportsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first. The registry is then emptied before registering, so a
        // method found by name in a test comes from registerRegisterReports and not from an
        // earlier test in the same process.
        StandardReportRunTest::SetUp();
        reportMethods().clear();
        registerRegisterReports();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the registry is emptied while the base fixture is
        // still up.
        reportMethods().clear();
        StandardReportRunTest::TearDown();
    }

    // Values bind to the question marks in order, which lets a text such as O'NEIL go in without
    // quoting. The statement itself must be plain Latin-1.
    static void run(const char* sql, QVariantList values = {})
    {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    }
    static void patient(const char* code, const char* name, int age = 30, int months = 0, const char* sex = "M")
    {
        run("insert into PATIENT (code, Name, age, mons, Sex) values (?, ?, ?, ?, ?)",
            {QString::fromLatin1(code), QString::fromLatin1(name), age, months, QString::fromLatin1(sex)});
    }
    // Inserts a payment with fixed sno, paymode, patient code P1 and the reason 'wrong patient', a
    // text the cancelled receipts test looks for in the print. The receipt number is the first
    // parameter but the second bound value, after the registration; keep the two orders apart when
    // adding a column.
    static void payment(const char* rectno, const char* patno, double amt, const QDateTime& when, const char* ptype,
                        const char* drcr = "C", const char* cancel = "", const char* user = "RAVI")
    {
        run("insert into PAYMENT (Patno, sno, paymode, rectno, amt, drcr, ptype, Bdate, cancel, username, pcode, descr) "
            "values (?, 1, 'C', ?, ?, ?, ?, ?, ?, ?, 'P1', 'wrong patient')",
            {QString::fromLatin1(patno), QString::fromLatin1(rectno), amt, QString::fromLatin1(drcr),
             QString::fromLatin1(ptype), when, QString::fromLatin1(cancel), QString::fromLatin1(user)});
    }

    // A request of the period 1 to 31 March with further inputs.
    static ReportRequest request(const char* proc, QVariantMap inputs = {}, QDate from = QDate(2026, 3, 1),
                                 QDate to = QDate(2026, 3, 31))
    {
        return periodRequest(proc, std::move(inputs), from, to);
    }

    // The rows of a run as "field|field|..." texts (dates as yyyy-MM-dd hh:mm, numbers as written).
    static QStringList rowsOf(const ReportProcedure& procedure, const ReportRequest& r, const QStringList& fields)
    {
        // Builds the report anew for each call, so the queries run again. In the result a cell
        // without a value reads as a dash and an empty text as nothing: the amount and name of a
        // cancelled bill with no registration on file give "-" and "".
        return reportRowTexts(procedure, r, fields);
    }
    // Gives the first heading line, or an empty text when no report is built, so a missing report
    // fails the comparison instead of stopping the test run.
    static QString heading(const ReportProcedure& procedure, const ReportRequest& r)
    {
        std::optional<ReportDefinition> report = buildReport(procedure, r);
        return report ? report->options.headings[0] : QString();
    }
    static QStringList fieldsOf(const reportColumnList& columns)
    {
        QStringList fields;
        for (const auto& c : columns)
            fields.append(c.value->varname);
        return fields;
    }

};

// The columns of every method, as the width editor gets them: caption, field, width and whether
// the user may change it. Asking for them runs no statement.
TEST_F(StandardReportsTest, ColumnsOnlyModeGivesEachReportsColumnsAndRunsNoStatement)
{
    struct Case {
        const char* proc;
        QVariantMap inputs;
        const char* columns;   // caption:field:width[:fixed], one column after the other
    };
    // Some methods choose their columns by the inputs. A typed user name, even with blanks around
    // it, removes the user column of the cancelled bills, as all rows would repeat it. The OPD
    // type switches the cancelled OPD list between visit number with amount (N) and receipt number
    // (blank).
    const Case cases[] = {
        {"PrintCancelledReceipts", {}, "Rect_No.:Rectno:10 Date:Bdate:14 Name:Pcode:20 Reason:descr:15 User:username:10"},
        {"PrintCanceledReport", {}, "Billno:billno:10 Regn_No:patno:10 Amount:amt:11 Cancel_Date:billdate:20 "
                                    "Reason:Reason:15 User:username:8:fixed"},
        {"PrintCanceledReport", {{"txtusername", " RAVI "}}, "Billno:billno:10 Regn_No:patno:10 Amount:amt:11 "
                                                            "Cancel_Date:billdate:20 Reason:Reason:15"},
        {"printBillRegister", {}, "Date:bdate:11:fixed Bill_No.:billno:10 Regn._No.:patno:10 Name:pname:15 "
                                  "Amount:amt:11:fixed Conc.:conc:8:fixed Net_Amt:namt:11:fixed Amt_Paid:pamt:11:fixed "
                                  "Amt_Refund:ramt:8 No_Of_Days:ndays:8 Cr_Note:camt:8 Balance:bal:11:fixed Panel:panel:6"},
        {"PrintOPDCardListReport", {}, "Regn.No.:PatNo:10 Date:bdate:11 Name:pName:20 Consulatnt:cname:20"},
        {"PrintCancelOPDReport", {{"txtOPDType", "N"}}, "Date:bdate:10:fixed PatNO:patno:10:fixed Name:name:30:fixed "
                                                       "VisitNo:visitno:10:fixed Amount:amt:15:fixed "
                                                       "UserName:username:30:fixed"},
        {"PrintCancelOPDReport", {{"txtOPDType", " "}}, "Date:bdate:10:fixed PatNO:patno:10:fixed Name:name:30:fixed "
                                                       "Rect._No.:rectno:15:fixed UserName:username:30:fixed"},
        {"PrintUserCollectionReport", {{"txtRequireDetails", "N"}}, "Date:BDate:11:fixed Regn._Nos.:patno:10:fixed "
                                                                    "Bill_No.:rectno:12 Amount_:AMT:12 TYPE:NAME:12"},
        {"printServicesReport", {}, "DATE:date1:11 Resistration:patno:10 Qty:Qty:10 Amount:amt:10"},
        {"printConcesionReport", {}, "Regn_No.:patno:10 Name:pname:25 DPT:DPT:24 Bill_no.:billno:10 "
                                     "Bill_Date:bDate:11:fixed Conc_Amt:conc:10 USER:USERNAME:10 "
                                     "Cons_Detail:consdtl:10 Remarks:remarks:10"},
        {"PrintOPDRegister", {{"txtOPDType", "N"}}, "Sno:(sno):3:fixed Regno:Patno:10:fixed PHID:Pcode:10:fixed "
                                                   "Vst:visitno:3:fixed Name:PName:30:fixed Sex:Sex:3:fixed "
                                                   "Age:Age:8:fixed Consultant:cons:20:fixed Amt:amt:8:fixed "
                                                   "UserName:username:12:fixed"},
    };
    // Taken before the loop and compared after it: one statement run by any of the methods would
    // lengthen or shift this list.
    const QStringList before = recentQueryTexts();
    for (const Case& c : cases) {
        ReportRequest r;
        // The request carries no period here, just the flag and the inputs, so the methods must
        // hand out their columns without reading a date.
        r.columnsOnly = true;
        r.inputs = c.inputs;
        // An assertion rather than an expectation, so an unregistered name ends the test before
        // the call below uses it.
        ASSERT_TRUE(reportMethods().has(QString::fromLatin1(c.proc))) << c.proc;
        reportMethods().call(QString::fromLatin1(c.proc), r);
        QStringList got;
        for (const auto& entry : r.columns) {
            const prnclass& col = *entry.value;
            // Blanks turn into underscores before the trim, so a blank at the end of a caption
            // stays visible: "Amount " reads "Amount_". Without blanks in the captions, a single
            // blank can also separate one column from the next in the expected text.
            got.append(QString(col.CAPTION).replace(u' ', u'_').trimmed() + u':' + col.varname + u':' +
                       QString::number(col.Length) + (col.IsAdustable ? QString() : QStringLiteral(":fixed")));
        }
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(c.columns))
            << c.proc;
    }
    EXPECT_EQ(recentQueryTexts(), before) << "columns-only mode reads nothing";
    EXPECT_TRUE(ui().waitTexts().isEmpty()) << "and shows no wait window";
}

// R1 and R2 sit on the two edges of the period, the first moment of 1 March and the last minute of
// 31 March. R4 and R5 show that both 'N' and an empty cancel mark count as live.
TEST_F(StandardReportsTest, CancelledReceiptsAreTheWholeDaysOfThePeriod)
{
    patient("P1", "Asha Rao");
    payment("R1", "O1", 100, at(3, 1, 0, 0), "PA", "C", "Y");
    payment("R2", "O1", 200, at(3, 31, 23, 59, 30), "PA", "C", "Y");
    payment("R3", "O1", 300, at(4, 1, 0, 0), "PA", "C", "Y");
    payment("R4", "O1", 400, at(3, 15), "PA", "C", "N");
    payment("R5", "O1", 500, at(3, 15), "PA", "C", "");
    const ReportRequest r = request("PrintCancelledReceipts");
    EXPECT_EQ(rowsOf(cancelledReceiptsReport(), r, {"rectno", "amt"}), (QStringList{"R1|100", "R2|200"}))
        << "a receipt of the last day's last minute is in; the next day's first is not; live ones never";
    EXPECT_EQ(heading(cancelledReceiptsReport(), r), QStringLiteral("Cancelled Receipt Report From 01/03/2026 To 31/03/2026"));

    // Printed: the patient's name in place of the code, a width of 0 drops the reason.
    ReportRequest print = r;
    // The width is keyed by the field name in capitals, though the column list gives the field as
    // descr. The same form of key is used wherever these tests set a width.
    print.widths.insert(QStringLiteral("DESCR"), 0);
    const QString text = QString::fromLatin1(printed(print));
    EXPECT_TRUE(text.contains(QStringLiteral("Asha Rao")));
    EXPECT_FALSE(text.contains(QStringLiteral("wrong patient")));

    // May holds no rows. The expected message is announced before the call, because the call
    // raises it while it runs.
    ReportRequest none = request("PrintCancelledReceipts", {}, QDate(2026, 5, 1), QDate(2026, 5, 31));
    none.kind = reportKind::TextPreview;
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    reportMethods().call(none.proc, none);
}

// The numbers are chosen so that text order and number order differ: as text "10" < "100" < "11" <
// "9" < "99". A range from 10 to 11 therefore holds 100, and one from 10 to 99 holds 9. Comparing
// them as numbers would fail both cases.
TEST_F(StandardReportsTest, CancelledBillsByDateOrByBillNumbersComparedAsText)
{
    const auto entry = [](const char* billno, const QDateTime& when, const char* cancel, const char* user) {
        run("insert into BillRegister (billno, patno, amt, billdate, cancel, reason, username) "
            "values (?, 'I1', 10, ?, ?, 'typo', ?)",
            {QString::fromLatin1(billno), when, QString::fromLatin1(cancel), QString::fromLatin1(user)});
    };
    entry("10", at(3, 2), "Y", "RAVI");
    entry("100", at(3, 31, 23, 59, 30), "Y", "O'NEIL");
    // Dated after the period, so the two runs by date leave it out, while the runs by bill number
    // include it: with a bill range the period does not count.
    entry("11", at(4, 1, 0, 0), "Y", "RAVI");
    entry("9", at(3, 5), "Y", "RAVI");
    // Not cancelled. It is also the upper end of the widest range below, so its absence there
    // comes from the cancel mark and not from the range.
    entry("99", at(3, 5), "N", "RAVI");
    struct Case {
        QVariantMap inputs;
        QStringList bills;
        const char* heading;
    };
    const QVariantMap byBill{{"optDateWise", false}, {"optBillWise", true}};
    // Beside the two ways of choosing, the cases cover a user name with an apostrophe, which must
    // reach the query intact, and a bill number typed with blanks around it, which is trimmed in
    // both the selection and the heading.
    const Case cases[] = {
        {{}, {"10", "100", "9"}, "Bill Canceled  from 01/03/2026 To 31/03/2026"},
        {{{"txtusername", "O'NEIL"}}, {"100"}, "Bill Canceled  By O'NEIL from 01/03/2026 To 31/03/2026"},
        {{{"optDateWise", false}, {"txtfromBill", "10"}, {"txtToBill", "11"}}, {"10", "100", "11"},
         "Bill Canceled  from 10 To 11"},
        {{{"optDateWise", false}, {"txtfromBill", " 10 "}, {"txtToBill", "99"}}, {"10", "100", "11", "9"},
         "Bill Canceled  from 10 To 99"},
    };
    for (const Case& c : cases) {
        const ReportRequest r = request("PrintCanceledReport", c.inputs);
        EXPECT_EQ(rowsOf(cancelledBillsReport(), r, {"billno"}), c.bills) << c.heading;
        EXPECT_EQ(heading(cancelledBillsReport(), r), QString::fromLatin1(c.heading));
    }
    ui().expectMessage(QStringLiteral("Please Enter a Valid Billno"));
    // An upper bound of blanks counts as not entered. The list of recent queries is taken just
    // before the call to prove that the check comes ahead of the first statement.
    ReportRequest blank = request("PrintCanceledReport", {{"optDateWise", false}, {"txtfromBill", "10"}, {"txtToBill", "  "}});
    const QStringList before = recentQueryTexts();
    reportMethods().call(blank.proc, blank);
    EXPECT_EQ(recentQueryTexts(), before) << "refused before any query";
}

// The clerk's road: the "Canceled Bills" launcher's form offers the adjustable columns under F5, a
// width typed there and a user name typed on the form shape the preview.
TEST_F(StandardReportsTest, TheParameterFormRunsTheCancelledBillsWithTheTypedWidthsAndUser)
{
    // Two cancelled bills that differ in user and reason, so the preview can show which input had
    // an effect: B/1 must vanish through the user name, and the word 'duplicate' of B/2 through
    // the width of 0.
    run("insert into BillRegister (billno, patno, amt, billdate, cancel, reason, username) values "
        "('B/1', 'I1', 10, ?, 'Y', 'typo', 'RAVI'), ('B/2', 'I2', 20, ?, 'Y', 'duplicate', 'LATA')",
        {at(3, 2), at(3, 3)});
    const ReportLauncher* launcher = findReportLauncher(QStringLiteral("launchCancelledBills"));
    ASSERT_NE(launcher, nullptr);
    auto form = std::make_unique<reppara>();
    // The unique_ptr owns the form. If closing also deleted it, the pointer would free it a second
    // time at the end of the test.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->heading = launcher->heading;
    form->proc = launcher->proc;
    // The form gets its heading, method name and settings from the launcher before load(), after
    // which the test finds the width boxes and inputs in place.
    form->xrepsettings = std::make_shared<repSettings>(launcher->settings());
    form->load();
    form->show();

    QStringList offered;
    // The frame holds other labels too, so the captions are picked by the prefix of their object
    // names.
    for (QLabel* caption : form->frmadjustwidths->findChildren<QLabel*>())
        if (caption->objectName().startsWith(QLatin1String("lblcap_")))
            offered.append(caption->text());
    EXPECT_EQ(offered, (QStringList{"Billno", "Regn No", "Amount", "Cancel Date", "Reason"}))
        << "the user column is not offered";
    // The number at the end of the name counts from 1: Reason is the fifth column after Billno,
    // Regn No, Amount and Cancel Date. A column added before it would shift this name.
    auto* reasonWidth = form->frmadjustwidths->findChild<QLineEdit*>(QStringLiteral("kvdeflens_5"));
    ASSERT_NE(reasonWidth, nullptr);
    // The whole text is selected so that the typed 0 replaces the default width. Typed without the
    // selection it would be inserted into the number already there, and the column would still
    // print. Key clicks are used instead of setText so that the entry takes the same path as a
    // user's typing.
    reasonWidth->setFocus();
    reasonWidth->selectAll();
    QTest::keyClicks(reasonWidth, QStringLiteral("0"));

    form->input<QDateEdit>(QStringLiteral("fdate"))->setDate(QDate(2026, 3, 1));
    form->input<QDateEdit>(QStringLiteral("tdate"))->setDate(QDate(2026, 3, 31));
    auto* user = form->input<QLineEdit>(QStringLiteral("txtusername"));
    user->setFocus();
    QTest::keyClicks(user, QStringLiteral("LATA"));

    registerTextPrintForms();
    QString preview;
    // The preview is modal, so what to do with it has to be arranged before the print button is
    // clicked. The handler copies the text first and then presses the form's button, as the text
    // box may not outlast the closing. The cast relies on the form name being that of frmDosEDit.
    modal().expectForm(QStringLiteral("frmDosEDit"), [&preview](QWidget* w) {
        auto* shown = static_cast<frmDosEDit*>(w);
        preview = shown->Text1->toPlainText();
        shown->Command1->click();
    });
    form->PrintFrame1->setOutputKind(reportKind::TextPreview);
    form->PrintFrame1->cmdPrint->click();
    modal().verifyDone();
    EXPECT_TRUE(preview.contains(QStringLiteral("Bill Canceled  By LATA from 01/03/2026 To 31/03/2026")));
    EXPECT_TRUE(preview.contains(QStringLiteral("B/2")));
    EXPECT_FALSE(preview.contains(QStringLiteral("B/1"))) << "another user's bill";
    EXPECT_FALSE(preview.contains(QStringLiteral("duplicate"))) << "the reason's width was typed as 0";
}

// A set of bills and payments shared by the register tests and the workbook test. I1 has payments
// of several kinds, I2 has none and no patient on file, I3 falls after the period and I4 is not
// discharged.
class BillRegisterTest : public StandardReportsTest {
protected:
    // Each bill gets a department concession of 5 and 3 days. The register adds the concessions
    // back onto the stored net amount: I1 with amt 1000 and consa 50 shows a concession of 55, an
    // amount of 1055 and a net amount of 1000.
    static void bill(const char* patno, const char* billno, const char* pcode, const QDateTime& disdate, double amt,
                     double consa, const char* discharge = "Y")
    {
        run("insert into BILLS (Patno, billno, typ, Pcode, Panel, amt, consa, dptcons, nodays, discharge, disdate, "
            "username) values (?, ?, 'I', ?, 'GEN', ?, ?, 5, 3, ?, ?, 'RAVI')",
            {QString::fromLatin1(patno), QString::fromLatin1(billno), QString::fromLatin1(pcode), amt, consa,
             QString::fromLatin1(discharge), disdate});
    }
    // An entry in the register of issued numbers, kept apart from the bill itself. Its user is
    // MEERA while the bills carry RAVI, so the caption of a cancelled bill shows whose name is
    // taken.
    static void issued(const char* billno, const char* patno, const QDateTime& when, const char* cancel, double amt = 0)
    {
        run("insert into BillRegister (billno, patno, amt, billdate, cancel, username) values (?, ?, ?, ?, ?, 'MEERA')",
            {QString::fromLatin1(billno), QString::fromLatin1(patno), amt, when, QString::fromLatin1(cancel)});
    }
    void SetUp() override
    {
        StandardReportsTest::SetUp();
        patient("P1", "Asha Rao");
        patient("P2", "Vikram Shah");
        // With the payments below the balance of I1 is 1000 - (600 + 300) + 100 - 50 = 150: net
        // amount less the two payments, plus the refund, less the credit note. R2 belongs to it
        // although it was paid in May.
        bill("I1", "B/10", "P1", at(3, 10), 1000, 50);
        bill("I2", "B/9", "NOSUCH", at(3, 31, 23, 59, 30), 2000, 0);
        bill("I3", "B/11", "P2", at(4, 1, 0, 0), 3000, 0);
        bill("I4", "", "P2", at(3, 12), 1500, 0, "N");   // its bill number was cancelled
        payment("R1", "I1", 600, at(3, 9), "AD");
        payment("R2", "I1", 300, at(5, 2), "FS");       // after the period: still paid
        payment("R3", "I1", 100, at(3, 20), "RF", "D");
        payment("R4", "I1", 50, at(3, 20), "CR");
        payment("R5", "I1", 999, at(3, 9), "PA", "C", "Y");   // cancelled: counts nowhere
    }
};

// The period is applied to the discharge date and not to the payments. I2 is discharged in the
// last half minute of 31 March and stays in, I4 is not discharged and stays out.
TEST_F(BillRegisterTest, RegularBillsCarryTheirStoredAmountsAndEveryPaymentSortedByBillNumberAsText)
{
    const ReportRequest r = request("printBillRegister", {{"optbillReg", true}});
    EXPECT_EQ(rowsOf(billRegisterReport(), r,
                     {"billno", "patno", "pname", "amt", "conc", "namt", "pamt", "Ramt", "camt", "bal", "ndays"}),
              (QStringList{"B/10|I1|Asha Rao|1055|55|1000|900|100|50|150|3",
                           "B/9|I2|NOSUCH|2005|5|2000|0|0|0|2000|3"}))
        << "B/10 sorts before B/9; the missing patient shows its code; the discharge after 31 March is out";
    EXPECT_EQ(heading(billRegisterReport(), r), QStringLiteral("Bill register from 01/03/2026 to 31/03/2026"));
    // The wait text says bill number but carries the registration, I1 and not B/10.
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral("Checking   For   Bill No. I1")));
}

// I7 is inserted before I6 and is also the registration of the entry, so neither the order of
// insertion nor the entry decides the bill. The amount is 600 + 5 = 605 from I6; I7 would give 705
// and Asha Rao.
TEST_F(BillRegisterTest, ANumberTwoBillsCarryPrintsOnceWithTheLowestRegistrationsBill)
{
    bill("I7", "B/15", "P1", at(3, 15), 700, 0);
    bill("I6", "B/15", "P2", at(3, 15), 600, 0);
    issued("B/15", "I7", at(3, 15, 12), "N");
    const ReportRequest r = request("printBillRegister", {{"optbillReg", false}, {"optbillCancel", true}});
    EXPECT_EQ(rowsOf(billRegisterReport(), r, {"billno", "patno", "pname", "amt"}),
              QStringList{"B/15|I7|Vikram Shah|605"})
        << "the entry's own number and registration, the money and name of I6's bill";
}

// With the cancelled bills asked for, the rows follow the register of issued numbers, and the bill
// behind each entry gives the name and the money. The date is that of the entry: B/10 shows 11:00
// and not the 10:00 of the discharge.
TEST_F(BillRegisterTest, WithCancelledBillsPrintsTheCancellationsWithoutMoneyAsGolden)
{
    issued("B/10", "I1", at(3, 10, 11), "N");
    issued("B/12", "I4", at(3, 12, 9, 30), "Y", 1500);
    issued("B/13", "GONE", at(3, 13), "Y", 700);   // no bill of that registration: date and numbers only
    issued("B/14", "I9", at(3, 14), "N");          // no bill carries the number: left out
    issued("B/9", "I2", at(3, 31, 22), "N");       // live, nothing paid, refunded or credited
    const ReportRequest r = request("printBillRegister", {{"optbillReg", false}, {"optbillCancel", true}});
    // A cancelled bill keeps its amount as text in the name cell, "Vikram Shah*1500", and has no
    // value in the money columns. That is what keeps it out of the totals, and it must stay
    // different from a live bill's zero.
    EXPECT_EQ(rowsOf(billRegisterReport(), r, {"billno", "bdate", "pname", "amt", "bal"}),
              (QStringList{"B/10|2026-03-10 11:00|Asha Rao|1055|150",
                           "B/12|2026-03-12 09:30|Canceled By MEERA\r\nVikram Shah*1500|-|-", "B/13|2026-03-13 10:00||-|-",
                           "B/9|2026-03-31 22:00|NOSUCH|2005|2000"}));
    const QByteArray bytes = printed(r);
    const QString text = QString::fromLatin1(bytes);
    // A live bill's zeros print as 0.00; a cancelled bill's money cells stay empty.
    const auto lineOf = [&](const char* billno) {
        for (const QString& line : text.split(u'\n'))
            if (line.contains(QLatin1String(billno) + u' '))
                return line;
        return QString();
    };
    // The three are paid, refunded and credited; the concession of this bill is 5. The leading
    // blank in the pattern is needed, since "2000.00" also ends in "0.00".
    EXPECT_EQ(lineOf("B/9").count(QStringLiteral(" 0.00")), 3) << lineOf("B/9").toStdString();
    for (const char* cancelled : {"B/12", "B/13"})
        EXPECT_FALSE(lineOf(cancelled).contains(QRegularExpression(QStringLiteral(" \\d+\\.\\d\\d"))))
            << lineOf(cancelled).toStdString();
    EXPECT_TRUE(matchesGoldenBytes(bytes, QStringLiteral("bill_register_with_cancelled.txt")));

    // On screen alike: B/9's three zeros, and none in the cancelled bills' cells.
    registerReportViewerForm();
    ReportRequest onScreen = r;
    onScreen.kind = reportKind::Viewer;
    // The register is too wide for the portrait page, and the viewer says so before it shows. The
    // message has to be expected ahead of the call.
    ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed"));   // wider than portrait
    reportMethods().call(onScreen.proc, onScreen);
    ui().verifyDone();
    // A QPointer turns null if the window is destroyed elsewhere, so the check below and the
    // delete at the end cannot act on a dead pointer.
    QPointer<testform> viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    viewer->resize(1280, 800);
    // All pages are laid out first, because the count below runs over the items of the finished
    // pages.
    viewer->pages()->layoutAll();
    int zeros = 0;
    // The three zeros can only be those of B/9: B/10 has a value other than zero in its money
    // columns, and the totals are above zero.
    for (const PrintedPage& page : viewer->pages()->pages().pages)
        for (const PageItem& item : page.items)
            zeros += item.kind == PageItem::Kind::Text && item.text.trimmed() == u"0.00";
    EXPECT_EQ(zeros, 3);
    saveScreenshot(*viewer, QStringLiteral("bill_register_live_zero_and_cancelled"));
    delete viewer.data();
}

// The five registrations differ in one point each from what the list accepts. O3 drops out because
// its consultant is not on file, O4 because of its type and O5 because it falls on 1 April. O2 is
// inserted before O1 and must still come second.
TEST_F(StandardReportsTest, OpdCardListJoinsPatientAndConsultantInCharge)
{
    patient("P1", "Asha Rao");
    run("insert into CONSMAST (code, Name) values ('DR1', 'Dr Mehta')");
    const auto registration = [](const char* patno, const char* typ, const char* cons, const QDateTime& when) {
        run("insert into BILLS (Patno, typ, Pcode, consinch, bdate) values (?, ?, 'P1', ?, ?)",
            {QString::fromLatin1(patno), QString::fromLatin1(typ), QString::fromLatin1(cons), when});
    };
    registration("O2", "O", "DR1", at(3, 31, 23, 59, 30));
    registration("O1", "O", "DR1", at(3, 31, 8));
    registration("O3", "O", "NODR", at(3, 5));
    registration("O4", "G", "DR1", at(3, 5));
    registration("O5", "O", "DR1", at(4, 1, 0, 0));
    const ReportRequest r = request("PrintOPDCardListReport");
    EXPECT_EQ(rowsOf(opdCardListReport(), r, {"Patno", "pname", "cname"}),
              (QStringList{"O1|Asha Rao|Dr Mehta", "O2|Asha Rao|Dr Mehta"}));
    EXPECT_EQ(heading(opdCardListReport(), r), QStringLiteral("OPD Card List From '01/Mar/2026 0:00' To '31/Mar/2026 23:59'"));
    // The engine name is shared state, so it is put back after the check. Between the two
    // assignments there is an expectation and not an assertion, which lets the restoring line run
    // even when the check fails.
    const QString engine = app().databaseType;
    app().databaseType = QStringLiteral("ACCESS");
    EXPECT_EQ(headingDateLiteral(QDate(2024, 1, 5), QTime(0, 0)), QStringLiteral("#05/Jan/2024 0:00#"));
    app().databaseType = engine;
}

// Two different marks make a line cancelled. With an OPD type the list takes lines whose status is
// C and whose service is one of the type's codes, here S1 or S2. Without a type it takes the lines
// whose CANCEL mark is Y and gathers them by receipt.
TEST_F(StandardReportsTest, CancelledOpdListByVisitTypeOrByCancelledReceipt)
{
    patient("P1", "Asha Rao");
    run("insert into OPDTYPE (code, name, FCHCODE, RECHCODE) values ('N', 'New', 'S1', 'S2')");
    run("insert into BILLS (Patno, typ, Pcode) values ('O1', 'O', 'P1')");
    const auto line = [](const char* icode, const QDateTime& when, const char* status, const char* cancel,
                         const char* rectno, int sno) {
        run("insert into BILLTR (Patno, sno, icode, qty, amt, visitno, username, status, CANCEL, rectno, Bdate) "
            "values ('O1', ?, ?, 1, 150.5, 2, 'RAVI', ?, ?, ?, ?)",
            {QString::number(sno), QString::fromLatin1(icode), QString::fromLatin1(status), QString::fromLatin1(cancel),
             QString::fromLatin1(rectno), when});
    };
    line("S1", at(3, 3), "C", "", "R1", 1);
    line("S2", at(3, 31, 23, 59), "C", "", "R1", 2);
    line("S3", at(3, 3), "C", "", "R1", 3);              // another service
    // This line and the next share the receipt R2 and the moment 10:00, so they become one row.
    // The third line of R2 is five minutes later and makes a row of its own, which is why two rows
    // are expected from three lines.
    line("S1", at(3, 3), "", "Y", "R2", 4);              // cancelled with its receipt, not as a visit
    line("S4", at(3, 3), "", "Y", "R2", 5);
    line("S5", at(3, 3, 10, 5), "", "Y", "R2", 6);       // the same receipt at another moment
    // Carries both marks, so either form of the list would show it if its date were not the first
    // moment after the period.
    line("S1", at(4, 1, 0, 0), "C", "Y", "R3", 7);
    const ReportRequest typed = request("PrintCancelOPDReport", {{"txtOPDType", "N"}});
    EXPECT_EQ(rowsOf(cancelledOpdReport(), typed, {"bdate", "amt", "name"}),
              (QStringList{"2026-03-03 10:00|150.5|Asha Rao", "2026-03-31 23:59|150.5|Asha Rao"}));
    const ReportRequest receipts = request("PrintCancelOPDReport");
    EXPECT_EQ(rowsOf(cancelledOpdReport(), receipts, {"bdate", "rectno"}),
              (QStringList{"2026-03-03 10:00|R2", "2026-03-03 10:05|R2"}));
    EXPECT_EQ(heading(cancelledOpdReport(), receipts), QStringLiteral("Cancel OPD List From 01/03/2026 To 31/03/2026"));
}

// The sign comes from the debit or credit mark: C counts as received, D as given back, and the
// empty mark of R3 is also subtracted and has no caption. The cancelled R4 has no amount and shows
// its 40 in the caption, spelled as the report prints it.
TEST_F(StandardReportsTest, UserCollectionSignsCaptionsAndACancelledReceiptOutOfTheTotals)
{
    payment("R1", "O1", 500, at(3, 1, 0, 0), "PA", "C", "", "RAVI");
    payment("R2", "O1", 200, at(3, 2), "RF", "D", "", "RAVI");
    payment("R3", "O1", 70, at(3, 2), "DB", "", "", "RAVI");
    payment("R4", "O1", 40, at(3, 3), "FI", "C", "Y", "O'NEIL");
    payment("R5", "O1", 90, at(4, 1, 0, 0), "PA", "C", "", "RAVI");
    const ReportRequest all = request("PrintUserCollectionReport", {{"txtRequireDetails", "Y"}});
    EXPECT_EQ(rowsOf(userCollectionReport(), all, {"USERNAME", "rectno", "AMT", "NAME"}),
              (QStringList{"O'NEIL|R4|-|RECEIEVD CANCELLED 40", "RAVI|R1|500|RECEIVED", "RAVI|R3|-70|",
                           "RAVI|R2|-200|REFUND"}));
    EXPECT_EQ(heading(userCollectionReport(), all),
              QStringLiteral(" User Wise Collection Report from '01/Mar/2026 0:00' To '31/Mar/2026 23:59'"));
    // The blanks around the name are trimmed for the selection and the heading alike, and the
    // apostrophe must come through both.
    const ReportRequest one = request("PrintUserCollectionReport", {{"txtusername", " O'NEIL "}, {"txtRequireDetails", "Y"}});
    EXPECT_EQ(rowsOf(userCollectionReport(), one, {"rectno"}), QStringList{"R4"});
    EXPECT_EQ(heading(userCollectionReport(), one),
              QStringLiteral("Collection Report By O'NEIL from '01/Mar/2026 0:00' To '31/Mar/2026 23:59'"));

    // Nothing but a capital Y without blanks asks for the details. A small y, a Y after a blank
    // and an empty entry all give the totals alone.
    for (const char* details : {"y", " Y", ""}) {
        std::optional<ReportDefinition> report =
            buildReport(userCollectionReport(), request("PrintUserCollectionReport", {{"txtRequireDetails", details}}));
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->options.sumOnly) << "'" << details << "' prints the totals only";
    }
    const QString text = QString::fromLatin1(printed(request("PrintUserCollectionReport", {{"txtRequireDetails", "Y"}})));
    EXPECT_TRUE(text.contains(QStringLiteral("230.00"))) << "500 - 200 - 70, the cancelled 40 out:\n"
                                                         << text.toStdString();
}

// The concession is a percentage taken off the line's amount: 1000 at 10 percent gives 900. The
// quantity of 2 is not multiplied in.
TEST_F(StandardReportsTest, ServiceLinesAtTheirNetAmountWithinTheTypedCodesAndNoTypedCodeLogged)
{
    // Codes compare as text, giving S099 < S100 < S2. A start code of S100 with no end code
    // therefore takes in S2.
    run("insert into SERVICE (code, name) values ('S100', 'X-ray'), ('S2', 'ECG'), ('S099', 'Dressing')");
    run("insert into BILLS (Patno, billno, typ) values ('I1', 'B/7', 'I')");
    const auto line = [](const char* icode, double amt, const QVariant& consp, const QDateTime& when, int sno) {
        run("insert into BILLTR (Patno, sno, icode, qty, amt, consp, Bdate) values ('I1', ?, ?, 2, ?, ?, ?)",
            {QString::number(sno), QString::fromLatin1(icode), amt, consp, when});
    };
    line("S2", 1000, 10.0, at(3, 31, 10), 1);
    // A QVariant made from the type alone binds as Null, which is different from the 0.0 of the
    // lines below.
    line("S2", 400, QVariant(QMetaType(QMetaType::Double)), at(3, 1, 0, 0), 2);
    line("S099", 300, 0.0, at(3, 2), 3);
    line("S100", 500, 0.0, at(4, 1, 0, 0), 4);
    const ReportRequest r = request("printServicesReport", {{"txtGPLServiceSt", "S100"}});
    EXPECT_EQ(rowsOf(servicesReport(), r, {"grpfld", "amt"}), (QStringList{"S2|400", "S2|900"}))
        << "S2 follows S100 as text, S099 does not; a blank concession keeps the whole amount";
    EXPECT_EQ(heading(servicesReport(), r), QStringLiteral(" Service Report From Service Code (S100) To  ()"));
    // Choosing by bill number sets the period aside, so the line of 1 April appears here though it
    // was missing above. The end code S2' sorts just after S2 as text, so S2 is still within the
    // range, and the apostrophe has to pass through the query as part of the value.
    const ReportRequest bills = request("printServicesReport", {{"optDateWise", false}, {"txtfromBill", "B/7"},
                                                                {"txtToBill", "B/7"}, {"txtGPLServiceEnd", "S2'"}});
    EXPECT_EQ(rowsOf(servicesReport(), bills, {"grpfld", "amt"}),
              (QStringList{"S099|300", "S100|500", "S2|400", "S2|900"}))
        << "every line of the bill, whatever its date";

    // Turns the log on for this test through the cached setting, so that a run without rows has
    // the chance to write to it.
    app().tuningCache.add(syprop{QStringLiteral("syenablelog"), QString(), QStringLiteral("Y")},
                          QStringLiteral("syenablelog"));
    ui().expectMessage(QStringLiteral("No record found"));
    ReportRequest none = request("printServicesReport", {{"txtGPLServiceSt", "ZZSECRET"}});
    reportMethods().call(none.proc, none);
    QDir logs(home());
    // Looks through each file in the home folder, as the test does not depend on the name of the
    // log.
    for (const QString& name : logs.entryList(QDir::Files)) {
        QFile f(logs.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("ZZSECRET")) << name.toStdString();
    }
}

// Catches the opening of saved files while it exists, so no outside program starts and the test
// learns the path. Qt calls the slot by its name through the meta-object, which is why this class
// needs Q_OBJECT and the moc file included at the end.
class OpenedReportFiles : public QObject {
    Q_OBJECT
public:
    OpenedReportFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler is registered for the whole process. It must be withdrawn before this object
    // goes, or a later opening would be sent to a destroyed receiver.
    ~OpenedReportFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

// The report brings together three sources: the entries of CONSDETL, the discharged bills and the
// OPD registrations. Rows are grouped by a title in capitals, which is the authoriser for bills
// and the description for entries.
TEST_F(StandardReportsTest, ConcessionsByAuthoriserWithTheirDepartmentsAsGoldenPdfText)
{
    patient("P1", "Asha Rao");
    patient("P2", "Vikram Shah");
    // L2 has its group in small letters. It must still be counted with PATH, so the two services
    // of I1 add up in one department.
    run("insert into SERVICE (code, name, grp) values ('X1', 'X-ray', 'RAD'), ('L1', 'Blood', 'PATH'), "
        "('L2', 'Urine', 'path')");
    // The authoriser is written three ways here and in the OPD registration below, and all must
    // meet under DR MEHTA. The blank one of I1 falls under MISC.
    run("insert into BILLS (Patno, billno, typ, Pcode, discharge, disdate, consauth, username) values "
        "('I1', 'B/1', 'I', 'P1', 'Y', ?, ' ', 'RAVI'), ('I2', 'B/2', 'I', 'P2', 'Y', ?, 'dr mehta', 'RAVI'), "
        "('I3', 'B/3', 'I', 'P2', 'Y', ?, 'DR MEHTA', 'RAVI')",
        {at(3, 10), at(3, 11), at(3, 12)});
    run("insert into BILLS (Patno, typ, Pcode, bdate, consauth, username) values ('O1', 'O', 'P2', ?, 'Dr Mehta', 'LATA')",
        {at(3, 31, 23, 59, 30)});
    const auto line = [](const char* patno, const char* icode, double amt, double consp, const char* rectno,
                         const char* note, int sno) {
        run("insert into BILLTR (Patno, sno, icode, qty, amt, consp, rectno, consdetl, rmks, Bdate) "
            "values (?, ?, ?, 1, ?, ?, ?, ?, 'ok', ?)",
            {QString::fromLatin1(patno), QString::number(sno), QString::fromLatin1(icode), amt, consp,
             QString::fromLatin1(rectno), QString::fromLatin1(note), at(3, 10)});
    };
    line("I1", "L1", 250, 10, "", "staff", 1);
    line("I1", "X1", 105, 10, "", "staff", 2);
    line("I1", "L2", 100, 10, "", "family", 3);
    line("I2", "X1", 500, 0, "", "none", 1);      // no concession: I2 gives no row
    line("I3", "ZZ", 200, 50, "", "unknown", 1);  // a service not on file counts under no department
    // Two receipts of one registration give a single row: 400 at 25 percent is 100 each, 200
    // together, and the row shows R7 as its bill number.
    line("O1", "L1", 400, 25, "R7", "poor", 1);
    line("O1", "L1", 400, 25, "R8", "poor", 2);
    run("insert into CONSDETL (patno, descr, amt, username, lastmod) values ('I1', 'Staff discount', 40, 'MEERA', ?), "
        "('I9', 'late', 15, 'MEERA', ?)",
        {at(3, 1, 0, 0), at(3, 5)});

    const ReportRequest r = request("printConcesionReport");
    // For I1 the three lines give 105 at 10 percent = 10.50 for RAD, and 25 + 10 = 35.00 for PATH,
    // 45.5 in all. I9 has an entry but no bill, so its bill number is an empty text.
    EXPECT_EQ(rowsOf(concessionReport(), r, {"detl", "patno", "billno", "conc", "DPT"}),
              (QStringList{"DR MEHTA|I3|B/3|100|(100.00 )", "DR MEHTA|O1|R7|200|PATH (200.00 )",
                           "LATE|I9||15|-", "MISC|I1|B/1|45.5|RAD (10.50 )\r\nPATH (35.00 )",
                           "STAFF DISCOUNT|I1|B/1|40|-"}))
        << "a service not on file counts under no department; the concession entries carry none";

    std::optional<ReportDefinition> report = buildReport(concessionReport(), r);
    ASSERT_TRUE(report);
    OpenedReportFiles opened;
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    // The run date would make the text differ from the golden file on any other day.
    report->options.hideRunDate = true;
    expectReportSaved(QStringLiteral("report.pdf"));
    printPdfReport(report->columns, report->rows, report->options);
    // The count is asserted before the first path is used, since indexing an empty list is not
    // allowed.
    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(matchesGoldenText(pages[0], QStringLiteral("concessions_by_authoriser.txt")));
}

// PRMSG over the three passes: each pass with rows sets the bar's maximum; the bar moves on every
// fifth row, from 0 in the entries' pass and from 1 in the bills' passes; the caption names each
// registration with concession lines.
TEST_F(StandardReportsTest, TheConcessionReportRunsItsProgressBarOverEachPass)
{
    // Both entries belong to registrations without a bill. They feed the entries' pass alone and
    // set its maximum to 2.
    run("insert into CONSDETL (patno, descr, amt, username, lastmod) values ('I1', 'Staff', 40, 'MEERA', ?), "
        "('I2', 'Staff', 15, 'MEERA', ?)",
        {at(3, 2), at(3, 5)});
    // Eleven rows are enough for the bar to move twice, at the 5th and 10th, and to leave a last
    // row that does not move it. Registration O1 to O11 fall on 1 to 11 March, all inside the
    // period.
    for (int n = 1; n <= 11; ++n) {
        const QString patno = QStringLiteral("O%1").arg(n);
        run("insert into BILLS (Patno, typ, Pcode, bdate, username) values (?, 'O', 'P1', ?, 'LATA')",
            {patno, at(3, n)});
        run("insert into BILLTR (Patno, sno, icode, qty, amt, consp, rectno, Bdate) values (?, '1', 'L1', 1, 100, 10, "
            "?, ?)",
            {patno, QStringLiteral("R%1").arg(n), at(3, n)});
    }
    ASSERT_TRUE(buildReport(concessionReport(), request("printConcesionReport")));
    // The leading 0 comes before the passes, then 2 for the entries and 11 for the OPD
    // registrations.
    EXPECT_EQ(ui().progressMaxima(), (QList<qsizetype>{0, 2, 11})) << "no registration discharged: no second maximum";
    // The 0 is from the entries' pass, which counts from 0 and ends at 1. The OPD pass counts 1 to
    // 11 and adds 5 and 10.
    EXPECT_EQ(ui().progressValues(), (QList<qsizetype>{0, 5, 10}));
    EXPECT_EQ(ui().waitTexts().value(0), u"Performing Task");
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral("CHEKING FOR THE IPD NO. O11")));
}

// A small set of visits for the register tests. The three registrations cover an empty panel, a
// named panel and a Null panel, and O3 also has another OPD type, so each choice of the form
// selects a different set of lines.
class OpdRegisterTest : public StandardReportsTest {
protected:
    void SetUp() override
    {
        StandardReportsTest::SetUp();
        patient("P1", "Asha Rao", 25, 3, "F");
        patient("P2", "Baby Shah", 0, 6, "M");
        run("insert into CONSMAST (code, Name) values ('DR1', 'Dr Mehta')");
        run("insert into OPDTYPE (code, name, FCHCODE, RECHCODE, REFCODE) values ('N', 'New', 'CONS1', 'CONS2', 'CONS3')");
        run("insert into BILLS (Patno, typ, Pcode, Panel, TYPEOPD) values ('O1', 'O', 'P1', '', 'N'), "
            "('O2', 'O', 'P2', 'CGHS', 'N'), ('O3', 'O', 'P1', null, 'R')");
        line("O1", "CONS1", 150.5, at(3, 2, 10, 15), "", "DR1", 1);
        line("O1", "LAB", 80, at(3, 2, 18, 40), "", "DR1", 2);
        // Left out for its status although the service belongs to type N. The line after it is not
        // cancelled, but its consultant is not on file, and that alone keeps it out.
        line("O1", "CONS2", 150, at(3, 2, 11), "C", "DR1", 3);     // cancelled
        line("O1", "CONS3", 150, at(3, 3), "", "NODR", 4);         // consultant not on file
        line("O2", "CONS1", 200, at(3, 1, 0, 0), "", "DR1", 1);
        line("O3", "CONS1", 300, at(3, 31, 23, 59, 30), "", "DR1", 1);
    }
    static void line(const char* patno, const char* icode, double amt, const QDateTime& when, const char* status,
                     const char* cons, int sno)
    {
        run("insert into BILLTR (Patno, sno, icode, qty, amt, visitno, username, status, cons, Bdate) "
            "values (?, ?, ?, 1, ?, 1, 'RAVI', ?, ?, ?)",
            {QString::fromLatin1(patno), QString::number(sno), QString::fromLatin1(icode), amt,
             QString::fromLatin1(status), QString::fromLatin1(cons), when});
    }
};

// Numbers run on through the whole register in order of day and do not start again with a new day.
// The time is cut from the date, so the two lines of O1 at 10:15 and 18:40 both read 00:00.
TEST_F(OpdRegisterTest, TypeAndPanelChoicesSelectTheLinesNumberedByDay)
{
    struct Case {
        QVariantMap inputs;
        QStringList rows;   // sno|patno|bdate|amt|age
    };
    // With no choice made, only lines with an empty panel appear; the Null panel of O3 does not
    // count as empty. chkshowBalance opens the list to all panels. The panel is matched without
    // regard to case. Type N drops the LAB line, as that is not one of its codes, and O3, which is
    // of type R.
    const Case cases[] = {
        {{}, {"1|O1|2026-03-02 00:00|150.5|25 YR 3 MONS", "2|O1|2026-03-02 00:00|80|25 YR 3 MONS"}},
        {{{"chkshowBalance", true}},
         {"1|O2|2026-03-01 00:00|200|6 MONS", "2|O1|2026-03-02 00:00|150.5|25 YR 3 MONS",
          "3|O1|2026-03-02 00:00|80|25 YR 3 MONS", "4|O3|2026-03-31 00:00|300|25 YR 3 MONS"}},
        {{{"chkpanel", true}, {"txtpanel", "cghs"}, {"chkshowBalance", false}}, {"1|O2|2026-03-01 00:00|200|6 MONS"}},
        {{{"txtOPDType", "N"}, {"chkshowBalance", true}},
         {"1|O2|2026-03-01 00:00|200|6 MONS", "2|O1|2026-03-02 00:00|150.5|25 YR 3 MONS"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsOf(opdRegisterReport(), request("PrintOPDRegister", c.inputs),
                         {"sno", "PATNO", "BDATE", "AMT", "AGE"}),
                  c.rows)
            << c.inputs.keys().join(u',').toStdString();
    EXPECT_EQ(heading(opdRegisterReport(), request("PrintOPDRegister", {{"txtOPDType", "N"}})),
              QStringLiteral(" OPD  Register of New from 01/Mar/2026 to 31/Mar/2026"));
    // Without a type the heading keeps both blanks around the place of its name.
    EXPECT_EQ(heading(opdRegisterReport(), request("PrintOPDRegister")),
              QStringLiteral(" OPD  Register  from 01/Mar/2026 to 31/Mar/2026"));

    ui().expectMessage(QStringLiteral("Sorry no data found "));
    ReportRequest none = request("PrintOPDRegister", {}, QDate(2026, 5, 1), QDate(2026, 5, 2));
    reportMethods().call(none.proc, none);
}

// The work table's rows, every cell told apart (cellsOf).
const char* const kOpdRegisterRows =
    "select sno, Pname, AGE, SEX, BDATE, PATNO, Pcode, CONS, VISITNO, AMT, UserName from TEMPOPDREG order by sno";

// The register's lines written the way the work table was once filled: each selected line read
// on the client, its age text made there and the row written through the record writer.
QStringList opdRegisterRowByRow(const ReportRequest& r)
{
    using namespace register_reports;
    // The lines and their order come from the same helpers the report uses, so a difference
    // between the two results points to how the table is filled and not to which lines are chosen.
    const SqlFragment selection =
        SqlFragment(QStringLiteral("select billtr.username, billtr.BDATE, consmast.NAME as CONSNAME, billtr.AMT as BAMT, "
                                   "bills.pcode, patient.NAME as PNAME, patient.SEX, patient.AGE, patient.MONS, "
                                   "billtr.visitno, bills.PATNO")) +
        opdRegisterLines(r, opdTypeChoice(r)) + (QStringLiteral(" order by ") + kOpdRegisterOrder);
    // A part is written only for a value above zero. Age 25 with 3 months gives "25 YR 3 MONS ",
    // and 0 with 6 gives "6 MONS "; both zero give an empty text.
    const auto agePart = [](const QVariant& value, const char* unit) {
        return toNumber(value) > 0 ? numberText(toNumber(value)) + QLatin1String(unit) : QString();
    };
    QList<RecordBuffer> rows;
    forEachRow(selection, [&](const Recordset& rs) {
        const auto text = [&](const char* field) { return nullToText(rs.value(QString::fromLatin1(field))); };
        RecordBuffer row;
        // Taken from the number of rows gathered so far, so it starts at 1 and has no gaps.
        addUpdateField(row, QStringLiteral("sno"), int(rows.size()) + 1);
        addUpdateField(row, QStringLiteral("Pname"), text("PNAME"));
        addUpdateField(row, QStringLiteral("SEX"), text("SEX"));
        addUpdateField(row, QStringLiteral("PATNO"), text("PATNO"));
        addUpdateField(row, QStringLiteral("Pcode"), text("pcode"));
        addUpdateField(row, QStringLiteral("UserName"), text("username"));
        addUpdateField(row, QStringLiteral("CONS"), text("CONSNAME"));
        addUpdateField(row, QStringLiteral("VISITNO"), toNumber(rs.value(QStringLiteral("visitno"))));
        addUpdateField(row, QStringLiteral("AMT"), toNumber(rs.value(QStringLiteral("BAMT"))));
        addUpdateField(row, QStringLiteral("BDATE"), midnight(toDateValue(rs.value(QStringLiteral("BDATE")))));
        addUpdateField(row, QStringLiteral("AGE"), agePart(rs.value(QStringLiteral("AGE")), " YR ") +
                                                       agePart(rs.value(QStringLiteral("MONS")), " MONS "));
        rows.append(row);
    });
    // The table still holds what the report filled in, so the caller must have read that before
    // calling this function. Emptying it after the selection has been read keeps the two fills
    // from mixing.
    executeQuery(SqlFragment(QStringLiteral("delete from TEMPOPDREG")));
    // With no lines selected there is nothing to insert, and the table stays empty.
    if (!rows.isEmpty())
        insertRecords(QStringLiteral("TEMPOPDREG"), rows);
    return cellsOf(QString::fromLatin1(kOpdRegisterRows));
}

// The work table filled in one statement holds what the line-by-line fill wrote: ties of day and
// registration in the order the lines were written, ages Null, zero, fractional (SQLite keeps
// fractions in an integer column; PostgreSQL rounds them) and too long for the column, a Null
// visit, a Null user and sex, blanks after the codes, cancelled lines left out, under each choice.
TEST_F(OpdRegisterTest, TheWorkTableHoldsWhatTheLineByLineFillWrote)
{
    // P3 has nothing but its code. P4, P6 and P7 have fractions in both ages, with P7 long enough
    // to exceed the age column. P5 has zeros, which must give an empty age and not "0 YR". The
    // code of P8 ends in a blank, like its registration O9 below.
    run("insert into PATIENT (code, Name, age, mons, Sex) values ('P3', null, null, null, null), "
        "('P4', 'Ravi Kumar', 2.5, 0.25, 'M'), ('P5', 'Meena', 0, 0, 'F'), ('P6', 'Old Record', 2.333333333333333, "
        "11.5, 'M'), ('P7', 'Tiny', 0.0001, 123456.789, 'F'), ('P8 ', 'Null Months', 40, null, 'M')");
    run("insert into BILLS (Patno, typ, Pcode, Panel, TYPEOPD) values ('O4', 'O', 'P3', '        ', 'N'), "
        "('O5', 'O', 'P4', 'CGHS', 'N'), ('O6', 'O', 'P5', '', 'R'), ('O7', 'O', 'P6', '', 'N'), "
        "('O8', 'O', 'P7', '', 'N'), ('O9 ', 'O', 'P8 ', '', 'N')");
    // Inserted ahead of the line with sno 1, at the same minute and for the same registration.
    // Nothing in day or registration separates the two, so this checks how the one-statement fill
    // settles a tie.
    line("O4", "CONS2", 99.75, at(3, 4, 9, 30), "", "DR1", 2);
    line("O4", "CONS1", 120, at(3, 4, 9, 30), "", "DR1", 1);   // same minute, same registration
    line("O4", "CONS3", 10, at(3, 4, 9, 30), "", "DR1", 3);
    line("O4", "CONS1", 500, at(3, 4, 9, 30), "C", "DR1", 4);   // cancelled
    line("O5", "CONS1", 0, at(3, 4, 9, 30), "", "DR1", 1);       // same minute, another registration
    line("O6", "CONS2", 75, at(3, 5, 23, 59, 59), "", "DR1", 1);
    line("O7", "CONS1", 60, at(3, 6, 0, 0), "", "DR1", 1);
    line("O8", "CONS3", 45, at(3, 7, 12), "", "DR1", 1);
    line("O9 ", "CONS1", 30, at(3, 8, 12), "", "DR1", 1);
    // Done afterwards because the line helper always writes visit 1 and user RAVI. The second
    // update also takes away the amount of O5.
    run("update BILLTR set visitno = null, username = null where patno = 'O4' and sno = '1'");
    run("update BILLTR set visitno = 2, amt = null where patno = 'O5'");

    const QVariantMap choices[] = {
        {},
        {{"chkshowBalance", true}},
        {{"chkpanel", true}, {"txtpanel", "cghs"}},
        {{"txtOPDType", "N"}, {"chkshowBalance", true}},
        {{"txtOPDType", "N"}},
    };
    for (const QVariantMap& inputs : choices) {
        SCOPED_TRACE(QStringList(inputs.keys()).join(u',').toStdString());
        const ReportRequest r = request("PrintOPDRegister", inputs);
        // Building the report is what fills the work table. It has to be read here at once,
        // because opdRegisterRowByRow empties the table and writes it again.
        ASSERT_TRUE(buildReport(opdRegisterReport(), r));
        const QStringList filled = cellsOf(QString::fromLatin1(kOpdRegisterRows));
        const QStringList written = opdRegisterRowByRow(r);
        // Two empty lists would compare as equal and prove nothing, so each choice must select at
        // least one line.
        EXPECT_FALSE(written.isEmpty());
        EXPECT_EQ(filled, written);
    }
}

// Runs in a process of its own, started by the test below. No fixture is set up there, so it opens
// the parent's test database and registers the reports itself.
VITALORA_CHILD(printOpdRegister)
{
    openParentTestDatabase();
    registerRegisterReports();
    QTextStream out(stdout);
    const QDate day = QDate::fromString(args.value(0), Qt::ISODate);
    ReportRequest r;
    // Both ends are the same day, so each child asks for exactly one day. All panels are included,
    // as the one line of 1 March belongs to panel CGHS.
    r.inputs = {{"fdate", day.startOfDay()}, {"tdate", day.startOfDay()}, {"chkshowBalance", true}};
    // Printed many times over, so that the two processes are likely to fill and read their work
    // tables in the same moment.
    for (int i = 0; i < 20; ++i) {
        std::optional<ReportDefinition> report = buildReport(opdRegisterReport(), r);
        QStringList patnos;
        // The rows are read through a reference into the report, which has to stay alive during
        // the loop. The trim removes blanks that a fixed-width column may add.
        for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext())
            patnos.append(nullToText(rs.value(QStringLiteral("PATNO"))).trimmed());
        out << "rows:" << patnos.join(u',') << '\n';
    }
    out.flush();
    return 0;
}

TEST_F(OpdRegisterTest, TwoWorkstationsPrintingAtOnceEachGetTheirOwnDay)
{
    // Both children are created before the first wait. Waiting for one before creating the other
    // would run them in turn and test nothing.
    Child first(QStringLiteral("printOpdRegister"), {QStringLiteral("2026-03-01")});
    Child second(QStringLiteral("printOpdRegister"), {QStringLiteral("2026-03-02")});
    const ChildResult one = first.wait(120000);
    const ChildResult two = second.wait(120000);
    ASSERT_EQ(one.exitCode, 0) << one.output.constData();
    ASSERT_EQ(two.exitCode, 0) << two.output.constData();
    // The line break belongs to the pattern: it makes sure no further registration follows O2. All
    // 20 runs must match, so a single mix-up with the other day fails the test. 2 March has two
    // live lines of O1, the consultation and LAB.
    EXPECT_EQ(one.output.count("rows:O2\n"), 20) << one.output.constData();
    EXPECT_EQ(two.output.count("rows:O1,O1\n"), 20) << two.output.constData();
}

// The workbook of the register as the print frame's Export writes it: each total under its own
// column (Bill No. empty on the grand total's row), a live bill's zeros as 0 and a cancelled
// bill's money cells empty, also with the name's width typed as 0 (the column left out).
TEST_F(BillRegisterTest, TheWorkbookKeepsEachTotalUnderItsColumn)
{
    registerReportOutputForms();
    issued("B/10", "I1", at(3, 10, 11), "N");
    issued("B/12", "I4", at(3, 12, 9, 30), "Y", 1500);
    issued("B/9", "I2", at(3, 31, 22), "N");
    // A width of 0 removes the name column and moves the later ones to the left. Totals written at
    // fixed positions would then land under the wrong captions.
    for (const int nameWidth : {15, 0}) {
        SCOPED_TRACE(nameWidth);
        ReportRequest r = request("printBillRegister", {{"optbillReg", false}, {"optbillCancel", true}});
        r.widths.insert(QStringLiteral("PNAME"), nameWidth);
        r.kind = reportKind::Html;
        // The width is part of the file name, so the second pass cannot read the workbook of the
        // first.
        const QString path = QDir(home()).filePath(QStringLiteral("bills%1.xlsx").arg(nameWidth));
        modal().expectForm(QStringLiteral("frmhtmlfile"), [&](QWidget* w) {
            auto* dialog = static_cast<frmhtmlfile*>(w);
            dialog->optexcel->click();
            dialog->Text1->setText(path);
            dialog->Command1->click();
        });
        ui().expectMessage(QStringLiteral("The report was saved in "));
        // Created anew in each pass, so the list of paths holds the file of this pass alone.
        OpenedReportFiles opened;
        reportMethods().call(r.proc, r);
        modal().verifyDone();
        EXPECT_EQ(opened.paths, QStringList{path});
        // The cells by reference ("E6"), a shared string by its text.
        const auto member = [&](const char* name) {
            // A workbook is a zip archive; unzip -p writes one member to its standard output. The
            // test therefore needs the unzip program on the path.
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(name)});
            EXPECT_TRUE(unzip.waitForFinished(30000));
            return unzip.readAllStandardOutput();
        };
        QStringList shared;
        // A cell refers to a shared string by its position, so the texts are gathered in file
        // order. This holds as long as each shared string consists of a single t element.
        for (QXmlStreamReader strings(member("xl/sharedStrings.xml")); !strings.atEnd();)
            if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
                shared.append(strings.readElementText());
        QHash<QString, QString> cells;
        QString ref, type;
        for (QXmlStreamReader sheet(member("xl/worksheets/sheet1.xml")); !sheet.atEnd();) {
            if (sheet.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The reader comes to the cell element first and to its value afterwards, so the
            // reference and type are remembered until then. Type s means the value is an index
            // into the shared strings; a cell with no value never enters the map.
            if (sheet.name() == u"c") {
                ref = sheet.attributes().value("r").toString();
                type = sheet.attributes().value("t").toString();
            } else if (sheet.name() == u"v") {
                const QString v = sheet.readElementText();
                cells.insert(ref, type == u"s" ? shared.value(v.toInt()) : v);
            }
        }
        // The column of each caption of row 2 and the row of each bill number or total.
        QHash<QString, QString> column, row;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            // Splitting a reference after its first character is right for columns A to Z, and the
            // register has 13 at most. "E6" gives column E and row 6.
            if (it.key().mid(1) == u"2")
                column.insert(*it, it.key().left(1));
            // The first two words serve as the key, so "Grand total" is found whatever follows it,
            // and a bill number stays whole. A text that stands in several rows keeps whichever
            // was met last, so look up only texts that occur once.
            row.insert(it->section(u' ', 0, 1), it.key().mid(1));
        }
        // Hides the date helper of the same name for the rest of the loop. A caption, row or cell
        // that is not found gives an empty text, so an expectation of emptiness means something
        // only when the row is known to exist; the bill numbers are checked for that reason.
        const auto at = [&](const char* caption, const char* line) {
            return cells.value(column.value(QString::fromLatin1(caption)) + row.value(QString::fromLatin1(line)));
        };
        ASSERT_TRUE(row.contains(QStringLiteral("Grand total")));
        EXPECT_TRUE(at("Bill No.", "Grand total").isEmpty()) << at("Bill No.", "Grand total").toStdString();
        // 1055 of B/10 and 2005 of B/9. The 1500 of the cancelled B/12 is not in it, and the
        // balance below is 150 + 2000 in the same way.
        EXPECT_EQ(at("Amount", "Grand total"), u"3060") << "the grand total's amount under Amount";
        EXPECT_EQ(at("Balance", "Grand total"), u"2150");
        EXPECT_EQ(at("Bill No.", "B/9"), u"B/9");
        EXPECT_EQ(at("Amt Paid", "B/9"), u"0") << "nothing paid on a live bill";
        EXPECT_EQ(at("Bill No.", "B/12"), u"B/12");
        EXPECT_TRUE(at("Amount", "B/12").isEmpty()) << "a cancelled bill has no amount";
    }
}

}  // namespace
}  // namespace vitalora::test

#include "standard_reports_test.moc"
