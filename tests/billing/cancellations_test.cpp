// Cancelling an IPD registration (its checks, the copies of its lines, the room freed, a refund
// that cancels its payment out) and cancelling a receipt (the question, the rows zeroed, unknown
// numbers); each cancellation failing half-way leaves every row as it was; the money door's
// refusals (a closed day, a receipt a live refund names, a registration left below its bounds).

#include "support/test_database.h"

#include "../core/refusing_trigger.h"
#include "billing/cancellations.h"
#include "billing/payment_sums.h"
#include "billing/room_lookups.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "opd/receipt_cancel.h"

namespace vitalora::test {
namespace {

// Cancels admissions and receipts in a seeded database and compares the rows before and after. A
// refusal is tested by taking a snapshot of the affected tables, queuing the expected message,
// calling the routine and asking for an identical snapshot; a success is tested column by column.
// Registration I1, with a room line and a laboratory line, is common to all tests, and the receipt
// tests add G1, paid by one receipt. This moment is I1's admission, the start of its room line and
// the date of the payments made by pay(), so one closed day can cover them all.
const QDateTime kAdmitted(QDate(2024, 3, 1), QTime(10, 0));

// I1's two lines do not stand in the way of a cancellation: one carries a room in power, the other
// a laboratory number. A line with both of these blank does, as the refusal cases show.
class CancellationsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The room appears twice, as a service that can be charged and as a room whose status
        // starts at O; the cancellation has to bring the latter back to V.
        run("insert into SERVICE (code, name, type) values ('R1', 'Room 1', '4')");
        run("insert into ROOMMAST (code, name, rtype, status) values ('R1', 'Room 1', 'X', 'O')");
        // The bill's amount of 4500 leaves out the laboratory line, since the lines add up to
        // 4800. This lets a test tell whether the amount kept on cancelling came from the bill or
        // from its lines.
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (patno, typ, discharge, amt, username, admission) "
                                                "values ('I1', 'I', 'N', 4500, 'CLERK', ?)"),
                                 {kAdmitted}));
        // Three days at 1500 make 4500. The adate of N goes with a room still occupied.
        executeQuery(SqlFragment(
            QStringLiteral("insert into BILLTR (patno, sno, icode, power, adate, qty, rate, amt, username, fromdate) "
                           "values ('I1', '1', 'R1', 'R1', 'N', 3, 1500, 4500, 'CLERK', ?)"),
            {kAdmitted}));
        // No fromdate is given here, so copying this line also covers a null date.
        run("insert into BILLTR (patno, sno, icode, labno, qty, rate, amt, username) "
            "values ('I1', '2', 'CBC', 'LB1', 1, 300, 300, 'CLERK')");
    }
    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }
    // Adds one payment row, dated at the admission and not cancelled unless told otherwise. It
    // writes directly to the table, so the bill's paid figure does not follow and tests that need
    // one set it themselves.
    static void pay(const char* rectno, const char* ptype, double amt, const char* patno = "I1",
                    const char* cancel = "N")
    {
        executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, cancel, "
                                                "bdate, linkno) values (?, ?, 'C', ?, ?, ?, ?, ?, 'L1')"),
                                 {QString::fromLatin1(patno), ++sno, QString::fromLatin1(rectno),
                                  QString::fromLatin1(ptype), amt, QString::fromLatin1(cancel), kAdmitted}));
    }
    // Every row of the tables a cancellation touches, as text.
    static QStringList snapshot()
    {
        QStringList rows;
        for (const char* table : {"BILLS", "BILLTR", "cancelbilltr", "PAYMENT", "ROOMMAST"}) {
            // A table name cannot be a bound parameter, so it is joined into the text; the names
            // come from the fixed list above.
            Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from ") + QString::fromLatin1(table)));
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells{QString::fromLatin1(table)};
                // Nulls get a text of their own, so that a null turned into an empty string shows
                // up as a change.
                for (int i = 0; i < rs.fieldCount(); ++i)
                    cells.append(nullToText(rs.value(i), QStringLiteral("<null>")));
                rows.append(cells.join(QLatin1Char('|')));
            }
        }
        // The selects have no order by, so the database may return rows in any order; sorting
        // makes two snapshots comparable.
        rows.sort();
        return rows;
    }
    // Reads one column of a registration's bill as text, which is why amounts are passed through
    // toNumber before they are compared as numbers.
    static QString bill(const char* column, const char* patno = "I1")
    {
        return lookupField(QStringLiteral("patno"), QString::fromLatin1(patno), QStringLiteral("BILLS"),
                           QString::fromLatin1(column));
    }
    // Shared by the whole test program and not reset in SetUp, so each call to pay() gets a new
    // sno.
    static inline int sno = 0;
};

