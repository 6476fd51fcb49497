// The bill break-up of one registration with 900 charge lines in four departments and 40
// payments, printed to a text file, against the raw queries of what it prints (rawQueries,
// argument 0).

#include "bench_database.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_breakup_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace ipd_breakup_bench {

constexpr int kLines = 900;
constexpr int kPayments = 40;

void run(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

void prepare()
{
    upgradeSchema(dbConnection());
    initPrinterCodes();
    app().tuningCache.add(syprop{QStringLiteral("sycurrsymb"), QString(), QStringLiteral("Rs.")}, QStringLiteral("sycurrsymb"));
    for (const char* dept : {"ROOM", "LAB", "PHA", "NUR"})
        run("insert into DMAST (code, name, Main, type, reqdetl, ordno) values (?, ?, 'Y', '1', 'Y', 1)",
            {dept, QStringLiteral("Department %1").arg(QString::fromLatin1(dept))});
    for (int s = 0; s < 30; ++s)
        run("insert into SERVICE (code, name, grp, rate) values (?, ?, ?, 100)",
            {QStringLiteral("S%1").arg(s), QStringLiteral("Service %1").arg(s),
             s % 4 == 0 ? "ROOM" : s % 4 == 1 ? "LAB" : s % 4 == 2 ? "PHA" : "NUR"});
    run("insert into PATIENT (code, name, age) values ('P1', 'Bench Patient', 40)");
    Transaction t;
    const QDateTime admitted(QDate(2026, 3, 1), QTime(10, 0));
    run("insert into BILLS (patno, typ, pcode, admission, totalamt, amt, servicetaxamt, taxablep, Taxableamt) "
        "values ('IP1', 'I', 'P1', ?, 90000, 90000, 500, 5, 10000)",
        {admitted});
    for (int l = 0; l < kLines; ++l)
        run("insert into BILLTR (patno, sno, icode, power, descr, fromdate, bdate, qty, rate, amt, consp, adate) "
            "values ('IP1', ?, ?, '', ?, ?, ?, 1, 100, 100, 0, 'Y')",
            {QString::number(l + 1), QStringLiteral("S%1").arg(l % 30), QStringLiteral("Service %1").arg(l % 30),
             admitted.addSecs(600 * l), admitted.addSecs(600 * l)});
    for (int p = 0; p < kPayments; ++p)
        run("insert into PAYMENT (patno, sno, rectno, ptype, amt, bdate, paymode) values ('IP1', ?, ?, 'PA', 1000, ?, 'C')",
            {p + 1, QStringLiteral("R%1").arg(p, 5, 10, QLatin1Char('0')), admitted.addDays(p % 20)});
    t.commit();
}

// What the break-up prints, by the raw queries: the bill row with its patient and tax name, the
// lines in the break-up's order with every printed column (the department, the date, the
// description and batch, the quantity and the net amount), and the live payments, credit notes
// and refunds with their cheque details; each statement read to its end with every value converted
// and one line written for each row.
void rawQueries(const QString& path)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const auto write = [&out](const QString& line) { out.write((line + QStringLiteral("\r\n")).toLatin1()); };
    const QVariantList patno{QStringLiteral("IP1")};
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select bills.billno, bills.discharge, bills.disdate, bills.patno, patient.name, "
                                   "patient.age, bills.Taxableamt, bills.taxablep, bills.servicetaxamt, "
                                   "Vela_taxcategory.name from bills inner join patient on patient.code = bills.pcode "
                                   "left join Vela_taxcategory on Vela_taxcategory.code = bills.taxcategory "
                                   "where bills.patno = ?"),
                    patno),
        [&](const QVariantList& row) { write(padLeft(nullToText(row[0]), 15) + padLeft(nullToText(row[4]), 21)); });
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select dmast.name, billtr.bdate, billtr.descr, billtr.chemsno, billtr.qty, "
                                   "billtr.amt - billtr.amt * billtr.consp / 100 from billtr inner join service on "
                                   "billtr.icode = service.code inner join dmast on service.grp = dmast.code "
                                   "where billtr.patno = ? and (billtr.status is null or billtr.status <> 'C') "
                                   "order by dmast.ordno, dmast.code, billtr.fromdate, billtr.descr"),
                    patno),
        [&](const QVariantList& line) {
            write(padLeft(nullToText(line[1]), 15) + padLeft(nullToText(line[2]), 35) +
                  padRight(nullToText(line[4]), 10) + padRight(nullToText(line[5]), 15));
        });
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select ptype, rectno, bdate, paymode, chqdt, chqno, bankname, descr, agnstrect, amt "
                                   "from payment where patno = ? and (cancel is null or cancel <> 'Y') "
                                   "order by bdate, rectno"),
                    patno),
        [&](const QVariantList& row) {
            write(padLeft(nullToText(row[1]), 10) + padLeft(nullToText(row[2]), 15) + padLeft(nullToText(row[3]), 35) +
                  padRight(nullToText(row[9]), 15));
        });
}

void BM_BillBreakup(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    prepare();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("breakup.txt"));
    bench::installPrinterFile(path);
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw queries") : QStringLiteral(" break-up"))).toStdString());
    const QDateTime asOn(QDate(2026, 3, 20), QTime(0, 0));
    const auto once = [&] {
        if (raw) {
            rawQueries(path);
        } else {
            printBillBreakup(QStringLiteral("IP1"), asOn, false);
        }
    };
    for (auto _ : state)
        once();
    bench::setRunFigures(state, once, !raw);
    bench::setRatiosAfterLoop(
        state, [&] { rawQueries(path); }, [&] { printBillBreakup(QStringLiteral("IP1"), asOn, false); });
    state.SetItemsProcessed(state.iterations() * (kLines + kPayments));
}
BENCHMARK(BM_BillBreakup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace ipd_breakup_bench