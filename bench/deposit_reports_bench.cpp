// The deposit exhaust list of every admitted patient on the generated hospital (scale 1: a 200-bed
// hospital's year), against one grouped query of the same patients with their names and last
// rooms, their lines and their live payments, read through. The generated admissions are all
// discharged, so those of the year's last ten days are made admitted again, each with its first
// line an open room stay in a room added to the room master. The list values every bill afresh
// (billAmount "PROV", room rent to the end day, the open stays charged) and gives each balance as
// patientBalance does. The counter vs_raw is the list's time over the raw query's. Below, the IPD
// collection summary of a month and of a year on the collection year's hospital.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "billing/payment_kinds.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/dialect.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "data/sql_dialect_helpers.h"
#include "reports/deposit_reports.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace deposit_reports_bench {

// A setting: stored when the settings table has it, else only in the settings cache.
void setting(const QString& code, const QString& value)
{
    if (hasTuningCode(code))
        setTuning(code, value);
    else
        app().tuningCache.add(syprop{code, QString(), value}, code);
}

bench::GeneratedHospital& depositHospital()
{
    return bench::generatedHospital(QStringLiteral("deposit exhaust"), 1.0, [] {
        Recordset last = openRecordset(SqlFragment(QStringLiteral("select max(admission) from BILLS where typ = 'I'")));
        const QDateTime since = toDateValue(last.value(0)).addDays(-10);
        executeQuery(SqlFragment(QStringLiteral("update BILLS set discharge = 'N', disdate = null, billno = null "
                                                "where typ = 'I' and admission >= ?"),
                                 {since}));
        executeQuery(SqlFragment(
            QStringLiteral("update BILLTR set power = icode, fromdate = Bdate, adate = 'N' where sno = '1' and "
                           "patno in (select patno from BILLS where typ = 'I' and discharge = 'N')")));
        executeQuery(SqlFragment(QStringLiteral("insert into RTYPE (code, name) values ('BGEN', 'General ward')")));
        executeQuery(SqlFragment(
            QStringLiteral("insert into ROOMMAST (code, name, rtype) select distinct icode, icode, 'BGEN' from BILLTR "
                           "where power = icode and icode not in (select code from ROOMMAST)")));
        loadTuningCache();
        setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        setting(QStringLiteral("sychkouttm"), QStringLiteral("12"));
        bench::installQuietDialogs();
    });
}

// The admitted patients with their names, consultants' names and last rooms, their lines' net
// and their live payments, credit notes and refunds, grouped once: the values the list prints.
qint64 rawAdmittedRows(const QDate& from, const QDate& to, bool sqlite)
{
    return bench::countPeriodRows(
        QStringLiteral(
            "select b.patno, b.pcode, b.admission, b.panel, b.consinch, pt.name, c.name, "
            "(select r.icode from billtr r where r.patno = b.patno and r.power is not null and r.icode = r.power "
            "order by r.fromdate desc limit 1), "
            "(select sum(t.amt * (100 - coalesce(t.consp, 0)) / 100) from billtr t where t.patno = b.patno), "
            "sum(case when p.ptype in ('PA','FI','AD','FS','BD','PV') then p.amt else 0 end), "
            "sum(case when p.ptype in ('CR','BK','CA') then p.amt else 0 end), "
            "sum(case when p.ptype = 'RF' then p.amt else 0 end) "
            "from bills b left join patient pt on pt.code = b.pcode left join consmast c on c.code = b.consinch "
            "left outer join payment p on p.patno = b.patno and (p.cancel is null or p.cancel <> 'Y') "
            "where b.typ = 'I' and (b.discharge is null or b.discharge <> 'Y') and b.admission >= ? "
            "and b.admission < ? group by b.patno, b.pcode, b.admission, b.panel, b.consinch, pt.name, c.name "
            "order by b.patno"),
        from, to, sqlite);
}

void BM_DepositExhaustList(benchmark::State& state)
{
    bench::GeneratedHospital& h = depositHospital();
    // Every admission is of the year: from its first day, as on its last.
    const QDate from = h.figures.firstDay;
    const QDate to = h.figures.lastDay.addDays(10);
    const bool raw = state.range(0) == 0;
    state.SetLabel(
        (h.db.engine() + (raw ? QStringLiteral(" one grouped query") : QStringLiteral(" deposit exhaust list")))
            .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const auto list = [&] { return bench::reportRowCount(depositExhaustReport(), from, to); };
    // The list's first run in a process makes its work table and stores the checkout setting it
    // reads: it runs once before the timed runs, as the raw query does.
    if (!raw)
        list();
    bench::timeWithFigures(
        state, [&] { return rawAdmittedRows(from, to, sqlite); }, list, "admitted");
}

BENCHMARK(BM_DepositExhaustList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace deposit_reports_bench

namespace ipd_collection_summary_bench {

// The collection summary's raw query: the period's live payments, refunds and credit notes summed
// by day and kind, read through.
qint64 rawCollectionsByDay(const QDate& from, const QDate& to, bool sqlite)
{
    const SqlFragment kinds = bench::collectionKindCodes();
    const QString day = dbConnection().dialect().dayStart(QStringLiteral("bdate"));
    return bench::countPeriodRows(QStringLiteral("select ") + day +
                                      QStringLiteral(", ptype, sum(amt) from payment where bdate >= ? and bdate < ? "
                                                     "and ptype in ") +
                                      kinds.text + QStringLiteral(" and (cancel is null or cancel <> 'Y') group by ") +
                                      day + QStringLiteral(", ptype"),
                                  from, to, sqlite, 1, kinds.values);
}

// The IPD collection summary (printTurnOverReport) of a month and of a year on the collection
// year's hospital, against its raw query; the summary's rows are its days.
void BM_IpdCollectionSummary(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() +
                    (raw ? QStringLiteral(" one grouped query ") : QStringLiteral(" IPD collection summary ")) +
                    period.name)
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    const auto summary = [&] { return bench::reportRowCount(collectionSummaryReport(), period.from, period.to); };
    // Its first run in a process makes its work table: it runs once before the timed runs.
    if (!raw)
        summary();
    bench::timeWithFigures(
        state, [&] { return rawCollectionsByDay(period.from, period.to, sqlite); }, summary, "days");
}

BENCHMARK(BM_IpdCollectionSummary)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace ipd_collection_summary_bench
