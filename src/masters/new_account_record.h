#pragma once
// The add-new windows of the party and item lookups (FRMADDLEDGER, frmadditem): the least a new
// party or stock item needs, without widgets. A party is a CLIENT row with its group from PGROUP
// (and the group's sub-group as sgrp, as the party master saves it); an item is an ITEM row with
// its group from IGROUP. The opening balances and the other columns are left to the masters.

#include <QString>

namespace vitalora {

enum class AccountRecordKind { Party, Item };

struct NewAccountRecord {
    AccountRecordKind kind = AccountRecordKind::Party;
    QString code;
    QString name;
    QString group;
};

// The table, the group table and the words of the windows for the kind.
QString accountRecordTable(AccountRecordKind kind);
QString accountGroupTable(AccountRecordKind kind);

// Why the record may not be added (empty: it may), and whether the code box is at fault (else the
// group box): no code, a code the code rule refuses or one the table holds already, no name, no
// group or a group its table does not hold.
struct AccountRecordRefusal {
    QString text;
    bool atCode = false;
    bool atName = false;
};
AccountRecordRefusal newAccountRecordRefusal(const NewAccountRecord& record);

// Inserts the row in one Transaction, under the code as it was checked; raises on a failure and on
// a record the refusal above refuses.
void saveNewAccountRecord(const NewAccountRecord& record);

} // namespace vitalora
