// The correction windows of stored OPD receipts and bills: a receipt deleted with its lines (the
// paid figure recomputed, the deletion logged, a closed day refusing), the picker that reopens a
// receipt or registration in the billing form, the service-line editor (each line by its own
// row, the user's limits), the department-wise discount, the OPD billing settings, and the
// cancellation of one charged visit with its refund.

#include "../billing/scripted_form_opener.h"
#include "core/money_acts.h"
#include "refund_test_data.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "billing/payment_sums.h"
#include "data/error_log.h"
#include "data/recordset.h"
#include "data/settings_catalogue.h"
#include "data/settings_store.h"
#include "opd/dept_discount.h"
#include "opd/dept_discount_form.h"
#include "opd/opd_settings_form.h"
#include "opd/receipt_corrections_form.h"
#include "opd/visit_cancel.h"
#include "opd/visit_cancel_form.h"
#include "ui/grid_cell_editor.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Each test starts with the settings defined, their cache loaded and the shared refund data
// written. The amounts and numbers used below, such as receipt R1 of registration OP1, come from
// that data, so a change there reaches most of these tests.
class ReceiptCorrectionsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        defineSettings();
        loadTuningCache();
        writeRefundData();
    }
    // Focus and key events need an active window, so the tests that type wait for it here. A
    // failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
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
    // Types the keys on the grid cell, then Enter in its editor.
    static void enter(QTableWidget* grid, int row, int column, const QString& keys)
    {
        // The first key goes to the grid, which opens the editor, and the rest go to the editor
        // itself. "100.005" is thus sent as "1" and then "00.005". The editor is looked up only
        // after that first key, since it does not exist before.
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid, keys.left(1));
        QWidget* editor = GridCellEditor::of(grid)->editor();
        ASSERT_NE(editor, nullptr) << row << ',' << column;
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    static QString field(const char* table, const char* key, const QString& value, const char* column)
    {
        return lookupField(QString::fromLatin1(key), value, QString::fromLatin1(table), QString::fromLatin1(column))
            .trimmed();
    }
};

TEST_F(ReceiptCorrectionsTest, ADeletedReceiptTakesItsLinesRecomputesPaidAndLeavesItsTrace)
{
    // A stored paid figure of 500 gives the recomputation something to change. After R1 is deleted
    // it must be 0, which would prove little if the figure had been 0 from the start.
    refundRun("update BILLS set paid = 500 where patno = 'OP1'");
    app().errorLogFile = home() + QStringLiteral("/Error.txt");
    // The routine checks the setting and the role itself, whoever calls it.
    setTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("N"));
    // The two conditions are tried one at a time: a manager with the setting off, then a plain
    // user with the setting on. Each gets a refusal of its own, and the receipt must still be
    // there before the role is set for the real deletion.
    setLoggedInRole(QStringLiteral("MANAGER"));
    EXPECT_EQ(deleteReceipt(QStringLiteral("R1")), u"No deletion of receipt can be done");
    setTuning(QStringLiteral("SYOPDELRECT"), QStringLiteral("Y"));
    setLoggedInRole(QStringLiteral("USER"));
    EXPECT_EQ(deleteReceipt(QStringLiteral("R1")), u"You need Manager password to access this option");
    EXPECT_EQ(paymentCount("rectno = 'R1'"), 1);
    setLoggedInRole(QStringLiteral("MANAGER"));

    frmdelReciept form;
    show(form);
    type(form.Text1, QStringLiteral("R1"));
    ui().expectMessage(QStringLiteral("Are You sure You want to delete Reciept No.R1"), MsgResult::Yes)
        .expectMessage(QStringLiteral("Done"));
    form.Command1->click();
    EXPECT_EQ(paymentCount("rectno = 'R1'"), 0);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("rectno = 'R1'"))),
              0);
    EXPECT_EQ(toNumber(field("BILLS", "patno", QStringLiteral("OP1"), "paid")), 0);
    EXPECT_EQ(toNumber(field("BILLS", "patno", QStringLiteral("OP1"), "totalamt")), 0)
        << "the bill's stored amount follows the lines that went with the receipt";
    EXPECT_EQ(form.Text1->text(), QString());
    // The trace is a row committed with the deletion; the log line follows.
    Recordset trace = openRecordset(SqlFragment(QStringLiteral("select * from TransferLog where rectno = 'R1'")));
    // Checked before any field is read, as there must be a row to read from. It records the type
    // "DL", the registration, the amount of 500 and the user who deleted.
    ASSERT_FALSE(trace.eof());
    EXPECT_EQ(nullToText(trace.value(QStringLiteral("Typ"))).trimmed(), u"DL");
    EXPECT_EQ(nullToText(trace.value(QStringLiteral("Patno"))).trimmed(), u"OP1");
    EXPECT_EQ(toNumber(trace.value(QStringLiteral("amt"))), 500);
    EXPECT_EQ(nullToText(trace.value(QStringLiteral("UserName"))).trimmed(), u"CASH1");
    QFile log(app().errorLogFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Receipt deleted by CASH1: R1 of registration OP1, amount 500.00"));

    // A receipt dated on a closed day stays, through the form and through the routine alike.
    refundRun("insert into DayCloseTab (cdate) values (?)", {QDateTime(QDate(2026, 3, 31), QTime(0, 0))});
    setTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    type(form.Text1, QStringLiteral("A0001"));
    ui().expectMessage(QStringLiteral("Last Day Close Date"));
    form.Command1->click();
    EXPECT_EQ(paymentCount("rectno = 'A0001'"), 1);
    // The routine hands its refusal back as text, whereas the form shows it as a message. A caller
    // that ignores the returned text would not learn that nothing was deleted.
    EXPECT_TRUE(deleteReceipt(QStringLiteral("A0001")).contains(u"Last Day Close Date"));
    EXPECT_EQ(paymentCount("rectno = 'A0001'"), 1);
    // Still the single row written for R1: the two refused attempts on A0001 left no trace of a
    // deletion that never took place.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("TransferLog"), {}), 1);
}

