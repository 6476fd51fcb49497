/*
 * Runs ensureTable over accountsTableNames() in list order, handing on the connection unchanged.
 */
#include "data/schema/accounts_schema.h"

#include "data/table_creation.h"

namespace vitalora {

void upgradeAccountsSchema(Connection* connection)
{
    for (const QString& name : accountsTableNames())
        ensureTable(name, connection);
}

}  // namespace vitalora
