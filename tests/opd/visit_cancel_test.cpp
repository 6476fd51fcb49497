// The visit cancellation goes through the money door: it needs the right of "Refund OPD", never
// cancels a visit of a closed day (even when another workstation closes it meanwhile), and leaves
// the registration within its bounds.

#include "refund_test_data.h"
#include "support/child_process.h"
#include "support/logged_in_role.h"
#include "support/scripted_ui.h"
#include "support/test_database.h"

#include "accounts/day_close.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "opd/visit_cancel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

// Each test starts with the settings defined and cached and the shared refund data written. The
// tests cancel a visit and then read the charge line's status and the refunds to see whether it
// took effect.
class VisitCancelTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        defineSettings();
        loadTuningCache();
        writeRefundData();
    }
    // Gives the status of the bill's line for one service: C once it is cancelled, empty while it
    // is not.
    static QString lineStatus(const char* patno, const char* icode)
    {
        return lookupField(QStringLiteral("patno"), QString::fromLatin1(patno), QStringLiteral("BILLTR"),
                           QStringLiteral("status"), QStringLiteral("icode"), QString::fromLatin1(icode))
            .trimmed();
    }
};

// One visit is tried three times. The two refusals must leave the line and the payments untouched,
// or the last try could not refund it.
TEST_F(VisitCancelTest, AVisitOfAClosedDayOrWithoutTheRightIsNotCancelled)
{
    // The setting is switched on before the day is closed, and it is what makes the closed day
    // count.
    setTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    ASSERT_TRUE(closeDay(QDate(2026, 3, 5)));
    const VisitCancellation closed = cancelOpdVisit(QStringLiteral("OP1"), QStringLiteral("P2"), QStringLiteral("CONS"), 1);
    EXPECT_FALSE(closed.cancelled);
    EXPECT_TRUE(closed.refusal.contains(QStringLiteral("05/03/2026"))) << closed.refusal.toStdString();
    EXPECT_EQ(lineStatus("OP1", "CONS"), QString());
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 0);

    // With the setting off the closed day no longer stands in the way, so the next refusal can
    // only come from the missing right.
    setTuning(QStringLiteral("sydayclose"), QStringLiteral("N"));
    // A row here hides the menu entry from the user. The rights are held in memory, so they are
    // read again after the row is added and after it is removed.
    refundRun("insert into menuitem (code, name) values ('CASH1', 'mnucancopdrcpt')");
    readMenuRightsAsStartUp();
    const VisitCancellation hidden = cancelOpdVisit(QStringLiteral("OP1"), QStringLiteral("P2"), QStringLiteral("CONS"), 1);
    EXPECT_FALSE(hidden.cancelled);
    EXPECT_EQ(hidden.refusal,
              QStringLiteral("You have no right to cancel a visit (Refund OPD is hidden from CASH1)"));
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 0);

    refundRun("delete from menuitem");
    readMenuRightsAsStartUp();
    const VisitCancellation done = cancelOpdVisit(QStringLiteral("OP1"), QStringLiteral("P2"), QStringLiteral("CONS"), 1);
    EXPECT_TRUE(done.cancelled) << done.refusal.toStdString();
    EXPECT_EQ(done.refunded.toDouble(), 200);
    EXPECT_EQ(lineStatus("OP1", "CONS"), u"C");
}

// Six trials run through the three delays of 0, 2500 and 5000 microseconds twice. Each has its own
// day, from 1 to 6 April, because a day closed by one trial would refuse the visit of the next.
constexpr int kRaceTrials = 6;
const QDate kFirstRaceDay(2026, 4, 1);

// Closes the day of trial args[0] a moment (args[2] microseconds) after the parent's start file
// appears, then prints how many visits of that day were cancelled when the close had committed.
VITALORA_CHILD(closeVisitDay)
{
    // The child is a process of its own and shares only the database and files with the test, so
    // it sets up its dialogs, settings and user itself.
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    defineSettings();
    loadTuningCache();
    app().currentUser = QStringLiteral("CLOSER");
    const QDate day = kFirstRaceDay.addDays(args.value(0).toInt());
    QElapsedTimer waited;
    waited.start();
    // Looks for the start file every 200 microseconds, and stops waiting after 20 seconds so that
    // the child cannot hang if the file never comes.
    while (!QFile::exists(args.value(1)) && waited.elapsed() < 20000)
        QThread::usleep(200);
    QThread::usleep(args.value(2).toULong());
    if (!closeDay(day))
        return 2;
    // Counted once the close has returned, from midnight up to but not including the next
    // midnight, so the whole day is covered.
    const double seen = countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                                  SqlFragment(QStringLiteral("status = 'C' and bdate >= ? and bdate < ?"),
                                              {day.startOfDay(), day.addDays(1).startOfDay()}));
    // The tag lets the parent find the number among whatever else the child prints.
    QTextStream(stdout) << "seen:" << seen << '\n';
    return 0;
}

TEST_F(VisitCancelTest, ACancellationRacingADayCloseIsNeverCommittedAfterTheClose)
{
    setTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    // Adds up the cancellations that the close did not see. One committed before the close gives 1
    // - 1 = 0, a refused one 0 - 0 = 0, and one that slipped in after it 1 - 0 = 1.
    int late = 0;
    for (int trial = 0; trial < kRaceTrials; ++trial) {
        const QDateTime visited(kFirstRaceDay.addDays(trial), QTime(10, 0));
        const QString patno = QStringLiteral("OR%1").arg(trial);
        const QString receipt = QStringLiteral("RR%1").arg(trial);
        // The bill, its payment and its line agree on 300, so the visit is fully paid and can be
        // refunded.
        refundRun("insert into BILLS (patno, typ, pcode, bdate, amt, totalamt) values (?, 'G', 'P2', ?, 300, 300)",
                  {patno, visited});
        refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type, "
                  "linkno) values (?, ?, 'P2', 1, 300, 'PA', 'C', ?, 'C', 'N', 'G', 'L1')",
                  {receipt, patno, visited});
        refundRun("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, consp, rectno, visitno, bdate) values "
                  "(?, '1', 'CONS', 'Consultation', 1, 300, 300, 0, ?, 1, ?)",
                  {patno, receipt, visited});
        const QString start = home() + QStringLiteral("/start%1").arg(trial);
        Child closer(QStringLiteral("closeVisitDay"),
                     {QString::number(trial), start, QString::number((trial % 3) * 2500)});
        // Gives the child time to start and reach its wait, so that both sides set off together
        // when the file appears.
        QThread::msleep(300);
        QFile(start).open(QIODevice::WriteOnly);
        // The result is not looked at, since being cancelled and being refused are both right
        // here; only the order against the close matters.
        cancelOpdVisit(patno, QStringLiteral("P2"), QStringLiteral("CONS"), 1);
        const ChildResult r = closer.wait();
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        const int seen = r.output.mid(r.output.indexOf("seen:") + 5).trimmed().toInt();
        const int committed = int(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                                            SqlFragment(QStringLiteral("status = 'C' and patno = ?"), {patno})));
        late += committed - seen;
    }
    EXPECT_EQ(late, 0);
}

}  // namespace
}  // namespace vitalora::test
