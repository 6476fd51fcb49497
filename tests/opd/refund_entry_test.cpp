// The refund and credit note windows: a cashier refunds an overpaid IPD admission typed into the
// window (the statement before and after, a refusal above the overpayment), the refund limit by
// role and setting, the voucher printed as golden bytes, the number given back by "Ba&ck", a
// failure at the last write that leaves no row and the series unmoved, a setting the refund's
// recount seeds inside the save and cannot store, and a credit note limited to the user's billing
// departments.

#include "../core/refusing_trigger.h"
#include "../ipd/printed_text.h"
#include "core/money_acts.h"
#include "refund_test_data.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/scripted_ui.h"
#include "support/test_database.h"

#include "accounts/day_close.h"
#include "billing/money_bounds.h"
#include "billing/payment_writer.h"
#include "data/printer_codes.h"
#include "data/recordset.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "data/transaction.h"
#include "ipd/print/ipd_receipt_print.h"
#include "opd/refund_entry.h"
#include "opd/refund_entry_form.h"
#include "ui/search_list_form.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextStream>
#include <QThread>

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
        registerReceiptPrinting(); // the vouchers print through their named printers
    }
    static void set(const QString& code, const QString& value)
    {
        if (syprop* p = app().tuningCache.find(code))
            p->varval = value;
        else
            app().tuningCache.add(syprop{code, code, value}, code);
    }
    template <typename Window> static void show(Window& form)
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
    // A cheque typed into the window as a clerk types it: the mode B, which shows the frame, Tab
    // from the description to the cheque number, the number and the bank, then a click on Save
    // with the saved message expected; the saved row (rowWhere picks it from PAYMENT) checked for
    // the cheque.
    void saveACheque(MoneyEntryWindow& form, const QString& chqno, const QString& bank, const QString& saved,
                     const char* rowWhere)
    {
        const auto* cashFrame = form.findChild<QWidget*>(QStringLiteral("Frmchq"));
        EXPECT_TRUE(!cashFrame || !cashFrame->isVisible()) << "no cheque for cash";
        type(form.ttyp, QStringLiteral("B"));
        ASSERT_TRUE(form.Frmchq && form.Frmchq->isVisible());
        EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("tchqno")), form.tchqno);
        form.tdescr->setFocus();
        QTest::keyClick(form.tdescr, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.tchqno) << "the cheque number follows the description";
        type(form.tchqno, chqno);
        type(form.tbank, bank);
        ui().expectEnter(saved);
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        Recordset row =
            openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where ") + QLatin1String(rowWhere)));
        ASSERT_FALSE(row.eof());
        EXPECT_EQ(nullToText(row.value(QStringLiteral("paymode"))).trimmed(), u"B");
        EXPECT_EQ(nullToText(row.value(QStringLiteral("chqno"))).trimmed(), chqno);
        EXPECT_EQ(nullToText(row.value(QStringLiteral("bankname"))).trimmed(), bank);
    }
};

TEST_F(RefundEntryTest, ACashierRefundsAnOverpaidAdmissionUpToTheOverpayment)
{
    formrefpay form;
    show(form);
    EXPECT_EQ(form.trcpt->text(), u"RF00002") << "the number is reserved when the window opens";
    // The check of the number typed reads the bill row that the statement is reckoned from.
    int billReads = 0;
    dbConnection().setStatementWatcher([&](const SqlFragment& q) {
        billReads += q.text.contains(QStringLiteral(" from BILLS "), Qt::CaseInsensitive);
    });
    type(form.tpatno, QStringLiteral("i1"));
    dbConnection().setStatementWatcher({});
    EXPECT_EQ(form.tpatno->text(), u"I1") << "the registration as stored";
    EXPECT_EQ(billReads, 1);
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

// Both windows have every control, found by its name, when they are made: the cheque frame and
// the read-only notice among them, hidden until a cheque or a read-only entry needs them.
TEST_F(RefundEntryTest, EveryControlIsMadeWithTheWindow)
{
    const QStringList shared{QStringLiteral("tpatno"),   QStringLiteral("trcpt"),    QStringLiteral("tamt"),
                             QStringLiteral("ttyp"),     QStringLiteral("tpaydt"),   QStringLiteral("tdescr"),
                             QStringLiteral("Frmchq"),   QStringLiteral("tchqno"),   QStringLiteral("tchqdt"),
                             QStringLiteral("tbank"),    QStringLiteral("Command1"), QStringLiteral("Command2"),
                             QStringLiteral("Command3"), QStringLiteral("Command4"), QStringLiteral("lblreadonly")};
    const auto check = [&](MoneyEntryWindow& form, const QStringList& own) {
        for (const QString& name : shared + own)
            EXPECT_NE(form.findChild<QWidget*>(name), nullptr)
                << form.objectName().toStdString() << " " << name.toStdString();
        EXPECT_EQ(form.findChild<QGroupBox*>(QStringLiteral("Frmchq")), form.Frmchq);
        EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("tchqno")), form.tchqno);
        EXPECT_EQ(form.findChild<QDateEdit*>(QStringLiteral("tchqdt")), form.tchqdt);
        EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("tbank")), form.tbank);
        ASSERT_TRUE(form.Frmchq && form.lblreadonly);
        EXPECT_FALSE(form.Frmchq->isVisibleTo(&form));
        EXPECT_FALSE(form.lblreadonly->isVisibleTo(&form));
    };
    formrefpay refund;
    check(refund, {QStringLiteral("lblbal"), QStringLiteral("Label4")});
    frmcrnote note;
    check(note, {QStringLiteral("tdept")});
}

