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
    qint64 collectedShort = 0; // money collected below 0
    qint64 creditedOver = 0;   // credit notes above what the bill charges
};

// The breaches of the registrations (keyed by their numbers in capitals), read on the connection in
// a fixed number of statements for any number of them: one of their payments, then their bills'
// charges for those with a live credit note.
QHash<QString, BoundBreach> boundBreachesOf(const QStringList& patnos, Connection& c);
// The clerk's refusal of a breach of the registration: the refund or credit note to cancel first.
QString boundBreachRefusal(const QString& patno, const BoundBreach& breach, Connection& c);

} // namespace vitalora
