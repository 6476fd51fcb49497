#pragma once
// The rules of the bill reprint dialog (Printbill, bill_print_dialog_form.h): what its print and
// preview buttons print for the range and options chosen, the IPD road through the IPD bill printer
// (called by name), the copy count and the settings button.

#include <QString>

namespace vitalora {

// What the dialog gathered.
struct BillPrintChoice {
    QString btype = QStringLiteral("O");   // "O" OPD bills, anything else IPD bills
    bool summarised = false;               // IsSumrised
    bool byBillNo = false;                 // Option2: the numbers are bill numbers, else registrations
    QString from, to;                      // Text1, Text2
    bool panelBill = false;                // Check1: OPD bills without amounts
    bool dontShowReceipts = false;         // chkdontshowrec: IPD bills without receipt details
};

// The copies "Dos&Print" makes: the box's number; 0 (also blank or not a number) becomes "1" in
// the box and one copy. A negative number prints nothing.
int copiesToPrint(QString& copiesBox);

// One print (preview false) or preview of the chosen bills: OPD bills through the OPD bill range
// printer (registration or bill-number range), IPD bills through showipdbills.
void printChosenBills(const BillPrintChoice& choice, bool preview);

// The IPD bills of the registration range (or of the bill-number range when fromBillNo is not
// blank) in one print run of the IPD bill printer PrintIpdBill, called by name with the first
// registration, the window switch, summarised, no caller report, as-on date the server's date,
// the receipt-details switch and the list of registrations. "Sorry No bills to print" when the
// range holds no IPD bill; a clear message while the IPD bill printer is not built.
void showipdbills(const QString& fromRegNo, const QString& toRegNo, bool preview, const QString& fromBillNo,
                  const QString& toBillNo, bool summarised, bool showReceiptDetails);

// "&Settings": managers only (isManager shows its own refusal); then the IPD or OPD bill print
// settings form, modally, or a message while that form is not built.
void openBillPrintSettings(const QString& btype);

}  // namespace vitalora
