#include "ipd/bill/ipd_bill_rights.h"

#include "billing/service_rate.h"
#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "ipd/bill/bill_line_rates.h"
#include "ipd/bill/ipd_bill_services.h"
#include "ipd/bill/room_charges.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <optional>

namespace vitalora {

namespace {

QVariant columnOf(const RecordBuffer& line, const QString& column)
{
    const updateData* field = line.find(column);
    return field ? field->colval : QVariant();
}

// A room stay's line (its code is its room): its rate is the room rent cell's, not a service's.
bool isStayLine(const QVariant& code, const QVariant& power)
{
    const QString room = nullToText(code).trimmed();
    return !room.isEmpty() && room.compare(nullToText(power).trimmed(), Qt::CaseInsensitive) == 0;
}

// A moment as the clock on the wall shows it, to the minute (invalid stays invalid).
QDateTime wallMinute(const QDateTime& moment)
{
    if (!moment.isValid())
        return moment;
    return toMinute(moment.timeSpec() == Qt::LocalTime ? moment : moment.toLocalTime());
}

// The stored lines a written line may stand for: those of its code (a service, or a stay's room)
// on its day (a service's date, a stay's start), to the minute as the clock on the wall shows it.
QString lineKey(const QVariant& code, const QVariant& day)
{
    const QDateTime when = wallMinute(toDateValue(day, QDateTime()));
    return nullToText(code).trimmed().toUpper() + QChar(0x1f) +
           (when.isValid() ? when.toString(QStringLiteral("yyyyMMddHHmm")) : QString());
}

// The rates the rate rule gives the service lines asked for, as the window gives them: with the
// window's rooms (a service typed in, a line moved to another day), one lookup for the lines of
// each room the grids show on their days; and with the registration's stored room (the room's own
// services, a package, the admission's default services), one lookup for all.
QHash<int, QList<double>> serviceRuleRates(const IpdBill& bill, const QList<const RecordBuffer*>& lines,
                                           const QList<int>& asked)
{
    static const QString kCode = QStringLiteral("ICODE");
    static const QString kDay = QStringLiteral("BDATE");
    const QString patno = bill.Text1.trimmed();
    const IpdGrids grids = ipdGridsOf(bill);
    const auto code = [&](int i) { return nullToText(columnOf(*lines[i], kCode)).trimmed(); };
    const auto day = [&](int i) { return toDateValue(columnOf(*lines[i], kDay), QDateTime()); };
    QMap<QString, QList<int>> byRoom;
    QStringList codes;
    for (int i : asked) {
        const QDateTime when = day(i);
        byRoom[isMissingDate(when) ? QStringLiteral("\x1f") : gridRoomOn(grids, when)].append(i);
        codes.append(code(i));
    }
    QHash<int, QList<double>> rates;
    for (const QList<int>& group : std::as_const(byRoom)) {
        QStringList groupCodes;
        for (int i : group)
            groupCodes.append(code(i));
        QDateTime when = day(group.first());
        bool opd = false;
        const ServiceRateBatch batch(groupCodes, patno, when, &grids, nullptr, bill.tpanel, opd, QString());
        for (int i : group)
            rates[i].append(batch.rate(code(i)));
    }
    QDateTime when = day(asked.first());
    bool opd = false;
    const ServiceRateBatch stored(codes, patno, when, nullptr, nullptr, bill.tpanel, opd, QString());
    for (int i : asked)
        rates[i].append(stored.rate(code(i)));
    return rates;
}

// The rates of the registration's stored lines by the key of the lines they may stand for, read
// once for both rate rows and the time row: the service lines' and the room stays' rates, and the
// room stays' days.
struct StoredRates {
    QHash<QString, QList<double>> services;
    QHash<QString, QList<double>> stays;
    QHash<QString, QList<double>> stayDays;
};

StoredRates storedRates(const QString& patno)
{
    StoredRates rates;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select icode, power, bdate, fromdate, rate, qty from "
                                                                 "BILLTR where patno = ? order by length(sno), sno"),
                                                  {patno}));
         !rs.eof(); rs.moveNext()) {
        if (isStayLine(rs.value(0), rs.value(1))) {
            const QString key = lineKey(rs.value(0), rs.value(3));
            rates.stays[key].append(toNumber(rs.value(4)));
            rates.stayDays[key].append(toNumber(rs.value(5)));
        } else
            rates.services[lineKey(rs.value(0), rs.value(2))].append(toNumber(rs.value(4)));
    }
    return rates;
}

