/*
 * Keeps the room stays of an in-patient bill and the service lines that come with their rooms in
 * step while the window is edited. State lives in two grids of the bill: a stay is a row of rooms,
 * and its service lines are rows of services tied to it by room code and start moment, not by row
 * number. Opening a stay adds such lines, undoing it blanks them, and the typed-cell edits pass on
 * to the stay's charges. Transfer, undo and the cell edits end with updtpaystat, because the
 * totals rest on both grids.
 */
#include "ipd/bill/ipd_bill_rooms.h"

#include "billing/bill_checks.h"
#include "billing/room_days.h"
#include "billing/service_rate.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_packages.h"
#include "ipd/bill/room_charges.h"

namespace vitalora {

double ipdServiceRate(const IpdBill& bill, const QString& service, const QDateTime& when)
{
    // A copy, so the caller's moment stays as it was whatever the call does with its arguments.
    QDateTime rateDate = when;
    bool opdFlag = false;
    return GetServrate(service, bill.tpcode, bill.Text1.trimmed(), rateDate, nullptr, nullptr, bill.tpanel, opdFlag,
                       QString());
}

namespace {

double roomMasterRate(const QString& room)
{
    return toNumber(lookupField(QStringLiteral("code"), room.trimmed(), QStringLiteral("ROOMMAST"), QStringLiteral("rate")));
}

double roomFacilityRates(const QString& room)
{
    return sumField(QStringLiteral("rate"), QStringLiteral("ROOMTR"), SqlFragment(QStringLiteral("rcode = ?"), {room.trimmed()}));
}

} // namespace

double room_rent(const IpdBill& bill, const QString& patno, const QDateTime& from, const QDateTime& to,
                 const QString& room, bool halfday, bool includeFacilities, double roomrate)
{
    bool half = halfday;
    const double days = roomDays(patno, from, to, half, bill.tpackage.trimmed(), bill.tpackdateto);
    // Exactly -1 means that no rate was given. A rate of 0 counts as given and makes the rent 0,
    // and a given rate leaves the facilities out even when includeFacilities is set.
    if (roomrate != -1)
        return roomrate * days;
    double rent = days * roomMasterRate(room);
    if (includeFacilities)
        rent += days * roomFacilityRates(room);
    return rent;
}

Amount room_rent_qty(double qty, const QString& room)
{
    // Both as the amount style shows them: the rate, then the rent.
    return Amount::asShown(Amount::asShown(roomMasterRate(room)).toDouble() * qty);
}

double room_fac_qty(double qty, const QString& room)
{
    return roomFacilityRates(room) * qty;
}

void addroomgrid(IpdBill& bill, const QString& room, const QDateTime& from)
{
    // New lines go below the last row that holds a service code; blank rows further up are not
    // reused. With no service at all, position stays -1 and the first line lands in row 0.
    int position = -1;
    for (int r = int(bill.services.rowCount()) - 1; r >= 0 && position < 0; --r)
        if (!bill.services.cell(r, service_col::Service).trimmed().isEmpty())
            position = r;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select roomtr.icode, service.name from roomtr, service "
                                                            "where roomtr.rcode = ? and service.code = roomtr.icode"),
                                             {room.trimmed()}));
    while (!rs.eof()) {
        const QString code = nullToText(rs.value(0));
        ++position;
        BillGrid& s = bill.services;
        s.setCell(position, service_col::Date, gridDateTime(from));
        s.setCell(position, service_col::Service, code);
        // The rate is taken as of the start of the stay, not as of today.
        s.setAmount(position, service_col::Rate, Amount::asShown(ipdServiceRate(bill, code, from)));
        s.setCell(position, service_col::Qty, QStringLiteral("0"));
        s.setAmount(position, service_col::Amount, Amount(), AmountShown::AsNumber);
        s.setCell(position, service_col::Name, nullToText(rs.value(1)).trimmed());
        s.setCell(position, service_col::Discount, QStringLiteral("0"));
        // Room and start moment together are the key of the stay: undoroomtrandgrid finds the
        // lines by them, and the save uses them to put each line behind its stay.
        s.setCell(position, service_col::InRoom, room);
        s.setCell(position, service_col::FromDate, stayMoment(from));
        s.setCell(position, service_col::ToDate, QString());
        s.setCell(position, service_col::UserName, app().currentUser);
        rs.moveNext();
    }
}