TEST_F(ReceiptCorrectionsTest, ThePickerOpensTheBillingFormOnlyOnAnOpdReceiptOrRegistration)
{
    // The scripted opener stands in for the real one and records what is asked for, so the test
    // can look at the form name and the members passed without opening the billing window.
    ScriptedFormOpener& opener = ScriptedFormOpener::install();
    opener.expect(QStringLiteral("acctformopd"));
    frmopdupdt form;
    show(form);
    type(form.Text1, QStringLiteral("R1"));
    form.Command1->click();
    // An ASSERT because the next line reads the first entry. The members tell the billing form
    // that this is an old entry and which receipt to load.
    ASSERT_EQ(opener.opened().size(), 1u);
    EXPECT_EQ(opener.opened()[0].members,
              (QVariantMap{{QStringLiteral("oldentry"), true}, {QStringLiteral("rectno"), QStringLiteral("R1")}}));

    frmopdupdt byRegistration;
    show(byRegistration);
    byRegistration.Option2->click();
    EXPECT_EQ(byRegistration.Label1->text(), u"Regn. No.");
    byRegistration.Text1->setText(QStringLiteral("I1"));
    ui().expectMessage(QStringLiteral("REGN. NO. DOES NOT EXISTS"));
    byRegistration.Command1->click();
    EXPECT_TRUE(byRegistration.isVisible()) << "a refused number stays on screen to be mended";
    frmopdupdt advance;
    // A0001 is stored in PAYMENT, as the deletion test relies on, yet the picker says it does not
    // exist. A receipt being present is therefore not enough to open it here.
    advance.Text1->setText(QStringLiteral("A0001"));
    ui().expectMessage(QStringLiteral("RECEIPT DOES NOT EXISTS"));
    advance.Command1->click();
    // The count has not moved since the first receipt, so neither refused number reached the
    // billing form.
    EXPECT_EQ(opener.opened().size(), 1u);
}

