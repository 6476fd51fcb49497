// The corrections of an IPD bill: an IPD receipt moved to a booking advance (its four writes
// together, the closed day, the manager role, the chosen service), previous adjustments (a receipt
// only, adjusted once, saved again, the voucher given back), bill-number changes and cancellations
// (a number another bill holds, the Cancel Discharge tick) and concession lines (beyond 19, a
// failed save, the grid as the clerk types it, the IPD window's total).

#include "bill_corrections_test_data.h"
#include "core/money_acts.h"
#include "ipd_test_data.h"
#include "../core/refusing_trigger.h"

#include "billing/bill_totals.h"
#include "billing/payment_documents.h"
#include "billing/payment_writer.h"
#include "data/transaction.h"
#include "ipd/bill/bill_adjustment_forms.h"
#include "ipd/bill/bill_adjustments.h"
#include "ipd/bill/ipd_entry_form.h"
#include "support/child_process.h"
#include "ui/form_runner.h"
#include "ui/grid_cell_editor.h"
#include "ui/zev_num.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

// Runs the corrections of an IPD bill, by direct call and through their windows, on the
// registrations the base fixture prepares (IP1, IP2, IP9 and OP5). Receipts are written first, a
// correction is asked for, and the rows of PAYMENT, BILLS, BillRegister and CONSDETL are read
// back. The refused cases also check that nothing was stored and that COUNTER did not move. The
// order inside a test matters: roles, closed days and drawn numbers stay in force for the steps
// after them.
class BillAdjustmentsTest : public BillCorrectionTest {
protected:
    // Reads the last number a series gave out. Comparing it before and after shows whether a
    // number was drawn, kept or handed back.
    static QString counter(const char* series)
    {
        return cellOf("COUNTER", "VALUE", "NAME = ?", {QString::fromLatin1(series)});
    }
};

// ---- Transfer of an IPD advance to a booking advance ----

// IP1's bill charging enough for the adjustments credited to it: a line of 2,000.
void chargeIp1()
{
    // One line of 1 x 2,000. An adjustment is a credit to the bill, and while IP1 charges 0.00 any
    // adjustment above zero is refused.
    billSql("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, bdate, fromdate, todate, status) values "
            "('IP1', '1', 'NUR', 'Nursing', 1, 2000, 2000, ?, ?, ?, 'Y')",
            {correctionDay(8), correctionDay(8), correctionDay(8)});
}

