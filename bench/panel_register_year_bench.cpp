// The IPD panel register of the discharges of a month (June) and of a year on the generated
// hospital (scale 1: a 200-bed hospital's year), as the panel-wise admissions, bills and discharges
// form prints it for every panel, against one set-based query of the same rows with the same
// figures: gross amount, concession, payable, paid, credited, refunded and balance, summed by
// panel. The generated admissions carry no panel and no discharge date: nine in ten (by the last
// digit of the registration number) get one of nine panels, and each is discharged on its bill
// date. Before timing, the register's totals by panel are checked against the query's for each
// period; a difference stops the benchmark. The counter vs_raw is the register's time over the
// query's, with its statements and each run's peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "billing/payment_kinds.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "reports/panel_reports.h"

#include <QSet>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace vitalora;

namespace panel_register_year_bench {

bench::GeneratedHospital& registerHospital()
{
    return bench::generatedHospital(QStringLiteral("panel register year"), 1.0, [] {
        executeQuery(SqlFragment(
            QStringLiteral("update BILLS set disdate = billdate, panel = 'PN00' || substr(patno, length(patno), 1) "
                           "where typ = 'I' and substr(patno, length(patno), 1) <> '0'")));
        executeQuery(
            SqlFragment(QStringLiteral("update BILLS set disdate = billdate where typ = 'I' and disdate is null")));
        bench::installQuietDialogs();
    });
}

QStringList allPanels()
{
    QStringList panels;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from PANEL"))); !rs.eof(); rs.moveNext())
        panels.append(rs.value(0).toString());
    return panels;
}

// The figures of one panel: admissions and the seven amounts.
struct PanelFigures {
    double admissions = 0;
    double amounts[7] = {};
};
using FiguresByPanel = QHash<QString, PanelFigures>;

QString quotedKinds(int kind)
{
    QStringList quoted;
    for (const QString& code : paymentKindCodes(kind))
        quoted.append(u'\'' + code + u'\'');
    return QLatin1Char('(') + quoted.join(u',') + QLatin1Char(')');
}

// One statement: the discharges of the period, one row each as the register lists them, with
// their patients' and panels' names, their bills and their live payments summed by bill (grouped
// once), as the register computes them for a discharged admission (its bill as made out); summed
// here by panel name.
FiguresByPanel setBasedFigures(const QDate& from, const QDate& to, bool sqlite)
{
    const QString paid = QStringLiteral("sum(case when y.ptype in %1 then y.amt else 0 end)")
                             .arg(quotedKinds(payment_kind::Payments));
    const QString credited = QStringLiteral("sum(case when y.ptype in %1 then y.amt else 0 end)")
                                 .arg(quotedKinds(payment_kind::Credits));
    const QString refunded = QStringLiteral("sum(case when y.ptype in %1 then y.amt else 0 end)")
                                 .arg(quotedKinds(payment_kind::Refunds));
    const QString sql =
        QStringLiteral(
            "select coalesce(pl.name, b.panel) as panel, b.patno, b.admission, b.disdate, b.billno, b.hsno, "
            "coalesce(pt.name, b.pcode), coalesce(c.name, b.consinch), "
            "b.amt + coalesce(b.consa, 0) + coalesce(b.dptcons, 0), coalesce(b.consa, 0) + coalesce(b.dptcons, 0), "
            "coalesce(b.amt, 0), %1, %2, %3, coalesce(b.amt, 0) - %1 - %2 + %3 "
            "from BILLS b left join PANEL pl on pl.code = b.panel left join PATIENT pt on pt.code = b.pcode "
            "left join CONSMAST c on c.code = b.consinch left join PAYMENT y on y.patno = b.patno and "
            "(y.cancel is null or y.cancel <> 'Y') "
            "where b.typ = 'I' and b.discharge = 'Y' and b.panel in (select code from PANEL) "
            "and b.disdate >= ? and b.disdate < ? group by pl.name, b.panel, b.patno, b.admission, b.disdate, "
            "b.billno, b.hsno, pt.name, b.pcode, c.name, b.consinch, b.amt, b.consa, b.dptcons order by panel, b.patno")
            .arg(paid, credited, refunded);
    QSqlQuery& q = bench::runKept(sql, bench::periodValues(from, to, sqlite));
    FiguresByPanel figures;
    while (q.next()) {
        PanelFigures& f = figures[q.value(0).toString().trimmed()];
        f.admissions += 1;
        // Every value the register prints converted, as it converts them.
        for (int i = 1; i < 8; ++i)
            benchmark::DoNotOptimize(i == 2 || i == 3 ? QVariant(toDateValue(q.value(i))) : QVariant(q.value(i).toString()));
        for (int i = 0; i < 7; ++i)
            f.amounts[i] += q.value(8 + i).toDouble();
    }
    q.finish();
    return figures;
}

ReportRequest registerRequest(const QDate& from, const QDate& to)
{
    ReportRequest r;
    r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
    r.inputs.insert(QStringLiteral("optAdmission"), false);
    r.inputs.insert(QStringLiteral("optbill"), false);
    r.collections.insert(QStringLiteral("collpanel"), allPanels());
    return r;
}

// The register's rows summed by panel, as its group totals print them.
FiguresByPanel registerFigures(const QDate& from, const QDate& to)
{
    std::optional<ReportDefinition> report = buildReport(ipdPanelRegisterReport(), registerRequest(from, to));
    FiguresByPanel figures;
    if (!report)
        return figures;
    const char* fields[] = {"amt", "conc", "pay", "paid", "credit", "refund", "balance"};
    for (Recordset& rs = report->rows; !rs.eof(); rs.moveNext()) {
        PanelFigures& f = figures[nullToText(rs.value(QStringLiteral("panel"))).trimmed()];
        f.admissions += 1;
        for (int i = 0; i < 7; ++i)
            f.amounts[i] += toNumber(rs.value(QString::fromLatin1(fields[i])));
    }
    return figures;
}

// Empty when the two agree to the paisa on every row summed; else what differs first.
QString difference(const FiguresByPanel& report, const FiguresByPanel& query)
{
    if (report.size() != query.size())
        return QStringLiteral("%1 panels against %2").arg(report.size()).arg(query.size());
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        const PanelFigures r = report.value(it.key());
        if (r.admissions != it->admissions)
            return it.key() + QStringLiteral(": admissions %1 against %2").arg(r.admissions).arg(it->admissions);
        for (int i = 0; i < 7; ++i)
            if (std::abs(r.amounts[i] - it->amounts[i]) > 0.005 * it->admissions)
                return it.key() + QStringLiteral(": amount %1 is %2 against %3")
                                      .arg(i)
                                      .arg(r.amounts[i], 0, 'f', 2)
                                      .arg(it->amounts[i], 0, 'f', 2);
    }
    return {};
}

void BM_IpdPanelRegister(benchmark::State& state)
{
    bench::GeneratedHospital& h = registerHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const QDate from = period.from;
    const QDate to = period.to;
    const bool raw = state.range(0) == 0;
    const bool sqlite = h.db.engine() == u"sqlite";
    state.SetLabel((h.db.engine() +
                    (raw ? QStringLiteral(" one set-based query ") : QStringLiteral(" IPD panel register ")) +
                    period.name)
                       .toStdString());
    static QSet<bool> checked;
    if (!checked.contains(state.range(1) == 1)) {
        const FiguresByPanel query = setBasedFigures(from, to, sqlite);
        const QString differs = difference(registerFigures(from, to), query);
        if (!differs.isEmpty() || query.isEmpty()) {
            state.SkipWithError(
                (QStringLiteral("the register and the query differ: ") + differs).toStdString().c_str());
            return;
        }
        checked.insert(state.range(1) == 1);
    }
    bench::timeWithFigures(
        state, [&] { return qint64(setBasedFigures(from, to, sqlite).size()); },
        [&] { return qint64(registerFigures(from, to).size()); }, "panels");
}

BENCHMARK(BM_IpdPanelRegister)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace panel_register_year_bench
