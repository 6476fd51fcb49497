/*
 * Turns one room stay into a number of chargeable days, by one of four counters that countRoomDays
 * picks from the checkout type. The roomDays overloads form a chain: each fetches what its caller
 * did not bring (context, rules, present moment) and passes on to the last, which refuses stays
 * that start too early, reports an unknown checkout type and chooses between the multi-room rule
 * and countRoomDays. The counters read no settings and no tables. Counting can write, though: the
 * last overload stores type 97 over an unknown one.
 */
#include "billing/room_days.h"

#include "billing/room_stays.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"

#include <algorithm>
#include <cmath>

namespace vitalora {

namespace {

// Shared by countRoomDays, which returns 0 silently below it, and the roomDays overloads, which
// refuse with a message; midnight of 1 January 2000 itself is still counted.
const QDateTime kEarliestStay(QDate(2000, 1, 1), QTime(0, 0));

double number(const QString& code, const QString& defaultValue = {})
{
    return toNumber(getTuning(code, defaultValue));
}

// The hour may carry a fraction: 10.5 gives 37800 seconds after the start of the day, 10:30 unless
// the clocks change that morning.
QDateTime atHour(const QDateTime& value, double hour)
{
    return value.date().startOfDay().addSecs(qint64(std::llround(hour * 3600)));
}

// Whole days from a's date to b's date.
qint64 calendarDays(const QDateTime& a, const QDateTime& b)
{
    return a.date().daysTo(b.date());
}

// Days outside the package, the four moments taken at midnight; nightAfterPackage: the package
// also covers the night that begins on its last day (type 97).
double daysOutsidePackage(const RoomStay& stay, bool nightAfterPackage)
{
    const QDateTime start = midnight(stay.from);
    const QDateTime end = midnight(stay.to);
    const QDateTime packStart = midnight(stay.packStart);
    const QDateTime packEnd = midnight(stay.packEnd);
    // Each side is held at 0, so a package that begins before the stay or ends after it adds
    // nothing there. A stay from the 1st to the 10th with a package from the 3rd to the 7th gives
    // 2 + 3 = 5 days, or 2 + 2 = 4 when the night after the package is covered.
    const qint64 before = std::max<qint64>(0, calendarDays(start, packStart));
    const qint64 after = std::max<qint64>(0, calendarDays(packEnd, end) - (nightAfterPackage ? 1 : 0));
    return double(before + after);
}

bool insidePackage(const RoomStay& stay)
{
    return midnight(stay.from) >= midnight(stay.packStart) && midnight(stay.to) <= midnight(stay.packEnd);
}

// With checkout hour 12 and grace 2, a stay without a package from the 1st at 09:00 to the 3rd at
// 13:00 gives 2 + 1 + 1 = 4 days, or 3.5 where half days are allowed.
double calendarDayCount(const RoomStay& stay, const CheckoutRules& r)
{
    if (!stay.packcode.trimmed().isEmpty()) {
        if (insidePackage(stay))
            return 0;
        return daysOutsidePackage(stay, false) + (r.grace < r.hour ? 1 : 0);
    }
    double days = double(calendarDays(stay.from, stay.to));
    const int arrival = stay.from.time().hour();
    // Minutes are ignored: with hour 12 and grace 2 an arrival at 09:59 still adds the day (9 + 2
    // < 12), one at 10:00 does not.
    if (arrival <= r.hour && arrival + r.grace < r.hour)
        days += 1;
    if (stay.to.time().hour() > r.hour)
        days += r.allowHalf ? 0.5 : 1;
    return days;
}

double fullDayCount(const RoomStay& stay, const CheckoutRules& r)
{
    if (!stay.packcode.trimmed().isEmpty())
        return insidePackage(stay) ? 0 : daysOutsidePackage(stay, false);
    const qint64 seconds = stay.from.secsTo(stay.to);
    // Also catches an open end: secsTo gives 0 for an invalid moment and a negative number for one
    // in 1899.
    if (seconds <= 0)
        return 0;
    // 50 hours are 180000 seconds: 2 whole days and a remainder, so 3 days, or 2.5 with half days
    // allowed.
    double days = double(seconds / 86400);
    if (seconds % 86400 != 0)
        days += r.allowHalf ? 0.5 : 1;
    return days;
}

// Counts dates passed, not hours: 23:50 to 00:10 is one night, a stay within one date none.
double nightCount(const RoomStay& stay)
{
    if (!stay.packcode.trimmed().isEmpty())
        return daysOutsidePackage(stay, true);
    return double(std::max<qint64>(0, calendarDays(stay.from, stay.to)));
}

// Moves both ends to the checkout hour, then walks the day items between them and weighs each as
// 1, 0.5 or 0. With hour 12, grace 2 and check-in grace 1, an admission on the 2nd at 09:00 moves
// the start back to the 1st (9 < 11) and a departure on the 4th at 15:00 moves the end to the 5th
// (15 > 14): 4 items.
double checkoutHourCount(const RoomStay& stay, const CheckoutRules& r, const StayContext& context)
{
    QDateTime start = stay.from;
    QDateTime end = stay.to;
    // Drops seconds and milliseconds, so that an admission and a stay start stored within the same
    // minute still match.
    const auto toMinute = [](const QDateTime& d) { return d.addSecs(-d.time().second()).addMSecs(-d.time().msec()); };
    // An arrival before the checkout hour opens a day of its own, unless within the check-in grace.
    if (context.admission.isValid() && toMinute(stay.from) == toMinute(context.admission) &&
        stay.from.time().hour() < r.hour - r.checkinGrace)
        start = start.addDays(-1);
    if (stay.to.time().hour() > r.wholeGrace() + r.hour)
        end = end.addDays(1);
    start = atHour(start, r.hour);
    end = atHour(end, r.hour);

    qint64 n = calendarDays(start, end);
    // A stay that starts and ends on one date, with neither end moved, still gets one item.
    if (stay.to > stay.from && n == 0)
        n = 1;
    const bool withPackage = !stay.packcode.trimmed().isEmpty();
    const QDateTime packStart = atHour(stay.packStart, r.hour);
    const QDateTime packEnd = atHour(stay.packEnd, r.hour);

    double days = 0;
    for (qint64 i = 1; i <= n; ++i) {
        const QDateTime itemFrom = start.addDays(i - 1);
        const QDateTime itemTo = start.addDays(i);
        double include = 1;
        // For a last item from the 3rd at 12:00 and a departure at 17:00, 5 hour boundaries are
        // passed: half a day when halfHours is 6, a whole one when it is 4. The room and package
        // tests come later so that they can still bring the item down to 0.
        if (i == n && r.allowHalf)
            include = hourBoundaries(itemFrom, stay.to) > r.halfHours ? 1 : 0.5;
        if (i == 1) {
            // The day goes to the dearer room the patient left that day.
            for (const RoomLine& line : context.roomLines) {
                const QDateTime left = toMinute(line.toDate);
                // The strict comparison keeps lines at the stay's own rate from cancelling the
                // day, so roomRate has to hold the rate of the stay being counted.
                if (!isMissingDate(line.toDate) && left >= itemFrom && left <= itemTo && line.rate > stay.roomRate) {
                    include = 0;
                    break;
                }
            }
        }
        // An item must lie wholly inside the package to be free; overlapping it is not enough.
        if (withPackage && itemFrom >= packStart && itemTo <= packEnd)
            include = 0;
        days += include;
    }
    return days;
}

// The unknown checkout type mended in the settings, so that the next count finds 97 and says
// nothing: the stored row is changed, or made when the hospital never had one.
void storeNightsCheckoutType()
{
    const QString code = QStringLiteral("sychkoutty");
    const QString nights = QString::number(checkout::Nights);
    // The cache is loaded again after seeding so that the second test can find the new row; if it
    // is still not there, nothing is set.
    if (!hasTuningCode(code)) {
        seedSettings(QStringList{code + QStringLiteral("`Room checkout Type`") + nights + QStringLiteral("`N`1")});
        loadTuningCache();
    }
    if (hasTuningCode(code))
        setTuning(code, nights);
}

}  // namespace

// checkoutHourCount takes this rounded grace, while calendarDayCount uses the stored one with its
// fraction.
int CheckoutRules::wholeGrace() const
{
    return int(roundHalfEven(grace));
}

CheckoutRules readCheckoutRules()
{
    CheckoutRules r;
    r.halfHours = number(QStringLiteral("sychkhalf"));
    r.allowHalf = isYes(getTuning(QStringLiteral("sychkalhalf"), QStringLiteral("N")));
    r.type = int(roundHalfEven(number(QStringLiteral("sychkoutty"))));
    r.hour = number(QStringLiteral("sychkouttm"));
    r.grace = number(QStringLiteral("sychkgrace"));
    r.checkinGrace = number(QStringLiteral("sychkgramhr"), QStringLiteral("0"));
    // The test relies on the four type numbers running from 96 to 99 without a gap. Only the copy
    // in hand changes here; typeWasUnknown tells roomDays to store the new type.
    if (r.type < checkout::PeriodsFromCheckoutHour || r.type > checkout::FullDays) {
        r.type = checkout::Nights;
        r.typeWasUnknown = true;
    }
    return r;
}

// 10:59 to 11:01 passes one boundary, 11:00 to 11:59 none.
qint64 hourBoundaries(const QDateTime& a, const QDateTime& b)
{
    const QDateTime from = localDateTime(a.date(), QTime(a.time().hour(), 0));
    const QDateTime to = localDateTime(b.date(), QTime(b.time().hour(), 0));
    return std::abs(from.secsTo(to)) / 3600;
}

namespace {

// Both room line reads select these columns and roomLineOf takes each by name, so the list and
// that function must change together.
const char* const kRoomLineColumns = "icode, fromdate, todate, rate, qty, packcode, packstdate, packendate";

RoomLine roomLineOf(const Recordset& rs)
{
    RoomLine line;
    line.room = nullToText(rs.value(QStringLiteral("icode")));
    line.fromDate = toDateValue(rs.value(QStringLiteral("fromdate")));
    line.toDate = toDateValue(rs.value(QStringLiteral("todate")));
    line.rate = toNumber(rs.value(QStringLiteral("rate")));
    line.qty = toNumber(rs.value(QStringLiteral("qty")));
    line.packcode = nullToText(rs.value(QStringLiteral("packcode")));
    line.packStart = toDateValue(rs.value(QStringLiteral("packstdate")));
    line.packEnd = toDateValue(rs.value(QStringLiteral("packendate")));
    return line;
}

}  // namespace

QList<RoomLine> readRoomLines(const QString& patno)
{
    QList<RoomLine> lines;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ") + QString::fromLatin1(kRoomLineColumns) +
                                                 QStringLiteral(" from billtr where patno = ? and power is not null and icode = power "
                                                                "order by fromdate"),
                                             {patno.trimmed()}));
    for (; !rs.eof(); rs.moveNext())
        lines.append(roomLineOf(rs));
    return lines;
}

