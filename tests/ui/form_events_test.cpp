// Mouse-wheel paging of grids through the form event hook: a turn over the picker's grid pages it
// whichever control has the focus, an open combo box list keeps the wheel, the top row stays
// within the rows, and the hook comes off when the picker closes.

#include "search_list_fixture.h"

#include "data/queries.h"
#include "ui/form_events.h"
#include "ui/multi_select_form.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

namespace vitalora::test {
namespace {

// A wheel turn at the screen point, delivered to the widget as Qt delivers it.
void turnWheel(QWidget* target, const QPoint& global, int delta)
{
    QWheelEvent wheel(QPointF(target->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

class WheelTest : public DepartmentsTest {
protected:
    void TearDown() override
    {
        picker.reset();
        DepartmentsTest::TearDown();
    }

    void open(int extraRows)
    {
        for (int i = 1; i <= extraRows; ++i)
            addDepartment(QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Ward %1").arg(i), 10 + i);
        rows = openRecordset(SqlFragment(QStringLiteral("select code, name from DMAST order by code ASC")));
        picker = std::make_unique<MULSEL>();
        picker->QUERY = SqlFragment(QStringLiteral("select code, name from DMAST"));
        picker->currord = QStringLiteral("code");
        picker->rs2 = &rows;
        picker->formuse();
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
        text = picker->findChild<QLineEdit*>(QStringLiteral("txtSearchText"));
        text->setFocus();
        ASSERT_EQ(picker->focusWidget(), text);
    }
    QTableView* grid() const { return picker->grid(); }
    QPoint overGrid() const { return grid()->viewport()->mapToGlobal(grid()->viewport()->rect().center()); }
    int top() const { return gridTopRow(grid()); }
    // The row a page down from the top: the last row the grid shows, even in part.
    int lastShown() const { return grid()->rowAt(grid()->viewport()->height() - 1); }

    Recordset rows;
    std::unique_ptr<MULSEL> picker;
    QLineEdit* text = nullptr;
};

TEST_F(WheelTest, ATurnOverTheGridPagesItWhileATextBoxHasTheFocus)
{
    open(200);
    ASSERT_EQ(top(), 0);
    const int page = lastShown();
    ASSERT_GT(page, 5);

    // Over the grid, as Qt delivers it.
    turnWheel(grid()->viewport(), overGrid(), -120);
    EXPECT_EQ(top(), page) << "one page towards the end";
    EXPECT_EQ(picker->focusWidget(), text);
    // To the text box with the focus, the pointer over the grid.
    turnWheel(text, overGrid(), 120);
    EXPECT_EQ(top(), 0) << "one page back";
    EXPECT_EQ(text->text(), u"");

    // Half notches add up to one page.
    turnWheel(grid()->viewport(), overGrid(), -60);
    EXPECT_EQ(top(), 0);
    turnWheel(grid()->viewport(), overGrid(), -60);
    EXPECT_EQ(top(), page);

    // The wheel over the text box itself, or away from the grid, leaves the grid alone.
    turnWheel(text, text->mapToGlobal(text->rect().center()), -120);
    EXPECT_EQ(top(), page);
    turnWheel(picker.get(), picker->mapToGlobal(QPoint(5, picker->height() - 5)), -120);
    EXPECT_EQ(top(), page);
}

TEST_F(WheelTest, TheTopRowStaysWithinTheRows)
{
    open(200);
    turnWheel(grid()->viewport(), overGrid(), 120);
    EXPECT_EQ(top(), 0) << "away from the user on the first page";
    for (int i = 0; i < 60; ++i)
        turnWheel(grid()->viewport(), overGrid(), -120);
    const int last = top();
    EXPECT_EQ(last, grid()->verticalScrollBar()->maximum()) << "towards the user on the last page";
    EXPECT_EQ(grid()->rowAt(grid()->viewport()->height() - 1), 205);
    turnWheel(grid()->viewport(), overGrid(), -120);
    EXPECT_EQ(top(), last);
}

TEST_F(WheelTest, AnOpenComboBoxListKeepsTheWheel)
{
    open(200);
    auto* column = picker->findChild<QComboBox*>(QStringLiteral("cmbSearchon"));
    column->setFocus();
    column->showPopup();
    ASSERT_TRUE(column->view()->isVisible());
    turnWheel(column, overGrid(), -120);
    EXPECT_EQ(top(), 0);
    column->hidePopup();
    turnWheel(column, overGrid(), -120);
    EXPECT_GT(top(), 0) << "with the list closed the grid pages";
}

TEST_F(WheelTest, TheHookComesOffWhenThePickerCloses)
{
    open(200);
    QTest::keyClick(text, Qt::Key_F5);
    ASSERT_FALSE(picker->isVisible());
    picker->show();
    text->setFocus();
    turnWheel(text, overGrid(), -120);
    EXPECT_EQ(top(), 0);
}

TEST(GridPagingTest, PagesClampAndAGridThatShowsEverythingStays)
{
    QStandardItemModel model(100, 2);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int page = grid.rowAt(grid.viewport()->height() - 1);
    scrollGridByWheel(&grid, 0, -120, 0, 0);
    EXPECT_EQ(gridTopRow(&grid), page);
    scrollGridByWheel(&grid, 0, 240, 0, 0);
    EXPECT_EQ(gridTopRow(&grid), 0) << "only the sign counts";
    scrollGridByWheel(&grid, 0, 120, 0, 0);
    EXPECT_EQ(gridTopRow(&grid), 0);

    model.setRowCount(3);
    scrollGridByWheel(&grid, 0, -120, 0, 0);
    EXPECT_EQ(gridTopRow(&grid), 0);
    model.setRowCount(0);
    scrollGridByWheel(&grid, 0, -120, 0, 0);
    EXPECT_EQ(gridTopRow(&grid), -1);
}

TEST(GridPagingTest, APointOnTheEdgeIsInTheWindow)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* child = new QWidget(&window);
    child->setGeometry(10, 20, 50, 30);
    child->show();
    const QPoint at = child->mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(isPointInWindow(child, at.x(), at.y()));
    EXPECT_TRUE(isPointInWindow(child, at.x() + 50, at.y() + 30));
    EXPECT_FALSE(isPointInWindow(child, at.x() + 51, at.y()));
    EXPECT_FALSE(isPointInWindow(child, at.x(), at.y() - 1));
    EXPECT_FALSE(isPointInWindow(nullptr, at.x(), at.y()));
}

}  // namespace
}  // namespace vitalora::test
