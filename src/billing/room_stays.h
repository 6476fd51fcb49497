#pragma once
// Room stays and billing periods: when a patient moves between rooms, one chargeable day may touch
// two or three rooms. The whole admission is cut into billing periods by the checkout type, each
// period is given to one room (the last room of the night under type 97, else the dearest room of
// the period), and the stays, walked in order, take the consecutive periods given to their room.
// The count of the last stay is what roomDays hands back under the multi-room rule.

#include "billing/room_days.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vitalora {

// One room stay.
struct clsroomdescription {
    QString roomcode;
    QDateTime fromDate;
    QDateTime ToDate;          // the last stay ends at the count's end moment
    double qty = 0;            // chargeable days worked out for the stay
    double rate = 0;
    QDateTime packstartdate;
    QDateTime packenddate;
    QString packcode;          // blank when none
    bool isLastroom = false;
};

// One billing period and the room it is charged to (empty when no stay touches it).
struct clsroombillperiod {
    QDateTime fromDate;
    QDateTime ToDate;
    QString roomcode;
};

// The stays of the room lines, in their order.
QList<clsroomdescription> roomStaysOf(const QList<RoomLine>& lines);

// The room a period is charged to: of the stays touching it, under type 97 the last in order,
// otherwise the one with the highest rate (the later one on equal rates). Empty when none touches.
QString chooseChargeRoom(const QDateTime& periodStart, const QDateTime& periodEnd, int checkoutType,
                         const QList<clsroomdescription>& stays);

// The room of period index (from 1); empty outside the list.
QString periodRoomCode(const QList<clsroombillperiod>& periods, int index);

// The billing periods of the stays up to todt under the rules; period 1 starts at the admission
// moment (the first stay's start).
QList<clsroombillperiod> billingPeriods(const QList<clsroomdescription>& stays, const QDateTime& todt,
                                        const CheckoutRules& rules);

// The multi-room rule over the stays: sets the last stay's end to todt, each stay's qty, and
// returns the last stay's days (0 without stays). halfday comes back true when sychkhalf is above 0.
double countStayDays(QList<clsroomdescription>& stays, const QDateTime& todt, const CheckoutRules& rules,
                     bool& halfday);

// The rule for the registration's room lines and the settings; the arguments are roomDays' own,
// of which patno, todt and halfday are used.
double roomStayDays(const QString& patno, const QDateTime& fromdt, const QDateTime& todt, bool& halfday,
                    const QString& packcode = {}, const QDateTime& packenddate = {},
                    const QDateTime& packstdate = {}, bool multiroom = true, double roomrate = 0);

}  // namespace vitalora
