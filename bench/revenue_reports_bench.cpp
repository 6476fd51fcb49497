// The department-wise OPD collection summary of a month and of a year on the generated hospital
// (scale 1: a 200-bed hospital's year, collectionYearHospital), against plain statements that work
// out the same departments: the lines each live receipt of the period paid (dated in the period, an
// amount above 0, a service) summed by receipt and department, a receipt whose lines do not add up
// to it within 1 put whole on the department of its first line, a receipt without lines on Previous
// OPD, IPD Collection or Refunds; with the period's payments, refunds and credit notes summed by
// kind and mode as the summary's footer prints them. The counter vs_raw is the summary's time over
// the plain statements', with the summary's statements and each run's peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "billing/payment_kinds.h"
#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "reports/revenue_reports.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace revenue_reports_bench {

qint64 groupedRows(const QDate& from, const QDate& to, bool sqlite)
{
    // The period's lines summed by receipt and department (a blank department is MISC), each
    // receipt's line nets beside its amount: a receipt whose lines add up to it within 1 spreads
    // over its departments, one that does not goes whole to the department of its first line, and
    // a receipt that paid no line goes to Previous OPD or IPD Collection by its registration's kind
    // when a payment, or to Refunds, less, when a refund.
    const QVariantList period = bench::periodValues(from, to, sqlite);
    const SqlFragment payments = sqlInList(paymentKindCodes(payment_kind::Payments), false, false, QString(), true);
    const SqlFragment refunds = sqlInList(paymentKindCodes(payment_kind::Refunds), false, false, QString(), true);
    // The lines are found through the period's receipts on SQLite (BILLTR has no index on its date)
    // and read by their date on PostgreSQL, grouped by the receipt number as text.
    const QString linesFrom =
        sqlite ? QStringLiteral("from payment join billtr on billtr.rectno = payment.rectno left join service on "
                                "service.code = billtr.icode where payment.bdate >= ? and payment.bdate < ? and "
                                "(payment.cancel is null or payment.cancel <> 'Y') and ")
               : QStringLiteral("from billtr left join service on service.code = billtr.icode where ");
    const QString lines =
        QStringLiteral("with l as (select cast(billtr.rectno as text) as rectno, "
                       "coalesce(nullif(trim(service.grp), ''), 'MISC') as grp, sum(coalesce(billtr.qty, 0)) as qty, "
                       "sum(billtr.amt) as gross, sum(billtr.amt * (100 - coalesce(billtr.consp, 0)) / 100) as net, "
                       "min(billtr.zrowid) as firstline ") +
        linesFrom +
        QStringLiteral(
            "billtr.bdate >= ? and billtr.bdate < ? and billtr.amt > 0 and trim(billtr.icode) <> '' group by 1, 2), "
            "w as (select l.*, sum(l.net) over (partition by l.rectno) as receiptnet, min(l.firstline) over "
            "(partition by l.rectno) as receiptfirst from l), "
            "p as (select cast(payment.rectno as text) as rectno, payment.amt, payment.ptype, bills.typ from payment "
            "left join bills on bills.patno = payment.patno where payment.bdate >= ? and payment.bdate < ? and "
            "(payment.cancel is null or payment.cancel <> 'Y')) "
            "select w.grp, sum(w.qty), sum(case when abs(w.receiptnet - payment.amt) > 1 then payment.amt else "
            "w.gross end), sum(case when abs(w.receiptnet - payment.amt) > 1 then payment.amt else w.net end) from w "
            "join payment on payment.rectno = w.rectno where payment.bdate >= ? and payment.bdate < ? and "
            "(payment.cancel is null or payment.cancel <> 'Y') and (abs(w.receiptnet - payment.amt) <= 1 or "
            "w.firstline = w.receiptfirst) group by w.grp "
            "union all select case when p.ptype in ") +
        payments.text +
        QStringLiteral(" then case when p.typ in ('O', 'G') then 'Previous OPD' else 'IPD Collection' end else "
                       "'Refunds' end, count(*), sum(case when p.ptype in ") +
        payments.text + QStringLiteral(" then p.amt else -p.amt end), sum(case when p.ptype in ") + payments.text +
        QStringLiteral(" then p.amt else -p.amt end) from p where not exists (select 1 from l where l.rectno = "
                       "p.rectno) and (p.ptype in ") +
        payments.text + QStringLiteral(" or p.ptype in ") + refunds.text + QStringLiteral(") group by 1");
    const qint64 departments = bench::readKept(lines, (sqlite ? period : QVariantList()) + period + period + period +
                                                          payments.values + payments.values + payments.values +
                                                          payments.values + refunds.values);
    const SqlFragment kinds = bench::collectionKindCodes();
    return departments +
           bench::countPeriodRows(QStringLiteral("select ptype, paymode, count(*), sum(amt) from payment where bdate "
                                                 ">= ? and bdate < ? and ptype in ") +
                                      kinds.text +
                                      QStringLiteral(" and (cancel is null or cancel <> 'Y') group by ptype, paymode"),
                                  from, to, sqlite, 1, kinds.values);
}

qint64 summaryRows(const QDate& from, const QDate& to)
{
    return bench::reportRowCount(deptCollectionSummaryReport(), from, to);
}

void BM_DeptCollectionSummary(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() +
                    (raw ? QStringLiteral(" plain departments ") : QStringLiteral(" department collection summary ")) +
                    period.name)
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const double mean = bench::timeWithFigures(
        state, [&] { return groupedRows(period.from, period.to, sqlite); },
        [&] { return summaryRows(period.from, period.to); }, "departments");
    bench::setOwnStatementsRatio(state, [&] { summaryRows(period.from, period.to); }, mean);
}

BENCHMARK(BM_DeptCollectionSummary)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace revenue_reports_bench
