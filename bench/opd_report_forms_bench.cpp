// The report forms of the OPD collections: the daily collection of a month (June) with balances
// and both service columns on the generated hospital (scale 1, collectionYearHospital; its year is
// daily_collection_year_bench.cpp's), and the same with about 750 claims planted on June's and
// May's receipts, against one raw query giving the same rows with their receipts' bill lines and
// their registrations' payment, claim and line sums, read through (counter vs_raw: the report's
// time over the query's, with its statements and each run's peak memory);
// and the patient-wise grid of 40,000 lines, past the old 32,767-row limit, loaded into its model
// and totalled run by run.

#include "bench_database.h"
#include "report_bench.h"
#include "hospital_data.h"

#include "data/queries.h"
#include "reports/daily_collection_report.h"
#include "reports/patient_service_grid.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace opd_report_forms_bench {

// The daily collection of June against its raw query, the label after the engine naming the month.
void timeDailyCollectionMonth(benchmark::State& state, bench::GeneratedHospital& h, const bench::BenchPeriod& period,
                              const QString& month)
{
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one raw query ") : QStringLiteral(" daily collection ")) +
                    month)
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const QVariantMap inputs{{"Option1", true}, {"Combo1", "BOTH"}, {"reqtime", "False"}, {"trcp", true},
                             {"trfd", true},    {"tcrn", true},     {"showbal", true},    {"tserv", "20"},
                             {"tservnew", "20"}, {"tamt", "13"},    {"trcptno", "10"}};
    const auto report = [&] { return bench::reportRowCount(dailyCollectionReport(), period.from, period.to, inputs); };
    const double mean = bench::timeWithFigures(
        state, [&] { return bench::rawDailyCollectionRows(period.from, period.to, sqlite); }, report, "receipts");
    bench::setOwnStatementsRatio(state, [&] { report(); }, mean);
}

void BM_DailyCollectionMonth(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, false);
    timeDailyCollectionMonth(state, h, period, period.name);
}
BENCHMARK(BM_DailyCollectionMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same on the same hospital with claims on June's and May's receipts (bench::PlantedClaims),
// which the balances count for the receipts' registrations; deleted again after.
void BM_DailyCollectionMonthWithClaims(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, false);
    const bench::PlantedClaims claims(period.from);
    timeDailyCollectionMonth(state, h, period, period.name + QStringLiteral(" with claims"));
    state.counters["claims"] = claims.planted;
}
BENCHMARK(BM_DailyCollectionMonthWithClaims)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PatientGridOver32767Lines(benchmark::State& state)
{
    QList<PatientServiceLine> lines;
    const int count = 40000;
    lines.reserve(count);
    const QDateTime day(QDate(2026, 3, 1), QTime(9, 0));
    for (int i = 0; i < count; ++i)
        lines.append({QStringLiteral("R%1").arg(i / 7), day.addSecs(i), QStringLiteral("P1"),
                      QStringLiteral("Service %1").arg(i % 50), 1, 100, 100});
    double total = 0;
    int rows = 0;
    for (auto _ : state) {
        PatientServiceModel model;
        RegistrationTotalsProxy proxy;
        proxy.setSourceModel(&model);
        model.setLines(lines);
        total = proxy.totalAmount();
        rows = proxy.rowCount();
        benchmark::DoNotOptimize(total);
    }
    if (rows <= 32767 || total != count * 100.0)
        state.SkipWithError("the grid did not hold and total every line");
    state.counters["grid_rows"] = rows;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PatientGridOver32767Lines)->Unit(benchmark::kMillisecond);

}  // namespace opd_report_forms_bench
