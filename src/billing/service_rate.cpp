/*
 * Prices services for one registration on one date in two phases. The batch constructor reads
 * everything the rule may need into Facts, in an order where later reads depend on earlier ones:
 * the date and registration give the room, the room gives its type, and the services give the
 * departments. After that rate() works from those maps alone and runs no statement. The
 * single-service function is a batch of one, so both follow the same rule. The constructor also
 * writes the rate date and the OPD flag back to its caller.
 */
#include "billing/service_rate.h"

#include "billing/rate_cell.h"
#include "billing/room_days.h"
#include "billing/room_lookups.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace vitalora {

// One of a panel's rates for a service (held in the batch's facts, so not file-local).
struct PanelRateRow {
    // Empty marks the panel's general rate, and IPDRATE its IPD rate; other values are compared
    // with the room type.
    QString type;   // trimmed, in capitals
    double rate = 0;
    // Read only by the last panel step of rate(); panelRate goes by the number alone.
    bool blank = false;   // no rate written
};

namespace {

// With 950 codes forEachRowOfCodes runs three statements, of 400, 400 and 150 codes.
constexpr int kCodesPerStatement = 400;
const QString kIpdRate = QStringLiteral("IPDRATE");

// Codes are matched as the database matched them; the in-memory maps use the trimmed code in
// capitals.
QString codeKey(const QString& code)
{
    // " ab1 " and "AB1" both become "AB1". Inserts and look-ups must both go through this
    // function, or a fact that was read is not found again.
    return code.trimmed().toUpper();
}

// Runs the statement "<head> (?, ?, ...)<tail>" for the codes, a few hundred codes at a time, and
// hands each row to fn, which reads its values by their place in the select list.
template <typename Fn>
void forEachRowOfCodes(const QString& head, const QVariantList& leading, const QStringList& codes, Fn fn)
{
    // An empty list runs no statement at all, so callers need no check of their own.
    for (qsizetype first = 0; first < codes.size(); first += kCodesPerStatement) {
        // The leading values are bound ahead of the codes because their placeholders stand in the
        // head, before the list. The fragment is built anew for each slice so that no codes carry
        // over from the one before.
        SqlFragment sql(head, leading);
        sql += sqlInList(codes.mid(first, kCodesPerStatement), false, false, QString(), true);
        forEachRow(sql, fn);
    }
}

// The room the patient is in on the date: the first room-grid row whose stay spans it, or the
// registration's current room when no IPD grids were handed in.
QString roomOn(const QString& patno, const QString& kind, const QDateTime& rateDate, const IpdGrids* ipd)
{
    if (!ipd)
        return kind == u"I" ? getCurrentRoom(patno).trimmed() : QString();
    return gridRoomOn(*ipd, rateDate);
}

// The panel's rate for the room type, else its IPD rate, else its general rate; nothing when it
// has none of them (or only rates of -1).
std::optional<double> panelRate(const QList<PanelRateRow>& rows, const QString& roomType)
{
    // kNoOwnRate stands for not found. When several rows share a type, the last one read wins
    // here, while the batch's other maps keep the first.
    double forRoomType = kNoOwnRate, ipd = kNoOwnRate, general = kNoOwnRate;
    for (const PanelRateRow& row : rows) {
        if (row.type.isEmpty())
            general = row.rate;
        // These tests are separate rather than chained because one row can fill two places: with
        // an empty room type the general row also counts as the room type's rate.
        if (row.type == kIpdRate)
            ipd = row.rate;
        if (row.type == roomType.trimmed().toUpper())
            forRoomType = row.rate;
    }
    // With rows of 500 (no type), 450 (IPDRATE) and 600 (DLX), a DLX room gives 600 and a GEN room
    // gives 450. Without the IPDRATE row the GEN room gives 500.
    for (double candidate : {forRoomType, ipd, general})
        if (isOwnRate(candidate))
            return candidate;
    return std::nullopt;
}

}  // namespace

