// Payment sums and balances (every payment kind and sign, the cut minute, cancelled rows), and the
// bill amount, actual and provisional, with open room stays charged up to a day.

#include "support/test_database.h"

#include "billing/bill_amount.h"
#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/queries.h"

namespace vitalora::test {
namespace {

// Checks the billing sums against rows written straight into BILLS, BILLTR and PAYMENT, so each
// expected figure can be worked out by hand from the rows its test inserts. The fixture's helpers
// write those rows and put settings into the in-memory cache; billAmount, patientBalance and the
// payment sums then read them back. Settings and rows must be in place before the call that uses
// them, and an expected message must be announced before the call that shows it. Moments come from
// dayAt, which keeps nearly every test within the first days of March 2024, so nights can be
// counted from the day numbers.
QDateTime dayAt(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// Row helpers and the values handed back by the last amount() call. The helpers insert just the
// columns these tests need and do no checking, so a test can store combinations such as an amount
// that differs from quantity times rate.
class BalanceTest : public DbTest {
protected:
    void pay(const QString& patno, const QString& ptype, double amt, const QDateTime& when, const QString& cancel = "N")
    {
        // A braced list is evaluated left to right, so ++sno_ runs before the receipt number reads
        // it: the first row gets sno 1 and receipt R1. Moving the receipt ahead of the increment
        // would shift the two apart.
        executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, bdate, "
                                                "cancel) values (?, ?, 'C', ?, ?, ?, ?, ?)"),
                                 {patno, ++sno_, QStringLiteral("R%1").arg(sno_), ptype, amt, when, cancel}));
    }
    // The amount is stored after concessions: 4500.5 with 300 and 200 means a gross of 5000.5. The
    // discharge flag is N for an admission still open and Y for a discharged one; the OPD bills
    // leave it null.
    static void bill(const QString& patno, const QString& typ, const QString& discharge, double amt, double consa,
                     double dptcons)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, discharge, amt, consa, dptcons) "
                                                "values (?, ?, ?, ?, ?, ?)"),
                                 {patno, typ, discharge, amt, consa, dptcons}));
    }
    // Room stays and services share this table. The tests give a room line its code in power and N
    // in adate, which marks the stay as open; service lines leave both null. The amount is passed
    // on its own and is not derived from quantity and rate.
    void line(const QString& patno, const QString& icode, const QString& power, const QString& adate, double qty,
              double rate, double consp, double amt, const QDateTime& from)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, power, adate, qty, rate, consp, "
                                                "amt, fromdate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {patno, QString::number(++sno_), icode, power, adate, qty, rate, consp, amt, from}));
    }
    // Changes the cached setting alone and writes nothing to the database, so reloading the cache
    // would lose it. An existing entry is overwritten in place, which lets a test switch a setting
    // between two calls.
    static void setSetting(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, code, value}, code);
    }
    // Takes kind and moment by value because billAmount writes to both: the copies absorb the
    // change and are kept in the last... fields for checking. Gross and concession start at 0
    // here, so a test of arguments left untouched has to call billAmount directly.
    double amount(const QString& patno, QString kind, QDateTime asOf = dayAt(5, 9))
    {
        double gross = 0, concession = 0;
        const double result = billAmount(patno, asOf, kind, gross, concession);
        lastGross = gross;
        lastConcession = concession;
        lastKind = kind;
        lastAsOf = asOf;
        return result;
    }

    // Shared by payments and bill lines, so numbers do not repeat within a test, though one
    // registration's lines may not start at 1.
    int sno_ = 0;
    double lastGross = 0;
    double lastConcession = 0;
    QString lastKind;
    QDateTime lastAsOf;
};

