// The department revenue and collection summaries: the five methods' columns in columns-only mode;
// the collection summary's spreading of a receipt over the lines it paid (the worked cases in one
// table); the revenue summary's rows and footer lines (golden text-writer bytes); the individual
// collection's department columns; the detail revenue lines; the total revenue report (discharge
// basis, golden PDF text); a statement refused half-way; two workstations at once.

#include "support/child_process.h"
#include "support/golden.h"
#include "support/scripted_ui.h"
#include "support/test_database.h"
#include "standard_report_runs.h"
#include "printing/pdf_text.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/error_log.h"
#include "data/conversions.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "printing/pdf_report_writer.h"
#include "printing/text_print_forms.h"
#include "printing/print_frame.h"
#include "reports/report_launchers.h"
#include "reports/report_parameters_form.h"
#include "reports/revenue_reports.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QUrl>

namespace vitalora::test {
namespace {

// The hour defaults to 10:00, so a row given just a month and day lies well inside its day. Tests
// of a period's edge pass the hour and minute themselves, as in on(3, 31, 23, 59).
QDateTime on(int month, int day, int hour = 10, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// Shared ground for the revenue tests: three departments, six services, and short writers for
// bills, bill lines and payments. The tests write rows straight into the tables and then build a
// report over March 2026, so each expected figure can be worked out by hand from the few rows
// above it.
class RevenueReportsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        // The registry outlives a single test, so it is emptied before registering here and again
        // in TearDown. That way the lookups by name find what registerRevenueReports put there and
        // not another test's entries.
        reportMethods().clear();
        registerRevenueReports();
        run("insert into DMAST (code, Name, Main) values ('X', 'Radiology', 'Y'), ('Y', 'Pathology', 'Y'), "
            "('Z', 'Cardiology', 'Y')");
        // Besides three ordinary services, these rows set up the odd groups: NG has an empty one,
        // ND names department Q, which DMAST lacks, and XS has a small x that must still reach
        // department X.
        run("insert into SERVICE (code, name, grp) values ('XR', 'X-ray', 'X'), ('BL', 'Blood', 'Y'), "
            "('EC', 'ECG', 'Z'), ('NG', 'No group', ''), ('ND', 'No dept', 'Q'), ('XS', 'X-ray small', 'x')");
    }
    void TearDown() override
    {
        reportMethods().clear();
        StandardReportRunTest::TearDown();
    }

    // The values are bound to the question marks in order, so the list must match the statement's
    // placeholders in number and sequence.
    static void run(const char* sql, QVariantList values = {})
    {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    }
    // Every bill is for patient code P1, so a test that expects a name in the report must add that
    // PATIENT row itself. The panel starts empty.
    static void bill(const char* patno, const char* typ, const QDateTime& bdate, const char* billno = "",
                     const char* discharge = "N", const QVariant& disdate = QVariant(), double amt = 0)
    {
        // A missing discharge date is bound as a null that still carries the date-time type, so
        // the database sees a typed null and not an untyped value.
        run("insert into BILLS (Patno, typ, Pcode, bdate, billno, discharge, disdate, amt, panel, hsno, cons) "
            "values (?, ?, 'P1', ?, ?, ?, ?, ?, '', 'H1', 'DR1')",
            {QString::fromLatin1(patno), QString::fromLatin1(typ), bdate, QString::fromLatin1(billno),
             QString::fromLatin1(discharge), disdate.isValid() ? disdate : QVariant(QMetaType(QMetaType::QDateTime)), amt});
    }
    // consp is the concession in per cent, not an amount: 300 with consp 10 gives a concession of
    // 30 and a net of 270. An invalid QVariant is stored as null, which the reports are expected
    // to treat as no concession.
    static void line(const char* patno, int sno, const char* icode, double qty, double amt, const QVariant& consp,
                     const char* rectno, const QDateTime& when, const char* cancel = "N", const char* status = "")
    {
        // The one moment goes into Bdate, fromdate and todate alike, so these tests cannot tell
        // which of the three a report reads. The item code also serves as the description.
        run("insert into BILLTR (Patno, sno, icode, descr, qty, amt, consp, rectno, Bdate, fromdate, todate, cancel, status) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QString::fromLatin1(patno), QString::number(sno), QString::fromLatin1(icode), QString::fromLatin1(icode), qty,
             amt, consp.isValid() ? consp : QVariant(QMetaType(QMetaType::Double)), QString::fromLatin1(rectno), when,
             when, when, QString::fromLatin1(cancel), QString::fromLatin1(status)});
    }
    // drcr is 'C' for refunds and credit notes too, so ptype alone tells the kinds apart: amounts
    // are entered as positive numbers and a minus sign in an expected row comes from the report.
    // agnstrect names the receipt that a refund is given against.
    static void payment(const char* rectno, const char* patno, double amt, const QDateTime& when, const char* ptype,
                        const char* mode = "C", const char* agnstrect = "", const char* cancel = "N")
    {
        run("insert into PAYMENT (Patno, sno, paymode, rectno, amt, drcr, ptype, Bdate, cancel, agnstrect) "
            "values (?, 1, ?, ?, ?, 'C', ?, ?, ?, ?)",
            {QString::fromLatin1(patno), QString::fromLatin1(mode), QString::fromLatin1(rectno), amt,
             QString::fromLatin1(ptype), when, QString::fromLatin1(cancel), QString::fromLatin1(agnstrect)});
    }

    static ReportRequest request(const char* proc, QVariantMap inputs = {})
    {
        return periodRequest(proc, std::move(inputs));
    }
    // Builds the report afresh and turns its rows into text, the chosen fields joined by bars.
    // "(none)" means no report was built, while an empty list means a report without rows; a null
    // cell shows as "-", which keeps it apart from an empty string.
    static QStringList rowsOf(const ReportProcedure& procedure, const ReportRequest& r, const QStringList& fields)
    {
        std::optional<ReportDefinition> report = buildReport(procedure, r);
        if (!report)
            return {QStringLiteral("(none)")};
        QStringList rows;
        // The loop moves the cursor of the report's own recordset through to its end, so a test
        // that wants to print or inspect rows afterwards builds another report.
        for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = rs.value(f);
                cells.append(isNull(v) ? QStringLiteral("-") : nullToText(v).trimmed());
            }
            rows.append(cells.join(u'|'));
        }
        return rows;
    }
};

