/*
 * Turns a data source name into a connection string and a database kind, and opens a given
 * connection with the pair.
 */
#include "data/data_sources.h"

#include "data/app_state.h"
#include "data/connection.h"
#include "data/error.h"

#include <QFileInfo>

namespace vitalora {

QString dataSourceConnectString(const QString& dataSource, QString& databaseType)
{
    const QString file = programFile(dataSource.trimmed() + QStringLiteral(".db"));
    // A blank name is ruled out first, because it would otherwise look for a file called just
    // ".db".
    if (!dataSource.trimmed().isEmpty() && QFileInfo::exists(file)) {
        databaseType = QStringLiteral("SQLITE");
        return QStringLiteral("Database=") + file + QStringLiteral(";");
    }
    databaseType = QStringLiteral("ODBC");
    return QStringLiteral("DSN=") + dataSource + QStringLiteral(";");
}

bool openDataSource(Connection& connection, const QString& dataSource, const QString& user, const QString& password)
{
    QString type;
    const QString connectText = dataSourceConnectString(dataSource, type);
    try {
        connection.open(connectText, type, user.trimmed(), password);
        return true;
    } catch (const Error&) {
        // Only an Error becomes False, and its text is dropped; other exceptions pass on.
        return false;
    }
}

}  // namespace vitalora
