// The payment row writer (serial numbers, link numbers, cash cheque dates, insert and update, a
// failure raised inside the caller's save) and the bill totals and paid amount of a registration,
// one by one and for many registrations at once.

#include "support/money_writes_support.h"
#include "support/test_database.h"

#include "billing/bill_totals.h"
#include "billing/payment_writer.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/money_writes.h"
#include "data/queries.h"
#include "data/transaction.h"

#include <functional>

namespace vitalora::test {
namespace {

// Gives the tests a known user and link number counter, ready-made receipts and bill lines for
// registration G1, and readers that fetch the stored columns back for comparison.
class BillTotalsTest : public DbTest {
protected:
    void SetUp() override
    {
        // This override replaces the base set-up, so it has to call it itself, and first, because
        // the statements below already use the database.
        DbTest::SetUp();
        app().currentUser = QStringLiteral("CLERK");
        // The counter row is replaced, not updated, so the start is the same whether or not one
        // exists. It holds the last number given out: the first payment of a test receives
        // L00000002.
        executeQuery(SqlFragment(QStringLiteral("delete from COUNTER where NAME = 'LNO'")));
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('LNO', 'L00000001')")));
    }
    // A complete cheque receipt for G1. It leaves the serial number and link number to addPayment,
    // and tests change just the fields they are about. The cheque date differs from the payment
    // date, so a mix-up between the two would show.
    static PaymentRow receipt(const QString& rectno, double amt)
    {
        PaymentRow row;
        row.patno = QStringLiteral("G1");
        row.date = QDateTime(QDate(2024, 3, 4), QTime(10, 30));
        row.billKind = QStringLiteral("G");
        row.rectno = rectno;
        row.amt = Amount::rounded(amt);
        row.drcr = QStringLiteral("C");
        row.ptype = QStringLiteral("PA");
        row.pcode = QStringLiteral("P1");
        row.paymode = QStringLiteral("Q");
        row.chqdt = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        return row;
    }
    // Reads one stored column by receipt number, as text. A receipt that does not exist gives
    // empty text, which the rollback test uses to show that a row is gone.
    static QString field(const QString& rectno, const QString& column)
    {
        return lookupField(QStringLiteral("rectno"), rectno, QStringLiteral("PAYMENT"), column);
    }
    // Changes a cached setting in place or adds it, so one test can switch the rounding rule
    // several times.
    static void setSetting(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, code, value}, code);
    }
    // Concession percentage and status are variants so that a test can store a real null in them,
    // which the totals must treat differently from a cancelled line.
    static void line(const QString& sno, double amt, const QVariant& consp, const QVariant& status)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, qty, amt, consp, status) "
                                                "values ('G1', ?, 'S1', 1, ?, ?, ?)"),
                                 {sno, amt, consp, status}));
    }
    // Reads from the bill of G1 only; tests that look at other registrations call lookupField
    // themselves.
    static double bill(const QString& column)
    {
        return toNumber(lookupField(QStringLiteral("patno"), QStringLiteral("G1"), QStringLiteral("BILLS"), column));
    }
};

TEST_F(BillTotalsTest, APaymentGetsTheNextSerialAndALinkNumberOfItsOwn)
{
    // Serials 1, 2 and 5 leave a gap on purpose. The next payment must get 6, one above the
    // highest, where counting the rows would give 4.
    for (const auto& [rectno, sno] : {std::pair{"R1", 1}, {"R2", 2}, {"R5", 5}}) {
        PaymentRow row = receipt(QString::fromLatin1(rectno), 100);
        row.sno = sno;
        ASSERT_TRUE(addPayment(row, true));
    }
    PaymentRow next = receipt(QStringLiteral("R6"), 250);
    // The pay mode is recognised as cash despite blanks and small letters, and cash has no cheque,
    // so the date becomes the fixed 1 January 1900.
    next.paymode = QStringLiteral(" c ");
    next.cancelled = true;
    ASSERT_TRUE(addPayment(next, true));
    EXPECT_EQ(field(QStringLiteral("R6"), QStringLiteral("sno")), u"6");
    EXPECT_EQ(toDateValue(field(QStringLiteral("R6"), QStringLiteral("chqdt"))).date(), QDate(1900, 1, 1));
    // addPayment takes the row by reference and writes back into it; a caller that uses the row
    // again works with the changed values.
    EXPECT_EQ(next.chqdt.date(), QDate(1900, 1, 1)) << "the caller's cheque date is set too";
    EXPECT_EQ(field(QStringLiteral("R6"), QStringLiteral("cancel")), u"Y");
    EXPECT_EQ(field(QStringLiteral("R6"), QStringLiteral("username")), u"CLERK");
    // The counter started at 1 and the three payments above took 2, 3 and 4, so this one gets 5.
    EXPECT_EQ(field(QStringLiteral("R6"), QStringLiteral("linkno")).trimmed(), u"L00000005");
    EXPECT_EQ(toDateValue(field(QStringLiteral("R1"), QStringLiteral("chqdt"))).date(), QDate(2024, 3, 1))
        << "a cheque keeps its date";

    PaymentRow first = receipt(QStringLiteral("R7"), 10);
    // Serials are counted for each registration separately: G1 already stands at 6, yet G2 starts
    // at 1.
    first.patno = QStringLiteral("G2");
    ASSERT_TRUE(addPayment(first, true));
    EXPECT_EQ(field(QStringLiteral("R7"), QStringLiteral("sno")), u"1") << "a registration's first payment";
}

