// The standard reports on consultants: refer-by doctor wise admitted patients (period by the bill's
// date, departments, code range, cash or credit, live lines); the list of doctors (both code bounds,
// specialities); the consultant visit summary (OPD old and new apart from IPD, cancelled admissions
// and lines left out, one line per consultant); the share report on the frame; the consultant wise
// performance report (days by room type, Misc., room types found trimmed and without regard to
// case); the performance break-up by name (unit members by exact code, one case per registration,
// golden PDF text).

#include "../printing/pdf_text.h"
#include "standard_report_runs.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "data/queries.h"
#include "printing/pdf_report_writer.h"
#include "reports/consultant_standard_reports.h"
#include "reports/price_list_reports.h"

#include <QDesktopServices>
#include <QUrl>

namespace vitalora::test {
namespace consultant_standard_reports_test {

// Values are bound to the question marks in their order, so the apostrophes and null values a test
// passes reach the database as data. The default empty list serves the statements written out in
// full.
void consSql(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

QString text(const char* value)
{
    return QString::fromLatin1(value);
}

// Times fall in 2026 and default to ten in the morning, well inside a day. A test of a period's
// edge passes the hour, minute and second itself, such as 23:59:30 for a last day.
QDateTime at(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// Writes the bill's header. Its bdate is what the refer-by report filters on, while the visit
// summary goes by the dates of the lines, so a test can place the two in different months.
void registration(const char* patno, const char* typ, const char* pcode, const char* cons, const QDateTime& bdate,
                  const char* newpat = "N", const char* cashcredit = "CASH")
{
    consSql("insert into BILLS (patno, typ, pcode, cons, bdate, newpat, CASHCREDIT) values (?, ?, ?, ?, ?, ?, ?)",
            {text(patno), text(typ), text(pcode), text(cons), bdate, text(newpat), text(cashcredit)});
}

// The quantity is fixed at 1, so rate and amount are the same number. The concession is a QVariant
// to let a test store null as well as a percentage, and an omitted cancel mark is stored as null
// rather than as N.
void billLine(const char* patno, int sno, const char* icode, double amt, const QVariant& consp, const QDateTime& when,
              const QVariant& cancel = QVariant(), const char* descr = "")
{
    consSql("insert into BILLTR (patno, sno, icode, qty, rate, amt, consp, bdate, CANCEL, Descr) "
            "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)",
            {text(patno), sno, text(icode), amt, amt, consp, when, cancel, text(descr)});
}

class ConsultantStandardReportsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        // The table of report methods outlives a single test, so it is emptied before this set is
        // registered and again in TearDown. Otherwise entries from another fixture could still be
        // found by name.
        reportMethods().clear();
        registerConsultantStandardReports();
        consSql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao'), ('P2', 'Vijay Nair')");
        consSql("insert into SPLMAST (code, Name) values ('CARD', 'Cardiology')");
        // D1 and D10 share the name Dr Anil, so a report that grouped by name would merge them. D2
        // and U1 have a blank speciality and D12 a null one, which the doctors list must tell
        // apart. ORTH has no row in SPLMAST.
        consSql("insert into CONSMAST (code, Name, spl, City, addr1) values ('D1', 'Dr Anil', 'CARD', 'Pune', 'MG Rd'), "
                "('D2', 'Dr Bina', '', 'Goa', ''), ('D10', 'Dr Anil', 'CARD', '', ''), ('D9', 'Dr Zed', 'ORTH', '', ''), "
                "('D12', 'Dr Chetan', null, '', ''), ('U1', 'Heart Unit', '', '', '')");
        consSql("insert into DMAST (code, name, Main) values ('CONS', 'Consultation', 'N'), ('LAB', 'Pathology', 'N')");
        // A consultant's visit is billed under a service whose code is the consultant's own. D10
        // has no service row here, and the visit summary counts its line all the same.
        consSql("insert into SERVICE (code, name, rate, grp) values ('D1', 'Dr Anil', 300, 'CONS'), "
                "('D2', 'Dr Bina', 300, 'CONS'), ('S1', 'Blood count', 150, 'LAB')");
    }
    void TearDown() override
    {
        reportMethods().clear();
        StandardReportRunTest::TearDown();
    }

    // The chosen departments, specialities or consultants all travel under the one key colldpt;
    // what the codes mean depends on the report that reads them.
    static ReportRequest request(const char* proc, QVariantMap inputs = {}, QStringList chosen = {})
    {
        ReportRequest r = periodRequest(proc, std::move(inputs));
        // With nothing chosen the key is left out altogether, so the reports are run as for a
        // request that has no such collection, not one with an empty list.
        if (!chosen.isEmpty())
            r.collections.insert(QStringLiteral("colldpt"), chosen);
        return r;
    }
};

// Amounts are listed net of the line's percentage: 500 at 20 % gives 400. The period is tested
// against the bill's date, so I1's line dated 2 April still belongs to March.
TEST_F(ConsultantStandardReportsTest, ReferByDoctorListsEachDoctorsBillLinesByTheBillsDate)
{
    registration("I1", "I", "P1", "D2", at(3, 31, 23, 59, 30));   // the whole last day counts
    billLine("I1", 1, "S1", 500, 20, at(4, 2), QVariant(), "Blood count");   // its own date is outside
    billLine("I1", 2, "D2", 300, QVariant(), at(3, 31), text("Y"), "Visit");  // cancelled
    // Midnight of the first day lies inside the period. This is also the one credit bill, so the
    // case that picks credit bills must give O1's two lines and nothing else.
    registration("O1", "G", "P2", "D1", at(3, 1, 0, 0), "N", "CREDIT");
    billLine("O1", 1, "D1", 300, 0, at(3, 1), QVariant(), "Visit");
    billLine("O1", 2, "X9", 50, 0, at(3, 1), text("N"), "Sundry");   // no such service
    registration("O2", "O", "NOSUCH", "DX", at(3, 15));                // a doctor missing from the master
    // No description is passed, so Descr is stored empty and reads as an empty cell, whereas the
    // patient and doctor missing from their masters read as a dash, the text for null.
    billLine("O2", 1, "S1", 100, 0, at(3, 15));
    registration("O3", "O", "P1", "D1", at(4, 1, 0, 0));               // the next month
    billLine("O3", 1, "S1", 100, 0, at(4, 1));

    struct Case {
        const char* what;
        QVariantMap inputs;
        QStringList departments;
        bool cashCredit;
        QStringList rows;   // cons|patno|pname|cname|amt|Descr|GRP
    };
    // Code bounds compare as text, so DX lies above D2 and stays in the range that is open above.
    // A bound left out of the inputs does not limit that side.
    const Case cases[] = {
        {"everything: by doctor, a null concession is none, a line without service has no department",
         {},
         {},
         false,
         {"D1|O1|Vijay Nair|Dr Anil|300|Visit|CONS", "D1|O1|Vijay Nair|Dr Anil|50|Sundry|-",
          "D2|I1|Asha Rao|Dr Bina|400|Blood count|LAB", "D2|I1|Asha Rao|Dr Bina|300|Visit|CONS",
          "DX|O2|-|-|100||LAB"}},
        {"departments chosen: lines of other or no departments out",
         {},
         {"LAB"},
         false,
         {"D2|I1|Asha Rao|Dr Bina|400|Blood count|LAB", "DX|O2|-|-|100||LAB"}},
        {"a code range, open above",
         {{"txtconcodeFrom", "D2"}},
         {},
         false,
         {"D2|I1|Asha Rao|Dr Bina|400|Blood count|LAB", "D2|I1|Asha Rao|Dr Bina|300|Visit|CONS",
          "DX|O2|-|-|100||LAB"}},
        {"cancelled lines hidden: a line without a cancel mark is live",
         {{"chkHideCancelReceipts", true}, {"txtconcodeTo", "D2"}},
         {},
         false,
         {"D1|O1|Vijay Nair|Dr Anil|300|Visit|CONS", "D1|O1|Vijay Nair|Dr Anil|50|Sundry|-",
          "D2|I1|Asha Rao|Dr Bina|400|Blood count|LAB"}},
        {"credit bills, when the setting offers the choice",
         {{"comPatType", "CREDIT"}},
         {},
         true,
         {"D1|O1|Vijay Nair|Dr Anil|300|Visit|CONS", "D1|O1|Vijay Nair|Dr Anil|50|Sundry|-"}},
        {"the choice without the setting selects nothing apart",
         {{"comPatType", "CREDIT"}, {"txtconcodeFrom", "DX"}},
         {},
         false,
         {"DX|O2|-|-|100||LAB"}},
    };
    for (const Case& c : cases) {
        ReportRequest r = request("printDoctorAdm", c.inputs, c.departments);
        // The same comPatType input gives different rows depending on this flag: with it set,
        // CREDIT keeps O1 alone; without it the input is ignored, and DX's cash bill is still
        // listed.
        r.syrqcashcred = c.cashCredit;
        EXPECT_EQ(reportRowTexts(referByDoctorReport(), r, {"cons", "patno", "pname", "cname", "amt", "Descr", "GRP"}),
                  c.rows)
            << c.what;
    }
    std::optional<ReportDefinition> credit = buildReport(referByDoctorReport(), request("printDoctorAdm", {{"comPatType", "CREDIT"}}));
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->options.headings[0],
              u"Refer by Doctor wise admitted patient Report from 01/Mar/2026 to 31/Mar/2026 OF CREDIT BILLS");

