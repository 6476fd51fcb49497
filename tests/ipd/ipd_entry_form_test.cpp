// The IPD entry window driven as the ward desk does: an admitted patient's bill opened by its
// number, lines added, "&Save and Continue", closed, and opened again on a second workstation with
// the same lines and totals; a bill another window holds (refused with the holder, and taken over
// by a manager); "&Ok" setting the room and printing through the bill print; a failed save that
// keeps the window's lines; a new registration given back by Cancel; the lock button's manager
// login that unlocks this window only; the service tax dialog; the delete; money taken on the
// bill by another window, shown as the clerk turns to the money pages; the rate cell open exactly
// when the save takes the rate typed; and a line dated in the hour New York's clocks skip, saved
// by the clerk as the clock set forward shows it.

#include "../core/refusing_trigger.h"
#include "billing/bill_checks.h"
#include "core/money_acts.h"
#include "ipd_test_data.h"
#include "support/screenshot.h"
#include "support/test_database.h"
#include "support/time_zone.h"

#include "billing/payment_writer.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/db_values.h"
#include "data/formatting.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_save.h"
#include "ipd/bill/ipd_entry_form.h"
#include "ipd/bill/service_tax_form.h"
#include "ipd/money/new_payment.h"
#include "ipd/print/ipd_bill_print.h"
#include "printing/report_window_pages.h"
#include "ui/grid_cell_editor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the entry window against a freshly admitted patient in the test database. SetUp logs in
// DESK1 as a manager and saves the admission whose number most tests open; open() loads and shows
// the window, and addService() puts lines straight into its bill where the typing itself isn't
// under test. Tests then click the window's own buttons and check three places: the widgets, the
// bill behind them, and the stored rows. The "locked" field of the bill row ties the windows
// together: it names the user who holds the bill and is emptied when that window closes.
class IpdEntryFormTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        // Tests that need an ordinary clerk lower the role themselves before they open the window,
        // since opening a held bill already depends on it.
        setLoggedInRole(QStringLiteral("MANAGER"));
        prepareIpdMasters();
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values ('BIL', 'B000001')")));
        IpdAdmission a = newAdmission();
        // A fatal check in SetUp keeps the test body from running, so no test goes on with an
        // empty number.
        ASSERT_TRUE(saveipd(a).saved);
        patno = a.tpatno.trimmed();
    }

    // The number is set before load(), which opens the bill by it; an empty number starts a new
    // registration instead. The caller owns the window, so it lives until the test's pointer goes,
    // even after it is closed.
    std::unique_ptr<ipdfrm> open(const QString& number)
    {
        auto form = std::make_unique<ipdfrm>();
        form->ipdno = number;
        form->load();
        form->show();
        return form;
    }

    // The window opened on the registration, active, on its services page.
    std::unique_ptr<ipdfrm> openOnServices(const QString& number)
    {
        auto form = open(number);
        form->activateWindow();
        // Key clicks and focus changes depend on an active window; typed too early, they might not
        // reach the cell editor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->TabStrip1->setCurrentIndex(3);
        return form;
    }

    // Writes a line into the bill without the grid's typing rules, so the rate, quantity and
    // amount are just what the test gives: 150 and 2 store an amount of 300.00. The refresh at the
    // end brings the window into step with the bill.
    static void addService(ipdfrm& form, const QString& code, double rate, double qty)
    {
        IpdBill& bill = form.bill();
        int row = 0;
        // Stops at the first row without a service, so stored lines are kept and a second call
        // adds a second line below the first.
        while (!bill.services.cell(row, service_col::Service).isEmpty())
            ++row;
        using namespace service_col;
        bill.services.setCell(row, Date, QStringLiteral("03/Mar/2026 10:15"));
        bill.services.setCell(row, Service, code);
        bill.services.setAmount(row, Rate, vitalora::Amount::rounded(rate));
        bill.services.setCell(row, Qty, nullToText(QVariant(qty)));
        // The column's name is written in full because a bare Amount could also mean the money
        // type used on the same line.
        bill.services.setAmount(row, service_col::Amount, vitalora::Amount::rounded(rate * qty));
        form.refreshFromBill();
    }

    QString patno;
};

TEST_F(IpdEntryFormTest, ABillSavedAndClosedReopensOnASecondWorkstationWithTheSameLinesAndTotals)
{
    auto form = open(patno);
    EXPECT_FALSE(form->Text1->isEnabled());
    EXPECT_TRUE(form->savecont->isVisible());
    EXPECT_TRUE(form->frmBill->isVisible());
    EXPECT_EQ(form->windowTitle(), u"IPD Entry for Mr. Ravi Kumar");
    // Opening the bill has already stored the mark, before anything is saved.
    EXPECT_EQ(billField(patno, "locked"), u"DESK1");
    addService(*form, QStringLiteral("NUR"), 150, 2);
    // This save leaves the window open and the bill held; the mark goes only when Cancel closes
    // the window below.
    form->savecont->click();
    form->TabStrip1->setCurrentIndex(5);
    EXPECT_TRUE(form->Frmdis->isVisible());
    EXPECT_EQ(form->tothser->text(), u"300.00");
    // Kept as text to compare with the second window, so the test needs no figure for charges
    // other than the service line.
    const QString net = form->tnetp->text();
    form->cancbt->click();
    EXPECT_TRUE(billField(patno, "locked").isEmpty());

    // A second workstation is played by another user name on the same database; the first window
    // has given its mark back, so no refusal is expected.
    app().currentUser = QStringLiteral("DESK2");
    auto again = open(patno);
    EXPECT_EQ(billField(patno, "locked"), u"DESK2");
    const IpdBill& bill = again->bill();
    EXPECT_EQ(bill.services.cell(0, service_col::Service).trimmed(), u"NUR");
    EXPECT_EQ(bill.services.cell(0, service_col::Amount), u"300.00");
    // A line read from the database is marked as old, unlike one just added in the window.
    EXPECT_EQ(bill.services.cell(0, service_col::OldEntry), u"Y");
    again->TabStrip1->setCurrentIndex(5);
    EXPECT_EQ(again->tnetp->text(), net);
    again->close();
}

