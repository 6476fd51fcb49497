// The bill register of one month (regular bills: the admissions discharged in it) on the generated
// hospital (scale 0.1: about five weeks at a 200-bed hospital's daily volume), against one plain
// query of the same rows: each discharged bill with its patient's name and its live payments,
// refunds and credit notes summed, read through. The counter vs_raw is the register's time over
// the raw query's.

#include "bench_database.h"
#include "hospital_data.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/settings_store.h"
#include "reports/standard_reports.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <optional>

using namespace vitalora;

namespace standard_reports_bench {

using RegisterHospital = bench::GeneratedHospital;

RegisterHospital& registerHospital()
{
    return bench::generatedHospital(QStringLiteral("bill register"), 0.1, [] {
        // The generated admissions carry their discharge in billdate and their receipts no kind:
        // the register reads disdate and sums the receipts as advances.
        executeQuery(SqlFragment(QStringLiteral("update BILLS set disdate = billdate where typ = 'I'")));
        executeQuery(SqlFragment(QStringLiteral(
            "update PAYMENT set ptype = 'AD' where patno in (select patno from BILLS where typ = 'I')")));
        bench::installQuietDialogs();
    });
}

qint64 rawRegisterRows(const QDate& from, const QDate& to, bool sqlite)
{
    QSqlQuery q(dbConnection().database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "select b.patno, b.billno, b.disdate, coalesce(p.name, b.pcode), b.panel, b.nodays, b.amt, b.consa, "
        "b.dptcons, sum(case when y.ptype in ('PA','FI','AD','FS','BD','PV') then y.amt else 0 end), "
        "sum(case when y.ptype = 'RF' then y.amt else 0 end), "
        "sum(case when y.ptype in ('CR','BK','CA') then y.amt else 0 end) "
        "from bills b left join patient p on p.code = b.pcode left join payment y on y.patno = b.patno and "
        "(y.cancel is null or y.cancel <> 'Y') where b.discharge = 'Y' and b.disdate >= ? and b.disdate < ? "
        "group by b.patno, b.billno, b.disdate, p.name, b.pcode, b.panel, b.nodays, b.amt, b.consa, b.dptcons "
        "order by b.billno"));
    for (const QDateTime& v : {from.startOfDay(), to.addDays(1).startOfDay()})
        q.addBindValue(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    q.exec();
    qint64 rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

qint64 registerRows(const QDate& from, const QDate& to)
{
    ReportRequest r;
    r.inputs = {{QStringLiteral("fdate"), from.startOfDay()}, {QStringLiteral("tdate"), to.startOfDay()},
                {QStringLiteral("optbillReg"), true}};
    std::optional<ReportDefinition> report = buildReport(billRegisterReport(), r);
    return report ? report->rows.recordCount() : 0;
}

void BM_BillRegisterMonth(benchmark::State& state)
{
    RegisterHospital& h = registerHospital();
    const QDate from = h.figures.firstDay.addDays(5);
    const QDate to = from.addDays(29);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one plain query") : QStringLiteral(" bill register")))
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    double rawSeconds = 0;
    if (!raw) {
        rawRegisterRows(from, to, sqlite);   // warm
        for (int i = 0; i < 5; ++i)
            rawSeconds += bench::secondsOf([&] { rawRegisterRows(from, to, sqlite); }) / 5;
    }
    qint64 rows = 0;
    double total = 0;
    for (auto _ : state)
        total += bench::secondsOf([&] { rows = raw ? rawRegisterRows(from, to, sqlite) : registerRows(from, to); });
    state.counters["bills"] = double(rows);
    if (!raw && rawSeconds > 0)
        state.counters["vs_raw"] = total / double(state.iterations()) / rawSeconds;
}

BENCHMARK(BM_BillRegisterMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace standard_reports_bench
