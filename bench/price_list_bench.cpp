// The room category wise price list of every department on the generated hospital (scale 1,
// collectionYearHospital: the masters of a 200-bed hospital, 1,500 services in 30 departments and 5
// room types, each service given a rate for every room type), against one plain query of the same rates: the services of the
// departments with their department and speciality names and their room-type rates, written into a
// work table by one statement and read back in heading order, as the list's layout prints from its
// work table. The list adds the department headings and turns each service's rates into one row
// with a column per room type. The counter vs_raw is the list's time over the raw query's.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "data/connection.h"
#include "data/queries.h"
#include "reports/price_list_reports.h"

#include <benchmark/benchmark.h>

using namespace vitalora;

namespace price_list_bench {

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
    QVariantList values;
    for (const QString& code : departments) {
        marks.append(QStringLiteral("?"));
        values.append(code);
    }
    return bench::countThroughWorkTable(
        QStringLiteral("bench_rate_rows"),
        QStringLiteral("code varchar(30), name varchar(150), rate float, grp varchar(30), dname varchar(150), "
                       "splname varchar(150), rcode varchar(30), rtrate float"),
        QStringLiteral("select s.code, s.name, s.rate, s.grp, d.name, sp.name, w.RCODE, w.RATE from SERVICE s "
                       "left join DMAST d on d.code = s.grp left join SPLMAST sp on sp.code = s.SPL "
                       "left join SRTWISE w on w.ICODE = s.code where s.grp in (") +
            marks.join(u',') + QStringLiteral(")"),
        values, QStringLiteral("dname, code"));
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
    bench::GeneratedHospital& h = bench::collectionYearHospital();
    const QStringList departments = allDepartments();
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + (raw ? QStringLiteral(" one plain query of the rates")
                                         : QStringLiteral(" room category wise price list")))
                       .toStdString());
    bench::timeWithFigures(
        state, [&] { return rawRates(departments); }, [&] { return priceListRows(departments); }, "rows");
}

BENCHMARK(BM_RoomCategoryWisePriceList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace price_list_bench