    // The message has to be queued before the run that shows it. A run that ends in a message
    // builds no report, which reads here as the single text (none).
    ui().expectMessage(QStringLiteral("No record found"));
    EXPECT_EQ(reportRowTexts(referByDoctorReport(), request("printDoctorAdm", {{"txtconcodeFrom", "Z"}}), {"patno"}),
              QStringList{"(none)"});
    ui().verifyDone();
}

// Both bounds are inclusive, and an empty upper bound is taken literally: no code is less than or
// equal to it, so the list is empty. This differs from the refer-by report, where a missing bound
// leaves that side open.
TEST_F(ConsultantStandardReportsTest, TheListOfDoctorsTakesBothCodeBoundsAndTheChosenSpecialities)
{
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        QStringList specialities;
        QStringList codes;
    };
    // In text order the codes run D1, D10, D12, D2, D9. An apostrophe sorts before a digit, so a
    // range from D1' drops D1 and keeps D10. D12 lies within the widest range but has a null
    // speciality, which matches neither a chosen code nor a blank.
    const Case cases[] = {
        {"a speciality, by speciality then name; codes as text", "D", "D9", {"CARD", "ORTH"}, {"D1", "D10", "D9"}},
        {"no speciality: the blank ones, never a null one", "", "Z", {}, {"D2", "U1"}},
        {"an empty last code lists nobody", "D", "", {"CARD"}, {}},
        {"a first code with an apostrophe is only a character", "D1'", "D9", {"CARD", "ORTH"}, {"D10", "D9"}},
    };
    for (const Case& c : cases) {
        const ReportRequest r = request("PrintDoctorsList", {{"txtconcodeFrom", text(c.from)}, {"txtconcodeTo", text(c.to)}},
                                        c.specialities);
        EXPECT_EQ(reportRowTexts(doctorsListReport(), r, {"code"}), c.codes) << c.what;
    }
    // The speciality prints its name through the master lookup of its column.
    const ReportRequest r = request("PrintDoctorsList", {{"txtconcodeFrom", "D1"}, {"txtconcodeTo", "D1"}}, {"CARD"});
    // Only the request is passed, so the report is reached through its proc name among the methods
    // registered in SetUp, which checks that registration as well as the printed page.
    const QByteArray page = printed(r);
    EXPECT_TRUE(page.contains("Cardiology")) << page.constData();
    EXPECT_TRUE(page.contains("List Of Doctors"));
}

