// The bill register of one month (regular bills: the admissions discharged in it) on the generated
// hospital (scale 0.1: about five weeks at a 200-bed hospital's daily volume), against one plain
// query of the same rows: each discharged bill with its patient's name and its live payments,
// refunds and credit notes summed, read through. The counter vs_raw is the register's time over
// the raw query's.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/settings_store.h"
#include "reports/register_reports.h"

#include <benchmark/benchmark.h>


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
    return bench::countPeriodRows(
        QStringLiteral(
            "select b.patno, b.billno, b.disdate, coalesce(p.name, b.pcode), b.panel, b.nodays, b.amt, b.consa, "
            "b.dptcons, sum(case when y.ptype in ('PA','FI','AD','FS','BD','PV') then y.amt else 0 end), "
            "sum(case when y.ptype = 'RF' then y.amt else 0 end), "
            "sum(case when y.ptype in ('CR','BK','CA') then y.amt else 0 end) "
            "from bills b left join patient p on p.code = b.pcode left join payment y on y.patno = b.patno and "
            "(y.cancel is null or y.cancel <> 'Y') where b.discharge = 'Y' and b.disdate >= ? and b.disdate < ? "
            "group by b.patno, b.billno, b.disdate, p.name, b.pcode, b.panel, b.nodays, b.amt, b.consa, b.dptcons "
            "order by b.billno"),
        from, to, sqlite);
}

qint64 registerRows(const QDate& from, const QDate& to)
{
    return bench::reportRowCount(billRegisterReport(), from, to, {{QStringLiteral("optbillReg"), true}});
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
    bench::timeAgainstPlainQuery(
        state, [&] { return rawRegisterRows(from, to, sqlite); }, [&] { return registerRows(from, to); }, "bills");
}

BENCHMARK(BM_BillRegisterMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace standard_reports_bench
