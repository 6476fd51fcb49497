// The room summary for one date with 15,000 admissions and 60,000 bill lines on file (a room line
// and three service lines each, a quarter discharged), against one raw query for the same rows
// (each admission's room lines on or before the date, latest first) read through.

#include "bench_database.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/driver_handle.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "reports/room_summary.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace ipd_room_summary_bench {

// The loop index alone decides an admission's day, room and discharge, so each run times the same
// rows. As 4 and 60 both divide 300, the 50 admissions of one room share one admission day and one
// discharge flag: a room whose number divides by 4, such as R000, holds discharged admissions
// only.
constexpr int kAdmissions = 15000;
const QDate kDay(2026, 3, 20);

void prepare()
{
    upgradeSchema(dbConnection());
    QSqlQuery q(driverDatabase(dbConnection()));
    // One transaction spans all the inserts, so filling does not pay for a commit on each of some
    // 75,000 rows.
    Transaction t;
    q.exec(QStringLiteral("insert into RTYPE (code, name, orderno) values ('GW', 'General ward', 1)"));
    q.prepare(QStringLiteral("insert into ROOMMAST (code, name, rtype, status) values (?, ?, 'GW', 'O')"));
    for (int r = 0; r < 300; ++r) {
        // Padded to three digits, so r = 7 gives R007. The bill lines below build their room code
        // in the same way and must keep matching it.
        q.addBindValue(QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("Bed %1").arg(r));
        q.exec();
    }
    QSqlQuery bill(driverDatabase(dbConnection()));
    bill.prepare(QStringLiteral("insert into BILLS (patno, typ, pcode, cons, admission, discharge) values (?, 'I', ?, 'C1', ?, ?)"));
    QSqlQuery line(driverDatabase(dbConnection()));
    line.prepare(QStringLiteral("insert into BILLTR (patno, sno, icode, power, qty, rate, amt, fromdate, todate) "
                                "values (?, ?, ?, ?, 1, 100, 100, ?, ?)"));
    for (int i = 0; i < kAdmissions; ++i) {
        const QString patno = QStringLiteral("IP%1").arg(i, 6, 10, QLatin1Char('0'));
        // Admissions spread over the 60 days ending on kDay: i = 0 falls on 20 March, i = 59 on 20
        // January, and i = 60 starts again.
        const QDateTime admitted = QDateTime(kDay.addDays(-(i % 60)), QTime(9, 0));
        for (const QVariant& v : QVariantList{patno, QStringLiteral("P%1").arg(i), admitted,
                                              i % 4 == 0 ? QStringLiteral("Y") : QStringLiteral("N")})
            bill.addBindValue(v);
        bill.exec();
        const QString room = QStringLiteral("R%1").arg(i % 300, 3, 10, QLatin1Char('0'));
        for (int sno = 1; sno <= 4; ++sno) {
            const QString code = sno == 1 ? room : QStringLiteral("SV%1").arg(sno);
            for (const QVariant& v : QVariantList{patno, sno, code, sno == 1 ? room : QStringLiteral("        "),
                                                  admitted, admitted})
                line.addBindValue(v);
            line.exec();
        }
    }
    t.commit();
}

void BM_RoomSummary(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    // Filling stays outside the timed loop.
    prepare();
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw query") : QStringLiteral(" room summary"))).toStdString());
    const QDateTime asOn = roomSummaryMoment(kDay);
    int rows = 0;
    for (auto _ : state) {
        if (raw) {
            QSqlQuery& q = bench::runKept(
                QStringLiteral("select BILLS.patno, BILLS.admission, BILLTR.icode from BILLS inner join BILLTR on "
                               "BILLTR.patno = BILLS.patno where BILLTR.power = BILLTR.icode and BILLS.typ = 'I' "
                               "and (BILLS.discharge is null or BILLS.discharge <> 'Y') and BILLTR.fromdate <= ? "
                               "order by BILLS.patno, BILLTR.fromdate desc"),
                {asOn});
            rows = int(bench::readThrough(q));
            // Ends the read but keeps the prepared statement for the next iteration.
            q.finish();
        } else {
            // The summary leaves its result in tmprsummary, so counting that table is part of the
            // time measured.
            fillRoomSummary(asOn);
            rows = int(countRows(QStringLiteral("*"), QStringLiteral("tmprsummary")));
        }
    }
    // The count of the last iteration, for comparing the two arguments. With a quarter discharged
    // and one room line each, the raw query can return at most 11,250 rows.
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoomSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace ipd_room_summary_bench
