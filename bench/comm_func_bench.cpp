// The uniqueness checks of a new code, called by name as the entry form calls them, against
// masters of 50,000 services and 50,000 consultants: chkunique (the form's own table, SERVICE) and
// chkuniqueService (SERVICE and CONSMAST), each against the raw Qt SQL count queries that answer
// the same question (one for chkunique, two for chkuniqueService).

#include "bench_database.h"

#include "data/register_all.h"
#include "data/table_creation.h"
#include "data/transaction.h"
#include "masters/comm_func.h"
#include "masters/entry_form.h"
#include "masters/named_checks.h"
#include "data/driver_handle.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <memory>
#include <vector>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace comm_func_bench {

constexpr int kRows = 50000;
constexpr int kChecks = 1000;

void fillMaster(const QString& table, const QString& nameColumn, const QString& prefix)
{
    ensureTable(table);
    Transaction t;
    QSqlQuery insert(driverDatabase(dbConnection()));
    insert.prepare(QStringLiteral("INSERT INTO %1 (code, %2) VALUES (?, ?)").arg(table, nameColumn));
    for (int i = 0; i < kRows; ++i) {
        insert.addBindValue(prefix + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("Item %1").arg(i));
        insert.exec();
    }
    t.commit();
}

QString newCode(int i)
{
    return QStringLiteral("N%1").arg(i, 6, 10, QLatin1Char('0'));
}

// range(0): 0 raw count on SERVICE, 1 chkunique, 2 raw counts on SERVICE and CONSMAST,
// 3 chkuniqueService.
void BM_NewCodeCheck(benchmark::State& state)
{
    registerAll();
    registerCommFunc();
    bench::BenchDatabase db;
    fillMaster(QStringLiteral("SERVICE"), QStringLiteral("name"), QStringLiteral("S"));
    fillMaster(QStringLiteral("CONSMAST"), QStringLiteral("Name"), QStringLiteral("C"));
    const int kind = int(state.range(0));
    const bool raw = kind % 2 == 0;
    const bool service = kind >= 2;
    const char* labels[] = {" raw count", " chkunique", " raw counts (2 tables)", " chkuniqueService"};
    state.SetLabel((db.engine() + QString::fromLatin1(labels[kind])).toStdString());

    dbformgrid form;
    form.tabname = QStringLiteral("SERVICE");
    form.addnew = true;
    // The code fields, one per check, hold their codes before the timing as they would when left.
    std::vector<std::unique_ptr<QLineEdit>> boxes;
    for (int i = 0; i < kChecks; ++i)
        boxes.push_back(std::make_unique<QLineEdit>(newCode(i)));
    QSqlQuery inService(driverDatabase(dbConnection()));
    inService.prepare(QStringLiteral("select count(1) from SERVICE where CODE = ?"));
    QSqlQuery inConsultants(driverDatabase(dbConnection()));
    inConsultants.prepare(QStringLiteral("select count(1) from CONSMAST where CODE = ?"));
    const QString check = service ? QStringLiteral("chkuniqueService") : QStringLiteral("chkunique");
    for (auto _ : state) {
        for (int i = 0; i < kChecks; ++i) {
            const QString code = newCode(i);
            bool free = true;
            if (raw) {
                for (QSqlQuery* q : {&inService, &inConsultants}) {
                    if (q == &inConsultants && !service)
                        break;
                    q->addBindValue(code);
                    q->exec();
                    q->next();
                    free = free && q->value(0).toInt() == 0;
                    // Released, as every statement of the program is: a statement left open keeps
                    // SQLite's read transaction (and its snapshot) across the next checks.
                    q->finish();
                }
            } else {
                free = runValidationCheck(check, &form, boxes[i].get(), CheckLibraries::TextField);
            }
            if (!free)
                state.SkipWithError("a new code was taken");
        }
    }
    state.SetItemsProcessed(state.iterations() * kChecks);
}
BENCHMARK(BM_NewCodeCheck)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace comm_func_bench