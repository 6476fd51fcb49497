// The search lists' rules without widgets: orders, column widths, type-ahead and find.

#include "memory_recordset.h"

#include "ui/recordset_model.h"
#include "ui/search_list.h"

#include <gtest/gtest.h>

namespace vitalora::test {
namespace {

// Feeds literal order strings, width strings, keystrokes and search texts to the list rules and
// compares what comes back, using recordsets built in memory instead of a window. The order tests
// go from text to name and column pairs, then to the full set of orders with the current one
// added, then to the single field an order can be searched by. Type-ahead and find report partly
// through the recordset's current row. In those two tests each call therefore starts from the row
// the call before it left, and moving a line changes the positions expected after it.
TEST(ListOrders, EntriesNamesColumnsAndTheCurrentOrder)
{
    // A backquote separates entries and || puts the column before its name; an entry without ||
    // serves as both. The blanks before code and bills.patno are dropped, and the nothing after
    // the last backquote adds no entry, which leaves three.
    const QList<ListOrder> parsed = parseOrderList(QStringLiteral(" code`Patient.Name||PatientName` bills.patno||patno`"));
    // Must stop the test on a wrong count, because the indexing below would run past the end of
    // the list.
    ASSERT_EQ(parsed.size(), 3);
    EXPECT_EQ(parsed[0].name, u"code");
    EXPECT_EQ(parsed[0].column, u"code");
    EXPECT_EQ(parsed[1].name, u"PatientName");
    EXPECT_EQ(parsed[1].column, u"Patient.Name");
    EXPECT_EQ(parsed[2].name, u"patno");
    EXPECT_EQ(parsed[2].column, u"bills.patno");

    struct Case {
        const char* ordstr;
        const char* corder;
        QStringList names;
    };
    // The current order adds a name only when it matches no entry: " NAME " is trimmed and found
    // as Name, and bills.patno is already present under the name patno. An empty current order
    // adds nothing.
    const Case cases[] = {
        {"Code`Name", "Name", {"Code", "Name"}},
        {"Code`Name", " NAME ", {"Code", "Name"}},                 // a known name, in another case
        {"Code`Name", "rate", {"Code", "Name", "rate"}},           // unknown: a button of its own, last
        {"bills.patno||patno`name", "bills.patno", {"patno", "name"}},   // equal to a column
        {"Code`Name", "", {"Code", "Name"}},
    };
    for (const Case& c : cases) {
        const ListOrders orders = buildListOrders(QString::fromLatin1(c.ordstr), QString::fromLatin1(c.corder));
        EXPECT_EQ(orders.names, c.names) << c.ordstr << " / " << c.corder;
    }
    const ListOrders orders = buildListOrders(QStringLiteral("Patient.Name||PatientName`code"), QStringLiteral("x"));
    // The lookup goes by name in any letter case and gives back the column, not the name.
    EXPECT_EQ(orders.orders.item(QStringLiteral("patientname")), u"Patient.Name");

    // Names are keys without regard to letter case, so CODE collides with code. FAIL is reached
    // only if nothing was thrown.
    try {
        buildListOrders(QStringLiteral("code`name`CODE"), QStringLiteral("code"));
        FAIL() << "a name given twice must be refused";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::DuplicateKey);
    }
}

TEST(ListOrders, TheFieldThatTypeAheadSearches)
{
    // With one dot the field is the part after it. With two dots it is the middle part, so a.b.c
    // gives b and not c. An order over several fields gives an empty text, as there is no single
    // field to search.
    EXPECT_EQ(orderSearchField(QStringLiteral("name")), u"name");
    EXPECT_EQ(orderSearchField(QStringLiteral("patient.name")), u"name");
    EXPECT_EQ(orderSearchField(QStringLiteral("a.b.c")), u"b");
    EXPECT_EQ(orderSearchField(QStringLiteral("name,code")), u"");
}

TEST(ListColumnWidths, PairsFromZeroAndDefaultsBySize)
{
    using Pairs = QList<std::pair<int, int>>;
    // The leading number counts the pairs, and each pair is a column counted from zero and its
    // width.
    EXPECT_EQ(parseColumnWidths(QStringLiteral("2~0~1500~1~4000")), (Pairs{{0, 1500}, {1, 4000}}));
    // One of the three pairs survives: column -1 does not exist, a width of 0 is left out, and
    // 99999 is cut to 32767.
    EXPECT_EQ(parseColumnWidths(QStringLiteral("3~-1~900~2~0~4~99999")), (Pairs{{4, 32767}}));
    EXPECT_EQ(parseColumnWidths(QStringLiteral("2~0~1500")), (Pairs{{0, 1500}})) << "a missing pair counts as 0 width";
    EXPECT_TRUE(parseColumnWidths(QStringLiteral("  ")).isEmpty());

    struct Case {
        ColType type;
        int size;
        int twips;
    };
    // The character rows follow 120 twips a character with a floor of 400: size 3 gives 360,
    // raised to 400, size 4 gives 480 and size 40 gives 4800. Size 41 falls back to 4500, as an
    // unknown size of 0 does, so the longer field gets the narrower column.
    const Case cases[] = {
        {ColType::Char, 3, 400},       {ColType::Char, 4, 480},      {ColType::VarChar, 40, 4800},
        {ColType::VarChar, 41, 4500},  {ColType::VarChar, 0, 4500},  {ColType::Memo, 0, 4500},
        {ColType::SmallInt, 0, 400},   {ColType::Integer, 0, 480},   {ColType::Double, 0, 960},
        {ColType::DateTime, 0, 1920},  {ColType::Decimal, 0, 2280},
    };
    for (const Case& c : cases) {
        Field f;
        f.colType = c.type;
        f.definedSize = c.size;
        EXPECT_EQ(defaultListColumnTwips(f), c.twips) << int(c.type) << " " << c.size;
    }
}

TEST(TypeAhead, KeepsOnlyCharactersThatMatchAndBackspaceDoesNotMove)
{
    // The rows stand in the ascending order that the calls name. The text ab therefore stops at
    // abc in row 2, the first row that begins with it.
    Recordset rs = textRecordset({"aa", "abc", "abd", "b"});
    TypeAhead typing;
    typing.type('a', rs, QStringLiteral("name"), QStringLiteral("ASC"));
    typing.type('b', rs, QStringLiteral("name"), QStringLiteral("ASC"));
    EXPECT_EQ(typing.prkey, u"ab");
    EXPECT_EQ(rs.absolutePosition(), 2);
    typing.type('x', rs, QStringLiteral("name"), QStringLiteral("ASC"));
    EXPECT_EQ(typing.prkey, u"ab") << "a character that matches nothing is ignored";
    EXPECT_EQ(rs.absolutePosition(), 2) << "and the row stays";
    // The match ignores letter case, but prkey keeps the letter as it was typed: abD finds abd.
    typing.type('D', rs, QStringLiteral("name"), QStringLiteral("ASC"));
    EXPECT_EQ(typing.prkey, u"abD");
    EXPECT_EQ(rs.absolutePosition(), 3);
    // 8 is the character code of Backspace. Two of them cut abD down to a, which row 1 would
    // match, yet the row stays at 3.
    typing.type(8, rs, QStringLiteral("name"), QStringLiteral("ASC"));
    typing.type(8, rs, QStringLiteral("name"), QStringLiteral("ASC"));
    EXPECT_EQ(typing.prkey, u"a");
    EXPECT_EQ(rs.absolutePosition(), 3) << "Backspace searches nothing";
    // The first of these empties prkey and the second meets an empty text, which must stay empty.
    typing.type(8, rs, QStringLiteral("name"), QStringLiteral("ASC"));
    typing.type(8, rs, QStringLiteral("name"), QStringLiteral("ASC"));
    EXPECT_EQ(typing.prkey, u"");
    typing.type('z', rs, QStringLiteral("missing"), QStringLiteral("ASC"));
    EXPECT_EQ(typing.prkey, u"") << "a field the rows lack ends the key quietly";
    EXPECT_EQ(rs.absolutePosition(), 3);
}

TEST(FindInRecordset, TextNumbersDatesAndNext)
{
    // The rate in the last row is a null of type double and not 0, so that the number search can
    // be shown to tell them apart.
    Recordset rs = memoryRecordset({{QStringLiteral("name")}, {QStringLiteral("rate"), ColType::Double},
                                    {QStringLiteral("bdate"), ColType::DateTime}},
                                   {{QStringLiteral("X-Ray"), 250.0, QStringLiteral("2024-01-01 00:00:00")},
                                    {QStringLiteral("x-ray chest"), 300.0, QStringLiteral("2024-01-02 00:00:00")},
                                    {QStringLiteral("ECG"), 250.0, QStringLiteral("2024-01-03 00:00:00")},
                                    {QStringLiteral("50% off"), QVariant(QMetaType(QMetaType::Double)),
                                     QStringLiteral("2024-01-04 00:00:00")}});
    // Starts away from the first row to show that true in the last argument restarts the search at
    // the top, while false goes on after the current row.
    rs.setAbsolutePosition(3);
    EXPECT_EQ(findInRecordset(rs, 0, QStringLiteral("x-r"), true), FindResult::Found);
    EXPECT_EQ(rs.absolutePosition(), 1) << "from the first row, letter case ignored";
    EXPECT_EQ(findInRecordset(rs, 0, QStringLiteral("X-R"), false), FindResult::Found);
    EXPECT_EQ(rs.absolutePosition(), 2);
    // Row 1 would match, but the search runs only towards the end and does not wrap round.
    EXPECT_EQ(findInRecordset(rs, 0, QStringLiteral("X-R"), false), FindResult::NotFound);
    EXPECT_EQ(rs.absolutePosition(), 2) << "not found: back on the row";
    EXPECT_EQ(findInRecordset(rs, 0, QStringLiteral("50%"), true), FindResult::Found) << "matched literally";
    EXPECT_EQ(rs.absolutePosition(), 4);
    EXPECT_EQ(findInRecordset(rs, 0, QStringLiteral("50%"), false), FindResult::Found) << "Next on the last row";
    EXPECT_EQ(rs.absolutePosition(), 4);

    // In a number column the text is compared by value, so 250.00 and 250 both match 250.0. Next
    // from row 1 passes over 300 and stops at row 3.
    EXPECT_EQ(findInRecordset(rs, 1, QStringLiteral("250.00"), true), FindResult::Found);
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(findInRecordset(rs, 1, QStringLiteral("250"), false), FindResult::Found);
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_EQ(findInRecordset(rs, 1, QStringLiteral("0"), true), FindResult::NotFound) << "a null is no 0";

    rs.setAbsolutePosition(2);
    EXPECT_EQ(findInRecordset(rs, 2, QStringLiteral("2024"), false), FindResult::NotSearched);
    EXPECT_EQ(rs.absolutePosition(), 3) << "a date column: Next only moves on";
    // A fresh search on a date column compares nothing either, but it still goes to the first row.
    EXPECT_EQ(findInRecordset(rs, 2, QStringLiteral("2024"), true), FindResult::NotSearched);
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(findInRecordset(rs, 0, QStringLiteral("  "), true), FindResult::NotSearched);

    // The department list's rule: letter case as typed, numbers never match.
    EXPECT_EQ(findInRecordset(rs, 0, QStringLiteral("x-ray"), true, FindRule{true, true}), FindResult::Found);
    // Row 1 holds X-Ray and would be the answer if letter case were ignored; with the case kept,
    // the first match is x-ray chest.
    EXPECT_EQ(rs.absolutePosition(), 2);
    EXPECT_EQ(findInRecordset(rs, 1, QStringLiteral("250"), true, FindRule{true, true}), FindResult::NotFound);
}

}  // namespace
}  // namespace vitalora::test
