#pragma once
// A database named by the user (the OPD database of an import, another hospital's, the lab's, the
// accounts target): its connection string and opening it on a connection of its own.

#include <QString>

namespace vitalora {

class Connection;

// The connection string of a data source named by the user: a SQLite database "<name>.db" in the
// program folder when there is one, else the ODBC data source of that name; no login in it.
QString dataSourceConnectString(const QString& dataSource, QString& databaseType);

// Opens the data source on connection; the user and password go to the driver as its login, never
// into the connection text. False when it cannot be opened.
bool openDataSource(Connection& connection, const QString& dataSource, const QString& user, const QString& password);

}  // namespace vitalora
