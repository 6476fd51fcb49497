#pragma once
// The main window's maintenance commands as menu procedures (<control>_Click): the guard, the
// question or department choice, the administrator challenge where one stands, the wait window
// while the work runs, and the closing message only after the work was committed. The work itself
// is in maintenance_commands.h.

namespace vitalora {

// Adds the commands to mainProcedures().
void registerMaintenanceCommands();

}  // namespace vitalora
