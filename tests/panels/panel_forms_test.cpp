// The panel forms besides the rate grids, driven by keys and clicks: the service list's type-ahead
// and its panel-wise discount grid (a derived rate, Save, Escape); the service chooser's ticks and
// type-ahead; the panel master's browsing, adding, rate grid and failed save; the panel change's
// ticks, its questions and the opening of every form by name.

#include "panel_fixture.h"

#include "billing/service_rate.h"
#include "data/main_procedures.h"
#include "masters/entry_form.h"
#include "panels/panel_change_form.h"
#include "panels/panel_discount_forms.h"
#include "panels/panel_forms.h"
#include "panels/panel_master_form.h"
#include "panels/panel_service_rates_form.h"
#include "panels/service_chooser_form.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Adds what the form tests below share: reading a grid cell, typing into a cell through its
// editor, and finding the point to click. Column and row numbers are zero-based throughout, so
// with the fixture's four services in code order the rows are L1, R1, R2, R3.
class PanelFormsTest : public PanelTest {
protected:
    // A cell without an item reads as an empty string, so a comparison with u"" passes both for an
    // empty cell and for one that was never filled, or a row that does not exist.
    static QString cell(QTableWidget* grid, int row, int column)
    {
        return grid->item(row, column) ? grid->item(row, column)->text() : QString();
    }
    // Types the keys on the cell (the first opens the editor), then Enter in the editor.
    template <typename Editor>
    static void typeCell(QTableWidget* grid, int row, int column, const QString& keys, Editor editor)
    {
        // The grid needs the focus and the current cell before the first key, since that key goes
        // to the grid and opens the editor. With "480" the grid gets "4" and the editor gets "80";
        // a one-character text sends the editor nothing but Enter.
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid, keys.left(1));
        // The editor is asked for through a callable because it does not exist until the first key
        // has opened it; a pointer taken by the caller beforehand would be null or out of date.
        QWidget* open = editor();
        // This assertion only leaves typeCell. The calling test goes on, so a cell that did not
        // open shows up again as a wrong value further down.
        ASSERT_NE(open, nullptr) << row << "," << column;
        QTest::keyClicks(open, keys.mid(1));
        QTest::keyClick(open, Qt::Key_Return);
    }
    // The point is in viewport coordinates, so clicks that use it must be sent to grid->viewport()
    // and not to the grid itself.
    static QPoint cellCentre(QTableWidget* grid, int row, int column)
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
};

