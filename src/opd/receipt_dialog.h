#pragma once
// The rules of the receipt reprint dialog (Reciept, receipt_dialog_form.h) for its four kinds: "O"
// OPD receipts, "I" IPD receipts, "A" advance receipts, "V" refund vouchers. The bill check of the OPD and IPD kinds, the copy count, the printer of each kind,
// and the one-page receipt report "Report" that "View" shows.

#include "printing/report_layout.h"

#include <QString>
#include <memory>

namespace vitalora {

// The refusal of the OPD and IPD kinds when the receipt's registration is of another kind (or
// missing); empty when the receipt may be printed (and always for the other kinds).
QString receiptKindRefusal(const QString& btype, const QString& rectno);

// The copies "Dos &Print" makes: a box that holds no number above 0 becomes "1".
int receiptCopies(QString& copiesBox);

// One print (or preview) of the receipt by the printer of its kind.
void printReceiptOfKind(const QString& btype, const QString& rectno, bool preview);

// The receipt report: the hospital's heading lines, run date and time, the title ("CASH" for a
// cash receipt, else "RECEIPT"; "REFUND" for a refund voucher), the receipt number and date, the
// payer, the amount in words and figures, the cheque row (not for cash) and the user's name. The
// cheque number is printed as stored, leading zeros kept. nullptr after "No record exist".
std::unique_ptr<Report> buildReceiptReport(const QString& rectno, bool refund);

// "Settings": managers only; the receipt settings form for every kind but IPD (modally), the IPD
// receipt print-mode form for IPD; a message while that form is not built.
void openReceiptSettings(const QString& btype);

}  // namespace vitalora
