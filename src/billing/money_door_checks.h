#pragma once
// The door's checks of bill lines, shared by its files (not for callers outside the door).

#include "data/record_writer.h"
#include "data/sql_fragment.h"

namespace vitalora {

class Connection;

namespace money_door_checks {

// The value of a buffer's column (any case); invalid when the buffer has none.
QVariant columnValue(const RecordBuffer& buffer, const char* column);
void setColumnValue(RecordBuffer& buffer, const char* column, const QVariant& value);
// The last live row of the registration among the payment kinds (payment_kind): the one to undo
// first.
QString lastLiveRow(const QString& patno, int kind);

// A line's rate and amount brought to paise; a line signed by definition (a reversal, qty below
// 0) keeps its sign.
void checkLineMoney(RecordBuffer& line);
// The stored lines a save replaces: their earliest date's day must be open, and none may be a line
// a refund reversed or a cancelled visit's (a re-save would charge them again).
void checkReplacedLines(const SqlFragment& which, Connection& c);

} // namespace money_door_checks

} // namespace vitalora
