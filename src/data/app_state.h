#pragma once
// The program-wide values, one AppState per process, reached through app(). Tests reset it.

#include "data/collection.h"
#include "data/error.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vitalora {

class Connection;

// One cached setting: a SYSTUN row's code, description and value.
struct syprop {
    QString varname;
    QString varcap;
    QString varval;
};

struct AppState {
    std::shared_ptr<Connection> dbConnection;   // see dbConnection()
    QString databaseType;   // trimmed, upper case: SQLITE, POSTGRES, ACCESS, SQLSERVER, ORACLE, MYSQL
    QString connectString;
    QString currentUser;
    QString currentRole;    // MANAGER, ADMIN or USER
    QString editionCode;
    QString appVersion = QStringLiteral(VITALORA_VERSION);

    int patnoWidth = 10;    // width of registration numbers (the patno columns)

    QString errorLogFile = QStringLiteral("Error.txt");
    QString queryLogFile = QStringLiteral("Query.txt");

    bool thousandsGrouping = true;
    QByteArray billBoldOn = QByteArrayLiteral("\x1bG");
    int pageTop = 2000;
    int pageLeft = 1000;
    QStringList headLines = QStringList(4);

    Collection<syprop> tuningCache;   // keyed by settings code
    QStringList recentQueries;
    CurrentError currentError;
};

AppState& app();

// Starts the process's state afresh (tests call it before each test).
void resetApp();

// The program folder: $VITALORA_HOME, else the per-user application data folder. Created when
// missing.
QString programFolder();
QString programFile(const QString& name);

}  // namespace vitalora
