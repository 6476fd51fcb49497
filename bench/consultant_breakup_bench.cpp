// The consultant performance break-up of every consultant over a month (June) and a year on the
// generated hospital (scale 1: about 150,000 OPD registrations and 8,000 admissions discharged on
// their bills' dates, 1,000,000 bill lines), against one grouped query of the same rows (OPD cases
// and amounts, referred cases with their bill amounts and shares, unit shares, other cases and
// amounts) read through. A third of the admissions is made referred by one of its own consultants
// and five consultants become units of ten members each, outside the timing; the other two thirds
// have no source and are other cases. Before timing, every consultant's figures of the two sides
// are compared to the paisa (the benchmark stops naming the first that differs). The counter
// vs_raw is the break-up's time over the raw query's, with its statements and each run's peak
// memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/settings_store.h"
#include "reports/consultant_reports.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <array>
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
        h->figures = bench::fillHospital(QStringLiteral("year"), 1.0);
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

// Each consultant's printed figures: the OPD cases and amount, the referred cases, their bills
// and share, the unit share, the other cases and amount (amounts in paise, a missing one 0).
using BreakupFigures = QMap<QString, std::array<qint64, 8>>;
const char* const kBreakupColumns[] = {"opdtotcase", "opdtotamt", "IPNORFCASE", "IPRFCASEBAMT",
                                       "IPRFCASEWAMT", "IPRFCASEUAMT", "IPOTHCASE", "IPOTHCASEAMT"};

qint64 paise(double amount)
{
    return qRound64(amount * 100);
}

// The same rows in one statement: the lines of each consultant and registration grouped once,
// then per consultant, with the master's name. figures: out, the rows' values (what the break-up's CONSPERBRK holds when
// both agree).
qint64 rawBreakupRows(const BreakupHospital& h, const bench::BenchPeriod& period, bool sqlite,
                      BreakupFigures* figures = nullptr)
{
    QString in;
    for (qsizetype i = 0; i < h.consultants.size(); ++i)
        in += i ? QStringLiteral(",?") : QStringLiteral("?");
    // The lines of the two passes, each found by its own period: an OPD line of the period (opd 1,
    // class 0), and a line of a bill discharged in the period in its class, as the break-up walks
    // them: 1 on a registration referred by the line's own consultant, 2 by a member of the
    // consultant's unit, 3 any other (a registration of another source or of none too).
    const QString referral = QStringLiteral("upper(trim(b.source)) in ('REFERED','CASUALITY','CASUAL')");
    const QString net = QStringLiteral("t.amt * (100 - coalesce(t.consp, 0)) / 100");
    const QString lines =
        QStringLiteral("select t.cons, b.patno, b.amt, %1 as net, 1 as opd, 0 as cls from BILLTR t join BILLS b on "
                       "b.patno = t.patno where t.bdate >= ? and t.bdate < ? and b.typ in ('O','G') and t.cons in (%2) "
                       "union all select t.cons, b.patno, b.amt, %1 as net, 0 as opd, case when %3 and "
                       "upper(trim(b.cons)) = upper(trim(t.cons)) then 1 when %3 and m.code is not null then 2 else 3 "
                       "end as cls from BILLTR t join BILLS b on b.patno = t.patno left join (select distinct code, "
                       "ccode from CONSTR) m on m.code = t.cons and upper(trim(m.ccode)) = upper(trim(b.cons)) where "
                       "b.disdate >= ? and b.disdate < ? and b.discharge = 'Y' and t.cons in (%2)")
            .arg(net, in, referral);
    const QString sql =
        QStringLiteral("select y.cons, coalesce(c.name, y.cons), y.opdcase, y.opdamt, y.refcase, y.refbill, y.refamt, "
                       "y.unitamt, y.othcase, y.othamt from (select cons, sum(opdcase) as opdcase, sum(opdamt) as opdamt, "
                       "sum(refcase) as refcase, sum(refbill) as refbill, sum(refamt) as refamt, sum(unitamt) as unitamt, "
                       "sum(othcase) as othcase, sum(othamt) as othamt from (select cons, patno, max(opd) as opdcase, "
                       "sum(opd * net) as opdamt, max(case when cls = 1 then 1 else 0 end) as refcase, "
                       "max(case when cls = 1 then amt else 0 end) as refbill, "
                       "sum(case when cls = 1 then net else 0 end) as refamt, "
                       "sum(case when cls = 2 then net else 0 end) as unitamt, "
                       "max(case when cls = 3 then 1 else 0 end) as othcase, "
                       "sum(case when cls = 3 then net else 0 end) as othamt from (%1) l group by cons, patno) x "
                       "group by cons) y left join CONSMAST c on c.code = y.cons order by y.cons")
            .arg(lines);
    // The placeholders in the order of the text: each pass's period, then the consultants.
    QVariantList bound;
    for (int i = 0; i < 2; ++i) {
        bound << bench::periodValues(period.from, period.to, sqlite);
        for (const QString& code : h.consultants)
            bound.append(code);
    }
    QSqlQuery& q = bench::runKept(sql, bound);
    // Every value of every row converted, as the break-up reads them.
    qint64 rows = 0;
    while (q.next()) {
        ++rows;
        const QString code = q.value(0).toString();
        benchmark::DoNotOptimize(q.value(1).toString());
        std::array<qint64, 8> values{};
        for (int c = 2; c < 10; ++c)
            values[c - 2] = paise(q.value(c).toDouble());
        if (figures)
            figures->insert(code.trimmed().toUpper(), values);
        benchmark::DoNotOptimize(values);
    }
    q.finish();
    return rows;
}

