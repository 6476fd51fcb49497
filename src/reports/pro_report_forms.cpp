/*
 * Defines three reports (bills by PRO, bills by referring doctor, chemist lines with credit notes)
 * and the three form windows that run them. A window builds its controls, restores its remembered
 * inputs, and on print or preview takes a request from its frame, adds the codes picked in dialogs
 * and hands the frame a function that makes the definition. The definition then supplies the
 * columns and the rows. The PRO and chemist reports fill a temporary work table and read it back
 * sorted, while the doctor report renames its inputs and borrows the rows of the standard report.
 * Control names double as request keys, so forms and definitions must change together.
 */
#include "reports/pro_report_forms.h"

#include "billing/bill_checks.h"
#include "billing/payment_kinds.h"
#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/consultant_standard_reports.h"
#include "reports/department_services_report.h"
#include "reports/price_list_reports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

namespace pro_report_forms {

// The chemist form's department list as it shows it: ('A','B'), or ('') when it holds none.
QString chemistDepartmentsText(const QStringList& codes)
{
    return codes.isEmpty() ? QStringLiteral("('')") : departmentListText(codes);
}

// One bill's net amount in one department, a row of the PRO report.
TableDef proWorkTable()
{
    // The width of patno is read back by proReport to cut long registration numbers, so a change
    // of char(10) here moves that cut with it. Cname holds the consultant's code, not a name.
    return TableDef::make(QStringLiteral("TmpProRep"),
                          {QStringLiteral("sno,sno float null"), QStringLiteral("patno,patno char(10) null"),
                           QStringLiteral("Pcode,Pcode char(10) null"), QStringLiteral("Cname,Cname varchar(40) null"),
                           QStringLiteral("Bdate,Bdate datetime null"), QStringLiteral("Amt,Amt float null"),
                           QStringLiteral("panel,panel char(10) null"), QStringLiteral("Dept,Dept char(10) null"),
                           QStringLiteral("PRONAME,PRONAME varchar(100) null")},
                          {}, true);
}

// A chemist line or a credit note, a row of the chemist report. The patient's name is one column,
// wide enough for the patient master's names.
TableDef chemistWorkTable()
{
    // Billno takes chemsno for a chemist line and rectno for a credit note. The grpfld text is
    // CHEMIST or CREDIT NOTE, and the report groups on it.
    return TableDef::make(QStringLiteral("tmpchemist"),
                          {QStringLiteral("sno,sno integer not null"), QStringLiteral("Regno,regno char(30) null"),
                           QStringLiteral("pname,pname char(100) null"), QStringLiteral("Billno,billno char(30) null"),
                           QStringLiteral("Ward,ward char(40) null"), QStringLiteral("Descr,Descr varchar(255) null"),
                           QStringLiteral("BDATE,BDATE datetime null"), QStringLiteral("amt,amt float null"),
                           QStringLiteral("grpfld,grpfld char(15) null")},
                          {}, true);
}

// A bill line is live unless marked Y; a line without a mark stays.
const QString kLiveLine = QStringLiteral(" and (t.cancel is null or t.cancel <> 'Y')");

// The form used for matching only: " c01 " and "C01" both give "C01", and a null code gives the
// empty text. The stored spelling is kept apart from it.
QString consultantKey(const QVariant& code)
{
    return nullToText(code).trimmed().toUpper();
}

// The PRO each consultant's bills go under: of the chosen PROs the consultant is attached to, the
// one of the lowest code, by its name in the PRO master (its code when the master lacks it). The
// consultants are matched trimmed and in capitals; the answer is a case on the bill's consultant
// code (the column given), one branch per code of the chosen PROs' consultants as stored.
SqlFragment proNameOfConsultant(const QStringList& pros, const QString& consultant)
{
    // The order by code at the end of this query decides the result: the loop keeps the first PRO
    // it meets for a consultant, which is the lowest code only because of that order.
    SqlFragment sql(QStringLiteral("select t.code, t.cons, ") + nameOrCode(QStringLiteral("m"), QStringLiteral("t.code")) +
                    QStringLiteral(" as proname from PROTR t left join PROMAST m on m.code = t.code where t.code in "));
    sql += sqlInList(pros, false, false, QString(), true);
    sql += QStringLiteral(" order by t.code");
    QHash<QString, QString> names;
    QStringList codes;
    // Two lists grow side by side: one name per consultant key, and each stored spelling of the
    // code. With rows P1/"c01" and P2/"C01 ", the key C01 gets P1's name on the first row and
    // keeps it on the second, while both spellings are listed and get a branch with P1's name.
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        const QVariant code = rs.value(QStringLiteral("cons"));
        const QString cons = consultantKey(code);
        if (!names.contains(cons))
            names.insert(cons, nullToText(rs.value(QStringLiteral("proname"))).trimmed());
        // A null code gets no branch, as no comparison in SQL would match it. The test is exact,
        // so spellings that differ in case or blanks stay separate, which the case on the raw bill
        // column needs.
        if (!isNull(code) && !codes.contains(code.toString()))
            codes.append(code.toString());
    }
    SqlFragment name(QStringLiteral("case ") + consultant);
    // Codes and names are bound as values, so a quote in a PRO's name cannot end the SQL text
    // early.
    for (const QString& code : codes)
        name += SqlFragment(QStringLiteral(" when ? then ?"), {code, names.value(consultantKey(code))});
    // The else keeps the name an empty text instead of null for a bill whose code matches no
    // branch.
    name += QStringLiteral(" else '' end");
    return name;
}