TEST_F(BillAdjustmentsTest, ATransferMovesTheReceiptOntoANewBookingBillWithItsLineAndLog)
{
    writeReceipt(QStringLiteral("R100"), QStringLiteral("IP1"), "AD", 2500, correctionDay(11));
    // Brings the bill's paid figure to 2,500 before the move, so that the 0 found at the end shows
    // the transfer worked it out again.
    updateBillPaid(QStringLiteral("IP1"));
    ASSERT_EQ(toNumber(billField(QStringLiteral("IP1"), "paid")), 2500);
    set(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
    const TransferReceipt receipt = readTransferReceipt(QStringLiteral("R100"));
    EXPECT_TRUE(transferReceiptRefusal(receipt).isEmpty());
    // The text shown to the clerk: the amount with the currency symbol set above and its thousands
    // grouped, then the day, the registration and the patient's name.
    EXPECT_EQ(transferReceiptDetails(receipt).toStdString(),
              "Rectno R100  for Rs. 2,500.00 on 05/Mar/2026\n Regno. IP1\nAsha Rao");

    app().currentUser = QStringLiteral("DESK1");
    // Lower case on purpose: the role is compared without regard to case, and the same call passes
    // further down with MANAGER.
    setLoggedInRole(QStringLiteral("manager"));
    const TransferOutcome out = transferToBookingAdvance(
        {QStringLiteral("R100"), QStringLiteral("Surgery postponed"), QStringLiteral("BOOK")});
    ASSERT_TRUE(out.done) << out.refusal.toStdString();
    // The bill series stood at OB0000 and the registration series at GE00001, so the transfer
    // takes the next number of each.
    EXPECT_EQ(out.billno, u"OB0001");
    EXPECT_EQ(out.newPatno, u"GE00002");
    const QVariantList gen{out.newPatno};
    EXPECT_EQ(cellOf("BILLS", "typ", "patno = ?", gen), u"G");
    EXPECT_EQ(cellOf("BILLS", "billno", "patno = ?", gen), u"OB0001");
    EXPECT_EQ(cellOf("BILLS", "CASHCREDIT", "patno = ?", gen), u"CASH");
    EXPECT_EQ(toNumber(cellOf("BILLS", "amt", "patno = ?", gen)), 2500);
    EXPECT_EQ(toDateValue(cellOf("BILLS", "lastmod", "patno = ?", gen)).time().second(), 0) << "cut to the minute";
    // The line carries the service code passed in the request, and the reason given there ends up
    // in its remarks.
    EXPECT_EQ(cellOf("BILLTR", "icode", "patno = ?", gen), u"BOOK");
    EXPECT_EQ(cellOf("BILLTR", "descr", "patno = ?", gen), u"Booking Advance");
    EXPECT_EQ(cellOf("BILLTR", "patname", "patno = ?", gen), u"Asha Rao");
    EXPECT_EQ(cellOf("BILLTR", "rmks", "patno = ?", gen), u"Surgery postponed");
    EXPECT_EQ(cellOf("BILLTR", "desk", "patno = ?", gen), u"ACC");
    // The receipt keeps its number and changes its owner: the same row now names the new
    // registration, with type G, and its AD has become PA.
    EXPECT_EQ(cellOf("PAYMENT", "patno", "rectno = ?", {"R100"}), out.newPatno);
    EXPECT_EQ(cellOf("PAYMENT", "type", "rectno = ?", {"R100"}), u"G");
    EXPECT_EQ(cellOf("PAYMENT", "ptype", "rectno = ?", {"R100"}), u"PA");
    EXPECT_EQ(toDateValue(cellOf("PAYMENT", "chqdt", "rectno = ?", {"R100"})).date(), QDate(1900, 1, 1))
        << "a cash receipt keeps 01/01/1900";
    EXPECT_EQ(cellOf("PAYMENT", "cancel", "rectno = ?", {"R100"}), u"N") << "the cancel mark is not touched";
    // The log row keeps the registration the receipt came from, which the PAYMENT row no longer
    // tells.
    EXPECT_EQ(cellOf("TransferLog", "orgno", "rectno = ?", {"R100"}), u"IP1");
    EXPECT_EQ(cellOf("TransferLog", "Typ", "rectno = ?", {"R100"}), u"TR");
    // Both registrations' paid figures follow the moved receipt (the bill prints read them).
    EXPECT_EQ(toNumber(billField(QStringLiteral("IP1"), "paid")), 0) << "the admission no longer counts the advance";
    EXPECT_EQ(toNumber(billField(out.newPatno, "paid")), 2500);

    // The receipt now belongs to an OPD registration: a second transfer is refused.
    setLoggedInRole(QStringLiteral("MANAGER"));
    EXPECT_EQ(transferToBookingAdvance({QStringLiteral("R100"), QStringLiteral("again"), QStringLiteral("BOOK")}).refusal,
              u"Please select the IPD receipt ");
}

// An advance moved after a refund would leave the admission with less than nothing collected:
// refused, naming the refund, and the admission and the receipt stay as they were.
TEST_F(BillAdjustmentsTest, AnAdvanceMovedAfterARefundIsRefusedNamingTheRefund)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    // IP1 has collected 1,000 + 5,000 - 3,000 = 3,000. Taking the 5,000 away would leave -2,000,
    // the figure in the refusal.
    writeReceipt(QStringLiteral("R101"), QStringLiteral("IP1"), "PA", 1000, correctionDay(11));
    writeReceipt(QStringLiteral("R102"), QStringLiteral("IP1"), "AD", 5000, correctionDay(11));
    writeReceipt(QStringLiteral("RF101"), QStringLiteral("IP1"), "RF", 3000, correctionDay(12));
    // The count is taken before the attempt. The condition 1 = ? with the value 1 is true for
    // every row, so the whole table is counted.
    const QString bills = cellOf("BILLS", "count(*)", "1 = ?", {1});
    const TransferOutcome out =
        transferToBookingAdvance({QStringLiteral("R102"), QStringLiteral("Surgery postponed"), QStringLiteral("BOOK")});
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.refusal, QStringLiteral("Registration No. IP1 would be left with less than nothing collected "
                                          "(-2000.00): cancel Refund No. RF101 first"));
    // The receipt is still IP1's, and below the number of bills is as before: no booking bill was
    // left by the refused move.
    EXPECT_EQ(cellOf("PAYMENT", "patno", "rectno = ?", {QStringLiteral("R102")}), u"IP1");
    EXPECT_EQ(cellOf("BILLS", "count(*)", "1 = ?", {1}), bills);
}

TEST_F(BillAdjustmentsTest, ATransferThatCannotGoOnWritesNothingAndDrawsNoNumber)
{
    // An IPD advance, a receipt of an OPD registration and an IPD refund. The first may be moved;
    // the other two are refused with the same message.
    writeReceipt(QStringLiteral("R100"), QStringLiteral("IP1"), "AD", 2500, correctionDay(11));
    writeReceipt(QStringLiteral("R200"), QStringLiteral("OP5"), "PA", 900, correctionDay(11), "G", "P5");
    writeReceipt(QStringLiteral("RF1"), QStringLiteral("IP1"), "RF", 100, correctionDay(12));
    // Each case is wrong in one respect: the role, a blank reason, a service left empty or not on
    // file, a receipt of another registration type, a refund. An unknown service code gets the
    // same answer as an empty one.
    struct Case {
        const char* rectno;
        const char* reason;
        const char* service;
        const char* role;
        const char* refusal;
    } const cases[] = {
        {"R100", "Moved", "BOOK", "USER", "Only a manager can transfer a payment to a booking advance."},
        {"R100", "  ", "BOOK", "MANAGER", "Please specify the reason to change the payment"},
        {"R100", "Moved", "", "MANAGER", "Please choose the service code for Booking Advance (F5: Settings)"},
        {"R100", "Moved", "NOSUCH", "MANAGER", "Please choose the service code for Booking Advance (F5: Settings)"},
        {"R200", "Moved", "BOOK", "MANAGER", "Please select the IPD receipt "},
        {"RF1", "Moved", "BOOK", "MANAGER", "Please select the IPD receipt "},
    };
    for (const Case& c : cases) {
        setLoggedInRole(QString::fromLatin1(c.role));
        const TransferOutcome out = transferToBookingAdvance(
            {QString::fromLatin1(c.rectno), QString::fromLatin1(c.reason), QString::fromLatin1(c.service)});
        EXPECT_FALSE(out.done) << c.rectno << ' ' << c.role;
        // The text is compared in full, the trailing space of the receipt message included.
        EXPECT_EQ(out.refusal, QString::fromLatin1(c.refusal)) << c.rectno << ' ' << c.role;
    }
    // Both series stand where they were, so these refusals did not use up a number.
    EXPECT_EQ(counter("OBL"), u"OB0000");
    EXPECT_EQ(counter("GEN"), u"GE00001");
    EXPECT_EQ(rowsOf("TransferLog"), 0);
    // The one G bill was there before the cases ran; a transfer would have added a second.
    EXPECT_EQ(rowsOf("BILLS", "typ = 'G'"), 1);

    // A closed day: the door's one refusal, and nothing is saved, nothing drawn (the numbers go
    // back with the transaction).
    closeDaysUpTo(correctionDay(23));
    setLoggedInRole(QStringLiteral("MANAGER"));
    // The receipt, the reason, the service and the role are all good here, so the closed day is
    // the only thing left to refuse the transfer. The receipt of 11:00 lies before the close at
    // 23:00.
    const TransferOutcome closed =
        transferToBookingAdvance({QStringLiteral("R100"), QStringLiteral("Moved"), QStringLiteral("BOOK")});
    EXPECT_FALSE(closed.done);
    EXPECT_TRUE(closed.refusal.contains(u"Less Than or Equals to The Last Day Close Date")) << closed.refusal.toStdString();
    EXPECT_EQ(cellOf("PAYMENT", "patno", "rectno = ?", {"R100"}), u"IP1");
    EXPECT_EQ(counter("OBL"), u"OB0000");
    EXPECT_EQ(rowsOf("TransferLog"), 0);
}

