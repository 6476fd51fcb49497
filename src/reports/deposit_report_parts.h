#pragma once
// What the deposit and IPD balance reports share with the patient stay summary: a day's text and
// the conditions on BILLS of the in-patients and the discharged.

#include "data/sql_fragment.h"
#include "reportkit/report_frame.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace vitalora::deposit_reports {

// A day as the reports' headings write it: 05/Jan/2024.
QString englishDay(const QDate& day);
// One column of BILLS, prefixed by the alias of the statement it stands in ("b.") or bare.
QString billColumn(const QString& prefix, const char* column);
// The registrations of kind I (a condition on BILLS; prefix "b." or empty).
SqlFragment inPatients(const QString& prefix);
// " and " the registration is discharged.
SqlFragment discharged(const QString& prefix);
// A stored date as the work tables keep it.
QVariant dateOrZero(const QVariant& value);

// How the discharged and admitted patients, the balance report and the bills payment register
// fill their work table: the registrations valued at their stored amounts by one insert ...
// select on the server and the others row by row (OnServer, the default), or every registration
// row by row through the record writer (RowByRow: the form the first is held to, cell for cell).
using RegisterFill = WorkTableFill;
void setRegisterFill(RegisterFill fill);
// The registrations selected for each step a fill on the server is written in, so that the wait
// window moves between the steps (500 unless set; at most 16 steps; a selection of no more rows
// is written by one statement, the form the steps are held to).
void setServerFillStepRows(int rows);

} // namespace vitalora::deposit_reports
