#pragma once
// The lab results of the discharge summary (its "&Import" button): each lab number on the
// registration's bill lines is read from the lab database of its own department (BILLTR.icode ->
// SERVICE.GRP -> LabDept.dsnname) over the lab link, with the test's name, its head and the normal
// range for the patient's sex and age; the registration's labzq rows are then replaced in one
// transaction. A lab database that cannot be opened or read leaves labzq as it was.

#include <QList>
#include <QString>
#include <QStringList>

namespace vitalora {

class Connection;

// The normal range of a test on the lab connection: the bracket (C, A, O, E, F, the first whose
// age limit is at least the age) for men ("M") or women ("F"); the general range for age 0, any
// other sex, an age above every limit or a bracket whose two bounds are blank. Both empty when the
// test has no row or the read fails.
struct NormalRange {
    QString lower, upper;
};
NormalRange getNormalRange(Connection& lab, const QString& testCode, const QString& sex, double age);

struct LabImportRequest {
    QString patno;
    QString sex;       // as the General tab shows it
    double age = 0;    // the General tab's age as a number (0 when blank or not a number)
    QString display;   // "CODE": codes of tests and heads; anything else their names
};

enum class LabImportOutcome {
    Imported,       // labzq holds what the lab databases hold now
    NoLabNumbers,   // no bill line carries a lab number: labzq emptied, the user is told
    NotReached,     // a lab link could not be opened (the user was told): labzq unchanged
};

// The import; a database error on either side reaches the caller with labzq unchanged.
LabImportOutcome importLabResults(const LabImportRequest& request);

// The lab grid fglab: a heading line (lab number, date) for each new test date, then the results
// (test, result, low range, high range), from the registration's labzq rows by labno and tdate.
QList<QStringList> labGridRows(const QString& patno);

}  // namespace vitalora
