#include "panels/panel_service_rates.h"

#include "billing/rate_cell.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "panels/panel_rate_rows.h"

#include <QHash>

namespace vitalora {

RateCellStyle panelServiceRateStyle()
{
    RateCellStyle style;
    style.noRate = QStringLiteral("-1");
    style.free = QStringLiteral("0");
    style.twoDecimals = false;
    return style;
}

QList<PanelServiceRateRow> loadPanelServiceRates(const QString& panel)
{
    QList<PanelServiceRateRow> rows;
    // The panel condition belongs to the joined rows, so services without a row stay listed.
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select s.code, s.name, s.rate, p.prate, p.pcode from SERVICE s left join "
                       "(select icode, max(case when rtype is null or trim(rtype) = '' then rate end) as prate, "
                       "max(pcode) as pcode from PANELSERVRATE where panel = ? group by icode) p "
                       "on p.icode = s.code order by s.code"),
        {panel.trimmed()}));
    const RateCellStyle style = panelServiceRateStyle();
    for (; !rs.eof(); rs.moveNext()) {
        PanelServiceRateRow row;
        row.code = nullToText(rs.value(0)).trimmed();
        row.name = nullToText(rs.value(1));
        row.serviceRate = roundHalfEven(toNumber(rs.value(2)), 2);
        row.panelRate = cellOfRate(rs.value(3), style);
        row.panelCode = nullToText(rs.value(4)).trimmed();
        rows.append(row);
    }
    return rows;
}

GridRowValues panelServiceRateValues(const QList<PanelServiceRateRow>& rows)
{
    GridRowValues values;
    for (const PanelServiceRateRow& row : rows) {
        QStringList parts;
        if (const double rate = rateOfCell(row.panelRate); isOwnRate(rate))
            parts.append(QStringLiteral("Rate ") + numberText(rate));
        if (!row.panelCode.trimmed().isEmpty())
            parts.append(QStringLiteral("code ") + row.panelCode.trimmed());
        if (!row.code.trimmed().isEmpty() && !parts.isEmpty())
            values.insert(gridRowKey(row.code),
                          {row.code.trimmed() + u' ' + row.name, parts.join(QStringLiteral(", "))});
    }
    return values;
}

int savePanelServiceRates(const QString& panel, GridRowValues& loaded, const QList<PanelServiceRateRow>& rows)
{
    int written = 0;
    Transaction transaction;
    lockPanelRates(panel);
    // Only the marked rows are the clerk's; the others stand as loaded whatever the grid shows.
    GridRowValues typed = loaded;
    for (const PanelServiceRateRow& row : rows) {
        if (!row.modified || row.code.trimmed().isEmpty())
            continue;
        typed.remove(gridRowKey(row.code));
        typed.insert(panelServiceRateValues({row}));
    }
    const GridKeys write = gridRowsToWrite(loaded, typed, panelServiceRateValues(loadPanelServiceRates(panel)));
    for (const PanelServiceRateRow& row : rows) {
        if (!row.modified || row.code.trimmed().isEmpty() || !write.contains(gridRowKey(row.code)))
            continue;
        writePanelRate(panel, row.code, QString(), rateOfCell(row.panelRate), row.panelCode);
        writePanelServiceCode(panel, row.code, row.panelCode);
        ++written;
    }
    transaction.commit();
    return written;
}

int importPanelServiceRates(const QString& otherPanel, QList<PanelServiceRateRow>& rows)
{
    QHash<QString, PanelServiceRateRow> other;
    for (const PanelServiceRateRow& row : loadPanelServiceRates(otherPanel))
        if (!row.panelRate.trimmed().isEmpty() && isOwnRate(rateOfCell(row.panelRate)))
            other.insert(row.code.toUpper(), row);
    int copied = 0;
    for (PanelServiceRateRow& row : rows) {
        const auto found = other.constFind(row.code.trimmed().toUpper());
        if (found == other.constEnd())
            continue;
        row.panelRate = found->panelRate;
        row.panelCode = found->panelCode;
        row.modified = true;
        ++copied;
    }
    return copied;
}

void fillNoRateInUnmodified(QList<PanelServiceRateRow>& rows)
{
    for (PanelServiceRateRow& row : rows)
        if (!row.modified && !isOwnRate(rateOfCell(row.panelRate)) && row.panelRate.trimmed() != u"-1") {
            row.panelRate = panelServiceRateStyle().noRate;
            row.modified = true;
        }
}

void fillNoRateInAll(QList<PanelServiceRateRow>& rows)
{
    for (PanelServiceRateRow& row : rows) {
        row.panelRate = panelServiceRateStyle().noRate;
        row.modified = true;
    }
}

PanelRateReport panelRateReport(const QString& panel)
{
    PanelRateReport report;
    report.rows = openRecordset(SqlFragment(
        QStringLiteral("select PANELSERVRATE.icode as code1, SERVICE.name as name1, PANELSERVRATE.pcode as pcode1, "
                       "PANELSERVRATE.rate as rate1, SERVICE.rate as rate2 from PANELSERVRATE join SERVICE on "
                       "SERVICE.CODE = PANELSERVRATE.ICODE where PANELSERVRATE.PANEL = ? "
                       "order by PANELSERVRATE.icode, PANELSERVRATE.rtype"),
        {panel.trimmed()}));
    addReportColumn(report.columns, QStringLiteral("Code"), QStringLiteral("code1"), 10);
    addReportColumn(report.columns, QStringLiteral("Service Name"), QStringLiteral("Name1"), 30);
    addReportColumn(report.columns, QStringLiteral("Panel Code"), QStringLiteral("Pcode1"), 10);
    addReportColumn(report.columns, QStringLiteral("Act. Rate"), QStringLiteral("Rate2"), 11);
    addReportColumn(report.columns, QStringLiteral("Panel Rate"), QStringLiteral("Rate1"), 11);
    report.options.headings[0] = QStringLiteral("Panel Wise Rate of ") + panel.trimmed();
    return report;
}

} // namespace vitalora
