/*
 * Looks down one column of a grid's model for a matching cell, testing no row twice and wrapping
 * from the last row to the first.
 */
#include "ui/grid_search.h"

#include "data/conversions.h"

#include <QAbstractItemModel>

namespace vitalora {

bool gridCellMatches(const QString& cell, const QString& find)
{
    if (cell.contains(find, Qt::CaseInsensitive))
        return true;
    const double cellValue = toNumber(cell);
    const double findValue = toNumber(find);
    return cellValue != 0 && findValue != 0 && cellValue == findValue;
}

int findGridRow(const QAbstractItemModel& model, int column, const QString& find, int startRow)
{
    const int rows = model.rowCount();
    if (column < 0 || column >= model.columnCount() || rows == 0)
        return -1;
    // With 5 rows and a start of 3 the order is 3, 4, 0, 1, 2.
    startRow = std::clamp(startRow, 0, rows - 1);
    for (int i = 0; i < rows; ++i) {
        const int row = (startRow + i) % rows;
        if (gridCellMatches(model.index(row, column).data(Qt::DisplayRole).toString(), find))
            return row;
    }
    return -1;
}

}  // namespace vitalora
