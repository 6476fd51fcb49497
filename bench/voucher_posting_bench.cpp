// Posting a 200-line voucher through saveVoucher onto ledgers that already carry 100,000 voucher
// lines, inside the generated hospital: the checks of every line, the ledger look-ups, the
// take-back of a stored voucher of the code, the inserts and the balance moves in one
// transaction; against the raw inserts of the same 200 lines and one balance update per line
// through Qt SQL in one transaction. The counter vs_raw is the ratio. The hospital's scale is
// VITALORA_BENCH_SCALE (default 0.2); SQLite builds of it are kept in the build folder's
// bench-cache. The engine is the one BenchDatabase picks.

#include "bench_database.h"
#include "hospital_data.h"

#include "accounts/ledger_posting.h"
#include "data/app_state.h"
#include "data/driver_handle.h"
#include "data/queries.h"
#include "data/record_writer.h"
#include "data/register_all.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace vitalora;

namespace voucher_posting_bench {

// ledger() pads its number to two digits, so codes keep one length for up to 100 ledgers.
constexpr int kLedgers = 10;
constexpr int kStoredLines = 100000;
constexpr int kVoucherLines = 200;
double rawMilliseconds = 0;   // the mean of BM_RawVoucherRows, which runs first
// Shared by both benchmarks and kept between runs, since the library may call a benchmark function
// several times. A number that started again would repeat a code, and saveVoucher would then
// replace the stored voucher of that code instead of adding a new one.
int voucherCount = 0;

// A variable that is unset, no number or negative gives 0.2; "0" is accepted as a scale of 0.
double benchScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("VITALORA_BENCH_SCALE").toDouble(&ok);
    return ok && scale >= 0 ? scale : 0.2;
}

// Any index from 0 up is folded onto the bench ledgers: 3 and 13 both give "BL03".
QString ledger(int i)
{
    return QStringLiteral("BL%1").arg(i % kLedgers, 2, 10, QLatin1Char('0'));
}

// Ten ledgers with 100,000 voucher lines between them.
void addBusyLedgers()
{
    Transaction t;
    for (int i = 0; i < kLedgers; ++i)
        executeQuery(SqlFragment(QStringLiteral("insert into CLIENT (code, name, grp, sgrp, BALANCE) values (?, ?, 'SUNDRY', "
                                                "'CURAS', 0)"),
                                 {ledger(i), QStringLiteral("Bench ledger %1").arg(i)}));
    QList<RecordBuffer> rows;
    const QDateTime day(QDate(2025, 6, 1), QTime(10, 0));
    for (int i = 0; i < kStoredLines; ++i) {
        RecordBuffer r;
        addUpdateField(r, QStringLiteral("vcode"), QStringLiteral("BS%1").arg(i / 2, 6, 10, QLatin1Char('0')));
        addUpdateField(r, QStringLiteral("acode"), ledger(i / 2 + i % 2));
        addUpdateField(r, QStringLiteral("drcr"), i % 2 ? QStringLiteral("C") : QStringLiteral("D"));
        addUpdateField(r, QStringLiteral("amt"), 100.0 + (i / 2) % 900);
        addUpdateField(r, QStringLiteral("tc"), QStringLiteral("JV"));
        addUpdateField(r, QStringLiteral("vdate"), day.addSecs(i * 60));
        addUpdateField(r, QStringLiteral("active"), QStringLiteral("Y"));
        rows.append(r);
    }
    insertRecords(QStringLiteral("accounts"), rows);
    t.commit();
}

struct Hospital {
    bench::BenchDatabase server;
    QString connectString;
};

