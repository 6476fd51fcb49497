#pragma once
// The department-to-ledger mapping: each department (DMAST) may name a ledger account of the
// separate target accounts database, kept in maptarget of the main database. The target is reached
// on a connection of its own, named by the settings sydsntarget, syusrtarget and sypwdtarget; the
// main connection is never touched, and the password goes to the driver alone (never into a
// connection string that is shown or logged).

#include <QList>
#include <QString>

namespace vitalora {

class Connection;

struct DepartmentLedger {
    QString dcode;
    QString name;
    QString tcode;   // the ledger code; empty when the department has none
};

// Every department with its mapped ledger, in the order the database gives them.
QList<DepartmentLedger> loadDepartmentLedgers();

// Opens the target database on the given connection. False, after "Please Make a DSN <name>,
// Entries can't be Taken By Target", when it cannot be opened.
bool checkTargetAccounts(Connection& target);

// Rewrites maptarget in one transaction: one row per department whose code and ledger code are
// both given; mappings of departments no longer listed go.
void saveDepartmentLedgers(const QList<DepartmentLedger>& rows);

}  // namespace vitalora
