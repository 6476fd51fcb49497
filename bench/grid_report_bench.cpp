// Opening a 200,000-row grid report (its query, the grid's rows with group, sub-group and grand
// totals, and the cells of the first screen drawn), against the same done raw (rawGrid): the
// query's rows kept, the runs' totals and the first screen's cells formatted.

#include "bench_database.h"
#include "report_bench.h"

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

// The grid's rows raw: every row of the query kept (the grid shows them all), a total row after
// each run of one ward within a department and after each run of one department (keys compared
// trimmed and without case), the grand total, and the cells of the first screen formatted. Gives
// the grand total.
double rawGrid()
{
    struct Record {
        QString dept, ward, pname;
        double amount = 0;
    };
    struct Row {
        int record = -1;   // -1: a total row
        double total = 0;
    };
    QList<Record> records;
    QSqlQuery q(driverDatabase(dbConnection()));
    q.setForwardOnly(true);
    q.exec(kQuery);
    while (q.next())
        records.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    const auto key = [](const QString& v) { return v.trimmed().toUpper(); };
    QList<Row> rows;
    rows.reserve(records.size() * 11 / 10);
    double grand = 0;
    for (qsizetype i = 0; i < records.size();) {
        const QString dept = key(records[i].dept);
        double deptTotal = 0;
        while (i < records.size() && key(records[i].dept) == dept) {
            const QString ward = key(records[i].ward);
            double wardTotal = 0;
            for (; i < records.size() && key(records[i].dept) == dept && key(records[i].ward) == ward; ++i) {
                rows.append(Row{int(i), 0});
                wardTotal += records[i].amount;
            }
            rows.append(Row{-1, wardTotal});
            deptTotal += wardTotal;
        }
        rows.append(Row{-1, deptTotal});
        grand += deptTotal;
    }
    rows.append(Row{-1, grand});
    // The first screen: serial number, patient and amount of each record row; a total row's amount.
    int serial = 0;
    for (qsizetype r = 0; r < 40 && r < rows.size(); ++r) {
        if (rows[r].record < 0) {
            benchmark::DoNotOptimize(QString::number(rows[r].total, 'f', 2));
            continue;
        }
        const Record& record = records[rows[r].record];
        benchmark::DoNotOptimize(QString::number(++serial));
        benchmark::DoNotOptimize(record.pname);
        benchmark::DoNotOptimize(QString::number(record.amount, 'f', 2));
    }
    return grand;
}

// The grid report opened: the query's recordset, the grid's rows with their totals, the model and
// the first screen of cells formatted as they are drawn. Gives the grand total.
double gridReport(const reportColumnList& columns)
{
    Recordset rs = openRecordset(SqlFragment(kQuery));
    GridReportSpec spec;
    spec.columns = columns;
    spec.group = QStringLiteral("ward");
    GridReport report(spec, rs);
    RecordsetModel model;
    model.setRecordset(&rs);
    GridTotalsProxy proxy(report, rs);
    proxy.setSourceModel(&model);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < proxy.columnCount(); ++c)
            benchmark::DoNotOptimize(proxy.data(proxy.index(r, c)));
    return report.rows().last().totals.at(2);
}

void BM_GridReport(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillTable();
    const bool plain = state.range(0) == 0;
    state.SetLabel((db.engine() + (plain ? QStringLiteral(" the grid's rows and totals raw") : QStringLiteral(" grid report"))).toStdString());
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
            total = rawGrid();
        } else {
            total = gridReport(columns);
        }
        benchmark::DoNotOptimize(total);
    }
    bench::setRatiosAfterLoop(state, [] { rawGrid(); }, [&] { gridReport(columns); });
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace grid_report_bench