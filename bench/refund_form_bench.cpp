// The refund window opened on a registration of 400 payments and 900 bill lines inside the
// generated hospital: the window made and loaded as its opener opens it (its declared load run
// through runLoad), the registration typed and left (its six-line money statement: provisional
// bill amount, payments, refunds, credit notes and the balance), against the raw reads of the
// same rows (the registration's bill row, the fields of it the window reads with the server's date
// that its date box shows, one SUM over the live lines, one over the live payments grouped by
// kind) through Qt SQL.
// The counter vs_raw is the ratio; ms_window is the part spent making and loading the window's
// widgets, ms_registration (and registration_vs_raw) the registration's statement read and shown,
// with its statements counted. The hospital's scale is VITALORA_BENCH_SCALE (default 0.2); SQLite
// builds of it are kept in the build folder's bench-cache. The engine is the one BenchDatabase
// picks.

#include "bench_database.h"
#include "billing/payment_kinds.h"
#include "core/money_acts.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_registry.h"
#include "data/settings_store.h"
#include "data/transaction.h"
#include "opd/refund_entry_form.h"
#include "ui/form_runner.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

using namespace vitalora;

namespace {

constexpr int kPayments = 400;
constexpr int kLines = 900;
const QString kRegistration = QStringLiteral("IPBENCH01");
double rawMilliseconds = 0;   // the mean of BM_RawSums, which runs first
double floorMilliseconds = 0; // the mean of BM_RefundFormFloor, which runs before the window

double benchScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("VITALORA_BENCH_SCALE").toDouble(&ok);
    return ok && scale >= 0 ? scale : 0.2;
}

void addBusyRegistration()
{
    Transaction t;
    executeQuery(SqlFragment(QStringLiteral("insert into PATIENT (code, name) values ('PBENCH01', 'Bench Patient')")));
    const QDateTime admitted(QDate(2025, 3, 1), QTime(9, 0));
    executeQuery(SqlFragment(
        QStringLiteral("insert into BILLS (patno, typ, pcode, bdate, discharge) values (?, 'I', 'PBENCH01', ?, 'N')"),
        {kRegistration, admitted}));
    for (int i = 0; i < kLines; ++i)
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, consp, "
                                                "fromdate, bdate) values (?, ?, 'BENCHSVC', 'Service', 1, ?, ?, 5, ?, ?)"),
                                 {kRegistration, QString::number(i + 1), 100.0 + i % 50, 100.0 + i % 50,
                                  admitted.addSecs(i * 600), admitted.addSecs(i * 600)}));
    const char* kinds[] = {"AD", "PA", "PA", "PA", "AD", "PA", "CR", "PA", "RF", "PA"};
    for (int i = 0; i < kPayments; ++i)
        executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, "
                                                "paymode, cancel, type) values (?, ?, 'PBENCH01', ?, ?, ?, 'C', ?, 'C', "
                                                "?, 'I')"),
                                 {QStringLiteral("BR%1").arg(i, 6, 10, QLatin1Char('0')), kRegistration, i + 1,
                                  250.0 + i % 7, QString::fromLatin1(kinds[i % 10]), admitted.addSecs(i * 1800),
                                  i % 37 == 0 ? QStringLiteral("Y") : QStringLiteral("N")}));
    t.commit();
}

struct Hospital {
    bench::BenchDatabase server;
    QString connectString;
};

