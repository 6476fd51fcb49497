// The PRO, admitted-by-doctor and chemist report forms driven as a clerk drives them: the PRO
// report for March by PRO (golden text-writer bytes), a consultant of two PROs filed once under the
// chosen one, the missing-choice messages and the pickers, its filters; the admitted-by-doctor form
// over the refer-by doctor definition (doctors by name, the cash/credit choice only while the
// hospital bills apart, cancelled lines hidden, the code range warning); the chemist report (the
// user's departments, credit notes netted, cancelled notes out, the chemist total in its box); and
// the range cases of the three: From and To on one day report that whole day.

#include "reports/standard_report_runs.h"
#include "support/hospital_rows.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/scripted_ui.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "printing/report_viewer_form.h"
#include "printing/text_print_forms.h"
#include "reportkit/report_form_frame.h"
#include "reports/consultant_standard_reports.h"
#include "reports/price_list_reports.h"
#include "reports/pro_report_forms.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace pro_report_forms_test {

// Checks three report forms and the definitions behind them against one shared set of rows, mostly
// of March. The fixture registers the forms and stores these rows with proMarch before each test.
// A test then either works the form's own controls or hands a request from proRequest,
// doctorRequest or chemistRequest straight to the definition. Messages and picker choices are
// scripted, so they must be queued before the click or key that brings them up. Two further tests
// look at the work table itself, one against a row-by-row fill and one with two processes printing
// at once.
void proSql(const char* text, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(text), std::move(values)));
}

