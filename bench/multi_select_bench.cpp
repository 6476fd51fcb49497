// The multiple-select picker over 50,000 rows: opening it (reading the ordered rows, loading and
// showing the picker), and Select All and Un Select All over every row, the repaint included.

#include "bench_database.h"

#include "data/queries.h"
#include "data/register_all.h"
#include "ui/multi_select_form.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace multi_select_bench {

// Times a picker window over a table that each benchmark fills afresh through fillRows. openPicker
// wires a recordset and a result collection, both owned by the caller, into the window by pointer,
// so they must outlive it. One benchmark builds a new window per iteration, while the other keeps
// one window and clicks its two buttons in turn, reading the outcome back from the shared
// collection.
constexpr int kRows = 50000;

const char* kQuery = "select code, name, rate from BENCHPICK";

void fillRows()
{
    bench::fillListTable(QStringLiteral("BENCHPICK"), kRows, QStringLiteral("S"), QStringLiteral("Service"));
}

// The picker as validateCode opens it, shown and painted once.
std::unique_ptr<MULSEL> openPicker(Recordset& rows, Collection<QString>& chosen)
{
    openRecordset(rows, SqlFragment(QString::fromLatin1(kQuery) + QStringLiteral(" order by name  ASC ")));
    auto picker = std::make_unique<MULSEL>();
    // QUERY carries no order by; the sort column goes separately in currord, matching the order in
    // which rows was just read.
    picker->QUERY = SqlFragment(QString::fromLatin1(kQuery));
    picker->currord = QStringLiteral("name");
    picker->ordstr = QStringLiteral("code`name`rate");
    picker->rs2 = &rows;
    picker->retcoll = &chosen;
    picker->formuse();
    picker->show();
    // show() only queues the first paint; running the event loop here brings it into the measured
    // time.
    QApplication::processEvents();
    return picker;
}

void BM_OpenPicker(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillRows();
    state.SetLabel((db.engine() + QStringLiteral(", 50,000 rows")).toStdString());
    for (auto _ : state) {
        Recordset rows;
        Collection<QString> chosen;
        auto picker = openPicker(rows, chosen);
        benchmark::DoNotOptimize(rows.recordCount());
        // Hiding and destroying the window is left out of the time. The rows and the collection
        // are destroyed at the end of the body, after timing resumes, so their release is counted.
        state.PauseTiming();
        picker->hide();
        picker.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// "&Select All" (with the selected-items text and the repaint), then "&Un Select All".
void BM_SelectAllAndUnSelectAll(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillRows();
    Recordset rows;
    Collection<QString> chosen;
    auto picker = openPicker(rows, chosen);
    // The strings must equal the buttons' object names, as findChild returns null when nothing
    // matches.
    auto* selectAll = picker->findChild<QPushButton*>(QStringLiteral("Command2"));
    auto* unselectAll = picker->findChild<QPushButton*>(QStringLiteral("Command3"));
    state.SetLabel((db.engine() + QStringLiteral(", 50,000 rows, mark ") + QString::number(state.range(0))).toStdString());
    for (auto _ : state) {
        if (state.range(0) == 1) {
            selectAll->click();
            QApplication::processEvents();
            if (chosen.count() != kRows)
                state.SkipWithError("not every row was chosen");
            // Clearing the marks untimed lets the next iteration start again from nothing chosen.
            state.PauseTiming();
            unselectAll->click();
            QApplication::processEvents();
            state.ResumeTiming();
        } else {
            // The reverse case: all rows are marked untimed, so that the timed click has 50,000 to
            // clear.
            state.PauseTiming();
            selectAll->click();
            QApplication::processEvents();
            state.ResumeTiming();
            unselectAll->click();
            QApplication::processEvents();
            if (!chosen.isEmpty())
                state.SkipWithError("a row stayed chosen");
        }
    }
    // Only the timed click counts: 10 iterations give 500,000 items, not 1,000,000.
    state.SetItemsProcessed(state.iterations() * kRows);
}
// Argument 1: Select All; 0: Un Select All.
BENCHMARK(BM_SelectAllAndUnSelectAll)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace multi_select_bench
