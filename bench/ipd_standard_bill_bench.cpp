// The standard IPD bill of one registration of 900 lines (a room stay and 899 service lines in 30
// services of six departments, half of them itemised, half printed as department totals, with
// concessions, a discount and 20 payments): the text bill (type "S") printed into a text file and
// the drawn bill (type "W") built and laid out in pages, against the raw queries of what the bill
// prints (rawQueries, argument 0); the counter vs_raw is the bill's time over the raw queries'.

#include "bench_database.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_standard_bill.h"
#include "ipd/print/ipd_standard_bill_layout.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace ipd_standard_bill_bench {

constexpr int kLines = 900;
// Must stay a multiple of 3 and 10 if each service is to keep one rate and one concession
// percentage, since all three are taken from the same line index.
constexpr int kServices = 30;
constexpr int kPayments = 20;
const QString kPatno = QStringLiteral("IP000001");

// The statement text is read as Latin-1; values go in through the ? placeholders in the order
// given.
void run(const char* sql, QVariantList values = {})
{
    executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
}

void setting(const char* code, const char* value)
{
    // Goes into the cache in memory only; no settings row is written to the database.
    app().tuningCache.add(syprop{QString::fromLatin1(code), QString(), QString::fromLatin1(value)}, QString::fromLatin1(code));
}

// Fills one discharged registration whose stored totals are added up from the same lines that are
// inserted, so the bill row and its lines agree.
void prepare()
{
    upgradeSchema(dbConnection());
    app().currentUser = QStringLiteral("BENCH");
    initPrinterCodes();
    for (const auto& [code, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"sybilltyp", "S"}, {"sybilllft", "1"}, {"sybilltop", "1"}, {"sybillpgln", "72"}, {"syipshwrdat", "N"},
             {"sychkoutty", "97"}, {"sychkouttm", "12"}, {"sydpconsitw", "Y"}})
        setting(code, value);
    Transaction t;
    // Order number 0 puts the room group ahead of the departments, which take 1 to 6.
    run("insert into DMAST (code, name, Main, type, reqdetl, reqnmbill, ordno) values ('ROOM', 'Rooms', 'Y', '4', 'Y', 'Y', 0)");
    // Even departments (D0, D2, D4) are itemised and odd ones are printed as one total each.
    for (int d = 0; d < 6; ++d)
        run("insert into DMAST (code, name, Main, type, reqdetl, reqnmbill, ordno) values (?, ?, 'Y', '1', ?, 'Y', ?)",
            {QStringLiteral("D%1").arg(d), QStringLiteral("Department %1").arg(d), d % 2 == 0 ? "Y" : "N", d + 1});
    // R1 is both a service and a room: the line query finds its department through SERVICE, and
    // the room stay query finds the bed through ROOMMAST.
    run("insert into SERVICE (code, name, grp, rate) values ('R1', 'Ward', 'ROOM', 1000)");
    run("insert into ROOMMAST (code, name, rtype, status) values ('R1', 'Bed 1', 'GW', 'O')");
    // Each department gets five services; S07, for example, belongs to D1 and so disappears into a
    // department total.
    for (int s = 0; s < kServices; ++s)
        run("insert into SERVICE (code, name, grp, rate) values (?, ?, ?, 100)",
            {QStringLiteral("S%1").arg(s, 2, 10, QLatin1Char('0')), QStringLiteral("Service %1").arg(s),
             QStringLiteral("D%1").arg(s % 6)});
    const QDateTime admitted(QDate(2026, 1, 1), QTime(10, 0));
    // Starts at the amount of the room line inserted next, 30 days at 1,000; change the two
    // together.
    double total = 30000, concession = 0;
    run("insert into BILLTR (patno, sno, icode, power, descr, fromdate, todate, qty, rate, amt, consp, adate) "
        "values (?, '1', 'R1', 'R1', 'Ward', ?, ?, 30, 1000, 30000, 0, 'Y')",
        {kPatno, admitted, admitted.addDays(30)});
    for (int i = 1; i < kLines; ++i) {
        // The rates cycle through 150, 200 and 100 for i = 1, 2 and 3. The service lines add
        // 134,900, which brings the total to 164,900.
        const double rate = 100 + (i % 3) * 50;
        // Every tenth line has a 10 percent concession, 1,340 in all. These lines are services
        // S00, S10 and S20, which all lie in itemised departments.
        const double consp = i % 10 == 0 ? 10 : 0;
        total += rate;
        concession += rate * consp / 100;
        // The lines are half an hour apart, so the last one falls on 20 January, well inside the
        // 30-day stay.
        run("insert into BILLTR (patno, sno, icode, power, descr, fromdate, todate, bdate, qty, rate, amt, consp, adate) "
            "values (?, ?, ?, '', ?, ?, ?, ?, 1, ?, ?, ?, 'Y')",
            {kPatno, QString::number(i + 1), QStringLiteral("S%1").arg(i % kServices, 2, 10, QLatin1Char('0')),
             QStringLiteral("Service %1").arg(i % kServices), admitted.addSecs(1800 * i), admitted.addSecs(1800 * i),
             admitted.addSecs(1800 * i), rate, rate, consp});
    }
    // The CONSDETL row below repeats this 500 as a literal, so both must change together.
    const double discount = 500;
    run("insert into PATIENT (code, Name, pre, age, Sex, Addr1, City) values ('P1', 'Bench Patient', 'Mr.', 40, 'M', "
        "'1 Road', 'Pune')");
    // The net amount stored is 164,900 - 1,340 - 500 = 163,060.
    run("insert into BILLS (patno, typ, pcode, billno, discharge, admission, disdate, billdate, totalamt, dptcons, consa, "
        "amt) values (?, 'I', 'P1', 'B1', 'Y', ?, ?, ?, ?, ?, ?, ?)",
        {kPatno, admitted, admitted.addDays(30), admitted.addDays(30), total, concession, discount,
         total - concession - discount});
    run("insert into CONSDETL (patno, sno, descr, amt) values (?, 1, 'Staff', 500)", {kPatno});
    // One payment of 1,000 a day from admission. Their cancel column is left unset, and the raw
    // query counts such rows as live.
    for (int p = 0; p < kPayments; ++p)
        run("insert into PAYMENT (patno, sno, rectno, ptype, amt, bdate, paymode) values (?, ?, ?, 'PA', 1000, ?, 'C')",
            {kPatno, p + 1, QStringLiteral("R%1").arg(p, 6, 10, QLatin1Char('0')), admitted.addDays(p)});
    t.commit();
}

