#include "panels/panel_discounts.h"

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
    QHash<QString, std::pair<QVariant, QVariant>> stored;
    for (Recordset rs = openRecordset(
             SqlFragment(QStringLiteral("select pcode, perc, RATE from PANELTR where icode = ?"), {service.trimmed()}));
         !rs.eof(); rs.moveNext())
        stored.insert(nullToText(rs.value(0)).trimmed().toUpper(), {rs.value(1), rs.value(2)});
    QList<PanelDiscountRow> rows;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code,name from panel order by name")));
         !rs.eof(); rs.moveNext()) {
        PanelDiscountRow row;
        row.code = nullToText(rs.value(0)).trimmed();
        row.name = nullToText(rs.value(1));
        const auto found = stored.constFind(row.code.toUpper());
        if (found != stored.constEnd()) {
            if (!found->first.isNull())
                row.perc = numberText(roundHalfEven(toNumber(found->first), 2));
            row.rate = numberText(roundHalfEven(toNumber(found->second), 2));
        }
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
    }
    insertRecords(QStringLiteral("PANELTR"), records);
    transaction.commit();
}

}  // namespace vitalora
