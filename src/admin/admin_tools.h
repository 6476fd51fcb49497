#pragma once
// The rules behind three administration windows, without widgets:
// - the SQL command window ("Run Command"): a statement typed by an administrator runs as typed,
//   one statement at a time, for administrators only, and every statement is written to the error
//   log whatever the log setting says (passwords in its text masked);
// - the link to another hospital's database (keslink): one row, written in one transaction, its
//   password never read back out of the table by the window;
// - the compaction of the database, behind a backup, and the index command;
// - the settings export: the tables it carries;
// - the settings import: the tables of a file written by the table XML export, read back whole
//   (CDATA sections joined, base64 values decoded), and the marked tables replaced in one
//   transaction.

#include "data/recordset.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace vitalora {

class WaitWindow;

// ---- Run Command ------------------------------------------------------------------------------

// What a statement gave: the rows of a query, or nothing for any other statement.
struct AdminStatementResult {
    std::optional<Recordset> rows;
};

// Who may run statements: the table of acts' RunStatements (MANAGER or ADMIN, the "Run Command"
// item's right).
bool mayRunStatements();
// Runs the statement as typed, one statement at a time, on a connection of its own: a query (it
// begins with SELECT or WITH) gives its rows, anything else runs as it stands. Refused with error 5
// for any other role; a blank statement runs nothing; a text of more than one statement, as the
// engine reads it, is refused (SaveRefused) with nothing run. Logged before it runs, its passwords
// masked; a database failure is raised.
// On PostgreSQL it runs under the connection file's window login, else read-only under the
// program's; a refusal (SaveRefused), with nothing run, when the program's login has the server's
// own rights on the read-only path, or the window login has them or may act as a money table's
// owner.
AdminStatementResult runAdminStatement(const QString& statement);

// ---- Other Hospital Data --------------------------------------------------------------------

struct OtherHospitalSettings {
    QString kesdsn;
    QString kesusr;
    bool hasPassword = false;   // the stored password itself never leaves the table here
};
OtherHospitalSettings loadOtherHospitalSettings();
// Replaces keslink by one row. The password is stored sealed (data/secret_store.h); a blank one
// keeps the stored one. A value longer than 10 characters as typed is refused with its field
// named; nothing is written then.
void saveOtherHospitalSettings(const QString& kesdsn, const QString& kesusr, const QString& kespwd);
// The refusal shown before a save (empty: may save).
QString otherHospitalLinkRefusal(const QString& kesdsn, const QString& kesusr, const QString& kespwd);

// ---- Compaction ---------------------------------------------------------------------------------

// The database compacted: the leftover work tables dropped, a backup taken (backupDatabase, with
// its own messages), then the database's space given back (VACUUM). Each step's text goes to the
// wait window. False, with nothing compacted, when the backup was not taken; a failure of the
// compaction itself is raised.
bool compactDatabase(WaitWindow& wait);

// On PostgreSQL, the question asked before the compaction and the index command, whose locks make
// other workstations' saves wait or fail while they run (No is its default); empty elsewhere.
QString lockingWorkQuestion(const QString& command);

// ---- Indexes ------------------------------------------------------------------------------------

// The index command: the schema upgrade, then every index the schema declares made or rebuilt
// (createIndex, not silent, with its wait window). Answers what was done, for the closing message.
QString rebuildIndexes();

// ---- Settings export ----------------------------------------------------------------------------

// The tables the settings export carries, in order: the settings list (SYSTUN, its passwords never
// exported), page set-up (PAGESET), print templates (BILLSETT), OPD bill options (BILLSETVELA),
// report column widths (ZqCustReportSet), text macros (macrotable) and message templates
// (ZQ_MessageString). Users, their rights and the sealed mail and link passwords stay behind.
QStringList settingsExportTables();
// Puts them in exportList() when nothing has filled it.
void fillSettingsExportList();

// ---- Settings import ----------------------------------------------------------------------------

struct ImportedField {
    QString name;
    int type = 0;
    QString text;
};
struct ImportedTable {
    QString name;
    QList<QList<ImportedField>> rows;
};

// The tables of an export file, in file order. A file that is not one (unreadable, not well-formed,
// no Tables element) raises error 5 naming the cause; nothing is changed then.
QList<ImportedTable> readTablesXml(const QString& path);

// Replaces the rows of each marked table by the file's rows, all in one transaction: a table the
// schema does not know, or a row the database refuses, leaves every table as it was and is
// raised. The password settings of SYSTUN, which an export never carries, are kept. The marked
// money tables are made to hold the file's rows through the money door, as one change judged row
// by row (MoneyDoor::importTables): a manager's act (ImportMoneyTables, asked inside the
// transaction); a refusal names the rows at fault.
void importTables(const QList<ImportedTable>& tables, const QStringList& marked);

// The warning asked before an import.
QString importWarning();

}  // namespace vitalora
