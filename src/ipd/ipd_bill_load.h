#pragma once
// Opening a registration on the IPD entry window: the edit mark (BILLS.locked, with the moment it
// was taken in BILLS.lockedat) that keeps a second workstation off the bill, the header read from
// BILLS, the stored lines put back into the grids (loadBillLines), the payments and the credit and
// refund totals, and the default services of a new admission. Errors reach the caller.

#include "ipd/ipd_bill.h"

namespace vitalora {

// Who holds a registration's edit mark. People see the user and the moment; the save compares the
// token, which names the one window that holds it.
struct EditMark {
    bool taken = false; // the caller now holds it
    QString holder;     // the user name the mark carries (when not taken: the other holder)
    QDateTime since;    // when that holder took or last saved it; invalid when unknown
    QString token;      // the token of the mark that stands (taken: the caller's)
};

// A new window token: the user, the workstation and a value no other window has.
QString newEditMarkToken(const QString& user);
// Takes the mark for user in one conditional update that succeeds only on a blank mark, so of two
// windows opening one free registration at the same moment exactly one gets it; the mark carries a
// new token. Not taken: the holder, moment and token of the mark that stands.
EditMark takeEditMark(const QString& patno, const QString& user);
// A manager's take-over of a mark left by a window that stopped: succeeds only while the mark is
// still the one the manager was shown (its token), and gives it a new token; shown then says what
// the mark now holds.
bool takeOverEditMark(const QString& patno, EditMark& shown, const QString& user);
// True when the mark still carries token: a compare-and-set that holds the row until the caller's
// transaction ends, so that a take-over waits for the save or the save sees the take-over. The
// mark as it stands comes back in current.
bool editMarkStillHeld(const QString& patno, const QString& token, EditMark& current);
// Clears the mark when it still carries token (a mark another window took over is left alone).
void releaseEditMark(const QString& patno, const QString& token);
// The text of a refused opening: "This bill is currently edited by " and the holder.
QString heldMessage(const EditMark& mark);
// The text of a save refused because the window's mark was taken over: who holds it now.
QString takenOverMessage(const EditMark& current);

enum class OpenOutcome { NotFound, Held, Opened };

struct IpdOpening {
    OpenOutcome outcome = OpenOutcome::NotFound;
    EditMark mark;
    bool discharged = false;      // BILLS.discharge "Y" (any case)
    bool dischargeClosed = false; // discharged on or before the newest day close
};

// Opens bill.Text1 for user: the BILLS row (none: NotFound, nothing changes), the mark (held by
// another: Held, nothing filled), then the header, the lines, the payments and the credit and
// refund totals. bill.markHolder and bill.markToken are set as soon as the mark is taken.
// takeOverFrom: the mark a manager was shown and chose to take over (takeOverEditMark); null: the
// mark must be free.
IpdOpening openIpdBill(IpdBill& bill, const QString& user, const EditMark* takeOverFrom = nullptr);

// Fills the header fields from the registration's BILLS row (with the names it shows, in one
// statement); the discharge flag comes back. False when there is no row. openedAt: the server's
// moment of the opening (invalid: asked of the server), the date of an undated or undischarged row.
bool loadBillHeader(IpdBill& bill, bool& discharged, const QDateTime& openedAt = QDateTime());
// The stored lines into the grids: ordinary lines (and lines of no kind, power null) to the
// service grid ordered by bdate and line number, a package's own line also to the package grid,
// room stays to the room grid and their room services after the ordinary lines; every row marked
// old. Not discharged: the last stay's vacant date is emptied.
void loadBillLines(IpdBill& bill, bool discharged);
// The payment grid from PAYMENT (payment kinds), then the totals and the balance.
void showPAyments(IpdBill& bill);
// The credit and refund totals from PAYMENT, then the balance.
void updaterfnd_credit(IpdBill& bill);
// The default admission services (syodefserv1 and 2) in service rows 1 and 2, dated and priced for
// the admission as the bill stands.
void addDefaultAdmissionServices(IpdBill& bill, const QString& user);

} // namespace vitalora
