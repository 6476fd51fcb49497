// The forms of the accounts side driven as a clerk drives them: the day close with its guard, the
// expenses entry that remembers what was typed, and the department-to-ledger mapping over a
// target database of its own.

#include "accounts_fixture.h"
#include "support/date_box_typing.h"

#include "accounts/accounts_forms.h"
#include "accounts/day_close.h"
#include "accounts/target_mapping_form.h"
#include "billing/bill_checks.h"
#include "core/main_window.h"
#include "ui/grid_cell_editor.h"
#include "ui/zev_num.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QPlainTextEdit>

namespace vitalora::test {
namespace {

class AccountsFormsTest : public AccountsTest {
protected:
    // The key is handled before keyClick returns, so the messages a button will raise must be
    // queued before this is called.
    static void press(QPushButton* button)
    {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
    }
    static QDateTime at(int day, int hour, int minute, int second = 0)
    {
        return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second));
    }
};

TEST_F(AccountsFormsTest, DayCloseCoversTheWholeDayAndRefusesClosedDays)
{
    // Set before the form loads: with the setting at N the form shows a warning in lblnotenforced,
    // which must be empty here.
    tune(QStringLiteral("sydayclose"), QStringLiteral("Y"));
    {
        frmDayClose form;
        form.load();
        EXPECT_EQ(form.windowTitle(), u"Day Close");
        EXPECT_EQ(form.lastdayclosedate->text(), u"No Day Close Yet");
        form.show();
        form.DTPicker1->setDate(QDate(2024, 3, 10));
        EXPECT_TRUE(form.lblnotenforced->text().isEmpty()) << "closed days are enforced";
        // The question comes first and Done after the close is stored. The callback runs while
        // Done is still up, which shows that the label was refreshed before the form went away.
        ui().expectMessage(QStringLiteral("Close the day 10/Mar/2024? A closed day cannot be opened again: entries "
                                          "dated on or before it will be refused."),
                           MsgResult::Yes)
            .expectMessage(QStringLiteral("Done"), MsgResult::Ok, [&form] {
                EXPECT_EQ(form.lastdayclosedate->text(), lastDayCloseText()) << "the close just done, behind Done";
                EXPECT_TRUE(form.lastdayclosedate->text().startsWith(QStringLiteral("Last Day Close On ")));
            });
        press(form.Command1);
        ui().verifyDone();
    }
    // The closed day runs to the next midnight.
    EXPECT_TRUE(isDayClosed(at(10, 23, 59, 30), false));
    // The stored close is 23:59:59 of the 10th, so 23:59:30 falls inside it and 00:00:00 of the
    // 11th is the first open moment.
    EXPECT_FALSE(isDayClosed(at(11, 0, 0), false));
    const Recordset close = openRecordset(SqlFragment(QStringLiteral("select Cdate, UserName from DayCloseTab")));
    EXPECT_EQ(toDateValue(close.value(0)), at(10, 23, 59, 59));
    EXPECT_EQ(nullToText(close.value(1)), u"CLERK");

    // A second form has nothing in memory from the first, so its label must come from the stored
    // close.
    frmDayClose again;
    again.load();
    EXPECT_TRUE(again.lastdayclosedate->text().startsWith(QStringLiteral("Last Day Close On ")));
    again.show();
    // The 10th tests the equal date and the 2nd an earlier one; both are refused without the
    // closing question being asked first.
    for (const QDate day : {QDate(2024, 3, 10), QDate(2024, 3, 2)}) {
        again.DTPicker1->setDate(day);
        ui().expectMessage(QStringLiteral("is Less Than or Equals to The Last Day Close Date"));
        press(again.Command1);
        ui().verifyDone();
        EXPECT_TRUE(again.isVisible()) << "a refused close leaves the form open";
    }
    // Still the single row of the first close: neither refusal wrote anything.
    EXPECT_EQ(countOf(QStringLiteral("DayCloseTab")), 1);
    again.DTPicker1->setDate(QDate(2024, 3, 11));
    ui().expectMessage(QStringLiteral("Close the day 11/Mar/2024?"), MsgResult::Yes).expectMessage(QStringLiteral("Done"));
    press(again.Command1);
    EXPECT_EQ(countOf(QStringLiteral("DayCloseTab")), 2);
    EXPECT_FALSE(again.isVisible());

    // With the setting off any day closes, earlier ones too.
    tune(QStringLiteral("sydayclose"), QStringLiteral("N"));
    // Called without the form, for a day before the stored closes of 10 and 11 March, which would
    // be refused under Y.
    EXPECT_TRUE(closeDay(QDate(2024, 1, 5)));
}

