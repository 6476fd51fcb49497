#pragma once
// IPD bills printed several to one report: a range of bill or registration numbers, and the daily
// provisional bills of chosen admissions. Each opens one session with the bill page settings, hands
// the registrations one by one to PrintIpdBill, and ends the session once. A bill that
// PrintIpdBill refuses leaves nothing in the session and the run goes on. Layout W hands the whole
// range to the Windows bill printer in one call.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vitalora {

// Whether a number lies in a range, and the order of numbers: the text before the trailing digits
// compared without regard to case, then the trailing digits as a number, so that "9" comes before
// "10" and "B9" before "B10".
int compareBillNumbers(const QString& a, const QString& b);

// The registrations of the range: by bill numbers when frombillno is not blank, else by
// registration numbers; both bounds included; in the order of the numbers.
QStringList billRangeRegistrations(const QString& frombill, const QString& tobill, const QString& frombillno,
                                   const QString& tobillno);

void printIpdBillRange(const QString& frombill, const QString& tobill, bool prev, const QString& frombillno,
                       const QString& tobillno, bool sumbill, const QDateTime& billDate, bool showrctdetails);

void printDailyProvisionalBills(const QStringList& registrations, bool preview, const QDateTime& billDate);

}  // namespace vitalora