// The concession amount box keeps what the clerk typed while the totals are counted again; a box
// left blank becomes "0"; a percentage writes the amount, as it is stored, in the amount style.
TEST_F(IpdEntryFormTest, TheConcessionBoxKeepsTheClerksTextUntilARuleWritesIt)
{
    auto form = openOnServices(patno);
    addService(*form, QStringLiteral("NUR"), 150, 2);
    form->TabStrip1->setCurrentIndex(5);
    // Types as the clerk does. Delete clears the selected text first, so an empty string really
    // leaves the box blank, and Tab moves the focus away, which is when the box's rule is applied.
    const auto leave = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    };
    // The expected net is worked from the bill's own total, not from the 300.00 of the service
    // line, so other charges on the bill don't disturb the test.
    const Amount total = form->bill().ttotamt;
    const auto net = [&](const char* concession) { return (total - cellAmount(concession)).text(); };
    leave(form->tconsa, QStringLiteral("12.5"));
    EXPECT_EQ(form->tconsa->text(), u"12.5");
    // The net is in the amount style although the box still says "12.5": what is counted and what
    // is shown in the box are kept apart.
    EXPECT_EQ(form->tnetp->text(), net("12.50"));
    form->TabStrip1->setCurrentIndex(4);   // the payments read again and every total counted again
    form->TabStrip1->setCurrentIndex(5);
    EXPECT_EQ(form->tconsa->text(), u"12.5") << "the recount keeps the clerk's text";
    EXPECT_EQ(form->tnetp->text(), net("12.50"));
    leave(form->tconsa, QString());
    EXPECT_EQ(form->tconsa->text(), u"0");
    EXPECT_EQ(form->tnetp->text(), net("0"));
    leave(form->tconsp, QStringLiteral("7.5"));
    EXPECT_EQ(form->tconsp->text(), u"7.5");
    // Here a rule writes the amount box, so its text is the formatted amount, while the percentage
    // box beside it keeps the clerk's "7.5".
    EXPECT_EQ(form->tconsa->text(), total.percent(7.5).text());
    EXPECT_EQ(form->tnetp->text(), (total - total.percent(7.5)).text());
    form->close();
}

TEST_F(IpdEntryFormTest, MoneyTakenOnTheBillElsewhereShowsWhenTheClerkTurnsToTheMoneyPages)
{
    auto form = open(patno);
    addService(*form, QStringLiteral("NUR"), 600, 2);
    form->savecont->click();
    // Clicks the middle of the tab instead of setting the index, so the page turns by the same
    // events as under the clerk's mouse.
    const auto turnTo = [&](int tab) {
        QTest::mouseClick(form->TabStrip1, Qt::LeftButton, {}, form->TabStrip1->tabRect(tab).center());
    };
    turnTo(5);
    ASSERT_TRUE(form->Frmdis->isVisible());
    EXPECT_EQ(toNumber(form->TPAID->text()), 0);
    // Read before the money is taken; the later check then rests on the difference alone.
    const double owed = toNumber(form->tbal->text());

    // The receipts window of a second cashier takes 700 on the bill this window holds, then a
    // debit note of 50 is raised on it.
    PaymentEntry receipt;
    receipt.patno = patno;
    receipt.amount = readPaidAmount(QStringLiteral("700"));
    receipt.rectno = QStringLiteral("RX1");
    receipt.date = receipt.orgdate = QDateTime(QDate(2026, 3, 3), QTime(11, 0));
    // A manager's (the fixture's role): a clerk's payment is dated within SYMODIDATE days of the
    // server's day.
    ASSERT_TRUE(savePayment(receipt).saved);
    PaymentRow debit;
    debit.patno = patno;
    debit.date = receipt.date;
    debit.rectno = QStringLiteral("DX1");
    debit.amt = Amount::rounded(50);
    debit.drcr = QStringLiteral("D");
    debit.ptype = QStringLiteral("DB");
    debit.paymode = QStringLiteral("C");
    // A debit raises what is owed, so it must count against the receipt and not with it.
    ASSERT_TRUE(addPayment(debit, true));

    turnTo(4);
    ASSERT_TRUE(form->frmPay->isVisible());
    EXPECT_EQ(form->TPAID->text(), u"700.00") << "the payment page reads the payments as they stand";
    turnTo(5);
    // On 1,200 owed, for example, a receipt of 700 and a debit of 50 leave 550.
    EXPECT_EQ(toNumber(form->tbal->text()), owed - 700 + 50) << "the discharge page's balance is the one balance";
    saveScreenshot(*form, QStringLiteral("ipd_discharge_page_after_money_elsewhere"));
    form->close();
}

