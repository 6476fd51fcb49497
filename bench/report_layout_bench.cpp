// The layout engine on a long grouped report: 2,000 rows in 20 groups with group and report sums
// laid out into pages, and the same pages drawn into a PDF file. Rows per second.

#include "data/ado_types.h"
#include "printing/page_painter.h"
#include "printing/report_layout.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace report_layout_bench {

// Both loops multiply their iterations by this count, so items per second reads as rows per
// second. As a multiple of 20 it gives each department the same 100 rows.
constexpr int kRows = 2000;

vitalora::Recordset bills()
{
    using namespace vitalora;
    auto data = std::make_shared<Recordset::Data>();
    const std::pair<const char*, ColType> columns[] = {
        {"dept", ColType::VarChar}, {"patno", ColType::VarChar}, {"pname", ColType::VarChar}, {"amt", ColType::Double}};
    for (const auto& [name, type] : columns) {
        Field f;
        f.name = QString::fromLatin1(name);
        f.colType = type;
        f.type = adoTypeOf(type);
        // The fields' order here is the order in which each row's values must be listed below.
        data->fields.append(f);
    }
    data->visibleCount = static_cast<int>(data->fields.size());
    for (int i = 0; i < kRows; ++i) {
        // Neighbouring rows fall in different departments (row 0 in 00, row 1 in 01, row 20 in 00
        // again), so the grouping has to gather them. The zero padding makes text order match
        // number order: 02 sorts before 10.
        data->cells += QVariantList{QStringLiteral("Department %1").arg(i % 20, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("IP/%1").arg(i, 6, 10, QLatin1Char('0')),
                                    QStringLiteral("Patient number %1").arg(i), 100.0 + i};
        ++data->rows;
    }
    return Recordset(std::move(data));
}

void layout(vitalora::Report& r)
{
    using namespace vitalora;
    r.setDataSource(bills());
    Section& ph = r.Areas("PH").Sections(1);
    ph.AddTextObject("Bill register", 0, 0).Width = 10000;
    ph.ReportObjects(1).HorAlignment = crystal::CentreAlign;
    r.AddGroup(0, "dept", crystal::GroupEachValue, crystal::SortAscending);
    r.Areas("GH").Sections(1).AddFieldObject("{ado.dept}", 0, 100).Width = 4000;
    Section& d = r.Areas("D").Sections(1);
    d.AddRecordNumberObject(0, 0).Width = 600;
    d.AddFieldObject("{ado.patno}", 700, 0).Width = 1500;
    d.AddFieldObject("{ado.pname}", 2300, 0).Width = 4000;
    d.AddFieldObject("{ado.amt}", 7000, 0).Width = 1500;
    // Same offset and width as the amount column, so the sums stand under it. Department 00 holds
    // 100, 120, ... 2080, which sum to 109,000; the whole report comes to 2,199,000.
    r.Areas("GF").Sections(1).AddSummaryFieldObject("{ado.amt}", crystal::SummarySum, 7000, 0).Width = 1500;
    r.Areas("RF").Sections(1).AddSummaryFieldObject("{ado.amt}", crystal::SummarySum, 7000, 0).Width = 1500;
}

static void BM_LayoutIntoPages(benchmark::State& state)
{
    // Filled and designed once, ahead of the loop, so that only format() is timed.
    vitalora::Report r;
    layout(r);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.format());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LayoutIntoPages)->Unit(benchmark::kMillisecond);

static void BM_PagesIntoPdf(benchmark::State& state)
{
    vitalora::Report r;
    layout(r);
    // Formatted before the loop, which leaves only the PDF writing in the time.
    const vitalora::PageModel model = r.format();
    // Each pass writes the same file name; the folder is removed with its contents when this
    // object goes.
    QTemporaryDir folder;
    for (auto _ : state)
        vitalora::writePdf(model, folder.filePath(QStringLiteral("register.pdf")));
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["pages"] = static_cast<double>(model.pages.size());
}
BENCHMARK(BM_PagesIntoPdf)->Unit(benchmark::kMillisecond);

}  // namespace report_layout_bench