TEST_F(ReceiptCorrectionsTest, ServiceLinesAreWrittenEachByItsOwnRowAndTheBillFollows)
{
    // Two lines of one service on the receipt: each keeps its own values.
    refundRun("update BILLTR set icode = 'ECG' where rectno = 'R1' and sno = '3'");
    frmopdservices form;
    // The receipt number is set before fillfg(), which reads the lines of that receipt into the
    // grid.
    form.RCTNO = QStringLiteral("R1");
    form.fillfg();
    show(form);
    ASSERT_EQ(form.fg1->rowCount(), 4) << "three lines and an empty row";
    // Row 1 is the second line, with a rate of 100. A quantity of 3 makes the gross 300 in column
    // 7; a concession of 10 percent takes off 30 and leaves 270 in column 6.
    enter(form.fg1, 1, 3, QStringLiteral("3"));
    enter(form.fg1, 1, 5, QStringLiteral("10"));
    EXPECT_EQ(form.fg1->item(1, 7)->text(), u"300");
    EXPECT_EQ(form.fg1->item(1, 6)->text(), u"270");
    // A rate typed with three decimals is refused with its reason, the edit dropped with Escape.
    ui().expectMessage(QStringLiteral("The rate of ECG \"100.005\" has more than two decimals"));
    enter(form.fg1, 1, 4, QStringLiteral("100.005"));
    // The refused value leaves its editor open, so Escape is needed to drop it. The rate then
    // shows 100 again, and the save that follows stores the last accepted values.
    QTest::keyClick(GridCellEditor::of(form.fg1)->editor(), Qt::Key_Escape);
    EXPECT_EQ(form.fg1->item(1, 4)->text(), u"100");
    form.Command2->click();
    Recordset rs = openRecordset(
        SqlFragment(QStringLiteral("select sno, qty, amt, consa from BILLTR where rectno = 'R1' order by sno")));
    QStringList lines;
    for (; !rs.eof(); rs.moveNext())
        lines << QStringLiteral("%1:%2:%3:%4")
                     .arg(nullToText(rs.value(QStringLiteral("sno"))).trimmed())
                     .arg(toNumber(rs.value(QStringLiteral("qty"))))
                     .arg(toNumber(rs.value(QStringLiteral("amt"))))
                     .arg(toNumber(rs.value(QStringLiteral("consa"))));
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("1:1:200:0"), QStringLiteral("2:3:300:30"), QStringLiteral("3:1:100:0")}));
    // The bill follows the lines: 200 + 300 + 100 = 600 gross, with the concession of 30 kept in a
    // column of its own and not taken off the total.
    EXPECT_EQ(toNumber(field("BILLS", "patno", QStringLiteral("OP1"), "totalamt")), 600);
    EXPECT_EQ(toNumber(field("BILLS", "patno", QStringLiteral("OP1"), "dptcons")), 30);

    // The date is picked in KVDT, a date-time picker with a calendar: Home and Up move it a
    // day; moved beyond SYMODIDATE days it is put back.
    const auto pickDate = [&](int ups) {
        form.fg1->setFocus();
        form.fg1->setCurrentCell(0, 0);
        // F2 opens the editor on the present date without typing anything into it. The cast gives
        // null both for a missing editor and for one of another type, and the ASSERT stops the
        // helper before it is used.
        QTest::keyClick(form.fg1, Qt::Key_F2);
        auto* picker = qobject_cast<QDateTimeEdit*>(GridCellEditor::of(form.fg1)->editor());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), u"KVDT");
        EXPECT_TRUE(picker->calendarPopup());
        if (ups == 1)
            saveScreenshot(form, QStringLiteral("service_line_date_picker"));
        QTest::keyClick(picker, Qt::Key_Home); // the day
        for (int i = 0; i < ups; ++i)
            QTest::keyClick(picker, Qt::Key_Up);
        QTest::keyClick(picker, Qt::Key_Return);
    };
    EXPECT_EQ(form.fg1->item(0, 0)->text(), u"05/03/2026 10:00");
    // One step takes the 5th to the 6th and is accepted. The later three steps would reach the
    // 9th, too far, and the cell must go back to the 6th, the last accepted date, not to the 5th
    // that is still stored.
    pickDate(1);
    EXPECT_EQ(form.fg1->item(0, 0)->text(), u"06/03/2026 10:00");
    ui().expectMessage(QStringLiteral("YOU CAN'T CHANGE THE DATE BEYOND "));
    pickDate(3);
    EXPECT_EQ(form.fg1->item(0, 0)->text(), u"06/03/2026 10:00");
    form.Command2->click();
    Recordset dated =
        openRecordset(SqlFragment(QStringLiteral("select bdate from BILLTR where rectno = 'R1' and sno = '1'")));
    ASSERT_FALSE(dated.eof());
    // The picker moved only the day: the time of 10:00 is saved with the new date.
    EXPECT_EQ(toDateValue(dated.value(QStringLiteral("bdate"))), QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
}

