// The OPD billing counter driven as a cashier does: a walk-in patient's services typed into the grid
// by keys (code, quantity, concession) and saved with F11 for cash, the next bill in the same window
// for credit, the numbers a window closed without saving gives back, a refusal that keeps the bill,
// and draft print handing the saved receipt to the receipt printer.

#include "../billing/scripted_form_opener.h"
#include "core/money_acts.h"
#include "opd_test_data.h"
#include "support/date_box_typing.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "app/program_forms.h"
#include "core/menu_rules.h"
#include "core/menu_tree.h"
#include "core/startup.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "opd/opd_billing_form.h"
#include "ui/form_runner.h"
#include "ui/grid_cell_editor.h"
#include "ui/search_list_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs the billing window against a test database as a cashier would. A test queues its answers to
// the patient-type question, opens the window with open(), fills in the patient with walkIn() and
// the lines with typeCell(), saves by a key or button, and then reads the tables back through
// rows(), counter() and lookupField(). The question is asked as a new bill loads and again after
// it is saved, so the queue needs one answer per bill started, with "fexit" where the window
// should close instead.
class OpdBillingFormTest : public DbTest {
protected:
    // The numbers in the tests follow from the series added here. A counter holds the last number
    // given out, so with P00001, R000001 and OB0000 stored, the first walk-in is P00002, the first
    // receipt R000002 and the first bill OB0001.
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("CASH1");
        // The plain cashier's role is the starting point. Tests that need a manager set the role
        // again before they make the form, because what is enabled, such as the bill's date,
        // differs by role.
        setLoggedInRole(QStringLiteral("USER"));
        addOpdSeries();
        addLabCounter();
        // These settings are in place before a form is made. A test that needs a further setting
        // likewise writes it before it opens the window.
        setting(QStringLiteral("syopqty"), QStringLiteral("Y"));
        setting(QStringLiteral("syopconsusr"), QStringLiteral("Y"));
        setting(QStringLiteral("syencashcred"), QStringLiteral("Y"));
    }
    // Needs a queued answer to the patient-type question, because load() asks it. The caller owns
    // the window, which is destroyed with the pointer at the end of its scope.
    std::unique_ptr<acctformopd> open()
    {
        auto form = std::make_unique<acctformopd>();
        form->load();
        form->show();
        form->activateWindow();
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT can stand only in a function
        // returning void. The wait matters: a widget in a window that is not active does not get
        // the keyboard focus, and the focus drives several steps of this form.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    // Adds to what the box holds and does not clear it, so callers clear or select a box that may
    // already have a value, such as the age or the amount paid. The closing Enter makes the form
    // take the text and run the box's leave step.
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Types on the grid's cell, which opens its editor, then ends the edit with Enter.
    static void typeCell(acctformopd& form, int row, int column, const QString& keys)
    {
        // The cell is set here on each call, so a caller may go back to an earlier line even
        // though the form has moved the cursor on to the next one.
        form.fg1->setFocus();
        form.fg1->setCurrentCell(row, column);
        // The editor does not exist until the first key opens it, so the text is split: for "CBC"
        // the grid gets "C" and the editor gets "BC". A single key such as "3" leaves nothing for
        // the editor but the Enter. Empty text would open no editor and fail the check below.
        QTest::keyClicks(form.fg1, keys.left(1));
        auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(form.fg1)->editor());
        // A failed ASSERT leaves this helper but not the test that called it, so the row and
        // column are printed to show which cell did not open.
        ASSERT_NE(editor, nullptr) << row << "," << column;
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // A walk-in: the cursor reaches the patient code, Go opens the patient's details.
    static void walkIn(acctformopd& form, const QString& name)
    {
        // The focus itself has an effect: on a new General bill the form draws the next patient
        // code as the cursor arrives here. Pressing Go without this step would skip that.
        form.tpcode->setFocus();
        QTest::mouseClick(form.gobt, Qt::LeftButton);
        ASSERT_TRUE(form.Frame2->isVisible());
        type(form.tname, name);
        // Cleared first because type() adds to the text already there, and an age of 40 must not
        // be joined to a value the form put in the box.
        form.tage->clear();
        type(form.tage, QStringLiteral("40"));
        // Frame1 holds the service grid. It has to be visible before typeCell() can give the grid
        // the focus.
        ASSERT_TRUE(form.Frame1->isVisible());
    }
    // Gives the last number drawn from a series as the COUNTER table holds it, so a number handed
    // back shows as the earlier value. It is trimmed so that padding in the column does not spoil
    // the comparison.
    static QString counter(const char* series)
    {
        return lookupField(QStringLiteral("NAME"), QString::fromLatin1(series), QStringLiteral("COUNTER"),
                           QStringLiteral("VALUE"))
            .trimmed();
    }
    // Counts the whole table, including rows the test inserted itself. A test that seeds a patient
    // therefore expects 1 when the form has added none.
    static int rows(const char* table) { return int(countRows(QStringLiteral("*"), QString::fromLatin1(table))); }
};

// A bill back-dated by a manager: the bill's date takes the digits typed from the first key,
// whichever way the box got the focus.
TEST_F(OpdBillingFormTest, TheBillDateTakesTypedDigitsHoweverItGotTheFocus)
{
    // The date box is enabled for a manager and disabled for a cashier, so without this role the
    // digits would have nowhere to go.
    setLoggedInRole(QStringLiteral("MANAGER"));
    auto& opener = ScriptedFormOpener::install();
    for (const FocusRoute route : kFocusRoutes) {
        SCOPED_TRACE(routeName(route));
        // Queued inside the loop because each focus route is tried on a new window, and each new
        // window asks for the patient type once.
        opener.expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}});
        auto form = std::make_unique<acctformopd>();
        form->load();
        ASSERT_TRUE(form->tdate->isEnabled());
        // The day, month, hour and minute all differ from the date typed below, so a digit lost or
        // put in the wrong part shows in the comparison.
        form->tdate->setDateTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
        // For this route the box must have the focus before the window is shown, so that the
        // window opens with the cursor already in it. The other routes bring the focus there after
        // the window is up.
        if (route == FocusRoute::Opening)
            form->tdate->setFocus();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The digits fill the parts in the order day, month, year, hour, minute: 05, 03, 2024, 09,
        // 30 gives 5 March 2024 at 09:30.
        typeIntoDateBox(form->tdate, route, QStringLiteral("050320240930"));
        EXPECT_EQ(form->tdate->dateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    }
}

