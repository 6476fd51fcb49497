#pragma once
// The bill of a registration as a short text document: every service on its own line with its
// own department (printDetailedBill), or one line per department with its sum
// (printSummarisedBill); then the total, concession, net amount, amount paid and both amounts in
// words. A registration without its rows, or a missing setting, is refused with a message before
// printing starts.
//
// By name: mainProcedures() "printDetailedBill" and "printSummarisedBill" take {patno, preview}.

#include <QString>

namespace vitalora {

void printDetailedBill(const QString& patno, bool preview);
void printSummarisedBill(const QString& patno, bool preview);

void registerDetailedBillPrinting();

}  // namespace vitalora
