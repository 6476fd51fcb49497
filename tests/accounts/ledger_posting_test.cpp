// Voucher posting and deletion: balances moved by the lines, posting that replaces, the refusals
// (each leaving lines and balances as they were), contra ledgers, lock dates, a failure half-way.

#include "accounts_fixture.h"
#include "core/refusing_trigger.h"

#include "accounts/ledger_posting.h"
#include "data/error.h"
#include "data/transaction.h"

namespace vitalora::test {
namespace {

// Three ledgers with zero balances are enough for a sale with tax. A debit raises a balance and a
// credit lowers it, so the three balances of a correct voucher add up to zero.
class LedgerPostingTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        addLedger(QStringLiteral("CASH"), QStringLiteral("Cash in hand"));
        addLedger(QStringLiteral("SALES"), QStringLiteral("Sales account"));
        addLedger(QStringLiteral("TAX"), QStringLiteral("Tax payable"));
    }
    // The lines are taken by value, so anything saveVoucher writes into them is lost to the
    // caller. A test that looks at the lines afterwards calls saveVoucher itself.
    bool post(QList<voucher> lines, const QString& billNo = {}, const QString& tc = {})
    {
        return saveVoucher(lines, {}, billNo, tc, QStringLiteral("CLIENT"));
    }
    // The balances of the three ledgers and the number of stored lines.
    QList<double> state() const
    {
        // The order is CASH, SALES, TAX, then the line count; the expected lists below follow it.
        return {balanceOf(QStringLiteral("CASH")), balanceOf(QStringLiteral("SALES")), balanceOf(QStringLiteral("TAX")),
                countOf(QStringLiteral("accounts"))};
    }
};

TEST_F(LedgerPostingTest, PostingMovesBalancesAndRepostingReplaces)
{
    // The debit of 118 equals the credits of 100 and 18, so the voucher balances.
    ASSERT_TRUE(post({line("JV1", "CASH", "D", 118), line("JV1", "SALES", "C", 100), line("JV1", "TAX", "C", 18)}));
    EXPECT_EQ(state(), (QList<double>{118, -100, -18, 3}));

    // Posting the voucher again with other amounts leaves the balances of the second posting alone.
    ASSERT_TRUE(post({line("JV1", "CASH", "D", 59), line("JV1", "SALES", "C", 50), line("JV1", "TAX", "C", 9)}));
    // Had the first posting not been taken back, CASH would stand at 118 + 59 = 177 with six lines
    // stored.
    EXPECT_EQ(state(), (QList<double>{59, -50, -9, 3}));

    // The contra ledger of each line is the first ledger of the other side, with its name.
    Recordset rs = openRecordset(SqlFragment(QStringLiteral(
        "select acode, drcr, cacode, narr2, username, tc, vdate from accounts order by drcr desc, acode")));
    // Descending drcr puts D before C, then acode sorts within a side, so the rows come as CASH,
    // SALES, TAX. The checks below rely on that order and on the column positions in the select.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(nullToText(rs.value(0)), u"CASH");
    EXPECT_EQ(nullToText(rs.value(2)), u"SALES");
    EXPECT_EQ(nullToText(rs.value(3)), u"Sales account");
    EXPECT_EQ(nullToText(rs.value(4)), u"CLERK");
    EXPECT_EQ(toDateValue(rs.value(6)).date(), QDate(2024, 3, 10));
    rs.moveNext();
    EXPECT_EQ(nullToText(rs.value(2)), u"CASH");
    EXPECT_EQ(nullToText(rs.value(3)), u"Cash in hand");

    // Deleting the voucher takes it back.
    EXPECT_TRUE(deleteVoucher(QStringLiteral("JV1"), {}, {}, QStringLiteral("CLIENT"), QStringLiteral("code"),
                              QStringLiteral("balance")));
    // Each balance is back at its starting zero, and the lines are gone too.
    EXPECT_EQ(state(), (QList<double>{0, 0, 0, 0}));
}

