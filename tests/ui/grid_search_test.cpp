// The find box over a grid: which columns it offers, how a row matches, where a search starts and
// wraps, its messages, its keys, and closing with the calling window.

#include "form_fixture.h"

#include "ui/grid_search.h"
#include "ui/grid_search_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// The matching rule is checked first on its own with a table of pairs, then the find box is worked
// over a real four-row grid. There open() shows the box without blocking and looks up its
// controls, search() fills them and clicks a button, and the result is read from the grid's
// current cell. That cell is also where "find next" starts, so the order of searches within a test
// matters. The modal case skips open() and scripts the box through a handler.
TEST(GridCellMatches, ContainsIgnoringCaseOrEqualNonZeroNumbers)
{
    struct Case {
        const char* cell;
        const char* find;
        bool matches;
    };
    // Text containment comes first: "125" holds "25". Equal numbers also match, so "1,250.00"
    // matches "1250" despite the comma. Zero is excluded by value: "0.00" matches "0" only as
    // text, and "0" does not match "0.0".
    const Case cases[] = {
        {"abc", "ABC", true},     {"x-ray chest", "RAY", true}, {"25.00", "25", true},  {"125", "25", true},
        {"1,250.00", "1250", true}, {"30", "25", false},        {"0.00", "0", true},    {"", "0", false},
        {"0", "0.0", false},      {"abc", "0", false},          {"anything", "", true}, {"12", "12.0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridCellMatches(QString::fromLatin1(c.cell), QString::fromLatin1(c.find)), c.matches)
            << '"' << c.cell << "\" for \"" << c.find << '"';
}

class GridSearchTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        grid = add<QTableWidget>(QStringLiteral("fgReport"));
        grid->setColumnCount(5);
        // The blanks around Name must be trimmed in the list. The empty title, the hidden column 3
        // and the zero width of column 4 are three separate reasons for a column not to be
        // offered.
        grid->setHorizontalHeaderLabels({QStringLiteral(" Name "), QStringLiteral(""), QStringLiteral("Amount"),
                                         QStringLiteral("Code"), QStringLiteral("Ward")});
        grid->setColumnHidden(3, true);
        grid->setColumnWidth(4, 0);
        // Row order matters: in Amount, 125 and 25.00 both match 25 with 30 between them, so a
        // search has a row to skip and a reason to wrap.
        const char* rows[][5] = {{"abc clinic", "x", "125", "C1", "W"},
                                 {"Xray", "x", "30", "C2", "W"},
                                 {"ECG", "x", "25.00", "C3", "W"},
                                 {"CBC", "x", "0.00", "C4", "W"}};
        grid->setRowCount(4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QString::fromLatin1(rows[r][c])));
        showForm();
    }
    void TearDown() override
    {
        // Deleted before the base fixture tears down. If closing already destroyed the box, the
        // QPointer is null and the delete does nothing.
        delete box;
        FormTest::TearDown();
    }
    void open()
    {
        box = showGridSearch(grid, form(), false);
        ASSERT_NE(box, nullptr);
        columns = box->findChild<QComboBox*>(QStringLiteral("cmbcolumns"));
        find = box->findChild<QLineEdit*>(QStringLiteral("txtfind"));
        ASSERT_TRUE(columns && find);
    }
    void search(const QString& column, const QString& text, const char* button)
    {
        // findText needs the exact trimmed title; a column that is not offered gives -1, which
        // leaves nothing chosen.
        columns->setCurrentIndex(columns->findText(column));
        find->setText(text);
        // click() runs the search before it returns, so the current row can be read at once.
        box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    int currentRow() const { return grid->currentIndex().row(); }

    QTableWidget* grid = nullptr;
    QPointer<frmSearchonGrid> box;
    QComboBox* columns = nullptr;
    QLineEdit* find = nullptr;
};

TEST_F(GridSearchTest, OffersTheVisibleTitledColumnsWithNoneChosen)
{
    open();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Search Data"));
    ASSERT_EQ(columns->count(), 2);
    EXPECT_EQ(columns->itemText(0), QStringLiteral("Name"));
    EXPECT_EQ(columns->itemText(1), QStringLiteral("Amount"));
    EXPECT_EQ(columns->currentIndex(), -1);
    // Maps a list position to a grid column: entry 1 is Amount, which is grid column 2 because the
    // untitled column 1 was left out.
    EXPECT_EQ(box->getsrchcol(1), 2);

    // Announced before the click, because the message appears while the click is being handled.
    ui().expectMessage(QStringLiteral("Invalid procedure call or argument"));
    box->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();   // no column chosen
}

