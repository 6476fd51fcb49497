// The PDF column report on 10,000 rows in 20 groups with group and grand totals: columns laid out,
// rows formatted, pages broken and the file written. Rows per second.

#include "data/ado_types.h"
#include "printing/pdf_report_writer.h"
#include "printing/report_runs.h"

#include <benchmark/benchmark.h>

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QUrl>

namespace pdf_report_bench {

// Feeds one prepared recordset, built once outside the timing, through a fresh column list and
// printPdfReport on each round. The row count must stay a multiple of 20 so that the rows split
// evenly into the 20 departments.
constexpr int kRows = 10000;

// Takes the finished file instead of a viewer.
class FileSink : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl&) {}
};

// Builds the rows in memory, with no database behind them. Cells lie in one flat list, row after
// row, so each row must append exactly four values in the order of the columns above.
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
        data->fields.append(f);
    }
    data->visibleCount = static_cast<int>(data->fields.size());
    for (int i = 0; i < kRows; ++i) {
        // Rows come out already in department order: with 500 rows a group, row 499 falls in
        // Department 00 and row 500 in Department 01.
        data->cells += QVariantList{QStringLiteral("Department %1").arg(i / (kRows / 20), 2, 10, QLatin1Char('0')),
                                    QStringLiteral("IP/%1").arg(i, 6, 10, QLatin1Char('0')),
                                    QStringLiteral("Patient number %1").arg(i), 100.0 + i};
        ++data->rows;
    }
    return Recordset(std::move(data));
}

static void BM_ReportRowsIntoPdf(benchmark::State& state)
{
    using namespace vitalora;
    QTemporaryDir folder;
    qputenv("VITALORA_HOME", folder.path().toLocal8Bit());
    FileSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
    const Recordset rows = bills();
    for (auto _ : state) {
        Recordset rs = rows;
        reportColumnList columns;
        addReportColumn(columns, QStringLiteral("No."), QStringLiteral("(SNO)"), 5);
        addReportColumn(columns, QStringLiteral("IP No."), QStringLiteral("patno"), 10);
        addReportColumn(columns, QStringLiteral("Patient"), QStringLiteral("pname"), 25);
        ReportColumnOptions totalled;
        // The amount is grouped by dept, a field of the rows that is not itself a printed column.
        totalled.grpfl = QStringLiteral("dept");
        totalled.totalled = true;
        addReportColumn(columns, QStringLiteral("Amount"), QStringLiteral("amt"), 12, totalled);
        ReportRunOptions options;
        options.headings[0] = QStringLiteral("Bill register");
        printPdfReport(columns, rs, options);
    }
    // The handler refers to the local sink, so it is removed before the sink goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReportRowsIntoPdf)->Unit(benchmark::kMillisecond);

#include "pdf_report_bench.moc"

}  // namespace pdf_report_bench
