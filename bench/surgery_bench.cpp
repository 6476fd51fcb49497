// The surgery charge sheet on the generated hospital (scale 1: about 1,000,000 bill lines): a
// 60-line surgery saved on an admission whose bill holds 900 lines (saveSurgery: the bill row held,
// the state and number checks, the record and its lines replaced, the bill totals recomputed)
// against raw statements in one transaction: the same deletes, 61 prepared inserts and one
// totals update; also saved by a clerk whom the rate row does not leave free. The counter vs_raw
// is the save's time over the raw statements'.

#include "bench_database.h"
#include "core/money_acts.h"
#include "report_bench.h"
#include "hospital_data.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/driver_handle.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/settings_store.h"
#include "data/transaction.h"
#include "ipd/bill/surgery.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <optional>

using namespace vitalora;

namespace surgery_bench {

const QString kPatno = QStringLiteral("IPSURG01");
const QString kSurgery = QStringLiteral("SB0001");
constexpr int kBillLines = 900;

struct SurgeryHospital {
    bench::BenchDatabase db;
    bench::HospitalFigures figures;
};

std::optional<SurgeryHospital>& hospitalSlot()
{
    static std::optional<SurgeryHospital> h;
    return h;
}

void run(const QString& sql, QVariantList values = {})
{
    executeQuery(SqlFragment(sql, std::move(values)));
}

SurgeryHospital& surgeryHospital()
{
    std::optional<SurgeryHospital>& h = hospitalSlot();
    if (!h) {
        registerAll();
        h.emplace();
        qAddPostRoutine([] { hospitalSlot().reset(); });
        h->figures = bench::fillHospital(QStringLiteral("year"), 1.0);
        loadTuningCache();
        app().currentUser = QStringLiteral("BENCH");
        setLoggedInRole(QStringLiteral("MANAGER"));
        // One admission whose bill holds 900 lines.
        const QDateTime admitted(h->figures.lastDay, QTime(9, 30));
        run(QStringLiteral("insert into BILLS (patno, typ, pcode, amt, bdate, admission, discharge) "
                           "values (?, 'I', 'P1', 0, ?, ?, 'N')"),
            {kPatno, admitted, admitted});
        Transaction t;
        QSqlQuery q(driverDatabase(dbConnection()));
        q.prepare(QStringLiteral("insert into BILLTR (patno, sno, icode, qty, rate, amt, power, consp) "
                                 "values (?, ?, 'NUR', 1, 150, 150, '', 0)"));
        for (int i = 1; i <= kBillLines; ++i) {
            q.addBindValue(kPatno);
            q.addBindValue(QString::number(i));
            q.exec();
        }
        t.commit();
    }
    return *h;
}

// 60 lines: ten surgeons' lines, ten anaesthetists', twenty medicines, eighteen other charges,
// the theatre charge and gas.
SurgerySheet sixtyLines()
{
    SurgerySheet s;
    s.TEXT3 = kSurgery;
    s.Text1 = kPatno;
    s.kvdate1 = QDate(2026, 3, 4);
    s.Text2 = QStringLiteral("09:30 AM");
    s.Text4 = QStringLiteral("11:30 AM");
    s.stored = true;
    for (int i = 0; i < 10; ++i) {
        s.fg1.append({QStringLiteral("SRG%1").arg(i), QStringLiteral("Surgery %1").arg(i), QString(),
                      QStringLiteral("DOC1"), QStringLiteral("Doctor"), QStringLiteral("5,000.00")});
        s.FG3.append({QStringLiteral("ANS%1").arg(i), QStringLiteral("Anaesthesia %1").arg(i), QString(),
                      QStringLiteral("DOC2"), QStringLiteral("Doctor"), QStringLiteral("1,200.00")});
    }
    for (int i = 0; i < 20; ++i)
        s.fg2.append({QStringLiteral("MED%1").arg(i), QStringLiteral("Medicine %1").arg(i), QStringLiteral("2"),
                      QStringLiteral("35.50"), QStringLiteral("71.00")});
    for (int i = 0; i < 18; ++i)
        s.FG4.append({QStringLiteral("OTH%1").arg(i), QStringLiteral("Other %1").arg(i), QStringLiteral("1"),
                      QStringLiteral("400.00"), QStringLiteral("400.00")});
    s.TOTCHARGE = QStringLiteral("OTF");
    s.Label8 = QStringLiteral("Theatre");
    s.totamt = QStringLiteral("5,000.00");
    s.TGASCHARGE = QStringLiteral("GAS");
    s.Label9 = QStringLiteral("Gas");
    s.tgasamt = QStringLiteral("1,000.00");
    return s;
}

// The same rows written by hand: the record and its lines replaced, the totals in one update.
void rawSave(bool sqlite)
{
    const auto dateValue = [sqlite](const QDateTime& v) {
        return sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v);
    };
    const QDateTime day(QDate(2026, 3, 4), QTime(0, 0));
    Transaction t;
    bench::runKept(QStringLiteral("delete from SURGERY where surgerycode = ?"), {kSurgery});
    bench::runKept(QStringLiteral("insert into SURGERY (surgerycode, patno, bdate, optime, outtime, surgtyp, total) "
                                  "values (?, ?, ?, ?, ?, '', 76620)"),
                   {kSurgery, kPatno, dateValue(day), dateValue(day.addSecs(34200)), dateValue(day.addSecs(41400))});
    bench::RawMoneyWrites money;
    bench::runKept(QStringLiteral("delete from BILLTR where surgerycode = ? and tabval between 1 and 6"), {kSurgery});
    const QString insert = QStringLiteral(
        "insert into BILLTR (patno, surgerycode, tabval, sno, icode, descr, cons, qty, rate, amt, bdate, fromdate, "
        "todate, power, consp) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0)");
    const auto line = [&](int tab, int sno, const QString& code, const QString& cons, double qty, double rate) {
        bench::runKept(insert, {kPatno, kSurgery, tab, QString::number(sno), code, code, cons, qty, rate, qty * rate,
                                dateValue(day), dateValue(day), dateValue(day)});
    };
    for (int i = 0; i < 10; ++i) {
        line(1, i + 1, QStringLiteral("SRG%1").arg(i), QStringLiteral("DOC1"), 1, 5000);
        line(3, i + 1, QStringLiteral("ANS%1").arg(i), QStringLiteral("DOC2"), 1, 1200);
    }
    for (int i = 0; i < 20; ++i)
        line(2, i + 1, QStringLiteral("MED%1").arg(i), QString(), 2, 35.5);
    for (int i = 0; i < 18; ++i)
        line(4, i + 1, QStringLiteral("OTH%1").arg(i), QString(), 1, 400);
    line(5, 1, QStringLiteral("OTF"), QString(), 1, 5000);
    line(6, 1, QStringLiteral("GAS"), QString(), 1, 1000);
    bench::runKept(QStringLiteral("update BILLS set totalamt = (select sum(amt) from BILLTR where patno = ? and (status "
                                  "is null or status <> 'C')), dptcons = (select sum(amt * consp / 100) from BILLTR "
                                  "where patno = ? and (status is null or status <> 'C')) where patno = ?"),
                   {kPatno, kPatno, kPatno});
    money.journal(QStringLiteral("SURGERY"), QStringLiteral("surgerycode"), kSurgery);
    t.commit();
}