void undoroomtrandgrid(IpdBill& bill, const QString& room, const QDateTime& from)
{
    // Both moments are cut to the minute before they are compared, so a stay from 10:15:40 still
    // matches a line that holds 10:15.
    const QDateTime at = localDateTime(from.date(), QTime(from.time().hour(), from.time().minute()));
    for (int r = 0; r < bill.services.rowCount(); ++r) {
        using namespace service_col;
        if (bill.services.cell(r, InRoom).trimmed() != room.trimmed())
            continue;
        const QDateTime start = toDateValue(bill.services.cell(r, FromDate));
        // A line without a start moment belongs to no known stay and is left alone.
        if (isMissingDate(start) ||
            localDateTime(start.date(), QTime(start.time().hour(), start.time().minute())) != at)
            continue;
        // The row is emptied but not removed, so the other service rows keep their indexes.
        for (int c : {Date, Service, Name, InRoom, FromDate, ToDate})
            bill.services.setCell(r, c, QString());
        for (int c : {Qty, Discount})
            bill.services.setCell(r, c, QStringLiteral("0"));
        for (int c : {Rate, service_col::Amount})
            bill.services.setAmount(r, c, vitalora::Amount(), AmountShown::AsNumber);
    }
}

int lastStayRow(const IpdBill& bill)
{
    int last = -1;
    // Runs over the whole grid, so a blank row between two stays does not end the search.
    for (int r = 0; r < bill.rooms.rowCount(); ++r)
        if (!bill.rooms.cell(r, room_col::RoomNo).trimmed().isEmpty())
            last = r;
    return last;
}

void setAdmissionRoom(IpdBill& bill, const QString& room)
{
    using namespace room_col;
    const double rate = room.trimmed().isEmpty() ? 0 : ipdServiceRate(bill, room, bill.tadmdttime);
    bill.troomno = room;
    bill.troomcharges = QString::number(rate);
    // The earlier room and start are read before row 0 is overwritten; without them the old
    // service lines could no longer be found.
    const QString earlierRoom = bill.rooms.cell(0, RoomNo);
    const QDateTime earlierStart = toDateValue(bill.rooms.cell(0, Date));
    bill.rooms.setCell(0, RoomNo, room);
    bill.rooms.setCell(0, Date, gridDateTimeShort(bill.tadmdttime));
    bill.rooms.setAmount(0, Rate, vitalora::Amount::asShown(rate));
    if (!earlierRoom.trimmed().isEmpty())
        undoroomtrandgrid(bill, earlierRoom, earlierStart);
    // The start is read back from the cell, so the lines are built from the same moment the stay's
    // row shows.
    if (!room.trimmed().isEmpty())
        addroomgrid(bill, room, toDateValue(bill.rooms.cell(0, Date)));
}

void transferRoom(IpdBill& bill, const QString& room, const QDateTime& at, bool halfDay)
{
    const int previous = lastStayRow(bill);
    // The room's rate, shown as its plain number: the shared rounding holds it to the paisa.
    const Amount rate = Amount::rounded(ipdServiceRate(bill, room, at));
    const int row = previous + 1;
    // Clears what an earlier use of the row may have left; an old vacating moment, for instance,
    // would make the new stay look ended.
    if (row < bill.rooms.rowCount()) {
        for (int c = 0; c < bill.rooms.columns(); ++c)
            bill.rooms.setCell(row, c, QString());
    }
    bill.rooms.setCell(row, room_col::RoomNo, room);
    bill.rooms.setCell(row, room_col::Date, stayMoment(at));
    bill.rooms.setAmount(row, room_col::Rate, rate, AmountShown::AsNumber);
    bill.rooms.setCell(row, room_col::User, app().currentUser);
    // The same moment closes one stay and opens the next, leaving neither gap nor overlap.
    bill.rooms.setCell(previous, room_col::Vacant, stayMoment(at));
    addroomgrid(bill, room, at);
    loadpackagesinroom(bill);

    const QDateTime from = toDateValue(bill.rooms.cell(previous, room_col::Date));
    bool half = halfDay;
    // The ended stay is counted with the package dates of its own row, not with those of the bill.
    const double days = roomDays(bill.Text1, from, at, half, bill.rooms.cell(previous, room_col::Package),
                                 toDateValue(bill.rooms.cell(previous, room_col::PackEnd)),
                                 toDateValue(bill.rooms.cell(previous, room_col::PackStart)), false);
    bill.rooms.setCell(previous, room_col::Days, nullToText(QVariant(days)));
    // Three days at 1500.00 give 4500.00.
    bill.rooms.setAmount(previous, room_col::Charges, bill.rooms.amount(previous, room_col::Rate).times(days));
    room_charges(bill, halfDay);
    updateservicegrid(bill, bill.rooms.cell(previous, room_col::RoomNo), from);
    updtpaystat(bill);
}