// The rate right of the service lines written: each line's rate is the rate of the stored line it
// stands for, one the rule gives it, or one the TypeBillRate row lets the user type over the rate
// the line had. The room stays' rates are the room rent cells' own.
void refuseServiceRates(const IpdBill& bill, const QList<RecordBuffer>& lines, QHash<QString, QList<double>> stored)
{
    QList<WrittenRate> written;
    QList<const RecordBuffer*> of;
    for (const RecordBuffer& line : lines) {
        const QVariant code = columnOf(line, QStringLiteral("ICODE"));
        if (isStayLine(code, columnOf(line, QStringLiteral("POWER"))))
            continue;
        written.append({lineKey(code, columnOf(line, QStringLiteral("BDATE"))), nullToText(code).trimmed(),
                        toNumber(columnOf(line, QStringLiteral("RATE")))});
        of.append(&line);
    }
    refuseTypedRates(written, std::move(stored),
                     [&](const QList<int>& asked) { return serviceRuleRates(bill, of, asked); });
}

// The rent right of the room stays written: each stay's rent is its stored stay's (the same room
// from the same minute), the rate the room's master gives it as the rent cell is filled when the
// room is chosen or the patient transferred (the rule without the grids: the registration's stored
// room decides its room type, as the window's lookup has it), or refused with the IpdRoomRent row's
// message, for whom the row does not leave free.
void refuseStayRents(const IpdBill& bill, const QList<RecordBuffer>& lines, QHash<QString, QList<double>> stored)
{
    QList<WrittenRate> written;
    QStringList rooms;
    QList<QDateTime> starts;
    for (const RecordBuffer& line : lines) {
        const QVariant room = columnOf(line, QStringLiteral("ICODE"));
        if (!isStayLine(room, columnOf(line, QStringLiteral("POWER"))))
            continue;
        const QVariant start = columnOf(line, QStringLiteral("FROMDATE"));
        rooms.append(nullToText(room).trimmed());
        starts.append(toDateValue(start, QDateTime()));
        written.append({lineKey(room, start), QStringLiteral("Room ") + rooms.last(),
                        toNumber(columnOf(line, QStringLiteral("RATE")))});
    }
    const auto ruleRates = [&](const QList<int>& asked) {
        QStringList codes;
        for (int i : asked)
            codes.append(rooms[i]);
        // Without the grids the rule reads the date for nothing but its own default.
        QDateTime when = starts[asked.first()];
        bool opd = false;
        const ServiceRateBatch rates(codes, bill.Text1.trimmed(), when, nullptr, nullptr, bill.tpanel, opd, QString());
        QHash<int, QList<double>> ruled;
        for (int i : asked)
            ruled[i] = {rates.rate(rooms[i])};
        return ruled;
    };
    refuseTypedRates(written, std::move(stored), ruleRates, MoneyAct::IpdRoomRent);
}

[[noreturn]] void refuseTime(const QString& what)
{
    throw SaveRefused(what + QStringLiteral(": ") + moneyActRefusal(MoneyAct::IpdAdmissionTime));
}