TEST_F(RevenueReportsTest, ColumnsOnlyModeGivesEachReportsColumnsAndRunsNoStatement)
{
    // Each expected column reads caption:field:width, with ":fixed" added when IsAdustable is off.
    // Spaces in captions become underscores because a space separates the columns. The replacement
    // comes before the trimming, so a trailing space in a caption still shows, as an underscore.
    const std::pair<const char*, const char*> cases[] = {
        {"PrintDeptWiseOPdCollsReport", "Sno:(sno):3 Department:DCODE:25 No.:totpat:6 Total_:totamt:14 Conc._:cons:14 Net._:Net:14"},
        {"printOPDRevenuSummaryNew", "Sno:(sno):3 Department:DCODE:25 No.:totpat:6 Total_:totamt:14 Conc._:cons:14 Net._:Net:14"},
        {"PrintDepWiseIndvOPDCollsReport", "Sno:sno:3:fixed Regno:patno:10 Bill_No.:Billno:10 Rect_No.:rectno:10 "
                                           "Date:BDate:11 Name:Name:15 Refby:Refby:10 Services:Servcode:10 "
                                           "ID:Panelid:10:fixed Total:total:10:fixed Paid:paid:10:fixed Bal:Balance:10:fixed"},
        {"printDetailRevenuSummary", "Billno:billno:10 Regn_No.:Patno:25 Date:Bdate:11:fixed Name:Pname:20 "
                                     "Service:Descr:25 Gross_Amt:gamt:11 Concesison:billconsamt:9 Net_Amt:billamt:11:fixed"},
        {"PrintTotalCollectionReport", "S_no:(sno):6 Deptt.:dept:25 IPD_Amt:iamt:11 IPD_Conc:iconc:11 "
                                       "IPD_Net_Amt:inamt:11 OPD_Amt:oamt:11 OPD_Conc:oconc:11 OPD_Net_Amt:onamt:11 "
                                       "Total_AMT:tamt:11"},
    };
    // Taken after SetUp has run its inserts, so any difference at the end comes from the calls in
    // the loop.
    const QStringList before = recentQueryTexts();
    for (const auto& [proc, expected] : cases) {
        // The request carries no period or other input: in this mode a report must be able to give
        // its columns without them. The answer is read back from the columns of this same request
        // after the call.
        ReportRequest r;
        r.columnsOnly = true;
        ASSERT_TRUE(reportMethods().has(QString::fromLatin1(proc))) << proc;
        reportMethods().call(QString::fromLatin1(proc), r);
        QStringList got;
        for (const auto& entry : r.columns) {
            const prnclass& col = *entry.value;
            got.append(QString(col.CAPTION).replace(u' ', u'_').trimmed() + u':' + col.varname + u':' +
                       QString::number(col.Length) + (col.IsAdustable ? QString() : QStringLiteral(":fixed")));
        }
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(expected)) << proc;
    }
    EXPECT_EQ(recentQueryTexts(), before) << "columns-only mode reads nothing";
    EXPECT_TRUE(ui().waitTexts().isEmpty());
}

