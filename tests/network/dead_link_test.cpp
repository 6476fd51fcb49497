// A cable cut without a word: in a network namespace of the test's own (as root), with a server of
// its own on 127.0.0.1 there, the server's packets to the program are thrown away by a routing rule,
// as a dead link loses them (no reset, no refusal). The rule takes the server's side: thrown away
// on the program's side, its own packets would fail in its kernel at once, which no cut cable does. A payment save sent after the cut fails within 20
// seconds, saying the server does not answer; once the rules are put back the next save succeeds.
// A workstation switched off while it holds a number series' lock (its link cut both ways, it never
// comes back): the server's own keepalives end its session, and another workstation's save of the
// series goes through within a minute.

#include "network_fixture.h"
#include "own_cluster.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/transaction.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <sched.h>
#include <unistd.h>

namespace vitalora::test {
namespace {

constexpr int kReopenMs = 3000;

bool ip(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("ip"), arguments) == 0;
}

class DeadLinkTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        if (!testingOnPostgres())
            GTEST_SKIP() << "runs with the PostgreSQL tests (its server is its own)";
        if (::geteuid() != 0)
            GTEST_SKIP() << "a network namespace of its own needs root";
        // Only this test's process (its own ctest entry) moves; the cluster it starts follows it.
        if (::unshare(CLONE_NEWNET) != 0)
            GTEST_SKIP() << "no network namespace can be made here";
        if (!ip({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")}))
            GTEST_SKIP() << "the namespace's loopback cannot be brought up";
        VitaloraTest::SetUp();
        registerForTests();
        keepRegistries();
        kept_ = sessionDefaults();
        // After the failed reopen the next comes no sooner than this (15 s at a hospital): the
        // save's later statements fail at once rather than each waiting for a connect.
        sessionDefaults().reopenIntervalMs = kReopenMs;
        started_ = true;
    }
    void TearDown() override
    {
        if (!started_)
            return;
        dbConnection().close();
        sessionDefaults() = kept_;
        VitaloraTest::TearDown();
    }
    // Packets from the server's port go to a table whose only route throws them away; the local
    // table, which would deliver them first, is moved behind that rule. With a client's port, only
    // that client's link is cut, both ways.
    static bool cut(int port, int clientPort = 0)
    {
        const auto rule = [](int from, int to) {
            QStringList arguments = {QStringLiteral("rule"), QStringLiteral("add"), QStringLiteral("ipproto"),
                                     QStringLiteral("tcp"), QStringLiteral("sport"), QString::number(from)};
            if (to)
                arguments << QStringLiteral("dport") << QString::number(to);
            return ip(arguments << QStringLiteral("lookup") << QStringLiteral("100") << QStringLiteral("pref")
                                << QStringLiteral("10"));
        };
        return rule(port, clientPort) && (!clientPort || rule(clientPort, port)) &&
               ip({QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("blackhole"), QStringLiteral("default"),
                   QStringLiteral("table"), QStringLiteral("100")}) &&
               ip({QStringLiteral("rule"), QStringLiteral("del"), QStringLiteral("pref"), QStringLiteral("0"),
                   QStringLiteral("lookup"), QStringLiteral("local")}) &&
               ip({QStringLiteral("rule"), QStringLiteral("add"), QStringLiteral("pref"), QStringLiteral("100"),
                   QStringLiteral("lookup"), QStringLiteral("local")});
    }
    static bool mend()
    {
        const bool local = ip({QStringLiteral("rule"), QStringLiteral("add"), QStringLiteral("pref"), QStringLiteral("0"),
                               QStringLiteral("lookup"), QStringLiteral("local")}) &&
                           ip({QStringLiteral("rule"), QStringLiteral("del"), QStringLiteral("pref"), QStringLiteral("100")});
        int cuts = 0;   // one rule for the server's side, two for a client's link
        while (ip({QStringLiteral("rule"), QStringLiteral("del"), QStringLiteral("pref"), QStringLiteral("10")}))
            ++cuts;
        return local && cuts > 0 &&
               ip({QStringLiteral("route"), QStringLiteral("flush"), QStringLiteral("table"), QStringLiteral("100")});
    }

    // The cluster started in the namespace and a hospital's database on it as the main connection.
    static void startHospital(OwnCluster& cluster)
    {
        ASSERT_TRUE(cluster.made()) << cluster.failure().toStdString();
        ASSERT_TRUE(cluster.initAndStart()) << cluster.failure().toStdString();
        cluster.createSchemaDatabase(QStringLiteral("hospital"));
        const QString connectString = cluster.connectString(QStringLiteral("hospital"));
        dbConnection().open(connectString, QStringLiteral("POSTGRES"));
        app().databaseType = QStringLiteral("POSTGRES");
        app().connectString = connectString;
        writeSaveFixture();
    }

    SessionSettings kept_;
    bool started_ = false;
};

TEST_F(DeadLinkTest, ASaveSentOverACutLinkFailsWithinTwentySecondsAndTheNextOneAfterTheMendSucceeds)
{
    OwnCluster cluster;
    ASSERT_NO_FATAL_FAILURE(startHospital(cluster));
    PaymentEntry first = newPayment(QStringLiteral("100"));
    ASSERT_TRUE(savePayment(first).saved);

    ASSERT_TRUE(cut(cluster.port()));
    QElapsedTimer waited;
    waited.start();
    PaymentEntry e = newPayment(QStringLiteral("250"));
    const PaymentSaveResult refused = savePayment(e);
    const qint64 took = waited.elapsed();
    ASSERT_TRUE(mend());
    EXPECT_FALSE(refused.saved);
    EXPECT_LT(took, 20000) << "keepalives and the user timeout end the wait";
    EXPECT_TRUE(refused.refusal.contains(QStringLiteral("does not answer; nothing was saved")))
        << refused.refusal.toStdString();

    QThread::msleep(kReopenMs);
    const PaymentSaveResult saved = savePayment(e);
    EXPECT_TRUE(saved.saved) << saved.refusal.toStdString();
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), 2);
    RecordProperty("cut_save_ms", int(took));
}

