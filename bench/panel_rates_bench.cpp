// Saving a department's panel rate list of 500, 1,000 or 2,000 services and eight room types (a
// general rate and eight room-type rates a service: 4,500, 9,000 or 18,000 cells, each written by
// its key in one transaction) on the generated hospital's masters, against the raw side of the same
// work in one transaction: the department's services and their stored rates read back through kept
// statements, as the save reads what is stored before it writes, then the kept insert of each cell.
// Compare the two labels' times for the ratio; the first argument is the cells.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/register_all.h"
#include "data/transaction.h"
#include "panels/rate_list.h"
#include "data/driver_handle.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <optional>

using namespace vitalora;

namespace panel_rates_bench {

constexpr int kRoomTypes = 8;
constexpr int kServiceCounts[] = {500, 1000, 2000};
const QString kPanel = QStringLiteral("PN001");

// The department of a size: its services are coded with its letter.
QString departmentOf(int services)
{
    return QStringLiteral("RATE%1").arg(services);
}

struct RateHospital {
    bench::BenchDatabase db;
};

std::optional<RateHospital>& rateHospitalSlot()
{
    static std::optional<RateHospital> h;
    return h;
}

void rateHospital()
{
    std::optional<RateHospital>& h = rateHospitalSlot();
    if (h)
        return;
    registerAll();
    h.emplace();
    qAddPostRoutine([] { rateHospitalSlot().reset(); });
    bench::generateHospital(dbConnection(), 0);
    Transaction t;
    QSqlQuery service(driverDatabase(dbConnection()));
    service.prepare(QStringLiteral("insert into SERVICE (code, name, grp, rate) values (?, ?, ?, ?)"));
    char letter = 'A';
    for (int services : kServiceCounts) {
        dbConnection().execute(SqlFragment(
            QStringLiteral("insert into DMAST (code, name, Main) values (?, 'Rate bench', 'Y')"), {departmentOf(services)}));
        for (int i = 0; i < services; ++i) {
            service.addBindValue(QStringLiteral("R%1%2").arg(QLatin1Char(letter)).arg(i, 5, 10, QLatin1Char('0')));
            service.addBindValue(QStringLiteral("Rate bench service %1").arg(i));
            service.addBindValue(departmentOf(services));
            service.addBindValue(100.0 + i);
            service.exec();
        }
        ++letter;
    }
    // The hospital has five room types; three more make eight.
    for (int r = 6; r <= kRoomTypes; ++r)
        dbConnection().execute(SqlFragment(QStringLiteral("insert into RTYPE (code, name) values (?, ?)"),
                                           {QStringLiteral("RT%1").arg(r), QStringLiteral("Room type %1").arg(r)}));
    t.commit();
}

QString cellValue(int service, int column)
{
    return QString::number(200 + service + column * 10);
}

void BM_SaveRateList(benchmark::State& state)
{
    rateHospital();
    const int services = int(state.range(0) / (kRoomTypes + 1));
    const bool raw = state.range(1) == 0;
    state.SetLabel((rateHospitalSlot()->db.engine() +
                    (raw ? QStringLiteral(" raw reads and inserts") : QStringLiteral(" rate list save")))
                       .toStdString());
    const QString department = departmentOf(services);
    RateListGrid grid = loadRateList(department, kPanel);
    if (grid.rows.size() != services || grid.roomTypes.size() != kRoomTypes) {
        state.SkipWithError("unexpected grid");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        dbConnection().execute(SqlFragment(QStringLiteral("delete from PANELSERVRATE")));
        RateListGrid edited = grid;
        for (int s = 0; s < edited.rows.size(); ++s) {
            RateListRow& row = edited.rows[s];
            row.panelRate = cellValue(s, 0);
            for (int c = 0; c < row.roomRates.size(); ++c)
                row.roomRates[c] = cellValue(s, c + 1);
        }
        state.ResumeTiming();
        if (raw) {
            Transaction t;
            // What is stored: the department's services and the panel's rates of them.
            bench::readThrough(bench::runKept(QStringLiteral("select code, name from SERVICE where GRP = ?"), {department}));
            bench::readThrough(bench::runKept(
                QStringLiteral("select p.icode, p.rtype, p.rate, p.pcode from PANELSERVRATE p "
                               "join SERVICE s on s.code = p.icode where s.GRP = ? and p.panel = ?"),
                {department, kPanel}));
            const QString insert =
                QStringLiteral("insert into PANELSERVRATE (panel, icode, pcode, rate, rtype) values (?, ?, ?, ?, ?)");
            for (int s = 0; s < edited.rows.size(); ++s)
                for (int c = 0; c <= kRoomTypes; ++c)
                    bench::runKept(insert, {kPanel, edited.rows[s].code, QString(), cellValue(s, c).toDouble(),
                                            c == 0 ? QString() : edited.roomTypes[c - 1]});
            t.commit();
        } else {
            saveRateList(edited);
        }
    }
    state.SetItemsProcessed(state.iterations() * services * (kRoomTypes + 1));
}
BENCHMARK(BM_SaveRateList)
    ->ArgsProduct({{4500, 9000, 18000}, {0, 1}})
    ->ArgNames({"cells", "save"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace panel_rates_bench
