// A whole OPD receipt refunded and the refund cancelled: every row each writes, a second refund and
// a second cancellation refused, the refusal of a refund whose receipt names another registration,
// a failure at the last write of either (no row, the series unmoved), and two processes refunding
// one receipt at the same moment (one refund, the other refused); the money door's refusals of a
// refund out of the date bounds and of a deletion that would leave less than nothing collected.

#include "../core/refusing_trigger.h"
#include "core/money_acts.h"
#include "refund_test_data.h"
#include "support/child_process.h"
#include "support/logged_in_role.h"
#include "support/scripted_ui.h"
#include "support/test_database.h"

#include "billing/cancellations.h"
#include "billing/payment_sums.h"
#include "data/error.h"
#include "data/recordset.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "ipd/print/ipd_receipt_print.h"
#include "opd/receipt_cancel.h"
#include "opd/receipt_corrections.h"
#include "opd/receipt_dialog.h"
#include "opd/receipt_refund.h"
#include "opd/receipt_refund_form.h"
#include "opd/refund_entry.h"
#include "opd/visit_cancel.h"
#include "printing/text_print_forms.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace vitalora::test {
namespace {

const QDateTime kRefundDate(QDate(2026, 3, 6), QTime(12, 15));

class ReceiptRefundTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        defineSettings();
        loadTuningCache();
        writeRefundData();
        cacheTuning(QStringLiteral("SYUSRCANRCT"),
                    QStringLiteral("Y")); // the cancellations' guard lets the clerk through
    }
    static void show(QWidget& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    static double balanceOf(const char* patno)
    {
        QDateTime asOf = serverDate();
        QString kind = QStringLiteral("PROV");
        return patientBalance(QString::fromLatin1(patno), asOf, kind, kComputeBillAmount, openUpperBound());
    }
    static QString field(const char* table, const char* key, const QString& value, const char* column)
    {
        return lookupField(QString::fromLatin1(key), value, QString::fromLatin1(table), QString::fromLatin1(column))
            .trimmed();
    }
    // The refund lines of the refund number: qty, rate, amt and rectno of each, in serial order.
    static QStringList refundLines(const QString& rfdno)
    {
        QStringList lines;
        Recordset rs = openRecordset(SqlFragment(
            QStringLiteral("select qty, rate, amt, rectno, bdate from BILLTR where billno = ? order by sno"), {rfdno}));
        for (; !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1 x %2 = %3 on %4 at %5")
                         .arg(toNumber(rs.value(QStringLiteral("qty"))))
                         .arg(toNumber(rs.value(QStringLiteral("rate"))))
                         .arg(toNumber(rs.value(QStringLiteral("amt"))))
                         .arg(nullToText(rs.value(QStringLiteral("rectno"))).trimmed())
                         .arg(rs.value(QStringLiteral("bdate")).toDateTime().toString(QStringLiteral("dd/MM HH:mm")));
        return lines;
    }
    // Refunds R1 through the window, the receipt typed into its box.
    QString refundThroughWindow()
    {
        const SupportMoneyWrites::Suspended programOnly; // the refund opens the money door itself
        frmcancrcpt form;
        form.Form_Load();
        show(form);
        type(form.trectno, QStringLiteral("R1"));
        EXPECT_EQ(form.lblName->text(), u"Name:       Meena Iyer");
        EXPECT_EQ(form.LBLAMT->text(), u"Amount: 500");
        form.trcpdate->setDateTime(kRefundDate);
        bool done = false;
        form.CANCELRECT(form.trectno->text(), done);
        EXPECT_TRUE(done);
        return form.rfdno;
    }
};

// The receipt stays a live payment: taken, then given back. With its lines reversed the patient
// owes what they owed before the receipt (nothing here), where the refund counted three times
// while the receipt was marked cancelled too (500 owing).
TEST_F(ReceiptRefundTest, ARefundedReceiptHasItsLinesReversedLeavesTheBalanceAsBeforeAndCannotBeRefundedTwice)
{
    QDateTime asOf = serverDate();
    QString kind = QStringLiteral("PROV");
    const double before = patientBalance(QStringLiteral("OP1"), asOf, kind, kComputeBillAmount, openUpperBound());
    const QString rfdno = refundThroughWindow();
    EXPECT_EQ(rfdno, u"RF00002");
    EXPECT_EQ(field("PAYMENT", "rectno", QStringLiteral("R1"), "cancel"), u"N") << "the money was taken";
    asOf = serverDate();
    kind = QStringLiteral("PROV");
    EXPECT_DOUBLE_EQ(patientBalance(QStringLiteral("OP1"), asOf, kind, kComputeBillAmount, openUpperBound()), before);
    EXPECT_DOUBLE_EQ(before, 0);
    EXPECT_DOUBLE_EQ(moneyStatement(QStringLiteral("OP1")).balance, 0) << "the refund window says so too";
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                        SqlFragment(QStringLiteral("rectno = 'R1' and")) + refundableReceiptsCondition()),
              0)
        << "no longer offered for a refund";
    Recordset rf = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = ?"), {rfdno}));
    ASSERT_FALSE(rf.eof());
    const auto text = [&rf](const char* c) { return nullToText(rf.value(QString::fromLatin1(c))).trimmed(); };
    EXPECT_EQ(text("ptype"), u"RF");
    EXPECT_EQ(text("drcr"), u"D");
    EXPECT_EQ(text("AGNSTRECT"), u"R1");
    EXPECT_EQ(text("paymode"), u"C") << "a cheque receipt is refunded in cash";
    EXPECT_EQ(text("chqno"), QString());
    EXPECT_EQ(text("type"), u"O");
    EXPECT_EQ(text("patno"), u"OP1");
    EXPECT_EQ(toNumber(rf.value(QStringLiteral("amt"))), 500);
    EXPECT_EQ(toNumber(rf.value(QStringLiteral("sno"))), 2);
    EXPECT_EQ(refundLines(rfdno), (QStringList{QStringLiteral("-1 x 200 = -200 on R1 at 06/03 12:15"),
                                               QStringLiteral("-2 x 100 = -200 on R1 at 06/03 12:15"),
                                               QStringLiteral("-1 x 100 = -100 on R1 at 06/03 12:15")}));

    ui().expectMessage(QStringLiteral("Receipt not found"));
    QString again;
    EXPECT_FALSE(refundReceipt(QStringLiteral("R1"), kRefundDate, again));
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 1);
    EXPECT_EQ(counterValue(QStringLiteral("RFD")), u"RF00002");
}

