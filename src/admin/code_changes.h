#pragma once
// The code renames: a service code or a department code replaced by a new one in its master row and
// in every table that refers to it. Each rename is one transaction: a statement that fails leaves
// every table as it was and is raised to the caller.

#include <QString>

namespace vitalora {

// Renames a billable item: SERVICE, the master of its department's type (1 GSMAST, 2 MEDIMAST,
// 3 CONSMAST, 4 ROOMMAST), bill lines (item, room and package codes), panel and room-type rates,
// room services, the OPD visit charges, the lab mapping, and every consultant cut table that holds
// it as a consultant or a service (own and referred-by, per service, department and room type, and
// the referring consultants' own cuts). An item
// whose department cannot be found is said ("sorry no details exist for this service " and the
// code) and nothing is renamed: false. True when the rename took place.
bool changeServiceCode(const QString& oldCode, const QString& newCode);

// Renames a department: DMAST, the department of every item master, and the department codes of
// package items, room-type percentages and every cut table kept per department (consultants' own
// and referred-by cuts, per department and room type, and the referring consultants' own cuts). Always true; a failure is
// raised.
bool changeDeptCode(const QString& oldCode, const QString& newCode);

}  // namespace vitalora
