// The OPD panel register of every panel for one month on the generated hospital (scale 0.1: about
// five weeks at a 200-bed hospital's daily volume), against one grouped query of the same bills
// and their live payments, read through. The register adds each bill's amount from its lines, its
// credits and refunds, the balance and the services billed. The generated bills carry no panel:
// three OPD registrations in ten (by the last digit of their
// day's serial) are given one of three panels, and every receipt is made a payment.
// The counter vs_raw is the register's time over the grouped query's.

#include "bench_database.h"
#include "report_bench.h"
#include "hospital_data.h"

#include "data/queries.h"
#include "reports/panel_reports.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace panel_reports_bench {

bench::GeneratedHospital& panelHospital()
{
    return bench::generatedHospital(QStringLiteral("panel reports"), 0.1, [] {
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLS set panel = 'PN01' || substr(patno, 4, 1) where typ = 'G' and substr(patno, 4, 1) in ('0', '1', '2')")));
        executeQuery(SqlFragment(QStringLiteral("update PAYMENT set ptype = 'PA'")));
        bench::installQuietDialogs();
    });
}

qint64 groupedRows(const QDate& from, const QDate& to, bool sqlite)
{
    return bench::countPeriodRows(
        QStringLiteral("select b.patno, b.panel, b.pcode, b.bdate, b.billno, b.hsno, b.rectno, sum(p.amt) "
                       "from BILLS b left join PAYMENT p on p.patno = b.patno and (p.cancel is null or p.cancel <> 'Y') "
                       "where b.panel in (select code from PANEL) and b.typ in ('O', 'G') "
                       "and b.bdate >= ? and b.bdate < ? "
                       "group by b.patno, b.panel, b.pcode, b.bdate, b.billno, b.hsno, b.rectno"),
        from, to, sqlite);
}

qint64 registerRows(const QDate& from, const QDate& to)
{
    ReportRequest r;
    r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
    QStringList panels;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from PANEL"))); !rs.eof(); rs.moveNext())
        panels.append(rs.value(0).toString());
    r.collections.insert(QStringLiteral("collpanel"), panels);
    std::optional<ReportDefinition> report = buildReport(opdPanelRegisterReport(), r);
    return report ? report->rows.recordCount() : 0;
}

void BM_OpdPanelRegisterMonth(benchmark::State& state)
{
    bench::GeneratedHospital& h = panelHospital();
    const QDate from = h.figures.firstDay.addDays(5);
    const QDate to = from.addDays(29);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one grouped query") : QStringLiteral(" OPD panel register")))
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    bench::timeAgainstPlainQuery(
        state, [&] { return groupedRows(from, to, sqlite); }, [&] { return registerRows(from, to); }, "registrations");
}

BENCHMARK(BM_OpdPanelRegisterMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace panel_reports_bench
