#pragma once
// Room-day charges of the IPD bill. The admission, from its admission moment to its discharge (or
// to now), is cut into day slots by the checkout rules; each slot is charged to one room (the last
// room of the night under type 97, otherwise the dearest room held in it); the room stays, walked
// in order, take the consecutive slots of their room. A slot wholly inside the stay's package adds
// nothing; the last stay's last slot may count half a day. roomChargeDays is the pure count;
// room_charges writes it into the bill's room grid and the room's service lines.
//
// Stays that leave a gap between them, overlap or stand out of order are refused with a message
// naming the rows, and nothing is rewritten: such a grid never gets 0 days silently.

#include "billing/room_days.h"
#include "ipd/bill/ipd_bill.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vitalora {

// One room stay of the room grid. to is missing (isMissingDate) while the patient is in the room.
struct ChargedStay {
    QString room;
    QDateTime from;
    QDateTime to;
    Amount rate;
    QString packcode;
    QDateTime packStart;
    QDateTime packEnd;
    int gridRow = 0; // the row number the user sees (1 for the first stay)
};

struct RoomChargeInput {
    QList<ChargedStay> stays; // in grid order
    QDateTime admission;
    QDateTime discharge; // used when discharged
    bool discharged = false;
    bool halfDay = false; // "Half Day" ticked
    QDateTime now;        // the server's moment: the end of an undischarged stay and of open rooms
    CheckoutRules rules;
};

// One day slot and the room it is charged to (empty: no stay holds it).
struct DaySlot {
    QDateTime start;
    QDateTime end;
    QString room;
};

struct RoomChargeResult {
    QList<DaySlot> slots;
    QList<std::optional<double>> days; // one per stay: the days of an ended stay, nothing for the open one
    QString problem;                   // set when the stays could not be counted; days are then empty
};

// The admission and discharge moments moved by the checkout type (types 96/98: to the checkout
// hour, a day earlier or later past the grace hours; 97: midnight and 23:59; 99: the discharge a
// day later once the admission's time of day is passed). An unknown stored type moves nothing.
void adjustStayBounds(QDateTime& admission, QDateTime& discharge, const CheckoutRules& rules);

// The room a slot is charged to (get_room).
QString roomOfSlot(const QDateTime& start, const QDateTime& end, const QList<ChargedStay>& stays, int checkoutType,
                   const QDateTime& now);

RoomChargeResult roomChargeDays(const RoomChargeInput& input);

// The stays of the bill's room grid, in grid order (rows without a room code left out).
QList<ChargedStay> chargedStays(const IpdBill& bill);

// Sets the quantity of the service lines that come with the room stay (room code and start to the
// minute) to the stay's days and their amounts to rate × days.
void updateservicegrid(IpdBill& bill, const QString& room, const QDateTime& start);

// The patient is still in the room of the grid row: its stay is charged up to the moment the
// figure is taken (openStayEnd: now, or 23:59 of a past day), as every balance charges it, no fewer
// days than minimumDays (the stored ones); "Days", "Charges" and the room's service lines follow.
void chargeOpenStay(IpdBill& bill, int row, const RoomStay& stay, double minimumDays, const QDateTime& asOf,
                    const CheckoutRules& rules);

// Recounts every ended stay of the bill: "Days", "Charges", its service lines, then the totals;
// the open stay of an admitted patient is charged up to now (chargeOpenStay).
// Returns the problem (empty when counted); on a problem the bill is left as it was.
QString room_charges(IpdBill& bill, bool halfDay, const QDateTime& now, const CheckoutRules& rules);

// The same with the checkout settings and the server's moment, showing a problem as a message.
void room_charges(IpdBill& bill, bool halfDay);

// "&Refresh RAtes": every ended stay's days from roomDays, then room_charges; the admission's
// total days into tnodays. halfDay is the Half Day choice as the setting now holds it.
void refreshRoomRates(IpdBill& bill, bool halfDay);

// The discharge closes the last stay at the discharge moment; with recalcdays its days are
// counted again (asking before lowering them) and room_charges follows. tnodays, the stay's
// service lines and the totals are renewed in every case.
void updatedischargeroom(IpdBill& bill, bool recalcdays, bool halfDay);

// The text form the grids use for a moment of a stay.
QString stayMoment(const QDateTime& value);

} // namespace vitalora
