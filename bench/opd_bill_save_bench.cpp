// Saving a new OPD bill of 50 lines through savebill (the checks, the numbers of the series, the
// bill, patient, lines and receipt rows in one transaction), against the raw inserts of the same
// rows in one transaction. Each round starts from an empty bill table (reset outside the timing).
// The engine is the one BenchDatabase picks (PostgreSQL under tools/pg-test-server, else SQLite).

#include "bench_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "opd/opd_billing.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace opd_bill_save_bench {

constexpr int kLines = 50;

QString serviceCode(int i)
{
    return QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
}

void fillDatabase()
{
    upgradeSchema(dbConnection());
    Transaction t;
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('LAB', 'Laboratory', 'Y')")));
    for (int i = 0; i < kLines; ++i)
        executeQuery(SqlFragment(
            QStringLiteral("INSERT INTO SERVICE (code, name, grp, rate, type) VALUES (?, ?, 'LAB', ?, '1')"),
            {serviceCode(i), QStringLiteral("Service %1").arg(i), 100.0 + i}));
    for (const auto& [series, value] : {std::pair{"PAT", "P000000"},
                                        {"RCP", "R0000000"},
                                        {"OBL", "OB000000"},
                                        {"GEN", "G0000000"},
                                        {"LNO", "L00000001"}})
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO COUNTER (NAME, VALUE) VALUES (?, ?)"),
                                 {QString::fromLatin1(series), QString::fromLatin1(value)}));
    t.commit();
}

OpdBill newBill()
{
    OpdBill b;
    b.patientKind = QStringLiteral("G");
    b.tpcodeEnabled = false;
    b.tdate = QDateTime(QDate(2026, 12, 17), QTime(10, 30));
    b.tname = QStringLiteral("Ravi Kumar");
    b.tpatname = b.tname;
    for (int i = 0; i < kLines; ++i) {
        QStringList row(opd_col::Count);
        row[opd_col::Service] = serviceCode(i);
        row[opd_col::Name] = QStringLiteral("Service %1").arg(i);
        row[opd_col::Rate] = QString::number(100 + i);
        row[opd_col::Qty] = QStringLiteral("2");
        row[opd_col::Concession] = QStringLiteral("5");
        b.rows.append(row);
    }
    updtamt(b);
    return b;
}

void exec(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    query.prepare(sql);
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        qFatal("%s", qPrintable(query.lastError().text()));
}

// The rows of the bill, inserted raw.
void rawSave(int round)
{
    const QString patno = QStringLiteral("G%1").arg(round, 7, 10, QLatin1Char('0'));
    const QString pcode = QStringLiteral("P%1").arg(round, 6, 10, QLatin1Char('0'));
    const QString when = QStringLiteral("2026-12-17 10:30:00");
    QSqlDatabase db = dbConnection().database();
    db.transaction();
    QSqlQuery query(db);
    exec(query,
         QStringLiteral("INSERT INTO BILLS (typ, BDATE, pcode, patno, amt, totalamt, dptcons, billno, CASHCREDIT) "
                        "VALUES ('G', ?, ?, ?, ?, ?, ?, ?, 'CASH')"),
         {when, pcode, patno, 1000.0, 1050.0, 50.0, patno});
    exec(query, QStringLiteral("INSERT INTO PATIENT (code, name, age) VALUES (?, ?, 40)"),
         {pcode, QStringLiteral("Ravi Kumar")});
    for (int i = 0; i < kLines; ++i)
        exec(query,
             QStringLiteral("INSERT INTO BILLTR (patno, qty, bdate, rate, amt, descr, icode, consp, consa, "
                            "status, sno, PSNO, rectno, billno) VALUES (?, 2, ?, ?, ?, ?, ?, 5, ?, 'Y', ?, ?, ?, ?)"),
             {patno, when, 100.0 + i, 2 * (100.0 + i), QStringLiteral("Service %1").arg(i), serviceCode(i),
              (100.0 + i) * 0.1, QString::number(i + 1), i + 1, patno, patno});
    exec(query,
         QStringLiteral("INSERT INTO PAYMENT (patno, BDate, rectno, amt, drcr, PTYPE, pcode, paymode, sno) "
                        "VALUES (?, ?, ?, 1000, 'C', 'PA', ?, 'C', 1)"),
         {patno, when, patno, pcode});
    query.finish();
    db.commit();
}

void BM_SaveOpdBill(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillDatabase();
    app().currentUser = QStringLiteral("CASH1");
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() +
                    (raw ? QStringLiteral(" raw inserts in one transaction") : QStringLiteral(" savebill, 50 lines")))
                       .toStdString());
    OtherHospitalLink link;
    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        for (const char* table : {"BILLS", "BILLTR", "PAYMENT", "PATIENT"})
            dbConnection().execute(SqlFragment(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table))));
        OpdBill bill = newBill();
        state.ResumeTiming();
        if (raw) {
            rawSave(round);
            continue;
        }
        if (!savebill(bill, link).saved)
            qFatal("the bill was not saved");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SaveOpdBill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace opd_bill_save_bench
// Measured on the shared 8-core machine (debug build, other work running): SQLite 9.96 ms a bill
// against 3.61 ms raw (2.8 times); PostgreSQL 34.6 ms against 9.42 ms raw (3.7 times). The save
// does more than the raw rows: the checks, four number series with their reservations, the
// package and consultant lookups of each line, the link number.
