#pragma once
// User powers: per-user Y/N permissions kept in USERPOWERS, one row per user, edited as one grid of
// all users. The powers are only kept; nothing else in the program reads them.

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

// The grid's heading of a USERPOWERS column and the column of a heading, compared in upper case;
// an empty text for a name outside the table.
QString powerHeading(const QString& column);
QString powerColumn(const QString& heading);

// The grid: the headings of USERPOWERS' columns in table order (the first is "USERS") and one row
// per user in name order: the name trimmed and upper-cased, then the user's stored powers (empty
// texts for a user without a row).
struct PowerGrid {
    QStringList headings;
    QList<QStringList> rows;
};
PowerGrid loadPowerGrid();

// Whether a power cell may hold the entry: Y or N in any case with blanks around it, or nothing.
bool isPowerEntry(const QString& text);

// Writes every row of the grid (cells in the order of the headings): a user without a USERPOWERS
// row gets one, the others are updated. All rows or none: a failure leaves the table as it was
// and is raised.
void savePowerGrid(const PowerGrid& grid);

}  // namespace vitalora
