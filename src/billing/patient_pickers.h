#pragma once
// The patient behind a typed code: a patient code, or the OPD card number of an OPD registration.
// A code that names no row opens the search form for it (by name, through the form opener): the
// patient search "frmSrchPatient", or the OPD card search "frmopdcardsearchform". Nothing is
// written; database errors reach the caller.

#include "billing/patient_record.h"
#include "data/collection.h"

#include <QString>

namespace vitalora {

// The patient of the code: the typed code when PATIENT has it, else the one chosen in the patient
// search form. pcode, patname, Patage and Patsex are filled; every field is empty when nothing was
// chosen.
clsZqPatient findPatient(const QString& code);

// The OPD registration of the card: the typed card when an OPD registration (typ O) carries it,
// else the card chosen in the OPD card search form (multipleChoice: in the multiple-select list
// "Search from OPD Card Patients", the further cards' patients added to others). An empty record
// (empty cardno) when nothing was chosen.
clsZqPatient searchOpdCardPatient(const QString& cardNumber, bool multipleChoice = false,
                                  Collection<clsZqPatient>* others = nullptr);

}  // namespace vitalora
