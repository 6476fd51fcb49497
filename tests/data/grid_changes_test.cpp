// Which rows a grid's save writes: a row the clerk did not touch is left to whatever is stored; a
// row the clerk changed is written while the database still holds what the grid loaded; a row
// changed on both sides is a clash that writes nothing and takes the stored value as loaded.

#include "support/fixture.h"

#include "data/grid_changes.h"

namespace vitalora::test {
namespace {

class GridChangesTest : public VitaloraTest {};

GridRowValues one(const char* value)
{
    GridRowValues rows;
    if (value)
        rows.insert(QStringLiteral("K"), {QStringLiteral("K1 Key"), QString::fromLatin1(value)});
    return rows;
}

TEST_F(GridChangesTest, OnlyTheClerksChangesAreWrittenAndAChangeOnBothSidesIsAClash)
{
    struct Case {
        const char* rule;
        const char* loaded; // nullptr: no row
        const char* typed;
        const char* stored;
        bool written;
        bool clash;
    } cases[] = {
        {"untouched, changed elsewhere: kept", "10", "10", "15", false, false},
        {"untouched, removed elsewhere: kept", "10", "10", nullptr, false, false},
        {"changed here only", "10", "12", "10", true, false},
        {"added here only", nullptr, "12", nullptr, true, false},
        {"removed here only", "10", nullptr, "10", true, false},
        {"changed alike on both sides: nothing to write", "10", "12", "12", false, false},
        {"changed on both sides", "10", "12", "15", false, true},
        {"added on both sides", nullptr, "12", "15", false, true},
        {"removed here, changed elsewhere", "10", nullptr, "15", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        GridRowValues loaded = one(c.loaded);
        GridKeys written;
        const int error = errorNumberOf([&] { written = gridRowsToWrite(loaded, one(c.typed), one(c.stored)); });
        EXPECT_EQ(error, c.clash ? 1122 : 0);
        EXPECT_EQ(written.toList(), c.written ? QStringList{"K"} : QStringList());
        // After a clash the grid holds the stored row as loaded, so that saving again writes the clerk's.
        EXPECT_EQ(loaded.value(QStringLiteral("K")).value,
                  one(c.clash ? c.stored : c.loaded).value(QStringLiteral("K")).value);
    }
}

TEST_F(GridChangesTest, TheKeysComeInKeyOrderOnceEachAndAreFoundByKey)
{
    const auto rows = [](std::initializer_list<std::pair<const char*, const char*>> values) {
        GridRowValues r;
        for (const auto& [key, value] : values)
            r.insert(QString::fromLatin1(key), {QString::fromLatin1(key), QString::fromLatin1(value)});
        return r;
    };
    // Keys only loaded, only typed and in both, on both sides of one another.
    GridRowValues loaded = rows({{"B", "1"}, {"D", "1"}, {"F", "1"}});
    const GridRowValues typed = rows({{"A", "2"}, {"B", "1"}, {"D", "2"}, {"E", "2"}});
    const GridKeys write = gridRowsToWrite(loaded, typed, loaded);
    EXPECT_EQ(write.toList(), (QStringList{"A", "D", "E", "F"}));
    EXPECT_EQ(changedGridKeys(loaded, typed), write);
    for (const char* key : {"A", "D", "E", "F"})
        EXPECT_TRUE(write.contains(QString::fromLatin1(key))) << key;
    for (const char* key : {"B", "C", "G", ""})
        EXPECT_FALSE(write.contains(QString::fromLatin1(key))) << key;

    GridKeys added{QStringLiteral("M"), QStringLiteral("C"), QStringLiteral("X"), QStringLiteral("C"),
                   QStringLiteral("A")};
    EXPECT_EQ(added.toList(), (QStringList{"A", "C", "M", "X"})) << "any order in, key order out, once each";
}

TEST_F(GridChangesTest, AClashNamesTheRowWithBothValues)
{
    GridRowValues loaded = one("Rate 10");
    try {
        gridRowsToWrite(loaded, one("Rate 12"), one(nullptr));
        FAIL() << "no clash raised";
    } catch (const GridRowClash& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("K1 Key: saved there none; on this screen Rate 12")))
            << e.description().toStdString();
    }
}

} // namespace
} // namespace vitalora::test
