// The standard reports on consultants: refer-by doctor wise admitted patients (printDoctorAdm), the
// list of doctors (PrintDoctorsList), the consultant visit summary (printConsultantVisitSummary),
// the consultant share report (PrintConsWiseShareReport), the consultant wise performance report
// (printConsWiseReport) and the consultant performance break-up (PrintConsShareAnalysis).

#include "reports/consultant_standard_reports.h"

#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "reports/consultant_reports.h"
#include "reports/price_list_reports.h"

#include <QLocale>
#include <memory>

namespace vitalora {

namespace consultant_standard_reports {

QString consultantDayText(const QDate& day)
{
    // The English locale is fixed here, so the month name does not follow the desk's language: 5
    // April 2024 gives 05/Apr/2024 everywhere.
    return QLocale(QLocale::English).toString(day, QStringLiteral("dd/MMM/yyyy"));
}

// The consultants chosen in the picker, trimmed.
QStringList chosenConsultants(const ReportRequest& r)
{
    // The list stays empty when nothing is picked. The share report and the break-up both test for
    // that and stop before they query anything.
    QStringList codes;
    for (const QString& code : pickedReportCodes(r))
        codes.append(code.trimmed());
    return codes;
}

// A line's amount net of its concession, in the statement: a null concession is none.
const QString kNetLineAmount = QStringLiteral("(t.amt * (100 - coalesce(t.consp, 0)) / 100)");

// ---- Consultant visit summary ----

TableDef consultantVisitTable()
{
    // Each entry pairs a column name with its SQL definition, separated by a comma. The table name
    // is repeated in the closing select of consultantVisitSummaryReport, so the two must change
    // together.
    return TableDef::make(QStringLiteral("tmpconsvisit"),
                          {QStringLiteral("sno,sno integer null"), QStringLiteral("code,code varchar(10) null"),
                           QStringLiteral("Name,Name varchar(50) null"), QStringLiteral("OldOPD,OldOPD integer null"),
                           QStringLiteral("NewOPD,NewOPD integer null"),
                           QStringLiteral("TotalOPD,TotalOPD integer null"), QStringLiteral("IPD,IPD integer null"),
                           QStringLiteral("IPDAMT,IPDAMT float null"), QStringLiteral("OPDAMT,OPDAMT float null"),
                           QStringLiteral("TOTAMT,TOTAMT float null"), QStringLiteral("TOTvisit,TOTvisit integer null")},
                          {}, true);
}

// The running totals of one consultant while the query's groups are folded together. A new entry
// is given only its code and name; the default initialisers start the sums at zero, which the +=
// steps in fillConsultantVisits depend on.
struct VisitCounts {
    QString code;
    QString name;
    double oldOpd = 0, newOpd = 0, ipd = 0, opdAmount = 0, ipdAmount = 0;
};

// The consultation lines of the period (a line whose item is a consultant), live lines only, of
// every registration but a cancelled admission, counted and summed per consultant, registration
// kind and new-patient mark; each consultant's groups together, consultants in name order.
SqlFragment visitGroupsQuery(const ReportRequest& r, const ReportPeriod& period)
{
    // A line of 500 with consp 10 enters revenue as 500 * 90 / 100 = 450. Cancel and typ are each
    // tested for null first, because in SQL null <> 'Y' is not true and would drop the row.
    SqlFragment sql(QStringLiteral("select c.code as conscode, c.name as consname, count(*) as items, sum(") +
                    kNetLineAmount +
                    QStringLiteral(") as revenue, b.typ as btype, b.newpat from BILLTR t "
                                   "inner join BILLS b on b.patno = t.patno inner join CONSMAST c on c.code = t.icode "
                                   "where (t.cancel is null or t.cancel <> 'Y') and (b.typ is null or b.typ <> 'C') and"));
    // The text so far ends in "and", so a condition has to follow at once. The period is tested on
    // the date of the bill line, not on that of the registration.
    sql += periodCondition(QStringLiteral("t.bdate"), period);
    // Each bound is optional here: a blank box leaves that side open. Trimming serves the test
    // alone; the value goes into the statement as typed, and both ends are inclusive.
    const QString first = r.text(QStringLiteral("txtconcodeFrom"));
    const QString last = r.text(QStringLiteral("txtconcodeTo"));
    if (!first.trimmed().isEmpty())
        sql += SqlFragment(QStringLiteral(" and t.icode >= ?"), {first});
    if (!last.trimmed().isEmpty())
        sql += SqlFragment(QStringLiteral(" and t.icode <= ?"), {last});
    // The code is the second sort key so that two consultants of the same name do not interleave.
    // fillConsultantVisits compares a group only with the consultant before it and would otherwise
    // start the same consultant twice.
    sql += QStringLiteral(" group by c.name, c.code, b.typ, b.newpat order by c.name, c.code");
    return sql;
}

// Works in two passes: the query's groups are first folded into one entry per consultant, then the
// entries are rounded, numbered and written to the work table. Groups of 3 new OPD, 5 old OPD and
// 2 IPD lines become one row with totalopd 8 and totvisit 10.
void fillConsultantVisits(const ReportRequest& r, const ReportPeriod& period)
{
    QList<VisitCounts> consultants;
    for (Recordset rs = openRecordset(visitGroupsQuery(r, period)); !rs.eof(); rs.moveNext()) {
        const QString code = fieldText(rs, "conscode");
        // Only the last entry is compared, which is enough because the query delivers a
        // consultant's groups one after another. Case and padding of the code are ignored.
        if (consultants.isEmpty() || consultants.last().code.trimmed().toUpper() != code.trimmed().toUpper())
            consultants.append({code, fieldText(rs, "consname")});
        // The reference is taken after the append, since growing the list may move its entries,
        // and is taken anew for each group.
        VisitCounts& c = consultants.last();
        // The count is of bill lines, not of patients: a registration with two consultation lines
        // for the same consultant counts as two.
        const double items = toNumber(rs.value(QStringLiteral("items")));
        const double revenue = toNumber(rs.value(QStringLiteral("revenue")));
        // The new-patient mark plays no part for admissions, so their marked and unmarked groups
        // add up in the same two fields. Any other kind, a null one included, is counted as OPD.
        if (fieldText(rs, "btype").trimmed().toUpper() == u"I") {
            c.ipd += items;
            c.ipdAmount += revenue;
        } else {
            (isYes(fieldText(rs, "newpat")) ? c.newOpd : c.oldOpd) += items;
            c.opdAmount += revenue;
        }
    }
    QList<RecordBuffer> rows;
    int sno = 0;
    for (const VisitCounts& c : consultants) {
        // Both amounts are rounded before they are added, so the printed total agrees with the
        // printed parts: 10.004 and 20.004 give 10.00 + 20.00 = 30.00, where rounding the raw sum
        // 30.008 would print 30.01.
        const double opdAmount = roundHalfEven(c.opdAmount, 2);
        const double ipdAmount = roundHalfEven(c.ipdAmount, 2);
        RecordBuffer row;
        addUpdateField(row, QStringLiteral("code"), c.code);
        addUpdateField(row, QStringLiteral("Name"), c.name);
        addUpdateField(row, QStringLiteral("newopd"), c.newOpd);
        addUpdateField(row, QStringLiteral("oldopd"), c.oldOpd);
        addUpdateField(row, QStringLiteral("totalopd"), c.newOpd + c.oldOpd);
        addUpdateField(row, QStringLiteral("opdamt"), opdAmount);
        addUpdateField(row, QStringLiteral("ipd"), c.ipd);
        addUpdateField(row, QStringLiteral("ipdamt"), ipdAmount);
        // Numbering starts at 1 and follows the name order of the query. The report's closing
        // select sorts by this number, so it also carries the order of the rows.
        addUpdateField(row, QStringLiteral("sno"), ++sno);
        addUpdateField(row, QStringLiteral("totvisit"), c.newOpd + c.oldOpd + c.ipd);
        // The sum of two rounded doubles can carry a tiny binary remainder, which the second
        // rounding takes off.
        addUpdateField(row, QStringLiteral("totamt"), roundHalfEven(opdAmount + ipdAmount, 2));
        rows.append(std::move(row));
    }
    // Reached with an empty list too when the period holds no consultations, as the report reads
    // the table afterwards in either case.
    refillRunWorkTable(consultantVisitTable(), rows);
}

// ---- Consultant wise performance report ----

TableDef consultantPerformanceTable(const QStringList& map)
{
    // The width of this table depends on the run: the fixed columns come first, then one float
    // column per room type of the map. The same map must be used to create the table, to fill it
    // and to print it.
    QStringList definitions{QStringLiteral("adm,adm datetime null"), QStringLiteral("con,con varchar(255) null"),
                            QStringLiteral("patno,patno char(15) null"), QStringLiteral("nop,nop float null")};
    for (const QString& entry : map) {
        // The name comes from the same function that the report's column list calls, so the table
        // column and the printed field cannot drift apart.
        const QString column = roomTypeColumnName(entry);
        definitions.append(column + u',' + column + QStringLiteral(" float null"));
    }
    // This column exists whatever the map holds, because the report prints a miscr column even
    // when there are no room types.
    definitions.append(QStringLiteral("MISCR,MISCR float null"));
    return TableDef::make(QStringLiteral("tmpconperf"), definitions, {}, true);
}

// One row per registration and consultant of the medical-record lines: its days added up in the
// column of each room type.
void fillConsultantPerformance(const ReportRequest& r, const ReportPeriod& period, const QStringList& map)
{
    // The left join keeps lines whose consultant is not on file; those show their code in place of
    // a name, while a consultant on file with a null name shows an empty one. Both code bounds are
    // in the statement at all times, unlike in the visit summary.
    SqlFragment sql(QStringLiteral("select r.PATNO, r.CCODE, r.RTYPE, r.nop, r.days, m.DOA, case when c.code is null "
                                   "then r.CCODE else coalesce(c.name, '') end as consname from MRDTR r "
                                   "inner join MRDM m on m.PATNO = r.PATNO left join CONSMAST c on c.code = r.CCODE "
                                   "where r.CCODE >= ? and r.CCODE <= ? and"),
                    {r.text(QStringLiteral("txtconcodeFrom")), r.text(QStringLiteral("txtconcodeTo"))});
    // The admission date decides, not the days themselves: an admission made within the period
    // brings in all its days, including those spent after the period's end.
    sql += periodCondition(QStringLiteral("m.DOA"), period);
    // Lines of one registration and consultant must arrive together for the loop below to add them
    // into one row. The last key settles which line comes first, and that line supplies nop.
    sql += QStringLiteral(" order by r.PATNO, r.CCODE, r.zrowid");
    logReportQuery(sql);
    QList<RecordBuffer> rows;
    QString patno, consultant;
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext()) {
        // The test for an empty list is needed for the first record: both remembered keys start
        // out empty, so a record with blank keys would pass for a continuation and rows.last()
        // would have no row to return.
        if (rows.isEmpty() || fieldText(rs, "PATNO") != patno || fieldText(rs, "CCODE") != consultant) {
            patno = fieldText(rs, "PATNO");
            consultant = fieldText(rs, "CCODE");
            RecordBuffer row;
            addUpdateField(row, QStringLiteral("con"), fieldText(rs, "consname"));
            addUpdateField(row, QStringLiteral("patno"), patno);
            addUpdateField(row, QStringLiteral("adm"), rs.value(QStringLiteral("DOA")));
            // The number of patients is taken from the first line of the group and not added up.
            // Two room-type lines that each hold nop 1 therefore still count as 1.
            addUpdateField(row, QStringLiteral("nop"), toNumber(rs.value(QStringLiteral("nop"))));
            rows.append(std::move(row));
        }
        RecordBuffer& row = rows.last();
        // One upper-case spelling of the column name serves both the lookup in the row and the
        // creation of the field.
        const QString column = getrtypecode(fieldText(rs, "RTYPE"), map).toUpper();
        const double days = toNumber(rs.value(QStringLiteral("days")));
        // The first line of a room type creates the field and later ones add to it: 3 days and
        // then 2 days leave 5. Room types without a line are not set in the row at all.
        if (keyExists(row, column))
            row.item(column).colval = toNumber(row.item(column).colval) + days;
        else
            addUpdateField(row, column, days);
    }
    refillRunWorkTable(consultantPerformanceTable(map), rows);
}

}  // namespace consultant_standard_reports

