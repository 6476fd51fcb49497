// The entry form on a test master (departments): a clerk browses, adds, edits and deletes; the
// hooks' answers; a refused save; Esc; the record list; the side grid; field checks and F3; the
// new-entry hand-back; a masked password; and a picture of the form.

#include "refusing_code.h"

#include "data/queries.h"
#include "masters/entry_dialogs.h"
#include "masters/entry_form.h"
#include "masters/master_hooks.h"
#include "ui/form_runner.h"
#include "ui/function_libraries.h"
#include "ui/grid_cell_editor.h"
#include "ui/search_list_form.h"
#include "ui/zev_num.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Fixture for the tests that drive the real form against the database. The three departments carry
// order numbers 3, 1 and 2, which differ from their code order, so a list sorted by the wrong
// column would show at once: D01 must come first although its order number is the highest.
class EntryFormTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The table is emptied first because the tests compare exact totals such as "Total
        // Entries: 3" and address list rows by number.
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM DMAST")));
        addDepartment(QStringLiteral("D01"), QStringLiteral("Cardiology"), 3);
        addDepartment(QStringLiteral("D02"), QStringLiteral("Casualty"), 1);
        addDepartment(QStringLiteral("D03"), QStringLiteral("Dental"), 2);
    }
    void TearDown() override
    {
        // The hooks and both function libraries outlive a single test, and many of the lambdas put
        // into them capture locals of the test body by reference. Left in place, they would be
        // called by the next test with references to variables that no longer exist.
        clearMasterHooks();
        globalFunc().clear();
        commFunc().clear();
        DbTest::TearDown();
    }

    // Writes straight to the table, past the form and its hooks. Main is fixed to 'Y' and type to
    // '1', so a test that wants to prove a typed value was stored has to type something else, as
    // the "N" for D10 does.
    static void addDepartment(const QString& code, const QString& name, double ordno)
    {
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO DMAST (code, name, Main, type, ordno) VALUES (?, ?, 'Y', '1', ?)"),
                                 {code, name, ordno}));
    }
    // Counting instead of testing for existence lets a test tell an update (still 1) from a second
    // insert (2) and from a refused save (0).
    static int rows(const QString& code)
    {
        return int(countRows(QStringLiteral("*"), QStringLiteral("DMAST"), SqlFragment(QStringLiteral("code = ?"), {code})));
    }
    // Reads the table, not the form's boxes, so a value left standing on screen can't pass for a
    // saved one. Numbers come back as text: order number 7 is compared with "7".
    static QString stored(const QString& code, const char* column)
    {
        return lookupField(QStringLiteral("code"), code, QStringLiteral("DMAST"), QString::fromLatin1(column));
    }

    // The department master as a definition: code (key), name, main flag, type (looked up in
    // DTYPE) and order number.
    std::unique_ptr<dbformgrid> open(const QString& rsettype = QStringLiteral("S"), bool grid = false)
    {
        FieldList fields;
        FldProps code;
        code.CAPTION = QStringLiteral("Code");
        code.fldname = QStringLiteral("code");
        code.key = true;
        // The check name is copied into the definition here. Changing the member after open() has
        // no effect on a form that already exists; a test sets it first and then opens.
        code.cvalidate = validation;
        addFieldDef(fields, code);
        FldProps name;
        name.CAPTION = QStringLiteral("Name");
        name.fldname = QStringLiteral("name");
        addFieldDef(fields, name);
        FldProps main;
        main.CAPTION = QStringLiteral("Is Main");
        main.fldname = QStringLiteral("Main");
        addFieldDef(fields, main);
        FldProps type;
        type.CAPTION = QStringLiteral("Type");
        type.fldname = QStringLiteral("type");
        type.mtable = QStringLiteral("DTYPE");
        addFieldDef(fields, type);
        FldProps order;
        order.CAPTION = QStringLiteral("Order ");
        order.fldname = QStringLiteral("ordno");
        addFieldDef(fields, order);
        SelectList select;
        addSelectColumn(select, QStringLiteral("*"));

        auto form = std::make_unique<dbformgrid>();
        form->fldcoll = fields;
        form->rsFields = select;
        // The opening order is by code, so the records run D01, D02, D03. The navigation and list
        // tests rely on those positions.
        form->deforder = QStringLiteral("code");
        form->Orders = QStringLiteral("code`name");
        form->tabname = QStringLiteral("DMAST");
        form->RSETTYPE = rsettype;
        form->MAXREC = maxrec;
        form->formCAPTION = QStringLiteral("Department Master");
        // The two columns differ in their type number, 0 for the room type and 1 for the rate. The
        // side grid test relies on this: the first opens the editor named "txtedit", the second
        // the one named "gridkvtext". Both name the same check, so one counter sees the
        // validations of both columns.
        if (grid) {
            form->hasGrid = true;
            addGridColumn(form->gridProps, QStringLiteral("Room Type"), true, {}, 10, 0, QStringLiteral("gridCheck"), {});
            addGridColumn(form->gridProps, QStringLiteral("Rate"), true, {}, 8, 1, QStringLiteral("gridCheck"), {});
        }
        // The definition is complete before the tag is set and the form is shown. The tag is also
        // the name under which hooks and side grid loaders are found, so it has to match the one
        // they were installed with.
        form->setTag(QStringLiteral("DMAST"));
        form->show();
        form->activateWindow();
        // Focus checks and typed keys need an active window, hence the wait. It is an EXPECT
        // because the ASSERT macros return without a value and can't stand in a function that
        // returns the form.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Enters text through key events, as a clerk would, so the box's own key handling takes part.
    // Selecting the old text first makes the typing replace it; otherwise "Cardiac Care" would be
    // added to "Oncology" instead of taking its place.
    static void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        QTest::keyClicks(box, text);
    }

    // Name of the check for the code field, read by open() while it builds the definition.
    QString validation;
    // Record limit handed to the form by open(). The default lies far above the three rows, so the
    // record list is shown unless a test lowers it.
    qint32 maxrec = 2000;
};

