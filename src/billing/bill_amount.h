#pragma once
// The amount of a registration's bill: "ACT" (actual) as the last bill save stored it in BILLS,
// or "PROV" (provisional) computed afresh from its live BILLTR lines (a cancelled line, status C,
// counts nowhere, as in the stored totals), each open room stay charged up to
// a given day by the checkout rules.

#include "billing/room_days.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace vitalora {

// One bill line as the provisional amount reads it (nulls read as empty texts and 0).
struct ProvisionalLine {
    QString patno;
    QString power;         // room code the line stands under
    QString adate;         // "N" while a room stay is open
    QDateTime fromDate;
    QString packcode;
    QDateTime packStart;
    QDateTime packEnd;
    double qty = 0;        // the stored days of a room stay: a minimum
    double rate = 0;
    double consp = 0;      // concession percent of the line
    double amt = 0;        // line amount before its concession

    bool isOpenStay() const;
};

// The end of an open stay's running count: 23:59 of asOf's day.
QDateTime openStayEnd(const QDateTime& asOf);

// The chargeable days of an open room stay (the patient still in the room) from stay.from up to
// openStayEnd(asOf), by the checkout rules (stay.to is not read); the stored days are a minimum.
// The one count of a running stay: every balance, the IPD window and the running bill charge an
// open stay by it. The rules and the registration's context are read once by the caller.
double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const CheckoutRules& rules, const StayContext& context);

// The same reading the rules afresh and the context from stays when the count needs it.
double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const std::function<StayContext()>& stays);

struct BillFigures {
    double amount = 0;       // net amount
    double gross = 0;
    double concession = 0;
};

// The provisional figures of the lines less the bill's own concession: each open stay is charged
// for openStayDays(line) days (its stored qty when that is more) in place of its stored amount,
// at its concession percent (the concession figure keeps that of its stored amount); the
// concession the amount takes is rounded to paise. With roundOff the amount and the gross are
// rounded to whole units, halves to the even neighbour.
BillFigures provisionalFigures(const QList<ProvisionalLine>& lines, double billConcession,
                               const std::function<double(const ProvisionalLine&)>& openStayDays, bool roundOff);

// An OPD bill's line concessions as its save rounds them: to whole units with syrndcons (Y when
// unset), else to paise.
double roundedOpdConcession(double lineConcession);

// The stored ("ACT") figures of a BILLS row: its net amt, its concession consa + dptcons, and the
// gross amount, the two added.
BillFigures actualBillFigures(double amt, double consa, double dptcons);

// The bill amount of patno. billKind "ACT" or "PROV" (trimmed, any case) comes back "ACT" for a
// discharged IPD admission; roomAsOf comes back at 23:59 of its day when an open stay was charged.
// An OPD registration's provisional line concessions are rounded as its bill rounds them
// (syrndcons: whole units, else paise); an IPD registration's provisional amount takes the tax its
// last save stored (Servicetaxamt), as the IPD window's net does.
// gross and concession receive the gross amount and the concession. Another kind shows "THE TYPE
// OF BILL<kind>IS NOT CORRECT, CONTACT VENDOR" and gives 0 (gross and concession untouched).
// Without a BILLS row the figures are 0. Database errors reach the caller.
double billAmount(const QString& patno, QDateTime& roomAsOf, QString& billKind, double& gross, double& concession);

}  // namespace vitalora
