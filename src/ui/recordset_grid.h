#pragma once
// A grid over a Recordset: a QTableView with a RecordsetModel whose current row and the
// recordset's current row move together. Moving in the grid (keys, clicks) moves the recordset;
// after code moved the recordset (a search, a reopening), showRecordsetRow brings the grid to it.

#include "ui/recordset_model.h"
#include "ui/widget_declarations.h"

#include <QObject>
#include <QPointer>

namespace vitalora {

class RecordsetGrid : public QObject {
    Q_OBJECT
public:
    // Sets the grid up for lists (whole rows selected, one at a time, fixed row height, no row
    // numbers) and gives it a RecordsetModel, owned by the grid.
    explicit RecordsetGrid(QTableView* grid);

    RecordsetModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }

    // Shows the recordset (its rows and current row).
    void bind(Recordset* rs);
    // Shows the recordset's rows again after it was reopened, on its current row.
    void refresh();
    // Makes the recordset's current row the grid's current row and scrolls to it.
    void showRecordsetRow();

    // Column widths in twips (1/15 of a pixel).
    void setColumnTwips(int column, int twips);
    int columnTwips(int column) const;

private:
    void followGrid(const QModelIndex& current);

    QPointer<QTableView> grid_;
    RecordsetModel* model_;
    bool moving_ = false;
};

}  // namespace vitalora