// Both layouts share the column list; the layout changes the joins, the sort order and the heading
// in the rows part. Nothing is written to a work table: the recordset of the query is handed on
// directly.
ReportProcedure referByDoctorReport(ReferByDoctorLayout layout)
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        // Grouping is by the refer-by doctor's code, which the query selects although no column
        // prints it. The adjustable options are derived from the fixed ones, so the two sorts of
        // column keep the same grouping.
        const ReportColumnOptions fixed = groupedBy(QStringLiteral("CONS"), familyColumn(kIpdReportFamily));
        const ReportColumnOptions free = adjustable(fixed);
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("SNo."), QStringLiteral("(SNO)"), 4, free);
        addReportColumn(columns, QStringLiteral("DATE"), QStringLiteral("bdate"), 11, fixed);
        addReportColumn(columns, QStringLiteral("Regn No."), QStringLiteral("patno"), 10, free);
        addReportColumn(columns, QStringLiteral("Patient Name"), QStringLiteral("pname"), 15, free);
        addReportColumn(columns, QStringLiteral("Doctor Name"), QStringLiteral("cname"), 10, free);
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("AMT"), 12, totalled(fixed));
        addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("Descr"), 10, free);
        addReportColumn(columns, QStringLiteral("Dept."), QStringLiteral("GRP"), 15, free);
        return columns;
    };
    p.rows = [layout](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        using namespace consultant_standard_reports;
        const bool doctorForm = layout == ReferByDoctorLayout::DoctorForm;
        const ReportPeriod period = reportPeriod(r);
        // The form lists only lines whose doctor, patient and service are on file.
        const QString join = doctorForm ? QStringLiteral(" inner join ") : QStringLiteral(" left join ");
        SqlFragment sql(QStringLiteral("select s.GRP, b.patno, t.bdate, b.cons, b.pcode, ") + kNetLineAmount +
                        QStringLiteral(" as amt, p.name as pname, c.name as cname, t.Descr from BILLTR t "
                                       "inner join BILLS b on b.patno = t.patno") +
                        join + QStringLiteral("PATIENT p on p.code = b.pcode") + join +
                        QStringLiteral("CONSMAST c on c.code = b.cons") + join +
                        QStringLiteral("SERVICE s on s.code = t.icode where"));
        // The period applies to the registration's date, whereas the DATE column prints that of
        // the line, so a printed date may fall outside the period.
        sql += periodCondition(QStringLiteral("b.bdate"), period);
        // The picker holds departments in this report. With none picked no filter is added. With
        // some picked, lines without a service on file drop out of the standard layout too,
        // because their GRP is null.
        const QStringList departments = pickedReportCodes(r);
        if (!departments.isEmpty())
            sql += QStringLiteral(" and s.GRP in ") + sqlInList(departments, false, false, QString(), true);
        // Either bound may be left blank, which leaves that side open.
        const QString last = r.text(QStringLiteral("txtconcodeTo"));
        const QString first = r.text(QStringLiteral("txtconcodeFrom"));
        if (!last.trimmed().isEmpty())
            sql += SqlFragment(QStringLiteral(" and b.cons <= ?"), {last});
        if (!first.trimmed().isEmpty())
            sql += SqlFragment(QStringLiteral(" and b.cons >= ?"), {first});
        // The form keeps "BOTH" when it does not show the choice.
        const QString patientType =
            r.has(QStringLiteral("comPatType")) ? r.text(QStringLiteral("comPatType")) : QStringLiteral("BOTH");
        // The choice reaches the statement only when the request says that the cash or credit
        // question applies; BOTH adds no condition.
        if (r.syrqcashcred && patientType != u"BOTH")
            sql += SqlFragment(QStringLiteral(" and b.CASHCREDIT = ?"), {patientType});
        // Cancelled lines are listed unless the box is ticked. A null mark counts as live and
        // needs its own test, as a comparison with null is not true in SQL.
        if (r.isChecked(QStringLiteral("chkHideCancelReceipts")))
            sql += QStringLiteral(" and (t.CANCEL is null or t.CANCEL <> 'Y')");
        // Each doctor's lines together, also those of a doctor missing from the master; the form's
        // doctors by name.
        sql += doctorForm ? QStringLiteral(" order by c.name, b.patno, t.sno") : QStringLiteral(" order by b.cons, b.patno, t.sno");
        Recordset rs = openRecordset(sql);
        // Being before the first and after the last record at once means that there are no rows.
        // The user is told, and the empty optional ends the run before a heading is set.
        if (rs.bof() && rs.eof()) {
            msgBox(QStringLiteral("No record found"));
            return std::nullopt;
        }
        // For April 2024 the form's heading reads "ReferBy Doctor Report from 01/Apr/2024 to
        // 30/Apr/2024", followed by the bill kind when just cash or just credit was chosen.
        QString heading = (doctorForm ? QStringLiteral("ReferBy Doctor Report from ")
                                      : QStringLiteral("Refer by Doctor wise admitted patient Report from ")) +
                          consultantDayText(period.from) + QStringLiteral(" to ") + consultantDayText(period.to);
        if (patientType == u"CASH")
            heading += QStringLiteral(" OF CASH BILLS");
        else if (patientType == u"CREDIT")
            heading += QStringLiteral(" OF CREDIT BILLS");
        options.headings[0] = heading;
        return rs;
    };
    return p;
}

