// The panel adjustment window driven by keys: Add, the panel checked on leaving, Show, F5 and F7,
// a share typed into the grid with the over-balance question, the mode box, OK and its refusals,
// browsing, the list and the delete.

#include "support/hospital_rows.h"
#include "core/money_acts.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "panels/panel_adjustment_form.h"
#include "ui/form_runner.h"
#include "ui/grid_cell_editor.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs one set-up statement through the program's own executeQuery. The values are bound to the
// question marks in their order; the empty default serves statements that carry everything in
// their text.
void adjustSql(const QString& text, const QVariantList& values = {})
{
    executeQuery(SqlFragment(text, values));
}

// Each test starts from three bills of panel P1 dated 1, 2 and 3 March 2024. The listing runs by
// bill date, so the tests address bills by grid row: 0 is IP01, 1 is OP03, 2 is OP02 and 3 is the
// empty row. Changing a date here moves the bills under every test that uses those rows.
class PanelAdjustmentFormTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A save draws the numbers of its credit rows from the PAD series, so the counter has to
        // stand before the first OK.
        adjustSql(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('PAD', 'PD00001')"));
        adjustSql(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('LNO', 'L00000001')"));
        adjustSql(QStringLiteral("insert into PANEL (code, Name) values ('P1', 'Star Health')"));
        // Only IP01 gets a receipt further down, so the balances to expect are 5000 - 1000 = 4000
        // for IP01, 800 for OP03 and 1200 for OP02. The pcode is C plus the registration and no
        // PATIENT row is written for it here, which is why the grid's name column shows CIP01.
        const struct {
            const char* patno;
            const char* typ;
            double amt;
            int day;
        } bills[] = {{"IP01", "I", 5000, 1}, {"OP03", "O", 800, 2}, {"OP02", "G", 1200, 3}};
        for (const auto& b : bills)
            adjustSql(QStringLiteral("insert into BILLS (patno, typ, panel, pcode, billno, amt, bdate) values (?, ?, 'P1', ?, ?, ?, ?)"),
                      {QString::fromLatin1(b.patno), QString::fromLatin1(b.typ), QStringLiteral("C") + QString::fromLatin1(b.patno),
                       QStringLiteral("B") + QString::fromLatin1(b.patno), b.amt,
                       QDateTime(QDate(2024, 3, b.day), QTime(10, 0))});
        // Each bill's one line: what it charges, which bounds what it may be credited.
        for (const auto& b : bills)
            billLineRow(QString::fromLatin1(b.patno), QStringLiteral("1"), QStringLiteral("CONS"), b.amt,
                        QDateTime(QDate(2024, 3, b.day), QTime(10, 0)))
                .write();
        adjustSql(QStringLiteral("insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, bdate, cancel) "
                                 "values ('IP01', 1, 'C', 'R1', 'AD', 1000, ?, 'N')"),
                  {QDateTime(QDate(2024, 3, 1), QTime(11, 0))});
    }

    // Add, the panel typed and left, the March dates, Show: the three bills listed.
    static void showActive(frmPanelAdjust& form)
    {
        form.show();
        form.activateWindow();
        // Focus checks and key handling need an active window. The ASSERT only leaves this helper,
        // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Leaves the form in entry mode with the bills listed, none marked, and the grid focused, so
    // that a test can send keys straight to fg1. It needs an empty PAYADJUST, because it insists
    // on the number 000001.
    void listMarch(frmPanelAdjust& form)
    {
        QTest::mouseClick(form.cmdNew, Qt::LeftButton);
        ASSERT_EQ(form.txtSNo->text(), u"000001");
        ASSERT_TRUE(form.Frame4->isVisible());
        ASSERT_TRUE(form.txtpanel->hasFocus());
        QTest::keyClicks(form.txtpanel, QStringLiteral("p1"));
        // Tab makes the box lose focus, and that is when the panel is looked up: the typed p1
        // comes back as P1 with its name in the label.
        QTest::keyClick(form.txtpanel, Qt::Key_Tab);
        EXPECT_EQ(form.txtpanel->text(), u"P1");
        EXPECT_EQ(form.lblpanelname->text(), u"Star Health");
        form.fromDate->setDate(QDate(2024, 3, 1));
        form.ToDate->setDate(QDate(2024, 3, 31));
        QTest::mouseClick(form.cmdshow, Qt::LeftButton);
        ASSERT_EQ(form.fg1->rowCount(), 4) << "three bills and the empty row";
        form.fg1->setFocus();
    }
    // A cell without an item reads as empty text, so a check for an empty mark holds whether the
    // grid has a blank item there or none.
    static QString at(const frmPanelAdjust& form, int row, int column)
    {
        const QTableWidgetItem* item = form.fg1->item(row, column);
        return item ? item->text() : QString();
    }
    // Counts the credit rows of all adjustments together, not those of one number; a test with two
    // saved adjustments has to allow for both.
    static double credits() { return countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"), SqlFragment(QStringLiteral("ptype = 'CA'"))); }
};

TEST_F(PanelAdjustmentFormTest, TheClerkMarksBillsTypesASharePicksTheModeAndSaves)
{
    frmPanelAdjust form;
    ASSERT_NO_FATAL_FAILURE(showActive(form));
    QTest::mouseClick(form.cmdNew, Qt::LeftButton);
    // The expected message is set before the click, since it is raised and answered while the
    // click is being handled.
    ui().expectMessage(QStringLiteral("SELECT Panel First"));
    QTest::mouseClick(form.cmdshow, Qt::LeftButton);
    ui().verifyDone();
    ui().expectMessage(QStringLiteral("This  is First Record"));   // the abandoned number had nothing before it
    QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    ui().verifyDone();

    // The cancelled entry used up no number: listMarch asks for 000001 again.
    ASSERT_NO_FATAL_FAILURE(listMarch(form));
    EXPECT_EQ(at(form, 0, frmPanelAdjust::PatNo), u"IP01");
    EXPECT_EQ(at(form, 0, frmPanelAdjust::Balance), u"4000");
    EXPECT_EQ(at(form, 0, frmPanelAdjust::Name), u"CIP01");

    // Row 3 is the empty row below the three bills; it has no balance to take as a share, so it
    // must not be marked.
    form.fg1->setCurrentCell(3, 0);
    QTest::keyClick(form.fg1, Qt::Key_F5);
    EXPECT_EQ(at(form, 3, frmPanelAdjust::Mark), u"") << "F5 on the empty row does nothing";
    form.fg1->setCurrentCell(0, 0);
    QTest::keyClick(form.fg1, Qt::Key_F5);
    EXPECT_EQ(at(form, 0, frmPanelAdjust::Mark), u"*");
    // Marking with F5 proposes the whole balance as the share: 5000 charged less 1000 received is
    // 4000.
    EXPECT_EQ(at(form, 0, frmPanelAdjust::Share), u"4000");
    EXPECT_EQ(form.txtTotalBal->text(), u"4000");

    // A key on an unmarked row marks it and moves to the share; typing there edits the share.
    QTest::keyClick(form.fg1, Qt::Key_Down);
    QTest::keyClick(form.fg1, Qt::Key_5);
    EXPECT_EQ(at(form, 1, frmPanelAdjust::Mark), u"*");
    EXPECT_EQ(form.fg1->currentColumn(), int(frmPanelAdjust::Share));
    // The digit that opens the editor is also its first character, so 9 followed by 00 makes 900,
    // above the 800 balance of OP03, and Return brings up the question.
    QTest::keyClick(form.fg1, Qt::Key_9);
    QWidget* editor = GridCellEditor::of(form.fg1)->editor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("00"));
    ui().expectMessage(QStringLiteral("Adjusted amt can't be greater then Balance"), MsgResult::No);
    QTest::keyClick(editor, Qt::Key_Return);
    ui().verifyDone();
    EXPECT_EQ(at(form, 1, frmPanelAdjust::Share), u"0") << "No: the share above the balance becomes 0";
    // The share cell is selected again so that the next digit lands there wherever Return left the
    // current cell.
    form.fg1->setCurrentCell(1, frmPanelAdjust::Share);
    QTest::keyClick(form.fg1, Qt::Key_3);
    QTest::keyClicks(GridCellEditor::of(form.fg1)->editor(), QStringLiteral("00.50"));
    QTest::keyClick(GridCellEditor::of(form.fg1)->editor(), Qt::Key_Return);
    EXPECT_EQ(at(form, 1, frmPanelAdjust::Share), u"300.50");
    // 4000 of IP01 plus 300.50 of OP03. The total drops the trailing zero, while the cell keeps
    // the two decimals.
    EXPECT_EQ(form.txtTotalBal->text(), u"4300.5");
    saveScreenshot(form, QStringLiteral("frmPanelAdjust"));

    // F7 flips every row: the two marked lose their mark, the third is marked with its balance.
    QTest::keyClick(form.fg1, Qt::Key_F7);
    EXPECT_EQ(at(form, 0, frmPanelAdjust::Mark), u"");
    EXPECT_EQ(at(form, 2, frmPanelAdjust::Share), u"1200");
    // Only OP02 counts now; the shares of the two rows that lost their mark have left the total.
    EXPECT_EQ(form.txtTotalBal->text(), u"1200");
    // IP01 is marked again with its 4000, so OK saves two bills, 4000 + 1200 = 5200, and leaves
    // OP03 out.
    form.fg1->setCurrentCell(0, 0);
    QTest::keyClick(form.fg1, Qt::Key_F5);

    form.txtPMode->setFocus();
    // Selecting the text first makes the typed letter replace the present mode instead of joining
    // it.
    form.txtPMode->lineEdit()->selectAll();
    QTest::keyClicks(form.txtPMode, QStringLiteral("x"));
    ui().expectMessage(QStringLiteral("Payment Mode Can be 'C','B','R','D'"));
    QTest::keyClick(form.txtPMode, Qt::Key_Tab);
    ui().verifyDone();
    EXPECT_TRUE(form.txtPMode->hasFocus()) << "a wrong mode keeps the focus";
    form.txtPMode->lineEdit()->selectAll();
    QTest::keyClicks(form.txtPMode, QStringLiteral("b"));
    QTest::keyClick(form.txtPMode, Qt::Key_Tab);
    EXPECT_EQ(form.txtPMode->currentText(), u"B");
    EXPECT_EQ(form.lblPmode->text(), u"Bank");

    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(form.Frame3->isVisible()) << "saved: back in browse mode";
    EXPECT_FALSE(form.txtpanel->isEnabled());
    // One credit row for each marked bill; the unmarked OP03 gets none.
    EXPECT_EQ(credits(), 2);
    EXPECT_DOUBLE_EQ(toNumber(lookupField(QStringLiteral("bno"), QStringLiteral("000001"), QStringLiteral("PAYADJUST"),
                                          QStringLiteral("TotAmt"))),
                     5200);
    // The window shows the adjustment as saved: the bills' credit notes and balances after it.
    ASSERT_EQ(form.fg1->rowCount(), 3) << "the two bills adjusted and the empty row";
    QStringList shown;
    for (int r = 0; r < 2; ++r)
        shown << at(form, r, frmPanelAdjust::PatNo) + u'|' + at(form, r, frmPanelAdjust::CrNote) + u'|' +
                     at(form, r, frmPanelAdjust::Balance) + u'|' + at(form, r, frmPanelAdjust::Share);
    // Sorted so that the comparison does not hang on the order in which the saved bills are shown.
    shown.sort();
    // Registration, credit note, balance and share. IP01 is 5000 - 1000 - 4000 = 0 and OP02 is
    // 1200 - 1200 = 0, so the balance already includes the credit just saved.
    EXPECT_EQ(shown, (QStringList{"IP01|4000|0|4000", "OP02|1200|0|1200"}));
    EXPECT_EQ(form.txtTotalBal->text(), u"5200");
    // At its size the window fits a 1280 x 800 screen with every column up to the share in sight.
    EXPECT_LE(form.width(), 1280);
    EXPECT_LE(form.height(), 800 - 120) << "room for the title, menu and tool bars";
    // The loop relies on the column enum running without gaps from Date to Share. A column is in
    // sight when its left edge plus its width stays within the viewport.
    for (int c = frmPanelAdjust::Date; c <= frmPanelAdjust::Share; ++c)
        EXPECT_LE(form.fg1->columnViewportPosition(c) + form.fg1->columnWidth(c), form.fg1->viewport()->width()) << c;
    saveScreenshot(form, QStringLiteral("frmPanelAdjust after Ok"));
}

// A share the money rule refuses (past the largest amount) is told at its cell, which stays open
// to be put right; the share then typed is what the credit row stores.
TEST_F(PanelAdjustmentFormTest, AShareBeyondTheLargestAmountIsRefusedAtItsCell)
{
    frmPanelAdjust form;
    ASSERT_NO_FATAL_FAILURE(showActive(form));
    ASSERT_NO_FATAL_FAILURE(listMarch(form));
    ASSERT_EQ(at(form, 1, frmPanelAdjust::PatNo), u"OP03");
    form.fg1->setCurrentCell(1, 0);
    QTest::keyClick(form.fg1, Qt::Key_F5);
    EXPECT_EQ(at(form, 1, frmPanelAdjust::Share), u"800") << "marked with its balance";
    form.fg1->setCurrentCell(1, frmPanelAdjust::Share);
    QTest::keyClick(form.fg1, Qt::Key_1);
    // The cast gives null for any other kind of editor; a line edit is needed because the test
    // selects its text later.
    auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(form.fg1)->editor());
    ASSERT_NE(editor, nullptr);
    // With the opening 1 this makes 123456789012. That is above the balance of 800 too, yet only
    // the message about the largest amount is expected, not the over-balance question.
    QTest::keyClicks(editor, QStringLiteral("23456789012"));
    ui().expectMessage(QStringLiteral("The adjusted amount of OP03 cannot be more than 9,999,999,999.99"));
    QTest::keyClick(editor, Qt::Key_Return);
    ui().verifyDone();
    ASSERT_EQ(GridCellEditor::of(form.fg1)->editor(), editor) << "the cell stays open";
    // The refused text has reached neither the grid nor the total; both still hold the 800 set by
    // F5.
    EXPECT_EQ(at(form, 1, frmPanelAdjust::Share), u"800");
    EXPECT_EQ(form.txtTotalBal->text(), u"800");
    // The refused digits are still in the open editor, so they are selected for the new share to
    // replace them.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("250.75"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(at(form, 1, frmPanelAdjust::Share), u"250.75");
    EXPECT_EQ(form.txtTotalBal->text(), u"250.75");
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(toNumber(lookupField(QStringLiteral("patno"), QStringLiteral("OP03"), QStringLiteral("PAYMENT"),
                                          QStringLiteral("amt"), QStringLiteral("ptype"), QStringLiteral("CA"))),
                     250.75);
}

