/*
 * Fills, prices, edits, guards and sorts the service lines on an IPD bill's services grid. New
 * lines and repriced ones get their rate from the service's code, the line's date and a view of
 * the grids built by ipdGridsOf, and the amount is then set from the rate as its cell shows it.
 * The functions that change lines do not consult the refusal functions, which only report; a
 * caller has to ask for the refusal first and act on it. Reference numbers and departments are
 * looked up in the database, while edits go to the bill passed in.
 */
#include "ipd/bill/ipd_bill_services.h"

#include "billing/bill_checks.h"
#include "billing/room_days.h"
#include "core/money_acts.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/text_utils.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace vitalora {

// The result holds a reference to the bill inside serviceRows, so it must not outlive the bill,
// and a call to serviceRows sees the services as they stand at that moment. The room rows, by
// contrast, are copied here and do not follow later changes.
IpdGrids ipdGridsOf(const IpdBill& bill)
{
    IpdGrids grids;
    for (const BillRow& row : bill.rooms.rows()) {
        if (blank(row.text(room_col::RoomNo)))
            continue;
        RoomGridRow r;
        r.room = row.text(room_col::RoomNo);
        r.from = toDateValue(row.text(room_col::Date));
        // A stay with no vacating date leaves vacated at its default, which keeps an open stay
        // apart from one that has ended.
        if (!blank(row.text(room_col::Vacant)))
            r.vacated = toDateValue(row.text(room_col::Vacant));
        grids.rooms.append(r);
    }
    // The service rows read from the bill itself when a rate first asks for them (only the
    // group-percentage rule does): the bill outlives the rates asked with its grids.
    grids.serviceRows = [&bill] {
        QList<ServiceGridRow> services;
        services.reserve(bill.services.rowCount());
        for (const BillRow& row : bill.services.rows())
            services.append({row.text(service_col::Service), row.amount(service_col::Rate)});
        return services;
    };
    return grids;
}

// Finds the first row from start on with a blank service, adding one row at the end if there is
// none. With 5 rows, and rows 3 and 4 filled, start 3 finds nothing, appends a row and returns 5,
// its index.
int getFreeRow(BillGrid& grid, int start)
{
    const int last = int(grid.rowCount()) - 1;
    for (int r = start; r <= last; ++r)
        if (blank(grid.cell(r, service_col::Service)))
            return r;
    grid.appendEmptyRows(1);
    return last + 1;
}

// Works in three passes: choose a row and date for each service, price them all, then write. The
// first service goes to the given row and the others to free rows below it. Returns the rows used,
// including a first row left untouched because it already held that code.
QList<int> enterServices(IpdBill& bill, int row, const QList<ZqServiceDetails>& services, const QDateTime& now)
{
    using namespace service_col;
    // The rows each new service goes to, with the date it is priced for (the row's own, else now).
    struct NewLine {
        int row;
        const ZqServiceDetails* service;
        QString date;
    };
    QList<int> written;
    QList<NewLine> lines;
    QString nowText; // the lines without a date of their own take now, written once
    for (int i = 0; i < services.size(); ++i) {
        const ZqServiceDetails& s = services[i];
        if (i == 0) {
            // Entering the code the row already has, in any letter case, keeps the line's
            // quantity, rate and amount instead of resetting them.
            if (bill.services.cell(row, Service).trimmed().compare(s.code.trimmed(), Qt::CaseInsensitive) == 0) {
                written.append(row);
                continue;
            }
            // Grows the grid just far enough for the row to exist: row 7 in a grid of 5 rows needs
            // 7 - 5 + 1 = 3 more.
            if (row >= bill.services.rowCount())
                bill.services.appendEmptyRows(int(row - bill.services.rowCount() + 1));
        } else {
            // The search starts below the previous row because nothing has been written yet: that
            // row may still look blank and would be handed out twice.
            row = getFreeRow(bill.services, row + 1);
        }
        QString date = bill.services.cell(row, Date);
        if (blank(date)) {
            if (nowText.isEmpty())
                nowText = gridDateTime(now);
            date = nowText;
        }
        lines.append({row, &s, date});
        written.append(row);
    }

    // The new lines priced for their dates (most share one), the services of a date at once, every
    // rate asked before a line is written: the rule reads the grid as it stood.
    QMap<QString, QList<int>> byDate; // indexes into lines
    for (int i = 0; i < lines.size(); ++i)
        byDate[lines[i].date].append(i);
    // Both service_col and vitalora have an Amount, one a column and the other the money type, so
    // each is written with its namespace in this function.
    QList<std::pair<vitalora::Amount, bool>> priced(lines.size()); // the rate as shown, a consultant's service
    const IpdGrids grids = ipdGridsOf(bill);
    for (auto it = byDate.cbegin(); it != byDate.cend(); ++it) {
        QStringList codes;
        for (int i : it.value())
            codes.append(lines[i].service->code);
        QDateTime when = toDateValue(it.key());
        bool opdFlag = false;
        const ServiceRateBatch rates(codes, bill.Text1.trimmed(), when, &grids, nullptr, bill.tpanel, opdFlag, QString());
        for (int i : it.value()) {
            const QString& code = lines[i].service->code;
            priced[i] = {vitalora::Amount::asShown(rates.rate(code)), rates.serviceType(code).trimmed() == u"3"};
        }
    }
    // Each line written whole, its other cells as they were.
    for (int i = 0; i < lines.size(); ++i) {
        const NewLine& line = lines[i];
        // A copy of the row, so cells not set below, such as a reference number, go back unchanged
        // with setRow.
        BillRow cells = bill.services.rows()[line.row];
        cells.setText(Date, line.date);
        cells.setText(Service, line.service->code);
        cells.setText(Qty, QStringLiteral("1"));
        cells.setText(Name, line.service->name);
        // The amount of one at that rate: the rate as its cell shows it.
        cells.setAmount(Rate, priced[i].first);
        cells.setAmount(service_col::Amount, priced[i].first);
        // A consultant's service names its own consultant: its code and name fill the consultant
        // cells too. For other services those cells stay as they were.
        if (priced[i].second) {
            cells.setText(ConsCode, line.service->code);
            cells.setText(ConsName, line.service->name);
        }
        bill.services.setRow(line.row, cells);
    }
    return written;
}

