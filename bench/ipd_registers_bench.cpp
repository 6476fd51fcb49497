// The admission register of a month (June) and of a year on the generated hospital (scale 1: a
// 200-bed hospital's year), against one plain query of the same rows: each admission of the period
// with its patient, panel, case type, both doctors and its latest room with the room's category,
// read through. The generated bill lines carry no rooms, so the first two lines of every admission
// are made room lines (the second a transfer) in rooms added to the room master. The counter
// vs_raw is the register's time over the raw query's, with its statements and each run's peak
// memory.

#include "bench_database.h"
#include "report_bench.h"
#include "hospital_data.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "data/register_all.h"
#include "data/settings_store.h"
#include "reports/ipd_reports.h"

#include <benchmark/benchmark.h>


using namespace vitalora;

namespace ipd_registers_bench {

using RegistersHospital = bench::GeneratedHospital;

RegistersHospital& registersHospital()
{
    return bench::generatedHospital(QStringLiteral("ipd registers"), 1.0, [] {
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLTR set power = icode, fromdate = Bdate where sno in ('1', '2') and "
            "patno in (select patno from BILLS where typ = 'I')")));
        executeQuery(SqlFragment(QStringLiteral("insert into RTYPE (code, name) values ('BGEN', 'General ward')")));
        executeQuery(SqlFragment(QStringLiteral(
            "insert into ROOMMAST (code, name, rtype) select distinct icode, icode, 'BGEN' from BILLTR "
            "where power = icode and icode not in (select code from ROOMMAST)")));
        bench::installQuietDialogs();
    });
}

qint64 rawAdmissionRows(const QDate& from, const QDate& to, bool sqlite)
{
    return bench::countPeriodRows(
        QStringLiteral(
            "select b.patno, b.pcode, b.status, b.typ, b.mlcno, b.admission, b.cancreason, b.disdate, b.source, "
            "b.policyno, p.name, p.age, p.mons, p.days, p.sex, p.addr1, p.addr2, p.phone1, p.phone2, p.mobile, p.fpre, "
            "p.nation, p.mail, p.city, p.gname, pl.name, pl.code, s.name, c1.name, c2.name, rm.name, rt.name "
            "from BILLS b left join PATIENT p on p.code = b.pcode left join SURGERYTYP s on s.code = b.casetype "
            "left join PANEL pl on pl.code = b.panel left join CONSMAST c1 on c1.code = b.cons "
            "left join CONSMAST c2 on c2.code = b.consinch "
            "left join ROOMMAST rm on rm.code = (select r.icode from BILLTR r where r.patno = b.patno and "
            "r.icode = r.power order by r.fromdate desc limit 1) left join RTYPE rt on rt.code = rm.rtype "
            "where b.typ in ('I', 'C') and b.admission >= ? and b.admission < ? order by b.admission"),
        from, to, sqlite);
}

qint64 admissionRegisterRows(const QDate& from, const QDate& to)
{
    return bench::reportRowCount(admissionRegisterReport(), from, to);
}

void BM_AdmissionRegister(benchmark::State& state)
{
    RegistersHospital& h = registersHospital();
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(1) == 1);
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() +
                    (raw ? QStringLiteral(" one plain query ") : QStringLiteral(" admission register ")) + period.name)
                       .toStdString());
    const bool sqlite = h.db.engine() == u"sqlite";
    bench::timeWithFigures(
        state, [&] { return rawAdmissionRows(period.from, period.to, sqlite); },
        [&] { return admissionRegisterRows(period.from, period.to); }, "admissions");
}

BENCHMARK(BM_AdmissionRegister)
    ->ArgNames({"report", "year"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace ipd_registers_bench