TEST_F(BillAdjustmentsTest, TheTransferWindowChecksTheReceiptAsTheClerkLeavesTheBox)
{
    // IP9 is a discharged registration, which is what brings up the question below.
    writeReceipt(QStringLiteral("R100"), QStringLiteral("IP9"), "AD", 2500, correctionDay(11), "I", "P9");
    frmtranad form;
    form.show();
    form.activateWindow();
    // The box is checked as the focus leaves it, and the focus moves only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The settings frame stays out of sight until F5 is pressed, as the second window below does.
    EXPECT_TRUE(form.Frame3->isHidden());
    EXPECT_TRUE(form.trcptno->hasFocus());
    // The code is set straight into the settings box, without opening its frame first.
    form.txtservcode->setText(QStringLiteral("BOOK"));
    QTest::keyClicks(form.trcptno, QStringLiteral("R100"));
    // A discharged patient's receipt needs a Yes; No keeps the clerk in the box.
    ui().expectMessage(QStringLiteral("Patient already discharge"), MsgResult::No);
    QTest::keyClick(form.trcptno, Qt::Key_Tab);
    EXPECT_TRUE(form.trcptno->hasFocus());
    // The No left the text in the box, so Tab alone asks the same question again.
    ui().expectMessage(QStringLiteral("Patient already discharge"), MsgResult::Yes);
    QTest::keyClick(form.trcptno, Qt::Key_Tab);
    EXPECT_TRUE(form.txtreason->hasFocus());
    // The details are filled in once the receipt has been accepted.
    EXPECT_TRUE(form.lbldetails->text().contains(u"Old Patient"));
    QTest::keyClicks(form.txtreason, QStringLiteral("Admission cancelled"));
    ui().expectMessage(QStringLiteral("Successfully transferred Payment to OPD no GE00002"));
    form.Command1->click();
    // The window is cleared for the next receipt after a transfer.
    EXPECT_EQ(form.trcptno->text(), u"");
    EXPECT_EQ(cellOf("PAYMENT", "patno", "rectno = ?", {"R100"}), u"GE00002");
    form.close();

    // The booking-advance code comes back the next time.
    frmtranad again;
    // Read before show(), so the code saved by the first window is already there when the second
    // one is constructed.
    EXPECT_EQ(again.txtservcode->text(), u"BOOK");
    again.show();
    again.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    QTest::keyClicks(again.trcptno, QStringLiteral("R100"));
    // F5 sets off the check of the box as well, and R100 now belongs to GE00002, no longer an IPD
    // registration. The frame opens, the message appears and the focus goes back to the receipt.
    ui().expectMessage(QStringLiteral("Please select the IPD receipt "));
    QTest::keyClick(again.trcptno, Qt::Key_F5);
    EXPECT_TRUE(again.Frame3->isVisible());
    EXPECT_TRUE(again.trcptno->hasFocus()) << "a moved receipt is refused and the clerk stays in the box";
    ui().verifyDone();
}

// ---- Previous adjustment ----

