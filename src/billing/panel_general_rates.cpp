/*
 * Reads and writes the PANELSERVRATE rows whose room type is blank or null. panelRateKey builds
 * the condition that setPanelGeneralRate uses both to look for rows and to update them, while
 * storedGeneralRates reads the rates in one grouped query and panelGeneralRates filters its result
 * down to the panel's own rates.
 */
#include "billing/panel_general_rates.h"

#include "billing/rate_cell.h"
#include "data/amount.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/record_writer.h"

namespace vitalora {

SqlFragment panelRateKey(const QString& panel, const QString& service, const QString& roomType)
{
    const QString type = roomType.trimmed();
    // A null rtype never equals a parameter, so a blank room type needs a condition of its own and
    // one parameter fewer.
    if (type.isEmpty())
        return SqlFragment(QStringLiteral("panel = ? and icode = ? and (rtype is null or trim(rtype) = '')"),
                           {panel.trimmed(), service.trimmed()});
    return SqlFragment(QStringLiteral("panel = ? and icode = ? and rtype = ?"),
                       {panel.trimmed(), service.trimmed(), type});
}

QHash<QString, QVariant> storedGeneralRates(const QString& code, bool ofService)
{
    // max() skips nulls, so a group comes back null only when none of its rows holds a rate.
    const QString sql = ofService ? QStringLiteral("select panel, max(rate) from PANELSERVRATE where icode = ? and "
                                                   "(rtype is null or trim(rtype) = '') group by panel")
                                  : QStringLiteral("select icode, max(rate) from PANELSERVRATE where panel = ? and "
                                                   "(rtype is null or trim(rtype) = '') group by icode");
    QHash<QString, QVariant> rates;
    // The keys are trimmed and put in capitals, so callers must look codes up in the same form.
    for (Recordset rs = openRecordset(SqlFragment(sql, {code.trimmed()})); !rs.eof(); rs.moveNext())
        rates.insert(nullToText(rs.value(0)).trimmed().toUpper(), rs.value(1));
    return rates;
}

QHash<QString, double> panelGeneralRates(const QString& panel)
{
    QHash<QString, double> rates;
    const QHash<QString, QVariant> stored = storedGeneralRates(panel);
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        // A null is dropped by its own test, whatever number it converts to. A stored -1 is left
        // out, while 0 stays in as a free service.
        const double rate = Amount::of(it.value()).toDouble();
        if (!it.value().isNull() && isOwnRate(rate))
            rates.insert(it.key(), rate);
    }
    return rates;
}

void setPanelGeneralRate(const QString& panel, const QString& service, double rate)
{
    const SqlFragment key = panelRateKey(panel, service, QString());
    RecordBuffer row;
    addUpdateField(row, QStringLiteral("rate"), rate);
    // The update reaches duplicate rows too, which matters because the readers take the highest:
    // with 300 and 350 stored, setting 320 on one row alone could still read as 350. A rate of -1
    // is written here as well, which withdraws an existing rate.
    if (countRows(QStringLiteral("*"), QStringLiteral("PANELSERVRATE"), key) > 0) {
        updatedatatable(QStringLiteral("PANELSERVRATE"), QStringLiteral("U"), row, key);
        return;
    }
    if (!isOwnRate(rate))
        return;
    // An aggregate without group by returns one row even when nothing matches, so value(0) can be
    // read without an eof test. It is then null and becomes empty text.
    const QString code = nullToText(
        openRecordset(SqlFragment(QStringLiteral("select max(pcode) from PANELSERVRATE where panel = ? and icode = ?"),
                                  {panel.trimmed(), service.trimmed()}))
            .value(0));
    addUpdateField(row, QStringLiteral("panel"), panel.trimmed());
    addUpdateField(row, QStringLiteral("icode"), service.trimmed());
    addUpdateField(row, QStringLiteral("pcode"), code.trimmed());
    addUpdateField(row, QStringLiteral("rtype"), QString());
    updatedatatable(QStringLiteral("PANELSERVRATE"), QStringLiteral("I"), row);
}

} // namespace vitalora
