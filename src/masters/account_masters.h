#pragma once
// The masters of the accounts side: the party group and item group masters over the entry form,
// and the commfunc members that serve the party (ledger, tag "CLIENT"), party group ("PGROUP") and
// item ("ITEM") masters: their save and delete hooks, the field checks of their fields, the
// barcode of an item and the add-new actions of the search list.
//
// A party or item save writes the master row and its opening balance (the ledger's "OP" voucher,
// the item's "IO" stock line) with its barcode and rate history in one Transaction: a refused or
// failed posting leaves nothing saved, the user is told and the entry stays as typed.

#include <QObject>

class QWidget;

namespace vitalora {

// The group masters, opened without waiting; with newEntry the form starts on a new record and
// hands the new code to receiver when it closes.
void openPartyGroupMaster(bool newEntry, QWidget* receiver);
void openItemGroupMaster(bool newEntry, QWidget* receiver);

// Adds the members to commFunc(); called by registerCommFunc.
void registerAccountMasterChecks();

}  // namespace vitalora
