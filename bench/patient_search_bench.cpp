// The patient search by name (frmpatsearch, any visit type) over the last month of the generated
// hospital (scale 1: about 60,000 patients and 158,000 registrations): the work table emptied and
// refilled with the registrations whose patient's name begins with the text, then read back in
// order, against the raw query of the same rows read through Qt SQL. The counter vs_raw is the
// search's time over the raw query's. VITALORA_BENCH_SCALE picks a smaller hospital (default 1).

#include "bench_database.h"
#include "report_bench.h"
#include "hospital_data.h"

#include "data/app_state.h"
#include "data/recordset.h"
#include "opd/patient_number_search.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace patient_search_bench {

const QString kName = QStringLiteral("Ravi Sharma");

bench::GeneratedHospital& hospital()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("VITALORA_BENCH_SCALE").toDouble(&ok);
    if (!ok || scale <= 0 || scale == 1.0)
        return bench::collectionYearHospital();
    return bench::generatedHospital(QStringLiteral("patient search"), scale);
}

PatientSearchRequest lastMonth(const bench::HospitalFigures& f)
{
    PatientSearchRequest r;
    r.kind = PatientSearchKind::Name;
    r.text = kName;
    r.visitType = QStringLiteral("ANY");
    r.to = f.lastDay;
    r.from = f.lastDay.addDays(-30);
    return r;
}

qint64 rawRows(const PatientSearchRequest& r, bool sqlite)
{
    const QDateTime from(r.from, QTime(0, 0));
    const QDateTime to(r.to.addDays(1), QTime(0, 0));
    QVariantList values;
    for (const QDateTime& v : {from, to})
        values.append(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    values.append(r.text + u'%');
    QSqlQuery& q = bench::runKept(
        QStringLiteral("select b.admission, b.disdate, b.patno, b.pcode, b.typ, p.name, b.bdate from bills b "
                       "join patient p on b.pcode = p.code where b.bdate >= ? and b.bdate < ? and p.name like ? "
                       "order by p.name"),
        values);
    const qint64 rows = bench::readThrough(q);
    q.finish();
    return rows;
}

qint64 searchRows(const PatientSearchRequest& r)
{
    runPatientSearch(r);
    qint64 rows = 0;
    for (Recordset rs = patientSearchRows(); !rs.eof(); rs.moveNext())
        ++rows;
    return rows;
}

void BM_PatientSearchByName(benchmark::State& state)
{
    bench::GeneratedHospital& h = hospital();
    const PatientSearchRequest r = lastMonth(h.figures);
    const bool raw = state.range(0) == 0;
    const bool sqlite = h.db.engine() == u"sqlite";
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" raw query") : QStringLiteral(" patient search"))).toStdString());
    double rawSeconds = 0;
    if (!raw) {
        searchRows(r);   // the work table made once, as on the second search of a run
        rawRows(r, sqlite);
        rawSeconds = bench::secondsOf([&] { rawRows(r, sqlite); });
    }
    qint64 rows = 0;
    double total = 0;
    for (auto _ : state)
        total += bench::secondsOf([&] { rows = raw ? rawRows(r, sqlite) : searchRows(r); });
    state.counters["rows"] = double(rows);
    if (!raw && rawSeconds > 0 && state.iterations() > 0)
        state.counters["vs_raw"] = total / double(state.iterations()) / rawSeconds;
}
BENCHMARK(BM_PatientSearchByName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace patient_search_bench
