// Saving the clinical record of a 60-day stay (six vitals eight times a day, intake, outtake,
// medicines and notes: 3,960 values) through saveClinicalRecord (the stamp compared under the
// registration's lock, the old values deleted and the new ones written, in one transaction),
// against the raw Qt SQL delete and inserts of the same rows in one transaction. The stamp is taken
// again outside the timing, as the form takes it when it loads the record.
// The engine is the one BenchDatabase picks (PostgreSQL under tools/pg-test-server, else SQLite).

#include "bench_database.h"
#include "report_bench.h"

#include "clinical/clinical_records.h"
#include "clinical/record_stamps.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace clinical_record_bench {

constexpr int kDays = 60;
constexpr int kVitals = 6;
constexpr int kRoundsADay = 8;
const QString kPatno = QStringLiteral("IP0001");

void fillMasters()
{
    upgradeSchema(dbConnection());
    Transaction t;
    for (int h = 0; h < kVitals; ++h)
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO CLINICM (code, name, typ) VALUES (?, ?, 'C')"),
                                 {QStringLiteral("V%1").arg(h), QStringLiteral("Vital %1").arg(h)}));
    for (const char* typ : {"I", "O", "M", "N"})
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO CLINICM (code, name, typ) VALUES (?, ?, ?)"),
                                 {QStringLiteral("H") + QLatin1String(typ), QStringLiteral("Head ") + QLatin1String(typ),
                                  QString::fromLatin1(typ)}));
    t.commit();
}

// The grids of the stay.
ClinicalRecord stay()
{
    ClinicalRecord r = loadClinicalRecord(kPatno);
    const QDate first(2024, 1, 1);
    for (int d = 0; d < kDays; ++d) {
        const QString day = clinicalDateText(first.addDays(d).startOfDay());
        for (int round = 0; round < kRoundsADay; ++round) {
            ClinicalRow row{day, QStringLiteral("%1:00").arg(round * 3), {}};
            for (int h = 0; h < kVitals; ++h)
                row.values.append(QString::number(70 + (d + round + h) % 30));
            r.grids[ClinicalData].rows.append(row);
        }
        const int perDay[] = {0, 6, 6, 4, 2};
        for (int tab = Intake; tab < kClinicalTabs; ++tab)
            for (int e = 0; e < perDay[tab]; ++e)
                r.grids[tab].rows.append({day, QStringLiteral("%1:30").arg(e * 4), {QStringLiteral("Entry %1").arg(e)}});
    }
    return r;
}

int valuesOf(const ClinicalRecord& r)
{
    int n = 0;
    for (int tab = 0; tab < kClinicalTabs; ++tab)
        for (const ClinicalRow& row : r.grids[tab].rows)
            n += tab == ClinicalData ? row.values.size() : 1;
    return n;
}

void rawSave(const ClinicalRecord& r)
{
    Transaction t;
    bench::runKept(QStringLiteral("DELETE FROM CLINICTR WHERE patno = ?"), {kPatno});
    const QString insert =
        QStringLiteral("INSERT INTO CLINICTR (PATNO, CDATE, CTIME, TCODE, TVAL, typ) VALUES (?, ?, ?, ?, ?, ?)");
    for (int tab = 0; tab < kClinicalTabs; ++tab)
        for (const ClinicalRow& row : r.grids[tab].rows)
            for (int v = 0; v < row.values.size(); ++v)
                bench::runKept(insert, {kPatno, clinicalDateOf(row.date).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                        row.time, r.grids[tab].heads.value(v).code, row.values[v],
                                        clinicalTypeLetter(tab)});
    t.commit();
}

void BM_SaveClinicalRecord(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillMasters();
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw Qt SQL delete and inserts")
                                       : QStringLiteral(" saveClinicalRecord")))
                       .toStdString());
    ClinicalRecord record = stay();
    const int values = valuesOf(record);
    for (auto _ : state) {
        state.PauseTiming();
        record.stamp = storedRowsStamp({QStringLiteral("CLINICTR")}, kPatno);
        state.ResumeTiming();
        if (raw)
            rawSave(record);
        else
            saveClinicalRecord(record);
    }
    state.counters["values"] = values;
    state.SetItemsProcessed(state.iterations() * values);
}
BENCHMARK(BM_SaveClinicalRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace clinical_record_bench
