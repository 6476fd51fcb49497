// The unread count of the welcome screen and the inbox of one user among 200,000 internal
// messages (200 users, a quarter unread), against the same queries run raw on the connection.
// The engine is the one BenchDatabase picks (PostgreSQL under tools/pg-test-server, else SQLite).

#include "bench_database.h"

#include "core/welcome.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "messages/internal_messages.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace messages_bench {

constexpr int kMessages = 200000;
constexpr int kUsers = 200;

void fillMessages(const bench::BenchDatabase& db)
{
    upgradeSchema(dbConnection());
    Transaction t;
    dbConnection().execute(SqlFragment(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO zqmsg (code, fuser, touser, message, sendtime, isread) "
                       "SELECT 'M-' || i, 'SENDER', 'U' || (i % %2), 'Message text ' || i, CURRENT_TIMESTAMP, "
                       "CASE WHEN i % 4 = 0 THEN 'N' ELSE 'Y' END FROM n")
            .arg(kMessages)
            .arg(kUsers)));
    t.commit();
    if (db.engine() == u"postgres")
        dbConnection().executeUtility(QStringLiteral("ANALYZE"));
}

// range(0): 0 the unread count, 1 the raw count, 2 the inbox, 3 the raw inbox query.
void BM_MessageInbox(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    try {
        fillMessages(db);
    } catch (const Error& e) {
        state.SkipWithError((e.description() + QStringLiteral(": ") + e.source()).toStdString().c_str());
        return;
    }
    const char* names[] = {"unread count", "raw unread count", "inbox", "raw inbox query"};
    state.SetLabel((db.engine() + QStringLiteral(" ") + QString::fromLatin1(names[state.range(0)])).toStdString());
    const QString user = QStringLiteral("U7");
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(unreadMessageCount(user));
            break;
        case 1:
            benchmark::DoNotOptimize(dbConnection().select(SqlFragment(
                QStringLiteral("select count(*) from zqmsg where touser = ? and isread = 'N'"), {user})));
            break;
        case 2:
            benchmark::DoNotOptimize(inboxMessages(user));
            break;
        default:
            benchmark::DoNotOptimize(dbConnection().select(
                SqlFragment(QStringLiteral("select fuser,touser,message,sendtime,readtime,isread,code from zqmsg "
                                           "where touser = ? order by sendtime desc, code desc"),
                            {user})));
            break;
        }
    }
}
BENCHMARK(BM_MessageInbox)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace messages_bench
