// The picker's rules without its window: marking rows and keeping the chosen codes in step, Select
// All and Un Select All, group selection by a condition, find, the selected-items text, the order
// choices and the column widths.

#include "memory_recordset.h"

#include "ui/multi_select.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>

namespace vitalora::test {
namespace {

// The codes come out in the collection's own order, so comparing the result checks the order of
// choosing as well as which codes are held.
QStringList chosenCodes(const Collection<QString>& chosen)
{
    QStringList codes;
    for (const auto& entry : chosen)
        codes.append(entry.value);
    return codes;
}

// Rows: code, name, rate; row 3 has a blank code and row 5 repeats the code of row 1.
class PickerRulesTest : public ::testing::Test {
protected:
    // Row numbers in the tests count from 0 in the order given here. The blank code and the
    // repeated a1 matter most: marking, Select All and group selection all have to pass over both,
    // whatever else the row holds.
    void SetUp() override
    {
        rows = memoryRecordset({{QStringLiteral("code")}, {QStringLiteral("name")}, {QStringLiteral("rate"), ColType::Double}},
                               {{QStringLiteral("A1"), QStringLiteral("Aspirin"), 10.0},
                                {QStringLiteral("b2"), QStringLiteral("Bandage"), 25.0},
                                {QStringLiteral("C3"), QStringLiteral("Cotton"), 5.5},
                                {QStringLiteral(" "), QStringLiteral("Blank code"), 1.0},
                                {QStringLiteral("D4"), QStringLiteral("dressing"), 125.0},
                                {QStringLiteral("a1"), QStringLiteral("Aspirin again"), 10.0}});
        // The model is given the address of the rows member, so a test can assign new contents to
        // rows and hand over the same address again.
        model.setRecordset(&rows);
        model.addPickerColumns(withEdit);
    }

    // Scans from the first row down, so the result is always ascending and says nothing about
    // marking order; chosenCodes shows that.
    QList<int> markedRows() const
    {
        QList<int> marked;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.isMarked(row))
                marked.append(row);
        return marked;
    }

    bool withEdit = false;
    Recordset rows;
    MultiSelectModel model;
    Collection<QString> chosen;
    // Works on the very model and collection declared above, which the tests then inspect
    // directly. It must stay declared after both, since members are initialized in declaration
    // order.
    MultiSelection selection{model, chosen};
};

TEST_F(PickerRulesTest, ToggleMarksOnceACodeAndUnmarksIt)
{
    // Row 1 goes before row 0 so that marking order (b2, A1) differs from grid order (A1, b2).
    EXPECT_EQ(selection.toggle(1), MultiSelection::Toggled::Marked);
    EXPECT_EQ(selection.toggle(0), MultiSelection::Toggled::Marked);
    EXPECT_EQ(chosenCodes(chosen), QStringList({QStringLiteral("b2"), QStringLiteral("A1")})) << "in marking order";
    EXPECT_EQ(model.cellText(1, model.markColumn()), u"*");
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), kMarkedText);
    // Read from another column than the colour above: the styling belongs to the whole row, not to
    // one cell.
    EXPECT_TRUE(model.data(model.index(1, 2), Qt::FontRole).value<QFont>().bold());

    // a1 and A1 count as one code because letter case is ignored. A second mark would leave two
    // marked rows for one chosen code.
    EXPECT_EQ(selection.toggle(5), MultiSelection::Toggled::Unchanged) << "the code a1 is chosen already";
    EXPECT_FALSE(model.isMarked(5));
    EXPECT_EQ(selection.toggle(3), MultiSelection::Toggled::Unchanged) << "a blank code is never chosen";

    EXPECT_EQ(selection.toggle(1), MultiSelection::Toggled::Unmarked);
    EXPECT_EQ(chosenCodes(chosen), QStringList({QStringLiteral("A1")}));
    EXPECT_EQ(model.cellText(1, model.markColumn()), u"");
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::FontRole).isValid()) << "regular weight";
}

TEST_F(PickerRulesTest, SelectAllAndUnSelectAllSkipBlankCodes)
{
    // D4 is chosen first yet ends up last below, so Select All puts the codes in grid order rather
    // than adding to the earlier choice.
    selection.toggle(4);
    // The result is a row index, not a count; the two happen to be equal here, as rows 0, 1, 2 and
    // 4 make four marks.
    EXPECT_EQ(selection.selectAll(), 4) << "the last row marked";
    EXPECT_EQ(chosenCodes(chosen), QStringList({QStringLiteral("A1"), QStringLiteral("b2"), QStringLiteral("C3"),
                                                QStringLiteral("D4")}))
        << "grid order, each code once";
    EXPECT_EQ(markedRows(), QList<int>({0, 1, 2, 4}));

    // Row 5 was never marked, since a1 repeats A1, but it has a code and so still counts as the
    // last row visited.
    EXPECT_EQ(selection.unselectAll(), 5) << "the last row with a code";
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(markedRows().isEmpty());
    EXPECT_EQ(selection.selectedText(), u"");
}