// The bill's date typed as the box shows it, by a manager who clicks it and leaves it with Enter:
// a month by name, a two-digit year, the time after the date. A text that is not a date is said and
// the box keeps its date; the day-close warning of the box's leave step sees the date meant. A date
// typed and saved at once with the Save button's shortcut is the saved bill's date.
TEST_F(OpdBillingFormTest, TheBillDateTakesADateTypedAsItShowsAndTheSaveByItsShortcutStoresIt)
{
    setLoggedInRole(QStringLiteral("MANAGER"));
    setting(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    // The books are closed up to the end of 30 June 2024. The starting date below, 1 July 2024, is
    // the first open day, so of the dates in the table only 15 June 2024 brings the day-close
    // warning.
    executeQuery(SqlFragment(QStringLiteral("insert into DayCloseTab (cdate) values (?)"),
                             {QDateTime(QDate(2024, 6, 30), QTime(23, 59))}));
    // The first answer opens the bill and the second is used up by the one save that succeeds, at
    // the end of the test. The refused save before it asks nothing.
    ScriptedFormOpener::install()
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("fexit"), true}});
    auto form = open();
    // The month names typed below are English, so the box's locale is fixed and the result does
    // not depend on the language of the machine running the test.
    form->tdate->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Whether a message comes, and which, depends on the row of the table, so messages are
    // collected and compared afterwards instead of being announced one by one.
    ui().noteUnexpectedMessages(true);
    // Noon marks where a time came from: a date typed without one keeps 12:00, while "28/Dec/2026
    // 10:30" must give 10:30.
    const QDateTime start(QDate(2024, 7, 1), QTime(12, 0));
    // Only the tail of the message. The form puts the text as typed in front of it, so the
    // comparisons below join the two.
    const QString refusal =
        QStringLiteral(" is not a date; type it as the box shows it, for example 15/Dec/2026 10:30.");
    const QString closed = QStringLiteral("is Less Than or Equals to The Last Day Close Date");
    // A row has one of three outcomes. A valid date is taken silently, a valid date with closedDay
    // set is taken with one warning, and an empty expected date means the text is refused. The
    // impossible day is tried both with a month name and as bare digits, 31/Feb/2026 and 31022026.
    struct Case {
        const char* typed;
        QDateTime expected;   // invalid: refused
        bool closedDay = false;
    } const cases[] = {
        {"151220261030", QDateTime(QDate(2026, 12, 15), QTime(10, 30))},
        {"15/Dec/2026", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {"15/dec/26", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {"15 December 2026", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {"15Dec2026", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {"28/Dec/2026 10:30", QDateTime(QDate(2026, 12, 28), QTime(10, 30))},
        {"15/Dec/26", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {"15/Jun/2024", QDateTime(QDate(2024, 6, 15), QTime(12, 0)), true},
        {"31/Feb/2026", {}},
        {"31022026", {}},
        {"15/Xyz/2026", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set back on each pass, so that a refused text is compared with a known date and not with
        // whatever the row before it left in the box.
        form->tdate->setDateTime(start);
        typeIntoDateBox(form->tdate, FocusRoute::Click, QString::fromLatin1(c.typed));
        // The message list keeps growing through the test. Its size is noted just before Enter so
        // that the part after it holds what leaving the box said for this row alone.
        const qsizetype shown = ui().messages().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QStringList said = ui().messages().mid(shown);
        if (c.expected.isValid()) {
            EXPECT_EQ(form->tdate->dateTime(), c.expected) << form->tdate->dateTime().toString().toStdString();
            // The focus shows whether the box let the cashier go: it moves on after a date is
            // accepted, even with the day-close warning, and stays in the box after a refusal.
            EXPECT_NE(QApplication::focusWidget(), form->tdate);
            // ASSERT, because the first message is read just below and an empty list has none. The
            // one warning allowed belongs to the closed day.
            ASSERT_EQ(said.size(), c.closedDay ? 1 : 0) << said.join(u'|').toStdString();
            if (c.closedDay)
                EXPECT_TRUE(said[0].startsWith(QStringLiteral("The Date (15/06/2024")) && said[0].contains(closed))
                    << said[0].toStdString();
        } else {
            EXPECT_EQ(form->tdate->dateTime(), start);
            EXPECT_EQ(QApplication::focusWidget(), form->tdate);
            // The whole list is compared, so a second message would fail the test. A refused text
            // must not also set off the day-close check on the date still held in the box.
            EXPECT_EQ(said, QStringList{QString::fromLatin1(c.typed) + refusal}) << "no day-close warning either";
        }
    }

    // Typed and saved at once by Alt+S: a refusal saves nothing, a date is the bill's.
    walkIn(*form, QStringLiteral("Ravi Kumar"));
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    // The order matters. The refused text goes first and must leave the bill in the window,
    // because the second pass saves that same bill without typing the patient or the service
    // again.
    for (const char* typed : {"31/Feb/2026", "28/Dec/2026 10:30"}) {
        const bool refused = QByteArray(typed) == "31/Feb/2026";
        form->tdate->setDateTime(start);
        typeIntoDateBox(form->tdate, FocusRoute::Click, QString::fromLatin1(typed));
        // The shortcut is pressed while the cursor is still in the date box, with no Enter before
        // it. The save therefore has to deal with the text typed so far, whether that means taking
        // it as the date or refusing it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTest::qWait(200);   // a shortcut presses its button after a moment
        // For the refused text the condition is already true before the button reacts, so the
        // pause above is what gives a wrong save the chance to happen. For the good date the wait
        // ends as soon as the row appears.
        EXPECT_TRUE(QTest::qWaitFor([&] { return rows("BILLS") == (refused ? 0 : 1); }, 2000)) << typed;
        // The list is not emptied between passes, so the refusal from the first pass is still
        // found in it during the second.
        EXPECT_EQ(ui().messages().contains(QStringLiteral("31/Feb/2026") + refusal), true) << typed;
    }
    const Recordset bill = openRecordset(SqlFragment(QStringLiteral("select bdate from BILLS")));
    ASSERT_FALSE(bill.eof());
    // The bill keeps the day typed; its time is the counter's clock, as for every new bill.
    EXPECT_EQ(toDateValue(bill.value(QStringLiteral("bdate"))).date(), QDate(2026, 12, 28));
}

TEST_F(OpdBillingFormTest, ACashBillThenACreditBillAreTypedAndSavedInOneWindow)
{
    auto& opener = ScriptedFormOpener::install();
    // Three answers for two bills: one for opening the window, one for the bill that follows the
    // first save, and the exit that closes the window after the second save.
    opener.expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("fexit"), true}});
    auto form = open();
    EXPECT_TRUE(form->tpcode->isVisible());
    EXPECT_FALSE(form->topdno->isVisible());
    EXPECT_EQ(form->fg1->horizontalHeaderItem(opd_col::Rate)->text(), u"Rate");

    walkIn(*form, QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(form->tpcode->text(), u"P00002") << "the code is reserved as the cursor reaches it";
    EXPECT_FALSE(form->tpcode->isEnabled());
    EXPECT_EQ(form->tpatname->text(), u"Ravi Kumar");

    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    EXPECT_EQ(form->fg1->item(0, opd_col::Name)->text(), u"Blood Count");
    EXPECT_EQ(form->fg1->item(0, opd_col::Rate)->text(), u"150.00");
    EXPECT_EQ(form->fg1->item(0, opd_col::Qty)->text(), u"1");
    EXPECT_EQ(form->fg1->currentRow(), 1) << "the cursor moves on to the next line";
    EXPECT_EQ(form->fg1->item(form->fg1->rowCount() - 1, opd_col::Service)->text(), u"") << "an empty row follows";
    // The line is worth 3 × 150 = 450, and 10 % of that is a concession of 45. With the 80 for ESR
    // the total is 530 and the net payable 530 - 45 = 485, which a cash bill takes as paid in full
    // until the cashier types another amount.
    typeCell(*form, 0, opd_col::Qty, QStringLiteral("3"));
    typeCell(*form, 0, opd_col::Concession, QStringLiteral("10"));
    // Typed in small letters on purpose: the service is found under its code ESR all the same.
    typeCell(*form, 1, opd_col::Service, QStringLiteral("esr"));
    EXPECT_EQ(form->fg1->item(1, opd_col::Name)->text(), u"Sed Rate");
    EXPECT_EQ(form->ttotamt->text(), u"530.00");
    EXPECT_EQ(form->tconsa->text(), u"45.00");
    EXPECT_EQ(form->tnetp->text(), u"485.00");
    EXPECT_EQ(form->PaidAmt->text(), u"485.00");

    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_EQ(rows("BILLS"), 1);
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("G000001"), QStringLiteral("BILLS"),
                          QStringLiteral("CASHCREDIT")),
              u"CASH");
    // The column holds the concession of the line in money, 45, not the 10 % typed into the cell.
    EXPECT_DOUBLE_EQ(toNumber(lookupField(QStringLiteral("icode"), QStringLiteral("CBC"), QStringLiteral("BILLTR"),
                                          QStringLiteral("consa"))),
                     45);
    EXPECT_DOUBLE_EQ(toNumber(lookupField(QStringLiteral("rectno"), QStringLiteral("R000002"),
                                          QStringLiteral("PAYMENT"), QStringLiteral("amt"))),
                     485);
    // An empty receipt number and an empty first line show that the window has been reset. Typing
    // the second patient into a window that was not reset would mix the two bills.
    EXPECT_EQ(form->RCTNO->text(), u"") << "the next bill has started";
    EXPECT_EQ(form->fg1->item(0, opd_col::Service)->text(), u"");

    // The next patient pays nothing now: a credit bill.
    walkIn(*form, QStringLiteral("Asha Rao"));
    typeCell(*form, 0, opd_col::Service, QStringLiteral("ESR"));
    // Choosing credit after the service has been typed must bring the amount paid back to nothing,
    // because until then the bill counted as cash paid in full.
    QTest::mouseClick(form->ocredit, Qt::LeftButton);
    EXPECT_EQ(form->PaidAmt->text(), u"0.00");
    QTest::mouseClick(form->okbt, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible()) << "Exit in the patient-type question closes the window";
    EXPECT_EQ(rows("BILLS"), 2);
    // Found by the patient's code, since the second walk-in drew the next one, P00003, after
    // P00002 for the first.
    EXPECT_EQ(lookupField(QStringLiteral("pcode"), QStringLiteral("P00003"), QStringLiteral("BILLS"),
                          QStringLiteral("CASHCREDIT")),
              u"CREDIT");
    // The one row is the receipt of the cash bill before it.
    EXPECT_EQ(rows("PAYMENT"), 1) << "nothing paid, no receipt";
    EXPECT_EQ(lookupByCode(QStringLiteral("P00003"), QStringLiteral("PATIENT")), u"Asha Rao");
}

// Numbers are drawn from the shared series while the bill is still being typed, so leaving without
// a save has to put the series back or the next bill would skip a number.
TEST_F(OpdBillingFormTest, AWindowClosedWithoutSavingGivesItsNumbersBack)
{
    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                         {{QStringLiteral("pttype"), QStringLiteral("G")}});
    auto form = open();
    walkIn(*form, QStringLiteral("Ravi Kumar"));
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    // After F8 the receipt and bill numbers stand in their boxes and the receipt series has moved
    // on, although nothing is saved yet.
    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_EQ(form->trcptno->text(), u"R000002");
    EXPECT_EQ(form->tbillno->text(), u"OB0001");
    EXPECT_EQ(counter("RCP"), u"R000002");

    form->close();
    // The patient code was drawn when the cursor reached its box and the other two numbers with
    // F8. All three series are back at the values they had before the window opened.
    EXPECT_EQ(counter("PAT"), u"P00001");
    EXPECT_EQ(counter("RCP"), u"R000001");
    EXPECT_EQ(counter("OBL"), u"OB0000");
    EXPECT_EQ(rows("BILLS"), 0);
}

