#pragma once
// Opening the main database at start-up from the connection file, and connections through an ODBC
// data source name.

#include <QString>

namespace vitalora {

class Connection;

// Reads the connection file, sets app().databaseType, refuses an Access file that opens without
// its database password, and opens dbConnection(). True when it is open; False after saying why: a
// file that cannot be read or a database that cannot be opened is named with the cause in plain
// words (start-up then offers the connection form; the file stays until a new one is saved).
bool openMainDatabase();

// Opens dbConnection() on the connection string with the login appended (withLogin, with the
// installation's dbPassword); the result is app().connectString. A database file that does not
// exist is never created here. Raises the cause when the database cannot be opened: a file that is
// not there, a database type the file names that is no known kind, or the database's own error.
void openMainConnection(const QString& connectionString);

// Whether a new connection opens on the string as it stands, without any login.
bool opensWithoutPassword(const QString& connectionString);

// "DSN=" and the name; with a user name that is not blank, ";UID=", the user, ";PWD=" and the
// password after it.
QString dsnConnectString(const QString& dsn, const QString& user, const QString& password);
// Opens the connection (dbConnection() when null, whose data source name then becomes
// app().mainDsn) through the data source name; sets app().connectString to "DSN=" and the name.
// True when it opened; False on any failure, without a message.
bool openDsnConnection(const QString& dsn, Connection* connection, const QString& user, const QString& password);

}  // namespace vitalora
