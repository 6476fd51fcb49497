// The department search list: its order buttons, type-ahead on a text order column only, Enter,
// and its letter-case Find.

#include "search_list_fixture.h"

#include "ui/department_list_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives dptlist with key strokes and clicks over a recordset that the test owns. The list moves
// that same recordset, so currentCode() shows where the list stands, even after it has closed.
// Each test calls open() first, since the form exists only from then on.
class DepartmentListTest : public DepartmentsTest {
protected:
    // corder is the name the form shows and searches by, orderColumn the one the rows are really
    // sorted on. The two must name the same column.
    void open(const QString& corder, const QString& orderColumn)
    {
        rows = openRecordset(SqlFragment(QStringLiteral("select name,code,ordno from DMAST order by ") + orderColumn));
        list = std::make_unique<dptlist>();
        list->rs1 = &rows;
        list->ordstr = QStringLiteral("CODE`NAME");
        // Without an order clause, since the order buttons read the rows again in another order.
        list->sqlquery = SqlFragment(QStringLiteral("select name,code,ordno from DMAST"));
        list->corder = corder;
        list->show();
    }
    QString label(const char* name) const
    {
        return list->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QString currentCode() const { return rows.value(QStringLiteral("code")).toString(); }

    // Declared before the list, which keeps a pointer to it, so that it is destroyed after the
    // list.
    Recordset rows;
    std::unique_ptr<dptlist> list;
};

TEST_F(DepartmentListTest, TypeAheadOnTheOrderColumnAndEnterCloses)
{
    open(QStringLiteral("Name"), QStringLiteral("NAme"));
    EXPECT_EQ(label("Label3"), u"Current Order  Name");
    EXPECT_EQ(list->findChild<QPushButton*>(QStringLiteral("Command0_2"))->text(), u"NAME");
    // No name begins with "gex", so the x is dropped and the prefix stays "ge".
    QTest::keyClicks(list->grid(), QStringLiteral("gex"));
    EXPECT_EQ(currentCode(), u"D05");
    EXPECT_EQ(label("Label1"), u"ge");
    EXPECT_EQ(list->grid()->currentIndex().row(), 4);

    auto* text = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QTest::keyClicks(text, QStringLiteral("d"));
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(label("Label1"), u"ge") << "the text box keeps its keys";
    EXPECT_TRUE(list->isVisible());

    QTest::keyClick(list->grid(), Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(currentCode(), u"D05");
}

TEST_F(DepartmentListTest, ANumericOrderColumnHasNoTypeAhead)
{
    open(QStringLiteral("ordno"), QStringLiteral("ordno"));
    // D04 or any other row could be meant, but a numeric order column takes no prefix at all.
    QTest::keyClicks(list->grid(), QStringLiteral("4"));
    QTest::keyClick(list->grid(), Qt::Key_Return);
    EXPECT_EQ(label("Label1"), u"");
    EXPECT_TRUE(list->isVisible()) << "Enter does nothing at window level either";
}

TEST_F(DepartmentListTest, OrderButtonsReadTheRowsAgain)
{
    open(QStringLiteral("Name"), QStringLiteral("NAme"));
    list->findChild<QPushButton*>(QStringLiteral("Command0_1"))->click();
    EXPECT_EQ(list->corder, u"CODE");
    EXPECT_EQ(label("Label3"), u"Current Order CODE");
    EXPECT_EQ(codes(rows), u"D01 D02 D03 D04 D05 d06");
    EXPECT_TRUE(rows.isUpdatable());
    // Back to the first row, so that reaching D04 proves the typing moved it.
    rows.moveFirst();
    // Type-ahead ignores case, unlike Find below.
    QTest::keyClicks(list->grid(), QStringLiteral("d04"));
    EXPECT_EQ(currentCode(), u"D04");
}

TEST_F(DepartmentListTest, FindComparesLetterCaseAndNeverMatchesNumbers)
{
    open(QStringLiteral("Name"), QStringLiteral("NAme"));
    auto* columns = list->findChild<QListWidget*>(QStringLiteral("List1"));
    auto* text = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* find = list->findChild<QPushButton*>(QStringLiteral("seek"));
    // The entries follow the query's columns: 0 is name, 2 is ordno.
    columns->setCurrentRow(0);
    text->setText(QStringLiteral("Den"));
    find->click();
    EXPECT_EQ(currentCode(), u"D03");
    text->setText(QStringLiteral("den"));
    ui().expectMessage(QStringLiteral("Value not found"));
    find->click();
    EXPECT_EQ(currentCode(), u"D03");
    columns->setCurrentRow(2);
    // The current row, D03, has ordno 2, and still Find reports no match.
    text->setText(QStringLiteral("2"));
    ui().expectMessage(QStringLiteral("Value not found"));
    find->click();
}

}  // namespace
}  // namespace vitalora::test
