// Stock posting and reversal: directions, posting that replaces, cancelled lines, the classes with
// their own selection, the stock flag, the link step and a failure half-way.

#include "accounts_fixture.h"
#include "core/refusing_trigger.h"

#include "accounts/stock_posting.h"
#include "data/error.h"

namespace vitalora::test {
namespace {

class StockPostingTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        addItem(QStringLiteral("PARA"));
        addItem(QStringLiteral("GAUZE"));
    }
    bool post(QList<itemtr> lines, const QString& flag = QStringLiteral("Y"))
    {
        QString tc;
        return saveItemTransactions(lines, {}, tc, 0, flag);
    }
    double lines(const char* condition = "1 = 1") { return countOf(QStringLiteral("BILLTR"), SqlFragment(QString::fromLatin1(condition))); }
};

TEST_F(StockPostingTest, DirectionLetters)
{
    const std::pair<QVariant, int> cases[] = {{QStringLiteral("R"), 1},  {QStringLiteral(" s"), 1}, {QStringLiteral("i "), -1},
                                              {QStringLiteral("X"), 0},  {QStringLiteral("O"), 0},  {QString(), 0},
                                              {QVariant(), 0}};
    for (const auto& [letter, sign] : cases)
        EXPECT_EQ(stockDirection(letter), sign) << letter.toString().toStdString();
}

TEST_F(StockPostingTest, PostingMovesStockAndRepostingReplaces)
{
    const SupportMoneyWrites::Suspended programOnly;   // the posting opens the money door itself
    itemtr second = stockLine("S1", "PARA", "I", 3);
    second.QTY2 = 1;
    second.qty3 = 2;
    ASSERT_TRUE(post({stockLine("S1", "PARA", "I", 5), second, stockLine("S1", "GAUZE", "R", 7),
                      stockLine("S1", "GAUZE", "X", 100)}));
    EXPECT_EQ(stockOf(QStringLiteral("PARA")), -8);
    EXPECT_EQ(stockOf(QStringLiteral("PARA"), "balance2"), -1);
    EXPECT_EQ(stockOf(QStringLiteral("PARA"), "balance3"), -2);
    EXPECT_EQ(stockOf(QStringLiteral("GAUZE")), 7);
    EXPECT_EQ(lines(), 4);

    // The same bill again with other lines: the stock is as after the second posting alone.
    ASSERT_TRUE(post({stockLine("S1", "PARA", "I", 2)}));
    EXPECT_EQ(stockOf(QStringLiteral("PARA")), -2);
    EXPECT_EQ(stockOf(QStringLiteral("PARA"), "balance3"), 0);
    EXPECT_EQ(stockOf(QStringLiteral("GAUZE")), 0);
    EXPECT_EQ(lines(), 1);

    // The stored line: line 1's class, position, item group and unit, description and date.
    const Recordset rs = openRecordset(SqlFragment(QStringLiteral(
        "select tc, sno, igrp, unit, descr, Bdate, ri, active, isfree, username from BILLTR")));
    EXPECT_EQ(nullToText(rs.value(0)), u"SA");
    EXPECT_EQ(nullToText(rs.value(1)).trimmed(), u"1");
    EXPECT_EQ(nullToText(rs.value(2)), u"G1");
    EXPECT_EQ(nullToText(rs.value(3)), u"NOS");
    EXPECT_EQ(toDateValue(rs.value(5)), QDateTime(QDate(2024, 3, 10), QTime(10, 0)));
    EXPECT_EQ(nullToText(rs.value(7)), u"Y");
    EXPECT_EQ(nullToText(rs.value(8)), u"N");
    EXPECT_EQ(nullToText(rs.value(9)), u"CLERK");

    reverseItemStock(QStringLiteral("S1"), QStringLiteral("SA"), {});
    EXPECT_EQ(stockOf(QStringLiteral("PARA")), 0);
    EXPECT_EQ(lines(), 0);
}

TEST_F(StockPostingTest, CancelledLinesUnknownItemsAndFlags)
{
    itemtr cancelled = stockLine("S2", "PARA", "R", 4);
    cancelled.cancitem = QStringLiteral("Y");
    itemtr lowerY = stockLine("S2", "GAUZE", "R", 6);
    lowerY.cancitem = QStringLiteral("y");
    itemtr inactive = stockLine("S2", "NOITEM", "R", 9);
    inactive.active = QStringLiteral(" N");
    ASSERT_TRUE(post({cancelled, lowerY, inactive}));
    // "Y" keeps a line out of the stock in any case, on posting as on reversal: a lower-case y
    // reposted adds nothing, where it used to add its quantity again on every repost.
    EXPECT_EQ(stockOf(QStringLiteral("PARA")), 0);
    EXPECT_EQ(stockOf(QStringLiteral("GAUZE")), 0);
    EXPECT_EQ(lookupField(QStringLiteral("icode"), QStringLiteral("NOITEM"), QStringLiteral("BILLTR"), QStringLiteral("igrp")),
              QString());
    EXPECT_EQ(lookupField(QStringLiteral("icode"), QStringLiteral("NOITEM"), QStringLiteral("BILLTR"), QStringLiteral("active")),
              u"Y");
    ASSERT_TRUE(post({cancelled, lowerY, inactive}));
    ASSERT_TRUE(post({cancelled, lowerY, inactive}));
    EXPECT_EQ(stockOf(QStringLiteral("GAUZE")), 0) << "reposted twice";
    reverseItemStock(QStringLiteral("S2"), QStringLiteral("SA"), {});
    EXPECT_EQ(stockOf(QStringLiteral("GAUZE")), 0);

    // Stock flag N and class OS replace the lines and move nothing.
    ASSERT_TRUE(post({stockLine("S3", "PARA", "R", 10)}, QStringLiteral("N")));
    ASSERT_TRUE(post({stockLine("S4", "PARA", "R", 10, QStringLiteral("OS"))}));
    ASSERT_TRUE(post({stockLine("S4", "PARA", "R", 11, QStringLiteral("OS"))}));
    EXPECT_EQ(stockOf(QStringLiteral("PARA")), 0);
    EXPECT_EQ(lines("billno = 'S4'"), 1);
    reverseItemStock(QStringLiteral("S4"), QStringLiteral("OS"), {});
    EXPECT_EQ(lines("billno = 'S4'"), 0);
}

