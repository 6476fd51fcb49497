#pragma once
// The error log and query log text files in the program folder, and the recent statements that
// the error-detail form lists. Nothing written here ever holds a password.

#include "data/sql_fragment.h"
#include "data/statement_reading.h"

#include <QString>
#include <QStringList>

class QObject;

namespace vitalora {

// Appends the error-log line for the current error (then cleared) and the context. Unless force,
// only while the settings are loaded and syenablelog is Y. Never raises.
void writeLog(const QObject* form, int position, const QString& context, bool force = false);
// Appends the statement and remark to the query log while logging is on; returns sql unchanged.
QString logQuery(const QString& sql, const QString& remark);
// The same for a statement with values, as loggedStatement writes it.
void logQuery(const SqlFragment& sql, const QString& remark);
// A statement as every record of it is written (error log, query log, failed- and slow-statement
// rows, the recent statements): its text as its records hold it (data/statement_reading.h: each
// literal masked when it names a password), then the count of its values ("{3 values}"), so that
// patients' data stays out of the records. With sylogvalues Y the values themselves follow the
// text instead, all of them as {***} when the statement or a value of it names a password (a
// column marked secret such as lpass, a setting such as sypwdtarget).
QString loggedStatement(const SqlFragment& sql);
// A statement as a message shows it to the user: the text as its records hold it and the count of
// its values, never the values, whatever sylogvalues says.
QString shownStatement(const SqlFragment& sql);
// A statement typed by a person (the SQL window's): its line in the error log, whatever the log
// setting, the context and then the statement as its records hold it; for as long as it lives the
// database's words about it are kept out of the records the same way (TypedStatement).
class TypedStatementRecord : public TypedStatement {
public:
    TypedStatementRecord(const QString& context, const QString& statement);
};
// Keeps the last 51 statements, oldest first. The values stay bound until the list is shown.
void rememberQuery(const SqlFragment& sql);
// The recent statements as shown (loggedStatement), oldest first.
QStringList recentQueryTexts();
// Opens the error-detail form modally with the message, the recent statements and the form's
// text boxes.
void showErrorDetail(const QString& message, const QString& detail, const QObject* form);
// This computer's network address in dotted form (hostAddress); "" when it has none. Never raises.
QString localIpAddress();
// This computer's network address: the first of its network interfaces' addresses that is not the
// loopback one, else the first its host name looks up to (IPv4 first, then IPv6). Without a host
// name, or with no address at all, it says so and answers "".
QString hostAddress();
// Networking needs no start or stop here: socketsStartup answers True, socketsCleanup does nothing.
bool socketsStartup();
void socketsCleanup();
// The name of the running operating system: the old Windows names for those versions, else the
// system's own name (for example "Debian GNU/Linux 12 (bookworm)").
QString windowsVersionName();

}  // namespace vitalora