// One long session on a single form. The steps build on one another: the record renamed while
// browsing, the D10 added next and the edit of that same D10, so their order can't be changed
// freely.
TEST_F(EntryFormTest, AClerkBrowsesAddsAndEditsRecords)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), u"Department Master");
    // Text boxes and number boxes are counted separately, both from 1. Code, name, main flag and
    // type are Text0(1) to Text0(4), while the order number, the fifth field, is kvTextBox0(1).
    EXPECT_EQ(form->Text0(1)->text(), u"D01");
    EXPECT_EQ(form->kvTextBox0(1)->text(), u"3");
    EXPECT_EQ(form->Label0(1)->text(), u"Code");
    EXPECT_FALSE(form->Text0(1)->isEnabled()) << "browsing shows the fields read-only";
    EXPECT_EQ(form->lblrccount->text(), u"Total Entries: 3");
    EXPECT_TRUE(form->DataGrid1->isVisible());

    // The expectation is registered before the click because the message comes up inside click();
    // after it returns there would be nothing left to answer.
    ui().expectMessage(QStringLiteral("This is First record"));
    form->Back->click();
    EXPECT_EQ(form->STATUSLBL->text(), u"This is first record. Cannot move previous");
    EXPECT_EQ(form->Text0(1)->text(), u"D01");

    // Two steps lead from D01 to D03, the last record. The third click meets the end and must
    // leave D03 on the screen.
    form->Next->click();
    form->Next->click();
    EXPECT_EQ(form->Text0(2)->text(), u"Dental");
    ui().expectMessage(QStringLiteral("This is last record"));
    form->Next->click();
    EXPECT_EQ(form->STATUSLBL->text(), u" Cannot move further . This is last record ");
    EXPECT_EQ(form->Text0(1)->text(), u"D03");

    // A record changed elsewhere shows its new values when it is shown again.
    executeQuery(SqlFragment(QStringLiteral("update DMAST set name = 'Dentistry' where code = 'D03'")));
    // The form stands on D03 while the table changes under it. Going back to D02 and forward again
    // makes it read D03 afresh.
    form->Back->click();
    form->Next->click();
    EXPECT_EQ(form->Text0(2)->text(), u"Dentistry");

    // Add.
    form->New->click();
    // While adding, OK takes the place of New and the list frame disappears, so no other record
    // can be picked from it during the entry.
    EXPECT_TRUE(form->OK->isVisible());
    EXPECT_FALSE(form->New->isVisible());
    EXPECT_FALSE(form->fraList->isVisible());
    EXPECT_TRUE(form->addnew);
    EXPECT_EQ(form->Text0(1)->text(), u"");
    // A number box starts at 0 for a new record, where the text boxes start blank.
    EXPECT_EQ(form->kvTextBox0(1)->text(), u"0");
    EXPECT_EQ(QApplication::focusWidget(), form->Text0(1));
    type(form->Text0(1), QStringLiteral("D10"));
    type(form->Text0(2), QStringLiteral("Oncology"));
    // "N" differs from the 'Y' that the fixture writes, which makes the stored flag proof of the
    // typed value.
    type(form->Text0(3), QStringLiteral("N"));
    type(form->Text0(4), QStringLiteral("1"));
    type(form->kvTextBox0(1), QStringLiteral("7"));
    form->OK->click();
    // A successful save returns the form to browsing with the new record as the current one, so
    // Edit can follow without a search.
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Added");
    EXPECT_FALSE(form->addnew);
    EXPECT_FALSE(form->Text0(1)->isEnabled());
    EXPECT_EQ(form->Text0(2)->text(), u"Oncology") << "the fields keep the values just saved";
    EXPECT_EQ(rows(QStringLiteral("D10")), 1);
    EXPECT_EQ(stored(QStringLiteral("D10"), "Main"), u"N");
    EXPECT_EQ(stored(QStringLiteral("D10"), "ordno"), u"7");

    EXPECT_EQ(form->Text0(1)->text(), u"D10") << "the saved record is the current one";
    EXPECT_EQ(form->lblrccount->text(), u"Total Entries: 4") << "the list counts the saved row";

    // Edit the record shown: the code is locked and the focus lands on the first other field.
    form->Edit->click();
    // The code was defined as a key. It stays locked during an edit because the update finds its
    // row by it.
    EXPECT_FALSE(form->Text0(1)->isEnabled());
    EXPECT_TRUE(form->Text0(2)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->Text0(2));
    type(form->Text0(2), QStringLiteral("Cardiac Care"));
    form->OK->click();
    EXPECT_EQ(stored(QStringLiteral("D10"), "name"), u"Cardiac Care");
    // The edit must reach D10 alone. D03, shown just before the add, keeps its name, and D10 still
    // has one row, so the save was an update of the right record.
    EXPECT_EQ(stored(QStringLiteral("D03"), "name"), u"Dentistry");
    EXPECT_EQ(rows(QStringLiteral("D10")), 1);
}