// The window opens on its date box; the day is typed from the first digit however the box got the
// focus, a short "15" the day of the month shown.
TEST_F(AccountsFormsTest, DayCloseDateTakesTypedDigitsHoweverItGotTheFocus)
{
    // Digits are typed without separators: "05032024" is 5 March 2024, day first. "15" alone
    // replaces the day and keeps the month and year already shown, giving 15 January 2024.
    struct Case {
        FocusRoute route;
        const char* digits;
        QDate expected;
    };
    std::vector<Case> cases;
    for (const FocusRoute route : kFocusRoutes)
        cases.push_back({route, "05032024", QDate(2024, 3, 5)});
    cases.push_back({FocusRoute::Opening, "15", QDate(2024, 1, 15)});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(routeName(c.route)) + " " + c.digits);
        frmDayClose form;
        form.load();
        // The starting date differs from each expected one, so a box that ignored the keys would
        // fail the comparison. It also supplies the January 2024 that the short entry relies on.
        form.DTPicker1->setDate(QDate(2024, 1, 1));
        form.show();
        form.activateWindow();
        // QApplication::focusWidget gives a widget only while a window of the application is
        // active, so the focus check has to wait for this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(QApplication::focusWidget(), form.DTPicker1) << "the window opens on its date";
        typeIntoDateBox(form.DTPicker1, c.route, QString::fromLatin1(c.digits));
        EXPECT_EQ(form.DTPicker1->date(), c.expected);
    }
}

// The day typed as the box shows it and Close Day pressed at once by its shortcut: the question
// names the day the box holds; a text that is not a date is said and nothing is asked.
TEST_F(AccountsFormsTest, DayCloseAsksAboutTheDayTypedAsTheBoxShowsIt)
{
    // What is said depends on the typed text, so the messages are read back afterwards from the
    // collected list instead of being queued in advance.
    ui().noteUnexpectedMessages(true);
    for (const TypedDateCase& c : kTypedDates) {
        SCOPED_TRACE(c.typed);
        frmDayClose form;
        form.load();
        // A fixed locale keeps the box's text and the reading of month names independent of the
        // machine's settings.
        form.DTPicker1->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        form.DTPicker1->setDate(QDate(2026, 12, 1));
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        typeIntoDateBox(form.DTPicker1, FocusRoute::Opening, QString::fromLatin1(c.typed));
        // Messages pile up over the loop; remembering the count lets mid() pick out those of this
        // case.
        const qsizetype shown = ui().messages().size();
        // The shortcut goes to whatever has the focus, so the date box gets no Return or Tab
        // first. The typed text must be taken up by the closing itself, otherwise the question
        // would name 1 December.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTest::qWait(200);   // a shortcut presses its button after a moment
        const QStringList said = ui().messages().mid(shown);
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        // An invalid day in the case table marks a text that is not a date. For a valid one, such
        // as 15 December 2026, the question has to begin "Close the day 15/Dec/2026?", with the
        // month name in the C locale.
        if (c.day.isValid()) {
            EXPECT_EQ(form.DTPicker1->date(), c.day);
            EXPECT_TRUE(said[0].startsWith(QStringLiteral("Close the day ") +
                                           QLocale::c().toString(c.day, QStringLiteral("dd/MMM/yyyy")) + u'?'))
                << said[0].toStdString();
        } else {
            // The refused text leaves the date set before typing, and the focus stays in the box
            // so that the clerk can correct it.
            EXPECT_EQ(form.DTPicker1->date(), QDate(2026, 12, 1));
            EXPECT_EQ(said[0], notADate(QString::fromLatin1(c.typed), QStringLiteral("15/Dec/2026")));
            EXPECT_EQ(QApplication::focusWidget(), form.DTPicker1);
        }
        // Asking stores nothing, whichever way the text was read.
        EXPECT_EQ(countOf(QStringLiteral("DayCloseTab")), 0);
    }
}