TEST_F(BalanceTest, SumsTakeEachGroupsKindsBeforeTheCutMinuteAndNoCancelledRow)
{
    const QString p = QStringLiteral("I1");
    // One row per payment kind, with amounts chosen so that a kind in the wrong group shows in the
    // sum. PA to PV make 100+200+300+400+500+600 = 2100 and CR, BK, CA make 60; AO and PD belong
    // to none of the four groups, and the two rows of 8000 are cancelled.
    struct Row {
        const char* ptype;
        double amt;
        QDateTime when;
        const char* cancel;
    } rows[] = {
        {"PA", 100, dayAt(1, 9), "N"},  {"FI", 200, dayAt(1, 9), "N"}, {"AD", 300, dayAt(1, 9), "N"},
        {"FS", 400, dayAt(1, 9), "N"},  {"BD", 500, dayAt(1, 9), "N"}, {"PV", 600, dayAt(1, 9), "N"},
        {"AO", 7000, dayAt(1, 9), "N"}, {"CR", 10, dayAt(1, 9), "N"},  {"BK", 20, dayAt(1, 9), "N"},
        {"CA", 30, dayAt(1, 9), "N"},   {"PD", 9000, dayAt(1, 9), "N"}, {"RF", 5, dayAt(1, 9), "N"},
        {"DB", 9000, dayAt(1, 9), "N"}, {"PA", 8000, dayAt(1, 9), "Y"}, {"CR", 8000, dayAt(1, 9), "Y"},
    };
    for (const Row& r : rows)
        pay(p, QString::fromLatin1(r.ptype), r.amt, r.when, QString::fromLatin1(r.cancel));
    // Another registration's payment, which must not leak into the sums of I1.
    pay(QStringLiteral("I2"), QStringLiteral("PA"), 9000, dayAt(1, 9));

    struct Case {
        const char* rule;
        const char* kind;
        QDateTime before;
        double sum;
    } cases[] = {
        {"payments are PA FI AD FS BD PV, live rows only", "PAYMENT", dayAt(2, 0), 2100},
        {"credits are CR BK CA", " credit ", dayAt(2, 0), 60},
        {"refunds are RF", "Refund", dayAt(2, 0), 5},
        {"debit notes are DB DK", "debit", dayAt(2, 0), 9000},
        {"a row dayAt the cut minute is left out", "PAYMENT", dayAt(1, 9), 0},
        {"the seconds of the moment are dropped", "PAYMENT", dayAt(1, 9).addSecs(59), 0},
        {"a row a minute earlier is counted", "PAYMENT", dayAt(1, 9, 1), 2100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(sumPaymentsBefore(p, QString::fromLatin1(c.kind), c.before), c.sum);
    }
    // An unknown kind raises an error instead of returning 0, which would look like a patient who
    // paid nothing.
    EXPECT_THROW(sumPaymentsBefore(p, QStringLiteral("ADVANCE"), dayAt(2, 0)), Error);

    // The four groups of a selection read at once give each group's own sums.
    bill(p, QStringLiteral("I"), QStringLiteral("N"), 0, 0, 0);
    bill(QStringLiteral("I2"), QStringLiteral("O"), QString(), 0, 0, 0);
    bill(QStringLiteral("I3"), QStringLiteral("O"), QString(), 0, 0, 0);
    // The same cuts as above: after the rows, on their minute and one minute later. On the minute
    // itself no row counts, so both ways of reading must agree on zero too.
    for (const QDateTime& before : {dayAt(2, 0), dayAt(1, 9), dayAt(1, 9, 1)}) {
        SCOPED_TRACE(before.toString(Qt::ISODate).toStdString());
        const QHash<QString, PaymentGroupSums> each =
            sumPaymentGroupsOfEach(SqlFragment(QStringLiteral("patno in ('I1', 'I2', 'I3')")), before);
        for (const QString& r : {p, QStringLiteral("I2")}) {
            const PaymentGroupSums sums = each.value(r);
            EXPECT_EQ(sums.paid, sumPaymentsBefore(r, QStringLiteral("PAYMENT"), before));
            EXPECT_EQ(sums.credit, sumPaymentsBefore(r, QStringLiteral("CREDIT"), before));
            EXPECT_EQ(sums.refund, sumPaymentsBefore(r, QStringLiteral("REFUND"), before));
            EXPECT_EQ(sums.debit, sumPaymentsBefore(r, QStringLiteral("DEBIT"), before));
        }
        EXPECT_FALSE(each.contains(QStringLiteral("I3"))) << "a registration without payments is missing";
    }
}

TEST_F(BalanceTest, TheBalanceLimitsOnlyPaymentsByDate)
{
    const QString p = QStringLiteral("I1");
    pay(p, QStringLiteral("PA"), 2000, dayAt(1, 9));
    pay(p, QStringLiteral("AD"), 1000, dayAt(2, 9));
    pay(p, QStringLiteral("PA"), 400, dayAt(4, 9));    // after paidBefore
    pay(p, QStringLiteral("CR"), 500, dayAt(4, 9));    // credits count whatever their date
    pay(p, QStringLiteral("RF"), 200, dayAt(4, 9));    // so do refunds
    pay(p, QStringLiteral("PA"), 999, dayAt(1, 9), QStringLiteral("Y"));   // cancelled, amount kept
    QDateTime asOf = dayAt(5, 9);
    QString kind = QStringLiteral("ACT");
    // Before 3 March 2000 + 1000 was paid; the credit of 500 also lowers the balance and the
    // refund of 200 raises it again: 5000 - 3000 - 500 + 200 = 1700.
    EXPECT_EQ(patientBalance(p, asOf, kind, 5000, dayAt(3, 0)), 1700);
    EXPECT_EQ(patientBalance(p, asOf, kind, -1015.56, dayAt(3, 0)), -1015.56 - 3300) << "only the exact marker computes";
    EXPECT_EQ(patientBalance(QStringLiteral("NONE"), asOf, kind, 5000, dayAt(3, 0)), 5000);
    // The marker without a BILLS row: the amount is 0, the balance the negative of the net payments.
    EXPECT_EQ(patientBalance(p, asOf, kind, kComputeBillAmount, dayAt(3, 0)), -3300);
    bill(p, QStringLiteral("I"), QStringLiteral("N"), 4000, 0, 0);
    // With a bill of 4000 stored, the marker makes the balance 4000 - 3300 = 700.
    EXPECT_EQ(patientBalance(p, asOf, kind, kComputeBillAmount, dayAt(3, 0)), 700);
}

TEST_F(BalanceTest, TheActualAmountIsTheStoredOne)
{
    bill(QStringLiteral("I1"), QStringLiteral("I"), QStringLiteral("Y"), 4500.5, 300, 200);
    // A line far larger than the bill: had the lines been summed, 99999 would show up in the
    // amount.
    line(QStringLiteral("I1"), QStringLiteral("S1"), QString(), QString(), 1, 99999, 0, 99999, dayAt(1, 9));
    setSetting(QStringLiteral("syrndoff"), QStringLiteral("Y"));
    EXPECT_EQ(amount(QStringLiteral("I1"), QStringLiteral("PROV")), 4500.5) << "discharged: never rounded";
    EXPECT_EQ(lastKind, u"ACT") << "a discharged admission is always actual";
    EXPECT_EQ(lastGross, 5000.5);
    EXPECT_EQ(lastConcession, 500);
    EXPECT_EQ(amount(QStringLiteral("NONE"), QStringLiteral("ACT")), 0);
}

TEST_F(BalanceTest, TheProvisionalAmountChargesOpenStaysUpToTheDay)
{
    setSetting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
    // The 777 appears in no expected figure below: the provisional amount takes off the 100 of
    // consa but not dptcons, unlike the actual amount's concession.
    bill(QStringLiteral("I1"), QStringLiteral("I"), QStringLiteral("N"), 0, 100, 777);
    line(QStringLiteral("I1"), QStringLiteral("S1"), QString(), QString(), 1, 1000, 10, 1000, dayAt(1, 9));
    // Stored 3 days dayAt 1000 with 10 % (amt 3000); open from 1 March, charged 4 nights to 5 March.
    line(QStringLiteral("I1"), QStringLiteral("R1"), QStringLiteral("R1"), QStringLiteral("n"), 3, 1000, 10, 3000,
         dayAt(1, 12));
    // The kind is matched trimmed and in any case, and so is the open mark "n". The service gives
    // 1000 less 10 % = 900, four nights give 4000 less 10 % = 3600, and the bill's own 100 comes
    // off last: 4400.
    EXPECT_EQ(amount(QStringLiteral("I1"), QStringLiteral(" prov ")), 900 + 3600 - 100);
    EXPECT_EQ(lastGross, 1000 + 4000);
    EXPECT_EQ(lastConcession, 100 + 300 + 100) << "the open stay keeps the concession of its stored amount";
    EXPECT_EQ(lastAsOf, QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
    // Charged up to 2 March only one night: the stored 3 days are a minimum.
    EXPECT_EQ(amount(QStringLiteral("I1"), QStringLiteral("PROV"), dayAt(2, 9)), 900 + 2700 - 100);
}

// Where an open stay ends: at the server's moment for a figure taken now (or for a later day), at
// 23:59 of a past day; billAmount hands the end back.
TEST_F(BalanceTest, AnOpenStayEndsAtTheServersMomentNowAndAtTheEndOfAPastDay)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 40));
    // Pins the server's clock; otherwise "now" and "a past day" would depend on when the test
    // runs.
    fixServerDate(now);
    const struct {
        QDateTime asOf;
        QDateTime end;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 4), QTime(9, 0)), QDateTime(QDate(2024, 3, 4), QTime(23, 59))},
        {QDateTime(QDate(2024, 3, 5), QTime(8, 0)), now},
        {QDateTime(QDate(2024, 3, 5), QTime(23, 59)), now},
        {QDateTime(QDate(2099, 12, 1), QTime(0, 0)), now},
    };
    // Only the date decides: 8:00 and 23:59 of the server's own day both end at 10:40, whether
    // earlier or later than it.
    for (const auto& c : cases)
        EXPECT_EQ(openStayEnd(c.asOf), c.end) << c.asOf.toString().toStdString();
    setSetting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
    bill(QStringLiteral("I1"), QStringLiteral("I"), QStringLiteral("N"), 0, 0, 0);
    line(QStringLiteral("I1"), QStringLiteral("R1"), QStringLiteral("R1"), QStringLiteral("N"), 1, 1000, 0, 1000,
         dayAt(1, 12));
    EXPECT_EQ(amount(QStringLiteral("I1"), QStringLiteral("PROV"), now), 4 * 1000) << "the nights of the 1st to the 4th";
    EXPECT_EQ(lastAsOf, now);
}