// A visit cancelled on the receipt was refunded by its cancellation: the whole-receipt refund gives
// back the rest and reverses only the live lines, so nothing is paid out twice.
TEST_F(ReceiptRefundTest, AReceiptWithACancelledVisitRefundsOnlyWhatItsLiveLinesWerePaid)
{
    const VisitCancellation cancelled =
        cancelOpdVisit(QStringLiteral("OP1"), QStringLiteral("P2"), QStringLiteral("CONS"), 1);
    ASSERT_TRUE(cancelled.cancelled);
    EXPECT_DOUBLE_EQ(cancelled.refunded.toDouble(), 200);
    QString rfdno;
    ASSERT_TRUE(refundReceipt(QStringLiteral("R1"), kRefundDate, rfdno));
    EXPECT_EQ(toNumber(field("PAYMENT", "rectno", rfdno, "amt")), 300);
    EXPECT_EQ(refundLines(rfdno), (QStringList{QStringLiteral("-2 x 100 = -200 on R1 at 06/03 12:15"),
                                               QStringLiteral("-1 x 100 = -100 on R1 at 06/03 12:15")}));
    QDateTime asOf = serverDate();
    QString kind = QStringLiteral("PROV");
    EXPECT_DOUBLE_EQ(patientBalance(QStringLiteral("OP1"), asOf, kind, kComputeBillAmount, openUpperBound()), 0)
        << "500 paid, 200 and 300 given back, nothing charged";

    // Every visit of a receipt cancelled and refunded: nothing is left to refund.
    executeQuery(SqlFragment(QStringLiteral("delete from BILLTR where billno = ?"), {rfdno}));
    executeQuery(SqlFragment(QStringLiteral("delete from PAYMENT where rectno = ?"), {rfdno}));
    for (const char* code : {"ECG", "DRESS"})
        ASSERT_TRUE(
            cancelOpdVisit(QStringLiteral("OP1"), QStringLiteral("P2"), QString::fromLatin1(code), 1).cancelled);
    ui().expectMessage(QStringLiteral("nothing is left to refund"));
    QString none;
    EXPECT_FALSE(refundReceipt(QStringLiteral("R1"), kRefundDate, none));
    EXPECT_EQ(none, QString());
}

