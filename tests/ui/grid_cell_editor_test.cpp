// Editing grid cells in place through the shared contract: how each kind of editor opens, how the
// value comes back through the column's check, and the striping of grid rows.

#include "form_fixture.h"

#include "data/error.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Real key events are sent to a three-row grid on a form, and the outcome is read back from the
// cells, from editor() and from the cellEdited signal. A usual pass is goTo, a key on the grid to
// open the editor, keys into the editor, then Return, Escape, Tab or a focus change to end it.
// editor() is null while no edit is open, so it shows both opening and closing. The enumerators
// serve as column indexes and must keep the order of the literal rows in SetUp. The closing tests
// build views of their own, for a model that resets and for row striping.
enum Column { Name, Qty, Visit, Ward, Note };

class GridCellEditorTest : public FormTest {
protected:
    // The base SetUp comes first because add() and form() belong to that fixture; the form is
    // shown and the grid focused only once the columns are declared.
    void SetUp() override
    {
        FormTest::SetUp();
        grid = add<QTableWidget>(QStringLiteral("fgServices"));
        after = add<QLineEdit>(QStringLiteral("txtAfter"));
        grid->setRowCount(3);
        grid->setColumnCount(5);
        // The cells are picked for their edge cases: " Xray " has outer blanks to trim, Visit is
        // blank in row 0 and holds a date with a time in row 1, and Note has text that must
        // survive typing.
        const char* rows[3][5] = {{" Xray ", "12", "", "General", "read only"},
                                  {"ECG", "1", "05/Jan/2024 9:05", "ICU", ""},
                                  {"CBC", "2", "", "", ""}};
        // Blank cells get an item too, because cell() dereferences item() without a null check.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                grid->setItem(r, c, new QTableWidgetItem(QString::fromLatin1(rows[r][c])));
        // Note gets no setColumn call. The tests rely on that: typing there opens nothing, and Tab
        // passes over it.
        editing = new GridCellEditor(grid);
        editing->setColumn(Name, {CellEditorKind::FreeText, {}, {}, {}});
        editing->setColumn(Qty, {CellEditorKind::Plain, [](QWidget* parent) { return new ZevNum(parent); }, {}, {}});
        editing->setColumn(Visit, {CellEditorKind::Date, {}, {}, {}});
        editing->setColumn(Ward, {CellEditorKind::List, {}, {QStringLiteral("General"), QStringLiteral("ICU")}, {}});
        // With the form's own Enter and Tab handling installed, the keys sent to an editor also
        // show that the editor gets them before the form moves the focus.
        installFormKeys(form());
        showForm();
        focusOn(grid);
    }
    void goTo(int row, int column) { grid->setCurrentCell(row, column); }
    QString cell(int row, int column) const { return grid->item(row, column)->text(); }
    // Null when no edit is open and also when the open editor is not a line edit, so a null check
    // here covers both presence and type.
    QLineEdit* lineEditor() const { return qobject_cast<QLineEdit*>(editing->editor()); }

    QTableWidget* grid = nullptr;
    // A second control to take the focus, used to end an edit by leaving the grid.
    QLineEdit* after = nullptr;
    GridCellEditor* editing = nullptr;
};