Recordset readRoomLineRows(const SqlFragment& registrations)
{
    return openRecordset(SqlFragment(QStringLiteral("select patno, descr, ") + QString::fromLatin1(kRoomLineColumns) +
                                     QStringLiteral(" from billtr where patno in ")) +
                         registrations +
                         QStringLiteral(" and power is not null and icode = power order by patno, fromdate desc, sno desc"));
}

QHash<QString, QList<RoomLine>> roomLinesOfEach(Recordset& rs)
{
    QHash<QString, QList<RoomLine>> lines;
    // The rows come latest first, so putting each in front leaves every list earliest first;
    // another sort order in readRoomLineRows would break this.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        lines[nullToText(rs.value(QStringLiteral("patno"))).trimmed().toUpper()].prepend(roomLineOf(rs));
    return lines;
}

bool isMissingDate(const QDateTime& value)
{
    return !value.isValid() || value < localDateTime(QDate(1900, 1, 2), QTime(0, 0));
}

double countRoomDays(const RoomStay& given, const CheckoutRules& rules, const StayContext& context)
{
    if (!given.from.isValid() || given.from < kEarliestStay)
        return 0;
    RoomStay stay = given;
    if (stay.packStart.isValid() == false)
        stay.packStart = zeroDate();
    if (stay.packEnd.isValid() == false)
        stay.packEnd = zeroDate();
    // Only type 98 puts a moment in for an open end. Without a package, types 97 and 99 count such
    // a stay as 0.
    const bool openEnd = !stay.to.isValid() || stay.to.date().year() <= 1899;
    switch (rules.type) {
    case checkout::CalendarDays:
        // The machine's own clock serves only when the context brings no moment.
        if (openEnd)
            stay.to = context.now.isValid() ? context.now : QDateTime::currentDateTime();
        return calendarDayCount(stay, rules);
    case checkout::FullDays:
        return fullDayCount(stay, rules);
    case checkout::PeriodsFromCheckoutHour:
        return checkoutHourCount(stay, rules, context);
    default:
        return nightCount(stay);
    }
}

