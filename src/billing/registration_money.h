#pragma once
// The money of many registrations at once: for every registration of a selection, the bill amount
// that billAmount gives (stored, or provisional with the open room stays charged by the checkout
// rules), the live payments, credit notes and refunds (with what other registrations' refunds and
// adjustments took of its receipts), and the one balance that patientBalance gives, read in a
// fixed number of statements whatever the selection's size. Reports, grids and lists that show
// money per row read it here, never one registration at a time.

#include "data/sql_fragment.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace vitalora {

class Connection;
class Recordset;

// What a registration's bill came to and what it still owes.
struct RegistrationMoney {
    double gross = 0;
    double concession = 0;
    double net = 0;       // the bill amount
    double paid = 0;      // live payments, credit notes and refunds, whatever their date
    double credit = 0;
    double refund = 0;    // with what other registrations' claims took of its receipts
    double debit = 0;     // live debit notes, whatever their date
    double balance = 0;   // patientBalance over net
};

// The payment cut-off of the balances the program shows and prints: the end of every money sum
// (moneySumsEnd, billing/money_guards.h), so that every payment stored counts.
QDateTime balancePaymentBound();

// The live payments of every registration of BILLS that the condition picks, one row each, as
// SelectionMoney counts them: patno, balpaid (the payments the balance counts, dated before
// paidBefore), paid, credit, refund and debit (dated before openUpperBound).
SqlFragment selectionPaymentSums(const SqlFragment& registrations, const QDateTime& paidBefore = balancePaymentBound());

// The same sums joined to each row of a select of those registrations, whose registration the
// column names ("b.patno"), under the alias: " left join ... alias on ...", a registration with no
// live payment matched by Nulls. Where the engine joins them faster so (sumsEachRowLaterally), the
// sums of each row's registration alone, found through PAYMENT's patno index; elsewhere
// selectionPaymentSums over the condition, matched by patno.
SqlFragment joinedPaymentSums(const QString& patnoColumn, const SqlFragment& registrations, const QString& alias,
                             const QDateTime& paidBefore = balancePaymentBound());

// The live lines of the registrations the condition on BILLTR's patno picks (" patno in ..."),
// summed by registration as SelectionMoney sums them for the kind "PROV": patno, net, gross and
// lineconc (every live line as stored, an open room stay's stored charge too) and openstays (how
// many live lines are open room stays, charged by the checkout rules: their stored charges are then
// to be taken out, ProvisionalSums::leaveOut).
SqlFragment provisionalLineSums(const SqlFragment& which);

class SelectionMoney {
public:
    // The money of every registration of BILLS that the condition picks (columns bare or with the
    // prefix "BILLS."). provisional: read the bill lines too, for the kind "PROV". paidBefore: the
    // payments the balance counts are dated before it. Database errors reach the caller.
    SelectionMoney(const SqlFragment& registrations, bool provisional, const QDateTime& paidBefore = balancePaymentBound(),
                   Connection* connection = nullptr);
    // The same where the caller has read the selection's rows of BILLS itself (its columns patno
    // and kStoredBillColumns; the condition its selection, as above): the bills are taken from its
    // rows, which it is left on the first of, and not read again.
    SelectionMoney(Recordset& bills, const SqlFragment& registrations, bool provisional,
                   const QDateTime& paidBefore = balancePaymentBound(), Connection* connection = nullptr);

    // Only the balances of the registrations the condition picks, for a caller that has their bill
    // amounts from its own read: the payments alone are read (one statement), and only balance()
    // answers (billAmount and money know no bill).
    static SelectionMoney balancesOnly(const SqlFragment& registrations,
                                       const QDateTime& paidBefore = balancePaymentBound(),
                                       Connection* connection = nullptr);

    // billAmount of the registration, with its in/out arguments as there; a registration outside
    // the selection has no BILLS row (0). The kind "PROV" needs a provisional selection.
    double billAmount(const QString& patno, QDateTime& roomAsOf, QString& billKind, double& gross,
                      double& concession) const;
    // patientBalance of the registration over the bill amount given.
    double balance(const QString& patno, double billAmt) const;
    // The whole figure: billAmount valued as at valuedAt in the kind, the payments and the balance.
    RegistrationMoney money(const QString& patno, const QDateTime& valuedAt, const QString& kind) const;
    // The same valued at the server's moment, which is read only when an open room stay is charged.
    RegistrationMoney moneyNow(const QString& patno, const QString& kind) const;

private:
    SelectionMoney() = default;
    // atServerMoment: valued at the server's moment (valuedAt is not read).
    double billAmountAt(const QString& patno, QDateTime& roomAsOf, QString& billKind, double& gross,
                        double& concession, bool atServerMoment) const;
    RegistrationMoney moneyAt(const QString& patno, const QDateTime& valuedAt, const QString& kind,
                              bool atServerMoment) const;
    struct Data;
    std::shared_ptr<const Data> d_;
};

}  // namespace vitalora
