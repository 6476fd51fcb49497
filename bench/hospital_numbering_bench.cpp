// Number draws on a hospital-sized database: building the generated hospital; one draw of each kind
// (a running series, the daily OPD number, a voucher code) on the hospital at scale 1 and 5
// against the same draw on an empty one (the counter vs_empty is the ratio); and eight programs
// drawing at once against one program drawing the same total, with the documents saved or not
// (the counter vs_one is the ratio per number, worst_ms the slowest single draw of any program).
// Scale 5 on SQLite is built once into the build folder's bench-cache and copied from there.

#include "bench_database.h"
#include "hospital_data.h"

#include "data/app_state.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"
#include "data/transaction.h"
#include "data/voucher_codes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>

using namespace vitalora;

namespace hospital_numbering_bench {

constexpr const char* kChildVariable = "VITALORA_BENCH_NUMBERING_CHILD";
constexpr int kPrograms = 8;
constexpr int kDrawsPerProgram = 150;

enum Kind { Series = 0, Daily = 1, Voucher = 2 };
const char* const kKindNames[] = {"series", "daily", "voucher"};

// The databases of the run, by scale (0: the masters alone), built on first use.
struct Hospitals {
    bench::BenchDatabase server;
    std::map<int, QString> byScale;
    bench::HospitalFigures figures;
};

Hospitals& hospitals()
{
    static Hospitals h;
    return h;
}

QString sqliteCacheFile(int scale)
{
    return QStringLiteral("%1/hospital-scale%2-%3.db")
        .arg(QStringLiteral(VITALORA_BENCH_CACHE_DIR))
        .arg(scale)
        .arg(schema().fingerprint() + QStringLiteral("-d%1").arg(bench::kHospitalDataVersion));
}

void openDatabase(const QString& connectString)
{
    app().connectString = connectString;
    dbConnection().open(connectString, app().databaseType);
}

void useDatabase(const QString& connectString)
{
    openDatabase(connectString);
    loadTuningCache();
}

QString hospitalAt(int scale)
{
    Hospitals& h = hospitals();
    if (auto it = h.byScale.find(scale); it != h.byScale.end())
        return it->second;
    const QString cs = h.server.newDatabase();
    const bool cached = app().databaseType == u"SQLITE" && scale >= 5;
    const QString file = cs.section(u'=', 1).section(u';', 0, 0);
    if (cached && QFile::exists(sqliteCacheFile(scale))) {
        bench::copyDatabaseFile(sqliteCacheFile(scale), file);
    } else {
        openDatabase(cs);
        QElapsedTimer timer;
        timer.start();
        h.figures = bench::generateHospital(dbConnection(), scale);
        std::fprintf(stderr, "%s: hospital at scale %d built in %.1f s (%lld bill lines, %lld numbers handed out)\n",
                     qPrintable(h.server.engine()), scale, double(timer.elapsed()) / 1000.0,
                     static_cast<long long>(h.figures.billLines), static_cast<long long>(h.figures.handedOut));
        if (cached) {
            dbConnection().executeUtility(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            dbConnection().close();
            QDir().mkpath(QStringLiteral(VITALORA_BENCH_CACHE_DIR));
            bench::copyDatabaseFile(file, sqliteCacheFile(scale));
        }
    }
    h.byScale[scale] = cs;
    return cs;
}

// The last generated day (the day the daily numbers are drawn for: it has its bills).
QDateTime drawDay(int scale)
{
    const int days = scale == 0 ? 1 : 365 * scale;
    return QDateTime(QDate(2025, 1, 1).addDays(days - 1), QTime(11, 0));
}

void setTuningValue(const QString& code, const QString& value)
{
    if (syprop* p = app().tuningCache.find(code))
        p->varval = value;
    else
        app().tuningCache.add(syprop{code, {}, value}, code);
}

// The document a saved draw's transaction names, as every numbered save names its own.
SavedDocument savedDocument(const char* table, const char* column, const QString& number, const char* what)
{
    SavedDocument document;
    document.table = QString::fromLatin1(table);
    document.column = QString::fromLatin1(column);
    document.number = number;
    document.what = QString::fromLatin1(what);
    return document;
}

// One draw of the kind, the i-th of its program; saved: inside the save of its document.
QString drawOne(Kind kind, int scale, int i, bool saved)
{
    std::optional<Transaction> save;
    if (saved)
        save.emplace(dbConnection());
    QString number;
    QString previous;
    switch (kind) {
    case Series:
        number = nextCounter(QStringLiteral("RCP"), previous);
        if (saved) {
            executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (Patno, sno, paymode, rectno, Bdate) "
                                                    "values ('BENCH', 1, 'C', ?, ?)"),
                                     {number, drawDay(scale)}));
            save->setDocument(savedDocument("PAYMENT", "rectno", number, "receipt"));
        }
        break;
    case Daily: {
        // Departments and days in turn, so that no department runs out of its day's serials.
        const QString department = QStringLiteral("OD%1").arg((i / 7) % 20 + 1, 2, 10, QLatin1Char('0'));
        const QDateTime day = drawDay(scale).addDays(-(i % 7));
        number = nextCounter(QStringLiteral("GEN"), previous, 0, nullptr, day, department);
        if (saved) {
            executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, bdate) values (?, 'G', ?)"),
                                     {number, day}));
            executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (Patno, sno, icode, qty) values (?, '1', ?, 1)"),
                                     {number, QStringLiteral("S%1000").arg((i / 7) % 20 + 1, 2, 10, QLatin1Char('0'))}));
            save->setDocument(savedDocument("BILLS", "patno", number, "registration"));
        }
        break;
    }
    case Voucher: {
        QDateTime when = drawDay(scale);
        number = nextVoucherCode(QStringLiteral("CR"), when);
        if (saved)
            executeQuery(SqlFragment(QStringLiteral("insert into accounts (vcode, tc, vdate, amt) values (?, 'CR', ?, 1)"),
                                     {number, when}));
        break;
    }
    }
    if (save)
        save->commit();
    return number;
}