TEST_F(ReceiptRefundTest, TheCancelledRefundTakesItsReceiptLinesAndRegistrationAndIsNotCancelledTwice)
{
    const QString rfdno = refundThroughWindow();
    {
        const SupportMoneyWrites::Suspended programOnly;
        frmopdref form;
        show(form);
        type(form.txtrfno, rfdno);
        ASSERT_FALSE(form.txtrfno->isEnabled()) << "an accepted refund locks its number";
        EXPECT_EQ(form.lblName->text(), u"Meena Iyer");
        EXPECT_EQ(form.lblrcno->text(), u"R1");
        EXPECT_EQ(form.lblrfamt->text(), u"500");
        EXPECT_TRUE(form.tcancel->isVisible());
        QTest::keyClicks(form.tcancel, QStringLiteral("Wrong patient"));
        ui().expectMessage(QStringLiteral("Are You sure You want to cancel the Refund No. RF00002"), MsgResult::Yes)
            .expectMessage(QStringLiteral("This receipt is associated with Registration No OP1"), MsgResult::Yes)
            .expectMessage(QStringLiteral("Refund has been Canceled"));
        form.Command1->click();
    }
    for (const QString& number : {rfdno, QStringLiteral("R1")}) {
        EXPECT_EQ(field("PAYMENT", "rectno", number, "cancel"), u"Y") << number.toStdString();
        EXPECT_EQ(toNumber(field("PAYMENT", "rectno", number, "amt")), 0) << number.toStdString();
        EXPECT_EQ(field("PAYMENT", "rectno", number, "cancreason"), u"Wrong patient");
        EXPECT_EQ(field("PAYMENT", "rectno", number, "username"), u"CASH1");
    }
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"),
                        SqlFragment(QStringLiteral("rectno = 'R1' and billno is null and cancel = 'Y' and amt = 0"))),
              3);
    EXPECT_EQ(field("BILLS", "patno", QStringLiteral("OP1"), "status"), u"C");
    EXPECT_EQ(toNumber(field("BILLS", "patno", QStringLiteral("OP1"), "totalamt")), 0);

    frmopdref second;
    show(second);
    ui().expectMessage(QStringLiteral("This refund has already been cancelled"));
    type(second.txtrfno, rfdno);
    EXPECT_TRUE(second.txtrfno->isEnabled());
    EXPECT_EQ(cancelRefund(rfdno, QStringLiteral("again")), QStringLiteral("This refund has already been cancelled"));
}

TEST_F(ReceiptRefundTest, ARefundWhoseReceiptBelongsToAnotherRegistrationOrAnAdmissionIsRefused)
{
    const QString rfdno = refundThroughWindow();
    refundRun("update PAYMENT set patno = 'OP2' where rectno = ?", {rfdno});
    refundRun("insert into BILLS (patno, typ, pcode) values ('OP2', 'G', 'P2')");
    EXPECT_EQ(findRefundToCancel(rfdno).refusal,
              QStringLiteral("The receipt R1 belongs to Registration No OP1, not to the refund's Registration No OP2"));
    refundRun("update PAYMENT set patno = 'I1' where rectno = ?", {rfdno});
    EXPECT_EQ(findRefundToCancel(rfdno).refusal, QStringLiteral("Not OPD refund receipt "));
    EXPECT_EQ(findRefundToCancel(QString()).refusal, QStringLiteral("Not OPD refund receipt "));
}

TEST_F(ReceiptRefundTest, AFailureAtTheLastWriteOfEitherLeavesEveryRowAsItWas)
{
    refuseRowsWhere(QStringLiteral("BILLS"), QStringLiteral("patno"), QStringLiteral("OP1"));
    QString rfdno;
    EXPECT_THROW(refundReceipt(QStringLiteral("R1"), kRefundDate, rfdno), Error);
    EXPECT_EQ(field("PAYMENT", "rectno", QStringLiteral("R1"), "cancel"), u"N");
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 0);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("amt < 0"))), 0);
    EXPECT_EQ(counterValue(QStringLiteral("RFD")), u"RF00001");
    EXPECT_EQ(counterValue(QStringLiteral("LNO")), u"L00000001");
}

