#pragma once
// The main window's repair commands over existing entries: bill totals, consultant codes and
// descriptions of bill lines, the bill register, card numbers and bill dates, the service master
// brought in line with the item masters, room status and OPD card expiry. Each runs in one
// transaction, as a few statements over whole sets of rows: it completes or changes nothing, and
// an error reaches the caller. The guards, questions and wait window are the menu's
// (maintenance_menu.h).

#include <QString>

namespace vitalora {

class WaitWindow;

// Recomputes the totals (the rule of updateBillTotals) of every IPD registration, discharged or not.
void updateIpdBillTotals(bool discharged);

// Blanks the consultant on IPD lines (ipd) or OPD lines whose item belongs to the department.
// A blank department changes nothing.
void blankDepartmentConsultant(const QString& department, bool ipd);

// On IPD (ipd) or OPD lines of consultant items (SERVICE.type 3) the consultant becomes the item.
void setConsultantFromItem(bool ipd);

// Fills BillRegister from the discharged IPD bills that have a bill number: a new number gets a
// row, a known one has cancel (N), billdate, patno and amt rewritten. Of two bills with one number
// the one with the highest registration number counts.
void updateBillRegister();

// OPD registrations take their registration number as card number.
void copyCardNumbers();

// Discharged IPD bills take their discharge date as bill date.
void setBillDateToDischarge();

// Bill lines with a blank description take their item's name (empty when the item is unknown).
void fillLineDescriptions();

// The name (apostrophes as back-quotes) and the rate (0 when empty) of every room, general
// service, medicine and consultant row copied to the SERVICE row of its code, in that order; no
// SERVICE row is added or removed. One statement per master; the wait window (when given) names
// each master as its turn comes.
void synchronizeServices(WaitWindow* wait = nullptr);

// Every room vacant, then the newest room of every IPD registration not discharged occupied.
void updateRoomStatus();

// The OPD card expiry of every registration charged a re-registration item (OPDTYPE.REFCODE):
// 30 days after its latest such charge. Without any re-registration item nothing changes.
void updateRevisitDates();

}  // namespace vitalora
