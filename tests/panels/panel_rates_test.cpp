// The panel and room-type rate rules without forms: the rate-cell rule both ways; the rate list's
// load (columns, highest of duplicate rows, FREE and F) and its save (only changed cells, by key, no
// -1 into SRTWISE, a blank room-type cell removing the room-type rate); a refused save that leaves
// every rate; the panel discounts (derived rate, one row per panel); a panel's service rates (room-
// type rows left alone, a blank as -1, the import of real rates only); the panel room-type grid
// keeping a stored 0; the panel master's save and the panel change.

#include "panel_fixture.h"

#include "billing/rate_cell.h"
#include "panels/panel_change.h"
#include "panels/panel_discounts.h"
#include "panels/panel_master.h"
#include "panels/panel_service_rates.h"
#include "panels/rate_list.h"

namespace vitalora::test {
namespace {

TEST(RateCellTest, CellTextsGiveStoredValuesAndBack)
{
    // One typed cell with both directions expected of it: the number it becomes, and the text that
    // number turns back into.
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
    };
    // A cell has three kinds of result: -1 for no rate, 0 for free and a positive rate kept to two
    // decimals, so 12.346 becomes 12.35. Anything below zero and text that is no number fall to
    // -1, which is why -25 comes back as F and not as a negative amount. Spaces around a number
    // and the case of F and FREE make no difference.
    const Case cases[] = {
        {"", -1, "F"},       {"F", -1, "F"},   {"f", -1, "F"},         {"FREE", 0, "FREE"},
        {"free", 0, "FREE"}, {"0", 0, "FREE"}, {"150", 150, "150.00"}, {"12.346", 12.35, "12.35"},
        {"-1", -1, "F"},     {"-25", -1, "F"}, {"abc", -1, "F"},       {" 99.5 ", 99.5, "99.50"},
    };
    // The way back starts from the stored number, not from the typed text, so "0" and "free" must
    // both end as FREE.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(rateOfCell(QString::fromUtf8(c.typed)), c.stored) << c.typed;
        EXPECT_EQ(cellOfRate(c.stored), QString::fromUtf8(c.shown)) << c.typed;
    }
    // Both kinds of missing value, an invalid QVariant and a typed null, show as a blank cell.
    // Only a stored -1 shows F, so the screen can tell "no row" from "a row saying no rate".
    EXPECT_EQ(cellOfRate(QVariant()), u"") << "no row";
    EXPECT_EQ(cellOfRate(QVariant(QMetaType::fromType<double>())), u"") << "a null rate";
    // Zero counts as a rate of the panel's own (free of charge), so a test for "rate > 0" would be
    // wrong here.
    EXPECT_TRUE(isOwnRate(0));
    EXPECT_FALSE(isOwnRate(-1));
    // Cells are compared by the value they store, not by their text: blank equals F, and 150.00
    // equals 150. This is what keeps a save from writing cells that merely look different. Blank
    // against 0 is a real change, from no rate to free.
    EXPECT_TRUE(sameStoredRate(QString(), QStringLiteral("F"))) << "no row and F both mean no rate";
    EXPECT_FALSE(sameStoredRate(QString(), QStringLiteral("0")));
    EXPECT_TRUE(sameStoredRate(QStringLiteral("150.00"), QStringLiteral("150")));
}

class RateListTest : public PanelTest {};

