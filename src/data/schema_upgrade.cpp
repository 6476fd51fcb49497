#include "data/schema_upgrade.h"

#include "data/connection.h"
#include "data/schema_registry.h"
#include "data/table_creation.h"

namespace vitalora {

void upgradeSchema(Connection& connection)
{
    for (const TableDef* table : schema().tables())
        if (!table->workTable)
            ensureTable(*table, &connection);
}

}  // namespace vitalora
