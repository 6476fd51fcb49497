// The three rate forms driven by keys: one table of cells typed into each (the value stored and the
// rate the billing lookup then gives); the service rate list's department and panel boxes, its
// columns, F4 / F7, where an edit moves on, the search, the save only of changed cells, and a
// department's list for eight room types saved and printed (golden bytes); a panel's service rates
// with F4 / F8, the import and Escape; the panel room-type grid's refusals and its reset.

#include "../billing/scripted_form_opener.h"
#include "panel_fixture.h"
#include "support/golden.h"
#include "support/screenshot.h"

#include "billing/service_rate.h"
#include "data/printer_codes.h"
#include "panels/panel_forms.h"
#include "panels/panel_room_rates_form.h"
#include "panels/panel_service_rates_form.h"
#include "panels/rate_list_form.h"
#include "printing/print_frame.h"
#include "ui/form_widgets.h"
#include "ui/frozen_columns.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Helpers shared by the form tests. Scripted messages and modal forms have to be announced before
// the key or click that raises them, because that call does not return until the box is answered.
class RateFormsTest : public PanelTest {
protected:
    // Types the keys on the grid's cell (the first opens the editor, the rest go into it), then Enter.
    // Empty keys: the cell opened with Enter and emptied.
    template <typename Form>
    static void typeCell(Form& form, QTableWidget* grid, int row, int column, const QString& keys)
    {
        grid->setFocus();
        grid->setCurrentCell(row, column);
        if (keys.isEmpty())
            QTest::keyClick(grid, Qt::Key_Return);
        else
            QTest::keyClicks(grid, keys.left(1));
        // The editor exists only while a cell is being edited. A failed ASSERT leaves this helper
        // alone and not the calling test, so later failures in the same test may be mere
        // consequences of the first one.
        QWidget* editor = form.txt();
        ASSERT_NE(editor, nullptr) << "no editor at " << row << "," << column;
        if (keys.isEmpty())
            static_cast<QLineEdit*>(editor)->clear();
        // The first character went to the grid and is already in the editor, so only the rest is
        // sent. For a single key or for empty keys this sends nothing.
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // A refused text leaves the editor open: Escape drops it.
    template <typename Form> void dropRefused(Form& form, bool refused)
    {
        if (!refused)
            return;
        // The refusal message is checked before Escape, so that a cell closed without any
        // complaint is noticed here and not blamed on the save that follows.
        ui().verifyDone();
        ASSERT_NE(form.txt(), nullptr) << "the refused text stays in its editor";
        QTest::keyClick(form.txt(), Qt::Key_Escape);
    }
    static QString cell(QTableWidget* grid, int row, int column)
    {
        // A cell without an item reads as blank, the same as an item with empty text.
        return grid->item(row, column) ? grid->item(row, column)->text() : QString();
    }
    static double billedRate(const QString& service)
    {
        // The lookup is made for registration O1 on a fixed date, so the result does not depend on
        // the day the tests run.
        QDateTime when(QDate(2026, 3, 1), QTime(10, 0));
        bool opd = true;
        return GetServrate(service, QString(), QStringLiteral("O1"), when, nullptr, nullptr, QString(), opd, QString());
    }
    static QString generalRate(const QString& service)
    {
        // The general rate may be stored with a null or a blank room type, and both are read. The
        // rows are joined with a comma, so a doubled row gives "300,300" and fails the comparison,
        // and no row gives an empty text.
        const QStringList stored =
            lines(QStringLiteral("select rate from PANELSERVRATE where panel = 'PN1' and icode = ? and "
                                 "(rtype is null or trim(rtype) = '')"),
                  {service});
        return stored.join(u',');
    }
    void showRateList(frmmanageservice& form, const QString& department, const QString& panel)
    {
        // The order is that of a user: department, panel if there is one, then Show. With an empty
        // panel the box is left alone and the list comes up in room-type mode.
        show(form);
        typeAndLeave(form.tdept, department);
        if (!panel.isEmpty())
            typeAndLeave(form.tpanel, panel);
        QTest::mouseClick(form.cmdshow, Qt::LeftButton);
    }
};

// One typed text with its outcome in the table and in billing. Each one is tried over a stored
// rate of 300, so 300 afterwards means that the edit was not taken.
struct TypedCell {
    const char* typed;  // "" a cell emptied
    const char* stored; // the general rate's row afterwards ("" none)
    double billed;      // what GetServrate gives for R1 (own rate 500)
};
// Typing -1 and emptying the cell both store -1, and billing then falls back to the service's own
// rate of 500. A typed 0 is a real rate and bills 0. On a form "x" and "-5" are refused, although
// the cell rule by itself would turn both into -1.
const TypedCell kTypedCells[] = {
    {"150", "150", 150}, {"0", "0", 0},     {"-1", "-1", 500},
    {"", "-1", 500},     {"x", "300", 300}, // no rate: refused, the stored rate kept
    {"-5", "300", 300},
};

TEST_F(RateFormsTest, OneCellTypedIntoEachRateFormStoresOneValueThatBillingReadsAlike)
{
    for (const TypedCell& c : kTypedCells) {
        const QString typed = QString::fromUtf8(c.typed);
        // The table marks a refused text by the billed 300, the rate that was there before. A new
        // entry that stores a valid 300 would be mistaken for a refusal, so use another amount.
        const bool refused = c.billed == 300;
        for (int formNo = 0; formNo < 3; ++formNo) {
            if (refused)
                ui().expectMessage(QStringLiteral("This is not a rate"));
            // Each form starts from the same single row; without the reset the second form would
            // work on what the first one saved.
            run(QStringLiteral("delete from PANELSERVRATE"));
            run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                               "('PN1', 'R1', 'X1', 300, '')"));
            if (formNo == 0) {
                frmmanageservice form;
                showRateList(form, QStringLiteral("RAD"), QStringLiteral("PN1"));
                // The department narrows the list to R1 to R3, so R1 is row 0. A refused text
                // leaves nothing to write, but the question and the success message still come.
                typeCell(form, form.fg1, 0, form.colPanelRate, typed);
                dropRefused(form, refused);
                ui().expectMessage(QStringLiteral("Are you Sure You Want to save"), MsgResult::Yes);
                ui().expectMessage(QStringLiteral("Data Saved Successfully"));
                QTest::keyClick(form.fg1, Qt::Key_F2);
            } else if (formNo == 1) {
                Panelservicerate form;
                form.panel = QStringLiteral("PN1");
                form.load();
                show(form);
                // This form lists the services of all departments, so L1 is row 0 and R1 is row 1;
                // column 3 is the panel rate. Its save button asks nothing, hence no message is
                // announced.
                typeCell(form, form.fg1, 1, 3, typed);
                dropRefused(form, refused);
                QTest::mouseClick(form.Command1, Qt::LeftButton);
            } else {
                frmpanelrtypservrate form;
                // The grid is built before the form is shown, then filled by Command1 once
                // department and panel are entered. Column 4 is the panel rate, and the save asks
                // first but reports no success in a message box.
                form.mshflexgridload();
                show(form);
                typeAndLeave(form.tdept, QStringLiteral("RAD"));
                typeAndLeave(form.tpanel, QStringLiteral("PN1"));
                QTest::mouseClick(form.Command1, Qt::LeftButton);
                typeCell(form, form.fg1, 0, 4, typed);
                dropRefused(form, refused);
                ui().expectMessage(QStringLiteral("Are you Sure You Want to save"), MsgResult::Yes);
                QTest::mouseClick(form.Command2, Qt::LeftButton);
            }
            ui().verifyDone();
            // Stored value and billed rate are checked together: a form could store a text
            // differently and still bill the same, or the other way round.
            EXPECT_EQ(generalRate(QStringLiteral("R1")), QString::fromUtf8(c.stored)) << c.typed << " form " << formNo;
            EXPECT_DOUBLE_EQ(billedRate(QStringLiteral("R1")), c.billed) << c.typed << " form " << formNo;
            // The row already there must be updated. An insert beside it would leave two general
            // rates for one service.
            EXPECT_EQ(rows(QStringLiteral("PANELSERVRATE")), 1) << "one row per key, form " << formNo;
        }
    }
}

