// The payment window and its save: a cashier's advance, cheque part payment and settlement typed in
// (rows, serials, receipt numbers, BILLS.paid, the balance shown; the cheque receipt's golden text);
// a cancelled receipt moving the window's balance and the balance report alike; a refused insert
// leaving nothing behind and giving the receipt number back; two processes paying one bill; the
// checks before a save; the registration check and its summary; an existing payment opened with
// its user's rights and rewritten; the date window.

#include "../billing/scripted_form_opener.h"
#include "../core/refusing_trigger.h"
#include "billing/bill_checks.h"
#include "core/money_acts.h"
#include "ipd_bill_test_data.h"
#include "printed_text.h"
#include "support/child_process.h"
#include "support/golden.h"
#include "support/test_database.h"

#include "accounts/day_close.h"
#include "billing/payment_writer.h"
#include "data/app_state.h"
#include "data/disk_space.h"
#include "data/number_series.h"
#include "data/printer_codes.h"
#include "data/queries.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "data/transaction.h"
#include "billing/money_bounds.h"
#include "ipd/money/new_payment.h"
#include "ipd/money/new_payment_form.h"
#include "ipd/print/ipd_receipt_print.h"
#include "reports/balance_report.h"
#include "ui/form_runner.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QThread>

namespace vitalora::test {
namespace {

// Dated one day after IP1's discharge of 9 March 2026, at 11:30. The date limits and day-close
// messages the tests expect are worked out from this moment, so moving it changes their texts:
// three days either side gives 7 and 13 March, both at 11:30.
const QDateTime kPaidAt(QDate(2026, 3, 10), QTime(11, 30));

// A discharged IPD bill IP1 of 10,000 for Asha Rao and an OPD bill O1.
void writePaymentBills()
{
    billSql("insert into PATIENT (code, Name) values ('P1', 'Asha Rao')");
    billSql("insert into PATIENT (code, Name) values ('P2', 'Vijay Nair')");
    // The paid column is left out, and the tests read it as 0 until a first payment is saved. Both
    // discharge and disdate are filled because settlement mode looks for discharged bills and the
    // balance report is asked for 9 March. There is no billno; the settlement test adds its own.
    billSql("insert into BILLS (Patno, typ, Pcode, discharge, amt, totalamt, admission, disdate, bdate) values "
            "('IP1', 'I', 'P1', 'Y', 10000, 10000, ?, ?, ?)",
            {QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 9), QTime(12, 0)),
             QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
    // The bill amount is 0, so whatever is paid on O1 shows as a negative balance. Its kind G is
    // one of the two OPD kinds the registration check passes to the window.
    billSql("insert into BILLS (Patno, typ, Pcode, amt, bdate) values ('O1', 'G', 'P2', 0, ?)",
            {QDateTime(QDate(2026, 3, 2), QTime(10, 0))});
    // A COUNTER row holds the last number used, not the next one, so the first receipt drawn comes
    // after R000100. LNO feeds the accounts link numbers; a save that draws one needs this row
    // too.
    for (const auto& [series, value] : {std::pair{"RCP", "R000100"}, {"LNO", "L00000001"}})
        billSql("insert into COUNTER (NAME, VALUE) values (?, ?)", {series, value});
    // A mode is inserted only where PAYTYPE has no row with that code, so a database that already
    // comes with C or B does not end up with two.
    for (const char* mode : {"C", "B"})
        if (countRows(QStringLiteral("*"), QStringLiteral("PAYTYPE"),
                      SqlFragment(QStringLiteral("code = ?"), {QString::fromLatin1(mode)})) == 0)
            billSql("insert into PAYTYPE (code, name) values (?, ?)", {mode, mode});
}

QString counter(const char* series)
{
    // Read before and after a step: an equal value means that no number was used or that the one
    // drawn was given back. A window with a number reserved keeps the series ahead, so it matters
    // whether the first reading is taken before or after the window opens.
    return lookupField(QStringLiteral("NAME"), QString::fromLatin1(series), QStringLiteral("COUNTER"),
                       QStringLiteral("VALUE"));
}

double paidOnBill(const char* patno)
{
    return toNumber(lookupField(QStringLiteral("PATNO"), QString::fromLatin1(patno), QStringLiteral("BILLS"),
                                QStringLiteral("paid")));
}

int paymentRows()
{
    // Counts whatever is in the table, with refunds, cancelled receipts and filler rows included,
    // so each test has to add the rows it wrote itself to the number it expects.
    return int(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT")));
}

// Fixture for the payment tests: it starts each one from the same two bills as a manager, and
// gives helpers that drive the window by keys and clicks. Tests of the save rule alone skip the
// window and hand a PaymentEntry to savePayment.
class NewPaymentTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because writePaymentBills needs its database to write to.
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        // A manager is held by neither the date window nor the lock on amounts. Tests of a clerk's
        // limits therefore log another role in after this.
        setLoggedInRole(QStringLiteral("MANAGER"));
        writePaymentBills();
        // Lets openForm find the window by its name frmNewpay, which the tests with an opener
        // depend on.
        registerNewPaymentForm();
    }

    // A new entry as the register opens it: no registration, the bill kinds given.
    static std::unique_ptr<frmNewpay> open(const QString& kinds = QStringLiteral("'I'"))
    {
        // The kinds are set before load(), so the window is built for them: with FS its kind list
        // is already fixed on the settlement entry when this helper returns.
        auto form = std::make_unique<frmNewpay>();
        form->typ = kinds;
        form->load();
        form->show();
        // Qt gives keyboard focus only to a box in the active window. Without the wait, setFocus
        // in type() could come too early, and the checks that run on leaving a box would not run.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    // Types into the box and leaves it with Enter, as the desk does.
    static void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        // Selecting the old text makes the typed keys replace it; otherwise 7000 typed into a box
        // showing 6000.00 would be mixed with it. A box that is not a QLineEdit gives a null cast
        // and simply receives the keys.
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        QTest::keyClicks(box, text);
        // Enter is what sets off the box's own check, such as the registration look-up or the cap
        // on the amount. A message that check brings up must be announced with expectMessage
        // before type() is called.
        QTest::keyClick(box, Qt::Key_Return);
    }
    static void chooseKind(frmNewpay& form, int downs)
    {
        // The presses count down from the entry the list stands on. In a new window 0 leaves the
        // part payment (PA), 1 gives the advance (BD) and 2 the settlement (FS).
        form.cmbPAytype->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(form.cmbPAytype, Qt::Key_Down);
    }
    // One payment typed in and saved with "&Ok"; the receipt number used.
    QString pay(int kindDowns, const QString& mode, const QString& amount, const QString& chequeNo = {})
    {
        auto form = open();
        // The registration goes in first because its check also decides the kind list: an OPD
        // number would fix it on one entry before a kind could be chosen.
        type(form->tpatno, QStringLiteral("IP1"));
        chooseKind(*form, kindDowns);
        type(form->ttyp, mode);
        // The bank boxes are filled only for a cheque. Leaving the mode box must already have
        // shown their frame, since hidden boxes could not take the focus.
        if (!chequeNo.isEmpty()) {
            EXPECT_TRUE(form->Frmchq->isVisible());
            EXPECT_EQ(form->Frmchq->title(), u"Bank Details");
            type(form->tchqno, chequeNo);
            type(form->tbank, QStringLiteral("State Bank"));
        }
        type(form->tamt, amount);
        // Read before Ok is pressed, so this is the number the cashier saw. The callers then look
        // the row up by it, which proves that the save used the number shown.
        const QString receipt = form->trcpt->text();
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible()) << "the window hides after a save";
        // The flag tells a save from a cancel: it stays false here, while an opener whose window
        // is left with Escape gets quit as true.
        EXPECT_FALSE(form->quit);
        return receipt;
    }
};

