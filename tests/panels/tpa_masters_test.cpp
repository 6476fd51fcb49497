// The TPA masters menu: each button opens its master on the entry form, on the stored records (no
// new row), with the department grid on the treatment and expense masters only; Escape closes the
// menu and leaves the masters open; a treatment saved with its departments.

#include "masters/master_forms_fixture.h"

#include "panels/tpa_masters.h"

#include <QPushButton>
#include <QTest>

namespace vitalora::test {
namespace {

// Opens the three masters from their menu and checks which record, title and fields each window
// shows, then saves a new treatment with a department. The opened windows are found by their tag,
// since neither a click nor the opening function hands one back here.
class TpaMastersTest : public MasterFormsTest {};

TEST_F(TpaMastersTest, EachButtonOpensItsMasterOnTheStoredRecordsAndEscapeClosesOnlyTheMenu)
{
    // One record per table, so the code expected in each opened window is known beforehand.
    sql(QStringLiteral("INSERT INTO DISEASE (code, name, details) VALUES ('D1', 'Diabetes', 'Type 2')"));
    sql(QStringLiteral("INSERT INTO PropTreatM (code, name) VALUES ('T1', 'Dialysis')"));
    sql(QStringLiteral("INSERT INTO PropExpM (code, name) VALUES ('E1', 'Room rent')"));
    FRMTPAMASTERS menu;
    menu.show();
    // The captions are compared letter for letter with the window titles, so both spellings have
    // to change together.
    const struct {
        QPushButton* button;
        const char* tag;
        const char* caption;
        const char* code;
        bool grid;
    } cases[] = {{menu.Command1, "TREAT", "Propsed TreatMent Master", "T1", true},
                 {menu.Command2, "EXPENSE", "Propsed Expense Master", "E1", true},
                 {menu.Command3, "DISEASE", "Disease Master", "D1", false}};
    for (const auto& c : cases) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        dbformgrid* form = opened(QString::fromLatin1(c.tag));
        ASSERT_NE(form, nullptr) << c.tag;
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(form->newentry) << c.tag;
        EXPECT_EQ(box(form, "CODE")->text().trimmed(), QString::fromLatin1(c.code)) << "the stored record is shown";
        EXPECT_EQ(form->hasGrid, c.grid) << c.tag;
        // Department grid and details box exclude each other, so one flag decides both checks.
        EXPECT_EQ(control(form, "DETAILS") != nullptr, !c.grid) << "only the disease master has details";
    }
    menu.setFocus();
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_NE(opened(QStringLiteral("DISEASE")), nullptr) << "the masters stay open";
}

TEST_F(TpaMastersTest, ANewTreatmentIsSavedWithItsDepartments)
{
    // D1 is a department here; the treatment's grid refers to it by this code.
    sql(QStringLiteral("INSERT INTO DMAST (code, name, Main, type, reqdetl, reqnmbill, ordno) "
                       "VALUES ('D1', 'Nephrology', 'Y', '1', 'N', 'N', 1)"));
    // True opens the master on a new record, whereas the menu buttons open it on the stored ones.
    OpenProposedTreatmentMaster(true);
    dbformgrid* form = opened(QStringLiteral("TREAT"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->newentry);
    setField(form, "CODE", QStringLiteral("T9"));
    setField(form, "NAME", QStringLiteral("Haemodialysis"));
    // One filled row and one blank row go in, and one stored row is expected.
    setGrid(form, {{QStringLiteral("D1")}, {QString()}});
    form->OK->click();
    EXPECT_EQ(stored("PropTreatM", QStringLiteral("T9"), "name"), u"Haemodialysis");
    EXPECT_EQ(rows("PropTreatTr", QStringLiteral("pcode = 'T9'")), 1) << "a blank department row is not saved";
}

}  // namespace
}  // namespace vitalora::test
