#include "billing/service_rate.h"

#include "billing/rate_cell.h"
#include "billing/room_days.h"
#include "billing/room_lookups.h"
#include "data/conversions.h"
#include "data/queries.h"

#include <optional>

namespace vitalora {

namespace {

const QString kIpdRate = QStringLiteral("IPDRATE");

// The first row's value of the column, or nothing when the statement gives no row.
std::optional<QVariant> firstValue(const SqlFragment& sql, const QString& column)
{
    Recordset rs = openRecordset(sql);
    if (rs.eof())
        return std::nullopt;
    return rs.value(column);
}

std::optional<double> roomTypeRate(const QString& serviceCode, const QString& roomType)
{
    const auto rate = firstValue(
        SqlFragment(QStringLiteral("select RATE from SRTWISE where ICODE = ? and RCODE = ?"), {serviceCode, roomType}),
        QStringLiteral("RATE"));
    return rate ? std::optional<double>(toNumber(*rate)) : std::nullopt;
}

// The room the patient is in on the date: the first room-grid row whose stay spans it, or the
// registration's current room when no IPD grids were handed in.
QString roomOn(const QString& patno, const QString& kind, const QDateTime& rateDate, const IpdGrids* ipd)
{
    if (!ipd)
        return kind == u"I" ? getCurrentRoom(patno).trimmed() : QString();
    for (const RoomGridRow& row : ipd->rooms) {
        const QDateTime from = row.from.isValid() ? row.from : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        const QDateTime to = row.vacated.isValid() ? row.vacated : QDateTime(QDate(2099, 1, 1), QTime(0, 0));
        if (from <= rateDate && rateDate <= to)
            return row.room.trimmed();
    }
    return {};
}

// The panel's rate for the room type, else its IPD rate, else its general rate; nothing when it
// has none of them (or only rates of -1).
std::optional<double> panelRate(const QString& panel, const QString& serviceCode, const QString& roomType)
{
    double forRoomType = kNoOwnRate, ipd = kNoOwnRate, general = kNoOwnRate;
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select RTYPE, Rate from PANELSERVRATE where panel = ? and icode = ?"),
                    {panel, serviceCode}));
    for (; !rs.eof(); rs.moveNext()) {
        const QString type = nullToText(rs.value(QStringLiteral("RTYPE"))).trimmed().toUpper();
        const double rate = toNumber(rs.value(QStringLiteral("Rate")));
        if (type.isEmpty())
            general = rate;
        if (type == kIpdRate)
            ipd = rate;
        if (type == roomType.trimmed().toUpper())
            forRoomType = rate;
    }
    for (double candidate : {forRoomType, ipd, general})
        if (isOwnRate(candidate))
            return candidate;
    return std::nullopt;
}

// The sum of the grid's rates on lines whose service belongs to the department.
double groupSum(const QList<ServiceGridRow>& rows, const QString& department)
{
    double sum = 0;
    for (const ServiceGridRow& row : rows) {
        if (row.code.trimmed().isEmpty())
            continue;
        const QString group = lookupField(QStringLiteral("CODE"), row.code.trimmed(), QStringLiteral("SERVICE"),
                                          QStringLiteral("GRP"))
                                  .trimmed();
        if (!group.isEmpty() && group == department.trimmed())
            sum += toNumber(row.rate);
    }
    return sum;
}

}  // namespace

double GetServrate(const QString& serviceCode, const QString&, const QString& patno, QDateTime& rateDate,
                   const IpdGrids* ipd, const QList<ServiceGridRow>* billGrid, const QString& panelCode,
                   bool& opdFlag, const QString& roomType)
{
    if (isMissingDate(rateDate))
        rateDate = serverDate();
    const QString code = serviceCode.trimmed();
    const QString kind =
        lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"), QStringLiteral("typ"))
            .trimmed()
            .toUpper();
    if (billGrid)
        opdFlag = true;
    if (ipd)
        opdFlag = false;
    if (kind != u"I")
        opdFlag = true;

    double rate = 0;
    QString groupDepartment, department;
    double groupPerc = 0;
    {
        Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select RATE, GRP, pdcode, perc from SERVICE where CODE = ?"), {code}));
        if (!rs.eof()) {
            rate = toNumber(rs.value(QStringLiteral("RATE")));
            department = nullToText(rs.value(QStringLiteral("GRP")));
            groupDepartment = nullToText(rs.value(QStringLiteral("pdcode")));
            groupPerc = toNumber(rs.value(QStringLiteral("perc")));
        }
    }
    QString panel = panelCode.trimmed();
    if (panel.isEmpty())
        panel = lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"), QStringLiteral("panel"))
                    .trimmed();

    const QString room = roomOn(patno.trimmed(), kind, rateDate, ipd);
    const QString roomsType =
        room.isEmpty()
            ? QString()
            : lookupField(QStringLiteral("CODE"), room, QStringLiteral("ROOMMAST"), QStringLiteral("RTYPE")).trimmed();
    const auto discounted = [&](double base) {
        return panel.isEmpty() ? base : applyPanelDiscount(code, panel, QString(), base);
    };

    if (!panel.isEmpty())
        if (const auto fromPanel = panelRate(panel, code, roomsType))
            return *fromPanel;

    if (!room.isEmpty()) {
        if (const auto forRoom = roomTypeRate(code, roomsType))
            return discounted(*forRoom);
        const auto perc = firstValue(
            SqlFragment(QStringLiteral("select PERC from DPTRTYPEPERC where DCODE = ? and rtype = ?"),
                        {department.trimmed(), roomsType}),
            QStringLiteral("PERC"));
        if (perc)
            rate = toNumber(*perc) * rate / 100;
    }

    if (!groupDepartment.trimmed().isEmpty() && groupPerc > 0) {
        double sum = 0;
        if (ipd)
            sum = groupSum(ipd->services, groupDepartment);
        else if (billGrid)
            sum = groupSum(*billGrid, groupDepartment);
        if (sum > 0)
            return discounted(sum * groupPerc / 100);
    }

    if (!roomType.trimmed().isEmpty())
        if (const auto forType = roomTypeRate(code, roomType.trimmed()))
            rate = *forType;

    if (!panel.isEmpty()) {
        const QString first = lookupField(QStringLiteral("panel"), panel, QStringLiteral("PANELSERVRATE"),
                                          QStringLiteral("Rate"), QStringLiteral("icode"), code);
        if (!first.trimmed().isEmpty() && isOwnRate(toNumber(first)))
            return toNumber(first);
    }
    return discounted(rate);
}

double applyPanelDiscount(const QString& serviceCode, const QString& panelCode, const QString&, double baseRate)
{
    double rate = toNumber(lookupField(QStringLiteral("CODE"), serviceCode.trimmed(), QStringLiteral("SERVICE"),
                                       QStringLiteral("rate")));
    if (baseRate != kNoOwnRate)
        rate = baseRate;
    double perc = 0;
    if (!panelCode.trimmed().isEmpty())
        perc = toNumber(lookupField(QStringLiteral("pcode"), panelCode.trimmed(), QStringLiteral("PANELTR"),
                                    QStringLiteral("perc"), QStringLiteral("icode"), serviceCode.trimmed()));
    return (100 - perc) * rate / 100;
}

}  // namespace vitalora
