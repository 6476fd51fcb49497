// The panel adjustment's listing for a year on the generated hospital (scale 1), one panel holding
// the registrations of every tenth patient (codes ending in 3), each bill with its live payments,
// credit notes and refunds and its balance, against one grouped query of the same sums read
// through. The counter vs_raw is the listing's time over the raw query's.

#include "bench_database.h"
#include "report_bench.h"
#include "hospital_data.h"

#include "data/queries.h"
#include "panels/panel_adjustment.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace panel_adjustment_bench {

const QString kBenchPanel = QStringLiteral("PN003");

// The year's hospital with every tenth patient's registrations billed to the panel (once per run).
bench::YearHospital& panelHospital()
{
    bench::YearHospital& h = bench::yearHospital();
    static const bool panelled = [] {
        executeQuery(SqlFragment(QStringLiteral("update BILLS set panel = ? where pcode like ?"),
                                 {kBenchPanel, QStringLiteral("%3")}));
        return true;
    }();
    Q_UNUSED(panelled);
    return h;
}

// The same figures in one statement: the panel's bills of the year with their live payment sums
// by kind, grouped once.
qint64 rawPanelRows(const bench::YearHospital& h, bool sqlite)
{
    QSqlQuery q(dbConnection().database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "select b.patno, b.bdate, b.billno, b.pcode, b.amt, b.typ, pat.name, "
        "sum(case when p.ptype in ('PA','FI','AD','FS','BD','PV') then p.amt else 0 end), "
        "sum(case when p.ptype in ('CR','BK','CA') then p.amt else 0 end), "
        "sum(case when p.ptype = 'RF' then p.amt else 0 end) "
        "from bills b left outer join patient pat on pat.code = b.pcode "
        "left outer join payment p on p.patno = b.patno and (p.cancel is null or p.cancel <> 'Y') "
        "where b.bdate >= ? and b.bdate < ? and b.panel = ? "
        "group by b.patno, b.bdate, b.billno, b.pcode, b.amt, b.typ, pat.name order by b.bdate, b.patno"));
    const QDateTime from(h.figures.firstDay, QTime(0, 0));
    const QDateTime to(h.figures.lastDay.addDays(1), QTime(0, 0));
    for (const QDateTime& v : {from, to})
        q.addBindValue(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    q.addBindValue(kBenchPanel);
    q.exec();
    return bench::readThrough(q);
}

void BM_PanelAdjustmentListing(benchmark::State& state)
{
    bench::YearHospital& h = panelHospital();
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one grouped query") : QStringLiteral(" panel bills listing")))
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    double rawSeconds = 0;
    if (!raw) {
        rawPanelRows(h, sqlite);   // warm
        rawSeconds = bench::secondsOf([&] { rawPanelRows(h, sqlite); });
    }
    qint64 rows = 0;
    double total = 0;
    for (auto _ : state) {
        total += bench::secondsOf([&] {
            rows = raw ? rawPanelRows(h, sqlite)
                       : panelBills(kBenchPanel, h.figures.firstDay, h.figures.lastDay).size();
        });
    }
    state.counters["bills"] = double(rows);
    if (!raw && rawSeconds > 0)
        state.counters["vs_raw"] = total / double(state.iterations()) / rawSeconds;
}

BENCHMARK(BM_PanelAdjustmentListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace panel_adjustment_bench
