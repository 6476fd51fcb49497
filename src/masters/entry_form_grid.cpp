// The entry form's side grid: its columns, the rows of the record's detail table and the checks
// of an edited cell.

#include "masters/entry_form.h"

#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "masters/named_checks.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>

namespace vitalora {

namespace {

const QColor kCurrentCell(200, 0, 200);

} // namespace

// ---- the side grid -----------------------------------------------------------------------------

void dbformgrid::buildSideGrid()
{
    // One editor recipe is registered per editable column; the widget itself is made only when
    // create runs, with the parent that the editor helper passes in.
    gridEditor_ = new GridCellEditor(MSHFlexGrid1);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    QPalette p = MSHFlexGrid1->palette();
    p.setColor(QPalette::Highlight, kCurrentCell);
    MSHFlexGrid1->setPalette(p);
    for (qsizetype c = 0; c < gridProps.count(); ++c) {
        const gridcols& column = gridProps.item(QString::number(c));
        // Typ 0 to 3 are exactly the cases of the switch below, so a column that gets past this
        // test always has a kind and a create function.
        if (!column.colenable || column.typ < 0 || column.typ > 3)
            continue;
        GridColumnEditor editor;
        const int col = int(c);
        switch (column.typ) {
        case 0:
            editor.kind = CellEditorKind::Plain;
            editor.create = [this](QWidget* parent) -> QWidget* {
                // The member is a QPointer, so it turns null by itself once this editor widget is
                // destroyed.
                txtedit = named(new QLineEdit(parent), "txtedit");
                return txtedit;
            };
            break;
        case 1:
            editor.kind = CellEditorKind::Plain;
            editor.create = [this](QWidget* parent) -> QWidget* {
                gridkvtext = named(new ZevNum(parent), "gridkvtext");
                gridkvtext->setDecimals(6);
                return gridkvtext;
            };
            break;
        case 2:
            editor.kind = CellEditorKind::Date;
            editor.create = [this](QWidget* parent) -> QWidget* {
                gridkvdate = named(new QDateEdit(parent), "gridkvdate");
                gridkvdate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
                gridkvdate->setCalendarPopup(true);
                return gridkvdate;
            };
            break;
        case 3:
            editor.kind = CellEditorKind::List;
            // The query is captured by copy because this function runs long after the loop's
            // column reference has ended. The list is read afresh for each new editor, so rows
            // added to the table since the last edit appear.
            editor.create = [this, query = column.comboquery](QWidget* parent) -> QWidget* {
                gridcombo = named(new QComboBox(parent), "gridcombo");
                Recordset rows = openRecordset(SqlFragment(query));
                if (rows.recordCount() > 0)
                    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                        gridcombo->addItem(nullToText(rows.value(0)));
                return gridcombo;
            };
            break;
        }
        // The check is given its column as the copied number col, so each column runs its own
        // definition.
        editor.check = [this, col](const QModelIndex&, QVariant& value) { return runGridCheck(col, value); };
        gridEditor_->setColumn(col, editor);
    }
    connect(gridEditor_, &GridCellEditor::cellEdited, this,
            [this](const QModelIndex& index) { gridCellEdited(index); });
    resetSideGrid();
}

void dbformgrid::setSideGridHeaders()
{
    MSHFlexGrid1->setColumnCount(int(gridProps.count()));
    for (int c = 0; c < int(gridProps.count()); ++c) {
        const gridcols& column = gridProps.item(QString::number(c));
        QString caption = column.colcaption;
        // -1 stands for an unknown size. sideGridColumnTwips then counts it as 20, which gives
        // 2000 twips unless the column sets colSize.
        int definedSize = -1;
        if (rsGrid.isOpen() && c < rsGrid.fieldCount()) {
            // The definition's own caption wins. The query's field name fills in only for a blank
            // one, and only while rsGrid is open.
            if (caption.isEmpty())
                caption = rsGrid.field(c).name;
            definedSize = rsGrid.field(c).definedSize;
        }
        MSHFlexGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(caption));
        MSHFlexGrid1->setColumnWidth(c, int(sideGridColumnTwips(column, definedSize) / kTwipsPerPixel));
    }
}

