// Room rent by the day: the room's master rate, the services that come with the room, a rate given
// by the caller, and the rounding of the quantity-based rents.

#include "ipd_test_data.h"

#include "billing/room_days.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_rooms.h"

namespace vitalora::test {
namespace {

// Prices a room in two ways, by a plain quantity of days and by the span between two moments.
// SetUp gives R101 a rate with three decimals, so that rounding it changes the result, and one
// more service to sum. The quantity functions are held against fixed amounts, room_rent against
// products of the day count roomDays returns for the same span.
class RoomPricingTest : public IpdTest {
protected:
    void SetUp() override
    {
        IpdTest::SetUp();
        setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        executeQuery(SqlFragment(QStringLiteral("update ROOMMAST set rate = ? where code = ?"), {1234.567, "R101"}));
        executeQuery(SqlFragment(QStringLiteral("insert into ROOMTR (rcode, icode, rate) values (?, ?, ?)"),
                                 {"R101", "NUR", 1.5}));
    }
};

TEST_F(RoomPricingTest, QuantityRentsRoundTheRateAndTheProductAndSumTheRoomServices)
{
    // Rounding the rate first shows in the last digit: 3 x 1234.57 is 3703.71, while 3 x 1234.567
    // would round to 3703.70. Half a day gives 617.285, which goes up to 617.29.
    struct Case {
        const char* rule;
        double qty;
        const char* room;
        double rent;
        double facilities;
    } cases[] = {
        {"rate rounded to 1234.57 before the product", 3, "R101", 3703.71, 3 * 1000.5},
        {"half a day", 0.5, "R101", 617.29, 500.25},
        {"no days", 0, "R101", 0, 0},
        {"a room without rate or services", 4, "R102", 0, 0},
        {"an unknown room", 2, "NOPE", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(room_rent_qty(c.qty, QString::fromLatin1(c.room)), Amount::rounded(c.rent));
        EXPECT_DOUBLE_EQ(room_fac_qty(c.qty, QString::fromLatin1(c.room)), c.facilities);
    }
}

TEST_F(RoomPricingTest, RentIsTheDaysTimesTheGivenRateOrTheRoomsRatesWithOrWithoutItsServices)
{
    IpdBill bill;
    const QDateTime from(QDate(2026, 3, 2), QTime(9, 30));
    const QDateTime to(QDate(2026, 3, 5), QTime(11, 0));
    bool half = false;
    const double days = roomDays(QString(), from, to, half);
    // With zero days the expectations below would compare 0 with 0 and prove nothing.
    ASSERT_GT(days, 0);

    // A given rate replaces the room's rate and its services too, although the services flag is
    // true.
    EXPECT_DOUBLE_EQ(room_rent(bill, QString(), from, to, QStringLiteral("R101"), false, true, 500), 500 * days);
    EXPECT_DOUBLE_EQ(room_rent(bill, QString(), from, to, QStringLiteral("R101"), false, false), 1234.567 * days);
    EXPECT_DOUBLE_EQ(room_rent(bill, QString(), from, to, QStringLiteral("R101"), false, true),
                     1234.567 * days + 1000.5 * days);
    EXPECT_DOUBLE_EQ(room_rent(bill, QString(), from, to, QStringLiteral("R102"), false, true), 0);
}

} // namespace
} // namespace vitalora::test