// The admission and discharge date-times, for whom the IpdAdmissionTime row does not leave free
// (the window keeps both boxes shut for such a user). Returns when the window's mark was taken or
// the registration last saved (invalid for a registration the save creates).
QDateTime refuseTypedTimes(const IpdBill& bill, bool stored, const QDateTime& now)
{
    const QDateTime admission = wallMinute(bill.tadmdttime);
    const QDateTime discharge = wallMinute(bill.tdisdttime);
    const QDateTime latest = wallMinute(now);
    QDateTime storedAdmission;
    QDateTime storedDischarge;
    QDateTime markedAt; // when the window's mark was taken, or the registration last saved
    if (stored) {
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select admission, disdate, lockedat from BILLS where patno = ?"), {bill.Text1.trimmed()}));
        if (!rs.eof()) {
            storedAdmission = wallMinute(toDateValue(rs.value(0)));
            storedDischarge = wallMinute(toDateValue(rs.value(1)));
            markedAt = wallMinute(toDateValue(rs.value(2), QDateTime()));
        }
    }
    const auto refuse = [](const char* what) { refuseTime(QString::fromLatin1(what)); };
    // The window shows a stored registration's admission as stored; a new one's as the server's
    // moment when the window drew its number.
    if (stored ? admission != storedAdmission : admission > latest)
        refuse("The admission time");
    if (stored && discharge == storedDischarge)
        return markedAt;
    // The window stamps the discharge box from the server's clock: when it opens an admitted
    // patient's bill (the moment it takes the mark), when the discharge is ticked, and for a new
    // registration when it draws the number; never before its mark nor after this save.
    if (discharge > latest || (stored && (!markedAt.isValid() || discharge < markedAt)))
        refuse("The discharge time");
    return markedAt;
}

// The days the window's count gives every room stay of the bill (room_charges' count) when its
// last stay ends at end: discharged then, or still in the room at that moment. Nothing when the
// stays do not follow one another (the window then leaves the days as they were).
std::optional<QList<double>> countedDays(const IpdBill& bill, const QDateTime& end, bool halfDay,
                                         const CheckoutRules& rules)
{
    RoomChargeInput input;
    input.stays = chargedStays(bill);
    if (input.stays.isEmpty())
        return QList<double>();
    input.stays.last().to = end;
    input.admission = bill.tadmdttime;
    input.discharge = end;
    input.discharged = true;
    input.halfDay = halfDay;
    input.now = end;
    input.rules = rules;
    const RoomChargeResult result = roomChargeDays(input);
    if (!result.problem.isEmpty())
        return std::nullopt;
    QList<double> days;
    for (const std::optional<double>& count : result.days)
        days.append(count.value_or(0));
    return days;
}