// What the bill prints, by the raw queries: the bill row with its patient, its consultant's name
// and its case type's and source's names, the room stays of the header with their rooms' types
// and names, the printed lines in the bill's order (a department that is itemised by service and
// rate, the others one line each) with every column a printed line is made of (the department,
// the description, the batch, the date, rate, quantity, amount and concession), the concessions
// and the live payments with their modes' names; each statement read to its end with every value
// converted and one formatted line written for each row.
void rawQueries(const QString& path)
{
    // Truncating makes each call start from an empty file, so repeated iterations do the same
    // amount of writing.
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const auto write = [&out](const QString& line) {
        // Encoding each line here makes the raw side pay for output as well as for reading.
        out.write(printerBytes(line + QStringLiteral("\r\n"), "windows-1252"));
    };
    const QVariantList patno{kPatno};
    // Left joins keep the bill row even though the seeded bill has no case type, source or
    // consinch. In the row, index 15 is the patient's name and 9 the total amount.
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select bills.billno, bills.billdate, bills.patno, bills.admission, bills.disdate, "
                                   "bills.discharge, bills.cons, bills.casetype, bills.source, bills.totalamt, "
                                   "bills.amt, bills.consa, bills.dptcons, patient.code, patient.pre, patient.name, "
                                   "patient.gname, patient.age, patient.sex, patient.addr1, patient.addr2, "
                                   "patient.city, patient.state, consmast.pre, consmast.name, surgerytyp.name, "
                                   "sourcemast.name from bills left join patient on patient.code = bills.pcode "
                                   "left join consmast on consmast.code = bills.consinch left join surgerytyp on "
                                   "surgerytyp.code = bills.casetype left join sourcemast on sourcemast.code = "
                                   "bills.source where bills.patno = ?"),
                    patno),
        [&](const QVariantList& row) { write(padLeft(row[15], 40) + formatAmount(row[9])); });
    // A room stay is a line whose icode equals its power. Service lines have an empty power, so
    // the seeded bill yields one row.
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select roommast.rtype, roommast.name, billtr.fromdate, billtr.todate from billtr "
                                   "left join roommast on roommast.code = billtr.icode where billtr.patno = ? and "
                                   "billtr.icode = billtr.power order by billtr.fromdate"),
                    patno),
        [&](const QVariantList& row) {
            write(padLeft(row[0], 10) + padLeft(row[1], 20) + nullToText(row[2]) + u' ' + nullToText(row[3]));
        });
    int n = 0;
    // For a department that is not itemised the case gives null, so all its lines fall into one
    // group.
    const QString itemised = QStringLiteral("case when dmast.reqdetl = 'Y' then %1 end");
    // The same three expressions serve both group by and order by, because a grouped query may
    // sort only by what it groups on or aggregates.
    const QString serviceKeys = itemised.arg(QStringLiteral("service.name")) + QStringLiteral(", ") +
                                itemised.arg(QStringLiteral("billtr.icode")) + QStringLiteral(", ") +
                                itemised.arg(QStringLiteral("billtr.rate"));
    // The 900 seeded lines come back as 19 rows: the room, 15 itemised services and 3 department
    // totals. Columns outside the grouping need max or sum to be selected at all.
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select dmast.name, max(billtr.descr), max(billtr.chemsno), max(billtr.bdate), "
                                   "max(billtr.rate), sum(billtr.qty), sum(billtr.amt), "
                                   "sum(billtr.amt * billtr.consp / 100) from billtr inner join service on "
                                   "service.code = billtr.icode inner join dmast on dmast.code = service.grp "
                                   "where billtr.patno = ? group by dmast.ordno, dmast.code, dmast.name, ") +
                        serviceKeys + QStringLiteral(" order by dmast.ordno, dmast.code, ") + serviceKeys,
                    patno),
        [&](const QVariantList& line) {
            write(padRight(QString::number(++n), 4) + u' ' + padLeft(line[1], 50) + u' ' +
                  formatAmount(line[6], amount::Decimals, false, true, 23));
        });
    bench::readEveryValue(SqlFragment(QStringLiteral("select descr, amt from consdetl where patno = ?"), patno),
                          [&](const QVariantList& row) { write(padLeft(row[0], 30) + nullToText(row[1])); });
    // The null test is needed: cancel <> 'Y' alone is not true for a null, and would drop all the
    // seeded payments.
    bench::readEveryValue(
        SqlFragment(QStringLiteral("select payment.ptype, payment.rectno, payment.bdate, payment.amt, "
                                   "payment.paymode, payment.chqno, payment.chqdt, payment.bankname, payment.descr, "
                                   "paytype.name from payment left join paytype on paytype.code = payment.paymode "
                                   "where payment.patno = ? and (payment.cancel is null or payment.cancel <> 'Y') "
                                   "order by payment.bdate, payment.rectno"),
                    patno),
        [&](const QVariantList& row) {
            write(padLeft(row[1], 11) + nullToText(row[2]) + formatAmount(row[3], amount::Decimals, false, true, 12) +
                  u' ' + nullToText(row[4]));
        });
}