// A moment in 2026, at ten in the morning unless told, so that a date given by month and day alone
// lies well inside its day.
QDateTime on(int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// Gives a tuning code a value whether or not it is known yet: a known one goes through setTuning,
// an unknown one is added to the loaded cache under its own code.
void proSetting(const QString& code, const QString& value)
{
    if (hasTuningCode(code))
        setTuning(code, value);
    else
        app().tuningCache.add(syprop{code, QString(), value}, code);
}

// A null that still has the type of a text. An invalid QVariant has another meaning in the tables
// below, where {} stands for a value that was not given and is replaced when the row is stored.
QVariant nullText()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// March: consultant C1 attached to PROs PR1 and PR2, C2 to PR2, C3 to PR9 (missing from the PRO
// master); bills of C1 (R1, R4 at 23:59:30 on 31 March, R6 of a patient missing from the master),
// C2 (R2, a CGHS credit bill with a cancelled line; R5 on 1 April), C3 (R3) and C9 (R7, no such
// doctor); pharmacy lines with chemist bill numbers and credit notes of the pharmacy.
void proMarch()
{
    // P8 and P9, used by a credit note and a bill further down, are missing here on purpose of the
    // tests, as is C9 among the consultants.
    proSql("insert into PATIENT (code, name) values ('P1', 'Asha Rao'), ('P2', 'Vikram Das'), ('P3', 'Meena Iyer')");
    proSql("insert into CONSMAST (code, name) values ('C1', 'Dr Kapoor'), ('C2', 'Dr Sen'), ('C3', 'Dr Rao')");
    proSql("insert into DMAST (code, name, main, type) values ('D1', 'Laboratory', 'Y', '1'),"
           " ('D2', 'Radiology', 'Y', '1'), ('D3', 'Pharmacy', 'Y', '1')");
    proSql("insert into SERVICE (code, name, grp) values ('S1', 'CBC', 'D1'), ('S2', 'X-Ray Chest', 'D2'),"
           " ('S3', 'Tablets', 'D3')");
    proSql("insert into PANEL (code, name) values ('CGHS', 'Central Govt Health')");
    proSql("insert into PROMAST (code, name) values ('PR1', 'Ravi Kumar'), ('PR2', 'Sunita Pal')");
    // C1 is entered under PR2 first and PR1 second. When both are chosen its bills must go to PR1,
    // which can then only come from the order of the codes and not from the order of entry.
    proSql("insert into PROTR (code, cons) values ('PR2', 'C1'), ('PR1', 'C1'), ('PR2', 'C2'), ('PR9', 'C3')");
    // The dates are bound in the order R1 to R7. R4 lies half a minute before the end of March and
    // R5 on the first moment of April, one on each side of the limit that the range cases test. R2
    // is the one credit bill and the one with a panel.
    proSql("insert into BILLS (patno, typ, pcode, cons, panel, bdate, CASHCREDIT) values"
           " ('R1', 'I', 'P1', 'C1', null, ?, 'CASH'), ('R2', 'O', 'P2', 'C2', 'CGHS', ?, 'CREDIT'),"
           " ('R3', 'O', 'P3', 'C3', null, ?, 'CASH'), ('R4', 'G', 'P1', 'C1', null, ?, 'CASH'),"
           " ('R5', 'G', 'P2', 'C2', null, ?, 'CASH'), ('R6', 'O', 'P9', 'C1', null, ?, 'CASH'),"
           " ('R7', 'O', 'P2', 'C9', null, ?, 'CASH')",
           {on(3, 1, 9), on(3, 2, 9), on(3, 3, 9), on(3, 31, 23, 59, 30), on(4, 1, 0), on(3, 5), on(3, 6)});
    struct Line {
        const char* patno;
        int sno;
        const char* icode;
        const char* descr;
        double amt;
        QVariant consp, cancel;
        QDateTime when;
        QVariant dailysno, chemsno;
    };
    // The field after the amount is consp, a percentage taken off: 1000 less 10 percent gives the
    // 900 that the reports show, 200 gives 180, and a line without a percentage keeps its full
    // amount. X1 has a line but no bill, so reports that start from the bills leave it out.
    const Line lines[] = {
        {"R1", 1, "S1", "CBC", 1000, 10, nullText(), on(3, 1), {}, {}},
        {"R1", 2, "S2", "X-Ray Chest", 200, 10, "N", on(3, 1, 11), {}, {}},
        {"R1", 3, "S3", "Tablets", 50, {}, nullText(), on(3, 1, 12), 1, "CH1"},
        {"R2", 1, "S1", "CBC", 400, 0, "Y", on(3, 2), {}, {}},
        {"R2", 2, "S2", "X-Ray Chest", 300, {}, nullText(), on(3, 2), {}, {}},
        {"R3", 1, "S1", "CBC", 250, 0, nullText(), on(3, 3), {}, {}},
        {"R4", 1, "S1", "CBC", 100, 0, nullText(), on(3, 31, 23, 59, 30), {}, {}},
        {"R4", 2, "S3", "Tablets", 80, 0, nullText(), on(3, 31, 23, 59, 30), 2, "CH2"},
        {"R5", 1, "S1", "CBC", 700, 0, nullText(), on(4, 1, 0), {}, {}},
        {"R5", 2, "S3", "Tablets", 90, 0, nullText(), on(4, 1, 0), 3, "CH3"},
        {"R6", 1, "S1", "CBC", 60, 0, nullText(), on(3, 5), {}, {}},
        {"R7", 1, "S3", "Tablets", 30, 0, nullText(), on(3, 6), 4, "CH4"},
        {"X1", 1, "S3", "Syrup", 20, 0, nullText(), on(3, 7), 5, "CH5"},
    };
    // Quantity is 1 and the rate equals the amount. A field left as {} is stored as a null of the
    // column's type.
    for (const Line& l : lines)
        proSql("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, consp, cancel, bdate, dailysno, chemsno)"
               " values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)",
               {QString::fromLatin1(l.patno), l.sno, QString::fromLatin1(l.icode), QString::fromLatin1(l.descr), l.amt,
                l.amt, l.consp.isValid() ? l.consp : QVariant(QMetaType(QMetaType::Double)), l.cancel, l.when,
                l.dailysno.isValid() ? l.dailysno : QVariant(QMetaType(QMetaType::Double)),
                l.chemsno.isValid() ? l.chemsno : nullText()});
    struct Note {
        const char* rectno;
        const char* patno;
        const char* pcode;
        const char* ptype;
        double amt;
        QDateTime when;
        const char* dcode;
        QVariant cancel;
    };
    // For department D3 in March two notes count: CN1 with 15 and CN2 with 5. Each of the others
    // fails one condition: CN3 is cancelled, CN4 is of April, CN5 belongs to D1 and PA1 has a type
    // that is not a credit note.
    const Note notes[] = {
        {"CN1", "R1", "P1", "CR", 15, on(3, 10), "D3", nullText()},
        {"CN2", "R7", "P8", "BK", 5, on(3, 31, 23, 59, 30), "D3", "N"},
        {"CN3", "R1", "P1", "CR", 99, on(3, 11), "D3", "Y"},
        {"CN4", "R5", "P2", "CR", 7, on(4, 1, 0), "D3", nullText()},
        {"CN5", "R2", "P2", "CR", 11, on(3, 12), "D1", nullText()},
        {"PA1", "R1", "P1", "PA", 500, on(3, 10), "D3", nullText()},
    };
    // The serial runs on across all notes, so the notes of R1 do not share one.
    int sno = 0;
    for (const Note& n : notes)
        proSql("insert into PAYMENT (patno, sno, pcode, paymode, rectno, ptype, amt, bdate, dcode, descr, cancel)"
               " values (?, ?, ?, 'C', ?, ?, ?, ?, ?, 'Returned', ?)",
               {QString::fromLatin1(n.patno), ++sno, QString::fromLatin1(n.pcode), QString::fromLatin1(n.rectno),
                QString::fromLatin1(n.ptype), n.amt, n.when, QString::fromLatin1(n.dcode), n.cancel});
}

ReportRequest proRequest(QDate from, QDate to, QStringList departments, QStringList pros, QVariantMap more = {})
{
    ReportRequest r;
    // The inputs have the names and the text form of the form's controls. The last ones are column
    // widths, and a blank or a zero drops the column, so the empty txtSNo leaves the serial number
    // out.
    r.inputs = {{"kvdate1", from.startOfDay()}, {"kvDate2", to.startOfDay()}, {"CashCredCombo", "BOTH"},
                {"tpanel", ""}, {"txtSNo", ""}, {"txtpatno", "10"}, {"txtdate", "12"}, {"txtname", "15"},
                {"Tcons", "15"}, {"txtpanel", "15"}, {"txtdcode", "15"}};
    // Inserted after the defaults, so a value given by a case replaces them: CASH in CashCredCombo
    // wins over BOTH.
    r.inputs.insert(more);
    r.collections.insert(QStringLiteral("deptList"), departments);
    r.collections.insert(QStringLiteral("proList"), pros);
    return r;
}

ReportRequest doctorRequest(QDate from, QDate to, QVariantMap more = {})
{
    ReportRequest r;
    // The blank tdep leaves out the department column. No department collection is set here, and
    // the doctor report then takes the lines of all departments.
    r.inputs = {{"fdate", from.startOfDay()}, {"ToDate", to.startOfDay()}, {"Combo1", "BOTH"}, {"tdate", "12"},
                {"tregno", "10"}, {"tname", "15"}, {"Tcons", "10"}, {"tserv", "10"}, {"tdep", ""}};
    r.inputs.insert(more);
    return r;
}

ReportRequest chemistRequest(QDate from, QDate to, QStringList departments, QVariantMap more = {})
{
    ReportRequest r;
    // On the form a choice between the three boxes is made by clicking. A request is only a map,
    // so a case that wants one kind of line must set chkboth to false itself.
    r.inputs = {{"fdate", from.startOfDay()}, {"ToDate", to.startOfDay()}, {"chkboth", true}, {"chkchem", false},
                {"chkcnote", false}, {"tsno", "10"}, {"tregno", "15"}, {"tname", "15"}, {"tbillno", "15"},
                {"tdescr", "25"}};
    r.inputs.insert(more);
    // This report looks for its codes under "departments", where the other two use "deptList";
    // under the wrong key the choice would not reach it.
    r.collections.insert(QStringLiteral("departments"), departments);
    return r;
}

// Fixture with the tuning cache loaded, the forms registered and the March rows stored. Its
// TearDown undoes what a test leaves behind in the process, which the database setup does not
// cover.
class ProReportFormsTest : public StandardReportRunTest {
protected:
    void SetUp() override
    {
        StandardReportRunTest::SetUp();
        loadTuningCache();
        registerProReportForms();
        registerReportViewerForm();
        app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
        proMarch();
    }
    void TearDown() override
    {
        installMultiSelectPicker(nullptr);
        // The user's departments live in the application state. Left set, they would fix the
        // departments of the next chemist form and disable its picker button.
        app().userDeptBill.clear();
        // Forms held by a test's unique_ptr are gone by now. What remains are viewers and forms
        // opened by name, and they must go too, or a later search through the top-level windows
        // would find them.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<testform*>(w) || qobject_cast<FrmproReport*>(w) || qobject_cast<docrpt*>(w) ||
                qobject_cast<frmmisc*>(w))
                delete w;
        StandardReportRunTest::TearDown();
    }

    // Opens a form as its menu would. The requires expression is settled at compile time, so a
    // form type without a load() can go through the same helper.
    template <typename Form> static std::unique_ptr<Form> openReportForm()
    {
        auto form = std::make_unique<Form>();
        if constexpr (requires { form->load(); })
            form->load(); // as its opener loads it
        form->show();
        // Key presses and the checks of focusWidget() need an active window, so the helper waits
        // until the form is one.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // The picker ticks these codes (none: closed without a choice).
    static void pickCodes(QStringList picks)
    {
        // The codes are captured by copy, because the picker outlives this call. It stays
        // installed, so later picker clicks give the same choice until pickCodes is called again.
        installMultiSelectPicker([picks](MultiSelectRequest& request) {
            for (const QString& code : picks)
                request.retcoll->add(code, code);
        });
    }

    QString printedWithoutToday(const std::function<void()>& press)
    {
        return reportTextWithoutToday(printedBy(press));
    }
};

// Cname holds the code of the consultant in these rows, not the name, and Dept the code of the
// department; the printed report shows the names.
const QStringList kProFields{"PRONAME", "patno", "Dept", "Amt", "Cname"};

TEST_F(ProReportFormsTest, TheProsMarchPrintsByProAsItsGoldenTextWriterBytes)
{
    auto form = openReportForm<FrmproReport>();
    typeReportDate(form->kvdate1, QDate(2026, 3, 1));
    typeReportDate(form->kvDate2, QDate(2026, 3, 31));
    // F5 brings up the frame with the column widths, which must be visible before a width can be
    // typed into it.
    QTest::keyClick(form->kvDate2, Qt::Key_F5);
    ASSERT_TRUE(form->Frame1->isVisible());
    typeReportText(form->txtSNo, QStringLiteral("4"));
    // Departments and PROs are both picked in reverse order, so the golden file also shows that
    // the order of picking does not decide the order of the report.
    pickCodes({QStringLiteral("D2"), QStringLiteral("D1")});
    QTest::mouseClick(form->deptbtn, Qt::LeftButton);
    pickCodes({QStringLiteral("PR2"), QStringLiteral("PR1")});
    QTest::mouseClick(form->PROBTN, Qt::LeftButton);

    const QString text = printedWithoutToday([&] {
        form->PrintFrame1->setOutputKind(reportKind::TextPrint);
        QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    });
    EXPECT_TRUE(matchesGoldenBytes(text.toLatin1(), QStringLiteral("pro_report_march.txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("PRO Report  From 01/03/2026 To 31/03/2026")));
    // The four are R1 in D1, R1 in D2, R4 in D1 and R6 in D1. If a bill were listed under each PRO
    // of its consultant, the name would stand there eight times.
    EXPECT_EQ(text.count(QStringLiteral("Dr Kapoor")), 4) << "C1's bills once each, under one PRO";
}

TEST_F(ProReportFormsTest, AConsultantOfTwoProsFilesEachBillOnceUnderTheChosenPro)
{
    struct Case {
        const char* name;
        QStringList pros;
        QStringList rows;   // PRONAME|patno|Dept|Amt|Cname
    };
    // There is one row for each bill and department. R2's cancelled line of 400 is in the sums
    // here, because cancelled lines are left out only when chkCANREC is set. R3 belongs to C3 and
    // so appears for PR9 alone.
    const Case cases[] = {
        {"PR2 alone: C1's bills under Sunita Pal, never under Ravi Kumar who was not chosen",
         {"PR2"},
         {"Sunita Pal|R1|D1|900|C1", "Sunita Pal|R1|D2|180|C1", "Sunita Pal|R2|D1|400|C2", "Sunita Pal|R2|D2|300|C2",
          "Sunita Pal|R4|D1|100|C1", "Sunita Pal|R6|D1|60|C1"}},
        {"PR1 alone: C1's bills only",
         {"PR1"},
         {"Ravi Kumar|R1|D1|900|C1", "Ravi Kumar|R1|D2|180|C1", "Ravi Kumar|R4|D1|100|C1", "Ravi Kumar|R6|D1|60|C1"}},
        {"both chosen: C1 under the lower code, once",
         {"PR2", "PR1"},
         {"Ravi Kumar|R1|D1|900|C1", "Ravi Kumar|R1|D2|180|C1", "Ravi Kumar|R4|D1|100|C1", "Ravi Kumar|R6|D1|60|C1",
          "Sunita Pal|R2|D1|400|C2", "Sunita Pal|R2|D2|300|C2"}},
        {"a PRO missing from the master is headed by its code", {"PR9"}, {"PR9|R3|D1|250|C3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportRowTexts(proReport(), proRequest(QDate(2026, 3, 1), QDate(2026, 3, 31), {"D1", "D2"}, c.pros),
                                 kProFields),
                  c.rows);
    }
}

TEST_F(ProReportFormsTest, TheProReportsFiltersColumnsAndHeading)
{
    struct Case {
        const char* name;
        QVariantMap inputs;
        QStringList departments;
        QStringList rows;   // patno|Dept|Amt
    };
    // With cancelled lines hidden, R2 loses its row for D1 altogether, as its one line there is
    // the cancelled one; it is not listed with 0. In the last case R4 and R6 drop out, having no
    // line in D2.
    const Case cases[] = {
        {"cash bills only", {{"CashCredCombo", "CASH"}}, {"D1", "D2"}, {"R1|D1|900", "R1|D2|180", "R4|D1|100", "R6|D1|60"}},
        {"credit bills only", {{"CashCredCombo", "CREDIT"}}, {"D1", "D2"}, {"R2|D1|400", "R2|D2|300"}},
        {"one panel", {{"tpanel", "CGHS"}}, {"D1", "D2"}, {"R2|D1|400", "R2|D2|300"}},
        {"cancelled lines hidden: Y out, no mark and N kept", {{"chkCANREC", true}}, {"D1", "D2"},
         {"R1|D1|900", "R1|D2|180", "R4|D1|100", "R6|D1|60", "R2|D2|300"}},
        {"a bill with no line in the chosen departments gives no row", {}, {"D2"}, {"R1|D2|180", "R2|D2|300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportRowTexts(proReport(),
                                 proRequest(QDate(2026, 3, 1), QDate(2026, 3, 31), c.departments, {"PR1", "PR2"}, c.inputs),
                                 {"patno", "Dept", "Amt"}),
                  c.rows);
    }

    const ReportRequest panel =
        proRequest(QDate(2026, 3, 1), QDate(2026, 3, 31), {"D1"}, {"PR2"}, {{"tpanel", "CGHS"}, {"txtname", "0"}});
    EXPECT_EQ(columnSpecs(proReport().columns(panel)),
              QStringLiteral("Regn_No:patno:10:PRONAME DATE:bdate:12:PRONAME CONSULTANT:cname:15:PRONAME:CONSMAST "
                             "Amount:Amt:11:PRONAME:total Department:Dept:15:PRONAME:Dmast"))
        << "Sno blank, the name at 0 and, with a panel, the Panel column left out";
    std::optional<ReportDefinition> report = buildReport(proReport(), panel);
    ASSERT_TRUE(report);
    // The heading names the panel as the PANEL master does, though the request holds only the code
    // CGHS.
    EXPECT_EQ(report->options.headings[0],
              QStringLiteral("PRO Report  From 01/03/2026 To 31/03/2026 For Panel Central Govt Health"));
}


// TmpProRep filled row by row on the client, as the report filled it before it was one statement
// (all bills of March, every department chosen).
void fillProRowByRow(const QStringList& pros, bool liveLinesOnly)
{
    // Maps each consultant to the name of one PRO. The rows come by PRO code and the first one
    // stays, so C1, attached to PR1 and PR2, goes to PR1 when both are chosen.
    QHash<QString, QString> names;
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select t.code, t.cons, coalesce(m.name, t.code) as proname from PROTR t left join "
                                        "PROMAST m on m.code = t.code where t.code in ") +
                         sqlInList(pros, false, false, QString(), true) + QStringLiteral(" order by t.code")));
         !rs.eof(); rs.moveNext()) {
        // Trimmed and put in capitals, so that 'c3 ' in PROTR and C3 on a bill meet under one key.
        // The PRO row without a consultant falls under the empty key.
        const QString cons = nullToText(rs.value(QStringLiteral("cons"))).trimmed().toUpper();
        if (!names.contains(cons))
            names.insert(cons, nullToText(rs.value(QStringLiteral("proname"))).trimmed());
    }
    // The upper limit is the first moment of April and is itself left out. A bill at 23:59:30 on
    // 31 March is thus in and one at midnight is not, with no need to name a last second. A line
    // without a percentage counts as 0 percent off.
    SqlFragment sql(QStringLiteral("select b.patno, b.pcode, b.cons, b.panel, b.bdate, s.grp, "
                                   "sum(t.amt * (100 - coalesce(t.consp, 0)) / 100) as sumamt from BILLS b "
                                   "inner join BILLTR t on t.patno = b.patno inner join SERVICE s on s.code = t.icode "
                                   "where b.bdate >= ? and b.bdate < ? and b.cons in (select cons from PROTR where code in "),
                    {on(3, 1, 0), on(4, 1, 0)});
    sql += sqlInList(pros, false, false, QString(), true);
    sql += QStringLiteral(") and s.grp in ('D1', 'D2', 'D3')");
    // The null has to be tested by itself: in SQL a comparison of null with 'Y' is not true, so
    // the second half alone would drop the lines that were never marked.
    if (liveLinesOnly)
        sql += QStringLiteral(" and (t.cancel is null or t.cancel <> 'Y')");
    // This order decides the serial numbers given below. R1 and r11 have the same date and time,
    // so patno is needed to part them.
    sql += QStringLiteral(" group by b.patno, b.pcode, b.cons, b.panel, b.bdate, s.grp order by b.bdate, b.patno, s.grp");
    QList<RecordBuffer> rows;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        RecordBuffer row;
        // The size is taken before the row is added, so the first row gets serial 1.
        addUpdateField(row, QStringLiteral("sno"), rows.size() + 1);
        addUpdateField(row, QStringLiteral("patno"), rs.value(QStringLiteral("patno")));
        addUpdateField(row, QStringLiteral("Pcode"), rs.value(QStringLiteral("pcode")));
        addUpdateField(row, QStringLiteral("Cname"), rs.value(QStringLiteral("cons")));
        addUpdateField(row, QStringLiteral("panel"), rs.value(QStringLiteral("panel")));
        addUpdateField(row, QStringLiteral("Bdate"), rs.value(QStringLiteral("bdate")));
        addUpdateField(row, QStringLiteral("Dept"), rs.value(QStringLiteral("grp")));
        // Rounded once, after the sum. R8 in D1 has 100.125 and a line of 2.5 with 100 percent
        // off: the sum stays 100.125 and is kept as 100.12, the half going to the even digit.
        addUpdateField(row, QStringLiteral("Amt"), roundHalfEven(toNumber(rs.value(QStringLiteral("sumamt"))), 2));
        addUpdateField(row, QStringLiteral("PRONAME"),
                       names.value(nullToText(rs.value(QStringLiteral("cons"))).trimmed().toUpper()));
        rows.append(std::move(row));
    }
    refillRunWorkTable(pro_report_forms::proWorkTable(), rows);
}