// A refund's cancellation checks the day close itself, inside its transaction: a refund of a
// closed day stays whoever calls the routine.
TEST_F(ReceiptRefundTest, ARefundOfAClosedDayIsNotCancelled)
{
    const QString rfdno = refundThroughWindow();
    refundRun("insert into DayCloseTab (cdate) values (?)", {QDateTime(QDate(2026, 3, 31), QTime(23, 59))});
    setTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    EXPECT_TRUE(cancelRefund(rfdno, QStringLiteral("late")).contains(u"Last Day Close Date"));
    EXPECT_EQ(field("PAYMENT", "rectno", rfdno, "cancel"), u"N");
}

// A receipt given back whole stays while its refund is live: cancelled or deleted it would have the
// patient owe the refund again.
TEST_F(ReceiptRefundTest, AReceiptALiveRefundNamesIsNeitherCancelledNorDeleted)
{
    const QString rfdno = refundThroughWindow();
    setLoggedInRole(QStringLiteral("MANAGER"));
    ui().expectMessage(QStringLiteral("This receipt is associated with Registration No OP1"), MsgResult::Yes)
        .expectMessage(
            QStringLiteral("Receipt No. R1 has been refunded by Refund No. RF00002: cancel that refund first"));
    EXPECT_FALSE(cancelReceipt(QStringLiteral("R1"), QStringLiteral("Wrong patient")));
    setTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("Y"));
    EXPECT_EQ(deleteReceipt(QStringLiteral("R1")),
              QStringLiteral("Receipt No. R1 has been refunded by Refund No. RF00002: cancel that refund first"));
    EXPECT_EQ(field("PAYMENT", "rectno", QStringLiteral("R1"), "cancel"), u"N");
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("rectno = 'R1'"))),
              6);
    EXPECT_DOUBLE_EQ(balanceOf("OP1"), 0);

    // Once the refund is cancelled, so is the receipt with it.
    EXPECT_EQ(cancelRefund(rfdno, QStringLiteral("Refunded by mistake")), QString());
    EXPECT_DOUBLE_EQ(balanceOf("OP1"), 0);
}

// A visit cancelled before or after its receipt is refunded whole, and the whole refund cancelled
// again afterwards: nothing is paid out twice and nothing is owed again.
TEST_F(ReceiptRefundTest, AVisitCancellationAndAWholeReceiptRefundCombineInEitherOrder)
{
    for (const bool visitFirst : {true, false}) {
        SCOPED_TRACE(visitFirst ? "visit first" : "refund first");
        if (!visitFirst) {
            TearDown();
            SetUp();
        }
        setLoggedInRole(QStringLiteral("MANAGER"));
        VisitCancellation visit;
        QString rfdno;
        if (visitFirst)
            visit = cancelOpdVisit(QStringLiteral("OP1"), QStringLiteral("P2"), QStringLiteral("CONS"), 1);
        ASSERT_TRUE(refundReceipt(QStringLiteral("R1"), kRefundDate, rfdno));
        if (!visitFirst)
            visit = cancelOpdVisit(QStringLiteral("OP1"), QStringLiteral("P2"), QStringLiteral("CONS"), 1);
        ASSERT_TRUE(visit.cancelled);
        EXPECT_DOUBLE_EQ(visit.refunded.toDouble(), visitFirst ? 200 : 0)
            << "a line given back already is not refunded again";
        EXPECT_EQ(toNumber(field("PAYMENT", "rectno", rfdno, "amt")), visitFirst ? 300 : 500);
        EXPECT_DOUBLE_EQ(balanceOf("OP1"), 0) << "500 paid, 500 given back, nothing charged";
        EXPECT_EQ(toNumber(field("BILLS", "patno", QStringLiteral("OP1"), "amt")), 0) << "the stored amount follows";
        EXPECT_EQ(cancelRefund(rfdno, QStringLiteral("Refunded by mistake")), QString());
        EXPECT_DOUBLE_EQ(balanceOf("OP1"), 0) << "the registration is void and settles nothing";
        EXPECT_EQ(paymentCount("ptype = 'RF' and (cancel is null or cancel <> 'Y')"), 0);
    }
}

