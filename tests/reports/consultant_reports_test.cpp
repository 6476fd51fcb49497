// The consultant reports: the share report (its own form and the standard report, one definition
// with their differences) and the performance break-up for one month against golden text bytes and
// PDF text; the break-up's figures (cases counted once per registration, concessions, referral
// sources, unit members by exact code, consultants without lines left out, no row-count box); the
// visit report's refusals and selections; the forms opened by name and driven as a clerk does.

#include "printed_output.h"
#include "printing/pdf_text.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "consultants/consultant_share_form.h"
#include "data/app_state.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "printing/expression_functions.h"
#include "printing/pdf_report_writer.h"
#include "printing/print_frame.h"
#include "printing/text_print_forms.h"
#include "reportkit/report_methods.h"
#include "reports/consultant_report_forms.h"
#include "reports/consultant_reports.h"
#include "reports/consultant_standard_reports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>
#include <QUrl>

namespace vitalora::test {
namespace {

// Runs one statement given as Latin-1 text. The values bind to the question marks in list order,
// so a helper that adds a column has to add its value at the same position. With no values the
// statement runs as written.
void reportSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

// The year is fixed at 2026. The default time of 10:00 lies well inside the day, so a test that
// cares about a period's edge gives the time itself, as with 23:59:30 on 31 March or 0:00 on 1
// April.
QDateTime on(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// Writes one BILLS row. A null disdate stands for an admission not yet discharged. The refby
// argument goes into the cons column, and bdate is 1 March for every row, so it cannot tell one
// test case from another; the dates that matter are disdate here and the dates of the lines.
void bill(const char* patno, const char* typ, const char* pcode, double amt, const QVariant& disdate,
          const char* discharge, const char* source, const char* refby, const char* billno = "")
{
    reportSql("insert into BILLS (patno, typ, pcode, amt, disdate, discharge, source, cons, billno, bdate) "
              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {QString::fromLatin1(patno), QString::fromLatin1(typ), QString::fromLatin1(pcode), amt, disdate,
               QString::fromLatin1(discharge), QString::fromLatin1(source), QString::fromLatin1(refby),
               QString::fromLatin1(billno), on(3, 1)});
}

// Writes one BILLTR row with quantity 1, so rate and amt are equal. The consp argument is a
// concession in percent: 500 with 20 counts as 400 net, and null counts as no concession. The item
// defaults to S1; the visit test passes a consultant's code there instead.
void line(const char* patno, int sno, const char* cons, double amt, const QVariant& consp, const QDateTime& when,
          const char* icode = "S1")
{
    reportSql("insert into BILLTR (patno, sno, icode, qty, rate, amt, cons, consp, bdate) values (?, ?, ?, 1, ?, ?, ?, ?, ?)",
              {QString::fromLatin1(patno), QString::number(sno), QString::fromLatin1(icode), amt, amt,
               QString::fromLatin1(cons), consp, when});
}

// Writes one consshare row. Nothing here requires a BILLS row for the same patno, and camt may be
// null; the share report test uses both cases.
void share(const char* patno, const char* billno, const char* cons, const QDateTime& tdate, const QVariant& camt,
           const char* descr)
{
    reportSql("insert into consshare (patno, billno, cons, Camt, descr, tdate) values (?, ?, ?, ?, ?, ?)",
              {QString::fromLatin1(patno), QString::fromLatin1(billno), QString::fromLatin1(cons), camt,
               QString::fromLatin1(descr), tdate});
}

// Fixture with five consultants and one unit, set up anew for each test. The tests add their own
// bills, lines and shares, so a figure expected in one test never depends on rows from another.
class ConsultantReportsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the inserts below need an open database.
        DbTest::SetUp();
        prepareReportGround();
        // D1 and D12 share their first two characters, so a comparison of codes by prefix would
        // show up as wrong figures. D99 never gets a line. Only the first entry names std::tuple,
        // because the list's element type is deduced from it and the braced entries follow.
        for (const auto& [code, name, kind] :
             {std::tuple{"D1", "Dr Anil", "I"}, {"D2", "Dr Bina", "I"}, {"D12", "Dr Chetan", "I"},
              {"U1", "Heart Unit", "U"}, {"D99", "Dr Idle", "I"}}) {
            reportSql("insert into CONSMAST (code, Name, constyp) values (?, ?, ?)",
                      {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(kind)});
            // Each consultant is also an item in SERVICE under the same code, because the visit
            // report looks for lines whose icode is the consultant.
            reportSql("insert into SERVICE (code, name, rate, type) values (?, ?, 300, '3')",
                      {QString::fromLatin1(code), QString::fromLatin1(name)});
        }
        // U1 has the single member D12. Work by U1 therefore counts as referred by its own side
        // when the bill names D12, and not when it names D1.
        reportSql("insert into CONSTR (CODE, CCODE) values ('U1', 'D12')");
    }

