// The multi-row updater: cells edited in place mark their rows, "&Ok" writes only those rows, the
// searches, the double-click function, a disabled OK, and the entry form's "&Grid View".

#include "support/test_database.h"

#include "data/queries.h"
#include "masters/entry_form.h"
#include "masters/master_hooks.h"
#include "masters/multi_update_form.h"
#include "ui/function_libraries.h"
#include "ui/grid_cell_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Runs the multi-row updater over three DMAST rows and checks which of them reach the database.
// SetUp stores D01 to D03, fields describes the grid's columns, prepare opens the form on them,
// edit types into a cell through its editor, and stored reads the result from the table rather
// than from the grid. The tests cover saving, searching and the double-click function on a form
// they open themselves, then reach the same form through the entry form's button.
class MultiUpdateTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM DMAST")));
        // The rows start alike, with name 'old' and ordno 1, so a different value read later shows
        // that something wrote to that row.
        for (const char* code : {"D01", "D02", "D03"})
            executeQuery(SqlFragment(QStringLiteral("INSERT INTO DMAST (code, name, Main, ordno) VALUES (?, 'old', 'Y', 1)"),
                                     {QString::fromLatin1(code)}));
    }
    void TearDown() override
    {
        // The double-click test registers a function that holds a reference to a local variable of
        // that test. Clearing the registry here keeps it from outliving that variable.
        globalFunc().clear();
        clearMasterHooks();
        DbTest::TearDown();
    }

    // The order of the definitions is the order of the grid columns: 0 code, 1 name, 2 Main, 3
    // ordno. The tests address cells by these numbers, so a field inserted in between shifts them.
    static FieldList fields(const QString& doubleClick = {})
    {
        FieldList list;
        FldProps code;
        code.fldname = QStringLiteral("code");
        code.key = true;
        addFieldDef(list, code);
        FldProps name;
        name.fldname = QStringLiteral("name");
        addFieldDef(list, name);
        FldProps main;
        main.fldname = QStringLiteral("Main");
        // Main refuses typing but can still carry a function, which Return on the cell runs.
        main.iseditable = false;
        main.dblclickfunction = doubleClick;
        addFieldDef(list, main);
        FldProps order;
        order.fldname = QStringLiteral("ordno");
        addFieldDef(list, order);
        return list;
    }
    static void prepare(frmMultiupdate& form, const FieldList& list)
    {
        // Table, columns, order and tag are set before load, which fills the grid from them. The
        // wait for the active window matters because the tests send keys to the focused grid.
        form.tabname = QStringLiteral("DMAST");
        form.fldcoll = list;
        form.currorder = QStringLiteral("code");
        form.metag = QStringLiteral("DMAST");
        form.load();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    static void edit(frmMultiupdate& form, int row, int column, const QString& keys)
    {
        form.MSHFlexGrid1->setFocus();
        form.MSHFlexGrid1->setCurrentCell(row, column);
        // The first key goes to the grid and opens the cell editor, and the rest go to the editor:
        // "Renamed" is sent as "R" and then "enamed". For a single key such as "7" the second part
        // is empty.
        QTest::keyClicks(form.MSHFlexGrid1, keys.left(1));
        QWidget* editor = GridCellEditor::of(form.MSHFlexGrid1)->editor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    static QString stored(const char* code, const char* column)
    {
        return lookupField(QStringLiteral("code"), QString::fromLatin1(code), QStringLiteral("DMAST"),
                           QString::fromLatin1(column));
    }
};

TEST_F(MultiUpdateTest, OkWritesOnlyTheChangedRows)
{
    frmMultiupdate form;
    prepare(form, fields());
    QTableWidget* grid = form.MSHFlexGrid1;
    EXPECT_EQ(form.windowTitle(), u"Update");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), u"name");
    EXPECT_EQ(form.Label1->text(), u"Order By(code)");
    // The list offers one entry for each described column, including Main, which cannot be edited.
    EXPECT_EQ(form.List1->count(), 4);

    edit(form, 1, 1, QStringLiteral("Renamed"));
    edit(form, 2, 3, QStringLiteral("7"));
    EXPECT_EQ(grid->item(1, 1)->text(), u"Renamed");
    grid->setCurrentCell(0, 0);
    QTest::keyClicks(grid, QStringLiteral("x"));
    EXPECT_EQ(GridCellEditor::of(grid)->editor(), nullptr) << "the code is never edited";
    grid->setCurrentCell(0, 2);
    QTest::keyClicks(grid, QStringLiteral("x"));
    EXPECT_EQ(GridCellEditor::of(grid)->editor(), nullptr) << "a column not editable";

    // D01 changes in the table after the grid was loaded, so the grid still shows 'old'. An OK
    // that wrote every row would put 'old' back over 'elsewhere'.
    executeQuery(SqlFragment(QStringLiteral("update DMAST set name = 'elsewhere' where code = 'D01'")));
    form.cmdOk->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(stored("D02", "name"), u"Renamed");
    EXPECT_EQ(stored("D03", "ordno"), u"7");
    EXPECT_EQ(stored("D01", "name"), u"elsewhere") << "an unchanged row is not written back";
}

