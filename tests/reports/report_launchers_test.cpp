// Every report launcher of the program run as the clerk runs it, on one seeded hospital: the
// parameter form the launcher opens, the period typed, "Screen" chosen and Print pressed. What the
// report window shows is checked for rows, for stored stamps ("2026-03-02 09:00:00") and for
// numbers too wide for their column ("***"); the report's grand totals, where it has them, are the
// sums of its rows, and one of them is the sum SQL takes over the seeded tables; a run that shows no
// window says why. The run's table (launcher, rows printed,
// checks passed) goes to the test's output.

#include "printed_output.h"
#include "standard_report_runs.h"
#include "support/hospital_rows.h"
#include "support/test_database.h"

#include "app/program_forms.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "printing/print_frame.h"
#include "printing/report_viewer_form.h"
#include "reports/report_launchers.h"
#include "reports/report_parameters_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <iostream>

namespace vitalora::test {
namespace {

// One total of each report that has totals, against its own SQL over the seeded March (? and ?:
// the first instant of March and of April). A payment counts unless cancelled.
struct SqlTotal {
    const char* launcher;
    const char* column;
    const char* sql;
};
constexpr const char* kLive = " coalesce(cancel, 'N') <> 'Y' and bdate >= ? and bdate < ?";
const SqlTotal kSqlTotals[] = {
    {"launchBillRegister", "namt", "select sum(amt) from BILLS where discharge = 'Y' and disdate >= ? and disdate < ?"},
    {"launchAdmissionDischargeRegister", "amt",
     "select sum(totalamt) from BILLS where typ = 'I' and admission >= ? and admission < ?"},
    {"launchDeptWiseCollectionSummary", "totamt",
     "select sum(case when ptype = 'RF' then -amt else amt end) from PAYMENT where ptype in ('PA', 'AD', 'RF') and"},
    {"launchDeptWiseOpdRevenueSummary", "totamt",
     "select sum(case when ptype = 'RF' then -amt else amt end) from PAYMENT where ptype in ('PA', 'AD', 'RF') and"},
    {"launchAdmittedPatientReport", "paid",
     "select sum(p.amt) from PAYMENT p join BILLS b on b.patno = p.patno where p.ptype in ('PA', 'AD') and "
     "coalesce(p.cancel, 'N') <> 'Y' and b.typ = 'I' and b.admission >= ? and b.admission < ?"},
    {"launchReferByDoctorAdmittedPatientReport", "AMT", "select sum(amt) from BILLTR where bdate >= ? and bdate < ?"},
    {"launchIpdRevenueSummary", "namt",
     "select sum(amt) from BILLS where typ = 'I' and discharge = 'Y' and disdate >= ? and disdate < ?"},
    {"launchDischargePatientReport", "credit",
     "select sum(p.amt) from PAYMENT p join BILLS b on b.patno = p.patno where p.ptype = 'CR' and "
     "coalesce(p.cancel, 'N') <> 'Y' and b.discharge = 'Y' and b.disdate >= ? and b.disdate < ?"},
    {"launchDetailRevenueReport", "gamt", "select sum(amt) from BILLTR where bdate >= ? and bdate < ?"},
    {"launchCollectionSummaryReport", "pamt", "select sum(amt) from PAYMENT where ptype in ('PA', 'AD') and"},
    {"launchUserWiseCollectionReport", "AMT",
     "select sum(case when drcr = 'C' then amt else -amt end) from PAYMENT where"},
    {"launchServiceReport", "amt", "select sum(amt) from BILLTR where bdate >= ? and bdate < ?"},
    {"launchPanelWiseRoomOccupancy", "total",
     "select count(*) from BILLS where typ = 'I' and Panel <> '' and admission < ? and (disdate is null or disdate >= ?)"},
    {"launchBillsPaymentRegister", "balance",
     "select sum(b.amt) - (select sum(case when p.ptype in ('PA', 'AD', 'CR') then p.amt else -p.amt end) from PAYMENT p "
     "join BILLS d on d.patno = p.patno where coalesce(p.cancel, 'N') <> 'Y' and d.discharge = 'Y' and "
     "d.disdate >= ? and d.disdate < ?) from BILLS b where b.discharge = 'Y' and b.disdate >= ? and b.disdate < ?"},
};

double sqlTotal(const SqlTotal& t)
{
    QString sql = QString::fromLatin1(t.sql);
    if (sql.endsWith(u"where") || sql.endsWith(u"and"))
        sql += QLatin1String(kLive);
    const QDateTime march(QDate(2026, 3, 1), QTime(0, 0)), april(QDate(2026, 4, 1), QTime(0, 0));
    QVariantList values;
    for (qsizetype n = sql.count(u'?'), i = 0; i < n; ++i)
        values.append(i % 2 == 0 ? march : april);
    if (QLatin1String(t.launcher) == QLatin1String("launchPanelWiseRoomOccupancy"))
        values = {april, march};   // in the hospital at some time of March
    return toNumber(openRecordset(SqlFragment(sql, values)).value(0));
}

class ReportLaunchersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        prepareReportGround();
        registerProgramForms();
        seedHospital();
    }

