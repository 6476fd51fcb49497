// The two consultant reports over a month and over a year on the generated hospital (scale 1: a
// 200-bed hospital's year of OPD and IPD lines), each against one plain select of the same lines
// read through; the counter vs_raw is the report's time over the select's, with the report's
// statements and each run's peak memory (a year's Show holds every grid line).
// - The consultant share report's Show for every consultant: the share rows with each line's cut,
//   sorted and turned into the grid's lines with their sub-totals; the select takes the month's OPD
//   lines and the lines of the month's discharges.
// - The doctor cuts report's Show for every referring consultant, Department Wise: the rows with
//   each line's referral cut and their totals; the select takes the lines of the month's OPD bills
//   and discharges that have a referring consultant, with the consultant's cut rows for each line.
// Every consultant has cuts (his own and as a referrer) for the services of his department, for each
// department and for the room types of his department; every receipt is made a payment, so that
// some bills are settled; the admissions get their discharge date, a room type, and a panel for one
// in ten; every third bill is referred by a consultant of one of its lines.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "data/queries.h"
#include "data/transaction.h"
#include "reports/consultant_share_report.h"
#include "reports/doctor_cuts_report.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace consultant_reports_bench {

bench::GeneratedHospital& shareHospital()
{
    return bench::generatedHospital(QStringLiteral("consultant share"), 1.0, [] {
        // The generated admissions keep their discharge in billdate and have no room type or panel.
        executeQuery(SqlFragment(QStringLiteral("update PAYMENT set ptype = 'PA'")));
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLS set disdate = billdate, iproomcatg = (select min(code) from rtype) where typ = 'I'")));
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLS set panel = (select min(code) from panel) where typ = 'I' and patno like '%3'")));
        executeQuery(SqlFragment(QStringLiteral("update BILLS set source = 'HOSPREF', cons = (select min(t.cons) from "
                                                "BILLTR t where t.patno = BILLS.patno) "
                                                "where patno like '%1' or patno like '%4' or patno like '%7'")));
        bench::fillConsultantCuts();
        bench::installQuietDialogs();
    });
}

// The same lines in one select, in the order the report groups them: the period's OPD lines and
// the lines of its discharges, with every column the report shows (the masters' names, the document
// type, the department) and the payment sums of each registration's balance, read through.
qint64 plainShareLines(const QDate& from, const QDate& to, bool sqlite)
{
    const QString period =
        QStringLiteral("t.cons is not null and ((b.typ in ('O','G') and t.bdate >= ? and t.bdate <= ?) or "
                       "(b.typ = 'I' and b.discharge = 'Y' and b.disdate >= ? and b.disdate <= ?))");
    const QString sql =
        QStringLiteral(
            "select t.cons, t.patno, t.icode, t.descr, t.amt, t.consp, t.status, t.cancel, t.bdate, t.rectno, b.amt, "
            "b.panel, b.source, b.cashcredit, b.billno, b.disdate, b.cons, b.consinch, b.iproomcatg, c.name, p.name, "
            "d.name, s.grp, s.type, i.name, r.name, n.name, m.paid, m.credit, m.refund, m.debit "
            "from BILLS b join BILLTR t on b.patno = t.patno left join consmast c on c.code = t.cons "
            "left join patient p on p.code = b.pcode "
            "left join (select code, max(name) as name from DOCTYP group by code) d on d.code = t.doctype "
            "left join SERVICE s on s.code = t.icode left join consmast i on i.code = b.consinch "
            "left join consmast r on r.code = b.cons left join PANEL n on n.code = b.panel") +
        bench::paymentSumsJoin(QStringLiteral("m"),
                               QStringLiteral("exists (select 1 from BILLTR t where t.patno = b.patno and ") + period +
                                   u')') +
        QStringLiteral(" where ") + period + QStringLiteral(" order by t.cons, t.patno, t.icode");
    QVariantList values;
    for (int part = 0; part < 4; ++part)
        for (const QDateTime& v : {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59))})
            values.append(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    QSqlQuery& q = bench::runKept(sql, values);
    const qint64 rows = bench::readThrough(q);
    q.finish();
    return rows;
}

qint64 shownLines(const ShareReportChoices& choices)
{
    ConsultantCutCache cuts;
    ShareBuild build = buildShareRows(choices, cuts);
    sortShareRows(build.rows, choices.order);
    return shareGridLines(build.rows).size();
}