// The work table's rows, every cell told apart (cellsOf).
const char* const kProWorkRows = "select * from TmpProRep order by sno";

// The one-statement fill against the row-by-row one: amounts at and near half a paisa, a line
// without an amount, bill times with seconds, a bill without a patient, a panel of one blank, a
// consultant code in small letters, a PRO code of the consultant stored in small letters with a
// trailing blank, a PRO name with blanks about it, a PRO row without a consultant, two bills at
// one moment, with and without the cancelled lines.
TEST_F(ProReportFormsTest, TheProWorkTableIsTheOneTheRowByRowFillWrote)
{
    proSql("insert into PROMAST (code, name) values ('PR3', '  Trim Me  ')");
    // With all four PROs chosen, C3 now belongs to PR2 as well as PR9, and PR2 is the lower code,
    // so its bills move under Sunita Pal. With PR9 and PR3 alone they stay under PR9. This works
    // only if 'c3 ' is matched without regard to case and blanks.
    proSql("insert into PROTR (code, cons) values ('PR3', 'C4'), ('PR2', 'c3 '), ('PR3', null)");
    proSql("insert into BILLS (patno, typ, pcode, cons, panel, bdate, CASHCREDIT) values"
           " ('R8', 'O', null, 'C4', null, ?, 'CASH'), ('R9', 'O', 'P1', 'c4', 'CGHS', ?, 'CREDIT'),"
           " ('R10', 'O', 'P2 ', 'C3', ' ', ?, 'CASH'), ('r11', 'O', 'P3', 'C2', null, ?, 'CASH')",
           {on(3, 8, 10, 15, 45), on(3, 9, 8, 0, 59), on(3, 10, 12, 30, 30), on(3, 1, 9)});
    struct Line {
        const char* patno;
        int sno;
        const char* icode;
        QVariant amt, consp, cancel;
    };
    // R10 takes three different paths: a line with no amount, one of 33.333 with 33.3 percent off,
    // which gives 22.233 and is kept as 22.23, and a cancelled one that counts only when all lines
    // are asked for.
    const Line lines[] = {
        {"R8", 1, "S1", 100.125, 0, nullText()},   {"R8", 2, "S2", -1.005, 0, nullText()},
        {"R8", 3, "S3", 0.005, {}, nullText()},    {"R8", 4, "S1", 2.5, 100, "Y"},
        {"R9", 1, "S1", 2.675, 0, nullText()},     {"R10", 1, "S1", {}, 0, nullText()},
        {"R10", 2, "S2", 33.333, 33.3, "N"},       {"R10", 3, "S3", 10.0049999999, 0, "Y"},
        {"r11", 1, "S1", 1234.565, 0, nullText()}, {"r11", 2, "S2", 10.005000000001, 0, nullText()},
        {"r11", 3, "S2", 100.135, 0, "Y"},
    };
    for (const Line& l : lines)
        proSql("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, consp, cancel, bdate)"
               " values (?, ?, ?, 'Line', 1, 0, ?, ?, ?, ?)",
               {QString::fromLatin1(l.patno), l.sno, QString::fromLatin1(l.icode),
                l.amt.isValid() ? l.amt : QVariant(QMetaType(QMetaType::Double)),
                l.consp.isValid() ? l.consp : QVariant(QMetaType(QMetaType::Double)), l.cancel, on(3, 1)});
    for (const QStringList& pros : {QStringList{"PR1", "PR2", "PR3", "PR9"}, QStringList{"PR9", "PR3"}}) {
        for (const bool live : {false, true}) {
            SCOPED_TRACE(pros.join(u',').toStdString() + (live ? " live lines" : " all lines"));
            // The two fills share one work table, so the cells of this fill are copied out before
            // the report writes its own over them.
            fillProRowByRow(pros, live);
            const QStringList rowByRow = cellsOf(QString::fromLatin1(kProWorkRows));
            // Two empty tables would also be equal; this makes sure that there is something to
            // compare.
            EXPECT_GE(rowByRow.size(), 5);
            ReportRunOptions options;
            // Only the step that fills the work table is called here, as the comparison needs no
            // columns or headings.
            ASSERT_TRUE(proReport().rows(
                proRequest(QDate(2026, 3, 1), QDate(2026, 3, 31), {"D1", "D2", "D3"}, pros, {{"chkCANREC", live}}),
                options));
            EXPECT_EQ(cellsOf(QString::fromLatin1(kProWorkRows)), rowByRow);
        }
    }
}