// The starts and days of the room stays, for whom the IpdAdmissionTime row does not leave free
// (the window keeps the room grid's Days cell and the room transfer's date-time shut for such a
// user). A stay's start is its stored stay's (the same room from the same minute), the admission
// time the first stay is filled with, or one the transfer could have stamped from the server's
// clock while the window held the registration (from the mark, or for a registration the save
// creates any moment up to now). Its days are its stored stay's, or what the window counts for it:
// room_charges' count for an ended stay; for the last stay, which the window counts afresh as the
// clock runs (on opening the bill, a transfer, the discharge), any number from the count at the
// mark to the count at its end (the discharge, or now), by the room grid's count or the lone
// stay's as the bill's opening gives it.
void refuseStayTimes(const IpdBill& bill, const QList<RecordBuffer>& lines, const QHash<QString, QList<double>>& stored,
                     bool registrationStored, const QDateTime& markedAt, const QDateTime& now)
{
    const QDateTime latest = wallMinute(now);
    const QDateTime admission = wallMinute(bill.tadmdttime);
    QList<const RecordBuffer*> stays;
    for (const RecordBuffer& line : lines)
        if (isStayLine(columnOf(line, QStringLiteral("ICODE")), columnOf(line, QStringLiteral("POWER"))))
            stays.append(&line);
    const auto roomOf = [&](int i) { return nullToText(columnOf(*stays[i], QStringLiteral("ICODE"))).trimmed(); };
    const auto keyOf = [&](int i) {
        return lineKey(columnOf(*stays[i], QStringLiteral("ICODE")), columnOf(*stays[i], QStringLiteral("FROMDATE")));
    };
    QList<int> counted;
    for (int i = 0; i < stays.size(); ++i) {
        const QString key = keyOf(i);
        const double days = toNumber(columnOf(*stays[i], QStringLiteral("QTY")));
        if (!stored.contains(key)) {
            const QDateTime start = wallMinute(toDateValue(columnOf(*stays[i], QStringLiteral("FROMDATE")), QDateTime()));
            const bool stamped = start.isValid() && start <= latest &&
                                 (!registrationStored || (markedAt.isValid() && start >= markedAt));
            if (start != admission && !stamped)
                refuseTime(QStringLiteral("The start of room ") + roomOf(i));
        }
        if (!stored.value(key).contains(days))
            counted.append(i);
    }
    if (counted.isEmpty())
        return;

    // The stay lines are the room grid's stays in its order (chargedStays').
    const QList<ChargedStay> grid = chargedStays(bill);
    CheckoutRules rules = readCheckoutRules();
    rules.typeToldUnknown = true; // the save tells nothing: the window's counts have
    const bool halfDay = isYes(getTuning(QStringLiteral("sychkalhalf"), QStringLiteral("N")));
    const ChargedStay& last = grid.last();
    const QDateTime end = bill.tdisch ? bill.tdisdttime : now;
    const QDateTime from = registrationStored && markedAt.isValid() ? std::max(markedAt, last.from) : last.from;
    const QDateTime mark = std::min(from, end);
    QList<std::optional<QList<double>>> counts{countedDays(bill, mark, false, rules), countedDays(bill, end, false, rules)};
    if (bill.tdisch)
        counts.append(countedDays(bill, end, halfDay, rules));
    // The last stay as the bill's opening counts it while the patient is in the room.
    const StayContext context =
        rules.type == checkout::PeriodsFromCheckoutHour ? readStayContext(bill.Text1) : StayContext();
    const auto alone = [&](const QDateTime& to) {
        return countRoomDays(RoomStay{last.from, to, last.packcode, last.packStart, last.packEnd, last.rate.toDouble()}, rules,
                             context);
    };
    for (int i : std::as_const(counted)) {
        const double days = toNumber(columnOf(*stays[i], QStringLiteral("QTY")));
        bool taken = false;
        if (i >= grid.size())
            refuseTime(QStringLiteral("The days of room ") + roomOf(i));
        if (i == grid.size() - 1) {
            QList<double> bounds{alone(mark), alone(end)};
            for (const std::optional<QList<double>>& count : std::as_const(counts))
                if (count && i < count->size())
                    bounds.append(count->at(i));
            taken = *std::min_element(bounds.cbegin(), bounds.cend()) <= days &&
                    days <= *std::max_element(bounds.cbegin(), bounds.cend());
        } else {
            for (const std::optional<QList<double>>& count : std::as_const(counts))
                taken = taken || (count && i < count->size() && count->at(i) == days);
        }
        if (!taken)
            refuseTime(QStringLiteral("The days of room ") + roomOf(i));
    }
}

} // namespace

void refuseValuesWithoutRight(const IpdBill& bill, const QList<RecordBuffer>& lines, bool stored, const QDateTime& now)
{
    const bool ratesFree = moneyActFree(MoneyAct::TypeBillRate);
    const bool rentsFree = moneyActFree(MoneyAct::IpdRoomRent);
    const bool timesFree = moneyActFree(MoneyAct::IpdAdmissionTime);
    if (ratesFree && rentsFree && timesFree)
        return;
    StoredRates rates = storedRates(bill.Text1.trimmed());
    if (!ratesFree)
        refuseServiceRates(bill, lines, std::move(rates.services));
    if (!rentsFree)
        refuseStayRents(bill, lines, std::move(rates.stays));
    if (!timesFree) {
        const QDateTime markedAt = refuseTypedTimes(bill, stored, now);
        refuseStayTimes(bill, lines, rates.stayDays, stored, markedAt, now);
    }
}

} // namespace vitalora
