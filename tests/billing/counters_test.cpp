// Counters and OPD tokens: the series moved on by one, the day's token of each consultant, and
// eight processes drawing both at once without ever getting one value twice.

#include "support/child_process.h"
#include "support/test_database.h"

#include "billing/counters.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/transaction.h"

#include <QSet>
#include <QTextStream>

namespace vitalora::test {
namespace {

// Runs against a test database through one fixture that writes counter rows directly and reads
// both counters and tokens back as text. The single-process cases check what each draw returns and
// what it leaves stored. The last case starts child processes that draw a token and a code in one
// transaction and print them; the parent gathers the output and looks for repeats. Tokens must be
// switched on in the drawing process first, and a draw inside a transaction lasts only if that
// transaction commits.
void switchTokensOn()
{
    app().tuningCache.add(syprop{QStringLiteral("sysopdcount"), QString(), QStringLiteral("y")},
                          QStringLiteral("sysopdcount"));
}

class CountersTest : public DbTest {
protected:
    // Deleting first leaves one row of that name, whether or not one was there before.
    static void setCounter(const QString& name, const QString& value)
    {
        executeQuery(SqlFragment(QStringLiteral("delete from COUNTER where NAME = ?"), {name}));
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"), {name, value}));
    }
    static QString counterValue(const QString& name)
    {
        return lookupField(QStringLiteral("NAME"), name, QStringLiteral("COUNTER"), QStringLiteral("VALUE"));
    }
    // Ordering by patno keeps the list comparable, and printing the hour shows whether a token's
    // time of day was dropped.
    static QStringList tokens()
    {
        QStringList rows;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral(
                 "select patno, conscode, counterno, bdate, countertype from zq_pat_counter order by patno")));
             !rs.eof(); rs.moveNext())
            rows.append(QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(rs.value(0).toString().trimmed(), rs.value(1).toString().trimmed())
                            .arg(rs.value(2).toInt())
                            .arg(toDateValue(rs.value(3)).toString(QStringLiteral("dd HH:mm")), rs.value(4).toString()));
        return rows;
    }
};

TEST_F(CountersTest, ASeriesMovesOnByOneKeepingItsPrefixAndWidth)
{
    // The trailing blanks stand for a padded column. They must not count towards the width: 00099
    // becomes 00100, still five digits.
    setCounter(QStringLiteral("PAT"), QStringLiteral("P00099  "));
    QString current;
    // Starts null so that the comparison below proves the call filled it in.
    Connection* connection = nullptr;
    EXPECT_EQ(incrementCounter(QStringLiteral("PAT"), current, connection), u"P00100");
    EXPECT_EQ(current.trimmed(), u"P00099");
    EXPECT_EQ(connection, &dbConnection()) << "the program's connection is handed back";
    EXPECT_EQ(counterValue(QStringLiteral("PAT")), u"P00100");

    try {
        incrementCounter(QStringLiteral("NOSUCH"), current);
        ADD_FAILURE() << "a series without a row is refused";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::StatementFailed);
    }
    EXPECT_EQ(counterValue(QStringLiteral("NOSUCH")), u"") << "nothing written";
}

