#pragma once
// The service lines of the IPD bill as the user enters them: the services picked for a row (one
// or several) priced for the registration's panel, the room it held on the line's date and that
// date; edits of a line's rate, quantity or amount; the lock of stored lines; the ref-number
// warnings; and the in-memory sorts of the service grid.

#include "billing/service_details.h"
#include "billing/service_rate.h"
#include "ipd/bill/ipd_bill.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

// The form's grids as the rate rule reads them (the room held on a date sets the room type): the
// room stays as they stand at the call, the service lines as they stand when a rate reads them.
IpdGrids ipdGridsOf(const IpdBill& bill);

// The first row from start whose "Service" is blank; a new row at the end when none.
int getFreeRow(BillGrid& grid, int start);

// Fills row with the first service and the next free rows with the others: date (now when the
// row has none), code, rate for the line's date, quantity 1, amount and name; a consultant
// service also fills the consultant cells. A row already holding the first code is left as it
// is. Returns the rows written, in the order of the services.
QList<int> enterServices(IpdBill& bill, int row, const QList<ZqServiceDetails>& services, const QDateTime& now);

// Why a line may not be edited by hand: a stored line while records are locked, or a line that
// comes with a room. Empty when it may.
QString serviceEditRefusal(const IpdBill& bill, int row, bool recordsUnlocked);

// The switches of the IPD entry window that decide which service cells open an editor.
struct ServiceCellRights {
    bool recordsUnlocked = false;     // syipallwprv, or cmdUnlock
    bool refNoEditable = true;        // a line with a reference number: IpdEditRefNoLine (MANAGER, or SYEDTREFNO)
    bool serviceNameChange = false;   // syipchnserv
    bool askConsultant = true;        // syipaskcon
};

// Whether the service grid's cell opens an editor: the lab and ref-number locks (with their
// message), the rate right (canChangeRate of the line's rate, no message), a new line takes its
// service or name first (no message), then the room lock (only "Qty" of a room's line opens) and
// the stored-line lock, each with its message; "Service Name" and "Cons.code" only while their
// switches are on. message is empty when the refusal says nothing.
struct ServiceCellOpening {
    bool opens = false;
    QString message;
    bool exclamation = false;   // else an information icon
};
ServiceCellOpening serviceCellOpening(const IpdBill& bill, int row, int column, const ServiceCellRights& rights);

// Why F6 may not delete a line (a room's or a lab's line, a stored line while records are locked);
// empty when it may.
QString serviceDeleteRefusal(const IpdBill& bill, int row, bool recordsUnlocked);

// A line's date changed: the line is priced again for that day (the room the patient was in, its
// type, the panel) and the amount follows from the new rate and the quantity; when no rate is found
// (0) the line keeps its rate and amount.
void repriceServiceLine(IpdBill& bill, int row);

// A typed quantity or discount: the cell takes the number, and after a quantity the amount follows
// (rate × quantity, rounded once to the paisa).
void editServiceNumber(IpdBill& bill, int row, int column, const QString& text);
// A rate or amount typed into a line, as its cell's editor read it: a rate is taken and the amount
// follows from it and the quantity; an amount is taken as it is.
void editServiceAmount(IpdBill& bill, int row, int column, Amount value);

// The warning for a ref number already on another line of this bill or saved for another
// registration; empty when none.
QString refNumberWarning(const IpdBill& bill, int row, const QString& refNo);

// Sorts the service lines in memory: by date, then code (byDate), or by code, then date; blank
// lines go last.
void sortServiceLines(IpdBill& bill, bool byDate);

} // namespace vitalora
