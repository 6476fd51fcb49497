// The single-choice search list driven as a user drives it: type-ahead, order buttons and
// direction, Find and Next, positioning on the typed code, accepting, memory of order and column
// widths, Add New through the function libraries, and master mode.

#include "search_list_fixture.h"

#include "data/queries.h"
#include "ui/function_libraries.h"
#include "ui/search_list_form.h"
#include "ui/tag_memo.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

class SearchListTest : public DepartmentsTest {
protected:
    // The list goes first, while the recordset and text box it points to still exist. The
    // libraries are shared by the whole program, and functions added by a test hold references to
    // its local variables, so they must not outlive it.
    void TearDown() override
    {
        list.reset();
        globalFunc().clear();
        commFunc().clear();
        DepartmentsTest::TearDown();
    }

    // Opens the list as the code lookup does, in check mode, over the departments ordered by the
    // order's column.
    void open(const QString& corder = QStringLiteral("name"), const QString& orderColumn = QStringLiteral("name"))
    {
        rows = openRecordset(SqlFragment(QStringLiteral("select code, name, ordno from DMAST order by ") + orderColumn +
                                         QStringLiteral(" ASC")));
        list = std::make_unique<lISTfORM>();
        // The list works on the test's own recordset, so moving in the grid or choosing another
        // order shows in rows, and the accepted choice is simply its current row.
        list->rs1 = &rows;
        // The same query without its ORDER BY, as the list reads the rows again in whichever order
        // is chosen.
        list->sqlquery = SqlFragment(QStringLiteral("select code, name, ordno from DMAST"));
        // In check mode accepting a row only hides the list, so its fields can still be read
        // afterwards.
        list->inchkfl = true;
        if (list->ordstr.isEmpty())
            list->ordstr = ordstr;
        list->corder = corder;
        list->prevvalue = prevvalue;
        list->TAGNAME = tagName;
        list->deflens = deflens;
        list->funccall = funccall;
        list->retcontrol = &receiver;
        // Loading uses the fields set above (orders, typed code, remembered name, widths), so they
        // have to be filled in before this call.
        list->formloadx();
        list->show();
    }

    // Looks a control up by type and object name, so renaming a control in the form breaks the
    // tests that use it.
    template <typename W>
    W* control(const QString& name) const
    {
        W* w = list->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString label(const char* name) const { return control<QLabel>(QString::fromLatin1(name))->text(); }
    QTableView* grid() const { return list->grid(); }
    QString currentCode() const { return rows.value(QStringLiteral("code")).toString(); }
    void type(const char* keys) { QTest::keyClicks(grid(), QString::fromLatin1(keys)); }
    // Grid rows count from 0 and recordset positions from 1: grid row 1 has to go with position 2.
    void expectGridOnRecordset() const { EXPECT_EQ(grid()->currentIndex().row() + 1, rows.absolutePosition()); }

    Recordset rows;
    std::unique_ptr<lISTfORM> list;
    QString ordstr = QStringLiteral("code`name");
    QString prevvalue;
    QString tagName;
    QString deflens;
    QString funccall;
    QLineEdit receiver;
};

TEST_F(SearchListTest, TypeAheadFindsTheRowAndEnterReturnsIt)
{
    open();
    EXPECT_EQ(label("Label3"), u"Current Order  name");
    EXPECT_EQ(label("lblreccount"), u"Total Entries: 6");
    // Each key extends the prefix and searches again: "ca" stops on Cardiology, and "cas" moves on
    // to Casualty.
    type("ca");
    EXPECT_EQ(currentCode(), u"D01");
    type("s");
    EXPECT_EQ(currentCode(), u"D02");
    EXPECT_EQ(label("Label1"), u"cas");
    expectGridOnRecordset();

    // "casx" would match nothing, so neither the prefix nor the row may change.
    type("x");
    EXPECT_EQ(label("Label1"), u"cas") << "a character that matches nothing is ignored";
    EXPECT_EQ(currentCode(), u"D02");
    QTest::keyClick(grid(), Qt::Key_Backspace);
    EXPECT_EQ(label("Label1"), u"ca");
    EXPECT_EQ(currentCode(), u"D02") << "Backspace does not move";

    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(currentCode(), u"D03") << "moving in the grid moves the rows";
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_FALSE(list->isVisible()) << "check mode hides the list";
    EXPECT_EQ(currentCode(), u"D03");
    EXPECT_FALSE(list->newadd);
}

TEST_F(SearchListTest, EscapeAndTheCloseBoxLeaveWithoutAChoiceAndF1ShowsHelp)
{
    open();
    // Set before the key press, because the message appears while the key is handled.
    ui().expectMessage(QStringLiteral("Press Esc oe Enter to come out of this screen"));
    QTest::keyClick(grid(), Qt::Key_F1);
    EXPECT_TRUE(list->isVisible());
    type("g");
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(list->isEscapePress);

    open();
    type("d");
    // Closing the window must count as leaving without a choice, or the opener would take the
    // current row as chosen.
    list->close();
    EXPECT_TRUE(list->isEscapePress);

    // The opposite case: Enter accepts, so the escape flag stays False.
    open();
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_FALSE(list->isEscapePress);
}

TEST_F(SearchListTest, OrderButtonsAndDirectionReadTheRowsAgain)
{
    ordstr = QStringLiteral("code`name`ordno");
    open();
    EXPECT_EQ(codes(rows), u"D01 D02 D03 D04 D05 d06");
    // Needed because codes() has just run the rows to their end.
    rows.moveFirst();
    // The buttons are numbered from 1 in the order of ordstr, so ordno, the third, is Command0_3;
    // Command0_0 stays hidden.
    auto* byOrdno = control<QPushButton>(QStringLiteral("Command0_3"));
    EXPECT_EQ(byOrdno->text(), u"&ordno");
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("Command0_0"))->isVisible());
    // Leaves a prefix behind, so that the check below can show the new order clearing it.
    type("ge");
    byOrdno->click();
    EXPECT_EQ(list->corder, u"ordno");
    EXPECT_EQ(label("Label3"), u"Current Order ordno");
    EXPECT_EQ(label("Label1"), u"") << "the prefix starts again";
    EXPECT_EQ(rows.absolutePosition(), 1);
    expectGridOnRecordset();
    EXPECT_EQ(codes(rows), u"D02 D03 D01 D05 D04 d06");

    control<QPushButton>(QStringLiteral("Command0_1"))->click();
    control<QRadioButton>(QStringLiteral("opdesc"))->click();
    EXPECT_EQ(list->ordtype, u"DESC");
    EXPECT_EQ(codes(rows), u"d06 D05 D04 D03 D02 D01");
    rows.moveFirst();
    // All six codes begin with D0, as letter case is ignored. In descending rows the last of them
    // is D01, the same row an ascending search gives.
    type("D0");
    EXPECT_EQ(currentCode(), u"D01") << "descending rows: the last of the matching run";
    type("4");
    EXPECT_EQ(currentCode(), u"D04");
    control<QRadioButton>(QStringLiteral("opasc"))->click();
    EXPECT_EQ(codes(rows), u"D01 D02 D03 D04 D05 d06");
}

