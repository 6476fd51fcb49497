#pragma once
// Room days: how many days of a room stay are chargeable under the hospital's checkout rules (one
// of four checkout types, the checkout hour, grace hours, half days, the days a package covers).
// The count is a pure function of the stay, the rules and the admission's room lines; roomDays
// reads those from the settings and the database and hands the count over to the multi-room rule
// (room_stays.h) when asked.

#include "data/recordset.h"
#include "data/sql_fragment.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace vitalora {

// Checkout types.
namespace checkout {
constexpr int PeriodsFromCheckoutHour = 96;   // day items from checkout hour to checkout hour
constexpr int Nights = 97;                    // "Per Night Day increases"
constexpr int CalendarDays = 98;              // calendar days, a day more for an early arrival or late departure
constexpr int FullDays = 99;                  // 24-hour periods from the moment of arrival
}  // namespace checkout

// The checkout settings, read afresh at each count.
struct CheckoutRules {
    int type = checkout::Nights;   // sychkoutty; an unknown stored type is counted as 97
    bool typeWasUnknown = false;   // the stored type was none of 96 to 99
    mutable bool typeToldUnknown = false;   // the count has said so once already (roomDays)
    double hour = 0;               // sychkouttm: the checkout hour H
    double grace = 0;              // sychkgrace: grace hours G after the checkout hour
    double checkinGrace = 0;       // sychkgramhr: check-in grace hours R (types 96, and the stays rule)
    double halfHours = 0;          // sychkhalf: a last day of at most this many hours is half a day
    bool allowHalf = false;        // sychkalhalf: whether a started last day may count one half

    int wholeGrace() const;        // G rounded to a whole number (Gw)
};

// The rules as the settings hold them now. An unknown type is counted as 97; the count that says
// so (roomDays) stores 97 in its place.
CheckoutRules readCheckoutRules();

// One room line of a registration (BILLTR with icode = power), as far as the counts need it.
struct RoomLine {
    QString room;
    QDateTime fromDate;
    QDateTime toDate;   // invalid or the zero date while the stay is open
    double rate = 0;
    double qty = 0;
    QString packcode;
    QDateTime packStart;
    QDateTime packEnd;
};

// What the count reads besides the stay: the admission moment and room lines of the registration
// (type 96's first day), and the present moment that stands in for an open end (type 98).
struct StayContext {
    QDateTime admission;
    QList<RoomLine> roomLines;
    QDateTime now;
};

// One stay to count: start, end (year 1899 or invalid: no end yet), package (blank code: none; a
// package start of the zero date means from the beginning), and the stay's room rate.
struct RoomStay {
    QDateTime from;
    QDateTime to;
    QString packcode;
    QDateTime packStart;
    QDateTime packEnd;
    double roomRate = 0;
};

// Whether a moment stands for "no date": invalid or before 2 January 1900.
bool isMissingDate(const QDateTime& value);

// The hour boundaries passed between two moments (minutes ignored), without sign.
qint64 hourBoundaries(const QDateTime& a, const QDateTime& b);

// The room lines of the registration (BILLTR with icode = power) in ascending fromdate order.
QList<RoomLine> readRoomLines(const QString& patno);

// The room lines of every registration of the list (an SqlFragment "(?,?)" of their numbers) in one
// read, with their descriptions: patno, descr and the columns of a room line, by registration and
// latest first (the later serial first among lines of one moment).
Recordset readRoomLineRows(const SqlFragment& registrations);
// readRoomLines of each registration from those rows (rs is left at EOF): keyed by the registration
// trimmed and in capitals, earliest first; one without room lines is missing.
QHash<QString, QList<RoomLine>> roomLinesOfEach(Recordset& rs);

// The chargeable days of the stay under the rules (a multiple of 0.5; 0 for a stay before
// 1 January 2000, which roomDays refuses with a message).
double countRoomDays(const RoomStay& stay, const CheckoutRules& rules, const StayContext& context);

// The registration's admission moment and room lines.
StayContext readStayContext(const QString& patno);

// The days of the stay of patno: fromdt and todt with the package of the stay. halfday comes back
// as the setting sychkalhalf (the multi-room rule may set it too). With multiroom (and patno not
// blank) the multi-room rule's count for the registration's last stay replaces the count. Messages:
// a stay starting before 1 January 2000 ("From Date should be greater then #1/Jan/2000# for
// Patient No ..."; 0 days) and an unknown checkout type ("Making Checkout Type to 97, i.e Per Night
// Day increases", once per reading of the rules). Database errors reach the caller.
double roomDays(const QString& patno, const QDateTime& fromdt, const QDateTime& todt, bool& halfday,
                const QString& packcode = {}, const QDateTime& packenddate = {}, const QDateTime& packstdate = {},
                bool multiroom = false, double roomrate = 0);

// The same with the stay given whole and the registration's admission and room lines from stays
// (asked only when the count needs them): for a caller that has read them for several bills at once.
double roomDays(const QString& patno, const RoomStay& stay, bool& halfday, bool multiroom,
                const std::function<StayContext()>& stays);
// The same with the rules already read (a caller counting the stays of several bills reads them
// once, and is told of an unknown checkout type once).
double roomDays(const QString& patno, const RoomStay& stay, bool& halfday, bool multiroom, const CheckoutRules& rules,
                const std::function<StayContext()>& stays);

// The same with the rules and the context already read (a caller that counts several stays of
// one registration reads them once, and is told of an unknown checkout type once).
double roomDays(const QString& patno, const RoomStay& stay, bool& halfday, bool multiroom,
                const CheckoutRules& rules, const StayContext& context);

}  // namespace vitalora