TEST_F(CancellationsTest, EachRefusalIsToldAndChangesNothing)
{
    // Each case has a statement that brings about one obstacle; an empty one means that the
    // registration number itself is the obstacle. The message may be just a part of the text
    // shown.
    struct Case {
        const char* rule;
        const char* patno;
        const char* setup;
        const char* message;
    } cases[] = {
        {"an unknown registration", "I9", "", "No Details found for selected IPD No."},
        {"a bill open on a workstation", "I1", "update BILLS set locked = 'ZED'", "This IPD is Currently edited by ZED"},
        {"a discharged admission", "I1", "update BILLS set discharge = 'y'", "This IPD is already discharged so cannot cancel"},
        {"an OPD registration", "I1", "update BILLS set typ = 'G'", "This IPD is not valid for Cancellation"},
        {"an admission cancelled already", "I1", "update BILLS set typ = 'C'", "This IPD is not valid for Cancellation"},
        {"a service line still booked", "I1",
         "insert into BILLTR (patno, sno, icode, power, labno, qty, amt) values ('I1', '3', 'XRAY', ' ', '', 1, 200)",
         "There are services booked under this IPD. Please first remove all the services from IPD before proceeding"},
        {"a payment not refunded", "I1",
         "insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt) values ('I1', 1, 'C', 'R9', 'AD', 500)",
         "Some Payments/Credit notes/Refunds are booked against this IPD No. Please cancel those before proceeding."},
        {"a credit note alone", "I1",
         "insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt) values ('I1', 1, 'C', 'R9', 'CR', 500)",
         "Some Payments/Credit notes/Refunds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        run("update BILLS set locked = null, discharge = 'N', typ = 'I'");
        run("delete from PAYMENT");
        run("delete from BILLTR where sno = '3'");
        if (*c.setup)
            run(c.setup);
        // Taken after the setup statement, so that the comparison covers the call alone.
        const QStringList before = snapshot();
        ui().expectMessage(QString::fromLatin1(c.message));
        // The reason is a variable because the routine takes it by reference and hands back the
        // text it stored.
        QString reason = QStringLiteral("duplicate");
        EXPECT_FALSE(cancelIpdRegistration(QString::fromLatin1(c.patno), reason));
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(CancellationsTest, OnlyMoneyGivenBackLetsAnAdmissionBeCancelled)
{
    // The amounts in a case are positive whatever the kind; it is ptype that decides whether a row
    // counts as money taken or given back.
    struct Row {
        const char* ptype;
        double amt;
        const char* cancel;
    };
    struct Case {
        const char* rule;
        QList<Row> rows;
        bool cancels;
    };
    // Only an RF row offsets a payment, and it must cover it whole: 500 less 400 still blocks, 500
    // less 500 does not. Credit notes block even at an equal amount, and cancelled rows are left
    // out. The paise case matters because 100.10 and 200.20 added as doubles need not equal 300.30
    // exactly.
    const Case cases[] = {
        {"a payment against a credit note of the same amount", {{"PA", 500, "N"}, {"CR", 500, "N"}}, false},
        {"a payment against a payment adjustment", {{"AD", 500, "N"}, {"BK", 500, "N"}}, false},
        {"a credit of kind CA alone", {{"CA", 50, "N"}}, false},
        {"a payment refunded in part", {{"PA", 500, "N"}, {"RF", 400, "N"}}, false},
        {"a payment refunded in full", {{"PA", 500, "N"}, {"RF", 500, "N"}}, true},
        {"paise refunded in full", {{"PA", 100.10, "N"}, {"PA", 200.20, "N"}, {"RF", 300.30, "N"}}, true},
        {"a cancelled payment", {{"PA", 500, "Y"}}, true},
        {"a cancelled credit note", {{"CR", 500, "Y"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Undoes what decides the next case after a successful cancellation. The amounts zeroed on
        // the bill and its lines stay zero, which does no harm as only the type is checked here.
        run("update BILLS set typ = 'I', cancel = null");
        run("delete from cancelbilltr");
        run("delete from PAYMENT");
        int n = 0;
        // The receipts are numbered R1, R2 and so on within a case. The temporary byte array lives
        // until the end of the statement, so the pointer is valid throughout the call.
        for (const Row& r : c.rows)
            pay(QByteArray("R" + QByteArray::number(++n)).constData(), r.ptype, r.amt, "I1", r.cancel);
        if (!c.cancels)
            ui().expectMessage(QStringLiteral("Some Payments/Credit notes/Refunds are booked against this IPD No."));
        QString reason = QStringLiteral("duplicate");
        EXPECT_EQ(cancelIpdRegistration(QStringLiteral("I1"), reason), c.cancels);
        EXPECT_EQ(bill("typ"), c.cancels ? u"C" : u"I");
    }
}

TEST_F(CancellationsTest, AnAdmissionIsCancelledWithItsLinesKeptAndItsRoomFreed)
{
    pay("R1", "AD", 1000);
    pay("R2", "RF", 1000);   // refunded in full: nothing is owed either way
    pay("R3", "PA", 700, "I1", "Y");   // cancelled, amount kept
    // The blanks are trimmed before the text is cut to 250 characters. Cutting first would leave
    // only 248 letters, and the check below would fail.
    QString reason = QStringLiteral("  ") + QString(300, QLatin1Char('x'));
    ASSERT_TRUE(cancelIpdRegistration(QStringLiteral("I1"), reason));
    EXPECT_EQ(reason, QString(250, QLatin1Char('x')));

    EXPECT_EQ(bill("typ"), u"C");
    EXPECT_EQ(bill("cancel"), u"Y");
    EXPECT_EQ(toNumber(bill("amt")), 0);
    // The amount moves to orgbillamt as amt is set to 0, so the 4500 once charged can still be
    // read.
    EXPECT_EQ(toNumber(bill("orgbillamt")), 4500);
    EXPECT_EQ(bill("cancreason"), reason);

    // Sorted by sno so that the room line is read first and the laboratory line second.
    Recordset copies = openRecordset(
        SqlFragment(QStringLiteral("select sno, qty, rate, amt, fromdate, labno from cancelbilltr order by sno")));
    ASSERT_EQ(copies.recordCount(), 2);
    EXPECT_EQ(toNumber(copies.value(QStringLiteral("amt"))), 4500) << "copied as the lines were";
    EXPECT_EQ(toNumber(copies.value(QStringLiteral("qty"))), 3);
    EXPECT_EQ(toDateValue(copies.value(QStringLiteral("fromdate"))), kAdmitted);
    copies.moveNext();
    EXPECT_EQ(toDateValue(copies.value(QStringLiteral("fromdate"))), zeroDate()) << "a null date";
    EXPECT_EQ(copies.value(QStringLiteral("labno")).toString(), u"LB1");

    // Before the call these totals were 4800 for amounts, 4 for quantities and 1800 for rates. The
    // lines are emptied only after their figures have been copied to cancelbilltr.
    EXPECT_EQ(sumField(QStringLiteral("amt"), QStringLiteral("BILLTR")) + sumField(QStringLiteral("qty"), QStringLiteral("BILLTR")) +
                  sumField(QStringLiteral("rate"), QStringLiteral("BILLTR")),
              0);
    // Both lines remain in BILLTR, marked as cancelled instead of deleted.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("cancel = 'Y'"))), 2);

    // The room is vacant again, for the room master and for the vacancy rule.
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("R1"), QStringLiteral("ROOMMAST"), QStringLiteral("status")),
              u"V");
    // With this setting on, vacantRoomCondition has to exclude occupied rooms. A blank condition
    // means that it found none, so I1's line no longer holds R1.
    app().tuningCache.add(syprop{QStringLiteral("syonlyvac"), QString(), QStringLiteral("Y")}, QStringLiteral("syonlyvac"));
    EXPECT_TRUE(vacantRoomCondition(QStringLiteral("I2"), QDateTime::currentDateTime()).isBlank());
}

TEST_F(CancellationsTest, ARoomSharedWithAnotherPatientStaysOccupied)
{
    // A second open line for the same room, under another registration, is enough to keep it
    // occupied; I2 needs no bill for that.
    executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (patno, sno, icode, power, adate, qty, fromdate) "
                                            "values ('I2', '1', 'R1', 'R1', 'N', 1, ?)"),
                             {kAdmitted}));
    QString reason = QStringLiteral("wrong patient");
    ASSERT_TRUE(cancelIpdRegistration(QStringLiteral("I1"), reason));
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("R1"), QStringLiteral("ROOMMAST"), QStringLiteral("status")),
              u"O");
    // Freeing I1's room must not close the line of the other patient.
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("I2"), QStringLiteral("BILLTR"), QStringLiteral("adate")),
              u"N");
}

