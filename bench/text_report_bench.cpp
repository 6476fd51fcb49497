// A 100,000-row grouped fixed-width report written through the text writer to a file, against a
// plain formatted loop writing the same rows to a file in the same run.

#include "data/app_state.h"
#include "data/ado_types.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "printing/fixed_width_report.h"
#include "printing/text_printer.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace text_report_bench {

// Rows written in each pass by both sides. SetItemsProcessed multiplies by it, which makes the
// rows per second of the two runs comparable.
constexpr int kRows = 100000;

// Builds the rows in memory, with no database behind them. The order of the field calls fixes the
// column positions: the plain loop reads by position (1 name, 2 date, 3 amount), the report by
// field name.
Recordset rows()
{
    auto data = std::make_shared<Recordset::Data>();
    auto field = [&](const char* name, ColType type) {
        Field f;
        f.name = QString::fromLatin1(name);
        f.colType = type;
        f.type = adoTypeOf(type);
        data->fields.append(f);
    };
    field("dept", ColType::VarChar);
    field("pname", ColType::VarChar);
    field("bdate", ColType::DateTime);
    field("amt", ColType::Double);
    data->visibleCount = 4;
    const QDateTime day(QDate(2024, 1, 1), QTime(9, 0));
    for (int i = 0; i < kRows; ++i) {
        // The values go in row by row, in field order. Departments come in unbroken runs of
        // 10,000: row 9,999 still has "Department 0" and row 10,000 opens "Department 1", which
        // gives ten groups. Row 3 is dated 09:03 with amount 3.75.
        data->cells += {QStringLiteral("Department %1").arg(i / 10000), QStringLiteral("Patient name %1").arg(i),
                        day.addSecs(i * 60), i * 1.25};
        ++data->rows;
    }
    return Recordset(std::move(data));
}

void BM_TextReport(benchmark::State& state)
{
    initPrinterCodes();
    app().pageLeft = 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    const Recordset source = rows();
    const bool plain = state.range(0) == 0;
    state.SetLabel(plain ? "plain formatted loop" : "fixed-width report");
    for (auto _ : state) {
        // Each pass walks a recordset of its own, because moveNext has run the one before it to
        // its end. The copy is inside the timed loop for both sides.
        Recordset rs(std::make_shared<Recordset::Data>(*source.data()));
        if (plain) {
            QFile out(path);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            double total = 0;
            for (int n = 1; !rs.eof(); rs.moveNext(), ++n) {
                const double amt = toNumber(rs.value(3));
                total += amt;
                // The widths 6, 20, 9 and 12 repeat those of the report's columns below; the date
                // fills 9 as in "01/Jan/24". Change them together, or the two sides no longer
                // write comparable rows.
                const QString line = QStringLiteral(" %1 %2 %3 %4\r\n")
                                         .arg(n, 6)
                                         .arg(padLeft(rs.value(1), 20))
                                         .arg(QLocale::c().toString(rs.value(2).toDateTime(), QStringLiteral("dd/MMM/yy")))
                                         .arg(formatAmount(amt, amount::Decimals, false, true, 12));
                out.write(printerBytes(line, "windows-1252"));
            }
            // The total is never written out; without this the compiler could drop the additions.
            benchmark::DoNotOptimize(total);
        } else {
            printdos report;
            report.rs = rs;
            // Adds one column, keyed by its position as text ("0", "1", ...). A true total asks
            // for both the subtotal and the grand total.
            auto column = [&](const char* caption, const char* field, int width, const QString& group, bool total) {
                auto c = std::make_shared<prnclass>();
                c->CAPTION = QString::fromLatin1(caption);
                c->varname = QString::fromLatin1(field);
                c->Length = static_cast<qint16>(width);
                c->extendbeyondlimit = c->Length;
                c->grpfl = group;
                c->subtotal = c->gtotal = total ? QStringLiteral("Y") : QStringLiteral("N");
                c->showdecimal = true;
                c->DECIMALPLACES = -1;
                report.COLL.add(c, QString::number(report.COLL.count()));
            };
            column("No.", "(SNO)", 6, {}, false);
            column("Patient", "pname", 20, {}, false);
            column("Date", "bdate", 9, {}, false);
            column("Amount", "amt", 12, QStringLiteral("dept"), true);
            report.labelcoll = std::make_shared<labelTotalList>();
            report.labelcoll->add(labelTot(), QStringLiteral("amt"));
            report.showgt = true;
            report.repohd = QStringLiteral("Collections");
            printclass writer;
            writer.openTarget(path, true);
            report.ShowReport(writer);
            writer.endrepo();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TextReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace text_report_bench
