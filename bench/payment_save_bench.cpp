// Saving a new payment through savePayment (the checks, the receipt number drawn from its series,
// the serial lock, the payment row, its posting and the bill's paid amount in one transaction),
// against the raw insert of the same payment row and the raw update of the bill's paid amount in
// one transaction (vs_raw). Each round starts from no payment (reset outside the timing). The
// engine is the one BenchDatabase picks (PostgreSQL under tools/pg-test-server, else SQLite); the
// statements a save sends are counted.

#include "bench_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "ipd/money/new_payment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace payment_save_bench {

const QDateTime kPaidAt(QDate(2026, 3, 10), QTime(11, 30));

void fillDatabase()
{
    upgradeSchema(dbConnection());
    Transaction t;
    const auto sql = [](const char* text, const QVariantList& values = {}) {
        executeQuery(SqlFragment(QString::fromLatin1(text), values));
    };
    sql("INSERT INTO PATIENT (code, Name) VALUES ('P1', 'Asha Rao')");
    sql("INSERT INTO BILLS (Patno, typ, Pcode, discharge, amt, totalamt, admission, disdate, bdate) VALUES "
        "('IP1', 'I', 'P1', 'Y', 100000, 100000, ?, ?, ?)",
        {QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 9), QTime(12, 0)),
         QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
    sql("INSERT INTO COUNTER (NAME, VALUE) VALUES ('RCP', 'R0000000')");
    sql("INSERT INTO COUNTER (NAME, VALUE) VALUES ('LNO', 'L00000001')");
    sql("INSERT INTO PAYTYPE (code, name) VALUES ('C', 'Cash')");
    t.commit();
}

void rawSave(int round)
{
    QSqlDatabase db = dbConnection().database();
    db.transaction();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO PAYMENT (patno, BDate, rectno, amt, drcr, PTYPE, pcode, paymode, sno, type) "
                                 "VALUES ('IP1', ?, ?, 500, 'C', 'PA', 'P1', 'C', 1, 'I')"));
    query.addBindValue(QStringLiteral("2026-03-10 11:30:00"));
    query.addBindValue(QStringLiteral("R%1").arg(round, 7, 10, QLatin1Char('0')));
    if (!query.exec())
        qFatal("%s", qPrintable(query.lastError().text()));
    if (!query.exec(QStringLiteral("UPDATE BILLS SET paid = 500 WHERE patno = 'IP1'")))
        qFatal("%s", qPrintable(query.lastError().text()));
    query.finish();
    db.commit();
}

void BM_SavePayment(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillDatabase();
    app().currentUser = QStringLiteral("DESK1");
    app().currentRole = QStringLiteral("MANAGER");
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw insert and update in one transaction")
                                       : QStringLiteral(" savePayment, number drawn at the save")))
                       .toStdString());
    int round = 0;
    int statements = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        for (const char* table : {"PAYMENT", "COUNTERDETAIL"})
            dbConnection().execute(SqlFragment(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table))));
        PaymentEntry e;
        e.patno = QStringLiteral("IP1");
        e.paymode = QStringLiteral("C");
        e.amountText = QStringLiteral("500");
        e.date = kPaidAt;
        e.orgdate = kPaidAt;
        e.drawAtSave = true;
        state.ResumeTiming();
        if (raw) {
            rawSave(round);
            continue;
        }
        bench::StatementCount counted;
        if (!savePayment(e).saved)
            qFatal("the payment was not saved");
        statements = counted.statements;
    }
    state.counters["statements"] = statements;
}
BENCHMARK(BM_SavePayment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace payment_save_bench