TEST_F(OpdBillingFormTest, ARefusalKeepsTheBillAndDraftPrintPrintsTheSavedReceipt)
{
    // Static for two reasons: the lambda below captures nothing yet must reach it, and the
    // procedure stays registered after the test returns, when a local list would be gone. It is
    // emptied first because a static keeps its contents if the test runs again.
    static std::vector<QVariantList> printed;
    printed.clear();
    // Takes the place of the real printing under the same name, so the test sees the arguments the
    // form hands over and nothing is printed.
    mainProcedures().add(QStringLiteral("printOpdReceipt"), [](const QVariantList& a) { printed.push_back(a); });
    ScriptedFormOpener::install()
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("fexit"), true}});
    auto form = open();
    // Makes the patient's name mandatory, which is what the save below is refused for.
    form->chkpname->setChecked(true);
    // The steps of walkIn() are written out because here the name must stay empty, and the helper
    // would type one.
    form->tpcode->setFocus();
    QTest::mouseClick(form->gobt, Qt::LeftButton);
    form->Frame2->hide();
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    // The answer has to be queued before the key is sent, because the message appears while the
    // key is still being handled.
    ui().expectMessage(QStringLiteral("Please Enter The Patient Name By Pressing F5"));
    QTest::keyClick(form.get(), Qt::Key_F12);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->fg1->item(0, opd_col::Service)->text(), u"CBC");
    EXPECT_EQ(rows("BILLS"), 0);
    EXPECT_TRUE(printed.empty());

    // F5 brings back the details box hidden above. The name is the one thing missing, so the same
    // F12 then saves the bill with the line typed earlier.
    QTest::keyClick(form.get(), Qt::Key_F5);
    type(form->tname, QStringLiteral("Ravi Kumar"));
    QTest::keyClick(form.get(), Qt::Key_F12);
    EXPECT_EQ(rows("BILLS"), 1);
    ASSERT_EQ(printed.size(), 1u);
    // The receipt series starts at R000001, so this is the first receipt of the test. It must be
    // the saved one: the refused attempt before it called for no printing.
    EXPECT_EQ(printed[0], (QVariantList{QStringLiteral("R000002"), false, false}));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(OpdBillingFormTest, ASavedBillOpensForCorrectionAndItsSaveClosesTheWindow)
{
    // Both answers belong to the first window, one for its opening and one for its save. The
    // window opened for correction asks no patient type, neither when it loads nor when it is
    // saved.
    ScriptedFormOpener::install()
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("fexit"), true}});
    // The mode of payment is stored as a code. This row gives it the name that the reopened bill
    // is expected to show.
    executeQuery(SqlFragment(QStringLiteral("insert into PAYTYPE (code, name) values ('C', 'Cash')")));
    {
        auto first = open();
        walkIn(*first, QStringLiteral("Ravi Kumar"));
        typeCell(*first, 0, opd_col::Service, QStringLiteral("CBC"));
        typeCell(*first, 1, opd_col::Service, QStringLiteral("ESR"));
        QTest::keyClick(first.get(), Qt::Key_F11);
        ASSERT_EQ(rows("BILLTR"), 2);
    }

    auto form = std::make_unique<acctformopd>();
    // The flag and the receipt number must be set before load(), which finds the bill from them.
    // The registration number is not given here, so patno being G000001 afterwards shows it was
    // looked up from the receipt.
    form->oldentry = true;
    form->rectno = QStringLiteral("R000002");
    form->load();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(form->patno, u"G000001");
    EXPECT_EQ(form->topdno->text(), u"G000001");
    EXPECT_FALSE(form->topdno->isEnabled());
    EXPECT_TRUE(form->lblpcode->isVisible());
    EXPECT_FALSE(form->Lopdno->isVisible()) << "one caption where the two boxes share a place";
    saveScreenshot(*form, QStringLiteral("opd_billing_saved_bill"));
    EXPECT_EQ(form->tname->text(), u"Ravi Kumar");
    EXPECT_EQ(form->fg1->item(1, opd_col::Name)->text(), u"Sed Rate");
    // 150 for CBC and 80 for ESR, paid in full when the bill was first saved.
    EXPECT_EQ(form->PaidAmt->text(), u"230.00");
    EXPECT_EQ(form->paytype->text(), u"Cash") << "the receipt's mode of payment, named";

    QTest::mouseClick(form->gobt, Qt::LeftButton);
    // F6 acts on the current line, so the ESR line is made current first. It asks before it
    // deletes, and the Yes is queued ahead of the key. What remains is CBC at 150.
    form->fg1->setCurrentCell(1, opd_col::Service);
    form->fg1->setFocus();
    ui().expectMessage(QStringLiteral("Are you sure to delete this entry "), MsgResult::Yes);
    QTest::keyClick(form->fg1, Qt::Key_F6);
    EXPECT_EQ(form->ttotamt->text(), u"150.00");
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(rows("BILLTR"), 1);
    EXPECT_EQ(rows("BILLS"), 1);
    // The series still stands at the bill's own receipt, so correcting a saved bill draws no new
    // number.
    EXPECT_EQ(counter("RCP"), u"R000002");
}

