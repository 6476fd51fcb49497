// The department-wise OPD collection summary of one month on the generated hospital (scale 0.1:
// about five weeks at a 200-bed hospital's daily volume), against one grouped query over the same
// live payments and the lines they paid as the summary counts them (dated in the period, an amount
// above 0, a service), with the period's payments, refunds and credit notes summed by kind and mode
// as the summary's footer prints them, read through. The counter vs_raw is the summary's time over
// the grouped query's. Every receipt is made a payment and every line paid by its registration's
// first receipt, so that the month's receipts spread over their lines.

#include "bench_database.h"
#include "report_bench.h"
#include "hospital_data.h"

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

using RevenueHospital = bench::GeneratedHospital;

RevenueHospital& revenueHospital()
{
    return bench::generatedHospital(QStringLiteral("revenue"), 0.1, [] {
        // The generated receipts carry no kind and the lines no receipt: each payment becomes a
        // receipt (PA) and each line is paid by its registration's first receipt.
        executeQuery(SqlFragment(QStringLiteral("update PAYMENT set ptype = 'PA'")));
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLTR set rectno = (select min(payment.rectno) from payment where payment.patno = BILLTR.patno)")));
        bench::installQuietDialogs();
    });
}

qint64 groupedRows(const QDate& from, const QDate& to, bool sqlite)
{
    QStringList codes;
    for (int kind : {payment_kind::Payments, payment_kind::Refunds, payment_kind::Credits})
        codes += paymentKindCodes(kind);
    const SqlFragment kinds = sqlInList(codes, false, false, QString(), true);
    return bench::countPeriodRows(
        QStringLiteral(
            "select service.grp, null as paymode, count(billtr.patno), sum(billtr.amt), "
            "sum(billtr.amt * (100 - coalesce(billtr.consp, 0)) / 100), sum(payment.amt) "
            "from payment left join billtr on payment.rectno = billtr.rectno and billtr.amt > 0 and "
            "trim(billtr.icode) <> '' and billtr.bdate >= ? and billtr.bdate < ? left join service on "
            "service.code = billtr.icode where payment.bdate >= ? and payment.bdate < ? and (payment.cancel is null "
            "or payment.cancel <> 'Y') group by service.grp "
            "union all select ptype, paymode, count(*), sum(amt), 0.0, 0.0 from payment where bdate >= ? and "
            "bdate < ? and ptype in ") + kinds.text +
            QStringLiteral(" and (cancel is null or cancel <> 'Y') group by ptype, paymode"),
        from, to, sqlite, 3, kinds.values);
}

qint64 summaryRows(const QDate& from, const QDate& to)
{
    return bench::reportRowCount(deptCollectionSummaryReport(), from, to);
}

void BM_DeptCollectionSummaryMonth(benchmark::State& state)
{
    RevenueHospital& h = revenueHospital();
    const QDate from = h.figures.firstDay.addDays(5);
    const QDate to = from.addDays(29);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one grouped query") : QStringLiteral(" collection summary")))
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    bench::timeAgainstPlainQuery(
        state, [&] { return groupedRows(from, to, sqlite); }, [&] { return summaryRows(from, to); }, "departments");
}

BENCHMARK(BM_DeptCollectionSummaryMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace revenue_reports_bench
