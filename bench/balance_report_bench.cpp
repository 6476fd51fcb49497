// The balance payment report of a month (June) and of a year on the generated hospital (scale 1,
// collectionYearHospital: about 150,000 OPD registrations and 8,000 admissions discharged on their
// bills' dates, 250,000 payments, refunds and credit notes), "as on" the period's last day,
// against one query of the same rows and figures read through: each registration's patient, panel,
// first receipt, amount and line concession, its live payments, credit notes, refunds and debit
// notes up to the "as on" day and its balance, only the registrations whose balance is not settled
// (the report prints no settled row). Before timing, both sides' row count and totals of amount,
// paid, credit, refund, debit and balance are compared to the paisa. The counter vs_raw is the
// report's time over the raw query's, with its statements and each run's peak memory.

#include "bench_database.h"
#include "report_bench.h"
#include "hospital_data.h"

#include "billing/bill_amount.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "data/sql_dialect_helpers.h"
#include "reports/balance_report.h"

#include <QSqlQuery>
#include <array>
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

// Rows, then the totals of amount, paid, credit, refund, debit and balance, in paise.
using BalanceFigures = std::array<qint64, 7>;

qint64 paise(double amount)
{
    return qRound64(amount * 100);
}

// The same rows and figures in one statement: the registrations of the period with their patients'
// names, their panels' names, their live lines' net and concession and their first line's receipt
// (grouped once), and their live payment sums by kind up to the "as on" day (grouped once); each
// amount brought to paise as the report brings it (an OPD bill's line concession as its save
// rounded it), the balance from them, and only the rows whose balance is not nil, as the report
// prints them.
BalanceFigures rawBalanceFigures(const BalanceSelection& s, bool sqlite)
{
    // The kind only filters, as in the report: the dates' indexes find the period's registrations.
    const QString kind = dbConnection().dialect().filterOnly(QStringLiteral("b.typ"));
    const QString registrations = QStringLiteral("(") + kind +
                                  QStringLiteral(" in ('O','G') and b.bdate >= ? and b.bdate < ?) or (") + kind +
                                  QStringLiteral(" = 'I' and b.discharge = 'Y' and b.disdate >= ? and b.disdate < ?)");
    const QString live = QStringLiteral("(t.status is null or t.status <> 'C')");
    const auto inPaise = [](const QString& value) { return roundHalfEvenSql(value, 2); };
    const QString amount =
        inPaise(QStringLiteral("case when b.typ = 'I' then b.amt else coalesce(l.amount, 0.0) + coalesce(l.concession, "
                               "0.0) - ") +
                roundHalfEvenSql(QStringLiteral("coalesce(l.concession, 0.0)"), opdConcessionDecimals()) +
                QStringLiteral(" end"));
    QStringList money{amount + QStringLiteral(" as amount")};
    for (const char* column : {"paid", "credit", "refund", "debit"})
        money.append(inPaise(QStringLiteral("coalesce(ps.%1, 0.0)").arg(QLatin1String(column))) +
                     QStringLiteral(" as ") + QLatin1String(column));
    const QString rows = QStringLiteral(
        "select b.patno, b.pcode, pt.name, b.billno, b.bdate, b.disdate, b.typ, (select max(name) from panel "
        "where panel.code = b.panel) as panel, l.receipt, %3 from bills b left outer join patient pt on "
        "pt.code = b.pcode left outer join (select t.patno, sum(case when %2 then t.amt * (100 - "
        "coalesce(t.consp, 0)) / 100 end) as amount, sum(case when %2 then t.amt * coalesce(t.consp, 0) / "
        "100 end) as concession, min(t.rectno) as receipt from billtr t where t.patno in (select b.patno from "
        "bills b where %1) group by t.patno) l on l.patno = b.patno left outer join (select p.patno, "
        "sum(case when p.ptype in ('PA','FI','AD','FS','BD','PV') then p.amt else 0 end) as paid, "
        "sum(case when p.ptype in ('CR','BK','CA') then p.amt else 0 end) as credit, "
        "sum(case when p.ptype = 'RF' then p.amt else 0 end) as refund, "
        "sum(case when p.ptype in ('DB','DK') then p.amt else 0 end) as debit from payment p where p.patno "
        "in (select b.patno from bills b where %1) and p.bdate < ? and (p.cancel is null or p.cancel <> "
        "'Y') group by p.patno) ps on ps.patno = b.patno where %1")
                             .arg(registrations, live, money.join(QStringLiteral(", ")));
    const QString balance = inPaise(QStringLiteral("x.amount - x.paid - x.credit + x.refund + x.debit"));
    // The rows are made once (materialized) and then filtered on their balance: with the filter
    // pulled into the joins PostgreSQL plans the month several times slower than the rows alone.
    const QString sql = QStringLiteral("with x as materialized (%2) select * from (select x.*, %1 as balance from x) y "
                                       "where y.balance <> 0 order by y.bdate, y.patno, y.pcode")
                            .arg(balance, rows);
    const QDateTime from(s.from, QTime(0, 0));
    const QDateTime to(s.to.addDays(1), QTime(0, 0));
    const QDateTime asOn(s.asOn.addDays(1), QTime(0, 0));
    // SQLite keeps dates as "yyyy-MM-dd HH:mm:ss" texts, which is how the data layer binds them.
    QVariantList values;
    for (const QDateTime& v : {from, to, from, to, from, to, from, to, asOn, from, to, from, to})
        values.append(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    QSqlQuery& q = bench::runKept(sql, values);
    // Every printed value converted, as the report converts them; the amounts summed.
    BalanceFigures f{};
    while (q.next()) {
        ++f[0];
        for (int c = 0; c < 4; ++c)
            benchmark::DoNotOptimize(q.value(c).toString());
        benchmark::DoNotOptimize(q.value(4).toDateTime());
        benchmark::DoNotOptimize(q.value(5).toDateTime());
        for (int c = 6; c < 9; ++c)
            benchmark::DoNotOptimize(q.value(c).toString());
        for (int i = 0; i < 6; ++i)
            f[i + 1] += paise(q.value(9 + i).toDouble());
    }
    q.finish();
    return f;
}

BalanceFigures reportFigures(const BalanceSelection& s)
{
    BalanceFigures f{};
    for (const BalanceRow& r : balanceRows(s)) {
        ++f[0];
        int i = 1;
        for (double v : {r.amount, r.paid, r.credit, r.refund, r.debit, r.balance})
            f[i++] += paise(v);
    }
    return f;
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
    if (!raw) {
        const BalanceFigures plain = rawBalanceFigures(s, sqlite);
        const BalanceFigures report = reportFigures(s);
        if (plain != report || plain[0] == 0) {
            state.SkipWithError("the balance report and the raw query disagree");
            return;
        }
        state.counters["balance_total"] = double(report[6]) / 100;
    }
    bench::timeWithFigures(
        state, [&] { return rawBalanceFigures(s, sqlite)[0]; }, [&] { return qint64(balanceRows(s).size()); },
        "registrations");
}

BENCHMARK(BM_BalanceReport)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
