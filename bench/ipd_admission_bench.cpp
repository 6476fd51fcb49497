// Admitting a patient through saveipd with 20,000 admissions on file (the number check reads the
// highest IPD number), against the plainest save of the same admission in one transaction (rawAdmit:
// its numbers drawn as a draw is made, the raw inserts of the same rows, the room's status, the
// totals recounted and the bounds' sums read). The statements one admission sends are counted.

#include "bench_database.h"
#include "core/money_acts.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/driver_handle.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "ipd/admission/admission.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <optional>

using namespace vitalora;

namespace ipd_admission_bench {

constexpr int kOnFile = 20000;
constexpr int kAdmitted = 200;

void run(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

void prepare()
{
    upgradeSchema(dbConnection());
    app().currentUser = QStringLiteral("BENCH");
    setLoggedInRole(QStringLiteral("MANAGER"));
    run("insert into COUNTER (NAME, VALUE) values ('IPD', ?)", {QStringLiteral("IP%1").arg(kOnFile, 6, 10, QLatin1Char('0'))});
    run("insert into COUNTER (NAME, VALUE) values ('PAT', 'P900000')");
    run("insert into ROOMMAST (code, name, rtype, status) values ('R1', 'Bed 1', 'GW', 'V')");
    run("insert into SERVICE (code, name, rate, type) values ('R1', 'Room', 1000, '4')");
    Transaction t;
    QSqlQuery insert(driverDatabase(dbConnection()));
    insert.prepare(QStringLiteral("INSERT INTO BILLS (patno, typ, pcode) VALUES (?, 'I', ?)"));
    for (int i = 1; i <= kOnFile; ++i) {
        insert.addBindValue(QStringLiteral("IP%1").arg(i, 6, 10, QLatin1Char('0')));
        insert.addBindValue(QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
        insert.exec();
    }
    t.commit();
}

void clearAdmitted()
{
    run("delete from BILLS where patno > ?", {QStringLiteral("IP%1").arg(kOnFile, 6, 10, QLatin1Char('0'))});
    run("delete from PATIENT");
    run("delete from BILLTR");
    run("delete from COUNTERDETAIL");
    run("update COUNTER set VALUE = ? where NAME = 'IPD'", {QStringLiteral("IP%1").arg(kOnFile, 6, 10, QLatin1Char('0'))});
}

// One admission's raw save, through kept statements: the IPD number drawn (bench::drawKept) and
// checked against the highest IPD number on file, the patient code drawn, the patient and the
// admission inserted, the services attached to the room read and the room line priced from the
// room's service and inserted, the room marked occupied, the admission's totals recounted from its
// lines and payments and written, and its payment sums read for the bounds.
void rawAdmit(int i, const QDateTime& when)
{
    Transaction t;
    const QString patno = bench::drawKept(QStringLiteral("IPD"), QStringLiteral("BILLS"), QStringLiteral("patno"));
    bench::readKept(QStringLiteral("select max(patno) from BILLS where typ = 'I'"));
    const QString pcode = bench::drawKept(QStringLiteral("PAT"), QStringLiteral("PATIENT"), QStringLiteral("code"));
    bench::runKept(QStringLiteral("INSERT INTO PATIENT (code, name, Sex) VALUES (?, ?, 'M')"),
                   {pcode, QStringLiteral("Patient %1").arg(i)});
    bench::readKept(QStringLiteral("select s.code, s.name, s.rate from ROOMTR r join SERVICE s on s.code = r.icode "
                                   "where r.rcode = ?"),
                    {QStringLiteral("R1")});
    QSqlQuery& rate = bench::runKept(QStringLiteral("select rate from SERVICE where code = ?"), {QStringLiteral("R1")});
    const double roomRate = rate.next() ? rate.value(0).toDouble() : 0;
    rate.finish();
    bench::RawMoneyWrites money;
    bench::runKept(QStringLiteral("INSERT INTO BILLS (patno, typ, pcode, cons, consinch, admission, bdate, "
                                  "DISCHARGE) VALUES (?, 'I', ?, 'C1', 'C1', ?, ?, 'N')"),
                   {patno, pcode, when, when});
    bench::runKept(QStringLiteral("INSERT INTO BILLTR (patno, sno, icode, power, qty, rate, amt, fromdate, "
                                  "todate, bdate, adate) VALUES (?, 1, 'R1', 'R1', 0, ?, 0, ?, ?, ?, 'N')"),
                   {patno, roomRate, when, when, when});
    bench::runKept(QStringLiteral("UPDATE ROOMMAST SET status = 'O' WHERE code = 'R1'"));
    QSqlQuery& totals = bench::runKept(
        QStringLiteral("select sum(amt), sum(amt * consp / 100), (select sum(amt) from PAYMENT where patno = ? and "
                       "ptype in ('PA', 'FI', 'AD', 'FS', 'BD', 'PV') and (cancel is null or cancel <> 'Y')) from "
                       "BILLTR where patno = ? and (status is null or status <> 'C')"),
        {patno, patno});
    QVariantList written;
    if (totals.next()) {
        const double gross = totals.value(0).toDouble();
        const double concession = totals.value(1).toDouble();
        written = {gross, concession, gross - concession, totals.value(2).toDouble(), patno};
    }
    totals.finish();
    bench::runKept(QStringLiteral("UPDATE BILLS SET totalamt = ?, dptcons = ?, amt = ?, paid = ? WHERE patno = ?"),
                   written);
    bench::readKept(QStringLiteral("select ptype, sum(amt) from PAYMENT where patno = ? and (cancel is null or cancel "
                                   "<> 'Y') group by ptype"),
                    {patno});
    money.journal(QStringLiteral("BILLS"), QStringLiteral("patno"), patno);
    t.commit();
}

void BM_AdmitPatients(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    prepare();
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw inserts") : QStringLiteral(" saveipd"))).toStdString());
    const QDateTime when(QDate(2026, 3, 2), QTime(9, 30));
    int statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearAdmitted();
        state.ResumeTiming();
        for (int i = 0; i < kAdmitted; ++i) {
            if (raw) {
                rawAdmit(i, when);
                continue;
            }
            IpdAdmission a;
            a.tadmtime = when;
            a.tpatname = QStringLiteral("Patient %1").arg(i);
            a.trefby = a.tconsin = QStringLiteral("C1");
            a.troomno = QStringLiteral("R1");
            // The last admission of each run is counted (the watcher's own work stays out of the others).
            std::optional<bench::StatementCount> counted;
            if (i == kAdmitted - 1)
                counted.emplace();
            if (!saveipd(a).saved)
                state.SkipWithError("refused");
            if (counted)
                statements = counted->statements;
        }
    }
    state.counters["statements"] = statements;
    state.SetItemsProcessed(state.iterations() * kAdmitted);
}
BENCHMARK(BM_AdmitPatients)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace ipd_admission_bench