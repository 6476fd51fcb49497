#pragma once
// The bill break-up of an IPD registration as on a date: its charge lines grouped by department
// and its consultants' charges by consultant, each group with its total (printBillBreakup), then
// the payments, credit notes and refunds, the grand total, the tax and the balance
// (printBreakupSettlement). Everything is read from one snapshot of the database before the
// first line is printed, so a payment saved meanwhile shows wholly or not at all.
//
// By name: mainProcedures() "printBillBreakup" takes {patno, as-on date (QDate or QDateTime),
// preview}.

#include "printing/print_target.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace vitalora {

void printBillBreakup(const QString& patno, const QDateTime& asOn, bool preview);

// The money sections and the summary, printed into the caller's target. chargesTotal: the sum
// of the charge groups; the balance counts the tax and leaves cancelled payments out, as the
// bill does.
void printBreakupSettlement(printTarget& target, const QString& patno, double chargesTotal, double serviceTax,
                            double taxableAmount, double taxPercent, const QString& taxName);

void registerBreakupPrinting();

// Called between the charges and the payments, inside the snapshot (tests let another workstation
// save a payment there); empty in the program.
std::function<void()>& afterBreakupChargesRead();

}  // namespace vitalora