TEST_F(ProReportFormsTest, TheProFormAsksForItsChoicesAndThePickersKeepOrClearThem)
{
    auto form = openReportForm<FrmproReport>();
    EXPECT_EQ(form->CashCredCombo->currentText(), u"BOTH");
    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    // The choices are asked for one at a time, the departments before the PROs, and each refusal
    // moves the focus to the button that supplies what is missing.
    ui().expectMessage(QStringLiteral("Please select a Dept. "));
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Exclamation);
    EXPECT_EQ(QApplication::focusWidget(), form->deptbtn);

    pickCodes({QStringLiteral("D1")});
    QTest::mouseClick(form->deptbtn, Qt::LeftButton);
    // An empty choice acts differently on the two pickers of this form: the departments survive
    // it, while the PROs are cleared and have to be picked again before printing.
    pickCodes({});
    QTest::mouseClick(form->deptbtn, Qt::LeftButton);
    EXPECT_EQ(form->deptList, QStringList{"D1"}) << "closing the department picker keeps the departments";
    ui().expectMessage(QStringLiteral("Please select a PRO "));
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), form->PROBTN);

    pickCodes({QStringLiteral("PR1")});
    QTest::mouseClick(form->PROBTN, Qt::LeftButton);
    pickCodes({});
    QTest::mouseClick(form->PROBTN, Qt::LeftButton);
    EXPECT_TRUE(form->proList.isEmpty()) << "closing the PRO picker clears the PROs";

    pickCodes({QStringLiteral("PR2")});
    QTest::mouseClick(form->PROBTN, Qt::LeftButton);
    typeReportDate(form->kvdate1, QDate(2026, 3, 1));
    typeReportDate(form->kvDate2, QDate(2026, 3, 31));
    // The code is typed in small letters on purpose: the box must take over the spelling of the
    // master, and the label beside it the name.
    typeReportText(form->tpanel, QStringLiteral("cghs"));
    EXPECT_EQ(form->tpanel->text(), u"CGHS") << "the code as the panel master holds it";
    EXPECT_EQ(form->panelname->text(), u"Central Govt Health");
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0],
              QStringLiteral("PRO Report  From 01/03/2026 To 31/03/2026 For Panel Central Govt Health"));
    delete viewer;

    // The first form is closed before the second is opened, so a panel code shown by the second
    // can only come from the remembered settings.
    form->close();
    auto again = openReportForm<FrmproReport>();
    EXPECT_EQ(again->tpanel->text(), u"CGHS");
    EXPECT_EQ(again->panelname->text(), u"Central Govt Health") << "a remembered panel shows its name";
    EXPECT_TRUE(again->deptList.isEmpty() && again->proList.isEmpty()) << "choices are not remembered";
    QPointer<FrmproReport> byName;
    openForm(QStringLiteral("FrmproReport"), {}, false);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<FrmproReport*>(w); f && f != again.get())
            byName = f;
    EXPECT_TRUE(byName) << "opened by name, as the main window's proReport opens it";
}

