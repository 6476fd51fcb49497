// The panel-wise revenue of one month on the generated hospital (scale 0.1: about five weeks at a
// 200-bed hospital's daily volume), against one query of the same two grouped parts, read through.
// The report adds each day's net by panel (OPD lines by their date, discharged admissions on their
// discharge day) and writes its work table. Three OPD registrations in ten are given one of three
// panels. The counter vs_raw is the report's time over the grouped query's.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/queries.h"
#include "reports/panel_grid_reports.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace panel_grid_reports_bench {

bench::GeneratedHospital& gridHospital()
{
    return bench::generatedHospital(QStringLiteral("panel grid reports"), 0.1, [] {
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLS set panel = 'PN01' || substr(patno, 4, 1) where typ = 'G' and substr(patno, 4, 1) in ('0', '1', '2')")));
        bench::installQuietDialogs();
    });
}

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

void BM_PanelRevenueMonth(benchmark::State& state)
{
    bench::GeneratedHospital& h = gridHospital();
    const QDate from = h.figures.firstDay.addDays(5);
    const QDate to = from.addDays(29);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one grouped query") : QStringLiteral(" panel-wise revenue")))
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    bench::timeAgainstPlainQuery(
        state, [&] { return groupedRevenueRows(from, to, sqlite); },
        [&] {
            return bench::reportRowCount(panelRevenueReport(), from, to,
                                         {{QStringLiteral("fromDate"), from.startOfDay()},
                                          {QStringLiteral("ToDate"), to.startOfDay()},
                                          {QStringLiteral("txtpanelWidth"), QStringLiteral("12")},
                                          {QStringLiteral("txtRevenueWidth"), QStringLiteral("12")}});
        },
        "days");
}

BENCHMARK(BM_PanelRevenueMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace panel_grid_reports_bench