TEST_F(GridCellEditorTest, TypingOnACellOpensItsEditorAsTheKindSays)
{
    // One spy covers all three edits below, so its count grows from 1 after the first to 3 at the
    // end.
    QSignalSpy edited(editing, &GridCellEditor::cellEdited);

    goTo(0, Name);   // free text: the trimmed text, then the typed character
    QTest::keyClick(grid, '7');
    ASSERT_NE(lineEditor(), nullptr);
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("Xray7"));
    // "Xray" has four characters and the typed 7 makes five, so the caret is at the end. With
    // nothing selected, the next key appends instead of replacing the text.
    EXPECT_EQ(lineEditor()->cursorPosition(), 5);
    EXPECT_EQ(lineEditor()->selectedText(), QString());
    EXPECT_EQ(lineEditor()->property("tag").toString(), QStringLiteral("0"));
    EXPECT_EQ(QApplication::focusWidget(), lineEditor());
    QTest::keyClick(lineEditor(), 'b');
    QTest::keyClick(lineEditor(), Qt::Key_Return);   // written back; Enter does not leave the grid
    EXPECT_EQ(editing->editor(), nullptr);
    EXPECT_EQ(cell(0, Name), QStringLiteral("Xray7b"));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.first().at(0).toModelIndex(), grid->model()->index(0, Name));

    goTo(0, Qty);    // plain: the typed character alone, caret after it
    QTest::keyClick(grid, '7');
    auto* number = qobject_cast<ZevNum*>(editing->editor());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), QStringLiteral("7"));
    EXPECT_EQ(number->cursorPosition(), 1);
    QTest::keyClick(number, '5');
    QTest::keyClick(number, Qt::Key_Enter);
    EXPECT_EQ(cell(0, Qty), QStringLiteral("75"));

    goTo(1, Ward);   // list: the cell's text; the typed character is dropped
    QTest::keyClick(grid, 'x');
    auto* list = qobject_cast<QComboBox*>(editing->editor());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), QStringLiteral("ICU"));
    // Index 0 is General, the first choice given to setColumn, so the cell changes from ICU to
    // General.
    list->setCurrentIndex(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(cell(1, Ward), QStringLiteral("General"));
    EXPECT_EQ(edited.count(), 3);
}

// A column's own editor, made with the grid, is the one every edit opens: filled from the cell,
// written back, and kept (hidden) when the edit ends, dropped or written, for the next one.
TEST_F(GridCellEditorTest, AKeptEditorOpensAtEveryEditAndOutlivesIt)
{
    // Made as a child of the viewport and hidden, so it is in place before any edit begins.
    auto* kept = new QLineEdit(grid->viewport());
    kept->setObjectName(QStringLiteral("txtedit"));
    kept->hide();
    GridColumnEditor name;
    name.kind = CellEditorKind::FreeText;
    name.widget = kept;
    editing->setColumn(Name, name);
    // Turns null if the widget is destroyed, which makes an unwanted deletion visible without
    // touching a dangling pointer.
    QPointer<QLineEdit> alive(kept);
    // Row 1 ends with Escape and the others with Return, so one pass covers a dropped edit between
    // two written ones and shows that no text carries over to the next cell.
    for (int row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        goTo(row, Name);
        QTest::keyClick(grid, 'z');
        ASSERT_EQ(editing->editor(), kept);
        EXPECT_EQ(kept->text(), cell(row, Name).trimmed() + u'z');
        QTest::keyClick(kept, row == 1 ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_EQ(editing->editor(), nullptr);
        // Runs any pending deleteLater now; otherwise the editor could still look alive here and
        // vanish later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(alive.isNull());
        EXPECT_TRUE(kept->isHidden());
    }
    EXPECT_EQ(cell(0, Name), QStringLiteral("Xrayz"));
    EXPECT_EQ(cell(1, Name), QStringLiteral("ECG"));
    EXPECT_EQ(cell(2, Name), QStringLiteral("CBCz"));
}

TEST_F(GridCellEditorTest, OpeningOnTheValueAndDateCells)
{
    goTo(2, Name);
    // F2 brings no character of its own, so the editor holds just the cell's text.
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_NE(lineEditor(), nullptr);
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("CBC"));
    QTest::keyClick(lineEditor(), Qt::Key_Escape);   // dropped
    EXPECT_EQ(editing->editor(), nullptr);

    goTo(1, Visit);
    // Return on the grid opens the editor as well. The cell text "05/Jan/2024 9:05" has a time,
    // and the date part alone is compared.
    QTest::keyClick(grid, Qt::Key_Return);
    auto* date = qobject_cast<QDateEdit*>(editing->editor());
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), QDate(2024, 1, 5));
    QTest::keyClick(date, Qt::Key_Escape);

    goTo(0, Visit);   // a blank cell opens on the current date
    // editGridCell opens the editor from code instead of from a key event, and its result tells
    // whether one opened.
    EXPECT_TRUE(editGridCell(grid, 32));
    date = qobject_cast<QDateEdit*>(editing->editor());
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), QDate::currentDate());
    date->setDate(QDate(2024, 2, 29));
    QTest::keyClick(date, Qt::Key_Return);
    // Compared as a date and not as text, so the check does not depend on how the cell writes it.
    EXPECT_EQ(grid->item(0, Visit)->data(Qt::EditRole).toDate(), QDate(2024, 2, 29));

    goTo(0, Note);   // not declared: never edited
    QTest::keyClick(grid, 'z');
    EXPECT_EQ(editing->editor(), nullptr);
    EXPECT_FALSE(editGridCell(grid, 32));
    EXPECT_EQ(cell(0, Note), QStringLiteral("read only"));
    // The Name column has a declared editor, but these flags leave out ItemIsEditable. Both the
    // column and the cell must allow an edit.
    grid->item(2, Name)->setFlags(Qt::ItemIsEnabled);   // a cell the model does not let edit
    goTo(2, Name);
    EXPECT_FALSE(editGridCell(grid, 'a'));
}