// The cheque frame stays away for a cash refund and comes with its boxes, in the tab order after the
// description, for any other mode; the cheque typed is saved and shown again with the stored refund.
TEST_F(RefundEntryTest, AChequeRefundShowsItsFrameAndKeepsItsCheque)
{
    formrefpay form;
    show(form);
    type(form.tpatno, QStringLiteral("I1"));
    saveACheque(form, QStringLiteral("CHQ42"), QStringLiteral("State Bank"), QStringLiteral("REFUND NO. RF00002 SAVED"),
                "ptype = 'RF'");
    if (HasFatalFailure())
        return;

    formrefpay stored;
    stored.newentry = false;
    stored.billno = QStringLiteral("RF00002");
    show(stored);
    ASSERT_TRUE(stored.Frmchq && stored.Frmchq->isVisible());
    EXPECT_EQ(stored.tchqno->text(), u"CHQ42");
    EXPECT_EQ(stored.tbank->text(), u"State Bank");
}

// The credit note window shares the cheque frame: none for cash, the frame and its boxes for a
// cheque, the cheque typed saved with the note.
TEST_F(RefundEntryTest, AChequeCreditNoteShowsItsFrameAndKeepsItsCheque)
{
    frmcrnote form;
    form.patno = QStringLiteral("I1");
    form.pcode = QStringLiteral("P1");
    form.ttamt = 120;
    show(form);
    saveACheque(form, QStringLiteral("DD77"), QStringLiteral("City Bank"),
                QStringLiteral("CREDIT NOTE NO. CR0002 SAVED"), "rectno = 'CR0002'");
}

