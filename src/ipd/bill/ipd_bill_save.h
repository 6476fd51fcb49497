#pragma once
// Writing an IPD bill: the checks before the save, then one Transaction that takes the history
// version (maintainhistory), writes the billsOPD header row and, through the money door, the BILLS
// row with every BILLTR line of the registration replaced by the lines on the grids (billLines)
// and BILLS.paid counted from the payments, and records the bill number in BillRegister. Any
// failure rolls all of it back and leaves the bill as the window holds it. Also the deletion of a
// whole registration, in one Transaction. Nothing here touches a widget.

#include "data/record_writer.h"
#include "data/undecided_save.h"
#include "ipd/bill/ipd_bill.h"
#include "opd/registration.h"

namespace vitalora {

struct IpdBillSave {
    Refusal refusal; // shown by the caller; empty and not saved: the user has been told already
    bool saved = false;
};

// The save. Refused (nothing written): a discharged registration this user may not change, a
// discharge in a closed day, an empty patient code, a department without target ledger code (link
// with the target accounts on, discharge ticked), a registration whose edit mark another window
// holds or took over from this one (the mark is compared by its token inside the transaction); and,
// raised as SaveRefused, a service line's rate, a room stay's rent or an admission or discharge
// date-time that the table of acts' row (TypeBillRate, IpdRoomRent, IpdAdmissionTime) does not let
// the logged-in user change (ipd_bill_rights.h). The totals are recomputed from the grids first.
// On success the mark carries user and the window's
// token (a window that held none takes a blank mark or creates the registration with a new one).
// Database failures are raised after the rollback. undecided is the window's save whose outcome
// may be unknown: such a save is asked after first (found made: told, saved and nothing written;
// still unknown: refused), and a save whose answer is lost is kept in it.
IpdBillSave billsave(IpdBill& bill, const QString& user, UndecidedSave* undecided = nullptr);

// With syonlyvac Y: the refusal of a room stay not yet stored whose room another registration
// has taken since it was picked (an open stay there, or one ending after this stay begins). Locks
// each such room's master row until the caller's transaction ends. Runs inside that transaction.
Refusal takenRoomRefusal(const IpdBill& bill);

// The history version of the stored bill (syiphistory Y) when the net payable differs from the
// stored amount and the stored bill has a number. Runs inside the caller's transaction. at: the
// save's moment on the server (invalid: asked of the server).
void maintainhistory(const IpdBill& bill, const QString& user, const QDateTime& at = QDateTime());

// The lines that replace the registration's, from the grids, numbered from 1: plain service lines,
// then each room stay followed by its room services; a room service whose stay is no longer on
// the room grid is kept after the stays with its own dates. A blank or non-numeric quantity, or a
// room service whose start is no date, raises error 5. at:
// the save's moment on the server, the end of a stay still open (invalid: asked of the server).
QList<RecordBuffer> billLines(const IpdBill& bill, const QString& user, const QDateTime& at = QDateTime());

// The refusal of a delete before it is asked for: not a manager, or a bill number already given.
Refusal deleteRefusal(const QString& patno);
// Deletes the registration's BILLS, BILLTR and billsOPD rows (and its PAYMENT rows when asked) in
// one Transaction; refused while another window holds its edit mark (markToken: the token of the
// mark this window holds, if any) or once it has a bill number.
Refusal deleteIpdRegistration(const QString& patno, const QString& markToken, bool withPayments);

} // namespace vitalora