// The first call builds the database and opens the connection; later calls get the same object.
// Both benchmarks call it ahead of their timed loop, so the build is not in their figures.
Hospital& hospital()
{
    static std::unique_ptr<Hospital> h = [] {
        registerAll();
        auto made = std::make_unique<Hospital>();
        made->connectString = made->server.newDatabase();
        const double scale = benchScale();
        // The scale, the schema's fingerprint and the data version are all in the name, so a
        // changed schema or generator gets a new build rather than an outdated copy.
        const QString cache = QStringLiteral("%1/voucher-hospital-%2-%3.db")
                                  .arg(QStringLiteral(VITALORA_BENCH_CACHE_DIR))
                                  .arg(scale)
                                  .arg(schema().fingerprint() + QStringLiteral("-d%1").arg(bench::kHospitalDataVersion));
        const bool sqlite = app().databaseType == u"SQLITE";
        // Takes the file path out of the connect string: what follows the first "=" up to the next
        // ";", so "Source=/tmp/a.db;Mode=x" gives "/tmp/a.db". It is used for SQLite only.
        const QString file = made->connectString.section(u'=', 1).section(u';', 0, 0);
        // The cached file has to be in place before the connection opens it, hence the copy first
        // and the open second.
        if (sqlite && QFile::exists(cache)) {
            bench::copyDatabaseFile(cache, file);
            dbConnection().open(made->connectString, app().databaseType);
        } else {
            dbConnection().open(made->connectString, app().databaseType);
            bench::generateHospital(dbConnection(), scale);
            addBusyLedgers();
            if (sqlite) {
                // Moves what is still in the write-ahead log into the database file. Only that one
                // file is copied to the cache, and without this step the copy could lack the
                // latest rows.
                dbConnection().executeUtility(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                QDir().mkpath(QStringLiteral(VITALORA_BENCH_CACHE_DIR));
                bench::copyDatabaseFile(file, cache);
            }
        }
        app().connectString = made->connectString;
        loadTuningCache();
        bench::installQuietDialogs();
        app().currentUser = QStringLiteral("BENCH");
        return made;
    }();
    return *h;
}

// The 200 lines of a new voucher: 100 debits and 100 credits of the same amounts over the ledgers.
QList<voucher> benchVoucher(const QString& code)
{
    QList<voucher> lines;
    for (int i = 0; i < kVoucherLines; ++i) {
        voucher v;
        v.VCODE = code;
        v.acode = ledger(i / 2 + i % 2);
        v.drcr = i % 2 ? QStringLiteral("C") : QStringLiteral("D");
        // Both lines of a pair share i / 2 and so the amount, from 10.25 to 49.25. Each side adds
        // up to 2,775.00; saveVoucher refuses a voucher whose sides differ.
        v.amt = 10.25 + (i / 2) % 40;
        v.tc = QStringLiteral("JV");
        v.desc = QStringLiteral("Bench voucher");
        v.vdate = voucherDateText(QDate(2025, 7, 1));
        lines.append(v);
    }
    return lines;
}

// The baseline: the same lines with none of saveVoucher's checks or look-ups, on the same
// connection. The clock starts after the lines are built and stops after the commit, so preparing
// the two statements is counted.
void BM_RawVoucherRows(benchmark::State& state)
{
    Hospital& h = hospital();
    state.SetLabel(h.server.engine().toStdString());
    QSqlDatabase db = driverDatabase(dbConnection());
    double seconds = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("BR%1").arg(++voucherCount, 6, 10, QLatin1Char('0'));
        const QList<voucher> lines = benchVoucher(code);
        const auto start = std::chrono::steady_clock::now();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into accounts (vcode, drcr, acode, amt, vdate, narr, tc, active, username) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery update(db);
        update.prepare(QStringLiteral("update CLIENT set balance = coalesce(balance, 0) + ? where code = ?"));
        for (const voucher& v : lines) {
            insert.addBindValue(v.VCODE);
            insert.addBindValue(v.drcr);
            insert.addBindValue(v.acode);
            insert.addBindValue(v.amt);
            insert.addBindValue(QStringLiteral("2025-07-01 00:00:00"));
            insert.addBindValue(v.desc);
            insert.addBindValue(v.tc);
            insert.addBindValue(v.active);
            insert.addBindValue(QStringLiteral("BENCH"));
            if (!insert.exec())
                qFatal("%s", qPrintable(insert.lastError().text()));
            // A debit raises the balance and a credit lowers it, the same sign rule saveVoucher
            // follows. Here each line has its own update, where saveVoucher sums the moves per
            // ledger first.
            update.addBindValue(v.drcr == u"D" ? v.amt : -v.amt);
            update.addBindValue(v.acode);
            if (!update.exec())
                qFatal("%s", qPrintable(update.lastError().text()));
        }
        db.commit();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // A later run of this function overwrites the figure, so BM_SaveVoucher200Lines compares
    // itself with the last one.
    rawMilliseconds = seconds * 1000 / double(state.iterations());
    state.counters["ms_per_voucher"] = rawMilliseconds;
}

void BM_SaveVoucher200Lines(benchmark::State& state)
{
    Hospital& h = hospital();
    state.SetLabel(h.server.engine().toStdString());
    double seconds = 0;
    int statements = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("BV%1").arg(++voucherCount, 6, 10, QLatin1Char('0'));
        QList<voucher> lines = benchVoucher(code);
        bench::StatementCount count;
        const auto start = std::chrono::steady_clock::now();
        if (!saveVoucher(lines, {}, {}, {}, QStringLiteral("CLIENT")))
            qFatal("the bench voucher was not posted");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Overwritten in each pass: the counter reports the statements of the last voucher, not a
        // sum.
        statements = count.statements;
    }
    const double ms = seconds * 1000 / double(state.iterations());
    state.counters["ms_per_voucher"] = ms;
    state.counters["statements"] = statements;
    // With the raw benchmark filtered out there is no figure to divide by, and the counter is left
    // off.
    if (rawMilliseconds > 0)
        state.counters["vs_raw"] = ms / rawMilliseconds;
}

// Benchmarks run in the order they are registered, and the raw one must come first to supply the
// divisor of vs_raw.
BENCHMARK(BM_RawVoucherRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveVoucher200Lines)->Unit(benchmark::kMillisecond);

}  // namespace voucher_posting_bench
