#pragma once
// The bounds every refund and credit note keeps, whichever routine writes it: a credit note
// credits at most what the bill still charges (its amount after concessions, less the live
// credits), and a refund pays out at most the money collected (live payments less live refunds)
// and at most what the one balance shows overpaid. Read inside the caller's transaction, after
// its own lines changed, so that what it checks is what it commits.

#include "billing/registration_money.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vitalora {

// The registration's money as of the server's current moment, by the provisional rules.
// finalized: whether it is an admission whose bill is finalized, read with the bill.
RegistrationMoney registrationMoneyNow(const QString& patno, bool* finalized = nullptr);
// The columns of BILLS that it reads of the registration's row.
QString registrationMoneyColumns();
// The same from the registration's row of BILLS as the caller read it (those columns), which is not
// read again: the row found by patno = the registration's number as stored.
RegistrationMoney registrationMoneyNow(const QString& patno, Recordset& bill, bool* finalized = nullptr);

// What a registration may still be credited and refunded, in paise.
struct MoneyRoom {
    qint64 chargeable = 0; // the bill's amount less the live credits
    qint64 collected = 0;  // live payments less live refunds
    qint64 overpaid = 0;   // what the one balance shows overpaid; 0 when it owes or is square
    qint64 creditable() const;
    qint64 refundable() const;
};

// The room of the registration now.
MoneyRoom moneyRoomOf(const QString& patno);
MoneyRoom moneyRoomOf(const RegistrationMoney& m);

// The refusal of a refund of amount on the registration; empty when it may be paid out.
// replaced: the stored amount of the refund being saved again, which does not count against itself.
QString refundBoundRefusal(const QString& patno, double amount, double replaced = 0);
// The refusal of a credit note of amount on the registration; empty when it may be written.
QString creditNoteBoundRefusal(const QString& patno, double amount, double replaced = 0);

class Connection;

// A registration's distance outside each bound, in paise (0 when inside).
struct BoundBreach {
    QString patno;             // the registration as stored
    qint64 collectedShort = 0; // money collected below 0
    qint64 creditedOver = 0;   // credit notes above what the bill charges
};

// The breaches of the registrations and of the registrations of the receipts named (the receipts a
// change's refunds and adjustments claim, whose money collected they lower), keyed by their numbers
// in capitals, read on the connection in a fixed number of statements for any number of them: one
// of their payments, then their bills' charges for those with a live credit note. Money collected
// is the live payments less the live refunds and what other registrations' refunds and adjustments
// took of the registration's receipts.
QHash<QString, BoundBreach> boundBreachesOf(const QStringList& patnos, const QStringList& claimedReceipts,
                                            Connection& c);
// The clerk's refusal of a save that would leave the registration so (after), read in the state
// before the save: the live document that holds the money and that a clerk must cancel for the save
// to pass (for money collected the registration's refunds and other registrations' claims on its
// receipts, for the credits its credit notes and adjustments), the latest one whose amount covers
// the breach, else the largest; never one of the documents refused (their numbers). Where none
// stands, what the registration has to give back or to credit.
QString boundBreachRefusal(const BoundBreach& after, const QStringList& refused, Connection& c);
// A change outside a bound after it (after, boundBreachesOf) judged against the bounds as they stood
// before it, read on the connection once the change was rolled back: the registrations in the order
// touched gives them, then the rest by number; the first whose breach the change grew refuses it
// (SaveRefused with boundBreachRefusal's text). refused: the numbers of the change's documents.
void refuseGrownBreaches(const QHash<QString, BoundBreach>& after, const QStringList& touched,
                         const QStringList& refused, Connection& c);

} // namespace vitalora
