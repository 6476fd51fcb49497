// Two workstations (processes) saving one panel's rates at once, each saving again when its save
// met the other's change: every key keeps one row, and the rates that stand at the end are all of
// one save.

#include "panel_fixture.h"
#include "support/child_process.h"

#include "data/app_state.h"
#include "data/grid_changes.h"
#include "panels/rate_list.h"

namespace vitalora::test {
namespace {

constexpr int kSavesEach = 5;

VITALORA_CHILD(savePanelRates)
{
    openParentTestDatabase();
    const QString rate = args.value(0);
    for (int i = 0; i < kSavesEach; ++i) {
        RateListGrid grid = loadRateList(QStringLiteral("RAD"), QStringLiteral("PN1"));
        // Each save sets every cell to its own value, so a save that stood whole leaves one value.
        const QString value = rate + QString::number(i);
        for (RateListRow& row : grid.rows) {
            row.panelRate = value;
            for (QString& cell : row.roomRates)
                cell = value;
        }
        // A save that meets the other workstation's change is refused; the clerk saves again (the
        // other workstation may have saved once more meanwhile).
        for (int attempt = 0;; ++attempt) {
            try {
                saveRateList(grid);
                break;
            } catch (const GridRowClash&) {
                if (attempt == 100)
                    throw;
            }
        }
    }
    return 0;
}

class PanelRatesProcessTest : public PanelTest {};

TEST_F(PanelRatesProcessTest, TwoWorkstationsSavingOnePanelKeepOneRowPerKeyAndOneSaveWhole)
{
    Child first(QStringLiteral("savePanelRates"), {QStringLiteral("1")});
    Child second(QStringLiteral("savePanelRates"), {QStringLiteral("2")});
    for (Child* child : {&first, &second}) {
        const ChildResult result = child->wait(120000);
        ASSERT_EQ(result.exitCode, 0) << result.output.constData();
    }
    // Three services, each with a general rate and three room types.
    EXPECT_EQ(rows(QStringLiteral("PANELSERVRATE")), 3 * 4);
    EXPECT_EQ(lines(QStringLiteral("select icode, rtype from PANELSERVRATE group by icode, rtype having count(*) > 1")),
              QStringList());
    EXPECT_EQ(lines(QStringLiteral("select distinct rate from PANELSERVRATE")).size(), 1);
}

} // namespace
} // namespace vitalora::test