// D1's figures trace as 400 for the new patient plus 300 and 100 for two old visits, 800 in OPD
// over three visits; the admission adds one visit of 900, making 4 visits and 1700.
TEST_F(ConsultantStandardReportsTest, TheVisitSummaryCountsOpdOldAndNewApartFromIpdOneLinePerConsultant)
{
    registration("O1", "O", "P1", "", at(3, 2), "Y");
    billLine("O1", 1, "D1", 500, 20, at(3, 2));            // new patient: 400
    billLine("O1", 2, "S1", 150, 0, at(3, 2));             // not a consultant: never
    // Kind G counts as OPD just as O does, so both of this bill's live lines go to the old
    // patients' column.
    registration("O2", "G", "P2", "", at(3, 3), "N");
    billLine("O2", 1, "D1", 300, QVariant(), at(3, 3));    // a null concession is none: 300
    billLine("O2", 2, "d1", 100, 0, at(3, 31, 23, 59, 30));   // the same consultant, the last second
    billLine("O2", 3, "D1", 900, 0, at(3, 4), text("Y"));  // cancelled line: out
    registration("I1", "I", "P1", "", at(3, 5));
    billLine("I1", 1, "D1", 1000, 10, at(3, 6));           // IPD: 900
    // The name is the same as D1's, so a separate row for D10 shows that lines are gathered by
    // code and that the name serves for display and order.
    billLine("I1", 2, "D10", 250, 0, at(3, 6));            // another Dr Anil
    registration("C1", "C", "P2", "", at(3, 5));
    billLine("C1", 1, "D1", 700, 0, at(3, 6));             // a cancelled admission: no visit
    // The line's own date decides here: the admission is of 5 March, yet this line of 1 April is
    // out. D2 has no other line and so gets no row at all.
    billLine("I1", 3, "D2", 200, 0, at(4, 1, 0, 0));       // the next month

    const ReportRequest r = request("printConsultantVisitSummary");
    EXPECT_EQ(reportRowTexts(consultantVisitSummaryReport(), r,
                             {"sno", "code", "Name", "OldOPD", "NewOPD", "TotalOPD", "OPDAMT", "IPD", "IPDAMT",
                              "TOTvisit", "TOTAMT"}),
              (QStringList{"1|D1|Dr Anil|2|1|3|800|1|900|4|1700", "2|D10|Dr Anil|0|0|0|0|1|250|1|250"}))
        << "one line per consultant, by name";
    std::optional<ReportDefinition> report = buildReport(consultantVisitSummaryReport(), r);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->options.headings[0], u"Consultant Visit Report From 01/Mar/2026  To 31/Mar/2026");

    // As text, D1 comes before D10 and falls out of the range. D2 is within it but has nothing in
    // the period, which leaves D10 alone.
    const ReportRequest ranged = request("printConsultantVisitSummary", {{"txtconcodeFrom", "D10"}, {"txtconcodeTo", "D2"}});
    EXPECT_EQ(reportRowTexts(consultantVisitSummaryReport(), ranged, {"code"}), QStringList{"D10"});
}

