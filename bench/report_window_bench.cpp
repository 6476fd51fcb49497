// 2,000 receipt lines laid out by the report window into pages of the page model (header, footer,
// bold and wide codes), against the same lines only turned into text runs of fixed place.

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "printing/page_model.h"
#include "printing/report_window_pages.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace report_window_bench {

constexpr int kLines = 2000;

// Reads the bold codes from app(), so initPrinterCodes() has to run before it.
QStringList lines()
{
    QStringList all;
    for (int n = 1; n <= kLines; ++n) {
        // For n = 25 the text "  25  Service 25" is padded from 16 to 50 characters and 3750 is
        // right-aligned in 10, which makes a line of 60.
        QString line = QStringLiteral("%1  Service %2").arg(n, 4).arg(n).leftJustified(50) +
                       QString::number(150 * n).rightJustified(10);
        // The codes go around the padded line, so they don't eat into its 60 characters; 80 of the
        // 2,000 lines get them.
        if (n % 25 == 0)
            line = app().printerCodes.prnBoldOn + line + app().printerCodes.prnBoldOff;
        all << line;
    }
    return all;
}

void BM_ReportWindowLayout(benchmark::State& state)
{
    initPrinterCodes();
    app().headLines = {QStringLiteral("City Hospital"), QStringLiteral("MG Road"), QString(), QString()};
    const QStringList source = lines();
    const bool plain = state.range(0) == 0;
    state.SetLabel(plain ? "text runs only" : "report window pages");
    for (auto _ : state) {
        if (plain) {
            PrintedPage page;
            for (int n = 0; n < source.size(); ++n) {
                PageItem item;
                item.text = source[n];
                item.font.name = QStringLiteral("courier new");
                // The row wraps after 60 lines: n = 59 lies at 14260 and n = 60 is back at 100.
                // All the items still go into the one page, so this path does no page breaking.
                item.rect = QRect(600, (n % 60) * 240 + 100, textWidth(item.text, item.font), 240);
                page.items.append(item);
            }
            benchmark::DoNotOptimize(page);
        } else {
            // A new window for each pass keeps pages from piling up across iterations; its setup
            // is therefore part of the measured time.
            repwin r;
            r.setrepheader({QStringLiteral("OPD RECEIPT"), QStringLiteral("Patient: Ravi Kumar")});
            r.setpagefooter(2, {QStringLiteral("Thank you."), QStringLiteral("Cashier")});
            r.RequireContinuedtoNextPage();
            r.startreport(&r);
            for (const QString& line : source)
                r.printline(line);
            r.endrepo();
            benchmark::DoNotOptimize(r.book().model.pages.size());
        }
    }
    // Both paths handle kLines lines per iteration, so their items per second can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReportWindowLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace report_window_bench
