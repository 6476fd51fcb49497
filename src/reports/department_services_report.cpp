/*
 * Builds the department-wise list of bill lines as a pair of functions: one lays out the columns,
 * the other runs the query and writes the heading. Both read the same request, so a filter on one
 * registration or one user changes the SQL, the heading and the set of columns together. The
 * column fields are the aliases and names of the select list, which must therefore change in step
 * with the columns. No state is kept between runs. A run without a chosen department or without
 * matching rows ends with a message and no recordset.
 */
#include "reports/department_services_report.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"
#include "opd/refund_entry.h"


namespace vitalora {

namespace department_services_report {

// Upper-cases the entry so that choices such as "y" or " ipd " match the literals they are
// compared with.
QString upperText(const ReportRequest& r, const char* box)
{
    return r.text(QString::fromLatin1(box)).trimmed().toUpper();
}

// Keeps the case as typed, because these entries are bound into the SQL as codes and user names or
// shown in the heading.
QString trimmedText(const ReportRequest& r, const char* box)
{
    return r.text(QString::fromLatin1(box)).trimmed();
}

reportColumnList departmentColumns(const ReportRequest& r)
{
    reportColumnList columns;
    ReportColumnOptions plain = groupedBy(QStringLiteral("dname"));
    // Must be set before the copies below are taken: sum, name and referrer all start from plain
    // and inherit the dname grouping and this flag.
    plain.sumonly = upperText(r, "tsumonly") == u"Y";
    const ReportColumnOptions sum = totalled(plain);
    auto width = [&](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
    // With a single registration the bill, registration and name columns are left out; the heading
    // names the patient instead.
    const bool oneRegistration = !trimmedText(r, "regstext").isEmpty();
    addReportColumn(columns, QStringLiteral("SNo"), QStringLiteral("(SNO)"), width("tsno"), plain);
    addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), 11, plain);
    if (!oneRegistration) {
        addReportColumn(columns, QStringLiteral("Bill No"), QStringLiteral("billno"), width("tbill"), plain);
        addReportColumn(columns, QStringLiteral("Reg No"), QStringLiteral("patno"), width("tpatno"), plain);
        ReportColumnOptions name = plain;
        name.masttabname = QStringLiteral("PATIENT");
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("pcode"), width("tpatname"), name);
    }
    addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("descr"), width("tsname"), plain);
    ReportColumnOptions referrer = plain;
    referrer.masttabname = QStringLiteral("Consmast");
    addReportColumn(columns, QStringLiteral("Ref. By."), QStringLiteral("RefBy"), width("trefby"), referrer);
    addReportColumn(columns, QStringLiteral("Panel"), QStringLiteral("panel"), width("lenpanel"), plain);
    addReportColumn(columns, QStringLiteral("Rate/Unit"), QStringLiteral("rate"), width("trate"), plain);
    addReportColumn(columns, QStringLiteral("Qty"), QStringLiteral("qty"), width("tqty"), sum);
    addReportColumn(columns, QStringLiteral("Cons(%)"), QStringLiteral("consp"), width("Tcons"), plain);
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), width("tamt"), sum);
    addReportColumn(columns, QStringLiteral("Receipt"), QStringLiteral("rectno"), width("trctno"), plain);
    // With a user filter each row would carry the same user name, so the column is dropped and the
    // heading shows the user.
    if (trimmedText(r, "TXTUSER").isEmpty())
        addReportColumn(columns, QStringLiteral("User "), QStringLiteral("username"), width("tusername"), plain);
    return columns;
}

QString shortDay(const QDateTime& when)
{
    return headingDate(when.date());
}