TEST_F(BillAdjustmentsTest, AnAdjustmentTakesOnlyAReceiptAndEachReceiptOnce)
{
    writeReceipt(QStringLiteral("OR1"), QStringLiteral("OP5"), "PA", 900, correctionDay(9), "G", "P5");
    writeReceipt(QStringLiteral("OR2"), QStringLiteral("OP5"), "RF", 100, correctionDay(9), "G", "P5");
    // This one object is changed step by step through the rest of the test, so each save works
    // with the values the step before left in it.
    PrevAdjustment a;
    a.patno = QStringLiteral("IP1");
    a.pcode = QStringLiteral("P1");
    a.voucherNo = QStringLiteral("BK0002");
    a.date = correctionDay(14);
    a.amt = 900;
    // OP5 refunded 100 of what it collected: its receipt of 900 gives back at most 800.
    struct Case {
        const char* previous;
        double amount;
        const char* refusal;
    } const cases[] = {
        {"  ", 900, "Please enter previous rectno"},
        {"OR2", 900, "Receipt No. OR2 is not a payment receipt: only a receipt can be adjusted."},
        {"NONE", 900, "Receipt No. NONE is not a payment receipt: only a receipt can be adjusted."},
        {"OR1", 900, "Receipt No. OR1 can give back at most 800.00: nothing was saved."},
        {"OR1", 800, ""},
    };
    // The loop leaves the receipt and the amount of its last case in the object, OR1 and 800. The
    // saves below start from those, so the accepted case has to stay last.
    for (const Case& c : cases) {
        a.previousReceipt = QString::fromLatin1(c.previous);
        a.amt = c.amount;
        EXPECT_EQ(prevAdjustmentRefusal(a).toStdString(), c.refusal) << c.previous;
    }
    // 900 collected less the 100 refunded, the same limit the refusal names.
    EXPECT_EQ(receiptAmount(QStringLiteral("OR1")), 800) << "the amount the window fills in";
    {
        // The adjustment credits the bill: no more than what it charges (nothing yet), and no other
        // credit holds it.
        const SupportMoneyWrites::Suspended programOnly;   // the adjustment opens the money door itself
        // The checks before the save accept this amount; the limit set by the bill's own charges
        // is found by the save itself. IP1 has no charges yet, so there is nothing to credit.
        const CorrectionOutcome over = savePrevAdjustment(a, QStringLiteral("DESK1"));
        EXPECT_FALSE(over.done);
        EXPECT_EQ(over.refusal.toStdString(), "Registration No. IP1 still charges 0.00: at most 0.00 can be credited");
        EXPECT_EQ(rowsOf("PAYMENT", "rectno = 'BK0002'"), 0);
    }
    // Called after the block, when the suspension has ended, because it writes a bill line by
    // direct SQL. The 2,000 it charges leaves room for the 800.
    chargeIp1();
    ASSERT_TRUE(savePrevAdjustment(a, QStringLiteral("DESK1")).done);
    EXPECT_EQ(cellOf("PAYMENT", "ptype", "rectno = ?", {"BK0002"}), u"BK");
    // The voucher names the receipt it adjusts. This link is how a second voucher for the same
    // receipt is found further down.
    EXPECT_EQ(cellOf("PAYMENT", "AGNSTRECT", "rectno = ?", {"BK0002"}), u"OR1");
    EXPECT_EQ(cellOf("PAYMENT", "drcr", "rectno = ?", {"BK0002"}), u"D");
    EXPECT_EQ(cellOf("PAYMENT", "patno", "rectno = ?", {"OR1"}), u"OP5") << "the earlier receipt is not changed";

    // Saved again under its own number: no longer refused by itself.
    a.descr = QStringLiteral("corrected");
    ASSERT_TRUE(savePrevAdjustment(a, QStringLiteral("DESK1")).done);
    EXPECT_EQ(cellOf("PAYMENT", "descr", "rectno = ?", {"BK0002"}), u"corrected");
    // The second save replaced the voucher's row; a second one pointing to OR1 would make this 2.
    EXPECT_EQ(rowsOf("PAYMENT", "agnstrect = 'OR1'"), 1);
    // A USER, whose window keeps the stored amount's box closed, saves it again with that amount
    // only.
    setLoggedInRole(QStringLiteral("USER"));
    // A USER may not move the stored 800 to 700, but the same 800 passes below. The comparison is
    // with the stored amount, not with the role alone.
    a.amt = 700;
    EXPECT_EQ(savePrevAdjustment(a, QStringLiteral("DESK1")).refusal,
              u"Only a manager can change the amount of a stored adjustment");
    a.amt = 800;
    EXPECT_TRUE(savePrevAdjustment(a, QStringLiteral("DESK1")).done);
    // Back to a manager, so that the next refusal can come only from the receipt already used.
    setLoggedInRole(QStringLiteral("MANAGER"));

    // Another voucher for the same receipt is refused, naming the first.
    a.voucherNo = QStringLiteral("BK0003");
    // The receipt is taken by BK0002. Saving BK0002 again passed because a voucher does not count
    // against itself.
    const CorrectionOutcome second = savePrevAdjustment(a, QStringLiteral("DESK1"));
    EXPECT_FALSE(second.done);
    EXPECT_EQ(second.refusal, u"This Receipt No. Has Already been Encashed For Voucher BK0002");
    EXPECT_EQ(rowsOf("PAYMENT", "rectno = 'BK0003'"), 0);
}

// Draws IP1's next payment serial and writes a row with it, holding the serial lock for a moment
// before committing; prints the serial and, once it holds it, makes the file it is given.
VITALORA_CHILD(holdPaymentSerial)
{
    // The child works in the same database as the test that started it; the wait for the serial
    // would not happen otherwise.
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    try {
        // The transaction opens before the serial is drawn, because the lock taken by the draw has
        // to last until the commit below.
        Transaction hold;
        const int sno = nextPaymentSerial(QStringLiteral("IP1"), dbConnection());
        // The row uses the serial, so once it is committed the next draw for IP1 must go past it.
        billSql("insert into PAYMENT (patno, sno, rectno, ptype, amt, bdate, drcr, cancel, paymode) "
                "values ('IP1', ?, 'HELD', 'PA', 10, ?, 'C', 'N', 'C')",
                {sno, correctionDay(9)});
        QTextStream(stdout) << "held " << sno << "\n" << Qt::flush;
        // The file is made after the serial was drawn and not before: when the parent sees it, the
        // lock is already held.
        QFile ready(args.value(0));
        ready.open(QIODevice::WriteOnly);
        ready.close();
        // Time for the parent to notice the file, which it looks for every 20 ms, and to reach its
        // own draw while this row is still uncommitted.
        QThread::msleep(600);
        hold.commit();
    } catch (const Error& e) {
        // The message goes to the output and the exit code is 1, so the parent's check on the exit
        // code fails with the reason in view.
        QTextStream(stdout) << "error " << e.number() << " " << e.description() << "\n";
        return 1;
    }
    return 0;
}

