// A panel's discount on a service as the bill charges it (on the service's rate, on its room-type
// rate and on a later price; a rate of the panel's own as it stands), a database the earlier
// upgrade left with discounts turned into fixed rates, and the panel rate grids saved while another
// desk (a second connection) changed rows: a row nobody changed here keeps the other desk's value,
// a row changed on both is shown with both values and saved on the second try.

#include "panel_fixture.h"

#include "billing/service_rate.h"
#include "data/grid_changes.h"
#include "data/schema_upgrade.h"
#include "panels/panel_discount_forms.h"
#include "panels/panel_master.h"
#include "panels/panel_master_form.h"
#include "panels/panel_service_rates.h"
#include "panels/rate_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

class RateGridChangesTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // I1 lies in a deluxe room; R1 costs 700 in a deluxe room.
        run(QStringLiteral("INSERT INTO ROOMMAST (code, name, rtype) VALUES ('B1', 'Bed 1', 'DLX')"));
        run(QStringLiteral("INSERT INTO BILLS (patno, typ, pcode, panel) VALUES ('I1', 'I', 'P1', 'PN1')"));
        run(QStringLiteral("INSERT INTO BILLTR (patno, sno, icode, power, adate, qty, fromdate) "
                           "VALUES ('I1', '1', 'B1', 'B1', 'N', 1, '2026-03-01 10:00:00')"));
        run(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('R1', 'DLX', 700)"));
    }
    static double billed(const QString& patno, const QString& panel = {})
    {
        QDateTime when(QDate(2026, 3, 5), QTime(10, 0));
        bool opd = true;
        return GetServrate(QStringLiteral("R1"), QString(), patno, when, nullptr, nullptr, panel, opd, QString());
    }
    static QString cell(QTableWidget* grid, int row, int column)
    {
        return grid->item(row, column) ? grid->item(row, column)->text() : QString();
    }
    // Types the keys on the cell (the first opens the editor), then Enter in the editor.
    template <typename Editor>
    static void typeCell(QTableWidget* grid, int row, int column, const QString& keys, Editor editor)
    {
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid, keys.left(1));
        QWidget* open = editor();
        ASSERT_NE(open, nullptr) << row << "," << column;
        QTest::keyClicks(open, keys.mid(1));
        QTest::keyClick(open, Qt::Key_Return);
    }
    // The panel-wise rate grid of R1 at the service's rate; PN1 is its second row (by name).
    static std::unique_ptr<pnlrate> discountGrid(double serviceRate)
    {
        auto form = std::make_unique<pnlrate>();
        form->Scode = QStringLiteral("R1");
        form->sname = QStringLiteral("X-ray chest");
        form->srate = serviceRate;
        form->loaddata();
        show(*form);
        return form;
    }
    // What another desk writes meanwhile.
    void otherDesk(const QString& sql) const { openSecondConnection()->execute(SqlFragment(sql)); }
};

TEST_F(RateGridChangesTest, ADiscountIsTakenOffTheRoomTypeRateAndALaterPriceAndAnOwnRateStandsAsTyped)
{
    {
        auto form = discountGrid(500);
        typeCell(form->MSHFlexGrid1, 1, 2, QStringLiteral("10"), [&] { return form->kvText1(); });
        EXPECT_EQ(cell(form->MSHFlexGrid1, 1, 3), u"450");
        QTest::mouseClick(form->savebt, Qt::LeftButton);
    }
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), QStringList());
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("I1")), 630) << "10 percent off the deluxe rate of 700";
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("O1")), 450);
    run(QStringLiteral("UPDATE SERVICE SET rate = 600 WHERE code = 'R1'"));
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("O1")), 540) << "the discount follows the service's new rate";
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("I1")), 630);

    // Opened again: the rate the discount gives today, greyed; saved unchanged, still a discount.
    {
        auto form = discountGrid(600);
        EXPECT_EQ(cell(form->MSHFlexGrid1, 1, 2), u"10");
        EXPECT_EQ(cell(form->MSHFlexGrid1, 1, 3), u"540");
        EXPECT_EQ(form->MSHFlexGrid1->item(1, 3)->foreground().color(), QColor(Qt::gray));
        QTest::mouseClick(form->savebt, Qt::LeftButton);
    }
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("O1")), 540);

    // A rate typed after the discount is the panel's own and is charged as it stands.
    {
        auto form = discountGrid(600);
        typeCell(form->MSHFlexGrid1, 1, 3, QStringLiteral("480"), [&] { return form->kvText1(); });
        QTest::mouseClick(form->savebt, Qt::LeftButton);
    }
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("I1")), 480);
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("O1")), 480);
    EXPECT_EQ(lines(QStringLiteral("select pcode, perc, rate from PANELTR where icode = 'R1'")),
              QStringList{"PN1|10|480"})
        << "the discount stays for the record";
}