QString proPanelName(const ReportRequest& r)
{
    return lookupByCode(r.text(QStringLiteral("tpanel")).trimmed(), QStringLiteral("Panel"), nullptr, nullptr,
                        QStringLiteral("Name"));
}

}  // namespace pro_report_forms

// --- definitions ---

QString proReportMissingChoice(const ReportRequest& request)
{
    // The answer is the object name of the button to focus, or empty when both lists are filled.
    // Departments are tested first, so with both lists empty the user sees one message now and the
    // PRO message on the next try. Renaming deptbtn or PROBTN on the form breaks the focus step.
    if (request.collection(QStringLiteral("deptList")).isEmpty()) {
        msgBox(QStringLiteral("Please select a Dept. "), MsgButtons::Ok, MsgIcon::Exclamation);
        return QStringLiteral("deptbtn");
    }
    if (request.collection(QStringLiteral("proList")).isEmpty()) {
        msgBox(QStringLiteral("Please select a PRO "), MsgButtons::Ok, MsgIcon::Exclamation);
        return QStringLiteral("PROBTN");
    }
    return QString();
}

// Both parts of the definition are functions of the request alone, so they hold no pointer to the
// form. The rows function answers nullopt to end the run without a report.
ReportProcedure proReport(ReportProgress progress)
{
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        // The text given here is the name of a width box on the form, and it must be spelled as in
        // the list passed to reportWidthBoxes.
        const auto width = [&r](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
        // Grouping on PRONAME relies on the closing select sorting by PRONAME first; otherwise one
        // PRO's rows would be split over several groups.
        const ReportColumnOptions plain = groupedBy(QStringLiteral("PRONAME"));
        // Used for columns whose work table field holds a code: it copies the shared options and
        // adds the table that code belongs to, leaving the plain options untouched for the other
        // columns.
        const auto master = [&plain](const char* table) {
            ReportColumnOptions options = plain;
            options.masttabname = QString::fromLatin1(table);
            return options;
        };
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Sno"), QStringLiteral("(SNO)"), width("txtSNo"), plain);
        addReportColumn(columns, QStringLiteral("Regn No"), QStringLiteral("patno"), width("txtpatno"), plain);
        addReportColumn(columns, QStringLiteral("DATE"), QStringLiteral("bdate"), width("txtdate"), plain);
        addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("Pcode"), width("txtname"),
                        master("Patient"));
        addReportColumn(columns, QStringLiteral("CONSULTANT"), QStringLiteral("cname"), width("Tcons"),
                        master("CONSMAST"));
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("Amt"), 11, totalled(plain));
        // With one panel chosen the query keeps that panel's bills only and the heading names it,
        // so a column repeating it on each row is left out.
        if (r.text(QStringLiteral("tpanel")).trimmed().isEmpty())
            addReportColumn(columns, QStringLiteral("Panel"), QStringLiteral("Panel"), width("txtpanel"), master("Panel"));
        addReportColumn(columns, QStringLiteral("Department"), QStringLiteral("Dept"), width("txtdcode"), master("Dmast"));
        return columns;
    };
    p.rows = [progress](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        using namespace pro_report_forms;
        // The form tests this before it starts a run. The repeat covers a caller that brings its
        // own request, so the in-lists below are not built from empty choices.
        if (!proReportMissingChoice(r).isEmpty())
            return std::nullopt;
        const ReportPeriod period = reportDays(r, QStringLiteral("kvdate1"), QStringLiteral("kvDate2"));
        const QStringList pros = r.collection(QStringLiteral("proList"));
        const QString panel = r.text(QStringLiteral("tpanel")).trimmed();
        const QString type = r.text(QStringLiteral("CashCredCombo"));

        // Each bill of a consultant of a chosen PRO, with its net amount in each chosen department.
        SqlFragment sql(QStringLiteral("b.patno, b.pcode, b.cons, b.panel, b.bdate, s.grp, "
                                       "sum(t.amt * (100 - coalesce(t.consp, 0)) / 100) as sumamt from BILLS b "
                                       "inner join BILLTR t on t.patno = b.patno inner join SERVICE s on s.code = t.icode "
                                       "where"));
        // This is the first condition after the where, so the ones added later all begin with
        // "and". Keep it first.
        sql += periodCondition(QStringLiteral("b.bdate"), period);
        // A subquery and not a join to PROTR: a consultant attached to two chosen PROs would
        // otherwise bring each bill line twice and double the amount. Which of the two PROs the
        // bill is listed under is settled by proNameOfConsultant.
        sql += QStringLiteral(" and b.cons in (select cons from PROTR where code in ") +
               sqlInList(pros, false, false, QString(), true) + QStringLiteral(")");
        sql += QStringLiteral(" and s.grp in ") +
               sqlInList(r.collection(QStringLiteral("deptList")), false, false, QString(), true);
        // Only these two words narrow the bills. BOTH, or an empty text, adds no condition.
        if (type == u"CASH" || type == u"CREDIT")
            sql += SqlFragment(QStringLiteral(" and b.CASHCREDIT = ?"), {type});
        if (!panel.isEmpty())
            sql += SqlFragment(QStringLiteral(" and b.panel = ?"), {panel});
        // The mark is read on the bill line, so a bill with one cancelled line keeps its other
        // lines in the sum. Unticked, cancelled lines are counted too.
        if (r.isChecked(QStringLiteral("chkCANREC")))
            sql += kLiveLine;
        // One row per bill and department. Lines of 500 with consp 10 and 200 with a null consp in
        // the same department give 450 + 200 = 650.
        sql += QStringLiteral(" group by b.patno, b.pcode, b.cons, b.panel, b.bdate, s.grp");

        // The fill is a single statement that cannot ask between rows, so this is the one point
        // where the run checks whether it should go on.
        if (!reportGoesOn(progress, 0, QString()))
            return std::nullopt;
        // The rows as the record writer would store them: the char columns right-trimmed, no text
        // Null, the date to the minute, the amount to the paisa by roundHalfEven; a registration
        // number wider than the column (a wider numbering set) cut to it, as the writer cut it.
        const Dialect& dialect = dbConnection().dialect();
        const TableDef table = proWorkTable();
        // Taken from the table definition and not written as a number, so the cut and the column
        // cannot drift apart.
        const QString patnoWidth = QString::number(table.column(QStringLiteral("patno"))->width);
        // The inner query q numbers the rows by date, registration number and department and finds
        // the PRO name; the outer select trims and rounds. The insert names its columns in the
        // order of the select, which differs from the table's own order, so a column added to one
        // list must be added at the same place in the other.
        SqlFragment fill(QStringLiteral("insert into TmpProRep (sno, patno, Pcode, Cname, panel, Bdate, Dept, Amt, PRONAME) "
                                        "select q.sno, coalesce(substr(rtrim(q.patno), 1, ") +
                         patnoWidth +
                         QStringLiteral("), ''), coalesce(rtrim(q.pcode), ''), "
                                        "coalesce(q.cons, ''), coalesce(rtrim(q.panel), ''), ") +
                         dialect.minuteStart(QStringLiteral("q.bdate")) +
                         QStringLiteral(", coalesce(rtrim(q.grp), ''), ") +
                         paiseHalfEvenSql(QStringLiteral("coalesce(q.sumamt, 0.0) * 100.0")) +
                         QStringLiteral(", q.proname from (select row_number() over (order by b.bdate, b.patno, s.grp) as sno, "));
        // The pieces are appended in the order in which they stand in the statement: the bound
        // values of this case come before those of the where conditions, and swapping the pieces
        // would pair values with the wrong placeholders.
        fill += proNameOfConsultant(pros, QStringLiteral("b.cons"));
        fill += QStringLiteral(" as proname, ");
        // This piece starts with the plain column list and not with "select", because the select,
        // the row number and the name are already in place before it.
        fill += sql;
        fill += QStringLiteral(") q order by q.sno");
        // The table is made anew here, so rows of an earlier run on this connection do not show up
        // in this one.
        refillRunWorkTable(table, fill);

        QString heading = QStringLiteral("PRO Report  From ") + headingDate(period.from) + QStringLiteral(" To ") +
                          headingDate(period.to);
        if (!panel.isEmpty())
            heading += QStringLiteral(" For Panel ") + proPanelName(r);
        options.headings[0] = heading;
        // PRONAME comes first for the grouping. Within a PRO the rows go by registration number,
        // and sno then keeps one patient's rows in date and department order.
        return openRecordset(SqlFragment(QStringLiteral("select * from TmpProRep order by PRONAME, patno, sno")));
    };
    return p;
}

