// User powers: the grid of all users and their powers, the Y/N entries in its cells, and the save
// that writes every row (inserting or updating) in one go.

#include "refusing_trigger.h"

#include "core/main_window.h"
#include "core/user_powers.h"
#include "core/user_powers_form.h"
#include "data/queries.h"
#include "ui/form_runner.h"
#include "ui/grid_cell_editor.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs the user powers form against a test database that holds two users, with keys and clicks
// standing in for the clerk. The fixture puts the users in; each form is then loaded, shown so
// that it takes key events, and edited through its cell editors. Results are read both from the
// cells and from the userpowers table, so a value merely displayed is told apart from one saved.
// The enumerators are the grid's column numbers, so their order has to follow the order of the
// headings.
enum Column { Users, OpdConc, ServName, OpdPanel, OpdDate, ModifyOpd };

class UserPowersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Inserted out of name order on purpose: the grid sorts by name, so the tests find NURSE
        // in row 0 and ZEV in row 1. Another user added here would change the row counts that the
        // tests expect.
        for (const char* name : {"zev", "nurse"})   // names stored in lower case
            executeQuery(SqlFragment(QStringLiteral("insert into userrole (username, role) values (?, 'USER')"),
                                     {QString::fromLatin1(name)}));
    }

    static QString power(const QString& user, const QString& column)
    {
        return lookupField(QStringLiteral("username"), user, QStringLiteral("userpowers"), column);
    }
    static int powerRows() { return int(countRows(QStringLiteral("*"), QStringLiteral("userpowers"))); }

    // Key events need an active window and the focus on the grid, so this comes after load() and
    // before enter(). The ASSERT leaves only this helper when it fails; the calling test goes on.
    static void show(PowerToUsers& form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.fg1->setFocus();
    }
    // Types the keys on the cell, then presses Enter in its editor.
    static void enter(PowerToUsers& form, int row, int column, const QString& keys)
    {
        form.fg1->setCurrentCell(row, column);
        // The first key goes to the grid and opens the editor, the rest go to the editor itself.
        // With "yes" the grid gets "y" and the editor "es"; with "y" only Enter is left to send.
        // The editor can therefore be fetched only after this line, and keys must not be empty.
        QTest::keyClicks(form.fg1, keys.left(1));
        auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(form.fg1)->editor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName(), u"txt");
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    static QString cell(const PowerToUsers& form, int row, int column) { return form.fg1->item(row, column)->text(); }
};

TEST_F(UserPowersTest, HeadingsAndColumnsTranslateBothWays)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"USERNAME", "USERS"},   {"OGIVECONCBYUSER", "OPD CONC."}, {"OCHSERVICENAME", "SERV. NAME"},
        {"ORQPANEL", "OPD PANEL"}, {"OCHDATE", "OPD DATE"},        {"OCHOPD", "MODIFY OPD"},
    };
    for (const auto& [column, heading] : pairs) {
        // Both lookups get lower case and must answer in capitals, so the match ignores case.
        EXPECT_EQ(powerHeading(QString::fromLatin1(column).toLower()), QString::fromLatin1(heading)) << column;
        EXPECT_EQ(powerColumn(QString::fromLatin1(heading).toLower()), QString::fromLatin1(column)) << heading;
    }
    // A name outside the table gives an empty string in either direction.
    EXPECT_EQ(powerHeading(QStringLiteral("ROLE")), u"");
    EXPECT_EQ(powerColumn(QStringLiteral("ROLE")), u"");

    // Case and surrounding blanks do not matter, and a blank entry is accepted, so a power may be
    // left unset. More than one letter is refused even when it starts with Y.
    const std::pair<const char*, bool> entries[] = {{"Y", true}, {"y", true}, {" n ", true}, {"", true},
                                                    {"  ", true}, {"yes", false}, {"X", false}, {"YN", false}};
    for (const auto& [text, accepted] : entries)
        EXPECT_EQ(isPowerEntry(QString::fromLatin1(text)), accepted) << text;
}

TEST_F(UserPowersTest, TheGridListsEveryUserInCapitalsWithTheStoredPowers)
{
    // The power row is in capitals while userrole holds "nurse", so the two must be matched
    // regardless of case. Only OCHDATE is filled; the other powers of the row have to show as
    // empty cells.
    executeQuery(SqlFragment(QStringLiteral("insert into userpowers (USERNAME, OCHDATE) values ('NURSE', 'Y')")));
    PowerToUsers form;
    form.load();
    EXPECT_EQ(form.windowTitle(), u"Power To Users");
    ASSERT_EQ(form.fg1->columnCount(), 6);
    QStringList headings;
    for (int c = 0; c < 6; ++c) {
        headings.append(form.fg1->horizontalHeaderItem(c)->text());
        EXPECT_EQ(form.fg1->columnWidth(c), 100);
    }
    EXPECT_EQ(headings, (QStringList{"USERS", "OPD CONC.", "SERV. NAME", "OPD PANEL", "OPD DATE", "MODIFY OPD"}));
    ASSERT_EQ(form.fg1->rowCount(), 2);
    EXPECT_EQ(cell(form, 0, Users), u"NURSE");
    EXPECT_EQ(cell(form, 1, Users), u"ZEV");
    EXPECT_EQ(cell(form, 0, OpdDate), u"Y");
    EXPECT_EQ(cell(form, 0, OpdConc), u"");
    EXPECT_EQ(cell(form, 1, OpdDate), u"") << "no row yet";
    EXPECT_FALSE(form.fg1->item(0, Users)->flags() & Qt::ItemIsEditable);
}

