// The payment against several OPD bills: the bills listed with their balances (payments, credits,
// refunds and debits, a To date), one payment against three bills saved and read back, a save that
// fails on its third receipt leaving no row, the split receipt cancelled with a reason, the pick
// list of split receipts, and the form worked headless from Show to Save.

#include "../core/refusing_trigger.h"
#include "opd_test_data.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "opd/split_receipts.h"
#include "opd/split_receipts_form.h"
#include "opd/narration_form.h"
#include "data/printer_codes.h"
#include "data/settings_store.h"
#include "printing/report_window_pages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDateEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QCoreApplication>
#include <QTest>

namespace vitalora::test {
namespace {

// Places a date of the test data at 10:00 on a day of December 2026. A To date of the 3rd still
// counts what on(3) dates, since the lists take the To date as a whole day.
QDateTime on(int day) { return QDateTime(QDate(2026, 12, day), QTime(10, 0)); }

// Each test starts from the same four bills of patient P00009, which leave 300, 300, 570 and
// nothing owed. Some tests call the listing, saving and cancelling functions directly, others
// drive the form through its handlers and keys. A message the code will show has to be announced
// with expectMessage before the step that raises it, so the order of those pairs matters.
class SplitReceiptsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because everything after it writes to the test database or
        // to the application's state.
        DbTest::SetUp();
        // The receipts are dated by the server's day: a day of the month, whenever the suite runs.
        fixServerDate(on(20));
        // The bills written below carry this same user name, so the clerk who cancels is the one
        // who made them.
        app().currentUser = QStringLiteral("CASH1");
        addOpdSeries();
        cacheTuning(QStringLiteral("SYUSRCANRCT"),
                    QStringLiteral("Y")); // the cancellations' guard lets the clerk through
        // The counter holds the last code given out, not the next one: with PPN0001 stored, the
        // first split receipt saved by a test is PPN0002.
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('PPN', 'PPN0001')")));
        run("insert into PATIENT (code, Name, age, Sex) values ('P00009', 'Meena Rao', 40, 'F')");
        run("insert into PANEL (code, name) values ('PN01', 'City Insurance')");
        // Three bills with different balances and one paid in full.
        bill("OP00011", "OB0011", 500, on(1), "PN01");
        // Has no panel and no payment, so its balance is the whole amount of 300.
        bill("OP00012", "OB0012", 300, on(2));
        bill("OP00013", "OB0013", 1000, on(3));
        bill("OP00014", "OB0014", 200, on(3));
        pay("X1", "OP00011", 200, "PA", on(1));   // 300 left
        pay("X2", "OP00013", 400, "PA", on(3));   // less a credit of 100, plus a refund of 50 and a debit of 20
        pay("X3", "OP00013", 100, "CR", on(4));
        pay("X4", "OP00013", 50, "RF", on(5));
        pay("X5", "OP00013", 20, "DB", on(5));
        pay("X6", "OP00014", 200, "PA", on(3));   // paid in full
    }
    // The values are bound to the question marks in the order given; a statement with its values
    // written out needs none.
    static void run(const char* sql, QVariantList values = {})
    {
        executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
    }
    // Writes a bill whose header and single charge line carry the same amount. Patient P00009 and
    // card C77 are the same on every bill, so that a list by patient and a list by card must find
    // the same bills.
    static void bill(const char* patno, const char* billno, double amt, const QDateTime& when, const char* panel = "")
    {
        run("insert into BILLS (patno, billno, typ, pcode, amt, bdate, panel, username, Cardno) "
            "values (?, ?, 'G', 'P00009', ?, ?, ?, 'CASH1', 'C77')",
            {patno, billno, amt, when, panel});
        // Its charge line: the bounds of the money door weigh the credit notes against it.
        run("insert into BILLTR (patno, sno, icode, qty, rate, amt, bdate) values (?, '1', 'CONS', 1, ?, ?, ?)",
            {patno, amt, amt, when});
    }
    // The amount is given as positive for every kind, and ptype decides its direction: PA and CR
    // lower what the bill owes, RF and DB raise it. The cancel column is not filled here; a test
    // that needs a cancelled payment updates the row itself.
    static void pay(const char* rectno, const char* patno, double amt, const char* ptype, const QDateTime& when)
    {
        run("insert into PAYMENT (rectno, patno, sno, amt, ptype, bdate, paymode) values (?, ?, 1, ?, ?, ?, 'C')",
            {rectno, patno, amt, ptype, when});
    }
    // Counts the rows of the table that meet the condition, or all of them when none is given.
    static double rows(const char* table, const SqlFragment& where = {})
    {
        return countRows(QStringLiteral("*"), QString::fromLatin1(table), where);
    }
    // Builds the payment that the saving tests share, so that they differ only in the bills and
    // amounts they pass. The cheque details and the narration are set here because the test of
    // three bills looks for them again on every receipt.
    static SplitPayment paymentOf(std::initializer_list<SplitPayment::Bill> bills)
    {
        SplitPayment p;
        p.patientCode = QStringLiteral("P00009");
        // The kind is found by its caption, and the receipts saved from it must carry the code FS.
        p.ptype = splitPaymentKindCode(QStringLiteral("Bill Settlement"));
        p.paymode = QStringLiteral("B");
        p.chqno = QStringLiteral("445566");
        p.chqdt = on(6);
        p.bankname = QStringLiteral("State Bank");
        p.narration = QStringLiteral("Paid by son");
        p.bills = bills;
        return p;
    }
};

