#pragma once
// The masters that keep, beside their own row, a list of items entered in the entry form's side
// grid: the room and room-type packages (their lines by department or service), consultant units
// (member consultants and their shares), PROs (their consultants), panels (their own rates for
// services), proposed treatments and expenses (their departments). On OK the master's hook writes
// the master row from the fields and rewrites every item row of its code from the grid, in one
// transaction; a new entry's items carry its new code. A failure writes nothing, says why and
// keeps the form editing with what was typed.
//
// The unit master edits only existing units: Add is refused, and Delete removes the unit's members
// and keeps the unit row.

class QWidget;

#include <QString>

namespace vitalora {

class dbformgrid;

void openRoomPackageMaster(bool newEntry = false, QWidget* receiver = nullptr);
void openRoomCategoryPackageMaster(bool newEntry = false, QWidget* receiver = nullptr);
void openUnitMaster();
void openProMaster();

// The OK hooks by answer letter: "X" saved, "R" refused or failed (the form stays editing).
QString saveRoomPackageItems(dbformgrid& form);
QString saveRoomCategoryPackageItems(dbformgrid& form);
QString saveUnitMembers(dbformgrid& form);
QString saveProConsultants(dbformgrid& form);
QString savePanelServiceRates(dbformgrid& form);
QString saveProposedTreatmentItems(dbformgrid& form);
QString saveProposedExpenseItems(dbformgrid& form);
// The unit's Delete: asks, and on Yes removes its members; "X" either way, "E" on a failure.
QString deleteUnitMembers(dbformgrid& form);

// Installs the hooks and side-grid loaders of these masters into the dispatcher's tables.
void installItemListMasterHooks();
// Registers the openers as menu procedures, and the hooks.
void registerItemListMasters();

}  // namespace vitalora
