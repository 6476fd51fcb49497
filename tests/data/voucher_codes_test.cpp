// Accounts voucher codes (daily preset and running forms, the free-code search, the XX series,
// codes drawn by several programs at once) and client lock dates.

#include "support/child_process.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "data/voucher_codes.h"

#include <QSet>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Gives the tests the two inputs that voucher numbering is checked against: settings in the tuning
// cache and saved lines in the accounts table.
class VoucherCodesTest : public DbTest {
protected:
    // Writes to the cache in memory only, not to a table. An entry already there is changed in
    // place, so a test can switch a setting halfway through.
    void setTuning(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, {}, value}, code);
    }
    // Inserts the line directly, without drawing its code, so the code counts as saved but was
    // never handed out.
    void addLine(const QString& vcode, const QString& tc, const QDateTime& vdate, const QString& acode = {},
                 const QString& billno = {})
    {
        executeQuery(SqlFragment(
            QStringLiteral("insert into accounts (vcode, tc, vdate, acode, billno, amt) values (?, ?, ?, ?, ?, 100)"),
            {vcode, tc, vdate, acode, billno}));
    }
    // Each call really hands out a code, so calling it twice with the same arguments gives two
    // different codes. The date goes in as a local variable because nextVoucherCode can overwrite
    // it.
    QString code(const QString& type, const QDate& day, bool skipPreset = false)
    {
        QDateTime when(day, QTime(11, 0));
        return nextVoucherCode(type, when, nullptr, skipPreset);
    }
    const QDate march7{2024, 3, 7};
};

TEST_F(VoucherCodesTest, DailyPresetCodesRestartEachDayPerSeries)
{
    // The setting is accepted in lower case as well; other tests use "Y".
    setTuning(QStringLiteral("syvpreset"), QStringLiteral("y"));
    // BK4C7001 is the series BK, 4 for the last digit of 2024, C for the third month, 7 for the
    // day and 001 as the counter. On 25 December the month is L, the twelfth letter, and the day
    // is P, counting letters on from A for 10.
    EXPECT_EQ(code(QStringLiteral("BR"), march7), QStringLiteral("BK4C7001"));
    EXPECT_EQ(code(QStringLiteral("LR"), QDate(2024, 12, 25)), QStringLiteral("LR4LP001"));

    // Bank payments and receipts share one series; the day's codes count, the next day's do not.
    addLine(QStringLiteral("BK4C7001"), QStringLiteral("BP"), QDateTime(march7, QTime(9, 0)));
    // These two times test the edges of the day: 23:59:30 still belongs to 7 March, while midnight
    // belongs to the 8th. If the latter counted, its 009 could push the next code past 003.
    addLine(QStringLiteral("BK4C7002"), QStringLiteral("BR"), QDateTime(march7, QTime(23, 59, 30)));
    addLine(QStringLiteral("BK4C8009"), QStringLiteral("BR"), QDateTime(march7.addDays(1), QTime(0, 0)));
    EXPECT_EQ(code(QStringLiteral("BR"), march7), QStringLiteral("BK4C7003"));
    // Skipping the preset form gives the running form.
    EXPECT_EQ(code(QStringLiteral("CP"), march7, true), QStringLiteral("CA000001"));
}

TEST_F(VoucherCodesTest, RunningCodesFollowTheSeriesHighestCode)
{
    EXPECT_EQ(code(QStringLiteral("OP"), march7), QStringLiteral("OP000001"));
    addLine(QStringLiteral("CA000041"), QStringLiteral("CR"), QDateTime(march7, QTime(9, 0)));
    // Cash receipts and payments share the series CA, so a CR line at 41 makes the next CP code
    // 42.
    EXPECT_EQ(code(QStringLiteral("CP"), march7), QStringLiteral("CA000042"));
    // A code handed out and not yet saved is not given again.
    EXPECT_EQ(code(QStringLiteral("CR"), march7), QStringLiteral("CA000043"));

    // The digits wrap to zeros and the search climbs to the first free code.
    addLine(QStringLiteral("BK999999"), QStringLiteral("BP"), QDateTime(march7, QTime(9, 0)));
    addLine(QStringLiteral("BK000000"), QStringLiteral("JV"), QDateTime(march7, QTime(9, 0)));
    // BK999999 plus one wraps to BK000000. That code is held by a JV line, and a code used by
    // another type is not free either, so the search moves on to BK000001.
    EXPECT_EQ(code(QStringLiteral("BP"), march7), QStringLiteral("BK000001"));
}