TEST_F(UserPowersTest, CellsTakeYOrNAndTheSaveWritesEveryRowOnce)
{
    {
        // The inner block destroys this form before the second one is made, so what the second
        // shows comes from the database.
        PowerToUsers form;
        form.load();
        show(form);
        enter(form, 0, OpdConc, QStringLiteral("y"));
        EXPECT_EQ(cell(form, 0, OpdConc), u"Y");
        EXPECT_EQ(form.fg1->currentColumn(), int(ServName)) << "on to the next cell";

        // "yes" is refused and the cell keeps its value.
        ui().expectMessage(QStringLiteral("Either Enter Y/N"));
        enter(form, 0, ServName, QStringLiteral("yes"));
        ASSERT_NE(GridCellEditor::of(form.fg1)->editor(), nullptr) << "the editor stays for another entry";
        // Escape in the editor drops the entry and leaves the form open, as the next steps need;
        // pressed on the grid it closes the form.
        QTest::keyClick(GridCellEditor::of(form.fg1)->editor(), Qt::Key_Escape);
        EXPECT_EQ(cell(form, 0, ServName), u"");

        // From the last column on to the first power of the next row.
        enter(form, 0, ModifyOpd, QStringLiteral("N"));
        // The move skips the name column: from row 0, column 5 to row 1, column 1.
        EXPECT_EQ(form.fg1->currentRow(), 1);
        EXPECT_EQ(form.fg1->currentColumn(), int(OpdConc));

        ui().expectMessage(QStringLiteral("Are You Sure You want To Save This Information"), MsgResult::No);
        form.Command1->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(powerRows(), 0);

        ui().expectMessage(QStringLiteral("Are You Sure You want To Save This Information"), MsgResult::Yes);
        form.Command1->click();
        EXPECT_FALSE(form.isVisible());
    }
    // Only NURSE was edited, yet ZEV gets a row too, with blank powers.
    EXPECT_EQ(powerRows(), 2);
    // The search is for "nurse" and finds the row whatever its case, so only the name read back
    // shows how it was stored.
    const Recordset rows = openRecordset(SqlFragment(QStringLiteral("select USERNAME from userpowers where USERNAME=?"),
                                                     {QStringLiteral("nurse")}));
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.value(0).toString(), u"NURSE") << "stored in capitals";
    EXPECT_EQ(power(QStringLiteral("NURSE"), QStringLiteral("OGIVECONCBYUSER")), u"Y");
    EXPECT_EQ(power(QStringLiteral("NURSE"), QStringLiteral("OCHOPD")), u"N");
    EXPECT_EQ(power(QStringLiteral("ZEV"), QStringLiteral("OCHOPD")), u"");

    // A second save updates the rows of the first.
    PowerToUsers again;
    again.load();
    show(again);
    EXPECT_EQ(cell(again, 0, OpdConc), u"Y");
    enter(again, 1, OpdPanel, QStringLiteral("y"));
    ui().expectMessage(QStringLiteral("Are You Sure"), MsgResult::Yes);
    again.Command1->click();
    // Both users had rows already, so a save that inserted again would give four.
    EXPECT_EQ(powerRows(), 2);
    EXPECT_EQ(power(QStringLiteral("ZEV"), QStringLiteral("ORQPANEL")), u"Y");
    EXPECT_EQ(power(QStringLiteral("NURSE"), QStringLiteral("OGIVECONCBYUSER")), u"Y");
}

TEST_F(UserPowersTest, ARefusedRowLeavesEveryRowUnwrittenAndTheFormOpen)
{
    // The refusal must hit the later row: NURSE's row is written by then, so a count of 0 shows
    // that it was rolled back. Refusing NURSE would prove nothing.
    refuseRowsOfUser(QStringLiteral("userpowers"), QStringLiteral("ZEV"));   // the second row in name order
    PowerToUsers form;
    form.load();
    show(form);
    enter(form, 0, OpdConc, QStringLiteral("y"));
    ui().expectMessage(QStringLiteral("Are You Sure"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("row refused"));
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(powerRows(), 0) << "the first user's row went back with the failure";
}

TEST_F(UserPowersTest, ExitAndEscapeCloseWithoutSavingAndTheFormOpensByName)
{
    for (bool escape : {false, true}) {
        PowerToUsers form;
        form.load();
        show(form);
        // Enter has already put the Y into the cell, so each way out leaves a real unsaved change
        // behind.
        enter(form, 0, OpdConc, QStringLiteral("y"));
        if (escape)
            QTest::keyClick(form.fg1, Qt::Key_Escape);
        else
            form.Command2->click();
        EXPECT_FALSE(form.isVisible()) << escape;
    }
    EXPECT_EQ(powerRows(), 0);

    registerMainWindowForms();
    // The steps are handed over before openForm, because a modal form holds up the call until
    // Command2 closes it.
    modal().expectForm(QStringLiteral("PowerToUsers"), [](QWidget* form) {
        EXPECT_EQ(static_cast<PowerToUsers*>(form)->fg1->rowCount(), 2);
        static_cast<PowerToUsers*>(form)->Command2->click();
    });
    openForm(QStringLiteral("PowerToUsers"), {}, true);
}

}  // namespace
}  // namespace vitalora::test