// What the rate rule reads of the database for a set of services priced for one registration on
// one date, read in a handful of statements whatever the number of services.
struct ServiceRateBatch::Facts {
    struct Service {
        double rate = 0;
        QString department;        // GRP
        QString groupDepartment;   // pdcode
        double groupPerc = 0;
        QString type;
    };
    QHash<QString, Service> services;
    // Rows stay in the order read, since the last panel step of rate() takes the first one.
    QHash<QString, QList<PanelRateRow>> panelRows;   // by service
    QHash<QString, double> panelDiscount;        // PANELTR perc by service
    QHash<QString, double> roomTypeRates;        // SRTWISE by service and room type ("CODE\x1fTYPE")
    QHash<QString, double> departmentPerc;       // DPTRTYPEPERC by department, for the room's type
    QHash<QString, QString> groupOfGridService;  // GRP of the services on the handed-in grid
    QList<ServiceGridRow> gridRows;              // the IPD grid's rows when asked of serviceRows
    // May point at gridRows in this same object or at a list the caller owns. Facts must therefore
    // stay at one address, which holding it by pointer ensures, and must not be copied.
    const QList<ServiceGridRow>* grid = nullptr; // the service grid the group rule sums
    QString kind;
    QString panel;
    // Empty when no room was found; roomsType then stays empty too and the room steps are skipped.
    QString room;
    QString roomsType;
};