TEST_F(SearchListTest, ARefusedReorderingKeepsTheRows)
{
    // The list offers the column unchecked, so it is the reading of the rows that fails. The old
    // order and the six rows must survive that.
    ordstr = QStringLiteral("code`name`nosuchcolumn");
    open();
    ui().expectMessage(QString());
    control<QPushButton>(QStringLiteral("Command0_3"))->click();
    EXPECT_EQ(list->corder, u"name");
    EXPECT_EQ(rows.recordCount(), 6);
    EXPECT_TRUE(grid()->isVisibleTo(list.get()));
}

TEST_F(SearchListTest, FindAndNextOnAnyColumn)
{
    open();
    auto* columns = control<QListWidget>(QStringLiteral("List1"));
    EXPECT_EQ(columns->currentItem()->text(), u"code") << "the first column is selected";
    auto* text = control<QLineEdit>(QStringLiteral("Text1"));
    auto* find = control<QPushButton>(QStringLiteral("seek"));
    auto* next = control<QPushButton>(QStringLiteral("cmdnext"));

    find->click();
    EXPECT_EQ(currentCode(), u"D01") << "a blank text does nothing";
    columns->setCurrentRow(1);
    QTest::keyClicks(text, QStringLiteral("g"));
    EXPECT_EQ(text->text(), u"g") << "typing in the text box does not drive type-ahead";
    EXPECT_EQ(label("Label1"), u"");
    // The match is at the start of the text: Cardiology and Gynaecology both contain a g, but the
    // first name beginning with one is General Ward.
    find->click();
    EXPECT_EQ(currentCode(), u"D05");
    expectGridOnRecordset();
    // Next goes on from the row after the current one, and so passes General Ward.
    next->click();
    EXPECT_EQ(currentCode(), u"d06");
    next->click();
    EXPECT_EQ(currentCode(), u"d06") << "Next on the last row searches that row again";
    text->setText(QStringLiteral("Z"));
    // A text that is not found gives a message, keeps the current row and leaves both buttons
    // usable.
    ui().expectMessage(QStringLiteral("Value not found"));
    next->click();
    EXPECT_EQ(currentCode(), u"d06");
    EXPECT_TRUE(find->isEnabled() && next->isEnabled());

    columns->setCurrentRow(2);
    text->setText(QStringLiteral("5"));
    find->click();
    EXPECT_EQ(currentCode(), u"D04") << "a number column finds the equal number";

    // Enter here doesn't search again; it accepts the row the last Find stopped on.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible()) << "Enter in the text box accepts the row";
    EXPECT_EQ(currentCode(), u"D04");
}

