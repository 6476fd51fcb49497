// The daily collection with balances and both service columns for a year of the generated
// hospital (scale 1, collectionYearHospital: about a quarter of a million receipts, refunds and
// credit notes), against one raw query giving the same rows, their receipts' bill lines and their
// registrations' payment and line sums, read through (counter vs_raw). Arg 1 times the report's
// rows as the writer gets them, Arg 2 the same printed to a file as a clerk's Print prints them;
// each run's peak resident memory is measured apart from the hospital's (counters peak_rss_mb,
// run_peak_mb).

#include "bench_database.h"
#include "report_bench.h"

#include "reports/daily_collection_report.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace daily_collection_year_bench {

void BM_DailyCollectionYear(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const QDate from = h.figures.firstDay;
    const QDate to = h.figures.lastDay;
    const bool sqlite = h.db.engine() == u"sqlite";
    const QVariantMap inputs{{"Option1", true}, {"Combo1", "BOTH"}, {"reqtime", "False"}, {"trcp", true},
                             {"trfd", true},    {"tcrn", true},     {"showbal", true},    {"tserv", "20"},
                             {"tservnew", "20"}, {"tamt", "13"},    {"trcptno", "10"}};
    bench::timeYearReport(
        state, h.db.engine(), QStringLiteral("daily collection"),
        [&] { return bench::rawDailyCollectionRows(from, to, sqlite); }, dailyCollectionReport(), from, to,
        inputs, "receipts");
}
BENCHMARK(BM_DailyCollectionYear)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace daily_collection_year_bench
