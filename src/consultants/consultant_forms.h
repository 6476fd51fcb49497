#pragma once
// The consultants' cut forms, registered by name for the menu and the procedures that open them.

namespace vitalora {

void registerConsultantCutForms();

}  // namespace vitalora