// A failed save must not cost the clerk the typing: the form has to stay in adding mode, with its
// boxes open and filled, whether the save was started by OK or by Esc.
TEST_F(EntryFormTest, ASaveTheDatabaseRefusesLeavesTheFormAddingWithTheTypedValues)
{
    // Makes the database refuse this one code, so the failure comes from the save itself and not
    // from a check in the form.
    refuseCode(QStringLiteral("DMAST"), QStringLiteral("D11"));
    auto form = open();
    form->New->click();
    type(form->Text0(1), QStringLiteral("D11"));
    type(form->Text0(2), QStringLiteral("Refused"));
    type(form->Text0(3), QStringLiteral("Y"));
    ui().expectMessage(QStringLiteral("row refused"));
    form->OK->click();
    EXPECT_TRUE(form->addnew);
    EXPECT_TRUE(form->OK->isVisible());
    EXPECT_TRUE(form->Text0(1)->isEnabled());
    EXPECT_EQ(form->Text0(2)->text(), u"Refused");
    EXPECT_EQ(rows(QStringLiteral("D11")), 0);

    // Esc, Yes: the save is refused again and the form stays with the typed values.
    ui().expectMessage(QStringLiteral("Do you want to save data "), MsgResult::Yes);
    // One key press raises two messages in this order: first the question, then the refusal from
    // the save that Yes started.
    ui().expectMessage(QStringLiteral("row refused"));
    // The key goes to a text box, not to the form, which shows that Esc works from within a field.
    QTest::keyClick(form->Text0(2), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Text0(2)->text(), u"Refused");

    // Esc, No: the entry is cancelled and the form closes.
    ui().expectMessage(QStringLiteral("Do you want to save data "), MsgResult::No);
    QTest::keyClick(form->Text0(2), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(rows(QStringLiteral("D11")), 0);
}

// A hook's one-letter answer steers the form. "C" lets it carry on by itself, "R" keeps it where
// it is, "X" says the hook has done the work, and "E" reports an error and ends the entry.
TEST_F(EntryFormTest, TheHooksAnswersDecideWhatTheFormDoes)
{
    // Captured by reference below, so the test changes the hook's next answer by assigning to this
    // variable between clicks.
    QString okAnswer = QStringLiteral("R");
    QStringList asked;
    // Each lambda takes its own copy of the action pointer, since the loop variable ends with its
    // pass; the string literals it points to live on. The other captures are references to locals
    // declared before the form.
    for (const char* action : {"ADD", "EDIT", "OK", "EXIT"})
        installMasterHook(QStringLiteral("DMAST"), QString::fromLatin1(action), [&, action](QObject* form) {
            asked << QString::fromLatin1(action);
            EXPECT_EQ(static_cast<dbformgrid*>(form)->tag(), u"DMAST");
            return QString::fromLatin1(action) == u"OK" ? okAnswer : QStringLiteral("C");
        });
    auto form = open();
    form->New->click();
    type(form->Text0(1), QStringLiteral("D20"));
    // "R" leaves the entry open with the typed code in place, so the next OK can ask the hook
    // again.
    form->OK->click();
    EXPECT_TRUE(form->OK->isVisible()) << "R: the form stays adding";
    EXPECT_EQ(form->Text0(1)->text(), u"D20");

    okAnswer = QStringLiteral("X");
    // Stands in for the row a hook would have written. After "X" the form must not insert it
    // again, which is why the count is 1, and it fetches the name from the table, as no name was
    // typed.
    addDepartment(QStringLiteral("D20"), QStringLiteral("Saved by the hook"), 9);
    form->OK->click();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Saved");
    EXPECT_EQ(form->Text0(2)->text(), u"Saved by the hook") << "re-read by the code in the first box";
    EXPECT_EQ(rows(QStringLiteral("D20")), 1);

    okAnswer = QStringLiteral("E");
    form->Edit->click();
    // With "E" the form shows its own error message and goes back to browsing, even though the
    // edit was not saved.
    ui().expectMessage(QStringLiteral("Sorry there is some error, Changes are not saved, Pls try later"));
    form->OK->click();
    EXPECT_TRUE(form->New->isVisible());
    EXPECT_FALSE(form->addnew);

    // The "ADD" hook refuses: back to browsing, the fields disabled.
    installMasterHook(QStringLiteral("DMAST"), QStringLiteral("ADD"), [](QObject*) { return QStringLiteral("E"); });
    ui().expectMessage(QStringLiteral("Sorry there is some error, Pls try later"));
    form->New->click();
    EXPECT_TRUE(form->New->isVisible());
    EXPECT_FALSE(form->Text0(1)->isEnabled());

    form->Exit->click();
    EXPECT_FALSE(form->isVisible());
    // The order of calls, traced: New, OK answered "R", OK answered "X", Edit, OK answered "E",
    // Exit. The second New is missing because installing another hook for the same tag and action
    // replaced the recording one.
    EXPECT_EQ(asked, (QStringList{"ADD", "OK", "OK", "EDIT", "OK", "EXIT"}));
}

// The status line may claim a deletion just when the row is really gone, whatever the hook
// answers.
TEST_F(EntryFormTest, DeletingAsksAndOnlyADeletedRecordSaysSo)
{
    auto form = open();
    // No hook, read-only records: the form itself never deletes.
    ui().expectMessage(QStringLiteral("Are you sure you want to delete this record"), MsgResult::No);
    form->Delete->click();
    EXPECT_NE(form->STATUSLBL->text(), u"Record Deleted");
    // Even after Yes, a form opened with record type "S" refuses to delete without a hook, so two
    // messages follow one click and D01 stays.
    ui().expectMessage(QStringLiteral("Are you sure you want to delete this record"), MsgResult::Yes);
    ui().expectMessage(QStringLiteral("Sorry this entry cannot be deleted from here, Please contact vendor. "));
    form->Delete->click();
    EXPECT_EQ(rows(QStringLiteral("D01")), 1);

    // A hook that answers X after the user declined its own question.
    bool reallyDelete = false;
    // The hook answers "X" in both rounds and removes the row in the second one alone. The form
    // therefore can't go by the answer and has to find out whether the record still exists. No
    // question is registered here, because the hook takes it over.
    installMasterHook(QStringLiteral("DMAST"), QStringLiteral("DEL"), [&](QObject*) {
        if (reallyDelete)
            executeQuery(SqlFragment(QStringLiteral("delete from DMAST where code = 'D01'")));
        return QStringLiteral("X");
    });
    form->Delete->click();
    EXPECT_NE(form->STATUSLBL->text(), u"Record Deleted");
    reallyDelete = true;
    form->Delete->click();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Deleted");
    EXPECT_EQ(rows(QStringLiteral("D01")), 0);
}

TEST_F(EntryFormTest, AnUpdatableMasterDeletesThroughItsRecordsAndStepsOn)
{
    // With record type "U" the form deletes through its own records and needs no hook.
    auto form = open(QStringLiteral("U"));
    form->Next->click();
    form->Next->click();
    ui().expectMessage(QStringLiteral("Are you sure"), MsgResult::Yes);
    form->Delete->click();
    EXPECT_EQ(form->STATUSLBL->text(), u"Record Deleted");
    EXPECT_EQ(rows(QStringLiteral("D03")), 0);
    // D03 was the last record and nothing follows it, so the form falls back to D02.
    EXPECT_EQ(form->Text0(1)->text(), u"D02") << "the new last record";

    // Editing right after the deletion proves that the form's position and its boxes agree: the
    // save has to land on D02.
    form->Edit->click();
    type(form->Text0(2), QStringLiteral("Emergency"));
    form->OK->click();
    EXPECT_EQ(stored(QStringLiteral("D02"), "name"), u"Emergency");
}

TEST_F(EntryFormTest, EmptyTablesAndTheRecordListLimit)
{
    // Set before open(), which copies the limit into the form. Three records exceed 2 and hide the
    // list; with a limit of 3 they just fit, so the limit itself is still allowed.
    maxrec = 2;
    auto form = open();
    EXPECT_FALSE(form->DataGrid1->isVisible()) << "3 records above a limit of 2";
    maxrec = 3;
    auto within = open();
    EXPECT_TRUE(within->DataGrid1->isVisible());

    // The two forms above stay open while the table is emptied; the new one has no record to stand
    // on from the start.
    executeQuery(SqlFragment(QStringLiteral("DELETE FROM DMAST")));
    auto empty = open();
    EXPECT_EQ(empty->lblrccount->text(), u"Total Entries: 0");
    // These buttons need a current record, or a list to choose from. New has to stay usable, as it
    // is the one way to get a first record in.
    for (QPushButton* b : {empty->Delete, empty->Back, empty->Next, empty->Edit, empty->List})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(empty->New->isEnabled());
    EXPECT_EQ(empty->Text0(1)->text(), u"");
}

TEST_F(EntryFormTest, FieldChecksRunByNameAndF3AsksForALookup)
{
    QStringList seen;
    // The box is argument 1 of the call. The check may rewrite the text before it answers: "..x"
    // becomes D77, and the comparison with "BAD" then sees the new text and accepts it.
    globalFunc().add(QStringLiteral("chkCode"), [&](NamedCallArgs& args) {
        auto* box = qobject_cast<QLineEdit*>(argObject(args, 1));
        seen << box->text();
        if (box->text() == u"..x")
            box->setText(QStringLiteral("D77"));
        return QVariant(box->text() != u"BAD");
    });
    validation = QStringLiteral("chkCode");
    auto form = open();
    form->New->click();
    type(form->Text0(1), QStringLiteral("BAD"));
    QTest::keyClick(form->Text0(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->Text0(1)) << "a refused value keeps the focus";
    EXPECT_EQ(form->Text0(1)->text(), u"BAD");
    type(form->Text0(1), QStringLiteral("D50"));
    QTest::keyClick(form->Text0(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->Text0(2));

    // F3 puts "..x" in place of the D50 in the box and runs the check, which can take this text as
    // a request for a lookup.
    form->Text0(1)->setFocus();
    QTest::keyClick(form->Text0(1), Qt::Key_F3);
    EXPECT_EQ(form->Text0(1)->text(), u"D77") << "the check replaced the ..x";
    // Exactly three calls: a refused Return, an accepted Return and F3. The focus change that
    // follows the accepted Return must not run the check a second time.
    EXPECT_EQ(seen, (QStringList{"BAD", "D50", "..x"}));

    // A check name that no library knows refuses the value with a message.
    validation = QStringLiteral("chkMissing");
    auto other = open();
    other->New->click();
    type(other->Text0(1), QStringLiteral("D51"));
    ui().expectMessage(QStringLiteral("\"chkMissing\" is not available"));
    QTest::keyClick(other->Text0(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), other->Text0(1));
}

TEST_F(EntryFormTest, ANewEntryHandsItsCodeBackAndCloses)
{
    // Declared before the form, and so destroyed after it, because the form keeps a plain pointer
    // to this box.
    QLineEdit receiver;
    receiver.show();
    auto form = std::make_unique<dbformgrid>();
    {
        // open() serves here just to build the definition. Its field and column lists are copied,
        // then the helper form is closed and destroyed before the form under test is shown.
        auto prepared = open();
        form->fldcoll = prepared->fldcoll;
        form->rsFields = prepared->rsFields;
        prepared->close();
    }
    form->tabname = QStringLiteral("DMAST");
    form->setTag(QStringLiteral("DMAST"));
    form->newret = &receiver;
    EXPECT_FALSE(form->tmpnewvar);
    // Runs before show(), so the form appears already in adding mode and never browses.
    form->doNewEntry();
    form->show();
    EXPECT_TRUE(form->addnew);
    EXPECT_TRUE(form->tmpnewvar) << "the Initializing window was shown";
    type(form->Text0(1), QStringLiteral("D60"));
    type(form->Text0(3), QStringLiteral("Y"));
    form->OK->click();
    // The save does three things in this mode: it writes the row, puts the code into the receiving
    // box and closes the form.
    EXPECT_EQ(receiver.text(), u"D60");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(rows(QStringLiteral("D60")), 1);
}

TEST_F(EntryFormTest, TheSideGridIsPrimedByKeyAndKeepsOneEmptyRow)
{
    installSideGridLoader(QStringLiteral("DMAST"), [](QObject* object) {
        auto* form = static_cast<dbformgrid*>(object);
        // The loader keys its query on the first box, so the form must have filled that box with
        // the current code before it calls the loader.
        form->rsGrid = openRecordset(SqlFragment(QStringLiteral("select code, nobed from RTYPE where code = ?"),
                                                 {form->Text0(1)->text()}));
    });
    // Inserted before the form opens, so that the grid is filled for D01, the first record shown.
    executeQuery(SqlFragment(QStringLiteral("insert into RTYPE (code, name, nobed) values ('D01', 'General', 4)")));
    int checks = 0;
    globalFunc().add(QStringLiteral("gridCheck"), [&](NamedCallArgs&) {
        ++checks;
        return QVariant(true);
    });
    auto form = open(QStringLiteral("S"), true);
    QTableWidget* grid = form->MSHFlexGrid1;
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), u"Room Type");
    // Column size 10 at 125 twips each is 1250 twips; at 15 twips a pixel, whole-number division
    // gives 83.
    EXPECT_EQ(grid->columnWidth(0), 10 * 125 / 15);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), u"D01");
    EXPECT_EQ(grid->item(0, 1)->text(), u"4");
    EXPECT_FALSE(grid->isEnabled());

    form->Edit->click();
    // An ASSERT, since keys sent to a disabled grid would open no editor and the loop below would
    // test nothing.
    ASSERT_TRUE(grid->isEnabled());
    // The rate is typed twice, 5 and then 6, to show that a new value replaces the old one and
    // that validating the same cell again adds no further row.
    struct Case {
        int column;
        const char* keys;
        const char* cell;
    } const cases[] = {{0, "x", "x"}, {1, "5", "5"}, {1, "6", "6"}};
    for (const Case& c : cases) {
        grid->setFocus();
        grid->setCurrentCell(0, c.column);
        QTest::keyClicks(grid, QString::fromLatin1(c.keys));
        // The first typed key opens the editor over the cell. It is fetched anew on each pass
        // because the column decides which of the two editors is used.
        QWidget* editor = GridCellEditor::of(grid)->editor();
        ASSERT_NE(editor, nullptr) << c.keys;
        EXPECT_EQ(editor->objectName(), c.column == 0 ? u"txtedit" : u"gridkvtext");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(grid->item(0, c.column)->text(), QString::fromLatin1(c.cell)) << c.keys;
    }
    EXPECT_EQ(checks, 3);
    // Three accepted values leave the loaded row and a single empty row for the next entry.
    EXPECT_EQ(grid->rowCount(), 2) << "one empty row at the bottom, not one per validation";
}

