/*
 * Turns a column list and an open recordset into a finished report. runReport first writes the
 * run-wide switches into the columns, then builds a second list without the zero-width ones and
 * passes it to the output chosen by kind. The text and viewer outputs both refuse an empty
 * recordset, build a fresh totals list with labelTotalsFor and copy the options across by name.
 * The loops look columns up by the text keys "0", "1", "2" and so on, so a column list must be
 * numbered without gaps before it comes here.
 */
#include "printing/report_runs.h"

#include "data/app_state.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "printing/fixed_width_report.h"
#include "printing/html_report.h"
#include "printing/report_form_runs.h"
#include "printing/text_printer.h"

namespace vitalora {

namespace {

const QString kNoData = QStringLiteral("Sorry No data found");

// The open test comes first, so a closed recordset is not asked for its count. A recordset that
// has rows but stands past its last one also counts as empty.
bool noRows(const Recordset& rs)
{
    return !rs.isOpen() || rs.recordCount() == 0 || rs.eof();
}

}  // namespace

// A caller stops when this returns true, because the user has then already been told. For a built
// form it returns false without a message.
bool reportFormMissing(const QString& formName, const QString& what)
{
    if (forms().isBuilt(formName))
        return false;
    msgBox(QStringLiteral("The %1 (%2) is not available in this version.").arg(what, formName), MsgButtons::Ok,
           MsgIcon::Exclamation, app().productTitle);
    return true;
}

std::shared_ptr<labelTotalList> labelTotalsFor(const reportColumnList& columns)
{
    // The list is new on every call, so two runs over the same columns do not share running
    // totals.
    auto totals = std::make_shared<labelTotalList>();
    for (qsizetype i = 0; i < columns.count(); ++i) {
        const prnclass& c = *columns.item(QString::number(i));
        if (c.subtotal == u"Y" || c.gtotal == u"Y")
            totals->add(labelTot(), c.varname);
    }
    return totals;
}

// Stops at the first totalled column that makes the row count: one without blanknull, a serial
// number column, or one holding a value. With two blanknull totals, null and 250 give true, null
// and null give false.
bool rowCountsInTotals(const reportColumnList& columns, const Recordset& rs)
{
    bool anyTotalled = false;
    for (const auto& entry : columns) {
        const prnclass& c = *entry.value;
        if (c.subtotal != u"Y" && c.gtotal != u"Y")
            continue;
        anyTotalled = true;
        if (!c.blanknull || isSnoColumn(c.varname) || !isNull(rs.value(c.varname.trimmed())))
            return true;
    }
    // Reached when no totalled column made the row count. Without any totalled column there is
    // nothing to judge by, so the row counts.
    return !anyTotalled;
}

void dropReportWorkTable(const QVariant& name)
{
    const QString dropName = nullToText(name).trimmed();
    if (dropName.isEmpty())
        return;
    Connection& connection = dbConnection();
    // The name must match a known definition that is marked as a work table, and the table must
    // exist. The SQL then uses the definition's own name, not the text passed in.
    const TableDef* table = connection.findTable(dropName);
    if (table && table->workTable && connection.tableExists(table->name))
        executeQuery(SqlFragment(QStringLiteral("DROP TABLE ") + table->name));
}

void runReport(int kind, reportColumnList& columns, Recordset& rs, ReportRunOptions& options)
{
    // The switches are only turned on here: a column that already has sumonly or newpage keeps it
    // when the option is false.
    for (qsizetype i = 0; i < columns.count(); ++i) {
        prnclass& c = *columns.item(QString::number(i));
        if (options.sumOnly)
            c.sumonly = true;
        if (options.newPagePerGroup)
            c.newpage = true;
    }
    // Zero-width columns are left out and the rest get new keys without gaps. Widths 10, 0 and 8
    // give keys "0" and "1"; keeping the old key "2" would break the lookups by number in the
    // outputs. The numeric lookup counts from 1, the text keys from 0.
    reportColumnList printed;
    for (qsizetype n = 1; n <= columns.count(); ++n)
        if (columns.item(n)->Length > 0)
            printed.add(columns.item(n), QString::number(printed.count()));
    switch (kind) {
    case reportKind::ViewerPrintAll:
    case reportKind::Viewer:
        showReportViewer(printed, rs, options, kind == reportKind::ViewerPrintAll);
        break;
    case reportKind::TextPrint:
    case reportKind::TextPreview:
        printDosReport(printed, rs, options, kind == reportKind::TextPreview);
        break;
    case reportKind::Html:
        printHtmlReport(printed, rs, options);
        break;
    case reportKind::Grid:
        showGridReport(printed, rs, options);
        break;
    // An unknown kind prints nothing and shows no message.
    default:
        break;
    }
}

void printDosReport(const reportColumnList& columns, Recordset& rs, const ReportRunOptions& o, bool preview)
{
    if (noRows(rs)) {
        msgBox(kNoData, MsgButtons::Ok, MsgIcon::Exclamation, app().productTitle);
        return;
    }
    printclass writer;
    writer.setpageno(o.firstPage);
    printdos report;
    report.labelcoll = labelTotalsFor(columns);
    report.extralinespace = o.extralinespace;
    report.group = o.group;
    report.SUBGRPCAP = o.SUBGRPCAP;
    report.GRPCAP = o.GRPCAP;
    report.setdynamicprin = o.dynamicPrint;
    report.COLL = columns;
    report.rs = rs;
    report.reportID = o.reportID;
    report.printpageno = o.printpageno;
    // Printing starts at the first row, wherever the caller left the recordset.
    report.rs.moveFirst();
    // A line of spaces becomes an empty string; any other text keeps its leading and trailing
    // spaces.
    auto heading = [&](int n) { return o.headings[n].trimmed().isEmpty() ? QString() : o.headings[n]; };
    auto footer = [&](int n) { return o.footers[n].trimmed().isEmpty() ? QString() : o.footers[n]; };
    report.repohd = heading(0);
    report.REPOHD2 = heading(1);
    // Entries 2 to 10 of the headings go through this table: n = 0 puts headings[2] into repohd3
    // and n = 8 puts headings[10] into repohd11. The order of the pointers therefore decides which
    // line prints where.
    QVariant* moreHeadings[] = {&report.repohd3, &report.repohd4, &report.repohd5, &report.repohd6, &report.repohd7,
                                &report.repohd8, &report.repohd9, &report.repohd10, &report.repohd11};
    for (int n = 0; n < 9; ++n)
        *moreHeadings[n] = heading(n + 2);
    report.repohd12 = heading(11);
    QVariant* footers[] = {&report.repfoot1, &report.repfoot2, &report.repfoot3, &report.repfoot4,
                           &report.repfoot5, &report.repfoot6, &report.repfoot7, &report.repfoot8,
                           &report.repfoot9, &report.repfoot10, &report.repfoot11};
    for (int n = 0; n < 11; ++n)
        *footers[n] = footer(n);
    report.repfoot12 = footer(11);
    report.AdditionalHeader = o.AdditionalHeader;
    report.Additionalfooter = o.Additionalfooter;
    report.hideRunDate = o.hideRunDate;
    report.footersAsTyped = o.footersAsTyped;
    report.WRAPREPORT = o.WRAPREPORT;
    report.showgt = o.showgt;
    report.CLOSERS = o.CLOSERS;
    if (!o.dropTable.trimmed().isEmpty())
        report.DELTABNAME = o.dropTable;
    // Must be set before startreport, which begins the output.
    if (o.dynamicPrint)
        writer.PRINHEADER = false;
    writer.startreport(true, preview);
    report.ShowReport(writer);
    writer.endrepo(false);
    // Closes the caller's recordset only after the writer has ended the report, going by the flag
    // as ShowReport left it.
    if (report.CLOSERS)
        rs.close();
}

void showReportViewer(const reportColumnList& columns, Recordset& rs, ReportRunOptions& o, bool printAllPages)
{
    if (noRows(rs)) {
        msgBox(kNoData, MsgButtons::Ok, MsgIcon::Exclamation, app().productTitle);
        return;
    }
    // The list can be empty even when the launcher passed columns, since runReport removes those
    // of zero width.
    if (columns.count() == 0) {
        msgBox(QStringLiteral("Sorry No columns selected. Possible causes Please press F5 and adjust widths"),
               MsgButtons::Ok, MsgIcon::Exclamation, app().productTitle);
        return;
    }
    auto totals = labelTotalsFor(columns);
    for (qsizetype i = 0; i < columns.count(); ++i) {
        prnclass& c = *columns.item(QString::number(i));
        // A group field holding backticks is cut down to a single token. The list is const but its
        // columns are not, so the change stays in the column objects after this call.
        if (c.grpfl.contains(u'`'))
            c.grpfl = nthToken(1, c.grpfl, QStringLiteral("`"));
    }
    if (reportFormMissing(QStringLiteral("testform"), QStringLiteral("report viewer")))
        return;
    // The keys are the names the viewer form receives its settings under, so their spelling has to
    // stay as it is. The columns and the recordset travel as shared pointers to new objects, which
    // live as long as the map or the form holds them.
    QVariantMap m{{QStringLiteral("pageno"), o.firstPage},
                  {QStringLiteral("countnum"), o.countnum},
                  {QStringLiteral("chagePrinterOrientation"), o.orientation},
                  {QStringLiteral("chagePrinterPaperSize"), o.paperSize},
                  {QStringLiteral("reportID"), o.reportID},
                  {QStringLiteral("GRPCAP"), o.GRPCAP},
                  {QStringLiteral("PageBreakonMainGroupChange"), o.PageBreakonMainGroupChange},
                  {QStringLiteral("SUBGRPCAP"), o.SUBGRPCAP},
                  {QStringLiteral("group"), o.group},
                  {QStringLiteral("SETDYNAMICPRINtest"), o.dynamicPrint},
                  {QStringLiteral("extralinespace"), o.extralinespace},
                  {QStringLiteral("extraspaceingrp"), o.extraspaceingrp},
                  {QStringLiteral("WRAPREPORT"), o.WRAPREPORT},
                  {QStringLiteral("calculateonpreview"), o.calculateonpreview},
                  {QStringLiteral("hideRunDate"), o.hideRunDate},
                  {QStringLiteral("continuerepform"), o.continuerepform},
                  {QStringLiteral("AdditionalTopMargin"), o.AdditionalTopMargin},
                  {QStringLiteral("isHideStandardHeader"), o.isHideStandardHeader},
                  {QStringLiteral("showgt"), o.showgt},
                  {QStringLiteral("CLOSERS"), o.CLOSERS},
                  {QStringLiteral("PrintAllPages"), printAllPages},
                  {QStringLiteral("COLL"), QVariant::fromValue(std::make_shared<reportColumnList>(columns))},
                  {QStringLiteral("labelcoll"), QVariant::fromValue(totals)},
                  {QStringLiteral("rs"), QVariant::fromValue(std::make_shared<Recordset>(rs))}};
    // The heading names do not follow one pattern, so they are listed, while the footer names are
    // built from the number: n = 0 gives repfoot1. Blank lines are not inserted, so their key is
    // absent.
    const char* headingNames[] = {"repohd", "REPOHD2", "repohd3", "repohd4", "repohd5", "repohd6",
                                  "repohd7", "repohd8", "repohd9", "repohd10", "repohd11", "repohd12"};
    for (int n = 0; n < 12; ++n) {
        if (!o.headings[n].trimmed().isEmpty())
            m.insert(QString::fromLatin1(headingNames[n]), o.headings[n]);
        if (!o.footers[n].trimmed().isEmpty())
            m.insert(QStringLiteral("repfoot%1").arg(n + 1), o.footers[n]);
    }
    if (!o.dropTable.trimmed().isEmpty())
        m.insert(QStringLiteral("DELTABNAME"), o.dropTable);
    if (o.AdditionalHeader)
        m.insert(QStringLiteral("AdditionalHeader"), QVariant::fromValue(o.AdditionalHeader));
    if (o.Additionalfooter)
        m.insert(QStringLiteral("Additionalfooter"), QVariant::fromValue(o.Additionalfooter));
    const QVariantMap answer = forms().open(QStringLiteral("testform"), m, false);
    // This is why the options are not const here. Without that key in the answer, lastPage becomes
    // an invalid QVariant.
    o.lastPage = answer.value(QStringLiteral("LASTREPORTFORM"));
}

}  // namespace vitalora
