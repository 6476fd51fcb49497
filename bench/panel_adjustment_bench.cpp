// The panel adjustment's listing of a month (June) and of a year on the generated hospital (scale
// 1, collectionYearHospital: one OPD registration in ten under the panel PN010), each bill with
// its live payments, credit notes, refunds and debit notes and its balance, against one query of
// the bills with the same sums by registration, read through. The counter vs_raw is the listing's
// time over the raw query's, with its statements and each run's peak memory.

#include "bench_database.h"
#include "report_bench.h"
#include "hospital_data.h"

#include "data/queries.h"
#include "panels/panel_adjustment.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace panel_adjustment_bench {

const QString kBenchPanel = QStringLiteral("PN010");

// The same figures in one statement: the panel's bills of the period with their live payment sums
// by kind.
qint64 rawPanelRows(const QDate& from, const QDate& to, bool sqlite)
{
    const QString bills = QStringLiteral("b.bdate >= ? and b.bdate < ? and b.panel = ?");
    QVariantList values;
    for (int i = 0; i < 2; ++i)
        values << bench::periodValues(from, to, sqlite) << kBenchPanel;
    QSqlQuery& q =
        bench::runKept(QStringLiteral("select b.patno, b.bdate, b.billno, b.pcode, b.amt, b.typ, pat.name, m.paid, "
                                      "m.credit, m.refund, m.debit from BILLS b left join PATIENT pat on pat.code = "
                                      "b.pcode") +
                           bench::paymentSumsJoin(QStringLiteral("m"), bills) + QStringLiteral(" where ") + bills +
                           QStringLiteral(" order by b.bdate, b.patno"),
                       values);
    const qint64 rows = bench::readThrough(q);
    q.finish();
    return rows;
}

void BM_PanelAdjustmentListing(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() +
                    (raw ? QStringLiteral(" one raw query ") : QStringLiteral(" panel bills listing ")) + period.name)
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    bench::timeWithFigures(
        state, [&] { return rawPanelRows(period.from, period.to, sqlite); },
        [&] { return qint64(panelBills(kBenchPanel, period.from, period.to).size()); }, "bills");
}

BENCHMARK(BM_PanelAdjustmentListing)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace panel_adjustment_bench
