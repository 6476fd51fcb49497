// The admitted patient report over the year of the generated hospital (scale 1: a 200-bed
// hospital's year, every admission valued as on the last day), against one set-based query that
// gives the same figures: each admission's stored bill (net, concession, gross), its live
// payments, credit notes and refunds grouped once, and the balance from them, with the patient's
// and the consultant's names and the latest room. The report asks billAmount, the payment sums and
// patientBalance for each admission and writes tmptable. Before timing, the two are checked to
// give the same totals (the benchmark stops with an error when they do not). The counter vs_raw
// is the report's time over the query's.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "billing/payment_kinds.h"
#include "billing/room_lookups.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "reports/deposit_reports.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace vitalora;

namespace admitted_patient_bench {

struct AdmittedTotals {
    qint64 rows = 0;
    double gross = 0, concession = 0, payable = 0, paid = 0, credit = 0, refund = 0, balance = 0;

    void add(const Recordset& rs)
    {
        ++rows;
        gross += fieldNumber(rs, "namt");
        concession += fieldNumber(rs, "consa");
        payable += fieldNumber(rs, "pay");
        paid += fieldNumber(rs, "paid");
        credit += fieldNumber(rs, "credit");
        refund += fieldNumber(rs, "refund");
        balance += fieldNumber(rs, "balance");
    }
    // The same figures: every total within a paisa a row.
    bool sameAs(const AdmittedTotals& o) const
    {
        const double tolerance = 0.01 * double(std::max(rows, qint64(1)));
        for (const auto& [a, b] : {std::pair{gross, o.gross}, {concession, o.concession}, {payable, o.payable},
                                   {paid, o.paid}, {credit, o.credit}, {refund, o.refund}, {balance, o.balance}})
            if (std::abs(a - b) > tolerance)
                return false;
        return rows == o.rows;
    }
};

// The admissions of the period with their figures in one statement.
SqlFragment setBasedAdmitted(const QDate& from, const QDate& to)
{
    const QStringList payments = paymentKindCodes(payment_kind::Payments);
    const QStringList credits = paymentKindCodes(payment_kind::Credits);
    const QStringList refunds = paymentKindCodes(payment_kind::Refunds);
    SqlFragment sums(QStringLiteral("select patno, sum(case when ptype in "));
    sums += sqlInList(payments, false, false, QString(), true);
    sums += QStringLiteral(" then amt else 0 end) as paid, sum(case when ptype in ");
    sums += sqlInList(credits, false, false, QString(), true);
    sums += QStringLiteral(" then amt else 0 end) as credit, sum(case when ptype in ");
    sums += sqlInList(refunds, false, false, QString(), true);
    sums += QStringLiteral(" then amt else 0 end) as refund from PAYMENT where (cancel is null or cancel <> 'Y') "
                           "group by patno");
    SqlFragment sql(QStringLiteral(
        "select b.patno, b.billno, b.discharge, b.consinch, b.admission, coalesce(c.name, b.consinch) as cname, "
        "coalesce(p.name, b.pcode) as name, ") + lastRoomExpression(QStringLiteral("b.patno")) +
        QStringLiteral(" as roomno, b.amt + coalesce(b.consa, 0) + coalesce(b.dptcons, 0) as namt, "
                       "coalesce(b.consa, 0) + coalesce(b.dptcons, 0) as consa, b.amt as pay, "
                       "coalesce(m.paid, 0) as paid, coalesce(m.credit, 0) as credit, coalesce(m.refund, 0) as refund, "
                       "b.amt - (coalesce(m.paid, 0) + coalesce(m.credit, 0) - coalesce(m.refund, 0)) as balance "
                       "from BILLS b left join PATIENT p on p.code = b.pcode left join CONSMAST c on c.code = b.consinch "
                       "left join ("));
    sql += sums;
    sql += SqlFragment(QStringLiteral(") m on m.patno = b.patno where b.typ = ? and b.admission >= ? and b.admission < ? "
                                      "order by b.admission, b.patno"),
                       {QStringLiteral("I"), from.startOfDay(), to.addDays(1).startOfDay()});
    return sql;
}

AdmittedTotals setBasedTotals(const QDate& from, const QDate& to)
{
    AdmittedTotals t;
    for (Recordset rs = openRecordset(setBasedAdmitted(from, to)); !rs.eof(); rs.moveNext())
        t.add(rs);
    return t;
}

AdmittedTotals reportTotals(const QDate& from, const QDate& to)
{
    ReportRequest r;
    r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
    r.inputs.insert(QStringLiteral("asonDate"), to.startOfDay());
    AdmittedTotals t;
    std::optional<ReportDefinition> report = buildReport(admittedPatientReport(), r);
    if (report)
        for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext())
            t.add(rs);
    return t;
}

void BM_AdmittedPatientReportYear(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::yearHospital();
    bench::installQuietDialogs();
    const QDate from = h.figures.firstDay;
    const QDate to = h.figures.lastDay;
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one set-based query") : QStringLiteral(" admitted patient report")))
                       .toStdString());
    static bool checked = false;
    if (!checked) {
        const AdmittedTotals report = reportTotals(from, to);
        const AdmittedTotals set = setBasedTotals(from, to);
        if (!report.sameAs(set)) {
            state.SkipWithError(QStringLiteral("the report and the query differ: %1 rows, balance %2 against %3 rows, %4")
                                    .arg(report.rows).arg(report.balance, 0, 'f', 2).arg(set.rows)
                                    .arg(set.balance, 0, 'f', 2).toStdString().c_str());
            return;
        }
        checked = true;
    }
    bench::timeAgainstPlainQuery(
        state, [&] { return setBasedTotals(from, to).rows; }, [&] { return reportTotals(from, to).rows; },
        "admissions");
}

BENCHMARK(BM_AdmittedPatientReportYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace admitted_patient_bench
