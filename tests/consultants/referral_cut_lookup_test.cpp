// The referral-cut lookup: one table of questions over the service, room-type and department
// levels and the five cut types, each answered alike by a fresh object and by one that was asked
// the other questions before (in either order); what one object keeps and what it reads again.

#include "cuts_fixture.h"

#include "consultants/referral_cut_lookup.h"
#include "data/connection.h"

#include <vector>

namespace vitalora::test {
namespace {

class ReferralCutLookupTest : public CutsTest {
protected:
    void SetUp() override
    {
        CutsTest::SetUp();
        department(QStringLiteral("D1"), QStringLiteral("Radiology"));
        department(QStringLiteral("D2"), QStringLiteral("Pathology"));
        service(QStringLiteral("S1"), QStringLiteral("X-ray"), QStringLiteral("D1"));
        service(QStringLiteral("S2"), QStringLiteral("CT scan"), QStringLiteral("D1"));
        service(QStringLiteral("S3"), QStringLiteral("Blood count"), QStringLiteral("D2"));
        consultant(QStringLiteral("C1"), QStringLiteral("Dr Rao"));
        const QString serviceRow = QStringLiteral(
            "INSERT INTO refbyCONSSERV (ccode, scode, perc, CashOPDPerc, CreditOPDPerc, PackagePerc, IPDPerc, "
            "hosprefPerc, selfrefPerc, docrefPerc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        run(serviceRow, {"C1", "S1", 0, 15, 0, 0, 9, 12, 0, 0});
        run(serviceRow, {"C1", "S3", 8, 0, 0, 0, -2, 0, 0, 0});
        run(QStringLiteral("INSERT INTO refbyDPTCONSCUT (Ccode, dcode, perc, CashOPDPerc, CreditOPDPerc, PackagePerc, "
                           "IPDPerc, hosprefPerc, selfrefPerc, docrefPerc) VALUES "
                           "('C1', 'D1', 30, 0, 0, 0, 0, 0, 0, 22)"));
        run(QStringLiteral("INSERT INTO refBycutroomwise (dcode, ccode, rtype, perc) VALUES "
                           "('D1', 'C1', 'R1', 7), ('D1', 'C1', 'R0', 0)"));
    }
};

struct Case {
    const char* consultant;
    const char* service;
    int cutType;
    const char* department;
    int referralKind;
    const char* roomType;
    double expected;
};

const Case kCases[] = {
    // A service row: the asked-for column, else perc (0 here), else the department's row.
    {"C1", "S1", 0, "", 0, "", 30},
    {"C1", "S1", 1, "", 0, "", 15},
    {"C1", "S1", 2, "", 0, "", 30},
    {"C1", "S1", 3, "", 0, "", 30},
    {"C1", "S1", 4, "", 1, "", 12},
    {"C1", "S1", 4, "", 0, "", 9},
    {"C1", "S1", 4, "", 2, "", 9},
    {"C1", "S1", 4, "", 3, "", 9},
    {"C1", "S1", 7, "", 0, "", 30},   // a cut type without a column: perc, level by level
    // A room type: after the service level, before the department's.
    {"C1", "S1", 1, "", 0, "R1", 15},
    {"C1", "S1", 2, "", 0, "R1", 7},
    // A department given: its row alone.
    {"C1", "S1", 1, "D2", 0, "", 0},
    {"C1", "S1", 1, "D1", 0, "", 30},
    {"C1", "S3", 0, "D1", 0, "", 30},
    // No service row: the room type's cut, else the department's.
    {"C1", "S2", 0, "", 0, "", 30},
    {"C1", "S2", 4, "", 2, "", 22},
    {"C1", "S2", 4, "", 0, "", 30},
    {"C1", "S2", 3, "", 0, "R1", 7},
    {"C1", "S2", 3, "", 0, "R0", 30},
    {"C1", "S2", 3, "", 0, "R9", 30},
    // A negative IPD percentage is the answer of an IPD line (it is not 0).
    {"C1", "S3", 0, "", 0, "", 8},
    {"C1", "S3", 1, "", 0, "", 8},
    {"C1", "S3", 4, "", 0, "", -2},
    {"C1", "S3", 4, "", 1, "R1", -2},
    // Codes compare without case and trailing blanks; nothing anywhere is 0.
    {"c1 ", "s1 ", 1, "", 0, "", 15},
    {" C1", "S1", 1, "", 0, "", 0},   // a leading blank is part of a code
    {"C9", "S1", 0, "", 0, "", 0},
    {"C1", "S9", 4, "", 0, "R1", 0},
};

double ask(clsRefBuCuts& lookup, const Case& c)
{
    return lookup.GetReferByConsCutXX(QString::fromLatin1(c.consultant), QString::fromLatin1(c.service), c.cutType,
                                      QString::fromLatin1(c.department), c.referralKind,
                                      QString::fromLatin1(c.roomType));
}

QString described(const Case& c)
{
    return QStringLiteral("%1/%2 type %3 dept '%4' kind %5 room '%6'")
        .arg(QString::fromLatin1(c.consultant), QString::fromLatin1(c.service))
        .arg(c.cutType)
        .arg(QString::fromLatin1(c.department))
        .arg(c.referralKind)
        .arg(QString::fromLatin1(c.roomType));
}

TEST_F(ReferralCutLookupTest, EveryQuestionGetsTheSameAnswerFreshAndAfterTheOthers)
{
    for (const Case& c : kCases) {
        clsRefBuCuts fresh;
        EXPECT_DOUBLE_EQ(ask(fresh, c), c.expected) << "fresh: " << described(c).toStdString();
    }
    clsRefBuCuts forwards;
    for (const Case& c : kCases)
        EXPECT_DOUBLE_EQ(ask(forwards, c), c.expected) << "after the ones above: " << described(c).toStdString();
    for (const Case& c : kCases)
        EXPECT_DOUBLE_EQ(ask(forwards, c), c.expected) << "asked again: " << described(c).toStdString();
    clsRefBuCuts backwards;
    for (auto c = std::rbegin(kCases); c != std::rend(kCases); ++c)
        EXPECT_DOUBLE_EQ(ask(backwards, *c), c->expected) << "after the ones below: " << described(*c).toStdString();
    EXPECT_GT(forwards.cachedAnswers(), 0);
}

TEST_F(ReferralCutLookupTest, TablesReadOnceForARunGiveEveryAnswerTheStatementGives)
{
    clsRefBuCuts read;
    read.readAllTables({});
    // A service without a department, and one whose department has no row: the service level only.
    run(QStringLiteral("INSERT INTO SERVICE (code, name) VALUES ('S4', 'Dressing')"));
    run(QStringLiteral("INSERT INTO refbyCONSSERV (ccode, scode, perc, CashOPDPerc) VALUES ('C1', 'S4', 6, 0)"));
    clsRefBuCuts tables;
    tables.readAllTables({});
    for (const Case& c : kCases)
        EXPECT_DOUBLE_EQ(ask(read, c), c.expected) << described(c).toStdString();
    for (const Case& c : {Case{"C1", "S4", 1, "", 0, "R1", 6}, Case{"C1", "S4", 4, "", 2, "", 6},
                          Case{"C1", "S9", 0, "", 0, "", 0}}) {
        clsRefBuCuts statement;
        EXPECT_DOUBLE_EQ(ask(statement, c), c.expected) << "statement: " << described(c).toStdString();
        EXPECT_DOUBLE_EQ(ask(tables, c), c.expected) << "tables: " << described(c).toStdString();
    }
}

TEST_F(ReferralCutLookupTest, EveryConsultantsTablesReadOnceAnswerAsTheStatementAndShowEachPair)
{
    // Codes stored with a leading blank, a trailing blank and in lower case, and a room row of a
    // consultant without service or department rows.
    run(QStringLiteral("INSERT INTO refbyCONSSERV (ccode, scode, perc, CashOPDPerc) VALUES (' C2', 'S1', 40, 0), "
                       "('C3 ', 'S1', 50, 0), ('c4', 's2', 0, 11)"));
    run(QStringLiteral("INSERT INTO refBycutroomwise (dcode, ccode, rtype, perc) VALUES ('D1', 'C5', 'R1', 4)"));
    QSet<QString> pairs;
    clsRefBuCuts all;
    all.readAllTables([&pairs](const QVariant& consultant, const QVariant& code) {
        pairs.insert(consultant.toString() + u'|' + code.toString());
    });
    EXPECT_EQ(pairs, (QSet<QString>{"C1|S1", "C1|S3", " C2|S1", "C3 |S1", "c4|s2", "C1|D1"}));
    // Every question without a given department (one given reads its row, as before).
    std::vector<Case> questions;
    for (const Case& c : kCases)
        if (*c.department == '\0')
            questions.push_back(c);
    for (const char* consultant : {" C2", "C2", "C3", "C3 ", "C4", "c4 ", "C5", " C5"})
        for (const char* roomType : {"", "R1"})
            for (int cutType : {0, 1, 4})
                for (const char* service : {"S1", "S2"})
                    questions.push_back({consultant, service, cutType, "", 0, roomType, 0});
    int statements = 0;
    std::vector<double> answers;
    dbConnection().setStatementWatcher([&statements](const SqlFragment&) { ++statements; });
    for (const Case& c : questions)
        answers.push_back(ask(all, c));
    dbConnection().setStatementWatcher({});
    EXPECT_EQ(statements, 0);
    for (size_t i = 0; i < questions.size(); ++i) {
        clsRefBuCuts statement;
        EXPECT_DOUBLE_EQ(answers[i], ask(statement, questions[i])) << described(questions[i]).toStdString();
    }
    // Some of those questions find a cut.
    EXPECT_DOUBLE_EQ(ask(all, Case{" C2", "S1", 0, "", 0, "", 0}), 40);
    EXPECT_DOUBLE_EQ(ask(all, Case{"C4", "S2", 1, "", 0, "", 0}), 11);
    EXPECT_DOUBLE_EQ(ask(all, Case{"C5", "S1", 1, "", 0, "R1", 0}), 4);
}

TEST_F(ReferralCutLookupTest, OneObjectKeepsAPairItReadAndRoomTypeQuestionsReadTheTables)
{
    clsRefBuCuts lookup;
    EXPECT_DOUBLE_EQ(lookup.GetReferByConsCutXX("C1", "S1", kCutCashOpd, {}, 0, {}), 15);
    EXPECT_DOUBLE_EQ(lookup.GetReferByConsCutXX("C1", "S1", kCutCreditOpd, {}, 0, {}), 30);
    EXPECT_EQ(lookup.cachedAnswers(), 0);
    EXPECT_DOUBLE_EQ(lookup.GetReferByConsCutXX("c1", "S1 ", kCutCashOpd, {}, 3, {}), 15);
    EXPECT_EQ(lookup.cachedAnswers(), 1) << "the lower-case code shares the kept answer; the kind counts for IPD only";

    run(QStringLiteral("UPDATE refbyCONSSERV SET CashOPDPerc = 50 WHERE scode = 'S1'"));
    EXPECT_DOUBLE_EQ(lookup.GetReferByConsCutXX("C1", "S1", kCutCashOpd, {}, 0, {}), 15) << "kept";
    EXPECT_DOUBLE_EQ(lookup.GetReferByConsCutXX("C1", "S1", kCutCashOpd, {}, 0, QStringLiteral("R1")), 50)
        << "a room type reads the tables";
    clsRefBuCuts fresh;
    EXPECT_DOUBLE_EQ(fresh.GetReferByConsCutXX("C1", "S1", kCutCashOpd, {}, 0, {}), 50);

    // A question with no row anywhere is kept as 0: 0 again without a read, until a new object.
    EXPECT_DOUBLE_EQ(lookup.GetReferByConsCutXX("C1", "S9", kCutIpd, {}, 1, {}), 0);
    run(QStringLiteral("INSERT INTO refbyCONSSERV (ccode, scode, perc) VALUES ('C1', 'S9', 4)"));
    const int before = lookup.cachedAnswers();
    EXPECT_DOUBLE_EQ(lookup.GetReferByConsCutXX("C1", "S9", kCutIpd, {}, 1, {}), 0);
    EXPECT_EQ(lookup.cachedAnswers(), before + 1);
    EXPECT_DOUBLE_EQ(clsRefBuCuts().GetReferByConsCutXX("C1", "S9", kCutIpd, {}, 1, {}), 4);
}

}  // namespace
}  // namespace vitalora::test