TEST_F(PanelFormsTest, TheServiceListOpensThePanelGridWhereADiscountGivesTheRate)
{
    // Gives PN2 a rate of its own for R1 and leaves PN1 without one, so the panel grid starts with
    // both cases: row 0 is PN2 with 480, row 1 is PN1 without a rate.
    run(QStringLiteral(
        "INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES ('PN2', 'R1', '', 480, '')"));
    registerPanelForms(); // the service's panel grid opens by name
    Servlist list;
    list.loaddata();
    show(list);
    ASSERT_EQ(list.MSHFlexGrid1->rowCount(), 5) << "four services and the blank row";
    EXPECT_DOUBLE_EQ(toNumber(cell(list.MSHFlexGrid1, 1, 2)), 500);
    list.MSHFlexGrid1->setFocus();
    // The letters r and 2 lead to R2 in row 2. No code begins with "r2q", so the q is dropped from
    // the label and the row stays where it was.
    QTest::keyClicks(list.MSHFlexGrid1, QStringLiteral("r2q"));
    EXPECT_EQ(list.Label1->text(), u"r2") << "q matches nothing";
    EXPECT_EQ(list.MSHFlexGrid1->currentRow(), 2);
    QTest::keyClick(list.MSHFlexGrid1, Qt::Key_Backspace);
    EXPECT_EQ(list.Label1->text(), u"r");
    QTest::mouseClick(list.Option2, Qt::LeftButton);
    EXPECT_EQ(cell(list.MSHFlexGrid1, 0, 1), u"CBC") << "sorted by name";
    // Back to code order, so that row 1 is R1 again; by name the rows are CBC, CT head,
    // Ultrasound, X-ray chest, and row 1 would open the grid for CT head.
    QTest::mouseClick(list.Option1, Qt::LeftButton);
    list.MSHFlexGrid1->setCurrentCell(1, 0);

    // The handler is queued before the Enter key that opens the form. It works inside the open
    // form and ends by saving, and the stored rows are checked after the key press has returned.
    modal().expectForm(QStringLiteral("pnlrate"), [](QWidget* shown) {
        auto* grid = static_cast<pnlrate*>(shown);
        EXPECT_EQ(grid->Label2->text(), u"X-ray chest ( R1 )    500");
        EXPECT_EQ(cell(grid->MSHFlexGrid1, 0, 3), u"480");
        // A discount shows, greyed, the rate it gives; it is no rate of the panel's own.
        typeCell(grid->MSHFlexGrid1, 1, 2, QStringLiteral("10"), [grid] { return grid->kvText1(); });
        // 500 less 10 percent is 450, worked out from the general rate in the caption.
        EXPECT_EQ(cell(grid->MSHFlexGrid1, 1, 3), u"450");
        EXPECT_EQ(grid->MSHFlexGrid1->item(1, 3)->foreground().color(), QColor(Qt::gray));
        // A discount typed over a rate of the panel's own clears it; a rate typed afterwards is the
        // panel's own again, the discount staying for the record.
        typeCell(grid->MSHFlexGrid1, 0, 2, QStringLiteral("12.5"), [grid] { return grid->kvText1(); });
        // 500 less 12.5 percent is 437.5. The panel's own 480 plays no part in it.
        EXPECT_EQ(cell(grid->MSHFlexGrid1, 0, 3), u"437.5");
        typeCell(grid->MSHFlexGrid1, 0, 3, QStringLiteral("400"), [grid] { return grid->kvText1(); });
        EXPECT_EQ(cell(grid->MSHFlexGrid1, 0, 2), u"12.5");
        EXPECT_NE(grid->MSHFlexGrid1->item(0, 3)->foreground().color(), QColor(Qt::gray));
        grid->MSHFlexGrid1->setCurrentCell(2, 2);
        // A single key is sent by hand because typeCell would fail here: it requires an editor,
        // and the point is that none opens on the row after the last panel.
        QTest::keyClicks(grid->MSHFlexGrid1, QStringLiteral("5"));
        EXPECT_EQ(grid->kvText1(), nullptr) << "the blank row takes no rate";
        QTest::mouseClick(grid->savebt, Qt::LeftButton);
    });
    QTest::keyClick(list.MSHFlexGrid1, Qt::Key_Return);
    // PANELTR records the discount and the rate shown for both panels. PANELSERVRATE holds only
    // rates typed as such: PN1's 450 comes from its discount and gets no row, while PN2's 400
    // replaces the 480 stored at the start.
    EXPECT_EQ(lines(QStringLiteral("select pcode, perc, rate from PANELTR order by pcode")),
              (QStringList{"PN1|10|450", "PN2|12.5|400"}));
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), QStringList()) << "the discount stays live";
    // The row reads service, room type, rate, code; the two empty places are the blank room type
    // and the blank code.
    EXPECT_EQ(panelRates(QStringLiteral("PN2")), QStringList{"R1||400|"}) << "the rate typed is charged as it stands";

    // Escape leaves the stored rows as they are.
    modal().expectForm(QStringLiteral("pnlrate"), [](QWidget* shown) {
        auto* grid = static_cast<pnlrate*>(shown);
        typeCell(grid->MSHFlexGrid1, 1, 2, QStringLiteral("50"), [grid] { return grid->kvText1(); });
        QTest::keyClick(grid->MSHFlexGrid1, Qt::Key_Escape);
    });
    // Opens the grid for the current row without a key. The 50 was accepted in its cell with
    // Enter, so the zero count shows that a finished cell is not stored until Save.
    list.openPanelRates();
    EXPECT_EQ(rows(QStringLiteral("PANELTR"), QStringLiteral("perc = 50")), 0);
    // A double-click takes the service as Enter does; Escape leaves the list.
    modal().expectForm(QStringLiteral("pnlrate"), [](QWidget* shown) {
        EXPECT_EQ(static_cast<pnlrate*>(shown)->Scode, u"R2");
        QTest::keyClick(static_cast<pnlrate*>(shown)->MSHFlexGrid1, Qt::Key_Escape);
    });
    // A double-click as the system sends it: a click, then the double-click.
    QTest::mouseClick(list.MSHFlexGrid1->viewport(), Qt::LeftButton, {}, cellCentre(list.MSHFlexGrid1, 2, 1));
    QTest::mouseDClick(list.MSHFlexGrid1->viewport(), Qt::LeftButton, {}, cellCentre(list.MSHFlexGrid1, 2, 1));
    // The check for R2 sits inside the handler and proves nothing unless the handler ran, so the
    // queue is checked before the list is closed.
    modal().verifyDone();
    list.MSHFlexGrid1->setFocus();
    QTest::keyClick(list.MSHFlexGrid1, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
}