// Taking a receipt back keeps its registration within its bounds: the OPD bill's receipt (the bill
// voided with it) under a live credit note, and an admission's advance of 1,500 on a bill of 1,000
// after 500 of it was refunded, are neither cancelled nor deleted; the refusal names what to
// cancel first.
TEST_F(ReceiptRefundTest, AReceiptTakenBackUnderACreditNoteOrARefundIsRefusedNamingIt)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    setTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("Y"));
    refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) values "
              "('CN1', 'OP1', 'P2', 2, 100, 'CR', 'D', ?, 'C', 'N', 'G'), "
              "('RF9', 'I1', 'P1', 2, 500, 'RF', 'D', ?, 'C', 'N', 'I')",
              {QDateTime(QDate(2026, 3, 5), QTime(11, 0)), QDateTime(QDate(2026, 3, 5), QTime(11, 0))});
    ui().expectMessage(QStringLiteral("This receipt is associated with Registration No OP1"), MsgResult::Yes)
        .expectMessage(QStringLiteral("cancel Credit Note No. CN1 first"));
    EXPECT_FALSE(cancelReceipt(QStringLiteral("R1"), QStringLiteral("Wrong patient")));
    EXPECT_TRUE(deleteReceipt(QStringLiteral("R1")).contains(QStringLiteral("cancel Credit Note No. CN1 first")));
    EXPECT_EQ(field("PAYMENT", "rectno", QStringLiteral("R1"), "cancel"), u"N");
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("rectno = 'R1'"))),
              3);
    EXPECT_EQ(toNumber(field("BILLS", "patno", QStringLiteral("OP1"), "amt")), 500);

    ui().expectMessage(QStringLiteral("cancel Refund No. RF9 first"));
    EXPECT_FALSE(cancelReceipt(QStringLiteral("A0001"), QStringLiteral("Wrong patient")));
    EXPECT_TRUE(deleteReceipt(QStringLiteral("A0001")).contains(QStringLiteral("cancel Refund No. RF9 first")));
    EXPECT_EQ(field("PAYMENT", "rectno", QStringLiteral("A0001"), "cancel"), u"N");
}

// A cash receipt deleted with its lines takes the refund of its cancelled visit with it, and the
// bill's stored amount follows the lines: nothing is owed, nothing is left overpaid.
TEST_F(ReceiptRefundTest, ADeletedReceiptTakesItsVisitsRefundsAndItsLinesAmount)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    setTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("Y"));
    ASSERT_DOUBLE_EQ(
        cancelOpdVisit(QStringLiteral("OP1"), QStringLiteral("P2"), QStringLiteral("CONS"), 1).refunded.toDouble(),
        200);
    EXPECT_EQ(deleteReceipt(QStringLiteral("R1")), QString());
    EXPECT_EQ(paymentCount("ptype = 'RF' and (cancel is null or cancel <> 'Y')"), 0);
    EXPECT_EQ(toNumber(field("BILLS", "patno", QStringLiteral("OP1"), "amt")), 0);
    EXPECT_DOUBLE_EQ(balanceOf("OP1"), 0);
}

// A refund is dated within the bounds every money row keeps, told and nothing written; an advance
// whose deletion would leave its admission with less than nothing collected (a refund was paid out
// of it) stays, the refusal naming the refund to cancel first.
TEST_F(ReceiptRefundTest, TheDoorRefusesARefundOutOfBoundsAndADeletionBelowNothingCollected)
{
    const SupportMoneyWrites::Suspended programOnly;
    ui().expectMessage(QStringLiteral("The refund date"));
    QString rfdno;
    EXPECT_FALSE(refundReceipt(QStringLiteral("R1"), QDateTime(QDate(2100, 1, 1), QTime(9, 0)), rfdno));
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 0);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("amt < 0"))), 0);
    EXPECT_EQ(counterValue(QStringLiteral("RFD")), u"RF00001") << "the number drawn is given back";

    setLoggedInRole(QStringLiteral("MANAGER"));
    setTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("Y"));
    MoneyEntry refund;
    refund.patno = QStringLiteral("I1");
    refund.rectno = QStringLiteral("RF00009");
    refund.date = QDateTime(QDate(2026, 3, 3), QTime(11, 0));
    refund.olddate = refund.date;
    refund.amount = readMoneyEntryAmount(refund.document, QStringLiteral("400"));
    ASSERT_TRUE(saveMoneyEntry(refund).saved) << "the overpayment of 500 given back in part";
    EXPECT_EQ(deleteReceipt(QStringLiteral("A0001")),
              QStringLiteral("Registration No. I1 would be left with less than nothing collected (-400.00): cancel "
                             "Refund No. RF00009 first"));
    EXPECT_EQ(paymentCount("rectno = 'A0001'"), 1);
}