TEST_F(VoucherCodesTest, CodesHandedOutAndNotSavedYetAreFollowedInBothForms)
{
    // Another program's latest hand-out of the running series is read as the highest code.
    reserveNumber(dbConnection(), QStringLiteral("OP"), QStringLiteral("OP000040"));
    EXPECT_EQ(code(QStringLiteral("OP"), march7), QStringLiteral("OP000041"));
    // The running form ignores the date: a line saved ten days earlier with 45 outranks the 41
    // just handed out, so 46 follows.
    addLine(QStringLiteral("OP000045"), QStringLiteral("OP"), QDateTime(march7.addDays(-10), QTime(9, 0)));
    EXPECT_EQ(code(QStringLiteral("OP"), march7), QStringLiteral("OP000046"));

    // The daily form follows the day's own hand-outs, apart from the running form's and other days'.
    setTuning(QStringLiteral("syvpreset"), QStringLiteral("Y"));
    EXPECT_EQ(code(QStringLiteral("OP"), march7), QStringLiteral("OP4C7001"));
    EXPECT_EQ(code(QStringLiteral("OP"), march7), QStringLiteral("OP4C7002"));
    EXPECT_EQ(code(QStringLiteral("OP"), march7.addDays(1)), QStringLiteral("OP4C8001"));
    setTuning(QStringLiteral("syvpreset"), QStringLiteral("N"));
    // The three daily draws in between left the running series alone; it goes on from the 46
    // handed out before them.
    EXPECT_EQ(code(QStringLiteral("OP"), march7), QStringLiteral("OP000047"));
}

TEST_F(VoucherCodesTest, SeriesThatRunsOutGoesOnInTheXXSeries)
{
    // The candidate BK999999 belongs to another type's line and its increment sorts before it.
    addLine(QStringLiteral("BK999998"), QStringLiteral("BP"), QDateTime(march7, QTime(9, 0)));
    addLine(QStringLiteral("BK999999"), QStringLiteral("JV"), QDateTime(march7, QTime(9, 0)));
    addLine(QStringLiteral("XX0000001"), QStringLiteral("JV"), QDateTime(march7, QTime(9, 0)));
    // The highest bank code is BK999998, its successor BK999999 is taken, and the next step wraps
    // to BK000000, which ends the series. The user is told, and the code comes from XX, one above
    // the saved XX0000001.
    ui().expectMessage(kNoNewVoucherNumber);
    EXPECT_EQ(code(QStringLiteral("BR"), march7), QStringLiteral("XX0000002"));
}

TEST_F(VoucherCodesTest, DateOfFirstJanuary1900MeansNow)
{
    setTuning(QStringLiteral("syvpreset"), QStringLiteral("Y"));
    QDateTime when(QDate(1900, 1, 1), QTime(0, 0));
    const QString drawn = nextVoucherCode(QStringLiteral("JV"), when);
    // The call replaces the placeholder date in the caller's variable with the current time; the
    // minute of tolerance covers a slow run.
    EXPECT_LT(std::abs(when.secsTo(QDateTime::currentDateTime())), 60);
    // Taken from the date the call filled in, not from the clock again, so a run across midnight
    // still compares the same day.
    const QDate today = when.date();
    EXPECT_EQ(drawn.mid(2, 1), today.toString(QStringLiteral("yyyy")).right(1));
    // Character 65 is A, so 64 plus the month gives A for January and L for December.
    EXPECT_EQ(drawn.at(3), QChar(64 + today.month()));
}

