#pragma once
// The room stays of the IPD bill and the service lines that come with each room (its ROOMTR
// items): a room transfer closes the current stay and opens a new one, its undo takes the last
// stay back and reopens the one before. Counting the days is room_charges' (ipd/bill/room_charges.h).

#include "ipd/bill/ipd_bill.h"

#include <QDateTime>
#include <QString>

namespace vitalora {

// The rate of a service for the registration on a date, by its panel (GetServrate).
double ipdServiceRate(const IpdBill& bill, const QString& service, const QDateTime& when);

// The rent of a stay of room between from and to: roomDays of the registration (with the bill's
// package code and end) times roomrate, or, when roomrate is -1, times the room's master rate plus,
// with includeFacilities, the rates of the services that come with the room.
double room_rent(const IpdBill& bill, const QString& patno, const QDateTime& from, const QDateTime& to,
                 const QString& room, bool halfday, bool includeFacilities, double roomrate = -1);
// The room's master rate (two decimals) times qty, rounded to two decimals, both as the amount
// style shows them.
Amount room_rent_qty(double qty, const QString& room);
// The rates of the services that come with the room, times qty; 0 for a room without any.
double room_fac_qty(double qty, const QString& room);

// Appends the service lines of a new stay of room from the given moment (addroomgrid).
void addroomgrid(IpdBill& bill, const QString& room, const QDateTime& from);
// Blanks the service lines of a stay in place (undoroomtrandgrid).
void undoroomtrandgrid(IpdBill& bill, const QString& room, const QDateTime& from);

// The index of the last room row with a room code; -1 when none.
int lastStayRow(const IpdBill& bill);

// The admission room becomes room: troomno and troomcharges (its rate at the admission moment),
// row 1 of the room grid (room, admission moment, rate), and the service lines of the admission
// stay rebuilt at the current rates (the earlier room's lines taken out first). An empty room
// leaves row 1 without a room and the earlier lines removed.
void setAdmissionRoom(IpdBill& bill, const QString& room);

// A transfer to room at the moment at: the current stay ends, a new one opens with the room's
// rate and service lines, the ending stay's days are counted, then every stay again
// (room_charges) and the totals. halfDay: the Half Day choice.
void transferRoom(IpdBill& bill, const QString& room, const QDateTime& at, bool halfDay);

// Takes the last transfer back: its service lines go, its room is marked vacant when occupied,
// and the stay before it is open again. Returns the refusal shown to the user (empty when done or
// when there was nothing to undo).
QString undoTransfer(IpdBill& bill, bool recordsUnlocked);

// Why a room-grid cell may not be edited by this user: days without the right to change the
// admission time, the rate without the right to change room rent (the IpdRoomRent row's message,
// which the bill's save refuses a changed rent with), the charges unless a manager. Empty when it
// may.
QString roomEditRefusal(int column, bool allowAdmChange, bool allowRentChange);

// A typed room-grid cell: days as a number with the charges following (days × rate, rounded once
// to the paisa), package dates as days, codes as given; then the stay's service lines and the
// totals.
void editRoomCell(IpdBill& bill, int row, int column, const QString& text);
// A rate or the charges typed into a room row, as the cell's editor read them: the rate with the
// charges following, the charges as typed (the stay's service lines stay as they are); then the
// totals.
void editRoomAmount(IpdBill& bill, int row, int column, Amount value);

} // namespace vitalora