// The consultant master is read directly, with no period and no work table.
ReportProcedure doctorsListReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions free = adjustable();
        reportColumnList columns;
        // The address fills two columns under the same caption, one for each of its fields. Every
        // column of this loop is 15 wide except the code, at 10.
        for (const auto& [caption, field] :
             {std::pair{"Code", "code"}, {"Name", "Name"}, {"Address", "addr1"}, {"Address", "addr2"}, {"City", "City"},
              {"State", "State"}, {"Phone1", "phone1"}, {"Phone2", "phone2"}, {"Mobile", "Cell"}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field),
                            QString::fromLatin1(field) == u"code" ? 10 : 15, free);
        // The speciality gets a copy of the options, since it is the only column that names a
        // master table.
        ReportColumnOptions speciality = free;
        speciality.masttabname = QStringLiteral("splmast");
        addReportColumn(columns, QStringLiteral("Speciality"), QStringLiteral("spl"), 15, speciality);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        // Both code bounds always apply, as typed: an empty last code lists nobody.
        SqlFragment sql(QStringLiteral("select * from CONSMAST where code >= ? and code <= ? and "),
                        {r.text(QStringLiteral("txtconcodeFrom")), r.text(QStringLiteral("txtconcodeTo"))});
        // In this report the picked codes are specialities, not consultants or departments as in
        // the others.
        const QStringList specialities = pickedReportCodes(r);
        // No speciality chosen: the consultants whose speciality is blank (a null one is never listed).
        if (specialities.isEmpty())
            sql += QStringLiteral("spl is not null and rtrim(spl) = ''");
        else
            sql += QStringLiteral("spl in ") + sqlInList(specialities, false, false, QString(), true);
        // Sorting by speciality first keeps the doctors of one speciality together; the code
        // settles the order of equal names.
        sql += QStringLiteral(" order by spl, Name, code");
        options.headings[0] = QStringLiteral("List Of Doctors");
        return openRecordset(sql);
    };
    return p;
}

