#pragma once
// What the user is told of a save whose outcome was not known when it was made: the sentences of
// a window that closes on one (saved, not saved, still unknown), and the list of the saves that
// the settlement of the outcome journal (Connection::settleJournal) found at a connect, told once
// in one window after the login or when the action under way ends, never from inside a statement.

#include "data/connection.h"
#include "data/undecided_save.h"

#include <functional>

namespace vitalora {

// "The save of receipt R000101 (registration IP1, 1,250.00) reached the server: it is saved. Print
// it from the payment register."
QString savedOutcomeText(const SavedDocument& document);
// "Receipt R000101 (...) was not saved: make it again."
QString notSavedOutcomeText(const SavedDocument& document);
// "It is not yet known whether receipt R000101 was saved: its number stays unused until the server
// answers, and this workstation will ask again and say so. Do not take this payment again until
// this workstation says."
QString unknownOutcomeText(const SavedDocument& document);

// The close of a window whose last save may be pending (its document's table and number): the
// server is asked first. Saved: savedOutcomeText, and the window's numbers stay with the document.
// Still unknown: the save is kept in the journal for a later connect to settle and tell, and
// unknownOutcomeText; its numbers stay unused. Not saved, or nothing pending: giveNumbersBack runs
// (when given), and what it answers is told. The lines to tell, empty when there is nothing to say.
QString closeWindowOfSave(const QString& table, const QString& number,
                          const std::function<QStringList()>& giveNumbersBack);

// A save the settlement found.
struct SettledSave {
    JournalEntry entry;
    SaveOutcome outcome = SaveOutcome::Unknown;
    bool otherDatabase = false;   // kept for another database: not asked here
};
// The saves found and not told yet (oldest first).
QList<SettledSave>& settledSaves();
// The window's text listing each of them; empty when there is none.
QString settledSavesText(const QList<SettledSave>& saves);
// The refusal to a user who would drop an undecided save, empty when the user may: the right is
// the caller's to ask (src/core), asked only when there is a save to offer.
using UndecidedDropRight = std::function<QString()>;
// Tells the user what was found (one message window) and forgets it. Called after the login and
// when a window's action ends, never before the login: a decided save stays in the journal,
// settled under this program's name, until this tells it; it is told only while still this
// program's there, and dropped from the journal once shown. A user whom mayDrop lets is then
// offered, for each save of this database still undecided, to drop it; a save kept for another
// database is offered only on its own database.
void tellSettledSaves(const UndecidedDropRight& mayDrop);
// The right that the layers below src/core ask with tellSettledSaves() (a window's load, run by the
// opener of ui/): src/core installs its own at the program's start; until one is installed no drop
// is offered.
void installUndecidedDropRight(UndecidedDropRight mayDrop);
void tellSettledSaves();
// The journals set aside because they could not be read whole, told once in one window
// (claimSetAsideJournals). Called after the login.
void tellSetAsideJournals();

// The journal's saves that are still undecided and that no running program holds (for the
// manager's list).
QList<JournalEntry> undecidedSaves();
// Drops an undecided save from the journal: it is then never asked after again. The drop is
// logged with the document and the user. With a refusal (the caller's right said no), the
// refusal is shown and nothing is dropped: false.
bool dropUndecidedSave(const QString& id, const QString& refusal);

}  // namespace vitalora
