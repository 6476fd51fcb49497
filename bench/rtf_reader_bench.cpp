// The RTF reader on documents of many small groups ("{ab}", as a writer that closes a group around
// every run makes them): 1,000, 4,000 and 16,000 groups, each read into a fresh document. Reading
// must be linear: the cost per group at 16,000 groups stays within twice the cost at 1,000. A
// second series alternates bold and italic groups, so that every group is a run of its own.

#include "printing/rtf_text.h"

#include <benchmark/benchmark.h>

#include <QTextDocument>

namespace {

QString groupedRtf(int groups, bool alternating)
{
    QString rtf = QStringLiteral("{\\rtf1 ");
    for (int i = 0; i < groups; ++i) {
        if (!alternating)
            rtf += QStringLiteral("{ab}");
        else
            rtf += i % 2 ? QStringLiteral("{\\b ab}") : QStringLiteral("{\\i ab}");
    }
    return rtf + u'}';
}

void readGroups(benchmark::State& state, bool alternating)
{
    const int groups = static_cast<int>(state.range(0));
    const QString rtf = groupedRtf(groups, alternating);
    for (auto _ : state) {
        QTextDocument document;
        vitalora::readRtf(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetItemsProcessed(state.iterations() * groups);
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["time_per_group"] =
        benchmark::Counter(static_cast<double>(groups), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

}  // namespace

static void BM_RtfReaderOneFormatGroups(benchmark::State& state)
{
    readGroups(state, false);
}
BENCHMARK(BM_RtfReaderOneFormatGroups)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

static void BM_RtfReaderAlternatingGroups(benchmark::State& state)
{
    readGroups(state, true);
}
BENCHMARK(BM_RtfReaderAlternatingGroups)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
