// A named save's outcome journal: its entry written and synced before COMMIT and dropped once the
// answer came (addJournalEntry, dropJournalEntry, each under the journal's lock), against its
// floor: one append of the entry's bytes and one fdatasync of a file in the journal's folder, the
// two taken in turn in the same run (vs_floor: the journal's time over the floor's).

#include "bench_database.h"

#include "data/app_state.h"
#include "data/held_files.h"
#include "data/outcome_journal.h"
#include "data/outcome_journal_format.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vitalora;

extern "C" bool vitalora_bench_without_journal;   // bench_main.cpp

namespace outcome_journal_bench {

// The entry the transaction writes for a receipt saved on a server.
JournalEntry receiptEntry()
{
    JournalEntry e;
    e.database = QStringLiteral("7301234567890123456");
    e.databaseName = QStringLiteral("vitalora");
    e.server = QStringLiteral("127.0.0.1:5432");
    e.xid = QStringLiteral("1234567");
    e.document = {.table = QStringLiteral("PAYMENT"),
                  .column = QStringLiteral("rectno"),
                  .number = QStringLiteral("R0000101"),
                  .what = QStringLiteral("receipt"),
                  .registration = QStringLiteral("IP1"),
                  .registrationColumn = QStringLiteral("patno"),
                  .amount = 1250,
                  .amountColumn = QStringLiteral("amt"),
                  .printedFrom = QStringLiteral("the payment register")};
    e.values = {{QStringLiteral("pid"), QStringLiteral("81234")}, {QStringLiteral("start"), QStringLiteral("1798776828879123")}};
    return e;
}

void BM_JournalSave(benchmark::State& state)
{
    if (vitalora_bench_without_journal) {
        state.SkipWithError("the journal is switched off (BENCH_WITHOUT_JOURNAL)");
        return;
    }
    QTemporaryDir home;   // the program folder, on the disk the temporary folder is on
    qputenv("VITALORA_HOME", home.path().toUtf8());
    resetApp();
    app().currentUser = QStringLiteral("DESK1");
    const JournalEntry entry = receiptEntry();
    dropJournalEntry(addJournalEntry(entry));   // the journal, its lock and this program's liveness file made
    JournalEntry named = entry;
    named.id = QStringLiteral("%1-1").arg(journalProgram());
    named.program = journalProgram();
    named.user = app().currentUser;
    named.time = QDateTime::currentDateTimeUtc();
    const QByteArray bytes = journal_file::entryLine(named);
    HeldFile floor;
    if (!floor.open(programFile(QStringLiteral("journal-floor")), HeldFile::Open::Replace))
        qFatal("the floor's file cannot be made");
    double journal = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        journal += bench::secondsOf([&] { dropJournalEntry(addJournalEntry(entry)); });
        state.PauseTiming();
        floorSeconds += bench::secondsOf([&] {
            if (!floor.append(bytes) || !floor.syncData())
                qFatal("the floor's append failed");
        });
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("entry of %1 bytes written, synced and dropped").arg(bytes.size()).toStdString());
    const double n = double(state.iterations());
    if (n > 0 && floorSeconds > 0) {
        state.counters["journal_ms"] = journal / n * 1000;
        state.counters["floor_ms"] = floorSeconds / n * 1000;
        state.counters["vs_floor"] = journal / floorSeconds;
    }
    floor.close();
    resetApp();
}
BENCHMARK(BM_JournalSave)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace outcome_journal_bench