// The definition sets no special flag for the password field, just its caption and column name.
// The form must mask the box, hide the list column and drop the field from the print by itself.
TEST_F(EntryFormTest, APasswordIsMaskedAndKeptOutOfTheList)
{
    FieldList fields;
    FldProps code;
    code.CAPTION = QStringLiteral("Code");
    code.fldname = QStringLiteral("code");
    addFieldDef(fields, code);
    FldProps passwd;
    passwd.CAPTION = QStringLiteral("Password");
    passwd.fldname = QStringLiteral("passwd");
    addFieldDef(fields, passwd);
    SelectList select;
    addSelectColumn(select, QStringLiteral("*"));
    executeQuery(SqlFragment(QStringLiteral("insert into CONSMAST (code, Name, passwd) values ('C1', 'Dr A', 'secret')")));
    dbformgrid form;
    form.fldcoll = fields;
    form.rsFields = select;
    form.tabname = QStringLiteral("CONSMAST");
    form.setTag(QStringLiteral("CONSMAST"));
    EXPECT_EQ(form.Text0(2)->echoMode(), QLineEdit::Password);
    // The select list is "*", so the position comes from the record set and not from the two
    // defined fields. A negative index would mean the column was not read, and the hidden check
    // would prove nothing.
    const int column = form.rs1.fieldIndex(QStringLiteral("passwd"));
    ASSERT_GE(column, 0);
    EXPECT_TRUE(form.DataGrid1->isColumnHidden(column));

    // "&Print" hands the master list print the columns without the password.
    ui().expectMessage(QStringLiteral("The master list print is not available yet."));
    // No form is registered under the print's name at first, so the click ends in a message. Once
    // one is registered, the same click passes it the values to print.
    form.cmdPrint->click();
    QVariantMap handed;
    registerForm(QStringLiteral("frmdbformPrint"), {[&](const QVariantMap& members) -> QWidget* {
                                                        handed = members;
                                                        return new QWidget;
                                                    },
                                                    {}});
    form.cmdPrint->click();
    EXPECT_EQ(handed.value(QStringLiteral("masterQry")).toString(), u"Select * from CONSMAST");
    EXPECT_TRUE(handed.value(QStringLiteral("FROMMASTERFORM")).toBool());
    const QVariantList columns = handed.value(QStringLiteral("mastercoll")).toList();
    // Of the two defined fields one remains, the code. The query text is still the full select;
    // the column list is what keeps the password off the print.
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns.at(0).toMap().value(QStringLiteral("csource")).toString(), u"code");
}

