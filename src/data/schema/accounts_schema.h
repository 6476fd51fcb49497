#pragma once
// The accounts tables brought to their current column sets at every start.

#include <QStringList>

namespace vitalora {

class Connection;

// CLIENT, pgroup, tmpledger, accounts and TMPBILLTRL, in the order they are brought up to date.
const QStringList& accountsTableNames();

// Creates each accounts table that is missing and adds the columns it lacks, in the order above,
// on the given connection (the shared one when null). Called by the schema upgrade after its own
// tables. The table creator reports its own refused statements; any other error ends the call and
// reaches the caller, which shows it after "Inside Table Creation", logs it and goes on.
void upgradeAccountsSchema(Connection* connection = nullptr);

}  // namespace vitalora