// The columns are laid out here, but the rows come from the standard report, so the field names
// below must be those its DoctorForm layout delivers.
ReportProcedure doctorFormReport()
{
    // Made once and captured by value in the rows function, which runs after this function has
    // returned.
    const ReportProcedure standard = referByDoctorReport(ReferByDoctorLayout::DoctorForm);
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        const auto width = [&r](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
        // The group is the doctor, so the amounts are totalled per cname.
        const ReportColumnOptions plain = groupedBy(QStringLiteral("cname"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("DATE"), QStringLiteral("bdate"), width("tdate"), plain);
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("patno"), width("tregno"), plain);
        addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("pname"), width("tname"), plain);
        addReportColumn(columns, QStringLiteral("Doctor Name"), QStringLiteral("cname"), width("Tcons"), plain);
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("AMT"), 12, totalled(plain));
        addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("Descr"), width("tserv"), plain);
        addReportColumn(columns, QStringLiteral("Dept."), QStringLiteral("GRP"), width("tdep"), plain);
        return columns;
    };
    p.rows = [standard](const ReportRequest& r, ReportRunOptions& options) {
        // The form's inputs under the standard report's names. A cash or credit choice left in the
        // hidden list (the hospital does not bill apart) is no choice, in the heading too.
        ReportRequest inputs = r;
        // The changes go into a copy because tdate has two meanings: on this form it is the width
        // box of the date column, for the standard report it is the last day. Written into the
        // original request, the date would reach the column widths. The first day, fdate, stays
        // under its own name.
        inputs.inputs.insert(QStringLiteral("tdate"), r.date(QStringLiteral("ToDate")));
        inputs.inputs.insert(QStringLiteral("txtconcodeFrom"), r.text(QStringLiteral("docid")));
        inputs.inputs.insert(QStringLiteral("txtconcodeTo"), r.text(QStringLiteral("todocid")));
        inputs.inputs.insert(QStringLiteral("comPatType"),
                             r.syrqcashcred ? r.text(QStringLiteral("Combo1")) : QStringLiteral("BOTH"));
        inputs.inputs.insert(QStringLiteral("chkHideCancelReceipts"), r.isChecked(QStringLiteral("HIDEBILL")));
        // The picked departments go over under the key colldpt, the one pickedReportCodes reads.
        inputs.collections.insert(QStringLiteral("colldpt"), r.collection(QStringLiteral("deptList")));
        return standard.rows(inputs, options);
    };
    return p;
}

