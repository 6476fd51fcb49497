#pragma once
// The door's reading of record buffers, shared by its files (not for callers outside the door).

#include "data/record_writer.h"
#include "data/sql_fragment.h"

namespace vitalora {

class Connection;

namespace money_door_checks {

// The value of a buffer's column (any case); invalid when the buffer has none.
QVariant columnValue(const RecordBuffer& buffer, const char* column);
void setColumnValue(RecordBuffer& buffer, const char* column, const QVariant& value);

} // namespace money_door_checks

} // namespace vitalora
