/*
 * Loads, steps through and saves panels together with their rates by service. loadPanel joins the
 * PANEL row with the lines of loadPanelRateLines, and panelRateValues turns such lines into the
 * form the save compares. savePanel locks the panel's rates, writes the PANEL row, reads the
 * stored lines again and rewrites only the services that gridRowsToWrite picks from the loaded,
 * typed and stored values. A rate written goes to two places: the PANELTR row and the panel's
 * general rate.
 */
#include "panels/panel_master.h"

#include "billing/panel_general_rates.h"
#include "billing/rate_cell.h"
#include "billing/rate_locks.h"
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
    // The union drops repeated codes, and the left join keeps a service that SERVICE no longer
    // has, with an empty name.
    for (Recordset rs = openRecordset(SqlFragment(
             QStringLiteral("select x.icode, SERVICE.name from (select icode from PANELTR where pcode = ? union "
                            "select icode from PANELSERVRATE where panel = ? and (rtype is null or trim(rtype) = '') "
                            "and rate > -1) x left join SERVICE on SERVICE.code = x.icode order by x.icode"),
             {code.trimmed(), code.trimmed()}));
         !rs.eof(); rs.moveNext()) {
        const QString service = nullToText(rs.value(0)).trimmed();
        // The find tells a service without an own rate from one at 0: the first shows blank, the
        // second as free.
        const auto rate = rates.constFind(service.toUpper());
        lines.append({service, nullToText(rs.value(1)),
                      rate == rates.constEnd() ? QString() : cellOfRate(*rate, panelGeneralRateStyle())});
    }
    return lines;
}

PanelRecord loadPanel(const QString& code, bool* found)
{
    PanelRecord panel;
    // One read transaction spans the PANEL row and its rates, so the two belong to the same state.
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
    // On an empty table max gives one row holding null, which becomes an empty text.
    return nullToText(openRecordset(SqlFragment(QStringLiteral("select max(code) from PANEL"))).value(0)).trimmed();
}

QString neighbourPanelCode(const QString& code, bool before)
{
    // With codes A, B and D, stepping from B gives A or D; from D upwards min finds nothing and
    // the result is empty. The given code itself need not exist.
    const SqlFragment sql =
        before ? SqlFragment(QStringLiteral("select max(code) from PANEL where code < ?"), {code.trimmed()})
               : SqlFragment(QStringLiteral("select min(code) from PANEL where code > ?"), {code.trimmed()});
    return nullToText(openRecordset(sql).value(0)).trimmed();
}

bool panelExists(const QString& code)
{
    return countRows(QStringLiteral("*"), QStringLiteral("PANEL"),
                     SqlFragment(QStringLiteral("code = ?"), {code.trimmed()})) > 0;
}

GridRowValues panelRateValues(const QList<PanelRateLine>& lines)
{
    GridRowValues values;
    for (const PanelRateLine& line : lines) {
        if (line.service.trimmed().isEmpty())
            continue;
        const double rate = rateOfCell(line.rate);
        // Unlike in panelDiscountValues, a line without a rate still gets an entry, so adding or
        // removing a listed service counts as a change.
        values.insert(gridRowKey(line.service), {line.service.trimmed() + u' ' + line.name,
                                                 isOwnRate(rate) ? QStringLiteral("Rate ") + numberText(rate)
                                                                 : QStringLiteral("listed, no rate of its own")});
    }
    return values;
}

void savePanel(const PanelRecord& panel, GridRowValues& loaded)
{
    // The panel row and the rate lines written stand or fall together.
    Transaction transaction;
    lockRates({true, {panel.code}, false});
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
    const GridRowValues typed = panelRateValues(panel.rates);
    const GridKeys write = gridRowsToWrite(loaded, typed, panelRateValues(loadPanelRateLines(panel.code)));
    // Holds the lines under the same kind of key as write. When a service is entered twice, the
    // later line replaces the earlier one.
    QHash<QString, PanelRateLine> lineOf;
    for (const PanelRateLine& line : panel.rates)
        if (!line.service.trimmed().isEmpty())
            lineOf.insert(gridRowKey(line.service), line);
    for (const QString& key : write) {
        // The discount a service carries for the panel (kept by the service's panel-wise discount) is
        // not shown here; the service's row keeps it.
        const SqlFragment ofService(QStringLiteral("pcode = ? and icode = ?"), {panel.code.trimmed(), key});
        // Read before the delete below, which would take the percentage with it. max gives null
        // when the service has no row yet.
        const QVariant discount =
            openRecordset(SqlFragment(QStringLiteral("select max(perc) from PANELTR where ")) + ofService).value(0);
        executeQuery(SqlFragment(QStringLiteral("delete from PANELTR where ")) + ofService);
        const auto line = lineOf.constFind(key);
        // A key without a line is a service removed from the grid: its row is gone and nothing is
        // inserted again.
        if (line == lineOf.constEnd()) {
            setPanelGeneralRate(panel.code, key, kNoOwnRate);
            continue;
        }
        RecordBuffer rate;
        addUpdateField(rate, QStringLiteral("pcode"), panel.code.trimmed());
        addUpdateField(rate, QStringLiteral("icode"), line->service.trimmed());
        // A blank rate and a typed 0 both become 0 in PANELTR; the general rate set below keeps
        // them apart, as no own rate and as free.
        addUpdateField(rate, QStringLiteral("rate"), roundHalfEven(toNumber(line->rate), 2));
        if (!discount.isNull() && discount.isValid())
            addUpdateField(rate, QStringLiteral("perc"), discount);
        updatedatatable(QStringLiteral("PANELTR"), QStringLiteral("I"), rate);
        setPanelGeneralRate(panel.code, line->service, rateOfCell(line->rate));
    }
    transaction.commit();
    // Set after the commit, so a second save from the same window compares with the lines just
    // stored.
    loaded = typed;
}

} // namespace vitalora
