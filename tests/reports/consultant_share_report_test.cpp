// The consultant share report: the consultant cut lookup's precedence in one table of cases (with
// the example that once answered 0 from a stale cache and now answers 35), the share rows (cancelled
// lines, cancelled payments, IPD grouping, the variable formula, credit bills, the keep rule), the
// unit widening, and the form driven as a clerk drives it over a month of a consultant in a unit
// inside another unit: grid sub-totals against the statement's, the statement's golden bytes, the
// detail listing through pdftotext, Escape in the picker, Cancel, an empty Show and the remembered
// choices.

#include "printed_output.h"
#include "printing/pdf_text.h"
#include "support/golden.h"
#include "support/hospital_rows.h"
#include "support/test_database.h"

#include "consultants/consultant_cut_lookup.h"
#include "data/app_state.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "printing/expression_functions.h"
#include "printing/pdf_report_writer.h"
#include "printing/print_frame.h"
#include "printing/report_window_pages.h"
#include "printing/text_print_forms.h"
#include "reports/consultant_share_report.h"
#include "reports/consultant_share_report_form.h"
#include "ui/code_validation.h"
#include "ui/multi_select_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QUrl>

namespace vitalora::test {
namespace {

// Values fill the question marks in the order given, so each list has to follow the order of the
// column names in its statement. The result of the query is dropped, which suits the inserts and
// updates made here.
void shareSql(const QString& sql, const QVariantList& values = {})
{
    executeQuery(SqlFragment(sql, values));
}

// Each test starts from the same small master data and adds its own bills, lines, payments and cut
// rows through the static helpers. The helpers take plain C strings and use short defaults, so a
// call shows just the fields that matter to its test.
class ConsultantShareReportTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the inserts below need its database; the master rows
        // come after it and are the same for each test.
        DbTest::SetUp();
        prepareReportGround();
        // The units U and V are rows of CONSMAST just like the two doctors, so a unit can own bill
        // lines and cut rows and appear in the report under its own name. D1 alone has a
        // speciality here; D2, with none, serves as the case where no cut can be found at any
        // level.
        for (const auto& [code, name, spl] : {std::tuple{"D1", "Dr Anil", "SUR"},
                                              {"D2", "Dr Bina", ""},
                                              {"U", "Heart Unit", ""},
                                              {"V", "Cardiac Wing", ""}})
            shareSql(QStringLiteral("insert into CONSMAST (code, Name, spl) values (?, ?, ?)"),
                     {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(spl)});
        // The third service carries the code D1, the same as a consultant. A line of D1 for item
        // D1 is thus a visit to the consultant himself, and the report test relies on that to get
        // the text "Consultation Charges".
        for (const auto& [code, name, grp, type] :
             {std::tuple{"S1", "X-Ray Chest", "RAD", "1"}, {"S2", "ECG", "CAR", "1"}, {"D1", "Dr Anil", "CON", "3"}})
            shareSql(QStringLiteral("insert into SERVICE (code, name, grp, rate, type) values (?, ?, ?, 100, ?)"),
                     {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(grp),
                      QString::fromLatin1(type)});
        shareSql(QStringLiteral("insert into PANEL (code, Name) values ('PN1', 'Star Health')"));
        shareSql(QStringLiteral("insert into doctyp (code, name) values ('LAB', 'Laboratory')"));
    }
    void TearDown() override
    {
        // The picker is installed through a free function and would outlive the test that set it,
        // so it is taken away here before the next test starts.
        installMultiSelectPicker(nullptr);
        DbTest::TearDown();
    }