TEST_F(EntryFormTest, TheListAndTheRecordListChooseTheRecordShown)
{
    auto form = open();
    // The handler is registered before the click, because the list runs as a modal form and the
    // click returns after it has closed. Row 2, counted from 0 in code order, is D03.
    modal().expectForm(QStringLiteral("lISTfORM"), [](QWidget* w) {
        auto* list = static_cast<lISTfORM*>(w);
        list->grid()->setFocus();
        list->grid()->setCurrentIndex(list->grid()->model()->index(2, 0));
        QTest::keyClick(list->grid(), Qt::Key_Return);
    });
    form->List->click();
    EXPECT_EQ(form->Text0(1)->text(), u"D03");
    EXPECT_EQ(form->STATUSLBL->text(), u"Record displayed");
    EXPECT_TRUE(form->DataGrid1->isVisible());
    EXPECT_EQ(form->DataGrid1->currentIndex().row(), 2) << "the record list follows";

    // Selecting a row in the record list moves the form too, and Back then continues from there:
    // D02, then D01. List, buttons and record list all share one current record.
    form->DataGrid1->setCurrentIndex(form->DataGrid1->model()->index(1, 0));
    EXPECT_EQ(form->Text0(1)->text(), u"D02");
    form->Back->click();
    EXPECT_EQ(form->Text0(1)->text(), u"D01");
    EXPECT_EQ(form->DataGrid1->currentIndex().row(), 0);
}

