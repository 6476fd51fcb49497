#pragma once
// Department room-type rate percentages: for one department, the percentage of a service's base
// rate charged to a patient admitted in a room of each type, kept in DPTRTYPEPERC (dcode, rtype,
// perc). The billing rate lookup reads them for items without a room-type rate of their own.

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

struct RoomTypePercentage {
    QString roomType;     // RTYPE.code
    QString name;         // RTYPE.name
    QString percentage;   // as the grid shows it: empty when none is stored
};

// Every room type, in code order, with no percentages.
QList<RoomTypePercentage> loadRoomTypes();
// The stored percentage of each room type of the list for the department (empty when none).
void fillPercentages(const QString& department, QList<RoomTypePercentage>& rows);

// Deletes the stored percentages of the departments.
void clearDepartmentPercentages(const QStringList& departments);

// Replaces the departments' percentages with one row per room type of the list (a blank or
// unreadable percentage is stored as 0; rows without a room type code are skipped); all or
// nothing. A failure is raised.
void saveDepartmentPercentages(const QStringList& departments, const QList<RoomTypePercentage>& rows);

}  // namespace vitalora
