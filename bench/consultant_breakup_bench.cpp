// The consultant performance break-up of every consultant over a month (June) and a year on the
// generated hospital (scale 1: about 150,000 OPD registrations and 8,000 admissions discharged on
// their bills' dates, 1,000,000 bill lines), against one grouped query of the same sums (OPD cases
// and amounts, referred cases with their bill amounts and shares, unit shares, other cases and
// amounts) read through. A third of the admissions is made referred by one of its own consultants
// and five consultants become units of ten members each, outside the timing. The counter vs_raw is
// the break-up's time over the raw query's, with its statements and each run's peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/settings_store.h"
#include "reports/consultant_reports.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <optional>

using namespace vitalora;

namespace consultant_breakup_bench {

struct BreakupHospital {
    bench::BenchDatabase db;
    bench::HospitalFigures figures;
    QStringList consultants;
};

std::optional<BreakupHospital>& hospitalSlot()
{
    static std::optional<BreakupHospital> h;
    return h;
}

BreakupHospital& breakupHospital()
{
    std::optional<BreakupHospital>& h = hospitalSlot();
    if (!h) {
        registerAll();
        h.emplace();
        qAddPostRoutine([] { hospitalSlot().reset(); });
        h->figures = bench::generateHospital(dbConnection(), 1.0);
        loadTuningCache();
        bench::installQuietDialogs();
        // The generated admissions keep their discharge in billdate; the break-up reads disdate.
        executeQuery(SqlFragment(QStringLiteral("update BILLS set disdate = billdate where typ = 'I'")));
        // Referrals and units, so that every class of the IPD pass has work.
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLS set source = 'REFERED', cons = (select min(t.cons) from BILLTR t where t.patno = BILLS.patno) "
            "where typ = 'I' and (patno like '%1' or patno like '%4' or patno like '%7')")));
        for (int u = 1; u <= 5; ++u) {
            const QString unit = QStringLiteral("DR%1").arg(u, 3, 10, QLatin1Char('0'));
            executeQuery(SqlFragment(QStringLiteral("update CONSMAST set constyp = 'U' where code = ?"), {unit}));
            for (int m = 0; m < 10; ++m)
                executeQuery(SqlFragment(QStringLiteral("insert into CONSTR (CODE, CCODE) values (?, ?)"),
                                         {unit, QStringLiteral("DR%1").arg(5 + u * 10 + m, 3, 10, QLatin1Char('0'))}));
        }
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from CONSMAST order by code")));
             !rs.eof(); rs.moveNext())
            h->consultants.append(rs.value(0).toString().trimmed());
    }
    return *h;
}

// The same sums in one statement: the lines of each consultant and registration grouped once,
// then per consultant.
// amounts: out, the sum of every amount column over the rows (the same figure the break-up's
// CONSPERBRK sums to when both agree).
qint64 rawBreakupRows(const BreakupHospital& h, const bench::BenchPeriod& period, bool sqlite,
                      double* amounts = nullptr)
{
    QString in;
    for (qsizetype i = 0; i < h.consultants.size(); ++i)
        in += i ? QStringLiteral(",?") : QStringLiteral("?");
    const QString opd = QStringLiteral("(t.bdate >= ? and t.bdate < ? and b.typ in ('O','G'))");
    const QString ipd = QStringLiteral("(b.disdate >= ? and b.disdate < ? and b.discharge = 'Y')");
    const QString referral = QStringLiteral("upper(trim(b.source)) in ('REFERED','CASUALITY','CASUAL')");
    const QString self = ipd + QStringLiteral(" and ") + referral + QStringLiteral(" and upper(b.cons) = upper(t.cons)");
    const QString unit = ipd + QStringLiteral(" and ") + referral +
                         QStringLiteral(" and upper(b.cons) <> upper(t.cons) and exists (select 1 from CONSTR m "
                                        "where m.code = t.cons and m.ccode = b.cons)");
    const QString net = QStringLiteral("t.amt * (100 - coalesce(t.consp, 0)) / 100");
    const QString sql =
        QStringLiteral("select cons, sum(opdcase), sum(opdamt), sum(refcase), sum(refbill), sum(refamt), "
                       "sum(unitamt), sum(othcase), sum(othamt) from (select t.cons, b.patno, "
                       "max(case when %1 then 1 else 0 end) as opdcase, sum(case when %1 then %2 else 0 end) as opdamt, "
                       "max(case when %3 then 1 else 0 end) as refcase, max(case when %3 then b.amt else 0 end) as refbill, "
                       "sum(case when %3 then %2 else 0 end) as refamt, sum(case when %4 then %2 else 0 end) as unitamt, "
                       "max(case when %5 and not (%3) and not (%4) then 1 else 0 end) as othcase, "
                       "sum(case when %5 and not (%3) and not (%4) then %2 else 0 end) as othamt "
                       "from BILLTR t join BILLS b on b.patno = t.patno where t.cons in (%6) and (%1 or %5) "
                       "group by t.cons, b.patno) x group by cons order by cons")
            .arg(opd, net, self, unit, ipd, in);
    QSqlQuery q(dbConnection().database());
    q.setForwardOnly(true);
    q.prepare(sql);
    const QDateTime from = period.from.startOfDay();
    const QDateTime to = period.to.addDays(1).startOfDay();
    const auto bindDate = [&](const QDateTime& v) {
        q.addBindValue(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    };
    // The placeholders in the order of the text: twelve period pairs in the select list, the
    // consultants, then the OPD and the IPD period of the condition.
    for (int i = 0; i < 12; ++i) {
        bindDate(from);
        bindDate(to);
    }
    for (const QString& code : h.consultants)
        q.addBindValue(code);
    for (int i = 0; i < 2; ++i) {
        bindDate(from);
        bindDate(to);
    }
    q.exec();
    // Every value of every row converted, as the break-up reads them; the amounts summed.
    qint64 rows = 0;
    double sum = 0;
    while (q.next()) {
        ++rows;
        benchmark::DoNotOptimize(q.value(0).toString());
        for (int c = 1; c < 9; ++c) {
            const double v = q.value(c).toDouble();
            if (c == 2 || c == 4 || c == 5 || c == 6 || c == 8)
                sum += v;
        }
    }
    if (amounts)
        *amounts = sum;
    return rows;
}

void BM_ConsultantBreakup(benchmark::State& state)
{
    BreakupHospital& h = breakupHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel(
        (h.db.engine() + (raw ? QStringLiteral(" one grouped query ") : QStringLiteral(" break-up ")) + period.name)
            .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const BreakupSelection s{h.consultants, period.from, period.to};
    double amounts = 0;
    bench::timeWithFigures(
        state, [&] { return rawBreakupRows(h, period, sqlite, &amounts); },
        [&] {
            fillConsultantBreakup(s);
            return qint64(countRows(QStringLiteral("*"), QStringLiteral("CONSPERBRK")));
        },
        "consultants");
    if (!raw) {
        // Outside the timing: the amounts of the work table, to compare with the raw query's.
        amounts = 0;
        for (const char* column : {"opdtotamt", "IPRFCASEBAMT", "IPRFCASEWAMT", "IPRFCASEUAMT", "IPOTHCASEAMT"})
            amounts += sumField(QString::fromLatin1(column), QStringLiteral("CONSPERBRK"));
    }
    state.counters["amounts"] = amounts;
}

BENCHMARK(BM_ConsultantBreakup)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace consultant_breakup_bench
