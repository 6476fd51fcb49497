// Every report launcher of the program run as the clerk runs it, on one seeded hospital: the
// parameter form the launcher opens, every date box it shows typed (the period of March, an as-on
// day at its end), the picker lists it offers answered with the seeded codes, "Screen" chosen and
// Print pressed. The paper question of the report window is answered with Enter wherever it comes;
// any other message box fails the run, except the one a launcher without rows in the seed gives,
// which the table below names with the reason. What the report window shows is checked for stored
// stamps ("2026-03-02 09:00:00") and for numbers too wide for their column ("***"); the report's
// grand totals are the sums of its rows, and one of them is the sum SQL takes over the seeded
// tables, on the screen, in the report window's PDF, on the text printer and in a workbook. The
// run's table (launcher, rows printed, checks passed) goes to the test's output. Each report is
// also printed to every output (screen, PDF, text printer, HTML, workbook) and the outputs compared
// with each other as values: the amounts of the rows and totals, the grand totals and their counts,
// a zero that HTML and a workbook leave empty taken as 0.00.

#include "printed_output.h"
#include "report_outputs.h"
#include "standard_report_runs.h"
#include "support/hospital_rows.h"
#include "support/test_database.h"

#include "app/program_forms.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "printing/export_form.h"
#include "printing/print_frame.h"
#include "printing/report_viewer_form.h"
#include "reports/report_launchers.h"
#include "reports/report_parameters_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <iostream>