    // The argument refby lands in the bill's cons column, which is the referring doctor; the
    // consultant who earns a share is the cons of a BILLTR line instead. All bills are dated 1
    // March, while the lines carry their own dates. The balance in the report comes from amt here
    // less the payments, so amt need not equal the sum of the lines.
    static void bill(const char* patno, const char* typ, const char* pcode, double amt, const QVariant& disdate = {},
                     const char* discharge = "", const char* source = "", const char* refby = "",
                     const char* billno = "", const char* panel = "", const char* cashcredit = "",
                     const char* consinch = "", const char* room = "")
    {
        shareSql(QStringLiteral("insert into BILLS (patno, typ, pcode, amt, disdate, discharge, source, cons, billno, "
                                "panel, cashcredit, consinch, IPRoomCatg, bdate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(patno), QString::fromLatin1(typ), QString::fromLatin1(pcode), amt, disdate,
                  QString::fromLatin1(discharge), QString::fromLatin1(source), QString::fromLatin1(refby),
                  QString::fromLatin1(billno), QString::fromLatin1(panel), QString::fromLatin1(cashcredit),
                  QString::fromLatin1(consinch), QString::fromLatin1(room), inMarch(1)});
    }
    // The quantity is fixed at 1, so amt serves as both rate and amount. consp is the concession
    // in per cent: 500 with consp 10 gives a concession of 50 and a net of 450.
    static void line(const char* patno, int sno, const char* cons, const char* icode, double amt, double consp,
                     const QDateTime& when, const char* rectno = "", const char* status = "", const char* cancel = "",
                     const char* doctype = "", const char* descr = "")
    {
        shareSql(QStringLiteral("insert into BILLTR (patno, sno, icode, qty, rate, amt, cons, consp, bdate, rectno, "
                                "status, cancel, doctype, descr) values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(patno), QString::number(sno), QString::fromLatin1(icode), amt, amt,
                  QString::fromLatin1(cons), consp, when, QString::fromLatin1(rectno), QString::fromLatin1(status),
                  QString::fromLatin1(cancel), QString::fromLatin1(doctype), QString::fromLatin1(descr)});
    }
    static void pay(const char* patno, int sno, const char* ptype, double amt, const char* cancel = "")
    {
        addPayment(patno, sno, ptype, amt, cancel);
    }
    // Adds one cut row to any of the four cut tables. The caller names the key column because the
    // tables spell it differently, while the second column follows from the table's name: dcode
    // when it contains DPT in any case, as in splwisedptconscut, otherwise scode. The columns text
    // must name exactly as many columns as there are values.
    static void serviceCut(const char* table, const char* key, const char* code, const char* service,
                           const QString& columns, const QVariantList& values)
    {
        QString marks;
        // One mark for each value; the two marks for code and service stand in the statement
        // itself, so three values give five marks in all.
        for (qsizetype i = 0; i < values.size(); ++i)
            marks += QStringLiteral(", ?");
        QVariantList all{QString::fromLatin1(code), QString::fromLatin1(service)};
        all += values;
        shareSql(QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?%5)")
                     .arg(QString::fromLatin1(table), QString::fromLatin1(key),
                          QString::fromLatin1(QByteArray(table).toUpper().contains("DPT") ? "dcode" : "scode"), columns,
                          marks),
                 all);
    }

    // A month of D1, who is a member of unit U, itself a member of unit V.
    static void month()
    {
        // CODE is the unit and CCODE its member. The chain D1 in U in V needs two steps to follow,
        // so a lookup that went up just one level would miss V.
        shareSql(QStringLiteral("insert into CONSTR (CODE, CCODE) values ('U', 'D1')"));
        shareSql(QStringLiteral("insert into CONSTR (CODE, CCODE) values ('V', 'U')"));
        // D1 gets 20 % on a cash OPD line of S1, and 10 % on an IPD one because no IPDPerc is set
        // and perc stands in. On line O1/1 that is 20 % of the net 450, or 90.
        serviceCut("CONSSERV", "ccode", "D1", "S1", QStringLiteral("CashOPDPerc, perc"), {20, 10});
        // A fixed amount instead of a percentage: the visit of 300 on O2 gives 150 because of this
        // row, not because it is half.
        serviceCut("CONSSERV", "ccode", "D1", "D1", QStringLiteral("opdconsfix"), {150});
        // S2 belongs to department CAR and D1 has no service row for it, so this row decides. The
        // OPD line of 200 takes perc, 30 %, and gives 60; the 40 is there to show up if the IPD
        // column were read by mistake.
        serviceCut("DPTCONSCUT", "Ccode", "D1", "CAR", QStringLiteral("perc, IPDPerc"), {30, 40});
        // Unit U earns from its own row: 50 % of its IPD line of 600 is 300. D1 being a member of
        // U does not bring this rate to D1's lines.
        serviceCut("CONSSERV", "ccode", "U", "S1", QStringLiteral("IPDPerc"), {50});
        // V has no row for service S1, so the department RAD of S1 gives 15 % of 700, which is
        // 105.
        serviceCut("DPTCONSCUT", "Ccode", "V", "RAD", QStringLiteral("perc"), {15});
        // OPD: O1 paid in full; O2 unpaid (its one payment was cancelled); O3's line cancelled.
        bill("O1", "G", "P1", 700);
        line("O1", 1, "D1", "S1", 500, 10, inMarch(5), "R1", "", "", "LAB", "X-Ray Chest");
        line("O1", 2, "D1", "S2", 200, 0, inMarch(5), "R1", "", "", "", "ECG");
        pay("O1", 1, "PA", 700);
        bill("O2", "G", "P2", 300);
        // The last minute of the period that still counts; together with the line of O3 at
        // 23:59:30 it pins the upper end of the date range from both sides.
        line("O2", 1, "D1", "D1", 300, 0, inMarch(31, 23, 59), "R2", "", "", "", "Visit");
        pay("O2", 1, "PA", 300, "Y");
        bill("O3", "G", "P2", 400);
        // Two ways to cancel a line, by status and by the cancel field, both in small letters
        // here, while IP1 has a capital C. With the third line out of range, O3 must leave no row
        // at all.
        line("O3", 1, "D1", "S1", 400, 0, inMarch(6), "R3", "c");
        line("O3", 2, "D1", "S1", 400, 0, inMarch(6), "R3", "", "y");
        line("O3", 3, "D1", "S1", 400, 0, inMarch(31, 23, 59, 30), "R3"); // after 23:59:00: out
        // IPD: IP1 on a panel, part paid, referred by D2; IP2 a paid casualty of V.
        bill("IP1", "I", "P3", 5000, inMarch(20), "Y", "REFERED", "D2", "B1", "PN1", "", "V", "GEN");
        // These two lines share patient, consultant and service and must come out as one row of
        // 1500. The line of U for the same service stays apart, because grouping does not cross
        // consultants.
        line("IP1", 1, "D1", "S1", 1000, 0, inMarch(18));
        line("IP1", 2, "D1", "S1", 500, 0, inMarch(19));
        line("IP1", 3, "U", "S1", 600, 0, inMarch(19));
        line("IP1", 4, "D1", "S2", 999, 0, inMarch(19), "", "C"); // cancelled on the bill
        // 5000 billed less 2000 paid leaves 3000. That is the balance of the whole bill, so it
        // appears in full on D1's row and again on U's; adding the balance column up would count
        // it twice.
        pay("IP1", 1, "AD", 2000);
        // The trailing blank in the source is deliberate: the row must still be recognised and
        // marked "CS.".
        bill("IP2", "I", "P1", 700, inMarch(25), "Y", "casuality ", "", "B2");
        line("IP2", 1, "V", "S1", 700, 0, inMarch(24));
        pay("IP2", 1, "PA", 700);
        // Dated inside March like the others but with discharge N, so it must not appear, although
        // its line would earn D1 a share.
        bill("IP3", "I", "P1", 700, inMarch(25), "N", "", "", "B3");
        line("IP3", 1, "D1", "S1", 700, 0, inMarch(24));
    }

    // The consultants are taken as they stand, and the build adds no units to them: with D1 alone
    // the month gives no rows of U or V. That is why the default names all three; on the form, the
    // widening happens when the consultants are picked.
    static ShareReportChoices marchChoices(QStringList consultants = {"D1", "U", "V"})
    {
        ShareReportChoices c;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        c.consultants = consultants;
        return c;
    }

    // Puts a row into one text so that a whole result compares in one check and a failure shows
    // the full row. The order is billed, concession, net and share, then the balance, then three
    // flags for IPD, balance due and panel. "111" is an unpaid IPD bill on a panel, "010" an
    // unpaid OPD bill without one.
    static QStringList rowTexts(const ShareRows& rows)
    {
        QStringList texts;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ConsultantShareRow r = rows[i];
            texts.append(QStringLiteral("%1|%2|%3|%4/%5/%6/%7|bal %8|%9%10%11|%12")
                             .arg(r.ConsCode, r.TYP, r.patno)
                             .arg(r.billamt)
                             .arg(r.concamt)
                             .arg(r.netamt)
                             .arg(r.amt)
                             .arg(r.bAL)
                             .arg(r.tmptype)
                             .arg(r.tmpbalance)
                             .arg(r.tmppanel)
                             .arg(r.SOURCE));
        }
        return texts;
    }

    QString outFile(const char* name) const { return QDir(home()).filePath(QString::fromLatin1(name)); }

    // What the text printer gets from the call, saved through the printer-ready dialog.
    QByteArray printed(const std::function<void()>& run, const char* name)
    {
        return printedToFile(modal(), ui(), outFile(name), run);
    }

    // A stand-in picker that marks the codes.
    static void pickerMarks(QStringList codes)
    {
        // The codes are captured by value, since the picker is called later, when the argument of
        // pickerMarks is long gone. It fills the collection as if the clerk had marked the codes,
        // and no window opens.
        installMultiSelectPicker([codes](MultiSelectRequest& request) {
            for (const QString& code : codes)
                request.retcoll->add(code, code);
        });
    }
};

