// One balance for one bill: on a discharged bill with a cancelled payment, credit notes, a payment
// adjustment, a refund and a debit note, the IPD window (as opened and after "&Done && Proceed" refreshes its
// sums), the printed bill, the break-up and the one payment sum over BILLS.paid give one figure;
// the cancelled receipt stays listed in the window, marked. On a patient still in the room, the
// window, the payment window and the running bill charge the open stay alike at one moment. A
// claim another registration made on a receipt is listed with the refunds of every printed bill,
// whose lines then add up to the one balance.

#include "ipd_bill_test_data.h"
#include "printed_text.h"
#include "support/hospital_rows.h"
#include "support/test_database.h"

#include "billing/bill_totals.h"
#include "billing/cancellations.h"
#include "billing/payment_sums.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "ipd/bill/bill_adjustments.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/money/new_payment.h"
#include "ipd/print/ipd_bill_print.h"
#include "ipd/print/ipd_bill_settings_form.h"
#include "ipd/print/ipd_breakup_print.h"
#include "ipd/print/ipd_standard_bill.h"
#include "ipd/print/ipd_standard_bill_lines.h"
#include "support/money_writes_support.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace vitalora::test {
namespace {

class OneBalanceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        initPrinterCodes();
        loadTuningCache();
        registerIpdBillForms();
        registerBreakupPrinting();
        app().currentUser = QStringLiteral("DESK1");
        writeBillMasters();
        set(QStringLiteral("sycurrsymb"), QStringLiteral("Rs."));
        set(QStringLiteral("sychkoutty"), QStringLiteral("97"));
        set(QStringLiteral("sychkouttm"), QStringLiteral("12"));
        useLayout(QStringLiteral("1"));
        // Bill 12,300 (its tax of 50 in it); payments AD 2,000 and PA 1,000, a PA of 999 cancelled;
        // credits BK 500, CR 250, CA 50; a refund of 100; a debit note of 150:
        // 12,300 - 3,000 - 800 + 100 + 150 = 8,750.
        writeSampleBill(true, patno);
        paymentRow(QStringLiteral("DB01"), patno, QStringLiteral("DB"), 150, QDateTime(QDate(2024, 3, 6), QTime(10, 0)))
            .set("drcr", "D")
            .write();
    }

    QString file(const char* name) const { return QDir(home()).filePath(QString::fromLatin1(name)); }

    // The amount after a caption in printed text ("Balance  Rs. :   8,600.00"); NaN when absent.
    static double amountAfter(const QByteArray& printed, const QString& caption)
    {
        const QRegularExpression re(QRegularExpression::escape(caption) + QStringLiteral("\\s*([-0-9,.]+)"));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(printed));
        return m.hasMatch() ? toNumber(m.captured(1)) : std::nan("");
    }

    const QString patno = QStringLiteral("IP0002");
};