void BM_ConsultantShare(benchmark::State& state)
{
    bench::GeneratedHospital& h = shareHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel(
        (h.db.engine() + (raw ? QStringLiteral(" plain select ") : QStringLiteral(" share report show ")) + period.name)
            .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    ShareReportChoices choices;
    choices.from = period.from;
    choices.to = period.to;
    choices.consultants = bench::codesOf(QStringLiteral("select code from consmast order by code"));
    const double mean = bench::timeWithFigures(
        state, [&] { return plainShareLines(choices.from, choices.to, sqlite); }, [&] { return shownLines(choices); },
        "grid_lines");
    // On PostgreSQL the one plain select is slower than the report's own statements.
    bench::setOwnStatementsRatio(
        state, [&] { shownLines(choices); }, mean);
}

BENCHMARK(BM_ConsultantShare)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The percentage columns of a referred-by cut row (alias: the table's).
QString cutColumns(const QString& alias)
{
    QStringList columns;
    for (const char* name :
         {"perc", "CashOPDPerc", "CreditOPDPerc", "PackagePerc", "IPDPerc", "hosprefPerc", "docrefPerc", "selfrefPerc"})
        columns.append(alias + u'.' + QString::fromLatin1(name));
    return columns.join(QStringLiteral(", "));
}

// The lines of the month's referred bills in the order the report groups them, with every column
// the report shows (the masters' names, the department's name), the referring consultant's cut
// rows for the line's service and for its department (the percentages each line's cut is taken
// from) and the payment sums of each registration's balance, read through.
qint64 plainReferredLines(const QDate& from, const QDate& to, bool sqlite)
{
    // The kind only filters, as in the report: the dates' indexes find the period's registrations.
    const QString kind = dbConnection().dialect().filterOnly(QStringLiteral("b.typ"));
    const QString period = QStringLiteral("b.cons is not null and ((") + kind +
                           QStringLiteral(" in ('O','G') and b.bdate >= ? and b.bdate <= ?) or (") + kind +
                           QStringLiteral(" = 'I' and b.discharge = 'Y' and b.disdate >= ? and b.disdate <= ?))");
    const QString sql =
        QStringLiteral(
            "select b.cons, c.name, b.patno, p.name, b.typ, b.bdate, b.disdate, b.billno, b.panel, b.source, "
            "b.cashcredit, b.iproomcatg, b.amt, t.icode, s.grp, s.name, d.name, t.amt, t.consp, t.packcode, ") +
        cutColumns(QStringLiteral("cs")) + QStringLiteral(", ") + cutColumns(QStringLiteral("cd")) +
        QStringLiteral(
            ", m.paid, "
            "m.credit, m.refund, m.debit from BILLS b left join BILLTR t on b.patno = t.patno and (t.status is null or "
            "t.status <> 'C') left join SERVICE s on s.code = t.icode left join consmast c on c.code = b.cons "
            "left join patient p on p.code = b.pcode left join DMAST d on d.code = s.grp "
            "left join refbyCONSSERV cs on cs.scode = t.icode and cs.ccode = b.cons "
            "left join refbyDPTCONSCUT cd on cd.ccode = b.cons and cd.dcode = s.grp") +
        bench::paymentSumsJoin(QStringLiteral("m"), period) + QStringLiteral(" where ") + period +
        QStringLiteral(" order by b.cons, b.billno, b.patno, s.grp, t.sno");
    QVariantList values;
    for (int part = 0; part < 2; ++part)
        for (int half = 0; half < 2; ++half)
            for (const QDateTime& v : {QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(23, 59))})
                values.append(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    QSqlQuery& q = bench::runKept(sql, values);
    const qint64 rows = bench::readThrough(q);
    q.finish();
    return rows;
}

void BM_DoctorCuts(benchmark::State& state)
{
    bench::GeneratedHospital& h = shareHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel(
        (h.db.engine() + (raw ? QStringLiteral(" plain select ") : QStringLiteral(" doctor cuts show ")) + period.name)
            .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    DoctorCutChoices choices;
    choices.from = period.from;
    choices.to = period.to;
    choices.patients = CutPatients::Both;
    const auto report = [&] {
        clsRefBuCuts cuts;
        return qint64(buildDoctorCuts(choices, cuts).rows.size());
    };
    const double mean = bench::timeWithFigures(
        state, [&] { return plainReferredLines(choices.from, choices.to, sqlite); }, report, "grid_rows");
    bench::setOwnStatementsRatio(state, [&] { report(); }, mean);
}

BENCHMARK(BM_DoctorCuts)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace consultant_reports_bench