TEST_F(ConsultantShareReportTest, TheCutLookupFollowsItsPrecedenceWhateverWasAskedBefore)
{
    // K1: service row; K2: nothing but a department row; K3: a service row of zeros; K4: room
    // types; K5: fixed amounts; K6: speciality only; K7: the example of a kind asked after another.
    for (const char* code : {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"})
        shareSql(QStringLiteral("insert into CONSMAST (code, Name, spl) values (?, ?, ?)"),
                 {QString::fromLatin1(code), QString::fromLatin1(code),
                  QString::fromLatin1(QByteArray(code) == "K6" || QByteArray(code) == "K3" ? "SUR" : "")});
    // The zeros in the cash and IPD columns mean "not set", so both fall back to perc, 25 %. The
    // 40 is for a patient referred by a doctor, and the 20 is the part of the share that passes to
    // an additional consultant.
    serviceCut("CONSSERV", "ccode", "K1", "S1",
               QStringLiteral("perc, CashOPDPerc, IPDPerc, docrefPerc, additionalConsPerc"), {25, 0, 0, 40, 20});
    // Double the service row's 25 %, so that reading the department by mistake would show. It is
    // the right answer in just one case, where the question names department RAD: 50 % of 1000 is
    // 500.
    serviceCut("DPTCONSCUT", "Ccode", "K1", "RAD", QStringLiteral("perc"), {50});
    serviceCut("DPTCONSCUT", "Ccode", "K2", "RAD", QStringLiteral("perc, IPDPerc"), {30, 15});
    serviceCut("DPTCONSCUT", "Ccode", "K2", "CAR", QStringLiteral("perc"), {12});
    // The row exists but holds 0, and K3 has speciality SUR, which offers 45 % for the same
    // service. The expected 0 shows that a consultant's own row, even an empty one, keeps the
    // speciality out.
    serviceCut("CONSSERV", "ccode", "K3", "S1", QStringLiteral("perc"), {0});
    serviceCut("splwiseserv", "splcode", "SUR", "S1", QStringLiteral("perc, opdhosfix"), {45, 0});
    serviceCut("splwisedptconscut", "splcode", "SUR", "CAR", QStringLiteral("perc"), {8});
    serviceCut("DPTCONSCUT", "Ccode", "K4", "RAD", QStringLiteral("perc"), {22});
    // At 0 the room row is passed over and the department's 22 % gives 220 on 1000; the DLX row
    // below at 33 is used and gives 330.
    shareSql(QStringLiteral("insert into dptcutroomwise (dcode, ccode, rtype, perc) values ('RAD', 'K4', 'GEN', 0)"));
    shareSql(QStringLiteral("insert into dptcutroomwise (dcode, ccode, rtype, perc) values ('RAD', 'K4', 'DLX', 33)"));
    // For OPD the fixed 150 is the share, whatever the line amounts to. The ipdhosfix of 0 must
    // count as not set: taken as a real hospital amount it would leave the consultant the whole
    // 500 on an IPD bill, where 10 %, or 50, is expected.
    serviceCut("CONSSERV", "ccode", "K5", "S1", QStringLiteral("perc, opdconsfix, ipdhosfix"), {10, 150, 0});
    // A fixed hospital amount leaves the consultant the rest: 500 less 200 is 300.
    serviceCut("CONSSERV", "ccode", "K5", "S2", QStringLiteral("perc, opdhosfix"), {10, 200});
    // K8 has a hospital amount of 600, more than the line of 500, which would leave a share below
    // zero. The fixed amount is then passed over and perc gives 50.
    serviceCut("CONSSERV", "ccode", "K8", "S2", QStringLiteral("perc, opdhosfix"), {10, 600});
    // Cash is answered by this row with 20. For credit both its CreditOPDPerc and its perc are 0,
    // so the search goes on to the department row below and finds 35. A zero service row thus
    // stops the speciality, as K3 shows, but not the consultant's own department.
    serviceCut("CONSSERV", "ccode", "K7", "S1", QStringLiteral("CashOPDPerc, CreditOPDPerc, perc"), {20, 0, 0});
    serviceCut("DPTCONSCUT", "Ccode", "K7", "RAD", QStringLiteral("CreditOPDPerc"), {35});

    // The codes as the cases use them: kind 1 is cash OPD, 2 credit OPD, 4 IPD and 0 asks for none
    // of these; billKind is 1 for IPD and 2 for OPD; referral is 1 for the hospital and 2 for a
    // doctor. With percent set the answer is a rate, otherwise it is money worked out on amount.
    struct Case {
        const char* what;
        const char* cons;
        const char* service;
        int kind;
        int billKind;
        double amount;
        bool percent;
        int referral;
        const char* room;
        const char* department;
        const char* additional;
        double expected;
        double additionalShare; // -1: left as it was
    };
    // The order is part of the test, because one cache answers the cases from first to last. The
    // cash question for K7 has to stand before the credit one, so that the second is asked with
    // the first answer already held. Add new cases without parting that pair.
    const Case cases[] = {
        {"nothing defined, no speciality", "D2", "S1", 1, 2, 1000, true, 0, "", "", "", 0, -1},
        {"service row: its perc, the department not read", "K1", "S1", 1, 2, 1000, true, 0, "", "", "", 25, -1},
        {"IPD, referred by a doctor", "K1", "S1", 4, 1, 1000, true, 2, "", "", "", 40, -1},
        {"IPD, hospital referral 0: perc", "K1", "S1", 4, 1, 1000, true, 1, "", "", "", 25, -1},
        {"department row when no service row", "K2", "S1", 4, 1, 1000, true, 0, "", "", "", 15, -1},
        {"department row's perc for cash OPD", "K2", "S2", 1, 2, 1000, true, 0, "", "", "", 12, -1},
        {"a service row of zeros: no speciality", "K3", "S1", 1, 2, 1000, true, 0, "", "", "", 0, -1},
        {"speciality's service row", "K6", "S1", 1, 2, 1000, true, 0, "", "", "", 45, -1},
        {"speciality's department row", "K6", "S2", 1, 2, 1000, true, 0, "", "", "", 8, -1},
        {"room type at 0: the department decides", "K4", "S1", 4, 1, 1000, false, 0, "GEN", "", "", 220, -1},
        {"room type above 0", "K4", "S1", 4, 1, 1000, false, 0, "DLX", "", "", 330, -1},
        {"fixed consultant amount", "K5", "S1", 1, 2, 500, false, 0, "", "", "", 150, -1},
        {"fixed hospital amount", "K5", "S2", 1, 2, 500, false, 0, "", "", "", 300, -1},
        {"hospital amount above the line: the percentage", "K8", "S2", 1, 2, 500, false, 0, "", "", "", 50, -1},
        {"IPD bill, OPD amounts only: the percentage", "K5", "S1", 4, 1, 500, false, 0, "", "", "", 50, -1},
        {"percentage asked, fixed amount defined", "K5", "S1", 1, 2, 500, true, 0, "", "", "", 10, -1},
        {"additional consultant takes 20 %", "K1", "S1", 0, 2, 1200, false, 0, "", "", "D2", 240, 60},
        {"no additional consultant: no split", "K1", "S1", 0, 2, 1200, false, 0, "", "", "", 300, -1},
        {"a room type: no split", "K1", "S1", 0, 2, 1200, false, 0, "GEN", "", "D2", 300, -1},
        {"a department: its row alone", "K1", "S1", 0, 2, 1000, false, 0, "", "RAD", "D2", 500, -1},
        {"first the cash column", "K7", "S1", 1, 2, 1000, true, 0, "", "", "", 20, -1},
        {"then credit: 35 from the department", "K7", "S1", 2, 2, 1000, true, 0, "", "", "", 35, -1},
    };
    ConsultantCutCache shared; // one run asks them all, in this order
    // A run that reads every consultant's rows first (one spelled as a picker may give it) asks no
    // table again and gets the same answers.
    ConsultantCutCache preloaded;
    // All the consultants of the cases are named here; one left out would need its rows read
    // during the loop and break the check on the read count below.
    preloaded.readConsultants({QStringLiteral("D2"), QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K3"),
                               QStringLiteral("K4"), QStringLiteral("K5"), QStringLiteral("K6"), QStringLiteral("k7 "),
                               QStringLiteral("K8")});
    const int preloadReads = preloaded.reads();
    for (const Case& c : cases) {
        ConsultantCutQuestion q;
        q.consultantCode = QString::fromLatin1(c.cons);
        q.serviceCode = QString::fromLatin1(c.service);
        q.cutKind = c.kind;
        q.billKind = c.billKind;
        q.amount = c.amount;
        q.returnPercent = c.percent;
        q.referralKind = c.referral;
        q.roomType = QString::fromLatin1(c.room);
        q.departmentCode = QString::fromLatin1(c.department);
        q.additionalConsultant = QString::fromLatin1(c.additional);
        // The marker -1 tells "not written" from a share of 0. In the split case 25 % of 1200 is
        // 300, of which 20 %, or 60, is written here, and 240 is returned; in the other cases the
        // lookup must leave the variable alone.
        double additional = -1;
        EXPECT_DOUBLE_EQ(getConsultantCut(shared, q, &additional), c.expected) << c.what;
        EXPECT_DOUBLE_EQ(additional, c.additionalShare) << c.what;
        // An empty cache for each case gives the answer with no earlier question behind it; a
        // difference from the shared one would mean that an answer depends on what was asked
        // before. It also covers the call without the optional third argument.
        ConsultantCutCache fresh;
        EXPECT_DOUBLE_EQ(getConsultantCut(fresh, q), c.expected) << c.what << " (asked first)";
        double preloadedAdditional = -1;
        EXPECT_DOUBLE_EQ(getConsultantCut(preloaded, q, &preloadedAdditional), c.expected) << c.what << " (read first)";
        EXPECT_DOUBLE_EQ(preloadedAdditional, c.additionalShare) << c.what << " (read first)";
    }
    EXPECT_EQ(preloaded.reads(), preloadReads) << "every row was read before the questions";
    // The count is taken after the whole table has run, so K7 is already held. The same consultant
    // and service in other blanks and case must find those rows, not start a second set.
    const int reads = shared.reads();
    ConsultantCutQuestion again;
    again.consultantCode = QStringLiteral("k7 ");
    again.serviceCode = QStringLiteral("s1");
    again.cutKind = 2;
    again.returnPercent = true;
    EXPECT_DOUBLE_EQ(getConsultantCut(shared, again), 35);
    EXPECT_EQ(shared.reads(), reads) << "a consultant's rows are read once a run";
}

// The mix of calls matters: a repeat right after the same pair and a return to a pair after
// another one may take different paths inside, and both must add to the one item.
TEST_F(ConsultantShareReportTest, TheCollectionsKeepOneItemPerKeyWhetherACallRepeatsTheLastOrNot)
{
    // The same pair again at once, again in other blanks and case, and again after another pair.
    const std::array<std::pair<const char*, const char*>, 6> calls{
        {{"P1", "d1"}, {"P1", "d1"}, {"p1 ", "D1"}, {"P2", "D1"}, {"P1", "d1"}, {"P1", "D2"}}};
    ShareCollections k;
    for (const auto& [patno, cons] : calls) {
        // A named variable is needed because addConultantPatno takes the code by reference and
        // writes back its tidy form, "d1" becoming "D1".
        QString code = QString::fromLatin1(cons);
        k.addConultantPatno(QString::fromLatin1(patno), code);
        EXPECT_EQ(code, QString::fromLatin1(cons).toUpper());
        k.repaddinCollSummarizedCut(QString::fromLatin1(cons), QString::fromLatin1(cons), QString::fromLatin1(patno),
                                    10, 0, 0, 0);
    }
    EXPECT_EQ(k.consultants(), QStringList({QStringLiteral("D1"), QStringLiteral("D2")}));
    EXPECT_EQ(k.patientsOf(QStringLiteral("D1")).size(), 2);
    ASSERT_EQ(k.consultantSummaries().size(), 2);
    // Five of the six calls are for D1, each adding 10, so 50. They split into 40 for P1 in its
    // three spellings and 10 for P2.
    EXPECT_DOUBLE_EQ(k.consultantSummaries()[0].cashopd, 50);
    EXPECT_DOUBLE_EQ(k.consultantSummaries()[1].cashopd, 10);
    ASSERT_EQ(k.collectionConsPatWiseCut().size(), 3);
    EXPECT_DOUBLE_EQ(k.collectionConsPatWiseCut()[0].Billamt, 40) << "P1 of D1, whatever its spelling";
    EXPECT_DOUBLE_EQ(k.collectionConsPatWiseCut()[1].Billamt, 10);
    EXPECT_DOUBLE_EQ(k.collectionConsPatWiseCut()[2].Billamt, 10);

    // Calls made after the items were asked for count as well, the last pair's too.
    QString code = QStringLiteral("d2");
    // Asking for the items must not freeze them. P1 of D2 goes from 10 to 15, on the pair that was
    // also the last one before the items were read.
    k.addConultantPatno(QStringLiteral("P1"), code);
    k.repaddinCollSummarizedCut(QStringLiteral("d2"), QStringLiteral("d2"), QStringLiteral("P1"), 5, 0, 0, 0);
    code = QStringLiteral("D3");
    // D3 is added as a consultant with a patient but without a cut, so it joins consultants()
    // while the list of cuts stays at three.
    k.addConultantPatno(QStringLiteral("P3"), code);
    EXPECT_EQ(k.consultants(), QStringList({QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")}));
    EXPECT_EQ(k.patientsOf(QStringLiteral("D2")).size(), 1);
    ASSERT_EQ(k.collectionConsPatWiseCut().size(), 3);
    EXPECT_DOUBLE_EQ(k.collectionConsPatWiseCut()[2].Billamt, 15);
    EXPECT_DOUBLE_EQ(k.consultantSummaries()[1].cashopd, 15);
}

TEST_F(ConsultantShareReportTest, TheRowsCountLiveLinesAndLivePaymentsAndGroupLikeIpdLines)
{
    month();
    ConsultantCutCache cuts;
    QStringList progress;
    // The callback is given the bill's number as the build comes to it; the first one reported is
    // O1.
    ShareBuild build = buildShareRows(marchChoices(), cuts, [&](const QString& p) { progress.append(p); });
    EXPECT_EQ(rowTexts(build.rows),
              (QStringList{"D1|G|O1|500/50/450/90|bal 0|000|",            // cash column 20 %
                           "D1|G|O1|200/0/200/60|bal 0|000|",             // the department's 30 %
                           "D1|G|O2|300/0/300/150|bal 300|010|",          // fixed; the cancelled payment is no payment
                           "D1|I|IP1|1500/0/1500/150|bal 3000|111|RF.D2", // two lines, the cancelled one out
                           "U|I|IP1|600/0/600/300|bal 3000|111|RF.D2", "V|I|IP2|700/0/700/105|bal 0|100|CS."}));
    // The checks by index from here on rely on the row order just verified: 0 to 2 are the OPD
    // rows, 3 is IP1 for D1 and 5 is the casualty IP2.
    EXPECT_EQ(build.rows[2].Service, u"Consultation Charges") << "the item is the consultant himself";
    EXPECT_EQ(build.rows[0].sname, u"Laboratory");
    EXPECT_EQ(build.rows[3].PANEL, u"Star Health(PN1)");
    EXPECT_EQ(build.rows[3].referby, u"Dr Bina(D2)");
    EXPECT_EQ(build.rows[3].consinch, u"Cardiac Wing(V)");
    // IP2 has no referring doctor, so name and code are both empty and just the brackets remain.
    // It still counts as referred, as the next check shows, where a row starts out with "N".
    EXPECT_EQ(build.rows[5].referby, u"()");
    EXPECT_EQ(build.rows[5].ISREF, u"Y");
    EXPECT_EQ(progress.first(), u"O1");

    const ShareCollections& k = build.collections;
    EXPECT_EQ(k.consultants(), (QStringList{"D1", "U", "V"}));
    EXPECT_EQ(k.patientsOf(QStringLiteral("d1 ")).size(), 3);
    // This lookup too hands the code back in its tidy form through the reference, so the variable
    // is checked after the call.
    QString code = QStringLiteral(" d1");
    EXPECT_TRUE(k.ExistinPatnoCons(QStringLiteral("ip1"), code));
    EXPECT_EQ(code, u"D1");
    ASSERT_EQ(k.consultantSummaries().size(), 3);
    // 90 and 60 from O1 and 150 from O2. The unpaid O2 is included: these sums go by kind of bill,
    // not by whether it was settled.
    EXPECT_DOUBLE_EQ(k.consultantSummaries()[0].cashopd, 300);
    EXPECT_DOUBLE_EQ(k.consultantSummaries()[0].panelipd, 150);
    EXPECT_DOUBLE_EQ(k.consultantSummaries()[2].cashIPD, 105);
    // Despite its name Billamt adds up shares: 90 and 60 make 150, where the billed amounts would
    // make 700.
    EXPECT_DOUBLE_EQ(k.collectionConsPatWiseCut()[0].Billamt, 150) << "O1's two lines";

    // Only IPD, three lines of 4 % concession, the variable formula: the consultant bears it.
    shareSql(QStringLiteral("update BILLTR set consp = 4 where patno = 'IP1'"));
    // A third like line, so that the group is 1000, 500 and 300, or 1800 in all, with 4 % or 72
    // off.
    line("IP1", 5, "D1", "S1", 300, 4, inMarch(19));
    ShareReportChoices c = marchChoices({"D1"});
    // The blanks and small letters are meant: the build has to accept the bill kind in this form.
    c.billKinds = QStringLiteral(" ipd ");
    c.cutType = QStringLiteral("V");
    ConsultantCutCache run;
    build = buildShareRows(c, run);
    ASSERT_EQ(build.rows.size(), 1);
    EXPECT_DOUBLE_EQ(build.rows[0].billamt, 1800);
    EXPECT_DOUBLE_EQ(build.rows[0].concamt, 72);
    EXPECT_DOUBLE_EQ(build.rows[0].netamt, 1728);
    // The variable formula takes the concession off the rate and applies the rest to the billed
    // amount: 10 less 4 is 6 % of 1800, or 108. The fixed formula would take 10 % of the net 1728
    // instead.
    EXPECT_DOUBLE_EQ(build.rows[0].amt, 108) << "10 % cut less 4 % concession";
}

TEST_F(ConsultantShareReportTest, ZeroSharesCreditBillsAndTheVariableFormula)
{
    // Two rates far apart, so the share shows which column was read: on the net 900 credit gives
    // 45, where cash would give 270.
    serviceCut("CONSSERV", "ccode", "D1", "S1", QStringLiteral("CashOPDPerc, CreditOPDPerc"), {30, 5});
    bill("O1", "G", "P1", 1000, {}, "", "", "", "", "", "CREDIT");
    line("O1", 1, "D1", "S1", 1000, 10, inMarch(5), "R1");
    bill("O2", "G", "P2", 0);
    line("O2", 1, "D1", "S2", 0, 0, inMarch(5), "R2"); // no share, no amount
    bill("O3", "G", "P2", 100);
    line("O3", 1, "D1", "S2", 100, 0, inMarch(5), "R3"); // no share
    struct Case {
        bool showZero, zeroService;
        const char* cutType;
        QStringList rows;
    };
    // The two switches build on each other: showZeroShare brings in O3, which has an amount but no
    // share, and O2, with no amount either, needs showZeroService as well. In the last case 5 less
    // 10 is -5 % of 1000, so the share is -50. It is kept with both switches off, because just a
    // share of exactly zero is dropped.
    const Case cases[] = {
        {false, false, "F", {"D1|G|O1|1000/100/900/45|bal 1000|010|"}}, // credit: the credit column
        {true, false, "F", {"D1|G|O1|1000/100/900/45|bal 1000|010|", "D1|G|O3|100/0/100/0|bal 100|010|"}},
        {true,
         true,
         "F",
         {"D1|G|O1|1000/100/900/45|bal 1000|010|", "D1|G|O2|0/0/0/0|bal 0|000|", "D1|G|O3|100/0/100/0|bal 100|010|"}},
        {false, false, "v", {"D1|G|O1|1000/100/900/-50|bal 1000|010|"}}, // 5 % less 10 % concession
    };
    for (const Case& k : cases) {
        ShareReportChoices c = marchChoices({"D1"});
        c.showZeroShare = k.showZero;
        c.showZeroService = k.zeroService;
        // The test tidies the letter itself, so the build receives "V" for the "v" in the table;
        // this says nothing about how the build would treat a small letter.
        c.cutType = QString::fromLatin1(k.cutType).trimmed().toUpper();
        ConsultantCutCache cuts;
        EXPECT_EQ(rowTexts(buildShareRows(c, cuts).rows), k.rows) << k.showZero << k.zeroService << k.cutType;
    }
    ShareReportChoices cash = marchChoices({"D1"});
    // O1 goes because it is a credit bill. O2 and O3 are not credit bills but have no share, and
    // the zero switches are left at their defaults, so nothing remains.
    cash.payment = SharePayment::Cash;
    ConsultantCutCache cuts;
    EXPECT_TRUE(buildShareRows(cash, cuts).rows.isEmpty()) << "the credit bill is left out";
}

TEST_F(ConsultantShareReportTest, UnitsOfUnitsAreAddedOnce)
{
    shareSql(QStringLiteral("insert into CONSTR (CODE, CCODE) values ('U', 'D1')"));
    shareSql(QStringLiteral("insert into CONSTR (CODE, CCODE) values ('V', 'U')"));
    shareSql(QStringLiteral("insert into CONSTR (CODE, CCODE) values ('D1', 'V')")); // a ring ends too
    EXPECT_EQ(widenByUnits({"D1"}), (QStringList{"D1", "U", "V"}));
    // Codes given by the caller keep their spelling and place, and found units follow in the order
    // of discovery. " v " leads to D1, then U, whose unit is V again; that is matched to " v " in
    // spite of blanks and case, and the search ends.
    EXPECT_EQ(widenByUnits({" v ", "d2"}), (QStringList{" v ", "d2", "D1", "U"}));
}

TEST_F(ConsultantShareReportTest, AMonthOfAConsultantInAUnitInAUnitOnScreenInPrintAndListed)
{
    month();
    pickerMarks({"D1"});
    auto form = std::make_unique<frmrepo1>();
    form->tdatefrom->setDate(QDate(2026, 3, 1));
    form->tdateto->setDate(QDate(2026, 3, 31));
    form->show();
    // The picker marks D1 alone; the form itself adds U and V, since its box for including units
    // is ticked from the start.
    form->cmdselcons->click();
    EXPECT_EQ(form->selectedConsultants, (QStringList{"D1", "U", "V"}));
    form->cmdshow->setFocus();
    QTest::keyClick(form->cmdshow, Qt::Key_Return);
    EXPECT_FALSE(form->cmdshow->isEnabled()) << "the result state";
    EXPECT_FALSE(form->Combo1->isEnabled());
    EXPECT_TRUE(form->prncomm->isEnabled());
    EXPECT_TRUE(form->PrintFrame1->isVisible());

    // The grid: V first (Cardiac Wing), then D1's three categories, then U; sub-totals and a total.
    const QList<ShareGridLine>& lines = form->gridModel()->lines();
    QStringList subTotals;
    // Reads the model again on every call, so the same function can compare the grid before Cancel
    // with the one after the second Show.
    const auto gridTexts = [&] {
        QStringList grid;
        for (const ShareGridLine& l : form->gridModel()->lines())
            grid.append(l.text(share_grid::Name) + u'|' + l.text(share_grid::OpdIpd) + u'|' +
                        l.text(share_grid::Category) + u'|' + l.text(share_grid::Balance) + u'|' +
                        l.text(share_grid::NetAmount) + u'|' + l.text(share_grid::Share));
        return grid;
    };
    const QStringList grid = gridTexts();
    // Collects net and share of each sub-total in grid order, in the same "net/share" form that is
    // later cut out of the printed statement.
    for (const ShareGridLine& l : lines)
        if (l.kind == ShareGridLine::Kind::SubTotal)
            subTotals.append(l.text(share_grid::NetAmount) + u'/' + l.text(share_grid::Share));
    // The grid is ordered by consultant name, while the build gives D1, U, V. D1 gets one
    // sub-total per category: 90 and 60 make 150 for settled bills. Sub-totals leave the balance
    // blank, and the last line adds up the five of them to 3,750.00 net and 855.00 share.
    EXPECT_EQ(
        grid,
        (QStringList{
            "Cardiac Wing (V)|IPD|Cash Settled Bills||700.00|105.00", "Cardiac Wing (V)|Total|||700.00|105.00",
            "Dr Anil (D1)|OPD|Settled Bills||450.00|90.00", "Dr Anil (D1)|OPD|Settled Bills||200.00|60.00",
            "Dr Anil (D1)|Total|||650.00|150.00", "Dr Anil (D1)|OPD|Cash Un-Settled Bills|300.00|300.00|150.00",
            "Dr Anil (D1)|Total|||300.00|150.00", "Dr Anil (D1)|IPD|Panel Un-Paid Bills|3,000.00|1,500.00|150.00",
            "Dr Anil (D1)|Total|||1,500.00|150.00", "Heart Unit (U)|IPD|Panel Un-Paid Bills|3,000.00|600.00|300.00",
            "Heart Unit (U)|Total|||600.00|300.00", "Total||||3,750.00|855.00"}));
    // Yellow marks a sub-total line and green the grand total, which is row 11, the last of the
    // twelve lines.
    EXPECT_EQ(form->fg1->model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(form->fg1->model()->index(11, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_TRUE(form->fg1->isColumnHidden(share_grid::Code));

    // The statement through the text printer: its group totals are the grid's sub-totals.
    const QByteArray text = printed([&] { form->prncomm->click(); }, "statement.txt");
    EXPECT_TRUE(matchesGoldenBytes(text, QStringLiteral("consultant_share_statement.txt")));
    const QString statement = QString::fromLatin1(text);
    QStringList statementTotals;
    // Two figures after the caption are skipped and the next two, net and share, are captured. The
    // pattern relies on figures without blanks inside, so a change to the statement's columns has
    // to be followed here.
    static const QRegularExpression total(QStringLiteral("Group Total\\s+\\S+\\s+\\S+\\s+(\\S+)\\s+(\\S+)"));
    for (auto m = total.globalMatch(statement); m.hasNext();) {
        const auto match = m.next();
        statementTotals.append(match.captured(1) + u'/' + match.captured(2));
    }
    // Compared in order as well as in value, so the statement must have the same groups in the
    // same sequence as the grid.
    EXPECT_EQ(statementTotals, subTotals);

    // The detail listing, as the print frame asks for it, through the PDF writer.
    ConsultantReport listing = shareListingReport(lines, form->choices());
    // Twelve grid lines less five sub-totals and the grand total leave six. The listing is built
    // from the grid's lines, so it has to drop the others itself.
    EXPECT_EQ(listing.rows.recordCount(), 6) << "share lines only";
    EXPECT_TRUE(matchesGoldenText(pdfReportText(listing), QStringLiteral("consultant_share_listing_pdf.txt")));

    // Cancel: the grid empties, the choices stay.
    form->cmdcncel->click();
    // Cancel returns the form to choosing: the result and the print controls go, but the picked
    // consultants are kept so that Show can be pressed again at once.
    EXPECT_EQ(form->gridModel()->rowCount(), 0);
    EXPECT_TRUE(form->cmdshow->isEnabled());
    EXPECT_FALSE(form->prncomm->isEnabled());
    EXPECT_FALSE(form->PrintFrame1->isVisible());
    EXPECT_EQ(form->selectedConsultants, (QStringList{"D1", "U", "V"}));

    // Show again: the last Show's lines and rows go before the new ones are built, to the same grid.
    form->cmdshow->click();
    EXPECT_EQ(gridTexts(), grid);
}

TEST_F(ConsultantShareReportTest, EscapeInThePickerThenShowBuildsNothing)
{
    month();
    installMultiSelectPicker(showMultiSelectPicker);
    frmrepo1 form;
    form.show();
    // The handler has to be in place before the click, since the click opens the picker and does
    // not come back until it is closed.
    modal().expectForm(QStringLiteral("MULSEL"), [](QWidget* picker) {
        // The key goes to the control that has the focus, as it would for a clerk, or to the
        // window itself when none has it.
        QTest::keyClick(picker->focusWidget() ? picker->focusWidget() : picker, Qt::Key_Escape);
        picker->close(); // nothing marked
    });
    form.cmdselcons->click();
    modal().verifyDone();
    EXPECT_TRUE(form.selectedConsultants.isEmpty());
    // Messages are announced before the click that raises them, for the same reason as the picker.
    // The refused Show must leave the form as it was, with an empty grid and the button still
    // enabled.
    ui().expectMessage(QString::fromLatin1(kShareNoConsultant));
    form.cmdshow->click();
    EXPECT_EQ(form.gridModel()->rowCount(), 0);
    EXPECT_TRUE(form.cmdshow->isEnabled()) << "still choosing";

    // Selected panels without a panel: the panel message comes first.
    pickerMarks({"D1"});
    // With D1 picked the earlier complaint no longer applies, and what is missing is the panel.
    form.cmdselcons->click();
    form.optselPAnel->setChecked(true);
    ui().expectMessage(QString::fromLatin1(kSharePickAPanel));
    form.cmdshow->click();
    EXPECT_EQ(form.gridModel()->rowCount(), 0);
}

TEST_F(ConsultantShareReportTest, AnEmptyShowAndItsPrintSayNothingIsThere)
{
    // D2 exists as a consultant but has no bills, as this test does not call month(), so Show
    // finds nothing although the choices are valid.
    pickerMarks({"D2"});
    frmrepo1 form;
    form.show();
    QTest::keyClick(&form, Qt::Key_F3);
    EXPECT_TRUE(form.prncomm->isVisible());
    EXPECT_FALSE(form.prncomm->isEnabled()) << "F3 shows them; Show enables them";
    form.cmdselcons->click();
    ui().expectMessage(QString::fromLatin1(kShareNothingExists));
    form.cmdshow->click();
    EXPECT_TRUE(form.fg1->isHidden());
    ui().expectMessage(QString::fromLatin1(kShareNoData));
    // A disabled button ignores click(), so the message expected here also shows that Show enabled
    // printing even though it found nothing.
    form.prncomm->click();
    ui().verifyDone();
}

// The inner block ends the first form before the second is made. The second is never shown, so
// what it holds was restored while it was being constructed.
TEST_F(ConsultantShareReportTest, TheChoicesComeBackAfterExitButTheOptionGroupsStartAtAll)
{
    {
        frmrepo1 form;
        form.show();
        form.Combo1->setCurrentText(QStringLiteral("IPD"));
        form.ttshowzero->setChecked(true);
        form.Check1->setChecked(false);
        // One choice in each option group is moved off its starting value; otherwise the checks
        // below could not tell a reset group from a restored one.
        form.optCredit->setChecked(true);
        form.optregular->setChecked(true);
        form.optReportOrderPatientName->setChecked(true);
        // F5 brings up the column widths, which must be visible before text is typed into one of
        // them.
        QTest::keyClick(&form, Qt::Key_F5);
        EXPECT_TRUE(form.frameAdjustWidth->isVisible());
        form.kvlenBalance->clear();
        QTest::keyClicks(form.kvlenBalance, QStringLiteral("10"));
        form.kvlensource->setText(QStringLiteral("0"));
        form.cmdExit->click();
    }
    frmrepo1 form;
    EXPECT_EQ(form.Combo1->currentText(), u"IPD");
    EXPECT_TRUE(form.ttshowzero->isChecked());
    EXPECT_FALSE(form.Check1->isChecked());
    EXPECT_TRUE(form.optcashcreditall->isChecked());
    EXPECT_TRUE(form.optAllpatient->isChecked());
    EXPECT_TRUE(form.optReportOrderBillno->isChecked());
    EXPECT_TRUE(form.chkincludeunit->isChecked());
    EXPECT_EQ(form.kvlenBalance->text(), u"10");

    // The width boxes decide the listing's columns: Balance in, Source out.
    QStringList captions;
    // The columns depend on the choices alone, so an empty list of lines is enough. A width of 10
    // puts Balance in, and a width of 0 takes Source out.
    for (const auto& column : shareListingReport({}, form.choices()).columns)
        captions.append(column.value->CAPTION);
    EXPECT_EQ(captions, (QStringList{"Date", "Regd. No", "BillNo", "Balance", "Patient", "Service", "Serv Typ.",
                                     "Billed Amt", "Concession", "Net", "Share"}));
}

TEST_F(ConsultantShareReportTest, TheStatementPrintsEveryUnitMemberAndBreaksPagesInTheWindow)
{
    // Three OPD rows of D1 with four unit members each (twelve in all), then D2.
    ShareRows rows;
    // Rows 0 to 2 belong to D1 and row 3 to D2; the change of consultant is what should start the
    // second page.
    for (int i = 0; i < 4; ++i) {
        ConsultantShareRow r;
        r.ConsCode = i < 3 ? QStringLiteral("D1") : QStringLiteral("D2");
        r.consname = i < 3 ? QStringLiteral("Dr Anil") : QStringLiteral("Dr Bina");
        r.netamt = r.billamt = 100;
        r.amt = 10;
        r.BDATE = inMarch(3);
        for (int m = 0; m < 4 && i < 3; ++m) {
            // Numbers the members through all three rows: row 2, member 3 gives 2 * 4 + 3 + 1 =
            // 12. As no code occurs twice, a lost or repeated member shows in the count.
            r.doccode[m] = QStringLiteral("M%1").arg(i * 4 + m + 1);
            r.docname[m] = QStringLiteral("Member");
            r.docshare[m] = 1;
        }
        rows.append(r);
    }
    repwin window;
    PrintShareStatement(window, true, rows, marchChoices());
    const QString report = window.book().collline.join(u'\n');
    // Each member prints as its name followed by the code in brackets, so counting the opening
    // part counts the members whatever their numbers.
    EXPECT_EQ(report.count(QStringLiteral("Member(M")), 12) << "no member is lost";
    EXPECT_TRUE(report.contains(QStringLiteral("Member(M12)")));
    EXPECT_EQ(window.book().model.pages.size(), 2u) << "the page break starts D2 on a page of its own";
}

// The held rows give back each row as it went in (a null text apart from an empty one, the unit
// members of the one row that has them), and a copy keeps its rows when the first is sorted.
TEST(ShareRowsTest, RowsComeBackAsTheyWentInAndACopyKeepsItsOrder)
{
    ShareRows rows;
    const QString shared = QStringLiteral("Dr Anil");
    for (int i = 0; i < 3; ++i) {
        ConsultantShareRow r;
        // The codes run D3, D2, D1, against the order of insertion, so that the later sort has to
        // turn the rows round.
        r.ConsCode = QStringLiteral("D%1").arg(3 - i);
        // Rows 0 and 2 share one text buffer while row 1 holds an equal text built on its own; the
        // rows must give back the same name in either case.
        r.consname = i == 1 ? QString(QStringLiteral("Dr ")) + QStringLiteral("Anil") : shared; // equal, apart
        r.billno = i == 0 ? QString() : QStringLiteral("");
        r.patno = QStringLiteral("P%1").arg(i);
        r.BDATE = QDateTime(QDate(2026, 3, 1 + i), QTime(9, 30));
        r.amt = 10.5 * i;
        r.tmptype = i % 2;
        r.tmpbalance = 1;
        r.tmppanel = i == 2;
        if (i == 2) {
            // Slot 1 is filled and slot 0 left empty, so a member has to come back at its own
            // place and not moved up to the front.
            r.doccode[1] = QStringLiteral("M1");
            r.docname[1] = QStringLiteral("Member");
            r.docshare[1] = 2.5;
        }
        rows.append(r);
    }
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].billno.isNull());
    EXPECT_FALSE(rows[1].billno.isNull());
    EXPECT_TRUE(rows[1].billno.isEmpty());
    EXPECT_EQ(rows[1].consname, u"Dr Anil");
    EXPECT_EQ(rows[2].patno, u"P2");
    EXPECT_EQ(rows[2].BDATE, QDateTime(QDate(2026, 3, 3), QTime(9, 30)));
    EXPECT_DOUBLE_EQ(rows[2].amt, 21);
    EXPECT_EQ(rows[2].tmptype, 0);
    EXPECT_EQ(rows[2].tmppanel, 1);
    EXPECT_EQ(rows[2].doccode[1], u"M1");
    EXPECT_DOUBLE_EQ(rows[2].docshare[1], 2.5);
    EXPECT_TRUE(rows[1].doccode[1].isNull()) << "no members on the other rows";
    EXPECT_EQ(rows[0].ISREF, u"N") << "the default texts too";

    // Taken before the sort; the two must behave as separate lists from here on, even if they
    // share their storage until one changes.
    const ShareRows shown = rows;
    // The bill numbers are all null or empty and the names are equal, so the code is left to
    // decide, giving D1, D2, D3.
    sortShareRows(rows, ShareOrder::Billno);
    EXPECT_EQ(rows[0].ConsCode, u"D1") << "sorted by the consultant's name, then code";
    EXPECT_EQ(shown[0].ConsCode, u"D3") << "the copy is untouched";
    // The function is given a row's position, not the row. Position 1 in the sorted order is D2,
    // so D1 and D3 remain and D3 moves up to position 1; the copy still has its three rows.
    rows.retain(1, [](qsizetype at) { return at != 1; });
    EXPECT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].ConsCode, u"D3");
    EXPECT_EQ(shown.size(), 3);
}

} // namespace
} // namespace vitalora::test
