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

class Recordset;
struct CheckoutRules;
struct StayContext;

// One bill line as the provisional amount reads it (nulls read as empty texts and 0).
struct ProvisionalLine {
    QString patno;
    QString power; // room code the line stands under
    QString adate; // "N" while a room stay is open
    QDateTime fromDate;
    QString packcode;
    QDateTime packStart;
    QDateTime packEnd;
    double qty = 0; // the stored days of a room stay: a minimum
    double rate = 0;
    double consp = 0; // concession percent of the line
    double amt = 0;   // line amount before its concession

    bool isOpenStay() const;
};

// The end of an open stay's running count, the moment the figure is taken: the server's current
// moment for a figure taken now (asOf today, or later), 23:59 of asOf's day for a past day. now:
// the server's moment when the caller read it already.
QDateTime openStayEnd(const QDateTime& asOf);
QDateTime openStayEnd(const QDateTime& asOf, const QDateTime& now);

// The chargeable days of an open room stay (the patient still in the room) from stay.from up to
// openStayEnd(asOf), by the checkout rules (stay.to is not read); the stored days are a minimum.
// The one count of a running stay: every balance, the IPD window and the running bill charge an
// open stay by it. The rules and the registration's context are read once by the caller.
double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const CheckoutRules& rules, const StayContext& context);

// The same reading the rules afresh and the context from stays when the count needs it; now: the
// server's moment when the caller read it already (invalid: read here).
double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const std::function<StayContext()>& stays, const QDateTime& now = {});
// The same with the rules read once by the caller.
double openStayDaysAsOf(const QString& patno, const RoomStay& stay, double storedDays, const QDateTime& asOf,
                        const CheckoutRules& rules, const std::function<StayContext()>& stays, const QDateTime& now);

struct BillFigures {
    double amount = 0; // net amount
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

// provisionalFigures in its two steps, for a caller that keeps a registration's lines summed and
// charges its open stays later: the sums of the lines as stored (each open stay's stored charge
// taken out, its concession kept), added line by line in fromdate order ...
struct ProvisionalSums {
    double net = 0;
    double gross = 0;
    double lineConcession = 0;

    void add(const ProvisionalLine& line);
    // Takes an open stay's stored charge out of sums that added it as stored (its concession stays):
    // every open stay is charged afresh.
    void leaveOut(const ProvisionalLine& openStay);
};
// ... and the open stays, charged for their days and added to the sums.
BillFigures chargeOpenStays(const ProvisionalSums& sums, const QList<ProvisionalLine>& openStays, double billConcession,
                            const std::function<double(const ProvisionalLine&)>& openStayDays, bool roundOff);

// The days an open stay is charged when valued as on roomAsOf, which comes back as openStayEnd
// makes it (now: the server's moment, read by the caller): roomDays of the line's stay up to then
// under the rules (context: the registration's admission and room lines, which checkout type 96
// needs).
double openStayDays(const ProvisionalLine& line, QDateTime& roomAsOf, const CheckoutRules& rules,
                    const StayContext& context, const QDateTime& now);

// The BILLTR columns a ProvisionalLine reads, for a select list, and the line of the row rs stands
// on; kLiveLine: the condition on BILLTR of the lines a provisional amount counts.
extern const char* const kProvisionalLineColumns;
extern const char* const kLiveLine;
ProvisionalLine provisionalLineOf(const Recordset& rs);

// An OPD bill's line concessions as its save rounds them: to whole units with syrndcons (Y when
// unset), else to paise.
double roundedOpdConcession(double lineConcession);
// The decimals that rounding takes: 0 with syrndcons, else 2.
int opdConcessionDecimals();

// The stored ("ACT") figures of a BILLS row: its net amt, its concession consa + dptcons, and the
// gross amount, the two added.
BillFigures actualBillFigures(double amt, double consa, double dptcons);

// The columns of a BILLS row that a bill amount reads (nulls as empty texts and 0).
struct StoredBill {
    QString typ;       // upper case
    QString discharge; // upper case
    double amt = 0;
    double consa = 0;
    double dptcons = 0;
    QDateTime admission;
    double tax = 0; // Servicetaxamt: the tax the last save stored
};
// The BILLS columns a StoredBill reads, for a select list, and the bill of the row rs stands on.
extern const char* const kStoredBillColumns;
// The same columns of the table under the alias ("b" gives "b.typ, b.discharge, ...").
QString storedBillColumns(const QString& alias);
StoredBill storedBillOf(const Recordset& rs);

// Whether provisional amounts are rounded to whole units (setting syrndoff).
bool roundsBillAmounts();

// billAmount on a bill already read: provisional(bill) gives the PROV figures when they are asked for.
double billAmountOf(const StoredBill& bill, QString& billKind, double& gross, double& concession,
                    const std::function<BillFigures(const StoredBill&)>& provisional);

// The bill amount of patno. billKind "ACT" or "PROV" (trimmed, any case) comes back "ACT" for a
// discharged IPD admission; roomAsOf comes back at 23:59 of its day when an open stay was charged.
// An OPD registration's provisional line concessions are rounded as its bill rounds them
// (syrndcons: whole units, else paise); an IPD registration's provisional amount takes the tax its
// last save stored (Servicetaxamt), as the IPD window's net does.
// gross and concession receive the gross amount and the concession. Another kind shows "THE TYPE
// OF BILL<kind>IS NOT CORRECT, CONTACT VENDOR" and gives 0 (gross and concession untouched).
// Without a BILLS row the figures are 0. Database errors reach the caller.
double billAmount(const QString& patno, QDateTime& roomAsOf, QString& billKind, double& gross, double& concession);

} // namespace vitalora