// ---- Admitted by doctor ----

const QStringList kDoctorFields{"cname", "patno", "pname", "amt", "Descr", "GRP"};

TEST_F(ProReportFormsTest, TheDoctorFormListsTheReferByDoctorLinesOfDoctorsPatientsAndServicesOnFile)
{
    // Set before the form is opened, because the form must come up with Combo1 already hidden.
    proSetting(QStringLiteral("syrqcashcred"), QStringLiteral("N"));
    auto form = openReportForm<docrpt>();
    EXPECT_FALSE(form->Combo1->isVisibleTo(form.get())) << "the hospital does not bill cash and credit apart";
    // The hidden box still holds CREDIT. If the report took it into account, only R2 would be
    // listed; the full list below shows that the setting comes before the box.
    form->Combo1->setCurrentText(QStringLiteral("CREDIT"));   // remembered from days it did
    typeReportDate(form->fdate, QDate(2026, 3, 1));
    typeReportDate(form->ToDate, QDate(2026, 3, 31));
    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], QStringLiteral("ReferBy Doctor Report from 01/Mar/2026 to 31/Mar/2026"))
        << "no OF CREDIT BILLS while the choice is off";
    delete viewer;
    // Taken from the form itself and not from doctorRequest, so that the hidden CREDIT and the
    // setting reach the definition as they do when Print is pressed.
    const ReportRequest r = form->frame->request(reportKind::Viewer);
    EXPECT_EQ(reportRowTexts(doctorFormReport(), r, kDoctorFields),
              (QStringList{"Dr Kapoor|R1|Asha Rao|900|CBC|D1", "Dr Kapoor|R1|Asha Rao|180|X-Ray Chest|D2",
                           "Dr Kapoor|R1|Asha Rao|50|Tablets|D3", "Dr Kapoor|R4|Asha Rao|100|CBC|D1",
                           "Dr Kapoor|R4|Asha Rao|80|Tablets|D3", "Dr Rao|R3|Meena Iyer|250|CBC|D1",
                           "Dr Sen|R2|Vikram Das|400|CBC|D1", "Dr Sen|R2|Vikram Das|300|X-Ray Chest|D2"}))
        << "doctors by name; R6 (no patient) and R7 (no doctor) and X1 (no bill) out; April out";
    EXPECT_EQ(columnSpecs(doctorFormReport().columns(r)),
              QStringLiteral("DATE:bdate:12:cname Regn_No.:patno:10:cname Patient_Name:pname:15:cname "
                             "Doctor_Name:cname:10:cname Amount:AMT:12:cname:total Service:Descr:10:cname"))
        << "Dept. blank: six columns";

    struct Case {
        const char* name;
        QVariantMap inputs;
        QStringList departments;
        bool cashCredit;
        QStringList rows;   // patno|amt
    };
    // In the second case docid is a lower limit, so C2 and C3 are in. R3 comes first because the
    // doctors are sorted by name, Dr Rao before Dr Sen, and R2 loses its cancelled 400. In the
    // third case the upper limit C1 leaves that doctor alone, and D3 leaves his two Tablets lines.
    const Case cases[] = {
        {"credit bills when the hospital bills apart", {{"Combo1", "CREDIT"}}, {}, true, {"R2|400", "R2|300"}},
        {"cancelled lines hidden: a line without a mark stays", {{"HIDEBILL", true}, {"docid", "C2"}}, {}, false,
         {"R3|250", "R2|300"}},
        {"a doctor code range, open below", {{"todocid", "C1"}}, {"D3"}, false, {"R1|50", "R4|80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRequest cr = doctorRequest(QDate(2026, 3, 1), QDate(2026, 3, 31), c.inputs);
        // The form would set this flag from the tuning code. A request made by hand has to carry
        // it, or the choice in Combo1 is ignored.
        cr.syrqcashcred = c.cashCredit;
        cr.collections.insert(QStringLiteral("deptList"), c.departments);
        EXPECT_EQ(reportRowTexts(doctorFormReport(), cr, {"patno", "amt"}), c.rows);
    }
    ReportRequest credit = doctorRequest(QDate(2026, 3, 1), QDate(2026, 3, 31), {{"Combo1", "CREDIT"}});
    credit.syrqcashcred = true;
    std::optional<ReportDefinition> report = buildReport(doctorFormReport(), credit);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->options.headings[0].endsWith(QStringLiteral(" OF CREDIT BILLS")));
}