// The previous adjustment checks its amount and days itself, and draws its serial under the lock
// every other payment row takes: a serial drawn meanwhile by another workstation is not drawn again.
TEST_F(BillAdjustmentsTest, APreviousAdjustmentChecksItsSignSizeAndDaysAndDrawsItsSerialUnderTheSharedLock)
{
    writeReceipt(QStringLiteral("OR1"), QStringLiteral("OP5"), "PA", 900, correctionDay(9), "G", "P5");
    // IP1's first payment row takes serial 1. The child then draws 2 and the adjustment 3.
    writeReceipt(QStringLiteral("A1"), QStringLiteral("IP1"), "AD", 500, correctionDay(9));
    // With the 2,000 charged, the limit on credits does not stand in the way of the 500 saved at
    // the end.
    chargeIp1();
    PrevAdjustment a;
    a.patno = QStringLiteral("IP1");
    a.pcode = QStringLiteral("P1");
    a.voucherNo = QStringLiteral("BK0002");
    a.previousReceipt = QStringLiteral("OR1");
    a.date = correctionDay(14);
    // The first two cases have a good date and a bad amount, the third a good amount and a bad
    // date. The save refuses them itself, without prevAdjustmentRefusal being called first.
    struct Case {
        double amt;
        QDateTime date;
        const char* refusal;
    } const cases[] = {
        {-700, correctionDay(14), "The adjusted amount cannot be negative"},
        {1e20, correctionDay(14), "The adjusted amount cannot be more than 9,999,999,999.99"},
        {500, QDateTime(QDate(9999, 12, 31), QTime(10, 0)),
         "The date of BK0002 (31/12/9999 10:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59"},
    };
    for (const Case& c : cases) {
        a.amt = c.amt;
        a.date = c.date;
        EXPECT_EQ(savePrevAdjustment(a, QStringLiteral("DESK1")).refusal, QString::fromLatin1(c.refusal)) << c.amt;
    }
    // The amount and the date are good again, so the next refusal can come only from the closed
    // day.
    a.amt = 500;
    a.date = correctionDay(14);
    // 23:00 plus 59 minutes and 59 seconds is 23:59:59; one day less makes it the end of the day
    // before. The voucher below is dated 9:00 on that day and falls inside the close.
    closeDaysUpTo(correctionDay(23).addSecs(59 * 60 + 59).addDays(-1));
    a.date = correctionDay(9).addDays(-1);
    EXPECT_TRUE(savePrevAdjustment(a, QStringLiteral("DESK1")).refusal.contains(u"Last Day Close Date"))
        << "a BK dated in a closed day";
    EXPECT_EQ(rowsOf("PAYMENT", "ptype = 'BK'"), 0);
    // Lifts the close before the part with two workstations, which needs a save that goes through.
    billSql("delete from DayCloseTab");

    a.date = correctionDay(14);
    // The other workstation holds serial 2 of IP1, not yet committed, once its file is there.
    const QString ready = QDir(qEnvironmentVariable("VITALORA_HOME")).filePath(QStringLiteral("serial-held"));
    Child holder(QStringLiteral("holdPaymentSerial"), {ready});
    // Looks every 20 ms and gives up after 20 seconds, so a child that failed early ends in the
    // assertion below and not in an endless wait.
    for (QDeadlineTimer deadline(20000); !QFile::exists(ready) && !deadline.hasExpired();)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(ready)) << "the other workstation never drew its serial";
    // Saved before the child is waited for. The other order would let the child commit first, and
    // the two draws would never meet.
    ASSERT_TRUE(savePrevAdjustment(a, QStringLiteral("DESK1")).done);
    const ChildResult r = holder.wait();
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    // Confirms which serial the child held, without which the 3 below would not show that the save
    // had waited for it.
    EXPECT_TRUE(r.output.contains("held 2")) << r.output.toStdString();
    EXPECT_EQ(toNumber(cellOf("PAYMENT", "sno", "rectno = ?", {"BK0002"})), 3) << "drawn after the held serial";
}

TEST_F(BillAdjustmentsTest, TheAdjustmentWindowGivesAnAbandonedVoucherBackAndSavesAgainUnderItsOwnNumber)
{
    // The windows are registered under their names before the first one is opened.
    registerBillAdjustmentForms();
    writeReceipt(QStringLiteral("OR1"), QStringLiteral("OP5"), "PA", 900, correctionDay(9), "G", "P5");
    chargeIp1();
    // Back: the drawn voucher goes back to the series.
    modal().expectForm(QStringLiteral("frmprvadjustment"), [](QWidget* w) {
        auto* form = static_cast<frmprvadjustment*>(w);
        // The series stands at BK0001, and the number is drawn as the window opens, before
        // anything is saved.
        EXPECT_EQ(form->trcpt->text(), u"BK0002");
        EXPECT_EQ(form->tpatno->text(), u"IP1");
        EXPECT_FALSE(form->tpatno->isEnabled());
        form->Command2->click();
    });
    // Returns after the window has closed, so its handler has to be set up before this call.
    showPrevAdjustmentForm(QString(), 0, true, QStringLiteral("IP1"), QStringLiteral("P1"));
    EXPECT_EQ(counter("BKR"), u"BK0001");

    // Ok: the clerk types the earlier receipt, the amount follows it and is locked.
    modal().expectForm(QStringLiteral("frmprvadjustment"), [](QWidget* w) {
        auto* form = static_cast<frmprvadjustment*>(w);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        form->tprvrectno->setFocus();
        QTest::keyClicks(form->tprvrectno, QStringLiteral("OR1"));
        // Leaving the box looks the receipt up and fills in its amount. OR1 has no refund against
        // it here, so the whole 900 can be adjusted.
        QTest::keyClick(form->tprvrectno, Qt::Key_Tab);
        EXPECT_EQ(form->tamt->text().toDouble(), 900);
        EXPECT_FALSE(form->tamt->isEnabled());
        form->Command1->click();
        // quit stays false after a save, which tells the caller that the window was not abandoned.
        EXPECT_FALSE(form->quit);
    });
    showPrevAdjustmentForm(QString(), 0, true, QStringLiteral("IP1"), QStringLiteral("P1"));
    EXPECT_EQ(cellOf("PAYMENT", "patno", "rectno = ?", {"BK0002"}), u"IP1");
    EXPECT_EQ(toNumber(cellOf("PAYMENT", "amt", "rectno = ?", {"BK0002"})), 900);
    EXPECT_EQ(counter("BKR"), u"BK0002") << "a saved voucher keeps its number";

    // The existing adjustment opens locked and saves again without refusing itself.
    modal().expectForm(QStringLiteral("frmprvadjustment"), [](QWidget* w) {
        auto* form = static_cast<frmprvadjustment*>(w);
        // A stored voucher keeps its own number, so the box is closed to the clerk.
        EXPECT_FALSE(form->trcpt->isEnabled());
        EXPECT_EQ(form->tprvrectno->text(), u"OR1");
        form->Command1->click();
        EXPECT_FALSE(form->quit);
    });
    // Only the voucher number is passed; the receipt shown comes from the stored row, and the
    // empty registration and patient are no hindrance.
    showPrevAdjustmentForm(QStringLiteral("BK0002"), 0, true, QString(), QString());
    modal().verifyDone();
    ui().verifyDone();
}

