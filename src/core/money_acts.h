#pragma once
// The acts on money that need a right, and the right each needs, in one table (money_acts.cpp). A
// routine that makes an act asks moneyActRefusal before it calls the money door
// (billing/money_door.h), inside its transaction: the right is read from the logged-in user
// (app().currentUser and currentRole), the user's MODIRCT rows and the stored settings, never from
// the caller. The facts are what the act changes (dates, amounts, rates), not who makes it.
// A new act is a new row of the table (and of MoneyAct); its checks are the columns.

#include <QDateTime>
#include <QString>
#include <optional>

namespace vitalora {

enum class MoneyAct {
    NewPayment,           // a receipt, advance or refund written anew (SYMODIDATE around the server's time)
    ChangeStoredPayment,  // a stored payment saved again, moved or rewritten (MODIRCT, SYMODIDATE around its date)
    TypeCharge,           // a charge typed at another rate than the master's (the rate rule)
    CancelVisit,          // an OPD visit cancelled and its overpayment refunded ("Refund OPD")
    MoveAdvance,          // a payment moved to a booking advance (MANAGER)
    RemoveStoredMoney,    // whole tables or registrations of money removed or replaced (MANAGER)
    RemovePanelAdjustment, // a panel adjustment deleted with its credits (MANAGER or ADMIN)
    TypeBillRate,         // an IPD bill line's rate typed off the rate it had (MANAGER, SYCHIRATE, SYCHZRATE on 0)
    CancelReceipt,        // a receipt cancelled (the role MANAGER exactly, or SYUSRCANRCT)
    CancelRefund,         // an OPD refund cancelled with its receipt (as a receipt's cancellation)
    RefundReceipt,        // an OPD receipt refunded whole ("Refund OPD")
    DeleteStoredPayment,  // a stored payment deleted in the payment master (MANAGER or ADMIN)
    DeleteIpdRegistration, // an IPD registration removed with its bill and lines (MANAGER)
    ChangeStoredRefund,   // a stored refund or credit note saved again (the role USER keeps its amount)
    SetModifyRights,      // the modification restrictions of users saved (MANAGER or ADMIN, the menu item's right)
    MarkFinalizedBills,   // the finalise marks of discharged bills saved (MANAGER, the menu item's right)
    UnmarkFinalizedBill,  // a stored finalise mark taken away (MANAGER)
};

// What the act changes.
struct MoneyActFacts {
    QString billKind;        // "O" OPD or "I" IPD: the MODIRCT rows of that kind
    QString rectno;          // the stored receipt, as the refusals name it
    QString document;        // ChangeStoredRefund: how the refusal names it ("refund", "credit note")
    QDateTime storedDate;    // a stored row's entry date
    double storedAmount = 0;
    QDateTime date;          // the date it is saved with
    double amount = 0;       // the amount it is saved with
    double masterRate = 0;   // TypeCharge: the master's rate (0: typeable by anyone); TypeBillRate: the line's
    double typedRate = 0;    // TypeCharge, TypeBillRate: the rate typed
};

// The role of the user who logged in (start-up, the password form; tests set it the same way).
void setLoggedInRole(const QString& role);

// Empty when the logged-in user may make the act with these facts, else the refusal to show.
QString moneyActRefusal(MoneyAct act, const MoneyActFacts& facts = {});

// Whether the logged-in user may make the act whatever its facts: a routine that would read facts
// line by line (a rate to compare with) reads none for such a user.
bool moneyActFree(MoneyAct act);

// What a user who is not a manager may change on an entry of the bill kind ("O" or "I"), from the
// first MODIRCT row of the user and kind. Without a row: the date only.
struct ModificationRights {
    bool hasRow = false;
    int daysBack = 0;
    bool dateLocked = false;
    bool amountLocked = true;
};
// entryDate: the stored date; an entry dated more than DAYSBACK days before today is locked
// whole (date and amount) for a user with a rights row.
ModificationRights modificationRights(const QString& user, const QString& billKind, const QDateTime& entryDate,
                                      const QDateTime& today);

// The date window (SYMODIDATE): the refusal text when a user who is not a manager moved the date
// more than days away from the opening date; nothing when the date may stand.
std::optional<QString> dateWindowRefusal(const QDateTime& date, const QDateTime& openDate, int days, bool manager);

}  // namespace vitalora
