#include "panels/panel_rate_rows.h"

#include "billing/rate_cell.h"
#include "data/connection.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/text_utils.h"

namespace vitalora {

void lockPanelRates(const QString& panel)
{
    lockSeriesName(dbConnection(), QStringLiteral("PANELSERVRATE ") + panel.trimmed());
}

void lockPanelDiscounts()
{
    lockSeriesName(dbConnection(), QStringLiteral("PANELTR"));
}

SqlFragment panelRateKey(const QString& panel, const QString& service, const QString& roomType)
{
    const QString type = roomType.trimmed();
    if (type.isEmpty())
        return SqlFragment(QStringLiteral("panel = ? and icode = ? and (rtype is null or trim(rtype) = '')"),
                           {panel.trimmed(), service.trimmed()});
    return SqlFragment(QStringLiteral("panel = ? and icode = ? and rtype = ?"),
                       {panel.trimmed(), service.trimmed(), type});
}

bool writePanelRate(const QString& panel, const QString& service, const QString& roomType, double rate,
                    const QString& panelCode)
{
    const SqlFragment key = panelRateKey(panel, service, roomType);
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("pcode"), panelCode.trimmed());
    addUpdateField(row, QStringLiteral("rate"), rate);
    if (countRows(QStringLiteral("*"), QStringLiteral("PANELSERVRATE"), key) > 0) {
        updatedatatable(QStringLiteral("PANELSERVRATE"), QStringLiteral("U"), row, key);
        return false;
    }
    addUpdateField(row, QStringLiteral("panel"), panel.trimmed());
    addUpdateField(row, QStringLiteral("icode"), service.trimmed());
    addUpdateField(row, QStringLiteral("rtype"), roomType.trimmed());
    updatedatatable(QStringLiteral("PANELSERVRATE"), QStringLiteral("I"), row);
    return true;
}

void writePanelServiceCode(const QString& panel, const QString& service, const QString& panelCode)
{
    const SqlFragment all(QStringLiteral("panel = ? and icode = ?"), {panel.trimmed(), service.trimmed()});
    if (countRows(QStringLiteral("*"), QStringLiteral("PANELSERVRATE"), all) == 0) {
        writePanelRate(panel, service, QString(), kNoOwnRate, panelCode);
        return;
    }
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("pcode"), panelCode.trimmed());
    updatedatatable(QStringLiteral("PANELSERVRATE"), QStringLiteral("U"), row, all);
}

void writeRoomTypeRate(const QString& service, const QString& roomType, double rate)
{
    const SqlFragment key(QStringLiteral("icode = ? and rcode = ?"), {service.trimmed(), roomType.trimmed()});
    if (!isOwnRate(rate)) {
        executeQuery(SqlFragment(QStringLiteral("delete from SRTWISE where ")) + key);
        return;
    }
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("rate"), rate);
    if (countRows(QStringLiteral("*"), QStringLiteral("SRTWISE"), key) > 0) {
        updatedatatable(QStringLiteral("SRTWISE"), QStringLiteral("U"), row, key);
        return;
    }
    addUpdateField(row, QStringLiteral("icode"), service.trimmed());
    addUpdateField(row, QStringLiteral("rcode"), roomType.trimmed());
    updatedatatable(QStringLiteral("SRTWISE"), QStringLiteral("I"), row);
}

}  // namespace vitalora