TEST_F(BillTotalsTest, AnUpdateKeepsSerialCancelMarkAndLinkNumber)
{
    PaymentRow row = receipt(QStringLiteral("R1"), 100);
    row.cancelled = true;
    ASSERT_TRUE(addPayment(row, true));
    const QString link = field(QStringLiteral("R1"), QStringLiteral("linkno"));
    row.amt = Amount::rounded(175);
    // Both this and the serial below are changes that an update must ignore. Only the new amount
    // may reach the stored row, so cancelling cannot be undone by saving the receipt again.
    row.cancelled = false;
    row.sno = 9;
    ASSERT_TRUE(addPayment(row, false));
    EXPECT_EQ(field(QStringLiteral("R1"), QStringLiteral("amt")), u"175");
    EXPECT_EQ(field(QStringLiteral("R1"), QStringLiteral("sno")), u"1");
    EXPECT_EQ(field(QStringLiteral("R1"), QStringLiteral("cancel")), u"Y");
    EXPECT_EQ(field(QStringLiteral("R1"), QStringLiteral("linkno")), link);

    // A receipt without a link number receives one even on update.
    executeQuery(SqlFragment(QStringLiteral("update PAYMENT set linkno = null")));
    ASSERT_TRUE(addPayment(row, false));
    EXPECT_FALSE(field(QStringLiteral("R1"), QStringLiteral("linkno")).trimmed().isEmpty());
    EXPECT_NE(field(QStringLiteral("R1"), QStringLiteral("linkno")), link);
}

TEST_F(BillTotalsTest, AFailedWriteIsRaisedAndTheSaveRollsBackWhole)
{
    PaymentRow row = receipt(QStringLiteral("R1"), 100);
    ASSERT_TRUE(addPayment(row, true));
    // Read after the first payment, so it is the counter value that must be back once the failed
    // save is undone.
    const QString before = lookupField(QStringLiteral("NAME"), QStringLiteral("LNO"), QStringLiteral("COUNTER"),
                                       QStringLiteral("VALUE"));
    {
        // There is no commit in this block, so leaving it rolls everything back. addPayment takes
        // part in this transaction: the row R2 and the link number drawn for it vanish together
        // with the failed write.
        Transaction save;
        PaymentRow again = receipt(QStringLiteral("R2"), 50);
        ASSERT_TRUE(addPayment(again, true));
        PaymentRow duplicate = receipt(QStringLiteral("R1"), 60);
        // The failure reaches the caller as an exception and not as a false result, so a save
        // cannot carry on by overlooking a return value.
        EXPECT_THROW(addPayment(duplicate, true), Error) << "a receipt number already written";
    }
    EXPECT_EQ(field(QStringLiteral("R2"), QStringLiteral("amt")), u"") << "the save's earlier row went too";
    EXPECT_EQ(lookupField(QStringLiteral("NAME"), QStringLiteral("LNO"), QStringLiteral("COUNTER"), QStringLiteral("VALUE")),
              before);
}