// The three amounts add up to the whole bill: 2000 + 3000.50 + 4999.50 = 10000. The halves are
// exact in binary, so plain equality on the doubles holds.
TEST_F(NewPaymentTest, ACashierTakesAnAdvanceAChequeAndASettlement)
{
    const QString advance = pay(1, QStringLiteral("C"), QStringLiteral("2000"));
    const QString cheque = pay(0, QStringLiteral("B"), QStringLiteral("3000.50"), QStringLiteral("778899"));
    const QString settlement = pay(2, QStringLiteral("C"), QStringLiteral("4999.50"));
    EXPECT_EQ((QSet<QString>{advance, cheque, settlement}).size(), 3);
    // Compared before the next window is opened, because that one may reserve a number of its own
    // and move the series on.
    EXPECT_EQ(counter("RCP"), settlement) << "the series stands at the last number used";

    struct Row {
        QString rectno;
        int sno;
        const char* ptype;
        const char* mode;
        double amt;
        const char* chqno;
    };
    // The serials run 1, 2, 3 in the order of saving, whatever the kind or mode. Only the cheque
    // row carries a cheque number; the cash rows read as empty text after nullToText.
    for (const Row& r : {Row{advance, 1, "BD", "C", 2000, ""}, Row{cheque, 2, "PA", "B", 3000.5, "778899"},
                         Row{settlement, 3, "FS", "C", 4999.5, ""}}) {
        Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = ?"), {r.rectno}));
        // Stops the test when the receipt has no row, since the columns read below would then
        // belong to nothing.
        ASSERT_FALSE(rs.eof()) << r.rectno.toStdString();
        EXPECT_EQ(toNumber(rs.value(QStringLiteral("sno"))), r.sno);
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("ptype"))).trimmed(), QString::fromLatin1(r.ptype));
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("paymode"))).trimmed(), QString::fromLatin1(r.mode));
        EXPECT_EQ(toNumber(rs.value(QStringLiteral("amt"))), r.amt);
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("chqno"))).trimmed(), QString::fromLatin1(r.chqno));
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("pcode"))).trimmed(), u"P1");
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("type"))).trimmed(), u"I");
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("username"))).trimmed(), u"DESK1");
    }
    EXPECT_EQ(paidOnBill("IP1"), 10000);

    // The next entry shows the bill settled.
    auto form = open();
    type(form->tpatno, QStringLiteral("IP1"));
    EXPECT_EQ(form->patname->text(), u"Asha Rao");
    // The balance is the last line of the summary and has no line break after it, so endsWith
    // checks the amount together with its place. 10000 billed less 10000 paid leaves 0.00.
    EXPECT_TRUE(form->balrep->text().endsWith(QStringLiteral("Balance     :         0.00"))) << form->balrep->text().toStdString();
    EXPECT_TRUE(form->balrep->text().contains(QStringLiteral("Amount Paid :     10000.00")));
}

// The bytes can only match when nothing in the receipt changes between runs, so the settings, the
// series start, the user and the dates are all given set values.
TEST_F(NewPaymentTest, TheChequeReceiptPrintsAsItsGoldenText)
{
    // Codes, settings and cache are in place before the set calls, so that the values chosen here
    // are the ones the receipt is printed with.
    initPrinterCodes();
    defineSettings();
    loadTuningCache();
    set(QStringLiteral("syswindows"), QStringLiteral("N"));
    set(QStringLiteral("sysdraft"), QStringLiteral("Y"));
    set(QStringLiteral("syrcpttyp"), QStringLiteral("1"));
    set(QStringLiteral("sycurrsname"), QStringLiteral("Rupees"));
    set(QStringLiteral("syreceipth1"), QStringLiteral("CCity Hospital"));
    for (const char* code : {"syrcptop", "syrcpleft", "syrcpplen"})
        set(QString::fromLatin1(code), QStringLiteral("0"));
    PaymentEntry e;
    // Fills rectno from the RCP series. The series starts at the same value in each test, so the
    // number printed on the receipt is the same in each run.
    reserveReceiptNumber(e);
    e.patno = QStringLiteral("IP1");
    e.ptype = QStringLiteral("PA");
    e.paymode = QStringLiteral("B");
    e.chqno = QStringLiteral("778899");
    e.chqdt = QDateTime(QDate(2026, 3, 9), QTime(0, 0));
    e.bankname = QStringLiteral("State Bank");
    e.amount = readPaidAmount(QStringLiteral("3000.50"));
    e.narration = QStringLiteral("Second instalment");
    e.date = e.orgdate = kPaidAt;
    // The printing gets only the registration and the receipt number and reads the rest from the
    // stored row, so without a saved row there is nothing to print.
    ASSERT_TRUE(savePayment(e).saved);

    const QByteArray out = printedText(
        [&] {
            QString patno = QStringLiteral("IP1");
            QString fortext;
            printIpdReceipt(patno, e.rectno, false, fortext, false);
        },
        QDir(home()).filePath(QStringLiteral("receipt.txt")));
    EXPECT_TRUE(matchesGoldenBytes(out, QStringLiteral("payment_cheque_receipt.txt")));
}

// Two separate calculations, the window's summary and the balance report, must agree before and
// after a cancel: 10000 - 2500 - 1000 = 6500, then 7500 once R2 no longer counts.
TEST_F(NewPaymentTest, ACancelledReceiptMovesTheWindowsBalanceAndTheReportAlike)
{
    for (const auto& [rect, amt] : {std::pair{"R1", 2500.0}, {"R2", 1000.0}})
        writePayment(QStringLiteral("IP1"), QString::fromLatin1(rect), "PA", amt, kPaidAt);
    // The range is the single day of IP1's discharge, 9 March, which leaves one bill in the
    // report. The as-on date of 31 March lies after both payments, so neither is left out for its
    // date.
    BalanceSelection s;
    s.from = s.to = QDate(2026, 3, 9);
    s.asOn = QDate(2026, 3, 31);
    const auto reportBalance = [&] {
        const QList<BalanceRow> rows = balanceRows(s);
        // Anything but exactly one row gives -1, which no expected balance equals, so a missing or
        // extra row fails the comparison instead of reading past the list.
        return rows.size() == 1 ? rows[0].balance : -1.0;
    };
    const auto windowBalance = [] { return summariseRegistration(QStringLiteral("IP1"), kPaidAt).balance; };
    EXPECT_EQ(windowBalance(), Amount::rounded(6500));
    EXPECT_EQ(reportBalance(), 6500);
    // The flag is set straight in the table, with no cancel routine to adjust anything, so each
    // sum has to leave the row out by reading the flag itself. Both lambdas query again on the
    // next call.
    billSql("update PAYMENT set cancel = 'Y' where rectno = 'R2'");
    EXPECT_EQ(windowBalance(), Amount::rounded(7500));
    EXPECT_EQ(reportBalance(), 7500);
}

TEST_F(NewPaymentTest, ARefusedInsertLeavesNoRowThePaidAmountAndGivesTheNumberBack)
{
    // The trigger turns the row down by its narration, so the failure comes from the database in
    // the middle of the save, after the entry's own checks have passed. That is the point where a
    // half-done save could leave traces.
    refuseRowsWhere(QStringLiteral("PAYMENT"), QStringLiteral("descr"), QStringLiteral("REFUSE ME"));
    // The number can be taken at two moments and is given back in two ways: one drawn in the save
    // goes back with the rollback, one reserved at opening goes back only when the window is left.
    for (const bool reservedAtOpening : {true, false}) {
        SCOPED_TRACE(reservedAtOpening ? "number shown at opening" : "number drawn at save");
        set(QStringLiteral("SYIPSHRCPNO"), reservedAtOpening ? QStringLiteral("Y") : QStringLiteral("N"));
        // Taken before open(), because with SYIPSHRCPNO at Y opening the window already moves the
        // series.
        const QString before = counter("RCP");
        auto form = open();
        type(form->tpatno, QStringLiteral("IP1"));
        type(form->tamt, QStringLiteral("500"));
        type(form->Tnarr, QStringLiteral("refuse me"));
        ui().expectMessage(QStringLiteral("Error in Saving Receipt "));
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible()) << "the window stays with what was typed";
        EXPECT_EQ(form->tamt->text(), u"500");
        EXPECT_EQ(paymentRows(), 0);
        EXPECT_EQ(paidOnBill("IP1"), 0);
        // With a number reserved at opening the series is still ahead here, since the window stays
        // open and keeps the number for another try. Only the other case can be compared at this
        // point.
        if (!reservedAtOpening) {
            EXPECT_EQ(counter("RCP"), before) << "the rollback gave the drawn number back";
        }
        QTest::mouseClick(form->Command2, Qt::LeftButton);
        EXPECT_EQ(counter("RCP"), before) << "leaving the window gives the reserved number back";
    }
}