TEST_F(RateGridChangesTest, AnUpgradedDatabasesDiscountRowsChargeTheLiveDiscountAgain)
{
    // As the earlier upgrade left them: PN1's discount carried over as a fixed rate of 450; PN2's
    // rate typed in the panel master, without a discount.
    run(QStringLiteral("INSERT INTO PANELTR (pcode, icode, perc, Rate) VALUES ('PN1', 'R1', 10, 450), "
                       "('PN2', 'R1', NULL, 800)"));
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN1', 'R1', '', 450, ''), ('PN2', 'R1', '', 800, '')"));
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("I1")), 450);
    run(QStringLiteral("DELETE FROM UPGRADESTEPS WHERE step = 'Panel discounts live again'"));
    EXPECT_EQ(upgradeSchema(dbConnection()).dataSteps, QStringList{"Panel discounts live again"});
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("I1")), 630);
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("I1"), QStringLiteral("PN2")), 800)
        << "a rate typed without a discount stays";
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), QStringList{"R1||-1|"});
}

TEST_F(RateGridChangesTest, ThePanelMasterKeepsARateAnotherDeskGaveAndShowsARowChangedOnBoth)
{
    run(QStringLiteral("INSERT INTO PANELTR (pcode, icode, Rate) VALUES ('PN1', 'R1', 400), ('PN1', 'R2', 1000)"));
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN1', 'R1', '', 400, ''), ('PN1', 'R2', '', 1000, '')"));
    Frmpanelmast form;
    form.load();
    show(form);
    QTest::mouseClick(form.Back, Qt::LeftButton);
    ASSERT_EQ(form.txtCode->text(), u"PN1");
    ASSERT_EQ(cell(form.fg1, 1, 2), u"1000");
    // Meanwhile another desk gives R3 a rate through the service-wise rates and changes R2.
    otherDesk(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                             "('PN1', 'R3', 'C3', 2800, '')"));
    otherDesk(QStringLiteral("UPDATE PANELSERVRATE SET rate = 1100 WHERE panel = 'PN1' AND icode = 'R2'"));

    QTest::mouseClick(form.Edit, Qt::LeftButton);
    auto editor = [&form] { return form.cellEditor(); };
    typeCell(form.fg1, 0, 2, QStringLiteral("420"), editor);
    typeCell(form.fg1, 1, 2, QStringLiteral("950"), editor);
    ui().expectMessage(QStringLiteral("R2 Ultrasound: saved there Rate 1100; on this screen Rate 950"));
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||400|", "R2||1100|", "R3||2800|C3"}))
        << "nothing saved";
    EXPECT_TRUE(form.cmdOK->isVisible()) << "the form stays in edit mode with the clerk's values";

    ui().expectMessage(QStringLiteral("Data Saved"));
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||420|", "R2||950|", "R3||2800|C3"}))
        << "saved again, the clerk's values stand and R3 keeps the other desk's rate";
}