    // A few days of March: OPD visits and bills, an admission of a panel patient discharged with
    // its bill, receipts, a refund, a credit note and a cancelled receipt; payments of the kinds and
    // sides the program stores (PA and AD received, RF and CR paid out).
    static void seedHospital()
    {
        executeQuery(SqlFragment(QStringLiteral("insert into PANEL (code, name) values ('CGHS', 'Central Govt')")));
        executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, Name) values ('DR1', 'Dr Mehta')")));
        executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values ('LAB', 'Laboratory', 'Y')")));
        executeQuery(SqlFragment(
            QStringLiteral("insert into SERVICE (code, name, grp, rate, type) values ('S1', 'Blood Count', 'LAB', 100, '1')")));
        registrationRow("O1", "O", stamp(2026, 3, 2, 9)).set("billno", "B1").set("amt", 300.0).write();
        billLineRow("O1", "1", "S1", 300, stamp(2026, 3, 2, 9)).set("cons", "DR1").set("visitno", 1).write();
        paymentRow("R0001", "O1", "PA", 300, stamp(2026, 3, 2, 9, 5)).set("drcr", "C").write();
        registrationRow("G1", "G", stamp(2026, 3, 3, 11)).set("Pcode", "P2").set("billno", "B2").set("amt", 500.0).write();
        billLineRow("G1", "1", "S1", 500, stamp(2026, 3, 3, 11)).set("cons", "DR1").write();
        paymentRow("R0002", "G1", "PA", 500, stamp(2026, 3, 3, 11, 5)).set("drcr", "C").write();
        paymentRow("R0003", "G1", "RF", 50, stamp(2026, 3, 3, 12)).set("drcr", "D").write();
        paymentRow("R0004", "G1", "PA", 200, stamp(2026, 3, 3, 12, 30)).set("drcr", "C").set("cancel", "Y").write();
        dischargedRow("I1", "I", stamp(2026, 3, 4, 8), stamp(2026, 3, 6, 10), "B3")
            .set("Pcode", "P3")
            .set("Panel", "CGHS")
            .set("amt", 2000.0)
            .set("totalamt", 2000.0)
            .write();
        billLineRow("I1", "1", "S1", 2000, stamp(2026, 3, 4, 9)).set("cons", "DR1").write();
        paymentRow("R0005", "I1", "AD", 1500, stamp(2026, 3, 4, 8, 30)).set("drcr", "C").write();
        paymentRow("R0006", "I1", "CR", 100, stamp(2026, 3, 6, 9)).set("drcr", "D").write();
    }

    // The launcher's form as the menu opens it, the period typed and Screen chosen; Print pressed.
    // The report window it showed, or null.
    testform* runOnScreen(const ReportLauncher& launcher)
    {
        auto* form = new reppara;
        form->heading = launcher.heading;
        form->proc = launcher.proc;
        form->WhatIsThis = launcher.description;
        form->xrepsettings = std::make_shared<repSettings>(launcher.settings());
        form->load();
        form->show();
        form_ = form;
        for (const auto& [name, day] : {std::pair{"fdate", QDate(2026, 3, 1)}, std::pair{"tdate", QDate(2026, 3, 31)}})
            if (auto* box = form->findChild<QDateEdit*>(QString::fromLatin1(name)))
                box->setDate(day);
        form->PrintFrame1->setOutputKind(reportKind::Viewer);
        QTest::mouseClick(form->PrintFrame1->cmdPrint, Qt::LeftButton);
        return shownReportViewer();
    }

    void TearDown() override
    {
        delete form_.data();
        DbTest::TearDown();
    }

    QPointer<reppara> form_;
};