TEST_F(LedgerPostingTest, AmountsBalanceToThePaisa)
{
    // Thirds of 100 posted to the paisa balance; the lines are stored as posted.
    ASSERT_TRUE(post({line("JV2", "CASH", "D", 100), line("JV2", "SALES", "C", 33.33), line("JV2", "TAX", "C", 33.33),
                      line("JV2", "SALES", "C", 33.34)}));
    // SALES appears on two lines, 33.33 and 33.34, and both must count: 66.67 on the credit side
    // is -6667 paise. Comparing whole paise keeps binary fractions out of the result.
    EXPECT_EQ(amountInPaise(balanceOf(QStringLiteral("SALES"))), -6667);
    EXPECT_EQ(amountInPaise(sumField(QStringLiteral("amt"), QStringLiteral("accounts"),
                                     SqlFragment(QStringLiteral("drcr = 'C'")))),
              10000);
    // Less than half a paisa apart is the same amount.
    ASSERT_TRUE(post({line("JV3", "CASH", "D", 100), line("JV3", "SALES", "C", 100.004)}));
    // The sides differ by 0.004, below the half paisa of 0.005, so the voucher is accepted. The
    // credit is stored rounded, as 100.00 and not 100.004.
    EXPECT_DOUBLE_EQ(toNumber(lookupField(QStringLiteral("vcode"), QStringLiteral("JV3"), QStringLiteral("accounts"),
                                          QStringLiteral("amt"), QStringLiteral("drcr"), QStringLiteral("C"))),
                     100.0);
}