// A full disk is imitated by capping the SQLite file at its present size. The save must fail as a
// whole, keep the window and its number, and succeed on a second Ok from the same window once the
// cap is raised.
TEST_F(NewPaymentTest, ASaveOnAFullDiskSaysSoInTheProgramsWordsAndTheNextOkAfterSpaceIsFreedSaves)
{
    if (testingOnPostgres())
        GTEST_SKIP() << "the database's file held at its size: SQLite";
    Connection& c = dbConnection();
    // The size is read after the fixture has written its bills, so the cap leaves no page beyond
    // those already in the file.
    const int pages = c.select(SqlFragment(QStringLiteral("PRAGMA page_count"))).value(0).toInt();
    // The file may grow no more, and the receipts' table has no room left on its last page: short
    // rows, numbered before any receipt, added until one needs a page.
    c.select(SqlFragment(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    try {
        // The bound of 100000 only keeps the loop from running for ever; the expected way out is
        // the DbError. Receipt numbers are padded to six digits, so 42 becomes F000042, and begin
        // with F, apart from the R series.
        for (int i = 0; i < 100000; ++i)
            c.execute(SqlFragment(QStringLiteral("insert into PAYMENT (Patno, sno, paymode, rectno) values ('FILL', 0, "
                                                 "'C', ?)"),
                                  {QStringLiteral("F%1").arg(i, 6, 10, QLatin1Char('0'))}));
        FAIL() << "the file never filled";
    } catch (const DbError& e) {
        // Another database error would also end the loop, but it would not show that the file is
        // full, so the kind is checked before going on.
        ASSERT_EQ(e.kind(), DbErrorKind::DiskFull) << e.description().toStdString();
    }
    // The filler rows stay in the table, so the counts below are compared with this number and not
    // with 0.
    const int filled = paymentRows();

    auto form = open();
    // Read after the window has opened, unlike in the refused insert test: here the window stays
    // open and must still hold its number after the failed save.
    const QString before = counter("RCP");
    type(form->tpatno, QStringLiteral("IP1"));
    type(form->tamt, QStringLiteral("500"));
    // The disk of the database's folder reads as nearly full.
    const QString folder = QDir::toNativeSeparators(QFileInfo(c.driverDatabaseName()).absolutePath());
    // The database's folder reports 4 << 20 bytes, the 4 MB of the expected message, and any other
    // folder 1 << 40. Both paths go through toNativeSeparators, so a difference in slashes cannot
    // make the comparison miss.
    setFreeSpaceReader([&](const QString& f) { return QDir::toNativeSeparators(f) == folder ? qint64(4) << 20 : qint64(1) << 40; });
    // Puts the normal reader back even when an assertion leaves the test early. The lambda refers
    // to the local folder, and the guard, declared after it, is destroyed first, so the reader is
    // never left with a dead reference.
    const auto readSystemSpace = qScopeGuard([] { setFreeSpaceReader({}); });
    ui().expectMessage(QStringLiteral("The disk that holds the database is full: nothing was saved. Free some space "
                                      "and press Ok again.\nThe database is in ") +
                       folder + QStringLiteral(" (4 MB free)"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible()) << "the window stays with what was typed";
    EXPECT_EQ(form->tamt->text(), u"500");
    EXPECT_EQ(paymentRows(), filled);
    EXPECT_EQ(paidOnBill("IP1"), 0);
    EXPECT_EQ(counter("RCP"), before) << "the window keeps its number";
    // SQLite answers the single word ok when it finds the file sound, so the failed write has left
    // no damaged page behind.
    EXPECT_EQ(c.select(SqlFragment(QStringLiteral("PRAGMA integrity_check"))).value(0).toString(), u"ok");

    // Doubling the cap stands for freed disk space. Nothing is typed again: the second Ok works
    // from what the window kept.
    c.select(SqlFragment(QStringLiteral("PRAGMA max_page_count = %1").arg(pages * 2)));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible()) << "saved once there is room";
    EXPECT_EQ(paymentRows(), filled + 1);
    EXPECT_EQ(paidOnBill("IP1"), 500);
}

// A new payment handed over with no receipt number (its window's number never drawn) is saved
// under the next number of the series, drawn inside the save; none is stored without one.
TEST_F(NewPaymentTest, ANewPaymentWithoutANumberIsSavedUnderADrawnOne)
{
    const QString before = counter("RCP");
    // Neither a receipt number nor drawAtSave is set, so savePayment must notice the missing
    // number by itself.
    PaymentEntry e;
    e.patno = QStringLiteral("IP1");
    e.ptype = QStringLiteral("PA");
    e.paymode = QStringLiteral("C");
    e.amount = readPaidAmount(QStringLiteral("500"));
    e.date = e.orgdate = kPaidAt;
    e.linkTarget = true; // linked to the accounts: a link number is drawn with the receipt
    const PaymentSaveResult saved = savePayment(e);
    ASSERT_TRUE(saved.saved) << saved.refusal.toStdString();
    // savePayment writes the drawn number back into the entry it was given. The caller reads it
    // there, and the look-ups below depend on it.
    EXPECT_NE(e.rectno.trimmed(), QString());
    EXPECT_NE(counter("RCP"), before) << "the number was drawn from the series";
    EXPECT_EQ(lookupField(QStringLiteral("RECTNO"), e.rectno, QStringLiteral("PAYMENT"), QStringLiteral("amt")).toDouble(),
              500);
    EXPECT_EQ(saved.savedMessage, QStringLiteral("Receipt No ") + e.rectno + QStringLiteral(" saved "));
    const QString link = lookupField(QStringLiteral("RECTNO"), e.rectno, QStringLiteral("PAYMENT"), QStringLiteral("LINKNO"));
    EXPECT_FALSE(link.trimmed().isEmpty());
    EXPECT_EQ(link.trimmed(), counter("LNO").trimmed()) << "a new receipt's link number is drawn with it";
    // Looks for a null as well as for blanks, because either would be a receipt nobody could find
    // by number.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"),
                        SqlFragment(QStringLiteral("rectno is null or trim(rectno) = ''"))),
              0);
}

// The payment entry gives its receipt an accounts link number only with its link to the accounts on
// (sylinktarget, read as the window opens): a new receipt draws none without it, and a stored one
// saved again keeps the number it has (one with none draws one when the link is on). The payment
// writer draws one for every row it writes, whatever the setting.
TEST_F(NewPaymentTest, TheEntryDrawsALinkNumberOnlyWithItsLinkOnAndTheWriterForEveryRow)
{
    const auto link = [](const QString& rectno) {
        return lookupField(QStringLiteral("RECTNO"), rectno, QStringLiteral("PAYMENT"), QStringLiteral("LINKNO")).trimmed();
    };
    // A clerk's new receipt through the window, the setting as the window reads it.
    for (const char* setting : {"N", "Y"}) {
        SCOPED_TRACE(setting);
        // Set before pay() opens its window, since the window reads the setting at opening and a
        // later change would not reach it.
        cacheTuning(QStringLiteral("sylinktarget"), QString::fromLatin1(setting));
        const QString series = counter("LNO");
        const QString receipt = pay(0, QStringLiteral("C"), QStringLiteral("250"));
        if (*setting == 'N') {
            EXPECT_EQ(link(receipt), QString()) << "no link number without the link";
            EXPECT_EQ(counter("LNO"), series) << "none drawn";
        } else {
            EXPECT_NE(counter("LNO"), series);
            EXPECT_EQ(link(receipt), counter("LNO").trimmed()) << "the link number drawn for it";
        }
    }
    // Stored receipts saved again.
    writePayment(QStringLiteral("IP1"), QStringLiteral("R8"), "PA", 300, kPaidAt);
    // R8 gets a link number outside the LNO series' present position, so a kept number cannot be
    // mistaken for a newly drawn one. R9 is left without.
    billSql("update PAYMENT set linkno = 'L00000077' where rectno = 'R8'");
    writePayment(QStringLiteral("IP1"), QStringLiteral("R9"), "PA", 300, kPaidAt);
    struct Case {
        const char* rectno;
        bool linkTarget;
        bool draws;
        const char* link; // empty: the number drawn
    } const cases[] = {
        {"R8", false, false, "L00000077"},
        {"R8", true, false, "L00000077"},
        {"R9", false, false, ""},
        {"R9", true, true, ""},
    };
    // The order matters for R9: saved first without the link it stays blank, and only then can the
    // last case show that a blank one draws a number. Where draws is true the link column is not
    // used; for R9 unlinked its empty text means that the receipt still has none.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rectno) + (c.linkTarget ? " linked" : " not linked"));
        const QString series = counter("LNO");
        PaymentEntry e;
        // With newentry false the save rewrites the row of that rectno. The amount goes from 300
        // to 320, so there is a real change to write and not just an unchanged row.
        e.newentry = false;
        e.rectno = QString::fromLatin1(c.rectno);
        e.patno = QStringLiteral("IP1");
        e.amount = readPaidAmount(QStringLiteral("320"));
        e.date = e.orgdate = kPaidAt;
        e.linkTarget = c.linkTarget;
        const PaymentSaveResult saved = savePayment(e);
        ASSERT_TRUE(saved.saved) << saved.refusal.toStdString();
        EXPECT_EQ(counter("LNO") != series, c.draws);
        EXPECT_EQ(link(e.rectno), c.draws ? counter("LNO").trimmed() : QString::fromLatin1(c.link));
    }
    // The payment writer's row draws one with the setting off.
    cacheTuning(QStringLiteral("sylinktarget"), QStringLiteral("N"));
    // This row goes to addPayment directly, without a PaymentEntry, so there is no linkTarget to
    // switch the number off.
    PaymentRow row;
    row.patno = QStringLiteral("IP1");
    row.rectno = QStringLiteral("W1");
    row.date = kPaidAt;
    row.amt = Amount::rounded(100);
    row.drcr = QStringLiteral("C");
    row.ptype = QStringLiteral("AD");
    row.paymode = QStringLiteral("C");
    row.billKind = QStringLiteral("I");
    const QString series = counter("LNO");
    {
        // addPayment works inside the caller's transaction. Without the commit the row and the
        // link number drawn for it would both be undone, and the checks below would find neither.
        Transaction t;
        ASSERT_TRUE(addPayment(row, true));
        t.commit();
    }
    EXPECT_NE(counter("LNO"), series);
    EXPECT_EQ(link(QStringLiteral("W1")), counter("LNO").trimmed());
}