// The chosen codes are trimmed before they are matched, so " D1 " finds D1. Rows come consultant
// by consultant whatever the order of choosing, and a share whose registration is not on file is
// kept with a null patient code.
TEST_F(ConsultantStandardReportsTest, TheShareReportRunsOnTheFrameWithItsOwnDefinition)
{
    consSql("insert into consshare (patno, billno, cons, Camt, descr, tdate) values "
            "('IP2', 'B2', 'D2', 700, 'Ward rounds', ?), ('IP1', 'B1', 'D1', 1450.5, 'Referred', ?), "
            "('IP9', 'B9', 'D1', 10, 'Late', ?), ('IP3', 'B3', 'D1', 5, 'Next month', ?)",
            {at(3, 20, 0, 0), at(3, 10, 0, 0), at(3, 31, 23, 59, 30), at(4, 1, 0, 0)});
    registration("IP1", "I", "P1", "D1", at(3, 1));
    ReportRequest r = request("PrintConsWiseShareReport", {}, {"D2", " D1 "});
    r.widths = {{QStringLiteral("DESCR"), 20}};
    EXPECT_EQ(reportRowTexts(consultantShareStandardReport(), r, {"cons", "patno", "pcode", "Camt"}),
              (QStringList{"D1|IP1|P1|1450.5", "D1|IP9|-|10", "D2|IP2|-|700"}));
    std::optional<ReportDefinition> report = buildReport(consultantShareStandardReport(), r);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->columns.item(6)->Length, 20) << "the typed width";
    EXPECT_TRUE(report->options.headings[0].startsWith(u"Consultant Share from "));

    // A choice holding nothing but a blank counts as no choice: the report stops with its message
    // instead of running for an empty code.
    ui().expectMessage(QStringLiteral("NO Consultant Seleted"));
    EXPECT_EQ(reportRowTexts(consultantShareStandardReport(), request("PrintConsWiseShareReport", {}, {" "}), {"cons"}),
              QStringList{"(none)"});
    ui().verifyDone();
}