void prepareDraws()
{
    setTuningValue(QStringLiteral("sydailrsop"), QStringLiteral("Y"));
    setTuningValue(QStringLiteral("syvpreset"), QStringLiteral("N"));
}

std::map<std::pair<int, int>, double>& emptyTimes()
{
    static std::map<std::pair<int, int>, double> times;   // (kind, saved) -> seconds a draw
    return times;
}

constexpr int kWarmUpDraws = 100;

// One draw of a kind at a scale; registered for the empty database first, so that the ratio to it
// can be given.
void BM_Draw(benchmark::State& state)
{
    registerAll();
    const Kind kind = Kind(state.range(0));
    const int scale = int(state.range(1));
    useDatabase(hospitalAt(scale));
    prepareDraws();
    state.SetLabel(QStringLiteral("%1 %2 scale %3").arg(hospitals().server.engine(), QLatin1String(kKindNames[kind])).arg(scale).toStdString());
    int i = 0;
    // A running program's draws: the first ones after the hospital was built read its indexes
    // into the cache (several times a settled draw at scale 1) and are not the ones measured.
    for (; i < kWarmUpDraws; ++i)
        benchmark::DoNotOptimize(drawOne(kind, scale, i, false));
    bench::StatementCount count;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(drawOne(kind, scale, i++, false));
    state.counters["statements"] = double(count.statements) / double(state.iterations());
    const double perDraw = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
    if (scale == 0)
        emptyTimes()[{kind, 0}] = perDraw;
    else if (auto it = emptyTimes().find({kind, 0}); it != emptyTimes().end())
        state.counters["vs_empty"] = perDraw / it->second;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Draw)
    ->ArgsProduct({{Series, Daily, Voucher}, {0, 1, 5}})
    ->ArgNames({"kind", "scale"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(3);   // the median stands: a draw's commit waits on the disk, and a busy disk shows

struct Run {
    double seconds = 0;
    double worstMs = 0;
    QString failure;
};

// Starts `programs` processes that draw `draws` numbers each from the moment agreed, and waits for
// them all.
Run runPrograms(Kind kind, bool saved, int programs, int draws)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3000;
    std::vector<std::unique_ptr<QProcess>> running;
    for (int p = 0; p < programs; ++p) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                                           .arg(app().databaseType)
                                                           .arg(int(kind))
                                                           .arg(saved ? 1 : 0)
                                                           .arg(start)
                                                           .arg(draws)
                                                           .arg(p)
                                                           .arg(app().connectString));
        process->setProcessEnvironment(env);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--benchmark_filter=^BM_DrawingProgram")});
        running.push_back(std::move(process));
    }
    Run run;
    qint64 end = start;
    for (auto& process : running) {
        process->waitForFinished(-1);
        const QString out = QString::fromUtf8(process->readAllStandardError());
        const qsizetype at = out.indexOf(QStringLiteral("end:"));
        if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0 || at < 0) {
            run.failure = out;
            continue;
        }
        const QStringList parts = out.mid(at + 4).section(u'\n', 0, 0).split(u' ');
        end = std::max(end, parts.value(0).toLongLong());
        run.worstMs = std::max(run.worstMs, parts.value(1).toDouble());
    }
    run.seconds = double(end - start) / 1000.0;
    return run;
}