TEST_F(RateListTest, PanelModeShowsTheHighestRateOfEachKeyAndStoredRoomTypesFirst)
{
    // R1 has two general rows, 450 with X1 and 470 with X2, so the load has a duplicate key to
    // settle. The L1 row belongs to another department and the R3 row to another panel; neither
    // may bring in a rate or move its room type to the front.
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN1', 'R1', 'X1', 450, ''), ('PN1', 'R1', 'X2', 470, ''), ('PN1', 'R1', 'X1', 0, 'ICU'), "
                       "('PN1', 'R2', 'U1', -1, ''), ('PN1', 'R2', 'U1', 900, 'IPDRATE'), "
                       "('PN1', 'L1', 'C1', 200, 'GEN'), ('PN2', 'R3', 'Z', 10, 'DLX')"));
    const RateListGrid grid = loadRateList(QStringLiteral("RAD"), QStringLiteral("PN1"));
    // ICU and IPDRATE lead because this panel has rows for them in this department. DLX and GEN
    // follow although rows exist for them, since those rows are PN2's and L1's.
    EXPECT_EQ(grid.roomTypes, (QStringList{"ICU", "IPDRATE", "DLX", "GEN"}))
        << "stored types first, then the others of RTYPE; another department's types and panels left out";
    // IPDRATE has no name to show, so its code stands in for it.
    EXPECT_EQ(grid.roomTypeNames, (QStringList{"Intensive", "IPDRATE", "Deluxe", "General"}));
    // R3 is listed without any row in PN1: the services make the rows of the grid, and the rates
    // are filled in where they exist.
    ASSERT_EQ(grid.rows.size(), 3);
    // The panel code comes from the same row as the winning rate: 470 beats 450, so X2 goes with
    // it.
    EXPECT_EQ(grid.rows[0].panelCode, u"X2");
    EXPECT_EQ(grid.rows[0].panelRate, u"470.00");
    // Positions in roomRates follow roomTypes, so index 0 is ICU here. A test or caller that
    // assumes a fixed column order breaks as soon as other types are stored.
    EXPECT_EQ(grid.rows[0].roomRates, (QStringList{"FREE", "", "", ""}));
    EXPECT_EQ(grid.rows[1].panelRate, u"F");
    EXPECT_EQ(grid.rows[1].roomRates, (QStringList{"", "900.00", "", ""}));
    EXPECT_EQ(grid.rows[2].code, u"R3");
    EXPECT_EQ(grid.rows[2].panelRate, u"");

    // The save takes a grid it can change, because it brings the loaded values up to date, so the
    // const grid is copied first.
    RateListGrid again = grid;
    EXPECT_EQ(saveRateList(again), 0) << "a load then a save without changes writes nothing";
}

TEST_F(RateListTest, APanelSaveWritesOnlyChangedCellsByKeyAndNeverDoublesARow)
{
    // The first row's room type is four spaces and still counts as the general rate. If it were
    // compared exactly with an empty string, the edit below would insert a second general row.
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN1', 'R1', 'X1', 450, '    '), ('PN1', 'R1', 'X1', 300, 'DLX')"));
    RateListGrid grid = loadRateList(QStringLiteral("RAD"), QStringLiteral("PN1"));
    ASSERT_EQ(grid.roomTypes.first(), u"DLX");
    // Four edits of four kinds: FREE updates the general row to 0, the emptied DLX cell turns its
    // 300 into -1, 800 inserts a GEN row for R2, and a panel code alone on R3 creates a general
    // row with -1 to hold the code.
    grid.rows[0].panelRate = QStringLiteral("FREE");
    grid.rows[0].roomRates[0] = QString(); // F7: no rate of its own any more
    grid.rows[1].roomRates[1] = QStringLiteral("800");
    grid.rows[2].panelCode = QStringLiteral("CT");
    EXPECT_EQ(saveRateList(grid), 4);
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||0|X1", "R1|DLX|-1|X1", "R2|GEN|800|", "R3||-1|CT"}));
    // After a successful save the grid takes its own cells as the stored ones, so the same grid
    // can be edited and saved again without loading it.
    EXPECT_EQ(saveRateList(grid), 0) << "saved twice: nothing more";
    RateListGrid reloaded = loadRateList(QStringLiteral("RAD"), QStringLiteral("PN1"));
    // This cell now has a row behind it, so 850 must replace 800 in place and leave one row for
    // R2.
    reloaded.rows[1].roomRates[1] = QStringLiteral("850");
    saveRateList(reloaded);
    EXPECT_EQ(rows(QStringLiteral("PANELSERVRATE"), QStringLiteral("icode = 'R2'")), 1) << "updated by its key";
}

