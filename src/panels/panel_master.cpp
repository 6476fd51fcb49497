#include "panels/panel_master.h"

#include "billing/panel_general_rates.h"
#include "billing/rate_cell.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"
#include "panels/panel_rate_rows.h"

#include <QHash>

namespace vitalora {

QList<PanelRateLine> loadPanelRateLines(const QString& code)
{
    // The services the panel lists (its PANELTR rows) and those it has a general rate of its own for,
    // each once, with that rate: the one the bill charges.
    QList<PanelRateLine> lines;
    const QHash<QString, double> rates = panelGeneralRates(code);
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select x.icode, SERVICE.name from (select icode from PANELTR where pcode = ? union "
                            "select icode from PANELSERVRATE where panel = ? and (rtype is null or trim(rtype) = '') "
                            "and rate > -1) x left join SERVICE on SERVICE.code = x.icode order by x.icode"),
             {code.trimmed(), code.trimmed()}));
         !rs.eof(); rs.moveNext()) {
        const QString service = nullToText(rs.value(0)).trimmed();
        const auto rate = rates.constFind(service.toUpper());
        lines.append({service, nullToText(rs.value(1)),
                      rate == rates.constEnd() ? QString() : cellOfRate(*rate, panelGeneralRateStyle())});
    }
    return lines;
}

PanelRecord loadPanel(const QString& code, bool* found)
{
    PanelRecord panel;
    ReadTransaction snapshot;
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select code, Name, formfile, NotInUse, Reqservicetax, Taxcategory, Applicable from PANEL "
                       "where code = ?"),
        {code.trimmed()}));
    if (found)
        *found = !rs.eof();
    if (!rs.eof()) {
        panel.code = nullToText(rs.value(0)).trimmed();
        panel.name = nullToText(rs.value(1));
        panel.formfile = nullToText(rs.value(2));
        panel.notInUse = toNumber(rs.value(3)) != 0;
        panel.requiresServiceTax = toNumber(rs.value(4)) != 0;
        panel.taxCategory = nullToText(rs.value(5)).trimmed();
        const int applicable = int(toNumber(rs.value(6)));
        panel.applicable = applicable == 1 || applicable == 2 ? applicable : 0;
    }
    panel.rates = loadPanelRateLines(code);
    return panel;
}

QString lastPanelCode()
{
    return nullToText(openRecordset(SqlFragment(QStringLiteral("select max(code) from PANEL"))).value(0)).trimmed();
}

QString neighbourPanelCode(const QString& code, bool before)
{
    const SqlFragment sql = before ? SqlFragment(QStringLiteral("select max(code) from PANEL where code < ?"),
                                                 {code.trimmed()})
                                   : SqlFragment(QStringLiteral("select min(code) from PANEL where code > ?"),
                                                 {code.trimmed()});
    return nullToText(openRecordset(sql).value(0)).trimmed();
}

bool panelExists(const QString& code)
{
    return countRows(QStringLiteral("*"), QStringLiteral("PANEL"), SqlFragment(QStringLiteral("code = ?"),
                                                                                {code.trimmed()})) > 0;
}

void savePanel(const PanelRecord& panel)
{
    // The panel row, the delete of its old rates, the new rates and the panel's general rates stand
    // or fall together.
    Transaction transaction;
    lockPanelDiscounts();
    lockPanelRates(panel.code);
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("Code"), panel.code.trimmed());
    addUpdateField(row, QStringLiteral("Name"), panel.name);
    addUpdateField(row, QStringLiteral("formfile"), panel.formfile);
    addUpdateField(row, QStringLiteral("notinuse"), panel.notInUse ? 1 : 0);
    addUpdateField(row, QStringLiteral("Reqservicetax"), panel.requiresServiceTax ? 1 : 0);
    addUpdateField(row, QStringLiteral("Taxcategory"), panel.taxCategory);
    addUpdateField(row, QStringLiteral("Applicable"), panel.applicable);
    if (panelExists(panel.code))
        updatedatatable(QStringLiteral("PANEL"), QStringLiteral("U"), row,
                        SqlFragment(QStringLiteral("code = ?"), {panel.code.trimmed()}));
    else
        updatedatatable(QStringLiteral("PANEL"), QStringLiteral("I"), row);
    // The discount a service carries for the panel (kept by the service's panel-wise discount) is not
    // shown here; a service that stays listed keeps it.
    QHash<QString, QVariant> discounts;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select icode, perc from PANELTR where pcode = ?"),
                                                  {panel.code.trimmed()}));
         !rs.eof(); rs.moveNext())
        if (!rs.value(1).isNull())
            discounts.insert(nullToText(rs.value(0)).trimmed().toUpper(), rs.value(1));
    executeQuery(SqlFragment(QStringLiteral("delete from PANELTR where pcode = ?"), {panel.code.trimmed()}));
    QList<RecordBuffer> rates;
    QList<PanelGeneralRate> generalRates;
    for (const PanelRateLine& line : panel.rates) {
        if (line.service.trimmed().isEmpty())
            continue;
        RecordBuffer rate;
        addUpdateField(rate, QStringLiteral("pcode"), panel.code.trimmed());
        addUpdateField(rate, QStringLiteral("icode"), line.service.trimmed());
        addUpdateField(rate, QStringLiteral("rate"), roundHalfEven(toNumber(line.rate), 2));
        const QString key = line.service.trimmed().toUpper();
        if (discounts.contains(key))
            addUpdateField(rate, QStringLiteral("perc"), discounts.value(key));
        rates.append(rate);
        generalRates.append({line.service, rateOfCell(line.rate)});
    }
    insertRecords(QStringLiteral("PANELTR"), rates);
    replacePanelGeneralRates(panel.code, generalRates);
    transaction.commit();
}

}  // namespace vitalora
