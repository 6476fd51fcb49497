#pragma once
// What the consultant share report's rows, grid and printed statement share: a code's key and a
// bill date's text.

#include <QDateTime>
#include <QString>

namespace vitalora::consultant_share_report {

// A code as the report compares it: trimmed, in upper case.
QString keyOf(const QString& text);
// A bill date as the grid and the statement show it: 05/Jan/24.
QString dateText(const QDateTime& value);

} // namespace vitalora::consultant_share_report