TEST_F(GridCellEditorTest, TheCheckCanChangeOrRefuseTheValue)
{
    QStringList seen;
    // The check gets the value by reference, so it can replace it, and returns false to refuse it.
    editing->setColumn(Name, {CellEditorKind::FreeText, {}, {},
                              [&](const QModelIndex& index, QVariant& value) {
                                  // Logged before the upper-casing, so the list holds the value as
                                  // it came from the editor.
                                  seen << value.toString();
                                  if (value.toString().isEmpty())
                                      return false;
                                  value = value.toString().toUpper();
                                  // Row 2 is refused after the value was already changed, which
                                  // proves that a refused change reaches neither the cell nor the
                                  // editor.
                                  return index.row() != 2;
                              }});
    QSignalSpy edited(editing, &GridCellEditor::cellEdited);

    goTo(1, Name);
    QTest::keyClick(grid, 's');
    QTest::keyClick(lineEditor(), Qt::Key_Return);
    // "ECG" plus the typed s reaches the check as "ECGs" and is stored as "ECGS".
    EXPECT_EQ(cell(1, Name), QStringLiteral("ECGS"));

    goTo(2, Name);   // refused on Enter: the editor stays open and the cell keeps its value
    QTest::keyClick(grid, 'x');
    QLineEdit* open = lineEditor();
    QTest::keyClick(open, Qt::Key_Return);
    EXPECT_EQ(editing->editor(), open);
    EXPECT_EQ(cell(2, Name), QStringLiteral("CBC"));

    focusOn(after);   // refused on leaving: the edit is dropped
    EXPECT_EQ(editing->editor(), nullptr);
    EXPECT_EQ(cell(2, Name), QStringLiteral("CBC"));
    // "CBCx" appears twice because the check runs on Enter and again on leaving. The second call
    // still sees the lower-case x, so the editor's text was untouched by the first.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ECGs"), QStringLiteral("CBCx"), QStringLiteral("CBCx")}));
    // Only the write to row 1 is signalled; the two refusals are silent.
    EXPECT_EQ(edited.count(), 1);

    // Leaving with an accepted value writes it.
    focusOn(grid);
    goTo(0, Name);
    QTest::keyClick(grid, 'q');
    focusOn(after);
    EXPECT_EQ(cell(0, Name), QStringLiteral("XRAYQ"));
}

TEST_F(GridCellEditorTest, TabWritesAndOpensTheNextEditableCell)
{
    goTo(0, Name);
    QTest::keyClick(grid, 'z');
    // Tab opens Qty on its stored value 12, as F2 would, with no typed character replacing it.
    QTest::keyClick(lineEditor(), Qt::Key_Tab);
    EXPECT_EQ(cell(0, Name), QStringLiteral("Xrayz"));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, Qty));
    auto* number = qobject_cast<ZevNum*>(editing->editor());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), QStringLiteral("12"));

    goTo(0, Ward);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(editing->editor(), Qt::Key_Tab);   // Note is not editable: on to the next row
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, Name));
    ASSERT_NE(lineEditor(), nullptr);
}

