#include "ipd/bill/ipd_bill_rooms.h"

#include "billing/bill_checks.h"
#include "billing/room_days.h"
#include "billing/service_rate.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_packages.h"
#include "ipd/bill/room_charges.h"

namespace vitalora {

double ipdServiceRate(const IpdBill& bill, const QString& service, const QDateTime& when)
{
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

double twoDecimalAmount(double value)
{
    return toNumber(formatAmount(value));
}

} // namespace

double room_rent(const IpdBill& bill, const QString& patno, const QDateTime& from, const QDateTime& to,
                 const QString& room, bool halfday, bool includeFacilities, double roomrate)
{
    bool half = halfday;
    const double days = roomDays(patno, from, to, half, bill.tpackage.trimmed(), bill.tpackdateto);
    if (roomrate != -1)
        return roomrate * days;
    double rent = days * roomMasterRate(room);
    if (includeFacilities)
        rent += days * roomFacilityRates(room);
    return rent;
}

double room_rent_qty(double qty, const QString& room)
{
    return twoDecimalAmount(twoDecimalAmount(roomMasterRate(room)) * qty);
}

double room_fac_qty(double qty, const QString& room)
{
    return roomFacilityRates(room) * qty;
}

void addroomgrid(IpdBill& bill, const QString& room, const QDateTime& from)
{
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
        using namespace service_col;
        bill.services.setCell(position, Date, gridDateTime(from));
        bill.services.setCell(position, Service, code);
        bill.services.setCell(position, Rate, formatAmount(ipdServiceRate(bill, code, from)));
        bill.services.setCell(position, Qty, QStringLiteral("0"));
        bill.services.setCell(position, service_col::Amount, QStringLiteral("0"));
        bill.services.setCell(position, Name, nullToText(rs.value(1)).trimmed());
        bill.services.setCell(position, Discount, QStringLiteral("0"));
        bill.services.setCell(position, InRoom, room);
        bill.services.setCell(position, FromDate, stayMoment(from));
        bill.services.setCell(position, ToDate, QString());
        bill.services.setCell(position, UserName, app().currentUser);
        rs.moveNext();
    }
}

void undoroomtrandgrid(IpdBill& bill, const QString& room, const QDateTime& from)
{
    const QDateTime at = localDateTime(from.date(), QTime(from.time().hour(), from.time().minute()));
    for (int r = 0; r < bill.services.rowCount(); ++r) {
        using namespace service_col;
        if (bill.services.cell(r, InRoom).trimmed() != room.trimmed())
            continue;
        const QDateTime start = toDateValue(bill.services.cell(r, FromDate));
        if (isMissingDate(start) ||
            localDateTime(start.date(), QTime(start.time().hour(), start.time().minute())) != at)
            continue;
        for (int c : {Date, Service, Name, InRoom, FromDate, ToDate})
            bill.services.setCell(r, c, QString());
        for (int c : {Rate, Qty, service_col::Amount, Discount})
            bill.services.setCell(r, c, QStringLiteral("0"));
    }
}

int lastStayRow(const IpdBill& bill)
{
    int last = -1;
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
    const QString earlierRoom = bill.rooms.cell(0, RoomNo);
    const QDateTime earlierStart = toDateValue(bill.rooms.cell(0, Date));
    bill.rooms.setCell(0, RoomNo, room);
    bill.rooms.setCell(0, Date, gridDateTimeShort(bill.tadmdttime));
    bill.rooms.setCell(0, Rate, formatAmount(rate));
    if (!earlierRoom.trimmed().isEmpty())
        undoroomtrandgrid(bill, earlierRoom, earlierStart);
    if (!room.trimmed().isEmpty())
        addroomgrid(bill, room, toDateValue(bill.rooms.cell(0, Date)));
}

void transferRoom(IpdBill& bill, const QString& room, const QDateTime& at, bool halfDay)
{
    const int previous = lastStayRow(bill);
    const double rate = ipdServiceRate(bill, room, at);
    const int row = previous + 1;
    if (row < bill.rooms.rowCount()) {
        for (int c = 0; c < bill.rooms.columns(); ++c)
            bill.rooms.setCell(row, c, QString());
    }
    bill.rooms.setCell(row, room_col::RoomNo, room);
    bill.rooms.setCell(row, room_col::Date, stayMoment(at));
    bill.rooms.setCell(row, room_col::Rate, nullToText(QVariant(rate)));
    bill.rooms.setCell(row, room_col::User, app().currentUser);
    bill.rooms.setCell(previous, room_col::Vacant, stayMoment(at));
    addroomgrid(bill, room, at);
    loadpackagesinroom(bill);

    const QDateTime from = toDateValue(bill.rooms.cell(previous, room_col::Date));
    bool half = halfDay;
    const double days = roomDays(bill.Text1, from, at, half, bill.rooms.cell(previous, room_col::Package),
                                 toDateValue(bill.rooms.cell(previous, room_col::PackEnd)),
                                 toDateValue(bill.rooms.cell(previous, room_col::PackStart)), false);
    bill.rooms.setCell(previous, room_col::Days, nullToText(QVariant(days)));
    bill.rooms.setCell(previous, room_col::Charges,
                       formatAmount(roundHalfEven(days * toNumber(bill.rooms.cell(previous, room_col::Rate)), 2)));
    room_charges(bill, halfDay);
    updateservicegrid(bill, bill.rooms.cell(previous, room_col::RoomNo), from);
    updtpaystat(bill);
}

QString undoTransfer(IpdBill& bill, bool recordsUnlocked)
{
    const int last = lastStayRow(bill);
    if (last < 1)
        return {};
    if (!recordsUnlocked && isOldEntry(bill.rooms, last, room_col::OldEntry))
        return QStringLiteral("Records are locked. Please unlock all records before trying this option");
    const QString room = bill.rooms.cell(last, room_col::RoomNo);
    undoroomtrandgrid(bill, room, toDateValue(bill.rooms.cell(last, room_col::Date)));
    if (getRoomStatus(room) == u"O")
        executeQuery(SqlFragment(QStringLiteral("update Roommast set status = 'V' where code = ?"), {room.trimmed()}));
    const int previous = last - 1;
    for (int c : {room_col::Vacant, room_col::Days, room_col::Charges})
        bill.rooms.setCell(previous, c, QString());
    updateservicegrid(bill, bill.rooms.cell(previous, room_col::RoomNo),
                      toDateValue(bill.rooms.cell(previous, room_col::Date)));
    bill.rooms.removeRow(last);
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
    if (column == room_col::Charges)
        return moneyActRefusal(MoneyAct::IpdRoomCharges);
    return {};
}

void editRoomCell(IpdBill& bill, int row, int column, const QString& text)
{
    using namespace room_col;
    BillGrid& grid = bill.rooms;
    switch (column) {
    case Days:
    case Rate: {
        const double value = toNumber(text);
        grid.setCell(row, column, nullToText(QVariant(value)));
        grid.setCell(row, Charges,
                     formatAmount(roundHalfEven(toNumber(grid.cell(row, Days)) * toNumber(grid.cell(row, Rate)), 2)));
        break;
    }
    case PackStart:
    case PackEnd:
        grid.setCell(row, column, gridDay(toDateValue(text)));
        break;
    default:
        grid.setCell(row, column, text);
        break;
    }
    if (!grid.cell(row, Date).trimmed().isEmpty() && column != Charges)
        updateservicegrid(bill, grid.cell(row, RoomNo), toDateValue(grid.cell(row, Date)));
    updtpaystat(bill);
}

} // namespace vitalora