// A refund pays out at most what was collected and at most what the balance shows overpaid,
// whoever saves it and whatever the setting; a credit note the bill no longer charges for does not
// make money to pay out.
TEST_F(RefundEntryTest, ARefundPaysOutAtMostTheMoneyCollectedAndTheOverpaymentForEveryRole)
{
    struct Case {
        const char* role;
        const char* lifted; // syhdrfuspa
        double amount;
        const char* refusal;
    };
    const Case cases[] = {
        {"USER", "N", 500, ""},
        {"USER", "N", 500.01, "Sorry amount refund cannot be greater than amount to be refunded"},
        {"ADMIN", "N", 500.01, "Sorry amount refund cannot be greater than amount to be refunded"},
        {"MANAGER", "N", 5000, "Sorry amount refund cannot be greater than amount to be refunded"},
        {"USER", "Y", 5000, "Sorry amount refund cannot be greater than amount to be refunded"},
        {"MANAGER", "Y", -1, "The refund amount cannot be negative"},
    };
    for (const Case& c : cases) {
        setLoggedInRole(QString::fromLatin1(c.role));
        set(QStringLiteral("syhdrfuspa"), QString::fromLatin1(c.lifted));
        EXPECT_EQ(refundLimitRefusal(QStringLiteral("I1"), c.amount), QString::fromLatin1(c.refusal))
            << c.role << ' ' << c.lifted << ' ' << c.amount;
    }
    EXPECT_EQ(refundLimitRefusal(QStringLiteral("OP1"), 1), QStringLiteral("Sorry no amount to be refunded"))
        << "a bill paid in full has nothing to refund";
    EXPECT_EQ(refundLimitRefusal(QStringLiteral("I1"), 600, 100), QString()) << "a stored refund of 100 saved as 600";
    // A refund of 100 stored on a bill paid in full: the balance owes 100. Saved again, the refund
    // finds the bill square without it, so nothing is overpaid (not the whole 100 it replaces).
    refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) "
              "values ('RFX', 'OP1', 'P2', 2, 100, 'RF', 'D', ?, 'C', 'N', 'G')",
              {QDateTime(QDate(2026, 3, 5), QTime(12, 0))});
    EXPECT_EQ(refundLimitRefusal(QStringLiteral("OP1"), 100, 100), QStringLiteral("Sorry no amount to be refunded"))
        << "a stored refund saved again on a bill that owes it";

    // A bill of 302,000 with nothing paid, credited 10,000,000 on a path that kept no bound: the
    // balance shows 9,698,000 overpaid, but nothing was collected.
    refundRun(
        "insert into BILLS (patno, typ, pcode, bdate, amt, totalamt) values ('OP9', 'G', 'P2', ?, 302000, 302000)",
        {QDateTime(QDate(2026, 3, 5), QTime(10, 0))});
    refundRun("insert into BILLTR (patno, sno, icode, descr, qty, rate, amt, consp, visitno, bdate) values "
              "('OP9', '1', 'SURG', 'Surgery', 1, 302000, 302000, 0, 1, ?)",
              {QDateTime(QDate(2026, 3, 5), QTime(10, 0))});
    EXPECT_EQ(creditNoteBoundRefusal(QStringLiteral("OP9"), 10000000),
              QStringLiteral("The credit note cannot be greater than what the bill still charges (302000.00)"));
    EXPECT_EQ(creditNoteBoundRefusal(QStringLiteral("OP9"), 302000), QString());
    refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) "
              "values ('CX1', 'OP9', 'P2', 1, 10000000, 'CR', 'D', ?, 'C', 'N', 'G')",
              {QDateTime(QDate(2026, 3, 5), QTime(11, 0))});
    EXPECT_EQ(creditNoteBoundRefusal(QStringLiteral("OP9"), 0.01),
              QStringLiteral("The credit note cannot be greater than what the bill still charges (0.00)"));
    setLoggedInRole(QStringLiteral("MANAGER"));
    EXPECT_EQ(refundLimitRefusal(QStringLiteral("OP9"), 9698000), QStringLiteral("Sorry no amount to be refunded"));
}

// The credit note window refuses more than the bill still charges (1,000 charged, 250 credited
// already), the note typed as a clerk types it, and writes nothing.
TEST_F(RefundEntryTest, ACreditNoteCreditsAtMostWhatTheBillStillCharges)
{
    refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) "
              "values ('CR0000', 'I1', 'P1', 2, 250, 'CR', 'D', ?, 'C', 'N', 'I')",
              {QDateTime(QDate(2026, 3, 3), QTime(11, 0))});
    frmcrnote form;
    form.patno = QStringLiteral("I1");
    form.pcode = QStringLiteral("P1");
    form.ttamt = 1000;
    show(form);
    type(form.tamt, QStringLiteral("750.01"));
    ui().expectMessage(QStringLiteral("The credit note cannot be greater than what the bill still charges (750.00)"));
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(paymentCount("ptype = 'CR'"), 1);
    type(form.tamt, QStringLiteral("750"));
    ui().expectEnter(QStringLiteral("CREDIT NOTE NO. CR0002 SAVED"));
    form.Command1->click();
    EXPECT_EQ(paymentCount("ptype = 'CR' and amt = 750"), 1);
}

