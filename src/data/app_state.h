#pragma once
// The program-wide values, one AppState per process, reached through app(). Tests reset it.

#include "data/collection.h"
#include "data/error.h"
#include "data/sql_fragment.h"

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

// The text-printer control strings (ESC/P), set once by initPrinterCodes; empty until then.
struct PrinterCodes {
    QString prnBoldOn, prnBoldOff;             // double-strike
    QString prnEmphOn, prnEmphOff;             // emphasized
    QString prnCondensedOn, prnCondensedOff;
    QString prnWideOn, prnWideOff;             // double width
    QString prnWideCancel;                     // double width off, the first part of prnEnlargeOff
    QString prnEliteOn;                        // 12 characters per inch
    QString prnUnderlineOn, prnUnderlineOff;
    QString prnEnlargeOn, prnEnlargeOff;       // double-strike, emphasized, double height and width
    QString prnEnlargeBoldOn, prnEnlargeBoldOff;
};

// The program's printer as the printer properties form set it, read by every routine that prints:
// orientation 1 portrait, 2 landscape; the paper's code (256: the printer's own paper); the copies.
// All 0 until the form has been confirmed: each routine then keeps its own paper and copies.
struct PrinterProperties {
    int orientation = 0;
    int paperCode = 0;
    int copies = 0;
};

struct AppState {
    std::shared_ptr<Connection> dbConnection;   // see dbConnection()
    QString databaseType;   // trimmed, upper case: SQLITE, POSTGRES, ACCESS, SQLSERVER, ORACLE, MYSQL
    QString connectString;
    QString currentUser;
    // The logged-in user's desk value (USERROLE.recpno) and billing departments (dptbill).
    QString userRecpNo;
    QString userDeptBill;
    // A verifier of the password typed at login (an argon2id hash of the exact text, never the
    // password itself), for the lock screen.
    QString loginPassword;
    QString mainDsn;        // the data source name when the main connection was opened by one
    QString productId;
    QString productTitle;
    int printMode = 1;      // bill and receipt printers: 1 the printer, 2 the report window
    bool labLinkOn = false;
    // A diagnostic switch, off unless a developer turns it on: drawn documents then also keep their
    // layout as a report file in the program folder (the standard IPD bill as "ipbill.rpt").
    bool traceQueries = false;
    QString editionCode;
    QString appVersion = QStringLiteral(VITALORA_VERSION);

    int patnoWidth = 10;    // width of registration numbers (the patno columns)

    QString errorLogFile = QStringLiteral("Error.txt");
    QString queryLogFile = QStringLiteral("Query.txt");

    bool thousandsGrouping = true;
    QByteArray billBoldOn = QByteArrayLiteral("\x1bG");
    QByteArray billBoldOff = QByteArrayLiteral("\x1bH");
    QByteArray billWideOn = QByteArrayLiteral("\x0e");
    QByteArray rcptWideOn = QByteArrayLiteral("\x0e");
    QByteArray rcptCondensedOff = QByteArrayLiteral("\x12");
    PrinterCodes printerCodes;
    PrinterProperties printerProperties;
    int pageTop = 2000;
    int pageLeft = 1000;
    QStringList headLines = QStringList(4);

    Collection<syprop> tuningCache;   // keyed by settings code
    QList<SqlFragment> recentQueries;   // the last statements, oldest first: see recentQueryTexts()
    CurrentError currentError;
};

AppState& app();

// Starts the process's state afresh (tests call it before each test).
void resetApp();

// The program folder: $VITALORA_HOME, else the per-user application data folder. Created when
// missing.
QString programFolder();
QString programFile(const QString& name);
// The same file's path without the folder checked or created, for a caller that opens the file
// through programFile only when it is not open yet (the logs, written a line per statement).
QString programFilePath(const QString& name);

}  // namespace vitalora