TEST_F(SearchListTest, OpensOnTheTypedCode)
{
    // The typed code is searched in the current order, here by name, so "gyn" finds Gynaecology
    // and not a code.
    prevvalue = QStringLiteral("gyn");
    open();
    EXPECT_EQ(currentCode(), u"d06");
    EXPECT_EQ(label("Label1"), u"gyn");
    expectGridOnRecordset();
    type("a");
    EXPECT_EQ(label("Label1"), u"gyna") << "type-ahead goes on from the typed code";

    // With no match the list opens on the first row with an empty prefix; keeping "zzz" would make
    // each further key fail.
    prevvalue = QStringLiteral("zzz");
    open();
    EXPECT_EQ(currentCode(), u"D01");
    EXPECT_EQ(label("Label1"), u"");
}

TEST_F(SearchListTest, ColumnWidthsFromSizesAndTheOpenersList)
{
    // A count, then pairs of column and width in twips, with columns counted from 0. Column 2 gets
    // 1500 twips, which is 100 pixels at 15 twips each; column 9 isn't in the grid and is passed
    // over.
    deflens = QStringLiteral("2~2~1500~9~3000");
    open();
    EXPECT_EQ(grid()->columnWidth(0), 64) << "code char(8): 960 twips";
    EXPECT_EQ(grid()->columnWidth(1), 300) << "name varchar(50): 4500 twips";
    EXPECT_EQ(grid()->columnWidth(2), 100) << "the opener's width, column counted from 0";
}

TEST_F(SearchListTest, RemembersItsOrderAndColumnWidths)
{
    tagName = QStringLiteral("DEPTLIST");
    open();
    control<QPushButton>(QStringLiteral("Command0_1"))->click();
    grid()->setColumnWidth(1, 200);
    QTest::keyClick(grid(), Qt::Key_Return);
    // Enter has only hidden the list, so it is unloaded before the remembered values are read.
    list->unload();
    EXPECT_EQ(readTagValue(QStringLiteral("DEPTLIST")).value_or(QString()), u"code");
    // Each width is kept under the list's name, a backtick and the column number, in twips: 200
    // pixels times 15 is 3000.
    EXPECT_EQ(readTagValue(QStringLiteral("DEPTLIST`1")).value_or(QString()), u"3000");
    EXPECT_EQ(grid()->property("tag").toString(), u"DEPTLIST");

    // The opener asks for the order name again, but the remembered code takes its place.
    open();
    EXPECT_EQ(list->corder, u"code");
    EXPECT_EQ(label("Label3"), u"Current Order code");
    EXPECT_EQ(codes(rows), u"D01 D02 D03 D04 D05 d06");
    EXPECT_EQ(grid()->columnWidth(1), 200);
    rows.moveFirst();
    // The rows look the same by code and by name, so this is the real check: no name begins with
    // d04.
    type("d04");
    EXPECT_EQ(currentCode(), u"D04") << "type-ahead follows the remembered order";

    // A remembered order the list no longer offers is passed over.
    list.reset();
    // rate isn't among the offered orders, so the opener's own order, name, stands.
    rememberTagValue(QStringLiteral("DEPTLIST"), QStringLiteral("rate"));
    open();
    EXPECT_EQ(list->corder, u"name");
}

