// Renaming a service code used on 200,000 bill lines (half of them the item's) through
// changeServiceCode, against the same UPDATE statements run raw through Qt SQL in one transaction.
// The engine is the one BenchDatabase picks (PostgreSQL under tools/pg-test-server, else SQLite).

#include "bench_database.h"

#include "admin/code_changes.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/schema_upgrade.h"
#include "data/transaction.h"
#include "data/driver_handle.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace code_change_bench {

constexpr int kLines = 200000;

// The columns a service rename rewrites for a general service, in its order.
const char* const kRenamed[][2] = {
    {"service", "code"},    {"GSMAST", "code"},     {"billtr", "icode"},        {"billtr", "power"},
    {"billtr", "packcode"}, {"paneltr", "icode"},   {"roomtr", "icode"},        {"roomtr", "rcode"},
    {"srtwise", "icode"},   {"opdtype", "FCHCODE"}, {"opdtype", "recHCODE"},    {"opdtype", "refcode"},
    {"CONSSERV", "scode"},  {"CONSSERV", "ccode"},  {"panelservrate", "icode"}, {"maplab", "acode"},
    {"refbyCONSSERV", "scode"}, {"refbyCONSSERV", "ccode"}, {"DPTCONSCUT", "Ccode"}, {"refbyDPTCONSCUT", "Ccode"},
    {"dptcutroomwise", "ccode"}, {"refBycutroomwise", "ccode"}, {"REFBYCUT", "icode"}, {"REFBYCUT", "ccode"},
    {"REFBYCUTGROUP", "ccode"},
};

// A general service XRAY beside ECG; the bill lines alternate between the two.
void fillDatabase()
{
    upgradeSchema(dbConnection());
    Transaction t;
    executeQuery(SqlFragment(
        QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES ('RAD', 'Radiology', 'Y', '1')")));
    for (const char* code : {"XRAY", "ECG"}) {
        executeQuery(
            SqlFragment(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES (?, 'Item', 'RAD', '1')"),
                        {QString::fromLatin1(code)}));
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO GSMAST (code, name, grp) VALUES (?, 'Item', 'RAD')"),
                                 {QString::fromLatin1(code)}));
    }
    executeQuery(SqlFragment(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO BILLTR (Patno, sno, icode, power, qty, rate, amt) "
            "SELECT 'I' || (i / 20), '1', CASE WHEN i % 2 = 0 THEN 'XRAY' ELSE 'ECG' END, 'GEN', 1, 100, 100 FROM n")
            .arg(kLines)));
    t.commit();
}

void rawRename(const QString& from, const QString& to)
{
    QSqlDatabase db = driverDatabase(dbConnection());
    db.transaction();
    QSqlQuery query(db);
    for (const auto& place : kRenamed) {
        query.prepare(QStringLiteral("update %1 set %2=? where %2=?")
                          .arg(QString::fromLatin1(place[0]), QString::fromLatin1(place[1])));
        query.addBindValue(to);
        query.addBindValue(from);
        if (!query.exec())
            qFatal("%s", qPrintable(query.lastError().text()));
    }
    db.commit();
}

void BM_RenameServiceCode(benchmark::State& state)
{
    registerAll();
    bench::BenchDatabase db;
    bench::installQuietDialogs();   // the rename shows its wait window
    fillDatabase();
    const bool raw = state.range(0) == 0;
    state.SetLabel(
        (db.engine() + (raw ? QStringLiteral(" raw UPDATEs in one transaction") : QStringLiteral(" changeServiceCode")))
            .toStdString());
    // Each round renames the code back and forth, so that every rename finds its 100,000 lines.
    QString from = QStringLiteral("XRAY");
    QString to = QStringLiteral("XR01");
    for (auto _ : state) {
        if (raw)
            rawRename(from, to);
        else
            changeServiceCode(from, to);
        std::swap(from, to);
    }
    state.SetItemsProcessed(state.iterations() * kLines / 2);
}
BENCHMARK(BM_RenameServiceCode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace code_change_bench