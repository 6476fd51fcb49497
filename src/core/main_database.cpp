/*
 * Opens the shared main connection at start-up, and other connections through an ODBC data source
 * name. openMainDatabase reads the connection file, puts its database type into app() and then has
 * openMainConnection add the login and open. The type must be in app() first, because the Access
 * check and the opening both read it from there. Lower steps report failure by throwing Error;
 * openMainDatabase turns that into a log entry, a message and False, while openDsnConnection
 * returns a bare False.
 */
#include "core/main_database.h"

#include "core/connection_file.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/connection_string.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/ui_ports.h"

#include <QDir>
#include <QFileInfo>

namespace vitalora {

namespace {

constexpr int kShownTypeLength = 40;   // a type read from a damaged file is shown cut to this

// writeLog is not handed the error, so it has to be made the current one before the call; it is
// taken out again afterwards.
void recordError(const Error& e)
{
    setCurrentError(e);
    writeLog(nullptr, 1, QString(), false);
    takeCurrentError();
}

// The start cannot use the connection file: which file, why, and what comes next.
void sayUnusable(const QString& cause)
{
    // Both texts go into one arg call, which fills the markers in a single pass, so a path or
    // cause that itself contains %1 or %2 is shown unchanged.
    msgBox(QStringLiteral("Vitalora cannot open the database of the connection file %1.\n\n%2\n\nChoose the database "
                          "in the form that follows. The connection file stays as it is until a new choice is saved.")
               .arg(QDir::toNativeSeparators(connectionFilePath()), maskPasswords(cause)),
           MsgButtons::Ok, MsgIcon::Critical);
}

}  // namespace

bool openMainDatabase()
{
    ConnectionFile file;
    try {
        file = readConnectionFile();
    } catch (const Error& e) {
        recordError(e);
        sayUnusable(e.description());
        return false;
    }
    app().databaseType = file.databaseType;
    const QString connectionString = file.connectionString;
    try {
        // Only an Access file gets the trial opening, since the && stops first for other types.
        // The string is tried as the file gives it, before any login is added.
        if (isAccess(app().databaseType) && opensWithoutPassword(connectionString)) {
            msgBox(QStringLiteral("Password not set on the mdb file for Vitalora, Please first set the password "
                                  "using velasecset.exe and run exe again"));
            return false;
        }
        openMainConnection(connectionString);
        // The date format belongs to the session, so it is set right after opening. If this
        // statement fails, the catch below reports the whole start as failed.
        if (isOracle(app().databaseType))
            dbConnection().executeUtility(QStringLiteral("alter session set nls_date_format = 'DD/MM/YYYY HH24:MI:SS'"));
        return true;
    } catch (const Error& e) {
        recordError(e);
        sayUnusable(e.description());
        return false;
    }
}

void openMainConnection(const QString& connectionString)
{
    const QString connectString = withLogin(connectionString, dbPassword());
    // Stored before the checks and the opening, so app().connectString holds the attempted string
    // even when this function throws.
    app().connectString = connectString;
    if (dbKindOf(app().databaseType) == DbKind::Other)
        throw Error(err::InvalidProcedureCall,
                    QStringLiteral("The database type it names, \"%1\", is not one this program knows (SQLITE for a "
                                   "database file, POSTGRES for a database server).")
                        .arg(app().databaseType.left(kShownTypeLength)));
    if (isSqlite(app().databaseType)) {
        // A database file that is not there (a folder not mounted, a file moved) must not come
        // back as a new, empty database: only the connection form creates one.
        const QString path = ConnectionString::parse(connectionString).value({"Database", "Data Source", "DBQ"});
        // A blank path and a folder are refused like a missing file, because isFile is true only
        // for an existing file.
        if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
            throw Error(err::FileNotFound, QStringLiteral("The database file %1 does not exist.").arg(path));
    }
    try {
        dbConnection().open(connectString, app().databaseType);
    } catch (const Error& e) {
        // The database's own words, after what was being opened.
        throw Error(e.number(), QStringLiteral("The database could not be opened: ") + e.description(), e.source());
    }
}

// The probe is a local connection, so dbConnection() is not touched. Any error counts as "no": a
// missing file and a demanded password look the same here, and the real cause comes out when
// openMainConnection opens the database.
bool opensWithoutPassword(const QString& connectionString)
{
    try {
        Connection probe;
        probe.open(connectionString, app().databaseType);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// For example, "LAB", "ann" and "x" give "DSN=LAB;UID=ann;PWD=x". A blank user drops the password
// too, leaving "DSN=LAB".
QString dsnConnectString(const QString& dsn, const QString& user, const QString& password)
{
    QString text = QStringLiteral("DSN=") + dsn;
    if (!user.trimmed().isEmpty())
        text += QStringLiteral(";UID=") + user + QStringLiteral(";PWD=") + password;
    return text;
}

// app().connectString changes before the attempt and keeps the new name after a failure;
// app().mainDsn changes only once the main connection has opened. The user and password serve only
// a connection that is passed in.
bool openDsnConnection(const QString& dsn, Connection* connection, const QString& user, const QString& password)
{
    app().connectString = QStringLiteral("DSN=") + dsn;
    try {
        if (!connection) {
            dbConnection().open(dsnConnectString(dsn, QString(), QString()), QStringLiteral("ODBC"));
            app().mainDsn = dsn;
        } else {
            connection->open(dsnConnectString(dsn, user, password), QStringLiteral("ODBC"));
        }
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace vitalora
