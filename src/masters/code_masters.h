#pragma once
// The code-and-name masters and the other reference masters, each a definition over the entry form
// (dbformgrid) without hooks of its own: the form writes a new or changed row through the record
// writer and refuses deletes ("Sorry this entry cannot be deleted from here, Please contact
// vendor. "). Doctor types, specialities, source types, nationalities, religions, surgery and
// anaesthesia types, clinic record types, patient statuses, medicine types; concession authorities
// (their password kept as a hash and out of every list), lab departments, tax categories,
// insurance companies and receptions. Also the panel chooser: the panels in the grid view, Enter
// on a panel's name opens its service-wise rates (Panelservicerate).

namespace vitalora {

void openDoctorTypeMaster();
void openSpecialityMaster();
void openSourceTypeMaster();
void openNationalityMaster();
void openReligionMaster();
void openSurgeryTypeMaster();
void openAnesthesiaTypeMaster();
void openClinicRecordTypeMaster();
void openPatientStatusMaster();
void openMedicineTypeMaster();

void openConcessionAuthorityMaster();
void openLabDepartmentMaster();
void openTaxCategoryMaster();
void openInsuranceCompanyMaster();
void openReceptionMaster();

void openPanelServiceRateChooser();

// Registers the openers as menu procedures.
void registerCodeMasters();

}  // namespace vitalora