TEST_F(LedgerPostingTest, RefusalsChangeNothing)
{
    // A JV9 is already stored, so a refusal that came after the old lines were taken back would
    // show up in the balances: the state to keep is 10, -10, 0 and two lines.
    ASSERT_TRUE(post({line("JV9", "CASH", "D", 10), line("JV9", "SALES", "C", 10)}));
    const QList<double> before = state();
    struct Case {
        const char* name;
        QList<voucher> lines;
        QString message;
    };
    // One line gets a flag of its own while the other keeps what line() left in it, so the two
    // disagree although their amounts match.
    voucher inactive = line("JV9", "SALES", "C", 50);
    inactive.active = QStringLiteral("Y ");
    // Each case breaks one rule. Apart from the first and the one with side X, debit and credit
    // are equal, so the refusal cannot come from the totals. In the first they are a single paisa
    // apart, 100 against 100.01. The ledger typed as "nosuch" is reported as NOSUCH, because codes
    // are compared in upper case.
    const Case cases[] = {
        {"one paisa off", {line("JV9", "CASH", "D", 100), line("JV9", "SALES", "C", 100.01)},
         QStringLiteral("Voucher not saved (Debit <> Credit) ")},
        {"codes differ", {line("JV9", "CASH", "D", 50), line("JV8", "SALES", "C", 50)},
         QStringLiteral("Voucher code is not common across voucher so cannot save this entry Vcode JV9 other JV8")},
        {"classes differ", {line("JV9", "CASH", "D", 50), line("JV9", "SALES", "C", 50, QStringLiteral("OP"))},
         QStringLiteral("TC is not common across voucher so cannot save this entry voucher  JV other OP")},
        {"side X", {line("JV9", "CASH", "X", 50), line("JV9", "SALES", "C", 50)},
         QStringLiteral("Cannot save voucher since DRCR is X for CASH for amt 50")},
        {"blank ledger", {line("JV9", "", "D", 5), line("JV9", "SALES", "C", 5)},
         QStringLiteral("Cannot save voucher Because Acode can not left blank.")},
        {"missing ledger", {line("JV9", "CASH", "D", 50), line("JV9", "nosuch", "C", 50)},
         QStringLiteral("The ledger code NOSUCH  does not exist in ledgers")},
        {"active flags differ", {line("JV9", "CASH", "D", 50), inactive},
         QStringLiteral("Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal first gives its own reason, then the general posting error; the unbalanced
        // voucher shows its two totals in between. The messages are queued in that order.
        ui().expectMessage(c.message);
        if (c.message.startsWith(QStringLiteral("Voucher not saved (Debit")))
            ui().expectMessage(QStringLiteral("Debit Total = 100   Credit total 100.01"));
        ui().expectMessage(QStringLiteral("Error in voucher posting JV"));
        // The refusal reaches the caller as an error with this number, not as a false result.
        EXPECT_EQ(errorNumberOf([&] { post(c.lines); }), kVoucherPostingError);
        EXPECT_EQ(state(), before);
        ui().verifyDone();
    }
}

// The posting checks the day close itself: a voucher dated in a closed day, or one replacing the
// stored lines of a closed day, is refused with the guard's message alone; an opening balance's
// placeholder date is no day.
TEST_F(LedgerPostingTest, AVoucherOfAClosedDayIsRefusedWithTheGuardsMessageAlone)
{
    // Posted while the day is still open, so that there are stored lines to protect once it is
    // closed.
    ASSERT_TRUE(post({line("JV5", "CASH", "D", 10), line("JV5", "SALES", "C", 10)}));
    const QList<double> before = state();
    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    // The row is written directly, with the last second of the day as its time, the same form in
    // which the day close stores it.
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59))}));
    EXPECT_EQ(refusalOf([&] {
                  post({line("JV6", "CASH", "D", 20), line("JV6", "SALES", "C", 20)});
              }),
              u"The Date (10/03/2024) is Less Than or Equals to The Last Day Close Date (10/03/2024 23:59)");
    // The new lines are dated 12 March, after the close, so their own date is acceptable. What
    // must refuse the posting is the 10 March of the JV5 lines it would replace; otherwise a
    // closed day could be changed by moving its voucher forward.
    QList<voucher> moved{line("JV5", "CASH", "D", 30), line("JV5", "SALES", "C", 30)};
    for (voucher& v : moved)
        v.vdate = voucherDateText(QDate(2024, 3, 12));
    EXPECT_TRUE(refusalOf([&] { post(moved); }).contains(u"Last Day Close Date")) << "its stored lines' day is closed";
    EXPECT_EQ(state(), before);
    ui().verifyDone();

    QList<voucher> opening{line("OP1", "CASH", "D", 40, QStringLiteral("OP")),
                           line("OP1", "SALES", "C", 40, QStringLiteral("OP"))};
    // 1 January 1900 lies long before the closed day and would be refused if it were compared like
    // an ordinary date.
    for (voucher& v : opening)
        v.vdate = voucherDateText(QDate(1900, 1, 1));
    EXPECT_TRUE(post(opening));
}