Hospital& hospital()
{
    static std::unique_ptr<Hospital> h = [] {
        registerAll();
        registerRefundEntryForms();
        auto hospitalMade = std::make_unique<Hospital>();
        Hospital& made = *hospitalMade;
        made.connectString = made.server.newDatabase();
        const double scale = benchScale();
        const QString cache = QStringLiteral("%1/refund-hospital-%2-%3.db")
                                  .arg(QStringLiteral(VITALORA_BENCH_CACHE_DIR))
                                  .arg(scale)
                                  .arg(schema().fingerprint() + QStringLiteral("-d%1").arg(bench::kHospitalDataVersion));
        const bool sqlite = app().databaseType == u"SQLITE";
        const QString file = made.connectString.section(u'=', 1).section(u';', 0, 0);
        if (sqlite && QFile::exists(cache)) {
            bench::copyDatabaseFile(cache, file);
            dbConnection().open(made.connectString, app().databaseType);
        } else {
            dbConnection().open(made.connectString, app().databaseType);
            bench::generateHospital(dbConnection(), scale);
            addBusyRegistration();
            if (sqlite) {
                dbConnection().executeUtility(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                QDir().mkpath(QStringLiteral(VITALORA_BENCH_CACHE_DIR));
                bench::copyDatabaseFile(file, cache);
            }
        }
        app().connectString = made.connectString;
        loadTuningCache();
        // No number reserved per opening: the statement is measured. The generated hospital stores
        // no such setting, so it is added to the cache when missing (else every opening reserved
        // a number, the window's time counted the draw, and a long run was at last refused one
        // as still reserved).
        const QString shownNumber = QStringLiteral("SYIPSHRCPNO");
        if (syprop* p = app().tuningCache.find(shownNumber))
            p->varval = QStringLiteral("N");
        else
            app().tuningCache.add(syprop{shownNumber, shownNumber, QStringLiteral("N")}, shownNumber);
        app().currentUser = QStringLiteral("BENCH");
        setLoggedInRole(QStringLiteral("USER"));
        return hospitalMade;
    }();
    return *h;
}

// The window as its opener opens it: made, then its declared load run through runLoad.
std::unique_ptr<formrefpay> madeRefundWindow()
{
    std::unique_ptr<formrefpay> form(static_cast<formrefpay*>(
        makeLoadedForm(QStringLiteral("formrefpay"), {{QStringLiteral("ipopd"), QString()}})));
    if (!form)
        qFatal("the refund window did not open");
    return form;
}

// The registration typed into the window and left, as a clerk leaves the box.
void typeRegistration(formrefpay& form)
{
    form.tpatno->setText(kRegistration);
    form.tpatno_Validate();
}

// The window's controls as it lays them out, taken from a window loaded and given the registration.
const bench::ControlInventory& refundControls()
{
    static const bench::ControlInventory controls = [] {
        const std::unique_ptr<formrefpay> form = madeRefundWindow();
        typeRegistration(*form);
        const bench::ControlInventory inventory = bench::ControlInventory::of(*form);
        std::fprintf(stderr, "the refund window's controls: %s\n", qPrintable(inventory.summary()));
        return inventory;
    }();
    return controls;
}

// The window against its floor's controls with its own statements (those one opening sends, caught
// on one, sent again alone as bench::sendStatements sends them) in place of the raw reads, fifty
// times: the counters vs_own_statements and ms_own_statements.
void setOwnStatementsOfWindow(benchmark::State& state, double windowMs)
{
    QList<SqlFragment> statements;
    dbConnection().setStatementWatcher([&](const SqlFragment& sql) { statements.append(sql); });
    {
        const std::unique_ptr<formrefpay> form = madeRefundWindow();
        typeRegistration(*form);
    }
    dbConnection().setStatementWatcher({});
    const bench::ControlInventory& controls = refundControls();
    bench::sendStatements(statements);
    double seconds = 0;
    for (int i = 0; i < 50; ++i) {
        std::unique_ptr<QWidget> bare;
        seconds += bench::secondsOf([&] {
                       bare = controls.make();
                       bench::sendStatements(statements);
                   }) /
                   50;
    }
    state.counters["ms_own_statements"] = seconds * 1000;
    state.counters["vs_own_statements"] = windowMs / (seconds * 1000);
}

void BM_RefundFormOpen(benchmark::State& state)
{
    Hospital& h = hospital();
    state.SetLabel(h.server.engine().toStdString());
    double seconds = 0;
    double windowSeconds = 0;
    qint64 statements = 0;
    const auto once = [&] {
        // The window is destroyed after the clock stops.
        const auto start = std::chrono::steady_clock::now();
        const std::unique_ptr<formrefpay> form = madeRefundWindow();
        const auto built = std::chrono::steady_clock::now();
        {
            bench::StatementCount count;
            typeRegistration(*form);
            statements = count.statements;
        }
        benchmark::DoNotOptimize(form->lblbal);
        const auto done = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(done - start).count();
        windowSeconds += std::chrono::duration<double>(built - start).count();
    };
    for (auto _ : state)
        once();
    const double timedSeconds = seconds;
    const double timedWindowSeconds = windowSeconds;
    bench::setRunFigures(state, once, false);
    seconds = timedSeconds;
    windowSeconds = timedWindowSeconds;
    const double ms = seconds * 1000 / double(state.iterations());
    const double windowMs = windowSeconds * 1000 / double(state.iterations());
    state.counters["ms_per_open"] = ms;
    // The window's widgets made and loaded, apart from the registration's statement read into it.
    state.counters["ms_window"] = windowMs;
    state.counters["ms_registration"] = ms - windowMs;
    state.counters["statements"] = double(statements);
    if (rawMilliseconds > 0) {
        state.counters["vs_raw"] = ms / rawMilliseconds;
        state.counters["registration_vs_raw"] = (ms - windowMs) / rawMilliseconds;
    }
    if (floorMilliseconds > 0)
        state.counters["vs_floor"] = ms / floorMilliseconds;
    setOwnStatementsOfWindow(state, ms);
}

// The kinds' codes as literals compared one by one, as the window's own statement compares them.
QString anyKind(const QString& column, const QStringList& codes)
{
    QStringList tests;
    for (const QString& code : codes)
        tests.append(column + QStringLiteral(" = '") + code + QLatin1Char('\''));
    return QStringLiteral("(") + tests.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// The raw reads: the bill row's fields the window shows or reckons its statement from (not all 85
// columns) with the server's date, which the window shows in its date box; one sum over the live
// lines, one over the live payments grouped by kind, and what other registrations' live refunds
// and adjustments took of its live receipts (the one balance counts it as given back).
void rawSums()
{
    static const QString claims =
        QStringLiteral("select sum(k.amt) from PAYMENT r, PAYMENT k where r.patno = ? and (r.cancel is null or "
                       "r.cancel <> 'Y') and ") +
        anyKind(QStringLiteral("r.ptype"), paymentKindCodes(payment_kind::Payments)) +
        QStringLiteral(" and k.agnstrect = r.rectno and k.patno <> r.patno and (k.cancel is null or k.cancel <> 'Y') "
                       "and ") +
        anyKind(QStringLiteral("k.ptype"), receiptClaimKinds());
    const QString billRow = QStringLiteral("select patno, pcode, typ, discharge, finalize, amt, consa, dptcons, "
                                           "admission, servicetaxamt, %1 from BILLS where patno = ?")
                                .arg(app().databaseType == u"SQLITE" ? QStringLiteral("datetime('now', 'localtime')")
                                                                     : QStringLiteral("LOCALTIMESTAMP(0)"));
    double total = 0;
    QSqlQuery* q = &bench::runKept(billRow, {kRegistration});
    for (const int columns = q->record().count() - 1; q->next();) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q->value(c));
        benchmark::DoNotOptimize(q->value(columns).toDateTime());
    }
    q->finish();
    q = &bench::runKept(QStringLiteral("select sum(amt), sum(amt * consp / 100) from BILLTR where patno = ? and "
                                       "(status is null or status <> 'C')"),
                        {kRegistration});
    while (q->next())
        total += q->value(0).toDouble() - q->value(1).toDouble();
    q->finish();
    q = &bench::runKept(QStringLiteral("select ptype, sum(amt) from PAYMENT where patno = ? and "
                                       "(cancel is null or cancel <> 'Y') group by ptype"),
                        {kRegistration});
    while (q->next())
        total -= q->value(1).toDouble();
    q->finish();
    q = &bench::runKept(claims, {kRegistration});
    while (q->next())
        total += q->value(0).toDouble();
    q->finish();
    benchmark::DoNotOptimize(total);
}