// The caller may pass a null chemistTotal and then gets no total back. When given, it is filled
// only after the chemist lines were read to the end.
ReportProcedure chemistReport(ReportProgress progress, std::shared_ptr<std::optional<double>> chemistTotal)
{
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        const auto width = [&r](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
        const ReportColumnOptions plain = fixedWidth(groupedBy(QStringLiteral("grpfld")));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), 11, plain);
        addReportColumn(columns, QStringLiteral("Serial No."), QStringLiteral("sno"), width("tsno"), plain);
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("regno"), width("tregno"), plain);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pname"), width("tname"), plain);
        addReportColumn(columns, QStringLiteral("Bill No."), QStringLiteral("billno"), width("tbillno"), plain);
        addReportColumn(columns, QStringLiteral("Description"), QStringLiteral("descr"), width("tdescr"), plain);
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 13, totalled(plain));
        return columns;
    };
    p.rows = [progress, chemistTotal](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        const ReportPeriod period = reportDays(r, QStringLiteral("fdate"), QStringLiteral("ToDate"));
        // Built once and put into both queries, so chemist lines and credit notes are held to the
        // same departments.
        const SqlFragment departments =
            sqlInList(r.collection(QStringLiteral("departments")), false, false, QString(), true);
        const bool both = optionChosen(r, QStringLiteral("chkboth"), true);
        // The progress window's bar runs over the chemist lines, moved on every fifth.
        RowProgress bar(0);
        QList<RecordBuffer> rows;
        // Shared by both parts so that their rows have the same fields, named as in
        // chemistWorkTable. The caller names the source column of the bill number and passes the
        // amount with its sign already set.
        const auto add = [&rows](int sno, const Recordset& rs, const char* billno, double amount, const char* group) {
            RecordBuffer row;
            addUpdateField(row, QStringLiteral("sno"), sno);
            addUpdateField(row, QStringLiteral("Regno"), rs.value(QStringLiteral("patno")));
            addUpdateField(row, QStringLiteral("pname"), rs.value(QStringLiteral("pname")));
            addUpdateField(row, QStringLiteral("Billno"), rs.value(QString::fromLatin1(billno)));
            addUpdateField(row, QStringLiteral("Ward"), QString());
            addUpdateField(row, QStringLiteral("Descr"), rs.value(QStringLiteral("descr")));
            addUpdateField(row, QStringLiteral("BDATE"), rs.value(QStringLiteral("bdate")));
            addUpdateField(row, QStringLiteral("amt"), amount);
            addUpdateField(row, QStringLiteral("grpfld"), QString::fromLatin1(group));
            rows.append(std::move(row));
        };

        // Both runs the two parts one after the other into the same list of rows; a single choice
        // runs just its own part.
        if (both || optionChosen(r, QStringLiteral("chkchem"), false)) {
            // The patient of the line's registration: the code when the patient master lacks it,
            // nothing when no registration has that number.
            SqlFragment sql(QStringLiteral("select t.bdate, t.dailysno, t.patno, t.chemsno, t.descr, t.amt, "
                                           "case when b.patno is null then '' else ") +
                            nameOrCode(QStringLiteral("p"), QStringLiteral("b.pcode")) +
                            QStringLiteral(" end as pname from BILLTR t inner join SERVICE s on s.code = t.icode "
                                           "left join BILLS b on b.patno = t.patno left join PATIENT p on p.code = b.pcode "
                                           "where"));
            sql += periodCondition(QStringLiteral("t.bdate"), period);
            sql += QStringLiteral(" and s.grp in ") + departments;
            sql += QStringLiteral(" order by t.dailysno, t.patno, t.sno");
            // Logged before it is opened, so a query that fails is in the log as well.
            logReportQuery(sql);
            double total = 0;
            Recordset rs = openRecordset(sql);
            bar.pass(rs.recordCount());
            for (qsizetype n = 1; !rs.eof(); rs.moveNext(), ++n) {
                bar.reached(n);
                // Asked before each line. Stopping here leaves before the work table is remade and
                // before the total is handed over, so the caller can tell a stopped run from a
                // total of zero.
                if (!reportGoesOn(progress, rows.size(), QString()))
                    return std::nullopt;
                const double amount = toNumber(rs.value(QStringLiteral("amt")));
                // A chemist line is numbered by its stored dailysno, while credit notes below are
                // counted from 1, so sno is meaningful only within its group.
                add(int(toNumber(rs.value(QStringLiteral("dailysno")))), rs, "chemsno", amount, "CHEMIST");
                total += amount;
            }
            // Rounded once on the sum and not line by line, so small remainders do not pile up; a
            // sum of 10.125 becomes 10.12. Credit notes are not in this figure. With no lines
            // found it is 0, which still counts as a value.
            if (chemistTotal)
                *chemistTotal = roundHalfEven(total, 2);
        }

        if (both || optionChosen(r, QStringLiteral("chkcnote"), false)) {
            // Live credit notes only: a cancelled note takes nothing off the total.
            SqlFragment sql(QStringLiteral("select c.patno, c.rectno, c.descr, c.amt, c.bdate, ") +
                            nameOrCode(QStringLiteral("p"), QStringLiteral("c.pcode")) +
                            QStringLiteral(" as pname from PAYMENT c left join PATIENT p on p.code = c.pcode where "
                                           "c.dcode in "));
            sql += departments;
            // Payment rows of other kinds share this table; only the codes listed as credits are
            // taken.
            sql += QStringLiteral(" and c.ptype in ") +
                   sqlInList(paymentKindCodes(payment_kind::Credits), false, false, QString(), true);
            sql += QStringLiteral(" and") + periodCondition(QStringLiteral("c.bdate"), period);
            sql += QStringLiteral(" and (c.cancel is null or c.cancel <> 'Y') order by c.bdate, c.rectno");
            logReportQuery(sql);
            int sno = 0;
            for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
                if (!reportGoesOn(progress, rows.size(), QString()))
                    return std::nullopt;
                // The sign is turned so that the report's total is net: chemist lines of 500 and a
                // credit note of 50, stored here as -50, add up to 450.
                add(++sno, rs, "rectno", -toNumber(rs.value(QStringLiteral("amt"))), "CREDIT NOTE");
            }
        }

        // Reached also when no row was found; the table is then made empty and the report opens on
        // no rows.
        refillRunWorkTable(pro_report_forms::chemistWorkTable(), rows);
        options.headings[0] = QStringLiteral("Chemist Report from ") + headingDate(period.from) + QStringLiteral(" To ") +
                              headingDate(period.to);
        // CHEMIST sorts before CREDIT NOTE, so the chemist lines print first. The grouping on
        // grpfld depends on its being the first sort key.
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpchemist order by grpfld, BDATE, sno")));
    };
    return p;
}