TEST_F(RateListTest, RoomTypeModeKeepsOnlyRealRatesInSrtwise)
{
    run(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('R1', 'GEN', 550), ('R1', 'GEN', 560), "
                       "('R2', 'ICU', 0)"));
    // An empty panel code switches the list to the room-type rates in SRTWISE, where the panel
    // rate column stays blank.
    RateListGrid grid = loadRateList(QStringLiteral("RAD"), QString());
    EXPECT_EQ(grid.roomTypes, (QStringList{"GEN", "ICU", "DLX"}));
    // The duplicate rule holds here too: of 550 and 560 the higher is shown.
    EXPECT_EQ(grid.rows[0].roomRates[0], u"560.00");
    EXPECT_EQ(grid.rows[1].roomRates[1], u"FREE");
    EXPECT_EQ(grid.rows[0].panelRate, u"");
    // In this mode "no rate" is the absence of a row, not a stored -1. The F therefore deletes,
    // and both duplicate rows of R1 and GEN must go; one left behind would bring back a rate the
    // user removed.
    grid.rows[0].roomRates[0] = QStringLiteral("F");   // no room-type rate any more
    grid.rows[1].roomRates[2] = QStringLiteral("ABC"); // letters: F, nothing to write
    grid.rows[2].roomRates[2] = QStringLiteral("0");   // typed 0: free
    grid.rows[2].roomRates[0] = QStringLiteral("3100");
    // Three of the four edits count: one removal and two inserts. ABC lands on a cell without a
    // row and means no rate, so it changes nothing.
    EXPECT_EQ(saveRateList(grid), 3);
    EXPECT_EQ(roomTypeRates(), (QStringList{"R2|ICU|0", "R3|DLX|0", "R3|GEN|3100"}));
    EXPECT_EQ(rows(QStringLiteral("SRTWISE"), QStringLiteral("rate < 0")), 0);
}

TEST_F(RateListTest, ASaveRefusedHalfWayLeavesEveryRateAsBefore)
{
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN1', 'R1', 'X1', 450, ''), ('PN1', 'R3', 'C3', 2500, '')"));
    const QStringList before = panelRates(QStringLiteral("PN1"));
    // From here the database refuses a write to R3's rows, while R1 and R2 can still be written.
    // R3 is the last row of the grid, so the save has other changes in hand when the refusal
    // comes.
    refuseRowsWhere(QStringLiteral("PANELSERVRATE"), QStringLiteral("icode"), QStringLiteral("R3"));
    RateListGrid grid = loadRateList(QStringLiteral("RAD"), QStringLiteral("PN1"));
    grid.rows[0].panelRate = QStringLiteral("400");
    grid.rows[1].roomRates[0] = QStringLiteral("999");
    grid.rows[2].panelRate = QStringLiteral("2400");
    EXPECT_NE(errorNumberOf([&] { saveRateList(grid); }), 0);
    // The save is one transaction: neither R1's 400 nor the new row for R2 may survive the error.
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), before);
    // The loaded values must not move on before the whole save has succeeded. If they did, a
    // second attempt would take 400 as stored already and skip it.
    EXPECT_EQ(grid.rows[0].loadedPanelRate, u"450.00") << "the grid still knows what is stored";
}

