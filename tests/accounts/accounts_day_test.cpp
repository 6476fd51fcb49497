// A generated day of accounts work from two processes at once: opening balances and opening stock,
// vouchers and stock bills posted, some refused (unbalanced, a locked or a missing ledger), some
// failing half-way. Afterwards every voucher balances to the paisa, the day's debits equal its
// credits, each ledger's balance equals its lines and each item's stock its lines. And a payment
// saved while another workstation closes its day lands before the close or is refused.

#include "accounts_fixture.h"
#include "core/refusing_trigger.h"
#include "support/child_process.h"

#include "accounts/day_close.h"
#include "accounts/ledger_posting.h"
#include "accounts/opening_balances.h"
#include "accounts/stock_posting.h"
#include "billing/payment_writer.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "data/voucher_codes.h"
#include "support/logged_in_role.h"

#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

namespace accounts_day_test {

// The dialogs of a child process: every box answered OK and counted.
class CountingDialogs : public Dialogs {
public:
    int messages = 0;
    MsgResult message(const QString&, MsgButtons, MsgIcon, const QString&, int) override
    {
        ++messages;
        return MsgResult::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString choosePrinter(const QString&) override { return {}; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
    std::unique_ptr<WaitWindow> showWait(const QString&, const QString&) override { return nullptr; }
};

const QStringList kLedgers{QStringLiteral("L01"), QStringLiteral("L02"), QStringLiteral("L03"), QStringLiteral("L04"),
                           QStringLiteral("L05"), QStringLiteral("L06"), QStringLiteral("L07"), QStringLiteral("L08")};
const QStringList kItems{QStringLiteral("I01"), QStringLiteral("I02"), QStringLiteral("I03"), QStringLiteral("I04")};

void tuneChild(const QString& code, const QString& value)
{
    app().tuningCache.add(syprop{code, {}, value}, code);
}

// amount in paise split into parts that add up to it exactly.
QList<double> split(qint64 paise, int parts, QRandomGenerator& rng)
{
    QList<double> out;
    qint64 left = paise;
    for (int i = 0; i < parts - 1; ++i) {
        const qint64 part = 1 + qint64(rng.bounded(quint32(std::max<qint64>(1, left - (parts - i)))));
        out.append(double(part) / 100);
        left -= part;
    }
    out.append(double(left) / 100);
    return out;
}

voucher dayLine(const QString& code, const QString& acode, const char* side, double amount)
{
    voucher v;
    v.VCODE = code;
    v.acode = acode;
    v.drcr = QString::fromLatin1(side);
    v.amt = amount;
    v.tc = QStringLiteral("JV");
    v.vdate = voucherDateText(QDate(2024, 3, 10));
    return v;
}

enum class Outcome { Posted, Refused };

// One voucher of the day: debits on one side, the same total split on the other. kind 0 posts,
// 1 is one paisa off, 2 names a locked ledger, 3 a missing one, 4 fails at its last line.
Outcome postVoucher(int kind, QRandomGenerator& rng)
{
    try {
        Transaction save;
        QDateTime day(QDate(2024, 3, 10), QTime(12, 0));
        const QString code = nextVoucherCode(QStringLiteral("JV"), day);
        const qint64 total = 100 + rng.bounded(500000);
        QList<voucher> lines{dayLine(code, kLedgers.at(rng.bounded(int(kLedgers.size()))), "D", double(total) / 100)};
        const QList<double> parts = split(total, 1 + rng.bounded(3), rng);
        for (double part : parts)
            lines.append(dayLine(code, kLedgers.at(rng.bounded(int(kLedgers.size()))), "C", part));
        switch (kind) {
        case 1: lines.first().amt += 0.01; break;
        case 2: lines.last().acode = QStringLiteral("LOCKED"); break;
        case 3: lines.last().acode = QStringLiteral("GHOST"); break;
        case 4: lines.last().acode = QStringLiteral("TRAP"); break;
        default: break;
        }
        saveVoucher(lines, {}, {}, {}, QStringLiteral("CLIENT"));
        save.commit();
        return Outcome::Posted;
    } catch (const Error&) {
        return Outcome::Refused;
    }
}

// One stock bill of the process; fails at its last line when it carries the trapped item.
Outcome postStockBill(const QString& billno, bool trapped, QRandomGenerator& rng)
{
    QList<itemtr> lines;
    for (int i = 0, n = 1 + rng.bounded(4); i < n; ++i) {
        itemtr l;
        l.billno = billno;
        l.Icode = kItems.at(rng.bounded(int(kItems.size())));
        l.RI = rng.bounded(2) ? QStringLiteral("R") : QStringLiteral("I");
        l.qty = 1 + rng.bounded(20);
        l.QTY2 = rng.bounded(3);
        l.tc = QStringLiteral("SA");
        lines.append(l);
    }
    if (trapped)
        lines.last().Icode = QStringLiteral("TRAPI");
    try {
        QString tc;
        saveItemTransactions(lines, {}, tc, 0, QStringLiteral("Y"));
        return Outcome::Posted;
    } catch (const Error&) {
        return Outcome::Refused;
    }
}

}  // namespace accounts_day_test

VITALORA_CHILD(postAccountsDay)
{
    using namespace accounts_day_test;
    openParentTestDatabase();
    auto dialogs = std::make_unique<CountingDialogs>();
    installDialogs(std::move(dialogs));
    app().currentUser = args.value(0);
    tuneChild(QStringLiteral("sylmclosing"), QStringLiteral("Y"));
    QRandomGenerator rng(args.value(1).toUInt());
    int posted = 0;
    int refused = 0;
    for (int step = 0; step < 60; ++step) {
        const int what = rng.bounded(10);
        if (what == 0) {
            Transaction save;
            createopbalvoucherclient(kLedgers.at(rng.bounded(int(kLedgers.size()))), double(rng.bounded(100000)) / 100,
                                     rng.bounded(2) ? QStringLiteral("D") : QStringLiteral("C"));
            save.commit();
            ++posted;
        } else if (what == 1) {
            createopbalitem(kItems.at(rng.bounded(int(kItems.size()))), QString(), rng.bounded(50));
            ++posted;
        } else if (what <= 3) {
            const Outcome o = postStockBill(QStringLiteral("%1%2").arg(args.value(0)).arg(step), rng.bounded(5) == 0, rng);
            (o == Outcome::Posted ? posted : refused)++;
        } else {
            const int kind = rng.bounded(8) < 4 ? 0 : rng.bounded(1, 5);
            const Outcome o = postVoucher(kind, rng);
            (o == Outcome::Posted ? posted : refused)++;
        }
    }
    QTextStream(stdout) << "posted " << posted << " refused " << refused << "\n";
    return posted > 0 && refused > 0 ? 0 : 3;
}

class AccountsDayTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        using namespace accounts_day_test;
        for (const QString& code : kLedgers + QStringList{QStringLiteral("LOCKED"), QStringLiteral("TRAP"),
                                                          QStringLiteral("DIFFOPBA")})
            addLedger(code);
        for (const QString& code : kItems + QStringList{QStringLiteral("TRAPI")})
            addItem(code);
        executeQuery(SqlFragment(QStringLiteral("insert into clientlock (acode, lockdt) values ('LOCKED', ?)"),
                                 {QDateTime(QDate(2024, 3, 31), QTime(0, 0))}));
        refuseRowsWhere(QStringLiteral("accounts"), QStringLiteral("acode"), QStringLiteral("TRAP"));
        refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("icode"), QStringLiteral("TRAPI"));
    }
};

