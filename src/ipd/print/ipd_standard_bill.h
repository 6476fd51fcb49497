#pragma once
// The standard IPD bill of one registration, final or provisional (bill types "S" and "W" of
// setting sybilltyp): the patient heading, the department and service lines, the totals, tax,
// concessions, discount, credit notes, net payable, the payments, debit notes and refunds with the
// balance (the IPD window's: the one payment sum), and the closing lines.
//
// buildStandardIpdBill reads the bill row, its lines and its payments in one read transaction and
// lays the whole bill out, both as line records (ipd_standard_bill_lines.h) and, for the text
// bill, as text; nothing is printed or shown while it reads. A bill that does not add up, whose
// lines lack their service or department, or that is missing, is refused: it comes back with its
// refusal and nothing of it is printed. printStandardIpdBill then prints the text bill into its
// own report (or the caller's, with FROMMULTI), or shows the drawn bill on the bill screen
// (frmIPDBillCrystalPrint, installed by the window library through installBillScreen).
//
// By name: mainProcedures() "printStandardIpdBill" takes the eleven arguments that
// TryWindowsBillLayout hands on (ipd_bill_print.h): patno, prev, SUMMBILL, FROMMULTI, the caller's
// print target (a printTarget* in a QVariant, or empty), callFormIn, dailybill, dailybilldate,
// showRectDetailswithBill, windowsMode, collectionofBills (a list of registration numbers).

#include "ipd/print/ipd_bill_run.h"
#include "ipd/print/ipd_standard_bill_lines.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace vitalora {

struct StandardBillArgs {
    QString patno;
    bool prev = false;                     // text bill: into a report window
    bool SUMMBILL = false;                 // handed on only
    bool FROMMULTI = false;                // into the caller's report, left open
    printTarget* printTargetIn = nullptr;  // the caller's report with FROMMULTI
    QVariant callFormIn;                   // handed to printheaderpart with FROMMULTI
    bool dailybill = false;                // running bill up to dailybilldate; cleared for a final bill
    QDateTime dailybilldate;
    bool showRectDetailswithBill = true;   // list the receipts and print the balance
    bool windowsMode = false;              // the drawn bill on the bill screen
    QStringList collectionofBills;         // the registrations the bill screen pages through
};

enum class BillRefusal {
    None,
    Missing,         // no BILLS row
    LineMismatch,    // lines without their service or department (the self diagnosis is offered)
    NoMainDept,      // a department without its main department (main-department mode)
    TotalMismatch,   // the bill row's total or net does not agree with its lines
};

// One bill as laid out.
struct StandardBill {
    QString patno;                               // as asked for
    BillRefusal refusal = BillRefusal::None;
    QString refusalText;                         // the message of a refusal
    standBillPrint billLayout;
    QList<depLine> coll_depline;                 // every body line, in order
    QList<clsCrystalIPDBillHeader> headerLines;  // the heading of the drawn bill
    std::shared_ptr<BillText> text;              // the text bill (heading, start, lines, footer)
    bool isFinalBill = false;
    double balance = 0;                          // rounded to paise; 0 without receipt details
    // The print settings of a report of its own.
    double leftMargin = 0, topMargin = 0, pageLength = 0;
};

// Builds the bill (args.dailybill is cleared when the bill is final). Database errors reach the
// caller; refusals come back in the bill, not yet told.
StandardBill buildStandardIpdBill(StandardBillArgs& args);

// Tells the user why the bill was refused; on a line mismatch asks whether to run the self
// diagnosis (the main window's mnuslfdiagnose_Click, by name) and runs it on Yes.
void tellBillRefusal(const StandardBill& bill);

// Builds the bill and prints it (text) or shows it on the bill screen (windowsMode). In text mode
// a report of its own is ended; with FROMMULTI the caller's is continued and left open. A refused
// bill prints nothing. Windows mode without the "IB" page settings first offers the page set-up.
void printStandardIpdBill(StandardBillArgs& args);

// The bill screen: shows the built bill modally and returns when it is closed. Installed by
// registerStandardBillForms (the window library); without it Windows mode raises error 5.
using BillScreenShower = std::function<void(StandardBill& bill, const StandardBillArgs& args)>;
void installBillScreen(BillScreenShower shower);

// Adds printStandardIpdBill to mainProcedures().
void registerStandardIpdBill();

}  // namespace vitalora
