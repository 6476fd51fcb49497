// The amount type: typed text read by the money rule (decimals, signs, size, groupings, blank
// against 0), computed amounts bounded, the two roundings and percentages at their halves, the
// amount style in lakhs and in thousands, and an amount in a variant read as its double.

#include "data/amount.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/db_values.h"
#include "data/error.h"
#include "data/formatting.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace vitalora {
namespace {

// Tests that change app() or go through text() and formatAmount run on this fixture; the plain
// TEST cases below need nothing from it.
class AmountTest : public test::VitaloraTest {};

TEST(Amounts, TypedTextIsReadAsTheMoneyRuleSays)
{
    // One typed text and what reading it must give. A refused text still yields an amount, and
    // that amount is 0, so paise is 0 in each refused row.
    struct Case {
        const char* typed;
        bool signedKind;
        qint64 paise;
        const char* refusal; // empty: taken
    };
    // The rows run from texts that are taken to those refused for decimals, sign, size, grouping
    // and form. Commas may follow either style, so 12,34,567 and 1,234,567 both pass. The limit is
    // on the value and not on the count of digits: 0009999999999 has thirteen digits and is taken.
    // The exponent form and inf are refused although a general number parser would accept them. A
    // lone minus is refused for its sign where signs are not allowed, and as no number where they
    // are.
    const Case cases[] = {
        {"", false, 0, ""},
        {"  ", false, 0, ""},
        {"0", false, 0, ""},
        {"500", false, 50000, ""},
        {" 12.3 ", false, 1230, ""},
        {"12.34", false, 1234, ""},
        {".5", false, 50, ""},
        {"7.", false, 700, ""},
        {"5,000", false, 500000, ""},
        {"1,00,000", false, 10000000, ""},
        {"12,34,567.89", false, 123456789, ""},
        {"1,234,567", false, 123456700, ""},
        {"1,234,567.5", false, 123456750, ""},
        {"9999999999.99", false, 999999999999, ""},
        {"9,99,99,99,999.99", false, 999999999999, ""},
        {"0009999999999", false, 999999999900, ""},
        {"-500", true, -50000, ""},
        {"-1,00,000.50", true, -10000050, ""},
        {"+7.25", true, 725, ""},
        {"12.345", false, 0, "The amount \"12.345\" has more than two decimals"},
        {"12.3456789", false, 0, "The amount \"12.3456789\" has more than two decimals"},
        {"0.001", false, 0, "The amount \"0.001\" has more than two decimals"},
        {"1,000.005", false, 0, "The amount \"1,000.005\" has more than two decimals"},
        {"-500", false, 0, "The amount cannot be negative"},
        {"+500", false, 0, "The amount \"+500\" cannot carry a sign"},
        {"10000000000", false, 0, "The amount cannot be more than 9,999,999,999.99"},
        {"10,000,000,000", false, 0, "The amount cannot be more than 9,999,999,999.99"},
        {"-10000000000", true, 0, "The amount cannot be more than 9,999,999,999.99"},
        {"5,00", false, 0, "The amount \"5,00\" has a comma that is not a whole thousands grouping"},
        {"50,0000", false, 0, "The amount \"50,0000\" has a comma that is not a whole thousands grouping"},
        {",500", false, 0, "The amount \",500\" has a comma that is not a whole thousands grouping"},
        {"1,0.5", false, 0, "The amount \"1,0.5\" has a comma that is not a whole thousands grouping"},
        {"1e15", false, 0, "The amount \"1e15\" is not a number"},
        {"1e308", false, 0, "The amount \"1e308\" is not a number"},
        {"12x", false, 0, "The amount \"12x\" is not a number"},
        {".", false, 0, "The amount \".\" is not a number"},
        {"-", false, 0, "The amount cannot be negative"},
        {"-", true, 0, "The amount \"-\" is not a number"},
        {"inf", false, 0, "The amount \"inf\" is not a number"},
    };
    for (const Case& c : cases) {
        // The second argument names the amount and opens the text of each refusal.
        const TypedAmount a = Amount::read(QString::fromLatin1(c.typed), QStringLiteral("The amount"), c.signedKind);
        EXPECT_EQ(a.refusal, QString::fromLatin1(c.refusal)) << c.typed;
        EXPECT_EQ(a.value.paise(), c.paise) << c.typed;
        // Both "0" and spaces read as 0 paise without a refusal; only blank tells them apart,
        // false for the first and true for the second.
        EXPECT_EQ(a.blank, QString::fromLatin1(c.typed).trimmed().isEmpty()) << c.typed;
    }
    // A typed amount is the double the shared rounding stores for it.
    EXPECT_EQ(Amount::read(QStringLiteral("12,34,567.89"), {}).value.toDouble(), paise(1234567.89));
    // In binary 0.29 times 100 comes out just under 29, so cutting off instead of rounding would
    // give 28 paise. The comparison is exact on purpose: the result must be the very double that
    // the literal 0.29 is.
    EXPECT_EQ(Amount::read(QStringLiteral("0.29"), {}).value.toDouble(), 0.29);
}

TEST(Amounts, ComputedAmountsAreBoundedAndRoundedToPaise)
{
    // 10.005 is 1000.5 paise and goes to the even 1000; on the next line -712.5 goes to -712 in
    // the same way. That line passes true to allow a negative amount.
    EXPECT_EQ(Amount::checked(10.005, QStringLiteral("The amount")), Amount::fromPaise(1000)) << "half to even";
    EXPECT_EQ(Amount::checked(-7.125, QStringLiteral("The reversal"), true), Amount::fromPaise(-712));
    // The sign is judged after rounding: -0.4 paise becomes 0, so it is not refused as negative
    // although no sign is allowed here.
    EXPECT_EQ(Amount::refusalOf(-0.004, QStringLiteral("The amount")), QString()) << "less than half a paisa is 0";
    EXPECT_EQ(Amount::refusalOf(-1, QStringLiteral("The amount")), QStringLiteral("The amount cannot be negative"));
    EXPECT_EQ(Amount::refusalOf(9999999999.99, QStringLiteral("The amount")), QString());
    // This value is less than one paisa above the largest amount and is already refused.
    EXPECT_EQ(Amount::refusalOf(9999999999.999, QStringLiteral("The amount")),
              QStringLiteral("The amount cannot be more than 9,999,999,999.99"));
    // The limit holds on both sides of 0, so -1e20 gets the size refusal even where negative
    // amounts are allowed.
    for (const double huge : {1e15, 1e20, 1e308, -1e20})
        EXPECT_EQ(Amount::refusalOf(huge, QStringLiteral("The amount"), true),
                  QStringLiteral("The amount cannot be more than 9,999,999,999.99"))
            << huge;
    // NaN is neither below nor above a bound, so range comparisons alone would not catch it; it
    // has a refusal of its own.
    EXPECT_EQ(Amount::refusalOf(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("The amount")),
              QStringLiteral("The amount is not a number"));
    // refusalOf() returns the text, while checked() throws SaveRefused for a value outside the
    // range.
    EXPECT_THROW(Amount::checked(1e20, QStringLiteral("The amount")), SaveRefused);
    EXPECT_EQ(Amount::largest().refusal(QStringLiteral("The amount")), QString());
    EXPECT_EQ((-Amount::largest()).refusal(QStringLiteral("The amount"), true), QString());
    // Adding does not cut the sum back to the limit. One paisa over the largest is kept as it is,
    // and refusal() reports it.
    EXPECT_EQ((Amount::largest() + Amount::fromPaise(1)).refusal(QStringLiteral("The amount"), true),
              QStringLiteral("The amount cannot be more than 9,999,999,999.99"));

    // Any double is held within range, so that sums and negations of two never overflow.
    for (const double huge : {1e20, 1e308, -1e308, std::numeric_limits<double>::infinity()}) {
        // Unlike checked(), rounded() neither throws nor refuses; it pulls a huge value, even
        // infinity, back to a finite count of paise.
        const Amount a = Amount::rounded(huge);
        EXPECT_EQ(-(-a), a) << huge;
        // The size without its sign stays under half of what qint64 holds, so two such amounts
        // still add up within it.
        EXPECT_LT((a.isNegative() ? -a : a).paise(), std::numeric_limits<qint64>::max() / 2) << huge;
        EXPECT_EQ(a > Amount(), huge > 0) << huge;
        EXPECT_EQ(Amount::asShown(huge), a) << huge;
    }
    // Both roundings turn NaN into 0, so a caller that has to report it must ask refusalOf()
    // first.
    EXPECT_EQ(Amount::rounded(std::numeric_limits<double>::quiet_NaN()), Amount());
    EXPECT_EQ(Amount::asShown(std::numeric_limits<double>::quiet_NaN()), Amount());
}

// rounded() is the shared rule (halves to even, as paise() stores it), asShown() the amount style's
// (halves away from zero on the 15-digit value, as formatAmount shows it).
TEST_F(AmountTest, TheTwoRoundingsPartAtHalfAPaisa)
{
    // Each row gives a value in rupees and the paise expected from either rounding. 0.285 is 28.5
    // paise: rounded() goes to the even 28, asShown() up to 29. With 10.015, or 1001.5 paise, the
    // even neighbour is also the upper one, so both give 1002. 2.675 is held in binary slightly
    // below its half, yet both must give 268.
    struct Case {
        double value;
        qint64 rounded;
        qint64 shown;
    } cases[] = {
        {0.125, 12, 13},
        {-0.125, -12, -13},
        {10.005, 1000, 1001},
        {10.015, 1002, 1002},
        {0.285, 28, 29},
        {2.675, 268, 268},
        {5.025, 502, 503},      // a line of quantity 0.5 at 10.05
        {12.49875, 1250, 1250}, // an exported unrounded amount
        {-0.004, 0, 0},
        {1234567.891, 123456789, 123456789},
        {0.29, 29, 29},
        {9999999999.99, 999999999999, 999999999999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Amount::rounded(c.value).paise(), c.rounded) << c.value;
        EXPECT_EQ(Amount::asShown(c.value).paise(), c.shown) << c.value;
        // These two lines tie each rounding to its free function, so changing paise() or
        // formatAmount alone makes a row fail here.
        EXPECT_EQ(Amount::rounded(c.value).toDouble(), paise(c.value)) << c.value;
        EXPECT_EQ(Amount::asShown(c.value).text(), formatAmount(c.value)) << c.value;
    }
    // Half of 1005 paise is 502.5 and becomes 502, so times() rounds halves to even as rounded()
    // does.
    EXPECT_EQ(Amount::fromPaise(1005).times(0.5), Amount::fromPaise(502));
    EXPECT_EQ(Amount::fromPaise(-250).times(3), Amount::fromPaise(-750));
}

TEST(Amounts, APercentageKeepsThePlacesOfItsRule)
{
    using Places = Amount::Places;
    // The base and the result are in paise even when the rule keeps whole rupees: 10 percent of
    // 2500 is 2.50 rupees, which becomes 2 rupees, expected as 200.
    struct Case {
        qint64 of;
        double percentage;
        Places places;
        qint64 paise;
    } cases[] = {
        {10005, 10, Places::Paise, 1000},       // 10.005: half a paisa, to even
        {10015, 10, Places::Paise, 1002},
        {10005, 12.5, Places::Paise, 1251},     // 12.50625
        {2500, 10, Places::WholeRupees, 200},   // 2.50: half a rupee, to even
        {3500, 10, Places::WholeRupees, 400},
        {10005, 10, Places::WholeRupees, 1000},
        {-3500, 10, Places::WholeRupees, -400},
        {0, 18, Places::WholeRupees, 0},
    };
    // The percentage may have decimals: 12.5 percent of 10005 paise is 1250.625, which rounds to
    // 1251.
    for (const Case& c : cases)
        EXPECT_EQ(Amount::fromPaise(c.of).percent(c.percentage, c.places).paise(), c.paise)
            << c.of << " at " << c.percentage;
    // rounded() takes the same Places and also sends half a rupee to the even side, 2.5 to 2 and
    // 3.5 to 4.
    EXPECT_EQ(Amount::rounded(2.5, Places::WholeRupees), Amount::fromPaise(200));
    EXPECT_EQ(Amount::rounded(3.5, Places::WholeRupees), Amount::fromPaise(400));
}

TEST(Amounts, AddSubtractNegateAndCompareInPaise)
{
    // As doubles, 0.1 + 0.2 gives slightly more than 0.3. As paise it is 10 + 20 = 30, so the
    // exact comparisons below hold.
    const Amount a = Amount::rounded(0.1), b = Amount::rounded(0.2);
    EXPECT_EQ(a + b, Amount::rounded(0.3)) << "no binary drift";
    EXPECT_EQ((a + b).toDouble(), 0.3);
    EXPECT_EQ(a - b, -a);
    EXPECT_LT(a, b);
    EXPECT_GT(Amount(), -a);
    Amount sum;
    // Ten additions of 0.1 as doubles stop just short of 1; here they must give exactly 100 paise.
    for (int i = 0; i < 10; ++i)
        sum += a;
    EXPECT_EQ(sum, Amount::fromPaise(100));
    sum -= Amount::fromPaise(100);
    EXPECT_TRUE(sum.isZero());
}

TEST_F(AmountTest, TheAmountStyleGroupsInLakhsOrThousands)
{
    // The two styles agree up to the first comma, as in 1,000.00, and part from one lakh upwards.
    // The sign stands before the digits and takes no part in the grouping.
    struct Case {
        qint64 paise;
        const char* lakhs;
        const char* thousands;
    } cases[] = {
        {0, "0.00", "0.00"},
        {5, "0.05", "0.05"},
        {-150, "-1.50", "-1.50"},
        {99999, "999.99", "999.99"},
        {100000, "1,000.00", "1,000.00"},
        {123456789, "12,34,567.89", "1,234,567.89"},
        {100000000, "10,00,000.00", "1,000,000.00"},
        {-1234567800, "-1,23,45,678.00", "-12,345,678.00"},
        {999999999999, "9,99,99,99,999.99", "9,999,999,999.99"},
    };
    for (const Case& c : cases) {
        // The setting is read on each call of text(), so the same amount changes its commas as
        // soon as the flag does.
        app().thousandsGrouping = false;
        EXPECT_EQ(Amount::fromPaise(c.paise).text(), QString::fromLatin1(c.lakhs)) << c.paise;
        app().thousandsGrouping = true;
        EXPECT_EQ(Amount::fromPaise(c.paise).text(), QString::fromLatin1(c.thousands)) << c.paise;
    }
}

// A reader that takes the amount as a variant gets its double, never 0; a number or a text is no
// amount of its own.
TEST_F(AmountTest, AVariantHoldingOneReadsAsItsDouble)
{
    const QVariant held = Amount::rounded(1234.56);
    // in() gives a pointer, null when the variant holds no Amount. ASSERT stops the test here,
    // before the next line would read through a null one.
    ASSERT_NE(Amount::in(held), nullptr);
    EXPECT_EQ(*Amount::in(held), Amount::fromPaise(123456));
    EXPECT_EQ(toNumber(held), 1234.56);
    EXPECT_EQ(held.toDouble(), 1234.56);
    // The plain text of a held amount has no commas; only formatAmount below adds them.
    EXPECT_EQ(nullToText(held), QStringLiteral("1234.56"));
    EXPECT_EQ(held.toString(), QStringLiteral("1234.56"));
    // The database gets a plain double, not the Amount type.
    EXPECT_EQ(toDbValue(held), QVariant(1234.56));
    EXPECT_EQ(formatAmount(held), QStringLiteral("1,234.56"));
    EXPECT_EQ(held, QVariant(Amount::fromPaise(123456)));

    for (const QVariant& other :
         {QVariant(1234.56), QVariant(QStringLiteral("1,234.56")), QVariant(QMetaType::fromType<double>()), QVariant()})
        EXPECT_EQ(Amount::in(other), nullptr) << other.typeName();
    // of() converts where in() only looks. It rounds 1249.875 paise to 1250, and reads a text with
    // three decimals, which read() would refuse: 123456.5 paise goes to the even 123456. An empty
    // variant gives 0.
    EXPECT_EQ(Amount::of(QVariant(12.49875)), Amount::fromPaise(1250));
    EXPECT_EQ(Amount::of(QStringLiteral("1,234.565")), Amount::fromPaise(123456));
    EXPECT_EQ(Amount::of(QVariant()), Amount());
    EXPECT_EQ(Amount::of(held), Amount::fromPaise(123456));
}

} // namespace
} // namespace vitalora
