// The detail revenue report form over a month (June) and over the year of the generated hospital
// (scale 1, dischargedYearHospital: a 200-bed hospital's year, about a million bill lines, nearly
// all in the year's report), printed through the text writer to a file, against a plain formatted
// loop over the same query, read forward, writing one line a row (bill, registration, date,
// patient, service, gross, concession, net) and the department's name where it changes to a file.
// The counter vs_raw is the report's time over the loop's, with its statements and each run's peak
// memory.

#include "bench_database.h"
#include "report_bench.h"

#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "printing/report_runs.h"
#include "reports/revenue_report_forms.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace detail_revenue_form_bench {

// The lines the report selects, in its order: OPD lines by their date, discharged IPD bills whole
// (without their cancelled lines), a line without a percentage having no concession.
SqlFragment detailLines(const QDate& from, const QDate& to)
{
    const QDateTime start = from.startOfDay();
    const QDateTime end = to.addDays(1).startOfDay();
    return SqlFragment(
        QStringLiteral(
            "select bills.patno, billtr.amt as gamt, billtr.amt * coalesce(billtr.consp, 0) / 100 as billconsamt, "
            "billtr.amt * (100 - coalesce(billtr.consp, 0)) / 100 as billamt, billtr.descr, billtr.bdate, "
            "dmast.name as dname, bills.billno, patient.name as pname from bills, billtr, service, dmast, patient "
            "where ((bills.typ in ('O','G') and billtr.bdate >= ? and billtr.bdate < ?) or (bills.typ = 'I' and "
            "(billtr.status is null or billtr.status <> 'C') and (billtr.cancel is null or billtr.cancel <> 'Y') and "
            "bills.disdate >= ? and bills.disdate < ?)) and bills.patno = billtr.patno and service.code = billtr.icode "
            "and dmast.code = service.grp and patient.code = bills.pcode order by dmast.code, billtr.bdate, billtr.") +
            QString::fromLatin1(kSurrogateKey),
        {start, end, start, end});
}

// One formatted line a row, with the widths of the form's defaults, and the department's name as
// a line of its own where it changes. The rows are read forward, one at a time, none kept.
qint64 plainLoop(const QDate& from, const QDate& to, const QString& path)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    double gross = 0, net = 0;
    QString department;
    const qint64 rows = forEachRow(detailLines(from, to), [&](const Recordset& rs) {
        const QString dname = nullToText(rs.value(QStringLiteral("dname")));
        if (dname != department) {
            department = dname;
            out.write(printerBytes(dname + QStringLiteral("\r\n"), "windows-1252"));
        }
        const double g = fieldNumber(rs, "gamt");
        const double c = fieldNumber(rs, "billconsamt");
        const double n = fieldNumber(rs, "billamt");
        gross += g;
        net += n;
        const QString line = padLeft(rs.value(QStringLiteral("billno")), 10) + u' ' +
                             padLeft(rs.value(QStringLiteral("patno")), 10) + u' ' +
                             QLocale::c().toString(toDateValue(rs.value(QStringLiteral("bdate"))),
                                                   QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral("   ") + padLeft(rs.value(QStringLiteral("pname")), 20) + u' ' +
                             padLeft(rs.value(QStringLiteral("descr")), 25) + u' ' +
                             formatAmount(g, amount::Decimals, false, true, 11) +
                             formatAmount(c, amount::Decimals, false, true, 9) +
                             formatAmount(n, amount::Decimals, false, true, 11) + QStringLiteral("\r\n");
        out.write(printerBytes(line, "windows-1252"));
    });
    benchmark::DoNotOptimize(gross + net);
    return rows;
}

// The form's report of the period to the text printer, the file given in its dialog.
qint64 formReport(const QDate& from, const QDate& to)
{
    ReportRequest r;
    r.kind = reportKind::TextPrint;
    r.inputs = {{QStringLiteral("kvdate1"), from.startOfDay()}, {QStringLiteral("kvDate2"), to.startOfDay()},
                {QStringLiteral("tdept"), QString()},           {QStringLiteral("txtbillno"), QStringLiteral("10")},
                {QStringLiteral("txtpatno"), QStringLiteral("10")}, {QStringLiteral("txtdate"), QStringLiteral("12")},
                {QStringLiteral("txtname"), QStringLiteral("20")},  {QStringLiteral("txtserv"), QStringLiteral("25")},
                {QStringLiteral("kvgross"), QStringLiteral("11")},  {QStringLiteral("kvcons"), QStringLiteral("9")}};
    std::optional<ReportDefinition> report = buildReport(detailRevenueFormReport(), r);
    if (!report)
        return 0;
    const qint64 rows = report->rows.recordCount();
    runReport(r.kind, report->columns, report->rows, report->options);
    return rows;
}

void BM_DetailRevenueForm(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::dischargedYearHospital();
    bench::installQuietDialogs();
    initPrinterCodes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("detail_revenue.txt"));
    bench::installPrinterFile(path);
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() +
                    (raw ? QStringLiteral(" plain formatted loop ") : QStringLiteral(" detail revenue form ")) +
                    period.name)
                       .toStdString());
    bench::timeWithFigures(
        state, [&] { return plainLoop(period.from, period.to, path); },
        [&] { return formReport(period.from, period.to); }, "lines");
}

// A year's run takes most of a minute on PostgreSQL: one run each.
BENCHMARK(BM_DetailRevenueForm)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace detail_revenue_form_bench
