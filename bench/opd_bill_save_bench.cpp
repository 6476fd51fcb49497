// Saving a new OPD bill of 50 lines through savebill (the checks, the numbers of the series, the
// bill, patient, lines and receipt rows in one transaction), against the raw reads and writes of the
// same rows in one transaction (rawSave). Each round starts from an empty bill table (reset
// outside the timing).
// The engine is the one BenchDatabase picks (PostgreSQL under tools/pg-test-server, else SQLite).
// Then the OPD bill window: opened on the saved 50-line bill, against the raw reads of the same
// bill (its lines with their consultants' names and lab codes, its bill row with the patient), and
// opened for a new bill, against the raw reads of what it shows (its check boxes' memory, the
// mandatory-field rules, the name prefixes); each against its floor (its controls as it lays them
// out, its grid's rows filled, and the raw reads). Each window's time is split into its widgets made
// (ms_window) and its loading (ms_load, with its statements counted).

#include "bench_database.h"
#include "core/money_acts.h"
#include "report_bench.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "data/ui_ports.h"
#include "opd/opd_billing.h"
#include "opd/opd_billing_form.h"
#include "ui/form_runner.h"
#include "ui/window_load.h"

#include <QSqlError>
#include <QTableWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace vitalora;

namespace opd_bill_save_bench {

constexpr int kLines = 50;

QString serviceCode(int i)
{
    return QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
}

void fillDatabase()
{
    upgradeSchema(dbConnection());
    Transaction t;
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO DMAST (code, name, Main) VALUES ('LAB', 'Laboratory', 'Y')")));
    for (int i = 0; i < kLines; ++i)
        executeQuery(SqlFragment(
            QStringLiteral("INSERT INTO SERVICE (code, name, grp, rate, type) VALUES (?, ?, 'LAB', ?, '1')"),
            {serviceCode(i), QStringLiteral("Service %1").arg(i), 100.0 + i}));
    for (const auto& [series, value] : {std::pair{"PAT", "P000000"},
                                        {"RCP", "R0000000"},
                                        {"OBL", "OB000000"},
                                        {"GEN", "G0000000"},
                                        {"LNO", "L00000001"}})
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO COUNTER (NAME, VALUE) VALUES (?, ?)"),
                                 {QString::fromLatin1(series), QString::fromLatin1(value)}));
    t.commit();
}

OpdBill newBill()
{
    OpdBill b;
    b.patientKind = QStringLiteral("G");
    b.tpcodeEnabled = false;
    b.tdate = QDateTime(QDate(2026, 12, 17), QTime(10, 30));
    b.tname = QStringLiteral("Ravi Kumar");
    b.tpatname = b.tname;
    for (int i = 0; i < kLines; ++i) {
        OpdRow row;
        row.cells[opd_col::Service] = serviceCode(i);
        row.cells[opd_col::Name] = QStringLiteral("Service %1").arg(i);
        row.rate = Amount::fromPaise(qint64(100 + i) * 100);
        row.cells[opd_col::Qty] = QStringLiteral("2");
        row.cells[opd_col::Concession] = QStringLiteral("5");
        b.rows.append(row);
    }
    updtamt(b);
    return b;
}

