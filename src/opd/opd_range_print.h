#pragma once
// OPD documents in bulk or by number: the bills of a range of bill or registration numbers (or of a
// given list of registrations), the receipts of a range of receipt numbers, each run as one print
// job with a form feed between documents, and one receipt by its number through the OPD or the IPD
// receipt printer as its registration's kind demands.
//
// A range of document numbers: when both ends carry the same prefix before their trailing digits
// (any letter case), a number is in the range when it has that prefix and its digits lie between
// theirs as numbers ("B1" to "B2" takes B1 and B2, not B10; "9" to "10" takes 9 and 10). Ends of
// different prefixes compare as text.

#include <QString>
#include <QStringList>

namespace vitalora {

// The candidates in the range from..to, in the range's order (by number, or by text).
QStringList numbersInRange(const QStringList& candidates, const QString& from, const QString& to);

// The OPD bills of the registrations, one after the other in one print job. With no registrations
// given they are those of BILLS rows (every kind) in the bill-number range when fromBill is not
// blank, else in the registration range; they come back in *registrations. "Bill Not Print" when
// there are none. With setting syopbtyp "C" each bill goes to the Windows bill form instead.
void printOpdBillRange(const QString& fromReg, const QString& toReg, bool preview, const QString& fromBill,
                       const QString& toBill, bool printAll, bool summarised, bool panelBill,
                       QStringList* registrations = nullptr);

// The payment receipts (extended payment kinds) in the receipt-number range whose registration is
// of the kind: "I" IPD, else OPD (O and G). "Sorry No Receipts to print" when there are none.
void printReceiptRange(const QString& fromRect, const QString& toRect, const QString& billKind, bool preview);

// The OPD receipts of the numbers, in the order given, as one print job (the OPD receipt
// printer's page settings, a form feed between receipts); with setting syoprctyp "C" each goes to
// the Windows receipt form instead.
void printOpdReceipts(const QStringList& receipts, bool preview);

// One receipt: the OPD receipt for a registration of kind O or G, else the IPD receipt printer
// (printIpdReceipt, called by name with the registration, receipt number, preview, title and
// modal). The registration is patno when given, else the receipt's own.
void printReceiptByNo(const QString& patno, const QString& rectNo, bool preview, QString& title, bool modal);

}  // namespace vitalora