TEST_F(RefundEntryTest, SaveAndPrintWritesTheRefundVoucher)
{
    initPrinterCodes();
    for (const auto& [code, value] : {std::pair{"syswindows", "N"},
                                      {"sysdraft", "Y"},
                                      {"syrfdtyp", "3"},
                                      {"syrefundh1", "CCity Hospital"},
                                      {"syrefundf1", "Refunds by [USERNAME]"},
                                      {"syrfdtop", "0"},
                                      {"syrfdleft", "0"}})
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

// The refund's recount of the admission's running room meets an unknown checkout type and stores
// it, inside the save, while the database refuses that row. On PostgreSQL, where a refused row
// would abort the save, the save is refused in the program's words and writes nothing, and once
// the cause is gone the next Ok saves; on SQLite the refused row is said and the refund saves.
TEST_F(RefundEntryTest, ARefundWhoseRecountCannotStoreItsCheckoutTypeIsRefusedInWordsOrGoesOnAsTheEngineAllows)
{
    logErrors();
    refundRun("delete from SYSTUN where code = 'sychkoutty'");
    loadTuningCache();
    const QDateTime admitted(QDate(2026, 3, 2), QTime(9, 0));
    refundRun("insert into BILLTR (patno, sno, icode, power, adate, qty, rate, consp, amt, fromdate, bdate) "
              "values ('I1', '2', 'R1', 'R1', 'N', 1, 0, 0, 0, ?, ?)",
              {admitted, admitted});
    refuseRowsWhere(QStringLiteral("SYSTUN"), QStringLiteral("code"), QStringLiteral("sychkoutty"));
    // Said at each recount outside the save, as before.
    ui().enterWheneverShown(QStringLiteral("Making Checkout Type to 97, i.e Per Night Day increases"))
        .enterWheneverShown(QStringLiteral("Error in Setting tunning variables"));
    formrefpay form;
    show(form);
    type(form.tpatno, QStringLiteral("I1"));
    type(form.tamt, QStringLiteral("500"));
    if (!testingOnPostgres()) {
        ui().expectEnter(QStringLiteral("REFUND NO. RF00002 SAVED"));
        form.Command1->click();
        EXPECT_EQ(paymentCount("ptype = 'RF'"), 1);
        EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("SYSTUN"), SqlFragment(QStringLiteral("code = 'sychkoutty'"))), 0);
        return;
    }
    // The engine's cause follows the program's words, as every refused write gives it.
    ui().expectMessage(QStringLiteral("The setting sychkoutty could not be stored, and this save needs it: nothing was "
                                      "saved. ERROR:  row refused"));
    form.Command1->click();
    ui().verifyDone();
    EXPECT_TRUE(form.isVisible()) << "the window stays with what was typed";
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 0);
    EXPECT_EQ(counterValue(QStringLiteral("RFD")), u"RF00002") << "only the number the window holds";
    for (const QString& shown : ui().messages())
        EXPECT_FALSE(shown.contains(QStringLiteral("25P02")) || shown.contains(QStringLiteral("aborted"))) << shown.toStdString();
    EXPECT_FALSE(loggedText().contains("25P02"));
    EXPECT_FALSE(loggedText().contains("current transaction is aborted"));

    dbConnection().executeUtility(QStringLiteral("DROP TRIGGER refuse_systun_code ON SYSTUN"));
    ui().expectEnter(QStringLiteral("REFUND NO. RF00002 SAVED"));
    form.Command1->click();
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 1);
    EXPECT_EQ(getTuning(QStringLiteral("sychkoutty")), u"97") << "stored by the save";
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
    modal().expectForm(QStringLiteral("lISTfORM"),
                       [](QWidget* list) { QTest::keyClick(static_cast<lISTfORM*>(list)->grid(), Qt::Key_Escape); });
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

// Typed into either window, an admission whose bill is finalized is refused (its statement is still
// shown in the refund window); the mark counts in any letter case, and on an admission only.
TEST_F(RefundEntryTest, AFinalizedAdmissionIsRefusedWhenTypedIntoEitherWindow)
{
    struct Case {
        const char* patno;
        const char* finalize;
        bool creditNote;
        bool refused;
    };
    const Case cases[] = {
        {"I1", "Y", false, true},   {"I1", "y", false, true}, {"I1", "N", false, false},
        {"OP1", "Y", false, false}, {"I1", "Y", true, true},  {"I1", "N", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.patno) + " finalize " + c.finalize + (c.creditNote ? " credit note" : " refund"));
        refundRun("update BILLS set finalize = ? where patno = ?",
                  {QString::fromLatin1(c.finalize), QString::fromLatin1(c.patno)});
        std::unique_ptr<MoneyEntryWindow> form;
        if (c.creditNote)
            form = std::make_unique<frmcrnote>();
        else
            form = std::make_unique<formrefpay>();
        show(*form);
        if (c.refused)
            ui().expectMessage(QStringLiteral("The bill for this Patient is finalized"));
        type(form->tpatno, QString::fromLatin1(c.patno));
        ui().verifyDone();
        EXPECT_EQ(form->tpatno->text(), QString::fromLatin1(c.patno));
        if (!c.creditNote) {
            EXPECT_TRUE(static_cast<formrefpay&>(*form).lblbal->text().startsWith(u"Total Amount:"));
        }
        form->giveNumberBack();
    }
}

