// A cable cut without a word: in a network namespace of the test's own (as root), with a server of
// its own on 127.0.0.1 there, the server's packets to the program are thrown away by a routing rule,
// as a dead link loses them (no reset, no refusal). The rule takes the server's side: thrown away
// on the program's side, its own packets would fail in its kernel at once, which no cut cable does. A payment save sent after the cut fails within 20
// seconds, saying the server does not answer; once the rules are put back the next save succeeds.

#include "network_fixture.h"
#include "own_cluster.h"

#include "data/app_state.h"
#include "data/queries.h"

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
    // table, which would deliver them first, is moved behind that rule.
    static bool cut(int port)
    {
        return ip({QStringLiteral("rule"), QStringLiteral("add"), QStringLiteral("ipproto"), QStringLiteral("tcp"),
                   QStringLiteral("sport"), QString::number(port), QStringLiteral("lookup"), QStringLiteral("100"),
                   QStringLiteral("pref"), QStringLiteral("10")}) &&
               ip({QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("blackhole"), QStringLiteral("default"),
                   QStringLiteral("table"), QStringLiteral("100")}) &&
               ip({QStringLiteral("rule"), QStringLiteral("del"), QStringLiteral("pref"), QStringLiteral("0"),
                   QStringLiteral("lookup"), QStringLiteral("local")}) &&
               ip({QStringLiteral("rule"), QStringLiteral("add"), QStringLiteral("pref"), QStringLiteral("100"),
                   QStringLiteral("lookup"), QStringLiteral("local")});
    }
    static bool mend()
    {
        return ip({QStringLiteral("rule"), QStringLiteral("add"), QStringLiteral("pref"), QStringLiteral("0"),
                   QStringLiteral("lookup"), QStringLiteral("local")}) &&
               ip({QStringLiteral("rule"), QStringLiteral("del"), QStringLiteral("pref"), QStringLiteral("100")}) &&
               ip({QStringLiteral("rule"), QStringLiteral("del"), QStringLiteral("pref"), QStringLiteral("10")}) &&
               ip({QStringLiteral("route"), QStringLiteral("flush"), QStringLiteral("table"), QStringLiteral("100")});
    }

    SessionSettings kept_;
    bool started_ = false;
};

TEST_F(DeadLinkTest, ASaveSentOverACutLinkFailsWithinTwentySecondsAndTheNextOneAfterTheMendSucceeds)
{
    OwnCluster cluster;
    ASSERT_TRUE(cluster.made()) << cluster.failure().toStdString();
    ASSERT_TRUE(cluster.initAndStart()) << cluster.failure().toStdString();
    cluster.createSchemaDatabase(QStringLiteral("hospital"));
    const QString connectString = cluster.connectString(QStringLiteral("hospital"));
    dbConnection().open(connectString, QStringLiteral("POSTGRES"));
    app().databaseType = QStringLiteral("POSTGRES");
    app().connectString = connectString;
    writeSaveFixture();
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

}  // namespace
}  // namespace vitalora::test
