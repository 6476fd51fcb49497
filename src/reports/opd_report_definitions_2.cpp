/*
 * Builds two grouped money reports by adapting form requests to report code shared with other
 * callers. The user collection report is a ReportProcedure whose columns and rows are worked out
 * from the request at run time, and it is registered by name. The service report is a pair of
 * plain functions, because both take a textPrint flag that a ReportProcedure's two callbacks have
 * no place for. A caller should pass the same flag to both, so that headings and column widths
 * suit one output.
 */
#include "reports/opd_report_definitions_2.h"

#include "reports/standard_reports.h"

#include "data/ui_ports.h"

namespace vitalora {

// Neither callback captures anything, so the procedure can be kept and run long after this
// function returns.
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
        // Starts from a copy of byUser's grouping, so the total and the debit/credit setting stay
        // off the other columns.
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

// Gives nullopt after a message when a range is reversed, before the standard report is run.
std::optional<Recordset> serviceReportRows(const ReportRequest& r, bool textPrint, ReportRunOptions& options)
{
    const QDate from = r.inputs.value(QStringLiteral("kvdate1")).toDate();
    const QDate to = r.inputs.value(QStringLiteral("kvDate2")).toDate();
    if (to < from) {
        msgBox(QStringLiteral("Date in the From field cannot be larger than the date in the To field"));
        return std::nullopt;
    }
    const QString first = r.text(QStringLiteral("Text1"));
    const QString last = r.text(QStringLiteral("Text2"));
    // The codes compare as text, character by character: 9 to 10 is refused because "9" sorts
    // after "1". A blank end skips the check.
    if (!first.isEmpty() && !last.isEmpty() && first > last) {
        msgBox(QStringLiteral("The value in the From Service Code cannot be bigger than the value in the To Service Field"));
        return std::nullopt;
    }
    // The standard services report's inputs; the dates as whole days.
    ReportRequest standard;
    // The standard report reads other input names, so a new request is filled; bill numbers pass
    // through without a range check.
    standard.inputs = QVariantMap{{QStringLiteral("optDateWise"), optionChosen(r, QStringLiteral("Option1"), true)},
                                  {QStringLiteral("fdate"), from.startOfDay()},
                                  {QStringLiteral("tdate"), to.startOfDay()},
                                  {QStringLiteral("txtfromBill"), r.text(QStringLiteral("Text4"))},
                                  {QStringLiteral("txtToBill"), r.text(QStringLiteral("Text5"))},
                                  {QStringLiteral("txtGPLServiceSt"), first},
                                  {QStringLiteral("txtGPLServiceEnd"), last}};
    std::optional<Recordset> rows = servicesReport().rows(standard, options);
    if (!rows)
        return rows;
    // Headings are set after the run so that they replace whatever it put there; the viewer branch
    // leaves headings[1] as it was.
    if (textPrint) {
        options.headings[0] = QString(24, QLatin1Char(' ')) + QStringLiteral("Service Report ") + first +
                              QStringLiteral(" To ") + last;
        // The rule starts one column left of the title, 23 spaces against 24.
        options.headings[1] = QString(23, QLatin1Char(' ')) + QString(46, QLatin1Char('-'));
    } else {
        options.headings[0] = QStringLiteral(" Service Report From (") + first.trimmed() + QStringLiteral(") To  (") +
                              last.trimmed() + QStringLiteral(")");
    }
    return rows;
}

// Text output takes the fixed widths, 10 + 12 + 6 + 10 = 38 in all, and ignores the form's width
// boxes.
reportColumnList serviceReportColumns(const ReportRequest& r, bool textPrint)
{
    const auto width = [&](const char* box, double fixed) {
        return textPrint ? fixed : reportWidth(r, QString::fromLatin1(box));
    };
    const ReportColumnOptions byService = groupedBy(QStringLiteral("grpfld"));
    reportColumnList columns;
    addReportColumn(columns, QStringLiteral("DATE"), QStringLiteral("date1"), width("tdate", 10), byService);
    addReportColumn(columns, QStringLiteral("Resistration"), QStringLiteral("patno"), width("trno", 12), byService);
    addReportColumn(columns, QStringLiteral("Qty"), QStringLiteral("Qty"), width("tqty", 6), byService);
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), width("tamt", 10), totalled(byService));
    return columns;
}

void registerOpdReportDefinitions2()
{
    addReportProcedure(QStringLiteral("showusercollrep"), userCollectionFormReport());
}

}  // namespace vitalora