TEST_F(PanelFormsTest, TheServiceChooserKeepsOneItemPerTickedService)
{
    FRMdPT form;
    // The chooser lists whatever recordset it is given, so rs2 is set before load(). Ordered by
    // code, row 1 is R1 and row 3 is R3.
    form.rs2 = openRecordset(SqlFragment(QStringLiteral("select code, name, rate from SERVICE order by code")));
    form.load();
    show(form);
    QTableWidget* grid = form.MSHFlexGrid1;
    // Three clicks on one row tick, untick and tick again. The row ends ticked, and R1 must then
    // stand once in retcoll, not twice.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 1));
    EXPECT_EQ(cell(grid, 1, 3), u"*");
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("r3z"));
    EXPECT_EQ(form.Label1->text(), u"r3");
    EXPECT_EQ(grid->currentRow(), 3);
    // Enter ticks the current row, R3, which the type-ahead has just reached.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::mouseClick(form.Option2, Qt::LeftButton);
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_Backspace);
    // The label holds two characters, so the third Backspace meets an empty text and must do no
    // harm. The text has to be empty before "ul" is typed, or the search would continue from "r3".
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(form.Label1->text(), u"");
    EXPECT_EQ(cell(grid, 0, 1), u"CBC") << "sorted by name";
    // R1 moved from row 1 to row 3 when the order changed to names, and its tick moved with it.
    EXPECT_EQ(cell(grid, 3, 3), u"*") << "the tick goes with its row";
    // In name order the type-ahead searches the names: "ul" finds Ultrasound, though no code
    // begins so.
    QTest::keyClicks(grid, QStringLiteral("ul"));
    EXPECT_EQ(cell(grid, grid->currentRow(), 1), u"Ultrasound");
    // Asserted because the next lines read both items. Items are numbered from 1, and each carries
    // the code, name and rate of its row.
    ASSERT_EQ(form.retcoll->count(), 2);
    EXPECT_EQ(form.retcoll->item(1).code, u"R1");
    EXPECT_DOUBLE_EQ(form.retcoll->item(1).rate, 500);
    EXPECT_EQ(form.retcoll->item(2).name, u"CT head");
    // A double-click ticks an unticked row once; Escape leaves with the ticks.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, 1));
    // The row receives a click and then a double-click. If both toggled it, the tick would be gone
    // again and the count would stay at 2.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 0, 1));
    EXPECT_EQ(cell(grid, 0, 3), u"*") << cell(grid, 0, 1).toStdString();
    EXPECT_EQ(form.retcoll->count(), 3);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.retcoll->count(), 3);
}