TEST_F(GridSearchTest, FindsFromTheStartThenOnwardsWithWrapAround)
{
    open();
    search(QStringLiteral("Amount"), QStringLiteral("25"), "cmdFind");
    EXPECT_EQ(currentRow(), 0);   // 125 contains 25
    EXPECT_EQ(grid->currentIndex().column(), 2);
    // Starts after row 0, passes 30 and stops at row 2.
    search(QStringLiteral("Amount"), QStringLiteral("25"), "cmdFindNext");
    EXPECT_EQ(currentRow(), 2);   // 25.00 equals 25
    // From row 2 the search tries 0.00 in the last row, then goes on from the top.
    search(QStringLiteral("Amount"), QStringLiteral("25"), "cmdFindNext");
    EXPECT_EQ(currentRow(), 0);   // wrapped round

    grid->setCurrentCell(3, 0);   // on the last row: that row is tried again first
    search(QStringLiteral("Name"), QStringLiteral("c"), "cmdFindNext");
    EXPECT_EQ(currentRow(), 3);
    // CBC in the last row does not contain ABC, so the search wraps to "abc clinic"; case is
    // ignored.
    search(QStringLiteral("Name"), QStringLiteral("ABC"), "cmdFindNext");
    EXPECT_EQ(currentRow(), 0);
    search(QStringLiteral("Name"), QString(), "cmdFind");   // an empty text matches the first row
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(grid->palette().color(QPalette::Highlight), QColor(200, 200, 200));

    search(QStringLiteral("Amount"), QStringLiteral("0"), "cmdFind");   // zero never matches by value
    EXPECT_EQ(currentRow(), 1);   // 30 contains the character 0

    // Puts the current cell on a known row, so a failed search can be seen to leave it there.
    grid->setCurrentCell(1, 2);
    ui().expectMessage(QStringLiteral("Sorry! The Entered Value Does not exist. Please Change and Retry"));
    search(QStringLiteral("Name"), QStringLiteral("MRI"), "cmdFind");
    EXPECT_EQ(currentRow(), 1);   // unchanged
}

TEST_F(GridSearchTest, KeysOfTheBox)
{
    open();
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    columns->setCurrentIndex(0);
    find->setFocus();
    QTest::keyClicks(find, QStringLiteral("c"));
    // F4 searches from the top and finds "abc clinic"; F3 then goes on past Xray to ECG.
    QTest::keyClick(find, Qt::Key_F4);
    EXPECT_EQ(currentRow(), 0);
    QTest::keyClick(find, Qt::Key_F3);
    EXPECT_EQ(currentRow(), 2);

    QTest::keyClick(find, Qt::Key_Return);   // Enter moves on to "Find"; Enter there presses it
    ASSERT_EQ(QApplication::focusWidget(), box->findChild<QPushButton*>(QStringLiteral("cmdFind")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Row 0 and not row 3 shows that the button searched from the top; going on from row 2 would
    // have reached CBC.
    EXPECT_EQ(currentRow(), 0);

    QTest::keyClick(find, Qt::Key_Escape);
    // Holds whether closing destroys the box or only hides it.
    EXPECT_FALSE(box && box->isVisible());
}

TEST_F(GridSearchTest, ClosesWithTheCallingWindow)
{
    open();
    EXPECT_TRUE(box->isVisible());
    form()->close();
    EXPECT_FALSE(box && box->isVisible());
}

TEST_F(GridSearchTest, ModalBoxReturnsWhenClosed)
{
    // The handler is set up first because the modal call does not return until the box closes. Its
    // last click, on cmdCancel, is what ends the call.
    modal().expectForm(QStringLiteral("frmSearchonGrid"), [](QWidget* shown) {
        auto* columnBox = shown->findChild<QComboBox*>(QStringLiteral("cmbcolumns"));
        columnBox->setCurrentIndex(0);
        shown->findChild<QLineEdit*>(QStringLiteral("txtfind"))->setText(QStringLiteral("ecg"));
        shown->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
        shown->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    // A modal call has no box left to hand back, so it returns null; the row it found stays
    // current in the grid.
    EXPECT_EQ(showGridSearch(grid, form(), true), nullptr);
    EXPECT_EQ(currentRow(), 2);
}

}  // namespace
}  // namespace vitalora::test
