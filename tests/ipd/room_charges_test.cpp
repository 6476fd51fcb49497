// Room-day charges: the days each room stay is charged under the four checkout types, grace
// hours, half days, transfers and packages, as a table of cases naming their rule; the refusal of
// room stays that leave a gap or stand out of order; and the count written into a bill's room
// grid, its room-linked service lines and its totals.

#include "data/conversions.h"
#include "ipd/bill/room_charges.h"

#include <gtest/gtest.h>

namespace vitalora::test {
namespace {

// Months carry their year implicitly: December falls in 2025 and every other month in 2026, so
// at(12, 31) comes before at(1, 1) and a stay can cross the year without naming one.
QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(month == 12 ? 2025 : 2026, month, day), QTime(hour, minute));
}

// The checkout hour is fixed at 12 for every case, so expected days depend on how times stand to
// noon. The grace values and the half-day limit default to zero, which leaves them out of a case
// unless it passes them.
CheckoutRules rulesOf(int type, double checkinGrace = 0, double grace = 0, double halfHours = 0)
{
    CheckoutRules rules;
    rules.type = type;
    rules.hour = 12;
    rules.checkinGrace = checkinGrace;
    rules.grace = grace;
    rules.halfHours = halfHours;
    // A type outside the known range becomes Nights with typeWasUnknown set, so rulesOf(50) counts
    // like 97 while the flag still records the substitution.
    if (type < checkout::PeriodsFromCheckoutHour || type > checkout::FullDays) {
        rules.type = checkout::Nights;
        rules.typeWasUnknown = true;
    }
    return rules;
}

// A null end means the stay is still open. The row is the number a refusal names, so callers
// number stays from 1 in list order.
ChargedStay stay(const char* room, const QDateTime& from, const QDateTime& to, double rate, int row)
{
    ChargedStay s;
    s.room = QString::fromLatin1(room);
    s.from = from;
    s.to = to;
    s.rate = Amount::rounded(rate);
    s.gridRow = row;
    return s;
}

struct DaysCase {
    const char* rule;
    CheckoutRules rules;
    QDateTime admission;
    QDateTime discharge;
    double days;
};

