// The department-wise OPD collection summary of a month and of a year on the generated hospital
// (scale 1: a 200-bed hospital's year, collectionYearHospital), against one grouped query over the same
// live payments and the lines they paid as the summary counts them (dated in the period, an amount
// above 0, a service), with the period's payments, refunds and credit notes summed by kind and mode
// as the summary's footer prints them, read through. The counter vs_raw is the summary's time over
// the grouped query's, with the summary's statements and each run's peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "billing/payment_kinds.h"
#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "reports/revenue_reports.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace revenue_reports_bench {

qint64 groupedRows(const QDate& from, const QDate& to, bool sqlite)
{
    const SqlFragment kinds = bench::collectionKindCodes();
    return bench::countPeriodRows(
        QStringLiteral(
            "select service.grp, null as paymode, count(billtr.patno), sum(billtr.amt), "
            "sum(billtr.amt * (100 - coalesce(billtr.consp, 0)) / 100), sum(payment.amt) "
            "from payment left join billtr on payment.rectno = billtr.rectno and billtr.amt > 0 and "
            "trim(billtr.icode) <> '' and billtr.bdate >= ? and billtr.bdate < ? left join service on "
            "service.code = billtr.icode where payment.bdate >= ? and payment.bdate < ? and (payment.cancel is null "
            "or payment.cancel <> 'Y') group by service.grp "
            "union all select ptype, paymode, count(*), sum(amt), 0.0, 0.0 from payment where bdate >= ? and "
            "bdate < ? and ptype in ") +
            kinds.text + QStringLiteral(" and (cancel is null or cancel <> 'Y') group by ptype, paymode"),
        from, to, sqlite, 3, kinds.values);
}

qint64 summaryRows(const QDate& from, const QDate& to)
{
    return bench::reportRowCount(deptCollectionSummaryReport(), from, to);
}

void BM_DeptCollectionSummary(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() +
                    (raw ? QStringLiteral(" one grouped query ") : QStringLiteral(" department collection summary ")) +
                    period.name)
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const double mean = bench::timeWithFigures(
        state, [&] { return groupedRows(period.from, period.to, sqlite); },
        [&] { return summaryRows(period.from, period.to); }, "departments");
    bench::setOwnStatementsRatio(state, [&] { summaryRows(period.from, period.to); }, mean);
}

BENCHMARK(BM_DeptCollectionSummary)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace revenue_reports_bench