// The rows of the bill, read and written raw in one transaction through kept statements: the last
// day close, the bill's services (their rates and types, their departments' consultant rules, which
// of them are packages: what the save's checks and lines must read of them), the four numbers drawn
// from their COUNTER rows (the patient code, the registration, the bill and the receipt), then the
// bill, patient, line and receipt rows.
void rawSave()
{
    const QString when = QStringLiteral("2026-12-17 10:30:00");
    Transaction t;
    bench::readKept(QStringLiteral("select max(cdate) from DayCloseTab"));
    QVariantList codes;
    for (int i = 0; i < kLines; ++i)
        codes.append(serviceCode(i));
    const QString in = QLatin1Char('(') + QStringList(kLines, QStringLiteral("?")).join(u',') + QLatin1Char(')');
    bench::readKept(QStringLiteral("select s.code, s.rate, s.grp, s.pdcode, s.perc, s.type, s.ifcons, d.reqcons, "
                                   "d.reqREFFBY from SERVICE s left join DMAST d on d.code = s.grp where s.code in ") +
                        in,
                    codes);
    bench::readKept(QStringLiteral("select code from PACKMAST where code in ") + in, codes);
    const QString pcode = bench::drawKept(QStringLiteral("PAT"), QStringLiteral("PATIENT"), QStringLiteral("code"));
    const QString patno = bench::drawKept(QStringLiteral("GEN"), QStringLiteral("BILLS"), QStringLiteral("patno"));
    const QString billno = bench::drawKept(QStringLiteral("OBL"), QStringLiteral("BILLS"), QStringLiteral("billno"));
    const QString receipt = bench::drawKept(QStringLiteral("RCP"), QStringLiteral("PAYMENT"), QStringLiteral("rectno"));
    bench::runKept(QStringLiteral("INSERT INTO PATIENT (code, name, age) VALUES (?, ?, 40)"),
                   {pcode, QStringLiteral("Ravi Kumar")});
    bench::RawMoneyWrites money;
    bench::runKept(QStringLiteral("INSERT INTO BILLS (typ, BDATE, pcode, patno, amt, totalamt, dptcons, billno, "
                                  "CASHCREDIT) VALUES ('G', ?, ?, ?, ?, ?, ?, ?, 'CASH')"),
                   {when, pcode, patno, 1000.0, 1050.0, 50.0, billno});
    for (int i = 0; i < kLines; ++i)
        bench::runKept(
            QStringLiteral("INSERT INTO BILLTR (patno, qty, bdate, rate, amt, descr, icode, consp, consa, "
                           "status, sno, PSNO, rectno, billno) VALUES (?, 2, ?, ?, ?, ?, ?, 5, ?, 'Y', ?, ?, ?, ?)"),
            {patno, when, 100.0 + i, 2 * (100.0 + i), QStringLiteral("Service %1").arg(i), serviceCode(i),
             (100.0 + i) * 0.1, QString::number(i + 1), i + 1, receipt, billno});
    bench::runKept(QStringLiteral("INSERT INTO PAYMENT (patno, BDate, rectno, amt, drcr, PTYPE, pcode, paymode, sno) "
                                  "VALUES (?, ?, ?, 1000, 'C', 'PA', ?, 'C', 1)"),
                   {patno, when, receipt, pcode});
    money.journal(QStringLiteral("BILLS"), QStringLiteral("billno"), billno);
    t.commit();
}

void BM_SaveOpdBill(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    fillDatabase();
    app().currentUser = QStringLiteral("CASH1");
    const bool raw = state.range(0) == 0;
    state.SetLabel((db.engine() +
                    (raw ? QStringLiteral(" raw reads, number draws and inserts") : QStringLiteral(" savebill, 50 lines")))
                       .toStdString());
    OtherHospitalLink link;
    int statements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* table : {"BILLS", "BILLTR", "PAYMENT", "PATIENT"})
            dbConnection().execute(SqlFragment(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table))));
        OpdBill bill = newBill();
        state.ResumeTiming();
        if (raw) {
            rawSave();
            continue;
        }
        bench::StatementCount counted;
        if (!savebill(bill, link).saved)
            qFatal("the bill was not saved");
        statements = counted.statements;
    }
    if (!raw)
        state.counters["statements"] = statements;
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SaveOpdBill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The window's question of the patient kind answered "G" (a walk-in), as the cashier does.
class WalkInOpener : public FormOpener {
public:
    bool isBuilt(const QString&) const override { return true; }
    QVariantMap open(const QString& formName, const QVariantMap&, bool) override
    {
        if (formName == u"getpattype")
            return {{QStringLiteral("pttype"), QStringLiteral("G")}};
        return {};
    }
};

