// The balance payment report of a month (June) and of a year on the generated hospital (scale 1,
// collectionYearHospital: about 150,000 OPD registrations and 8,000 admissions discharged on their
// bills' dates, 250,000 payments, refunds and credit notes), "as on" the period's last day,
// against one query of the same rows and figures (each registration's patient, panel, first
// receipt, amount and line concession, and its live payments, credit notes, refunds and debit
// notes up to the "as on" day) read through. The counter vs_raw is the report's time over the raw
// query's, with its statements and each run's peak memory.

#include "bench_database.h"
#include "report_bench.h"
#include "hospital_data.h"

#include "data/app_state.h"
#include "reports/balance_report.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace {

BalanceSelection periodSelection(const bench::BenchPeriod& period)
{
    BalanceSelection s;
    s.from = period.from;
    s.to = period.to;
    s.asOn = period.to;
    return s;
}

// The same rows and figures in one statement: the registrations of the period with their patients'
// names, their panels' names, their live lines' net and concession and their first line's receipt
// (grouped once), and their live payment sums by kind up to the "as on" day (grouped once).
qint64 rawBalanceRows(const BalanceSelection& s, bool sqlite)
{
    const QString registrations =
        QStringLiteral("(b.typ in ('O','G') and b.bdate >= ? and b.bdate < ?) or (b.typ = 'I' and b.discharge = 'Y' and "
                       "b.disdate >= ? and b.disdate < ?)");
    const QString live = QStringLiteral("(t.status is null or t.status <> 'C')");
    QSqlQuery q(dbConnection().database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
                  "select b.patno, b.pcode, pt.name, b.billno, b.bdate, b.disdate, b.typ, (select max(name) from panel "
                  "where panel.code = b.panel), case when b.typ = 'I' then b.amt else l.amount end, l.concession, "
                  "l.receipt, ps.paid, ps.credit, ps.refund, ps.debit from bills b left outer join patient pt on "
                  "pt.code = b.pcode left outer join (select t.patno, sum(case when %2 then t.amt * (100 - "
                  "coalesce(t.consp, 0)) / 100 end) as amount, sum(case when %2 then t.amt * coalesce(t.consp, 0) / "
                  "100 end) as concession, min(t.rectno) as receipt from billtr t where t.patno in (select b.patno from "
                  "bills b where %1) group by t.patno) l on l.patno = b.patno left outer join (select p.patno, "
                  "sum(case when p.ptype in ('PA','FI','AD','FS','BD','PV') then p.amt else 0 end) as paid, "
                  "sum(case when p.ptype in ('CR','BK','CA') then p.amt else 0 end) as credit, "
                  "sum(case when p.ptype = 'RF' then p.amt else 0 end) as refund, "
                  "sum(case when p.ptype in ('DB','DK') then p.amt else 0 end) as debit from payment p where p.patno "
                  "in (select b.patno from bills b where %1) and p.bdate < ? and (p.cancel is null or p.cancel <> "
                  "'Y') group by p.patno) ps on ps.patno = b.patno where %1 order by b.bdate, b.patno, b.pcode")
                  .arg(registrations, live));
    const QDateTime from(s.from, QTime(0, 0));
    const QDateTime to(s.to.addDays(1), QTime(0, 0));
    const QDateTime asOn(s.asOn.addDays(1), QTime(0, 0));
    // SQLite keeps dates as "yyyy-MM-dd HH:mm:ss" texts, which is how the data layer binds them.
    for (const QDateTime& v : {from, to, from, to, from, to, from, to, asOn, from, to, from, to})
        q.addBindValue(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    q.exec();
    return bench::readThrough(q);
}

void BM_BalanceReport(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const BalanceSelection s = periodSelection(period);
    const bool raw = state.range(0) == 0;
    state.SetLabel(
        (h.db.engine() + (raw ? QStringLiteral(" one raw query ") : QStringLiteral(" balance report ")) + period.name)
            .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    bench::timeWithFigures(
        state, [&] { return rawBalanceRows(s, sqlite); }, [&] { return qint64(balanceRows(s).size()); },
        "registrations");
}

BENCHMARK(BM_BalanceReport)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