TEST_F(ReportLaunchersTest, EveryLauncherPrintsItsRowsWithoutStampsOrStarsOnEitherEngine)
{
    ui().noteUnexpectedMessages(true);
    static const QRegularExpression stamp(QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d(:\d\d)?)"));
    std::cout << "launcher | rows printed | checks passed (" << engineName().toStdString() << ")\n";
    int run = 0, withRows = 0;
    QSet<QString> sqlChecked;
    for (const ReportLauncher& launcher : reportLaunchers()) {
        SCOPED_TRACE(launcher.name.toStdString());
        const qsizetype said = ui().messages().size();
        QPointer<testform> viewer = runOnScreen(launcher);
        ++run;
        QStringList checks;
        qsizetype rows = 0;
        if (viewer) {
            rows = viewer->definition.rs ? viewer->definition.rs->recordCount() : 0;
            viewer->pages()->layoutAll();
            QStringList texts;
            for (const PrintedPage& page : viewer->pages()->pages().pages)
                for (const PageItem& item : page.items)
                    if (item.kind == PageItem::Kind::Text)
                        texts.append(item.text);
            const QString all = texts.join(u'\n');
            EXPECT_FALSE(all.contains(stamp)) << all.toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("***"))) << all.toStdString();
            checks << (all.contains(stamp) ? "stamp!" : "no stamp") << (all.contains(QStringLiteral("***")) ? "stars!" : "no ***");
            // Each grand total printed is the sum of the report's rows.
            const ViewerReport& d = viewer->definition;
            int totals = 0;
            for (const auto& entry : *d.COLL) {
                const prnclass& c = *entry.value;
                if (c.gtotal != u"Y" || !d.rs || d.rs->fieldIndex(c.varname.trimmed()) < 0)
                    continue;
                double sum = 0;
                for (d.rs->moveFirst(); !d.rs->eof(); d.rs->moveNext())
                    sum += toNumber(d.rs->value(c.varname.trimmed()));
                EXPECT_NEAR(d.labelcoll->item(c.varname).gtot, sum, 0.005) << c.varname.toStdString();
                for (const SqlTotal& t : kSqlTotals)
                    if (launcher.name == QLatin1String(t.launcher) && c.varname.trimmed() == QLatin1String(t.column)) {
                        EXPECT_NEAR(d.labelcoll->item(c.varname).gtot, sqlTotal(t), 0.005) << t.column << " by SQL";
                        checks << QStringLiteral("%1 = SQL").arg(c.CAPTION.trimmed());
                        sqlChecked.insert(QLatin1String(t.launcher));
                    }
                ++totals;
            }
            if (totals > 0)
                checks << QStringLiteral("%1 totals = row sums").arg(totals);
            withRows += rows > 0;
            delete viewer.data();
        } else {
            const QStringList told = ui().messages().mid(said);
            EXPECT_FALSE(told.isEmpty()) << "a run that shows no report says why";
            checks << (told.isEmpty() ? QStringLiteral("no window, nothing said") : QStringLiteral("said: ") + told.join(u'/'));
        }
        std::cout << launcher.name.toStdString() << " | " << rows << " | " << checks.join(u',').toStdString() << "\n";
        delete form_.data();
    }
    std::cout << run << " launchers run, " << withRows << " printed rows\n";
    EXPECT_EQ(run, reportLaunchers().size());
    for (const SqlTotal& t : kSqlTotals)
        EXPECT_TRUE(sqlChecked.contains(QLatin1String(t.launcher))) << t.launcher << " printed no total " << t.column;
}

}  // namespace
}  // namespace vitalora::test