// A database holding one saved 50-line bill, the window's answers and dialogs quiet.
class SavedBillDatabase {
public:
    SavedBillDatabase()
    {
        registerAll();
        fillDatabase();
        app().currentUser = QStringLiteral("CASH1");
        setLoggedInRole(QStringLiteral("USER"));
        bench::installQuietDialogs();
        installFormOpener(std::make_unique<WalkInOpener>());
        OpdBill bill = newBill();
        OtherHospitalLink link;
        if (!savebill(bill, link).saved)
            qFatal("the bill was not saved");
        patno = lookupField(QStringLiteral("typ"), QStringLiteral("G"), QStringLiteral("BILLS"), QStringLiteral("patno"))
                    .trimmed();
        if (patno.isEmpty())
            qFatal("the saved bill has no registration");
    }
    bench::BenchDatabase db;
    QString patno;
};

// The saved bill read raw: its lines with the consultants' names and lab codes, its bill row with
// the patient, every value read.
qint64 rawSavedBill(const QString& patno)
{
    qint64 values = 0;
    QSqlQuery* q = &bench::runKept(
        QStringLiteral("select t.*, c.name, c.code, (select max(m.lcode) from MAPLAB m where m.acode = t.icode) "
                       "from BILLTR t left join CONSMAST c on c.code = t.cons where t.patno = ? order by t.PSNO"),
        {patno});
    for (const int fields = q->record().count(); q->next();)
        for (int i = 0; i < fields; ++i)
            values += q->value(i).isValid() ? 1 : 0;
    q->finish();
    q = &bench::runKept(
        QStringLiteral("select b.*, p.* from BILLS b left join PATIENT p on p.code = b.pcode where b.patno = ?"),
        {patno});
    for (const int fields = q->record().count(); q->next();)
        for (int i = 0; i < fields; ++i)
            values += q->value(i).isValid() ? 1 : 0;
    q->finish();
    return values;
}

struct WindowTimes {
    double window = 0;   // seconds: the widgets made
    double load = 0;     // seconds: the bill loaded into them
    int statements = 0;
};

// The window made, then loaded on the saved bill (patno given) or for a new bill.
WindowTimes openWindow(const QString& patno)
{
    WindowTimes t;
    const auto start = std::chrono::steady_clock::now();
    acctformopd form;
    const auto made = std::chrono::steady_clock::now();
    form.oldentry = !patno.isEmpty();
    form.patno = patno;
    {
        bench::StatementCount count;
        form.load();
        t.statements = count.statements;
    }
    const auto loaded = std::chrono::steady_clock::now();
    if (!patno.isEmpty() && (!form.fg1->item(0, opd_col::Service) ||
                             form.fg1->item(0, opd_col::Service)->text().trimmed() != serviceCode(0)))
        qFatal("the saved bill did not load");
    t.window = std::chrono::duration<double>(made - start).count();
    t.load = std::chrono::duration<double>(loaded - made).count();
    return t;
}

// The window on the saved bill as its opener opens it: made by its registered factory, then its
// declared load run through runLoad; the window is left to the caller, so that its destruction is
// timed apart.
WindowTimes openSavedWindow(const QString& patno, std::unique_ptr<QWidget>& window)
{
    static const FormFactory factory = [] {
        registerOpdBillingForms();
        return registeredForms().value(QStringLiteral("acctformopd"));
    }();
    const QVariantMap members{{QStringLiteral("oldentry"), true}, {QStringLiteral("patno"), patno}};
    WindowTimes t;
    const auto start = std::chrono::steady_clock::now();
    window.reset(factory.create(members));
    const auto made = std::chrono::steady_clock::now();
    {
        bench::StatementCount count;
        runLoad(window.get(), QStringLiteral("acctformopd load"), [&] { factory.load(window.get(), members); });
        t.statements = count.statements;
    }
    const auto loaded = std::chrono::steady_clock::now();
    const auto* form = static_cast<const acctformopd*>(window.get());
    if (!form->fg1->item(0, opd_col::Service) || form->fg1->item(0, opd_col::Service)->text().trimmed() != serviceCode(0))
        qFatal("the saved bill did not load");
    t.window = std::chrono::duration<double>(made - start).count();
    t.load = std::chrono::duration<double>(loaded - made).count();
    return t;
}

