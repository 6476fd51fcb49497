#include "data/register_all.h"

#include "data/core_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

void registerAll()
{
    registerCoreTables(schema());
}

}  // namespace vitalora
