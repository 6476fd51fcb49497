// Adding 50 services at once to a 900-line IPD bill (each priced for the registration's panel, room
// and date, then the bill's totals recomputed) against the raw reads of the same rows: the
// registration, its room's type, the services' rates and room-type rates, and the added lines'
// total as one sum, each through a kept statement. The bill each round adds to is a copy of its own,
// made and dropped outside the timing.

#include "bench_database.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "ipd/bill/ipd_bill_services.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <optional>

using namespace vitalora;

namespace ipd_bill_services_bench {

constexpr int kLines = 900;
constexpr int kAdded = 50;

void prepare()
{
    upgradeSchema(dbConnection());
    app().currentUser = QStringLiteral("BENCH");
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name, Sex) values ('P1', 'Bench patient', 'M')")));
    executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, pcode, admission, bdate) values "
                                            "('IP000001', 'I', 'P1', ?, ?)"),
                             {QDateTime(QDate(2026, 3, 2), QTime(9, 30)), QDateTime(QDate(2026, 3, 2), QTime(9, 30))}));
    for (int i = 0; i < kAdded; ++i)
        executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate) values (?, ?, ?)"),
                                 {QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Service %1").arg(i),
                                  100 + i}));
}

IpdBill billOf(int lines)
{
    IpdBill bill;
    bill.Text1 = QStringLiteral("IP000001");
    bill.tpcode = QStringLiteral("P1");
    bill.tadmdttime = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    const QDateTime day(QDate(2026, 3, 3), QTime(10, 0));
    for (int i = 0; i < lines; ++i) {
        using namespace service_col;
        bill.services.setCell(i, Date, gridDateTime(day.addSecs(60 * i)));
        bill.services.setCell(i, Service, QStringLiteral("S%1").arg(i % kAdded, 3, 10, QLatin1Char('0')));
        bill.services.setAmount(i, Rate, vitalora::Amount::rounded(150));
        bill.services.setCell(i, Qty, QStringLiteral("1"));
        bill.services.setAmount(i, service_col::Amount, vitalora::Amount::rounded(150));
    }
    bill.rooms.setCell(0, room_col::RoomNo, QStringLiteral("R1"));
    bill.rooms.setCell(0, room_col::Date, gridDateTime(bill.tadmdttime));
    return bill;
}

void BM_AddServices(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    prepare();
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw reads of the rates and one sum") : QStringLiteral(" enterServices + totals")))
                       .toStdString());
    QList<ZqServiceDetails> services;
    for (int i = 0; i < kAdded; ++i) {
        ZqServiceDetails service;
        service.code = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
        service.name = QStringLiteral("Service %1").arg(i);
        services.append(service);
    }
    const IpdBill start = billOf(kLines);
    QVariantList codes;
    for (const ZqServiceDetails& s : services)
        codes.append(s.code);
    const QString codeList = QStringLiteral("(") + QStringList(kAdded, QStringLiteral("?")).join(u',') + u')';
    const QDateTime now(QDate(2026, 3, 4), QTime(11, 0));
    int statements = 0;
    std::optional<IpdBill> bill;
    for (auto _ : state) {
        if (raw) {
            // The registration's kind and panel, its room's type, the services' rates and their
            // room-type rates, and the added lines' total as one sum.
            bench::readKept(QStringLiteral("select typ, panel from BILLS where patno = ?"), {start.Text1});
            bench::readKept(QStringLiteral("select RTYPE from ROOMMAST where CODE = ?"), {QStringLiteral("R1")});
            bench::readKept(QStringLiteral("select code, rate from SERVICE where code in ") + codeList, codes);
            bench::readKept(QStringLiteral("select icode, rate from SRTWISE where rcode = ? and icode in ") + codeList,
                            QVariantList{QString()} + codes);
            bench::readKept(QStringLiteral("select sum(rate) from SERVICE where code in ") + codeList, codes);
        } else {
            // The window's bill is its own: the copy is made its own here (a copy shares its rows
            // until its first write) and the last one goes, both outside the timing.
            state.PauseTiming();
            bill.reset();
            bill.emplace(start);
            bill->services.setCell(0, service_col::Date, start.services.cell(0, service_col::Date));
            state.ResumeTiming();
            bench::StatementCount counted;
            enterServices(*bill, kLines, services, now);
            updtpaystat(*bill);
            benchmark::DoNotOptimize(bill->ttotamt);
            statements = counted.statements;
        }
    }
    if (!raw)
        state.counters["statements"] = statements;
    state.SetItemsProcessed(state.iterations() * kAdded);
}
BENCHMARK(BM_AddServices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace ipd_bill_services_bench