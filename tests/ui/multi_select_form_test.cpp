// The multiple-select picker driven as a user drives it: marking rows with Enter and clicks, Select
// All and Un Select All, group selection through the condition prompt, Find, type-ahead, re-sorting,
// the editable column, pre-selection, Add, memory of order and column widths, load failures, and
// the codes coming back through validateCode.

#include "search_list_fixture.h"
#include "support/screenshot.h"

#include "data/queries.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/function_libraries.h"
#include "ui/grid_cell_editor.h"
#include "ui/multi_select_form.h"
#include "ui/short_list_form.h"
#include "ui/tag_memo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// Drives the multiple-select picker with simulated keys and clicks over a small department table
// and checks the codes it hands back, its labels and its cursor. A test sets the picker's inputs
// in the fixture's fields first and then calls open, which reads the rows, builds a MULSEL, wires
// it to the rows and to the chosen collection and shows it. After that, keys go to the grid, and
// the results are read from two sides: the chosen collection the opener would see and the marks
// held by the picker's model. Expected messages and modal forms are queued before the key that
// raises them. Two tests go without open: one shows the condition prompt alone, the other lets
// validateCode open the picker.
class MultiSelectTest : public DepartmentsTest {
protected:
    void SetUp() override
    {
        DepartmentsTest::SetUp();
        // validateCode reaches the picker through this hook, so the test that goes through
        // validateCode depends on it; the tests using open build MULSEL directly.
        installMultiSelectPicker(showMultiSelectPicker);
    }
    void TearDown() override
    {
        // The picker holds raw pointers to rows and chosen, so it goes first, before the base
        // class takes down what the rows were read from.
        picker.reset();
        // Functions registered by a test capture that test's locals by reference and must not stay
        // callable after it has ended.
        globalFunc().clear();
        installMultiSelectPicker(nullptr);
        DepartmentsTest::TearDown();
    }

    // Opens the picker as validateCode does, over the departments in the order's column.
    void open(const QString& currord = QStringLiteral("name"))
    {
        // The previous picker still points at rows, so it is destroyed before rows is assigned
        // again. The chosen collection is not emptied here.
        picker.reset();
        // currord goes into the statement as plain text, so a list such as "code, name" or an
        // expression such as "ordno * 2" works as an order too; ASC then applies to its last term.
        rows = openRecordset(SqlFragment(query + QStringLiteral(" order by ") + currord + QStringLiteral(" ASC")));
        picker = std::make_unique<MULSEL>();
        picker->EDITCOL = editColumn;
        picker->coll_AlreadySelectedItemsinCaseofMultiple = preselected;
        picker->TAGNAME = tagName;
        // The query is passed without its order clause, because the picker reads the rows again in
        // another order when an order button is clicked.
        picker->QUERY = SqlFragment(query);
        picker->addfunc = addfunc;
        picker->currord = currord;
        picker->ordstr = ordstr;
        picker->codefld = codefld;
        picker->rs2 = &rows;
        picker->retcoll = &chosen;
        picker->deflens = deflens;
        // Loading happens here, so every input above must be set by now. If it throws, show is not
        // reached, and the half-loaded picker stays until the next open or TearDown drops it.
        picker->formuse();
        picker->show();
    }

