// The bill register of a month (June) and of a year as the bill register form prints it (its
// regular bills: the admissions discharged in the period) on the generated hospital (scale 1,
// dischargedYearHospital: about 8,000 admissions and 250,000 payments), against one set-based query
// of the same figures: each discharged bill with its patient's name and its live payments, refunds
// and credit notes summed, and its balance. Before timing, both sides' row count and totals of net
// amount, paid, refunded, credited and balance are compared to the paisa; the counter vs_raw is the
// register's time over the query's, with its statements and each run's peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "reports/register_reports.h"

#include <QSqlQuery>
#include <array>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace ipd_revenue_report_forms_bench {

// Rows, then the totals of net amount, paid, refunded, credited and balance, in paise.
using RegisterFigures = std::array<qint64, 6>;

qint64 paise(double amount)
{
    return qRound64(amount * 100);
}

const QString kSetBasedRegister = QStringLiteral(
    "select b.billno, b.patno, b.disdate, coalesce(p.name, b.pcode) as pname, b.panel, b.amt as namt, "
    "coalesce(y.paid, 0) as pamt, coalesce(y.refunded, 0) as ramt, coalesce(y.credited, 0) as camt, "
    "b.amt - (coalesce(y.paid, 0) + coalesce(y.credited, 0) - coalesce(y.refunded, 0)) as bal "
    "from bills b left join patient p on p.code = b.pcode left join ("
    "select patno, sum(case when ptype in ('PA','FI','AD','FS','BD','PV') then amt else 0 end) as paid, "
    "sum(case when ptype = 'RF' then amt else 0 end) as refunded, "
    "sum(case when ptype in ('CR','BK','CA') then amt else 0 end) as credited "
    "from payment where (cancel is null or cancel <> 'Y') and patno in (select patno from bills where "
    "discharge = 'Y' and disdate >= ? and disdate < ?) group by patno) y on y.patno = b.patno "
    "where b.discharge = 'Y' and b.disdate >= ? and b.disdate < ? order by b.billno");

RegisterFigures setBasedFigures(const QDate& from, const QDate& to, bool sqlite)
{
    QVariantList values;
    for (int i = 0; i < 2; ++i)
        values << bench::periodValues(from, to, sqlite);
    QSqlQuery& q = bench::runKept(kSetBasedRegister, values);
    RegisterFigures f{};
    while (q.next()) {
        ++f[0];
        // Every value the register prints converted, as it converts them.
        for (int i = 0; i < 5; ++i)
            benchmark::DoNotOptimize(i == 2 ? QVariant(toDateValue(q.value(i))) : QVariant(q.value(i).toString()));
        for (int i = 0; i < 5; ++i)
            f[i + 1] += paise(q.value(5 + i).toDouble());
    }
    q.finish();
    return f;
}

RegisterFigures formFigures(const QDate& from, const QDate& to)
{
    ReportRequest r;
    r.inputs = {{QStringLiteral("Text1"), from.startOfDay()},
                {QStringLiteral("Text2"), to.startOfDay()},
                {QStringLiteral("Option1"), true},
                {QStringLiteral("Option2"), false}};
    for (const char* box : {"tdate", "tbillno", "tpatno", "tpname", "tconc", "tpanel", "tcamt"})
        r.inputs.insert(QString::fromLatin1(box), QStringLiteral("10"));
    std::optional<ReportDefinition> report =
        buildReport(billRegisterReport(BillRegisterLayout::RegisterForm), r);
    RegisterFigures f{};
    if (!report)
        return f;
    for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext()) {
        ++f[0];
        int i = 1;
        for (const char* field : {"namt", "pamt", "Ramt", "camt", "bal"})
            f[i++] += paise(toNumber(rs.value(QString::fromLatin1(field))));
    }
    return f;
}

void BM_BillRegisterForm(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::dischargedYearHospital();
    bench::installQuietDialogs();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const QDate from = period.from;
    const QDate to = period.to;
    const bool raw = state.range(0) == 0;
    const bool sqlite = h.db.engine() == u"sqlite";
    state.SetLabel((h.db.engine() +
                    (raw ? QStringLiteral(" one set-based query ") : QStringLiteral(" bill register form ")) +
                    period.name)
                       .toStdString());
    if (!raw) {
        const RegisterFigures plain = setBasedFigures(from, to, sqlite);
        const RegisterFigures form = formFigures(from, to);
        if (plain != form || plain[0] == 0) {
            state.SkipWithError("the register and the set-based query disagree");
            return;
        }
        state.counters["balance_total"] = double(form[5]) / 100;
    }
    bench::timeWithFigures(
        state, [&] { return setBasedFigures(from, to, sqlite)[0]; }, [&] { return formFigures(from, to)[0]; },
        "bills");
}

BENCHMARK(BM_BillRegisterForm)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace ipd_revenue_report_forms_bench
