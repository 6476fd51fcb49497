// The OPD panel register of every panel for a month and for a year on the generated hospital
// (scale 1: a 200-bed hospital's year, collectionYearHospital, where three general OPD
// registrations in ten come under a panel), against one query of the same rows and columns, read
// through: the bills with their names, their lines' amounts, the services billed and their live
// payments. The counter vs_raw is the register's time over the query's, with the register's
// statements and each run's peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/queries.h"
#include "reports/panel_reports.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace panel_reports_bench {

// The same rows and columns as the register in one statement: each bill of the month under a
// panel with its patient's, panel's and department's names, its live lines' amount, concession and
// net, the descriptions of all its lines joined in line order, and its live payments.
qint64 groupedRows(const QDate& from, const QDate& to, bool sqlite)
{
    const QString selection = QStringLiteral("select patno from sel");
    const QString services =
        sqlite ? QStringLiteral(
                     "select patno, group_concat(descr, ',') as services from (select patno, trim(descr) as descr "
                     "from BILLTR where patno in (%1) order by patno, length(sno), sno) group by patno")
                     .arg(selection)
               : QStringLiteral("select patno, string_agg(trim(descr), ',' order by length(sno), sno) as services "
                                "from BILLTR where patno in (%1) group by patno")
                     .arg(selection);
    const QString sql =
        QStringLiteral(
            "with sel as (select patno from BILLS where panel in (select code from PANEL) and typ in ('O', 'G') "
            "and bdate >= ? and bdate < ?) "
            "select b.patno, b.bdate, b.billno, b.hsno, b.rectno, b.username, coalesce(pt.name, b.pcode), "
            "coalesce(pl.name, b.panel) as panelname, coalesce(d.name, b.dept), l.gross, l.conc, l.gross - l.conc, "
            "s.services, coalesce(p.paid, 0), l.gross - l.conc - coalesce(p.paid, 0) "
            "from BILLS b left join PATIENT pt on pt.code = b.pcode left join PANEL pl on pl.code = b.panel "
            "left join DMAST d on d.code = b.dept "
            "left join (select patno, sum(amt) as gross, sum(coalesce(consp, 0) * amt / 100) as conc from BILLTR "
            "where patno in (%1) and (status is null or status <> 'C') group by patno) l on l.patno = b.patno "
            "left join (%2) s on s.patno = b.patno "
            "left join (select patno, sum(amt) as paid from PAYMENT where patno in (%1) and (cancel is null or cancel "
            "<> 'Y') "
            "group by patno) p on p.patno = b.patno "
            "where b.patno in (%1) order by panelname, b.patno")
            .arg(selection, services);
    return bench::countPeriodRows(sql, from, to, sqlite);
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

void BM_OpdPanelRegister(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel(
        (h.db.engine() + (raw ? QStringLiteral(" one query ") : QStringLiteral(" OPD panel register ")) + period.name)
            .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    bench::timeWithFigures(
        state, [&] { return groupedRows(period.from, period.to, sqlite); },
        [&] { return registerRows(period.from, period.to); }, "registrations");
}

BENCHMARK(BM_OpdPanelRegister)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace panel_reports_bench
