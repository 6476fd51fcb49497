#pragma once
// The two room lookups of the ward desk: the vacant rooms (shown in the report viewer by the window
// vacant) and the status sheet of one room (printed to the report window by rstatus). Only rooms
// whose type is in RTYPE are known here. The windows are in ipd/room_status_form.h.

#include "data/recordset.h"
#include "printing/report_column_definitions.h"

#include <QStringList>

namespace vitalora {

// The vacant rooms (status V): rcode, name, trname and the room's type and status.
Recordset vacantRooms();
// The viewer's columns: "Code", "Name", "Room Type".
reportColumnList vacantRoomColumns();

// The four lines of a room's sheet (heading, rule, captions, values); empty when no room of a known
// type has the code. The room's own status stands in the sheet, whatever it is.
QStringList roomStatusSheet(const QString& code);

} // namespace vitalora