// The rows part first fills tmpconsvisit and then reads it back, so the select depends on the fill
// having run on the same connection.
ReportProcedure consultantVisitSummaryReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) {
        const ReportColumnOptions free = adjustable(familyColumn(kIpdReportFamily));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Sno"), QStringLiteral("(Sno)"), 3, familyColumn(kIpdReportFamily));
        addReportColumn(columns, QStringLiteral("Cons.Code"), QStringLiteral("Code"), 8, free);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("Name"), 50, free);
        // All columns of this loop are totalled, the visit counts as well as the amounts; the
        // serial number, code and name above are not.
        for (const auto& [caption, field, width] :
             {std::tuple{"Old.OPD", "oldOPD", 7}, {"New.OPD", "newOPD", 7}, {"Tot.OPD", "totalOPD", 7},
              {"OPD Amount", "OPDAmt", 12}, {"IPD", "IPD", 6}, {"IPD Amt", "IPDamt", 12}, {"Tot Visit", "TotVisit", 7},
              {"Totamt", "TotAmt", 12}})
            addReportColumn(columns, QString::fromLatin1(caption), QString::fromLatin1(field), width, totalled(free));
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        using namespace consultant_standard_reports;
        const ReportPeriod period = reportPeriod(r);
        {
            // The notice is held by a variable of this inner block, so it is released as soon as
            // the table is filled, before the heading is set and the rows are read.
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillConsultantVisits(r, period);
        }
        options.headings[0] = QStringLiteral("Consultant Visit Report From ") + consultantDayText(period.from) +
                              QStringLiteral("  To ") + consultantDayText(period.to);
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpconsvisit order by sno")));
    };
    return p;
}

