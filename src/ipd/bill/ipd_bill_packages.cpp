/*
 * Keeps the package lines of the service grid and the package marks of the room grid in step with
 * the bill's admission package and its package list. The Package cell of a service row tells who
 * owns the row: "Y" for the admission package, a package code for a line built from the list,
 * blank for an ordinary service. A change to the list is followed by a full rebuild, which clears
 * the old lines and marks, writes the lines again and then marks the stays.
 */
#include "ipd/bill/ipd_bill_packages.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "ipd/bill/ipd_bill_rooms.h"
#include "ipd/bill/ipd_bill_services.h"
#include "ipd/bill/room_charges.h"

namespace vitalora {

namespace {

// Searches from the bottom, so blank rows between used ones count as used; -1 for an empty grid
// makes the callers' next row 0.
int lastUsedServiceRow(const BillGrid& grid)
{
    for (int r = int(grid.rowCount()) - 1; r >= 0; --r)
        if (!blank(grid.cell(r, service_col::Service)))
            return r;
    return -1;
}

QString packageName(const QString& code)
{
    return lookupField(QStringLiteral("code"), code.trimmed(), QStringLiteral("PACKMAST"), QStringLiteral("name"));
}

} // namespace

void addpackage(IpdBill& bill, const QString& code)
{
    BillGrid& grid = bill.services;
    int marked = -1;
    for (int r = 0; r < grid.rowCount() && marked < 0; ++r)
        if (grid.cell(r, service_col::Package).toUpper() == u"Y")
            marked = r;
    using namespace service_col;
    if (blank(code)) {
        // The row is emptied in place, not removed, so the rows below keep their positions.
        if (marked >= 0)
            for (int c : {Date, Service, Rate, Qty, service_col::Amount, Name, Package})
                grid.setCell(marked, c, QString());
        return;
    }
    const int row = marked >= 0 ? marked : lastUsedServiceRow(grid) + 1;
    // A freshly chosen row has a blank service and never matches here. A match on the marked row
    // leaves its rate as it stands, without a new lookup.
    if (grid.cell(row, Service).trimmed().toUpper() == code.trimmed().toUpper())
        return;
    // The rate as its cell shows it, and the amount of one.
    const vitalora::Amount rate = vitalora::Amount::asShown(ipdServiceRate(bill, code.trimmed(), bill.tpackdatefrom));
    grid.setCell(row, Date, gridDateTime(bill.tpackdatefrom));
    grid.setCell(row, Service, code.trimmed());
    grid.setAmount(row, Rate, rate);
    grid.setCell(row, Qty, QStringLiteral("1"));
    grid.setAmount(row, service_col::Amount, rate);
    grid.setCell(row, Name, packageName(code).trimmed());
    grid.setCell(row, Package, QStringLiteral("Y"));
}

void loadpackagesinroom(IpdBill& bill)
{
    // Old marks must go first, because Roomgridforpackage skips a stay that already has one.
    for (int r = 0; r < bill.rooms.rowCount(); ++r)
        if (!blank(bill.rooms.cell(r, room_col::RoomNo)))
            for (int c : {room_col::Package, room_col::PackStart, room_col::PackEnd})
                bill.rooms.setCell(r, c, QString());
    BillGrid& grid = bill.services;
    // The package-list lines go; the admission package line ("Y") is the header field's and stays.
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QString mark = grid.cell(r, service_col::Package).trimmed();
        if (!mark.isEmpty() && mark.toUpper() != u"Y")
            for (int c = 0; c < grid.columns(); ++c)
                grid.setCell(r, c, QString());
    }
    // Counted after the clearing, so package lines at the bottom give their rows back: with rows 0
    // to 3 used and 2 and 3 cleared, the first package goes to row 2 again.
    int i = lastUsedServiceRow(grid);
    const IpdGrids grids = ipdGridsOf(bill);
    for (const BillRow& package : bill.packages.rows()) {
        const QString code = package.text(package_col::Package).trimmed();
        if (code.isEmpty())
            continue;
        ++i;
        const QDateTime from = localDateTime(toDateValue(package.text(package_col::DateFrom)).date(), QTime(0, 0));
        const QDateTime to = toDateValue(package.text(package_col::DateTo));
        QDateTime when = from;
        bool opdFlag = false;
        // The rate as its cell shows it, and the amount of one.
        const Amount rate = Amount::asShown(
            GetServrate(code, bill.tpcode, bill.Text1.trimmed(), when, &grids, nullptr, bill.tpanel, opdFlag, QString()));
        using namespace service_col;
        grid.setCell(i, Date, gridDay(from));
        grid.setCell(i, Service, code);
        grid.setAmount(i, Rate, rate);
        grid.setCell(i, Qty, QStringLiteral("1"));
        grid.setAmount(i, service_col::Amount, rate);
        const QString name = packageName(code);
        grid.setCell(i, Name, name.trimmed().isEmpty() ? code : name.trimmed());
        grid.setCell(i, FromDate, gridDateTime(from));
        grid.setCell(i, ToDate, gridDateTime(to));
        grid.setCell(i, ConsCode, package.text(package_col::Consultant));
        // The code is also the mark by which the next rebuild finds this line and clears it.
        grid.setCell(i, Package, code);
    }
    for (const BillRow& package : bill.packages.rows()) {
        const QString code = package.text(package_col::Package).trimmed();
        if (!code.isEmpty())
            Roomgridforpackage(bill, code, toDateValue(package.text(package_col::DateFrom)).date(),
                               toDateValue(package.text(package_col::DateTo)).date());
    }
}

