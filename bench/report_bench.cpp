#include "report_bench.h"

#include "bench_database.h"

#include "billing/payment_kinds.h"
#include "data/connection.h"

#include <QSqlQuery>

namespace vitalora::bench {

qint64 countPeriodRows(const QString& sql, const QDate& from, const QDate& to, bool sqlite)
{
    QSqlQuery q(dbConnection().database());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QDateTime& v : {from.startOfDay(), to.addDays(1).startOfDay()})
        q.addBindValue(sqlite ? QVariant(v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(v));
    q.exec();
    qint64 rows = 0;
    while (q.next())
        ++rows;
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

QString paymentSumsJoin(const QString& alias, const QString& registrations)
{
    const auto sumOf = [](int kind, const char* name, bool extended = false) {
        return QStringLiteral("sum(case when ptype in ('") + paymentKindCodes(kind, 0, extended).join(QStringLiteral("','")) +
               QStringLiteral("') then amt else 0.0 end) as ") + QString::fromLatin1(name);
    };
    return QStringLiteral(" left join (select patno, ") + sumOf(payment_kind::Payments, "paid") + u',' +
           sumOf(payment_kind::Credits, "credit") + u',' + sumOf(payment_kind::Refunds, "refund") + u',' +
           sumOf(payment_kind::Debits, "debit", true) +
           QStringLiteral(" from PAYMENT where (cancel is null or cancel <> 'Y') and patno in (select b.patno from "
                          "BILLS b where ") +
           registrations + QStringLiteral(") group by patno) ") + alias + QStringLiteral(" on ") + alias +
           QStringLiteral(".patno = b.patno");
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