TEST_F(PickerRulesTest, GroupSelectionComparesTheLeadingCharacters)
{
    // The text of the field is cut to the length of the value and compared without regard to
    // letter case. For ">" with "c", Cotton gives "c" and is equal, so only dressing is greater.
    // Rates compare as text too: "1" takes 10 and 125 but not 25. An empty value compares no
    // characters, so every row is equal: "=", ">=" and "<=" take all usable codes, while ">" and
    // "<" take none. An unknown operator or field selects nothing.
    struct Case {
        const char* field;
        const char* op;
        const char* value;
        QStringList codes;
    };
    const QList<Case> cases = {
        {"name", "=", "as", {QStringLiteral("A1")}},   // a1 repeats the code of A1
        {" NAME ", "=", "BAND", {QStringLiteral("b2")}},
        {"name", ">", "c", {QStringLiteral("D4")}},
        {"name", ">=", "Co", {QStringLiteral("C3"), QStringLiteral("D4")}},
        {"name", "<", "B", {QStringLiteral("A1")}},
        {"name", "<=", "Bl", {QStringLiteral("A1"), QStringLiteral("b2")}},   // "BA" and "BL"; the blank code is skipped
        {"rate", "=", "1", {QStringLiteral("A1"), QStringLiteral("D4")}},
        {"name", "=", "", {QStringLiteral("A1"), QStringLiteral("b2"), QStringLiteral("C3"), QStringLiteral("D4")}},
        {"name", ">=", "", {QStringLiteral("A1"), QStringLiteral("b2"), QStringLiteral("C3"), QStringLiteral("D4")}},
        {"name", "<=", "", {QStringLiteral("A1"), QStringLiteral("b2"), QStringLiteral("C3"), QStringLiteral("D4")}},
        {"name", ">", "", {}},
        {"name", "<", "", {}},
        {"name", "like", "A", {}},
        {"nosuchfield", "=", "", {}},
    };
    for (const Case& c : cases) {
        // Each case starts with nothing chosen, as group selection adds to what is there.
        selection.unselectAll();
        const int marked = selection.selectGroup(QString::fromLatin1(c.field), QString::fromLatin1(c.op),
                                                 QString::fromLatin1(c.value));
        EXPECT_EQ(chosenCodes(chosen), c.codes) << c.field << " " << c.op << " '" << c.value << "'";
        // Here the result is the number of rows newly marked, unlike selectAll, which gives a row
        // index.
        EXPECT_EQ(marked, c.codes.size());
    }

    // Codes chosen before stay where they are.
    selection.unselectAll();
    selection.toggle(4);
    // Aspirin and Bandage begin below "C", so A1 and b2 are added behind D4. Select All would have
    // moved D4 to the end.
    selection.selectGroup(QStringLiteral("name"), QStringLiteral("<"), QStringLiteral("C"));
    EXPECT_EQ(chosenCodes(chosen), QStringList({QStringLiteral("D4"), QStringLiteral("A1"), QStringLiteral("b2")}));
}

TEST_F(PickerRulesTest, FindNeverExaminesTheCurrentRowAndWraps)
{
    // The search starts on the row after the current one, so row 5 is found although row 0 matches
    // as well.
    EXPECT_EQ(selection.findRow(1, QStringLiteral("ASPIRIN"), 0), 5) << "letter case ignored, after the current row";
    EXPECT_EQ(selection.findRow(1, QStringLiteral("aspirin"), 5), 0) << "wraps to the first row";
    EXPECT_EQ(selection.findRow(1, QStringLiteral("ndag"), 1), -1) << "only the current row holds it";
    EXPECT_EQ(selection.findRow(1, QString(), 2), 3) << "an empty text matches the next row";
    // Row 5 is the last, so the next row is row 0.
    EXPECT_EQ(selection.findRow(1, QString(), 5), 0);
    EXPECT_EQ(selection.findRow(2, QStringLiteral("25"), 0), 1) << "numbers as shown";
    // 125 contains "25", so a match may lie anywhere in the text, not only at its start.
    EXPECT_EQ(selection.findRow(2, QStringLiteral("25"), 1), 4);
    selection.toggle(2);
    EXPECT_EQ(selection.findRow(model.markColumn(), QStringLiteral("*"), 4), 2) << "the mark column too";
}

TEST_F(PickerRulesTest, SelectedTextListsColumnOneOfMarkedRows)
{
    // Marked in reverse, so the text below can only come from walking the grid, not from the
    // chosen codes, which hold C3 before A1.
    selection.toggle(2);
    selection.toggle(0);
    EXPECT_EQ(selection.selectedText(), u"Aspirin , Cotton") << "grid order";
    EXPECT_EQ(selection.columnByHeading(QStringLiteral(" Rate ")), 2);
    // An empty heading gives the mark column, so it can't stand for "no column"; an unknown
    // heading gives -1.
    EXPECT_EQ(selection.columnByHeading(QString()), model.markColumn());
    EXPECT_EQ(selection.columnByHeading(QStringLiteral("nothing")), -1);
}

