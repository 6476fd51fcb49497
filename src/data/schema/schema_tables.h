#pragma once
// The program's tables, registered area by area. registerAll() calls each of these once.

namespace vitalora {

class SchemaRegistry;

void registerSeriesTables(SchemaRegistry& registry);     // number series
void registerPatientTables(SchemaRegistry& registry);    // patients and their documents
void registerBillingTables(SchemaRegistry& registry);    // registrations, bill lines, payments
void registerMasterTables(SchemaRegistry& registry);     // services, departments and other masters
void registerAccountsTables(SchemaRegistry& registry);   // ledgers and voucher lines
void registerSystemTables(SchemaRegistry& registry);     // users, menus, form memory, print set-up

}  // namespace vitalora
