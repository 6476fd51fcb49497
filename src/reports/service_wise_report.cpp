/*
 * Defines the service-wise report as two callbacks, one for the columns and one that checks the
 * selection, runs the query and writes the heading. Both read the request through the same small
 * helpers, so a registration means the same to the columns, the condition and the heading. The
 * rows are sorted by service name first, so that the lines of one dname group stand together. An
 * empty result means that the user has already been told why.
 */
#include "reports/service_wise_report.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/sql_dialect_helpers.h"
#include "data/ui_ports.h"

#include <QLocale>

namespace vitalora {

namespace service_wise_report {

// Trimmed and in capitals, so that a typed " y " passes the test for "Y" and "ipd" the test for
// "IPD".
QString upperText(const ReportRequest& r, const char* box)
{
    return r.text(QString::fromLatin1(box)).trimmed().toUpper();
}

QString registration(const ReportRequest& r)
{
    return r.text(QStringLiteral("regstext")).trimmed();
}

// "CASH" or "CREDIT" when the cash/credit option is on and one is chosen; else empty.
QString cashOrCredit(const ReportRequest& r)
{
    const QString choice = upperText(r, "Combo1");
    return r.syrqcashcred && (choice == u"CASH" || choice == u"CREDIT") ? choice : QString();
}

reportColumnList serviceColumns(const ReportRequest& r)
{
    reportColumnList columns;
    ReportColumnOptions plain = groupedBy(QStringLiteral("dname"));
    plain.sumonly = upperText(r, "tsumonly") == u"Y";
    // Made from plain once the group and the totals-only switch are set; setting either one later
    // would leave the totalled columns without it.
    const ReportColumnOptions sum = totalled(plain);
    auto width = [&](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
    // With one registration the number and name would repeat on each line, so both columns are
    // left out and the heading carries the name.
    const bool oneRegistration = !registration(r).isEmpty();
    addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), 11, plain);
    addReportColumn(columns, QStringLiteral("Billno"), QStringLiteral("billno"), width("tbill"), plain);
    if (!oneRegistration) {
        addReportColumn(columns, QStringLiteral("Reg No"), QStringLiteral("patno"), 10, plain);
        addReportColumn(columns, QStringLiteral("Name"), QStringLiteral("patname"), width("tpatname"), plain);
    }
    addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("descr"), width("tsname"), plain);
    addReportColumn(columns, QStringLiteral("Panel"), QStringLiteral("panel"), width("tpanel"), plain);
    addReportColumn(columns, QStringLiteral("Cost "), QStringLiteral("PCOST"), width("costlen"), plain);
    addReportColumn(columns, QStringLiteral("Rate/Unit"), QStringLiteral("rate"), width("trate"), plain);
    addReportColumn(columns, QStringLiteral("Qty"), QStringLiteral("qty"), width("tqty"), sum);
    addReportColumn(columns, QStringLiteral("Cons(%)"), QStringLiteral("consp"), width("Tcons"), plain);
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), width("tamt"), sum);
    addReportColumn(columns, QStringLiteral("Discharge"), QStringLiteral("discharge"), width("tstatus"), plain);
    return columns;
}

// The fixed English locale keeps the month name the same on any desk: 5 March becomes 05/Mar with
// the year after it.
QString day(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("dd/MMM/yyyy"));
}

std::optional<Recordset> serviceRows(const ReportRequest& r, ReportRunOptions& options)
{
    const QStringList services = r.collection(QStringLiteral("selectedServices"));
    const bool everyService = r.isChecked(QStringLiteral("chkservice"));
    // Tested before the query is built, because an empty selection would leave the code condition
    // below with an empty list.
    if (!everyService && services.isEmpty()) {
        msgBox(QStringLiteral("Select Any Service or check all Services."));
        return std::nullopt;
    }
    const ReportPeriod days = reportDays(r, QStringLiteral("fdate"), QStringLiteral("tdate"));
    // The amount is net of the consultant's percentage: amt 200 with consp 15 gives 200 - (200 *
    // 15) / 100 = 170. A null in either counts as 0, so a line without a percentage keeps its full
    // amount. The text ends in "where", so the period condition must follow first, and the later
    // conditions start with "and".
    SqlFragment sql(QStringLiteral(
        "select b.billno, b.discharge, b.panel, t.qty, s.code as code, s.name as dname, s.pcost as PCOST,"
        " t.bdate as bdate, t.patno as patno, pt.name as patname,"
        " coalesce(t.amt, 0) - (coalesce(t.amt, 0) * coalesce(t.consp, 0)) / 100 as amt, t.rectno, t.consp,"
        " t.descr as descr, t.rate from billtr t, service s, bills b, patient pt where"));
    sql += periodCondition(QStringLiteral("t.bdate"), days);
    sql += QStringLiteral(" and t.icode = s.code");
    if (!everyService)
        sql += QStringLiteral(" and s.code in ") + sqlInList(services, false, false, QString(), true);
    sql += QStringLiteral(" and b.patno = t.patno");
    if (const QString consultant = r.text(QStringLiteral("tconsultant")).trimmed(); !consultant.isEmpty())
        sql += SqlFragment(QStringLiteral(" and t.cons = ?"), {consultant});
    if (const QString choice = cashOrCredit(r); !choice.isEmpty())
        sql += SqlFragment(QStringLiteral(" and b.cashcredit = ?"), {choice});
    if (const QString patno = registration(r); !patno.isEmpty())
        sql += SqlFragment(QStringLiteral(" and b.patno = ?"), {patno});
    sql += QStringLiteral(" and b.pcode = pt.code");
    // IPD keeps bills of typ I, OPD those of typ O or G. Other text, such as "BOTH" or a blank,
    // adds no condition.
    const QString kind = upperText(r, "tchoice");
    if (kind == u"IPD")
        sql += QStringLiteral(" and b.typ = 'I'");
    else if (kind == u"OPD")
        sql += QStringLiteral(" and b.typ in ('O','G')");
    sql += QStringLiteral(" order by s.name, t.bdate, t.patno, t.sno");
    Recordset rs = openRecordset(sql);
    if (rs.eof()) {
        msgBox(QStringLiteral("Sorry! No Data Found"));
        return std::nullopt;
    }
    QString heading;
    // The name is read from the first row, which exists because the empty case has returned above.
    // The rows are limited to this registration, so the first one can speak for the rest.
    if (!registration(r).isEmpty())
        heading = QStringLiteral("Service Wise Report Of ") + fieldText(rs, "patname").trimmed() +
                  QStringLiteral("  From ") + day(days.from) + QStringLiteral("  To ") + day(days.to);
    else
        heading = QStringLiteral("Service Wise Report From ") + day(days.from) + QStringLiteral("  To ") + day(days.to);
    const QString choice = cashOrCredit(r);
    if (!choice.isEmpty())
        heading += QStringLiteral(" OF ") + choice + QStringLiteral(" BILLS");
    options.headings[0] = heading;
    options.orientation = -1;
    return rs;
}

}  // namespace service_wise_report

ReportProcedure serviceWiseReport()
{
    return {[](const ReportRequest& r) { return service_wise_report::serviceColumns(r); },
            [](const ReportRequest& r, ReportRunOptions& o) { return service_wise_report::serviceRows(r, o); }};
}

void registerServiceWiseReport()
{
    addReportProcedure(QStringLiteral("deptreport"), serviceWiseReport());
}

}  // namespace vitalora
