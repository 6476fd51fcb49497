#pragma once
// The room summary report (frmroomsummary, src/reports/room_summary_form.h): every admission not
// discharged with the room it held on a date, its patient and consultant, grouped and ordered by
// room type. The rows are gathered into the work table tmprsummary, a temporary table of the
// run's connection, so that two desks' runs never mix; the report runner prints them.

#include "printing/report_column_definitions.h"

#include <QDateTime>

namespace vitalora {

struct ReportProcedure;

// The widths of the five columns (0 leaves a column out).
struct RoomSummaryWidths {
    double room = 15, pno = 10, pname = 15, cons = 15, admission = 15;
};

// The moment the summary is drawn for: that day at 23:59.
QDateTime roomSummaryMoment(const QDate& date);

// Empties and refills tmprsummary for the moment: one row per admission not discharged, from its
// latest room line starting on or before it. A room not in the room master (or of a type not in
// RTYPE) stands as its code with no group; a patient or consultant without a master row as its code.
// With codes, the patient and consultant columns hold the codes as the registration has them, for
// a report that looks their names up while printing.
void fillRoomSummary(const QDateTime& asOn, bool codes = false);

// The report's columns, each grouped by GRP1.
reportColumnList roomSummaryColumns(const RoomSummaryWidths& widths);

// Fills the work table and runs the report of the given output kind.
void printRoomSummary(const QDate& date, int kind, const RoomSummaryWidths& widths);

// The report method printRoomSummary of the report parameter form ("Room Summary" in the menu), a
// standard IPD report on the same rows: its own captions and widths, the registration number and
// admission date not offered in the width editor, the patient and consultant stored as codes and
// printed by name (empty when the master has no row). A failure is logged and shown once.
ReportProcedure roomSummaryReport();
void registerRoomSummaryReport();

} // namespace vitalora
