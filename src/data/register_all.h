#pragma once
// Fills the registries of the code without widgets (schema tables, functions called by name).
// Called once at start-up and in test set-up; never by static initialisers.

namespace vitalora {

void registerAll();

}  // namespace vitalora
