// The IPD bill: saving a 500-line bill with history on (billsave: history version, header rows,
// every line, register, paid) against raw inserts of the same rows (every column the save writes)
// in one transaction (also saved by a clerk whom the rate row does not leave free); and opening
// a 900-line bill under its edit mark (openIpdBill: the mark, header, lines into the grids,
// payments) against the raw statements of the same (rawOpen), every value read.

#include "bench_database.h"
#include "core/money_acts.h"
#include "report_bench.h"

#include "billing/payment_kinds.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_save.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <functional>

using namespace vitalora;

namespace ipd_bill_bench {

const QString kPatno = QStringLiteral("IP000001");

void run(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

void setSetting(const QString& code, const QString& value)
{
    app().tuningCache.add(syprop{code, QString(), value}, code);
}

void prepare()
{
    upgradeSchema(dbConnection());
    app().currentUser = QStringLiteral("BENCH");
    setLoggedInRole(QStringLiteral("MANAGER"));
    setSetting(QStringLiteral("syiphistory"), QStringLiteral("Y"));
    run("insert into PATIENT (code, name, Sex) values ('P1', 'Bench patient', 'M')");
    run("insert into SERVICE (code, name, rate) values ('NUR', 'Nursing', 150)");
    run("insert into BILLS (patno, typ, pcode, billno, amt, admission, bdate) values (?, 'I', 'P1', 'B1', 0, ?, ?)",
        {kPatno, QDateTime(QDate(2026, 3, 2), QTime(9, 30)), QDateTime(QDate(2026, 3, 2), QTime(9, 30))});
}

IpdBill billOf(int lines)
{
    IpdBill bill;
    bill.Text1 = kPatno;
    bill.tpcode = QStringLiteral("P1");
    bill.tbillno = QStringLiteral("B1");
    bill.tadmdttime = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    bill.tbdttime = bill.tadmdttime;
    bill.tdisdttime = bill.tadmdttime;
    const QDateTime day(QDate(2026, 3, 3), QTime(10, 0));
    for (int i = 0; i < lines; ++i) {
        using namespace service_col;
        bill.services.setCell(i, Date, gridDateTime(day.addSecs(60 * i)));
        bill.services.setCell(i, Service, QStringLiteral("NUR"));
        bill.services.setAmount(i, Rate, vitalora::Amount::rounded(150));
        bill.services.setCell(i, Qty, QStringLiteral("1"));
        bill.services.setAmount(i, service_col::Amount, vitalora::Amount::rounded(150));
        bill.services.setCell(i, Name, QStringLiteral("Nursing"));
    }
    return bill;
}

void rawSave(int lines)
{
    Transaction t;
    bench::RawMoneyWrites money;
    bench::runKept(QStringLiteral("INSERT INTO billsHistory (Patno, histsno, histuser, billno, amt, HISTDATE) "
                                  "SELECT patno, 1, 'BENCH', billno, amt, ? FROM BILLS WHERE patno = ?"),
                   {QStringLiteral("2026-03-04 10:00:00"), kPatno});
    const QString history = QStringLiteral("INSERT INTO BILLTRHISTORY (Patno, histsno, sno, icode, qty, rate, amt, "
                                           "power, histdate) VALUES (?, 1, ?, 'NUR', 1, 150, 150, '', ?)");
    for (int i = 0; i < lines; ++i)
        bench::runKept(history, {kPatno, QString::number(i + 1), QStringLiteral("2026-03-04 10:00:00")});
    bench::runKept(QStringLiteral("UPDATE BILLS SET amt = ?, totalamt = ?, locked = 'BENCH' WHERE patno = ?"),
                   {150.0 * lines, 150.0 * lines, kPatno});
    bench::runKept(QStringLiteral("DELETE FROM BILLTR WHERE patno = ?"), {kPatno});
    // Every column the save writes for a line, every value bound.
    const QString line = QStringLiteral(
        "INSERT INTO BILLTR (patno, sno, icode, qty, fromdate, todate, bdate, rate, amt, power, "
        "descr, consp, packcode, packstdate, packendate, chemsno, dailysno, username, surgerycode, "
        "tabval, doctype, labno, status, trid) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString day = QStringLiteral("2026-03-03 00:00:00");
    for (int i = 0; i < lines; ++i) {
        const QString minute = QDateTime(QDate(2026, 3, 3), QTime(10, 0)).addSecs(60 * i).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        bench::runKept(line, {kPatno, QString::number(i + 1), QStringLiteral("NUR"), 1.0, day, day, minute, 150.0,
                              150.0, QStringLiteral(""), QStringLiteral("Nursing"), 0.0, QStringLiteral(""), day, day,
                              QStringLiteral(""), 0.0, QStringLiteral("BENCH"), QStringLiteral(""), 0,
                              QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")});
    }
    money.journal(QStringLiteral("BILLS"), QStringLiteral("patno"), kPatno);
    t.commit();
}

// The timed loop of once, with before run ahead of each with the timing paused; the counter
// statements holds those of the last run.
void timeRuns(benchmark::State& state, const std::function<void()>& before, const std::function<void()>& once)
{
    int statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before();
        state.ResumeTiming();
        bench::StatementCount count;
        once();
        statements = count.statements;
    }
    bench::setRunFigures(state, once, false, before);
    state.counters["statements"] = statements;
}

void BM_SaveBill(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    prepare();
    constexpr int kLines = 500;
    const bool raw = state.range(0) == 0;
    // 2: a clerk whom neither the rate row nor the room rent and admission time rows leave free
    // (SYCHIRATE, syipchnrmrt and syipchnAdm N), whose save reads the stored lines' rates once to
    // compare the lines and the stays with, and the registration's times once.
    const bool clerk = state.range(0) == 2;
    state.SetLabel((db.engine() + (raw     ? QStringLiteral(" raw inserts")
                                   : clerk ? QStringLiteral(" billsave with history, a clerk's (SYCHIRATE, "
                                                            "syipchnrmrt, syipchnAdm N)")
                                           : QStringLiteral(" billsave with history")))
                       .toStdString());
    if (clerk) {
        setLoggedInRole(QStringLiteral("USER"));
        for (const char* code : {"SYCHIRATE", "syipchnrmrt", "syipchnAdm"})
            setSetting(QString::fromLatin1(code), QStringLiteral("N"));
        // The registration stored with the times the window shows, which the clerk cannot change.
        run("update BILLS set disdate = admission where patno = ?", {kPatno});
    }
    IpdBill bill = billOf(kLines);
    const auto before = [] {
        // A changed amount, so that every save writes a history version.
        run("update BILLS set amt = 0, locked = '' where patno = ?", {kPatno});
        run("delete from billsHistory");
        run("delete from BILLTRHISTORY");
    };
    const auto once = [&] {
        if (raw)
            rawSave(kLines);
        else if (!billsave(bill, QStringLiteral("BENCH")).saved)
            state.SkipWithError("the save was refused");
    };
    timeRuns(state, before, once);
    state.SetItemsProcessed(state.iterations() * kLines);
    setLoggedInRole(QStringLiteral("MANAGER"));
}
BENCHMARK(BM_SaveBill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The bill opened raw: its edit mark taken (one conditional update), its head with the names the
// window shows beside its codes (the patient's title and name, the admission source, the three
// consultants, the package), its lines with their consultants' names, its payments' rows as the
// payment grid shows them, and the sums of its live credit notes and refunds with what other
// registrations' claims took of its receipts (the window's Credit Note and Refund lines), every
// value read.
qint64 rawOpen()
{
    static const QString claims = bench::claimsOfReceipts(QStringLiteral("r.patno = ?"));
    static const QString payments = QStringLiteral("select bdate, rectno, amt, paymode, chqno, chqdt, bankname from "
                                                   "PAYMENT where patno = ? and ptype in ('") +
                                    paymentKindCodes(payment_kind::Payments).join(QStringLiteral("','")) +
                                    QStringLiteral("') order by bdate");
    bench::runKept(QStringLiteral("update BILLS set locked = ? where patno = ? and (locked is null or trim(locked) = '')"),
                   {QStringLiteral("BENCH"), kPatno});
    qint64 rows = bench::readKept(
        QStringLiteral("select b.*, p.pre, p.name, s.name, c.name, i.name, u.name, k.name from BILLS b left join PATIENT "
                       "p on p.code = b.pcode left join sourcemast s on s.code = b.source left join CONSMAST c on "
                       "c.code = b.cons left join CONSMAST i on i.code = b.consinch left join CONSMAST u on u.code = "
                       "b.surgeon left join PACKMAST k on k.code = b.packcode where b.patno = ?"),
        {kPatno});
    rows += bench::readKept(
        QStringLiteral("SELECT bdate, icode, rate, qty, amt, descr, consp, power, fromdate, todate, cons, "
                       "(SELECT name FROM CONSMAST WHERE CONSMAST.code = BILLTR.cons), packcode, chemsno, "
                       "dailysno, USERNAME, TABVAL, SURGERYCODE, DOCTYPE, LABNO, TRID FROM BILLTR "
                       "WHERE patno = ? ORDER BY bdate, sno"),
        {kPatno});
    rows += bench::readKept(payments, {kPatno});
    rows += bench::readKept(QStringLiteral("select ptype, sum(amt) from PAYMENT where patno = ? and (cancel is null or "
                                           "cancel <> 'Y') group by ptype"),
                            {kPatno});
    rows += bench::readKept(claims, {kPatno});
    return rows;
}

void BM_OpenBill(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    prepare();
    constexpr int kLines = 900;
    IpdBill stored = billOf(kLines);
    billsave(stored, QStringLiteral("BENCH"));
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw reads of the head, payments and lines")
                                       : QStringLiteral(" openIpdBill under the mark")))
                       .toStdString());
    const auto before = [] { run("update BILLS set locked = '' where patno = ?", {kPatno}); };
    const auto open = [&] {
        IpdBill bill;
        bill.Text1 = kPatno;
        if (openIpdBill(bill, QStringLiteral("BENCH")).outcome != OpenOutcome::Opened)
            state.SkipWithError("the bill did not open");
        benchmark::DoNotOptimize(bill.services.rowCount());
    };
    const auto once = [&] {
        if (raw)
            benchmark::DoNotOptimize(rawOpen());
        else
            open();
    };
    timeRuns(state, before, once);
    bench::setRatiosAfterLoop(state, [] { rawOpen(); }, open, before);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_OpenBill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace ipd_bill_bench