constexpr int kPaymentsPerChild = 50;

// Takes args[0] payments of 1.25 on IP1, each as the window saves it; prints the receipt numbers.
VITALORA_CHILD(takePayments)
{
    // The child is a process of its own with its own connection, so the two payers meet only in
    // the database, as two workstations do.
    openParentTestDatabase();
    app().currentUser = QStringLiteral("DESK") + args.value(1);
    fixServerDate(kPaidAt);   // the clerks pay on the day they are at the desk
    QTextStream out(stdout);
    for (int i = 0; i < args.value(0).toInt(); ++i) {
        PaymentEntry e;
        // The number is reserved before the save and apart from it. The other process can draw in
        // between, which is the moment when a shared number could arise.
        reserveReceiptNumber(e);
        e.patno = QStringLiteral("IP1");
        e.amount = readPaidAmount(QStringLiteral("1.25"));
        e.date = e.orgdate = kPaidAt;
        const PaymentSaveResult r = savePayment(e);
        if (!r.saved) {
            // The refusal goes to the output before the non-zero exit, so the parent's failed
            // assertion shows why the child stopped.
            out << "refused:" << r.refusal << '\n';
            return 1;
        }
        out << "receipt:" << e.rectno << '\n';
    }
    out.flush();
    return 0;
}

// Two processes take 50 payments each on the same bill. Lost or shared numbers, serials or sums
// would show in the totals: 100 receipts, 100 serials and 100 x 1.25 = 125 paid.
TEST_F(NewPaymentTest, TwoWorkstationsPayingOneBillNeverShareANumberOrASerial)
{
    // Both children are started before either is waited for; waiting for the first here would run
    // them one after the other and nothing would compete.
    Child first(QStringLiteral("takePayments"), {QString::number(kPaymentsPerChild), QStringLiteral("1")});
    Child second(QStringLiteral("takePayments"), {QString::number(kPaymentsPerChild), QStringLiteral("2")});
    QStringList receipts;
    for (Child* child : {&first, &second}) {
        const ChildResult r = child->wait(240000);
        ASSERT_EQ(r.exitCode, 0) << r.output.constData();
        // Only lines with the prefix count, so other output does no harm. The prefix is eight
        // characters long, hence mid(8) for the number.
        for (const QByteArray& line : r.output.split('\n'))
            if (line.startsWith("receipt:"))
                receipts.append(QString::fromLatin1(line.mid(8)));
    }
    ASSERT_EQ(receipts.size(), 2 * kPaymentsPerChild);
    // A number used twice would make the set smaller than the list of 100.
    EXPECT_EQ(QSet<QString>(receipts.cbegin(), receipts.cend()).size(), receipts.size());
    // IP1 is the only bill with payments in this test, so the serials of the whole table are the
    // serials of one bill and must all differ.
    QSet<int> serials;
    for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select sno from PAYMENT"))); !rs.eof(); rs.moveNext())
        serials.insert(int(toNumber(rs.value(0))));
    EXPECT_EQ(serials.size(), 2 * kPaymentsPerChild);
    EXPECT_DOUBLE_EQ(paidOnBill("IP1"), 2 * kPaymentsPerChild * 1.25);
}

// Each case breaks one rule and must end the same way: its message, no PAYMENT row, and the RCP
// series where it was. Only the last case gets as far as the day close.
TEST_F(NewPaymentTest, ChecksRefuseASaveBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        const char* patno;
        const char* amount;
        bool dayClosed;
        const char* message;
    };
    // The row is there for each case, though they are all dated 10 March 11:30 and so fall within
    // the close. The sydayclose setting decides whether it counts, which lets the earlier cases
    // reach their own refusals.
    billSql("insert into DayCloseTab (Cdate) values (?)", {QDateTime(QDate(2026, 3, 10), QTime(23, 59))});
    for (const Case& c :
         {Case{"no registration", " ", "100", false, "Please enter Registration Number"},
          Case{"no amount", "IP1", " ", false, "Please enter Amount Received"},
          Case{"a negative amount", "IP1", "-100", false,
               "The amount paid cannot be negative. A refund is made from the refund forms"},
          Case{"not a number", "IP1", "1OO", false, "The amount paid \"1OO\" is not a number"},
          Case{"more than two decimals", "IP1", "12.3456789", false,
               "The amount paid \"12.3456789\" has more than two decimals"},
          Case{"a tenth of a paisa", "IP1", "0.001", false, "The amount paid \"0.001\" has more than two decimals"},
          Case{"an exponent", "IP1", "1e15", false, "The amount paid \"1e15\" is not a number"},
          Case{"beyond the largest amount", "IP1", "100000000000000000000", false,
               "The amount paid cannot be more than 9,999,999,999.99"},
          Case{"a broken grouping", "IP1", "5,00", false,
               "The amount paid \"5,00\" has a comma that is not a whole thousands grouping"},
          Case{"closed day", "IP1", "100", true, "is Less Than or Equals to The Last Day Close Date"}}) {
        set(QStringLiteral("sydayclose"), c.dayClosed ? QStringLiteral("Y") : QStringLiteral("N"));
        PaymentEntry e;
        // No number is taken before the save, so an unchanged series afterwards shows that a
        // refused save keeps none.
        e.drawAtSave = true;
        e.patno = QString::fromLatin1(c.patno);
        // An amount that cannot be read does not stop here. The entry carries the reason along and
        // savePayment returns it as the refusal, as with 1OO, which is typed with two letters O.
        e.amount = readPaidAmount(QString::fromLatin1(c.amount));
        e.date = e.orgdate = kPaidAt;
        const QString before = counter("RCP");
        // The closed day is the door's refusal, inside the save's transaction: one message, the
        // number drawn for it given back.
        const PaymentSaveResult r = savePayment(e);
        // The day-close message also names dates, so only its fixed part is compared; the other
        // messages must match in full.
        if (c.dayClosed)
            EXPECT_TRUE(r.refusal.contains(QString::fromLatin1(c.message))) << r.refusal.toStdString();
        else
            EXPECT_EQ(r.refusal, QString::fromLatin1(c.message)) << c.name;
        EXPECT_FALSE(r.saved) << c.name;
        EXPECT_EQ(paymentRows(), 0) << c.name;
        EXPECT_EQ(counter("RCP"), before) << c.name;
    }
    // An amount of 0 is saved.
    set(QStringLiteral("sydayclose"), QStringLiteral("N"));
    PaymentEntry zero;
    zero.drawAtSave = true;
    zero.patno = QStringLiteral("IP1");
    // A typed 0 is an amount and is saved, while the blank box of the second case is refused as no
    // amount. The two must not be treated alike.
    zero.amount = readPaidAmount(QStringLiteral("0"));
    zero.date = zero.orgdate = kPaidAt;
    const PaymentSaveResult saved = savePayment(zero);
    EXPECT_TRUE(saved.saved);
    EXPECT_EQ(saved.savedMessage, QStringLiteral("Receipt No ") + zero.rectno + QStringLiteral(" saved "));
}