// ---- Bill number change and cancellation ----

TEST_F(BillAdjustmentsTest, ANumberChangeRenumbersTheBillAndStampsTheRegisterOfTheOldNumber)
{
    billSql("insert into BillRegister (billno, patno, amt, cancel) values ('B0009', 'IP9', 4000, 'N')");
    // Gives B0001 to IP1, so that the first change below asks for a number already in use.
    billSql("update BILLS set billno = 'B0001' where patno = 'IP1'");
    BillNumberChange change;
    change.oldBillno = QStringLiteral("B0009");
    change.newBillno = QStringLiteral("B0001");
    change.cancelDischarge = true;   // hidden on a number change: counts for nothing
    EXPECT_EQ(billNumberChangeRefusal(change), u"Bill No. B0001 already belongs to registration IP1: nothing was changed.");
    // The change makes the same check itself, so a caller that skipped it gets no further.
    EXPECT_FALSE(changeBillNumber(change, QStringLiteral("DESK1")).done);

    // No bill holds B0010, so this change goes through with the same object, its tick still set.
    change.newBillno = QStringLiteral("B0010");
    ASSERT_TRUE(changeBillNumber(change, QStringLiteral("DESK1")).done);
    EXPECT_EQ(billField(QStringLiteral("IP9"), "billno"), u"B0010");
    EXPECT_EQ(billField(QStringLiteral("IP9"), "discharge"), u"Y") << "the tick counts only for a cancellation";
    // The register row stays under the old number and is marked with the user, but not as
    // cancelled. No row is made for the new number.
    EXPECT_EQ(cellOf("BillRegister", "username", "billno = 'B0009'", {}), u"DESK1");
    EXPECT_EQ(cellOf("BillRegister", "cancel", "billno = 'B0009'", {}), u"N");
    EXPECT_EQ(rowsOf("BillRegister", "billno = 'B0010'"), 0);
}

TEST_F(BillAdjustmentsTest, TheUpdateWindowCancelsABillWithItsDischargeAndRefusesAClosedDay)
{
    billSql("insert into BillRegister (billno, patno, amt, cancel) values ('B0009', 'IP9', 4000, 'N')");
    const SupportMoneyWrites::Suspended programOnly;   // the discharge is undone through the money door
    frmupdbill form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The tick to cancel the discharge belongs to a cancellation, so it appears once Option2 is
    // chosen, while the box for a new number goes away.
    EXPECT_TRUE(form.Check1->isHidden());
    form.Option2->click();
    EXPECT_EQ(form.Command1->text(), u"&Cancel Bill");
    EXPECT_TRUE(form.Check1->isVisible());
    EXPECT_TRUE(form.Text2->isHidden());
    form.Text1->setFocus();
    QTest::keyClicks(form.Text1, QStringLiteral("B0009"));
    QTest::keyClick(form.Text1, Qt::Key_Tab);
    // A cancellation needs a reason, and a click without one leaves the bill number as it was.
    ui().expectMessage(QStringLiteral("Please Specify a Reason To Cancel Bill"));
    form.Command1->click();
    EXPECT_EQ(billField(QStringLiteral("IP9"), "billno"), u"B0009");

    closeDaysUpTo(correctionDay(23));
    QTest::keyClicks(form.txtreason, QStringLiteral("Wrong patient"));
    // With the tick the save must undo the discharge as well as the number. The closed day refuses
    // the whole act, so the number stays too.
    form.Check1->setChecked(true);
    ui().expectMessage(QStringLiteral("Less Than or Equals to The Last Day Close Date"));
    form.Command1->click();
    EXPECT_EQ(billField(QStringLiteral("IP9"), "billno"), u"B0009") << "a closed day changes nothing";

    set(QStringLiteral("sydayclose"), QStringLiteral("N"));
    ui().expectMessage(QStringLiteral("Done"));
    form.Command1->click();
    // The bill loses its number, while the register keeps B0009, marked as cancelled and with the
    // reason.
    EXPECT_EQ(billField(QStringLiteral("IP9"), "billno"), u"");
    EXPECT_EQ(billField(QStringLiteral("IP9"), "discharge"), u"N");
    EXPECT_EQ(cellOf("BillRegister", "cancel", "billno = 'B0009'", {}), u"Y");
    EXPECT_EQ(cellOf("BillRegister", "reason", "billno = 'B0009'", {}), u"Wrong patient");
    ui().verifyDone();
}

