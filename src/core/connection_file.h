#pragma once
// The connection file VELACONN.txt in the program folder: one line, the connection string, "||",
// the database type, "||", then the installation's passwords as "key=value;" items (DbPassword:
// the database server's password; FirstPassword: the first password of the default users of a new
// database, kept only until start-up has written those users). Anything after the second "||" is extra to the connection itself, so a file written
// without the passwords reads as before.
//
// Beside it, the rules of the connection form: what the user's choice of database writes, whether
// that database is new, and creating it.

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace vitalora {

inline const QString kConnectionFileName = QStringLiteral("VELACONN.txt");

struct ConnectionFile {
    QString connectionString;   // part 1, as written (never trimmed)
    QString databaseType;       // part 2, trimmed and in upper case
    QString dbPassword;         // DbPassword after the second "||"
    QString firstPassword;      // FirstPassword after the second "||"
    // The laboratory links of this workstation: item "Lab.<data source>" holds "<type>|<connection
    // string>" (type SQLITE, POSTGRES or an ODBC kind); keys in upper case.
    QMap<QString, QString> labLinks;
    QString labGuestUser;       // LabGuestUser: the lab system's guest login, which reads ZQINFO
    QString labGuestPassword;   // LabGuestPwd
    // The login the SQL window (Run Command) runs under on PostgreSQL: one that owns nothing and may
    // not write the money tables (README). None: the window runs each statement read-only.
    QString sqlWindowUser;       // SqlWindowUser
    QString sqlWindowPassword;   // SqlWindowPassword
    // Any other item after the second "||", as written (a later version's, or one written by hand).
    QList<QPair<QString, QString>> otherItems;

    bool operator==(const ConnectionFile&) const = default;
};

// The connection file in the program folder: the file there whose name is VELACONN.txt in any
// letter case, else the path VELACONN.txt would have.
QString connectionFilePath();
bool connectionFileExists();

// Splits the file's text: part 1 up to the first "||", part 2 up to the second (the rest of the
// text when there is no second one; the whole text when there is none at all), the password items
// after it.
ConnectionFile parseConnectionFile(const QString& content);
// The line the file holds (without its line end).
QString connectionFileLine(const ConnectionFile& file);

// Reads the connection file; error 53 when it is missing or cannot be read, error 5 when it holds
// no connection string.
ConnectionFile readConnectionFile();
// Replaces the connection file with the line and a line end; only the file's owner may read it,
// since it holds passwords. Error 75 when it cannot be written.
void writeConnectionFile(const QString& line);

// Rewrites the connection file without its FirstPassword once the default users hold it; nothing
// when the file has none.
void forgetFirstPassword();

// The database server's password kept by the installation (DbPassword); empty when there is none
// or no connection file.
QString dbPassword();

// The connection string with the login appended as every start-up appends it: uid (vitalora unless
// the string names a user) and pwd (the given password unless the string names one).
QString withLogin(const QString& connectionString, const QString& password);

// What the connection form offers.
enum class DatabaseKind { File, Server };

struct DatabaseChoice {
    DatabaseKind kind = DatabaseKind::File;
    QString path;                      // the database file (txtAccessPath)
    QString host, port, database, user, password;   // the server (txtHost ... txtPassword)
    // The other keys the program passes to the server ("target_session_attrs=read-write;...",
    // txtOptions). host and port may be lists ("db1,db2"; one port, or one for each host).
    QString options;
};

// The choice a connection file holds (the connection form starts from it, so that a new save
// keeps the keys written by hand): a server's hosts, ports, database, user and other keys.
DatabaseChoice choiceOf(const ConnectionFile& file);

// vitalora.db in the program folder.
QString defaultDatabasePath();

// What keeps the choice from being saved ("" when nothing does): for a server, among others, a
// port that is no number, a count of ports neither one nor the hosts', a key the program does not
// pass on.
QString choiceProblem(const DatabaseChoice& choice);

// The connection file for the choice (the first password is the caller's to add).
ConnectionFile connectionFileFor(const DatabaseChoice& choice);
// The file the connection form writes over the one there was: its choice (the database, its login and
// password, and for a server the keys of its box of other settings), and every item of the file
// before that the form does not show: the lab links and the lab's guest login, the SQL window's
// login, any other item after the second "||", and, for a database file that stays a file, the
// other keys of its string. The first password is the form's alone.
ConnectionFile savedOver(const ConnectionFile& before, ConnectionFile chosen);

enum class DatabaseState {
    Missing,   // no such file, or no such database on the server
    Empty,     // there, but without the program's tables: a new database
    InUse,     // holds the program's tables
};

// Looks at the chosen database; raises the database's error when it cannot be reached.
DatabaseState probeDatabase(const DatabaseChoice& choice);
// The question asked before a missing database is created.
QString createDatabaseQuestion(const DatabaseChoice& choice);
// Creates the missing database: the file (and its folder), or the database on the server (its
// name in lower case, as the server keeps unquoted names; choice.database is set to it).
void createDatabase(DatabaseChoice& choice);

// What is wrong with a first password and its confirmation ("" when nothing is).
QString firstPasswordProblem(const QString& password, const QString& confirmation);

}  // namespace vitalora