TEST_F(IpdEntryFormTest, ABillHeldElsewhereIsRefusedWithItsHolderAndClosingLeavesTheMark)
{
    // An ordinary user gets the refusal alone; a manager would also be asked about taking the bill
    // over, as the next test shows.
    setLoggedInRole(QStringLiteral("USER"));
    ASSERT_TRUE(takeEditMark(patno, QStringLiteral("DESK9")).taken);
    ui().expectMessage(QStringLiteral("This bill is currently edited by DESK9"));
    auto form = open(patno);
    // The number box stays open and "&Ok" stays hidden, for no bill was opened and there is
    // nothing to save.
    EXPECT_TRUE(form->Text1->isEnabled());
    EXPECT_FALSE(form->okbt->isVisible());
    form->close();
    // Closing may give back only a mark this window took; clearing DESK9's would let a third
    // window in while DESK9 is still editing.
    EXPECT_EQ(billField(patno, "locked"), u"DESK9");
}

TEST_F(IpdEntryFormTest, AManagerShownTheHolderAndTimeTakesAStoppedWorkstationsBillOver)
{
    ASSERT_TRUE(takeEditMark(patno, QStringLiteral("DESK9")).taken);
    // The two messages are expected in this order: first who holds the bill, then the question
    // with the time, whose Yes moves the mark.
    ui().expectMessage(QStringLiteral("This bill is currently edited by DESK9"))
        .expectMessage(QStringLiteral("The bill has been held by DESK9 since "), MsgResult::Yes);
    auto form = open(patno);
    EXPECT_TRUE(form->okbt->isVisible());
    EXPECT_EQ(billField(patno, "locked"), u"DESK1");
    form->close();
    // Once taken over, the mark is this window's own and closing clears it, in contrast to the
    // refused window above.
    EXPECT_TRUE(billField(patno, "locked").isEmpty());
}

// The service grid as the desk types into it: a code typed on the grid opens its editor and
// enters the service; a digit on "Qty" replaces the quantity and the amount follows; Enter and a
// double-click open the cell on its value; a line with a lab number refuses with its message.
TEST_F(IpdEntryFormTest, TheServiceGridTakesTypingAndItsLocksRefuseWithTheirMessage)
{
    auto form = open(patno);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->TabStrip1->setCurrentIndex(3);
    QTableView* grid = form->MSHFlexGrid1;
    ASSERT_TRUE(grid->isVisible());
    // Reads the bill behind the grid, so the checks below show that the typing reached the data
    // and not just the cell on the screen.
    const auto cell = [&](int row, int column) { return form->bill().services.cell(row, column); };
    const auto at = [&](int row, int column) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
    };
    // The editor object belongs to the grid; its editor() is null while no cell is open, which is
    // how the test tells an opened cell from a refused one.
    GridCellEditor* editing = GridCellEditor::of(grid);
    ASSERT_NE(editing, nullptr);
    // Looks for the first free row, as an admission may already have lines of its own.
    int row = 0;
    while (!cell(row, service_col::Service).trimmed().isEmpty())
        ++row;

    at(row, service_col::Service);
    // The letter that opens the editor must also be kept as its first character: "N" here and "UR"
    // below have to make "NUR".
    QTest::keyClicks(grid->viewport(), QStringLiteral("N"));
    ASSERT_NE(editing->editor(), nullptr) << "a letter typed on the grid opens the service editor";
    EXPECT_EQ(editing->editor()->objectName(), u"txtedit");
    QTest::keyClicks(editing->editor(), QStringLiteral("UR"));
    QTest::keyClick(editing->editor(), Qt::Key_Return);
    EXPECT_EQ(cell(row, service_col::Service).trimmed(), u"NUR");
    // The rate wasn't typed; entering the code brought it from the service's master.
    EXPECT_EQ(cell(row, service_col::Rate), u"150.00");
    EXPECT_FALSE(cell(row, service_col::Date).trimmed().isEmpty()) << "the entry dates the line";
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(row, service_col::Rate)) << "the cursor moves one on";
    EXPECT_TRUE(grid->hasFocus());

    at(row, service_col::Qty);
    // The digit replaces the old quantity and the next one is added to it, giving 12 and an amount
    // of 12 x 150 = 1,800.
    QTest::keyClick(grid, Qt::Key_1);
    ASSERT_NE(editing->editor(), nullptr);
    EXPECT_EQ(editing->editor()->objectName(), u"kvtxtedit");
    QTest::keyClick(editing->editor(), Qt::Key_2);
    QTest::keyClick(editing->editor(), Qt::Key_Return);
    EXPECT_EQ(cell(row, service_col::Qty), u"12");
    EXPECT_EQ(cell(row, service_col::Amount), u"1,800.00");

    // The line's date typed over: the line is priced for the room of that day.
    executeQuery(SqlFragment(QStringLiteral("insert into SRTWISE (icode, rcode, rate) values ('NUR', 'GW', 175)")));
    at(row, service_col::Date);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_NE(editing->editor(), nullptr);
    EXPECT_EQ(editing->editor()->objectName(), u"dateser");
    // Day, month, year, hour and minute are typed as bare digits; the editor supplies the
    // separators, so 030320261015 becomes 03/Mar/2026 10:15.
    QTest::keyClicks(editing->editor(), QStringLiteral("030320261015"));
    QTest::keyClick(editing->editor(), Qt::Key_Return);
    EXPECT_EQ(cell(row, service_col::Date), u"03/Mar/2026 10:15");
    // The room rate of 175 was added after the service was entered, so it is the new date that
    // prices the line again: 12 x 175 = 2,100.
    EXPECT_EQ(cell(row, service_col::Rate), u"175.00");
    EXPECT_EQ(cell(row, service_col::Amount), u"2,100.00");

    at(row, service_col::Qty);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_NE(editing->editor(), nullptr) << "Enter opens on the value";
    EXPECT_EQ(qobject_cast<QLineEdit*>(editing->editor())->text().toDouble(), 12);
    saveScreenshot(*form, QStringLiteral("ipd_service_grid_edit"));
    // Escape shuts the editor without entering anything, so the quantity is still 12 for the lab
    // number check at the end.
    QTest::keyClick(editing->editor(), Qt::Key_Escape);
    EXPECT_EQ(editing->editor(), nullptr);

    const QRect rect = grid->visualRect(grid->model()->index(row, service_col::Rate));
    // The single click first makes the rate cell the current one, so that the double-click falls
    // on a cell already pressed.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_NE(editing->editor(), nullptr) << "a double-click opens on the value";
    QTest::keyClick(editing->editor(), Qt::Key_Escape);

    // Set in the bill behind the window, as no lab entry is made here; the refresh lets the grid
    // see it.
    form->bill().services.setCell(row, service_col::LabNo, QStringLiteral("L7"));
    form->refreshFromBill();
    form->TabStrip1->setCurrentIndex(3);
    at(row, service_col::Qty);
    ui().expectMessage(QStringLiteral("You Can't Edit This Row As Lab No L7 is issued Against this Entry"));
    QTest::keyClick(grid, Qt::Key_5);
    // The refusal comes before an editor opens, so the digit 5 has nowhere to go and the quantity
    // stays 12.
    EXPECT_EQ(editing->editor(), nullptr);
    EXPECT_EQ(cell(row, service_col::Qty), u"12");
    form->close();
}

