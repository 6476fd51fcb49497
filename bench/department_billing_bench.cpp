// The department-wise billing save: 50 admitted patients of 10 lines each written in one
// transaction (each bill's edit mark taken and given back, the lines inserted, the bills' totals
// recomputed) against raw Qt SQL inserts of the same rows.

#include "bench_database.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "ipd/bill/department_billing.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace department_billing_bench {

// Times writing one grid of 500 service lines, either through saveDepartmentLines or through a
// single repeated insert. Both ways take the same prepared list of lines, and BILLTR is emptied
// with the clock stopped before each timed run. The patients, their open registrations and the
// services must be stored first, since the lines refer to them by code.
constexpr int kPatients = 50;
constexpr int kLinesEach = 10;

QString patnoOf(int i)
{
    // Padded to six digits, so patient 3 is IP000003; prepare and gridOfLines both build the
    // number here, which keeps lines and registrations matched.
    return QStringLiteral("IP%1").arg(i, 6, 10, QLatin1Char('0'));
}

void prepare()
{
    upgradeSchema(dbConnection());
    // The same name is handed to the save and bound as username by the raw inserts.
    app().currentUser = QStringLiteral("BENCH");
    Transaction t;
    for (int i = 0; i < kPatients; ++i) {
        executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name) values (?, ?)"),
                                 {QStringLiteral("P%1").arg(i), QStringLiteral("Patient %1").arg(i)}));
        // Typ 'I' with discharge 'N' is a patient still admitted; the admission on 2 March comes
        // before the billing day used below, 5 March.
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, pcode, discharge, bdate) values "
                                                "(?, 'I', ?, 'N', ?)"),
                                 {patnoOf(i), QStringLiteral("P%1").arg(i), QDateTime(QDate(2026, 3, 2), QTime(9, 0))}));
    }
    // Rates run from 100 for S0 to 109 for S9, the same figures gridOfLines puts on its lines, so
    // one patient's ten lines come to 1045.
    for (int s = 0; s < kLinesEach; ++s)
        executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, grp, rate) values (?, ?, 'LAB', ?)"),
                                 {QStringLiteral("S%1").arg(s), QStringLiteral("Service %1").arg(s), 100 + s}));
    t.commit();
}

// Builds the lines patient by patient, with row as the running index: patient 3 with service 4
// gets row 34, rate 104 and trid TR34. No trid repeats within the list.
QList<DeptBillLine> gridOfLines()
{
    QList<DeptBillLine> lines;
    for (int i = 0; i < kPatients; ++i)
        for (int s = 0; s < kLinesEach; ++s) {
            DeptBillLine l;
            l.row = int(lines.size());
            l.patno = patnoOf(i);
            l.icode = QStringLiteral("S%1").arg(s);
            l.descr = QStringLiteral("Service %1").arg(s);
            l.rate = QString::number(100 + s);
            l.offeredRate = 100 + s;   // as the grid keeps it when it places the service
            l.qty = QStringLiteral("1");
            l.amt = Amount::rounded(100 + s);   // the amount of one, as the grid holds it
            l.trid = QStringLiteral("TR%1").arg(l.row);
            lines.append(l);
        }
    return lines;
}

void BM_DepartmentBillingSave(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    prepare();
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw inserts") : QStringLiteral(" dptbillform save"))).toStdString());
    const QList<DeptBillLine> lines = gridOfLines();
    const QDateTime day(QDate(2026, 3, 5), QTime(10, 0));
    // The same 500 lines with the same trids are written on every run, so without this the table
    // would grow and later runs would write into a fuller one.
    const auto clear = [] { dbConnection().execute(SqlFragment("DELETE FROM BILLTR")); };
    // One complete save of all the lines, kept as a lambda so that the timed loop and
    // setRunFigures run exactly the same work.
    const auto once = [&] {
        if (raw) {
            Transaction t;
            bench::RawMoneyWrites money;
            // The columns the save writes, each line's values as it binds them.
            const QString insert = QStringLiteral(
                "INSERT INTO BILLTR (patno, sno, icode, qty, fromdate, bdate, todate, rate, amt, power, descr, "
                "username, lastmod, consp, chemsno, dailysno, status, DOCTYPE, cons, TRID) VALUES (?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            // The time of day is dropped: 10:00 on 5 March is bound as 2026-03-05 00:00:00 for all
            // four date columns.
            const QString date = day.date().startOfDay().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            int sno = 0;
            // The twenty values must stay in the order of the column list above. sno runs on
            // across patients, from 1 to 500.
            for (const DeptBillLine& l : lines)
                bench::runKept(insert, {l.patno, QString::number(++sno), l.icode, 1.0, date, date, date,
                                        l.rate.toDouble(), l.amt.toDouble(), QStringLiteral("        "), l.descr,
                                        QStringLiteral("BENCH"), date, 0.0, QStringLiteral(""), 0.0,
                                        QStringLiteral(" "), QStringLiteral(""), QStringLiteral(""), l.trid});
            money.journal(QStringLiteral("BILLS"), QStringLiteral("patno"), lines.front().patno);
            t.commit();
        } else {
            const DeptBillOutcome out = saveDepartmentLines(lines, day, QStringLiteral("BENCH"));
            benchmark::DoNotOptimize(out.writtenRows.size());
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied while the clock is stopped, so the delete doesn't count towards the save.
        clear();
        state.ResumeTiming();
        once();
    }
    bench::setRunFigures(state, once, !raw, clear);
    // Counts lines, 500 a run, so the rate is lines per second.
    state.SetItemsProcessed(state.iterations() * kPatients * kLinesEach);
}
BENCHMARK(BM_DepartmentBillingSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace department_billing_bench