// Selection and messages are handled here, while columns and rows come from the share report's own
// definition. The columns and the selection must name the same variant, so that the printed fields
// match the rows.
ReportProcedure consultantShareStandardReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) { return consultantShareColumns(ShareReportVariant::StandardReport); };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        ConsultantShareSelection s;
        s.variant = ShareReportVariant::StandardReport;
        s.consultants = consultant_standard_reports::chosenConsultants(r);
        // With no consultant chosen the run ends before any query, and the request is told which
        // control should receive the focus.
        if (s.consultants.isEmpty()) {
            msgBox(QString::fromLatin1(kNoConsultantChosen));
            r.focusControl = QStringLiteral("cmdMultiConsultant");
            return std::nullopt;
        }
        const ReportPeriod period = reportPeriod(r);
        s.from = period.from;
        s.to = period.to;
        // The definition returns its rows together with its options; of those options only the
        // first heading is carried over to this run.
        ConsultantReport report = consultantShareReport(s);
        options.headings[0] = report.options.headings[0];
        return std::move(report.rows);
    };
    return p;
}

// The rows part stores the run's room types and the columns part reads them, so the rows must be
// made before the full column list is asked for. The list is held by a shared pointer because both
// lambdas outlive this function.
ReportProcedure consultantWisePerformanceReport(ConsultantPerformanceLayout layout)
{
    // The room types of the run: read once when its rows are made and printed as its columns.
    auto runMap = std::make_shared<QStringList>();
    const bool form = layout == ConsultantPerformanceLayout::PerformanceForm;
    ReportProcedure p;
    p.columns = [runMap, form](const ReportRequest& r) {
        const ReportColumnOptions fixed = familyColumn(kIpdReportFamily);
        const ReportColumnOptions free = adjustable(fixed);
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("REGN NO."), QStringLiteral("Patno"), 10, free);
        addReportColumn(columns, QStringLiteral("Consultant"), QStringLiteral("con"), form ? 15 : 25, free);
        addReportColumn(columns, QStringLiteral("Admission Date"), QStringLiteral("adm"), form ? 14 : 11,
                        form ? free : fixed);
        addReportColumn(columns, QStringLiteral("No. Of Patient"), QStringLiteral("nop"), 15, totalled(free));
        // When only the columns are wanted, no rows have been made for the request, and the shared
        // list may be empty or left from an earlier run. The room-type columns are then left out.
        if (!r.columnsOnly)
            for (const QString& entry : *runMap)
                addReportColumn(columns, roomTypeCode(entry).trimmed(), roomTypeColumnName(entry), 5, totalled(fixed));
        addReportColumn(columns, QStringLiteral("Misc. "), QStringLiteral("miscr"), 5, totalled(fixed));
        return columns;
    };
    p.rows = [runMap, form](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        using namespace consultant_standard_reports;
        const ReportPeriod period = reportPeriod(r);
        *runMap = roomTypeColumnMap();
        {
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            fillConsultantPerformance(r, period, *runMap);
        }
        // The standard report's heading ends on the last minute of the final day, 23:59; the
        // form's ends on that day's midnight.
        const QDateTime last = form ? period.to.startOfDay() : localDateTime(period.to, QTime(23, 59));
        options.headings[0] = QStringLiteral("Consultant Performance from ") + generalDateText(period.start()) +
                              QStringLiteral(" To ") + generalDateText(last);
        // Rows of a registration are kept together, and zrowid decides the order within it.
        return openRecordset(SqlFragment(QStringLiteral("select * from tmpconperf order by patno, zrowid")));
    };
    return p;
}