// The rate cell opens exactly for whom the save takes a rate typed over the line's: the clerk
// types a digit on the cell of a stored line (records unlocked) or of a service just typed in;
// where the cell opens the rate typed is saved, and where it stays shut the same rate put into the
// window's bill behind the cell (as another window or a script would) is refused by the save with
// the rate row's message, and the stored rate stays.
TEST_F(IpdEntryFormTest, TheRateCellOpensExactlyWhenTheSaveTakesTheRateTyped)
{
    // A service whose own rate is 0, beside NUR at 150, since one kind of clerk may set a rate on
    // the free service and not on the priced one.
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate) values ('FRE', 'Free visit', 0)")));
    setting(QStringLiteral("syipallwprv"), QStringLiteral("Y"));
    {
        auto form = open(patno);
        addService(*form, QStringLiteral("NUR"), 150, 1);
        addService(*form, QStringLiteral("FRE"), 0, 1);
        form->savecont->click();
        form->cancbt->click();
    }
    // A copy of the stored lines, taken once both exist, from which the table is put back after
    // each case. Opening takes the edit mark, so it is released at once with its token; otherwise
    // the windows below would find the bill held.
    IpdBill stored;
    stored.Text1 = patno;
    ASSERT_EQ(openIpdBill(stored, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
    releaseEditMark(patno, stored.markToken);
    // Joins the rates of one service's stored lines in rising order, so two lines read "40 150"
    // whatever order they were saved in.
    const auto rateOf = [&](const char* code) {
        QStringList rates;
        for (Recordset rs = openRecordset(SqlFragment(
                 QStringLiteral("select rate from BILLTR where patno = ? and icode = ? order by rate"),
                 {patno, QString::fromLatin1(code)}));
             !rs.eof(); rs.moveNext())
            rates << numberText(toNumber(rs.value(0)));
        return rates.join(u' ');
    };

    // Each case pairs a clerk with a service and says whether its rate cell should open. The role
    // must match exactly: " manager " in small letters with blanks counts as no manager. The
    // second clerk value opens the stored NUR line to a USER, while the third opens FRE, whose
    // rate is 0, and leaves NUR shut.
    const struct Case {
        RateClerk clerk;
        const char* code;
        bool typedIn;   // a new line typed into the grid, else the stored line
        bool opens;
    } cases[] = {
        {{"USER", "N", "N"}, "NUR", false, false},     {{"USER", "N", "N"}, "NUR", true, false},
        {{" manager ", "N", "N"}, "NUR", false, false}, {{"MANAGER", "N", "N"}, "NUR", false, true},
        {{"MANAGER", "N", "N"}, "NUR", true, true},     {{"USER", "Y", "N"}, "NUR", false, true},
        {{"USER", "N", "Y"}, "FRE", false, true},       {{"USER", "N", "Y"}, "FRE", true, true},
        {{"USER", "N", "Y"}, "NUR", false, false},      {{"USER", "N", "N"}, "FRE", false, false},
    };
    for (const Case& c : cases) {
        // Building the trace text also logs the clerk in, so this line must stay ahead of the
        // opening of the window.
        SCOPED_TRACE(c.clerk.logIn() + " " + c.code + (c.typedIn ? " typed in" : " stored"));
        const QString code = QString::fromLatin1(c.code);
        const QString before = rateOf(c.code);
        auto form = openOnServices(patno);
        QTableView* grid = form->MSHFlexGrid1;
        GridCellEditor* editing = GridCellEditor::of(grid);
        const auto at = [&](int row, int column) {
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(row, column));
        };
        int row = 0;
        // A blank service means the first free row, for a line to be typed in; otherwise the
        // stored line with the code is sought.
        while (form->bill().services.cell(row, service_col::Service).trimmed() != (c.typedIn ? QString() : code))
            ++row;
        if (c.typedIn) {
            at(row, service_col::Service);
            QTest::keyClicks(grid->viewport(), code.left(1));
            ASSERT_NE(editing->editor(), nullptr);
            QTest::keyClicks(editing->editor(), code.mid(1));
            QTest::keyClick(editing->editor(), Qt::Key_Return);
            ASSERT_EQ(form->bill().services.cell(row, service_col::Service).trimmed(), code);
        }
        at(row, service_col::Rate);
        // The first digit either opens the cell or is refused; with the 0 that follows, the rate
        // typed is 40.
        QTest::keyClick(grid, Qt::Key_4);
        EXPECT_EQ(editing->editor() != nullptr, c.opens);
        if (editing->editor()) {
            QTest::keyClick(editing->editor(), Qt::Key_0);
            QTest::keyClick(editing->editor(), Qt::Key_Return);
        } else {
            // The cell stayed shut, so the rate is forced into the bill with its amount; the save
            // must then refuse it without help from the grid.
            form->bill().services.setAmount(row, service_col::Rate, cellAmount("40.00"));
            form->bill().services.setAmount(row, service_col::Amount, cellAmount("40.00"));
            form->refreshFromBill();
            ui().expectMessage(code + QStringLiteral(": You may not change the rate "));
        }
        // Both ways lead here with the same 40.00 in the window's bill, so the outcome of the save
        // depends on the clerk's rights alone.
        ASSERT_EQ(form->bill().services.cell(row, service_col::Rate), u"40.00");
        form->savecont->click();
        ui().verifyDone();
        if (!c.opens) {
            // The row's refusal in its own words, as a refusal: no error text around it.
            EXPECT_TRUE(ui().messages().last().startsWith(code + QStringLiteral(": You may not change the rate ")))
                << ui().messages().last().toStdString();
            EXPECT_EQ(ui().messageIcons().last(), MsgIcon::Exclamation);
        }
        // A changed stored line leaves "40". A typed line stands beside the stored one: 40 and 150
        // for NUR, 0 and 40 for FRE, sorted by rate.
        const QString after = !c.typedIn ? QStringLiteral("40") : code == u"NUR" ? QStringLiteral("40 150")
                                                                                  : QStringLiteral("0 40");
        // A refused save must leave the rates as they were read before the window opened, with no
        // new line among them.
        EXPECT_EQ(rateOf(c.code), c.opens ? after : before);
        form->close();

        // The stored lines as they were, for the next clerk.
        setLoggedInRole(QStringLiteral("MANAGER"));
        // Opened afresh to hold a valid mark for the save. The role has just been set to manager,
        // because putting 150 back over 40 is itself a change of rate.
        IpdBill again;
        again.Text1 = patno;
        ASSERT_EQ(openIpdBill(again, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
        again.services = stored.services;
        ASSERT_TRUE(billsave(again, QStringLiteral("DESK1")).saved);
        releaseEditMark(patno, again.markToken);
    }
}

// A date and time that the local clocks skip (New York, 02:00 to 03:00 on 8 March 2026): a stored
// line's shows as stored, one typed into a new line's date box shows an hour on, as a clock set
// forward does, and the save writes both an hour on, never as the zero date.
TEST_F(IpdEntryFormTest, ALineDatedInTheHourTheClocksSkipIsSavedAnHourOn)
{
    auto first = open(patno);
    addService(*first, QStringLiteral("NUR"), 150, 1);
    first->savecont->click();
    first->cancbt->click();
    // The skipped time is written straight into the row as text, so no date conversion on this
    // side can move it before the window reads it.
    executeQuery(SqlFragment(QStringLiteral("update BILLTR set bdate = ? where patno = ? and icode = 'NUR'"),
                             {QStringLiteral("2026-03-08 02:30:00"), patno}));

    // The zone is changed after the first window has closed, so the stored line is read, the new
    // one typed and both saved under New York's clocks.
    ZoneForTheTest inZone("America/New_York");
    auto form = openOnServices(patno);
    QTableView* grid = form->MSHFlexGrid1;
    GridCellEditor* editing = GridCellEditor::of(grid);
    ASSERT_NE(editing, nullptr);
    // Reading leaves the stored 02:30 alone; it is the save below that moves it.
    EXPECT_EQ(form->bill().services.cell(0, service_col::Date), u"08/Mar/2026 02:30");
    int row = 0;
    while (!form->bill().services.cell(row, service_col::Service).trimmed().isEmpty())
        ++row;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, service_col::Service));
    QTest::keyClicks(grid->viewport(), QStringLiteral("O"));
    ASSERT_NE(editing->editor(), nullptr);
    QTest::keyClicks(editing->editor(), QStringLiteral("XY"));
    QTest::keyClick(editing->editor(), Qt::Key_Return);
    ASSERT_EQ(form->bill().services.cell(row, service_col::Service).trimmed(), u"OXY");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, service_col::Date));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_NE(editing->editor(), nullptr);
    ASSERT_EQ(editing->editor()->objectName(), u"dateser");
    // 08/03/2026 02:30 in digits. That minute doesn't exist on the local clock, so the box must
    // give 03:30 and neither refuse nor go blank.
    QTest::keyClicks(editing->editor(), QStringLiteral("080320260230"));
    QTest::keyClick(editing->editor(), Qt::Key_Return);
    EXPECT_EQ(form->bill().services.cell(row, service_col::Date), u"08/Mar/2026 03:30");
    QTest::mouseClick(form->savecont, Qt::LeftButton);
    form->cancbt->click();

    // Reads the date from the row itself, so the check doesn't pass through the window that saved
    // it.
    const auto stored = [&](const char* code) {
        return dbDateTimeText(
            toDateValue(lookupField(QStringLiteral("patno"), patno, QStringLiteral("BILLTR"), QStringLiteral("bdate"),
                                    QStringLiteral("icode"), QString::fromLatin1(code))));
    };
    // The line that showed 02:30 and the one that showed 03:30 end at the same stored time.
    EXPECT_EQ(stored("NUR"), u"2026-03-08 03:30:00");
    EXPECT_EQ(stored("OXY"), u"2026-03-08 03:30:00");
}