TEST_F(DeadLinkTest, AWorkstationSwitchedOffHoldingASeriesLockLetsAnotherSaveTheSeriesWithinAMinute)
{
    OwnCluster cluster;
    ASSERT_NO_FATAL_FAILURE(startHospital(cluster));
    const QString connectString = app().connectString;

    // The first workstation takes the receipt series' lock and is switched off before its COMMIT.
    auto first = std::make_unique<Connection>();
    first->open(connectString, QStringLiteral("POSTGRES"));
    const qint64 firstPid = first->select(SqlFragment(QStringLiteral("SELECT pg_backend_pid()"))).value(0).toLongLong();
    const int firstPort = first->select(SqlFragment(QStringLiteral("SELECT inet_client_port()"))).value(0).toInt();
    auto held = std::make_unique<Transaction>(*first);
    first->execute(SqlFragment(QStringLiteral("UPDATE COUNTER SET VALUE = VALUE WHERE NAME = ?"), {QStringLiteral("RCP")}));
    ASSERT_TRUE(cut(cluster.port(), firstPort));

    // The other workstation saves a receipt of the same series, as a clerk presses Ok again after
    // "Another workstation holds this number series" (the lock is waited for 30 s each time).
    QElapsedTimer waited;
    waited.start();
    PaymentEntry e = newPayment(QStringLiteral("250"));
    PaymentSaveResult result = savePayment(e);
    while (!result.saved && waited.elapsed() < 60000)
        result = savePayment(e);
    const qint64 took = waited.elapsed();
    EXPECT_TRUE(result.saved) << result.refusal.toStdString();
    EXPECT_LT(took, 60000);
    EXPECT_EQ(countRows(QStringLiteral("1"), QStringLiteral("pg_stat_activity"),
                        SqlFragment(QStringLiteral("pid = ?"), {firstPid})),
              0)
        << "the server ended the dead workstation's session";
    RecordProperty("other_save_ms", int(took));

    ASSERT_TRUE(mend());
    held.reset();
    first.reset();
}

}  // namespace
}  // namespace vitalora::test