// A step of Go that fails (the patient cannot be read) is said and logged, and Go goes on to the
// service details.
TEST_F(OpdBillingFormTest, AFailingStepOfGoIsSaidAndLoggedAndGoGoesOn)
{
    // Switched on before the failure, because the end of the test reads the log back.
    logErrors();
    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                         {{QStringLiteral("pttype"), QStringLiteral("G")}});
    auto form = open();
    form->tpcode->setFocus();
    QTest::keyClicks(form->tpcode, QStringLiteral("P9"));
    // Dropped after the window has opened, so that opening works normally and the failure falls in
    // the step of Go that reads the patient for the code typed.
    dbConnection().executeUtility(QStringLiteral("drop table PATIENT"));
    // The wording of a database failure is not fixed by the form, so the test checks that
    // something was said rather than a particular text.
    ui().noteUnexpectedMessages(true);
    QTest::mouseClick(form->gobt, Qt::LeftButton);
    EXPECT_FALSE(ui().messages().isEmpty()) << "the clerk is told";
    EXPECT_TRUE(form->Frame1->isVisible()) << "Go went on";
    const QByteArray logged = loggedText();
    EXPECT_TRUE(logged.contains("acctformopd Go")) << logged.constData();
}

// A walk-in's details stand in their own column beside the service details, at the designed size
// and at a larger one, never over the service grid.
TEST_F(OpdBillingFormTest, ThePatientDetailsStandBesideTheServiceGridNotOverIt)
{
    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                         {{QStringLiteral("pttype"), QStringLiteral("G")}});
    auto form = open();
    walkIn(*form, QStringLiteral("Anil Rao"));
    // The first pass checks the size the window opens with, and the second the same window 200
    // pixels wider and higher.
    for (const int wider : {0, 200}) {
        SCOPED_TRACE(wider);
        form->resize(form->width() + wider, form->height() + wider);
        ASSERT_TRUE(form->Frame2->isVisible());
        // A widget's own position is relative to its parent, so the grid's corner is mapped to the
        // window first. Without that, two rectangles measured from different corners would be
        // compared.
        const QRect grid(form->fg1->mapTo(form.get(), QPoint(0, 0)), form->fg1->size());
        const QRect details = form->Frame2->geometry();
        EXPECT_FALSE(grid.intersects(details)) << "grid right " << grid.right() << ", details left " << details.left();
        EXPECT_FALSE(form->Frame1->geometry().intersects(details));
        EXPECT_TRUE(form->rect().contains(details)) << "inside the window";
    }
}

TEST_F(OpdBillingFormTest, AWindowLargerThanItsDesignMovesTheTotalsAndButtonsWithTheGrid)
{
    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                         {{QStringLiteral("pttype"), QStringLiteral("G")}});
    auto form = open();
    const int buttonTop = form->okbt->y();
    const int gridHeight = form->fg1->height();
    form->resize(form->width(), form->height() + 1000 / 15); // no wider than designed: left as it is
    EXPECT_EQ(form->okbt->y(), buttonTop);
    // The extra height was given above and moved nothing while the width was as designed. Ten more
    // pixels of width let the layout follow: 1000 / 15 is 66 in whole numbers, and both the
    // buttons and the bottom of the grid move by that.
    form->resize(form->width() + 10, form->height());
    EXPECT_EQ(form->okbt->y() - buttonTop, 1000 / 15);
    EXPECT_EQ(form->fg1->height() - gridHeight, 1000 / 15);
}