TEST_F(ProReportFormsTest, TheDoctorFormWarnsOfABackwardsCodeRangeAndSaysWhenNothingMatches)
{
    auto form = openReportForm<docrpt>();
    typeReportText(form->docid, QStringLiteral("c3"));
    EXPECT_EQ(form->docid->text(), u"C3");
    // Queued before the second code is typed, since the warning comes up during the typing: C3 as
    // the first doctor is higher than C1 as the last.
    ui().expectMessage(QStringLiteral(" You cannot have the value in the Doctor Id From field bigger than the value "
                                      "in the Doctor Id To field"));
    typeReportText(form->todocid, QStringLiteral("C1"));
    ui().verifyDone();
    typeReportDate(form->fdate, QDate(2026, 3, 1));
    typeReportDate(form->ToDate, QDate(2026, 3, 31));
    form->PrintFrame1->setOutputKind(reportKind::Viewer);
    // The warning does not correct the range or block printing. The form still holds C3 to C1, no
    // code lies in it, and so the run ends with this message and no viewer.
    ui().expectMessage(QStringLiteral("No record found"));
    QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_FALSE(shownReportViewer());

    pickCodes({QStringLiteral("D3")});
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_EQ(form->deptList, QStringList{"D3"});
    // Unlike the department picker of the PRO form, this one takes an empty choice as no
    // departments, which means all of them for this report.
    pickCodes({});
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_TRUE(form->deptList.isEmpty()) << "escaping the picker clears the departments";
}