TEST_F(AccountsDayTest, ADayFromTwoWorkstationsBalancesEverywhere)
{
    Child first(QStringLiteral("postAccountsDay"), {QStringLiteral("A"), QStringLiteral("11")});
    Child second(QStringLiteral("postAccountsDay"), {QStringLiteral("B"), QStringLiteral("29")});
    for (Child* child : {&first, &second}) {
        const ChildResult r = child->wait(120000);
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    }
    ASSERT_GT(countOf(QStringLiteral("accounts")), 20);

    // Every voucher balances to the paisa, and so does the day.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
             "select vcode, sum(case when drcr = 'D' then amt else 0 end), sum(case when drcr = 'C' then amt else 0 end) "
             "from accounts group by vcode")));
         !rs.eof(); rs.moveNext())
        EXPECT_EQ(amountInPaise(toNumber(rs.value(1))), amountInPaise(toNumber(rs.value(2)))) << nullToText(rs.value(0)).toStdString();
    EXPECT_EQ(amountInPaise(sumField(QStringLiteral("amt"), QStringLiteral("accounts"), SqlFragment(QStringLiteral("drcr = 'D'")))),
              amountInPaise(sumField(QStringLiteral("amt"), QStringLiteral("accounts"), SqlFragment(QStringLiteral("drcr = 'C'")))));
    // Nothing of a refused or failed voucher is left, and each ledger holds one opening voucher at most.
    EXPECT_EQ(countOf(QStringLiteral("accounts"), SqlFragment(QStringLiteral("acode in ('LOCKED', 'GHOST', 'TRAP')"))), 0);
    EXPECT_EQ(countOf(QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("icode = 'TRAPI'"))), 0);
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
             "select acode, count(distinct vcode) from accounts where tc = 'OP' and acode <> 'DIFFOPBA' group by acode")));
         !rs.eof(); rs.moveNext())
        EXPECT_EQ(toNumber(rs.value(1)), 1) << nullToText(rs.value(0)).toStdString();

    // Each ledger's balance is its lines; each item's stock is its lines.
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, balance from CLIENT"))); !rs.eof(); rs.moveNext()) {
        const QString code = nullToText(rs.value(0));
        const double lines = sumField(QStringLiteral("case when drcr = 'C' then -amt else amt end"), QStringLiteral("accounts"),
                                      SqlFragment(QStringLiteral("acode = ?"), {code}));
        EXPECT_EQ(amountInPaise(toNumber(rs.value(1))), amountInPaise(lines)) << code.toStdString();
    }
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code, balance, balance2 from ITEM"))); !rs.eof();
         rs.moveNext()) {
        const QString code = nullToText(rs.value(0));
        const SqlFragment ofItem(QStringLiteral("icode = ?"), {code});
        const double lines = sumField(QStringLiteral("case when ri = 'I' then -qty else qty end"), QStringLiteral("BILLTR"), ofItem);
        const double lines2 = sumField(QStringLiteral("case when ri = 'I' then -qty2 else qty2 end"), QStringLiteral("BILLTR"), ofItem);
        EXPECT_DOUBLE_EQ(toNumber(rs.value(1)), lines) << code.toStdString();
        EXPECT_DOUBLE_EQ(toNumber(rs.value(2)), lines2) << code.toStdString();
        EXPECT_LE(countOf(QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("icode = ? and tc = 'IO'"), {code})), 1);
    }
}