// The receipt of 500 over a line of X (300 less 10 per cent) and one of Y (230, two items), and the
// other receipts of the collection summary, each case on its own data.
TEST_F(RevenueReportsTest, CollectionSummarySpreadsAReceiptOverTheLinesItPaid)
{
    // One worked case: data fills the emptied tables, and rows is the whole expected summary in
    // order, so a wrong sequence of departments fails as well as a wrong figure.
    struct Case {
        const char* what;
        std::function<void()> data;
        QStringList rows;   // dcode|totpat|totamt|cons|Net
    };
    // Makes a bill whose lines net 300 - 30 = 270 and 230, together 500, and a receipt R1 of the
    // given amount. Only the amount and the number written on the lines vary between cases.
    // Pathology counts 2 because totpat follows the quantity, not the number of lines.
    const auto twoLines = [](double amount, const char* paidUnder = "R1") {
        return [amount, paidUnder] {
            bill("O1", "O", on(3, 5));
            line("O1", 1, "XR", 1, 300, 10, paidUnder, on(3, 5));
            line("O1", 2, "BL", 2, 230, QVariant(), paidUnder, on(3, 5));
            payment("R1", "O1", amount, on(3, 5), "PA");
        };
    };
    // The first cases probe the tolerance: the lines' nets are compared with the receipt, the
    // difference rounded to two places, and up to 1.00 the lines' own figures are kept. Beyond
    // that the receipt's amount goes undivided to the first department, with a count of 1 and no
    // concession.
    const Case cases[] = {
        {"nets add up", twoLines(500), {"Radiology|1|300|30|270", "Pathology|2|230|0|230"}},
        {"nets differ by 2: all to the first department", twoLines(498), {"Radiology|1|498|0|498"}},
        {"a difference of exactly 1 spreads", twoLines(499), {"Radiology|1|300|30|270", "Pathology|2|230|0|230"}},
        {"a difference of 1.005 rounds to 1 (half to even) and spreads", twoLines(498.995),
         {"Radiology|1|300|30|270", "Pathology|2|230|0|230"}},
        {"a difference of 1.015 rounds to 1.02: all to the first department", twoLines(498.985),
         {"Radiology|1|498.985|0|498.985"}},
        {"a receipt without an amount goes whole, as nothing, to its first department",
         [] {
             bill("O1", "O", on(3, 5));
             line("O1", 1, "XR", 1, 300, 10, "R1", on(3, 5));
             // Written out in full because payment() binds a number for amt, and this case needs
             // the column left null. The nets of 270 are then set against nothing, so the
             // undivided branch gives a row of zeros.
             run("insert into PAYMENT (Patno, sno, paymode, rectno, drcr, ptype, Bdate, cancel) "
                 "values ('O1', 1, 'C', 'R1', 'C', 'PA', ?, 'N')",
                 {on(3, 5)});
         },
         {"Radiology|1|0|0|0"}},
        {"lines paid under the receipt's number in small letters", twoLines(500, "r1"),
         {"Radiology|1|300|30|270", "Pathology|2|230|0|230"}},
        {"departments come in the order of the receipt numbers, then of their lines",
         [] {
             bill("O1", "O", on(3, 5));
             line("O1", 1, "BL", 1, 100, 0, "R2", on(3, 5));
             line("O1", 2, "EC", 1, 50, 0, "R1", on(3, 5));
             line("O1", 3, "XR", 1, 200, 0, "R1", on(3, 5));
             payment("R2", "O1", 100, on(3, 5), "PA");
             payment("R1", "O1", 250, on(3, 5), "PA");
         },
         {"Cardiology|1|50|0|50", "Radiology|1|200|0|200", "Pathology|1|100|0|100"}},
        {"a receipt's lines under its number and its department in either case count as one",
         [] {
             bill("O1", "O", on(3, 5));
             line("O1", 1, "BL", 1, 100, 0, "R2", on(3, 5));
             line("O1", 2, "XS", 1, 50, 0, "r1", on(3, 5));
             line("O1", 3, "EC", 1, 30, 0, "R1", on(3, 5));
             line("O1", 4, "XR", 1, 200, 10, "R1", on(3, 5));
             line("O1", 5, "XR", 1, 20, 0, "r1", on(3, 5));
             line("O1", 6, "XR", 1, 900, 0, "R1 ", on(3, 5));   // another number
             payment("R2", "O1", 100, on(3, 5), "PA");
             payment("R1", "O1", 280, on(3, 5), "PA");
         },
         {"Radiology|3|270|20|250", "Cardiology|1|30|0|30", "Pathology|1|100|0|100"}},
        {"receipts' departments in either case, and a group named as the refunds, count as one",
         [] {
             // The service's group is spelled like the summary's own refunds row but in small
             // letters. The refund of 30 and the receipt of 20 must meet in one row: -30 + 20 =
             // -10, with a count of 2.
             run("insert into SERVICE (code, name, grp) values ('RS', 'Refund charge', 'refunds')");
             bill("O1", "O", on(3, 5));
             line("O1", 1, "XS", 1, 100, 0, "R1", on(3, 5));
             line("O1", 2, "XR", 1, 50, 0, "R2", on(3, 5));
             line("O1", 3, "RS", 1, 20, 0, "R4", on(3, 5));
             payment("R1", "O1", 100, on(3, 5), "PA");
             payment("R2", "O1", 50, on(3, 5), "PA");
             payment("R3", "O1", 30, on(3, 5), "RF");
             payment("R4", "O1", 20, on(3, 5), "PA");
         },
         {"Radiology|2|150|0|150", "Refunds|2|-10|0|-10"}},
        {"IPD payment without lines", [] { bill("I1", "I", on(3, 1)); payment("R2", "I1", 1000, on(3, 6), "PA"); },
         {"IPD Collection|1|1000|0|1000"}},
        {"a kind in small letters is no payment",
         [] {
             // The payment of 5 has the kind "pa" and is absent from the row, which stays at 1000
             // and a count of 1. The footers treat such a kind differently and do count it, as the
             // test of kinds and modes in any case shows.
             bill("I1", "I", on(3, 1));
             payment("R2", "I1", 1000, on(3, 6), "PA");
             payment("R3", "I1", 5, on(3, 6), "pa");
         },
         {"IPD Collection|1|1000|0|1000"}},
        {"late payment on an OPD bill of February",
         [] {
             // The receipt falls in March but the line it paid is dated February, so there is no
             // line of the period to spread it over. It goes whole to the earlier bills' row
             // instead of to Radiology.
             bill("G1", "G", on(2, 10));
             line("G1", 1, "XR", 1, 400, 0, "R3", on(2, 10));
             payment("R3", "G1", 400, on(3, 2), "PA");
         },
         {"Previous OPD|1|400|0|400"}},
        {"refund, credit note, cancelled receipt",
         [] {
             // Only the refund makes a row, with its sign turned. The credit note of 150 and the
             // cancelled receipt of 900 leave no trace among the rows.
             bill("O2", "O", on(3, 5));
             payment("R4", "O2", 200, on(3, 7), "RF");
             payment("R5", "O2", 150, on(3, 7), "CR");
             payment("R6", "O2", 900, on(3, 7), "PA", "C", "", "Y");
         },
         {"Refunds|1|-200|0|-200"}},
        {"lines without a group, or out of the period, or of no amount",
         [] {
             // R7 pays an ungrouped line, which becomes MISC, and an X-ray of amount 0, which
             // makes no Radiology row. R8 pays a line dated February on a bill dated March and
             // still lands in Previous OPD, so the line's date is what counts here, not the
             // bill's.
             bill("O3", "O", on(3, 5));
             line("O3", 1, "NG", 1, 100, 0, "R7", on(3, 5));
             line("O3", 2, "XR", 1, 0, 0, "R7", on(3, 5));
             payment("R7", "O3", 100, on(3, 5), "PA");
             line("O3", 3, "XR", 1, 50, 0, "R8", on(2, 5));
             payment("R8", "O3", 50, on(3, 5), "PA");
         },
         {"MISC|1|100|0|100", "Previous OPD|1|50|0|50"}},
        {"a service of no group, one not on file and one of a blank group are all MISC",
         [] {
             // A null group, a code missing from SERVICE and a group of spaces reach the report by
             // different routes, and must still add up to a single row: 10 + 20 + 30 = 60. With
             // the 40 of X-ray the nets equal the receipt of 100, so it spreads.
             run("insert into SERVICE (code, name, grp) values ('NN', 'Null group', null), ('NB', 'Blank', '  ')");
             bill("O3", "O", on(3, 5));
             line("O3", 1, "NN", 1, 10, 0, "R7", on(3, 5));
             line("O3", 2, "ZZ", 1, 20, 0, "R7", on(3, 5));
             line("O3", 3, "NB", 1, 30, 0, "R7", on(3, 5));
             line("O3", 4, "XR", 1, 40, 0, "R7", on(3, 5));
             payment("R7", "O3", 100, on(3, 5), "PA");
         },
         {"MISC|3|60|0|60", "Radiology|1|40|0|40"}},
        {"payment rows of one number in other cases and spaces are one receipt of the first row's amount",
         [] {
             // The nets are 50 + 20 = 70, so the expected spread shows that the receipt counts as
             // 70, the amount of " r1", which sorts first by its leading space. Taking 30, or the
             // sum of 100, would leave a difference of 40 or 30 and put everything on Radiology.
             bill("O1", "O", on(3, 5));
             line("O1", 1, "XR", 1, 50, 0, " R1", on(3, 5));
             line("O1", 2, "BL", 1, 20, 0, "r1", on(3, 5));
             payment("R1", "O1", 30, on(3, 5), "PA");
             payment(" r1", "O1", 70, on(3, 5), "PA", "B");
         },
         {"Radiology|1|50|0|50", "Pathology|1|20|0|20"}},
    };
    // The cases share one database, so each starts from empty bill, line and payment tables.
    for (const Case& c : cases) {
        for (const char* table : {"BILLS", "BILLTR", "PAYMENT"})
            run((QByteArray("delete from ") + table).constData());
        // These services are added by single cases. Left in place they would still be on file in
        // the cases that follow, whereas the six from SetUp are meant to stay.
        run("delete from SERVICE where code in ('RS', 'NN', 'NB')");
        c.data();
        EXPECT_EQ(rowsOf(deptCollectionSummaryReport(), request("printOPDRevenuSummaryNew"),
                         {"dcode", "totpat", "totamt", "cons", "Net"}),
                  c.rows)
            << c.what;
    }
}

