#pragma once
// Two small number routines: incrementCounter moves a COUNTER series on by one (the next patient
// code proposed by the IPD registration), without a reservation or a test against any table; and
// addOpdToken gives a consultant's OPD patient the consultant's running number for the day.
//
// Both draw under a lock named after the series or the consultant, held until the caller's
// outermost transaction ends: call them inside the Transaction of the save, and two workstations
// never get one value.

#include <QDateTime>
#include <QString>

namespace vitalora {

class Connection;

// The series' value incremented (prefix and width kept: P00099 gives P00100) and stored; the
// value before comes back in currentValue. A null connection means the program's connection, which
// is then handed back in it. A series without a COUNTER row raises error 1122 and writes nothing.
QString incrementCounter(const QString& series, QString& currentValue, Connection*& connection);
QString incrementCounter(const QString& series, QString& currentValue);

// When setting sysopdcount is Y: one zq_pat_counter row (countertype "OPDBill") for the patient
// with the consultant's next token of the bill date's day (1 for the day's first), stored at
// 00:00 of that day. Tokens of every countertype count. Returns the token, 0 when none is given.
int addOpdToken(const QString& consultantCode, const QString& patno, const QDateTime& billDate,
                Connection* connection = nullptr);

}  // namespace vitalora