// The same bills are listed by patient, by card and over a range of dates. The range bounds the
// bills by their own date and also stops the payments counted at the To date.
TEST_F(SplitReceiptsTest, BillsAreListedWithWhatIsStillOwedAsOfTheToDate)
{
    // A null from date sets no lower bound. The two lists run in parallel: balances[i] is what
    // patnos[i] owes.
    struct Case {
        const char* name;
        bool byCard;
        QDate from, to;
        QStringList patnos;
        QList<double> balances;
    };
    const Case cases[] = {
        // 1000 - 400 - 100 + 50 + 20; the bill paid in full is left out.
        {"all, by patient", false, {}, QDate(2026, 12, 31), {"OP00011", "OP00012", "OP00013"}, {300, 300, 570}},
        {"all, by card", true, {}, QDate(2026, 12, 31), {"OP00011", "OP00012", "OP00013"}, {300, 300, 570}},
        // As of the 3rd the credit, refund and debit are still to come.
        {"range to the 3rd", false, QDate(2026, 12, 2), QDate(2026, 12, 3), {"OP00012", "OP00013"}, {300, 600}},
    };
    // In the range case OP00011 drops out because its bill is of the 1st, although it still owes
    // 300. OP00013 owes 1000 - 400 = 600, since its other three entries are of the 4th and 5th.
    for (const Case& c : cases) {
        // The code and the flag have to agree: the card number goes with byCard, the patient code
        // without it.
        const QList<OpdBillBalance> bills =
            opdBillsWithBalance(c.byCard ? QStringLiteral("C77") : QStringLiteral("P00009"), c.byCard, c.from, c.to);
        QStringList patnos;
        QList<double> balances;
        for (const OpdBillBalance& b : bills) {
            patnos << b.patno;
            balances << b.balance.toDouble();
        }
        // Comparing whole lists checks the order and the number of bills along with their values,
        // and a surplus bill fails too.
        EXPECT_EQ(patnos, c.patnos) << c.name;
        EXPECT_EQ(balances, c.balances) << c.name;
    }
}

