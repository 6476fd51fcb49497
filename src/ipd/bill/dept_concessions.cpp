/*
 * Groups the lines of an IPD bill by department, lets the percentage of each group be changed, and
 * puts it back on the lines. loadDeptConcessions builds rows that stand apart from the bill, and
 * the setters alter only such a row and mark it changed. saveDeptConcessions then looks up the
 * department of each line again and copies the percentage over, so the bill stays as it was until
 * that last call.
 */
#include "ipd/bill/dept_concessions.h"

#include "data/conversions.h"
#include "data/queries.h"

namespace vitalora {

namespace {

// An empty pair means that no service has the code, or that its group has no row in dmast. Room
// numbers go through the same lookup, so a room counts only when its number is also a service
// code.
std::pair<QString, QString> departmentOf(const QString& code)
{
    Recordset rs = openRecordset(SqlFragment(
        QStringLiteral("select dmast.code, dmast.name from dmast, service where dmast.code = service.grp and service.code = ?"),
        {code.trimmed()}));
    if (rs.eof())
        return {};
    return {nullToText(rs.value(0)).trimmed(), nullToText(rs.value(1)).trimmed()};
}

// The line's amount in its department's billed, and its concession (its percentage of the amount)
// in the department's concession, rounded to the paisa as each line comes.
void addLine(QList<DeptConcession>& rows, const QString& code, Amount amount, double percent)
{
    const auto [dept, name] = departmentOf(code);
    if (dept.isEmpty())
        return;
    const double concession = percent * amount.toDouble() / 100;
    for (DeptConcession& row : rows)
        if (row.code == dept) {
            // Zero stands for mixed percentages and sticks, since a later line either differs from
            // it again or is 0 itself. Lines of 200 at 10 % and 100 at 5 % give 300 billed, a
            // concession of 25 and 0 %.
            if (row.percent != percent)
                row.percent = 0;
            row.billed += amount;
            row.concession = Amount::rounded(row.concession.toDouble() + concession);
            return;
        }
    rows.append({dept, name, percent, amount, Amount::rounded(concession)});
}

} // namespace

QList<DeptConcession> loadDeptConcessions(const IpdBill& bill)
{
    QList<DeptConcession> rows;
    for (int r = 0; r < bill.services.rowCount(); ++r)
        if (!bill.services.cell(r, service_col::Service).trimmed().isEmpty())
            addLine(rows, bill.services.cell(r, service_col::Service), bill.services.amount(r, service_col::Amount),
                    toNumber(bill.services.cell(r, service_col::Discount)));
    for (int r = 0; r < bill.rooms.rowCount(); ++r)
        if (!bill.rooms.cell(r, room_col::RoomNo).trimmed().isEmpty())
            addLine(rows, bill.rooms.cell(r, room_col::RoomNo), bill.rooms.amount(r, room_col::Charges),
                    toNumber(bill.rooms.cell(r, room_col::Discount)));
    return rows;
}

void caldiscrowise(DeptConcession& row)
{
    row.concession = row.billed.percent(row.percent);
}

void setConcessionAmount(DeptConcession& row, Amount amount)
{
    // Typing 50 against 200 billed gives 25 %; the zero test keeps the division from running on a
    // department with nothing billed.
    row.percent = row.billed.isZero() ? 0 : amount.toDouble() * 100 / row.billed.toDouble();
    row.changed = true;
    caldiscrowise(row);
}

void setConcessionPercent(DeptConcession& row, double percent)
{
    row.percent = percent;
    row.changed = true;
    caldiscrowise(row);
}

Amount netDiscount(const QList<DeptConcession>& rows)
{
    Amount total;
    for (const DeptConcession& row : rows)
        total += row.concession;
    return total;
}

void saveDeptConcessions(IpdBill& bill, const QList<DeptConcession>& rows)
{
    const auto percentOf = [&](const QString& code) -> std::optional<double> {
        const QString dept = departmentOf(code).first;
        for (const DeptConcession& row : rows)
            if (row.code == dept && !dept.isEmpty() && row.changed)
                return row.percent;
        // No value, rather than 0, tells the loops to leave the line's own percentage alone,
        // because 0 is a percentage the user may really have given.
        return std::nullopt;
    };
    for (int r = 0; r < bill.services.rowCount(); ++r) {
        const QString code = bill.services.cell(r, service_col::Service);
        if (code.trimmed().isEmpty())
            continue;
        if (const auto p = percentOf(code))
            bill.services.setCell(r, service_col::Discount, nullToText(QVariant(*p)));
    }
    for (int r = 0; r < bill.rooms.rowCount(); ++r) {
        const QString code = bill.rooms.cell(r, room_col::RoomNo);
        if (code.trimmed().isEmpty())
            continue;
        if (const auto p = percentOf(code))
            bill.rooms.setCell(r, room_col::Discount, nullToText(QVariant(*p)));
    }
    updtdpwisecons(bill);
}

} // namespace vitalora