// ---- Concession lines ----

TEST_F(BillAdjustmentsTest, ConcessionLinesAreRenumberedKeptBeyondNineteenAndAFailedSaveKeepsTheOldOnes)
{
    // Serials with gaps and amounts of 20, 50 and 90, so that both the renumbering and the total
    // can be followed.
    for (int i : {2, 5, 9})
        billSql("insert into CONSDETL (patno, sno, descr, amt, username, lastmod) values ('IP1', ?, ?, ?, 'NURSE', ?)",
                {i, QStringLiteral("Line %1").arg(i), i * 10, correctionDay(9).addSecs(37)});
    QList<ConcessionLine> lines = loadConcessionLines(QStringLiteral("IP1"));
    ASSERT_EQ(lines.size(), 3);
    // The 37 seconds stored are not shown; the time is given to the minute.
    EXPECT_EQ(lines[1].time, u"05/Mar/2026 9:00");
    for (int i = 0; i < 20; ++i)
        lines.append({QStringLiteral("Extra %1").arg(i), QStringLiteral("1"), QStringLiteral("DESK1"), QString()});
    lines.insert(1, {QStringLiteral("   "), QStringLiteral("50"), QString(), QString()});   // no description, an amount
    lines.insert(2, {QStringLiteral(""), QStringLiteral(""), QString(), QString()});       // nothing: skipped
    saveConcessionLines(QStringLiteral("IP1"), lines);
    // 3 loaded lines, 20 extra ones and the undescribed 50 make 24; the empty line takes no
    // serial.
    EXPECT_EQ(rowsOf("CONSDETL", "patno = 'IP1'"), 24) << "every line with an amount is kept, past the 19th too";
    EXPECT_EQ(cellOf("CONSDETL", "amt", "patno = 'IP1' and sno = 2", {}), u"50");
    EXPECT_EQ(cellOf("CONSDETL", "descr", "patno = 'IP1' and sno = 3", {}), u"Line 5");
    // The name loaded with the line is written back, so saving the list does not put the present
    // user on older lines.
    EXPECT_EQ(cellOf("CONSDETL", "username", "patno = 'IP1' and sno = 3", {}), u"NURSE");
    // 20 + 50 + 90 from the stored lines, 20 x 1 from the extra ones and the 50: 230.
    EXPECT_EQ(concessionTotal(loadConcessionLines(QStringLiteral("IP1"))), cellAmount("230"))
        << "the stored lines give the concession the bill took (the undescribed 50 too)";

    // A concession typed with three decimals or a sign is refused, and the stored lines stay.
    for (const char* typed : {"1.005", "-5"})
        EXPECT_FALSE(refusalOf([&] {
                         // A save replaces all lines of the registration, so a refused amount must
                         // stop it before the old ones are lost.
                         saveConcessionLines(QStringLiteral("IP1"),
                                             {{QStringLiteral("Odd"), QString::fromLatin1(typed), {}, {}}});
                     }).isEmpty())
            << typed;
    EXPECT_EQ(rowsOf("CONSDETL", "patno = 'IP1'"), 24);

    // The first line, Good, is accepted by the database and the second refused. By then the old
    // lines are already deleted, so both the delete and the Good line have to be undone.
    refuseRowsWhere(QStringLiteral("CONSDETL"), QStringLiteral("descr"), QStringLiteral("BAD"));
    EXPECT_NE(errorNumberOf([] {
                  saveConcessionLines(QStringLiteral("IP1"), {{QStringLiteral("Good"), QStringLiteral("5"), {}, {}},
                                                             {QStringLiteral("BAD"), QStringLiteral("5"), {}, {}}});
              }),
              0);
    EXPECT_EQ(rowsOf("CONSDETL", "patno = 'IP1'"), 24) << "the delete rolled back with the failed insert";

    // Lines entered in a day since closed are not replaced: the refusal names the close.
    billSql("delete from CONSDETL where patno = 'IP1'");
    // This line was last changed at 9:00, before the close at 23:00 set below. Replacing it would
    // alter a closed day.
    billSql("insert into CONSDETL (patno, sno, descr, amt, username, lastmod) values ('IP1', 1, 'Old', 10, 'NURSE', ?)",
            {correctionDay(9)});
    closeDaysUpTo(correctionDay(23));
    const QString closed = refusalOf([&] {
        saveConcessionLines(QStringLiteral("IP1"), {{QStringLiteral("Late"), QStringLiteral("5"), {}, {}}});
    });
    EXPECT_TRUE(closed.contains(QStringLiteral("Day Close"))) << closed.toStdString();
    EXPECT_EQ(cellOf("CONSDETL", "descr", "patno = 'IP1'", {}), u"Old");
}