TEST_F(RateFormsTest, TheRateListShowsARateAnotherDeskChangedTooAndSavesTheClerksOnTheSecondSave)
{
    run(QStringLiteral(
        "INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES ('PN1', 'R1', 'X1', 300, '')"));
    frmmanageservice form;
    showRateList(form, QStringLiteral("RAD"), QStringLiteral("PN1"));
    // The form has loaded 300 by now. Another connection then changes the row behind its back, as
    // a second desk would.
    openSecondConnection()->execute(
        SqlFragment(QStringLiteral("UPDATE PANELSERVRATE SET rate = 350 WHERE panel = 'PN1' AND icode = 'R1'")));
    typeCell(form, form.fg1, 0, form.colPanelRate, QStringLiteral("320"));
    ui().expectMessage(QStringLiteral("Are you Sure You Want to save"), MsgResult::Yes);
    // The save finds 350 where it loaded 300, so it shows both values and writes nothing. The
    // clerk's 320 stays in the cell.
    ui().expectMessage(QStringLiteral("Panel Rate: saved there 350; on this screen 320"));
    QTest::keyClick(form.fg1, Qt::Key_F2);
    ui().verifyDone();
    EXPECT_EQ(generalRate(QStringLiteral("R1")), u"350");
    // Having shown 350, the form takes that as the stored value, so saving again is a decision
    // made with knowledge of it and 320 goes through. Were the first load still the measure, the
    // same conflict would come up each time.
    ui().expectMessage(QStringLiteral("Are you Sure You Want to save"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Data Saved Successfully"));
    QTest::keyClick(form.fg1, Qt::Key_F2);
    EXPECT_EQ(generalRate(QStringLiteral("R1")), u"320");
}

TEST_F(RateFormsTest, TheRateListShowsItsColumnsAndMovesEditsOnAsTheKeysSay)
{
    run(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('R1', 'ICU', 900), ('R2', 'GEN', 0)"));
    frmmanageservice form;
    QString caption;
    // No department zz exists, so leaving the box opens the pick list. The answer, typing "ra", is
    // prepared here, and the caption is filled in when the list appears.
    pickInList(QStringLiteral("ra"), &caption);
    showRateList(form, QStringLiteral("zz"), QString());
    EXPECT_EQ(caption, u"Select Department");
    EXPECT_EQ(form.tdept->text(), u"RAD");
    EXPECT_EQ(form.lblDname->text(), u"Radiology");
    EXPECT_FALSE(form.cmdshow->isEnabled());
    EXPECT_TRUE(form.cmdsave->isEnabled());
    QStringList headings;
    for (int c = 0; c < form.fg1->columnCount(); ++c)
        headings.append(form.fg1->horizontalHeaderItem(c)->text());
    // GEN and ICU come first because SRTWISE has rows for them, then DLX. In this test column 5 is
    // therefore General, 6 Intensive and 7 Deluxe.
    EXPECT_EQ(headings,
              (QStringList{"Code", "Name", "Rate", "Panel Code", "Panel Rate", "General", "Intensive", "Deluxe"}));
    EXPECT_TRUE(form.fg1->isColumnHidden(form.colPanelRate)) << "room-type mode";
    EXPECT_EQ(cell(form.fg1, 0, 2), u"500.00");
    EXPECT_EQ(cell(form.fg1, 0, 6), u"900.00");
    EXPECT_EQ(cell(form.fg1, 1, 5), u"FREE");

    // Typing does nothing left of the rates; F4 / F7 only on rate cells.
    form.fg1->setFocus();
    form.fg1->setCurrentCell(0, 2);
    QTest::keyClicks(form.fg1, QStringLiteral("7"));
    EXPECT_EQ(form.txt(), nullptr);
    form.fg1->setCurrentCell(0, form.colPanelCode);
    QTest::keyClicks(form.fg1, QStringLiteral("X"));
    EXPECT_EQ(form.txt(), nullptr) << "no panel code in room-type mode";
    QTest::keyClick(form.fg1, Qt::Key_F4);
    EXPECT_EQ(cell(form.fg1, 0, 2), u"500.00");
    // Row 2, column 5 is R3 under General: F4 makes it free, which is saved as a 0 further down.
    form.fg1->setCurrentCell(2, 5);
    QTest::keyClick(form.fg1, Qt::Key_F4);
    EXPECT_EQ(cell(form.fg1, 2, 5), u"FREE");
    // F7 takes away R1's 900 for Intensive. The blank is not saved as a number; it deletes the
    // row.
    form.fg1->setCurrentCell(0, 6);
    QTest::keyClick(form.fg1, Qt::Key_F7);
    EXPECT_EQ(cell(form.fg1, 0, 6), u"");

    ui().expectMessage(QStringLiteral("This is not a rate"));
    typeCell(form, form.fg1, 1, 6, QStringLiteral("abc"));
    ui().verifyDone();
    // The refused text keeps its editor open, and it has to be closed before the next cell can be
    // typed.
    QTest::keyClick(form.txt(), Qt::Key_Escape);
    EXPECT_EQ(cell(form.fg1, 1, 6), u"") << "text that is no rate is refused";
    // F is accepted where abc is not, although the cell had no rate before; it shows as F but
    // saves nothing here.
    typeCell(form, form.fg1, 1, 6, QStringLiteral("f"));
    EXPECT_EQ(cell(form.fg1, 1, 6), u"F");
    EXPECT_EQ(form.fg1->currentColumn(), 7) << "on to the next column";
    typeCell(form, form.fg1, 1, 7, QStringLiteral("2500"));
    EXPECT_EQ(form.fg1->currentRow(), 2);
    EXPECT_EQ(form.fg1->currentColumn(), 5) << "the last column goes on to the next row's first rate";
    // Row 2, column 7 is the last cell of the grid, so there is nowhere further to go.
    typeCell(form, form.fg1, 2, 7, QStringLiteral("4000"));
    EXPECT_EQ(form.fg1->currentRow(), 2) << "the last row stays";

    // The search: Name searches the codes; a miss says so.
    QTest::mouseClick(form.cmdsearch, Qt::LeftButton);
    EXPECT_TRUE(form.framesearch->isVisible());
    form.cmbsearchin->setCurrentText(QStringLiteral("Name"));
    form.txtsearchfor->setText(QStringLiteral("r2"));
    // The search is started from the first cell, so the move to row 1 is the search's own doing.
    // The lower-case r2 finds R2.
    form.fg1->setCurrentCell(0, 0);
    QTest::mouseClick(form.cmdfind, Qt::LeftButton);
    EXPECT_EQ(form.fg1->currentRow(), 1);
    EXPECT_EQ(form.cmdfind->text(), u"Find Next");
    form.txtsearchfor->setText(QStringLiteral("zz"));
    ui().expectMessage(QStringLiteral("Text not found ?"));
    QTest::mouseClick(form.cmdfind, Qt::LeftButton);
    // After a miss the button goes back to Find, so the next press starts a new search and does
    // not continue the old one.
    EXPECT_EQ(form.cmdfind->text(), u"Find");
    QTest::keyClick(form.txtsearchfor, Qt::Key_Escape);
    EXPECT_FALSE(form.framesearch->isVisible());

    ui().expectMessage(QStringLiteral("Are you Sure You Want to save"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Data Saved Successfully"));
    QTest::mouseClick(form.cmdsave, Qt::LeftButton);
    // Two rows come from typed rates (2500 and 4000), one from F4 (R3 under GEN) and one was there
    // from the start (R2 under GEN).
    EXPECT_EQ(roomTypeRates(), (QStringList{"R2|DLX|2500", "R2|GEN|0", "R3|DLX|4000", "R3|GEN|0"}))
        << "F7 removed R1's ICU rate; F wrote nothing";
    EXPECT_FALSE(form.cmdsave->isEnabled());
    QTest::keyClick(form.fg1, Qt::Key_F2); // Save is disabled: nothing asked

    // Reload returns the form to its starting state, with the department open for entry again and
    // the grid hidden.
    QTest::mouseClick(form.cmdreload, Qt::LeftButton);
    EXPECT_TRUE(form.tdept->isEnabled());
    EXPECT_EQ(form.tdept->text(), u"");
    EXPECT_FALSE(form.fg1->isVisible());
}

TEST_F(RateFormsTest, CodeNameAndRateStayInSightWhenTheListScrollsSidewaysAndTheListFollowsTheFormsSize)
{
    // Twelve more room types, W01 to W12, make the grid wider than the form; without them there
    // would be nothing to scroll.
    for (int i = 1; i <= 12; ++i)
        run(QStringLiteral("INSERT INTO RTYPE (code, name) VALUES (?, ?)"),
            {QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Ward %1").arg(i)});
    frmmanageservice form;
    showRateList(form, QStringLiteral("RAD"), QString());
    QTableWidget* grid = form.fg1;
    // The frozen columns are a second view laid over the grid's left edge. Its width has to follow
    // the first three columns exactly, or it would hide part of a rate or leave a gap.
    const FrozenColumns* frozen = FrozenColumns::of(grid);
    ASSERT_NE(frozen, nullptr);
    const int frozenWidth = grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2);
    EXPECT_EQ(frozen->frozenWidth(), frozenWidth);

    // The End key goes to the last room type: the grid scrolls, code, name and rate stay.
    grid->setFocus();
    grid->setCurrentCell(1, form.colRoomType);
    QTest::keyClick(grid, Qt::Key_End);
    ASSERT_EQ(grid->currentColumn(), grid->columnCount() - 1);
    EXPECT_GT(grid->horizontalScrollBar()->value(), 0) << "scrolled sideways";
    const QTableView* view = frozen->view();
    EXPECT_TRUE(view->isVisible());
    // The overlay itself must not scroll: its first column stays at 0 while the grid behind it has
    // moved.
    EXPECT_EQ(view->horizontalHeader()->sectionPosition(0), 0);
    // Reads the cell under a point just inside the second row. R2 there proves that the overlay
    // shows the codes at its left edge and has its rows at the same height as the grid.
    EXPECT_EQ(view->model()->data(view->indexAt(QPoint(5, view->rowViewportPosition(1) + 2))).toString(), u"R2");
    EXPECT_EQ(view->rowViewportPosition(1), grid->rowViewportPosition(1)) << "rows side by side";
    saveScreenshot(form, QStringLiteral("frmmanageservice scrolled sideways"));

    // Left back to the first room type: it comes out from under the frozen columns whole.
    for (int c = grid->columnCount() - 1; c > form.colRoomType; --c)
        QTest::keyClick(grid, Qt::Key_Left);
    ASSERT_EQ(grid->currentColumn(), form.colRoomType);
    EXPECT_GE(grid->columnViewportPosition(form.colRoomType), frozenWidth);
    // A click on a frozen name makes that row current in the grid, which keeps the focus.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 1)).center());
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_TRUE(grid->hasFocus());

    // Above the designed size the grid takes the width less 500 twips and half the height.
    form.resize(1400, 900);
    // At 1400 by 900 the height is 900 / 2 = 450. The 500 twips are converted to pixels before
    // they are taken off the width.
    EXPECT_EQ(grid->width(), 1400 - px(500));
    EXPECT_EQ(grid->height(), 450);
    // QRect::bottom() is the last row of pixels inside the rectangle, so 1 is added to reach the
    // edge from which the gap is measured.
    EXPECT_EQ(form.Frame3->y(), grid->geometry().bottom() + 1 + px(20));
    EXPECT_EQ(frozen->view()->height(), grid->viewport()->height() + grid->horizontalHeader()->height())
        << "the frozen columns run the grid's height";
}

TEST_F(RateFormsTest, ADepartmentsListForEightRoomTypesIsSavedAndPrinted)
{
    initPrinterCodes();
    // Five room types on top of the three in place make the eight; with the five fixed columns the
    // grid has 13.
    run(QStringLiteral("INSERT INTO RTYPE (code, name) VALUES ('SEMI', 'Semi Private'), ('PVT', 'Private'), "
                       "('SUITE', 'Suite'), ('NICU', 'Neonatal'), ('DAY', 'Day Care')"));
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN1', 'R1', 'X1', 450, ''), ('PN1', 'R1', 'X1', 0, 'ICU')"));
    frmmanageservice form;
    showRateList(form, QStringLiteral("RAD"), QStringLiteral("PN1"));
    ASSERT_EQ(form.fg1->columnCount(), 5 + 8);
    typeCell(form, form.fg1, 1, form.colPanelCode, QStringLiteral("US1"));
    typeCell(form, form.fg1, 1, form.colPanelRate, QStringLiteral("1100"));
    // Fills R3 from column 6 to column 12 with 2600 up to 3200, a different rate in each, so a
    // swapped column shows in the print. Column 5 is left blank.
    for (int c = 6; c < 13; ++c)
        typeCell(form, form.fg1, 2, c, QString::number(2000 + c * 100));
    // R1 gets a free rate in a column where it had no row, so the F4 cell adds one more row to the
    // count below.
    form.fg1->setCurrentCell(0, 8);
    QTest::keyClick(form.fg1, Qt::Key_F4);
    QTest::keyClick(&form, Qt::Key_F5);
    EXPECT_TRUE(form.framewidthset->isVisible());
    form.kvlname->setText(QStringLiteral("12"));

    const QString out = QDir(home()).filePath(QStringLiteral("pricelist.txt"));
    // Printing to text asks for a file name through another form. The scripted opener answers with
    // a path in the test's own folder.
    ScriptedFormOpener::install().expect(QStringLiteral("fileName"), {{QStringLiteral("filname"), out}});
    form.PrintFrame1->setOutputKind(reportKind::TextPrint);
    QTest::mouseClick(form.PrintFrame1->cmdPrint, Qt::LeftButton);
    // Nothing was saved explicitly before this. The 11 rows are R1's two from the start and its F4
    // cell, R2's general rate and R3's seven.
    EXPECT_EQ(panelRates(QStringLiteral("PN1")).size(), 11) << "the print saved the grid first";
    EXPECT_EQ(rows(QStringLiteral("PANELSERVRATE"), QStringLiteral("icode = 'R3'")), 7);
    QFile printed(out);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    QByteArray bytes = printed.readAll();
    // The print carries the current date, so it is replaced before the comparison; otherwise the
    // golden file would match on one day only.
    bytes.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1(), "<today>");
    EXPECT_TRUE(matchesGoldenBytes(bytes, QStringLiteral("rate_list_eight_room_types.txt")));
}

TEST_F(RateFormsTest, APanelsServiceRatesTakeTheBulkKeysTheImportAndEscape)
{
    run(QStringLiteral("INSERT INTO PANELSERVRATE (panel, icode, pcode, rate, rtype) VALUES "
                       "('PN2', 'R1', 'A', 350, ''), ('PN2', 'R2', 'B', -1, ''), ('PN1', 'R3', 'C', 2800, '')"));
    Panelservicerate form;
    form.panel = QStringLiteral("PN1");
    // The panel has to be set before load(), which reads the rates for it. The rows are L1, R1, R2
    // and R3, in that order.
    form.load();
    show(form);
    EXPECT_EQ(form.Label2->text(), u"PN1");
    EXPECT_EQ(form.fg1->rowCount(), 4);
    EXPECT_EQ(cell(form.fg1, 3, 3), u"2800");
    EXPECT_EQ(cell(form.fg1, 0, 3), u"") << "no row: blank on every engine";

    // F4 asked and answered No: nothing.
    form.fg1->setFocus();
    ui().expectMessage(QStringLiteral("-1 in All UNModified"), MsgResult::No);
    QTest::keyClick(form.fg1, Qt::Key_F4);
    EXPECT_EQ(cell(form.fg1, 0, 3), u"");

    // Command5 opens the list of panels and stays in it, so the choice of PN2 is prepared before
    // the click, as is the answer to the question that follows.
    modal().expectForm(QStringLiteral("lISTfORM"), [](QWidget* list) {
        QTest::keyClicks(static_cast<lISTfORM*>(list)->grid(), QStringLiteral("pn2"));
        QTest::keyClick(static_cast<lISTfORM*>(list)->grid(), Qt::Key_Return);
    });
    ui().expectMessage(QStringLiteral("Do You Want To Import the Rate of Other panels to PN1"), MsgResult::Yes);
    QTest::mouseClick(form.Command5, Qt::LeftButton);
    EXPECT_EQ(cell(form.fg1, 1, 3), u"350");
    // Column 5 shows the mark of a changed row. The import sets it just as typing would, and F4
    // below passes over rows that carry it.
    EXPECT_EQ(cell(form.fg1, 1, 5), u"Y");
    EXPECT_EQ(cell(form.fg1, 2, 3), u"") << "the other panel's -1 is not copied";

    // The click on the import button may have taken the focus, and F4 is meant for the grid.
    form.fg1->setFocus();
    ui().expectMessage(QStringLiteral("-1 in All UNModified"), MsgResult::Yes);
    QTest::keyClick(form.fg1, Qt::Key_F4);
    // This time the answer is Yes: the blank row of L1 gets -1, while the imported 350 and the
    // stored 2800 are left as they are.
    EXPECT_EQ(cell(form.fg1, 0, 3), u"-1");
    EXPECT_EQ(cell(form.fg1, 1, 3), u"350");
    EXPECT_EQ(cell(form.fg1, 3, 3), u"2800") << "a rate stays";

    form.Text2->setText(QStringLiteral("r3"));
    QTest::mouseClick(form.Command3, Qt::LeftButton);
    EXPECT_EQ(form.fg1->currentRow(), 3);

    QTest::mouseClick(form.Command1, Qt::LeftButton);
    // L1 and R2 were filled with -1 but had no row, so nothing is written for them. R1's row is
    // new and carries the panel code A that came with the imported rate.
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), (QStringList{"R1||350|A", "R3||2800|C"}))
        << "-1 over no row is no change: both mean no rate of its own";
    EXPECT_FALSE(form.isVisible());

    // A second form on the same panel, for the key that sets all rows. F8 puts -1 over R3's 2800
    // on the screen, and Escape has to drop it with no question about unsaved changes.
    Panelservicerate again;
    again.panel = QStringLiteral("PN1");
    again.load();
    show(again);
    again.fg1->setFocus();
    ui().expectMessage(QStringLiteral("-1 in All Services"), MsgResult::Yes);
    QTest::keyClick(again.fg1, Qt::Key_F8);
    QTest::keyClick(again.fg1, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(generalRate(QStringLiteral("R3")), u"2800") << "Escape saves nothing";
}

TEST_F(RateFormsTest, ThePanelRoomTypeGridRefusesASaveWithoutAPanelAndClearsAfterASave)
{
    frmpanelrtypservrate form;
    // The headings are there as soon as the grid is built, before a department or panel is chosen.
    // Here they are the room types' codes, where the service rate list shows their names.
    form.mshflexgridload();
    show(form);
    QStringList headings;
    for (int c = 0; c < form.fg1->columnCount(); ++c)
        headings.append(form.fg1->horizontalHeaderItem(c)->text());
    EXPECT_EQ(headings, (QStringList{"Code", "Service", "Rate", "Panel Code", "Panel Rate", "DLX", "GEN", "ICU"}));
    // The missing panel is noticed before the question whether to save, so this message is the one
    // box announced for the click.
    ui().expectMessage(QStringLiteral("Please Enter The Panel Code"));
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("PANELSERVRATE")), 0);

    typeAndLeave(form.tdept, QStringLiteral("RAD"));
    typeAndLeave(form.tpanel, QStringLiteral("PN1"));
    EXPECT_EQ(form.panelname->text(), u"Star Health");
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_EQ(form.captionlbl->text(), u"Grid Loaded");
    // Column 7 is ICU, the last one. The next row is entered at its panel code, column 3, unlike
    // the rate list, which goes on to the first room-type rate.
    typeCell(form, form.fg1, 0, 7, QStringLiteral("700"));
    EXPECT_EQ(form.fg1->currentRow(), 1);
    EXPECT_EQ(form.fg1->currentColumn(), 3) << "on to the next row's panel code";
    // Answering No must leave the typed 700 in the grid, because the next save writes it without
    // typing it again.
    ui().expectMessage(QStringLiteral("Are you Sure You Want to save"), MsgResult::No);
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("PANELSERVRATE")), 0);
    ui().expectMessage(QStringLiteral("Are you Sure You Want to save"), MsgResult::Yes);
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    // One changed cell gives one row. R1 has no panel code, so the code is stored empty, and no
    // general rate is created beside it.
    EXPECT_EQ(panelRates(QStringLiteral("PN1")), QStringList{"R1|ICU|700|"});
    EXPECT_EQ(form.captionlbl->text(), u"Grid Saved");
    // The form empties itself after a save, panel included, so rates typed next cannot land in the
    // panel just finished.
    EXPECT_EQ(form.fg1->rowCount(), 0);
    EXPECT_EQ(form.tpanel->text(), u"");

    registerPanelForms();
    // Now the form is opened by name, as the program opens it. The handler is set first and closes
    // the form with Escape, since a modal openForm does not return before that.
    modal().expectForm(QStringLiteral("frmpanelrtypservrate"),
                       [](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    openForm(QStringLiteral("frmpanelrtypservrate"), {}, true);
}

} // namespace
} // namespace vitalora::test
