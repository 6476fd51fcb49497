// Room days under the four checkout types, grace hours, half days and packages; the multi-room
// rule's billing periods and the walk of the stays through them (transfers); and roomDays over the
// settings and the registration's room lines.

#include "support/test_database.h"

#include "billing/room_days.h"
#include "billing/room_stays.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"

namespace vitalora::test {
namespace {

// The arguments run day, hour, minute, month, year, and the last three default to the full hour in
// January 2024. So at(3, 12, 59) is 3 January 2024 12:59, and at(31, 6, 0, 12, 1999) is the last
// morning of 1999.
QDateTime at(int day, int hour, int minute = 0, int month = 1, int year = 2024)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The rate matters only where two rooms compete for a day, so the other cases leave it at zero.
RoomStay stayOf(const QDateTime& from, const QDateTime& to, double roomRate = 0)
{
    RoomStay s;
    s.from = from;
    s.to = to;
    s.roomRate = roomRate;
    return s;
}

// The pack code is the same for each case, so only the two package bounds vary. The start may be
// the zero date, which stands for a package without a beginning.
RoomStay packagedStay(const QDateTime& from, const QDateTime& to, const QDateTime& packStart, const QDateTime& packEnd)
{
    RoomStay s = stayOf(from, to);
    s.packcode = QStringLiteral("PK1");
    s.packStart = packStart;
    s.packEnd = packEnd;
    return s;
}

// Passing {} as the end gives an invalid QDateTime, which is how a case writes a line that is
// still open.
RoomLine roomLine(const char* room, const QDateTime& from, const QDateTime& to, double rate)
{
    RoomLine l;
    l.room = QString::fromLatin1(room);
    l.fromDate = from;
    l.toDate = to;
    l.rate = rate;
    return l;
}

// H = 10, G = 0, R = 0, L = 4, A = N unless a case says otherwise.
CheckoutRules rulesOf(int type)
{
    CheckoutRules r;
    r.type = type;
    r.hour = 10;
    r.halfHours = 4;
    return r;
}

TEST(RoomDays, EachCheckoutTypeCountsItsWay)
{
    // The trailing members are filled by position: "3, 0, 4" is expected 3, grace 0, check-in
    // grace 4, and "3.5, 0, 0, true" allows halves. Most rows share one stay, 1 January 06:00 to 3
    // January 13:00. Under 96 it touches four days cut at 10:00; under 98 it is 2 calendar days +
    // 1 early + 1 late = 4; under 99 it is 55 hours, two whole days and a started one, so 3; under
    // 97 it is 2 nights.
    struct Case {
        const char* rule;
        int type;
        QDateTime from;
        QDateTime to;
        double expected;
        double grace = 0;
        double checkinGrace = 0;
        bool half = false;
    } cases[] = {
        {"96: checkout hour to checkout hour, an early arrival opening a day of its own", 96, at(1, 6), at(3, 13), 4},
        {"96: an arrival within the check-in grace opens no day", 96, at(1, 6), at(3, 13), 3, 0, 4},
        {"96: a last day of three hours is half a day", 96, at(1, 6), at(3, 13), 3.5, 0, 0, true},
        {"96: a departure within the whole grace hours ends on that day", 96, at(1, 6), at(3, 12, 59), 3, 2},
        {"96: a departure past the grace hours adds the day", 96, at(1, 6), at(3, 13), 4, 2},
        {"98: calendar days plus early arrival plus late departure", 98, at(1, 6), at(3, 13), 4},
        {"98: the arrival within the grace hours adds nothing", 98, at(1, 6), at(3, 13), 3, 4},
        {"98: a late departure may count one half", 98, at(1, 6), at(3, 13), 3.5, 0, 0, true},
        {"98: departing in the checkout hour adds nothing", 98, at(1, 6), at(3, 10, 59), 3},
        {"98: departing the hour after adds a day", 98, at(1, 6), at(3, 11), 4},
        {"98: arriving in the checkout hour adds nothing", 98, at(1, 10, 15), at(3, 10, 59), 2},
        {"98: arriving before the checkout hour adds a day", 98, at(1, 9, 59), at(3, 10, 59), 3},
        {"99: whole 24 hours and a started one", 99, at(1, 6), at(3, 13), 3},
        {"99: the started day may count one half", 99, at(1, 6), at(3, 13), 2.5, 0, 0, true},
        {"99: an end not after the start counts nothing", 99, at(3, 13), at(1, 6), 0},
        {"97: nights", 97, at(1, 6), at(3, 13), 2},
        {"97: an end before the start counts nothing", 97, at(3, 6), at(1, 13), 0},
        {"any type: a stay before the year 2000 counts nothing", 97, at(31, 6, 0, 12, 1999), at(3, 13), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CheckoutRules r = rulesOf(c.type);
        r.grace = c.grace;
        r.checkinGrace = c.checkinGrace;
        r.allowHalf = c.half;
        StayContext context;
        // The admission is the stay's own start and the context has no room lines, so no earlier
        // room can claim the first day. That contest has its own test below.
        context.admission = c.from;
        // Comparing doubles exactly is sound here, because the counts are whole or end in one
        // half, and both are exact in binary.
        EXPECT_EQ(countRoomDays(stayOf(c.from, c.to), r, context), c.expected);
    }
}

TEST(RoomDays, PackagesCoverTheirDays)
{
    // The package runs from 1 to 5 January, both at midnight. For the stay of 1 to 8 January, type
    // 97 has seven nights, of which those beginning on the 1st to the 5th are covered, leaving 2.
    // Type 98 has 8 - 5 = 3 days outside, plus one while the grace (0) is below the hour (10), so
    // 4; a grace of 10 leaves 3.
    const QDateTime packStart = at(1, 0);
    const QDateTime packEnd = at(5, 0);
    struct Case {
        const char* rule;
        int type;
        QDateTime from;
        QDateTime to;
        QDateTime start;
        double expected;
        double grace = 0;
    } cases[] = {
        {"97: the package covers the night that begins on its last day", 97, at(1, 8), at(8, 9), packStart, 2},
        {"97: a package start of the zero date is the beginning of time", 97, at(1, 8), at(8, 9), zeroDate(), 2},
        {"98: days outside the package and one more while the grace is below the hour", 98, at(1, 8), at(8, 9),
         packStart, 4},
        {"98: no day more when the grace reaches the hour", 98, at(1, 8), at(8, 9), packStart, 3, 10},
        {"98: a stay wholly inside the package is free", 98, at(2, 8), at(4, 9), packStart, 0},
        {"99: days outside the package without the day more", 99, at(1, 8), at(8, 9), packStart, 3},
        {"96: day items wholly inside the package are free", 96, at(1, 6), at(8, 13), zeroDate(), 4},
    };
    // The grace is the only rule that varies here; half days stay off, so each count is whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CheckoutRules r = rulesOf(c.type);
        r.grace = c.grace;
        StayContext context;
        context.admission = c.from;
        EXPECT_EQ(countRoomDays(packagedStay(c.from, c.to, c.start, packEnd), r, context),
                  c.expected);
    }
}

TEST(RoomDays, UnderType96TheFirstDayGoesToTheDearerRoomLeftThatDay)
{
    // The admission lies a day before the counted stay, which makes it a stay after a transfer and
    // not the registration's first.
    StayContext context;
    context.admission = at(1, 12);
    // The ICU line ends at the very moment the GEN line begins, so the day item from 2 January
    // 10:00 to 3 January 10:00 touches both rooms and has to go to one of them.
    context.roomLines = {roomLine("ICU", at(1, 12), at(2, 15), 2000), roomLine("GEN", at(2, 15), {}, 500)};
    const CheckoutRules r = rulesOf(96);
    // From the move on 2 January 15:00 to 4 January 11:00: items 2-3, 3-4, 4-5 January from 10:00;
    // the first ends after the ICU stay was left and ICU is dearer.
    EXPECT_EQ(countRoomDays(stayOf(at(2, 15), at(4, 11), 500), r, context), 2);
    // Only the rate passed with the stay changes, from 500 to 3000, while the GEN room line still
    // says 500. The stay's own rate is therefore the one compared with ICU's 2000, and all three
    // items remain with it.
    EXPECT_EQ(countRoomDays(stayOf(at(2, 15), at(4, 11), 3000), r, context), 3)
        << "a dearer room than the one left keeps its first day";
}

TEST(RoomDays, Type98WithoutAnEndCountsToThePresentMoment)
{
    // The present moment comes in through the context, so the result does not depend on the clock
    // of the machine running the test.
    StayContext context;
    context.now = at(3, 13);
    // The zero date and an invalid QDateTime both mean "no end". Counting then runs to
    // context.now, which gives the same 4 days as the closed stay with these dates: 2 calendar
    // days, the early arrival and the late departure.
    EXPECT_EQ(countRoomDays(stayOf(at(1, 6), zeroDate()), rulesOf(98), context), 4);
    EXPECT_EQ(countRoomDays(stayOf(at(1, 6), QDateTime()), rulesOf(98), context), 4);
}

// Both package dates are the zero date and no pack code is set, so the stay has no package until a
// test gives it one.
clsroomdescription stayIn(const char* room, const QDateTime& from, const QDateTime& to, double rate)
{
    clsroomdescription s;
    s.roomcode = QString::fromLatin1(room);
    s.fromDate = from;
    s.ToDate = to;
    s.rate = rate;
    s.packstartdate = zeroDate();
    s.packenddate = zeroDate();
    return s;
}

TEST(RoomStays, OneStayIsCutIntoPeriodsFromTheCheckoutHour)
{
    CheckoutRules r = rulesOf(96);
    // rulesOf sets four half-day hours. Left in place, they would make the last period, entered at
    // 10:00 and left at 13:00, count one half instead of a whole day.
    r.halfHours = 0;
    QList<clsroomdescription> stays{stayIn("A", at(1, 6), at(3, 13), 500)};
    const QList<clsroombillperiod> periods = billingPeriods(stays, at(3, 13), r);
    // An assertion and not an expectation: periods[3] is read below, and a shorter list must stop
    // the test first.
    ASSERT_EQ(periods.size(), 4);
    EXPECT_EQ(periods[0].fromDate, at(1, 6)) << "the first period starts at the admission itself";
    EXPECT_EQ(periods[0].ToDate, at(1, 10));
    EXPECT_EQ(periods[3].fromDate, at(3, 10));
    // The last period keeps its full length to the next checkout hour, although the stay ends at
    // 13:00 the day before.
    EXPECT_EQ(periods[3].ToDate, at(4, 10));
    // The period number counts from 1, so 4 is the last of the four periods. A number past the end
    // answers with an empty code.
    EXPECT_EQ(periodRoomCode(periods, 4), u"A");
    EXPECT_EQ(periodRoomCode(periods, 5), u"");
    bool halfday = false;
    EXPECT_EQ(countStayDays(stays, at(3, 13), r, halfday), 4);
    EXPECT_FALSE(halfday) << "no half-day hours set";
}

TEST(RoomStays, TransfersGiveEachPeriodToOneRoom)
{
    // The quantities are listed in the order of the stays. In the first case the periods start at
    // 08:00: 1-2 January touches all three stays and goes to ICU, then 2-3 and 3-4 go to the
    // second WARD stay, hence 0, 1, 2. In the last case B, ended by the zero date, takes no
    // period: A has 1-2 and 2-3, C has 4-5 and 5-6.
    struct Case {
        const char* rule;
        int type;
        double hour;
        QList<clsroomdescription> stays;
        QDateTime todt;
        QList<double> qty;
    } cases[] = {
        {"96: the day touching three stays goes to the dearest", 96, 8,
         {stayIn("WARD", at(1, 8), at(1, 20), 300), stayIn("ICU", at(1, 20), at(1, 22), 3000),
          stayIn("WARD", at(1, 22), {}, 300)},
         at(3, 12), {0, 1, 2}},
        {"97: the night of the move goes to the later room", 97, 10,
         {stayIn("A", at(1, 10), at(2, 15), 500), stayIn("B", at(2, 15), {}, 500)}, at(4, 9), {1, 2}},
        {"96: equal rates give the period to the later stay", 96, 10,
         {stayIn("A", at(1, 10), at(2, 12), 500), stayIn("B", at(2, 12), {}, 500)}, at(4, 9), {1, 2}},
        {"96: a stay without an end (a line never closed) does not stop the later stays' count", 96, 10,
         {stayIn("A", at(1, 10), at(2, 12), 500), stayIn("B", at(2, 12), zeroDate(), 500),
          stayIn("C", at(4, 12), {}, 500)},
         at(6, 9), {2, 0, 2}},
    };
    // The loop variable is not const because countStayDays writes each stay's quantity and the
    // last-room mark into the list it is given.
    for (Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CheckoutRules r = rulesOf(c.type);
        r.hour = c.hour;
        r.halfHours = 0;
        bool halfday = false;
        const double result = countStayDays(c.stays, c.todt, r, halfday);
        QList<double> qty;
        for (const clsroomdescription& s : c.stays)
            qty.append(s.qty);
        EXPECT_EQ(qty, c.qty);
        // The returned figure is the quantity of the last stay alone, not the total: the first
        // case returns 2 out of three periods.
        EXPECT_EQ(result, c.qty.last());
        EXPECT_TRUE(c.stays.last().isLastroom);
    }
}

TEST(RoomStays, APeriodGivenToAnEarlierRoomIsChargedToItAndTheLastStayStillCounts)
{
    // Room A's line was closed late, over a short stay in the dearer B and the move to C: the day
    // after B goes back to A, and C's later days must still count for C.
    QList<clsroomdescription> stays{stayIn("A", at(1, 10), at(3, 12), 500), stayIn("B", at(2, 12), at(2, 14), 2000),
                                    stayIn("C", at(2, 14), {}, 300)};
    CheckoutRules r = rulesOf(96);
    r.halfHours = 0;
    bool halfday = false;
    // Periods from 10:00: 1-2 A, 2-3 B (dearest), 3-4 A (A ends within it and is dearer than C),
    // 4-5 C, 5-6 C.
    EXPECT_EQ(countStayDays(stays, at(5, 12), r, halfday), 2);
    // With the 2 returned for C, the quantities add up to the five periods, so no period is
    // charged twice or lost.
    EXPECT_EQ(stays[0].qty, 2);
    EXPECT_EQ(stays[1].qty, 1);
}

TEST(RoomStays, HalfDaysAndPackagesOfTheLastStay)
{
    // The four half-day hours of rulesOf stay in force here, so the two whole periods and the
    // short last one give 2 + 0.5.
    CheckoutRules r = rulesOf(96);
    bool halfday = false;
    QList<clsroomdescription> stays{stayIn("A", at(1, 10), {}, 500)};
    // Periods 1-2, 2-3, 3-4 January from 10:00; the last begins three hour boundaries before 13:00.
    EXPECT_EQ(countStayDays(stays, at(3, 13), r, halfday), 2.5);
    EXPECT_TRUE(halfday) << "half-day hours are set";

    // The same list is counted again with the quantity of the first call still in it. The result
    // of 0 shows that the count starts afresh and does not add to the old figure.
    stays.last().packcode = QStringLiteral("PK1");
    stays.last().packstartdate = at(1, 0);
    stays.last().packenddate = at(9, 0);
    EXPECT_EQ(countStayDays(stays, at(3, 13), r, halfday), 0) << "wholly inside its package";
}

class RoomDaysTest : public DbTest {
protected:
    // Changes the cached setting only; the SYSTUN row is left as it is. A code already cached is
    // updated in place, so a test can set it repeatedly.
    static void setSetting(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, code, value}, code);
    }
};

