// Type-ahead search over sorted rows: where it lands in either order, what it does when nothing
// matches, the provider's own find on Access and Oracle, and agreement with a plain scan.

#include "memory_recordset.h"

#include "data/app_state.h"
#include "support/fixture.h"
#include "ui/record_seek.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace vitalora::test {
namespace {

// One search over the five names. The position counts from 1 and is read only when found is true.
struct SeekCase {
    const char* text;
    const char* order;
    bool found;
    int position;   // expected position when found
};

// The same rows are searched in both directions. For "b" the run is beta and bravo: ascending rows
// give beta at 2, and in descending rows (delta, charlie, bravo, beta, alpha) it is still beta,
// now at 4.
TEST(SeekRecord, LandsOnTheRunOfMatchingRowsInEitherOrder)
{
    const QStringList ascending = {"alpha", "beta", "bravo", "charlie", "delta"};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    const SeekCase cases[] = {
        {"b", "ASC", true, 2},      // beta, not bravo: the first of the run
        {"BR", "ASC", true, 3},     // letter case ignored
        {"alpha", "ASC", true, 1},  {"delta", "ASC", true, 5}, {"c", "ASC", true, 4},
        {"", "ASC", true, 1},       // an empty text matches every row
        {"x", "ASC", false, 0},     {"alphab", "ASC", false, 0}, {"a0", "ASC", false, 0},
        {"b", "DESC", true, 4},     // beta again: the last of the run in descending rows
        {"d", "DESC", true, 1},     {"alpha", "DESC", true, 5}, {"bz", "DESC", false, 0},
    };
    for (const SeekCase& c : cases) {
        const bool asc = QString::fromLatin1(c.order) == u"ASC";
        Recordset rs = textRecordset(asc ? ascending : descending);
        // Starting on the last row makes the move visible, both to a match and to the first row
        // after a failed search.
        rs.moveLast();
        // The position goes in as the number of rows and comes back as the row found, counted from
        // 1.
        double position = 5;
        const bool found = seekRecord(QStringLiteral("name"), QString::fromLatin1(c.text), position, rs,
                                      QString::fromLatin1(c.order), false);
        SCOPED_TRACE(std::string(c.text) + " " + c.order);
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_EQ(position, c.position);
            EXPECT_EQ(rs.absolutePosition(), c.position);
        } else {
            EXPECT_EQ(position, 5) << "the position is left alone";
            // A failed search still moves the rows, so a caller has to go by the result and not by
            // the current row.
            EXPECT_EQ(rs.absolutePosition(), 1) << "the rows are left on the first";
        }
    }
}

TEST(SeekRecord, NullsReadAsEmptyTextAndAnUnknownFieldRaises)
{
    // The null names sort ahead of the others as empty text, so the search has to compare them
    // without failing to reach abd on row 4.
    Recordset rs = textRecordset({QString(), QString(), "abc", "abd"});
    double position = 4;
    EXPECT_TRUE(seekRecord(QStringLiteral("name"), QStringLiteral("abd"), position, rs, QStringLiteral("ASC"), false));
    EXPECT_EQ(position, 4);
    position = 4;
    // These rows have the field name but not code; a wrong field raises an error instead of
    // reading as "not found".
    EXPECT_THROW(seekRecord(QStringLiteral("code"), QStringLiteral("a"), position, rs, QStringLiteral("ASC"), false),
                 Error);
}

TEST(SeekRecord, AgreesWithAScanOverManyRows)
{
    // A fixed seed gives the same rows on each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    QStringList texts;
    for (int i = 0; i < 3000; ++i) {
        QString t;
        // Texts of 1 to 6 letters from a to d give long runs and many repeats, and "e" can never
        // match.
        const int len = 1 + random.bounded(6);
        for (int k = 0; k < len; ++k)
            t += QChar(u'a' + random.bounded(4));
        texts.append(random.bounded(3) == 0 ? t.toUpper() : t);
    }
    // Sorted by lower-case text because the search ignores letter case. A plain sort puts capitals
    // first and would split a run such as "ab" and "AB".
    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    Recordset rs = textRecordset(texts);
    for (const char* prefix : {"a", "ab", "ABC", "dd", "cab", "bbbb", "dcba", "e", "abcda"}) {
        const QString lower = QString::fromLatin1(prefix).toLower();
        // Without a match find_if returns the end, so expected equals the number of texts and the
        // test below turns that into "not found".
        const qsizetype expected = std::find_if(texts.begin(), texts.end(),
                                                [&](const QString& t) { return t.toLower().startsWith(lower); }) -
                                   texts.begin();
        double position = texts.size();
        const bool found = seekRecord(QStringLiteral("name"), QString::fromLatin1(prefix), position, rs,
                                      QStringLiteral("ASC"), false);
        EXPECT_EQ(found, expected < texts.size()) << prefix;
        if (found) {
            // The scan counts from 0 and the search from 1, so index 0 is position 1.
            EXPECT_EQ(position, expected + 1) << prefix;
        }
    }
}

using SeekRecordOnKinds = VitaloraTest;

TEST_F(SeekRecordOnKinds, AccessAndOracleUseTheProvidersFindAndSkipDates)
{
    app().databaseType = QStringLiteral("ACCESS");
    Recordset dates = memoryRecordset({{QStringLiteral("bdate"), ColType::DateTime}},
                                      {{QStringLiteral("2024-01-05 00:00:00")}, {QStringLiteral("2024-02-01 00:00:00")}});
    dates.moveLast();
    double position = 2;
    // A date field is not searched at all: the result is true and the rows go to the first, even
    // for a text no date begins with.
    EXPECT_TRUE(seekRecord(QStringLiteral("bdate"), QStringLiteral("zzz"), position, dates, QStringLiteral("ASC"), false));
    EXPECT_EQ(dates.absolutePosition(), 1);

    // Not sorted: a scan still finds the first row that begins with the text.
    app().databaseType = QStringLiteral("ORACLE");
    // In this unsorted list "B" must give bravo on row 2, the first match in row order, not beta,
    // which sorts earlier.
    Recordset names = textRecordset({"delta", "bravo", "beta", "O'Brien"});
    position = 4;
    EXPECT_TRUE(seekRecord(QStringLiteral("name"), QStringLiteral("B"), position, names, QStringLiteral("ASC"), false));
    EXPECT_EQ(position, 2);
    // The position still holds 2 from the search before, yet row 4 is found, so that value doesn't
    // limit this search.
    EXPECT_TRUE(seekRecord(QStringLiteral("name"), QStringLiteral("o'b"), position, names, QStringLiteral("ASC"), false))
        << "an apostrophe is an ordinary character";
    EXPECT_EQ(position, 4);
}

}  // namespace
}  // namespace vitalora::test