ServiceRateBatch::ServiceRateBatch(const QStringList& serviceCodes, const QString& patno, QDateTime& rateDate,
                                   const IpdGrids* ipd, const QList<ServiceGridRow>* billGrid, const QString& panelCode,
                                   bool& opdFlag, const QString& roomType, const QList<ServiceMasterRow>* masters)
    : facts_(std::make_unique<Facts>()), roomType_(roomType.trimmed())
{
    // Must come before the room is looked up, because the room grid is searched by this date.
    if (isMissingDate(rateDate))
        rateDate = serverDate();
    Facts& f = *facts_;
    QString billPanel;
    {
        Recordset rs = openRecordset(
            SqlFragment(QStringLiteral("select typ, panel from BILLS where patno = ?"), {patno.trimmed()}));
        // With no BILLS row both the kind and the bill's panel stay empty, so the registration is
        // treated as no IPD admission.
        if (!rs.eof()) {
            f.kind = nullToText(rs.value(QStringLiteral("typ"))).trimmed().toUpper();
            billPanel = nullToText(rs.value(QStringLiteral("panel"))).trimmed();
        }
    }
    if (billGrid)
        opdFlag = true;
    if (ipd)
        opdFlag = false;
    if (f.kind != u"I")
        opdFlag = true;
    f.panel = panelCode.trimmed().isEmpty() ? billPanel : panelCode.trimmed();
    f.room = roomOn(patno.trimmed(), f.kind, rateDate, ipd);
    if (!f.room.isEmpty())
        f.roomsType =
            lookupField(QStringLiteral("CODE"), f.room, QStringLiteral("ROOMMAST"), QStringLiteral("RTYPE")).trimmed();

    // Each code once, as the maps key it.
    QStringList codes;
    // "ab1" and "AB1 " count as one code; the spelling met first is the one sent to the database.
    QSet<QString> seen;
    for (const QString& code : serviceCodes) {
        const QString trimmed = code.trimmed();
        if (!trimmed.isEmpty() && !seen.contains(codeKey(trimmed))) {
            seen.insert(codeKey(trimmed));
            codes.append(trimmed);
        }
    }
    // The date and the flag are already set for the caller by now. rate() then answers from empty
    // maps.
    if (codes.isEmpty())
        return;

    // Filled by takeService and needed for the department percentages below, so the services must
    // be read first.
    QSet<QString> departments;
    bool groupRule = false;
    const auto takeService = [&](const ServiceMasterRow& row) {
        const QString key = codeKey(row.code);
        if (f.services.contains(key))
            return;   // the first row, as a lookup of one code reads it
        Facts::Service service;
        service.rate = row.rate;
        service.department = row.department;
        service.groupDepartment = row.groupDepartment;
        service.groupPerc = row.groupPerc;
        service.type = row.type;
        departments.insert(service.department.trimmed());
        // Becomes true as soon as one service could use the group percentage. If it stays false,
        // the grid's rows are neither fetched nor looked up.
        groupRule = groupRule || (!service.groupDepartment.trimmed().isEmpty() && service.groupPerc > 0);
        f.services.insert(key, service);
    };
    if (masters)
        for (const ServiceMasterRow& row : *masters)
            takeService(row);
    else
        forEachRowOfCodes(QStringLiteral("select CODE, RATE, GRP, pdcode, perc, TYPE from SERVICE where CODE in "), {},
                          codes, [&](const Recordset& rs) {
                              // The values fill ServiceMasterRow by position, so the select list
                              // and the struct's field order must change together.
                              takeService({rs.text(0), rs.number(1), rs.text(2), rs.text(3), rs.number(4), rs.text(5)});
                          });

    if (!f.panel.isEmpty()) {
        forEachRowOfCodes(QStringLiteral("select icode, RTYPE, Rate from PANELSERVRATE where panel = ? and icode in "),
                          {f.panel}, codes, [&](const Recordset& rs) {
                              f.panelRows[codeKey(rs.text(0))].append(
                                  {rs.text(1).trimmed().toUpper(), rs.number(2), rs.text(2).trimmed().isEmpty()});
                          });
        forEachRowOfCodes(QStringLiteral("select icode, perc from PANELTR where pcode = ? and icode in "), {f.panel},
                          codes, [&](const Recordset& rs) {
                              const QString key = codeKey(rs.text(0));
                              if (!f.panelDiscount.contains(key))
                                  f.panelDiscount.insert(key, rs.number(1));
                          });
    }

    // The patient's room type and the type named by the caller are read into one map. If they are
    // the same text it is asked for once.
    QStringList types;
    if (!f.room.isEmpty())
        types.append(f.roomsType);
    if (!roomType_.isEmpty() && !types.contains(roomType_))
        types.append(roomType_);
    for (const QString& type : types) {
        forEachRowOfCodes(QStringLiteral("select ICODE, RATE from SRTWISE where RCODE = ? and ICODE in "), {type},
                          codes, [&](const Recordset& rs) {
                              // The separator keeps pairs apart that would otherwise run together,
                              // such as code A1 with type 2 and code A with type 12.
                              const QString key = codeKey(rs.text(0)) + QChar(0x1f) + codeKey(type);
                              if (!f.roomTypeRates.contains(key))
                                  f.roomTypeRates.insert(key, rs.number(1));
                          });
    }
    if (!f.room.isEmpty()) {
        forEachRowOfCodes(QStringLiteral("select DCODE, PERC from DPTRTYPEPERC where rtype = ? and DCODE in "),
                          {f.roomsType}, QStringList(departments.begin(), departments.end()), [&](const Recordset& rs) {
                              const QString key = codeKey(rs.text(0));
                              if (!f.departmentPerc.contains(key))
                                  f.departmentPerc.insert(key, rs.number(1));
                          });
    }

    // The group-percentage rule sums the grid's lines by department: the departments of every
    // service on the grid, read at once.
    if (ipd && ipd->serviceRows && groupRule)
        f.gridRows = ipd->serviceRows();
    // The IPD grid takes precedence over the bill grid. When serviceRows is set but was not
    // called, gridRows is empty; that does no harm, as no service of the batch then passes the
    // group test in rate().
    const QList<ServiceGridRow>* grid = ipd ? (ipd->serviceRows ? &f.gridRows : &ipd->services) : billGrid;
    f.grid = grid;
    if (groupRule && grid) {
        QStringList gridCodes;
        for (const ServiceGridRow& row : *grid)
            if (!row.code.trimmed().isEmpty() && !gridCodes.contains(row.code.trimmed(), Qt::CaseInsensitive))
                gridCodes.append(row.code.trimmed());
        forEachRowOfCodes(QStringLiteral("select CODE, GRP from SERVICE where CODE in "), {}, gridCodes,
                          [&](const Recordset& rs) {
                              const QString key = codeKey(rs.text(0));
                              if (!f.groupOfGridService.contains(key))
                                  f.groupOfGridService.insert(key, rs.text(1).trimmed());
                          });
    }
}

// Defined here because destroying the unique_ptr needs the full definition of Facts, which the
// header only declares.
ServiceRateBatch::~ServiceRateBatch() = default;

QString ServiceRateBatch::serviceType(const QString& serviceCode) const
{
    const auto found = facts_->services.constFind(codeKey(serviceCode));
    return found != facts_->services.cend() ? found->type : QString();
}

