// Saving a new payment through savePayment (the checks, the receipt number drawn from its series,
// the serial lock, the payment row, its posting and the bill's paid amount in one transaction),
// against the raw reads and writes of the same rows in one transaction (rawSave). Each round
// starts from no payment and the receipt series at its start (reset outside the timing). The
// engine is the one BenchDatabase picks (PostgreSQL under tools/pg-test-server, else SQLite); the
// statements a save sends are counted.

#include "bench_database.h"
#include "billing/bill_checks.h"
#include "core/money_acts.h"
#include "report_bench.h"

#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "ipd/money/new_payment.h"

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

// The rows the save reads and writes, each through a kept statement in one transaction: the last
// day close and the registration's bounds (its dates and patient), the receipt number drawn from its
// COUNTER row (the link to the accounts is off, as it is by default: no link number), the
// registration's highest payment serial, the payment row, and the bill's paid amount.
void rawSave()
{
    Transaction t;
    bench::readKept(QStringLiteral("select max(cdate) from DayCloseTab"));
    bench::readKept(QStringLiteral("select pcode, typ, admission, disdate from BILLS where patno = ?"),
                    {QStringLiteral("IP1")});
    const QString receipt = bench::drawKept(QStringLiteral("RCP"), QStringLiteral("PAYMENT"), QStringLiteral("rectno"));
    // The payment's serial: the registration's highest one, plus one.
    bench::readKept(QStringLiteral("select max(sno) from PAYMENT where patno = ?"), {QStringLiteral("IP1")});
    bench::RawMoneyWrites money;
    bench::runKept(QStringLiteral("insert into PAYMENT (patno, BDate, rectno, amt, drcr, PTYPE, pcode, paymode, sno, "
                                  "type) values (?, ?, ?, ?, 'C', 'PA', ?, 'C', 1, 'I')"),
                   {QStringLiteral("IP1"), kPaidAt, receipt, 500.0, QStringLiteral("P1")});
    bench::runKept(QStringLiteral("update BILLS set paid = ? where patno = ?"), {500.0, QStringLiteral("IP1")});
    money.journal(QStringLiteral("PAYMENT"), QStringLiteral("rectno"), receipt);
    t.commit();
}

void BM_SavePayment(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillDatabase();
    app().currentUser = QStringLiteral("DESK1");
    setLoggedInRole(QStringLiteral("MANAGER"));
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw reads, number draw, insert and update")
                                       : QStringLiteral(" savePayment, number drawn at the save")))
                       .toStdString());
    int statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* table : {"PAYMENT", "COUNTERDETAIL"})
            dbConnection().execute(SqlFragment(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table))));
        dbConnection().execute(SqlFragment(QStringLiteral("UPDATE COUNTER SET VALUE = 'R0000000' WHERE NAME = 'RCP'")));
        PaymentEntry e;
        e.patno = QStringLiteral("IP1");
        e.paymode = QStringLiteral("C");
        e.amount = readPaidAmount(QStringLiteral("500"));
        e.date = kPaidAt;
        e.orgdate = kPaidAt;
        e.drawAtSave = true;
        state.ResumeTiming();
        if (raw) {
            rawSave();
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
