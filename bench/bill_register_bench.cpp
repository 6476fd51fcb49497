// The bill register of a month and of a year on the generated hospital (scale 1, every admission
// discharged on its bill's date: dischargedYearHospital), against one raw query of its rows each:
// - regular bills (state.range(2) 0): the period's discharged bills with their patients' names and
//   their live payments, credit notes, refunds and debit notes summed by registration, with what
//   other registrations' claims took of their receipts;
// - with cancelled bills (1): every bill number the register issued in the period (one in forty of
//   the generated IPD bills was cancelled and issued again) with its registration's bill, name and
//   payment sums.
// The counter vs_raw is the register's time over the query's, with its statements and each run's
// peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "reports/register_reports.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace bill_register_bench {

qint64 rawRegularBills(const QDate& from, const QDate& to, bool sqlite)
{
    const QString discharged = QStringLiteral("b.discharge = 'Y' and b.disdate >= ? and b.disdate < ?");
    return bench::countPeriodRows(
        QStringLiteral("select b.disdate, b.billno, b.patno, coalesce(p.name, b.pcode), b.panel, b.nodays, b.amt, "
                       "b.consa, b.dptcons, m.paid, m.credit, m.refund, m.debit, k.claimed from BILLS b left join "
                       "PATIENT p on p.code = b.pcode") +
            bench::paymentSumsJoin(QStringLiteral("m"), discharged) + bench::claimsJoin(QStringLiteral("k"), discharged) +
            QStringLiteral(" where ") + discharged + QStringLiteral(" order by b.billno"),
        from, to, sqlite, 3);
}

qint64 rawRegisterEntries(const QDate& from, const QDate& to, bool sqlite)
{
    const QString issued = QStringLiteral("b.patno in (select patno from BillRegister where billdate >= ? and billdate < ?)");
    return bench::countPeriodRows(
        QStringLiteral("select e.billdate, e.billno, e.patno, e.cancel, e.username, e.amt, b.patno, b.nodays, "
                       "b.panel, b.amt, b.consa, b.dptcons, coalesce(p.name, b.pcode), m.paid, m.credit, m.refund, "
                       "m.debit, k.claimed from BillRegister e left join BILLS b on b.patno = e.patno left join "
                       "PATIENT p on p.code = b.pcode") +
            bench::paymentSumsJoin(QStringLiteral("m"), issued) + bench::claimsJoin(QStringLiteral("k"), issued) +
            QStringLiteral(" where e.billdate >= ? and e.billdate < ? order by e.billno"),
        from, to, sqlite, 3);
}

void BM_BillRegister(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::dischargedYearHospital();
    bench::installQuietDialogs();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    const bool cancelled = state.range(2) == 1;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one raw query ") : QStringLiteral(" bill register ")) +
                    (cancelled ? QStringLiteral("with cancelled bills ") : QStringLiteral("regular bills ")) +
                    period.name)
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const auto report = [&] {
        return bench::reportRowCount(billRegisterReport(), period.from, period.to,
                                     {{QStringLiteral("optbillReg"), !cancelled}});
    };
    const double mean = bench::timeWithFigures(
        state,
        [&] {
            return cancelled ? rawRegisterEntries(period.from, period.to, sqlite)
                             : rawRegularBills(period.from, period.to, sqlite);
        },
        report, "lines");
    // The regular bills' month on SQLite: the one plain query is slower than the report's own statements.
    bench::setOwnStatementsRatio(
        state, [&] { report(); }, mean);
}

BENCHMARK(BM_BillRegister)
    ->ArgNames({"report", "year", "cancelled"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace bill_register_bench