StayContext readStayContext(const QString& patno)
{
    StayContext context;
    context.admission = toDateValue(lookupField(QStringLiteral("patno"), patno.trimmed(), QStringLiteral("BILLS"),
                                                QStringLiteral("admission")),
                                    QDateTime());
    context.roomLines = readRoomLines(patno);
    return context;
}

double roomDays(const QString& patno, const QDateTime& fromdt, const QDateTime& todt, bool& halfday,
                const QString& packcode, const QDateTime& packenddate, const QDateTime& packstdate, bool multiroom,
                double roomrate)
{
    // The parameters give the package end before its start, RoomStay the start first; a swap would
    // compile unnoticed.
    return roomDays(patno, RoomStay{fromdt, todt, packcode, packstdate, packenddate, roomrate}, halfday, multiroom,
                    [&patno] { return readStayContext(patno); });
}

double roomDays(const QString& patno, const RoomStay& stay, bool& halfday, bool multiroom,
                const std::function<StayContext()>& stays)
{
    // The last overload refuses an early stay before it looks at rules or context, so empty ones
    // will do and the settings are not read.
    if (!stay.from.isValid() || stay.from < kEarliestStay)
        return roomDays(patno, stay, halfday, multiroom, CheckoutRules(), StayContext());
    return roomDays(patno, stay, halfday, multiroom, readCheckoutRules(), stays);
}