// A stored receipt that a live refund names is saved again only as it is: a change of its amount,
// date, registration or kind is refused naming the refund, and it is free again once the refund
// is cancelled.
TEST_F(BillTotalsTest, AnUpdateOfAReceiptALiveRefundNamesKeepsItAsItIs)
{
    // G2 needs a bill row too, because receipts are moved to it further down.
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ) values ('G1', 'G'), ('G2', 'G')")));
    PaymentRow paid = receipt(QStringLiteral("R1"), 100);
    ASSERT_TRUE(addPayment(paid, true));
    PaymentRow refund = receipt(QStringLiteral("RF1"), 40);
    refund.ptype = QStringLiteral("RF");
    refund.drcr = QStringLiteral("D");
    // This field ties the refund to the receipt. While the refund is not cancelled, it protects
    // the receipt it names.
    refund.againstReceipt = QStringLiteral("R1");
    ASSERT_TRUE(addPayment(refund, true));

    // One entry for each protected field, each changing nothing else, so a refusal can be traced
    // to that field alone.
    struct Change {
        const char* what;
        std::function<void(PaymentRow&)> apply;
    } changes[] = {
        {"amount", [](PaymentRow& r) { r.amt = Amount::rounded(640); }},
        {"date", [](PaymentRow& r) { r.date = r.date.addDays(1); }},
        {"registration", [](PaymentRow& r) { r.patno = QStringLiteral("G2"); }},
        {"kind", [](PaymentRow& r) { r.ptype = QStringLiteral("AD"); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh copy of the receipt is built in each pass; otherwise the changes would pile up
        // and the later cases would prove nothing.
        PaymentRow changed = receipt(QStringLiteral("R1"), 100);
        c.apply(changed);
        EXPECT_EQ(refusalOf([&] { addPayment(changed, false); }),
                  u"Receipt No. R1 has been refunded by Refund No. RF1: cancel that refund first");
        // The refusal must come before anything is written, so the stored row is read back and
        // still shows its old values.
        EXPECT_EQ(field(QStringLiteral("R1"), QStringLiteral("amt")), u"100");
        EXPECT_EQ(field(QStringLiteral("R1"), QStringLiteral("patno")), u"G1");
        EXPECT_EQ(field(QStringLiteral("R1"), QStringLiteral("ptype")), u"PA");
    }
    PaymentRow same = receipt(QStringLiteral("R1"), 100);
    // The narration is not among the protected fields, so this save goes through and the text
    // lands in the column descr.
    same.narration = QStringLiteral("saved again as it was");
    ASSERT_TRUE(addPayment(same, false));
    EXPECT_EQ(field(QStringLiteral("R1"), QStringLiteral("descr")), u"saved again as it was");

    // The refund is cancelled directly in the table. The check must therefore look at the stored
    // mark when the receipt is saved, since no writer was told of the change.
    executeQuery(SqlFragment(QStringLiteral("update PAYMENT set cancel = 'Y' where rectno = 'RF1'")));
    PaymentRow moved = receipt(QStringLiteral("R1"), 100);
    moved.patno = QStringLiteral("G2");
    ASSERT_TRUE(addPayment(moved, false));
    // Moving the receipt recounts the old registration as well as the new one. G1 keeps only the
    // cancelled refund, so its paid amount falls to 0.
    EXPECT_EQ(bill(QStringLiteral("paid")), 0) << "the registration it left is settled again";
}

// The payment writer the forms call writes through the door, with the program's permits only; the
// bill totals it keeps are the door's and refused outside one of its operations.
TEST_F(BillTotalsTest, ThePaymentWriterNeedsNoPermitOfItsOwnAndTheTotalsNeedTheDoor)
{
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ) values ('G1', 'G')")));
    // For as long as this object lives, the tests' own permit to write money tables is lifted. The
    // bill row is therefore inserted before it.
    SupportMoneyWrites::Suspended programOnly;
    PaymentRow row = receipt(QStringLiteral("R1"), 250);
    ASSERT_TRUE(addPayment(row, true));
    // The writer refreshes the paid amount of the bill as part of its own operation; the caller
    // needs no second call.
    EXPECT_EQ(bill(QStringLiteral("paid")), 250);
    // The same recount, called directly from outside such an operation, is stopped with this error
    // number.
    EXPECT_EQ(errorNumberOf([] { updateBillTotals(QStringLiteral("G1")); }), kMoneyWriteRefused);
}

