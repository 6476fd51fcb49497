#pragma once
// The program's tables, registered area by area. registerAll() calls each of these once.

namespace vitalora {

class SchemaRegistry;

void registerSeriesTables(SchemaRegistry& registry);     // number series
void registerPatientTables(SchemaRegistry& registry);    // patients and their documents
void registerBillingTables(SchemaRegistry& registry);    // registrations, bill lines, payments
void registerMasterTables(SchemaRegistry& registry);     // services, departments and other masters
void registerAccountsTables(SchemaRegistry& registry);   // ledgers and voucher lines
void registerPanelTables(SchemaRegistry& registry);      // panels, their rates, TPA records
void registerConsultantTables(SchemaRegistry& registry); // consultants' cuts and shares
void registerClinicalTables(SchemaRegistry& registry);   // clinical and medical records
void registerLabLinkTables(SchemaRegistry& registry);    // the link to the laboratory system
void registerDischargeSummaryTables(SchemaRegistry& registry);   // the discharge summary and its settings
void registerSystemTables(SchemaRegistry& registry);     // users, print set-up, form memory, work tables
void registerIndexes(SchemaRegistry& registry);          // indexes of the busy paths (after the tables)

}  // namespace vitalora
