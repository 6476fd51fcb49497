// The daily provisional bills of 300 admitted patients of 20 lines each (a room stay and 19
// services in three departments, a payment each) printed in bill layout 5 into one text file,
// against a plain loop that reads the same lines in one query and writes one formatted line each
// to a file (argument 0), and against raw queries of everything the bills print (argument 2: the
// batch's own statements for the bill rows, the lines and the payments, every value read, one
// formatted line written for each line).

#include "bench_database.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/sql_dialect_helpers.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_batches.h"
#include "ipd/print/ipd_bill_run.h"
#include "ipd/print/ipd_bill_sections.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

using namespace vitalora;

namespace ipd_bill_print_bench {

constexpr int kPatients = 300;
constexpr int kLines = 20;

void run(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

void setting(const char* code, const char* value)
{
    app().tuningCache.add(syprop{QString::fromLatin1(code), QString(), QString::fromLatin1(value)}, QString::fromLatin1(code));
}

QStringList prepare()
{
    upgradeSchema(dbConnection());
    app().currentUser = QStringLiteral("BENCH");
    initPrinterCodes();
    for (const auto& [code, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"sybilltyp", "5"}, {"sybillhdtyp", "5"}, {"sybilllft", "1"}, {"sybilltop", "1"}, {"sybillpgln", "72"},
             {"syipshwrdat", "N"}, {"sychkoutty", "97"}, {"sychkouttm", "12"}})
        setting(code, value);
    for (const char* dept : {"ROOM", "LAB", "PHA", "NUR"})
        run("insert into DMAST (code, name, Main, type, reqdetl, ordno) values (?, ?, 'Y', '1', 'Y', 1)",
            {dept, QStringLiteral("Department %1").arg(QString::fromLatin1(dept))});
    run("insert into SERVICE (code, name, grp, rate) values ('R1', 'Ward', 'ROOM', 1000)");
    for (int s = 0; s < 19; ++s)
        run("insert into SERVICE (code, name, grp, rate) values (?, ?, ?, 100)",
            {QStringLiteral("S%1").arg(s), QStringLiteral("Service %1").arg(s),
             s % 3 == 0 ? "LAB" : s % 3 == 1 ? "PHA" : "NUR"});
    run("insert into ROOMMAST (code, name, rtype, status) values ('R1', 'Bed 1', 'GW', 'O')");
    QStringList registrations;
    Transaction t;
    const QDateTime admitted(QDate(2026, 3, 1), QTime(10, 0));
    for (int p = 0; p < kPatients; ++p) {
        const QString patno = QStringLiteral("IP%1").arg(p, 6, 10, QLatin1Char('0'));
        registrations << patno;
        const double total = 30000 + 19 * 100;
        run("insert into BILLS (patno, typ, pcode, admission, totalamt, amt, dptcons, consa) "
            "values (?, 'I', 'P1', ?, ?, ?, 0, 0)",
            {patno, admitted, total, total});
        run("insert into BILLTR (patno, sno, icode, power, descr, fromdate, qty, rate, amt, adate) "
            "values (?, '1', 'R1', 'R1', 'Ward', ?, 30, 1000, 30000, 'N')",
            {patno, admitted});
        for (int s = 0; s < 19; ++s)
            run("insert into BILLTR (patno, sno, icode, power, descr, fromdate, qty, rate, amt, adate) "
                "values (?, ?, ?, '', ?, ?, 1, 100, 100, 'Y')",
                {patno, QString::number(s + 2), QStringLiteral("S%1").arg(s), QStringLiteral("Service %1").arg(s),
                 admitted.addSecs(3600 * s)});
        run("insert into PAYMENT (patno, sno, rectno, ptype, amt, bdate, paymode) values (?, 1, ?, 'AD', 5000, ?, 'C')",
            {patno, QStringLiteral("R%1").arg(p, 6, 10, QLatin1Char('0')), admitted});
    }
    t.commit();
    return registrations;
}

// The statement's rows, every value of each read and handed to `row` (null: only read); the
// number of values.
qint64 readEveryValue(const SqlFragment& sql, const std::function<void(const QVariantList&)>& row = {})
{
    QSqlQuery q(dbConnection().database());
    q.setForwardOnly(true);
    q.prepare(sql.text);
    for (const QVariant& v : sql.values)
        q.addBindValue(v);
    q.exec();
    const int columns = q.record().count();
    qint64 values = 0;
    QVariantList read(columns);
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            read[c] = q.value(c);
        values += columns;
        if (row)
            row(read);
    }
    return values;
}

void BM_DailyProvisionalBills(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    const QStringList registrations = prepare();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bills.txt"));
    bench::installPrinterFile(path);
    const bool plain = state.range(0) == 0;
    const bool everyColumn = state.range(0) == 2;
    state.SetLabel((db.engine() + (plain         ? QStringLiteral(" plain loop")
                                   : everyColumn ? QStringLiteral(" raw reads of every printed column")
                                                 : QStringLiteral(" daily bills")))
                       .toStdString());
    const SqlFragment list = sqlInList(registrations, false, false, {}, true);
    const QDateTime asOn(QDate(2026, 3, 20), QTime(12, 0));
    const auto once = [&] {
        if (plain) {
            QFile out(path);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            int n = 0;
            for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
                     "select billtr.patno, billtr.descr, billtr.amt from billtr inner join service on service.code = "
                     "billtr.icode inner join dmast on dmast.code = service.grp order by billtr.patno, dmast.ordno, "
                     "dmast.code, billtr.fromdate, billtr.sno")));
                 !rs.eof(); rs.moveNext())
                out.write(printerBytes(padRight(QString::number(++n), 4) + u' ' + padLeft(rs.value(1), 50) + u' ' +
                                           formatAmount(rs.value(2), amount::Decimals, false, true, 23) +
                                           QStringLiteral("\r\n"),
                                       "windows-1252"));
        } else if (everyColumn) {
            qint64 values = readEveryValue(SqlFragment(ipdBillSelection() + QStringLiteral(" where bills.patno in ")) + list);
            values += readEveryValue(SqlFragment(QStringLiteral("select * from payment where patno in ")) + list +
                                     QString::fromLatin1(kLivePayment));
            QFile out(path);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            int n = 0;
            const SqlFragment lines = SqlFragment(ipdBillLinesSelection() + QStringLiteral(" where billtr.patno in ")) + list +
                                      QStringLiteral(" order by billtr.patno, ") + ipdBillLinesOrder();
            values += readEveryValue(lines, [&](const QVariantList& line) {
                // servname and amt, the 14th and 19th columns of the selection
                out.write(printerBytes(padRight(QString::number(++n), 4) + u' ' + padLeft(line[13], 50) + u' ' +
                                           formatAmount(line[18], amount::Decimals, false, true, 23) + QStringLiteral("\r\n"),
                                       "windows-1252"));
            });
            benchmark::DoNotOptimize(values);
        } else {
            bench::StatementCount count;
            printDailyProvisionalBills(registrations, false, asOn);
            state.counters["statements"] = count.statements;
        }
    };
    for (auto _ : state)
        once();
    bench::setRunFigures(state, once, false);
    state.SetItemsProcessed(state.iterations() * kPatients * kLines);
}
BENCHMARK(BM_DailyProvisionalBills)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace ipd_bill_print_bench