// Opens the form the way the program does, by name inside an MDI area, because its place and size
// there can differ from those of a form shown on its own.
TEST_F(PanelAdjustmentFormTest, TheWindowOpensWhollyInsideA1280x800ScreenWithEveryColumnInSight)
{
    QMdiArea area;
    area.resize(1280, 760);   // a 1280x800 screen less the menu bar
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    setMdiArea(&area);
    // The area is a local object, so the program's pointer to it must be cleared however the test
    // ends. The guard is declared after the area and therefore runs before the area is destroyed.
    const auto noArea = qScopeGuard([] { setMdiArea(nullptr); });
    // The form has to be registered under its name before openForm can find it.
    registerPanelAdjustmentForm();
    openForm(QStringLiteral("frmPanelAdjust"), {}, false);
    ASSERT_FALSE(area.subWindowList().isEmpty());
    // subWindowList gives the windows in order of creation by default, so the last one is the
    // window just opened.
    QMdiSubWindow* sub = area.subWindowList().last();
    auto* form = qobject_cast<frmPanelAdjust*>(sub->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_LE(sub->geometry().right(), area.viewport()->width());
    EXPECT_LE(sub->geometry().bottom(), area.viewport()->height());
    // The columns are measured with bills listed, as the clerk sees them.
    ASSERT_NO_FATAL_FAILURE(listMarch(*form));
    for (int c = frmPanelAdjust::Date; c <= frmPanelAdjust::Share; ++c)
        EXPECT_LE(form->fg1->columnViewportPosition(c) + form->fg1->columnWidth(c), form->fg1->viewport()->width())
            << "column " << c << " in sight";
    saveScreenshot(area, QStringLiteral("frmPanelAdjust at 1280x800"));
    sub->close();
}

// The bills are listed but none is marked. The refusal must leave the entry as it stands, so that
// the clerk can mark a bill and press OK again.
TEST_F(PanelAdjustmentFormTest, OkWithoutAMarkSaysSoAndStaysInEntryMode)
{
    frmPanelAdjust form;
    ASSERT_NO_FATAL_FAILURE(showActive(form));
    ASSERT_NO_FATAL_FAILURE(listMarch(form));
    ui().expectMessage(QStringLiteral("No Record is marked Unable To Save"));
    QTest::mouseClick(form.cmdOK, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_TRUE(form.Frame4->isVisible());
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYADJUST")), 0);
}

TEST_F(PanelAdjustmentFormTest, BrowsingListingAndDeletingSavedAdjustments)
{
    // Deleting is refused to the role USER, so the delete at the end needs this one.
    setLoggedInRole(QStringLiteral("MANAGER"));
    // Two adjustments are saved through the window, each crediting 100 to OP02. The second still
    // finds a balance of 1100, so neither raises the over-balance question.
    for (const char* bno : {"000001", "000002"}) {
        frmPanelAdjust entry;
        ASSERT_NO_FATAL_FAILURE(showActive(entry));
        QTest::mouseClick(entry.cmdNew, Qt::LeftButton);
        QTest::keyClicks(entry.txtpanel, QStringLiteral("P1"));
        QTest::keyClick(entry.txtpanel, Qt::Key_Tab);
        entry.fromDate->setDate(QDate(2024, 3, 1));
        entry.ToDate->setDate(QDate(2024, 3, 31));
        QTest::mouseClick(entry.cmdshow, Qt::LeftButton);
        entry.fg1->setFocus();
        entry.fg1->setCurrentCell(2, 0);
        QTest::keyClick(entry.fg1, Qt::Key_Return);   // marks OP02 and moves to its share
        QTest::keyClick(entry.fg1, Qt::Key_1);
        QTest::keyClicks(GridCellEditor::of(entry.fg1)->editor(), QStringLiteral("00"));
        QTest::keyClick(GridCellEditor::of(entry.fg1)->editor(), Qt::Key_Return);
        QTest::mouseClick(entry.cmdOK, Qt::LeftButton);
        // The form stays on the number it has just saved, which shows that the numbers run on from
        // one window to the next.
        ASSERT_EQ(entry.txtSNo->text(), QString::fromLatin1(bno));
    }

    frmPanelAdjust form;
    // Loading the saved data puts the form in browse mode, unlike the tests above, which start
    // with Add.
    form.loaddata();
    ASSERT_NO_FATAL_FAILURE(showActive(form));
    EXPECT_EQ(form.txtSNo->text(), u"000002") << "opens on the highest number";
    // The one adjusted bill and the empty row.
    ASSERT_EQ(form.fg1->rowCount(), 2);
    EXPECT_EQ(at(form, 0, frmPanelAdjust::PatNo), u"OP02");
    EXPECT_EQ(at(form, 0, frmPanelAdjust::CrNote), u"200") << "both adjustments' credits";
    // The share is this adjustment's own 100, while the credit note column adds up both
    // adjustments on the bill.
    EXPECT_EQ(at(form, 0, frmPanelAdjust::Share), u"100");
    ui().expectMessage(QStringLiteral("This  is Last Record"));
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    // Going back from the last record raises no message; the single one expected belongs to the
    // step past the end.
    QTest::mouseClick(form.cmdBack, Qt::LeftButton);
    EXPECT_EQ(form.txtSNo->text(), u"000001");
    ui().verifyDone();

    // The choice is set before the click, because the list is answered while the click is being
    // handled.
    modal().expectSearchList(QStringLiteral("000002"));
    QTest::mouseClick(form.cmdList, Qt::LeftButton);
    EXPECT_EQ(form.txtSNo->text(), u"000002");

    ui().expectMessage(QStringLiteral("Are you sure that you wants to delete this records"), MsgResult::Yes);
    QTest::mouseClick(form.cmdDelete, Qt::LeftButton);
    ui().verifyDone();
    EXPECT_EQ(form.txtSNo->text(), u"000002") << "the deleted adjustment stays on the screen";
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYADJUST")), 1);
    // The delete took the credit row of 000002 with its header and left that of 000001.
    EXPECT_EQ(credits(), 1);

    form.setFocus();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace vitalora::test
