// Saves against a server of the test's own that goes away and comes back: its session ended and
// the server restarted between saves, the session ended between the last write and COMMIT, a
// workstation whose link died holding a number series' lock, and a failover to a standby made with
// pg_basebackup, reached through a host list; and a save whose answer was lost before a failover,
// settled at the next start on the promoted standby by the document's row (a synchronous standby
// holds it; an asynchronous one that never received it, and gave its number to another payment
// since, does not). Windows opened while the server is stopped say that they did not open whole
// and are not left on screen.

#include "network_fixture.h"
#include "core/money_acts.h"
#include "own_cluster.h"
#include "pg_proxy.h"

#include "support/child_process.h"

#include "data/app_state.h"
#include "data/connection_string.h"
#include "data/outcome_journal.h"
#include "data/outcome_settlement.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "ipd/money/new_payment_form.h"
#include "opd/opd_billing_form.h"
#include "ui/form_runner.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>

namespace vitalora::test {
namespace {

// A workstation on its own server (args[0]): pays 1,250.00 on IP1, then stands until killed.
VITALORA_CHILD(payOnItsServerAndStand)
{
    registerForTests();
    app().currentUser = QStringLiteral("DESK2");
    setLoggedInRole(QStringLiteral("MANAGER"));
    app().databaseType = QStringLiteral("POSTGRES");
    app().connectString = args.value(0);
    sessionDefaults().reopenIntervalMs = 0;
    dbConnection().open(app().connectString, app().databaseType);
    PaymentEntry e = newPayment(QStringLiteral("1250"));
    savePayment(e);
    QThread::sleep(120);
    return 0;
}


class OwnServerTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        if (!testingOnPostgres())
            GTEST_SKIP() << "runs with the PostgreSQL tests (its server is its own)";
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
    // The cluster started and a hospital's database on it as the main connection.
    void startHospital(OwnCluster& cluster, const QStringList& settings = {})
    {
        ASSERT_TRUE(cluster.made()) << cluster.failure().toStdString();
        ASSERT_TRUE(cluster.initAndStart(settings)) << cluster.failure().toStdString();
        cluster.createSchemaDatabase(QStringLiteral("hospital"));
        openMain(cluster.connectString(QStringLiteral("hospital")));
        writeSaveFixture();
    }
    static void openMain(const QString& connectString)
    {
        dbConnection().open(connectString, QStringLiteral("POSTGRES"));
        app().databaseType = QStringLiteral("POSTGRES");
        app().connectString = connectString;
    }
    static qint64 backendPid(Connection& c)
    {
        return c.select(SqlFragment(QStringLiteral("SELECT pg_backend_pid()"))).value(0).toLongLong();
    }
    static QString pay(const QString& amount)
    {
        PaymentEntry e = newPayment(amount);
        const PaymentSaveResult result = savePayment(e);
        EXPECT_TRUE(result.saved) << result.refusal.toStdString();
        return e.rectno;
    }

    // A primary with the hospital's database and a streaming standby of it; the main connection
    // closed.
    void startPair(OwnCluster& primary, OwnCluster& standby, bool synchronous)
    {
        startHospital(primary, {QStringLiteral("wal_level=replica")});
        ASSERT_TRUE(standby.made());
        ASSERT_TRUE(standby.standbyOf(primary)) << standby.failure().toStdString();
        if (synchronous) {
            Connection admin;
            admin.open(primary.adminConnectString(), QStringLiteral("POSTGRES"));
            admin.executeUtility(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '*'"));
            admin.executeUtility(QStringLiteral("SELECT pg_reload_conf()"));
        }
        dbConnection().close();
    }
    static QString hostList(int first, int second)
    {
        return QStringLiteral("Host=127.0.0.1,127.0.0.1;Port=%1,%2;Database=hospital;User=vitalora;"
                              "target_session_attrs=read-write;sslmode=disable;")
            .arg(first)
            .arg(second);
    }
    // The other workstation's save, undecided: its journal entry once it stands so.
    static JournalEntry lostAnswer(Child& other)
    {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const QList<JournalEntry> entries = readJournal();
            if (!entries.isEmpty() && entries.first().outcome == journal_outcome::Unknown)
                return entries.first();
            QThread::msleep(50);
        }
        ADD_FAILURE() << "no undecided save; the workstation said: " << other.wait(1).output.constData();
        return {};
    }