TEST_F(ReceiptCorrectionsTest, TheUsersModifyLimitsLockColumnsAndOldDates)
{
    // ToHide lists the locked columns by name, separated by commas, and DaysBack sets how old a
    // line may be before its date is locked. The row belongs to CASH1, the user these tests run
    // as.
    refundRun("insert into ModiRCT (Username, ToHide, DaysBack, Typ) values ('CASH1', 'SERV QTY,SERV RATE', 2, 'O')");
    frmopdservices form;
    form.RCTNO = QStringLiteral("R1");
    form.fillfg();
    show(form);
    for (int column : {3, 4}) {
        form.fg1->setCurrentCell(0, column);
        QTest::keyClicks(form.fg1, QStringLiteral("5"));
        // A locked column shows itself by not opening an editor at all when a key is typed, so
        // there is no message to expect here.
        EXPECT_EQ(GridCellEditor::of(form.fg1)->editor(), nullptr) << column;
    }
    // The receipt's lines are older than the two days: touching one ends date editing.
    form.fg1->setCurrentCell(0, 0);
    QTest::keyClicks(form.fg1, QStringLiteral("0"));
    EXPECT_EQ(GridCellEditor::of(form.fg1)->editor(), nullptr);
    // The role is changed before the second form is created and filled, so that its limits are
    // worked out for a manager. The ModiRCT row of the same user is still there and must have no
    // effect.
    setLoggedInRole(QStringLiteral("MANAGER"));
    frmopdservices manager;
    manager.RCTNO = QStringLiteral("R1");
    manager.fillfg();
    EXPECT_TRUE(manager.fg1->item(0, 3)->flags() & Qt::ItemIsEditable) << "a manager has no limits";
}

// The save checks the user's locks, the size of the amounts and the day close itself, whatever the
// window let through; nothing of a refused save is written.
TEST_F(ReceiptCorrectionsTest, TheServiceLineSaveChecksLocksAmountsAndClosedDaysItself)
{
    // With 100000 days allowed the age of the lines cannot be the cause of a refusal. Only the
    // rate is locked, which leaves the quantity free for the second case below.
    refundRun("insert into ModiRCT (Username, ToHide, DaysBack, Typ) values ('CASH1', 'SERV RATE', 100000, 'O')");
    const QList<ServiceLine> stored = loadServiceLines(QStringLiteral("R1"));
    ASSERT_EQ(stored.size(), 3);
    // Each case starts again from the stored lines with a single thing changed, so the refusal
    // that comes back can have only one cause.
    QList<ServiceLine> lines = stored;
    // 25000 paise are 250.00. The amount is changed along with the rate so that the line agrees
    // with itself and the lock is what stops it.
    lines[0].rate = Amount::fromPaise(25000);
    lines[0].amt = 250;
    EXPECT_EQ(refusalOf([&] { saveServiceLines(lines); }),
              u"You may not change the quantity, rate or concession of Consultation");
    lines = stored;
    // The quantity is not locked, so this line passes the check above and meets the limit on size:
    // 1e20 at a rate of 100 is 1e22, far above the largest amount allowed.
    lines[1].qty = 1e20;
    lines[1].amt = 1e22;
    EXPECT_EQ(refusalOf([&] { saveServiceLines(lines); }), u"The amount of ECG cannot be more than 9,999,999,999.99");
    lines = stored;
    // The line moves from 5 to 6 March while the books are closed to the end of the 5th. Its new
    // date is open, so the refusal shows that the stored date counts as well; otherwise a line
    // could be taken out of a closed day by redating it.
    lines[2].date = lines[2].date.addDays(1);
    cacheTuning(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    refundRun("insert into DayCloseTab (cdate) values (?)", {QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59))});
    EXPECT_TRUE(refusalOf([&] { saveServiceLines(lines); }).contains(u"Last Day Close Date"))
        << "its stored day is closed";
    cacheTuning(QStringLiteral("SYMODIDATE"), QStringLiteral("1"));
    // With a limit of one day, a line of 5 March 10:00 may go from 4 March 10:00 to 6 March 10:00.
    // Three days on is the 8th, outside that span, and the text names both ends.
    EXPECT_EQ(serviceDateRefusal(stored[0].date, stored[0].date.addDays(3)),
              u"YOU CAN'T CHANGE THE DATE BEYOND 04/03/2026 10:00 OR 06/03/2026 10:00")
        << "day, month, year, hour and minute";
    // Read again from the database, as the copies in memory were changed on purpose. Dates and
    // amounts must match the first reading line by line, which rules out a save that wrote some
    // lines before it was refused.
    const QList<ServiceLine> after = loadServiceLines(QStringLiteral("R1"));
    for (int i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(after[i].date, stored[i].date) << i;
        EXPECT_EQ(after[i].amt, stored[i].amt) << i;
    }
}

