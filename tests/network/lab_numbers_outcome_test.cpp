// The numbers an OPD bill's lab order carries, handed out before the bill's save in a transaction
// of their own: a COMMIT of that hand-out whose answer is lost counts as not made, without a
// question to the server or an entry in the outcome journal, and the numbers are drawn again; what
// the lost COMMIT made stays as holes, which no later draw hands out.

#include "network_fixture.h"

#include "data/outcome_journal.h"
#include "data/queries.h"
#include "opd/opd_lab_numbers.h"

namespace vitalora::test {
namespace {

class LabNumbersOutcomeTest : public ProxiedTest {
protected:
    QStringList handedOut(const char* series)
    {
        QStringList numbers;
        for (Recordset rs = direct_->select(SqlFragment(
                 QStringLiteral("select CURRVAL from COUNTERDETAIL where CCODE = ? order by CURRVAL"),
                 {QString::fromLatin1(series)}));
             !rs.eof(); rs.moveNext())
            numbers.append(nullToText(rs.value(0)).trimmed());
        return numbers;
    }
};

TEST_F(LabNumbersOutcomeTest, AHandOutWhoseCommitAnswerIsLostIsDrawnAgainAndItsNumbersStayHoles)
{
    OpdBill b = newCashBill();
    BillDraws draws;
    draws.patient = draws.registration = draws.receipt = true;
    BillDraws drawn;
    proxy_->cutAfterQuery("SELECT pg_current_xact_id_if_assigned()", PgProxy::Cut::ReplyLost);
    ASSERT_FALSE(drawLabOrderNumbers(b, draws, drawn).refused());
    EXPECT_TRUE(proxy_->cutDone());
    EXPECT_TRUE(drawn.patient && drawn.registration && drawn.receipt);
    EXPECT_EQ((QStringList{b.tpcode, b.billPatno, b.trcptno}), (QStringList{"P00003", "G000002", "R000003"}))
        << "drawn again after the lost answer";
    EXPECT_EQ(handedOut("PAT"), (QStringList{"P00002", "P00003"})) << "the lost hand-out was made: a hole";
    EXPECT_EQ(handedOut("GEN"), (QStringList{"G000001", "G000002"}));
    EXPECT_EQ(handedOut("RCP"), (QStringList{"R000002", "R000003"}));
    EXPECT_TRUE(dbConnection().pendingOutcomes().isEmpty()) << "nothing is left to ask the server";
    EXPECT_TRUE(journalIsEmpty());

    // The next bill passes over both.
    OpdBill next = newCashBill();
    BillDraws nextDrawn;
    ASSERT_FALSE(drawLabOrderNumbers(next, draws, nextDrawn).refused());
    EXPECT_EQ((QStringList{next.tpcode, next.billPatno, next.trcptno}), (QStringList{"P00004", "G000003", "R000004"}));
}

}  // namespace
}  // namespace vitalora::test
