#pragma once
// The patient stay summary (PrintPatDietSummary), a definition run by the report frame
// (report_frame.h): the room days of a period's discharged patients by room type, with their diet
// charges.

#include "reportkit/report_form_definition.h"

#include <QStringList>
#include <functional>

namespace vitalora {

// The patient stay summary's daily diet rate of a room type when none is given.
inline constexpr double kDefaultDietRate = 50;

// dietRate: the daily diet rate of a room type (its code as RTYPE holds it); none gives every room
// type the patient stay summary's default rate of 50 a day. One column per room type (d01, d02, ...
// d99, d100, ...); the days in rooms of no room type on file in a column "Other" (d00), shown only
// when there are any. The diet lines go two to a footer line, more to a line past 24 room types.
ReportProcedure patientStaySummaryReport(std::function<double(const QString& roomType)> dietRate = {});
// The room types of the stay summary in the order of its columns, as RTYPE holds their codes.
QStringList stayRoomTypes();

}  // namespace vitalora
