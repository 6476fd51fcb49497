// The rich-text editor's spell check of a twenty-page discharge summary (about 10,000 words, 3,000
// of them different, 5 % of those not in the word list): the text's distinct words looked up in
// one query, against the loop of one query per word of the text.

#include "bench_database.h"

#include "clinical/rich_text_documents.h"
#include "data/register_all.h"
#include "data/table_creation.h"
#include "data/transaction.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace spell_check_bench {

constexpr int kVocabulary = 3000;
constexpr int kWords = 10000;   // twenty pages of about 500 words

// The i-th word of the vocabulary: letters only.
QString vocabularyWord(int i)
{
    QString word = QStringLiteral("med");
    for (int n = i + 1; n > 0; n /= 26)
        word += QChar(u'a' + n % 26);
    return word;
}

QString summaryText()
{
    QString text;
    for (int i = 0; i < kWords; ++i) {
        text += vocabularyWord(int((qint64(i) * 7919) % kVocabulary));
        text += i % 12 == 11 ? QStringLiteral(".\n") : i % 5 == 4 ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    return text;
}

void fillWordList()
{
    ensureTable(*dbConnection().findTable(QStringLiteral("SPELLCHECK")));
    Transaction t;
    for (int i = 0; i < kVocabulary; ++i)
        if (i % 20 != 7)
            dbConnection().execute(SqlFragment(QStringLiteral("INSERT INTO SPELLCHECK (code) VALUES (?)"), {vocabularyWord(i)}));
    t.commit();
}

void BM_SpellCheckSummary(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillWordList();
    const bool perWord = state.range(0) == 0;
    state.SetLabel((db.engine() + (perWord ? QStringLiteral(" one query per word") : QStringLiteral(" one query for the distinct words")))
                       .toStdString());
    const QString text = summaryText();
    Connection& c = dbConnection();
    int unknown = 0;
    for (auto _ : state) {
        unknown = 0;
        if (perWord) {
            for (const SpellWord& w : spellWords(text)) {
                Recordset rs = c.select(SqlFragment(QStringLiteral("SELECT code FROM SPELLCHECK WHERE code = ?"), {w.word}));
                if (rs.eof())
                    ++unknown;
            }
        } else {
            const SpellRun run = startSpellCheck(c, text);
            for (const SpellWord& w : run.words)
                if (!run.known.contains(w.word.toCaseFolded()))
                    ++unknown;
        }
        benchmark::DoNotOptimize(unknown);
    }
    state.counters["unknown"] = unknown;
    state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_SpellCheckSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace spell_check_bench
