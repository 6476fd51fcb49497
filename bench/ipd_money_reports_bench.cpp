// The IPD reports that value each registration of a selection (its stored or provisional bill and
// its live payments, credit notes and refunds, the balance from them): the admitted patient
// report, the discharged patient report, the balance report and the bills payment register, each
// for a month (June) and for the whole year of the generated hospital (scale 1: a 200-bed
// hospital's year), against one set-based query that gives the same figures: each registration's
// stored bill (net, concession, gross), its payment sums grouped once (the debit notes too, which
// the balance counts), what other registrations' claims took of its receipts (with the refunds)
// and the balance from them, with the patient's and the consultant's names and the latest room;
// for the discharged and admitted patients' registers, which print from a work table, its rows
// written into a temporary table of the connection and read back. Before timing, the two are
// checked to give the same totals (the benchmark stops with an error when they do not). The
// counter vs_raw is the report's time over the raw side's, with the report's statements and each
// run's peak memory.

#include "bench_database.h"
#include "hospital_data.h"
#include "report_bench.h"

#include "billing/payment_kinds.h"
#include "billing/room_lookups.h"
#include "data/connection.h"
#include "data/db_values.h"
#include "data/driver_handle.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/sql_dialect_helpers.h"
#include "reports/deposit_reports.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <cmath>
#include <set>

using namespace vitalora;

namespace ipd_money_reports_bench {

enum Report { Admitted, Discharged, Balance, PaymentRegister };
const char* const kReportNames[] = {"admitted patients", "discharged patients", "balance report",
                                    "bills payment register"};

// The columns of the four figures in each report's rows (the set-based query's are the first).
struct FigureColumns {
    const char* gross;
    const char* concession;
    const char* payable;
};
const FigureColumns kColumns[] = {{"namt", "consa", "pay"}, {"namt", "consa", "pay"},
                                  {"totalamt", "consa", "namt"}, {"amt", "conc", "pay"}};

struct Totals {
    qint64 rows = 0;
    double gross = 0, concession = 0, payable = 0, paid = 0, credit = 0, refund = 0, balance = 0;

