// The money door: its operations open their own write permit, keep a refunded receipt as it was,
// and refuse a save that leaves a registration outside its bounds, naming what to undo first.

#include "support/hospital_rows.h"
#include "support/money_writes_support.h"
#include "support/test_database.h"

#include "billing/money_door.h"
#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora::test {
namespace {

// Each test starts from a registration billed 640 and paid 640 by receipt R1, passes edited copies
// of that receipt to the door's changePayment, and checks the refusal text. The copies live only
// in memory, so the amount read back from PAYMENT shows whether a save took effect. Refund rows
// are written before the support's money writes are suspended; from then on the door has to manage
// with its own permit.
class MoneyDoorTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registrationRow(QStringLiteral("O1"), QStringLiteral("G"), stamp(2026, 3, 1)).set("amt", 640).write();
        billLineRow(QStringLiteral("O1"), QStringLiteral("1"), QStringLiteral("CONS"), 640, stamp(2026, 3, 1)).write();
        paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 1))
            .set("linkno", "L1")
            .write();
    }
    // The defaults repeat the values SetUp stores for R1, so receipt(640) is a save that changes
    // neither amount, date nor registration.
    static PaymentRow receipt(double amt, const QDateTime& when = stamp(2026, 3, 1))
    {
        PaymentRow row;
        row.patno = QStringLiteral("O1");
        row.rectno = QStringLiteral("R1");
        row.date = when;
        row.billKind = QStringLiteral("G");
        row.amt = Amount::rounded(amt);
        row.drcr = QStringLiteral("C");
        row.ptype = QStringLiteral("PA");
        row.paymode = QStringLiteral("C");
        return row;
    }
    static double stored(const char* rectno)
    {
        return sumField(QStringLiteral("amt"), QStringLiteral("PAYMENT"),
                        SqlFragment(QStringLiteral("rectno = ?"), {QString::fromLatin1(rectno)}));
    }
};

TEST_F(MoneyDoorTest, ARefundedReceiptKeepsItsAmountDateAndRegistration)
{
    // agnstrect ties this refund to R1 itself, which is what the expected message names.
    paymentRow(QStringLiteral("RF1"), QStringLiteral("O1"), QStringLiteral("RF"), 640, stamp(2026, 3, 2))
        .set("agnstrect", "R1")
        .write();
    const SupportMoneyWrites::Suspended programOnly;
    // Amount raised, amount lowered, and date alone moved: each is refused by itself.
    for (const PaymentRow& changed : {receipt(6400), receipt(1), receipt(640, stamp(2026, 3, 3))}) {
        PaymentRow row = changed;
        EXPECT_EQ(refusalOf([&] { MoneyDoor::changePayment(row); }),
                  QStringLiteral("Receipt No. R1 has been refunded by Refund No. RF1: cancel that refund first"));
    }
    // An unchanged save passes even while the refund stands.
    PaymentRow same = receipt(640);
    EXPECT_EQ(refusalOf([&] { MoneyDoor::changePayment(same); }), QString());
    EXPECT_EQ(stored("R1"), 640);
}

TEST_F(MoneyDoorTest, ASaveThatLeavesLessThanNothingCollectedIsRefusedNamingTheRefund)
{
    // Without agnstrect the refund belongs to the registration only, so the limit is the total
    // collected: 100 - 300 = -200.
    paymentRow(QStringLiteral("RF1"), QStringLiteral("O1"), QStringLiteral("RF"), 300, stamp(2026, 3, 2)).write();
    const SupportMoneyWrites::Suspended programOnly;
    PaymentRow lowered = receipt(100);
    EXPECT_EQ(refusalOf([&] { MoneyDoor::changePayment(lowered); }),
              QStringLiteral("Registration No. O1 would be left with less than nothing collected (-200.00): cancel "
                             "Refund No. RF1 first"));
    EXPECT_EQ(stored("R1"), 640);
    // The exact boundary: 300 - 300 leaves zero collected, which is accepted.
    PaymentRow kept = receipt(300);
    EXPECT_EQ(refusalOf([&] { MoneyDoor::changePayment(kept); }), QString());
    EXPECT_EQ(stored("R1"), 300);
}

}  // namespace
}  // namespace vitalora::test