TEST_F(LedgerPostingTest, SidesAndBlankCodesAndEmptyVouchers)
{
    // A side written " d" is taken as D and written back into the line.
    QList<voucher> lines{line("op7 ", "CASH", " d", 20), line("OP7", "SALES", "C", 20), line("OP7", "", "C", 0)};
    // The codes "op7 " and "OP7" count as one voucher, since blanks and case are ignored;
    // otherwise this would be refused as a voucher with differing codes. The call goes to
    // saveVoucher directly because the changed line is read back afterwards.
    ASSERT_TRUE(saveVoucher(lines, {}, {}, {}, QStringLiteral("CLIENT")));
    EXPECT_EQ(lines[0].drcr, u"D");
    // The zero line with no ledger is neither written nor moved.
    EXPECT_EQ(countOf(QStringLiteral("accounts")), 2);
    // Only the 20 of OP7 has been posted so far; the bill below adds to it.
    EXPECT_EQ(balanceOf(QStringLiteral("CASH")), 20);

    // An empty voucher without a bill number has no code to go by.
    ui().expectMessage(QStringLiteral("Sorry the voucher code is blank. Cannot save voucher"));
    // Here the result is false with a message, and no posting error is raised.
    EXPECT_FALSE(post({}));

    // With a bill number, an empty voucher takes the bill's stored lines back.
    QList<voucher> bill{line("SI1", "CASH", "D", 30, QStringLiteral("SI")),
                        line("SI1", "SALES", "C", 30, QStringLiteral("SI"))};
    // The bill number has to be on the lines themselves, as it is what later finds them when the
    // bill is posted empty.
    for (voucher& v : bill)
        v.billno = QStringLiteral("B1");
    ASSERT_TRUE(saveVoucher(bill, {}, QStringLiteral("B1"), QStringLiteral("SI"), QStringLiteral("CLIENT")));
    // The 20 from OP7 plus the bill's 30.
    EXPECT_EQ(balanceOf(QStringLiteral("CASH")), 50);
    ASSERT_TRUE(post({}, QStringLiteral("B1"), QStringLiteral("SI")));
    // The bill's 30 is taken back while the 20 of OP7 stays, as its lines carry no bill number B1.
    EXPECT_EQ(balanceOf(QStringLiteral("CASH")), 20);
    EXPECT_EQ(countOf(QStringLiteral("accounts"), SqlFragment(QStringLiteral("billno = 'B1'"))), 0);

    // A blank voucher code cannot be deleted.
    ui().expectMessage(QStringLiteral("Cannot delete the blank voucher code "));
    EXPECT_FALSE(deleteVoucher(QStringLiteral(" "), {}, {}, QStringLiteral("CLIENT"), QStringLiteral("code"),
                               QStringLiteral("balance")));
}

TEST_F(LedgerPostingTest, ContraLedgersOnlyWhenTheSettingAllows)
{
    // With N no contra ledger is worked out. The CASH line therefore stays without one, while the
    // SALES line keeps the TAX it was given and still gets that ledger's name in narr2.
    tune(QStringLiteral("SYLMCACODE"), QStringLiteral("N"));
    voucher given = line("JV4", "SALES", "C", 10);
    given.CACODE = QStringLiteral("TAX");
    ASSERT_TRUE(post({line("JV4", "CASH", "D", 10), given}));
    EXPECT_EQ(lookupField(QStringLiteral("acode"), QStringLiteral("CASH"), QStringLiteral("accounts"), QStringLiteral("cacode")),
              QString());
    EXPECT_EQ(lookupField(QStringLiteral("acode"), QStringLiteral("SALES"), QStringLiteral("accounts"), QStringLiteral("narr2")),
              u"Tax payable");
}

TEST_F(LedgerPostingTest, AStoredLineOfAMissingLedgerRefusesTheRepost)
{
    ASSERT_TRUE(post({line("JV5", "CASH", "D", 40), line("JV5", "TAX", "C", 40)}));
    // The ledger is removed after it was posted to. The new lines below use only CASH and SALES,
    // which both exist, so the refusal must come from taking back the stored TAX line.
    executeQuery(SqlFragment(QStringLiteral("delete from CLIENT where code = 'TAX'")));
    ui().expectMessage(QStringLiteral("Client code TAX does not exist "));
    ui().expectMessage(QStringLiteral("Error in voucher posting JV5"));
    EXPECT_EQ(errorNumberOf([&] { post({line("JV5", "CASH", "D", 40), line("JV5", "SALES", "C", 40)}); }),
              kVoucherPostingError);
    // The stored voucher and the balance it made stay.
    EXPECT_EQ(balanceOf(QStringLiteral("CASH")), 40);
    // The old TAX line is still there, so the voucher was not left half replaced.
    EXPECT_EQ(countOf(QStringLiteral("accounts"), SqlFragment(QStringLiteral("acode = 'TAX'"))), 1);
}