TEST_F(BalanceTest, EveryOpenStayIsChargedNotOnlyTheLast)
{
    setSetting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
    bill(QStringLiteral("I1"), QStringLiteral("I"), QStringLiteral("N"), 0, 0, 0);
    line(QStringLiteral("I1"), QStringLiteral("R1"), QStringLiteral("R1"), QStringLiteral("N"), 1, 1000, 0, 1000,
         dayAt(1, 12));
    line(QStringLiteral("I1"), QStringLiteral("R2"), QStringLiteral("R2"), QStringLiteral("N"), 1, 200, 0, 200,
         dayAt(3, 12));
    // From the 1st to the 5th is four nights in R1, from the 3rd two in R2: 4000 + 400. Charging
    // just the last stay would give 400 plus R1's stored amount.
    EXPECT_EQ(amount(QStringLiteral("I1"), QStringLiteral("PROV")), 4 * 1000 + 2 * 200);
}

// An unknown checkout type counts as 97; the bill's count says so once, not once per room line.
TEST_F(BalanceTest, AnUnknownCheckoutTypeIsToldOncePerBill)
{
    setSetting(QStringLiteral("sychkoutty"), QStringLiteral("95"));
    bill(QStringLiteral("I1"), QStringLiteral("I"), QStringLiteral("N"), 0, 0, 0);
    for (const char* room : {"R1", "R2", "R3"})
        line(QStringLiteral("I1"), QString::fromLatin1(room), QString::fromLatin1(room), QStringLiteral("N"), 1, 100,
             0, 100, dayAt(3, 12));
    ui().expectMessage(QStringLiteral("Making Checkout Type to 97, i.e Per Night Day increases"));
    // Two nights from the 3rd to the 5th in each of three rooms at 100, the same count type 97
    // gives.
    EXPECT_EQ(amount(QStringLiteral("I1"), QStringLiteral("PROV")), 3 * 2 * 100);
}

