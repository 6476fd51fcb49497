// The schema upgrade at start-up: on a database that is already current (every start) and on a
// new one (the first start).

#include "bench_database.h"

#include "data/app_state.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace schema_upgrade_bench {

void BM_UpgradeCurrentDatabase(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    upgradeSchema(dbConnection());
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(upgradeSchema(dbConnection()));
}
BENCHMARK(BM_UpgradeCurrentDatabase)->Unit(benchmark::kMillisecond);

void BM_UpgradeNewDatabase(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        Connection fresh;
        fresh.open(db.newDatabase(), app().databaseType);
        state.ResumeTiming();
        benchmark::DoNotOptimize(upgradeSchema(fresh));
    }
}
BENCHMARK(BM_UpgradeNewDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace schema_upgrade_bench