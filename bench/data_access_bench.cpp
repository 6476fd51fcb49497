// Reading through openRecordset against the raw Qt SQL loop over the same rows.

#include "bench_database.h"

#include "data/queries.h"
#include "data/register_all.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "data/driver_handle.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace data_access_bench {

// Times reading a generated table front to back, once through a plain QSqlQuery loop and once
// through openRecordset. Both paths run the same select on the same connection and add up the amt
// column, so their times can be set side by side. The table has to be created and filled before
// the timed loop starts, which keeps that cost out of the figures.
constexpr int kRows = 100000;

void fillRows(bench::BenchDatabase&)
{
    // The code is the key, so each generated row needs its own.
    ensureTable(TableDef::make(QStringLiteral("BENCHROWS"),
                               {QStringLiteral("code,code varchar(10) not null"), QStringLiteral("name,name varchar(50) null"),
                                QStringLiteral("amt,amt float null"), QStringLiteral("qty,qty integer null"),
                                QStringLiteral("dt,dt datetime null")},
                               {QStringLiteral("code")}));
    Transaction t;
    const QDateTime day(QDate(2024, 1, 1), QTime(9, 0));
    QSqlQuery insert(driverDatabase(dbConnection()));
    insert.prepare(QStringLiteral("INSERT INTO BENCHROWS (code, name, amt, qty, dt) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < kRows; ++i) {
        // Values bind by position, in the insert's column order. Row 42 becomes C0000042, amt
        // 52.5, qty 8 (42 % 17) and 09:00:42; seven digits cover the last row, 99999.
        insert.addBindValue(QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("Patient name %1").arg(i));
        insert.addBindValue(i * 1.25);
        insert.addBindValue(i % 17);
        insert.addBindValue(day.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        insert.exec();
    }
    t.commit();
}

const char* kSelect = "SELECT code, name, amt, qty, dt FROM BENCHROWS";

void BM_ReadRows(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillRows(db);
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw Qt SQL loop") : QStringLiteral(" openRecordset"))).toStdString());
    for (auto _ : state) {
        double sum = 0;
        if (raw) {
            QSqlQuery q(driverDatabase(dbConnection()));
            // Has to be set before exec; it lets the driver skip caching rows already passed.
            q.setForwardOnly(true);
            q.exec(QString::fromLatin1(kSelect));
            while (q.next()) {
                sum += q.value(2).toDouble();
                benchmark::DoNotOptimize(q.value(0));
                benchmark::DoNotOptimize(q.value(1));
                benchmark::DoNotOptimize(q.value(3));
                benchmark::DoNotOptimize(q.value(4));
            }
        } else {
            Recordset rs = openRecordset(SqlFragment(kSelect));
            for (; !rs.eof(); rs.moveNext()) {
                sum += rs.value(2).toDouble();
                benchmark::DoNotOptimize(rs.value(0));
            }
        }
        // Using the sum keeps the compiler from dropping the additions.
        benchmark::DoNotOptimize(sum);
    }
    // Counts rows, so the rate reads as rows per second.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace data_access_bench
