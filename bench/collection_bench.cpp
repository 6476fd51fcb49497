// Keyed look-ups in the settings-sized collection that the settings cache uses.

#include "data/collection.h"

#include <benchmark/benchmark.h>

static void BM_CollectionKeyedLookup(benchmark::State& state)
{
    vitalora::Collection<QString> c;
    for (int i = 0; i < 300; ++i)
        c.add(QString::number(i), QStringLiteral("syCode%1").arg(i));
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.item(QStringLiteral("SYCODE%1").arg(i % 300)));
        ++i;
    }
}
BENCHMARK(BM_CollectionKeyedLookup);