TEST_F(BillAdjustmentsTest, TheClerkTypesConcessionLinesAndTheTotalGoesBackToTheCaller)
{
    // openForm finds the window by its name, so the registration has to come first.
    registerBillAdjustmentForms();
    modal().expectForm(QStringLiteral("consdetails"), [](QWidget* w) {
        auto* form = static_cast<consdetails*>(w);
        form->activateWindow();
        QTableWidget* grid = form->MSHFlexGrid1;
        grid->setFocus();
        // The grid offers 19 rows even with nothing stored; loading and saving are not bound to
        // that number.
        EXPECT_EQ(grid->rowCount(), 19);
        // An amount needs a description first.
        grid->setCurrentCell(0, 1);
        // The description in the same row is still empty, so the key opens no editor.
        QTest::keyClicks(grid, QStringLiteral("5"));
        EXPECT_EQ(GridCellEditor::of(grid)->editor(), nullptr);
        grid->setCurrentCell(0, 0);
        // The first key opens the editor and is already its first letter; the rest is typed into
        // the editor and makes "Staff".
        QTest::keyClicks(grid, QStringLiteral("S"));
        auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(grid)->editor());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("taff"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(grid->item(0, 0)->text(), u"Staff");
        // The user's name is filled in by the window when the line is entered.
        EXPECT_EQ(grid->item(0, 2)->text(), u"DESK1");
        grid->setCurrentCell(0, 1);
        QTest::keyClicks(grid, QStringLiteral("2"));
        // The editor is asked for again because the earlier one was closed with Return; the old
        // pointer must not be used here.
        editor = qobject_cast<QLineEdit*>(GridCellEditor::of(grid)->editor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), u"2") << "typing on an amount replaces it";
        // Follows the 2 already in the editor and makes 250.5. Return commits it, and the total
        // below is worked out at once.
        QTest::keyClicks(editor, QStringLiteral("50.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(form->Label2->text(), u"250.5");
        form->okbt->click();
    });
    // The registration is passed by the name of the window's field, and the caller gets the fields
    // back by name after the window has closed: quit tells how it was left, Label2 carries the
    // total.
    const QVariantMap back =
        openForm(QStringLiteral("consdetails"), {{QStringLiteral("ipdno"), QStringLiteral("IP2")}}, true);
    EXPECT_FALSE(back.value(QStringLiteral("quit")).toBool());
    EXPECT_EQ(back.value(QStringLiteral("Label2")).toString(), u"250.5");
    EXPECT_EQ(cellOf("CONSDETL", "descr", "patno = 'IP2'", {}), u"Staff");

    // Cancel leaves the stored lines.
    modal().expectForm(QStringLiteral("consdetails"), [](QWidget* w) {
        auto* form = static_cast<consdetails*>(w);
        // The description is cleared in the grid before Cancel, so a save made by mistake would
        // show in the stored row.
        form->MSHFlexGrid1->item(0, 0)->setText(QString());
        form->cancbt->click();
    });
    EXPECT_TRUE(openForm(QStringLiteral("consdetails"), {{QStringLiteral("ipdno"), QStringLiteral("IP2")}}, true)
                    .value(QStringLiteral("quit"))
                    .toBool());
    EXPECT_EQ(rowsOf("CONSDETL", "patno = 'IP2'"), 1);
    modal().verifyDone();
}

}  // namespace
}  // namespace vitalora::test

// ---- The IPD entry window's buttons ----

namespace vitalora::test {
namespace {

// These tests need a saved admission and the entry window around it, so they build on IpdTest and
// not on the bill correction fixture.
class EntryWindowAdjustmentsTest : public IpdTest {};

TEST_F(EntryWindowAdjustmentsTest, TheConcessionDetailsTotalBecomesTheBillsConcessionAndAdjustOpensTheAdjustment)
{
    registerBillAdjustmentForms();
    // The adjustment window draws its voucher from this series as it opens; this test sets the
    // series up itself.
    billSql("insert into COUNTER (NAME, VALUE) values ('BKR', 'BK0001')");
    IpdAdmission a = newAdmission();
    ASSERT_TRUE(saveipd(a).saved);
    // The number of the saved admission, trimmed because it is compared with the text of a
    // window's field below.
    const QString patno = a.tpatno.trimmed();
    ipdfrm form;
    // Set before load(), which reads the admission the window is to show.
    form.ipdno = patno;
    form.load();
    form.show();

    modal().expectForm(QStringLiteral("consdetails"), [](QWidget* w) {
        auto* details = static_cast<consdetails*>(w);
        details->MSHFlexGrid1->item(0, 0)->setText(QStringLiteral("Staff"));
        details->MSHFlexGrid1->item(0, 1)->setText(QStringLiteral("250"));
        // Texts set straight into the cells do not pass through the editor, so the total is worked
        // out by hand before Ok.
        details->updtamt();
        details->okbt->click();
    });
    form.consdet->click();
    // The total of the details window has come back into the concession field of the bill.
    EXPECT_EQ(toNumber(form.tconsa->text()), 250);
    EXPECT_EQ(cellOf("CONSDETL", "descr", "patno = ?", {patno}), u"Staff");

    // Cancel changes nothing on the window.
    modal().expectForm(QStringLiteral("consdetails"), [](QWidget* w) { static_cast<consdetails*>(w)->cancbt->click(); });
    form.consdet->click();
    // The caller has to look at how the window was left: after a cancel the 250 from before stays.
    EXPECT_EQ(toNumber(form.tconsa->text()), 250);

    // The number is captured by reference; the handler runs inside the click below, while patno is
    // still in scope.
    modal().expectForm(QStringLiteral("frmprvadjustment"), [&patno](QWidget* w) {
        auto* adjustment = static_cast<frmprvadjustment*>(w);
        EXPECT_EQ(adjustment->tpatno->text(), patno);
        adjustment->Command2->click();
    });
    form.cmdprvpayment->click();
    // The window drew a voucher as it opened and gave it back on leaving, so the series is where
    // it was before the click.
    EXPECT_EQ(cellOf("COUNTER", "VALUE", "NAME = 'BKR'", {}), u"BK0001");
    modal().verifyDone();
    form.close();
}

}  // namespace
}  // namespace vitalora::test