TEST_F(IpdEntryFormTest, OkSavesSetsTheRoomPrintsBothBillsAndCloses)
{
    // Static, so the registered procedure can write to the list without capturing a local that may
    // be gone when it is called.
    static QList<QVariantList> printed;
    mainProcedures().add(QStringLiteral("PrintIpdBill"),
                         [](const QVariantList& arguments) { printed.append(arguments); });
    auto form = open(patno);
    form->chkbillprint->setChecked(true);
    // With the summary ticked as well, one click on "&Ok" asks for two prints.
    form->tsum->setChecked(true);
    form->optwinprint->setChecked(false);
    form->okbt->click();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0], (QVariantList{form->Text1->text(), false, false, false, QVariant(), 0, false,
                                        QDate(1900, 1, 1), true, QVariantList()}));
    // The two calls differ from the second argument on; the first three are enough to tell the
    // second print from the first.
    EXPECT_EQ(printed[1].mid(0, 3), (QVariantList{form->Text1->text(), true, true}));
    EXPECT_FALSE(form->isVisible());
    // The patient is still admitted, so the save leaves the room at "O"; the discharged bill in a
    // later test turns the same room to "V".
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("R101"), QStringLiteral("ROOMMAST"),
                          QStringLiteral("status"))
                  .trimmed(),
              u"O");
    EXPECT_TRUE(billField(patno, "locked").isEmpty());
}