// A mode the report does not know counts as cash, and the cash figure says which it is.
TEST_F(RevenueReportsTest, CollectionSummaryFootersCountModesAndAnUnknownModeAsCash)
{
    // The rows mix the three kinds with modes B for cheque, R for credit card and X, which the
    // report does not know. The note about mode X must stand on the payments line alone, since the
    // refunds and credit notes here have no unknown mode.
    bill("O1", "O", on(3, 5));
    payment("R1", "O1", 100, on(3, 5), "PA", "X");
    payment("R2", "O1", 250, on(3, 5), "PA", "B");
    payment("R3", "O1", 40, on(3, 6), "RF", "R");
    payment("R4", "O1", 60, on(3, 6), "CR", "R");
    payment("R5", "O1", 999, on(3, 6), "PA", "C", "", "Y");   // cancelled: nowhere
    std::optional<ReportDefinition> report = buildReport(deptCollectionSummaryReport(), request("printOPDRevenuSummaryNew"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->options.headings[0], QStringLiteral("Hospital OPD. Collection from 01/03/2026 to 31/03/2026"));
    // The first six footer lines are three pairs, for payments, refunds and credit notes. Later
    // lines are left out of the comparison.
    const QStringList footers(report->options.footers.begin(), report->options.footers.begin() + 6);
    EXPECT_EQ(footers, (QStringList{"Total Payment Collected  :: Cash: 100.00  Cheque: 250.00  (Cash with mode X)",
                                    "                            Credit Card: 0.00  Draft: 0.00",
                                    "Total Refunds Given      :: Cash: 0.00  Cheque: 0.00",
                                    "                            Credit Card: 40.00  Draft: 0.00",
                                    "Total Credit Notes Given :: Cash: 0.00 Cheque: 0.00",
                                    "                            Credit Card: 60.00  Draft: 0.00"}));
}

TEST_F(RevenueReportsTest, CollectionSummaryFootersTakeKindsAndModesInAnyCase)
{
    // Small letters are used for kinds and modes alike: "pa" with "b" joins the cheques, 250 + 5 =
    // 255, and "x" is still named as X in the note. Unlike the summary's rows, the footers accept
    // a kind in small letters.
    bill("O1", "O", on(3, 5));
    payment("R1", "O1", 250, on(3, 5), "PA", "B");
    payment("R2", "O1", 5, on(3, 5), "pa", "b");
    payment("R3", "O1", 40, on(3, 6), "rf", "r");
    payment("R4", "O1", 1, on(3, 6), "Cr", "x");
    std::optional<ReportDefinition> report = buildReport(deptCollectionSummaryReport(), request("printOPDRevenuSummaryNew"));
    ASSERT_TRUE(report);
    const QStringList footers(report->options.footers.begin(), report->options.footers.begin() + 6);
    EXPECT_EQ(footers, (QStringList{"Total Payment Collected  :: Cash: 0.00  Cheque: 255.00",
                                    "                            Credit Card: 0.00  Draft: 0.00",
                                    "Total Refunds Given      :: Cash: 0.00  Cheque: 0.00",
                                    "                            Credit Card: 40.00  Draft: 0.00",
                                    "Total Credit Notes Given :: Cash: 1.00 Cheque: 0.00  (Cash with mode X)",
                                    "                            Credit Card: 0.00  Draft: 0.00"}));
}

// One set of data for the tests of the revenue summary. The lines of O1 net 900 + 300 + 200 = 1400
// against 1200 paid and 100 refunded, while I1 and G1 are February registrations that enter
// through payments made in March. Changing a figure here shifts the footers, the golden file and
// the row counts of the tests below.
class RevenueSummaryTest : public RevenueReportsTest {
protected:
    void SetUp() override
    {
        RevenueReportsTest::SetUp();
        // Radiology nets 1000 - 100 = 900 and Pathology 300. R9 has no PAYMENT row at all; its
        // line is marked as cancelled on the line itself, and it still counts unless the report is
        // asked to hide such lines.
        bill("O1", "O", on(3, 5));
        line("O1", 1, "XR", 1, 1000, 10, "R1", on(3, 5));
        line("O1", 2, "BL", 2, 300, QVariant(), "R1", on(3, 5));   // no percentage: no concession
        line("O1", 3, "BL", 1, 500, 0, "R1", on(3, 5), "N", "C");   // cancelled visit line: never
        line("O1", 4, "EC", 1, 200, 0, "R9", on(3, 6), "Y");        // line of a cancelled receipt
        payment("R1", "O1", 1200, on(3, 5), "PA", "C");
        payment("R2", "O1", 100, on(3, 9), "RF", "X", "R1");         // against a billed receipt
        bill("I1", "I", on(2, 20));
        payment("R3", "I1", 5000, on(3, 10), "AD", "B");
        payment("R4", "I1", 300, on(3, 12), "RF", "R");              // no receipt named
        payment("R5", "I1", 700, on(3, 12), "CR", "D");
        bill("G1", "G", on(2, 10));
        payment("R6", "G1", 250, on(3, 3), "PA", "C");               // late payment paying no line
    }
};

TEST_F(RevenueSummaryTest, RowsAndFooterLinesPrintedAsGolden)
{
    // The balance option changes what comes back: with it this data gives seven rows, and without
    // it the six that the test of the refused statement counts.
    const ReportRequest r = request("PrintDeptWiseOPdCollsReport", {{"chkshowBalance", true}});
    // The departments come first and the collected rows after them. The REFUNDS row holds the 300
    // of R4, which names no receipt; adding the 100 given against R1 would make it -400 with a
    // count of 2.
    EXPECT_EQ(rowsOf(deptRevenueSummaryReport(), r, {"sno", "dcode", "totpat", "totamt", "cons", "Net"}),
              (QStringList{"1|Radiology|1|1000|100|900", "2|Pathology|2|300|0|300", "3|Cardiology|1|200|0|200",
                           "4|IPD DEPTT.|1|5000|0|5000", "5|Previous OPD Payments|1|250|0|250",
                           "6|REFUNDS|1|-300|0|-300", "7|CREDIT NOTES/BOOKING ADVANCE|1|-700|0|-700"}))
        << "the refund against R1 is only in the OPD refunds line";
    std::optional<ReportDefinition> report = buildReport(deptRevenueSummaryReport(), r);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->options.footers[2],
              QStringLiteral("Total Refunds Given      :: Cash: 100.00  Cheque: 0.00  (Cash with mode X)"))
        << "the refund of mode X counts as cash, named";
    EXPECT_EQ(report->options.footers[6], QStringLiteral("OPD Refunds 100.00"));
    EXPECT_EQ(report->options.footers[7], QStringLiteral(" OPD Balances C/F 300.00"))
        << "net 1400 less 1200 paid plus 100 refunded";
    // The comparison is byte for byte, so any change to spacing, widths or printer codes in the
    // text writer's output fails here even when the figures are right.
    EXPECT_TRUE(matchesGoldenBytes(printed(r), QStringLiteral("opd_revenue_summary_march.txt")));

    // Hiding cancelled receipts drops the line of R9; the number range takes no late payments and
    // prints no footer.
    ReportRequest hidden = request("PrintDeptWiseOPdCollsReport", {{"chkHideCancelReceipts", true}});
    EXPECT_FALSE(rowsOf(deptRevenueSummaryReport(), hidden, {"dcode"}).contains(QStringLiteral("Cardiology")));
    // Switching from optAdmission to optdischarge makes the report go by registration number, from
    // txtfromBill to txtToBill, instead of by the period.
    ReportRequest byRegn = request("PrintDeptWiseOPdCollsReport", {{"optAdmission", false}, {"optdischarge", true},
                                                                   {"txtfromBill", "O1"}, {"txtToBill", "O1"}});
    // Just the lines of O1 remain: the rows for IPD money, earlier bills, refunds and credit notes
    // are gone. Cardiology is still present because cancelled receipts are not hidden in this
    // request.
    EXPECT_EQ(rowsOf(deptRevenueSummaryReport(), byRegn, {"dcode", "Net"}),
              (QStringList{"Radiology|900", "Pathology|300", "Cardiology|200"}));
    report = buildReport(deptRevenueSummaryReport(), byRegn);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->options.headings[0], QStringLiteral("Hospital OPD. Revenue Summary from O1 to O1"));
    for (const QString& f : report->options.footers)
        EXPECT_TRUE(f.isEmpty());
}