TEST_F(BalanceTest, AnOpdBillIsTheSumOfItsLinesAndRoundsHalvesToEven)
{
    bill(QStringLiteral("G1"), QStringLiteral("G"), QString(), 0, 10, 0);
    line(QStringLiteral("G1"), QStringLiteral("S1"), QString(), QString(), 1, 1000, 0, 1000, dayAt(1, 9));
    // Rate and amount differ on purpose: 1000 + 244.5 - 10 = 1234.5 comes from the stored amount,
    // where the rate would give 1235.
    line(QStringLiteral("G1"), QStringLiteral("S2"), QString(), QString(), 1, 245, 0, 244.5, dayAt(1, 9));
    EXPECT_EQ(amount(QStringLiteral("G1"), QStringLiteral("PROV")), 1234.5);
    setSetting(QStringLiteral("syrndoff"), QStringLiteral("Y"));
    // Rounding halves up would give 1235 here. The 1235.5 below rules out plain truncation, so
    // both cases are needed to pin the rule.
    EXPECT_EQ(amount(QStringLiteral("G1"), QStringLiteral("PROV")), 1234);
    executeQuery(SqlFragment(QStringLiteral("update BILLS set consa = 9 where patno = 'G1'")));
    EXPECT_EQ(amount(QStringLiteral("G1"), QStringLiteral("PROV")), 1236) << "1235.5 goes to the even 1236";
}

TEST_F(BalanceTest, AnotherKindIsRefusedWithItsPiecesRunTogether)
{
    ui().expectMessage(QStringLiteral("THE TYPE OF BILLXYZIS NOT CORRECT, CONTACT VENDOR"));
    lastGross = 12;
    // Non-zero starting values, so that a refusal which cleared them would be noticed: the call
    // returns 0 but leaves both as they were.
    double gross = 12, concession = 7;
    QDateTime asOf = dayAt(5, 9);
    QString kind = QStringLiteral("XYZ");
    EXPECT_EQ(billAmount(QStringLiteral("I1"), asOf, kind, gross, concession), 0);
    EXPECT_EQ(gross, 12);
    EXPECT_EQ(concession, 7);
}

}  // namespace
}  // namespace vitalora::test