TEST_F(RateListTest, ThePanelRoomTypeGridShowsEveryRoomTypeInCodeOrderAndKeepsAStoredZero)
{
    // The IPDRATE row has no column in this grid and the L1 row is outside the department. Both
    // are here to show that a save does not touch what the grid does not show.
    run(QStringLiteral(
        "INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
        "('PN1', 'R1', 'X1', 0, ''), ('PN1', 'R1', 'X1', -1, 'GEN'), ('PN1', 'R1', 'X1', 75, 'IPDRATE'), "
        "('PN1', 'L1', 'C1', 20, '')"));
    RateListGrid grid = loadPanelRoomRates(QStringLiteral("RAD"), QStringLiteral("PN1"));
    EXPECT_EQ(grid.roomTypes, (QStringList{"DLX", "GEN", "ICU"}));
    EXPECT_EQ(grid.rows[0].panelRate, u"FREE");
    // The stored -1 under GEN shows F, while DLX and ICU, without rows, are blank.
    EXPECT_EQ(grid.rows[0].roomRates, (QStringList{"", "F", ""}));
    EXPECT_EQ(saveRateList(grid), 0);
    // Index 2 is ICU. R2 had no row and no panel code, so the new row is written with an empty
    // code.
    grid.rows[1].roomRates[2] = QStringLiteral("1500.5");
    saveRateList(grid);
    EXPECT_EQ(panelRates(QStringLiteral("PN1")),
              (QStringList{"L1||20|C1", "R1||0|X1", "R1|GEN|-1|X1", "R1|IPDRATE|75|X1", "R2|ICU|1500.5|"}));
}

class PanelDiscountTest : public PanelTest {};

TEST_F(PanelDiscountTest, ADiscountStaysADiscountAndARateTypedIsThePanelsOwn)
{
    // The rate is the service's rate less the percentage, to two decimals at most and without
    // trailing zeros: 250 less 12.5% is 250 - 31.25 = 218.75. A negative percentage is a
    // surcharge, so 250 at -10 gives 275. 99.99 less 33.333% is 66.6603, cut to 66.66.
    EXPECT_EQ(discountedRateText(500, 10), u"450");
    EXPECT_EQ(discountedRateText(250, 12.5), u"218.75");
    EXPECT_EQ(discountedRateText(250, -10), u"275");
    EXPECT_EQ(discountedRateText(99.99, 33.333), u"66.66");
    // The panel master's rate: PN2's general rate, with a PANELTR row without a percentage.
    run(QStringLiteral("INSERT INTO PANELTR (pcode, icode, Rate) VALUES ('PN2', 'R1', 480)"));
    run(QStringLiteral(
        "INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES ('PN2', 'R1', 'C9', 480, '')"));
    QList<PanelDiscountRow> rows = loadPanelDiscounts(QStringLiteral("R1"), 500);
    // A snapshot of the rows as loaded. The save compares against it to find the changed rows, so
    // it has to be taken before any edit.
    GridRowValues loaded = panelDiscountValues(rows);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].code, u"PN2") << "ordered by name";
    EXPECT_EQ(rows[0].perc, u"") << "a rate written by the panel master has no percentage";
    EXPECT_EQ(rows[0].rate, u"480");
    EXPECT_FALSE(rows[0].derived);
    EXPECT_EQ(rows[1].rate, u"");
    // The three fields go together: derived says that the rate follows from the percentage. It
    // decides whether the save also writes a rate of the panel's own to PANELSERVRATE.
    rows[1].perc = QStringLiteral("10");
    rows[1].rate = discountedRateText(500, 10);
    rows[1].derived = true;
    savePanelDiscounts(QStringLiteral("R1"), 500, loaded, rows);
    EXPECT_EQ(lines(QStringLiteral("select pcode, perc, rate from PANELTR where icode = 'R1' order by pcode")),
              (QStringList{"PN1|10|450", "PN2||480"}))
        << "the row nobody changed stays as stored";
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), QStringList()) << "the discount is no rate of the panel's own";
    EXPECT_EQ(panelRates(QStringLiteral("PN2")), QStringList{"R1||480|C9"});

    // Opened again after the service's rate rose: the rate the discount gives now, derived; a save
    // without changes keeps the panel without a rate of its own.
    rows = loadPanelDiscounts(QStringLiteral("R1"), 600);
    loaded = panelDiscountValues(rows);
    EXPECT_EQ(rows[1].perc, u"10");
    // 600 less 10% is 540, worked out from the rate passed in; the 450 stored in PANELTR is not
    // shown.
    EXPECT_EQ(rows[1].rate, u"540");
    EXPECT_TRUE(rows[1].derived);
    savePanelDiscounts(QStringLiteral("R1"), 600, loaded, rows);
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), QStringList());
    // A Rate cell emptied: the panel has no rate of its own for the service any more.
    rows[0].rate.clear();
    savePanelDiscounts(QStringLiteral("R1"), 600, loaded, rows);
    EXPECT_EQ(panelRates(QStringLiteral("PN2")), QStringList{"R1||-1|C9"});
    // PN1 still holds 450 although 540 was on display: the row was not edited, so the save did not
    // write it. The emptied row of PN2 is kept in PANELTR with zeros, while its own rate became -1
    // above.
    EXPECT_EQ(lines(QStringLiteral("select pcode, perc, rate from PANELTR where icode = 'R1' order by pcode")),
              (QStringList{"PN1|10|450", "PN2|0|0"}));
}