TEST_F(RevenueSummaryTest, AStatementRefusedHalfWayShowsItsMessageAndNoReportThenTheNextRunIsWhole)
{
    const ReportRequest r = request("PrintDeptWiseOPdCollsReport");
    // This run must come first: the trigger below needs the work table to exist, and the six rows
    // it leaves there are what the later counts are compared with.
    ASSERT_TRUE(buildReport(deptRevenueSummaryReport(), r));   // the work table exists now
    Connection& c = dbConnection();
    // Both databases get the same refusal, in their own syntax. The two names are the IPD rows of
    // the revenue and the collection summary, which stand after departments in the reports, so a
    // run fails with part of its work done.
    if (testingOnPostgres()) {
        c.executeUtility(QStringLiteral("CREATE FUNCTION refuse_summary() RETURNS trigger AS $$ BEGIN IF NEW.dcode IN "
                                        "('IPD DEPTT.', 'IPD Collection') THEN RAISE EXCEPTION 'row refused'; END IF; RETURN NEW; END $$ "
                                        "LANGUAGE plpgsql"));
        c.executeUtility(QStringLiteral("CREATE TRIGGER refuse_summary BEFORE INSERT ON tmphospsumm FOR EACH ROW "
                                        "EXECUTE FUNCTION refuse_summary()"));
    } else {
        // In SQLite, ABORT undoes just the failing statement and keeps what earlier statements of
        // the transaction did. The old rows can therefore be found intact only if the report
        // undoes its whole run.
        c.executeUtility(QStringLiteral("CREATE TEMP TRIGGER refuse_summary BEFORE INSERT ON tmphospsumm WHEN "
                                        "new.dcode in ('IPD DEPTT.', 'IPD Collection') BEGIN SELECT RAISE(ABORT, 'row refused'); END"));
    }
    // Both summaries write to the same work table, so the second one also has to leave behind the
    // six rows of the revenue summary's first run.
    for (const char* proc : {"PrintDeptWiseOPdCollsReport", "printOPDRevenuSummaryNew"}) {
        ReportRequest shown = r;
        shown.proc = QString::fromLatin1(proc);
        shown.kind = reportKind::TextPreview;
        // The message must be expected before the call, because it comes up while the report is
        // running. The call goes through the registry and not buildReport, so the path that a
        // user's print command takes is the one tested.
        ui().expectMessage(QStringLiteral("row refused"));
        reportMethods().call(shown.proc, shown);
        modal().verifyDone();   // no preview: nothing printed
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("tmphospsumm")), 6)
            << proc << ": the work table holds the last whole run, nothing of the refused one";
    }
    // PostgreSQL needs the table named when a trigger is dropped, while SQLite accepts the
    // trigger's name alone.
    c.executeUtility(QStringLiteral("DROP TRIGGER refuse_summary") +
                     (testingOnPostgres() ? QStringLiteral(" ON tmphospsumm") : QString()));
    EXPECT_EQ(rowsOf(deptRevenueSummaryReport(), r, {"dcode"}).size(), 6) << "the next run is whole";
}