// --- FrmproReport ---

FrmproReport::FrmproReport(QWidget* parent) : QWidget(parent)
{
    // The name given to each input below is the key under which proReport reads it: kvdate1,
    // kvDate2, tpanel, CashCredCombo, chkCANREC and the width boxes. Rename one only together with
    // its reader.
    setObjectName(QStringLiteral("FrmproReport"));
    setWindowTitle(QStringLiteral("PRO Report"));
    resize(px(7800), 440);
    caption("PRO Report", this, 16, 8, 300);
    caption("From Date", this, 16, 40, 80);
    kvdate1 = reportDateBox(this, "kvdate1", 100, 40);
    caption("To Date", this, 250, 40, 60);
    kvDate2 = reportDateBox(this, "kvDate2", 310, 40);
    caption("Type", this, 16, 72, 80);
    CashCredCombo = place(new QComboBox(this), "CashCredCombo", 100, 72, 120);
    caption("Panel", this, 16, 104, 80);
    tpanel = edit(this, "tpanel", 100, 104, 100);
    panelname = place(new QLabel(this), "panelname", 210, 104, 250);
    chkCANREC = place(new QCheckBox(QStringLiteral("Hide Cancelled Receipt"), this), "chkCANREC", 16, 136, 220);
    deptbtn = button(QStringLiteral("&Select Dept."), "deptbtn", this);
    deptbtn->setGeometry(16, 168, 120, 28);
    PROBTN = button(QStringLiteral("Select PR&O"), "PROBTN", this);
    PROBTN->setGeometry(146, 168, 120, 28);
    caption("F5: Adjust Widths", this, 16, 206, 140);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 230, 480, 100);
    reportWidthBoxes(Frame1,
                     {{&txtSNo, "txtSNo", "Sno", ""},
                      {&txtpatno, "txtpatno", "Regn No.", "10"},
                      {&txtdate, "txtdate", "Date", "12"},
                      {&txtname, "txtname", "Name", "15"},
                      {&Tcons, "Tcons", "Consultant", "15"},
                      {&txtpanel, "txtpanel", "Panel", "15"},
                      {&txtdcode, "txtdcode", "Dept", "15"}},
                     5, 92, 40);
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 380, 480, 40);

    // The entries and the starting choice are set before restoreInputs at the end; set afterwards,
    // they would replace a remembered choice.
    CashCredCombo->addItems({QStringLiteral("BOTH"), QStringLiteral("CASH"), QStringLiteral("CREDIT")});
    CashCredCombo->setCurrentIndex(0);

    connect(deptbtn, &QPushButton::clicked, this, [this] { chooseDepartments(); });
    connect(PROBTN, &QPushButton::clicked, this, [this] { choosePros(); });
    connect(tpanel, &QLineEdit::editingFinished, this, [this] { tpanelValidate(); });

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    // Printing goes through printreport because the picked departments and PROs live in this
    // form's fields, not in a control the request could take them from.
    frame->report = [this](int kind) { printreport({static_cast<qint16>(kind)}); };
    frame->restoreInputs(false);
}

