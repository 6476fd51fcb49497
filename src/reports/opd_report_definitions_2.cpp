#include "reports/opd_report_definitions_2.h"

#include "reports/standard_reports.h"

namespace vitalora {

ReportProcedure userCollectionFormReport()
{
    ReportProcedure p;
    p.columns = [](const ReportRequest& r) {
        const auto width = [&r](const char* box) { return reportWidth(r, QString::fromLatin1(box)); };
        const ReportColumnOptions byUser = groupedBy(QStringLiteral("USERNAME"));
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("Date"), QStringLiteral("BDate"), width("tdat"), byUser);
        addReportColumn(columns, QStringLiteral("Regn. Number"), QStringLiteral("patno"), width("trno"), byUser);
        addReportColumn(columns, QStringLiteral("Bill no."), QStringLiteral("rectno"), width("trno"), byUser);
        ReportColumnOptions amount = totalled(byUser);
        amount.showdrcr = true;
        addReportColumn(columns, QStringLiteral("Amount "), QStringLiteral("AMT"), width("tamt"), amount);
        // A blank Type box keeps the column at the standard report's width; 0 leaves it out.
        const bool typeBlank = r.text(QStringLiteral("ttyp")).trimmed().isEmpty();
        addReportColumn(columns, QStringLiteral("TYPE"), QStringLiteral("NAME"), typeBlank ? 12.0 : width("ttyp"), byUser);
        return columns;
    };
    p.rows = [](const ReportRequest& r, ReportRunOptions& options) -> std::optional<Recordset> {
        return userCollectionRows(reportDays(r, QStringLiteral("tdatefrom"), QStringLiteral("tdateto")),
                                  r.text(QStringLiteral("tuser")), r.text(QStringLiteral("tdet")), options);
    };
    return p;
}

void registerOpdReportDefinitions2()
{
    addReportProcedure(QStringLiteral("showusercollrep"), userCollectionFormReport());
}

}  // namespace vitalora