    SessionSettings kept_;
};

TEST_F(OwnServerTest, ASaveAfterTheSessionEndedOrTheServerRestartedSucceedsWithNothingReopenedByHand)
{
    OwnCluster cluster;
    startHospital(cluster);
    pay(QStringLiteral("100"));
    const quint64 first = dbConnection().session();

    // Ended by the server (an administrator, a restart of the service): only this test's backend.
    {
        Connection admin;
        admin.open(cluster.connectString(QStringLiteral("hospital")), QStringLiteral("POSTGRES"));
        admin.select(SqlFragment(QStringLiteral("SELECT pg_terminate_backend(?)"), {backendPid(dbConnection())}));
    }
    pay(QStringLiteral("200"));
    EXPECT_EQ(dbConnection().session(), first + 1);

    ASSERT_TRUE(cluster.pgCtl({QStringLiteral("restart"), QStringLiteral("-m"), QStringLiteral("fast")}))
        << cluster.failure().toStdString();
    pay(QStringLiteral("300"));
    EXPECT_EQ(dbConnection().session(), first + 2);
    EXPECT_FALSE(dbConnection().inOutage());
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")), 3);
}

TEST_F(OwnServerTest, ASessionEndedBetweenTheLastWriteAndCommitIsNeverCommittedOnANewSession)
{
    OwnCluster cluster;
    startHospital(cluster);
    Connection admin;
    admin.open(cluster.connectString(QStringLiteral("hospital")), QStringLiteral("POSTGRES"));
    const qint64 pid = backendPid(dbConnection());
    {
        Transaction t;
        executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (rectno, patno, sno, amt, paymode) values ('RX1', 'IP1', 1, 5, 'C')")));
        admin.select(SqlFragment(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}));
        try {
            t.commit();
            ADD_FAILURE() << "a commit on a lost session is no commit";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbErrorKind::ConnectionLost);
            EXPECT_TRUE(e.description().contains(QStringLiteral("does not answer; nothing was saved")))
                << e.description().toStdString();
        }
    }
    EXPECT_EQ(rowsOn(admin, "PAYMENT"), 0);
    EXPECT_TRUE(dbConnection().pendingOutcomes().isEmpty()) << "COMMIT never went out: nothing to ask";
    // The next save opens a session of its own and writes once.
    pay(QStringLiteral("50"));
    EXPECT_EQ(rowsOn(admin, "PAYMENT"), 1);
}

