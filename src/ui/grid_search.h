#pragma once
// Finding a value in one column of a grid's rows: the rule of the grid search box.

#include <QString>

class QAbstractItemModel;

namespace vitalora {

// A cell matches when its text contains the search text, letter case ignored, or else when both
// read as numbers other than 0 (toNumber) and the numbers are equal. An empty search text matches
// every cell; a search for 0 matches only cells that contain the character 0.
bool gridCellMatches(const QString& cell, const QString& find);

// The first row from startRow to the last, then from the first row up to the one before startRow,
// whose cell in the column matches; -1 when none does. Cells are read as displayed.
int findGridRow(const QAbstractItemModel& model, int column, const QString& find, int startRow);

}  // namespace vitalora