// Each measured run of saves starts from an empty write-ahead log on SQLite. A save writes about
// 23 pages to the log either way, so twenty raw saves and twenty program saves alike stay below
// the automatic checkpoint of 1,000 pages; with the raw saves' pages left in the log the program's
// saves alone would meet a checkpoint, which a hospital pays every forty saves or so whichever
// program writes.
void startFromEmptyLog(bool sqlite)
{
    if (sqlite)
        dbConnection().executeUtility(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

void BM_SurgerySave(benchmark::State& state)
{
    SurgeryHospital& h = surgeryHospital();
    const bool raw = state.range(0) == 0;
    // 2: a clerk whom the rate row does not leave free (SYCHIRATE N), whose save reads the stored
    // lines' rates once to compare the lines with.
    const bool clerk = state.range(0) == 2;
    const bool sqlite = h.db.engine() == u"sqlite";
    state.SetLabel((h.db.engine() + (raw     ? QStringLiteral(" raw statements")
                                     : clerk ? QStringLiteral(" saveSurgery, a clerk's (SYCHIRATE N)")
                                             : QStringLiteral(" saveSurgery")))
                       .toStdString());
    if (clerk) {
        setLoggedInRole(QStringLiteral("USER"));
        const QString code = QStringLiteral("SYCHIRATE");
        if (hasKey(app().tuningCache, code))
            app().tuningCache.remove(code);
        app().tuningCache.add(syprop{code, QString(), QStringLiteral("N")}, code);
    }
    const SurgerySheet sheet = sixtyLines();
    double rawSeconds = 0;
    if (!raw) {
        rawSave(sqlite);   // warm
        startFromEmptyLog(sqlite);
        for (int i = 0; i < 5; ++i)
            rawSeconds += bench::secondsOf([&] { rawSave(sqlite); }) / 5;
    }
    startFromEmptyLog(sqlite);
    double total = 0;
    int statements = 0;
    for (auto _ : state) {
        bench::StatementCount count;
        total += bench::secondsOf([&] {
            if (raw) {
                rawSave(sqlite);
            } else {
                const SurgeryOutcome o = saveSurgery(sheet);
                if (!o.done)
                    state.SkipWithError(o.message.toStdString().c_str());
            }
        });
        statements = count.statements;
    }
    state.counters["lines"] = 60;
    state.counters["statements"] = statements;
    if (!raw && rawSeconds > 0)
        state.counters["vs_raw"] = total / double(state.iterations()) / rawSeconds;
    setLoggedInRole(QStringLiteral("MANAGER"));
}

BENCHMARK(BM_SurgerySave)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace surgery_bench