// Draws args[1] voucher codes of type args[0] and as many codes of the PATIENT table's column,
// each inside the save that writes it, and prints them.
VITALORA_CHILD(drawCodesAndSave)
{
    openParentTestDatabase();
    QTextStream out(stdout);
    const int draws = args.value(1).toInt();
    for (int i = 0; i < draws; ++i) {
        {
            // The draw and the insert share one transaction, and the code is printed only after
            // the commit, so the parent counts saved codes only.
            Transaction save;
            QDateTime when(QDate(2024, 3, 7), QTime(10, 0));
            const QString vcode = nextVoucherCode(args.value(0), when);
            executeQuery(SqlFragment(QStringLiteral("insert into accounts (vcode, tc, vdate) values (?, ?, ?)"),
                                     {vcode, args.value(0), when}));
            save.commit();
            out << "voucher:" << vcode << '\n';
        }
        {
            Transaction save;
            // The last argument is the code to start from while the column holds none, as the
            // final LB0160 after 160 draws bears out.
            const QString code = nextMaxCode(QStringLiteral("code"), QStringLiteral("PATIENT"), QStringLiteral("LB0001"));
            executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code) values (?)"), {code}));
            save.commit();
            out << "max:" << code << '\n';
        }
    }
    out.flush();
    return 0;
}

TEST_F(VoucherCodesTest, ProgramsDrawingCodesAtOnceNeverShareOne)
{
    std::vector<std::unique_ptr<Child>> children;
    // All four children are started before the first wait below; waiting inside this loop would
    // run them one after another and test no competition.
    for (int i = 0; i < 4; ++i)
        children.push_back(std::make_unique<Child>(QStringLiteral("drawCodesAndSave"),
                                                   QStringList{QStringLiteral("LR"), QStringLiteral("40")}));
    QStringList vouchers;
    QStringList codes;
    for (auto& child : children) {
        const ChildResult r = child->wait(240000);
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        for (const QByteArray& line : r.output.split('\n')) {
            // The prefixes are 8 and 4 characters long, which is what mid() cuts off. Output lines
            // with neither prefix are ignored.
            if (line.startsWith("voucher:"))
                vouchers.append(QString::fromLatin1(line.mid(8)));
            else if (line.startsWith("max:"))
                codes.append(QString::fromLatin1(line.mid(4)));
        }
    }
    // Four children with 40 draws each make 160. The sizes are asserted because last() below must
    // not run on an empty list.
    ASSERT_EQ(vouchers.size(), 160);
    ASSERT_EQ(codes.size(), 160);
    EXPECT_EQ(QSet<QString>(vouchers.cbegin(), vouchers.cend()).size(), 160);
    EXPECT_EQ(QSet<QString>(codes.cbegin(), codes.cend()).size(), 160);
    vouchers.sort();
    codes.sort();
    // Sorting as text works because the numbers are zero-padded to one width. With 160 different
    // codes counted up from 1, a highest number of 160 also shows that none was skipped.
    EXPECT_EQ(vouchers.last(), QStringLiteral("LR000160"));
    EXPECT_EQ(codes.last(), QStringLiteral("LB0160"));
}

// Adds client locks to the voucher fixture: the lock check is switched on and C1 has two lock
// days, of which the later, 31 March 2024, must win. C1 is the only client given a row here.
class ClientLockTest : public VoucherCodesTest {
protected:
    void SetUp() override
    {
        VoucherCodesTest::SetUp();
        setTuning(QStringLiteral("sylmclosing"), QStringLiteral("Y"));
        executeQuery(SqlFragment(QStringLiteral("insert into CLIENT (code, name) values ('C1', 'City Pharmacy')")));
        lock(QStringLiteral("C1"), QDate(2024, 2, 29));
        lock(QStringLiteral("C1"), QDate(2024, 3, 31));
    }
    void lock(const QString& client, const QDate& day)
    {
        executeQuery(SqlFragment(QStringLiteral("insert into clientlock (acode, lockdt) values (?, ?)"),
                                 {client, QDateTime(day, QTime(0, 0))}));
    }
};