// Balances must be exact to the paisa: a remainder made by floating point must not list a paid
// bill, and a real remainder of one paisa must not be lost.
TEST_F(SplitReceiptsTest, ABillPaidInFullInPaiseIsLeftOutAndACancelledPaymentPaysNothing)
{
    // Clears the fixture's payments and bills, so that only the three bills written below can
    // appear in the list.
    run("delete from PAYMENT");
    run("delete from BILLS");
    bill("OP00021", "OB0021", 300.30, on(1));
    pay("Y1", "OP00021", 100.10, "PA", on(1));
    pay("Y2", "OP00021", 200.20, "PA", on(2));   // the float sum leaves -5.7e-14
    bill("OP00022", "OB0022", 250.75, on(2));
    pay("Y3", "OP00022", 250.75, "PA", on(2));
    // Only the flag is changed and the amount stays at 250.75, so the balance is right only if the
    // sum skips the row because of its flag. A cancellation through the program also sets the
    // amount to zero, which would hide the difference.
    run("update PAYMENT set cancel = 'Y' where rectno = 'Y3'");   // cancelled: still owed in full
    bill("OP00023", "OB0023", 99.99, on(3));
    pay("Y4", "OP00023", 99.98, "PA", on(3));    // one paisa left
    const QList<OpdBillBalance> bills = opdBillsWithBalance(QStringLiteral("P00009"), false, {}, QDate(2026, 12, 31));
    QStringList listed;
    // Joining the bill and its balance into one text lets a single comparison check both, with the
    // balance written to two decimals.
    for (const OpdBillBalance& b : bills)
        listed << b.patno + u' ' + b.balance.text();
    EXPECT_EQ(listed, (QStringList{"OP00022 250.75", "OP00023 0.01"}));
}

TEST_F(SplitReceiptsTest, OnePaymentAgainstThreeBillsWritesAHeaderAndOneReceiptPerBill)
{
    // Amounts are given in paise: 10000 + 25050 makes the header's 350.50. The third bill is
    // marked but gets nothing, and must still have its receipt.
    const SplitSaveResult result =
        saveSplitReceipt(paymentOf({{"OP00011", Amount::fromPaise(10000)}, {"OP00012", Amount::fromPaise(25050)},
                                    {"OP00013", Amount()}}));
    EXPECT_TRUE(result.headerWritten);
    EXPECT_EQ(result.splitCode, QStringLiteral("PPN0002"));
    // One number per bill, drawn in the order of the bills; the reading by rectno further down
    // relies on this to meet the bills in the same order.
    EXPECT_EQ(result.receipts, (QStringList{"R000002", "R000003", "R000004"}));

    Recordset header = openRecordset(SqlFragment(QStringLiteral("select * from zq_patient_payment")));
    ASSERT_FALSE(header.eof());
    EXPECT_EQ(nullToText(header.value(QStringLiteral("code"))).trimmed(), result.splitCode);
    EXPECT_EQ(nullToText(header.value(QStringLiteral("pcode"))).trimmed(), QStringLiteral("P00009"));
    EXPECT_DOUBLE_EQ(toNumber(header.value(QStringLiteral("amt"))), 350.5);

    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select * from PAYMENT where spltrid = ? order by rectno"), {result.splitCode}));
    // These are the amounts as the table holds them, so 25050 paise is expected as 250.5.
    const QList<std::pair<QString, double>> expected{{"OP00011", 100}, {"OP00012", 250.5}, {"OP00013", 0}};
    for (const auto& [patno, amt] : expected) {
        // Asserted before any field is read, so that a missing receipt ends the test and names its
        // bill.
        ASSERT_FALSE(rs.eof()) << patno.toStdString();
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("patno"))).trimmed(), patno);
        EXPECT_DOUBLE_EQ(toNumber(rs.value(QStringLiteral("amt"))), amt);
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("ptype"))).trimmed(), QStringLiteral("FS"));
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("Type"))).trimmed(), QStringLiteral("G"));
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("paymode"))).trimmed(), QStringLiteral("B"));
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("chqno"))).trimmed(), QStringLiteral("445566"));
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("bankname"))).trimmed(), QStringLiteral("State Bank"));
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("descr"))).trimmed(), QStringLiteral("Paid by son"));
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("cancel"))).trimmed(), QStringLiteral("N"));
        rs.moveNext();
    }
    // Nothing may remain after the three expected receipts, which rules out a fourth one under the
    // same code.
    EXPECT_TRUE(rs.eof());

    // Read back through the list: the balances have come down by what was paid.
    const QList<OpdBillBalance> left = opdBillsWithBalance(QStringLiteral("P00009"), false, {}, QDate(2026, 12, 31));
    // OP00013 is still among them at its old balance, because its receipt was for nothing.
    ASSERT_EQ(left.size(), 3);
    // 300 owed less 100 paid leaves 20000 paise; for the next bill 300 less 250.50 leaves 4950.
    EXPECT_EQ(left.at(0).balance, Amount::fromPaise(20000));
    EXPECT_EQ(left.at(1).balance, Amount::fromPaise(4950));
    const QList<SplitReceiptLine> lines = splitReceiptLines(result.splitCode);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).billno, QStringLiteral("OB0011"));
    // The patient is stored as Meena Rao, while the lines give the name in capitals.
    EXPECT_EQ(lines.at(0).name, QStringLiteral("MEENA RAO"));
    // This is the full 300 of the bill, not the 250.50 paid on it by this receipt.
    EXPECT_EQ(lines.at(1).billAmount, Amount::fromPaise(30000));
}