// Eight programs drawing at once against one program drawing as many numbers, on the hospital at
// scale 1.
void BM_EightProgramsAgainstOne(benchmark::State& state)
{
    registerAll();
    const Kind kind = Kind(state.range(0));
    const bool saved = state.range(1) != 0;
    useDatabase(hospitalAt(1));
    state.SetLabel(QStringLiteral("%1 %2 %3").arg(hospitals().server.engine(), QLatin1String(kKindNames[kind]),
                                                  saved ? QStringLiteral("saved") : QStringLiteral("unsaved")).toStdString());
    dbConnection().close();
    for (auto _ : state) {
        const Run one = runPrograms(kind, saved, 1, kPrograms * kDrawsPerProgram);
        const Run eight = runPrograms(kind, saved, kPrograms, kDrawsPerProgram);
        if (!one.failure.isEmpty() || !eight.failure.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("a drawing program failed: ") + one.failure + eight.failure));
            break;
        }
        state.SetIterationTime(eight.seconds);
        state.counters["vs_one"] = eight.seconds / one.seconds;
        state.counters["one_ms_per_number"] = one.seconds * 1000 / (kPrograms * kDrawsPerProgram);
        state.counters["worst_ms"] = eight.worstMs;
        state.counters["worst_ms_one"] = one.worstMs;
    }
    state.SetItemsProcessed(state.iterations() * kPrograms * kDrawsPerProgram);
}
BENCHMARK(BM_EightProgramsAgainstOne)
    ->ArgsProduct({{Series, Daily, Voucher}, {0, 1}})
    ->ArgNames({"kind", "saved"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// One drawing program (registered only in the processes started above): prints when it ended
// and its slowest draw.
void BM_DrawingProgram(benchmark::State& state)
{
    const QStringList spec = qEnvironmentVariable(kChildVariable).split(u'|');
    QTemporaryDir home;
    qputenv("VITALORA_HOME", home.path().toUtf8());
    resetApp();
    registerAll();
    app().databaseType = spec.value(0);
    const Kind kind = Kind(spec.value(1).toInt());
    const bool saved = spec.value(2) == u"1";
    const qint64 start = spec.value(3).toLongLong();
    const int draws = spec.value(4).toInt();
    const int program = spec.value(5).toInt();
    useDatabase(spec.mid(6).join(u'|'));
    prepareDraws();
    double worstMs = 0;
    for (auto _ : state) {
        while (QDateTime::currentMSecsSinceEpoch() < start)
            QThread::msleep(1);
        QElapsedTimer timer;
        for (int i = 0; i < draws; ++i) {
            timer.start();
            drawOne(kind, 1, program * draws + i, saved);
            worstMs = std::max(worstMs, double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::fprintf(stderr, "end:%lld %.3f\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), worstMs);
    resetApp();
}

[[maybe_unused]] const bool drawingProgramRegistered = [] {
    if (!std::getenv(kChildVariable))
        return false;
    benchmark::RegisterBenchmark("BM_DrawingProgram", BM_DrawingProgram)->Iterations(1);
    return true;
}();

}  // namespace hospital_numbering_bench