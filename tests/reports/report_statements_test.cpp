// The statements each report with money per row runs, on a generated hospital at two sizes: the
// count is the same whatever the rows, so that no statement per row comes back unnoticed. Rows
// written to a work table go in multi-row inserts of a few hundred at a time; those are not counted.

#include "support/test_database.h"

#include "hospital_data.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "panels/panel_adjustment.h"
#include "reportkit/report_frame.h"
#include "reports/consultant_reports.h"
#include "reports/consultant_share_report.h"
#include "reports/daily_collection_report.h"
#include "reports/deposit_reports.h"
#include "reports/doctor_cuts_report.h"
#include "reports/panel_reports.h"
#include "reports/register_reports.h"
#include "reports/revenue_reports.h"

#include <map>

namespace vitalora::test {
namespace {

struct ReportRun {
    const char* name;
    std::function<ReportProcedure()> procedure;
    QVariantMap inputs;
};

QStringList codesOf(const QString& table)
{
    QStringList codes;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select code from ") + table)); !rs.eof(); rs.moveNext())
        codes.append(rs.value(0).toString());
    return codes;
}

class ReportStatementsTest : public DbTest {
protected:
    // A generated hospital of the scale, its last admissions in again with an open room stay; the
    // statements of each run over the hospital's whole period, and the rows it gave.
    std::map<std::string, std::pair<int, int>> countsAt(double scale)
    {
        if (dbConnection().isOpen())
            dbConnection().close();
        app().connectString = createEmptyDatabase();
        dbConnection().open(app().connectString, app().databaseType);
        const bench::HospitalFigures figures = bench::generateHospital(dbConnection(), scale);
        Recordset last = openRecordset(SqlFragment(QStringLiteral("select max(admission) from BILLS where typ = 'I'")));
        executeQuery(SqlFragment(QStringLiteral("update BILLS set discharge = 'N', disdate = null "
                                                "where typ = 'I' and admission >= ?"),
                                 {toDateValue(last.value(0)).addDays(-1)}));
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLTR set power = icode, fromdate = Bdate, adate = 'N' where sno = '1' and "
            "patno in (select patno from BILLS where typ = 'I' and discharge = 'N')")));
        // The generated payments carry no kind: most become payments, some refunds, credit notes
        // and cancelled receipts.
        executeQuery(SqlFragment(QStringLiteral(
            "update PAYMENT set ptype = case when sno % 7 = 0 then 'RF' when sno % 5 = 0 then 'CR' else 'PA' end, "
            "cancel = case when sno % 11 = 0 then 'Y' else 'N' end")));
        // Nor do the bills carry a discharge date or a panel: the discharged are dated by their
        // bill, and a third of the registrations come under a panel.
        executeQuery(SqlFragment(QStringLiteral("update BILLS set disdate = billdate where discharge = 'Y'")));
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLS set panel = 'PN001', hsno = 'H1' where substr(pcode, length(pcode), 1) in ('1', '4', '7')")));
        // The consultants' reports: every consultant has cuts, a third of the registrations are
        // referred by the consultant of one of their lines, the admissions have a room type, and
        // each line is paid by its registration's first receipt.
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLS set source = 'HOSPREF', cons = (select min(t.cons) from BILLTR t where t.patno = BILLS.patno) "
            "where substr(patno, length(patno), 1) in ('1', '4', '7')")));
        executeQuery(SqlFragment(
            QStringLiteral("update BILLS set iproomcatg = (select min(code) from rtype) where typ = 'I'")));
        executeQuery(SqlFragment(QStringLiteral(
            "update BILLTR set rectno = (select min(payment.rectno) from payment where payment.patno = BILLTR.patno)")));
        bench::fillConsultantCuts();
        loadTuningCache();
        if (syprop* p = app().tuningCache.find(QStringLiteral("sychkoutty")))
            p->varval = QStringLiteral("97");
        else
            app().tuningCache.add(syprop{QStringLiteral("sychkoutty"), {}, QStringLiteral("97")}, QStringLiteral("sychkoutty"));

        const QVariantMap collection{{"Option1", true}, {"Combo1", "BOTH"}, {"reqtime", "False"}, {"trcp", true},
                                     {"trfd", true},    {"tcrn", true},     {"showbal", true},    {"tserv", "20"},
                                     {"tservnew", "20"}, {"tamt", "13"},    {"trcptno", "10"}};
        const std::vector<ReportRun> runs{
            {"daily collection with balances", [] { return dailyCollectionReport(); }, collection},
            {"OPD panel register", [] { return opdPanelRegisterReport(); }, {}},
            {"IPD panel register", [] { return ipdPanelRegisterReport(); },
             {{"optAdmission", false}, {"optbill", false}}},
            {"discharged patients", [] { return dischargePatientReport(); }, {}},
            {"bill register", [] { return billRegisterReport(); }, {}},
            {"bill register with cancelled bills", [] { return billRegisterReport(); }, {{"optbillReg", false}}},
            {"bills payment register", [] { return billsPaymentRegisterReport(); }, {}},
            {"admitted patients", [] { return admittedPatientReport(); }, {}},
            {"IPD balance report", [] { return balanceReport(); }, {{"comPatStatus", "ADMITTED"}}},
            {"deposit exhaust list", [] { return depositExhaustReport(); }, {}},
        };
        std::map<std::string, std::pair<int, int>> counts;
        for (const ReportRun& run : runs) {
            ReportRequest r;
            r.inputs = run.inputs;
            r.inputs.insert(QStringLiteral("fdate"), figures.firstDay.startOfDay());
            r.inputs.insert(QStringLiteral("tdate"), figures.lastDay.addDays(10).startOfDay());
            r.collections.insert(QStringLiteral("collpanel"), codesOf(QStringLiteral("PANEL")));
            int statements = 0;
            dbConnection().setStatementWatcher([&](const SqlFragment& sql) {
                if (!sql.text.trimmed().startsWith(QStringLiteral("insert"), Qt::CaseInsensitive))
                    ++statements;
            });
            std::optional<ReportDefinition> report = buildReport(run.procedure(), r);
            dbConnection().setStatementWatcher({});
            counts[run.name] = {statements, report ? report->rows.recordCount() : 0};
        }
        // The lists a form fills with money per row, and the consultants' reports. A summary's rows
        // are its departments or consultants, as many whatever the hospital's size: it gives the
        // cases it counted instead.
        const QDate from = figures.firstDay;
        const QDate to = figures.lastDay.addDays(10);
        const QStringList consultants = codesOf(QStringLiteral("CONSMAST"));
        const auto casesIn = [](const QString& columns, const QString& table) {
            return int(toNumber(openRecordset(SqlFragment(QStringLiteral("select sum(") + columns +
                                                          QStringLiteral(") from ") + table))
                                    .value(0)));
        };
        const std::vector<std::pair<const char*, std::function<int()>>> lists{
            {"panel adjustment listing", [&] { return int(panelBills(QStringLiteral("PN001"), from, to).size()); }},
            {"consultant share report",
             [&] {
                 ShareReportChoices c;
                 c.from = from;
                 c.to = to;
                 c.consultants = consultants;
                 ConsultantCutCache cuts;
                 return int(buildShareRows(c, cuts).rows.size());
             }},
            {"doctor cuts report",
             [&] {
                 DoctorCutChoices c;
                 c.from = from;
                 c.to = to;
                 c.patients = CutPatients::Both;
                 clsRefBuCuts cuts;
                 return int(buildDoctorCuts(c, cuts).rows.size());
             }},
            {"consultant break-up",
             [&] {
                 fillConsultantBreakup({consultants, from, to});
                 return casesIn(QStringLiteral("opdtotcase + IPNORFCASE + IPOTHCASE"), QStringLiteral("CONSPERBRK"));
             }},
            {"department collection summary",
             [&] {
                 ReportRequest r;
                 r.inputs.insert(QStringLiteral("fdate"), from.startOfDay());
                 r.inputs.insert(QStringLiteral("tdate"), to.startOfDay());
                 return buildReport(deptCollectionSummaryReport(), r)
                            ? casesIn(QStringLiteral("totpat"), QStringLiteral("tmphospsumm"))
                            : 0;
             }},
        };
        for (const auto& [name, rowsOf] : lists) {
            int statements = 0;
            dbConnection().setStatementWatcher([&](const SqlFragment& sql) {
                if (!sql.text.trimmed().startsWith(QStringLiteral("insert"), Qt::CaseInsensitive))
                    ++statements;
            });
            const int rows = rowsOf();
            dbConnection().setStatementWatcher({});
            counts[name] = {statements, rows};
        }
        return counts;
    }
};

TEST_F(ReportStatementsTest, EveryReportRunsTheSameStatementsWhateverItsRows)
{
    const auto small = countsAt(0.01);
    const auto large = countsAt(0.02);
    for (const auto& [name, figures] : small) {
        SCOPED_TRACE(name);
        const auto& [statements, rows] = figures;
        const auto& [largeStatements, largeRows] = large.at(name);
        EXPECT_GT(largeRows, rows);
        EXPECT_EQ(largeStatements, statements);
    }
}

}  // namespace
}  // namespace vitalora::test
