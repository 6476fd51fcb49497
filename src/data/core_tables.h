#pragma once
// The tables of the data-access core, registered in the program's schema.

namespace vitalora {

class SchemaRegistry;

void registerCoreTables(SchemaRegistry& registry);

}  // namespace vitalora
