// Self Diagnosis on the generated hospital (scale 1: a 200-bed hospital's year), against its
// nineteen statements run raw through Qt SQL and read through. Self Diagnosis adds emptying
// Errdesc and writing the findings; on the generated hospital, whose codes all hold, it must find
// nothing (the counter findings; a finding fails the run) once its consultants and rooms have
// their items, as the masters' editors give them. The counter vs_raw is Self Diagnosis's
// time over the raw statements'.

#include "bench_database.h"
#include "report_bench.h"

#include "admin/data_checks.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/driver_handle.h"
#include "data/queries.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace self_diagnosis_bench {

qint64 rawCheckRows()
{
    qint64 rows = 0;
    for (const SqlFragment& sql : selfDiagnosisQueries()) {
        QSqlQuery q(driverDatabase(dbConnection()));
        q.setForwardOnly(true);
        q.exec(sql.text);
        while (q.next())
            ++rows;
    }
    return rows;
}

qint64 selfDiagnosisFindings()
{
    clearSelfDiagnosis();
    runSelfDiagnosisChecks();
    return qint64(countRows(QStringLiteral("*"), QStringLiteral("Errdesc")));
}

void BM_SelfDiagnosis(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::generatedHospital(QStringLiteral("self diagnosis"), 1.0, [] {
        // The generator keeps consultants and rooms in their masters only; the masters' editors
        // give each its item too, as a hospital's database holds them.
        for (const char* master : {"CONSMAST", "ROOMMAST"})
            executeQuery(SqlFragment(
                QStringLiteral("insert into SERVICE (code, name, grp, type) select code, coalesce(name, code), grp, "
                               "'%1' from %2 m where not exists (select 1 from SERVICE s where s.code = m.code)")
                    .arg(QLatin1String(master) == u"CONSMAST" ? QStringLiteral("3") : QStringLiteral("4"),
                         QString::fromLatin1(master))));
    });
    const bool raw = state.range(0) == 0;
    state.SetLabel(
        (h.db.engine() + (raw ? QStringLiteral(" nineteen raw statements") : QStringLiteral(" self diagnosis")))
            .toStdString());
    bench::timeAgainstPlainQuery(state, rawCheckRows, selfDiagnosisFindings, "findings");
    if (state.counters["findings"] > 0)
        state.SkipWithError("the generated hospital should give no finding");
}

BENCHMARK(BM_SelfDiagnosis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace self_diagnosis_bench