// For 1 Jan 09:00 to 3 Jan 14:00, type 98 counts noon-to-noon slots: arriving before 12:00 opens
// the slot of 31 Dec and leaving after it opens that of 3 Jan, making 4. Type 97 subtracts the
// dates, giving 2. Type 99 counts started 24-hour periods from the admission: 53 hours make 3, and
// a grace of 5 brings 14:00 back to 09:00, leaving 2.
TEST(RoomChargeDays, OneRoomIsChargedTheDaysOfItsCheckoutType)
{
    const DaysCase cases[] = {
        {"98: early arrival moves back a day, late departure forward", rulesOf(98), at(1, 1, 9), at(1, 3, 14), 4},
        {"96 counts as 98", rulesOf(96), at(1, 1, 9), at(1, 3, 14), 4},
        {"98: check-in grace 3 keeps a 09:00 arrival on its day", rulesOf(98, 3), at(1, 1, 9), at(1, 3, 14), 3},
        {"98: departure at 12:59 is not past the checkout hour", rulesOf(98), at(1, 1, 9), at(1, 3, 12, 59), 3},
        {"96: departure at 13:00 adds a day", rulesOf(96), at(1, 1, 9), at(1, 3, 13), 4},
        {"98: checkout grace 1 keeps 13:00 within the day", rulesOf(98, 0, 1), at(1, 1, 9), at(1, 3, 13), 3},
        {"98: arrival 11:59 starts at 12:00 the day before", rulesOf(98), at(1, 1, 11, 59), at(1, 3, 12), 3},
        {"98: arrival 12:00 starts that day", rulesOf(98), at(1, 1, 12), at(1, 3, 12), 2},
        {"97: nights between the dates", rulesOf(97), at(1, 1, 9), at(1, 3, 14), 2},
        {"97: same date gives no night", rulesOf(97), at(1, 1, 9), at(1, 1, 23), 0},
        {"99: past the admission's hour adds a day", rulesOf(99), at(1, 1, 9), at(1, 3, 14), 3},
        {"99: grace 5 brings 14:00 to the admission's hour", rulesOf(99, 0, 5), at(1, 1, 9), at(1, 3, 14), 2},
        {"99: grace 5, 14:30 passes the admission's minute", rulesOf(99, 0, 5), at(1, 1, 9), at(1, 3, 14, 30), 3},
        {"99: exactly 24 hours is one day", rulesOf(99), at(1, 1, 9), at(1, 2, 9), 1},
        {"99: a minute past 24 hours is two", rulesOf(99), at(1, 1, 9), at(1, 2, 9, 1), 2},
        {"unknown type: nights, as 97", rulesOf(50), at(1, 1, 9), at(1, 3, 14), 2},
        {"crossing the year", rulesOf(97), at(12, 31, 9), at(1, 2, 9), 2},
    };
    for (const DaysCase& c : cases) {
        RoomChargeInput input;
        input.admission = c.admission;
        input.discharge = c.discharge;
        input.discharged = true;
        // The clock stands five days past the discharge, so a count that ran on to now instead of
        // stopping at the discharge would miss every expected value.
        input.now = c.discharge.addDays(5);
        input.rules = c.rules;
        input.stays = {stay("R1", c.admission, c.discharge, 1000, 1)};
        const RoomChargeResult result = roomChargeDays(input);
        // A refusal returns no days, so this and the size check must pass before days[0] is read.
        // A failed ASSERT ends the whole test, and the cases after it do not run.
        ASSERT_TRUE(result.problem.isEmpty()) << c.rule << ": " << result.problem.toStdString();
        ASSERT_EQ(result.days.size(), 1) << c.rule;
        // A missing count becomes -1, which no case expects, so it cannot pass for the genuine 0
        // of a same-date stay under type 97.
        EXPECT_EQ(result.days[0].value_or(-1), c.days) << c.rule;
    }
}

// The stays are the same in every case, so only the rules, the two rates and the half-day tick
// decide how the days are split.
struct TransferCase {
    const char* rule;
    CheckoutRules rules;
    double rateA;
    double rateB;
    bool halfDay;
    double daysA;
    double daysB;
};

// Room A from 1 Jan 09:00 to 2 Jan 20:00, then room B until the discharge on 3 Jan 14:00.
TEST(RoomChargeDays, ATransferSharesTheDaysOutByTheRoomOfEachSlot)
{
    // Under 98 the stay covers four noon slots, from 31 Dec to 4 Jan. The first two lie in room A
    // and the last in room B; the move at 20:00 on 2 Jan falls inside the third, which the rates
    // decide: 500 against 2000 gives 2 and 2, the reverse 3 and 1. The discharge is 2 hours past
    // noon, so a half-day limit of 6 turns B's 2 into 1.5, while a limit of 1 leaves it whole.
    const TransferCase cases[] = {
        {"98: the slot of the move goes to the dearer room", rulesOf(98), 500, 2000, false, 2, 2},
        {"98: the dearer earlier room keeps the slot of the move", rulesOf(98), 2000, 500, false, 3, 1},
        {"98: equal rates give the slot to the later line", rulesOf(98), 800, 800, false, 2, 2},
        {"97: the night of the move goes to the later room, even cheaper", rulesOf(97), 2000, 100, false, 1, 1},
        {"98: half day within 6 hours on the last room", rulesOf(98, 0, 0, 6), 500, 2000, true, 2, 1.5},
        {"98: half day not ticked", rulesOf(98, 0, 0, 6), 500, 2000, false, 2, 2},
        {"98: half day with no hour limit", rulesOf(98, 0, 0, 0), 500, 2000, true, 2, 2},
        {"98: half day beyond the limit of 1 hour", rulesOf(98, 0, 0, 1), 500, 2000, true, 2, 2},
    };
    for (const TransferCase& c : cases) {
        RoomChargeInput input;
        input.admission = at(1, 1, 9);
        input.discharge = at(1, 3, 14);
        input.discharged = true;
        input.halfDay = c.halfDay;
        input.now = at(1, 9, 9);
        input.rules = c.rules;
        // The second stay starts at the very moment the first ends; a later start would be refused
        // as a gap.
        input.stays = {stay("A", at(1, 1, 9), at(1, 2, 20), c.rateA, 1),
                       stay("B", at(1, 2, 20), at(1, 3, 14), c.rateB, 2)};
        const RoomChargeResult result = roomChargeDays(input);
        ASSERT_TRUE(result.problem.isEmpty()) << c.rule << ": " << result.problem.toStdString();
        EXPECT_EQ(result.days[0].value_or(-1), c.daysA) << c.rule;
        EXPECT_EQ(result.days[1].value_or(-1), c.daysB) << c.rule;
    }
}