TEST_F(ReceiptCorrectionsTest, DepartmentDiscountsGoBackThroughTheWorkTable)
{
    // D03 is left out of DMAST although a service below belongs to it. It must still get a row of
    // its own in the grid, which is why three departments are counted.
    refundRun("insert into DMAST (code, name, Main) values ('D01', 'Consultation', 'Y'), ('D02', 'Cardiology', 'Y')");
    refundRun("insert into SERVICE (code, name, grp) values ('CONS', 'Consultation', 'D01'), "
              "('ECG', 'ECG', 'D02'), ('DRESS', 'Dressing', 'D02'), ('FREE', 'Free', 'D03')");
    const QString table = QStringLiteral("dptdisc_test");
    // The work table carries the lines to the form and the discounts back. By department they add
    // up to 1500 for D01, 700 + 300 = 1000 for D02 and 0 for D03, whose line starts with a
    // discount of 5 percent.
    fillDiscountTable(table, {{0, QStringLiteral("CONS"), {}, 1500, 0},
                              {1, QStringLiteral("ECG"), {}, 700, 0},
                              {2, QStringLiteral("DRESS"), {}, 300, 0},
                              {3, QStringLiteral("FREE"), {}, 0, 5}});
    DptDiscOPD form;
    form.tabname = table;
    form.Form_Load();
    show(form);
    ASSERT_EQ(form.fg1->rowCount(), 4) << "three departments and an empty row";
    // Finds a department's row by its code, so the test does not depend on the order of the grid.
    // A missing department gives -1.
    const auto row = [&form](const char* dept) {
        for (int r = 0; r < form.fg1->rowCount(); ++r)
            if (form.fg1->item(r, 0)->text() == QString::fromLatin1(dept))
                return r;
        return -1;
    };
    // Percent and amount are worked out from each other: 10 percent of 1500 gives 150.00, and an
    // amount of 125 on 1000 gives 12.50 percent. The total discount is then 150 + 125 = 275.00.
    enter(form.fg1, row("D01"), 3, QStringLiteral("10"));
    EXPECT_EQ(form.fg1->item(row("D01"), 4)->text(), u"150.00");
    enter(form.fg1, row("D02"), 4, QStringLiteral("125"));
    EXPECT_EQ(form.fg1->item(row("D02"), 3)->text(), u"12.50");
    EXPECT_EQ(form.concamt->text(), u"275.00");
    // A discount amount typed with three decimals is refused with its reason, the edit dropped.
    ui().expectMessage(QStringLiteral("The discount of Cardiology \"12.345\" has more than two decimals"));
    enter(form.fg1, row("D02"), 4, QStringLiteral("12.345"));
    QTest::keyClick(GridCellEditor::of(form.fg1)->editor(), Qt::Key_Escape);
    EXPECT_EQ(form.fg1->item(row("D02"), 4)->text(), u"125");
    ui().expectMessage(QStringLiteral("No discount can be given on a department without an amount"));
    enter(form.fg1, row("D03"), 3, QStringLiteral("5"));
    // The percentage is cleared, not merely left as it was: on a total of 0 no discount can be
    // worked out.
    EXPECT_EQ(form.fg1->item(row("D03"), 3)->text(), QString());
    form.Command1->click();
    EXPECT_EQ(form.retval, u"Y");
    QStringList percents;
    // The department's percentage comes back on each of its lines: 10 for CONS, 12.5 for both ECG
    // and DRESS. FREE went in with 5 and returns with 0, as its department has no amount.
    for (const DiscountLine& line : readDiscountTable(table))
        percents << QString::number(line.discp);
    EXPECT_EQ(percents,
              (QStringList{QStringLiteral("10"), QStringLiteral("12.5"), QStringLiteral("12.5"), QStringLiteral("0")}));
    dropDiscountTable(table);
}

