// The exact sum the running bill's totals are kept in: terms taken off in any order leave exactly
// the sum they found, however far apart their sizes; NaN counts nothing, and a term beyond 2^62 is
// held at it.

#include "data/exact_sum.h"

#include <gtest/gtest.h>

#include <QList>

#include <cmath>

namespace vitalora::test {
namespace {

TEST(ExactSumTest, TermsTakenOffInAnyOrderLeaveExactlyTheSumTheyFound)
{
    struct Case {
        const char* name;
        QList<double> kept;    // added and left
        QList<double> passing; // added, then taken off in the reverse order
        double expected;
    } const cases[] = {
        {"a crore and a paisa", {0.01}, {1e7, 0.07, 33.3}, 0.01},
        {"ten tenths", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, {}, 1.0},
        {"signs cancel", {-150.25, 150.25, 12.5}, {-1e9, 1e-9}, 12.5},
        {"NaN counts nothing", {std::nan(""), 5}, {std::nan("")}, 5},
        {"beyond 2^62 is held at it", {1e300, -1e300, 1}, {1e300}, 1},
    };
    for (const Case& c : cases) {
        ExactSum sum;
        ExactSum same;
        for (double term : c.kept) {
            sum.add(term);
            same.add(term);
        }
        for (double term : c.passing)
            sum.add(term);
        for (qsizetype i = c.passing.size() - 1; i >= 0; --i)
            sum.subtract(c.passing[i]);
        EXPECT_EQ(sum.value(), c.expected) << c.name;
        EXPECT_TRUE(sum == same) << c.name;
    }
}

} // namespace
} // namespace vitalora::test
