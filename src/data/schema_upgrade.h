#pragma once
// The schema upgrade run at every start: brings the database to the registered schema.

namespace vitalora {

class Connection;

// Creates the missing tables of the registry and adds their missing columns (work tables are
// created per run, not here).
void upgradeSchema(Connection& connection);

}  // namespace vitalora