void setWindowCounters(benchmark::State& state, const WindowTimes& sum, int statements, double rawSeconds)
{
    const double n = double(state.iterations());
    state.counters["ms_window"] = sum.window * 1000 / n;
    state.counters["ms_load"] = sum.load * 1000 / n;
    state.counters["statements"] = statements;
    if (rawSeconds > 0) {
        state.counters["vs_raw"] = (sum.window + sum.load) / n / rawSeconds;
        state.counters["load_vs_raw"] = sum.load / n / rawSeconds;
    }
}

// The window's floor: its controls as the window lays them out (bench::ControlInventory of a loaded
// window, its grid's rows with them) and the bill's raw reads.
const bench::ControlInventory& savedBillControls(const QString& patno)
{
    static const bench::ControlInventory controls = [&] {
        std::unique_ptr<QWidget> form;
        openSavedWindow(patno, form);
        const bench::ControlInventory inventory = bench::ControlInventory::of(*form);
        std::fprintf(stderr, "the saved bill window's controls: %s\n", qPrintable(inventory.summary()));
        return inventory;
    }();
    return controls;
}

// The floor's controls are left to the caller, so that their destruction is timed apart, as the
// window's is.
qint64 savedBillFloor(const QString& patno, std::unique_ptr<QWidget>& controls)
{
    controls = savedBillControls(patno).make();
    return rawSavedBill(patno);
}

