// The shared main of the benchmarks: an offscreen QApplication, then Google Benchmark.

#include <benchmark/benchmark.h>

#include "support/money_writes_support.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // With TZ unset the C library looks at /etc/localtime again for every local time it converts.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication application(argc, argv);
    // The benchmarks fill their hospitals' money tables directly, as the tests' fixtures do.
    const vitalora::test::SupportMoneyWrites benchWrites;
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