TEST_F(PanelFormsTest, ThePanelMasterBrowsesAddsAndSavesAPanelWithItsRates)
{
    run(QStringLiteral("INSERT INTO PANELTR (pcode, icode, Rate) VALUES ('PN2', 'R1', 480)"));
    run(QStringLiteral("UPDATE PANEL SET Applicable = 7, Reqservicetax = 1, Taxcategory = 'ST' WHERE code = 'PN2'"));
    Frmpanelmast form;
    form.load();
    show(form);
    // Of PN1 and PN2 the form opens on PN2, the last one, so Next has nowhere to go and Back leads
    // to PN1. At either end a message appears and the panel shown stays.
    EXPECT_EQ(form.txtCode->text(), u"PN2") << "the highest code";
    EXPECT_TRUE(form.optBoth->isChecked()) << "an unknown Applicable shows Both";
    EXPECT_EQ(cell(form.fg1, 0, 1), u"X-ray chest");
    EXPECT_EQ(form.fg1->rowCount(), 1) << "no empty row after the rates";
    EXPECT_FALSE(form.cmdOK->isVisible());
    ui().expectMessage(QStringLiteral("This is Last record"));
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    EXPECT_EQ(form.txtCode->text(), u"PN2");
    QTest::mouseClick(form.Back, Qt::LeftButton);
    EXPECT_EQ(form.txtname->text(), u"Star Health");
    ui().expectMessage(QStringLiteral("This is First record"));
    QTest::mouseClick(form.Back, Qt::LeftButton);

    // Adding: an existing code is refused when the box is left.
    QTest::mouseClick(form.cmdNew, Qt::LeftButton);
    EXPECT_TRUE(form.cmdOK->isVisible());
    EXPECT_EQ(form.fg1->rowCount(), 1);
    ui().expectMessage(QStringLiteral("Please enter the panel code"));
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("PANEL")), 2) << "no panel without a code";
    ui().expectMessage(QStringLiteral("This Panel Code Already Exist"));
    // The refused code puts the focus back in the code box. PN3 is then set as the whole text, so
    // nothing of PN1 is left in front of it.
    typeAndLeave(form.txtCode, QStringLiteral("PN1"));
    EXPECT_TRUE(form.txtCode->hasFocus());
    form.txtCode->setText(QStringLiteral("PN3"));
    typeAndLeave(form.txtname, QStringLiteral("Medi Assist"));
    QTest::mouseClick(form.optipd, Qt::LeftButton);
    auto editor = [&form] { return form.cellEditor(); };
    // The pick is queued before the typing, because Enter on the unknown "zz" opens the list at
    // once. The picked R3 replaces the typed text, fills in the name and moves on to the rate
    // column.
    pickInList(QStringLiteral("r3"));
    typeCell(form.fg1, 0, 0, QStringLiteral("zz"), editor);
    EXPECT_EQ(cell(form.fg1, 0, 0), u"R3") << "an unknown code opens the service list";
    EXPECT_EQ(cell(form.fg1, 0, 1), u"CT head");
    EXPECT_EQ(form.fg1->currentColumn(), 2);
    typeCell(form.fg1, 0, 2, QStringLiteral("2750"), editor);
    EXPECT_EQ(form.fg1->rowCount(), 2) << "a row added after the last rate";
    // The row added by Enter on the rate above takes the next code, typed in lower case. Its rate
    // is left empty on purpose, to be saved as 0.
    typeCell(form.fg1, 1, 0, QStringLiteral("r2"), editor);
    ui().expectMessage(QStringLiteral("Data Saved"));
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    // The 1 in Applicable comes from the optipd button clicked above.
    EXPECT_EQ(lines(QStringLiteral("select code, name, Applicable, notinuse from PANEL where code = 'PN3'")),
              QStringList{"PN3|Medi Assist|1|0"});
    EXPECT_EQ(lines(QStringLiteral("select icode, rate from PANELTR where pcode = 'PN3' order by icode")),
              (QStringList{"R2|0", "R3|2750"}))
        << "a rate left empty is 0";
    EXPECT_TRUE(form.Edit->isVisible());

    // A failed save keeps the form in edit mode with the entries; Cancel shows the last panel.
    refuseRowsWhere(QStringLiteral("PANELTR"), QStringLiteral("icode"), QStringLiteral("R2"));
    QTest::mouseClick(form.Edit, Qt::LeftButton);
    // The code cannot be changed while an existing panel is edited.
    EXPECT_FALSE(form.txtCode->isEnabled());
    typeCell(form.fg1, 1, 2, QStringLiteral("75"), editor);
    ui().expectMessage(QStringLiteral("row refused"));
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(form.cmdOK->isVisible());
    EXPECT_EQ(cell(form.fg1, 1, 2), u"75");
    // Both stored rates are as before the attempt, so a save that fails part of the way leaves
    // none of its changes behind, while the typed 75 is still on screen for another try.
    EXPECT_EQ(lines(QStringLiteral("select icode, rate from PANELTR where pcode = 'PN3' order by icode")),
              (QStringList{"R2|0", "R3|2750"}));
    // Cancel reads the panel again from the database: the 75 is gone, the rows are in code order
    // with R2 first, and the stored 0 shows as an empty cell.
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(form.txtCode->text(), u"PN3");
    EXPECT_EQ(cell(form.fg1, 0, 2), u"") << "R2 has no rate of its own";
    EXPECT_EQ(cell(form.fg1, 1, 2), u"2750");
    EXPECT_EQ(form.fg1->rowCount(), 2);
}