// Prices one line again for its present code and date. A line with no code or no date is left
// alone.
void repriceServiceLine(IpdBill& bill, int row)
{
    const QString code = bill.services.cell(row, service_col::Service).trimmed();
    QDateTime when = toDateValue(bill.services.cell(row, service_col::Date));
    if (code.isEmpty() || isMissingDate(when))
        return;
    const IpdGrids grids = ipdGridsOf(bill);
    bool opdFlag = false;
    const double rate =
        GetServrate(code, bill.tpanel, bill.Text1.trimmed(), when, &grids, nullptr, bill.tpanel, opdFlag, QString());
    // A zero rate leaves the line's present rate and amount standing, unlike enterServices, which
    // writes the rate it gets even when it is zero.
    if (rate == 0)
        return;
    // The rate and the amount as their cells show them.
    const Amount shownRate = Amount::asShown(rate);
    // The quantity multiplies the rate as shown, not the raw one, so the amount agrees with the
    // two cells the user sees.
    bill.services.setAmount(row, service_col::Rate, shownRate);
    bill.services.setAmount(row, service_col::Amount,
                            Amount::asShown(shownRate.toDouble() * toNumber(bill.services.cell(row, service_col::Qty))));
}

QString serviceEditRefusal(const IpdBill& bill, int row, bool recordsUnlocked)
{
    if (!recordsUnlocked && isOldEntry(bill.services, row, service_col::OldEntry))
        return QStringLiteral("Sorry you cannot edit this service from here. This entry is locked. To unlock this "
                              "entry please consult administrator ");
    if (!blank(bill.services.cell(row, service_col::InRoom)))
        return QStringLiteral("This service comes with the room; change the room instead.");
    return {};
}

// The order of the checks decides what the user is told. Lab and reference numbers come first and
// explain themselves for whichever column was chosen; a closed column, a missing date or a missing
// right gives a result with no message.
ServiceCellOpening serviceCellOpening(const IpdBill& bill, int row, int column, const ServiceCellRights& rights)
{
    using namespace service_col;
    const BillGrid& grid = bill.services;
    const auto refuse = [](const QString& message, bool exclamation = false) {
        return ServiceCellOpening{false, message, exclamation};
    };
    if (!blank(grid.cell(row, LabNo)))
        return refuse(QStringLiteral("You Can't Edit This Row As Lab No ") + grid.cell(row, LabNo) +
                      QStringLiteral(" is issued Against this Entry Modify From modify IPD Lab Entry"));
    if (!blank(grid.cell(row, RefNo)) && !rights.refNoEditable)
        return refuse(QStringLiteral("You Can't Edit This Row As REF No ") + grid.cell(row, RefNo) +
                      QStringLiteral(" is issued Against this Entry "));
    const bool textFirst = column == Service || column == Name;
    // Service and Name skip these checks so that an empty row can be started. On a row without a
    // date, no other column opens.
    if (!textFirst) {
        if ((column == Rate || column == service_col::Amount) && !canChangeRate(grid.amount(row, Rate).toDouble()))
            return {};
        if (blank(grid.cell(row, Date)))
            return {};
        static const QSet<int> opened{Date, RefNo, ConsCode, DailySno, Discount, service_col::Amount, Qty, Rate};
        if (!opened.contains(column))
            return {};
    }
    // For a line that came with a room only the quantity gets past this point, and it must still
    // pass the lock below.
    if (!blank(grid.cell(row, InRoom)) && column != Qty)
        return refuse(QStringLiteral("Sorry you cannot edit this service from here. This service is automatically "
                                     "added with room ") + grid.cell(row, InRoom));
    if (!rights.recordsUnlocked && isOldEntry(grid, row, OldEntry))
        return refuse(QStringLiteral("Sorry you cannot edit this service from here. This entry is locked. To unlock "
                                     "this entry please consult administrator "),
                      true);
    if ((column == Name && !rights.serviceNameChange) || (column == ConsCode && !rights.askConsultant))
        return {};
    return {true, {}, false};
}

