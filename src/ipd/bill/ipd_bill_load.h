#pragma once
// Opening a registration on the IPD entry window under its edit mark (billing/bill_edit_mark.h):
// the header read from BILLS, the stored lines put back into the grids (loadBillLines), the
// payments and the credit and refund totals, and the default services of a new admission. Errors
// reach the caller.

#include "billing/bill_edit_mark.h"
#include "ipd/bill/ipd_bill.h"

namespace vitalora {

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
// The credit, refund and debit-note totals from PAYMENT, then the balance.
void updaterfnd_credit(IpdBill& bill);
// The default admission services (syodefserv1 and 2) in service rows 1 and 2, dated and priced for
// the admission as the bill stands.
void addDefaultAdmissionServices(IpdBill& bill, const QString& user);

} // namespace vitalora
