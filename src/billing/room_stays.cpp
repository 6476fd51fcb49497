/*
 * Works out the chargeable room days of an admission with moves between rooms. roomStayDays reads
 * the room lines, roomStaysOf turns them into stays, and countStayDays has billingPeriods cut the
 * time into periods, each given a room by chooseChargeRoom, before it hands the periods out to the
 * stays. The stays must be in time order: the first one's start is taken as the admission, and the
 * last one's end is set to the end of the count.
 */
#include "billing/room_stays.h"

#include "data/conversions.h"

namespace vitalora {

namespace {

// The hour may carry a fraction: 10.5 gives 37800 seconds, so 10:30.
QDateTime stayAtHour(const QDateTime& value, double hour)
{
    return value.date().startOfDay().addSecs(qint64(hour * 3600));
}

// True when the stay is running at the period's end or ended within the period. For a period from
// 1 May 12:00 to 2 May 12:00, a stay ending at 1 May 12:00 still touches it, while one beginning
// at 2 May 12:00 does not.
bool touches(const clsroomdescription& stay, const QDateTime& periodStart, const QDateTime& periodEnd)
{
    return (stay.fromDate < periodEnd && stay.ToDate >= periodEnd) ||
           (stay.ToDate >= periodStart && stay.ToDate < periodEnd);
}

// Whether the stay at index or a later one is in the room.
bool roomStillAhead(const QList<clsroomdescription>& stays, qsizetype index, const QString& room)
{
    for (qsizetype j = index; j < stays.size(); ++j)
        if (stays[j].roomcode == room)
            return true;
    return false;
}

// The latest stay before index in the room; -1 when none.
qsizetype earlierStayIn(const QList<clsroomdescription>& stays, qsizetype index, const QString& room)
{
    for (qsizetype j = index - 1; j >= 0; --j)
        if (stays[j].roomcode == room)
            return j;
    return -1;
}

// The whole period must lie within the package dates, both limits included; one that begins inside
// but runs past packenddate is charged.
bool insidePackage(const clsroomdescription& stay, const clsroombillperiod& period)
{
    return !stay.packcode.trimmed().isEmpty() && period.fromDate >= stay.packstartdate &&
           period.ToDate <= stay.packenddate;
}

}  // namespace

QList<clsroomdescription> roomStaysOf(const QList<RoomLine>& lines)
{
    QList<clsroomdescription> stays;
    for (const RoomLine& line : lines) {
        clsroomdescription stay;
        stay.roomcode = line.room;
        stay.fromDate = line.fromDate.isValid() ? line.fromDate : zeroDate();
        stay.ToDate = line.toDate.isValid() ? line.toDate : zeroDate();
        stay.qty = line.qty;
        stay.rate = line.rate;
        stay.packstartdate = line.packStart.isValid() ? line.packStart : zeroDate();
        stay.packenddate = line.packEnd.isValid() ? line.packEnd : zeroDate();
        stay.packcode = line.packcode;
        stays.append(stay);
    }
    return stays;
}

QString chooseChargeRoom(const QDateTime& periodStart, const QDateTime& periodEnd, int checkoutType,
                         const QList<clsroomdescription>& stays)
{
    const clsroomdescription* winner = nullptr;
    for (const clsroomdescription& stay : stays) {
        if (!touches(stay, periodStart, periodEnd))
            continue;
        // With rates 1500, 1500 and 800 in order, the second stay wins, but under Nights the
        // third.
        if (checkoutType == checkout::Nights || !winner || stay.rate >= winner->rate)
            winner = &stay;
    }
    return winner ? winner->roomcode : QString();
}

QString periodRoomCode(const QList<clsroombillperiod>& periods, int index)
{
    return index >= 1 && index <= periods.size() ? periods[index - 1].roomcode : QString();
}

QList<clsroombillperiod> billingPeriods(const QList<clsroomdescription>& stays, const QDateTime& todt,
                                        const CheckoutRules& rules)
{
    if (stays.isEmpty())
        return {};
    const QDateTime admission = stays.first().fromDate;
    QDateTime start = admission;
    QDateTime end = todt;
    const double h = rules.hour;
    switch (rules.type) {
    case checkout::PeriodsFromCheckoutHour:
    case checkout::CalendarDays:
        // With h 12 and checkinGrace 2, an admission at 09:30 falls in the period that ends at
        // noon that day, so the start moves back a day; at 10:15 it does not. Only the hour is
        // compared, not the minutes.
        if (start.time().hour() < h - rules.checkinGrace)
            start = start.addDays(-1);
        if (end.time().hour() > rules.wholeGrace() + h)
            end = end.addDays(1);
        start = stayAtHour(start, h);
        end = stayAtHour(end, h);
        break;
    case checkout::FullDays: {
        // Leaving at a later time of day than the admission, after the grace, adds a day. Admitted
        // at 10:30 with a grace of 1, leaving at 11:20 compares as 10:20 and adds none; 11:45
        // compares as 10:45 and adds one.
        const int endHour = end.time().hour() - rules.wholeGrace();
        const int startHour = start.time().hour();
        if (endHour > startHour || (endHour == startHour && end.time().minute() > start.time().minute()))
            end = end.addDays(1);
        start = toSecond(start);
        end = toSecond(end);
        break;
    }
    case checkout::Nights:
        start = start.date().startOfDay();
        end = localDateTime(end.date(), QTime(23, 59));
        break;
    default:
        break;
    }

    QList<clsroombillperiod> periods;
    // Counts dates only, which is why the branches above shift by whole days. Equal dates give no
    // period.
    const qint64 n = start.date().daysTo(end.date());
    for (qint64 v = 1; v <= n; ++v) {
        clsroombillperiod period;
        period.fromDate = v == 1 ? admission : start.addDays(v - 1);
        period.ToDate = start.addDays(v);
        period.roomcode = chooseChargeRoom(period.fromDate, period.ToDate, rules.type, stays);
        periods.append(period);
    }
    return periods;
}

double countStayDays(QList<clsroomdescription>& stays, const QDateTime& todt, const CheckoutRules& rules,
                     bool& halfday)
{
    if (stays.isEmpty())
        return 0;
    // Must come before billingPeriods, since touches() reads the stay's ToDate.
    stays.last().ToDate = todt;
    stays.last().isLastroom = true;
    if (rules.halfHours > 0)
        halfday = true;

    const QList<clsroombillperiod> periods = billingPeriods(stays, todt, rules);
    qsizetype cursor = 0;
    double result = 0;
    for (qsizetype i = 0; i < stays.size(); ++i) {
        clsroomdescription& stay = stays[i];
        // A period that no stay from this one on can take (its room is an earlier stay's, or no
        // stay touches it) is passed over, charged to that earlier stay, so that it does not stop
        // the count of every later stay.
        while (cursor < periods.size() && !roomStillAhead(stays, i, periods[cursor].roomcode)) {
            const qsizetype earlier = earlierStayIn(stays, i, periods[cursor].roomcode);
            // An earlier stay's own count was stored in its turn of the outer loop, so this
            // addition is not overwritten.
            if (earlier >= 0 && !insidePackage(stays[earlier], periods[cursor]))
                stays[earlier].qty += 1;
            ++cursor;
        }
        double count = 0;
        while (cursor < periods.size() && periods[cursor].roomcode == stay.roomcode) {
            const clsroombillperiod& period = periods[cursor];
            if (!insidePackage(stay, period)) {
                count += 1;
                // The period still running at todt counts half when todt comes soon enough after
                // its start: with halfHours 6 and hourBoundaries giving 4, a count of 3 becomes
                // 2.5.
                if (stay.isLastroom && halfday && rules.halfHours > 0 && period.ToDate > todt &&
                    hourBoundaries(period.fromDate, todt) <= rules.halfHours)
                    count -= 0.5;
            }
            ++cursor;
        }
        stay.qty = count;
        if (stay.isLastroom)
            result = count;
    }
    return result;
}

double roomStayDays(const QString& patno, const QDateTime&, const QDateTime& todt, bool& halfday, const QString&,
                    const QDateTime&, const QDateTime&, bool, double)
{
    // The stays live only in this call, so the qty of each is lost on return; the caller gets the
    // last stay's days and halfday.
    QList<clsroomdescription> stays = roomStaysOf(readRoomLines(patno));
    return countStayDays(stays, todt, readCheckoutRules(), halfday);
}

}  // namespace vitalora