// state.range(0): 0 the raw reads, 1 the window, 2 its floor (its controls laid out and the raw reads).
// The window's vs_floor is its time over the floor's.
void BM_OpenSavedOpdBill(benchmark::State& state)
{
    SavedBillDatabase d;
    const bool raw = state.range(0) == 0;
    const bool floor = state.range(0) == 2;
    state.SetLabel((d.db.engine() + (raw     ? QStringLiteral(" raw reads of the bill")
                                     : floor ? QStringLiteral(" the window's controls laid out and the raw reads")
                                             : QStringLiteral(" the bill window on a saved 50-line bill")))
                       .toStdString());
    double rawSeconds = 0;
    double floorSeconds = 0;
    if (!raw && !floor) {
        // The raw reads take about a millisecond: fifty of them, so that one slow run moves the
        // ratio little; the floor the same.
        std::unique_ptr<QWidget> controls;
        rawSavedBill(d.patno);
        savedBillFloor(d.patno, controls);
        for (int i = 0; i < 50; ++i) {
            rawSeconds += bench::secondsOf([&] { rawSavedBill(d.patno); }) / 50;
            floorSeconds += bench::secondsOf([&] { savedBillFloor(d.patno, controls); }) / 50;
            controls.reset();
        }
        std::unique_ptr<QWidget> window;
        openSavedWindow(d.patno, window);   // the column lists a first select reads once
    }
    WindowTimes sum;
    int statements = 0;
    for (auto _ : state) {
        if (raw) {
            benchmark::DoNotOptimize(rawSavedBill(d.patno));
            continue;
        }
        if (floor) {
            std::unique_ptr<QWidget> controls;
            benchmark::DoNotOptimize(savedBillFloor(d.patno, controls));
            continue;
        }
        std::unique_ptr<QWidget> window;
        const WindowTimes t = openSavedWindow(d.patno, window);
        sum.window += t.window;
        sum.load += t.load;
        statements = t.statements;
    }
    if (!raw && !floor) {
        setWindowCounters(state, sum, statements, rawSeconds);
        state.counters["vs_floor"] = (sum.window + sum.load) / double(state.iterations()) / floorSeconds;
    }
    bench::setRunFigures(
        state,
        [&] {
            std::unique_ptr<QWidget> controls;
            raw     ? void(rawSavedBill(d.patno))
            : floor ? void(savedBillFloor(d.patno, controls))
                    : void(openSavedWindow(d.patno, controls));
        },
        false);
}
BENCHMARK(BM_OpenSavedOpdBill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// What a new bill's window shows from the database, read raw: the last values of the mandatory
// fields' check boxes kept in the window's memory, the mandatory-field rules of a cash bill and the
// name prefixes, every value read.
qint64 rawNewBillReads()
{
    qint64 values = 0;
    for (const auto& [sql, bound] :
         {std::pair{QStringLiteral("select tagname, tagval from TAGMEMO where tagname like ?"),
                    QVariantList{QStringLiteral("acctformopd%")}},
          {QStringLiteral("select pname, age, phone1, phone2, panel, panelid, service, address from mandatoryflds "
                          "where ptype = ?"),
           QVariantList{QStringLiteral("CASH")}},
          {QStringLiteral("select code from prefixmas"), QVariantList{}}}) {
        QSqlQuery& q = bench::runKept(sql, bound);
        for (const int fields = q.record().count(); q.next();)
            for (int i = 0; i < fields; ++i)
                values += q.value(i).isValid() ? 1 : 0;
        q.finish();
    }
    return values;
}

// The new bill window's floor: its controls as the window lays them out (bench::ControlInventory
// of a window loaded for a new bill) and the raw reads of what it shows.
const bench::ControlInventory& newBillControls()
{
    static const bench::ControlInventory controls = [] {
        acctformopd form;
        form.load();
        const bench::ControlInventory inventory = bench::ControlInventory::of(form);
        std::fprintf(stderr, "the new bill window's controls: %s\n", qPrintable(inventory.summary()));
        return inventory;
    }();
    return controls;
}

void newBillFloor(std::unique_ptr<QWidget>& controls)
{
    controls = newBillControls().make();
    rawNewBillReads();
}

// state.range(0): 0 the raw reads of what the window shows, 1 the window, 2 its floor (its controls
// laid out and the raw reads). The window's vs_raw and vs_floor are its time over the raw reads'
// and the floor's.
void BM_NewOpdBillWindow(benchmark::State& state)
{
    SavedBillDatabase d;
    const bool raw = state.range(0) == 0;
    const bool floor = state.range(0) == 2;
    state.SetLabel((d.db.engine() + (raw     ? QStringLiteral(" raw reads of what the new bill window shows")
                                     : floor ? QStringLiteral(" the window's controls laid out and the raw reads")
                                             : QStringLiteral(" the bill window for a new bill")))
                       .toStdString());
    openWindow(QString());   // the column lists a first select reads once
    rawNewBillReads();
    double rawSeconds = 0;
    double floorSeconds = 0;
    if (!raw && !floor) {
        // The raw reads take a fraction of a millisecond: fifty of them, and of the floor.
        std::unique_ptr<QWidget> controls;
        newBillFloor(controls);
        controls.reset();
        for (int i = 0; i < 50; ++i) {
            rawSeconds += bench::secondsOf([&] { rawNewBillReads(); }) / 50;
            floorSeconds += bench::secondsOf([&] { newBillFloor(controls); }) / 50;
            controls.reset();
        }
    }
    WindowTimes sum;
    int count = 0;
    for (auto _ : state) {
        if (raw) {
            benchmark::DoNotOptimize(rawNewBillReads());
            continue;
        }
        if (floor) {
            std::unique_ptr<QWidget> controls;
            newBillFloor(controls);
            continue;
        }
        const WindowTimes t = openWindow(QString());
        sum.window += t.window;
        sum.load += t.load;
        count = t.statements;
    }
    if (!raw && !floor) {
        setWindowCounters(state, sum, count, rawSeconds);
        state.counters["vs_floor"] = (sum.window + sum.load) / double(state.iterations()) / floorSeconds;
    }
}
BENCHMARK(BM_NewOpdBillWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace opd_bill_save_bench
// Measured on the shared 8-core machine (debug build, other work running): SQLite 9.96 ms a bill
// against 3.61 ms raw (2.8 times); PostgreSQL 34.6 ms against 9.42 ms raw (3.7 times). The save
// does more than the raw rows: the checks, four number series with their reservations, the
// package and consultant lookups of each line, the link number.
