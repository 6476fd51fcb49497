// Start-up on a current database, from opening it to the main window shown, step by step: opening
// the connection, the schema upgrade, the default rows, seeding the settings catalogues, loading the
// settings cache, the page headings, and building and showing the main window with its menu tree;
// then the whole sequence in one run. The login is the user's own time and is left out.

#include "bench_database.h"

#include "core/admin_challenge_form.h"
#include "core/main_window.h"
#include "core/money_acts.h"
#include "core/page_headings.h"
#include "core/startup.h"
#include "data/app_state.h"
#include "data/common_settings.h"
#include "data/default_data.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "ui/qt_dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

using namespace vitalora;

namespace main_window_bench {

// Message boxes are written out and answered OK: a benchmark has nobody to answer them.
class PrintedDialogs : public QtDialogs {
public:
    MsgResult message(const QString& text, MsgButtons, MsgIcon, const QString&, int) override
    {
        fprintf(stderr, "message: %s\n", qPrintable(text));
        return MsgResult::Ok;
    }
};

// A database brought up once as the first start leaves it, with a logged-in manager.
class CurrentDatabase {
public:
    CurrentDatabase()
    {
        registerAll();
        registerStartupForms();
        registerMainWindowForms();
        installWidgetPorts();
        installDialogs(std::make_unique<PrintedDialogs>());
        upgradeSchema(dbConnection());
        insertDefaultData(QStringLiteral("first-password"));
        defineSettings();
        defineCommonSettings();
        loadTuningCache();
        app().currentUser = QStringLiteral("ZEV");
        setLoggedInRole(QStringLiteral("MANAGER"));
    }
    QString engine() const { return db_.engine(); }

private:
    bench::BenchDatabase db_;
};

void showMainWindow()
{
    MDIForm1 window;
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.menuItems().size());
}

void BM_OpenDatabase(benchmark::State& state)
{
    CurrentDatabase db;
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state) {
        Connection c;
        c.open(app().connectString, app().databaseType);
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);

void BM_SchemaUpgrade(benchmark::State& state)
{
    CurrentDatabase db;
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(upgradeSchema(dbConnection()));
}
BENCHMARK(BM_SchemaUpgrade)->Unit(benchmark::kMillisecond);

void BM_DefaultRows(benchmark::State& state)
{
    CurrentDatabase db;
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state)
        insertDefaultData(QStringLiteral("first-password"));
}
BENCHMARK(BM_DefaultRows)->Unit(benchmark::kMillisecond);

void BM_SettingsSeeding(benchmark::State& state)
{
    CurrentDatabase db;
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state) {
        defineSettings();
        defineCommonSettings();
    }
}
BENCHMARK(BM_SettingsSeeding)->Unit(benchmark::kMillisecond);

void BM_SettingsCache(benchmark::State& state)
{
    CurrentDatabase db;
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state)
        loadTuningCache();
}
BENCHMARK(BM_SettingsCache)->Unit(benchmark::kMillisecond);

void BM_PageHeadings(benchmark::State& state)
{
    CurrentDatabase db;
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state)
        loadPageHeadSettings();
}
BENCHMARK(BM_PageHeadings)->Unit(benchmark::kMillisecond);

void BM_MainWindowBuilt(benchmark::State& state)
{
    CurrentDatabase db;
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state) {
        MDIForm1 window;
        benchmark::DoNotOptimize(window.menuItems().size());
    }
}
BENCHMARK(BM_MainWindowBuilt)->Unit(benchmark::kMillisecond);

void BM_MainWindowShown(benchmark::State& state)
{
    CurrentDatabase db;
    state.SetLabel(db.engine().toStdString());
    for (auto _ : state)
        showMainWindow();
}
BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);

void BM_WholeStartup(benchmark::State& state)
{
    CurrentDatabase db;
    state.SetLabel(db.engine().toStdString());
    const QString connectString = app().connectString;
    const QString type = app().databaseType;
    for (auto _ : state) {
        dbConnection().close();
        dbConnection().open(connectString, type);
        upgradeSchema(dbConnection());
        insertDefaultData(QStringLiteral("first-password"));
        defineSettings();
        defineCommonSettings();
        loadTuningCache();
        loadPageHeadSettings();
        showMainWindow();
    }
}
BENCHMARK(BM_WholeStartup)->Unit(benchmark::kMillisecond);

}  // namespace main_window_bench