// Printing a range of three document numbers when the table holds 100,000 more numbers of the
// same prefix, against the same range on a database that holds only the three: OPD receipts and OPD bills printed to a text file, and
// the registrations of an IPD bill batch. The range's rows are found through the number's index,
// so the other numbers of the prefix must not cost their reading.

#include "bench_database.h"

#include "data/app_state.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_bill_batches.h"
#include "opd/opd_range_print.h"
#include "printing/report_window_pages.h"

#include <memory>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace {

constexpr int kOthers = 100000;
constexpr int kBatch = 400;

QString numbered(const char* prefix, int i)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Registrations G000001.. (OPD bills, one line and one receipt each) and I000001.. (admissions),
// `count` of each, written in multi-row statements.
void fill(int count)
{
    Transaction t;
    for (int start = 1; start <= count; start += kBatch) {
        const int end = std::min(count, start + kBatch - 1);
        QStringList bills, lines, payments;
        QVariantList billValues, lineValues, paymentValues;
        for (int i = start; i <= end; ++i) {
            bills << QStringLiteral("(?, 'G', 'P1', ?, ?, 100)") << QStringLiteral("(?, 'I', 'P1', ?, ?, 100)");
            billValues << numbered("G", i) << QDateTime(QDate(2026, 3, 1), QTime(10, 0)) << numbered("OB", i)
                       << numbered("I", i) << QDateTime(QDate(2026, 3, 1), QTime(10, 0)) << numbered("IB", i);
            lines << QStringLiteral("(?, '1', 'S1', 'Consultation', 1, 100, 100)");
            lineValues << numbered("G", i);
            payments << QStringLiteral("(?, 1, ?, 'C', 'OP', 100, ?)");
            paymentValues << numbered("G", i) << numbered("R", i) << QDateTime(QDate(2026, 3, 1), QTime(10, 0));
        }
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, pcode, bdate, billno, amt) values ") +
                                     bills.join(u','),
                                 billValues));
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt) values ") +
                                     lines.join(u','),
                                 lineValues));
        executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, rectno, paymode, ptype, amt, bdate) "
                                                "values ") +
                                     payments.join(u','),
                                 paymentValues));
    }
    t.commit();
}

void prepare(int others)
{
    upgradeSchema(dbConnection());
    app().currentUser = QStringLiteral("BENCH");
    initPrinterCodes();
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name) values ('P1', 'Bench Patient')")));
    executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main, type) values ('GEN', 'General', 'Y', '1')")));
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, grp, rate) values ('S1', 'Consultation', 'GEN', 100)")));
    fill(3 + others);
}

enum Subject { Receipts = 0, OpdBills = 1, IpdBatch = 2 };
const char* const kSubjects[] = {"OPD receipts", "OPD bills", "IPD bill batch"};

void BM_RangeOfThree(benchmark::State& state)
{
    // The OPD prints reach the report window, which lives in the widget library: naming it here makes
    // the link take it, as the program's forms do.
    if (state.range(0) < 0)
        benchmark::DoNotOptimize(std::make_unique<repwin>());
    const auto subject = static_cast<Subject>(state.range(0));
    const int others = int(state.range(1));
    registerAll();
    bench::BenchDatabase db;
    QTemporaryDir dir;
    bench::installPrinterFile(dir.filePath(QStringLiteral("range.txt")));
    bench::installQuietDialogs();
    prepare(others);
    state.SetLabel(QStringLiteral("%1 %2, %3 other numbers of the prefix")
                       .arg(db.engine(), QString::fromLatin1(kSubjects[subject]))
                       .arg(others)
                       .toStdString());
    qint64 found = 0;
    bench::StatementCount count;
    for (auto _ : state) {
        switch (subject) {
        case Receipts: printReceiptRange(QStringLiteral("R000001"), QStringLiteral("R000003"), QStringLiteral("O"), false); break;
        case OpdBills:
            printOpdBillRange(QString(), QString(), false, QStringLiteral("OB000001"), QStringLiteral("OB000003"), false,
                              false, false);
            break;
        case IpdBatch:
            found += billRangeRegistrations(QString(), QString(), QStringLiteral("IB000001"), QStringLiteral("IB000003")).size();
            break;
        }
    }
    state.counters["statements"] = double(count.statements) / double(state.iterations());
    if (subject == IpdBatch && found != 3 * state.iterations())
        state.SkipWithError("the batch did not find its three registrations");
}
BENCHMARK(BM_RangeOfThree)
    ->ArgsProduct({{Receipts, OpdBills, IpdBatch}, {0, kOthers}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
