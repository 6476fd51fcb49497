#include "panels/panel_master.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"
#include "panels/panel_rate_rows.h"

#include <QHash>

namespace vitalora {

QList<PanelRateLine> loadPanelRateLines(const QString& code)
{
    QList<PanelRateLine> lines;
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select PANELTR.icode, SERVICE.name, PANELTR.Rate from PANELTR left join SERVICE on "
                            "SERVICE.code = PANELTR.icode where PANELTR.pcode = ? order by PANELTR.icode"),
             {code.trimmed()}));
         !rs.eof(); rs.moveNext())
        lines.append({nullToText(rs.value(0)).trimmed(), nullToText(rs.value(1)),
                      numberText(roundHalfEven(toNumber(rs.value(2)), 2))});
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
    // The panel row, the delete of its old rates and the new rates stand or fall together.
    Transaction transaction;
    lockPanelDiscounts();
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
    }
    insertRecords(QStringLiteral("PANELTR"), rates);
    transaction.commit();
}

}  // namespace vitalora
