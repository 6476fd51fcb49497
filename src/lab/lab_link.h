#pragma once
// The link to the laboratory system's database: the one link connection (labConnection), opened
// for a department's data source by openLabConnection with the login that the lab's ZQINFO table
// holds, and the lab system's tables as the link writes them.
//
// A data source name is looked up in the workstation's connection file (item "Lab.<name>":
// "<type>|<connection string>", SQLite, PostgreSQL or an ODBC kind); a name the file does not hold
// falls back to dataSourceConnectString (a <name>.db in the program folder, else the ODBC DSN).
// ZQINFO is read over a guest connection whose login is the installation's LabGuestUser and
// LabGuestPwd items of the connection file; the program holds no login of its own.

#include "data/connection.h"
#include "data/schema_registry.h"

#include <QList>
#include <QString>

namespace vitalora {

// ZQINFO, RAZU, LABTEST, TESTLIB, testlibhead, testlibtr, Systun, dept, COLLCENTRESETT and accounts, with the
// columns the link reads and writes. The lab system owns them; the link registers them with its
// connection so that the record writer knows their columns.
QList<TableDef> labSystemTables();

// The program-wide link connection (closed until openLabConnection opens it).
Connection& labConnection();
// The data source the link is open on (empty when it is closed).
QString labConnectionSource();
void closeLabConnection();

// The connection string and type of a data source name; error 5 for a blank name.
QString labLinkConnectString(const QString& dataSource, QString& databaseType);

// The link login read from the lab's ZQINFO (first row): user, password as stored, and dbtype.
struct LabLogin {
    bool found = false;
    QString user, password, dbtype;
};

// Trims dataSource in place and opens labConnection on it with the ZQINFO login (reopening it when
// it was open on another source). False after telling the user why; passwords are never shown or
// logged. An error outside the handled ones reaches the caller.
bool openLabConnection(QString& dataSource);

}  // namespace vitalora
