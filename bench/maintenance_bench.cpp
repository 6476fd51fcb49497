// The maintenance commands on a busy year's bills: how long each holds the write lock. 5,000 IPD
// registrations, discharged, with 10 lines and 2 payments each. Bill totals recompute every
// registration by the one totals rule; the consultant and description commands are single
// statements. The engine is the one BenchDatabase picks (PostgreSQL under tools/pg-test-server,
// else SQLite).

#include "bench_database.h"

#include "core/maintenance_commands.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace maintenance_bench {

constexpr int kRegistrations = 5000;
constexpr int kLinesEach = 10;

void fillDatabase(const bench::BenchDatabase& db)
{
    upgradeSchema(dbConnection());
    Transaction t;
    dbConnection().execute(
        SqlFragment(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES ('K1', 'Dr', 'D1', '3')")));
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    dbConnection().execute(SqlFragment(
        numbers.arg(kRegistrations) +
        QStringLiteral("INSERT INTO BILLS (Patno, typ, discharge, consa) SELECT 'I' || i, 'I', 'Y', 5 FROM n")));
    dbConnection().execute(SqlFragment(
        numbers.arg(kRegistrations * kLinesEach) +
        QStringLiteral(
            "INSERT INTO BILLTR (Patno, sno, icode, qty, amt, consp) "
            "SELECT 'I' || (1 + i % %1), '1', CASE WHEN i % 3 = 0 THEN 'K1' ELSE 'S1' END, 1, 100.25, 10 FROM n")
            .arg(kRegistrations)));
    dbConnection().execute(SqlFragment(
        numbers.arg(kRegistrations * 2) +
        QStringLiteral("INSERT INTO PAYMENT (RECTNO, Patno, sno, paymode, ptype, amt, bdate) "
                       "SELECT 'R' || i, 'I' || (1 + i % %1), 1, 'C', 'AD', 300, '2024-01-01 10:00:00' FROM n")
            .arg(kRegistrations)));
    t.commit();
    // As a running server's autovacuum would have done: plans from the tables' real sizes.
    if (db.engine() == u"postgres")
        dbConnection().executeUtility(QStringLiteral("ANALYZE"));
}

void BM_MaintenanceCommand(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    try {
        fillDatabase(db);
    } catch (const Error& e) {
        state.SkipWithError((e.description() + QStringLiteral(": ") + e.source()).toStdString().c_str());
        return;
    }
    const char* names[] = {"bill totals of discharged IPD registrations", "consultant from item on IPD lines",
                           "descriptions of blank lines"};
    state.SetLabel((db.engine() + QStringLiteral(" ") + QString::fromLatin1(names[state.range(0)])).toStdString());
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            updateIpdBillTotals(true);
            break;
        case 1:
            setConsultantFromItem(true);
            break;
        default:
            fillLineDescriptions();
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) == 0 ? kRegistrations : kRegistrations * kLinesEach));
}
BENCHMARK(BM_MaintenanceCommand)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace maintenance_bench