// The admission's own day is checked as every cancelled row's is: a bill or a line of a closed day
// stays, whoever calls the routine.
TEST_F(CancellationsTest, AnAdmissionOfAClosedDayIsNotCancelled)
{
    // Both dates are cleared and then only one table is dated, so that each round shows that
    // table's date to be enough for a refusal.
    for (const char* dated : {"BILLS", "BILLTR"}) {
        SCOPED_TRACE(dated);
        run("update BILLS set bdate = null");
        run("update BILLTR set bdate = null");
        executeQuery(SqlFragment(QStringLiteral("update %1 set bdate = ? where patno = 'I1'").arg(QLatin1String(dated)),
                                 {kAdmitted}));
        // The day is closed up to its last second, and the admission at 10:00 falls within it.
        executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                                 {QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59))}));
        // The closed day takes effect only while this setting is Y.
        cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
        const QStringList before = snapshot();
        ui().expectMessage(QStringLiteral("Last Day Close Date"));
        QString reason = QStringLiteral("duplicate");
        {
            // Lifts the tests' own permission to write money rows for this block only. It must end
            // before the next round, whose updates to BILLS are made directly by the test.
            const SupportMoneyWrites::Suspended programOnly;   // the cancellation opens the money door itself
            EXPECT_FALSE(cancelIpdRegistration(QStringLiteral("I1"), reason));
        }
        EXPECT_EQ(snapshot(), before);
        // Leaves no closed day behind, so that the next round starts with the one it inserts
        // itself.
        run("delete from DayCloseTab");
    }
    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("N"));
    QString reason = QStringLiteral("duplicate");
    const SupportMoneyWrites::Suspended programOnly;
    // The bill line still has its date from the last round; with the day no longer closed the same
    // call goes through.
    EXPECT_TRUE(cancelIpdRegistration(QStringLiteral("I1"), reason));
    EXPECT_EQ(bill("typ"), u"C");
}