// What a refund or credit note saved outside the window starts from: a new entry on I1.
MoneyEntry entryOf(MoneyDocument document, const QString& amount, const QDateTime& date = serverDate())
{
    MoneyEntry e;
    e.document = document;
    e.patno = QStringLiteral("I1");
    e.pcode = QStringLiteral("P1");
    e.rectno = document == MoneyDocument::Refund ? QStringLiteral("RF00009") : QStringLiteral("CR0009");
    e.date = e.olddate = date;
    e.amount = readMoneyEntryAmount(document, amount);
    e.regtype = QStringLiteral("I");
    return e;
}

// A typed minus is not dropped unseen: the box keeps it and the save refuses the negative amount,
// with the text left in the box. The limit compares signed amounts: a
// USER allowed 500 cannot pay out 5,500 as a slip of -5,000 and one of 5,500.
TEST_F(RefundEntryTest, NegativeOrNonNumericAmountsAreRefusedInTheBoxAndInTheSave)
{
    formrefpay form;
    show(form);
    type(form.tpatno, QStringLiteral("I1"));
    type(form.tamt, QStringLiteral("-500"));
    EXPECT_EQ(form.tamt->text(), u"-500") << "the box keeps a typed sign, for the save to refuse it";
    ui().expectMessage(QStringLiteral("The refund amount cannot be negative"));
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.tamt->text(), u"-500") << "what was typed stays, to be put right";
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 0);

    struct Case {
        MoneyDocument document;
        const char* amount;
        const char* refusal;
    };
    for (const Case& c :
         {Case{MoneyDocument::Refund, "-5000", "The refund amount cannot be negative"},
          Case{MoneyDocument::CreditNote, "-500", "The credit note amount cannot be negative"},
          Case{MoneyDocument::CreditNote, "12x", "The credit note amount \"12x\" is not a number"},
          Case{MoneyDocument::CreditNote, "", "Please enter the credit note amount"},
          Case{MoneyDocument::CreditNote, "12.3456789",
               "The credit note amount \"12.3456789\" has more than two decimals"},
          Case{MoneyDocument::CreditNote, "1e15", "The credit note amount \"1e15\" is not a number"},
          Case{MoneyDocument::Refund, "100000000000000000000",
               "The refund amount cannot be more than 9,999,999,999.99"},
          Case{MoneyDocument::Refund, "5,00",
               "The refund amount \"5,00\" has a comma that is not a whole thousands grouping"},
          Case{MoneyDocument::Refund, "5500", "Sorry amount refund cannot be greater than amount to be refunded"}}) {
        MoneyEntry e = entryOf(c.document, QString::fromLatin1(c.amount));
        ui().expectMessage(QString::fromLatin1(c.refusal));
        EXPECT_FALSE(saveMoneyEntry(e).saved) << c.amount;
    }
    MoneyEntry late =
        entryOf(MoneyDocument::CreditNote, QStringLiteral("100"), QDateTime(QDate(9999, 12, 31), QTime(10, 0)));
    // The door's refusal, which names the note.
    ui().expectMessage(QStringLiteral("(31/12/9999 10:00) must lie between 01/01/1900 00:01 and 31/12/2099 23:59"));
    EXPECT_FALSE(saveMoneyEntry(late).saved) << "a row beyond 2099 would stay outside every close";
    EXPECT_EQ(refundLimitRefusal(QStringLiteral("I1"), -5000), QStringLiteral("The refund amount cannot be negative"))
        << "a negative amount is no small one, whoever refunds";
    EXPECT_EQ(paymentCount("ptype in ('RF', 'CR')"), 0);
    EXPECT_EQ(paymentCount("amt < 0"), 0);

    PaymentRow negative;
    negative.patno = QStringLiteral("I1");
    negative.date = serverDate();
    negative.rectno = QStringLiteral("X1");
    negative.amt = Amount::rounded(-100);
    negative.ptype = QStringLiteral("PA");
    EXPECT_THROW(addPayment(negative, true), Error) << "the writer refuses it too";
    EXPECT_EQ(paymentCount("rectno = 'X1'"), 0);
}