TEST_F(StockPostingTest, OpeningStockGoesByItemAndMixedClassesTakeLineOnes)
{
    ASSERT_TRUE(post({stockLine("OPBAL", "PARA", "R", 12, QStringLiteral("IO"))}));
    ASSERT_TRUE(post({stockLine("OPBAL", "GAUZE", "R", 3, QStringLiteral("IO"))}));
    ASSERT_TRUE(post({stockLine("OPBAL", "PARA", "R", 20, QStringLiteral("IO"))}));
    EXPECT_EQ(stockOf(QStringLiteral("PARA")), 20);
    EXPECT_EQ(stockOf(QStringLiteral("GAUZE")), 3);
    reverseItemStock({}, QStringLiteral("io"), QStringLiteral("PARA"));
    EXPECT_EQ(stockOf(QStringLiteral("PARA")), 0);
    EXPECT_EQ(lines("tc = 'IO'"), 1);

    QList<itemtr> mixed{stockLine("P1", "PARA", "R", 1, QStringLiteral("PU")), stockLine("P1", "GAUZE", "R", 1, QStringLiteral("SA"))};
    QString tc;
    ASSERT_TRUE(saveItemTransactions(mixed, {}, tc, 0, QStringLiteral("Y")));
    EXPECT_EQ(tc, u"PU");
    EXPECT_EQ(lines("billno = 'P1' and tc = 'PU'"), 2);
    // The link step follows each line's own class.
    EXPECT_EQ(mixed[0].efpubillno, u"P1");
    EXPECT_EQ(mixed[1].efsabillno, u"P1");
}

TEST_F(StockPostingTest, PurchaseRepostedWithoutAnItemUnlinksItsSales)
{
    const SupportMoneyWrites::Suspended programOnly;   // the links go through the money door
    ASSERT_TRUE(post({stockLine("PB1", "PARA", "R", 10, QStringLiteral("PU")), stockLine("PB1", "GAUZE", "R", 10, QStringLiteral("PU"))}));
    itemtr sale1 = stockLine("SB1", "PARA", "I", 1);
    sale1.prvbillno = QStringLiteral("PB1");
    itemtr sale2 = stockLine("SB1", "GAUZE", "I", 1);
    sale2.prvbillno = QStringLiteral("PB1");
    ASSERT_TRUE(post({sale1, sale2}));
    EXPECT_EQ(lookupField(QStringLiteral("billno"), QStringLiteral("SB1"), QStringLiteral("BILLTR"), QStringLiteral("efpubillno"),
                          QStringLiteral("icode"), QStringLiteral("GAUZE")),
              u"PB1");
    itemtr sReturn = stockLine("SR1", "GAUZE", "R", 1, QStringLiteral("SR"));
    sReturn.prvbillno = QStringLiteral("SB1");
    itemtr blankReturn = stockLine("SR1", "PARA", "R", 1, QStringLiteral("SR"));
    QList<itemtr> returns{sReturn, blankReturn};
    QString tc;
    ASSERT_TRUE(saveItemTransactions(returns, {}, tc, 0, QStringLiteral("Y")));
    EXPECT_EQ(returns[0].efsabillno, u"SB1");
    EXPECT_EQ(returns[0].efpubillno, u"PB1");
    EXPECT_EQ(returns[1].efpubillno, QString());

    ASSERT_TRUE(post({stockLine("PB1", "PARA", "R", 10, QStringLiteral("PU"))}));
    EXPECT_EQ(lookupField(QStringLiteral("billno"), QStringLiteral("SB1"), QStringLiteral("BILLTR"), QStringLiteral("efpubillno"),
                          QStringLiteral("icode"), QStringLiteral("GAUZE")),
              QString());
    EXPECT_EQ(lookupField(QStringLiteral("billno"), QStringLiteral("SB1"), QStringLiteral("BILLTR"), QStringLiteral("efpubillno"),
                          QStringLiteral("icode"), QStringLiteral("PARA")),
              u"PB1");
    EXPECT_EQ(lookupField(QStringLiteral("billno"), QStringLiteral("SR1"), QStringLiteral("BILLTR"), QStringLiteral("efpubillno")),
              QString());
}

TEST_F(StockPostingTest, FailuresLeaveTheStockAsItWas)
{
    ASSERT_TRUE(post({stockLine("S5", "PARA", "I", 5), stockLine("S5", "GAUZE", "I", 5)}));
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("icode"), QStringLiteral("GAUZE"));
    EXPECT_NE(errorNumberOf([&] { post({stockLine("S5", "PARA", "I", 9), stockLine("S5", "GAUZE", "I", 9)}); }), 0);
    EXPECT_EQ(stockOf(QStringLiteral("PARA")), -5);
    EXPECT_EQ(stockOf(QStringLiteral("GAUZE")), -5);
    EXPECT_EQ(lines("billno = 'S5'"), 2);

    EXPECT_EQ(errorNumberOf([&] { post({}); }), err::SubscriptOutOfRange);
}

}  // namespace
}  // namespace vitalora::test
