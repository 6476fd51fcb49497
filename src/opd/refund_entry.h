#pragma once
// The rules of the two money-entry windows, formrefpay ("Refund Form") and frmcrnote ("Credit
// Note"), without widgets: the six-line money statement of a registration, the refund limit, and
// the save of one refund (PAYMENT kind RF) or credit note (kind CR). The windows are in
// opd/refund_entry_form.h.
//
// A save is one transaction: the number drawn at save time, the serial within the registration,
// the day-close checks, the refund limit and the bill's paid figure are all inside it, so that a
// failure leaves no row and moves no series, and two workstations refunding one overpayment at
// the same moment cannot both pass the limit.

#include "data/amount.h"
#include "data/undecided_save.h"

#include <QDateTime>
#include <QString>

namespace vitalora {

class Recordset;

// The money statement of a registration at the server's current time: the provisional bill
// amount and its concession, the live payments, refunds and credit notes, and the balance by the
// one balance rule (bill − payments − credits + refunds). A negative balance is an overpayment.
struct MoneyStatement {
    double billAmount = 0;
    double concession = 0;
    double paid = 0;
    double refunds = 0;
    double credits = 0;
    double balance = 0;
    bool finalized = false; // an admission whose bill is finalized
};
MoneyStatement moneyStatement(const QString& patno);
// The same from the registration's row of BILLS as the caller read it (registrationMoneyColumns).
MoneyStatement moneyStatement(const QString& patno, Recordset& bill);
// The six lines as the refund window shows them in its fixed-pitch label, CR LF between lines.
QString statementText(const MoneyStatement& statement);

// Which document a money entry is.
enum class MoneyDocument { Refund, CreditNote };

// What a money-entry window gathers for its save.
struct MoneyEntry {
    MoneyDocument document = MoneyDocument::Refund;
    bool newentry = true;
    // A save whose COMMIT answer was lost and whose outcome no server could tell yet: the next
    // save asks the server first.
    UndecidedSave undecided{QStringLiteral("PAYMENT")};
    QString rectno;    // the number box (trcpt)
    QString patno;     // the registration
    QString pcode;     // the patient code proposed; the registration's own replaces it
    QDateTime date;    // tpaydt
    QDateTime olddate; // the date checked first against the day close
    QString paymode = QStringLiteral("C");
    QString chqno;
    QDateTime chqdt;
    QString bankname;
    QString descr;
    QString dcode;                 // credit notes: the department
    TypedAmount amount;            // the amount box's reading (readMoneyEntryAmount), refused at Ok in its order
    QString regtype;               // credit notes: BILLS.typ of the chosen registration
    bool drawNumberAtSave = false; // refunds with SYIPSHRCPNO off: the RFD number is drawn by the save
    bool linkTarget = false;       // setting sylinktarget
};

// The amount box's text read by the money rule, its refusal told with the document's caption ("The
// refund amount", "The credit note amount").
TypedAmount readMoneyEntryAmount(MoneyDocument document, const QString& typed);

// The outcome of a save; a refusal was shown to the user already.
struct MoneySaveResult {
    bool saved = false;
    QString rectno; // the number written (a refund drawn at save time)
    // The save an earlier Ok made (its answer lost), found saved: savedOutcomeText, told in place
    // of the window's own words for a save.
    QString told;
};

// The refusal of a refund of the amount on the registration, empty when it may be saved: a
// negative amount is refused; so is more than refundBoundRefusal lets out (billing/money_bounds.h),
// for every role. replaced: the stored amount of a refund saved again.
QString refundLimitRefusal(const QString& patno, double amount, double replaced = 0);

// The refusal of a save over the stored entry numbered rectno, empty when it may be saved: no row
// of the document's kind (RF, CR) carries the number, the row is cancelled, or a USER changes its
// amount.
QString storedEntryRefusal(MoneyDocument document, const QString& rectno, double amount);

// Runs the checks (the amount by the money rule, Amount::read; a credit note's amount not blank;
// the date within 1900-2099; day close of both dates and of a stored entry's own date, the refund limit,
// the registration, the zero-amount question, the number, a stored entry's kind, cancel mark and
// the user's right to its amount) and writes the row with its serial, link number and the bill's
// paid figure in one transaction; the day close and the user's right are checked again inside it,
// holding the close table's lock, so a close waits for the save or the save is refused, then hands it to the accounts
// hook when the link is on. A failure rolls back and raises; the caller shows it and keeps the window. entry.rectno
// receives a number drawn by the save.
MoneySaveResult saveMoneyEntry(MoneyEntry& entry);

// What "&Ok" tells once the entry is saved, in the program's "... SAVED" form: "REFUND NO. " or
// "CREDIT NOTE NO. ", the number, then " SAVED" (a new entry) or " UPDATED" (a stored one).
QString moneyEntrySavedText(MoneyDocument document, const QString& number, bool newentry);

// The department restriction of the user's billing departments: {D01}{D02} gives the codes D01
// and D02; no braces give none.
QStringList billingDepartments(const QString& userDeptBill);

} // namespace vitalora
