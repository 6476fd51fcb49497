#pragma once
// A grid of the IPD entry window as a table model over one BillGrid of the window's IpdBill: the
// headings as the column headers, a row per grid row, every cell its text (an amount cell's in its
// style). Columns made editable take edits through setData (the grid-cell editing contract of
// ui/grid_cell_editor.h): a text, or in an amount column the amount its editor read; the bill
// itself is the storage, so what the grids show is what the save writes.

#include "ipd/bill/ipd_bill.h"

#include <QAbstractTableModel>
#include <QSet>

#include <functional>

namespace vitalora {

class BillGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BillGridModel(BillGrid* grid, QObject* parent = nullptr);

    // Columns whose cells may be edited in place; none by default.
    void setEditableColumns(const QSet<int>& columns) { editable_ = columns; }
    // Shows the grid anew after the bill changed under it.
    void refresh();
    // Takes an edit in place of the plain write to the cell: the owner's rules (pricing, locks).
    // value: the editor's text, or the Amount an amount column's editor read. The grid is shown
    // anew afterwards.
    std::function<void(int row, int column, const QVariant& value)> editHook;
    // Rows shown on the search colour; a search adds to them.
    QSet<int> highlightedRows;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    BillGrid* grid_;
    QSet<int> editable_;
};

} // namespace vitalora