// Runs as the form's load step, after the constructor has restored the inputs. Setting a line
// edit's text from code does not emit editingFinished, so tpanelValidate has not looked up the
// name by then.
void FrmproReport::load()
{
    // A remembered panel shows its name, as the heading prints it.
    if (!tpanel->text().trimmed().isEmpty())
        panelname->setText(
            lookupByCode(tpanel->text().trimmed(), QStringLiteral("Panel"), nullptr, nullptr, QStringLiteral("Name")));
}

void FrmproReport::chooseDepartments()
{
    const QStringList codes = chooseReportCodes(this, "CODE", "DMAST", "SELECT CODE,NAME FROM DMAST", "NAME",
                                                "CODE`NAME", "SELECT DEPARTMENT");
    // An empty answer from the picker keeps the departments chosen before. choosePros differs: it
    // takes the answer as it is, so an empty one clears its list.
    if (!codes.isEmpty())
        deptList = codes;
}

void FrmproReport::choosePros()
{
    proList = chooseReportCodes(this, "code", "proMast", "select * from proMast", "Name", "Code`Name",
                                "Select PRO Code");
}

void FrmproReport::tpanelValidate()
{
    if (tpanel->text().trimmed().isEmpty())
        return;
    checkReportCode(this, tpanel, "code", "Panel", "select * from Panel", "Name", "Code`Name", "Select Panel Code");
    runHandler(this, QStringLiteral("FrmproReport tpanel"), [this] {
        // The text is read again and not kept from above, since the check works on the box itself
        // and may have put another code in it.
        panelname->setText(lookupByCode(tpanel->text().trimmed(), QStringLiteral("Panel"), nullptr, nullptr,
                                        QStringLiteral("Name")));
    });
}

void FrmproReport::printreport(const QList<qint16>& kinds)
{
    // Ignores a second print request while a run is under way.
    if (frame->running())
        return;
    ReportRequest r = frame->request(kinds.value(0));
    // These two keys are the ones proReport and proReportMissingChoice read. They must be in the
    // request before the check below, which would otherwise find both lists empty.
    r.collections.insert(QStringLiteral("deptList"), deptList);
    r.collections.insert(QStringLiteral("proList"), proList);
    if (const QString missing = proReportMissingChoice(r); !missing.isEmpty()) {
        // The text returned is an object name, so the button is found among this form's children;
        // if none has that name, the focus stays where it is.
        if (auto* control = findChild<QWidget*>(missing))
            control->setFocus();
        return;
    }
    // The frame gets a function and not a finished definition, because the progress object exists
    // only once the run starts.
    frame->run(std::move(r), [](ReportProgress progress) { return proReport(std::move(progress)); });
}

// --- docrpt ---

