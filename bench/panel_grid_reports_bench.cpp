// The panel-wise revenue of a month (June) and of a year on the generated hospital (scale 1,
// collectionYearHospital: three OPD registrations in ten under one of three panels, every
// admission discharged on its bill's date), against one query of the same two grouped parts, read
// through. The report adds each day's net by panel (OPD lines by their date, discharged admissions
// on their discharge day) and writes its work table. The counter vs_raw is the report's time over
// the grouped query's, with its statements and each run's peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/queries.h"
#include "reports/panel_grid_reports.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace panel_grid_reports_bench {

// The same two grouped parts as the report: OPD lines by their day and panel, discharged
// admissions' lines by their discharge day and panel.
qint64 groupedRevenueRows(const QDate& from, const QDate& to, bool sqlite)
{
    const auto day = [sqlite](const QString& column) {
        return sqlite ? QStringLiteral("substr(%1, 1, 10)").arg(column) : QStringLiteral("cast(%1 as date)").arg(column);
    };
    const QString part = QStringLiteral(
        "select %1 as day1, b.panel, sum(t.amt * (100 - coalesce(t.consp, 0)) / 100) from BILLS b inner join BILLTR t "
        "on t.patno = b.patno where %2 >= ? and %2 < ? and %3 group by %1, b.panel");
    return bench::countPeriodRows(
        part.arg(day(QStringLiteral("t.bdate")), QStringLiteral("t.bdate"), QStringLiteral("b.typ in ('O', 'G')")) +
            QStringLiteral(" union all ") +
            part.arg(day(QStringLiteral("b.disdate")), QStringLiteral("b.disdate"),
                     QStringLiteral("b.discharge = 'Y' and b.typ = 'I'")) +
            QStringLiteral(" order by 1, 2"),
        from, to, sqlite, 2);
}

void BM_PanelRevenue(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() +
                    (raw ? QStringLiteral(" one grouped query ") : QStringLiteral(" panel-wise revenue ")) + period.name)
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const auto report = [&] {
        return bench::reportRowCount(panelRevenueReport(), period.from, period.to,
                                     {{QStringLiteral("fromDate"), period.from.startOfDay()},
                                      {QStringLiteral("ToDate"), period.to.startOfDay()},
                                      {QStringLiteral("txtpanelWidth"), QStringLiteral("12")},
                                      {QStringLiteral("txtRevenueWidth"), QStringLiteral("12")}});
    };
    const double mean = bench::timeWithFigures(
        state, [&] { return groupedRevenueRows(period.from, period.to, sqlite); }, report, "days");
    bench::setOwnStatementsRatio(state, [&] { report(); }, mean);
}

BENCHMARK(BM_PanelRevenue)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace panel_grid_reports_bench