TEST_F(MultiUpdateTest, SearchesDoubleClickAndAHiddenOk)
{
    QString panel;
    globalFunc().add(QStringLiteral("openRates"), [&](NamedCallArgs& args) {
        auto* grid = qobject_cast<QTableWidget*>(argObject(args, 1));
        panel = grid->item(grid->currentRow(), 0)->text();
        return QVariant(true);
    });
    frmMultiupdate form;
    // Set before prepare, which loads and shows the form.
    form.hideok = true;
    prepare(form, fields(QStringLiteral("openRates")));
    EXPECT_FALSE(form.cmdOk->isVisible()) << "hidden, not greyed";

    // Lower-case "d02" lands on D02, the second row, so the seek does not depend on case.
    form.Text2->setText(QStringLiteral("d02"));
    form.cmdSeek->click();
    EXPECT_EQ(form.MSHFlexGrid1->currentRow(), 1);

    // "D0" begins all three codes. Find goes to row 0 although row 1 was current, so it starts
    // from the top, while Next goes on from the current row. From the last row Next reports that
    // nothing was found instead of wrapping round.
    form.List1->setCurrentRow(0);
    form.TEXT3->setText(QStringLiteral("D0"));
    form.cmdFind->click();
    EXPECT_EQ(form.MSHFlexGrid1->currentRow(), 0);
    form.cmdNext->click();
    EXPECT_EQ(form.MSHFlexGrid1->currentRow(), 1);
    form.MSHFlexGrid1->setCurrentCell(2, 0);
    ui().expectMessage(QStringLiteral("Sorry not found"));
    form.cmdNext->click();

    form.MSHFlexGrid1->setCurrentCell(2, 2);
    QTest::keyClick(form.MSHFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(panel, u"D03");
    form.cmdCancel->click();
    EXPECT_EQ(stored("D03", "name"), u"old");
}

TEST_F(MultiUpdateTest, TheEntryFormsGridViewOpensTheUpdaterOnItsMaster)
{
    dbformgrid entry;
    entry.fldcoll = fields();
    addSelectColumn(entry.rsFields, QStringLiteral("*"));
    entry.tabname = QStringLiteral("DMAST");
    entry.deforder = QStringLiteral("code");
    entry.showmultientryscreen = true;
    entry.setTag(QStringLiteral("DMAST"));
    // The entry form is not shown in this test, so isVisible would be false for its button
    // whatever the setting. isHidden tells whether the button itself was hidden.
    EXPECT_FALSE(entry.cmdmulti->isHidden());
    // The script is registered before the click because it has to act while the updater is open.
    modal().expectForm(QStringLiteral("frmMultiupdate"), [](QWidget* w) {
        auto* updater = static_cast<frmMultiupdate*>(w);
        EXPECT_EQ(updater->property("tag").toString(), u"DMAST");
        EXPECT_EQ(updater->currorder, u"code");
        EXPECT_EQ(updater->MSHFlexGrid1->rowCount(), 3);
        updater->cmdCancel->click();
    });
    entry.cmdmulti->click();
    EXPECT_TRUE(entry.rs1.isOpen());
    EXPECT_EQ(entry.rs1.recordCount(), 3);
}

}  // namespace
}  // namespace vitalora::test
