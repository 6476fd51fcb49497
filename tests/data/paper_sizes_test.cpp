// Paper sizes and orientations by name and code, and the two drop-down lists filled from them.

#include "data/paper_sizes.h"

#include "ui/paper_combos.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace vitalora::test {
namespace {

// Exercises the paper and orientation tables from three sides: direct lookups, the two filled
// drop-downs and the printer's own list. Codes are the link between them, so each list is checked
// by turning its texts or codes back into the table's names. Spacing and capitals differ between
// the lists on purpose here, and the exact comparisons hold them in place while trimmed ones show
// that the paper is the same.
TEST(PaperSizesTest, NamesAndCodesGoBothWays)
{
    struct Case {
        int code;
        const char* name;
    };
    for (const Case c :
         {Case{1, "Letter, 8 1/2 x 11 in."}, Case{9, " A4, 210 x 297 mm"}, Case{28, "Envelope C5, 162 x 229 mm"},
          Case{29, "Envelope C3, 324 x 458 mm"}, Case{41, "German Legal Fanfold, 8 1/2 x 13 in."},
          Case{256, "User-defined"}, Case{0, ""}, Case{42, ""}, Case{255, ""}})
        EXPECT_EQ(paperSizeName(c.code), QString::fromLatin1(c.name)) << c.code;

    // The lookup ignores case and outer blanks but needs the whole name: "A4" alone gives -1, as
    // does empty text.
    struct Lookup {
        const char* name;
        int code;
    };
    for (const Lookup c : {Lookup{"  a4, 210 x 297 mm  ", 9}, Lookup{"A4", -1}, Lookup{"", -1},
                           Lookup{"LEDGER, 17 X 11 IN.", 4}, Lookup{"user-defined", 256}})
        EXPECT_EQ(paperSizeCode(QString::fromLatin1(c.name)), c.code) << c.name;

    for (const Lookup c : {Lookup{"landscape", 2}, Lookup{"Portrait ", 1}, Lookup{"LandScape", 2},
                           Lookup{"Upright", -1}, Lookup{"", -1}})
        EXPECT_EQ(orientationCode(QString::fromLatin1(c.name)), c.code) << c.name;
    EXPECT_EQ(orientationName(1), "Portrait");
    EXPECT_EQ(orientationName(2), "Landscape");
    EXPECT_EQ(orientationName(0), "");
}

TEST(PaperSizesTest, EveryListItemLeadsBackToItsName)
{
    QComboBox papers;
    // Filling must replace what the box held; if it only appended, the count below would be 43.
    papers.addItem("stale");
    fillPaperSizeCombo(papers);
    ASSERT_EQ(papers.count(), 42); // the empty item and codes 1 to 41
    EXPECT_EQ(papers.itemText(0), "");
    EXPECT_EQ(paperSizeCode(papers.itemText(0)), -1);
    QList<int> codes;
    for (int i = 1; i < papers.count(); ++i) {
        const int code = paperSizeCode(papers.itemText(i));
        ASSERT_GT(code, 0) << papers.itemText(i).toStdString();
        // Only the table's name is trimmed, because code 9's begins with a blank; the item itself
        // must carry none.
        EXPECT_EQ(paperSizeName(code).trimmed(), papers.itemText(i));
        codes.append(code);
    }
    EXPECT_EQ(codes.mid(0, 6), (QList<int>{9, 11, 5, 1, 2, 3}));
    // The order is not numeric: code 28 (C5) comes after 29 (C3) and 30 (C4).
    EXPECT_EQ(codes.mid(codes.indexOf(27), 5), (QList<int>{27, 29, 30, 28, 31}));
    // 256 has a name and can be looked up, yet the list doesn't offer it.
    EXPECT_FALSE(codes.contains(256));

    QComboBox orientations;
    fillOrientationCombo(orientations);
    ASSERT_EQ(orientations.count(), 3);
    // The item's capital S differs from orientationName(2), "Landscape"; the lookup still gives 2
    // because it ignores case.
    EXPECT_EQ(orientations.itemText(2), "LandScape");
    EXPECT_EQ(orientationCode(orientations.itemText(1)), 1);
}

TEST(PaperSizesTest, ThePrinterListKeepsItsOwnTextsAndOrder)
{
    const QList<int> order = printerPaperOrder();
    ASSERT_EQ(order.size(), 41);
    EXPECT_EQ(order.mid(26, 5), (QList<int>{27, 29, 30, 28, 31}));
    struct Case {
        int code;
        const char* text;
    };
    // Trailing blanks count here: one after code 1's text, two after code 2's, none after code
    // 28's.
    for (const Case c : {Case{1, "Letter, 8 1/2 x 11 in. "}, Case{2, "Letter Small, 8 1/2 x 11 in.  "},
                         Case{9, "A4, 210 x 297 mm "}, Case{30, "Envelope C4, 229 x 324 mm  "},
                         Case{28, "Envelope C5, 162 x 229 mm"}, Case{256, "User-defined"}, Case{0, ""}})
        EXPECT_EQ(printerPaperText(c.code), QString::fromLatin1(c.text)) << c.code;
    // The two spellings name the same paper.
    for (int code : order)
        EXPECT_EQ(printerPaperText(code).trimmed(), paperSizeName(code).trimmed()) << code;
}

} // namespace
} // namespace vitalora::test
