#pragma once
// The billable-item masters and the simple code masters, each a definition over the entry form
// (dbformgrid): departments, room types, guardian prefixes, patients, consultants, medicines,
// general services, rooms, panels and packages. Their hooks keep an item's SERVICE row and its rates
// by room type (SRTWISE), its automatic services (ROOMTR) or a package's item lines (PACKTR) in step
// with the master row, refuse deletes of codes that bills or services refer to, and draw a new
// patient's number.
//
// Every save and delete runs in one transaction, begun after the checks and questions, so that a
// failure leaves the master row, the SERVICE row and the rates as they were.

#include "masters/field_definitions.h"

#include <QString>

class QWidget;

namespace vitalora {

class dbformgrid;

void openDepartmentMaster();
void openRoomTypeMaster();
void openGuardianPrefixMaster();
// With newEntry the form starts on a new record; the saved patient's code goes to receiver.
void openPatientMaster(bool newEntry = false, QWidget* receiver = nullptr);
void openConsultantMaster();
void openMedicineMaster();
void openGeneralServiceMaster();
void openRoomMaster();
void openPanelMaster();
// The packages: a SERVICE row of type 1 and item lines (PACKTR) by department or service. With
// newEntry the form starts on a new record; the saved package's code goes to receiver.
void openPackageMaster(bool newEntry = false, QWidget* receiver = nullptr);
// The item grid of the package masters: Type (D or S), ICODE, PERC, AMOUNT.
GridColumns packageItemColumns();
// Puts the form in new-entry mode when asked, handing the saved code to receiver.
void startNewEntry(dbformgrid* form, bool newEntry, QWidget* receiver);

// The last check of an item before its save writes: a new code (no apostrophe, not blank, not a
// SERVICE code, not a consultant's code), and on every save the department (GRP).
bool checkServiceMasterFields(dbformgrid& form);

// The hooks by answer letter ("C", "X", "R", "E").
QString saveConsultantMaster(dbformgrid& form);
QString saveMedicineMaster(dbformgrid& form);
QString saveGeneralServiceMaster(dbformgrid& form);
QString saveRoomMaster(dbformgrid& form);
QString savePackageMaster(dbformgrid& form);
QString deletePackageMaster(dbformgrid& form);
QString deleteConsultantMaster(dbformgrid& form);
QString deleteMedicineMaster(dbformgrid& form);
QString deleteGeneralServiceMaster(dbformgrid& form);
QString deleteRoomMaster(dbformgrid& form);
QString deleteDepartmentMaster(dbformgrid& form);
QString deletePanelMaster(dbformgrid& form);
QString deletePatientMaster(dbformgrid& form);
QString newPatientCode(dbformgrid& form);

// Installs the hooks and side-grid loaders of these masters into the dispatcher's tables.
void installBillableMasterHooks();
// Registers the openers as menu procedures, and the hooks.
void registerBillableMasters();

}  // namespace vitalora