TEST_F(OneBalanceTest, TheWindowThePrintedBillTheBreakUpAndThePaymentSumGiveOneBalance)
{
    IpdBill window;
    window.Text1 = patno;
    ASSERT_EQ(openIpdBill(window, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
    const double opened = toNumber(window.tbal);
    int cancelledListed = 0;
    for (const BillRow& row : window.payments.rows())
        if (row.text(payment_col::Cancelled) == u"Y" && row.text(payment_col::Amount) == u"999.00")
            ++cancelledListed;
    EXPECT_EQ(cancelledListed, 1);
    // "&Done && Proceed" recomputes the totals and the refund and credit sums.
    updtpaystat(window);
    updaterfnd_credit(window);
    const double proceeded = toNumber(window.tbal);

    bool daily = false;
    QStringList none;
    const QByteArray bill = printedText(
        [&] { PrintIpdBill(patno, false, false, false, nullptr, QVariant(), daily, at(6, 12), true, none); },
        file("bill.txt"));
    const QByteArray breakup =
        printedByName("printBillBreakup", {patno, QDate(2024, 3, 6), false}, file("breakup.txt"));

    updateBillPaid(patno);
    const double paid =
        toNumber(lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("paid")));
    QDateTime roomAsOf = at(6, 12);
    QString kind;
    const double billAmount =
        toNumber(lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLS"), QStringLiteral("amt")));
    const double paymentSum = patientBalance(patno, roomAsOf, kind, billAmount, openUpperBound());

    struct Figure {
        const char* where;
        double balance;
    };
    const Figure figures[] = {{"window as opened", opened},
                              {"window after Done && Proceed", proceeded},
                              {"printed bill", amountAfter(bill, QStringLiteral("Balance  Rs. :"))},
                              {"break-up", amountAfter(breakup, QStringLiteral("BALANCE     :"))},
                              {"one payment sum", paymentSum}};
    for (const Figure& f : figures)
        EXPECT_EQ(f.balance, 8750) << f.where;
    EXPECT_EQ(paid, 3000);
    EXPECT_EQ(window.TPAID.text(), u"3,000.00");
}

// IPA billed 1,000 and paid an advance of 3,000, of which a previous adjustment took 2,000 onto
// IPB: the text bill, the standard bill and the break-up list the payment of 3,000 and, under the
// refunds, the adjustment's 2,000 to IPB; net payable less payments plus refunds is the printed
// balance, the one balance of 0.00. The adjustment cancelled, no such line is printed and 2,000.00
// is shown to refund. BILLS.paid stays the live payments, 3,000.00, in both.
TEST_F(OneBalanceTest, AClaimOnAReceiptFromAnotherRegistrationIsListedWithTheRefundsOfEveryPrintedBill)
{
    set(QStringLiteral("syipswblrf"), QStringLiteral("Y"));
    for (const auto& [reg, amount] : {std::pair{"IPA", 1000.0}, std::pair{"IPB", 5000.0}}) {
        billSql("insert into BILLS (Patno, typ, Pcode, billno, discharge, admission, disdate, billdate, consinch, "
                "totalamt, dptcons, consa, amt) values (?, 'I', 'P0001', ?, 'Y', ?, ?, ?, 'C1', ?, 0, 0, ?)",
                {QString::fromLatin1(reg), QStringLiteral("B-") + QString::fromLatin1(reg), at(1, 10), at(5, 11),
                 at(5, 11), amount, amount});
        writeBillLine(QString::fromLatin1(reg), BillLineRow{"1", "CBC", "", "Blood Count", at(2, 9), at(2, 9),
                                                            amount / 500, 500, amount, 0, "Y", "", "", ""});
    }
    writePayment(QStringLiteral("IPA"), QStringLiteral("RSA"), "AD", 3000, at(1, 10, 30));
    {
        const SupportMoneyWrites::Suspended programOnly;
        PrevAdjustment bk;
        bk.patno = QStringLiteral("IPB");
        bk.pcode = QStringLiteral("P0001");
        bk.voucherNo = QStringLiteral("BK0007");
        bk.previousReceipt = QStringLiteral("RSA");
        bk.date = at(4, 12);
        bk.amt = 2000;
        bk.descr = QStringLiteral("Adjusted");
        const CorrectionOutcome saved = savePrevAdjustment(bk, app().currentUser);
        ASSERT_TRUE(saved.done) << saved.refusal.toStdString();
    }
    const auto prints = [&](const char* name) {
        bool daily = false;
        QStringList none;
        const QByteArray bill = printedText(
            [&] {
                PrintIpdBill(QStringLiteral("IPA"), false, false, false, nullptr, QVariant(), daily, at(6, 12), true,
                             none);
            },
            file((QByteArray(name) + "-bill.txt").constData()));
        const QByteArray breakup = printedByName("printBillBreakup", {QStringLiteral("IPA"), QDate(2024, 3, 6), false},
                                                 file((QByteArray(name) + "-breakup.txt").constData()));
        StandardBillArgs args;
        args.patno = QStringLiteral("IPA");
        return std::tuple{bill, breakup, buildStandardIpdBill(args)};
    };
    // The standard bill's amount line of the label, and whether it lists the claim.
    const auto standardAmount = [](const StandardBill& b, const QString& label) {
        for (const depLine& l : b.coll_depline)
            if (l.deplinetype == bill_line::shadedAmountLine && l.dname == label)
                return l.footeramt;
        return std::nan("");
    };
    const auto listsTheClaim = [](const StandardBill& b) {
        return std::any_of(b.coll_depline.cbegin(), b.coll_depline.cend(), [](const depLine& l) {
            return l.deplinetype == bill_line::fourColumnRow && l.word1of4.trimmed() == u"BK0007" &&
                   l.word3of4.trimmed() == u"2,000.00" && l.word4of4 == u"To Reg. No. IPB";
        });
    };
    const auto paid = [] {
        updateBillPaid(QStringLiteral("IPA"));
        return toNumber(lookupField(QStringLiteral("patno"), QStringLiteral("IPA"), QStringLiteral("BILLS"),
                                    QStringLiteral("paid")));
    };

    {
        const auto [bill, breakup, standard] = prints("claimed");
        const QString text = QString::fromLatin1(bill);
        EXPECT_TRUE(
            text.contains(QRegularExpression(QStringLiteral("BK0007\\s+04/Mar/2024\\s+2,000.00 To Reg\\. No\\. IPB"))))
            << text.toStdString();
        const double netPayable = amountAfter(bill, QStringLiteral("Net Payable :"));
        EXPECT_EQ(netPayable, 1000);
        EXPECT_EQ(amountAfter(bill, QStringLiteral("Payment : (-)")), 3000);
        EXPECT_EQ(amountAfter(bill, QStringLiteral("Refund :")), 2000);
        EXPECT_EQ(amountAfter(bill, QStringLiteral("Balance  Rs. :")), netPayable - 3000 + 2000);
        EXPECT_EQ(amountAfter(bill, QStringLiteral("Balance  Rs. :")), 0);

        EXPECT_TRUE(listsTheClaim(standard));
        EXPECT_EQ(standardAmount(standard, QStringLiteral("Net Payable")), 1000);
        EXPECT_EQ(standardAmount(standard, QStringLiteral("Less Payments")), 3000);
        EXPECT_EQ(standardAmount(standard, QStringLiteral("Refund")), 2000);
        EXPECT_EQ(standard.balance, 0);

        const QString broken = QString::fromLatin1(breakup);
        EXPECT_TRUE(broken.contains(
            QRegularExpression(QStringLiteral("BK0007\\s+04/Mar/2024\\s+To Reg\\. No\\. IPB\\s+2000\\b"))))
            << broken.toStdString();
        EXPECT_EQ(amountAfter(breakup, QStringLiteral("AMOUNT DEPOSITED     :")), 3000);
        EXPECT_EQ(amountAfter(breakup, QStringLiteral("REFUNDS              :")), 2000);
        EXPECT_EQ(amountAfter(breakup, QStringLiteral("BALANCE     :")), 0);
        EXPECT_EQ(paid(), 3000);
    }

    {
        const SupportMoneyWrites::Suspended programOnly;
        cancelPaymentRow(QStringLiteral("BK0007"));
    }
    const auto [bill, breakup, standard] = prints("cancelled");
    EXPECT_FALSE(QString::fromLatin1(bill).contains(u"To Reg. No.")) << bill.toStdString();
    EXPECT_TRUE(std::isnan(amountAfter(bill, QStringLiteral("Refund :"))));
    EXPECT_EQ(amountAfter(bill, QStringLiteral("Balance (Refund) Rs. :")), 2000);
    EXPECT_FALSE(listsTheClaim(standard));
    EXPECT_EQ(standard.balance, -2000);
    EXPECT_EQ(standardAmount(standard, QStringLiteral("Balance (Refund) Rs. :")), 2000);
    EXPECT_FALSE(QString::fromLatin1(breakup).contains(u"To Reg. No.")) << breakup.toStdString();
    EXPECT_EQ(amountAfter(breakup, QStringLiteral("BALANCE     :")), -2000);
    EXPECT_EQ(paid(), 3000);
}

TEST_F(OneBalanceTest, AnOpenStayIsChargedAlikeByTheWindowThePaymentWindowAndTheRunningBill)
{
    // The patient has been in R102 (1,500 a day, 2 days stored) since 3 March 10:00; the clock
    // stands at 6 March 12:00, so the running stay counts more days than the stored ones.
    const QString open = QStringLiteral("IP0003");
    writeSampleBill(false, open);
    useLayout(QStringLiteral("2"));
    fixServerDate(at(6, 12));

    IpdBill window;
    window.Text1 = open;
    ASSERT_EQ(openIpdBill(window, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
    const BillRow& stay = window.rooms.rows().last();
    ASSERT_EQ(stay.text(room_col::RoomNo), u"R102");
    const double days = toNumber(stay.text(room_col::Days));
    EXPECT_GT(days, 2);
    EXPECT_EQ(stay.amount(room_col::Charges), vitalora::Amount::rounded(days * 1500));

    const RegistrationSummary payment = summariseRegistration(open, serverDate());

    bool daily = true;
    QStringList none;
    const QByteArray bill = printedText(
        [&] { PrintIpdBill(open, false, false, false, nullptr, QVariant(), daily, serverDate(), true, none); },
        file("running.txt"));

    // Lines 12,450 with the stay's 3,000, tax 50, concessions 150 and 50; paid 3,000, credits
    // 800, refunded 100.
    const double net = 12450 + (days - 2) * 1500 - 150 - 50 + 50;
    const double balance = net - 3000 - 800 + 100;
    EXPECT_EQ(toNumber(window.tnetp), net);
    EXPECT_EQ(payment.total.toDouble(), net);
    struct Figure {
        const char* where;
        double balance;
    };
    const Figure figures[] = {{"IPD window", toNumber(window.tbal)},
                              {"payment window", payment.balance.toDouble()},
                              {"running bill", amountAfter(bill, QStringLiteral("Balance  Rs. :"))}};
    for (const Figure& f : figures)
        EXPECT_EQ(f.balance, balance) << f.where;
}

}  // namespace
}  // namespace vitalora::test