TEST_F(SplitReceiptsTest, NothingMarkedOrNothingPaidWritesNoHeader)
{
    // With no bill in the list there is nothing to add up, and the result reports that no header
    // was written.
    EXPECT_FALSE(saveSplitReceipt(paymentOf({})).headerWritten);
    EXPECT_EQ(rows("zq_patient_payment"), 0);
    // Marked bills of no amount are still written as receipts, without a header.
    const SplitSaveResult zero = saveSplitReceipt(paymentOf({{"OP00011", Amount()}}));
    EXPECT_FALSE(zero.headerWritten);
    EXPECT_EQ(rows("zq_patient_payment"), 0);
    // The code is handed out even without a header, and the receipt of no amount can be found by
    // it.
    EXPECT_EQ(rows("PAYMENT", SqlFragment(QStringLiteral("spltrid = ?"), {zero.splitCode})), 1);
}

TEST_F(SplitReceiptsTest, ASaveFailingOnItsThirdReceiptLeavesNoRow)
{
    // The receipts are numbered from R000002, so R000004 is the third. The refusal therefore comes
    // when two receipts have already been inserted, and the rollback has something to undo.
    refuseRowsWhere(QStringLiteral("PAYMENT"), QStringLiteral("rectno"), QStringLiteral("R000004"));
    // Taken after the fixture's own payments, so that the later comparisons show whether the
    // failed save added anything to them.
    const double paymentsBefore = rows("PAYMENT");
    EXPECT_THROW(saveSplitReceipt(paymentOf({{"OP00011", Amount::fromPaise(10000)}, {"OP00012", Amount::fromPaise(5000)},
                                             {"OP00013", Amount::fromPaise(7000)}})),
                 Error);
    EXPECT_EQ(rows("zq_patient_payment"), 0);
    EXPECT_EQ(rows("PAYMENT"), paymentsBefore);
    // The series were given back with the rollback: a retry draws the same numbers.
    EXPECT_EQ(lookupField(QStringLiteral("NAME"), QStringLiteral("PPN"), QStringLiteral("COUNTER"),
                          QStringLiteral("VALUE"))
                  .trimmed(),
              QStringLiteral("PPN0001"));

    // Through the form: the failure is told and the marked bills stay for another try.
    frmaddbillopd form;
    // The form is worked in the user's order: load it, type the patient's number, then Show fills
    // the grid that the marks need.
    form.load();
    form.txtipdno->setText(QStringLiteral("P00009"));
    form.cmdshow_Click();
    for (int row = 0; row < 3; ++row)
        form.isCheckBox(row);
    // The refusal still stands and the numbers were given back, so the form's third receipt draws
    // R000004 again and fails in the same way.
    ui().expectMessage(QStringLiteral("Error in Saving Receipt "));
    form.cmdsave_Click();
    EXPECT_EQ(form.fg1->rowCount(), 4);
    // Each mark pays the bill's whole balance: 300 + 300 + 570 = 1170, or 117000 paise. The total
    // and the four rows prove that the form was not cleared as it is after a successful save.
    EXPECT_EQ(form.totalPaid, Amount::fromPaise(117000));
    EXPECT_EQ(rows("PAYMENT"), paymentsBefore);
}