// The refund of a cancelled visit is the overpayment the cancellation creates, no more than the
// line's net and than the money collected: a bill of 700 (a visit of 400 and 300 else). A
// cancellation that would leave the credit notes above what the bill charges is refused, naming
// the credit note to cancel first.
TEST_F(ReceiptRefundTest, AVisitCancellationRefundsTheOverpaymentItCreates)
{
    struct Case {
        const char* patno;
        double paid, credited, refunded, owedAfter;
    };
    const Case cases[] = {
        {"OV1", 700, 0, 400, 0},      // paid in full: the visit's net comes back
        {"OV2", 400, 0, 100, 0},      // paid in part: only what the bill no longer charges
        {"OV3", 200, 0, 0, 100},      // still owing after the cancellation: nothing
        {"OV4", 100, 500, 100, -200}, // credited above the bill left: refused
    };
    const QDateTime billed(QDate(2026, 3, 5), QTime(10, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patno);
        const QString patno = QString::fromLatin1(c.patno);
        refundRun("insert into BILLS (patno, typ, pcode, bdate) values (?, 'O', 'P2', ?)", {patno, billed});
        refundRun("insert into BILLTR (patno, sno, icode, qty, rate, amt, consp, visitno, bdate) values "
                  "(?, '1', 'RC', 1, 400, 400, 0, 2, ?), (?, '2', 'XRAY', 1, 300, 300, 0, 2, ?)",
                  {patno, billed, patno, billed});
        refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) "
                  "values (?, ?, 'P2', 1, ?, 'PA', 'C', ?, 'C', 'N', 'O')",
                  {QStringLiteral("R") + patno, patno, c.paid, billed});
        if (c.credited > 0)
            refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) "
                      "values (?, ?, 'P2', 2, ?, 'CR', 'D', ?, 'C', 'N', 'O')",
                      {QStringLiteral("C") + patno, patno, c.credited, billed});
        const VisitCancellation done = cancelOpdVisit(patno, QStringLiteral("P2"), QStringLiteral("RC"), 2);
        if (c.credited > 0) {
            EXPECT_FALSE(done.cancelled);
            EXPECT_EQ(done.refusal, QStringLiteral("Registration No. OV4 would be credited more than its bill charges "
                                                   "(200.00 over): cancel Credit Note No. COV4 first"));
            EXPECT_EQ(paymentCount("ptype = 'RF' and patno = ?", {patno}), 0);
            continue;
        }
        ASSERT_TRUE(done.cancelled);
        EXPECT_DOUBLE_EQ(done.refunded.toDouble(), c.refunded);
        EXPECT_EQ(done.refundNo.isEmpty(), c.refunded == 0);
        EXPECT_DOUBLE_EQ(balanceOf(c.patno), c.owedAfter);
    }
}

// The routines check the rights their menu commands check, whoever calls them: the refund the menu
// right of "Refund OPD", the cancellations of a receipt and of a refund the guard of their commands
// (MANAGER, or SYUSRCANRCT Y).
TEST_F(ReceiptRefundTest, TheRoutinesCheckTheRightsOfTheirMenuCommands)
{
    refundRun("insert into menuitem (code, name) values ('CASH1', 'mnucancopdrcpt')");
    readMenuRightsAsStartUp();
    ui().expectMessage(QStringLiteral("You have no right to refund a receipt (Refund OPD is hidden from CASH1)"));
    QString rfdno;
    EXPECT_FALSE(refundReceipt(QStringLiteral("R1"), kRefundDate, rfdno));
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 0);
    EXPECT_EQ(counterValue(QStringLiteral("RFD")), u"RF00001") << "no number drawn";
    refundRun("delete from menuitem");
    readMenuRightsAsStartUp();
    ASSERT_TRUE(refundReceipt(QStringLiteral("R1"), kRefundDate, rfdno));

    cacheTuning(QStringLiteral("SYUSRCANRCT"), QStringLiteral("N"));
    EXPECT_EQ(cancelRefund(rfdno, QStringLiteral("no right")), u"Sorry this option can only be run by Manager");
    EXPECT_EQ(field("PAYMENT", "rectno", rfdno, "cancel"), u"N");
    ui().expectMessage(QStringLiteral("Sorry this option can only be run by Manager"));
    EXPECT_FALSE(cancelReceipt(QStringLiteral("A0001"), QStringLiteral("no right")));
    EXPECT_EQ(field("PAYMENT", "rectno", QStringLiteral("A0001"), "cancel"), u"N");

    setLoggedInRole(QStringLiteral("MANAGER"));
    EXPECT_EQ(cancelRefund(rfdno, QStringLiteral("by the manager")), QString());
    EXPECT_EQ(field("PAYMENT", "rectno", rfdno, "cancel"), u"Y");
}

