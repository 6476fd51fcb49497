#pragma once
// The rules of the payment window (frmNewpay, new_payment_form.h), without widgets: the settings
// it reads, the payment kinds of its kind list, the bill kinds a registration box accepts, the
// six-line balance summary of a registration, the date window of users who are not managers, an
// existing payment read back with the modification rights of its user, and the save.
//
// The save runs in one Transaction: the day-close checks, the receipt number (drawn now when the
// window did not reserve one at opening), the serial within the registration, the PAYMENT row and
// BILLS.paid recomputed from the payments stand or fall together. Serials are drawn under a lock
// named after the registration, so two workstations paying one bill never share a serial.

#include "core/money_acts.h"
#include "data/amount.h"
#include "data/undecided_save.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vitalora {

struct PaymentRow;

struct PaymentFormSettings {
    bool linkTarget = false;        // sylinktarget
    bool showRectNo = true;         // SYIPSHRCPNO: reserve and show the receipt number at opening
    bool allowRectChange = false;   // syiprcpchn: users who are not managers may edit it
    int dateWindowDays = 0;         // SYMODIDATE: days a user who is not a manager may move the date
};
PaymentFormSettings loadPaymentFormSettings();

// The kind list: "Payment" PA, "Admission Advance" BD, "Bill Settlement" FS, "Pre Admission" AD,
// "Previous OutStandings" PV.
QStringList paymentKindCaptions();
// The kind written for a list index; PA for an index outside the list.
QString paymentKindOfIndex(int index);
// The list index that a stored kind preselects: FI shows as "Bill Settlement", an unknown kind as
// "Payment".
int paymentKindIndex(const QString& ptype);

// The bill kinds of an opener's quoted list (" 'I','O','G','A' ", "'I'", "('I')"): the codes
// between apostrophes, or the bare words, upper case. They are bound as values, never put into SQL.
QStringList billKindsOfList(const QString& quotedList);
// Settlement mode: the opener's list is the one word FS. The registration box then takes the bill
// number of a discharged IPD bill, and the bill's balance caps the amount.
bool isSettlementList(const QString& quotedList);
// A discharged bill found by its bill number in settlement mode.
struct SettledBill {
    QString billno, patno, pcode;
};
std::optional<SettledBill> dischargedBillByNumber(const QString& billno);
// The amount box's cap in settlement mode: the refusal when the amount is more than the balance.
std::optional<QString> settlementAmountRefusal(Amount amount, Amount balance);

// An amount as the window writes it into a box or its summary: two decimals, no grouping.
QString plainAmountText(Amount amount);

// The money of a registration as the payment window sums it up, each figure rounded to paise by
// the shared rule.
struct RegistrationSummary {
    Amount total;        // bill amount (provisional)
    Amount concession;
    Amount paid;
    Amount refunds;
    Amount credits;
    Amount balance;
};
RegistrationSummary summariseRegistration(const QString& patno, const QDateTime& asOf);
// Six lines, CR LF between them: each caption left in 15 characters, its value with two decimals
// and no grouping right-aligned in valueWidth.
QString registrationSummaryText(const RegistrationSummary& s, int valueWidth = 11);

// The date window (dateWindowRefusal) and the rights of a user on a stored entry
// (modificationRights) are core/money_acts.h's.

// An existing payment (a payment kind only) as the window shows it.
struct StoredPayment {
    QString patno, pcode, ptype, paymode, chqno, bankname, narration, rectno, billKind;
    QDateTime date, chqdt;
    Amount amt;
    bool cancelled = false;
};
std::optional<StoredPayment> loadStoredPayment(const QString& rectno);

// Why the logged-in user may not save the stored receipt as the row has it (the act of changing a
// stored payment, core/money_acts.h): for a user who is not a manager, the row changes the amount
// while no rights row opens it (or the row locks it), changes the date the rights row locks (an
// entry older than its days back is locked whole), or moves the date more than SYMODIDATE days
// from the stored one. Empty when the user may.
QString modificationRefusal(const StoredPayment& stored, const PaymentRow& row);

// One entry as the window gathered it.
struct PaymentEntry {
    bool newentry = true;
    // A save whose COMMIT answer was lost and whose outcome no server could tell yet: the next
    // save asks the server first, and the close too.
    UndecidedSave undecided{QStringLiteral("PAYMENT")};
    QString patno;
    QString pcode;
    QString ptype = QStringLiteral("PA");
    QString paymode = QStringLiteral("C");
    QString chqno;
    QDateTime chqdt;
    QString bankname;
    TypedAmount amount;         // the amount box as read (readPaidAmount, billing/bill_checks.h)
    QString narration;
    QString rectno;             // the receipt box
    QDateTime date;             // the payment date box
    QDateTime orgdate;          // the entry's own date, checked against the day close too
    // The receipt series: the number reserved for this entry and the series' value before it.
    QString newrectno;
    QString prevcounter;
    bool drawAtSave = false;    // no number was reserved at opening (SYIPSHRCPNO N)
    // sylinktarget as the window read it at opening: the entry gets an accounts link number (its
    // stored one, else the next of series LNO); off, a new entry has none and a stored one keeps
    // its own.
    bool linkTarget = false;
    // Settlement mode: the kind is FS whatever the list says, the registration comes from the bill
    // number typed, and the amount may not pass the bill's balance.
    bool settlement = false;
    Amount settlementBalance;
};

// Reserves the next receipt number of series RCP for a new entry (newrectno, prevcounter, rectno).
void reserveReceiptNumber(PaymentEntry& entry);
// Gives the reserved number of an unsaved entry back: the series moves on after a higher typed
// number, else returns to its value before the reservation (only while it still stands at the
// reserved number). What the clerk is told when the number stays a gap with its reservation row (the
// server does not answer, or another workstation has drawn since); empty when it went back.
QString giveReceiptNumberBack(PaymentEntry& entry);

struct PaymentSaveResult {
    bool saved = false;
    QString refusal;        // a message the window shows (empty: none, or shown already)
    bool focusAmount = false;
    bool failed = false;    // the write failed and was rolled back
    // "Receipt No ... saved " when the number was drawn at save; for a save an earlier Ok made
    // (its answer lost), "The save of receipt ... reached the server: it is saved. ..."
    QString savedMessage;
    // The server took the save and did not say whether it was made: the entry keeps its number,
    // and the next save of it asks first (Connection::settlePending).
    bool undecided = false;
};

// The save. Checks first (day close on both dates, which says so itself; the registration; the
// amount), then one Transaction. A failure rolls everything back: no row, paid as it was, a number
// drawn at save given back with the rollback; failed is set and the error is logged. A save whose
// COMMIT answer was lost and whose outcome no server could tell keeps its number (undecided); the
// next save of that entry asks the server first and, saved, reports it saved without writing again.
PaymentSaveResult savePayment(PaymentEntry& entry);

}  // namespace vitalora
