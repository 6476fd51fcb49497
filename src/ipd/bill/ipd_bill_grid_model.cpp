/*
 * Puts one BillGrid before Qt views without copying it: reads fetch cells from the grid, and edits
 * go back to it directly or through editHook. The grid is held by plain pointer and never deleted
 * here, so it must outlive the model. Changes made to it elsewhere reach the views only after
 * refresh.
 */
#include "ipd/bill/ipd_bill_grid_model.h"

#include <QColor>

namespace vitalora {

BillGridModel::BillGridModel(BillGrid* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid)
{
}

void BillGridModel::refresh()
{
    // A full reset, since rows may have come or gone; views lose their selection and current cell.
    beginResetModel();
    endResetModel();
}

int BillGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(grid_->rowCount());
}

int BillGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_->columns();
}

QVariant BillGridModel::data(const QModelIndex& index, int role) const
{
    // Must come before the role check below, which turns BackgroundRole away.
    if (index.isValid() && role == Qt::BackgroundRole && highlightedRows.contains(index.row()))
        return QColor(200, 200, 250);
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return grid_->cell(index.row(), index.column());
}

QVariant BillGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return grid_->headings.value(section);
}

Qt::ItemFlags BillGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && editable_.contains(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool BillGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !editable_.contains(index.column()))
        return false;
    if (editHook) {
        // The hook may change other cells or add rows, so the whole grid is reset instead of one
        // cell announced.
        editHook(index.row(), index.column(), value);
        refresh();
        return true;
    }
    // An Amount is stored as an amount, not flattened to text.
    if (const Amount* amount = Amount::in(value))
        grid_->setAmount(index.row(), index.column(), *amount);
    else
        grid_->setCell(index.row(), index.column(), value.toString());
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

} // namespace vitalora