TEST_F(AccountsFormsTest, DayCloseAsksFirstAndSaysWhileClosedDaysAreNotEnforced)
{
    tune(QStringLiteral("sydayclose"), QStringLiteral("N"));
    frmDayClose form;
    form.load();
    form.show();
    EXPECT_TRUE(form.lblnotenforced->text().startsWith(QStringLiteral("Closed days are not enforced: the setting "
                                                                      "sydayclose")))
        << form.lblnotenforced->text().toStdString();
    // A child widget counts as visible only once its window is shown, so this check has to come
    // after show().
    EXPECT_TRUE(form.lblnotenforced->isVisible());
    form.DTPicker1->setDate(QDate(2024, 3, 10));

    // Enter answers No: nothing is closed and the form stays.
    ui().expectEnter(QStringLiteral("Closed days are not enforced"));
    press(form.Command1);
    EXPECT_EQ(countOf(QStringLiteral("DayCloseTab")), 0);
    EXPECT_TRUE(form.isVisible());

    ui().expectMessage(QStringLiteral("Close the day 10/Mar/2024?"), MsgResult::Yes).expectMessage(QStringLiteral("Done"));
    press(form.Command1);
    // The day is recorded even though the setting is off; N affects whether closed days are
    // enforced, not whether a close is stored.
    EXPECT_EQ(countOf(QStringLiteral("DayCloseTab")), 1);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AccountsFormsTest, DayCloseOpensFromTheUtilitiesMenu)
{
    // The forms are registered before the main window is built, so that the menu item has a form
    // to open.
    registerAccountsForms();
    MDIForm1 window;
    QAction* item = window.menuItem(QStringLiteral("mnudayclose"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), u"Day Close");
    EXPECT_TRUE(item->isEnabled());
    // Set by the callback, so the test fails if triggering the item opens no form at all.
    bool shown = false;
    // Queued before the trigger because the callback has to act while the form is up; Escape then
    // closes it and lets trigger() return.
    modal().expectForm(QStringLiteral("frmDayClose"), [&](QWidget* form) {
        shown = true;
        QTest::keyClick(form, Qt::Key_Escape);
    });
    item->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(AccountsFormsTest, ExpensesEntryRemembersWhatWasTypedAndWritesNothing)
{
    {
        // This form lives in a scope of its own and is destroyed before the next one is created,
        // so the values found later cannot come from its widgets.
        frmExpentry form;
        form.load();
        form.show();
        EXPECT_EQ(form.Combo1->count(), 2);
        form.Text1->setFocus();
        QTest::keyClicks(form.Text1, QStringLiteral("STATIONERY"));
        form.Combo1->setFocus();
        // With two entries in the list, one Down moves from the first to the second, which is the
        // BANK expected on reopening.
        QTest::keyClick(form.Combo1, Qt::Key_Down);
        form.tamt->setFocus();
        // Selecting the old text makes the typed digits replace it; otherwise 250 could be added
        // to what the box already holds.
        form.tamt->selectAll();
        QTest::keyClicks(form.tamt, QStringLiteral("250"));
        ASSERT_EQ(form.tamt->text(), u"250");
        QTest::keyClicks(form.Tnarr, QStringLiteral("Printer paper"));
        press(form.Command1);
    }
    // load() alone must fill the fields, as this form is neither shown nor typed into.
    frmExpentry reopened;
    reopened.load();
    EXPECT_EQ(reopened.Text1->text(), u"STATIONERY");
    EXPECT_EQ(reopened.Combo1->currentText(), u"BANK");
    EXPECT_EQ(reopened.Tnarr->toPlainText(), u"Printer paper");
    // Pressing the button keeps the entry for next time but posts no voucher lines.
    EXPECT_EQ(countOf(QStringLiteral("accounts")), 0);
}

// Sets up two databases: the target with its ledgers L100 and L200, and the main one with the
// departments PH and LAB and the mapping between them. Each test makes its form after this, since
// the form reads the target settings when it loads.
class TargetMappingTest : public AccountsFormsTest {
protected:
    void SetUp() override
    {
        AccountsFormsTest::SetUp();
        // The target accounts database: a database of its own named by the settings.
        {
            // A separate connection, out of scope before any form opens the same file, so the
            // application's main connection is not touched.
            Connection target;
            target.open(QStringLiteral("Database=%1;").arg(programFile(QStringLiteral("finance.db"))), QStringLiteral("SQLITE"));
            target.executeUtility(QStringLiteral("create table Client (code varchar(10), name varchar(50))"));
            target.executeUtility(QStringLiteral("insert into Client values ('L100', 'Pharmacy sales'), ('L200', 'Lab income')"));
        }
        // The setting holds the bare name; "finance" leads to the file finance.db created above.
        tune(QStringLiteral("sydsntarget"), QStringLiteral("finance"));
        tune(QStringLiteral("syusrtarget"), QString());
        tune(QStringLiteral("sypwdtarget"), QStringLiteral("secret"));
        for (const char* code : {"PH", "LAB"})
            executeQuery(SqlFragment(QStringLiteral("insert into DMAST (code, name, Main) values (?, ?, 'Y')"),
                                     {QString::fromLatin1(code), QString::fromLatin1(code) + QStringLiteral(" dept")}));
        // LAB starts with a valid mapping, while GONE has no row in DMAST, so saving the grid must
        // drop it.
        executeQuery(SqlFragment(QStringLiteral("insert into maptarget (dcode, tcode) values ('LAB', 'L200'), ('GONE', 'L1')")));
    }
    // item() returns null for a cell that was never filled, hence the check before reading its
    // text. The result is -1 when no row has the code.
    static int rowOf(const frmmaptargetcodes& form, const QString& code)
    {
        for (int r = 0; r < form.fg1->rowCount(); ++r)
            if (form.fg1->item(r, 0) && form.fg1->item(r, 0)->text() == code)
                return r;
        return -1;
    }
    // The first key goes to the grid, which opens the editor, and the rest go to the editor
    // itself: for "L100" the grid gets "L" and the editor "100". Return then ends the entry. A
    // failed ASSERT leaves this helper but not the calling test, so callers check the cell
    // afterwards.
    static void typeLedger(frmmaptargetcodes& form, int row, const QString& keys)
    {
        form.fg1->setFocus();
        form.fg1->setCurrentCell(row, 2);
        QTest::keyClicks(form.fg1, keys.left(1));
        QWidget* editor = GridCellEditor::of(form.fg1)->editor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(TargetMappingTest, LedgersTypedFromTheTargetAreSavedPerDepartment)
{
    frmmaptargetcodes form;
    form.load();
    form.show();
    ASSERT_TRUE(form.targetLinked());
    EXPECT_EQ(form.fg1->rowCount(), 3) << "one empty row after the departments";
    const int pharmacy = rowOf(form, QStringLiteral("PH"));
    const int lab = rowOf(form, QStringLiteral("LAB"));
    EXPECT_EQ(form.fg1->item(lab, 2)->text(), u"L200");
    // PH has no mapping yet, so this entry adds one, while LAB keeps the L200 it was loaded with.
    typeLedger(form, pharmacy, QStringLiteral("L100"));
    EXPECT_EQ(form.fg1->item(pharmacy, 2)->text(), u"L100");
    // F6 answered No keeps the code.
    form.fg1->setCurrentCell(lab, 2);
    ui().expectMessage(QStringLiteral("Do you Want To Erase this Code"), MsgResult::No);
    QTest::keyClick(form.fg1, Qt::Key_F6);
    EXPECT_EQ(form.fg1->item(lab, 2)->text(), u"L200");
    // The empty row takes no code: no editor opens on it.
    form.fg1->setCurrentCell(2, 2);
    QTest::keyClicks(form.fg1, QStringLiteral("x"));
    EXPECT_EQ(GridCellEditor::of(form.fg1)->editor(), nullptr);
    press(form.Command1);
    // The two rows are PH with L100 and LAB with L200. The count alone would not show that GONE
    // went, as there were two rows before as well, so it is looked up separately below.
    EXPECT_EQ(countOf(QStringLiteral("maptarget")), 2);
    EXPECT_EQ(lookupField(QStringLiteral("dcode"), QStringLiteral("PH"), QStringLiteral("maptarget"), QStringLiteral("tcode")),
              u"L100");
    EXPECT_EQ(countOf(QStringLiteral("maptarget"), SqlFragment(QStringLiteral("dcode = 'GONE'"))), 0);
    // The main connection was never replaced.
    EXPECT_EQ(countOf(QStringLiteral("DMAST")), 2);
}

TEST_F(TargetMappingTest, WithoutTheTargetNoLedgerCanBeEntered)
{
    // Replaces the name given in SetUp with one for which no database was created. The message
    // comes up during load, so it is queued before the form is made.
    tune(QStringLiteral("sydsntarget"), QStringLiteral("nosuch"));
    ui().expectMessage(QStringLiteral("Please Make a DSN nosuch, Entries can't be Taken By Target"));
    frmmaptargetcodes form;
    form.load();
    form.show();
    ui().verifyDone();
    EXPECT_FALSE(form.targetLinked());
    const int pharmacy = rowOf(form, QStringLiteral("PH"));
    // The editor still opens, as typeLedger asserts, but the code finds no target ledger to match
    // and the cell ends up empty.
    typeLedger(form, pharmacy, QStringLiteral("L100"));
    EXPECT_EQ(form.fg1->item(pharmacy, 2)->text(), QString());
}

}  // namespace
}  // namespace vitalora::test