// The mean milliseconds of the timed runs of once, which gives each run's own seconds; the run
// figures are taken from one run more.
double meanMilliseconds(benchmark::State& state, const std::function<double()>& once)
{
    double seconds = 0;
    for (auto _ : state)
        seconds += once();
    bench::setRunFigures(state, [&] { once(); }, false);
    return seconds * 1000 / double(state.iterations());
}

void BM_RawSums(benchmark::State& state)
{
    Hospital& h = hospital();
    state.SetLabel(h.server.engine().toStdString());
    rawMilliseconds = meanMilliseconds(state, [] {
        const auto start = std::chrono::steady_clock::now();
        rawSums();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    state.counters["ms_per_sum"] = rawMilliseconds;
}

// The window's floor: its controls as the window lays them out, with their captions and what they
// show (bench::ControlInventory of a window loaded and given the registration), and the raw reads. RefundFormOpen's vs_floor is its time over this one's, when
// both run in one process (this one first).
void BM_RefundFormFloor(benchmark::State& state)
{
    Hospital& h = hospital();
    state.SetLabel((h.server.engine() + QStringLiteral(" the window's controls laid out and the raw reads")).toStdString());
    const bench::ControlInventory& controls = refundControls();
    floorMilliseconds = meanMilliseconds(state, [&] {
        // The controls' destruction is left out, as the window's is.
        const auto start = std::chrono::steady_clock::now();
        const std::unique_ptr<QWidget> bare = controls.make();
        rawSums();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    state.counters["ms_floor"] = floorMilliseconds;
}

BENCHMARK(BM_RawSums)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefundFormFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefundFormOpen)->Unit(benchmark::kMillisecond);

}  // namespace
