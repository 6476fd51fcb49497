#pragma once
// The two room lookups of the ward desk: the vacant rooms (shown in the report viewer by the window
// vacant) and the status sheet of one room (printed to the report window by rstatus). Only rooms
// whose type is in RTYPE are known here. The windows are in ipd/admission/room_status_form.h.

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

// The room lines of the patient's admissions lying inside the period (from the From day's start to
// the To day's end); every patient's when the code is empty. In the order the database gives them.
Recordset patientStays(const QString& code, const QDate& from, const QDate& to);

// The patient search sheet of those rows: the heading, the particulars of the first row, the room
// heading and one line per room line (its room), with empty lines between: line 8 (index 7) closes the
// particulars, line 10 (index 9) the room heading, and the last line the room list.
QStringList patientStaySheet(Recordset& stays);

} // namespace vitalora
