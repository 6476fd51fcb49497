// How often a connection tries its server again: the first reopen after a loss at once, after a
// failed one at most one per interval (statements in between fail at once, sending nothing), and a
// transaction begun on a lost session never reopened by its own statements or its COMMIT.

#include "network_fixture.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/transaction.h"

#include <QElapsedTimer>
#include <QThread>

namespace vitalora::test {
namespace {

constexpr int kIntervalMs = 1500;

class ReopenCadenceTest : public ProxiedTest {
protected:
    void SetUp() override
    {
        ProxiedTest::SetUp();
        if (IsSkipped())
            return;
        sessionDefaults().reopenIntervalMs = kIntervalMs;
        dbConnection().open(app().connectString, QStringLiteral("POSTGRES"));
    }
    static void select1() { dbConnection().select(SqlFragment(QStringLiteral("SELECT 1"))); }
};

TEST_F(ReopenCadenceTest, AfterAFailedReopenStatementsFailAtOnceUntilTheNextAttemptIsDue)
{
    proxy_->cutNow(PgProxy::Cut::ServerAway);
    EXPECT_THROW(select1(), DbError);   // lost, reopened at once, refused
    EXPECT_TRUE(dbConnection().inOutage());

    proxy_->release();
    proxy_->startCounting();
    QElapsedTimer waited;
    waited.start();
    EXPECT_THROW(select1(), DbError) << "the server is back, but the next attempt is not due yet";
    EXPECT_LT(waited.elapsed(), 200);
    EXPECT_EQ(proxy_->counted(), 0) << "nothing was sent";

    QThread::msleep(kIntervalMs + 100);
    select1();
    EXPECT_FALSE(dbConnection().inOutage());
    EXPECT_GT(proxy_->counted(), 0);
}

TEST_F(ReopenCadenceTest, ATransactionBegunOnALostSessionNeverCommitsOnANewOne)
{
    const quint64 before = dbConnection().session();
    Transaction t;
    executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (rectno, patno, sno, amt, paymode) values "
                                            "('RX9', 'IP1', 1, 5, 'C')")));
    proxy_->cutNow(PgProxy::Cut::ServerAway);   // the link goes; the server answers again at once
    proxy_->release();
    try {
        executeQuery(SqlFragment(QStringLiteral("update BILLS set paid = 5 where patno = 'IP1'")));
        ADD_FAILURE() << "a statement of the lost session's transaction ran";
    } catch (const Error& e) {
        EXPECT_FALSE(serverAwayLine(e).isEmpty()) << e.description().toStdString();
    }
    EXPECT_THROW(t.commit(), DbError);
    EXPECT_EQ(dbConnection().session(), before) << "nothing inside the transaction reopened";
    EXPECT_EQ(rowsOn(*direct_, "PAYMENT"), 0);
    select1();   // the next work outside it does
    EXPECT_EQ(dbConnection().session(), before + 1);
}

}  // namespace
}  // namespace vitalora::test
