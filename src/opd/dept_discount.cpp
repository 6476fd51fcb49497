/*
 * Carries the lines of a bill through a work table and turns them into one discount percent per
 * department. The lines are filled in first, then summed by department; the window edits those
 * rows through recalcDiscountRow, and saveDepartmentDiscounts spreads each percent over the
 * department's lines, from where readDiscountTable fetches them. The table name is the link
 * between the calls, so all of them must get the same one, and the drop comes last.
 */
#include "opd/dept_discount.h"

#include "data/connection.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/schema_registry.h"
#include "data/table_creation.h"
#include "data/transaction.h"

namespace vitalora {

namespace {

QString discountNumber(double value)
{
    // Rounded before formatting, so that the half-even rule decides and not the formatter. The
    // text has two decimals throughout: 12.5 becomes "12.50".
    return QString::number(roundHalfEven(value, 2), 'f', 2);
}

}  // namespace

void fillDiscountTable(const QString& tabname, const QList<DiscountLine>& lines)
{
    ensureTable(TableDef::make(tabname,
                               {QStringLiteral("ROWNO,ROWNO int null"), QStringLiteral("ICODE,ICODE char(8) null"),
                                QStringLiteral("DCODE,DCODE char(8) null"), QStringLiteral("RATE,RATE float null"),
                                QStringLiteral("DISCP,DISCP float null")},
                               {}, true));
    Transaction transaction;
    // Clears what an earlier fill under the same name left behind, otherwise the old lines would
    // be added to the department sums. A table name cannot be a bound parameter, so it is part of
    // the text, while the values below are bound.
    executeQuery(SqlFragment(QStringLiteral("delete from ") + tabname));
    for (const DiscountLine& line : lines) {
        // The department comes from the service and line.dcode is not read, so a caller need not
        // fill it in.
        const QString dept = lookupField(QStringLiteral("code"), line.icode.trimmed(), QStringLiteral("SERVICE"),
                                         QStringLiteral("grp"));
        executeQuery(SqlFragment(QStringLiteral("insert into ") + tabname +
                                     QStringLiteral(" (ROWNO, ICODE, DCODE, RATE, DISCP) values (?, ?, ?, ?, ?)"),
                                 {line.rowNo, line.icode.trimmed(), dept.trimmed(), line.rate, line.discp}));
    }
    transaction.commit();
}

QList<DiscountLine> readDiscountTable(const QString& tabname)
{
    QList<DiscountLine> lines;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select ROWNO, ICODE, DCODE, RATE, DISCP from ") + tabname +
                                             QStringLiteral(" order by ROWNO")));
    // Null codes become empty text, so the caller need not tell null from blank.
    for (; !rs.eof(); rs.moveNext())
        lines.append({int(toNumber(rs.value(QStringLiteral("ROWNO")))), nullToText(rs.value(QStringLiteral("ICODE"))),
                      nullToText(rs.value(QStringLiteral("DCODE"))), toNumber(rs.value(QStringLiteral("RATE"))),
                      toNumber(rs.value(QStringLiteral("DISCP")))});
    return lines;
}

void dropDiscountTable(const QString& tabname)
{
    // "if exists" lets the call pass when the table was not created.
    dbConnection().executeUtility(QStringLiteral("drop table if exists ") + tabname);
}

QList<DepartmentDiscount> loadDepartmentTotals(const QString& tabname)
{
    QList<DepartmentDiscount> rows;
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("SELECT DCODE, SUM(RATE) AS SUMAMT FROM ") + tabname +
                                             QStringLiteral(" GROUP BY DCODE")));
    for (; !rs.eof(); rs.moveNext()) {
        // percent and discount stay empty here: the window starts without entries, even if the
        // lines already carry a DISCP. Lines without a department form a row with an empty dcode.
        DepartmentDiscount row;
        row.dcode = nullToText(rs.value(QStringLiteral("DCODE"))).trimmed();
        row.name = lookupByCode(row.dcode, QStringLiteral("DMAST")).trimmed();
        row.amount = Amount::of(rs.value(QStringLiteral("SUMAMT")));
        rows.append(row);
    }
    return rows;
}

TypedAmount readDiscount(const QString& typed, const DepartmentDiscount& row)
{
    return Amount::read(typed, QStringLiteral("The discount of ") + row.name.trimmed());
}

QString recalcDiscountRow(QList<DepartmentDiscount>& rows, int row, int column)
{
    if (row < 0 || row >= rows.size())
        return {};
    DepartmentDiscount& r = rows[row];
    // The refusal is not looked at here, because the window's cell check has already turned away
    // text that the money rule refuses.
    const auto discount = [](const DepartmentDiscount& d) { return readDiscount(d.discount, d).value; };
    // With a percent of 10 on an amount of 1500 the discount becomes 150.00. With a discount of
    // 150 on an amount of 1200 the percent becomes 150 * 100 / 1200 = 12.50.
    const bool zero = column == 3 ? toNumber(r.percent) == 0 : discount(r).isZero();
    // Only the entered column is copied from the row above; the other one is worked out from this
    // row's own amount. A zero therefore stays zero only when the row above has zero as well.
    if (zero && row > 0)
        (column == 3 ? r.percent : r.discount) = column == 3 ? rows[row - 1].percent : rows[row - 1].discount;
    // Must stand before the division by the amount below. It also follows the copy from the row
    // above, so a blank entry can bring the refusal too, when the value taken over is not zero.
    if (r.amount.isZero()) {
        const bool anything = toNumber(r.percent) != 0 || !discount(r).isZero();
        r.percent.clear();
        r.discount.clear();
        return anything ? QStringLiteral("No discount can be given on a department without an amount") : QString();
    }
    if (column == 3)
        r.discount = discountNumber(r.amount.percent(toNumber(r.percent)).toDouble());
    else
        r.percent = discountNumber(discount(r).toDouble() * 100 / r.amount.toDouble());
    return {};
}

Amount totalConcession(const QList<DepartmentDiscount>& rows)
{
    Amount total;
    for (const DepartmentDiscount& r : rows)
        total += readDiscount(r.discount, r).value;
    return total;
}

void saveDepartmentDiscounts(const QString& tabname, const QList<DepartmentDiscount>& rows)
{
    Transaction transaction;
    // Only the percent is written, not the amount. A discount of 100 on 300 is stored as 33.33.
    for (const DepartmentDiscount& r : rows)
        executeQuery(SqlFragment(QStringLiteral("update ") + tabname + QStringLiteral(" set DISCP = ? where DCODE = ?"),
                                 {toNumber(r.percent), r.dcode}));
    // The lines whose service has no department: the empty row after the last department.
    executeQuery(SqlFragment(QStringLiteral("update ") + tabname +
                             QStringLiteral(" set DISCP = 0 where DCODE is null or DCODE = ''")));
    transaction.commit();
}

}  // namespace vitalora