TEST_F(CountersTest, TokensRunPerConsultantAndDay)
{
    const QDateTime monday(QDate(2024, 3, 4), QTime(9, 0));
    EXPECT_EQ(addOpdToken(QStringLiteral("C"), QStringLiteral("O1"), monday), 0) << "tokens are off by default";
    EXPECT_TRUE(tokens().isEmpty());

    switchTokensOn();
    // The seeded row is of another kind than the OPDBill rows the draws write, so getting 5 after
    // its 4 shows that the numbering spans kinds.
    executeQuery(SqlFragment(QStringLiteral("insert into zq_pat_counter (patno, bdate, conscode, countertype, counterno) "
                                            "values ('O0', ?, 'C', 'OPDReg', 4)"),
                             {monday.date().startOfDay()}));
    EXPECT_EQ(addOpdToken(QStringLiteral("C"), QStringLiteral("O1"), monday), 5) << "tokens of every kind count";
    EXPECT_EQ(addOpdToken(QStringLiteral("C"), QStringLiteral("O2"), QDateTime(monday.date(), QTime(23, 30))), 6)
        << "late in the evening is still that day";
    EXPECT_EQ(addOpdToken(QStringLiteral("D"), QStringLiteral("O3"), monday), 1) << "another consultant starts at 1";
    EXPECT_EQ(addOpdToken(QStringLiteral("C"), QStringLiteral("O4"), monday.addDays(1)), 1) << "the next day too";
    EXPECT_EQ(tokens(), (QStringList{"O0 C 4 04 00:00 OPDReg", "O1 C 5 04 00:00 OPDBill", "O2 C 6 04 00:00 OPDBill",
                                     "O3 D 1 04 00:00 OPDBill", "O4 C 1 05 00:00 OPDBill"}));

    // Inside a save that rolls back, the token goes with it.
    {
        // Never committed, so leaving the block undoes the draw. Tokens 5 and 6 stay taken, and 7
        // is free to be drawn again for the same O5.
        Transaction save;
        EXPECT_EQ(addOpdToken(QStringLiteral("C"), QStringLiteral("O5"), monday), 7);
    }
    EXPECT_EQ(addOpdToken(QStringLiteral("C"), QStringLiteral("O5"), monday), 7);
}

constexpr int kChildren = 8;
constexpr int kDrawsPerChild = 40;

// Draws args[0] tokens of consultant C and patient codes, each pair in one save; prints them.
VITALORA_CHILD(drawTokensAndCodes)
{
    openParentTestDatabase();
    // The setting was put in a cache in this process's memory, so a child can't rely on the parent
    // having switched it on.
    switchTokensOn();
    const int draws = args.value(0).toInt();
    const QDateTime day(QDate(2024, 3, 4), QTime(10, 0));
    QTextStream out(stdout);
    for (int i = 0; i < draws; ++i) {
        Transaction save;
        // Each child counts from O0, so the same patient numbers recur across processes and only
        // the token has to differ.
        const int token = addOpdToken(QStringLiteral("C"), QStringLiteral("O%1").arg(i), day);
        QString current;
        const QString code = incrementCounter(QStringLiteral("PAT"), current);
        save.commit();
        // Printed after the commit, so the parent counts only pairs that were kept. The prefixes
        // are what it sorts the lines by.
        out << "token:" << token << "\ncode:" << code << '\n';
    }
    out.flush();
    return 0;
}

TEST_F(CountersTest, ProcessesDrawingAtOnceNeverShareATokenOrACode)
{
    setCounter(QStringLiteral("PAT"), QStringLiteral("P00001"));
    std::vector<std::unique_ptr<Child>> children;
    // All children are created before the first wait; waiting inside this loop would make them
    // draw one after another.
    for (int i = 0; i < kChildren; ++i)
        children.push_back(
            std::make_unique<Child>(QStringLiteral("drawTokensAndCodes"), QStringList{QString::number(kDrawsPerChild)}));
    QStringList tokensDrawn, codes;
    for (auto& child : children) {
        const ChildResult r = child->wait(240000);
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        for (const QByteArray& line : r.output.split('\n')) {
            if (line.startsWith("token:"))
                tokensDrawn.append(QString::fromLatin1(line.mid(6)));
            else if (line.startsWith("code:"))
                codes.append(QString::fromLatin1(line.mid(5)));
        }
    }
    // The count comes first because a short list without repeats would pass the set comparison
    // below.
    ASSERT_EQ(tokensDrawn.size(), kChildren * kDrawsPerChild);
    // A set drops repeats: 320 draws with one token given twice would leave 319.
    EXPECT_EQ(QSet<QString>(tokensDrawn.cbegin(), tokensDrawn.cend()).size(), tokensDrawn.size())
        << "a token was given twice";
    EXPECT_EQ(QSet<QString>(codes.cbegin(), codes.cend()).size(), codes.size()) << "a code was given twice";
    // From P00001, 8 times 40 draws end at P00321; a lost increment would leave a lower number.
    EXPECT_EQ(counterValue(QStringLiteral("PAT")), QStringLiteral("P%1").arg(kChildren * kDrawsPerChild + 1, 5, 10,
                                                                            QLatin1Char('0')));
}

}  // namespace
}  // namespace vitalora::test
