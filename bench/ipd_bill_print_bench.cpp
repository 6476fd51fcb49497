// The daily provisional bills of 300 admitted patients of 20 lines each (a room stay and 19
// services in three departments, a payment each) printed in bill layout 5 into one text file,
// against the raw queries of what the bills print (argument 0): the bill rows, the room stays, the
// lines and the payments of the whole list, one statement each, every value read and converted,
// one formatted line written for each row, and the claims of other registrations on the list's
// receipts.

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

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

// What the bills print, by the raw queries of the whole list: the bill rows with their patients
// and the names of their consultant, referrer, case type, source, panel and insurer, the room
// stays of the header with their rooms' types and names, the lines with their departments, doctor
// types and consultants (every column a printed line or its amount is made of) and the live
// payments with their modes' names, each statement read to its end with every value converted and
// one formatted line written for each row.
void rawQueries(const SqlFragment& list, const QString& path)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const auto write = [&out](const QString& line) {
        out.write(printerBytes(line + QStringLiteral("\r\n"), "windows-1252"));
    };
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select bills.patno, bills.billno, bills.admission, bills.disdate, bills.discharge, "
                                   "bills.cons, bills.casetype, bills.source, bills.totalamt, bills.amt, bills.consa, "
                                   "bills.dptcons, patient.pre, patient.name, patient.age, patient.sex, patient.addr1, "
                                   "patient.addr2, patient.city, patient.state, consultant.pre, consultant.name, "
                                   "referrer.name, surgerytyp.name, sourcemast.name, panel.name, insurancemast.name "
                                   "from bills left join patient on patient.code = bills.pcode "
                                   "left join consmast consultant on consultant.code = bills.consinch "
                                   "left join consmast referrer on referrer.code = bills.cons "
                                   "left join surgerytyp on surgerytyp.code = bills.casetype "
                                   "left join sourcemast on sourcemast.code = bills.source "
                                   "left join panel on panel.code = bills.panel "
                                   "left join insurancemast on insurancemast.code = bills.inscompcode "
                                   "where bills.patno in ")) +
            list,
        [&](const QVariantList& row) { write(padLeft(row[0], 12) + padLeft(row[13], 40) + formatAmount(row[8])); });
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select billtr.patno, roommast.rtype, roommast.name, billtr.fromdate, billtr.todate "
                                   "from billtr left join roommast on roommast.code = billtr.icode where billtr.patno in ")) +
            list + QStringLiteral(" and billtr.icode = billtr.power order by billtr.patno, billtr.fromdate"),
        [&](const QVariantList& row) {
            write(padLeft(row[1], 10) + padLeft(row[2], 20) + nullToText(row[3]) + u' ' + nullToText(row[4]));
        });
    int n = 0;
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select billtr.patno, dmast.name, billtr.descr, billtr.chemsno, billtr.adate, "
                                   "billtr.fromdate, billtr.qty, billtr.rate, billtr.amt, billtr.consp, doctyp.name, "
                                   "consmast.name from billtr left join service on service.code = billtr.icode "
                                   "left join dmast on dmast.code = service.grp "
                                   "left join doctyp on doctyp.code = billtr.doctype "
                                   "left join consmast on consmast.code = billtr.cons where billtr.patno in ")) +
            list + QStringLiteral(" order by billtr.patno, ") + ipdBillLinesOrder(),
        [&](const QVariantList& line) {
            const double amt = toNumber(line[8]);
            write(padRight(QString::number(++n), 4) + u' ' + padLeft(line[2], 50) + u' ' +
                  formatAmount(amt, amount::Decimals, false, true, 12) + u' ' +
                  formatAmount(amt * toNumber(line[9]) / 100, amount::Decimals, false, true, 12));
        });
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select payment.patno, payment.ptype, payment.rectno, payment.bdate, payment.amt, "
                                   "payment.paymode, payment.chqno, payment.chqdt, payment.bankname, payment.descr, "
                                   "paytype.name from payment left join paytype on paytype.code = payment.paymode "
                                   "where payment.patno in ")) +
            list + QStringLiteral(" and (payment.cancel is null or payment.cancel <> 'Y')") +
            QStringLiteral(" order by payment.patno, payment.bdate, payment.rectno"),
        [&](const QVariantList& row) {
            write(padLeft(row[2], 11) + nullToText(row[3]) + formatAmount(row[4], amount::Decimals, false, true, 12) +
                  u' ' + nullToText(row[5]));
        });
    // What other registrations' live refunds and adjustments took of the list's live receipts: the
    // bills' refunds and balances count them.
    bench::readEveryValue(SqlFragment(bench::claimsOfReceipts(QStringLiteral("r.patno in ") + list.text), list.values));
}

void BM_DailyProvisionalBills(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    const QStringList registrations = prepare();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bills.txt"));
    bench::installPrinterFile(path);
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() + (raw ? QStringLiteral(" raw queries") : QStringLiteral(" daily bills"))).toStdString());
    const SqlFragment list = sqlInList(registrations, false, false, {}, true);
    const QDateTime asOn(QDate(2026, 3, 20), QTime(12, 0));
    const auto once = [&] {
        if (raw) {
            rawQueries(list, path);
        } else {
            bench::StatementCount count;
            printDailyProvisionalBills(registrations, false, asOn);
            state.counters["statements"] = count.statements;
        }
    };
    for (auto _ : state)
        once();
    bench::setRunFigures(state, once, false);
    bench::setRatiosAfterLoop(
        state, [&] { rawQueries(list, path); }, [&] { printDailyProvisionalBills(registrations, false, asOn); });
    state.SetItemsProcessed(state.iterations() * kPatients * kLines);
}
BENCHMARK(BM_DailyProvisionalBills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace ipd_bill_print_bench