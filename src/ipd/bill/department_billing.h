#pragma once
// Service lines entered or corrected department by department for several admitted patients, the
// rules behind two grid windows: dptbillform (new lines for any admitted registration) and
// frmeditexistingbill (the day's lines of the user's departments, rewritten). No widgets.
//
// Both saves run in one Transaction: each registration's edit mark (BILLS.locked, the mark the IPD
// entry window keeps) is taken, not only read, so that no window opens the bill while its lines
// are written; a registration held elsewhere or discharged is left alone and its lines reported.
// Any failure rolls every registration back and reaches the caller as an error.

#include "billing/bill_checks.h"
#include "data/amount.h"
#include "data/sql_fragment.h"
#include "opd/refund_entry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace vitalora {

// The department codes of a user's billing departments come from billingDepartments
// (opd/refund_entry.h).

// One grid row as the save takes it: every value as its cell gives it, the rate as typed (the save
// reads it by the money rule), the amount as the grid holds it (worked out of the rate and the
// quantity, to the paisa, or as stored).
struct DeptBillLine {
    int row = 0;              // the grid row, handed back in the outcome
    QString patno;
    QString icode;
    QString descr;
    QString rate;
    QString qty;
    Amount amt;
    QString billno;           // BILLTR.chemsno
    QString dailysno;
    QString doctype;
    QString cons;
    QString consp;
    QString labno;
    QString trid;
    // The rate the grid put in when the service was placed (the service's for the registration on
    // the bill date), which a typed rate is held to; none: the save looks it up.
    std::optional<double> offeredRate;
    // frmeditexistingbill: the stored line the row was loaded from (every BILLTR column by its
    // name in capitals, the key zrowid included); empty for a row typed in.
    QVariantMap stored;
};

struct DeptBillOutcome {
    QList<int> writtenRows;   // grid rows written, to be blanked
    QString report;           // one line per refused row, each after CR LF; empty when none
};

// The refusal of "&Ok" when a line's service requires a consultant and the line names none:
// "The Service " + the line's description (byCode: its service code) + " Requires a Consultant,
// First Enter Consultant Code". Empty when every line may be saved.
QString consultantRefusal(const QList<DeptBillLine>& lines, bool byCode);

// The message of refused lines after a save.
inline const QString kNotSavedHeading = QStringLiteral(
    "Following Entries are not saved since these bills are currently under edit from different console ");

// dptbillform: every line with a registration and a service becomes a new BILLTR row of its
// registration (sno: its ordinal among such lines), dated the bill date's day; each written
// registration's totals are recomputed. A closed or out-of-bounds bill day, or a rate the money
// rule refuses, raises SaveRefused, nothing written.
DeptBillOutcome saveDepartmentLines(const QList<DeptBillLine>& lines, const QDateTime& billDate, const QString& user);

// frmeditexistingbill: the day's lines of the departments for admitted, undischarged patients,
// ordered by their serial number and description, each with its stored row.
QList<DeptBillLine> loadDayLines(const QDate& day, const QStringList& departments);
// Rewrites the day's lines of the departments registration by registration: a registration with
// a writable row has those lines deleted and its rows inserted (a loaded row keeps the columns the
// grid does not show); a loaded row moved to another registration leaves its first one. Refused
// when no department is given (error 5 with the form's message).
DeptBillOutcome rewriteDayLines(const QList<DeptBillLine>& lines, const QDate& day, const QStringList& departments,
                                const QString& user);

// The message of both windows for a user without billing departments.
inline const QString kNoDepartmentsMessage =
    QStringLiteral("This option can only be used to enter if some department is set for the user ");

}  // namespace vitalora