TEST_F(ReceiptCorrectionsTest, TheReceiptSettingsRewriteTheHideOptionsWithTheTaggedSettings)
{
    // The code is what counts: the row alone hides the item, even with 'N' in chkYN. A reader that
    // went by chkYN would leave the box unticked.
    refundRun("insert into BILLSETVELA (chkcode, chkYN) values (1, 'N')");
    frmOPDsett form;
    form.loadoldvals();
    EXPECT_TRUE(form.ChkhideRegtno->isChecked()) << "a row ticks the box whatever its chkYN";
    EXPECT_FALSE(form.chkhidepatno->isChecked());
    form.Text1->setText(QStringLiteral("Bill No"));
    form.ChkhideRegtno->setChecked(false);
    form.chkhidepatno->setChecked(true);
    form.cmdOK->click();
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select chkcode, chkYN from BILLSETVELA")));
    // Exactly one row, with code 2, may remain. The save removes the row of a box that was
    // unticked, since changing chkYN would not be enough to untick it on the next load.
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(toNumber(rs.value(QStringLiteral("chkcode"))), 2);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(getTuning(QStringLiteral("syoprcpas")), u"Bill No");

    struct Case {
        const char* stored;
        bool windows;
    };
    // A small "w" selects Windows too, while "D" and an empty setting do not. The form is created
    // anew for each value, so no button stays set from the case before.
    for (const Case& c : {Case{"w", true}, Case{"D", false}, Case{"", false}}) {
        setTuning(QStringLiteral("syopcdrcfmt"), QString::fromLatin1(c.stored));
        frmOPDBillSetting billing;
        billing.LoadTunes();
        EXPECT_EQ(billing.optwin->isChecked(), c.windows) << c.stored;
    }
    frmOPDBillSettings printing;
    printing.load();
    // This box is looked up by its object name, and findChild gives null if there is none by that
    // name, so it is checked before it is used.
    auto* line1 = printing.findChild<QLineEdit*>(QStringLiteral("Text15"));
    ASSERT_NE(line1, nullptr);
    line1->setText(QStringLiteral("City Hospital"));
    ui().expectMessage(QStringLiteral("Entries Saved"));
    printing.cmdSave->click();
    EXPECT_EQ(getTuning(QStringLiteral("syopblhd1")), u"City Hospital");
}

