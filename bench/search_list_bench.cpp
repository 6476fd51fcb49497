// The single-choice search list over 50,000 rows: opening it (reading the ordered rows, building
// the list and showing it) and type-ahead searches typed on its grid.

#include "bench_database.h"

#include "data/queries.h"
#include "data/register_all.h"
#include "ui/record_seek.h"
#include "ui/search_list_form.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTableView>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace search_list_bench {

constexpr int kRows = 50000;
constexpr int kTyped = 12;

const char* kQuery = "select code, name, rate from BENCHLIST";

// Names in another order than the codes: "Patient 07919", "Patient 15838", ...
QString nameOf(int i)
{
    return bench::listRowName(QStringLiteral("Patient"), i, kRows);
}

void fillRows()
{
    bench::fillListTable(QStringLiteral("BENCHLIST"), kRows, QStringLiteral("C"), QStringLiteral("Patient"));
}

// Types the text on the widget as key presses.
void typeOn(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// The list as the code lookup opens it: rows read in the starting order, then shown.
std::unique_ptr<lISTfORM> openList(Recordset& rows)
{
    openRecordset(rows, SqlFragment(QString::fromLatin1(kQuery) + QStringLiteral(" order by name  ASC ")));
    auto list = std::make_unique<lISTfORM>();
    list->rs1 = &rows;
    list->sqlquery = SqlFragment(QString::fromLatin1(kQuery));
    list->inchkfl = true;
    list->ordstr = QStringLiteral("code`name`rate");
    list->corder = QStringLiteral("name");
    list->prevvalue = QStringLiteral("Patient 2");
    list->formloadx();
    list->show();
    QApplication::processEvents();   // the first paint
    return list;
}

void BM_OpenSearchList(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillRows();
    state.SetLabel((db.engine() + QStringLiteral(", 50,000 rows")).toStdString());
    for (auto _ : state) {
        Recordset rows;
        auto list = openList(rows);
        benchmark::DoNotOptimize(rows.absolutePosition());
        state.PauseTiming();
        list->hide();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSearchList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A name typed on the grid character by character ("patient 0123"), each character a search over
// the rows; another name each time.
void BM_TypeAheadOnList(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillRows();
    Recordset rows;
    auto list = openList(rows);
    QRandomGenerator random(42);
    state.SetLabel(
        (db.engine() + QStringLiteral(", 50,000 rows, %1 characters typed per iteration").arg(kTyped)).toStdString());
    qint64 found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list->prkey.clear();
        const QString keys = nameOf(random.bounded(kRows)).toLower().left(kTyped);
        state.ResumeTiming();
        typeOn(list->grid(), keys);
        if (list->prkey.size() != kTyped)
            state.SkipWithError("a typed character was not found");
        found += rows.absolutePosition();
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kTyped);
}
BENCHMARK(BM_TypeAheadOnList)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The search alone.
void BM_SeekRecord(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillRows();
    Recordset rows = openRecordset(SqlFragment(QString::fromLatin1(kQuery) + QStringLiteral(" order by name")));
    QRandomGenerator random(7);
    state.SetLabel((db.engine() + QStringLiteral(", 50,000 rows")).toStdString());
    for (auto _ : state) {
        double position = kRows;
        const QString text = QStringLiteral("patient %1").arg(random.bounded(kRows), 5, 10, QLatin1Char('0'));
        benchmark::DoNotOptimize(
            seekRecord(QStringLiteral("name"), text, position, rows, QStringLiteral("ASC"), false));
    }
}
BENCHMARK(BM_SeekRecord)->Unit(benchmark::kMicrosecond);

}  // namespace search_list_bench