double roomDays(const QString& patno, const RoomStay& stay, bool& halfday, bool multiroom, const CheckoutRules& rules,
                const std::function<StayContext()>& stays)
{
    if (!stay.from.isValid() || stay.from < kEarliestStay)
        return roomDays(patno, stay, halfday, multiroom, CheckoutRules(), StayContext());
    StayContext context;
    // stays replaces the whole context, so it has to run before now is set.
    if (rules.type == checkout::PeriodsFromCheckoutHour || multiroom)
        context = stays();
    if (rules.type == checkout::CalendarDays)
        context.now = serverDate();
    return roomDays(patno, stay, halfday, multiroom, rules, context);
}

double roomDays(const QString& patno, const RoomStay& stay, bool& halfday, bool multiroom, const CheckoutRules& rules,
                const StayContext& context)
{
    // On this path halfday keeps the caller's value.
    if (!stay.from.isValid() || stay.from < kEarliestStay) {
        msgBox(QStringLiteral("From Date should be greater then #1/Jan/2000# for Patient No ") + patno.trimmed());
        return 0;
    }
    halfday = rules.allowHalf;
    // The mark is mutable so that it can be set through the const reference: a caller passing one
    // rules object for ten stays causes one message and one write to the settings.
    if (rules.typeWasUnknown && !rules.typeToldUnknown) {
        rules.typeToldUnknown = true;
        msgBox(QStringLiteral("Making Checkout Type to 97, i.e Per Night Day increases"));
        storeNightsCheckoutType();
    }
    // From here only the end of the given stay is used, with the room lines of the context, which
    // the caller must have filled. A blank patno falls through to the ordinary count.
    if (multiroom && !patno.trimmed().isEmpty()) {
        QList<clsroomdescription> stays = roomStaysOf(context.roomLines);
        return countStayDays(stays, stay.to, rules, halfday);
    }
    return countRoomDays(stay, rules, context);
}

}  // namespace vitalora
