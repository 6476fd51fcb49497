// The refund and credit note windows: a cashier refunds an overpaid IPD admission typed into the
// window (the statement before and after, a refusal above the overpayment), the refund limit by
// role and setting, the voucher printed as golden bytes, the number given back by "Ba&ck", a
// failure at the last write that leaves no row and the series unmoved, and a credit note limited
// to the user's billing departments.

#include "../ipd/printed_text.h"
#include "refund_test_data.h"
#include "support/golden.h"
#include "support/test_database.h"
#include "../core/refusing_trigger.h"

#include "data/printer_codes.h"
#include "data/recordset.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "ipd/print/ipd_receipt_print.h"
#include "opd/refund_entry.h"
#include "opd/refund_entry_form.h"
#include "ui/search_list_form.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

class RefundEntryTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        defineSettings();
        loadTuningCache();
        writeRefundData();
        registerReceiptPrinting();   // the vouchers print through their named printers
    }
    static void set(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, code, value}, code);
    }
    template <typename Window>
    static void show(Window& form)
    {
        form.Form_Load();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Types the text into the box as a clerk does and leaves it with Enter.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST_F(RefundEntryTest, ACashierRefundsAnOverpaidAdmissionUpToTheOverpayment)
{
    formrefpay form;
    show(form);
    EXPECT_EQ(form.trcpt->text(), u"RF00002") << "the number is reserved when the window opens";
    type(form.tpatno, QStringLiteral("I1"));
    // Captions of 15 characters, amounts right-aligned in 14 (11 on the concession line).
    EXPECT_EQ(form.lblbal->text(), QStringLiteral("Total Amount:         1000.00\r\n"
                                                  "Concession  :         0.00\r\n"
                                                  "Amount Paid :         1500.00\r\n"
                                                  "Refunds     :            0.00\r\n"
                                                  "Credit Notes:            0.00\r\n"
                                                  "Balance     :         -500.00"));
    EXPECT_EQ(form.tamt->text(), u"500") << "the whole overpayment is proposed";

    type(form.tamt, QStringLiteral("500.01"));
    ui().expectMessage(QStringLiteral("Sorry amount refund cannot be greater than amount to be refunded"));
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 0);

    type(form.tamt, QStringLiteral("500"));
    ui().expectEnter(QStringLiteral("REFUND NO. RF00002 SAVED"));
    form.Command1->click();
    EXPECT_FALSE(form.isVisible()) << "a saved refund hides the window";
    EXPECT_FALSE(form.quit);
    Recordset row = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where ptype = 'RF'")));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(nullToText(row.value(QStringLiteral("rectno"))).trimmed(), u"RF00002");
    EXPECT_EQ(toNumber(row.value(QStringLiteral("amt"))), 500);
    EXPECT_EQ(nullToText(row.value(QStringLiteral("drcr"))).trimmed(), u"D");
    EXPECT_EQ(nullToText(row.value(QStringLiteral("type"))).trimmed(), u"I");
    EXPECT_EQ(nullToText(row.value(QStringLiteral("pcode"))).trimmed(), u"P1");
    EXPECT_EQ(toNumber(row.value(QStringLiteral("sno"))), 2);
    EXPECT_EQ(nullToText(row.value(QStringLiteral("username"))).trimmed(), u"CASH1");
    const MoneyStatement after = moneyStatement(QStringLiteral("I1"));
    EXPECT_EQ(after.refunds, 500);
    EXPECT_EQ(after.balance, 0);
    EXPECT_EQ(refundLimitRefusal(QStringLiteral("I1"), 1), QStringLiteral("Sorry no amount to be refunded"));
}

TEST_F(RefundEntryTest, TheLimitHoldsForEveryRoleButManagerUnlessTheSettingLiftsIt)
{
    struct Case {
        const char* role;
        const char* lifted;   // syhdrfuspa
        double amount;
        const char* refusal;
    };
    const Case cases[] = {
        {"USER", "N", 500, ""},
        {"USER", "N", 500.01, "Sorry amount refund cannot be greater than amount to be refunded"},
        {"ADMIN", "N", 500.01, "Sorry amount refund cannot be greater than amount to be refunded"},
        {"MANAGER", "N", 5000, ""},
        {"USER", "Y", 5000, ""},
    };
    for (const Case& c : cases) {
        app().currentRole = QString::fromLatin1(c.role);
        set(QStringLiteral("syhdrfuspa"), QString::fromLatin1(c.lifted));
        EXPECT_EQ(refundLimitRefusal(QStringLiteral("I1"), c.amount), QString::fromLatin1(c.refusal))
            << c.role << ' ' << c.lifted << ' ' << c.amount;
    }
    app().currentRole = QStringLiteral("USER");
    set(QStringLiteral("syhdrfuspa"), QStringLiteral("N"));
    EXPECT_EQ(refundLimitRefusal(QStringLiteral("OP1"), 1), QStringLiteral("Sorry no amount to be refunded"))
        << "a bill paid in full has nothing to refund";
}