// The amount box takes what the money rule takes, as the cashier types it: ten digits before the
// point, whole groupings, two decimals; a typed minus stays, for the save to refuse with its reason.
TEST_F(NewPaymentTest, TheAmountBoxTakesWholeGroupingsAndTenDigits)
{
    auto form = open();
    type(form->tpatno, QStringLiteral("IP1"));
    struct Case {
        const char* keys;
        const char* shown;
    };
    // Twelve digits stop at the tenth, a third decimal and a letter are dropped as typed, and
    // groupings of two or three digits stay as they are. The minus is let through so that the save
    // can explain why it is refused.
    for (const Case& c :
         {Case{"5,000", "5,000"}, Case{"1,00,000", "1,00,000"}, Case{"12,34,56,789.50", "12,34,56,789.50"},
          Case{"123456789012", "1234567890"}, Case{"5,000.505", "5,000.50"}, Case{"12a", "12"}, Case{"-500", "-500"}}) {
        type(form->tamt, QString::fromLatin1(c.keys));
        EXPECT_EQ(form->tamt->text(), QString::fromLatin1(c.shown)) << c.keys;
    }
    // The -500 of the last case is still in the box, and that is what this Ok tries to save.
    ui().expectMessage(QStringLiteral("The amount paid cannot be negative. A refund is made from the refund forms"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->tamt->text(), u"-500") << "what was typed stays, to be put right";
    // The box itself accepts 5,00, because while typing it could still become 5,000. Only the save
    // can tell that the group was left short.
    type(form->tamt, QStringLiteral("5,00"));
    ui().expectMessage(QStringLiteral("The amount paid \"5,00\" has a comma that is not a whole thousands grouping"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_EQ(paymentRows(), 0);
    type(form->tamt, QStringLiteral("1,00,000"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // The saved text 1,00,000 is read as 100000. That is ten times the bill, and it is accepted:
    // the cap on the amount belongs to settlement mode only.
    EXPECT_EQ(paidOnBill("IP1"), 100000);
}

TEST_F(NewPaymentTest, TheRegistrationCheckTakesOnlyTheKindsAllowedAndSumsTheBillUp)
{
    // R2 below carries the cancel flag in its last argument and must not count, so Amount Paid
    // stays at 4000.00 and does not become 4999.00.
    writePayment(QStringLiteral("IP1"), QStringLiteral("R1"), "PA", 4000, kPaidAt);
    writePayment(QStringLiteral("IP1"), QStringLiteral("R2"), "PA", 999, kPaidAt, "C", "", "", "", "Y");
    writePayment(QStringLiteral("IP1"), QStringLiteral("C1"), "CR", 500, kPaidAt);
    writePayment(QStringLiteral("IP1"), QStringLiteral("F1"), "RF", 250.5, kPaidAt);
    // Refunds add to what is owed, while payments and credit notes lower it: 10000 - 4000 + 250.50
    // - 500 = 5750.50.
    EXPECT_EQ(registrationSummaryText(summariseRegistration(QStringLiteral("IP1"), kPaidAt)),
              QStringLiteral("Total Amount:     10000.00\r\n"
                             "Concession  :         0.00\r\n"
                             "Amount Paid :      4000.00\r\n"
                             "Refunds     :       250.50\r\n"
                             "Credit Notes:       500.00\r\n"
                             "Balance     :      5750.50"));

    // An IPD registration is not among the OPD kinds: the list offers only OPD ones and Escape
    // leaves the box empty.
    auto opd = open(QStringLiteral(" 'O','G' "));
    QStringList offered;
    // The empty answer stands for Escape. The rows the list offered are copied into offered, from
    // the patno column, so that the test can see what could have been chosen.
    modal().expectSearchList(QString(), nullptr, &offered, QStringLiteral("patno"));
    ui().expectMessage(QStringLiteral("Please enter the Registration No."));
    type(opd->tpatno, QStringLiteral("IP1"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("O1")});
    EXPECT_TRUE(opd->tpatno->text().isEmpty());
    // An OPD registration fixes the kind list on "Payment"; an IPD one leaves it open.
    opd->cmbPAytype->setCurrentIndex(3);
    // The kind list was moved away from its first entry just before, so finding it on Payment
    // shows that the registration put it back.
    type(opd->tpatno, QStringLiteral("O1"));
    EXPECT_EQ(opd->cmbPAytype->currentText(), u"Payment");
    EXPECT_FALSE(opd->cmbPAytype->isEnabled());
    auto ipd = open();
    // Typed in lower case, which the check must still match to IP1.
    type(ipd->tpatno, QStringLiteral("ip1"));
    EXPECT_TRUE(ipd->cmbPAytype->isEnabled());

    // A finalized bill is refused.
    billSql("update BILLS set finalize = 'Y' where patno = 'IP1'");
    // Uses a new window because the finalize flag is looked at when the registration box is left,
    // and the earlier window had already accepted IP1.
    auto finalized = open();
    ui().expectMessage(QStringLiteral("The bill for this Patient is finalized"));
    type(finalized->tpatno, QStringLiteral("IP1"));
}

// Settlement mode (typ FS, the menu's newPaymentFS): the box takes a discharged IPD bill's number,
// the balance fills and caps the amount, and the save writes kind FS for the bill's registration.
TEST_F(NewPaymentTest, SettlementModeTakesADischargedBillNumberAndCapsTheAmountAtItsBalance)
{
    // A manager could still change the kind in this mode, so the test logs in a plain user to see
    // the list locked.
    setLoggedInRole(QStringLiteral("USER"));
    billSql("update BILLS set billno = 'B0007' where patno = 'IP1'");
    // An advance of 4000 leaves 10000 - 4000 = 6000, the amount the box must offer and the most it
    // may take.
    writePayment(QStringLiteral("IP1"), QStringLiteral("R1"), "BD", 4000, kPaidAt);
    auto form = open(QStringLiteral("FS"));
    EXPECT_EQ(form->cmbPAytype->currentText(), u"Bill Settlement");
    EXPECT_FALSE(form->cmbPAytype->isEnabled()) << "only a manager changes the kind in settlement mode";

    // A number that no discharged bill has: the IPD list, then (escaped) the list of every
    // discharged bill, then the refusal.
    QStringList ipdBills, allBills;
    // Both lists are announced before the typing, in the order they appear. IP1 is a registration
    // and not a bill number, so the first list opens, and escaping it opens the second.
    modal().expectSearchList(QString(), nullptr, &ipdBills, QStringLiteral("billno"));
    modal().expectSearchList(QString(), nullptr, &allBills, QStringLiteral("billno"));
    ui().expectMessage(QStringLiteral("Please enter the Registration No."));
    type(form->tpatno, QStringLiteral("IP1"));
    EXPECT_EQ(ipdBills, QStringList{QStringLiteral("B0007")});
    EXPECT_EQ(allBills, QStringList{QStringLiteral("B0007")});
    EXPECT_TRUE(form->tpatno->text().isEmpty());

    type(form->tpatno, QStringLiteral("b0007"));
    EXPECT_EQ(form->tpatno->text(), u"B0007");
    EXPECT_EQ(form->patname->text(), u"Asha Rao");
    EXPECT_EQ(form->tamt->text(), u"6000.00");
    // The summary has six lines with the balance last, hence index 5. value() gives an empty text
    // for a missing line, so a shorter summary fails the check below without reading past the
    // list.
    const QString balanceLine = form->balrep->text().split(QStringLiteral("\r\n")).value(5);
    EXPECT_TRUE(balanceLine.startsWith(QStringLiteral("Balance     : ")) && balanceLine.endsWith(QStringLiteral(" 6000.00")))
        << balanceLine.toStdString();
    EXPECT_EQ(balanceLine.size(), 15 + 14) << "values 14 wide in settlement mode";

    ui().expectMessage(QStringLiteral("Amount can not exceed ") + currencySymbol() + QStringLiteral("6000.00"));
    type(form->tamt, QStringLiteral("7000"));
    // An amount over the cap is not kept as typed; the box goes back to the balance of 6000.00.
    EXPECT_EQ(form->tamt->text(), u"6000.00");
    // Less than the balance is accepted, so a settlement may be paid in parts.
    type(form->tamt, QStringLiteral("2500"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select patno, ptype, amt from PAYMENT where rectno <> 'R1'")));
    ASSERT_FALSE(rs.eof());
    // The box held the bill number B0007, but the row must be stored under the registration that
    // bill belongs to.
    EXPECT_EQ(rs.value(QStringLiteral("patno")).toString().trimmed(), u"IP1");
    EXPECT_EQ(rs.value(QStringLiteral("ptype")).toString().trimmed(), u"FS");
    EXPECT_DOUBLE_EQ(toNumber(rs.value(QStringLiteral("amt"))), 2500);

    // The rule refuses an amount over the cap and an empty bill box even without the window.
    PaymentEntry over;
    // No registration is given yet, and in settlement mode the message asks for a bill number
    // where an ordinary payment asks for a registration number.
    over.settlement = true;
    over.settlementBalance = Amount::rounded(100);
    EXPECT_EQ(savePayment(over).refusal, u"Please enter Bill Number");
    over.patno = QStringLiteral("IP1");
    // One paisa over the balance of 100 is already too much.
    over.amount = readPaidAmount(QStringLiteral("100.01"));
    over.date = over.orgdate = kPaidAt;
    EXPECT_TRUE(savePayment(over).refusal.startsWith(QStringLiteral("Amount can not exceed ")));
    EXPECT_EQ(paymentRows(), 2);
}

// The opener hands over registration, patient code, kind and amount, so nobody types in the
// registration box. The summary normally filled on leaving that box must appear all the same:
// 10000 - 1500 = 8500.00.
TEST_F(NewPaymentTest, AnOpenerThatNamesTheRegistrationStillGetsTheSummary)
{
    writePayment(QStringLiteral("IP1"), QStringLiteral("R1"), "BD", 1500, kPaidAt);
    QLabel* summary = nullptr;
    // Queued before openForm is called, because the function runs while the window is up and
    // openForm returns only after Escape has closed it.
    modal().expectForm(QStringLiteral("frmNewpay"), [&](QWidget* w) {
        auto* form = static_cast<frmNewpay*>(w);
        EXPECT_FALSE(form->tpatno->isEnabled());
        EXPECT_EQ(form->tpatno->text(), u"IP1");
        EXPECT_EQ(form->patname->text(), u"Asha Rao");
        EXPECT_EQ(form->cmbPAytype->currentText(), u"Bill Settlement");
        // The text 8,500.00 handed over loses its comma and trailing zeros and stands as a plain
        // number. The kind FI handed over shows under the same entry as a settlement.
        EXPECT_EQ(form->tamt->text(), u"8500");
        summary = form->balrep;
        EXPECT_TRUE(form->balrep->text().endsWith(QStringLiteral("8500.00")));
        QTest::keyClick(form, Qt::Key_Escape);
    });
    const QString before = counter("RCP");
    const QVariantMap result = openForm(QStringLiteral("frmNewpay"),
                                        {{QStringLiteral("newentry"), true},
                                         {QStringLiteral("PTYPE"), QStringLiteral("FI")},
                                         {QStringLiteral("patno"), QStringLiteral("IP1")},
                                         {QStringLiteral("pcode"), QStringLiteral("P1")},
                                         {QStringLiteral("tamt"), QStringLiteral("8,500.00")}},
                                        true);
    // Shows only that the function ran. The pointer is compared and not followed, since the window
    // may be gone by now.
    EXPECT_NE(summary, nullptr);
    EXPECT_TRUE(result.value(QStringLiteral("quit")).toBool());
    EXPECT_EQ(counter("RCP"), before) << "Escape gave the reserved number back";
    EXPECT_EQ(paymentRows(), 1);
}

// An opener's amount (an amount, or a text the IPD window shows) stands whole in the box, in the
// plain decimal form of a number, however many digits it has.
TEST_F(NewPaymentTest, AnOpenersAmountStandsWholeInTheBox)
{
    // Both forms mean the same sum: 12345678 paise are 123456.78, and so is 1,23,456.78. Neither
    // the type handed over nor its commas may shorten what the box shows.
    for (const QVariant& handed : {QVariant(Amount::fromPaise(12345678)), QVariant(QStringLiteral("1,23,456.78"))}) {
        QString shown;
        modal().expectForm(QStringLiteral("frmNewpay"), [&](QWidget* w) {
            shown = static_cast<frmNewpay*>(w)->tamt->text();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        openForm(QStringLiteral("frmNewpay"),
                 {{QStringLiteral("newentry"), true},
                  {QStringLiteral("patno"), QStringLiteral("IP1")},
                  {QStringLiteral("pcode"), QStringLiteral("P1")},
                  {QStringLiteral("tamt"), handed}},
                 true);
        EXPECT_EQ(shown, u"123456.78") << handed.toString().toStdString();
    }
}

// The window's open and locked boxes are compared with the rule the save applies, for five users
// in turn. A manager then rewrites the receipt in its place, and a refund's number is shown to
// open nothing.
TEST_F(NewPaymentTest, AnExistingPaymentOpensWithItsUsersRightsAndIsRewrittenInPlace)
{
    writePayment(QStringLiteral("IP1"), QStringLiteral("R7"), "FI", 1200, kPaidAt, "B", "555", "City Bank");
    writePayment(QStringLiteral("IP1"), QStringLiteral("F7"), "RF", 100, kPaidAt);
    // The three rights rows differ in one thing each: CLERK has both boxes locked, TELLER only the
    // amount, and OLDHAND neither, but a reach of one day back, which closes both for him. NOBODY
    // has no row and may change only the date.
    billSql("insert into ModiRCT (TYP, USERNAME, DAYSBACK, TOHIDE) values ('I', 'CLERK', 100000, 'DATE,AMOUNT')");
    billSql("insert into ModiRCT (TYP, USERNAME, DAYSBACK, TOHIDE) values ('I', 'TELLER', 100000, 'AMOUNT')");
    billSql("insert into ModiRCT (TYP, USERNAME, DAYSBACK, TOHIDE) values ('I', 'OLDHAND', 1, '')");
    struct Case {
        const char* user;
        const char* role;
        bool dateOpen;
        bool amountOpen;
    };
    for (const Case& c : {Case{"BOSS", "manager", true, true}, Case{"NOBODY", "USER", true, false},
                          Case{"CLERK", "USER", false, false}, Case{"TELLER", "USER", true, false},
                          Case{"OLDHAND", "USER", false, false}}) {
        app().currentUser = QString::fromLatin1(c.user);
        setLoggedInRole(QString::fromLatin1(c.role));
        // newentry and billno are set before load(), and oldentry() comes after it to fill the
        // boxes from the stored receipt and apply the user's rights.
        frmNewpay form;
        form.newentry = false;
        form.billno = QStringLiteral("R7");
        form.load();
        form.oldentry();
        EXPECT_EQ(form.tpaydt->isEnabled(), c.dateOpen) << c.user;
        EXPECT_EQ(form.tamt->isEnabled(), c.amountOpen) << c.user;
        // Each box is open exactly when the save's act takes a changed value (the date within the
        // day window either side of the stored date).
        cacheTuning(QStringLiteral("SYMODIDATE"), QStringLiteral("1"));
        MoneyActFacts change;
        change.billKind = QStringLiteral("I");
        change.rectno = QStringLiteral("R7");
        change.storedDate = change.date = kPaidAt;
        // Stored and new values start out equal, then one of them is changed at a time: first the
        // amount to 1500, then, with the amount put back, the date by 60 seconds. A refusal can so
        // be tied to one value.
        change.storedAmount = change.amount = 1200;
        change.amount = 1500;
        EXPECT_EQ(moneyActRefusal(MoneyAct::ChangeStoredPayment, change).isEmpty(), c.amountOpen) << c.user;
        change.amount = 1200;
        change.date = kPaidAt.addSecs(60);
        EXPECT_EQ(moneyActRefusal(MoneyAct::ChangeStoredPayment, change).isEmpty(), c.dateOpen) << c.user;
        EXPECT_FALSE(form.tpatno->isEnabled()) << c.user;
        EXPECT_FALSE(form.trcpt->isEnabled()) << c.user;
        EXPECT_EQ(form.cmbPAytype->currentText(), u"Bill Settlement") << c.user;
        // The window is never shown in this loop, so isVisible would be false whatever the frame's
        // state. isVisibleTo tells whether it would appear along with its form.
        EXPECT_TRUE(form.Frmchq->isVisibleTo(&form)) << c.user;
        EXPECT_EQ(form.tchqno->text(), u"555") << c.user;
    }

    // A manager changes the amount; the row keeps its number, serial and registration and FI
    // becomes FS. A refund's number opens nothing.
    setLoggedInRole(QStringLiteral("MANAGER"));
    const double snoBefore = toNumber(lookupField(QStringLiteral("rectno"), QStringLiteral("R7"), QStringLiteral("PAYMENT"),
                                                  QStringLiteral("sno")));
    auto form = std::make_unique<frmNewpay>();
    form->newentry = false;
    form->billno = QStringLiteral("R7");
    form->load();
    form->oldentry();
    form->show();
    type(form->tamt, QStringLiteral("1500"));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = 'R7'")));
    EXPECT_EQ(toNumber(rs.value(QStringLiteral("amt"))), 1500);
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("ptype"))).trimmed(), u"FS");
    EXPECT_EQ(toNumber(rs.value(QStringLiteral("sno"))), snoBefore);
    EXPECT_EQ(paymentRows(), 2);
    // The rewritten amount replaces the 1200 and is not added to it. The refund of 100 is not
    // taken off the paid column.
    EXPECT_EQ(paidOnBill("IP1"), 1500);

    frmNewpay refund;
    refund.newentry = false;
    refund.billno = QStringLiteral("F7");
    refund.load();
    refund.oldentry();
    // The boxes stay empty for F7, since a row of kind RF is not a payment this window may
    // rewrite.
    EXPECT_TRUE(refund.tpatno->text().isEmpty());
    EXPECT_TRUE(refund.trcpt->text().isEmpty());
}

// The save checks the user's locks itself, whatever the window let through: a USER whose rights
// row locks amount and date cannot re-save a receipt of 1,200 as 1 or move it; a USER without a
// row may move it within SYMODIDATE days of its stored date but not change its amount; a manager
// may do both.
TEST_F(NewPaymentTest, TheSaveKeepsTheAmountAndDateAUsersRightsLock)
{
    writePayment(QStringLiteral("IP1"), QStringLiteral("R7"), "AD", 1200, kPaidAt);
    billSql("insert into ModiRCT (TYP, USERNAME, DAYSBACK, TOHIDE) values ('I', 'CLERK', 100000, 'DATE,AMOUNT')");
    const auto storedDate = [] {
        return toDateValue(
            openRecordset(SqlFragment(QStringLiteral("select bdate from PAYMENT where rectno = 'R7'"))).value(0));
    };
    // Goes straight to savePayment with no window in between, so no disabled box can be the reason
    // why a change is held back.
    const auto resave = [](const char* amount, const QDateTime& date) {
        PaymentEntry e;
        e.newentry = false;
        e.patno = QStringLiteral("IP1");
        e.rectno = QStringLiteral("R7");
        e.ptype = QStringLiteral("AD");
        e.amount = readPaidAmount(QString::fromLatin1(amount));
        e.date = date;
        e.orgdate = kPaidAt;
        return savePayment(e);
    };
    struct Case {
        const char* user;
        const char* role;
        const char* amount;
        QDateTime date;
        const char* refusal;
    };
    cacheTuning(QStringLiteral("SYMODIDATE"), QStringLiteral("3"));
    const QString format = QStringLiteral("dd/MM/yyyy H:mm");
    // Kept in a variable of its own because a case stores only a pointer to the text, which has to
    // live until the loop ends.
    const QByteArray beyondWindow = (QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND ") +
                                     kPaidAt.addDays(-3).toString(format) + QStringLiteral(" OR ") +
                                     kPaidAt.addDays(3).toString(format))
                                        .toLatin1();
    // With three days allowed, 7 March is still accepted and 6 March refused. CLERK is refused 7
    // March as well, because a lock on the date comes before the window. BOSS stands last, since
    // his save changes the amount the others are compared with.
    for (const Case& c :
         {Case{"CLERK", "USER", "1", kPaidAt, "You may not change the amount of receipt R7: it is locked for CLERK"},
          Case{"CLERK", "USER", "1200", kPaidAt.addDays(-3),
               "You may not change the date of receipt R7: it is locked for CLERK"},
          Case{"NOBODY", "USER", "1,200.50", kPaidAt,
               "You may not change the amount of receipt R7: it is locked for NOBODY"},
          Case{"NOBODY", "USER", "1200", kPaidAt.addDays(-4), beyondWindow.constData()},
          Case{"NOBODY", "USER", "1200", kPaidAt.addDays(-3), ""},
          Case{"BOSS", "MANAGER", "1", kPaidAt.addDays(-1), ""}}) {
        app().currentUser = QString::fromLatin1(c.user);
        setLoggedInRole(QString::fromLatin1(c.role));
        const QDateTime before = storedDate();
        const double amountBefore = paidOnBill("IP1");
        const PaymentSaveResult r = resave(c.amount, c.date);
        EXPECT_EQ(r.refusal, QString::fromLatin1(c.refusal)) << c.user << " " << c.amount;
        EXPECT_EQ(r.saved, QString::fromLatin1(c.refusal).isEmpty()) << c.user;
        // A rule turning the save down is not a failure: failed stays false for each of these
        // refusals.
        EXPECT_FALSE(r.failed) << c.user;
        if (!r.saved) {
            EXPECT_EQ(storedDate(), before) << c.user;
            EXPECT_EQ(paidOnBill("IP1"), amountBefore) << c.user;
        }
    }
    // Only two cases were saved: NOBODY moved the date and left 1200 standing, then BOSS set the
    // amount to 1.
    EXPECT_EQ(paidOnBill("IP1"), 1);
}

// Closes 10 March 2026 on another workstation; prints the day receipt R5 stands on once the close
// is in.
VITALORA_CHILD(closeMarchTenth)
{
    openParentTestDatabase();
    installDialogs(std::make_unique<ScriptedDialogs>());
    // The cache belongs to one process, so the parent's value does not reach the child, and the
    // setting is added here by hand.
    app().tuningCache.add(syprop{QStringLiteral("sydayclose"), {}, QStringLiteral("Y")}, QStringLiteral("sydayclose"));
    app().currentUser = QStringLiteral("NIGHT");
    // A code of its own for a close that did not go through; the parent expects 0 and stops
    // otherwise.
    if (!closeDay(QDate(2026, 3, 10)))
        return 4;
    // Read after the close, so the day tells which came first: 12/03 means the move was in before
    // the day was closed.
    const QDateTime moved = toDateValue(
        openRecordset(SqlFragment(QStringLiteral("select bdate from PAYMENT where rectno = 'R5'"))).value(0));
    QTextStream(stdout) << "R5 on " << moved.toString(QStringLiteral("dd/MM")) << "\n";
    return 0;
}

// A stored receipt of 10 March moved to 12 March as 70 while another workstation closes the 10th:
// the save reads the receipt's own day inside its transaction, holding the close table, so either
// the move is in before the close or the close refuses the move.
TEST_F(NewPaymentTest, AReceiptMovedWhileAnotherWorkstationClosesItsDayLandsBeforeTheCloseOrIsRefused)
{
    writePayment(QStringLiteral("IP1"), QStringLiteral("R5"), "AD", 700, kPaidAt);
    writePayment(QStringLiteral("IP1"), QStringLiteral("R6"), "AD", 500, kPaidAt);
    set(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    const QDateTime twelfth(QDate(2026, 3, 12), QTime(9, 0));
    std::unique_ptr<Child> closer;
    {
        // savePayment runs inside this outer transaction, so its changes stay uncommitted until
        // the commit below. That keeps the save half-way while the other process tries to close
        // the day.
        Transaction workstation; // the payment's save, not yet in when the close starts
        PaymentEntry e;
        e.newentry = false;
        e.patno = QStringLiteral("IP1");
        e.rectno = QStringLiteral("R5");
        e.ptype = QStringLiteral("AD");
        e.amount = readPaidAmount(QStringLiteral("70"));
        e.date = twelfth;
        e.orgdate = kPaidAt;
        ASSERT_TRUE(savePayment(e).saved);
        closer = std::make_unique<Child>(QStringLiteral("closeMarchTenth"));
        // Gives the child time to start and run into the open transaction. The commit then lets it
        // go on.
        QThread::msleep(400);
        workstation.commit();
    }
    // Waited for only after the commit. Waiting inside the block would hang, as the child in turn
    // waits for this transaction to end.
    const ChildResult r = closer->wait();
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("R5 on 12/03")) << "the close waited for the move: " << r.output.toStdString();
    // R5 now counts 70 in place of 700, and R6 still 500: 570.
    EXPECT_EQ(paidOnBill("IP1"), 570);

    // Once the close is in, moving R6 out of the closed day is refused inside the transaction,
    // with the guard's message alone, whatever the caller checked before.
    PaymentRow row;
    row.patno = QStringLiteral("IP1");
    row.rectno = QStringLiteral("R6");
    row.date = twelfth;
    row.amt = Amount::rounded(50);
    row.ptype = QStringLiteral("AD");
    row.paymode = QStringLiteral("C");
    // The message names 10/03 11:30, the day R6 is stored on, and not the 12 March asked for. The
    // guard looks at the stored day, so a receipt cannot leave a closed day by being given an open
    // one.
    EXPECT_EQ(refusalOf([&] {
                  Transaction late;
                  addPayment(row, false);
                  late.commit();
              }),
              u"The Date (10/03/2026 11:30) is Less Than or Equals to The Last Day Close Date (10/03/2026 23:59)");
    EXPECT_EQ(paidOnBill("IP1"), 570);
}

// A stored receipt saved unchanged keeps the columns the window does not show (its split receipt,
// department and against-receipt); a cancelled one opens read-only and its save is refused.
TEST_F(NewPaymentTest, AStoredReceiptResavedKeepsItsOtherColumnsAndACancelledOneStaysAsItIs)
{
    writePayment(QStringLiteral("O1"), QStringLiteral("R8"), "PA", 300, kPaidAt);
    // These three columns have no box in the window, so a save that built the whole row from the
    // boxes would blank them.
    billSql("update PAYMENT set spltrid = 'SP1', dcode = 'D01', agnstrect = 'R2' where rectno = 'R8'");
    writePayment(QStringLiteral("IP1"), QStringLiteral("R9"), "AD", 700, kPaidAt);
    billSql("update PAYMENT set cancel = 'Y' where rectno = 'R9'");

    auto form = std::make_unique<frmNewpay>();
    form->newentry = false;
    form->billno = QStringLiteral("R8");
    form->load();
    form->oldentry();
    form->show();
    EXPECT_FALSE(form->lblreadonly->isVisible());
    // Ok is pressed with nothing typed, so any difference found afterwards was made by the save
    // alone.
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = 'R8'")));
    for (const auto& [column, value] : {std::pair{"spltrid", "SP1"}, {"dcode", "D01"}, {"agnstrect", "R2"}})
        EXPECT_EQ(nullToText(rs.value(QString::fromLatin1(column))).trimmed(), QString::fromLatin1(value)) << column;

    frmNewpay cancelled;
    cancelled.newentry = false;
    cancelled.billno = QStringLiteral("R9");
    cancelled.load();
    cancelled.oldentry();
    cancelled.show();
    EXPECT_TRUE(cancelled.lblreadonly->isVisible());
    EXPECT_EQ(cancelled.lblreadonly->text(), u"This receipt is cancelled and cannot be changed");
    EXPECT_FALSE(cancelled.Command1->isEnabled());
    EXPECT_TRUE(cancelled.tamt->isReadOnly());
    // The same receipt goes to savePayment without the window. Even the manager of the fixture is
    // refused, so the read-only window is not the only thing that holds.
    PaymentEntry e;
    e.newentry = false;
    e.patno = QStringLiteral("IP1");
    e.rectno = QStringLiteral("R9");
    e.amount = readPaidAmount(QStringLiteral("700"));
    e.date = e.orgdate = kPaidAt;
    const PaymentSaveResult r = savePayment(e);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.refusal, u"This receipt is cancelled and cannot be changed");
    EXPECT_EQ(lookupField(QStringLiteral("rectno"), QStringLiteral("R9"), QStringLiteral("PAYMENT"),
                          QStringLiteral("cancel")).trimmed(), u"Y");
}

// dateWindowRefusal is tried alone, with no database row behind it. It returns no value when the
// move is allowed and the message when it is not.
TEST_F(NewPaymentTest, UsersWhoAreNotManagersMoveTheDateOnlyWithinTheWindow)
{
    struct Case {
        int minutes;
        int days;
        bool manager;
        bool refused;
    };
    const QDateTime opened(QDate(2026, 3, 10), QTime(10, 0));
    // With 0 days even one minute is too far, while an unchanged date passes. One day allows
    // exactly 24 hours and refuses 24 hours and one minute. A manager passes about 69 days back
    // with 0 days allowed.
    for (const Case& c : {Case{1, 0, false, true}, Case{0, 0, false, false}, Case{24 * 60, 1, false, false},
                          Case{-24 * 60 - 1, 1, false, true}, Case{-100000, 0, true, false}}) {
        const auto refusal = dateWindowRefusal(opened.addSecs(c.minutes * 60), opened, c.days, c.manager);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.minutes << " minutes, " << c.days << " days";
    }
    // The limits count from the date first held, 10 March 10:00, and not from the one asked for,
    // so one day gives the 9th and the 11th at the same time of day.
    EXPECT_EQ(*dateWindowRefusal(opened.addDays(3), opened, 1, false),
              u"YOU CAN'T CHANGE THE DATE BEYOND 09/03/2026 10:00 OR 11/03/2026 10:00");
}


// A receipt a live refund names keeps its amount, date and registration in the payment window,
// whoever saves it.
TEST_F(NewPaymentTest, ARefundedReceiptIsNotRewritten)
{
    writePayment(QStringLiteral("IP1"), QStringLiteral("R7"), "PA", 640, kPaidAt);
    // The last argument names R7 as the receipt this refund was made against; that link is what
    // the save looks for.
    writePayment(QStringLiteral("IP1"), QStringLiteral("RF7"), "RF", 640, kPaidAt.addDays(1), "C", "", "", "R7");
    // One amount above the stored 640 and one below, so neither raising nor lowering it gets
    // through, and this for a manager.
    for (const char* amount : {"6400", "1"}) {
        PaymentEntry e;
        e.newentry = false;
        e.patno = QStringLiteral("IP1");
        e.rectno = QStringLiteral("R7");
        e.ptype = QStringLiteral("PA");
        e.amount = readPaidAmount(QString::fromLatin1(amount));
        e.date = e.orgdate = kPaidAt;
        const PaymentSaveResult r = savePayment(e);
        EXPECT_FALSE(r.saved) << amount;
        EXPECT_EQ(r.refusal, QStringLiteral("Receipt No. R7 has been refunded by Refund No. RF7: cancel that refund first"));
    }
    EXPECT_EQ(toNumber(lookupField(QStringLiteral("rectno"), QStringLiteral("R7"), QStringLiteral("PAYMENT"),
                                   QStringLiteral("amt"))),
              640);
}

// A clerk's new payment is dated within SYMODIDATE days of the server's day, whatever the window
// let through; a manager's anywhere.
TEST_F(NewPaymentTest, AClerksNewPaymentIsDatedWithinTheDateWindow)
{
    // The window counts from the server's day, so that day is set to 10 March. Two days either
    // side then give the 08/03 and 12/03 of the expected message, which shows days without times.
    fixServerDate(kPaidAt);
    cacheTuning(QStringLiteral("SYMODIDATE"), QStringLiteral("2"));
    const struct {
        const char* role;
        int daysBack;
        bool saved;
    } cases[] = {{"USER", 10, false}, {"USER", 2, true}, {"MANAGER", 10, true}};
    for (const auto& c : cases) {
        setLoggedInRole(QString::fromLatin1(c.role));
        PaymentEntry e;
        reserveReceiptNumber(e);
        e.patno = QStringLiteral("IP1");
        e.amount = readPaidAmount(QStringLiteral("100"));
        // orgdate moves along with the date, so the two never differ. A rule that only compared
        // them would let the 10 days back through.
        e.date = e.orgdate = kPaidAt.addDays(-c.daysBack);
        const PaymentSaveResult r = savePayment(e);
        EXPECT_EQ(r.saved, c.saved) << c.role << " " << c.daysBack << " " << r.refusal.toStdString();
        if (!c.saved)
            EXPECT_EQ(r.refusal, QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND 08/03/2026 OR 12/03/2026"));
    }
    // Two of the three payments were saved: the clerk's at exactly two days back and the manager's
    // at ten.
    EXPECT_EQ(paidOnBill("IP1"), 200);
}

// Money dated on the last storable day counts in every sum: BILLS.paid, the one balance and the
// payment window's summary; a moment past it is not stored.
TEST_F(NewPaymentTest, PaymentsOfTheLastStorableDayCountEverywhere)
{
    // The second payment is the largest amount one entry may hold, on the last second of 2099.
    // Together with the 300 it makes 10,000,000,299.99, so a sum that cut off either the date or
    // the digits would show.
    for (const auto& [amount, when] : {std::pair{"300", QDateTime(QDate(2099, 12, 25), QTime(10, 0))},
                                       std::pair{"9999999999.99", QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))}}) {
        PaymentEntry e;
        reserveReceiptNumber(e);
        e.patno = QStringLiteral("O1");
        e.amount = readPaidAmount(QString::fromLatin1(amount));
        e.date = e.orgdate = when;
        ASSERT_TRUE(savePayment(e).saved) << amount;
    }
    EXPECT_DOUBLE_EQ(paidOnBill("O1"), 10000000299.99);
    const RegistrationMoney m = registrationMoneyNow(QStringLiteral("O1"));
    EXPECT_DOUBLE_EQ(m.paid, 10000000299.99);
    // O1 is a bill of 0, so the balance is the whole amount paid, below zero.
    EXPECT_DOUBLE_EQ(m.balance, -10000000299.99);
    // The summary is asked for as of the server's day and must still count money dated far ahead.
    // In paise the sum is -1000000029999, compared exactly where the lines above compare doubles.
    EXPECT_EQ(summariseRegistration(QStringLiteral("O1"), serverDate()).balance, Amount::fromPaise(-1000000029999));

    PaymentEntry late;
    reserveReceiptNumber(late);
    late.patno = QStringLiteral("O1");
    late.amount = readPaidAmount(QStringLiteral("1"));
    // The first moment of 2100, one second after the last one accepted above.
    late.date = late.orgdate = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
    EXPECT_FALSE(savePayment(late).saved);
}

}  // namespace
}  // namespace vitalora::test
