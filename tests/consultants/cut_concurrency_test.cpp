// Two workstations (processes) saving one department's cuts, and one consultant's service referral
// cuts, again and again at the same time: each save writes its changed rows in one transaction and
// a save that meets the other's change is saved again, so the tables always end with one complete
// set of one of them, never a mixture or two sets.

#include "cuts_fixture.h"

#include "consultants/consultant_cuts.h"
#include "consultants/referral_cuts.h"
#include "support/child_process.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

constexpr int kConsultants = 40;
constexpr int kRounds = 20;

VITALORA_CHILD(saveDepartmentCutsAgain)
{
    openParentTestDatabase();
    QTextStream out(stdout);
    // A save that meets the other workstation's change is refused and, as a clerk would, saved again.
    const auto saveAgainOnClash = [](const std::function<void()>& save) {
        for (int attempt = 0;; ++attempt) {
            try {
                save();
                return;
            } catch (const GridRowClash&) {
                if (attempt == 100)
                    throw;
            }
        }
    };
    for (int round = 0; round < args.value(1).toInt(); ++round) {
        QList<CutRow> rows = loadDepartmentCuts(QStringLiteral("D1"), false);
        GridRowValues loaded = cutRowValues(departmentCutColumns(), rows);
        for (CutRow& row : rows)
            row.cells[0] = args.value(0);
        saveAgainOnClash([&] { saveDepartmentCuts(QStringLiteral("D1"), false, loaded, rows); });
        QList<ServiceReferralCut> services =
            loadServiceReferralCuts(QStringLiteral("C01"), QString(), ReferralCutOrder::Code);
        GridRowValues servicesLoaded = serviceReferralCutValues(services);
        for (ServiceReferralCut& s : services)
            s.perc = args.value(0);
        saveAgainOnClash([&] { saveServiceReferralCuts(QStringLiteral("C01"), servicesLoaded, services); });
    }
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO TAGMEMO (tagname, tagtype, tagval) VALUES (?, 'T', 'Y')"),
                             {QStringLiteral("cutsdone") + args.value(0)}));
    out << "saved\n";
    out.flush();
    return 0;
}

class CutConcurrencyTest : public CutsTest {};

TEST_F(CutConcurrencyTest, TwoWorkstationsSavingOneDepartmentLeaveOneCompleteSet)
{
    department(QStringLiteral("D1"), QStringLiteral("Radiology"));
    for (int i = 1; i <= kConsultants; ++i)
        consultant(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Dr %1").arg(i));
    for (int i = 1; i <= 10; ++i)
        service(QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Service %1").arg(i),
                QStringLiteral("D1"));
    Child first(QStringLiteral("saveDepartmentCutsAgain"), {QStringLiteral("11"), QString::number(kRounds)});
    Child second(QStringLiteral("saveDepartmentCutsAgain"), {QStringLiteral("22"), QString::number(kRounds)});
    // What another workstation reads meanwhile is always none or one whole set.
    QElapsedTimer running;
    running.start();
    QSet<QString> seen;
    while (count(QStringLiteral("TAGMEMO"), QStringLiteral("tagname like 'cutsdone%'")) < 2 &&
           running.elapsed() < 60000) {
        for (const QString& state : lines(QStringLiteral("select count(*), count(distinct perc) from DPTCONSCUT")))
            seen.insert(state);
        QThread::msleep(2);
    }
    seen.remove(QStringLiteral("0|0"));
    EXPECT_EQ(seen, QSet<QString>{QStringLiteral("40|1")});
    for (Child* child : {&first, &second}) {
        const ChildResult result = child->wait(120000);
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
        EXPECT_TRUE(result.output.contains("saved")) << result.output.constData();
    }
    EXPECT_EQ(count(QStringLiteral("DPTCONSCUT")), kConsultants);
    const QStringList percentages = lines(QStringLiteral("select distinct perc from DPTCONSCUT"));
    ASSERT_EQ(percentages.size(), 1) << percentages.join(u',').toStdString();
    EXPECT_TRUE(percentages[0] == u"11" || percentages[0] == u"22");
    EXPECT_EQ(count(QStringLiteral("REFBYCUT")), 10);
    EXPECT_EQ(lines(QStringLiteral("select distinct perc from REFBYCUT")).size(), 1);
}

} // namespace
} // namespace vitalora::test
