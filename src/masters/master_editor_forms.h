#pragma once
// The small master editors, registered by name: the change-master list (chdpt), Add Service, the
// room-type rate copy, the code change and the department room-type percentages.

namespace vitalora {

void registerMasterEditorForms();

}  // namespace vitalora