TEST_F(OpdBillingFormTest, AnOpdCardPatientIsFoundByTheCardAndBilledOnARegistrationOfItsOwn)
{
    // The earlier OPD bill is what ties the card to the patient: C100 leads through this row to
    // patient P7 and consultant C1. The patient and consultant rows supply the names shown on the
    // screen.
    for (const char* sql :
         {"insert into PATIENT (code, name, age, sex) values ('P7', 'Meena Das', 30, 'F')",
          "insert into CONSMAST (code, name) values ('C1', 'Dr One')",
          "insert into BILLS (patno, typ, pcode, cardno, cons) values ('OP00007', 'O', 'P7', 'C100', 'C1')"})
        executeQuery(SqlFragment(QString::fromLatin1(sql)));
    ScriptedFormOpener::install()
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("O")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("fexit"), true}});
    auto form = open();
    EXPECT_TRUE(form->topdno->isVisible());
    EXPECT_FALSE(form->tpcode->isVisible());
    // A small c is typed although the card is stored as C100, so the search must find it
    // regardless of case.
    type(form->topdno, QStringLiteral("c100"));
    EXPECT_EQ(form->tpatname->text(), u"Meena Das");
    EXPECT_FALSE(form->tpatname->isEnabled());
    EXPECT_EQ(form->tpcode->text(), u"P7");
    EXPECT_EQ(form->txtref->text(), u"C1");
    EXPECT_EQ(form->LREF->text(), u"Dr One");

    QTest::mouseClick(form->gobt, Qt::LeftButton);
    EXPECT_FALSE(form->topdno->isEnabled());
    EXPECT_FALSE(form->Frame2->isVisible()) << "a card patient's details come from the registration";
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    QTest::keyClick(form.get(), Qt::Key_F11);
    // The new bill is looked up under its own registration, G000001. The earlier OP00007 is the
    // source of the card, the patient and the consultant, and is not the row being billed.
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("G000001"), QStringLiteral("BILLS"),
                          QStringLiteral("CARDNO")),
              u"C100");
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("G000001"), QStringLiteral("BILLS"),
                          QStringLiteral("NewPat")),
              u"N");
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("G000001"), QStringLiteral("BILLS"),
                          QStringLiteral("cons")),
              u"C1");
    EXPECT_EQ(rows("PATIENT"), 1) << "the card's patient is the one billed";
    EXPECT_EQ(form->PATNOCAPT->text(),
              u"PATIENT CODE :: P7 AND REGN NO. :: G000001 (A NEW REGISTRATION; OPD CARD C100)")
        << "the screen says the bill has a registration of its own";
}

TEST_F(OpdBillingFormTest, GeneralInThePatientTypeBoxAfterSaveAndDraftPrintStartsAGeneralBill)
{
    // Registers the real forms in place of the scripted answers, so the next bill depends on what
    // the patient-type box itself hands back when its button is pressed.
    registerProgramForms();   // the real patient-type box and receipt printing
    const auto general = [](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), u"Ask for Patient Type");
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("cmdGeneral")), Qt::LeftButton);
    };
    // A modal box holds up the code that opens it, so what to do with it has to be queued before
    // open() is called.
    modal().expectForm(QStringLiteral("getpattype"), general);
    auto form = open();
    walkIn(*form, QStringLiteral("Ravi"));
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    // Queued in the order the save brings them up: the printing window first, then the question
    // for the next bill.
    modal().expectForm(QStringLiteral("fileName"), [](QWidget* printer) { printer->close(); });
    modal().expectForm(QStringLiteral("getpattype"), general);
    QTest::mouseClick(form->saveprin, Qt::LeftButton);
    EXPECT_EQ(rows("BILLS"), 1);
    EXPECT_TRUE(form->isVisible()) << "General opens the next bill in the same window";
    EXPECT_TRUE(form->tpcode->isVisible()) << "a General bill: the patient code, not the OPD card";
    EXPECT_FALSE(form->topdno->isVisible());
    // A cell of a fresh grid may have no item at all, and reading its text would then go through a
    // null pointer. Both forms of an empty cell are accepted.
    EXPECT_TRUE(form->fg1->item(0, opd_col::Service) == nullptr ||
                form->fg1->item(0, opd_col::Service)->text().isEmpty());
}

TEST_F(OpdBillingFormTest, EscapeAsksBeforeABillBeingTypedIsThrownAway)
{
    // One answer for each of the two windows. Leaving with Escape starts no further bill, so
    // nothing more is asked.
    ScriptedFormOpener::install()
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}});
    {
        auto form = open();
        walkIn(*form, QStringLiteral("Ravi"));
        typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
        // Enter answers No: the bill stays as typed.
        ui().expectEnter(QStringLiteral("The bill being typed is not saved. Do you want to exit without saving it ?"));
        QTest::keyClick(form.get(), Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->fg1->item(0, opd_col::Service)->text(), u"CBC");
        ui().expectMessage(QStringLiteral("Do you want to exit without saving it ?"), MsgResult::Yes);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(rows("BILLS"), 0);
    }
    auto empty = open();
    QTest::keyClick(empty.get(), Qt::Key_Escape);   // nothing typed: nothing asked
    EXPECT_FALSE(empty->isVisible());
}

TEST_F(OpdBillingFormTest, KeysAndButtonsFollowTheRoleAndTheSettings)
{
    // With this set to N the panel box is closed to the cashier but still opens for the manager,
    // which is the difference F9 is tested for.
    setting(QStringLiteral("syoppanel"), QStringLiteral("N"));
    for (const char* role : {"USER", "MANAGER"}) {
        // Set before the form is made in each pass, because the role decides which boxes are
        // enabled when the window opens.
        setLoggedInRole(QString::fromLatin1(role));
        const bool manager = qstrcmp(role, "MANAGER") == 0;
        ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                             {{QStringLiteral("pttype"), QStringLiteral("G")}});
        auto form = open();
        EXPECT_EQ(form->tdate->isEnabled(), manager) << role;

        if (!manager)
            ui().expectMessage(QStringLiteral("Sorry you are not authorized to enter Panel"));
        QTest::keyClick(form.get(), Qt::Key_F9);
        EXPECT_EQ(form->Frame5->isVisible(), manager) << role;

        // The setting is left out here for both roles, so being a manager is not enough to bring
        // up the concession box.
        QTest::keyClick(form.get(), Qt::Key_F4);
        EXPECT_FALSE(form->Frame4->isVisible()) << "F4 needs syopshwcons";

        const int rowsBefore = form->fg1->rowCount();
        QTest::keyClick(form.get(), Qt::Key_F3);
        EXPECT_EQ(form->fg1->rowCount(), rowsBefore + 1) << role;

        if (!manager) {
            ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
            form->Command2->click();
        }
        form->close();
    }
}

