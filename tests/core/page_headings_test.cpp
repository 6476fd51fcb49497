// Report headings and margins from the settings cache, and the print-layout items of PAGESET.

#include "support/test_database.h"

#include "core/page_headings.h"
#include "data/app_state.h"
#include "data/queries.h"

namespace vitalora::test {
namespace {

// Fills the settings cache, runs loadPageHeadSettings and looks at the margins and four heading
// lines it leaves in app(). The settings count as a whole: one bad or missing value puts the
// defaults in place of all six. The last test turns to the rows of PAGESET, their quoting and
// their being created once per code.
class PageHeadingsTest : public DbTest {
protected:
    void cache(const QString& code, const QString& value)
    {
        // An entry already there is changed in place, so cacheAll can be called again and again
        // within one test.
        if (syprop* found = app().tuningCache.find(code))
            found->varval = value;
        else
            app().tuningCache.add(syprop{code, QString(), value}, code);
    }
    void cacheAll(const QString& top, const QString& left)
    {
        cache(QStringLiteral("sytop"), top);
        cache(QStringLiteral("syhead1"), QStringLiteral("  City Hospital "));
        cache(QStringLiteral("syhead2"), QStringLiteral("."));
        cache(QStringLiteral("syhead3"), QString());
        cache(QStringLiteral("syhead4"), QStringLiteral("Phone 1"));
        cache(QStringLiteral("syleft"), left);
    }
    // The default lines hold one blank each, which tells them apart from a heading that was set to
    // empty.
    const QStringList fallbackLines = QStringList(4, QStringLiteral(" "));
};

TEST_F(PageHeadingsTest, MarginsAreRoundedHalfToEven)
{
    // A half goes to the even neighbour: 15.5 and 16.5 both give 16, and -2.5 gives -2. Text that
    // is no number counts as 0 and is no failure. The last two values are the ends of the accepted
    // range.
    const std::tuple<const char*, int> cases[] = {{"15.5", 16}, {"16.5", 16}, {"-2.5", -2}, {"abc", 0}, {"", 0},
                                                  {"32767", 32767}, {"-32768", -32768}};
    for (const auto& [value, expected] : cases) {
        cacheAll(QString::fromLatin1(value), QStringLiteral("1"));
        loadPageHeadSettings();
        EXPECT_EQ(app().pageTop, expected) << value;
        EXPECT_EQ(app().pageLeft, 1);
        // Blanks around a heading are cut off, while "." and the empty line are kept as they are.
        EXPECT_EQ(app().headLines, (QStringList{"City Hospital", ".", "", "Phone 1"}));
    }
}

TEST_F(PageHeadingsTest, AnyFailureSetsAllSixDefaults)
{
    // 40000 lies above 32767 and fails the load, so the left margin falls back to 1000 although
    // its "1" was good.
    cacheAll(QStringLiteral("40000"), QStringLiteral("1"));
    loadPageHeadSettings();
    EXPECT_EQ(app().pageTop, 2000);
    EXPECT_EQ(app().pageLeft, 1000);
    EXPECT_EQ(app().headLines, fallbackLines);

    // The other way round: the top margin of 5 is good, but does not survive the bad left one.
    cacheAll(QStringLiteral("5"), QStringLiteral("-40000"));
    loadPageHeadSettings();
    EXPECT_EQ(app().pageTop, 2000);
    EXPECT_EQ(app().headLines, fallbackLines);

    // syhead2 missing: what was read before it is replaced too.
    app().tuningCache.clear();
    cache(QStringLiteral("sytop"), QStringLiteral("7"));
    cache(QStringLiteral("syhead1"), QStringLiteral("City Hospital"));
    loadPageHeadSettings();
    EXPECT_EQ(app().pageTop, 2000);
    EXPECT_EQ(app().pageLeft, 1000);
    EXPECT_EQ(app().headLines, fallbackLines);
}

TEST_F(PageHeadingsTest, PrintCodeItems)
{
    // Apostrophes in both the code and the value, which must come back from the table unchanged.
    insertPageSetItem(QStringLiteral("Q'1"), QStringLiteral("HEAD1"), QStringLiteral("it's"), QStringLiteral("d"));
    const Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select fld1, tval, descp, ttype from pageset where code=?"), {QStringLiteral("Q'1")}));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("tval")).toString(), QStringLiteral("it's"));
    EXPECT_EQ(rs.value(QStringLiteral("ttype")).toString(), QString());

    // A code that has a row gets no more.
    createPageSetItems(QStringLiteral("Q'1"));
    // Still the one row inserted by hand.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("pageset"), SqlFragment(QStringLiteral("code=?"), {QStringLiteral("Q'1")})), 1);
}

}  // namespace
}  // namespace vitalora::test