TEST_F(BillTotalsTest, TotalsCountLiveLinesAndRoundTheNetAmount)
{
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, consa) values ('G1', 'G', 50)")));
    // The only line with a concession: 10 percent of 1000 is 100, the value expected in dptcons.
    line(QStringLiteral("1"), 1000, 10, QVariant(QMetaType::fromType<QString>()));   // null status counts
    line(QStringLiteral("2"), 200.25, QVariant(QMetaType::fromType<double>()), QStringLiteral("N"));   // no concession
    line(QStringLiteral("3"), 5000, 0, QStringLiteral("C"));   // cancelled: counts nowhere
    // Three payments with different fates: R1 of 700 counts, R2 is cancelled, and R3 is a live
    // refund that is not taken off the paid amount.
    executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, bdate, cancel) "
                                            "values ('G1', 1, 'C', 'R1', 'PA', 700, ?, 'N'), "
                                            "('G1', 2, 'C', 'R2', 'AD', 100, ?, 'Y'), ('G1', 3, 'C', 'R3', 'RF', 40, ?, 'N')"),
                             {QDateTime::currentDateTime(), QDateTime::currentDateTime(), QDateTime::currentDateTime()}));
    Transaction save;
    // Passes the connection explicitly and works inside the caller's transaction, so the results
    // are read after the commit. The later calls leave the argument out.
    updateBillTotals(QStringLiteral("G1"), &dbConnection());
    save.commit();
    EXPECT_EQ(bill(QStringLiteral("totalamt")), 1200.25);
    EXPECT_EQ(bill(QStringLiteral("dptcons")), 100);
    // Lines minus line concessions minus the bill's own concession: 1200.25 - 100 - 50 = 1050.25.
    EXPECT_EQ(bill(QStringLiteral("amt")), 1050.25);
    EXPECT_EQ(bill(QStringLiteral("paid")), 700) << "payments only, the cancelled one left out";

    // Before the bill's concession the net is 1100.25. Taking off 0.25 leaves 1100; taking off
    // -1.25 gives 1101.5, which goes to 1102 in whole units. With N, 1100.25 - 0.125 = 1100.125
    // goes to 1100.12, the even neighbour at two decimals. The setting is read without regard to
    // blanks or case.
    struct Case {
        const char* rule;
        const char* roundOff;
        double consa;
        double amt;
    } cases[] = {
        {"whole units with Y, halves to even", " y ", 0.25, 1100},
        {"whole units, the other half up to even", "Y", -1.25, 1102},
        {"two decimals otherwise", "N", 0.125, 1100.12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        setSetting(QStringLiteral("syrndoff"), QString::fromLatin1(c.roundOff));
        executeQuery(SqlFragment(QStringLiteral("update BILLS set consa = ? where patno = 'G1'"), {c.consa}));
        updateBillTotals(QStringLiteral("G1"));
        EXPECT_EQ(bill(QStringLiteral("amt")), c.amt);
    }
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR")));
    executeQuery(SqlFragment(QStringLiteral("update BILLS set consa = 10.5 where patno = 'G1'")));
    // With no lines left the sums have nothing to add and must come out as 0, not null. The last
    // case left the setting at N, so -10.5 keeps its decimals.
    updateBillTotals(QStringLiteral("G1"));
    EXPECT_EQ(bill(QStringLiteral("totalamt")), 0);
    EXPECT_EQ(bill(QStringLiteral("amt")), -10.5) << "no live lines: minus the bill's concession";
}

TEST_F(BillTotalsTest, TotalsOfManyRegistrationsAtOnceEqualTheOneByOneRule)
{
    // The registrations cover different situations: G1 has a mix of lines and payments, G2 has
    // neither, G3 has other payment types, and I1 has a type that the condition below does not
    // select.
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, consa) values ('G1', 'G', 0.25), "
                                            "('G2', 'G', 10.5), ('G3', 'G', 0), ('I1', 'I', 0)")));
    line(QStringLiteral("1"), 1000, 10, QVariant(QMetaType::fromType<QString>()));
    line(QStringLiteral("2"), 200.25, QVariant(QMetaType::fromType<double>()), QStringLiteral("N"));
    line(QStringLiteral("3"), 5000, 0, QStringLiteral("C"));
    executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, qty, amt, consp) values "
                                            "('G3', '1', 'S1', 1, 99.5, 0), ('I1', '1', 'S1', 1, 7, 0)")));
    executeQuery(
        SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, bdate, cancel) "
                                   "values ('G1', 1, 'C', 'R1', 'PA', 700, ?, 'N'), "
                                   "('G1', 2, 'C', 'R2', 'AD', 100, ?, 'Y'), ('G3', 1, 'C', 'R3', 'FS', 40, ?, 'N'), "
                                   "('G3', 2, 'C', 'R4', 'CR', 5, ?, 'N')"),
                    {QDateTime::currentDateTime(), QDateTime::currentDateTime(), QDateTime::currentDateTime(),
                     QDateTime::currentDateTime()}));
    setSetting(QStringLiteral("syrndoff"), QStringLiteral("Y"));

    const QStringList columns{QStringLiteral("totalamt"), QStringLiteral("dptcons"), QStringLiteral("amt"),
                              QStringLiteral("paid")};
    // Collects four columns of four registrations as text in a fixed order, so two snapshots can
    // be compared position by position.
    const auto snapshot = [&] {
        QStringList values;
        for (const char* patno : {"G1", "G2", "G3", "I1"})
            for (const QString& column : columns)
                values.append(
                    lookupField(QStringLiteral("patno"), QString::fromLatin1(patno), QStringLiteral("BILLS"), column));
        return values;
    };
    // No total here comes out as -1, so a column that a recount fails to write stands out instead
    // of passing on the value left by the previous run.
    const auto reset = [] {
        executeQuery(SqlFragment(QStringLiteral("update BILLS set totalamt = -1, dptcons = -1, amt = -1, paid = -1")));
    };

    reset();
    // I1 is left out here as well, because the bulk run below does not select it; both snapshots
    // then hold its reset values.
    for (const char* patno : {"G1", "G2", "G3"})
        updateBillTotals(QString::fromLatin1(patno));
    const QStringList oneByOne = snapshot();
    reset();
    // The condition is a fragment on BILLS with its value bound, and it selects G1, G2 and G3.
    updateBillTotalsOf(SqlFragment(QStringLiteral("typ = ?"), {QStringLiteral("G")}));
    EXPECT_EQ(snapshot(), oneByOne);
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("patno"), QStringLiteral("I1"), QStringLiteral("BILLS"),
                                   QStringLiteral("amt"))),
              -1)
        << "a registration the condition leaves out";
    // A fixed figure besides the comparison, since two routes with the same mistake would still
    // agree: 1100.25 - 0.25 = 1100.
    EXPECT_EQ(bill(QStringLiteral("amt")), 1100);
}

