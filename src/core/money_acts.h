#pragma once
// The acts that need a right, and the right each needs, in one table (money_acts.cpp): money acts,
// the menu's guards, the windows' gates and the maintenance commands alike. A routine asks
// moneyActRefusal inside its transaction before it calls the money door (billing/money_door.h); a
// window asks the same act (moneyActFree, askMoneyAct) before it opens a box, so that it never
// opens what the routine under it refuses. The right is read from the logged-in user (the role
// this file alone holds, app().currentUser, the menu items the start-up hid from the user), the
// user's MODIRCT rows and the stored settings, never from the caller. The facts are what the act
// changes (dates, amounts, rates), not who makes it.
//
// Each row names who passes (MANAGER alone; MANAGER or ADMIN; every role but USER; MANAGER or a
// setting) and how the role is compared (exactly, upper-cased, trimmed and upper-cased, trimmed
// with its case as stored), whom its facts leave free, its menu item's right, and its refusal with
// its icon, or silence. A new act is a new row of the table (and of MoneyAct).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vitalora {

enum class MoneyAct {
    NewPayment,           // a receipt, advance or refund written anew (SYMODIDATE around the server's time)
    ChangeStoredPayment,  // a stored payment saved again, moved or rewritten (MODIRCT, SYMODIDATE around its date)
    TypeCharge,           // an OPD bill's charge typed at another rate than the master's (the rate rule)
    TypeConsultationCharge, // the registration's consultation charge typed off the consultant's (MANAGER or ADMIN)
    CancelVisit,          // an OPD visit cancelled and its overpayment refunded ("Refund OPD")
    MoveAdvance,          // a payment moved to a booking advance (MANAGER; its menu says nothing)
    RemoveStoredMoney,    // the set-up wizard over a database that holds money (MANAGER)
    DeleteOldRecords,     // old registrations deleted whole (MANAGER or ADMIN, SYOPDELRECT)
    ImportMoneyTables,    // money tables replaced by an import (MANAGER)
    RemovePanelAdjustment, // a panel adjustment deleted with its credits (MANAGER or ADMIN)
    TypeBillRate,         // an IPD bill line's rate typed off the rate it had (MANAGER, SYCHIRATE, SYCHZRATE on 0)
    CancelReceipt,        // a receipt cancelled (the role MANAGER exactly, or SYUSRCANRCT)
    CancelRefund,         // an OPD refund cancelled with its receipt (as a receipt's cancellation)
    RefundReceipt,        // an OPD receipt refunded whole ("Refund OPD")
    DeleteReceipt,        // an OPD receipt deleted ("Delete Rect. No.": SYOPDELRECT, MANAGER or ADMIN)
    DeleteStoredPayment,  // a stored payment deleted in the payment master (every role but USER)
    DeleteIpdRegistration, // an IPD registration removed with its bill and lines (MANAGER)
    ChangeStoredRefund,   // a stored refund or credit note saved again (the role USER keeps its amount)
    ChangeStoredAdjustment, // a stored previous adjustment saved again (the role USER keeps its amount)
    SetModifyRights,      // the modification restrictions of users saved (MANAGER or ADMIN, the menu item's right)
    MarkFinalizedBills,   // the finalise marks of discharged bills saved (MANAGER, the menu item's right)
    UnmarkFinalizedBill,  // a stored finalise mark taken away (MANAGER)
    ServiceRestrictions,  // the OPD services a correction may change (MODIRCT; MANAGER free)
    CloseDay,             // a day closed ("Day Close")
    OpenInbox,            // the message inbox opened from the welcome screen ("Message Inbox")
    DropUndecidedSave,    // a save whose outcome stays unknown dropped from the journal (MANAGER or ADMIN)
    SaveUsers,            // the users and their roles saved ("&Users")
    SaveMenuRights,       // a user's menu rights saved ("&User Menu Rights")
    RunStatements,        // statements typed in the SQL window ("Run Command")
    // The menu's guards and the main window's loading.
    ManagerOption,        // an option for MANAGER or ADMIN ("You need Manager password to access this option")
    TuningGrid,           // "&Tuning (Grid)" (MANAGER in any case)
    TuningGridItem,       // "&Tuning (Grid)" left enabled (every role but USER)
    TuningForm,           // "TUNNING  (form)" (MANAGER exactly, no word)
    ConvertDosData,       // "Convert from Dos Based Zq" (MANAGER in any case, no word)
    AdministrationOptions, // "Administrarion Options" left enabled (MANAGER in any case)
    BackupOnClosing,      // the good-bye screen's backup button (MANAGER exactly)
    KeepManagerMenuItems, // the four items the menu rights cannot hide (MANAGER exactly)
    RepairEntries,        // the repair commands over old entries (MANAGER exactly)
    RepairBillRegister,   // "Update Bill Register Table" (MANAGER in any case)
    DeleteEveryonesMessages, // the messages of every user deleted (MANAGER exactly, no word)
    StoredManagerRole,    // a stored role the users form shows as "Manager"
    SetUpManager,         // a user of the set-up wizard who will log in as a manager
    // The extra options.
    ExtraOptionsRun,      // "You need Manager Access to run this option"
    ExtraOptionsUse,      // "You need Manager Access to use this option"
    ExtraOptionsCounters, // "YOU CAN'T ACCESS THIS FORM"
    // The OPD windows.
    OpdConcession,        // the OPD bill's concessions (MANAGER, or syopconsusr)
    RegistrationConcession, // the registration's concession frame (MANAGER or ADMIN, or syopconsusr)
    OpdPanelEntry,        // a panel typed on the OPD bill (MANAGER, or syoppanel)
    OpdBillDate,          // the OPD bill's date box (MANAGER, or syupdate)
    OpdVisitDates,        // the visit desk's date boxes (MANAGER exactly, or SYUPDATE)
    AddOpdRefund,         // a refund added from the OPD payment register (MANAGER, or syhdrfuspa)
    // The IPD windows.
    IpdAdmissionTime,     // the admission and discharge times and room days (MANAGER exactly, or syipchnAdm)
    IpdRoomRent,          // the room rent cells (MANAGER exactly, or syipchnrmrt)
    IpdRoomCharges,       // the final room amount cells (MANAGER exactly)
    IpdDeleteButton,      // the IPD entry's "&Delete" left enabled at loading (MANAGER exactly)
    IpdEditRefNoLine,     // a bill line that carries a reference number edited (MANAGER exactly, or SYEDTREFNO)
    EditDischargedBill,   // a discharged registration's bill changed (MANAGER exactly, or syipchndis)
    TakeOverEditMark,     // a bill held by another workstation taken over (MANAGER)
    UnlockRecords,        // the IPD entry's old lines unlocked (MANAGER or ADMIN)
    UnlockRecordsByLogin, // the same, for the stored role of a manager who logs in for it (MANAGER)
    DepartmentBillDate,   // a department bill dated beyond SYMODIDATE (MANAGER exactly)
    IpdDeptConcession,    // the department-wise concessions (MANAGER exactly, or syipconsusr)
    AdmissionTimeButton,  // the admission's "Change " button for its time (MANAGER exactly)
    SkipIpdNumber,        // an admission saved under a number that skips the expected one (every role but USER)
    // The lab window.
    LabEntryDate,         // the lab entry's date box (MANAGER)
    LabStoredEntry,       // a stored lab entry changed whole (MANAGER)
    LabDischargedChange,  // a discharged patient's lab entry changed (MANAGER, or syipchndis)
    LabConcession,        // the lab entry's concession frame (MANAGER, or syipconsusr)
};