class PanelServiceRateTest : public PanelTest {};

TEST_F(PanelServiceRateTest, ASaveWritesTheGeneralRateAndLeavesRoomTypeRowsAlone)
{
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN1', 'R1', 'X1', 300, 'DLX'), ('PN1', 'R2', 'U1', 900, ''), ('PN1', 'R3', 'C', 0, '')"));
    QList<PanelServiceRateRow> rows = loadPanelServiceRates(QStringLiteral("PN1"));
    // All services are listed whatever their department, in code order, so L1 is row 0 and R1 to
    // R3 are rows 1 to 3. The indexes below rest on this.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].code, u"L1");
    EXPECT_EQ(rows[0].panelRate, u"");
    EXPECT_EQ(rows[1].panelRate, u"") << "a room-type rate is no general rate";
    // R1 has just a DLX row, yet its panel code is shown: the code belongs to the service in this
    // panel, not to one room type.
    EXPECT_EQ(rows[1].panelCode, u"X1");
    EXPECT_EQ(rows[2].panelRate, u"900");
    EXPECT_EQ(rows[3].panelRate, u"0");
    GridRowValues loaded = panelServiceRateValues(rows);
    // The save goes by the modified mark, so an edit made in code without setting it would not be
    // written.
    EXPECT_EQ(savePanelServiceRates(QStringLiteral("PN1"), loaded, rows), 0) << "no row marked";

    rows[1].panelRate = QStringLiteral("450");
    rows[1].panelCode = QStringLiteral("XR");
    rows[1].modified = true;
    rows[2].panelRate = QString(); // blank: no rate of its own
    rows[2].modified = true;
    EXPECT_EQ(savePanelServiceRates(QStringLiteral("PN1"), loaded, rows), 2);
    // The DLX row keeps its rate of 300 but takes the new code XR, so that the service has one
    // code throughout the panel.
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||450|XR", "R1|DLX|300|XR", "R2||-1|U1", "R3||0|C"}));
}

TEST_F(PanelServiceRateTest, TheBulkKeysAndTheImportMarkWhatTheySay)
{
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN2', 'R1', 'A', 350, ''), ('PN2', 'R2', 'B', -1, ''), ('PN2', 'R3', 'C', 0, ''), "
                       "('PN1', 'R2', 'U1', 900, '')"));
    QList<PanelServiceRateRow> rows = loadPanelServiceRates(QStringLiteral("PN1"));
    // PN2 offers three rows and two are taken: 350 for R1 and the free 0 for R3. Its -1 for R2
    // would otherwise wipe out PN1's own 900.
    EXPECT_EQ(importPanelServiceRates(QStringLiteral("PN2"), rows), 2) << "real rates only, 0 included";
    EXPECT_EQ(rows[1].panelRate, u"350");
    EXPECT_EQ(rows[1].panelCode, u"A");
    EXPECT_FALSE(rows[2].modified) << "the other panel has no rate of its own: ours stays";
    EXPECT_EQ(rows[2].panelRate, u"900");
    EXPECT_TRUE(rows[3].modified);
    // The fill changes rows that are neither marked nor hold a rate. Row 0 qualifies; row 2 has
    // its 900, and row 3 was marked by the import although its rate is just 0.
    fillNoRateInUnmodified(rows);
    EXPECT_EQ(rows[0].panelRate, u"-1");
    EXPECT_EQ(rows[2].panelRate, u"900") << "F4 leaves a rate";
    EXPECT_EQ(rows[3].panelRate, u"0") << "F4 leaves a marked row";
    // The other fill spares nothing, marked rows and real rates included.
    fillNoRateInAll(rows);
    EXPECT_EQ(rows[3].panelRate, u"-1");
}

