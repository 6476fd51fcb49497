#pragma once
// Registers the windows of the TPA entries and the panel adjustment by name; no menu item opens
// them (the menu procedures tpaEntries and tpaMasters name frmTPA and FRMTPAMASTERS).

namespace vitalora {

void registerPanelForms();

}  // namespace vitalora