TEST_F(SplitReceiptsTest, TheSplitReceiptIsCancelledWithItsReasonAndTheListForgetsIt)
{
    const SplitSaveResult saved = saveSplitReceipt(paymentOf({{"OP00011", Amount::fromPaise(10000)}, {"OP00012", Amount::fromPaise(5000)}}));
    // SetUp fixed the server's day at 20 December, and the receipts just saved are dated by it.
    const QDate today = serverDate().date();
    // Runs the query behind the pick list and returns the codes it offers; null dates ask for the
    // list without a range.
    auto offered = [](const QDate& from, const QDate& to) {
        QStringList codes;
        for (Recordset rs = openRecordset(splitReceiptListQuery(from, to)); !rs.eof(); rs.moveNext())
            codes << nullToText(rs.value(QStringLiteral("Code"))).trimmed();
        return codes;
    };
    EXPECT_EQ(offered({}, {}), QStringList{saved.splitCode});
    EXPECT_EQ(offered(today, today), QStringList{saved.splitCode});
    // This range runs from the 11th to the 19th and ends the day before the receipts, so it must
    // be empty.
    EXPECT_TRUE(offered(today.addDays(-9), today.addDays(-1)).isEmpty());

    // The message comes once for each receipt cancelled, and this split receipt has two.
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    EXPECT_EQ(cancelSplitReceipt(saved.receipts, QStringLiteral("Wrong patient")), saved.receipts);

    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select * from PAYMENT where spltrid = ?"), {saved.splitCode}));
    // Cancelled receipts stay in the table with their split code; they are flagged, set to zero
    // and given the reason.
    for (; !rs.eof(); rs.moveNext()) {
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("cancel"))).trimmed(), QStringLiteral("Y"));
        EXPECT_DOUBLE_EQ(toNumber(rs.value(QStringLiteral("amt"))), 0);
        EXPECT_EQ(nullToText(rs.value(QStringLiteral("cancreason"))).trimmed(), QStringLiteral("Wrong patient"));
    }
    // The header stays; the list offers only split receipts with a live receipt.
    EXPECT_DOUBLE_EQ(sumField(QStringLiteral("amt"), QStringLiteral("zq_patient_payment")), 150);
    EXPECT_TRUE(offered({}, {}).isEmpty());
}

