// Saving a consultant with rates for 20 room types through the consultant master's save (the
// master row written and read back, the SERVICE row rebuilt, the rates rewritten, in one
// transaction), against the same statements run raw through Qt SQL in one transaction.
// The consultant has no password: hashing one costs far more than the save and is measured apart.
// The engine is the one BenchDatabase picks (PostgreSQL under tools/pg-test-server, else SQLite).

#include "bench_database.h"
#include "report_bench.h"

#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "masters/billable_masters.h"
#include "masters/entry_form.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace consultant_save_bench {

constexpr int kRoomTypes = 20;

QString roomType(int i)
{
    return QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
}

void fillDatabase()
{
    upgradeSchema(dbConnection());
    Transaction t;
    executeQuery(SqlFragment(
        QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES ('D01', 'Cardiology', 'Y', '3')")));
    for (int i = 0; i < kRoomTypes; ++i)
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO RTYPE (code, name, orderno) VALUES (?, ?, ?)"),
                                 {roomType(i), QStringLiteral("Room type %1").arg(i), i}));
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO CONSMAST (code, name, grp, Refference) "
                                            "VALUES ('C01', 'Dr Rao', 'D01', 'N')")));
    t.commit();
}

dbformgrid* consultantForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<dbformgrid*>(w); f && f->tag() == QLatin1String("CONSMAST"))
            return f;
    return nullptr;
}

// The statements the save runs, through kept statements in one transaction, with the reads it
// must make: the department the entry check looks up, and the stored rates, which the two-desk
// check compares with the grid as loaded before it writes.
void rawSave(double rate)
{
    Transaction t;
    bench::readKept(QStringLiteral("SELECT code FROM DMAST WHERE code = ?"), {QStringLiteral("D01")});
    bench::runKept(QStringLiteral("UPDATE CONSMAST SET NAME = ?, GRP = ?, Refference = ? WHERE CODE = ?"),
                   {QStringLiteral("Dr Rao"), QStringLiteral("D01"), QStringLiteral("N"), QStringLiteral("C01")});
    bench::readKept(QStringLiteral("SELECT * FROM CONSMAST WHERE code = ?"), {QStringLiteral("C01")});
    bench::readKept(QStringLiteral("SELECT rcode, rate FROM SRTWISE WHERE icode = ?"), {QStringLiteral("C01")});
    bench::runKept(QStringLiteral("DELETE FROM SRTWISE WHERE icode = ?"), {QStringLiteral("C01")});
    bench::runKept(QStringLiteral("DELETE FROM SERVICE WHERE code = ?"), {QStringLiteral("C01")});
    bench::runKept(QStringLiteral("INSERT INTO service (code, name, grp, RATE, perc, notinuse, pdcode, type) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("C01"), QStringLiteral("Dr Rao"), QStringLiteral("D01"), 0.0, 0.0, 0.0, QString(),
                    QStringLiteral("3")});
    for (int i = 0; i < kRoomTypes; ++i)
        bench::runKept(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES (?, ?, ?)"),
                       {QStringLiteral("C01"), roomType(i), rate + i});
    t.commit();
}

void BM_SaveConsultant(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillDatabase();
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw statements in one transaction")
                                       : QStringLiteral(" consultant master save")))
                       .toStdString());
    installBillableMasterHooks();
    openConsultantMaster();
    dbformgrid* form = consultantForm();
    int statements = 0;
    if (!form)
        qFatal("the consultant master did not open");
    QTableWidget* grid = form->MSHFlexGrid1;
    double rate = 100;
    for (auto _ : state) {
        rate += 1;
        if (raw) {
            rawSave(rate);
            continue;
        }
        state.PauseTiming();
        // As a clerk does: the record shown again after the last save, then Edit, so that the
        // grid's rows as loaded are the stored ones.
        form->showRecord(QStringLiteral("C01"));
        form->Edit->click();
        grid->setRowCount(kRoomTypes);
        for (int i = 0; i < kRoomTypes; ++i) {
            grid->setItem(i, 0, new QTableWidgetItem(roomType(i)));
            grid->setItem(i, 1, new QTableWidgetItem(QString::number(rate + i)));
        }
        state.ResumeTiming();
        bench::StatementCount counted;
        if (saveConsultantMaster(*form) != u"X")
            qFatal("the consultant was not saved");
        statements = counted.statements;
    }
    if (!raw)
        state.counters["statements"] = statements;
    delete form;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveConsultant)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace consultant_save_bench