// The break-up's rows as its work table holds them, read after a run.
BreakupFigures workTableFigures()
{
    BreakupFigures figures;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from CONSPERBRK order by ccode"))); !rs.eof();
         rs.moveNext()) {
        std::array<qint64, 8> values{};
        for (int c = 0; c < 8; ++c)
            values[c] = paise(toNumber(rs.value(QString::fromLatin1(kBreakupColumns[c]))));
        figures.insert(nullToText(rs.value(QStringLiteral("ccode"))).trimmed().toUpper(), values);
    }
    return figures;
}

// The first difference of the two, named by consultant and column; empty when they agree.
QString breakupDifference(const BreakupFigures& raw, const BreakupFigures& report)
{
    if (raw.keys() != report.keys())
        return QStringLiteral("%1 consultants against %2").arg(raw.size()).arg(report.size());
    for (auto it = raw.cbegin(); it != raw.cend(); ++it)
        for (int c = 0; c < 8; ++c)
            if (it.value()[c] != report.value(it.key())[c])
                return QStringLiteral("%1 %2: %3 against %4")
                    .arg(it.key(), QString::fromLatin1(kBreakupColumns[c]))
                    .arg(it.value()[c])
                    .arg(report.value(it.key())[c]);
    return {};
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
    if (!raw) {
        // Outside the timing: every consultant's figures of the two sides, to the paisa.
        BreakupFigures plain;
        rawBreakupRows(h, period, sqlite, &plain);
        fillConsultantBreakup(s);
        const QString difference = breakupDifference(plain, workTableFigures());
        if (!difference.isEmpty() || plain.isEmpty()) {
            const std::string text = "the break-up and the raw query disagree: " + difference.toStdString();
            state.SkipWithError(text.c_str());
            return;
        }
        qint64 amounts = 0;
        for (const auto& values : plain)
            for (int c : {1, 3, 4, 5, 7})
                amounts += values[c];
        state.counters["amounts"] = double(amounts) / 100;
    }
    const auto report = [&] {
        fillConsultantBreakup(s);
        return qint64(countRows(QStringLiteral("*"), QStringLiteral("CONSPERBRK")));
    };
    const double mean = bench::timeWithFigures(
        state, [&] { return rawBreakupRows(h, period, sqlite); }, report, "consultants");
    bench::setOwnStatementsRatio(state, [&] { report(); }, mean);
}

BENCHMARK(BM_ConsultantBreakup)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace consultant_breakup_bench