TEST_F(OpdBillingFormTest, AServiceWithoutARateTakesItsAmountOnceAndThenOnlyAManagerMayChangeIt)
{
    // The rate of 0 is the point of this service: the price is not known in advance and has to be
    // typed on the bill.
    executeQuery(SqlFragment(
        QStringLiteral("insert into SERVICE (code, name, grp, rate, type) values ('DRS', 'Dressing', 'LAB', 0, '1')")));
    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                         {{QStringLiteral("pttype"), QStringLiteral("G")}});
    auto form = open();
    walkIn(*form, QStringLiteral("Ravi Kumar"));
    typeCell(*form, 0, opd_col::Service, QStringLiteral("DRS"));
    // A priced service sends the cursor to the next line. Here it stays on the same line and waits
    // in the rate cell for the missing amount.
    EXPECT_EQ(form->fg1->currentRow(), 0);
    EXPECT_EQ(form->fg1->currentColumn(), opd_col::Rate) << "the cursor lands on the amount to type";
    // typeCell() is not used, so that the editor can be looked at after the first key: it must
    // hold "2" alone and not the old zero with a 2 added. With "50" after it the amount becomes
    // 250.
    QTest::keyClicks(form->fg1, QStringLiteral("2"));
    auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(form->fg1)->editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), u"2") << "typing replaces the amount";
    QTest::keyClicks(editor, QStringLiteral("50"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(form->fg1->item(0, opd_col::Rate)->text(), u"250.00");
    EXPECT_EQ(form->tnetp->text(), u"250.00");

    // Once the rate is no longer zero, the cell does not open for a cashier. The same key would
    // have opened it a moment earlier.
    form->fg1->setCurrentCell(0, opd_col::Rate);
    EXPECT_FALSE(editGridCell(form->fg1, '9')) << "a cashier cannot change an amount once it is there";
    EXPECT_EQ(form->fg1->item(0, opd_col::Rate)->text(), u"250.00");
}

TEST_F(OpdBillingFormTest, ExistingPatientsGivesTheDrawnCodeBackAndBillsTheTypedPatient)
{
    executeQuery(SqlFragment(QStringLiteral(
        "insert into PATIENT (code, name, age, sex, addr1) values ('P7', 'Meena Das', 30, 'F', 'Lake Rd')")));
    ScriptedFormOpener::install()
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("fexit"), true}});
    auto form = open();
    // Reaching the box draws a new code, as for a walk-in. The button for existing patients must
    // then hand it back, or the series would lose P00002 to a patient who was never registered.
    form->tpcode->setFocus();
    EXPECT_EQ(form->tpcode->text(), u"P00002");
    QTest::mouseClick(form->expat, Qt::LeftButton);
    EXPECT_EQ(counter("PAT"), u"P00001");
    EXPECT_FALSE(form->expat->isEnabled());
    EXPECT_EQ(form->tpcode->text(), u"");
    // Queued before F3 opens the list. Escape leaves it without a choice, which must change
    // nothing in the patient's boxes.
    modal().expectForm(QStringLiteral("lISTfORM"),
                       [](QWidget* list) { QTest::keyClick(static_cast<lISTfORM*>(list)->grid(), Qt::Key_Escape); });
    form->tpcode->setFocus();
    QTest::keyClick(form->tpcode, Qt::Key_F3);
    EXPECT_EQ(form->tpatname->text(), u"") << "a search left without a choice changes no name";
    EXPECT_EQ(form->fg1->rowCount(), 2) << "the form's own F3 adds a row first";
    // A known code fills in the stored details and locks the box, so the bill cannot slip to
    // another patient while its lines are typed.
    type(form->tpcode, QStringLiteral("P7"));
    EXPECT_FALSE(form->tpcode->isEnabled());
    EXPECT_EQ(form->tname->text(), u"Meena Das");
    EXPECT_EQ(form->taddr1->text(), u"Lake Rd");
    EXPECT_TRUE(form->Frame2->isVisible());

    QTest::mouseClick(form->gobt, Qt::LeftButton);
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_EQ(rows("PATIENT"), 1);
    EXPECT_EQ(
        lookupField(QStringLiteral("pcode"), QStringLiteral("P7"), QStringLiteral("BILLS"), QStringLiteral("NewPat")),
        u"N");
    // The series did not move again at the save, because the bill uses the patient's old code and
    // adds no row to PATIENT.
    EXPECT_EQ(counter("PAT"), u"P00001");
}

TEST_F(OpdBillingFormTest, AConcessionUnderF4ReachesEveryLineAndF7TakesThePayMode)
{
    for (const char* sql : {"insert into CONCAUTH (code, name, descr) values ('DR', 'Dr Director', 'STAFF')",
                            "insert into PAYTYPE (code, name) values ('C', 'Cash')"})
        executeQuery(SqlFragment(QString::fromLatin1(sql)));
    // F4 does not bring up the concession box without this setting.
    setting(QStringLiteral("syopshwcons"), QStringLiteral("Y"));
    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                         {{QStringLiteral("pttype"), QStringLiteral("G")}});
    auto form = open();
    walkIn(*form, QStringLiteral("Ravi Kumar"));
    form->Frame2->hide();
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    typeCell(*form, 1, opd_col::Service, QStringLiteral("ESR"));

    QTest::keyClick(form.get(), Qt::Key_F4);
    ASSERT_TRUE(form->Frame4->isVisible());
    EXPECT_TRUE(form->Text6->hasFocus());
    // The code typed here is looked up in CONCAUTH, which supplies both the name and the
    // description shown beside it.
    type(form->Text6, QStringLiteral("DR"));
    EXPECT_EQ(form->Label17->text(), u"Dr Director");
    EXPECT_EQ(form->tconsdescr->text(), u"STAFF");
    form->tconsa->clear();
    // 23 of the bill's 230 is 10 %. The form works out that percentage and writes it into both
    // lines, and the net payable becomes 230 - 23 = 207.
    type(form->tconsa, QStringLiteral("23"));
    EXPECT_EQ(form->tconsa->text(), u"23.00") << "the bill's concession, worked out, in the amount style";
    EXPECT_EQ(form->tconsp->text(), u"10");
    EXPECT_EQ(form->fg1->item(0, opd_col::Concession)->text(), u"10");
    EXPECT_EQ(form->fg1->item(1, opd_col::Concession)->text(), u"10");
    EXPECT_EQ(form->fg1->item(2, opd_col::Concession)->text(), u"") << "a row without a service keeps nothing";
    EXPECT_EQ(form->tnetp->text(), u"207.00");

    QTest::keyClick(form.get(), Qt::Key_F7);
    ASSERT_TRUE(form->Frame3->isVisible());
    EXPECT_EQ(form->Text5->text(), u"207.00");
    // The amount paid stays as the cashier typed it; what is worked out from it is in the amount style.
    form->Text5->clear();
    // 200 paid of 207 leaves a balance of 7.
    type(form->Text5, QStringLiteral("200"));
    EXPECT_EQ(form->Text5->text(), u"200");
    EXPECT_EQ(form->PaidAmt->text(), u"200.00");
    EXPECT_EQ(form->Balcap->text(), u"7.00");
    form->Text1->clear();
    // The small c finds the row stored as C. The name appears in capitals here, whereas a saved
    // bill opened again shows it as stored, "Cash".
    type(form->Text1, QStringLiteral("c"));
    EXPECT_EQ(form->paytype->text(), u"CASH");
}