TEST_F(SearchListTest, ACurrentOrderNotOfferedGetsAButtonAndManyOrdersFit)
{
    ordstr = QStringLiteral("code");
    // ordno isn't in ordstr, so it gets the button after code; typing 4 then finds the department
    // whose ordno is 4.
    open(QStringLiteral("ordno"), QStringLiteral("ordno"));
    EXPECT_EQ(control<QPushButton>(QStringLiteral("Command0_2"))->text(), u"&ordno");
    type("4");
    EXPECT_EQ(currentCode(), u"D05");

    QStringList many;
    for (int i = 1; i <= 30; ++i)
        many.append(QStringLiteral("code||c%1").arg(i));
    ordstr = many.join(QLatin1Char('`'));
    open(QStringLiteral("c1"), QStringLiteral("code"));
    // The pattern leaves out the hidden Command0_0 and takes in 10 to 30 by their first digit. The
    // current order c1 is one of the captions, so no 31st button appears.
    EXPECT_EQ(list->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^Command0_[1-9]"))).size(), 30);
}

TEST_F(SearchListTest, ANameGivenTwiceFailsTheLoadAndRemembersNothing)
{
    // CODE repeats code, as names are compared without letter case. The load fails with an error,
    // and nothing may be stored under the list's name, not even when the list is destroyed.
    ordstr = QStringLiteral("code`name`CODE");
    tagName = QStringLiteral("DEPTLIST");
    EXPECT_THROW(open(), Error);
    list.reset();
    EXPECT_FALSE(readTagValue(QStringLiteral("DEPTLIST")));
}

TEST_F(SearchListTest, AddNewCallsTheFunctionByNameOnEitherLibrary)
{
    QVariantList seen;
    // Plays the part of an entry form: it adds the row, puts the new code in the opener's text box
    // and closes the list, reaching both through the arguments.
    const auto addDepartmentFunction = [&](NamedCallArgs& args) {
        seen = args;
        addDepartment(QStringLiteral("D07"), QStringLiteral("Neurology"), 7);
        requireArg<QLineEdit>(args, 2)->setText(QStringLiteral("d07"));
        requireArg<QWidget>(args, 0)->close();
        return QVariant();
    };
    commFunc().add(QStringLiteral("addnewDept"), addDepartmentFunction);
    // Written in other letters than the registered name, since lookup ignores letter case.
    funccall = QStringLiteral("ADDNEWDEPT");
    open();
    auto* add = control<QPushButton>(QStringLiteral("addnew"));
    EXPECT_TRUE(add->isVisible());
    add->click();
    EXPECT_TRUE(list->newadd);
    EXPECT_FALSE(list->isVisible()) << "the function closed the list";
    EXPECT_EQ(receiver.text(), u"d07");
    // The function gets four arguments by position: the list, an empty object, the opener's text
    // box and an empty value. Functions written for this call depend on that order.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(argObject(seen, 0), list.get());
    EXPECT_EQ(argObject(seen, 1), nullptr);
    EXPECT_EQ(argObject(seen, 2), &receiver);
    EXPECT_FALSE(seen[3].isValid());

    // GlobalFunc comes first; a failing function or a name neither library has leaves newadd False
    // and says what failed.
    int globalCalls = 0;
    // The return type is spelled out because a body that only throws would otherwise be taken to
    // return nothing.
    globalFunc().add(QStringLiteral("addnewDept"), [&](NamedCallArgs&) -> QVariant {
        ++globalCalls;
        throw Error(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    });
    open();
    ui().expectMessage(QStringLiteral("Object variable or With block variable not set"));
    control<QPushButton>(QStringLiteral("addnew"))->click();
    EXPECT_EQ(globalCalls, 1);
    EXPECT_FALSE(list->newadd);
    // The function of the same name in the other library closes the list, so a list still open
    // shows that it was not tried after the failure.
    EXPECT_TRUE(list->isVisible());

    funccall = QStringLiteral("addnothing");
    open();
    ui().expectMessage(QStringLiteral("Object doesn't support this property or method"));
    control<QPushButton>(QStringLiteral("addnew"))->click();
    ui().verifyDone();
    EXPECT_FALSE(list->newadd);

    // Without a function name there is nothing to call, so the button is hidden.
    funccall.clear();
    open();
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("addnew"))->isVisible());
}

TEST_F(SearchListTest, MasterModeReordersTheFormsOwnRecordset)
{
    // Opened for editing, as a master form holds its rows, and in the order named by corder below.
    rows = openRecordset(SqlFragment(QStringLiteral("select * from DMAST order by code")), adOpenKeyset,
                         adLockOptimistic);
    list = std::make_unique<lISTfORM>();
    list->rs1 = &rows;
    list->ordstr = QStringLiteral("code`name");
    list->RSETTYPE = QStringLiteral("U");
    list->sqlquery = SqlFragment(QStringLiteral("select * from DMAST"));
    list->corder = QStringLiteral("code");
    // In this mode the list is only shown, without the formloadx call and check mode that the code
    // lookup uses.
    list->FROMMASTERFORM = true;
    list->show();
    // The second order, name, has to be in force before typing, as "den" matches the name Dental
    // but no code.
    control<QPushButton>(QStringLiteral("Command0_2"))->click();
    type("den");
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->corder, u"name");
    EXPECT_EQ(currentCode(), u"D03");
    ASSERT_TRUE(rows.isUpdatable()) << "RSETTYPE U reopens the rows for update";
    rows.setValue(QStringLiteral("name"), QStringLiteral("Dentistry"));
    rows.update();
    // Read back from the table itself, to show that the edit went through the reordered recordset
    // and reached the database.
    EXPECT_EQ(lookupField(QStringLiteral("code"), QStringLiteral("D03"), QStringLiteral("DMAST"), QStringLiteral("name")),
              u"Dentistry");
}

}  // namespace
}  // namespace vitalora::test
