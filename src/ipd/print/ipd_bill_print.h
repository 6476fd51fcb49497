#pragma once
// The IPD bill as fixed-column text (79 characters wide) for the text printer or the report window:
// PrintIpdBill reads the bill row, its lines and its payments in one read transaction, lays out the
// heading lines, the patient header block of header layout sybillhdtyp (1, 2, 3 or 5), the body of
// bill layout sybilltyp (1, 2, 3 or 5), the totals, deductions, payments and balance, and only then
// hands the text to its print target. A bill refused on the way (header layout 4, a layout without
// a text form, a bill that does not add up) prints nothing at all, so a batch goes on with its next
// bill. Layouts W and S go to the Windows bill printer (printStandardIpdBill, called by name).
//
// By name: mainProcedures() "PrintIpdBill" takes a QVariantList of the ten arguments in this order:
//   regNo (text), toWindow, summarised, useCallerTarget (booleans),
//   callerTarget: QVariant::fromValue(static_cast<printTarget*>(target)), an empty QVariant for none,
//   headerPartArg (any value; the text printer ignores it),
//   dailybill (boolean), dailybilldate (a QDateTime, or a QDate: that day at the server's time of day),
//   showRectDetailswithBill (boolean), billList (a QVariantList or QStringList of registration numbers).
// "printIpdBillRange" and "printDailyProvisionalBills" take their arguments the same way
// (ipd_bill_batches.h).

#include "printing/print_target.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

namespace vitalora {

// Prints the bill of the registration. callerTarget is used (and left open) only with
// useCallerTarget. The Windows layouts may clear dailybill and fill an empty billList with regNo.
// Database errors reach the caller; nothing has been printed then.
void PrintIpdBill(const QString& regNo, bool toWindow, bool summarised, bool useCallerTarget,
                  printTarget* callerTarget, const QVariant& headerPartArg, bool& dailybill,
                  const QDateTime& dailybilldate, bool showRectDetailswithBill, QStringList& billList);

// True when setting sybilltyp (default "W"; trimmed, any case) is W or S: the bill has then been
// handed to printStandardIpdBill with the same arguments, windows layout True for W (with billList,
// made of regNo when empty) and False for S (with no list). Until that printer is built it says so.
bool TryWindowsBillLayout(const QString& regNo, bool toWindow, bool summarised, bool useCallerTarget,
                          printTarget* callerTarget, const QVariant& headerPartArg, bool& dailybill,
                          const QDateTime& dailybilldate, bool showRectDetailswithBill, QStringList& billList);

// The ten bill heading lines (sybillh1..10) and five footer lines (sybillf1..5, "[USERNAME]" in
// upper case replaced by the current user). A bill that is not final takes its footer lines from
// the 'PBL' template's lines 1 to 5 when that template is not blank.
struct BillHeaderFooterLines {
    std::array<QString, 10> heading;
    std::array<QString, 5> footer;
};
BillHeaderFooterLines LoadBillHeaderFooterLines(bool finalBill);

// 1, 2 or 3 for those codes, 0 for any other.
int BillLayoutNumber(qint16 code);

// The report window for a bill shown on screen: vitalora_lib cannot make one, the window library
// installs the maker (registerIpdBillForms). Without it a preview raises error 5.
void installBillWindowMaker(std::function<std::unique_ptr<printTarget>()> maker);

// Adds PrintIpdBill, printIpdBillRange and printDailyProvisionalBills to mainProcedures().
void registerIpdBillPrinting();

// Called between the reading of the bill row and of its lines, inside the read transaction (tests
// let another workstation save the bill there); empty in the program.
std::function<void()>& afterBillRowRead();

}  // namespace vitalora
