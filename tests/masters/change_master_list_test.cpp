// The change-master list: the department list changed in place from its menu item (a changed name
// or order stored in DMAST, a refused value leaving the row as stored), the service lists only
// looked through, and an empty department table.

#include "master_editors_fixture.h"

#include "core/main_window.h"
#include "masters/change_master_list_form.h"
#include "masters/master_editor_forms.h"
#include "ui/grid_cell_editor.h"
#include "ui/recordset_model.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vitalora::test {
namespace {

// Opens the chdpt form from the main window's menu items against test tables, and checks which
// lists can be edited. Each test prepares its rows, builds an MDIForm1 and queues a handler with
// modal().expectForm before it triggers the menu item. The handler works on the form while it is
// open and clicks okbt, after which the test can go on to read the tables.
class ChangeMasterListTest : public MasterEditorsTest {
protected:
    // The menu items open their forms by name, so the forms are registered here, before a test
    // builds its window.
    void SetUp() override
    {
        MasterEditorsTest::SetUp();
        registerMasterEditorForms();
    }
    // Reads the model's display text and not the painted cell, so a result does not depend on what
    // the view has drawn.
    static QString shown(const chdpt& form, int row, int column)
    {
        return form.DataGrid1->model()->index(row, column).data().toString();
    }
    // Types the text into the cell and presses Enter.
    static void enter(chdpt& form, int row, int column, const QString& text)
    {
        form.DataGrid1->setFocus();
        form.DataGrid1->setCurrentIndex(form.DataGrid1->model()->index(row, column));
        // editGridCell is given only the grid, so the wanted cell has to be current by now. A
        // failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_TRUE(editGridCell(form.DataGrid1, 32));
        auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(form.DataGrid1)->editor());
        ASSERT_NE(editor, nullptr);
        // Without this the typed keys would join the value already in the cell.
        editor->clear();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    static QStringList departments()
    {
        return lines(QStringLiteral("select code, name, ordno from DMAST order by code"));
    }
};

TEST_F(ChangeMasterListTest, TheDepartmentListStoresAChangedNameAndOrder)
{
    // RAD goes in first, so finding Laboratory in row 0 cannot be the order of insertion.
    department(QStringLiteral("RAD"), QStringLiteral("Radiology"), QStringLiteral("1"));
    department(QStringLiteral("LAB"), QStringLiteral("Laboratory"), QStringLiteral("1"));
    MDIForm1 window;
    ASSERT_TRUE(window.isItemBuilt(QStringLiteral("chngedmast")));
    modal().expectForm(QStringLiteral("chdpt"), [this](QWidget* widget) {
        auto& form = *static_cast<chdpt*>(widget);
        show(form);
        EXPECT_EQ(form.windowTitle(), u"Change Department Master things");
        ASSERT_EQ(form.DataGrid1->model()->columnCount(), 5);
        EXPECT_EQ(form.DataGrid1->model()->headerData(0, Qt::Horizontal).toString(), u"name");
        EXPECT_EQ(shown(form, 0, 0), u"Laboratory") << "in name order";

        // Pathology still sorts before Radiology, so row 0 is the LAB row for the next edit,
        // whether or not the list is sorted again.
        enter(form, 0, 0, QStringLiteral("Pathology"));
        enter(form, 0, 1, QStringLiteral("7"));
        // A text in the number column, and a name too long for its column, are refused.
        ui().expectMessage(QStringLiteral("ordno takes a number"));
        enter(form, 1, 1, QStringLiteral("first"));
        // The refused text leaves its editor in place; Escape gives it up before the next cell is
        // opened.
        QTest::keyClick(GridCellEditor::of(form.DataGrid1)->editor(), Qt::Key_Escape);
        ui().expectMessage(QString());
        enter(form, 1, 0, QString(60, QLatin1Char('N')));
        EXPECT_EQ(shown(form, 1, 0), u"Radiology") << "the row shows what is stored";
        form.okbt->click();
    });
    window.menuItem(QStringLiteral("chngedmast"))->trigger();
    // Read from DMAST itself, so the checks rest on stored values and not on what the grid showed.
    const QStringList rows = departments();
    EXPECT_TRUE(rows.contains(QStringLiteral("LAB|Pathology|7"))) << rows.join(u' ').toStdString();
    // The whole line must match, and its empty last field is ordno: "first" was not stored, and
    // the "1" passed to department is not an order number.
    EXPECT_TRUE(rows.contains(QStringLiteral("RAD|Radiology|"))) << rows.join(u' ').toStdString();
}

TEST_F(ChangeMasterListTest, TheServiceListsAreOnlyLookedThrough)
{
    run(QStringLiteral("INSERT INTO GSMAST (code, name, rate) VALUES ('XRAY', 'X-ray', 300), ('ECG', 'ECG', 150)"));
    MDIForm1 window;
    modal().expectForm(QStringLiteral("chdpt"), [](QWidget* widget) {
        auto& form = *static_cast<chdpt*>(widget);
        show(form);
        EXPECT_EQ(form.windowTitle(), u"Change General services");
        EXPECT_EQ(form.DataGrid1->model()->rowCount(), 2);
        // X-ray was inserted first yet stands in row 1, after ECG. The name is in column 1 here,
        // while the department list has it in column 0.
        EXPECT_EQ(shown(form, 1, 1), u"X-ray");
        // Editing is shut out in three places: the model does not offer the cell as editable, the
        // grid has no GridCellEditor, and rs1 cannot be updated.
        EXPECT_FALSE(form.DataGrid1->model()->flags(form.DataGrid1->model()->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_EQ(GridCellEditor::of(form.DataGrid1), nullptr) << "no cell opens";
        EXPECT_FALSE(form.rs1.isUpdatable());
        form.okbt->click();
    });
    window.menuItem(QStringLiteral("chngenservice"))->trigger();
    EXPECT_EQ(rows(QStringLiteral("GSMAST"), QStringLiteral("name='X-ray'")), 1);
}

TEST_F(ChangeMasterListTest, AnEmptyDepartmentTableShowsAnEmptyGridAndOkCloses)
{
    // Emptied here so that the test does not depend on what the fixture leaves in DMAST.
    run(QStringLiteral("DELETE FROM DMAST"));
    MDIForm1 window;
    modal().expectForm(QStringLiteral("chdpt"), [](QWidget* widget) {
        auto& form = *static_cast<chdpt*>(widget);
        show(form);
        EXPECT_EQ(form.DataGrid1->model()->rowCount(), 0);
        form.okbt->click();
        // Checked inside the handler, so the click itself must have closed the form before it
        // returned.
        EXPECT_FALSE(form.isVisible());
    });
    window.menuItem(QStringLiteral("chngedmast"))->trigger();
}

}  // namespace
}  // namespace vitalora::test