// A "General" bill made with the name typed at the top only: the patient row keeps that name and
// the sex and age of the details; a negative amount paid is refused where it is typed and again at
// the save, with what was typed left to put right.
TEST_F(OpdBillingFormTest, TheNameTypedAtTheTopIsThePatientsAndANegativePaymentIsRefused)
{
    ScriptedFormOpener::install()
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("fexit"), true}});
    auto form = open();
    form->tpcode->setFocus();
    QTest::mouseClick(form->gobt, Qt::LeftButton);
    ASSERT_TRUE(form->Frame2->isVisible());
    form->TSEX->setFocus();
    form->TSEX->setCurrentText(QStringLiteral("F"));
    form->tage->clear();
    type(form->tage, QStringLiteral("30"));
    form->Frame2->hide();
    // Cleared first, since type() would add the new name to whatever the box already shows.
    form->tpatname->clear();
    type(form->tpatname, QStringLiteral("Sita Devi"));
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));

    QTest::keyClick(form.get(), Qt::Key_F7);
    ASSERT_TRUE(form->Text5->hasFocus());
    // Selected so that typing replaces the 150 offered as the amount paid.
    form->Text5->selectAll();
    ui().expectMessage(QStringLiteral("The amount paid cannot be negative. A refund is made from the refund forms"));
    type(form->Text5, QStringLiteral("-100"));
    EXPECT_TRUE(form->Text5->hasFocus()) << "the box keeps the focus";
    EXPECT_EQ(form->Text5->text(), u"-100") << "what was typed stays, to be put right";
    ui().expectMessage(QStringLiteral("The amount paid \"12x\" is not a number"));
    form->Text5->clear();
    type(form->Text5, QStringLiteral("12x"));
    EXPECT_TRUE(form->Text5->hasFocus());

    // Straight to the save: refused there too, nothing written.
    ui().expectMessage(QStringLiteral("The amount paid cannot be negative. A refund is made from the refund forms"));
    // Set directly and not typed, so no leave step runs on it. The save must then check the amount
    // itself and write neither bill nor payment.
    form->Text5->setText(QStringLiteral("-100"));
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_EQ(rows("BILLS"), 0);
    EXPECT_EQ(rows("PAYMENT"), 0);

    form->Text5->setFocus();
    form->Text5->clear();
    type(form->Text5, QStringLiteral("150"));
    QTest::keyClick(form.get(), Qt::Key_F11);
    ASSERT_EQ(rows("BILLS"), 1);
    // The code is read from the saved bill, so the checks that follow look at the patient and the
    // payment that this bill points to.
    const QString code = lookupField(QStringLiteral("patno"), QStringLiteral("G000001"), QStringLiteral("BILLS"),
                                     QStringLiteral("pcode"));
    EXPECT_EQ(lookupByCode(code, QStringLiteral("PATIENT")), u"Sita Devi");
    EXPECT_EQ(lookupField(QStringLiteral("code"), code, QStringLiteral("PATIENT"), QStringLiteral("sex")).trimmed(),
              u"F");
    EXPECT_DOUBLE_EQ(toNumber(lookupField(QStringLiteral("code"), code, QStringLiteral("PATIENT"), QStringLiteral("age"))),
                     30);
    EXPECT_DOUBLE_EQ(toNumber(lookupField(QStringLiteral("pcode"), code, QStringLiteral("PAYMENT"), QStringLiteral("amt"))),
                     150);
}

// With quantities on, the Qty cell opens on a typed digit, on Enter and on a double-click, as a
// clerk reaches it.
TEST_F(OpdBillingFormTest, TheQtyCellOpensOnTypingEnterAndDoubleClick)
{
    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                         {{QStringLiteral("pttype"), QStringLiteral("G")}});
    auto form = open();
    walkIn(*form, QStringLiteral("Ravi Kumar"));
    form->Frame2->hide();
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    GridCellEditor* editing = GridCellEditor::of(form->fg1);

    form->fg1->setFocus();
    form->fg1->setCurrentCell(0, opd_col::Qty);
    // Sent to the viewport, the inner widget that shows the cells, because keys can arrive there
    // as well as at the grid. The 4 replaces the quantity of 1 that came with the service.
    QTest::keyClick(form->fg1->viewport(), Qt::Key_4);
    ASSERT_NE(editing->editor(), nullptr) << "a digit typed on the grid's viewport";
    QTest::keyClick(editing->editor(), Qt::Key_Return);
    EXPECT_EQ(form->fg1->item(0, opd_col::Qty)->text(), u"4");

    form->fg1->setFocus();
    form->fg1->setCurrentCell(0, opd_col::Qty);
    QTest::keyClick(form->fg1, Qt::Key_Return);
    ASSERT_NE(editing->editor(), nullptr) << "Enter";
    // Opened with Enter, the editor starts from the value already in the cell, unlike a typed
    // digit, which replaces it. Escape then leaves the 4 unchanged.
    EXPECT_EQ(qobject_cast<QLineEdit*>(editing->editor())->text(), u"4");
    QTest::keyClick(editing->editor(), Qt::Key_Escape);

    // The cell's rectangle comes in the viewport's coordinates, so the clicks must go to the
    // viewport too. The single click comes first, as it does when a person double-clicks.
    const QRect cell = form->fg1->visualRect(form->fg1->model()->index(0, opd_col::Qty));
    QTest::mouseClick(form->fg1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(form->fg1->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NE(editing->editor(), nullptr) << "a double-click";
    // 4 × 150, from the quantity typed at the start. Opening the cell twice since then has not
    // changed it.
    EXPECT_EQ(form->ttotamt->text(), u"600.00");
}

TEST_F(OpdBillingFormTest, AConsultationLineNamesItsConsultantAndGetsTheDaysToken)
{
    // The consultation service has the consultant's own code, C1, and belongs to a department of
    // type 3. That lets the line fill in its consultant without a further entry.
    for (const char* sql :
         {"insert into DMAST (code, name, Main, type) values ('CONS', 'Consultation', 'Y', '3')",
          "insert into CONSMAST (code, name) values ('C1', 'Dr One')",
          "insert into SERVICE (code, name, grp, rate, type) values ('C1', 'Dr One', 'CONS', 300, '3')"})
        executeQuery(SqlFragment(QString::fromLatin1(sql)));
    setting(QStringLiteral("sysopdcount"), QStringLiteral("Y"));
    ScriptedFormOpener::install()
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("pttype"), QStringLiteral("G")}})
        .expect(QStringLiteral("getpattype"), {{QStringLiteral("fexit"), true}});
    auto form = open();
    walkIn(*form, QStringLiteral("Ravi Kumar"));
    form->Frame2->hide();
    typeCell(*form, 0, opd_col::Service, QStringLiteral("C1"));
    EXPECT_EQ(form->fg1->item(0, opd_col::Consultant)->text(), u"C1");
    EXPECT_EQ(form->fg1->item(0, opd_col::ConsultantName)->text(), u"Dr One");
    typeCell(*form, 1, opd_col::Service, QStringLiteral("CBC"));
    // An ordinary service can be given a consultant by hand, and a small c is accepted. This makes
    // two lines with a consultant, which the checks after the save rely on.
    typeCell(*form, 1, opd_col::Consultant, QStringLiteral("c1"));
    EXPECT_EQ(form->fg1->item(1, opd_col::ConsultantName)->text(), u"Dr One");

    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_EQ(
        lookupField(QStringLiteral("icode"), QStringLiteral("CBC"), QStringLiteral("BILLTR"), QStringLiteral("cons")),
        u"C1");
    EXPECT_EQ(lookupField(QStringLiteral("patno"), QStringLiteral("G000001"), QStringLiteral("BILLS"),
                          QStringLiteral("consinch")),
              u"")
        << "two lines with consultants name no consultant in charge";
    EXPECT_EQ(rows("zq_pat_counter"), 1) << "only the consultation line itself takes a token";
}

