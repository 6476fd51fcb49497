/*
 * Passes the registry that schema() returns to one register function after another, the table
 * groups first and registerIndexes last, so that the indexes and joint statistics are added once
 * the table groups have been registered.
 */
#include "data/register_all.h"

#include "data/core_tables.h"
#include "data/schema/schema_tables.h"
#include "data/schema_registry.h"

namespace vitalora {

void registerAll()
{
    SchemaRegistry& registry = schema();
    registerCoreTables(registry);
    registerSeriesTables(registry);
    registerPatientTables(registry);
    registerBillingTables(registry);
    registerMasterTables(registry);
    registerPanelTables(registry);
    registerConsultantTables(registry);
    registerAccountsTables(registry);
    registerClinicalTables(registry);
    registerLabLinkTables(registry);
    registerDischargeSummaryTables(registry);
    registerSystemTables(registry);
    registerIndexes(registry);
}

}  // namespace vitalora