// I1 under D1 adds up to 2 + 1.5 = 3.5 days of GEN, 3 of ICU and 4 under Misc. for the type OLD.
// The number of patients is the first line's 1 and is not summed with the 5 and 9 of the later
// lines.
TEST_F(ConsultantStandardReportsTest, ConsultantWisePerformanceAddsTheDaysOfEachRoomTypeInItsColumn)
{
    consSql("insert into RTYPE (code, name, orderno) values ('GEN', 'General', 1), ('ICU', 'Intensive', 2)");
    // The admission date places a patient in the period: I2, admitted in the last minute of March,
    // is in, and I3, admitted at midnight on 1 April, is out.
    consSql("insert into MRDM (patno, doa) values ('I1', ?), ('I2', ?), ('I3', ?), ('I4', ?)",
            {at(3, 2), at(3, 31, 23, 59, 30), at(4, 1, 0, 0), at(3, 9)});
    consSql("insert into MRDTR (PATNO, CCODE, RTYPE, days, nop) values "
            "('I1', 'D1', 'GEN', 2, 1), ('I1', 'D1', ' icu', 3, 5), ('I1', 'D1', 'GEN', 1.5, 9), ('I1', 'D1', 'OLD', 4, 1), "
            "('I1', 'D2', 'ICU', 1, 1), ('I2', 'D3', 'GEN', 6, 2), ('I3', 'D1', 'GEN', 1, 1), ('I4', 'D9', 'GEN', 1, 1)");
    const ReportRequest r = request("printConsWiseReport", {{"txtconcodeFrom", "D"}, {"txtconcodeTo", "D5"}});
    EXPECT_EQ(reportRowTexts(consultantWisePerformanceReport(), r, {"patno", "con", "nop", "A001", "A002", "MISCR"}),
              (QStringList{"I1|Dr Anil|1|3.5|3|4", "I1|Dr Bina|1|-|1|-", "I2|D3|2|6|-|-"}))
        << "the first line's patients; a room type found trimmed and in any case; an unknown one under Misc.; a consultant missing from the master by code; "
           "D9 is above the last code";
    std::optional<ReportDefinition> report = buildReport(consultantWisePerformanceReport(), r);
    ASSERT_TRUE(report);
    QStringList captions;
    // The room type columns are made at run time from RTYPE, GEN becoming A001 and ICU A002, so
    // the captions are checked together with the field each one shows.
    for (const auto& entry : report->columns)
        captions.append(entry.value->CAPTION.trimmed() + u':' + entry.value->varname);
    EXPECT_EQ(captions.join(u' '),
              u"REGN NO.:Patno Consultant:con Admission Date:adm No. Of Patient:nop GEN:A001 ICU:A002 Misc.:miscr");

    // Each entry joins a column and its room type code with a backtick. A.C must match neither A-C
    // nor AC: the code is compared as plain text, punctuation included, and anything not found
    // goes to MISCR, as does every code when the map is empty.
    const QStringList map{text("A001`GEN"), text("A002`A-C"), text("A003`AC")};
    for (const auto& [code, column] : {std::pair{" gen ", "A001"}, {"AC", "A003"}, {"A.C", "MISCR"}, {"", "MISCR"}})
        EXPECT_EQ(getrtypecode(text(code), map), text(column)) << code;
    EXPECT_EQ(getrtypecode(text("GEN"), {}), u"MISCR");
}