TEST_F(RoomDaysTest, SettingsChooseTheRulesAndAnUnknownTypeIsStoredAs97Once)
{
    // The row and the cache both have to start at 95, because the test checks afterwards that the
    // replacement type reached each of them. Deleting first avoids a second row for the code.
    executeQuery(SqlFragment(QStringLiteral("delete from SYSTUN where code = 'sychkoutty'")));
    executeQuery(SqlFragment(QStringLiteral("insert into SYSTUN (code, value) values ('sychkoutty', '95')")));
    setSetting(QStringLiteral("sychkoutty"), QStringLiteral("95"));
    setSetting(QStringLiteral("sychkouttm"), QStringLiteral("10"));
    setSetting(QStringLiteral("sychkalhalf"), QStringLiteral("y"));
    bool halfday = false;
    // The message has to be announced before the call that raises it.
    ui().expectMessage(QStringLiteral("Making Checkout Type to 97, i.e Per Night Day increases"));
    EXPECT_EQ(roomDays(QStringLiteral("I1"), at(1, 6), at(3, 13), halfday), 2);
    EXPECT_TRUE(halfday) << "halfday comes back as sychkalhalf";
    // Reads the table itself, past the cache, so that a type changed only in memory would not
    // pass.
    const auto stored = [] {
        return lookupField(QStringLiteral("code"), QStringLiteral("sychkoutty"), QStringLiteral("SYSTUN"),
                           QStringLiteral("value"));
    };
    EXPECT_EQ(getTuning(QStringLiteral("sychkoutty")), u"97");
    EXPECT_EQ(stored(), u"97");
    EXPECT_EQ(roomDays(QStringLiteral("I1"), at(1, 6), at(3, 13), halfday), 2) << "no second message";

    // The stay is 55 hours: two whole days and seven hours more. The started day counts one half
    // because sychkalhalf is on, and its lower-case "y" is accepted.
    setSetting(QStringLiteral("sychkoutty"), QStringLiteral("99"));
    EXPECT_EQ(roomDays(QStringLiteral("I1"), at(1, 6), at(3, 13), halfday), 2.5);

    // The number is passed with blanks around it, yet the message has to show it trimmed.
    ui().expectMessage(QStringLiteral("From Date should be greater then #1/Jan/2000# for Patient No I1"));
    EXPECT_EQ(roomDays(QStringLiteral(" I1 "), at(31, 6, 0, 12, 1999), at(3, 13), halfday), 0);

    // A hospital that never had the setting gets its row, once: a deposit list of many patients
    // says it one time.
    executeQuery(SqlFragment(QStringLiteral("delete from SYSTUN where code = 'sychkoutty'")));
    // Without the reload the cache would still hold the 99 set above, and the missing row would go
    // unnoticed.
    loadTuningCache();
    ui().expectMessage(QStringLiteral("Making Checkout Type to 97, i.e Per Night Day increases"));
    for (int patient = 0; patient < 3; ++patient)
        (void)roomDays(QStringLiteral("I1"), at(1, 6), at(3, 13), halfday);   // a second message fails the test
    EXPECT_EQ(stored(), u"97");
    EXPECT_EQ(readCheckoutRules().type, 97);
}

