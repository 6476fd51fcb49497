// The shared main of the benchmarks: an offscreen QApplication, then Google Benchmark.

#include <benchmark/benchmark.h>

#include "support/money_writes_support.h"

#include <QApplication>

// The outcome journal's switch, which the benchmarks alone have (data/outcome_journal.cpp):
// BENCH_WITHOUT_JOURNAL=1 times the saves without their journal's entry.
extern "C" {
bool vitalora_bench_without_journal = false;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // With TZ unset the C library looks at /etc/localtime again for every local time it converts.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication application(argc, argv);
    vitalora_bench_without_journal = qEnvironmentVariableIntValue("BENCH_WITHOUT_JOURNAL") == 1;
    // The benchmarks fill their hospitals' money tables directly, as the tests' fixtures do.
    const vitalora::test::SupportMoneyWrites benchWrites;
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