class ConsultantBreakupStandardTest : public ConsultantStandardReportsTest {
protected:
    void SetUp() override
    {
        ConsultantStandardReportsTest::SetUp();
        consSql("insert into CONSTR (CODE, CCODE) values ('U1', 'D12')");
        // IP1: referred by D1 himself, three lines of D1; U1 works on it too.
        discharged("IP1", 5000, "REFERED", "D1");
        // D1's own share of this case is 1000 + 450 + 0 = 1450, since the third line carries a
        // full concession. The bill's 5000 is reported beside it in a column of its own.
        consultantLine("IP1", 1, "D1", 1000, 0);
        consultantLine("IP1", 2, "D1", 500, 10);
        consultantLine("IP1", 3, "d1", 200, 100);
        consultantLine("IP1", 4, "U1", 600, 0);
        // IP2: a casualty referred by U1's member D12.
        discharged("IP2", 2000, " casual ", "D12");
        consultantLine("IP2", 1, "U1", 800, 0);
        // IP3: referred by D1, whose code is a part of D12's: not U1's member.
        discharged("IP3", 900, "REFERED", "D1");
        consultantLine("IP3", 1, "U1", 300, 0);
        // IP4: a referral without a referring doctor.
        discharged("IP4", 100, "REFERED", "");
        consultantLine("IP4", 1, "U1", 100, 0);
        // Three OPD lines of 100 on one registration must give one case and 300, not three cases.
        registration("O1", "O", "P1", "", at(3, 5));
        for (int sno = 1; sno <= 3; ++sno)
            consultantLine("O1", sno, "D1", 100, 0, at(3, 5));
    }
    // The referring doctor is stored in the bill's cons column, while the consultants who did the
    // work stand on the lines. The source is passed as typed, so a test can vary its blanks and
    // case.
    static void discharged(const char* patno, double amount, const char* source, const char* refby)
    {
        consSql("insert into BILLS (patno, typ, pcode, amt, disdate, discharge, source, cons) "
                "values (?, 'I', 'P1', ?, ?, 'Y', ?, ?)",
                {text(patno), amount, at(3, 20), text(source), text(refby)});
    }
    // Here the consultant is in the line's cons column and the service code stays S1, unlike the
    // visit lines above, where the service code itself names the consultant.
    static void consultantLine(const char* patno, int sno, const char* cons, double amt, double consp,
                               const QDateTime& when = at(3, 19))
    {
        consSql("insert into BILLTR (patno, sno, icode, qty, rate, amt, cons, consp, bdate) values (?, ?, 'S1', 1, ?, ?, ?, ?, ?)",
                {text(patno), sno, amt, amt, text(cons), consp, when});
    }
};

// D1 is no member of a unit whose only member is D12; three lines of one registration make one case.
TEST_F(ConsultantBreakupStandardTest, UnitMembersAreExactCodesAndARegistrationIsOneCase)
{
    // D2 is chosen but has no line at all, and is expected to get no row.
    const ReportRequest r = request("PrintConsShareAnalysis", {}, {"D1", "U1", "D2"});
    // For U1 the 800 of IP2 stands under the unit's referrals, because the referrer D12 is its
    // member. The other three cases add up to 600 + 300 + 100 = 1000.
    EXPECT_EQ(reportRowTexts(consultantBreakupStandardReport(), r,
                             {"ccode", "opdtotcase", "opdtotamt", "IPNORFCASE", "IPRFCASEBAMT", "IPRFCASEWAMT",
                              "IPRFCASEUAMT", "IPOTHCASE", "IPOTHCASEAMT"}),
              (QStringList{"D1|1|300|1|5000|1450|0|0|0", "U1|-|-|0|0|0|800|3|1000"}))
        << "U1: only IP2 is its unit's; IP1, IP3 (D1) and IP4 (no referrer) are other cases";
}

// Takes over the opening of file links for the whole process, so a finished PDF is noted here
// instead of starting a viewer. The handler is called by slot name, which is why the class needs
// Q_OBJECT and the moc include at the end; the destructor must unset it before the object is gone.
class BreakupPdf : public QObject {
    Q_OBJECT
public:
    BreakupPdf() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~BreakupPdf() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

TEST_F(ConsultantBreakupStandardTest, PrintsAsGoldenPdfText)
{
    std::optional<ReportDefinition> report =
        buildReport(consultantBreakupStandardReport(), request("PrintConsShareAnalysis", {}, {"D1", "U1"}));
    ASSERT_TRUE(report);
    // It must exist before the report is printed, or the link would go to the desktop.
    BreakupPdf opened;
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    // A printed run date would change the text from day to day, and the golden file could not
    // match.
    report->options.hideRunDate = true;
    expectReportSaved(QStringLiteral("report.pdf"));
    printPdfReport(report->columns, report->rows, report->options);
    // The path is taken from the list next, so the test stops here unless exactly one file was
    // opened.
    ASSERT_EQ(opened.paths.size(), 1);
    const QStringList pages = pdfPages(opened.paths[0]);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(matchesGoldenText(pages[0], QStringLiteral("consultant_performance_breakup.txt")));
}

}  // namespace consultant_standard_reports_test
}  // namespace vitalora::test

#include "consultant_standard_reports_test.moc"