TEST_F(ClientLockTest, LockCoversTheWholeOfTheLatestLockDay)
{
    // The result is the first moment that is free again, so a lock on 31 March gives 1 April at
    // midnight. A client without locks gets 1 January 1800, earlier than the voucher dates tested
    // here.
    EXPECT_EQ(clientLockDate(QStringLiteral("C1")), QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    EXPECT_EQ(clientLockDate(QStringLiteral("NOLOCK")), QDateTime(QDate(1800, 1, 1), QTime(0, 0)));

    // The message names the last locked day, which is one day before the date clientLockDate
    // returns.
    ui().expectMessage(QStringLiteral("Sorry this client is locked upto 31/Mar/2024"));
    EXPECT_FALSE(checkClientLock(QStringLiteral("C1"), {}, QStringLiteral("JV"), QStringLiteral("JV000001"),
                                 QDateTime(QDate(2024, 3, 31), QTime(23, 59, 30))));
    EXPECT_TRUE(checkClientLock(QStringLiteral("C1"), {}, QStringLiteral("JV"), QStringLiteral("JV000001"),
                                QDateTime(QDate(2024, 4, 1), QTime(0, 0))));
    EXPECT_TRUE(checkClientLock(QStringLiteral("NOLOCK"), {}, QStringLiteral("JV"), QStringLiteral("JV000001"),
                                QDateTime(QDate(1990, 1, 1), QTime(0, 0))));
}

TEST_F(ClientLockTest, RewritingAVoucherWithALockedLineIsRefusedLineByLine)
{
    // The voucher already holds a line of C1 inside its lock and one of C9 (no client row) inside
    // C9's lock; rewriting it for a client that is not locked is still refused, once per line.
    lock(QStringLiteral("C9"), QDate(2024, 3, 20));
    addLine(QStringLiteral("JV000007"), QStringLiteral("JV"), QDateTime(march7.addDays(8), QTime(10, 0)), QStringLiteral("C1"));
    addLine(QStringLiteral("JV000007"), QStringLiteral("JV"), QDateTime(march7.addDays(8), QTime(10, 0)), QStringLiteral("C9"));
    // Same voucher code and also inside C1's lock, but of type CP. It brings no third message,
    // since the lines are matched by type as well as by code.
    addLine(QStringLiteral("JV000007"), QStringLiteral("CP"), QDateTime(march7, QTime(10, 0)), QStringLiteral("C1"));
    ui().expectMessage(QStringLiteral("Sorry  client (")).expectMessage(QStringLiteral("Sorry  client ("));
    EXPECT_FALSE(checkClientLock(QStringLiteral("NEW"), {}, QStringLiteral("JV"), QStringLiteral("JV000007"),
                                 QDateTime(QDate(2024, 4, 10), QTime(10, 0))));
    QStringList shown = ui().messages();
    // Sorted so that the test does not depend on the order in which the two lines are read.
    shown.sort();
    // C9 has no client row, so its code stands in place of the name.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Sorry  client (C1)City Pharmacy is locked upto 31/Mar/2024"),
                                  QStringLiteral("Sorry  client (C9)C9 is locked upto 20/Mar/2024")}));

    // A bill's lines are found by the bill number, whatever their voucher codes.
    addLine(QStringLiteral("JV000008"), QStringLiteral("JV"), QDateTime(QDate(2024, 4, 5), QTime(10, 0)),
            QStringLiteral("C1"), QStringLiteral("B000001"));
    // With a bill number given, the locked lines of JV000007 no longer matter. The bill's only
    // line is dated 5 April, after C1's lock, so the save is allowed.
    EXPECT_TRUE(checkClientLock(QStringLiteral("NEW"), QStringLiteral("B000001"), QStringLiteral("JV"),
                                QStringLiteral("JV000007"), QDateTime(QDate(2024, 4, 10), QTime(10, 0))));
}

TEST_F(ClientLockTest, SwitchedOffLocksRefuseNothing)
{
    // The locks from SetUp stay in the table, and 1 March lies inside the later one; the setting
    // alone lets the voucher through.
    setTuning(QStringLiteral("sylmclosing"), QStringLiteral("N"));
    EXPECT_TRUE(checkClientLock(QStringLiteral("C1"), {}, QStringLiteral("JV"), QStringLiteral("JV000001"),
                                QDateTime(QDate(2024, 3, 1), QTime(0, 0))));
}

}  // namespace
}  // namespace vitalora::test