TEST_F(PanelServiceRateTest, ThePrintListsThePanelsStoredRowsOnly)
{
    // Four rows, of which two can be printed: ZZ has no service behind it and the last one is
    // PN2's. The room-type row of R2 does count.
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN1', 'R2', 'U1', 900, ''), ('PN1', 'R2', 'U1', 950, 'DLX'), ('PN1', 'ZZ', 'Q', 5, ''), "
                       "('PN2', 'R1', 'A', 350, '')"));
    PanelRateReport report = panelRateReport(QStringLiteral("PN1"));
    EXPECT_EQ(report.options.headings[0], u"Panel Wise Rate of PN1");
    EXPECT_EQ(report.rows.recordCount(), 2) << "a service that no longer exists is left out";
    EXPECT_EQ(report.columns.count(), 5);
}

class PanelMasterTest : public PanelTest {};

TEST_F(PanelMasterTest, TheSaveWritesTheChangedRatesKeepingTheirDiscountsAllOrNothing)
{
    run(QStringLiteral("INSERT INTO PANELTR (pcode, icode, Rate, perc) VALUES ('PN1', 'R1', 450, 10), "
                       "('PN1', 'R2', 1000, null), ('PN2', 'R1', 400, 20)"));
    // The rates the bill charges, as the upgrade carried them over, and a room-type rate.
    run(QStringLiteral(
        "INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES ('PN1', 'R1', '', 450, ''), "
        "('PN1', 'R2', 'X2', 1000, ''), ('PN1', 'R2', 'X2', 900, 'DLX'), ('PN2', 'R1', '', 400, '')"));
    EXPECT_EQ(lastPanelCode(), u"PN2");
    // The flag picks the direction: true goes to the code before, false to the one after. At the
    // first panel the answer is an empty text and not a wrap round to the last.
    EXPECT_EQ(neighbourPanelCode(QStringLiteral("PN2"), true), u"PN1");
    EXPECT_EQ(neighbourPanelCode(QStringLiteral("PN1"), true), u"");
    EXPECT_EQ(neighbourPanelCode(QStringLiteral("PN1"), false), u"PN2");
    PanelRecord panel = loadPanel(QStringLiteral("PN1"));
    GridRowValues loaded = panelRateValues(panel.rates);
    ASSERT_EQ(panel.rates.size(), 2);
    EXPECT_EQ(panel.rates[0].name, u"X-ray chest");
    // One edit of each kind before the save: R2's rate emptied, R3 added, and a line with a rate
    // but no service code, which must not reach either table.
    panel.rates[1].rate = QString();
    panel.rates.append({QStringLiteral("R3"), QString(), QStringLiteral("2800")});
    panel.rates.append({QString(), QString(), QStringLiteral("5")});
    panel.applicable = 2;
    savePanel(panel, loaded);
    // An emptied rate is 0 in PANELTR but -1 in PANELSERVRATE, where 0 would mean free. R1 keeps
    // its 10 percent because its rate did not change.
    EXPECT_EQ(lines(QStringLiteral("select pcode, icode, rate, perc from PANELTR order by pcode, icode")),
              (QStringList{"PN1|R1|450|10", "PN1|R2|0|", "PN1|R3|2800|", "PN2|R1|400|20"}));
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||450|", "R2||-1|X2", "R2|DLX|900|X2", "R3||2800|"}))
        << "a blank rate: no rate of its own; the room-type rate and the codes stay";
    EXPECT_EQ(loadPanel(QStringLiteral("PN1")).applicable, 2);
    // The 0 written to PANELTR loads as a blank, so opening and saving the panel again does not
    // turn "no rate" into a free service.
    EXPECT_EQ(loadPanel(QStringLiteral("PN1")).rates.value(1).rate, u"") << "R2 listed without a rate";

    refuseRowsWhere(QStringLiteral("PANELTR"), QStringLiteral("icode"), QStringLiteral("R3"));
    panel.name = QStringLiteral("Renamed");
    // With R1 taken out, R2 moves to index 0 and R3 to index 1, so the next line edits R3, the row
    // that is refused.
    panel.rates.removeAt(0);
    panel.rates[1].rate = QStringLiteral("2900"); // R3 again
    EXPECT_NE(errorNumberOf([&] { savePanel(panel, loaded); }), 0);
    // The panel's name and its rates share one transaction: the new name is gone again, and
    // PANELTR still has its three PN1 rows, R1 among them.
    EXPECT_EQ(loadPanel(QStringLiteral("PN1")).name, u"Star Health");
    EXPECT_EQ(rows(QStringLiteral("PANELTR"), QStringLiteral("pcode = 'PN1'")), 3);
}