TEST_F(RateGridChangesTest, TheDiscountGridKeepsAPanelAnotherDeskChanged)
{
    auto form = discountGrid(500);
    otherDesk(QStringLiteral("INSERT INTO PANELTR (pcode, icode, perc, Rate) VALUES ('PN2', 'R1', 5, 475)"));
    typeCell(form->MSHFlexGrid1, 1, 2, QStringLiteral("10"), [&] { return form->kvText1(); });
    QTest::mouseClick(form->savebt, Qt::LeftButton);
    EXPECT_EQ(lines(QStringLiteral("select pcode, perc from PANELTR where icode = 'R1' order by pcode")),
              (QStringList{"PN1|10", "PN2|5"}));

    // Both desks give PN1 a discount: the clerk is shown both and saves again.
    auto again = discountGrid(500);
    otherDesk(QStringLiteral("UPDATE PANELTR SET perc = 20 WHERE pcode = 'PN1'"));
    typeCell(again->MSHFlexGrid1, 1, 2, QStringLiteral("15"), [&] { return again->kvText1(); });
    ui().expectMessage(QStringLiteral("PN1 Star Health: saved there Perc 20; on this screen Perc 15"));
    QTest::mouseClick(again->savebt, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_TRUE(again->isVisible());
    QTest::mouseClick(again->savebt, Qt::LeftButton);
    EXPECT_EQ(lines(QStringLiteral("select pcode, perc from PANELTR where icode = 'R1' order by pcode")),
              (QStringList{"PN1|15", "PN2|5"}));
}

TEST_F(RateGridChangesTest, TheServiceWiseRatesAndTheRateListWriteOnlyTheirOwnChanges)
{
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN1', 'R1', '', 300, ''), ('PN1', 'R2', '', 900, '')"));
    // The service-wise rates of the panel (marked rows only).
    QList<PanelServiceRateRow> rows = loadPanelServiceRates(QStringLiteral("PN1"));
    GridRowValues loaded = panelServiceRateValues(rows);
    otherDesk(QStringLiteral("UPDATE PANELSERVRATE SET rate = 950 WHERE panel = 'PN1' AND icode = 'R2'"));
    rows[1].panelRate = QStringLiteral("320"); // R1
    rows[1].modified = true;
    rows[2].modified = true; // R2 marked, its rate as loaded
    EXPECT_EQ(savePanelServiceRates(QStringLiteral("PN1"), loaded, rows), 1);
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||320|", "R2||950|"}));
    rows[2].panelRate = QStringLiteral("1000");
    EXPECT_EQ(errorNumberOf([&] { savePanelServiceRates(QStringLiteral("PN1"), loaded, rows); }), 1122);
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||320|", "R2||950|"}));
    EXPECT_EQ(savePanelServiceRates(QStringLiteral("PN1"), loaded, rows), 1) << "the second save writes R2";
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||320|", "R2||1000|"}));

    // The rate list of the department (cells by key), and the room-type grid that shares its save.
    for (bool roomGrid : {false, true}) {
        SCOPED_TRACE(roomGrid);
        RateListGrid grid = roomGrid ? loadPanelRoomRates(QStringLiteral("RAD"), QStringLiteral("PN1"))
                                     : loadRateList(QStringLiteral("RAD"), QStringLiteral("PN1"));
        const qsizetype icu = grid.roomTypes.indexOf(QStringLiteral("ICU"));
        ASSERT_GE(icu, 0);
        otherDesk(QStringLiteral("UPDATE PANELSERVRATE SET rate = rate + 1 WHERE panel = 'PN1' AND icode = 'R1'"));
        grid.rows[1].roomRates[icu] = QStringLiteral("2000"); // R2 in ICU
        saveRateList(grid);
        grid.rows[0].panelRate = QStringLiteral("700");
        EXPECT_EQ(errorNumberOf([&] { saveRateList(grid); }), 1122);
        saveRateList(grid);
        EXPECT_EQ(lines(QStringLiteral("select icode, rtype, rate from PANELSERVRATE where panel = 'PN1' and "
                                       "icode in ('R1', 'R2') order by icode, rtype")),
                  (QStringList{"R1||700", "R2||1000", "R2|ICU|2000"}));
        run(QStringLiteral("DELETE FROM PANELSERVRATE WHERE rtype = 'ICU'"));
        run(QStringLiteral("UPDATE PANELSERVRATE SET rate = 320 WHERE panel = 'PN1' AND icode = 'R1'"));
    }
}

} // namespace
} // namespace vitalora::test