TEST_F(SplitReceiptsTest, TheFormMarksBillsRefusesAnOverpaymentAndSaves)
{
    frmaddbillopd form;
    form.load();
    // F7 asks for the narration only once a number is typed.
    QTest::keyClick(&form, Qt::Key_F7);
    form.txtipdno->setText(QStringLiteral("P00009"));
    // The dialog opens inside the key press and would hold it up, so what to do with it is
    // arranged beforehand. The cast relies on the form name given here.
    modal().expectForm(QStringLiteral("FrmGetNarration"), [](QWidget* w) {
        auto* dialog = static_cast<FrmGetNarration*>(w);
        dialog->TxtNarration->setText(QStringLiteral("Family account"));
        dialog->cmdOK->click();
    });
    QTest::keyClick(&form, Qt::Key_F7);
    EXPECT_EQ(form.narration, QStringLiteral("Family account"));
    form.cmdshow_Click();
    QTableWidget* grid = form.fg1;
    // A window larger than its design size widens and lengthens the grid.
    const QSize designed = grid->size();
    form.show();
    form.resize(1100, 800);
    EXPECT_GT(grid->width(), designed.width());
    EXPECT_GT(grid->height(), designed.height());
    ASSERT_EQ(grid->rowCount(), 4); // headings are the header; three bills and the blank row
    EXPECT_EQ(grid->item(0, split_col::PanelName)->text(), QStringLiteral("City Insurance(PN01)"));
    EXPECT_TRUE(form.cmdsave->isEnabled());

    // Marking a row pays its whole balance, so rows 0 and 2 give 300 + 570 = 870.
    form.isCheckBox(0);
    form.isCheckBox(2);
    EXPECT_EQ(grid->item(2, split_col::Paid)->text(), QStringLiteral("570.00"));
    EXPECT_EQ(form.totalPaid, Amount::fromPaise(87000));
    form.isCheckBox(3); // the blank row never toggles
    EXPECT_EQ(grid->item(3, split_col::Mark)->checkState(), Qt::Unchecked);
    // A second call on a row takes its mark off again, so Ctrl+A below starts from a grid with
    // nothing marked.
    form.isCheckBox(0);
    form.isCheckBox(2);

    // Ctrl+A in the grid marks every bill at its balance; Ctrl+X unmarks them all.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form.totalPaid, Amount::fromPaise(117000));
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(form.totalPaid, Amount());
    EXPECT_TRUE(grid->item(1, split_col::Paid)->text().isEmpty());
    // Space toggles the current row.
    grid->setCurrentCell(0, split_col::BillNo);
    QTest::keyClick(grid, Qt::Key_Space);
    grid->setCurrentCell(2, split_col::BillNo);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(form.totalPaid, Amount::fromPaise(87000));

    // Setting the text of a cell makes the grid report a change at once, so the message has to be
    // expected first. 900 is more than the 300 owed, and the cell falls back to the balance.
    ui().expectMessage(QStringLiteral("Paid Amount greater then Balance Amount"));
    grid->item(0, split_col::Paid)->setText(QStringLiteral("900"));
    EXPECT_EQ(grid->item(0, split_col::Paid)->text(), QStringLiteral("300.00"));
    ui().expectMessage(QStringLiteral("The amount paid cannot be negative"));
    grid->item(0, split_col::Paid)->setText(QStringLiteral("-50"));
    EXPECT_EQ(grid->item(0, split_col::Paid)->text(), QStringLiteral("-50")) << "left as typed, to be put right";
    // This second overpayment also clears away the -50: the cell returns to 300.00, which the
    // totals further down count on.
    ui().expectMessage(QStringLiteral("Paid Amount greater then Balance Amount"));
    grid->item(0, split_col::Paid)->setText(QStringLiteral("900"));
    // Typed into the paid cell: the first key starts the edit and is kept.
    grid->setCurrentCell(2, split_col::Paid);
    QTest::keyClick(grid, Qt::Key_7);
    // The editor exists only while a cell is being edited, so it is looked up after the first key
    // has opened it. That key gave the 7, and the 0 typed next makes 70.
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_0);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid commits an edit after the key
    EXPECT_EQ(grid->item(2, split_col::Paid)->text(), QStringLiteral("70.00"));
    // 300 in the first row and 70 in the third make 370.
    EXPECT_EQ(form.totalPaid, Amount::fromPaise(37000));

    // A paid cell left as typed with more than two decimals: the save refuses it too.
    ui().expectMessage(QStringLiteral("The amount paid \"70.005\" has more than two decimals"));
    grid->item(2, split_col::Paid)->setText(QStringLiteral("70.005"));
    // The same message is expected twice, once when the cell is changed and once more from the
    // save, which checks the cells again.
    ui().expectMessage(QStringLiteral("The amount paid \"70.005\" has more than two decimals"));
    form.cmdsave_Click();
    EXPECT_EQ(rows("zq_patient_payment"), 0);
    // The cell must be put right before the next save, or that would be refused as well.
    grid->item(2, split_col::Paid)->setText(QStringLiteral("70"));

    ui().expectMessage(QStringLiteral("Data Saved"));
    form.cmdsave_Click();
    // The form keeps the code of what it has just saved. The second bill was left unmarked, so the
    // sum covers two receipts: 300 + 70.
    EXPECT_DOUBLE_EQ(sumField(QStringLiteral("amt"), QStringLiteral("PAYMENT"),
                              SqlFragment(QStringLiteral("spltrid = ?"), {form.splitCode})),
                     370);
    // After a successful save only the blank row is left in the grid.
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(rows("PAYMENT", SqlFragment(QStringLiteral("descr = 'Family account'"))), 2);

    // The same grid now shows saved receipts: two lines and the blank row. The Balance column
    // carries the receipt number instead, and cancelling becomes possible.
    form.loadSplitReceipt(form.splitCode);
    EXPECT_FALSE(form.isNewReceipt);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(split_col::Balance)->text(), QStringLiteral("Receipt No"));
    EXPECT_EQ(form.cmdpreview->text(), QStringLiteral("Print"));
    EXPECT_TRUE(form.cmdcancelreceipr->isEnabled());
}