// What the act changes.
struct MoneyActFacts {
    QString billKind;        // "O" OPD or "I" IPD: the MODIRCT rows and the menu item of that kind
    QString rectno;          // the stored receipt, as the refusals name it
    QString document;        // ChangeStoredRefund: how the refusal names it ("refund", "credit note")
    QDateTime storedDate;    // a stored row's entry date
    double storedAmount = 0;
    QDateTime date;          // the date it is saved with
    double amount = 0;       // the amount it is saved with
    double masterRate = 0;   // TypeCharge: the master's rate (0: typeable by anyone); TypeBillRate: the line's
    double typedRate = 0;    // TypeCharge, TypeBillRate: the rate typed
};

// The role of the user who logged in (start-up, the password form; tests set it the same way). The
// role is held here alone: nothing hands it out as text.
void setLoggedInRole(const QString& role);
// The names of the menu items hidden from the logged-in user, as the start-up read them
// (applyUserMenuRights): the acts that one menu item alone reaches ask them, never MENUITEM.
void setHiddenMenuItems(const QStringList& names);

// Empty when the logged-in user may make the act with these facts, else the refusal to show.
QString moneyActRefusal(MoneyAct act, const MoneyActFacts& facts = {});

// Whether the logged-in user may make the act whatever its facts: a routine that would read facts
// line by line (a rate to compare with) reads none for such a user.
bool moneyActFree(MoneyAct act);
// Whether the logged-in user may make the act with the facts known before anything is typed (the
// rate a cell holds) and whatever is typed: the box a window opens for the value.
bool moneyActFree(MoneyAct act, const MoneyActFacts& known);

// The refusal the act's row gives a role it does not pass, whoever is logged in: for a window whose
// right was fixed when it opened, so that it refuses in the row's words.
QString moneyActMessage(MoneyAct act);

// Asks the act for the logged-in user: when it is refused, the row's refusal is shown with its icon
// (a row whose Part says nothing shows nothing) and the answer is False.
bool askMoneyAct(MoneyAct act, const MoneyActFacts& facts = {});

// Whether a bill line's rate cell of that rate opens for the logged-in user: TypeBillRate's answer
// with the rate the cell holds (MANAGER exactly, SYCHIRATE Y, or SYCHZRATE Y on a rate of 0 or less).
bool canChangeRate(double currentRate);

// Whether a role given as text (a stored user's, one logged in for a single act) passes the act's
// role test, compared as the row compares it. Settings and menu rights are not asked.
bool roleMayAct(MoneyAct act, const QString& role);

// The manager roles' test (MANAGER or ADMIN, trimmed and upper-cased): ManagerOption's answer,
// saying "You need Manager password to access this option" when showMessage.
bool isManager(bool showMessage);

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

// The date window (SYMODIDATE): the refusal text when a user whom the act does not free moved the
// date more than days away from the opening date; nothing when the date may stand.
std::optional<QString> dateWindowRefusal(const QDateTime& date, const QDateTime& openDate, int days, bool free);

}  // namespace vitalora
