// Drawing numbers from one series with nextCounter: one program alone, and eight programs drawing
// from the same series at once, each a process of its own as workstations are. The engine is the
// one BenchDatabase picks (PostgreSQL under tools/pg-test-server, else SQLite).

#include "bench_database.h"

#include "data/app_state.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace vitalora;

namespace number_series_bench {

// Set in the drawing processes: "<type>|<start, ms since the epoch>|<draws>|<connection string>".
constexpr const char* kChildVariable = "VITALORA_BENCH_SERIES_CHILD";
constexpr int kPrograms = 8;
constexpr int kDrawsPerProgram = 500;
const QString kSeries = QStringLiteral("RCP");

void prepareSeries()
{
    upgradeSchema(dbConnection());
    executeQuery(SqlFragment(QStringLiteral("delete from COUNTER where NAME = ?"), {kSeries}));
    executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                             {kSeries, QStringLiteral("R000001")}));
}

void BM_NextCounterOneProgram(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    prepareSeries();
    state.SetLabel(db.engine().toStdString());
    QString previous;
    for (auto _ : state)
        benchmark::DoNotOptimize(nextCounter(kSeries, previous));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextCounterOneProgram)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Eight processes start drawing at one agreed moment (after each has opened the database); the
// time is from that moment until the last of them has drawn its numbers.
void BM_NextCounterEightPrograms(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    prepareSeries();
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state) {
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3000;
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < kPrograms; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("%1|%2|%3|%4")
                                                               .arg(app().databaseType)
                                                               .arg(start)
                                                               .arg(kDrawsPerProgram)
                                                               .arg(app().connectString));
            p->setProcessEnvironment(env);
            p->setStandardOutputFile(QProcess::nullDevice());
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--benchmark_filter=^BM_DrawingProgram")});
            programs.push_back(std::move(p));
        }
        qint64 end = start;
        QString failure;
        for (auto& p : programs) {
            p->waitForFinished(-1);
            const QString out = QString::fromUtf8(p->readAllStandardError());
            const qsizetype at = out.indexOf(QStringLiteral("end:"));
            if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0 || at < 0)
                failure = out;
            else
                end = std::max(end, out.mid(at + 4).section(u'\n', 0, 0).toLongLong());
        }
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("a drawing program failed: ") + failure));
            break;
        }
        state.SetIterationTime(double(end - start) / 1000.0);
    }
    state.SetItemsProcessed(state.iterations() * kPrograms * kDrawsPerProgram);
}
BENCHMARK(BM_NextCounterEightPrograms)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// One of the eight programs (registered only in the processes started above).
void BM_DrawingProgram(benchmark::State& state)
{
    const QStringList spec = qEnvironmentVariable(kChildVariable).split(u'|');
    QTemporaryDir home;
    qputenv("VITALORA_HOME", home.path().toUtf8());
    resetApp();
    registerAll();
    app().databaseType = spec.value(0);
    app().connectString = spec.mid(3).join(u'|');
    dbConnection().open(app().connectString, app().databaseType);
    const qint64 start = spec.value(1).toLongLong();
    const int draws = spec.value(2).toInt();
    for (auto _ : state) {
        while (QDateTime::currentMSecsSinceEpoch() < start)
            QThread::msleep(1);
        QString previous;
        for (int i = 0; i < draws; ++i)
            nextCounter(kSeries, previous);
    }
    std::fprintf(stderr, "end:%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    resetApp();
}

[[maybe_unused]] const bool drawingProgramRegistered = [] {
    if (!std::getenv(kChildVariable))
        return false;
    benchmark::RegisterBenchmark("BM_DrawingProgram", BM_DrawingProgram)->Iterations(1);
    return true;
}();

}  // namespace number_series_bench