// One workstation printing a summary twenty times: its rows each time as "dcode=Net,...".
QString summaryFigures(const ReportProcedure& procedure, const ReportRequest& r)
{
    // The test and the child process both form their figures here, so the texts can be compared
    // exactly. The order of the rows is part of the text.
    std::optional<ReportDefinition> report = buildReport(procedure, r);
    if (!report)
        return QStringLiteral("(none)");
    QStringList rows;
    for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext())
        rows.append(nullToText(rs.value(QStringLiteral("dcode"))).trimmed() + u'=' +
                    nullToText(rs.value(QStringLiteral("Net"))));
    return rows.join(u',');
}

// Any name other than printOPDRevenuSummaryNew gives the revenue summary, including the empty
// string that the child gets when it is started without an argument.
ReportProcedure summaryNamed(const QString& proc)
{
    return proc == u"printOPDRevenuSummaryNew" ? deptCollectionSummaryReport() : deptRevenueSummaryReport();
}

// Runs in a process of its own and so without the fixture: it opens the parent's test database,
// installs its own scripted dialogs and fills in the period by hand. It adds no data and relies on
// what the parent's SetUp wrote.
VITALORA_CHILD(printRevenueSummary)
{
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    QTextStream out(stdout);
    ReportRequest r;
    r.inputs = {{"fdate", QDate(2026, 3, 1).startOfDay()}, {"tdate", QDate(2026, 3, 31).startOfDay()}};
    // Twenty rounds give the two processes time to overlap. Each result goes out as one line
    // between "rows:" and a line end, which lets the parent count whole lines and not chance
    // matches inside longer ones.
    for (int i = 0; i < 20; ++i)
        out << "rows:" << summaryFigures(summaryNamed(args.value(0)), r) << '\n';
    out.flush();
    return 0;
}

TEST_F(RevenueSummaryTest, TwoWorkstationsRunningBothSummariesAtOnceEachPrintTheirOwnFigures)
{
    const ReportRequest r = request("PrintDeptWiseOPdCollsReport");
    // The expected lines are worked out before any child starts, while nothing else uses the work
    // table. One request serves both, since the procedure passed in decides which summary is
    // built.
    const QByteArray revenue = "rows:" + summaryFigures(deptRevenueSummaryReport(), r).toUtf8() + '\n';
    const QByteArray collection = "rows:" + summaryFigures(deptCollectionSummaryReport(), r).toUtf8() + '\n';
    // If the two summaries gave the same text, one workstation printing the other's rows would go
    // unnoticed.
    ASSERT_NE(revenue, collection);
    // Both children are started before either is waited for; waiting for the first in between
    // would run them one after the other and test nothing. Each wait is limited to 120 seconds.
    Child first(QStringLiteral("printRevenueSummary"), {QStringLiteral("PrintDeptWiseOPdCollsReport")});
    Child second(QStringLiteral("printRevenueSummary"), {QStringLiteral("printOPDRevenuSummaryNew")});
    const ChildResult one = first.wait(120000);
    const ChildResult two = second.wait(120000);
    ASSERT_EQ(one.exitCode, 0) << one.output.constData();
    ASSERT_EQ(two.exitCode, 0) << two.output.constData();
    EXPECT_EQ(one.output.count(revenue), 20) << one.output.constData();
    EXPECT_EQ(two.output.count(collection), 20) << two.output.constData();
}

TEST_F(RevenueReportsTest, IndividualCollectionHasAColumnPerDepartmentKeyedByCode)
{
    // bill() stores P1 as the patient code, so this row supplies the name, printed with its prefix
    // as "Mr Asha Rao".
    run("insert into PATIENT (code, pre, Name) values ('P1', 'Mr', 'Asha Rao')");
    // The total column comes from this bill amount of 1000, not from the lines, whose gross is
    // 900. With 600 paid the balance is 400.
    bill("O1", "O", on(3, 5), "B1", "N", QVariant(), 1000);
    line("O1", 1, "BL", 1, 200, 30, "R1", on(3, 5));
    line("O1", 2, "XR", 1, 500, 0, "R1", on(3, 5));
    line("O1", 3, "BL", 1, 100, 100, "R1", on(3, 5));
    line("O1", 4, "ND", 1, 100, 0, "R1", on(3, 5));   // department not on file: no column
    payment("R1", "O1", 600, on(3, 5), "PA");
    bill("O2", "O", on(3, 6), "B2", "N", QVariant(), 80);
    line("O2", 1, "NG", 1, 80, 0, "", on(3, 6));       // only ungrouped lines: no row
    std::optional<ReportDefinition> report = buildReport(deptIndividualCollectionReport(), request("PrintDepWiseIndvOPDCollsReport"));
    ASSERT_TRUE(report);
    QStringList fields;
    for (const auto& c : report->columns)
        fields.append(c.value->varname);
    // The first twelve columns are the fixed ones checked in columns-only mode; the department
    // columns follow them. The blood line comes before the X-ray, so D_Y precedes D_X although X
    // sorts first.
    EXPECT_EQ(fields.mid(12), (QStringList{"D_Y", "D_X"})) << "in the order first met";
    // D_Y adds the net of both blood lines: 200 less 30 per cent is 140, and 100 less 100 per cent
    // is 0. The service of department Q has no column but is still named in the list of services.
    EXPECT_EQ(rowsOf(deptIndividualCollectionReport(), request("PrintDepWiseIndvOPDCollsReport"),
                     {"sno", "patno", "Billno", "name", "total", "paid", "balance", "servcode", "D_Y", "D_X"}),
              (QStringList{"1|O1|B1|Mr Asha Rao|1000|600|400|BL,XR,BL,ND|140|500"}));

    // Panels chosen: no serial column, every column grouped by the panel's name; another panel's
    // registration is left out.
    run("insert into PANEL (code, Name) values ('CG', 'CGHS')");
    // The bill was written with an empty panel. O2 keeps its empty one, so it has no part in a
    // report limited to CG.
    run("update BILLS set panel = 'CG' where patno = 'O1'");
    ReportRequest byPanel = request("PrintDepWiseIndvOPDCollsReport");
    byPanel.collections.insert(QStringLiteral("collpanel"), {QStringLiteral("CG")});
    report = buildReport(deptIndividualCollectionReport(), byPanel);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->columns.begin()->value->varname, QStringLiteral("patno"));
    EXPECT_EQ(report->columns.begin()->value->grpfl, QStringLiteral("PANEL"));
    EXPECT_EQ(rowsOf(deptIndividualCollectionReport(), byPanel, {"patno", "panel"}), (QStringList{"O1|CGHS"}));
    // The same key is set again, which replaces the earlier choice of CG. No bill has the panel
    // OTHER, so the report is built but has no rows.
    byPanel.collections.insert(QStringLiteral("collpanel"), {QStringLiteral("OTHER")});
    EXPECT_TRUE(rowsOf(deptIndividualCollectionReport(), byPanel, {"patno"}).isEmpty());
}