docrpt::docrpt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("docrpt"));
    setWindowTitle(QStringLiteral("Addmitted By Doctor"));
    resize(px(7800), 440);
    caption("Admitted By Doctor Report", this, 16, 8, 300);
    caption("From:", this, 16, 40, 110);
    fdate = reportDateBox(this, "fdate", 130, 40);
    caption("To", this, 270, 40, 40);
    ToDate = reportDateBox(this, "ToDate", 310, 40);
    caption("Doctor Id From:", this, 16, 72, 110);
    docid = edit(this, "docid", 130, 72, 120);
    caption("Doctor Id To:", this, 270, 72, 100);
    todocid = edit(this, "todocid", 370, 72, 120);
    Command1 = button(QStringLiteral("&Select Dept."), "Command1", this);
    Command1->setGeometry(16, 104, 120, 28);
    deptname = place(new QLabel(this), "deptname", 146, 106, 300);
    Label14 = place(new QLabel(QStringLiteral("Patient Type"), this), "Label14", 16, 140, 110);
    Combo1 = place(new QComboBox(this), "Combo1", 130, 140, 120);
    HIDEBILL = place(new QCheckBox(QStringLiteral("Hide &Cancel Receipts"), this), "HIDEBILL", 16, 172, 220);
    caption("F5: Adjust Widths", this, 16, 204, 140);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 228, 480, 100);
    reportWidthBoxes(Frame1,
                     {{&tdate, "tdate", "Date", "12"},
                      {&tregno, "tregno", "Regn No.", "10"},
                      {&tname, "tname", "Name", "15"},
                      {&Tcons, "Tcons", "Cons", "10"},
                      {&tserv, "tserv", "Service", "10"},
                      {&tdep, "tdep", "Dept", ""}},
                     5, 92, 40);
    Frame1->hide();
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 380, 480, 40);

    Combo1->addItems({QStringLiteral("BOTH"), QStringLiteral("CASH"), QStringLiteral("CREDIT")});
    Combo1->setCurrentIndex(0);

    connect(Command1, &QPushButton::clicked, this, [this] { chooseDepartments(); });
    // The box is captured by value, so each connection checks the box that sent the signal and not
    // the last one of the loop.
    for (QLineEdit* box : {docid, todocid})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            checkReportCode(this, box, "CODE", "consmast", "select * from consmast ", "CODE", "CODE`NAME",
                            "Choose the Doctor");
        });
    // The range test is tied to the box losing focus. editingFinished would not do, as it is also
    // emitted when Enter is pressed.
    todocid->installEventFilter(this);

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    frame->report = [this](int kind) { printreport({static_cast<qint16>(kind)}); };
    frame->restoreInputs(false);
    // Read once when the form opens, so a changed setting shows on the next opening. It comes
    // after restoreInputs, and a remembered CASH can therefore sit in the hidden list;
    // doctorreport passes the setting along so that the definition can disregard it.
    cashCreditOn = isYes(getTuning(QStringLiteral("syrqcashcred")));
    Label14->setVisible(cashCreditOn);
    Combo1->setVisible(cashCreditOn);
}

bool docrpt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == todocid && event->type() == QEvent::FocusOut)
        todocidLostFocus();
    // The event is passed on so that the box still handles its own loss of focus. The filter runs
    // first, so the range message comes before the code check that editingFinished starts.
    return QWidget::eventFilter(watched, event);
}

void docrpt::todocidLostFocus()
{
    // Codes are compared as text, character by character: "C20" is greater than "C100", so that
    // pair brings the message. An empty upper box is not tested, and the message does not stop a
    // later print.
    if (!todocid->text().isEmpty() && docid->text() > todocid->text())
        msgBox(QStringLiteral(" You cannot have the value in the Doctor Id From field bigger than the value in the "
                              "Doctor Id To field"));
}

void docrpt::chooseDepartments()
{
    deptList = chooseReportCodes(this, "Code", "Dmast", "select Code,Name From Dmast", "Name", "Code`Name",
                                 "Search form");
}

void docrpt::printreport(const QList<qint16>& kinds)
{
    // value(0) gives 0 for an empty list where indexing would fail.
    doctorreport(kinds.value(0));
}

void docrpt::doctorreport(int kind)
{
    ReportRequest r = frame->request(kind);
    // Not an input of the form, so it is set by hand; without it the definition would report on
    // BOTH whatever the list shows.
    r.syrqcashcred = cashCreditOn;
    r.collections.insert(QStringLiteral("deptList"), deptList);
    frame->run(std::move(r), [](ReportProgress) { return doctorFormReport(); });
}

// --- frmmisc ---

