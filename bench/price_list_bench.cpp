// The room category wise price list of every department on the generated hospital (scale 1: the
// masters of a 200-bed hospital, 1,500 services in 30 departments and 5 room types), each service
// given a rate for every room type, against one plain query of the same rates: the services of the
// departments with their room-type rates, read through. The list adds the department headings, one
// work-table row per service with a column per room type, and reads the table back in heading
// order. The counter vs_raw is the list's time over the raw query's.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/connection.h"
#include "data/queries.h"
#include "reports/price_list_reports.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace vitalora;

namespace price_list_bench {

bench::GeneratedHospital& priceListHospital()
{
    return bench::generatedHospital(QStringLiteral("price lists"), 1.0, [] {
        executeQuery(SqlFragment(QStringLiteral(
            "insert into SRTWISE (ICODE, RCODE, RATE) select s.code, r.code, s.rate + r.bedrent / 10 "
            "from SERVICE s, RTYPE r")));
        bench::installQuietDialogs();
    });
}

QStringList allDepartments()
{
    QStringList codes;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from DMAST order by code")));
         !rs.eof(); rs.moveNext())
        codes.append(fieldText(rs, "code"));
    return codes;
}

qint64 rawRates(const QStringList& departments)
{
    QStringList marks;
    for (qsizetype i = 0; i < departments.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery q(dbConnection().database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select s.code, s.name, s.rate, s.grp, d.name, w.RCODE, w.RATE from SERVICE s "
                             "left join DMAST d on d.code = s.grp left join SRTWISE w on w.ICODE = s.code "
                             "where s.grp in (") +
              marks.join(u',') + QStringLiteral(") order by s.code"));
    for (const QString& code : departments)
        q.addBindValue(code);
    q.exec();
    qint64 rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

qint64 priceListRows(const QStringList& departments)
{
    ReportRequest r;
    r.collections.insert(QStringLiteral("colldpt"), departments);
    std::optional<ReportDefinition> report = buildReport(roomWisePriceListReport(), r);
    return report ? report->rows.recordCount() : 0;
}

void BM_RoomCategoryWisePriceList(benchmark::State& state)
{
    bench::GeneratedHospital& h = priceListHospital();
    const QStringList departments = allDepartments();
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one plain query of the rates")
                                         : QStringLiteral(" room category wise price list")))
                       .toStdString());
    bench::timeAgainstPlainQuery(
        state, [&] { return rawRates(departments); }, [&] { return priceListRows(departments); }, "rows");
}

BENCHMARK(BM_RoomCategoryWisePriceList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace price_list_bench