// A cancelled refund or credit note, or a number that is none of the window's kind, opens
// read-only saying so, and its save is refused in the routine too; a stored entry re-saved keeps
// its cancel mark, and only a manager changes its amount.
TEST_F(RefundEntryTest, ACancelledRefundOpensReadOnlyAndStaysCancelled)
{
    const QDateTime at(QDate(2026, 3, 8), QTime(9, 0));
    refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) values "
              "('RF7', 'I1', 'P1', 2, 200, 'RF', 'D', ?, 'C', 'Y', 'I'), "
              "('RF8', 'I1', 'P1', 3, 100, 'RF', 'D', ?, 'C', 'N', 'I')",
              {at, at});
    struct Case {
        const char* number;
        const char* says;
    };
    for (const Case& c : {Case{"RF7", "This refund is cancelled and cannot be changed"},
                          Case{"A0001", "There is no refund numbered A0001"}}) {
        formrefpay form;
        form.newentry = false;
        form.billno = QString::fromLatin1(c.number);
        show(form);
        EXPECT_TRUE(form.lblreadonly->isVisible()) << c.number;
        EXPECT_EQ(form.lblreadonly->text(), QString::fromLatin1(c.says));
        EXPECT_FALSE(form.Command1->isEnabled());
        EXPECT_FALSE(form.Command3->isEnabled());
        form.tdescr->setFocus();
        QTest::keyClicks(form.tdescr, QStringLiteral("again"));
        EXPECT_FALSE(form.tdescr->text().contains(u"again")) << "nothing can be typed";
    }
    MoneyEntry revived = entryOf(MoneyDocument::Refund, QStringLiteral("200"), at);
    revived.newentry = false;
    revived.rectno = QStringLiteral("RF7");
    setLoggedInRole(QStringLiteral("MANAGER"));
    ui().expectMessage(QStringLiteral("This refund is cancelled and cannot be changed"));
    EXPECT_FALSE(saveMoneyEntry(revived).saved);
    EXPECT_EQ(lookupField(QStringLiteral("rectno"), QStringLiteral("RF7"), QStringLiteral("PAYMENT"),
                          QStringLiteral("cancel"))
                  .trimmed(),
              u"Y");

    MoneyEntry stored = entryOf(MoneyDocument::Refund, QStringLiteral("100"), at);
    stored.newentry = false;
    stored.rectno = QStringLiteral("RF8");
    stored.descr = QStringLiteral("corrected");
    EXPECT_TRUE(saveMoneyEntry(stored).saved);
    EXPECT_EQ(lookupField(QStringLiteral("rectno"), QStringLiteral("RF8"), QStringLiteral("PAYMENT"),
                          QStringLiteral("cancel"))
                  .trimmed(),
              u"N")
        << "the mark is kept, not blanked";
    setLoggedInRole(QStringLiteral("USER"));
    stored.amount = readMoneyEntryAmount(stored.document, QStringLiteral("90"));
    ui().expectMessage(QStringLiteral("Only a manager can change the amount of a stored refund"));
    EXPECT_FALSE(saveMoneyEntry(stored).saved);
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("rectno"), QStringLiteral("RF8"), QStringLiteral("PAYMENT"),
                                   QStringLiteral("amt"))),
              100);
}

constexpr int kCloseTrials = 12;
const QDate kFirstTrialDay(2026, 4, 1);

// Closes the day of trial args[0] a moment (args[2] microseconds, staggered by trial so that the
// close lands before, during and after the parent's save) after the parent's start file appears,
// then prints how many refunds dated in it were committed when the close had committed.
VITALORA_CHILD(closeTrialDay)
{
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    defineSettings();
    loadTuningCache();
    app().currentUser = QStringLiteral("CLOSER");
    const QDate day = kFirstTrialDay.addDays(args.value(0).toInt());
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(args.value(1)) && waited.elapsed() < 20000)
        QThread::usleep(200);
    QThread::usleep(args.value(2).toULong());
    if (!closeDay(day))
        return 2;
    const double seen = countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                                  SqlFragment(QStringLiteral("ptype = 'RF' and bdate >= ? and bdate < ?"),
                                              {day.startOfDay(), day.addDays(1).startOfDay()}));
    QTextStream(stdout) << "seen:" << seen << '\n';
    return 0;
}

