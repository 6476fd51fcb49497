// Writing rows through the record writer in one transaction, against the raw Qt SQL loop writing
// the same rows.

#include "bench_database.h"

#include "data/record_writer.h"
#include "data/register_all.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "data/driver_handle.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace record_writer_bench {

// Two cases fill the same table with identical values, one through a prepared QSqlQuery and one
// through a RecordBuffer per row, so their rows per second can be compared directly. Each round
// empties the table untimed, then times the transaction from its opening to its commit.
constexpr int kRows = 10000;

void makeTable()
{
    ensureTable(TableDef::make(QStringLiteral("BENCHWRITE"),
                               {QStringLiteral("code,code varchar(10) not null"), QStringLiteral("name,name varchar(50) null"),
                                QStringLiteral("amt,amt float null"), QStringLiteral("qty,qty integer null"),
                                QStringLiteral("dt,dt datetime null")},
                               {QStringLiteral("code")}));
}

// The library may call this several times while it settles the iteration count, so the database
// and table are set up anew on each call, outside the timed loop.
void BM_WriteRows(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    makeTable();
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw Qt SQL loop") : QStringLiteral(" record writer"))).toStdString());
    const QDateTime day(QDate(2024, 1, 1), QTime(9, 0));
    for (auto _ : state) {
        state.PauseTiming();
        // Every round writes the same codes, C0000000 to C0009999, so rows left from the round
        // before would repeat them and enlarge the table.
        dbConnection().execute(SqlFragment("DELETE FROM BENCHWRITE"));
        state.ResumeTiming();
        Transaction t;
        if (raw) {
            QSqlQuery insert(driverDatabase(dbConnection()));
            // Prepared once for all the rows; each exec then needs its five values bound again in
            // the order of the placeholders.
            insert.prepare(QStringLiteral("INSERT INTO BENCHWRITE (code, name, amt, qty, dt) VALUES (?, ?, ?, ?, ?)"));
            for (int i = 0; i < kRows; ++i) {
                insert.addBindValue(QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
                insert.addBindValue(QStringLiteral("Patient name %1").arg(i));
                insert.addBindValue(i * 1.25);
                insert.addBindValue(i % 17);
                // The date is bound here as text, while the writer below is handed the QDateTime
                // itself. Row 60 gets 10:00 on the first day.
                insert.addBindValue(day.addSecs(i * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                insert.exec();
            }
        } else {
            for (int i = 0; i < kRows; ++i) {
                // A new buffer for each row starts without the fields of the previous one. The
                // values must match the raw loop's, or the two cases would no longer write the
                // same rows.
                RecordBuffer buffer;
                addUpdateField(buffer, QStringLiteral("code"), QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
                addUpdateField(buffer, QStringLiteral("name"), QStringLiteral("Patient name %1").arg(i));
                addUpdateField(buffer, QStringLiteral("amt"), i * 1.25);
                addUpdateField(buffer, QStringLiteral("qty"), i % 17);
                addUpdateField(buffer, QStringLiteral("dt"), day.addSecs(i * 60));
                updatedatatable(QStringLiteral("BENCHWRITE"), QStringLiteral("I"), buffer);
            }
        }
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WriteRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace record_writer_bench
