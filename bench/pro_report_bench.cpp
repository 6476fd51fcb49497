// The PRO report of one month on the generated hospital (scale 0.1: about five weeks at a 200-bed
// hospital's daily volume, each registration under its lines' first consultant), every department
// chosen and every consultant attached to one or both of two PROs, against one grouped query of the
// same bills' net amounts by department written into a work table by one statement and read back
// in order, as the report's layout prints from its work table. The report also files each bill
// under its PRO. The counter vs_raw is the report's time over the grouped query's.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/queries.h"
#include "reports/pro_report_forms.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace pro_report_bench {

bench::GeneratedHospital& proHospital()
{
    return bench::generatedHospital(QStringLiteral("pro report"), 0.1, [] {
        // The generated registrations name no consultant: each takes its lines' first.
        executeQuery(SqlFragment(
            QStringLiteral("update BILLS set cons = (select min(t.cons) from BILLTR t where t.patno = BILLS.patno)")));
        executeQuery(SqlFragment(QStringLiteral("insert into PROMAST (code, name) values ('PR1', 'First PRO'), "
                                                "('PR2', 'Second PRO')")));
        // Every consultant under the first PRO, every second one also under the second.
        executeQuery(SqlFragment(QStringLiteral("insert into PROTR (code, cons) select 'PR1', code from CONSMAST")));
        executeQuery(SqlFragment(QStringLiteral(
            "insert into PROTR (code, cons) select 'PR2', code from CONSMAST where code in "
            "(select code from CONSMAST c where (select count(*) from CONSMAST d where d.code < c.code) % 2 = 0)")));
        bench::installQuietDialogs();
    });
}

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

void BM_ProReportMonth(benchmark::State& state)
{
    bench::GeneratedHospital& h = proHospital();
    const QDate from = h.figures.firstDay.addDays(5);
    const QDate to = from.addDays(29);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one grouped query") : QStringLiteral(" PRO report")))
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const QStringList departments = departmentCodes();
    bench::timeAgainstPlainQuery(
        state, [&] { return groupedRows(from, to, sqlite); }, [&] { return reportRows(from, to, departments); },
        "rows");
}

BENCHMARK(BM_ProReportMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace pro_report_bench
