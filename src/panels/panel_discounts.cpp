#include "panels/panel_discounts.h"

#include "billing/panel_general_rates.h"
#include "billing/rate_cell.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/transaction.h"
#include "panels/panel_rate_rows.h"

#include <QHash>

namespace vitalora {

QList<PanelDiscountRow> loadPanelDiscounts(const QString& service)
{
    ReadTransaction snapshot;
    QHash<QString, QVariant> discounts;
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
        row.rate = cellOfRate(rates.value(row.code.toUpper()), panelGeneralRateStyle());
        rows.append(row);
    }
    return rows;
}

double discountedRate(double serviceRate, double perc)
{
    return roundHalfEven((100 - perc) * serviceRate / 100, 2);
}

QString discountedRateText(double serviceRate, double perc)
{
    return numberText(discountedRate(serviceRate, perc));
}

void savePanelDiscounts(const QString& service, const QList<PanelDiscountRow>& rows)
{
    // The delete and the inserts stand or fall together: a failure leaves the service's rows as
    // they were.
    Transaction transaction;
    lockPanelDiscounts();
    const QHash<QString, QVariant> rates = storedGeneralRates(service, true);
    executeQuery(SqlFragment(QStringLiteral("delete from PANELTR where icode = ?"), {service.trimmed()}));
    QList<RecordBuffer> records;
    for (const PanelDiscountRow& row : rows) {
        if (row.code.trimmed().isEmpty())
            continue;
        RecordBuffer record;
        addUpdateField(record, QStringLiteral("pcode"), row.code.trimmed());
        addUpdateField(record, QStringLiteral("icode"), service.trimmed());
        addUpdateField(record, QStringLiteral("perc"), roundHalfEven(toNumber(row.perc), 2));
        addUpdateField(record, QStringLiteral("RATE"), roundHalfEven(toNumber(row.rate), 2));
        records.append(record);
        // The rate the bill charges the panel's patients is the panel's general rate.
        const QVariant stored = rates.value(row.code.trimmed().toUpper());
        if (!sameStoredRate(cellOfRate(stored, panelGeneralRateStyle()), row.rate)) {
            lockPanelRates(row.code);
            setPanelGeneralRate(row.code, service, rateOfCell(row.rate));
        }
    }
    insertRecords(QStringLiteral("PANELTR"), records);
    transaction.commit();
}

}  // namespace vitalora
