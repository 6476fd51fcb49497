#include "ui/recordset_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace vitalora {

RecordsetGrid::RecordsetGrid(QTableView* grid) : QObject(grid), grid_(grid), model_(new RecordsetModel(grid))
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setModel(model_);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { followGrid(current); });
}

void RecordsetGrid::bind(Recordset* rs)
{
    moving_ = true;
    model_->setRecordset(rs);
    moving_ = false;
    showRecordsetRow();
}

void RecordsetGrid::refresh()
{
    bind(model_->recordset());
}

void RecordsetGrid::showRecordsetRow()
{
    Recordset* rs = model_->recordset();
    if (!grid_ || !rs || !rs->isOpen() || rs->recordCount() == 0)
        return;
    const qsizetype position = rs->absolutePosition();
    if (position <= 0)
        return;
    const int row = static_cast<int>(position - 1);
    const int column = std::max(grid_->currentIndex().column(), 0);
    const QModelIndex index = model_->index(row, column);
    moving_ = true;
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    moving_ = false;
    grid_->scrollTo(index);
}

void RecordsetGrid::followGrid(const QModelIndex& current)
{
    Recordset* rs = model_->recordset();
    if (moving_ || !current.isValid() || !rs || !rs->isOpen())
        return;
    rs->setAbsolutePosition(current.row() + 1);
}

void RecordsetGrid::setColumnTwips(int column, int twips)
{
    if (grid_)
        grid_->setColumnWidth(column, qRound(twips / 15.0));
}

int RecordsetGrid::columnTwips(int column) const
{
    return grid_ ? grid_->columnWidth(column) * 15 : 0;
}

}  // namespace vitalora
