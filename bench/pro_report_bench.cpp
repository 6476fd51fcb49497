// The PRO report of a month (June) and of a year on the generated hospital (scale 1,
// collectionYearHospital: each registration under its lines' first consultant, every consultant
// attached to one or both of two PROs), every department chosen, against one grouped query of the
// same bills' net amounts by department written into a work table by one statement and read back
// in order, as the report's layout prints from its work table. The report also files each bill
// under its PRO. The counter vs_raw is the report's time over the grouped query's, with its
// statements and each run's peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/queries.h"
#include "reports/pro_report_forms.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace pro_report_bench {

QStringList departmentCodes()
{
    QStringList codes;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from DMAST"))); !rs.eof(); rs.moveNext())
        codes.append(rs.value(0).toString());
    return codes;
}

qint64 groupedRows(const QDate& from, const QDate& to, bool sqlite)
{
    return bench::countThroughWorkTable(
        QStringLiteral("bench_pro_rows"),
        QStringLiteral("patno varchar(30), pcode varchar(30), cons varchar(30), panel varchar(30), bdate timestamp, "
                       "grp varchar(30), amt float"),
        QStringLiteral("select b.patno, b.pcode, b.cons, b.panel, b.bdate, s.grp, "
                       "sum(t.amt * (100 - coalesce(t.consp, 0)) / 100) from BILLS b "
                       "inner join BILLTR t on t.patno = b.patno inner join SERVICE s on s.code = t.icode "
                       "where b.bdate >= ? and b.bdate < ? and b.cons in (select cons from PROTR) "
                       "group by b.patno, b.pcode, b.cons, b.panel, b.bdate, s.grp"),
        bench::periodValues(from, to, sqlite), QStringLiteral("patno"));
}

qint64 reportRows(const QDate& from, const QDate& to, const QStringList& departments)
{
    ReportRequest r;
    r.inputs = {{QStringLiteral("kvdate1"), from.startOfDay()}, {QStringLiteral("kvDate2"), to.startOfDay()},
                {QStringLiteral("CashCredCombo"), QStringLiteral("BOTH")}};
    r.collections.insert(QStringLiteral("deptList"), departments);
    r.collections.insert(QStringLiteral("proList"), {QStringLiteral("PR1"), QStringLiteral("PR2")});
    std::optional<ReportDefinition> report = buildReport(proReport(), r);
    return report ? report->rows.recordCount() : 0;
}

void BM_ProReport(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel(
        (h.db.engine() + (raw ? QStringLiteral(" one grouped query ") : QStringLiteral(" PRO report ")) + period.name)
            .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const QStringList departments = departmentCodes();
    bench::timeWithFigures(
        state, [&] { return groupedRows(period.from, period.to, sqlite); },
        [&] { return reportRows(period.from, period.to, departments); }, "rows");
}

BENCHMARK(BM_ProReport)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace pro_report_bench
