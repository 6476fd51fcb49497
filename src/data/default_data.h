#pragma once
// The default rows of a new database: the page set-up codes, the small code tables, the number
// series with their first values and the two default users.

#include <QString>

namespace vitalora {

class Connection;

// Fills what is missing, on the connection (the shared one when null), in one transaction that
// workstations starting at once take in turn:
// - PAGESET: the rows IB, OPC, DS, OB and OR, each when no row has that code;
// - DTYPE, PAYTYPE, consutype, SXMAS, patstatus, sourcemast, prefixmas: their default rows, when
//   the table is empty;
// - COUNTER: each number series that has no row, with its first value;
// - USERROLE, when it has no row: the manager ZEV and the ordinary user USER, their password the
//   hash of firstPassword (the connection file's FirstPassword). An empty firstPassword is refused
//   with error 5 then: no user is created without a password.
// Existing rows are never changed.
void insertDefaultData(const QString& firstPassword, Connection* connection = nullptr);

// Whether USERROLE has no row, so that the default users still need their first password.
bool defaultUsersMissing(Connection* connection = nullptr);

}  // namespace vitalora
