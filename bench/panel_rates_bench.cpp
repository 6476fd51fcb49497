// Saving a department's panel rate list of 2,000 services and eight room types (a general rate and
// eight room-type rates a service: 18,000 cells, each written by its key in one transaction) on the
// generated hospital's masters, against raw prepared inserts of the same rows in one transaction.
// Compare the two labels' times for the ratio.

#include "bench_database.h"
#include "hospital_data.h"

#include "data/register_all.h"
#include "data/transaction.h"
#include "panels/rate_list.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <optional>

using namespace vitalora;

namespace panel_rates_bench {

constexpr int kServices = 2000;
constexpr int kRoomTypes = 8;
const QString kDepartment = QStringLiteral("RATEDEP");
const QString kPanel = QStringLiteral("PN001");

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
    dbConnection().execute(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values (?, 'Rate bench', 'Y')"),
                                       {kDepartment}));
    QSqlQuery service(dbConnection().database());
    service.prepare(QStringLiteral("insert into SERVICE (code, name, grp, rate) values (?, ?, ?, ?)"));
    for (int i = 0; i < kServices; ++i) {
        service.addBindValue(QStringLiteral("RB%1").arg(i, 5, 10, QLatin1Char('0')));
        service.addBindValue(QStringLiteral("Rate bench service %1").arg(i));
        service.addBindValue(kDepartment);
        service.addBindValue(100.0 + i);
        service.exec();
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
    const bool raw = state.range(0) == 0;
    state.SetLabel((rateHospitalSlot()->db.engine() +
                    (raw ? QStringLiteral(" raw inserts") : QStringLiteral(" rate list save")))
                       .toStdString());
    RateListGrid grid = loadRateList(kDepartment, kPanel);
    if (grid.rows.size() != kServices || grid.roomTypes.size() != kRoomTypes) {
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
            QSqlQuery insert(dbConnection().database());
            insert.prepare(QStringLiteral(
                "insert into PANELSERVRATE (panel, icode, pcode, rate, rtype) values (?, ?, ?, ?, ?)"));
            for (int s = 0; s < edited.rows.size(); ++s)
                for (int c = 0; c <= kRoomTypes; ++c) {
                    insert.addBindValue(kPanel);
                    insert.addBindValue(edited.rows[s].code);
                    insert.addBindValue(QString());
                    insert.addBindValue(cellValue(s, c).toDouble());
                    insert.addBindValue(c == 0 ? QString() : edited.roomTypes[c - 1]);
                    insert.exec();
                }
            t.commit();
        } else {
            saveRateList(edited);
        }
    }
    state.SetItemsProcessed(state.iterations() * kServices * (kRoomTypes + 1));
}
BENCHMARK(BM_SaveRateList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace panel_rates_bench