TEST_F(GridCellEditorTest, AGridWithoutTheEditorIsAnError)
{
    // No GridCellEditor was ever attached to this table.
    QTableWidget plain(2, 2);
    try {
        editGridCell(&plain, 32);
        // Reached only if the call returns normally, so a missing exception fails the test.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InvalidProcedureCall);
    }
}

// A view over a form's own data, shown anew (reset) whenever a cell is written.
class ResettingModel : public QAbstractTableModel {
public:
    // One string per row; rowCount follows the list's size.
    QStringList cells{QStringLiteral("1"), QStringLiteral("2")};
    int rowCount(const QModelIndex& = {}) const override { return int(cells.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(cells.value(index.row())) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The base class does not mark cells editable, so without this flag no editor would open.
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int) override
    {
        // The reset makes the view drop its current index, so whoever writes the cell must find it
        // again by row and column afterwards.
        beginResetModel();
        cells[index.row()] = value.toString();
        endResetModel();
        return true;
    }
};

TEST_F(GridCellEditorTest, ALockKeepsTheEditorShutAndAModelThatResetsKeepsTheCellAndTheFocus)
{
    ResettingModel model;
    auto* view = add<QTableView>(QStringLiteral("fgLines"));
    view->setModel(&model);
    view->show();
    auto* lines = new GridCellEditor(view);
    QList<int> asked;
    GridColumnEditor amount{CellEditorKind::Plain, [](QWidget* parent) {
                                auto* box = new ZevNum(parent);
                                box->setDecimals(2);
                                return box;
                            }, {}, {}};
    // Records each row it is asked about and lets only row 0 open, so the test can tell a refusal
    // from a question never put.
    amount.mayOpen = [&](const QModelIndex& index) {
        asked.append(index.row());
        return index.row() == 0;
    };
    lines->setColumn(0, amount);
    QSignalSpy edited(lines, &GridCellEditor::cellEdited);
    focusOn(view);

    view->setCurrentIndex(model.index(1, 0));
    QTest::keyClick(view->viewport(), '5');
    EXPECT_EQ(lines->editor(), nullptr) << "the locked row";
    // A single key press asks exactly once.
    EXPECT_EQ(asked, QList<int>{1});
    EXPECT_TRUE(view->hasFocus());

    view->setCurrentIndex(model.index(0, 0));
    QTest::keyClick(view->viewport(), '1');
    ASSERT_NE(lines->editor(), nullptr);
    QTest::keyClick(lines->editor(), '2');   // the caret stood behind the 1, not after the decimals
    QTest::keyClick(lines->editor(), Qt::Key_Return);
    EXPECT_EQ(model.cells[0], QStringLiteral("12"));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.first().at(0).toModelIndex(), model.index(0, 0)) << "the cell, found again after the reset";
    // The reset cleared the view's current cell, so this holds only because it was set again after
    // the write.
    EXPECT_EQ(view->currentIndex(), model.index(0, 0));
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(lines->editor(), nullptr);
}

TEST(StripeGridRows, ShadesEverySecondRowUpTo400UnlessAllRows)
{
    QStandardItemModel model(1000, 3);
    QTableView grid;
    grid.setModel(&model);
    // Reads column 2, the last one, so the shade must reach across the row. A cell with no
    // background yields a default black brush and counts as unshaded.
    const auto shaded = [&](int row) {
        return model.index(row, 2).data(Qt::BackgroundRole).value<QBrush>().color() == QColor(240, 240, 240);
    };
    stripeGridRows(&grid, false);
    EXPECT_TRUE(shaded(0));
    EXPECT_FALSE(shaded(1));
    // 398 is the last even row below the limit; 400 is even too but stays plain, which pins the
    // cut-off.
    EXPECT_TRUE(shaded(398));
    EXPECT_FALSE(shaded(399));
    EXPECT_FALSE(shaded(400));
    EXPECT_FALSE(shaded(998));
    // The same model is striped again without the limit: 998 is now shaded, while odd rows stay
    // plain.
    stripeGridRows(&grid, true);
    EXPECT_TRUE(shaded(998));
    EXPECT_FALSE(shaded(999));
}

}  // namespace
}  // namespace vitalora::test