TEST_F(RoomDaysTest, TheMultiRoomRuleCountsTheLastStayFromTheRoomLines)
{
    setSetting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
    setSetting(QStringLiteral("sychkhalf"), QStringLiteral("0"));
    // Room lines carry the room code in both icode and power. The open stay's end is bound as a
    // null of the date type, so todate is stored empty.
    for (const auto& [sno, room, from, to] :
         {std::tuple{"1", "A", at(1, 10), at(2, 15)}, std::tuple{"2", "B", at(2, 15), QDateTime()}})
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, power, qty, rate, fromdate, "
                                                "todate) values ('I1', ?, ?, ?, 1, 500, ?, ?)"),
                                 {QString::fromLatin1(sno), QString::fromLatin1(room), QString::fromLatin1(room), from,
                                  to.isValid() ? QVariant(to) : QVariant(QMetaType::fromType<QDateTime>())}));
    bool halfday = false;
    // With the last argument true the days come from the room lines: the night of 1 January is
    // A's, those of 2 and 3 January are B's. With false, the two dates passed in give the same 2
    // nights.
    EXPECT_EQ(roomDays(QStringLiteral("I1"), at(2, 15), at(4, 9), halfday, {}, {}, {}, true), 2);
    EXPECT_EQ(roomDays(QStringLiteral("I1"), at(2, 15), at(4, 9), halfday, {}, {}, {}, false), 2);
    // The dates passed are a valid stay of two nights, but without room lines there is no stay to
    // count.
    EXPECT_EQ(roomStayDays(QStringLiteral("NOBODY"), at(2, 15), at(4, 9), halfday), 0) << "no room lines";
}

}  // namespace
}  // namespace vitalora::test
