// The bill break-up of one registration with 900 charge lines in four departments and 40
// payments, printed to a text file, against the raw queries that read the same lines and
// payments and write one line each to a file.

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
            QFile out(path);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
                     "select dmast.name, billtr.bdate, billtr.descr, billtr.qty, billtr.amt from billtr inner join service "
                     "on billtr.icode = service.code inner join dmast on service.grp = dmast.code where billtr.patno = ? "
                     "order by dmast.ordno, dmast.code, billtr.fromdate, billtr.descr"),
                                                          {QStringLiteral("IP1")}));
                 !rs.eof(); rs.moveNext())
                out.write((padLeft(nullToText(rs.value(2)), 35) + padRight(nullToText(rs.value(4)), 15) +
                           QStringLiteral("\r\n"))
                              .toLatin1());
            for (Recordset rs = openRecordset(SqlFragment(
                     QStringLiteral("select rectno, bdate, amt from payment where patno = ? order by bdate"), {QStringLiteral("IP1")}));
                 !rs.eof(); rs.moveNext())
                out.write((padLeft(nullToText(rs.value(0)), 10) + padRight(nullToText(rs.value(2)), 15) +
                           QStringLiteral("\r\n"))
                              .toLatin1());
        } else {
            printBillBreakup(QStringLiteral("IP1"), asOn, false);
        }
    };
    for (auto _ : state)
        once();
    bench::setRunFigures(state, once, !raw);
    state.SetItemsProcessed(state.iterations() * (kLines + kPayments));
}
BENCHMARK(BM_BillBreakup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace ipd_breakup_bench