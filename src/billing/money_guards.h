#pragma once
// The checks every money save makes inside its own transaction, whatever its form checked before:
// the amounts by the type's rule (data/amount.h: typed text read by Amount::read, a computed amount
// by Amount::checked), a money row's own entry date within 1 January 1900 00:01 to 31 December
// 2099 and not in a closed day (the rights are the table of acts', core/money_acts.h). The guards
// raise SaveRefused, so that the save rolls back and the clerk sees the one message.

#include "data/amount.h"

#include <QDateTime>
#include <QString>

namespace vitalora {

class Connection;

// The last moment a money row may be dated: 31 December 2099 23:59:59. Every sum of money ends
// just past it (moneySumsEnd, an open bound: bdate < it), so whatever a save stores is counted by
// every balance, BILLS.paid, the payment window, every collection and day close.
QDateTime lastStorableMoment();
QDateTime moneySumsEnd();

// The last placeholder date: 1 January 1900 00:00. A placeholder (an opening balance's 1 January
// 1900, a cash payment's cheque date, a package's, day 0 of an empty column: 30 December 1899
// 00:00, or no date at all) marks no entry. It is a role of a column, not a moment: taken only in
// the columns that hold one by definition (the money tables declare them, data/schema_registry.h),
// and there neither bounded nor checked against the day close. In any other entry date it is out
// of bounds, as 31 December 1899 23:59 is.
QDateTime lastPlaceholderDate();
// Whether the value is a placeholder's (a date a column holding one by definition may carry).
bool isPlaceholderDate(const QDateTime& date);

// Why a money row's own entry date cannot be stored: not a date, or outside 1 January 1900 00:01 to
// 31 December 2099 23:59:59. Empty when it may. caption: "The date of the payment".
QString entryDateRefusal(const QDateTime& date, const QString& caption = QStringLiteral("The date"));
// Inside a save's transaction: raises SaveRefused when the entry date is out of bounds or in a
// closed day (the close table held until the transaction ends, as closedDayRefusal does).
void checkEntryDate(const QDateTime& date, Connection& connection, const QString& caption = QStringLiteral("The date"));
// The same for the stored date of a row the save moves or changes: only the day close.
void checkStoredDate(const QDateTime& date, Connection& connection);

} // namespace vitalora