QString undoTransfer(IpdBill& bill, bool recordsUnlocked)
{
    const int last = lastStayRow(bill);
    // Row 0 is the admission stay, which no transfer opened, so there is nothing to take back.
    if (last < 1)
        return {};
    if (!recordsUnlocked && isOldEntry(bill.rooms, last, room_col::OldEntry))
        return QStringLiteral("Records are locked. Please unlock all records before trying this option");
    const QString room = bill.rooms.cell(last, room_col::RoomNo);
    undoroomtrandgrid(bill, room, toDateValue(bill.rooms.cell(last, room_col::Date)));
    // A room in another status than O keeps it.
    if (getRoomStatus(room) == u"O")
        executeQuery(SqlFragment(QStringLiteral("update Roommast set status = 'V' where code = ?"), {room.trimmed()}));
    const int previous = last - 1;
    // An empty vacating moment is what makes a stay open; the save then writes it as still
    // running. Its days and charges go too, as they were counted up to the transfer.
    for (int c : {room_col::Vacant, room_col::Days, room_col::Charges})
        bill.rooms.setCell(previous, c, QString());
    updateservicegrid(bill, bill.rooms.cell(previous, room_col::RoomNo),
                      toDateValue(bill.rooms.cell(previous, room_col::Date)));
    bill.rooms.removeRow(last);
    // Puts back the row just removed, so the grid keeps its length.
    bill.rooms.appendEmptyRows(1);
    updtpaystat(bill);
    return {};
}

QString roomEditRefusal(int column, bool allowAdmChange, bool allowRentChange)
{
    if (column == room_col::Days && !allowAdmChange)
        return QStringLiteral("Sorry you are not authorized to change Days ");
    if (column == room_col::Rate && !allowRentChange)
        return moneyActMessage(MoneyAct::IpdRoomRent);
    // Days and rate follow the flags passed in, while the charges ask the table of acts directly.
    if (column == room_col::Charges)
        return moneyActRefusal(MoneyAct::IpdRoomCharges);
    return {};
}

namespace {

// The stay's charges from its days and rate, rounded once to the paisa.
void stayChargesFollow(BillGrid& grid, int row)
{
    // Part days count as well: 2.5 days at 1200.00 give 3000.00.
    grid.setAmount(row, room_col::Charges, grid.amount(row, room_col::Rate).times(toNumber(grid.cell(row, room_col::Days))));
}

// After an edit of the row: the stay's service lines (unless its charges were typed), then the totals.
void roomRowEdited(IpdBill& bill, int row, int column)
{
    const BillGrid& grid = bill.rooms;
    // A stay without a start has no key to find its service lines by. Typed charges change neither
    // the days nor the start, so the lines need no update.
    if (!grid.cell(row, room_col::Date).trimmed().isEmpty() && column != room_col::Charges)
        updateservicegrid(bill, grid.cell(row, room_col::RoomNo), toDateValue(grid.cell(row, room_col::Date)));
    updtpaystat(bill);
}

} // namespace

void editRoomCell(IpdBill& bill, int row, int column, const QString& text)
{
    BillGrid& grid = bill.rooms;
    switch (column) {
    case room_col::Days:
        grid.setCell(row, column, nullToText(QVariant(toNumber(text))));
        stayChargesFollow(grid, row);
        break;
    case room_col::PackStart:
    case room_col::PackEnd:
        grid.setCell(row, column, gridDay(toDateValue(text)));
        break;
    default:
        grid.setCell(row, column, text);
        break;
    }
    roomRowEdited(bill, row, column);
}

void editRoomAmount(IpdBill& bill, int row, int column, Amount value)
{
    // Shown as their plain number, as the cell showed what was typed; a rate's charges follow.
    bill.rooms.setAmount(row, column, value, AmountShown::AsNumber);
    // Typing the charges themselves must not come through here, or days times rate would overwrite
    // them at once.
    if (column == room_col::Rate)
        stayChargesFollow(bill.rooms, row);
    roomRowEdited(bill, row, column);
}

} // namespace vitalora
