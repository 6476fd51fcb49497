#pragma once
// What a registration has paid, been credited and refunded up to a moment, and what it still
// owes. Every balance the program shows or prints comes from here. A cancelled payment row
// (cancel "Y") counts nowhere, whatever amount it kept.

#include "data/sql_fragment.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace vitalora {

class Connection;

// The open upper bound of every payment, credit and refund sum: just past the last storable
// moment (moneySumsEnd, billing/money_guards.h).
QDateTime openUpperBound();
// A bill amount handed to patientBalance that asks for the amount to be computed.
constexpr double kComputeBillAmount = -1015.57;

// The sum of amt over the registration's live PAYMENT rows of the group "PAYMENT" (PA FI AD FS BD
// PV), "CREDIT" (CR BK CA), "REFUND" (RF) or "DEBIT" (the debit notes DB DK) (trimmed, any case) dated strictly before the moment
// cut to the minute; 0 when none. Another group name is refused with error 5. connection: null
// for the shared one.
double sumPaymentsBefore(const QString& patno, const QString& kind, const QDateTime& before,
                         Connection* connection = nullptr);

// The live rows of the group (as sumPaymentsBefore names them) of any date, as a condition on
// PAYMENT: what a print lists under the group's heading.
SqlFragment liveRowsOfGroup(const QString& kind);
// The rows sumPaymentsBefore sums of every registration, as a condition on PAYMENT that a kept
// statement runs cheaply (the kinds compared one by one).
SqlFragment liveRowsOfGroupBefore(const QString& kind, const QDateTime& before);

// sumPaymentsBefore for every registration of BILLS that the condition picks, in one read: keyed
// by the registration number trimmed and in capitals; a registration without such payments is
// missing (0).
QHash<QString, double> sumPaymentsOfEach(const SqlFragment& registrations, const QString& kind, const QDateTime& before,
                                         Connection* connection = nullptr);

// The debit notes (DB DK) of the same registrations in the same way: sumPaymentsOfEach of "DEBIT".
QHash<QString, double> sumDebitNotesOfEach(const SqlFragment& registrations, const QDateTime& before,
                                           Connection* connection = nullptr);

// The four groups' sums of one registration.
struct PaymentGroupSums {
    double paid = 0;     // "PAYMENT"
    double credit = 0;   // "CREDIT"
    double refund = 0;   // "REFUND", with what other registrations' claims took of its receipts
    double debit = 0;    // "DEBIT"
};

// sumPaymentsOfEach of the four groups at once, in one read: keyed in the same way; a registration
// without any such row is missing (every sum 0).
QHash<QString, PaymentGroupSums> sumPaymentGroupsOfEach(const SqlFragment& registrations, const QDateTime& before,
                                                        Connection* connection = nullptr);
// The four groups' sums of one registration (its number as sumPaymentsBefore takes it) in one read.
PaymentGroupSums sumPaymentGroupsBefore(const QString& patno, const QDateTime& before,
                                        Connection* connection = nullptr);

// collectedAmount (billing/payment_kinds.h) as a column expression over the PAYMENT rows named
// table ("payment"): the amount of a live payment, less that of a live refund, 0 for any other row.
// apartAmountSql: the amount of every row that counts nothing there (cancelled rows, credit notes,
// adjustments), for the reports that list them apart.
SqlFragment collectedAmountSql(const QString& table);
SqlFragment apartAmountSql(const QString& table);

// What other registrations' live refunds and previous adjustments (BK) took of a live receipt, as
// a column expression over the PAYMENT row named table ("PAYMENT"): their amounts when the row is
// a payment (PA FI AD FS BD PV), 0 for any other row. Such a claim lowers the money collected of
// the receipt's own registration: the one balance counts it with the registration's refunds, and
// the bounds with them. The row's own liveness is the caller's condition. fewRows: the statement
// reads the rows of one registration or a few (a window's, a save's bounds), each receipt looking
// its claims up by itself; else the receipts any claim names are gathered once for the statement
// and only those look theirs up.
QString claimedElsewhereSql(const QString& table, bool fewRows);
// The same claims one by one, on the live receipts of the registrations given: patno (the
// receipt's registration), rectno, bdate and amt (the claim's), claimant (the registration it went
// to), agnstrect (the receipt) and ptype, by registration, date and number. What a print lists
// with the refunds.
SqlFragment claimsElsewhereOf(const QStringList& registrations);

// What the registration had settled when the receipt was made: its live payments and credits less
// its live refunds, dated up to the receipt's minute (rows after the receipt do not count). 0 when
// no PAYMENT row carries the receipt number.
double settledAtReceipt(const QString& patno, const QString& rectno, Connection* connection = nullptr);

// billAmt − (payments before paidBefore + credits − refunds) + debit notes; credits, refunds and
// debit notes count whatever their date, the refunds with what other registrations' claims took of
// the registration's receipts (claimedElsewhereSql). billAmt kComputeBillAmount has billAmount
// compute the amount (roomAsOf and billKind are handed to it and may come back changed).
double patientBalance(const QString& patno, QDateTime& roomAsOf, QString& billKind, double billAmt,
                      const QDateTime& paidBefore);
// patientBalance's rule on sums already read (sumPaymentsOfEach for many registrations at once):
// billAmt − (paid + credited − refunded) + debited: the one balance of every window, print and report.
double balanceAfter(double billAmt, double paid, double credited, double refunded, double debited);

}  // namespace vitalora