// Each night goes to the stay that held it: a transfer just past midnight leaves the night before
// to the room left, whether the last stay is closed by the discharge or still open.
TEST(RoomChargeDays, ATransferJustPastMidnightLeavesTheNightBeforeToTheRoomLeft)
{
    // Naming std::pair on the first element fixes the type for the bare braces after it. The third
    // entry repeats the closed stay under an unknown type.
    for (const auto& [closed, type] : {std::pair{true, 97}, {false, 97}, {true, 50}}) {
        RoomChargeInput input;
        input.admission = at(12, 15, 8, 25);
        input.discharge = at(12, 18, 0, 30);
        // This stays true even when the last stay is open, so it is the missing end of that stay,
        // not the state of the admission, that leaves its days unset.
        input.discharged = true;
        input.now = at(12, 18, 0, 31);
        input.rules = rulesOf(type);   // a type none of 96 to 99 counts nights too
        input.stays = {stay("GW1", at(12, 15, 8, 25), at(12, 17, 0, 27), 800, 1),
                       stay("P101", at(12, 17, 0, 27), closed ? at(12, 18, 0, 30) : QDateTime(), 2000, 2)};
        const RoomChargeResult result = roomChargeDays(input);
        ASSERT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();
        EXPECT_EQ(result.days[0].value_or(-1), 2) << "GW1: the nights of the 15th and the 16th; type " << type;
        if (closed)
            EXPECT_EQ(result.days[1].value_or(-1), 1) << "P101: the night of the 17th";
        else
            EXPECT_FALSE(result.days[1].has_value()) << "the open stay keeps its days";
    }
}

// Type 98 gives four noon slots here. A package ending at 12:00 on 2 Jan covers the first two
// completely and leaves 2 to charge; ending an hour earlier it covers only the first, leaving 3.
TEST(RoomChargeDays, OnlySlotsWhollyInsideThePackageAreFree)
{
    struct {
        const char* rule;
        QDateTime packEnd;
        double days;
    } const cases[] = {
        {"two slots inside the package", at(1, 2, 12), 2},
        {"the second slot only overlaps the package", at(1, 2, 11), 3},
    };
    for (const auto& c : cases) {
        RoomChargeInput input;
        input.admission = at(1, 1, 9);
        input.discharge = at(1, 3, 14);
        input.discharged = true;
        input.now = at(1, 9, 9);
        input.rules = rulesOf(98);
        ChargedStay s = stay("R1", at(1, 1, 9), at(1, 3, 14), 1000, 1);
        s.packcode = QStringLiteral("PK1");
        // The package starts at noon on 31 Dec, where the first slot opens, and not at the 09:00
        // admission; a later start would leave that slot only partly covered and so charged.
        s.packStart = at(12, 31, 12);
        s.packEnd = c.packEnd;
        input.stays = {s};
        const RoomChargeResult result = roomChargeDays(input);
        // value(0) yields an empty entry when the list is empty, so a refusal shows up as -1
        // instead of an out-of-range read.
        EXPECT_EQ(result.days.value(0).value_or(-1), c.days) << c.rule;
    }
}