// "Print Bill" on "&Ok" prints the bill the save has just stored, through the real bill print.
TEST_F(IpdEntryFormTest, OkWithPrintBillPrintsTheBillItHasJustSaved)
{
    fixServerDate(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));   // the admission's day: no running day yet
    // A copy of the whole procedure table, taken before the real print is registered, so the guard
    // can put it back even when a fatal check leaves the test early.
    const MainProcedures procedures = mainProcedures();
    const auto restore = qScopeGuard([&procedures] {
        mainProcedures() = procedures;
        installBillWindowMaker({});
    });
    registerIpdBillPrinting();
    setting(QStringLiteral("sybilltyp"), QStringLiteral("1"));   // the text layout, drawn in the report window
    setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
    QStringList shown;
    installBillWindowMaker([] { return std::make_unique<repwin>(); });
    const auto before = repwin::showWindow;
    // Instead of showing the report window, its lines are collected as text; the click on "&Ok"
    // then returns without anybody closing a preview.
    repwin::showWindow = [&shown](repwin& first) { shown.append(first.book().collline.join(u'\n')); };
    auto form = open(patno);
    addService(*form, QStringLiteral("NUR"), 150, 2);
    form->chkbillprint->setChecked(true);
    form->optwinprint->setChecked(true);
    form->okbt->click();
    // Put back before the fatal check below can leave the test, as the replacement refers to the
    // local list.
    repwin::showWindow = before;
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(shown.size(), 1);
    // One line of 2 x 150 and no room day counted yet make the net payable 300.00.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Net Payable :           300.00"))) << shown[0].toStdString();
}

TEST_F(IpdEntryFormTest, OkWithoutTheBillPrintSaysSoAndADischargedBillFreesItsRoom)
{
    // The discharge is stored before the window opens, so load() finds it and asks whether to
    // edit; answering Yes gives the normal window.
    executeQuery(SqlFragment(QStringLiteral("update BILLS set discharge = 'Y', disdate = ? where patno = ?"),
                             {QDateTime(QDate(2026, 3, 5), QTime(10, 0)), patno}));
    setting(QStringLiteral("syipshowdis"), QStringLiteral("Y"));
    ui().expectMessage(QStringLiteral("This patient is already discharged. Do you want to edit "), MsgResult::Yes)
        .expectMessage(QStringLiteral("The IPD bill print is not built yet."));
    auto form = open(patno);
    EXPECT_TRUE(form->tdisch->isChecked());
    form->chkbillprint->setChecked(true);
    // This test registers no PrintIpdBill, so "&Ok" tells the clerk about the print; the room must
    // be freed all the same.
    form->okbt->click();
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("R101"), QStringLiteral("ROOMMAST"),
                          QStringLiteral("status"))
                  .trimmed(),
              u"V");
}

