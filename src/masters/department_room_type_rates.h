#pragma once
// Department room-type rate percentages: for one department, the percentage of a service's base
// rate charged to a patient admitted in a room of each type, kept in DPTRTYPEPERC (dcode, rtype,
// perc). The billing rate lookup reads them for items without a room-type rate of their own.

#include "data/grid_changes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

struct RoomTypePercentage {
    QString roomType;   // RTYPE.code
    QString name;       // RTYPE.name
    QString percentage; // as the grid shows it: empty when none is stored
};

// Every room type, in code order, with no percentages.
QList<RoomTypePercentage> loadRoomTypes();
// The stored percentage of each room type of the list for the department (empty when none).
void fillPercentages(const QString& department, QList<RoomTypePercentage>& rows);

// Deletes the stored percentages of the departments.
void clearDepartmentPercentages(const QStringList& departments);

// The rows as a save compares them, by room type (a blank percentage: none stored).
GridRowValues departmentPercentageValues(const QList<RoomTypePercentage>& rows);

// Writes, for each of the departments, the room types whose percentage changed since the load
// (loaded: departmentPercentageValues of the rows loaded; data/grid_changes.h): one row each (an
// unreadable percentage is stored as 0; a blank one leaves the room type without a percentage,
// so its rates stand as they are; rows without a room type code are skipped). A room type another
// desk changed meanwhile and the clerk changed too refuses the save. All or nothing; a failure is
// raised.
void saveDepartmentPercentages(const QStringList& departments, GridRowValues& loaded,
                               const QList<RoomTypePercentage>& rows);

} // namespace vitalora