TEST(RoomChargeDays, TheOpenRoomKeepsItsDaysAndASingleLineTakesEverySlotOfItsRoom)
{
    RoomChargeInput input;
    input.admission = at(1, 1, 9);
    input.now = at(1, 4, 15);
    input.rules = rulesOf(98);
    // Room B is dearer, so it takes the slot of the move and A keeps 2 days. B has no end, so its
    // count is left empty, not filled up to now.
    input.stays = {stay("A", at(1, 1, 9), at(1, 2, 20), 500, 1), stay("B", at(1, 2, 20), QDateTime(), 2000, 2)};
    RoomChargeResult result = roomChargeDays(input);
    ASSERT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();
    EXPECT_EQ(result.days[0].value_or(-1), 2);
    EXPECT_FALSE(result.days[1].has_value());

    // The only line's recorded start, a day after the admission, excludes no slot.
    input.discharged = true;
    input.discharge = at(1, 3, 14);
    // Counting from the admission gives the four slots from 31 Dec to 4 Jan. Counting from this
    // line's own start on 2 Jan at 09:00 would give only 3.
    input.stays = {stay("A", at(1, 2, 9), at(1, 3, 14), 500, 1)};
    result = roomChargeDays(input);
    EXPECT_EQ(result.days.value(0).value_or(-1), 4);
}

TEST(RoomChargeDays, StaysWithAGapOrOutOfOrderAreRefusedNamingTheRowsNeverZeroDays)
{
    RoomChargeInput input;
    input.admission = at(1, 1, 9);
    input.discharge = at(1, 4, 14);
    input.discharged = true;
    input.now = at(1, 9, 9);
    input.rules = rulesOf(98);
    // Room A ends at 08:00 and B starts at 20:00 on the same day. Sharing a date is not enough:
    // the moments themselves must meet.
    input.stays = {stay("A", at(1, 1, 9), at(1, 2, 8), 500, 1), stay("B", at(1, 2, 20), at(1, 4, 14), 900, 2)};
    RoomChargeResult result = roomChargeDays(input);
    EXPECT_TRUE(result.days.isEmpty());
    EXPECT_TRUE(result.problem.contains(QStringLiteral("rows 1 and 2 leave a gap"))) << result.problem.toStdString();

    // These two stays join without a gap at 20:00 on 2 Jan, but the later one is listed first. The
    // list is refused as it stands and is not sorted into order.
    input.stays = {stay("B", at(1, 2, 20), at(1, 4, 14), 900, 1), stay("A", at(1, 1, 9), at(1, 2, 20), 500, 2)};
    result = roomChargeDays(input);
    EXPECT_TRUE(result.days.isEmpty());
    EXPECT_TRUE(result.problem.contains(QStringLiteral("rows 1 and 2 overlap or are out of order")))
        << result.problem.toStdString();

    // A missing end is accepted only on the last stay; on an earlier one the count is refused and
    // the row named.
    input.stays = {stay("A", at(1, 1, 9), QDateTime(), 500, 1), stay("B", at(1, 2, 20), at(1, 4, 14), 900, 2)};
    result = roomChargeDays(input);
    EXPECT_TRUE(result.problem.contains(QStringLiteral("row 1 has no vacant date"))) << result.problem.toStdString();
}

