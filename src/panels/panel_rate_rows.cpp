#include "panels/panel_rate_rows.h"

#include "billing/rate_cell.h"
#include "billing/rate_locks.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/record_writer.h"

namespace vitalora {

RateCellStyle panelGeneralRateStyle()
{
    RateCellStyle style;
    style.noRate.clear();
    style.free = QStringLiteral("0");
    style.twoDecimals = false;
    return style;
}

void lockPanelRates(const QString& panel)
{
    lockRates({false, {panel}, false});
}

void lockPanelDiscounts()
{
    lockRates({true, {}, false});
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

RateRowWriter::RateRowWriter(const QString& panel, const QString& department) : panel_(panel.trimmed())
{
    const SqlFragment sql =
        panel_.isEmpty()
            ? SqlFragment(QStringLiteral("select w.icode, w.rcode from SRTWISE w join SERVICE s on s.code = w.icode "
                                         "where s.GRP = ?"),
                          {department.trimmed()})
            : SqlFragment(QStringLiteral("select p.icode, p.rtype from PANELSERVRATE p join SERVICE s on "
                                         "s.code = p.icode where s.GRP = ? and p.panel = ?"),
                          {department.trimmed(), panel_});
    for (Recordset rs = openRecordset(sql); !rs.eof(); rs.moveNext())
        stored_.insert(keyOf(nullToText(rs.value(0)), nullToText(rs.value(1))));
}

QString RateRowWriter::keyOf(const QString& service, const QString& roomType)
{
    return service.trimmed().toUpper() + u'|' + roomType.trimmed().toUpper();
}

void RateRowWriter::write(const QString& service, const QString& roomType, double rate, const QString& panelCode)
{
    const QString key = keyOf(service, roomType);
    if (panel_.isEmpty() && !isOwnRate(rate)) {
        if (stored_.remove(key))
            writeRoomTypeRate(service, roomType, rate);
        return;
    }
    RecordBuffer row;
    if (!panel_.isEmpty())
        addUpdateField(row, QStringLiteral("pcode"), panelCode.trimmed());
    addUpdateField(row, QStringLiteral("rate"), rate);
    if (stored_.contains(key)) {
        const SqlFragment condition =
            panel_.isEmpty() ? SqlFragment(QStringLiteral("icode = ? and rcode = ?"),
                                           {service.trimmed(), roomType.trimmed()})
                             : panelRateKey(panel_, service, roomType);
        updatedatatable(panel_.isEmpty() ? QStringLiteral("SRTWISE") : QStringLiteral("PANELSERVRATE"),
                        QStringLiteral("U"), row, condition);
        return;
    }
    addUpdateField(row, QStringLiteral("icode"), service.trimmed());
    if (panel_.isEmpty()) {
        addUpdateField(row, QStringLiteral("rcode"), roomType.trimmed());
    } else {
        addUpdateField(row, QStringLiteral("panel"), panel_);
        addUpdateField(row, QStringLiteral("rtype"), roomType.trimmed());
    }
    inserts_.append(row);
    stored_.insert(key);
}

void RateRowWriter::flush()
{
    if (inserts_.isEmpty())
        return;
    insertRecords(panel_.isEmpty() ? QStringLiteral("SRTWISE") : QStringLiteral("PANELSERVRATE"), inserts_);
    inserts_.clear();
}

}  // namespace vitalora