// A refund dated the day another workstation is closing either commits before the close or is
// refused: never after it ("late"). The refund limit read before the save widens the gap the
// close used to slip into.
TEST_F(RefundEntryTest, ASaveRacingADayCloseIsNeverCommittedAfterTheClose)
{
    setTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    int late = 0, saved = 0, refused = 0;
    for (int trial = 0; trial < kCloseTrials; ++trial) {
        const QDate day = kFirstTrialDay.addDays(trial);
        const QString start = home() + QStringLiteral("/start%1").arg(trial);
        Child closer(QStringLiteral("closeTrialDay"),
                     {QString::number(trial), start, QString::number((trial % 6) * 2500)});
        QThread::msleep(300); // the child is up and waiting
        MoneyEntry e = entryOf(MoneyDocument::Refund, QStringLiteral("10"), QDateTime(day, QTime(12, 0)));
        e.rectno = QStringLiteral("RT%1").arg(trial);
        // One box either way: the close's refusal when the close came first, else the note below.
        ui().expectMessage(QString());
        QFile(start).open(QIODevice::WriteOnly);
        const bool done = saveMoneyEntry(e).saved;
        if (done)
            msgBox(QStringLiteral("saved before the close"));
        const ChildResult r = closer.wait();
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        const int seen = r.output.mid(r.output.indexOf("seen:") + 5).trimmed().toInt();
        const int committed = int(
            paymentCount("ptype = 'RF' and bdate >= ? and bdate < ?", {day.startOfDay(), day.addDays(1).startOfDay()}));
        late += committed - seen;
        (done ? saved : refused) += 1;
    }
    RecordProperty("trials", kCloseTrials);
    std::printf("day-close race: %d trials, %d saved before the close, %d refused, %d late\n", kCloseTrials, saved,
                refused, late);
    EXPECT_EQ(late, 0);
}

constexpr int kSerialRounds = 40;

// Saves args[0] credit notes on I1 through the credit-note routine, once it has said it is ready
// (the file args[1]).
VITALORA_CHILD(creditNotesOnI1)
{
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    defineSettings();
    loadTuningCache();
    app().currentUser = QStringLiteral("DESK2");
    setLoggedInRole(QStringLiteral("MANAGER"));
    QFile(args.value(1)).open(QIODevice::WriteOnly);
    // Credit notes and refunds in turn.
    for (int i = 0; i < args.value(0).toInt(); ++i) {
        MoneyEntry e = entryOf(i % 2 ? MoneyDocument::Refund : MoneyDocument::CreditNote, QStringLiteral("1"));
        e.rectno = QStringLiteral("CS%1").arg(i);
        if (!saveMoneyEntry(e).saved)
            return 1;
    }
    return 0;
}

// A payment and a credit note or a refund saved at the same moment on one registration draw their
// serials under one lock: no two rows share one.
TEST_F(RefundEntryTest, APaymentAndACreditNoteOrARefundAtOnceNeverShareASerial)
{
    const QString ready = home() + QStringLiteral("/ready");
    Child notes(QStringLiteral("creditNotesOnI1"), {QString::number(kSerialRounds), ready});
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(ready) && waited.elapsed() < 20000)
        QThread::msleep(1);
    for (int i = 0; i < kSerialRounds; ++i) {
        Transaction transaction;
        PaymentRow p;
        p.patno = QStringLiteral("I1");
        p.date = serverDate();
        p.billKind = QStringLiteral("I");
        p.rectno = QStringLiteral("PS%1").arg(i);
        p.amt = Amount::rounded(1);
        p.drcr = QStringLiteral("C");
        p.ptype = QStringLiteral("PA");
        p.paymode = QStringLiteral("C");
        ASSERT_TRUE(addPayment(p, true));
        transaction.commit();
    }
    const ChildResult r = notes.wait(240000);
    ASSERT_EQ(r.exitCode, 0) << r.output.constData();
    QSet<int> serials;
    int rows = 0;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select sno from PAYMENT where patno = 'I1'")));
         !rs.eof(); rs.moveNext(), ++rows)
        serials.insert(int(toNumber(rs.value(0))));
    EXPECT_EQ(rows, 2 * kSerialRounds + 1);
    EXPECT_EQ(serials.size(), rows);
}

} // namespace
} // namespace vitalora::test