// Each step either returns a final rate or changes the running rate and lets the next step go on,
// so the order of the steps is part of the result.
double ServiceRateBatch::rate(const QString& serviceCode) const
{
    const Facts& f = *facts_;
    const QString key = codeKey(serviceCode);
    // Stands in for a code without a SERVICE row: rate 0 and no departments. The panel and room
    // type steps can still price such a code, since their maps are keyed by the code itself.
    static const Facts::Service unknown;
    const auto found = f.services.constFind(key);
    const Facts::Service& service = found != f.services.cend() ? *found : unknown;
    // With a panel discount of 10, a base of 500 gives 450. A base of kNoOwnRate falls back to the
    // service's master rate, not to the running rate.
    const auto discounted = [&](double base) {
        if (f.panel.isEmpty())
            return base;
        const double rate = base != kNoOwnRate ? base : service.rate;
        return (100 - f.panelDiscount.value(key, 0)) * rate / 100;
    };
    static const QList<PanelRateRow> noPanelRows;
    const auto panelFound = f.panelRows.constFind(key);
    const QList<PanelRateRow>& panelRows = panelFound != f.panelRows.cend() ? *panelFound : noPanelRows;

    double rate = service.rate;
    // Returned as it stands: the panel discount is not taken off a panel's own rate.
    if (!f.panel.isEmpty())
        if (const auto fromPanel = panelRate(panelRows, f.roomsType))
            return *fromPanel;

    // A rate for the room type ends the rule, while a department percentage only scales the
    // running rate: 120 percent of 1000 carries 1200 on to the next steps.
    if (!f.room.isEmpty()) {
        const auto forRoom = f.roomTypeRates.constFind(key + QChar(0x1f) + codeKey(f.roomsType));
        if (forRoom != f.roomTypeRates.cend())
            return discounted(*forRoom);
        const auto perc = f.departmentPerc.constFind(codeKey(service.department));
        if (perc != f.departmentPerc.cend())
            rate = *perc * rate / 100;
    }

    // Takes a percentage of what the grid already charges for one department. Lines of 300 and 700
    // in that department with a percentage of 10 give 100, whatever the service's own rate is.
    // Lines of other departments, or with an unknown code, add nothing.
    if (!service.groupDepartment.trimmed().isEmpty() && service.groupPerc > 0) {
        const QList<ServiceGridRow>* grid = f.grid;
        double sum = 0;
        if (grid) {
            for (const ServiceGridRow& row : *grid) {
                if (row.code.trimmed().isEmpty())
                    continue;
                const QString group = f.groupOfGridService.value(codeKey(row.code));
                if (!group.isEmpty() && group == service.groupDepartment.trimmed())
                    sum += toNumber(row.rate);
            }
        }
        // A sum of zero leaves the running rate in force instead of pricing the service at
        // nothing.
        if (sum > 0)
            return discounted(sum * service.groupPerc / 100);
    }

    // Replaces the running rate, including one scaled by the department percentage. The group rule
    // has returned before this point when it applied.
    if (!roomType_.isEmpty()) {
        const auto forType = f.roomTypeRates.constFind(key + QChar(0x1f) + codeKey(roomType_));
        if (forType != f.roomTypeRates.cend())
            rate = *forType;
    }

    // Reached when the panel has no rate that fits the room. If its only row is 600 for DLX and
    // the patient lies in GEN, the service still costs 600, undiscounted.
    if (!f.panel.isEmpty() && !panelRows.isEmpty() && !panelRows.first().blank && isOwnRate(panelRows.first().rate))
        return panelRows.first().rate;
    return discounted(rate);
}

QString gridRoomOn(const IpdGrids& ipd, const QDateTime& rateDate)
{
    // Both ends of a stay count as inside it. If one row ends at 10:00 and the next begins at
    // 10:00, that moment belongs to whichever row comes first in the grid.
    for (const RoomGridRow& row : ipd.rooms) {
        const QDateTime from = row.from.isValid() ? row.from : localDateTime(QDate(1900, 1, 1), QTime(0, 0));
        const QDateTime to = row.vacated.isValid() ? row.vacated : localDateTime(QDate(2099, 1, 1), QTime(0, 0));
        if (from <= rateDate && rateDate <= to)
            return row.room.trimmed();
    }
    return {};
}

double GetServrate(const QString& serviceCode, const QString&, const QString& patno, QDateTime& rateDate,
                   const IpdGrids* ipd, const QList<ServiceGridRow>* billGrid, const QString& panelCode,
                   bool& opdFlag, const QString& roomType)
{
    // The constructor changes rateDate and opdFlag in place, which is how the caller receives
    // them.
    const ServiceRateBatch batch({serviceCode}, patno, rateDate, ipd, billGrid, panelCode, opdFlag, roomType);
    return batch.rate(serviceCode);
}

// Reads the database on each call and shares nothing with the batch. A base rate of 200 with a
// discount of 15 gives 170.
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