// Closes 10 March 2024 and says whether, once the close is in, the payment (args 0) is there.
VITALORA_CHILD(closeTheDay)
{
    openParentTestDatabase();
    installDialogs(std::make_unique<accounts_day_test::CountingDialogs>());
    accounts_day_test::tuneChild(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    app().currentUser = QStringLiteral("NIGHT");
    if (!closeDay(QDate(2024, 3, 10)))
        return 4;
    QTextStream(stdout) << "seen "
                        << countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                                     SqlFragment(QStringLiteral("rectno = ?"), {args.value(0)}))
                        << "\n";
    return 0;
}

TEST_F(AccountsDayTest, APaymentSavedWhileAnotherWorkstationClosesTheDayLandsBeforeTheCloseOrIsRefused)
{
    tune(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, pcode, typ) values ('IP1', 'P1', 'I')")));
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('LNO', 'L00000001')")));
    // Round 0: the close starts once the payment is written but not yet in; round 1: the close
    // starts as the payment's save begins, before it writes.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        executeQuery(SqlFragment(QStringLiteral("delete from DayCloseTab")));
        PaymentRow row;
        row.patno = QStringLiteral("IP1");
        row.rectno = QStringLiteral("R%1").arg(round);
        row.date = QDateTime(QDate(2024, 3, 10), QTime(18, 30));
        row.amt = Amount::rounded(500);
        row.drcr = QStringLiteral("C");
        row.ptype = QStringLiteral("PA");
        row.paymode = QStringLiteral("C");
        bool saved = false;
        std::unique_ptr<Child> closer;
        try {
            Transaction save;
            if (round == 0)
                addPayment(row, true);
            closer = std::make_unique<Child>(QStringLiteral("closeTheDay"), QStringList{row.rectno});
            if (round == 1 && testingOnPostgres()) {
                // Nothing holds the close back: it is in before the payment writes, which then sees it.
                const std::unique_ptr<Connection> other = openSecondConnection();
                for (int wait = 0; wait < 100 && countRows(QStringLiteral("*"), QStringLiteral("DayCloseTab"), {}, other.get()) == 0;
                     ++wait)
                    QThread::msleep(50);
            } else {
                // The close waits for this save (on SQLite the save holds the write lock from its start).
                QThread::msleep(400);
            }
            if (round == 1)
                addPayment(row, true);
            save.commit();
            saved = true;
        } catch (const Error& e) {
            ASSERT_TRUE(closer) << e.description().toStdString();
            EXPECT_TRUE(isRefusal(e) && e.description().contains(u"is Less Than or Equals to The Last Day Close Date"))
                << e.description().toStdString();
        }
        ASSERT_TRUE(closer);
        const ChildResult r = closer->wait(60000);
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        const bool stored = countOf(QStringLiteral("PAYMENT"), SqlFragment(QStringLiteral("rectno = ?"), {row.rectno})) > 0;
        EXPECT_EQ(saved, stored);
        if (stored) {
            EXPECT_TRUE(r.output.contains("seen 1")) << "a stored payment was in before the close: " << r.output.toStdString();
        }
        EXPECT_EQ(saved, round == 0 || !testingOnPostgres());
        ui().verifyDone();

        // After the close, the same payment is refused and nothing of it is written.
        row.rectno = QStringLiteral("L%1").arg(round);
        EXPECT_EQ(errorNumberOf([&] {
                      Transaction late;
                      addPayment(row, true);
                      late.commit();
                  }),
                  err::SaveRefused)
            << "the guard's message alone, for the caller to show";
        EXPECT_EQ(countOf(QStringLiteral("PAYMENT"), SqlFragment(QStringLiteral("rectno = ?"), {row.rectno})), 0);
    }
}

// The close checks its right itself: a user the Day Close item is hidden from closes nothing,
// whichever path calls it.
TEST_F(AccountsDayTest, ADayIsClosedOnlyByAUserWithTheRightToIt)
{
    app().currentUser = QStringLiteral("CLERK");
    executeQuery(SqlFragment(QStringLiteral("insert into menuitem (code, name) values ('CLERK', 'mnudayclose')")));
    readMenuRightsAsStartUp();
    ui().expectMessage(QStringLiteral("You have no right to close a day"));
    EXPECT_FALSE(closeDay(QDate(2024, 3, 10)));
    EXPECT_EQ(countOf(QStringLiteral("DayCloseTab"), {}), 0);
    app().currentUser = QStringLiteral("NIGHT");
    readMenuRightsAsStartUp();
    EXPECT_TRUE(closeDay(QDate(2024, 3, 10)));
    EXPECT_EQ(countOf(QStringLiteral("DayCloseTab"), {}), 1);
}

}  // namespace
}  // namespace vitalora::test
