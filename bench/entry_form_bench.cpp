// The entry form over a master of 50,000 rows: opening it (the ordered rows read, the fields built
// and the first record shown) and 1,000 steps of "&Next", each showing its record read again by
// its code, against a raw Qt SQL loop doing the same reads (every row's values held in memory, then
// one prepared read by code per step).

#include "bench_database.h"
#include "report_bench.h"

#include "data/register_all.h"
#include "masters/entry_form.h"
#include "data/driver_handle.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace entry_form_bench {

constexpr int kRows = 50000;
constexpr int kSteps = 1000;

void BM_OpenAndStep(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    bench::fillListTable(QStringLiteral("BENCHMAST"), kRows, QStringLiteral("M"), QStringLiteral("Master"));
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw Qt SQL loop") : QStringLiteral(" entry form"))).toStdString());
    const auto once = [&] {
        if (raw) {
            QSqlQuery all(driverDatabase(dbConnection()));
            all.setForwardOnly(true);
            all.exec(QStringLiteral("Select * from BENCHMAST order by code"));
            // The rows held in memory, as the form holds them.
            QStringList codes;
            QList<QVariantList> rows;
            while (all.next()) {
                codes.append(all.value(0).toString());
                rows.append({all.value(0), all.value(1), all.value(2)});
            }
            benchmark::DoNotOptimize(rows);
            QSqlQuery one(driverDatabase(dbConnection()));
            one.prepare(QStringLiteral("Select * from BENCHMAST where code = ?"));
            for (int i = 0; i <= kSteps; ++i) {
                one.addBindValue(codes.at(i));
                one.exec();
                one.next();
                benchmark::DoNotOptimize(one.value(1).toString());
            }
        } else {
            dbformgrid form;
            for (const char* column : {"code", "name", "rate"}) {
                FldProps field;
                field.CAPTION = field.fldname = QString::fromLatin1(column);
                field.key = field.fldname == u"code";
                addFieldDef(form.fldcoll, field);
            }
            addSelectColumn(form.rsFields, QStringLiteral("*"));
            form.tabname = QStringLiteral("BENCHMAST");
            form.deforder = QStringLiteral("code");
            form.setTag(QStringLiteral("BENCHMAST"));
            for (int i = 0; i < kSteps; ++i)
                form.Next->click();
            benchmark::DoNotOptimize(form.Text0(1)->text());
        }
    };
    for (auto _ : state)
        once();
    bench::setRunFigures(state, once, !raw);
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_OpenAndStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace entry_form_bench