/*
 * Shows a recordset handed in beforehand in a grid and, when it is updatable, stores edits cell by
 * cell. load() binds the grid and the cell editor to rs1, so rs1 must be set before it runs. An
 * edited value passes its column's check, and the cellEdited signal then leads to commitRow, which
 * updates that row in the same rs1.
 */
#include "masters/change_master_list_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/recordset_grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace vitalora {

namespace {

// A number column takes a number or nothing (stored as Null); its refusal names the column, as the
// database would.
bool toFieldValue(const Field& field, QVariant& value)
{
    if (!isNumericType(field.type))
        return true;
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) {
        // A typed null rather than 0, so an emptied number cell stays distinct from a zero.
        value = QVariant(QMetaType(QMetaType::Double));
        return true;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok) {
        msgBox(QStringLiteral("%1 takes a number").arg(field.name), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    value = number;
    return true;
}

}  // namespace

chdpt::chdpt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chdpt"));
    setWindowTitle(QStringLiteral("Change Department name/ordno"));
    resize(640, 440);

    DataGrid1 = named(new QTableView(this), "DataGrid1");
    DataGrid1->setGeometry(10, 10, 620, 370);
    rows_ = new RecordsetGrid(DataGrid1);
    okbt = button(QStringLiteral("&Ok"), "okbt", this);
    okbt->setGeometry(270, 395, 100, 30);
    connect(okbt, &QPushButton::clicked, this, [this] { closeForm(); });
}

void chdpt::load()
{
    if (!rs1.isOpen())
        rs1 = Recordset(std::make_shared<Recordset::Data>());
    rows_->model()->setFieldsEditable(true);
    rows_->bind(&rs1);
    if (rs1.isUpdatable()) {
        auto* editing = new GridCellEditor(DataGrid1);
        for (int c = 0; c < rs1.fieldCount(); ++c) {
            GridColumnEditor column;
            column.kind = CellEditorKind::FreeText;
            // Captured by value below, because the check runs long after this loop has ended.
            const Field field = rs1.field(c);
            column.check = [field](const QModelIndex&, QVariant& value) { return toFieldValue(field, value); };
            editing->setColumn(c, column);
        }
        connect(editing, &GridCellEditor::cellEdited, this,
                [this](const QModelIndex& index) { commitRow(index.row()); });
    }
    // Wide enough for the field and for its heading (a one-letter flag column has a long name).
    const QFontMetrics heading(DataGrid1->horizontalHeader()->font());
    // The heading's pixels are padded by 16 and multiplied by 15 to give twips: 84 pixels ask for
    // 1500, and the larger of the two widths wins.
    for (int c = 0; c < rs1.fieldCount(); ++c)
        rows_->setColumnTwips(c, std::max(defaultListColumnTwips(rs1.field(c)),
                                          (heading.horizontalAdvance(rs1.field(c).name) + 16) * 15));
    if (rs1.recordCount() > 0)
        DataGrid1->setCurrentIndex(rows_->model()->index(0, 0));
}

void chdpt::commitRow(int row)
{
    runHandler(this, QStringLiteral("chdpt"), [this, row] {
        try {
            // Grid rows count from 0 and recordset positions from 1, so row 0 is position 1.
            rs1.setAbsolutePosition(row + 1);
            rs1.update();
        } catch (...) {
            // The pending change is dropped before the row is restyled; the rethrow leaves the
            // reporting to runHandler.
            rs1.cancelUpdate();
            rows_->model()->restyleRow(row);
            throw;
        }
        rows_->model()->restyleRow(row);
    });
}

void chdpt::closeForm()
{
    closeFormWindow(this);
}

}  // namespace vitalora