    template <typename W>
    W* control(const QString& name) const
    {
        // A non-fatal check is used because the fatal ASSERT macros cannot appear in a function
        // that returns a value.
        W* w = picker->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString label(const char* name) const { return control<QLabel>(QString::fromLatin1(name))->text(); }
    QTableView* grid() const { return picker->grid(); }
    int currentRow() const { return grid()->currentIndex().row(); }
    int currentColumn() const { return grid()->currentIndex().column(); }
    // Codes in the order they entered the collection, which is the order of marking and not that
    // of the grid.
    QString chosenCodes() const
    {
        QStringList codes;
        for (const auto& entry : chosen)
            codes.append(entry.value);
        return codes.join(QLatin1Char(' '));
    }
    // Codes of the marked rows from top to bottom. Comparing this with chosenCodes shows whether
    // the model's marks and the opener's collection agree: preselecting D05 and then D02 gives
    // "D02 D05" here but "D05 D02" there.
    QString markedCodes() const
    {
        QStringList codes;
        for (int row = 0; row < picker->model()->rowCount(); ++row)
            if (picker->model()->isMarked(row))
                codes.append(picker->model()->code(row));
        return codes.join(QLatin1Char(' '));
    }
    // Keys are sent to the grid whichever widget has the focus; tests that type into the search
    // box or a cell editor address that widget themselves.
    void key(Qt::Key k) { QTest::keyClick(grid(), k); }
    void type(const char* keys) { QTest::keyClicks(grid(), QString::fromLatin1(keys)); }
    void clickRow(int row)
    {
        // visualRect answers in viewport coordinates, so the click goes to the viewport; sent to
        // the grid itself it would be off by the size of the headers.
        const QRect cell = grid()->visualRect(picker->model()->index(row, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The picker is declared after rows and chosen, so it is also destroyed before them if
    // TearDown has not done so.
    Recordset rows;
    Collection<QString> chosen;
    std::unique_ptr<MULSEL> picker;
    // Three data columns. The mark column comes after them, which makes four headings, or five
    // when an edit column stands in between.
    QString query = QStringLiteral("select code, name, ordno from DMAST");
    // Orders are separated by back-quotes, and the nth one gets the button Command0_n: with
    // "code`name`ordno", Command0_3 sorts by ordno.
    QString ordstr = QStringLiteral("code`name");
    // When set, the order is remembered under this name and a column's width under the name, a
    // back-quote and the column number, as in "DEPTPICK`1".
    QString tagName;
    QString deflens;
    QString codefld;
    QString addfunc;
    // Null means the grid has no editable column; otherwise the values typed there are returned
    // here, keyed by row code.
    Collection<QVariant>* editColumn = nullptr;
    Collection<QString>* preselected = nullptr;
};

TEST_F(MultiSelectTest, EnterAndClicksMarkAndUnmarkRows)
{
    open();
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(currentColumn(), 1) << "formuse puts the cursor on row 1, column 1";
    EXPECT_EQ(picker->model()->data(grid()->currentIndex(), Qt::BackgroundRole).value<QColor>(), kCurrentCellBack);
    EXPECT_EQ(picker->model()->headerData(picker->model()->markColumn(), Qt::Horizontal).toString(), u"");

    key(Qt::Key_Return);
    EXPECT_EQ(chosenCodes(), u"D01");
    EXPECT_EQ(currentRow(), 1) << "marking moves the cursor down";
    EXPECT_EQ(currentColumn(), 1);
    // A marked row gets no background of its own: once the cursor has left, the cell is white
    // again and the mark shows as the asterisk and the text colour.
    EXPECT_EQ(picker->model()->data(picker->model()->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(picker->model()->data(picker->model()->index(0, picker->model()->markColumn())).toString(), u"*");
    key(Qt::Key_Return);
    EXPECT_EQ(chosenCodes(), u"D01 D02");
    EXPECT_EQ(label("LBLSELECTED"), u"Cardiology , Casualty");

    // The last row: marked, and the cursor stays on it; unmarking keeps the cursor too.
    grid()->setCurrentIndex(picker->model()->index(5, 1));
    key(Qt::Key_Return);
    EXPECT_EQ(currentRow(), 5);
    EXPECT_EQ(chosenCodes(), u"D01 D02 d06");
    key(Qt::Key_Return);
    EXPECT_EQ(currentRow(), 5);
    EXPECT_EQ(chosenCodes(), u"D01 D02");

    // D01 was marked by the first Enter, so this click unmarks it and the cursor stays. The click
    // on row 3 marks, so the cursor moves on to row 4.
    clickRow(0);
    EXPECT_EQ(chosenCodes(), u"D02") << "a click toggles the row";
    EXPECT_EQ(currentRow(), 0);
    clickRow(3);
    EXPECT_EQ(chosenCodes(), u"D02 D04");
    EXPECT_EQ(currentRow(), 4);
    EXPECT_EQ(label("LBLSELECTED"), u"Casualty , ENT") << "grid order";

    // Marking clears the typed prefix; unmarking keeps it.
    type("ge");
    EXPECT_EQ(label("Label1"), u"ge");
    key(Qt::Key_Return);
    EXPECT_EQ(label("Label1"), u"");
    EXPECT_EQ(chosenCodes(), u"D02 D04 D05");
    // This relies on the prefix having been cleared: added to "ge" it would make "geca", which
    // matches no name. "ca" finds Cardiology, Down moves to the marked Casualty, and Enter unmarks
    // D02.
    type("ca");
    EXPECT_EQ(currentRow(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(chosenCodes(), u"D04 D05");
    EXPECT_EQ(label("Label1"), u"ca");
}

TEST_F(MultiSelectTest, SelectAllAndUnSelectAllSkipBlankCodes)
{
    addDepartment(QStringLiteral("D99"), QStringLiteral("Zz no code"), 9);
    // The query turns D99 into a single space, so the row is there with a name but a blank code.
    // Its name sorts last, which puts it on row 6.
    query = QStringLiteral("select case when code = 'D99' then ' ' else code end as code, name, ordno from DMAST");
    open();
    // "d" lands on Dental in column 1, and Right moves to column 2, so the checks below can tell a
    // kept column from a reset one.
    type("d");
    key(Qt::Key_Right);
    ASSERT_EQ(currentColumn(), 2);
    control<QPushButton>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(chosenCodes(), u"D01 D02 D03 D04 D05 d06");
    EXPECT_EQ(markedCodes(), u"D01 D02 D03 D04 D05 d06");
    EXPECT_EQ(currentRow(), 5) << "the last row marked";
    EXPECT_EQ(currentColumn(), 2) << "in the cursor's column";
    EXPECT_EQ(label("LBLSELECTED"), u"Cardiology , Casualty , Dental , ENT , General Ward , Gynaecology");

    // Moves off row 5, so that finding the cursor there again proves that clearing moved it.
    key(Qt::Key_Up);
    control<QPushButton>(QStringLiteral("Command3"))->click();
    EXPECT_EQ(chosenCodes(), u"");
    EXPECT_EQ(markedCodes(), u"");
    EXPECT_EQ(currentRow(), 5) << "the last row cleared: the blank code is passed over";
    EXPECT_EQ(label("LBLSELECTED"), u"");

    // From row 5 down to row 6, the one with the blank code.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(chosenCodes(), u"") << "a row without a code cannot be chosen";
}

TEST_F(MultiSelectTest, GroupSelectionThroughTheConditionPrompt)
{
    open();
    // Marks D01 beforehand: the condition below does not match Cardiology, so D01 in the result
    // shows that group selection adds to the marks and does not replace them.
    key(Qt::Key_Return);
    // The prompt is modal and F6 returns only after it has closed, so its handler is queued before
    // the key is sent.
    modal().expectForm(QStringLiteral("frmShortList"), [](QWidget* form) {
        auto* prompt = static_cast<frmShortList*>(form);
        EXPECT_EQ(prompt->windowTitle(), u"ShortList");
        ASSERT_EQ(prompt->txtfld->count(), 3);
        EXPECT_EQ(prompt->txtfld->itemText(1), u"name");
        EXPECT_EQ(prompt->txoperator->count(), 4);
        EXPECT_EQ(prompt->txoperator->itemText(2), u"<=");
        // The prompt counts as abandoned from the start; only Command1 turns quit off, so every
        // other way out leaves the selection alone.
        EXPECT_TRUE(prompt->quit);
        // The leading space and the capitals check that the typed field name still finds the
        // column "name".
        prompt->txtfld->setCurrentText(QStringLiteral(" NAME"));
        prompt->txoperator->setCurrentText(QStringLiteral(">="));
        // The comparison ignores case: "Dental" >= "d" must hold, though by character code a
        // capital D comes before a small one. Cardiology and Casualty stay out.
        QTest::keyClicks(prompt->txval, QStringLiteral("d"));
        prompt->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    key(Qt::Key_F6);
    EXPECT_EQ(chosenCodes(), u"D01 D03 D04 D05 d06");
    EXPECT_EQ(picker->model()->data(picker->model()->index(4, 0), Qt::ForegroundRole).value<QColor>(), kMarkedText);
    EXPECT_EQ(label("LBLSELECTED"), u"Cardiology , Dental , ENT , General Ward , Gynaecology");

    // Left by the close box or "&Back": nothing more is marked.
    control<QPushButton>(QStringLiteral("Command3"))->click();
    modal().expectForm(QStringLiteral("frmShortList"), [](QWidget* form) {
        auto* prompt = static_cast<frmShortList*>(form);
        prompt->txtfld->setCurrentText(QStringLiteral("name"));
        // Field and value are filled in before closing, so nothing but quit keeps the condition
        // from being applied.
        prompt->txval->setText(QStringLiteral("C"));
        prompt->close();
        EXPECT_TRUE(prompt->quit);
    });
    // Second handler, for the second F6; the two are used in the order they were queued.
    modal().expectForm(QStringLiteral("frmShortList"), [](QWidget* form) {
        auto* prompt = static_cast<frmShortList*>(form);
        prompt->txtfld->setCurrentText(QStringLiteral("name"));
        prompt->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    });
    key(Qt::Key_F6);
    key(Qt::Key_F6);
    EXPECT_EQ(chosenCodes(), u"");
}

TEST_F(MultiSelectTest, TheConditionPromptOffersFieldsAndReportsHowItWasLeft)
{
    Recordset data = openRecordset(SqlFragment(QStringLiteral("select code, name from DMAST")));
    frmShortList prompt;
    // The field list is filled from these rows, so they are set before the prompt is shown.
    prompt.rsdata = &data;
    prompt.show();
    EXPECT_EQ(prompt.txtfld->itemText(0), u"code");
    EXPECT_TRUE(prompt.txoperator->isEditable()) << "other operators can be typed";
    prompt.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_FALSE(prompt.quit);
    EXPECT_FALSE(prompt.isVisible());

    // No rows are given here: the prompt can be shown and left without them.
    frmShortList closed;
    closed.show();
    closed.close();
    EXPECT_TRUE(closed.quit);
    frmShortList escaped;
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_TRUE(escaped.quit);
    EXPECT_FALSE(escaped.isVisible());
}

TEST_F(MultiSelectTest, FindSearchesTheChosenColumnAfterTheCurrentRow)
{
    open();
    auto* column = control<QComboBox>(QStringLiteral("cmbSearchon"));
    ASSERT_EQ(column->count(), 4) << "every heading, the mark column's blank one too";
    EXPECT_EQ(column->currentText(), u"code");
    // Heading 1 is the name column.
    column->setCurrentIndex(1);
    auto* text = control<QLineEdit>(QStringLiteral("txtSearchText"));
    // The search ignores case and looks anywhere in the text. From row 0, "G" first hits General
    // Ward on row 4, then Gynaecology on row 5, then wraps round to the g inside Cardiology.
    text->setText(QStringLiteral("G"));
    key(Qt::Key_F3);
    EXPECT_EQ(currentRow(), 4);
    EXPECT_EQ(currentColumn(), 1);
    control<QPushButton>(QStringLiteral("cmdSearch"))->click();
    EXPECT_EQ(currentRow(), 5);
    key(Qt::Key_F3);
    EXPECT_EQ(currentRow(), 0) << "round to the first rows: Cardiology holds a g";

    text->setText(QStringLiteral("gynae"));
    key(Qt::Key_F3);
    EXPECT_EQ(currentRow(), 5);
    // Only row 5 holds "gynae" and the cursor is already on it, so the search runs through the
    // other rows and reports a miss.
    ui().expectMessage(QStringLiteral("Not found"));
    key(Qt::Key_F3);
    EXPECT_EQ(currentRow(), 5) << "the current row is never examined";

    text->clear();
    key(Qt::Key_F3);
    EXPECT_EQ(currentRow(), 0) << "an empty text finds the next row";

    // A search column that is no heading: nothing happens.
    column->addItem(QStringLiteral("nothing"));
    column->setCurrentIndex(column->count() - 1);
    text->setText(QStringLiteral("a"));
    key(Qt::Key_F3);
    EXPECT_EQ(currentRow(), 0);
}

TEST_F(MultiSelectTest, TypeAheadOnTheCurrentOrder)
{
    open();
    type("g");
    EXPECT_EQ(currentRow(), 4);
    EXPECT_EQ(currentColumn(), 1);
    type("y");
    EXPECT_EQ(currentRow(), 5);
    type("x");
    EXPECT_EQ(label("Label1"), u"gy") << "a character that matches nothing is dropped";
    key(Qt::Key_Backspace);
    EXPECT_EQ(label("Label1"), u"g");
    EXPECT_EQ(currentRow(), 5) << "Backspace does not move";
    // The first Backspace removes the "g"; the second meets an empty prefix and does no harm.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(label("Label1"), u"");
    EXPECT_EQ(chosenCodes(), u"") << "printable keys do not mark";
    type(" ");
    EXPECT_EQ(chosenCodes(), u"") << "nor does the space bar";
    // Leaves the prefix empty whether or not the space was kept.
    key(Qt::Key_Backspace);

    // Typing into the search box drives the type-ahead too, and the box keeps the text.
    auto* text = control<QLineEdit>(QStringLiteral("txtSearchText"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("den"));
    EXPECT_EQ(text->text(), u"den");
    EXPECT_EQ(label("Label1"), u"den");
    EXPECT_EQ(currentRow(), 2);

    // An order on several columns has no type-ahead; an order that is no column says so.
    open(QStringLiteral("code, name"));
    grid()->setFocus();
    type("e");
    EXPECT_EQ(label("Label1"), u"");
    EXPECT_EQ(currentRow(), 0);
    open(QStringLiteral("ordno * 2"));
    // The text includes the trailing space of the picker's message.
    ui().expectMessage(QStringLiteral("Search criteria ordno * 2 not found "));
    type("e");
}

TEST_F(MultiSelectTest, ReSortingKeepsTheMarks)
{
    ordstr = QStringLiteral("code`name`ordno");
    open();
    EXPECT_EQ(label("Label3"), u"Current Order  name");
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("Command0_0"))->isVisible());
    auto* byOrdno = control<QPushButton>(QStringLiteral("Command0_3"));
    EXPECT_EQ(byOrdno->text(), u"&ordno");
    // Marks D01 and moves to row 1; two Downs then reach row 3, so the second Enter marks D04.
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(chosenCodes(), u"D01 D04");
    // Leaves a prefix standing, so the empty label after the re-sort shows that changing the order
    // clears it.
    type("ge");

    byOrdno->click();
    EXPECT_EQ(picker->corder, u"ordno");
    EXPECT_EQ(label("Label3"), u"Current Order ordno");
    EXPECT_EQ(label("Label1"), u"");
    EXPECT_EQ(codes(rows), u"D02 D03 D01 D05 D04 d06");
    // D01 has moved from row 0 to row 2 and D04 from row 3 to row 4, so the marks follow the codes
    // and not the row numbers.
    EXPECT_EQ(markedCodes(), u"D01 D04");
    EXPECT_EQ(chosenCodes(), u"D01 D04");
    EXPECT_EQ(label("LBLSELECTED"), u"Cardiology , ENT");
    EXPECT_EQ(grid()->columnWidth(1), 233) << "the widths stay";

    // The marks of the new rows toggle as any other.
    grid()->setCurrentIndex(picker->model()->index(2, 1));
    key(Qt::Key_Return);
    EXPECT_EQ(chosenCodes(), u"D04");
    type("4");
    EXPECT_EQ(currentRow(), 3) << "type-ahead on the new order";
}

TEST_F(MultiSelectTest, TheEditableColumnsValuesReachTheOpener)
{
    Collection<QVariant> quantities;
    // An entry from before, which must be gone at the end: the final count of 2 covers only the
    // two values typed below.
    quantities.add(QStringLiteral("left by the opener"));
    editColumn = &quantities;
    open();
    auto* model = picker->model();
    // code, name and ordno are columns 0 to 2, the editable column is 3 and the mark column is 4.
    ASSERT_EQ(model->columnCount(), 5);
    EXPECT_EQ(model->editColumn(), 3);
    // At 15 twips to the pixel, 400 twips are 26.7 pixels, rounded to 27.
    EXPECT_EQ(grid()->columnWidth(3), 27) << "400 twips";
    GridCellEditor* cells = GridCellEditor::of(grid());
    ASSERT_NE(cells, nullptr);

    // A digit opens the editor on that digit.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    ASSERT_EQ(currentColumn(), 3);
    type("5");
    ASSERT_NE(cells->editor(), nullptr);
    EXPECT_EQ(cells->editor()->property("tag").toString(), u"3");
    // The "5" that opened the editor is already in it, so adding "0" gives 50.
    QTest::keyClicks(cells->editor(), QStringLiteral("0"));
    QTest::keyClick(cells->editor(), Qt::Key_Return);
    EXPECT_EQ(cells->editor(), nullptr);
    EXPECT_EQ(model->cellText(0, 3), u"50");
    EXPECT_EQ(chosenCodes(), u"") << "keys in the edit column do not mark";
    EXPECT_EQ(label("Label1"), u"") << "nor search";

    // Enter opens it on the cell's value; the values follow their rows through a re-sort.
    key(Qt::Key_Return);
    ASSERT_NE(cells->editor(), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(cells->editor())->text(), u"50");
    QTest::keyClick(cells->editor(), Qt::Key_Escape);
    EXPECT_TRUE(picker->isVisible()) << "Escape only drops the edit";
    control<QPushButton>(QStringLiteral("Command0_1"))->click();
    EXPECT_EQ(model->cellText(0, 3), u"50");

    // F5 while the editor is open writes its value first.
    key(Qt::Key_Down);
    grid()->setCurrentIndex(model->index(3, 3));
    type("7");
    ASSERT_NE(cells->editor(), nullptr);
    // The key goes to the open editor and not to the grid, so the "7" is still uncommitted when F5
    // arrives.
    QTest::keyClick(cells->editor(), Qt::Key_F5);
    EXPECT_FALSE(picker->isVisible());
    // Rows whose cell was left empty give no entry.
    ASSERT_EQ(quantities.count(), 2);
    EXPECT_EQ(quantities.item(QStringLiteral("D01")).toString(), u"50");
    EXPECT_EQ(quantities.item(QStringLiteral("D04")).toString(), u"7");
}

TEST_F(MultiSelectTest, PreSelectedCodesOpenMarked)
{
    Collection<QString> before;
    // Matched without regard to case or the trailing space, so it comes back as D05. "zz" matches
    // no row and is dropped, and the second D02 adds nothing.
    before.add(QStringLiteral("d05 "));
    before.add(QStringLiteral("D02"));
    before.add(QStringLiteral("zz"));
    before.add(QStringLiteral("D02"));
    preselected = &before;
    open();
    EXPECT_EQ(chosenCodes(), u"D05 D02") << "as the rows spell them, each once";
    EXPECT_EQ(markedCodes(), u"D02 D05");
    EXPECT_EQ(label("LBLSELECTED"), u"Casualty , General Ward");
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(currentColumn(), 1);
}

TEST_F(MultiSelectTest, HelpEscapeAndTheCloseBox)
{
    open();
    ui().expectMessage(QStringLiteral("To Select a particular entry just click on it, or  press enter on that row."));
    key(Qt::Key_F1);
    EXPECT_EQ(ui().messages().last(), multiSelectHelpText());
    key(Qt::Key_Escape);
    EXPECT_TRUE(picker->isVisible()) << "Escape does nothing";
    EXPECT_EQ(picker->windowTitle(), u"Search Form");
    EXPECT_EQ(control<QPushButton>(QStringLiteral("Command1"))->text(), u"&Ok");
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("cmdAdd"))->isVisible()) << "no add function";
    key(Qt::Key_Return);
    picker->close();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(chosenCodes(), u"D01") << "the close box returns what is marked";
}

TEST_F(MultiSelectTest, AddCallsTheFunctionAndReadsTheRowsAgain)
{
    QVariantList seen;
    globalFunc().add(QStringLiteral("addDept"), [&](NamedCallArgs& args) {
        seen = args;
        // The row is inserted while the picker waits for the function, so the reading that follows
        // must find it as the seventh.
        addDepartment(QStringLiteral("D07"), QStringLiteral("Neurology"), 7);
        return QVariant();
    });
    // Spaces and capitals differ from the registered name on purpose: the lookup ignores both.
    addfunc = QStringLiteral(" ADDDEPT ");
    open();
    key(Qt::Key_Return);
    type("ge");
    auto* add = control<QPushButton>(QStringLiteral("cmdAdd"));
    ASSERT_TRUE(add->isVisible());
    add->click();
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(argObject(seen, 0), picker.get());
    EXPECT_FALSE(seen[1].isValid());
    EXPECT_EQ(rows.recordCount(), 7);
    EXPECT_EQ(picker->model()->rowCount(), 7);
    EXPECT_EQ(label("Label1"), u"");
    EXPECT_EQ(markedCodes(), u"D01");

    // A failing function is logged (when logging is on) and the picker stays open.
    globalFunc().add(QStringLiteral("addDept"), [&](NamedCallArgs&) -> QVariant {
        throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    });
    add->click();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(rows.recordCount(), 7);
}

TEST_F(MultiSelectTest, RemembersItsOrderAndColumnWidths)
{
    tagName = QStringLiteral("DEPTPICK");
    open();
    EXPECT_EQ(grid()->property("tag").toString(), u"DEPTPICK");
    control<QPushButton>(QStringLiteral("Command0_1"))->click();
    grid()->setColumnWidth(1, 200);
    key(Qt::Key_F5);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(readTagValue(QStringLiteral("DEPTPICK")).value_or(QString()), u"code");
    // 200 pixels at 15 twips each are stored as 3000.
    EXPECT_EQ(readTagValue(QStringLiteral("DEPTPICK`1")).value_or(QString()), u"3000");

    // The remembered "code" wins over the order the opener passes.
    open(QStringLiteral("name"));
    EXPECT_EQ(picker->corder, u"code");
    EXPECT_EQ(label("Label3"), u"Current Order code");
    EXPECT_EQ(grid()->columnWidth(1), 200);
    type("d05");
    EXPECT_EQ(currentRow(), 4) << "type-ahead follows the remembered order";

    // A remembered order the picker does not offer never reaches the statement.
    picker.reset();
    // Stored before opening, since the picker reads its remembered order while loading. This text
    // is not among the orders in ordstr, so the opener's order is used.
    rememberTagValue(QStringLiteral("DEPTPICK"), QStringLiteral("name; drop table DMAST"));
    open();
    EXPECT_EQ(picker->corder, u"name");
    EXPECT_EQ(label("Label3"), u"Current Order  name");
}

TEST_F(MultiSelectTest, LoadFailures)
{
    // formuse throws out of open. The unfinished picker is dropped by the next open.
    codefld = QStringLiteral("nosuchcolumn");
    EXPECT_THROW(open(), Error) << "a code column the rows lack";
    // The code column is found despite the spaces and capitals, and the names then serve as codes.
    codefld = QStringLiteral(" NAME ");
    open();
    key(Qt::Key_Return);
    EXPECT_EQ(chosenCodes(), u"Cardiology");

    codefld.clear();
    // "code" and "CODE" are the same key, as keys ignore case.
    ordstr = QStringLiteral("code`name||Name`CODE||Code again");
    try {
        open();
        FAIL() << "an order given twice";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::DuplicateKey);
    }

    // A remembered order that fails is shown with its details, and the picker opens.
    registerForm(QStringLiteral("frmDetailError"), {[](const QVariantMap&) -> QWidget* {
                                                        auto* form = new QDialog;
                                                        form->setObjectName(QStringLiteral("frmDetailError"));
                                                        return form;
                                                    },
                                                    {}});
    // The missing column is offered as an order here, so the remembered value passes the check
    // against ordstr and fails only when the rows are read.
    ordstr = QStringLiteral("code`name`nosuchcolumn");
    tagName = QStringLiteral("DEPTPICK");
    rememberTagValue(tagName, QStringLiteral("nosuchcolumn"));
    ui().expectMessage(QString());
    modal().expectForm(QStringLiteral("frmDetailError"), [](QWidget* form) { form->close(); });
    open();
    // After the failure the picker falls back to the opener's order and the rows already read in
    // it.
    EXPECT_EQ(picker->corder, u"name");
    EXPECT_EQ(codes(rows), u"D01 D02 D03 D04 D05 d06");
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbSearchon"))->count(), 4) << "the later steps ran";
}

TEST_F(MultiSelectTest, SelectedTextMovesToTheScrollingBoxAbove330Characters)
{
    executeQuery(SqlFragment(QStringLiteral("DELETE FROM DMAST")));
    // Seven names of 40 characters and the separators make 298 characters; an eighth name of 29
    // makes 330, one of 30 makes 331.
    for (int i = 1; i <= 7; ++i)
        addDepartment(QStringLiteral("X%1").arg(i), QStringLiteral("%1").arg(i).repeated(40), i);
    addDepartment(QStringLiteral("Y29"), QString(29, QLatin1Char('y')), 8);
    addDepartment(QStringLiteral("Z30"), QString(30, QLatin1Char('z')), 9);
    open(QStringLiteral("ordno"));
    // Marking moves the cursor down, so eight Enters mark rows 0 to 7 and leave it on row 8, Z30.
    // The text is 298 + 3 for the separator + 29 = 330, the longest the label still shows.
    for (int i = 0; i < 8; ++i)
        key(Qt::Key_Return);
    auto* box = control<QPlainTextEdit>(QStringLiteral("TXTLIST"));
    auto* shown = control<QLabel>(QStringLiteral("LBLSELECTED"));
    EXPECT_EQ(shown->text().size(), 330);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(box->isVisible());

    key(Qt::Key_Return);   // Z30 marked
    // Z30 is the last row, so the cursor stayed there; Y29 is one row up. Swapping the two gives
    // 298 + 3 + 30 = 331, one over the limit.
    grid()->setCurrentIndex(picker->model()->index(7, 1));
    key(Qt::Key_Return);   // Y29 unmarked
    EXPECT_EQ(box->toPlainText().size(), 331);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown->text(), box->toPlainText()) << "both hold the text";
}

TEST_F(MultiSelectTest, ChosenCodesComeBackThroughValidateCode)
{
    auto quantities = std::make_shared<Collection<QVariant>>();
    CodeLookup lookup;
    // No department has this code, so validateCode has to open the picker.
    lookup.code = QStringLiteral("zz");
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("DMAST");
    lookup.listQuery = SqlFragment(QStringLiteral("select code, name from DMAST"));
    lookup.orderField = QStringLiteral("name");
    lookup.orderChoices = QStringLiteral("code`name");
    lookup.multiSelect = true;
    lookup.listCaption = QStringLiteral("Select Department");
    lookup.editColumns = quantities;
    modal().expectForm(QStringLiteral("MULSEL"), [](QWidget* form) {
        auto* picker = static_cast<MULSEL*>(form);
        EXPECT_EQ(picker->windowTitle(), u"Select Department");
        // Marks Gynaecology, the last row, so the cursor stays. "den" then finds Dental; marking
        // it moves the cursor to ENT, and that is why the quantity typed next belongs to D04.
        QTest::keyClicks(picker->grid(), QStringLiteral("gy"));
        QTest::keyClick(picker->grid(), Qt::Key_Return);
        QTest::keyClicks(picker->grid(), QStringLiteral("den"));
        QTest::keyClick(picker->grid(), Qt::Key_Return);
        // The list query has only two columns, so one step right of column 1 is already the
        // editable one.
        QTest::keyClick(picker->grid(), Qt::Key_Right);
        QTest::keyClicks(picker->grid(), QStringLiteral("3"));
        // The digit opened an editor that took the focus, so Return goes to it and commits the
        // value before F5 closes the picker.
        QTest::keyClick(picker->grid()->focusWidget(), Qt::Key_Return);
        QTest::keyClick(picker->grid(), Qt::Key_F5);
    });
    EXPECT_EQ(validateCode(lookup), u"d06") << "the first code marked";
    ASSERT_EQ(lookup.selectedCodes->count(), 1);
    // Positions count from 1. The first code was returned directly, and only the rest wait here.
    EXPECT_EQ(lookup.selectedCodes->item(1), u"D03");
    ASSERT_EQ(quantities->count(), 1);
    EXPECT_EQ(quantities->item(QStringLiteral("D04")).toString(), u"3") << "the row the cursor moved to";
    EXPECT_EQ(validateCode(lookup), u"D03") << "the next code, without the picker";

    // Closed without a mark: nothing comes back.
    modal().expectForm(QStringLiteral("MULSEL"), [](QWidget* form) { form->close(); });
    lookup.code = QStringLiteral("zz");
    // The waiting codes are used up by now, so the picker opens again, and closing it unmarked
    // gives an empty code.
    EXPECT_EQ(validateCode(lookup), u"");
}

TEST_F(MultiSelectTest, ThePictureShowsTheMarkedRowsAndTheCurrentCell)
{
    ordstr = QStringLiteral("code`name`ordno");
    open();
    // Marks row 0, then row 2, and "ge" puts the cursor on row 4. Row 2 is thus marked but not
    // current, and row 4 current but not marked, so the two looks can be checked apart.
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    type("ge");
    const QImage picture = QImage(saveScreenshot(*picker, QStringLiteral("MULSEL")));
    ASSERT_FALSE(picture.isNull());
    // The picture covers the whole picker while visualRect counts from the grid's viewport, so the
    // rectangles are shifted by the viewport's position.
    const QPoint origin = grid()->viewport()->mapTo(picker.get(), QPoint(0, 0));
    const QRect current = grid()->visualRect(grid()->currentIndex()).translated(origin);
    EXPECT_EQ(currentRow(), 4);
    // The style draws its focus frame over the cell's background.
    const QColor shown = picture.pixelColor(current.right() - 4, current.center().y());
    // Only a clear lean towards blue is asked for, not the exact colour. The point near the right
    // edge keeps clear of the left-hand text.
    EXPECT_TRUE(shown != QColor(Qt::white) && shown.blue() > shown.red() + 20) << shown.name().toStdString();
    const QRect marked = grid()->visualRect(picker->model()->index(2, 1)).translated(origin);
    EXPECT_EQ(picture.pixelColor(marked.right() - 4, marked.center().y()), QColor(Qt::white));
    bool markedText = false;
    // Smoothed glyph edges blend with the white, so one pixel of the pure colour along the middle
    // of the cell is enough.
    for (int x = marked.left(); x < marked.right() && !markedText; ++x)
        markedText = picture.pixelColor(x, marked.center().y()) == kMarkedText;
    EXPECT_TRUE(markedText) << "the marked row's text in its colour";
}

}  // namespace
}  // namespace vitalora::test