// The recounts write each sum the engine makes as an amount, in paise: lines and payments of 0.1
// and 0.2 make 0.3, not the 0.30000000000000004 their doubles add up to.
TEST_F(BillTotalsTest, TheRecountsWriteTheirSumsInPaise)
{
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, consa) values ('G1', 'G', 0)")));
    line(QStringLiteral("1"), 0.1, 0, QStringLiteral("N"));
    line(QStringLiteral("2"), 0.2, 0, QStringLiteral("N"));
    executeQuery(
        SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, bdate, cancel) "
                                   "values ('G1', 1, 'C', 'R1', 'PA', 0.1, ?, 'N'), "
                                   "('G1', 2, 'C', 'R2', 'PA', 0.2, ?, 'N')"),
                    {QDateTime::currentDateTime(), QDateTime::currentDateTime()}));
    // Confirms the premise: if plain doubles added up to 0.3, the checks below would pass without
    // any rounding to paise.
    ASSERT_NE(0.1 + 0.2, 0.3);
    // The list type is written out because the lambdas must be converted to std::function, which
    // cannot be deduced from bare braces. Both recounts then run through the same checks.
    for (const auto& [what, recount] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"one registration", [] { updateBillTotalsAndPaid(QStringLiteral("G1")); }},
             {"many", [] { updateBillTotalsOf(SqlFragment(QStringLiteral("patno = ?"), {QStringLiteral("G1")})); }}}) {
        // Cleared before each recount, so the second cannot pass on the results of the first.
        executeQuery(SqlFragment(QStringLiteral("update BILLS set totalamt = -1, amt = -1, paid = -1")));
        recount();
        // Exact comparison is intended: a tolerance would hide the very difference this test is
        // about.
        for (const char* column : {"totalamt", "amt", "paid"})
            EXPECT_EQ(bill(QString::fromLatin1(column)), 0.3) << what << ": " << column;
    }
}

TEST_F(BillTotalsTest, TheAdmissionRoomIsTheEarliestRoomLine)
{
    // A registration without any lines gives an empty room, not an error.
    EXPECT_EQ(getAdmissionRoom(QStringLiteral("I1")), u"");
    // R2 has the lower serial but R1 the earlier date, 1 March against 2 March, so the date
    // decides. The line for S1 is older still, but it is a service line that merely carries R1 in
    // power, and its code must not come back as the room.
    executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, power, qty, fromdate) values "
                                            "('I1', '1', 'R2', 'R2', 1, '2024-03-02 10:00:00'), "
                                            "('I1', '2', 'R1', 'R1', 1, '2024-03-01 10:00:00'), "
                                            "('I1', '3', 'S1', 'R1', 1, '2024-02-01 10:00:00')")));
    EXPECT_EQ(getAdmissionRoom(QStringLiteral("I1")), u"R1");
}

}  // namespace
}  // namespace vitalora::test
