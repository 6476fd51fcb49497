#pragma once
// The rules of the IPD lab entry (frmlabipd, lab/lab_ipd_form.h): the registration and lab number
// loads, a test code into a grid row (one lab department per entry), the totals and concession,
// the checks before a save and the save itself. The save holds the registration's edit mark,
// books the lab order in a lab transaction, writes the bill lines in one hospital transaction and
// commits the lab after it; a failure between the two commits is told with the lab number, which
// the entry keeps, so that saving again books that number.

#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

// One grid row: service code, name, rate as shown (two decimals) and the lab's test code.
struct LabIpdRow {
    QString code, name, rate, labcode;
    bool isTest() const { return !code.trimmed().isEmpty(); }
};

struct LabIpdEntry {
    bool newentry = true;
    QString labNo;        // Text2 (edit mode), or the number a failed save left to book again
    QString regno;        // tregno
    QString patientCode;
    QString department;   // the lab department, fixed by the first test
    QString dataSource;   // LABCAP: LabDept.dsnname of the department
    QDateTime date;       // kvdate1
    QString patname;      // lpatname
    QString refcode;      // Text4
    QString refname;      // LReff
    QList<LabIpdRow> rows;
    QString concauth;     // tconcauth
    double concp = 0;     // tconcp: the percent is what lasts
};

// The sum of the rates of all rows (blank counts 0), in paise.
double labEntryTotal(const LabIpdEntry& e);
// percent / 100 x total, in paise.
double labConcessionAmount(const LabIpdEntry& e);
// The percent an amount typed on the total makes; refused (text) on a zero total.
QString setConcessionAmount(LabIpdEntry& e, double amount);

// True when the registration is an IPD one (BILLS typ I).
bool isIpdRegistration(const QString& regno);
bool isDischarged(const QString& regno);
// The patient name, patient code and referring consultant of a registration; False when there is
// no BILLS row.
bool loadLabRegistration(LabIpdEntry& e);
// Every bill line of the lab number into the rows; False when there is none.
bool loadLabNumber(LabIpdEntry& e, const QString& labNo);

// The service into row `row` (rows added as needed): name, rate (GetServrate for the registration
// and date), lab code. The first test fixes the department and data source; a test of another
// department is refused with the message to show, and the row is left as it was.
QString fillLabTestRow(LabIpdEntry& e, int row, const QString& code);

// Why the entry cannot be saved (empty: it can), without touching the database beyond reads.
QString labIpdSaveRefusal(const LabIpdEntry& e);

struct LabIpdSaveResult {
    bool saved = false;
    QString message;             // the refusal or the message after the save
};

// The save. Refusals come back as text; database and booking errors are raised, leaving both
// databases as they were, except a failure after the lab's COMMIT: the lab order stands, its number
// stays on the entry and the next save writes the bill lines under it.
LabIpdSaveResult saveLabIpdEntry(LabIpdEntry& e);

}  // namespace vitalora