TEST_F(CancellationsTest, ACancellationFailingHalfWayLeavesEveryRowAsItWas)
{
    // The seeded lines belong to CLERK, so writing them is refused. By then the other tables have
    // been changed, and only undoing the whole transaction can give the same snapshot.
    refuseRowsOfUser(QStringLiteral("BILLTR"), QStringLiteral("CLERK"));   // the lines are written last
    const QStringList before = snapshot();
    ui().expectMessage(QStringLiteral("1122 "));
    QString reason = QStringLiteral("wrong patient");
    // The database error is turned into a message and a false result here, unlike in
    // cancelReceipt, which lets it through.
    EXPECT_FALSE(cancelIpdRegistration(QStringLiteral("I1"), reason));
    EXPECT_EQ(snapshot(), before);
}

// Adds G1, whose figures agree with each other: lines of 600 and 400 make 1000, the two
// concessions of 50 bring it to 900, and receipt RG1 pays that. I1 stays as the registration that
// must not change.
class ReceiptCancellationTest : public CancellationsTest {
protected:
    void SetUp() override
    {
        CancellationsTest::SetUp();
        cacheTuning(QStringLiteral("SYUSRCANRCT"),
                    QStringLiteral("Y")); // the cancellations' guard lets the clerk through
        run("insert into BILLS (patno, typ, amt, totalamt, dptcons, consa, username) "
            "values ('G1', 'G', 900, 1000, 50, 50, 'CLERK')");
        // The receipt number on the lines is what ties RG1 to its registration and brings up the
        // question about cancelling both.
        run("insert into BILLTR (patno, sno, icode, qty, rate, amt, rectno, username) values "
            "('G1', '1', 'S1', 1, 600, 600, 'RG1', 'CLERK'), ('G1', '2', 'S2', 1, 400, 400, 'RG1', 'CLERK')");
        pay("RG1", "PA", 900, "G1");
    }
    // Reads one column of the payment row with this receipt number, as text.
    static QString payment(const char* rectno, const char* column)
    {
        return lookupField(QStringLiteral("rectno"), QString::fromLatin1(rectno), QStringLiteral("PAYMENT"),
                           QString::fromLatin1(column));
    }
};