TEST_F(OwnServerTest, AWorkstationWhoseLinkDiedHoldingASeriesLockStopsOthersOnlyUntilItsReopen)
{
    OwnCluster cluster;
    sessionDefaults().lockTimeoutMs = 2000;   // 30 s at a hospital
    startHospital(cluster);
    PgProxy proxy(cluster.port());
    Connection first;   // the other workstation, behind a cable about to be cut
    first.open(proxiedString(cluster.connectString(QStringLiteral("hospital")), proxy.port()),
               QStringLiteral("POSTGRES"));
    {
        auto held = std::make_unique<Transaction>(first);
        first.execute(SqlFragment(QStringLiteral("UPDATE COUNTER SET VALUE = VALUE WHERE NAME = ?"), {QStringLiteral("RCP")}));
        proxy.cutNow(PgProxy::Cut::Hold);

        QElapsedTimer waited;
        waited.start();
        PaymentEntry e = newPayment(QStringLiteral("700"));
        const PaymentSaveResult refused = savePayment(e);
        EXPECT_FALSE(refused.saved);
        EXPECT_LT(waited.elapsed(), 35000);
        EXPECT_TRUE(refused.refusal.startsWith(QStringLiteral("Error in Saving Receipt ")));
        EXPECT_TRUE(refused.refusal.contains(QStringLiteral("Another workstation holds this number series or row")))
            << refused.refusal.toStdString();

        // The cut link fails the first workstation's next statement; its transaction is gone.
        proxy.dropClients();
        EXPECT_THROW(first.execute(SqlFragment(QStringLiteral("UPDATE COUNTER SET VALUE = VALUE WHERE NAME = ?"),
                                               {QStringLiteral("RCP")})),
                     DbError);
        held.reset();
    }
    EXPECT_TRUE(first.sessionLost());
    // Its next work reopens through a mended cable, and the new session ends the held one first.
    proxy.release();
    first.select(SqlFragment(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(first.sessionLost());
    PaymentEntry e = newPayment(QStringLiteral("700"));
    const PaymentSaveResult saved = savePayment(e);
    EXPECT_TRUE(saved.saved) << saved.refusal.toStdString();
}

TEST_F(OwnServerTest, AFailoverToAPromotedStandbyLosesNoSaveAndDoublesNone)
{
    OwnCluster primary;
    startHospital(primary, {QStringLiteral("wal_level=replica"), QStringLiteral("synchronous_commit=on")});
    OwnCluster standby;
    ASSERT_TRUE(standby.made());
    ASSERT_TRUE(standby.standbyOf(primary)) << standby.failure().toStdString();
    {
        Connection admin;
        admin.open(primary.adminConnectString(), QStringLiteral("POSTGRES"));
        admin.executeUtility(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '*'"));
        admin.executeUtility(QStringLiteral("SELECT pg_reload_conf()"));
    }
    const QString both = QStringLiteral("Host=127.0.0.1,127.0.0.1;Port=%1,%2;Database=hospital;User=vitalora;"
                                        "target_session_attrs=read-write;")
                             .arg(primary.port())
                             .arg(standby.port());
    openMain(both);
    QStringList receipts;
    for (int i = 1; i <= 3; ++i)
        receipts.append(pay(QString::number(100 * i)));

    ASSERT_TRUE(primary.pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")}));
    ASSERT_TRUE(standby.pgCtl({QStringLiteral("promote")})) << standby.failure().toStdString();
    for (int i = 4; i <= 6; ++i)
        receipts.append(pay(QString::number(100 * i)));

    Connection promoted;
    promoted.open(standby.connectString(QStringLiteral("hospital")), QStringLiteral("POSTGRES"));
    Recordset rows = promoted.select(SqlFragment(QStringLiteral("SELECT rectno FROM PAYMENT ORDER BY rectno")));
    QStringList held;
    for (; !rows.eof(); rows.moveNext())
        held.append(rows.value(0).toString().trimmed());
    EXPECT_EQ(held.size(), 6) << "0 lost";
    EXPECT_EQ(QSet<QString>(held.cbegin(), held.cend()).size(), 6) << "0 doubled";
    receipts.sort();
    EXPECT_EQ(held, receipts);
}

// The windows of the kind alive anywhere, once the closed ones are gone.
template <typename Form> QList<Form*> alive()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<Form*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = dynamic_cast<Form*>(w))
            out.append(f);
    return out;
}

// Opened while the server is stopped, the payment window and the OPD billing window are told to be
// opened again and are not left on screen, so no receipt can be typed into a window with no number
// and a date of 2000; once the server is back the same window opens whole.
TEST_F(OwnServerTest, APaymentOrOpdBillingWindowOpenedWhileTheServerIsStoppedIsClosedWithWhy)
{
    OwnCluster cluster;
    startHospital(cluster);
    registerNewPaymentForm();
    registerOpdBillingForms();
    app().tuningCache.clear();   // the windows read their settings from the server

    ASSERT_TRUE(cluster.pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")}))
        << cluster.failure().toStdString();
    ui().expectMessage(notOpenedWholeText());
    openForm(QStringLiteral("frmNewpay"), {{QStringLiteral("newentry"), true}}, false);
    EXPECT_TRUE(alive<frmNewpay>().isEmpty()) << "no payment window stays without its number";
    ui().expectMessage(notOpenedWholeText());
    openForm(QStringLiteral("acctformopd"), {}, false);
    EXPECT_TRUE(alive<acctformopd>().isEmpty())
        << "told to open it again, not that no OPD number can be made";
    ui().verifyDone();

    ASSERT_TRUE(cluster.pgCtl({QStringLiteral("start")})) << cluster.failure().toStdString();
    openForm(QStringLiteral("frmNewpay"), {{QStringLiteral("newentry"), true}}, false);
    const QList<frmNewpay*> open = alive<frmNewpay>();
    ASSERT_EQ(open.size(), 1) << "with the server back the window opens whole";
    EXPECT_GT(open.first()->tpaydt->date().year(), 2000);
    delete open.first();
}

TEST_F(OwnServerTest, ASaveUndecidedBeforeAFailoverToASynchronousStandbyIsToldSaved)
{
    OwnCluster primary;
    OwnCluster standby;
    startPair(primary, standby, true);
    PgProxy proxy(primary.port());
    proxy.cutAfterQuery("SELECT pg_current_xact_id_if_assigned()", PgProxy::Cut::ReplyLost, true);
    Child other(QStringLiteral("payOnItsServerAndStand"), {hostList(proxy.port(), standby.port())});
    const JournalEntry entry = lostAnswer(other);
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
    EXPECT_FALSE(journalIsEmpty()) << "kept, marked settled, until it is shown";
    ui().expectMessage(savedOutcomeText(entry.document));
    tellSettledSaves({});
    EXPECT_TRUE(journalIsEmpty());
}

TEST_F(OwnServerTest, ASaveAnAsynchronousStandbyLostIsToldNotSavedThoughItsNumberWentToAnotherPayment)
{
    OwnCluster primary;
    OwnCluster standby;
    startPair(primary, standby, false);
    ASSERT_TRUE(standby.pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")}));
    PgProxy proxy(primary.port());
    proxy.cutAfterQuery("SELECT pg_current_xact_id_if_assigned()", PgProxy::Cut::ReplyLost, true);
    Child other(QStringLiteral("payOnItsServerAndStand"), {hostList(proxy.port(), standby.port())});
    const JournalEntry entry = lostAnswer(other);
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
    ui().expectMessage(notSavedOutcomeText(entry.document));
    tellSettledSaves({});
    EXPECT_TRUE(journalIsEmpty());
}

}  // namespace
}  // namespace vitalora::test
