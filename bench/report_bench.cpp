#include "report_bench.h"

#include "bench_database.h"

#include "data/connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace vitalora::bench {

QVariantList periodValues(const QDate& from, const QDate& to, bool sqlite)
{
    QVariantList values;
    for (const QDateTime& v : {from.startOfDay(), to.addDays(1).startOfDay()})
        values.append(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    return values;
}

qint64 countPeriodRows(const QString& sql, const QDate& from, const QDate& to, bool sqlite)
{
    QSqlQuery q(dbConnection().database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : periodValues(from, to, sqlite))
        q.addBindValue(v);
    q.exec();
    qint64 rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

qint64 countThroughWorkTable(const QString& table, const QString& columns, const QString& select,
                             const QVariantList& values, const QString& orderBy)
{
    QSqlDatabase db = dbConnection().database();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Statements without values run unprepared: PostgreSQL prepares no table definition.
    const auto run = [&q](const QString& sql, const QVariantList& bound = {}) {
        bool done = false;
        if (bound.isEmpty()) {
            done = q.exec(sql);
        } else {
            q.prepare(sql);
            for (const QVariant& v : bound)
                q.addBindValue(v);
            done = q.exec();
        }
        if (!done)
            qFatal("%s: %s", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
    };
    run(QStringLiteral("create temporary table if not exists %1 (%2)").arg(table, columns));
    db.transaction();
    run(QStringLiteral("delete from ") + table);
    run(QStringLiteral("insert into ") + table + u' ' + select, values);
    db.commit();
    run(QStringLiteral("select * from ") + table + QStringLiteral(" order by ") + orderBy);
    const int fields = q.record().count();
    qint64 rows = 0;
    while (q.next()) {
        for (int i = 0; i < fields; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++rows;
    }
    return rows;
}

qint64 reportRowCount(const ReportProcedure& procedure, const QDate& from, const QDate& to, const QVariantMap& inputs)
{
    ReportRequest r;
    r.inputs = inputs;
    r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
    std::optional<ReportDefinition> report = buildReport(procedure, r);
    return report ? report->rows.recordCount() : 0;
}

void timeAgainstPlainQuery(benchmark::State& state, const std::function<qint64()>& plain,
                           const std::function<qint64()>& report, const char* rowsCounter)
{
    const bool raw = state.range(0) == 0;
    double rawSeconds = 0;
    if (!raw) {
        plain();   // warm
        for (int i = 0; i < 5; ++i)
            rawSeconds += secondsOf([&] { plain(); }) / 5;
    }
    qint64 rows = 0;
    double total = 0;
    for (auto _ : state)
        total += secondsOf([&] { rows = raw ? plain() : report(); });
    state.counters[rowsCounter] = double(rows);
    if (!raw && rawSeconds > 0)
        state.counters["vs_raw"] = total / double(state.iterations()) / rawSeconds;
}

}  // namespace vitalora::bench
