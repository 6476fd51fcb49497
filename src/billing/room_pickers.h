#pragma once
// Validate or pick: a room code typed on the IPD registration or add-room form, and an IPD
// registration number typed where an admitted patient is wanted. A code that is acceptable is
// kept; otherwise a search list opens and the user's choice replaces it. Database errors reach
// the caller.

#include "billing/patient_record.h"
#include "data/collection.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace vitalora {

// The room for the registration patno from onDate: roomCode itself when ROOMMAST has it and (with
// syonlyvac Y) no other registration occupies it that day; otherwise the room the user picks. With
// syrmctsel Y (the default here) the user picks the room category first, and when a category has
// no room to offer, is told so and picks again, at most five times. Empty when nothing was picked
// (Escape in any of the lists ends the pick at once).
QString pickVacantRoom(const QString& roomCode, const QString& patno, const QDateTime& onDate);

// The admitted patient of the typed number: taken as typed when it is an open admission, else
// picked from the list "Search from Admitted Patients" (several: the multiple-select picker, whose
// further choices go to others when it is given). Nothing when nothing was picked or the list was
// left with Escape.
std::optional<clsZqPatient> pickAdmittedPatient(const QString& patnoText, bool several = false,
                                                Collection<clsZqPatient>* others = nullptr);

}  // namespace vitalora
