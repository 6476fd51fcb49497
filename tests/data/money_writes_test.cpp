// The data layer's guard of the money tables: which statements write them, and the refusal of such
// a write made while no write permit is open, whichever way it is run.

#include "support/hospital_rows.h"
#include "support/money_writes_support.h"
#include "support/test_database.h"

#include "data/error.h"
#include "data/money_writes.h"
#include "data/queries.h"
#include "data/record_writer.h"

namespace vitalora::test {
namespace {

TEST(MoneyTableWrittenTest, StatementsAreReadAsTheyWrite)
{
    const struct {
        const char* sql;
        const char* table;
    } cases[] = {
        {"insert into PAYMENT (rectno) values (?)", "PAYMENT"},
        {"INSERT\n  INTO billtr (patno) select patno from BILLSOPD", "BILLTR"},
        {"insert or replace into ConsDetl values (1)", "CONSDETL"},
        {"delete from PAYADJUST where x = 1", "PAYADJUST"},
        {"DELETE * FROM bills WHERE patno = ?", "BILLS"},
        {"delete from \"PAYMENT\" where rectno = ?", "PAYMENT"},
        {"update PAYMENT set cancel = 'Y' where rectno = ?", "PAYMENT"},
        {"UPDATE billtr t SET amt = 0", "BILLTR"},
        {"update BILLS set Paid = (select sum(amt) from PAYMENT where patno = ?) where patno = ?", "BILLS"},
        {"update BILLS set locked = 'Y', disdate = ? where patno = ?", "BILLS"},
        {"update bills set STATUS='C'", "BILLS"},
        // The edit and finalize marks, and other tables of similar names.
        {"update BILLS set locked = 'Y', lockedat = ?, locktoken = ? where patno = ? and amt = 0", ""},
        {"update BILLS set finalize = 'Y' where status = 'C'", ""},
        {"update BILLS set summary = ?, wname = ?, CARDEXP = ? where patno = ?", ""},
        {"update BILLS set linktoPATNO = ? where patno = ?", "BILLS"},
        {"update BILLS set summary = ?, paytyp = ? where patno = ?", "BILLS"},
        {"update BILLS set locked = (select max(amt) from BILLTR where typ = 'x') where patno = ?", ""},
        {"insert into billsOPD (patno) values (?)", ""},
        {"insert into BILLSETT values (1)", ""},
        {"delete from BILLTRHISTORY", ""},
        {"delete from prebilltr", ""},
        {"insert into packbilltr select * from BILLTR", ""},
        {"insert into cancelbilltr select * from BILLTR where rectno = ?", ""},
        {"delete from TMPBILLTRL", ""},
        {"update PAYMENTS set amt = 0", ""},
        {"select * from PAYMENT where updated = 1", ""},
        {"select amt from BILLS for update", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(moneyTableWritten(QString::fromLatin1(c.sql)), QString::fromLatin1(c.table)) << c.sql;
}

class MoneyWritesTest : public DbTest {};

TEST_F(MoneyWritesTest, WritesOutsideAPermitAreRefusedHoweverTheyAreRun)
{
    registrationRow(QStringLiteral("O1"), QStringLiteral("G"), stamp(2026, 3, 1)).write();
    paymentRow(QStringLiteral("R1"), QStringLiteral("O1"), QStringLiteral("PA"), 640, stamp(2026, 3, 1)).write();
    const SupportMoneyWrites::Suspended programOnly;

    // A statement whose table is named only at run time.
    EXPECT_EQ(errorNumberOf([] {
                  dbConnection().execute(
                      SqlFragment(QStringLiteral("delete from %1 where rectno = ?").arg(QStringLiteral("PAYMENT")),
                                  {QStringLiteral("R1")}));
              }),
              kMoneyWriteRefused);
    // The payment master's updatable recordset over PAYMENT.
    Recordset rs;
    openRecordset(rs, SqlFragment(QStringLiteral("select * from PAYMENT")), adOpenKeyset, adLockOptimistic);
    ASSERT_TRUE(rs.isUpdatable());
    rs.setValue(QStringLiteral("amt"), 6400);
    EXPECT_EQ(errorNumberOf([&] { rs.update(); }), kMoneyWriteRefused);
    // The record writer: BILLS whatever the columns.
    RecordBuffer mark;
    addUpdateField(mark, QStringLiteral("locked"), QStringLiteral("Y"));
    EXPECT_EQ(errorNumberOf([&] {
                  updatedatatable(QStringLiteral("BILLS"), QStringLiteral("U"), mark,
                                  SqlFragment(QStringLiteral("patno = ?"), {QStringLiteral("O1")}));
              }),
              kMoneyWriteRefused);
    // Logged statements refuse the same way; reads and the edit marks stay free.
    EXPECT_NE(errorNumberOf([] { executeQuery(SqlFragment(QStringLiteral("UPDATE payment SET amt = 1")), nullptr, true); }),
              0);
    EXPECT_TRUE(executeQuery(SqlFragment(QStringLiteral("update BILLS set locked = 'Y' where patno = ?"),
                                         {QStringLiteral("O1")})));
    EXPECT_EQ(sumField(QStringLiteral("amt"), QStringLiteral("PAYMENT")), 640);
}

}  // namespace
}  // namespace vitalora::test