void dbformgrid::resetSideGrid()
{
    // The loaded rows are dropped together with the cells, so that a save does not compare with
    // the rows of the record shown before. One empty row stays for typing.
    gridAsLoaded.clear();
    MSHFlexGrid1->clearContents();
    MSHFlexGrid1->setRowCount(1);
    setSideGridHeaders();
}

void dbformgrid::refrgrid()
{
    // clear() removes the header items too, so the headers are set again before the rows. That
    // call also fixes the column count, which limits the fill loop below.
    MSHFlexGrid1->clear();
    MSHFlexGrid1->setRowCount(1);
    setSideGridHeaders();
    gridAsLoaded.clear();
    // With no open detail query the grid stays at one blank row and nothing counts as loaded.
    if (!rsGrid.isOpen())
        return;
    if (rsGrid.recordCount() > 0)
        rsGrid.moveFirst();
    int row = 0;
    for (; !rsGrid.eof(); rsGrid.moveNext(), ++row) {
        // The first row already exists, so the grid grows only from the second record on: three
        // records give three rows, with no blank one after them.
        if (MSHFlexGrid1->rowCount() < row + 1)
            MSHFlexGrid1->setRowCount(row + 1);
        QStringList cells;
        // The texts of all fields are kept, also of those beyond the grid's columns, while only
        // the defined columns are displayed.
        for (int c = 0; c < rsGrid.fieldCount(); ++c)
            cells.append(sideGridCellText(rsGrid.value(c), isDateType(rsGrid.field(c).type)));
        gridAsLoaded.append(cells);
        for (int c = 0; c < rsGrid.fieldCount() && c < MSHFlexGrid1->columnCount(); ++c)
            MSHFlexGrid1->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}

void dbformgrid::mshflexgrideditcall(int keyAscii)
{
    editGridCell(MSHFlexGrid1, keyAscii);
}

void dbformgrid::ensureTrailingGridRow()
{
    // Looks at the last row only. A cell without an item counts as blank, and so does one holding
    // just spaces, which is how sideGridCellText writes a null. A grid with no rows gets its first
    // one.
    const int rows = MSHFlexGrid1->rowCount();
    if (rows > 0) {
        bool blank = true;
        for (int c = 0; c < MSHFlexGrid1->columnCount() && blank; ++c)
            if (const QTableWidgetItem* item = MSHFlexGrid1->item(rows - 1, c))
                blank = item->text().trimmed().isEmpty();
        if (blank)
            return;
    }
    MSHFlexGrid1->setRowCount(rows + 1);
}

bool dbformgrid::runGridCheck(int column, QVariant& value)
{
    const gridcols& definition = gridProps.item(QString::number(column));
    QWidget* editor = gridEditor_->editor();
    bool accepted = true;
    if (!definition.colValidate.trimmed().isEmpty()) {
        // The editor carries the tag F5 during the check. Its former tag is put back before the
        // colValid hook runs, so that hook finds the editor's own tag.
        const QVariant savedTag = editor ? editor->property("tag") : QVariant();
        if (editor)
            editor->setProperty("tag", QStringLiteral("F5"));
        accepted = runValidationCheck(definition.colValidate, this, nullptr, CheckLibraries::GlobalOnly);
        if (editor)
            editor->setProperty("tag", savedTag);
        // colValid follows only an accepted value and its outcome does not change the answer. A
        // column with a blank colValidate runs neither.
        if (accepted)
            runFieldHook(definition.colValid, this, nullptr, CheckLibraries::GlobalOnly);
    }
    // The check may have changed the editor's text.
    if (auto* box = qobject_cast<QLineEdit*>(editor))
        value = box->text();
    // Leaving a number cell is what makes the grid grow, and this happens even when the check
    // refused the value.
    if (definition.typ == 1)
        ensureTrailingGridRow();
    return accepted;
}

void dbformgrid::gridCellEdited(const QModelIndex& index)
{
    int row = index.row();
    int column = index.column();
    // Moves on as in reading order. With 5 rows and 4 columns, (2,1) goes to (2,2) and (2,3) to
    // (3,0); the last cell (4,3) returns to (4,0), since no row is added here.
    if (column < MSHFlexGrid1->columnCount() - 1) {
        ++column;
    } else {
        column = 0;
        if (row < MSHFlexGrid1->rowCount() - 1)
            ++row;
    }
    MSHFlexGrid1->setCurrentCell(row, column);
}

} // namespace vitalora