TEST_F(RefundEntryTest, SaveAndPrintWritesTheRefundVoucher)
{
    initPrinterCodes();
    for (const auto& [code, value] : {std::pair{"syswindows", "N"}, {"sysdraft", "Y"}, {"syrfdtyp", "3"},
                                      {"syrefundh1", "CCity Hospital"}, {"syrefundf1", "Refunds by [USERNAME]"},
                                      {"syrfdtop", "0"}, {"syrfdleft", "0"}})
        set(QString::fromLatin1(code), QString::fromLatin1(value));
    formrefpay form;
    show(form);
    type(form.tpatno, QStringLiteral("I1"));
    form.tpaydt->setDateTime(QDateTime(QDate(2026, 3, 9), QTime(11, 30)));
    const QByteArray voucher = printedText([&] { form.Command3->click(); }, home() + QStringLiteral("/refund.txt"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(voucher.contains("RF00002"));
    EXPECT_TRUE(matchesGoldenBytes(voucher, QStringLiteral("refund_voucher.txt")));
}

TEST_F(RefundEntryTest, LeavingWithBackGivesTheReservedNumberBack)
{
    {
        formrefpay form;
        show(form);
        EXPECT_EQ(counterValue(QStringLiteral("RFD")), u"RF00002");
        form.Command2->click();
    }
    EXPECT_EQ(counterValue(QStringLiteral("RFD")), u"RF00001");
    formrefpay next;
    show(next);
    EXPECT_EQ(next.trcpt->text(), u"RF00002") << "the next window offers the same number";
}

TEST_F(RefundEntryTest, AFailureAtTheLastWriteLeavesNoRowAndTheSeriesUnmoved)
{
    set(QStringLiteral("SYIPSHRCPNO"), QStringLiteral("N"));
    formrefpay form;
    show(form);
    EXPECT_TRUE(form.Label4->isVisible());
    EXPECT_FALSE(form.trcpt->isEnabled());
    type(form.tpatno, QStringLiteral("I1"));
    refuseRowsWhere(QStringLiteral("BILLS"), QStringLiteral("patno"), QStringLiteral("I1"));
    ui().expectMessage(QString()).expectMessage(QString());
    form.Command1->click();
    EXPECT_TRUE(form.isVisible()) << "the window stays with what was typed";
    EXPECT_EQ(form.tamt->text(), u"500");
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 0);
    EXPECT_EQ(counterValue(QStringLiteral("RFD")), u"RF00001");
    EXPECT_EQ(counterValue(QStringLiteral("LNO")), u"L00000001");
}

TEST_F(RefundEntryTest, ACreditNoteTakesOnlyTheUsersDepartmentsAndFailsWhole)
{
    refundRun("insert into DMAST (code, name, Main) values ('D01', 'Radiology', 'Y'), ('D02', 'Cardiology', 'Y'), "
              "('D03', 'Lab', 'Y')");
    app().userDeptBill = QStringLiteral("{D01}{D02}");
    frmcrnote form;
    form.patno = QStringLiteral("I1");
    form.pcode = QStringLiteral("P1");
    form.ttamt = 250;
    show(form);
    EXPECT_EQ(form.wherecl, u"('D01','D02')");
    EXPECT_EQ(form.trcpt->text(), u"CR0002");
    EXPECT_EQ(form.tamt->text(), u"250");
    modal().expectForm(QStringLiteral("lISTfORM"), [](QWidget* list) { QTest::keyClick(static_cast<lISTfORM*>(list)->grid(), Qt::Key_Escape); });
    type(form.tdept, QStringLiteral("D03"));
    EXPECT_EQ(form.tdept->text(), QString()) << "another department is not taken";
    type(form.tdept, QStringLiteral("D02"));
    EXPECT_EQ(form.tdept->text(), u"D02");

    refuseRowsWhere(QStringLiteral("BILLS"), QStringLiteral("patno"), QStringLiteral("I1"));
    ui().expectMessage(QString()).expectMessage(QString());
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(paymentCount("ptype = 'CR'"), 0);
    EXPECT_EQ(counterValue(QStringLiteral("CRN")), u"CR0002") << "the reserved number stays until the window closes";
    form.Command2->click();
    EXPECT_EQ(counterValue(QStringLiteral("CRN")), u"CR0001");
}

TEST_F(RefundEntryTest, OkOnACreditNoteSaysWhatItSavedBeforeTheWindowGoes)
{
    frmcrnote form;
    form.patno = QStringLiteral("I1");
    form.pcode = QStringLiteral("P1");
    form.ttamt = 120;
    show(form);
    ui().expectEnter(QStringLiteral("CREDIT NOTE NO. CR0002 SAVED"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(paymentCount("ptype = 'CR' and rectno = 'CR0002'"), 1);

    frmcrnote stored;
    stored.newentry = false;
    stored.billno = QStringLiteral("CR0002");
    show(stored);
    stored.oldentry();
    ui().expectEnter(QStringLiteral("CREDIT NOTE NO. CR0002 UPDATED"));
    QTest::mouseClick(stored.Command1, Qt::LeftButton);
    EXPECT_FALSE(stored.isVisible());
}

}  // namespace
}  // namespace vitalora::test
