// An OPD bill with a line for the other hospital whose COMMIT's answer was lost: the line, due
// after our COMMIT, waits in the outcome journal; the next Ok, finding the bill saved, makes it
// once, and a later connect finds it there and makes no second one.

#include "network_fixture.h"

#include "data/app_state.h"
#include "data/outcome_journal.h"
#include "data/outcome_settlement.h"
#include "data/queries.h"
#include "data/schema_upgrade.h"
#include "opd/second_database_settlement.h"

#include <QFile>

namespace vitalora::test {
namespace {

const char* const kBeforeCommit = "SELECT pg_current_xact_id_if_assigned()";

class SecondDatabaseOutcomeTest : public ProxiedTest {};

TEST_F(SecondDatabaseOutcomeTest, TheOtherHospitalsLineOfABillWhoseAnswerWasLostIsMadeOnceItIsFoundSaved)
{
    registerSecondDatabaseSettler();
    settledSaves().clear();
    // The other hospital: a database of the same schema in the program folder.
    const QString file = programFile(QStringLiteral("KESDB.db"));
    const QString there = QStringLiteral("Database=") + file + QStringLiteral(";");
    {
        Connection c;
        c.open(there, QStringLiteral("SQLITE"));
        upgradeSchema(c);
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, discharge) values ('KI0007', 'I', 'N')")), &c);
    }
    executeQuery(SqlFragment(QStringLiteral("insert into keslink (kesdsn, kesusr, kespwd) values ('KESDB', 'kes', 'x')")));
    const auto linesThere = [&] {
        Connection c;
        c.open(there, QStringLiteral("SQLITE"));
        return int(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("PATNO = 'KI0007'")), &c));
    };

    OpdBill bill = newCashBill();
    bill.tpanel = QStringLiteral("HOSP");
    bill.tpanelid = QStringLiteral("KI0007");
    OtherHospitalLink link;
    ASSERT_TRUE(link.connect());
    const int before = rowsOn(*direct_, "BILLS");
    proxy_->cutAfterQuery(kBeforeCommit, PgProxy::Cut::ReplyLost, true);
    try {
        savebill(bill, link);
        ADD_FAILURE() << "the answer was lost";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::OutcomeUnknown) << e.description().toStdString();
    }
    EXPECT_EQ(rowsOn(*direct_, "BILLS"), before + 1) << "the server made it";
    EXPECT_EQ(linesThere(), 0);

    proxy_->release();
    const OpdSaveResult back = savebill(bill, link);
    EXPECT_TRUE(back.saved);
    EXPECT_EQ(back.afterCommitMessage, QString());
    EXPECT_EQ(rowsOn(*direct_, "BILLS"), before + 1) << "saved once";
    EXPECT_EQ(linesThere(), 1) << "the line follows the bill found saved";
    EXPECT_TRUE(journalIsEmpty());

    dbConnection().settleJournal(true);
    EXPECT_EQ(linesThere(), 1) << "never twice";
}

}  // namespace
}  // namespace vitalora::test