TEST_F(RevenueReportsTest, DetailRevenueListsOpdLinesByDateAndDischargedIpdBillsWhole)
{
    run("insert into PATIENT (code, Name) values ('P1', 'Asha Rao')");
    // O1 tests the period's end for OPD lines, which go by their own date: one minute before
    // midnight on 31 March is in, and midnight on 1 April is out, although the bill itself is of 5
    // March.
    bill("O1", "O", on(3, 5), "B1");
    line("O1", 1, "XR", 1, 1000, 20, "", on(3, 31, 23, 59));
    line("O1", 2, "BL", 1, 100, QVariant(), "", on(3, 5));
    line("O1", 3, "BL", 1, 100, 0, "", on(4, 1, 0, 0));
    // IPD bills go by the date of discharge. I1 left on 20 March, so its line of February is
    // listed; I2 left on 1 April, so its line of 3 March is not.
    bill("I1", "I", on(2, 1), "B2", "Y", on(3, 20));
    line("I1", 1, "BL", 1, 400, 0, "", on(2, 2));
    line("I1", 2, "BL", 1, 999, 0, "", on(2, 3), "N", "C");   // cancelled line of the IPD bill
    bill("I2", "I", on(3, 2), "B3", "Y", on(4, 1));
    line("I2", 1, "XR", 1, 50, 0, "", on(3, 3));
    const ReportRequest r = request("printDetailRevenuSummary");
    // The X-ray's concession is 20 per cent of 1000, leaving 800, and a null percentage gives 0.
    // Neither the 999 of the cancelled line nor the 50 of I2 may appear.
    EXPECT_EQ(rowsOf(detailRevenueReport(), r, {"dname", "patno", "gamt", "billconsamt", "billamt"}),
              (QStringList{"Radiology|O1|1000|200|800", "Pathology|I1|400|0|400", "Pathology|O1|100|0|100"}));
    EXPECT_EQ(rowsOf(detailRevenueReport(), request("printDetailRevenuSummary", {{"txtGPLDept", "X"}}), {"patno"}),
              (QStringList{"O1"}));
}

// Stands in for the desktop's file opener while it lives: a request to open a local file adds its
// path to a list instead of starting a viewer, which tells the test where the PDF was written.
class OpenedPdfFiles : public QObject {
    Q_OBJECT
public:
    // Qt finds the slot by the text "open" at run time, so renaming the slot without changing this
    // string would still compile. The class needs Q_OBJECT and the moc include at the end of the
    // file for the same reason.
    OpenedPdfFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler is registered for the whole application, so it is taken off again to let later
    // tests open files in the normal way.
    ~OpenedPdfFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

TEST_F(RevenueReportsTest, TotalRevenueCountsIpdByDischargeAndPrintsAsGoldenPdfText)
{
    // I1 is a bill of February discharged on 15 March, so its line of February counts in March:
    // 2000 less 10 per cent is 1800. I2 is the reverse, with a line in March and the discharge
    // after it.
    bill("I1", "I", on(2, 20), "B1", "Y", on(3, 15));
    line("I1", 1, "XR", 1, 2000, 10, "", on(2, 21));
    line("I1", 2, "XR", 1, 777, 0, "", on(2, 22), "N", "C");   // cancelled: out
    bill("I2", "I", on(3, 20), "B2", "Y", on(4, 1));          // discharged on 1 April: none of March
    line("I2", 1, "XR", 1, 5000, 0, "", on(3, 21));
    bill("O1", "O", on(3, 5));
    line("O1", 1, "BL", 1, 1234.567, QVariant(), "R1", on(3, 5));
    line("O1", 2, "XR", 1, 100, 50, "R1", on(3, 5));
    line("O1", 3, "BL", 1, 300, 0, "R1", on(3, 5), "Y");       // cancelled receipt's line
    // Cash comes to 500 + 250 + 100 - 50 = 800: the unknown mode X is added in and the refund
    // taken off, while the cancelled 900 and the credit note of 40 stay out.
    payment("R1", "O1", 500, on(3, 5), "PA", "C");
    payment("R2", "O1", 250, on(3, 6), "PA", "C");
    payment("R3", "O1", 100, on(3, 6), "PA", "X");               // no such mode: counted as cash, named
    payment("R4", "O1", 900, on(3, 6), "PA", "C", "", "Y");      // cancelled: out
    payment("F1", "O1", 50, on(3, 7), "RF", "C");                // a refund: collected less it
    payment("C1", "O1", 40, on(3, 7), "CR", "C");                // a credit note: not money collected
    // The concession given on the IPD bill as a whole belongs to no department: its own row.
    run("update BILLS set consa = 150 where patno = 'I1'");
    // The currency symbol is put into the cache with spaces around it and in mixed case; the
    // footer is expected to show it as "RS" with single spaces.
    app().tuningCache.add(syprop{QStringLiteral("sycurrsymb"), QString(), QStringLiteral(" Rs ")},
                          QStringLiteral("sycurrsymb"));
    ReportRequest r;
    // This report reads its period from fdatenew_0 and fdatenew_1, not from the fdate and tdate
    // that the two summaries use.
    r.inputs = {{"fdatenew_0", QDate(2026, 3, 1).startOfDay()}, {"fdatenew_1", QDate(2026, 3, 31).startOfDay()}};
    // The 1234.567 of blood is rounded to two places. Radiology's total is the sum of both nets,
    // 1800 + 50 = 1850, and the concession on the whole bill lowers the total by 150 in a row of
    // its own.
    EXPECT_EQ(rowsOf(totalRevenueReport(), r, {"sno", "dept", "iamt", "iconc", "inamt", "oamt", "oconc", "onamt", "tamt"}),
              (QStringList{"1|Radiology|2000|200|1800|100|50|50|1850", "2|Pathology|0|0|0|1234.57|0|1234.57|1234.57",
                           "3|Bill Concession|0|150|-150|0|0|0|-150"}));
    std::optional<ReportDefinition> report = buildReport(totalRevenueReport(), r);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->options.headings[0], QStringLiteral("Hospital Revenue from 01/Mar/2026 To 31/Mar/2026"));
    EXPECT_EQ(report->options.footers[0], QStringLiteral("TOTAL COLLECTION BY CASH IS RS 800.00 (WITH MODE X)"));
    // The handler must be in place before the report is printed, since the PDF is opened in the
    // course of printing.
    OpenedPdfFiles opened;
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    // A printed run date would change from day to day and make the golden text fail.
    report->options.hideRunDate = true;
    expectReportSaved(QStringLiteral("report.pdf"));
    printPdfReport(report->columns, report->rows, report->options);
    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(matchesGoldenText(pages[0], QStringLiteral("total_revenue_march.txt")));
}