frmmisc::frmmisc(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmmisc"));
    setWindowTitle(QStringLiteral("Miscellaneous Report"));
    resize(px(7800), 450);
    caption("Chemist Report", this, 16, 8, 300);
    caption("From", this, 16, 40, 80);
    fdate = reportDateBox(this, "fdate", 100, 40);
    caption("To", this, 250, 40, 40);
    ToDate = reportDateBox(this, "ToDate", 290, 40);
    caption("Department", this, 16, 72, 80);
    txtdpt = edit(this, "txtdpt", 100, 72, 260);
    // The box only displays the list. The codes that go into the request come from the departments
    // field.
    txtdpt->setReadOnly(true);
    cmdselect = button(QStringLiteral("Select Departments"), "cmdselect", this);
    cmdselect->setGeometry(370, 70, 140, 26);
    Frame2 = place(new QGroupBox(QStringLiteral("Select"), this), "Frame2", 16, 104, 360, 50);
    // The three buttons share Frame2 as parent, which makes them exclude each other; with another
    // parent one of them could be on together with the rest.
    chkboth = place(new QRadioButton(QStringLiteral("Both"), Frame2), "chkboth", 10, 20, 80);
    chkchem = place(new QRadioButton(QStringLiteral("Chemist"), Frame2), "chkchem", 100, 20, 100);
    chkcnote = place(new QRadioButton(QStringLiteral("Credit Note"), Frame2), "chkcnote", 210, 20, 120);
    chkboth->setChecked(true);
    auto* help = new QLabel(QStringLiteral("This report gives the details of all the chemists Bill nos"), this);
    help->setGeometry(16, 162, 480, 20);
    caption("F5: Adjust Widths", this, 16, 188, 140);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 212, 480, 100);
    reportWidthBoxes(Frame1,
                     {{&tsno, "tsno", "Serial No.", "10"},
                      {&tregno, "tregno", "Regn No.", "15"},
                      {&tname, "tname", "Name", "15"},
                      {&tbillno, "tbillno", "Bill No.", "15"},
                      {&tdescr, "tdescr", "Description", "25"},
                      {&tamt, "tamt", "Amount", "10"}},
                     5, 92, 40);
    Frame1->hide();
    prevcomm = button(QStringLiteral("Pre&view"), "prevcomm", this);
    prncomm = button(QStringLiteral("&Print"), "prncomm", this);
    exitcomm = button(QStringLiteral("E&xit"), "exitcomm", this);
    placeReportButtons({prevcomm, prncomm, exitcomm}, 400);

    connect(cmdselect, &QPushButton::clicked, this, [this] { chooseDepartments(); });
    connect(prevcomm, &QPushButton::clicked, this, [this] { printpending(true); });
    connect(prncomm, &QPushButton::clicked, this, [this] { printpending(false); });
    connect(exitcomm, &QPushButton::clicked, this, [this] { closeFormWindow(this); });

    // This form has its own preview, print and exit buttons, so there is no print frame to pass
    // and no report callback to set.
    frame = new ReportFormFrame(this, nullptr, Frame1);
    frame->restoreInputs(false);
    // A user who bills for departments reports on those alone.
    departments = allowedBillingDepartments(app().userDeptBill);
    // A list that is already filled at this point is the user's limit, and the picker would let
    // them replace it; only a user without such a list may choose.
    cmdselect->setEnabled(departments.isEmpty());
    // Written after restoreInputs, so the text shown is the list the report will use and not a
    // remembered one.
    txtdpt->setText(pro_report_forms::chemistDepartmentsText(departments));
}

void frmmisc::chooseDepartments()
{
    departments = chooseReportCodes(this, "code", "DMAST", "Select Code,Name from DMAST", "Name", "Code`Name",
                                    "Search form");
    txtdpt->setText(pro_report_forms::chemistDepartmentsText(departments));
}

void frmmisc::printpending(bool preview)
{
    ReportRequest r = frame->request(preview ? reportKind::Viewer : reportKind::TextPrint);
    r.collections.insert(QStringLiteral("departments"), departments);
    // The definition writes the total and this form reads it once the run has returned. It is
    // shared because the function given to the frame and the definition made from it hold it too.
    auto total = std::make_shared<std::optional<double>>();
    // The definition shows its own progress window.
    frame->run(std::move(r), [total](ReportProgress progress) { return chemistReport(std::move(progress), total); });
    // Empty after a run of credit notes alone or one stopped among the chemist lines; the box then
    // keeps what it showed before.
    if (total->has_value())
        tamt->setText(QString::number(**total));
}

void registerProReportForms()
{
    // The text is the name the form is opened by. This form alone has a load step, for the name of
    // a remembered panel.
    registerForm(QStringLiteral("FrmproReport"),
                 {[](const QVariantMap&) -> QWidget* { return new FrmproReport; }, {}, loadOf(&FrmproReport::load)});
    registerForm(QStringLiteral("docrpt"), {[](const QVariantMap&) -> QWidget* { return new docrpt; }, {}});
    registerForm(QStringLiteral("frmmisc"), {[](const QVariantMap&) -> QWidget* { return new frmmisc; }, {}});
}

}  // namespace vitalora
