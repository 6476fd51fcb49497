/*
 * Cuts an inpatient stay into room days, gives each day to one room and writes the resulting days
 * and charges into the bill's room grid and the service lines tied to it. The checkout rules first
 * shift the admission and discharge moments, the span between them becomes slots, and the stays
 * then take the slots in grid order. Stays with a gap, an overlap or an unclaimed slot give a
 * problem text and no day counts, so room_charges changes nothing then. A stay still running is
 * charged separately up to the present moment. The payment figures are brought up to date after
 * the grids.
 */
#include "ipd/bill/room_charges.h"

#include "billing/bill_amount.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/ui_ports.h"

namespace vitalora {

namespace {

// The hour is held to 0 to 23, since QTime accepts no other: 24 gives 23:00.
QDateTime atHour(const QDate& date, int hour)
{
    return localDateTime(date, QTime(qBound(0, hour, 23), 0));
}

QDateTime cellDate(const IpdBill& bill, int row, int column)
{
    return toDateValue(bill.rooms.cell(row, column));
}

// The problem of stays that do not follow one another, or empty.
QString orderProblem(const QList<ChargedStay>& stays)
{
    // Only neighbours are compared, so a single stay has no problem here and the last one may lack
    // its vacant date.
    for (int i = 0; i + 1 < stays.size(); ++i) {
        const ChargedStay& a = stays[i];
        const ChargedStay& b = stays[i + 1];
        const QString rows = QStringLiteral("rows %1 and %2").arg(a.gridRow).arg(b.gridRow);
        if (isMissingDate(a.to))
            return QStringLiteral("The room stay in row %1 has no vacant date although a later stay follows it in "
                                  "row %2. Correct the room dates; the room days were not recalculated.")
                .arg(a.gridRow)
                .arg(b.gridRow);
        // Seconds are dropped, so a stay vacated at 10:15:40 joins one that starts at 10:15:05.
        const QDateTime end = toMinute(a.to);
        const QDateTime next = toMinute(b.from);
        if (end == next)
            continue;
        const QString what = end < next ? QStringLiteral("leave a gap") : QStringLiteral("overlap or are out of order");
        return QStringLiteral("The room stays in %1 %2: row %3 is vacated on %4 but row %5 starts on %6. Correct "
                              "the room dates; the room days were not recalculated.")
            .arg(rows, what)
            .arg(a.gridRow)
            .arg(gridDateTime(a.to))
            .arg(b.gridRow)
            .arg(gridDateTime(b.from));
    }
    return {};
}

} // namespace

QString stayMoment(const QDateTime& value)
{
    return gridDateTimeShort(value);
}

// Shifts both moments in place so that the calendar days between them are the days to charge; the
// caller only subtracts dates afterwards. Grace is compared in whole hours except where noted.
void adjustStayBounds(QDateTime& a, QDateTime& d, const CheckoutRules& rules)
{
    // A stored type that is none of 96 to 99 counts nights (the rules read it as 97), as the room
    // days of a single stay do: the grid and roomDays never disagree.
    const int hourA = a.time().hour();
    const int hourD = d.time().hour();
    const int gOut = rules.wholeGrace();
    switch (rules.type) {
    case checkout::PeriodsFromCheckoutHour:
    case checkout::CalendarDays: {
        const int h = int(rules.hour);
        QDate dateA = a.date();
        QDate dateD = d.date();
        // With checkout hour 12, check-in grace 2 and checkout grace 1, an arrival on 10 March at
        // 09:00 is before 10 and moves to 9 March 12:00. A discharge on 12 March at 14:00 is past
        // 13 and moves to 13 March 12:00, which makes 4 days. Leaving at 13:50 would not add the
        // last one.
        if (hourA < rules.hour - rules.checkinGrace)
            dateA = dateA.addDays(-1);
        if (hourD > rules.hour + gOut)
            dateD = dateD.addDays(1);
        a = atHour(dateA, h);
        d = atHour(dateD, h);
        break;
    }
    case checkout::FullDays:
        // A begun day counts once the grace is used up. With a grace of 1, arriving at 10:20 and
        // leaving at 11:30 adds a day, as the hours match and 20 is less than 30; leaving at 11:15
        // does not. Leaving at 12:00 adds it whatever the minutes.
        if (hourA == hourD - gOut) {
            if (a.time().minute() < d.time().minute())
                d = d.addDays(1);
        } else if (hourA < hourD - gOut) {
            d = d.addDays(1);
        }
        break;
    case checkout::Nights:
        // Times of day drop out, so 10 to 12 March is 2 nights. The end at 23:59 stays on the
        // discharge date and adds no night.
        a = midnight(a);
        d = localDateTime(d.date(), QTime(23, 59));
        break;
    default:
        break;
    }
}

// Names the room a slot is charged to, or nothing when no stay touches it. A stay qualifies if it
// holds the patient at the slot's end or was vacated within the slot; one without a vacant date
// lasts until now.
QString roomOfSlot(const QDateTime& start, const QDateTime& end, const QList<ChargedStay>& stays, int checkoutType,
                   const QDateTime& now)
{
    QString room;
    Amount best;
    for (const ChargedStay& stay : stays) {
        const QDateTime rs = stay.from;
        const QDateTime re = isMissingDate(stay.to) ? now : stay.to;
        const bool heldAtEnd = rs < end && end <= re;
        const bool leftDuring = start <= re && re < end;
        if (!heldAtEnd && !leftDuring)
            continue;
        // Nights go to the last qualifying stay in the list, the room moved into. Otherwise the
        // dearest room wins, and >= gives a tie to the later stay: after a move from 1500 to 1000
        // the day is charged to the 1500 room.
        if (checkoutType == checkout::Nights) {
            room = stay.room;
        } else if (stay.rate >= best) {
            best = stay.rate;
            room = stay.room;
        }
    }
    return room;
}

// Returns either a problem or one count per stay, in the order of the stays. With a problem the
// days list is empty, so a caller must test the problem before reading it.
RoomChargeResult roomChargeDays(const RoomChargeInput& input)
{
    RoomChargeResult result;
    result.problem = orderProblem(input.stays);
    if (!result.problem.isEmpty())
        return result;
    // The first stay holds the patient from the admission, whatever start its row records.
    QList<ChargedStay> stays = input.stays;
    // Only the copy is changed. input.stays keeps the recorded start, which room_charges needs to
    // find the service lines of that stay.
    if (!stays.isEmpty() && toMinute(input.admission) < stays[0].from)
        stays[0].from = toMinute(input.admission);

    QDateTime a = input.admission;
    QDateTime d = input.discharged ? input.discharge : input.now;
    adjustStayBounds(a, d, input.rules);
    const QDateTime e = d;
    const int type = input.rules.type;
    // Counts dates, not hours. When both moments fall on one date after the shift there are no
    // slots, and the stays count 0.
    const qint64 n = a.date().daysTo(d.date());
    for (qint64 i = 1; i <= n; ++i) {
        DaySlot slot;
        // The first slot starts at the real admission and not at the shifted moment, so no room is
        // sought for hours before the patient came; the last one ends at the shifted discharge.
        slot.start = i == 1 ? toMinute(input.admission) : a.addDays(i - 1);
        slot.end = i == n ? e : a.addDays(i);
        slot.room = roomOfSlot(slot.start, slot.end, stays, type, input.now);
        result.slots.append(slot);
    }

    QList<std::optional<double>> days;
    int position = 0;
    for (int r = 0; r < stays.size(); ++r) {
        const ChargedStay& stay = stays[r];
        const bool last = r == stays.size() - 1;
        const QDateTime stayEnd = last ? e : stay.to;
        double count = 0;
        // position is never set back, so each slot is taken by one stay at most. A stay stops at
        // the first slot of another room or outside its own time; the time test keeps two stays in
        // the same room apart.
        while (position < result.slots.size()) {
            const DaySlot& slot = result.slots[position];
            if (slot.room != stay.room || slot.start > stayEnd || (r > 0 && slot.end < stay.from))
                break;
            // A slot wholly inside the package period is not counted but still consumed, or the
            // next stay would get stuck on it.
            const bool inPackage =
                !stay.packcode.trimmed().isEmpty() && slot.start >= stay.packStart && slot.end <= stay.packEnd;
            if (!inPackage) {
                count += 1;
                // Only the last stay's slot that runs past the discharge can be halved. Both times
                // are cut to the full hour: with a limit of 6, a slot from 12:00 and a discharge
                // at 17:40 give 5 hours, so the day counts 0.5.
                if (input.halfDay && last && input.rules.halfHours > 0 && slot.end > input.discharge) {
                    const QDateTime from = localDateTime(slot.start.date(), QTime(slot.start.time().hour(), 0));
                    const QDateTime to = localDateTime(input.discharge.date(), QTime(input.discharge.time().hour(), 0));
                    if (from.secsTo(to) / 3600 <= input.rules.halfHours)
                        count -= 0.5;
                }
            }
            ++position;
        }
        // No count for a stay without a vacant date tells room_charges to leave that row to
        // chargeOpenStay.
        days.append(isMissingDate(stay.to) ? std::nullopt : std::optional<double>(count));
    }
    // A slot left over means a day nobody would be charged for, so the whole count is given up
    // instead of returning a total that is too low.
    if (position < result.slots.size()) {
        const DaySlot& slot = result.slots[position];
        result.problem = QStringLiteral("The room day from %1 to %2 (room %3) falls to no room stay in the order of "
                                        "the room grid. Correct the room rows; the room days were not recalculated.")
                             .arg(gridDateTime(slot.start), gridDateTime(slot.end),
                                  slot.room.isEmpty() ? QStringLiteral("none") : slot.room.trimmed());
        return result;
    }
    result.days = days;
    return result;
}

QList<ChargedStay> chargedStays(const IpdBill& bill)
{
    QList<ChargedStay> stays;
    for (int r = 0; r < bill.rooms.rowCount(); ++r) {
        if (bill.rooms.cell(r, room_col::RoomNo).trimmed().isEmpty())
            continue;
        ChargedStay stay;
        stay.room = bill.rooms.cell(r, room_col::RoomNo);
        stay.from = cellDate(bill, r, room_col::Date);
        // An empty vacant cell becomes an invalid date, the mark of a stay still running.
        stay.to = bill.rooms.cell(r, room_col::Vacant).trimmed().isEmpty() ? QDateTime()
                                                                           : cellDate(bill, r, room_col::Vacant);
        stay.rate = bill.rooms.amount(r, room_col::Rate);
        stay.packcode = bill.rooms.cell(r, room_col::Package);
        stay.packStart = cellDate(bill, r, room_col::PackStart);
        stay.packEnd = cellDate(bill, r, room_col::PackEnd);
        // Counted from 1 as the messages show it. Rows without a room are skipped, so the position
        // in the list can't serve as the grid row.
        stay.gridRow = r + 1;
        stays.append(stay);
    }
    return stays;
}

// Carries a stay's days over to the service lines that were entered for it. Room and start
// together identify the stay, because the same room can appear twice; the start is compared to the
// minute. Call it after the Days cell is written, since the quantity is read from there.
void updateservicegrid(IpdBill& bill, const QString& room, const QDateTime& start)
{
    const QDateTime at = toMinute(start);
    int found = -1;
    for (int r = 0; r < bill.rooms.rowCount() && found < 0; ++r)
        if (bill.rooms.cell(r, room_col::RoomNo) == room && toMinute(cellDate(bill, r, room_col::Date)) == at)
            found = r;
    if (found < 0)
        return;
    const double qty = toNumber(bill.rooms.cell(found, room_col::Days));
    for (int r = 0; r < bill.services.rowCount(); ++r) {
        if (bill.services.cell(r, service_col::InRoom).trimmed() != room.trimmed())
            continue;
        if (toMinute(toDateValue(bill.services.cell(r, service_col::FromDate))) != at)
            continue;
        bill.services.setCell(r, service_col::Qty, numberText(qty));
        bill.services.setAmount(r, service_col::Amount, bill.services.amount(r, service_col::Rate).times(qty));
    }
}

void chargeOpenStay(IpdBill& bill, int row, const RoomStay& stay, double minimumDays, const QDateTime& asOf,
                    const CheckoutRules& rules)
{
    // The context is read only for the checkout type that needs it; the others get an empty one.
    const StayContext context =
        rules.type == checkout::PeriodsFromCheckoutHour ? readStayContext(bill.Text1) : StayContext();
    const double days = openStayDaysAsOf(bill.Text1, stay, minimumDays, asOf, rules, context);
    // If the count is no more than the minimum already recorded, the row stays as it is, and with
    // it a charge entered by hand.
    if (days == minimumDays && !bill.rooms.cell(row, room_col::Days).trimmed().isEmpty())
        return;
    bill.rooms.setCell(row, room_col::Days, numberText(days));
    bill.rooms.setAmount(row, room_col::Charges, Amount::rounded(days * stay.roomRate), AmountShown::AsNumber);
    updateservicegrid(bill, bill.rooms.cell(row, room_col::RoomNo), stay.from);
}

QString room_charges(IpdBill& bill, bool halfDay, const QDateTime& now, const CheckoutRules& rules)
{
    RoomChargeInput input;
    input.stays = chargedStays(bill);
    input.admission = bill.tadmdttime;
    input.discharge = bill.tdisdttime;
    input.discharged = bill.tdisch;
    input.halfDay = halfDay;
    input.now = now;
    input.rules = rules;
    const RoomChargeResult result = roomChargeDays(input);
    // Leaving before the first write keeps the recorded days and charges whole when the stays
    // don't fit together.
    if (!result.problem.isEmpty())
        return result.problem;
    for (int i = 0; i < input.stays.size(); ++i) {
        if (!result.days[i])
            continue;
        const int row = input.stays[i].gridRow - 1;
        const double days = *result.days[i];
        bill.rooms.setCell(row, room_col::Days, numberText(days));
        bill.rooms.setAmount(row, room_col::Charges, input.stays[i].rate.times(days));
        updateservicegrid(bill, input.stays[i].room, input.stays[i].from);
    }
    // The loop above skipped this stay, so its Days cell still holds the recorded count, which is
    // passed on as the minimum.
    if (!bill.tdisch && !input.stays.isEmpty() && isMissingDate(input.stays.last().to)) {
        // Charged as the bill's opening charges it: an unknown checkout type is told by the counts
        // of the ended stays, not again here.
        const ChargedStay& open = input.stays.last();
        const int row = open.gridRow - 1;
        CheckoutRules running = rules;
        running.typeToldUnknown = true;
        chargeOpenStay(bill, row,
                       RoomStay{open.from, {}, open.packcode, open.packStart, open.packEnd, open.rate.toDouble()},
                       toNumber(bill.rooms.cell(row, room_col::Days)), now, running);
    }
    updtpaystat(bill);
    return {};
}

void room_charges(IpdBill& bill, bool halfDay)
{
    const QString problem = room_charges(bill, halfDay, serverDate(), readCheckoutRules());
    if (!problem.isEmpty())
        msgBox(problem, MsgButtons::Ok, MsgIcon::Exclamation);
}

// Each ended stay is first priced on its own, then room_charges counts the stays as one chain and
// overwrites the result. If the chain has a problem, the counts from the first pass remain.
void refreshRoomRates(IpdBill& bill, bool halfDay)
{
    for (int r = 0; r < bill.rooms.rowCount(); ++r) {
        if (bill.rooms.cell(r, room_col::RoomNo).trimmed().isEmpty() ||
            bill.rooms.cell(r, room_col::Vacant).trimmed().isEmpty())
            continue;
        // A fresh copy for each row, so that nothing done to it in one call carries over to the
        // next.
        bool half = halfDay;
        const double days = roomDays(bill.Text1, cellDate(bill, r, room_col::Date), cellDate(bill, r, room_col::Vacant),
                                     half, bill.rooms.cell(r, room_col::Package), cellDate(bill, r, room_col::PackEnd),
                                     cellDate(bill, r, room_col::PackStart), false);
        bill.rooms.setCell(r, room_col::Days, numberText(days));
        bill.rooms.setAmount(r, room_col::Charges, bill.rooms.amount(r, room_col::Rate).times(days));
    }
    room_charges(bill, halfDay);
    bool half = halfDay;
    bill.tnodays =
        numberText(roomDays(bill.Text1, bill.tadmdttime, bill.tdisdttime, half, {}, zeroDate(), zeroDate(), false));
}

// Closes the last room stay at the discharge moment and, if wanted, recounts it. The vacant date
// is written in any case and before room_charges, which would otherwise treat the stay as still
// running.
void updatedischargeroom(IpdBill& bill, bool recalcdays, bool halfDay)
{
    int last = -1;
    for (int r = 0; r < bill.rooms.rowCount(); ++r)
        if (!bill.rooms.cell(r, room_col::RoomNo).trimmed().isEmpty())
            last = r;
    if (last < 0)
        return;
    bill.rooms.setCell(last, room_col::Vacant, stayMoment(bill.tdisdttime));
    const QDateTime start = cellDate(bill, last, room_col::Date);
    const Amount rate = bill.rooms.amount(last, room_col::Rate);
    bool half = false;
    const double days =
        roomDays(bill.Text1, start, bill.tdisdttime, half, bill.rooms.cell(last, room_col::Package),
                 cellDate(bill, last, room_col::PackEnd), cellDate(bill, last, room_col::PackStart), false, 0);
    bool rewrite = recalcdays;
    // Lowering a recorded count needs the clerk's consent: 5 recorded days against 4 counted ask
    // first, 3 against 4 are replaced without a question. Without recalcdays nothing is asked or
    // rewritten.
    if (toNumber(bill.rooms.cell(last, room_col::Days)) > days)
        rewrite = recalcdays && msgBox(QStringLiteral("Do you want to recalculate Last room Days"), MsgButtons::YesNo,
                                       MsgIcon::Question, {}, 2) == MsgResult::Yes;
    if (rewrite) {
        bill.rooms.setCell(last, room_col::Days, numberText(days));
        bill.rooms.setAmount(last, room_col::Charges, rate.times(days));
        room_charges(bill, halfDay);
    }
    bool wholeHalf = isYes(getTuning(QStringLiteral("sychkalhalf"), QStringLiteral("N")));
    bill.tnodays = numberText(
        roomDays(bill.Text1, bill.tadmdttime, bill.tdisdttime, wholeHalf, {}, zeroDate(), zeroDate(), false));
    // Runs even when the days were kept, so the service lines match whatever the Days cell now
    // holds; the payment figures come last because they depend on these amounts.
    updateservicegrid(bill, bill.rooms.cell(last, room_col::RoomNo), start);
    updtpaystat(bill);
}

} // namespace vitalora