// ---- Chemist report ----

const QStringList kChemistFields{"grpfld", "sno", "regno", "pname", "billno", "amt"};

TEST_F(ProReportFormsTest, TheChemistReportNetsTheUsersDepartmentsCreditNotesAgainstItsChemistLines)
{
    // Set before the form is opened. The form turns the bracketed code into the list ('D3') and,
    // as the departments are then given, disables the button that would pick others.
    app().userDeptBill = QStringLiteral("{D3}");
    auto form = openReportForm<frmmisc>();
    EXPECT_EQ(form->txtdpt->text(), u"('D3')");
    EXPECT_FALSE(form->cmdselect->isEnabled()) << "a user who bills for departments reports on those";
    EXPECT_TRUE(form->chkboth->isChecked());
    typeReportDate(form->fdate, QDate(2026, 3, 1));
    typeReportDate(form->ToDate, QDate(2026, 3, 31));
    // The paper message comes up while the preview is being made, so it is queued before the
    // click.
    ui().expectMessage(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
    QTest::mouseClick(form->prevcomm, Qt::LeftButton);
    ui().verifyDone();
    // The 4 counts the chemist lines of D3 in March: CH1, CH2, CH4 and CH5. CH3 is of April, and
    // the credit notes do not move the bar.
    EXPECT_EQ(ui().progressMaxima(), (QList<qsizetype>{0, 4})) << "one progress window, its bar over the chemist lines";
    EXPECT_EQ(ui().waitTexts().count(QStringLiteral("Performing Task")), 1) << "and no plain wait window beside it";
    testform* viewer = shownReportViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->definition.headings[0], QStringLiteral("Chemist Report from 01/03/2026 To 31/03/2026"));
    delete viewer;
    // The box adds up the chemist lines alone, 50, 80, 30 and 20. The credit notes of 15 and 5 are
    // not taken off here, though they stand in the report with a minus.
    EXPECT_EQ(form->tamt->text(), u"180") << "the chemist total shows in its box";

    const ReportRequest r = chemistRequest(QDate(2026, 3, 1), QDate(2026, 3, 31), form->departments);
    // R4 has serial 2 but comes last among the chemist lines, because the date is sorted before
    // the serial and its line is of 31 March.
    EXPECT_EQ(reportRowTexts(chemistReport(), r, kChemistFields),
              (QStringList{"CHEMIST|1|R1|Asha Rao|CH1|50", "CHEMIST|4|R7|Vikram Das|CH4|30",
                           "CHEMIST|5|X1||CH5|20", "CHEMIST|2|R4|Asha Rao|CH2|80",
                           "CREDIT NOTE|1|R1|Asha Rao|CN1|-15", "CREDIT NOTE|2|R7|P8|CN2|-5"}))
        << "by date and serial; no registration, no name; a patient missing from the master by its code; "
           "the cancelled note, another department's note, a payment and April out";
    struct Case {
        const char* name;
        QVariantMap inputs;
        QStringList rows;   // grpfld|amt
    };
    // Each case switches chkboth off along with its own box on, and the signs stay as in the full
    // report: notes are negative even when listed alone.
    const Case cases[] = {
        {"chemist lines only", {{"chkboth", false}, {"chkchem", true}},
         {"CHEMIST|50", "CHEMIST|30", "CHEMIST|20", "CHEMIST|80"}},
        {"credit notes only: every amount negative", {{"chkboth", false}, {"chkcnote", true}},
         {"CREDIT NOTE|-15", "CREDIT NOTE|-5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportRowTexts(chemistReport(), chemistRequest(QDate(2026, 3, 1), QDate(2026, 3, 31), {"D3"}, c.inputs),
                                 {"grpfld", "amt"}),
                  c.rows);
    }
    EXPECT_EQ(columnSpecs(chemistReport().columns(chemistRequest(QDate(2026, 3, 1), QDate(2026, 3, 1), {}, {{"tname", ""}}))),
              QStringLiteral("Date:bdate:11:fixed:grpfld Serial_No.:sno:10:fixed:grpfld Regn_No.:regno:15:fixed:grpfld "
                             "Bill_No.:billno:15:fixed:grpfld Description:descr:25:fixed:grpfld "
                             "Amount:amt:13:fixed:grpfld:total"))
        << "a blank width drops the name";
}