TEST_F(EntryFormTest, F1ShowsTheComposedHelpWithTheMastersOwnText)
{
    auto form = open();
    form->hlp = QStringLiteral("Codes are eight letters long.");
    modal().expectForm(QStringLiteral("frmdbformHelp"), [](QWidget* w) {
        auto* help = static_cast<frmdbformHelp*>(w);
        EXPECT_EQ(help->windowTitle(), u"Help");
        // The help text is put together in a fixed order: the general introduction, the keys, and
        // last the master's own text.
        EXPECT_TRUE(help->hlpstr.startsWith(QStringLiteral("This screen is used to enter the required data \r\n\r\n")));
        EXPECT_TRUE(help->hlpstr.contains(QStringLiteral("Press Esc: to come out of this screen\r\n")));
        EXPECT_TRUE(help->hlpstr.endsWith(QStringLiteral("Codes are eight letters long.")));
        // Closes the help window, so the modal call can return. The Esc must end there and leave
        // the entry form open.
        QTest::keyClick(help, Qt::Key_Escape);
    });
    QTest::keyClick(form->Text0(1), Qt::Key_F1);
    EXPECT_TRUE(form->isVisible());

    // While browsing there is nothing to save, so no question is expected, unlike Esc during an
    // entry.
    QTest::keyClick(form->New, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "Esc while browsing closes the form";
}

// resizeme() is called directly after each resize, so the check doesn't depend on when a resize
// event arrives.
TEST_F(EntryFormTest, ALargeFormMovesTheListToTheRightEdgeAndAPictureOfIt)
{
    auto form = open(QStringLiteral("S"), true);
    form->resize(808, 640);   // 12120 twips wide: the design layout stays
    // Taken before resizeme() as the reference for a layout that must not move.
    const QPoint designed = form->fraList->pos();
    form->resizeme();
    EXPECT_EQ(form->fraList->pos(), designed);
    form->resize(1024, 640);
    form->resizeme();
    // QRect's right() is one less than left plus width, hence the + 1. The gap of 50 twips is 3
    // whole pixels, so the frame has to end at 1021.
    EXPECT_EQ(form->fraList->geometry().right() + 1, 1024 - 50 / 15);
    EXPECT_EQ(form->Shape2->geometry().bottom() + 1, 640);
    saveScreenshot(*form, QStringLiteral("masters_entry_form"));
}

}  // namespace
}  // namespace vitalora::test
