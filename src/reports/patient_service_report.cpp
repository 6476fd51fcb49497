/*
 * Reads the bill lines of one patient or panel member and turns them into a printable report. One
 * query fills a list of PatientServiceLine, which is then copied into in-memory rows and joined
 * with columns, headings and options. Reading and building are separate steps, so a caller that
 * already holds the lines can build the report without a second query; the registered procedure
 * runs both in turn.
 */
#include "reports/patient_service_report.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"

#include <QLocale>

namespace vitalora {

namespace patient_service_report {

// The field names here must match those given to memoryRows in patientServiceDefinition. All
// columns share the grouping by patno, but only quantity and amount are totalled, since a sum of
// rates has no meaning.
reportColumnList lineColumns(const ReportRequest& r)
{
    reportColumnList columns;
    const ReportColumnOptions plain = groupedBy(QStringLiteral("patno"));
    ReportColumnOptions quantity = totalled(plain);
    quantity.DECIMALPLACES = 0;
    ReportColumnOptions money = plain;
    money.DECIMALPLACES = 2;
    auto width = [&](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
    addReportColumn(columns, QStringLiteral("Reg. NO"), QStringLiteral("patno"), width("lenRegno"), plain);
    addReportColumn(columns, QStringLiteral("Patient No"), QStringLiteral("pcode"), width("lenpcode"), plain);
    addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("bdate"), width("kvbdate"), plain);
    addReportColumn(columns, QStringLiteral("Service"), QStringLiteral("icode"), width("lenitem"), plain);
    addReportColumn(columns, QStringLiteral("Qty."), QStringLiteral("qty"), width("lenqty"), quantity);
    addReportColumn(columns, QStringLiteral("Rate"), QStringLiteral("rate"), width("lenrate"), money);
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amount"), width("lenamt"), totalled(money));
    return columns;
}

QString day(const QDateTime& moment)
{
    return QLocale(QLocale::English).toString(moment.date(), QStringLiteral("dd/MMM/yyyy"));
}

std::optional<Recordset> printedLines(const ReportRequest& r, ReportRunOptions& options)
{
    // The options leave through the parameter and the rows as the result. The columns in d are not
    // passed on: the procedure's other function builds them by calling lineColumns itself.
    ReportDefinition d = patientServiceDefinition(r, patientServiceLines(r));
    options = d.options;
    return std::move(d.rows);
}

}  // namespace patient_service_report

QList<PatientServiceLine> patientServiceLines(const ReportRequest& r)
{
    const ReportPeriod days = reportDays(r, QStringLiteral("datefrom"), QStringLiteral("dateupto"));
    // The period tests the registration's date b.bdate while each line shows its own t.bdate, so a
    // line dated outside the period is listed when its registration falls inside. The conditions
    // on b also drop lines without a bills row; a line without a service row stays.
    SqlFragment sql(QStringLiteral("select t.patno, t.bdate, b.pcode, s.name as servname, t.qty, t.rate, t.amt"
                                   " from billtr t left join bills b on b.patno = t.patno"
                                   " left join service s on t.icode = s.code where"));
    sql += periodCondition(QStringLiteral("b.bdate"), days);
    // A null hsno counts as empty, so in panel mode a blank txtid picks the panel's registrations
    // that have no id.
    if (r.isChecked(QStringLiteral("optpanel")))
        sql += SqlFragment(QStringLiteral(" and b.panel = ? and coalesce(rtrim(b.hsno), '') = ?"),
                           {r.text(QStringLiteral("txtpanel")), r.text(QStringLiteral("txtid")).trimmed()});
    else
        sql += SqlFragment(QStringLiteral(" and b.pcode = ?"), {r.text(QStringLiteral("txtpatno"))});
    // The date sorts before the registration, so registration A billed on days 1 and 2 with B on
    // day 1 comes out as A, B, A: two separate runs of A.
    sql += QStringLiteral(" order by t.bdate, t.patno, t.sno");
    QList<PatientServiceLine> lines;
    Recordset rs = openRecordset(sql);
    lines.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        lines.append({fieldText(rs, "patno"), fieldDate(rs, "bdate"), fieldText(rs, "pcode"),
                      fieldText(rs, "servname"), fieldNumber(rs, "qty"), fieldNumber(rs, "rate"),
                      fieldNumber(rs, "amt")});
    return lines;
}

ReportDefinition patientServiceDefinition(const ReportRequest& r, const QList<PatientServiceLine>& lines)
{
    ReportDefinition d;
    d.options = usualReportOptions();
    // Values are matched to fields by position, so this order must stay that of the memoryRows
    // list below; the service's name goes into the field icode.
    QList<QVariantList> rows;
    rows.reserve(lines.size());
    for (const PatientServiceLine& line : lines)
        rows.append({line.patno, line.pcode, line.service, line.bdate, line.qty, line.rate, line.amount});
    if (rows.isEmpty())
        msgBox(QStringLiteral("No Data Found ?"));
    d.rows = memoryRows({{QStringLiteral("patno"), ColType::VarChar, 150},
                         {QStringLiteral("pcode"), ColType::VarChar, 150},
                         {QStringLiteral("icode"), ColType::VarChar, 150},
                         {QStringLiteral("bdate"), ColType::DateTime, 0},
                         {QStringLiteral("qty"), ColType::Double, 0},
                         {QStringLiteral("rate"), ColType::Double, 0},
                         {QStringLiteral("amount"), ColType::Double, 0}},
                        rows);
    d.columns = patient_service_report::lineColumns(r);
    d.options.headings[0] = QStringLiteral("Patient Wise Service Report ");
    d.options.headings[1] =
        r.isChecked(QStringLiteral("optpanel"))
            ? QStringLiteral("For Panel ") + r.text(QStringLiteral("lblpanel")) + QStringLiteral(" and Id.No. ") +
                  r.text(QStringLiteral("txtid"))
            : QStringLiteral("For Patient ") + r.text(QStringLiteral("lblpatname"));
    d.options.headings[2] = QStringLiteral(" From ") + patient_service_report::day(r.date(QStringLiteral("datefrom"))) +
                            QStringLiteral(" To ") + patient_service_report::day(r.date(QStringLiteral("dateupto")));
    return d;
}

ReportProcedure patientServiceReport()
{
    return {[](const ReportRequest& r) { return patient_service_report::lineColumns(r); },
            [](const ReportRequest& r, ReportRunOptions& o) { return patient_service_report::printedLines(r, o); }};
}

void registerPatientServiceReport()
{
    addReportProcedure(QStringLiteral("PrintThisRep"), patientServiceReport());
}

}  // namespace vitalora
