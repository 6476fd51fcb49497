#pragma once
// The later steps of a save over two databases that was cut short (billing/second_database_step.h),
// taken from its outcome journal entry: at a connect, for the entries no running program holds,
// and by a person for a lab order that has no bill lines.
//
// - The lab's COMMIT sent and no answer: the lab order's row (its number and our registration)
//   decides. Absent, nothing was saved anywhere; present, as below.
// - The lab's committed, the hospital's sent: the bill lines of the lab number and registration
//   decide. Present, the save is whole (but for the other hospital's line); absent, the lab order
//   is listed to the user, never finished without a person.
// - The hospital's committed: the other hospital's line is looked up by our registration and made
//   when it is missing, never twice.

#include "data/outcome_journal.h"

namespace vitalora {

// The journal's settler for these saves; registered with the OPD billing forms.
void registerSecondDatabaseSettler();
bool settleSecondDatabaseSave(const JournalEntry& entry);

// The later steps of this program's saves of the registration, once its bill was found saved
// after an unknown outcome (the window that made it asks): empty when all are done, else why one
// waits for the next connect.
QString finishSecondDatabaseSaves(const QString& registration);

// "Write its bill lines": the lines the journal holds, through the money door as the first save
// wrote them (by lab number and registration, dated as that save). Empty when written (the entry
// is then finished); else the door's refusal, and the entry stays listed. A new OPD bill's order is
// refused so: its numbers are void, the save that drew them never stored the bill.
QString writeLabOrderLines(const JournalEntry& entry);
// What the laboratory's order of an entry carries of its patient, read there: the name, the
// patient code and the receipt; unread: why they could not be read (the laboratory away).
struct LabOrderPatient {
    QString name, patientCode, receipt, unread;
};
LabOrderPatient labOrderPatient(const JournalEntry& entry);
// Whether the numbers the order carries are void: a new bill's, whose save never stored a bill
// under its registration (the numbers stay unused, handed out before the lab's COMMIT).
bool labOrderNumbersVoid(const JournalEntry& entry);

// "Cancel the order": the lab order's tests removed in the laboratory's database and its amounts
// cleared, its number kept (never drawn again); the entry is finished.
void cancelLabOrder(const JournalEntry& entry);

}  // namespace vitalora
