// The wait windows of the IPD money registers as a clerk sees them, on a generated hospital: the
// discharged and the admitted patients (report and form), and the balance report for discharged
// and for admitted patients (report and form). "Performing Task" (PRMSG) is shown for real and
// watched: its bar's maximum is every registration the report selects, the bar moves at least ten
// times while the work table fills, never by more than a fifth of the rows at once, and the window
// paints at every move. The fill written on the server in steps gives the rows and numbering of
// one statement. The time of each move is printed. The ordinary run, on a small hospital, writes
// 25 registrations a step (the program's 500 scaled to its few hundred rows) and leaves the clock
// out, as a fill of a few milliseconds times the machine, not the steps. VITALORA_WAIT_SCALE sets
// the hospital's size (1 for a year) and makes the run a measurement at the program's own 500 a
// step: then the bar's rules hold from ten steps' rows up (a month of a few hundred is one
// statement), and no gap between two moves may be longer than a fifth of the whole fill.

#include "standard_report_runs.h"
#include "support/test_database.h"

#include "hospital_data.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/queries.h"
#include "reports/deposit_report_parts.h"
#include "reports/deposit_reports.h"
#include "ui/wait_window.h"

#include <QElapsedTimer>
#include <QProgressBar>

#include <iostream>
#include <limits>

namespace vitalora::test {
namespace {

// Every paint of a progress window's bar while a report runs, and each value it painted first,
// with the time since the watch began.
class BarWatch : public QObject {
public:
    struct Move {
        int value;
        double ms;
    };
    BarWatch()
    {
        clock_.start();
        qApp->installEventFilter(this);
    }
    ~BarWatch() override { qApp->removeEventFilter(this); }

    int paints = 0;
    int maximum = -1;
    QList<Move> moves;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* bar = qobject_cast<QProgressBar*>(watched);
        if (!bar || !qobject_cast<PRMSG*>(bar->window()))
            return false;
        ++paints;
        maximum = bar->maximum();
        if (moves.isEmpty() || moves.last().value != bar->value())
            moves.append({bar->value(), double(clock_.nsecsElapsed()) / 1e6});
        return false;
    }

private:
    QElapsedTimer clock_;
};

struct WaitRun {
    const char* name;
    std::function<ReportProcedure()> procedure;
    QVariantMap inputs;
    const char* selected; // the registrations the run selects, over BILLS b (? and ?: the period)
};

constexpr const char* kDischarged =
    "select count(*) from BILLS b where b.typ = 'I' and b.discharge = 'Y' and b.disdate >= ? and b.disdate < ?";
constexpr const char* kAdmitted =
    "select count(*) from BILLS b where b.typ = 'I' and b.admission >= ? and b.admission < ?";

class RegisterWaitWindowsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (dbConnection().isOpen())
            dbConnection().close();
        app().connectString = createEmptyDatabase();
        dbConnection().open(app().connectString, app().databaseType);
        const double scale = qEnvironmentVariable("VITALORA_WAIT_SCALE").toDouble(&measured_);
        measured_ = measured_ && scale > 0;
        figures_ = bench::generateHospital(dbConnection(), measured_ ? scale : 0.05);
        // The generated bills carry no discharge date: the discharged are dated by their bill; the
        // last days' admissions are still in.
        executeQuery(SqlFragment(QStringLiteral("update BILLS set disdate = billdate where discharge = 'Y'")));
        executeQuery(SqlFragment(QStringLiteral("update BILLS set discharge = 'N', disdate = null where typ = 'I' and "
                                                "admission >= ?"),
                                 {figures_.lastDay.addDays(-3).startOfDay()}));
        executeQuery(SqlFragment(QStringLiteral(
            "update PAYMENT set ptype = case when sno % 7 = 0 then 'RF' when sno % 5 = 0 then 'CR' else 'PA' end")));
        // As a running server's autovacuum would: plans from the changed rows, not from a year
        // of bills without a discharge date.
        if (testingOnPostgres())
            dbConnection().executeUtility(QStringLiteral("ANALYZE"));
        ui().showProgressWindows(true);
        stepRows_ = measured_ ? kProgramStepRows : 25;
        deposit_reports::setServerFillStepRows(stepRows_);
    }
    void TearDown() override
    {
        deposit_reports::setServerFillStepRows(kProgramStepRows);
        DbTest::TearDown();
    }

    static constexpr int kProgramStepRows = 500;

    ReportRequest request(const WaitRun& run) const
    {
        ReportRequest r = periodRequest("", run.inputs, figures_.firstDay, figures_.lastDay);
        return r;
    }

    qsizetype selected(const WaitRun& run) const
    {
        const QVariantList period{figures_.firstDay.startOfDay(), figures_.lastDay.addDays(1).startOfDay()};
        return qsizetype(toNumber(openRecordset(SqlFragment(QString::fromLatin1(run.selected), period)).value(0)));
    }

    // Every field of every row the run gives, in its order.
    static QStringList allRows(std::optional<ReportDefinition>& report)
    {
        QStringList rows;
        if (!report)
            return rows;
        Recordset& rs = report->rows;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells.append(nullToText(rs.value(i)).trimmed());
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    bench::HospitalFigures figures_;
    bool measured_ = false;
    int stepRows_ = kProgramStepRows;
};

