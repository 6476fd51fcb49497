#pragma once
// The header row of a registration in BILLS kept in step with its lines and payments: the gross
// total, the line concessions and the net amount from the live BILLTR lines, and the paid amount
// from the payments. A caller that runs a transaction passes its connection, so that the reads
// see its lines and the writes commit or roll back with it. Errors reach the caller. The writes are
// the money door's (money_door_bills.cpp): its operations call them with the door's permit open;
// outside one the data layer refuses them.

#include "data/sql_fragment.h"

#include <QString>

namespace vitalora {

class Connection;

// totalamt = the sum of the live lines' amounts (status not "C"), dptcons = their concessions
// (amt × consp / 100, in paise; an OPD bill's rounded as its save rounds them, roundedOpdConcession),
// amt = net − consa rounded (whole units with syrndoff Y, else 2 decimals; halves to even); then
// updateBillPaid.
void updateBillTotals(const QString& patno, Connection* connection = nullptr);
// The same totals and paid amount in one read and one write (the apply step's recount, which held
// the bill row before its first write; a door's recount of one registration).
void updateBillTotalsAndPaid(const QString& patno, Connection* connection = nullptr);
// The same totals of the bill alone, its paid amount left as it is (the apply step recounts paid
// amounts on their own).
void writeBillTotals(const QString& patno, Connection* connection = nullptr);

// updateBillTotals for every registration of BILLS that the condition picks ("typ = 'I' and
// discharge = 'Y'"), with the same results, in three reads and one write per hundred registrations. Run it
// inside the caller's transaction.
void updateBillTotalsOf(const SqlFragment& registrations, Connection* connection = nullptr);

// BILLS.paid = the registration's live payments (PAYMENT group) before the open upper bound. The
// apply step holds the bill rows of a change before its first write (and SQLite's write lock holds
// the whole database), so that two saves on one registration at once both count.
void updateBillPaid(const QString& patno, Connection* connection = nullptr);

// Holds the bill rows of the registrations, and of the registrations of the receipts named, until
// the caller's transaction ends: one statement, the rows taken in the order of their numbers, where
// rows are held one by one (the apply step's hold before its first write). Gives the registrations
// held. Where a write transaction holds the whole database (SQLite) it is held already: nothing is
// sent and nothing given.
QStringList holdBillRows(const QStringList& patnos, const QStringList& receipts, Connection& connection);

// The room the registration was admitted to: the item code of its earliest room line; empty when
// it has none.
QString getAdmissionRoom(const QString& patno, Connection* connection = nullptr);

}  // namespace vitalora