// Every control of the window is there when it is made, before it loads or shows: the bill's
// boxes, the grid's cell editors (the very ones each edit then opens, kept between edits), the
// pop-up boxes, the totals, buttons and key hints below the grid. Each opening of a saved bill is a
// window of its own.
TEST_F(OpdBillingFormTest, EveryControlIsMadeWithTheWindowAndEachOpeningIsAWindowOfItsOwn)
{
    auto form = std::make_unique<acctformopd>();
    // Looked up by object name on a window that has been neither loaded nor shown, so a control
    // made later, on first use, would be missing. A name changed in the form has to be changed
    // here too.
    const char* const names[] = {
        // the grid and its cell editors
        "Frame1", "fg1", "txtedit", "txtedit2", "kvtxtedit",
        // the bill's head
        "tdate", "topdno", "Lopdno", "tpcode", "lblpcode", "expat", "gobt", "tpatname", "CASHCREDCAP", "RCTNO",
        "PATNOCAPT", "LABCAP", "panelnamecap",
        // the patient's details
        "Frame2", "cmbpre", "tname", "TSEX", "tage", "tmons", "tdays", "taddr1", "taddr2", "taddr3", "tphone1",
        "tphone2", "tpanel", "lpanelname", "tpanelid", "trefby", "Lrefby", "tsurgery", "Command3",
        // panel and referrer
        "Frame5", "txtpanel", "lpanel", "tpanelid1", "teffpanel", "LEffPanel", "txtref", "LREF",
        // concession and payment
        "Frame4", "tconsdescr", "Text6", "Label17", "tconsa", "tconsp", "Frame3", "Text1", "paytype", "Text5", "Text2",
        "TEXT3", "Text4", "Text7",
        // totals, print choice, cash or credit, buttons and key hints under the grid
        "ttotamt", "Label5", "Label23", "tbillno", "Frame6", "Option1", "Option2", "Option3", "tnetp", "Label4",
        "trcptno", "Frame7", "ocash", "ocredit", "PaidAmt", "Command2", "Balcap", "lblservicetaxamount", "lblMandatory",
        "okbt", "saveprin", "cancbt", "prevbutt", "Command1", "exitcomm", "Shape1", "Label15", "Label18", "Label24",
        // the mandatory fields
        "Frame8", "chkpname", "chkpage", "chkphone1", "chkphone2", "chkpanel", "chkpanelid", "chkservice",
        "chkpaddress", "Command5", "Command6"};
    for (const char* name : names)
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(form->findChild<QLabel*>(QStringLiteral("Label7_%1").arg(i)), nullptr) << "Label7 " << i;
    auto* serviceEditor = form->findChild<QLineEdit*>(QStringLiteral("txtedit"));
    ASSERT_NE(serviceEditor, nullptr);
    // Asked relative to the form. The window is not shown yet, so a plain isVisible() would be
    // false for its children whether or not they were hidden.
    EXPECT_FALSE(serviceEditor->isVisibleTo(form.get()));

    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                         {{QStringLiteral("pttype"), QStringLiteral("G")}});
    form->load();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    walkIn(*form, QStringLiteral("Ravi Kumar"));
    // The first round shows that the editor opened is the one made with the window, the second
    // that it outlived the first edit.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        form->fg1->setFocus();
        form->fg1->setCurrentCell(0, opd_col::Service);
        QTest::keyClicks(form->fg1, QStringLiteral("C"));
        ASSERT_EQ(GridCellEditor::of(form->fg1)->editor(), serviceEditor) << "the editor made with the window";
        QTest::keyClick(serviceEditor, Qt::Key_Escape);
        EXPECT_EQ(GridCellEditor::of(form->fg1)->editor(), nullptr);
        // Qt carries out a deleteLater() only when its event is delivered. Delivering those events
        // now means an editor that had been marked for deletion would really be gone before it is
        // looked up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(form->findChild<QLineEdit*>(QStringLiteral("txtedit")), serviceEditor) << "kept for the next edit";
    }
    // Destroyed here so that the count of bill windows below starts from none.
    form.reset();

    registerOpdBillingForms();
    const auto billWindows = [] {
        QList<QWidget*> windows;
        // Hidden windows are left out, because a window that is closed but not yet destroyed can
        // still be in Qt's list.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<acctformopd*>(w) && w->isVisible())
                windows.append(w);
        return windows;
    };
    const QVariantMap saved{{QStringLiteral("oldentry"), true}, {QStringLiteral("patno"), QStringLiteral("G000009")}};
    // Opened twice with the same bill and no wait between, so both windows must be up together.
    // Reusing one window for the same registration would give a count of one.
    openForm(QStringLiteral("acctformopd"), saved, false);
    openForm(QStringLiteral("acctformopd"), saved, false);
    const QList<QWidget*> windows = billWindows();
    // ASSERT, since the next line reads the first two entries of the list.
    ASSERT_EQ(windows.size(), 2);
    EXPECT_NE(windows[0], windows[1]);
    for (QWidget* w : windows)
        w->close();
}

TEST_F(OpdBillingFormTest, TheMenuItemIsBuiltAndScreenshots)
{
    const MenuEntry* item = findMenuEntry(QStringLiteral("acctsect"));
    ASSERT_NE(item, nullptr);
    // The program's forms must be registered before the question is asked, because a menu command
    // counts as built by what has been registered.
    registerProgramForms();
    EXPECT_TRUE(isCommandBuilt(item->command));

    ScriptedFormOpener::install().expect(QStringLiteral("getpattype"),
                                         {{QStringLiteral("pttype"), QStringLiteral("G")}});
    auto form = open();
    walkIn(*form, QStringLiteral("Ravi Kumar"));
    typeCell(*form, 0, opd_col::Service, QStringLiteral("CBC"));
    typeCell(*form, 1, opd_col::Service, QStringLiteral("ESR"));
    saveScreenshot(*form, QStringLiteral("opd_billing"));
    // The patient's details are hidden so that the second picture shows the payment box that F7
    // opens without them.
    form->Frame2->hide();
    QTest::keyClick(form.get(), Qt::Key_F7);
    saveScreenshot(*form, QStringLiteral("opd_billing_payment"));
}

} // namespace
} // namespace vitalora::test