    // A month of work: OPD visits of D1, four discharged admissions and two left out.
    static void month()
    {
        // Types G and O both count as OPD. For D1 the month gives two registrations, O1 and O2,
        // and 100 + 0 + 300 + 400 = 800.
        bill("O1", "G", "P1", 0, QVariant(), "", "", "");
        line("O1", 1, "D1", 100, 0, on(3, 5));
        line("O1", 2, "D1", 200, 100, on(3, 5));        // all concession: a case, no amount
        line("O1", 3, "D1", 300, QVariant(), on(3, 5)); // no concession: full amount
        bill("O2", "O", "P2", 0, QVariant(), "", "", "");
        // The consultant is written in lower case, yet the expected 800 for D1 includes this
        // line's 400, so codes must match without regard to case. The time also checks that the
        // last day counts to its end.
        line("O2", 1, "d1", 500, 20, on(3, 31, 23, 59, 30));   // the last second of the month
        bill("O3", "O", "P2", 0, QVariant(), "", "", "");
        line("O3", 1, "D1", 900, 0, on(4, 1, 0, 0));           // the next month
        // IP1: referred by D1 himself; U1 works on it too, though its member is D12, not D1.
        bill("IP1", "I", "P1", 5000, on(3, 10), "Y", "REFERED", "D1", "B1");
        // D1's net work here is 1000 + 450 = 1450, which goes to his referred figures beside the
        // bill's 5000. U1's 600 goes to the other work, because D1 is not its member.
        line("IP1", 1, "D1", 1000, 0, on(3, 8));
        line("IP1", 2, "D1", 500, 10, on(3, 9));
        line("IP1", 3, "U1", 600, 0, on(3, 9));
        // IP2: a casualty referred by U1's member D12.
        bill("IP2", "I", "P3", 2000, on(3, 20), "Y", "  casual ", "D12", "B2");
        // The source was stored as "  casual ", with spaces and in lower case, and still has to
        // count as a casualty: U1's 800 lands in the casualty column. D2 did not refer the
        // patient, so his 700 is other work.
        line("IP2", 1, "U1", 800, 0, on(3, 19));
        line("IP2", 2, "D2", 700, 0, on(3, 19));
        // IP3: "REFERRED" is no referral source.
        bill("IP3", "I", "P2", 900, on(3, 25), "Y", "REFERRED", "D2", "B3");
        line("IP3", 1, "D2", 300, 0, on(2, 25));   // counts by the discharge, whatever its own date
        // Not discharged, so it stays out although its line is dated in March and D1 is the
        // referrer.
        bill("IP4", "I", "P2", 100, QVariant(), "N", "REFERED", "D1", "");
        line("IP4", 1, "D1", 100, 0, on(3, 12));
        // Discharged on 2 April, so the line of 30 March belongs to the next month's figures.
        // Together with IP3 this shows that inpatient work follows the discharge date and not the
        // line's date.
        bill("IP5", "I", "P2", 100, on(4, 2), "Y", "REFERED", "D1", "B5");
        line("IP5", 1, "D1", 100, 0, on(3, 30));
    }

    // The default choice has D99, who must produce no row, and leaves out D12, who matters only as
    // U1's member.
    static BreakupSelection march(QStringList codes = {"D1", "D2", "U1", "D99"})
    {
        return BreakupSelection{codes, QDate(2026, 3, 1), QDate(2026, 3, 31)};
    }