VITALORA_CHILD(refundOneReceipt)
{
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    app().currentUser = QStringLiteral("DESK");
    QString rfdno;
    const bool done = refundReceipt(QStringLiteral("R1"), kRefundDate, rfdno);
    QTextStream(stdout) << (done ? "refunded " + rfdno : QStringLiteral("refused")) << '\n';
    return 0;
}

TEST_F(ReceiptRefundTest, TwoWorkstationsRefundingOneReceiptAtOnceMakeOneRefund)
{
    Child first(QStringLiteral("refundOneReceipt"));
    Child second(QStringLiteral("refundOneReceipt"));
    const QByteArray out = first.wait().output + second.wait().output;
    EXPECT_EQ(out.count("refunded RF00002"), 1) << out.constData();
    EXPECT_EQ(out.count("refused"), 1) << out.constData();
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 1);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("amt < 0"))), 3);
}

// "Refund Receipt and Print" with no print queue set: the refund is saved, and the box says that no
// printer is chosen and where to choose one (nothing was typed); once a queue is set, the saved
// voucher prints from its reprint.
TEST_F(ReceiptRefundTest, RefundAndPrintWithoutAQueueSavesTheRefundAndItsVoucherPrintsOnceAQueueIsSet)
{
    registerReceiptPrinting();
    registerTextPrintForms();
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile lp(bin.filePath(QStringLiteral("lp")));
    ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
    lp.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$LP_RECORD.args\"\n"
             "for last; do :; done\ncp \"$last\" \"$LP_RECORD.bytes\"\n");
    lp.close();
    lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct PathBack {
        QByteArray path = qgetenv("PATH");
        ~PathBack()
        {
            qputenv("PATH", path);
            qunsetenv("LP_RECORD");
        }
    } back;
    qputenv("PATH", bin.path().toUtf8() + ':' + back.path);
    qputenv("LP_RECORD", bin.filePath(QStringLiteral("job")).toUtf8());
    cacheTuning(QStringLiteral("syprnqueue"), QString());
    const auto printThroughTheQueue = [this] {
        modal().expectForm(QStringLiteral("fileName"),
                           [](QWidget* w) { QTest::mouseClick(static_cast<fileName*>(w)->cmdOK, Qt::LeftButton); });
    };

    frmcancrcpt form;
    form.Form_Load();
    show(form);
    type(form.trectno, QStringLiteral("R1"));
    form.trcpdate->setDateTime(kRefundDate);
    printThroughTheQueue();
    ui().expectMessage(QStringLiteral("No printer is chosen for text printing, so nothing was printed; what was "
                                      "saved stays saved."));
    QTest::mouseClick(form.cmdPrint, Qt::LeftButton);
    ui().verifyDone();
    modal().verifyDone();
    const QString rfdno =
        nullToText(openRecordset(SqlFragment(QStringLiteral("select rectno from PAYMENT where ptype = 'RF' and "
                                                            "AGNSTRECT = 'R1'")))
                       .value(0))
            .trimmed();
    EXPECT_FALSE(rfdno.isEmpty()) << "the refund is saved";
    EXPECT_FALSE(QFile::exists(bin.filePath(QStringLiteral("job.args")))) << "nothing went to a printer";
    for (const QString& shown : ui().messages())
        EXPECT_FALSE(shown.contains(QStringLiteral("you typed"))) << shown.toStdString();

    cacheTuning(QStringLiteral("syprnqueue"), QStringLiteral("ward-printer"));
    printThroughTheQueue();
    printReceiptOfKind(QStringLiteral("V"), rfdno, false);
    modal().verifyDone();
    ui().verifyDone();
    QFile args(bin.filePath(QStringLiteral("job.args")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly)) << "the voucher went to the queue";
    EXPECT_TRUE(args.readAll().contains("ward-printer"));
    QFile bytes(bin.filePath(QStringLiteral("job.bytes")));
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bytes.readAll().contains(rfdno.toLatin1())) << "the saved refund's voucher";
}

} // namespace
} // namespace vitalora::test
