/*
 * Reads and writes what each panel gets on one service: a percentage kept in PANELTR and a general
 * rate of the panel's own. loadPanelDiscounts builds the rows for display, and panelDiscountValues
 * reduces them to comparable texts keyed by panel. savePanelDiscounts sets three such sets against
 * each other (as loaded, as typed, as stored now) to choose the rows to write. The derived flag
 * keeps a computed rate from being taken for an own one.
 */
#include "panels/panel_discounts.h"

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

namespace {

double percOf(const PanelDiscountRow& row)
{
    return roundHalfEven(toNumber(row.perc), 2);
}

// The panel's own rate of the row as a cell: blank for none.
QString ownRateCell(const PanelDiscountRow& row)
{
    // A derived rate counts as blank, so neither the comparison nor the save takes it for a rate
    // of the panel's own.
    return row.derived ? QString() : row.rate;
}

} // namespace

QList<PanelDiscountRow> loadPanelDiscounts(const QString& service, double serviceRate)
{
    ReadTransaction snapshot;
    QHash<QString, QVariant> discounts;
    // Codes are trimmed and upper-cased here and upper-cased again in the lookups below, so a
    // difference in case does not lose a percentage. Should a panel have two rows, the last one
    // read wins.
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select pcode, perc from PANELTR where icode = ?"), {service.trimmed()}));
         !rs.eof(); rs.moveNext())
        discounts.insert(nullToText(rs.value(0)).trimmed().toUpper(), rs.value(1));
    const QHash<QString, QVariant> rates = storedGeneralRates(service, true);
    QList<PanelDiscountRow> rows;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code,name from panel order by name")));
         !rs.eof(); rs.moveNext()) {
        PanelDiscountRow row;
        row.code = nullToText(rs.value(0)).trimmed();
        row.name = nullToText(rs.value(1));
        const QVariant perc = discounts.value(row.code.toUpper());
        if (perc.isValid() && !perc.isNull())
            row.perc = numberText(roundHalfEven(toNumber(perc), 2));
        const QVariant own = rates.value(row.code.toUpper());
        const bool hasOwn = own.isValid() && !own.isNull() && isOwnRate(roundHalfEven(toNumber(own), 2));
        // With serviceRate 500 and a percentage of 10 the row shows 450 as derived. An own rate
        // takes precedence, and with neither the cell stays blank.
        if (!hasOwn && percOf(row) != 0) {
            row.rate = discountedRateText(serviceRate, percOf(row));
            row.derived = true;
        } else {
            row.rate = hasOwn ? cellOfRate(own, panelGeneralRateStyle()) : QString();
        }
        rows.append(row);
    }
    return rows;
}

double discountedRate(double serviceRate, double perc)
{
    // 12.5 percent off 80 gives 87.5 * 80 / 100 = 70; -10 percent on 200 gives 220.
    return roundHalfEven((100 - perc) * serviceRate / 100, 2);
}

QString discountedRateText(double serviceRate, double perc)
{
    return numberText(discountedRate(serviceRate, perc));
}

GridRowValues panelDiscountValues(const QList<PanelDiscountRow>& rows)
{
    GridRowValues values;
    for (const PanelDiscountRow& row : rows) {
        if (row.code.trimmed().isEmpty())
            continue;
        QStringList parts;
        if (percOf(row) != 0)
            parts.append(QStringLiteral("Perc ") + numberText(percOf(row)));
        const double own = rateOfCell(ownRateCell(row));
        if (isOwnRate(own))
            parts.append(QStringLiteral("Rate ") + numberText(own));
        // A zero percentage adds no text, so a blank cell and a typed 0 compare as equal. A row
        // with neither value has no entry at all, so clearing both cells shows up as a missing
        // key.
        if (!parts.isEmpty())
            values.insert(gridRowKey(row.code),
                          {row.code.trimmed() + u' ' + row.name, parts.join(QStringLiteral(", "))});
    }
    return values;
}

void savePanelDiscounts(const QString& service, double serviceRate, GridRowValues& loaded,
                        const QList<PanelDiscountRow>& rows)
{
    // The rows written stand or fall together: a failure leaves the service's rows as they were.
    Transaction transaction;
    const GridRowValues typed = panelDiscountValues(rows);
    // The rows of every panel the clerk changed are locked before they are read, as every other
    // writer of a panel's rates locks them.
    RateLocks locks{true, {}, false};
    for (const QString& panel : changedGridKeys(loaded, typed))
        locks.panels.append(panel);
    lockRates(locks);
    const GridKeys write =
        gridRowsToWrite(loaded, typed, panelDiscountValues(loadPanelDiscounts(service, serviceRate)));
    QList<RecordBuffer> records;
    for (const PanelDiscountRow& row : rows) {
        if (row.code.trimmed().isEmpty() || !write.contains(gridRowKey(row.code)))
            continue;
        executeQuery(SqlFragment(QStringLiteral("delete from PANELTR where pcode = ? and icode = ?"),
                                 {row.code.trimmed(), service.trimmed()}));
        RecordBuffer record;
        addUpdateField(record, QStringLiteral("pcode"), row.code.trimmed());
        addUpdateField(record, QStringLiteral("icode"), service.trimmed());
        addUpdateField(record, QStringLiteral("perc"), percOf(row));
        // PANELTR gets the rate shown, derived or not, while setPanelGeneralRate below gets the
        // own rate alone: for a derived 450, RATE is 450 and the panel still has no rate of its
        // own.
        addUpdateField(record, QStringLiteral("RATE"), roundHalfEven(toNumber(row.rate), 2));
        records.append(record);
        setPanelGeneralRate(row.code, service, rateOfCell(ownRateCell(row)));
    }
    insertRecords(QStringLiteral("PANELTR"), records);
    transaction.commit();
}

} // namespace vitalora
