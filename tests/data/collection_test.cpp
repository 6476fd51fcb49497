/*
 * Checks two lookups by name that ignore case: a list that keeps its order and is read by position
 * or key, and a registry that calls functions by name. Failures are told apart by error number, so
 * the tests compare the numbers.
 */
#include "data/collection.h"
#include "data/name_registry.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace vitalora {
namespace {

TEST(Collection, KeepsOrderAndFindsKeysInAnyCase)
{
    Collection<QString> c;
    c.add(QStringLiteral("first"), QStringLiteral("syHead1"));
    c.add(QStringLiteral("no key"));
    c.add(QStringLiteral("third"), QStringLiteral("SYTOP"));
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.item(1), QStringLiteral("first"));
    EXPECT_EQ(c.item(3), QStringLiteral("third"));
    EXPECT_EQ(c.item(QStringLiteral("SYHEAD1")), QStringLiteral("first"));
    EXPECT_EQ(c.item(QStringLiteral("sytop")), QStringLiteral("third"));
    EXPECT_EQ(c.find(QStringLiteral("nothing")), nullptr);

    // Removal moves later items down: the third becomes the second, and its key must follow.
    c.remove(1);   // keys after the removed item still find their items
    EXPECT_EQ(c.item(QStringLiteral("sytop")), QStringLiteral("third"));
    EXPECT_EQ(c.item(1), QStringLiteral("no key"));
    EXPECT_FALSE(c.contains(QStringLiteral("syhead1")));
}

TEST(Collection, RaisesTheNumberedErrors)
{
    Collection<int> c;
    c.add(1, QStringLiteral("A"));
    // The key differs only in case and still counts as a duplicate.
    EXPECT_EQ(test::errorNumberOf([&] { c.add(2, QStringLiteral("a")); }), 457);
    EXPECT_EQ(test::errorNumberOf([&] { c.item(QStringLiteral("B")); }), 5);
    // Positions start at 1, so 0 and count + 1 are both refused.
    EXPECT_EQ(test::errorNumberOf([&] { c.item(0); }), 5);
    EXPECT_EQ(test::errorNumberOf([&] { c.item(2); }), 5);
    // The refused add left nothing behind.
    EXPECT_EQ(c.count(), 1);
}

TEST(NameRegistry, CallsByNameInAnyCaseAndRaises438ForAMissingName)
{
    NameRegistry<int(int)> library(QStringLiteral("GlobalFunc"));
    library.add(QStringLiteral("addnewPatient"), [](int x) { return x + 1; });
    EXPECT_EQ(library.call(QStringLiteral("ADDNEWPATIENT"), 41), 42);
    try {
        library.call(QStringLiteral("addGrpClient"), 1);
        FAIL();
    } catch (const Error& e) {
        // The source joins the registry's name and the name asked for, in the caller's spelling.
        EXPECT_EQ(e.number(), 438);
        EXPECT_EQ(e.source(), QStringLiteral("GlobalFunc.addGrpClient"));
    }
}

}  // namespace
}  // namespace vitalora