TEST_F(ProReportFormsTest, AUserWithoutDepartmentsPicksThemAndPrintsTheNetTotal)
{
    auto form = openReportForm<frmmisc>();
    EXPECT_EQ(form->txtdpt->text(), u"('')");
    EXPECT_TRUE(form->cmdselect->isEnabled());
    // With no departments the list is a single empty text, which matches no line, so the preview
    // ends in this message and does not report on all departments.
    ui().expectMessage(QStringLiteral("Sorry No data found"));
    QTest::mouseClick(form->prevcomm, Qt::LeftButton);
    ui().verifyDone();

    pickCodes({QStringLiteral("D3"), QStringLiteral("D1")});
    QTest::mouseClick(form->cmdselect, Qt::LeftButton);
    // The codes stand in the order they were picked, each in quotes.
    EXPECT_EQ(form->txtdpt->text(), u"('D3','D1')");
    // On 12 March the one entry for these departments is credit note CN5 of D1 with 11. The
    // printed -11 therefore shows both that the picked D1 was used and that a note is turned
    // negative.
    typeReportDate(form->fdate, QDate(2026, 3, 12));
    typeReportDate(form->ToDate, QDate(2026, 3, 12));
    QTest::mouseClick(form->chkcnote, Qt::LeftButton);
    const QString text = printedWithoutToday([&] { QTest::mouseClick(form->prncomm, Qt::LeftButton); });
    EXPECT_TRUE(text.contains(QStringLiteral("Chemist Report from 12/03/2026 To 12/03/2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("-11"))) << "the laboratory's credit note of the day, negative";
    QTest::mouseClick(form->exitcomm, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

// ---- Range cases of the three forms ----

TEST_F(ProReportFormsTest, FromAndToOnOneDayReportThatWholeDayInEveryForm)
{
    // Each case holds a function from a day to row texts, so the three reports can share one table
    // and one loop although their requests differ.
    struct Case {
        const char* name;
        std::function<QStringList(QDate)> run;
        QDate day;
        QStringList rows;
    };
    // The day is passed as both From and To, and the request helpers turn it into its first
    // moment. The report itself has to stretch To over the whole day, or the bill at 23:59:30
    // would be missed.
    const auto pro = [](QDate day) {
        return reportRowTexts(proReport(), proRequest(day, day, {"D1"}, {"PR1", "PR2"}), {"patno", "bdate", "Amt"});
    };
    const auto doctor = [](QDate day) {
        return reportRowTexts(doctorFormReport(), doctorRequest(day, day), {"patno", "bdate", "amt"});
    };
    const auto chemist = [](QDate day) {
        return reportRowTexts(chemistReport(), chemistRequest(day, day, {"D3"}), {"regno", "bdate", "amt"});
    };
    // Times are shown to the minute, so 23:59:30 reads 23:59. The doctor report gives two lines
    // for R4 where the PRO report gives one, because the PRO request asks for D1 alone and the
    // Tablets line is in D3.
    const Case cases[] = {
        {"PRO: the bill at 23:59:30 of the day", pro, QDate(2026, 3, 31), {"R4|2026-03-31 23:59|100"}},
        {"PRO: the next day's midnight bill belongs to it", pro, QDate(2026, 4, 1), {"R5|2026-04-01 00:00|700"}},
        {"doctor: the bill at 23:59:30 of the day", doctor, QDate(2026, 3, 31),
         {"R4|2026-03-31 23:59|100", "R4|2026-03-31 23:59|80"}},
        {"doctor: the next day's midnight bill", doctor, QDate(2026, 4, 1),
         {"R5|2026-04-01 00:00|700", "R5|2026-04-01 00:00|90"}},
        {"chemist: the line and the note at 23:59:30", chemist, QDate(2026, 3, 31),
         {"R4|2026-03-31 23:59|80", "R7|2026-03-31 23:59|-5"}},
        {"chemist: the next day's midnight line and note", chemist, QDate(2026, 4, 1),
         {"R5|2026-04-01 00:00|90", "R5|2026-04-01 00:00|-7"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(c.day), c.rows) << c.name;
}

// Runs in a process of its own, with the PRO code as its first argument, and prints the rows of
// each run as one line for the parent to count.
VITALORA_CHILD(proDesk)
{
    openParentTestDatabase();
    // The cache is held in memory, so the child has to load its own; the parent's is out of its
    // reach.
    loadTuningCache();
    installDialogs(std::make_unique<ScriptedDialogs>());
    QTextStream out(stdout);
    // Repeated so that the two desks overlap for many runs and not just by chance in one.
    for (int i = 0; i < 15; ++i)
        out << "rows:"
            << reportRowTexts(proReport(), proRequest(QDate(2026, 3, 1), QDate(2026, 3, 31), {"D1", "D2"}, {args.value(0)}),
                              {"PRONAME", "patno"})
                   .join(u',')
            << '\n';
    return 0;
}

// Two desks print the PRO report at once for different PROs: each prints its own rows, the work
// table being each run's own.
TEST_F(ProReportFormsTest, TwoDesksPrintingForDifferentProsAtOnceEachPrintTheirOwnRows)
{
    // Both are started before either is waited for, as otherwise the second would print only after
    // the first had finished.
    Child first(QStringLiteral("proDesk"), {QStringLiteral("PR1")});
    Child second(QStringLiteral("proDesk"), {QStringLiteral("PR9")});
    const ChildResult a = first.wait(120000);
    const ChildResult b = second.wait(120000);
    ASSERT_EQ(a.exitCode, 0) << a.output.constData();
    ASSERT_EQ(b.exitCode, 0) << b.output.constData();
    // R1 stands there twice, once for D1 and once for D2, and R4 once, as its Tablets line is in
    // D3, which was not asked for. A row of the other desk in any run would change that line and
    // lower the count.
    EXPECT_EQ(a.output.count("rows:Ravi Kumar|R1,Ravi Kumar|R1,Ravi Kumar|R4,Ravi Kumar|R6\n"), 15) << a.output.constData();
    EXPECT_EQ(b.output.count("rows:PR9|R3\n"), 15) << b.output.constData();
}

}  // namespace pro_report_forms_test
}  // namespace vitalora::test
