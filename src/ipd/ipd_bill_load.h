#pragma once
// Opening a registration on the IPD entry window: the edit mark (BILLS.locked, with the moment it
// was taken in BILLS.lockedat) that keeps a second workstation off the bill, the header read from
// BILLS, the stored lines put back into the grids (loadBillLines), the payments and the credit and
// refund totals, and the default services of a new admission. Errors reach the caller.

#include "ipd/ipd_bill.h"

namespace vitalora {

// Who holds a registration's edit mark.
struct EditMark {
    bool taken = false; // the caller now holds it
    QString holder;     // the user name the mark carries (when not taken: the other holder)
    QDateTime since;    // when that holder took or last saved it; invalid when unknown
};

// Takes the mark for user in one conditional update that succeeds only on a blank mark, so of two
// workstations opening one free registration at the same moment exactly one gets it. Not taken:
// the holder and moment of the mark that stands.
EditMark takeEditMark(const QString& patno, const QString& user);
// A manager's take-over of a mark left by a workstation that stopped: succeeds only while the mark
// still carries the holder the manager was shown.
bool takeOverEditMark(const QString& patno, const QString& shownHolder, const QString& user);
// Clears the mark when it still carries holder (a mark another window took over is left alone).
void releaseEditMark(const QString& patno, const QString& holder);
// The text of a refused opening: "This bill is currently edited by " and the holder.
QString heldMessage(const EditMark& mark);

enum class OpenOutcome { NotFound, Held, Opened };

struct IpdOpening {
    OpenOutcome outcome = OpenOutcome::NotFound;
    EditMark mark;
    bool discharged = false;      // BILLS.discharge "Y" (any case)
    bool dischargeClosed = false; // discharged on or before the newest day close
};

// Opens bill.Text1 for user: the BILLS row (none: NotFound, nothing changes), the mark (held by
// another: Held, nothing filled), then the header, the lines, the payments and the credit and
// refund totals. bill.markHolder is set as soon as the mark is taken. takeOverFrom: the holder a
// manager chose to take the mark over from (takeOverEditMark); empty: the mark must be free.
IpdOpening openIpdBill(IpdBill& bill, const QString& user, const QString& takeOverFrom = {});

// Fills the header fields from the registration's BILLS row; the discharge flag comes back. False
// when there is no row.
bool loadBillHeader(IpdBill& bill, bool& discharged);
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