// The stays and rates match the first transfer case, so under type 98 each room is due 2 days.
IpdBill twoRoomBill()
{
    IpdBill bill;
    bill.Text1 = QStringLiteral("IP1");
    bill.tadmdttime = at(1, 1, 9);
    bill.tdisdttime = at(1, 3, 14);
    bill.tdisch = true;
    // Rows are counted from 0 here, while the messages of a refusal count them from 1.
    const auto room = [&](int row, const char* code, const QDateTime& from, const QDateTime& to, const char* rate) {
        bill.rooms.setCell(row, room_col::RoomNo, QString::fromLatin1(code));
        bill.rooms.setCell(row, room_col::Date, stayMoment(from));
        bill.rooms.setCell(row, room_col::Vacant, stayMoment(to));
        bill.rooms.setAmount(row, room_col::Rate, cellAmount(rate));
        // The stale 9 differs from the 2 days due, so a count that never reaches the grid is
        // noticed.
        bill.rooms.setCell(row, room_col::Days, QStringLiteral("9"));
    };
    room(0, "A", at(1, 1, 9), at(1, 2, 20), "500");
    room(1, "B", at(1, 2, 20), at(1, 3, 14), "2000");
    // Nursing that comes with room B, and a plain service.
    bill.services.setCell(0, service_col::Service, QStringLiteral("NURS"));
    // Only the rate is filled in; the quantity and amount must come from the days of the room the
    // line is linked to.
    bill.services.setAmount(0, service_col::Rate, cellAmount("150.00"));
    bill.services.setCell(0, service_col::InRoom, QStringLiteral("B"));
    bill.services.setCell(0, service_col::FromDate, gridDateTime(at(1, 2, 20)));
    bill.services.setCell(1, service_col::Service, QStringLiteral("XRAY"));
    // This line names no room and carries a ready amount, so it reaches the grand total without
    // taking a quantity from any stay.
    bill.services.setAmount(1, service_col::Amount, cellAmount("300.00"));
    return bill;
}

TEST(RoomCharges, WritesDaysChargesRoomServiceLinesAndTotals)
{
    IpdBill bill = twoRoomBill();
    // An empty string means the charges were written; anything else is the reason for a refusal.
    ASSERT_EQ(room_charges(bill, false, at(1, 9, 9), rulesOf(98)), QString());
    EXPECT_EQ(bill.rooms.cell(0, room_col::Days), QStringLiteral("2"));
    EXPECT_EQ(toNumber(bill.rooms.cell(0, room_col::Charges)), 1000);
    EXPECT_EQ(bill.rooms.cell(1, room_col::Days), QStringLiteral("2"));
    EXPECT_EQ(toNumber(bill.rooms.cell(1, room_col::Charges)), 4000);
    EXPECT_EQ(bill.services.cell(0, service_col::Qty), QStringLiteral("2"));
    EXPECT_EQ(toNumber(bill.services.cell(0, service_col::Amount)), 300);
    // The rent is 2 x 500 plus 2 x 2000, or 5000. Nursing at 2 x 150 adds 300 and the x-ray
    // another 300, which makes the 5600 below.
    EXPECT_EQ(toNumber(bill.troomrent), 5000);
    EXPECT_EQ(toNumber(bill.troomfac), 300);
    EXPECT_EQ(toNumber(bill.ttotamt), 5600);
}

TEST(RoomCharges, AGapLeavesTheBillAsItWas)
{
    IpdBill bill = twoRoomBill();
    bill.rooms.setCell(0, room_col::Vacant, stayMoment(at(1, 2, 8)));
    // The copy is taken after the vacant time is moved back to 08:00, so any difference found
    // later comes from room_charges alone.
    const IpdBill before = bill;
    const QString problem = room_charges(bill, false, at(1, 9, 9), rulesOf(98));
    EXPECT_TRUE(problem.contains(QStringLiteral("rows 1 and 2"))) << problem.toStdString();
    EXPECT_EQ(bill.rooms.rows(), before.rooms.rows());
    EXPECT_EQ(bill.services.rows(), before.services.rows());
}

} // namespace
} // namespace vitalora::test
