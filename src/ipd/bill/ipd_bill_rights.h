#pragma once
// The rights the IPD bill's save asks inside its transaction of what the entry window's cells and
// boxes hold, each of the table of acts' row the window asks before it opens the cell or box
// (core/money_acts.h): a service line's rate (TypeBillRate), a room stay's rent (IpdRoomRent) and
// the admission and discharge date-times, a room stay's days and a transfer's date-time
// (IpdAdmissionTime). A value the window puts in itself (the
// stored one, the rate a master gives, the server's moment it stamps) is anyone's to save; any
// other is the row's to take or refuse. For whom a row leaves free, nothing is read for it.

#include "data/record_writer.h"
#include "ipd/bill/ipd_bill.h"

#include <QDateTime>
#include <QList>

namespace vitalora {

// Raises SaveRefused, naming what it refuses with the row's message, for the first value of the
// bill the logged-in user may not save:
// - a service line's rate that is neither the stored line's it stands for nor one the rate rule
//   gives it, unless TypeBillRate lets the user type it over the rate the line had;
// - a room stay's rent other than its stored stay's (the same room from the same minute) and the
//   rate the room's master gives it (the rule, as the rent cell is filled on admission and
//   transfer), unless IpdRoomRent leaves the user free;
// - unless IpdAdmissionTime leaves the user free, an admission date-time other than the stored one,
//   and a discharge date-time other than the stored one that the window could not have stamped
//   from the server's clock while it held the registration: one before the edit mark was taken or
//   last saved, or after now. A registration the save creates has none stored: the window stamped
//   both when it drew the number, so neither may lie after now;
// - for the same row, a room stay's start other than its stored stay's, the admission time (the
//   first stay) and a moment the room transfer could have stamped (from the mark to now), and a
//   stay's days other than its stored stay's and what the window counts for it (room_charges'
//   count; for the last stay, which the window counts afresh as the clock runs, any number from
//   the count at the mark to the count at its discharge or now).
// All to the minute, as the boxes show them. lines: the lines the save writes; stored: whether the
// registration's row is there; now: the save's moment on the server. Runs inside the save's
// transaction, before anything is written (the mark's moment is read as it stood).
void refuseValuesWithoutRight(const IpdBill& bill, const QList<RecordBuffer>& lines, bool stored, const QDateTime& now);

} // namespace vitalora