void BM_StandardIpdBill(benchmark::State& state)
{
    registerAll();
    registerStandardIpdBill();
    bench::BenchDatabase db;
    prepare();
    // The directory is deleted when this object goes out of scope, so it has to outlive every use
    // of path.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bill.txt"));
    // The text bill is printed to the same file that rawQueries writes.
    bench::installPrinterFile(path);
    bench::installQuietDialogs();
    const int mode = static_cast<int>(state.range(0));
    const char* labels[] = {" raw queries", " text bill (S)", " drawn bill (W)"};
    state.SetLabel((db.engine() + QString::fromLatin1(labels[mode])).toStdString());
    // One run of the chosen argument, shared by the timing and by the run figures below.
    const auto once = [&] {
        if (mode == 0) {
            rawQueries(path);
        } else if (mode == 1) {
            StandardBillArgs args;
            args.patno = kPatno;
            printStandardIpdBill(args);
        } else {
            StandardBillArgs args;
            args.patno = kPatno;
            args.windowsMode = true;
            // Both the building of the bill and its layout in pages are timed; this branch does
            // not call the printing function.
            const StandardBill bill = buildStandardIpdBill(args);
            if (bill.refusal != BillRefusal::None)
                state.SkipWithError(bill.refusalText.toStdString().c_str());
            std::unique_ptr<Report> report = buildStandardBillReport(bill);
            // Uses the result so that the layout cannot be optimised away.
            benchmark::DoNotOptimize(report->format());
        }
    };
    // The raw queries timed first in the same process (vs_raw); "lines" counts the bill's lines.
    bench::timeAgainstPlainQuery(
        state,
        [&] {
            rawQueries(path);
            // Both sides report the 900 bill lines as their unit of work, not the fewer grouped
            // rows that are read.
            return qint64(kLines);
        },
        [&] {
            once();
            return qint64(kLines);
        },
        "lines");
    bench::setRunFigures(state, once, mode != 0);
    // Checked after the timing, so reading the file back costs nothing in the figures. The raw
    // queries never write "Net Payable", so finding it shows that the bill itself reached the
    // file.
    if (mode == 1) {
        QFile printed(path);
        if (!printed.open(QIODevice::ReadOnly) || !printed.readAll().contains("Net Payable"))
            state.SkipWithError("the bill was not printed");
    }
    // Gives the rate in bill lines per second rather than in bills.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_StandardIpdBill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace ipd_standard_bill_bench
