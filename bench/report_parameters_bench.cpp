// Opening the report parameter form with every input shown and every control remembered: the
// remembered values read in one query, against one query per control.

#include "bench_database.h"

#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "reports/report_parameters_form.h"
#include "ui/form_memory.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace report_parameters_bench {

// Sets to true each flag named in VITALORA_REPORT_FLAGS, so a flag added to that list is switched
// on here without an edit.
std::shared_ptr<repSettings> everyInput()
{
    auto settings = std::make_shared<repSettings>();
#define VITALORA_SET_FLAG(name) settings->name = true;
    VITALORA_REPORT_FLAGS(VITALORA_SET_FLAG)
#undef VITALORA_SET_FLAG
    return settings;
}

// Returns a form the caller owns and must delete. The settings are attached before any caller runs
// load() or setreportfields() on it.
reppara* newForm()
{
    auto* form = new reppara;
    // The benchmarks delete the form themselves; were Qt also to delete it on close, that delete
    // would hit a freed object.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->heading = QStringLiteral("Every input");
    form->proc = QStringLiteral("printEveryInput");
    form->xrepsettings = everyInput();
    return form;
}

void BM_OpenFormWithEveryInputRemembered(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    upgradeSchema(dbConnection());
    {
        // An untimed first form is loaded and its controls saved, so that the timed forms below
        // find remembered values to read.
        reppara* first = newForm();
        first->load();
        saveTagMemo(first);
        delete first;
    }
    // Argument 0 takes the loadTagMemo path, argument 1 the loadControlsFromTagMemo path.
    const bool perControl = state.range(0) == 0;
    state.SetLabel((db.engine() + (perControl ? QStringLiteral(" one query per control") : QStringLiteral(" one query")))
                       .toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        reppara* form = newForm();
        // Setting up the fields stays outside the clock, so the two ways of reading the memory are
        // compared without the cost of building the form.
        form->setreportfields();
        state.ResumeTiming();
        if (perControl)
            loadTagMemo(form, {}, true);
        else
            loadControlsFromTagMemo(form);
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFormWithEveryInputRemembered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenWholeForm(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    upgradeSchema(dbConnection());
    {
        reppara* first = newForm();
        first->load();
        saveTagMemo(first);
        delete first;
    }
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state) {
        // Unlike the benchmark above, construction and the whole of load() are timed here; the
        // clock stops just for the delete.
        reppara* form = newForm();
        form->load();
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWholeForm)->Unit(benchmark::kMillisecond);

}  // namespace report_parameters_bench