TEST_F(ReceiptCancellationTest, AReceiptOfARegistrationIsCancelledWithItOnlyWhenTheUserSaysYes)
{
    const QStringList before = snapshot();
    // Answering No must end the call before anything is written.
    ui().expectMessage(QStringLiteral("This receipt is associated with Registration No G1 Cancellinf this receipt will "
                                      "cancel thi registration number too. Are you sure "),
                       MsgResult::No);
    EXPECT_FALSE(cancelReceipt(QStringLiteral("RG1"), QStringLiteral("typo")));
    EXPECT_EQ(snapshot(), before);

    // Two boxes come up in turn, the question and then the confirmation, and they are queued in
    // that order.
    ui().expectMessage(QStringLiteral("Registration No G1"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    const QString reason = QStringLiteral("patient's request");
    EXPECT_TRUE(cancelReceipt(QStringLiteral("RG1"), reason));
    EXPECT_EQ(payment("RG1", "cancel"), u"Y");
    EXPECT_EQ(toNumber(payment("RG1", "amt")), 0);
    EXPECT_EQ(payment("RG1", "descr"), reason) << "an apostrophe is stored as typed";
    EXPECT_EQ(payment("RG1", "cancreason"), reason);
    // The receipt takes its lines with it: their amounts go to 0 and the reason is written in
    // their rmks.
    EXPECT_EQ(sumField(QStringLiteral("amt"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("patno = 'G1'"))), 0);
    EXPECT_EQ(lookupField(QStringLiteral("sno"), QStringLiteral("1"), QStringLiteral("BILLTR"), QStringLiteral("rmks"),
                          QStringLiteral("patno"), QStringLiteral("G1")),
              reason);
    // A registration voided through its receipt is marked in status, whereas an IPD cancellation
    // changes typ.
    EXPECT_EQ(bill("status", "G1"), u"C");
    for (const char* column : {"amt", "totalamt", "dptcons", "consa"})
        EXPECT_EQ(toNumber(bill(column, "G1")), 0) << column;
    EXPECT_EQ(bill("amt"), u"4500") << "other registrations untouched";

    // Cancelled again: the new reason is written and success reported.
    ui().expectMessage(QStringLiteral("Registration No G1"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    // A receipt already cancelled is not refused, so a repeated call can correct the reason.
    EXPECT_TRUE(cancelReceipt(QStringLiteral("RG1"), QStringLiteral("again")));
    EXPECT_EQ(payment("RG1", "cancreason"), u"again");
}

// The cancellation checks the receipt's day itself, inside its transaction: a receipt of a closed
// day stays whoever calls it, and a cancelled receipt no longer counts in the registration's paid.
TEST_F(ReceiptCancellationTest, AReceiptOfAClosedDayStaysAndACancelledOneLeavesThePaidFigure)
{
    // Set by hand because the seed wrote the payment directly; without it the 0 at the end would
    // prove nothing.
    run("update BILLS set paid = 900 where patno = 'G1'");
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59))}));
    app().tuningCache.add(syprop{QStringLiteral("sydayclose"), QString(), QStringLiteral("Y")}, QStringLiteral("sydayclose"));
    const QStringList before = snapshot();
    // The question comes before the day is checked, so the user says Yes and is then refused.
    ui().expectMessage(QStringLiteral("Registration No G1"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Last Day Close Date"));
    EXPECT_FALSE(cancelReceipt(QStringLiteral("RG1"), QStringLiteral("late")));
    EXPECT_EQ(snapshot(), before);

    // The closed day stays in its table; turning the setting off is enough to let the same receipt
    // be cancelled.
    app().tuningCache.item(QStringLiteral("sydayclose")).varval = QStringLiteral("N");
    ui().expectMessage(QStringLiteral("Registration No G1"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    EXPECT_TRUE(cancelReceipt(QStringLiteral("RG1"), QStringLiteral("wrong patient")));
    EXPECT_EQ(toNumber(bill("paid", "G1")), 0);
}

TEST_F(ReceiptCancellationTest, AReceiptWithoutLinesAsksNothingAndAnUnknownOneChangesNothing)
{
    // RA is an advance on I1 and no bill line names it, so there is no registration to void and I1
    // keeps its 4500.
    pay("RA", "AD", 500, "I1");
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    EXPECT_TRUE(cancelReceipt(QStringLiteral("RA"), QStringLiteral("advance returned")));
    EXPECT_EQ(payment("RA", "cancel"), u"Y");
    EXPECT_EQ(bill("amt"), u"4500");

    const QStringList before = snapshot();
    ui().expectMessage(QStringLiteral("Receipt No. NOPE does not exist"));
    EXPECT_FALSE(cancelReceipt(QStringLiteral("NOPE"), QStringLiteral("x")));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ReceiptCancellationTest, AReceiptCancellationFailingHalfWayLeavesEveryRowAsItWas)
{
    // G1's bill belongs to CLERK and is refused after the payment and the lines have been written,
    // so all of them have to be rolled back.
    refuseRowsOfUser(QStringLiteral("BILLS"), QStringLiteral("CLERK"));   // the bill row is written last
    const QStringList before = snapshot();
    ui().expectMessage(QStringLiteral("Registration No G1"), MsgResult::Yes);
    // The failure reaches the caller as an exception and not as a message, so the only box queued
    // is the question.
    EXPECT_THROW(cancelReceipt(QStringLiteral("RG1"), QStringLiteral("typo")), Error);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ReceiptCancellationTest, AMarkedPaymentRowKeepsItsAmountButLeavesTheBalanceAndAClosedDayKeepsIt)
{
    // The counterpart to cancelReceipt: cancelPaymentRow marks the row and leaves its amount
    // alone, so the balance has to skip the row by its mark.
    pay("RB", "AD", 500, "I1");
    run("update BILLS set paid = 500 where patno = 'I1'");
    // Not on a closed day: refused whole.
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"), {kAdmitted}));
    app().tuningCache.add(syprop{QStringLiteral("sydayclose"), QString(), QStringLiteral("Y")}, QStringLiteral("sydayclose"));
    const QStringList before = snapshot();
    // The day was closed at the very moment the payment is dated, and that still counts as closed.
    // The refusal is thrown, since this routine has no result to return.
    EXPECT_THROW(cancelPaymentRow(QStringLiteral("RB")), Error);
    EXPECT_EQ(snapshot(), before);

    app().tuningCache.item(QStringLiteral("sydayclose")).varval = QStringLiteral("N");
    cancelPaymentRow(QStringLiteral("RB"));
    EXPECT_EQ(payment("RB", "cancel"), u"Y");
    EXPECT_EQ(toNumber(payment("RB", "amt")), 500);
    // Summed with no upper date limit, the 500 still stored in the row counts as 0 because the row
    // is cancelled.
    EXPECT_EQ(sumPaymentsBefore(QStringLiteral("I1"), QStringLiteral("PAYMENT"), openUpperBound()), 0);
    EXPECT_EQ(toNumber(bill("paid", "I1")), 0) << "the bill follows its payments";
}

// A receipt that a live refund names is not marked cancelled either; nor is a receipt whose
// cancellation would leave its registration with less than nothing collected (a refund paid out of
// it) or credited above what its bill still charges: each refusal names what to cancel first.
TEST_F(ReceiptCancellationTest, TheDoorKeepsAReceiptWhoseCancellationWouldBreakItsRegistrationsMoney)
{
    pay("RB", "AD", 500, "I1");
    pay("RF1", "RF", 300, "I1");
    // Names RB as the receipt that RF1 pays back. This link alone is enough for a refusal, before
    // any balance is worked out.
    run("update PAYMENT set agnstrect = 'RB' where rectno = 'RF1'");
    const QStringList named = snapshot();
    {
        // Takes away the tests' own write permission so that the routine is checked as the program
        // would run it; the braces end this before the next setup statements.
        const SupportMoneyWrites::Suspended programOnly;
        // A try block is used in place of EXPECT_THROW because the text of the refusal is checked
        // as well, and it must name both documents.
        try {
            cancelPaymentRow(QStringLiteral("RB"));
            ADD_FAILURE() << "a receipt a live refund names was cancelled";
        } catch (const SaveRefused& refused) {
            EXPECT_EQ(refused.description(), u"Receipt No. RB has been refunded by Refund No. RF1: cancel that "
                                             u"refund first");
        }
    }
    EXPECT_EQ(snapshot(), named);

    // In the first case the link is removed, so only the balance can refuse: without the 500
    // advance, the refund of 300 leaves -300.00. In the second, cancelling RG1 brings G1's charges
    // down to 0 while a credit of 100 remains, which is 100.00 over.
    struct Case {
        const char* rule;
        const char* setup;
        const char* rectno;
        bool asked;   // the receipt has lines: the registration question comes first
        const char* message;
    } cases[] = {
        {"a refund paid out of an advance", "update PAYMENT set agnstrect = null where rectno = 'RF1'", "RB", false,
         "Registration No. I1 would be left with less than nothing collected (-300.00): cancel Refund No. RF1 "
         "first"},
        {"a credit note on the bill the receipt voids",
         "insert into PAYMENT (patno, sno, paymode, rectno, ptype, amt, cancel, bdate) "
         "select 'G1', 9, 'C', 'CN1', 'CR', 100, 'N', bdate from PAYMENT where rectno = 'RG1'",
         "RG1", true,
         "Registration No. G1 would be credited more than its bill charges (100.00 over): cancel Credit Note No. CN1 "
         "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        run(c.setup);
        const QStringList before = snapshot();
        if (c.asked)
            ui().expectMessage(QStringLiteral("Registration No G1"), MsgResult::Yes);
        // Queued after the question because the balance is checked only once the user has agreed.
        ui().expectMessage(QString::fromLatin1(c.message));
        // Declared after the setup statement and released at the end of each round, so the next
        // case can again write its rows directly.
        const SupportMoneyWrites::Suspended programOnly;
        // The refusal that cancelPaymentRow throws is shown here as a message and returned as
        // false.
        EXPECT_FALSE(cancelReceipt(QString::fromLatin1(c.rectno), QStringLiteral("wrong patient")));
        EXPECT_EQ(snapshot(), before);
    }
}

}  // namespace
}  // namespace vitalora::test