    // Turns the work table into one string per row, with the cells joined by a bar. Ordering by
    // ccode makes the result independent of the order in which the rows were written. The ten
    // columns are read by position, so a change in the table's column order breaks the
    // expectations.
    static QStringList breakupRows()
    {
        QStringList rows;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from CONSPERBRK order by ccode")));
             !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < 10; ++c) {
                const QVariant v = rs.value(c);
                // Null is shown as a dash to keep it apart from 0: a consultant without OPD work
                // has nulls there, but zeros in the referral columns. The first two columns are
                // text; the others go through a double, so 800.00 reads as 800.
                cells.append(v.isNull() ? QStringLiteral("-") : c < 2 ? v.toString() : QString::number(v.toDouble()));
            }
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    QString outFile(const char* name) const { return QDir(home()).filePath(QString::fromLatin1(name)); }

    // The report as the text printer gets it, through runReport's printer road.
    QByteArray printedText(const std::function<void(int)>& run, const char* name)
    {
        // The caller's function gets only the output kind, so the same selection that goes to the
        // text printer here could go to another output unchanged.
        return printedToFile(modal(), ui(), outFile(name), [&run] { run(reportKind::TextPrint); });
    }

};

TEST_F(ConsultantReportsTest, TheBreakUpCountsEachRegistrationOnceAndSplitsTheReferredWork)
{
    month();
    fillConsultantBreakup(march());   // no box: the IPD row count is not shown
    // After code and name the cells are OPD cases and amount, referred cases, their bill amount,
    // the referred work, the casualty work, then other cases and amount. D2's last pair is IP2 and
    // IP3: two cases, 700 + 300 = 1000.
    EXPECT_EQ(breakupRows(),
              (QStringList{"D1|Dr Anil|2|800|1|5000|1450|0|0|0",   // the last second of the month is in
                           "D2|Dr Bina|-|-|0|0|0|0|2|1000",
                           "U1|Heart Unit|-|-|0|0|0|800|1|600"}))
        << "D99 has no line; D1 is no member of U1 (its member is D12)";

    // The table still holds three rows from the run above. Only D2 may remain, so a fill has to
    // clear the old rows first.
    fillConsultantBreakup(march({"D2"}));
    EXPECT_EQ(breakupRows(), (QStringList{"D2|Dr Bina|-|-|0|0|0|0|2|1000"})) << "each run starts afresh";

    // The message has to be announced before the call, which shows it. The refusal comes before
    // the table is touched, so D2's row from the previous fill is still there afterwards.
    ui().expectMessage(QStringLiteral("Please Select some consultants"));
    printConsultantBreakup(reportKind::Viewer, march({}));
    EXPECT_EQ(breakupRows().size(), 1) << "no choice leaves the work table alone";
}

TEST_F(ConsultantReportsTest, TheBreakUpRoundsEachSumOfNetAmountsToPaiseHalvesToEven)
{
    // Net amounts whose sums lie on a half paisa as decimals but not quite in binary: each total is
    // rounded once, by the shared rule, whichever side of the half the engine's sum lands.
    bill("O1", "O", "P1", 0, QVariant(), "", "", "");
    // 5.35 less 50 percent is 2.675, which a double cannot hold exactly. It makes the decimal half
    // appear in the sum and not only in a single stored amount.
    line("O1", 1, "D1", 5.35, 50, on(3, 5));   // 2.675
    bill("O2", "O", "P2", 0, QVariant(), "", "", "");
    line("O2", 1, "D1", 0.1, 0, on(3, 6));
    line("O2", 2, "D1", 0.2, QVariant(), on(3, 6));   // with O1: 2.975 -> 2.98
    bill("O3", "G", "P3", 0, QVariant(), "", "", "");
    // 1.005 lies halfway between 1.00 and 1.01 and goes to the even 1.00; rounding halves up would
    // give 1.01.
    line("O3", 1, "D2", 1.005, 0, on(3, 7));   // 1.00
    bill("IP1", "I", "P1", 5000, on(3, 10), "Y", "REFERED", "D1", "B1");
    line("IP1", 1, "D1", 5.35, 50, on(3, 8));
    line("IP1", 2, "D1", 0.1, 0, on(3, 9));   // 2.775 -> 2.78
    // This spelling of the source has to count as a casualty too, as "casual" does in the month's
    // data.
    bill("IP2", "I", "P3", 2000, on(3, 20), "Y", "CASUALITY", "D12", "B2");
    line("IP2", 1, "U1", 0.05, 50, on(3, 19));   // 0.025 -> 0.02
    line("IP2", 2, "D2", 0.015, 0, on(3, 19));   // 0.02
    fillConsultantBreakup(march());
    // Both directions of the even rule appear: 2.975 and 2.775 go up to 2.98 and 2.78, while 0.025
    // goes down to 0.02 and 0.015 up to 0.02.
    EXPECT_EQ(breakupRows(), (QStringList{"D1|Dr Anil|2|2.98|1|5000|2.78|0|0|0", "D2|Dr Bina|1|1|0|0|0|0|1|0.02",
                                          "U1|Heart Unit|-|-|0|0|0|0.02|0|0"}));
}

TEST_F(ConsultantReportsTest, TheBreakUpForAMonthMatchesItsGoldenTextAndPdf)
{
    month();
    // Printing also fills CONSPERBRK. The PDF part below reads those rows without a fill of its
    // own, so it has to come after this call.
    const QByteArray text = printedText([](int kind) { printConsultantBreakup(kind, march()); }, "breakup.txt");
    EXPECT_TRUE(matchesGoldenBytes(text, QStringLiteral("consultant_breakup.txt")));

    // The report is put together by hand from the shared columns and heading, so the PDF text can
    // be compared without opening a viewer. Options set here are part of what the golden file
    // fixes.
    ConsultantReport report;
    report.columns = consultantBreakupColumns();
    report.rows = openRecordset(SqlFragment(QStringLiteral("select * from CONSPERBRK order by ccode")));
    report.options.headings[0] = consultantBreakupHeading(march());
    report.options.showgt = true;
    report.options.WRAPREPORT = true;
    EXPECT_EQ(report.options.headings[0], u"Consultant Performance from 01/Mar/2026 to 31/Mar/2026");
    EXPECT_TRUE(matchesGoldenText(pdfReportText(report), QStringLiteral("consultant_breakup_pdf.txt")));
}

TEST_F(ConsultantReportsTest, TheShareReportGroupsByConsultantAndBothCallersDifferOnlyAsListed)
{
    // The rows go in out of order, D2 before D1 and IP2 before IP1, so that a sorted report cannot
    // come about by insertion order.
    share("IP2", "B2", "D2", on(3, 20, 0, 0), 700, "Ward rounds");
    share("IP1", "B1", "D1", on(3, 10, 0, 0), 1450.5, "Referred case");
    share("IP3", "B3", "D1", on(3, 31, 23, 59), 300, "Last day");
    // A share without a bill and without an amount still has to appear, with an empty pcode. IP2
    // has no BILLS row in this test either.
    share("IP9", "B9", "D1", on(3, 1, 0, 0), QVariant(), "Consultant-wise, no amount");   // no BILLS row
    // Midnight on 1 April is just past the period, while 23:59 on 31 March above is still within
    // it.
    share("IP5", "B5", "D1", on(4, 1, 0, 0), 999, "Next month");
    share("IP1", "B1", "D12", on(3, 10, 0, 0), 50, "Not chosen");
    bill("IP1", "I", "P1", 5000, on(3, 10), "Y", "", "", "B1");
    bill("IP3", "I", "P2", 900, on(3, 31), "Y", "", "", "B3");

    ConsultantShareSelection s{.consultants = {"D2", "D1"}, .from = QDate(2026, 3, 1), .to = QDate(2026, 3, 31)};
    const QByteArray text = printedText([&s](int kind) { printConsultantShareReport(kind, s); }, "share.txt");
    EXPECT_TRUE(matchesGoldenBytes(text, QStringLiteral("consultant_share.txt")));
    EXPECT_FALSE(text.contains("Next month"));
    EXPECT_FALSE(text.contains("Not chosen"));

    // Only the variant changes; consultants and dates stay as they were for the printed text.
    s.variant = ShareReportVariant::StandardReport;
    ConsultantReport standard = consultantShareReport(s);
    QStringList order;
    for (standard.rows.moveFirst(); !standard.rows.eof(); standard.rows.moveNext())
        order.append(fieldText(standard.rows, "cons").trimmed() + u'/' + fieldText(standard.rows, "patno").trimmed() +
                     u'/' + fieldText(standard.rows, "pcode").trimmed());
    // An empty last part, as in D1/IP9/, shows that a missing bill leaves the field blank and does
    // not drop the share.
    EXPECT_EQ(order, (QStringList{"D1/IP1/P1", "D1/IP3/P2", "D1/IP9/", "D2/IP2/"})) << "by consultant, then registration";
    EXPECT_TRUE(matchesGoldenText(pdfReportText(standard), QStringLiteral("consultant_share_standard_pdf.txt")));

    QStringList captions;
    // A star marks a column whose IsAdustable is set. The standard report has six such columns;
    // the share form has five without the mark and no patient name.
    for (const auto& column : consultantShareColumns(ShareReportVariant::StandardReport))
        captions.append(column.value->CAPTION + (column.value->IsAdustable ? QStringLiteral("*") : QString()));
    EXPECT_EQ(captions, (QStringList{"Bill No*", "Regn No*", "Patient Name*", "Discharge*", "Share*", "Description*"}));
    captions.clear();
    for (const auto& column : consultantShareColumns(ShareReportVariant::ShareForm))
        captions.append(column.value->CAPTION + (column.value->IsAdustable ? QStringLiteral("*") : QString()));
    EXPECT_EQ(captions, (QStringList{"Bill No", "Regn No", "Discharge", "Share", "Description"}));
}

TEST_F(ConsultantReportsTest, TheStandardReportsRunTheSameDefinitionsByName)
{
    // The reports can be called by name only after this registration.
    registerConsultantStandardReports();
    ReportRequest columns;
    // Asks for the column definitions alone, with no inputs or choice of consultants given. The
    // same request serves both calls, and the count of 6 after the second shows that the columns
    // are replaced and not added to the first report's.
    columns.columnsOnly = true;
    reportMethods().call(QStringLiteral("PrintConsShareAnalysis"), columns);
    EXPECT_EQ(columns.columns.count(), consultantBreakupColumns().count());
    reportMethods().call(QStringLiteral("PrintConsWiseShareReport"), columns);
    EXPECT_EQ(columns.columns.count(), 6);

    ReportRequest run;
    run.kind = reportKind::Viewer;
    // The dates arrive as inputs under these names, and no collection is given yet. Both reports
    // therefore refuse, each with its own message.
    run.inputs = {{QStringLiteral("fdate"), on(3, 1)}, {QStringLiteral("tdate"), on(3, 31)}};
    ui().expectMessage(QStringLiteral("NO Consultant Seleted"));
    reportMethods().call(QStringLiteral("PrintConsWiseShareReport"), run);
    ui().expectMessage(QStringLiteral("Please Select some consultants"));
    reportMethods().call(QStringLiteral("PrintConsShareAnalysis"), run);

    month();
    // The chosen codes travel in the collection colldpt. With U1 alone, the table at the end may
    // hold only the unit's row.
    run.collections.insert(QStringLiteral("colldpt"), {QStringLiteral("U1")});
    run.kind = reportKind::TextPreview;
    registerTextPrintForms();
    // The handler is set before the call because the preview opens during it. It presses Command1
    // itself, as no user is there to do so.
    modal().expectForm(QStringLiteral("frmDosEDit"), [](QWidget* form) {
        auto* preview = static_cast<frmDosEDit*>(form);
        EXPECT_TRUE(preview->Text1->toPlainText().contains(QStringLiteral("Heart Unit")));
        preview->Command1->click();
    });
    reportMethods().call(QStringLiteral("PrintConsShareAnalysis"), run);
    EXPECT_EQ(breakupRows(), (QStringList{"U1|Heart Unit|-|-|0|0|0|800|1|600"}));
}

TEST_F(ConsultantReportsTest, TheVisitReportRefusesBadChoicesAndSelectsAsChosen)
{
    // One selection and the refusal expected for it. An empty refusal means that the selection is
    // accepted.
    struct Case {
        const char* what;
        VisitSelection::Kind kind;
        const char* discharge;
        QDate to;
        QStringList consultants;
        const char* refusal;
    };
    const Case cases[] = {
        {"IPD with All", VisitSelection::Kind::Ipd, "All", QDate(2026, 3, 31), {"D1"}, kVisitEnterYN},
        {"OPD ignores the box", VisitSelection::Kind::Opd, "All", QDate(2026, 3, 31), {"D1"}, ""},
        {"to before from", VisitSelection::Kind::Both, "Y", QDate(2026, 2, 28), {"D1"}, kVisitBadRange},
        {"equal dates", VisitSelection::Kind::Both, "Y", QDate(2026, 3, 1), {"D1"}, ""},
        {"no consultant", VisitSelection::Kind::Both, "Y", QDate(2026, 3, 31), {}, kVisitNoConsultant},
    };
    for (const Case& c : cases) {
        // A new selection for each case keeps a setting from one case out of the next.
        VisitSelection s;
        s.kind = c.kind;
        s.discharge = QString::fromLatin1(c.discharge);
        s.from = QDate(2026, 3, 1);
        s.to = c.to;
        s.consultants = c.consultants;
        EXPECT_EQ(visitRefusal(s), QString::fromLatin1(c.refusal)) << c.what;
    }

    // Visits are lines whose item is the consultant.
    bill("V1", "O", "P1", 0, QVariant(), "", "", "");
    // The consultant stands in the item and the line's cons is empty. 400 less 25 percent gives
    // the 300 expected below.
    line("V1", 1, "", 400, 25, on(3, 3), "D1");
    bill("V2", "I", "P2", 0, on(3, 4), "Y", "", "", "1");
    line("V2", 1, "", 300, QVariant(), on(3, 3), "D1");
    bill("V3", "I", "P3", 0, on(3, 6), "Y", "", "", "10");
    // The service date is before the period and the discharge, 6 March, is in it, so V3 shows
    // which of the two dates a selection goes by.
    line("V3", 1, "", 200, 0, on(2, 27), "D2");
    bill("V4", "I", "P3", 0, on(3, 6), "Y", "", "", "3");
    line("V4", 1, "", 100, 0, on(3, 5), "D2");
    bill("V5", "I", "NOPAT", 0, on(3, 6), "Y", "", "", "2");
    line("V5", 1, "", 100, 0, on(3, 5), "D2");   // no patient row: no line
    // Gives the visits as patno=amount, then the field names of the columns in order, so one
    // comparison covers selection, order and layout. The selection is taken by value, and the
    // caller goes on changing its own copy from step to step.
    const auto visits = [](VisitSelection s) {
        ConsultantReport report = consultantVisitReport(s);
        QStringList rows;
        for (; !report.rows.eof(); report.rows.moveNext())
            rows.append(fieldText(report.rows, "patno").trimmed() + u'=' + QString::number(fieldNumber(report.rows, "amt")));
        QStringList fields;
        for (const auto& column : report.columns)
            fields.append(column.value->varname);
        return rows.join(u' ') + QStringLiteral(" | ") + fields.join(u',');
    };
    VisitSelection s;
    s.from = QDate(2026, 3, 1);
    s.to = QDate(2026, 3, 31);
    s.consultants = {QStringLiteral("D1"), QStringLiteral("D2")};
    EXPECT_EQ(visits(s), u"V1=300 V2=300 V4=100 | bDATE,patno,pname,amt") << "both: by service date";
    s.kind = VisitSelection::Kind::Opd;
    EXPECT_EQ(visits(s), u"V1=300 | bDATE,patno,pname,amt");
    // V3 is missing, so the choice still goes by service date, even though the date column is now
    // DISDATE.
    s.kind = VisitSelection::Kind::Ipd;
    EXPECT_EQ(visits(s), u"V2=300 V4=100 | DISDATE,patno,pname,amt");
    // With this set, V3 comes in through its discharge of 6 March, and the date column changes to
    // bDATE.
    s.serviceDateAsDischarge = true;
    EXPECT_EQ(visits(s), u"V2=300 V3=200 V4=100 | bDATE,patno,pname,amt") << "chosen by discharge";
    // The kind and the flag above stay set; the bill range now decides. As text, "10" lies between
    // "1" and "2" and "3" does not. Bill 2 is V5, which has no patient row, so V2 and V3 remain.
    s.byBill = true;
    s.fromBill = QStringLiteral("1");
    s.toBill = QStringLiteral("2");
    // A width of 0 takes the registration column out of the report.
    s.widthRegn = 0;
    EXPECT_EQ(visits(s), u"V2=300 V3=200 | BILLNO,pname,amt") << "bill numbers compare as text: 10 in, 3 out";
}

TEST_F(ConsultantReportsTest, TheFormsOpenByNameAndReportWhatTheClerkChose)
{
    registerConsultantShareForm();
    registerConsultantReportForms();
    month();
    share("IP1", "B1", "D1", on(3, 10, 0, 0), 1450.5, "Referred case");

    // The share report form remembers its dates; Preview before a choice says so.
    auto shareForm = std::make_unique<FRMREPCONSSHARE>();
    shareForm->tdatefrom->setDate(QDate(2026, 3, 1));
    shareForm->tdateto->setDate(QDate(2026, 3, 31));
    // Nothing has been chosen yet, so the click on Command1 must end in this message and not in a
    // report.
    ui().expectMessage(QStringLiteral("NO Consultant Seleted"));
    QTest::mouseClick(shareForm->Command1, Qt::LeftButton);
    MultiSelectRequest seen;
    // Stands in for the selection window: it keeps the request for the caption check and answers
    // with D1, as if the clerk had picked him.
    installMultiSelectPicker([&seen](MultiSelectRequest& request) {
        seen = request;
        request.retcoll->add(QStringLiteral("D1"), QStringLiteral("D1"));
    });
    QTest::mouseClick(shareForm->Text1, Qt::LeftButton);
    EXPECT_EQ(shareForm->consultants, QStringList{QStringLiteral("D1")});
    EXPECT_EQ(seen.caption, u"Search form");
    // The form is shown and closed so that its dates are kept. The next form is constructed before
    // the assignment destroys this one, so the dates must be stored by the time of closing and not
    // in the destructor.
    shareForm->show();
    shareForm->close();
    shareForm = std::make_unique<FRMREPCONSSHARE>();
    EXPECT_EQ(shareForm->tdatefrom->date(), QDate(2026, 3, 1)) << "remembered";
    EXPECT_EQ(shareForm->tdateto->date(), QDate(2026, 3, 31));

    // The break-up form: its print frame calls printreport with the chosen kind.
    frmconsperform breakup;
    breakup.kvfdate->setDate(QDate(2026, 3, 1));
    breakup.kvtdate->setDate(QDate(2026, 3, 31));
    // D2 is added before D1, but the form's list is expected to hold D1 first.
    installMultiSelectPicker([](MultiSelectRequest& request) {
        EXPECT_EQ(request.caption, u"Select consultants/Units");
        request.retcoll->add(QStringLiteral("D2"), QStringLiteral("D2"));
        request.retcoll->add(QStringLiteral("D1"), QStringLiteral("D1"));
    });
    QTest::mouseClick(breakup.Command1, Qt::LeftButton);
    EXPECT_EQ(breakup.selectedConsultants, (QStringList{"D1", "D2"}));
    registerTextPrintForms();
    modal().expectForm(QStringLiteral("frmDosEDit"), [](QWidget* form) {
        auto* preview = static_cast<frmDosEDit*>(form);
        EXPECT_TRUE(preview->Text1->toPlainText().contains(QStringLiteral("Dr Anil")));
        // U1 has work in March but was not chosen, so its name must not reach the preview.
        EXPECT_FALSE(preview->Text1->toPlainText().contains(QStringLiteral("Heart Unit")));
        preview->Command1->click();
    });
    // The output kind has to be set before the click, because the frame passes it on when it
    // starts the report.
    breakup.PrintFrame1->setOutputKind(reportKind::TextPreview);
    QTest::mouseClick(breakup.PrintFrame1->cmdPrint, Qt::LeftButton);
    // Checks that the announced preview did open; without it, a click that does nothing would
    // pass.
    modal().verifyDone();

    // The visit report: IPD with "All" is refused and set to Y.
    installMultiSelectPicker([](MultiSelectRequest&) {});
    consultant visits;
    // The picker now returns nothing, which the form answers with its own message, leaving the
    // consultants empty for the last refusal below.
    ui().expectMessage(QStringLiteral("Please Select A Entry"));
    QTest::mouseClick(visits.selconsu, Qt::LeftButton);
    visits.optipd->setChecked(true);
    EXPECT_TRUE(visits.TEXT3->isEnabled());
    visits.TEXT3->setCurrentText(QStringLiteral("All"));
    ui().expectMessage(QStringLiteral("Enter Y/N"));
    visits.PrintFrame1->setOutputKind(reportKind::Viewer);
    QTest::mouseClick(visits.PrintFrame1->cmdPrint, Qt::LeftButton);
    // The refusal also corrects the box, so the second click gets past this check and stops at the
    // missing consultant.
    EXPECT_EQ(visits.TEXT3->currentText(), u"Y");
    ui().expectMessage(QStringLiteral("Select Consultant"));
    QTest::mouseClick(visits.PrintFrame1->cmdPrint, Qt::LeftButton);
    visits.Option2->setChecked(true);
    // These checks use isHidden because the form is never shown: isVisible would be false for its
    // widgets whatever the option does.
    EXPECT_TRUE(visits.kvdate1->isHidden());
    EXPECT_FALSE(visits.Text1->isHidden());
    EXPECT_EQ(visits.Label1->text(), u"From Bill");
}


// Runs in a process of its own, with the consultant codes as its arguments. It fills the break-up
// again and again and reports after each fill which codes it finds in the table.
VITALORA_CHILD(breakUpRuns)
{
    openParentTestDatabase();
    QTextStream out(stdout);
    const BreakupSelection s{args, QDate(2026, 3, 1), QDate(2026, 3, 31)};
    // Repeating the fill gives two processes many chances to overlap between a fill and the read
    // that follows.
    for (int i = 0; i < 20; ++i) {
        fillConsultantBreakup(s);
        QStringList codes;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ccode from CONSPERBRK order by ccode")));
             !rs.eof(); rs.moveNext())
            codes.append(rs.value(0).toString().trimmed());
        // One line per run, with the codes in order, so the parent can count the exact lines.
        out << "rows:" << codes.join(u',') << '\n';
    }
    out.flush();
    return 0;
}

TEST_F(ConsultantReportsTest, TwoBreakUpsRunAtOnceEachKeepItsOwnRows)
{
    // The data has to be in place before the children start, since they only read it and fill the
    // break-up.
    month();
    // Both children are started before either is waited for; waiting for the first straight away
    // would run them one after the other and test nothing.
    Child one(QStringLiteral("breakUpRuns"), {QStringLiteral("D1")});
    Child other(QStringLiteral("breakUpRuns"), {QStringLiteral("D2"), QStringLiteral("U1")});
    const ChildResult first = one.wait(120000);
    const ChildResult second = other.wait(120000);
    ASSERT_EQ(first.exitCode, 0) << first.output.constData();
    ASSERT_EQ(second.exitCode, 0) << second.output.constData();
    // The line end is part of the text counted, so "rows:D1,D2" would not pass for "rows:D1".
    // Twenty matches mean that no run saw a row of the other process or lost one of its own.
    EXPECT_EQ(first.output.count("rows:D1\n"), 20) << first.output.constData();
    EXPECT_EQ(second.output.count("rows:D2,U1\n"), 20) << second.output.constData();
}

}  // namespace
}  // namespace vitalora::test