TEST_F(ReceiptCorrectionsTest, ACancelledVisitRefundsWhatWasPaidForItsOwnChargeOnce)
{
    refundRun("insert into OPDTYPE (CODE, NAME, FCHCODE, RECHCODE, REFCODE) values ('G', 'General', 'FC', 'RC', 'RF')");
    refundRun("insert into BILLS (patno, typ, pcode, TYPEOPD) values ('O9', 'O', 'P2', 'G')");
    // The revisit charge of 500 at 20 % concession, paid 400 with the other lines paid in full.
    refundRun("insert into BILLTR (patno, sno, icode, qty, rate, amt, consp, visitno, status) values "
              "('O9', '1', 'FC', 1, 300, 300, 0, 1, 'Y'), ('O9', '2', 'RC', 1, 500, 500, 20, 2, 'Y'), "
              "('O9', '3', 'XRAY', 1, 900, 900, 0, 2, 'Y')");
    // The payment of 1600 is 300 for the first charge, 400 for the revisit after its concession
    // and 900 for the X-ray, so the bill is settled exactly before the cancellation.
    refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) "
              "values ('R9', 'O9', 'P2', 1, 1600, 'PA', 'C', ?, 'C', 'N', 'O')",
              {QDateTime(QDate(2026, 3, 5), QTime(10, 0))});
    const VisitCancellation done = cancelOpdVisit(QStringLiteral("O9"), QStringLiteral("P2"), QStringLiteral("RC"), 2);
    EXPECT_TRUE(done.cancelled);
    EXPECT_EQ(done.refundNo, u"RF00002");
    EXPECT_DOUBLE_EQ(done.refunded.toDouble(), 400) << "the net charge, not the gross 500";
    // Looks the line up by registration and line number together, since the line numbers start
    // from 1 again for each registration.
    const auto status = [](const char* sno) {
        return lookupField(QStringLiteral("patno"), QStringLiteral("O9"), QStringLiteral("BILLTR"),
                           QStringLiteral("status"), QStringLiteral("sno"), QString::fromLatin1(sno))
            .trimmed();
    };
    EXPECT_EQ(status("2"), u"C");
    EXPECT_EQ(status("3"), u"Y") << "another service of the visit stays";
    Recordset rf = openRecordset(SqlFragment(QStringLiteral("select * from PAYMENT where rectno = 'RF00002'")));
    ASSERT_FALSE(rf.eof());
    EXPECT_EQ(toNumber(rf.value(QStringLiteral("amt"))), 400);
    EXPECT_EQ(nullToText(rf.value(QStringLiteral("ptype"))).trimmed(), u"RF");
    EXPECT_EQ(nullToText(rf.value(QStringLiteral("paymode"))).trimmed(), u"C");
    QDateTime asOf = serverDate();
    QString kind = QStringLiteral("PROV");
    // The remaining charges are 300 + 900 = 1200, and 1600 paid less 400 refunded is also 1200, so
    // the balance is 0. A refund of the gross 500 would leave the patient owing 100.
    EXPECT_DOUBLE_EQ(patientBalance(QStringLiteral("O9"), asOf, kind, kComputeBillAmount, openUpperBound()), 0)
        << "the cancelled charge counts nowhere and what was paid for it came back";
    EXPECT_FALSE(cancelOpdVisit(QStringLiteral("O9"), QStringLiteral("P2"), QStringLiteral("RC"), 2).cancelled)
        << "a cancelled charge is not cancelled again";
    // The second attempt must not add another refund. Counting the refund rows checks what is
    // stored, beyond what the routine reports about itself.
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 1);

    // A charge nothing was paid for is cancelled without a refund.
    refundRun("insert into BILLS (patno, typ, pcode, TYPEOPD) values ('O8', 'O', 'P2', 'G')");
    refundRun("insert into BILLTR (patno, sno, icode, qty, rate, amt, visitno, status) values "
              "('O8', '1', 'RC', 1, 150, 150, 2, 'Y')");
    // The charge is still cancelled when nothing was paid for it, but the refund number stays
    // empty and no payment row is written. A caller has to look at "cancelled", not at the refund
    // number, to know whether it worked.
    const VisitCancellation unpaid =
        cancelOpdVisit(QStringLiteral("O8"), QStringLiteral("P2"), QStringLiteral("RC"), 2);
    EXPECT_TRUE(unpaid.cancelled);
    EXPECT_TRUE(unpaid.refundNo.isEmpty());
    EXPECT_EQ(paymentCount("patno = 'O8'"), 0);

    frmcancopd form;
    ui().expectMessage(QStringLiteral("Please enter valid visit no."));
    form.okbt->click();
    // The form without a visit number shows its message and goes no further: the only refund is
    // still the one of O9.
    EXPECT_EQ(paymentCount("ptype = 'RF'"), 1);
}


// A line corrected below what the credit notes already credit would leave the bill credited more
// than it charges: refused naming the credit note, and the line stays.
TEST_F(ReceiptCorrectionsTest, ALineCorrectedBelowItsCreditNotesIsRefusedNamingTheCreditNote)
{
    // The credit note gives back 500 on OP1, which is as much as the bill charges at this point.
    // Any correction that lowers a line would then leave more credited than charged.
    refundRun("insert into PAYMENT (rectno, patno, pcode, sno, amt, ptype, drcr, bdate, paymode, cancel, type) "
              "values ('CN1', 'OP1', 'P2', 2, 500, 'CR', 'D', ?, 'C', 'N', 'G')",
              {QDateTime(QDate(2026, 3, 6), QTime(9, 0))});
    QList<ServiceLine> lines = loadServiceLines(QStringLiteral("R1"));
    ASSERT_EQ(lines.size(), 3);
    // 10000 paise are 100.00, so the consultation falls from 200 to 100 and the bill with it. The
    // credit note then stands 100.00 above the charges, the figure named in the refusal.
    lines[0].rate = Amount::fromPaise(10000);
    lines[0].amt = 100;
    EXPECT_EQ(refusalOf([&] { saveServiceLines(lines); }),
              u"Registration No. OP1 would be credited more than its bill charges (100.00 over): cancel Credit Note "
              u"No. CN1 first");
    EXPECT_EQ(toNumber(field("BILLTR", "icode", QStringLiteral("CONS"), "amt")), 200);
}

} // namespace
} // namespace vitalora::test