TEST_F(IpdEntryFormTest, AFailedSaveIsToldAndTheWindowKeepsItsLines)
{
    executeQuery(SqlFragment(QStringLiteral("insert into SERVICE (code, name, rate) values ('BAD', 'Refused', 10)")));
    auto form = open(patno);
    addService(*form, QStringLiteral("NUR"), 150, 1);
    addService(*form, QStringLiteral("BAD"), 10, 1);
    // The refusal is set on the table for one service code. NUR is the line above BAD, so the save
    // can fail with a good line already written.
    refuseRowsWhere(QStringLiteral("BILLTR"), QStringLiteral("icode"), QStringLiteral("BAD"));
    const QList<BillRow> lines = form->bill().services.rows();
    ui().expectMessage(QStringLiteral("inside save bill err.Description "));
    form->savecont->click();
    EXPECT_EQ(form->bill().services.rows(), lines);
    EXPECT_TRUE(form->isVisible());
    // NUR must be gone too: the lines are saved together or not at all, and the window still holds
    // both for another try.
    EXPECT_EQ(
        int(countRows(QStringLiteral("*"), QStringLiteral("BILLTR"), SqlFragment(QStringLiteral("icode = 'NUR'")))), 0);
    form->close();
}

TEST_F(IpdEntryFormTest, DoneAndProceedSaysWhenTheSumsAfterTheSaveCannotBeRead)
{
    auto form = open(patno);
    addService(*form, QStringLiteral("NUR"), 150, 1);
    // The save goes through; the first payment sum read after it fails.
    bool saved = false;
    // The watcher sees the statements as they are issued. It waits for the update of BILLS and
    // then fails the next read of payments; reads made earlier, while the window opened, pass
    // untouched.
    dbConnection().setStatementWatcher([&](const SqlFragment& q) {
        if (q.text.startsWith(QLatin1String("update BILLS set")))
            saved = true;
        else if (saved && q.text.contains(QLatin1String("from payment")))
            throw Error(err::InvalidProcedureCall, QStringLiteral("the payments could not be read"));
    });
    // The watcher refers to the local flag, so it must be gone before the flag is, on whichever
    // path the test ends.
    const auto unwatch = qScopeGuard([] { dbConnection().setStatementWatcher({}); });
    ui().expectMessage(QStringLiteral("the payments could not be read"));
    form->procBill->click();
    ui().verifyDone();
    // Shows that the message came from the read after the save; without this, a failure before the
    // save might pass for the same thing.
    EXPECT_TRUE(saved);
    form->close();
}

TEST_F(IpdEntryFormTest, ANewRegistrationReservesANumberThatCancelGivesBack)
{
    setting(QStringLiteral("SYIPNEWDET"), QStringLiteral("Y"));
    ui().expectMessage(QStringLiteral("New Registration Number"), MsgResult::Yes);
    auto form = open(QString());
    // The fixture's admission used IP00001, so the next number is reserved as soon as the window
    // opens, before anything is saved.
    EXPECT_EQ(form->Text1->text(), u"IP00002");
    EXPECT_FALSE(form->SRCH->isVisible());
    ui().expectMessage(QStringLiteral("You have to save bill before you can take payments"), MsgResult::No);
    form->addPay->click();
    form->cancbt->click();
    // The counter is back at IP00001, so the next registration gets IP00002 and the series has no
    // gap.
    EXPECT_EQ(
        lookupField(QStringLiteral("NAME"), QStringLiteral("IPD"), QStringLiteral("COUNTER"), QStringLiteral("VALUE"))
            .trimmed(),
        u"IP00001");
}

TEST_F(IpdEntryFormTest, ANewRegistrationConfirmedUnderALaterTypedNumberMovesTheSeriesOn)
{
    setting(QStringLiteral("SYIPNEWDET"), QStringLiteral("Y"));
    ui().expectMessage(QStringLiteral("New Registration Number"), MsgResult::Yes);
    auto form = open(QString());
    // Typed over the number reserved for the window and confirmed with the button, as a clerk does
    // who continues a paper register.
    form->Text1->setText(QStringLiteral("IP00005"));
    form->gobt->click();
    form->tpcode->setText(QStringLiteral("P00001"));
    addService(*form, QStringLiteral("NUR"), 150, 1);
    form->okbt->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(billField(QStringLiteral("IP00005"), "typ"), u"I");
    EXPECT_EQ(billField(QStringLiteral("IP00005"), "amt"), u"150");
    EXPECT_TRUE(billField(QStringLiteral("IP00005"), "locked").isEmpty());
    // The counter moves up to the typed number. Left behind, it would in time hand out IP00005 a
    // second time.
    EXPECT_EQ(
        lookupField(QStringLiteral("NAME"), QStringLiteral("IPD"), QStringLiteral("COUNTER"), QStringLiteral("VALUE"))
            .trimmed(),
        u"IP00005");
}