TEST_F(PanelMasterTest, ThePanelChangeMovesTheChosenRegistrationsAndThePatientTogether)
{
    // Type C marks I2 as cancelled and finalize Y marks I1 as finalised, the two states the
    // warning names. G1 belongs to another patient and must be neither listed nor moved.
    run(QStringLiteral("INSERT INTO BILLS (patno, typ, pcode, panel, finalize) VALUES ('I1', 'I', 'P1', 'PN1', 'Y'), "
                       "('I2', 'C', 'P1', 'XX', null), ('G1', 'G', 'P2', 'PN1', null)"));
    const QList<PanelRegistration> all = patientRegistrations(QStringLiteral("P1"));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].patno, u"I1");
    EXPECT_EQ(all[0].panelName, u"Star Health");
    EXPECT_EQ(all[1].panelName, u"") << "an unknown panel";
    // The third registration, O1, is neither cancelled nor finalised, so there is nothing to warn
    // about and the text is empty.
    EXPECT_TRUE(panelChangeWarning({all[2]}).isEmpty());
    const QString warning = panelChangeWarning(all);
    EXPECT_TRUE(warning.contains(u"Finalised registrations: I1")) << warning.toStdString();
    EXPECT_TRUE(warning.contains(u"Cancelled registrations: I2")) << warning.toStdString();

    const SupportMoneyWrites::Suspended programOnly;   // the change opens the money door itself
    // I2 is left out of the chosen list and keeps XX. The patient's own record moves along with
    // the two chosen registrations.
    changePanel(QStringLiteral("P1"), {QStringLiteral("I1"), QStringLiteral("O1")}, QStringLiteral("PN2"));
    EXPECT_EQ(lines(QStringLiteral("select patno, panel from BILLS order by patno")),
              (QStringList{"G1|PN1", "I1|PN2", "I2|XX", "O1|PN2"}));
    EXPECT_EQ(lines(QStringLiteral("select panel from PATIENT where code = 'P1'")), QStringList{"PN2"});

    // The refusal is set on the patient's record, so a change to an empty panel fails there after
    // naming a registration that could have been moved.
    refuseRowsWhere(QStringLiteral("PATIENT"), QStringLiteral("panel"), QStringLiteral(""));
    EXPECT_NE(errorNumberOf([&] { changePanel(QStringLiteral("P1"), {QStringLiteral("I1")}, QString()); }), 0);
    EXPECT_EQ(billField(QStringLiteral("I1"), "panel"), u"PN2") << "the BILLS row went back with the patient's";
}

} // namespace
} // namespace vitalora::test
