// The panel-wise revenue and the room-type-wise occupancy of one month on the generated hospital
// (scale 0.1: about five weeks at a 200-bed hospital's daily volume), each against one grouped
// query over the same lines, read through. The revenue adds each day's net by panel (OPD lines by
// their date, discharged admissions on their discharge day) and writes its work table; the
// occupancy counts, for every day, the patients whose room lines cover its start. Three OPD
// registrations in ten are given one of three panels. The counter vs_raw is the report's time over
// the grouped query's.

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

qint64 groupedRevenueRows(const QDate& from, const QDate& to, bool sqlite)
{
    return bench::countPeriodRows(
        QStringLiteral("select b.panel, sum(t.amt * (100 - coalesce(t.consp, 0)) / 100) from BILLS b inner join BILLTR t "
                       "on t.patno = b.patno where t.bdate >= ? and t.bdate < ? and b.typ in ('O', 'G') group by b.panel"),
        from, to, sqlite);
}

qint64 groupedRoomRows(const QDate& from, const QDate& to, bool sqlite)
{
    return bench::countPeriodRows(
        QStringLiteral("select t.patno, t.fromdate, t.todate, r.rtype from BILLTR t inner join BILLS b on b.patno = t.patno "
                       "inner join ROOMMAST r on r.code = t.icode where t.icode = t.power and b.typ = 'I' "
                       "and (b.disdate is null or b.disdate >= ?) and b.admission < ?"),
        from, to, sqlite);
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

void BM_RoomTypeOccupancyMonth(benchmark::State& state)
{
    bench::GeneratedHospital& h = gridHospital();
    const QDate from = h.figures.firstDay.addDays(5);
    const QDate to = from.addDays(29);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one room-line query") : QStringLiteral(" room-type occupancy")))
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    bench::timeAgainstPlainQuery(
        state, [&] { return groupedRoomRows(from, to, sqlite); },
        [&] {
            return bench::reportRowCount(roomTypeOccupancyReport(), from, to,
                                         {{QStringLiteral("fromdte"), from.startOfDay()},
                                          {QStringLiteral("todte"), to.startOfDay()},
                                          {QStringLiteral("chkselall"), true},
                                          {QStringLiteral("Check1"), true}});
        },
        "days");
}

BENCHMARK(BM_PanelRevenueMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RoomTypeOccupancyMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace panel_grid_reports_bench