// Unlocked records lift only the last check; a line tied to a room or a lab number is refused
// either way.
QString serviceDeleteRefusal(const IpdBill& bill, int row, bool recordsUnlocked)
{
    const QString room = bill.services.cell(row, service_col::InRoom);
    if (!blank(room))
        return QStringLiteral("Cannot delete the entry, since this is associated with room ") + room;
    if (!blank(bill.services.cell(row, service_col::LabNo)))
        return QStringLiteral("Cannot delete the entry, since this is associated with lab ");
    if (!recordsUnlocked && bill.services.cell(row, service_col::OldEntry).trimmed().toUpper() == u"Y")
        return QStringLiteral("Sorry you cannot delete this entry as this is already locked ");
    return {};
}

namespace {

// The line's amount from its rate and quantity, rounded once to the paisa.
void lineAmountFollows(IpdBill& bill, int row)
{
    bill.services.setAmount(row, service_col::Amount,
                            bill.services.amount(row, service_col::Rate)
                                .times(toNumber(bill.services.cell(row, service_col::Qty))));
}

} // namespace

// The text is stored as the number read from it. The cell is set before the amount is worked out,
// since lineAmountFollows reads the quantity back from the grid: at rate 250, entering 3 gives
// 750.
void editServiceNumber(IpdBill& bill, int row, int column, const QString& text)
{
    bill.services.setCell(row, column, nullToText(QVariant(toNumber(text))));
    if (column == service_col::Qty)
        lineAmountFollows(bill, row);
}

// An amount entered directly leaves rate and quantity alone and stands until either is edited. At
// rate 100 and quantity 2, an entered 150 stays, but changing the quantity to 3 then makes it 300.
void editServiceAmount(IpdBill& bill, int row, int column, Amount value)
{
    bill.services.setAmount(row, column, value);
    if (column == service_col::Rate)
        lineAmountFollows(bill, row);
}

// Looks through the other rows of this grid first, then the stored lines of other registrations. A
// blank number gives no warning.
QString refNumberWarning(const IpdBill& bill, int row, const QString& refNo)
{
    const QString wanted = refNo.trimmed().toUpper();
    if (wanted.isEmpty())
        return {};
    for (int r = 0; r < bill.services.rowCount(); ++r)
        if (r != row && bill.services.cell(r, service_col::RefNo).trimmed().toUpper() == wanted)
            return QStringLiteral("This Refno already issued at row number ") + QString::number(r + 1);
    // This registration's own stored lines are left out, or a saved line would be reported as a
    // clash with itself.
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select patno from billtr where chemsno = ? and patno <> ?"),
                                             {refNo.trimmed(), bill.Text1.trimmed()}));
    if (!rs.eof())
        return QStringLiteral("This Refno already issued to  ") + nullToText(rs.value(0)).trimmed();
    return {};
}

void sortServiceLines(IpdBill& bill, bool byDate)
{
    const QList<BillRow>& rows = bill.services.rows();
    // Departments are fetched once per distinct code before sorting, since the comparison runs
    // many times and would otherwise query on each call. The key is the trimmed upper-case code,
    // the same form the comparison looks up.
    QHash<QString, QString> departments;
    if (!byDate)
        for (const BillRow& row : rows) {
            const QString code = row.text(service_col::Service).trimmed().toUpper();
            if (!code.isEmpty() && !departments.contains(code))
                departments.insert(code, lookupField(QStringLiteral("CODE"), row.text(service_col::Service).trimmed(),
                                                     QStringLiteral("SERVICE"), QStringLiteral("GRP"))
                                             .trimmed()
                                             .toUpper());
        }
    bill.services.sortRows([byDate, &departments](const BillRow& a, const BillRow& b) {
        const bool blankA = blank(a.text(service_col::Service));
        const bool blankB = blank(b.text(service_col::Service));
        // Just one of the two is blank here, so a goes first exactly when b is the blank one:
        // empty rows end up at the bottom in both orders.
        if (blankA != blankB)
            return blankB;
        const QDateTime dateA = toDateValue(a.text(service_col::Date));
        const QDateTime dateB = toDateValue(b.text(service_col::Date));
        const QString codeA = a.text(service_col::Service).trimmed().toUpper();
        const QString codeB = b.text(service_col::Service).trimmed().toUpper();
        if (byDate)
            return dateA != dateB ? dateA < dateB : codeA < codeB;
        // A code whose department was not found compares as empty text and so comes before the
        // named departments.
        const QString deptA = departments.value(codeA);
        const QString deptB = departments.value(codeB);
        if (deptA != deptB)
            return deptA < deptB;
        return codeA != codeB ? codeA < codeB : dateA < dateB;
    });
}

} // namespace vitalora