// Like the share report this needs at least one consultant, but it sets no focus control when
// there is none. The rows pass through the table CONSPERBRK, which has to be filled before the
// select reads it.
ReportProcedure consultantBreakupStandardReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest&) { return consultantBreakupColumns(); };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        BreakupSelection s;
        s.consultants = consultant_standard_reports::chosenConsultants(r);
        if (s.consultants.isEmpty()) {
            msgBox(QString::fromLatin1(kNoConsultantsForBreakup));
            return std::nullopt;
        }
        const ReportPeriod period = reportPeriod(r);
        s.from = period.from;
        s.to = period.to;
        {
            const auto wait = dialogs().showWait(QStringLiteral("Consultant Performance BreakUp"), {});
            fillConsultantBreakup(s);
        }
        options.headings[0] = consultantBreakupHeading(s);
        return openRecordset(SqlFragment(QStringLiteral("select * from CONSPERBRK order by ccode")));
    };
    return p;
}

// The names are the keys under which the report methods are found, so they must keep their
// spelling. The two definitions that take a layout are called without one, which registers their
// standard layouts and not the form ones.
void registerConsultantStandardReports()
{
    addReportProcedure(QStringLiteral("printDoctorAdm"), referByDoctorReport());
    addReportProcedure(QStringLiteral("PrintDoctorsList"), doctorsListReport());
    addReportProcedure(QStringLiteral("printConsultantVisitSummary"), consultantVisitSummaryReport());
    addReportProcedure(QStringLiteral("PrintConsWiseShareReport"), consultantShareStandardReport());
    addReportProcedure(QStringLiteral("printConsWiseReport"), consultantWisePerformanceReport());
    addReportProcedure(QStringLiteral("PrintConsShareAnalysis"), consultantBreakupStandardReport());
}

}  // namespace vitalora
