#pragma once
// Packages on the IPD bill: the admission package (one line of the service grid marked "Y"), the
// package list (the package grid) whose lines are rebuilt into the service grid, and the marks
// on the room stays a package covers, which make its days free of room rent (room_charges.h).

#include "ipd/bill/ipd_bill.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vitalora {

// Keeps the admission package as one service line: code blank takes it off; the same code as
// the line's changes nothing; another code replaces the line's date, code, rate, quantity,
// amount and name.
void addpackage(IpdBill& bill, const QString& code);

// Rebuilds the package lines of the service grid from the package list and marks the room stays
// each package covers (first package in the list wins). The admission package line is kept.
void loadpackagesinroom(IpdBill& bill);

// Marks the room stays whose days share a day with the package's (an open stay: unless it starts
// after the package's last day) and that no earlier package marked.
void Roomgridforpackage(IpdBill& bill, const QString& packcode, const QDate& from, const QDate& to);

// The end of a package of freeDays (rounded, halves to the even number) starting at start: start
// plus the free days. The header package and the package dialog both keep to it.
QDateTime packageEndDate(const QDateTime& start, double freeDays);

// Why "&Remove Package" may not take the last package off (a stored package while records are
// locked); empty when it may.
QString removePackageRefusal(const IpdBill& bill, bool recordsUnlocked);

// Takes the last package of the list off and rebuilds; false when there was none.
bool removeLastPackage(IpdBill& bill);

} // namespace vitalora