    void add(const Recordset& rs, const FigureColumns& c)
    {
        ++rows;
        gross += fieldNumber(rs, c.gross);
        concession += fieldNumber(rs, c.concession);
        payable += fieldNumber(rs, c.payable);
        paid += fieldNumber(rs, "paid");
        credit += fieldNumber(rs, "credit");
        refund += fieldNumber(rs, "refund");
        balance += fieldNumber(rs, "balance");
    }
    // The same figures: every total within a paisa a row.
    bool sameAs(const Totals& o) const
    {
        const double tolerance = 0.01 * double(std::max(rows, qint64(1)));
        for (const auto& [a, b] : {std::pair{gross, o.gross}, {concession, o.concession}, {payable, o.payable},
                                   {paid, o.paid}, {credit, o.credit}, {refund, o.refund}, {balance, o.balance}})
            if (std::abs(a - b) > tolerance)
                return false;
        return rows == o.rows;
    }
};

// The registrations of the report's selection, a condition on BILLS under the alias given ("b." or
// none): the admissions of the period, or the discharges of the period (the balance report's default).
SqlFragment selectionOf(Report report, const QDate& from, const QDate& to, const QString& alias)
{
    const bool byDischarge = report == Discharged || report == Balance;
    // The kind only filters: the period's index finds the rows, as the reports' selections do.
    const QString text = byDischarge ? QStringLiteral(" %2 = ? and %1discharge = 'Y' and %1disdate >= ? and %1disdate < ?")
                                     : QStringLiteral(" %2 = ? and %1admission >= ? and %1admission < ?");
    return SqlFragment(text.arg(alias, dbConnection().dialect().filterOnly(alias + QStringLiteral("typ"))),
                       {QStringLiteral("I"), from.startOfDay(), to.addDays(1).startOfDay()});
}

// The registrations of the report's selection with their figures in one statement, the payment
// sums grouped over the selection's registrations and the claims of other registrations on their
// receipts (bench::claimsJoin) added to the refunds, in the columns of the work table the
// discharged and admitted patients' registers fill (the day, the registration, its bill and
// consultant, the room, the names and the seven figures; sno numbers the rows).
SqlFragment setBasedRows(Report report, const QDate& from, const QDate& to)
{
    const bool sqlite = dbConnection().kind() == DbKind::Sqlite;
    const bool byDischarge = report == Discharged || report == Balance;
    const QString order = byDischarge ? QStringLiteral("b.disdate, b.patno") : QStringLiteral("b.admission, b.patno");
    const QString day = byDischarge ? QStringLiteral("b.disdate") : QStringLiteral("b.admission");
    const QStringList payments = paymentKindCodes(payment_kind::Payments);
    const QStringList credits = paymentKindCodes(payment_kind::Credits);
    const QStringList refunds = paymentKindCodes(payment_kind::Refunds);
    const QStringList debits = paymentKindCodes(payment_kind::Debits, 0, true);
    SqlFragment sums(QStringLiteral("select patno, sum(case when ptype in "));
    sums += sqlInList(payments, false, false, QString(), true);
    sums += QStringLiteral(" then amt else 0 end) as paid, sum(case when ptype in ");
    sums += sqlInList(credits, false, false, QString(), true);
    sums += QStringLiteral(" then amt else 0 end) as credit, sum(case when ptype in ");
    sums += sqlInList(refunds, false, false, QString(), true);
    sums += QStringLiteral(" then amt else 0 end) as refund, sum(case when ptype in ");
    sums += sqlInList(debits, false, false, QString(), true);
    sums += QStringLiteral(" then amt else 0 end) as debit from PAYMENT where (cancel is null or cancel <> 'Y') "
                           "and patno in (select patno from BILLS where");
    sums += selectionOf(report, from, to, QString());
    sums += QStringLiteral(") group by patno");
    const QString refund = QStringLiteral("coalesce(m.refund, 0) + coalesce(k.claimed, 0)");
    SqlFragment sql(
        QStringLiteral("select row_number() over (order by ") + order + QStringLiteral(") as sno, ") +
        (sqlite ? QStringLiteral("date(") + day + u')' : QStringLiteral("date_trunc('day', ") + day + u')') +
        QStringLiteral(" as vdate, b.patno, b.discharge, b.billno, b.consinch, b.disdate, b.admission as admdate, ") +
        lastRoomExpression(QStringLiteral("b.patno")) +
        QStringLiteral(" as roomno, coalesce(p.name, b.pcode) as name, b.amt + coalesce(b.consa, 0) + "
                       "coalesce(b.dptcons, 0) as namt, b.amt as pay, coalesce(b.consa, 0) + coalesce(b.dptcons, 0) as "
                       "consa, coalesce(m.paid, 0) as paid, ") +
        refund +
        QStringLiteral(" as refund, coalesce(m.credit, 0) as credit, coalesce(c.name, b.consinch) as cname, "
                       "b.amt - (coalesce(m.paid, 0) + coalesce(m.credit, 0) - (") +
        refund +
        QStringLiteral(")) + coalesce(m.debit, 0) as balance from BILLS b left join PATIENT p on p.code = b.pcode left "
                       "join CONSMAST c on c.code = b.consinch left join ("));
    sql += sums;
    sql += QStringLiteral(") m on m.patno = b.patno");
    const SqlFragment selected = selectionOf(report, from, to, QStringLiteral("b."));
    sql += SqlFragment(bench::claimsJoin(QStringLiteral("k"), selected.text), selected.values);
    sql += QStringLiteral(" where");
    sql += selected;
    sql += QStringLiteral(" order by ") + order;
    return sql;
}

Totals setBasedTotals(Report report, const QDate& from, const QDate& to)
{
    Totals t;
    for (Recordset rs = openRecordset(setBasedRows(report, from, to)); !rs.eof(); rs.moveNext())
        t.add(rs, kColumns[Admitted]);
    return t;
}

// The raw side, its statements made once: the set-based query read through (the balance report and
// the bills payment register); for the discharged and admitted patients' registers, which print
// from a work table, its rows written into the connection's own temporary table by the one
// statement in a transaction and read back in the register's order, every value.
class RawSide {
public:
    RawSide(Report report, const QDate& from, const QDate& to)
    {
        const SqlFragment rows = setBasedRows(report, from, to);
        for (const QVariant& v : rows.values)
            values_.append(toDbValue(v));
        if (report != Admitted && report != Discharged) {
            select_ = rows.text;
            return;
        }
        const QString when = dbConnection().kind() == DbKind::Sqlite ? QStringLiteral("datetime")
                                                                     : QStringLiteral("timestamp");
        QSqlQuery make(driverDatabase(dbConnection()));
        if (!make.exec(QStringLiteral("create temporary table if not exists rawtmptable (sno integer, vdate %1, patno "
                                      "varchar(10), discharge varchar(1), billno varchar(10), consinch varchar(30), "
                                      "disdate %1, admdate %1, roomno varchar(20), name varchar(100), namt float, pay "
                                      "float, consa float, paid float, refund float, credit float, cname "
                                      "varchar(100), balance float)")
                           .arg(when)))
            qFatal("%s", qPrintable(make.lastError().text()));
        fill_ = QStringLiteral("insert into rawtmptable (sno, vdate, patno, discharge, billno, consinch, disdate, "
                               "admdate, roomno, name, namt, pay, consa, paid, refund, credit, cname, balance) ") +
                rows.text;
        select_ = QStringLiteral("select * from rawtmptable order by vdate, patno");
    }