TEST_F(PanelFormsTest, ThePanelChangeTicksRowsAndNamesFinalisedOnesBeforeItChanges)
{
    // PN1 is taken out of use while the patient's registrations are still on it. It must still be
    // shown as their present panel, but may not be chosen as the new one.
    run(QStringLiteral("UPDATE PANEL SET notinuse = 1 WHERE code = 'PN1'"));
    // I1 is finalised and the fixture's O1 is not, so only I1 may be named in the question later
    // on.
    run(QStringLiteral("INSERT INTO BILLS (patno, typ, pcode, panel, finalize) VALUES ('I1', 'I', 'P1', 'PN1', 'Y')"));
    frmchangepanel form;
    show(form);
    typeAndLeave(form.txtpcode, QStringLiteral("p1"));
    EXPECT_EQ(form.lblpname->text(), u"Asha Rao");
    QTest::mouseClick(form.cmdshow, Qt::LeftButton);
    EXPECT_FALSE(form.cmdshow->isEnabled());
    ASSERT_EQ(form.fg1->rowCount(), 2);
    EXPECT_EQ(cell(form.fg1, 0, 0), u"I1");
    EXPECT_EQ(cell(form.fg1, 0, 1), u"Star Health");

    // With no panel and no ticks, the blank panel is asked about first; after Yes the missing
    // selection stops the change, and the rows stay up for another attempt.
    ui().expectMessage(QStringLiteral("Panel Code is Blank"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("No Registation No Select"));
    QTest::mouseClick(form.cmdchangepanel, Qt::LeftButton);
    EXPECT_FALSE(form.cmdshow->isEnabled()) << "still in change mode";

    form.fg1->setFocus();
    form.fg1->setCurrentCell(1, 2);
    // Space and a click each toggle a single row; Ctrl+A ticks every row and Ctrl+X clears them.
    // The last Ctrl+A leaves both rows ticked for the change below.
    QTest::keyClick(form.fg1, Qt::Key_Space);
    EXPECT_TRUE(form.isTicked(1));
    QTest::mouseClick(form.fg1->viewport(), Qt::LeftButton, {}, cellCentre(form.fg1, 1, 1));
    EXPECT_FALSE(form.isTicked(1));
    QTest::keyClick(form.fg1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(form.isTicked(0) && form.isTicked(1));
    QTest::keyClick(form.fg1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(form.isTicked(0) || form.isTicked(1));
    QTest::keyClick(form.fg1, Qt::Key_A, Qt::ControlModifier);

    // A panel not in use opens the list of panels in use.
    QString caption;
    QStringList offered;
    // The caption and the entries are written through these pointers while the list is open, so
    // they are checked after the box has been left. PN1 is out of use, which leaves PN2 alone on
    // offer.
    pickInList(QStringLiteral("pn2"), &caption, &offered);
    typeAndLeave(form.txtpanel, QStringLiteral("PN1"));
    EXPECT_EQ(offered, QStringList{"PN2"});
    EXPECT_EQ(form.txtpanel->text(), u"PN2");
    EXPECT_EQ(form.lblpanelname->text(), u"Care Plus");

    // No stops the whole change, so I1 keeps PN1. The same question answered with Yes lets it
    // through for both ticked rows.
    ui().expectMessage(QStringLiteral("Finalised registrations: I1"), MsgResult::No);
    QTest::mouseClick(form.cmdchangepanel, Qt::LeftButton);
    EXPECT_EQ(billField(QStringLiteral("I1"), "panel"), u"PN1");
    ui().expectMessage(QStringLiteral("Finalised registrations: I1"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Change Panel For Select Registation No"));
    QTest::mouseClick(form.cmdchangepanel, Qt::LeftButton);
    EXPECT_EQ(lines(QStringLiteral("select patno, panel from BILLS order by patno")),
              (QStringList{"I1|PN2", "O1|PN2"}));
    // The patient's own panel follows the registrations, and the form then goes back to its
    // starting state with an empty patient code.
    EXPECT_EQ(lines(QStringLiteral("select panel from PATIENT")), QStringList{"PN2"});
    EXPECT_TRUE(form.cmdshow->isEnabled());
    EXPECT_EQ(form.txtpcode->text(), u"");

    // A blank panel asks first; No goes back to the box.
    typeAndLeave(form.txtpcode, QStringLiteral("P1"));
    QTest::mouseClick(form.cmdshow, Qt::LeftButton);
    form.fg1->setFocus();
    form.fg1->setCurrentCell(1, 2);
    // Enter ticks a row as Space does. Only O1, in row 1, is ticked; it is not finalised, so no
    // question about finalised registrations comes, and I1 must keep PN2.
    QTest::keyClick(form.fg1, Qt::Key_Return);
    ui().expectMessage(QStringLiteral("Panel Code is Blank,Do You want to Blank Panel"), MsgResult::No);
    QTest::mouseClick(form.cmdchangepanel, Qt::LeftButton);
    EXPECT_TRUE(form.txtpanel->hasFocus());
    ui().expectMessage(QStringLiteral("Panel Code is Blank,Do You want to Blank Panel"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Change Panel For Select Registation No"));
    QTest::mouseClick(form.cmdchangepanel, Qt::LeftButton);
    EXPECT_EQ(billField(QStringLiteral("O1"), "panel"), u"");
    EXPECT_EQ(billField(QStringLiteral("I1"), "panel"), u"PN2");
}

TEST_F(PanelFormsTest, RatesTypedInThePanelMasterAndTheServiceWiseRatesAreWhatThePanelsBillsCharge)
{
    registerEntryForms(); // the menu's chooser and its row function
    registerPanelForms();
    run(QStringLiteral("INSERT INTO BILLS (patno, typ, pcode, panel) VALUES ('I1', 'I', 'P1', 'PN1')"));
    // Prices one service for a registration at a fixed moment, with opd and the time as fresh
    // variables for each call, so no call sees what an earlier one left in them.
    const auto billed = [](const QString& patno, const QString& service) {
        QDateTime when(QDate(2026, 3, 1), QTime(10, 0));
        bool opd = true;
        return GetServrate(service, QString(), patno, when, nullptr, nullptr, QString(), opd, QString());
    };
    // The panel master: PN1 given 350 for R1 and 750 for R2; a mistyped rate is refused and the
    // cell keeps its rate.
    Frmpanelmast master;
    master.load();
    show(master);
    // The form opens on PN2, so one step back reaches PN1. The assertion guards the rest of the
    // test, which would otherwise give the rates to the wrong panel.
    QTest::mouseClick(master.Back, Qt::LeftButton);
    ASSERT_EQ(master.txtCode->text(), u"PN1");
    QTest::mouseClick(master.Edit, Qt::LeftButton);
    auto editor = [&master] { return master.cellEditor(); };
    typeCell(master.fg1, 0, 0, QStringLiteral("R1"), editor);
    typeCell(master.fg1, 0, 2, QStringLiteral("350"), editor);
    typeCell(master.fg1, 1, 0, QStringLiteral("R2"), editor);
    typeCell(master.fg1, 1, 2, QStringLiteral("750"), editor);
    // One negative number and one text that is no number. Each must bring its message and keep the
    // editor open; Escape then drops the entry, which also frees the grid for the next round.
    for (const char* wrong : {"-5", "F"}) {
        ui().expectMessage(QStringLiteral("This is not a rate"));
        typeCell(master.fg1, 1, 2, QString::fromLatin1(wrong), editor);
        ui().verifyDone();
        ASSERT_NE(master.cellEditor(), nullptr) << "the editor stays open on " << wrong;
        QTest::keyClick(master.cellEditor(), Qt::Key_Escape);
        EXPECT_EQ(cell(master.fg1, 1, 2), u"750") << wrong;
    }
    ui().expectMessage(QStringLiteral("Data Saved"));
    QTest::mouseClick(master.cmdOK, Qt::LeftButton);
    // Rates typed in the master also stand in PANELSERVRATE, with an empty room type.
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||350|", "R2||750|"}));

    // Define Panel Service Wise Rates: the panel chosen with the mouse and Enter shows the same
    // rates; R3 is given 2800 there.
    modal().expectForm(QStringLiteral("frmMultiupdate"), [](QWidget* chooser) {
        auto* grid = chooser->findChild<QTableWidget*>(QStringLiteral("MSHFlexGrid1"));
        ASSERT_EQ(cell(grid, 1, 0).trimmed(), u"PN1") << "ordered by name";
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    modal().expectForm(QStringLiteral("Panelservicerate"), [](QWidget* shown) {
        auto* form = static_cast<Panelservicerate*>(shown);
        ASSERT_EQ(cell(form->fg1, 1, 0), u"R1") << "every service, by code";
        EXPECT_EQ(cell(form->fg1, 1, 3), u"350") << "R1 as the master gave it";
        EXPECT_EQ(cell(form->fg1, 2, 3), u"750");
        form->fg1->setFocus();
        // Row 3 is R3, after L1, R1 and R2. The 2 opens the editor and 800 is typed into it, which
        // makes 2800.
        form->fg1->setCurrentCell(3, 3);
        QTest::keyClicks(form->fg1, QStringLiteral("2"));
        QTest::keyClicks(form->txt(), QStringLiteral("800"));
        QTest::keyClick(form->txt(), Qt::Key_Return);
        QTest::mouseClick(form->Command1, Qt::LeftButton);
    });
    mainProcedures().call(QStringLiteral("openPanelServiceRateChooser"), {});
    modal().verifyDone();

    // The OPD registration of the panel's patient is charged those rates, one service at a time as
    // the OPD bill adds them; the IPD admission too, the services priced together over the IPD
    // entry's grids as its service list does. L1, without a rate of the panel's own, its general rate.
    const QStringList services{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("L1")};
    // In the order of the services: 350 and 750 from the master, 2800 from the service-wise form,
    // and 250 as L1's general rate.
    const QList<double> expected{350, 750, 2800, 250};
    QDateTime when(QDate(2026, 3, 1), QTime(10, 0));
    bool opd = false;
    const IpdGrids grids;
    const ServiceRateBatch ipdRates(services, QStringLiteral("I1"), when, &grids, nullptr, QStringLiteral("PN1"), opd,
                                    QString());
    EXPECT_FALSE(opd) << "priced as IPD";
    for (int i = 0; i < services.size(); ++i) {
        // The single price for O1 and the batch price for I1 go through different calls and must
        // agree for every service.
        EXPECT_DOUBLE_EQ(billed(QStringLiteral("O1"), services[i]), expected[i]) << services[i].toStdString();
        EXPECT_DOUBLE_EQ(ipdRates.rate(services[i]), expected[i]) << services[i].toStdString();
    }
    // The master shows R3 too, and dropping R1 there leaves R1 without a rate of its own.
    QTest::mouseClick(master.cmdNext, Qt::LeftButton);
    QTest::mouseClick(master.Back, Qt::LeftButton);
    ASSERT_EQ(master.fg1->rowCount(), 3);
    EXPECT_EQ(cell(master.fg1, 2, 0), u"R3");
    EXPECT_EQ(cell(master.fg1, 2, 2), u"2800");
    QTest::mouseClick(master.Edit, Qt::LeftButton);
    master.fg1->setFocus();
    master.fg1->setCurrentCell(0, 0);
    // Enter opens the editor on the existing code without typing over it, so the code can be
    // cleared by hand; typeCell always types something. The row left without a code is dropped by
    // the save.
    QTest::keyClick(master.fg1, Qt::Key_Return);
    QWidget* code = master.cellEditor();
    ASSERT_NE(code, nullptr);
    static_cast<QLineEdit*>(code)->clear();
    QTest::keyClick(code, Qt::Key_Return);
    ui().expectMessage(QStringLiteral("Data Saved"));
    QTest::mouseClick(master.cmdOK, Qt::LeftButton);
    // Without its own 350, R1 falls back to the general rate of 500. R2, which was not touched,
    // still costs 750 on the admission.
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("O1"), QStringLiteral("R1")), 500);
    EXPECT_DOUBLE_EQ(billed(QStringLiteral("I1"), QStringLiteral("R2")), 750);
}

TEST_F(PanelFormsTest, EveryPanelFormOpensByName)
{
    registerPanelForms();
    for (const char* name :
         {"frmmanageservice", "Servlist", "Frmpanelmast", "frmchangepanel", "frmpanelrtypservrate"}) {
        // The handler is queued first and closes the form, so that openForm can return and the
        // loop can go on to the next name.
        modal().expectForm(QString::fromLatin1(name), [](QWidget* shown) { shown->close(); });
        openForm(QString::fromLatin1(name), {}, true);
    }
    modal().expectForm(QStringLiteral("Panelservicerate"), [](QWidget* shown) {
        EXPECT_EQ(static_cast<QLabel*>(shown->findChild<QLabel*>(QStringLiteral("Label2")))->text(), u"PN2");
        shown->close();
    });
    // The panel travels in the argument map, and the form shows it in Label2.
    openForm(QStringLiteral("Panelservicerate"), {{QStringLiteral("panel"), QStringLiteral("PN2")}}, true);
    modal().expectForm(QStringLiteral("FRMdPT"), [](QWidget* shown) {
        auto* grid = shown->findChild<QTableWidget*>(QStringLiteral("MSHFlexGrid1"));
        grid->setCurrentCell(0, 0);
        grid->setFocus();
        // Enter ticks the first service and F10 ends the choice.
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_F10);
    });
    // The recordset goes in as rs2 and the ticked services come back in the returned map as
    // retcoll, here a single one.
    const QVariantMap back =
        openForm(QStringLiteral("FRMdPT"),
                 {{QStringLiteral("rs2"), QVariant::fromValue(openRecordset(SqlFragment(
                                              QStringLiteral("select code, name, rate from SERVICE order by code"))))}},
                 true);
    EXPECT_EQ(back.value(QStringLiteral("retcoll")).toList().size(), 1);
}

} // namespace
} // namespace vitalora::test