namespace vitalora::test {
namespace {

// One total of each report that has totals, against its own SQL over the seeded March (? and ?:
// the first instant of March and of April). A payment counts unless cancelled.
struct SqlTotal {
    const char* launcher;
    const char* column;
    const char* sql;
};
constexpr const char* kLive = " coalesce(cancel, 'N') <> 'Y' and bdate >= ? and bdate < ?";
const SqlTotal kSqlTotals[] = {
    {"launchBillRegister", "namt", "select sum(amt) from BILLS where discharge = 'Y' and disdate >= ? and disdate < ?"},
    {"launchAdmissionDischargeRegister", "amt",
     "select sum(totalamt) from BILLS where typ = 'I' and admission >= ? and admission < ?"},
    {"launchDeptWiseCollectionSummary", "totamt",
     "select sum(case when ptype = 'RF' then -amt else amt end) from PAYMENT where ptype in ('PA', 'AD', 'RF') and"},
    // The OPD lines billed, before their concessions, with what the admissions paid, less refunds.
    {"launchDeptWiseOpdRevenueSummary", "totamt",
     "select (select sum(t.amt) from BILLTR t join BILLS b on b.patno = t.patno where b.typ in ('O', 'G') and "
     "coalesce(t.status, 'N') <> 'C' and t.bdate >= ? and t.bdate < ?) + (select sum(case when p.ptype = 'RF' then "
     "-p.amt else p.amt end) from PAYMENT p join BILLS b on b.patno = p.patno where (p.ptype = 'RF' or p.ptype in "
     "('PA', 'AD') and b.typ = 'I') and coalesce(p.cancel, 'N') <> 'Y' and p.bdate >= ? and p.bdate < ?)"},
    {"launchAdmittedPatientReport", "paid",
     "select sum(p.amt) from PAYMENT p join BILLS b on b.patno = p.patno where p.ptype in ('PA', 'AD') and "
     "coalesce(p.cancel, 'N') <> 'Y' and b.typ = 'I' and b.admission >= ? and b.admission < ?"},
    // The lines of the picked department's services, net of their concessions, by registration date.
    {"launchReferByDoctorAdmittedPatientReport", "AMT",
     "select sum(t.amt * (100 - coalesce(t.consp, 0)) / 100) from BILLTR t join BILLS b on b.patno = t.patno "
     "join SERVICE s on s.code = t.icode where s.grp = 'LAB' and b.bdate >= ? and b.bdate < ?"},
    {"launchIpdRevenueSummary", "namt",
     "select sum(amt) from BILLS where typ = 'I' and discharge = 'Y' and disdate >= ? and disdate < ?"},
    {"launchDischargePatientReport", "credit",
     "select sum(p.amt) from PAYMENT p join BILLS b on b.patno = p.patno where p.ptype = 'CR' and "
     "coalesce(p.cancel, 'N') <> 'Y' and b.discharge = 'Y' and b.disdate >= ? and b.disdate < ?"},
    {"launchDetailRevenueReport", "gamt",
     "select sum(t.amt) from BILLTR t join SERVICE s on s.code = t.icode where t.bdate >= ? and t.bdate < ?"},
    {"launchCollectionSummaryReport", "pamt", "select sum(amt) from PAYMENT where ptype in ('PA', 'AD') and"},
    {"launchUserWiseCollectionReport", "AMT",
     "select sum(case when drcr = 'C' then amt else -amt end) from PAYMENT where"},
    {"launchServiceReport", "amt",
     "select sum(t.amt * (100 - coalesce(t.consp, 0)) / 100) from BILLTR t join SERVICE s on s.code = t.icode "
     "where t.bdate >= ? and t.bdate < ?"},
    {"launchPanelWiseRoomOccupancy", "total",
     "select count(*) from BILLS where typ = 'I' and Panel <> '' and admission < ? and "
     "(disdate is null or disdate >= ?)"},
    {"launchDepositExhaustList", "damt",
     "select sum(p.amt) from PAYMENT p join BILLS b on b.patno = p.patno where p.ptype in ('PA', 'AD') and "
     "coalesce(p.cancel, 'N') <> 'Y' and b.typ = 'I' and coalesce(b.discharge, 'N') <> 'Y' and b.admission < ?"},
    {"launchConsultantVisitSummaryReport", "TotAmt",
     "select sum(amt * (100 - coalesce(consp, 0)) / 100) from BILLTR where icode in (select code from CONSMAST) and"},
    {"launchConsultantShareReport", "Camt", "select sum(Camt) from consshare where tdate >= ? and tdate < ?"},
    {"launchConcessionReport", "conc",
     "select sum(amt * consp / 100) from BILLTR where consp > 0 and bdate >= ? and bdate < ?"},
    {"launchBillsPaymentRegister", "balance",
     "select sum(b.amt) - (select sum(case when p.ptype in ('PA', 'AD', 'CR') then p.amt else -p.amt end) "
     "from PAYMENT p join BILLS d on d.patno = p.patno where coalesce(p.cancel, 'N') <> 'Y' and d.discharge = 'Y' and "
     "d.disdate >= ? and d.disdate < ?) from BILLS b where b.discharge = 'Y' and b.disdate >= ? and b.disdate < ?"},
};

// The rows a report counts in its grand totals, against its own SQL over the seeded March: a
// cancelled receipt is listed but in no count.
struct SqlCount {
    const char* launcher;
    const char* sql;
};
const SqlCount kSqlCounts[] = {
    {"launchUserWiseCollectionReport", "select count(*) from PAYMENT where"},
};

// The inputs a launcher's form is typed with besides its dates, for a second run of it: the
// user-wise collection with its rows listed. empty: the rows (by receipt number, over the seeded
// March) that this run lists with an empty Amount cell on every output.
struct Typed {
    const char* launcher;
    const char* box;
    const char* text;
    const char* empty;
};
const Typed kSecondRuns[] = {{"launchUserWiseCollectionReport", "txtRequireDetails", "Y",
                              "select rectno from PAYMENT where cancel = 'Y' and bdate >= ? and bdate < ?"}};

double sqlTotal(const SqlTotal& t)
{
    QString sql = QString::fromLatin1(t.sql);
    if (sql.endsWith(u"where") || sql.endsWith(u"and"))
        sql += QLatin1String(kLive);
    const QDateTime march(QDate(2026, 3, 1), QTime(0, 0)), april(QDate(2026, 4, 1), QTime(0, 0));
    QVariantList values;
    for (qsizetype n = sql.count(u'?'), i = 0; i < n; ++i)
        values.append(i % 2 == 0 ? march : april);
    if (QLatin1String(t.launcher) == QLatin1String("launchPanelWiseRoomOccupancy"))
        values = {april, march}; // in the hospital at some time of March
    if (QLatin1String(t.launcher) == QLatin1String("launchDepositExhaustList"))
        values = {april}; // still in the hospital at the end of March
    return toNumber(openRecordset(SqlFragment(sql, values)).value(0));
}

// The launchers that print no rows from the seeded hospital: the message each gives instead and
// why the seed cannot give it rows.
struct NoRows {
    const char* launcher;
    const char* message;
    const char* why;
};
const NoRows kNoRows[] = {
    {"launchAdmissionUnderDeptWiseRevenue", "is not part of this version yet", "the report is not built"},
};

// A box a report gives on every run over the seed, as its rules ask, answered with OK.
struct Told {
    const char* launcher;
    const char* message;
};
const Told kToldEachRun[] = {
    {"launchPanelWiseRoomOccupancy", "Room Not Filled Of Patno I1"}, // the admission has no room line
};

const NoRows* noRowsOf(const QString& launcher)
{
    for (const NoRows& n : kNoRows)
        if (launcher == QLatin1String(n.launcher))
            return &n;
    return nullptr;
}

// The codes a picker button of the form hands back, from the seed. The panels are picked only for
// the panel reports, which ask for them: elsewhere a panel chosen narrows the report to it.
struct Pick {
    const char* button;
    QStringList codes;
    bool panelReportsOnly;
};
const Pick kPicks[] = {{"cmdMultiPanel", {"CGHS"}, true},
                       {"cmdBillRegisterSelectPanel", {"CGHS"}, true},
                       {"cmddepartmet", {"LAB"}, false},
                       {"cmdMultiConsultant", {"DR1"}, false},
                       {"cmdPackList", {"PK1"}, false}};

// The code ranges the clerk fills, both boxes with one seeded code (the other launchers list every
// consultant with the range left empty).
struct Range {
    const char* launcher;
    const char* from;
    const char* to;
    const char* code;
};
const Range kRanges[] = {{"launchListOfDoctors", "txtconcodeFrom", "txtconcodeTo", "DR1"},
                         {"launchConsultantWiseReport", "txtconcodeFrom", "txtconcodeTo", "DR1"},
                         {"launchIcdRegister", "txticdFrom", "txticdTo", "A09"}};

// A date box's day: the first of March for the start of a period, the last for its end and for an
// as-on day.
QDate typedDay(const QString& box)
{
    const bool last = box.endsWith(u"_1") || box.startsWith(u't') || box.contains(u"ason", Qt::CaseInsensitive);
    return last ? QDate(2026, 3, 31) : QDate(2026, 3, 1);
}

// Whether an output's text carries the amount: as the money cells print it, or as a bare number
// (a count, a workbook's value).
bool carries(const QString& text, double amount)
{
    return text.contains(formatAmount(amount)) || text.contains(QString::number(roundHalfEven(amount, 2), 'f', 2)) ||
           text.split(u'|').contains(QString::number(roundHalfEven(amount, 2)));
}

// The amounts of a report's rows as a text shows them (two decimals, grouped by commas), in paise
// without sign or side, zeros left out (HTML and workbooks leave them empty). Total lines are left
// to the grand totals' comparison: which total lines each writer prints (a group of one, the grand
// total when not asked for) is its own. Sorted.
QList<qint64> amountsIn(const QString& text)
{
    static const QRegularExpression totalLine(QStringLiteral("Total"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression money(QStringLiteral(R"((?<![\w.,/:])\d[\d,]*\.\d\d(?![\w/]))"));
    QList<qint64> amounts;
    for (const QString& line : text.split(u'\n')) {
        if (totalLine.match(line).hasMatch())
            continue;
        for (auto it = money.globalMatch(line); it.hasNext();) {
            const qint64 paise = qRound64(QString(it.next().captured(0)).remove(u',').toDouble() * 100);
            if (paise != 0)
                amounts.append(paise);
        }
    }
    std::sort(amounts.begin(), amounts.end());
    return amounts;
}

// A grand total as an output prints it: the count in its label and its amounts.
struct GrandTotal {
    QString count;
    QList<qint64> amounts;
    bool operator==(const GrandTotal&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GrandTotal& t)
{
    out << "(" << t.count.toStdString() << ")";
    for (qint64 a : t.amounts)
        out << " " << a;
    return out;
}

// The last grand total of an output: what follows its label up to the end of its line (pieces:
// the output cut into lines, or into the cells of a row for a workbook's "|" cells).
GrandTotal grandTotalIn(const QStringList& pieces, const QString& label, bool cells = false)
{
    static const QRegularExpression count(QStringLiteral(R"(^[^(]*\(\s*(\d+)\s*\))"));
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const QString line = QString(pieces[i]).replace(blanks, QStringLiteral(" "));
        const qsizetype at = line.lastIndexOf(label);
        if (at < 0)
            continue;
        GrandTotal t;
        const QRegularExpressionMatch counted = count.match(line.mid(at));
        t.count = counted.captured(1);
        if (!cells) {
            // Every number after the count, whole or not (a count column's total prints "6" in one
            // writer and "6.00" in another).
            static const QRegularExpression number(QStringLiteral(R"((?<![\d.,/:])\d[\d,]*(?:\.\d+)?(?![\d/]))"));
            for (auto it = number.globalMatch(line.mid(at + counted.capturedEnd(0))); it.hasNext();) {
                const qint64 paise = qRound64(QString(it.next().captured(0)).remove(u',').toDouble() * 100);
                if (paise != 0)
                    t.amounts.append(paise);
            }
            std::sort(t.amounts.begin(), t.amounts.end());
            return t;
        }
        for (qsizetype k = i + 1; k < pieces.size(); ++k) {
            if (pieces[k].trimmed().isEmpty())
                continue;
            bool number = false;
            const double v = pieces[k].toDouble(&number);
            if (!number)
                break;
            if (qRound64(v * 100) != 0)
                t.amounts.append(std::abs(qRound64(v * 100)));
        }
        std::sort(t.amounts.begin(), t.amounts.end());
        return t;
    }
    return {};
}

// An HTML page's text, a line per table row, the cells apart.
QStringList htmlLines(QString html)
{
    html.replace(u'\n', u' ');
    html.replace(u'\r', u' ');
    html.replace(QRegularExpression(QStringLiteral("</tr>|<br\\s*/?>|</p>"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("\n"));
    html.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.split(u'\n');
}

class ReportLaunchersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        prepareReportGround();
        registerProgramForms();
        seedHospital();
    }

    // A few days of March: OPD visits and bills, an admission of a panel patient discharged with
    // its bill, receipts, a refund, a credit note and a cancelled receipt; payments of the kinds and
    // sides the program stores (PA and AD received, RF and CR paid out).
    static void seedHospital()
    {
        executeQuery(SqlFragment(QStringLiteral("insert into PANEL (code, name) values ('CGHS', 'Central Govt')")));
        executeQuery(
            SqlFragment(QStringLiteral("insert into CONSMAST (code, Name, spl) values ('DR1', 'Dr Mehta', '')")));
        executeQuery(
            SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values ('LAB', 'Laboratory', 'Y')")));
        executeQuery(SqlFragment(QStringLiteral(
            "insert into SERVICE (code, name, grp, rate, type) values ('S1', 'Blood Count', 'LAB', 100, '1')")));
        registrationRow("O1", "O", stamp(2026, 3, 2, 9))
            .set("billno", "B1")
            .set("amt", 300.0)
            .set("Panel", "CGHS")
            .write();
        billLineRow("O1", "1", "S1", 300, stamp(2026, 3, 2, 9))
            .set("cons", "DR1")
            .set("visitno", 1)
            .set("fromdate", stamp(2026, 3, 2, 9))
            .set("todate", stamp(2026, 3, 2, 9))
            .write();
        paymentRow("R0001", "O1", "PA", 300, stamp(2026, 3, 2, 9, 5)).set("drcr", "C").write();
        registrationRow("G1", "G", stamp(2026, 3, 3, 11))
            .set("Pcode", "P2")
            .set("billno", "B2")
            .set("amt", 500.0)
            .write();
        billLineRow("G1", "1", "S1", 500, stamp(2026, 3, 3, 11)).set("cons", "DR1").write();
        paymentRow("R0002", "G1", "PA", 500, stamp(2026, 3, 3, 11, 5)).set("drcr", "C").write();
        paymentRow("R0003", "G1", "RF", 50, stamp(2026, 3, 3, 12)).set("drcr", "D").write();
        paymentRow("R0004", "G1", "PA", 200, stamp(2026, 3, 3, 12, 30)).set("drcr", "C").set("cancel", "Y").write();
        dischargedRow("I1", "I", stamp(2026, 3, 4, 8), stamp(2026, 3, 6, 10), "B3")
            .set("Pcode", "P3")
            .set("Panel", "CGHS")
            .set("dept", "LAB")
            .set("amt", 2000.0)
            .set("totalamt", 2000.0)
            .write();
        billLineRow("I1", "1", "S1", 2000, stamp(2026, 3, 4, 9)).set("cons", "DR1").write();
        paymentRow("R0005", "I1", "AD", 1500, stamp(2026, 3, 4, 8, 30)).set("drcr", "C").write();
        paymentRow("R0006", "I1", "CR", 100, stamp(2026, 3, 6, 9)).set("drcr", "D").write();
        seedRecordsAndStays();
    }

    // The admission's medical record (a disease code, the consultant's days by room type) and his
    // share of its bill; a patient admitted at the end of February still in bed R101 on his advance,
    // whose bill of March was cancelled with its discharge; an OPD visit cancelled with its receipt;
    // an OPD bill with a concession on its service line and a consultation; a package.
    static void seedRecordsAndStays()
    {
        const auto row = [](const char* table) { return TableRow(QString::fromLatin1(table)); };
        // Rooms charged by the night.
        seedSettings(QStringList{QStringLiteral("sychkoutty`Room checkout Type`97`N`1")});
        loadTuningCache();
        row("RTYPE").set("code", "GEN").set("name", "General ward").set("orderno", 1.0).write();
        row("ROOMMAST")
            .set("code", "R101")
            .set("name", "Bed 101")
            .set("rtype", "GEN")
            .set("rate", 800.0)
            .set("status", "O")
            .write();
        row("ICDMAST").set("code", "A09").set("Name", "Gastroenteritis").write();
        row("mrdm")
            .set("patno", "I1")
            .set("doa", stamp(2026, 3, 4, 8))
            .set("dod", stamp(2026, 3, 6, 10))
            .set("nod", 2.0)
            .set("icd1", "A09")
            .set("result", "Cured")
            .write();
        row("MRDTR")
            .set("PATNO", "I1")
            .set("CCODE", "DR1")
            .set("RTYPE", "GEN")
            .set("days", 2.0)
            .set("nop", 1.0)
            .write();
        row("consshare")
            .set("patno", "I1")
            .set("billno", "B3")
            .set("cons", "DR1")
            .set("Cshare", 20.0)
            .set("Camt", 400.0)
            .set("amt", 2000.0)
            .set("descr", "Consultation share")
            .set("tdate", stamp(2026, 3, 6, 10))
            .write();

        registrationRow("I2", "I", stamp(2026, 2, 28, 20)).set("Pcode", "P5").write();
        billLineRow("I2", "1", "R101", 800, stamp(2026, 2, 28, 20)).set("power", "R101").set("adate", "N").write();
        paymentRow("R0010", "I2", "AD", 5000, stamp(2026, 2, 28, 20, 15)).set("drcr", "C").write();
        row("BillRegister")
            .set("billno", "B4")
            .set("patno", "I2")
            .set("amt", 8000.0)
            .set("billdate", stamp(2026, 3, 10, 14))
            .set("cancel", "Y")
            .set("reason", "Discharge deferred")
            .set("username", "ADMIN")
            .write();

        patientRow("P4", "Ravi Kumar").write();
        patientRow("P5", "Sunil Das").write();
        registrationRow("O2", "O", stamp(2026, 3, 5, 10))
            .set("Pcode", "P4")
            .set("status", "C")
            .set("rmks", "Wrong patient")
            .write();
        billLineRow("O2", "1", "S1", 0, stamp(2026, 3, 5, 10))
            .set("rate", 0.0)
            .set("qty", 0.0)
            .set("rectno", "R0007")
            .set("cancel", "Y")
            .set("rmks", "Wrong patient")
            .set("username", "ADMIN")
            .write();
        paymentRow("R0007", "O2", "PA", 0, stamp(2026, 3, 5, 10, 5))
            .set("drcr", "C")
            .set("cancel", "Y")
            .set("descr", "Wrong patient")
            .set("cancreason", "Wrong patient")
            .write();

        registrationRow("G2", "G", stamp(2026, 3, 12, 11))
            .set("Pcode", "P2")
            .set("billno", "B5")
            .set("amt", 500.0)
            .set("consauth", "DIRECTOR")
            .write();
        billLineRow("G2", "1", "S1", 400, stamp(2026, 3, 12, 11)).set("consp", 25.0).set("cons", "DR1").write();
        billLineRow("G2", "2", "DR1", 200, stamp(2026, 3, 12, 11)).set("cons", "DR1").write();
        paymentRow("R0008", "G2", "PA", 500, stamp(2026, 3, 12, 11, 5)).set("drcr", "C").write();

        row("PACKMAST").set("code", "PK1").set("name", "Normal delivery").set("rate", 15000.0).write();
        row("PACKTR").set("packcode", "PK1").set("typ", "S").set("dcode", "S1").set("amount", 1000.0).write();
        row("PACKTR").set("packcode", "PK1").set("typ", "D").set("dcode", "LAB").set("amount", 14000.0).write();
    }

    // The launcher's form as the menu opens it, every date box typed and every picker answered.
    reppara* openForm(const ReportLauncher& launcher)
    {
        auto* form = new reppara;
        form->heading = launcher.heading;
        form->proc = launcher.proc;
        form->WhatIsThis = launcher.description;
        form->xrepsettings = std::make_shared<repSettings>(launcher.settings());
        form->load();
        form->show();
        form->activateWindow();
        form_ = form;
        for (QDateTimeEdit* box : form->findChildren<QDateTimeEdit*>()) {
            if (!box->isVisibleTo(form) || !box->isEnabled())
                continue;
            const QDate day = typedDay(box->objectName());
            box->setFocus();
            box->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(box, day.toString(QStringLiteral("ddMMyyyy")));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(box->date(), day) << box->objectName().toStdString() << " typed";
            typedBoxes_.insert(box->objectName());
        }
        for (const Range& range : kRanges)
            if (launcher.name == QLatin1String(range.launcher))
                for (const char* box : {range.from, range.to})
                    if (auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(box));
                        edit && edit->isVisibleTo(form)) {
                        edit->setFocus();
                        QTest::keyClicks(edit, QString::fromLatin1(range.code));
                        QTest::keyClick(edit, Qt::Key_Tab);
                    }
        const bool panelReport = launcher.name.contains(QStringLiteral("Panel")) ||
                                 launcher.name == QLatin1String("launchDeptWiseIndividualOpdCollection");
        for (const Pick& pick : kPicks)
            if (auto* button = form->findChild<QPushButton*>(QString::fromLatin1(pick.button));
                button && button->isVisibleTo(form) && button->isEnabled() && (panelReport || !pick.panelReportsOnly))
                pickCodes(button, pick.codes);
        return form;
    }

    // The box the launcher's report gives on every run, to be answered next.
    void expectTold(reppara* form)
    {
        for (const Told& told : kToldEachRun)
            if (form->proc == findReportLauncher(QString::fromLatin1(told.launcher))->proc)
                ui().expectMessage(QString::fromLatin1(told.message));
    }

    // Print pressed with the output kind chosen; told: the box the report gives on every run is
    // expected first.
    void print(reppara* form, int kind, bool told = true)
    {
        if (told)
            expectTold(form);
        form->PrintFrame1->setOutputKind(kind);
        QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
    }

    // One report as each output gives it: the screen's lines (the report window's texts of a line
    // side by side), the report window's PDF, the text printer's bytes, the HTML page and the
    // workbook's cells.
    struct Outputs {
        QStringList screen;
        QString pdf, text, html;
        QStringList workbook;
    };

    static QStringList screenLines(testform& viewer)
    {
        viewer.pages()->layoutAll();
        QStringList lines;
        for (const PrintedPage& page : viewer.pages()->pages().pages) {
            QMap<int, QMap<int, QString>> rows;
            for (const PageItem& item : page.items)
                if (item.kind == PageItem::Kind::Text && !item.text.trimmed().isEmpty())
                    rows[item.rect.top()][item.rect.left()] += item.text.trimmed() + u' ';
            for (const auto& row : rows)
                lines.append(QStringList(row.begin(), row.end()).join(u' '));
        }
        return lines;
    }

    // The launcher's report printed to every output; nullopt (after a failure) when the report
    // window did not come.
    std::optional<Outputs> everyOutput(const QString& stem, reppara* form)
    {
        print(form, reportKind::Viewer);
        ui().verifyDone();
        QPointer<testform> viewer = shownReportViewer();
        if (!viewer) {
            ADD_FAILURE() << "no report window";
            return std::nullopt;
        }
        Outputs out;
        out.screen = screenLines(*viewer);
        out.pdf = viewerPdfText(*viewer, ui());
        delete viewer.data();
        expectTold(form);
        out.text = QString::fromLatin1(
            textWriterBytes(ui(), modal(), home(), [&] { print(form, reportKind::TextPrint, false); }));
        const QString page = QDir(home()).filePath(stem + QStringLiteral(".html"));
        expectTold(form);
        modal().expectForm(QStringLiteral("frmhtmlfile"), [page](QWidget* w) {
            auto* dialog = static_cast<frmhtmlfile*>(w);
            dialog->opthtml->setFocus();
            QTest::keyClick(dialog->opthtml, Qt::Key_Space);
            dialog->Text1->setFocus();
            dialog->Text1->selectAll();
            QTest::keyClicks(dialog->Text1, page);
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        ui().expectMessage(QStringLiteral("The report was saved in ") + QDir::toNativeSeparators(page));
        print(form, reportKind::Html, false);
        modal().verifyDone();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmViewHTML"))
                w->deleteLater();
        QFile html(page);
        EXPECT_TRUE(html.open(QIODevice::ReadOnly));
        out.html = QString::fromUtf8(html.readAll());
        const QString workbook = QDir(home()).filePath(stem + QStringLiteral(".xlsx"));
        expectTold(form);
        expectWorkbookExport(modal(), ui(), workbook);
        print(form, reportKind::Html, false);
        modal().verifyDone();
        out.workbook = workbookCells(workbook);
        ui().verifyDone();
        return out;
    }

    // The outputs of one run compared as values; count: the grand total's count SQL gives, if any.
    void compareOutputs(const Outputs& out, const std::optional<int>& count)
    {
        const QList<qint64> screen = amountsIn(out.screen.join(u'\n'));
        EXPECT_EQ(amountsIn(out.pdf), screen) << "PDF against the screen:\n"
                                              << out.pdf.toStdString() << "\nscreen:\n"
                                              << out.screen.join(u'\n').toStdString();
        EXPECT_EQ(amountsIn(out.text), screen) << "text against the screen:\n" << out.text.toStdString();
        EXPECT_EQ(amountsIn(htmlLines(out.html).join(u'\n')), screen)
            << "HTML against the screen:\n"
            << htmlLines(out.html).join(u'\n').toStdString() << "\nscreen:\n"
            << out.screen.join(u'\n').toStdString();
        const GrandTotal onScreen = grandTotalIn(out.screen, QStringLiteral("Grand Total ("));
        if (onScreen.count.isEmpty())
            return;
        EXPECT_EQ(grandTotalIn(out.pdf.split(u'\n'), QStringLiteral("G. Total (")), onScreen) << "PDF";
        EXPECT_EQ(grandTotalIn(out.text.split(u'\n'), QStringLiteral("G.Total:(")), onScreen) << "text";
        EXPECT_EQ(grandTotalIn(htmlLines(out.html), QStringLiteral("Grand total (")), onScreen) << "HTML";
        EXPECT_EQ(grandTotalIn(out.workbook, QStringLiteral("Grand total ("), true), onScreen) << "workbook";
        if (count) {
            EXPECT_EQ(onScreen.count, QString::number(*count)) << "the rows counted, by SQL";
        }
    }

    // A row listed with its amount empty on every output: its line (the PDF's first line of it)
    // carries no amount, and in the workbook the cell after its receipt number is no number.
    static void expectListedWithoutAmount(const Outputs& out, const QString& rectno)
    {
        static const QRegularExpression money(QStringLiteral(R"(\d\.\d\d)"));
        const QList<std::pair<const char*, QStringList>> outputs{{"screen", out.screen},
                                                                 {"PDF", out.pdf.split(u'\n')},
                                                                 {"text", out.text.split(u'\n')},
                                                                 {"HTML", htmlLines(out.html)}};
        for (const auto& [name, lines] : outputs) {
            const auto line =
                std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(rectno); });
            if (line == lines.end()) {
                ADD_FAILURE() << rectno.toStdString() << " not listed on the " << name;
                continue;
            }
            EXPECT_FALSE(money.match(*line).hasMatch()) << name << ": " << line->toStdString();
        }
        const qsizetype at = out.workbook.indexOf(rectno);
        ASSERT_GE(at, 0) << rectno.toStdString() << " not listed in the workbook";
        bool number = false;
        out.workbook.value(at + 1).toDouble(&number);
        EXPECT_FALSE(number) << "workbook: " << out.workbook.value(at + 1).toStdString();
    }

    QSet<QString> typedBoxes_;

    void TearDown() override
    {
        delete form_.data();
        DbTest::TearDown();
    }

    QPointer<reppara> form_;
};

TEST_F(ReportLaunchersTest, EveryLauncherPrintsItsRowsWithoutStampsOrStarsOnEitherEngine)
{
    registerReportOutputForms();
    ui().enterWheneverShown(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
    static const QRegularExpression stamp(QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d(:\d\d)?)"));
    std::cout << "launcher | rows printed | checks passed (" << engineName().toStdString() << ")\n";
    int run = 0, withRows = 0;
    QSet<QString> sqlChecked;
    for (const ReportLauncher& launcher : reportLaunchers()) {
        SCOPED_TRACE(launcher.name.toStdString());
        const NoRows* none = noRowsOf(launcher.name);
        reppara* form = openForm(launcher);
        if (none)
            ui().expectMessage(QString::fromLatin1(none->message));
        print(form, reportKind::Viewer);
        ui().verifyDone();
        QPointer<testform> viewer = shownReportViewer();
        ++run;
        QStringList checks;
        qsizetype rows = 0;
        if (none) {
            EXPECT_FALSE(viewer) << "a launcher listed without rows shows no report";
            delete viewer.data();
            checks << QStringLiteral("said: ") + QString::fromLatin1(none->message).trimmed() + QStringLiteral(" (") +
                          QString::fromLatin1(none->why) + u')';
        } else if (viewer) {
            rows = viewer->definition.rs ? viewer->definition.rs->recordCount() : 0;
            EXPECT_GT(rows, 0);
            const QString all = viewerTexts(*viewer).join(u'\n');
            EXPECT_FALSE(all.contains(stamp)) << all.toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("***"))) << all.toStdString();
            checks << (all.contains(stamp) ? "stamp!" : "no stamp")
                   << (all.contains(QStringLiteral("***")) ? "stars!" : "no ***");
            // Each grand total printed is the sum of the report's rows; the one SQL sums is the
            // same on every output.
            const ViewerReport& d = viewer->definition;
            int totals = 0;
            std::optional<double> bySql;
            for (const auto& entry : *d.COLL) {
                const prnclass& c = *entry.value;
                if (c.gtotal != u"Y" || !d.rs || d.rs->fieldIndex(c.varname.trimmed()) < 0)
                    continue;
                double sum = 0;
                for (d.rs->moveFirst(); !d.rs->eof(); d.rs->moveNext())
                    sum += toNumber(d.rs->value(c.varname.trimmed()));
                EXPECT_NEAR(d.labelcoll->item(c.varname).gtot, sum, 0.005) << c.varname.toStdString();
                for (const SqlTotal& t : kSqlTotals)
                    if (launcher.name == QLatin1String(t.launcher) && c.varname.trimmed() == QLatin1String(t.column)) {
                        bySql = sqlTotal(t);
                        EXPECT_NEAR(d.labelcoll->item(c.varname).gtot, *bySql, 0.005) << t.column << " by SQL";
                        EXPECT_TRUE(carries(all, *bySql)) << t.column << " on the screen";
                        checks << QStringLiteral("%1 = SQL on screen").arg(c.CAPTION.trimmed());
                        sqlChecked.insert(QLatin1String(t.launcher));
                    }
                ++totals;
            }
            if (totals > 0)
                checks << QStringLiteral("%1 totals = row sums").arg(totals);
            if (bySql) {
                const QString pdf = viewerPdfText(*viewer, ui());
                EXPECT_TRUE(carries(pdf.section(QStringLiteral("G. Total ("), 1), *bySql)) << pdf.toStdString();
                delete viewer.data();
                expectTold(form); // before the text writer's save questions
                const QString text = QString::fromLatin1(
                    textWriterBytes(ui(), modal(), home(), [&] { print(form, reportKind::TextPrint, false); }));
                EXPECT_TRUE(carries(text.section(QStringLiteral("G.Total:("), 1), *bySql)) << text.toStdString();
                const QString workbook = QDir(home()).filePath(launcher.name + QStringLiteral(".xlsx"));
                expectTold(form); // before the export dialog's questions
                expectWorkbookExport(modal(), ui(), workbook);
                print(form, reportKind::Html, false);
                modal().verifyDone();
                const QString cells = workbookCells(workbook).join(u'|');
                EXPECT_TRUE(carries(cells.section(QStringLiteral("Grand total ("), 1), *bySql)) << cells.toStdString();
                checks << QStringLiteral("PDF, text and workbook = SQL");
            }
            withRows += rows > 0;
            delete viewer.data();
        } else {
            ADD_FAILURE() << "no report window and no reason listed";
            checks << QStringLiteral("no window!");
        }
        ui().verifyDone();
        std::cout << launcher.name.toStdString() << " | " << rows << " | " << checks.join(u',').toStdString() << "\n";
        delete form_.data();
    }
    std::cout << run << " launchers run, " << withRows << " printed rows; date boxes typed: "
              << QStringList(typedBoxes_.cbegin(), typedBoxes_.cend()).join(u',').toStdString() << "\n";
    EXPECT_EQ(run, reportLaunchers().size());
    EXPECT_TRUE(typedBoxes_.contains(QStringLiteral("fdatenew_0")) &&
                typedBoxes_.contains(QStringLiteral("fdatenew_1")))
        << "the total revenue report's date boxes";
    for (const SqlTotal& t : kSqlTotals)
        EXPECT_TRUE(sqlChecked.contains(QLatin1String(t.launcher))) << t.launcher << " printed no total " << t.column;
    for (const NoRows& n : kNoRows) {
        bool known = false;
        for (const ReportLauncher& launcher : reportLaunchers())
            known = known || launcher.name == QLatin1String(n.launcher);
        EXPECT_TRUE(known) << n.launcher << " is no launcher";
    }
}

TEST_F(ReportLaunchersTest, EveryLauncherPrintsTheSameRowsAndTotalsOnEveryOutput)
{
    registerReportOutputForms();
    ui().enterWheneverShown(QStringLiteral("Some fields in this report will not be Printed in this paper size."));
    int compared = 0;
    for (const ReportLauncher& launcher : reportLaunchers()) {
        if (noRowsOf(launcher.name))
            continue;
        std::optional<int> count;
        for (const SqlCount& c : kSqlCounts)
            if (launcher.name == QLatin1String(c.launcher))
                count = int(toNumber(openRecordset(SqlFragment(QString::fromLatin1(c.sql) + QLatin1String(kLive),
                                                               {QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                                                QDateTime(QDate(2026, 4, 1), QTime(0, 0))}))
                                         .value(0)));
        std::vector<const Typed*> runs{nullptr};
        for (const Typed& t : kSecondRuns)
            if (launcher.name == QLatin1String(t.launcher))
                runs.push_back(&t);
        for (const Typed* typed : runs) {
            SCOPED_TRACE(launcher.name.toStdString() +
                         (typed ? std::string(" with ") + typed->box + " " + typed->text : std::string()));
            reppara* form = openForm(launcher);
            if (typed) {
                auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(typed->box));
                ASSERT_TRUE(box);
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, QString::fromLatin1(typed->text));
                QTest::keyClick(box, Qt::Key_Tab);
            }
            if (const std::optional<Outputs> out =
                    everyOutput(launcher.name + (typed ? QStringLiteral("-typed") : QString()), form)) {
                compareOutputs(*out, count);
                if (typed && typed->empty) {
                    Recordset empty = openRecordset(
                        SqlFragment(QString::fromLatin1(typed->empty), {QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                                                        QDateTime(QDate(2026, 4, 1), QTime(0, 0))}));
                    EXPECT_FALSE(empty.eof()) << "the fixture lists such a row";
                    for (; !empty.eof(); empty.moveNext())
                        expectListedWithoutAmount(*out, nullToText(empty.value(0)).trimmed());
                }
                ++compared;
            }
            delete form_.data();
        }
    }
    EXPECT_GT(compared, 0);
}

} // namespace
} // namespace vitalora::test