void Roomgridforpackage(IpdBill& bill, const QString& packcode, const QDate& from, const QDate& to)
{
    for (int r = 0; r < bill.rooms.rowCount(); ++r) {
        if (blank(bill.rooms.cell(r, room_col::RoomNo)) || !blank(bill.rooms.cell(r, room_col::Package)))
            continue;
        const QDate start = toDateValue(bill.rooms.cell(r, room_col::Date)).date();
        const bool open = blank(bill.rooms.cell(r, room_col::Vacant));
        const QDate end = open ? QDate() : toDateValue(bill.rooms.cell(r, room_col::Vacant)).date();
        // Both ends count as shared days: for a package from the 10th to the 14th, a stay from the
        // 14th to the 16th is covered and one from the 15th is not.
        const bool covered = open ? start <= to : (start <= to && from <= end);
        if (!covered)
            continue;
        bill.rooms.setCell(r, room_col::Package, packcode);
        // The stay gets the package's whole range, not just the days they share.
        bill.rooms.setCell(r, room_col::PackStart, gridDay(localDateTime(from, QTime(0, 0))));
        bill.rooms.setCell(r, room_col::PackEnd, gridDay(localDateTime(to, QTime(0, 0))));
    }
}

QDateTime packageEndDate(const QDateTime& start, double freeDays)
{
    // 2.5 free days add 2 and 3.5 add 4; a negative number adds none.
    return start.addDays(qMax(0, int(roundHalfEven(freeDays))));
}

QString removePackageRefusal(const IpdBill& bill, bool recordsUnlocked)
{
    int last = -1;
    for (int r = 0; r < bill.packages.rowCount(); ++r)
        if (!blank(bill.packages.cell(r, package_col::Package)))
            last = r;
    // Only a stored package is held back by the lock; one added since may still go.
    if (last >= 0 && !recordsUnlocked && isOldEntry(bill.packages, last, package_col::OldEntry))
        return QStringLiteral("Sorry the package is locked. Please unlock records ");
    return {};
}

// Does not ask removePackageRefusal itself, so the caller must do so first.
bool removeLastPackage(IpdBill& bill)
{
    int last = -1;
    for (int r = 0; r < bill.packages.rowCount(); ++r)
        if (!blank(bill.packages.cell(r, package_col::Package)))
            last = r;
    if (last < 0)
        return false;
    bill.packages.removeRow(last);
    // Puts back the row just removed, so the grid keeps its row count.
    bill.packages.appendEmptyRows(1);
    loadpackagesinroom(bill);
    return true;
}

} // namespace vitalora