TEST_F(SplitReceiptsTest, SaveAndPrintWithAPastToDatePrintsAndTheListedSplitReceiptIsCancelledWithAReason)
{
    initPrinterCodes();
    loadTuningCache();
    // Set again after the cache is loaded, so that the value stands whatever the load has read.
    cacheTuning(QStringLiteral("SYUSRCANRCT"), QStringLiteral("Y"));
    QStringList shownPages;
    // Takes the place of showing the report window and keeps the lines of its pages, so that the
    // print can be checked without a screen.
    repwin::showWindow = [&](repwin& first) { shownPages = first.book().collline; };
    // The hook is shared by the whole program and refers to a variable of this test. It must be
    // taken off however the test ends, including when an ASSERT returns early.
    auto resetHook = qScopeGuard([] { repwin::showWindow = nullptr; });

    frmaddbillopd form;
    form.load();
    form.txtipdno->setText(QStringLiteral("P00009"));
    form.optRange->setChecked(true);
    // The 1st and 2nd take in OP00011 and OP00012 and leave out OP00013 of the 3rd. The receipts
    // are dated the 20th, after the To date, and must be printed all the same.
    form.kvfdate->setDate(QDate(2026, 12, 1));
    form.kvtdate->setDate(QDate(2026, 12, 2));
    form.cmdshow_Click();
    ASSERT_EQ(form.fg1->rowCount(), 3);
    form.isCheckBox(0);
    form.isCheckBox(1);
    ui().expectMessage(QStringLiteral("Data Saved"));
    // On a new receipt this button saves first and then prints, which is why the message of the
    // save is expected.
    form.cmdpreview_Click();
    EXPECT_TRUE(shownPages.join(u'\n').contains(QStringLiteral("R000002")));
    EXPECT_TRUE(shownPages.join(u'\n').contains(QStringLiteral("R000003")));

    form.loadSplitReceipt(form.splitCode);
    ASSERT_EQ(form.fg1->rowCount(), 3);
    // No: nothing is cancelled and the form is cleared; Yes, Back: the same.
    ui().expectMessage(QStringLiteral("Are You sure You want to cancel the Receipt"), MsgResult::No);
    form.cmdcancelreceipr_Click();
    EXPECT_TRUE(form.isNewReceipt);
    EXPECT_EQ(form.fg1->rowCount(), 1);

    // Either way of backing out clears the form, so the receipt is loaded again before each try.
    form.loadSplitReceipt(form.splitCode);
    ui().expectMessage(QStringLiteral("Are You sure You want to cancel the Receipt"), MsgResult::Yes);
    form.cmdcancelreceipr_Click();
    // Yes only leads on to the question of the reason; going back from there must leave the
    // receipts as they were.
    form.cmdbackcancelrecript_Click();
    EXPECT_EQ(rows("PAYMENT", SqlFragment(QStringLiteral("cancel = 'Y'"))), 0);

    form.loadSplitReceipt(form.splitCode);
    ui().expectMessage(QStringLiteral("Are You sure You want to cancel the Receipt"), MsgResult::Yes);
    form.cmdcancelreceipr_Click();
    // The reason is filled in before OK, which is the step that cancels both receipts and writes
    // the reason on them.
    form.Treason->setText(QStringLiteral("Wrong bills"));
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    ui().expectMessage(QStringLiteral("Recipt No. has been Canceled"));
    form.cmdokcancelrecript_Click();
    EXPECT_EQ(rows("PAYMENT", SqlFragment(QStringLiteral("cancel = 'Y' and cancreason = 'Wrong bills' and spltrid = ?"),
                                          {form.splitCode})),
              2);
    EXPECT_TRUE(form.isNewReceipt);
}

} // namespace
} // namespace vitalora::test