    Q_NEVER_INLINE qint64 run()
    {
        if (fill_.isEmpty())
            return bench::readKept(select_, values_);
        QSqlDatabase db = driverDatabase(dbConnection());
        db.transaction();
        bench::runKept(QStringLiteral("delete from rawtmptable"));
        bench::runKept(fill_, values_);
        db.commit();
        return bench::readKept(select_);
    }

private:
    QString fill_;
    QString select_;
    QVariantList values_;
};

ReportProcedure procedureOf(Report report)
{
    switch (report) {
    case Admitted: return admittedPatientReport();
    case Discharged: return dischargePatientReport();
    case Balance: return balanceReport();
    case PaymentRegister: return billsPaymentRegisterReport();
    }
    return {};
}

Totals reportTotals(Report report, const QDate& from, const QDate& to)
{
    ReportRequest r;
    r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
    r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
    r.inputs.insert(QStringLiteral("asonDate"), to.startOfDay());
    r.inputs.insert(QStringLiteral("chkshowBalance"), true);   // the balance report keeps the settled ones
    Totals t;
    std::optional<ReportDefinition> built = buildReport(procedureOf(report), r);
    if (built)
        for (Recordset& rs = built->rows; !rs.eof(); rs.moveNext())
            t.add(rs, kColumns[report]);
    return t;
}

// state.range: 0 the query, 1 the report; the report (Report); 0 the month (June), 1 the year.
void BM_IpdMoneyReport(benchmark::State& state)
{
    bench::GeneratedHospital& h = bench::dischargedYearHospital();
    bench::installQuietDialogs();
    const Report report = Report(state.range(1));
    const bench::BenchPeriod period = bench::benchPeriod(h.figures.firstDay, h.figures.lastDay, state.range(2) == 1);
    const QDate from = period.from;
    const QDate to = period.to;
    const bool raw = state.range(0) == 0;
    state.SetLabel((h.db.engine() + u' ' +
                    (raw ? QStringLiteral("one set-based query") : QString::fromLatin1(kReportNames[report])) +
                    QStringLiteral(", a ") + period.name)
                       .toStdString());
    static std::set<std::pair<int, int>> checked;
    if (!raw && !checked.count({report, int(state.range(2))})) {
        const Totals fromReport = reportTotals(report, from, to);
        const Totals set = setBasedTotals(report, from, to);
        if (!fromReport.sameAs(set)) {
            state.SkipWithError(QStringLiteral("the report and the query differ: %1 rows, balance %2 against %3 rows, %4")
                                    .arg(fromReport.rows).arg(fromReport.balance, 0, 'f', 2).arg(set.rows)
                                    .arg(set.balance, 0, 'f', 2).toStdString().c_str());
            return;
        }
        checked.insert({report, int(state.range(2))});
    }
    RawSide plain(report, from, to);
    const double mean = bench::timeWithFigures(
        state, [&] { return plain.run(); }, [&] { return reportTotals(report, from, to).rows; }, "registrations");
    bench::setOwnStatementsRatio(state, [&] { reportTotals(report, from, to); }, mean);
}

BENCHMARK(BM_IpdMoneyReport)
    ->ArgsProduct({{0, 1}, {Admitted, Discharged, Balance, PaymentRegister}, {0, 1}})
    ->ArgNames({"report", "kind", "year"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace ipd_money_reports_bench