TEST_F(PickerRulesTest, MarksFollowTheCodesWhenTheRowsAreReadAgain)
{
    selection.toggle(4);
    selection.toggle(1);
    // The same rows in another order.
    rows = memoryRecordset({{QStringLiteral("code")}, {QStringLiteral("name")}, {QStringLiteral("rate"), ColType::Double}},
                           {{QStringLiteral("D4"), QStringLiteral("dressing"), 125.0},
                            {QStringLiteral("a1"), QStringLiteral("Aspirin again"), 10.0},
                            {QStringLiteral("B2"), QStringLiteral("Bandage"), 25.0},
                            {QStringLiteral("A1"), QStringLiteral("Aspirin"), 10.0}});
    // Setting the recordset again drops every mark but leaves the chosen codes, from which
    // restoreMarks marks the rows anew.
    model.setRecordset(&rows);
    EXPECT_TRUE(markedRows().isEmpty());
    selection.restoreMarks();
    EXPECT_EQ(markedRows(), QList<int>({0, 2})) << "the first row of each chosen code";
    // The row reads B2 while the chosen code is b2; unmarking has to remove the code whatever its
    // letter case, or it would stay chosen with no mark.
    EXPECT_EQ(selection.toggle(2), MultiSelection::Toggled::Unmarked);
    EXPECT_TRUE(chosen.contains(QStringLiteral("D4")));
    EXPECT_FALSE(chosen.contains(QStringLiteral("b2")));
}

TEST(PickerOrdersTest, ChoicesCaptionsAndTheCurrentOrder)
{
    // A backtick separates the orders and "||" separates a column from its caption. This text
    // gives code, and d.name shown as Name; the current order "name" equals that caption, so no
    // third choice is added.
    PickerOrders orders = buildPickerOrders(QStringLiteral(" code`d.name||Name "), QStringLiteral("name"));
    ASSERT_EQ(orders.choices.size(), 2) << "the current order is a caption";
    EXPECT_EQ(orders.Orders.item(QStringLiteral("d.name")), u"Name");
    EXPECT_EQ(orders.choices.at(1).column, u"d.name");

    orders = buildPickerOrders(QStringLiteral("code`name"), QStringLiteral("ordno"));
    ASSERT_EQ(orders.choices.size(), 3) << "an order that is not offered becomes one more";
    EXPECT_EQ(orders.choices.at(2).name, u"ordno");
    // CODE is the offered code in other letters, so nothing is added.
    EXPECT_EQ(buildPickerOrders(QStringLiteral("code`name"), QStringLiteral("CODE")).choices.size(), 2);
    EXPECT_EQ(buildPickerOrders(QString(), QString()).choices.size(), 0);

    // Caught by hand because the error number is checked, not just the type. The repeat is the
    // column code, given again as Code; its different caption doesn't help.
    try {
        buildPickerOrders(QStringLiteral("code`name||Name`Code||Again"), QStringLiteral("code"));
        FAIL() << "an order given twice";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::DuplicateKey);
    }

    orders = buildPickerOrders(QStringLiteral("code`d.name||Name"), QStringLiteral("code"));
    EXPECT_EQ(matchPickerOrder(orders, QStringLiteral(" D.NAME ")), u"d.name");
    EXPECT_EQ(matchPickerOrder(orders, QStringLiteral("name")), u"d.name") << "a caption gives its order";
    // The whole text must equal an offered column or caption. Beginning with one isn't enough, and
    // anything else gives an empty order.
    EXPECT_EQ(matchPickerOrder(orders, QStringLiteral("code; delete from DMAST")), u"");
}

TEST(PickerOrdersTest, WidthsCountColumnsFromOne)
{
    using Widths = QList<std::pair<int, int>>;
    // The first number is how many pairs follow, each a column and a width. The pairs 1~1500 and
    // 3~900 come back as columns 0 and 2.
    EXPECT_EQ(parsePickerWidths(QStringLiteral("2~1~1500~3~900")), Widths({{0, 1500}, {2, 900}}));
    EXPECT_EQ(parsePickerWidths(QStringLiteral("3~0~1500~2~0~-1~400")), Widths()) << "column 0, width 0, column -1";
    // The count of 1 ends the reading after 2~800, so the pair 4~4000 is ignored.
    EXPECT_EQ(parsePickerWidths(QStringLiteral("1~2~800~4~4000")), Widths({{1, 800}})) << "only the count given";
    EXPECT_EQ(parsePickerWidths(QStringLiteral("  ")), Widths());
}

}  // namespace
}  // namespace vitalora::test
