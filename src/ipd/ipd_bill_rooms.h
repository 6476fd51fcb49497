#pragma once
// The room stays of the IPD bill and the service lines that come with each room (its ROOMTR
// items): a room transfer closes the current stay and opens a new one, its undo takes the last
// stay back and reopens the one before. Counting the days is room_charges' (ipd/room_charges.h).

#include "ipd/ipd_bill.h"

#include <QDateTime>
#include <QString>

namespace vitalora {

// The rate of a service for the registration on a date, by its panel (GetServrate).
double ipdServiceRate(const IpdBill& bill, const QString& service, const QDateTime& when);

// Appends the service lines of a new stay of room from the given moment (addroomgrid).
void addroomgrid(IpdBill& bill, const QString& room, const QDateTime& from);
// Blanks the service lines of a stay in place (undoroomtrandgrid).
void undoroomtrandgrid(IpdBill& bill, const QString& room, const QDateTime& from);

// The index of the last room row with a room code; -1 when none.
int lastStayRow(const IpdBill& bill);

// A transfer to room at the moment at: the current stay ends, a new one opens with the room's
// rate and service lines, the ending stay's days are counted, then every stay again
// (room_charges) and the totals. halfDay: the Half Day choice.
void transferRoom(IpdBill& bill, const QString& room, const QDateTime& at, bool halfDay);

// Takes the last transfer back: its service lines go, its room is marked vacant when occupied,
// and the stay before it is open again. Returns the refusal shown to the user (empty when done or
// when there was nothing to undo).
QString undoTransfer(IpdBill& bill, bool recordsUnlocked);

// Why a room-grid cell may not be edited by this user: days without the right to change the
// admission time, the rate without the right to change room rent, the charges unless a manager.
// Empty when it may.
QString roomEditRefusal(int column, bool allowAdmChange, bool allowRentChange, const QString& role);

// A typed room-grid cell: days or rate as numbers with the charges following, charges as typed,
// package dates as days; then the stay's service lines and the totals.
void editRoomCell(IpdBill& bill, int row, int column, const QString& text);

} // namespace vitalora
