// A save whose COMMIT's answer was lost on a primary that then failed over to its standby, settled
// at the next start on the promoted standby by the document's row: a synchronous standby holds
// the save (told saved); an asynchronous one that never received it, and gave its receipt number to
// another payment since, does not (told not saved, though a row of that number stands).

#include "network_fixture.h"
#include "own_cluster.h"

#include "support/child_process.h"

#include "data/app_state.h"
#include "data/outcome_journal.h"
#include "data/outcome_settlement.h"

#include <QDeadlineTimer>
#include <QThread>

namespace vitalora::test {
namespace {

// A workstation on its own server (args[0]): pays 1,250.00 on IP1, then stands until killed.
VITALORA_CHILD(payOnItsServerAndStand)
{
    registerForTests();
    app().currentUser = QStringLiteral("DESK2");
    app().currentRole = QStringLiteral("MANAGER");
    app().databaseType = QStringLiteral("POSTGRES");
    app().connectString = args.value(0);
    sessionDefaults().reopenIntervalMs = 0;
    dbConnection().open(app().connectString, app().databaseType);
    PaymentEntry e = newPayment(QStringLiteral("1250"));
    savePayment(e);
    QThread::sleep(120);
    return 0;
}

class JournalFailoverTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        if (!testingOnPostgres())
            GTEST_SKIP() << "runs with the PostgreSQL tests (its servers are its own)";
        VitaloraTest::SetUp();
        registerForTests();
        keepRegistries();
        kept_ = sessionDefaults();
        sessionDefaults().reopenIntervalMs = 0;
    }
    void TearDown() override
    {
        if (!testingOnPostgres())
            return;
        dbConnection().close();
        sessionDefaults() = kept_;
        VitaloraTest::TearDown();
    }
    // A primary with the hospital's database and a streaming standby of it.
    void startPair(OwnCluster& primary, OwnCluster& standby, bool synchronous)
    {
        ASSERT_TRUE(primary.made()) << primary.failure().toStdString();
        ASSERT_TRUE(primary.initAndStart({QStringLiteral("wal_level=replica")})) << primary.failure().toStdString();
        primary.createSchemaDatabase(QStringLiteral("hospital"));
        openMain(primary.connectString(QStringLiteral("hospital")));
        writeSaveFixture();
        ASSERT_TRUE(standby.standbyOf(primary)) << standby.failure().toStdString();
        if (synchronous) {
            dbConnection().executeUtility(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '*'"));
            dbConnection().executeUtility(QStringLiteral("SELECT pg_reload_conf()"));
        }
        dbConnection().close();
    }
    static void openMain(const QString& connectString)
    {
        app().databaseType = QStringLiteral("POSTGRES");
        app().connectString = connectString;
        dbConnection().open(connectString, app().databaseType);
    }
    static QString hostList(int first, int second)
    {
        return QStringLiteral("Host=127.0.0.1,127.0.0.1;Port=%1,%2;Database=hospital;User=vitalora;"
                              "target_session_attrs=read-write;sslmode=disable;")
            .arg(first)
            .arg(second);
    }
    // The other workstation's save, its answer lost on the primary (reached through proxy) with no
    // server to ask afterwards: the journal's entry once it stands undecided.
    static JournalEntry lostAnswer(PgProxy& proxy, Child& other)
    {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const QList<JournalEntry> entries = readJournal();
            if (!entries.isEmpty() && entries.first().outcome == journal_outcome::Unknown)
                return entries.first();
            QThread::msleep(50);
        }
        ADD_FAILURE() << "no undecided save; the workstation said: " << other.wait(1).output.constData();
        Q_UNUSED(proxy);
        return {};
    }

    SessionSettings kept_;
};

TEST_F(JournalFailoverTest, ASaveUndecidedBeforeAFailoverToASynchronousStandbyIsToldSaved)
{
    OwnCluster primary;
    OwnCluster standby;
    startPair(primary, standby, true);
    PgProxy proxy(primary.port());
    proxy.cutAfterQuery("SELECT pg_current_xact_id_if_assigned()", PgProxy::Cut::ReplyLost, true);
    Child other(QStringLiteral("payOnItsServerAndStand"), {hostList(proxy.port(), standby.port())});
    const JournalEntry entry = lostAnswer(proxy, other);
    ASSERT_FALSE(entry.id.isEmpty());
    other.kill();
    ASSERT_TRUE(primary.pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")}));
    ASSERT_TRUE(standby.pgCtl({QStringLiteral("promote")})) << standby.failure().toStdString();
    proxy.release();

    settledSaves().clear();
    openMain(hostList(primary.port(), standby.port()));
    ASSERT_EQ(settledSaves().size(), 1);
    EXPECT_EQ(settledSaves().first().outcome, SaveOutcome::Saved) << "the standby confirmed it before the answer";
    EXPECT_FALSE(settledSaves().first().otherDatabase) << "a promoted standby keeps the system identifier";
    EXPECT_TRUE(journalIsEmpty());
}

TEST_F(JournalFailoverTest, ASaveAnAsynchronousStandbyLostIsToldNotSavedThoughItsNumberWentToAnotherPayment)
{
    OwnCluster primary;
    OwnCluster standby;
    startPair(primary, standby, false);
    ASSERT_TRUE(standby.pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")}));
    PgProxy proxy(primary.port());
    proxy.cutAfterQuery("SELECT pg_current_xact_id_if_assigned()", PgProxy::Cut::ReplyLost, true);
    Child other(QStringLiteral("payOnItsServerAndStand"), {hostList(proxy.port(), standby.port())});
    const JournalEntry entry = lostAnswer(proxy, other);
    ASSERT_FALSE(entry.id.isEmpty());
    // The primary held the save; the standby never received it.
    ASSERT_TRUE(primary.pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")}));
    ASSERT_TRUE(standby.pgCtl({QStringLiteral("start")})) << standby.failure().toStdString();
    ASSERT_TRUE(standby.pgCtl({QStringLiteral("promote")})) << standby.failure().toStdString();
    proxy.release();

    // While the other workstation still runs, this one pays on the promoted standby: the series
    // there never drew the lost receipt's number, so this payment takes it.
    settledSaves().clear();
    openMain(hostList(primary.port(), standby.port()));
    EXPECT_TRUE(settledSaves().isEmpty()) << "the other workstation's own save, while it runs";
    PaymentEntry e = newPayment(QStringLiteral("900"));
    ASSERT_TRUE(savePayment(e).saved);
    ASSERT_EQ(e.rectno.trimmed(), entry.document.number) << "the number went to another payment";

    other.kill();
    openMain(hostList(primary.port(), standby.port()));
    ASSERT_EQ(settledSaves().size(), 1);
    EXPECT_EQ(settledSaves().first().outcome, SaveOutcome::NotSaved)
        << "a row of that number with another amount is another payment";
    EXPECT_TRUE(settledSavesText(settledSaves()).contains(QStringLiteral("was not saved: make it again")));
    EXPECT_TRUE(journalIsEmpty());
}

}  // namespace
}  // namespace vitalora::test