// PRMSG: the bar's maximum is the bill lines read, its value the last fifth line reached as each
// department's lines are counted; the caption names each department.
TEST_F(RevenueReportsTest, TotalRevenueShowsItsProgressBarOverTheBillLinesAndNamesEachDepartment)
{
    bill("O1", "O", on(3, 5));
    int sno = 0;
    // Three departments are added with one service and four lines each. The number of lines thus
    // differs from the number of departments, and the two cannot be confused in the bar's maximum.
    for (int d = 1; d <= 3; ++d) {
        const QString code = QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0'));
        run("insert into DMAST (code, Name, Main) values (?, ?, 'Y')", {code, QStringLiteral("Dept ") + code});
        run("insert into SERVICE (code, name, grp) values (?, ?, ?)", {QStringLiteral("S") + code, code, code});
        for (int n = 0; n < 4; ++n)
            line("O1", ++sno, ("S" + code.toStdString()).c_str(), 1, 100, 0, "R1", on(3, 5));
    }
    ReportRequest r;
    r.inputs = {{"fdatenew_0", QDate(2026, 3, 1).startOfDay()}, {"fdatenew_1", QDate(2026, 3, 31).startOfDay()}};
    ASSERT_TRUE(buildReport(totalRevenueReport(), r));
    EXPECT_EQ(ui().progressMaxima(), QList<qsizetype>{12}) << "twelve lines, not three departments";
    // The count stands at 4, 8 and 12 as the departments are finished. At 4 no fifth line has been
    // reached, at 8 the last one is 5, and at 12 it is 10, so the bar moves twice for three
    // departments.
    EXPECT_EQ(ui().progressValues(), (QList<qsizetype>{5, 10})) << "at 8 lines read and at 12";
    EXPECT_EQ(ui().waitTexts().value(0), u"Performing Task");
    EXPECT_TRUE(ui().waitTexts().contains(QStringLiteral("Calculating Total for Dept D03")));
}

// The form with "the period with its times": a line of 09:59 falls before a period from 10:00, one of
// 18:00 is in a period to 18:00.
TEST_F(RevenueReportsTest, TheParameterFormRunsTheTotalRevenueWithTheTimesOfThePeriod)
{
    // Each line belongs to a different department, so the presence or absence of a department's
    // name in the preview tells whether its line was counted.
    bill("O1", "O", on(3, 5));
    line("O1", 1, "XR", 1, 111, 0, "", on(3, 5, 9, 59));
    line("O1", 2, "BL", 1, 222, 0, "", on(3, 5, 18, 0));
    line("O1", 3, "EC", 1, 333, 0, "", on(3, 5, 18, 1));
    const ReportLauncher* launcher = findReportLauncher(QStringLiteral("launchTotalRevenueReport"));
    ASSERT_NE(launcher, nullptr);
    auto form = std::make_unique<reppara>();
    // The unique_ptr owns the form; if closing it also deleted it, it would be destroyed twice.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // The heading, procedure and settings come from the launcher's own entry and are set before
    // load(), so the form is tested with the values registered for this report and not with ones
    // made up here.
    form->heading = launcher->heading;
    form->proc = launcher->proc;
    form->xrepsettings = std::make_shared<repSettings>(launcher->settings());
    form->load();
    form->show();
    auto* withTimes = form->input<QCheckBox>(QStringLiteral("chkreqdttime"));
    ASSERT_NE(withTimes, nullptr);
    // The box is ticked with the space bar, as a user would do it, and the state is checked
    // afterwards so that a key press that went astray stops the test here.
    withTimes->setFocus();
    QTest::keyClick(withTimes, Qt::Key_Space);
    ASSERT_TRUE(withTimes->isChecked());
    // Both ends lie on the same day, so the time of day alone decides which lines are in.
    form->input<QDateTimeEdit>(QStringLiteral("dtfromdate_0"))->setDateTime(on(3, 5, 10, 0));
    form->input<QDateTimeEdit>(QStringLiteral("dtfromdate_1"))->setDateTime(on(3, 5, 18, 0));

    registerTextPrintForms();
    QString preview;
    // The handler is set up before the print button is clicked, because the preview appears during
    // that click. It copies the text while the form is still there, and the checks then work on
    // the copy.
    modal().expectForm(QStringLiteral("frmDosEDit"), [&preview](QWidget* w) {
        auto* shown = static_cast<frmDosEDit*>(w);
        preview = shown->Text1->toPlainText();
        shown->Command1->click();
    });
    form->PrintFrame1->setOutputKind(reportKind::TextPreview);
    form->PrintFrame1->cmdPrint->click();
    // Confirms that the expected preview did come up. The two checks for a missing department name
    // would pass on an empty text as well, so they mean something only together with this and the
    // checks for text that must be there.
    modal().verifyDone();
    // With the times switched on, the heading carries hours and minutes; the same report without
    // them prints the two dates alone.
    EXPECT_TRUE(preview.contains(QStringLiteral("Hospital Revenue from 05/Mar/2026 10:00 To 05/Mar/2026 18:00")));
    EXPECT_TRUE(preview.contains(QStringLiteral("Pathology")));
    EXPECT_FALSE(preview.contains(QStringLiteral("Radiology"))) << "09:59 is before the period";
    EXPECT_FALSE(preview.contains(QStringLiteral("Cardiology"))) << "18:01 is after it";
}

}  // namespace
}  // namespace vitalora::test

#include "revenue_reports_test.moc"
