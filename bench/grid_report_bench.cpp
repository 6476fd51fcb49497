// Opening a 200,000-row grid report (its query, the grid's rows with group, sub-group and grand
// totals, and the cells of the first screen drawn), against a plain loop summing the same query.

#include "bench_database.h"

#include "data/queries.h"
#include "data/register_all.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "printing/grid_report.h"
#include "ui/recordset_model.h"
#include "data/driver_handle.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace grid_report_bench {

constexpr int kRows = 200000;
const QString kQuery = QStringLiteral("SELECT dept, ward, pname, amount FROM BENCHGRID ORDER BY dept, ward, zrowid");

void fillTable()
{
    ensureTable(TableDef::make(QStringLiteral("BENCHGRID"),
                               {QStringLiteral("dept,dept varchar(20) null"), QStringLiteral("ward,ward varchar(10) null"),
                                QStringLiteral("pname,pname varchar(50) null"), QStringLiteral("amount,amount float null")}));
    Transaction t;
    QSqlQuery insert(driverDatabase(dbConnection()));
    insert.prepare(QStringLiteral("INSERT INTO BENCHGRID (dept, ward, pname, amount) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < kRows; ++i) {
        insert.addBindValue(QStringLiteral("Dept %1").arg(i / 20000));
        insert.addBindValue(QStringLiteral("W%1").arg(i / 2000 % 10));
        insert.addBindValue(QStringLiteral("Patient %1").arg(i));
        insert.addBindValue(i % 997 * 1.5);
        insert.exec();
    }
    t.commit();
}

void BM_GridReport(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillTable();
    const bool plain = state.range(0) == 0;
    state.SetLabel((db.engine() + (plain ? QStringLiteral(" plain summing loop") : QStringLiteral(" grid report"))).toStdString());
    reportColumnList columns;
    ReportColumnOptions sum;
    sum.totalled = true;
    sum.grpfl = QStringLiteral("dept");
    addReportColumn(columns, QStringLiteral("S.No"), QStringLiteral("(SNO)"), 6);
    addReportColumn(columns, QStringLiteral("Patient"), QStringLiteral("pname"), 20);
    addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amount"), 12, sum);
    double total = 0;
    for (auto _ : state) {
        if (plain) {
            QSqlQuery q(driverDatabase(dbConnection()));
            q.setForwardOnly(true);
            q.exec(kQuery);
            total = 0;
            while (q.next())
                total += q.value(3).toDouble();
        } else {
            Recordset rs = openRecordset(SqlFragment(kQuery));
            GridReportSpec spec;
            spec.columns = columns;
            spec.group = QStringLiteral("ward");
            GridReport report(spec, rs);
            RecordsetModel model;
            model.setRecordset(&rs);
            GridTotalsProxy proxy(report, rs);
            proxy.setSourceModel(&model);
            // The first screen of cells, formatted as they are drawn.
            for (int r = 0; r < 40; ++r)
                for (int c = 0; c < proxy.columnCount(); ++c)
                    benchmark::DoNotOptimize(proxy.data(proxy.index(r, c)));
            total = report.rows().last().totals.at(2);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace grid_report_bench