TEST_F(LedgerPostingTest, AFailureHalfWayLeavesTheLedgersAsTheyWere)
{
    // Gives the failing repost something to take back, so the old lines and balances must be
    // restored as well as the new ones undone.
    ASSERT_TRUE(post({line("JV6", "CASH", "D", 70), line("JV6", "SALES", "C", 70)}));
    // The voucher posted next is balanced, 90 against 80 + 10, and its ledgers exist, so it passes
    // the checks and fails while its lines are being written. TAX stands last, after the CASH and
    // SALES lines.
    refuseRowsWhere(QStringLiteral("accounts"), QStringLiteral("acode"), QStringLiteral("TAX"));
    ui().expectMessage(QStringLiteral("Error in voucher posting JV6"));
    EXPECT_EQ(errorNumberOf([&] {
                  post({line("JV6", "CASH", "D", 90), line("JV6", "SALES", "C", 80), line("JV6", "TAX", "C", 10)});
              }),
              kVoucherPostingError);
    EXPECT_EQ(state(), (QList<double>{70, -70, 0, 2}));

    // Inside a caller's transaction the failure leaves the caller's own work standing.
    Transaction outer;
    // Work of the caller's own, done before the posting, which has to survive the posting's
    // failure.
    executeQuery(SqlFragment(QStringLiteral("update CLIENT set name = 'Renamed' where code = 'CASH'")));
    ui().expectMessage(QStringLiteral("Error in voucher posting JV7"));
    // errorNumberOf catches the error, so the test goes on to the commit as a caller that handles
    // the failure would.
    errorNumberOf([&] { post({line("JV7", "CASH", "D", 10), line("JV7", "TAX", "C", 10)}); });
    outer.commit();
    EXPECT_EQ(lookupByCode(QStringLiteral("CASH"), QStringLiteral("CLIENT")), u"Renamed");
    // The commit must not bring in any part of JV7: the state is still that of the first JV6.
    EXPECT_EQ(state(), (QList<double>{70, -70, 0, 2}));
}

TEST_F(LedgerPostingTest, LockedLedgersRefuseDeletingAndPosting)
{
    QList<voucher> opening{line("OP1", "CASH", "D", 500, QStringLiteral("OP")),
                           line("OP1", "SALES", "C", 500, QStringLiteral("OP"))};
    // The opening date of 1900 falls before the lock date of 31 March 2023 set below, so the lock
    // covers this voucher.
    for (voucher& v : opening)
        v.vdate = voucherDateText(QDate(1900, 1, 1));
    ASSERT_TRUE(saveVoucher(opening, {}, {}, {}, QStringLiteral("CLIENT")));
    // Turned on only after the opening voucher is stored, as the lock would refuse that posting
    // too.
    tune(QStringLiteral("sylmclosing"), QStringLiteral("Y"));
    // Only CASH is locked. SALES is free, yet one locked ledger is enough to refuse the whole
    // voucher.
    executeQuery(SqlFragment(QStringLiteral("insert into clientlock (acode, lockdt) values ('CASH', ?)"),
                             {QDateTime(QDate(2023, 3, 31), QTime(0, 0))}));

    ui().expectMessage(QStringLiteral("Sorry this client is locked upto "));
    ui().expectMessage(QStringLiteral("Sorry this transaction cannot be completed as this will delete the locked client"));
    // A refused deletion returns false, whereas the refused posting below raises the posting error
    // and adds its general message.
    EXPECT_FALSE(deleteVoucher(QStringLiteral("OP1"), {}, {}, QStringLiteral("CLIENT"), QStringLiteral("code"),
                               QStringLiteral("balance")));
    ui().expectMessage(QStringLiteral("Sorry this client is locked upto "));
    ui().expectMessage(QStringLiteral("Cannot save this transaction as this violates the Lock date for client "));
    ui().expectMessage(QStringLiteral("Error in voucher posting OP1"));
    // The same lines are posted again unchanged: replacing a locked voucher is refused even when
    // the amounts would stay the same.
    EXPECT_EQ(errorNumberOf([&] { saveVoucher(opening, {}, {}, {}, QStringLiteral("CLIENT")); }), kVoucherPostingError);
    // Neither attempt took the 500 back or removed a line.
    EXPECT_EQ(balanceOf(QStringLiteral("CASH")), 500);
    EXPECT_EQ(countOf(QStringLiteral("accounts")), 2);
}

}  // namespace
}  // namespace vitalora::test
