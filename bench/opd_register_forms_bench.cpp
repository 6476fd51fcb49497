// The OPD register and missing numbers forms on a year's hospital (scale 1): the register of June
// and of the whole year with every registration (the year about a million lines, far past the old
// 32,767-line limit), numbered into its work table, against one raw query giving the same lines
// read through; and the walk of a year's receipt series for missing numbers (single gaps, and one
// long gap as a range), against the raw select of the same numbers (counter vs_raw: the report's
// time over the query's).

#include "bench_database.h"
#include "report_bench.h"

#include "data/connection.h"
#include "data/driver_handle.h"
#include "data/queries.h"
#include "reports/opd_register_forms.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace opd_register_forms_bench {

bench::GeneratedHospital& registerHospital()
{
    return bench::generatedHospital(QStringLiteral("opd register"), 1.0, [] {
        // The generated receipts carry no kind: each becomes a payment (PA). Every 997th receipt is
        // taken out (a gap of one) and so is a run of 600 (a long gap).
        executeQuery(SqlFragment(QStringLiteral("update PAYMENT set ptype = 'PA'")));
        executeQuery(SqlFragment(QStringLiteral("delete from PAYMENT where sno = 1 and rectno in ("
                                                "select rectno from PAYMENT order by rectno limit 600 offset 5000)")));
        executeQuery(SqlFragment(QStringLiteral("delete from PAYMENT where rectno in (select rectno from PAYMENT "
                                                "where ptype = 'PA' and cast(substr(rectno, 2) as integer) % 997 = 0)")));
        bench::installQuietDialogs();
    });
}

qint64 rawRegisterLines(const QDate& from, const QDate& to, bool sqlite)
{
    return bench::countPeriodRows(
        QStringLiteral("select billtr.username, billtr.BDATE, consmast.NAME, billtr.AMT, bills.pcode, bills.PANEL,"
                       " patient.NAME, patient.SEX, patient.AGE, patient.MONS, billtr.visitno, bills.PATNO"
                       " from billtr inner join bills on bills.patno = billtr.patno"
                       " inner join patient on patient.CODE = bills.PCODE"
                       " inner join consmast on consmast.CODE = billtr.CONS"
                       " where billtr.BDATE >= ? and billtr.BDATE < ?"
                       " and (billtr.STATUS is null or billtr.STATUS <> 'C') order by billtr.BDATE, billtr.patno"),
        from, to, sqlite);
}

// Arg 1: the register's rows as the writer gets them; Arg 2: the same printed to a file as a
// clerk's Print prints them. Each run's peak resident memory is measured apart from the hospital's
// (counters peak_rss_mb, run_peak_mb).
void BM_OpdRegisterYear(benchmark::State& state)
{
    bench::GeneratedHospital& h = registerHospital();
    const QDate from = h.figures.firstDay;
    const QDate to = h.figures.lastDay;
    const bool sqlite = h.db.engine() == u"sqlite";
    const QVariantMap inputs{{"tdatefrom", from.startOfDay()}, {"tdateto", to.startOfDay()}, {"Check1", true}};
    bench::timeYearReport(state, h.db.engine(), QStringLiteral("OPD register"),
                          [&] { return rawRegisterLines(from, to, sqlite); }, opdRegisterFormReport(), from, to, inputs,
                          "lines");
    if (state.counters["lines"] <= 32767)
        state.SkipWithError("the register did not pass 32,767 lines");
}
BENCHMARK(BM_OpdRegisterYear)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

// The register of a month (June) against the same raw query, with its statements and each run's
// peak memory.
void BM_OpdRegisterMonth(benchmark::State& state)
{
    bench::GeneratedHospital& h = registerHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, false);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one raw query ") : QStringLiteral(" OPD register ")) +
                    period.name)
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const QVariantMap inputs{
        {"tdatefrom", period.from.startOfDay()}, {"tdateto", period.to.startOfDay()}, {"Check1", true}};
    bench::timeWithFigures(
        state, [&] { return rawRegisterLines(period.from, period.to, sqlite); },
        [&] { return bench::reportRowCount(opdRegisterFormReport(), period.from, period.to, inputs); }, "lines");
}
BENCHMARK(BM_OpdRegisterMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

qint64 rawReceiptNumbers()
{
    QSqlQuery q(driverDatabase(dbConnection()));
    q.setForwardOnly(true);
    q.exec(QStringLiteral("select rectno from payment where ptype in ('PA','FI','AD','FS','BD','PV') order by rectno"));
    return bench::readThrough(q);
}

void BM_MissingReceiptNumbersYear(benchmark::State& state)
{
    bench::GeneratedHospital& h = registerHospital();
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one raw select") : QStringLiteral(" missing numbers")))
                       .toStdString());
    const QVariantMap inputs{{"Option5", true}, {"Text1", QString()}};
    qint64 missing = 0;
    bench::timeAgainstPlainQuery(
        state, rawReceiptNumbers,
        [&] {
            missing = bench::reportRowCount(missingNumbersReport(), h.figures.firstDay, h.figures.lastDay, inputs);
            return missing;
        },
        "missing_lines");
    if (!raw) {
        state.counters["receipts"] = double(rawReceiptNumbers());
        if (missing == 0)
            state.SkipWithError("the walk found no gap");
    }
}
BENCHMARK(BM_MissingReceiptNumbersYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace opd_register_forms_bench