const WaitRun kRuns[] = {
    {"discharged patients", [] { return dischargePatientReport(); }, {}, kDischarged},
    {"discharged patients (form)",
     [] { return dischargePatientReport(DischargePatientLayout::ConsultantForm); },
     {},
     kDischarged},
    {"admitted patients", [] { return admittedPatientReport(); }, {}, kAdmitted},
    {"admitted patients (form)",
     [] { return admittedPatientReport(AdmittedPatientLayout::AdmissionForm); },
     {},
     kAdmitted},
    {"balances of discharged patients", [] { return balanceReport(); }, {{"comPatStatus", "DISCHARGED"}}, kDischarged},
    {"balances of admitted patients", [] { return balanceReport(); }, {{"comPatStatus", "ADMITTED"}}, kAdmitted},
    {"balances of discharged patients (form)",
     [] { return balanceReport(BalanceLayout::BalanceForm); },
     {{"Combo1", "DISCHARGED"}},
     kDischarged},
};

TEST_F(RegisterWaitWindowsTest, EachWaitWindowMovesOverEveryRowSelectedAndTheStepsGiveTheRowsOfOneStatement)
{
    std::cout << "report | rows selected | moves | paints | fill ms | longest gap ms | run ms in steps | run ms in one "
                 "statement ("
              << engineName().toStdString() << ", " << figures_.ipdAdmissions << " admissions)\n";
    for (const WaitRun& run : kRuns) {
        SCOPED_TRACE(run.name);
        ReportRequest r = request(run);
        r.inputs.insert(QStringLiteral("asonDate"), figures_.lastDay.startOfDay());
        r.inputs.insert(QStringLiteral("provdate"), figures_.lastDay.startOfDay());
        const qsizetype rows = selected(run);
        // The bar's rules hold from ten steps' rows up, which the ordinary run's hospital has.
        const bool barRules = rows >= 10 * stepRows_;
        if (!measured_)
            ASSERT_TRUE(barRules) << rows << " rows: a hospital with rows to move over";

        std::optional<ReportDefinition> stepped;
        BarWatch watch;
        QElapsedTimer clock;
        clock.start();
        stepped = buildReport(run.procedure(), r);
        const qint64 steppedMs = clock.elapsed();
        ASSERT_TRUE(stepped);
        EXPECT_EQ(watch.maximum, rows) << "the bar runs over every registration selected";
        ASSERT_FALSE(watch.moves.isEmpty());
        EXPECT_EQ(watch.moves.first().value, 0);
        EXPECT_EQ(watch.moves.last().value, rows) << "the bar ends full";
        const qsizetype moved = watch.moves.size() - 1;
        EXPECT_GE(watch.paints, watch.moves.size()) << "the window paints at every move";
        double longest = 0;
        int widest = 0;
        for (qsizetype i = 1; i < watch.moves.size(); ++i) {
            longest = std::max(longest, watch.moves[i].ms - watch.moves[i - 1].ms);
            widest = std::max(widest, watch.moves[i].value - watch.moves[i - 1].value);
        }
        const double fill = watch.moves.last().ms - watch.moves.first().ms;
        if (barRules) {
            EXPECT_GE(moved, 10) << "the bar moves at least ten times";
            EXPECT_LE(widest, rows / 5 + 1) << "no move passes more than a fifth of the rows";
            if (measured_)
                EXPECT_LE(longest, fill / 5) << "no gap longer than a fifth of the fill";
        }
        deposit_reports::setServerFillStepRows(std::numeric_limits<int>::max());
        clock.restart();
        std::optional<ReportDefinition> whole = buildReport(run.procedure(), r);
        const qint64 wholeMs = clock.elapsed();
        deposit_reports::setServerFillStepRows(stepRows_);
        std::cout << run.name << " | " << rows << " | " << moved << " | " << watch.paints << " | " << fill << " | "
                  << longest << " | " << steppedMs << " | " << wholeMs << "\n";
        const QStringList inSteps = allRows(stepped);
        EXPECT_FALSE(inSteps.isEmpty());
        EXPECT_EQ(inSteps, allRows(whole)) << "the steps give the rows and the numbering of one statement";
    }
}

} // namespace
} // namespace vitalora::test