std::optional<Recordset> departmentRows(const ReportRequest& r, ReportRunOptions& options)
{
    // Stops before the query is built, so the IN list further down has at least one code.
    const QStringList departments = r.collection(QStringLiteral("selectedDepartments"));
    if (departments.isEmpty()) {
        msgBox(QStringLiteral("Select Department"));
        return std::nullopt;
    }
    // Whole days, a row stamped in the last minute of the last day included; or the minutes picked,
    // the whole of the last minute included.
    QDateTime from, upTo;
    if (r.isChecked(QStringLiteral("timeMode"))) {
        from = toMinute(r.date(QStringLiteral("fdate")));
        // The upper bound is exclusive in the query: picking 17:45 gives 17:46:00, so a row at
        // 17:45:59 is in and one at 17:46:00 is out.
        upTo = toMinute(r.date(QStringLiteral("tdate"))).addSecs(60);
    } else {
        const ReportPeriod days = reportDays(r, QStringLiteral("kvdate1"), QStringLiteral("kvDate2"));
        from = days.start();
        upTo = days.end();
    }
    // The amount is net of the line's concession: amt 500 with consp 10 gives 500 - 500 × 10 / 100
    // = 450. A null amt or consp counts as 0, so a line without a concession keeps its full
    // amount.
    SqlFragment sql(QStringLiteral(
        "select b.cons as RefBy, b.billno, b.panel, t.username, t.qty, d.code as code, d.name as dname,"
        " t.bdate as bdate, b.patno as patno, b.pcode,"
        " coalesce(t.amt, 0) - (coalesce(t.amt, 0) * coalesce(t.consp, 0)) / 100 as amt, t.rectno, t.consp,"
        " t.descr as descr, t.rate"
        " from billtr t inner join bills b on b.patno = t.patno"
        " left outer join service s on s.code = t.icode left outer join dmast d on d.code = s.grp"
        " where t.bdate >= ? and t.bdate < ?"),
        {from, upTo});
    if (upperText(r, "tpanel") == u"Y")
        sql += QStringLiteral(" and b.panel is not null and b.panel <> ''");
    if (const QString user = trimmedText(r, "TXTUSER"); !user.isEmpty())
        sql += SqlFragment(QStringLiteral(" and trim(t.username) = ?"), {user});
    if (const QString patno = trimmedText(r, "regstext"); !patno.isEmpty())
        sql += SqlFragment(QStringLiteral(" and b.patno = ?"), {patno});
    // Filters on the consultant of the bill line (t.cons), whereas the "Ref. By." column shows the
    // one on the bill (b.cons); the two can differ.
    if (const QString consultant = trimmedText(r, "tconsultant"); !consultant.isEmpty())
        sql += SqlFragment(QStringLiteral(" and t.cons = ?"), {consultant});
    const QString cashCredit = upperText(r, "Combo1");
    if (r.syrqcashcred && (cashCredit == u"CASH" || cashCredit == u"CREDIT"))
        sql += SqlFragment(QStringLiteral(" and b.cashcredit = ?"), {cashCredit});
    // The null test is needed because in SQL a null compared with 'Y' is not true, and lines with
    // no cancel mark would otherwise vanish.
    if (r.isChecked(QStringLiteral("HIDEBILL")))
        sql += QStringLiteral(" and (t.cancel is null or t.cancel <> 'Y')");
    // Also drops lines whose service or department was not found by the outer joins, since their
    // d.code is null.
    sql += QStringLiteral(" and d.code in ") + sqlInList(departments, false, false, QString(), true);
    // Any other choice, "BOTH" or an empty box included, adds no condition and keeps all bill
    // types.
    const QString kind = upperText(r, "tchoice");
    if (kind == u"IPD")
        sql += QStringLiteral(" and b.typ = 'I'");
    else if (kind == u"OPD")
        sql += QStringLiteral(" and b.typ in ('O','G')");
    // Applied whatever HIDEBILL says, so lines with status 'C' are left out of each run.
    sql += QStringLiteral(" and (t.status is null or t.status <> 'C')");
    // The department name comes first to keep the rows of a department together for the grouping
    // on dname.
    sql += QStringLiteral(" order by d.name, t.bdate, b.patno, t.descr");
    Recordset rs = openRecordset(sql);
    if (rs.eof()) {
        msgBox(QStringLiteral("Sorry No data found"));
        return std::nullopt;
    }

    const QString d1 = shortDay(r.date(QStringLiteral("kvdate1")));
    const QString d2 = shortDay(r.date(QStringLiteral("kvDate2")));
    const QString user = trimmedText(r, "TXTUSER");
    QString heading;
    if (!trimmedText(r, "regstext").isEmpty()) {
        heading = QStringLiteral("Department Wise Report of ");
        if (!user.isEmpty())
            heading += user + QStringLiteral(" Of ");
        // Reads pcode from the first row, which exists because the empty result has already
        // returned. The filter on b.patno makes that row belong to the requested registration.
        heading += lookupByCode(fieldText(rs, "pcode"), QStringLiteral("patient"), nullptr, nullptr,
                                QStringLiteral("Name"));
        heading += QStringLiteral("  From ") + d1 + QStringLiteral("  To ") + d2;
    } else if (user.isEmpty()) {
        heading = QStringLiteral("Department Wise Report  From ") + d1 + QStringLiteral("  To ") + d2;
    } else {
        heading = QStringLiteral("Department Wise Report  of ") + user + QStringLiteral("  From ") + d1 +
                  QStringLiteral("  To ") + d2;
    }
    if (const QString consultant = trimmedText(r, "tconsultant"); !consultant.isEmpty()) {
        QString name = lookupByCode(consultant, QStringLiteral("consmast"), nullptr, nullptr, QStringLiteral("Name"));
        // A consultant code with no name found is shown as the code itself, so the heading still
        // tells which filter was used.
        heading += QStringLiteral(" Performed by ") + (name.isEmpty() ? consultant : name);
    }
    if (cashCredit == u"CASH")
        heading += QStringLiteral(" OF CASH BILLS");
    else if (cashCredit == u"CREDIT")
        heading += QStringLiteral(" OF CREDIT BILLS");
    options.headings[0] = heading;
    options.orientation = -1;
    return rs;
}

}  // namespace department_services_report

// The lambdas capture nothing, so the returned procedure can outlive this call and takes its
// inputs from the request passed at run time.
ReportProcedure departmentServicesReport()
{
    return {[](const ReportRequest& r) { return department_services_report::departmentColumns(r); },
            [](const ReportRequest& r, ReportRunOptions& o) { return department_services_report::departmentRows(r, o); }};
}

QStringList allowedBillingDepartments(const QString& userDeptBill)
{
    return billingDepartments(userDeptBill.trimmed());
}

}  // namespace vitalora