TEST_F(IpdEntryFormTest, TheLockButtonsManagerLoginUnlocksThisWindowOnly)
{
    executeQuery(SqlFragment(QStringLiteral("insert into USERROLE (username, lpass, role) values ('BOSS', 'Boss1', "
                                            "'MANAGER')")));
    setLoggedInRole(QStringLiteral("USER"));
    auto form = open(patno);
    EXPECT_EQ(form->cmdUnlock->text(), u"&1 Unlock Records");
    // As an ordinary user the delete starts out shut; the manager test further down finds it open.
    EXPECT_FALSE(form->delbt->isEnabled());
    ui().expectMessage(QStringLiteral("You need Manager password to access this option"))
        .expectMessage(QStringLiteral("You need Manager password to unlock all records"), MsgResult::Yes);
    // The steps are given ahead of the click because the login is modal: they run while the click
    // on the lock button is still waiting. The user name is typed in small letters and must still
    // match BOSS.
    modal().expectForm(QStringLiteral("LoginFrm"), [](QWidget* login) {
        login->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("boss"));
        login->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("Boss1"));
        login->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    form->cmdUnlock->click();
    EXPECT_TRUE(form->recordsUnlocked);
    EXPECT_EQ(form->cmdUnlock->text(), u"&1 Lock Records");
    // The manager's login lends its right to this window alone; money acts elsewhere go on under
    // DESK1 and its own role.
    EXPECT_EQ(app().currentUser, u"DESK1");
    EXPECT_FALSE(moneyActFree(MoneyAct::UnlockRecords)) << "the program goes on with the user's own role";
    // Locking again needs no login, so no further message or form is expected.
    form->cmdUnlock->click();
    EXPECT_FALSE(form->recordsUnlocked);
    EXPECT_EQ(form->cmdUnlock->text(), u"&2 UnLock Records");
    form->close();
}

TEST_F(IpdEntryFormTest, TheTaxAmountComesFromThePanelsCategoryThroughTheServiceTaxDialog)
{
    fixServerDate(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));   // the admission's day: no running day yet
    // Two panels with the same tax category that differ in Applicable: with 0 the tax is worked
    // for this bill, with 2 it isn't.
    executeQuery(
        SqlFragment(QStringLiteral("insert into PANEL (code, Name, Reqservicetax, Taxcategory, Applicable) "
                                   "values ('PIPD', 'Ipd panel', 1, 'ST', 0), ('POPD', 'Opd panel', 1, 'ST', 2)")));
    executeQuery(
        SqlFragment(QStringLiteral("insert into Vela_taxcategory (code, name, taxp) values ('ST', 'Tax', 12.36)")));
    registerServiceTaxForm();
    auto form = open(patno);
    addService(*form, QStringLiteral("NUR"), 1000, 1);
    form->TabStrip1->setCurrentIndex(5);
    form->Lbltaxblechage->click(); // no panel: nothing opens

    form->tpanel->setText(QStringLiteral("POPD"));
    form->Lbltaxblechage->click(); // tax for OPD bills only: nothing opens, the category goes
    // The category is emptied, not just left unused, so a tax chosen under an earlier panel can't
    // stay on the bill.
    EXPECT_TRUE(form->bill().billTaxCategory.isEmpty());

    form->tpanel->setText(QStringLiteral("PIPD"));
    modal().expectForm(QStringLiteral("frmservicetax"), [](QWidget* dialog) {
        auto* taxable = dialog->findChild<QLineEdit*>(QStringLiteral("txttaxableamt"));
        EXPECT_EQ(taxable->text(), u"1000");
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txttaxp"))->text(), u"12.36");
        static_cast<frmservicetax*>(dialog)->computeServiceTax();
        // 12.36 per cent of 1,000 is 123.60, which the dialog rounds to a whole 124.
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtservicetaxamt"))->text(), u"124");
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    form->Lbltaxblechage->click();
    EXPECT_EQ(form->lblservicetaxamount->text(), u"124.00");
    // The tax is added on top of the services: 1,000 + 124 = 1,124.
    EXPECT_EQ(form->tnetp->text(), u"1,124.00");
    EXPECT_EQ(form->bill().billTaxCategory, u"ST");
    form->close();
}

TEST_F(IpdEntryFormTest, DeleteAsksTwiceRemovesTheRegistrationAndKeepsPaymentsOnNo)
{
    setting(QStringLiteral("syipallwprv"), QStringLiteral("y"));
    // Inserted before the window opens, so it is counted in the paid sum and there is something to
    // ask about when the bill is deleted.
    executeQuery(SqlFragment(QStringLiteral("insert into PAYMENT (Patno, sno, paymode, rectno, amt, ptype) values "
                                            "(?, 1, 'C', 'R77', 100, 'AD')"),
                             {patno}));
    auto form = open(patno);
    EXPECT_TRUE(form->delbt->isEnabled());
    EXPECT_EQ(form->TPAID->text(), u"100.00");
    // The order matters: the payments are asked about after the bill, and the No there must not
    // stop the bill's own deletion.
    ui().expectMessage(QStringLiteral("Are you sure you want to delete this entry "), MsgResult::Yes)
        .expectMessage(QStringLiteral("Are you sure you want to delete all payments too "), MsgResult::No)
        .expectMessage(QStringLiteral("Record Deleted"));
    form->delbt->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(
        int(countRows(QStringLiteral("*"), QStringLiteral("BILLS"), SqlFragment(QStringLiteral("patno = ?"), {patno}))),
        0);
    // The payment outlives its registration, so the money taken can still be accounted for.
    EXPECT_EQ(int(countRows(QStringLiteral("*"), QStringLiteral("PAYMENT"))), 1);
}

} // namespace
} // namespace vitalora::test
