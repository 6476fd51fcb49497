// The referred-by cut of every bill line of a month on the generated hospital (scale 1/12: a
// month of a 200-bed hospital's OPD and IPD lines), each line asked of one lookup object as the
// referring consultants' cut report asks it (IPD lines with the patient's room type), against one
// indexed select of the line's service-level row per line through Qt SQL. Every consultant has
// cuts for the services of his department, for each department and for the room types. The
// counter vs_raw is the lookup's time over the selects'.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "consultants/referral_cut_lookup.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/settings_store.h"
#include "data/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <optional>

using namespace vitalora;

namespace referral_cut_bench {

struct BillLine {
    QString consultant;
    QString service;
    int cutType;
    QString roomType;
};

struct CutHospital {
    bench::BenchDatabase db;
    QList<BillLine> lines;
};

std::optional<CutHospital>& hospitalSlot()
{
    static std::optional<CutHospital> h;
    return h;
}

// Cuts for every consultant (bench::fillConsultantCuts), and as a referrer each room type of his
// department.
void fillCuts()
{
    bench::fillConsultantCuts();
    const QStringList roomTypes = bench::codesOf(QStringLiteral("select code from rtype"));
    Transaction t;
    for (Recordset c = openRecordset(SqlFragment(QStringLiteral("select code, grp from consmast"))); !c.eof();
         c.moveNext()) {
        const QString consultant = c.value(0).toString().trimmed();
        const QString own = c.value(1).toString().trimmed();
        for (const QString& r : roomTypes)
            executeQuery(SqlFragment(
                QStringLiteral("insert into refBycutroomwise (dcode, ccode, rtype, perc) values (?, ?, ?, ?)"),
                {own, consultant, r, 3}));
    }
    t.commit();
}

CutHospital& cutHospital()
{
    std::optional<CutHospital>& h = hospitalSlot();
    if (!h) {
        registerAll();
        h.emplace();
        qAddPostRoutine([] { hospitalSlot().reset(); });
        bench::generateHospital(dbConnection(), 1.0 / 12);
        loadTuningCache();
        fillCuts();
        const QString roomType = bench::codesOf(QStringLiteral("select code from rtype order by code")).value(0);
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
                 "select t.cons, t.icode, b.typ from billtr t, bills b where b.patno = t.patno and t.cons is not null")));
             !rs.eof(); rs.moveNext()) {
            const bool ipd = rs.value(2).toString().trimmed() == u"I";
            h->lines.append({rs.value(0).toString(), rs.value(1).toString(), ipd ? kCutIpd : kCutCashOpd,
                             ipd ? roomType : QString()});
        }
    }
    return *h;
}

qint64 indexedSelects(const QList<BillLine>& lines)
{
    const QString sql = QStringLiteral("select perc, CashOPDPerc, CreditOPDPerc, PackagePerc, IPDPerc, hosprefPerc, "
                                       "selfrefPerc, docrefPerc from refbyCONSSERV where scode = ? and ccode = ?");
    qint64 found = 0;
    for (const BillLine& line : lines) {
        QSqlQuery& q = bench::runKept(sql, {line.service.trimmed(), line.consultant.trimmed()});
        if (q.next())
            ++found;
        q.finish();
    }
    return found;
}

int& lastCached()
{
    static int cached = 0;
    return cached;
}

double lookups(const QList<BillLine>& lines, bool withRoomTypes)
{
    clsRefBuCuts lookup;
    double total = 0;
    for (const BillLine& line : lines)
        total += lookup.GetReferByConsCutXX(line.consultant, line.service, line.cutType, QString(), 0,
                                            withRoomTypes ? line.roomType : QString());
    lastCached() = lookup.cachedAnswers();
    return total;
}

double secondsOf(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_ReferralCutLookup(benchmark::State& state)
{
    CutHospital& h = cutHospital();
    // 0: the selects; 1: the lookup as the report asks it; 2: the lookup with no room type on any line.
    const bool raw = state.range(0) == 0;
    const bool withRoomTypes = state.range(0) == 1;
    state.SetLabel((h.db.engine() + (raw             ? QStringLiteral(" one indexed select a line")
                                     : withRoomTypes ? QStringLiteral(" referral-cut lookup")
                                                     : QStringLiteral(" referral-cut lookup, no room types")))
                       .toStdString());
    double rawSeconds = 0;
    if (!raw) {
        indexedSelects(h.lines);   // warm
        rawSeconds = secondsOf([&] { indexedSelects(h.lines); });
    }
    double total = 0;
    for (auto _ : state)
        total += secondsOf([&] {
            if (raw)
                benchmark::DoNotOptimize(indexedSelects(h.lines));
            else
                benchmark::DoNotOptimize(lookups(h.lines, withRoomTypes));
        });
    state.counters["lines"] = double(h.lines.size());
    qint64 roomTyped = 0;
    for (const BillLine& line : h.lines)
        roomTyped += line.roomType.isEmpty() ? 0 : 1;
    state.counters["room_typed"] = double(roomTyped);
    if (!raw)
        state.counters["cached"] = lastCached();
    state.counters["lines_per_s"] =
        benchmark::Counter(double(h.lines.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    if (!raw && rawSeconds > 0)
        state.counters["vs_raw"] = total / double(state.iterations()) / rawSeconds;
}

BENCHMARK(BM_ReferralCutLookup)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace referral_cut_bench
